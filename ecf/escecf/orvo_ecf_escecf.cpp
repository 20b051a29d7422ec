// ecf/escecf/orvo_ecf_escecf.cpp — the ESC/ECF driver: the exchange over its two transports,
// activation with the brand's settings, the answer memory and the register reads.
#include "ecf/escecf/orvo_ecf_escecf.h"
#include "ecf/ecf_utils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <thread>

#include "ecf/epson/orvo_ecf_epson.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

constexpr double kUmSegundoEscECF = 1.0 / 86400.0;
constexpr const char* kNomeDLLEscECF = "InterfaceEpson.dll";
// Frames resent within one command before the printer counts as not answering.
constexpr int32_t kMaxReenviosEscECF = 5;

void EsperarEscECF(int ms) { PausaDoECF(ms); }

// A value of the answer memory in hundredths ("," and "." dropped): none when blank (not kept);
// a text that is no number is the memory's error, naming its key.
std::optional<double> CentesimosEscECF(const std::string& texto, const std::string& Nome) {
  std::string t;
  for (char c : texto)
    if (c != ',' && c != '.') t += c;
  if (rtl::Trim(t).empty()) return std::nullopt;
  try {
    return static_cast<double>(InteiroDaResposta(t, Nome, std::nullopt)) / 100.0;
  } catch (const EOrvoECFErro&) {
    RespostaIlegivel(Nome, rtl::Trim(texto));
  }
}

}  // namespace

// ---- The serial transport ----

void TOrvoECFEscECFProtocolo::Ativar() {
  TOrvoECFEscECF& d = fpECFEscECF;
  auto* device = d.Device();
  if (!device || !device->IsSerialPort())
    throw EOrvoECFErro("A impressora: " + d.ModeloStr() + " requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  d.TOrvoECFClass::Ativar();
  if (!d.EmLinha(d.TimeOut())) {
    if (device->HandShake() != devices::hsDTR_DSR) {
      device->SetHandShake(devices::hsDTR_DSR);
      if (!d.EmLinha(d.TimeOut()) && device->HandShake() != devices::hsNenhum) device->SetHandShake(devices::hsNenhum);
    } else {
      device->SetHandShake(devices::hsNenhum);
    }
  }
  fsSincronizou = false;
  fsTentativasSincronizacao = 0;
  fsTimeOutStatus = 0;
  d.RespostasComando().Clear();
  Sincronizar();
}

void TOrvoECFEscECFProtocolo::Desativar() { fpECFEscECF.TOrvoECFClass::Desativar(); }

void TOrvoECFEscECFProtocolo::Sincronizar() {
  if (fsSincronizou) return;
  TOrvoECFEscECF& d = fpECFEscECF;
  auto* device = d.Device();
  if (!device) return;
  fsFalhas = 0;
  while (!fsSincronizou && fsFalhas < 6) {
    std::string lido;
    try {
      // A stop (during the pause after a failure, for one) is met by the send: no SYN goes.
      device->EnviaString(std::string(1, kEscECF_SYN));
      d.GravaLog("    Sincronismo TX -> " + std::string(1, kEscECF_SYN), true);
      lido = device->LeString(2000, 2);
    } catch (const EOrvoECFEsperaInterrompida&) {
      throw;
    } catch (const std::exception&) {
      // Silence or a short answer: one failure more.
    }
    d.GravaLog("    Sincronismo RX <- " + lido, true);
    if (lido.size() == 2 && lido[0] == kEscECF_SYN) {
      d.EscECFComando().SEQ = static_cast<uint8_t>(static_cast<uint8_t>(lido[1]) + 1);
      fsSincronizou = true;
    } else {
      ++fsFalhas;
      d.GravaLog("     Falha SYN: " + std::to_string(fsFalhas));
      try {
        device->Limpar();
      } catch (const std::exception&) {
        // Nothing to discard.
      }
      EsperarEscECF(100);
    }
  }
}

void TOrvoECFEscECFProtocolo::InterpretarComando(const std::string& ACmd) {
  if (ACmd.size() < 7) throw EOrvoECFErro("Comando EscECF inválido");
  const auto cmd = static_cast<uint8_t>(ACmd[0]);
  const auto ext = static_cast<uint8_t>(ACmd[1]);
  if (cmd == 255 && ext == 0) throw EOrvoECFErro("Erro ! CMD = 255 e EXT = 0");
  if (ext != 0 && cmd != 255) throw EOrvoECFErro("Erro ! EXT deve ser 0 quando comando <> 255");
  TOrvoECFEscECFComando& c = fpECFEscECF.EscECFComando();
  c.SetCMD(cmd);
  c.EXT = ext;
  rtl::TStringList linhas;
  linhas.SetText(ACmd.substr(2));
  for (int i = 0; i < linhas.Count(); ++i) c.Params().Add(linhas[i]);
}

std::string TOrvoECFEscECFProtocolo::TextoDeErro() {
  TOrvoECFEscECF& d = fpECFEscECF;
  if (d.EscECFResposta().CAT == 0) return {};
  try {
    return d.DescricaoErro();
  } catch (const std::exception& e) {
    return std::string("Resposta do ECF inválida\r\n") + e.what();
  }
}

void TOrvoECFEscECFProtocolo::TratarErro(const std::string& erro) {
  TOrvoECFEscECF& d = fpECFEscECF;
  const std::string texto = "Erro retornado pela Impressora: " + d.ModeloStr() + "\r\n\r\n" + erro;
  if (d.EscECFResposta().CAT == 12) {
    d.GravaLog("   " + texto);
    d.TratarFimDePapelDoDriver();
    return;
  }
  throw EOrvoECFSemResposta(texto);
}

std::string TOrvoECFEscECFProtocolo::EnviaComando_ECF(const std::string& ACmd) {
  TOrvoECFEscECF& d = fpECFEscECF;
  TOrvoECFEscECFComando& comando = d.EscECFComando();
  TOrvoECFEscECFResposta& resposta = d.EscECFResposta();
  const int32_t timeOutAnterior = d.TimeOut();
  rtl::ScopeExit fim([&]() noexcept {
    try {
      d.SetTimeOut(timeOutAnterior);
    } catch (...) {
      // The device keeps the longer time-out; nothing else depends on it.
    }
    fsTentativasSincronizacao = 0;
  });
  bool primeira = true;
  fsReenvios = 0;
  for (;;) {
    fsWAKCounter = 0;
    fsTimeOutStatus = 0;
    Sincronizar();
    if (primeira && !ACmd.empty()) InterpretarComando(ACmd);
    primeira = false;
    resposta.Clear(true);
    const std::string quadro = comando.Comando();
    if (fsTentativasSincronizacao > 0) d.GravaLog("         Status TX -> " + quadro, true);
    fsACK = false;
    fsFalhas = 0;
    fsSPR = 0;
    d.ComandoEnviado.clear();
    d.RespostaComando.clear();
    d.SetTimeOut(std::max(timeOutAnterior, comando.TimeOut));
    if (auto* device = d.Device()) {
      while (d.ComandoEnviado.empty()) {
        try {
          device->Limpar();
        } catch (const std::exception&) {
          // Nothing to discard.
        }
        if (d.TransmitirComando(quadro)) d.ComandoEnviado = quadro;
      }
    } else {
      d.ComandoEnviado = quadro;
    }
    d.LerResposta();
    d.GravaLog("            Resposta: SEQ:" + std::to_string(resposta.SEQ) + " CMD:" + std::to_string(resposta.CMD) +
                   " EXT:" + std::to_string(resposta.EXT) + " CAT:" + std::to_string(resposta.CAT) +
                   " RET:" + resposta.RET().RET() + " TBR:" + std::to_string(resposta.TBR) + " BRS:\"" +
                   resposta.BRS + "\" CHK:" + std::to_string(resposta.CHK),
               true);
    comando.SEQ = static_cast<uint8_t>(comando.SEQ + 1);
    const std::string erro = TextoDeErro();
    if (erro.empty()) {
      if (d.IntervaloAposComando > 0) EsperarEscECF(d.IntervaloAposComando);
      return {};
    }
    const bool falhaSyn = resposta.CAT == 15 && resposta.RET().ECF == 1;
    const bool daruma140 = d.IsDaruma() && resposta.CAT == 16 && resposta.RET().ECF == 140;
    if (fsTentativasSincronizacao <= 4 && (falhaSyn || daruma140)) {
      if (falhaSyn) d.GravaLog("    Falha SYN - RX <- " + resposta.Resposta(), true);
      if (daruma140) {
        d.GravaLog("    Daruma Erro:140 - RX <- " + resposta.Resposta(), true);
        EsperarEscECF(200);
      }
      fsSincronizou = false;
      ++fsTentativasSincronizacao;
      continue;
    }
    TratarErro(erro);
    return {};
  }
}

void TOrvoECFEscECFProtocolo::PedirStatus(std::string& Retorno, rtl::TDateTime& TempoLimite) {
  TOrvoECFEscECF& d = fpECFEscECF;
  const std::string enq{kEscECF_ENQ, static_cast<char>(fsSPR)};
  d.GravaLog("         Status TX -> " + enq, true);
  d.Device()->EnviaString(enq);
  Retorno.clear();
  fsTimeOutStatus = TOrvoECFClass::Agora() + kUmSegundoEscECF;
  TempoLimite = TOrvoECFClass::Agora() + d.TimeOut() * kUmSegundoEscECF;
}

void TOrvoECFEscECFProtocolo::Reenviar(std::string& Retorno, rtl::TDateTime& TempoLimite) {
  TOrvoECFEscECF& d = fpECFEscECF;
  // Each resend used to renew the deadline without end: a printer that never takes the frame
  // (or stays busy for ever) ends the command as not answering.
  if (++fsReenvios > kMaxReenviosEscECF)
    throw EOrvoECFTimeOut(rtl::Format(kMsgNaoRespondendo, {d.ModeloStr()}));
  d.GravaLog("        Reenvio TX -> " + d.ComandoEnviado, true);
  d.Device()->EnviaString(d.ComandoEnviado);
  Retorno.clear();
  TempoLimite = TOrvoECFClass::Agora() + d.TimeOut() * kUmSegundoEscECF;
}

bool TOrvoECFEscECFProtocolo::VerificaFimLeitura(std::string& Retorno, rtl::TDateTime& TempoLimite) {
  TOrvoECFEscECF& d = fpECFEscECF;
  bool completo = false;
  if (!Retorno.empty()) {
    const char primeiro = Retorno[0];
    if (primeiro == kEscECF_SOH) {
      if (Retorno.size() >= 11) {
        const size_t tbr = static_cast<uint8_t>(Retorno[9]) | (static_cast<uint8_t>(Retorno[10]) << 8);
        completo = Retorno.size() >= tbr + 12;
      }
    } else if (primeiro == kEscECF_ACK) {
      fsSPR = 0;
      fsACK = true;
      d.GravaLog("                RX <- " + Retorno, true);
      PedirStatus(Retorno, TempoLimite);
      return false;
    } else if (primeiro == kEscECF_DC1 && Retorno.size() >= 6 && !fsACK) {
      // The printer did not take the frame: the same frame again.
      d.GravaLog("                RX <- " + Retorno, true);
      EsperarEscECF(100);
      Reenviar(Retorno, TempoLimite);
      return false;
    } else if ((primeiro == kEscECF_DC1 || primeiro == kEscECF_NAK) && Retorno.size() >= 6) {
      completo = true;
    }
  }
  if (completo) return TratarCompleto(Retorno, TempoLimite);
  if (fsTimeOutStatus > 0 && TOrvoECFClass::Agora() > fsTimeOutStatus && fsFalhas < 5) {
    ++fsFalhas;
    d.GravaLog("         Falha: " + std::to_string(fsFalhas));
    try {
      d.Device()->Limpar();
    } catch (const std::exception&) {
      // Nothing to discard.
    }
    EsperarEscECF(50);
    const uint8_t cmd = d.EscECFComando().CMD();
    if ((fsFalhas == 1 && cmd == 26) || cmd == 21) {
      PedirStatus(Retorno, TempoLimite);
    } else {
      Reenviar(Retorno, TempoLimite);
      fsTimeOutStatus = TOrvoECFClass::Agora() + kUmSegundoEscECF;
    }
  }
  return false;
}

bool TOrvoECFEscECFProtocolo::TratarCompleto(std::string& Retorno, rtl::TDateTime& TempoLimite) {
  TOrvoECFEscECF& d = fpECFEscECF;
  TOrvoECFEscECFResposta& resposta = d.EscECFResposta();
  const uint8_t seqEnviado = d.EscECFComando().SEQ;
  if (Retorno[0] == kEscECF_SOH && static_cast<uint8_t>(Retorno[1]) != seqEnviado) {
    // A block of another command: dropped before its fields reach the reply.
    const std::string msg = "Sequencia de Resposta (" + std::to_string(static_cast<uint8_t>(Retorno[1])) +
                            ")diferente da enviada (" + std::to_string(seqEnviado) + "). Bloco Desprezado";
    d.GravaLog("              Erro <- " + msg + " - " + Retorno, true);
    Retorno.clear();
    ++fsFalhas;
    d.GravaLog("         Falha: " + std::to_string(fsFalhas));
    if (fsFalhas <= 5) {
      try {
        d.Device()->Limpar();
      } catch (const std::exception&) {
        // Nothing to discard.
      }
      PedirStatus(Retorno, TempoLimite);
    }
    return false;
  }
  resposta.SetResposta(Retorno);
  if (Retorno[0] == kEscECF_DC1) {
    const uint8_t cmd = d.EscECFComando().CMD();
    const bool longo = (cmd == 20 || cmd == 22 || cmd == 26) && (d.IsBematech() || d.IsDaruma());
    if (fsWAKCounter > 0 && static_cast<int64_t>(fsWAKCounter) * 50 >= static_cast<int64_t>(d.TimeOut()) * 1000) {
      if (!longo) throw EOrvoECFTimeOut(rtl::Format(kMsgNaoRespondendo, {d.ModeloStr()}));
      d.GravaLog("*** ECF em possível loop infinito: " + std::to_string(fsWAKCounter) +
                 " respostas de ocupado. Reenviando o último comando");
      Reenviar(Retorno, TempoLimite);
      fsWAKCounter = 0;
      return false;
    }
    ++fsWAKCounter;
    d.GravaLog("                RX <- " + Retorno + " (" + std::to_string(fsWAKCounter) + ")", true);
    EsperarEscECF(50);
    PedirStatus(Retorno, TempoLimite);
    return false;
  }
  fsWAKCounter = 0;
  if (Retorno[0] == kEscECF_SOH && resposta.CAT == 0 && (resposta.RET().ECF & 1) == 0) {
    char tbr[8];
    std::snprintf(tbr, sizeof tbr, "%04d", resposta.TBR);
    d.GravaLog(std::string("     ") + tbr + " bytes RX <- " + Retorno, true);
    ++fsSPR;
    PedirStatus(Retorno, TempoLimite);
    return false;
  }
  return true;
}

// ---- The Epson library transport ----

TOrvoECFEscECFProtocoloEpsonDLL::TOrvoECFEscECFProtocoloEpsonDLL(TOrvoECFEscECF& Driver)
    : TOrvoECFEscECFProtocolo(Driver) {
  CarregarFuncao("EPSON_Serial_Abrir_Porta", xEPSON_Serial_Abrir_Porta);
  CarregarFuncao("EPSON_Serial_Fechar_Porta", xEPSON_Serial_Fechar_Porta);
  CarregarFuncao("EPSON_Send_From_FileEX", xEPSON_Send_From_FileEX);
}

void TOrvoECFEscECFProtocoloEpsonDLL::CarregarFuncao(const char* nome, void*& campo) {
  if (campo) return;
  std::string pasta = fpECFEscECF.PathDLL();
  while (!pasta.empty() && (pasta.back() == '\\' || pasta.back() == '/')) pasta.pop_back();
  const std::string arquivo = pasta.empty() ? fpECFEscECF.ArquivoDLL : pasta + "/" + fpECFEscECF.ArquivoDLL;
  void* endereco = nullptr;
  if (!foundation::CarregarFuncaoDeDll(arquivo, nome, endereco) || !endereco) {
    campo = nullptr;
    throw EOrvoECFErro(std::string("Erro ao carregar a função:") + nome + " de: " + kNomeDLLEscECF);
  }
  campo = endereco;
}

void TOrvoECFEscECFProtocoloEpsonDLL::Ativar() {
  TOrvoECFEscECF& d = fpECFEscECF;
  d.PaginaDeCodigo = 852;
  d.GravaLog("   xEPSON_Serial_Abrir_Porta( 115200, 0 )");
  const int ret = reinterpret_cast<int (*)(int, int)>(xEPSON_Serial_Abrir_Porta)(115200, 0);
  if (ret != 0)
    throw EOrvoECFErro("Erro: " + std::to_string(ret) + " ao abrir a Porta: " + d.Device()->Porta() +
                       ", usando: " + kNomeDLLEscECF);
  fsPortaAberta = true;
  d.TOrvoECFClass::Ativar();
}

void TOrvoECFEscECFProtocoloEpsonDLL::Desativar() {
  TOrvoECFEscECF& d = fpECFEscECF;
  int ret = 0;
  if (fsPortaAberta) {
    d.GravaLog("   xEPSON_Serial_Fechar_Porta");
    ret = reinterpret_cast<int (*)()>(xEPSON_Serial_Fechar_Porta)();
    fsPortaAberta = false;
  }
  // The driver goes inactive even when the library refuses to close its port.
  TOrvoECFEscECFProtocolo::Desativar();
  if (ret != 0)
    throw EOrvoECFErro("Erro: " + std::to_string(ret) + " ao Fechar a PortaPorta: " + d.Device()->Porta() +
                       ", usando: " + kNomeDLLEscECF);
}

std::string TOrvoECFEscECFProtocoloEpsonDLL::EnviaComando_ECF(const std::string& ACmd) {
  TOrvoECFEscECF& d = fpECFEscECF;
  if (!ACmd.empty()) InterpretarComando(ACmd);
  TOrvoECFEscECFResposta& resposta = d.EscECFResposta();
  TOrvoECFEscECFComando& comando = d.EscECFComando();
  resposta.Clear(true);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", comando.CMD());
  std::string texto = std::string(hex) + "|";
  for (int i = 0; i < comando.Params().Count(); ++i) texto += foundation::DesescaparBytes(comando.Params()[i]) + "|";
  std::string semNulos;
  for (char c : texto) semNulos += c == '\0' ? std::string("[NULL]") : std::string(1, c);
  std::string buffer(65537, '\0');
  d.GravaLog("   xEPSON_Send_From_FileEX -> " + semNulos, true);
  const int ret =
      reinterpret_cast<int (*)(const char*, char*)>(xEPSON_Send_From_FileEX)(semNulos.c_str(), buffer.data());
  d.ComandoEnviado = semNulos;
  std::string retorno(buffer.c_str());
  while (!retorno.empty() && static_cast<unsigned char>(retorno.back()) < 33) retorno.pop_back();
  d.RespostaComando = retorno;
  d.GravaLog("      Resp: " + std::to_string(ret) + "  Retorno:" + retorno, true);
  if (ret != 0 && retorno.empty())
    throw EOrvoECFErro("Erro: " + std::to_string(ret) + " ao executar EPSON_Send_From_FileEX");
  rtl::TStringList partes;
  foundation::DividirTextoDelimitado(retorno, U'|', partes);
  if (partes.Count() < 5) throw EOrvoECFCMDInvalido("Resposta Inválida de EPSON_Send_From_FileEX");
  // The answer's category and its four return bytes, each a number from 0 to 255.
  auto numero = [](const std::string& t) {
    const int64_t v = InteiroDaResposta(t, "CAT/RET", std::nullopt);
    if (v < 0 || v > 255) RespostaIlegivel("CAT/RET", t);
    return static_cast<char>(v);
  };
  resposta.CAT = static_cast<uint8_t>(numero(partes[0]));
  resposta.RET().SetRET(std::string{numero(partes[1]), numero(partes[2]), numero(partes[3]), numero(partes[4])});
  size_t pos = 0;
  for (int i = 0; i < 5 && pos != std::string::npos; ++i) {
    pos = retorno.find('|', pos);
    if (pos != std::string::npos) ++pos;
  }
  resposta.BRS = pos == std::string::npos ? std::string() : retorno.substr(pos);
  resposta.TBR = static_cast<int32_t>(resposta.BRS.size());
  for (int i = 5; i < partes.Count(); ++i) resposta.Params().Add(partes[i]);
  const std::string erro = TextoDeErro();
  if (erro.empty()) {
    if (d.IntervaloAposComando > 0) EsperarEscECF(d.IntervaloAposComando);
    return {};
  }
  TratarErro(erro);
  return {};
}

// ---- The driver ----

TOrvoECFEscECF::TOrvoECFEscECF(TOrvoECF* AOwner)
    : TOrvoECFClass(AOwner),
      ArquivoDLL(kArquivoInterfaceEpson),
      fsEscECFComando(std::make_unique<TOrvoECFEscECFComando>()),
      fsEscECFResposta(std::make_unique<TOrvoECFEscECFResposta>()),
      fsEscECFProtocolo(std::make_unique<TOrvoECFEscECFProtocolo>(*this)) {
  if (Device()) Device()->SetHandShake(devices::hsDTR_DSR);
  PaginaDeCodigo = 1252;
  FModeloStr = "EscECF";
  Colunas = 48;
  MFD = true;
  Termica = true;
  IdentificaConsumidorRodape = true;
  RespostasComando().Clear();
}

TOrvoECFEscECF::~TOrvoECFEscECF() = default;

bool TOrvoECFEscECF::IsBematech() const { return rtl::Utf8UpperCase(fsMarcaECF).find("BEMATECH") != std::string::npos; }
bool TOrvoECFEscECF::IsDaruma() const { return rtl::Utf8UpperCase(fsMarcaECF).find("DARUMA") != std::string::npos; }
bool TOrvoECFEscECF::IsEpson() const { return rtl::Utf8UpperCase(fsMarcaECF).find("EPSON") != std::string::npos; }

TOrvoECFEscECFMarca TOrvoECFEscECF::Marca() const {
  if (IsEpson()) return TOrvoECFEscECFMarca::Epson;
  if (IsDaruma()) return TOrvoECFEscECFMarca::Daruma;
  if (IsBematech()) return TOrvoECFEscECFMarca::Bematech;
  return TOrvoECFEscECFMarca::Outra;
}

std::string TOrvoECFEscECF::ModeloStr() {
  return rtl::Trim(fsMarcaECF).empty() ? FModeloStr : fsMarcaECF;
}

std::string TOrvoECFEscECF::EnviaComando_ECF(const std::string& cmd) { return fsEscECFProtocolo->EnviaComando_ECF(cmd); }

bool TOrvoECFEscECF::VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) {
  return fsEscECFProtocolo->VerificaFimLeitura(Retorno, TempoLimite);
}

std::string TOrvoECFEscECF::DescricaoErro() const {
  return DescricaoErroEscECF(fsEscECFResposta->CAT, fsEscECFResposta->RET(), Marca());
}

void TOrvoECFEscECF::EnviarComando() { EnviaComando(""); }

void TOrvoECFEscECF::EscolherTransporte() {
  const bool dll = Device() && Device()->IsDLLPort();
  const bool ehDLL = dynamic_cast<TOrvoECFEscECFProtocoloEpsonDLL*>(fsEscECFProtocolo.get()) != nullptr;
  if (dll && !ehDLL) fsEscECFProtocolo = std::make_unique<TOrvoECFEscECFProtocoloEpsonDLL>(*this);
  if (!dll && ehDLL) fsEscECFProtocolo = std::make_unique<TOrvoECFEscECFProtocolo>(*this);
}

void TOrvoECFEscECF::Ativar() {
  fsNumVersao.clear();
  fsVersaoEscECF.clear();
  fsPAF.clear();
  fsNumECF.clear();
  fsNumCRO.clear();
  fsNumLoja.clear();
  fsMarcaECF.clear();
  fsModeloECF.clear();
  fsDataHoraSB = 0;
  MFD = true;
  Termica = true;
  Colunas = 48;
  NumMaxLinhasRodape = 8;
  // Inactive first, so that a library port still open is closed before its transport goes.
  SetAtivo(false);
  EscolherTransporte();
  fsEscECFProtocolo->Ativar();
  try {
    const std::string registro = RetornaInfoECF("15|0");
    if (registro.empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
    const auto& r = *fsEscECFResposta;
    fsMarcaECF = r.Param(0);
    fsModeloECF = r.Param(1);
    fsNumECF = r.Param(4);
    SetDecimaisPreco(static_cast<int32_t>(std::min<int64_t>(InteiroDaResposta(r.Param(11), "DecimaisPreco", std::nullopt), 3)));
    SetDecimaisQtd(static_cast<int32_t>(std::min<int64_t>(InteiroDaResposta(r.Param(12), "DecimaisQtd", std::nullopt), 3)));
    fsNumVersao = r.Param(13);
    fsVersaoEscECF = r.Param(19);
    if (!NomeArqMemoria.empty()) {
      fsArqMemoria = NomeArqMemoria;
    } else {
      std::string pasta = PastaDados.empty() ? foundation::PastaDoPrograma() : PastaDados;
      if (!pasta.empty() && pasta.back() != '/') pasta += '/';
      std::string numero = fsNumECF.size() > 3 ? fsNumECF.substr(fsNumECF.size() - 3) : fsNumECF;
      fsArqMemoria = pasta + "OrvoECFEscECF" + foundation::PreencherComZeros(numero, 3) + ".txt";
    }
    if (IsBematech()) {
      if (MaxLinhasBuffer == 0) MaxLinhasBuffer = 5;
      if (foundation::DiferencaDeVersao(fsNumVersao, "01.00.02", '.') >= 0) NumMaxLinhasRodape = 20;
    } else if (IsEpson()) {
      PaginaDeCodigo = 850;
      Colunas = 57;
    } else if (IsDaruma()) {
      ControlePorta = false;
    }
    CarregarMemoria();
  } catch (...) {
    try {
      Desativar();
    } catch (const std::exception&) {
      // The activation's own failure is the one reported.
    }
    throw;
  }
}

void TOrvoECFEscECF::Desativar() { fsEscECFProtocolo->Desativar(); }

std::string TOrvoECFEscECF::RetornaInfoECF(const std::string& Registrador) {
  const std::string registro = Registrador.find('|') == std::string::npos ? Registrador + "|0" : Registrador;
  fsEscECFComando->SetCMD(26);
  fsEscECFComando->AddParamString(registro);
  EnviarComando();
  std::string texto = fsEscECFResposta->BRS;
  while (!texto.empty() && texto.back() == '|') texto.pop_back();
  return texto;
}

double TOrvoECFEscECF::ValorMemoria(const std::string& Nome) const {
  auto& memoria = const_cast<TOrvoECFEscECF*>(this)->RespostasComando();
  return CentesimosEscECF(memoria.Values(Nome), Nome).value_or(0.0);
}

void TOrvoECFEscECF::CarregarMemoria() {
  auto& memoria = RespostasComando();
  if (fsArqMemoria.empty() || !std::filesystem::exists(fsArqMemoria)) return;
  memoria.LoadFromFile(fsArqMemoria);
  bool valida = false;
  try {
    const auto guardada = CentesimosEscECF(memoria.Values("VendaBruta"), "VendaBruta");
    valida = guardada && std::llround(*guardada * 100) == std::llround(VendaBruta() * 100);
  } catch (const std::exception&) {
    valida = false;
  }
  if (!valida) memoria.Clear();
}

void TOrvoECFEscECF::SalvarMemoria(bool ForcarVendaBruta) {
  auto& memoria = RespostasComando();
  if (ForcarVendaBruta || memoria.IndexOfName("VendaBruta") < 0) {
    try {
      memoria.SetValues("VendaBruta", foundation::FloatParaTextoEscalado(VendaBruta(), 2));
    } catch (const std::exception&) {
      // Saved without it: the memory is then not trusted at the next activation.
    }
  }
  if (fsArqMemoria.empty()) return;
  // Written whole to a temporary file and renamed: a crash leaves the old or the new memory.
  rtl::SaveFileBytesAtomically(fsArqMemoria, memoria.Text());
}

// ---- State and registers ----

std::string TOrvoECFEscECF::Campo(int n) const { return fsEscECFResposta->Params()[n - 1]; }

std::string TOrvoECFEscECF::Contador(const std::string& Registrador) {
  RetornaInfoECF(Registrador);
  return Campo(2);
}

double TOrvoECFEscECF::ValorRegistrador(const std::string& Registrador) {
  RetornaInfoECF(Registrador);
  return NumeroDaResposta(Campo(2)) / 100.0;
}

namespace {
// Each totaliser is an information register ("group|index"), its value in cents.
constexpr TRegistroTotalizador kTotalizadoresEscECF[] = {
    {totGrandeTotal, "4|1"},          {totVendaBruta, "4|2"},         {totTroco, "7|21"},
    {totAcrescimos, "4|8"},           {totCancelamentos, "4|3"},      {totDescontos, "4|4"},
    {totAcrescimosISSQN, "4|9"},      {totCancelamentosISSQN, "4|5"}, {totDescontosISSQN, "4|6"},
};
}  // namespace

TTabelaTotalizadores TOrvoECFEscECF::Totalizadores() { return kTotalizadoresEscECF; }
double TOrvoECFEscECF::LerTotalizador(const TRegistroTotalizador& Linha) { return ValorRegistrador(Linha.Registro); }

TDateTime TOrvoECFEscECF::DataHora() {
  const std::string t = RetornaInfoECF("9");
  auto parte = [&](size_t i, size_t n) {
    const std::string parte = t.size() >= i + n ? t.substr(i, n) : std::string();
    if (parte.size() != n || !foundation::ContemSoDigitos(parte)) RespostaIlegivel("DataHora", t);
    return static_cast<uint16_t>(std::stoi(parte));
  };
  TDateTime d = 0;
  if (!rtl::TryEncodeDateTime(parte(4, 4), parte(2, 2), parte(0, 2), parte(8, 2), parte(10, 2), parte(12, 2), 0, d))
    RespostaIlegivel("DataHora", t);
  return d;
}

bool TOrvoECFEscECF::HorarioVerao() {
  const std::string t = RetornaInfoECF("9");
  return !t.empty() && (t.back() == 'V' || t.back() == 'v');
}

std::string TOrvoECFEscECF::NumCupom() {
  for (int tentativa = 0; tentativa < 5; ++tentativa) {
    RetornaInfoECF("1|1");
    const auto& r = *fsEscECFResposta;
    if (r.Params().Count() >= 2 && r.Param(0) == "1") return r.Param(1);
  }
  return {};
}

std::string TOrvoECFEscECF::NumLoja() {
  if (!rtl::Trim(fsNumLoja).empty()) return fsNumLoja;
  if (IsBematech()) {
    fsNumLoja = Contador("99|5");
  } else if (IsEpson()) {
    RetornaInfoECF("99|15");
    fsNumLoja = Campo(10);
  } else if (IsDaruma()) {
    fsNumLoja = RetornaInfoECF("200|129");
  }
  return fsNumLoja;
}

double TOrvoECFEscECF::Subtotal() { return ValorMemoria("SubTotal"); }

double TOrvoECFEscECF::TotalPago() {
  auto& memoria = RespostasComando();
  const auto pago = CentesimosEscECF(memoria.Values("TotalPago"), "TotalPago");
  if (pago && *pago >= 0) return *pago;
  const auto aPagar = CentesimosEscECF(memoria.Values("TotalAPagar"), "TotalAPagar");
  if (aPagar && *aPagar > 0) return Subtotal() - *aPagar;
  return 0;
}

std::string TOrvoECFEscECF::Cliche() {
  const std::string a = RetornaInfoECF("15|15");
  const std::string b = RetornaInfoECF("15|16");
  return a + "\r\n" + b + "\r\n" + RetornaInfoECF("15|17");
}

TDateTime TOrvoECFEscECF::DataHoraSB() {
  if (fsDataHoraSB == 0) fsDataHoraSB = TOrvoECFClass::DataHoraSB();
  return fsDataHoraSB;
}

TDateTime TOrvoECFEscECF::DataMovimento() {
  RetornaInfoECF("8");
  const std::string t = rtl::Trim(fsEscECFResposta->Param(0));
  // No day of movement open yet: the printer answers a blank or a zero date.
  if (t.empty() || t == "00000000") return 0;
  TDateTime data = 0;
  if (t.size() != 8 || !foundation::ContemSoDigitos(t) ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(std::stoi(t.substr(4, 4))), static_cast<uint16_t>(std::stoi(t.substr(2, 2))),
                          static_cast<uint16_t>(std::stoi(t.substr(0, 2))), data))
    RespostaIlegivel("DataMovimento", t);
  return data;
}

std::string TOrvoECFEscECF::NumCRO() {
  if (fsNumCRO.empty()) fsNumCRO = Contador("1|3");
  return fsNumCRO;
}

std::string TOrvoECFEscECF::NumCOOInicial() {
  RetornaInfoECF("8");
  return Campo(3);
}

int32_t TOrvoECFEscECF::NumUltItem() {
  if (IsEpson()) {
    RetornaInfoECF("99|03");
    return static_cast<int32_t>(InteiroDaResposta(fsEscECFResposta->Param(0), "NumUltItem", std::nullopt));
  }
  return static_cast<int32_t>(InteiroDaResposta(RespostasComando().Values("NumUltItem"), "NumUltItem"));
}

TOrvoECFTipoDocumento TOrvoECFEscECF::TipoUltimoDocumento() {
  if (!IsEpson()) return TOrvoECFClass::TipoUltimoDocumento();
  RetornaInfoECF("99|09");
  switch (InteiroDaResposta(fsEscECFResposta->Param(0), "TipoUltimoDocumento", std::nullopt)) {
    case 1: return devices::docCF;
    case 2: return devices::docRZ;
    case 3: return devices::docLX;
    case 5: return devices::docLMF;
    case 22: return devices::docCupomAdicional;
    case 23: return devices::docCFCancelamento;
    case 24: return devices::docCNF;
    case 25: return devices::docCNFCancelamento;
    case 26: return devices::docEstornoPagto;
    case 27: return devices::docCCD;
    case 28: return devices::docEstornoCCD;
    case 29: return devices::docRG;
    default: return devices::docNenhum;
  }
}

TOrvoECFEstado TOrvoECFEscECF::Estado() {
  FEstado = devices::estNaoInicializada;
  if (!Ativo()) return FEstado;
  FEstado = devices::estDesconhecido;
  const int64_t situacao = InteiroDaResposta(RetornaInfoECF("16|5"), "Situacao", std::nullopt);
  switch (situacao) {
    case 0: FEstado = devices::estLivre; break;
    case 10: FEstado = devices::estVenda; break;
    case 11: case 12: case 13: case 21: case 22: case 23: FEstado = devices::estPagamento; break;
    case 20: FEstado = devices::estNaoFiscal; break;
    case 30: case 31: case 32: FEstado = devices::estRelatorio; break;
    default: break;
  }
  if (IsDaruma() && FEstado == devices::estLivre) {
    const uint8_t fabricante = fsEscECFResposta->RET().Fabricante;
    if (fabricante & 0x10) return FEstado = devices::estBloqueada;
    if (fabricante & 0x20) return FEstado = devices::estRequerZ;
  }
  if (FEstado == devices::estVenda && fsEmPagamento) FEstado = devices::estPagamento;
  if (FEstado == devices::estDesconhecido || FEstado == devices::estLivre) {
    if (InteiroDaResposta(RetornaInfoECF("16|4"), "Bloqueio", std::nullopt) == 3) FEstado = devices::estBloqueada;
  }
  if (FEstado == devices::estLivre || FEstado == devices::estBloqueada) {
    RetornaInfoECF("8");
    const int64_t z = InteiroDaResposta(fsEscECFResposta->Param(1), "ReducaoZPendente", std::nullopt);
    if (z == 2) {
      FEstado = devices::estRequerZ;
      if (IsBematech()) {
        RetornaInfoECF("99|10");
        if (InteiroDaResposta(fsEscECFResposta->Param(0), "Sinalizadores", std::nullopt) & 8)
          FEstado = devices::estBloqueada;
      }
    } else if (FEstado == devices::estBloqueada && z == 0 && IsEpson()) {
      RetornaInfoECF("99|21");
      if (fsEscECFResposta->Params().Count() > 11 && fsEscECFResposta->Param(11) == "S") FEstado = devices::estRequerZ;
    } else if (FEstado == devices::estBloqueada && (z == 0 || z == 1)) {
      FEstado = devices::estLivre;
    }
  }
  return FEstado;
}

// ---- Fiscal coupon ----

namespace {

std::string CortarEscECF(const std::string& texto, size_t n) { return texto.size() > n ? texto.substr(0, n) : texto; }

std::string LetrasEDigitosAsciiEscECF(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) r += c;
  return r;
}

}  // namespace

void TOrvoECFEscECF::AddParamsConsumidor() {
  auto& c = Consumidor();
  fsEscECFComando->AddParamString(CortarEscECF(foundation::FiltrarDigitos(c.Documento()), 14));
  fsEscECFComando->AddParamString(CortarEscECF(c.Nome(), 30));
  fsEscECFComando->AddParamString(CortarEscECF(c.Endereco(), 79));
}

void TOrvoECFEscECF::EnviarConsumidor() {
  try {
    fsEscECFComando->SetCMD(149);
    AddParamsConsumidor();
    EnviarComando();
    Consumidor().SetEnviado(true);
  } catch (const std::exception&) {
    // The consumer is printed on the coupon when the printer can; the coupon goes on without.
  }
}

void TOrvoECFEscECF::GuardarCampos(std::initializer_list<const char*> Nomes) {
  const auto& r = *fsEscECFResposta;
  if (r.Params().Count() < static_cast<int>(Nomes.size())) return;
  int i = 0;
  for (const char* nome : Nomes) RespostasComando().SetValues(nome, r.Param(i++));
}

void TOrvoECFEscECF::AbreCupom() {
  fsEscECFComando->SetCMD(1);
  AddParamsConsumidor();
  EnviarComando();
  RespostasComando().Clear();
  GuardarCampos({"COO", "DataHora", "VendaBruta", "NumSerie"});
  Consumidor().SetEnviado(true);
  fsEmPagamento = false;
  SalvarMemoria();
}

void TOrvoECFEscECF::VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                               double Qtd, double ValorUnitario, double ValorDescontoAcrescimo,
                               const std::string& Unidade, const std::string& TipoDescontoAcrescimo,
                               const std::string& DescontoAcrescimo, int32_t) {
  std::string codigo = CortarEscECF(Codigo, 14);
  if (codigo.size() < 3) codigo = foundation::PreencherComZeros(codigo, 3);
  auto& c = *fsEscECFComando;
  c.SetCMD(2);
  c.AddParamString(codigo);
  c.AddParamString(CortarEscECF(Descricao, 233));
  c.AddParamString(AliquotaECF);
  c.AddParamString(rtl::Trim(CortarEscECF(LetrasEDigitosAsciiEscECF(Unidade), 3)));
  c.AddParamDouble(DecimaisQtd(), Qtd);
  c.AddParamInteger(DecimaisQtd());
  c.AddParamDouble(DecimaisPreco(), ValorUnitario);
  c.AddParamInteger(DecimaisPreco());
  c.AddParamString(ArredondaItemMFD ? "A" : "T");
  EnviarComando();
  GuardarCampos({"NumUltItem", "TotalItem", "SubTotal"});
  fsEmPagamento = false;
  SalvarMemoria(true);
  if (ValorDescontoAcrescimo > 0)
    DescontoAcrescimoItemAnterior(ValorDescontoAcrescimo, DescontoAcrescimo, TipoDescontoAcrescimo, 0);
}

void TOrvoECFEscECF::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                                   const std::string& TipoDescontoAcrescimo, int32_t NumItem) {
  auto& c = *fsEscECFComando;
  c.SetCMD(27);
  c.AddParamInteger(DescontoAcrescimo == "D" ? 0 : 1);
  c.AddParamInteger(TipoDescontoAcrescimo == "%" ? 0 : 1);
  c.AddParamDouble(2, ValorDescontoAcrescimo);
  c.AddParamInteger(NumItem);
  EnviarComando();
  GuardarCampos({"TotalItem", "SubTotal"});
  SalvarMemoria();
}

void TOrvoECFEscECF::CancelaItemVendido(int32_t NumItem) {
  fsEscECFComando->SetCMD(3);
  fsEscECFComando->AddParamInteger(NumItem);
  EnviarComando();
  GuardarCampos({"SubTotal"});
  SalvarMemoria();
}

void TOrvoECFEscECF::CancelaItemVendidoParcial(int32_t NumItem, double Quantidade) {
  fsEscECFComando->SetCMD(151);
  fsEscECFComando->AddParamInteger(NumItem);
  fsEscECFComando->AddParamDouble(3, Quantidade);
  EnviarComando();
  GuardarCampos({"TotalItem", "SubTotal"});
  SalvarMemoria();
}

void TOrvoECFEscECF::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto) {
  fsEscECFComando->SetCMD(28);
  fsEscECFComando->AddParamInteger(TipoAcrescimoDesconto == "D" ? 0 : 1);
  fsEscECFComando->AddParamInteger(NumItem);
  EnviarComando();
  GuardarCampos({"TotalItem", "SubTotal"});
  SalvarMemoria();
}

void TOrvoECFEscECF::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  if (DescontoAcrescimo != 0) {
    fsEscECFComando->SetCMD(29);
    fsEscECFComando->AddParamInteger(DescontoAcrescimo >= 0 ? 1 : 0);
    fsEscECFComando->AddParamInteger(1);
    fsEscECFComando->AddParamDouble(2, std::fabs(DescontoAcrescimo));
    EnviarComando();
    GuardarCampos({"SubTotal"});
  }
  fsEmPagamento = true;
}

void TOrvoECFEscECF::CancelaDescontoAcrescimoSubTotal(char TipoAcrescimoDesconto) {
  fsEscECFComando->SetCMD(30);
  fsEscECFComando->AddParamInteger(TipoAcrescimoDesconto == 'D' ? 0 : 1);
  EnviarComando();
  GuardarCampos({"SubTotal"});
  SalvarMemoria();
}

void TOrvoECFEscECF::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                     bool, int32_t CodMeioPagamento) {
  const int32_t meio = CodMeioPagamento >= 1 && CodMeioPagamento <= 7 ? CodMeioPagamento : 7;
  // The memory is read before the printer takes the payment: an unreadable memory refuses it.
  auto& memoria = RespostasComando();
  const int64_t n = InteiroDaResposta(memoria.Values("NumPagtos"), "NumPagtos") + 1;
  const double pago = ValorMemoria("TotalPago");
  auto& c = *fsEscECFComando;
  c.SetCMD(4);
  c.AddParamString(CodFormaPagto);
  c.AddParamDouble(2, Valor);
  c.AddParamInteger(1);
  c.AddParamString(CortarEscECF(Observacao, 84));
  c.AddParamInteger(meio);
  EnviarComando();
  const std::string devido = fsEscECFResposta->Params().Count() > 0 ? fsEscECFResposta->Param(0) : "000";
  memoria.SetValues("NumPagtos", std::to_string(n));
  memoria.SetValues("Pagto" + std::to_string(n),
                    CodFormaPagto + "|" + rtl::FormatFloat("0.##", Valor) + "|" + std::to_string(meio));
  memoria.SetValues("TotalAPagar", devido);
  memoria.SetValues("TotalPago", std::to_string(std::llround((pago + Valor) * 100)));
  SalvarMemoria();
}

void TOrvoECFEscECF::EstornaPagamento(const std::string& CodFormaPagtoEstornar,
                                      const std::string& CodFormaPagtoEfetivar, double Valor,
                                      const std::string& Observacao) {
  auto& c = *fsEscECFComando;
  c.SetCMD(19);
  c.AddParamString(CodFormaPagtoEstornar);
  c.AddParamString(CodFormaPagtoEfetivar);
  c.AddParamDouble(2, Valor);
  c.AddParamInteger(1);
  c.AddParamString(CortarEscECF(Observacao, 84));
  EnviarComando();
  GuardarCampos({"COO", "DataHora", "VendaBruta", "NumSerie"});
  SalvarMemoria();
}

void TOrvoECFEscECF::AjustarQuebrasDeLinha(std::string& Texto) const {
  const bool biblioteca = dynamic_cast<TOrvoECFEscECFProtocoloEpsonDLL*>(fsEscECFProtocolo.get()) != nullptr;
  if (IsDaruma() || (IsEpson() && !biblioteca)) return;
  const bool bematech = IsBematech();
  std::string r;
  for (size_t i = 0; i < Texto.size(); ++i) {
    const char ch = Texto[i];
    if (ch != '\n') {
      r += ch;
      continue;
    }
    if (i > 0 && Texto[i - 1] == '\x1B') {
      if (bematech) r.pop_back();
    } else {
      r += '\r';
    }
    r += '\n';
  }
  Texto = r;
}

void TOrvoECFEscECF::FechaCupom(const std::string& Observacao, int32_t) {
  if (!Consumidor().Enviado()) EnviarConsumidor();
  std::string obs = Observacao;
  AjustarQuebrasDeLinha(obs);
  auto& c = *fsEscECFComando;
  c.SetCMD(5);
  c.AddParamInteger(0);
  c.AddParamInteger(1);
  c.AddParamString(obs);
  EnviarComando();
  GuardarCampos({"COO", "DataHora", "VendaBruta"});
  fsEmPagamento = false;
  SalvarMemoria();
}

TOrvoECFEstado TOrvoECFEscECF::EstadoDoComponente() {
  TOrvoECF* componente = ComponenteECFDoDriver(this);
  return componente && &componente->ECF() == this ? componente->Estado() : Estado();
}

std::string TOrvoECFEscECF::NumCupomDoComponente() {
  TOrvoECF* componente = ComponenteECFDoDriver(this);
  return componente && &componente->ECF() == this ? componente->NumCupom() : NumCupom();
}

void TOrvoECFEscECF::CancelaCupom(int32_t NumCOOCancelar) { CancelaCupomTentativa(NumCOOCancelar, false); }

void TOrvoECFEscECF::CancelaCupomTentativa(int32_t NumCOOCancelar, bool Repeticao) {
  // The answers' memory starts anew with the cancel; a cancel that fails before the printer took
  // any of its commands leaves the memory as it was.
  auto& memoria = RespostasComando();
  const std::string anterior = memoria.Text();
  memoria.Clear();
  try {
    CancelarCupomOuRelatorio(NumCOOCancelar, Repeticao);
  } catch (...) {
    if (memoria.Count() == 0) memoria.SetText(anterior);
    throw;
  }
}

void TOrvoECFEscECF::CancelarCupomOuRelatorio(int32_t NumCOOCancelar, bool Repeticao) {
  const TOrvoECFEstado estado = EstadoDoComponente();
  if (estado == devices::estVenda || estado == devices::estPagamento || estado == devices::estNaoFiscal) {
    try {
      fsEscECFComando->SetCMD(31);
      EnviarComando();
    } catch (const EOrvoECFErro&) {
      // Cancelling during payment may need the payment phase left first: one more try only
      // (the old way tried again for as long as the printer answered the same).
      if (!(fsEmPagamento && fsEscECFResposta->CAT == 11) || Repeticao) throw;
      fsEmPagamento = false;
      CancelaCupomTentativa(0, true);
      return;
    }
  } else if (estado == devices::estRelatorio) {
    FechaRelatorio();
  } else {
    const int32_t atual = static_cast<int32_t>(InteiroDaResposta(NumCupomDoComponente(), "COO", std::nullopt));
    int32_t n = NumCOOCancelar;
    if (n == 0 || n == atual) {
      n = atual;
      if (TipoUltimoDocumento() == devices::docCCD) n = atual - EstornaCCD(atual, false);
    }
    try {
      fsEscECFComando->SetCMD(7);
      fsEscECFComando->AddParamInteger(n);
      EnviarComando();
    } catch (const EOrvoECFErro&) {
      const auto& r = *fsEscECFResposta;
      const uint8_t cat = r.CAT, cod = r.RET().ECF;
      const bool a = (cat == 5 && cod == 10) || (IsEpson() && cat == 16 && cod == 21);
      const bool b = IsBematech() && cat == 2 && cod == 2;
      const bool c = !a && (b || (IsEpson() && cat == 16 && cod == 18) || (IsDaruma() && cat == 16 && cod == 146));
      int32_t estornados = 0;
      auto estornar = [&](int32_t de, bool adiante) {
        try {
          estornados = EstornaCCD(de, adiante);
        } catch (const std::exception&) {
          estornados = 0;
        }
      };
      if (c) {
        estornar(n, false);
        n -= estornados;
      } else if (a) {
        estornar(n + 1, true);
      }
      if (estornados == 0) {
        if (b) throw EOrvoECFErro("Cancelamento não permitido");
        throw;
      }
      // Once more after the reversals; a second refusal is the printer's answer.
      if (Repeticao) throw;
      CancelaCupomTentativa(n, true);
      return;
    }
  }
  fsEmPagamento = false;
  SalvarMemoria();
}

// ---- Documents ----

int32_t TOrvoECFEscECF::EstornaCCD(int32_t NumCupomFiscal, bool ADiante) {
  int32_t contagem = 0;
  for (;;) {
    try {
      fsEscECFComando->SetCMD(13);
      fsEscECFComando->AddParamInteger(NumCupomFiscal);
      AddParamsConsumidor();
      EnviarComando();
    } catch (const std::exception&) {
      if (contagem == 0) throw;
      break;
    }
    RespostasComando().Clear();
    GuardarCampos({"COO", "DataHora", "VendaBruta", "NumSerie", "SeqPagto", "NumParcela"});
    FechaRelatorio();
    ++contagem;
    NumCupomFiscal += ADiante ? 1 : -1;
  }
  return contagem;
}

int32_t TOrvoECFEscECF::EstornaCCD(bool) {
  const int32_t n =
      EstornaCCD(static_cast<int32_t>(InteiroDaResposta(NumCupomDoComponente(), "COO", std::nullopt)), false);
  Consumidor().SetEnviado(true);
  fsEmPagamento = false;
  return n;
}

void TOrvoECFEscECF::FechaRelatorio() {
  fsEscECFComando->SetCMD(10);
  fsEscECFComando->AddParamInteger(1);
  EnviarComando();
  GuardarCampos({"COO", "DataHora", "VendaBruta"});
  fsEmPagamento = false;
  SalvarMemoria();
}

void TOrvoECFEscECF::IdentificaOperador(const std::string& Nome) {
  const std::string nome = CortarEscECF(Nome, 20);
  std::string atual;
  try {
    if (IsBematech()) {
      RetornaInfoECF("99|05");
      atual = fsEscECFResposta->Param(2);
    } else if (IsDaruma()) {
      atual = RetornaInfoECF("130");
    } else if (IsEpson()) {
      atual = RetornaInfoECF("99|17");
    }
  } catch (const std::exception&) {
    atual.clear();
  }
  if (atual == nome) return;
  fsEscECFComando->SetCMD(154);
  fsEscECFComando->AddParamString(nome);
  EnviarComando();
}

// ---- Non-fiscal receipts, reports and linked receipts ----

void TOrvoECFEscECF::ComandoSemParametros(uint8_t CMD) {
  fsEscECFComando->SetCMD(CMD);
  EnviarComando();
}

void TOrvoECFEscECF::QuebrarLinhas(std::string& Texto, int32_t MaxLinhas) {
  std::string r = FatiarEmLinhasECF(Texto, Colunas, MaxLinhas, IsBematech());
  if (!r.empty() && r.back() == '\n') r.back() = '\0';
  Texto = r;
}

void TOrvoECFEscECF::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome, const std::string& Endereco) {
  if (!rtl::Trim(CPF_CNPJ).empty()) Consumidor().AtribuiConsumidor(CPF_CNPJ, Nome, Endereco);
  fsEscECFComando->SetCMD(16);
  AddParamsConsumidor();
  // Printed on this receipt only.
  Consumidor().Zera();
  EnviarComando();
  RespostasComando().Clear();
  GuardarCampos({"COO", "DataHora", "VendaBruta", "NumSerie"});
  fsEmPagamento = false;
  SalvarMemoria();
}

void TOrvoECFEscECF::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  fsEscECFComando->SetCMD(17);
  fsEscECFComando->AddParamString(CodCNF);
  fsEscECFComando->AddParamDouble(2, Valor);
  EnviarComando();
  GuardarCampos({"NumUltItem", "SubTotal"});
  fsEmPagamento = false;
  SalvarMemoria(true);
}

void TOrvoECFEscECF::FechaNaoFiscal(const std::string& Observacao, int32_t) {
  std::string obs = Observacao;
  QuebrarLinhas(obs, 8);
  fsEscECFComando->SetCMD(18);
  fsEscECFComando->AddParamInteger(1);
  fsEscECFComando->AddParamString(obs);
  EnviarComando();
  GuardarCampos({"COO", "DataHora", "VendaBruta"});
  fsEmPagamento = false;
  SalvarMemoria();
}

void TOrvoECFEscECF::MovimentoDeCaixa(int32_t Tipo, double Valor, const std::string& Obs) {
  std::string obs = Obs;
  QuebrarLinhas(obs, 8);
  fsEscECFComando->SetCMD(23);
  fsEscECFComando->AddParamInteger(Tipo);
  fsEscECFComando->AddParamDouble(2, Valor);
  fsEscECFComando->AddParamString(obs);
  EnviarComando();
  RespostasComando().Clear();
  GuardarCampos({"COO", "DataHora", "VendaBruta", "NumSerie"});
  SalvarMemoria();
}

void TOrvoECFEscECF::Sangria(double Valor, const std::string& Obs, const std::string&, const std::string&, int32_t) {
  MovimentoDeCaixa(2, Valor, Obs);
}

void TOrvoECFEscECF::Suprimento(double Valor, const std::string& Obs, const std::string&, const std::string&,
                                int32_t) {
  MovimentoDeCaixa(1, Valor, Obs);
}

void TOrvoECFEscECF::AbreRelatorioGerencial(int32_t Indice) {
  fsEscECFComando->SetCMD(12);
  fsEscECFComando->AddParamInteger(Indice < 2 ? 1 : Indice);
  EnviarComando();
  RespostasComando().Clear();
  GuardarCampos({"COO", "DataHora", "VendaBruta", "NumSerie"});
  SalvarMemoria();
}

void TOrvoECFEscECF::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  auto trocar = [](std::string& t, const std::string& de, const std::string& para) {
    for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + para.size())) t.replace(p, de.size(), para);
  };
  // Escaped line breaks are kept out of the wrapping: two bytes each that the wrapping takes
  // as ordinary characters (plain control bytes, which pass the text conversion unchanged).
  std::string texto = Linha;
  trocar(texto, "\x1B\r", "\x1B\x1D");
  trocar(texto, "\x1B\n", "\x1B\x1E");
  QuebrarLinhas(texto, 0);
  trocar(texto, "\x1B\x1D", "\x1B\r");
  trocar(texto, "\x1B\x1E", "\x1B\n");
  AjustarQuebrasDeLinha(texto);
  const size_t colunas = static_cast<size_t>(std::max(Colunas, 1));
  while (!texto.empty()) {
    size_t n = texto.size();
    if (n > kEscECFMaxDados) {
      const size_t lf = texto.rfind('\n', kEscECFMaxDados - 1);
      // Up to the last LF of the first 512 bytes, that LF included.
      n = lf == std::string::npos ? (kEscECFMaxDados / colunas) * colunas : lf + 1;
    }
    std::string pedaco = texto.substr(0, n);
    if (pedaco.size() == kEscECFMaxDados && pedaco.back() == '\n') pedaco.pop_back();
    fsEscECFComando->SetCMD(9);
    fsEscECFComando->AddParamString(pedaco);
    fsEscECFComando->TimeOut = static_cast<int32_t>(std::count(pedaco.begin(), pedaco.end(), '\n') / 4);
    EnviarComando();
    size_t consumido = n;
    if (n == colunas && pedaco.back() != '\n' && n < texto.size() && texto[n] == '\n') ++consumido;
    texto.erase(0, consumido);
  }
}

void TOrvoECFEscECF::AbreCupomVinculado(const std::string&, const std::string& CodFormaPagto, const std::string&,
                                        double Valor) {
  auto& memoria = RespostasComando();
  int64_t seq = 1, i = 1;
  std::string entrada;
  const int64_t pagamentos = InteiroDaResposta(memoria.Values("NumPagtos"), "NumPagtos");
  if (pagamentos > 1) {
    for (i = 1; i <= pagamentos;) {
      entrada = memoria.Values("Pagto" + std::to_string(i));
      const std::string codigo = entrada.substr(0, entrada.find('|'));
      if (codigo == CodFormaPagto) {
        double v = 0;
        const size_t b1 = entrada.find('|');
        const size_t b2 = b1 == std::string::npos ? std::string::npos : entrada.find('|', b1 + 1);
        if (Valor > 0 && b2 != std::string::npos)
          v = NumeroDaResposta(entrada.substr(b1 + 1, b2 - b1 - 1));
        if (v == Valor) {
          entrada = "*" + entrada;
          break;
        }
      }
      ++i;
      bool conta = true;
      if (IsEpson()) {
        const std::string semMarca = !codigo.empty() && codigo[0] == '*' ? codigo.substr(1) : codigo;
        const auto* fpg = AchaFPGIndice(semMarca);
        conta = fpg && fpg->PermiteVinculado;
      }
      if (conta) ++seq;
    }
  }
  fsEscECFComando->SetCMD(8);
  fsEscECFComando->AddParamInteger(seq);
  fsEscECFComando->AddParamString(CodFormaPagto);
  fsEscECFComando->AddParamInteger(1);
  fsEscECFComando->AddParamInteger(1);
  AddParamsConsumidor();
  EnviarComando();
  if (fsEscECFResposta->Params().Count() >= 7) {
    memoria.SetValues("Pagto" + std::to_string(i), entrada);
    GuardarCampos({"COO", "DataHora", "VendaBruta", "NumSerie", "SeqPagto", "NumParcela", "NumParcelaFalta"});
  }
  Consumidor().SetEnviado(true);
  fsEmPagamento = false;
  SalvarMemoria();
}

void TOrvoECFEscECF::CortaPapel(bool) {
  ComandoSemParametros(11);
  EsperarEscECF(100);
}

void TOrvoECFEscECF::MudaHorarioVerao(bool EHorarioVerao) {
  fsEscECFComando->SetCMD(80);
  fsEscECFComando->AddParamInteger(EHorarioVerao ? 1 : 0);
  EnviarComando();
}

void TOrvoECFEscECF::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  const size_t colunas = static_cast<size_t>(std::max(Colunas, 0));
  std::string linha = MD5.size() > colunas ? MD5.substr(0, colunas) : MD5 + std::string(colunas - MD5.size(), ' ');
  if (IsBematech()) linha += ' ';
  linha = CortarEscECF(linha + NomeVersao, 84);
  fsPAF = linha;
  fsEscECFComando->SetCMD(24);
  fsEscECFComando->AddParamString(linha);
  EnviarComando();
}

// ---- Readings, Z reduction and file exports ----

void TOrvoECFEscECF::LinhasDaResposta(rtl::TStringList& Linhas) {
  std::string texto;
  for (int i = 0; i < fsEscECFResposta->Params().Count(); ++i) texto += fsEscECFResposta->Params()[i];
  Linhas.Clear();
  Linhas.SetText(texto);
}

void TOrvoECFEscECF::LeituraX() {
  fsEscECFComando->SetCMD(20);
  fsEscECFComando->AddParamInteger(0);
  EnviarComando();
}

void TOrvoECFEscECF::LeituraXSerial(rtl::TStringList& Linhas) {
  fsEscECFComando->SetCMD(20);
  fsEscECFComando->AddParamInteger(1);
  EnviarComando();
  LinhasDaResposta(Linhas);
}

void TOrvoECFEscECF::ReducaoZ(TDateTime DataHora) { ReducaoZTentativa(DataHora == 0 ? -1 : DataHora, false, false); }

void TOrvoECFEscECF::ReducaoZTentativa(TDateTime DataHora, bool SemDataTentado, bool CancelamentoTentado) {
  auto& c = *fsEscECFComando;
  c.SetCMD(21);
  if (DataHora == -1) {
    c.AddParamString("");
    c.AddParamString("");
  } else {
    c.AddParamDateTime('D', DataHora);
    c.AddParamDateTime('H', DataHora);
  }
  c.AddParamInteger(0);
  c.TimeOut = std::max(TimeOut(), 120);
  try {
    EnviarComando();
  } catch (const EOrvoECFErro&) {
    const uint8_t cat = fsEscECFResposta->CAT, cod = fsEscECFResposta->RET().ECF;
    // Each recovery is tried once: the old way repeated it for as long as the printer refused.
    if ((cat == 13 || cat == 16) && cod == 3 && !SemDataTentado) {
      ReducaoZTentativa(-1, true, CancelamentoTentado);
      return;
    }
    if (cat == 5 && cod == 1 && !CancelamentoTentado) {
      ComandoSemParametros(31);
      ReducaoZTentativa(DataHora, SemDataTentado, true);
      return;
    }
    throw;
  }
  EsperarEscECF(800);
  RespostasComando().Clear();
  SalvarMemoria(true);
}

void TOrvoECFEscECF::LeituraMF(int32_t Destino, bool Simplificada, int32_t Faixa, const std::string& Inicio,
                               const std::string& Fim) {
  auto& c = *fsEscECFComando;
  c.SetCMD(22);
  c.AddParamInteger(Destino);
  c.AddParamInteger(Simplificada ? 2 : 1);
  c.AddParamInteger(Faixa);
  c.AddParamString(Inicio);
  c.AddParamString(Fim);
  EnviarComando();
}

void TOrvoECFEscECF::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  LeituraMF(0, Simplificada, 1, rtl::FormatDateTime("ddmmyyyy", DataInicial), rtl::FormatDateTime("ddmmyyyy", DataFinal));
}

void TOrvoECFEscECF::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  LeituraMF(0, Simplificada, 2, std::to_string(ReducaoInicial), std::to_string(ReducaoFinal));
}

void TOrvoECFEscECF::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                                bool Simplificada) {
  LeituraMF(1, Simplificada, 1, rtl::FormatDateTime("ddmmyyyy", DataInicial), rtl::FormatDateTime("ddmmyyyy", DataFinal));
  LinhasDaResposta(Linhas);
}

void TOrvoECFEscECF::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal,
                                                rtl::TStringList& Linhas, bool Simplificada) {
  LeituraMF(1, Simplificada, 2, std::to_string(ReducaoInicial), std::to_string(ReducaoFinal));
  LinhasDaResposta(Linhas);
}

std::string TOrvoECFEscECF::CapturaXMLCupom(const std::string& Inicial, const std::string& Final, int32_t Tipo) {
  fsEscECFComando->SetCMD(150);
  fsEscECFComando->AddParamInteger(Tipo);
  fsEscECFComando->AddParamString(Inicial);
  fsEscECFComando->AddParamString(Final);
  EnviarComando();
  std::string texto;
  for (int i = 0; i < fsEscECFResposta->Params().Count(); ++i) texto += fsEscECFResposta->Params()[i];
  return texto;
}

std::unique_ptr<TOrvoECFClass> TOrvoECFEscECF::CriarECFNativo() {
  TOrvoECFModelo modelo = ecfNenhum;
  if (IsBematech()) modelo = ecfBematech;
  else if (IsDaruma()) modelo = ecfDaruma;
  else if (IsEpson()) modelo = ecfEpson;
  if (modelo == ecfNenhum || !Owner()) return nullptr;
  auto fabrica = RegistroModelosECF().Procurar(NomeModeloECF(modelo));
  if (!fabrica) return nullptr;
  auto nativo = (*fabrica)(*Owner());
  nativo->SetPathDLL(PathDLL());
  nativo->ArqLOG = ArqLOG;
  if (auto* epson = dynamic_cast<TOrvoECFEpson*>(nativo.get())) epson->ArquivoDLL = ArquivoDLL;
  return nativo;
}

void TOrvoECFEscECF::ComECFNativo(const std::function<void(TOrvoECFClass&)>& Operacao,
                                  const std::function<void()>& SemNativo) {
  auto* device = Device();
  if (!device || !(IsBematech() || IsDaruma() || IsEpson())) {
    SemNativo();
    return;
  }
  // The maker's driver works on the same device and sets it up its own way when made: the
  // port and its settings are kept to be given back whatever brand it is.
  const std::string porta = device->Porta();
  const std::string parametros = device->ParamsString();
  std::unique_ptr<TOrvoECFClass> nativo;
  TOrvoECFPortaEmprestada emprestimo(*this, [&](bool) {
    nativo.reset();
    if (device->Ativo()) device->Desativar();
    device->SetPorta(porta);
    device->SetParamsString(parametros);
    Ativar();
  });
  Desativar();
  nativo = CriarECFNativo();
  if (!nativo) {
    emprestimo.Devolver();
    SemNativo();
    return;
  }
  if (IsDaruma()) device->SetBaud(115200);
  if (IsEpson()) {
    if (device->Ativo()) device->Desativar();
    device->SetPorta("USB");
    device->SetBaud(115200);
  }
  Operacao(*nativo);
  emprestimo.Devolver();
}

void TOrvoECFEscECF::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                    TOrvoECFTipoDocumentoSet Documentos) {
  ComECFNativo([&](TOrvoECFClass& n) { n.EspelhoMFD_DLL(DataInicial, DataFinal, NomeArquivo, Documentos); },
               [&] { TOrvoECFClass::EspelhoMFD_DLL(DataInicial, DataFinal, NomeArquivo, Documentos); });
}

void TOrvoECFEscECF::EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                                    TOrvoECFTipoDocumentoSet Documentos) {
  ComECFNativo([&](TOrvoECFClass& n) { n.EspelhoMFD_DLL(COOInicial, COOFinal, NomeArquivo, Documentos); },
               [&] { TOrvoECFClass::EspelhoMFD_DLL(COOInicial, COOFinal, NomeArquivo, Documentos); });
}

void TOrvoECFEscECF::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                    TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade) {
  ComECFNativo(
      [&](TOrvoECFClass& n) { n.ArquivoMFD_DLL(DataInicial, DataFinal, NomeArquivo, Documentos, Finalidade); },
      [&] { TOrvoECFClass::ArquivoMFD_DLL(DataInicial, DataFinal, NomeArquivo, Documentos, Finalidade); });
}

void TOrvoECFEscECF::ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                                    TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade,
                                    devices::TOrvoECFTipoContador TipoContador) {
  ComECFNativo(
      [&](TOrvoECFClass& n) {
        n.ArquivoMFD_DLL(ContInicial, ContFinal, NomeArquivo, Documentos, Finalidade, TipoContador);
      },
      [&] {
        TOrvoECFClass::ArquivoMFD_DLL(ContInicial, ContFinal, NomeArquivo, Documentos, Finalidade, TipoContador);
      });
}

void TOrvoECFEscECF::ArquivoMF_Binario_DLL(const std::string& NomeArquivo) {
  ComECFNativo([&](TOrvoECFClass& n) { n.ArquivoMF_Binario_DLL(NomeArquivo); },
               [&] { TOrvoECFClass::ArquivoMF_Binario_DLL(NomeArquivo); });
}

void TOrvoECFEscECF::ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD Tipo, const std::string& NomeArquivo,
                                            const std::string& StrInicial, const std::string& StrFinal) {
  ComECFNativo([&](TOrvoECFClass& n) { n.ArquivoMFD_Binario_DLL(Tipo, NomeArquivo, StrInicial, StrFinal); },
               [&] { TOrvoECFClass::ArquivoMFD_Binario_DLL(Tipo, NomeArquivo, StrInicial, StrFinal); });
}

void TOrvoECFEscECF::PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string& DirArquivos,
                                      const std::string& NumeroSerie) {
  const std::string serie = NumeroSerie.empty() ? NumSerie() : NumeroSerie;
  ComECFNativo([&](TOrvoECFClass& n) { n.PafMF_GerarCAT52(DataInicial, DataFinal, DirArquivos, serie); },
               [&] { TOrvoECFClass::PafMF_GerarCAT52(DataInicial, DataFinal, DirArquivos, serie); });
}

void RegistrarDriverEscECF() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfEscECF), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(new TOrvoECFEscECF(&ecf));
  });
}

}  // namespace orvo::ecf
