// ecf/epson/orvo_ecf_epson.cpp
#include "ecf/epson/orvo_ecf_epson.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

constexpr double kSegundoEpson = 1.0 / 86400.0;
constexpr const char* kNomeDLL = "InterfaceEpson.dll";
const std::string kRespostaIntermediaria = std::string("\x02\x80\x03", 3) + "0085";
// How many times one reply may be asked for again (NAK), and the pause before each time.
constexpr int32_t kReenviosPorResposta = 3;
constexpr int kPausaAntesDoReenvioMs = 100;

bool Contem(const std::string& texto, const char* trecho) { return texto.find(trecho) != std::string::npos; }

// A whole number of the printer's answer: `padrao` when blank, an error when it is no number.
int32_t InteiroDef(const std::string& texto, int32_t padrao) {
  const int64_t v = InteiroDaResposta(texto, {}, padrao);
  if (v < INT32_MIN || v > INT32_MAX)
    throw EOrvoECFErro("Resposta da impressora ilegível: conteúdo inválido: \"" + rtl::Trim(texto) + "\"");
  return static_cast<int32_t>(v);
}

// Money with two implied decimals: 0 when blank, an error when it is no number.
double Dinheiro(const std::string& texto) {
  return ArredondarDuasCasas(static_cast<double>(InteiroDaResposta(texto)) / 100.0);
}

// "ddmmyyyy" and "hhnnss" as one date-time; anything else is the conversion error.
TDateTime DataHoraEpson(const std::string& data, const std::string& hora) {
  auto numero = [](const std::string& t, size_t pos, size_t n) {
    int32_t v = 0;
    if (t.size() < pos + n || !rtl::TryStrToInt(t.substr(pos, n), v) || v < 0)
      throw rtl::EConvertError("'" + t + "' is not a valid date");
    return static_cast<uint16_t>(v);
  };
  TDateTime d = 0, h = 0;
  if (!rtl::TryEncodeDate(numero(data, 4, 4), numero(data, 2, 2), numero(data, 0, 2), d))
    throw rtl::EConvertError("'" + data + "' is not a valid date");
  if (!hora.empty() && !rtl::TryEncodeTime(numero(hora, 0, 2), numero(hora, 2, 2), numero(hora, 4, 2), 0, h))
    throw rtl::EConvertError("'" + hora + "' is not a valid time");
  return d + h;
}

std::string Primeiros(const std::string& texto, int n) { return rtl::Utf8Copy(texto, 1, n); }

std::string Pasta(const std::string& arquivo) {
  const std::filesystem::path p(arquivo);
  std::string pasta = p.parent_path().string();
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta;
}

bool Existe(const std::string& arquivo) {
  std::error_code erro;
  return std::filesystem::exists(arquivo, erro);
}

// A table read from the printer: a failed read leaves no table, so the next access reads again.
template <class Lista, class Ler>
void LerTabela(std::unique_ptr<Lista>& lista, Ler ler) {
  try {
    ler();
  } catch (...) {
    lista.reset();
    throw;
  }
}

}  // namespace

// ---- Life ----

TOrvoECFEpson::TOrvoECFEpson(TOrvoECF* AOwner)
    : TOrvoECFClass(AOwner),
      FEpsonComando(std::make_unique<TOrvoECFEpsonComando>()),
      FEpsonResposta(std::make_unique<TOrvoECFEpsonResposta>(&VerificaChecksum)) {
  devices::TOrvoDevice* d = Device();
  d->SetBaud(38400);
  d->SetData(8);
  d->SetParity(devices::pNone);
  d->SetStop(devices::s1);
  d->SetHandShake(devices::hsDTR_DSR);
  Colunas = -1;
  MFD = true;
  Termica = true;
  IdentificaConsumidorRodape = true;
  FModeloStr = "Epson";
  RFDID = "EP";
  PaginaDeCodigo = 850;
  fsDataHoraSB = rtl::Now();
  LimparCache(true);
}

TOrvoECFEpson::~TOrvoECFEpson() {
  try {
    TOrvoECFEpson::Desativar();
  } catch (...) {
    // Closing the library's port at destruction cannot raise.
  }
}

void TOrvoECFEpson::Esperar(int32_t Milissegundos) {
  if (Dormir)
    Dormir(Milissegundos);
  else
    PausaDoECF(Milissegundos);
}

TDateTime TOrvoECFEpson::PrazoGlobal() const { return Agora() + std::max(TimeOut(), 1) * kSegundoEpson; }

// ---- The exchange ----

void TOrvoECFEpson::Comando(const std::string& cmd, const std::string& extensao) {
  FEpsonComando->SetComando(cmd);
  FEpsonComando->SetExtensao(extensao);
}

void TOrvoECFEpson::Enviar() { EnviaComando(""); }

void TOrvoECFEpson::InterpretarComando(const std::string& cmd) {
  std::vector<std::string> partes;
  if (!cmd.empty()) {
    size_t inicio = 0;
    for (;;) {
      const size_t fs = cmd.find(kEpsonFS, inicio);
      partes.push_back(cmd.substr(inicio, fs == std::string::npos ? std::string::npos : fs - inicio));
      if (fs == std::string::npos) break;
      inicio = fs + 1;
    }
  }
  if (partes.empty())
    throw EOrvoECFErro(
        "Erro ao informar comando.  Use:\r\nComando(4 Hex) #28 Extensao(4 Hex) [ #28 PARAM1 [ #28 PARAM2 ... ]] "
        "\r\n\r\nExemplo, Para emitir Leitura X use: \r\nEnviaComando(\"0802\" + #28 + \"0000\" ) ");
  if (partes.size() == 1) partes.push_back("0000");
  FEpsonComando->SetComando(partes[0]);
  FEpsonComando->SetExtensao(partes[1]);
  for (size_t i = 2; i < partes.size(); ++i) FEpsonComando->AddParamString(partes[i]);
}

std::string TOrvoECFEpson::EnviaComando_ECF(const std::string& cmd) {
  if (!cmd.empty()) InterpretarComando(cmd);
  FEpsonResposta->SetResposta("");
  ComandoEnviado.clear();
  RespostaComando.clear();

  if (fsUsarDLL) {
    const std::string texto = FEpsonComando->FrameEnvioDLL();
    GravaLog("   xEPSON_Send_From_FileEXX -> " + texto, true);
    std::string status(21, '\0'), resposta(4097, '\0');
    const int ret = reinterpret_cast<FuncSendEXX>(xEPSON_Send_From_FileEXX)(texto.c_str(), status.data(),
                                                                             resposta.data());
    GravaLog("      Ret = " + std::to_string(ret));
    ComandoEnviado = texto;
    auto aparar = [](std::string buf) {
      buf.resize(std::strlen(buf.c_str()));
      while (!buf.empty() && static_cast<unsigned char>(buf.back()) <= ' ') buf.pop_back();
      return buf;
    };
    const std::string st = aparar(status);
    RespostaComando = st + "|:|" + aparar(resposta);
    if (ret != 0) {
      int32_t indicador = 0;
      if (st.size() >= 8) {
        indicador = 0;
        for (char c : st.substr(4, 4)) {
          const int d = std::isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : -1;
          if (d < 0) {
            indicador = 0;
            break;
          }
          indicador = indicador * 16 + d;
        }
      }
      if (indicador != 0) throw EOrvoECFSemResposta(rtl::Format(kMsgErroAoEnviar, {ModeloStr()}));
    }
    FEpsonResposta->SetResposta(RespostaComando);
  } else {
    const std::string frame = FEpsonComando->FrameEnvio();
    fsBytesIn = 0;
    fsByteACK = 0;
    fsReenviosPedidos = 0;
    const int32_t tempoAnterior = TimeOut();
    SetTimeOut(std::max(tempoAnterior, FEpsonComando->TimeOut));
    rtl::ScopeExit restaurar([&]() noexcept {
      SetTimeOut(tempoAnterior);
      PausaDoECF(std::max(IntervaloAposComando, 0));
    });
    devices::TOrvoDevice* d = Device();
    while (fsByteACK != static_cast<uint8_t>(kEpsonSTX) && fsByteACK != static_cast<uint8_t>(kEpsonACK)) {
      fsByteACK = 0;
      d->Limpar();
      if (!TransmitirComando(frame)) continue;
      ComandoEnviado = frame;
      if (d->IsSerialPort() && d->Ativo()) {
        if (d->HandShake() == devices::hsDTR_DSR) d->Serial().SetDTR(true);
        if (!d->Serial().CTS()) d->Serial().SetRTS(false);
      }
      try {
        fsByteACK = d->LeByte(std::max(TimeOut(), 1) * 1000);
      } catch (const std::exception&) {
        fsByteACK = 0;
      }
      GravaLog("    RX <- ACK = " + std::to_string(fsByteACK));
      std::string erro;
      if (fsByteACK == 0)
        erro = "Impressora " + ModeloStr() + " não responde (ACK = 0)";
      else if (fsByteACK == static_cast<uint8_t>(kEpsonNAK))
        erro = "Impressora " + ModeloStr() + " não reconheceu o Comando\r\n (NACK)";
      else if (fsByteACK != static_cast<uint8_t>(kEpsonSTX) && fsByteACK != static_cast<uint8_t>(kEpsonACK))
        erro = "Erro. Resposta da Impressora " + ModeloStr() + " inválida\r\n (ACK = " + std::to_string(fsByteACK) +
               ")";
      if (!erro.empty()) {
        d->Limpar();
        if (!PerguntarRetentar(erro +
                                   "\r\n\r\nSe o problema persistir, verifique os cabos, ou\r\n"
                                   "experimente desligar a impressora durante 5 seg,\r\n"
                                   "liga-la novamente, e repetir a operação...",
                               "LerACK"))
          throw EOrvoECFSemResposta(erro);
      }
    }
    LerResposta();
  }

  const std::string texto = FEpsonResposta->DescRetorno();
  if (!texto.empty()) {
    const std::string mensagem = "Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\nErro: " +
                                 FEpsonResposta->Retorno() + " - " + texto;
    if (FEpsonResposta->Retorno() == "0304")
      TratarFimDePapel();
    else
      throw EOrvoECFSemResposta(mensagem);
  }
  return "";
}

bool TOrvoECFEpson::VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) {
  if (fsUsarDLL) return true;
  if (fsByteACK == static_cast<uint8_t>(kEpsonSTX)) {
    Retorno.insert(0, 1, kEpsonSTX);
    fsByteACK = 0;
  }
  auto completo = [&Retorno] {
    const size_t etx = Retorno.rfind(kEpsonETX);
    return !Retorno.empty() && Retorno[0] == kEpsonSTX && Retorno.size() > 6 && etx != std::string::npos &&
           Retorno.size() == etx + 5;
  };
  bool pronto = completo();
  if (static_cast<int32_t>(Retorno.size()) > fsBytesIn) TempoLimite = Agora() + TimeOut() * kSegundoEpson;
  fsBytesIn = static_cast<int32_t>(Retorno.size());
  if (pronto && Retorno.compare(0, kRespostaIntermediaria.size(), kRespostaIntermediaria) == 0) {
    Retorno.erase(0, kRespostaIntermediaria.size());
    fsBytesIn = static_cast<int32_t>(Retorno.size());
    pronto = completo();
    GravaLog(std::string(16, ' ') + "RI" + (pronto ? "+" : "-"));
  }
  if (!pronto) return false;
  try {
    FEpsonResposta->SetResposta(Retorno);
  } catch (const std::exception& e) {
    GravaLog(std::string("   ") + e.what());
    if (++fsReenviosPedidos > kReenviosPorResposta) {
      GravaLog("   Pacote Inválido, sem mais reenvios: " + Retorno, true);
      throw EOrvoECFSemResposta(e.what() + std::string("\r\n(") + std::to_string(kReenviosPorResposta) +
                                " reenvios pedidos à impressora " + ModeloStr() + ")");
    }
    GravaLog("   Pacote Inválido, NACK enviado: " + Retorno, true);
    // The line settles before the reply is asked for again, so the rounds are paced.
    // A stop asked for meanwhile ends the exchange at the NAK's send: the printer is not asked again.
    Esperar(kPausaAntesDoReenvioMs);
    Device()->Limpar();
    Device()->EnviaString(std::string(1, kEpsonNAK));
    Retorno.clear();
    return false;
  }
  // A stop asked while the reply came in: its ACK does not go to the printer (the device's send
  // meets the stop).
  Device()->EnviaString(std::string(1, kEpsonACK));
  if (FEpsonResposta->Seq() != FEpsonComando->Seq()) {
    GravaLog("   Sequencia de Resposta (" + std::to_string(FEpsonResposta->Seq()) + ")diferente da enviada (" +
                 std::to_string(FEpsonComando->Seq()) + "). Bloco Desprezado: " + Retorno,
             true);
    Retorno.clear();
    FEpsonResposta->SetResposta("");
    return false;
  }
  return true;
}

// ---- Activation and the library ----

void TOrvoECFEpson::Ativar() {
  if (Ativo()) return;
  GravaLog("OrvoDevice.Ativar");
  fsUsarDLL = false;
  if (Device()->IsDLLPort()) {
    CarregarFuncoesDLL();
    PaginaDeCodigo = 852;
    AbrirPortaDLL();
    fsUsarDLL = true;
  } else if (!Device()->IsSerialPort()) {
    throw EOrvoECFErro("A impressora: " + ModeloStr() + " requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  }
  try {
    TOrvoECFClass::Ativar();
  } catch (...) {
    // The library's port opened above does not stay open behind an inactive driver.
    if (fsUsarDLL) {
      try {
        FecharPortaDLL(false);
      } catch (const std::exception&) {
        // The activation's own failure is the one to report.
      }
    }
    Desativar();
    throw;
  }
  fsNumVersao.clear();
  fsNumECF.clear();
  fsNumLoja.clear();
  fsCNPJ.clear();
  fsIE.clear();
  fsIM.clear();
  fsCliche.clear();
  fsUsuarioAtual.clear();
  fsSubModeloECF.clear();
  fsDataHoraSB = rtl::Now();
  LimparCache(true);
  try {
    try {
      InicializarImpressora();
    } catch (const std::exception& e) {
      if (!fsTentaDetectarVelocidade || !Contem(e.what(), "(ACK = 0)")) throw;
      const int32_t baud = Device()->Baud();
      if (baud == 38400)
        Device()->SetBaud(115200);
      else if (baud == 115200)
        Device()->SetBaud(38400);
      else
        throw;
      InicializarImpressora();
    }
  } catch (...) {
    Desativar();
    throw;
  }
}

void TOrvoECFEpson::InicializarImpressora() {
  try {
    if (Colunas < 0) {
      Comando("0905");
      Enviar();
      fsTentaDetectarVelocidade = false;
      Colunas = std::max(InteiroDef(FEpsonResposta->Param(0), 0), 48);
      Comando("0585");
      Enviar();
      SetDecimaisQtd(InteiroDef(FEpsonResposta->Param(0), DecimaisQtd()));
      SetDecimaisPreco(InteiroDef(FEpsonResposta->Param(1), DecimaisPreco()));
      Comando("090A");
      Enviar();
      fsImprimeCheque = FEpsonResposta->Param(4) == "S";
      fsLeituraCMC7 = FEpsonResposta->Param(14) == "S";
    }
    fsIsFBIII = Contem(SubModeloECF(), "FBIII");
  } catch (const std::exception& e) {
    throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr() + "\r\n" + e.what());
  }
}

void TOrvoECFEpson::Desativar() {
  if (fsUsarDLL && Ativo()) {
    try {
      FecharPortaDLL(false);
    } catch (const std::exception&) {
      // The driver goes inactive whatever the library says.
    }
  }
  TOrvoECFClass::Desativar();
}

std::string TOrvoECFEpson::CaminhoDaBiblioteca() const {
  std::string pasta = PathDLL();
  while (!pasta.empty() && (pasta.back() == '\\' || pasta.back() == '/')) pasta.pop_back();
  return pasta.empty() ? ArquivoDLL : pasta + "/" + ArquivoDLL;
}

void TOrvoECFEpson::CarregarFuncaoDLL(const char* nome, void*& campo) {
  if (campo) return;
  void* endereco = nullptr;
  if (!foundation::CarregarFuncaoDeDll(CaminhoDaBiblioteca(), nome, endereco) || !endereco) {
    campo = nullptr;
    throw EOrvoECFErro(std::string("Erro ao carregar a função:") + nome + " de: " + kNomeDLL);
  }
  campo = endereco;
}

void TOrvoECFEpson::CarregarFuncoesDLL() {
  CarregarFuncaoDLL("EPSON_Obter_Dados_MF_MFD", xEPSON_Obter_Dados_MF_MFD);
  CarregarFuncaoDLL("EPSON_Serial_Abrir_Porta", xEPSON_Serial_Abrir_Porta);
  CarregarFuncaoDLL("EPSON_Serial_Fechar_Porta", xEPSON_Serial_Fechar_Porta);
  CarregarFuncaoDLL("EPSON_Send_From_FileEXX", xEPSON_Send_From_FileEXX);
  CarregarFuncaoDLL("EPSON_Obter_Arquivos_Binarios", xEPSON_Obter_Arquivos_Binarios);
  CarregarFuncaoDLL("EPSON_Obter_Arquivo_Binario_MF", xEPSON_Obter_Arquivo_Binario_MF);
  CarregarFuncaoDLL("EPSON_Obter_Arquivo_Binario_MFD", xEPSON_Obter_Arquivo_Binario_MFD);
  CarregarFuncaoDLL("EPSON_Config_Habilita_EAD", xEPSON_Config_Habilita_EAD);
}

void TOrvoECFEpson::AbrirPortaDLL() {
  if (fsUsarDLL && Ativo()) return;
  const int32_t porta = InteiroDef(foundation::FiltrarDigitos(Device()->Porta()), 0);
  GravaLog("   Desativando OrvoECF");
  if (!fsUsarDLL) SetAtivo(false);
  GravaLog("   xEPSON_Serial_Abrir_Porta");
  const int32_t baud = Device()->Baud();
  int ret = reinterpret_cast<FuncAbrirPorta>(xEPSON_Serial_Abrir_Porta)(baud, porta);
  if (ret != 0)
    throw EOrvoECFErro("Erro: " + std::to_string(ret) + " ao abrir a Porta com:\r\nEPSON_Serial_Abrir_Porta(" +
                       std::to_string(baud) + ", " + std::to_string(porta) + ")");
  ret = reinterpret_cast<FuncHabilitaEAD>(xEPSON_Config_Habilita_EAD)(0);
  if (ret != 0)
    throw EOrvoECFErro("Erro ao executar xEPSON_Config_Habilita_EAD.\r\nCod.: " + std::to_string(ret));
}

void TOrvoECFEpson::FecharPortaDLL(bool Reativar) {
  if (Reativar && fsUsarDLL) return;
  GravaLog("   xEPSON_Serial_Fechar_Porta");
  const int ret = reinterpret_cast<FuncSemArgumentos>(xEPSON_Serial_Fechar_Porta)();
  if (ret != 0) throw EOrvoECFErro("Erro: " + std::to_string(ret) + " ao Fechar a Porta com:\r\nEPSON_Serial_Fechar_Porta");
  GravaLog(std::string("   Ativar Orvo: ") + (Reativar ? "SIM" : "NAO"));
  if (!Reativar) return;
  Esperar(1000);
  for (int i = 1; i <= 5 && !Ativo(); ++i) {
    GravaLog("   - Tentativa: " + std::to_string(i));
    try {
      Ativar();
    } catch (const std::exception&) {
      GravaLog("     Falha... Aguardando " + std::to_string(i) + " segundo(s)");
      Esperar(i * 1000);
    }
  }
  if (!Ativo()) Ativar();
}

void TOrvoECFEpson::ComPortaDLL(const std::function<void()>& chamada) {
  const bool estavaAtivo = Ativo();
  CarregarFuncoesDLL();
  AbrirPortaDLL();
  std::exception_ptr falha;
  try {
    chamada();
  } catch (...) {
    falha = std::current_exception();
  }
  FecharPortaDLL(estavaAtivo);
  if (falha) std::rethrow_exception(falha);
}

// ---- State, identification, counters and totals ----

void TOrvoECFEpson::LimparCache(bool LimparRespostas) {
  fsRet0906.clear();
  fsRet0907.clear();
  fsRet080A.clear();
  if (LimparRespostas) RespostasComando().Clear();
}

const std::string& TOrvoECFEpson::LerGuardado(const char* cmd, std::string& guardado) {
  if (guardado.empty()) {
    Comando(cmd);
    Enviar();
    guardado = FEpsonResposta->Resposta();
  }
  return guardado;
}

const std::string& TOrvoECFEpson::LerTotalizadores() { return LerGuardado("0906", fsRet0906); }
const std::string& TOrvoECFEpson::LerContadores() { return LerGuardado("0907", fsRet0907); }
const std::string& TOrvoECFEpson::LerDadosJornada() { return LerGuardado("080A", fsRet080A); }

std::string TOrvoECFEpson::CampoDe(const std::string& resposta, int indice) {
  FEpsonResposta->SetResposta(resposta);
  return FEpsonResposta->Param(indice);
}

double TOrvoECFEpson::ValorDe(const std::string& resposta, int indice) { return Dinheiro(CampoDe(resposta, indice)); }

std::string TOrvoECFEpson::LerDadosImpressora(int indice) {
  Comando("0402");
  Enviar();
  const rtl::TStringList& p = FEpsonResposta->Params();
  fsSubModeloECF = FEpsonResposta->Param(3);
  fsNumVersao = FEpsonResposta->Param(5);
  if (p.Count() == 0) return "";
  return p[std::clamp(indice, 0, p.Count() - 1)];
}

TDateTime TOrvoECFEpson::DataHora() {
  Comando("0502");
  Enviar();
  return DataHoraEpson(FEpsonResposta->Param(0), FEpsonResposta->Param(1));
}

std::string TOrvoECFEpson::NumCupom() { return CampoDe(LerContadores(), 0); }
std::string TOrvoECFEpson::NumCRZ() { return CampoDe(LerContadores(), 1); }
std::string TOrvoECFEpson::NumCRO() { return CampoDe(LerContadores(), 2); }
std::string TOrvoECFEpson::NumGNF() { return CampoDe(LerContadores(), 3); }
std::string TOrvoECFEpson::NumCDC() { return CampoDe(LerContadores(), 4); }
std::string TOrvoECFEpson::NumGNFC() { return CampoDe(LerContadores(), 5); }
std::string TOrvoECFEpson::NumGRG() { return CampoDe(LerContadores(), 6); }
std::string TOrvoECFEpson::NumCCF() { return CampoDe(LerContadores(), 7); }
std::string TOrvoECFEpson::NumCFC() { return CampoDe(LerContadores(), 8); }
std::string TOrvoECFEpson::NumCFD() { return CampoDe(LerContadores(), 9); }
std::string TOrvoECFEpson::NumNCN() { return CampoDe(LerContadores(), 11); }

std::string TOrvoECFEpson::NumSerie() { return LerDadosImpressora(0); }
std::string TOrvoECFEpson::NumSerieMFD() { return LerDadosImpressora(1); }
std::string TOrvoECFEpson::NumVersao() {
  if (fsNumVersao.empty()) LerDadosImpressora(5);
  return fsNumVersao;
}
std::string TOrvoECFEpson::SubModeloECF() {
  if (fsSubModeloECF.empty()) LerDadosImpressora(3);
  return fsSubModeloECF;
}

void TOrvoECFEpson::LerDadosLoja() {
  Comando("0507");
  Enviar();
  fsCliche = FEpsonResposta->Param(0);
  fsCNPJ = rtl::Trim(FEpsonResposta->Param(5));
  fsIE = rtl::Trim(FEpsonResposta->Param(6));
  fsIM = rtl::Trim(FEpsonResposta->Param(7));
  fsNumECF = FEpsonResposta->Param(8);
  fsNumLoja = foundation::FiltrarDigitos(FEpsonResposta->Param(9));
  fsUsuarioAtual = rtl::Trim(FEpsonResposta->Param(11));
}

// The store data are read together, once, when the one asked for is not known yet.
const std::string& TOrvoECFEpson::DaLoja(const std::string& campo) {
  if (campo.empty()) LerDadosLoja();
  return campo;
}

std::string TOrvoECFEpson::NumLoja() { return DaLoja(fsNumLoja); }
std::string TOrvoECFEpson::NumECF() { return DaLoja(fsNumECF); }
std::string TOrvoECFEpson::CNPJ() { return DaLoja(fsCNPJ); }
std::string TOrvoECFEpson::IE() { return DaLoja(fsIE); }
std::string TOrvoECFEpson::IM() { return DaLoja(fsIM); }
std::string TOrvoECFEpson::Cliche() { return DaLoja(fsCliche); }
std::string TOrvoECFEpson::UsuarioAtual() { return DaLoja(fsUsuarioAtual); }

TDateTime TOrvoECFEpson::DataHoraSB() {
  try {
    return TOrvoECFClass::DataHoraSB();
  } catch (const std::exception&) {
    return DataHoraEpson(LerDadosImpressora(8), "");
  }
}

TDateTime TOrvoECFEpson::DataMovimento() {
  const std::string r = LerDadosJornada();
  return DataHoraEpson(CampoDe(r, 0), CampoDe(r, 1));
}
TDateTime TOrvoECFEpson::DataHoraUltimaReducaoZ() {
  const std::string r = LerDadosJornada();
  return DataHoraEpson(CampoDe(r, 2), CampoDe(r, 3));
}
std::string TOrvoECFEpson::NumCOOInicial() { return CampoDe(LerDadosJornada(), 4); }
std::string TOrvoECFEpson::NumReducoesZRestantes() { return CampoDe(LerDadosJornada(), 7); }

namespace {
// Every totaliser of the day is a field of the totalisers' answer (0906), by its number.
constexpr TRegistroTotalizador kTotalizadoresEpson[] = {
    {totGrandeTotal, "0906", 0},
    {totVendaBruta, "0906", 1},
    {totCancelamentos, "0906", 2},
    {totDescontos, "0906", 3},
    {totCancelamentosISSQN, "0906", 5},
    {totDescontosISSQN, "0906", 6},
    {totAcrescimos, "0906", 8},
    {totAcrescimosISSQN, "0906", 9},
    {totCancelamentosOPNF, "0906", 11},
    {totDescontosOPNF, "0906", 12},
    {totAcrescimosOPNF, "0906", 13},
    {totTroco, "0906", 14},
    {totSubstituicaoTributaria, "0906", 15},
    {totIsencao, "0906", 16},
    {totNaoTributado, "0906", 17},
    {totSubstituicaoTributariaISSQN, "0906", 18},
    {totIsencaoISSQN, "0906", 19},
    {totNaoTributadoISSQN, "0906", 20},
};
}  // namespace

TTabelaTotalizadores TOrvoECFEpson::Totalizadores() { return kTotalizadoresEpson; }
double TOrvoECFEpson::LerTotalizador(const TRegistroTotalizador& Linha) {
  return ValorDe(LerTotalizadores(), Linha.Inicio);
}

double TOrvoECFEpson::Subtotal() {
  const std::string guardado = RespostasComando().Values("SubTotal");
  if (!guardado.empty()) return Dinheiro(guardado);
  try {
    Comando(Estado() == devices::estNaoFiscal ? "0E03" : "0A03");
    Enviar();
  } catch (const std::exception& e) {
    if (Contem(e.what(), "0102") || Contem(e.what(), "0A13")) return 0;
    throw;
  }
  RespostasComando().SetValues("SubTotal", FEpsonResposta->Param(0));
  return Dinheiro(FEpsonResposta->Param(0));
}

double TOrvoECFEpson::TotalPago() {
  try {
    Comando(Estado() == devices::estNaoFiscal ? "0E0B" : "0A0A");
    Enviar();
  } catch (const std::exception& e) {
    if (Contem(e.what(), "0102") || Contem(e.what(), "0202")) return fsTotalPago;
    throw;
  }
  return Dinheiro(FEpsonResposta->Param(2));
}

int32_t TOrvoECFEpson::NumUltItem() {
  try {
    Comando("0903");
    Enviar();
  } catch (const std::exception& e) {
    if (Contem(e.what(), "0102")) return 0;
    throw;
  }
  RespostasComando().SetValues("NumUltItem", FEpsonResposta->Param(0));
  return InteiroDef(FEpsonResposta->Param(0), 0);
}

TOrvoECFTipoDocumento TOrvoECFEpson::TipoUltimoDocumento() {
  Comando("0908");
  Enviar();
  switch (InteiroDef(FEpsonResposta->Param(0), 0)) {
    case 1: return devices::docCF;
    case 2: return devices::docRZ;
    case 3: return devices::docLX;
    case 5: return devices::docLMF;
    case 14:
    case 29: return devices::docRG;
    case 22: return devices::docCupomAdicional;
    case 23: return devices::docCFCancelamento;
    case 24: return devices::docCNF;
    case 25: return devices::docCNFCancelamento;
    case 26: return devices::docEstornoPagto;
    case 27: return devices::docCCD;
    case 28: return devices::docEstornoCCD;
    default: return devices::docNenhum;
  }
}

TOrvoECFEstado TOrvoECFEpson::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  FEstado = devices::estDesconhecido;
  try {
    Comando("0810");
    Enviar();
  } catch (const std::exception& e) {
    if (Contem(e.what(), "0106")) return FEstado;
    throw;
  }
  const int32_t fiscal = FEpsonResposta->StatusFiscal();
  if ((fiscal & 0xC000) != 0xC000) return FEstado;
  const int32_t documento = fiscal & 0x0F;
  const std::string campo0 = FEpsonResposta->Param(0);
  if (documento == 0x1) {
    Comando("0A0A");
    Enviar();
    if (fsEmPagamento)
      FEstado = devices::estPagamento;
    else
      FEstado = FEpsonResposta->Param(10) < "2" ? devices::estVenda : devices::estPagamento;
  } else if (documento == 0x8) {
    FEstado = devices::estNaoFiscal;
  } else if (documento == 0x2 || documento == 0x3 || documento == 0x4) {
    FEstado = devices::estRelatorio;
  } else if (campo0 == "2") {
    FEstado = devices::estBloqueada;
  } else if (campo0 == "4") {
    FEstado = devices::estRequerZ;
  } else if (campo0 == "3") {
    FEstado = devices::estRequerX;
  } else if (documento == 0) {
    FEstado = devices::estLivre;
  }
  return FEstado;
}

bool TOrvoECFEpson::PerguntaSimNao(const char* cmd, std::string_view campo) {
  Comando(cmd);
  Enviar();
  if (FEpsonResposta->Params().Count() < 1) RespostaIlegivel(campo, "");
  return SimNaoDaResposta(FEpsonResposta->Param(0), "S", "N", campo);
}
int32_t TOrvoECFEpson::LerStatusImpressora() {
  Comando("0001");
  Enviar();
  return FEpsonResposta->StatusPrinter();
}
bool TOrvoECFEpson::GavetaAberta() { return PerguntaSimNao("0708", "GavetaAberta"); }
bool TOrvoECFEpson::HorarioVerao() { return PerguntaSimNao("0511", "HorarioVerao"); }
bool TOrvoECFEpson::ParamDescontoISSQN() { return PerguntaSimNao("0513", "ParamDescontoISSQN"); }
bool TOrvoECFEpson::PoucoPapel() { return (LerStatusImpressora() & 0x5) != 0; }
bool TOrvoECFEpson::ChequePronto() { return (LerStatusImpressora() & 0x60) == 0x60; }

void TOrvoECFEpson::CorrigeEstadoErro(bool Reducao) {
  TOrvoECFClass::CorrigeEstadoErro(Reducao);
  if (Estado() != devices::estLivre) {
    try {
      Comando("0210");
      Enviar();
      Esperar(500);
    } catch (const std::exception&) {
      // Only an attempt: the printer may have nothing to cancel.
    }
  }
  LimparCache(true);
}

// ---- Fiscal coupon ----

void TOrvoECFEpson::EnviarConsumidor(const std::string& extensao) {
  TOrvoECFConsumidor& c = Consumidor();
  Comando("0A20", extensao);
  FEpsonComando->AddParamString(Primeiros(c.Documento(), 20));
  FEpsonComando->AddParamString(Primeiros(c.Nome(), 30));
  FEpsonComando->AddParamString(Primeiros(c.Endereco(), 40));
  FEpsonComando->AddParamString(rtl::Utf8Copy(c.Endereco(), 41, 40));
  Enviar();
  c.SetEnviado(true);
}

void TOrvoECFEpson::AbreCupom() {
  if (Consumidor().Atribuido()) EnviarConsumidor("0001");
  Comando("0A01");
  FEpsonComando->AddParamString("");
  FEpsonComando->AddParamString("");
  Enviar();
  LimparCache(true);
  Consumidor().SetEnviado(true);
  fsEmPagamento = false;
  fsTotalPago = 0;
}

void TOrvoECFEpson::VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                              double Qtd, double ValorUnitario, double ValorDescontoAcrescimo,
                              const std::string& Unidade, const std::string& TipoDescontoAcrescimo,
                              const std::string& DescontoAcrescimo, int32_t) {
  const std::string codigo = foundation::FiltrarLetrasEDigitos(Primeiros(Codigo, 14));
  const std::string unidade = rtl::Trim(Primeiros(foundation::FiltrarLetrasEDigitos(Unidade), 3));
  const std::string descricao = Primeiros(Descricao, 233);
  // The older printers (0A02) take the first six fields; FBIII ones (0A12) the decimals and the
  // rounding too, and only they round at the detail tape.
  if (!fsIsFBIII) ArredondaItemMFD = false;
  Comando(fsIsFBIII ? "0A12" : "0A02");
  FEpsonComando->AddParamString(codigo);
  FEpsonComando->AddParamString(descricao);
  FEpsonComando->AddParamDouble(DecimaisQtd(), Qtd);
  FEpsonComando->AddParamString(unidade);
  FEpsonComando->AddParamDouble(DecimaisPreco(), ValorUnitario);
  FEpsonComando->AddParamString(AliquotaECF);
  if (fsIsFBIII) {
    FEpsonComando->AddParamInteger(DecimaisQtd());
    FEpsonComando->AddParamInteger(DecimaisPreco());
    FEpsonComando->AddParamBool(ArredondaItemMFD);
    FEpsonComando->AddParamString("N");
  }
  Enviar();
  LimparCache(true);
  if (FEpsonResposta->Params().Count() > 0) RespostasComando().SetValues("NumUltItem", FEpsonResposta->Param(0));
  fsEmPagamento = false;
  fsTotalPago = 0;
  if (ValorDescontoAcrescimo > 0)
    DescontoAcrescimoItemAnterior(ValorDescontoAcrescimo, DescontoAcrescimo, TipoDescontoAcrescimo, 0);
}

void TOrvoECFEpson::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                                  const std::string& TipoDescontoAcrescimo, int32_t NumItem) {
  const bool desconto = DescontoAcrescimo == "D";
  const bool percentual = TipoDescontoAcrescimo == "%";
  std::string extensao;
  if (percentual)
    extensao = desconto ? "0000" : "0001";
  else if (fsIsFBIII)
    extensao = desconto ? "0010" : "0011";
  else
    extensao = desconto ? "0004" : "0005";
  if (fsIsFBIII) {
    Comando("0A07", extensao);
    FEpsonComando->AddParamInteger(NumItem);
  } else {
    Comando("0A04", extensao);
  }
  FEpsonComando->AddParamDouble(2, ValorDescontoAcrescimo);
  Enviar();
  LimparCache(false);
  RespostasComando().SetValues("SubTotal", FEpsonResposta->Param(0));
  fsEmPagamento = false;
}

void TOrvoECFEpson::GuardarCancelamento() {
  RespostasComando().SetValues("SubTotal", FEpsonResposta->Param(0));
  RespostasComando().SetValues("ValorCancelado", FEpsonResposta->Param(1));
}

void TOrvoECFEpson::CancelaItemVendido(int32_t NumItem) {
  Comando("0A18", "0004");
  FEpsonComando->AddParamInteger(NumItem);
  Enviar();
  LimparCache(true);
  GuardarCancelamento();
}

void TOrvoECFEpson::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto) {
  Comando("0A18", TipoAcrescimoDesconto == "D" ? "0000" : "0001");
  FEpsonComando->AddParamInteger(NumItem);
  Enviar();
  LimparCache(true);
  GuardarCancelamento();
}

void TOrvoECFEpson::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  fsTotalPago = 0;
  if (DescontoAcrescimo != 0) {
    Comando("0A04", DescontoAcrescimo < 0 ? "0006" : "0007");
    FEpsonComando->AddParamDouble(2, std::fabs(DescontoAcrescimo));
    Enviar();
    LimparCache(true);
    RespostasComando().SetValues("SubTotal", FEpsonResposta->Param(0));
  }
  fsEmPagamento = true;
}

// A payment of the coupon (0A05) or of the non-fiscal receipt (0E1A): method, value, observation
// in two halves of 40.
void TOrvoECFEpson::Pagar(const char* cmd, const std::string& CodFormaPagto, double Valor,
                          const std::string& Observacao) {
  Comando(cmd);
  FEpsonComando->AddParamString(CodFormaPagto);
  FEpsonComando->AddParamDouble(2, Valor);
  FEpsonComando->AddParamString(Primeiros(Observacao, 40));
  FEpsonComando->AddParamString(rtl::Utf8Copy(Observacao, 41, 40));
  Enviar();
  LimparCache(true);
  fsTotalPago += ArredondarDuasCasas(Valor);
  RespostasComando().SetValues("TotalAPagar", FEpsonResposta->Param(0));
  RespostasComando().SetValues("TotalTroco", FEpsonResposta->Param(1));
}

void TOrvoECFEpson::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                    bool, int32_t) {
  Pagar("0A05", CodFormaPagto, Valor, Observacao);
}

void TOrvoECFEpson::EnviarObservacao(const std::string& Observacao) {
  if (rtl::Trim(Observacao).empty()) return;
  rtl::TStringList linhas;
  linhas.SetText(FatiarEmLinhasECF(Observacao, std::max(Colunas, 1)));
  Comando("0A22");
  for (int i = 0; i < 8; ++i) FEpsonComando->AddParamString(i < linhas.Count() ? linhas[i] : std::string());
  Enviar();
}

void TOrvoECFEpson::EnviarIdentificacaoPAF() {
  if (fsPAF1.empty() && fsPAF2.empty()) return;
  try {
    Comando("0A23");
    FEpsonComando->AddParamString(fsPAF1);
    FEpsonComando->AddParamString(fsPAF2);
    Enviar();
  } catch (const std::exception&) {
    // The identification is printed when the printer takes it; the document closes anyway.
  }
}

void TOrvoECFEpson::FechaCupom(const std::string& Observacao, int32_t) {
  if (!Consumidor().Enviado()) {
    try {
      EnviarConsumidor("0002");
    } catch (const std::exception&) {
      // The coupon closes without the consumer.
    }
  }
  EnviarObservacao(Observacao);
  EnviarIdentificacaoPAF();
  Comando("0A06", "0001");
  Enviar();
  LimparCache(true);
  fsEmPagamento = false;
  fsTotalPago = 0;
  RespostasComando().SetValues("NumCCF", FEpsonResposta->Param(0));
  RespostasComando().SetValues("TotalPago", FEpsonResposta->Param(1));
  RespostasComando().SetValues("TotalTroco", FEpsonResposta->Param(2));
}

void TOrvoECFEpson::CancelaCupom(int32_t) { CancelaCupomTentativa(true); }

// A printer that keeps asking for its vouchers to be reversed gets one more attempt, then the
// refusal goes to the caller.
void TOrvoECFEpson::CancelaCupomTentativa(bool repetir) {
  LimparCache(true);
  fsEmPagamento = false;
  fsTotalPago = 0;
  try {
    Comando("0A18", "0008");
    FEpsonComando->AddParamString("1");
    Enviar();
    fsTotalPago = 0;
    GuardarCancelamento();
  } catch (const std::exception& e) {
    const std::string mensagem = e.what();
    if (repetir && Contem(mensagem, "0A15")) {
      if (TOrvoECF* ecf = ComponenteECFDoDriver(this); ecf && &ecf->ECF() == this)
        ecf->EstornaCCD(true);
      else
        EstornaCCD(true);
      CancelaCupomTentativa(false);
      return;
    }
    if (!Contem(mensagem, "0A15") && Estado() == devices::estRelatorio) {
      try {
        FechaRelatorio();
      } catch (const std::exception&) {
        throw EOrvoECFErro(mensagem);
      }
      return;
    }
    throw;
  }
}

void TOrvoECFEpson::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  fsPAF1 = Primeiros(MD5, 42);
  fsPAF2 = Primeiros(NomeVersao, 42);
}

std::string TOrvoECFEpson::PAF() {
  return foundation::CompletarADireita(fsPAF1, 42) + "|" + foundation::CompletarADireita(fsPAF2, 42);
}

// ---- Non-fiscal receipts, linked receipts and managerial reports ----

void TOrvoECFEpson::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome, const std::string& Endereco) {
  if (!rtl::Trim(CPF_CNPJ).empty()) Consumidor().AtribuiConsumidor(CPF_CNPJ, Nome, Endereco);
  if (Consumidor().Atribuido()) EnviarConsumidor("0001");
  Comando("0E01");
  FEpsonComando->AddParamString("");
  Enviar();
  LimparCache(true);
}

void TOrvoECFEpson::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  Comando("0E15");
  FEpsonComando->AddParamString(CodCNF);
  FEpsonComando->AddParamDouble(2, Valor);
  Enviar();
  LimparCache(true);
  fsTotalPago = 0;
}

void TOrvoECFEpson::CancelaItemNaoFiscal(int32_t AItem) {
  Comando("0E18", "0004");
  FEpsonComando->AddParamInteger(AItem);
  Enviar();
}

void TOrvoECFEpson::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string&) {
  fsTotalPago = 0;
  if (DescontoAcrescimo == 0) return;
  Comando("0E16", DescontoAcrescimo < 0 ? "0006" : "0007");
  FEpsonComando->AddParamDouble(2, std::fabs(DescontoAcrescimo));
  Enviar();
  LimparCache(true);
  RespostasComando().SetValues("SubTotal", FEpsonResposta->Param(0));
}

void TOrvoECFEpson::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                             const std::string& Observacao, bool) {
  Pagar("0E1A", CodFormaPagto, Valor, Observacao);
}

void TOrvoECFEpson::FechaNaoFiscal(const std::string& Observacao, int32_t) {
  EnviarObservacao(Observacao);
  EnviarIdentificacaoPAF();
  Comando("0E06", "0001");
  Enviar();
  LimparCache(true);
}

void TOrvoECFEpson::CancelaNaoFiscal() {
  Comando("0E18", "0008");
  FEpsonComando->AddParamString("1");
  Enviar();
  LimparCache(true);
  GuardarCancelamento();
}

void TOrvoECFEpson::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                      const std::string& Obs, int32_t IndiceBMP) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) {
    TOrvoECFClass::NaoFiscalCompleto(CodCNF, Valor, CodFormaPagto, Obs, IndiceBMP);
    return;
  }
  ecf->AbreNaoFiscal("", "", "");
  try {
    ecf->RegistraItemNaoFiscal(CodCNF, Valor, "");
    try {
      ecf->SubtotalizaNaoFiscal(0);
      ecf->EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor, "");
    } catch (const std::exception&) {
      // The printer may take the payment as already made; the close says whether it did.
    }
    try {
      ecf->FechaNaoFiscal(Obs, IndiceBMP);
    } catch (const std::exception& e) {
      if (!Contem(e.what(), "0A27")) throw;
      ecf->FechaNaoFiscal("", IndiceBMP);
    }
  } catch (...) {
    try {
      ecf->CancelaNaoFiscal();
    } catch (const std::exception&) {
      // The original failure is the one the caller needs.
    }
    throw;
  }
}

void TOrvoECFEpson::Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                               const std::string& DescricaoFPG, int32_t IndiceBMP) {
  const std::string cnf =
      rtl::Utf8UpperCase(rtl::Trim(DescricaoCNF)) == "SUPRIMENTO" ? std::string("FUNDO DE TROCO") : DescricaoCNF;
  TOrvoECFClass::Suprimento(Valor, Obs, cnf, DescricaoFPG, IndiceBMP);
}

int32_t TOrvoECFEpson::EstornaCCD(bool Todos) {
  if (TipoUltimoDocumento() != devices::docCCD) return 0;
  Comando("0907");
  Enviar();
  const int32_t c = InteiroDef(FEpsonResposta->Param(0), 0);
  const int32_t l = InteiroDef(FEpsonResposta->Param(12), 0);
  int32_t n = 0;
  while (c - n > l) {
    Comando("0E30", "0001");
    FEpsonComando->AddParamString("");
    FEpsonComando->AddParamString("");
    FEpsonComando->AddParamString("");
    FEpsonComando->AddParamInteger(c - n);
    Enviar();
    FechaRelatorio();
    ++n;
    if (!Todos) break;
  }
  return n;
}

void TOrvoECFEpson::AbreCupomVinculado(const std::string&, const std::string& CodFormaPagto, const std::string&,
                                       double Valor) {
  if (!AchaFPGIndice(CodFormaPagto))
    throw EOrvoECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
  Comando("0E30");
  FEpsonComando->AddParamString(CodFormaPagto);
  FEpsonComando->AddParamDouble(2, Valor);
  FEpsonComando->AddParamString("1");
  FEpsonComando->AddParamString("");
  Enviar();
  LimparCache(true);
}

void TOrvoECFEpson::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha, 0); }

void TOrvoECFEpson::AbreRelatorioGerencial(int32_t Indice) {
  Comando("0E01", "0004");
  FEpsonComando->AddParamInteger(Indice < 2 ? 1 : Indice);
  Enviar();
  LimparCache(true);
}

void TOrvoECFEpson::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  rtl::TStringList linhas;
  linhas.SetText(FatiarEmLinhasECF(Linha, std::max(Colunas, 1)));
  for (int i = 0; i < linhas.Count(); ++i) {
    try {
      Comando("0E02");
      FEpsonComando->AddParamString(linhas[i]);
      Enviar();
    } catch (const std::exception& e) {
      if (Contem(e.what(), "0E01")) FechaRelatorio();
      throw;
    }
  }
}

void TOrvoECFEpson::FechaRelatorio() {
  rtl::ScopeExit limpar([this]() noexcept { LimparCache(true); });
  if (Estado() != devices::estRelatorio) return;
  EnviarIdentificacaoPAF();
  Comando("0E06", "0001");
  Enviar();
}

// ---- Readings, Z reduction and files ----

void TOrvoECFEpson::LeituraX() {
  Comando(Estado() == devices::estRequerX ? "0805" : "0802");
  FEpsonComando->TimeOut = TempoInicioMsg + 2;
  Enviar();
  LimparCache(true);
}

void TOrvoECFEpson::LerSerial(const std::string& cmd, const std::string& primeiro, const std::string& proximo,
                              const std::function<void()>& campos, rtl::TStringList& Linhas, bool leituraX) {
  Comando(cmd, primeiro);
  campos();
  Enviar();
  Esperar(200);
  Linhas.Clear();
  // One block after another while the printer says more follow; a failing next block ends the
  // reading with what came.
  while (FEpsonResposta->Params().Count() > 1) {
    const rtl::TStringList& p = FEpsonResposta->Params();
    bool mais = false;
    if (leituraX) {
      for (int i = 2; i < p.Count(); ++i) Linhas.Add(p[i]);
      mais = p[1] == "S";
    } else {
      for (int i = 0; i < p.Count() - 1; ++i) Linhas.Add(p[i]);
      mais = p[p.Count() - 1] == "S";
    }
    if (!mais) break;
    try {
      Comando(cmd, proximo);
      campos();
      Enviar();
    } catch (const std::exception&) {
      break;
    }
  }
}

void TOrvoECFEpson::LeituraXSerial(rtl::TStringList& Linhas) {
  LerSerial("0802", "0001", "0003", [] {}, Linhas, true);
}

void TOrvoECFEpson::ReducaoZ(TDateTime DataHora) { ReducaoZTentativa(DataHora, false, false); }

// Each recovery is tried once: a Z without the date the printer refused (0107, 0503), and a Z
// after cancelling the open coupon (0102); a refusal after that goes to the caller.
void TOrvoECFEpson::ReducaoZTentativa(TDateTime D, bool semDataTentado, bool cancelamentoTentado) {
  if (D != 0) {
    const TDateTime impressora = this->DataHora();
    D = std::clamp(D, rtl::IncSecond(impressora, -300), rtl::IncSecond(impressora, 300));
  }
  try {
    Comando("0801", D == 0 ? "0000" : "0001");
    if (D == 0) {
      FEpsonComando->AddParamString("");
      FEpsonComando->AddParamString("");
    } else {
      FEpsonComando->AddParamDateTime('D', D);
      FEpsonComando->AddParamDateTime('H', D);
    }
    FEpsonComando->TimeOut = TempoInicioMsg + 30;
    Enviar();
  } catch (const std::exception& e) {
    const std::string mensagem = e.what();
    if (!semDataTentado && (Contem(mensagem, "0107") || Contem(mensagem, "0503"))) {
      ReducaoZTentativa(0, true, cancelamentoTentado);
    } else if (!cancelamentoTentado && Contem(mensagem, "0102")) {
      CancelaCupom();
      ReducaoZTentativa(D, semDataTentado, true);
    } else {
      throw;
    }
  }
  LimparCache(true);
}

void TOrvoECFEpson::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  Comando("0910", Simplificada ? "0003" : "0001");
  FEpsonComando->AddParamString("");
  FEpsonComando->AddParamString("");
  FEpsonComando->AddParamDateTime('D', DataInicial);
  FEpsonComando->AddParamDateTime('D', DataFinal);
  Enviar();
  LimparCache(true);
}

void TOrvoECFEpson::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  Comando("0910", Simplificada ? "0002" : "0000");
  FEpsonComando->AddParamInteger(ReducaoInicial);
  FEpsonComando->AddParamInteger(ReducaoFinal);
  FEpsonComando->AddParamString("");
  FEpsonComando->AddParamString("");
  Enviar();
  LimparCache(true);
}

void TOrvoECFEpson::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                               bool Simplificada) {
  LerSerial("0910", Simplificada ? "000B" : "0009", Simplificada ? "000F" : "000D",
            [&] {
              FEpsonComando->AddParamString("");
              FEpsonComando->AddParamString("");
              FEpsonComando->AddParamDateTime('D', DataInicial);
              FEpsonComando->AddParamDateTime('D', DataFinal);
            },
            Linhas, false);
}

void TOrvoECFEpson::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                               bool Simplificada) {
  LerSerial("0910", Simplificada ? "000A" : "0008", Simplificada ? "000E" : "000C",
            [&] {
              FEpsonComando->AddParamInteger(ReducaoInicial);
              FEpsonComando->AddParamInteger(ReducaoFinal);
              FEpsonComando->AddParamString("");
              FEpsonComando->AddParamString("");
            },
            Linhas, false);
}

std::string TOrvoECFEpson::DadosUltimaReducaoZ() {
  PrepararDadosRZ();
  if (!FAliquotas) CarregaAliquotas();
  TOrvoECFDadosRZ& rz = DadosReducaoZClass();
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  TDateTime m = ecf ? ecf->DataMovimento() : DataMovimento();
  const TOrvoECFEstado estado = ecf ? ecf->Estado() : Estado();
  const std::string crz = ecf ? ecf->NumCRZ() : NumCRZ();

  Comando("090D");
  FEpsonComando->AddParamString(crz);
  Enviar();
  const rtl::TStringList p = FEpsonResposta->Params();
  auto campo = [&p](int i) { return i < p.Count() ? p[i] : std::string(); };
  const TDateTime z = DataHoraEpson(campo(22), campo(23));
  if (estado != devices::estBloqueada && estado != devices::estRequerX && m > z) {
    if (std::floor(m) != std::floor(z))
      m = z;
    else
      m = std::floor(z) - rtl::EncodeTime(0, 0, 0, 1) / 1.0;
  }
  rz.SetDataDoMovimento(m);
  rz.DataHoraEmissao = z;
  rz.CRZ = InteiroDef(campo(0), 0);
  rz.COO = InteiroDef(campo(1), 0);
  rz.CRO = InteiroDef(campo(2), 0);
  rz.ValorVendaBruta = Dinheiro(campo(3));
  rz.SubstituicaoTributariaICMS = Dinheiro(campo(4));
  rz.IsentoICMS = Dinheiro(campo(5));
  rz.NaoTributadoICMS = Dinheiro(campo(6));
  rz.SubstituicaoTributariaISSQN = Dinheiro(campo(7));
  rz.IsentoISSQN = Dinheiro(campo(8));
  rz.NaoTributadoISSQN = Dinheiro(campo(9));
  rz.CancelamentoICMS = Dinheiro(campo(10));
  rz.CancelamentoISSQN = Dinheiro(campo(11));
  rz.CancelamentoOPNF = Dinheiro(campo(12));
  rz.DescontoICMS = Dinheiro(campo(13));
  rz.DescontoISSQN = Dinheiro(campo(14));
  rz.DescontoOPNF = Dinheiro(campo(15));
  rz.AcrescimoICMS = Dinheiro(campo(16));
  rz.AcrescimoISSQN = Dinheiro(campo(17));
  rz.AcrescimoOPNF = Dinheiro(campo(18));
  rz.TotalOperacaoNaoFiscal = Dinheiro(campo(21));
  rz.ValorGrandeTotal = Dinheiro(campo(24));
  auto pares = [&](const rtl::TStringList& lista, char tipo) {
    for (int i = 25; i + 1 < lista.Count(); i += 2) {
      TOrvoECFAliquota* a = TOrvoECFClass::AchaICMSAliquota(Dinheiro(lista[i]), tipo);
      if (!a) continue;
      auto copia = std::make_unique<TOrvoECFAliquota>();
      copia->Assign(*a);
      copia->Total = Dinheiro(lista[i + 1]);
      rz.AdicionaAliquota(copia.release());
    }
  };
  pares(p, 'T');
  Comando("090D", "0001");
  FEpsonComando->AddParamString(crz);
  Enviar();
  pares(FEpsonResposta->Params(), 'S');
  rz.CalculaValoresVirtuais();
  return rz.MontaDadosReducaoZ();
}

int32_t TOrvoECFEpson::MascaraDocumentos(TOrvoECFTipoDocumentoSet Documentos) {
  TOrvoECFTipoDocumentoSet outros = Documentos;
  outros.Exclude(devices::docTodos);
  if (outros.Empty()) return 0xFFFF;
  int32_t m = 0;
  if (Documentos.Contains(devices::docCF)) m += 0x01;
  if (Documentos.Contains(devices::docRZ)) m += 0x02;
  if (Documentos.Contains(devices::docLMF)) m += 0x04;
  if (Documentos.Contains(devices::docLX)) m += 0x08;
  if (Documentos.Contains(devices::docRG)) m += 0x10;
  if (Documentos.Contains(devices::docCCD)) m += 0x20;
  if (Documentos.Contains(devices::docCNF)) m += 0x40;
  if (Documentos.Contains(devices::docCNFCancelamento)) m += 0x80;
  return m;
}

int32_t TOrvoECFEpson::CodigoTipoArquivo(devices::TOrvoECFFinalizaArqMFD Finalidade) {
  switch (Finalidade) {
    case devices::finMF: return 1;
    case devices::finMFD:
    case devices::finNFP: return 2;
    case devices::finNFPTDM: return 11;
    default: return 3;
  }
}

int32_t TOrvoECFEpson::ComplementoTipoArquivo(devices::TOrvoECFFinalizaArqMFD Finalidade) {
  if (Finalidade == devices::finSintegra) return 127;
  if (Finalidade == devices::finSPED) return 256;
  return 0;
}

std::string TOrvoECFEpson::CaminhoParaDLL(const std::string& Caminho) {
  if (Caminho.find('\\') == std::string::npos || Caminho.find("\\\\") != std::string::npos) return Caminho;
  std::string r;
  for (char c : Caminho) {
    r += c;
    if (c == '\\') r += c;
  }
  return r;
}

void TOrvoECFEpson::ExportarTexto(const std::string& inicio, const std::string& fim, int tipoFaixa, int mascara,
                                  int tipoArquivo, int complemento, const std::string& NomeArquivo,
                                  const std::string& sufixo, bool aspas) {
  CarregarFuncoesDLL();
  const std::string prefixo = Pasta(NomeArquivo) + "Orvo";
  foundation::ApagarArquivosDaMascara(prefixo + "_???.txt", true);
  ComPortaDLL([&] {
    GravaLog("   xEPSON_Obter_Dados_MF_MFD");
    const int ret = reinterpret_cast<FuncDadosMF_MFD>(xEPSON_Obter_Dados_MF_MFD)(
        inicio.c_str(), fim.c_str(), tipoFaixa, mascara, tipoArquivo, complemento, CaminhoParaDLL(prefixo).c_str());
    if (ret != 0) throw EOrvoECFErro("Erro ao executar EPSON_Obter_Dados_MF_MFD.\r\nCod.: " + std::to_string(ret));
  });
  const std::string gerado = prefixo + sufixo;
  if (!Existe(gerado))
    throw EOrvoECFErro("Erro na execução de EPSON_Obter_Dados_MF_MFD.\r\nArquivo: " +
                       (aspas ? "\"" + gerado + "\"" : gerado) + " não gerado");
  if (!foundation::CopiarArquivo(gerado, NomeArquivo, false))
    throw EOrvoECFErro("Erro ao copiar: \r\n" + gerado + "\r\npara\r\n" + NomeArquivo);
}

void TOrvoECFEpson::EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                   TOrvoECFTipoDocumentoSet Documentos) {
  ExportarTexto(rtl::FormatDateTime("ddmmyyyy", DataInicial), rtl::FormatDateTime("ddmmyyyy", DataFinal), 0,
                MascaraDocumentos(Documentos), 0, 0, NomeArquivo, "_ESP.txt", false);
}

void TOrvoECFEpson::EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                                   TOrvoECFTipoDocumentoSet Documentos) {
  ExportarTexto(foundation::PreencherComZeros(std::to_string(COOInicial), 6),
                foundation::PreencherComZeros(std::to_string(COOFinal), 6), 2, MascaraDocumentos(Documentos), 0, 0,
                NomeArquivo, "_ESP.txt", true);
}

void TOrvoECFEpson::ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                   TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade) {
  ExportarTexto(rtl::FormatDateTime("ddmmyyyy", DataInicial), rtl::FormatDateTime("ddmmyyyy", DataFinal), 0, 0,
                CodigoTipoArquivo(Finalidade), ComplementoTipoArquivo(Finalidade), NomeArquivo, "_CTP.txt", false);
}

void TOrvoECFEpson::ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                                   TOrvoECFTipoDocumentoSet, devices::TOrvoECFFinalizaArqMFD Finalidade,
                                   devices::TOrvoECFTipoContador TipoContador) {
  if (TipoContador == devices::tpcCOO) throw EOrvoECFErro("Função não suportada pelo modelo de ECF utilizado");
  ExportarTexto(foundation::PreencherComZeros(std::to_string(ContInicial), 4),
                foundation::PreencherComZeros(std::to_string(ContFinal), 4), 1, 0, CodigoTipoArquivo(Finalidade),
                ComplementoTipoArquivo(Finalidade), NomeArquivo, "_CTP.txt", true);
}

void TOrvoECFEpson::ArquivoMF_Binario_DLL(const std::string& NomeArquivo) {
  CarregarFuncoesDLL();
  std::error_code erro;
  std::filesystem::remove(NomeArquivo, erro);
  ComPortaDLL([&] {
    GravaLog("   xEPSON_Obter_Arquivo_Binario_MF");
    const int ret =
        reinterpret_cast<FuncBinario>(xEPSON_Obter_Arquivo_Binario_MF)(CaminhoParaDLL(NomeArquivo).c_str());
    if (ret != 0)
      throw EOrvoECFErro("Erro ao executar EPSON_Obter_Arquivo_Binario_MF.\r\nCod.: " + std::to_string(ret));
  });
  if (!Existe(NomeArquivo))
    throw EOrvoECFErro("Erro na execução de EPSON_Obter_Arquivo_Binario_MF.\r\nArquivo: \"" + NomeArquivo +
                       "\" não gerado");
}

void TOrvoECFEpson::ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD Tipo, const std::string& NomeArquivo,
                                           const std::string& StrInicial, const std::string& StrFinal) {
  CarregarFuncoesDLL();
  std::error_code erro;
  std::filesystem::remove(NomeArquivo, erro);
  ComPortaDLL([&] {
    if (Tipo == devices::tdmfdTotal) {
      GravaLog("   xEPSON_Obter_Arquivo_Binario_MFD");
      const int ret =
          reinterpret_cast<FuncBinario>(xEPSON_Obter_Arquivo_Binario_MFD)(CaminhoParaDLL(NomeArquivo).c_str());
      if (ret != 0)
        throw EOrvoECFErro("Erro ao executar EPSON_Obter_Arquivo_Binario_MFD.\r\nCod.: " + std::to_string(ret));
    } else {
      GravaLog("   xEPSON_Obter_Arquivos_Binarios");
      const std::string mf = Pasta(NomeArquivo) + "MF.bin";
      const int ret = reinterpret_cast<FuncArquivosBinarios>(xEPSON_Obter_Arquivos_Binarios)(
          StrInicial.c_str(), StrFinal.c_str(), Tipo == devices::tdmfdData ? 0 : 2, CaminhoParaDLL(mf).c_str(),
          CaminhoParaDLL(NomeArquivo).c_str());
      if (ret != 0)
        throw EOrvoECFErro("Erro ao executar EPSON_Obter_Arquivos_Binarios.\r\nCod.: " + std::to_string(ret));
    }
  });
  if (!Existe(NomeArquivo))
    throw EOrvoECFErro("Erro na execução de EPSON_Obter_Arquivo_Binario_MFD.\r\nArquivo: \"" + NomeArquivo +
                       "\" não gerado");
}

// ---- Tables ----

void TOrvoECFEpson::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  LerTabela(FAliquotas, [&] {
    Comando("0542");
    Enviar();
    const rtl::TStringList p = FEpsonResposta->Params();
    for (int i = 0; i + 2 < p.Count(); i += 3) {
      auto a = std::make_unique<TOrvoECFAliquota>();
      a->Indice = p[i];
      a->SetTipo(p[i].empty() ? ' ' : p[i][0]);
      a->Aliquota = Dinheiro(p[i + 1]);
      a->Total = Dinheiro(p[i + 2]);
      FAliquotas->Add(a.release());
    }
  });
}

void TOrvoECFEpson::LerTotaisAliquota() { CarregaAliquotas(); }

void TOrvoECFEpson::ProgramaAliquota(double Aliquota, char Tipo, const std::string&) {
  Comando("0540", (Tipo == 'S' || Tipo == 's') ? "0001" : "0000");
  FEpsonComando->AddParamInteger(static_cast<int32_t>(std::lround(Aliquota * 100)));
  Enviar();
  CarregaAliquotas();
  LimparCache(true);
}

TOrvoECFAliquota* TOrvoECFEpson::AchaICMSAliquota(std::string& AliquotaICMS) {
  const std::string v = rtl::Utf8UpperCase(AliquotaICMS.substr(0, std::min<size_t>(2, AliquotaICMS.size())));
  if (v == "SF" || v == "SN" || v == "SI")
    AliquotaICMS = std::string(1, v[1]) + "S";
  else if (!AliquotaICMS.empty() && (v[0] == 'T' || v[0] == 'S'))
    AliquotaICMS = "T" + AliquotaICMS.substr(0, 1) + AliquotaICMS.substr(1, 2);
  TOrvoECFAliquota* achada = TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
  if (!AliquotaICMS.empty() && (AliquotaICMS[0] == 'F' || AliquotaICMS[0] == 'I' || AliquotaICMS[0] == 'N'))
    AliquotaICMS = AliquotaICMS.size() > 1 && AliquotaICMS[1] == 'S' ? AliquotaICMS.substr(0, 2)
                                                                     : AliquotaICMS.substr(0, 1);
  return achada;
}

void TOrvoECFEpson::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  LerTabela(FFormasPagamento, [&] {
    // A printer that does not tell how many it has is looked through to the last index; a count
    // it tells that does not read is its unreadable answer.
    bool contou = true;
    try {
      Comando("0901");
      Enviar();
    } catch (const std::exception&) {
      contou = false;
    }
    const int32_t quantidade = contou ? InteiroDef(FEpsonResposta->Param(0), 20) : 20;
    // The printer's payment methods are indexes 1 to 20: the look-up never goes past them.
    int32_t achadas = 0;
    for (int32_t i = 1; i <= 20 && achadas < quantidade; ++i) {
      try {
        Comando("050D");
        FEpsonComando->AddParamInteger(i);
        Enviar();
      } catch (const std::exception& e) {
        if (Contem(e.what(), "090C")) continue;
        throw;
      }
      auto f = std::make_unique<TOrvoECFFormaPagamento>();
      f->Indice = std::to_string(i);
      f->Descricao = FEpsonResposta->Param(0);
      f->PermiteVinculado = FEpsonResposta->Param(1) == "S";
      FFormasPagamento->Add(f.release());
      ++achadas;
    }
  });
}

void TOrvoECFEpson::LerTotaisFormaPagamento() {
  for (TOrvoECFFormaPagamento* f : FormasPagamento()) {
    Comando("0902");
    FEpsonComando->AddParamString(f->Indice);
    Enviar();
    f->Total = Dinheiro(FEpsonResposta->Param(1));
  }
}

void TOrvoECFEpson::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado,
                                           const std::string& Posicao) {
  int32_t posicao = rtl::Trim(Posicao).empty() ? 0 : foundation::InteiroDoParametro(Posicao, "Posicao");
  if (posicao < 1 || posicao > 20) {
    posicao = 0;
    for (int32_t i = 2; i <= 20 && posicao == 0; ++i)
      if (!AchaFPGIndice(std::to_string(i))) posicao = i;
    if (posicao == 0) throw EOrvoECFErro("Não há espaço para programar novas Formas de Pagamento");
  }
  const std::string descricao = Primeiros(Descricao, 15);
  Comando("050C", PermiteVinculado ? "0001" : "0000");
  FEpsonComando->AddParamInteger(posicao);
  FEpsonComando->AddParamString(descricao);
  Enviar();
  if (FFormasPagamento) {
    auto f = std::make_unique<TOrvoECFFormaPagamento>();
    f->Indice = std::to_string(posicao);
    f->Descricao = descricao;
    f->PermiteVinculado = PermiteVinculado;
    FFormasPagamento->Add(f.release());
  }
  LimparCache(true);
}

void TOrvoECFEpson::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  LerTabela(FComprovantesNaoFiscais, [&] {
    for (int32_t i = 1; i <= 20; ++i) {
      try {
        Comando("0902", "0001");
        FEpsonComando->AddParamInteger(i);
        Enviar();
      } catch (const std::exception& e) {
        if (Contem(e.what(), "0701")) continue;
        throw;
      }
      if (FEpsonResposta->Params().Count() <= 2) continue;
      auto c = std::make_unique<TOrvoECFComprovanteNaoFiscal>();
      c->Indice = std::to_string(i);
      c->Descricao = FEpsonResposta->Param(0);
      c->Total = Dinheiro(FEpsonResposta->Param(1));
      c->Contador = InteiroDef(FEpsonResposta->Param(2), 0);
      FComprovantesNaoFiscais->Add(c.release());
    }
  });
}

void TOrvoECFEpson::LerTotaisComprovanteNaoFiscal() { CarregaComprovantesNaoFiscais(); }

void TOrvoECFEpson::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string&, const std::string&) {
  Comando("0572");
  FEpsonComando->AddParamString(Descricao);
  Enviar();
  CarregaComprovantesNaoFiscais();
  LimparCache(true);
}

TOrvoECFComprovanteNaoFiscal* TOrvoECFEpson::AchaCNFDescricao(const std::string& Descricao, bool BuscaExata,
                                                              bool IgnorarCase) {
  const std::string descricao =
      rtl::Utf8UpperCase(rtl::Trim(Descricao)) == "SUPRIMENTO" ? std::string("FUNDO DE TROCO") : Descricao;
  return TOrvoECFClass::AchaCNFDescricao(descricao, BuscaExata, IgnorarCase);
}

void TOrvoECFEpson::CarregaRelatoriosGerenciais() {
  TOrvoECFClass::CarregaRelatoriosGerenciais();
  LerTabela(FRelatoriosGerenciais, [&] {
    Comando("0901", "0002");
    Enviar();
    const int32_t quantidade = InteiroDef(FEpsonResposta->Param(0), 0);
    for (int32_t i = 1; i <= quantidade; ++i) {
      Comando("0902", "0002");
      FEpsonComando->AddParamInteger(i);
      Enviar();
      auto r = std::make_unique<TOrvoECFRelatorioGerencial>();
      r->Indice = std::to_string(i);
      r->Descricao = FEpsonResposta->Param(0);
      r->Contador = InteiroDef(FEpsonResposta->Param(1), 0);
      FRelatoriosGerenciais->Add(r.release());
    }
  });
}

void TOrvoECFEpson::LerTotaisRelatoriosGerenciais() { CarregaRelatoriosGerenciais(); }

void TOrvoECFEpson::ProgramaRelatorioGerencial(std::string& Descricao, const std::string&) {
  CarregaRelatoriosGerenciais();
  Descricao = Primeiros(rtl::Trim(Descricao), 15);
  if (AchaRGDescricao(Descricao, true, true))
    throw EOrvoECFErro("Relatório Gerencial (" + Descricao + ") já existe.");
  Comando("0570");
  FEpsonComando->AddParamString(TextoFixoECF(Descricao, 15));
  Enviar();
  CarregaRelatoriosGerenciais();
}

// ---- Cheques, CMC-7 and device commands ----

std::string TOrvoECFEpson::PosicaoChequeDoBanco(const std::string& Banco) {
  rtl::TStringList posicoes;
  if (Existe(ArquivoPosCheque)) posicoes.LoadFromFile(ArquivoPosCheque);
  if (posicoes.IndexOfName("000") < 0)
    posicoes.Add("000=840,290,500,330,14,19,37,840,476,240,150,840,205,840,247");
  const std::string chave = Primeiros(foundation::PreencherComZeros(rtl::Trim(Banco), 3), 3);
  std::string valor = posicoes.Values(chave);
  if (valor.empty()) valor = posicoes.Values("000");
  valor.erase(std::remove(valor.begin(), valor.end(), ','), valor.end());
  return valor;
}

void TOrvoECFEpson::AguardarDocumentoCheque() {
  // The printer works the cheque while it keeps the document: bounded by the time-out.
  const TDateTime prazo = PrazoGlobal();
  Esperar(300);
  Comando("0001");
  Enviar();
  while ((FEpsonResposta->StatusPrinter() & 0x200) != 0 && (FEpsonResposta->StatusPrinter() & 0x400) == 0) {
    if (Agora() > prazo) throw EOrvoECFTimeOut(rtl::Format(kMsgNaoRespondendo, {ModeloStr()}));
    Esperar(300);
    Comando("0001");
    Enviar();
    if ((FEpsonResposta->StatusFiscal() & 0x60) == 0) break;
  }
}

void TOrvoECFEpson::ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                                  const std::string& Cidade, TDateTime Data, const std::string& Observacao) {
  if (!fsImprimeCheque) return;
  // The record of 45 digits, blank-filled where the file gave fewer.
  std::string pos = foundation::CompletarADireita(PosicaoChequeDoBanco(Banco), 45);
  pos = pos.substr(0, 45);
  auto campo = [&pos](size_t inicio, size_t n) { return pos.substr(inicio, n); };
  Comando("0502");
  Enviar();
  Comando("EE18");
  FEpsonComando->AddParamString("01");
  for (size_t inicio : {24, 27, 30, 33, 36, 39}) FEpsonComando->AddParamString(campo(inicio, 3));
  Enviar();
  Comando("EE1A", "0001");
  FEpsonComando->AddParamString("01");
  for (auto [inicio, n] : {std::pair<size_t, size_t>{0, 3}, {3, 3}, {6, 3}, {9, 3}, {12, 2}, {14, 2}, {16, 2},
                           {18, 3}, {21, 3}})
    FEpsonComando->AddParamString(campo(inicio, n));
  Enviar();
  Comando("EE10");
  FEpsonComando->AddParamString("01");
  FEpsonComando->AddParamDouble(DecimaisPreco(), Valor);
  FEpsonComando->AddParamString(Primeiros(Favorecido, 40));
  FEpsonComando->AddParamString(Primeiros(Cidade, 30));
  FEpsonComando->AddParamString(Observacao);
  FEpsonComando->AddParamString("");
  FEpsonComando->AddParamDateTime('D', Data);
  Enviar();
  AguardarDocumentoCheque();
}

void TOrvoECFEpson::CancelaImpressaoCheque() {
  if (!fsImprimeCheque) return;
  Comando("EE12");
  Enviar();
  LimparCache(true);
}

std::string TOrvoECFEpson::LeituraCMC7() {
  if (!fsLeituraCMC7) return "";
  Comando("0721");
  FEpsonComando->AddParamString("1");
  FEpsonComando->AddParamString("N");
  FEpsonComando->AddParamString("N");
  Enviar();
  const TDateTime prazo = PrazoGlobal();
  Comando("0001");
  Enviar();
  while ((FEpsonResposta->StatusPrinter() & 0x600) == 0x600) {
    if (Agora() > prazo) throw EOrvoECFTimeOut(rtl::Format(kMsgNaoRespondendo, {ModeloStr()}));
    Comando("0001");
    Enviar();
    if ((FEpsonResposta->StatusPrinter() & 0x10) != 0) break;
  }
  Comando("0724");
  Enviar();
  // A reply without the line's field holds no reading: the reading's error, never an empty line.
  const bool lida = FEpsonResposta->Params().Count() > 0;
  const std::string cmc7 = FEpsonResposta->Param(0);
  Comando("0722");
  Enviar();
  if (!lida) RespostaIlegivel("CMC7", cmc7);
  return cmc7;
}

void TOrvoECFEpson::AbreGaveta() {
  Comando("0707");
  Enviar();
  Comando("0707", "0001");
  Enviar();
}

void TOrvoECFEpson::CortaPapel(bool) {
  Comando("0702");
  Enviar();
  Esperar(100);
}

void TOrvoECFEpson::PulaLinhas(int32_t NumLinhas) {
  Comando("0701");
  FEpsonComando->AddParamInteger(NumLinhas == 0 ? LinhasEntreCupons : NumLinhas);
  Enviar();
}

void TOrvoECFEpson::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

void TOrvoECFEpson::MudaHorarioVerao(bool) {
  Comando("0510");
  Enviar();
}

void TOrvoECFEpson::IdentificaOperador(const std::string& Nome) {
  // No operator named: the printer keeps its own rather than being given a blank one.
  if (rtl::Trim(Nome).empty()) return;
  std::string atual;
  try {
    Comando("0551");
    Enviar();
    atual = rtl::Utf8UpperCase(rtl::Trim(FEpsonResposta->Param(0)));
  } catch (const std::exception&) {
    atual.clear();
  }
  if (rtl::Utf8UpperCase(rtl::Trim(Nome)) == atual) return;
  try {
    Comando("0550", "0001");
    FEpsonComando->AddParamString(Primeiros(Nome, 20));
    Enviar();
    // The printer is busy with the change until its counters answer again; the wait is
    // bounded by the time-out.
    const TDateTime prazo = PrazoGlobal();
    for (;;) {
      Esperar(100);
      try {
        LimparCache(false);
        if (!NumCupom().empty()) break;
      } catch (const std::exception&) {
        // Still busy.
      }
      if (Agora() > prazo) break;
    }
  } catch (const std::exception&) {
    // The operator's name is only a label on the documents.
  }
}

// ---- Tags ----

namespace {
struct AtributosEpson {
  bool E = false, N = false, S = false;
};
AtributosEpson& Atributos() {
  static AtributosEpson a;
  return a;
}
}  // namespace

void ZerarAtributosEpson() { Atributos() = AtributosEpson{}; }

std::string TraduzirTagEpson(const std::string& ATag, TOrvoECFClass& Driver) {
  AtributosEpson& a = Atributos();
  if (ATag == "<e>") a.E = true;
  else if (ATag == "</e>") a.E = false;
  else if (ATag == "<n>") a.N = true;
  else if (ATag == "</n>") a.N = false;
  else if (ATag == "<s>") a.S = true;
  else if (ATag == "</s>") a.S = false;
  else return "";
  int byte = (a.N ? 1 : 0) + (a.S ? 2 : 0) + (a.E ? 4 : 0);
  if (byte == 0 && Driver.Device() && Driver.Device()->IsDLLPort()) byte = 0x20;
  return std::string(1, kEpsonESC) + static_cast<char>(byte);
}

std::string CodigoBarrasEpson(char Letra, const std::string& Conteudo, TOrvoECFClass& Driver) {
  const devices::TOrvoECFConfigBarras* c = Driver.ConfigBarras();
  const int32_t altura = c ? c->Altura : 0;
  const int32_t largura = c ? c->LarguraLinha : 0;
  const bool mostrar = c ? c->MostrarCodigo : true;
  std::string r("\x1B\x80", 2);
  r += Letra;
  r += static_cast<char>(altura == 0 ? 32 : std::clamp(altura, 1, 255));
  r += static_cast<char>(std::clamp(largura, 2, 6));
  r += mostrar ? '2' : '0';
  r += '0';
  return r + Conteudo;
}

std::string QRCodeEpson(const std::string& Conteudo) {
  std::string r("\x1B\x40\xB1", 3);
  r += static_cast<char>(Conteudo.size() & 0xFF);
  r += static_cast<char>((Conteudo.size() >> 8) & 0xFF);
  r += '2';
  r += '\x03';
  r += '0';
  return r + Conteudo;
}

std::string TraduzirTagBlocoEpson(const std::string& ATag, const std::string& Conteudo, TOrvoECFClass& Driver) {
  static const std::pair<const char*, char> kLetras[] = {{"<upca>", 'A'},    {"<ean13>", 'C'}, {"<ean8>", 'D'},
                                                         {"<code39>", 'E'},  {"<inter>", 'F'}, {"<codabar>", 'G'},
                                                         {"<code93>", 'H'},  {"<code128>", 'I'}};
  for (const auto& [tag, letra] : kLetras)
    if (ATag == tag) return CodigoBarrasEpson(letra, Conteudo, Driver);
  if (ATag == "<qrcode>") return QRCodeEpson(Conteudo);
  return Conteudo;
}

std::string TOrvoECFEpson::TraduzirTag(const std::string& ATag) { return TraduzirTagEpson(ATag, *this); }

std::string TOrvoECFEpson::TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) {
  return TraduzirTagBlocoEpson(ATag, Conteudo, *this);
}

}  // namespace orvo::ecf
