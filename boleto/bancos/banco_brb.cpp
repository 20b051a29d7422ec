// boleto/bancos/banco_brb.cpp — BRB: ASBACE key, barcode, printed fields, the "DCB" remittance and
// the return.
#include "boleto/bancos/banco_brb.h"

#include <cstdlib>
#include <string_view>

#include "boleto/asbace.h"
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

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kBRB = "BRB";

std::string ddmmyyyy(TDateTime data) { return data > 0 ? rtl::FormatDateTime("ddmmyyyy", data) : "00000000"; }

// A number of the beneficiary or of the title, as the key and the records carry it: a text that
// is not a number raises EOrvoBoleto naming the field.
int64_t NumeroDoCampo(const std::string& texto, std::string_view campo) {
  const std::string t = rtl::Trim(texto);
  int64_t valor = 0;
  if (t.empty() || FiltrarDigitos(t) != t || t.size() > 18 || !rtl::TryStrToInt64(t, valor))
    throw EOrvoBoleto(std::string(kBRB) + ": " + std::string(campo) + " \"" + texto + "\" não é um número");
  return valor;
}

std::string codigo_pessoa(TOrvoPessoa pessoa) { return pessoa == pFisica ? "1" : pessoa == pJuridica ? "2" : "9"; }

std::string codigo_especie(const std::string& especie) {
  const std::string e = rtl::Utf8UpperCase(rtl::Trim(especie));
  if (e == "DM") return "21";
  if (e == "NP") return "22";
  if (e == "RC") return "25";
  if (e == "DP") return "31";
  return "39";
}

}  // namespace

TOrvoBancoBRB::TOrvoBancoBRB(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBRB).Valores);
  fpLayoutVersaoArquivo = 75;
}

std::string TOrvoBancoBRB::CalculaDigitosChaveASBACE(const std::string& AChave) {
  return orvo::boleto::CalculaDigitosChaveASBACE(std::string_view(AChave).substr(0, 23));
}

std::string TOrvoBancoBRB::MontarChaveASBACE(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string modalidade = rtl::Trim(cedente.Modalidade);
  if (modalidade.empty()) throw foundation::EOrvoException("Campo Modalidade não informado, impossivel continuar.");
  const std::string chave = "000" + DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 3, kBRB, "Agencia") +
                            DigitosNoCampo(FiltrarDigitos(cedente.Conta()), 6, kBRB, "Conta") +
                            DigitosNoCampo(cedente.ContaDigito, 1, kBRB, "ContaDigito") + modalidade.substr(0, 1) +
                            NumeroNoCampo(NumeroDoCampo(ATitulo.NossoNumero(), "NossoNumero"), 6, kBRB,
                                          "NossoNumero") +
                            InteiroComZeros(fpNumero, 3);
  return chave + CalculaDigitosChaveASBACE(chave);
}

std::string TOrvoBancoBRB::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) { return MontarChaveASBACE(ATitulo); }

std::string TOrvoBancoBRB::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return MontarChaveASBACE(ATitulo).substr(13, 12); }

std::string TOrvoBancoBRB::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  // "000,000": at least six digits, thousands grouped by a point.
  const std::string digitos = InteiroComZeros(NumeroDoCampo(cedente.Conta(), "Conta"), 6);
  std::string conta;
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    if (i > 0 && (digitos.size() - i) % 3 == 0) conta += '.';
    conta += digitos[i];
  }
  return "000-" + CompletarAEsquerda(cedente.Agencia(), 3, U'0') + "." + conta + "-" +
         CompletarAEsquerda(cedente.ContaDigito, 1, U'0');
}

void TOrvoBancoBRB::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "DCB001"), CampoFixo(7, NumeroNoCampo(fpLayoutVersaoArquivo, 3, kBRB, "LayoutVersaoArquivo")),
       CampoFixo(10, DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 3, kBRB, "Agencia")),
       CampoFixo(13, DigitosNoCampo(FiltrarDigitos(cedente.Conta()), 6, kBRB, "Conta")),
       CampoFixo(19, DigitosNoCampo(cedente.ContaDigito, 1, kBRB, "ContaDigito")),
       CampoFixo(20, rtl::FormatDateTime("yyyymmdd", agora)), CampoFixo(28, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(34, NumeroNoCampo(boleto.ListadeBoletos().Count() + 1, 6, kBRB, "quantidade de títulos"))},
      39)));
}

void TOrvoBancoBRB::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kBRB, campo + titulo);
  };
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());

  // Interest and fine give the first two instructions; a payment limit takes the first free one,
  // a protest the first place (moving what was there to the second).
  const bool juros = ATitulo.ValorMoraJuros > 0;
  ATitulo.Instrucao1 = juros ? "01" : "00";
  ATitulo.Instrucao2 = ATitulo.PercentualMulta > 0 ? "03" : "00";
  std::string dias1 = "00", dias2 = "00";
  if (ATitulo.DataLimitePagto > 0) {
    const int64_t limite = DiaCivil(ATitulo.DataLimitePagto);
    const std::string dias = numero(std::llabs(limite - vencimento), 2, "DataLimitePagto");
    const std::string codigo = limite == vencimento ? "13" : "94";
    if (ATitulo.Instrucao1 == "00") {
      ATitulo.Instrucao1 = codigo;
      dias1 = dias;
    } else if (ATitulo.Instrucao2 == "00") {
      ATitulo.Instrucao2 = codigo;
      dias2 = dias;
    }
  }
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento) {
    const std::string dias =
        numero(ATitulo.TipoDiasProtesto() == diUteis ? ATitulo.DiasDeProtesto() : DiaCivil(ATitulo.DataProtesto()) - vencimento,
               2, "DiasDeProtesto");
    if (rtl::Trim(ATitulo.Instrucao1) != "00") {
      ATitulo.Instrucao2 = ATitulo.Instrucao1;
      dias2 = dias1;
    }
    ATitulo.Instrucao1 = "09";
    dias1 = dias;
  }
  const bool desconto = ATitulo.ValorDesconto > Currency();

  // A modality that is not a number counts as 1: the printed nosso número goes in the record.
  int32_t modalidade = 1;
  if (!rtl::TryStrToInt(rtl::Trim(cedente.Modalidade), modalidade)) modalidade = 1;
  const std::string nosso_numero =
      modalidade == 1 || modalidade == 2 ? MontarCampoNossoNumero(ATitulo) : std::string(12, '0');
  const std::string convenio = rtl::Trim(cedente.Convenio);

  ARemessa.Add(rtl::Utf8UpperCase(MontarRegistroCnab(
      {CampoFixo(1, "01"), CampoNumero(3, 3, DigitosNoCampo(cedente.Agencia(), 3, kBRB, "Agencia"), "Agencia"),
       CampoNumero(6, 6, DigitosNoCampo(cedente.Conta(), 6, kBRB, "Conta"), "Conta"),
       CampoNumero(12, 1, DigitosNoCampo(cedente.ContaDigito, 1, kBRB, "ContaDigito"), "ContaDigito"),
       CampoTexto(13, 14, rtl::Utf8UpperCase(foundation::FiltrarLetrasEDigitos(sacado.CNPJCPF))),
       CampoTexto(27, 35, sacado.NomeSacado),
       CampoTexto(62, 35, sacado.Logradouro + ", " + sacado.Numero + " " + sacado.Complemento),
       CampoTexto(97, 15, sacado.Cidade), CampoTexto(112, 2, sacado.UF),
       {114, 8, TLadoPreenchimento::Direita, U'0', FiltrarDigitos(sacado.CEP)},
       CampoFixo(122, codigo_pessoa(sacado.Pessoa)), CampoTexto(123, 13, ATitulo.SeuNumero),
       CampoTexto(136, 1, rtl::Trim(cedente.Modalidade)), CampoFixo(137, ddmmyyyy(ATitulo.DataDocumento)),
       CampoFixo(145, codigo_especie(ATitulo.EspecieDoc)), CampoFixo(147, "0002070"),
       // the first four characters of the convênio; a shorter one is zero-filled on the left
       CampoNumero(154, 4, convenio.empty() ? std::string("0050") : convenio.substr(0, 4), "Convenio"), CampoBrancos(158, 30),
       CampoFixo(188, ddmmyyyy(ATitulo.Vencimento())),
       CampoFixo(196, numero(EmCentavosPar(ATitulo.ValorDocumento()), 14, "ValorDocumento")),
       CampoNumero(210, 12, nosso_numero, "NossoNumero"), CampoFixo(222, juros ? "50" : "00"),
       CampoFixo(224, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 14, "ValorMoraJuros")),
       CampoFixo(238, numero(EmCentavosPar(ATitulo.ValorAbatimento), 14, "ValorAbatimento")),
       CampoFixo(252, desconto ? "53" : "00"), CampoFixo(254, desconto ? ddmmyyyy(ATitulo.DataDesconto) : "00000000"),
       CampoFixo(262, numero(EmCentavosPar(ATitulo.ValorDesconto), 14, "ValorDesconto")),
       CampoNumero(276, 2, ATitulo.Instrucao1, "Instrucao1"), CampoFixo(278, dias1), CampoNumero(280, 2, ATitulo.Instrucao2, "Instrucao2"),
       CampoFixo(282, dias2),
       CampoFixo(284, numero(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 5, "PercentualMulta")),
       CampoTexto(289, 40, cedente.Nome), CampoBrancos(329, 72)},
      400)));
}

std::string TOrvoBancoBRB::GerarRegistroHeader240(int) { RecusarLayoutSemEscritor(240); }

std::string TOrvoBancoBRB::GerarRegistroTransacao240(TOrvoTitulo&) {
  RecusarLayoutSemEscritor(240);
}

void TOrvoBancoBRB::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || rtl::Utf8UpperCase(Copiar(ARetorno[0], 3, 7)) != "RETORNO")
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(ARetorno[0], 0, 400);
  boleto.DataArquivo = DataRetorno(ARetorno[0], 95, 8);
  boleto.ListadeBoletos().Clear();
  // The last line is the trailer; a file of header and trailer has no title.
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 93, 13);
    t.NumeroDocumento = Copiar(linha, 129, 12);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.DataOcorrencia = DataRetorno(linha, 111, 8);
    if (const TDateTime vencimento = DataRetorno(linha, 149, 8); vencimento > 0) t.SetVencimento(vencimento);
    t.SetValorDocumento(ValorRetorno(linha, 157, 13));
    t.ValorIOF = ValorRetorno(linha, 219, 13);
    t.ValorAbatimento = ValorRetorno(linha, 232, 13);
    t.ValorDesconto = ValorRetorno(linha, 245, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 206, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 284, 13);
    t.ValorRecebido = ValorRetorno(linha, 258, 13);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 71, 12)));
    t.ValorDespesaCobranca = ValorRetorno(linha, 180, 13);
    if (const TDateTime baixa = DataRetorno(linha, 300, 8); baixa > 0) t.DataBaixa = baixa;
  }
}

TOrvoTipoOcorrencia TOrvoBancoBRB::CodOcorrenciaToTipo(int CodOcorrencia) {
  switch (CodOcorrencia) {
    case 0: return toRetornoBaixadoPorDevolucao;
    case 2: return toRetornoRegistroConfirmado;
    case 5: return toRetornoLiquidadoSemRegistro;
    case 6:
    case 9: return toRetornoLiquidado;
    default: return toRetornoOutrasOcorrencias;
  }
}

}  // namespace orvo::boleto
