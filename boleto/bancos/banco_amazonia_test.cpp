// boleto/bancos/banco_amazonia_test.cpp — Banco da Amazônia: the nosso número's maximum by carteira
// and convênio, its check digit against an independent checker, the barcode judged by the
// interbank checker, the printed fields, the remittance file name, the refused CNAB 400 remittance
// and the CNAB 240 remittance byte for byte against lines laid out by hand.
#include "boleto/bancos/banco_amazonia.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;

// The bank's digit written from its rule: the nosso número zero-filled to 16, its first eleven
// digits weighted 7, 8, 9, 2 ... 9; remainder 0 gives "0", 1 gives "X", otherwise 11 - r.
std::string DigitoAmazonia(const std::string& nosso_numero) {
  const std::string n = std::string(16 - nosso_numero.size(), '0') + nosso_numero;
  const int pesos[] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
  int soma = 0;
  for (int i = 0; i < 11; ++i) soma += (n[static_cast<std::size_t>(i)] - '0') * pesos[i];
  const int r = soma % 11;
  return r == 0 ? "0" : r == 1 ? "X" : std::to_string(11 - r);
}

std::string ADireita(const std::string& texto, std::size_t largura) {
  return std::string(largura - texto.size(), ' ') + texto;
}

// The component with this bank chosen, made before the fixture takes the bank's layout.
struct ComponenteAmazonia {
  ComponenteAmazonia() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBancoDaAmazonia);
  }
  TOrvoBoleto boleto;
};

class Amazonia : public ::testing::Test, protected ComponenteAmazonia {
 protected:
  Amazonia() {
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa Amazônia";
    c.TipoInscricao = TOrvoPessoaCedente::pJuridica;
    c.SetCNPJCPF("11222333000181");
    c.SetAgencia("123");
    c.AgenciaDigito = "4";
    c.SetConta("1234567");
    c.ContaDigito = "8";
    c.CodigoCedente = "987654";
    c.Convenio = "1234";
    boleto.DataArquivo = rtl::EncodeDate(2025, 1, 10);
  }
  TOrvoTitulo& Titulo(const std::string& nosso_numero, const std::string& carteira = "17") {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso_numero);
    t.SetVencimento(rtl::EncodeDate(2025, 3, 5));
    t.SetValorDocumento(150.50);
    t.NumeroDocumento = "DOC1";
    t.SeuNumero = "77";
    t.Aceite = atNao;
    t.DataDocumento = rtl::EncodeDate(2025, 2, 1);
    TOrvoSacado& s = t.Sacado();
    s.Pessoa = pFisica;
    s.CNPJCPF = "123.456.789-09";
    s.NomeSacado = "João";
    s.Logradouro = "Rua B";
    s.Numero = "5";
    s.Bairro = "Centro";
    s.CEP = "70000000";
    s.Cidade = "Brasília";
    s.UF = "DF";
    return t;
  }
  TOrvoBancoAmazonia& banco = dynamic_cast<TOrvoBancoAmazonia&>(boleto.Banco().BancoClass());
};

TEST_F(Amazonia, MaximumOfTheNossoNumeroByCarteiraAndConvenio) {
  struct Caso {
    const char* carteira;
    const char* convenio;
    int maximo;
  };
  for (const Caso& c : {Caso{"001", "1234", 20}, Caso{"001", "1234567", 20}, Caso{"017", "1234", 16},
                        Caso{"017", "  12  ", 16}, Caso{"017", "12345", 10}, Caso{"017", "1234567", 10}}) {
    boleto.Cedente().Convenio = c.convenio;
    EXPECT_EQ(banco.CalcularTamMaximoNossoNumero(c.carteira), c.maximo) << c.carteira << " " << c.convenio;
  }
  boleto.Cedente().Convenio = "";
  EXPECT_EQ(ExceptionMessage([&] { banco.CalcularTamMaximoNossoNumero("017"); }),
            "Banco da Amazonia requer que o número do convênio seja informado.");
}

TEST_F(Amazonia, CheckDigitAgreesWithTheRule) {
  // "8..." gives remainder 1 ("X"); "1..." remainder 7; a short number weighs only zeros.
  for (const char* numero : {"123", "8000000000000000", "1000000000000000", "1234567890123456", "9876543210987654"}) {
    TOrvoTitulo& t = Titulo(numero);
    EXPECT_EQ(banco.CalcularDigitoVerificador(t), DigitoAmazonia(numero)) << numero;
  }
  EXPECT_EQ(DigitoAmazonia("8000000000000000"), "X");
}

TEST_F(Amazonia, PrintedNossoNumeroAndBeneficiary) {
  TOrvoTitulo& t = Titulo("123");
  EXPECT_EQ(banco.MontarCampoNossoNumero(t), "0000000000000123.0");
  TOrvoTitulo& carteira001 = Titulo("123", "001");
  EXPECT_EQ(banco.MontarCampoNossoNumero(carteira001).find('.'), std::string::npos);
  boleto.Cedente().Convenio = "123";
  EXPECT_EQ(banco.MontarCampoNossoNumero(t), "0000000000000123");
  boleto.Cedente().SetConta("0012345");
  EXPECT_EQ(banco.MontarCampoCodigoCedente(t), "123-4 / 12345-8");
}

TEST_F(Amazonia, BarcodesKeepTheInterbankRule) {
  TOrvoTitulo& t = Titulo("123");
  const std::string barras = banco.MontarCodigoBarras(t);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << barras;
  EXPECT_EQ(barras.substr(0, 4), "0039");
  EXPECT_EQ(barras.substr(19), "123" "4" "1234" "0000000000000123" "8");
  EXPECT_EQ(foundation::FiltrarDigitos(banco.MontarLinhaDigitavel(barras, &t)), teste::LinhaDigitavelFebraban(barras));

  TOrvoTitulo& carteira001 = Titulo("9876543", "001");
  const std::string barras001 = banco.MontarCodigoBarras(carteira001);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras001), "") << barras001;
  EXPECT_EQ(barras001.substr(19), "123" "4" "9876543" "050325" "00000000");
  // carteira 1 is carteira 001; an agency and digit of other widths fill their 3 and 1 places
  // there as in the other form, never a free field of 24 or 26 digits
  boleto.Cedente().SetAgencia("12");
  boleto.Cedente().AgenciaDigito = "";
  TOrvoTitulo& carteira1 = Titulo("9876543", "1");
  EXPECT_EQ(carteira1.Carteira(), "001");
  EXPECT_EQ(banco.MontarCodigoBarras(carteira1).substr(19), "012" "0" "9876543" "050325" "00000000");
}

TEST_F(Amazonia, Cnab400IsRefused) {
  TOrvoTitulo& t = Titulo("123");
  rtl::TStringList remessa;
  EXPECT_EQ(ExceptionMessage([&] { banco.GerarRegistroHeader400(1, remessa); }), "CNAB 400 não implementado.");
  EXPECT_EQ(ExceptionMessage([&] { banco.GerarRegistroTransacao400(t, remessa); }), "CNAB 400 não implementado.");
  EXPECT_EQ(ExceptionMessage([&] { banco.GerarRegistroTrailler400(remessa); }), "CNAB 400 não implementado.");
  EXPECT_EQ(remessa.Count(), 0);
}

TEST_F(Amazonia, RemittanceFileNameCountsUpAndNeverReplacesAFile) {
  orvo::testing::TempDir pasta;
  boleto.DirArqRemessa = pasta.path().string();
  boleto.LayoutRemessa = c240;
  const std::string stem = "VAN_AMZ20250110" "0000987654" "_CNAB240REM";
  EXPECT_EQ(banco.CalcularNomeArquivoRemessa(), (pasta / (stem + ".001")).string());
  std::ofstream(pasta / (stem + ".001")) << "x";
  EXPECT_EQ(banco.CalcularNomeArquivoRemessa(), (pasta / (stem + ".002")).string());
}

TEST_F(Amazonia, Cnab240RemittanceByteForByte) {
  Titulo("123");
  TOrvoTitulo& segundo = Titulo("45");
  segundo.EspecieDoc = "RC";
  segundo.Aceite = atSim;
  segundo.ValorMoraJuros = 0.50;
  segundo.DataMoraJuros = rtl::EncodeDate(2025, 3, 6);
  segundo.ValorDesconto = 5;
  segundo.DataDesconto = rtl::EncodeDate(2025, 3, 1);
  segundo.SetDataProtesto(rtl::EncodeDate(2025, 3, 15));
  segundo.DataBaixa = rtl::EncodeDate(2025, 4, 4);
  segundo.PercentualMulta = 2;
  segundo.Sacado().Pessoa = pJuridica;
  segundo.Sacado().CNPJCPF = "11.222.333/0001-81";

  boleto.LayoutRemessa = c240;
  const std::string z15(15, '0');
  const auto q = [&](const char* seq, const std::string& inscricao) {
    return Linha(240, {{1, std::string("00300013") + seq + "Q 01" + inscricao},
                       {34, ADireita("Joao", 40) + ADireita("Rua B 5 ", 40) + ADireita("Centro", 15) + "70000000" +
                                ADireita("Brasilia", 15) + "DF" "0" + z15},
                       {210, "000"}});
  };
  const auto r = [&](const char* seq, const std::string& multa) {
    return Linha(240, {{1, std::string("00300013") + seq + "R 01" "0" "00000000" + z15 + "0" "00000000" + z15 + multa},
                       {200, "00000000" "000" "00000" "0" "000000000000" "000"}});
  };
  const std::vector<std::string> esperadas = {
      Linha(240, {{1, "00300000"}, {18, "2" "11222333000181" "1234"}, {53, "00123" "4" "000001234567" "8"},
                  {73, "Empresa Amazonia"}, {103, "BANCO DA AMAZONIA"},
                  {143, "1" "10012025" "000000" "000007" "090" "00000"}, {192, "REMESSA-PRODUCAO"}}),
      Linha(240, {{1, "00300011R01"}, {14, "047"}, {18, "2" "011222333000181" "1234"},
                  {54, "00123" "4" "000001234567" "8"}, {74, "Empresa Amazonia"},
                  {184, "00000007" "10012025" "00000000"}}),
      Linha(240, {{1, "0030001300001P 01" "00123" "4" "000001234567" "8"}, {38, "0001230"},
                  {58, "1" "1" "1" "22" "DOC1"},
                  {78, "05032025" "000000000015050" "00123" "4" "02" "N" "01022025" "3" "00000000" + z15 + "0" +
                           "00000000" + z15 + z15 + z15 + "77"},
                  {221, "3" "00" "1" "000" "09" "0000000000"}}),
      q("00002", "1" "000012345678909"),
      r("00003", "0" "00000000" + z15),
      Linha(240, {{1, "0030001300004P 01" "00123" "4" "000001234567" "8"}, {38, "0000450"},
                  {58, "1" "1" "1" "22" "DOC1"},
                  {78, "05032025" "000000000015050" "00123" "4" "17" "A" "01022025" "1" "06032025"
                       "000000000000050" "1" "01032025" "000000000000500" + z15 + z15 + "77"},
                  {221, "1" "10" "1" "030" "09" "0000000000"}}),
      q("00005", "2" "011222333000181"),
      r("00006", "2" "06032025" "000000000000200"),
      Linha(240, {{1, "00300015"}, {18, "000008" + std::string(92, '0')}}),
      Linha(240, {{1, "00399999"}, {18, "000001" "000010"}}),
  };
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], esperadas[i]) << "line " << i + 1;
  // The file carries the species' code; the title keeps its own species for the printed slip.
  EXPECT_EQ(segundo.EspecieDoc, "RC");
}

rtl::TStringList ListaAmazonia(std::initializer_list<std::string> linhas) {
  rtl::TStringList lista;
  for (const std::string& l : linhas) lista.Add(l);
  return lista;
}

TEST_F(Amazonia, OccurrenceAndReasonTablesByLayout) {
  struct Caso {
    TOrvoLayoutRemessa layout;
    TOrvoTipoOcorrencia tipo;
    const char* codigo;
    const char* descricao;
  };
  for (const Caso& c : {
           Caso{c240, toRetornoBaixaAutomatica, "09", "09 – Baixa"},
           Caso{c240, toRetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"},
           Caso{c240, toRetornoRegistroConfirmado, "02", "02 – Entrada confirmada"},
           Caso{c400, toRetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
           Caso{c400, toRetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
           Caso{c400, toRetornoChequePendenteCompensacao, "46", "46-Título pago com cheque, aguardando compensação"},
           Caso{c400, toRetornoChequeDevolvido, "44", "44-Título pago com cheque devolvido"},
           // a type neither table knows: the code and text of "02"
           Caso{c400, toRetornoProtestado, "02", "02-Confirmação de Entrada de Título"},
       }) {
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(banco.TipoOcorrenciaToCod(c.tipo), c.codigo) << c.descricao;
    EXPECT_EQ(banco.TipoOcorrenciaToDescricao(c.tipo), c.descricao);
  }
  boleto.LayoutRemessa = c400;
  EXPECT_EQ(banco.CodOcorrenciaToTipo(97), toRetornoDespesasSustacaoProtesto);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(6), toRetornoLiquidado);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(50), toRetornoOutrasOcorrencias);
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 15), "15-Protestado");
  boleto.LayoutRemessa = c240;
  EXPECT_EQ(banco.CodOcorrenciaToTipo(50), toRetornoChequePendenteCompensacao);
  EXPECT_EQ(banco.CodOcorrenciaToTipo(97), toRetornoOutrasOcorrencias);
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoBaixado, 15), "15-Título Excluído");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 67), "66-Título/carne rejeitado");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 9), "09-Liquidação em cartório");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 20),
            "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco");
  EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(toRetornoProtestado, 1), "");
}

const std::string kCabecalhoAmazonia240 = Linha(240, {{1, "00300000"}, {18, "2" "11222333000181" "00000000000000001234"},
                                           {53, "00123" "4" "000001234567" "8"}, {73, "Empresa Retorno"},
                                           {144, "10012025" "000000" "000042"}});
const std::string kTAmazonia240 = Linha(240, {{1, "0030001300001T 06"}, {38, "00000000000000001234"},
                                      {58, "2" "DOC1           " "05032025" "000000000015050"}, {106, "77"},
                                      {199, "000000000000250" "AB  05"}});
const std::string kUAmazonia240 = Linha(240, {{1, "0030001300002U 06"},
                                      {18, "000000000000100" "000000000000200" "000000000000300" "000000000000400"
                                           "000000000015000"},
                                      {108, "000000000000050" "000000000000060" "06032025" "07032025"}});
const std::string kFimAmazonia240 = Linha(240, {{1, "00399999"}});

TEST_F(Amazonia, Cnab240ReturnFillsTheTitlesAndKeepsLaterBarcodesWhole) {
  // the lot header and trailer are no titles
  rtl::TStringList linhas = ListaAmazonia({kCabecalhoAmazonia240, Linha(240, {{1, "00300011T01"}}), kTAmazonia240, kUAmazonia240,
                                   Linha(240, {{1, "00300015"}}), kFimAmazonia240});
  banco.LerRetorno240(linhas);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.NossoNumero(), "0000000000001234");
  EXPECT_EQ(t.Carteira(), "002");
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.OcorrenciaOriginal().Tipo, toRetornoLiquidado);
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
  EXPECT_EQ(t.MotivoRejeicaoComando()[0], "AB");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "");
  EXPECT_EQ(t.MotivoRejeicaoComando()[1], "05");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "05-Liquidação de título sem registro (carteira 7 tipo 4)");
  EXPECT_EQ(t.ValorMoraJuros, 1.0);
  EXPECT_EQ(t.ValorDesconto, Currency(2));
  EXPECT_EQ(t.ValorAbatimento, Currency(3));
  EXPECT_EQ(t.ValorIOF, Currency(4));
  EXPECT_EQ(t.ValorRecebido, Currency(150));
  EXPECT_EQ(t.ValorOutrasDespesas, Currency(0.50));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency(0.60));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 16);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(banco.MontarCodigoBarras(t)), "");
}

TEST_F(Amazonia, Cnab240ReturnRefusals) {
  std::string outro_banco = kCabecalhoAmazonia240;
  outro_banco.replace(0, 3, "237");
  std::string outro_cedente = kCabecalhoAmazonia240;
  outro_cedente.replace(18, 14, "99888777000166");
  // a nosso número too long for its title fails after the reading began: the maximum comes back
  std::string longo = kTAmazonia240;
  longo.replace(37, 20, "12345678901234567890");
  boleto.NomeArqRetorno = "ret.txt";
  struct Caso {
    std::vector<std::string> linhas;
    const char* mensagem;
  };
  for (const Caso& c : {Caso{{outro_banco, kTAmazonia240, kFimAmazonia240}, "ret.txtnão é um arquivo de retorno do Banco da Amazônia"},
                        Caso{{outro_cedente, kTAmazonia240, kFimAmazonia240}, "CNPJ\\CPF do arquivo inválido"},
                        Caso{{kCabecalhoAmazonia240, longo, kFimAmazonia240}, "Tamanho Máximo do Nosso Número é: 16"}}) {
    rtl::TStringList lista;
    for (const std::string& l : c.linhas) lista.Add(l);
    EXPECT_EQ(ExceptionMessage([&] { banco.LerRetorno240(lista); }), c.mensagem);
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 16) << c.mensagem;
  }
}

TEST_F(Amazonia, Cnab240ReturnReadsAnotherBeneficiaryWhenAsked) {
  boleto.LeCedenteRetorno = true;
  std::string pessoa_fisica = kCabecalhoAmazonia240;
  pessoa_fisica.replace(17, 15, "1" "00012345678909");
  rtl::TStringList linhas = ListaAmazonia({pessoa_fisica, kTAmazonia240, kUAmazonia240, kFimAmazonia240});
  banco.LerRetorno240(linhas);
  const TOrvoCedente& c = boleto.Cedente();
  EXPECT_EQ(c.TipoInscricao, TOrvoPessoaCedente::pFisica);
  EXPECT_EQ(foundation::FiltrarDigitos(c.CNPJCPF()), "12345678909");
  EXPECT_EQ(c.Nome, "Empresa Retorno");
  EXPECT_EQ(c.Convenio, "1234");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
}

const std::string kCabecalhoAmazonia400 = Linha(400, {{1, "02RETORNO"}, {27, "0123" "4" " 1234567" "8" "123456"},
                                           {47, "Empresa Retorno"}, {77, "003"}, {95, "100125" "0000042"}});
std::string Detalhe400(const std::string& tipo, const std::string& ocorrencia, const std::string& motivo_em_81,
                       const std::string& motivo_em_87) {
  return Linha(400, {{1, tipo}, {38, " SEU1"}, {63, "00000001234" "       "}, {81, motivo_em_81 + "    " + motivo_em_87},
                     {107, "17" + ocorrencia + "050325" "DOC1"}, {147, "060325" "0000000015050"}, {176, "070325"},
                     {215, "0000000000400" "0000000000300" "0000000000200" "0000000015000" "0000000000100"
                           "0000000000060"}});
}
const std::string kFimAmazonia400 = Linha(400, {{1, "9"}});

TEST_F(Amazonia, Cnab400ReturnWithAShortConvenio) {
  rtl::TStringList linhas =
      ListaAmazonia({kCabecalhoAmazonia400, Detalhe400("1", "46", "00", "  "), Detalhe400("1", "06", "09", "  "),
             Detalhe400("7", "06", "09", "  "), kFimAmazonia400});
  banco.LerRetorno400(linhas);
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  // a line beginning "7" is no title with a short convênio
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& cheque = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(cheque.CodigoLiquidacao, "46");
  EXPECT_EQ(cheque.CodigoLiquidacaoDescricao, "46-Título pago com cheque, aguardando compensação");
  EXPECT_EQ(cheque.MotivoRejeicaoComando().Count(), 0);
  EXPECT_EQ(cheque.SeuNumero, " SEU1" + std::string(20, ' '));
  EXPECT_EQ(cheque.NossoNumero(), "0000000000001234");
  EXPECT_EQ(cheque.Carteira(), "017");
  EXPECT_EQ(cheque.Vencimento(), rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(cheque.DataOcorrencia, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(cheque.DataCredito, rtl::EncodeDate(2025, 3, 7));
  EXPECT_EQ(cheque.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(cheque.ValorIOF, Currency(4));
  EXPECT_EQ(cheque.ValorAbatimento, Currency(3));
  EXPECT_EQ(cheque.ValorDesconto, Currency(2));
  EXPECT_EQ(cheque.ValorRecebido, Currency(150));
  EXPECT_EQ(cheque.ValorMoraJuros, 1.0);
  EXPECT_EQ(cheque.ValorOutrosCreditos, Currency(0.60));
  TOrvoTitulo& liquidado = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(liquidado.CodigoLiquidacao, "6");
  EXPECT_EQ(liquidado.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
  ASSERT_EQ(liquidado.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(liquidado.DescricaoMotivoRejeicaoComando()[0], "09-Liquidação em cartório");
  EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 16);
  EXPECT_EQ(teste::ErroDoCodigoDeBarras(banco.MontarCodigoBarras(liquidado)), "");

  // a reason that is no number stops the reading; the titles read so far stay, the maximum comes back
  rtl::TStringList com_letras =
      ListaAmazonia({kCabecalhoAmazonia400, Detalhe400("1", "06", "09", "  "), Detalhe400("1", "03", "AB", "  "), kFimAmazonia400});
  EXPECT_EQ(ExceptionMessage([&] { banco.LerRetorno400(com_letras); }), "código \"AB\" nas posições 81 a 82 não é um número.");
  EXPECT_EQ(boleto.ListadeBoletos().Count(), 2);
  EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 16);

  std::string outro_banco = kCabecalhoAmazonia400;
  outro_banco.replace(76, 3, "237");
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList outro = ListaAmazonia({outro_banco, Detalhe400("1", "06", "09", "  "), kFimAmazonia400});
  EXPECT_EQ(ExceptionMessage([&] { banco.LerRetorno400(outro); }),
            "ret.txtnão é um arquivo de retorno do Banco da Amazônia");
}

TEST_F(Amazonia, Cnab400ReturnWithASevenCharacterConvenio) {
  boleto.Cedente().Convenio = "1234567";
  std::string linha7 = Detalhe400("7", "06", "  ", "AB");
  linha7.replace(70, 10, "0000001234");
  rtl::TStringList linhas = ListaAmazonia({kCabecalhoAmazonia400, linha7, kFimAmazonia400});
  banco.LerRetorno400(linhas);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(t.CodigoLiquidacao, "06");
  // 39 to 63: the last character is the first of the convênio-6 nosso número field
  EXPECT_EQ(t.SeuNumero, "SEU1" + std::string(20, ' ') + "0");
  EXPECT_EQ(t.NossoNumero(), "0000001234");
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(t.MotivoRejeicaoComando()[0], "AB");
  EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 16);
}

}  // namespace
}  // namespace orvo::boleto
