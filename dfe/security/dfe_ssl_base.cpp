// dfe/security/dfe_ssl_base.cpp
#include "dfe/security/dfe_ssl_base.h"

#include "foundation/documents/validador.h"

#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_strings.h"
#include "platform/net/ssl_type.h"
#include "platform/rtl/date_time_chrono.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

using foundation::FiltrarLetrasEDigitos;

// The text from `inicio` (0-based) up to the first of `fins` found after it (the first end
// that occurs, tried in order), or to the end.
std::string_view trecho_ate(std::string_view texto, size_t inicio, std::initializer_list<std::string_view> fins) {
  for (std::string_view fim : fins) {
    size_t p = texto.find(fim, inicio);
    if (p != std::string_view::npos) return texto.substr(inicio, p - inicio);
  }
  return texto.substr(inicio);
}

[[noreturn]] void erro(const std::string& msg) { throw EOrvoDFeException(msg); }

}  // namespace

// ---- Certificate data ------------------------------------------------------------------

std::string RazaoSocialDoSubject(std::string_view SubjectName) {
  size_t cn = SubjectName.find("CN=");
  if (cn == std::string_view::npos) return "";
  return std::string(trecho_ate(SubjectName, cn + 3, {":", ","}));
}

std::string CNPJDoSubject(std::string_view SubjectName) {
  size_t cn = SubjectName.find("CN=");
  if (cn == std::string_view::npos) return "";
  size_t dois_pontos = SubjectName.find(':', cn + 3);
  if (dois_pontos == std::string_view::npos) return "";
  std::string doc = FiltrarLetrasEDigitos(SubjectName.substr(dois_pontos + 1, 14));
  if (foundation::ErroDoCNPJ(doc).empty() || foundation::ErroDoCPF(doc).empty()) return doc;
  return "";
}

std::string CertificadoraDoIssuer(std::string_view IssuerName) {
  size_t cn = IssuerName.find("CN=");
  if (cn == std::string_view::npos) return "";
  return rtl::Trim(trecho_ate(IssuerName, cn + 3, {"RFB", ","}));
}

void TDadosCertificado::Clear() {
  ThumbPrint.clear();
  Certificadora.clear();
  CNPJ.clear();
  DataVenc = 0;
  FIssuerName.clear();
  NumeroSerie.clear();
  RazaoSocial.clear();
  FSubjectName.clear();
  Tipo = tpcDesconhecido;
  DERBase64.clear();
  DataInicioValidade = 0;
}

void TDadosCertificado::SetSubjectName(const std::string& AValue) {
  if (AValue == FSubjectName) return;
  FSubjectName = AValue;
  RazaoSocial = RazaoSocialDoSubject(AValue);
  CNPJ = CNPJDoSubject(AValue);
}

void TDadosCertificado::SetIssuerName(const std::string& AValue) {
  if (AValue == FIssuerName) return;
  FIssuerName = AValue;
  Certificadora = CertificadoraDoIssuer(AValue);
}

TDadosCertificado* TListaCertificados::New() {
  FItems.push_back(std::make_unique<TDadosCertificado>());
  return FItems.back().get();
}

int TListaCertificados::Add(std::unique_ptr<TDadosCertificado> AItem) {
  FItems.push_back(std::move(AItem));
  return Count() - 1;
}

TDadosCertificado* TListaCertificados::GetObject(int Index) const {
  if (Index < 0 || Index >= Count()) throw rtl::EListError::IndexOutOfBounds(Index);
  return FItems[static_cast<size_t>(Index)].get();
}

void TListaCertificados::SetObject(int Index, std::unique_ptr<TDadosCertificado> AItem) {
  if (Index < 0 || Index >= Count()) throw rtl::EListError::IndexOutOfBounds(Index);
  FItems[static_cast<size_t>(Index)] = std::move(AItem);
}

// ---- Crypto base -----------------------------------------------------------------------

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL* ADFeSSL)
    : FpDadosCertificado(std::make_unique<TDadosCertificado>()),
      FpListaCertificados(std::make_unique<TListaCertificados>()),
      FpDFeSSL(ADFeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

void TDFeSSLCryptClass::NaoSuportado(std::string_view Operacao) const {
  erro("\"" + std::string(Operacao) + "\" não suportado em: " + NomeDaClasse());
}

void* TDFeSSLCryptClass::GetCertContextWinApi() { return nullptr; }

std::string TDFeSSLCryptClass::GetCertPFXData() { return FpDFeSSL->DadosPFX(); }

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX() {
  const std::string arquivo = FpDFeSSL->ArquivoPFX();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(arquivo, ec)) erro("Arquivo: " + arquivo + " não encontrado");
  std::ifstream in(arquivo, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) erro("Arquivo: " + arquivo + " não encontrado");
  // The bytes become the source: the facade then forgets the file, the URL and the serial.
  FpDFeSSL->SetDadosPFX(bytes.str());
  CarregarCertificadoDeDadosPFX();
}

namespace {

// The whole day of a date-time (its date part).
int64_t dia(rtl::TDateTime t) { return static_cast<int64_t>(rtl::DateOf(t)); }

rtl::TDateTime data_do_arquivo(const std::string& arquivo) {
  std::error_code ec;
  auto escrito = std::filesystem::last_write_time(arquivo, ec);
  if (ec) return 0;
  auto instante = std::chrono::file_clock::to_sys(escrito);
  return rtl::TimePointToDateTime(std::chrono::time_point_cast<std::chrono::system_clock::duration>(instante),
                                  false);
}

// Writes the bytes in place of the file, creating missing folders.
void sobrescrever_arquivo(const std::string& arquivo, const std::string& dados) {
  std::filesystem::path p(arquivo);
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::filesystem::remove(p, ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(dados.data(), static_cast<std::streamsize>(dados.size()));
  out.close();
  if (!out) erro("Erro ao gravar o arquivo: " + arquivo);
}

}  // namespace

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX() {
  const std::string cache = FpDFeSSL->ArquivoPFX();
  const std::string url = FpDFeSSL->URLPFX();
  std::string cnpj_atual;
  std::error_code ec;
  if (!cache.empty() && std::filesystem::exists(cache, ec)) {
    CarregarCertificadoDeArquivoPFX();
    LerInfoCertificadoCarregado();
    cnpj_atual = FpDadosCertificado->CNPJ;
    const int64_t hoje = dia(rtl::Now());
    bool fresco = dia(FpDadosCertificado->DataVenc) > hoje + 15 || dia(data_do_arquivo(cache)) >= hoje;
    if (fresco) return;
  }

  std::string corpo;
  {
    const bool usar_certificado = FpDFeSSL->UseCertificateHTTP;
    FpDFeSSL->UseCertificateHTTP = false;
    rtl::ScopeExit restaurar(
        [ssl = FpDFeSSL, usar_certificado]() noexcept { ssl->UseCertificateHTTP = usar_certificado; });
    corpo = FpDFeSSL->HTTPGet(url);
    int32_t status = FpDFeSSL->HTTPResultCode();
    if (status < 200 || status > 202)
      erro("Http erro " + std::to_string(status) + ", baixando Certificado de " + url);
  }
  const std::string invalido = "Certificado obtido de " + url + " é inválido";
  if (corpo.empty()) erro(invalido);
  try {
    FpDFeSSL->SetDadosPFX(corpo);
    DescarregarCertificado();
    CarregarCertificadoDeDadosPFX();
  } catch (const std::exception&) {
    erro(invalido);
  }
  if (!cnpj_atual.empty() && FpDadosCertificado->CNPJ != cnpj_atual)
    erro("CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual");
  if (!cache.empty()) sobrescrever_arquivo(cache, corpo);
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
  erro("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + NomeDaClasse());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { NaoSuportado("CarregarCertificadoDeNumeroSerie"); }

void TDFeSSLCryptClass::LerInfoCertificadoCarregado() {}

void TDFeSSLCryptClass::Clear() {
  FpDadosCertificado->Clear();
  FpListaCertificados->Clear();
}

std::string TDFeSSLCryptClass::Versao() { return ""; }

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) { NaoSuportado("CalcHash"); }

std::string TDFeSSLCryptClass::CalcHashDeBytes(std::string_view Bytes, TSSLDgst Digest, bool Assina) {
  std::istringstream fluxo{std::string(Bytes)};
  return CalcHash(fluxo, Digest, Assina);
}

std::string TDFeSSLCryptClass::CalcHashDePartes(std::span<const std::string_view> Partes, TSSLDgst Digest) {
  std::string bytes;
  for (std::string_view p : Partes) bytes.append(p);
  return CalcHashDeBytes(bytes, Digest, false);
}

bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, const std::string&, bool) {
  NaoSuportado("ValidarHash");
}

void TDFeSSLCryptClass::DescarregarCertificado() {
  Clear();
  FpCertificadoLido = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado("SelecionarCertificado"); }

void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado("LerCertificadosStore"); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) {
  NaoSuportado("CarregarCertificadoPublico");
}

void TDFeSSLCryptClass::CredencialTLS(net::TlsCredential& ACredencial) {
  ACredencial = net::TlsCredential();
  ACredencial.pkcs12 = CertPFXData();
  if (!ACredencial.pkcs12.empty()) ACredencial.password = FpDFeSSL->Senha();
}

void TDFeSSLCryptClass::CarregarCertificado() {
  DescarregarCertificado();
  Clear();
  if (!FpDFeSSL->URLPFX().empty())
    CarregarCertificadoDeURLPFX();
  else if (!FpDFeSSL->DadosPFX().empty())
    CarregarCertificadoDeDadosPFX();
  else if (!FpDFeSSL->ArquivoPFX().empty())
    CarregarCertificadoDeArquivoPFX();
  else if (!FpDFeSSL->NumeroSerie().empty())
    CarregarCertificadoDeNumeroSerie();
  else
    erro("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  LerInfoCertificadoCarregado();
  FpCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
  if (!FpCertificadoLido) CarregarCertificado();
}

void TDFeSSLCryptClass::CarregarSeSemNumeroSerie() {
  if (FpDadosCertificado->NumeroSerie.empty()) CarregarCertificadoSeNecessario();
}

std::string TDFeSSLCryptClass::CertNumeroSerie() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado->NumeroSerie;
}
std::string TDFeSSLCryptClass::CertIssuerName() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado->IssuerName();
}
std::string TDFeSSLCryptClass::CertCertificadora() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado->Certificadora;
}
rtl::TDateTime TDFeSSLCryptClass::CertDataVenc() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado->DataVenc;
}
std::string TDFeSSLCryptClass::CertSubjectName() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado->SubjectName();
}
std::string TDFeSSLCryptClass::CertRazaoSocial() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado->RazaoSocial;
}
std::string TDFeSSLCryptClass::CertCNPJ() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado->CNPJ;
}
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado->Tipo;
}

// ---- HTTP base -------------------------------------------------------------------------

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL* ADFeSSL) : FpDFeSSL(ADFeSSL) { Clear(); }

TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia(TDFeSSL* ADFeSSL) const {
  return std::make_unique<TDFeSSLHttpClass>(ADFeSSL);
}

void TDFeSSLHttpClass::PrepararConexao() {
  FDataResp.clear();
  FpHTTPResultCode = 0;
  FpInternalErrorCode = 0;
}

std::string MensagemErroInterno(int32_t AInternalErrorCode, int32_t AHTTPResultCode, std::string_view AURL) {
  return "Erro Interno: " + std::to_string(AInternalErrorCode) + "\r\nErro HTTP: " + std::to_string(AHTTPResultCode) +
         "\r\nURL: " + std::string(AURL);
}

std::string TDFeSSLHttpClass::LastErrorDesc() { return ""; }

void TDFeSSLHttpClass::Execute() { PrepararConexao(); }

void TDFeSSLHttpClass::Abortar() {}

void TDFeSSLHttpClass::Clear() {
  FDataReq.clear();
  FDataResp.clear();
  FHeaderReq.Clear();
  FHeaderResp.Clear();
  FpHTTPResultCode = 0;
  FpInternalErrorCode = 0;
  URL.clear();
  Method.clear();
  SoapAction.clear();
  MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  Method = AMethod;
  URL = AURL;
  Execute();
}

std::string TDFeSSLHttpClass::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     const std::string& AAuthorizationHeader, bool AValidateReturnCode,
                                     const std::vector<std::string>& ACabecalhos) {
  // The request text carries its UTF-8 bytes as they are; the response comes back the same way.
  FDataReq = ConteudoXML;
  const std::string metodo = ConteudoXML.empty() ? "GET" : "POST";
  FHeaderReq.Clear();
  if (!AAuthorizationHeader.empty()) FHeaderReq.Add("Authorization: " + AAuthorizationHeader);
  for (const std::string& linha : ACabecalhos) FHeaderReq.Add(linha);
  SoapAction = ASoapAction;
  MimeType = AMimeType;
  std::string resposta;
  try {
    HTTPMethod(metodo, AURL);
    resposta = FDataResp;
    if (AValidateReturnCode && (FpHTTPResultCode < 200 || FpHTTPResultCode > 202))
      throw EOrvoDFeException("HTTP");
  } catch (const std::exception&) {
    erro(MensagemErroInterno(FpInternalErrorCode, FpHTTPResultCode, AURL) + "\r\n" + LastErrorDesc() + "\r\n" +
         resposta);
  }
  return resposta;
}

void TDFeSSLHttpClass::PrepararTls(net::TlsSettings& ATls, const std::string& AURL) {
  ATls.verify_peer = FpDFeSSL->VerificarServidor;
  ATls.ca_file = FpDFeSSL->ArquivoCA;
  ATls.version = net::TlsVersionOf(static_cast<net::TSSLType>(FpDFeSSL->SSLType));
  ATls.credential = net::TlsCredential{};
  if (FpDFeSSL->UseCertificateHTTP) FpDFeSSL->SSLCryptClass().CredencialTLS(ATls.credential);
  if (!ATls.verify_peer && AURL.size() >= 8 && rtl::SameText(AURL.substr(0, 8), "https://") &&
      FpDFeSSL->OnGerarLog)
    FpDFeSSL->OnGerarLog("AVISO: certificado do servidor não verificado: " + AURL);
}

// ---- XML-signature base ----------------------------------------------------------------

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&) {
  erro(NomeDaClasse() + ".Assinar, não implementado");
}

void TDFeSSLXmlSignClass::AssinarVarios(std::span<TTextoParaAssinar> Textos, const std::string& docElement,
                                        const std::string& infElement, const std::string& IdAttr, unsigned) {
  AssinarCadaUm(Textos, [&](const TTextoParaAssinar& t) {
    return Assinar(t.Texto, docElement, infElement, "", "", "", IdAttr, t.IdSignatureValue);
  });
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string& MsgErro) {
  MsgErro.clear();
  erro("\"Validar\" não suportado em: " + NomeDaClasse());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string& MsgErro, const std::string&,
                                              const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
  MsgErro.clear();
  erro("\"ValidarAssinatura\" não suportado em: " + NomeDaClasse());
}

TSSLDgst TDFeSSLXmlSignClass::DigestDoXml(std::string_view ConteudoXML) const {
  auto fragmento = [&](std::string_view base) -> std::string {
    const std::string marca = "SignatureMethod Algorithm=\"" + std::string(base);
    size_t p = ConteudoXML.find(marca);
    if (p == std::string_view::npos) return "";
    p += marca.size();
    size_t fim = ConteudoXML.find('"', p);
    if (fim == std::string_view::npos) return "";
    std::string f(ConteudoXML.substr(p, fim - p));
    for (char& c : f)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return f;
  };
  std::string algoritmo = fragmento("http://www.w3.org/2000/09/xmldsig#");
  if (algoritmo.empty()) algoritmo = fragmento("http://www.w3.org/2001/04/xmldsig-more#");
  if (algoritmo.empty()) erro("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  if (algoritmo == "rsa-sha1") return dgstSHA1;
  if (algoritmo == "rsa-sha256") return dgstSHA256;
  if (algoritmo == "rsa-sha512") return dgstSHA512;
  erro("Digest Algorithm, \"" + algoritmo + "\" não suportado");
}

}  // namespace orvo::dfe
