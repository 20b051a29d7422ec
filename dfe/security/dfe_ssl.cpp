// dfe/security/dfe_ssl.cpp
#include "dfe/security/dfe_ssl.h"

#include "foundation/documents/validador.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_http_indy.h"
#include "dfe/security/dfe_http_openssl.h"
#include "dfe/security/dfe_http_win_api.h"
#include "dfe/security/dfe_openssl.h"
#include "dfe/security/dfe_win_crypt.h"
#include "dfe/security/dfe_win_sec_cng.h"
#include "dfe/security/dfe_xs_libxml2.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/fios.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

[[noreturn]] void erro(const std::string& msg) { throw EOrvoDFeException(msg); }

std::string texto_da_lista(const rtl::TStringList& lista) {
  std::string texto;
  for (int i = 0; i < lista.Count(); ++i) {
    texto += lista[i];
    texto += "\r\n";
  }
  // The list is saved in the ANSI code page, as the digests of such lists always were.
  return foundation::TextoParaAnsi(texto);
}

std::istream& fluxo_valido(std::istream* AStream) {
  if (!AStream) erro("Stream inválido");
  AStream->clear();
  AStream->seekg(0, std::ios::end);
  std::streamoff tamanho = AStream->tellg();
  AStream->seekg(0, std::ios::beg);
  if (tamanho <= 0) erro("Stream vazio");
  return *AStream;
}

}  // namespace

TDFeSSL::TDFeSSL() : FHttpSendCriticalSection(std::make_shared<std::mutex>()) { Clear(); }

TDFeSSL::~TDFeSSL() {
  // Exchanges given up after their deadline were aborted; they end before the back ends go.
  FEnviosAbandonados.clear();
  // The send lock is shared: a send thread still running keeps its own reference.
  FHttpSendCriticalSection.reset();
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
  FSSLCryptClass.reset();
  FSSLHttpClass.reset();
  FSSLXmlSignClass.reset();
}

void TDFeSSL::Clear() {
  FArquivoPFX.clear();
  FDadosPFX.clear();
  FURLPFX.clear();
  FNumeroSerie.clear();
  ProxyHost.clear();
  ProxyPort.clear();
  ProxyUser.clear();
  ProxyPass.clear();
  FSenha.clear();
  FK.clear();
  NameSpaceURI.clear();
  FSSLCryptLib = cryNone;
  FSSLHttpLib = httpNone;
  TimeOut = 5000;
  TimeOutPorThread = false;
  SSLType = LT_TLSv1_2;
  SSLDgst = dgstSHA1;
  StoreLocation = slCurrentUser;
  StoreName = "My";
  PastaCertificados.clear();
  ModuloPKCS11.clear();
  SSLC14NMode = cmC14N_1_0;
  UseCertificateHTTP = true;
  FSSLCryptClass.reset();
  FSSLHttpClass.reset();
  FSSLXmlSignClass.reset();
  FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(this);
  FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(this);
  FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(this);
}

// ---- Back ends ---------------------------------------------------------------------------

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib AValue) {
  if (AValue == FSSLCryptLib) return;
  switch (AValue) {
    case cryCapicom: erro("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
    case cryNone:
    case cryOpenSSL:
    case cryWinCrypt:
    case cryCNGCrypt: break;
  }
  FSSLCryptClass.reset();  // its destructor unloads the certificate
  if (AValue == cryOpenSSL)
    FSSLCryptClass = std::make_unique<TDFeOpenSSL>(this);
  else if (AValue == cryWinCrypt)
    FSSLCryptClass = std::make_unique<TDFeWinCrypt>(this);
  else if (AValue == cryCNGCrypt)
    FSSLCryptClass = std::make_unique<TDFeWinSecCNGCrypt>(this);
  else
    FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(this);
  FSSLCryptLib = AValue;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib AValue) {
  if (AValue == FSSLHttpLib) return;
  FSSLHttpClass.reset();
  FSSLHttpLib = AValue;
  switch (AValue) {
    // Both Windows request/response clients; the transport reads SSLHttpLib to pick one.
    case httpWinINet:
    case httpWinHttp: FSSLHttpClass = std::make_unique<TDFeHttpWinHttp>(this); break;
    case httpOpenSSL: FSSLHttpClass = std::make_unique<TDFeHttpOpenSSL>(this); break;
    case httpIndy: FSSLHttpClass = std::make_unique<TDFeHttpIndy>(this); break;
    case httpNone: FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(this); break;
  }
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib AValue) {
  if (AValue == FSSLXmlSignLib) return;
  switch (AValue) {
    case xsXmlSec:
      erro("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou "
           "{$DEFINE DFE_SEM_XMLSEC}");
    case xsMsXml: erro("Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}");
    case xsMsXmlCapicom:
      erro("Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação "
           "{$DEFINE DFE_SEM_MSXML}");
    case xsNone:
    case xsLibXml2: break;
  }
  FSSLXmlSignClass.reset();
  if (AValue == xsLibXml2)
    FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignLibXml2>(this);
  else
    FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(this);
  FSSLXmlSignLib = AValue;
}

// ---- Certificate source and password -------------------------------------------------------

void TDFeSSL::DescarregarSeLido() {
  if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetArquivoPFX(const std::string& AValue) {
  if (AValue == FArquivoPFX) return;
  FArquivoPFX = AValue;
  if (AValue.empty()) return;
  // With a URL the file is its download cache, so the URL stays.
  FNumeroSerie.clear();
  FDadosPFX.clear();
  DescarregarSeLido();
}

void TDFeSSL::SetDadosPFX(const std::string& AValue) {
  if (AValue == FDadosPFX) return;
  FDadosPFX = AValue;
  if (AValue.empty()) return;
  FArquivoPFX.clear();
  FURLPFX.clear();
  FNumeroSerie.clear();
  DescarregarSeLido();
}

void TDFeSSL::SetURLPFX(const std::string& AValue) {
  if (AValue == FURLPFX) return;
  FURLPFX = AValue;
  if (AValue.empty()) return;
  FNumeroSerie.clear();
  FDadosPFX.clear();
  DescarregarSeLido();
}

void TDFeSSL::SetNumeroSerie(const std::string& AValue) {
  if (AValue == FNumeroSerie) return;
  std::string limpo;
  for (char c : AValue)
    if (c != ' ') limpo += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  FNumeroSerie = rtl::Trim(limpo);
  if (FNumeroSerie.empty()) return;
  FArquivoPFX.clear();
  FDadosPFX.clear();
  FURLPFX.clear();
  DescarregarSeLido();
}

std::string TDFeSSL::Senha() const { return foundation::EmbaralharComChave(FSenha, FK); }

void TDFeSSL::SetSenha(const std::string& AValue) {
  if (!FK.empty() && foundation::EmbaralharComChave(AValue, FK) == FSenha) return;
  FK = rtl::FormatDateTime("hhnnsszzz", rtl::Now());
  FSenha = foundation::EmbaralharComChave(AValue, FK);
  DescarregarSeLido();
}

// ---- Certificate ---------------------------------------------------------------------------

void TDFeSSL::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario() { FSSLCryptClass->CarregarCertificadoSeNecessario(); }

void TDFeSSL::DescarregarCertificado() {
  if (FSSLCryptClass) FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

std::string TDFeSSL::SelecionarCertificado() {
  std::string serie = FSSLCryptClass->SelecionarCertificado();
  if (!serie.empty()) CarregarCertificado();
  return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  DescarregarCertificado();
  if (DadosX509Base64.empty()) return false;
  return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

void TDFeSSL::ValidarCNPJCertificado(const std::string& CNPJDocumento) {
  const std::string documento = foundation::FiltrarLetrasEDigitos(CNPJDocumento);
  if (documento.size() != 14) return;
  const std::string certificado = foundation::FiltrarLetrasEDigitos(CertCNPJ());
  if (certificado.size() != 14) return;
  const std::string msg = foundation::ErroDoCNPJ(documento);
  if (!msg.empty()) erro("Erro CNPJ Documento: " + msg);
  if (documento.compare(0, 8, certificado, 0, 8) != 0)
    erro("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

bool TDFeSSL::CertificadoLido() const { return FSSLCryptClass && FSSLCryptClass->CertificadoLido(); }

void* TDFeSSL::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  return FSSLCryptClass->CertContextWinApi();
}

std::string TDFeSSL::CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
rtl::TDateTime TDFeSSL::CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
std::string TDFeSSL::CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
std::string TDFeSSL::CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
std::string TDFeSSL::CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
std::string TDFeSSL::CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
std::string TDFeSSL::CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
TSSLTipoCertificado TDFeSSL::CertTipo() { return FSSLCryptClass->CertTipo(); }

// ---- XML -----------------------------------------------------------------------------------

namespace {

// The signed text behind the declaration the document came with (the back ends write their own).
std::string com_a_declaracao(std::string assinado, const std::string& declaracao) {
  if (declaracao.empty()) return assinado;
  std::string atual = foundation::PrologoXml(assinado);
  if (atual.empty()) return declaracao + assinado;
  if (atual != declaracao) return declaracao + foundation::TirarPrologoXml(assinado);
  return assinado;
}

// Signatures made at once by AssinarVarios, at most.
constexpr unsigned kThreadsDeAssinatura = 4;

}  // namespace

std::string TDFeSSL::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttr, const std::string& IdSignatureValue) {
  std::string declaracao;
  if (foundation::XmlDeclaraUtf8(ConteudoXML)) declaracao = foundation::PrologoXml(ConteudoXML);
  if (AntesDeAssinar) {
    std::string copia = ConteudoXML;
    AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
    if (copia != ConteudoXML) return copia;
  }
  return com_a_declaracao(FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                                    SelectionNamespaces, IdSignature, IdAttr, IdSignatureValue),
                          declaracao);
}

void TDFeSSL::AssinarVarios(std::span<TTextoParaAssinar> Textos, const std::string& docElement,
                            const std::string& infElement, const std::string& IdAttr) {
  // A handler that signs or replaces documents itself sees each in turn, as Assinar gives it.
  unsigned threads = 1;
  if (!AntesDeAssinar && Textos.size() > 1 && FSSLCryptClass->AssinaEmParalelo())
    threads = std::min({static_cast<unsigned>(rtl::Processadores()), kThreadsDeAssinatura,
                        static_cast<unsigned>(Textos.size())});
  if (threads <= 1) {
    AssinarCadaUm(Textos, [&](const TTextoParaAssinar& t) {
      return Assinar(t.Texto, docElement, infElement, "", "", "", IdAttr, t.IdSignatureValue);
    });
    return;
  }
  std::vector<std::string> declaracoes(Textos.size());
  for (size_t i = 0; i < Textos.size(); ++i)
    if (foundation::XmlDeclaraUtf8(Textos[i].Texto)) declaracoes[i] = foundation::PrologoXml(Textos[i].Texto);
  FSSLXmlSignClass->AssinarVarios(Textos, docElement, infElement, IdAttr, threads);
  for (size_t i = 0; i < Textos.size(); ++i)
    if (!Textos[i].Erro) Textos[i].Texto = com_a_declaracao(std::move(Textos[i].Texto), declaracoes[i]);
}

bool TDFeSSL::Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) {
  MsgErro.clear();
  if (ArqSchema.empty()) erro("Arquivo de Schema não especificado");
  std::error_code ec;
  if (!std::filesystem::exists(ArqSchema, ec)) erro("Arquivo \r\n" + ArqSchema + "\r\nNão encontrado");
  return FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                                  const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                  const std::string& IdSignature, const std::string& IdAttr) {
  MsgErro.clear();
  return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode, SelectionNamespaces,
                                               IdSignature, IdAttr);
}

// ---- Digests -------------------------------------------------------------------------------

namespace {

std::string na_saida(std::string bytes, TSSLHashOutput ModoSaida) {
  switch (ModoSaida) {
    case outHexa: return foundation::BytesParaHexa(bytes);
    case outBase64: return EncodeBase64(bytes);
    case outBinary: break;
  }
  return bytes;
}

}  // namespace

std::string TDFeSSL::CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
  return na_saida(FSSLCryptClass->CalcHash(fluxo_valido(AStream), Digest, Assina), ModoSaida);
}

std::string TDFeSSL::CalcHash(const std::string& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                              bool Assina) {
  if (BinaryString.empty()) erro("Stream vazio");
  return na_saida(FSSLCryptClass->CalcHashDeBytes(BinaryString, Digest, Assina), ModoSaida);
}

std::string TDFeSSL::CalcHashDePartes(std::span<const std::string_view> Partes, TSSLDgst Digest,
                                      TSSLHashOutput ModoSaida) {
  if (std::all_of(Partes.begin(), Partes.end(), [](std::string_view p) { return p.empty(); })) erro("Stream vazio");
  return na_saida(FSSLCryptClass->CalcHashDePartes(Partes, Digest), ModoSaida);
}

std::string TDFeSSL::CalcHash(const rtl::TStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                              bool Assina) {
  return CalcHash(texto_da_lista(AStringList), Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                     bool Assina) {
  std::ifstream arquivo(NomeArquivo, std::ios::binary);
  if (!arquivo) erro("Erro ao abrir o arquivo: " + NomeArquivo);
  return CalcHash(&arquivo, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  std::istream& fluxo = fluxo_valido(AStream);
  if (Hash.empty()) erro("Hash vazio");
  return FSSLCryptClass->ValidarHash(fluxo, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  std::istringstream fluxo(SourceString);
  return ValidarHash(&fluxo, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const rtl::TStringList& AStringList, TSSLDgst Digest, const std::string& Hash,
                          bool Assinado) {
  return ValidarHash(texto_da_lista(AStringList), Digest, Hash, Assinado);
}

std::string TDFeSSL::CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest) {
  constexpr size_t kBloco = 64;
  std::string chave = AKey.size() > kBloco ? CalcHash(AKey, Digest, outBinary) : AKey;
  std::string ipad(kBloco, '\x36'), opad(kBloco, '\x5C');
  for (size_t i = 0; i < chave.size(); ++i) {
    ipad[i] = static_cast<char>(ipad[i] ^ chave[i]);
    opad[i] = static_cast<char>(opad[i] ^ chave[i]);
  }
  std::string interno = CalcHash(ipad + BinaryString, Digest, outBinary);
  return CalcHash(opad + interno, Digest, outBinary);
}

// ---- HTTP ----------------------------------------------------------------------------------

void TDFeSSL::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  FSSLHttpClass->HTTPMethod(AMethod, AURL);
}

std::string TDFeSSL::HTTPGet(const std::string& AURL) {
  FSSLHttpClass->Clear();
  FSSLHttpClass->HTTPMethod("GET", AURL);
  return FSSLHttpClass->DataResp();
}

std::string TDFeSSL::HTTPPost(const std::string& ADataToSend, const std::string& AURL) {
  FSSLHttpClass->Clear();
  FSSLHttpClass->DataReq() = ADataToSend;
  FSSLHttpClass->HTTPMethod("POST", AURL);
  return FSSLHttpClass->DataResp();
}

// ---- Sending ------------------------------------------------------------------------------

std::string TDFeSSL::Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                            const std::string& AMimeType, const std::string& AAuthorizationHeader,
                            bool AValidateReturnCode, const std::vector<std::string>& ACabecalhos) {
  if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
  const std::string mime = AMimeType.empty() ? "application/soap+xml; charset=utf-8" : AMimeType;
  if (!TimeOutPorThread) {
    std::lock_guard<std::mutex> lock(*FHttpSendCriticalSection);
    return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mime, AAuthorizationHeader, AValidateReturnCode,
                                 ACabecalhos);
  }

  // Threads given up earlier that have ended since are joined now.
  std::erase_if(FEnviosAbandonados, [](const std::unique_ptr<TDFeSendThread>& t) { return t->Terminado(); });

  // The wait counts whole seconds of TimeOut.
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(TimeOut / 1000);
  auto envio = std::make_unique<TDFeSendThread>(this, *FSSLHttpClass, ConteudoXML, AURL, ASoapAction, mime,
                                                AAuthorizationHeader, AValidateReturnCode, ACabecalhos);
  // A stop of the program ends the wait too.
  while (!envio->Done()) {
    if (std::chrono::steady_clock::now() > prazo || net::WaitsInterrupted()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string resposta = envio->Response();
  std::string mensagem = envio->ExceptMessage();
  if (!envio->Done()) {
    envio->Abort();
    FEnviosAbandonados.push_back(std::move(envio));
  }
  if (!mensagem.empty()) erro("Erro na thread de envio: " + mensagem);
  if (resposta.empty()) erro("Timeout - Não foi possível obter a resposta do servidor");
  return resposta;
}

TDFeSendThread::TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AClasse, const std::string& AConteudoXML,
                               const std::string& AURL, const std::string& ASoapAction,
                               const std::string& AMimeType, const std::string& AAuthorizationHeader,
                               bool AValidateReturnCode, const std::vector<std::string>& ACabecalhos) {
  if (!ADFeSSL || AConteudoXML.empty() || AURL.empty()) erro("TDFeSendThread, parâmetros inválidos");
  FSSLHttp = AClasse.NovaInstancia(ADFeSSL);
  FHttpSendCriticalSection = ADFeSSL->HttpSendCriticalSection();
  FConteudoXML = AConteudoXML;
  FURL = AURL;
  FSoapAction = ASoapAction;
  FMimeType = AMimeType;
  FAuthorizationHeader = AAuthorizationHeader;
  FValidateReturnCode = AValidateReturnCode;
  FCabecalhos = ACabecalhos;
  FThread = std::thread([this] { Execute(); });
}

TDFeSendThread::~TDFeSendThread() {
  if (FThread.joinable()) FThread.join();
}

void TDFeSendThread::Execute() {
  {
    std::lock_guard<std::mutex> estado(FEstado);
    FHttpDone = false;
    FResponse.clear();
    FExceptMessage.clear();
  }
  try {
    std::lock_guard<std::mutex> lock(*FHttpSendCriticalSection);
    bool abortado;
    {
      std::lock_guard<std::mutex> estado(FEstado);
      abortado = FAbortado;
    }
    if (!abortado) {
      std::string resposta = FSSLHttp->Enviar(FConteudoXML, FURL, FSoapAction, FMimeType, FAuthorizationHeader,
                                                FValidateReturnCode, FCabecalhos);
      std::lock_guard<std::mutex> estado(FEstado);
      FResponse = resposta;
      FHttpDone = true;
    }
  } catch (const std::exception& e) {
    std::lock_guard<std::mutex> estado(FEstado);
    FExceptMessage = e.what();
  }
  std::lock_guard<std::mutex> estado(FEstado);
  FTerminado = true;
}

bool TDFeSendThread::Done() const {
  std::lock_guard<std::mutex> estado(FEstado);
  return FTerminado || !FResponse.empty() || !FExceptMessage.empty();
}

bool TDFeSendThread::Terminado() const {
  std::lock_guard<std::mutex> estado(FEstado);
  return FTerminado;
}

std::string TDFeSendThread::Response() const {
  std::lock_guard<std::mutex> estado(FEstado);
  return FResponse;
}

std::string TDFeSendThread::ExceptMessage() const {
  std::lock_guard<std::mutex> estado(FEstado);
  return FExceptMessage;
}

void TDFeSendThread::Abort() {
  bool abortar;
  {
    std::lock_guard<std::mutex> estado(FEstado);
    FAbortado = true;
    abortar = !FHttpDone;
    FHttpDone = true;
  }
  if (abortar) FSSLHttp->Abortar();
}

}  // namespace orvo::dfe
