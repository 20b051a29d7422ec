// dfe/dfe_multipart.cpp — multipart form bodies of the municipal services.
#include "dfe/dfe_multipart.h"

#include <cstdio>
#include <vector>

#include "dfe/dfe_util.h"

namespace orvo::dfe {

namespace {

// The text in double quotes, inner double quotes doubled.
std::string MultipartAspas(const std::string& texto) {
  std::string r = "\"";
  for (char c : texto) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

std::string MultipartLinhas(const std::vector<std::string>& linhas) {
  std::string r;
  for (const std::string& l : linhas) r += l + "\r\n";
  return r;
}

}  // namespace

std::string HexAleatorioMultipart() {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(SortearNumero(2147483647)));
  return hex;
}

std::string MimeMultipart(const std::string& ABound) {
  return "multipart/form-data; boundary=" + MultipartAspas(ABound);
}

std::string CorpoMultipartArquivo(const std::string& ABound, const std::string& AArquivo, const std::string& AMessage) {
  return MultipartLinhas({"--" + ABound, "Content-Type: text/xml; charset=Cp1252; name=" + AArquivo,
                          "Content-Transfer-Encoding: binary",
                          "Content-Disposition: form-data; name=" + MultipartAspas(AArquivo) +
                              "; filename=" + MultipartAspas(AArquivo),
                          "", AMessage, "--" + ABound + "--"});
}

std::string CorpoMultipartLogin(const std::string& ABound, const std::string& AUsuario, const std::string& ASenha,
                                const std::string& AArquivo, const std::string& AMessage) {
  return MultipartLinhas({"--" + ABound, "Content-Disposition: form-data; name=" + MultipartAspas("login"), "",
                          AUsuario, "--" + ABound, "Content-Disposition: form-data; name=" + MultipartAspas("senha"),
                          "", ASenha, "--" + ABound,
                          "Content-Disposition: form-data; name=" + MultipartAspas("f1") +
                              "; filename=" + MultipartAspas(AArquivo),
                          "Content-Type: text/xml", "", AMessage, "--" + ABound + "--"});
}

}  // namespace orvo::dfe
