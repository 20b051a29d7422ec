// ecf/ecf_class.cpp — the fiscal printer driver base: construction, the base answers of the
// virtual interface and the command exchange.
#include "ecf/ecf_class.h"

#include <functional>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/resposta_ilegivel.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

constexpr double kSegundo = 1.0 / 86400.0;

void Pausa(int ms) { PausaDoECF(ms); }

// Control bytes by name ("[STX]", "[CR]"); every other byte as it is, so the log stays readable.
std::string TraduzirControles(const std::string& texto) {
  std::string saida;
  saida.reserve(texto.size());
  for (char c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127)
      saida += foundation::MostrarCaracteresDeControle(std::string(1, c));
    else
      saida += c;
  }
  return saida;
}

std::string ComModelo(const char* mascara, const std::string& modelo) { return rtl::Format(mascara, {modelo}); }

}  // namespace

bool PausaDoECF(int32_t ms) { return ms <= 0 ? !net::WaitsInterrupted() : rtl::PauseUnlessInterrupted(ms); }

void TOrvoECFClass::ExigirSemParada() {
  rtl::ThrowIfWaitsInterrupted<EOrvoECFEsperaInterrompida>([this] { return ComModelo(kMsgEsperaInterrompida, ModeloStr()); });
}

std::string NomeEstadoECF(TOrvoECFEstado estado) {
  static const char* const kNomes[] = {"estNaoInicializada", "estDesconhecido", "estLivre",   "estVenda",
                                       "estPagamento",       "estRelatorio",    "estBloqueada", "estRequerZ",
                                       "estRequerX",         "estNaoFiscal"};
  const auto i = static_cast<size_t>(estado);
  return i < std::size(kNomes) ? kNomes[i] : "estDesconhecido";
}

TDateTime TOrvoECFClass::Agora() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() * kSegundo;
}

// ---- Life ----

TOrvoECFClass::TOrvoECFClass(TOrvoECF* AOwner) {
  if (AOwner == nullptr) throw EOrvoECFErro("Essa Classe deve ser instanciada por TOrvoECF");
  FOwner = AOwner;
  FDevice = &AOwner->Device();
  FDevice->SetDefaultValues();
  Iniciar();
}

TOrvoECFClass::TOrvoECFClass(TOrvoECFVirtual* AOwner, SemDispositivo) {
  if (AOwner == nullptr) throw EOrvoECFErro("Essa Classe deve ser instanciada por TOrvoECF");
  FOwnerVirtual = AOwner;
  Iniciar();
}

void TOrvoECFClass::Iniciar() {
  FInfoRodapeCupom = std::make_unique<TOrvoECFRodape>();
  FConsumidor = std::make_unique<TOrvoECFConsumidor>();
  FDadosReducaoZClass = std::make_unique<TOrvoECFDadosRZ>();
}

TOrvoECFClass::~TOrvoECFClass() {
  try {
    TOrvoECFClass::Desativar();
  } catch (...) {
    // A device that fails to close while the driver goes away leaves nothing to report to.
  }
  FDevice = nullptr;
}

void TOrvoECFClass::SetAguardandoResposta(bool AValue) {
  if (FAguardandoResposta.exchange(AValue) != AValue && OnAguardandoRespostaChange) OnAguardandoRespostaChange();
}

void TOrvoECFClass::Abortar() {
  if (FTeclaFechar != 0 && FFormMsgEstado != fmsAbortado) FFormMsgEstado = fmsAbortado;
}

std::string TOrvoECFClass::PathDLL() const {
  const std::string caminho = rtl::Trim(FPathDLL);
  if (caminho.empty() || caminho.back() == '\\') return caminho;
  return caminho + "\\";
}

void TOrvoECFClass::SetAtivo(bool AValue) {
  if (AValue)
    Ativar();
  else
    Desativar();
}

int32_t TOrvoECFClass::TimeOut() const { return FDevice ? FDevice->TimeOut() : 0; }

void TOrvoECFClass::SetTimeOut(int32_t AValue) {
  if (FDevice) FDevice->SetTimeOut(AValue);
}

devices::TOrvoECFConfigBarras* TOrvoECFClass::ConfigBarras() const {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  return ecf ? &ecf->ConfigBarras() : nullptr;
}

[[noreturn]] void TOrvoECFClass::ErroNaoImplementado(const std::string& NomeProcedure) {
  throw EOrvoECFCMDInvalido(rtl::Format("Procedure: %s \r\n não implementada para a Impressora: %s\r\n\r\n"
                                        "Ajude no desenvolvimento do OrvoECF. \r\nAcesse nosso Forum em: ",
                                        {NomeProcedure, ModeloStr()}) +
                            kEnderecoForum);
}

void TOrvoECFClass::Ativar() {
  if (FAtivo) return;
  if (FDevice) {
    GravaLog("\r\n" + std::string(80, '-') + "\r\nATIVAR - " + rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) +
             " - Modelo: " + ModeloStr() + " - Porta: " + FDevice->Porta() +
             " - TimeOut: " + std::to_string(TimeOut()) + "\r\n         Device: " + FDevice->DeviceToString() +
             "\r\n" + std::string(80, '-') + "\r\n");
    FDevice->Ativar();
  }
  FEstado = devices::estDesconhecido;
  FAtivo = true;
}

void TOrvoECFClass::Desativar() {
  SetAguardandoResposta(false);
  AguardaImpressao = false;
  FEstado = devices::estNaoInicializada;
  if (!FAtivo) return;
  if (FDevice) FDevice->Desativar();
  FAtivo = false;
}

// ---- Tables ----

namespace {
template <class Lista>
Lista& Garantir(std::unique_ptr<Lista>& lista, TOrvoECFClass& driver, void (TOrvoECF::*carregar)(),
                void (TOrvoECFClass::*carregarDriver)()) {
  if (!lista) {
    // Through the component when this is its driver, so that the load is logged and converted.
    TOrvoECF* ecf = ComponenteECFDoDriver(&driver);
    if (ecf && &ecf->ECF() == &driver)
      (ecf->*carregar)();
    else
      (driver.*carregarDriver)();
  }
  if (!lista) lista = std::make_unique<Lista>(true);
  return *lista;
}
// The first entry whose index is exactly the one given; none when absent.
template <class Lista>
auto AcharPorIndice(const Lista& lista, const std::string& indice) -> decltype(lista[0]) {
  for (auto* item : lista)
    if (item->Indice == indice) return item;
  return nullptr;
}

// The first entry whose description matches by the description rule; none when absent.
template <class Lista>
auto AcharPorDescricao(const Lista& lista, const std::string& descricao, bool exata, bool ignorar_caixa,
                       bool ignorar_acentos) -> decltype(lista[0]) {
  for (auto* item : lista)
    if (DescricaoConfere(descricao, item->Descricao, exata, ignorar_caixa, ignorar_acentos)) return item;
  return nullptr;
}

}  // namespace

TOrvoECFAliquotas& TOrvoECFClass::Aliquotas() {
  return Garantir(FAliquotas, *this, &TOrvoECF::CarregaAliquotas, &TOrvoECFClass::CarregaAliquotas);
}
TOrvoECFTotalizadoresNaoTributados& TOrvoECFClass::TotalizadoresNaoTributados() {
  return Garantir(FTotalizadoresNaoTributados, *this, &TOrvoECF::CarregaTotalizadoresNaoTributados,
                  &TOrvoECFClass::CarregaTotalizadoresNaoTributados);
}
TOrvoECFFormasPagamento& TOrvoECFClass::FormasPagamento() {
  return Garantir(FFormasPagamento, *this, &TOrvoECF::CarregaFormasPagamento, &TOrvoECFClass::CarregaFormasPagamento);
}
TOrvoECFRelatoriosGerenciais& TOrvoECFClass::RelatoriosGerenciais() {
  return Garantir(FRelatoriosGerenciais, *this, &TOrvoECF::CarregaRelatoriosGerenciais,
                  &TOrvoECFClass::CarregaRelatoriosGerenciais);
}
TOrvoECFComprovantesNaoFiscais& TOrvoECFClass::ComprovantesNaoFiscais() {
  return Garantir(FComprovantesNaoFiscais, *this, &TOrvoECF::CarregaComprovantesNaoFiscais,
                  &TOrvoECFClass::CarregaComprovantesNaoFiscais);
}
TOrvoECFUnidadesMedida& TOrvoECFClass::UnidadesMedida() {
  return Garantir(FUnidadesMedida, *this, &TOrvoECF::CarregaUnidadesMedida, &TOrvoECFClass::CarregaUnidadesMedida);
}

void TOrvoECFClass::CarregaAliquotas() { FAliquotas = std::make_unique<TOrvoECFAliquotas>(true); }
void TOrvoECFClass::LerTotaisAliquota() { ErroNaoImplementado("LerTotaisAliquota"); }

void TOrvoECFClass::CarregaTotalizadoresNaoTributados() {
  FTotalizadoresNaoTributados = std::make_unique<TOrvoECFTotalizadoresNaoTributados>(true);
  auto adicionar = [this](const char* indice, char tipo) {
    TOrvoECFTotalizadorNaoTributado* t = FTotalizadoresNaoTributados->New();
    t->Indice = indice;
    t->SetTipo(tipo);
  };
  adicionar("F1", 'T');
  adicionar("I1", 'T');
  adicionar("N1", 'T');
  if (MFD) {
    adicionar("FS1", 'S');
    adicionar("IS1", 'S');
    adicionar("NS1", 'S');
  }
}

void TOrvoECFClass::LerTotaisTotalizadoresNaoTributados() {
  for (TOrvoECFTotalizadorNaoTributado* t : TotalizadoresNaoTributados()) {
    if (t->Indice == "F1") t->Total = TotalSubstituicaoTributaria();
    else if (t->Indice == "I1") t->Total = TotalIsencao();
    else if (t->Indice == "N1") t->Total = TotalNaoTributado();
    else if (t->Indice == "FS1") t->Total = TotalSubstituicaoTributariaISSQN();
    else if (t->Indice == "IS1") t->Total = TotalIsencaoISSQN();
    else if (t->Indice == "NS1") t->Total = TotalNaoTributadoISSQN();
  }
}

TOrvoECFAliquota* TOrvoECFClass::AchaICMSAliquota(double Aliquota, char Tipo) {
  const char tipo = (Tipo == 'S' || Tipo == 'T') ? Tipo : ' ';
  const double procurada = ArredondarDuasCasas(Aliquota);
  for (TOrvoECFAliquota* a : Aliquotas())
    if (ArredondarDuasCasas(a->Aliquota) == procurada && (tipo == ' ' || a->Tipo() == tipo)) return a;
  return nullptr;
}

TOrvoECFAliquota* TOrvoECFClass::AchaICMSAliquota(std::string& AliquotaICMS) {
  // An empty text names no rate: refused like any text that is neither an index nor a value.
  if (AliquotaICMS.empty()) throw EOrvoECFCMDInvalido("Aliquota inválida: ");
  const std::string original = AliquotaICMS;
  auto numero = [](const std::string& texto, size_t pos) {
    int n = (pos < texto.size() && texto[pos] >= '0' && texto[pos] <= '9') ? texto[pos] - '0' : 1;
    return std::clamp(n, 1, 3);
  };
  auto totalizador = [&](const std::string& novo) -> TOrvoECFAliquota* {
    AliquotaICMS = novo;
    if (AchaTotalizadorNaoTributadoIndice(novo)) return nullptr;
    throw EOrvoECFCMDInvalido("Aliquota inválida: " + novo);
  };
  const char primeiro = original[0];
  const char segundo = original.size() > 1 ? original[1] : '\0';
  if (primeiro == 'F' || primeiro == 'I' || primeiro == 'N') {
    if (segundo == 'S') return totalizador(original.substr(0, 2) + std::to_string(numero(original, 2)));
    return totalizador(std::string(1, primeiro) + std::to_string(numero(original, 1)));
  }
  TOrvoECFAliquota* achada = nullptr;
  if (primeiro == 'S' && (segundo == 'I' || segundo == 'N' || segundo == 'F'))
    return totalizador(std::string(1, segundo) + "S" + std::to_string(numero(original, 2)));
  if (primeiro == 'S' || primeiro == 'T') {
    AliquotaICMS = original.substr(1);
    achada = AchaICMSIndice(AliquotaICMS);
  } else {
    std::string valor = original;
    char tipo = ' ';
    if (valor.back() == 'S' || valor.back() == 'T') {
      tipo = valor.back();
      valor.pop_back();
    }
    double aliquota = 0;
    try {
      aliquota = LerNumeroTabela(valor);
    } catch (const rtl::EConvertError&) {
      throw EOrvoECFCMDInvalido("Aliquota inválida: " + original);
    }
    achada = AchaICMSAliquota(aliquota, tipo);
    if (!achada) throw EOrvoECFCMDInvalido("Aliquota não encontrada: " + original);
  }
  if (achada) AliquotaICMS = achada->Indice;
  return achada;
}

TOrvoECFAliquota* TOrvoECFClass::AchaICMSIndice(const std::string& Indice) {
  const std::string procurado = rtl::Utf8UpperCase(Indice);
  for (TOrvoECFAliquota* a : Aliquotas())
    if (rtl::Utf8UpperCase(a->Indice) == procurado) return a;
  return nullptr;
}

void TOrvoECFClass::ProgramaAliquota(double, char, const std::string&) { ErroNaoImplementado("ProgramaAliquota"); }

TOrvoECFTotalizadorNaoTributado* TOrvoECFClass::AchaTotalizadorNaoTributadoIndice(const std::string& Indice) {
  const std::string procurado = rtl::Utf8UpperCase(Indice);
  for (TOrvoECFTotalizadorNaoTributado* t : TotalizadoresNaoTributados())
    if (rtl::Utf8UpperCase(t->Indice) == procurado) return t;
  return nullptr;
}

double TOrvoECFClass::SomaTotalizadorNaoTributadoIndice(const std::string& Indice) {
  const std::string prefixo = rtl::Utf8UpperCase(Indice);
  double soma = 0;
  for (const TOrvoECFTotalizadorNaoTributado* t : TotalizadoresNaoTributados()) {
    const std::string indice = rtl::Utf8UpperCase(t->Indice);
    if (indice.size() > prefixo.size() && indice.compare(0, prefixo.size(), prefixo) == 0 &&
        indice[prefixo.size()] >= '1' && indice[prefixo.size()] <= '9')
      soma += t->Total;
  }
  return ArredondarCentavos(soma);
}

void TOrvoECFClass::CarregaFormasPagamento() { FFormasPagamento = std::make_unique<TOrvoECFFormasPagamento>(true); }
void TOrvoECFClass::LerTotaisFormaPagamento() { ErroNaoImplementado("LerTotaisFormaPagamento"); }

TOrvoECFFormaPagamento* TOrvoECFClass::AchaFPGDescricao(const std::string& Descricao, bool BuscaExata,
                                                        bool IgnorarCase, bool IgnorarAcentos) {
  return AcharPorDescricao(FormasPagamento(), Descricao, BuscaExata, IgnorarCase, IgnorarAcentos);
}

TOrvoECFFormaPagamento* TOrvoECFClass::AchaFPGIndice(const std::string& Indice) {
  return AcharPorIndice(FormasPagamento(), Indice);
}

void TOrvoECFClass::ProgramaFormaPagamento(std::string&, bool, const std::string&) {
  ErroNaoImplementado("ProgramaFormaPagamento");
}

void TOrvoECFClass::CarregaRelatoriosGerenciais() {
  FRelatoriosGerenciais = std::make_unique<TOrvoECFRelatoriosGerenciais>(true);
}
void TOrvoECFClass::LerTotaisRelatoriosGerenciais() { ErroNaoImplementado("LerTotaisRelatoriosGerenciais"); }

TOrvoECFRelatorioGerencial* TOrvoECFClass::AchaRGDescricao(const std::string& Descricao, bool BuscaExata,
                                                           bool IgnorarCase) {
  return AcharPorDescricao(RelatoriosGerenciais(), Descricao, BuscaExata, IgnorarCase, false);
}

TOrvoECFRelatorioGerencial* TOrvoECFClass::AchaRGIndice(const std::string& Indice) {
  return AcharPorIndice(RelatoriosGerenciais(), Indice);
}

void TOrvoECFClass::ProgramaRelatorioGerencial(std::string&, const std::string&) {
  ErroNaoImplementado("ProgramaRelatóriosGerenciais");
}

void TOrvoECFClass::CarregaComprovantesNaoFiscais() {
  FComprovantesNaoFiscais = std::make_unique<TOrvoECFComprovantesNaoFiscais>(true);
}
void TOrvoECFClass::LerTotaisComprovanteNaoFiscal() { ErroNaoImplementado("LerTotaisComprovanteNaoFiscal"); }

TOrvoECFComprovanteNaoFiscal* TOrvoECFClass::AchaCNFDescricao(const std::string& Descricao, bool BuscaExata,
                                                              bool IgnorarCase) {
  return AcharPorDescricao(ComprovantesNaoFiscais(), Descricao, BuscaExata, IgnorarCase, false);
}

TOrvoECFComprovanteNaoFiscal* TOrvoECFClass::AchaCNFIndice(const std::string& Indice) {
  return AcharPorIndice(ComprovantesNaoFiscais(), Indice);
}

TOrvoECFComprovanteNaoFiscal* TOrvoECFClass::AchaCNFFormaPagamento(const std::string& CodFPG) {
  for (TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscais())
    if (c->FormaPagamento == CodFPG) return c;
  return nullptr;
}

void TOrvoECFClass::ProgramaComprovanteNaoFiscal(std::string&, const std::string&, const std::string&) {
  ErroNaoImplementado("ProgramaComprovanteNaoFiscal");
}

void TOrvoECFClass::CarregaUnidadesMedida() { FUnidadesMedida = std::make_unique<TOrvoECFUnidadesMedida>(true); }

TOrvoECFUnidadeMedida* TOrvoECFClass::AchaUMDDescricao(const std::string& Descricao) {
  const std::string procurada = rtl::Utf8UpperCase(rtl::Trim(Descricao));
  for (TOrvoECFUnidadeMedida* u : UnidadesMedida())
    if (rtl::Utf8UpperCase(rtl::Trim(u->Descricao)) == procurada) return u;
  return nullptr;
}

TOrvoECFUnidadeMedida* TOrvoECFClass::AchaUMDIndice(const std::string& Indice) {
  return AcharPorIndice(UnidadesMedida(), Indice);
}

void TOrvoECFClass::ProgramaUnidadeMedida(std::string&) { ErroNaoImplementado("ProgramaUnidadeMedida"); }

// ---- Queries ----

std::string TOrvoECFClass::ModeloStr() { return FModeloStr; }
TDateTime TOrvoECFClass::DataHora() { return rtl::Now(); }
std::string TOrvoECFClass::NumCupom() { return Informacao(infNumCupom, ""); }
std::string TOrvoECFClass::NumECF() { return Informacao(infNumECF, "001"); }
std::string TOrvoECFClass::NumLoja() { return "001"; }
std::string TOrvoECFClass::NumSerie() { return Informacao(infNumSerie, ""); }
std::string TOrvoECFClass::NumSerieMFD() { return ""; }
std::string TOrvoECFClass::NumVersao() { return ""; }
double TOrvoECFClass::Subtotal() { return 0; }
double TOrvoECFClass::TotalPago() { return 0; }
std::string TOrvoECFClass::CNPJ() { return Informacao(infCNPJ, ""); }
std::string TOrvoECFClass::IE() { return Informacao(infIE, ""); }
std::string TOrvoECFClass::IM() { return ""; }
std::string TOrvoECFClass::Cliche() { return ""; }
std::string TOrvoECFClass::UsuarioAtual() { return ""; }
std::string TOrvoECFClass::SubModeloECF() { return ""; }
std::string TOrvoECFClass::PAF() { return ""; }
TDateTime TOrvoECFClass::DataMovimento() { return rtl::Now(); }
TDateTime TOrvoECFClass::DataHoraUltimaReducaoZ() { return 0; }
std::string TOrvoECFClass::NumCRO() { return Informacao(infNumCRO, "001"); }
std::string TOrvoECFClass::NumCCF() { return Informacao(infNumCCF, ""); }
std::string TOrvoECFClass::NumGNF() { return Informacao(infNumGNF, ""); }
std::string TOrvoECFClass::NumGRG() { return Informacao(infNumGRG, ""); }
std::string TOrvoECFClass::NumCDC() { return Informacao(infNumCDC, ""); }
std::string TOrvoECFClass::NumCFC() { return ""; }
std::string TOrvoECFClass::NumGNFC() { return ""; }
std::string TOrvoECFClass::NumCRZ() { return Informacao(infNumCRZ, "00000"); }
std::string TOrvoECFClass::NumCFD() { return ""; }
std::string TOrvoECFClass::NumNCN() { return ""; }
std::string TOrvoECFClass::NumCCDC() { return ""; }
std::string TOrvoECFClass::NumCOOInicial() { return Informacao(infNumCOOInicial, ""); }
int32_t TOrvoECFClass::NumUltItem() { return 0; }
std::string TOrvoECFClass::DadosUltimaReducaoZ() { ErroNaoImplementado("DadosUltimaReducaoZ"); }
TOrvoECFEstado TOrvoECFClass::Estado() { return FEstado; }
bool TOrvoECFClass::GavetaAberta() { return false; }
bool TOrvoECFClass::PoucoPapel() { return false; }
bool TOrvoECFClass::HorarioVerao() { return false; }
bool TOrvoECFClass::Arredonda() { return false; }
bool TOrvoECFClass::ChequePronto() { return true; }
bool TOrvoECFClass::ParamDescontoISSQN() { return !rtl::Trim(IM()).empty(); }
TOrvoECFTipoDocumento TOrvoECFClass::TipoUltimoDocumento() { return devices::docNenhum; }

// ---- Operations the base does not know ----

bool TOrvoECFClass::EmLinha(int32_t lTimeOut) { return FDevice ? FDevice->EmLinha(lTimeOut) : true; }
void TOrvoECFClass::AbreCupom() { ErroNaoImplementado("AbreCupom"); }
void TOrvoECFClass::AbreBilhetePassagem(const std::string&, const std::string&, const std::string&,
                                        const std::string&, TDateTime, const std::string&, const std::string&,
                                        devices::TOrvoECFTipoBilhete, const std::string&, const std::string&,
                                        const std::string&, const std::string&) {
  ErroNaoImplementado("AbreBilhetePassagem");
}
void TOrvoECFClass::LegendaInmetroProximoItem() { ErroNaoImplementado("LegendaInmetroProximoItem"); }
void TOrvoECFClass::VendeItem(const std::string&, const std::string&, const std::string&, double, double, double,
                              const std::string&, const std::string&, const std::string&, int32_t) {
  ErroNaoImplementado("VendeItem");
}
void TOrvoECFClass::VendeItemEx(const TOrvoECFVendeItemEx&) { ErroNaoImplementado("VendeItemEx"); }
void TOrvoECFClass::DescontoAcrescimoItemAnterior(double, const std::string&, const std::string&, int32_t) {
  ErroNaoImplementado("DescontoAcrescimoItemAnterior");
}
void TOrvoECFClass::SubtotalizaCupom(double, const std::string&) { ErroNaoImplementado("SubtotalizaCupom"); }
void TOrvoECFClass::CancelaDescontoAcrescimoSubTotal(char) { ErroNaoImplementado("CancelaDescontoAcrescimoSubTotal"); }
void TOrvoECFClass::EfetuaPagamento(const std::string&, double, const std::string&, bool, int32_t) {
  ErroNaoImplementado("EfetuaPagamento");
}
void TOrvoECFClass::EstornaPagamento(const std::string&, const std::string&, double, const std::string&) {
  ErroNaoImplementado("EstornaPagamento");
}
void TOrvoECFClass::FechaCupom(const std::string&, int32_t) { ErroNaoImplementado("FechaCupom"); }
void TOrvoECFClass::CancelaCupom(int32_t) { ErroNaoImplementado("CancelaCupom"); }
void TOrvoECFClass::CancelaItemVendido(int32_t) { ErroNaoImplementado("CancelaItemVendido"); }
void TOrvoECFClass::CancelaItemVendidoParcial(int32_t, double) { ErroNaoImplementado("CancelaItemVendidoParcial"); }
void TOrvoECFClass::CancelaDescontoAcrescimoItem(int32_t, const std::string&) {
  ErroNaoImplementado("CancelaDescontoAcrescimoItem");
}
void TOrvoECFClass::AbreNaoFiscal(const std::string&, const std::string&, const std::string&) {
  ErroNaoImplementado("AbreNaoFiscal");
}
void TOrvoECFClass::RegistraItemNaoFiscal(const std::string&, double, const std::string&) {
  ErroNaoImplementado("RegistraItemNaoFiscal");
}
void TOrvoECFClass::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string& MensagemRodape) {
  SubtotalizaCupom(DescontoAcrescimo, MensagemRodape);
}
void TOrvoECFClass::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                             const std::string& Observacao, bool ImprimeVinculado) {
  EfetuaPagamento(CodFormaPagto, Valor, Observacao, ImprimeVinculado, 0);
}
void TOrvoECFClass::FechaNaoFiscal(const std::string& Observacao, int32_t IndiceBMP) {
  FechaCupom(Observacao, IndiceBMP);
}
void TOrvoECFClass::CancelaNaoFiscal() { CancelaCupom(0); }
void TOrvoECFClass::CancelaItemNaoFiscal(int32_t) { ErroNaoImplementado("CancelaItemNaoFiscal"); }
int32_t TOrvoECFClass::EstornaCCD(bool) { ErroNaoImplementado("EstornaCCD"); }
void TOrvoECFClass::AbreGaveta() {
  throw EOrvoECFCMDInvalido(ComModelo("A Impressora %s não manipula Gavetas", ModeloStr()));
}
void TOrvoECFClass::LeituraX() { ErroNaoImplementado("LeituraX"); }
void TOrvoECFClass::LeituraXSerial(rtl::TStringList&) { ErroNaoImplementado("LeituraXSerial"); }
void TOrvoECFClass::ReducaoZ(TDateTime) { ErroNaoImplementado("ReducaoZ"); }
void TOrvoECFClass::AbreRelatorioGerencial(int32_t) { ErroNaoImplementado("AbreRelatorioGerencial"); }
void TOrvoECFClass::LinhaRelatorioGerencial(const std::string&, int32_t) {
  ErroNaoImplementado("LinhaRelatorioGerencial");
}
void TOrvoECFClass::AbreCupomVinculado(const std::string&, const std::string&, const std::string&, double) {
  ErroNaoImplementado("AbreCupomVinculado");
}
void TOrvoECFClass::LinhaCupomVinculado(const std::string&) { ErroNaoImplementado("LinhaCupomVinculado"); }
void TOrvoECFClass::SegundaViaVinculado() { ErroNaoImplementado("SegundaViaVinculado"); }
void TOrvoECFClass::ReimpressaoVinculado() { ErroNaoImplementado("ReimpressãoVinculado"); }
void TOrvoECFClass::FechaRelatorio() { ErroNaoImplementado("FechaRelatorio"); }
void TOrvoECFClass::ImprimeCheque(const std::string&, double, const std::string&, const std::string&, TDateTime,
                                  const std::string&) {
  throw EOrvoECFCMDInvalido(ComModelo("Rotina de Impressão de Cheques não implementada para Impressora %s ",
                                      ModeloStr()));
}
void TOrvoECFClass::CancelaImpressaoCheque() { ErroNaoImplementado("CancelaImpressaoCheque"); }
std::string TOrvoECFClass::LeituraCMC7() {
  throw EOrvoECFCMDInvalido(ComModelo("Rotina de Leitura de CMC7 de Cheques não implementada para Impressora %s ",
                                      ModeloStr()));
}
void TOrvoECFClass::MudaHorarioVerao() { ErroNaoImplementado("MudaHorarioVerao"); }
void TOrvoECFClass::MudaHorarioVerao(bool) { ErroNaoImplementado("MudaHorarioVerao(EHorarioVerao: Boolean)"); }
void TOrvoECFClass::MudaArredondamento(bool) { ErroNaoImplementado("MudaArredondamento"); }
void TOrvoECFClass::ImpactoAgulhas(int32_t) {
  throw EOrvoECFCMDInvalido(ComModelo("A Impressora %s não permite ajustar o Impacto das Agulhas", ModeloStr()));
}
void TOrvoECFClass::LeituraMemoriaFiscal(TDateTime, TDateTime, bool) { ErroNaoImplementado("LeituraMemoriaFiscal"); }
void TOrvoECFClass::LeituraMemoriaFiscal(int32_t, int32_t, bool) { ErroNaoImplementado("LeituraMemoriaFiscal"); }
void TOrvoECFClass::LeituraMemoriaFiscalSerial(TDateTime, TDateTime, rtl::TStringList&, bool) {
  ErroNaoImplementado("LeituraMemoriaFiscalSerial");
}
void TOrvoECFClass::LeituraMemoriaFiscalSerial(int32_t, int32_t, rtl::TStringList&, bool) {
  ErroNaoImplementado("LeituraMemoriaFiscalSerial");
}
void TOrvoECFClass::LeituraMFDSerial(TDateTime, TDateTime, rtl::TStringList&, TOrvoECFTipoDocumentoSet) {
  ErroNaoImplementado("LeituraMFDSerial");
}
void TOrvoECFClass::LeituraMFDSerial(int32_t, int32_t, rtl::TStringList&, TOrvoECFTipoDocumentoSet) {
  ErroNaoImplementado("LeituraMFDSerial");
}
void TOrvoECFClass::EspelhoMFD_DLL(TDateTime, TDateTime, const std::string&, TOrvoECFTipoDocumentoSet) {
  ErroNaoImplementado("EspelhoMFD_DLL");
}
void TOrvoECFClass::EspelhoMFD_DLL(int32_t, int32_t, const std::string&, TOrvoECFTipoDocumentoSet) {
  ErroNaoImplementado("EspelhoMFD_DLL");
}
void TOrvoECFClass::ArquivoMFD_DLL(TDateTime, TDateTime, const std::string&, TOrvoECFTipoDocumentoSet,
                                   devices::TOrvoECFFinalizaArqMFD) {
  ErroNaoImplementado("ArquivoMFD_DLL");
}
void TOrvoECFClass::ArquivoMFD_DLL(int32_t, int32_t, const std::string&, TOrvoECFTipoDocumentoSet,
                                   devices::TOrvoECFFinalizaArqMFD, devices::TOrvoECFTipoContador) {
  ErroNaoImplementado("ArquivoMFD_DLL");
}
void TOrvoECFClass::ArquivoMF_Binario_DLL(const std::string&) { ErroNaoImplementado("ArquivoMF_Binario_DLL"); }
void TOrvoECFClass::ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD, const std::string&, const std::string&,
                                           const std::string&) {
  ErroNaoImplementado("ArquivoMFD_Binario_DLL");
}
void TOrvoECFClass::IdentificaOperador(const std::string&) {}
void TOrvoECFClass::IdentificaPAF(const std::string&, const std::string&) { ErroNaoImplementado("IdentificaPAF"); }
std::string TOrvoECFClass::RetornaInfoECF(const std::string&) { ErroNaoImplementado("RetornaInfoECF"); }
bool TOrvoECFClass::DecodificaTexto(char, const std::string&, std::string&) {
  ErroNaoImplementado("DecodificaTexto");
}
void TOrvoECFClass::ProgramarBitmapPromocional(int32_t, const std::string&, devices::TOrvoAlinhamento) {
  ErroNaoImplementado("ProgramarBitmapPromocional");
}

// ---- Managerial reports and linked receipts in copies ----

namespace {
// The message mask with its values; the mask as written when it does not fit them.
std::string FormatarOuMascara(const std::string& mascara, std::initializer_list<rtl::FormatArg> valores) {
  try {
    return rtl::Format(mascara, valores);
  } catch (const std::exception&) {
    return mascara;
  }
}
}  // namespace

void TOrvoECFClass::RelatorioGerencial(const rtl::TStringList& Relatorio, int32_t Vias, int32_t Indice) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) throw EOrvoECFErro("Componente OrvoECF não associado");
  try {
    ecf->FechaRelatorio();
  } catch (const std::exception&) {
    // Only closes a report left open.
  }
  {
    const std::string msg_aguarde = MsgAguarde;
    rtl::ScopeExit restaurar([&]() noexcept { MsgAguarde = msg_aguarde; });
    MsgAguarde = "Abrindo Relatório Gerencial, aguarde %d seg";
    ecf->AbreRelatorioGerencial(Indice);
  }
  ImprimirVias([&] { ImprimirViasRelatorioGerencial(Relatorio, Vias, Indice); });
}

void TOrvoECFClass::CupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                   const std::string& CodComprovanteNaoFiscal, double Valor,
                                   const rtl::TStringList& Relatorio, int32_t Vias) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) throw EOrvoECFErro("Componente OrvoECF não associado");
  ecf->AbreCupomVinculado(COO, CodFormaPagto, CodComprovanteNaoFiscal, Valor);
  ImprimirVias([&] { ImprimirViasCupomVinculado(Relatorio, Vias); });
}

void TOrvoECFClass::ImprimirVias(const std::function<void()>& imprimir) {
  const bool retentar = Retentar;
  rtl::ScopeExit restaurar([&]() noexcept {
    FormMsgControla = true;
    Retentar = retentar;
  });
  Retentar = false;
  if (ExibeMensagem) {
    FormMsgControla = false;
    FormMsgDoProcedure(imprimir, 0);
  } else {
    imprimir();
  }
}

void TOrvoECFClass::ImprimirViasDocumento(const rtl::TStringList& Relatorio, int32_t Vias, bool vinculado) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) throw EOrvoECFErro("Componente OrvoECF não associado");
  const std::string documento = vinculado ? "Cupom Vinculado" : "Relatório Gerencial";
  const std::string texto = Relatorio.Text();
  for (int32_t via = 1; via <= Vias; ++via) {
    FormMsgPinta(FormatarOuMascara(MsgRelatorio, {documento, via}));
    if (vinculado)
      ecf->LinhaCupomVinculado(texto);
    else
      ecf->LinhaRelatorioGerencial(texto, 0);
    if (via < Vias) {
      ecf->PulaLinhas(0);
      ecf->CortaPapel(false);
      PausarEntreVias(via);
    }
  }
  FormMsgPinta("Fechando " + documento);
  ecf->FechaRelatorio();
}

void TOrvoECFClass::ImprimirViasRelatorioGerencial(const rtl::TStringList& Relatorio, int32_t Vias, int32_t) {
  ImprimirViasDocumento(Relatorio, Vias, false);
}

void TOrvoECFClass::ImprimirViasCupomVinculado(const rtl::TStringList& Relatorio, int32_t Vias) {
  ImprimirViasDocumento(Relatorio, Vias, true);
}

void TOrvoECFClass::PausarEntreVias(int32_t Via) {
  auto agora = [this] { return Relogio ? Relogio() : Agora(); };
  const TDateTime fim = agora() + PausaRelatorio * kSegundo;
  FTeclaFechar = 13;
  rtl::ScopeExit restaurar([&]() noexcept {
    FTeclaFechar = 0;
    FFormMsgEstado = fmsProcessando;
  });
  int32_t mostrado = -1;
  // The pause runs whether or not the waiting window is shown; only its closing key, or a stop of
  // the program, ends it early.
  while (FFormMsgEstado != fmsAbortado && !net::WaitsInterrupted()) {
    const double restante_ms = (fim - agora()) / kSegundo * 1000.0;
    if (restante_ms < 0.5) break;
    const auto faltam = static_cast<int32_t>(restante_ms / 1000.0);
    if (faltam != mostrado) {
      mostrado = faltam;
      FormMsgPinta(FormatarOuMascara(MsgPausaRelatorio, {Via, faltam}));
    }
    const int32_t passo = std::min<int32_t>(100, static_cast<int32_t>(std::lround(restante_ms)));
    if (Dormir)
      Dormir(passo);
    else
      rtl::PauseUnlessInterrupted(passo);
  }
}

void TOrvoECFClass::NotificarEstadoCheque(devices::TOrvoECFCHQEstado EstadoAtual, bool& Continuar) {
  if (OnChequeEstado) OnChequeEstado(EstadoAtual, Continuar);
}

// ---- The command exchange ----

std::string TOrvoECFClass::EnviaComando(const std::string& cmd) {
  std::string resultado;
  bool reservado = false;
  try {
    // The guard is claimed before anything of the exchange in progress is touched: a second
    // caller (another thread, or a handler re-entering) leaves the running command's label,
    // reply and busy flag as they are.
    bool livre = false;
    if (!FAguardandoResposta.compare_exchange_strong(livre, true)) throw EOrvoECFOcupado(kMsgOcupado);
    reservado = true;
    if (OnAguardandoRespostaChange) OnAguardandoRespostaChange();
    // Once the program is asked to stop, no command is begun: a pause of the driver cut short by
    // the stop is not followed by the next command.
    ExigirSemParada();
    AtivarPorta();
    GravaLog(ComandoLOG, true);
    if (FDevice && !FDevice->Ativo()) throw EOrvoECFNaoInicializado(kMsgNaoAtivo);
    try {
      VerEmLinha(3);
      FBytesRecebidos = 0;
      resultado = EnviaComando_ECF(cmd);
    } catch (...) {
      reservado = false;
      SetAguardandoResposta(false);
      IgnorarErroSemPapel = false;
      GravaLog("    RX <- " + RespostaComando, true);
      if (ControlePorta) DesativarPorta();
      throw;
    }
    reservado = false;
    SetAguardandoResposta(false);
    IgnorarErroSemPapel = false;
    GravaLog("    RX <- " + RespostaComando, true);
    if (ControlePorta) DesativarPorta();
  } catch (const EOrvoECFOcupado& e) {
    GravaLog("\r\n----------------- ERRO -----------------\r\n" + foundation::FiltrarPelaPaginaAnsi(e.what()) + "\r\n" +
             std::string(40, '-') + "\r\n");
    throw;
  } catch (const std::exception& e) {
    if (reservado) {
      SetAguardandoResposta(false);
      IgnorarErroSemPapel = false;
    }
    GravaLog("\r\n----------------- ERRO -----------------\r\n" + foundation::FiltrarPelaPaginaAnsi(e.what()) + "\r\n" +
             std::string(40, '-') + "\r\n");
    ComandoLOG.clear();
    // A wait the program's stop ended is told as the stop, whichever layer heard it first: the
    // port's read cancelled by it says only that it was cancelled (and may have heard the stop's
    // signal before the monitor took it).
    const bool parada = net::WaitsInterrupted() ||
                        (FDevice && FDevice->IsSerialPort() && FDevice->Serial().LastError() == ECANCELED);
    if (parada && !dynamic_cast<const EOrvoECFEsperaInterrompida*>(&e))
      throw EOrvoECFEsperaInterrompida(ComModelo(kMsgEsperaInterrompida, ModeloStr()));
    throw;
  }
  ComandoLOG.clear();
  return resultado;
}

std::string TOrvoECFClass::EnviaComando(const std::string& cmd, int32_t lTimeOut) {
  const int32_t anterior = TimeOut();
  SetTimeOut(std::max(anterior, lTimeOut));
  rtl::ScopeExit restaurar([&]() noexcept { SetTimeOut(anterior); });
  return EnviaComando(cmd);
}

std::string TOrvoECFClass::EnviaComando(const std::string& cmd, int32_t lTimeOut, int32_t lTempoInicioMsg) {
  const int32_t anterior = TempoInicioMsg;
  TempoInicioMsg = std::max(TempoInicioMsg, lTempoInicioMsg);
  rtl::ScopeExit restaurar([&]() noexcept { TempoInicioMsg = anterior; });
  return EnviaComando(cmd, lTimeOut);
}

std::string TOrvoECFClass::EnviaComando_ECF(const std::string&) { ErroNaoImplementado("EnviaComando_ECF"); }

bool TOrvoECFClass::TransmitirComando(const std::string& cmd) {
  if (!FDevice) return true;
  try {
    AtivarPorta();
    // The device sends nothing once the program is asked to stop: the stop is the answer.
    FDevice->EnviaString(cmd);
    GravaLog("                TX -> " + cmd, true);
    return true;
  } catch (const EOrvoECFEsperaInterrompida&) {
    throw;
  } catch (const std::exception&) {
    if (PerguntarRetentar(ComModelo(kMsgComandosNaoEnviados, ModeloStr()), "TransmitirComando")) return false;
    throw EOrvoECFSemResposta(ComModelo(kMsgErroAoEnviar, ModeloStr()));
  }
}

void TOrvoECFClass::LerResposta() {
  // No waiting window and no system-wide input blocking here: the wait runs directly.
  const bool cortada = ExecutarLeituraResposta();
  if (RespostaComando.rfind("OrvoErro:", 0) == 0) {
    RespostaComando = RespostaComando.size() > 10 ? RespostaComando.substr(10) : std::string();
    GravaLog("RespostaComando: " + RespostaComando, true);
    // Bytes that came and then stopped short of a reply: the printer answered, in a way that makes
    // no reply of its (another protocol or speed, a cut line), which is no silence. A wait cut off
    // at its ceiling (a printer that keeps sending, or stays busy) is one that does not answer.
    if (cortada) {
      throw EOrvoECFTimeOut(
          rtl::Format(kMsgRespostaIncompleta, {ModeloStr(), foundation::TrechoDaRespostaIlegivel(RespostaComando)}));
    }
    throw EOrvoECFTimeOut(ComModelo(kMsgNaoRespondendo, ModeloStr()));
  }
}

bool TOrvoECFClass::ExecutarLeituraResposta() {
  if (!FDevice) return false;
  rtl::ScopeExit fim([&]() noexcept {
    AguardaImpressao = false;
    try {
      if (OnMsgAguarde) OnMsgAguarde("");
    } catch (...) {
      // The application's message handler cannot stop the end of the wait.
    }
  });
  RespostaComando.clear();
  const bool janela = FFormMsgExiste && FormMsgControla;
  TDateTime limite = Agora() + TimeOut() * kSegundo;
  // Whatever the printer does (keeps sending, answers "busy", acknowledges without ending), the
  // whole wait of one reply ends at this ceiling.
  TDateTime teto = Agora() + kVezesDoTempoLimiteDaResposta * std::max(TimeOut(), 1) * kSegundo;
  auto limitar = [&] { limite = std::min(limite, teto); };
  const TDateTime hora_mensagem = Agora() + TempoInicioMsg * kSegundo;
  bool leitura_concluida = false;
  bool feito = false;
  while (!feito) {
    // The program is ending: the wait ends now, whatever it waits for.
    ExigirSemParada();
    TDateTime agora = Agora();
    if (janela && agora >= hora_mensagem) {
      const auto restam = static_cast<int32_t>(std::floor((limite - agora) / kSegundo));
      std::string mensagem = MsgTrabalhando;
      if (TimeOut() - restam > 1) {
        try {
          mensagem = rtl::Format(MsgAguarde, {restam});
        } catch (const std::exception&) {
          mensagem = MsgAguarde;
        }
      }
      FormMsgPinta(mensagem);
    }
    if (agora > limite) {
      if (Retentar && PerguntarRetentar(ComModelo(kMsgPerguntaNaoRespondendo, ModeloStr()), "LerResposta")) {
        limite = Agora() + TimeOut() * kSegundo;
        teto = Agora() + kVezesDoTempoLimiteDaResposta * std::max(TimeOut(), 1) * kSegundo;
      }
      if (Agora() > limite) {
        const bool cortada = !leitura_concluida && !RespostaComando.empty() && limite < teto;
        RespostaComando = "OrvoErro: " + RespostaComando;
        return cortada;
      }
    }
    if (!leitura_concluida) {
      try {
        RespostaComando += FDevice->LeString(100, 0, "");
        if (static_cast<int32_t>(RespostaComando.size()) != FBytesRecebidos) {
          // The deadline counts from the last byte, up to the ceiling.
          limite = Agora() + TimeOut() * kSegundo;
          FBytesRecebidos = static_cast<int32_t>(RespostaComando.size());
        }
      } catch (const std::exception&) {
        // The program is ending, or the port hung up (the driver closed it): the wait ends with
        // the port's failure, not at the time-out.
        if (net::WaitsInterrupted() || (FDevice->IsSerialPort() && !FDevice->Serial().IsOpen())) throw;
        Pausa(10);
      }
      if (RespostaComando.size() > kTamanhoMaximoDaResposta) {
        RespostaComando.clear();
        RespostaComando.shrink_to_fit();
        throw EOrvoECFSemResposta(rtl::Format(kMsgRespostaGrandeDemais, {ModeloStr(), std::to_string(kTamanhoMaximoDaResposta)}));
      }
      leitura_concluida = VerificaFimLeitura(RespostaComando, limite);
      limitar();
    } else if (AguardaImpressao) {
      feito = VerificaFimImpressao(limite);
      limitar();
      // A port the driver closed while asking whether the print ended hung up: no later pass
      // can learn more.
      if (!feito && FDevice->IsSerialPort() && !FDevice->Serial().IsOpen())
        throw EOrvoECFSemResposta("Erro lendo a porta " + FDevice->Porta() + ": " + FDevice->Serial().LastErrorDesc());
      if (!feito) Pausa(200);
    } else {
      feito = true;
    }
  }
  return false;
}

bool TOrvoECFClass::VerificaFimLeitura(std::string&, TDateTime&) {
  throw EOrvoECFErro(ComModelo("Erro Function VerificaFimLeitura não implementada em %s ", ModeloStr()));
}

bool TOrvoECFClass::VerificaFimImpressao(TDateTime&) { return EmLinha(1); }

void TOrvoECFClass::VerEmLinha(int32_t lTimeOut) {
  for (;;) {
    if (EmLinha(lTimeOut)) return;
    if (!Retentar) break;
    if (!PerguntarRetentar(ComModelo(kMsgNaoPronta, ModeloStr()), "VerEmLinha")) break;
  }
  throw EOrvoECFSemResposta(ComModelo(kMsgNaoEmLinha, ModeloStr()));
}

void TOrvoECFClass::GravaLog(const std::string& AString, bool Traduz) {
  // Nobody takes the line: a reply's control bytes are not spelled out for nothing.
  if (!OnGravarLog && ArqLOG.empty()) return;
  const std::string linha = Traduz ? TraduzirControles(AString) : AString;
  if (OnGravarLog) {
    bool tratado = false;
    OnGravarLog(linha, tratado);
    if (tratado) return;
  }
  if (ArqLOG.empty()) return;
  foundation::GravarLinhaDeLog(ArqLOG, "-- " + rtl::FormatDateTime("dd/mm hh:nn:ss:zzz", rtl::Now()) + " " + linha,
                               false);
}

void TOrvoECFClass::AtivarPorta() {
  if (FDevice && !FDevice->Ativo()) {
    GravaLog("   Ativando a porta: " + FDevice->Porta());
    FDevice->Ativar();
  }
}

void TOrvoECFClass::DesativarPorta() {
  if (FDevice) {
    GravaLog("   Desativando a porta: " + FDevice->Porta());
    FDevice->Desativar();
  }
}

bool TOrvoECFClass::PerguntarRetentar(const std::string& Mensagem, const std::string& Situacao) {
  // The program is ending: nothing is tried again, so nothing more goes to the printer.
  if (net::WaitsInterrupted()) return false;
  bool resposta = false;
  if (OnMsgRetentar) {
    OnMsgRetentar(Mensagem, Situacao, resposta);
  } else if (Retentar) {
    // Nobody is there to answer a dialog: the answer is No, and the log says so.
    GravaLog("   " + Situacao + ": " + Mensagem + " Deseja tentar novamente ? Não (sem operador para responder)");
  }
  return resposta;
}

bool TOrvoECFClass::AtivarSerial(const std::string& Quebra) {
  if (FAtivo) return false;
  if (!FDevice || !FDevice->IsSerialPort())
    throw EOrvoECFErro("A impressora: " + ModeloStr() + " requer" + Quebra + "Porta Serial:  (COM1, COM2, COM3, ...)");
  FDevice->SetHandShake(devices::hsRTS_CTS);
  TOrvoECFClass::Ativar();
  return true;
}

void TOrvoECFClass::TransmitirQuadro(const std::string& Quadro) {
  if (FDevice) FDevice->Serial().DeadlockTimeout = 2000;
  while (ComandoEnviado.empty()) {
    if (FDevice) {
      try {
        FDevice->Limpar();
      } catch (const std::exception&) {
        // Nothing waiting to be discarded.
      }
    }
    if (TransmitirComando(Quadro)) ComandoEnviado = Quadro;
  }
}

TOrvoRespostaAviso TOrvoECFClass::Perguntar(const std::string& Texto) {
  if (OnPergunta) return OnPergunta(Texto);
  GravaLog("   " + Texto + " Não (sem operador para responder)", true);
  return TOrvoRespostaAviso::Nao;
}

void TOrvoECFClass::AvisarPoucoPapel(const std::string& Mensagem) {
  if (MsgPoucoPapel < 0) return;
  const TDateTime agora = rtl::Now();
  if (agora <= FDataUltimoPoucoPapel + MsgPoucoPapel * kSegundo) return;
  if (OnMsgPoucoPapel)
    OnMsgPoucoPapel();
  else
    GravaLog("   " + (Mensagem.empty() ? std::string("Detectado pouco papel") : Mensagem));
  FDataUltimoPoucoPapel = agora;
}

void TOrvoECFClass::TratarFimDePapel() {
  if (IgnorarErroSemPapel) return;
  if (OnErrorSemPapel)
    OnErrorSemPapel();
  else
    throw EOrvoECFSemPapel(kMsgFimDePapel);
}

void TOrvoECFClass::EnviarTextoPorLinhas(const std::string& Texto, const std::string& Prefixo) {
  // The lines are measured in characters and each goes to the printer in its code page; the
  // formatting bytes of the tags come back as they went in.
  const std::string texto = Texto.empty() ? std::string(static_cast<size_t>(std::max(Colunas, 0)), ' ') : Texto;
  rtl::TStringList linhas;
  linhas.SetText(FatiarEmLinhasECF(texto, Colunas));
  for (int i = 0; i < linhas.Count(); ++i) {
    EnviaComando(Prefixo + TextoFixoECF(linhas[i], Colunas), 6);
    if (!Termica) Pausa(100);
    try {
      EmLinha(1);
    } catch (const std::exception&) {
      // Only a pause for the printer; its answer does not matter.
    }
  }
}

bool TOrvoECFClass::FormMsgDoProcedure(const TOrvoFormMsgProcedure& AProcedure, uint16_t TeclaParaFechar) {
  if (FFormMsgExiste) throw EOrvoECFErro("Erro. Chamada recurssiva de FormMsgDoProcedure");
  FFormMsgExiste = true;
  FTeclaFechar = TeclaParaFechar;
  FFormMsgEstado = fmsProcessando;
  std::string excecao;
  try {
    if (AProcedure) AProcedure();
  } catch (const std::exception& e) {
    excecao = e.what();
    if (excecao.empty()) excecao = "Erro";
  }
  if (OnMsgAguarde) OnMsgAguarde("");
  FFormMsgEstado = FFormMsgEstado == fmsProcessando ? fmsConcluido : fmsAbortado;
  FFormMsgExiste = false;
  FTeclaFechar = 0;
  if (!excecao.empty()) throw EOrvoECFErro(excecao);
  return true;
}

void TOrvoECFClass::FormMsgPinta(const std::string& Texto) {
  if (OnMsgAguarde) OnMsgAguarde(Texto);
}

// ---- Base default operations ----

bool TOrvoECFClass::TestaPodeAbrirCupom() {
  const TOrvoECFEstado estado = Estado();
  switch (estado) {
    case devices::estLivre:
      return true;
    case devices::estNaoInicializada:
      throw EOrvoECFCMDInvalido("Impressora nao foi Inicializada (Ativo = false)");
    case devices::estVenda:
      throw EOrvoECFCMDInvalido("Cupom Fiscal aberto");
    case devices::estBloqueada:
      throw EOrvoECFCMDInvalido("Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00");
    case devices::estRequerZ:
      throw EOrvoECFCMDInvalido("Redução Z de dia anterior não emitida.\n Imprima uma Redução Z para poder vender");
    case devices::estRequerX:
      throw EOrvoECFCMDInvalido(ComModelo(
          "A impressora %s requer Leitura X todo inicio de dia.\n Imprima uma Leitura X para poder vender", ModeloStr()));
    default:
      throw EOrvoECFCMDInvalido(
          rtl::Format("Estado da impressora %s  é \r\n %s (não é Livre) ", {ModeloStr(), NomeEstadoECF(estado)}));
  }
}

void TOrvoECFClass::CorrigeEstadoErro(bool Reducao) {
  switch (Estado()) {
    case devices::estVenda:
    case devices::estPagamento:
      CancelaCupom(0);
      break;
    case devices::estRelatorio:
      FechaRelatorio();
      break;
    case devices::estBloqueada:
      throw EOrvoECFCMDInvalido("Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00");
    case devices::estRequerZ:
      if (Reducao) {
        try {
          ReducaoZ(rtl::Now());
        } catch (const std::exception&) {
          CancelaCupom(0);
          try {
            ReducaoZ(rtl::Now());
          } catch (const std::exception&) {
            // The second try's error is not reported: the closing attempts below still run.
          }
        }
      }
      break;
    case devices::estRequerX:
      LeituraX();
      break;
    case devices::estNaoFiscal:
      CancelaNaoFiscal();
      break;
    default:
      break;
  }
  auto tentar = [this](const std::function<void()>& passo) {
    try {
      if (Estado() != devices::estLivre) passo();
    } catch (const std::exception&) {
      // A closing attempt that does not apply to the printer's state fails; the next is tried.
    }
  };
  tentar([this] { FechaNaoFiscal("", 0); });
  tentar([this] { CancelaNaoFiscal(); });
  tentar([this] { FechaRelatorio(); });
}

void TOrvoECFClass::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                      const std::string& Obs, int32_t IndiceBMP) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) ErroNaoImplementado("NaoFiscalCompleto");
  ecf->AbreNaoFiscal("", "", "");
  try {
    ecf->RegistraItemNaoFiscal(CodCNF, Valor, "");
    ecf->SubtotalizaNaoFiscal(0, "");
    ecf->EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor, "", false);
    ecf->FechaNaoFiscal(Obs, IndiceBMP);
  } catch (const std::exception&) {
    try {
      ecf->CancelaNaoFiscal();
    } catch (const std::exception&) {
      // The first error is the one the caller needs.
    }
    throw;
  }
}

void TOrvoECFClass::Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                            const std::string& DescricaoFPG, int32_t IndiceBMP) {
  TOrvoECFComprovanteNaoFiscal* cnf = AchaCNFDescricao(DescricaoCNF, true, true);
  if (!cnf)
    throw EOrvoECFErro(rtl::Format("Não existe nenhum Comprovante Não Fiscal cadastrado como: \"%s\" ", {DescricaoCNF}));
  TOrvoECFFormaPagamento* fpg = AchaFPGDescricao(DescricaoFPG, true, true, false);
  if (!fpg)
    throw EOrvoECFErro(rtl::Format("Não existe nenhuma Forma de Pagamento cadastrada como: \"%s\" ", {DescricaoFPG}));
  NaoFiscalCompleto(cnf->Indice, Valor, fpg->Indice, Obs, IndiceBMP);
}

void TOrvoECFClass::Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                               const std::string& DescricaoFPG, int32_t IndiceBMP) {
  Sangria(Valor, Obs, DescricaoCNF, DescricaoFPG, IndiceBMP);
}

void TOrvoECFClass::PreparaTEF() {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) return;
  try {
    ecf->FechaRelatorio();
  } catch (const std::exception&) {
    // No report open: nothing to close.
  }
  ecf->CarregaAliquotas();
  ecf->CarregaFormasPagamento();
  ecf->CarregaComprovantesNaoFiscais();
}

void TOrvoECFClass::PulaLinhas(int32_t NumLinhas) {
  const int32_t linhas = NumLinhas == 0 ? LinhasEntreCupons : NumLinhas;
  LinhaRelatorioGerencial(std::string(static_cast<size_t>(std::max(linhas, 0)), '\n'), 0);
}

void TOrvoECFClass::CortaPapel(bool) { LinhaRelatorioGerencial("\n\n\n", 0); }

std::string TOrvoECFClass::NumReducoesZRestantes() {
  rtl::TStringList linhas;
  LeituraXSerial(linhas);
  for (int i = linhas.Count() - 1; i >= 0; --i) {
    if (rtl::Utf8UpperCase(linhas[i]).find("REDUÇÕES RESTANTES:") == std::string::npos) continue;
    std::string coluna;
    // Characters 30 to 69 of the line.
    int posicao = 0;
    size_t p = 0;
    const std::string& linha = linhas[i];
    while (p < linha.size()) {
      size_t inicio = p;
      rtl::NextCodePoint(linha, p);
      ++posicao;
      if (posicao >= 30 && posicao <= 69) coluna += linha.substr(inicio, p - inicio);
    }
    return rtl::Trim(foundation::FiltrarDigitos(rtl::Trim(coluna)));
  }
  return "";
}

TDateTime TOrvoECFClass::DataHoraSB() {
  const int32_t n = static_cast<int32_t>(InteiroDaResposta(NumCRZ(), "NumCRZ", std::nullopt));
  rtl::TStringList linhas;
  LeituraMemoriaFiscalSerial(n, n, linhas, false);
  int i = 0;
  while (i < linhas.Count() && linhas[i].find("SOFTWARE B") == std::string::npos) ++i;
  if (i >= linhas.Count()) return 0;
  auto ehVersao = [](const std::string& l) {
    if (l.size() < 8) return false;
    auto d = [&](size_t k) { return l[k] >= '0' && l[k] <= '9'; };
    return d(0) && d(1) && l[2] == '.' && d(3) && d(4) && l[5] == '.' && d(6) && d(7);
  };
  std::string versao;
  for (++i; i < linhas.Count(); ++i) {
    const std::string l = linhas[i];
    if (rtl::Trim(l).empty()) {
      if (versao.empty()) continue;
      break;
    }
    if (!ehVersao(l)) break;
    versao = l;
  }
  if (versao.empty()) return 0;
  const size_t barra = versao.find('/');
  const size_t dois_pontos = versao.find(':');
  const std::string data = barra == std::string::npos || barra < 2 ? std::string() : versao.substr(barra - 2, 10);
  const std::string hora =
      dois_pontos == std::string::npos || dois_pontos < 2 ? std::string() : versao.substr(dois_pontos - 2, 8);
  TDateTime quando = 0;
  if (!rtl::TryStrToDateTime(data + " " + hora, quando, rtl::BrazilianFormatSettings()))
    RespostaIlegivel("DataHoraSB", versao);
  return quando;
}

const char* NomeTotalizador(TTotalizador Totalizador) {
  static const char* const kNomes[] = {"GrandeTotal",
                                       "VendaBruta",
                                       "TotalTroco",
                                       "TotalAcrescimos",
                                       "TotalCancelamentos",
                                       "TotalCancelamentosEmAberto",
                                       "TotalDescontos",
                                       "TotalSubstituicaoTributaria",
                                       "TotalNaoTributado",
                                       "TotalIsencao",
                                       "TotalNaoFiscal",
                                       "TotalAcrescimosISSQN",
                                       "TotalCancelamentosISSQN",
                                       "TotalCancelamentosEmAbertoISSQN",
                                       "TotalDescontosISSQN",
                                       "TotalIsencaoISSQN",
                                       "TotalNaoTributadoISSQN",
                                       "TotalSubstituicaoTributariaISSQN",
                                       "TotalAcrescimosOPNF",
                                       "TotalCancelamentosOPNF",
                                       "TotalDescontosOPNF"};
  static_assert(std::size(kNomes) == totDescontosOPNF + 1, "one name for each totaliser");
  const auto i = static_cast<size_t>(Totalizador);
  return i < std::size(kNomes) ? kNomes[i] : "";
}

double TOrvoECFClass::Total(TTotalizador Totalizador) {
  bool lido = false;
  double total = 0;
  for (const TRegistroTotalizador& linha : Totalizadores()) {
    if (linha.Totalizador != Totalizador) continue;
    total += LerTotalizador(linha);
    lido = true;
  }
  return lido ? total : TotalSemRegistro(Totalizador);
}

double TOrvoECFClass::TotalSemRegistro(TTotalizador Totalizador) {
  double total = 0;
  if (Totalizador != totNaoFiscal) return total;
  try {
    LerTotaisComprovanteNaoFiscal();
    for (const TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscais()) total += c->Total;
  } catch (const std::exception&) {
    // What was summed so far stands.
  }
  return total;
}

double TOrvoECFClass::LerTotalizador(const TRegistroTotalizador&) { return 0; }

std::string TOrvoECFClass::Informacao(TInformacaoECF AInformacao, const std::string& APadrao) {
  for (const TRegistroInformacao& linha : Informacoes())
    if (linha.Informacao == AInformacao) return LerInformacao(linha);
  return APadrao;
}

std::string TOrvoECFClass::LerInformacao(const TRegistroInformacao&) { return ""; }

void TOrvoECFClass::PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string& DirArquivos,
                                     const std::string& NumeroSerie) {
  const std::string serie = NumeroSerie.empty() ? NumSerie() : NumeroSerie;
  std::string pasta = DirArquivos;
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  TDateTime dia = DataInicial;
  do {
    ArquivoMFD_DLL(dia, dia, pasta + CompoeNomeArquivoCAT52(RFDID, serie, dia),
                   TOrvoECFTipoDocumentoSet{devices::docTodos}, devices::finNFPTDM);
    dia += 1;
  } while (dia <= DataFinal);
}

std::string TOrvoECFClass::TraduzirTag(const std::string&) { return ""; }

std::string TOrvoECFClass::TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) {
  const std::string tag = rtl::Utf8LowerCase(ATag);
  return TraduzirTag(tag) + Conteudo + TraduzirTag("</" + tag.substr(std::min<size_t>(1, tag.size())));
}

bool TOrvoECFClass::PossuiTagCodBarra(const std::string& ATexto) {
  for (const char* tag : {"<ean8>", "<ean13>", "<std>", "<inter>", "<code11>", "<code39>", "<code93>", "<code128>",
                          "<upca>", "<upce>", "<codabar>", "<msi>", "<code128a>", "<code128b>", "<code128c>",
                          "<qrcode>"})
    if (ATexto.find(tag) != std::string::npos) return true;
  return false;
}

std::string TOrvoECFClass::CodificarPaginaDeCodigoECF(const std::string& ATexto) {
  if (PaginaDeCodigo == 850) return rtl::Utf8ToCp850(foundation::FiltrarPelaPaginaAnsi(ATexto));
  if (PaginaDeCodigo == 1252) return rtl::Utf8ToCp1252(foundation::FiltrarPelaPaginaAnsi(ATexto));
  return rtl::Utf8ToCp1252(foundation::RemoverAcentuacao(ATexto));
}

std::string TOrvoECFClass::DecodificarPaginaDeCodigoECF(const std::string& ATexto) {
  if (PaginaDeCodigo == 850) return rtl::Cp850ToUtf8(ATexto);
  return rtl::Cp1252ToUtf8(ATexto);
}

std::string TOrvoECFClass::TextoDaPaginaECF(const std::string& ATexto) {
  return rtl::IsValidUtf8(ATexto) ? ATexto : DecodificarPaginaDeCodigoECF(ATexto);
}

// The exact way back of DecodificarPaginaDeCodigoECF: nothing filtered, so the bytes of a text
// the component already converted (and the formatting bytes in it) come back unchanged.
std::string TOrvoECFClass::NaPaginaDeCodigoECF(const std::string& ATexto) {
  if (PaginaDeCodigo == 850) return rtl::Utf8ToCp850(ATexto);
  return rtl::Utf8ToCp1252(ATexto);
}

std::string TOrvoECFClass::FatiarEmLinhasECF(const std::string& ATexto, int Largura, int MaximoDeLinhas,
                                             bool Preencher) {
  return NaPaginaDeCodigoECF(
      foundation::FatiarEmLinhas(TextoDaPaginaECF(ATexto), Largura, MaximoDeLinhas, Preencher));
}

std::string TOrvoECFClass::TextoCortadoECF(const std::string& ATexto, int Maximo) {
  const int tamanho = rtl::Utf8Length(TextoDaPaginaECF(ATexto));
  return TextoFixoECF(ATexto, std::min(tamanho, Maximo));
}

std::string TOrvoECFClass::TextoFixoECF(const std::string& ATexto, int Largura, char32_t Preenchimento) {
  if (Largura <= 0) return {};
  std::string bytes;
  if (!rtl::IsValidUtf8(ATexto))
    // Converted by the component already: back to the code page unfiltered.
    bytes = NaPaginaDeCodigoECF(
        foundation::CompletarADireita(DecodificarPaginaDeCodigoECF(ATexto), Largura, Preenchimento));
  else if (rtl::IsAscii(ATexto))
    // Nothing to convert; the formatting bytes of the tags stay as they are.
    bytes = NaPaginaDeCodigoECF(foundation::CompletarADireita(ATexto, Largura, Preenchimento));
  else
    bytes = CodificarPaginaDeCodigoECF(foundation::CompletarADireita(ATexto, Largura, Preenchimento));
  // One byte a character: the field is exactly its width.
  const std::string preenchimento = NaPaginaDeCodigoECF(foundation::CompletarADireita("", 1, Preenchimento));
  bytes.resize(std::min(bytes.size(), static_cast<size_t>(Largura)));
  while (bytes.size() < static_cast<size_t>(Largura)) bytes += preenchimento.empty() ? ' ' : preenchimento[0];
  return bytes;
}

namespace {
// One figure of the Z record: a figure the driver does not give stays not informed; an answer of
// the printer that does not read is the named error, never a figure left out.
void LerSeInformado(const std::function<void()>& passo) {
  try {
    passo();
  } catch (const EOrvoECFRespostaIlegivel&) {
    throw;
  } catch (const std::exception&) {
  }
}
}  // namespace

std::string TOrvoECFClass::DadosReducaoZ() {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  TOrvoECFDadosRZ& rz = *FDadosReducaoZClass;
  PrepararDadosRZ();
  if (!ecf) {
    rz.CalculaValoresVirtuais();
    return rz.MontaDadosReducaoZ();
  }
  auto ler = LerSeInformado;
  // A counter the driver leaves blank stays 0; any other text that is no number is the printer's
  // unreadable answer.
  auto inteiro = [](const std::string& texto, std::string_view campo) {
    return static_cast<int32_t>(InteiroDaResposta(texto, campo));
  };
  ler([&] { rz.SetDataDoMovimento(ecf->DataMovimento()); });
  ler([&] { rz.NumeroCOOInicial = ecf->NumCOOInicial(); });
  ler([&] { rz.COO = inteiro(ecf->NumCupom(), "NumCupom"); });
  ler([&] { rz.GNF = inteiro(ecf->NumGNF(), "NumGNF"); });
  ler([&] { rz.CRO = inteiro(ecf->NumCRO(), "NumCRO"); });
  ler([&] { rz.CRZ = inteiro(ecf->NumCRZ(), "NumCRZ"); });
  ler([&] { rz.CCF = inteiro(ecf->NumCCF(), "NumCCF"); });
  ler([&] { rz.CDC = inteiro(ecf->NumCDC(), "NumCDC"); });
  ler([&] { rz.CFC = inteiro(ecf->NumCFC(), "NumCFC"); });
  ler([&] { rz.GRG = inteiro(ecf->NumGRG(), "NumGRG"); });
  ler([&] { rz.GNFC = inteiro(ecf->NumGNFC(), "NumGNFC"); });
  ler([&] { rz.CFD = inteiro(ecf->NumCFD(), "NumCFD"); });
  ler([&] { rz.NCN = inteiro(ecf->NumNCN(), "NumNCN"); });
  ler([&] { rz.CCDC = inteiro(ecf->NumCCDC(), "NumCCDC"); });
  ler([&] { rz.ValorGrandeTotal = ecf->GrandeTotal(); });
  ler([&] { rz.ValorVendaBruta = ecf->VendaBruta(); });
  ler([&] { rz.CancelamentoICMS = ecf->TotalCancelamentos() + ecf->TotalCancelamentosEmAberto(); });
  ler([&] { rz.DescontoICMS = ecf->TotalDescontos(); });
  ler([&] { rz.AcrescimoICMS = ecf->TotalAcrescimos(); });
  ler([&] { rz.CancelamentoISSQN = ecf->TotalCancelamentosISSQN() + TotalCancelamentosEmAbertoISSQN(); });
  ler([&] { rz.DescontoISSQN = ecf->TotalDescontosISSQN(); });
  ler([&] { rz.AcrescimoISSQN = ecf->TotalAcrescimosISSQN(); });
  ler([&] { rz.CancelamentoOPNF = ecf->TotalCancelamentosOPNF(); });
  ler([&] { rz.DescontoOPNF = ecf->TotalDescontosOPNF(); });
  ler([&] { rz.AcrescimoOPNF = ecf->TotalAcrescimosOPNF(); });
  ler([&] {
    ecf->CarregaAliquotas();
    ecf->LerTotaisAliquota();
    for (const TOrvoECFAliquota* a : Aliquotas()) {
      if (a->Aliquota > 0 || foundation::ContemSoDigitos(a->Indice)) {
        auto copia = std::make_unique<TOrvoECFAliquota>();
        copia->Assign(*a);
        rz.AdicionaAliquota(copia.release());
      }
    }
  });
  ler([&] { rz.SubstituicaoTributariaICMS = ecf->TotalSubstituicaoTributaria(); });
  ler([&] { rz.IsentoICMS = ecf->TotalIsencao(); });
  ler([&] { rz.NaoTributadoICMS = ecf->TotalNaoTributado(); });
  ler([&] { rz.SubstituicaoTributariaISSQN = ecf->TotalSubstituicaoTributariaISSQN(); });
  ler([&] { rz.IsentoISSQN = ecf->TotalIsencaoISSQN(); });
  ler([&] { rz.NaoTributadoISSQN = ecf->TotalNaoTributadoISSQN(); });
  ler([&] {
    ecf->CarregaComprovantesNaoFiscais();
    ecf->LerTotaisComprovanteNaoFiscal();
    for (const TOrvoECFComprovanteNaoFiscal* c : ComprovantesNaoFiscais()) {
      auto copia = std::make_unique<TOrvoECFComprovanteNaoFiscal>();
      copia->Assign(*c);
      rz.TotalizadoresNaoFiscais.Add(copia.release());
    }
    rz.TotalOperacaoNaoFiscal = ecf->TotalNaoFiscal();
  });
  ler([&] {
    ecf->CarregaRelatoriosGerenciais();
    for (const TOrvoECFRelatorioGerencial* r : RelatoriosGerenciais()) {
      auto copia = std::make_unique<TOrvoECFRelatorioGerencial>();
      copia->Assign(*r);
      rz.RelatorioGerencial.Add(copia.release());
    }
  });
  ler([&] {
    ecf->CarregaFormasPagamento();
    ecf->LerTotaisFormaPagamento();
    for (const TOrvoECFFormaPagamento* f : FormasPagamento()) {
      auto copia = std::make_unique<TOrvoECFFormaPagamento>();
      copia->Assign(*f);
      rz.MeiosDePagamento.Add(copia.release());
    }
    rz.TotalTroco = TotalTroco();
  });
  rz.CalculaValoresVirtuais();
  return rz.MontaDadosReducaoZ();
}

void TOrvoECFClass::PrepararDadosRZ() {
  TOrvoECFDadosRZ& rz = *FDadosReducaoZClass;
  rz.Clear();
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) return;
  auto ler = LerSeInformado;
  ler([&] { rz.DataDaImpressora = ecf->DataHora(); });
  ler([&] { rz.NumeroDeSerie = ecf->NumSerie(); });
  ler([&] { rz.NumeroDeSerieMFD = ecf->NumSerieMFD(); });
  ler([&] { rz.NumeroDoECF = ecf->NumECF(); });
  ler([&] { rz.NumeroDaLoja = ecf->NumLoja(); });
}

// ---- The port lent to a maker's library ----

TOrvoECFPortaEmprestada::TOrvoECFPortaEmprestada(TOrvoECFClass& Driver, std::function<void(bool)> Devolucao)
    : FDriver(Driver), FDevolucao(std::move(Devolucao)), FEstavaAtivo(Driver.Ativo()) {}

TOrvoECFPortaEmprestada::~TOrvoECFPortaEmprestada() {
  if (FDevolvida) return;
  try {
    Devolver();
  } catch (const std::exception& e) {
    // The operation's own failure is the one the caller gets.
    FDriver.GravaLog("   Erro ao devolver a porta: " + std::string(e.what()));
  }
}

void TOrvoECFPortaEmprestada::Devolver() {
  if (FDevolvida) return;
  FDevolvida = true;
  FDevolucao(FEstavaAtivo);
}

}  // namespace orvo::ecf
