// ecf/fiscnet/orvo_ecf_fiscnet.cpp — the FiscNET driver: construction, activation, the command
// path, the register primitives, indicators, dates, the state and the read accessors.
#include "ecf/fiscnet/orvo_ecf_fiscnet.h"
#include "ecf/ecf_utils.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

void PausaFiscNET(int ms) {
  if (ms > 0) PausaDoECF(ms);
}

int DoisDigitosFiscNET(const std::string& t, size_t pos) {
  if (pos + 2 > t.size() || !std::isdigit(static_cast<unsigned char>(t[pos])) ||
      !std::isdigit(static_cast<unsigned char>(t[pos + 1])))
    return -1;
  return (t[pos] - '0') * 10 + (t[pos + 1] - '0');
}

// A date "dd/mm/yyyy" as the printer writes it.
TDateTime DataFiscNET(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  TDateTime d = 0;
  const int dia = DoisDigitosFiscNET(t, 0), mes = DoisDigitosFiscNET(t, 3);
  int32_t ano = 0;
  if (t.size() != 10 || t[2] != '/' || t[5] != '/' || dia < 0 || mes < 0 || !rtl::TryStrToInt(t.substr(6), ano) ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(ano), static_cast<uint16_t>(mes), static_cast<uint16_t>(dia), d))
    throw EOrvoECFRespostaIlegivel("'" + t + "' não é uma data válida");
  return d;
}

// The date with hour, minute and second from positions 1-2, 4-5 and 7-8 of the time text.
TDateTime ComHoraFiscNET(TDateTime data, const std::string& hora) {
  const int h = DoisDigitosFiscNET(hora, 0), n = DoisDigitosFiscNET(hora, 3), s = DoisDigitosFiscNET(hora, 6);
  TDateTime t = 0;
  if (h < 0 || n < 0 || s < 0 ||
      !rtl::TryEncodeTime(static_cast<uint16_t>(h), static_cast<uint16_t>(n), static_cast<uint16_t>(s), 0, t))
    throw EOrvoECFRespostaIlegivel("'" + hora + "' não é uma hora válida");
  return static_cast<double>(static_cast<int64_t>(data)) + t;
}

bool ContemFiscNET(const std::exception& e, const char* parte) {
  return std::string(e.what()).find(parte) != std::string::npos;
}

}  // namespace

// ---- Construction ----

TOrvoECFFiscNET::TOrvoECFFiscNET(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) {
    Device()->SetHandShake(devices::hsRTS_CTS);
    Device()->SetBaud(115200);
    Device()->SetParity(devices::pEven);
  }
  FModeloStr = "FiscNET";
  PaginaDeCodigo = 850;
  Colunas = 57;
  MFD = true;
  Termica = true;
  IdentificaConsumidorRodape = true;
  fsComandosImpressao = {"\x1B" "E1", "\x1B" "E0", "\x1B" "E", "\x1B" "F", "\x1B!(", std::string("\x1B!\x01"),
                         std::string("\x1B!\x02"), "\x1BW1", "\x1BW0", "\x1E", "\x0C"};
}

TOrvoECFFiscNET::~TOrvoECFFiscNET() = default;

// ---- The command path ----

std::string TOrvoECFFiscNET::EnviaComando_ECF(const std::string& cmd) {
  if (!cmd.empty()) {
    const size_t p = cmd.find(';');
    fsFiscNETComando.SetNomeComando(cmd.substr(0, p));
    if (p != std::string::npos) {
      rtl::TStringList linhas;
      linhas.SetText(cmd.substr(p + 1));
      for (int i = 0; i < linhas.Count(); ++i) fsFiscNETComando.Params().Add(linhas[i]);
    }
  }
  if (fsFiscNETComando.TemEscapesProntos())
    GravaLog("   Texto com escapes de bytes prontos enviado como veio: " + fsFiscNETComando.NomeComando(), true);
  const std::string frame = fsFiscNETComando.Comando();
  ComandoEnviado.clear();
  RespostaComando.clear();
  fsFiscNETResposta.SetResposta("");

  const int32_t timeOutAnterior = TimeOut();
  rtl::ScopeExit restaurar([&]() noexcept {
    try {
      SetTimeOut(timeOutAnterior);
    } catch (...) {
      // The device that refuses its own earlier time-out keeps the one it has.
    }
  });
  SetTimeOut(std::max(timeOutAnterior, fsFiscNETComando.TimeOut));
  TransmitirQuadro(frame);
  LerResposta();

  std::string erro;
  try {
    fsFiscNETResposta.SetResposta(RespostaComando);
    if (fsFiscNETResposta.CodRetorno() > 0)
      erro = "Erro: " + std::to_string(fsFiscNETResposta.CodRetorno()) + " - " +
             rtl::InputToUtf8(fsFiscNETResposta.Params().Values("NomeErro")) + "\n" +
             rtl::InputToUtf8(fsFiscNETResposta.Params().Values("Circunstancia"));
  } catch (const EOrvoECFErro& e) {
    erro = std::string("Resposta do ECF inválida\r\n") + e.what();
  }
  if (erro.empty()) {
    PausaFiscNET(IntervaloAposComando);
    return {};
  }
  erro = "Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\n" + erro;
  const int32_t codigo = fsFiscNETResposta.CodRetorno();
  if (codigo == 7003 || codigo == 7004 || codigo == 15011) {
    GravaLog("   " + erro, true);
    TratarFimDePapel();
    return {};
  }
  throw EOrvoECFSemResposta(erro);
}

bool TOrvoECFFiscNET::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  return !Retorno.empty() && Retorno.back() == '}' && std::count(Retorno.begin(), Retorno.end(), ';') > 2;
}

// ---- Activation ----

void TOrvoECFFiscNET::Ativar() {
  if (!AtivarSerial("\r\n")) return;
  fsNumVersao.clear();
  fsNumECF.clear();
  fsNumLoja.clear();
  fsComandoVendeItem.clear();
  fsMarcaECF.clear();
  fsModeloECF.clear();
  fsArredonda = -1;
  fsBaseTotalDiaMeioPagamento = 99;
  fsBaseTotalDiaNaoFiscal = 99;
  SetDecimaisQtd(3);
  SetDecimaisPreco(3);
  try {
    fsNumVersao = LerTexto("VersaoSW");
    if (fsNumVersao.empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
    fsPAF = LerTexto("TextoLivre");
    const std::string marca = LerTexto("Marca");
    FModeloStr = "FiscNET: " + marca;
    fsMarcaECF = rtl::Utf8LowerCase(rtl::Trim(marca));
    fsModeloECF = LerTexto("Modelo");
    FModeloStr += " - " + fsModeloECF;
    const std::string modelos48 = "X5|3202DT|ELGIN FIT|ELGIN K|URANO/1FIT LOGGER|ZPM/1FIT LOGGER";
    if (fsModeloECF == "TPF2001")
      Colunas = 40;
    else if (!fsModeloECF.empty() && modelos48.find(fsModeloECF) != std::string::npos)
      Colunas = 48;
    else if (rtl::Utf8LowerCase(fsModeloECF).find("simulador") != std::string::npos)
      Colunas = 48;
  } catch (...) {
    Desativar();
    throw;
  }
}

void TOrvoECFFiscNET::CorrigeEstadoErro(bool Reducao) {
  TOrvoECFClass::CorrigeEstadoErro(Reducao);
  if (Estado() == devices::estLivre) return;
  try {
    fsFiscNETComando.SetNomeComando("ReinicializaEquipamento");
    EnviaComando("");
    PausaFiscNET(200);
  } catch (const std::exception&) {
    // The restart is a last try at freeing the printer; its refusal changes nothing.
  }
}

// ---- Register primitives ----

int64_t TOrvoECFFiscNET::LerInteiro(const std::string& Nome) {
  fsFiscNETComando.SetNomeComando("LeInteiro");
  fsFiscNETComando.AddParamString("NomeInteiro", Nome);
  EnviaComando("");
  return InteiroDaResposta(fsFiscNETResposta.Params().Values("ValorInteiro"), Nome);
}

double TOrvoECFFiscNET::LerMoeda(const std::string& Nome) {
  fsFiscNETComando.SetNomeComando("LeMoeda");
  fsFiscNETComando.AddParamString("NomeDadoMonetario", Nome);
  EnviaComando("");
  // Dots are thousands separators; the comma is the decimal one.
  const std::string valor =
      foundation::SubstituirTextoRapido(fsFiscNETResposta.Params().Values("ValorMoeda"), ".", "");
  return NumeroDaResposta(valor, Nome);
}

std::string TOrvoECFFiscNET::LerTexto(const std::string& Nome) {
  fsFiscNETComando.SetNomeComando("LeTexto");
  fsFiscNETComando.AddParamString("NomeTexto", Nome);
  EnviaComando("");
  return rtl::InputToUtf8(fsFiscNETResposta.Resultado("ValorTexto", Nome));
}

bool TOrvoECFFiscNET::LerIndicador(const std::string& Nome) {
  fsFiscNETComando.SetNomeComando("LeIndicador");
  fsFiscNETComando.AddParamString("NomeIndicador", Nome);
  EnviaComando("");
  return SimNaoDaResposta(fsFiscNETResposta.Resultado("ValorNumericoIndicador", Nome), "1", "0", Nome);
}

// ---- State ----

TOrvoECFEstado TOrvoECFFiscNET::Estado() {
  FEstado = devices::estNaoInicializada;
  if (!Ativo()) return FEstado;
  FEstado = devices::estDesconhecido;
  switch (LerInteiro("EstadoFiscal")) {
    case 1: FEstado = devices::estLivre; break;
    case 2: FEstado = devices::estVenda; break;
    case 4:
    case 8:
    case 16: FEstado = devices::estPagamento; break;
    case 32:
    case 64: FEstado = devices::estRelatorio; break;
    case 128: FEstado = devices::estNaoFiscal; break;
    default: break;
  }
  if (fsEmPagamento && FEstado == devices::estVenda) FEstado = devices::estPagamento;
  if (FEstado == devices::estDesconhecido || FEstado == devices::estLivre) {
    const int64_t indicadores = LerInteiro("Indicadores");
    if (indicadores & 32)
      FEstado = devices::estBloqueada;
    else if (indicadores & 128)
      FEstado = devices::estRequerZ;
  }
  return FEstado;
}

bool TOrvoECFFiscNET::GavetaAberta() { return LerIndicador("SensorGaveta"); }
bool TOrvoECFFiscNET::ChequePronto() { return LerIndicador("SensorCheque"); }

bool TOrvoECFFiscNET::PoucoPapel() {
  try {
    return LerIndicador("SensorPoucoPapel");
  } catch (const std::exception&) {
    // The first firmware lacks the indicator.
    if (fsNumVersao == "01.00.01") return false;
    throw;
  }
}

bool TOrvoECFFiscNET::HorarioVerao() {
  try {
    return LerIndicador("HorarioVerao");
  } catch (const std::exception&) {
    if (fsNumVersao == "01.00.01") return false;
    throw;
  }
}

TDateTime TOrvoECFFiscNET::LerDataFiscNET(const std::string& NomeData) {
  fsFiscNETComando.SetNomeComando("LeData");
  fsFiscNETComando.AddParamString("NomeData", NomeData);
  EnviaComando("");
  return DataFiscNET(fsFiscNETResposta.Params().Values("ValorData"));
}

std::string TOrvoECFFiscNET::LerHoraFiscNET(const std::string& NomeHora) {
  fsFiscNETComando.SetNomeComando("LeHora");
  fsFiscNETComando.AddParamString("NomeHora", NomeHora);
  EnviaComando("");
  return fsFiscNETResposta.Resultado("ValorHora", NomeHora);
}

TDateTime TOrvoECFFiscNET::DataHora() {
  const TDateTime data = LerDataFiscNET("Data");
  std::string hora;
  try {
    hora = LerHoraFiscNET("Hora");
  } catch (const std::exception&) {
    // The first firmware lacks the clock's time register: the computer's time stands in.
    if (fsNumVersao != "01.00.01") throw;
    hora = rtl::FormatDateTime("hh:nn:ss", rtl::Now());
  }
  return ComHoraFiscNET(data, hora);
}

// ---- Registers ----

std::string TOrvoECFFiscNET::ContadorFiscNET(const std::string& Registrador, int Largura) {
  return foundation::InteiroComZeros(LerInteiro(Registrador), Largura);
}

std::string TOrvoECFFiscNET::NumCupom() { return ContadorFiscNET("COO", 6); }
std::string TOrvoECFFiscNET::NumCCF() { return ContadorFiscNET("CCF", 6); }
std::string TOrvoECFFiscNET::NumCRO() { return ContadorFiscNET("CRO", 6); }
std::string TOrvoECFFiscNET::NumCRZ() { return ContadorFiscNET("CRZ", 6); }
std::string TOrvoECFFiscNET::NumGRG() { return ContadorFiscNET("GRG", 6); }
std::string TOrvoECFFiscNET::NumGNF() { return ContadorFiscNET("GNF", 6); }
std::string TOrvoECFFiscNET::NumCDC() { return ContadorFiscNET("CDC", 6); }
std::string TOrvoECFFiscNET::NumCFC() { return ContadorFiscNET("CFC", 6); }
std::string TOrvoECFFiscNET::NumReducoesZRestantes() { return ContadorFiscNET("CRZRestantes", 6); }
std::string TOrvoECFFiscNET::NumCOOInicial() { return ContadorFiscNET("COOInicioDia", 6); }
std::string TOrvoECFFiscNET::UsuarioAtual() { return ContadorFiscNET("ContadorProprietarios", 3); }
int32_t TOrvoECFFiscNET::NumUltItem() { return static_cast<int32_t>(LerInteiro("ContadorDocUltimoItemVendido")); }

std::string TOrvoECFFiscNET::NumLoja() {
  if (fsNumLoja.empty()) fsNumLoja = ContadorFiscNET("Loja", 3);
  return fsNumLoja;
}

std::string TOrvoECFFiscNET::NumECF() {
  if (fsNumECF.empty()) fsNumECF = ContadorFiscNET("ECF", 5);
  return fsNumECF;
}

std::string TOrvoECFFiscNET::NumVersao() {
  if (fsNumVersao.empty()) fsNumVersao = LerTexto("VersaoSW");
  return fsNumVersao;
}

std::string TOrvoECFFiscNET::NumSerie() { return rtl::Trim(LerTexto("NumeroSerieECF")); }
std::string TOrvoECFFiscNET::NumSerieMFD() { return LerTexto("NumeroSerieMFD"); }
std::string TOrvoECFFiscNET::CNPJ() { return LerTexto("CNPJ"); }
std::string TOrvoECFFiscNET::IE() { return LerTexto("IE"); }
std::string TOrvoECFFiscNET::IM() { return LerTexto("IM"); }
std::string TOrvoECFFiscNET::Cliche() { return LerTexto("Cliche"); }
std::string TOrvoECFFiscNET::SubModeloECF() { return fsModeloECF; }

std::string TOrvoECFFiscNET::PAF() {
  fsPAF = LerTexto("TextoLivre");
  return fsPAF;
}

double TOrvoECFFiscNET::TotalPago() { return LerMoeda("TotalDocValorPago"); }
double TOrvoECFFiscNET::Subtotal() { return LerMoeda("TotalDocLiquido"); }
namespace {
// Each totaliser is a money variable of the printer, read by its name.
constexpr TRegistroTotalizador kTotalizadoresFiscNET[] = {
    {totGrandeTotal, "GT"},
    {totVendaBruta, "TotalDiaVendaBruta"},
    {totTroco, "TotalDiaTroco"},
    {totAcrescimos, "TotalDiaAcrescimos"},
    {totCancelamentos, "TotalDiaCancelamentosIcms"},
    {totDescontos, "TotalDiaDescontos"},
    {totSubstituicaoTributaria, "TotalDiaSubstituicaoTributariaICMS"},
    {totNaoTributado, "TotalDiaNaoTributadoICMS"},
    {totIsencao, "TotalDiaIsencaoICMS"},
    {totAcrescimosISSQN, "TotalDiaAcrescimosISSQN"},
    {totCancelamentosISSQN, "TotalDiaCancelamentosISSQN"},
    {totDescontosISSQN, "TotalDiaDescontosISSQN"},
    {totIsencaoISSQN, "TotalDiaIsencaoISSQN"},
    {totNaoTributadoISSQN, "TotalDiaNaoTributadoISSQN"},
    {totSubstituicaoTributariaISSQN, "TotalDiaSubstituicaoTributariaISSQN"},
    {totAcrescimosOPNF, "TotalDiaAcrescimosNaoFiscais"},
    {totCancelamentosOPNF, "TotalDiaCancelamentosNaoFiscais"},
    {totDescontosOPNF, "TotalDiaDescontosNaoFiscais"},
};
}  // namespace

TTabelaTotalizadores TOrvoECFFiscNET::Totalizadores() { return kTotalizadoresFiscNET; }
double TOrvoECFFiscNET::LerTotalizador(const TRegistroTotalizador& Linha) { return LerMoeda(Linha.Registro); }

TOrvoECFTipoDocumento TOrvoECFFiscNET::TipoUltimoDocumento() {
  switch (LerInteiro("TipoUltimoDocEmitido")) {
    case 1: return devices::docLX;
    case 2: return devices::docRZ;
    case 3: return devices::docCF;
    case 4:
    case 5:
    case 6: return devices::docCNF;
    case 7:
    case 8: return devices::docCFCancelamento;
    case 9: return devices::docCNFCancelamento;
    case 10: return devices::docCupomAdicional;
    case 11: return devices::docLMF;
    case 12:
    case 13:
    case 14: return devices::docCCD;
    case 15: return devices::docRG;
    case 16: return devices::docEstornoPagto;
    case 17: return devices::docEstornoCCD;
    default: return devices::docNenhum;
  }
}

bool TOrvoECFFiscNET::Arredonda() {
  if (fsArredonda < 0) {
    try {
      fsArredonda = static_cast<int32_t>(LerInteiro("Arredondamento"));
    } catch (const std::exception& e) {
      // A printer without the register truncates; it is not asked again until reactivation.
      if (!ContemFiscNET(e, "ErroProtNomeRegistrador")) throw;
      fsArredonda = 1;
    }
  }
  return fsArredonda == 0 || fsArredonda == 2;
}

bool TOrvoECFFiscNET::ParamDescontoISSQN() {
  try {
    return LerInteiro("PermiteISS") == 15;
  } catch (const std::exception& e) {
    if (!ContemFiscNET(e, "ErroProtNomeRegistrador")) throw;
    return false;
  }
}

TDateTime TOrvoECFFiscNET::DataMovimento() {
  auto indicadorTexto = [this](const char* nome) {
    fsFiscNETComando.SetNomeComando("LeIndicador");
    fsFiscNETComando.AddParamString("NomeIndicador", nome);
    EnviaComando("");
    return SimNaoDaResposta(fsFiscNETResposta.Resultado("ValorTextoIndicador", nome), "1", "0", nome);
  };
  const bool aberto = indicadorTexto("DiaAberto");
  const bool fechado = indicadorTexto("DiaFechado");
  return LerDataFiscNET(aberto || fechado ? "DataAbertura" : "Data");
}

TDateTime TOrvoECFFiscNET::DataHoraUltimaReducaoZ() {
  // A counter that does not read names no reduction: no other reduction's date is read for it.
  const int64_t n = InteiroDaResposta(NumCRZ(), "CRZ", std::nullopt);
  const std::string indice = "[" + std::to_string(n) + "]";
  const TDateTime data = LerDataFiscNET("DataReducao" + indice);
  try {
    return ComHoraFiscNET(data, LerHoraFiscNET("HoraReducao" + indice));
  } catch (const std::exception& e) {
    if (!ContemFiscNET(e, "11000")) throw;
    return data;
  }
}

// ---- Device operations ----

void TOrvoECFFiscNET::AbreGaveta() {
  fsFiscNETComando.SetNomeComando("AbreGaveta");
  EnviaComando("");
}

void TOrvoECFFiscNET::PulaLinhas(int32_t NumLinhas) {
  fsFiscNETComando.SetNomeComando("AvancaPapel");
  fsFiscNETComando.AddParamInteger("Avanco", static_cast<int64_t>(NumLinhas == 0 ? LinhasEntreCupons : NumLinhas) * 30);
  EnviaComando("");
}

void TOrvoECFFiscNET::CortaPapel(bool CorteParcial) {
  fsFiscNETComando.SetNomeComando("CortaPapel");
  fsFiscNETComando.AddParamInteger("TipoCorte", CorteParcial ? 1 : 0);
  EnviaComando("");
  PausaFiscNET(100);
}

void TOrvoECFFiscNET::MudaHorarioVerao(bool EHorarioVerao) {
  fsFiscNETComando.SetNomeComando("AcertaHorarioVerao");
  fsFiscNETComando.AddParamInteger("EntradaHV", EHorarioVerao ? 1 : 0);
  EnviaComando("");
}

// ---- Registration ----

void RegistrarDriverFiscNET() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfFiscNET), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFFiscNET>(&ecf));
  });
}

}  // namespace orvo::ecf
