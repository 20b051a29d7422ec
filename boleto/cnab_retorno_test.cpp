// boleto/cnab_retorno_test.cpp — the generic CNAB 400 and CNAB 240 return readers, through the
// component's return entry, on small hand-built files: the fields of each record, the reasons,
// the beneficiary checks, UTF-8 files and the files that are too short to read.
#include "boleto/cnab_retorno.h"

#include <gtest/gtest.h>

#include "boleto/banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/cnab_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;
using teste::Linha;

// The base readers with a bank number, a 7-digit account and a 2-digit portfolio.
class TBancoGenerico : public TOrvoBancoClass {
 public:
  explicit TBancoGenerico(TOrvoBanco& owner) : TOrvoBancoClass(owner) {
    fpNumero = 999;
    fpNome = "BANCO DE TESTE";
    fpTamanhoConta = 7;
    fpTamanhoCarteira = 2;
  }
  // Tells the numeric table from the one of letter codes.
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia, int CodMotivo) override {
    return "número " + std::to_string(CodMotivo);
  }
  std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia, const std::string& CodMotivo) override {
    return "letras " + CodMotivo;
  }
};

foundation::TRegistroDeDrivers<FabricaBanco>& BancoGenerico() {
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("banco genérico");
  static const bool pronto = [] {
    registro.Registrar(NomeTipoCobranca(cobBradesco), [](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
      return std::make_unique<TBancoGenerico>(owner);
    });
    return true;
  }();
  (void)pronto;
  return registro;
}

class RetornoCnab : public ::testing::Test {
 protected:
  RetornoCnab() : boleto(&BancoGenerico()) {
    boleto.Banco().SetTipoCobranca(cobBradesco);
    boleto.Cedente().CodigoCedente = "12345";
    boleto.Cedente().Nome = "Empresa x";
    boleto.Cedente().SetAgencia("1234");
    boleto.Cedente().SetConta("98765");
    boleto.Cedente().SetCNPJCPF("11222333000181");
  }
  void Ler(const std::vector<std::string>& linhas) {
    std::string bytes;
    for (const std::string& l : linhas) bytes += l + "\r\n";
    boleto.LerRetorno(&bytes);
  }
  TOrvoTitulo& Titulo(int i) { return *boleto.ListadeBoletos().GetObject(i); }
  TOrvoBoleto boleto;
};

// The line with `texto` written from the 1-based position `pos`.
std::string Com(std::string linha, int pos, const std::string& texto) {
  linha.replace(static_cast<std::size_t>(pos - 1), texto.size(), texto);
  return linha;
}

std::string Header400() {
  return Linha(400, {{1, "02RETORNO"}, {27, "00000000000000012345"}, {47, "EMPRESA X"}, {77, "999"}, {95, "100125"},
                     {109, "00007"}});
}

std::string Detalhe400(const std::string& ocorrencia, std::initializer_list<std::pair<int, std::string>> extra = {}) {
  std::string linha = Linha(400, {{1, "102"}, {4, "11222333000181"}, {22, "17 "}, {26, "1234"}, {30, "0098765"},
                                  {37, "4"}, {38, "SEU-1"}, {71, "0000000123"}, {109, ocorrencia}, {111, "050325"},
                                  {117, "DOC-1"}, {147, "050325"}, {153, "0000000015050"}, {166, "237"}, {169, "0001"},
                                  {254, "0000000015100"}, {267, "0000000000050"}, {296, "060325"}});
  for (const auto& [pos, texto] : extra) linha.replace(static_cast<std::size_t>(pos - 1), texto.size(), texto);
  return linha;
}

TEST_F(RetornoCnab, Cnab400FieldsOfEachDetail) {
  Ler({Header400(), Detalhe400("06"), Linha(400, {{1, "9"}})});
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  TOrvoTitulo& t = Titulo(0);
  EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU-1");
  EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "DOC-1");
  EXPECT_EQ(t.NossoNumero(), "0000000123");
  EXPECT_EQ(t.Carteira(), "17");
  EXPECT_EQ(t.Vencimento(), rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 6));
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.00));
  EXPECT_EQ(t.ValorPago, Currency(151.00));
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.50);
  EXPECT_EQ(t.Liquidacao().Banco, 237);
  EXPECT_EQ(t.Liquidacao().Agencia, "0001");
  EXPECT_EQ(boleto.Cedente().TipoInscricao, TOrvoPessoaCedente::pJuridica);
}

TEST_F(RetornoCnab, Cnab400Reasons) {
  const struct {
    const char* caso;
    std::string linha;
    std::vector<std::string> motivos, descricoes;
  } casos[] = {
      {"19 accepted", Detalhe400("19", {{295, "A"}}), {"A"}, {"A - Aceito"}},
      {"19 refused", Detalhe400("19", {{295, "X"}}), {"X"}, {"D - Desprezado"}},
      {"03 without reason", Detalhe400("03", {{319, "0000000000"}}), {"00"}, {"Sem Motivo"}},
      {"03 blanks count as 00", Detalhe400("03"), {"00"}, {"Sem Motivo"}},
      {"06 always keeps the first", Detalhe400("06", {{319, "0000000000"}}), {"00"}, {"número 0"}},
      {"03 with reasons", Detalhe400("03", {{319, "A30000  12"}}), {"A3", "12"}, {"letras A3", "número 12"}},
  };
  for (const auto& c : casos) {
    Ler({Header400(), c.linha, Linha(400, {{1, "9"}})});
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1) << c.caso;
    TOrvoTitulo& t = Titulo(0);
    std::vector<std::string> motivos, descricoes;
    for (int i = 0; i < t.MotivoRejeicaoComando().Count(); ++i) motivos.push_back(t.MotivoRejeicaoComando()[i]);
    for (int i = 0; i < t.DescricaoMotivoRejeicaoComando().Count(); ++i)
      descricoes.push_back(t.DescricaoMotivoRejeicaoComando()[i]);
    EXPECT_EQ(motivos, c.motivos) << c.caso;
    EXPECT_EQ(descricoes, c.descricoes) << c.caso;
  }
}

TEST_F(RetornoCnab, Cnab400BeneficiaryChecksAndReadingTheBeneficiary) {
  const std::string trailer = Linha(400, {{1, "9"}});
  std::string outro = Header400();
  outro.replace(26, 20, "00000000000000099999");
  EXPECT_EQ(ExceptionMessage([&] { Ler({outro, Detalhe400("06"), trailer}); }), "Código da Empresa do arquivo inválido");
  std::string conta = Detalhe400("06", {{30, "0011111"}});
  EXPECT_EQ(ExceptionMessage([&] { Ler({Header400(), conta, trailer}); }),
            "Agencia: 1234 \\ Conta: 0011111 do arquivo não correspondem aos dados do Cedente!");

  boleto.LeCedenteRetorno = true;
  Ler({outro, conta, trailer});
  EXPECT_EQ(boleto.Cedente().CodigoCedente, "00000000000000099999");
  EXPECT_EQ(boleto.Cedente().Nome, "EMPRESA X");
  EXPECT_EQ(boleto.Cedente().Conta(), "0011111");
  EXPECT_EQ(boleto.Cedente().ContaDigito, "4");
  EXPECT_EQ(boleto.Cedente().AgenciaDigito, "0");
}

TEST_F(RetornoCnab, Utf8FileReadsLikeItsWindows1252Twin) {
  const std::string nome = "AÇÃO Nº 1";
  std::string texto;
  for (const std::string& l : {Header400(), Detalhe400("06"), Linha(400, {{1, "9"}})}) texto += l + "\r\n";
  // the same file with an accented "seu número", once in each encoding
  std::string cp1252 = texto, utf8;
  const std::string acentuado = rtl::Utf8ToCp1252(nome);
  cp1252.replace(402 + 37, acentuado.size(), acentuado);
  utf8 = rtl::Cp1252ToUtf8(cp1252);
  boleto.LerRetorno(&cp1252);
  const std::string lido_cp1252 = Titulo(0).SeuNumero;
  boleto.LerRetorno(&utf8);
  EXPECT_EQ(Titulo(0).SeuNumero, lido_cp1252);
  EXPECT_EQ(rtl::Cp1252ToUtf8(rtl::Trim(lido_cp1252)), nome);
}

TEST_F(RetornoCnab, ShortOrBrokenFilesNameTheLine) {
  const std::string trailer = Linha(400, {{1, "9"}});
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    std::string mensagem;
  } casos[] = {
      {"header only", {Header400()}, "Arquivo de retorno incompleto: 1 linha(s), esperados o header e ao menos o trailer."},
      {"short detail", {Header400(), Detalhe400("06"), Detalhe400("06").substr(0, 120), trailer},
       "Linha 3 do arquivo de retorno com 120 caracteres, esperados 400."},
      {"occurrence not a number", {Header400(), Detalhe400("06"), Detalhe400("X6"), trailer},
       "Linha 3 do arquivo de retorno: código de ocorrência \"X6\" inválido."},
      // A download cut short: without its trailer, or in the middle of a line, the file would read
      // as fewer payments.
      {"no trailer", {Header400(), Detalhe400("06"), Detalhe400("06"), Detalhe400("06")},
       "Linha 4 do arquivo de retorno não é o trailer do arquivo (registro 9): o arquivo está incompleto."},
      {"last line cut", {Header400(), Detalhe400("06"), Detalhe400("06").substr(0, 150)},
       "Linha 3 do arquivo de retorno com 150 caracteres, esperados 400."},
      {"two records in one line", {Header400(), Detalhe400("06") + "1", trailer},
       "Linha 2 do arquivo de retorno com 401 caracteres, esperados 400."},
      {"amount not a number", {Header400(), Detalhe400("06"), Detalhe400("06", {{254, "00000000A5100"}}), trailer},
       "Linha 3 do arquivo de retorno: valor \"00000000A5100\" nas posições 254 a 266 não é um número."},
      {"date of no calendar", {Header400(), Detalhe400("06", {{296, "310225"}}), trailer},
       "Linha 2 do arquivo de retorno: data \"310225\" nas posições 296 a 301 não é uma data válida."},
      {"file number not a number", {Com(Header400(), 109, "0O007"), Detalhe400("06"), trailer},
       "Linha 1 do arquivo de retorno: campo \"0O007\" nas posições 109 a 113 não é um número."},
      {"paying bank not a number", {Header400(), Detalhe400("06", {{166, "23?"}}), trailer},
       "Linha 2 do arquivo de retorno: campo \"23?\" nas posições 166 a 168 não é um número."},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ExceptionMessage([&] { Ler(c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << c.caso << ": nothing half-read";
  }
  // Blanks in an amount or a date are no value; blank lines at the end are no record.
  Ler({Header400(), Detalhe400("06", {{254, std::string(13, ' ')}, {296, "      "}}), trailer, "", ""});
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  EXPECT_EQ(Titulo(0).ValorRecebido, Currency());
  EXPECT_EQ(Titulo(0).DataCredito, 0);
  // the reader is asked directly about another bank's file
  rtl::TStringList outro;
  std::string header = Header400();
  header.replace(76, 3, "001");
  outro.Add(header);
  outro.Add(trailer);
  boleto.NomeArqRetorno = "ret.txt";
  EXPECT_EQ(ExceptionMessage([&] { boleto.Banco().LerRetorno400(outro); }),
            "ret.txtnão é um arquivo de retorno do BANCO DE TESTE");
}

std::string Header240(const std::string& arquivo = "2") {
  return Linha(240, {{1, "99900000"}, {18, "211222333000181"}, {33, "4321"}, {73, "EMPRESA X"}, {143, arquivo},
                     {144, "10012025"}, {158, "000007"}});
}

std::string SegmentoT(const std::string& seu_numero, const std::string& motivos = "") {
  return Linha(240, {{1, "99900013"}, {14, "T"}, {16, "06"}, {39, "17"}, {46, "0000000123"}, {58, "2"},
                     {59, "DOC-1"}, {74, "05032025"}, {82, "000000000015050"}, {106, seu_numero},
                     {199, "000000000000250"}, {214, motivos}});
}

std::string SegmentoU(const std::string& recebido) {
  return Linha(240, {{1, "99900013"}, {14, "U"}, {78, recebido}, {138, "05032025"}, {146, "06032025"}});
}

TEST_F(RetornoCnab, Cnab240SegmentsTAndU) {
  const std::string lote = Linha(240, {{1, "99900011"}});
  Ler({Header240(), lote, SegmentoT("PRIMEIRO"), SegmentoU("000000000002000"),
       SegmentoT("SEGUNDO", "  00AB    "), SegmentoU("000000000015100"), Linha(240, {{1, "99900015"}}),
       Linha(240, {{1, "99999999"}})});
  EXPECT_EQ(boleto.NumeroArquivo, 7);
  EXPECT_EQ(boleto.DataArquivo, rtl::EncodeDate(2025, 1, 10));
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
  EXPECT_EQ(Titulo(0).ValorRecebido, Currency(20.00)) << "each title has its own U";
  TOrvoTitulo& t = Titulo(1);
  EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEGUNDO");
  EXPECT_EQ(t.Carteira(), "17");
  EXPECT_EQ(t.CaracTitulo, tcVinculada);
  EXPECT_EQ(t.ValorDocumento(), Currency(150.50));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency(2.50));
  EXPECT_EQ(t.ValorRecebido, Currency(151.00));
  EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(t.DataCredito, rtl::EncodeDate(2025, 3, 6));
  ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
  EXPECT_EQ(t.MotivoRejeicaoComando()[0], "AB");
  EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "letras AB") << "a letter code is not the reason 0";
  // a blank or zero occurrence date is no date
  for (const char* vazia : {"        ", "00000000"}) {
    std::string u = SegmentoU("000000000015100");
    u.replace(137, 8, vazia);
    Ler({Header240(), SegmentoT("X"), u, Linha(240, {{1, "99999999"}})});
    EXPECT_EQ(Titulo(0).DataOcorrencia, 0) << "\"" << vazia << "\"";
  }
}

TEST_F(RetornoCnab, Cnab240Refusals) {
  const std::string fim = Linha(240, {{1, "99999999"}});
  std::string carac = SegmentoT("X");
  carac[57] = 'Z';
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    std::string mensagem;
  } casos[] = {
      {"remittance, not return", {Header240("1"), fim},
       "Stream de Retorno\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido."},
      {"another beneficiary", {Linha(240, {{1, "99900000"}, {18, "2"}, {19, "99888777000166"}, {143, "2"}}), fim},
       "CNPJ\\CPF: 99888777000166 do arquivo não corresponde aos dados do Cedente!"},
      {"short segment", {Header240(), SegmentoT("X").substr(0, 200), fim},
       "Linha 2 do arquivo de retorno com 200 caracteres, esperados 240."},
      {"characteristic not a digit", {Header240(), carac, fim},
       "Linha 2 do arquivo de retorno: característica do título \"Z\" inválida."},
      {"lot trailer but no file trailer", {Header240(), SegmentoT("X"), SegmentoU("000000000015100"),
                                           Linha(240, {{1, "99900015"}})},
       "Linha 4 do arquivo de retorno não é o trailer do arquivo (registro 9): o arquivo está incompleto."},
      {"received amount not a number", {Header240(), SegmentoT("X"), SegmentoU("0000000001510O"), fim},
       "Linha 3 do arquivo de retorno: valor \"0000000001510O \" nas posições 78 a 92 não é um número."},
      // a code or a date read as 0 would name another occurrence, or leave a payment undated
      {"occurrence not a number", {Header240(), Com(SegmentoT("X"), 16, "X6"), fim},
       "Linha 2 do arquivo de retorno: ocorrência \"X6\" nas posições 16 a 17 não é um número."},
      {"occurrence date of no calendar", {Header240(), SegmentoT("X"), Com(SegmentoU("000000000015100"), 138, "31022025"), fim},
       "Linha 3 do arquivo de retorno: data de ocorrência \"31/02/2025\" do segmento U não é uma data válida."},
      {"occurrence date with a letter", {Header240(), SegmentoT("X"), Com(SegmentoU("000000000015100"), 138, "0503202X"), fim},
       "Linha 3 do arquivo de retorno: data de ocorrência \"05/03/202X\" do segmento U não é uma data válida."},
      {"file number not a number", {Com(Header240(), 158, "0000O7"), fim},
       "Linha 1 do arquivo de retorno: campo \"0000O7\" nas posições 158 a 163 não é um número."},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ExceptionMessage([&] { Ler(c.linhas); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << c.caso << ": nothing half-read";
  }
}

}  // namespace
}  // namespace orvo::boleto
