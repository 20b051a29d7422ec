#include "sat/sat.h"

#include <iconv.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <regex>
#include <system_error>

#include "dfe/dfe_integrador.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/net/mail.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"
#include "sat/qzd_cfe_ini.h"
#include "sat/sat_extrato_class.h"
#include "sat/sat_modelos.h"

namespace orvo::sat {

namespace {

// Creates the folder and its parents when missing; a folder that cannot be made shows when the
// file is written.
void CriarPasta(const std::string& APasta) {
  std::error_code erro;
  std::filesystem::create_directories(APasta, erro);
}

// What the log shows of a secret: nothing of it, only that one was given.
constexpr std::string_view kMascara = "********";

std::string Mascarado(const std::string& ASegredo) { return ASegredo.empty() ? std::string() : std::string(kMascara); }

// Bytes of a code page the system's converters know ("CP<n>") as UTF-8; a byte sequence the page
// does not hold becomes "?". Raises for a page the system does not know.
std::string PaginaDoSistemaParaUtf8(const std::string& ABytes, uint16_t APagina) {
  const std::string nome = "CP" + std::to_string(APagina);
  iconv_t conversor = ::iconv_open("UTF-8", nome.c_str());
  if (conversor == reinterpret_cast<iconv_t>(-1))
    throw EOrvoSATErro("Página de código não suportada: " + std::to_string(APagina));
  std::string saida;
  std::string entrada = ABytes;
  char* de = entrada.data();
  size_t restante = entrada.size();
  char bloco[4096];
  while (restante > 0) {
    char* para = bloco;
    size_t livre = sizeof bloco;
    const size_t r = ::iconv(conversor, &de, &restante, &para, &livre);
    saida.append(bloco, static_cast<size_t>(para - bloco));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      saida += '?';
      ++de;
      --restante;
    }
  }
  ::iconv_close(conversor);
  return saida;
}

// The log's time stamp and the seconds of a call, in the fixed Brazilian settings (never the
// process's locale).
std::string CarimboDeTempo(TDateTime AAgora) {
  return rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", AAgora, rtl::BrazilianFormatSettings());
}

}  // namespace

std::string RedeParaLog(const std::string& AXml) {
  static const std::regex segredo("<(codigo|senha|proxy_senha)>[^<]*</(codigo|senha|proxy_senha)>");
  return std::regex_replace(AXml, segredo, "<$1>********</$2>");
}

TOrvoSAT::TOrvoSAT(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner),
      FConfig(std::make_unique<TOrvoSATConfig>(this)),
      FConfigArquivos(std::make_unique<TOrvoSATConfigArquivos>(this)),
      FSSL(std::make_unique<dfe::TDFeSSL>()),
      FRede(std::make_unique<TRede>()),
      FCFe(std::make_unique<TCFe>()),
      FCFeCanc(std::make_unique<TCFeCanc>()),
      FResposta(std::make_unique<TOrvoSATResposta>()),
      FStatus(std::make_unique<TOrvoSATStatus>()),
      FSAT(std::make_unique<TOrvoSATClass>(this)) {
  FLoteCFe = std::make_unique<TLoteCFeCollection>();
  FLoteCFeCanc = std::make_unique<TLoteCFeCancCollection>();
  FConfig->Name = "OrvoSATConfig";
  FConfigArquivos->Name = "OrvoSATConfigArquivos";
}

TOrvoSAT::~TOrvoSAT() {
  AvisarRemocao();
  // The device object goes first: it closes the library while the component is whole.
  FSAT.reset();
}

void TOrvoSAT::Notification(const foundation::TOrvoComponent* AComponent) {
  if (!AComponent) return;
  if (AComponent == static_cast<const foundation::TOrvoComponent*>(FIntegrador)) FIntegrador = nullptr;
  if (AComponent == static_cast<const foundation::TOrvoComponent*>(FMAIL)) FMAIL = nullptr;
  if (AComponent == static_cast<const foundation::TOrvoComponent*>(FExtrato)) FExtrato = nullptr;
}

void TOrvoSAT::SetMAIL(foundation::TOrvoMail* AValue) {
  if (AValue == FMAIL) return;
  if (FMAIL) RemoveFreeNotification(FMAIL);
  FMAIL = AValue;
  if (FMAIL) FreeNotification(FMAIL);
}

void TOrvoSAT::SetExtrato(TOrvoSATExtratoClass* AValue) {
  if (AValue == FExtrato) return;
  TOrvoSATExtratoClass* anterior = FExtrato;
  if (anterior) RemoveFreeNotification(anterior);
  FExtrato = AValue;
  // The old receipt forgets this component only when it still names it.
  if (anterior && anterior->OrvoSAT() == this) anterior->SetOrvoSAT(nullptr);
  if (AValue) {
    FreeNotification(AValue);
    AValue->SetOrvoSAT(this);
  }
}

void TOrvoSAT::SetIntegrador(dfe::TOrvoIntegrador* AValue) {
  if (AValue == FIntegrador) return;
  if (FIntegrador) RemoveFreeNotification(FIntegrador);
  FIntegrador = AValue;
  if (FIntegrador) FreeNotification(FIntegrador);
}

void TOrvoSAT::SetModelo(TOrvoSATModelo AValue) {
  if (AValue == FModelo) return;
  if (FInicializado) throw EOrvoSATErro("Não é possível mudar o Modelo com o SAT Inicializado");
  if (AValue == TOrvoSATModelo::mfe_Integrador_XML && !FIntegrador)
    throw EOrvoSATErro("Componente OrvoIntegrador não atribuido a OrvoSAT");
  // The new device object is made before the old one goes, so a model without a driver leaves
  // the component as it was.
  std::unique_ptr<TOrvoSATClass> novo = RegistroModelosSAT().Obter(ModeloSATParaNome(AValue))(*this);
  FSAT = std::move(novo);
  FModelo = AValue;
}

void TOrvoSAT::SetNomeDLL(std::string_view AValue) {
  if (AValue == FNomeDLL) return;
  std::string nome = rtl::Trim(AValue);
  const size_t barra = nome.rfind(foundation::kSeparadorDePastas);
  const bool semArquivo = barra == std::string::npos ? nome.empty() : barra + 1 == nome.size();
  if (semArquivo) {
    if (!nome.empty() && nome.back() != foundation::kSeparadorDePastas) nome += foundation::kSeparadorDePastas;
    nome += NomeDLLPadrao;
  }
  FNomeDLL = std::move(nome);
}

std::string TOrvoSAT::codigoDeAtivacao() const {
  std::string chave;
  if (OnGetcodigoDeAtivacao) OnGetcodigoDeAtivacao(chave);
  return chave;
}

std::string TOrvoSAT::signAC() const {
  std::string chave;
  if (OnGetsignAC) OnGetsignAC(chave);
  return chave;
}

std::string TOrvoSAT::CalcCFeNomeArq(std::string_view Pasta, std::string_view NomeArquivo, std::string_view Sufixo,
                                     std::string_view Extensao) {
  const std::string pasta = ConfigArquivos().CalcPath(Pasta, CFe().Emit.CNPJ, CFe().ide.dEmi());
  CriarPasta(pasta);
  const std::string nome = NomeArquivo.empty()
                               ? ConfigArquivos().PrefixoArqCFe + ParteDeNomeDeArquivoSegura(CFe().infCFe.ID)
                               : std::string(NomeArquivo);
  return pasta + nome + std::string(Sufixo) + std::string(Extensao);
}

std::string TOrvoSAT::CalcCFeCancNomeArq(std::string_view Pasta, std::string_view NomeArquivo,
                                         std::string_view Sufixo, std::string_view Extensao) {
  const std::string pasta = ConfigArquivos().CalcPath(Pasta, CFeCanc().Emit.CNPJ, CFeCanc().ide.dEmi());
  CriarPasta(pasta);
  std::string nome(NomeArquivo);
  if (nome.empty()) {
    const std::string& id = CFeCanc().infCFe.ID;
    nome = ConfigArquivos().PrefixoArqCFeCanc +
           ParteDeNomeDeArquivoSegura(id.empty() ? foundation::FiltrarDigitos(CFeCanc().infCFe.chCanc) : id);
  }
  return pasta + nome + std::string(Sufixo) + std::string(Extensao);
}

// ---- Life cycle ----------------------------------------------------------------------------

void TOrvoSAT::Inicializar() {
  if (FInicializado) return;
  if (FModelo == TOrvoSATModelo::satNenhum) throw EOrvoSATErro("Modelo de SAT não definido");
  FSAT->Inicializar();
  FGeradorSessao.seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                      std::random_device{}());
  DoLog("OrvoSAT.Inicializado");
  FInicializado = true;
  FAguardandoResposta = false;
  PrefixoCFe = "CFe";
  if (Config().infCFe_versaoDadosEnt <= 0) Config().infCFe_versaoDadosEnt = VerificarVersaoSAT(0);
}

void TOrvoSAT::DesInicializar() {
  if (!FInicializado) return;
  FSAT->DesInicializar();
  DoLog("OrvoSAT.DesInicializado");
  FInicializado = false;
  Status().Clear();
  Resposta().Clear();
  Rede().Clear();
}

// ---- Documents -----------------------------------------------------------------------------

void TOrvoSAT::InicializaCFe(TCFe* ACFe) {
  TCFe& cfe = ACFe ? *ACFe : CFe();
  cfe.Clear();
  const TOrvoSATConfig& c = Config();
  cfe.ide.CNPJ = c.ide_CNPJ;
  cfe.ide.tpAmb = c.ide_tpAmb;
  cfe.ide.numeroCaixa = c.ide_numeroCaixa;
  cfe.ide.signAC = signAC();
  cfe.ide.modelo = 59;
  cfe.Emit.CNPJ = c.emit_CNPJ;
  cfe.Emit.IE = c.emit_IE;
  cfe.Emit.IM = c.emit_IM;
  cfe.Emit.cRegTrib = c.emit_cRegTrib;
  cfe.Emit.cRegTribISSQN = c.emit_cRegTribISSQN;
  cfe.Emit.indRatISSQN = c.emit_indRatISSQN;
  cfe.infCFe.versaoDadosEnt = c.infCFe_versaoDadosEnt;
}

void TOrvoSAT::CFe2CFeCanc() {
  TCFeCanc& canc = CFeCanc();
  const TCFe& cfe = CFe();
  canc.Clear();
  canc.infCFe.versao = cfe.infCFe.versao;
  canc.infCFe.chCanc = PrefixoCFe + cfe.infCFe.ID;
  canc.infCFe.SetdEmi(cfe.ide.dEmi());
  canc.infCFe.SethEmi(cfe.ide.hEmi());
  canc.ide.CNPJ = cfe.ide.CNPJ;
  canc.ide.signAC = cfe.ide.signAC;
  canc.ide.numeroCaixa = cfe.ide.numeroCaixa;
  canc.Dest.CNPJCPF = cfe.Dest.CNPJCPF;
}

double TOrvoSAT::VerificarVersaoSAT(double VersaoLayout) {
  ConsultarStatusOperacional();
  if (Resposta().codigoDeRetorno != 10000) throw EOrvoSATErro("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional");
  const std::string versaoTexto = rtl::Trim(Status().VER_LAYOUT);
  const double versao = versaoTexto.empty() ? -1 : foundation::TextoParaFloatOuPadrao(versaoTexto, -1);
  if (versao <= 0) throw EOrvoSATErro("VerificarVersaoSAT: Falha ao ler versão do SAT");
  if (VersaoLayout > 0 && versao < VersaoLayout)
    throw EOrvoSATErro(
        rtl::Format("VerificarVersaoSAT: SAT não suporta a versão [%f]", {VersaoLayout}, rtl::BrazilianFormatSettings()));
  return versao;
}

namespace {

// The file's text with its lines joined by CR LF, whatever break the file used.
std::string LerTextoComCRLF(const std::string& AArquivo) {
  const std::string bytes = foundation::LerArquivoInteiro(AArquivo);
  std::string texto;
  texto.reserve(bytes.size() + bytes.size() / 32);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      texto += "\r\n";
    } else {
      texto += c;
    }
  }
  return texto;
}

}  // namespace

bool TOrvoSAT::LerLoteCFe(const std::string& AFileName, bool AGravarXml) {
  LoteCFe().Clear();
  LoteCFeCanc().Clear();
  const std::string texto = LerTextoComCRLF(AFileName);

  bool cancelamentos = false;
  std::string abre = "<LoteCFe>";
  std::string fecha = "</LoteCFe>";
  size_t inicio = texto.find(abre);
  if (inicio == std::string::npos && texto.find(fecha) == std::string::npos) {
    cancelamentos = true;
    abre = "<LoteCFeCanc>";
    fecha = "</LoteCFeCanc>";
    inicio = texto.find(abre);
  }
  if (inicio == std::string::npos) return false;
  inicio += abre.size();
  const size_t fim = texto.find(fecha, inicio);
  // Each document's text is trimmed, the first one too: a line break left before its XML
  // declaration would make the saved file unreadable as XML.
  std::string resto = fim == std::string::npos ? std::string() : rtl::Trim(texto.substr(inicio, fim - inicio));

  const std::string fimDocumento = cancelamentos ? "</CFeCanc>" : "</CFe>";
  for (size_t p = resto.find(fimDocumento); p != std::string::npos; p = resto.find(fimDocumento)) {
    const std::string documento = resto.substr(0, p + fimDocumento.size());
    resto = rtl::Trim(resto.substr(p + fimDocumento.size()));
    if (cancelamentos) {
      TCFeCanc& canc = *LoteCFeCanc().New();
      canc.SetXMLString(documento);
      if (!AGravarXml) continue;
      CFeCanc().Clear();
      CFeCanc().Emit.CNPJ = canc.Emit.CNPJ;
      CFeCanc().ide.SetdEmi(canc.ide.dEmi());
      CFeCanc().infCFe.ID = canc.infCFe.ID;
      CFeCanc().infCFe.chCanc = canc.infCFe.chCanc;
      foundation::GravarDadosEmArquivo(CalcCFeCancNomeArq(ConfigArquivos().PastaCFeCancelamento()), documento, false,
                                       true, false);
    } else {
      TCFe& cfe = *LoteCFe().New();
      cfe.SetXMLString(documento);
      if (!AGravarXml) continue;
      CFe().Clear();
      CFe().Emit.CNPJ = cfe.Emit.CNPJ;
      CFe().ide.SetdEmi(cfe.ide.dEmi());
      CFe().infCFe.ID = cfe.infCFe.ID;
      foundation::GravarDadosEmArquivo(CalcCFeNomeArq(ConfigArquivos().PastaCFeVenda()), documento, false, true,
                                       false);
    }
  }
  return true;
}

bool TOrvoSAT::ValidarDadosVenda(const std::string& dadosVenda, std::string& MsgErro) {
  MsgErro.clear();
  ComandoLog = "ValidarDadosVenda( " + dadosVenda + " )";
  if (Config().ArqSchema.empty()) throw EOrvoSATErro("Config.ArqSchema não informado");
  const std::string dados = rtl::Trim(dadosVenda);
  if (dados.empty()) throw EOrvoSATErro("Parâmetro: \"dadosVenda\" não informado");
  SSL().SetSSLXmlSignLib(Config().XmlSignLib());
  return SSL().Validar(dados, Config().ArqSchema, MsgErro);
}

std::string TOrvoSAT::GerarCFeIni() const { return sat::GerarCFeIni(CFe()); }

// ---- Receipt and e-mail ----------------------------------------------------------------------

void TOrvoSAT::ImprimirExtrato() {
  if (!FExtrato) throw EOrvoSATErro("Nenhum componente \"OrvoSATExtrato\" associado");
  if (CFe().infCFe.ID.empty()) throw EOrvoSATErro("Nenhum CFe carregado na memória");
  FExtrato->ImprimirExtrato();
}

void TOrvoSAT::ImprimirExtratoResumido() {
  if (!FExtrato) throw EOrvoSATErro("Nenhum componente \"OrvoSATExtrato\" associado");
  if (CFe().infCFe.ID.empty()) throw EOrvoSATErro("Nenhum CFe carregado na memória");
  FExtrato->ImprimirExtratoResumido();
}

void TOrvoSAT::ImprimirExtratoCancelamento() {
  if (!FExtrato) throw EOrvoSATErro("Nenhum componente \"OrvoSATExtrato\" associado");
  if (CFeCanc().infCFe.ID.empty() && CFe().infCFe.ID.empty())
    throw EOrvoSATErro("Nenhum CFeCanc ou CFe carregado na memória");
  FExtrato->ImprimirExtratoCancelamento();
}

void TOrvoSAT::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const std::string* StreamCFe,
                           const rtl::TStringList* Anexos, const rtl::TStringList* sCC,
                           const rtl::TStringList* sMensagem, const std::string& NomeArq) {
  if (!FMAIL) throw EOrvoSATErro("Componente OrvoMail não associado");
  foundation::TOrvoMail& mail = *FMAIL;
  mail.Clear();
  mail.AddAddress(sPara);
  mail.Subject = sAssunto;
  if (sMensagem) {
    mail.Body().Assign(*sMensagem);
    mail.AltBody().SetText(foundation::TextoSemTags(sMensagem->Text()));
  }
  if (StreamCFe) mail.AddAttachment(StreamCFe, NomeArq, foundation::adAttachment);
  if (Anexos)
    for (const std::string& arquivo : *Anexos) mail.AddAttachment(arquivo);
  if (sCC)
    for (const std::string& endereco : *sCC) mail.AddCC(endereco);
  mail.Send();
}

void TOrvoSAT::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* Anexos,
                           const rtl::TStringList* sCC, const rtl::TStringList* sMensagem) {
  if (!FMAIL) throw EOrvoSATErro("Componente OrvoMail não associado");
  const std::string xml = CFe().AsXMLString();
  rtl::TStringList anexos;
  if (Anexos) anexos.Assign(*Anexos);
  EnviarEmail(sPara, sAssunto, &xml, &anexos, sCC, sMensagem, "AD" + CFe().infCFe.ID + ".xml");
}

// ---- Command framing -----------------------------------------------------------------------

int32_t TOrvoSAT::GerarnumeroSessao() {
  FnumeroSessao = std::uniform_int_distribution<int32_t>(0, 999998)(FGeradorSessao);
  if (OnGetNumeroSessao) OnGetNumeroSessao(FnumeroSessao);
  return FnumeroSessao;
}

void TOrvoSAT::SetAguardandoResposta(bool AValue) {
  if (AValue == FAguardandoResposta) return;
  FAguardandoResposta = AValue;
  if (OnAguardandoRespostaChange) OnAguardandoRespostaChange(*this);
}

void TOrvoSAT::IniciaComando() {
  if (!FInicializado) throw EOrvoSATErro("OrvoSAT não foi inicializado corretamente");
  if (FAguardandoResposta)
    throw EOrvoSATErro(rtl::Format("SAT ocupado!\r\nAguardando resposta da sessão %d", {FnumeroSessao}));
  SessaoAVerificar = 0;
  GerarnumeroSessao();
  FRespostaComando.clear();
  std::string linha = "NumeroSessao: " + std::to_string(FnumeroSessao);
  if (!ComandoLog.empty()) linha += " - Comando: " + ComandoLog;
  DoLog(linha);
  SetAguardandoResposta(true);
}

std::string TOrvoSAT::TextoDaResposta(const std::string& ARetorno) const {
  switch (Config().PaginaDeCodigo) {
    // The host's own page: outside input is read as UTF-8 when it is well-formed UTF-8, else as
    // Windows-1252 (the page of the Windows hosts the devices' libraries were written for).
    case 0:
    case 65001: return rtl::InputToUtf8(ARetorno);
    case 850: return rtl::Cp850ToUtf8(ARetorno);
    case 1252: return rtl::Cp1252ToUtf8(ARetorno);
    default: return PaginaDoSistemaParaUtf8(ARetorno, Config().PaginaDeCodigo);
  }
}

std::string TOrvoSAT::FinalizaComando(const std::string& ARetorno) {
  try {
    FRespostaComando = TextoDaResposta(ARetorno);
  } catch (...) {
    // A code page the system cannot read: the command still ends.
    FRespostaComando.clear();
    SetAguardandoResposta(false);
    ComandoLog.clear();
    throw;
  }
  const std::string resposta = FRespostaComando;
  SetAguardandoResposta(false);
  ComandoLog.clear();

  std::string linha = "NumeroSessao: " + std::to_string(FnumeroSessao);
  if (!resposta.empty()) linha += " - Resposta:" + resposta;
  DoLog(linha);

  Resposta().SetRetornoStr(resposta);

  const int32_t R = Resposta().numeroSessao, S = FnumeroSessao;
  if (R != S && SessaoAVerificar >= 0 && SessaoAVerificar != R) {
    if (SessaoAVerificar == 0) SessaoAVerificar = S;
    const std::string erro =
        rtl::Format("ERRO: Sessao retornada pelo SAT [%d], diferente da enviada [%d].", {R, S});
    DoLog("   " + erro);
    // A reply of another session is another command's: without the query of the lost session
    // it is never taken as this command's (a sale's CF-e of another sale, a status of before).
    if (!ValidarNumeroSessaoResposta) {
      ErrosSessaoCount = 0;
      Resposta().Clear();  // the other session's reply is nothing of this command's
      throw EOrvoSATOutraSessao(erro);
    }
    {
      ++ErrosSessaoCount;
      if (ErrosSessaoCount > NumeroTentativasValidarSessao) {
        ErrosSessaoCount = 0;
        Resposta().Clear();
        throw EOrvoSATOutraSessao(erro);
      }
      const int32_t sessao = SessaoAVerificar;
      DoLog(rtl::Format("   Consultando Sessao [%d], tentativa: %d", {sessao, ErrosSessaoCount}));
      // The lost session's reply replaces RespostaComando and Resposta; the operation under
      // way still returns the reply it received.
      ConsultarNumeroSessao(sessao);
      return resposta;
    }
  } else if (R != S) {
    if (SessaoAVerificar > 0) DoLog(rtl::Format("   Sessao [%d] recuperada com sucesso", {SessaoAVerificar}));
  } else if (Resposta().codigoDeRetorno == 11003 && SessaoAVerificar > 0 && ErrosSessaoCount > 0) {
    ErrosSessaoCount = 0;
    throw EOrvoSATErro(rtl::Format("ERRO: SAT nao respondeu a sessao [%d]", {SessaoAVerificar}));
  }

  ErrosSessaoCount = 0;
  if (OnMensagemSEFAZ && (Resposta().codigoSEFAZ > 0 || !Resposta().mensagemSEFAZ.empty()))
    OnMensagemSEFAZ(Resposta().codigoSEFAZ, Resposta().mensagemSEFAZ);
  return resposta;
}

std::string TOrvoSAT::ExecutarComando(const std::function<std::string()>& AChamada) {
  std::string bruta;
  std::exception_ptr falha;
  try {
    bruta = AChamada();
  } catch (...) {
    falha = std::current_exception();
  }
  std::string resposta;
  try {
    resposta = FinalizaComando(bruta);
  } catch (...) {
    if (!falha) falha = std::current_exception();
  }
  if (falha) std::rethrow_exception(falha);
  return resposta;
}

void TOrvoSAT::DoLog(const std::string& AString) {
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(AString, tratado);
  if (!tratado && !ArqLOG.empty()) foundation::GravarLinhaDeLog(ArqLOG, CarimboDeTempo(rtl::Now()) + " - " + AString, false);
}

const std::string& TOrvoSAT::CampoDaResposta(int AIndice, std::string_view AOperacao) const {
  if (AIndice >= Resposta().RetornoLst.Count())
    throw EOrvoSATErro(std::string(AOperacao) + ": resposta do SAT sem o campo " + std::to_string(AIndice + 1));
  return Resposta().RetornoLst[AIndice];
}

std::string TOrvoSAT::NomeArquivoEnvio() {
  return ConfigArquivos().PrefixoArqCFe + rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()) + "-" +
         foundation::NumeroComZeros(FnumeroSessao, 6);
}

void TOrvoSAT::GravarEnvio(const std::string& AArquivo, const std::string& ADados, const std::string& ATexto) {
  foundation::GravarDadosEmArquivo(AArquivo, ADados, false, true, false);
  DoLog(ATexto + AArquivo);
}

// ---- Device operations ---------------------------------------------------------------------

std::string TOrvoSAT::AtivarSAT(int32_t subComando, const std::string& CNPJ, int32_t cUF) {
  ComandoLog = "AtivarSAT( " + std::to_string(subComando) + ", " + CNPJ + ", " + std::to_string(cUF) + " )";
  const std::string cnpj = foundation::FiltrarDigitos(CNPJ);
  IniciaComando();
  return ExecutarComando([&] { return SAT().AtivarSAT(subComando, cnpj, cUF); });
}

std::string TOrvoSAT::AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs) {
  ComandoLog = "AssociarAssinatura( " + CNPJvalue + ", " + assinaturaCNPJs + " )";
  const std::string cnpj = foundation::FiltrarDigitos(CNPJvalue);
  IniciaComando();
  return ExecutarComando([&] { return SAT().AssociarAssinatura(cnpj, assinaturaCNPJs); });
}

std::string TOrvoSAT::AtualizarSoftwareSAT() {
  ComandoLog = "AtualizarSoftwareSAT";
  IniciaComando();
  return ExecutarComando([&] { return SAT().AtualizarSoftwareSAT(); });
}

std::string TOrvoSAT::BloquearSAT() {
  ComandoLog = "BloquearSAT";
  IniciaComando();
  return ExecutarComando([&] { return SAT().BloquearSAT(); });
}

std::string TOrvoSAT::DesbloquearSAT() {
  ComandoLog = "DesbloquearSAT";
  IniciaComando();
  return ExecutarComando([&] { return SAT().DesbloquearSAT(); });
}

std::string TOrvoSAT::ComunicarCertificadoICPBRASIL(const std::string& certificado) {
  ComandoLog = "ComunicarCertificadoICPBRASIL( " + certificado + " )";
  IniciaComando();
  return ExecutarComando([&] { return SAT().ComunicarCertificadoICPBRASIL(certificado); });
}

std::string TOrvoSAT::ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao) {
  std::string dados = dadosConfiguracao;
  if (dados.empty())
    dados = Rede().GetXMLString();
  else
    Rede().SetXMLString(dados);
  ComandoLog = "ConfigurarInterfaceDeRede( " + RedeParaLog(dados) + " )";
  IniciaComando();
  return ExecutarComando([&] { return SAT().ConfigurarInterfaceDeRede(dados); });
}

std::string TOrvoSAT::ConsultarSAT() {
  ComandoLog = "ConsultarSAT";
  IniciaComando();
  return ExecutarComando([&] {
    std::string retorno;
    if (OnConsultarSAT) OnConsultarSAT(retorno);
    return retorno.empty() ? SAT().ConsultarSAT() : retorno;
  });
}

std::string TOrvoSAT::ConsultarStatusOperacional() {
  ComandoLog = "ConsultarStatusOperacional";
  IniciaComando();
  const std::string resposta = ExecutarComando([&] {
    std::string retorno;
    if (OnConsultaStatusOperacional) OnConsultaStatusOperacional(retorno);
    return retorno.empty() ? SAT().ConsultarStatusOperacional() : retorno;
  });
  if (Resposta().codigoDeRetorno != 10000) return resposta;

  // A reply of 28 fields or more carries the last CF-e in memory at index 22; the fields after
  // it move one place.
  const int campos = Resposta().RetornoLst.Count();
  const int k = campos >= 28 ? 23 : 22;
  CampoDaResposta(k + 4, "ConsultarStatusOperacional");
  const rtl::TStringList& f = Resposta().RetornoLst;
  // A code the device's field may hold (`Converter(bool& ok, text)`): a blank field leaves what
  // was cleared; a text the table lacks is an unreadable reply naming the field, never the
  // table's first value.
  const auto codigo = [&f](int i, std::string_view nome, auto& destino, auto&& Converter) {
    const std::string texto = rtl::Trim(f[i]);
    if (texto.empty()) return;
    bool ok = false;
    const auto valor = Converter(ok, texto);
    if (!ok) CampoIlegivelDaResposta(i + 1, nome, f[i], "não é um código da tabela");
    destino = valor;
  };
  // A date and time "yyyymmddhhnnss": blank is none; any other text that makes no moment of the
  // calendar is an unreadable reply naming the field.
  const auto momento = [&f](int i, std::string_view nome) {
    const std::string texto = rtl::Trim(f[i]);
    if (texto.empty()) return rtl::TDateTime(0);
    const rtl::TDateTime valor = foundation::TextoCompactoParaDataHora(texto);
    if (valor == 0 || texto.size() != 14 || !foundation::ContemSoDigitos(texto))
      CampoIlegivelDaResposta(i + 1, nome, f[i], "não é uma data válida");
    return valor;
  };

  TRede rede = Rede();
  codigo(6, "tipoLan", rede.tipoLan, [](bool& ok, std::string_view t) { return CodigoParaTipoLan(ok, t); });
  rede.lanIP = f[7];
  rede.lanMask = f[9];
  rede.lanGW = f[10];
  rede.lanDNS1 = f[11];
  rede.lanDNS2 = f[12];

  TOrvoSATStatus st;
  st.NSERIE = f[5];
  st.LAN_MAC = f[8];
  codigo(13, "STATUS_LAN", st.STATUS_LAN, [](bool& ok, std::string_view t) { return StrToStatusLan(ok, t); });
  codigo(14, "NIVEL_BATERIA", st.NIVEL_BATERIA, [](bool& ok, std::string_view t) { return StrToNivelBateria(ok, t); });
  st.MT_TOTAL = f[15];
  st.MT_USADA = f[16];
  st.DH_ATUAL = momento(17, "DH_ATUAL");
  st.VER_SB = f[18];
  st.VER_LAYOUT = f[19];
  st.ULTIMO_CFe = f[20];
  st.LISTA_INICIAL = f[21];
  if (campos >= 28) st.LISTA_FINAL = f[22];
  st.DH_CFe = momento(k, "DH_CFe");
  st.DH_ULTIMA = momento(k + 1, "DH_ULTIMA");
  st.CERT_EMISSAO = momento(k + 2, "CERT_EMISSAO");
  st.CERT_VENCIMENTO = momento(k + 3, "CERT_VENCIMENTO");
  // The state by its number or its name.
  codigo(k + 4, "ESTADO_OPERACAO", st.ESTADO_OPERACAO, [](bool& ok, std::string_view t) {
    if (foundation::ContemSoDigitos(t)) {
      const int32_t n = t.size() > 2 ? -1 : std::stoi(std::string(t));
      ok = n >= 0 && n <= static_cast<int32_t>(TOrvoSATEstadoOperacao::opBLOQUEIO_DESATIVACAO);
      return ok ? static_cast<TOrvoSATEstadoOperacao>(n) : TOrvoSATEstadoOperacao::opDESBLOQUEADO;
    }
    return StrToEstadoOperacao(ok, t);
  });
  // Taken only when the whole reply read: an unreadable one leaves no part of it behind.
  Rede() = rede;
  Status() = st;
  return resposta;
}

std::string TOrvoSAT::ConsultarNumeroSessao(int32_t cNumeroDeSessao) {
  ComandoLog = "ConsultarNumeroSessao( " + std::to_string(cNumeroDeSessao) + " )";
  IniciaComando();
  SessaoAVerificar = cNumeroDeSessao;
  const std::string resposta = ExecutarComando([&] {
    std::string retorno;
    if (OnConsultarNumeroSessao) OnConsultarNumeroSessao(std::to_string(cNumeroDeSessao), retorno);
    return retorno.empty() ? SAT().ConsultarNumeroSessao(cNumeroDeSessao) : retorno;
  });
  DecodificaRetorno6000();
  DecodificaRetorno7000();
  return resposta;
}

std::string TOrvoSAT::ConsultarUltimaSessaoFiscal() {
  ComandoLog = "ConsultarUltimaSessaoFiscal";
  IniciaComando();
  SessaoAVerificar = -1;
  const std::string resposta = ExecutarComando([&] {
    std::string retorno;
    if (OnConsultarUltimaSessaoFiscal) OnConsultarUltimaSessaoFiscal(retorno);
    return retorno.empty() ? SAT().ConsultarUltimaSessaoFiscal() : retorno;
  });
  DecodificaRetorno6000();
  DecodificaRetorno7000();
  return resposta;
}

namespace {

// The CF-e's access key is there: digits, after the model's prefix when it has one.
bool ChaveDeCFe(std::string_view chave, std::string_view prefixo = "") {
  if (!prefixo.empty() && chave.starts_with(prefixo)) chave.remove_prefix(prefixo.size());
  return !chave.empty() && std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why the document a device reply carries (its Base64 field) cannot be taken: not Base64, a field
// of it that holds no value of its kind, or no access key in it (not XML, or XML of something
// else); empty when it can. `ler` reads the
// decoded text into a scratch document and answers its key.
std::string DocumentoIlegivel(const std::string& campo, const char* documento, std::string& xml,
                              const std::function<std::string(const std::string&)>& ler) {
  xml = foundation::DecodeBase64(campo);
  if (xml.empty()) return std::string("Resposta do SAT ilegível: o ") + documento + " retornado não está em Base64";
  std::string chave;
  try {
    chave = ler(xml);
  } catch (const rtl::EConvertError& e) {  // a field that holds no value of its kind, named
    return std::string("Resposta do SAT ilegível: o ") + documento + " retornado não se lê: " + e.what();
  }
  if (!ChaveDeCFe(chave)) return std::string("Resposta do SAT ilegível: o ") + documento + " retornado não tem chave de acesso";
  return "";
}

}  // namespace

namespace {

// The operation's reply; a reply of another session gets `ANota` after its error: what the
// device did with this session's sale or cancellation is not known.
std::string ComNotaDeOutraSessao(const std::string& ANota, const std::function<std::string()>& AOperacao) {
  try {
    return AOperacao();
  } catch (const EOrvoSATOutraSessao& e) {
    throw EOrvoSATOutraSessao(std::string(e.what()) + " " + ANota);
  }
}

}  // namespace

std::string TOrvoSAT::EnviarDadosVenda(const std::string& dadosVenda) {
  std::string dados = rtl::Trim(dadosVenda);
  ComandoLog = "EnviarDadosVenda( " + dados + " )";
  if (dados.empty()) throw EOrvoSATErro("Parâmetro: \"dadosVenda\" não informado");
  dados = foundation::GarantirXmlUtf8(dados);

  IniciaComando();
  const int32_t sessao = FnumeroSessao;
  const std::string resposta = ComNotaDeOutraSessao(NotaDeVendaDesconhecida(sessao), [&] {
    return ExecutarComando([&] {
    if (ConfigArquivos().SalvarEnvio)
      GravarEnvio(CalcCFeNomeArq(ConfigArquivos().PastaEnvio(), NomeArquivoEnvio(), "-env"), dados,
                  "  Gravando XML Venda enviado: ");
    DoLog("  Inicio do Envio");
    const TDateTime inicio = rtl::Now();
    std::string retorno;
    if (OnEnviarDadosVenda) OnEnviarDadosVenda(dados, retorno);
    if (retorno.empty()) retorno = SAT().EnviarDadosVenda(dados);
    const double segundos = (rtl::Now() - inicio) * 86400.0;
    DoLog("  Tempo de Processamento: " + rtl::FormatFloat("##0.000", segundos, rtl::BrazilianFormatSettings()) +
          " segundos");
    return retorno;
    });
  });
  // The device accepted the sale, but a CF-e that cannot be read is no sale the caller can
  // take: it learns so, rather than a success without its CF-e.
  if (const std::string falha = DecodificaRetorno6000(); !falha.empty()) throw EOrvoSATErro(falha);
  return resposta;
}

std::string TOrvoSAT::EnviarDadosVenda() { return EnviarDadosVenda(CFe().GerarXML(true)); }

std::string TOrvoSAT::CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento) {
  ComandoLog = "CancelarUltimaVenda( " + chave + ", " + dadosCancelamento + " )";
  const std::string chaveCancelamento = rtl::Trim(chave);
  if (chaveCancelamento.empty()) throw EOrvoSATErro("Parâmetro: \"chave\" não informado");
  // A cancellation names the CF-e it cancels: one without its key (a damaged source file)
  // never reaches the device.
  if (!ChaveDeCFe(chaveCancelamento, PrefixoCFe))
    throw EOrvoSATErro("CF-e a cancelar sem chave de acesso: \"" + chaveCancelamento + "\"");
  std::string dados = rtl::Trim(dadosCancelamento);
  if (dados.empty()) throw EOrvoSATErro("Parâmetro: \"dadosCancelamento\" não informado");
  dados = foundation::GarantirXmlUtf8(dados);

  if (ConfigArquivos().SalvarEnvio)
    GravarEnvio(CalcCFeCancNomeArq(ConfigArquivos().PastaEnvio(), "", "-env"), dados,
                "  Gravando XML Cancelamento enviado: ");

  IniciaComando();
  const int32_t sessao = FnumeroSessao;
  const std::string resposta = ComNotaDeOutraSessao(NotaDeCancelamentoDesconhecido(sessao), [&] {
    return ExecutarComando([&] {
      std::string retorno;
      if (OnCancelarUltimaVenda) OnCancelarUltimaVenda(dados, retorno);
      return retorno.empty() ? SAT().CancelarUltimaVenda(chaveCancelamento, dados) : retorno;
    });
  });
  if (const std::string falha = DecodificaRetorno7000(chaveCancelamento); !falha.empty()) throw EOrvoSATErro(falha);
  return resposta;
}

std::string TOrvoSAT::CancelarUltimaVenda() {
  CFe2CFeCanc();
  const std::string dados = CFeCanc().GerarXML(true);
  return CancelarUltimaVenda(CFeCanc().infCFe.chCanc, dados);
}

std::string TOrvoSAT::TesteFimAFim(const std::string& dadosVenda) {
  ComandoLog = "TesteFimAFim(" + dadosVenda + " )";
  IniciaComando();
  const std::string resposta = ExecutarComando([&] {
    if (ConfigArquivos().SalvarEnvio)
      GravarEnvio(CalcCFeNomeArq(ConfigArquivos().PastaEnvio(), NomeArquivoEnvio(), "-teste-env"), dadosVenda,
                  "  Gravando XML TesteFimAFim enviado: ");
    return SAT().TesteFimAFim(dadosVenda);
  });
  if (Resposta().codigoDeRetorno == 9000) {
    CFe().SetXMLString(foundation::DecodeBase64(CampoDaResposta(5, "TesteFimAFim")));
    if (ConfigArquivos().SalvarCFe) {
      const std::string arquivo = CalcCFeNomeArq(ConfigArquivos().PastaCFeVenda(), "", "-teste");
      CFe().SaveToFile(arquivo);
      DoLog("  Gravando XML TesteFimAFim recebido: " + arquivo);
    }
  }
  return resposta;
}

std::string TOrvoSAT::TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int32_t opcao,
                                             const std::string& novoCodigo) {
  ComandoLog = "TrocarCodigoDeAtivacao(" + Mascarado(codigoDeAtivacaoOuEmergencia) + ", " + std::to_string(opcao) +
               ", " + Mascarado(novoCodigo) + " )";
  IniciaComando();
  return ExecutarComando(
      [&] { return SAT().TrocarCodigoDeAtivacao(codigoDeAtivacaoOuEmergencia, opcao, novoCodigo); });
}

void TOrvoSAT::ExtrairLogs(std::stringstream& AStream) {
  ComandoLog = "ExtrairLogs";
  IniciaComando();
  ExecutarComando([&] {
    std::string retorno;
    if (OnExtrairLogs) OnExtrairLogs(retorno);
    return retorno.empty() ? SAT().ExtrairLogs() : retorno;
  });
  if (Resposta().RetornoLst.Count() > 5 && Resposta().codigoDeRetorno == 15000) {
    AStream.str(foundation::DecodeBase64(Resposta().RetornoLst[5]));
    AStream.clear();
  }
}

void TOrvoSAT::ExtrairLogs(rtl::TStringList& AStringList) {
  std::stringstream log;
  ExtrairLogs(log);
  AStringList.SetText(log.str());
}

void TOrvoSAT::ExtrairLogs(const std::string& AArquivo) {
  if (AArquivo.empty()) throw EOrvoSATErro("Nome para Arquivo de Log não especificado");
  rtl::TStringList linhas;
  ExtrairLogs(linhas);
  linhas.SaveToFile(AArquivo);
}

// ---- Decoding ------------------------------------------------------------------------------

std::string TOrvoSAT::DecodificaRetorno6000() {
  if (Resposta().codigoDeRetorno != 6000) return "";
  std::string xml;
  const std::string falha =
      DocumentoIlegivel(CampoDaResposta(6, "DecodificaRetorno6000"), "CF-e", xml, [](const std::string& texto) {
        TCFe lido;
        lido.SetXMLString(texto);
        return lido.infCFe.ID;
      });
  if (!falha.empty()) {
    DoLog("  " + falha);
    return falha;
  }
  if (foundation::PrologoXml(xml).empty()) xml = std::string(foundation::kDeclaracaoXmlUtf8) + xml;
  CFe().SetXMLString(xml);
  if (ConfigArquivos().SalvarCFe) {
    const std::string arquivo = CalcCFeNomeArq(ConfigArquivos().PastaCFeVenda());
    CFe().SaveToFile(arquivo);
    DoLog("  Gravando XML Venda recebido: " + arquivo);
  }
  return "";
}

std::string TOrvoSAT::DecodificaRetorno7000(std::string_view AChaveCancelada) {
  if (Resposta().codigoDeRetorno != 7000) return "";
  std::string xml;
  std::string cancelada;
  std::string falha = DocumentoIlegivel(CampoDaResposta(6, "DecodificaRetorno7000"), "CF-e de cancelamento", xml,
                                        [&cancelada](const std::string& texto) {
                                          canc::TCFeCanc lido;
                                          lido.SetXMLString(texto);
                                          cancelada = lido.infCFe.chCanc;
                                          return lido.infCFe.ID;
                                        });
  // A cancellation of another CF-e is no answer to this one, whatever its code says.
  if (falha.empty() && !AChaveCancelada.empty() &&
      foundation::FiltrarDigitos(cancelada) != foundation::FiltrarDigitos(AChaveCancelada))
    falha = "Resposta do SAT sobre outro CF-e: o cancelamento retornado cancela o CF-e \"" + cancelada +
            "\", não o \"" + std::string(AChaveCancelada) + "\"";
  if (!falha.empty()) {
    DoLog("  " + falha);
    return falha;
  }
  CFeCanc().SetXMLString(xml);
  if (ConfigArquivos().SalvarCFeCanc) {
    const std::string arquivo = CalcCFeCancNomeArq(ConfigArquivos().PastaCFeCancelamento());
    CFeCanc().SaveToFile(arquivo);
    DoLog("  Gravando XML Cancelamento recebido: " + arquivo);
  }
  return "";
}

}  // namespace orvo::sat
