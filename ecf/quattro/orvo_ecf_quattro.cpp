// ecf/quattro/orvo_ecf_quattro.cpp — the Quattro driver's link, error numbers, activation,
// registers, state and tables.
#include "ecf/quattro/orvo_ecf_quattro.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

// A row holds its text, not a pointer to it: the table is then constant data the loader leaves
// alone at start, read only when a text is looked up. A text longer than the room fails the
// compilation.
struct ErroQuattro {
  int32_t numero;
  char texto[177];
};

// The printer's error numbers and their texts.
constexpr ErroQuattro kErrosQuattro[] = {
    {2, "O parâmetro de código enviado no comando não pode ser zero."},
    {3, "O parâmetro de valor enviado no comando possui caracteres não numéricos."},
    {4, "O parâmetro de quantidade enviado no comando não pode ser zero."},
    {5, "O primeiro dígito do parâmetro deve ser obrigatoriamente zero."},
    {6, "O valor informado no comando não pode ser zero."},
    {7, "Foi detectado um byte não alfanumérico."},
    {8, "O parâmetro informado só possui espaços ou zeros"},
    {9, "O código de tributação não é válido."},
    {10, "O código de tributação não foi programado."},
    {11, "No há documento para autenticar."},
    {12, "O comando não foi terminado corretamente"},
    {13, "O preço total do item não pode ser zero."},
    {14, "O cabeçalho não foi programado"},
    {15, "O relógio não foi programado."},
    {16, "O número do caixa não foi programado."},
    {17, "O cupom está aberto."},
    {18, "O desconto não pode ser maior ou igual ao total."},
    {19, "A operação comandada não é permitida."},
    {20, "Código do par Contador/Totalizador é inválido."},
    {23, "Código de indicador inválido"},
    {25, "Número de linhas maior que 10."},
    {26, "Parâmetro diferente de “S”ou “N”."},
    {27, "A porcentagem não confere."},
    {28, "O cupom não está aberto."},
    {29, "Não está em intervenção técnica."},
    {31, "Taxa não pode ser zero ou espaços."},
    {32, "O comando deve ser terminado com 4 zeros."},
    {33, "A Tabela está completa."},
    {34, "Primeiro caracter diferente de “T” ou “S”"},
    {35, "Código de tributação inválido."},
    {36, "O valor não é válido."},
    {37, "A legenda não é válida."},
    {38, "O número da redução não é válido."},
    {39, "Registro não encontrado."},
    {40, "Não pode autenticar."},
    {42, "Comando não pode ser realizado neste modo de operação."},
    {43, "É preciso tirar leitura X."},
    {44, "É preciso executar redução Z."},
    {45, "Não é possível executar duas reduções no mesmo dia."},
    {49, "Comando permitido somente antes da primeira venda."},
    {50, "Não é permitido entrar no horário de verão das 23 às 24h."},
    {51, "Não é permitido sair do horário de verão das 24h à 1h."},
    {52, "Venda Bruta diária excederia 12 dígitos após o comando ou o valor total do item tem mais de 11 dígitos."},
    {53, "Número de caracteres ímpar."},
    {54, "Caracteres inválidos."},
    {55, "Modalidade de pagamento não ativa."},
    {56, "Acréscimo maior que o total."},
    {57, "Contador/Totalizador não fiscal desativado ou Tentativa de acumular em totalizadores não fiscais positivos e "
         "negativos no mesmo comprovante não fiscal."},
    {58, "Número de modalidades de pagamento maior que 10."},
    {59, "Cupom já foi totalizado. Falta fechar."},
    {60, "Não pode executar cancelamento."},
    {61, "O dia já foi encerrado."},
    {62, "O cupom está sendo totalizado."},
    {63, "A data é inválida."},
    {64, "Cupom com acumulador negativo não pode ser totalizado."},
    {65, "Comando válido apenas em cupom não fiscal."},
    {66, "Comando válido apenas em cupom fiscal."},
    {67, "Só é permitido um lançamento (ESC.07) em um comprovante não-fiscal"},
    {68, "Impressora sem papel."},
    {69, "Ocorreu falta de energia durante execução de comando."},
    {70, "A palavra TOTAL não é permitida."},
    {71, "Acerto de relógio no modo venda só pode ser feita com data igual."},
    {72, "Acerto de relógio em venda só até 5 minutos."},
    {73, "Acerto de relógio em venda só uma vez após a redução."},
    {75, "Já se encontra no horário de verão"},
    {76, "Já saiu do horário de verão"},
    {77, "Comando não-definido"},
    {78, "COO informado não consta na tabela"},
    {79, "Mais de 2 minutos dentro do Comprovante Vinculado"},
    {80, "<esc>.08 não é aceito neste modo"},
    {81, "Mais de 10 minutos dentro do relatório gerencial"},
    {83, "Item a cancelar não existe"},
    {84, "Item já foi cancelado"},
    {85, "Comando com tamanho errado"},
    {86, "Tabela de Vinculados vazia"},
    {87, "Cancelamento de item em cupom com acréscimo / Apenas um acréscimo por cupom / Apenas um desconto no subtotal "
         "por cupom / Nenhum item após acréscimo ou desconto no subtotal."},
    {88, "Comando não aceito em cupom vinculado"},
    {89, "Comando não aceito em relatório gerencial"},
    {90, "Não há Segunda via para imprimir"},
    {91, "Tipo de modalidade de pagamento não existe/ Tipo de parâmetro do comando não existe."},
    {92, "Valor do cheque não pode ser nulo ou valor não cabe no extenso."},
    {93, "Layout do cheque é inválido ou mecanismo de impressão do cheque não está disponível."},
    {94, "Não pode sair do horário de verão : existe uma redução com menos de uma hora de diferença."},
    {95, "Segunda via do comprovante não fiscal vinculado já foi impressa."},
    {96, "Erro na gravação de modelo com cheque"},
    {97, "Desconto em ISS desabilitado / Desconto maior que o valor tributado."},
    {98, "Impressora não está respondendo."},
};

constexpr int32_t kErroSemPapelQuattro = 68;

bool ComecaQuattro(const std::string& r, const char* inicio) { return r.rfind(inicio, 0) == 0; }

char CaractereQuattro(const std::string& r, size_t pos) { return pos >= 1 && pos <= r.size() ? r[pos - 1] : ' '; }

double ValorQuattro(const std::string& r, int pos, int tam, std::string_view campo) {
  return CentavosEscPonto(CopiaCampo(r, pos, tam), campo);
}

}  // namespace

std::string DescricaoErroQuattro(int32_t Numero) {
  for (const ErroQuattro& e : kErrosQuattro)
    if (e.numero == Numero) return e.texto;
  return "";
}

TOrvoECFQuattro::TOrvoECFQuattro(TOrvoECF* AOwner) : TOrvoECFEscPonto(AOwner) {
  Colunas = 40;
  FModeloStr = "Quattro";
  RFDID = "QT";
}

TOrvoECFQuattro::~TOrvoECFQuattro() = default;

std::string TOrvoECFQuattro::EnviaComando_ECF(const std::string& cmd) {
  ComandoEnviado.clear();
  RespostaComando.clear();
  if (Device()) Device()->Serial().DeadlockTimeout = 2000;
  TransmitirQuadroEscPonto(cmd);
  if (Device()) {
    if (Device()->HandShake() == devices::hsDTR_DSR) Device()->Serial().SetDTR(true);
    if (!Device()->Serial().CTS()) Device()->Serial().SetRTS(false);
  }
  LerResposta();
  std::string erro;
  bool fimDePapel = false, poucoPapel = false;
  const std::string r = InterpretaResposta(RespostaComando, fsOldSeq, erro, fimDePapel, poucoPapel);
  if (poucoPapel) AvisarPoucoPapel("Papel acabando");
  if (erro.empty()) {
    EsperarEscPonto(IntervaloAposComando);
    return r;
  }
  RetornarErroEscPonto(erro, fimDePapel);
  return r;
}

std::string TOrvoECFQuattro::InterpretaResposta(const std::string& Recebido, std::string& OldSeq, std::string& Erro,
                                                bool& FimDePapel, bool& PoucoPapel) {
  std::string r = Recebido;
  if (r.empty()) r = ".-0001ERRO:         98}";
  Erro.clear();
  FimDePapel = PoucoPapel = false;
  int32_t numero = 0;
  bool verifica = false;
  if (r.size() == 7 && ComecaQuattro(r, ".-P00")) {
    const char c = r[5];
    if (c == '2') Erro = "Comando não foi enviado a Impressora.";
    if (c == '3') Erro = "Impressora fora de linha ou sem papel.";
    if (c == '4' || c == '6') Erro = "Não foi recebida a resposta da Impressora.";
    verifica = true;
  } else if (ComecaQuattro(r, ".-P")) {
    const char c = CaractereQuattro(r, 6);
    if (c == '1') {
      Erro = "Impressora fora de linha\r\n";
      verifica = true;
    } else if (c == '5') {
      FimDePapel = FimDePapelEscPonto(r, OldSeq);
      PoucoPapel = !FimDePapel;
      if (FimDePapel) Erro = kMsgFimDePapel;
    }
  } else if (ComecaQuattro(r, ".-")) {
    const std::string campo = r.size() >= 4 ? r.substr(r.size() - 4, 3) : r;
    if (rtl::Trim(campo).empty()) RespostaIlegivel("CodigoErro", campo);
    numero = static_cast<int32_t>(InteiroDaResposta(campo, "CodigoErro"));
    Erro = DescricaoErroQuattro(numero);
    if (Erro.empty()) Erro = r.size() > 7 ? r.substr(6, r.size() - 7) : std::string();
  } else if (ComecaQuattro(r, ".+")) {
    OldSeq = CopiaCampo(r, 3, 4);
  }
  if (verifica) Erro += kVerifiqueEscPonto;
  FimDePapel = FimDePapel || numero == kErroSemPapelQuattro;
  return r;
}

bool TOrvoECFQuattro::VerificaFimLeitura(std::string& Retorno, TDateTime&) {
  return Retorno.size() > 2 && Retorno.back() == '}';
}

bool TOrvoECFQuattro::VerificaFimImpressao(TDateTime& TempoLimite) {
  if (!EmLinha(1)) {
    EsperarEscPonto(100);
    return false;
  }
  try {
    Device()->Serial().Purge();
    Device()->EnviaString(QuadroEscPonto("23"));
    EsperarEscPonto(20);
  } catch (const std::exception&) {
    // Asked again at the next turn of the read loop.
  }
  std::string dados;
  for (int i = 0; i < 10 && !VerificaFimLeitura(dados, TempoLimite); ++i) {
    try {
      dados += Device()->LeString(100);
    } catch (const std::exception&) {
      // Nothing came in this slice.
    }
  }
  return VerificaFimLeitura(dados, TempoLimite) && CaractereQuattro(dados, 6) == '0';
}

void TOrvoECFQuattro::Ativar() {
  ExigirPortaSerial();
  TOrvoECFClass::Ativar();
  fsNumVersao.clear();
  fsNumECF.clear();
  fsNumCRO.clear();
  FModeloStr = "Quattro";
  try {
    Device()->Serial().Purge();
    EsperarEscPonto(100);
    bool versao = false;
    try {
      versao = !NumVersao().empty();
    } catch (const EOrvoECFRespostaIlegivel&) {
      // A version reply of no register: no Quattro printer answered.
    }
    if (!versao) throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr());
  } catch (...) {
    Desativar();
    throw;
  }
}

// ---- Registers ----
// Every register's reply begins with its mark (".+" and the register's name or class): a reply
// without it holds nothing of that register and is the unreadable-answer error, never an empty
// counter, a zero total or a cache left empty to be asked again.

double TOrvoECFQuattro::TotalRegistro(const std::string& cmd, int pos, int tam, std::string_view campo) {
  return ValorQuattro(RegistroEscPonto(cmd, ".+C", campo), pos, tam, campo);
}

std::string TOrvoECFQuattro::NumCRZ() {
  return ContadorEscPonto(CopiaCampo(RegistroEscPonto("5601", ".+01", "CRZ"), 5, 4), 4, "CRZ");
}

std::string TOrvoECFQuattro::NumCRO() {
  if (rtl::Trim(fsNumCRO).empty())
    fsNumCRO = ContadorEscPonto(CopiaCampo(RegistroEscPonto("5602", ".+02", "CRO"), 5, 4), 4, "CRO");
  return fsNumCRO;
}

std::string TOrvoECFQuattro::NumSerie() {
  return rtl::Trim(CopiaCampo(RegistroEscPonto("5603", ".+03", "NumSerie"), 5, 6));
}

std::string TOrvoECFQuattro::NumVersao() {
  if (fsNumVersao.empty()) fsNumVersao = CopiaCampo(RegistroEscPonto("5604", ".+04", "NumVersao"), 5, 5);
  return fsNumVersao;
}

std::string TOrvoECFQuattro::NumCupom() {
  return ContadorEscPonto(CopiaCampo(RegistroEscPonto("5609", ".+09", "COO"), 5, 4), 6, "COO");
}

std::string TOrvoECFQuattro::NumECF() {
  if (fsNumECF.empty())
    fsNumECF = ContadorEscPonto(CopiaCampo(RegistroEscPonto("27", ".+C", "NumECF"), 4, 3), 4, "NumECF");
  return fsNumECF;
}

std::string TOrvoECFQuattro::NumCCF() {
  return ContadorEscPonto(CopiaCampo(RegistroEscPonto("271", ".+C", "CCF"), 121, 4), 6, "CCF");
}

std::string TOrvoECFQuattro::NumCOOInicial() {
  return CopiaCampo(RegistroEscPonto("271", ".+C", "COOInicial"), 14, 4);
}

namespace {
// The day's totals stand in the registers 271 (sales), 272 (non-taxed) and 279 (surcharges).
constexpr TRegistroTotalizador kTotalizadoresQuattro[] = {
    {totGrandeTotal, "271", 20, 17}, {totVendaBruta, "271", 45, 12},   {totDescontos, "271", 93, 12},
    {totIsencao, "272", 19, 12},     {totNaoTributado, "272", 31, 12}, {totSubstituicaoTributaria, "272", 43, 12},
    {totAcrescimos, "279", 76, 12},
};
}  // namespace

TTabelaTotalizadores TOrvoECFQuattro::Totalizadores() { return kTotalizadoresQuattro; }
double TOrvoECFQuattro::LerTotalizador(const TRegistroTotalizador& Linha) {
  return TotalRegistro(Linha.Registro, Linha.Inicio, Linha.Tamanho, NomeTotalizador(Linha.Totalizador));
}

double TOrvoECFQuattro::Total(TTotalizador Totalizador) {
  if (Totalizador != totCancelamentos) return TOrvoECFClass::Total(Totalizador);
  const std::string r = RegistroEscPonto("271", ".+C", "TotalCancelamentos");
  return ValorQuattro(r, 61, 12, "TotalCancelamentos") + ValorQuattro(r, 77, 12, "TotalCancelamentosISSQN");
}

TDateTime TOrvoECFQuattro::DataMovimento() {
  // A reply that is not the register asked for holds no day of movement: never today's in its place.
  const std::string r = RegistroEscPonto("271", ".+C", "DataMovimento");
  return DataDoECFEscPonto("DataMovimento", CopiaCampo(r, 8, 2), CopiaCampo(r, 10, 2), CopiaCampo(r, 12, 2));
}

bool TOrvoECFQuattro::GavetaAberta() { return !ComecaQuattro(RegistroEscPonto("22", ".+G", "GavetaAberta"), ".+G000"); }

bool TOrvoECFQuattro::PoucoPapel() { return CaractereQuattro(EnviaComando("23"), 6) == '5'; }

// The status record "28" is marked by its "!": a reply without it holds none of the record's
// fields (no subtotal of 0, no "not in summer time", no "no date").
double TOrvoECFQuattro::Subtotal() {
  const std::string r = EnviaComando("28");
  MarcaDoStatusEscPonto(r, "Subtotal");
  return ValorQuattro(r, 19, 12, "Subtotal");
}

bool TOrvoECFQuattro::HorarioVerao() {
  const std::string r = EnviaComando("28");
  MarcaDoStatusEscPonto(r, "HorarioVerao");
  return CaractereQuattro(r, 54) == 'S';
}

TDateTime TOrvoECFQuattro::DataHora() {
  const std::string r = EnviaComando("28");
  const int p = MarcaDoStatusEscPonto(r, "DataHora");
  return DataDoECFEscPonto("DataHora", CopiaCampo(r, p + 1, 2), CopiaCampo(r, p + 3, 2), CopiaCampo(r, p + 5, 2),
                           CopiaCampo(r, p + 7, 2), CopiaCampo(r, p + 9, 2));
}

int32_t TOrvoECFQuattro::NumUltItem() {
  const std::string r = RegistroEscPonto("28", ".+0", "NumUltItem");
  const std::string campo = CopiaCampo(r, 3, 4);
  if (rtl::Trim(campo).empty()) RespostaIlegivel("NumUltItem", campo);
  return static_cast<int32_t>(InteiroDaResposta(campo, "NumUltItem"));
}

double TOrvoECFQuattro::TotalPago() {
  if (CopiaCampo(RegistroEscPonto("5608", ".+08", "TotalPago"), 5, 2).find('S') == std::string::npos) return 0;
  const std::string r = EnviaComando("28");
  MarcaDoStatusEscPonto(r, "TotalPago");
  const double pago =
      ArredondarParEscPonto(ValorQuattro(r, 19, 12, "Subtotal") - ValorQuattro(r, 100, 12, "Saldo"));
  return pago > 0 ? pago : 0;
}

bool TOrvoECFQuattro::Arredonda() {
  if (fsArredonda == ' ') {
    fsArredonda = CaractereQuattro(RegistroEscPonto("5610", ".+10", "Arredonda", 6), 5);
  }
  return fsArredonda == 'S';
}

namespace {

// The owner's registrations kept in the printer's pages "A" to "E": the fields in order, up to
// the first empty one (a field of dashes is empty); the last is the current one.
// A page whose reply is not of the table is no empty page: the registration read past it could
// be an older one.
template <class Enviar>
std::string RegistroDoUsuarioQuattro(Enviar enviar, int pos1, int pos2, int tam) {
  std::string ultimo;
  for (char pagina = 'A'; pagina <= 'E'; ++pagina) {
    const std::string r = enviar(std::string("29") + pagina);
    for (int pos : {pos1, pos2}) {
      const std::string campo = CopiaCampo(r, pos, tam);
      if (campo.empty() || campo == std::string(static_cast<size_t>(tam), '-')) return rtl::Trim(ultimo);
      ultimo = campo;
    }
  }
  return rtl::Trim(ultimo);
}

}  // namespace

std::string TOrvoECFQuattro::CNPJ() {
  return RegistroDoUsuarioQuattro([this](const std::string& c) { return RegistroEscPonto(c, ".+T", "CNPJ"); }, 8,
                                  61, 22);
}

std::string TOrvoECFQuattro::IE() {
  return RegistroDoUsuarioQuattro([this](const std::string& c) { return RegistroEscPonto(c, ".+T", "IE"); }, 30, 83,
                                  21);
}

TOrvoECFEstado TOrvoECFQuattro::Estado() {
  if (!Ativo()) {
    FEstado = devices::estNaoInicializada;
    return FEstado;
  }
  // A reply that is no status record tells no state: never the one of an earlier reading.
  const std::string r = EnviaComando("28");
  MarcaDoStatusEscPonto(r, "Estado");
  const char c18 = CaractereQuattro(r, 18);
  const char c124 = CaractereQuattro(r, 124);
  FEstado = devices::estDesconhecido;
  if (c18 == 'F')
    FEstado = devices::estRequerZ;
  else if (c124 == 'N')
    FEstado = devices::estRequerX;
  else if (c18 == 'S')
    FEstado = devices::estBloqueada;
  else if (fsFechando)
    FEstado = devices::estPagamento;
  if (FEstado == devices::estDesconhecido &&
      CopiaCampo(RegistroEscPonto("5608", ".+08", "Estado"), 5, 2).find('S') != std::string::npos)
    FEstado = devices::estPagamento;
  if (FEstado == devices::estDesconhecido) {
    const std::string r06 = RegistroEscPonto("5606", ".+06", "Estado");
    if (ComecaQuattro(r06, ".+06S")) {
      if (CaractereQuattro(r06, 6) == 'S')
        FEstado = devices::estVenda;
      else if (CaractereQuattro(r06, 7) == 'S')
        FEstado = devices::estRelatorio;
    }
  }
  if (FEstado == devices::estDesconhecido && ComecaQuattro(RegistroEscPonto("5605", ".+05", "Estado"), ".+05S"))
    FEstado = devices::estRelatorio;
  if (FEstado == devices::estDesconhecido) FEstado = devices::estLivre;
  return FEstado;
}

// ---- Tables ----
// A table's part whose reply is not of the table is no shorter or emptier table: loading it would
// lose the entries the printer has, and totals read past it would go to other entries.

void TOrvoECFQuattro::CarregaAliquotas() {
  std::string texto;
  struct Corte {
    const char* cmd;
    int pos, tam;
  };
  for (const Corte& c : {Corte{"293", 49, 64}, Corte{"294", 8, 112}, Corte{"295", 8, 64}}) {
    texto += CampoLargoEscPonto(CopiaCampo(RegistroEscPonto(c.cmd, ".+T", "Aliquotas"), c.pos, c.tam), c.tam);
  }
  TOrvoECFClass::CarregaAliquotas();
  try {
    for (int i = 1; i <= 15; ++i) {
      const std::string e = CopiaCampo(texto, 16 * i - 15, 16);
      if (e.empty()) break;
      const char tipo = e[0];
      if (InteiroDaResposta(CopiaCampo(e, 2, 2), "IndiceAliquota") <= 0 || (tipo != 'T' && tipo != 'S')) continue;
      auto a = std::make_unique<TOrvoECFAliquota>();
      a->Indice = CopiaCampo(e, 1, 3);
      a->Aliquota = static_cast<double>(InteiroDaResposta(CopiaCampo(e, 9, 4), "Aliquota" + a->Indice)) / 100.0;
      a->SetTipo(tipo);
      FAliquotas->Add(a.release());
    }
  } catch (...) {
    // No half table: it is read again at its next use.
    FAliquotas.reset();
    throw;
  }
}

void TOrvoECFQuattro::LerTotaisAliquota() {
  TOrvoECFAliquotas& lista = Aliquotas();
  std::string texto;
  texto += CampoLargoEscPonto(CopiaCampo(RegistroEscPonto("272", ".+C", "TotaisAliquotas"), 95, 15), 15);
  for (const char* c : {"273", "274", "275"})
    texto += CampoLargoEscPonto(CopiaCampo(RegistroEscPonto(c, ".+C", "TotaisAliquotas"), 8, 115), 115);
  TotaisDaTabelaEscPonto(lista, texto, 15, 4, 12);
}

TOrvoECFAliquota* TOrvoECFQuattro::AchaICMSAliquota(std::string& AliquotaICMS) {
  std::string t = AliquotaICMS;
  if (t.size() >= 2 && std::string("TT,SS").find(t.substr(0, 2)) != std::string::npos) t = CopiaCampo(t, 2, 5);
  const char primeiro = t.empty() ? ' ' : t[0];
  if (primeiro == 'F' || primeiro == 'I' || primeiro == 'N') {
    AliquotaICMS = std::string(1, primeiro) + "  ";
    return nullptr;
  }
  if (primeiro == 'S' || primeiro == 'T')
    t = std::string("T") + primeiro + foundation::PreencherComZeros(CopiaCampo(t, 2, 2), 2);
  AliquotaICMS = t;
  return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
}

void TOrvoECFQuattro::ProgramaAliquota(double Aliquota, char Tipo, const std::string& Posicao) {
  const std::string taxa = CampoNumericoEscPonto(Aliquota, 4, 2);
  const char tipo = std::toupper(static_cast<unsigned char>(Tipo)) == 'S' ? 'S' : 'T';
  CarregaAliquotas();
  auto conhecido = [this](const std::string& indice) {
    return std::any_of(FAliquotas->begin(), FAliquotas->end(),
                       [&](const TOrvoECFAliquota* a) { return a->Indice == indice; });
  };
  int64_t slot = ParametroEscPonto(Posicao, "Posicao", -1);
  if (slot < 1 || slot > 15) {
    slot = 0;
    for (int i = 1; i <= 15 && slot == 0; ++i)
      if (!conhecido("T" + foundation::InteiroComZeros(i, 2)) && !conhecido("S" + foundation::InteiroComZeros(i, 2)))
        slot = i;
    if (slot == 0) throw EOrvoECFErro("Não há espaço para programar novas Aliquotas");
  }
  EnviaComando(std::string("33") + tipo + foundation::InteiroComZeros(slot, 2) + taxa);
  auto* a = new TOrvoECFAliquota();
  a->Indice = std::string(1, tipo) + foundation::InteiroComZeros(slot, 2);
  a->Aliquota = Aliquota;
  a->SetTipo(tipo);
  FAliquotas->Add(a);
}

void TOrvoECFQuattro::CarregaFormasPagamento() {
  std::string texto;
  texto += CampoLargoEscPonto(CopiaCampo(RegistroEscPonto("295", ".+T", "FormasPagamento"), 72, 45), 45);
  texto += CampoLargoEscPonto(CopiaCampo(RegistroEscPonto("296", ".+T", "FormasPagamento"), 8, 105), 105);
  TOrvoECFClass::CarregaFormasPagamento();
  for (int i = 1; i <= 10; ++i) {
    std::string d = CopiaCampo(texto, 15 * i - 14, 15);
    d = d.substr(0, d.find_last_not_of(' ') + 1);
    if (rtl::Trim(d).empty()) continue;
    auto* f = new TOrvoECFFormaPagamento();
    f->Indice = foundation::InteiroComZeros(i, 2);
    f->Descricao = d;
    f->PermiteVinculado = d[0] == '$';
    FFormasPagamento->Add(f);
  }
}

void TOrvoECFQuattro::LerTotaisFormaPagamento() {
  TOrvoECFFormasPagamento& lista = FormasPagamento();
  std::string texto;
  texto += CampoLargoEscPonto(CopiaCampo(RegistroEscPonto("275", ".+C", "TotaisFormasPagamento"), 8, 119), 119);
  texto += CampoLargoEscPonto(CopiaCampo(RegistroEscPonto("276", ".+C", "TotaisFormasPagamento"), 8, 48), 48);
  TotaisDaTabelaEscPonto(lista, texto, 16, 5, 12);
}

void TOrvoECFQuattro::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string&) {
  const std::string descricao =
      TextoFixoECF((PermiteVinculado ? "$" : "") + Descricao, 15);
  EnviaComando("37" + descricao);
  TOrvoECFFormasPagamento& lista = FormasPagamento();
  auto* f = new TOrvoECFFormaPagamento();
  f->Indice = foundation::InteiroComZeros(lista.Count(), 2);
  f->Descricao = descricao;
  f->PermiteVinculado = PermiteVinculado;
  lista.Add(f);
}

void TOrvoECFQuattro::CarregaComprovantesNaoFiscais() {
  std::string texto;
  struct Corte {
    const char* cmd;
    int pos, tam;
  };
  for (const Corte& c : {Corte{"297", 8, 120}, Corte{"298", 8, 120}, Corte{"299", 8, 60}}) {
    texto += CampoLargoEscPonto(CopiaCampo(RegistroEscPonto(c.cmd, ".+T", "ComprovantesNaoFiscais"), c.pos, c.tam),
                                c.tam);
  }
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  for (int i = 1; i <= 20; ++i) {
    const std::string d = rtl::Trim(CopiaCampo(texto, 15 * i - 14, 15));
    if (d.empty() || d == std::string(15, '-')) continue;
    auto* c = new TOrvoECFComprovanteNaoFiscal();
    c->Indice = foundation::InteiroComZeros(i + 10, 2);
    c->Descricao = d;
    FComprovantesNaoFiscais->Add(c);
  }
}

void TOrvoECFQuattro::LerTotaisComprovanteNaoFiscal() {
  TOrvoECFComprovantesNaoFiscais& lista = ComprovantesNaoFiscais();
  std::string texto;
  struct Corte {
    const char* cmd;
    int pos, tam;
  };
  for (const Corte& c : {Corte{"276", 56, 64}, Corte{"277", 8, 112}, Corte{"278", 8, 112}, Corte{"279", 8, 60}}) {
    texto += CampoLargoEscPonto(
        CopiaCampo(RegistroEscPonto(c.cmd, ".+C", "TotaisComprovantesNaoFiscais"), c.pos, c.tam), c.tam);
  }
  std::vector<int32_t> contadores;
  for (int n = 0; n < lista.Count(); ++n)
    contadores.push_back(static_cast<int32_t>(
        InteiroDaResposta(CopiaCampo(CopiaCampo(texto, 16 * n + 1, 16), 1, 4), "Contador" + lista[n]->Indice)));
  TotaisDaTabelaEscPonto(lista, texto, 16, 5, 12);
  for (int n = 0; n < lista.Count(); ++n) lista[n]->Contador = contadores[n];
}

void TOrvoECFQuattro::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                   const std::string&) {
  std::string tipo = rtl::Trim(Tipo);
  if (tipo.empty()) tipo = "+";
  if (tipo != "&" && tipo != "+" && tipo != "-")
    throw EOrvoECFErro(
        "Os Tipos válidos para Quattro são:\r\n&  Criaçao de um novo Grupo (Titulo)\r\n+  Entrada de Recursos\r\n-  "
        "Saida de Recursos");
  EnviaComando("38N" + TextoFixoECF(tipo + Descricao, 15));
  TOrvoECFComprovantesNaoFiscais& lista = ComprovantesNaoFiscais();
  auto* c = new TOrvoECFComprovanteNaoFiscal();
  c->Indice = foundation::InteiroComZeros(lista.Count(), 2);
  c->Descricao = Descricao;
  lista.Add(c);
}

void RegistrarDriverQuattro() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfQuattro), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(new TOrvoECFQuattro(&ecf));
  });
}

}  // namespace orvo::ecf
