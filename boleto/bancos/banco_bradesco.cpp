// boleto/bancos/banco_bradesco.cpp — Bradesco: nosso número, barcode, CNAB 400 and CNAB 240
// remittance records and the CNAB 400 return.
#include "boleto/bancos/banco_bradesco.h"

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/pix_brcode.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

std::string ddmmyy_bradesco(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }
std::string ddmmyyyy_bradesco(TDateTime data) { return rtl::FormatDateTime("ddmmyyyy", data); }

// The digits of a text read as an integer (0 when there are none).
int64_t digitos_bradesco(std::string_view texto) {
  const std::string digitos = FiltrarDigitos(texto);
  int64_t valor = 0;
  return (!digitos.empty() && rtl::TryStrToInt64(digitos, valor)) ? valor : 0;
}

std::string endereco_bradesco(const TOrvoSacado& s) {
  return s.Logradouro + " " + s.Numero + " " + s.Complemento + " " + s.Bairro;
}

}  // namespace

TOrvoBancoBradesco::TOrvoBancoBradesco(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBradesco).Valores);
  fpLayoutVersaoArquivo = 84;
  fpLayoutVersaoLote = 42;
  fpDensidadeGravacao = "06250";
  fpModuloMultiplicadorInicial = 0;
  fpModuloMultiplicadorFinal = 7;
  fpCodParametroMovimento = "MX";
  fpCodigosMoraAceitos = "123";
}

std::string TOrvoBancoBradesco::DigitoModuloToTexto() {
  return DigitoModulo11ComP();
}

std::string TOrvoBancoBradesco::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), fpTamanhoAgencia, fpNome, "Agencia" + titulo) +
         ATitulo.Carteira() + ATitulo.NossoNumero() + SignificativosNoCampo(cedente.Conta(), 7, fpNome, "Conta" + titulo) +
         "0";
}

void TOrvoBancoBradesco::DefineNossoNumeroDigitoRemessa(std::string& ANossoNumero, std::string& ADigitoNossoNumero,
                                                        TOrvoTitulo& ATitulo) {
  ANossoNumero = "0";
  ADigitoNossoNumero = "0";
  const std::string nosso_numero = ATitulo.NossoNumero();
  if (Boleto().Cedente().ResponEmissao == tbBancoEmite) {
    const std::string vazio(static_cast<std::size_t>(std::max(fpAOwner.TamanhoMaximoNossoNum(), 0)), '0');
    if (!nosso_numero.empty() && nosso_numero != vazio) {
      ANossoNumero = nosso_numero;
      ADigitoNossoNumero = CalcularDigitoVerificador(ATitulo);
    } else {
      const int tamanho = CalcularTamMaximoNossoNumero(ATitulo.Carteira(), nosso_numero, "");
      ANossoNumero = std::string(static_cast<std::size_t>(std::max(tamanho, 0)), '0');
    }
    return;
  }
  ANossoNumero = nosso_numero;
  ADigitoNossoNumero = nosso_numero.empty() ? std::string("0") : CalcularDigitoVerificador(ATitulo);
}

double TOrvoBancoBradesco::CalcularMoraDiaria(TOrvoTitulo& ATitulo) {
  const double v = ATitulo.ValorMoraJuros;
  const double d = ATitulo.ValorDocumento().ToDouble();
  double mora = 0;
  switch (ATitulo.CodigoMoraJuros) {
    case cjValorDia: mora = v; break;
    case cjTaxaMensal: mora = v * d / 100 / 30; break;
    case cjValorMensal: mora = v / 30; break;
    case cjTaxaDiaria: mora = v * d / 100; break;
    default: mora = 0; break;
  }
  return (mora == 0 && v > 0) ? v : mora;
}

double TOrvoBancoBradesco::CalcularPercentualMulta(TOrvoTitulo& ATitulo) { return PercentualMultaDoTitulo(ATitulo); }

std::string TOrvoBancoBradesco::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBradesco::MontarLinhaRegistro1(TOrvoTitulo& ATitulo, const rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);

  std::string final_registro;
  if (!avalista.CNPJCPF.empty())
    final_registro = DocumentoCnab(avalista.CNPJCPF, 15) + "  " + foundation::CompletarADireita(avalista.NomeAvalista, 43);
  else if (ATitulo.Mensagem().Count() > 0)
    final_registro = ATitulo.Mensagem()[0];
  const TDateTime data_desconto = ATitulo.DataDesconto;
  const bool com_desconto = DiaCivil(data_desconto) >= DiaCivil(rtl::EncodeDate(2000, 1, 1));
  const bool com_nfe = ATitulo.ListaDadosNFe().Count() > 0;

  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "1"), CampoFixo(2, std::string(19, '0')), CampoFixo(21, "0"),
      CampoFixo(22, NumeroNoCampo(NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira"), 3, "Carteira")),
      CampoFixo(25, NumeroNoCampo(digitos_bradesco(cedente.Agencia()), 5, "Agencia")),
      CampoFixo(30, NumeroNoCampo(digitos_bradesco(cedente.Conta()), 7, "Conta")),
      CampoNumero(37, 1, rtl::Trim(cedente.ContaDigito), "ContaDigito"), CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, "000"),
      CampoFixo(66, ATitulo.PercentualMulta > 0 ? "2" : "0"),
      CampoNumero(67, 4, CentesimosArredondados(CalcularPercentualMulta(ATitulo)), "PercentualMulta"),
      CampoNumero(71, 11, nosso_numero, "NossoNumero"), CampoTexto(82, 1, digito), CampoFixo(83, CentavosCnab(ATitulo.ValorDescontoAntDia, 10, "ValorDescontoAntDia")),
      CampoTexto(93, 1, DefineCodigoDistribuicaoBoleto(ATitulo)), CampoBrancos(94, 12), CampoFixo(106, "2"),
      CampoBrancos(107, 2), CampoTexto(109, 2, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
      CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_bradesco(ATitulo.Vencimento())),
      CampoFixo(127, CentavosCnab(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, "00000000"),
      CampoNumero(148, 2, DefineEspecieDoc(ATitulo), "EspecieDoc"), CampoFixo(150, "N"), CampoFixo(151, ddmmyy_bradesco(ATitulo.DataDocumento)),
      CampoTexto(157, 4, MontarCampoInstrucoes400(ATitulo)),
      CampoNumero(161, 13, CentesimosArredondados(CalcularMoraDiaria(ATitulo)), "ValorMoraJuros"),
      CampoFixo(174, com_desconto ? ddmmyy_bradesco(data_desconto) : std::string("000000")),
      CampoFixo(180, CentavosCnab(ATitulo.ValorDesconto, 13, "ValorDesconto")), CampoFixo(193, CentavosCnab(ATitulo.ValorIOF, 13, "ValorIOF")),
      CampoFixo(206, CentavosCnab(ATitulo.ValorAbatimento, 13, "ValorAbatimento")), CampoTexto(219, 2, DefineCodigoPessoaSacado(ATitulo)),
      CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 40, sacado.NomeSacado),
      CampoTexto(275, 40, endereco_bradesco(sacado)), CampoTexto(315, 12, sacado.Mensagem),
      CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 60, final_registro),
      CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))};
  if (com_nfe) campos.push_back(CampoTexto(401, 44, ATitulo.ListaDadosNFe().GetObject(0)->ChaveNFe));
  return MaiusculasAscii(MontarRegistroCnab(campos, com_nfe ? 444 : 400));
}

std::string TOrvoBancoBradesco::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  // The message goes to the bank in upper case without accents; the title keeps its own text,
  // which the printed slip still shows.
  rtl::TStringList mensagem;
  mensagem.SetText(foundation::RemoverAcentuacao(rtl::Utf8UpperCase(ATitulo.Mensagem().Text())));
  if (mensagem.Count() < 2) return {};
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  const auto data_ou_zeros = [](TDateTime data) { return data > 0 ? ddmmyy_bradesco(data) : std::string("000000"); };
  const TOrvoCedente& cedente = Boleto().Cedente();
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "2"), CampoTexto(2, 80, linha(1)), CampoTexto(82, 80, linha(2)), CampoTexto(162, 80, linha(3)),
       CampoTexto(242, 80, linha(4)), CampoFixo(322, data_ou_zeros(ATitulo.DataDesconto2)),
       CampoFixo(328, CentavosCnab(ATitulo.ValorDesconto2, 13, "ValorDesconto2")), CampoFixo(341, data_ou_zeros(ATitulo.DataDesconto3)),
       CampoFixo(347, CentavosCnab(ATitulo.ValorDesconto3, 13, "ValorDesconto3")), CampoBrancos(360, 7),
       CampoFixo(367, NumeroNoCampo(NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira"), 3, "Carteira")),
       CampoFixo(370, NumeroNoCampo(digitos_bradesco(cedente.Agencia()), 5, "Agencia")),
       CampoFixo(375, NumeroNoCampo(digitos_bradesco(cedente.Conta()), 7, "Conta")), CampoTexto(382, 1, cedente.ContaDigito),
       CampoNumero(383, 11, nosso_numero, "NossoNumero"), CampoTexto(394, 1, digito), CampoFixo(395, NumeroNoCampo(nRegistro + 1, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoBradesco::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarLinhaRegistro1(ATitulo, ARemessa));
  if (const std::string registro2 = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count()); !registro2.empty())
    ARemessa.Add(registro2);
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  if (avalista.NomeAvalista.empty()) return;
  const TOrvoCedente& cedente = Boleto().Cedente();
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "7"), CampoTexto(2, 45, rtl::Trim(avalista.Logradouro + " " + avalista.Numero + " " + avalista.Bairro)),
       {47, 8, TLadoPreenchimento::Direita, U'0', FiltrarDigitos(avalista.CEP)}, CampoTexto(55, 20, avalista.Cidade),
       CampoTexto(75, 2, avalista.UF), CampoBrancos(77, 290), CampoNumero(367, 3, ATitulo.Carteira(), "Carteira"),
       CampoNumero(370, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoNumero(375, 7, cedente.Conta(), "Conta"),
       {382, 1, TLadoPreenchimento::Esquerda, U' ', cedente.ContaDigito}, CampoNumero(383, 11, nosso_numero, "NossoNumero"),
       {394, 1, TLadoPreenchimento::Esquerda, U' ', digito}, CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

std::string TOrvoBancoBradesco::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string ocorrencia = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  // Positions 1 to 17 of every segment; each segment takes the next number of the batch.
  const auto comum = [&](const char* segmento) {
    ++QtdRegsLote;
    return std::vector<TCampoCnab>{CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "3"),
                                   CampoFixo(9, NumeroNoCampo(QtdRegsLote, 5, "quantidade de registros")), CampoFixo(14, segmento),
                                   CampoBrancos(15, 1), CampoFixo(16, ocorrencia)};
  };
  const auto juntar = [](std::vector<TCampoCnab> a, std::initializer_list<TCampoCnab> b) {
    a.insert(a.end(), b);
    return MontarRegistroCnab(a, 240);
  };
  const auto zeros_ou = [](bool condicao, const std::string& valor, std::size_t largura) {
    return condicao ? valor : std::string(largura, '0');
  };

  const TDateTime vencimento = ATitulo.Vencimento();
  const bool protesto = ATitulo.DataProtesto() > 0 && ATitulo.DiasDeProtesto() >= 1;
  const bool baixa = ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento);
  const std::string seu_numero = ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero;

  const std::string p = juntar(
      comum("P"),
      {CampoNumero(18, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"),
       {23, 1, TLadoPreenchimento::Direita, U'0', cedente.AgenciaDigito}, CampoNumero(24, 12, cedente.Conta(), "Conta"),
       CampoNumero(36, 1, cedente.ContaDigito, "ContaDigito"), CampoBrancos(37, 1), CampoNumero(38, 3, ATitulo.Carteira(), "Carteira"),
       CampoFixo(41, "00000"), CampoNumero(46, 11, ATitulo.NossoNumero(), "NossoNumero"),
       CampoTexto(57, 1, CalcularDigitoVerificador(ATitulo)), CampoTexto(58, 1, DefineCodigoCaracTitulo(ATitulo)),
       CampoFixo(59, "11"), CampoTexto(61, 1, DefineCodigoEmissaoBoleto()), CampoTexto(62, 1, DefineCodigoEmissaoBoleto()),
       CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, ddmmyyyy_bradesco(vencimento)),
       CampoFixo(86, CentavosCnab(ATitulo.ValorDocumento(), 15, "ValorDocumento")), CampoFixo(101, "00000"), CampoFixo(106, "0"),
       CampoNumero(107, 2, DefineEspecieDoc(ATitulo), "EspecieDoc"), CampoTexto(109, 1, DefineLetraAceite(ATitulo)),
       CampoFixo(110, ddmmyyyy_bradesco(ATitulo.DataDocumento)), CampoTexto(118, 1, DefineCodigoJurosMora(ATitulo)),
       CampoNumero(119, 8, DefineDataJurosMora(ATitulo, "ddmmyyyy"), "DataMoraJuros"),
       CampoFixo(127, zeros_ou(ATitulo.ValorMoraJuros > 0,
                               NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros"), 15)),
       CampoTexto(142, 1, DefineCodigoTipoDesconto(ATitulo)), CampoNumero(143, 8, DefineDataDesconto(ATitulo, "ddmmyyyy"), "DataDesconto"),
       CampoFixo(151, zeros_ou(ATitulo.ValorDesconto > Currency(), CentavosCnab(ATitulo.ValorDesconto, 15, "ValorDesconto"), 15)),
       CampoFixo(166, CentavosCnab(ATitulo.ValorIOF, 15, "ValorIOF")), CampoFixo(181, CentavosCnab(ATitulo.ValorAbatimento, 15, "ValorAbatimento")),
       CampoTexto(196, 25, seu_numero),
       CampoTexto(221, 1, protesto ? DefineCodigoTipoDiasProtesto(ATitulo) : std::string("3")),
       CampoFixo(222, protesto ? NumeroNoCampo(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto") : std::string("00")),
       CampoFixo(224, baixa ? "1" : "2"),
       CampoFixo(225, baixa ? NumeroNoCampo(DiaCivil(ATitulo.DataBaixa) - DiaCivil(vencimento), 3, "DataBaixa") : std::string("000")),
       CampoFixo(228, "09"), CampoFixo(230, "0000000000"), CampoBrancos(240, 1)});

  // The guarantor's document is a number: zeros go on its left, as for the payer's, so that the
  // bank reads the document that was given.
  const std::string q = juntar(
      comum("Q"),
      {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
       CampoTexto(34, 40, sacado.NomeSacado), CampoTexto(74, 40, endereco_bradesco(sacado)),
       CampoTexto(114, 15, sacado.Bairro), CampoNumero(129, 8, FiltrarDigitos(sacado.CEP), "CEP"),
       CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoFixo(154, "0"),
       CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)), CampoTexto(170, 40, avalista.NomeAvalista),
       CampoFixo(210, "000"), CampoBrancos(213, 28)});

  const bool segmento_r = ATitulo.TipoDesconto2 != tdNaoConcederDesconto ||
                          ATitulo.TipoDesconto3 != tdNaoConcederDesconto || ATitulo.PercentualMulta > 0;
  if (!segmento_r) return p + "\r\n" + q;
  const bool d2 = ATitulo.TipoDesconto2 != tdNaoConcederDesconto;
  const bool d3 = ATitulo.TipoDesconto3 != tdNaoConcederDesconto;
  const std::string r = juntar(
      comum("R"),
      {CampoTexto(18, 1, TipoDescontoToString(ATitulo.TipoDesconto2)),
       CampoFixo(19, zeros_ou(d2 && ATitulo.DataDesconto2 > 0, ddmmyyyy_bradesco(ATitulo.DataDesconto2), 8)),
       CampoFixo(27, zeros_ou(d2 && ATitulo.ValorDesconto2 > Currency(), CentavosCnab(ATitulo.ValorDesconto2, 15, "ValorDesconto2"), 15)),
       CampoTexto(42, 1, TipoDescontoToString(ATitulo.TipoDesconto3)),
       CampoFixo(43, zeros_ou(d3 && ATitulo.DataDesconto3 > 0, ddmmyyyy_bradesco(ATitulo.DataDesconto3), 8)),
       CampoFixo(51, zeros_ou(d3 && ATitulo.ValorDesconto3 > Currency(), CentavosCnab(ATitulo.ValorDesconto3, 15, "ValorDesconto3"), 15)),
       CampoTexto(66, 1, DefineCodigoTipoMulta(ATitulo)), CampoNumero(67, 8, DefineDataInicioMulta(ATitulo, "ddmmyyyy"), "DataMulta"),
       CampoFixo(75, zeros_ou(ATitulo.PercentualMulta > 0,
                              NumeroNoCampo(CentesimosArredondados(ATitulo.PercentualMulta), 15, "PercentualMulta"), 15)),
       CampoBrancos(90, 38), CampoFixo(128, "00000000"), CampoBrancos(136, 64), CampoFixo(200, "00000000"),
       CampoFixo(208, "00000000"), CampoBrancos(216, 1), CampoFixo(217, std::string(12, '0')), CampoBrancos(229, 2),
       CampoFixo(231, "3"), CampoBrancos(232, 9)});
  return p + "\r\n" + q + "\r\n" + r;
}

void TOrvoBancoBradesco::LerRetorno400(rtl::TStringList& ARetorno) {
  // The base reader takes the nosso número with the layout's maximum width; the widened width
  // must not outlive this reading, also when the file is refused.
  struct Restaurar {
    int& largura;
    int original;
    ~Restaurar() { largura = original; }
  } restaurar{fpTamanhoMaximoNossoNum, fpTamanhoMaximoNossoNum};
  if (Boleto().LerNossoNumeroCompleto) fpTamanhoMaximoNossoNum = restaurar.original + 1;
  TOrvoBancoClass::LerRetorno400(ARetorno);
}

void TOrvoBancoBradesco::LerRetorno400Transacao4(TOrvoTitulo* ATitulo, const std::string& ALinha) {
  TOrvoBancoClass::LerRetorno400Transacao4(ATitulo, ALinha);
  if (!ATitulo) return;
  PreencherPIXDinamico(*ATitulo, rtl::Trim(Copiar(ALinha, 29, 77)), rtl::Trim(Copiar(ALinha, 106, 35)));
}

}  // namespace orvo::boleto
