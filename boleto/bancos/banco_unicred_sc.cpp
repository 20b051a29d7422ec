// boleto/bancos/banco_unicred_sc.cpp — Unicred SC: barcode free field, species codes and the
// CNAB 400 detail over the Unicred RS layout.
#include "boleto/bancos/banco_unicred_sc.h"

#include <string_view>
#include <utility>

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

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

// The species codes, compared with the stored species trimmed.
constexpr std::pair<std::string_view, std::string_view> kEspeciesUnicredSC[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};

}  // namespace

TOrvoBancoUnicredSC::TOrvoBancoUnicredSC(TOrvoBanco& AOwner) : TOrvoBancoUnicredRS(AOwner) {
  AssumirValores(LinhaDoBanco(cobUnicredSC).Valores);
  fpCodParametroMovimento = "MX";
  fpModuloMultiplicadorFinal = 7;
}

std::string TOrvoBancoUnicredSC::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, Rotulo(), "Agencia" + titulo) +
         CompletarAEsquerda(CarteiraDoDigito(ATitulo), 2, U'0') +
         DigitosNoCampo(ATitulo.NossoNumero(), 11, Rotulo(), "NossoNumero" + titulo) +
         SignificativosNoCampo(cedente.Conta(), 7, Rotulo(), "Conta" + titulo) + "0";
}

std::string TOrvoBancoUnicredSC::DefineEspecieDoc(TOrvoTitulo& ATitulo) {
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  for (const auto& [sigla, codigo] : kEspeciesUnicredSC)
    if (especie == sigla) return std::string(codigo);
  return ATitulo.EspecieDoc;
}

void TOrvoBancoUnicredSC::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string banco = Rotulo();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, banco, campo + titulo);
  };
  const auto centavos = [&](Currency valor, int largura, const std::string& campo) {
    return numero(EmCentavosPar(valor), largura, campo);
  };
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  // A species the bank has no code for goes as stored: one that does not fit its two places
  // would shift the rest of the record, and is refused instead.
  const std::string especie = DefineEspecieDoc(ATitulo);
  if (rtl::Utf8Length(especie) > 2)
    throw EOrvoBoleto(banco + ": espécie (" + especie + ") sem código no layout do banco" + titulo);
  // The instruction pair carries the days up to protest or write-off in two digits.
  const TDateTime vencimento = ATitulo.Vencimento();
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento))
    numero(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(vencimento), 2, "DiasDeProtesto");
  else if (ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento))
    numero(DiaCivil(ATitulo.DataBaixa) - DiaCivil(vencimento), 2, "DataBaixa");
  const std::string instrucoes = MontarCampoInstrucoes400(ATitulo);
  if (instrucoes.size() != 4)
    throw EOrvoBoleto(banco + ": instruções" + titulo + " (" + instrucoes + ") não cabem em 4 posições");
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  const TDateTime desconto = ATitulo.DataDesconto;

  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoBrancos(2, 19), CampoFixo(21, "0"), CampoFixo(22, "009"), CampoFixo(25, "0"),
       CampoFixo(26, NumeroDosDigitos(cedente.Agencia(), 4, banco, "Agencia")),
       CampoFixo(30, NumeroDosDigitos(cedente.Conta(), 7, banco, "Conta")),
       CampoTexto(37, 1, UmCaractere(cedente.ContaDigito, banco, "ContaDigito")),
       CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, "000"),
       CampoFixo(66, ATitulo.PercentualMulta > 0 ? "2" : "0"),
       CampoFixo(67, ATitulo.PercentualMulta > 0
                         ? numero(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 4, "PercentualMulta")
                         : std::string("0000")),
       CampoFixo(71, DigitosNoCampo(nosso_numero, 11, banco, "NossoNumero" + titulo)), CampoTexto(82, 1, digito),
       CampoFixo(83, centavos(ATitulo.ValorDescontoAntDia, 10, "ValorDescontoAntDia")), CampoFixo(93, "2"),
       CampoBrancos(94, 12), CampoFixo(106, "2"), CampoBrancos(107, 2),
       CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, DataCnab(vencimento, "ddmmyy")),
       CampoFixo(127, centavos(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, "000" "00000"),
       CampoTexto(148, 2, especie), CampoFixo(150, "N"), CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")),
       CampoFixo(157, instrucoes),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, desconto > 0 ? DataCnab(desconto, "ddmmyy") : std::string("000000")),
       CampoFixo(180, centavos(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, centavos(ATitulo.ValorIOF, 13, "ValorIOF")),
       CampoFixo(206, centavos(ATitulo.ValorAbatimento, 13, "ValorAbatimento")),
       CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero),
       CampoTexto(315, 12, mensagem.Count() > 0 ? mensagem[0] : std::string()),
       // The CEP's digits, zeros on the left: a hyphen would push its last digit out of the 8 places.
       CampoFixo(327, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, banco, "CEP" + titulo)),
       CampoTexto(335, 20, sacado.Bairro), CampoTexto(355, 38, sacado.Cidade), CampoTexto(393, 2, sacado.UF),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400);
  // The message record is built before either line is added: a refused one leaves no detail alone.
  const std::string registro2 = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count() + 1);
  ARemessa.Add(MaiusculasAscii(linha));
  if (!registro2.empty()) ARemessa.Add(MaiusculasAscii(registro2));
}

}  // namespace orvo::boleto
