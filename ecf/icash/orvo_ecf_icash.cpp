// ecf/icash/orvo_ecf_icash.cpp — the ICash driver: construction, the frame, the acknowledgement
// with its quiet retries, the checked reply, the state and result tables, activation and the
// "67" registers.
#include "ecf/icash/orvo_ecf_icash.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

void PausaICash(int ms) { PausaDoECF(ms); }

double QuantiaICash(const std::string& texto) { return NumeroDaResposta(rtl::Trim(texto)) / 100; }

// A part of a date or time of the printer's answer, digits alone: anything else is the named
// error.
uint16_t DigitosICash(const std::string& t, std::string_view campo) {
  return static_cast<uint16_t>(DigitosDaResposta(t, campo));
}

}  // namespace

// ---- Construction ----

TOrvoECFICash::TOrvoECFICash(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) Device()->SetHandShake(devices::hsNenhum);
  IdentificaConsumidorRodape = true;
  FModeloStr = "ICash";
  RFDID = "IC";
}

TOrvoECFICash::~TOrvoECFICash() = default;

// ---- Frame and exchange ----

std::string TOrvoECFICash::MontaFrame(const std::string& cmd) {
  std::string quadro = "\x02" + cmd + "\x03";
  unsigned soma = 0;
  for (unsigned char c : quadro) soma += c;
  quadro += static_cast<char>((soma >> 8) & 0xFF);
  quadro += static_cast<char>(soma & 0xFF);
  return quadro;
}

std::string TOrvoECFICash::TextoStatus(int32_t Codigo) {
  switch (Codigo) {
    case 0: return "";
    case 48: return "Em período de vendas";
    case 49: return "Cupom Fiscal Aberto (Cabeçalho Impresso)";
    case 50: return "Cupom Fiscal em Posição de Efetuar Venda";
    case 51: return "Cupom Fiscal Totalizando Venda";
    case 52: return "Cupom Fiscal Finalizando a Totalização (Formas de Pagamento)";
    case 53: return "Cupom Fiscal com Totalização Finalizada";
    case 54: return "Cupom Não Fiscal Aberto";
    case 55: return "Cupom Não Fiscal em Posição de Efetuar Venda";
    case 56: return "Cupom Não Fiscal Totalizando Venda";
    case 57: return "Cupom Não Fiscal Finalizando a Totalização";
    case 65: return "Cupom Não Fiscal com Totalização Finalizada";
    case 66: return "Emitindo Relatório Gerencial";
    case 67: return "Em Intervenção Técnica";
    case 68: return "Dia já Encerrado";
    case 69: return "Obrigatório Fechar Dia";
    case 70: return "Comprovante de Crédito/Débito Aberto";
    case 71: return "Comprovante de Estorno Crédito/Débito Aberto";
    case 72: return "Fora de Período de Vendas";
    default: return "Status retornado pelo ECF " + ModeloStr() + ": " + std::to_string(Codigo);
  }
}

std::string TOrvoECFICash::TextoErro(int32_t Codigo) {
  switch (Codigo) {
    case 32: return "";
    case 35: return "Tamanho do Comando Inválido";
    case 36: return "Comando Inválido";
    case 37: return "O Comando deve ser executado após zerar toda a memória";
    case 38: return "Não é após Redução Z";
    case 39: return "Erro de Cupom Aberto";
    case 40: return "Dados Numéricos Inválidos";
    case 41: return "Data e Hora Inválida";
    case 42: return "Comando já executado ou proibido";
    case 43: return "Erro de Texto Inválido";
    case 44: return "Erro de Sequencia de Operação";
    case 45: return "Erro de Parametro Inválido";
    case 47: return "Necessário Programação Prévia";
    case 64: return "Jumper de Intervenção na Posição Errada";
    case 67: return "Redução Z do Dia já Realizada";
    case 68: return "Efetuar Redução Z";
    case 79: return "Erro não Definido!";
    default: return "Erro retornado pelo ECF " + ModeloStr() + ": " + std::to_string(Codigo);
  }
}

std::string TOrvoECFICash::EnviaComando_ECF(const std::string& cmd) {
  rtl::ScopeExit fimRelatorio([this]() noexcept { fsLeDadosSerial = false; });
  fsACK = fsST1 = fsST2 = 0;
  ComandoEnviado.clear();
  RespostaComando.clear();
  const std::string quadro = MontaFrame(cmd);
  devices::TOrvoDevice* dev = Device();
  dev->Serial().DeadlockTimeout = 2000;
  const auto limpar = [dev]() { DescartarBuffers(dev); };
  int falhas = 0;
  while (fsACK != 0x06) {
    fsACK = 0;
    limpar();
    if (!TransmitirComando(quadro)) continue;
    try {
      fsACK = dev->LeByte(1500);
    } catch (const std::exception&) {
      fsACK = 0;
    }
    if (fsACK == 0x06) break;
    const std::string erro =
        fsACK == 0    ? "Impressora " + ModeloStr() + " não responde (ACK = 0)"
        : fsACK == 21 ? "Impressora " + ModeloStr() + " não reconheceu o Comando\r\n (ACK = 21)"
                      : "Erro. Resposta da Impressora " + ModeloStr() + " inválida\r\n (ACK = " + std::to_string(fsACK) +
                            ")";
    limpar();
    if (++falhas <= 2) {
      PausaICash(100);
      continue;
    }
    if (!PerguntarRetentar(MensagemRetentarAck(erro),
                           "LerACK"))
      throw EOrvoECFSemResposta(erro);
  }
  ComandoEnviado = quadro;
  LerResposta();
  const std::string resultado = ExtraiResposta(RespostaComando, fsLeDadosSerial, fsST1, fsST2);
  const std::string status = TextoStatus(fsST1);
  const std::string erro = TextoErro(fsST2);
  if (!erro.empty()) {
    const std::string mensagem = "Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\nErro..: " + erro +
                                 "\r\nStatus: " + status;
    GravaLog(mensagem, true);
    throw EOrvoECFSemResposta(mensagem);
  }
  PausaICash(IntervaloAposComando);
  return resultado;
}

std::string TOrvoECFICash::ExtraiResposta(const std::string& Recebido, bool LeDadosSerial, int32_t& ST1, int32_t& ST2) {
  const std::string& r = Recebido;
  ST1 = ST2 = 0;
  if (LeDadosSerial) {
    if (r.size() >= 2) {
      ST1 = static_cast<unsigned char>(r[r.size() - 2]);
      ST2 = static_cast<unsigned char>(r[r.size() - 1]);
    }
  } else {
    if (r.size() >= 1) ST1 = static_cast<unsigned char>(r[0]);
    if (r.size() >= 2) ST2 = static_cast<unsigned char>(r[1]);
  }
  return r.size() > 8 ? r.substr(5, r.size() - 8) : std::string();
}

bool TOrvoECFICash::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  const size_t n = Retorno.size();
  if (n == 2) return true;
  if (fsLeDadosSerial) return n > 3 && Retorno[n - 3] == '\x0C';
  if (n > 8 && Retorno[n - 3] == '\x03') {
    // A stop asked while the reply came in: neither its ACK nor a NAK goes to the printer (the
    // device's send meets the stop).
    if (MontaFrame(Retorno.substr(3, n - 6)) == Retorno.substr(2)) {
      Device()->EnviaString("\x06");
      return true;
    }
    Retorno.clear();
    DescartarBuffers(Device());
    Device()->EnviaString("\x15");
  }
  return false;
}

void TOrvoECFICash::Ativar() {
  if (Ativo()) return;
  if (!Device() || !Device()->IsSerialPort())
    throw EOrvoECFErro("A impressora: " + ModeloStr() + " requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  TOrvoECFClass::Ativar();
  try {
    if (NumVersao().empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
  } catch (...) {
    Desativar();
    throw;
  }
}

// ---- Registers ----

std::string TOrvoECFICash::RetornaInfoECF(const std::string& Registrador) {
  return EnviaComando("67" + foundation::PreencherComZeros(Registrador, 3));
}

double TOrvoECFICash::Valor(const std::string& Registrador, int Inicio, int Tamanho) {
  const std::string r = RetornaInfoECF(Registrador);
  return QuantiaICash(Tamanho > 0 ? CopiaCampo(r, Inicio, Tamanho) : r);
}

TDateTime TOrvoECFICash::DataHora() {
  const std::string r = RetornaInfoECF("081");
  TDateTime dia = 0, hora = 0;
  if (!rtl::TryEncodeDate(DigitosICash(CopiaCampo(r, 5, 4), "Ano"), DigitosICash(CopiaCampo(r, 3, 2), "Mes"),
                          DigitosICash(CopiaCampo(r, 1, 2), "Dia"), dia) ||
      !rtl::TryEncodeTime(DigitosICash(CopiaCampo(r, 9, 2), "Hora"), DigitosICash(CopiaCampo(r, 11, 2), "Minuto"),
                          DigitosICash(CopiaCampo(r, 13, 2), "Segundo"), 0, hora))
    throw rtl::EConvertError("'" + r + "' is not a valid date and time");
  return dia + hora;
}

TDateTime TOrvoECFICash::DataMovimento() {
  const std::string r = RetornaInfoECF("083");
  TDateTime dia = 0;
  if (!rtl::TryEncodeDate(DigitosICash(CopiaCampo(r, 5, 4), "AnoMovimento"),
                          DigitosICash(CopiaCampo(r, 3, 2), "MesMovimento"),
                          DigitosICash(CopiaCampo(r, 1, 2), "DiaMovimento"), dia))
    throw rtl::EConvertError("'" + r + "' is not a valid date");
  return dia;
}

std::string TOrvoECFICash::NumCRO() {
  if (fsNumCRO.empty()) fsNumCRO = RetornaInfoECF("000");
  return fsNumCRO;
}
std::string TOrvoECFICash::NumECF() {
  if (fsNumECF.empty()) fsNumECF = RetornaInfoECF("086");
  return fsNumECF;
}
std::string TOrvoECFICash::NumLoja() {
  if (fsNumLoja.empty()) fsNumLoja = RetornaInfoECF("085");
  return fsNumLoja;
}
std::string TOrvoECFICash::NumVersao() {
  if (fsNumVersao.empty()) fsNumVersao = RetornaInfoECF("089");
  return fsNumVersao;
}

namespace {
// The counters and identification are "67" registers, the whole answer or a field of it (register
// 002 holds the first and the current COO).
constexpr TRegistroInformacao kInformacoesICash[] = {
    {infNumCupom, "002", 7, 6}, {infNumCOOInicial, "002", 1, 6}, {infNumCRZ, "001"}, {infNumGNF, "003"},
    {infNumCCF, "004"},         {infNumGRG, "005"},              {infNumCDC, "008"}, {infNumSerie, "091"},
    {infCNPJ, "094"},           {infIE, "095"},
};
}  // namespace

TTabelaInformacoes TOrvoECFICash::Informacoes() { return kInformacoesICash; }
std::string TOrvoECFICash::LerInformacao(const TRegistroInformacao& Linha) {
  const std::string r = RetornaInfoECF(Linha.Registro);
  return Linha.Tamanho > 0 ? CopiaCampo(r, Linha.Inicio, Linha.Tamanho) : r;
}

namespace {
// Each totaliser is a register; the non-taxed ones are kept in two registers each (ICMS and its
// second entry), and are their sum.
constexpr TRegistroTotalizador kTotalizadoresICash[] = {
    {totGrandeTotal, "009", 1, 0},
    {totVendaBruta, "010", 1, 0},
    {totCancelamentos, "011", 1, 0},
    {totDescontos, "012", 1, 0},
    {totAcrescimos, "013", 1, 0},
    {totSubstituicaoTributaria, "036", 8, 13},
    {totSubstituicaoTributaria, "037", 8, 13},
    {totIsencao, "038", 8, 13},
    {totIsencao, "039", 8, 13},
    {totNaoTributado, "040", 8, 13},
    {totNaoTributado, "041", 8, 13},
};
}  // namespace

TTabelaTotalizadores TOrvoECFICash::Totalizadores() { return kTotalizadoresICash; }
double TOrvoECFICash::LerTotalizador(const TRegistroTotalizador& Linha) {
  return Valor(Linha.Registro, Linha.Inicio, Linha.Tamanho);
}
// The flags of register 082 are "1" or "0"; a reply too short or with another character holds
// no flag, never "off".
bool TOrvoECFICash::GavetaAberta() { return SimNaoDaResposta(CopiaCampo(RetornaInfoECF("082"), 1, 1), "1", "0", "GavetaAberta"); }
bool TOrvoECFICash::PoucoPapel() { return !SimNaoDaResposta(CopiaCampo(RetornaInfoECF("082"), 2, 1), "1", "0", "PoucoPapel"); }
bool TOrvoECFICash::HorarioVerao() { return SimNaoDaResposta(CopiaCampo(RetornaInfoECF("082"), 3, 1), "1", "0", "HorarioVerao"); }
bool TOrvoECFICash::Arredonda() { return true; }
double TOrvoECFICash::Subtotal() { return QuantiaICash(CopiaCampo(EnviaComando("2E"), 1, 14)); }
double TOrvoECFICash::TotalPago() { return QuantiaICash(CopiaCampo(EnviaComando("2E"), 29, 14)); }

TOrvoECFEstado TOrvoECFICash::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  EnviaComando("10");
  switch (fsST1) {
    case 48: case 72: FEstado = devices::estLivre; break;
    case 49: case 50: FEstado = devices::estVenda; break;
    case 51: case 52: case 53: FEstado = devices::estPagamento; break;
    case 54: case 55: case 56: case 57: case 65: FEstado = devices::estNaoFiscal; break;
    case 66: case 70: FEstado = devices::estRelatorio; break;
    case 68: FEstado = devices::estBloqueada; break;
    case 69: FEstado = devices::estRequerZ; break;
    default: FEstado = devices::estDesconhecido; break;
  }
  return FEstado;
}

// ---- Registration ----

void RegistrarDriverICash() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfICash), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFICash>(&ecf));
  });
}

}  // namespace orvo::ecf
