#include "tef/orvo_tefd.h"

#include <cmath>
#include <filesystem>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"
#include "tef/tef_txt.h"

namespace orvo::tef {

namespace fs = std::filesystem;
using O = TOrvoTEFDOperacaoMensagem;
using E = TOrvoTEFDOperacaoECF;
using I = TOrvoTEFDInfoECF;

namespace {
constexpr double kValorIlegivel = -98787158;
constexpr int kPassosParaFecharCupom = 30;
}  // namespace

// ---- Construction, managers and settings ---------------------------------------------------------

namespace {
using T = TOrvoTEFDTipo;
// The managers in the component's order.
constexpr T kOrdemDosGerenciadores[] = {
    T::gpPayGo,     T::gpPayGoWeb, T::gpTefDial,   T::gpTefAuttar,   T::gpTefDisc,         T::gpHiperTef,
    T::gpCliSiTef,  T::gpVeSPague, T::gpTefGpu,    T::gpBanese,      T::gpGoodCard,        T::gpFoxWin,
    T::gpCliDTEF,   T::gpPetrocard, T::gpCrediShop, T::gpTicketCar,  T::gpConvCard,        T::gpCappta,
    T::gpCliSiTefModular, T::gpTefDirecao, T::gpTefDialScopeGetcard, T::gpTefElgin};
static_assert(std::size(kOrdemDosGerenciadores) == TOrvoTEFD::kQuantidadeGerenciadores);

constexpr std::size_t kSemPosicao = TOrvoTEFD::kQuantidadeGerenciadores;
std::size_t PosicaoDoGerenciador(T tipo) {
  for (std::size_t i = 0; i < std::size(kOrdemDosGerenciadores); ++i)
    if (kOrdemDosGerenciadores[i] == tipo) return i;
  return kSemPosicao;
}
}  // namespace

TOrvoTEFD::TOrvoTEFD() { RegistrarGerenciadoresTEF(); }

TOrvoTEFD::~TOrvoTEFD() = default;

std::unique_ptr<TOrvoTEFDClass> TOrvoTEFD::FazerGerenciador(TOrvoTEFDTipo ATipo) {
  auto fabrica = RegistroGerenciadoresTEF().Procurar(NomeDoTipo(ATipo));
  if (!fabrica) return nullptr;
  // A manager sets the request and reply states to none as it is made, as they are when the
  // component is made; one made later leaves the states of what is in progress, and their
  // events, as they are.
  const TOrvoTEFDReqEstado estadoReq = FEstadoReq;
  const TOrvoTEFDRespEstado estadoResp = FEstadoResp;
  auto avisoReq = std::move(OnMudaEstadoReq);
  auto avisoResp = std::move(OnMudaEstadoResp);
  OnMudaEstadoReq = nullptr;
  OnMudaEstadoResp = nullptr;
  auto restaurar = [&] {
    FEstadoReq = estadoReq;
    FEstadoResp = estadoResp;
    OnMudaEstadoReq = std::move(avisoReq);
    OnMudaEstadoResp = std::move(avisoResp);
  };
  std::unique_ptr<TOrvoTEFDClass> g;
  try {
    g = (*fabrica)(*this);
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
  // The settings given to the component so far. Every manager starts with the component's own
  // first values (two copies, a status wait of 7 s, no log, the manager started when needed), and
  // each setter below hands its new value to the managers still holding the component's old one,
  // so a manager made now takes the component's current value, as one made at the start would
  // hold it by now.
  g->AutoAtivarGP = FAutoAtivarGP;
  if (g->NumVias() != FNumVias) g->SetNumVias(FNumVias);
  if (dynamic_cast<TOrvoTEFDClassTXT*>(g.get())) g->EsperaSTS = FEsperaSTS;
  g->ArqLOG = FArqLOG;
  return g;
}

TOrvoTEFDClass* TOrvoTEFD::GerenciadorFeito(TOrvoTEFDTipo ATipo) const {
  const std::size_t i = PosicaoDoGerenciador(ATipo);
  return i == kSemPosicao ? nullptr : FTEFList[i].get();
}

TOrvoTEFDClass* TOrvoTEFD::Gerenciador(TOrvoTEFDTipo ATipo) const {
  const std::size_t i = PosicaoDoGerenciador(ATipo);
  if (i == kSemPosicao) return nullptr;
  if (!FTEFList[i]) FTEFList[i] = const_cast<TOrvoTEFD&>(*this).FazerGerenciador(ATipo);
  return FTEFList[i].get();
}

std::vector<TOrvoTEFDClass*> TOrvoTEFD::Gerenciadores() const {
  std::vector<TOrvoTEFDClass*> todos;
  for (T tipo : kOrdemDosGerenciadores)
    if (TOrvoTEFDClass* g = Gerenciador(tipo)) todos.push_back(g);
  return todos;
}

TOrvoTEFDClass& TOrvoTEFD::TEF() const {
  TOrvoTEFDClass* g = Gerenciador(FGPEmUso);
  if (!g) throw EOrvoTEFDErro("Gerenciador Padrão " + NomeDoTipo(FGPEmUso) + " não disponível");
  return *g;
}

void TOrvoTEFD::SetGPAtual(TOrvoTEFDTipo AValor) {
  FGPAtual = AValor;
  if (AValor != TOrvoTEFDTipo::gpNenhum) FGPEmUso = AValor;
}

void TOrvoTEFD::Selecionar(TOrvoTEFDTipo GP) {
  if (GP != TOrvoTEFDTipo::gpNenhum) SetGPAtual(GP);
}

bool TOrvoTEFD::AguardandoResposta() const {
  const TOrvoTEFDClass* g = GerenciadorFeito(FGPEmUso);
  return g && g->AguardandoResposta();
}

const TOrvoTEFDClass* TOrvoTEFD::GerenciadorDeArquivos() const {
  const TOrvoTEFDClass* g = Gerenciador(FGPEmUso);
  return dynamic_cast<const TOrvoTEFDClassTXT*>(g) ? g : nullptr;
}

std::string TOrvoTEFD::ArqTemp() const { return GerenciadorDeArquivos() ? GerenciadorDeArquivos()->ArqTemp() : ""; }
std::string TOrvoTEFD::ArqReq() const { return GerenciadorDeArquivos() ? GerenciadorDeArquivos()->ArqReq() : ""; }
std::string TOrvoTEFD::ArqSTS() const { return GerenciadorDeArquivos() ? GerenciadorDeArquivos()->ArqSTS() : ""; }
std::string TOrvoTEFD::ArqResp() const { return GerenciadorDeArquivos() ? GerenciadorDeArquivos()->ArqResp() : ""; }
std::string TOrvoTEFD::GPExeName() const {
  return GerenciadorDeArquivos() ? GerenciadorDeArquivos()->GPExeName() : "";
}

void TOrvoTEFD::SetEstadoReq(TOrvoTEFDReqEstado AValor) {
  if (AValor == FEstadoReq) return;
  FEstadoReq = AValor;
  if (OnMudaEstadoReq) OnMudaEstadoReq(AValor);
}

void TOrvoTEFD::SetEstadoResp(TOrvoTEFDRespEstado AValor) {
  if (AValor == FEstadoResp) return;
  FEstadoResp = AValor;
  if (OnMudaEstadoResp) OnMudaEstadoResp(AValor);
}

void TOrvoTEFD::ExigirSemPendentes(const char* APropriedade) const {
  if (FRespostasPendentes.Count() > 0)
    throw EOrvoTEFDErro(std::string("Existem Respostas Pendentes. Não é possível alterar \"") + APropriedade + "\"");
}

void TOrvoTEFD::SetMultiplosCartoes(bool AValor) {
  ExigirSemPendentes("MultiplosCartoes");
  FMultiplosCartoes = AValor;
}

void TOrvoTEFD::SetAutoEfetuarPagamento(bool AValor) {
  ExigirSemPendentes("AutoEfetuarPagamento");
  FAutoEfetuarPagamento = AValor;
}

void TOrvoTEFD::SetAutoFinalizarCupom(bool AValor) {
  ExigirSemPendentes("AutoFinalizarCupom");
  FAutoFinalizarCupom = AValor;
}

void TOrvoTEFD::SetAutoAtivarGP(bool AValor) {
  FAutoAtivarGP = AValor;
  for (auto& g : FTEFList)
    if (g) g->AutoAtivarGP = AValor;
}

void TOrvoTEFD::SetNumVias(int32_t AValor) {
  for (auto& g : FTEFList)
    if (g && g->NumVias() == FNumVias) g->SetNumVias(AValor);
  FNumVias = AValor;
}

void TOrvoTEFD::SetEsperaSTS(int32_t AValor) {
  for (auto& g : FTEFList)
    if (g && dynamic_cast<TOrvoTEFDClassTXT*>(g.get()) && g->EsperaSTS == FEsperaSTS) g->EsperaSTS = AValor;
  FEsperaSTS = AValor;
}

void TOrvoTEFD::SetEsperaSleep(int32_t AValor) {
  if (AValor < 10) throw EOrvoTEFDErro("Valor mínimo de EsperaSleep deve ser: 10");
  if (AValor > 500) throw EOrvoTEFDErro("Valor máximo de EsperaSleep deve ser: 500");
  FEsperaSleep = AValor;
}

void TOrvoTEFD::SetArqLOG(std::string_view AValor) {
  for (auto& g : FTEFList)
    if (g && g->ArqLOG == FArqLOG) g->ArqLOG = std::string(AValor);
  FArqLOG = std::string(AValor);
}

std::string TOrvoTEFD::PathBackup() const {
  return FPathBackup.empty() ? foundation::PastaDoPrograma() + "TEF" : FPathBackup;
}

void TOrvoTEFD::SetPathBackup(std::string_view AValor) {
  const TOrvoTEFDClass* g = GerenciadorFeito(FGPEmUso);
  if (g && g->Inicializado())
    throw EOrvoTEFDErro("PathBackup não pode ser modificado com o OrvoTEFD Inicializado");
  std::string valor = rtl::Trim(AValor);
  if (!valor.empty() && (valor.back() == '\\' || valor.back() == '/')) valor.pop_back();
  FPathBackup = valor;
}

void TOrvoTEFD::GravaLog(const std::string& ALinha) {
  if (TOrvoTEFDClass* g = Gerenciador(FGPEmUso))
    g->GravaLog(ALinha);
  else if (!FArqLOG.empty())
    foundation::GravarLinhaDeLog(FArqLOG, ALinha, false);
}

// ---- Per-manager operations ----------------------------------------------------------------------

void TOrvoTEFD::Inicializar(TOrvoTEFDTipo GP) {
  if (!OnExibeMsg) throw EOrvoTEFDErro("Evento \"OnExibeMsg\" não programado");
  if (!OnComandaECF) throw EOrvoTEFDErro("Evento \"OnComandaECF\" não programado");
  if (GP == TOrvoTEFDTipo::gpCliSiTef && !OnAguardaResp)
    throw EOrvoTEFDErro("Evento \"OnAguardaResp\" não programado");
  if (!OnComandaECFAbreVinculado) throw EOrvoTEFDErro("Evento \"OnComandaECFAbreVinculado\" não programado");
  if (!OnComandaECFImprimeVia) throw EOrvoTEFDErro("Evento \"OnComandaECFImprimeVia\" não programado");
  if (!OnInfoECF) throw EOrvoTEFDErro("Evento \"OnInfoECF\" não programado");

  const std::string pasta = PathBackup();
  std::error_code erro;
  fs::create_directories(pasta, erro);
  if (!fs::is_directory(pasta, erro)) throw EOrvoTEFDErro("Diretório de Backup não existente:\r\n" + pasta);

  if (GP != TOrvoTEFDTipo::gpNenhum) {
    SetGPAtual(GP);
    TOrvoTEFDClass* g = Gerenciador(GP);
    if (!g) throw EOrvoTEFDErro("Gerenciador Padrão " + NomeDoTipo(GP) + " não disponível");
    try {
      g->SetInicializado(true);
      g->Habilitado = true;
    } catch (...) {
      g->DesInicializar();
      throw;
    }
    return;
  }
  std::string erros;
  // A manager not made yet is not enabled.
  for (auto& g : FTEFList) {
    if (!g || !g->Habilitado) continue;
    try {
      SetGPAtual(g->Tipo());
      g->SetInicializado(true);
    } catch (const std::exception& e) {
      g->DesInicializar();
      erros += std::string(e.what()) + "\r\n";
    }
  }
  if (!erros.empty()) throw EOrvoTEFDErro(erros);
}

void TOrvoTEFD::DesInicializar(TOrvoTEFDTipo GP) {
  if (GP != TOrvoTEFDTipo::gpNenhum) {
    Selecionar(GP);
    TEF().DesInicializar();
    return;
  }
  for (auto& g : FTEFList)
    if (g && g->Habilitado) g->DesInicializar();
}

bool TOrvoTEFD::Inicializado(TOrvoTEFDTipo GP) {
  Selecionar(GP);
  const TOrvoTEFDClass* g = GerenciadorFeito(FGPEmUso);
  return g && g->Inicializado();
}

void TOrvoTEFD::AtivarGP(TOrvoTEFDTipo GP) {
  if (GP != TOrvoTEFDTipo::gpNenhum) {
    Selecionar(GP);
    TEF().AtivarGP();
    return;
  }
  for (auto& g : FTEFList)
    if (g && g->Habilitado) g->AtivarGP();
}

void TOrvoTEFD::ATV(TOrvoTEFDTipo GP) {
  Selecionar(GP);
  TEF().ATV();
}

bool TOrvoTEFD::ADM(TOrvoTEFDTipo GP) {
  Selecionar(GP);
  return TEF().ADM();
}

bool TOrvoTEFD::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                    int32_t Moeda) {
  return TEF().CRT(Valor, IndiceFPG_ECF, DocumentoVinculado, Moeda);
}

bool TOrvoTEFD::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                    const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa,
                    rtl::TDateTime DataCheque, const std::string& Banco, const std::string& Agencia,
                    const std::string& AgenciaDC, const std::string& Conta, const std::string& ContaDC,
                    const std::string& Cheque, const std::string& ChequeDC, const std::string& Compensacao) {
  return TEF().CHQ(Valor, IndiceFPG_ECF, DocumentoVinculado, CMC7, TipoPessoa, DocumentoPessoa, DataCheque, Banco,
                   Agencia, AgenciaDC, Conta, ContaDC, Cheque, ChequeDC, Compensacao);
}

bool TOrvoTEFD::CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                    const std::string& CodigoAutorizacaoTransacao) {
  return TEF().CNC(Rede, NSU, DataHoraTransacao, Valor, CodigoAutorizacaoTransacao);
}

void TOrvoTEFD::CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
                    const std::string& DocumentoVinculado) {
  TEF().CNF(Rede, NSU, Finalizacao, DocumentoVinculado);
}

void TOrvoTEFD::NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor,
                    const std::string& DocumentoVinculado) {
  TEF().NCN(Rede, NSU, Finalizacao, Valor, DocumentoVinculado);
}

bool TOrvoTEFD::PRE(double Valor, const std::string& DocumentoVinculado, int32_t Moeda) {
  return TEF().PRE(Valor, DocumentoVinculado, Moeda);
}

bool TOrvoTEFD::CDP(const std::string& EntidadeCliente, std::string& Resposta) {
  return TEF().CDP(EntidadeCliente, Resposta);
}

void TOrvoTEFD::ExibirMensagemPinPad(const std::string& MsgPinPad) { TEF().ExibirMensagemPinPad(MsgPinPad); }

// ---- Printer, screen and input services ----------------------------------------------------------

void TOrvoTEFD::EsperarUmPasso() {
  Troca.PausarOuParar(FEsperaSleep);
  if (OnProcessarMensagens) OnProcessarMensagens();
}

void TOrvoTEFD::AguardarTempoMinimoDeExibicao(rtl::TDateTime AInicio) {
  if (AInicio <= 0) return;
  while (true) {
    const double decorridos = (Troca.Agora() - AInicio) * 86400.0;
    if (static_cast<int>(decorridos + 1e-6) >= EsperaMinimaMensagemFinal) break;
    GravaLog(TEF().Name() + " AguardarTempoMinimoDeExibicao: " +
             rtl::FormatFloat("###.##", decorridos, rtl::BrazilianFormatSettings()) + " segundos");
    bool interromper = false;
    if (OnAguardaResp) OnAguardaResp("TempoMinimoMensagemFinal", static_cast<int>(decorridos), interromper);
    EsperarUmPasso();
  }
}

int TOrvoTEFD::DoExibeMsg(TOrvoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, bool ManterTempoMinimo) {
  GravaLog(TEF().Name() + " DoExibeMsg: Oper: " + NomeDaOperacao(Operacao) + " Mensagem: " + Mensagem);
  rtl::TDateTime& inicio = Operacao == O::opmExibirMsgCliente ? FInicioMsgCliente : FInicioMsgOperador;
  if (inicio > 0) AguardarTempoMinimoDeExibicao(inicio);
  if (Operacao == O::opmOK || Operacao == O::opmYesNo || Operacao == O::opmDestaqueVia) RestaurarFocoAplicacao();
  const bool desbloquear = (Operacao == O::opmOK || Operacao == O::opmYesNo) && FTecladoBloqueado;
  if (desbloquear) BloquearMouseTeclado(false);
  int modal = 0;
  try {
    if (OnExibeMsg) OnExibeMsg(Operacao, Mensagem, modal);
  } catch (...) {
    if (desbloquear) BloquearMouseTeclado(true);
    throw;
  }
  if (desbloquear) BloquearMouseTeclado(true);
  inicio = ManterTempoMinimo ? Troca.Agora() : 0;
  return modal;
}

void TOrvoTEFD::DoExibeQRCode(const std::string& Dados) {
  if (OnExibeQRCode)
    OnExibeQRCode(Dados);
  else
    DoExibeMsg(O::opmExibirMsgCliente, "QRCODE=" + Dados);
}

namespace {
[[noreturn]] void FalhaECF(TOrvoTEFD& tef, const std::string& msg, const std::function<void(const std::string&)>& log) {
  (void)tef;
  log(msg);
  throw EOrvoTEFDECF(msg);
}
}  // namespace

int TOrvoTEFD::ComandarECF(TOrvoTEFDOperacaoECF Operacao) {
  const std::string nome = NomeDaOperacao(Operacao);
  GravaLog(TEF().Name() + " ComandarECF: Oper: " + nome);
  int retorno = -1;
  if (OnComandaECF) OnComandaECF(Operacao, TEF().Resp(), retorno);
  if (retorno <= 0)
    FalhaECF(*this,
             retorno != 0 ? "Operação [" + nome + "] não tratada em \"OnComandaECF\""
                          : "Erro ao executar Operação: [" + nome + "]",
             [this](const std::string& m) { GravaLog(m); });
  return retorno;
}

int TOrvoTEFD::ECFSubtotaliza(double DescAcres) {
  GravaLog(TEF().Name() + " ECFSubtotaliza: DescAcres: " + FormatarValorTEF(DescAcres));
  if (!OnComandaECFSubtotaliza) return ComandarECF(E::opeSubTotalizaCupom);
  int retorno = -1;
  OnComandaECFSubtotaliza(DescAcres, retorno);
  if (retorno < 1)
    FalhaECF(*this,
             retorno != 0 ? "\"OnComandaECFSubtotaliza\" não tratada" : "Erro ao executar \"OnComandaECFSubtotaliza\"",
             [this](const std::string& m) { GravaLog(m); });
  return ComandarECF(E::opeImprimePagamentos);
}

int TOrvoTEFD::ECFPagamento(const std::string& Indice, double Valor) {
  GravaLog(TEF().Name() + " ECFPagamento: Indice: " + Indice + " Valor: " + FormatarValorTEF(Valor));
  int retorno = -1;
  if (OnComandaECFPagamento) OnComandaECFPagamento(Indice, Valor, retorno);
  if (retorno < 1)
    FalhaECF(*this,
             retorno != 0 ? "\"OnComandaECFPagamento\" não tratada" : "Erro ao executar \"OnComandaECFPagamento\"",
             [this](const std::string& m) { GravaLog(m); });
  return retorno;
}

int TOrvoTEFD::ECFAbreVinculado(const std::string& COO, const std::string& Indice, double Valor) {
  GravaLog(TEF().Name() + " ECFAbreVinculado: COO: " + COO + " Indice: " + Indice + " Valor: " + FormatarValorTEF(Valor));
  int retorno = -1;
  if (OnComandaECFAbreVinculado) OnComandaECFAbreVinculado(COO, Indice, Valor, retorno);
  if (retorno < 1)
    FalhaECF(*this,
             retorno != 0 ? "\"OnComandaECFAbreVinculado\" não tratado"
                          : "Erro ao executar \"OnComandaECFAbreVinculado\"",
             [this](const std::string& m) { GravaLog(m); });
  return retorno;
}

int TOrvoTEFD::ECFImprimeVia(TOrvoTEFDTipoRelatorio TipoRelatorio, int Via, const rtl::TStringList& ImagemComprovante) {
  GravaLog(TEF().Name() + " ECFImprimeVia: " + NomeDaOperacao(TipoRelatorio) + " Via: " + std::to_string(Via));
  int retorno = -1;
  if (OnComandaECFImprimeVia) OnComandaECFImprimeVia(TipoRelatorio, Via, ImagemComprovante, retorno);
  if (retorno <= 0)
    FalhaECF(*this,
             retorno != 0 ? "\"OnComandaECFImprimeVia\" não tratado" : "Erro ao executar \"OnComandaECFImprimeVia\"",
             [this](const std::string& m) { GravaLog(m); });
  return retorno;
}

std::string TOrvoTEFD::InfoECFAsString(TOrvoTEFDInfoECF Operacao) {
  GravaLog("InfoECF: " + NomeDaOperacao(Operacao));
  std::string retorno;
  // A host that keeps answering nothing is asked a bounded number of times.
  for (int vazias = 0; retorno.empty(); ++vazias) {
    if (vazias >= 100) throw EOrvoTEFDECF("Impressora não responde: " + NomeDaOperacao(Operacao));
    try {
      if (OnInfoECF) OnInfoECF(Operacao, retorno);
    } catch (const std::exception& e) {
      GravaLog(TEF().Name() + "   Erro: " + e.what());
      if (DoExibeMsg(O::opmYesNo, "Impressora não responde.\r\nDeseja continuar ?") != kMrYes)
        throw EOrvoTEFDECF(e.what());
      retorno.clear();
      vazias = 0;
    }
  }
  GravaLog("    Ret: " + retorno);
  return retorno;
}

double TOrvoTEFD::InfoECFAsDouble(TOrvoTEFDInfoECF Operacao, double DefaultValue) {
  // The default stands for an empty answer only: a text that is no number is no value.
  const std::string texto = InfoECFAsString(Operacao);
  const double valor =
      rtl::Trim(texto).empty() ? ArredondarValorTEF(DefaultValue)
                               : ArredondarValorTEF(foundation::TextoParaFloatOuPadrao(texto, kValorIlegivel));
  if (valor == ArredondarValorTEF(kValorIlegivel))
    throw EOrvoTEFDErro("Erro na conversão do Valor Retornado de: OnInfoECF( " + NomeDaOperacao(Operacao) + ")");
  return valor;
}

char TOrvoTEFD::EstadoECF() {
  const std::string r = InfoECFAsString(I::ineEstadoECF);
  char e = r.empty() ? ' ' : r[0];
  if (e >= 'a' && e <= 'z') e = static_cast<char>(e - 'a' + 'A');
  if (std::string_view("CGLNOPRV").find(e) == std::string_view::npos)
    throw EOrvoTEFDECF(
        "Retorno de \"OnInfoEcf( ineEstadoECF, Retorno )\" deve ser:\r\n\"L\" = Livre\r\n\"V\" = Venda de "
        "Itens\r\n\"P\" - Pagamento (ou SubTotal efetuado)\r\n\"C\" ou \"R\" - CDC ou Cupom Vinculado\r\n\"G\" ou "
        "\"R\" - Relatório Gerencial\r\n\"N\" - Recebimento Não Fiscal\r\n\"O\" - Outro");
  return e;
}

// The host blocks input and brings itself to the front through its events; nothing here
// reaches the desktop directly.
void TOrvoTEFD::BloquearMouseTeclado(bool Bloqueia) {
  FTecladoBloqueado = Bloqueia;
  GravaLog(std::string("BloquearMouseTeclado: ") + (Bloqueia ? "SIM" : "NAO"));
  bool tratado = false;
  if (OnBloqueiaMouseTeclado) OnBloqueiaMouseTeclado(Bloqueia, tratado);
  if (!Bloqueia) LimparTeclado();
}

void TOrvoTEFD::LimparTeclado() {
  bool tratado = false;
  if (OnLimpaTeclado) OnLimpaTeclado(tratado);
}

void TOrvoTEFD::RestaurarFocoAplicacao() {
  bool tratado = false;
  if (OnRestauraFocoAplicacao) OnRestauraFocoAplicacao(tratado);
}

// ---- Receipt closing and vouchers ------------------------------------------------------------------

void TOrvoTEFD::AgruparRespostasPendentes(TOrvoTEFDArrayGrupoRespostasPendentes& Grupo) {
  Grupo.clear();
  for (int i = 0; i < FRespostasPendentes.Count(); ++i) {
    const auto* r = dynamic_cast<const TOrvoTEFDResp*>(&FRespostasPendentes.Objects(i));
    if (!r) continue;
    auto it = std::find_if(Grupo.begin(), Grupo.end(), [&](const TOrvoTEFDGrupoRespostasPendentes& g) {
      return g.IndiceFPG_ECF == r->IndiceFPG_ECF() && g.OrdemPagamento == r->OrdemPagamento();
    });
    if (it == Grupo.end()) it = Grupo.insert(Grupo.end(), {r->IndiceFPG_ECF(), r->OrdemPagamento(), 0});
    it->Total += r->ValorTotal;
  }
  std::stable_sort(Grupo.begin(), Grupo.end(),
                   [](const auto& a, const auto& b) { return a.OrdemPagamento < b.OrdemPagamento; });
}

void TOrvoTEFD::FinalizarCupom(bool DesbloquearMouseTecladoNoTermino) {
  GravaLog(std::string("FinalizarCupom") + (DesbloquearMouseTecladoNoTermino ? ", DesbloquearMouseTecladoNoTermino" : ""));
  bool finalizado = false;
  try {
    while (!finalizado) {
      try {
        BloquearMouseTeclado(true);
        char simulado = 'N';
        char estado = EstadoECF();
        const bool simular = estado == 'N';
        // A printer that takes every step and never gets free would hold the sale for ever.
        for (int passos = 0; estado != 'L'; ++passos) {
          if (passos >= kPassosParaFecharCupom) throw EOrvoTEFDECF("ECF não finalizou o cupom");
          bool sair = false;
          try {
            if (estado == 'O') throw EOrvoTEFDECF("Erro ao obter Estado do ECF");
            if (simular) {
              simulado = simulado == 'N' ? 'V' : simulado == 'V' ? 'P' : 'N';
              estado = simulado;
            }
            if (estado == 'V') {
              ECFSubtotaliza(FRespostasPendentes.TotalDesconto());
            } else if (estado == 'P' || estado == 'N') {
              if (estado == 'P' && !FAutoEfetuarPagamento) {
                TOrvoTEFDArrayGrupoRespostasPendentes grupos;
                AgruparRespostasPendentes(grupos);
                int ordem = 0;
                for (const auto& g : grupos) {
                  if (g.OrdemPagamento != 0) {
                    ordem = g.OrdemPagamento;
                    continue;
                  }
                  ++ordem;
                  if (InfoECFAsDouble(I::ineSubTotal, kValorIlegivel) > 0 && g.Total > 0)
                    ECFPagamento(g.IndiceFPG_ECF, g.Total);
                  bool emGerencial = false;
                  for (int i = 0; i < FRespostasPendentes.Count(); ++i) {
                    auto* r = dynamic_cast<TOrvoTEFDResp*>(&FRespostasPendentes.Objects(i));
                    if (!r || r->IndiceFPG_ECF() != g.IndiceFPG_ECF || r->OrdemPagamento() != 0) continue;
                    if (r->Header == "CHQ" && CHQEmGerencial) {
                      r->SetOrdemPagamento(999);
                      emGerencial = true;
                    } else {
                      r->SetOrdemPagamento(ordem);
                    }
                  }
                  if (emGerencial) --ordem;
                }
              }
              if (InfoECFAsDouble(I::ineSubTotal, kValorIlegivel) > 0) {
                if (InfoECFAsDouble(I::ineTotalAPagar, 0) <= 0) {
                  sair = true;
                } else {
                  ComandarECF(E::opeImprimePagamentos);
                  if (InfoECFAsDouble(I::ineSubTotal, kValorIlegivel) > 0) sair = true;
                }
              }
              if (!sair) ComandarECF(E::opeFechaCupom);
            } else {
              throw EOrvoTEFDErro("ECF deve estar em Venda ou Pagamento");
            }
          } catch (const std::exception&) {
            // A non-fiscal receipt does not report its own steps: an error in a simulated
            // subtotal or payment step is passed over.
            if (simulado == 'N') throw;
          }
          if (sair) break;
          estado = EstadoECF();
        }
        finalizado = true;
        if (DesbloquearMouseTecladoNoTermino) BloquearMouseTeclado(false);
      } catch (const EOrvoTEFDECF& e) {
        GravaLog("FinalizarCupom: " + std::string(e.what()));
        if (DesbloquearMouseTecladoNoTermino) BloquearMouseTeclado(false);
        if (DoExibeMsg(O::opmYesNo, kPerguntaErroImpressao) != kMrYes) {
          try {
            ComandarECF(E::opeCancelaCupom);
          } catch (const std::exception&) {
          }
          break;
        }
      }
    }
  } catch (...) {
    if (DesbloquearMouseTecladoNoTermino) BloquearMouseTeclado(false);
    CancelarTransacoesPendentes();
    throw;
  }
  if (!finalizado) CancelarTransacoesPendentes();
}

void TOrvoTEFD::ImprimirViasDaResposta(TOrvoTEFDResp& AResp, TOrvoTEFDTipoRelatorio ATipo, bool AUltima,
                                       std::string& AAutenticacao) {
  SetGPAtual(AResp.TipoGP);
  const int vias = AResp.ImagemComprovante1aVia.Count() == 0   ? 0
                   : AResp.ImagemComprovante2aVia.Count() > 0 ? TEF().NumVias()
                                                              : 1;
  if (!AAutenticacao.empty()) {
    DoExibeMsg(O::opmOK, AAutenticacao);
    AAutenticacao.clear();
  }
  const std::string& op = AResp.TextoEspecialOperador;
  const std::string& cli = AResp.TextoEspecialCliente;
  bool mostrou = false;
  const rtl::TDateTime inicio = Troca.Agora();
  if (vias == 0) {
    if (!op.empty() || !cli.empty()) DoExibeMsg(O::opmOK, op + (op.empty() ? "" : "\r\n\r\n") + cli);
  } else {
    if (!op.empty()) {
      DoExibeMsg(O::opmExibirMsgOperador, op);
      mostrou = true;
    }
    if (!cli.empty()) {
      DoExibeMsg(O::opmExibirMsgCliente, cli);
      mostrou = true;
    }
  }
  for (int via = 1; via <= vias; ++via) {
    ECFImprimeVia(ATipo, via, via == 1 ? AResp.ImagemComprovante1aVia : AResp.ImagemComprovante2aVia);
    if (!(AUltima && via == vias)) {
      ComandarECF(E::opePulaLinhas);
      DoExibeMsg(O::opmDestaqueVia, "Destaque a " + std::to_string(via) + "ª Via");
    }
  }
  if (mostrou) {
    AguardarTempoMinimoDeExibicao(inicio);
    DoExibeMsg(O::opmRemoverMsgOperador, "");
    DoExibeMsg(O::opmRemoverMsgCliente, "");
  }
  if (ExibirMsgAutenticacao && !AResp.Autenticacao.empty())
    AAutenticacao = "Favor anotar no verso do Cheque:\r\n" + AResp.Autenticacao;
}

bool TOrvoTEFD::ImprimirComprovantes(bool AGerencial, std::string& AAutenticacao) {
  TOrvoTEFDArrayGrupoRespostasPendentes grupos;
  AgruparRespostasPendentes(grupos);
  const auto temVias = [](const TOrvoTEFDResp& r) { return r.ImagemComprovante1aVia.Count() > 0; };
  // The replies in printing order: group by group, and inside a group in list order.
  std::vector<std::pair<TOrvoTEFDResp*, size_t>> ordem;
  for (size_t g = 0; g < grupos.size(); ++g)
    for (int i = 0; i < FRespostasPendentes.Count(); ++i) {
      auto* r = dynamic_cast<TOrvoTEFDResp*>(&FRespostasPendentes.Objects(i));
      // Matched on the payment method and the order: two groups of the same order never
      // print each other's vouchers.
      if (r && r->OrdemPagamento() == grupos[g].OrdemPagamento && r->IndiceFPG_ECF() == grupos[g].IndiceFPG_ECF)
        ordem.emplace_back(r, g);
    }
  size_t ultimaComVias = ordem.size();
  for (size_t k = 0; k < ordem.size(); ++k)
    if (temVias(*ordem[k].first)) ultimaComVias = k;

  if (AGerencial) {
    char estado = EstadoECF();
    if (estado != 'L') {
      if (estado == 'C') ComandarECF(E::opeFechaVinculado);
      else if (estado == 'G' || estado == 'R') ComandarECF(E::opeFechaGerencial);
      if (EstadoECF() != 'L') throw EOrvoTEFDECF("ECF não está LIVRE");
    }
    bool aberto = false;
    for (size_t k = 0; k < ordem.size(); ++k) {
      TOrvoTEFDResp& r = *ordem[k].first;
      if (temVias(r) && !aberto) {
        ComandarECF(E::opeAbreGerencial);
        aberto = true;
      }
      ImprimirViasDaResposta(r, TOrvoTEFDTipoRelatorio::trGerencial, k == ultimaComVias, AAutenticacao);
    }
    if (aberto) ComandarECF(E::opeFechaGerencial);
    return true;
  }

  // A cheque voucher (order 999) sends the rest of the vouchers to managerial reports. Each
  // group's document is closed after the group; only a document actually open is closed.
  bool gerencial = false, aberto = false;
  int ultimaOrdemAberta = -1;
  size_t k = 0;
  for (size_t g = 0; g < grupos.size(); ++g) {
    if (grupos[g].OrdemPagamento > 998) gerencial = true;
    for (; k < ordem.size() && ordem[k].second == g; ++k) {
      TOrvoTEFDResp& r = *ordem[k].first;
      if (temVias(r) && r.OrdemPagamento() != ultimaOrdemAberta) {
        if (gerencial)
          ComandarECF(E::opeAbreGerencial);
        else
          ECFAbreVinculado(r.DocumentoVinculado, grupos[g].IndiceFPG_ECF, grupos[g].Total);
        ultimaOrdemAberta = r.OrdemPagamento();
        aberto = true;
      }
      ImprimirViasDaResposta(r, gerencial ? TOrvoTEFDTipoRelatorio::trGerencial : TOrvoTEFDTipoRelatorio::trVinculado,
                             k == ultimaComVias, AAutenticacao);
    }
    if (aberto) {
      ComandarECF(gerencial ? E::opeFechaGerencial : E::opeFechaVinculado);
      aberto = false;
      ultimaOrdemAberta = -1;
    }
  }
  return true;
}

void TOrvoTEFD::ImprimirTransacoesPendentes() {
  if (FRespostasPendentes.Count() == 0) return;
  GravaLog("ImprimirTransacoesPendentes");
  char estado = EstadoECF();
  if (estado != 'L') {
    if (estado == 'C') ComandarECF(E::opeFechaVinculado);
    else if (estado == 'G' || estado == 'R') ComandarECF(E::opeFechaGerencial);
    else if (estado == 'N' || estado == 'P' || estado == 'V') FinalizarCupom(false);
    if (FRespostasPendentes.Count() == 0) return;  // closing the receipt gave the payments up
    if (EstadoECF() != 'L') throw EOrvoTEFDECF("ECF não está LIVRE");
  }
  if (ConfirmarAntesDosComprovantes) ConfirmarTransacoesPendentes(false);

  BloquearMouseTeclado(true);
  std::string autenticacao;
  bool impresso = false;
  try {
    for (bool gerencial = false; !impresso; gerencial = true) {
      try {
        impresso = ImprimirComprovantes(gerencial, autenticacao);
      } catch (const EOrvoTEFDECF& e) {
        GravaLog("ImprimirTransacoesPendentes: " + std::string(e.what()));
        if (DoExibeMsg(O::opmYesNo, kPerguntaErroImpressao) != kMrYes) break;
      }
    }
    if (impresso || ConfirmarAntesDosComprovantes) {
      if (ConfirmarAntesDosComprovantes)
        ApagarRespostasPendentes();
      else
        ConfirmarTransacoesPendentes(true);
    } else {
      try {
        ComandarECF(E::opeCancelaCupom);
      } catch (const std::exception&) {
      }
      CancelarTransacoesPendentes();
    }
  } catch (...) {
    BloquearMouseTeclado(false);
    FRespostasPendentes.Clear();
    throw;
  }
  BloquearMouseTeclado(false);
  if (!autenticacao.empty()) DoExibeMsg(O::opmOK, autenticacao);
  FRespostasPendentes.Clear();
}

void TOrvoTEFD::ConfirmarTransacoesPendentes(bool ApagarRespostasPendentes) {
  GravaLog("ConfirmarTransacoesPendentes");
  try {
    for (int i = 0; i < FRespostasPendentes.Count(); ++i) {
      auto* r = dynamic_cast<TOrvoTEFDResp*>(&FRespostasPendentes.Objects(i));
      if (!r) continue;
      SetGPAtual(r->TipoGP);
      if (!r->CNFEnviado()) {
        TEF().CNF(r->Rede, r->NSU, r->Finalizacao, r->DocumentoVinculado);
        r->SetCNFEnviado(true);
      }
      if (ApagarRespostasPendentes) {
        TEF().ApagarEConferir(r->ArqRespPendente);
        TEF().ApagarEConferir(r->ArqBackup());
      }
    }
    if (OnDepoisConfirmarTransacoes && FRespostasPendentes.Count() > 0) OnDepoisConfirmarTransacoes(FRespostasPendentes);
  } catch (...) {
    if (ApagarRespostasPendentes) FRespostasPendentes.Clear();
    throw;
  }
  if (ApagarRespostasPendentes) FRespostasPendentes.Clear();
}

void TOrvoTEFD::CancelarTransacoesPendentes() {
  // Each enabled manager settles its own backups under its own name; the manager in use stays.
  const TOrvoTEFDTipo atual = FGPAtual, emUso = FGPEmUso;
  auto restaurar = [&] {
    FRespostasPendentes.Clear();
    FGPAtual = atual;
    FGPEmUso = emUso;
  };
  try {
    for (auto& g : FTEFList)
      if (g && g->Habilitado) {
        SetGPAtual(g->Tipo());
        g->CancelarTransacoesPendentesClass();
      }
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
}

void TOrvoTEFD::ApagarRespostasPendentes() {
  GravaLog("ApagarRespostasPendentes");
  try {
    for (int i = 0; i < FRespostasPendentes.Count(); ++i) {
      auto* r = dynamic_cast<TOrvoTEFDResp*>(&FRespostasPendentes.Objects(i));
      if (!r) continue;
      SetGPAtual(r->TipoGP);
      TEF().ApagarEConferir(r->ArqRespPendente);
      TEF().ApagarEConferir(r->ArqBackup());
    }
  } catch (...) {
    FRespostasPendentes.Clear();
    throw;
  }
  FRespostasPendentes.Clear();
}

}  // namespace orvo::tef
