// ecf/swedastx/orvo_ecf_swedastx.cpp — the Sweda STX driver: construction, frames, the
// acknowledgement with its retries, the reply blocks and their answers, the end of printing,
// activation and the register reads with their cache.
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "ecf/ecf_utils.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

constexpr char kSTXSwedaSTX = 0x02;
constexpr char kETXSwedaSTX = 0x03;
constexpr char kESCSwedaSTX = 0x1B;
constexpr uint8_t kACKSwedaSTX = 0x06;
constexpr uint8_t kNAKSwedaSTX = 0x15;
constexpr double kSegundoSwedaSTX = 1.0 / 86400.0;

void PausaSwedaSTX(int ms) { PausaDoECF(ms); }

std::string HoraSwedaSTX() { return rtl::FormatDateTime("hh:nn:ss:zzz", rtl::Now()); }

// The code of a block (positions 6-9, counted from 1): −1 when it is not a number.
int CodigoBlocoSwedaSTX(const std::string& bloco) {
  const std::string t = rtl::Trim(bloco.substr(std::min<size_t>(5, bloco.size()), 4));
  if (t.empty() || !foundation::ContemSoDigitos(t)) return -1;
  return std::stoi(t);
}

char PosicaoSwedaSTX(const std::string& t, size_t p) { return p >= 1 && p <= t.size() ? t[p - 1] : '\0'; }

// The notices that only tell the printer is working: answered and dropped, the reply goes on.
bool NoticiaDeProgressoSwedaSTX(int codigo) {
  static const int kProgresso[] = {0, 40, 54, 74, 98, 99, 103, 104, 105, 109, 127, 159, 172, 198, 200, 207, 217, 220, 228};
  if (codigo > 231) return false;
  for (int c : kProgresso)
    if (c == codigo) return true;
  return false;
}

}  // namespace

// ---- The register cache ----

int TOrvoECFSwedaCache::AchaSecao(const std::string& Secao) const {
  for (size_t i = 0; i < FItens.size(); ++i)
    if (FItens[i]->FSecao == Secao) return static_cast<int>(i);
  return -1;
}

TOrvoECFSwedaInfo34& TOrvoECFSwedaCache::GetObject(int Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return *FItens[static_cast<size_t>(Index)];
}

void TOrvoECFSwedaCache::SetObject(int Index, std::unique_ptr<TOrvoECFSwedaInfo34> Info) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  FItens[static_cast<size_t>(Index)] = std::move(Info);
}

// ---- Construction ----

TOrvoECFSwedaSTX::TOrvoECFSwedaSTX(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) Device()->SetHandShake(devices::hsDTR_DSR);
  PaginaDeCodigo = 1252;
  FModeloStr = "SWEDA";
  RFDID = "SW";
  IdentificaConsumidorRodape = true;
}

TOrvoECFSwedaSTX::~TOrvoECFSwedaSTX() = default;

// ---- Frames and helpers ----

uint8_t TOrvoECFSwedaSTX::CalculaCheckSum(const std::string& Texto) {
  unsigned soma = 0;
  for (unsigned char c : Texto) soma += c;
  return static_cast<uint8_t>(soma & 0xFF);
}

std::string TOrvoECFSwedaSTX::PreparaComando(const std::string& cmd) {
  if (cmd.empty()) return "";
  fsSEQ = fsSEQ + 1 >= 255 ? 43 : static_cast<uint8_t>(fsSEQ + 1);
  const std::string quadro = std::string(1, kSTXSwedaSTX) + static_cast<char>(fsSEQ) + cmd + kETXSwedaSTX;
  return quadro + static_cast<char>(CalculaCheckSum(quadro));
}

std::string TOrvoECFSwedaSTX::FormataValor(int Decimais, double Valor) {
  return rtl::Trim(rtl::FormatFloatDecimals(Valor, Decimais, ","));
}

std::string TOrvoECFSwedaSTX::ExpandeRepeticoes(const std::string& Resposta) {
  std::string r = Resposta;
  for (size_t i = 1; i < r.size(); ++i) {
    if (r[i] != kESCSwedaSTX || r[i - 1] == kETXSwedaSTX || i + 1 >= r.size()) continue;
    const int vezes = static_cast<unsigned char>(r[i + 1]) - 31;
    const std::string repeticao(vezes > 0 ? static_cast<size_t>(vezes) : 0, r[i - 1]);
    r.replace(i, 2, repeticao);
    if (repeticao.empty())
      --i;
    else
      i += repeticao.size() - 1;
  }
  return r;
}

std::string TOrvoECFSwedaSTX::RemoveBlocosDeEstado(const std::string& Blocos) {
  if (Blocos.size() <= 4) return Blocos;
  const size_t inicio = Blocos.find(kSTXSwedaSTX);
  if (inicio == std::string::npos) return "";
  std::string resto = Blocos.substr(inicio), saida;
  while (!resto.empty()) {
    const size_t etx = resto.find(kETXSwedaSTX);
    const size_t fim = etx == std::string::npos ? resto.size() : std::min(etx + 2, resto.size());
    const std::string bloco = resto.substr(0, fim);
    resto.erase(0, fim);
    if (PosicaoSwedaSTX(bloco, 5) == '!' && CodigoBlocoSwedaSTX(bloco) != 110) continue;
    saida += bloco;
  }
  return saida;
}

std::string TOrvoECFSwedaSTX::ExtraiTextoDosBlocos(const std::string& Resposta) {
  std::string texto;
  for (size_t ini = Resposta.find(kSTXSwedaSTX); ini != std::string::npos;
       ini = Resposta.find(kSTXSwedaSTX, ini + 1)) {
    const size_t etx = Resposta.find(kETXSwedaSTX, ini);
    if (etx == std::string::npos) break;
    const std::string bloco = Resposta.substr(ini, etx - ini);
    if (PosicaoSwedaSTX(bloco, 5) == '>' && bloco.size() > 6) texto += bloco.substr(6);
    ini = etx;
  }
  return foundation::SubstituirTextoRapido(texto, "\xE2\x80\x94", "-");
}

std::string TOrvoECFSwedaSTX::LimpaRegistro(const std::string& Texto) {
  std::string t = Texto;
  for (char& c : t)
    if (c == '\0') c = ' ';
  const size_t etx = t.find(kETXSwedaSTX);
  return etx == std::string::npos ? std::string() : t.substr(0, etx);
}

// ---- The exchange ----

std::string TOrvoECFSwedaSTX::EnviaComando_ECF(const std::string& cmd) {
  ComandoEnviado.clear();
  RespostaComando.clear();
  fsRespostasComando.clear();
  fsFalhasRX = 0;
  fsPoucoPapel = false;
  const bool status = cmd == "34";
  // Any command but a read may change the registers.
  if (cmd.substr(0, 2) != "34") fsCache34.Clear();
  const std::string quadro = PreparaComando(cmd);
  devices::TOrvoDevice* d = Device();
  if (d) d->Serial().DeadlockTimeout = 2000;
  const auto limpar = [d]() {
    if (!d) return;
    try {
      d->Limpar();
    } catch (const std::exception&) {
      // Nothing waiting to be discarded.
    }
  };

  int falhas = 0;
  uint8_t ack = 0;
  while (ack != kACKSwedaSTX) {
    try {
      limpar();
      if (!TransmitirComando(quadro)) continue;
      try {
        if (d) ack = d->LeByte(TimeOut() * 1000);
      } catch (const std::exception&) {
        // The value of the previous attempt stays.
      }
      GravaLog("   " + HoraSwedaSTX() + " RX <- ACK = " + std::to_string(ack) + " Falha: " + std::to_string(falhas));
      if (ack == 0) throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não responde (ACK = 0)");
      if (ack == kNAKSwedaSTX)
        throw EOrvoECFSemResposta("Impressora " + ModeloStr() + " não reconheceu o Comando\r\n (ACK = 21). Falha: " +
                                  std::to_string(falhas));
      if (ack != kACKSwedaSTX)
        throw EOrvoECFSemResposta("Erro. Resposta da Impressora " + ModeloStr() + " inválida\r\n (ACK = " +
                                  std::to_string(ack) + ")");
    } catch (const EOrvoECFEsperaInterrompida&) {
      // The stop is no failure of the printer: nothing is tried again.
      throw;
    } catch (const EOrvoECFSemResposta& e) {
      limpar();
      ++falhas;
      ack = 0;
      if (falhas < 3) {
        PausaSwedaSTX(100);
        continue;
      }
      if (!PerguntarRetentar(std::string(e.what()) + kMsgSeProblemaPersistir, "LerACK"))
        throw;
    }
  }
  ComandoEnviado = quadro;
  LerResposta();

  const std::string codigo = RespostaComando.substr(std::min<size_t>(5, RespostaComando.size()), 4);
  RespostaComando = RemoveBlocosDeEstado(fsRespostasComando);
  const std::string tCodigo = rtl::Trim(codigo);
  const int numero = !tCodigo.empty() && foundation::ContemSoDigitos(tCodigo) ? std::stoi(tCodigo) : -1;
  const std::string erro = DescricaoErro(numero);
  if (!erro.empty()) {
    if (tCodigo != "0125")
      throw EOrvoECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\nErro (" + codigo + ") " +
                                erro);
    TratarFimDePapel();
  } else {
    if (status) {
      const auto estado1 = static_cast<uint8_t>(PosicaoSwedaSTX(RespostaComando, 12));
      if (estado1 & 0x40)
        TratarFimDePapel();
      else
        fsPoucoPapel = (estado1 & 0x20) != 0;
    }
    if (fsPoucoPapel) AvisarPoucoPapel();
    PausaSwedaSTX(IntervaloAposComando);
  }
  return ExpandeRepeticoes(RespostaComando);
}

bool TOrvoECFSwedaSTX::VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) {
  const size_t stx = Retorno.find(kSTXSwedaSTX);
  if (Retorno.size() < 5 || stx == std::string::npos) return false;
  Retorno.erase(0, stx);
  const size_t etx = Retorno.find(kETXSwedaSTX);
  if (etx == std::string::npos || etx + 1 >= Retorno.size()) return false;
  const std::string bloco = Retorno.substr(0, etx + 2);
  const auto seq = static_cast<uint8_t>(PosicaoSwedaSTX(bloco, 2));
  const std::string tarefa = bloco.substr(2, 2);
  const char tipo = PosicaoSwedaSTX(bloco, 5);
  const int codigo = std::max(CodigoBlocoSwedaSTX(bloco), 0);
  TempoLimite = Agora() + TimeOut() * kSegundoSwedaSTX;
  GravaLog("                TimeOut estendido");

  std::string nota;
  bool aceito = true;
  if (seq != fsSEQ && tipo != '!') {
    aceito = false;
    nota = "Sequencia diferente da enviada (" + std::to_string(fsSEQ) + ")";
  }
  if (aceito && tipo == '!') {
    if (codigo == 217) fsPoucoPapel = true;
    GravaLog("                Alteração de Estado: " + std::to_string(codigo) + "-" + DescricaoErro(codigo));
    if (NoticiaDeProgressoSwedaSTX(codigo)) aceito = false;
  }
  uint8_t resposta = kACKSwedaSTX;
  if (aceito && CalculaCheckSum(bloco.substr(0, bloco.size() - 1)) != static_cast<uint8_t>(bloco.back())) {
    resposta = kNAKSwedaSTX;
    if (fsFalhasRX > 3)
      throw EOrvoECFSemResposta("Erro no digito Verificador da Resposta.\r\nFalha: " + std::to_string(fsFalhasRX));
    nota = "Erro no CheckSum, NACK retornado";
    ++fsFalhasRX;
    aceito = false;
  }
  if (Device()) Device()->EnviaString(std::string(1, static_cast<char>(resposta)));
  GravaLog("   " + HoraSwedaSTX() + " RX <- (Bloco) = " + bloco, true);
  GravaLog("                TX -> ACK = " + std::to_string(resposta) + " Falha: " + std::to_string(fsFalhasRX));
  if (aceito) fsRespostasComando += bloco;
  if (resposta == kACKSwedaSTX) {
    if (tipo == '-') {
      AguardaImpressao = false;
    } else if (aceito && tipo == '!') {
      nota = "Bloco \"!\" considerado";
    } else if (tipo != '+') {
      aceito = false;
    }
  }
  if (!aceito) {
    if (tipo == '+' || tipo == '-') nota += " - Bloco removido:";
    Retorno.erase(0, bloco.size());
  }
  if (!nota.empty())
    GravaLog("         VerificaFimLeitura, " + nota + " Seq:" + std::to_string(seq) + " Tipo:" + std::string(1, tipo) +
                 " Tarefa:" + tarefa + " Erro:" + std::to_string(codigo) + " - Bloco:" + bloco,
             true);
  return aceito;
}

bool TOrvoECFSwedaSTX::VerificaFimImpressao(TDateTime& TempoLimite) {
  if (!EmLinha(1)) {
    PausaSwedaSTX(100);
    GravaLog("         VerificaFimImpressao: ECF fora de linha");
    return false;
  }
  bool resultado = false;
  devices::TOrvoDevice* d = Device();
  if (!d) return true;
  try {
    const std::string quadro = PreparaComando("34");
    try {
      d->Limpar();
    } catch (const std::exception&) {
      // Nothing waiting to be discarded.
    }
    d->EnviaString(quadro);
    GravaLog("   " + HoraSwedaSTX() + " TX -> (Status) " + quadro, true);
    const uint8_t ack = d->LeByte(TimeOut() * 1000);
    GravaLog("   " + HoraSwedaSTX() + " RX <- ACK = " + std::to_string(ack));
    if (ack == kACKSwedaSTX) {
      GravaLog("                OK... Aguardando Bloco");
      std::string recebido;
      bool completo = false;
      for (int tentativa = 0; tentativa < 30 && !completo; ++tentativa) {
        TempoLimite = Agora() + TimeOut() * kSegundoSwedaSTX;
        std::string chegou;
        try {
          chegou = d->LeString(200);
        } catch (const std::exception&) {
          // Nothing arrived in this attempt.
        }
        if (!chegou.empty()) tentativa = 0;
        recebido += chegou;
        completo = VerificaFimLeitura(recebido, TempoLimite);
      }
      if (completo) {
        fsPoucoPapel = (static_cast<uint8_t>(PosicaoSwedaSTX(recebido, 12)) & 0x20) != 0;
        if (std::max(CodigoBlocoSwedaSTX(recebido), 0) != 0) {
          RespostaComando = recebido;
          resultado = true;
        } else {
          const char estado = PosicaoSwedaSTX(recebido, 11);
          resultado = estado == 'A' || estado == 'C' || estado == 'D' || estado == 'G' || estado == 'I';
        }
      }
    }
  } catch (const std::exception& e) {
    GravaLog(std::string("         VerificaFimImpressao: Exception:") + e.what(), true);
  }
  return resultado;
}

// ---- Activation ----

void TOrvoECFSwedaSTX::Ativar() {
  if (Ativo()) return;
  if (!Device() || !Device()->IsSerialPort())
    throw EOrvoECFErro("A impressora: " + ModeloStr() + " requer\r\nPorta Serial:  (COM1, COM2, COM3, ...)");
  TOrvoECFClass::Ativar();
  fsVerProtocolo.clear();
  fsSubModelo.clear();
  fsApplicationPath = foundation::PastaDoPrograma();
  if (!fsApplicationPath.empty() && fsApplicationPath.back() != '/') fsApplicationPath += '/';
  fsCache34.Clear();
  fsRespostasComando.clear();
  fsFalhasRX = 0;
  fsPoucoPapel = false;
  Colunas = 56;
  MFD = true;
  Termica = true;
  try {
    TOrvoECF* ecf = ComponenteECFDoDriver(this);
    const auto ler = [&](const std::string& r) { return ecf ? ecf->RetornaInfoECF(r) : RetornaInfoECF(r); };
    const char versao = PosicaoSwedaSTX(ler("I1"), 82);
    fsVerProtocolo = versao == '\0' ? std::string() : rtl::Trim(std::string(1, versao));
    if (fsVerProtocolo.empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
    const std::string h2 = ler("H2");
    int decimaisPreco = 0;
    if (PosicaoSwedaSTX(h2, 10) == 'S') decimaisPreco = 2;
    if (PosicaoSwedaSTX(h2, 11) == 'S') ++decimaisPreco;
    SetDecimaisPreco(decimaisPreco);
    // The quantity decimals stay as they are when the printer leaves them blank; any other
    // character is no count of decimals, and quantities sent with a wrong one sell another amount.
    const std::string u2 = ler("U2");
    const char qtd = PosicaoSwedaSTX(u2, 1);
    if (qtd >= '0' && qtd <= '9')
      SetDecimaisQtd(qtd - '0');
    else if (qtd != '\0' && qtd != ' ')
      RespostaIlegivel("U2", std::string(1, qtd));
    std::string r2;
    try {
      r2 = ler("R2");
    } catch (const std::exception&) {
      // A printer that refuses the register keeps the width of 56.
    }
    // A register too short to hold the width, or a divisor of 0, is a width the printer did not
    // give; digits that do not read are an error.
    if (r2.size() >= 48) {
      const std::string divisor = PosicaoSwedaSTX(r2, 36) == 'A' ? r2.substr(36, 2) : r2.substr(40, 2);
      const int64_t por = InteiroDaResposta(divisor, "R2 divisor");
      const int64_t largura = InteiroDaResposta(r2.substr(44, 4), "R2 largura");
      const int64_t colunas = por > 0 ? largura / por : 0;
      if (colunas > 0) Colunas = static_cast<int32_t>(colunas);
    }
  } catch (...) {
    Desativar();
    throw;
  }
}

// ---- Registers ----

std::string TOrvoECFSwedaSTX::RetornaInfoECF(const std::string& Registrador) {
  const int i = fsCache34.AchaSecao(Registrador);
  if (i >= 0) return fsCache34.GetObject(i).FDados;
  const std::string r = EnviaComando(Registrador.empty() ? std::string("34") : "34|" + Registrador);
  const std::string texto = r.size() > 11 && r.substr(2, 2) == "34" ? r.substr(9, r.size() - 11) : std::string();
  GravaLog("   Registrador: " + Registrador + " Retorno: " + texto, true);
  if (Registrador.find("I8") == std::string::npos)
    fsCache34.Add(std::make_unique<TOrvoECFSwedaInfo34>(TOrvoECFSwedaInfo34{Registrador, texto}));
  return texto;
}

// ---- Registration ----

void RegistrarDriverSwedaSTX() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfSwedaSTX), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFSwedaSTX>(&ecf));
  });
}

}  // namespace orvo::ecf

namespace orvo::ecf {

namespace {

std::string TrechoSwedaSTX(const std::string& t, size_t inicio, size_t tamanho) {
  return inicio >= 1 && inicio <= t.size() ? t.substr(inicio - 1, tamanho) : std::string();
}

uint16_t GrupoSwedaSTX(const std::string& t, size_t inicio, size_t tamanho) {
  const std::string g = TrechoSwedaSTX(t, inicio, tamanho);
  if (g.size() != tamanho || !foundation::ContemSoDigitos(g)) throw rtl::EConvertError("'" + g + "' is not a valid integer value");
  return static_cast<uint16_t>(std::stoi(g));
}

// Day, month, four-digit year, hour, minute and second at the positions given.
TDateTime DataHoraSwedaSTX(const std::string& t, size_t dia, size_t mes, size_t ano, size_t hora, size_t minuto,
                           size_t segundo) {
  TDateTime r = 0;
  const uint16_t d = GrupoSwedaSTX(t, dia, 2), m = GrupoSwedaSTX(t, mes, 2), a = GrupoSwedaSTX(t, ano, 4);
  if (hora == 0) {
    if (!rtl::TryEncodeDate(a, m, d, r)) throw rtl::EConvertError("'" + t + "' is not a valid date");
    return r;
  }
  if (!rtl::TryEncodeDateTime(a, m, d, GrupoSwedaSTX(t, hora, 2), GrupoSwedaSTX(t, minuto, 2),
                              GrupoSwedaSTX(t, segundo, 2), 0, r))
    throw rtl::EConvertError("'" + t + "' is not a valid date and time");
  return r;
}

// A register text with NULs as blanks, cut at its ETX when it has one. A register text as read
// ends before the block's ETX, so cutting at a missing ETX would lose every field.
std::string LimpoSwedaSTX(const std::string& t) {
  std::string r = t;
  for (char& c : r)
    if (c == '\0') c = ' ';
  const size_t etx = r.find('\x03');
  return etx == std::string::npos ? r : r.substr(0, etx);
}

}  // namespace

std::string TOrvoECFSwedaSTX::Campo(const std::string& Registrador, size_t inicio, size_t tamanho) {
  return rtl::Trim(TrechoSwedaSTX(RetornaInfoECF(Registrador), inicio, tamanho));
}

std::string TOrvoECFSwedaSTX::RegistroLimpo(const std::string& Registrador) {
  return LimpoSwedaSTX(RetornaInfoECF(Registrador));
}

std::string TOrvoECFSwedaSTX::CampoLimpo(const std::string& Registrador, size_t inicio, size_t tamanho) {
  return TrechoSwedaSTX(LimpoSwedaSTX(RetornaInfoECF(Registrador)), inicio, tamanho);
}

double TOrvoECFSwedaSTX::Dinheiro(const std::string& Registrador, size_t inicio, size_t tamanho, bool aparado) {
  const std::string t = aparado ? rtl::Trim(RetornaInfoECF(Registrador)) : RetornaInfoECF(Registrador);
  return NumeroDaResposta(rtl::Trim(TrechoSwedaSTX(t, inicio, tamanho))) / 100;
}

std::string TOrvoECFSwedaSTX::NumCRO() { return Campo("A4", 1, 4); }
std::string TOrvoECFSwedaSTX::NumCRZ() { return Campo("A4", 5, 4); }
std::string TOrvoECFSwedaSTX::NumGNF() { return Campo("A4", 9, 6); }
std::string TOrvoECFSwedaSTX::NumGRG() { return Campo("A4", 15, 6); }
std::string TOrvoECFSwedaSTX::NumCCF() { return Campo("A4", 21, 6); }
std::string TOrvoECFSwedaSTX::NumCFD() { return Campo("A4", 27, 6); }
std::string TOrvoECFSwedaSTX::NumCupom() { return Campo("A4", 33, 6); }
std::string TOrvoECFSwedaSTX::NumCDC() { return Campo("A4", 39, 4); }
std::string TOrvoECFSwedaSTX::NumNCN() { return Campo("A4", 43, 4); }
std::string TOrvoECFSwedaSTX::NumGNFC() { return Campo("A4", 47, 4); }
std::string TOrvoECFSwedaSTX::NumCFC() { return Campo("A4", 51, 4); }
std::string TOrvoECFSwedaSTX::NumLoja() { return Campo("H2", 1, 5); }
std::string TOrvoECFSwedaSTX::NumECF() { return Campo("H2", 6, 4); }
bool TOrvoECFSwedaSTX::ParamDescontoISSQN() { return TrechoSwedaSTX(RetornaInfoECF("H2"), 13, 1) == "S"; }

std::string TOrvoECFSwedaSTX::SubModeloECF() {
  if (fsSubModelo.empty()) fsSubModelo = Campo("I1", 22, 21);
  return fsSubModelo;
}

std::string TOrvoECFSwedaSTX::NumSerie() { return Campo("I1", 51, 22); }
std::string TOrvoECFSwedaSTX::NumVersao() { return Campo("I1", 73, 9); }
std::string TOrvoECFSwedaSTX::NumSerieMFD() { return MFD ? Campo("I32", 3, 21) : std::string(); }
std::string TOrvoECFSwedaSTX::UsuarioAtual() { return CampoLimpo("I32", 1, 2); }
std::string TOrvoECFSwedaSTX::CNPJ() { return CampoLimpo("G64", 3, 21); }
std::string TOrvoECFSwedaSTX::IE() { return CampoLimpo("G64", 21, 21); }
std::string TOrvoECFSwedaSTX::IM() { return CampoLimpo("G64", 42, 21); }
std::string TOrvoECFSwedaSTX::Cliche() { return LimpoSwedaSTX(RetornaInfoECF("H4")); }
std::string TOrvoECFSwedaSTX::PAF() { return LimpoSwedaSTX(RetornaInfoECF("N2")); }

TDateTime TOrvoECFSwedaSTX::DataHora() {
  return DataHoraSwedaSTX(rtl::Trim(RetornaInfoECF("I8")), 1, 4, 7, 12, 15, 18);
}

bool TOrvoECFSwedaSTX::HorarioVerao() {
  const std::string v = TrechoSwedaSTX(rtl::Trim(RetornaInfoECF("I8")), 20, 1);
  return v == "V" || v == "v";
}

TDateTime TOrvoECFSwedaSTX::DataHoraSB() {
  return DataHoraSwedaSTX(rtl::Trim(RetornaInfoECF("J1")), 10, 13, 16, 21, 24, 27);
}

TDateTime TOrvoECFSwedaSTX::DataHoraUltimaReducaoZ() {
  return DataHoraSwedaSTX(rtl::Trim(RetornaInfoECF("A2")), 1, 4, 7, 12, 15, 18);
}

TDateTime TOrvoECFSwedaSTX::DataMovimento() {
  return DataHoraSwedaSTX(rtl::Trim(RetornaInfoECF("A2")), 22, 25, 28, 0, 0, 0);
}

namespace {
// The day's totals are fields of the registers A1 (grand total, gross sale), B1 (change), C1
// (non-fiscal operations), D1 (ICMS) and E1 (ISSQN); the non-taxed ones are the sums of the
// non-taxed entries whose index begins with the letters.
enum FormaSwedaSTX { kCampo, kNaoTributados };
constexpr TRegistroTotalizador kTotalizadoresSwedaSTX[] = {
    {totGrandeTotal, "A1", 1, 18},
    {totVendaBruta, "A1", 33, 14},
    {totAcrescimos, "D1", 1, 13},
    {totDescontos, "D1", 14, 13},
    {totCancelamentos, "D1", 27, 13},
    {totAcrescimosISSQN, "E1", 1, 13},
    {totDescontosISSQN, "E1", 14, 13},
    {totCancelamentosISSQN, "E1", 27, 13},
    {totAcrescimosOPNF, "C1", 1, 13},
    {totDescontosOPNF, "C1", 14, 13},
    {totCancelamentosOPNF, "C1", 27, 13},
    {totTroco, "B1", 1, 14},
    {totSubstituicaoTributaria, "F", 0, 0, kNaoTributados},
    {totNaoTributado, "N", 0, 0, kNaoTributados},
    {totIsencao, "I", 0, 0, kNaoTributados},
    {totSubstituicaoTributariaISSQN, "FS", 0, 0, kNaoTributados},
    {totNaoTributadoISSQN, "NS", 0, 0, kNaoTributados},
    {totIsencaoISSQN, "IS", 0, 0, kNaoTributados},
};
}  // namespace

TTabelaTotalizadores TOrvoECFSwedaSTX::Totalizadores() { return kTotalizadoresSwedaSTX; }
double TOrvoECFSwedaSTX::LerTotalizador(const TRegistroTotalizador& Linha) {
  if (Linha.Forma == kNaoTributados) return SomaNaoTributados(Linha.Registro);
  return Dinheiro(Linha.Registro, static_cast<size_t>(Linha.Inicio), static_cast<size_t>(Linha.Tamanho), true);
}
double TOrvoECFSwedaSTX::Subtotal() { return Dinheiro("L1", 26, 13, false); }
double TOrvoECFSwedaSTX::TotalPago() { return Dinheiro("L1", 52, 13, false); }

int32_t TOrvoECFSwedaSTX::NumUltItem() {
  const std::string n = TrechoSwedaSTX(rtl::Trim(RetornaInfoECF("L2")), 1, 4);
  return static_cast<int32_t>(InteiroDaResposta(n, "L2"));
}

std::string TOrvoECFSwedaSTX::NumCOOInicial() {
  const std::string t = LimpaRegistro(EnviaComando("65|0000"));
  return TrechoSwedaSTX(t.size() > 16 ? t.substr(16) : std::string(), 210, 6);
}

std::string TOrvoECFSwedaSTX::NumReducoesZRestantes() {
  const std::string crz = NumCRZ();
  // A counter that does not read would count every reduction as still left.
  const int64_t n = InteiroDaResposta(crz, "CRZ");
  return foundation::InteiroComZeros(3693 - n, 4);
}

bool TOrvoECFSwedaSTX::ChequePronto() { return true; }

std::string TOrvoECFSwedaSTX::Status(size_t minimo) {
  const std::string r = EnviaComando("34");
  return r.size() >= minimo && r.substr(2, 2) == "34" ? r : std::string();
}

bool TOrvoECFSwedaSTX::GavetaAberta() {
  const std::string r = Status(12);
  return !r.empty() && (static_cast<uint8_t>(r[11]) & 0x04) != 0;
}

bool TOrvoECFSwedaSTX::PoucoPapel() {
  const std::string r = Status(12);
  return !r.empty() && (static_cast<uint8_t>(r[11]) & 0x20) != 0;
}

TOrvoECFEstado TOrvoECFSwedaSTX::Estado() {
  FEstado = devices::estNaoInicializada;
  if (!Ativo()) return FEstado;
  FEstado = devices::estDesconhecido;
  const std::string r = Status(18);
  if (r.empty()) return FEstado;
  const char modo = r[9], estado = r[10];
  const auto s2 = static_cast<uint8_t>(r[12]);
  if (modo == 'B') {
    FEstado = devices::estBloqueada;
  } else if (modo == 'C') {
    FEstado = devices::estRequerZ;
  } else if (modo == 'A') {
    switch (estado) {
      case 'A': FEstado = devices::estLivre; break;
      case 'C':
        FEstado = (s2 & 0x20) ? devices::estPagamento : (s2 & 0x10) ? devices::estVenda : devices::estDesconhecido;
        break;
      case 'D': FEstado = devices::estNaoFiscal; break;
      case 'E': case 'G': case 'I': FEstado = devices::estRelatorio; break;
      default: break;
    }
  }
  return FEstado;
}

}  // namespace orvo::ecf
