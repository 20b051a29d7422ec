// boleto/bancos/banco_amazonia_test.cpp — Banco da Amazônia: the nosso número's maximum by carteira
// and convênio, its check digit against an independent checker, the barcode judged by the
// interbank checker, the printed fields, the remittance file name, the refused CNAB 400 remittance
// and the CNAB 240 remittance byte for byte against lines laid out by hand.
#include "boleto/bancos/banco_amazonia.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "boleto/boleto.h"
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

class Amazonia : public ::testing::Test {
 protected:
  Amazonia() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBancoDaAmazonia);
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
  TOrvoBoleto boleto;
  TOrvoBancoAmazonia banco{boleto.Banco()};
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
  TOrvoTitulo& primeiro = Titulo("123");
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

  rtl::TStringList remessa;
  remessa.Add(banco.GerarRegistroHeader240(7));
  remessa.Add(banco.GerarRegistroTransacao240(primeiro));
  remessa.Add(banco.GerarRegistroTransacao240(segundo));
  remessa.Add(banco.GerarRegistroTrailler240(remessa));
  std::string bytes;
  for (int i = 0; i < remessa.Count(); ++i) bytes += remessa[i] + "\r\n";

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
  const std::vector<std::string> linhas = teste::LinhasCrLf(bytes);
  teste::EsperarLargura(linhas, 240);
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], esperadas[i]) << "line " << i + 1;
  // The file carries the species' code; the title keeps its own species for the printed slip.
  EXPECT_EQ(segundo.EspecieDoc, "RC");
}

}  // namespace
}  // namespace orvo::boleto
