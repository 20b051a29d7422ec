#include "nfe/ibp_tax.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/support/loopback_http.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using testing::CannedResponse;
using testing::ExceptionMessage;
using testing::LoopbackHttpServer;
using testing::LoopbackPort;
using testing::RecordedRequest;
using testing::TempDir;

constexpr const char* kCabecalho =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;"
    "chave;versao;fonte";
constexpr const char* kCavalos = "0101.21.00;;0;Cavalos;4.20;6.30;18.00;0.00;01/01/2024;30/06/2024;A1B2C3;24.1.A;IBPT";
constexpr const char* kCNPJ = "11222333000181";

// A table text: the header, then the data lines, each ended by CR LF.
std::string Tabela(const std::vector<std::string>& linhas) {
  std::string texto = std::string(kCabecalho) + "\r\n";
  for (const auto& l : linhas) texto += l + "\r\n";
  return texto;
}

rtl::TStringList Lista(const std::string& texto) {
  rtl::TStringList lista;
  lista.SetText(texto);
  return lista;
}

struct Relato {
  std::string linha, erro;
  bool operator==(const Relato&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Relato& r) { return os << "{" << r.linha << " | " << r.erro << "}"; }

// Opens the table from a string list, collecting every line report.
std::vector<Relato> Abrir(TOrvoIBPTax& tax, const std::string& texto) {
  std::vector<Relato> relatos;
  tax.OnErroImportacao = [&](const std::string& linha, const std::string& erro) { relatos.push_back({linha, erro}); };
  rtl::TStringList lista = Lista(texto);
  tax.AbrirTabela(&lista);
  tax.OnErroImportacao = nullptr;
  return relatos;
}

// ---- Reading the table ----------------------------------------------------------------

TEST(TOrvoIBPTax, ReadsTheRowAndTheTableValuesOfTheFirstDataLine) {
  TOrvoIBPTax tax;
  rtl::TStringList lista = Lista(Tabela({kCavalos}));
  ASSERT_TRUE(tax.AbrirTabela(&lista));
  ASSERT_EQ(tax.Itens.Count(), 1);
  const TOrvoIBPTaxRegistro& r = *tax.Itens[0];
  EXPECT_EQ(r.NCM, "0101.21.00");
  EXPECT_EQ(r.Excecao, "");
  EXPECT_EQ(r.Tabela, tabNCM);
  EXPECT_EQ(r.Descricao, "Cavalos");
  EXPECT_DOUBLE_EQ(r.FederalNacional, 4.2);
  EXPECT_DOUBLE_EQ(r.FederalImportado, 6.3);
  EXPECT_DOUBLE_EQ(r.Estadual, 18);
  EXPECT_DOUBLE_EQ(r.Municipal, 0);
  EXPECT_EQ(tax.VigenciaInicio, rtl::EncodeDate(2024, 1, 1));
  EXPECT_EQ(tax.VigenciaFim, rtl::EncodeDate(2024, 6, 30));
  EXPECT_EQ(tax.ChaveArquivo, "A1B2C3");
  EXPECT_EQ(tax.VersaoArquivo, "24.1.A");
  EXPECT_EQ(tax.Fonte, "IBPT");
  EXPECT_EQ(tax.Arquivo.Count(), 2);
}

TEST(TOrvoIBPTax, FieldRulesOfTheTableLines) {
  struct {
    const char* caso;
    const char* linha;
    const char* ncm;
    const char* ex;
    TOrvoIBPTaxTabela tabela;
    const char* descricao;
    double nacional, importado, estadual, municipal;
  } casos[] = {
      {"quoted fields keep their separator, a blank rate is 0", "\"0101;21\";\"01\";\"1\";\"Cavalos; de raça\";1,5;2.5;; ;;;;;",
       "0101;21", "01", tabNBS, "Cavalos; de raça", 1.5, 2.5, 0, 0},
      {"blanks after a separator are skipped, fields stripped", "  0101 ;  02 ; 2 ;  Serviço  ;1.234,56;0;0;0;;;;;  ",
       "0101", "02", tabLST, "Serviço", 1234.56, 0, 0, 0},
      {"a quoted Ex before other text is repaired", "2202.10.00;;0;\"Ex\" tarifário;1;2;3;4;;;;;", "2202.10.00", "",
       tabNCM, "Ex tarifário", 1, 2, 3, 4},
      {"a trailing separator adds the empty last field", "0102;;0;Asininos;1;1;1;1;01/01/2024;30/06/2024;K;V;", "0102",
       "", tabNCM, "Asininos", 1, 1, 1, 1},
  };
  for (const auto& c : casos) {
    TOrvoIBPTax tax;
    std::vector<Relato> relatos = Abrir(tax, Tabela({c.linha}));
    EXPECT_TRUE(relatos.empty()) << c.caso << ": " << (relatos.empty() ? "" : relatos[0].erro);
    ASSERT_EQ(tax.Itens.Count(), 1) << c.caso;
    const TOrvoIBPTaxRegistro& r = *tax.Itens[0];
    EXPECT_EQ(r.NCM, c.ncm) << c.caso;
    EXPECT_EQ(r.Excecao, c.ex) << c.caso;
    EXPECT_EQ(r.Tabela, c.tabela) << c.caso;
    EXPECT_EQ(r.Descricao, c.descricao) << c.caso;
    EXPECT_DOUBLE_EQ(r.FederalNacional, c.nacional) << c.caso;
    EXPECT_DOUBLE_EQ(r.FederalImportado, c.importado) << c.caso;
    EXPECT_DOUBLE_EQ(r.Estadual, c.estadual) << c.caso;
    EXPECT_DOUBLE_EQ(r.Municipal, c.municipal) << c.caso;
  }
}

TEST(TOrvoIBPTax, ReportsEveryLineItCannotReadAndGoesOn) {
  const std::string colunas12 = "0101.21.00;;0;Cavalos;4.20;6.30;18.00;0.00;01/01/2024;30/06/2024;A1B2C3;24.1.A";
  const std::string embranco = "0101.21.00;; ;Cavalos;4.20;6.30;18.00;0.00;01/01/2024;30/06/2024;A1B2C3;24.1.A;IBPT";
  const std::string letra = "0101.21.00;;X;Cavalos;4.20;6.30;18.00;0.00;01/01/2024;30/06/2024;A1B2C3;24.1.A;IBPT";
  const std::string colunas = "\" diferente do esperado \"13\"!";
  const std::string taxa = "0101.21.00;;0;Cavalos;4.20;6.30;18,OO;0.00;01/01/2024;30/06/2024;A1B2C3;24.1.A;IBPT";
  const std::string vigencia = "0101.21.00;;0;Cavalos;4.20;6.30;18.00;0.00;01/01/2024;31/06/2024;A1B2C3;24.1.A;IBPT";
  struct {
    const char* caso;
    std::string texto;
    std::vector<Relato> relatos;
    int linhas;  // rows read
    bool valoresDaTabela;  // validity, key, version and source taken
  } casos[] = {
      {"12 fields", Tabela({colunas12, kCavalos}),
       {{colunas12, "Linha 1: Registro inválido, quantidade de colunas \"12" + colunas}}, 1, false},
      {"blank kind", Tabela({kCavalos, embranco}), {{embranco, "Linha 2: Registro inválido, registro em branco!"}}, 1,
       true},
      {"a letter as kind: the number plus one", Tabela({letra, kCavalos}),
       {{letra, "Linha 2: 'X' is not a valid integer value"}}, 1, true},
      {"two fields", Tabela({"0101;Cavalos", kCavalos}),
       {{"0101;Cavalos", "Linha 1: Registro inválido, quantidade de colunas \"2" + colunas}}, 1, false},
      {"one field, later in the table", Tabela({kCavalos, "lixo", kCavalos}),
       {{"lixo", "Linha 2: Registro inválido, quantidade de colunas \"1" + colunas}}, 2, true},
      {"14 fields", Tabela({kCavalos, std::string(kCavalos) + ";a"}),
       {{std::string(kCavalos) + ";a", "Linha 2: Registro inválido, quantidade de colunas \"14" + colunas}}, 1, true},
      {"header only", std::string(kCabecalho) + "\r\n",
       {{"", "Linha 1: Registro inválido, quantidade de colunas \"0" + colunas}}, 0, false},
      {"an empty line ends the table", Tabela({kCavalos, "", "lixo", kCavalos}), {}, 1, true},
      {"a rate that is no number keeps its row out", Tabela({kCavalos, taxa}),
       {{taxa, "Linha 2: Registro inválido, alíquota estadual \"18,OO\" não é um número!"}}, 1, true},
  };
  for (const auto& c : casos) {
    TOrvoIBPTax tax;
    EXPECT_EQ(Abrir(tax, c.texto), c.relatos) << c.caso;
    EXPECT_EQ(tax.Itens.Count(), c.linhas) << c.caso;
    EXPECT_EQ(tax.VigenciaInicio, c.valoresDaTabela ? rtl::EncodeDate(2024, 1, 1) : 0) << c.caso;
    EXPECT_EQ(tax.VigenciaFim, c.valoresDaTabela ? rtl::EncodeDate(2024, 6, 30) : 0) << c.caso;
    EXPECT_EQ(tax.ChaveArquivo, c.valoresDaTabela ? "A1B2C3" : "") << c.caso;
    EXPECT_EQ(tax.VersaoArquivo, c.valoresDaTabela ? "24.1.A" : "") << c.caso;
    EXPECT_EQ(tax.Fonte, c.valoresDaTabela ? "IBPT" : "") << c.caso;
  }

  // A validity that is no date is reported and left as no date; the row itself is read.
  TOrvoIBPTax tax;
  EXPECT_EQ(Abrir(tax, Tabela({vigencia})),
            std::vector<Relato>({{vigencia, "Linha 1: Registro inválido, fim da vigência \"31/06/2024\" não é uma data válida!"}}));
  EXPECT_EQ(tax.Itens.Count(), 1);
  EXPECT_EQ(tax.VigenciaInicio, rtl::EncodeDate(2024, 1, 1));
  EXPECT_EQ(tax.VigenciaFim, 0);
}

TEST(TOrvoIBPTax, ReadingAgainReplacesTheRowsAndTheTableValues) {
  TOrvoIBPTax tax;
  Abrir(tax, Tabela({kCavalos, kCavalos}));
  ASSERT_EQ(tax.Itens.Count(), 2);
  // Without a handler an unreadable line is skipped silently.
  rtl::TStringList lista = Lista(Tabela({"0101;;0;Cavalos;1;1;1;1;x;y;z", "0102;;0;Asininos;1;1;1;1;;;;;"}));
  EXPECT_TRUE(tax.AbrirTabela(&lista));
  ASSERT_EQ(tax.Itens.Count(), 1);
  EXPECT_EQ(tax.Itens[0]->NCM, "0102");
  EXPECT_EQ(tax.VigenciaInicio, 0);
  EXPECT_EQ(tax.ChaveArquivo, "");
}

TEST(TOrvoIBPTax, OpeningFailures) {
  TempDir dir;
  const std::string ausente = (dir / "ausente.csv").string();
  rtl::TStringList vazia;
  struct {
    const char* caso;
    std::function<void(TOrvoIBPTax&)> abrir;
    std::string mensagem;
  } casos[] = {
      {"missing file", [&](TOrvoIBPTax& t) { t.AbrirTabela(ausente); },
       "Arquivo informado \"" + ausente + "\" não encontrando!"},
      {"no name, nothing loaded, no address", [](TOrvoIBPTax& t) { t.AbrirTabela("  "); },
       "URL para download da tabela IBPT não foi informada!"},
      {"download without address", [](TOrvoIBPTax& t) { t.DownloadTabela(); },
       "URL do arquivo .csv não foi informado em \"URLDownload!\""},
      {"an empty list", [&](TOrvoIBPTax& t) { t.AbrirTabela(&vazia); }, "Arquivo de itens não foi baixado!"},
      {"an empty stream",
       [](TOrvoIBPTax& t) {
         std::istringstream s("");
         t.AbrirTabela(s);
       },
       "Arquivo de itens não foi baixado!"},
  };
  for (const auto& c : casos) {
    TOrvoIBPTax tax;
    try {
      c.abrir(tax);
      ADD_FAILURE() << c.caso << ": no error";
    } catch (const EOrvoIBPTax& e) {
      EXPECT_EQ(e.what(), c.mensagem) << c.caso;
    }
  }
  TOrvoIBPTax tax;
  EXPECT_THROW(tax.AbrirTabela(nullptr), rtl::EStreamError);
  EXPECT_EQ(ExceptionMessage([&] { tax.AbrirTabela(nullptr); }), "TStringList não pode ser vazio!");
}

TEST(TOrvoIBPTax, OpensFilesAndStreamsByTheirCoding) {
  TempDir dir;
  const std::string linha = "0101;;0;Ação;1;1;1;1;;;;;";
  struct {
    const char* caso;
    std::string bytes;
  } casos[] = {
      {"Windows-1252", Tabela({"0101;;0;A\xE7\xE3o;1;1;1;1;;;;;"})},
      {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + Tabela({linha})},
  };
  for (const auto& c : casos) {
    testing::WriteFileBytes(dir / "tabela.csv", c.bytes);
    TOrvoIBPTax tax;
    ASSERT_TRUE(tax.AbrirTabela((dir / "tabela.csv").string())) << c.caso;
    EXPECT_EQ(tax.Itens[0]->Descricao, "Ação") << c.caso;

    TOrvoIBPTax porStream;
    std::istringstream stream(c.bytes);
    ASSERT_TRUE(porStream.AbrirTabela(stream)) << c.caso;
    EXPECT_EQ(porStream.Itens[0]->Descricao, "Ação") << c.caso;
  }
}

TEST(TOrvoIBPTaxRegistros, NewGetAndSetItem) {
  TOrvoIBPTaxRegistros itens;
  itens.New()->NCM = "0101";
  ASSERT_EQ(itens.Count(), 1);
  EXPECT_EQ(itens.GetItem(0)->NCM, "0101");
  auto outro = std::make_unique<TOrvoIBPTaxRegistro>();
  outro->NCM = "0102";
  itens.SetItem(0, std::move(outro));
  EXPECT_EQ(itens.GetItem(0)->NCM, "0102");
  EXPECT_THROW(itens.GetItem(1), rtl::EListError);
  EXPECT_THROW(itens.SetItem(1, std::make_unique<TOrvoIBPTaxRegistro>()), rtl::EListError);
}

// ---- Searching ------------------------------------------------------------------------

void Adicionar(TOrvoIBPTax& tax, const char* ncm, const char* ex, TOrvoIBPTaxTabela tabela, const char* descricao,
               double nacional = 0) {
  TOrvoIBPTaxRegistro* r = tax.Itens.New();
  r->NCM = ncm;
  r->Excecao = ex;
  r->Tabela = tabela;
  r->Descricao = descricao;
  r->FederalNacional = nacional;
}

TEST(TOrvoIBPTax, ProcurarFindsTheFirstRowOfCodeExceptionAndKind) {
  TOrvoIBPTax tax;
  Adicionar(tax, "0101.21.00", "", tabNCM, "Cavalos");
  Adicionar(tax, "0101", "", tabNCM, "Exato");
  Adicionar(tax, "0101.21.00", "01", tabNCM, "Com EX");
  Adicionar(tax, "0101.22.00", "", tabNCM, "Sem EX");
  Adicionar(tax, "1.01", "", tabLST, "Serviço");
  Adicionar(tax, "AB12", "ex1", tabNBS, "Letras");
  struct {
    const char* codigo;
    const char* ex;
    TOrvoIBPTaxTabela tabela;
    bool parcial;
    const char* achado;  // nullptr: none
  } casos[] = {
      {"0101", "", tabNCM, true, "Cavalos"},
      {"0101", "", tabNCM, false, "Exato"},
      {" 0101 ", "  ", tabNCM, false, "Exato"},
      {"21.00", "01", tabNCM, true, "Com EX"},
      {"0101.21.00", "01", tabNCM, false, "Com EX"},
      {"0101.22.00", "01", tabNCM, false, nullptr},
      {"0101.22.00", "", tabNBS, false, nullptr},
      {"", "", tabNCM, true, nullptr},
      {"1.01", "", tabLST, false, "Serviço"},
      {"1.01", "", tabNCM, false, nullptr},
      {"ab12", "EX1", tabNBS, false, "Letras"},
      {"0101.2", "", tabNCM, false, nullptr},
  };
  for (const auto& c : casos) {
    TOrvoIBPTaxRegistro* r = tax.Procurar(c.codigo, c.ex, c.tabela, c.parcial);
    if (!c.achado) {
      EXPECT_EQ(r, nullptr) << c.codigo << "/" << c.ex << " found " << (r ? r->Descricao : "");
      continue;
    }
    ASSERT_NE(r, nullptr) << c.codigo << "/" << c.ex;
    EXPECT_EQ(r->Descricao, c.achado) << c.codigo << "/" << c.ex;
  }
}

TEST(TOrvoIBPTax, ProcurarValuesIgnoresExceptionAndKind) {
  TOrvoIBPTax tax;
  Adicionar(tax, "0101.21.00", "01", tabNBS, "Com EX", 4.2);
  tax.Itens[0]->FederalImportado = 6.3;
  tax.Itens[0]->Estadual = 18;
  tax.Itens[0]->Municipal = 2;
  Adicionar(tax, "0101.21.00", "", tabNCM, "Sem EX", 1);
  std::string ex = "?", descricao = "?";
  TOrvoIBPTaxTabela tabela = tabLST;
  double nac = -1, imp = -1, est = -1, mun = -1;
  ASSERT_TRUE(tax.Procurar("0101.21.00", ex, descricao, tabela, nac, imp, est, mun, false));
  EXPECT_EQ(ex, "01");
  EXPECT_EQ(descricao, "Com EX");
  EXPECT_EQ(tabela, tabNBS);
  EXPECT_DOUBLE_EQ(nac, 4.2);
  EXPECT_DOUBLE_EQ(imp, 6.3);
  EXPECT_DOUBLE_EQ(est, 18);
  EXPECT_DOUBLE_EQ(mun, 2);

  ex = "?";
  nac = -1;
  EXPECT_FALSE(tax.Procurar("", ex, descricao, tabela, nac, imp, est, mun, true));
  EXPECT_FALSE(tax.Procurar("0101", ex, descricao, tabela, nac, imp, est, mun, false));
  EXPECT_EQ(ex, "?");
  EXPECT_DOUBLE_EQ(nac, -1);
  EXPECT_TRUE(tax.Procurar("21", ex, descricao, tabela, nac, imp, est, mun, true));
}

TEST(TOrvoIBPTax, SearchAndExportNeedAnOpenTable) {
  TempDir dir;
  const std::string arquivo = (dir / "saida.txt").string();
  TOrvoIBPTax tax;
  std::string ex, descricao;
  TOrvoIBPTaxTabela tabela;
  double a, b, c, d;
  const std::function<void()> chamadas[] = {
      [&] { tax.Procurar("0101", "", tabNCM, true); },
      [&] { tax.Procurar("0101", ex, descricao, tabela, a, b, c, d, true); },
      [&] { tax.Exportar(arquivo, exTXT); },
      [&] { tax.Exportar(arquivo, ";", true); },
  };
  for (const auto& chamada : chamadas) {
    try {
      chamada();
      ADD_FAILURE() << "no error";
    } catch (const EOrvoIBPTax& e) {
      EXPECT_STREQ(e.what(), "Tabela de itens ainda não foi aberta!");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(arquivo));
}

// ---- Exporting ------------------------------------------------------------------------

TEST(TOrvoIBPTax, ExportsTheFiveFormatsAndTheDelimitedForm) {
  TempDir dir;
  TOrvoIBPTax tax;
  TOrvoIBPTaxRegistro* r = tax.Itens.New();
  r->NCM = "2202.10.00";
  r->Excecao = "01";
  r->Tabela = tabNCM;
  r->FederalNacional = 13.45;
  r->FederalImportado = 0;
  r->Estadual = 7;
  r->Municipal = 2.5;
  r->Descricao = "Água & <gás>";
  const std::string descricao = "\xC1gua & <g\xE1s>";  // Windows-1252
  const std::string escapada = "\xC1gua &amp; &lt;g\xE1s&gt;";

  const std::string html =
      "<html>\r\n<head>\r\n    <title>Tabela Imposto no Cupom</title>\r\n    <style type=\"text/css\">\r\n"
      "        body{font-family: Arial;}\r\n"
      "        th{color:white; font-size:8pt; background-color: black;}\r\n"
      "        tr{font-size:8pt;}\r\n        tr:nth-child(2n+1) {background-color: #DCDCDC;}\r\n"
      "    </style>\r\n</head>\r\n<body>\r\n    <table>\r\n        <tr>\r\n          <th>NCM</th>\r\n"
      "          <th>Exce\xE7\xE3o</th>\r\n          <th>Tabela</th>\r\n"
      "          <th>Aliq. Federal Nacional</th>\r\n          <th>Aliq. Federal Importado</th>\r\n"
      "          <th>Aliq. Estadual</th>\r\n          <th>Aliq. Municipal</th>\r\n"
      "          <th>Descri\xE7\xE3o</th>\r\n        </tr>\r\n"
      "<tr>\r\n<td>2202.10.00</td>\r\n<td>01</td>\r\n<td>0</td>\r\n<td>13,45</td>\r\n<td>0</td>\r\n<td>7</td>\r\n"
      "<td>2,5</td>\r\n<td>" +
      escapada + "</td>\r\n</tr>\r\n    </table>\r\n</body>\r\n</html>\r\n\r\n";

  struct {
    const char* caso;
    std::function<void(const std::string&)> exportar;
    std::string esperado;
  } casos[] = {
      {"fixed width", [&](const std::string& f) { tax.Exportar(f, exTXT); },
       "2202.10.00" "01" "0" "1345" "0000" "0700" "0250" + descricao + std::string(388, ' ') + "\r\n"},
      {"CSV", [&](const std::string& f) { tax.Exportar(f, exCSV); },
       "\"2202.10.00\";\"01\";\"0\";\"13.45\";\"0\";\"7\";\"2.5\";\"" + descricao + "\";\r\n"},
      {"DSV", [&](const std::string& f) { tax.Exportar(f, exDSV); },
       "\"2202.10.00\",\"01\",\"0\",\"13.45\",\"0\",\"7\",\"2.5\",\"" + descricao + "\"\r\n"},
      {"XML", [&](const std::string& f) { tax.Exportar(f, exXML); },
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><IBPTax><imposto><ncm>2202.10.00</ncm><ex>01</ex>"
       "<tabela>0</tabela><aliqFedNac>13.45</aliqFedNac><aliqFedImp>0</aliqFedImp><aliqEst>7</aliqEst>"
       "<aliqMun>2.5</aliqMun><descricao>" +
           escapada + "</descricao></imposto></IBPTax>\r\n"},
      {"HTML", [&](const std::string& f) { tax.Exportar(f, exHTML); }, html},
      {"delimited, unquoted", [&](const std::string& f) { tax.Exportar(f, "|", false); },
       "2202.10.00|01|0|13.45|0|7|2.5|" + descricao + "|\r\n"},
      {"delimited, quoted, inner quotes kept", [&](const std::string& f) { tax.Exportar(f, "\t", true); },
       "\"2202.10.00\"\t\"01\"\t\"0\"\t\"13.45\"\t\"0\"\t\"7\"\t\"2.5\"\t\"" + descricao + "\"\t\r\n"},
  };
  for (const auto& c : casos) {
    const auto arquivo = dir / "exportado.txt";
    testing::WriteFileBytes(arquivo, "conteúdo anterior, bem mais longo do que qualquer exportação feita aqui" +
                                         std::string(1000, '.'));
    c.exportar(arquivo.string());
    EXPECT_EQ(testing::ReadFileBytes(arquivo), c.esperado) << c.caso;
  }
}

TEST(TOrvoIBPTax, ExportWritesPercentagesTimesAHundredInFourDigitsAndCutsLongFields) {
  TempDir dir;
  TOrvoIBPTax tax;
  TOrvoIBPTaxRegistro* r = tax.Itens.New();
  r->NCM = "12345678901234";
  r->Excecao = "123";
  r->Tabela = tabLST;
  r->FederalNacional = 4.2;
  r->FederalImportado = 0.05;
  r->Estadual = 33.33;
  r->Municipal = 100;
  r->Descricao = std::string(450, 'x');
  tax.Exportar((dir / "t.txt").string(), exTXT);
  EXPECT_EQ(testing::ReadFileBytes(dir / "t.txt"),
            "1234567890" "12" "2" "0420" "0005" "3333" "1000" + std::string(400, 'x') + "\r\n");
}

TEST(TOrvoIBPTax, ExportCreatesNoFolder) {
  TempDir dir;
  TOrvoIBPTax tax;
  tax.Itens.New()->NCM = "0101";
  const auto arquivo = dir / "nova" / "saida.csv";
  EXPECT_THROW(tax.Exportar(arquivo.string(), exCSV), rtl::EFCreateError);
  EXPECT_FALSE(std::filesystem::exists(dir / "nova"));
}

// ---- Download and web API -------------------------------------------------------------

// One stand-in HTTPS server for the whole program: the table files and the two API paths.
struct IbptStandIn {
  IbptStandIn() {
    server.Route("/tabela-utf8.csv",
                 CannedResponse::Text(Tabela({"0101;;0;Ação;1;1;1;1;;;;;"}), "text/csv; charset=utf-8"));
    server.Route("/tabela-ansi.csv", CannedResponse::Text(Tabela({"0101;;0;A\xE7\xE3o;1;1;1;1;;;;;"}), "text/csv"));
    server.Route("/api/v1/produtos", [this](const RecordedRequest&) { return produto; });
    server.Route("/api/v1/servicos", [this](const RecordedRequest&) { return servico; });
  }

  void Preparar(TOrvoIBPTax& tax) {
    std::string url = server.Url(LoopbackPort::Https, "/");
    tax.URLBaseAPI = url.substr(0, url.size() - 1);
    tax.HTTPSend().TLS.ca_file = (testing::TestPkiDir() / "ca.pem").string();
    tax.Token = "tok/en+1";
    tax.CNPJEmpresa = "11.222.333/0001-81";
    server.ClearRequests();
  }

  std::vector<std::string> Alvos() const {
    std::vector<std::string> alvos;
    for (const auto& r : server.Requests()) alvos.push_back(r.target);
    return alvos;
  }

  LoopbackHttpServer server;
  CannedResponse produto = CannedResponse::Text("{}", "application/json; charset=utf-8");
  CannedResponse servico = CannedResponse::Text("{}", "application/json; charset=utf-8");
};

IbptStandIn& StandIn() {
  static IbptStandIn standIn;
  return standIn;
}

TEST(TOrvoIBPTax, DownloadDecodesTheTableByTheReplysCharset) {
  auto& s = StandIn();
  for (const char* caminho : {"/tabela-utf8.csv", "/tabela-ansi.csv"}) {
    TOrvoIBPTax tax;
    s.Preparar(tax);
    tax.URLDownload = s.server.Url(LoopbackPort::Https, caminho);
    EXPECT_TRUE(tax.DownloadTabela()) << caminho;
    ASSERT_EQ(tax.Itens.Count(), 1) << caminho;
    EXPECT_EQ(tax.Itens[0]->Descricao, "Ação") << caminho;
  }
}

TEST(TOrvoIBPTax, AbrirTabelaWithoutANameDownloadsOnlyWhileNothingIsLoaded) {
  auto& s = StandIn();
  TOrvoIBPTax tax;
  s.Preparar(tax);
  tax.URLDownload = s.server.Url(LoopbackPort::Https, "/tabela-utf8.csv");
  EXPECT_TRUE(tax.AbrirTabela(""));
  EXPECT_TRUE(tax.AbrirTabela(""));
  EXPECT_EQ(s.server.Requests().size(), 1u);

  tax.URLDownload = s.server.Url(LoopbackPort::Https, "/nao-existe.csv");
  EXPECT_THROW(tax.DownloadTabela(), foundation::EOrvoHTTPError);
}

TEST(TOrvoIBPTax, ProductQuerySendsTheMembersInOrder) {
  auto& s = StandIn();
  const std::string base = "/api/v1/produtos?token=tok%2Fen%2B1&cnpj=11222333000181";
  struct {
    const char* caso;
    const char* codigoProprio;
    double valor;
    std::string alvo;
  } casos[] = {
      {"no own code", "  ", 10.5,
       base + "&codigo=0101.21.00&uf=SP&ex=2&descricao=P%E3o%20franc%EAs&unidadeMedida=UN&valor=10.5&gtin=7891234567895"},
      {"own code", " ABC 1 ", 3,
       base + "&codigo=0101.21.00&uf=SP&ex=2&descricao=P%E3o%20franc%EAs&unidadeMedida=UN&valor=3&gtin=7891234567895"
              "&codigoInterno=ABC%201"},
      {"value rounded to two decimals", "", 10.456,
       base + "&codigo=0101.21.00&uf=SP&ex=2&descricao=P%E3o%20franc%EAs&unidadeMedida=UN&valor=10.46"
              "&gtin=7891234567895"},
  };
  for (const auto& c : casos) {
    TOrvoIBPTax tax;
    s.Preparar(tax);
    tax.API_ConsultarProduto(" 0101.21.00 ", " SP", 2, c.codigoProprio, "Pão francês ", "UN", c.valor,
                             "7891234567895");
    EXPECT_EQ(s.Alvos(), std::vector<std::string>{c.alvo}) << c.caso;
  }
}

TEST(TOrvoIBPTax, ServiceQuerySendsItsMembersAndReadsTheKind) {
  auto& s = StandIn();
  s.servico = CannedResponse::Text(
      "{\"codigo\":\"1.01\",\"uf\":\"SP\",\"descricao\":\"Análise\",\"tipo\":\"LC116\",\"nacional\":13.45,"
      "\"estadual\":0,\"municipal\":2,\"importado\":0,\"valor\":100,\"valorTributoNacional\":13.45}",
      "application/json; charset=utf-8");
  TOrvoIBPTax tax;
  s.Preparar(tax);
  TOrvoIBPTaxServicoDTO dto = tax.API_ConsultarServico("1.01", "SP", "Análise de sistemas", "HR", 100);
  EXPECT_EQ(s.Alvos(), std::vector<std::string>{"/api/v1/servicos?token=tok%2Fen%2B1&cnpj=11222333000181&codigo=1.01"
                                                "&uf=SP&descricao=An%E1lise%20de%20sistemas&unidadeMedida=HR&valor=100"});
  EXPECT_EQ(dto.Codigo, "1.01");
  EXPECT_EQ(dto.Tipo, "LC116");
  EXPECT_EQ(dto.Descricao, "Análise");
  EXPECT_DOUBLE_EQ(dto.Nacional, 13.45);
  EXPECT_DOUBLE_EQ(dto.Municipal, 2);
  EXPECT_DOUBLE_EQ(dto.Valor, 100);
  EXPECT_EQ(dto.ValorTributoNacional, rtl::Currency::DeEscalado(134500));
}

TEST(TOrvoIBPTax, ProductReplyIsReadAsJsonWithNamesInAnyCase) {
  auto& s = StandIn();
  const std::string resposta =
      "{\"Codigo\":\"0101\",\"uf\":\"SP\",\"EX\":\"2\",\"DESCRICAO\":\"Cavalos: \\\"puros, de ra\xC3\xA7" "a\\\", vivos\","
      "\"nacional\":4.2,\"Estadual\":\"18,00\",\"Municipal\":\"\",\"Importado\":null,"
      "\"vigenciaInicio\":\"01/01/2024\",\"VigenciaFim\":\"30/06/2024\",\"Chave\":\"A1B2C3\",\"Versao\":\"24.1.A\","
      "\"Fonte\":\"IBPT\",\"Valor\":10.5,\"ValorTributoNacional\":0.44123,\"valortributoestadual\":\"1,89\","
      "\"ValorTributoMunicipal\":0,\"ValorTributoImportado\":\" \"}";
  s.produto = CannedResponse::Text(resposta, "application/json; charset=utf-8");
  TOrvoIBPTax tax;
  s.Preparar(tax);
  TOrvoIBPTaxProdutoDTO dto = tax.API_ConsultarProduto("0101", "SP", 0, "", "", "", 10.5, "");
  EXPECT_EQ(dto.Codigo, "0101");
  EXPECT_EQ(dto.UF, "SP");
  EXPECT_EQ(dto.EX, 2);
  EXPECT_EQ(dto.Descricao, "Cavalos: \"puros, de raça\", vivos");
  EXPECT_DOUBLE_EQ(dto.Nacional, 4.2);
  EXPECT_DOUBLE_EQ(dto.Estadual, 18);
  EXPECT_DOUBLE_EQ(dto.Municipal, 0);
  EXPECT_DOUBLE_EQ(dto.Importado, 0);
  EXPECT_EQ(dto.VigenciaInicio, rtl::EncodeDate(2024, 1, 1));
  EXPECT_EQ(dto.VigenciaFim, rtl::EncodeDate(2024, 6, 30));
  EXPECT_EQ(dto.Chave, "A1B2C3");
  EXPECT_EQ(dto.Versao, "24.1.A");
  EXPECT_EQ(dto.Fonte, "IBPT");
  EXPECT_DOUBLE_EQ(dto.Valor, 10.5);
  EXPECT_EQ(dto.ValorTributoNacional, rtl::Currency::DeEscalado(4412));
  EXPECT_EQ(dto.ValorTributoEstadual, rtl::Currency::DeEscalado(18900));
  EXPECT_EQ(dto.ValorTributoMunicipal, rtl::Currency());
  EXPECT_EQ(dto.ValorTributoImportado, rtl::Currency());
  EXPECT_EQ(dto.JSON, resposta);

}

// A reply that does not read is the query's failure naming what did not read, never a rate
// or an amount of 0 in its place.
TEST(TOrvoIBPTax, AReplyThatDoesNotReadIsRefusedNamingTheMember) {
  auto& s = StandIn();
  struct {
    std::string resposta;
    std::string erro;
  } casos[] = {
      {"Codigo=0101", "Resposta da API IBPT ilegível: não é um objeto JSON: \"Codigo=0101\""},
      {"<html><body>502</body></html>", "Resposta da API IBPT ilegível: não é um objeto JSON: \"<html><body>502</body></html>\""},
      {"", "Resposta da API IBPT ilegível: não é um objeto JSON: \"\""},
      {"{\"Codigo\":\"0101\",\"Municipal\":\"x\"}", "Resposta da API IBPT ilegível: Municipal=\"x\": não é um número"},
      {"{\"Nacional\":\"4.2x\"}", "Resposta da API IBPT ilegível: Nacional=\"4.2x\": não é um número"},
      {"{\"ValorTributoImportado\":\"?\"}", "Resposta da API IBPT ilegível: ValorTributoImportado=\"?\": não é um número"},
      {"{\"EX\":\"2a\"}", "Resposta da API IBPT ilegível: EX=\"2a\": não é um número inteiro"},
      {"{\"VigenciaFim\":\"31/02/2024\"}", "Resposta da API IBPT ilegível: VigenciaFim=\"31/02/2024\": não é uma data válida"},
  };
  TOrvoIBPTax tax;
  s.Preparar(tax);
  for (const auto& c : casos) {
    s.produto = CannedResponse::Text(c.resposta, "application/json");
    try {
      tax.API_ConsultarProduto("0101", "SP", 0, "", "", "", 1, "");
      ADD_FAILURE() << c.resposta << " was read";
    } catch (const EOrvoIBPTax& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
  }
  s.produto = CannedResponse::Text("{}", "application/json; charset=utf-8");
}

TEST(TOrvoIBPTax, QueryChecksComeInOrderBeforeAnyRequest) {
  auto& s = StandIn();
  struct {
    const char* token;
    const char* cnpj;
    const char* codigo;
    const char* uf;
    int excecao;
    const char* produto;  // the product query's message
    const char* servico;  // the service query's message
  } casos[] = {
      {" ", "", "", "", -1, "Token não foi configurado no componente OrvoIBPTax.",
       "Token não foi configurado no componente OrvoIBPTax."},
      {"t", "  ", "", "", -1, "CNPJ não foi configurado no componente OrvoIBPTax.",
       "CNPJ não foi configurado no componente OrvoIBPTax."},
      {"t", "11222333000180", "", "", -1, "CNPJ configurado é inválido.", "CNPJ configurado é inválido."},
      {"t", kCNPJ, " ", "", -1, "NCM não foi informado.", "Código NBS/LC-116 não foi informado."},
      {"t", kCNPJ, "0101", " ", -1, "UF não foi informado.", "UF não foi informado."},
      {"t", kCNPJ, "0101", "SP", -1, "Informe 0 quando não houver exceção ou o código da exceção.", nullptr},
  };
  for (const auto& c : casos) {
    TOrvoIBPTax tax;
    s.Preparar(tax);
    tax.Token = c.token;
    tax.CNPJEmpresa = c.cnpj;
    try {
      tax.API_ConsultarProduto(c.codigo, c.uf, c.excecao, "", "", "", 1, "");
      ADD_FAILURE() << c.produto << ": no error";
    } catch (const EOrvoIBPTax& e) {
      EXPECT_STREQ(e.what(), c.produto);
    }
    if (c.servico) {
      try {
        tax.API_ConsultarServico(c.codigo, c.uf, "", "", 1);
        ADD_FAILURE() << c.servico << ": no error";
      } catch (const EOrvoIBPTax& e) {
        EXPECT_STREQ(e.what(), c.servico);
      }
    }
    EXPECT_TRUE(s.server.Requests().empty()) << c.produto;
  }
}

TEST(TOrvoIBPTax, TheTokenNeverReachesTheLogNorTheError) {
  auto& s = StandIn();
  TempDir dir;
  const std::vector<std::string> formas = {"tok/en+1", "tok%2Fen%2B1"};
  for (bool comHandler : {false, true}) {
    TOrvoIBPTax tax;
    s.Preparar(tax);
    tax.NivelLog = 4;
    tax.ArqLOG = (dir / (comHandler ? "com.log" : "sem.log")).string();
    std::string linhas;
    // A handler that deals with the lines itself keeps them out of the file.
    if (comHandler)
      tax.OnQuandoGravarLog = [&](const std::string& l, bool& tratado) {
        linhas += l + "\n";
        tratado = true;
      };

    tax.API_ConsultarProduto("0101", "SP", 0, "", "", "", 1, "");
    tax.URLBaseAPI += "/fora";  // the paths are unknown there: 404
    std::string erro = ExceptionMessage([&] { tax.API_ConsultarServico("1.01", "SP", "", "", 1); });
    EXPECT_NE(erro.find("Erro HTTP: 404"), std::string::npos) << erro;
    EXPECT_NE(erro.find("token=***&cnpj="), std::string::npos) << erro;

    // The handler given by the user is back in place, and still sees the lines.
    EXPECT_EQ(static_cast<bool>(tax.OnQuandoGravarLog), comHandler);
    std::string arquivo = std::filesystem::exists(tax.ArqLOG) ? testing::ReadFileBytes(tax.ArqLOG) : "";
    std::string registrado = linhas + arquivo;
    EXPECT_NE(registrado.find("token=***&cnpj=11222333000181"), std::string::npos) << registrado;
    for (const auto& forma : formas) {
      EXPECT_EQ(erro.find(forma), std::string::npos) << forma;
      EXPECT_EQ(registrado.find(forma), std::string::npos) << forma;
    }
    EXPECT_EQ(arquivo.empty(), comHandler);
  }
}

}  // namespace
}  // namespace orvo::nfe
