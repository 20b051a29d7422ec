// boleto/bancos/banco_hsbc.cpp — HSBC: nosso número and check fields of the CSB and CNR
// collections, barcode, CNAB 400 remittance, CNAB 400 and CNAB 240 returns.
#include "boleto/bancos/banco_hsbc.h"
#include "boleto/bancos/textos/banco_hsbc.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <string_view>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_hsbc;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kHSBC = "HSBC";

enum class ProdutoHSBC { Nenhum, CSB, CNR };

// The collection of a carteira: "CSB" or "1", "CNR" or "2". (The title keeps a numeric carteira
// zero-filled, so "001" is neither: the return files carry it so, and their numbers are read as
// those of no product.)
ProdutoHSBC ProdutoDaCarteiraHSBC(const std::string& carteira) {
  const std::string c = rtl::Trim(carteira);
  if (c == "CSB" || c == "1") return ProdutoHSBC::CSB;
  if (c == "CNR" || c == "2") return ProdutoHSBC::CNR;
  return ProdutoHSBC::Nenhum;
}

std::string UltimosHSBC(const std::string& texto, std::size_t n) {
  return texto.size() <= n ? texto : texto.substr(texto.size() - n);
}

std::string ddmmyy_ou_zeros_hsbc(TDateTime data) {
  return data > 0 ? rtl::FormatDateTime("ddmmyy", data) : std::string("000000");
}

// Modulo 11 with the weights 2 to `peso_final` from the right: 11 minus the remainder, 0 for
// remainders 0 and 1.
int DigitoModulo11HSBC(foundation::TOrvoCalcDigito& modulo, const std::string& documento, int peso_final = 9) {
  modulo.CalculoPadrao();
  modulo.MultiplicadorFinal = peso_final;
  modulo.Documento = documento;
  modulo.Calcular();
  return modulo.DigitoFinal();
}

int64_t NumeroDoTextoHSBC(const std::string& texto, std::string_view campo) {
  int64_t valor = 0;
  const std::string t = rtl::Trim(texto);
  if (t.empty() || FiltrarDigitos(t) != t || !rtl::TryStrToInt64(t, valor))
    throw EOrvoBoleto(std::string(kHSBC) + ": " + std::string(campo) + " \"" + texto + "\" não é um número");
  return valor;
}

// A number of up to 18 digits (a beneficiary code of 11), or `padrao` when the text is none.
int64_t Inteiro64HSBC(const std::string& texto, int64_t padrao) {
  int64_t valor = 0;
  const std::string t = rtl::Trim(texto);
  return !t.empty() && FiltrarDigitos(t) == t && rtl::TryStrToInt64(t, valor) ? valor : padrao;
}

std::string EspecieHSBC400(const std::string& especie) {
  static constexpr std::pair<const char*, const char*> kEspecies[] = {
      {"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"}};
  const std::string aparado = rtl::Trim(especie);
  for (const auto& [sigla, codigo] : kEspecies)
    if (aparado == sigla) return codigo;
  return especie;
}

// ---- occurrence table ----

// The code each value is written back as; a value not listed is "02".
struct CodigoHSBC {
  TOrvoTipoOcorrencia tipo;
  int codigo;
};

constexpr CodigoHSBC kCodigosHSBC[] = {
    {toRetornoRegistroRecusado, 3},
    {toRetornoLiquidado, 6},
    {toRetornoBaixadoViaArquivo, 9},
    {toRetornoBaixadoInstAgencia, 10},
    {toRetornoTituloEmSer, 11},
    {toRetornoAbatimentoConcedido, 12},
    {toRetornoAbatimentoCancelado, 13},
    {toRetornoVencimentoAlterado, 14},
    {toRetornoLiquidadoEmCartorio, 15},
    {toRetornoTituloPagoEmCheque, 16},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, 17},
    {toRetornoAcertoDepositaria, 18},
    {toRetornoRecebimentoInstrucaoProtestar, 19},
    {toRetornoRecebimentoInstrucaoSustarProtesto, 20},
    {toRetornoAcertoControleParticipante, 21},
    {toRetornoRecebimentoInstrucaoAlterarDados, 22},
    {toRetornoEncaminhadoACartorio, 23},
    {toRetornoEntradaRejeitaCEPIrregular, 24},
    {toRetornoBaixaRejeitada, 27},
    {toRetornoDebitoTarifas, 28},
    {toRetornoOcorrenciasDoSacado, 29},
    {toRetornoAlteracaoOutrosDadosRejeitada, 30},
    {toRetornoLiquidadoPorConta, 31},
    {toRetornoComandoRecusado, 32},
    {toRetornoDesagendamentoDebitoAutomatico, 35},
    {toRetornoLiquidadoSemRegistro, 38},
};

}  // namespace

TOrvoBancoHSBC::TOrvoBancoHSBC(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobHSBC).Valores);
}

int TOrvoBancoHSBC::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string&, const std::string&) {
  if (rtl::Trim(Carteira).empty())
    throw foundation::EOrvoException("Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
  return ProdutoDaCarteiraHSBC(Carteira) == ProdutoHSBC::CSB ? 5 : 13;
}

std::string TOrvoBancoHSBC::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string n = CompletarAEsquerda(UltimosHSBC(ATitulo.NossoNumero(), 13), 13, U'0');
  const int d1 = DigitoModulo11HSBC(*fpModulo, n);
  const int64_t soma = NumeroDoTextoHSBC(n + std::to_string(d1) + "4", "NossoNumero") +
                       NumeroDoTextoHSBC(Boleto().Cedente().CodigoCedente, "CodigoCedente") +
                       NumeroDoTextoHSBC(rtl::FormatDateTime("ddmmyy", ATitulo.Vencimento()), "Vencimento");
  return std::to_string(d1) + "4" + std::to_string(DigitoModulo11HSBC(*fpModulo, std::to_string(soma)));
}

std::string TOrvoBancoHSBC::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string nosso_numero = ATitulo.NossoNumero();
  if (ProdutoDaCarteiraHSBC(ATitulo.Carteira()) != ProdutoHSBC::CSB)
    return nosso_numero + "-" + CalcularDigitoVerificador(ATitulo);
  // The convênio's five digits and the title's five, or a number of more than five that already
  // carries them (up to ten); a wider convênio or number is refused, never cut into another's.
  const std::string titulo = DoTitulo(ATitulo);
  if (nosso_numero.size() > 10) SignificativosNoCampo(nosso_numero, 10, kHSBC, "NossoNumero" + titulo);
  const std::string base =
      nosso_numero.size() <= 5
          ? SignificativosNoCampo(rtl::Trim(Boleto().Cedente().Convenio), 5, kHSBC, "Convenio" + titulo) + nosso_numero
          : UltimosHSBC(nosso_numero, 10);
  return base + std::to_string(DigitoModulo11HSBC(*fpModulo, base, 7));
}

std::string TOrvoBancoHSBC::MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return ProdutoDaCarteiraHSBC(ATitulo.Carteira()) == ProdutoHSBC::CSB ? cedente.Agencia() + "-" + cedente.CodigoCedente
                                                               : cedente.CodigoCedente;
}

std::string TOrvoBancoHSBC::MontarDataJuliana(TDateTime AData) {
  if (AData == 0) return "0000";
  uint16_t ano = 0, mes = 0, dia_do_mes = 0;
  rtl::DecodeDate(AData, ano, mes, dia_do_mes);
  const int64_t dia = DiaCivil(AData) - DiaCivil(rtl::EncodeDate(ano, 1, 1)) + 1;
  return InteiroComZeros(dia, 3) + std::to_string(ano % 10);
}

std::string TOrvoBancoHSBC::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  const auto campo = [&](const std::string& digitos, int largura, const char* nome) {
    return DigitosNoCampo(digitos, largura, kHSBC, nome + titulo);
  };
  switch (ProdutoDaCarteiraHSBC(ATitulo.Carteira())) {
    case ProdutoHSBC::CSB:
      return campo(MontarCampoNossoNumero(ATitulo), 11, "NossoNumero") +
             campo(FiltrarDigitos(cedente.Agencia()), 4, "Agencia") + campo(FiltrarDigitos(cedente.Conta()), 5, "Conta") +
             campo(FiltrarDigitos(cedente.ContaDigito), 2, "ContaDigito") + "00" "1";
    case ProdutoHSBC::CNR:
      return campo(rtl::Trim(cedente.CodigoCedente), 7, "CodigoCedente") +
             SignificativosNoCampo(ATitulo.NossoNumero(), 13, kHSBC, "NossoNumero" + titulo) +
             MontarDataJuliana(ATitulo.Vencimento()) + "2";
    default:
      throw foundation::EOrvoException("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
  }
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

namespace {

std::string AgenciaHSBC(const TOrvoCedente& cedente) {
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, kHSBC, "Agencia");
}

std::string ContaHSBC(const TOrvoCedente& cedente) {
  return DigitosNoCampo(FiltrarDigitos(cedente.Conta()) + cedente.ContaDigito, 7, kHSBC, "Conta e dígito");
}

}  // namespace

void TOrvoBancoHSBC::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoFixo(27, "0"),
       CampoFixo(28, AgenciaHSBC(cedente)), CampoFixo(32, "55"), CampoFixo(34, AgenciaHSBC(cedente)),
       CampoFixo(38, ContaHSBC(cedente)), CampoBrancos(45, 2), CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "399"),
       CampoTexto(80, 15, "HSBC"), CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoFixo(101, "01600"),
       CampoFixo(106, "BPI"), CampoBrancos(109, 2), CampoFixo(111, "LANCV08"), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoHSBC::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kHSBC, campo + titulo);
  };

  const std::string instrucao = InstrucaoRemessaHSBC(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string data_desconto =
      ATitulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? rtl::FormatDateTime("ddmmyy", ATitulo.DataDesconto)
                                                          : std::string("000000");
  const std::string desconto11 = numero(EmCentavosPar(ATitulo.ValorDesconto), 11, "ValorDesconto");

  // Fine or rebate (206-218), by the instruction and the first instruction code.
  const double percentual = ATitulo.PercentualMulta;
  const std::string instrucao1 = rtl::Trim(ATitulo.Instrucao1);
  const int64_t dias_juros =
      std::max<int64_t>(0, DiaCivil(ATitulo.DataMoraJuros) - DiaCivil(ATitulo.Vencimento()));
  const int64_t multa = CentesimosArredondados(percentual / 100.0 * ATitulo.ValorDocumento().ToDouble());
  std::string multa_abatimento(13, '0');
  if ((instrucao == "04" || instrucao == "05") && ATitulo.ValorAbatimento > Currency())
    multa_abatimento = numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento");
  else if ((instrucao1 == "15" || instrucao1 == "16") && percentual > 0)
    multa_abatimento = ddmmyy_ou_zeros_hsbc(ATitulo.DataMoraJuros) +
                       numero(CentesimosArredondados(percentual), 4, "PercentualMulta") + "   ";
  else if (instrucao1 == "22" && percentual > 0)
    multa_abatimento = numero(multa, 10, "PercentualMulta") + numero(dias_juros, 3, "DataMoraJuros");
  else if (instrucao1 == "24" && percentual > 0)
    multa_abatimento = numero(multa, 10, "PercentualMulta") + "000";
  else if ((instrucao1 == "73" || instrucao1 == "74") && percentual > 0)
    multa_abatimento = "      " + numero(CentesimosArredondados(percentual), 4, "PercentualMulta") +
                       numero(dias_juros, 3, "DataMoraJuros");

  std::string pessoa = "99";
  if (sacado.Pessoa == pFisica) pessoa = "01";
  else if (sacado.Pessoa == pJuridica) pessoa = "02";
  const std::string cep = FiltrarDigitos(sacado.CEP);
  const std::string dias_protesto =
      ATitulo.DataProtesto() != 0
          ? numero(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento()), 2, "DiasDeProtesto")
          : std::string("  ");

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "102"), CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(18, "0"),
       CampoFixo(19, AgenciaHSBC(cedente)), CampoFixo(23, "55"), CampoFixo(25, AgenciaHSBC(cedente)),
       CampoFixo(29, ContaHSBC(cedente)), CampoBrancos(36, 2), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, DigitosNoCampo(FiltrarDigitos(MontarCampoNossoNumero(ATitulo)), 11, kHSBC, "NossoNumero" + titulo)),
       CampoFixo(74, data_desconto), CampoFixo(80, desconto11), CampoFixo(91, data_desconto),
       CampoFixo(97, desconto11), CampoFixo(108, "1"), CampoFixo(109, instrucao),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_ou_zeros_hsbc(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "399"),
       CampoFixo(143, "00000"), CampoTexto(148, 2, EspecieHSBC400(ATitulo.EspecieDoc)), CampoFixo(150, "N"),
       CampoFixo(151, ddmmyy_ou_zeros_hsbc(ATitulo.DataDocumento)), CampoNumero(157, 2, ATitulo.Instrucao1, "Instrucao1"),
       CampoNumero(159, 2, ATitulo.Instrucao2, "Instrucao2"),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, data_desconto), CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")), CampoFixo(206, multa_abatimento),
       CampoFixo(219, pessoa), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 38, sacado.Logradouro + sacado.Numero + sacado.Complemento),
       CampoBrancos(313, 2), CampoTexto(315, 12, sacado.Bairro), CampoNumero(327, 5, Copiar(cep, 1, 5), "CEP"),
       CampoNumero(332, 3, Copiar(cep, 6, 3), "CEP"), CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 39, sacado.Avalista()), CampoFixo(391, cedente.ResponEmissao != tbCliEmite ? "S" : " "),
       CampoFixo(392, dias_protesto), CampoFixo(394, "9"), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

std::string TOrvoBancoHSBC::GerarRegistroHeader240(int) { RecusarLayoutSemEscritor(240); }

std::string TOrvoBancoHSBC::GerarRegistroTransacao240(TOrvoTitulo&) {
  RecusarLayoutSemEscritor(240);
}

// ---- returns ----------------------------------------------------------------------------------

void TOrvoBancoHSBC::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(ARetorno[1], 1, 400);

  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string codigo = Copiar(header, 109, 11);
  const std::string agencia = rtl::Trim(Copiar(header, 28, 4));
  const std::string conta = rtl::Trim(Copiar(header, 38, 5));
  const std::string conta_digito = Copiar(header, 43, 2);
  boleto.NumeroArquivo = InteiroRetorno(header, 389, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  const bool cnr = rtl::Trim(Copiar(header, 12, 15)) == "COBRANCA CNR";
  if (!cnr) boleto.DataCreditoLanc = DataRetorno(header, 120, 6);

  const std::string tipo_inscricao = Copiar(ARetorno[1], 2, 2);
  std::string documento;
  if (tipo_inscricao == "11") documento = Copiar(ARetorno[1], 7, 11);
  else if (tipo_inscricao == "14") documento = Copiar(ARetorno[1], 4, 14);

  if (!boleto.LeCedenteRetorno) {
    if (!documento.empty() && documento != foundation::AlfanumericoMaiusculo(cedente.CNPJCPF()))
      throw foundation::EOrvoException("CNPJ\\CPF do arquivo inválido");
    const std::string codigo_cedente = FiltrarDigitos(cedente.CodigoCedente);
    if (Inteiro64HSBC(codigo, -1) != (codigo_cedente.empty() ? 0 : Inteiro64HSBC(codigo_cedente, -2)))
      throw foundation::EOrvoException("Cedente do arquivo inválido\r\rInformado = " + codigo_cedente +
                                       "\rEsperado = " + codigo);
    if (agencia != FiltrarDigitos(cedente.Agencia()))
      throw foundation::EOrvoException("Agencia do arquivo inválido\r\rInformado = " +
                                       FiltrarDigitos(cedente.Agencia()) + "\rEsperado = " + agencia);
    const int64_t conta_cedente = Inteiro64HSBC(cedente.Conta(), 0);
    if (Inteiro64HSBC(conta, -1) != conta_cedente)
      throw foundation::EOrvoException("Conta do arquivo inválido\r\rInformado = " + std::to_string(conta_cedente) +
                                       "\rEsperado = " + std::to_string(Inteiro64HSBC(conta, -1)));
  }

  cedente.Nome = nome;
  if (!cnr) CNPJCPFRetorno(cedente, ARetorno[1], documento);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito.clear();
  cedente.SetConta(conta);
  cedente.ContaDigito = conta_digito;
  cedente.TipoInscricao = tipo_inscricao == "11" ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = cnr ? Copiar(linha, 117, 6) : Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const int ocorrencia = CodigoRetorno(linha, 109, 2);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 19) {
      const std::string aceito = Copiar(linha, 295, 1);
      t.MotivoRejeicaoComando().Add(aceito);
      t.DescricaoMotivoRejeicaoComando().Add(aceito == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      for (int m = 0; m < 5; ++m) {
        const int posicao = 319 + 2 * m;
        const int motivo = CodigoRetorno(linha, posicao, 2);
        const bool sempre = m == 0 && (ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 ||
                                       ocorrencia == 15 || ocorrencia == 17);
        if (m == 0 && !sempre && motivo == 0) {
          t.MotivoRejeicaoComando().Add("00");
          t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
        } else if (sempre || motivo != 0) {
          t.MotivoRejeicaoComando().Add(Copiar(linha, posicao, 2));
          t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
        }
      }
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorIOF = Currency();
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = Currency();
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.SetCarteira(Copiar(linha, 108, 1));
    t.SetNossoNumero(NossoNumeroRetorno(linha, cnr ? Copiar(linha, 63, 13) : Copiar(linha, 127, 11)));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = Currency();
    if (cnr && InteiroRetorno(linha, 83, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 83, 6);
  }
}

void TOrvoBancoHSBC::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 1, "399");
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  const std::string& lote = ARetorno[1];

  const std::string agencia = rtl::Trim(Copiar(header, 53, 5));
  const std::string conta = rtl::Trim(Copiar(header, 59, 12));
  const std::string conta_digito = Copiar(header, 71, 1);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  if (InteiroRetorno(lote, 200, 6, 0) != 0) boleto.DataCreditoLanc = DataRetorno(lote, 200, 8);
  const bool juridica = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica;
  const std::string documento =
      juridica ? UltimosHSBC(rtl::Trim(Copiar(lote, 19, 15)), 14) : UltimosHSBC(rtl::Trim(Copiar(lote, 23, 11)), 11);

  ValidarDadosRetorno(agencia, conta + conta_digito, documento, true);
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, lote, documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
    cedente.CodigoCedente = conta + conta_digito;
    cedente.TipoInscricao = Copiar(lote, 18, 1) == "1" ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      t.SeuNumero = rtl::Trim(Copiar(linha, 59, 15));
      t.NumeroDocumento = Copiar(linha, 59, 15);
      t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(InteiroRetorno(linha, 16, 2, 0));
      t.SetVencimento(DataRetorno(linha, 74, 8));
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      t.SetCarteira(Copiar(linha, 58, 1));
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 38, 13)));
      t.CodigoLiquidacao = Copiar(linha, 214, 10);
      for (int m = 0; m < 5; ++m) {
        const std::string motivo = Copiar(linha, 214 + 2 * m, 2);
        if (rtl::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(
            DescricaoMotivoRetorno(*this, t.OcorrenciaOriginal().Tipo, motivo));
      }
      const int banco = InteiroRetorno(linha, 97, 3, -1);
      t.Liquidacao().Banco = banco == 0 ? fpNumero : banco;
      t.Liquidacao().Agencia = Copiar(linha, 100, 5);
      t.Liquidacao().Origem.clear();
      t.Liquidacao().FormaPagto.clear();
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *titulo;
      if (InteiroRetorno(linha, 138, 6, 0) != 0) t.DataOcorrencia = DataRetorno(linha, 138, 8);
      LerValoresSegmentoU(linha, t);
      t.ValorPago = ValorRetorno(linha, 78, 15);
      t.ValorRecebido = ValorRetorno(linha, 93, 15);
    }
  }
}

// ---- code tables ------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoHSBC::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasHSBC)
    if (o.codigo == CodOcorrencia && o.tipo != toTipoOcorrenciaNenhum) return o.tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoHSBC::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const CodigoHSBC& c : kCodigosHSBC)
    if (c.tipo == TipoOcorrencia) return InteiroComZeros(c.codigo, 2);
  return "02";
}

std::string TOrvoBancoHSBC::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  for (const TOcorrenciaDoNumero& o : kOcorrenciasHSBC)
    if (o.codigo == codigo) return o.descricao;
  return {};
}

TOrvoTipoOcorrencia TOrvoBancoHSBC::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaHSBC(CodOcorrencia);
}

std::string InstrucaoRemessaHSBC(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "18";
    case toRemessaCancelarInstrucaoProtesto: return "19";
    case toRemessaOutrasOcorrencias: return "31";
    default: return "01";
  }
}

TOrvoTipoOcorrencia TipoRemessaHSBC(int CodOcorrencia) {
  switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 19: return toRemessaCancelarInstrucaoProtesto;
    case 31: return toRemessaOutrasOcorrencias;
    default: return toRemessaRegistrar;
  }
}

std::string TOrvoBancoHSBC::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return MotivoRejeicaoHSBC(TipoOcorrencia, CodMotivo);
}

}  // namespace orvo::boleto
