// boleto/bancos/banco_sicoob.cpp — Sicoob: nosso-número digit, barcode, printed fields, CNAB 400
// and CNAB 240 records and the return readers of both layouts.
#include "boleto/bancos/banco_sicoob.h"

#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// The modality of the bar code and of the CNAB 400 record: the beneficiary's, or "01" (simple
// collection) when it gives none; "00" is no modality of the bank.
std::string modalidade_sicoob(const TOrvoCedente& cedente) {
  const std::string modalidade = rtl::Trim(cedente.Modalidade);
  return modalidade.empty() ? std::string("01") : modalidade;
}

using foundation::AlfanumericoMaiusculo;
using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kSicoob = "Sicoob";
constexpr int kNossoNumeroCompleto = 810;
constexpr int kDigitoDosSeisPrimeiros = -81;

std::string NoCampoSicoob(int64_t valor, int largura, std::string_view campo) {
  return NumeroNoCampo(valor, largura, kSicoob, campo);
}

std::string CentavosSicoob(Currency valor, int largura, std::string_view campo) {
  return NoCampoSicoob(EmCentavosPar(valor), largura, campo);
}

std::string DdmmyyyySicoob(TDateTime data) { return data > 0 ? rtl::FormatDateTime("ddmmyyyy", data) : "00000000"; }

// The first character of a one-character field, "0" when it is empty.
std::string PrimeiroOuZeroSicoob(const std::string& texto) { return texto.empty() ? "0" : rtl::Utf8Copy(texto, 1, 1); }

int ParcelaMinimaUmSicoob(int parcela) { return parcela < 1 ? 1 : parcela; }

std::string MovimentoSicoob400(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case toRemessaDispensarJuros: return "11";
    case toRemessaAlterarDadosPagador: return "12";
    case toRemessaOutrasOcorrencias:
    case toRemessaAlterarOutrosDados: return "31";
    case toRemessaBaixaporPagtoDiretoCedente: return "34";
    default: return "01";
  }
}

std::string MovimentoSicoob240(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case toRemessaCancelarInstrucaoProtesto: return "11";
    case toRemessaAlterarJurosMora: return "12";
    case toRemessaDispensarJuros: return "13";
    case toRemessaAlterarMulta: return "14";
    case toRemessaDispensarMulta: return "15";
    case toRemessaAlterarPrazoLimiteRecebimento: return "19";
    case toRemessaDispensarPrazoLimiteRecebimento: return "20";
    case toRemessaAlterarDadosPagador: return "23";
    case toRemessaOutrasOcorrencias:
    case toRemessaAlterarOutrosDados: return "31";
    case toRemessaNegativacaoSemProtesto: return "45";
    default: return "01";
  }
}

std::string EspecieSicoob400(const std::string& especie) {
  static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                             {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};
  const std::string aparada = rtl::Trim(especie);
  for (const auto& linha : kEspecies)
    if (aparada == linha[0]) return linha[1];
  return especie;
}

std::string EspecieSicoob240(const std::string& especie) {
  static const char* const kEspecies[][2] = {
      {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
      {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
      {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
      {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"BDP", "32"}};
  for (const auto& linha : kEspecies)
    if (especie == linha[0]) return linha[1];
  return "99";
}

std::string EmissaoSicoob240(TOrvoResponEmissao emissao) {
  switch (emissao) {
    case tbCliEmite: return "2";
    case tbBancoReemite: return "3";
    case tbBancoNaoReemite: return "4";
    default: return "1";  // the bank issues (also a slip it pre-issues)
  }
}

}  // namespace

std::string DigitoNossoNumeroSicoob(const std::string& AAgencia, const std::string& ACodigoCedente,
                                    const std::string& ANossoNumero7) {
  const std::string base =
      CompletarAEsquerda(AAgencia, 4, U'0') + CompletarAEsquerda(ACodigoCedente, 10, U'0') + ANossoNumero7;
  if (base.size() != 21 || FiltrarDigitos(base) != base)
    throw EOrvoBoleto("Sicoob: agência, código do beneficiário e nosso número devem ter só dígitos: \"" + base + "\"");
  static constexpr char kPesos[] = "319731973197319731973";
  int soma = 0;
  for (std::size_t i = 0; i < base.size(); ++i) soma += (base[i] - '0') * (kPesos[i] - '0');
  const int digito = 11 - soma % 11;
  return std::to_string(digito > 9 ? 0 : digito);
}

TOrvoBancoSicoob::TOrvoBancoSicoob(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoSicoob).Valores);
  fpLayoutVersaoArquivo = 81;
  fpLayoutVersaoLote = 40;
  fpCodigosMoraAceitos = "0123";
}

// ---- nosso número, barcode and printed fields ---------------------------------------------------

std::string TOrvoBancoSicoob::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  if (fpLayoutVersaoArquivo == kNossoNumeroCompleto) return {};
  const std::string numero = ATitulo.NossoNumero();
  const std::string sete = fpLayoutVersaoArquivo == kDigitoDosSeisPrimeiros
                               ? CompletarAEsquerda(rtl::Utf8Copy(numero, 1, 6), 7, U'0')
                               : CompletarAEsquerda(rtl::Trim(foundation::RemoverZerosIniciais(numero)), 7, U'0');
  const TOrvoCedente& cedente = Boleto().Cedente();
  return DigitoNossoNumeroSicoob(cedente.Agencia(), cedente.CodigoCedente, sete);
}

int TOrvoBancoSicoob::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string&, const std::string&) {
  // A portfolio that is no number is refused here, with the portfolio's own message: read as 0 it
  // would give the number a width and be refused only later, by the bar code or the remittance.
  const std::string texto = rtl::Trim(Carteira);
  if (FiltrarDigitos(texto) != texto) CarteiraDaLista(texto, fpNome, {1, 3, 9});
  const int carteira = InteiroOuZero(texto);
  if (carteira >= 1 && carteira <= 5)
    fpTamanhoMaximoNossoNum = fpLayoutVersaoArquivo == kNossoNumeroCompleto ? 8 : 7;
  else if (carteira == 9)
    fpTamanhoMaximoNossoNum = 9;
  else
    fpTamanhoMaximoNossoNum = 7;
  return fpTamanhoMaximoNossoNum;
}

std::string TOrvoBancoSicoob::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  if (fpLayoutVersaoArquivo == kNossoNumeroCompleto) return ATitulo.NossoNumero();
  const std::string numero = foundation::RemoverZerosIniciais(ATitulo.NossoNumero());
  const std::string digito = CalcularDigitoVerificador(ATitulo);
  return CompletarAEsquerda(numero, fpTamanhoMaximoNossoNum, U'0') + "-" + digito;
}

std::string TOrvoBancoSicoob::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string& codigo = cedente.CodigoCedente;
  const int tamanho = rtl::Utf8Length(codigo);
  return cedente.Agencia() + "/" + rtl::Utf8Copy(codigo, 1, tamanho - 1) + "-" + rtl::Utf8Copy(codigo, tamanho, 1);
}

std::string TOrvoBancoSicoob::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string fator = CalcularFatorDataVencimento(ATitulo.Vencimento());
  const std::string nn_dv = foundation::RemoverZerosIniciais(ATitulo.NossoNumero()) + CalcularDigitoVerificador(ATitulo);
  const std::string& carteira = ATitulo.Carteira();
  if (carteira != "1" && carteira != "3" && carteira != "9")
    throw foundation::EOrvoException("Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".");
  std::string campo;
  if (carteira == "9") {
    const std::string codigo = rtl::Trim(cedente.CodigoTransmissao).empty() ? rtl::Trim(cedente.CodigoCedente)
                                                                            : rtl::Trim(cedente.CodigoTransmissao);
    campo = CodigoDoBeneficiarioNoCampo(codigo, 9) + CompletarAEsquerda(rtl::Utf8Copy(nn_dv, 1, 9), 9, U'0') +
            CompletarAEsquerda(modalidade_sicoob(cedente), 2, U'0');
  } else {
    campo = CompletarAEsquerda(modalidade_sicoob(cedente), 2, U'0') +
            CodigoDoBeneficiarioNoCampo(cedente.CodigoCedente, 7) +
            CompletarAEsquerda(rtl::Utf8Copy(nn_dv, 1, 8), 8, U'0') + InteiroComZeros(ParcelaMinimaUmSicoob(ATitulo.Parcela), 3);
  }
  const std::string codigo = InteiroComZeros(fpNumero, 3) + "9" + fator +
                             ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) +
                             CompletarAEsquerda(carteira, 1, U'0') +
                             CompletarAEsquerda(FiltrarDigitos(cedente.Agencia()), 4, U'0') + campo;
  if (codigo.size() != 43 || FiltrarDigitos(codigo) != codigo)
    throw EOrvoBoleto("Código de barras inválido para o título \"" + ATitulo.NumeroDocumento + "\": " + codigo);
  return codigo.substr(0, 4) + CalcularDACCodigoBarras(codigo) + codigo.substr(4);
}

// ---- CNAB 400 ---------------------------------------------------------------------------------

void TOrvoBancoSicoob::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 8, "COBRANÇA"), CampoBrancos(20, 7),
       TCampoCnab{27, 4, TLadoPreenchimento::Esquerda, U' ', FiltrarDigitos(cedente.Agencia())},
       TCampoCnab{31, 1, TLadoPreenchimento::Esquerda, U' ', cedente.AgenciaDigito},
       CampoNumero(32, 9, rtl::Trim(cedente.CodigoCedente), "CodigoCedente"), CampoBrancos(41, 6),
       TCampoCnab{47, 30, TLadoPreenchimento::Esquerda, U' ', cedente.Nome}, CampoTexto(77, 18, "756BANCOOBCED"),
       CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoFixo(101, NoCampoSicoob(NumeroRemessa, 7, "NumeroRemessa")),
       CampoBrancos(108, 287), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoSicoob::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  if (ATitulo.Carteira().empty()) throw foundation::EOrvoException("Carteira Inválida.\r\n");
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string digito = CalcularDigitoVerificador(ATitulo);
  std::string mensagem;
  for (int i = 0; i < ATitulo.Mensagem().Count(); ++i) mensagem += rtl::Trim(ATitulo.Mensagem()[i]);
  mensagem = rtl::Utf8Copy(mensagem, 1, 40);
  const std::string pessoa = sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99";
  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       TCampoCnab{4, 14, TLadoPreenchimento::Esquerda, U' ', AlfanumericoMaiusculo(cedente.CNPJCPF())},
       CampoNumero(18, 4, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoNumero(22, 1, cedente.AgenciaDigito, "Agencia"),
       CampoNumero(23, 8, foundation::UltimosCaracteres(FiltrarDigitos(cedente.Conta()), 8), "Conta"),
       TCampoCnab{31, 1, TLadoPreenchimento::Esquerda, U' ', cedente.ContaDigito}, CampoFixo(32, "000000"),
       CampoTexto(38, 25, rtl::Trim(ATitulo.SeuNumero)), CampoNumero(63, 12, ATitulo.NossoNumero() + digito, "NossoNumero"),
       CampoFixo(75, NoCampoSicoob(ParcelaMinimaUmSicoob(ATitulo.Parcela), 2, "Parcela")), CampoFixo(77, "00"),
       CampoBrancos(79, 7), CampoFixo(86, "000" "0" "00000" "0" "000000"), CampoBrancos(102, 4),
       CampoFixo(106, cedente.ResponEmissao == tbCliEmite ? "2" : "1"),
       CampoNumero(107, 2, modalidade_sicoob(cedente), "Modalidade"), CampoFixo(109, MovimentoSicoob400(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, rtl::Trim(ATitulo.NumeroDocumento)),
       CampoFixo(121, rtl::FormatDateTime("ddmmyy", ATitulo.Vencimento())),
       CampoFixo(127, CentavosSicoob(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, "756"),
       CampoNumero(143, 4, FiltrarDigitos(cedente.Agencia()), "Agencia"),
       TCampoCnab{147, 1, TLadoPreenchimento::Esquerda, U' ', cedente.AgenciaDigito},
       CampoTexto(148, 2, EspecieSicoob400(ATitulo.EspecieDoc)), CampoFixo(150, ATitulo.Aceite == atSim ? "1" : "0"),
       CampoFixo(151, rtl::FormatDateTime("ddmmyy", ATitulo.DataDocumento)),
       CampoNumero(157, 2, rtl::Trim(ATitulo.Instrucao1), "Instrucao1"), CampoNumero(159, 2, rtl::Trim(ATitulo.Instrucao2), "Instrucao2"),
       CampoFixo(161, NoCampoSicoob(CentesimosArredondados(ATitulo.ValorMoraJuros * 100), 6, "ValorMoraJuros")),
       CampoFixo(167, NoCampoSicoob(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo) * 100), 6, "PercentualMulta")),
       CampoFixo(173, DefineCodigoDistribuicaoBoleto(ATitulo)),
       CampoFixo(174, ATitulo.DataDesconto > 0 ? rtl::FormatDateTime("ddmmyy", ATitulo.DataDesconto) : "000000"),
       CampoFixo(180, CentavosSicoob(ATitulo.ValorDesconto, 13, "ValorDesconto")), CampoFixo(193, "9"),
       CampoFixo(194, std::string(25, '0')), CampoFixo(219, pessoa),
       CampoNumero(221, 14, AlfanumericoMaiusculo(sacado.CNPJCPF), "CNPJCPF"), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 37, sacado.Logradouro + " " + sacado.Numero), CampoTexto(312, 15, sacado.Bairro),
       CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 40, rtl::Trim(mensagem)),
       CampoFixo(392, NoCampoSicoob(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto")), CampoBrancos(394, 1),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
}

void TOrvoBancoSicoob::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab({CampoFixo(1, "9"), CampoBrancos(2, 393),
                                   CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
                                  400));
}

void TOrvoBancoSicoob::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (Copiar(header, 1, 9) != "02RETORNO")
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(header, 0, 400);
  // The nosso número is read in the mode of the file; the layout's own mode and maximum come back
  // when the reading ends, however it ends.
  const int versao = fpLayoutVersaoArquivo;
  const int maximo = fpTamanhoMaximoNossoNum;
  rtl::ScopeExit restaurar([this, versao, maximo]() noexcept {
    fpLayoutVersaoArquivo = versao;
    fpTamanhoMaximoNossoNum = maximo;
  });
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  // The beneficiary's data come from the first detail; a file without details has none.
  int primeiro = 0;
  for (int i = 1; i < ARetorno.Count() - 1 && primeiro == 0; ++i)
    if (Copiar(ARetorno[i], 1, 1) == "1") primeiro = i;
  if (primeiro > 0) {
    const std::string& linha = ARetorno[primeiro];
    ExigirLarguraLinha(linha, primeiro, 400);
    boleto.DataCreditoLanc = DataRetorno(linha, 111, 6);
    if (boleto.LeCedenteRetorno) {
      cedente.CodigoCedente = rtl::Trim(Copiar(header, 32, 8));
      cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
      CNPJCPFRetorno(cedente, linha, rtl::Trim(Copiar(linha, 4, 14)));
      cedente.SetAgencia(rtl::Trim(Copiar(linha, 18, 4)));
      cedente.AgenciaDigito = rtl::Trim(Copiar(linha, 22, 1));
      cedente.SetConta(rtl::Trim(Copiar(linha, 23, 8)));
      cedente.ContaDigito = rtl::Trim(Copiar(linha, 31, 1));
      cedente.TipoInscricao =
          InteiroRetorno(linha, 2, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
    }
  }

  boleto.ListadeBoletos().Clear();
  const bool completo = boleto.LerNossoNumeroCompleto || versao == kNossoNumeroCompleto;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(InteiroRetorno(linha, 109, 2, 0));
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    t.SetVencimento(DataRetorno(linha, 147, 6));
    LerValoresDetalhe400(linha, t);
    DigitosRetorno(linha, 107, 2, "carteira");  // (refused here it is named by its line)
    t.SetCarteira(Copiar(linha, 107, 2));
    fpLayoutVersaoArquivo = completo ? kNossoNumeroCompleto : 81;
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 67, completo ? 8 : 7)));
    fpLayoutVersaoArquivo = versao;
    t.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (InteiroRetorno(linha, 176, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 176, 6);
  }
}

// ---- CNAB 240 ---------------------------------------------------------------------------------

std::string TOrvoBancoSicoob::GerarRegistroHeader240(int NumeroRemessa) {
  FNumeroSequencialRegistroNoLote = 0;
  fQtdTitulos240 = 0;
  fpValorTotalDocs = Currency();
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const int versao = fpLayoutVersaoArquivo == kNossoNumeroCompleto || fpLayoutVersaoArquivo == kDigitoDosSeisPrimeiros
                         ? 81
                         : fpLayoutVersaoArquivo;
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
  const std::string documento = AlfanumericoMaiusculo(cedente.CNPJCPF());
  const std::string agencia = FiltrarDigitos(cedente.Agencia());
  const std::string conta = FiltrarDigitos(cedente.Conta());
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "75600000"), CampoBrancos(9, 9), CampoFixo(18, inscricao), CampoNumero(19, 14, documento, "CNPJCPF"),
       CampoTexto(33, 20, cedente.Convenio), CampoFixo(53, "0"), CampoNumero(54, 4, agencia, "Agencia"),
       CampoFixo(58, PrimeiroOuZeroSicoob(cedente.AgenciaDigito)), CampoNumero(59, 12, conta, "Conta"),
       CampoFixo(71, PrimeiroOuZeroSicoob(cedente.ContaDigito)),
       CampoFixo(72, PrimeiroOuZeroSicoob(cedente.DigitoVerificadorAgenciaConta)), CampoTexto(73, 30, cedente.Nome),
       CampoTexto(103, 30, "SICOOB"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NoCampoSicoob(NumeroRemessa, 6, "NumeroRemessa")), CampoFixo(164, NumeroNoCampo(versao, 3, "versão do layout")),
       CampoFixo(167, "00000"), CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "75600011R01"), CampoBrancos(12, 2), CampoFixo(14, NumeroNoCampo(fpLayoutVersaoLote, 3, "versão do layout")),
       CampoBrancos(17, 1), CampoFixo(18, inscricao), CampoNumero(19, 15, documento, "CNPJCPF"), CampoBrancos(34, 20),
       CampoFixo(54, "0"), CampoNumero(55, 4, agencia, "Agencia"), CampoNumero(59, 1, cedente.AgenciaDigito, "Agencia"),
       CampoNumero(60, 12, conta, "Conta"), CampoNumero(72, 1, cedente.ContaDigito, "ContaDigito"), CampoBrancos(73, 1),
       CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80), CampoFixo(184, NoCampoSicoob(NumeroRemessa, 8, "NumeroRemessa")),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoSicoob::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  // The bank's portfolios are 1, 3 and 9, as its bar code takes: any other is refused, never
  // written into segment P as typed.
  CarteiraDaLista(ATitulo.Carteira(), fpNome, {1, 3, 9});
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string nosso_numero = ATitulo.NossoNumero();
  const std::string campo_nosso_numero =
      nosso_numero != std::string(nosso_numero.size(), '0')
          ? foundation::RemoverOcorrencias("-", MontarCampoNossoNumero(ATitulo))
          : nosso_numero;
  std::string mensagem = ATitulo.Mensagem().Text();
  mensagem = foundation::RemoverOcorrencias("\r", foundation::RemoverOcorrencias("\n", mensagem));
  const auto pedaco = [&](int n) { return rtl::Utf8Copy(mensagem, n * 40 + 1, 40); };
  const std::string movimento = MovimentoSicoob240(ATitulo.OcorrenciaOriginal().Tipo);
  sacado.Pessoa = AlfanumericoMaiusculo(sacado.CNPJCPF).size() > 11 ? pJuridica : pFisica;
  // Protest or negativation: its code, and its days when there are any.
  std::string protesto;
  int dias = 0;
  switch (ATitulo.CodigoNegativacao) {
    case cnProtestarCorrido: protesto = "1"; break;
    case cnProtestarUteis: protesto = "2"; break;
    case cnNegativar: protesto = "8"; break;
    default: protesto = ATitulo.TipoDiasProtesto() == diCorridos ? "1" : ATitulo.TipoDiasProtesto() == diUteis ? "2" : "3";
  }
  if (protesto == "8")
    dias = ATitulo.DiasDeNegativacao();
  else if (protesto != "3")
    dias = ATitulo.DiasDeProtesto();
  const std::string dias_protesto = dias > 0 ? NoCampoSicoob(dias, 2, protesto == "8" ? "DiasDeNegativacao" : "DiasDeProtesto")
                                             : std::string("00");
  if (dias <= 0) protesto = "3";
  // Interest: a code from the kind of interest when none was given; no interest, no code.
  if (ATitulo.CodigoMora().empty()) {
    ATitulo.SetCodigoMora("0");
    if (ATitulo.ValorMoraJuros > 0) {
      if (ATitulo.CodigoMoraJuros == cjValorDia) ATitulo.SetCodigoMora("1");
      else if (ATitulo.CodigoMoraJuros == cjTaxaMensal) ATitulo.SetCodigoMora("2");
    }
  }
  std::string data_juros = "00000000";
  if (ATitulo.ValorMoraJuros > 0)
    data_juros = DdmmyyyySicoob(ATitulo.DataMoraJuros);
  else
    ATitulo.SetCodigoMora("0");
  const std::string valor_juros = ATitulo.CodigoMora() != "0"
                                      ? NoCampoSicoob(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros")
                                      : std::string(15, '0');
  const std::string modalidade =
      rtl::Trim(cedente.Modalidade).empty() ? std::string("02") : DigitosNoCampo(cedente.Modalidade, 2, "Modalidade");
  const std::string desconto = ATitulo.ValorDesconto > Currency() && ATitulo.DataDesconto > 0
                                   ? DdmmyyyySicoob(ATitulo.DataDesconto)
                                   : std::string("00000000");
  const bool multa = ATitulo.PercentualMulta > 0;
  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  std::string codigo_avalista = "0";
  if (!avalista.CNPJCPF.empty())
    codigo_avalista = avalista.Pessoa == pFisica ? "1" : avalista.Pessoa == pJuridica ? "2" : avalista.Pessoa == pOutras ? "9" : " ";

  int64_t sequencia = FNumeroSequencialRegistroNoLote;
  std::string texto;
  const auto segmento = [&](const char* letra, std::initializer_list<TCampoCnab> resto) {
    std::vector<TCampoCnab> campos{CampoFixo(1, "75600013"), CampoFixo(9, NoCampoSicoob(++sequencia, 5, "sequência")),
                                   CampoFixo(14, letra), CampoBrancos(15, 1), CampoFixo(16, movimento)};
    campos.insert(campos.end(), resto);
    texto += (texto.empty() ? "" : "\r\n") + MontarRegistroCnab(campos, 240);
  };
  segmento("P", {CampoFixo(18, "0"), CampoNumero(19, 4, FiltrarDigitos(cedente.Agencia()), "Agencia"),
                 CampoNumero(23, 1, cedente.AgenciaDigito, "Agencia"), CampoNumero(24, 12, FiltrarDigitos(cedente.Conta()), "Conta"),
                 CampoNumero(36, 1, cedente.ContaDigito, "ContaDigito"), CampoBrancos(37, 1), CampoNumero(38, 10, campo_nosso_numero, "NossoNumero"),
                 CampoFixo(48, NoCampoSicoob(ParcelaMinimaUmSicoob(ATitulo.Parcela), 2, "Parcela")), CampoFixo(50, modalidade),
                 CampoFixo(52, "4"), CampoBrancos(53, 5), CampoTexto(58, 1, ATitulo.Carteira() == "9" ? "1" : ATitulo.Carteira()),
                 CampoFixo(59, "0"), CampoBrancos(60, 1), CampoFixo(61, EmissaoSicoob240(cedente.ResponEmissao)),
                 CampoFixo(62, DefineCodigoDistribuicaoBoleto(ATitulo)), CampoTexto(63, 15, ATitulo.NumeroDocumento),
                 CampoFixo(78, DdmmyyyySicoob(ATitulo.Vencimento())),
                 CampoFixo(86, CentavosSicoob(ATitulo.ValorDocumento(), 15, "ValorDocumento")), CampoFixo(101, "00000"),
                 CampoBrancos(106, 1), CampoTexto(107, 2, EspecieSicoob240(ATitulo.EspecieDoc)),
                 CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(110, DdmmyyyySicoob(ATitulo.DataDocumento)),
                 CampoFixo(118, PrimeiroOuZeroSicoob(ATitulo.CodigoMora())), CampoFixo(119, data_juros),
                 CampoFixo(127, valor_juros), CampoTexto(142, 1, TipoDescontoToString(ATitulo.TipoDesconto)),
                 CampoFixo(143, desconto), CampoFixo(151, CentavosSicoob(ATitulo.ValorDesconto > Currency() ? ATitulo.ValorDesconto : Currency(), 15, "ValorDesconto")),
                 CampoFixo(166, CentavosSicoob(ATitulo.ValorIOF, 15, "ValorIOF")),
                 CampoFixo(181, CentavosSicoob(ATitulo.ValorAbatimento, 15, "ValorAbatimento")),
                 CampoTexto(196, 25, ATitulo.SeuNumero), CampoFixo(221, protesto), CampoFixo(222, dias_protesto),
                 CampoFixo(224, "0"), CampoBrancos(225, 3), CampoFixo(228, "09"),
                 CampoNumero(230, 10, FiltrarDigitos(cedente.Operacao), "Operacao"), CampoBrancos(240, 1)});
  segmento("Q", {CampoFixo(18, sacado.Pessoa == pFisica ? "1" : sacado.Pessoa == pJuridica ? "2" : "9"),
                 CampoNumero(19, 15, AlfanumericoMaiusculo(sacado.CNPJCPF), "CNPJCPF"), CampoTexto(34, 40, sacado.NomeSacado),
                 CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
                 CampoTexto(114, 15, sacado.Bairro), CampoNumero(129, 8, FiltrarDigitos(sacado.CEP), "CEP"),
                 CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoFixo(154, codigo_avalista),
                 CampoNumero(155, 15, AlfanumericoMaiusculo(avalista.CNPJCPF), "CNPJCPF do avalista"), CampoTexto(170, 30, avalista.NomeAvalista),
                 CampoBrancos(200, 10), CampoFixo(210, "000"), CampoBrancos(213, 28)});
  const bool desconto2 = ATitulo.ValorDesconto2 > Currency();
  segmento("R", {CampoTexto(18, 1, TipoDescontoToString(ATitulo.TipoDesconto2)),
                 CampoFixo(19, desconto2 && ATitulo.DataDesconto2 > 0 ? DdmmyyyySicoob(ATitulo.DataDesconto2) : "00000000"),
                 CampoFixo(27, CentavosSicoob(desconto2 ? ATitulo.ValorDesconto2 : Currency(), 15, "ValorDesconto2")),
                 CampoFixo(42, "0" "00000000" "000000000000000"),
                 CampoFixo(66, !multa ? "0" : ATitulo.MultaValorFixo ? "1" : "2"),
                 CampoFixo(67, multa ? DdmmyyyySicoob(ATitulo.DataMulta) : "00000000"),
                 CampoFixo(75, multa ? NoCampoSicoob(CentesimosArredondados(ATitulo.PercentualMulta), 15, "PercentualMulta")
                                     : std::string(15, '0')),
                 CampoBrancos(90, 110), CampoFixo(200, DdmmyyyySicoob(ATitulo.DataLimitePagto)), CampoFixo(208, "000" "00000"),
                 CampoBrancos(216, 1), CampoFixo(217, std::string(12, '0')), CampoBrancos(229, 2), CampoFixo(231, "0"),
                 CampoBrancos(232, 9)});
  segmento("S", {CampoFixo(18, "3"), CampoTexto(19, 40, pedaco(0)), CampoTexto(59, 40, pedaco(1)),
                 CampoTexto(99, 40, pedaco(2)), CampoTexto(139, 40, pedaco(3)), CampoTexto(179, 40, pedaco(4)),
                 CampoBrancos(219, 22)});
  FNumeroSequencialRegistroNoLote = sequencia;
  ++fQtdTitulos240;
  fpValorTotalDocs += ATitulo.ValorDocumento();
  return texto;
}

std::string TOrvoBancoSicoob::GerarRegistroTrailler240(rtl::TStringList&) {
  rtl::ScopeExit zerar([this]() noexcept {
    FNumeroSequencialRegistroNoLote = 0;
    fQtdTitulos240 = 0;
    fpValorTotalDocs = Currency();
  });
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "75600015"), CampoBrancos(9, 9),
       CampoFixo(18, NoCampoSicoob(FNumeroSequencialRegistroNoLote + 2, 6, "registros do lote")),
       CampoFixo(24, NoCampoSicoob(fQtdTitulos240, 6, "títulos do lote")),
       CampoFixo(30, CentavosSicoob(fpValorTotalDocs, 17, "total dos títulos")), CampoFixo(47, std::string(69, '0')),
       CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "75699999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NoCampoSicoob(FNumeroSequencialRegistroNoLote + 4, 6, "registros do arquivo")), CampoFixo(30, "000000"),
       CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

void TOrvoBancoSicoob::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 1, "756");
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  const std::string& lote = ARetorno[1];
  const int versao = fpLayoutVersaoArquivo;
  const int maximo = fpTamanhoMaximoNossoNum;
  rtl::ScopeExit restaurar([this, versao, maximo]() noexcept {
    fpLayoutVersaoArquivo = versao;
    fpTamanhoMaximoNossoNum = maximo;
  });
  if (boleto.LeCedenteRetorno)
    cedente.TipoInscricao = InteiroRetorno(lote, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 53, 5));
  const std::string conta = rtl::Trim(Copiar(header, 59, 12));
  const std::string digito_conta = Copiar(header, 71, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  if (InteiroRetorno(lote, 200, 6, 0) != 0) boleto.DataCreditoLanc = DataRetorno(lote, 200, 8);
  const std::string documento_lote = rtl::Trim(Copiar(lote, cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? 19 : 23,
                                                      cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? 15 : 11));
  const int tamanho_documento = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? 14 : 11;
  const int n = rtl::Utf8Length(documento_lote);
  const std::string documento =
      n > tamanho_documento ? rtl::Utf8Copy(documento_lote, n - tamanho_documento + 1, tamanho_documento) : documento_lote;
  if (!boleto.LeCedenteRetorno) {
    if (documento != AlfanumericoMaiusculo(cedente.CNPJCPF()))
      throw foundation::EOrvoException("CNPJ\\CPF do arquivo inválido");
    const int agencia_arquivo = InteiroRetorno(header, 53, 5, -1);
    // The beneficiary's agency as configured; one that is no number matches no file.
    int32_t agencia_cedente = -2;
    if (!rtl::TryStrToInt(rtl::Trim(cedente.Agencia()), agencia_cedente)) agencia_cedente = -2;
    if (agencia_arquivo < 0 || agencia_arquivo != agencia_cedente)
      throw foundation::EOrvoException("Agencia do arquivo " + agencia + " inválida, config " +
                                       FiltrarDigitos(cedente.Agencia()));
    if (conta + digito_conta != FiltrarDigitos(cedente.Conta() + cedente.ContaDigito))
      throw foundation::EOrvoException("Conta do arquivo " + conta + " inválida, config " +
                                       FiltrarDigitos(cedente.Conta() + cedente.ContaDigito));
  } else {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, lote, documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = digito_conta;
  }
  cedente.SetConta(foundation::RemoverZerosIniciais(cedente.Conta()));

  boleto.ListadeBoletos().Clear();
  const bool completo = boleto.LerNossoNumeroCompleto || versao == kNossoNumeroCompleto;
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *boleto.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = rtl::Trim(Copiar(linha, 106, 25));
      t.NumeroDocumento = Copiar(linha, 59, 15);
      const std::string codigo = Copiar(linha, 16, 2);
      t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(InteiroRetorno(linha, 16, 2, 0));
      t.SetVencimento(DataRetorno(linha, 74, 8));
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      DigitosRetorno(linha, 58, 1, "carteira");  // (refused here it is named by its line)
      t.SetCarteira(Copiar(linha, 58, 1));
      fpLayoutVersaoArquivo = completo ? kNossoNumeroCompleto : 81;
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 40, completo ? 8 : 7)));
      fpLayoutVersaoArquivo = versao;
      if (codigo == "06" || codigo == "09" || codigo == "17") t.CodigoLiquidacao = Copiar(linha, 214, 2);
      const std::string pessoa = DigitosRetorno(linha, 133, 1, "tipo de inscrição do pagador");
      if (pessoa == "1") {
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = Copiar(linha, 138, 11);
      } else if (pessoa == "2") {
        t.Sacado().Pessoa = pJuridica;
        t.Sacado().CNPJCPF = Copiar(linha, 135, 14);
      } else {
        t.Sacado().Pessoa = pOutras;
      }
      t.Sacado().NomeSacado = rtl::Trim(Copiar(linha, 149, 40));
      for (int pos = 214; pos <= 222; pos += 2) {
        const int motivo = MotivoNumericoRetorno(linha, pos, 2);
        if (motivo <= 0) continue;
        t.MotivoRejeicaoComando().Add(InteiroComZeros(motivo, 2));
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
      }
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *titulo;
      if (InteiroRetorno(linha, 138, 6, 0) != 0) t.DataOcorrencia = DataRetorno(linha, 138, 8);
      LerValoresSegmentoU(linha, t);
      t.ValorPago = ValorRetorno(linha, 78, 15);
      t.ValorRecebido = ValorRetorno(linha, 93, 15);
    } else if (segmento == "W" && titulo) {
      // A letter reason is kept with the bank's text for letters, never as the reason 00.
      titulo->MotivoRejeicaoComando().Add(Copiar(linha, 29, 2));
      titulo->DescricaoMotivoRejeicaoComando().Add(
          DescricaoMotivoRetorno(*this, CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 16)), Copiar(linha, 29, 2)));
    }
  }
}

}  // namespace orvo::boleto
