// boleto/boleto_modelo.cpp — the rules of the slip model's setters.
#include "boleto/boleto_modelo.h"

#include <cmath>
#include <utility>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "foundation/documents/validador.h"
#include "foundation/util_datetime.h"
#include "boleto/boleto_texto.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// The value of a text that is a plain decimal number (digits only, at most 18 of them, blanks
// around it allowed); nothing for any other text. Account, branch and portfolio codes with a
// letter, a dash or a sign stay as typed.
std::optional<int64_t> numero_decimal(const std::string& texto) {
  const std::string aparado = rtl::Trim(texto);
  if (aparado.empty() || aparado.size() > 18) return std::nullopt;
  int64_t valor = 0;
  for (char c : aparado) {
    if (c < '0' || c > '9') return std::nullopt;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}


// One schedule (protest or negativation) after its due date: the date follows the days, or the
// days follow the date. Nothing is scheduled without a due date.
void recalcular_agenda(TDateTime vencimento, TDateTime& data, int& dias, TOrvoTipoDiasIntrucao tipo) {
  if (vencimento <= 0) return;
  if (data > 0) {
    dias = tipo == diUteis ? foundation::ContarDiasUteis(vencimento, data)
                           : static_cast<int>(DiaCivil(data) - DiaCivil(vencimento));
  } else if (dias > 0) {
    data = tipo == diUteis ? foundation::SomarDiasUteis(vencimento, dias) : vencimento + dias;
  }
}

// A scheduled date on working days falls on a working day: a Saturday or Sunday moves to the
// Monday. A date of 0 (nothing scheduled) stays 0.
TDateTime data_da_agenda(TDateTime data, TOrvoTipoDiasIntrucao tipo) {
  if (tipo == diUteis && data > 0) return foundation::SomarDiasUteis(data, 0);
  return data;
}

// The writes of one schedule: the days (the date follows them), the date (the days follow it) and
// the way days are counted (the date follows the days when there are days).
void escrever_dias(TDateTime vencimento, TDateTime& data, int& dias, TOrvoTipoDiasIntrucao tipo, int valor) {
  if (valor == dias) return;
  dias = valor;
  data = 0;
  recalcular_agenda(vencimento, data, dias, tipo);
}

void escrever_data(TDateTime vencimento, TDateTime& data, int& dias, TOrvoTipoDiasIntrucao tipo, TDateTime valor) {
  if (valor == data) return;
  data = data_da_agenda(valor, tipo);
  dias = 0;
  recalcular_agenda(vencimento, data, dias, tipo);
}

void escrever_tipo(TDateTime vencimento, TDateTime& data, int& dias, TOrvoTipoDiasIntrucao& tipo,
                   TOrvoTipoDiasIntrucao valor) {
  if (valor == tipo) return;
  tipo = valor;
  if (dias > 0) data = 0;
  recalcular_agenda(vencimento, data, dias, tipo);
}

// A number zero-filled to the bank's width; one with more significant digits is kept whole, never
// cut to its first ones, for the writers of the bar code and the records to refuse naming it.
std::string numero_na_largura(const std::string& valor, int largura) {
  const auto numero = numero_decimal(valor);
  if (!numero || *numero == 0) return valor;
  const std::string digitos = std::to_string(*numero);
  return static_cast<int>(digitos.size()) > largura ? digitos : foundation::InteiroComZeros(*numero, largura);
}

}  // namespace

// ---- Occurrence --------------------------------------------------------------------------------

std::string TOrvoOcorrencia::Descricao() const { return fpAOwner.OrvoBoleto().Banco().TipoOcorrenciaToDescricao(Tipo); }
std::string TOrvoOcorrencia::CodigoBanco() const { return fpAOwner.OrvoBoleto().Banco().TipoOcorrenciaToCod(Tipo); }

// ---- Title -------------------------------------------------------------------------------------

TOrvoTitulo::TOrvoTitulo(TOrvoBoleto& AOwner) : TOrvoTitulo(AOwner, AOwner.Banco().LocalPagamento(), rtl::Now()) {}

TOrvoTitulo::TOrvoTitulo(TOrvoBoleto& AOwner, std::string ALocalPagamento, TDateTime ADataProcessamento)
    : FOrvoBoleto(AOwner),
      FOcorrenciaOriginal(*this),
      FQrCode(std::make_unique<TOrvoBoletoPIXQRCode>()) {
  LocalPagamento = std::move(ALocalPagamento);
  CarteiraEnvio = AOwner.Cedente().ResponEmissao != tbCliEmite ? tceBanco : tceCedente;
  CaracTitulo = AOwner.Cedente().CaracTitulo;
  DataProcessamento = ADataProcessamento;
}

TOrvoTitulo::~TOrvoTitulo() = default;

TOrvoBoletoRetornoWS& TOrvoTitulo::RetornoWeb() {
  if (!FRetornoWeb) FRetornoWeb = std::make_unique<TOrvoBoletoRetornoWS>();
  return *FRetornoWeb;
}

const TOrvoBoletoRetornoWS& TOrvoTitulo::RetornoWeb() const {
  static const TOrvoBoletoRetornoWS vazio;
  return FRetornoWeb ? *FRetornoWeb : vazio;
}

TOrvoDadosNFe* TOrvoTitulo::CriarNFeNaLista() {
  return FListaDadosNFe.Criar();
}

void TOrvoTitulo::SetNossoNumero(const std::string& Valor) {
  const std::string digitos = foundation::FiltrarDigitos(Valor);
  const int maximo =
      FOrvoBoleto.Banco().CalcularTamMaximoNossoNumero(FCarteira, digitos, FOrvoBoleto.Cedente().Convenio);
  if (static_cast<int>(digitos.size()) > maximo)
    throw EOrvoBoleto("Tamanho Máximo do Nosso Número é: " + std::to_string(maximo));
  // No number stays no number: zeros would be a nosso número every such title shares.
  FNossoNumero = digitos.empty() ? std::string() : foundation::PreencherComZeros(digitos, maximo);
}

std::string TOrvoTitulo::NossoNumero() {
  const int maximo =
      FOrvoBoleto.Banco().CalcularTamMaximoNossoNumero(FCarteira, FNossoNumero, FOrvoBoleto.Cedente().Convenio);
  const std::string& doBanco = std::as_const(*this).RetornoWeb().DadosRet().TituloRet().NossoNumero;
  const bool semNumero = FNossoNumero.empty() || FNossoNumero == "0" ||
                         (maximo >= 0 && FNossoNumero == std::string(static_cast<std::size_t>(maximo), '0'));
  if (semNumero && !doBanco.empty()) FNossoNumero = doBanco;
  return FNossoNumero;
}

void TOrvoTitulo::SetCarteira(const std::string& Valor) {
  // Formatted at every write, the same value too: the width is the bank's of this moment.
  // A bank without a portfolio width (none chosen yet, or one whose portfolio has no fixed width)
  // keeps the portfolio as typed: filling to a width of 0 would erase it.
  const int largura = FOrvoBoleto.Banco().TamanhoCarteira();
  FCarteira = largura > 0 ? numero_na_largura(Valor, largura) : Valor;
}

void TOrvoTitulo::SetCodigoMora(const std::string& Valor) {
  if (Valor == FCodigoMora) return;
  const std::string& aceitos = FOrvoBoleto.Banco().CodigosMoraAceitos();
  if (Valor.empty() || aceitos.find(Valor) == std::string::npos) {
    // The key and the codes this bank takes, so the INI can be mended without the bank's manual.
    std::string lista;
    for (char codigo : aceitos) lista += (lista.empty() ? "" : ", ") + std::string(1, codigo);
    throw EOrvoBoleto("Código de Mora/Juros informado não é permitido para este banco! CodigoMora=\"" + Valor +
                      "\"; " + rtl::Trim(FOrvoBoleto.Banco().Nome()) + " aceita " + lista + ".");
  }
  FCodigoMora = Valor;
}

void TOrvoTitulo::SetCodigoGeracao(const std::string& Valor) {
  if (Valor == FCodigoGeracao) return;
  const bool doBanco = Valor.size() == 3 && FOrvoBoleto.Cedente().ResponEmissao == tbBancoEmite;
  const bool aceito = !Valor.empty() && FOrvoBoleto.Banco().CodigosGeracaoAceitos().find(Valor) != std::string::npos;
  if (!doBanco && !aceito) throw EOrvoBoleto("Código de Geração Inválido!");
  FCodigoGeracao = Valor;
}

void TOrvoTitulo::SetValorDocumento(Currency Valor) {
  // A slip charges; a negative amount would reach the bar code and the remittance as a minus sign
  // inside a numeric field.
  if (Valor < Currency()) throw EOrvoBoleto("Valor do documento negativo: " + ValorBrasil(Valor));
  // The amount comes from whole ten-thousandths, so the halves NBR 5891 sends to the even cent
  // are exact halves, never binary approximations of them.
  FValorDocumento = Currency(foundation::ArredondarNBR5891(Valor.ToDouble(), 2));
}

void TOrvoTitulo::SetVencimento(TDateTime Valor) {
  if (Valor == FVencimento) return;
  FVencimento = Valor;
  recalcular_agenda(FVencimento, FDataProtesto, FDiasDeProtesto, FTipoDiasProtesto);
  recalcular_agenda(FVencimento, FDataNegativacao, FDiasDeNegativacao, FTipoDiasNegativacao);
}

void TOrvoTitulo::SetDiasDeProtesto(int Valor) {
  escrever_dias(FVencimento, FDataProtesto, FDiasDeProtesto, FTipoDiasProtesto, Valor);
}
void TOrvoTitulo::SetDataProtesto(TDateTime Valor) {
  escrever_data(FVencimento, FDataProtesto, FDiasDeProtesto, FTipoDiasProtesto, Valor);
}
void TOrvoTitulo::SetTipoDiasProtesto(TOrvoTipoDiasIntrucao Valor) {
  escrever_tipo(FVencimento, FDataProtesto, FDiasDeProtesto, FTipoDiasProtesto, Valor);
}
void TOrvoTitulo::SetDiasDeNegativacao(int Valor) {
  escrever_dias(FVencimento, FDataNegativacao, FDiasDeNegativacao, FTipoDiasNegativacao, Valor);
}
void TOrvoTitulo::SetDataNegativacao(TDateTime Valor) {
  escrever_data(FVencimento, FDataNegativacao, FDiasDeNegativacao, FTipoDiasNegativacao, Valor);
}
void TOrvoTitulo::SetTipoDiasNegativacao(TOrvoTipoDiasIntrucao Valor) {
  escrever_tipo(FVencimento, FDataNegativacao, FDiasDeNegativacao, FTipoDiasNegativacao, Valor);
}

TOrvoBoletoPIXQRCode& TOrvoTitulo::QrCode() {
  // Without a payload of its own the title takes the bank's reply; a location or transaction id
  // the caller set stays (an empty reply must not wipe them).
  if (FQrCode->emv.empty()) {
    const TOrvoBoletoTituloRet& doBanco = std::as_const(*this).RetornoWeb().DadosRet().TituloRet();
    FQrCode->emv = doBanco.EMV;
    if (FQrCode->url.empty()) FQrCode->url = doBanco.URL;
    if (FQrCode->txId.empty()) FQrCode->txId = doBanco.TxId;
  }
  return *FQrCode;
}

// ---- Beneficiary -------------------------------------------------------------------------------

TOrvoCedente::TOrvoCedente(TOrvoBoleto& AOwner) : FOrvoBoleto(AOwner) {}

// The branch and the account are formatted at every write, the same text too: the stored text
// was zero-filled to the width of the bank of its time, and the bank chosen since may keep it
// wider (a fresh component would fill it to this bank's width). A number with more significant
// digits than the bank's width is kept whole, never cut to its first ones: the bar code and the
// remittance refuse it naming the field, instead of writing another agency or account.
void TOrvoCedente::SetAgencia(const std::string& Valor) {
  FAgencia = numero_na_largura(Valor, FOrvoBoleto.Banco().TamanhoAgencia());
}

void TOrvoCedente::SetConta(const std::string& Valor) { FConta = numero_na_largura(Valor, FOrvoBoleto.Banco().TamanhoConta()); }

void TOrvoCedente::SetCNPJCPF(const std::string& Valor) {
  // Checked and formatted at every write: the kind of inscription may have changed since.
  const std::string limpo = foundation::AlfanumericoMaiusculo(Valor);
  if (limpo.empty()) {
    FCNPJCPF = limpo;
    return;
  }
  const bool cpf = TipoInscricao == TOrvoPessoaCedente::pFisica || limpo.size() == 11;
  const std::size_t tamanho = cpf ? 11 : 14;
  foundation::TOrvoValidador validador;
  validador.TipoDocto = cpf ? foundation::docCPF : foundation::docCNPJ;
  validador.SetDocumento(limpo.size() > tamanho ? limpo.substr(limpo.size() - tamanho) : limpo);
  validador.IgnorarChar = "./-";
  validador.RaiseExcept = true;
  validador.Validar();
  FCNPJCPF = validador.Formatar();
}

// ---- Web-service settings ----------------------------------------------------------------------

TOrvoBoletoWSFiltroConsulta::TOrvoBoletoWSFiltroConsulta()
    : FdataVencimento(std::make_unique<TOrvoDataPeriodo>()),
      FdataRegistro(std::make_unique<TOrvoDataPeriodo>()),
      FdataMovimento(std::make_unique<TOrvoDataPeriodo>()) {}

void TOrvoBoletoWSFiltroConsulta::Clear() {
  contaCaucao = 0;
  cnpjCpfPagador.clear();
  *FdataVencimento = TOrvoDataPeriodo{};
  *FdataRegistro = TOrvoDataPeriodo{};
  *FdataMovimento = TOrvoDataPeriodo{};
  indicadorSituacao = isbNenhum;
  codigoEstadoTituloCobranca = 0;
  boletoVencido = ibvNenhum;
  indiceContinuidade = 0;
  modalidadeCobranca = 0;
  carteira = 0;
  carteiraVariacao = 0;
  NumeroProtocolo = 0;
  Identificador.clear();
}

TOrvoWebService::TOrvoWebService() { SetSSLHttpLib(dfe::httpOpenSSL); }

void TOrvoWebService::SetChavePrivada(const std::string& Valor) {
  FChavePrivada = Valor;
  ArquivoKEY.clear();
}

void TOrvoWebService::SetCertificado(const std::string& Valor) {
  FCertificado = Valor;
  ArquivoCRT.clear();
}

bool TOrvoWebService::Enviar() { throw EOrvoBoleto("Método Enviar não implementado no OrvoBoleto!"); }

}  // namespace orvo::boleto
