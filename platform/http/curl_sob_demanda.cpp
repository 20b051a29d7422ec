// platform/http/curl_sob_demanda.cpp — libcurl opened when the first transfer is made, not at
// program start (platform/dynlib/lazy_library.h): its protocol and name-service libraries stay
// out of a monitor that sends nothing.
#include <curl/curl.h>

#include <cstdarg>

#include "platform/dynlib/lazy_library.h"

namespace {
orvo::dynlib::BibliotecaSobDemanda biblioteca_curl(ORVO_SO_CURL);
}  // namespace

ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_curl, curl_easy_cleanup)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_curl, curl_easy_init)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_curl, curl_easy_reset)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_curl, curl_easy_strerror)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_curl, curl_global_init)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_curl, curl_multi_add_handle)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_curl, curl_multi_cleanup)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_curl, curl_multi_info_read)
ORVO_FUNCAO_SOB_DEMANDA_0(biblioteca_curl, curl_multi_init)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_curl, curl_multi_perform)
ORVO_FUNCAO_SOB_DEMANDA_5(biblioteca_curl, curl_multi_poll)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_curl, curl_multi_remove_handle)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_curl, curl_multi_wakeup)
ORVO_FUNCAO_SOB_DEMANDA_2(biblioteca_curl, curl_slist_append)
ORVO_FUNCAO_SOB_DEMANDA_1(biblioteca_curl, curl_slist_free_all)

// libcurl declares its two variadic functions with an enumeration as the last named parameter;
// it travels as its underlying int, as libcurl (written in C) reads it, and va_start does not
// depend on its type. clang warns about such a parameter in C++ nonetheless.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The option setter takes one value whose type the option's number gives (a long, an object
// pointer, a function pointer, a file offset or a blob pointer): it is taken as that type and
// passed on as that type, as libcurl itself reads it.
extern "C" CURLcode(curl_easy_setopt)(CURL* handle, CURLoption opcao, ...) {
  ORVO_DYNLIB_REAL(biblioteca_curl, curl_easy_setopt);
  va_list valores;
  va_start(valores, opcao);
  CURLcode resultado;
  if (opcao < CURLOPTTYPE_OBJECTPOINT) {
    resultado = real(handle, opcao, va_arg(valores, long));
  } else if (opcao < CURLOPTTYPE_FUNCTIONPOINT) {
    resultado = real(handle, opcao, va_arg(valores, void*));
  } else if (opcao < CURLOPTTYPE_OFF_T) {
    resultado = real(handle, opcao, va_arg(valores, void (*)()));
  } else if (opcao < CURLOPTTYPE_BLOB) {
    resultado = real(handle, opcao, va_arg(valores, curl_off_t));
  } else {
    resultado = real(handle, opcao, va_arg(valores, void*));
  }
  va_end(valores);
  return resultado;
}

// Every piece of information is written through the one pointer that follows.
extern "C" CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO informacao, ...) {
  ORVO_DYNLIB_REAL(biblioteca_curl, curl_easy_getinfo);
  va_list valores;
  va_start(valores, informacao);
  const CURLcode resultado = real(handle, informacao, va_arg(valores, void*));
  va_end(valores);
  return resultado;
}
