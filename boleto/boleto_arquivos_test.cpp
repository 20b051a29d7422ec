// boleto/boleto_arquivos_test.cpp — the component's remittance and return entry points: the checks
// before a bank writes or reads its records, the folder and file name, the line ends and code page
// of a remittance, and how a return file is recognised (layout, bank, UTF-8 re-decoding).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "foundation/util_filesio.h"
#include "tests/support/test_support.h"

namespace orvo::boleto {
namespace {

using orvo::testing::ExceptionMessage;

// A bank whose records are small fixed texts, so the component's part can be seen.
class TBancoComRegistros : public TOrvoBancoClass {
 public:
  TBancoComRegistros(TOrvoBanco& owner, int numero) : TOrvoBancoClass(owner) {
    fpNumero = numero;
    fpNome = "BANCO " + std::to_string(numero);
    fpTamanhoConta = 7;
  }
  void GerarRegistroHeader400(int n, rtl::TStringList& r) override { r.Add("01REMESSA " + std::to_string(n) + " Ação"); }
  void GerarRegistroTransacao400(TOrvoTitulo& t, rtl::TStringList& r) override {
    r.Add("1" + t.NumeroDocumento + " " + t.Sacado().NomeSacado);
  }
  void GerarRegistroTrailler400(rtl::TStringList& r) override { r.Add("9" + std::to_string(r.Count() + 1)); }
  std::string GerarRegistroHeader240(int n) override { return "0ARQUIVO " + std::to_string(n) + "\r\n1LOTE"; }
  std::string GerarRegistroTransacao240(TOrvoTitulo& t) override { return "3P" + t.NumeroDocumento + "\r\n3Q€"; }
  std::string GerarRegistroTrailler240(rtl::TStringList& r) override { return "9TRAILER " + std::to_string(r.Count()); }
  std::string CalcularNomeArquivoRemessa() override { return foundation::PastaComBarra(Boleto().DirArqRemessa) + "CB0101.REM"; }
  // Each detail line (after the header, before the trailer) becomes a title; the line is kept as
  // the bank received it.
  void LerRetorno400(rtl::TStringList& linhas) override { Ler(linhas); }
  void LerRetorno240(rtl::TStringList& linhas) override { Ler(linhas); }

 private:
  void Ler(rtl::TStringList& linhas) {
    for (int i = 1; i + 1 < linhas.Count(); ++i) Boleto().CriarTituloNaLista()->TextoLivre = linhas[i];
  }
};

foundation::TRegistroDeDrivers<FabricaBanco>& BancosComRegistros() {
  static foundation::TRegistroDeDrivers<FabricaBanco> registro("bancos com registros");
  static const bool pronto = [] {
    for (const auto& [tipo, numero] : {std::pair{cobBradesco, 237}, std::pair{cobItau, 341}, std::pair{cobBancoInter, 77},
                                       std::pair{cobBancoPine, 643}})
      registro.Registrar(NomeTipoCobranca(tipo), [numero](TOrvoBanco& owner) -> std::unique_ptr<TOrvoBancoClass> {
        return std::make_unique<TBancoComRegistros>(owner, numero);
      });
    return true;
  }();
  (void)pronto;
  return registro;
}

void PreencherCedente(TOrvoBoleto& boleto) {
  boleto.Cedente().Nome = "Loja Exemplo";
  boleto.Cedente().SetAgencia("1234");
  boleto.Cedente().AgenciaDigito = "5";
  boleto.Cedente().SetConta("12345");
  boleto.Cedente().ContaDigito = "6";
}

std::string LerBytes(const std::filesystem::path& arquivo) { return orvo::testing::ReadFileBytes(arquivo); }

void GravarBytes(const std::filesystem::path& arquivo, const std::string& bytes) {
  std::ofstream(arquivo, std::ios::binary) << bytes;
}

// A CNAB 400 line: the text from position 1, the bank at 77-79, blanks up to 400 characters.
std::string Linha400(const std::string& inicio, const std::string& banco = "237") {
  std::string linha = inicio + std::string(400, ' ');
  linha.replace(76, 3, banco);
  return linha.substr(0, 400);
}

// A CNAB 240 line of the bank with the character at position 143.
std::string Linha240(char posicao143, const std::string& banco = "237") {
  std::string linha = banco + std::string(237, ' ');
  linha[142] = posicao143;
  return linha;
}

TEST(Remessa, Cnab400LinesInWindows1252EachEndedByCrLf) {
  orvo::testing::TempDir pasta;
  for (const bool semAcentos : {false, true}) {
    TOrvoBoleto boleto(&BancosComRegistros());
    boleto.Banco().SetTipoCobranca(cobBradesco);
    PreencherCedente(boleto);
    boleto.DirArqRemessa = (pasta / "remessas" / "janeiro").string();
    boleto.NomeArqRemessa = "REM001.TXT";
    boleto.RemoveAcentosArqRemessa = semAcentos;
    for (const char* numero : {"101", "102"}) {
      TOrvoTitulo& t = *boleto.CriarTituloNaLista();
      t.NumeroDocumento = numero;
      t.Sacado().NomeSacado = "João Ñandú";
    }
    const std::string nome = boleto.GerarRemessa(7);
    EXPECT_EQ(nome, boleto.DirArqRemessa + "/REM001.TXT");
    const std::string esperado =
        semAcentos ? "01REMESSA 7 Acao\r\n1101 Joao Nandu\r\n1102 Joao Nandu\r\n94\r\n"
                   : "01REMESSA 7 A\xE7\xE3o\r\n1101 Jo\xE3o \xD1" "and\xFA\r\n1102 Jo\xE3o \xD1" "and\xFA\r\n94\r\n";
    EXPECT_EQ(LerBytes(nome), esperado) << (semAcentos ? "without accents" : "Windows-1252");
  }
}

TEST(Remessa, Cnab240RecordTextsWithSeveralLines) {
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  PreencherCedente(boleto);
  boleto.LayoutRemessa = c240;
  boleto.NomeArqRemessa = "R.TXT";
  boleto.CriarTituloNaLista()->NumeroDocumento = "7";
  std::string bytes;
  boleto.GerarRemessaStream(3, bytes);
  // the euro sign is in Windows-1252 (0x80); the trailer sees the four lines before it
  EXPECT_EQ(bytes, "0ARQUIVO 3\r\n1LOTE\r\n3P7\r\n3Q\x80\r\n9TRAILER 4\r\n");
}

TEST(Remessa, NameStaysInTheFolderAndInterUsesTheBanksName) {
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  PreencherCedente(boleto);
  boleto.CriarTituloNaLista()->NumeroDocumento = "1";
  boleto.DirArqRemessa = (pasta / "rem").string();
  boleto.NomeArqRemessa = "../../fora/REM.TXT";
  const std::string nome = boleto.GerarRemessa(1);
  EXPECT_EQ(std::filesystem::path(nome).parent_path(), pasta / "rem") << nome;
  EXPECT_TRUE(std::filesystem::exists(nome));
  EXPECT_FALSE(std::filesystem::exists(pasta / "fora"));

  boleto.Banco().SetTipoCobranca(cobBancoInter);
  boleto.NomeArqRemessa = "IGNORADO.TXT";
  EXPECT_EQ(boleto.GerarRemessa(42), (pasta / "rem" / "CB0101.REM").string());
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.NomeArqRemessa, "");
}

TEST(Remessa, RefusedBeforeAnyFileOrFolder) {
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  boleto.DirArqRemessa = (pasta / "nova").string();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "Lista de Boletos está vazia");
  EXPECT_FALSE(std::filesystem::exists(pasta / "nova"));
  boleto.CriarTituloNaLista();
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "Nome do cedente não informado");
  PreencherCedente(boleto);
  boleto.DirArqRemessa = "";
  EXPECT_EQ(ExceptionMessage([&] { boleto.GerarRemessa(1); }), "Diretório inválido:\r\n");

  // a bank without its own records writes nothing
  TOrvoBoleto semRegistros;
  PreencherCedente(semRegistros);
  semRegistros.CriarTituloNaLista();
  semRegistros.DirArqRemessa = pasta.path().string();
  semRegistros.NomeArqRemessa = "X.REM";
  EXPECT_NE(ExceptionMessage([&] { semRegistros.GerarRemessa(1); }).find("ainda não disponíveis"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(pasta / "X.REM"));
}

TEST(Retorno, FileIsFoundInTheReturnFolderAndReadByTheBank) {
  orvo::testing::TempDir pasta;
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  boleto.LayoutRemessa = c240;
  boleto.CriarTituloNaLista();  // an earlier list is emptied
  GravarBytes(pasta / "RET.TXT", Linha400("02RETORNO") + "\r\n" + Linha400("1DETALHE") + "\r\n" + Linha400("9") + "\r\n");
  boleto.DirArqRetorno = pasta.path().string();
  boleto.NomeArqRetorno = "RET.TXT";
  boleto.LerRetorno();
  EXPECT_EQ(boleto.LayoutRemessa, c400);
  ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
  EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->TextoLivre, Linha400("1DETALHE"));
}

TEST(Retorno, FilesThatAreNoReturnAreRefused) {
  orvo::testing::TempDir pasta;
  const std::string arquivo = (pasta / "R.RET").string();
  const struct {
    const char* caso;
    std::string conteudo;
    std::string mensagem;
  } casos[] = {
      {"empty", "", "O Arquivo de Retorno (" + arquivo + ")\r\nestá vazio.\r\n Não há dados para processar"},
      {"a CNAB 240 remittance", Linha240('1') + "\r\n",
       arquivo + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido."},
      {"a CNAB 400 remittance", Linha400("01REMESSA") + "\r\n",
       arquivo + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400 válido."},
      {"another length", std::string(300, 'x') + "\r\n",
       arquivo + "\r\nNão é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado."},
      {"another bank", Linha400("02RETORNO", "341") + "\r\n", "Arquivo de retorno de banco diferente do Cedente"},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto(&BancosComRegistros());
    boleto.Banco().SetTipoCobranca(cobBradesco);
    GravarBytes(arquivo, c.conteudo);
    boleto.NomeArqRetorno = arquivo;
    EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(); }), c.mensagem) << c.caso;
    EXPECT_EQ(boleto.Banco().TipoCobranca(), cobBradesco) << c.caso;
  }
  TOrvoBoleto boleto;
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(); }), "NomeArqRetorno deve ser informado.");
  boleto.DirArqRetorno = pasta.path().string();
  boleto.NomeArqRetorno = "NAO.RET";
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(); }), "Arquivo não encontrado:\r\n" + (pasta / "NAO.RET").string());
}

TEST(Retorno, AnotherBanksFileSwitchesTheBankWhenAsked) {
  const struct {
    const char* caso;
    std::string conteudo;
    TOrvoTipoCobranca banco;
  } casos[] = {
      {"the portfolio of the second line",
       Linha400("02RETORNO", "643") + "\r\n" + Linha400("1").replace(82, 3, "001") + "\r\n" + Linha400("9") + "\r\n",
       cobBancoPine},
      {"no detail: portfolio 0", Linha400("02RETORNO", "341") + "\r\n" + Linha400("9"), cobItau},
      {"CNAB 240 of 077", Linha240('2', "077") + "\r\n" + Linha240(' ', "077").replace(7, 1, "9") + "\r\n",
       cobBancoInter},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto(&BancosComRegistros());
    boleto.Banco().SetTipoCobranca(cobBradesco);
    boleto.LeCedenteRetorno = true;
    boleto.LerRetorno(&c.conteudo);
    EXPECT_EQ(boleto.Banco().TipoCobranca(), c.banco) << c.caso;
  }
  TOrvoBoleto boleto(&BancosComRegistros());
  boleto.Banco().SetTipoCobranca(cobBradesco);
  // a portfolio that is no number cannot tell the layout
  boleto.LeCedenteRetorno = true;
  const std::string semCarteira = Linha400("02RETORNO", "643") + "\r\n" + Linha400("1") + "\r\n";
  EXPECT_THROW(boleto.LerRetorno(&semCarteira), rtl::EConvertError);
  const std::string vazio;
  EXPECT_EQ(ExceptionMessage([&] { boleto.LerRetorno(&vazio); }),
            "O Arquivo de Retorno (Stream de Retorno)\r\nestá vazio.\r\n Não há dados para processar");
}

// Saved as UTF-8, a line with accented names is longer than 400 bytes: the file is decoded and the
// bank gets 400 characters a line, one byte each, whether the header or only a detail has accents.
// A Windows-1252 file with accents is read as it is.
TEST(Retorno, Utf8FileIsDecodedToOneBytePerCharacter) {
  const std::string detalheAnsi = Linha400("1JO\xC3O DA CONCEI\xC7\xC3O");
  const std::string detalheUtf8 = "1JO\xC3\x83O DA CONCEI\xC3\x87\xC3\x83O" + detalheAnsi.substr(18);
  ASSERT_EQ(detalheUtf8.size(), 403u);
  const std::string cabecalhoAnsi = Linha400("02RETORNO LOJA S\xC3O JO\xC3O");
  const std::string cabecalhoUtf8 = "02RETORNO LOJA S\xC3\x83O JO\xC3\x83O" + cabecalhoAnsi.substr(23);
  ASSERT_EQ(cabecalhoUtf8.size(), 402u);
  const struct {
    const char* caso;
    std::string cabecalho, detalhe;
  } casos[] = {
      {"accents in the header", cabecalhoUtf8, detalheUtf8},
      {"accents in a detail only", Linha400("02RETORNO"), detalheUtf8},
      {"Windows-1252", cabecalhoAnsi, detalheAnsi},
  };
  for (const auto& c : casos) {
    TOrvoBoleto boleto(&BancosComRegistros());
    boleto.Banco().SetTipoCobranca(cobBradesco);
    const std::string conteudo = c.cabecalho + "\r\n" + c.detalhe + "\r\n" + Linha400("9") + "\r\n";
    boleto.LerRetorno(&conteudo);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1) << c.caso;
    EXPECT_EQ(boleto.ListadeBoletos().GetObject(0)->TextoLivre, detalheAnsi) << c.caso;
  }
}

}  // namespace
}  // namespace orvo::boleto
