// platform/print/raw_job.cpp
#include "platform/print/raw_job.h"

#include <cups/cups.h>

#include "platform/rtl/erros_do_sistema.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace orvo::print {
namespace {

RawJobResult Failed(std::string error) {
  RawJobResult r;
  r.error = std::move(error);
  return r;
}

// The print service's last failure on the queue, in Portuguese.
RawJobResult FalhaNaFila(const std::string& queue, int erro_do_sistema) {
  return Failed("Fila de impressão \"" + queue + "\": " + DescricaoFalhaDaImpressao(queue, erro_do_sistema));
}

}  // namespace

std::string EnderecoDoServicoDeImpressao() {
  const std::string server = cupsServer();
  return server.empty() || server[0] == '/' ? server : server + ":" + std::to_string(ippPort());
}

bool ServicoDeImpressaoAcessivel() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
  if (!http) return false;
  httpClose(http);
  return true;
}

std::string DescricaoFalhaDaImpressao(const std::string& queue, int erro_do_sistema) {
  const ipp_status_t status = cupsLastError();
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      return "a fila não existe no serviço de impressão";
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
      return "a fila não está aceitando trabalhos";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
      return "o serviço de impressão recusou o trabalho a este usuário";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL: {
      // The client library says the same of a service that is not there and of a queue the
      // service does not have: asked apart.
      if (!ServicoDeImpressaoAcessivel()) {
        const std::string causa = rtl::DescricaoErroDoSistema(erro_do_sistema);
        return "o serviço de impressão não respondeu em " + EnderecoDoServicoDeImpressao() +
               (causa.empty() ? std::string() : " (" + causa + ")");
      }
      if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr)) {
        cupsFreeDests(1, dest);
      } else {
        return "a fila não existe no serviço de impressão";
      }
      const std::string causa = rtl::DescricaoErroDoSistema(erro_do_sistema);
      return "o serviço de impressão não aceitou o trabalho" + (causa.empty() ? std::string() : " (" + causa + ")");
    }
    default: {
      char codigo[16];
      std::snprintf(codigo, sizeof codigo, "%04X", static_cast<unsigned>(status));
      return std::string("o serviço de impressão recusou o trabalho (código IPP ") + codigo + ")";
    }
  }
}

RawJobResult SubmitRawBytes(const std::string& queue, std::string_view bytes, const std::string& title) {
  if (queue.empty()) return Failed("Impressora não informada");
  http_t* http = CUPS_HTTP_DEFAULT;
  const int job = cupsCreateJob(http, queue.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) return FalhaNaFila(queue, errno);
  // From here on a job that cannot be completed is cancelled, so no empty job stays queued.
  auto cancelled = [&](int erro_do_sistema) {
    RawJobResult falha = FalhaNaFila(queue, erro_do_sistema);
    cupsCancelJob2(http, queue.c_str(), job, 0);
    return falha;
  };
  if (cupsStartDocument(http, queue.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
    return cancelled(errno);
  constexpr size_t kChunk = 64 * 1024;
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::string_view part = bytes.substr(at, kChunk);
    if (cupsWriteRequestData(http, part.data(), part.size()) != HTTP_STATUS_CONTINUE) {
      cupsFinishDocument(http, queue.c_str());
      return cancelled(errno);
    }
  }
  if (cupsFinishDocument(http, queue.c_str()) != IPP_STATUS_OK) return cancelled(errno);
  RawJobResult r;
  r.job = job;
  return r;
}

RawJobResult SubmitRawFile(const std::string& queue, const std::filesystem::path& file, const std::string& title) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failed("Arquivo não encontrado: " + file.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Failed("Erro ao ler o arquivo: " + file.string());
  return SubmitRawBytes(queue, bytes, title.empty() ? file.filename().string() : title);
}

}  // namespace orvo::print
