// ecf/bematech/orvo_ecf_bematech.cpp — the Bematech driver: construction, the framed command
// with its acknowledge and status bytes, activation, the information registers and the state.
#include "ecf/bematech/orvo_ecf_bematech.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

#include "ecf/bematech/bematech_campos.h"
#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace bematech {

void Pausa(int ms) { PausaDoECF(ms); }

int64_t Inteiro(const std::string& texto, int64_t padrao) {
  const std::string t = rtl::Trim(texto);
  int64_t valor = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (t.empty() || erro != std::errc() || fim != t.data() + t.size()) return padrao;
  return valor;
}

int64_t InteiroLido(const std::string& texto, std::string_view campo, int64_t padrao) {
  return InteiroDaResposta(texto, campo, padrao);
}

std::string Digitos(int64_t valor, int largura) {
  const std::string d = std::to_string(valor);
  if (valor < 0 || static_cast<int>(d.size()) > largura)
    throw EOrvoECFCMDInvalido("Valor " + d + " não cabe no campo de " + std::to_string(largura) + " dígitos");
  return std::string(static_cast<size_t>(largura) - d.size(), '0') + d;
}

std::string Campo(double valor, double fator, int largura) {
  // Rounded to the nearest integer, halves to the even one (the default rounding mode).
  const double escalado = std::nearbyint(valor * fator);
  if (!std::isfinite(escalado) || escalado < 0 || escalado >= std::pow(10.0, largura))
    throw EOrvoECFCMDInvalido("Valor " + rtl::Trim(foundation::FormatarNumeroBrasil(valor, "0.000####")) +
                              " não cabe no campo de " + std::to_string(largura) + " dígitos");
  return Digitos(static_cast<int64_t>(escalado), largura);
}

std::string Bcd(const std::string& bytes) { return rtl::Trim(foundation::BcdParaTexto(bytes)); }

double Dinheiro(const std::string& digitos, double divisor, std::string_view campo) {
  return static_cast<double>(InteiroLido(digitos, campo)) / divisor;
}

double Quatro(double valor) { return std::round(valor * 10000.0) / 10000.0; }

TDateTime DataDDMMYY(const std::string& digitos, const std::string& hora, std::string_view campo) {
  if (digitos.size() < 6) RespostaIlegivel(campo, digitos);
  if (digitos.substr(0, 6) == "000000") return 0;
  const int64_t d = InteiroLido(digitos.substr(0, 2), "Dia", -1), m = InteiroLido(digitos.substr(2, 2), "Mes", -1),
                a = InteiroLido(digitos.substr(4, 2), "Ano", -1);
  TDateTime data = DataDaResposta(a < 0 ? -1 : 2000 + a, m, d, campo, digitos.substr(0, 6));
  if (hora.size() >= 6)
    data += HoraDaResposta(InteiroLido(hora.substr(0, 2), "Hora"), InteiroLido(hora.substr(2, 2), "Minuto"),
                           InteiroLido(hora.substr(4, 2), "Segundo"), campo, hora.substr(0, 6));
  return data;
}

std::string Hora() { return rtl::FormatDateTime("hh:nn:ss:zzz", rtl::Now()); }

}  // namespace bematech

namespace bm = bematech;

namespace bematech {
namespace {

constexpr double kSegundo = 1.0 / 86400.0;

// Reply length and decoding of each information register (the others: 2 bytes, packed decimal).
struct InfoRegistrador {
  int numero;
  int bytes;
  bool bruto;
};
constexpr InfoRegistrador kRegistradores[] = {
    {0, 15, true},   {1, 2, false},   {2, 33, true},    {3, 9, false},   {4, 7, false},   {5, 7, false},
    {6, 3, false},   {7, 3, false},   {13, 186, true},  {16, 2, true},   {17, 1, true},   {20, 1, true},
    {21, 1, true},   {22, 7, false},  {23, 6, false},   {24, 18, false}, {25, 171, false}, {26, 6, false},
    {27, 3, false},  {28, 1, true},   {29, 2, true},    {30, 7, false},  {31, 3, false},  {32, 1925, true},
    {33, 1550, true}, {34, 600, true}, {40, 20, true},   {41, 3, false},  {42, 20, true},  {43, 20, true},
    {44, 20, true},  {47, 60, false}, {48, 570, true},  {49, 620, true}, {50, 780, true}, {51, 570, true},
    {54, 3, false},  {55, 3, false},  {56, 3, false},   {58, 20, true},  {60, 42, true},  {61, 6, true},
    {62, 10, true},  {63, 10, true},  {64, 6, false},   {65, 1, true},   {66, 7, false},  {67, 3, false},
    {68, 9, false},  {70, 2, true},   {72, 6, false},   {73, 18, false}, {74, 1, true},   {75, 1, true},
    {76, 1, true},   {77, 7, false},  {78, 7, false},   {79, 7, false},  {80, 7, false},  {81, 7, false},
    {82, 7, false},  {253, 3, false}, {254, 1, true},
};

InfoRegistrador AchaRegistrador(int numero) {
  for (const InfoRegistrador& r : kRegistradores)
    if (r.numero == numero) return r;
  return {numero, 2, false};
}

}  // namespace
}  // namespace bematech

// ---- Construction ----

TOrvoECFBematech::TOrvoECFBematech(TOrvoECF* AOwner)
    : TOrvoECFClass(AOwner), fsModelosCheque(std::make_unique<TOrvoCHQModelos>(true)) {
  if (Device()) Device()->SetHandShake(devices::hsRTS_CTS);
  FModeloStr = "Bematech";
  RFDID = "BE";
  PaginaDeCodigo = 850;
  IdentificaConsumidorRodape = true;
}

TOrvoECFBematech::~TOrvoECFBematech() {
  try {
    LiberaFuncoesDLL();
  } catch (...) {
    // Nothing more to give back.
  }
}

// ---- The frame and the exchange ----

std::string TOrvoECFBematech::PreparaComando(const std::string& cmd) const {
  if (cmd.empty()) return "";
  std::string c = cmd;
  if (c[0] != '\x1B' && c[0] != '\x1C') c.insert(c.begin(), fs25MFD ? '\x1C' : '\x1B');
  const size_t n = c.size() + 2;
  const int64_t soma = foundation::SomarBytes(c);
  std::string frame;
  frame += '\x02';
  frame += static_cast<char>(n & 0xFF);
  frame += static_cast<char>((n >> 8) & 0xFF);
  frame += c;
  frame += static_cast<char>(soma & 0xFF);
  frame += static_cast<char>((soma >> 8) & 0xFF);
  return frame;
}

std::string TOrvoECFBematech::EnviaComando_ECF(const std::string& cmd) {
  rtl::ScopeExit zerar([this]() noexcept { fsBytesResp = 0; });
  fsACK = fsST1 = fsST2 = fsST3 = 0;
  ComandoEnviado.clear();
  RespostaComando.clear();
  fsFalhasFimImpressao = 0;
  const bool pedidoDeStatus = cmd == "\x13";
  const std::string frame = PreparaComando(cmd);
  devices::TOrvoDevice& dispositivo = *Device();
  dispositivo.Serial().DeadlockTimeout = 2000;

  int falhas = 0;
  while (!ACKAceito(fsACK)) {
    fsACK = 0;
    dispositivo.Limpar();
    if (!TransmitirComando(frame)) continue;
    try {
      fsACK = dispositivo.LeByte(TimeOut() * 1000);
    } catch (const std::exception&) {
      fsACK = 0;
    }
    GravaLog("   " + bm::Hora() + " RX <- ACK = " + std::to_string(fsACK) + " Falha: " + std::to_string(falhas));
    try {
      if (fsACK == 0) throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não responde (ACK = 0)");
      if (fsACK == 21)
        throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não reconheceu o Comando\r\n (ACK = 21)");
      if (!ACKAceito(fsACK))
        throw EOrvoECFSemResposta("Erro. Resposta da Impressora " + ModeloStr() + " inválida\r\n (ACK = " +
                                  std::to_string(fsACK) + ")");
    } catch (const EOrvoECFSemResposta& e) {
      dispositivo.Limpar();
      ++falhas;
      if (falhas >= 3) {
        if (!PerguntarRetentar(std::string(e.what()) +
                                   "\r\n\r\nSe o problema persistir, verifique os cabos, ou\r\n"
                                   "experimente desligar a impressora durante 5 seg,\r\n"
                                   "liga-la novamente, e repetir a operação...",
                               "LerACK"))
          throw;
      } else {
        bm::Pausa(100);
      }
    }
  }

  ComandoEnviado = frame;
  LerResposta();

  std::string erro;
  const std::string dados =
      InterpretaResposta(RespostaComando, fsBytesResp, fs25MFD, pedidoDeStatus, fsST1, fsST2, fsST3, erro);
  if (foundation::BitLigado(fsST1, 6)) AvisarPoucoPapel();
  if (!erro.empty()) {
    erro = "Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\n" + erro;
    if (foundation::BitLigado(fsST1, 7) || fsST3 == 11)
      TratarFimDePapel();
    else
      throw EOrvoECFSemResposta(erro);
  } else {
    bm::Pausa(IntervaloAposComando);
  }
  return dados;
}

std::string TOrvoECFBematech::InterpretaResposta(const std::string& Recebido, int32_t BytesResp, bool MFD,
                                                 bool PedidoDeStatus, int32_t& ST1, int32_t& ST2, int32_t& ST3,
                                                 std::string& Erro) {
  const std::string& r = Recebido;
  const auto byte = [&r](size_t i) { return i < r.size() ? static_cast<uint8_t>(r[i]) : 0; };
  std::string dados;
  int st3lo = 0, st3hi = 0;
  if (BytesResp >= 0) {
    const auto n = static_cast<size_t>(BytesResp);
    dados = r.substr(0, std::min(n, r.size()));
    ST1 = byte(n);
    ST2 = byte(n + 1);
    if (MFD) {
      st3lo = byte(n + 2);
      st3hi = byte(n + 3);
    }
  } else {
    ST1 = byte(0);
    ST2 = byte(1);
    const size_t inicio = MFD ? 4 : 2;
    if (MFD) {
      st3lo = byte(2);
      st3hi = byte(3);
    }
    if (r.size() > inicio + 1) dados = r.substr(inicio, r.size() - 1 - inicio);
  }
  if (MFD) ST3 = st3hi * 256 + st3lo;

  Erro.clear();
  if (MFD) {
    if (ST3 > 0 && ST3 <= 218 && ST1 + ST2 != 0) Erro = MensagemST3Bematech(ST3) + "\r\n";
  } else {
    for (int i = 0; i < 8; ++i) {
      if (foundation::BitLigado(ST1, i) && i != 6 && !(PedidoDeStatus && i == 1)) Erro += MensagemST1Bematech(i) + "\r\n";
      if (foundation::BitLigado(ST2, i)) Erro += MensagemST2Bematech(i) + "\r\n";
    }
  }
  return dados;
}

bool TOrvoECFBematech::VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) {
  if (fsBytesResp >= 0)
    return static_cast<int32_t>(Retorno.size()) >= fsBytesResp + (fs25MFD ? 4 : 2);
  // A variable reply: the printer reports an error at once, or sends its text up to an ETX and
  // then stays silent.
  if (Retorno.size() >= 2 && !(Retorno[0] == '\0' && Retorno[1] == '\0')) return true;
  const size_t desde = Retorno.size() > 6 ? Retorno.size() - 6 : 0;
  if (Retorno.find('\x03', desde) == std::string::npos) return false;
  std::string mais;
  try {
    mais = Device()->LeString(1000);
  } catch (const std::exception&) {
    mais.clear();
  }
  if (mais.empty()) return true;
  Retorno += mais;
  TempoLimite = Agora() + TimeOut() * bm::kSegundo;
  return false;
}

bool TOrvoECFBematech::VerificaFimImpressao(TDateTime& TempoLimite) {
  if (!EmLinha(1)) {
    bm::Pausa(100);
    GravaLog("   " + bm::Hora() + " VerificaFimImpressao: ECF fora de linha");
    return false;
  }
  int n = 0;
  bool terminou = false;
  try {
    GravaLog("   " + bm::Hora() + " VerificaFimImpressao: Pedindo o Status (19)");
    devices::TOrvoDevice& dispositivo = *Device();
    dispositivo.Limpar();
    dispositivo.EnviaString(PreparaComando("\x13"));
    try {
      n = dispositivo.LeByte(1500);
    } catch (const std::exception&) {
      if (net::WaitsInterrupted() || (dispositivo.IsSerialPort() && !dispositivo.Serial().IsOpen())) throw;
      n = 0;
    }
    if (!ACKAceito(n)) throw EOrvoECFErro("ACK não válido");
    GravaLog("   " + bm::Hora() + " VerificaFimImpressao: ACK = " + std::to_string(n) + ", OK... Aguardando ST1 e ST2");
    TempoLimite = Agora() + TimeOut() * bm::kSegundo;
    fsFalhasFimImpressao = 0;
    terminou = dispositivo.LeString(2000, 2).size() == 2;
  } catch (const std::exception& e) {
    // A stop of the program, or a port that hung up, ends the wait for the print; it is no
    // failed status request.
    if (net::WaitsInterrupted() || (Device()->IsSerialPort() && !Device()->Serial().IsOpen())) throw;
    if (!ACKAceito(n) && fsBytesResp < 0) ++fsFalhasFimImpressao;
    GravaLog("   " + bm::Hora() + " VerificaFimImpressao: ACK = " + std::to_string(n) +
                 " - Falhas = " + std::to_string(fsFalhasFimImpressao) + " - Erro: " + bm::NomeDaExcecao(e) + " " + e.what(),
             true);
    terminou = false;
  }
  if (fsFalhasFimImpressao > 10)
    throw EOrvoECFSemResposta("VerificaFimImpressao: Impressora " + ModeloStr() + " não está em linha");
  return terminou;
}

void TOrvoECFBematech::Ativar() {
  if (Ativo()) return;
  if (!Device() || !Device()->IsSerialPort())
    throw EOrvoECFErro("A impressora: " + ModeloStr() + " requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  TOrvoECFClass::Ativar();
  try {
    fsNumVersao.clear();
    fsNumECF.clear();
    fsNumLoja.clear();
    fsNumCRO.clear();
    fsSubModeloECF.clear();
    fsTotalizadoresParciais.clear();
    fsNumCOOInicial.clear();
    fsNFCodCNF.clear();
    fsNFCodFPG.clear();
    MFD = false;
    Termica = false;
    fsArredonda = ' ';
    fsNFValor = 0;
    fsProp.clear();

    // The newer protocol first, without asking anyone; a printer that does not take it speaks
    // the older one.
    const bool retentar = Retentar;
    {
      rtl::ScopeExit restaurar([this, retentar]() noexcept { Retentar = retentar; });
      fs25MFD = true;
      Retentar = false;
      try {
        Comando("\x13");
      } catch (const std::exception&) {
        fs25MFD = false;
        Retentar = retentar;
        Comando("\x13");
      }
    }
    if (!ACKAceito(fsACK)) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
    NumVersao();
    Prop();
    if (NumSerie().starts_with("5708")) Colunas = 40;
  } catch (...) {
    Desativar();
    throw;
  }
}

std::string TOrvoECFBematech::Comando(const std::string& cmd, int32_t BytesResp, int32_t TimeOutMinimo) {
  rtl::ScopeExit zerar([this]() noexcept { fsBytesResp = 0; });
  fsBytesResp = BytesResp;
  return TimeOutMinimo > 0 ? EnviaComando(cmd, TimeOutMinimo) : EnviaComando(cmd);
}

std::string TOrvoECFBematech::Texto(const std::string& Valor, int Largura) {
  return TextoFixoECF(Valor, Largura);
}

// ---- Registers ----

std::string TOrvoECFBematech::RetornaInfoECF(const std::string& Registrador) {
  const int numero = static_cast<int>(bm::Inteiro(Registrador, 0) & 0xFF);
  return LerRegistrador(numero);
}

std::string TOrvoECFBematech::LerRegistrador(int32_t numero) {
  const bm::InfoRegistrador r = bm::AchaRegistrador(numero);
  std::string cmd = "#";
  cmd += static_cast<char>(numero);
  const std::string resposta = Comando(cmd, r.bytes);
  return r.bruto ? resposta : bm::Bcd(resposta);
}

uint8_t TOrvoECFBematech::LerByteRegistrador(int32_t Registrador) {
  const std::string r = LerRegistrador(Registrador);
  return r.empty() ? 0 : static_cast<uint8_t>(r[0]);
}

std::string TOrvoECFBematech::LerTotalizadoresParciais() {
  if (fsTotalizadoresParciais.empty()) {
    if (MFD || fs25MFD)
      fsTotalizadoresParciais = Comando("W", 436, 5);
    else
      fsTotalizadoresParciais = Comando("\x1B", 219, 15);
  }
  return fsTotalizadoresParciais;
}

double TOrvoECFBematech::ValorParcial(int32_t Posicao, int32_t Divisor) {
  return bm::Dinheiro(bm::Bcd(CopiaCampo(LerTotalizadoresParciais(), Posicao, 7)), Divisor,
                      "TotalizadoresParciais:" + std::to_string(Posicao));
}

TDateTime TOrvoECFBematech::DataHora() {
  const std::string d = LerRegistrador(23);
  return bm::DataDDMMYY(d, d.size() >= 12 ? d.substr(6, 6) : "", "DataHora");
}

std::string TOrvoECFBematech::NumCupom() { return bm::Bcd(Comando("\x1E", 3)); }

std::string TOrvoECFBematech::NumCRO() {
  if (fsNumCRO.empty()) fsNumCRO = LerRegistrador(10);
  return fsNumCRO;
}

std::string TOrvoECFBematech::NumCCF() {
  if (!MFD) return "";
  try {
    return LerRegistrador(55);
  } catch (const std::exception&) {
    return "";
  }
}

std::string TOrvoECFBematech::NumLoja() {
  if (fsNumLoja.empty()) fsNumLoja = LerRegistrador(15);
  return fsNumLoja;
}

std::string TOrvoECFBematech::NumECF() {
  if (fsNumECF.empty()) fsNumECF = LerRegistrador(14);
  return fsNumECF;
}

std::string TOrvoECFBematech::NumSerie() {
  if (fs25MFD) {
    const bool retentar = Retentar;
    rtl::ScopeExit restaurar([this, retentar]() noexcept { Retentar = retentar; });
    Retentar = false;
    try {
      return rtl::Trim(LerRegistrador(40));
    } catch (const std::exception&) {
      // Printers of the newer protocol without that register keep it where the older ones do.
    }
  }
  return rtl::Trim(LerRegistrador(0));
}

std::string TOrvoECFBematech::NumSerieMFD() { return MFD ? LerRegistrador(58) : ""; }

std::string TOrvoECFBematech::NumVersao() {
  if (!fsNumVersao.empty()) return fsNumVersao;
  const bool retentar = Retentar;
  rtl::ScopeExit restaurar([this, retentar]() noexcept { Retentar = retentar; });
  Retentar = false;
  std::string versao;
  try {
    versao = rtl::Trim(LerRegistrador(41));
  } catch (const std::exception&) {
    MFD = false;
    fsNumVersao = rtl::Trim(LerRegistrador(1));
    return fsNumVersao;
  }
  fsNumVersao = versao;
  fs25MFD = true;
  try {
    const std::string modelo = rtl::Trim(LerRegistrador(60));
    fsSubModeloECF = rtl::Utf8Copy(modelo, 16, 20);
    const bool termica = modelo.find("TH ") != std::string::npos || modelo.find("VIRTUAL ") != std::string::npos;
    MFD = termica;
    Termica = termica;
  } catch (const std::exception&) {
    // Without the model text the flags stay as they were.
  }
  return fsNumVersao;
}

double TOrvoECFBematech::Subtotal() {
  if (MFD && (LerByteRegistrador(65) & 0x01)) return bm::Dinheiro(LerRegistrador(66), 100, "Subtotal");
  return bm::Dinheiro(bm::Bcd(Comando("\x1D", 7)), 100, "Subtotal");
}

double TOrvoECFBematech::TotalPago() {
  const std::string r = LerRegistrador(22);
  if (bm::Inteiro(r, -1) < 0) return ArredondarCentavos(fsTotalPago);
  return ArredondarCentavos(bm::Dinheiro(r, 100, "TotalPago"));
}

std::string TOrvoECFBematech::NumReducoesZRestantes() { return MFD ? LerRegistrador(59) : ""; }

std::string TOrvoECFBematech::CNPJ() {
  if (fs25MFD) return LerRegistrador(42);
  return CopiaCampo(rtl::Trim(LerRegistrador(2)), 1, 18);
}

std::string TOrvoECFBematech::IE() {
  if (fs25MFD) return LerRegistrador(43);
  return CopiaCampo(rtl::Trim(LerRegistrador(2)), 19, 18);
}

std::string TOrvoECFBematech::IM() {
  if (fs25MFD) return LerRegistrador(44);
  return CopiaCampo(rtl::Trim(LerRegistrador(2)), 37, 18);
}

std::string TOrvoECFBematech::Cliche() { return LerRegistrador(13); }
std::string TOrvoECFBematech::UsuarioAtual() { return LerRegistrador(11); }

TDateTime TOrvoECFBematech::DataHoraSB() {
  return Estado() == devices::estLivre ? TOrvoECFClass::DataHoraSB() : 0;
}

std::string TOrvoECFBematech::SubModeloECF() {
  if (!fs25MFD) {
    fsSubModeloECF.clear();
    return "";
  }
  if (fsSubModeloECF.empty()) fsSubModeloECF = rtl::Trim(LerRegistrador(60));
  return fsSubModeloECF;
}

TDateTime TOrvoECFBematech::DataMovimento() { return bm::DataDDMMYY(LerRegistrador(27), "", "DataMovimento"); }

TDateTime TOrvoECFBematech::DataHoraUltimaReducaoZ() {
  const std::string d = LerRegistrador(26);
  return bm::DataDDMMYY(d, d.size() >= 12 ? d.substr(6, 6) : "", "DataHoraUltimaReducaoZ");
}

std::string TOrvoECFBematech::NumCRZ() { return LerRegistrador(9); }
std::string TOrvoECFBematech::NumNCN() { return LerRegistrador(57); }

int32_t TOrvoECFBematech::NumUltItem() {
  return static_cast<int32_t>(bm::InteiroLido(LerRegistrador(12), "NumUltItem"));
}

namespace {
// The grand total and the day's cancellations, discounts and surcharges are registers of their
// own; the other totalisers stand at their place among the partial totalisers.
enum FormaBematech { kRegistrador, kParcial };
constexpr TRegistroTotalizador kTotalizadoresBematech[] = {
    {totGrandeTotal, "", 3, 0, kRegistrador},
    {totCancelamentos, "", 4, 0, kRegistrador},
    {totDescontos, "", 5, 0, kRegistrador},
    {totAcrescimos, "", 30, 0, kRegistrador},
    {totIsencao, "", 113, 7, kParcial},
    {totNaoTributado, "", 120, 7, kParcial},
    {totSubstituicaoTributaria, "", 127, 7, kParcial},
    {totIsencaoISSQN, "", 134, 7, kParcial},
    {totNaoTributadoISSQN, "", 141, 7, kParcial},
    {totSubstituicaoTributariaISSQN, "", 148, 7, kParcial},
    {totDescontosISSQN, "", 176, 7, kParcial},
    {totAcrescimosISSQN, "", 183, 7, kParcial},
    {totCancelamentosISSQN, "", 190, 7, kParcial},
    {totDescontosOPNF, "", 407, 7, kParcial},
    {totAcrescimosOPNF, "", 414, 7, kParcial},
    {totCancelamentosOPNF, "", 421, 7, kParcial},
};
}  // namespace

TTabelaTotalizadores TOrvoECFBematech::Totalizadores() { return kTotalizadoresBematech; }

double TOrvoECFBematech::LerTotalizador(const TRegistroTotalizador& Linha) {
  if (Linha.Forma == kParcial) return ValorParcial(Linha.Inicio);
  return ArredondarCentavos(bm::Dinheiro(LerRegistrador(Linha.Inicio), 100, NomeTotalizador(Linha.Totalizador)));
}

double TOrvoECFBematech::Total(TTotalizador Totalizador) {
  if (Totalizador == totTroco) {
    std::string cmd = "#";
    cmd += static_cast<char>(32);
    const std::string r = Comando(cmd, 1925, 8);
    return bm::Quatro(bm::Dinheiro(bm::Bcd(CopiaCampo(r, 1344, 10)), 10000, "TotalTroco"));
  }
  if (Totalizador != totVendaBruta) return TOrvoECFClass::Total(Totalizador);
  // The day's gross sales are the grand total less the one of the last reduction: a failing read
  // of it passes on (taking 0 would give the whole grand total as the day's sales).
  const std::string d = bm::Bcd(Comando(">7", 308, 5));
  const double g0 = bm::Dinheiro(CopiaCampo(d, 3, 18), 100, "GrandeTotalInicial");
  fsNumCOOInicial = std::to_string(bm::InteiroLido(CopiaCampo(d, 569, 6), "COOFinalAnterior") + 1);
  return ArredondarCentavos(GrandeTotal() - g0);
}

std::string TOrvoECFBematech::NumCOOInicial() {
  bool falhou = false;
  if (MFD) {
    try {
      int64_t c = bm::InteiroLido(CopiaCampo(LerRegistrador(72), 7, 6), "COOUltimaReducaoZ");
      if (c > 0) c = std::min(c + 2, bm::InteiroLido(NumCupom(), "COO"));
      if (c > 0) fsNumCOOInicial = bm::Digitos(c, 6);
    } catch (const std::exception&) {
      falhou = true;
    }
  }
  if (falhou || fsNumCOOInicial.empty()) VendaBruta();
  return fsNumCOOInicial;
}

std::string TOrvoECFBematech::NumCDC() {
  if (!MFD) return "";
  try {
    return LerRegistrador(52);
  } catch (const std::exception&) {
    return "";
  }
}

std::string TOrvoECFBematech::NumCFC() { return LerRegistrador(8); }
std::string TOrvoECFBematech::NumGNF() { return LerRegistrador(7); }
std::string TOrvoECFBematech::NumGNFC() { return LerRegistrador(53); }
std::string TOrvoECFBematech::NumCFD() { return LerRegistrador(56); }

std::string TOrvoECFBematech::NumGRG() {
  if (!MFD) return "";
  try {
    return LerRegistrador(54);
  } catch (const std::exception&) {
    return "";
  }
}

bool TOrvoECFBematech::GavetaAberta() {
  const std::string r = Comando("\x17", 1);
  return !r.empty() && r[0] != '\0';
}

bool TOrvoECFBematech::PoucoPapel() { return foundation::BitLigado(fsST1, 6); }
bool TOrvoECFBematech::HorarioVerao() { return (LerByteRegistrador(17) & 0x04) != 0; }

bool TOrvoECFBematech::Arredonda() {
  if (fsArredonda == ' ') fsArredonda = LerByteRegistrador(28) != 0 ? 'S' : 'N';
  return fsArredonda == 'S';
}

bool TOrvoECFBematech::ParamDescontoISSQN() { return MFD && (LerByteRegistrador(76) & 0x10) != 0; }

TOrvoECFEstado TOrvoECFBematech::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  TOrvoECFEstado estado = devices::estDesconhecido;
  const uint8_t f = LerByteRegistrador(17);
  if (f & 0x02)
    estado = devices::estPagamento;
  else if (f & 0x01)
    estado = devices::estVenda;
  else if (f & 0x08)
    estado = devices::estBloqueada;
  else if (MFD && Termica) {
    try {
      const uint8_t d = LerByteRegistrador(65);
      if (d & 0x01)
        estado = devices::estNaoFiscal;
      else if (d & 0x06)
        estado = devices::estRelatorio;
    } catch (const std::exception&) {
      // The document flags are only a refinement of the state.
    }
  }
  if (estado == devices::estDesconhecido) {
    estado = devices::estLivre;
    const TDateTime movimento = DataMovimento();
    if (movimento > 0) {
      // The day after the fiscal day asks for the Z reduction from 02:00 of the printer's clock.
      const TDateTime agora = DataHora();
      const TDateTime hoje = std::floor(agora);
      if (hoje > movimento && agora - hoje >= 2.0 / 24.0 - 1e-9) estado = devices::estRequerZ;
    }
  }
  FEstado = estado;
  return FEstado;
}

std::string TOrvoECFBematech::DadosUltimaReducaoZ() {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  PrepararDadosRZ();
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  TOrvoECFAliquotas& aliquotas = Aliquotas();
  TOrvoECFComprovantesNaoFiscais& cnfs = ComprovantesNaoFiscais();
  const auto inteiro = [](const std::string& d, int inicio, int tamanho) {
    return static_cast<int32_t>(bm::InteiroLido(CopiaCampo(d, inicio, tamanho), "DadosReducaoZ:" + std::to_string(inicio)));
  };
  const auto valor = [](const std::string& d, int inicio, int tamanho) {
    return ArredondarCentavos(bm::Dinheiro(CopiaCampo(d, inicio, tamanho), 100, "DadosReducaoZ:" + std::to_string(inicio)));
  };
  const auto copiarAliquotas = [&](const std::string& d, int inicio) {
    for (int i = 0; i < aliquotas.Count(); ++i) {
      auto* a = new TOrvoECFAliquota();
      a->Assign(*aliquotas[i]);
      a->Total = valor(d, inicio + 14 * i, 14);
      rz.AdicionaAliquota(a);
    }
  };
  if (MFD) {
    TOrvoECFRelatoriosGerenciais& rgs = RelatoriosGerenciais();
    rz.DataHoraEmissao = ecf ? ecf->DataHoraUltimaReducaoZ() : DataHoraUltimaReducaoZ();
    ComandoLOG = "GetDadosUltimaReducaoZ_MFD";
    const std::string d = bm::Bcd(Comando("X", 621, 5));
    rz.CRO = inteiro(d, 3, 4);
    rz.CRZ = inteiro(d, 7, 4);
    rz.COO = inteiro(d, 11, 6);
    rz.GNF = inteiro(d, 17, 6);
    rz.CCF = inteiro(d, 23, 6);
    rz.GRG = inteiro(d, 29, 6);
    rz.CFD = inteiro(d, 35, 6);
    rz.GNFC = inteiro(d, 41, 4);
    rz.CFC = inteiro(d, 45, 4);
    rz.CDC = inteiro(d, 289, 4);
    rz.NCN = inteiro(d, 293, 4);
    rz.CCDC = inteiro(d, 297, 4);
    rz.ValorGrandeTotal = valor(d, 301, 18);
    copiarAliquotas(d, 319);
    rz.IsentoICMS = valor(d, 543, 14);
    rz.NaoTributadoICMS = valor(d, 557, 14);
    rz.SubstituicaoTributariaICMS = valor(d, 571, 14);
    rz.IsentoISSQN = valor(d, 585, 14);
    rz.NaoTributadoISSQN = valor(d, 599, 14);
    rz.SubstituicaoTributariaISSQN = valor(d, 613, 14);
    rz.DescontoICMS = valor(d, 627, 14);
    rz.DescontoISSQN = valor(d, 641, 14);
    rz.AcrescimoICMS = valor(d, 655, 14);
    rz.AcrescimoISSQN = valor(d, 669, 14);
    rz.CancelamentoICMS = valor(d, 683, 14);
    rz.CancelamentoISSQN = valor(d, 697, 14);
    rz.DescontoOPNF = valor(d, 1131, 14);
    rz.AcrescimoOPNF = valor(d, 1145, 14);
    rz.CancelamentoOPNF = valor(d, 1159, 14);
    rz.SetDataDoMovimento(bm::DataDDMMYY(CopiaCampo(d, 1237, 6), "", "DataMovimento"));
    // The sangria and suprimento totals come first, then the programmed receipt types.
    const std::string totais = CopiaCampo(d, 1103, 28) + CopiaCampo(d, 711, 392);
    const std::string contadores = CopiaCampo(d, 161, 8) + CopiaCampo(d, 49, 112);
    for (int p = 0; p < cnfs.Count(); ++p) {
      const int64_t indice = bm::Inteiro(cnfs[p]->Indice, 0);
      const int k = indice > 0 ? static_cast<int>(indice) + 1 : p;
      auto* c = new TOrvoECFComprovanteNaoFiscal();
      c->Assign(*cnfs[p]);
      c->Total = valor(totais, 14 * k + 1, 14);
      c->Contador = inteiro(contadores, 4 * k + 1, 4);
      rz.TotalizadoresNaoFiscais.Add(c);
    }
    for (int p = 0; p < rgs.Count(); ++p) {
      auto* g = new TOrvoECFRelatorioGerencial();
      g->Assign(*rgs[p]);
      g->Contador = inteiro(d, 169 + 4 * p, 4);
      rz.RelatorioGerencial.Add(g);
    }
  } else {
    rz.CRO = static_cast<int32_t>(bm::InteiroLido(ecf ? ecf->NumCRO() : NumCRO(), "CRO"));
    rz.CRZ = static_cast<int32_t>(bm::InteiroLido(ecf ? ecf->NumCRZ() : NumCRZ(), "CRZ"));
    ComandoLOG = "GetDadosUltimaReducaoZ";
    const std::string d = bm::Bcd(Comando(">7", 308, 5));
    rz.ValorGrandeTotal = valor(d, 3, 18);
    rz.CancelamentoICMS = valor(d, 21, 14);
    rz.DescontoICMS = valor(d, 35, 14);
    copiarAliquotas(d, 113);
    rz.IsentoICMS = valor(d, 337, 14);
    rz.NaoTributadoICMS = valor(d, 351, 14);
    rz.SubstituicaoTributariaICMS = valor(d, 365, 14);
    for (int p = 0; p < cnfs.Count(); ++p) {
      auto* c = new TOrvoECFComprovanteNaoFiscal();
      c->Assign(*cnfs[p]);
      c->Total = valor(d, 379 + 14 * p, 14);
      rz.TotalizadoresNaoFiscais.Add(c);
    }
    rz.COO = inteiro(d, 569, 6);
    rz.SetDataDoMovimento(bm::DataDDMMYY(CopiaCampo(d, 583, 6), "", "DataMovimento"));
    rz.AcrescimoICMS = valor(d, 589, 14);
  }
  rz.CalculaValoresVirtuais();
  return rz.MontaDadosReducaoZ();
}

}  // namespace orvo::ecf
