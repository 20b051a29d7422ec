// ecf/sweda/orvo_ecf_sweda.cpp — the Sweda driver's link, identification, registers and state.
#include "ecf/sweda/orvo_ecf_sweda.h"

#include <algorithm>
#include <cctype>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

constexpr double kSegundoSweda = 1.0 / 86400;

const char* NomeModeloSweda(char letra) {
  switch (letra) {
    case 'A': return "7000-III";
    case 'B': return "7000-I / 9000-I";
    case 'C': return "7000-II / 9000-IIE";
    case 'D': return "7000-IE / 9000-IE";
    case 'E': return "7000-IEE / 9000-II";
    case 'F': return "9000-IIIE";
    case 'G': return "ST1000";
    case 'H': return "ST100";
    case 'I': return "ST200";
    case 'J': return "ST120";
    default: return "???";
  }
}

// The reply without its leading bytes of code 32 and below.
std::string SemPrefixoSweda(const std::string& r) {
  size_t i = 0;
  while (i < r.size() && static_cast<unsigned char>(r[i]) <= 0x20) ++i;
  return r.substr(i);
}

bool ComecaSweda(const std::string& r, const char* inicio) { return r.rfind(inicio, 0) == 0; }

// The character at the 1-based position; a blank past the end.
char CaractereSweda(const std::string& r, size_t pos) { return pos >= 1 && pos <= r.size() ? r[pos - 1] : ' '; }

// An amount of the printer's answer in cents; one that is no whole number is the named error.
double ValorSweda(const std::string& r, int pos, int tam, std::string_view campo) {
  return static_cast<double>(InteiroDaResposta(CopiaCampo(r, pos, tam), campo)) / 100.0;
}

// The version text as tenths: "1.A" counts as 1.0; a text that is no number gives 0.
int64_t NumeroDaVersaoSweda(std::string v) {
  if (v == "1.A") v = "1.0";
  v = rtl::Trim(v);
  const size_t ponto = v.find('.');
  const std::string inteira = v.substr(0, ponto);
  const std::string fracao = ponto == std::string::npos ? "" : v.substr(ponto + 1);
  auto digitos = [](const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
  };
  if ((inteira.empty() && fracao.empty()) || !digitos(inteira) || !digitos(fracao) || inteira.size() > 9) return 0;
  const double valor = std::stod((inteira.empty() ? "0" : inteira) + "." + (fracao.empty() ? "0" : fracao));
  return foundation::TruncarCorrigido(valor * 10);
}

}  // namespace

TOrvoECFSweda::TOrvoECFSweda(TOrvoECF* AOwner) : TOrvoECFEscPonto(AOwner) {
  Colunas = 40;
  FModeloStr = "Sweda";
  RFDID = "SW";
}

TOrvoECFSweda::~TOrvoECFSweda() = default;

void TOrvoECFSweda::BaixarDTRouRTS() {
  if (!Device()) return;
  if (Device()->HandShake() == devices::hsDTR_DSR)
    Device()->Serial().SetDTR(false);
  else if (Device()->HandShake() == devices::hsRTS_CTS)
    Device()->Serial().SetRTS(false);
}

void TOrvoECFSweda::LevantarDTRouRTS() {
  if (!Device()) return;
  if (Device()->HandShake() == devices::hsDTR_DSR)
    Device()->Serial().SetDTR(true);
  else if (Device()->HandShake() == devices::hsRTS_CTS)
    Device()->Serial().SetRTS(true);
}

std::string TOrvoECFSweda::EnviaComando_ECF(const std::string& cmd) {
  ComandoEnviado.clear();
  RespostaComando.clear();
  rtl::ScopeExit fimDoComando([this]() noexcept { fsEsperaMinima = 0; });
  if (AguardaImpressao && !MFD && fsEsperaMinima == 0 && TimeOut() > 5) {
    const int32_t segundos = std::clamp(TimeOut() / (fsVersaoSweda == swdST ? 10 : 5), 1, 10);
    fsEsperaMinima = AgoraEscPonto() + segundos * kSegundoSweda;
  }
  if (Device()) Device()->Serial().DeadlockTimeout = 2000;
  BaixarDTRouRTS();
  try {
    TransmitirQuadroEscPonto(cmd);
  } catch (...) {
    LevantarDTRouRTS();
    throw;
  }
  LevantarDTRouRTS();
  LerResposta();

  std::string erro;
  bool poucoPapel = false;
  const std::string r = InterpretaResposta(RespostaComando, fsModeloSweda, fsOldSeq, erro, poucoPapel);
  if (poucoPapel) AvisarPoucoPapel("Papel acabando");
  if (!erro.empty()) {
    RetornarErroEscPonto(erro, erro == kMsgFimDePapel);
  } else {
    EsperarEscPonto(IntervaloAposComando);
  }
  return r;
}

std::string TOrvoECFSweda::InterpretaResposta(const std::string& Recebido, char ModeloSweda, std::string& OldSeq,
                                              std::string& Erro, bool& PoucoPapel) {
  std::string r = SemPrefixoSweda(Recebido);
  if (r.empty()) r = ".-0001^TIMEOUT";
  Erro.clear();
  PoucoPapel = false;
  bool verifica = false;
  if (ComecaSweda(r, ".-P00") && r.size() == 7) {
    if (r[5] == '2') Erro = "Comando não foi enviado a Impressora.";
    if (r[5] == '6') Erro = "Não foi recebida a resposta da Impressora.";
    verifica = true;
  } else if (ComecaSweda(r, ".-P")) {
    const char s4 = CaractereSweda(r, 4);
    const char s5 = ModeloSweda == 'B' ? ' ' : CaractereSweda(r, 5);
    const char s6 = CaractereSweda(r, 6);
    auto algum = [&](char c) { return s4 == c || s5 == c || s6 == c; };
    if (algum('1')) {
      Erro = "Impressora fora de linha\r\n";
      verifica = true;
    } else if (algum('2')) {
      Erro = "Time-out de Transmissao\r\n";
      verifica = true;
    } else if (algum('6')) {
      Erro = "Impressora não está pronta para aceitar novo comando\r\n";
      verifica = true;
    }
    if (s6 == '5') {
      if (FimDePapelEscPonto(r, OldSeq))
        Erro = kMsgFimDePapel;
      else
        PoucoPapel = true;
    }
  } else if (ComecaSweda(r, ".-")) {
    Erro = r.size() > 7 ? r.substr(6, r.size() - 7) : std::string();
  } else if (ComecaSweda(r, ".+")) {
    OldSeq = CopiaCampo(r, 3, 4);
  }
  if (verifica) Erro += kVerifiqueEscPonto;
  return r;
}

bool TOrvoECFSweda::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  const size_t n = Retorno.size();
  const bool completa =
      n >= 3 && (Retorno.compare(n - 3, 3, "}\r\n") == 0 || Retorno[n - 1] == '}' || Retorno[n - 2] == '}');
  if (AguardaImpressao && ComecaSweda(SemPrefixoSweda(Retorno), ".-")) AguardaImpressao = false;
  return completa;
}

bool TOrvoECFSweda::VerificaFimImpressao(TDateTime& TempoLimite) {
  if (fsEsperaMinima > 0 && AgoraEscPonto() < fsEsperaMinima && !MFD) {
    EsperarEscPonto(100);
    return false;
  }
  if (!EmLinha(1)) {
    EsperarEscPonto(100);
    return false;
  }
  std::string buffer;
  int erros = 0;
  TDateTime limite = TempoLimite;
  try {
    Device()->Serial().Purge();
    BaixarDTRouRTS();
    Device()->EnviaString(QuadroEscPonto(fsVersaoSweda == swdA ? "271" : "23"));
    LevantarDTRouRTS();
    for (;;) {
      std::string parte;
      try {
        parte = Device()->LeString(200);
      } catch (const std::exception&) {
        parte.clear();
      }
      if (parte.empty()) {
        ++erros;  // "Sem resposta"
      } else {
        buffer += parte;
        limite = Agora() + TimeOut() * kSegundoSweda;
        erros = 0;
      }
      if (erros > 5 || VerificaFimLeitura(buffer, limite)) break;
    }
  } catch (const std::exception&) {
    // A failed question is asked again at the next turn of the read loop.
  }
  TempoLimite = limite;
  const std::string r = SemPrefixoSweda(buffer);
  TDateTime semUso = 0;
  std::string copia = buffer;
  const bool completa = !copia.empty() && VerificaFimLeitura(copia, semUso);
  bool fim = false;
  // The first generation has ended the print once its COO counts again; a count that does not
  // read is no "not yet".
  if (fsVersaoSweda == swdA)
    fim = completa && ComecaSweda(r, ".+C") && InteiroDaResposta(CopiaCampo(r, 14, 4), "COO") > 0;
  else
    fim = completa && CopiaCampo(r, 4, 3).find('6') == std::string::npos;
  if (fim) LimpaBufferSerial("VerificaFimImpressao");
  return fim;
}

void TOrvoECFSweda::LimpaBufferSerial(const std::string& Origem) {
  if (!Device()) return;
  std::string buffer;
  int conta = 0;
  while (conta <= 2) {
    try {
      LevantarDTRouRTS();
      EsperarEscPonto(10);
      std::string parte;
      try {
        parte = Device()->LeString(200);
      } catch (const std::exception&) {
        parte.clear();
      }
      if (parte.empty()) {
        ++conta;
      } else {
        buffer += parte;
        conta = std::max(0, conta - 1);
      }
    } catch (const std::exception&) {
      ++conta;
    }
  }
  if (!buffer.empty()) GravaLog("  Purge " + Origem + ": " + buffer, true);
  Device()->Serial().Purge();
}

void TOrvoECFSweda::AguardaEstado(std::initializer_list<TOrvoECFEstado> Estados, int32_t Milissegundos) {
  const TDateTime fim = AgoraEscPonto() + Milissegundos / 1000.0 * kSegundoSweda;
  while (AgoraEscPonto() <= fim) {
    try {
      const TOrvoECFEstado e = Estado();
      if (std::find(Estados.begin(), Estados.end(), e) != Estados.end()) return;
    } catch (const std::exception&) {
      // A failed read counts as a state not reached yet.
    }
    GravaLog("   Esperando Estado");
    EsperarEscPonto(100);
  }
}

// ---- Identification ----

std::string TOrvoECFSweda::NumVersao() {
  if (fsModeloSweda == ' ') {
    const std::string r = EnviaComando("271");
    if (ComecaSweda(r, ".+C") && CaractereSweda(r, 7) == '1') fsModeloSweda = CaractereSweda(r, 125);
  }
  if (fsNumVersao.empty()) {
    const std::string r = EnviaComando("27G");
    fsNumVersao = ComecaSweda(r, ".+C") && CaractereSweda(r, 7) == 'G' ? CopiaCampo(r, 28, 3) : "0.3";
  }
  return fsNumVersao;
}

TOrvoECFSwedaVersao TOrvoECFSweda::VersaoSweda() {
  if (fsVersaoSweda != swdNenhum) return fsVersaoSweda;
  FModeloStr = "Sweda";
  fsArredonda = false;
  MFD = false;
  Termica = false;
  const std::string v = NumVersao();
  if (v.empty() || fsModeloSweda == ' ') return swdNenhum;
  const std::string m = NomeModeloSweda(fsModeloSweda);
  FModeloStr = rtl::Trim("Sweda " + m);
  fsSubModeloECF = m;
  const int64_t numero = NumeroDaVersaoSweda(v);
  if (numero == 0) return swdNenhum;
  if (fsModeloSweda < 'F') {
    if (numero <= 9) {
      fsVersaoSweda = swdA;
      fsArredonda = true;
      FModeloStr += " (A)";
    } else if (numero <= 11) {
      fsVersaoSweda = swdB;
      fsArredonda = numero == 10;
      FModeloStr += " (B)";
    } else {
      fsVersaoSweda = swdC;
      FModeloStr += " (C)";
    }
  } else if (fsModeloSweda == 'F') {
    fsVersaoSweda = swdD;
    FModeloStr += " (D)";
  } else {
    fsVersaoSweda = swdST;
    FModeloStr += " (ST)";
    MFD = true;
    Termica = true;
    const std::string r = EnviaComando("27H");
    fsNumVersao = ComecaSweda(r, ".+C") && CaractereSweda(r, 7) == 'H' ? CopiaCampo(r, 28, 12) : "0.3";
  }
  return fsVersaoSweda;
}

void TOrvoECFSweda::Ativar() {
  ExigirPortaSerial();
  TOrvoECFClass::Ativar();
  fsNumVersao.clear();
  fsNumECF.clear();
  fsNumCRO.clear();
  fsSubModeloECF.clear();
  fsModeloSweda = ' ';
  FModeloStr = "Sweda";
  fsVersaoSweda = swdNenhum;
  fsArredonda = false;
  fsEsperaMinima = 0;
  try {
    Device()->Serial().Purge();
    VersaoSweda();
    if (VersaoSweda() == swdNenhum) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
  } catch (...) {
    Desativar();
    throw;
  }
}

// ---- Registers ----
// Every register's reply begins with its mark (".+C", ".+T"): a reply without it holds nothing of
// that register and is the unreadable-answer error, never an empty counter or a zero total.

std::string TOrvoECFSweda::ContadorMFD(const std::string& cmdMFD, int posMFD, int tamMFD, const std::string& cmd,
                                       int pos, int tam, int largura, bool somenteMFD, std::string_view campo) {
  // A printer without MFD keeps no such counter: empty after the same pauses as a failed read.
  // A reply of no register is asked again, and the last one is the error when none came right.
  std::string ilegivel;
  for (int tentativa = 0; tentativa < 3; ++tentativa) {
    if (MFD || !somenteMFD) {
      const std::string r = EnviaComando(MFD ? cmdMFD : cmd);
      if (ComecaSweda(r, ".+C"))
        return ContadorEscPonto(CopiaCampo(r, MFD ? posMFD : pos, MFD ? tamMFD : tam), largura, campo);
      ilegivel = r;
    }
    EsperarEscPonto(100);
  }
  if (MFD || !somenteMFD) RespostaIlegivel(campo, ilegivel);
  return "";
}

std::string TOrvoECFSweda::NumCupom() { return ContadorMFD("27H", 73, 6, "271", 14, 4, 6, false, "COO"); }
std::string TOrvoECFSweda::NumCCF() { return ContadorMFD("27H", 61, 6, "271", 121, 4, 6, false, "CCF"); }
std::string TOrvoECFSweda::NumGNF() { return ContadorMFD("27H", 49, 6, "271", 117, 4, 6, false, "GNF"); }
std::string TOrvoECFSweda::NumGRG() { return ContadorMFD("27H", 55, 6, "", 0, 0, 6, true, "GRG"); }
std::string TOrvoECFSweda::NumCDC() { return ContadorMFD("27H", 79, 4, "", 0, 0, 4, true, "CDC"); }

std::string TOrvoECFSweda::NumCRO() {
  if (fsNumCRO.empty()) {
    const bool deB = VersaoSweda() >= swdB;
    const std::string r = RegistroEscPonto(deB ? "27G" : "279", ".+C", "CRO");
    fsNumCRO = ContadorEscPonto(CopiaCampo(r, deB ? 16 : 116, 4), 4, "CRO");
  }
  return fsNumCRO;
}

std::string TOrvoECFSweda::NumECF() {
  if (fsNumECF.empty()) {
    fsNumECF = ContadorEscPonto(CopiaCampo(RegistroEscPonto("27F", ".+C", "NumECF"), 4, 3), 4, "NumECF");
  }
  return fsNumECF;
}

std::string TOrvoECFSweda::NumCRZ() { return CopiaCampo(RegistroEscPonto("271", ".+C", "CRZ"), 41, 4); }

std::string TOrvoECFSweda::NumCOOInicial() {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  if (v == swdA) return CopiaCampo(RegistroEscPonto("271", ".+C", "COOInicial"), 14, 4);
  if (v >= swdB && v <= swdD) return CopiaCampo(RegistroEscPonto("27G", ".+C", "COOInicial"), 8, 4);
  return CopiaCampo(RegistroEscPonto("27H", ".+C", "COOInicial"), 49, 6);
}

int32_t TOrvoECFSweda::NumUltItem() {
  const std::string r = RegistroEscPonto("28", ".+0", "NumUltItem");
  const std::string campo = CopiaCampo(r, 7, 3);
  if (rtl::Trim(campo).empty()) RespostaIlegivel("NumUltItem", campo);
  return static_cast<int32_t>(InteiroDaResposta(campo, "NumUltItem"));
}

std::string TOrvoECFSweda::NumReducoesZRestantes() {
  return foundation::InteiroComZeros(3693 - InteiroDaResposta(NumCRZ(), "CRZ"), 4);
}

std::string TOrvoECFSweda::NumSerie() {
  const TOrvoECFSwedaVersao v = VersaoSweda();
  if (v == swdST) return rtl::Trim(CopiaCampo(RegistroEscPonto("27H", ".+C", "NumSerie"), 8, 21));
  if (v >= swdB) return rtl::Trim(CopiaCampo(RegistroEscPonto("273", ".+C", "NumSerie"), 13, 9));
  return rtl::Trim(CopiaCampo(RegistroEscPonto("272", ".+C", "NumSerie"), 8, 11));
}

void TOrvoECFSweda::LerUsuarios() {
  fsCNPJ.clear();
  fsIE.clear();
  fsIM.clear();
  fsUsuarioAtual.clear();
  for (char letra = 'H'; letra <= 'L'; ++letra) {
    // A blank slot is one not in use; a reply of no slot could hide the current user.
    const std::string r = RegistroEscPonto(std::string("29") + letra, ".+T", "Usuario");
    if (rtl::Trim(CopiaCampo(r, 8, 22)).empty()) continue;
    fsCNPJ = CopiaCampo(r, 8, 22);
    fsIE = CopiaCampo(r, 30, 21);
    fsIM = CopiaCampo(r, 51, 16);
    const char slot = CaractereSweda(r, 7);
    fsUsuarioAtual = slot >= 'H' && slot <= 'L' ? foundation::InteiroComZeros(slot - 'H' + 1, 4) : "";
  }
}

std::string TOrvoECFSweda::CNPJ() {
  LerUsuarios();
  return fsCNPJ;
}
std::string TOrvoECFSweda::IE() {
  LerUsuarios();
  return fsIE;
}
std::string TOrvoECFSweda::IM() {
  LerUsuarios();
  return fsIM;
}
std::string TOrvoECFSweda::UsuarioAtual() {
  LerUsuarios();
  return fsUsuarioAtual;
}

std::string TOrvoECFSweda::Cliche() {
  // A part whose reply is not of the table is no header without those lines.
  std::string texto;
  std::string r = RegistroEscPonto("291", ".+T", "Cliche");
  texto += CopiaCampo(r, 12, 40) + "\r\n" + CopiaCampo(r, 53, 40) + "\r\n";
  r = RegistroEscPonto("292", ".+T", "Cliche");
  texto += CopiaCampo(r, 9, 40) + "\r\n" + CopiaCampo(r, 50, 40) + "\r\n";
  r = RegistroEscPonto("293", ".+T", "Cliche");
  texto += CopiaCampo(r, 9, 40);
  return texto;
}

std::string TOrvoECFSweda::Resposta28() { return EnviaComando("28"); }

TDateTime TOrvoECFSweda::DataHora() {
  const std::string r = Resposta28();
  const int p = MarcaDoStatusEscPonto(r, "DataHora");
  return DataDoECFEscPonto("DataHora", CopiaCampo(r, p + 1, 2), CopiaCampo(r, p + 3, 2), CopiaCampo(r, p + 5, 2),
                           CopiaCampo(r, p + 7, 2), CopiaCampo(r, p + 9, 2));
}

TDateTime TOrvoECFSweda::DataMovimento() {
  // A reply that is not the register asked for holds no day of movement: never today's in its place.
  const std::string r = RegistroEscPonto("271", ".+C", "DataMovimento");
  return DataDoECFEscPonto("DataMovimento", CopiaCampo(r, 8, 2), CopiaCampo(r, 10, 2), CopiaCampo(r, 12, 2));
}

TDateTime TOrvoECFSweda::DataHoraSB() {
  // The reply names its register by its "H": one without it holds no date of the basic software.
  const std::string r = EnviaComando("29H");
  if (r.find('H') == std::string::npos) RespostaIlegivel("DataHoraSB", r);
  const int b = MFD ? 71 : 67;
  return DataDoECFEscPonto("DataHoraSB", CopiaCampo(r, b, 2), CopiaCampo(r, b + 2, 2), CopiaCampo(r, b + 4, 2),
                           CopiaCampo(r, b + 6, 2), CopiaCampo(r, b + 8, 2));
}

double TOrvoECFSweda::TotalRegistro(const std::string& cmd, int pos, int tam, std::string_view campo) {
  return ValorSweda(RegistroEscPonto(cmd, ".+C", campo), pos, tam, campo);
}

namespace {
// The day's totals stand in registers 271 (sales), 272 (ISSQN), 273 (ICMS non-taxed, never below
// zero), 277 (change), 27F (surcharges) and 27J (ISSQN non-taxed).
enum FormaSweda { kValor, kNuncaNegativo };
constexpr TRegistroTotalizador kTotalizadoresSweda[] = {
    {totGrandeTotal, "271", 20, 17},
    {totVendaBruta, "271", 45, 12},
    {totDescontos, "271", 93, 12},
    {totAcrescimos, "27F", 12, 12},
    {totAcrescimosISSQN, "27F", 44, 12},
    {totCancelamentosISSQN, "272", 28, 12},
    {totDescontosISSQN, "272", 44, 12},
    {totTroco, "277", 56, 12},
    {totIsencao, "273", 22, 12, kNuncaNegativo},
    {totNaoTributado, "273", 34, 12, kNuncaNegativo},
    {totSubstituicaoTributaria, "273", 46, 12, kNuncaNegativo},
    {totIsencaoISSQN, "27J", 80, 12},
    {totNaoTributadoISSQN, "27J", 44, 12},
    {totSubstituicaoTributariaISSQN, "27J", 8, 12},
};
}  // namespace

TTabelaTotalizadores TOrvoECFSweda::Totalizadores() { return kTotalizadoresSweda; }
double TOrvoECFSweda::LerTotalizador(const TRegistroTotalizador& Linha) {
  const double valor = TotalRegistro(Linha.Registro, Linha.Inicio, Linha.Tamanho, NomeTotalizador(Linha.Totalizador));
  return Linha.Forma == kNuncaNegativo ? std::max(0.0, valor) : valor;
}

double TOrvoECFSweda::Total(TTotalizador Totalizador) {
  if (Totalizador != totCancelamentos) return TOrvoECFClass::Total(Totalizador);
  const std::string r = RegistroEscPonto("271", ".+C", "TotalCancelamentos");
  return ValorSweda(r, 61, 12, "TotalCancelamentos") + ValorSweda(r, 77, 12, "TotalCancelamentosISSQN");
}

// The status record "28" is marked by its "!": a reply without it holds none of the record's
// fields (no subtotal of 0, nothing paid, no "not in summer time", no state).
double TOrvoECFSweda::Subtotal() {
  const std::string r = Resposta28();
  return ValorSweda(r, MarcaDoStatusEscPonto(r, "Subtotal") - 24, 12, "Subtotal");
}

double TOrvoECFSweda::TotalPago() {
  if (fsTotalPago >= 0) return fsTotalPago;
  const std::string r = Resposta28();
  const int p = MarcaDoStatusEscPonto(r, "TotalPago");
  const size_t posStatus = VersaoSweda() >= swdB ? 10 : 7;
  if (std::toupper(static_cast<unsigned char>(CaractereSweda(r, posStatus))) != 'P') return 0;
  const double pago =
      foundation::ArredondarSimples(ValorSweda(r, p - 24, 12, "Subtotal") - ValorSweda(r, p + 52, 12, "Saldo"), -2);
  return pago > 0 ? pago : 0;
}

bool TOrvoECFSweda::GavetaAberta() {
  return ComecaSweda(RegistroEscPonto(fsModeloSweda == 'B' ? "22" : "43", ".+G", "GavetaAberta"), ".+G000");
}

bool TOrvoECFSweda::PoucoPapel() {
  fsOldSeq.clear();
  return CaractereSweda(EnviaComando("23"), 6) == '5';
}

bool TOrvoECFSweda::ChequePronto() { return CaractereSweda(EnviaComando("23"), 5) == '0'; }

bool TOrvoECFSweda::HorarioVerao() {
  const std::string r = Resposta28();
  return CaractereSweda(r, static_cast<size_t>(MarcaDoStatusEscPonto(r, "HorarioVerao") + 11)) == 'S';
}

TOrvoECFEstado TOrvoECFSweda::Estado() {
  FEstado = devices::estNaoInicializada;
  if (!Ativo()) return FEstado;
  FEstado = devices::estDesconhecido;
  const std::string r = Resposta28();
  const int p = MarcaDoStatusEscPonto(r, "Estado");
  const int posStatus = fsVersaoSweda >= swdB ? 10 : 7;
  const char s = static_cast<char>(std::toupper(static_cast<unsigned char>(CaractereSweda(r, posStatus))));
  std::string d = rtl::Trim(CopiaCampo(r, posStatus + 1, 8));
  std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const double v1 = ValorSweda(r, p - 24, 12, "Subtotal");
  const double v2 = ValorSweda(r, p + 52, 12, "Saldo");
  const double v3 = ValorSweda(r, p + 64, 12, "ValorNaoFiscal");
  const char f1 = CaractereSweda(r, p + 76);
  const char f2 = CaractereSweda(r, p + 77);
  const bool livre = s == 'C' || s == 'E';
  if (livre && f2 == 'S')
    FEstado = devices::estBloqueada;
  else if (livre && f2 == 'F')
    FEstado = devices::estRequerZ;
  else if (livre && f1 == 'F')
    FEstado = devices::estRequerX;
  else if (livre)
    FEstado = devices::estLivre;
  else if (d == "N.FISCAL" && v3 > 0)
    FEstado = devices::estNaoFiscal;
  else if (d == "N.FISCAL" || d == "LEIT. X")
    FEstado = devices::estRelatorio;
  else if (fsTotalPago >= 0 || (v1 != 0 && v1 != v2))
    FEstado = devices::estPagamento;
  else if (d == "VENDAS")
    FEstado = devices::estVenda;
  return FEstado;
}

void RegistrarDriverSweda() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfSweda), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(new TOrvoECFSweda(&ecf));
  });
}

}  // namespace orvo::ecf
