// boleto/bancos/banco_bic.cpp — Bic through Bradesco: nosso-número digits, barcode, CNAB 400
// remittance, code tables.
#include "boleto/bancos/banco_bic.h"

#include <string_view>

#include "boleto/bancos/banco_hsbc.h"
#include "boleto/bancos/banco_nordeste.h"
#include "boleto/bancos/textos/banco_bic.h"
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

using namespace textos::banco_bic;

using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kBic = "Bic";

std::string ddmmyy_bic(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// Characters 2 and 3 of the modality: the code the nosso número and the barcode carry.
std::string CodigoModalidadeBic(const std::string& modalidade) { return Copiar(modalidade, 2, 2); }

}  // namespace

TOrvoBancoBic::TOrvoBancoBic(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBicBanco).Valores);
}

std::string TOrvoBancoBic::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 7;
  fpModulo->Documento = ATitulo.Carteira() + CodigoModalidadeBic(cedente.Modalidade) + cedente.CodigoCedente +
                        foundation::PreencherComZeros(ATitulo.NossoNumero(), 6);
  fpModulo->Calcular();
  const int resto = fpModulo->ModuloFinal();
  return resto == 1 ? std::string("P") : resto == 0 ? std::string("0") : std::to_string(11 - resto);
}

std::string TOrvoBancoBic::CalcularDigitoVerificadorArquivo(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 9;
  fpModulo->Documento = Boleto().Cedente().Modalidade + ATitulo.NossoNumero();
  fpModulo->Calcular();
  const int resto = fpModulo->ModuloFinal();
  return resto == 0 ? std::string("1") : resto == 1 ? std::string("0") : std::to_string(11 - resto);
}

std::string TOrvoBancoBic::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return ATitulo.Carteira() + "/" + CodigoModalidadeBic(cedente.Modalidade) + cedente.CodigoCedente +
         ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBic::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

std::string TOrvoBancoBic::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  const auto campo = [&](const std::string& digitos, int largura, const char* nome) {
    return DigitosNoCampo(digitos, largura, kBic, nome + titulo);
  };
  const std::string conta = FiltrarDigitos(cedente.Conta());
  return campo(FiltrarDigitos(cedente.Agencia()), 4, "Agencia") + campo(ATitulo.Carteira(), 2, "Carteira") +
         campo(CodigoModalidadeBic(cedente.Modalidade), 2, "Modalidade") +
         campo(cedente.CodigoCedente, 3, "CodigoCedente") + campo(ATitulo.NossoNumero(), 6, "NossoNumero") +
         SignificativosNoCampo(conta, 7, kBic, "Conta" + titulo) + "0";
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

void TOrvoBancoBic::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA02"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(cedente.CodigoTransmissao, 10, kBic, "CodigoTransmissao")), CampoBrancos(37, 7),
       CampoFixo(44, DigitosNoCampo(cedente.Modalidade, 3, kBic, "Modalidade")), CampoTexto(47, 30, cedente.Nome),
       CampoFixo(77, "320"), CampoTexto(80, 15, "BICBANCO"), CampoFixo(95, ddmmyy_bic(data)), CampoFixo(101, "01600"),
       CampoFixo(106, "BPI"), CampoFixo(109, NumeroNoCampo(NumeroRemessa, 7, kBic, "NumeroRemessa")),
       CampoBrancos(116, 279), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoBic::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kBic, campo + titulo);
  };

  std::string inscricao = "  ";
  if (cedente.TipoInscricao == TOrvoPessoaCedente::pFisica) inscricao = "01";
  else if (cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica) inscricao = "02";
  const std::string transmissao = DigitosNoCampo(cedente.CodigoTransmissao, 10, kBic, "CodigoTransmissao");
  const std::string nosso_numero = DigitosNoCampo(ATitulo.NossoNumero(), 6, kBic, "NossoNumero" + titulo);
  const std::string digito = cedente.ResponEmissao != tbCliEmite && ATitulo.NossoNumero().empty()
                                 ? std::string("0")
                                 : CalcularDigitoVerificadorArquivo(ATitulo);
  const std::string numero_e_digito = ATitulo.NossoNumero().empty() ? digito : nosso_numero + digito;

  // The carteira's code has one character: "09" is 4; a carteira 01 to 08 writes its digit.
  const std::string carteira = foundation::PreencherComZeros(rtl::Trim(ATitulo.Carteira()), 2);
  std::string codigo_carteira;
  if (carteira == "09") codigo_carteira = "4";
  else if (carteira.size() == 2 && carteira[0] == '0') codigo_carteira = carteira.substr(1);
  else
    throw EOrvoBoleto(std::string(kBic) + ": Carteira \"" + carteira + "\"" + titulo +
                      " sem código de um caractere no registro 1");

  const std::string instrucao = InstrucaoRemessaHSBC(ATitulo.OcorrenciaOriginal().Tipo);
  const TDateTime vencimento = ATitulo.Vencimento();
  std::string instrucoes, dias_protesto = "  ";
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento)) {
    instrucoes = "0700";
    dias_protesto = numero(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(vencimento), 2, "DiasDeProtesto");
  } else if (instrucao == "31") {
    instrucoes = "9999";
  } else {
    instrucoes = foundation::PreencherComZeros(rtl::Trim(ATitulo.Instrucao1), 2).substr(0, 2) +
                 foundation::PreencherComZeros(rtl::Trim(ATitulo.Instrucao2), 2).substr(0, 2);
  }
  const std::string data_desconto =
      ATitulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? ddmmyy_bic(ATitulo.DataDesconto) : "000000";
  std::string pessoa = "99";
  if (sacado.Pessoa == pFisica) pessoa = "01";
  else if (sacado.Pessoa == pJuridica) pessoa = "02";
  const int sequencia = ARemessa.Count() + 1;

  const std::string registro1 = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, inscricao), CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoFixo(19, transmissao), CampoBrancos(29, 34), CampoFixo(63, "0"), CampoTexto(64, 7, numero_e_digito),
       CampoBrancos(71, 37), CampoFixo(108, codigo_carteira), CampoFixo(109, instrucao),
       CampoTexto(111, 10, ATitulo.SeuNumero), CampoFixo(121, ddmmyy_bic(vencimento)),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "320"),
       CampoFixo(143, "00900"), CampoTexto(148, 2, EspecieRemessaNordeste(ATitulo.EspecieDoc)), CampoFixo(150, "N"),
       CampoFixo(151, ddmmyy_bic(ATitulo.DataDocumento)), CampoFixo(157, instrucoes),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, data_desconto), CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")), CampoFixo(219, pessoa),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 15)), CampoTexto(236, 40, sacado.NomeSacado),
       CampoTexto(276, 40, sacado.Logradouro + sacado.Numero), CampoTexto(316, 12, sacado.Bairro),
       CampoTexto(328, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(336, 15, sacado.Cidade),
       CampoTexto(351, 2, sacado.UF), CampoFixo(353, ATitulo.PercentualMulta > 0 ? "2" : "3"),
       CampoFixo(354, ddmmyy_bic(vencimento + 1)),
       CampoFixo(360, numero(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 13, "PercentualMulta")),
       CampoBrancos(373, 19), CampoFixo(392, dias_protesto), CampoFixo(394, "9"),
       CampoFixo(395, NumeroNoCampo(sequencia, 6, "sequencial do registro"))},
      400);

  // The guarantor: its CPF or CNPJ, typed by its number of digits.
  const std::string avalista = FiltrarDigitos(sacado.SacadoAvalista().CNPJCPF);
  const std::string tipo_avalista = avalista.empty() ? "  " : avalista.size() == 14 ? "02" : "01";
  const std::string registro2 = MontarRegistroCnab(
      {CampoFixo(1, "2"), CampoFixo(2, inscricao), CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoFixo(19, transmissao), CampoBrancos(29, 34), CampoFixo(63, "0"), CampoTexto(64, 7, numero_e_digito),
       CampoBrancos(71, 37), CampoTexto(108, 40, sacado.NomeSacado), CampoFixo(148, tipo_avalista),
       CampoFixo(150, DigitosNoCampo(avalista, 15, kBic, "CNPJCPF do avalista" + titulo)), CampoBrancos(165, 230),
       CampoFixo(395, NumeroNoCampo(sequencia + 1, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(MaiusculasAscii(registro1));
  ARemessa.Add(MaiusculasAscii(registro2));
}

std::string TOrvoBancoBic::GerarRegistroHeader240(int) { RecusarLayoutSemEscritor(240); }

std::string TOrvoBancoBic::GerarRegistroTransacao240(TOrvoTitulo&) {
  RecusarLayoutSemEscritor(240);
}

// ---- code tables ------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoBic::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasBic)
    if (o.codigo == CodOcorrencia && o.tipo != toTipoOcorrenciaNenhum) return o.tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoBic::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  if (TipoOcorrencia == toTipoOcorrenciaNenhum) return "01";
  for (const TOcorrenciaDoNumero& o : kOcorrenciasBic)
    if (o.tipo == TipoOcorrencia) return InteiroComZeros(o.codigo, 2);
  return "01";
}

std::string TOrvoBancoBic::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  for (const TOcorrenciaDoNumero& o : kOcorrenciasBic)
    if (o.codigo == codigo) return o.descricao;
  return {};
}

TOrvoTipoOcorrencia TOrvoBancoBic::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaHSBC(CodOcorrencia);
}

std::string TOrvoBancoBic::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return MotivoRejeicaoHSBC(TipoOcorrencia, CodMotivo);
}

}  // namespace orvo::boleto
