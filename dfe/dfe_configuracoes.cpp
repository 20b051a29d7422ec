// dfe/dfe_configuracoes.cpp
#include "dfe/dfe_configuracoes.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "dfe/dfe.h"
#include "dfe/dfe_pastas_sem_criar.h"
#include "dfe/exceptions.h"
#include "dfe/qzd_conversao.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/xml_writer.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "resources/resources.h"

namespace orvo::dfe {

namespace {

constexpr const char* kSecaoDFe = "DFe";
constexpr const char* kSecaoProxy = "Proxy";

std::mutex& mutex_da_chave() {
  static std::mutex m;
  return m;
}
// The monitor's built-in key for its stored secrets, until the shell sets its own.
std::string& chave_padrao() {
  static std::string chave = "Qv7#mZ2";
  return chave;
}

// A time-based key for a password held in memory: hours, minutes, seconds, milliseconds.
std::string chave_de_tempo() { return rtl::FormatDateTime("hhnnsszzz", rtl::Now()); }

// The value of an ordinal key, one of the enumeration's `quantos` values.
template <class E>
void ler_ordinal(const rtl::TMemIniFile& ini, const std::string& secao, const char* chave, int quantos, E& valor,
                 auto&& atribuir) {
  atribuir(static_cast<E>(LerOrdinalDaConfiguracao(ini, secao, chave, quantos, static_cast<int32_t>(valor))));
}

// The key's text, blanks around it dropped; null when the key is absent or blank.
const std::string* texto_da_chave(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                  std::string& aparado) {
  const std::string* valor = ini.FindValue(secao, chave);
  if (valor == nullptr) return nullptr;
  aparado = rtl::Trim(*valor);
  return aparado.empty() ? nullptr : valor;
}

[[noreturn]] void erro_da_chave(std::string_view secao, std::string_view chave, const std::string& valor,
                                const std::string& motivo) {
  throw foundation::EOrvoException("[" + std::string(secao) + "] " + std::string(chave) + "=\"" + valor + "\": " +
                                   motivo);
}

std::string sem_brancos_maiusculo(const std::string& valor) {
  std::string s;
  for (char c : valor)
    if (c != ' ') s += c;
  return rtl::Trim(rtl::Utf8UpperCase(s));
}

// Creates the INI file, readable by its owner only, before its first write (a later atomic
// rewrite keeps the mode of the file it replaces).
void criar_ini_privado(const std::string& arquivo) {
  if (arquivo.empty()) return;
  std::error_code ec;
  if (std::filesystem::exists(arquivo, ec)) return;
  int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

}  // namespace

bool LerLogicoDaConfiguracao(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave, bool atual) {
  std::string texto;
  const std::string* valor = texto_da_chave(ini, secao, chave, texto);
  if (valor == nullptr) return atual;
  if (texto != "0" && texto != "1") erro_da_chave(secao, chave, *valor, "não é 0 (desligado) nem 1 (ligado)");
  return texto == "1";
}

int32_t LerInteiroDaConfiguracao(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                 int32_t atual) {
  std::string texto;
  const std::string* valor = texto_da_chave(ini, secao, chave, texto);
  if (valor == nullptr) return atual;
  int32_t lido = 0;
  if (!rtl::TryStrToInt(texto, lido)) foundation::ErroInteiroDoIni(secao, chave, *valor);
  return lido;
}

int64_t LerInteiro64DaConfiguracao(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                   int64_t atual) {
  std::string texto;
  const std::string* valor = texto_da_chave(ini, secao, chave, texto);
  if (valor == nullptr) return atual;
  int64_t lido = 0;
  if (!rtl::TryStrToInt64(texto, lido)) foundation::ErroInteiroDoIni(secao, chave, *valor);
  return lido;
}

int32_t LerOrdinalDaConfiguracao(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                 int quantos, int32_t atual) {
  const int32_t n = LerInteiroDaConfiguracao(ini, secao, chave, atual);
  if (n < 0 || n >= quantos)
    erro_da_chave(secao, chave, ini.ReadString(secao, chave, ""), "fora de 0 a " + std::to_string(quantos - 1));
  return n;
}

std::string ChaveCryptINIPadrao() {
  std::lock_guard<std::mutex> lock(mutex_da_chave());
  return chave_padrao();
}

void DefinirChaveCryptINIPadrao(const std::string& Chave) {
  std::lock_guard<std::mutex> lock(mutex_da_chave());
  chave_padrao() = Chave;
}

// ---- TGeralConf ----------------------------------------------------------------------------

TGeralConf::TGeralConf(TConfiguracoes* AConfiguracoes)
    : foundation::TOrvoComponent(AConfiguracoes), FConfiguracoes(AConfiguracoes) {}

void TGeralConf::SetSSLLib(TSSLLib AValue) {
  FDerivando = false;
  struct Retomar {
    bool& flag;
    ~Retomar() { flag = true; }
  } retomar{FDerivando};
  switch (AValue) {
    case libNone:
      SetSSLCryptLib(cryNone);
      SetSSLHttpLib(httpNone);
      SetSSLXmlSignLib(xsNone);
      break;
    case libOpenSSL:
      SetSSLCryptLib(cryOpenSSL);
      SetSSLHttpLib(httpOpenSSL);
      SetSSLXmlSignLib(xsLibXml2);
      break;
    case libCapicom:
      SetSSLCryptLib(cryCapicom);
      SetSSLHttpLib(httpWinINet);
      SetSSLXmlSignLib(xsMsXmlCapicom);
      break;
    case libCapicomIndy:
      SetSSLCryptLib(cryCapicom);
      SetSSLHttpLib(httpIndy);
      SetSSLXmlSignLib(xsMsXmlCapicom);
      break;
    case libWinCrypt:
      SetSSLCryptLib(cryWinCrypt);
      SetSSLHttpLib(httpWinHttp);
      SetSSLXmlSignLib(xsLibXml2);
      break;
    case libCustom: break;
  }
  FSSLLib = AValue;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib AValue) {
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SetSSLCryptLib(AValue);
  FSSLCryptLib = AValue;
  DerivarSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib AValue) {
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SetSSLHttpLib(AValue);
  FSSLHttpLib = AValue;
  DerivarSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib AValue) {
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SetSSLXmlSignLib(AValue);
  FSSLXmlSignLib = AValue;
  DerivarSSLLib();
}

void TGeralConf::DerivarSSLLib() {
  if (!FDerivando) return;
  struct Trio {
    TSSLCryptLib c;
    TSSLHttpLib h;
    TSSLXmlSignLib x;
    TSSLLib lib;
  };
  static constexpr Trio kTrios[] = {
      {cryNone, httpNone, xsNone, libNone},
      {cryOpenSSL, httpOpenSSL, xsLibXml2, libOpenSSL},
      {cryCapicom, httpWinINet, xsMsXmlCapicom, libCapicom},
      {cryCapicom, httpIndy, xsMsXmlCapicom, libCapicomIndy},
      {cryWinCrypt, httpWinHttp, xsLibXml2, libWinCrypt},
  };
  FSSLLib = libCustom;
  for (const Trio& t : kTrios)
    if (t.c == FSSLCryptLib && t.h == FSSLHttpLib && t.x == FSSLXmlSignLib) FSSLLib = t.lib;
}

int TGeralConf::FormaEmissaoCodigo() const {
  return static_cast<int>(foundation::TextoParaFloatOuPadrao(TipoEmissaoParaCodigo(FormaEmissao), 0));
}

std::string TGeralConf::FormatoAlerta() const {
  static constexpr const char* kMarcas[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
  for (const char* marca : kMarcas)
    if (FFormatoAlerta.find(marca) != std::string::npos) return FFormatoAlerta;
  return std::string(kFormatoAlertaPadrao);
}

void TGeralConf::Assign(const TGeralConf& DeGeralConf) {
  SetSSLCryptLib(DeGeralConf.SSLCryptLib());
  SetSSLHttpLib(DeGeralConf.SSLHttpLib());
  SetSSLXmlSignLib(DeGeralConf.SSLXmlSignLib());
  FormaEmissao = DeGeralConf.FormaEmissao;
  Salvar = DeGeralConf.Salvar;
  ExibirErroSchema = DeGeralConf.ExibirErroSchema;
  FFormatoAlerta = DeGeralConf.FormatoAlerta();
  RetirarAcentos = DeGeralConf.RetirarAcentos;
  RetirarEspacos = DeGeralConf.RetirarEspacos;
  IdentarXML = DeGeralConf.IdentarXML;
  ValidarDigest = DeGeralConf.ValidarDigest;
}

void TGeralConf::GravarIni(rtl::TMemIniFile& AIni) const {
  AIni.WriteInteger(kSecaoDFe, "SSLCryptLib", FSSLCryptLib);
  AIni.WriteInteger(kSecaoDFe, "SSLHttpLib", FSSLHttpLib);
  AIni.WriteInteger(kSecaoDFe, "SSLXmlSignLib", FSSLXmlSignLib);
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteInteger(s, "FormaEmissao", static_cast<int32_t>(FormaEmissao));
  AIni.WriteBool(s, "SalvarGer", Salvar);
  AIni.WriteBool(s, "ExibirErroSchema", ExibirErroSchema);
  AIni.WriteString(s, "FormatoAlerta", FormatoAlerta());
  AIni.WriteBool(s, "RetirarAcentos", RetirarAcentos);
  AIni.WriteBool(s, "RetirarEspacos", RetirarEspacos);
  AIni.WriteBool(s, "IdentarXML", IdentarXML);
  AIni.WriteBool(s, "ValidarDigest", ValidarDigest);
}

void TGeralConf::LerIni(const rtl::TMemIniFile& AIni) {
  ler_ordinal(AIni, kSecaoDFe, "SSLCryptLib", cryCNGCrypt + 1, FSSLCryptLib,
              [this](TSSLCryptLib v) { SetSSLCryptLib(v); });
  ler_ordinal(AIni, kSecaoDFe, "SSLHttpLib", httpIndy + 1, FSSLHttpLib, [this](TSSLHttpLib v) { SetSSLHttpLib(v); });
  ler_ordinal(AIni, kSecaoDFe, "SSLXmlSignLib", xsLibXml2 + 1, FSSLXmlSignLib,
              [this](TSSLXmlSignLib v) { SetSSLXmlSignLib(v); });
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  ler_ordinal(AIni, s, "FormaEmissao", static_cast<int>(TOrvoTipoEmissao::teOffLine) + 1, FormaEmissao,
              [this](TOrvoTipoEmissao v) { FormaEmissao = v; });
  Salvar = LerLogicoDaConfiguracao(AIni, s, "SalvarGer", Salvar);
  ExibirErroSchema = LerLogicoDaConfiguracao(AIni, s, "ExibirErroSchema", ExibirErroSchema);
  FFormatoAlerta = AIni.ReadString(s, "FormatoAlerta", FFormatoAlerta);
  RetirarAcentos = LerLogicoDaConfiguracao(AIni, s, "RetirarAcentos", RetirarAcentos);
  RetirarEspacos = LerLogicoDaConfiguracao(AIni, s, "RetirarEspacos", RetirarEspacos);
  IdentarXML = LerLogicoDaConfiguracao(AIni, s, "IdentarXML", IdentarXML);
  ValidarDigest = LerLogicoDaConfiguracao(AIni, s, "ValidarDigest", ValidarDigest);
}

// ---- TWebServicesConf ------------------------------------------------------------------------

TWebServicesConf::TWebServicesConf(TConfiguracoes* AConfiguracoes)
    : foundation::TOrvoComponent(AConfiguracoes), FConfiguracoes(AConfiguracoes) {}

void TWebServicesConf::SetUF(const std::string& AValue) {
  int codigo = CodigoUFPorSigla(AValue);
  if (codigo <= 0) return;
  FUF = AValue;
  FUFCodigo = codigo;
}

int TWebServicesConf::AmbienteCodigo() const { return Ambiente == TOrvoTipoAmbiente::taProducao ? 1 : 2; }

void TWebServicesConf::SetProxyHost(const std::string& AValue) {
  if (AValue == FProxyHost) return;
  FProxyHost = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->ProxyHost = AValue;
}

void TWebServicesConf::SetProxyPort(const std::string& AValue) {
  if (AValue == FProxyPort) return;
  FProxyPort = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->ProxyPort = AValue;
}

void TWebServicesConf::SetProxyUser(const std::string& AValue) {
  if (AValue == FProxyUser) return;
  FProxyUser = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->ProxyUser = AValue;
}

void TWebServicesConf::SetProxyPass(const std::string& AValue) {
  if (AValue == FProxyPass) return;
  FProxyPass = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->ProxyPass = AValue;
}

void TWebServicesConf::SetTentativas(int32_t AValue) { FTentativas = AValue > 0 ? AValue : 5; }

void TWebServicesConf::SetIntervaloTentativas(uint32_t AValue) {
  FIntervaloTentativas = AValue > 1000 ? AValue : 1000;
}

void TWebServicesConf::SetTimeOut(int32_t AValue) {
  if (AValue == FTimeOut) return;
  FTimeOut = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->TimeOut = AValue;
}

void TWebServicesConf::SetTimeOutPorThread(bool AValue) {
  if (AValue == FTimeOutPorThread) return;
  FTimeOutPorThread = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->TimeOutPorThread = AValue;
}

void TWebServicesConf::SetSSLType(TSSLType AValue) {
  if (AValue == FSSLType) return;
  FSSLType = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SSLType = AValue;
}

void TWebServicesConf::SetVerificarServidor(bool AValue) {
  if (AValue == FVerificarServidor) return;
  FVerificarServidor = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->VerificarServidor = AValue;
}

void TWebServicesConf::SetArquivoCA(const std::string& AValue) {
  if (AValue == FArquivoCA) return;
  FArquivoCA = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->ArquivoCA = AValue;
}

std::string TWebServicesConf::LerParamsDoArquivo() {
  std::string arquivo = rtl::Trim(FConfiguracoes->Arquivos().IniServicos());
  std::error_code ec;
  if (arquivo.empty() || !std::filesystem::is_regular_file(arquivo, ec)) return "";
  return foundation::LerArquivoInteiro(arquivo);
}

std::string TWebServicesConf::LerParamsDoRecurso() {
  // Built-in lists are INI files below resources/data; the name is matched without regard to
  // case, with or without its ".ini".
  for (std::string_view nome : resources::ResourceNames()) {
    if (rtl::SameText(nome, ResourceName) || rtl::SameText(nome, ResourceName + ".ini"))
      return std::string(*resources::FindResource(nome));
  }
  throw EOrvoDFeException("Recurso " + ResourceName + " não encontrado");
}

void TWebServicesConf::LerParams() {
  std::string dados = LerParamsDoArquivo();
  ArquivoParams = dados.empty() ? std::string() : rtl::Trim(FConfiguracoes->Arquivos().IniServicos());
  if (dados.empty()) dados = LerParamsDoRecurso();
  rtl::TTextEncoding encontrada;
  Params.SetText(rtl::DecodeTextFile(dados, encontrada));
}

void TWebServicesConf::Assign(const TWebServicesConf& De) {
  Visualizar = De.Visualizar;
  SetUF(De.UF());
  Ambiente = De.Ambiente;
  SetProxyHost(De.ProxyHost());
  SetProxyPort(De.ProxyPort());
  SetProxyUser(De.ProxyUser());
  SetProxyPass(De.ProxyPass());
  AguardarConsultaRet = De.AguardarConsultaRet;
  SetTentativas(De.Tentativas());
  SetIntervaloTentativas(De.IntervaloTentativas());
  AjustaAguardaConsultaRet = De.AjustaAguardaConsultaRet;
  Salvar = De.Salvar;
  Params.Assign(De.Params);
  ArquivoParams = De.ArquivoParams;
  SetTimeOut(De.TimeOut());
  SetTimeOutPorThread(De.TimeOutPorThread());
  QuebradeLinha = De.QuebradeLinha;
  TimeZoneConf.Assign(De.TimeZoneConf);
  SetSSLType(De.SSLType());
  SetVerificarServidor(De.VerificarServidor());
  SetArquivoCA(De.ArquivoCA());
  ResourceName = De.ResourceName;
}

void TWebServicesConf::GravarIni(rtl::TMemIniFile& AIni) const {
  AIni.WriteString(kSecaoDFe, "UF", FUF);
  AIni.WriteInteger(kSecaoDFe, "TimeZone.Modo", TimeZoneConf.ModoDeteccao());
  AIni.WriteString(kSecaoDFe, "TimeZone.Str", TimeZoneConf.TimeZoneStr());
  AIni.WriteBool(kSecaoDFe, "VerificarServidor", FVerificarServidor);
  AIni.WriteString(kSecaoDFe, "ArquivoCA", FArquivoCA);

  AIni.WriteString(kSecaoProxy, "Servidor", FProxyHost);
  AIni.WriteString(kSecaoProxy, "Porta", FProxyPort);
  AIni.WriteString(kSecaoProxy, "Usuario", FProxyUser);
  std::string chave = rtl::Trim(FConfiguracoes->ChaveCryptINI).empty() ? FProxyHost : FConfiguracoes->ChaveCryptINI;
  AIni.WriteString(kSecaoProxy, "Senha",
                   EncodeBase64(foundation::EmbaralharComChave(foundation::TextoParaAnsi(FProxyPass), chave)));

  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteInteger(s, "Ambiente", static_cast<int32_t>(Ambiente));
  AIni.WriteBool(s, "SalvarWS", Salvar);
  AIni.WriteInteger(s, "Timeout", FTimeOut);
  AIni.WriteBool(s, "TimeoutPorThread", FTimeOutPorThread);
  AIni.WriteBool(s, "Visualizar", Visualizar);
  AIni.WriteBool(s, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
  AIni.WriteInteger(s, "AguardarConsultaRet", static_cast<int32_t>(AguardarConsultaRet));
  AIni.WriteInteger(s, "IntervaloTentativas", static_cast<int32_t>(FIntervaloTentativas));
  AIni.WriteInteger(s, "Tentativas", FTentativas);
  AIni.WriteInteger(s, "SSLType", FSSLType);
  AIni.WriteString(s, "QuebradeLinha", QuebradeLinha);
}

void TWebServicesConf::LerIni(const rtl::TMemIniFile& AIni, bool ValidarAmbiente) {
  SetUF(AIni.ReadString(kSecaoDFe, "UF", FUF));
  const int32_t modo =
      LerOrdinalDaConfiguracao(AIni, kSecaoDFe, "TimeZone.Modo", foundation::tzManual + 1, TimeZoneConf.ModoDeteccao());
  TimeZoneConf.SetModoDeteccao(static_cast<foundation::TTimeZoneModoDeteccao>(modo));
  TimeZoneConf.SetTimeZoneStr(AIni.ReadString(kSecaoDFe, "TimeZone.Str", TimeZoneConf.TimeZoneStr()));
  SetVerificarServidor(LerLogicoDaConfiguracao(AIni, kSecaoDFe, "VerificarServidor", FVerificarServidor));
  SetArquivoCA(AIni.ReadString(kSecaoDFe, "ArquivoCA", FArquivoCA));

  SetProxyHost(AIni.ReadString(kSecaoProxy, "Servidor", FProxyHost));
  SetProxyPort(AIni.ReadString(kSecaoProxy, "Porta", FProxyPort));
  SetProxyUser(AIni.ReadString(kSecaoProxy, "Usuario", FProxyUser));
  std::string chave = rtl::Trim(FConfiguracoes->ChaveCryptINI).empty() ? FProxyHost : FConfiguracoes->ChaveCryptINI;
  SetProxyPass(foundation::AnsiParaTexto(
      foundation::EmbaralharComChave(DecodeBase64(AIni.ReadString(kSecaoProxy, "Senha", "")), chave)));

  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  int32_t ambiente = LerInteiroDaConfiguracao(AIni, s, "Ambiente", static_cast<int32_t>(Ambiente));
  if (ambiente == 0 || ambiente == 1)
    Ambiente = static_cast<TOrvoTipoAmbiente>(ambiente);
  else if (ValidarAmbiente)
    throw foundation::EOrvoConversaoEnumeradoException(std::to_string(ambiente) +
                                                       " não é valor válido para Ambiente");
  Salvar = LerLogicoDaConfiguracao(AIni, s, "SalvarWS", Salvar);
  SetTimeOut(LerInteiroDaConfiguracao(AIni, s, "Timeout", FTimeOut));
  SetTimeOutPorThread(LerLogicoDaConfiguracao(AIni, s, "TimeoutPorThread", FTimeOutPorThread));
  Visualizar = LerLogicoDaConfiguracao(AIni, s, "Visualizar", Visualizar);
  AjustaAguardaConsultaRet = LerLogicoDaConfiguracao(AIni, s, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
  AguardarConsultaRet =
      static_cast<uint32_t>(LerInteiro64DaConfiguracao(AIni, s, "AguardarConsultaRet", static_cast<int64_t>(AguardarConsultaRet)));
  SetIntervaloTentativas(
      static_cast<uint32_t>(LerInteiro64DaConfiguracao(AIni, s, "IntervaloTentativas", static_cast<int64_t>(FIntervaloTentativas))));
  SetTentativas(LerInteiroDaConfiguracao(AIni, s, "Tentativas", FTentativas));
  ler_ordinal(AIni, s, "SSLType", LT_SSHv2 + 1, FSSLType, [this](TSSLType v) { SetSSLType(v); });
  QuebradeLinha = AIni.ReadString(s, "QuebradeLinha", QuebradeLinha);
}

// ---- TCertificadosConf -----------------------------------------------------------------------

TCertificadosConf::TCertificadosConf(TConfiguracoes* AConfiguracoes)
    : foundation::TOrvoComponent(AConfiguracoes), FConfiguracoes(AConfiguracoes) {}

void TCertificadosConf::SetURLPFX(const std::string& AValue) {
  if (AValue == FURLPFX) return;
  FURLPFX = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SetURLPFX(AValue);
}

void TCertificadosConf::SetArquivoPFX(const std::string& AValue) {
  if (AValue == FArquivoPFX) return;
  FArquivoPFX = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SetArquivoPFX(AValue);
}

void TCertificadosConf::SetDadosPFX(const std::string& AValue) {
  if (AValue == FDadosPFX) return;
  FDadosPFX = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SetDadosPFX(AValue);
}

void TCertificadosConf::SetNumeroSerie(const std::string& AValue) {
  if (AValue == FNumeroSerie) return;
  FNumeroSerie = sem_brancos_maiusculo(AValue);
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SetNumeroSerie(FNumeroSerie);
}

void TCertificadosConf::SetPastaCertificados(const std::string& AValue) {
  if (AValue == FPastaCertificados) return;
  FPastaCertificados = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->PastaCertificados = AValue;
}

void TCertificadosConf::SetModuloPKCS11(const std::string& AValue) {
  if (AValue == FModuloPKCS11) return;
  FModuloPKCS11 = AValue;
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->ModuloPKCS11 = AValue;
}

std::string TCertificadosConf::Senha() const { return foundation::EmbaralharComChave(FSenha, FK); }

void TCertificadosConf::SetSenha(const std::string& AValue) {
  if (!FK.empty() && foundation::EmbaralharComChave(AValue, FK) == FSenha) return;
  FK = chave_de_tempo();
  FSenha = foundation::EmbaralharComChave(AValue, FK);
  if (TDFeSSL* ssl = FConfiguracoes->SSL()) ssl->SetSenha(AValue);
}

void TCertificadosConf::Assign(const TCertificadosConf& De) {
  SetURLPFX(De.URLPFX());
  SetArquivoPFX(De.ArquivoPFX());
  SetDadosPFX(De.DadosPFX());
  SetNumeroSerie(De.NumeroSerie());
  SetSenha(De.Senha());
  VerificarValidade = De.VerificarValidade;
  SetPastaCertificados(De.PastaCertificados());
  SetModuloPKCS11(De.ModuloPKCS11());
}

void TCertificadosConf::GravarIni(rtl::TMemIniFile& AIni) const {
  AIni.WriteString(kSecaoDFe, "URLPFX", FURLPFX);
  AIni.WriteString(kSecaoDFe, "ArquivoPFX", FArquivoPFX);
  AIni.WriteString(kSecaoDFe, "DadosPFX", EncodeBase64(FDadosPFX));
  AIni.WriteString(kSecaoDFe, "Senha",
                   EncodeBase64(foundation::EmbaralharComChave(Senha(), FConfiguracoes->ChaveDaSenhaNoIni())));
  AIni.WriteString(kSecaoDFe, "NumeroSerie", FNumeroSerie);
  AIni.WriteBool(kSecaoDFe, "VerificarValidade", VerificarValidade);
  AIni.WriteString(kSecaoDFe, "PastaCertificados", FPastaCertificados);
  AIni.WriteString(kSecaoDFe, "ModuloPKCS11", FModuloPKCS11);
}

void TCertificadosConf::LerIni(const rtl::TMemIniFile& AIni) {
  SetURLPFX(AIni.ReadString(kSecaoDFe, "URLPFX", FURLPFX));
  SetArquivoPFX(AIni.ReadString(kSecaoDFe, "ArquivoPFX", FArquivoPFX));
  SetDadosPFX(DecodeBase64(AIni.ReadString(kSecaoDFe, "DadosPFX", "")));
  SetSenha(foundation::EmbaralharComChave(DecodeBase64(AIni.ReadString(kSecaoDFe, "Senha", "")),
                                          FConfiguracoes->ChaveDaSenhaNoIni()));
  SetNumeroSerie(AIni.ReadString(kSecaoDFe, "NumeroSerie", FNumeroSerie));
  VerificarValidade = LerLogicoDaConfiguracao(AIni, kSecaoDFe, "VerificarValidade", VerificarValidade);
  SetPastaCertificados(AIni.ReadString(kSecaoDFe, "PastaCertificados", FPastaCertificados));
  SetModuloPKCS11(AIni.ReadString(kSecaoDFe, "ModuloPKCS11", FModuloPKCS11));
}

// ---- Folder order --------------------------------------------------------------------------

std::string OrdenacaoPathParaTexto(TTagOrdenacaoPath AValue) {
  switch (AValue) {
    case opNenhum: return "(nenhum)";
    case opCNPJ: return "CNPJ";
    case opModelo: return "Modelo";
    case opData: return "Data";
    case opLiteral: return "Literal";
    case opIE: return "IE";
  }
  return "";
}

TOrdenacaoPathItem* TOrdenacaoPath::Add() {
  FItems.push_back(std::make_unique<TOrdenacaoPathItem>());
  return FItems.back().get();
}

TOrdenacaoPathItem* TOrdenacaoPath::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw rtl::EListError::IndexOutOfBounds(Index);
  return FItems[static_cast<size_t>(Index)].get();
}

void TOrdenacaoPath::SetItems(int Index, const TOrdenacaoPathItem& AValue) { Items(Index)->Assign(AValue); }

void TOrdenacaoPath::Assign(const TOrdenacaoPath& Source) {
  if (&Source == this) return;
  Clear();
  for (const auto& item : Source.FItems) Add()->Assign(*item);
}

// ---- TArquivosConf ---------------------------------------------------------------------------

TArquivosConf::TArquivosConf(TConfiguracoes* AConfiguracoes)
    : foundation::TOrvoComponent(AConfiguracoes), FConfiguracoes(AConfiguracoes) {}

std::string TArquivosConf::PathSalvar() const {
  if (FPathSalvar.empty() && FConfiguracoes->OwnerDFe()) FPathSalvar = foundation::PastaDoPrograma() + "Docs";
  FPathSalvar = foundation::PastaComBarra(FPathSalvar);
  return FPathSalvar;
}

std::string TArquivosConf::PathSchemas() const {
  if (FPathSchemas.empty() && FConfiguracoes->OwnerDFe()) FPathSchemas = foundation::PastaDoPrograma() + "Schemas";
  FPathSchemas = foundation::PastaComBarra(FPathSchemas);
  return FPathSchemas;
}

std::string TArquivosConf::IniServicos() const {
  if (FIniServicos.empty() && FConfiguracoes->OwnerDFe())
    FIniServicos = foundation::PastaDoPrograma() + FConfiguracoes->WebServices().ResourceName + ".ini";
  return FIniServicos;
}

void TArquivosConf::SetSepararPorMes(bool AValue) {
  FSepararPorMes = AValue;
  if (!AValue) FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool AValue) {
  FSepararPorDia = AValue;
  if (AValue) FSepararPorMes = true;
}

void TArquivosConf::Assign(const TArquivosConf& De) {
  FPathSalvar = De.PathSalvar();
  FPathSchemas = De.PathSchemas();
  FIniServicos = De.IniServicos();
  Salvar = De.Salvar;
  AdicionarLiteral = De.AdicionarLiteral;
  SepararPorCNPJ = De.SepararPorCNPJ;
  SepararPorIE = De.SepararPorIE;
  SepararPorModelo = De.SepararPorModelo;
  SepararPorAno = De.SepararPorAno;
  FSepararPorMes = De.SepararPorMes();
  FSepararPorDia = De.SepararPorDia();
  DownloadDFe.Assign(De.DownloadDFe);
  OrdenacaoPath.Assign(De.OrdenacaoPath);
}

void TArquivosConf::GravarIni(rtl::TMemIniFile& AIni) const {
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteString(s, "PathSalvar", PathSalvar());
  AIni.WriteString(s, "PathSchemas", PathSchemas());
  AIni.WriteString(s, "IniServicos", IniServicos());
  AIni.WriteBool(s, "SalvarArq", Salvar);
  AIni.WriteBool(s, "AdicionarLiteral", AdicionarLiteral);
  AIni.WriteBool(s, "SepararPorCNPJ", SepararPorCNPJ);
  AIni.WriteBool(s, "SepararPorIE", SepararPorIE);
  AIni.WriteBool(s, "SepararPorModelo", SepararPorModelo);
  AIni.WriteBool(s, "SepararPorAno", SepararPorAno);
  AIni.WriteBool(s, "SepararPorMes", FSepararPorMes);
  AIni.WriteBool(s, "SepararPorDia", FSepararPorDia);
  AIni.WriteString(s, "Download.PathDownload", DownloadDFe.PathDownload);
  AIni.WriteBool(s, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const rtl::TMemIniFile& AIni) {
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  FPathSalvar = AIni.ReadString(s, "PathSalvar", FPathSalvar);
  FPathSchemas = AIni.ReadString(s, "PathSchemas", FPathSchemas);
  FIniServicos = AIni.ReadString(s, "IniServicos", FIniServicos);
  Salvar = LerLogicoDaConfiguracao(AIni, s, "SalvarArq", Salvar);
  AdicionarLiteral = LerLogicoDaConfiguracao(AIni, s, "AdicionarLiteral", AdicionarLiteral);
  SepararPorCNPJ = LerLogicoDaConfiguracao(AIni, s, "SepararPorCNPJ", SepararPorCNPJ);
  SepararPorIE = LerLogicoDaConfiguracao(AIni, s, "SepararPorIE", SepararPorIE);
  SepararPorModelo = LerLogicoDaConfiguracao(AIni, s, "SepararPorModelo", SepararPorModelo);
  SepararPorAno = LerLogicoDaConfiguracao(AIni, s, "SepararPorAno", SepararPorAno);
  SetSepararPorMes(LerLogicoDaConfiguracao(AIni, s, "SepararPorMes", FSepararPorMes));
  SetSepararPorDia(LerLogicoDaConfiguracao(AIni, s, "SepararPorDia", FSepararPorDia));
  DownloadDFe.PathDownload = AIni.ReadString(s, "Download.PathDownload", DownloadDFe.PathDownload);
  DownloadDFe.SepararPorNome = LerLogicoDaConfiguracao(AIni, s, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

namespace {
thread_local bool tPastasSemCriar = false;
}  // namespace

TPastasSemCriar::TPastasSemCriar() : FAntes(tPastasSemCriar) { tPastasSemCriar = true; }
TPastasSemCriar::~TPastasSemCriar() { tPastasSemCriar = FAntes; }
bool TPastasSemCriar::Ativo() { return tPastasSemCriar; }

std::string TArquivosConf::GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ,
                                   const std::string& IE, rtl::TDateTime Data, const std::string& ModeloDescr) {
  std::string dir = APath.empty() ? PathSalvar() : APath;
  if (OrdenacaoPath.Count() == 0) {
    if (SepararPorCNPJ) OrdenacaoPath.Add()->Item = opCNPJ;
    if (SepararPorIE) OrdenacaoPath.Add()->Item = opIE;
    if (SepararPorModelo) OrdenacaoPath.Add()->Item = opModelo;
    if (SepararPorAno || FSepararPorMes || FSepararPorDia) OrdenacaoPath.Add()->Item = opData;
    if (AdicionarLiteral) OrdenacaoPath.Add()->Item = opLiteral;
  }
  for (int i = 0; i < OrdenacaoPath.Count(); ++i) {
    dir = foundation::PastaComBarra(dir);
    switch (OrdenacaoPath.Items(i)->Item) {
      case opCNPJ: {
        std::string cnpj = foundation::AlfanumericoMaiusculo(CNPJ);
        TDFeSSL* ssl = FConfiguracoes->SSL();
        // The loaded certificate's CNPJ, when a certificate is configured at all.
        if (cnpj.empty() && ssl &&
            (ssl->CertificadoLido() || !ssl->ArquivoPFX().empty() || !ssl->DadosPFX().empty() ||
             !ssl->URLPFX().empty() || !ssl->NumeroSerie().empty()))
          cnpj = foundation::AlfanumericoMaiusculo(ssl->CertCNPJ());
        dir += cnpj;
        break;
      }
      case opModelo: {
        std::string modelo = ModeloDescr;
        if (modelo.empty() && FConfiguracoes->OwnerDFe()) modelo = FConfiguracoes->OwnerDFe()->GetNomeModeloDFe();
        dir += modelo;
        break;
      }
      case opData: {
        rtl::TDateTime quando = Data == 0 ? rtl::Now() : Data;
        std::string ano = rtl::FormatDateTime("yyyy", quando);
        std::string mes = rtl::FormatDateTime("mm", quando);
        bool comAno = false;
        if (SepararPorAno) {
          dir += ano;
          comAno = true;
        }
        if (FSepararPorMes) {
          if (comAno)
            dir = foundation::PastaComBarra(dir) + mes;
          else
            dir += ano + mes;
          if (FSepararPorDia) dir = foundation::PastaComBarra(dir) + rtl::FormatDateTime("dd", quando);
        }
        break;
      }
      case opLiteral: {
        std::string sem_barra = foundation::PastaSemBarra(dir);
        bool ja_termina = sem_barra.size() >= ALiteral.size() &&
                          sem_barra.compare(sem_barra.size() - ALiteral.size(), ALiteral.size(), ALiteral) == 0;
        if (!ALiteral.empty() && !ja_termina) dir += ALiteral;
        break;
      }
      case opIE: dir += foundation::FiltrarDigitos(IE); break;
      case opNenhum: break;
    }
  }
  if (TPastasSemCriar::Ativo()) return dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::string TArquivosConf::BasePathDownload(const std::string& xNome) {
  if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
  std::string base = DownloadDFe.PathDownload;
  if (DownloadDFe.SepararPorNome && !xNome.empty())
    base = foundation::PastaComBarra(base) + foundation::FiltrarLetrasEDigitos(xNome);
  return base;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& CNPJ, const std::string& IE,
                                           rtl::TDateTime Data) {
  return GetPath(BasePathDownload(xNome), "Down", CNPJ, IE, Data, "");
}

std::string TArquivosConf::GetPathDownloadEvento(TOrvoTipoEvento tipoEvento, const std::string& xNome,
                                                 const std::string& CNPJ, const std::string& IE,
                                                 rtl::TDateTime Data) {
  return PastaDoEvento(GetPath(BasePathDownload(xNome), "Evento", CNPJ, IE, Data, ""), tipoEvento);
}

std::string TArquivosConf::PastaDoEvento(const std::string& dir, TOrvoTipoEvento tipoEvento) const {
  if (!AdicionarLiteral) return dir;
  const std::string pasta = foundation::PastaComBarra(dir) + TipoEventoParaNome(tipoEvento);
  if (TPastasSemCriar::Ativo()) return pasta;
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  return pasta;
}

// ---- TRespTecConf ------------------------------------------------------------------------------

TRespTecConf::TRespTecConf(TConfiguracoes* AConfiguracoes)
    : foundation::TOrvoComponent(AConfiguracoes), FConfiguracoes(AConfiguracoes) {}

void TRespTecConf::Assign(const TRespTecConf& De) {
  IdCSRT = De.IdCSRT;
  CSRT = De.CSRT;
}

void TRespTecConf::GravarIni(rtl::TMemIniFile& AIni) const {
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  AIni.WriteInteger(s, "IdCSRT", IdCSRT);
  // The technical responsible's code is a secret as the passwords are: kept scrambled.
  AIni.WriteString(s, "CSRT", foundation::EmbaralharSegredo(CSRT, FConfiguracoes->ChaveDaSenhaNoIni()));
}

void TRespTecConf::LerIni(const rtl::TMemIniFile& AIni) {
  const std::string& s = FConfiguracoes->SessaoIni();
  if (s.empty()) return;
  IdCSRT = LerInteiroDaConfiguracao(AIni, s, "IdCSRT", IdCSRT);
  // Older files hold the code in clear: read as it stands.
  if (AIni.ValueExists(s, "CSRT"))
    CSRT = foundation::DesembaralharSegredo(AIni.ReadString(s, "CSRT", ""), FConfiguracoes->ChaveDaSenhaNoIni());
}

// ---- TConfiguracoes ----------------------------------------------------------------------------

TConfiguracoes::TConfiguracoes(foundation::TOrvoComponent* AOwner, const std::string& aSessaoIni)
    : foundation::TOrvoComponent(AOwner), FSessaoIni(aSessaoIni) {
  if (AOwner) {
    FOwnerDFe = dynamic_cast<TOrvoDFe*>(AOwner);
    if (!FOwnerDFe) throw EOrvoDFeException("Owner de TConfiguracoes deve ser do tipo TOrvoDFe");
  }
}

TConfiguracoes::~TConfiguracoes() = default;

void TConfiguracoes::CriarSecoes() const {
  if (FGeralConf || FCriando) return;
  FCriando = true;
  auto* self = const_cast<TConfiguracoes*>(this);
  FGeralConf = self->CriarGeralConf();
  FGeralConf->Name = "GeralConf";
  FWebServicesConf = self->CriarWebServicesConf();
  FWebServicesConf->Name = "WebServicesConf";
  FCertificadosConf = self->CriarCertificadosConf();
  FCertificadosConf->Name = "CertificadosConf";
  FArquivosConf = self->CriarArquivosConf();
  FArquivosConf->Name = "ArquivosConf";
  FRespTecConf = self->CriarRespTecConf();
  FRespTecConf->Name = "RespTecConf";
  FCriando = false;
}

TGeralConf& TConfiguracoes::Geral() const {
  CriarSecoes();
  return *FGeralConf;
}
TWebServicesConf& TConfiguracoes::WebServices() const {
  CriarSecoes();
  return *FWebServicesConf;
}
TCertificadosConf& TConfiguracoes::Certificados() const {
  CriarSecoes();
  return *FCertificadosConf;
}
TArquivosConf& TConfiguracoes::Arquivos() const {
  CriarSecoes();
  return *FArquivosConf;
}
TRespTecConf& TConfiguracoes::RespTec() const {
  CriarSecoes();
  return *FRespTecConf;
}

std::unique_ptr<TGeralConf> TConfiguracoes::CriarGeralConf() { return std::make_unique<TGeralConf>(this); }
std::unique_ptr<TWebServicesConf> TConfiguracoes::CriarWebServicesConf() {
  return std::make_unique<TWebServicesConf>(this);
}
std::unique_ptr<TCertificadosConf> TConfiguracoes::CriarCertificadosConf() {
  return std::make_unique<TCertificadosConf>(this);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::CriarArquivosConf() { return std::make_unique<TArquivosConf>(this); }
std::unique_ptr<TRespTecConf> TConfiguracoes::CriarRespTecConf() { return std::make_unique<TRespTecConf>(this); }

TDFeSSL* TConfiguracoes::SSL() const { return FOwnerDFe ? &FOwnerDFe->SSL() : nullptr; }

std::string TConfiguracoes::ChaveDaSenhaNoIni() const {
  return ChaveCryptINI.empty() ? ChaveCryptINIPadrao() : ChaveCryptINI;
}

void TConfiguracoes::Assign(const TConfiguracoes& De) {
  Geral().Assign(De.Geral());
  WebServices().Assign(De.WebServices());
  Certificados().Assign(De.Certificados());
  Arquivos().Assign(De.Arquivos());
  RespTec().Assign(De.RespTec());
}

void TConfiguracoes::GravarIni(rtl::TMemIniFile& AIni) const {
  criar_ini_privado(AIni.FileName());
  Geral().GravarIni(AIni);
  WebServices().GravarIni(AIni);
  Certificados().GravarIni(AIni);
  Arquivos().GravarIni(AIni);
  RespTec().GravarIni(AIni);
}

void TConfiguracoes::LerIni(const rtl::TMemIniFile& AIni, bool ValidarAmbiente) {
  Geral().LerIni(AIni);
  WebServices().LerIni(AIni, ValidarAmbiente);
  Certificados().LerIni(AIni);
  Arquivos().LerIni(AIni);
  RespTec().LerIni(AIni);
}

void TConfiguracoes::LerParams(const std::string& NomeArqParams) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(NomeArqParams, ec))
    throw EOrvoDFeException("Arquivo de Parâmetro não encontrado: " + NomeArqParams);
  rtl::TStringList linhas;
  linhas.LoadFromFile(NomeArqParams);
  WebServices().Params.Assign(linhas);
  WebServices().ArquivoParams = NomeArqParams;
}

}  // namespace orvo::dfe
