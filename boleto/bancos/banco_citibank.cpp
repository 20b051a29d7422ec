// boleto/bancos/banco_citibank.cpp — Citibank: nosso número and its digit, barcode, printed fields,
// CNAB 240 remittance.
#include "boleto/bancos/banco_citibank.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::FiltrarDigitos;
using foundation::PreencherComZeros;

constexpr std::string_view kCitiBank = "CITIBANK";

std::string codigo_pessoa_citi(TOrvoPessoa pessoa) {
  return pessoa == pFisica ? "1" : pessoa == pJuridica ? "2" : "9";
}

// A guarantor whose document is empty or only zeros is no guarantor.
bool tem_avalista_citi(const TOrvoSacadoAvalista& avalista) {
  return avalista.CNPJCPF.find_first_not_of('0') != std::string::npos;
}

}  // namespace

TOrvoBancoCitiBank::TOrvoBancoCitiBank(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobCitiBank).Valores);
}

void TOrvoBancoCitiBank::EhObrigatorioAgenciaDV() {}
void TOrvoBancoCitiBank::EhObrigatorioContaDV() {}

std::string TOrvoBancoCitiBank::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->Documento = ATitulo.NossoNumero();
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoCitiBank::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string conta = FiltrarDigitos(cedente.Conta()) + cedente.ContaDigito;
  const std::string nosso_numero = ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo);
  const std::string carteira =
      DigitosNoCampo(rtl::Trim(ATitulo.Carteira()), 3, fpNome, "Carteira" + DoTitulo(ATitulo));
  return "3" + carteira + Copiar(conta, 2, 9) + Copiar(nosso_numero, 1, 12);
}

std::string TOrvoBancoCitiBank::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoCitiBank::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string agencia = cedente.Agencia();
  std::string texto = agencia.size() > 5 ? agencia.substr(agencia.size() - 5) : agencia;
  if (!rtl::Trim(cedente.AgenciaDigito).empty()) texto += "-";
  texto += cedente.AgenciaDigito + "/" + cedente.Conta();
  if (!rtl::Trim(cedente.ContaDigito).empty()) texto += "-";
  return texto + cedente.ContaDigito;
}

void TOrvoBancoCitiBank::GerarRegistroHeader400(int, rtl::TStringList&) { RecusarLayoutSemEscritor(400); }
void TOrvoBancoCitiBank::GerarRegistroTransacao400(TOrvoTitulo&, rtl::TStringList&) { RecusarLayoutSemEscritor(400); }

// ---- CNAB 240 remittance -------------------------------------------------------------------------

std::string TOrvoBancoCitiBank::GerarRegistroHeader240(int NumeroRemessa) {
  fValorTotalDocs = 0;
  fQtdTitulos = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
  const std::string conta = PreencherComZeros(FiltrarDigitos(cedente.Conta()), 12);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "745" "0000" "0"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(33, 20, cedente.CodigoCedente),
       CampoFixo(53, "00000"), CampoBrancos(58, 1), CampoFixo(59, conta), CampoBrancos(71, 2),
       CampoTexto(73, 30, cedente.Nome), CampoTexto(103, 30, "CITIBANK"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, kCitiBank, "NumeroRemessa")), CampoFixo(164, "040" "01600"),
       CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "745" "0001" "1" "R" "01"), CampoBrancos(12, 2), CampoFixo(14, "030"), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoTexto(34, 20, cedente.CodigoCedente), CampoFixo(54, "00000"), CampoBrancos(59, 1), CampoFixo(60, conta),
       CampoBrancos(72, 2), CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80), CampoFixo(184, "00000000"),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoCitiBank::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 15, kCitiBank, campo + titulo);
  };
  const std::string digito = CalcularDigitoVerificador(ATitulo);
  const std::string especie = MaiusculasAscii(rtl::Trim(ATitulo.EspecieDoc));
  const std::string codigo_especie = especie == "DM" || especie == "DMI" ? "03" : "99";
  std::string movimento = "01";
  switch (ATitulo.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: movimento = "02"; break;
    case toRemessaConcederAbatimento: movimento = "04"; break;
    case toRemessaConcederDesconto: movimento = "07"; break;
    case toRemessaAlterarVencimento: movimento = "06"; break;
    case toRemessaProtestar: movimento = "09"; break;
    case toRemessaSustarProtesto: movimento = "11"; break;
    default: break;
  }
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  std::string protesto = "3" "00";
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento)
    // The bank's field holds two digits: a longer count keeps its first two.
    protesto = "1" + NumeroNoCampo(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, "DiasDeProtesto");
  const bool baixa = ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > vencimento;
  const bool desconto = ATitulo.ValorDesconto != Currency();
  const std::string emissao = DefineCodigoEmissaoBoleto();
  const std::string conta = PreencherComZeros(FiltrarDigitos(cedente.Conta()), 12);
  const int sequencia = 2 * fQtdTitulos + 1;

  const std::string p = MontarRegistroCnab(
      {CampoFixo(1, "745" "0001" "3"), CampoFixo(9, NumeroNoCampo(sequencia, 5, kCitiBank, "sequência do lote")),
       CampoFixo(14, "P"), CampoBrancos(15, 1), CampoFixo(16, movimento), CampoFixo(18, "00000"), CampoBrancos(23, 1),
       CampoFixo(24, conta), CampoBrancos(36, 2), CampoTexto(38, 12, ATitulo.NossoNumero() + digito),
       CampoBrancos(50, 8), CampoTexto(58, 1, Copiar(cedente.Modalidade, 1, 1)), CampoFixo(59, "1"),
       CampoBrancos(60, 1), CampoFixo(61, emissao + emissao), CampoTexto(63, 10, ATitulo.NumeroDocumento),
       CampoBrancos(73, 5), CampoFixo(78, DataCnab(ATitulo.Vencimento(), "ddmmyyyy")),
       CampoFixo(86, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoFixo(101, "00000"),
       CampoBrancos(106, 1), CampoFixo(107, codigo_especie), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(110, DataCnab(ATitulo.DataDocumento, "ddmmyyyy")), CampoFixo(118, "1" "00000000"),
       CampoFixo(127, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, kCitiBank,
                                    "ValorMoraJuros" + titulo)),
       CampoFixo(142, "1"),
       // with any discount the bank takes the due date as the discount's limit
       CampoFixo(143, desconto ? DataCnab(ATitulo.Vencimento(), "ddmmyyyy") : "00000000"),
       CampoFixo(151, centavos(ATitulo.ValorDesconto, "ValorDesconto")),
       CampoFixo(166, centavos(ATitulo.ValorIOF, "ValorIOF")),
       CampoFixo(181, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")),
       CampoTexto(196, 25, ATitulo.NumeroDocumento), CampoFixo(221, protesto), CampoFixo(224, baixa ? "1" : "2"),
       CampoBrancos(225, 3), CampoFixo(228, "09" "0000000000"), CampoBrancos(240, 1)},
      240);

  std::string endereco = sacado.Logradouro;
  if (!sacado.Numero.empty()) endereco += ", " + sacado.Numero;
  const std::string cep = PreencherComZeros(FiltrarDigitos(sacado.CEP), 8);
  const bool com_avalista = tem_avalista_citi(avalista);
  const std::string q = MontarRegistroCnab(
      {CampoFixo(1, "745" "0001" "3"), CampoFixo(9, NumeroNoCampo(sequencia + 1, 5, kCitiBank, "sequência do lote")),
       CampoFixo(14, "Q"), CampoBrancos(15, 1), CampoFixo(16, movimento), CampoFixo(18, codigo_pessoa_citi(sacado.Pessoa)),
       CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)), CampoTexto(34, 40, sacado.NomeSacado),
       CampoTexto(74, 40, rtl::Trim(endereco)), CampoTexto(114, 15, sacado.Bairro), CampoFixo(129, cep),
       CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF),
       CampoFixo(154, com_avalista ? codigo_pessoa_citi(avalista.Pessoa) : "0"),
       // the guarantor's document goes as its digits: punctuation has no place in the number
       CampoFixo(155, DocumentoCnab(com_avalista ? avalista.CNPJCPF : std::string(), 15)),
       CampoTexto(170, 40, avalista.NomeAvalista), CampoFixo(210, "000000000"), CampoBrancos(219, 22)},
      240);
  // Both segments were built: only now does the title count.
  ++fQtdTitulos;
  fValorTotalDocs += ATitulo.ValorDocumento().ToDouble();
  return p + "\r\n" + q;
}

std::string TOrvoBancoCitiBank::GerarRegistroTrailler240(rtl::TStringList&) {
  const int64_t total = CentesimosArredondados(fValorTotalDocs);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "745" "0001" "5"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(2 * fQtdTitulos + 2, 6, kCitiBank, "registros do lote")),
       CampoFixo(24, NumeroNoCampo(fQtdTitulos, 6, kCitiBank, "títulos do lote")),
       CampoFixo(30, NumeroNoCampo(total, 17, kCitiBank, "valor total do lote")), CampoFixo(47, std::string(69, '0')),
       CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "745" "9999" "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(2 * fQtdTitulos + 4, 6, kCitiBank, "registros do arquivo")),
       CampoFixo(30, "000000"), CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

}  // namespace orvo::boleto
