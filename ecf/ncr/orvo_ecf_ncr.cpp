// ecf/ncr/orvo_ecf_ncr.cpp — the NCR driver: construction, the command and reply packets, the
// exchange (ACK phase, ENQ phase, CAN errors), synchronisation and activation, the registers, the
// state and the tables.
#include "ecf/ncr/orvo_ecf_ncr.h"
#include "ecf/ecf_utils.h"

#include <algorithm>
#include <memory>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::ecf {

namespace {

constexpr char kSOHNCR = 0x01;
constexpr char kENQNCR = 0x05;
constexpr uint8_t kACKNCR = 0x06;
constexpr uint8_t kWAKNCR = 0x11;
constexpr uint8_t kNAKNCR = 0x15;
constexpr uint8_t kSYNNCR = 0x16;
constexpr uint8_t kCANNCR = 0x18;
constexpr double kSegundoNCR = 1.0 / 86400.0;

void PausaNCR(int ms) { PausaDoECF(ms); }

// The sum of the bytes modulo 256.
uint8_t SomaNCR(std::string_view bytes) {
  unsigned soma = 0;
  for (unsigned char c : bytes) soma += c;
  return static_cast<uint8_t>(soma & 0xFF);
}

std::string TresDigitosNCR(uint8_t n) { return foundation::InteiroComZeros(n, 3); }

// A whole number of the driver's own (a command code, a position given by the caller).
int32_t InteiroNCR(const std::string& texto, int32_t padrao = 0) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || t.size() > 9 || !foundation::ContemSoDigitos(t)) return padrao;
  return std::stoi(t);
}

// A whole number of the printer's reply (its fields are at most 18 digits wide); one that is no
// number is the named error.
int32_t InteiroDaRespostaNCR(const std::string& texto, std::string_view campo, int32_t padrao = 0) {
  return static_cast<int32_t>(InteiroDaResposta(texto, campo, padrao));
}

double DinheiroNCR(const std::string& texto) {
  return foundation::ArredondarSimples(NumeroDaResposta(rtl::Trim(texto)) / 100, -2);
}

// A DDMMYY date of the printer, the year in this century.
TDateTime DataNCR(const std::string& ddmmyy) {
  const auto parte = [&](size_t p) {
    const std::string t = ddmmyy.substr(std::min(p, ddmmyy.size()), 2);
    if (t.size() != 2 || !foundation::ContemSoDigitos(t)) throw rtl::EConvertError("'" + ddmmyy + "' is not a valid date");
    return static_cast<uint16_t>(std::stoi(t));
  };
  TDateTime data = 0;
  if (!rtl::TryEncodeDate(static_cast<uint16_t>(2000 + parte(4)), parte(2), parte(0), data))
    throw rtl::EConvertError("'" + ddmmyy + "' is not a valid date");
  return data;
}

uint16_t ParteHoraNCR(const std::string& hhmmss, size_t p) {
  const std::string t = hhmmss.substr(std::min(p, hhmmss.size()), 2);
  if (t.empty() || !foundation::ContemSoDigitos(t)) throw rtl::EConvertError("'" + t + "' is not a valid integer value");
  return static_cast<uint16_t>(std::stoi(t));
}

std::string ComRetentativaNCR(const std::string& mensagem) { return mensagem + kMsgSeProblemaPersistir; }

}  // namespace

// ---- The command packet ----

void TOrvoECFNCRComando::SetComando(const std::string& Value) {
  fsSeq = fsSeq == 255 ? 1 : static_cast<uint8_t>(fsSeq + 1);
  fsParams.clear();
  fsTimeOut = 0;
  fsComando = Value;
}

std::string TOrvoECFNCRComando::PacoteEnvio() const {
  std::string p;
  for (const auto& param : fsParams) p += param + "\\";
  const int codigo = InteiroNCR(fsComando);
  std::string corpo;
  corpo += static_cast<char>(fsSeq);
  corpo += static_cast<char>(codigo & 0xFF);
  corpo += static_cast<char>(p.size() & 0xFF);
  corpo += p;
  return std::string(1, kSOHNCR) + corpo + static_cast<char>(SomaNCR(corpo));
}

// ---- The reply packet ----

TOrvoECFNCRResposta::TOrvoPosParam TOrvoECFNCRResposta::Layout(uint8_t Cmd) {
  switch (Cmd) {
    case 1: return {20, 1, 20, 7, 20, 19, 6, 6, 1};
    case 3: return {3, 20, 20, 20, 18, 6, 6, 1};
    case 7: return {3};
    case 12: return {6, 6, 1};
    case 15: return {4};
    case 60: return {1, 6, 6, 6, 1, 4, 6, 3, 18, 6};
    case 63: return {1};
    case 64: return {2, 2, 4, 1, 1};
    case 65: return {1, 6};
    case 66: return {1, 1, 1};
    case 67: return {1};
    case 68: return {1};
    case 69: case 70: case 71: return {18};
    case 72: return {18, 18};
    case 74: return {18, 4, 4, 4, 4};
    case 76: return {6, 18};
    case 160: return {2};
    case 161: return {4, 6, 6, 1};
    case 162: return {15, 6, 6, 1};
    case 163: return {2};
    case 165: return {2};
    case 166: return {1, 15, 6, 6, 1};
    case 167: return {2};
    case 169: return {2};
    case 187: return {3, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 2, 4};
    case 189: return {2, 2, 2, 6, 6, 1};
    case 220: case 221: return {6};
    case 224: return {4, 4, 4};
    case 225: return {2, 2, 1, 2, 18};
    case 226: return {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The CMC7 line read from a cheque: one field holding the whole line.
    case 216: return {255};
    default: return {};
  }
}

void TOrvoECFNCRResposta::SetResposta(const std::string& Value) {
  fsParams.clear();
  fsSeq = 0;
  fsCmd = 0;
  fsRetorno.clear();
  fsChkSum.clear();
  fsResposta.clear();
  fsPosParam.clear();
  if (Value.empty()) return;
  fsResposta = Value;
  const auto primeiro = static_cast<uint8_t>(Value[0]);
  if (primeiro != static_cast<uint8_t>(kSOHNCR) && primeiro != kCANNCR)
    throw EOrvoECFErro("Resposta inválida. Não inicia com SOH (01) ou CAN (24) ");
  if (primeiro == kCANNCR) {
    fsRetorno = Value.substr(std::min<size_t>(3, Value.size()), 2);
    return;
  }
  fsChkSum = Value.substr(Value.size() - 1);
  const std::string meio = Value.size() >= 2 ? Value.substr(1, Value.size() - 2) : std::string();
  if (SomaNCR(meio) != static_cast<uint8_t>(fsChkSum[0]))
    // The bytes shown with their control characters named: a message stops at its first NUL.
    throw EOrvoECFErro(foundation::MostrarCaracteresDeControle(meio) + " | " +
                       foundation::MostrarCaracteresDeControle(Value) +
                       "Resposta inválida. CheckSum da Resposta não está correto.");
  const auto byte = [&](size_t p) { return p < Value.size() ? static_cast<uint8_t>(Value[p]) : uint8_t{0}; };
  fsSeq = byte(1);
  fsCmd = byte(2);
  const size_t n = byte(3) + 256u * byte(4);
  std::string dados = Value.size() > 5 ? Value.substr(5, n) : std::string();
  fsPosParam = Layout(fsCmd);
  for (uint8_t largura : fsPosParam) {
    fsParams.push_back(dados.substr(0, largura));
    dados.erase(0, std::min<size_t>(largura, dados.size()));
  }
}

const std::string& TOrvoECFNCRResposta::Param(size_t i) const {
  if (i >= fsParams.size())
    throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  return fsParams[i];
}

// ---- Construction ----

TOrvoECFNCR::TOrvoECFNCR(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (auto* d = Device()) {
    d->SetBaud(115200);
    d->SetParity(devices::pNone);
    d->SetStop(devices::s1);
    d->SetData(8);
    d->SetHandShake(devices::hsNenhum);
  }
  SetDecimaisQtd(3);
  SetDecimaisPreco(2);
  FModeloStr = "NCR 7167/7197";
  MFD = true;
  Termica = true;
  IdentificaConsumidorRodape = true;
}

TOrvoECFNCR::~TOrvoECFNCR() = default;

// ---- The exchange ----

std::string TOrvoECFNCR::EnviaComando_ECF(const std::string&) {
  const std::string pacote = fsNCRComando.PacoteEnvio();
  ComandoEnviado.clear();
  RespostaComando.clear();
  fsNCRResposta.SetResposta("");
  const int32_t anterior = TimeOut();
  SetTimeOut(std::max(anterior, fsNCRComando.TimeOut()));
  rtl::ScopeExit restaurar([&]() noexcept {
    try {
      SetTimeOut(anterior);
    } catch (...) {
      // The time-out written back is one that was accepted before.
    }
  });
  devices::TOrvoDevice* d = Device();
  if (d) {
    try {
      d->Serial().SetDTR(false);
      d->Serial().SetRTS(false);
    } catch (const std::exception&) {
      // A port without modem lines.
    }
    d->Serial().DeadlockTimeout = 2000;
  }
  const auto limpar = [d]() {
    if (!d) return;
    try {
      d->Limpar();
    } catch (const std::exception&) {
      // Nothing waiting to be discarded.
    }
  };

  // Acknowledgement. A printer busy for longer than the time-out is not waited for without end.
  for (bool aceito = false; !aceito;) {
    try {
      const TDateTime limiteOcupada = Agora() + std::max(TimeOut(), 1) * kSegundoNCR;
      for (;;) {
        limpar();
        if (!TransmitirComando(pacote)) continue;
        uint8_t ack = 0;
        try {
          if (d) ack = d->LeByte(2000);
        } catch (const std::exception&) {
          ack = 0;
        }
        if (ack == kACKNCR) break;
        if (ack == 0) throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não responde (ACK = 0)");
        if (ack == kNAKNCR)
          throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não reconheceu o Comando\r\n (NAK)");
        if (ack != kWAKNCR)
          throw EOrvoECFSemResposta("Erro. Resposta da Impressora " + ModeloStr() + " inválida\r\n (ACK = " +
                                    std::to_string(ack) + ")");
        if (Agora() > limiteOcupada)
          throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " ocupada (WAK)");
        PausaNCR(1000);
      }
      aceito = true;
    } catch (const EOrvoECFSemResposta& e) {
      limpar();
      if (!PerguntarRetentar(ComRetentativaNCR(e.what()), "LerACK")) throw;
    }
  }
  ComandoEnviado = pacote;
  PausaNCR(100);

  // The reply, asked for with ENQ.
  std::string erro;
  const TDateTime limiteOcupada = Agora() + std::max(TimeOut(), 1) * kSegundoNCR;
  for (bool fim = false; !fim;) {
    // The pause before the request, or the one after a busy answer, may have ended at a stop: the
    // ENQ's send meets it, and the stop goes to the caller as it is.
    try {
      if (d) d->EnviaString(std::string(1, kENQNCR));
      LerResposta();
      const uint8_t primeiro = RespostaComando.empty() ? 0 : static_cast<uint8_t>(RespostaComando[0]);
      if (primeiro == 0) throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não responde (SOH = 0)");
      if (primeiro == static_cast<uint8_t>(kSOHNCR)) {
        fsNCRResposta.SetResposta(RespostaComando);
        if (fsNCRResposta.Seq() != fsNCRComando.Seq())
          throw EOrvoECFErro("Sequencia de Resposta diferente da enviada");
        fim = true;
      } else if (primeiro == kWAKNCR) {
        if (Agora() > limiteOcupada) throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " ocupada (WAK)");
        PausaNCR(1000);
      } else if (primeiro == kNAKNCR) {
        throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não reconheceu o Comando\r\n (NAK)");
      } else if (primeiro == kCANNCR) {
        fsNCRResposta.SetResposta(RespostaComando);
        const std::string& r = fsNCRResposta.Retorno();
        const uint8_t grupo = r.size() > 0 ? static_cast<uint8_t>(r[0]) : 0;
        const uint8_t detalhe = r.size() > 1 ? static_cast<uint8_t>(r[1]) : 0;
        erro = "Erro: " + TresDigitosNCR(grupo) + "/" + TresDigitosNCR(detalhe) + " - " + fsNCRResposta.DescRetorno();
        fim = true;
      } else {
        throw EOrvoECFSemResposta("Erro. Resposta da Impressora " + ModeloStr() + " inválida\r\n (SOH = " +
                                  std::to_string(primeiro) + ")");
      }
    } catch (const EOrvoECFEsperaInterrompida&) {
      throw;
    } catch (const std::exception& e) {
      erro = e.what();
      fim = true;
    }
  }
  if (!erro.empty()) throw EOrvoECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() + "\n\n" + erro);
  PausaNCR(IntervaloAposComando);
  return "";
}

bool TOrvoECFNCR::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  if (Retorno.empty()) return false;
  const auto primeiro = static_cast<uint8_t>(Retorno[0]);
  if (primeiro == kWAKNCR) return true;
  if (Retorno.size() <= 4) return false;
  if (primeiro != static_cast<uint8_t>(kSOHNCR)) return true;
  const size_t n = static_cast<uint8_t>(Retorno[3]) + 256u * static_cast<uint8_t>(Retorno[4]);
  return Retorno.size() >= n + 6;
}

void TOrvoECFNCR::Sincronizar() {
  devices::TOrvoDevice* d = Device();
  if (!d) return;
  d->Serial().DeadlockTimeout = 2000;
  const TDateTime limiteOcupada = Agora() + std::max(TimeOut(), 1) * kSegundoNCR;
  for (;;) {
    try {
      try {
        d->Limpar();
      } catch (const std::exception&) {
        // Nothing waiting to be discarded.
      }
      d->EnviaString(std::string(1, static_cast<char>(kSYNNCR)));
      const uint8_t b = d->LeByte(200);
      if (b == kSYNNCR) {
        uint8_t seq = fsNCRComando.Seq();
        try {
          seq = d->LeByte(200);
        } catch (const std::exception&) {
          // The printer's sequence number did not come: the driver's own stays.
        }
        fsNCRComando.SetSeq(seq);
        return;
      }
      if (b != kWAKNCR || Agora() > limiteOcupada)
        throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não responde ");
      PausaNCR(1000);
    } catch (const EOrvoECFSemResposta& e) {
      try {
        d->Limpar();
      } catch (const std::exception&) {
        // Nothing waiting to be discarded.
      }
      if (!PerguntarRetentar(ComRetentativaNCR(e.what()), "Sincronismo")) throw;
    }
  }
}

void TOrvoECFNCR::Ativar() {
  if (Ativo()) return;
  if (!Device() || !Device()->IsSerialPort())
    throw EOrvoECFErro("A impressora: " + ModeloStr() + " requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  try {
    TOrvoECFClass::Ativar();
    fsNumLoja.clear();
    fsCNPJ.clear();
    fsIE.clear();
    fsHorarioVerao.clear();
    fsImprimeCheque = false;
    fsLeituraCMC7 = false;
    try {
      Sincronizar();
      if (Executar("63").Param(0) != "0") throw EOrvoECFErro("Impressora em intervenção técnica");
      const auto& r = Executar("187");
      Colunas = InteiroDaRespostaNCR(r.Param(11), "Colunas", 48);
      fsImprimeCheque = r.Param(2) == "1";
      fsLeituraCMC7 = r.Param(5) == "1";
    } catch (const std::exception& e) {
      GravaLog("   " + std::string(e.what()), true);
      throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
    }
  } catch (...) {
    Desativar();
    throw;
  }
}

TOrvoECFNCRResposta& TOrvoECFNCR::Executar(const std::string& Comando, const std::vector<std::string>& Params,
                                           int32_t TimeOutMinimo) {
  fsNCRComando.SetComando(Comando);
  for (const auto& p : Params) fsNCRComando.AddParam(p);
  fsNCRComando.SetTimeOut(TimeOutMinimo);
  EnviaComando(Comando);
  return fsNCRResposta;
}

// ---- Registers ----

double TOrvoECFNCR::LerDinheiro(const std::string& Comando, const std::string& Param) {
  return DinheiroNCR(Executar(Comando, {Param}).Param(0));
}

TDateTime TOrvoECFNCR::DataHora() {
  const auto& r = Executar("12");
  const std::string data = r.Param(0), hora = r.Param(1);
  fsHorarioVerao = r.Param(2);
  TDateTime instante = 0;
  if (!rtl::TryEncodeTime(ParteHoraNCR(hora, 0), ParteHoraNCR(hora, 2), ParteHoraNCR(hora, 4), 0, instante))
    throw rtl::EConvertError("'" + hora + "' is not a valid time");
  return DataNCR(data) + instante;
}

namespace {
// The counters are answered by commands 220 (the day's) and 221 (the first COO), each asked for
// by its two-digit number; the printer's number and serial number by commands of their own.
constexpr TRegistroInformacao kInformacoesNCR[] = {
    {infNumCRO, "220", 1}, {infNumCupom, "220", 2}, {infNumCRZ, "220", 3}, {infNumCCF, "220", 5},
    {infNumCOOInicial, "221", 2}, {infNumECF, "7"}, {infNumSerie, "1"},
};
}  // namespace

TTabelaInformacoes TOrvoECFNCR::Informacoes() { return kInformacoesNCR; }
std::string TOrvoECFNCR::LerInformacao(const TRegistroInformacao& Linha) {
  if (Linha.Inicio == 0) return Executar(Linha.Registro).Param(0);
  return Executar(Linha.Registro, {foundation::InteiroComZeros(Linha.Inicio, 2)}).Param(0);
}

std::string TOrvoECFNCR::NumLoja() {
  if (fsNumLoja.empty()) {
    const auto& r = Executar("3", {"0"});
    fsNumLoja = r.Param(0);
    fsCNPJ = r.Param(1);
    fsIE = r.Param(2);
  }
  return fsNumLoja;
}

std::string TOrvoECFNCR::CNPJ() {
  if (fsCNPJ.empty()) NumLoja();
  return fsCNPJ;
}

std::string TOrvoECFNCR::IE() {
  if (fsIE.empty()) NumLoja();
  return fsIE;
}

std::string TOrvoECFNCR::NumVersao() {
  const auto& r = Executar("189", {"0"});
  return r.Param(0) + "." + r.Param(1) + "." + r.Param(2);
}

double TOrvoECFNCR::LerDinheiroEmDocumento(const std::string& Param) {
  try {
    return LerDinheiro("70", Param);
  } catch (const EOrvoECFErro& e) {
    // 012/015: no document open, so nothing to total.
    if (std::string(e.what()).find("012/015") != std::string::npos) return 0;
    throw;
  }
}

double TOrvoECFNCR::Subtotal() { return LerDinheiroEmDocumento("95"); }
double TOrvoECFNCR::TotalPago() { return LerDinheiroEmDocumento("98"); }
namespace {
// The day's totals are answered by command 69, each under its two-digit number.
constexpr TRegistroTotalizador kTotalizadoresNCR[] = {
    {totGrandeTotal, "10"}, {totIsencao, "01"},   {totSubstituicaoTributaria, "02"}, {totNaoTributado, "03"},
    {totDescontos, "07"},   {totAcrescimos, "08"}, {totCancelamentos, "09"},
};
}  // namespace

TTabelaTotalizadores TOrvoECFNCR::Totalizadores() { return kTotalizadoresNCR; }
double TOrvoECFNCR::LerTotalizador(const TRegistroTotalizador& Linha) { return LerDinheiro("69", Linha.Registro); }

double TOrvoECFNCR::Total(TTotalizador Totalizador) {
  if (Totalizador != totVendaBruta) return TOrvoECFClass::Total(Totalizador);
  const double bruta = LerDinheiro("71", "10");
  return foundation::ArredondarSimples(std::fabs(GrandeTotal() - bruta), -2);
}

TDateTime TOrvoECFNCR::DataMovimento() {
  const std::string data = Executar("65").Param(1);
  return data == "000000" ? TDateTime(0) : DataNCR(data);
}

// The sensors' flags are "1" or "0"; any other answer is no "off".
bool TOrvoECFNCR::GavetaAberta() { return SimNaoDaResposta(Executar("67").Param(0), "1", "0", "GavetaAberta"); }
bool TOrvoECFNCR::PoucoPapel() { return SimNaoDaResposta(Executar("66").Param(0), "1", "0", "PoucoPapel"); }
bool TOrvoECFNCR::ChequePronto() { return SimNaoDaResposta(Executar("66").Param(2), "1", "0", "ChequePronto"); }

bool TOrvoECFNCR::HorarioVerao() {
  if (fsHorarioVerao.empty()) DataHora();
  return fsHorarioVerao == "1";
}

TOrvoECFEstado TOrvoECFNCR::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  FEstado = devices::estDesconhecido;
  const auto define = [this](TOrvoECFEstado e) {
    if (FEstado == devices::estDesconhecido) FEstado = e;
  };
  const auto& r65 = Executar("65");
  const std::string a = r65.Param(0), b = r65.Param(1);
  if (a == "9") define(devices::estRequerZ);
  if (FEstado == devices::estDesconhecido && a == "1" && b == "000000") {
    const std::string c = Executar("60").Param(1);
    // The day may be closed until 02:00 of the day after the last movement.
    const TDateTime limite = c != "000000" ? DataNCR(c) + 1 + 2.0 / 24 : TDateTime(0);
    define(DataHora() <= limite ? devices::estBloqueada : devices::estRequerX);
  }
  if (FEstado == devices::estDesconhecido) {
    const auto& r64 = Executar("64");
    const std::string d = r64.Param(0), e = r64.Param(1);
    if (d == "15") define(devices::estLivre);
    if (e >= "04") define(devices::estPagamento);
    if (d == "04") define(devices::estVenda);
    if (d == "14") define(devices::estRelatorio);
    if (d == "07" || d == "09") define(devices::estNaoFiscal);
  }
  return FEstado;
}

// ---- Tables ----

void TOrvoECFNCR::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  try {
    const int32_t n = InteiroDaRespostaNCR(Executar("160", {"1"}).Param(0), "QuantidadeAliquotas");
    for (int32_t i = 1; i <= n; ++i) {
      const std::string indice = foundation::InteiroComZeros(i, 2);
      const double aliquota = foundation::ArredondarSimples(
          InteiroDaRespostaNCR(Executar("161", {"1", indice}).Param(0), "Aliquota" + indice) / 100.0, -2);
      const double total =
          NumeroDaResposta(rtl::Trim(Executar("72", {"1", rtl::FloatToStr(aliquota)}).Param(1)));
      auto* a = new TOrvoECFAliquota();
      a->Indice = indice;
      a->SetTipo('T');
      a->Aliquota = aliquota;
      a->Total = total;
      FAliquotas->Add(a);
    }
  } catch (...) {
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFNCR::LerTotaisAliquota() { CarregaAliquotas(); }

void TOrvoECFNCR::ProgramaAliquota(double Aliquota, char Tipo, const std::string&) {
  Executar("100", {std::toupper(static_cast<unsigned char>(Tipo)) == 'T' ? "1" : "0", rtl::FloatToStr(Aliquota)});
  CarregaAliquotas();
}

namespace {

// A table of the printer read entry by entry: its size (`qtd`, the field `campoQtd`), the cursor
// put at its start (`inicio`), each index in turn (`proximo`), then the entry of that index
// (`ler`), which `preencher` turns into the list's entry. A failure, an index that is no number
// among them, frees the list (it is loaded again on next use).
template <class Entrada, class Lista, class Executar, class Preencher>
void CarregarTabelaNCR(std::unique_ptr<Lista>& lista, Executar executar, const char* qtd, const char* campoQtd,
                       const char* inicio, const char* proximo, const char* ler, Preencher preencher) {
  try {
    const int32_t n = InteiroDaRespostaNCR(executar(qtd, std::vector<std::string>{}).Param(0), campoQtd);
    executar(inicio, std::vector<std::string>{});
    for (int32_t i = 0; i < n; ++i) {
      const std::string indice = executar(proximo, std::vector<std::string>{}).Param(0);
      if (InteiroDaRespostaNCR(indice, "Indice", -1) < 0) RespostaIlegivel("Indice", indice);
      const TOrvoECFNCRResposta& r = executar(ler, std::vector<std::string>{indice});
      auto e = std::make_unique<Entrada>();
      e->Indice = indice;
      preencher(*e, r);
      lista->Add(e.release());
    }
  } catch (...) {
    lista.reset();
    throw;
  }
}

}  // namespace

void TOrvoECFNCR::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  CarregarTabelaNCR<TOrvoECFFormaPagamento>(
      FFormasPagamento, [this](const char* c, const std::vector<std::string>& p) -> auto& { return Executar(c, p); },
      "167", "QuantidadeFormasPagamento", "168", "169", "166", [](TOrvoECFFormaPagamento& f, const TOrvoECFNCRResposta& r) {
        f.Descricao = r.Param(1);
        f.PermiteVinculado = r.Param(0) == "1";
      });
}

void TOrvoECFNCR::LerTotaisFormaPagamento() {
  TOrvoECFFormasPagamento& lista = FormasPagamento();
  for (int n = 0; n < lista.Count(); ++n) lista[n]->Total = LerDinheiro("74", lista[n]->Indice);
}

namespace {

// The first number from `primeiro` to 20 that is no entry's index (compared as numbers); 0 when
// every one is taken.
template <class Lista>
int32_t PrimeiraPosicaoLivreNCR(Lista* lista, int32_t primeiro) {
  for (int32_t p = primeiro; p <= 20; ++p) {
    bool ocupada = false;
    for (int n = 0; lista && n < lista->Count() && !ocupada; ++n) ocupada = InteiroNCR((*lista)[n]->Indice, -1) == p;
    if (!ocupada) return p;
  }
  return 0;
}

}  // namespace

void TOrvoECFNCR::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string& Posicao) {
  int32_t p = InteiroNCR(Posicao);
  if (p <= 0 || p > 20) {
    p = PrimeiraPosicaoLivreNCR(&FormasPagamento(), 2);
    if (p == 0) throw EOrvoECFErro("Não há espaço para programar novas Formas de Pagamento");
  }
  const std::string descricao = Descricao.substr(0, 15);
  Executar("109", {std::to_string(p), PermiteVinculado ? "1" : "0", descricao});
  if (FFormasPagamento) {
    auto* f = new TOrvoECFFormaPagamento();
    f->Indice = std::to_string(p);
    f->Descricao = descricao;
    f->PermiteVinculado = PermiteVinculado;
    FFormasPagamento->Add(f);
  }
}

void TOrvoECFNCR::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  CarregarTabelaNCR<TOrvoECFComprovanteNaoFiscal>(
      FComprovantesNaoFiscais,
      [this](const char* c, const std::vector<std::string>& p) -> auto& { return Executar(c, p); }, "163",
      "QuantidadeComprovantesNaoFiscais", "164", "165", "162", [](TOrvoECFComprovanteNaoFiscal& e, const TOrvoECFNCRResposta& r) { e.Descricao = r.Param(0); });
}

void TOrvoECFNCR::LerTotaisComprovanteNaoFiscal() {
  TOrvoECFComprovantesNaoFiscais& lista = ComprovantesNaoFiscais();
  // Every entry is read before any is changed: an unreadable one leaves the table as it was.
  std::vector<std::pair<int32_t, double>> totais;
  for (int n = 0; n < lista.Count(); ++n) {
    const auto& r = Executar("76", {lista[n]->Indice});
    totais.emplace_back(InteiroDaRespostaNCR(r.Param(0), "Contador" + lista[n]->Indice), DinheiroNCR(r.Param(1)));
  }
  for (int n = 0; n < lista.Count(); ++n) std::tie(lista[n]->Contador, lista[n]->Total) = totais[n];
}

void TOrvoECFNCR::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string&, const std::string&) {
  const int32_t i = PrimeiraPosicaoLivreNCR(&ComprovantesNaoFiscais(), 1);
  if (i == 0) throw EOrvoECFErro("Não há espaço para programar novas Formas de Pagamento");
  Executar("104", {std::to_string(i), Descricao});
  CarregaComprovantesNaoFiscais();
}

// ---- Registration ----

void RegistrarDriverNCR() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfNCR), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFNCR>(&ecf));
  });
}

}  // namespace orvo::ecf
