// boleto/banco_base.cpp — the generic bank layout.
#include "boleto/banco_base.h"

#include <cmath>
#include <cstdint>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

std::string zeros(std::string_view formato) { return std::string(formato.size(), '0'); }


}  // namespace

TOrvoBancoClass::TOrvoBancoClass(TOrvoBanco& AOwner)
    : fpModulo(std::make_unique<foundation::TOrvoCalcDigito>()),
      fpAOwner(AOwner),
      fpOrientacoesBanco(std::make_unique<rtl::TStringList>()) {}

TOrvoBancoClass::~TOrvoBancoClass() = default;

void TOrvoBancoClass::AssumirValores(const TValoresBanco& Valores) {
  fpNumero = Valores.Numero;
  fpDigito = Valores.Digito;
  fpNome = Valores.Nome;
  fpTamanhoMaximoNossoNum = Valores.TamanhoMaximoNossoNum;
  fpTamanhoAgencia = Valores.TamanhoAgencia;
  fpTamanhoConta = Valores.TamanhoConta;
  fpTamanhoCarteira = Valores.TamanhoCarteira;
  fpNumeroCorrespondente = Valores.NumeroCorrespondente;
}

TOrvoBoleto& TOrvoBancoClass::Boleto() const { return fpAOwner.OrvoBoleto(); }

std::string TOrvoBancoClass::GetLocalPagamento() {
  return rtl::Format("Pagar preferencialmente nas agencias do %s", {fpNome});
}

std::string TOrvoBancoClass::CalcularDACCodigoBarras(const std::string& CodigoBarras) {
  // A calculator of this call's own: the layout's is shared by everything the layout computes.
  foundation::TOrvoCalcDigito modulo;
  modulo.Documento = CodigoBarras;
  modulo.Calcular();
  const int digito = modulo.DigitoFinal();
  return (digito >= 1 && digito <= 9) ? std::to_string(digito) : "1";
}

std::string TOrvoBancoClass::CalcularFatorDataVencimento(TDateTime DataVencimento) {
  if (DataVencimento == 0) return "0000";
  static const int64_t kDiaDoFator1000 = DiaCivil(rtl::EncodeDate(2000, 7, 3));
  const int64_t n = DiaCivil(DataVencimento) - kDiaDoFator1000;
  // Factors run from 1000 (03/07/2000) to 9999 and start again: an earlier date has no factor of
  // its own (one below 1000 would be read as a date of another cycle).
  if (n < 0)
    throw EOrvoBoleto("Vencimento " + rtl::FormatDateTime("dd/mm/yyyy", DataVencimento) +
                      " anterior a 03/07/2000: não há fator de vencimento para o código de barras.");
  return foundation::InteiroComZeros(n % 9000 + 1000, 4);
}

std::string TOrvoBancoClass::MontarCampoValorMoraJuros(int Tamanho, TOrvoTitulo& ATitulo) {
  int32_t casas = 0;
  double multiplicador = 100;
  if (fpCasasDecimaisMoraJuros >= 0 && fpCasasDecimaisMoraJuros <= 18 &&
      rtl::TryStrToInt("1" + std::string(static_cast<std::size_t>(fpCasasDecimaisMoraJuros), '0'), casas))
    multiplicador = casas;
  // The product is cleaned of binary noise first (0.015 × 100 is 1.4999999999999998 as a double
  // and must count as the half it is written as), then halves go to the even integer.
  const double produto = ATitulo.ValorMoraJuros * multiplicador;
  const double limpo = std::round(produto * 1e6) / 1e6;
  return NumeroNoCampo(static_cast<int64_t>(std::nearbyint(limpo)), Tamanho, "ValorMoraJuros");
}

std::string TOrvoBancoClass::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + ATitulo.NossoNumero();
}

std::string TOrvoBancoClass::DigitoModuloToTexto() { return std::to_string(fpModulo->DigitoFinal()); }

std::string TOrvoBancoClass::DigitoModulo11ComP() const {
  return fpModulo->ModuloFinal() == 1 ? std::string("P") : std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoClass::DefineCampoLivreCodigoBarras(TOrvoTitulo&) { return {}; }

void TOrvoBancoClass::DefineNossoNumeroDigitoRemessa(std::string& ANossoNumero, std::string& ADigitoNossoNumero,
                                                     TOrvoTitulo& ATitulo) {
  ANossoNumero = "0";
  ADigitoNossoNumero = "0";
  if (Boleto().Cedente().ResponEmissao == tbBancoEmite) {
    const int tamanho = CalcularTamMaximoNossoNumero(ATitulo.Carteira(), ATitulo.NossoNumero(), "");
    ANossoNumero = std::string(static_cast<std::size_t>(std::max(tamanho, 0)), '0');
    ADigitoNossoNumero = "0";
    return;
  }
  ANossoNumero = ATitulo.NossoNumero();
  ADigitoNossoNumero = ANossoNumero.empty() ? "0" : CalcularDigitoVerificador(ATitulo);
}


std::string TOrvoBancoClass::DefineEspecieDoc(TOrvoTitulo& ATitulo) {
  static const char* const k240[][2] = {
      {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
      {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
      {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
      {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"}};
  static const char* const k400[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"},  {"REC", "05"},
                                        {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"BDP", "32"}, {"OU", "99"}};
  const std::string especie = rtl::Utf8UpperCase(ATitulo.EspecieDoc);
  if (Boleto().LayoutRemessa == c240) {
    for (const auto& linha : k240)
      if (especie == linha[0]) return linha[1];
    return "99";
  }
  for (const auto& linha : k400)
    if (especie == linha[0]) return linha[1];
  return ATitulo.EspecieDoc;
}

std::string TOrvoBancoClass::DefineCodigoPessoaSacado(TOrvoTitulo& ATitulo) {
  switch (ATitulo.Sacado().Pessoa) {
    case pFisica: return "01";
    case pJuridica: return "02";
    default: return "99";
  }
}

std::string TOrvoBancoClass::DefineCodigoPessoaAvalista(TOrvoTitulo& ATitulo) {
  switch (ATitulo.Sacado().SacadoAvalista().Pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    case pOutras: return "9";
    default: return "0";
  }
}

std::string TOrvoBancoClass::DefineCodigoDistribuicaoBoleto(TOrvoTitulo& ATitulo) {
  return ATitulo.CarteiraEnvio == tceCedente ? "2" : "1";
}


std::string TOrvoBancoClass::DefineCodigoCaracTitulo(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CaracTitulo) {
    case tcVinculada: return "2";
    case tcCaucionada: return "3";
    case tcDescontada: return "4";
    case tcVendor: return "5";
    default: return "1";
  }
}

std::string TOrvoBancoClass::DefineCodigoNegativacaoRemessa(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoNegativacao) {
    case cnProtestarCorrido: return "1";
    case cnProtestarUteis: return "2";
    case cnNaoProtestar: return "3";
    case cnNegativar: return "7";
    case cnNaoNegativar: return "8";
    default: return "0";
  }
}

std::string TOrvoBancoClass::DefineCodigoTipoDiasProtesto(TOrvoTitulo& ATitulo) {
  switch (ATitulo.TipoDiasProtesto()) {
    case diCorridos: return "1";
    case diUteis: return "2";
  }
  return "3";
}

std::string TOrvoBancoClass::DefineLetraAceite(TOrvoTitulo& ATitulo) { return ATitulo.Aceite == atSim ? "A" : "N"; }

std::string TOrvoBancoClass::DefineCodigoJurosMora(TOrvoTitulo& ATitulo) {
  if (!ATitulo.CodigoMora().empty()) return ATitulo.CodigoMora();
  if (ATitulo.ValorMoraJuros > 0)
    return (ATitulo.CodigoMoraJuros == cjTaxaMensal || ATitulo.CodigoMoraJuros == cjValorMensal) ? "2" : "1";
  return "3";
}

std::string TOrvoBancoClass::DefineDataJurosMora(TOrvoTitulo& ATitulo, const std::string& AFormat) {
  if (ATitulo.ValorMoraJuros > 0 && ATitulo.DataMoraJuros > 0) return rtl::FormatDateTime(AFormat, ATitulo.DataMoraJuros);
  return zeros(AFormat);
}

std::string TOrvoBancoClass::DefineCodigoTipoDesconto(TOrvoTitulo& ATitulo) {
  if (ATitulo.ValorDesconto > Currency()) return ATitulo.TipoDesconto == tdPercentualAteDataInformada ? "2" : "1";
  return "0";
}

std::string TOrvoBancoClass::DefineDataDesconto(TOrvoTitulo& ATitulo, const std::string& AFormat) {
  if (ATitulo.ValorDesconto > Currency() && ATitulo.DataDesconto > 0)
    return rtl::FormatDateTime(AFormat, ATitulo.DataDesconto);
  return zeros(AFormat);
}

// FEBRABAN's codes: 1 an amount, 2 a percentage. With MultaValorFixo the figure is an amount: a
// layout that writes it with code 2 has the bank charge that many percent instead.
std::string TOrvoBancoClass::DefineCodigoTipoMulta(TOrvoTitulo& ATitulo) {
  if (ATitulo.PercentualMulta <= 0) return "0";
  return ATitulo.MultaValorFixo ? "1" : "2";
}

std::string TOrvoBancoClass::DefineDataInicioMulta(TOrvoTitulo& ATitulo, const std::string& AFormat) {
  if (ATitulo.PercentualMulta <= 0) return zeros(AFormat);
  if (ATitulo.DataMulta > 0) return rtl::FormatDateTime(AFormat, ATitulo.DataMulta);
  return rtl::FormatDateTime(AFormat, ATitulo.Vencimento() + 1);
}

std::string TOrvoBancoClass::DefineNossoNumeroRetorno(const std::string& Retorno) {
  const int tamanho = Boleto().LerNossoNumeroCompleto ? TamanhoMaximoNossoNum() : DefineTamanhoNossoNumeroLido();
  return Copiar(Retorno, DefinePosicaoNossoNumeroRetorno(), tamanho);
}

int TOrvoBancoClass::DefineTamanhoCampoConta() { return fpAOwner.TamanhoConta(); }
int TOrvoBancoClass::DefineTamanhoCampoAgencia() { return fpAOwner.TamanhoAgencia(); }
int TOrvoBancoClass::DefinePosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 46 : 71; }
int TOrvoBancoClass::DefineTamanhoNossoNumeroLido() { return TamanhoMaximoNossoNum(); }
int TOrvoBancoClass::DefinePosicaoCarteiraRetorno() { return Boleto().LayoutRemessa == c240 ? 39 : 22; }

std::string TOrvoBancoClass::DefineDataOcorrenciaSegmentoU(const std::string& ALinha) {
  return Copiar(ALinha, 138, 2) + "/" + Copiar(ALinha, 140, 2) + "/" + Copiar(ALinha, 142, 4);
}

std::string TOrvoBancoClass::DefineSeuNumeroSegmentoT(const std::string& ALinha) { return Copiar(ALinha, 106, 25); }

std::string TOrvoBancoClass::DefinerCnpjCPFRetorno240(const std::string& ALinha) {
  return foundation::FiltrarDigitos(Copiar(ALinha, 19, 14));
}

std::string TOrvoBancoClass::DefineNumeroDocumentoSegmentoT(const std::string& ALinha) {
  return Copiar(ALinha, 59, TamanhoNumeroDocumento());
}

int TOrvoBancoClass::DefinePosicaoAgenciaRetorno() { return Boleto().LayoutRemessa == c240 ? 53 : 26; }

int TOrvoBancoClass::DefinePosicaoAgenciaDigitoRetorno() {
  if (Boleto().LayoutRemessa == c240) return 58;
  throw EOrvoBoleto("Método DefinePosicaoAgenciaDigiretorno  não implementado CNAB400!");
}

int TOrvoBancoClass::DefinePosicaoContaRetorno() { return Boleto().LayoutRemessa == c240 ? 59 : 30; }

int TOrvoBancoClass::DefinePosicaoContaDigitoRetorno() {
  if (Boleto().LayoutRemessa == c240) return 71;
  throw EOrvoBoleto("Método DefinePosicaoContaDigitoRetorno  não implementado CNAB400!");
}

void TOrvoBancoClass::DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  for (int posicao = 214; posicao <= 222; posicao += 2) {
    const std::string codigo = rtl::Trim(Copiar(ALinha, posicao, 2));
    if (codigo.empty() || codigo == "00") continue;
    ATitulo.MotivoRejeicaoComando().Add(codigo);
    ATitulo.DescricaoMotivoRejeicaoComando().Add(DescricaoMotivoRetorno(*this, ATitulo.OcorrenciaOriginal().Tipo, codigo));
  }
}

void TOrvoBancoClass::DefineCanalLiquidacaoRetorno240(const std::string&, TOrvoTitulo&) {}

std::string TOrvoBancoClass::DefineCodigoInscricaoCedente() {
  return Boleto().Cedente().TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
}

std::string TOrvoBancoClass::DefineCodigoEmissaoBoleto() {
  switch (Boleto().Cedente().ResponEmissao) {
    case tbBancoEmite: return "1";
    case tbBancoReemite: return "4";
    case tbBancoNaoReemite: return "5";
    default: return "2";
  }
}

std::string TOrvoBancoClass::MontarCampoConvenio(int Tamanho) {
  return foundation::PreencherComZeros(Boleto().Cedente().Convenio, Tamanho);
}

std::string TOrvoBancoClass::MontarCampoDigitoAgencia() {
  return foundation::PreencherComZeros(Boleto().Cedente().AgenciaDigito, 1);
}

std::string TOrvoBancoClass::MontarCampoDigitoConta() {
  return foundation::PreencherComZeros(Boleto().Cedente().ContaDigito, 1);
}

std::string TOrvoBancoClass::MontarCampoDigitoAgenciaConta() {
  const std::string& digito = Boleto().Cedente().DigitoVerificadorAgenciaConta;
  return digito.empty() ? std::string(" ") : Copiar(digito, 1, 1);
}


std::string TOrvoBancoClass::DefineCodigoCedenteHeader240() { return {}; }

std::string TOrvoBancoClass::DefineCodigoTipoDocumento() { return Boleto().Cedente().TipoDocumento == 2 ? "2" : "1"; }

std::string TOrvoBancoClass::DefineAceiteSimNao(TOrvoTitulo& ATitulo) { return ATitulo.Aceite == atSim ? "S" : "N"; }

void TOrvoBancoClass::EhObrigatorioAgencia() {
  if (Boleto().Cedente().Agencia().empty()) throw EOrvoBoleto("Agência não informada");
}

void TOrvoBancoClass::EhObrigatorioAgenciaDV() {
  if (Boleto().Cedente().AgenciaDigito.empty()) throw EOrvoBoleto("Dígito da agência não informado");
}

void TOrvoBancoClass::EhObrigatorioConta() {
  if (Boleto().Cedente().Conta().empty()) throw EOrvoBoleto("Conta não informada");
}

void TOrvoBancoClass::EhObrigatorioContaDV() {
  if (Boleto().Cedente().ContaDigito.empty()) throw EOrvoBoleto("Dígito da conta não informado");
}

void TOrvoBancoClass::EhObrigatorioNomeBeneficiario() {
  if (Boleto().Cedente().Nome.empty()) throw EOrvoBoleto("Nome do cedente não informado");
}

void TOrvoBancoClass::NaoPermiteFiltroWSNenhum() {
  if (Boleto().Configuracoes().WebService().Filtro().indicadorSituacao == isbNenhum)
    throw EOrvoBoleto("IndicadorSituacao não informado");
}

std::string TOrvoBancoClass::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  if (fpModuloMultiplicadorInicial > 0) fpModulo->MultiplicadorInicial = fpModuloMultiplicadorInicial;
  if (fpModuloMultiplicadorFinal > 0) fpModulo->MultiplicadorFinal = fpModuloMultiplicadorFinal;
  if (fpModuloMultiplicadorAtual > 0) fpModulo->MultiplicadorAtual = fpModuloMultiplicadorAtual;
  fpModulo->Documento = MontarBaseDigitoNossoNumero(ATitulo);
  fpModulo->Calcular();
  return DigitoModuloToTexto();
}

int TOrvoBancoClass::CalcularTamMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
  return fpAOwner.TamanhoMaximoNossoNum();
}

std::string TOrvoBancoClass::TipoDescontoToString(TOrvoTipoDesconto AValue) {
  const auto ordinal = static_cast<unsigned>(AValue);
  return ordinal <= static_cast<unsigned>(tdCancelamentoDesconto) ? std::to_string(ordinal) : "0";
}

std::string TOrvoBancoClass::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia) { return {}; }
TOrvoTipoOcorrencia TOrvoBancoClass::CodOcorrenciaToTipo(int) { return toRemessaRegistrar; }
std::string TOrvoBancoClass::TipoOcorrenciaToCod(TOrvoTipoOcorrencia) { return {}; }
std::string TOrvoBancoClass::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia, int) { return {}; }
std::string TOrvoBancoClass::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia, const std::string&) { return {}; }
std::string TOrvoBancoClass::CompOcorrenciaOutrosDadosToDescricao(TOrvoComplementoOcorrenciaOutrosDados) { return {}; }
std::string TOrvoBancoClass::CompOcorrenciaOutrosDadosToCodigo(TOrvoComplementoOcorrenciaOutrosDados) { return {}; }
TOrvoTipoOcorrencia TOrvoBancoClass::CodOcorrenciaToTipoRemessa(int) { return toRemessaRegistrar; }
std::string TOrvoBancoClass::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia) { return "01"; }

std::string TOrvoBancoClass::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const std::string campoLivre = DefineCampoLivreCodigoBarras(ATitulo);
  if (campoLivre.size() != 25 || foundation::FiltrarDigitos(campoLivre) != campoLivre)
    throw EOrvoBoleto("Campo livre do código de barras inválido para o título \"" + ATitulo.NumeroDocumento +
                      "\" (nosso número \"" + ATitulo.NossoNumero() + "\"): esperados 25 dígitos, obtido \"" +
                      campoLivre + "\"");
  const std::string codigo = foundation::InteiroComZeros(fpNumero, 3) + "9" +
                             CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                             ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) + campoLivre;
  return codigo.substr(0, 4) + CalcularDACCodigoBarras(codigo) + codigo.substr(4);
}

std::string TOrvoBancoClass::CodigoDoBeneficiarioNoCampo(const std::string& ACodigo, int ALargura) const {
  std::string codigo;
  for (const char c : rtl::TrimView(ACodigo)) {
    if (c >= '0' && c <= '9')
      codigo += c;
    else if (c != '.' && c != '-' && c != '/' && c != ' ')
      throw EOrvoBoleto(fpNome + ": código do beneficiário (CodigoCedente) \"" + ACodigo + "\" não é um número");
  }
  const size_t inicio = codigo.find_first_not_of('0');
  if (inicio == std::string::npos)
    throw EOrvoBoleto(fpNome + ": o código do beneficiário (CodigoCedente) é obrigatório");
  const std::string_view significativos = std::string_view(codigo).substr(inicio);
  if (significativos.size() > static_cast<size_t>(ALargura))
    throw EOrvoBoleto(fpNome + ": código do beneficiário (CodigoCedente) \"" + ACodigo + "\" com mais de " +
                      std::to_string(ALargura) + " dígitos, os que o banco leva");
  return std::string(static_cast<size_t>(ALargura) - significativos.size(), '0') + std::string(significativos);
}

std::string TOrvoBancoClass::DoTitulo(const TOrvoTitulo& ATitulo) {
  return " do título \"" + ATitulo.NumeroDocumento + "\"";
}

std::string TOrvoBancoClass::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return ATitulo.NossoNumero(); }

TValoresDoTitulo TOrvoBancoClass::MontarValoresDoTitulo(TOrvoTitulo& ATitulo) {
  TValoresDoTitulo v;
  v.CodigoBarras = MontarCodigoBarras(ATitulo);
  v.NossoNumero = MontarCampoNossoNumero(ATitulo);
  v.LinhaDigitavel = MontarLinhaDigitavel(v.CodigoBarras, &ATitulo);
  return v;
}

std::string TOrvoBancoClass::MontarLinhaDigitavel(const std::string& CodigoBarras, TOrvoTitulo*) {
  foundation::TOrvoCalcDigito modulo;
  modulo.FormulaDigito = foundation::frModulo10;
  modulo.MultiplicadorInicial = 1;
  modulo.MultiplicadorFinal = 2;
  modulo.MultiplicadorAtual = 2;
  std::string linha;
  linha.reserve(54);
  // Each field: its first five digits, a dot, the rest (`resto` of them) and its modulo-10 digit.
  const auto campo = [&modulo, &linha](std::string digitos, int resto) {
    linha.append(Trecho(digitos, 1, 5)).append(".").append(Trecho(digitos, 6, resto));
    modulo.Documento = std::move(digitos);
    modulo.Calcular();
    linha.append(std::to_string(modulo.DigitoFinal())).append(" ");
  };
  const std::string_view codigo(CodigoBarras);
  campo(std::string(Trecho(codigo, 1, 3)).append("9").append(Trecho(codigo, 20, 5)), 4);
  campo(std::string(Trecho(codigo, 25, 10)), 5);
  campo(std::string(Trecho(codigo, 35, 10)), 5);
  linha.append(Trecho(codigo, 5, 1)).append(" ").append(Trecho(codigo, 6, 14));
  return linha;
}

std::string TOrvoBancoClass::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

std::string TOrvoBancoClass::MontarCampoCarteira(TOrvoTitulo& ATitulo) { return ATitulo.Carteira(); }

// The base writes no detail record; each bank class writes its own.
void TOrvoBancoClass::GerarRegistroTransacao400(TOrvoTitulo&, rtl::TStringList&) {}
std::string TOrvoBancoClass::GerarRegistroTransacao240(TOrvoTitulo&) { return {}; }

void TOrvoBancoClass::RecusarLayoutSemEscritor(int cnab) {
  throw EOrvoBoleto("CNAB " + std::to_string(cnab) + " não implementado para esse Banco!");
}
void TOrvoBancoClass::RecusarLayoutNaoPermitido(int cnab) {
  throw EOrvoBoleto(foundation::TextoNativo("Não permitido para o layout CNAB" + std::to_string(cnab) +
                                            " deste banco."));
}
void TOrvoBancoClass::ExigirCabecalhosRetorno240(const rtl::TStringList& ARetorno, int APosicao,
                                                 const std::string& AMarca) {
  ExigirLinhasRetorno(ARetorno);
  if (Copiar(ARetorno[0], APosicao, static_cast<int>(AMarca.size())) != AMarca)
    throw foundation::EOrvoException(Boleto().NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(ARetorno[0], 0, 240);
  ExigirLarguraLinha(ARetorno[1], 1, 240);
}

// Records of type 4 carry nothing the base reads.
void TOrvoBancoClass::LerRetorno400Transacao4(TOrvoTitulo*, const std::string&) {}

double TOrvoBancoClass::CalcularPadraoJuros(TOrvoTitulo& ATitulo) {
  if (ATitulo.CodigoMoraJuros == cjTaxaMensal || ATitulo.CodigoMoraJuros == cjValorMensal ||
      ATitulo.CodigoMora() == "2" || ATitulo.CodigoMora() == "B")
    return ATitulo.ValorMoraJuros;
  return foundation::ArredondarNBR5891((ATitulo.ValorMoraJuros / 100) * ATitulo.ValorDocumento().ToDouble(), 2,
                                       0.00001);
}

double TOrvoBancoClass::PercentualMultaDoTitulo(TOrvoTitulo& ATitulo) {
  if (!ATitulo.MultaValorFixo) return ATitulo.PercentualMulta;
  const double valor = ATitulo.ValorDocumento().ToDouble();
  return valor > 0 ? ATitulo.PercentualMulta / valor * 100 : 0;
}

int64_t TOrvoBancoClass::MultaEmPercentual(TOrvoTitulo& ATitulo, int Casas, const std::string& Posicoes) {
  if (ATitulo.PercentualMulta <= 0) return 0;
  const double escala = std::pow(10.0, Casas);
  const double multa = PercentualMultaDoTitulo(ATitulo) * escala;
  const double unidades = std::nearbyint(multa);
  const double valor = ATitulo.ValorDocumento().ToDouble();
  const bool exata = ATitulo.MultaValorFixo ? std::fabs(unidades / escala * valor / 100 - ATitulo.PercentualMulta) < 0.005
                                            : std::fabs(multa - unidades) < 1e-6;
  if (!exata)
    throw EOrvoBoleto(fpNome + ": multa de " +
                      (ATitulo.MultaValorFixo ? "R$ " + ValorBrasil(rtl::Currency(ATitulo.PercentualMulta))
                                              : foundation::FormatarNumeroBrasil(ATitulo.PercentualMulta, "0.00##") + "%") +
                      " do título \"" + ATitulo.NumeroDocumento + "\" sem percentual " +
                      (Casas == 0 ? std::string("inteiro") : "de " + std::to_string(Casas) + (Casas == 1 ? " casa" : " casas")) +
                      " do valor do título que a dê: o layout leva a multa só como percentual " +
                      (Casas == 0 ? std::string("inteiro") : "com " + std::to_string(Casas) + (Casas == 1 ? " casa" : " casas")) +
                      " (posições " + Posicoes + ").");
  return static_cast<int64_t>(unidades);
}

double TOrvoBancoClass::CalcularPadraoMulta(TOrvoTitulo& ATitulo) {
  return ATitulo.MultaValorFixo ? ATitulo.PercentualMulta * 100 : ATitulo.PercentualMulta;
}


}  // namespace orvo::boleto
