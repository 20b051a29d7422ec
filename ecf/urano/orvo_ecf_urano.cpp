// ecf/urano/orvo_ecf_urano.cpp — the Urano driver: construction, the frame, the exchange with
// the status character, activation, the "24" registers, the state and the tables.
#include "ecf/urano/orvo_ecf_urano.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

void PausaUrano(int ms) { PausaDoECF(ms); }

std::string DoisUrano(int n) { return foundation::InteiroComZeros(n, 2); }

// A number of the printer with its first mark (`marca`) taken as the decimal separator.
double NumeroUrano(const std::string& texto, char marca) {
  std::string t = rtl::Trim(texto);
  const size_t p = t.find(marca);
  if (p != std::string::npos) t[p] = rtl::FormatSettings().DecimalSeparator;
  return NumeroDaResposta(t);
}

}  // namespace

// ---- Construction ----

TOrvoECFUrano::TOrvoECFUrano(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) Device()->SetHandShake(devices::hsRTS_CTS);
  FModeloStr = "Urano";
  RFDID = "UR";
}

TOrvoECFUrano::~TOrvoECFUrano() = default;

// ---- The frame and the exchange ----

std::string TOrvoECFUrano::MontaFrame(const std::string& cmd) {
  return cmd.empty() ? std::string() : std::string("\x1B" "f") + cmd;
}

std::string TOrvoECFUrano::MensagemStatus(const std::string& Resposta) {
  if (Resposta.empty()) return "Nenhuma resposta do ECF";
  const auto s = static_cast<unsigned char>(Resposta[0]);
  switch (s) {
    case '!': return "";
    case '"': return "Cancelamento inválido";
    case '#': return "Abertura do Dia inválida";
    case '$': return "Aliquota inexistente";
    case '%': case '\'': case ')': return "Erro na gravação da Memoria Fiscal";
    case '(': return "Impressora em intervenção técnica";
    case '*': return "Indice de Aliquota inválido";
    case ',': case '=': return "Desconto Inválido";
    case '/': return "Violaçao da memoria RAM";
    case '0': return "Comando aceito apenas durante Interveção Técnica";
    case '2': return "Fechamendo do dia (Redução Z) não realizada";
    case '3': return "Fechamendo do dia (Redução Z) já realizada";
    case '4': return "Comando fora da sequência";
    case '5': return "Venda não iniciada (Abra o Cupom)";
    case '6': return "Não houve pagamento";
    case '7': return "Cupom já totalizado";
    case '8': return "Comando inexistente";
    case '9': return "TimeOut de transmissão de Comando";
    case '?': return "Cancelamento de Cupom Inválido";
    case 'A': return "Alteração do Horário de Verão não permitida nesse momento";
    case 'B': return "Aliquota já programada";
    case 'E': return "Memória fiscal cheia";
    case 'G': return "Código de Produto inválido";
    case 'H': return "Limite do Valor Total por Item ultrapassado";
    case 'I': return "Cabeçalho já impresso";
    case 'J': return "Alteração do Horário de Verão, somente após Redução Z";
    case 'K': return "Alteração do Horário de Verão, permitida apenas 1 vez ao dia";
    case 'L': return "Relógio Inconsistente";
    case 'R': return "Falta Papel para autenticar documento";
    case 'S': return "Não há item a descontar";
    case 'T': return "Item a cancelar inexistente";
    case 'U': return "Item já cancelado";
    case 'W': return "Falta de Papel";
    case 'X': return "Acrescimo no SubTotal inválido";
    case 'Y': return "Desconto no SubTotal inválido";
    case '[': return "Total do Item Vendido resulta em Zero";
    case ']': return "Indice de Forma de Pagamento inválido";
    case '^': return "Indice de Forma de Pagamento já programado";
    case '`': return "Limite de autenticação alcançado";
    case 'a': return "Indice de Forma de Pagamento não programado";
    case 'b': return "Valor Unitário inválido";
    case 'c': return "Quantidade inválida";
    case 'd': return "Aliquota inválida";
    case 'i': return "Vinculado não encontrado";
    case 'j': return "Valor da Aliquota inválido";
    case 'm': return "Número de Vinculados por cupom, excedido";
    case 'n': return "Vinculado cheio";
    case 'o': return "Acrescimo financeiro não habilitado";
    default: return "Erro retornado pelo ECF: " + foundation::InteiroComZeros(s, 2);
  }
}

std::string TOrvoECFUrano::EnviaComando_ECF(const std::string& cmd) {
  rtl::ScopeExit zerar([this]() noexcept { fsBytesResp = 0; });
  ComandoEnviado.clear();
  RespostaComando.clear();
  const bool semStatus = cmd == "23XXXXX" || cmd.rfind("27", 0) == 0;
  const std::string pacote = MontaFrame(cmd);
  TransmitirQuadro(pacote);
  PausaUrano(300);
  LerResposta();
  if (semStatus) return RespostaComando;
  const std::string texto = MensagemStatus(RespostaComando);
  if (!texto.empty()) {
    if (!RespostaComando.empty() && RespostaComando[0] == 'W') {
      TratarFimDePapel();
      return RespostaComando.substr(1);
    }
    throw EOrvoECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() + "\n\n" + texto);
  }
  PausaUrano(IntervaloAposComando);
  return RespostaComando.substr(1);
}

bool TOrvoECFUrano::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  if (fsBytesResp < 0) return true;
  return static_cast<int32_t>(Retorno.size()) >= fsBytesResp + 1;
}

void TOrvoECFUrano::Ativar() {
  if (!AtivarSerial("\r\n")) return;
  fsNumVersao.clear();
  fsNumECF.clear();
  fsNumCRO.clear();
  fsArredonda = ' ';
  IdentificaConsumidorRodape = true;
  try {
    if (NumVersao().empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
  } catch (...) {
    Desativar();
    throw;
  }
}

// ---- Registers ----

std::string TOrvoECFUrano::RetornaInfoECF(const std::string& Registrador) {
  fsBytesResp = 21;
  return rtl::Trim(EnviaComando("24" + Registrador + "XXXXX"));
}

double TOrvoECFUrano::LerValorRegistrador(const std::string& Registrador) {
  return std::round(NumeroUrano(RetornaInfoECF(Registrador), '.') * 100) / 100;
}

TDateTime TOrvoECFUrano::DataHora() {
  const std::string data = CopiaCampo(RetornaInfoECF("27"), 1, 8);
  const std::string hora = RetornaInfoECF("28");
  // Each part two digits: anything else is the named error.
  const auto numero = [](const std::string& t, std::string_view campo) {
    if (t.size() != 2) RespostaIlegivel(campo, t);
    return static_cast<uint16_t>(DigitosDaResposta(t, campo));
  };
  TDateTime dia = 0, instante = 0;
  if (data.size() != 8 ||
      !rtl::TryEncodeDate(static_cast<uint16_t>(2000 + numero(data.substr(6, 2), "Ano")),
                          numero(data.substr(3, 2), "Mes"), numero(data.substr(0, 2), "Dia"), dia))
    throw rtl::EConvertError("'" + data + "' is not a valid date");
  if (!rtl::TryEncodeTime(numero(CopiaCampo(hora, 1, 2), "Hora"), numero(CopiaCampo(hora, 4, 2), "Minuto"),
                          numero(CopiaCampo(hora, 7, 2), "Segundo"), 0, instante))
    throw rtl::EConvertError("'" + hora + "' is not a valid time");
  return dia + instante;
}

std::string TOrvoECFUrano::NumCupom() { return RetornaInfoECF("18"); }

std::string TOrvoECFUrano::NumCRO() {
  if (fsNumCRO.empty()) fsNumCRO = RetornaInfoECF("23");
  return fsNumCRO;
}

std::string TOrvoECFUrano::NumECF() {
  if (fsNumECF.empty()) fsNumECF = RetornaInfoECF("26");
  return fsNumECF;
}

std::string TOrvoECFUrano::NumSerie() { return RetornaInfoECF("25"); }

std::string TOrvoECFUrano::NumVersao() {
  if (fsNumVersao.empty()) fsNumVersao = RetornaInfoECF("97");
  return fsNumVersao;
}

std::string TOrvoECFUrano::CNPJ() { return RetornaInfoECF("30"); }
std::string TOrvoECFUrano::IE() { return RetornaInfoECF("31"); }
std::string TOrvoECFUrano::NumCRZ() { return RetornaInfoECF("24"); }
std::string TOrvoECFUrano::NumGNF() { return RetornaInfoECF("20"); }
std::string TOrvoECFUrano::NumCOOInicial() { return RetornaInfoECF("17"); }
double TOrvoECFUrano::Subtotal() { return LerValorRegistrador("00"); }
namespace {
// Each totaliser is a register of its own.
constexpr TRegistroTotalizador kTotalizadoresUrano[] = {
    {totGrandeTotal, "01"}, {totCancelamentos, "02"},         {totDescontos, "04"}, {totAcrescimos, "05"},
    {totIsencao, "13"},     {totNaoTributado, "14"},          {totSubstituicaoTributaria, "15"},
};
}  // namespace

TTabelaTotalizadores TOrvoECFUrano::Totalizadores() { return kTotalizadoresUrano; }
double TOrvoECFUrano::LerTotalizador(const TRegistroTotalizador& Linha) { return LerValorRegistrador(Linha.Registro); }

double TOrvoECFUrano::Total(TTotalizador Totalizador) {
  if (Totalizador != totVendaBruta) return TOrvoECFClass::Total(Totalizador);
  return GrandeTotal() - LerValorRegistrador("32");
}
double TOrvoECFUrano::TotalPago() { return fsTotalPago; }

TOrvoECFEstado TOrvoECFUrano::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  const std::string r = EnviaComando("23XXXXX");
  const char c = r.empty() ? '\0' : r[0];
  switch (c) {
    case '2': FEstado = devices::estRequerZ; break;
    case 'v': FEstado = devices::estLivre; break;
    case 'w': FEstado = devices::estVenda; break;
    case 'x': case 'y': FEstado = devices::estPagamento; break;
    case '|': FEstado = devices::estBloqueada; break;
    case '}': case '~': case '\x7F': FEstado = devices::estRelatorio; break;
    default: FEstado = devices::estDesconhecido; break;
  }
  return FEstado;
}

// The paper sensor answers "1" (low) or "0"; anything else is no answer, never plenty of paper.
bool TOrvoECFUrano::PoucoPapel() { return SimNaoDaResposta(EnviaComando("271XXXXX"), "1", "0", "PoucoPapel"); }
bool TOrvoECFUrano::GavetaAberta() { return false; }
bool TOrvoECFUrano::HorarioVerao() { return false; }
bool TOrvoECFUrano::Arredonda() { return false; }

// ---- Tables ----

TOrvoECFAliquota* TOrvoECFUrano::AchaICMSAliquota(std::string& AliquotaICMS) {
  const char primeiro = AliquotaICMS.empty() ? '\0' : AliquotaICMS[0];
  switch (primeiro) {
    case 'F':
      AliquotaICMS = "16";
      return nullptr;
    case 'I':
      AliquotaICMS = "17";
      return nullptr;
    case 'N':
      AliquotaICMS = "18";
      return nullptr;
    case 'T':
      AliquotaICMS = "T" + foundation::PreencherComZeros(CopiaCampo(AliquotaICMS, 2, 2), 2);
      break;
    default:
      break;
  }
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

void TOrvoECFUrano::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  try {
    for (int i = 0; i <= 6; ++i) {
      fsBytesResp = 21;
      // One reading of the register gives both: the type letter at its 4th character and the
      // rate in the characters around it (the letter is no part of the number).
      std::string dados = EnviaComando("24" + DoisUrano(34 + i) + "XXXXX");
      const bool issqn = CopiaCampo(dados, 4, 1) == "S";
      if (dados.size() >= 4 && std::isalpha(static_cast<unsigned char>(dados[3]))) dados.erase(3, 1);
      const double aliquota = NumeroUrano(dados, ',');
      if (aliquota <= 0) continue;
      auto* a = new TOrvoECFAliquota();
      a->Indice = DoisUrano(i);
      a->Aliquota = aliquota;
      if (issqn) a->SetTipo('S');
      FAliquotas->Add(a);
    }
  } catch (...) {
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFUrano::LerTotaisAliquota() {
  TOrvoECFAliquotas& lista = Aliquotas();
  for (int n = 0; n < lista.Count(); ++n) lista[n]->Total = LerValorRegistrador(DoisUrano(6 + n));
}

namespace {

// Descriptions at characters 1-22 of the registers from `primeiro`, one entry per non-empty one.
template <class Entrada, class Lista>
void CarregarDescricoesUrano(Lista& lista, int primeiro, int quantos, const std::function<std::string(int)>& ler) {
  for (int i = 0; i < quantos; ++i) {
    const std::string descricao = rtl::Trim(rtl::Cp1252ToUtf8(CopiaCampo(ler(primeiro + i), 1, 22)));
    if (descricao.empty()) continue;
    auto* e = new Entrada();
    e->Indice = DoisUrano(i);
    e->Descricao = descricao;
    lista->Add(e);
  }
}

}  // namespace

void TOrvoECFUrano::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  try {
    CarregarDescricoesUrano<TOrvoECFFormaPagamento>(FFormasPagamento, 42, 10, [this](int r) {
      fsBytesResp = 21;
      return EnviaComando("24" + DoisUrano(r) + "XXXXX");
    });
  } catch (...) {
    FFormasPagamento.reset();
    throw;
  }
}

void TOrvoECFUrano::LerTotaisFormaPagamento() {
  TOrvoECFFormasPagamento& lista = FormasPagamento();
  for (int n = 0; n < lista.Count(); ++n) lista[n]->Total = LerValorRegistrador(DoisUrano(52 + n));
}

void TOrvoECFUrano::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  try {
    CarregarDescricoesUrano<TOrvoECFComprovanteNaoFiscal>(FComprovantesNaoFiscais, 62, 15, [this](int r) {
      fsBytesResp = 21;
      return EnviaComando("24" + DoisUrano(r) + "XXXXX");
    });
  } catch (...) {
    FComprovantesNaoFiscais.reset();
    throw;
  }
}

void TOrvoECFUrano::SemComando(const char* operacao) {
  GravaLog(std::string("   ") + operacao + ": a impressora " + ModeloStr() + " não tem esse comando; nada foi enviado");
}

void TOrvoECFUrano::ProgramaFormaPagamento(std::string&, bool, const std::string&) {
  SemComando("ProgramaFormaPagamento");
}

void TOrvoECFUrano::ProgramaComprovanteNaoFiscal(std::string&, const std::string&, const std::string&) {
  SemComando("ProgramaComprovanteNaoFiscal");
}

// ---- Registration ----

void RegistrarDriverUrano() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfUrano), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFUrano>(&ecf));
  });
}

}  // namespace orvo::ecf
