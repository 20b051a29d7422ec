// nfse/webservice/nfse_webservice_transportes.cpp — the nine transports of the NFS-e clients.
#include "nfse/webservice/nfse_webservice_transportes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "dfe/dfe_multipart.h"
#include "dfe/security/dfe_ssl_base.h"

namespace orvo::nfse {

namespace {

constexpr const char* kEnvelopeSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kEnvelopeSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kMimeJson = "application/json";
// What stands for the web-service password in the saved copy of a request.
constexpr const char* kSenhaMascarada = "********";

// The text as one JSON string value (quotes, backslashes and control characters escaped).
std::string StringJson(const std::string& texto) {
  return nlohmann::ordered_json(texto).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The multipart pieces (boundary digits, content type, bodies) are the fiscal core's, shared with
// the older NFS-e component.
using dfe::CorpoMultipartArquivo;
using dfe::CorpoMultipartLogin;
using dfe::MimeMultipart;

std::string BoundPart3() { return "----=_Part_3_" + dfe::HexAleatorioMultipart(); }

// Whether a message body goes converted to Windows-1252: only when its own XML declaration names
// an encoding other than UTF-8. JSON is UTF-8 by its own rule; XML without an encoding in its
// declaration is UTF-8.
bool CorpoDeclaraAnsi(const std::string& ACorpo) {
  const size_t inicio = ACorpo.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos || ACorpo[inicio] == '{' || ACorpo[inicio] == '[') return false;
  std::string minusculo = ACorpo.substr(inicio, std::min<size_t>(ACorpo.size() - inicio, 256));
  for (char& ch : minusculo) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const size_t declaracao = minusculo.rfind("<?xml", 0);
  if (declaracao == std::string::npos) return false;
  const size_t fim = minusculo.find("?>", declaracao);
  const size_t codificacao = minusculo.find("encoding=", declaracao);
  if (codificacao == std::string::npos || (fim != std::string::npos && codificacao > fim)) return false;
  const size_t valor = codificacao + 10;
  return valor < minusculo.size() && minusculo.compare(valor, 5, "utf-8") != 0 && minusculo.compare(valor, 4, "utf8") != 0;
}

}  // namespace

// ---- SOAP 1.1 -------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebservice(AOwner, AMetodo, AURL, AMethod) {
  FMimeType = AMimeType;
}

std::string TOrvoNFSeXWebserviceSoap11::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                       const std::string& ASoapHeader,
                                                       const std::vector<std::string>& ANamespaces) {
  std::string envelope = EnvelopeSoap(kEnvelopeSoap11, AMessage, ASoapHeader, ANamespaces);
  VincularHttpClient();
  HttpClient->HeaderReq().Add("SOAPAction: " + ASoapAction);
  CorpoAnsi = false;
  return envelope;
}

// ---- SOAP 1.2 -------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceSoap12::TOrvoNFSeXWebserviceSoap12(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebservice(AOwner, AMetodo, AURL, AMethod), FMimeTypeSemAcao(AMimeType) {
  FMimeType = AMimeType;
}

std::string TOrvoNFSeXWebserviceSoap12::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                       const std::string& ASoapHeader,
                                                       const std::vector<std::string>& ANamespaces) {
  std::string envelope = EnvelopeSoap(kEnvelopeSoap12, AMessage, ASoapHeader, ANamespaces);
  VincularHttpClient();
  // The content type the client was made with and this call's action: a client used for several
  // calls carries one action, never those of the calls before.
  FMimeType = FMimeTypeSemAcao + ";action=\"" + ASoapAction + "\"";
  CorpoAnsi = false;
  return envelope;
}

// ---- Bare XML --------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceNoSoap::TOrvoNFSeXWebserviceNoSoap(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebservice(AOwner, AMetodo, AURL, AMethod) {
  FMimeType = AMimeType;
}

std::string TOrvoNFSeXWebserviceNoSoap::ExtrairConteudoBody(const std::string& ATexto) { return ATexto; }

std::string TOrvoNFSeXWebserviceNoSoap::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                       const std::string&, const std::vector<std::string>&) {
  VincularHttpClient();
  HttpClient->HeaderReq().Add("SOAPAction: " + ASoapAction);
  CorpoAnsi = false;
  return AMessage;
}

// ---- REST -------------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceRest::TOrvoNFSeXWebserviceRest(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                   const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, "application/xml") {
  FMimeType = AMimeType;
}

std::string TOrvoNFSeXWebserviceRest::MontarEnvelope(const std::string& AMessage, const std::string&,
                                                     const std::string&, const std::vector<std::string>&) {
  VincularHttpClient();
  CorpoAnsi = CorpoDeclaraAnsi(AMessage);
  return AMessage;
}

// ---- JSON wrapper with credentials --------------------------------------------------------------------

TOrvoNFSeXWebserviceRest2::TOrvoNFSeXWebserviceRest2(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                     const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, "application/xml") {
  FMimeType = AMimeType;
}

std::string TOrvoNFSeXWebserviceRest2::MontarEnvelope(const std::string& AMessage, const std::string&,
                                                      const std::string&, const std::vector<std::string>&) {
  std::string usuario, senha;
  CredenciaisExigidas(usuario, senha);
  std::string xml;
  for (char c : AMessage)
    if (c != '\r' && c != '\n') xml += c;
  const auto corpo = [&](const std::string& s) {
    return "{\"xml\": " + StringJson(xml) + ", \"usuario\": " + StringJson(usuario) + ", \"senha\": " + StringJson(s) +
           "}";
  };
  if (!senha.empty()) EnvioParaArquivo = corpo(kSenhaMascarada);
  VincularHttpClient();
  // A JSON object: UTF-8, the XML inside as it was signed.
  CorpoAnsi = false;
  return corpo(senha);
}

// ---- Multipart form data -------------------------------------------------------------------------------

TOrvoNFSeXWebserviceMulti2::TOrvoNFSeXWebserviceMulti2(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string&)
    : TOrvoNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, "application/xml"), FBound(BoundPart3()) {
  FMimeType = MimeMultipart(FBound);
}

std::string TOrvoNFSeXWebserviceMulti2::MontarEnvelope(const std::string& AMessage, const std::string&,
                                                       const std::string&, const std::vector<std::string>&) {
  std::string corpo = CorpoMultipartArquivo(FBound, MontarPrefixoArquivo() + "-" + ArqEnv + ".xml", AMessage);
  VincularHttpClient();
  // The file part says "charset=Cp1252".
  CorpoAnsi = true;
  return corpo;
}

// ---- Mixed transports ------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceMisto1::TOrvoNFSeXWebserviceMisto1(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebservice(AOwner, AMetodo, AURL, AMethod) {
  FMimeType = AMimeType;
}

std::string TOrvoNFSeXWebserviceMisto1::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                       const std::string& ASoapHeader,
                                                       const std::vector<std::string>& ANamespaces) {
  if (FMimeType == kMimeJson) {
    VincularHttpClient();
    CorpoAnsi = CorpoDeclaraAnsi(AMessage);
    return AMessage;
  }
  std::string envelope = EnvelopeSoap(kEnvelopeSoap11, AMessage, ASoapHeader, ANamespaces);
  VincularHttpClient();
  HttpClient->HeaderReq().Add("SOAPAction: " + ASoapAction);
  CorpoAnsi = false;
  return envelope;
}

TOrvoNFSeXWebserviceMisto3::TOrvoNFSeXWebserviceMisto3(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, "application/xml"),
      FBound(dfe::HexAleatorioMultipart() + "_Synapse_boundary") {
  FMimeType = AMimeType == kMimeJson ? AMimeType : MimeMultipart(FBound);
}

std::string TOrvoNFSeXWebserviceMisto3::MontarEnvelope(const std::string& AMessage, const std::string&,
                                                       const std::string&, const std::vector<std::string>&) {
  std::string corpo = AMessage;
  if (FMimeType != kMimeJson) {
    std::string usuario, senha;
    CredenciaisExigidas(usuario, senha);
    const std::string arquivo = MontarPrefixoArquivo() + "-" + ArqEnv + ".xml";
    corpo = CorpoMultipartLogin(FBound, usuario, senha, arquivo, AMessage);
    if (!senha.empty()) EnvioParaArquivo = CorpoMultipartLogin(FBound, usuario, kSenhaMascarada, arquivo, AMessage);
  }
  VincularHttpClient();
  // The form goes in Windows-1252, as the form-based services read it; JSON in UTF-8.
  CorpoAnsi = FMimeType != kMimeJson;
  return corpo;
}

TOrvoNFSeXWebserviceMisto4::TOrvoNFSeXWebserviceMisto4(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, "application/xml"), FBound(BoundPart3()) {
  FMimeType = AMimeType == kMimeJson ? AMimeType : MimeMultipart(FBound);
}

std::string TOrvoNFSeXWebserviceMisto4::MontarEnvelope(const std::string& AMessage, const std::string&,
                                                       const std::string&, const std::vector<std::string>&) {
  std::string corpo = AMessage;
  if (FMimeType != kMimeJson)
    corpo = CorpoMultipartArquivo(FBound, MontarPrefixoArquivo() + "-" + ArqEnv + ".xml", AMessage);
  VincularHttpClient();
  // The file part says "charset=Cp1252"; JSON goes in UTF-8.
  CorpoAnsi = FMimeType != kMimeJson;
  return corpo;
}

}  // namespace orvo::nfse
