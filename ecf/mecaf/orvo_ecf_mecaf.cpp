// ecf/mecaf/orvo_ecf_mecaf.cpp — the Mecaf driver: construction, the frame, the exchange with
// its "+"/"-" replies and error table, activation, the status bytes and the state, the "34M"
// registers and the printer's tables.
#include "ecf/mecaf/orvo_ecf_mecaf.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

void PausaMecaf(int ms) { PausaDoECF(ms); }

// A whole number the caller gives (a position): `padrao` when it is none.
int64_t InteiroMecaf(const std::string& texto, int64_t padrao) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || !foundation::ContemSoDigitos(t) || t.size() > 18) return padrao;
  return std::stoll(t);
}

// A status byte of the printer's answer, two hexadecimal digits.
int HexaMecaf(const std::string& texto, std::string_view campo) {
  return static_cast<int>(HexaDaResposta(texto, campo));
}

// A counter of the printer's answer written again with zeros to `largura` digits.
std::string ContadorMecaf(const std::string& texto, std::string_view campo, int largura) {
  return foundation::InteiroComZeros(InteiroDaResposta(texto, campo), largura);
}

// The date `campo` of the printer's answer from its day, month and two-digit year (the century as
// the system's short date format reads it): a blank date is none (0); a part that is not two
// digits, or parts that make no day of the calendar (31/02, month 13), are the named error.
TDateTime DataMecaf(const std::string& dia, const std::string& mes, const std::string& ano, std::string_view campo) {
  if (rtl::Trim(dia + mes + ano).empty()) return 0;
  const int64_t d = DigitosDaResposta(dia, "Dia"), m = DigitosDaResposta(mes, "Mes"), a = DigitosDaResposta(ano, "Ano");
  return DataCurtaDaResposta(a, m, d, campo, dia + "/" + mes + "/" + ano);
}

bool BitMecaf(int byte, int bit) { return (byte >> bit & 1) != 0; }

// An amount of the printer: integer cents.
double ValorMecaf(const std::string& campo) {
  return std::round(NumeroDaResposta(rtl::Trim(campo))) / 100.0;
}

std::string DoisMecaf(int64_t n) { return foundation::InteiroComZeros(n, 2); }

// A sign between a grave and an acute accent, as the printer's messages mark them.
std::string Marcado(const char* sinal) { return std::string("`") + sinal + "\u00B4"; }

template <class Existe>
std::string IndiceLivreMecaf(const std::string& Posicao, int primeiro, int ultimo, int primeiroLivre, Existe existe,
                             const char* mensagem) {
  const int64_t dada = InteiroMecaf(Posicao, -1);
  if (dada >= primeiro && dada <= ultimo) return DoisMecaf(dada);
  for (int i = primeiroLivre; i <= ultimo; ++i)
    if (!existe(DoisMecaf(i))) return DoisMecaf(i);
  throw EOrvoECFErro(mensagem);
}

}  // namespace

// ---- Construction ----

TOrvoECFMecaf::TOrvoECFMecaf(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  if (Device()) Device()->SetHandShake(devices::hsRTS_CTS);
  FModeloStr = "Mecaf";
  Colunas = 40;
}

TOrvoECFMecaf::~TOrvoECFMecaf() = default;

// ---- The frame and the exchange ----

std::string TOrvoECFMecaf::MontaFrame(const std::string& cmd) { return std::string("\x02\x1B$") + cmd + "\x03"; }

std::string TOrvoECFMecaf::MensagemErro(int32_t Codigo) {
  switch (Codigo) {
    case 1: return "Cabeçalho contém caracteres inválidos";
    case 2: return "Comando inexistente";
    case 3: return "Valor não numérico em campo numérico";
    case 4: return "Caracteres inválidos no Comando";
    case 5: return "Campo deve iniciar com " + Marcado("@") + ", " + Marcado("&") + " ou " + Marcado("%");
    case 6: return "Campo deve iniciar com " + Marcado("$") + ", " + Marcado("#") + " ou " + Marcado("?");
    case 7: return "O intervalo é inconsistente";
    case 9: return "A palavra TOTAL não é aceita";
    case 10: return "A sintaxe do comando está errada";
    case 11: return "Excedeu o nº máximo de linhas permitidas pelo comando";
    case 12: return "O terminador enviado não está obedecendo o protocolo de comunicação";
    case 13: return "O checksum enviado está incorreto";
    case 14:
      return "A situação tributária deve iniciar com " + Marcado("T") + ", " + Marcado("F") + "," + Marcado("I") +
             " ou \u00B4N\u00B4";
    case 16: return "Data Inválida";
    case 17: return "Hora Inválida";
    case 18: return "Aliquota não programada ou fora do Intervalo";
    case 20: return "Comando só aceito em Intervenção Fiscal";
    case 21: return "Comando só aceito em Modo Normal";
    case 22: return "Necessário abrir cupom";
    case 23: return "Comando não aceito durante Cupom Fiscal";
    case 26: return "O relógio já está em horário de verão";
    case 27: return "O relógio não está em horário de verão";
    case 28: return "Necessário realizar Redução Z";
    case 29: return "Fechamento diário (Redução Z) já realizada";
    case 31: return "Item inexistente ou já cancelado";
    case 32: return "Cupom anterior não pode ser cancelado";
    case 33: return "Detectado falta de papel";
    case 37: return "Necessário realizar intervenção fiscal";
    case 38:
      return "Memória fiscal não permite mais realizar vendas. Só é possível efetuar Leitura X ou da Mem.Fiscal.";
    case 39:
      return "OCORREU ALGUM PROBLEMA NA MEMORIA FISCAL. Será necessário realizar uma Intervenção Técnica Só é "
             "possível efetuar Leitura X ou da Mem.Fiscal.";
    case 40: return "Necessário programar a Data do Relógio";
    case 41: return "Número máximo de itens por cupom ultrapassado";
    case 44: return "Impressora em Estado de impressão de cheque";
    case 46: return "Necessário inserir o cheque";
    case 47: return "Necessário inserir nova bobina";
    case 48: return "Necessário executar uma Leitura X";
    case 49: return "Detectado algum problema na Impressora. Papel encravado, sobretensão, etc...";
    case 50: return "Cupom já foi totalizado";
    case 53: return "Ocorreu erro de gravação na memória fiscal";
    case 58: return "Falta completar valor do pagamento";
    case 61: return "Troco não realizado";
    case 63: return "Impressora não está respondendo";
    default: return "Erro retornado pelo ECF: " + std::to_string(Codigo);
  }
}

std::string TOrvoECFMecaf::EnviaComando_ECF(const std::string& cmd) {
  ComandoEnviado.clear();
  RespostaComando.clear();
  const std::string frame = MontaFrame(cmd);
  TransmitirQuadro(frame);
  PausaMecaf(20);
  LerResposta();
  int32_t codigo = 0;
  const std::string resultado = ExtraiResposta(RespostaComando, codigo);
  if (resultado.empty() || resultado[0] != '-') {
    // Code 01 of an accepted command is the paper near its end; in the reply to a register
    // read the same positions are the register's data, which say nothing of the paper.
    if (!resultado.empty() && resultado[0] == '+' && codigo == 1 && cmd.rfind("34M", 0) != 0) AvisarPoucoPapel();
    PausaMecaf(IntervaloAposComando);
    return resultado;
  }
  const std::string mensagem = "Erro retornado pela Impressora: " + ModeloStr() + "\n\n" + MensagemErro(codigo);
  if (codigo == 33) {
    TratarFimDePapel();
    return resultado;
  }
  throw EOrvoECFSemResposta(mensagem);
}

std::string TOrvoECFMecaf::ExtraiResposta(const std::string& Recebido, int32_t& Codigo) {
  const std::string resultado = Recebido.size() >= 2 ? Recebido.substr(1, Recebido.size() - 2) : std::string();
  // An accepted command's reply may carry a register's data where a refusal carries its code.
  const std::string codigo = CopiaCampo(resultado, 6, 2);
  Codigo = !resultado.empty() && resultado[0] == '-' ? static_cast<int32_t>(InteiroDaResposta(codigo, "CodigoErro"))
                                                     : static_cast<int32_t>(InteiroMecaf(codigo, 0));
  return resultado;
}

bool TOrvoECFMecaf::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  return !Retorno.empty() && Retorno.back() == '\x03';
}

void TOrvoECFMecaf::Ativar() {
  if (!AtivarSerial("\n")) return;
  fsNumVersao.clear();
  fsNumECF.clear();
  fsNumCRO.clear();
  fsCNPJ.clear();
  fsIE.clear();
  fsArredonda = ' ';
  try {
    if (NumVersao().empty()) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
    if (FirmwareNovo()) Colunas = 48;
    if (fsNumVersao.find("302") != std::string::npos) Colunas = 40;
  } catch (...) {
    Desativar();
    throw;
  }
}

bool TOrvoECFMecaf::FirmwareNovo() {
  const std::string v = NumVersao();
  for (const char* grupo : {"201", "301", "400", "302"})
    if (v.find(grupo) != std::string::npos) return true;
  return false;
}

// ---- Status and registers ----

std::string TOrvoECFMecaf::Registrador(int numero) {
  const std::string r = EnviaComando("34M" + DoisMecaf(numero));
  return !r.empty() && r[0] == '+' ? r : std::string();
}

double TOrvoECFMecaf::ValorRegistrador(int numero, int inicio, int tamanho) {
  return ValorMecaf(CopiaCampo(Registrador(numero), inicio, tamanho));
}

TOrvoECFMecaf::Status TOrvoECFMecaf::LerStatus() {
  const std::string r = EnviaComando("32");
  Status s;
  s.S1 = HexaMecaf(CopiaCampo(r, 6, 2), "S1");
  s.S2 = HexaMecaf(CopiaCampo(r, 8, 2), "S2");
  s.S3 = HexaMecaf(CopiaCampo(r, 10, 2), "S3");
  s.S4 = HexaMecaf(CopiaCampo(r, 12, 2), "S4");
  s.S5 = HexaMecaf(CopiaCampo(r, 14, 2), "S5");
  return s;
}

int TOrvoECFMecaf::LerStatus84() { return HexaMecaf(CopiaCampo(Registrador(84), 6, 2), "Status84"); }

TOrvoECFEstado TOrvoECFMecaf::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  const Status s = LerStatus();
  std::string movimento;
  if (BitMecaf(s.S1, 2)) {
    for (char c : CopiaCampo(Registrador(83), 6, 8))
      if (c != '/') movimento += c;
  }
  if (BitMecaf(s.S1, 5))
    FEstado = devices::estRequerZ;
  else if (BitMecaf(s.S4, 7))
    FEstado = devices::estRequerX;
  else if (BitMecaf(s.S1, 2) && movimento == rtl::FormatDateTime("ddmmyy", rtl::Now()))
    FEstado = devices::estBloqueada;
  else if (BitMecaf(s.S1, 0) && (BitMecaf(s.S5, 1) || BitMecaf(s.S5, 4) || BitMecaf(s.S5, 5)))
    FEstado = devices::estPagamento;
  else if (BitMecaf(s.S1, 0))
    FEstado = devices::estVenda;
  else
    FEstado = (LerStatus84() & 0x07) != 0 ? devices::estRelatorio : devices::estLivre;
  return FEstado;
}

bool TOrvoECFMecaf::GavetaAberta() { return BitMecaf(LerStatus().S3, 1); }
bool TOrvoECFMecaf::PoucoPapel() { return BitMecaf(LerStatus().S3, 6); }
bool TOrvoECFMecaf::HorarioVerao() { return BitMecaf(LerStatus().S1, 6); }
bool TOrvoECFMecaf::ChequePronto() { return BitMecaf(LerStatus().S4, 2); }

bool TOrvoECFMecaf::Arredonda() {
  if (fsArredonda == ' ') fsArredonda = BitMecaf(LerStatus84(), 6) ? 'S' : 'N';
  return fsArredonda == 'S';
}

TDateTime TOrvoECFMecaf::DataHora() {
  const std::string r = EnviaComando("33");
  const std::string d = CopiaCampo(r, 6, 8);
  TDateTime data = DataMecaf(CopiaCampo(d, 1, 2), CopiaCampo(d, 4, 2), CopiaCampo(d, 7, 2), "DataHora");
  if (data == 0) return 0;
  return data + HoraDaResposta(InteiroDaResposta(CopiaCampo(r, 15, 2), "Hora"),
                               InteiroDaResposta(CopiaCampo(r, 18, 2), "Minuto"),
                               InteiroDaResposta(CopiaCampo(r, 21, 2), "Segundo"), "DataHora", CopiaCampo(r, 15, 8));
}

TDateTime TOrvoECFMecaf::DataMovimento() {
  const std::string r = Registrador(83);
  // No day of movement open yet: the register holds zeros.
  if (CopiaCampo(r, 6, 6) == "000000") return 0;
  return DataMecaf(CopiaCampo(r, 6, 2), CopiaCampo(r, 8, 2), CopiaCampo(r, 10, 2), "DataMovimento");
}

namespace {
// A field read as a number and written again with zeros to its width (what is no number, 0).
constexpr int32_t kNumeroComZeros = 1;
// The counters and the serial number are fields of numbered registers.
constexpr TRegistroInformacao kInformacoesMecaf[] = {
    {infNumCupom, "41", 6, 6, kNumeroComZeros}, {infNumCCF, "82", 6, 6}, {infNumCOOInicial, "82", 12, 6},
    {infNumCRZ, "42", 6, 4},                    {infNumSerie, "49", 6, 10},
};
}  // namespace

TTabelaInformacoes TOrvoECFMecaf::Informacoes() { return kInformacoesMecaf; }
std::string TOrvoECFMecaf::LerInformacao(const TRegistroInformacao& Linha) {
  const std::string campo = CopiaCampo(Registrador(std::atoi(Linha.Registro)), Linha.Inicio, Linha.Tamanho);
  return Linha.Forma == kNumeroComZeros ? ContadorMecaf(campo, std::string("Registrador") + Linha.Registro, Linha.Tamanho)
                                        : campo;
}

std::string TOrvoECFMecaf::NumCRO() {
  if (fsNumCRO.empty()) fsNumCRO = ContadorMecaf(CopiaCampo(Registrador(43), 6, 4), "CRO", 4);
  return fsNumCRO;
}

std::string TOrvoECFMecaf::NumECF() {
  if (fsNumECF.empty()) fsNumECF = ContadorMecaf(CopiaCampo(Registrador(48), 6, 6), "NumECF", 4);
  return fsNumECF;
}

std::string TOrvoECFMecaf::NumVersao() {
  if (fsNumVersao.empty()) fsNumVersao = CopiaCampo(Registrador(47), 6, 7);
  return fsNumVersao;
}

void TOrvoECFMecaf::LerCNPJeIE() {
  if (!fsCNPJ.empty()) return;
  const std::string r = Registrador(88);
  fsCNPJ = CopiaCampo(r, 6, 18);
  fsIE = CopiaCampo(r, 24, 15);
}

std::string TOrvoECFMecaf::CNPJ() {
  LerCNPJeIE();
  return fsCNPJ;
}

std::string TOrvoECFMecaf::IE() {
  LerCNPJeIE();
  return fsIE;
}

double TOrvoECFMecaf::Subtotal() { return ValorRegistrador(96, 6, 15); }

double TOrvoECFMecaf::TotalPago() {
  const std::string r = Registrador(97);
  const double pago = ValorMecaf(CopiaCampo(r, 6, 15));
  const double subtotal = Subtotal();
  const double total = !r.empty() && r.back() == '-' ? subtotal - pago : subtotal + pago;
  return std::round(total * 100) / 100;
}

std::string TOrvoECFMecaf::NumGNF() {
  return ContadorMecaf(CopiaCampo(EnviaComando("31"), 352, 4), "GNF", 4);
}

namespace {
// Each totaliser is a field of a numbered register (the ISSQN ones share register 87).
constexpr TRegistroTotalizador kTotalizadoresMecaf[] = {
    {totGrandeTotal, "39", 6, 19},
    {totVendaBruta, "40", 6, 19},
    {totDescontos, "36", 6, 15},
    {totAcrescimos, "37", 6, 15},
    {totCancelamentos, "38", 6, 15},
    {totIsencao, "32", 6, 15},
    {totNaoTributado, "33", 6, 15},
    {totSubstituicaoTributaria, "34", 6, 15},
    {totDescontosISSQN, "87", 6, 15},
    {totAcrescimosISSQN, "87", 21, 15},
    {totCancelamentosISSQN, "87", 36, 15},
};
}  // namespace

TTabelaTotalizadores TOrvoECFMecaf::Totalizadores() { return kTotalizadoresMecaf; }
double TOrvoECFMecaf::LerTotalizador(const TRegistroTotalizador& Linha) {
  return ValorRegistrador(std::atoi(Linha.Registro), Linha.Inicio, Linha.Tamanho);
}

// ---- Tables ----

void TOrvoECFMecaf::CarregaAliquotas() {
  std::string servicos, taxas;
  try {
    servicos = Registrador(86);
    taxas = EnviaComando("30");
  } catch (...) {
    FAliquotas.reset();
    throw;
  }
  // Every field is read before the table is dropped: one that does not read leaves no half table.
  const int altas = HexaMecaf(CopiaCampo(servicos, 8, 2), "ServicosAltas");
  const int baixas = HexaMecaf(CopiaCampo(servicos, 10, 2), "ServicosBaixas");
  int64_t centesimos[16];
  for (int i = 0; i <= 15; ++i)
    centesimos[i] = InteiroDaResposta(CopiaCampo(taxas, 6 + 4 * i, 4), "Aliquota" + DoisMecaf(i));
  TOrvoECFClass::CarregaAliquotas();
  for (int i = 0; i <= 15; ++i) {
    const double aliquota = std::round(static_cast<double>(centesimos[i])) / 100.0;
    if (aliquota <= 0) continue;
    auto* a = new TOrvoECFAliquota();
    a->Indice = "T" + DoisMecaf(i);
    a->Aliquota = aliquota;
    if (i < 8 ? BitMecaf(baixas, i) : BitMecaf(altas, i - 8)) a->SetTipo('S');
    FAliquotas->Add(a);
  }
}

void TOrvoECFMecaf::LerTotaisAliquota() {
  for (TOrvoECFAliquota* a : Aliquotas()) {
    const int64_t numero = InteiroMecaf(CopiaCampo(a->Indice, 2, 2), -1);
    if (numero < 0) continue;
    const std::string r = Registrador(static_cast<int>(numero));
    if (!r.empty()) a->Total = ValorMecaf(CopiaCampo(r, 6, 15));
  }
}

void TOrvoECFMecaf::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
  const std::string valor = NumeroFixo(Aliquota, 4, 2);
  if (Tipo >= 'a' && Tipo <= 'z') Tipo = static_cast<char>(Tipo - 32);
  CarregaAliquotas();
  const std::string indice = IndiceLivreMecaf(
      Posicao, 1, 15, 1, [this](const std::string& i) { return AchaICMSIndice("T" + i) != nullptr; },
      "Não há espaço para programar novas Aliquotas");
  EnviaComando("46" + indice + valor + (Tipo == 'S' ? "001" : "000"));
  auto* a = new TOrvoECFAliquota();
  a->Indice = "T" + indice;
  a->Aliquota = Aliquota;
  if (Tipo == 'S') a->SetTipo('S');
  FAliquotas->Add(a);
}

TOrvoECFAliquota* TOrvoECFMecaf::AchaICMSAliquota(std::string& AliquotaICMS) {
  if (AliquotaICMS.rfind("TT", 0) == 0) AliquotaICMS = AliquotaICMS.substr(1, 5);
  const char primeiro = AliquotaICMS.empty() ? '\0' : AliquotaICMS[0];
  switch (primeiro) {
    case 'F':
      AliquotaICMS = "F00";
      return nullptr;
    case 'I':
      AliquotaICMS = "I00";
      return nullptr;
    case 'N':
      AliquotaICMS = "N00";
      return nullptr;
    case 'T':
      AliquotaICMS = "TT" + foundation::PreencherComZeros(CopiaCampo(AliquotaICMS, 2, 2), 2);
      break;
    default:
      break;
  }
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

namespace {

// Entries of registers 50 + i: description at 6-21, total at 22-36.
template <class Lista, class Entrada>
void CarregarRegistrosMecaf(Lista& lista, int primeiro, int ultimo,
                            const std::function<std::string(int)>& registrador) {
  for (int i = primeiro; i <= ultimo; ++i) {
    const std::string r = registrador(50 + i);
    const std::string descricao = rtl::Trim(rtl::Cp1252ToUtf8(CopiaCampo(r, 6, 16)));
    if (descricao.empty()) continue;
    auto* e = new Entrada();
    e->Indice = DoisMecaf(i);
    e->Descricao = descricao;
    e->Total = ValorMecaf(CopiaCampo(r, 22, 15));
    lista->Add(e);
  }
}

}  // namespace

void TOrvoECFMecaf::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  try {
    CarregarRegistrosMecaf<decltype(FFormasPagamento), TOrvoECFFormaPagamento>(
        FFormasPagamento, 0, 15, [this](int n) { return Registrador(n); });
  } catch (...) {
    FFormasPagamento.reset();
    throw;
  }
}

void TOrvoECFMecaf::LerTotaisFormaPagamento() { CarregaFormasPagamento(); }

void TOrvoECFMecaf::ProgramaFormaPagamento(std::string& Descricao, bool, const std::string& Posicao) {
  Descricao = TextoFixoECF(Descricao, 16);
  CarregaFormasPagamento();
  const std::string indice = IndiceLivreMecaf(
      Posicao, 1, 15, 0, [this](const std::string& i) { return AchaFPGIndice(i) != nullptr; },
      "Não há espaço para programar novas Formas de Pagamento");
  EnviaComando("29" + indice + rtl::Utf8ToCp1252(Descricao));
  auto* f = new TOrvoECFFormaPagamento();
  f->Indice = indice;
  f->Descricao = Descricao;
  FFormasPagamento->Add(f);
}

void TOrvoECFMecaf::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  try {
    CarregarRegistrosMecaf<decltype(FComprovantesNaoFiscais), TOrvoECFComprovanteNaoFiscal>(
        FComprovantesNaoFiscais, 16, 31, [this](int n) { return Registrador(n); });
  } catch (...) {
    FComprovantesNaoFiscais.reset();
    throw;
  }
}

void TOrvoECFMecaf::LerTotaisComprovanteNaoFiscal() { CarregaComprovantesNaoFiscais(); }

void TOrvoECFMecaf::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string&,
                                                 const std::string& Posicao) {
  Descricao = TextoFixoECF(Descricao, 16);
  CarregaComprovantesNaoFiscais();
  const std::string indice = IndiceLivreMecaf(
      Posicao, 16, 31, 16, [this](const std::string& i) { return AchaCNFIndice(i) != nullptr; },
      "Não há espaço para programar novos Comprovantes não Fiscais");
  EnviaComando("29" + indice + rtl::Utf8ToCp1252(Descricao));
  auto* c = new TOrvoECFComprovanteNaoFiscal();
  c->Indice = indice;
  c->Descricao = Descricao;
  FComprovantesNaoFiscais->Add(c);
}

// ---- Registration ----

void RegistrarDriverMecaf() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfMecaf), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(std::make_unique<TOrvoECFMecaf>(&ecf));
  });
}

}  // namespace orvo::ecf
