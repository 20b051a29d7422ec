// boleto/bancos/banco_banestes_test.cpp — Banestes: the two nosso número digits and the ASBACE key
// judged by a checker of the test written from the bank's weight strings, the barcode judged by
// the interbank checker, and the CNAB 400 remittance compared byte for byte with records laid out
// by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boleto/bancos/asbace_test_support.h"
#include "boleto/bancos/banco_banestes.h"
#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/bancos/ocorrencias_banco_test_support.h"
#include "boleto/boleto_texto.h"
#include "boleto/febraban_test_support.h"
#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::ChaveAsbace;
using teste::Linha;
using teste::Pos;

// Modulo 11 with weights 2 to 13 from the right, remainders 0 and 1 giving 0.
char Modulo11Banestes(const std::string& texto) {
  int soma = 0, peso = 2;
  for (auto c = texto.rbegin(); c != texto.rend(); ++c) {
    soma += (*c - '0') * peso;
    peso = peso == 13 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

class Banestes : public ::testing::Test {
 protected:
  // Agency 123, account 00001234567-8, a beneficiary who is a person.
  Banestes() {
    RegistrarBancos();
    boleto.Banco().SetTipoCobranca(cobBanestes);
    TOrvoCedente& c = boleto.Cedente();
    c.Nome = "Empresa x";
    c.TipoInscricao = TOrvoPessoaCedente::pFisica;
    c.SetCNPJCPF("12345678909");
    c.SetAgencia("123");
    c.SetConta("1234567");
    c.ContaDigito = "8";
    boleto.DataArquivo = rtl::EncodeDate(2024, 12, 12);
  }
  TOrvoTitulo& Titulo(const std::string& numero) {
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira("11");
    t.SetNossoNumero(numero);
    t.SetVencimento(rtl::EncodeDate(2025, 1, 15));
    t.SetValorDocumento(100.00);
    t.NumeroDocumento = "DOC1";
    t.SeuNumero = "SEU1";
    t.DataDocumento = rtl::EncodeDate(2024, 12, 10);
    t.Aceite = atNao;
    TOrvoSacado& s = t.Sacado();
    s.Pessoa = pFisica;
    s.CNPJCPF = "123.456.789-09";
    s.NomeSacado = "Cliente";
    s.Logradouro = "Rua A";
    s.Numero = "10";
    s.Bairro = "Centro";
    s.CEP = "29000-000";
    s.Cidade = "Vitoria";
    s.UF = "ES";
    return t;
  }
  TOrvoBancoBanestes& Banco() { return dynamic_cast<TOrvoBancoBanestes&>(boleto.Banco().BancoClass()); }
  TOrvoBoleto boleto;
};

TEST_F(Banestes, TwoNossoNumeroDigitsAndTheAsbaceKey) {
  struct Caso {
    const char* numero;
    const char* modalidade;
  };
  for (const Caso& c : {Caso{"1", ""}, Caso{"12345678", ""}, Caso{"87654321", "2"}}) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().Modalidade = c.modalidade;
    TOrvoTitulo& t = Titulo(c.numero);
    const std::string nn = t.NossoNumero();
    const char d1 = Modulo11Banestes(nn);
    const std::string digitos = std::string(1, d1) + Modulo11Banestes(nn + d1);
    EXPECT_EQ(boleto.Banco().CalcularDigitoVerificador(t), digitos) << c.numero;
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), nn + "-" + digitos) << c.numero;

    const std::string base = nn + "00001234567" + (*c.modalidade ? c.modalidade : "4") + "021";
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(teste::ErroDoCodigoDeBarras(barras), "") << c.numero;
    EXPECT_EQ(barras.substr(0, 3), "021");
    EXPECT_EQ(barras.substr(19), ChaveAsbace(base)) << c.numero;
    const std::string chave = barras.substr(19);
    EXPECT_EQ(Banco().ASBACE(), chave.substr(0, 4) + " " + chave.substr(4, 4) + " " + chave.substr(8, 4) + " " +
                                    chave.substr(12, 4) + " " + chave.substr(16, 4) + " " + chave.substr(20, 4) + " " +
                                    chave.substr(24, 1));
  }
  EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(Titulo("1")), "123/00001234567");
}

TEST_F(Banestes, SecondRemainderOfOneMovesTheFirstDigitOn) {
  int achados = 0;
  for (int n = 1; n < 400 && achados < 3; ++n) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo(std::to_string(n));
    const std::string base = t.NossoNumero() + "00001234567" "4" "021";
    bool subiu = false;
    const std::string esperada = ChaveAsbace(base, &subiu);
    EXPECT_EQ(Banco().CalcularCampoASBACE(t), esperada) << base;
    if (subiu) ++achados;
  }
  EXPECT_EQ(achados, 3) << "bases whose second remainder is 1 were checked";
}

TEST_F(Banestes, KeyOfNonDigitsOrTooLongIsAnError) {
  for (const char* modalidade : {"X", "19"}) {
    boleto.ListadeBoletos().Clear();
    boleto.Cedente().Modalidade = modalidade;
    TOrvoTitulo& t = Titulo("1");
    EXPECT_NE(ExceptionMessage([&] { boleto.Banco().MontarCodigoBarras(t); }), "") << modalidade;
  }
}

TEST_F(Banestes, Cnab400FileByteForByte) {
  TOrvoTitulo& t = Titulo("1");
  t.PercentualMulta = 2;
  t.SetDataProtesto(rtl::EncodeDate(2025, 1, 20));
  t.Mensagem().Add("Nao receber");
  const std::string nn = t.NossoNumero() + Modulo11Banestes(t.NossoNumero()) +
                         Modulo11Banestes(t.NossoNumero() + Modulo11Banestes(t.NossoNumero()));
  const std::vector<std::string> esperadas = {
      Linha(400, {{1, "01REMESSA01COBRANCA"}, {27, "00012345678"}, {47, "EMPRESA X"}, {77, "021BANESTES"},
                  {95, "121224"}, {395, "000001"}}),
      Linha(400, {{1, "1" "01" "00012345678909" "00012345678"}, {38, "SEU1"},
                  {63, nn + "1" "000000200"}, {89, "0000" "0" "00000000000000" "1" "01" "DOC1"},
                  {121, "150125" "000" "0000010000" "021" "00501" "01" "N" "101224" "P605" "1" "000000000000" "000000"
                        "0000000000000" "0000000000000" "0000000000000" "01" "00012345678909" "CLIENTE"},
                  {275, "RUA A10"}, {315, "CENTRO"}, {327, "29000000" "VITORIA"}, {350, "ES" "NAO RECEBER"},
                  {392, "000" "000002"}}),
      Linha(400, {{1, "9"}, {395, "000003"}}),
  };
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 1, 400);
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], esperadas[i]) << "line " << i + 1;
}

TEST_F(Banestes, Cnab400DetailFields) {
  struct Caso {
    const char* caso;
    void (*preparar)(TOrvoBoleto&, TOrvoTitulo&);
    int pos, n;
    const char* esperado;
  };
  const Caso casos[] = {
      {"instructions without protest",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Instrucao1 = "2";
         t.Instrucao2 = "";
       },
       157, 4, "0200"},
      {"a company beneficiary",
       [](TOrvoBoleto& b, TOrvoTitulo&) {
         b.Cedente().TipoInscricao = TOrvoPessoaCedente::pJuridica;
         b.Cedente().SetCNPJCPF("11222333000181");
       },
       2, 16, "0211222333000181"},
      {"a company guarantor",
       [](TOrvoBoleto&, TOrvoTitulo& t) {
         t.Sacado().SacadoAvalista().Pessoa = pJuridica;
         t.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
       },
       93, 15, "211444777000161"},
      {"the bank issues", [](TOrvoBoleto& b, TOrvoTitulo&) { b.Cedente().ResponEmissao = tbBancoEmite; }, 143, 7,
       "0000021"},
      {"interest by day", [](TOrvoBoleto&, TOrvoTitulo& t) { t.CodigoMoraJuros = cjValorDia; }, 161, 1, "0"},
      {"a discount instruction", [](TOrvoBoleto&, TOrvoTitulo& t) { t.OcorrenciaOriginal().Tipo = toRemessaConcederDesconto; },
       109, 2, "12"},
      {"a company payer", [](TOrvoBoleto&, TOrvoTitulo& t) { t.Sacado().Pessoa = pJuridica; }, 219, 2, "02"},
  };
  for (const Caso& c : casos) {
    boleto.ListadeBoletos().Clear();
    TOrvoTitulo& t = Titulo("1");
    c.preparar(boleto, t);
    rtl::TStringList remessa;
    Banco().GerarRegistroTransacao400(t, remessa);
    ASSERT_EQ(remessa.Count(), 1) << c.caso;
    EXPECT_EQ(remessa[0].size(), 400u) << c.caso;
    EXPECT_EQ(Pos(remessa[0], c.pos, c.n), c.esperado) << c.caso;
  }
}

TEST_F(Banestes, RemittanceCodesByLayout) {
  struct Caso {
    TOrvoTipoOcorrencia tipo;
    const char* c240;
    const char* c400;
  };
  for (const Caso& c : {Caso{toRemessaRegistrar, "01", "01"}, Caso{toRemessaCancelarInstrucaoProtestoBaixa, "10", "20"},
                        Caso{toRemessaAlterarSeuNumero, "01", "08"}, Caso{toRemessaAlterarOutrosDados, "31", "01"},
                        Caso{toRemessaPedidoDesagendamentoDebietoAutom, "35", "01"}}) {
    boleto.LayoutRemessa = c240;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(c.tipo), c.c240);
    boleto.LayoutRemessa = c400;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(c.tipo), c.c400);
  }
}

TEST_F(Banestes, OccurrenceAndReasonTables) {
  teste::VerificarOcorrencias(boleto, {{c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
                                       {c240, 25, toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
                                       {c400, 99, toRetornoRemessaRejeitada, "99", "99-Remessa Rejeitada"},
                                       {c400, 77, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"}});
  struct Caso {
    TOrvoTipoOcorrencia tipo;
    int codigo;
    const char* descricao;
  };
  for (const Caso& c : {Caso{toRetornoRegistroRecusado, 48, "48 - CEP INVALIDO"},
                        Caso{toRetornoRegistroConfirmado, 0, "00 - Outros Motivos"},
                        Caso{toRetornoLiquidado, 14, "14 - PROTESTADO"},
                        Caso{toRetornoTarifaOcorrencias, 7, "07 - TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
                        Caso{toRetornoDebitoTarifas, 40, "40 - Outros Motivos"},
                        Caso{toRetornoOutrasOcorrencias, 99, "99 - OUTROS MOTIVOS"},
                        Caso{toRetornoOutrasOcorrencias, 20, ""}, Caso{toRetornoLiquidadoPorConta, 1, ""}})
    EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), c.descricao) << c.codigo;
}

rtl::TStringList Lista(const std::vector<std::string>& linhas) {
  rtl::TStringList lista;
  for (const std::string& l : linhas) lista.Add(l);
  return lista;
}

const std::string kHeader240 = Linha(240, {{1, "02100000"}, {18, "1" "00012345678909"}, {59, "000001234567"},
                                           {73, "EMPRESA X"}, {143, "2" "12122024"}});

TEST_F(Banestes, Cnab240ReturnReader) {
  const std::string lote = Linha(240, {{1, "02100011T01"}});
  const std::string t = Linha(240, {{1, "0210001300001T 02"}, {38, "00000001"}, {58, "1" "DOC1"},
                                    {74, "15012025" "000000000010000"}, {106, "SEU1"},
                                    {133, "1" "0000" "12345678909" "CLIENTE"}, {214, "00  48  " "18"}});
  const std::string u = Linha(240, {{1, "0210001300002U 02"}, {78, "000000000010000" "000000000009900"},
                                    {138, "13122024"}});
  boleto.NomeArqRetorno = "ret.txt";
  rtl::TStringList linhas = Lista({kHeader240, lote, t, u, Linha(240, {{1, "02100015"}})});
  Banco().LerRetorno240(linhas);
  EXPECT_EQ(DiaCivil(boleto.DataArquivo), DiaCivil(rtl::EncodeDate(2024, 12, 12)));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& titulo = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(titulo.OcorrenciaOriginal().Tipo, toRetornoRegistroConfirmado);
  EXPECT_EQ(titulo.NossoNumero(), "00000001");
  EXPECT_EQ(titulo.EspecieDoc, "FAT");
  EXPECT_EQ(titulo.Sacado().CNPJCPF, "12345678909");
  EXPECT_EQ(titulo.ValorPago, Currency(100.0));
  EXPECT_EQ(titulo.ValorRecebido, Currency(99.0));
  EXPECT_EQ(titulo.MotivoRejeicaoComando().Text(), "00\r\n48\r\n");
  EXPECT_EQ(titulo.DescricaoMotivoRejeicaoComando().Text(), "00 - Outros Motivos\r\n48 - CEP INVALIDO\r\n");

  struct Recusa {
    std::vector<std::string> linhas;
    const char* mensagem;
  };
  std::string outro_banco = kHeader240;
  outro_banco.replace(0, 3, "104");
  const Recusa recusas[] = {
      {{}, "ret.txt está vazio."},
      {{outro_banco}, "ret.txt não é um arquivo do Banestes"},
      {{kHeader240, Linha(240, {{1, "02100011R01"}})}, "ret.txt não é um arquivo de retorno."},
  };
  for (const Recusa& r : recusas) {
    rtl::TStringList lista = Lista(r.linhas);
    EXPECT_EQ(ExceptionMessage([&] { Banco().LerRetorno240(lista); }), r.mensagem);
  }
}

TEST_F(Banestes, Cnab400ReturnReader) {
  const std::string header = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00001234567"}, {47, "EMPRESA X"},
                                         {77, "021BANESTES"}, {95, "121224"}});
  const auto detalhe = [](const char* especie, const char* data, const char* motivos) {
    return Linha(400, {{1, "1" "01" "   12345678909"}, {63, "00000001"}, {83, "01"}, {108, "1" "06"},
                       {111, std::string(data) + "DOC1"}, {147, "150125" "   " "0000010000"},
                       {174, std::string(especie) + "0000000000150"}, {254, "0000000010000"}, {319, motivos}});
  };
  rtl::TStringList linhas = Lista({header, detalhe("  ", "131224", ""), detalhe("07", "000000", "0014"),
                                   Linha(400, {{1, "9"}})});
  Banco().LerRetorno400(linhas);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  TOrvoTitulo& primeiro = *boleto.ListadeBoletos().GetObject(0);
  EXPECT_EQ(primeiro.EspecieDoc, "99");
  EXPECT_EQ(primeiro.MotivoRejeicaoComando().Text(), "00\r\n00\r\n00\r\n00\r\n00\r\n");
  EXPECT_EQ(primeiro.DescricaoMotivoRejeicaoComando().Count(), 5) << "one description for each reason";
  EXPECT_EQ(primeiro.ValorRecebido, Currency(98.5));
  EXPECT_EQ(DiaCivil(primeiro.DataCredito), DiaCivil(rtl::EncodeDate(2024, 12, 13)));
  TOrvoTitulo& segundo = *boleto.ListadeBoletos().GetObject(1);
  EXPECT_EQ(segundo.EspecieDoc, "DV");
  EXPECT_EQ(segundo.DataCredito, 0);
  EXPECT_EQ(segundo.DataOcorrencia, 0);
  ASSERT_EQ(segundo.DescricaoMotivoRejeicaoComando().Count(), 5);
  EXPECT_EQ(segundo.DescricaoMotivoRejeicaoComando()[0], "");
  EXPECT_EQ(segundo.DescricaoMotivoRejeicaoComando()[1], "14 - PROTESTADO");
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pFisica);
}

// The return header names the account as the remittance header writes it (with its check digit)
// or without the digit; another account is refused.
TEST_F(Banestes, Cnab400ReturnHeaderAccountWithOrWithoutItsDigit) {
  rtl::TStringList remessa;
  Banco().GerarRegistroHeader400(1, remessa);
  ASSERT_EQ(remessa.Count(), 1);
  const std::string escrita = Pos(remessa[0], 27, 11);
  EXPECT_EQ(escrita, "00012345678");
  const auto ler = [&](const std::string& conta) {
    rtl::TStringList linhas = Lista({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, conta}, {47, "EMPRESA X"},
                                                 {77, "021BANESTES"}, {95, "121224"}}),
                                     Linha(400, {{1, "1" "01" "   12345678909"}}), Linha(400, {{1, "9"}})});
    return ExceptionMessage([&] { Banco().LerRetorno400(linhas); });
  };
  EXPECT_EQ(ler(escrita), "");
  boleto.Cedente().SetConta("1234567");
  EXPECT_EQ(ler("00001234567"), "");
  boleto.Cedente().SetConta("1234567");
  EXPECT_EQ(ler("00099999999"), "Agencia\\Conta do arquivo inválido");
}

TEST_F(Banestes, Cnab240FileByteForByteWithThreeKindsOfCollection) {
  boleto.LayoutRemessa = c240;
  TOrvoTitulo& desconto = Titulo("1");
  desconto.SetCarteira("01");
  desconto.Mensagem().Add("Linha um");
  desconto.Mensagem().Add("Linha dois");
  desconto.DataBaixa = rtl::EncodeDate(2025, 2, 14);
  TOrvoTitulo& simples = Titulo("2");
  simples.EspecieDoc = "FAT";
  simples.SetValorDocumento(50.25);
  TOrvoTitulo& caucionada = Titulo("3");
  caucionada.SetCarteira("13");
  caucionada.EspecieDoc = "dm";
  caucionada.SetValorDocumento(10);
  const auto nn = [](TOrvoTitulo& t) {
    const char d1 = Modulo11Banestes(t.NossoNumero());
    return t.NossoNumero() + d1 + Modulo11Banestes(t.NossoNumero() + d1);
  };
  const auto p = [&](int seq, TOrvoTitulo& t, const char* carteira, const char* valor, const char* especie,
                     const char* baixa) {
    return Linha(240, {{1, "02100013" + foundation::InteiroComZeros(seq, 5) + "P 01" "00000" " " "000001234567" "0" " " +
                                nn(t)},
                       {58, std::string(carteira) + "1" " " "2" "2" + t.NumeroDocumento},
                       {78, std::string("15012025") + valor + "000000" + especie + "N" "10122024" " " "00000000"
                                "000000000000000" "0" "00000000" "000000000000000" "000000000000000" "000000000000000"
                                "SEU1"},
                       {221, std::string("3") + "00" + baixa + "09" "0000000000"}});
  };
  const auto q = [](int seq) {
    return Linha(240, {{1, "02100013" + foundation::InteiroComZeros(seq, 5) + "Q 01" "1" "000012345678909" "Cliente"},
                       {74, "Rua A"}, {114, "Centro"}, {129, "29000000" "Vitoria"}, {152, "ES" "1" + std::string(15, '0')},
                       {210, "000"}, {219, "0000"}});
  };
  const auto r = [](int seq, const char* m1, const char* m2) {
    return Linha(240, {{1, "02100013" + foundation::InteiroComZeros(seq, 5) + "R 01" "0" "00000000" "000000000000000" "0"
                                "00000000" "000000000000000" "1" "00000000" "000000000000000"},
                       {100, m1}, {140, m2}, {200, "00000000" "000" "00000"}, {217, "000000000000" "000"}});
  };
  const auto s = [](int seq, const char* m1, const char* m2) {
    return Linha(240, {{1, "02100013" + foundation::InteiroComZeros(seq, 5) + "S 01" "3" + m1}, {59, m2}});
  };
  const std::vector<std::string> esperadas = {
      Linha(240, {{1, "02100000"}, {18, "1" "00012345678909"}, {53, "00000" " " "000001234567" "00" "Empresa x"},
                  {103, "BANESTES"}, {143, "1" "12122024" "000000" "000007" "040" "00000REMESSA"}}),
      Linha(240, {{1, "02100011R01"}, {14, "040"}, {18, "1" "000012345678909"}, {54, "00000" " " "000001234567" "0"},
                  {74, "Empresa x"}, {184, "00000007" "12122024" "00000000"}}),
      p(1, desconto, "1", "000000000010000", "02", "1030"), q(2), r(3, "Linha um", "Linha dois"),
      s(4, "Linha um", "Linha dois"),
      p(5, simples, "1", "000000000005025", "18", "2000"), q(6), r(7, "", ""), s(8, "", ""),
      p(9, caucionada, "3", "000000000001000", "99", "2000"), q(10), r(11, "", ""), s(12, "", ""),
      Linha(240, {{1, "02100015"}, {18, "000014" "000001" "00000000000005025" "000" "000000" + std::string(17, '0') +
                                       "000" "000001" "00000000000001000" "000" "000001" "00000000000010000" "000"}}),
      // The bank's CNAB 240 layout (Banestes, "Cobrança – CNAB 240", trailer de arquivo): the
      // number of lots (1) and of records in the file (16, header and trailer included).
      Linha(240, {{1, "02199999"}, {18, "000001" "000016" "000000"}}),
  };
  const std::vector<std::string> linhas = teste::GerarEmArquivo(boleto, 7, 240);
  ASSERT_EQ(linhas.size(), esperadas.size());
  for (std::size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i], esperadas[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace orvo::boleto
