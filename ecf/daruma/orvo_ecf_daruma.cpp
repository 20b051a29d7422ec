// ecf/daruma/orvo_ecf_daruma.cpp — the Daruma driver: construction, the frame and the reply,
// one exchange with its error decoding and the busy retries, model detection and activation,
// the information registers, and the state, identification and counters of each family.
#include "ecf/daruma/orvo_ecf_daruma.h"

#include "ecf/daruma/daruma_campos.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "ecf/orvo_ecf.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

using namespace daruma;
constexpr double kSegundoDaruma = 1.0 / 86400.0;

std::string PosicaoDaruma(const std::string& s, size_t pos, size_t n) { return Posicao(s, pos, n); }
int64_t NumeroDaruma(const std::string& texto, int64_t padrao = 0) { return Numero(texto, padrao); }
int64_t NumeroLidoDaruma(const std::string& texto, std::string_view campo, int64_t padrao = 0) {
  return NumeroLido(texto, campo, padrao);
}
double ValorDaruma(const std::string& texto, std::string_view campo) { return ValorLido(texto, campo); }
std::string ZerosDaruma(int64_t valor, size_t largura) { return Zeros(valor, largura); }

// The value of the hexadecimal digit at `pos`; -1 when there is none.
int DigitoHexDaruma(const std::string& s, size_t pos) {
  const std::string c = PosicaoDaruma(s, pos, 1);
  if (c.empty()) return -1;
  const char h = c[0];
  if (h >= '0' && h <= '9') return h - '0';
  if (h >= 'A' && h <= 'F') return h - 'A' + 10;
  if (h >= 'a' && h <= 'f') return h - 'a' + 10;
  return -1;
}

bool BitDaruma(int digito, int bit) { return digito >= 0 && (digito & (1 << bit)) != 0; }

std::string TrocaNulosPorEspacos(std::string s) {
  for (char& c : s)
    if (c == '\0') c = ' ';
  return s;
}

// ddmmyyyyhhnnss of the register `campo`; 0 when its date is blank or zeros (a register never
// written), the named error when a part of it is no number or the parts make no day of the
// calendar (31/02, month 13) or no time of the day (hour 25, minute 61).
TDateTime DataHoraRegistroDaruma(const std::string& s, std::string_view campo) {
  const int64_t ano = NumeroLidoDaruma(PosicaoDaruma(s, 5, 4), "Ano"),
                mes = NumeroLidoDaruma(PosicaoDaruma(s, 3, 2), "Mes"),
                dia = NumeroLidoDaruma(PosicaoDaruma(s, 1, 2), "Dia");
  if (ano == 0 && mes == 0 && dia == 0) return 0;
  return DataDaResposta(ano, mes, dia, campo, PosicaoDaruma(s, 1, 8)) +
         HoraDaResposta(NumeroLidoDaruma(PosicaoDaruma(s, 9, 2), "Hora"),
                        NumeroLidoDaruma(PosicaoDaruma(s, 11, 2), "Minuto"),
                        NumeroLidoDaruma(PosicaoDaruma(s, 13, 2), "Segundo"), campo, PosicaoDaruma(s, 9, 6));
}

// ddmmyy of the date `campo` (the century as the system's short date format reads a two-digit
// year); 0 when it is blank or zeros (none written yet), the named error when it holds anything
// but digits or they make no day of the calendar.
TDateTime DataCurtaDaruma(const std::string& s, std::string_view campo) {
  if (rtl::Trim(s).empty() || s == "000000") return 0;
  if (s.size() != 6 || s.find_first_not_of("0123456789") != std::string::npos) RespostaIlegivel(campo, s);
  return DataCurtaDaResposta(std::stoi(s.substr(4, 2)), std::stoi(s.substr(2, 2)), std::stoi(s.substr(0, 2)), campo, s);
}

struct ModeloPorCodigoDaruma {
  const char* codigo;
  TOrvoModelosDaruma modelo;
  const char* nome;
};
constexpr ModeloPorCodigoDaruma kModelosDaruma[] = {
    {"010053", fs600, "FS-600"},    {"010054", fs2100T, "FS-2100T"}, {"010058", fs600USB, "FS-600 USB"},
    {"010059", fs700L, "FS-700L"},  {"010060", fs700H, "FS-700H"},   {"010061", fs700M, "FS-700M"},
    {"010063", fsMACH1, "MACH1"},   {"010064", fsMACH2, "MACH2"},    {"010062", fsMACH3, "MACH3"},
};

}  // namespace

// ---- Construction ----

TOrvoECFDaruma::TOrvoECFDaruma(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) Device()->SetHandShake(devices::hsRTS_CTS);
  IdentificaConsumidorRodape = true;
  LimparDadosCupom();
  FModeloStr = "Daruma";
  RFDID = "DR";
  PaginaDeCodigo = 28591;
  const std::string esc(1, kESC);
  fsComandosImpressao = {std::string(1, '\0'),
                         "\x03",
                         "\x0E",
                         "\x0F",
                         "\x12",
                         "\x14",
                         "\x16",
                         esc + "\x0E",
                         esc + "\x0F",
                         esc + "W0",
                         esc + "W1",
                         esc + "G0",
                         esc + "G1",
                         esc + "E" + std::string(1, '\0'),
                         esc + "E\x01",
                         esc + "-" + std::string(1, '\0'),
                         esc + "-\x01",
                         esc + "." + std::string(1, '\0'),
                         esc + ".\x01",
                         esc + "*" + std::string(1, '\0'),
                         esc + "*\x01",
                         esc + "\x40\x18",
                         esc + "\x40"};
}

void TOrvoECFDaruma::LimparDadosCupom() {
  fsTotalAPagar = kSemPagamento;
  fsEmPagamento = false;
  fsRet244.clear();
}

std::string TOrvoECFDaruma::RemoveComandosImpressao(const std::string& Texto) const {
  return foundation::RemoverVariasOcorrencias(Texto, fsComandosImpressao);
}

void TOrvoECFDaruma::Esperar(int32_t Milissegundos) {
  if (Dormir)
    Dormir(Milissegundos);
  else
    PausaDoECF(Milissegundos);
}

// ---- The frame and the reply ----

std::string TOrvoECFDaruma::MontaFrame(const std::string& cmd) {
  if (cmd.empty()) return "";
  const bool fs = cmd[0] == kFS;
  if (fs || (cmd.size() >= 2 && cmd[0] == kGS && cmd[1] == '\x06')) {
    unsigned char xr = 0;
    for (const char c : cmd) xr ^= static_cast<unsigned char>(c);
    std::string frame = cmd + static_cast<char>(xr);
    if (fs && (xr == 0x1B || xr == 0x1C || xr == 0x1D)) frame += '\0';
    return frame;
  }
  return cmd + "\r";
}

std::string TOrvoECFDaruma::ExtraiResposta(const std::string& Recebido) {
  size_t p = Recebido.find(':');
  if (p == std::string::npos) return "";
  while (p + 1 < Recebido.size() && Recebido[p + 1] == ':') ++p;
  const size_t cr = Recebido.rfind('\r');
  if (cr == std::string::npos || cr <= p) return "";
  return Recebido.substr(p);
}

// ---- One exchange ----

void TOrvoECFDaruma::ProcessaComando(const std::string& cmd) {
  fsErro = fsErroSTD = fsCodAviso = 0;
  ComandoEnviado.clear();
  RespostaComando.clear();
  bool poucoPapel = false;
  rtl::ScopeExit fim([this]() noexcept { fsEsperaFFCR = false; });

  const std::string frame = MontaFrame(cmd);
  devices::TOrvoDevice* dispositivo = Device();
  if (dispositivo) dispositivo->Serial().DeadlockTimeout = 2000;
  for (bool enviado = false; !enviado;) {
    if (dispositivo) dispositivo->Limpar();
    enviado = TransmitirComando(frame);
  }
  ComandoEnviado = frame;

  LerResposta();
  try {
    if (dispositivo) dispositivo->Limpar();
  } catch (const std::exception&) {
    // What is left in the buffers does not matter any more.
  }
  RespostaComando = ExtraiResposta(RespostaComando);
  const std::string& r = RespostaComando;

  // An error's code that does not read is no success: blank or garbled, it is the named error.
  const auto codigo = [](const std::string& campo, std::string_view nome) {
    if (rtl::Trim(campo).empty()) RespostaIlegivel(nome, "");
    return static_cast<int32_t>(NumeroLidoDaruma(campo, nome));
  };
  if (r.rfind(":E", 0) == 0) fsErro = codigo(PosicaoDaruma(r, 3, 2), "CodigoErro");
  // The FS-2000's refusal (":?") and its answer with status (":R") carry the code at 3-4, so it
  // must read; other replies hold a table or a register's data there, taken as a code only when
  // it reads as one.
  if (FamiliaFS2000() && (r.rfind(":?", 0) == 0 || r.rfind(":R", 0) == 0))
    fsErro = codigo(PosicaoDaruma(r, 3, 2), "CodigoErro");
  else if (FamiliaFS2000() && PosicaoDaruma(r, 3, 2) != "00")
    fsErro = static_cast<int32_t>(NumeroDaruma(PosicaoDaruma(r, 3, 2)));
  // Replies to FS commands carry error, extended error and warning; register reads do not.
  if (frame.size() > 2 && frame[0] == kFS && frame[1] != 'R') {
    fsErro = codigo(PosicaoDaruma(r, 2, 2), "CodigoErro");
    fsErroSTD = codigo(PosicaoDaruma(r, 4, 3), "CodigoErroEstendido");
    fsCodAviso = codigo(PosicaoDaruma(r, 7, 2), "CodigoAviso");
  }
  if (FamiliaFS2000() && fsErro == 8) fsErro = 0;

  std::string mensagem;
  if (fsErro != 0) {
    mensagem = DescricaoErroDaruma(fsErro);
    if (mensagem.empty()) mensagem = "Erro retornado pelo ECF: " + ZerosDaruma(fsErro, 2);
  }
  if (fsErro == 21) {
    // Near the end of the paper roll: a notice, not an error.
    mensagem.clear();
    poucoPapel = true;
  }
  if (mensagem.empty() && (fsCodAviso & 1) != 0) poucoPapel = true;
  if (poucoPapel) AvisarPoucoPapel();

  if (!mensagem.empty()) {
    mensagem = "Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\n" + mensagem;
    if (fsErroSTD != 0)
      mensagem += "\r\nErro estendido (" + ZerosDaruma(fsErroSTD, 3) + " -> " +
                  DescricaoErroEstendidoDaruma(fsErroSTD) + ")";
    if (fsErro == 50 || fsErroSTD == 72) {
      TratarFimDePapel();
    } else {
      throw EOrvoECFSemResposta(mensagem);
    }
  } else {
    Esperar(IntervaloAposComando);
  }
}

std::string TOrvoECFDaruma::EnviaComando_ECF(const std::string& cmd) {
  constexpr int kTentativas = 10;
  for (int tentativa = 1;; ++tentativa) {
    try {
      ProcessaComando(cmd);
      return RespostaComando;
    } catch (const EOrvoECFEsperaInterrompida&) {
      throw;
    } catch (const std::exception&) {
      GravaLog("Daruma: Falha no Envio do CMD. Tentativa: " + std::to_string(tentativa) +
               " - Erro: " + std::to_string(fsErro) + " - Estendido: " + std::to_string(fsErroSTD) + " -> " +
               DescricaoErroEstendidoDaruma(fsErroSTD) + " Cod.Aviso: " + std::to_string(fsCodAviso));
      const bool ocupada = fsCodAviso == 40 || fsErro == 35 || fsErro == 99;
      // A printer still busy after the last attempt has not carried the command out: its
      // error goes to the caller instead of passing for success.
      if (!ocupada || tentativa >= kTentativas) throw;
      GravaLog("        Tentando novamente");
      Esperar(100);
    }
  }
}

bool TOrvoECFDaruma::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  if (Retorno.empty()) return false;
  if (Device() && Device()->Serial().WaitingData() > 0) return false;
  if (fsEsperaFFCR) {
    const std::string fim = Retorno.size() > 5 ? Retorno.substr(Retorno.size() - 5) : Retorno;
    return fim.find("\xFF\r") != std::string::npos;
  }
  return !ExtraiResposta(Retorno).empty();
}

bool TOrvoECFDaruma::VerificaFimImpressao(TDateTime& TempoLimite) {
  if (!EmLinha(1)) {
    Esperar(100);
    return false;
  }
  devices::TOrvoDevice* dispositivo = Device();
  if (!dispositivo) return true;
  const std::string pedido = FamiliaFS2000() ? std::string{kGS, '\x05'} : MFD ? std::string{kGS, '\x06'}
                                                                             : std::string{kGS, '\xFF'};
  Esperar(100);
  try {
    dispositivo->Limpar();
    dispositivo->EnviaString(MontaFrame(pedido));
  } catch (const EOrvoECFEsperaInterrompida&) {
    throw;
  } catch (const std::exception&) {
    // The next poll asks again.
  }
  std::string lido;
  int faltas = 0;
  TDateTime semUso = 0;
  while (faltas <= 5) {
    std::string pacote;
    try {
      pacote = dispositivo->LeString(200, 0, "");
    } catch (const std::exception&) {
      pacote.clear();
    }
    if (pacote.empty() && dispositivo->Serial().WaitingData() <= 0) {
      ++faltas;
      Esperar(50);
    }
    lido += pacote;
    if (VerificaFimLeitura(lido, semUso)) break;
  }
  const std::string status = ExtraiResposta(lido);
  try {
    dispositivo->Limpar();
  } catch (const std::exception&) {
    // Only a courtesy to the next command.
  }
  if (status.empty()) return false;
  TempoLimite = Agora() + TimeOut() * kSegundoDaruma;
  if (FamiliaFS2000()) return BitDaruma(DigitoHexDaruma(status, 6), 0);
  const int digito = DigitoHexDaruma(status, MFD ? 7 : 9);
  return digito >= 0 && !BitDaruma(digito, 0);
}

// ---- Activation and model detection ----

void TOrvoECFDaruma::Ativar() {
  if (!Device() || !Device()->IsSerialPort())
    throw EOrvoECFErro("A impressora: " + ModeloStr() + " requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  TOrvoECFClass::Ativar();
  fsNumVersao.clear();
  fsNumECF.clear();
  fsNumLoja.clear();
  fsUsuarioAtual.clear();
  fsRet244.clear();
  fsNumCRO.clear();
  fsNumCupom.clear();
  fsNumCCF.clear();
  fsArredonda = ' ';
  fsSubTotal = 0;
  fsNumUltimoItem = 0;
  MFD = false;
  Termica = false;
  fsTipoRel = ' ';
  fsEsperaFFCR = false;
  fsModeloDaruma = fsIndefinido;
  fsSubModeloECF.clear();
  LimparDadosCupom();
  try {
    try {
      Estado();
    } catch (const EOrvoECFRespostaIlegivel&) {
      // The family is not known yet: this first question is asked in the FS-345's terms, and
      // another family's printer answers it in its own.
    }
    if (NumVersao().empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
    ComutaOnLine();
  } catch (...) {
    Desativar();
    throw;
  }
}

void TOrvoECFDaruma::ComutaOnLine() {
  if (MFD) EnviaComando(std::string{kGS, '\x08'});
}

std::string TOrvoECFDaruma::NumVersao() {
  if (!fsNumVersao.empty()) return fsNumVersao;
  const bool retentar = Retentar;
  const int32_t tempo = TimeOut();
  rtl::ScopeExit restaurar([&]() noexcept {
    Retentar = retentar;
    SetTimeOut(tempo);
  });
  Retentar = false;
  SetTimeOut(1);

  std::string codigo;
  bool temMFD = false;
  try {
    MFD = true;  // the register read is a query of the printers with a detail memory
    codigo = PosicaoDaruma(RegistradorDaruma("82"), 1, 6);
    temMFD = true;
  } catch (const std::exception&) {
    temMFD = false;
  }
  MFD = temMFD;
  Termica = temMFD;
  if (temMFD) {
    fsSubModeloECF.clear();
    for (const ModeloPorCodigoDaruma& m : kModelosDaruma)
      if (codigo == m.codigo) {
        fsModeloDaruma = m.modelo;
        fsSubModeloECF = m.nome;
      }
    const std::string versao = RetornaInfoECF("83");
    TOrvoECFClass::SetDecimaisQtd(3);
    TOrvoECFClass::SetDecimaisPreco(2);
    const std::string decimais = RetornaInfoECF("139");
    const int64_t qtd = NumeroLidoDaruma(PosicaoDaruma(decimais, 1, 1), "DecimaisQtd", -1);
    const int64_t preco = NumeroLidoDaruma(PosicaoDaruma(decimais, 2, 1), "DecimaisPreco", -1);
    if (qtd >= 0) TOrvoECFClass::SetDecimaisQtd(static_cast<int32_t>(qtd));
    if (preco >= 0) TOrvoECFClass::SetDecimaisPreco(static_cast<int32_t>(preco));
    fsNumVersao = versao;
    return fsNumVersao;
  }

  const std::string seis = PosicaoDaruma(EnviaComando(std::string{kESC, '\xC3'}), 1, 6);
  if (seis == ":10043") {
    fsNumVersao = "345";
    fsModeloDaruma = fs345;
    fsSubModeloECF = "FS-345";
  } else if (seis == ":10033") {
    fsNumVersao = "315";
    fsModeloDaruma = fs315;
    fsSubModeloECF = "FS-315";
  } else if (seis == ":10004") {
    fsNumVersao = "2000";
    fsModeloDaruma = fs2000;
    fsSubModeloECF = "FS-2000";
  } else {
    fsNumVersao = PosicaoDaruma(seis, 2, 4);
    fsModeloDaruma = fsIndefinido;
    fsSubModeloECF.clear();
  }
  return fsNumVersao;
}

int32_t TOrvoECFDaruma::NumeroVersao() const {
  return static_cast<int32_t>(NumeroDaruma(fsNumVersao, -1));
}

// ---- Information registers ----

std::string TOrvoECFDaruma::RetornaInfoECF(const std::string& Registrador) {
  return rtl::Trim(RegistradorDaruma(Registrador));
}

std::string TOrvoECFDaruma::RegistradorDaruma(const std::string& Registrador) {
  if (!MFD) return "";
  const int64_t numero = NumeroDaruma(Registrador, 0);
  if (numero < 1 || numero > 578)
    throw EOrvoECFErro("Não existe nenhum Informação com o Registrador: " + Registrador + "(" +
                       std::to_string(numero) + ")");
  const std::string digitos = ZerosDaruma(numero, 3);
  const std::string cmd = std::string{kFS, 'R', '\xC8'} + digitos;
  const std::string valido = std::string{':', '\xC8'} + digitos;
  for (int tentativa = 1; tentativa <= 3; ++tentativa) {
    const std::string r = EnviaComando(cmd);
    if (r.size() >= 6 && r.compare(0, 5, valido) == 0)
      return TrocaNulosPorEspacos(r.substr(5, r.size() - 6));
    if (tentativa < 3) Esperar(200);
  }
  // Handing back the raw reply would pass a foreign answer off as the register's value.
  throw EOrvoECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() +
                            "\r\n\r\nResposta inválida ao ler o Registrador: " + digitos);
}

// ---- Identification and counters ----

std::string TOrvoECFDaruma::ConsultaDaruma(const std::string& cmd, const std::string& Marca, std::string_view Campo) {
  const std::string r = EnviaComando(cmd);
  if (r.rfind(Marca, 0) != 0) RespostaIlegivel(Campo, rtl::Trim(r));
  return r;
}

namespace {
const std::string kDoisPontos = ":";
const std::string kMarcaEF{':', kESC, '\xEF'};
const std::string kMarcaF0{':', kESC, '\xF0'};
const std::string kMarcaF4{':', kESC, '\xF4'};
}  // namespace

std::string TOrvoECFDaruma::SubModeloECF() {
  if (MFD && rtl::Trim(fsSubModeloECF).empty()) fsSubModeloECF = rtl::Trim(RetornaInfoECF("81"));
  return fsSubModeloECF;
}

std::string TOrvoECFDaruma::NumECF() {
  if (!fsNumECF.empty()) return fsNumECF;
  if (MFD) {
    fsNumECF = RetornaInfoECF("107");
  } else if (FamiliaFS2000()) {
    fsNumECF = PosicaoDaruma(ConsultaDaruma(std::string{kESC, '\xE9'}, kDoisPontos, "NumECF"), 29, 4);
  } else {
    fsNumECF = PosicaoDaruma(ConsultaDaruma(std::string{kESC, '\xEF'}, kMarcaEF, "NumECF"), 4, 4);
  }
  return fsNumECF;
}

std::string TOrvoECFDaruma::NumSerie() {
  if (MFD) return RetornaInfoECF("78");
  if (FamiliaFS2000()) return PosicaoDaruma(ConsultaDaruma(std::string{kESC, '\xE9'}, kDoisPontos, "NumSerie"), 17, 8);
  const std::string r = ConsultaDaruma(std::string{kESC, '\xEC'}, ":V", "NumSerie");
  return PosicaoDaruma(r, 3, NumeroVersao() > 344 ? 8 : 6);
}

std::string TOrvoECFDaruma::NumSerieMFD() { return MFD ? RetornaInfoECF("77") : ""; }

std::string TOrvoECFDaruma::NumCupom() {
  if (MFD) return fsNumCupom.empty() ? RetornaInfoECF("26") : fsNumCupom;
  if (FamiliaFS2000()) {
    if (!fsNumCupom.empty()) return fsNumCupom;
    const std::string r = ConsultaDaruma(std::string{kESC, '\xEB'}, kDoisPontos, "COO");
    return ZerosDaruma(NumeroLidoDaruma(PosicaoDaruma(r, 8, 6), "COO"), 6);
  }
  const std::string r = ConsultaDaruma(std::string{kESC, '\xEF'}, kMarcaEF, "COO");
  int64_t coo = NumeroLidoDaruma(PosicaoDaruma(r, 9, 6), "COO");
  // A coupon in progress: the counter already names the next document.
  if (PosicaoDaruma(r, 8, 1) == "2") --coo;
  return ZerosDaruma(coo, 6);
}

std::string TOrvoECFDaruma::NumCCF() {
  if (MFD) return fsNumCCF.empty() ? RetornaInfoECF("30") : fsNumCCF;
  return NumCupom();
}

std::string TOrvoECFDaruma::LerRet244(std::string_view Campo) {
  if (fsRet244.empty()) fsRet244 = ConsultaDaruma(std::string{kESC, '\xF4'}, kMarcaF4, Campo);
  return fsRet244;
}

namespace {
// A field of the FS-2000 ESC ED reply, which begins with the colon.
std::string CampoED2000(TOrvoECFDaruma& driver, size_t pos, size_t n, std::string_view campo) {
  return PosicaoDaruma(driver.ConsultaDaruma(std::string{kESC, '\xED'}, kDoisPontos, campo), pos, n);
}
}  // namespace

std::string TOrvoECFDaruma::NumCRO() {
  if (MFD) return RetornaInfoECF("23");
  if (FamiliaFS2000()) {
    if (fsNumCRO.empty()) fsNumCRO = CampoED2000(*this, 49, 6, "CRO");
    return fsNumCRO;
  }
  return PosicaoDaruma(LerRet244("CRO"), 38, 4);
}

std::string TOrvoECFDaruma::NumCRZ() {
  if (MFD) return RetornaInfoECF("024");
  if (FamiliaFS2000()) return CampoED2000(*this, 55, 6, "CRZ");
  return PosicaoDaruma(LerRet244("CRZ"), 42, 4);
}

std::string TOrvoECFDaruma::NumCOOInicial() {
  if (MFD) {
    const std::string ultimo = RetornaInfoECF("027");
    return ZerosDaruma(NumeroLidoDaruma(ultimo, "COOFinalAnterior") + 1, ultimo.size());
  }
  if (FamiliaFS2000()) return CampoED2000(*this, 7, 6, "COOInicial");
  return PosicaoDaruma(LerRet244("COOInicial"), 4, 6);
}

std::string TOrvoECFDaruma::NumGNF() {
  if (MFD) return RetornaInfoECF("28");
  if (FamiliaFS2000()) return CampoED2000(*this, 19, 6, "GNF");
  return PosicaoDaruma(LerRet244("GNF"), 16, 6);
}

std::string TOrvoECFDaruma::NumGRG() { return MFD ? RetornaInfoECF("33") : "0"; }
std::string TOrvoECFDaruma::NumCDC() { return MFD ? RetornaInfoECF("45") : "0"; }
std::string TOrvoECFDaruma::NumCFC() { return MFD ? RetornaInfoECF("39") : "0"; }
std::string TOrvoECFDaruma::NumReducoesZRestantes() { return MFD ? RetornaInfoECF("25") : ""; }

double TOrvoECFDaruma::Subtotal() {
  if (MFD) return fsSubTotal > 0 ? fsSubTotal : ValorDaruma(RetornaInfoECF("47"), "Subtotal");
  if (FamiliaFS2000()) {
    const std::string r = ConsultaDaruma(std::string{kESC, '\xEB'}, kDoisPontos, "Subtotal");
    return ValorDaruma(PosicaoDaruma(r, 29, 12), "Subtotal");
  }
  const std::string r = ConsultaDaruma(std::string{kESC, '\xEF'}, kMarcaEF, "Subtotal");
  return NumeroVersao() < 345 ? ValorDaruma(PosicaoDaruma(r, 31, 21), "Subtotal")
                              : ValorDaruma(PosicaoDaruma(r, 29, 14), "Subtotal");
}

double TOrvoECFDaruma::TotalPago() {
  if (MFD) return ValorDaruma(RetornaInfoECF("48"), "TotalPago");
  if (fsTotalAPagar == kSemPagamento) return 0;
  return std::nearbyint((Subtotal() - fsTotalAPagar) * 100.0) / 100.0;
}


TDateTime TOrvoECFDaruma::DataMovimento() {
  if (MFD) {
    const std::string d = RetornaInfoECF("070");
    if (d == "01012000") return 0;
    return DataHoraRegistroDaruma(PosicaoDaruma(d, 1, 8), "DataMovimento");
  }
  if (FamiliaFS2000() || NumeroVersao() <= 344) return 0;
  // The reply is the colon and the date's six characters: one without its colon, or cut before
  // the date ends, holds no date of any kind (blanks or zeros are the printer's "none").
  const std::string r = EnviaComando(std::string{kESC, '\xFA'});
  const std::string data = PosicaoDaruma(r, 2, 6);
  if (r.rfind(':', 0) != 0 || data.size() != 6 || data.find('\r') != std::string::npos)
    RespostaIlegivel("DataMovimento", rtl::Trim(r));
  return DataCurtaDaruma(data, "DataMovimento");
}

std::string TOrvoECFDaruma::NumLoja() {
  if (!fsNumLoja.empty()) return fsNumLoja;
  fsNumLoja = MFD ? RetornaInfoECF("129") : TOrvoECFClass::NumLoja();
  return fsNumLoja;
}

std::string TOrvoECFDaruma::UsuarioAtual() {
  if (MFD) {
    if (fsUsuarioAtual.empty()) fsUsuarioAtual = rtl::Trim(RetornaInfoECF("094"));
    return fsUsuarioAtual;
  }
  if (FamiliaFS2000() || NumeroVersao() <= 344 || !fsUsuarioAtual.empty()) return fsUsuarioAtual;
  // The users are asked for in turn; the first one the printer does not know ends the list.
  for (int u = 1; u <= 50; ++u) {
    const std::string r = ConsultaDaruma(std::string{kESC, '\xFB'} + ZerosDaruma(u, 2), kDoisPontos, "UsuarioAtual");
    if (PosicaoDaruma(r, 2, 2) == "??") {
      fsUsuarioAtual = ZerosDaruma(u - 1, 2);
      break;
    }
  }
  return fsUsuarioAtual;
}

namespace {
std::string CampoFB00Daruma(TOrvoECFDaruma& driver, size_t pos, size_t n, std::string_view campo) {
  return PosicaoDaruma(driver.ConsultaDaruma(std::string{kESC, '\xFB', '0', '0'}, kDoisPontos, campo), pos, n);
}
}  // namespace

std::string TOrvoECFDaruma::CNPJ() {
  if (MFD) return rtl::Trim(RetornaInfoECF("090"));
  return FamiliaFS345() && NumeroVersao() > 344 ? CampoFB00Daruma(*this, 7, 18, "CNPJ") : "";
}

std::string TOrvoECFDaruma::IE() {
  if (MFD) return rtl::Trim(RetornaInfoECF("091"));
  return FamiliaFS345() && NumeroVersao() > 344 ? CampoFB00Daruma(*this, 30, 15, "IE") : "";
}

std::string TOrvoECFDaruma::IM() {
  if (MFD) return rtl::Trim(PosicaoDaruma(RegistradorDaruma("092"), 6, 20));
  return FamiliaFS345() && NumeroVersao() > 344 ? CampoFB00Daruma(*this, 56, 15, "IM") : "";
}

std::string TOrvoECFDaruma::Cliche() {
  if (MFD) return rtl::Trim(RetornaInfoECF("132"));
  if (!FamiliaFS345() || NumeroVersao() <= 344) return "";
  return PosicaoDaruma(ConsultaDaruma(std::string{kESC, '\xE8'}, kDoisPontos, "Cliche"), 2, 144);
}

std::string TOrvoECFDaruma::PAF() { return MFD ? RetornaInfoECF("131") : ""; }

namespace {
// ddmmyyhhnnss: the twelve characters before the last one of the reply, which begins with the
// colon; a reply without it, or too short to hold them, holds no date of any kind.
std::string DozeAntesDoFimDaruma(const std::string& r, std::string_view campo) {
  if (r.rfind(':', 0) != 0 || r.size() < 14) RespostaIlegivel(campo, rtl::Trim(r));
  return r.substr(r.size() - 13, 12);
}
TDateTime DataHoraCurtaDaruma(const std::string& s, uint16_t seculo, std::string_view campo) {
  if (s.size() < 12) return 0;
  const std::string completo = s.substr(0, 4) + ZerosDaruma(seculo * 100 + NumeroLidoDaruma(s.substr(4, 2), "Ano"), 4) +
                               s.substr(6, 6);
  return DataHoraRegistroDaruma(completo, campo);
}
}  // namespace

TDateTime TOrvoECFDaruma::DataHora() {
  if (MFD) return DataHoraRegistroDaruma(RetornaInfoECF("66"), "DataHora");
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(rtl::Now(), ano, mes, dia);
  return DataHoraCurtaDaruma(DozeAntesDoFimDaruma(EnviaComando(std::string{kESC, '\xE6'}), "DataHora"),
                             static_cast<uint16_t>(ano / 100), "DataHora");
}

TDateTime TOrvoECFDaruma::DataHoraSB() {
  if (MFD) return DataHoraRegistroDaruma(RetornaInfoECF("085"), "DataHoraSB");
  const std::string s = DozeAntesDoFimDaruma(EnviaComando(std::string{kESC, '\xDD'}), "DataHoraSB");
  const TDateTime data = DataCurtaDaruma(s.substr(0, 6), "DataHoraSB");
  if (data == 0) return 0;
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(data, ano, mes, dia);
  return DataHoraCurtaDaruma(s, static_cast<uint16_t>(ano / 100), "DataHoraSB");
}

TDateTime TOrvoECFDaruma::DataHoraUltimaReducaoZ() {
  return MFD ? DataHoraRegistroDaruma(RetornaInfoECF("154"), "DataHoraUltimaReducaoZ") : 0;
}

double TOrvoECFDaruma::TotalF0(size_t Posicao, size_t Tamanho, std::string_view Campo) {
  if (!FamiliaFS345() || NumeroVersao() <= 344) return 0;
  return ValorDaruma(PosicaoDaruma(ConsultaDaruma(std::string{kESC, '\xF0'}, kMarcaF0, Campo), Posicao, Tamanho),
                     Campo);
}

double TOrvoECFDaruma::SomaNaoTributados(const std::string& Letras) {
  LerTotaisTotalizadoresNaoTributados();
  return std::nearbyint(SomaTotalizadorNaoTributadoIndice(Letras) * 100.0) / 100.0;
}

namespace {
// The printers with a detail memory answer each totaliser by an information register, the
// non-taxed ones as the sum of their entries; the FS-345 (firmware above 344) keeps the ICMS ones
// in its totals query (ESC F0) and has none of ISSQN or non-fiscal operations.
enum FormaDaruma { kInformacao, kNaoTributados, kConsultaF0 };
constexpr TRegistroTotalizador kTotalizadoresDarumaMFD[] = {
    {totGrandeTotal, "001", 0, 0, kInformacao},
    {totTroco, "7", 0, 0, kInformacao},
    {totDescontos, "011", 0, 0, kInformacao},
    {totCancelamentos, "013", 0, 0, kInformacao},
    {totAcrescimos, "012", 0, 0, kInformacao},
    {totIsencao, "I", 0, 0, kNaoTributados},
    {totNaoTributado, "N", 0, 0, kNaoTributados},
    {totSubstituicaoTributaria, "F", 0, 0, kNaoTributados},
    {totDescontosISSQN, "014", 0, 0, kInformacao},
    {totAcrescimosISSQN, "015", 0, 0, kInformacao},
    {totCancelamentosISSQN, "016", 0, 0, kInformacao},
    {totIsencaoISSQN, "IS", 0, 0, kNaoTributados},
    {totNaoTributadoISSQN, "NS", 0, 0, kNaoTributados},
    {totSubstituicaoTributariaISSQN, "FS", 0, 0, kNaoTributados},
    {totDescontosOPNF, "017", 0, 0, kInformacao},
    {totAcrescimosOPNF, "018", 0, 0, kInformacao},
    {totCancelamentosOPNF, "019", 0, 0, kInformacao},
};
constexpr TRegistroTotalizador kTotalizadoresDarumaFS345[] = {
    {totDescontos, "", 22, 14, kConsultaF0},
    {totCancelamentos, "", 36, 14, kConsultaF0},
    {totAcrescimos, "", 316, 14, kConsultaF0},
    {totIsencao, "", 50, 14, kConsultaF0},
    {totNaoTributado, "", 64, 14, kConsultaF0},
    {totSubstituicaoTributaria, "", 78, 14, kConsultaF0},
};
}  // namespace

TTabelaTotalizadores TOrvoECFDaruma::Totalizadores() {
  if (MFD) return kTotalizadoresDarumaMFD;
  return kTotalizadoresDarumaFS345;
}

double TOrvoECFDaruma::LerTotalizador(const TRegistroTotalizador& Linha) {
  switch (Linha.Forma) {
    case kNaoTributados:
      return SomaNaoTributados(Linha.Registro);
    case kConsultaF0:
      return TotalF0(static_cast<size_t>(Linha.Inicio), static_cast<size_t>(Linha.Tamanho),
                     NomeTotalizador(Linha.Totalizador));
    default:
      return ValorDaruma(RetornaInfoECF(Linha.Registro), NomeTotalizador(Linha.Totalizador));
  }
}

double TOrvoECFDaruma::Total(TTotalizador Totalizador) {
  if (Totalizador == totNaoFiscal) return SomaNaoFiscais();
  if (Totalizador == totVendaBruta) {
    const double gt = GrandeTotal();
    double inicial = 0;
    if (MFD) {
      inicial = ValorDaruma(RetornaInfoECF("002"), "GrandeTotalInicial");
    } else if (FamiliaFS2000()) {
      const std::string r = ConsultaDaruma(std::string{kESC, '\xEC'}, kDoisPontos, "GrandeTotalInicial");
      inicial = ValorDaruma(PosicaoDaruma(r, 7, 18), "GrandeTotalInicial");
    } else {
      const std::string r = ConsultaDaruma(std::string{kESC, '\xF0'}, kMarcaF0, "GrandeTotalInicial");
      inicial = ValorDaruma(PosicaoDaruma(r, 4, 18), "GrandeTotalInicial");
    }
    return std::nearbyint((gt - inicial) * 100.0) / 100.0;
  }
  if (MFD) return TOrvoECFClass::Total(Totalizador);
  if (Totalizador == totTroco) return ValorDaruma(PosicaoDaruma(LerRet244("TotalTroco"), 274, 14), "TotalTroco");
  if (Totalizador != totGrandeTotal) return TOrvoECFClass::Total(Totalizador);
  if (FamiliaFS2000()) {
    const std::string r = ConsultaDaruma(std::string{kESC, '\xEB'}, kDoisPontos, "GrandeTotal");
    return ValorDaruma(PosicaoDaruma(r, 41, 18), "GrandeTotal");
  }
  const std::string r = ConsultaDaruma(std::string{kESC, '\xEF'}, kMarcaEF, "GrandeTotal");
  return ValorDaruma(PosicaoDaruma(r, 43, 18), "GrandeTotal");
}

int32_t TOrvoECFDaruma::NumUltItem() {
  if (MFD)
    return fsNumUltimoItem > 0 ? fsNumUltimoItem
                               : static_cast<int32_t>(NumeroLidoDaruma(RetornaInfoECF("058"), "NumUltItem"));
  if (!FamiliaFS2000()) return 0;
  const std::string r = ConsultaDaruma(std::string{kESC, '\xEB'}, kDoisPontos, "NumUltItem");
  return static_cast<int32_t>(NumeroLidoDaruma(PosicaoDaruma(r, 14, 3), "NumUltItem"));
}

bool TOrvoECFDaruma::Arredonda() {
  if (fsArredonda == ' ') {
    if (FamiliaFS345())
      fsArredonda =
          PosicaoDaruma(ConsultaDaruma(std::string{kESC, '\xE5'}, kDoisPontos, "Arredonda"), 6, 1) == "1" ? 'S' : 'N';
    else
      fsArredonda = 'N';
  }
  return fsArredonda == 'S';
}

bool TOrvoECFDaruma::ParamDescontoISSQN() { return MFD && RetornaInfoECF("109") == "1"; }

// ---- Flags and state ----

std::string TOrvoECFDaruma::ConsultaHexadecimal(const std::string& cmd, size_t Posicao, int32_t& Digito) {
  const std::string r = EnviaComando(cmd);
  Digito = DigitoHexDaruma(r, Posicao);
  return r;
}

bool TOrvoECFDaruma::GavetaAberta() {
  int32_t d = -1;
  ConsultaHexadecimal(FamiliaFS2000() ? std::string{kGS, '\x05'} : std::string{kGS, '\xFF'}, 2, d);
  return BitDaruma(d, 3);
}

bool TOrvoECFDaruma::PoucoPapel() {
  int32_t d3 = -1;
  if (FamiliaFS2000()) {
    ConsultaHexadecimal(std::string{kGS, '\x05'}, 3, d3);
    return BitDaruma(d3, 0) || BitDaruma(d3, 1);
  }
  const std::string r = ConsultaHexadecimal(std::string{kGS, '\xFF'}, 3, d3);
  return BitDaruma(d3, 0) || BitDaruma(DigitoHexDaruma(r, 2), 0);
}

bool TOrvoECFDaruma::HorarioVerao() {
  if (MFD) return RetornaInfoECF("108") == "1";
  const std::string r = ConsultaDaruma(std::string{kESC, '\xE5'}, kDoisPontos, "HorarioVerao");
  return PosicaoDaruma(r, FamiliaFS2000() ? 9 : 7, 1) == "1";
}

TOrvoECFEstado TOrvoECFDaruma::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  FEstado = devices::estDesconhecido;
  if (FamiliaFS2000()) {
    if (fsEmPagamento) return FEstado = devices::estPagamento;
    const char c = PosicaoDaruma(ConsultaDaruma(std::string{kESC, '\xEB'}, kDoisPontos, "Estado"), 7, 1).c_str()[0];
    if (c == '0')
      FEstado = devices::estLivre;
    else if (c == '1')
      FEstado = devices::estVenda;
    else if (c >= '2' && c <= '5')
      FEstado = devices::estRelatorio;
    else if (c >= '7' && c <= '9')
      FEstado = devices::estPagamento;
    if (FEstado == devices::estLivre) {
      int32_t d = -1;
      ConsultaHexadecimal(std::string{kGS, '\x05'}, 5, d);
      if (BitDaruma(d, 2))
        FEstado = devices::estBloqueada;
      else if (!BitDaruma(d, 1))
        FEstado = devices::estRequerX;
    }
    return FEstado;
  }
  if (MFD) {
    switch (NumeroLidoDaruma(RetornaInfoECF("56"), "Documento")) {
      case 1: {
        const int64_t fase = NumeroLidoDaruma(RetornaInfoECF("57"), "FaseDocumento");
        if (fase == 1)
          FEstado = devices::estVenda;
        else if (fase >= 2 && fase <= 4)
          FEstado = devices::estPagamento;
        break;
      }
      case 2:
        FEstado = devices::estNaoFiscal;
        break;
      case 3:
      case 4:
        FEstado = devices::estRelatorio;
        break;
      default: {
        FEstado = devices::estLivre;
        int32_t status = 255;
        for (int i = 0; i < 3 && status == 255; ++i) {
          const std::string r = EnviaComando(std::string{kGS, '\x06'}, 1);
          const int d = DigitoHexDaruma(r, 5);
          status = d < 0 ? 255 : d;
          if (status == 255) Esperar(200);
        }
        // No status digit in three answers: the state is unknown, never taken for "blocked".
        if (status == 255)
          throw EOrvoECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() +
                                    "\r\n\r\nResposta inválida ao ler o Status da impressora");
        if (BitDaruma(status, 3))
          FEstado = devices::estBloqueada;
        else if (BitDaruma(status, 2))
          FEstado = devices::estRequerZ;
      }
    }
    return FEstado;
  }
  if (fsEmPagamento) return FEstado = devices::estPagamento;
  // A reply that is not the coupon's status holds no state: never "free" in its place.
  const std::string c = PosicaoDaruma(ConsultaDaruma(std::string{kESC, '\xEF'}, kMarcaEF, "Estado"), 8, 1);
  if (c == "1")
    FEstado = devices::estVenda;
  else if (c == "0" || c == "3")
    FEstado = devices::estRelatorio;
  else
    FEstado = devices::estLivre;
  if (FEstado == devices::estLivre) {
    const std::string r = EnviaComando(std::string{kGS, '\xFF'});
    if (BitDaruma(DigitoHexDaruma(r, 5), 2))
      FEstado = devices::estVenda;
    else if (BitDaruma(DigitoHexDaruma(r, 7), 1))
      FEstado = devices::estBloqueada;
    else if (BitDaruma(DigitoHexDaruma(r, 3), 1))
      FEstado = devices::estRequerZ;
    else if (!BitDaruma(DigitoHexDaruma(r, 7), 2))
      FEstado = devices::estRequerX;
  }
  return FEstado;
}

// ---- Registration ----

void RegistrarDriverDaruma() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfDaruma), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFDaruma>(&ecf));
  });
}

}  // namespace orvo::ecf
