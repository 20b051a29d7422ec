// ecf/dataregis/orvo_ecf_dataregis.cpp — the DataRegis driver: construction, the frame and the
// reply blocks, the exchange with its result code, the end of a reply and of printing, the
// identification of the firmware, activation, the state and the registers.
#include "ecf/dataregis/orvo_ecf_dataregis.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

void PausaDataRegis(int ms) { PausaDoECF(ms); }

// A money field of the printer: cents (0 when not a number) as reais, rounded to cents.
double ValorDataRegis(const std::string& campo) {
  return std::nearbyint(NumeroDaResposta(rtl::Trim(campo))) / 100.0;
}

}  // namespace

// ---- Construction ----

TOrvoECFDataRegis::TOrvoECFDataRegis(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) Device()->SetHandShake(devices::hsDTR_DSR);
  Colunas = 40;
  FModeloStr = "DataRegis";
  RFDID = "DT";
}

TOrvoECFDataRegis::~TOrvoECFDataRegis() = default;

// ---- Frame and reply ----

std::string TOrvoECFDataRegis::MontaFrame(const std::string& cmd, int32_t& Seq) {
  if (cmd.empty()) return {};
  if (++Seq > 250) Seq = 1;
  std::string quadro;
  quadro += '\xFE';
  quadro += static_cast<char>(Seq & 0xFF);
  quadro += cmd[0];
  quadro += static_cast<char>((cmd.size() - 1) & 0xFF);
  quadro += cmd.substr(1);
  unsigned soma = 0;
  for (size_t i = 2; i < quadro.size(); ++i) soma += static_cast<unsigned char>(quadro[i]);
  quadro += static_cast<char>(soma & 0xFF);
  return quadro;
}

std::string TOrvoECFDataRegis::ExtrairResposta(const std::string& Bruta) {
  std::string resultado;
  std::string resto = Bruta;
  while (!resto.empty()) {
    const size_t fe = resto.find('\xFE');
    if (fe == std::string::npos) break;
    resto.erase(0, std::min(resto.size(), fe + 4));
    const size_t cr = resto.find('\r');
    const size_t p = cr == std::string::npos ? resto.size() : cr + 1;  // 1-based position
    const size_t descartar = (p >= 2 && resto[p - 2] == '\x1A') ? 3 : 2;
    if (p > descartar) resultado += resto.substr(0, p - descartar);
    resto.erase(0, p);
  }
  return resultado;
}

std::string TOrvoECFDataRegis::TextoErro(char Codigo) {
  switch (Codigo) {
    case 'K': return "";
    case '1': return "Resposta do ECF inválida";
    case '2': return "Não foi possivel detectar o Erro";
    case 'A': return "Memoria Fiscal Trocada";
    case 'B': return "Buffer de impressão Cheia";
    case 'C': return "Comando Não Executado";
    case 'D': return "Desconto Acima do Permitido";
    case 'E': return "EPROM Fiscal Desconectada";
    case 'F': return "ERRO FISCAL";
    case 'G': return "Sem CNPJ;IE/CCM";
    case 'H': return "Quantidade ou´Número de Relatórios Gerenciais Inválido";
    case 'I': return "COMANDO INVÁLIDO";
    case 'J': return "Venda Sujeita ao ICMS sem Inscrição Estadual programada";
    case 'M': return "Memória Fiscal sem Logotipo";
    case 'N': return "ESTADO INVÁLIDO";
    case 'P': return "FIM DE PAPEL";
    case 'R': return "Redução Z Obrigatória";
    case 'S': return "Venda Sujeita ao ISSQN sem Inscrição Municipal Programada";
    case 'T': return "Indice do Tributo Inválido";
    case 'U': return "Unidade de Medida Inválida";
    case 'V': return "Valor Total do Item Acima do Permitido";
    case 'W': return "Falta Senha para Permitir Gravação da Senha do Primeiro Usuário";
    case 'X': return "Leitura X Obrigatória para abertura do Caixa";
    case 'Y': return "Tentativa de Redução Z com Data/Hora anterior a última redução Gravada";
    case 'Z': return "Redução Z Realizada";
    case 'a': return "Sem Número de Fabricação";
    case 'b': return "Item de Cancelamento não encontrado";
    case 'c': return "Cancelamento Acima do Limite";
    case 'd': return "Data Inválida";
    case 'e': return "Versão Incorreta do Software Básico";
    case 'f': return "Sem Cliche";
    case 'g': return "Quantidade ou Número de Comprovante Inválido";
    case 'h': return "Esgotado Número de Vias para o Vinculado";
    case 'i': return "DADOS DO COMANDO INVÁLIDO";
    case 'n': return "Número de Finalizadora Inválido";
    case 'p': return "Falha na Impressora";
    case 's': return "Desconto em Subtotal com Venda Sujeita ao ICMS/ISSQN não Permitido";
    case 't': return "Palavra TOTAL e/ou suas variantes encontrada";
    case 'v': return "Cancelamento do Cupom Totalizado em Zero";
    case 'y': return "Tentativa de Ajusta Relógio com Data/Hora anterior a última redução Gravada";
    case 'z': return "Esgotamento da Capacidade de Gravação de dados na MF";
    default: return "Erro Código (" + std::string(1, Codigo) + ")";
  }
}

// ---- The exchange ----

std::string TOrvoECFDataRegis::EnviaComando_ECF(const std::string& cmd) {
  ComandoEnviado.clear();
  RespostaComando.clear();
  fsACK = 0;
  fsTamanhoNoUltimoEOT = 0;
  const bool retentar = Retentar;
  if (cmd == "R") Retentar = false;
  rtl::ScopeExit restaurar([&]() noexcept { Retentar = retentar; });

  const std::string quadro = MontarComando(cmd);
  devices::TOrvoDevice* dev = Device();
  dev->Serial().DeadlockTimeout = 2000;
  DescartarBuffers(dev);
  TransmitirComando(quadro);
  ComandoEnviado = quadro;
  if (!dev->Serial().CTS()) dev->Serial().SetRTS(false);
  LerResposta();

  std::string resultado;
  char codigo = 'K';
  const std::string& bruta = RespostaComando;
  if (!bruta.empty()) fsACK = static_cast<uint8_t>(bruta[0]);
  if (bruta.size() >= 2) {
    if (fsACK == 0x06) {
      resultado = ExtrairResposta(bruta);
      codigo = resultado.size() < 6 ? '2' : resultado[5];
    } else if (fsACK == 0x08) {
      resultado = ExtrairResposta(bruta);
      codigo = (bruta.size() >= 5 && quadro.size() >= 3 && bruta[4] == quadro[2]) ? 'K' : '1';
    }
  }
  if (codigo == 'K') {
    PausaDataRegis(std::max(IntervaloAposComando, fsNumVersao.size() >= 2 && Geracao() == "03" ? 300 : 100));
    return resultado;
  }
  const std::string mensagem = "Erro retornado pela Impressora: " + ModeloStr() + "\n\n" + TextoErro(codigo);
  GravaLog(mensagem, true);
  if (codigo == 'P') {
    TratarFimDePapel();
    return {};
  }
  throw EOrvoECFSemResposta(mensagem);
}

bool TOrvoECFDataRegis::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  if (Retorno.size() < 2 || Retorno.back() != '\r') return false;
  if (Retorno.size() == 2) {
    switch (static_cast<unsigned char>(Retorno[0])) {
      case 0x04: return true;
      case 0x08: return false;
      case 0x06: {
        // The printer took the command and has more to say: a status request asks for it,
        // unless the command sent was itself the status request.
        if (ComandoEnviado.size() == 5 && ComandoEnviado[2] == 'R' && ComandoEnviado[3] == 0) return true;
        const std::string status = MontarComando("R");
        DescartarBuffers(Device());
        TransmitirComando(status);
        return false;
      }
      default: return true;
    }
  }
  if (Retorno.size() != fsTamanhoNoUltimoEOT) {
    // A stop asked while the block came in: the printer is not asked for the next one (the
    // device's send meets the stop).
    Device()->EnviaString(std::string(1, '\x04'));
    fsTamanhoNoUltimoEOT = Retorno.size();
  }
  return Retorno.size() >= 2 && Retorno.compare(Retorno.size() - 2, 2, "\x1A\r") == 0;
}

bool TOrvoECFDataRegis::VerificaFimImpressao(TDateTime& TempoLimite) {
  if (!EmLinha(1)) {
    PausaDataRegis(100);
    return false;
  }
  const std::string status = MontarComando("R");
  try {
    Device()->Limpar();
    TransmitirComando(status);
  } catch (const std::exception&) {
    // The next poll asks again.
  }
  std::string dados;
  const size_t eotAntes = fsTamanhoNoUltimoEOT;
  fsTamanhoNoUltimoEOT = 0;
  rtl::ScopeExit voltar([&]() noexcept { fsTamanhoNoUltimoEOT = eotAntes; });
  bool fim = false;
  for (int i = 0; i < 10 && !(fim = VerificaFimLeitura(dados, TempoLimite)); ++i) {
    try {
      dados += Device()->Serial().RecvPacket(100);
    } catch (const std::exception&) {
      // Nothing came in this turn.
    }
  }
  if (!fim) return false;
  const std::string payload = ExtrairResposta(dados);
  return !(payload.empty() || payload[0] == 'X');
}

std::string TOrvoECFDataRegis::Geracao() {
  const std::string v = fsNumVersao.empty() ? NumVersao() : fsNumVersao;
  return v.size() >= 2 ? v.substr(v.size() - 2) : v;
}

bool TOrvoECFDataRegis::Geracao0304() {
  const std::string g = Geracao();
  return g == "03" || g == "04";
}

std::string TOrvoECFDataRegis::NumVersao() {
  if (!fsNumVersao.empty()) return fsNumVersao;
  const bool retentar = Retentar;
  Retentar = false;
  rtl::ScopeExit restaurar([&]() noexcept { Retentar = retentar; });
  const struct {
    const char* comando;
    int inicio;
  } tentativas[] = {{"PS", 1}, {"l", 39}, {"PA", 1}};
  for (const auto& t : tentativas) {
    try {
      fsNumVersao = CopiaCampo(EnviaComando(t.comando), t.inicio, 5);
    } catch (const EOrvoECFErro&) {
      fsNumVersao.clear();
    }
    if (!fsNumVersao.empty()) break;
  }
  return fsNumVersao;
}

void TOrvoECFDataRegis::Ativar() {
  if (Ativo()) return;
  if (!Device() || !Device()->IsSerialPort())
    throw EOrvoECFErro("Esse modelo de impressora requer\nPorta Serial:  (COM1, COM2, COM3, ...)");
  Device()->SetHandShake(devices::hsDTR_DSR);
  TOrvoECFClass::Ativar();
  fsNumVersao.clear();
  fsNumSerie.clear();
  fsNumECF.clear();
  fsACK = 0;
  try {
    if (NumVersao().empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
    fsArqINI = !NomeArqINI.empty()
                   ? NomeArqINI
                   : PastaDeDados() + "/OrvoECFDataRegis" + foundation::PreencherComZeros(rtl::Trim(NumECF()), 3) +
                         ".ini";
    LerEstadoCupom();
  } catch (...) {
    Desativar();
    throw;
  }
}

std::string TOrvoECFDataRegis::PastaDeDados() const {
  return PastaDados.empty() ? foundation::PastaDoPrograma() : PastaDados;
}

// ---- State ----

TOrvoECFEstado TOrvoECFDataRegis::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  // An empty status holds no state: never the state an earlier command left.
  const std::string r = StatusDataRegis(1, "Estado");
  switch (r[0]) {
    case 'A': FEstado = devices::estRequerX; break;
    case 'F': FEstado = devices::estPagamento; break;
    case 'I': FEstado = devices::estNaoFiscal; break;
    case 'L': FEstado = devices::estLivre; break;
    case 'O': FEstado = devices::estRequerZ; break;
    case 'R': FEstado = devices::estRelatorio; break;
    case 'V': FEstado = devices::estVenda; break;
    case 'X': FEstado = devices::estBloqueada; break;
    default: FEstado = devices::estDesconhecido; break;
  }
  return FEstado;
}

bool TOrvoECFDataRegis::PoucoPapel() { return CopiaCampo(StatusDataRegis(2, "PoucoPapel"), 2, 1) == "N"; }
bool TOrvoECFDataRegis::GavetaAberta() { return CopiaCampo(StatusDataRegis(4, "GavetaAberta"), 4, 1) != "N"; }

std::string TOrvoECFDataRegis::StatusDataRegis(size_t Minimo, std::string_view Campo) {
  // A status too short to hold the character asked for holds no answer: never a drawer open
  // or plenty of paper in its place.
  const std::string r = EnviaComando("R");
  if (r.size() < Minimo) RespostaIlegivel(Campo, r);
  return r;
}

// ---- Registers ----

TDateTime TOrvoECFDataRegis::DataHora() {
  const std::string r = EnviaComando("d");
  const std::string data = CopiaCampo(r, 1, 8);
  const auto numero = [](const std::string& t, bool obrigatorio) -> uint16_t {
    if (t.size() == 2 && foundation::FiltrarDigitos(t) == t) return static_cast<uint16_t>(std::stoi(t));
    if (obrigatorio) throw rtl::EConvertError("'" + t + "' is not a valid date");
    return 0;
  };
  TDateTime dia = 0;
  if (data.size() != 8 || data[2] != '/' || data[5] != '/' ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(2000 + numero(data.substr(6, 2), true)), numero(data.substr(3, 2), true),
                          numero(data.substr(0, 2), true), dia))
    throw rtl::EConvertError("'" + data + "' is not a valid date");
  TDateTime hora = 0;
  rtl::TryEncodeTime(numero(CopiaCampo(r, 10, 2), false), numero(CopiaCampo(r, 13, 2), false), 0, 0, hora);
  return dia + hora;
}

TDateTime TOrvoECFDataRegis::DataMovimento() { return DataHora(); }

std::string TOrvoECFDataRegis::NumCupom() {
  return Geracao0304() ? CopiaCampo(EnviaComando("d"), 16, 6) : CopiaCampo(EnviaComando("d"), 15, 6);
}

std::string TOrvoECFDataRegis::NumECF() {
  if (fsNumECF.empty()) {
    const std::string g = Geracao();
    fsNumECF = g == "03" ? CopiaCampo(EnviaComando("PS"), 7, 3)
               : g == "04" ? CopiaCampo(EnviaComando("PA"), 7, 3)
                           : CopiaCampo(EnviaComando("l"), 15, 3);
  }
  return fsNumECF;
}

std::string TOrvoECFDataRegis::NumSerie() {
  const std::string g = Geracao();
  fsNumSerie = rtl::Trim(g == "03"   ? CopiaCampo(EnviaComando("PS"), 14, 6)
                         : g == "04" ? CopiaCampo(EnviaComando("PA"), 14, 6)
                                     : CopiaCampo(EnviaComando("l"), 32, 7));
  return fsNumSerie;
}

std::string TOrvoECFDataRegis::NumCRO() {
  const std::string g = Geracao();
  if (g != "04" && g != "05" && g != "06") return {};
  return CopiaCampo(EnviaComando("o"), 1, 3);
}

std::string TOrvoECFDataRegis::NumCCF() {
  const std::string g = Geracao();
  if (g != "04" && g != "05" && g != "06") return {};
  return CopiaCampo(EnviaComando("o"), 8, 6);
}

std::string TOrvoECFDataRegis::NumCRZ() {
  return Geracao0304() ? CopiaCampo(EnviaComando("gSN"), 88, 6) : CopiaCampo(EnviaComando("o"), 4, 4);
}

std::string TOrvoECFDataRegis::NumCOOInicial() {
  return Geracao0304() ? CopiaCampo(EnviaComando("gSN"), 94, 6) : CopiaCampo(EnviaComando("o"), 38, 6);
}

int32_t TOrvoECFDataRegis::NumUltItem() { return fsItensCupom.Count(); }
double TOrvoECFDataRegis::TotalPago() { return fsTotalPago; }

namespace {

// A total of "gSN" (generations 03/04) or the sum of two fields of "V" (the others).
double DoisCamposDataRegis(const std::string& v, int a, int b) {
  return std::nearbyint((ValorDataRegis(CopiaCampo(v, a, 14)) + ValorDataRegis(CopiaCampo(v, b, 14))) * 100) / 100;
}

// Generations 03 and 04 keep the day's totals in "gSN"; the older ones in "d" and "V", where
// cancellations, surcharges and discounts are each the sum of a field and its twin 42 places on.
enum FormaDataRegis { kCampo, kCampoEGemeo };
constexpr int kDistanciaDoGemeo = 42;
constexpr TRegistroTotalizador kTotalizadoresDataRegis0304[] = {
    {totGrandeTotal, "gSN", 118, 16, kCampo},
    {totVendaBruta, "gSN", 150, 14, kCampo},
    {totCancelamentos, "gSN", 164, 14, kCampo},
    {totAcrescimos, "gSN", 178, 14, kCampo},
    {totDescontos, "gSN", 192, 14, kCampo},
};
constexpr TRegistroTotalizador kTotalizadoresDataRegis[] = {
    {totGrandeTotal, "d", 21, 16, kCampo},
    {totVendaBruta, "V", 33, 16, kCampo},
    {totCancelamentos, "V", 49, 14, kCampoEGemeo},
    {totAcrescimos, "V", 63, 14, kCampoEGemeo},
    {totDescontos, "V", 77, 14, kCampoEGemeo},
};

}  // namespace

TTabelaTotalizadores TOrvoECFDataRegis::Totalizadores() {
  if (Geracao0304()) return kTotalizadoresDataRegis0304;
  return kTotalizadoresDataRegis;
}

double TOrvoECFDataRegis::LerTotalizador(const TRegistroTotalizador& Linha) {
  if (Linha.Forma == kCampoEGemeo)
    return DoisCamposDataRegis(EnviaComando(Linha.Registro), Linha.Inicio, Linha.Inicio + kDistanciaDoGemeo);
  return ValorDataRegis(CopiaCampo(EnviaComando(Linha.Registro), Linha.Inicio, Linha.Tamanho));
}

double TOrvoECFDataRegis::Total(TTotalizador Totalizador) {
  switch (Totalizador) {
    case totIsencao:
      return TotalDaAliquota(fsIndII);
    case totNaoTributado:
      return TotalDaAliquota(fsIndNN);
    case totSubstituicaoTributaria:
      return TotalDaAliquota(fsIndFF);
    case totGrandeTotal:
    case totVendaBruta:
    case totCancelamentos:
    case totAcrescimos:
    case totDescontos:
      return TOrvoECFClass::Total(Totalizador);
    default:
      // Kept by neither generation: answered without asking the printer which one it is.
      return TotalSemRegistro(Totalizador);
  }
}

std::string TOrvoECFDataRegis::CNPJ() {
  const std::string g = Geracao();
  return g == "03"   ? CopiaCampo(EnviaComando("PS"), 141, 20)
         : g == "04" ? CopiaCampo(EnviaComando("PA"), 141, 20)
                     : CopiaCampo(EnviaComando("l"), 195, 20);
}

std::string TOrvoECFDataRegis::IE() {
  const std::string g = Geracao();
  return g == "03"   ? CopiaCampo(EnviaComando("PS"), 161, 20)
         : g == "04" ? CopiaCampo(EnviaComando("PA"), 161, 20)
                     : CopiaCampo(EnviaComando("l"), 214, 20);
}

bool TOrvoECFDataRegis::HorarioVerao() {
  return CopiaCampo(EnviaComando("d"), Geracao0304() ? 15 : 9, 1) == "V";
}

bool TOrvoECFDataRegis::Arredonda() { return true; }
bool TOrvoECFDataRegis::ChequePronto() { return true; }

double TOrvoECFDataRegis::Subtotal() {
  try {
    const std::string r = EnviaComando("C");
    const double b = ValorDataRegis(CopiaCampo(r, 2, 14)) + fsDescontoAcrescimo;
    const std::string sinal = CopiaCampo(r, 1, 1);
    double resultado = 0;
    if (sinal == "S") resultado = fsTotalPago + b;
    else if (sinal == "T") resultado = fsTotalPago - b;
    return std::nearbyint(resultado * 100) / 100;
  } catch (const rtl::EConvertError&) {
    return 0;
  }
}

double TOrvoECFDataRegis::TotalDaAliquota(const std::string& Indice) {
  LerTotaisAliquota();
  if (Indice.empty()) return 0;
  TOrvoECFAliquota* a = AchaICMSIndice(Indice);
  return a ? a->Total : 0;
}


// ---- Registration ----

void RegistrarDriverDataRegis() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfDataRegis), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFDataRegis>(&ecf));
  });
}

}  // namespace orvo::ecf
