// The older component's DANFSe of an NFS-e XML file: the lines "c:\danfse.ini" adds to the first
// note, the city hall caption, the logos beside the program, and the PDF written (read back with
// pdftotext and pdfimages) by the real DANFSe printer from a file the ABRASF 2.0x reader loads.
#include "monitor/nfse/impressao_nfse_antiga.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "monitor/nfse/impressao_nfse_antiga_test_support.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/danfse/pnfs_danfse_rl_class.h"
#include "nfse_legacy/danfse/pnfs_danfse_test_support.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::WriteFileBytes;

orvo::rtl::TMemIniFile IniDanfse(const std::string& texto) {
  orvo::rtl::TMemIniFile ini;
  ini.SetText(texto);
  return ini;
}

// A note as an XML leaves it: a service line and other information of its own.
orvo::nfse_legacy::TNFSe NotaDoXml() {
  orvo::nfse_legacy::TNFSe nota;
  auto& item = *nota.Servico.ItemServico.Add();
  item.Codigo = "X";
  item.Descricao = "Item do XML";
  item.Quantidade = 3;
  nota.OutrasInformacoes = "Texto do XML";
  return nota;
}

struct LinhaEsperada {
  std::string codigo, descricao;
  double quantidade, unitario;
};

TEST(ImpressaoNFSeAntiga, SectionOfAServiceLine) {
  for (const auto& [i, secao] : std::vector<std::pair<int, std::string>>{
           {1, "001"}, {12, "012"}, {99, "099"}, {999, "999"}, {1000, "1000"}, {12345, "12345"}})
    EXPECT_EQ(SecaoDaLinhaDeServico(i), secao) << i;
}

// The file's lines replace the service lines the XML gave, in order, and only the lines it counts;
// its payment lines come before its observation lines, blank ones left out, each ending in ";",
// after the note's own other information. What the file does not give, the note keeps: a file
// without lines, or none at all, prints the note as the city issued it.
TEST(ImpressaoNFSeAntiga, DanfseIniCompletesTheServiceLinesAndTheOtherInformation) {
  std::string doze = "[SERVICOS]\r\nQuantidade=12\r\n";
  std::vector<LinhaEsperada> dozeLinhas;
  for (int i = 1; i <= 13; ++i) {
    const std::string s = SecaoDaLinhaDeServico(i);
    doze += "[" + s + "]\r\nDescr=Linha " + s + "\r\nQtd=" + std::to_string(i) + "\r\n";
    if (i <= 12) dozeLinhas.push_back({s, "Linha " + s, static_cast<double>(i), 0});
  }
  struct Caso {
    std::string nome, ini;
    std::vector<LinhaEsperada> linhas;
    std::string outras;
  };
  // The note's own: its item and its other information, kept where the file gives none.
  const std::vector<LinhaEsperada> doXml = {{"X", "Item do XML", 3, 0}};
  const std::vector<Caso> casos = {
      {"no file", "", doXml, "Texto do XML"},
      {"two lines, payment and observation",
       "[SERVICOS]\r\nQuantidade=2\r\n001=ignored\r\n[001]\r\nDescr=Revisão\r\nQtd=1,5\r\nVUnit=10,00\r\n"
       "[002]\r\nDescr=Peças\r\nQtd=2\r\nVUnit=0,125\r\n"
       "[CPG]\r\nLinha1=A vista\r\nLinha2=\r\n[OBS]\r\nLinha1=Obra 7\r\n",
       {{"001", "Revisão", 1.5, 10}, {"002", "Peças", 2, 0.125}},
       "Texto do XML;A vista;Obra 7;"},
      {"none counted", "[SERVICOS]\r\nQuantidade=0\r\n[001]\r\nDescr=Nao\r\nQtd=1\r\n", doXml, "Texto do XML"},
      {"a negative count", "[SERVICOS]\r\nQuantidade=-3\r\n[001]\r\nDescr=Nao\r\n", doXml, "Texto do XML"},
      {"a blank count", "[SERVICOS]\r\nQuantidade= \r\n[001]\r\nDescr=Nao\r\n", doXml, "Texto do XML"},
      {"twelve sections", doze, dozeLinhas, "Texto do XML"},
      {"absent numbers are zero", "[SERVICOS]\r\nQuantidade=1\r\n", {{"001", "", 0, 0}}, "Texto do XML"},
      {"four decimals, rounded",
       "[SERVICOS]\r\nQuantidade=1\r\n[001]\r\nQtd=0,00004\r\nVUnit=10,123456\r\n",
       {{"001", "", 0, 10.1235}},
       "Texto do XML"},
      {"every kept line in order",
       "[OBS]\r\nLinha9=O9\r\nLinha1=O1\r\nLinha10=fora\r\n[CPG]\r\nLinha3=C3\r\nLinha2=   \r\nLinha4=fora\r\n"
       "Linha1=C1\r\n",
       doXml,
       "Texto do XML;C1;C3;O1;O9;"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    orvo::nfse_legacy::TNFSe nota = NotaDoXml();
    CompletarNotaComDanfseIni(nota, IniDanfse(c.ini));
    ASSERT_EQ(nota.Servico.ItemServico.Count(), static_cast<int>(c.linhas.size()));
    for (size_t i = 0; i < c.linhas.size(); ++i) {
      const auto& item = *nota.Servico.ItemServico[static_cast<int>(i)];
      EXPECT_EQ(item.Codigo, c.linhas[i].codigo) << i;
      EXPECT_EQ(item.Descricao, c.linhas[i].descricao) << i;
      EXPECT_EQ(item.Quantidade, orvo::rtl::Currency(c.linhas[i].quantidade)) << i;
      EXPECT_EQ(item.ValorUnitario, orvo::rtl::Currency(c.linhas[i].unitario)) << i;
    }
    EXPECT_EQ(nota.OutrasInformacoes, c.outras);
  }
  // The note's own text: none, or one already ending in the line break.
  for (const auto& [propria, esperada] : std::vector<std::pair<std::string, std::string>>{
           {"", "Obra 7;"}, {"  ", "Obra 7;"}, {"Texto;", "Texto;Obra 7;"}}) {
    SCOPED_TRACE("'" + propria + "'");
    orvo::nfse_legacy::TNFSe nota = NotaDoXml();
    nota.OutrasInformacoes = propria;
    CompletarNotaComDanfseIni(nota, IniDanfse("[OBS]\r\nLinha1=Obra 7\r\n"));
    EXPECT_EQ(nota.OutrasInformacoes, esperada);
  }
}

// Numbers are read in the program's format (decimal comma, no thousands marks): anything else is
// an error naming where it stands, and the note keeps what it had.
TEST(ImpressaoNFSeAntiga, AValueThatIsNoNumberRaisesAndLeavesTheNote) {
  struct Caso {
    std::string linha, mensagem;
  };
  for (const Caso& c : std::vector<Caso>{
           {"Qtd=abc", "c:\\danfse.ini [001] Qtd=\"abc\": não é um número"},
           {"Qtd=1.5", "c:\\danfse.ini [001] Qtd=\"1.5\": não é um número"},
           {"Qtd=", "c:\\danfse.ini [001] Qtd=\"\": não é um número"},
           {"VUnit=1.234,56", "c:\\danfse.ini [001] VUnit=\"1.234,56\": não é um número"},
       }) {
    SCOPED_TRACE(c.linha);
    orvo::nfse_legacy::TNFSe nota = NotaDoXml();
    const auto ini = IniDanfse("[SERVICOS]\r\nQuantidade=1\r\n[001]\r\n" + c.linha + "\r\n[OBS]\r\nLinha1=B\r\n");
    EXPECT_THROW(CompletarNotaComDanfseIni(nota, ini), orvo::foundation::EOrvoException);
    EXPECT_EQ(ExceptionMessage([&] { CompletarNotaComDanfseIni(nota, ini); }), c.mensagem);
    ASSERT_EQ(nota.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(nota.Servico.ItemServico[0]->Descricao, "Item do XML");
    EXPECT_EQ(nota.OutrasInformacoes, "Texto do XML");
  }
  // A count of lines that is no number is refused the same way.
  orvo::nfse_legacy::TNFSe nota = NotaDoXml();
  const auto ini = IniDanfse("[SERVICOS]\r\nQuantidade=dois\r\n[001]\r\nDescr=Nao\r\n");
  EXPECT_EQ(ExceptionMessage([&] { CompletarNotaComDanfseIni(nota, ini); }),
            "c:\\danfse.ini [SERVICOS] Quantidade=\"dois\": não é um número inteiro");
  EXPECT_EQ(nota.Servico.ItemServico[0]->Descricao, "Item do XML");
}

TEST(ImpressaoNFSeAntiga, CaptionByTheProviderMunicipality) {
  for (const auto& [codigo, legenda] : std::vector<std::pair<std::string, std::string>>{
           {"3504008", "Prefeitura Municipal de Assis/SP"},
           {"3528809", "Prefeitura Municipal de Maracai/SP"},
           {" 3535309\t", "Prefeitura Municipal de Palmital/SP"},
           {"3541406", "Prefeitura Municipal de Presidente Prudente/SP"},
           {"4209102", "Prefeitura Municipal de Joinville/SC"},
           {"1721000", "Prefeitura Municipal de Palmas/TO"},
           {"35350", ""},
           {"9999999", ""},
           {"", ""},
       })
    EXPECT_EQ(PrefeituraDoDANFSe(codigo), legenda) << codigo;
}

TEST(ImpressaoNFSeAntiga, LogosBesideTheProgramReplaceTheConfiguredOnesOnlyWhenThere) {
  orvo::testing::TempDir dir;
  const std::string pasta = dir.path().string() + "/";
  for (const bool prefeitura : {false, true}) {
    for (const bool prestador : {false, true}) {
      SCOPED_TRACE(std::string(prefeitura ? "city hall logo" : "no city hall logo") +
                   (prestador ? ", provider logo" : ", no provider logo"));
      fs::remove(dir / kLogoPrefeitura);
      fs::remove(dir / kLogoPrestador);
      if (prefeitura) WriteFileBytes(dir / kLogoPrefeitura, teste::BmpDeTeste(2, 2));
      if (prestador) WriteFileBytes(dir / kLogoPrestador, teste::BmpDeTeste(2, 2));
      orvo::nfse_legacy::TOrvoNFSeDANFSeRL danfse;
      danfse.Logo = "/config/prefeitura.png";
      danfse.PrestLogo = "/config/prestador.png";
      AplicarLogosDoPrograma(danfse, pasta);
      EXPECT_EQ(danfse.Logo, prefeitura ? pasta + "prefeitura.bmp" : "/config/prefeitura.png");
      EXPECT_EQ(danfse.PrestLogo, prestador ? pasta + "logo_nfse.bmp" : "/config/prestador.png");
    }
  }
}

// The component reading ABRASF 2.0x NFS-e through a test city list, linked to the real DANFSe
// printer writing into a scratch PDF folder.
class ImpressaoNFSeAntigaPDF : public ::testing::Test {
 protected:
  ImpressaoNFSeAntigaPDF() {
    auto& geral = nfse.Configuracoes().Geral();
    geral.PathIniCidades = dir.path().string();
    geral.PathIniProvedor = dir.path().string();
    nfse.Configuracoes().Arquivos().SetIniServicos((dir / "sem-lista.ini").string());
    WriteFileBytes(dir / "Cidades.ini",
                   "[3550308]\nProvedor=WebISSv2\nNome=Sao Paulo\nUF=SP\nNomeURL_H=h\nNomeURL_P=p\n");
    WriteFileBytes(dir / "WebISSv2.ini", "[Geral]\nIdentificador=Id\n[XML]\nVersaoXML=2.02\n");
    geral.SetCodigoMunicipio(3550308);
    fs::create_directories(dir / "programa");
    fs::create_directories(dir / "pdf");
    danfse.SetOrvoNFSe(&nfse);
    danfse.SetPathPDF((dir / "pdf").string());
    danfse.Sistema.clear();
  }
  std::string Programa() const { return (dir / "programa").string() + "/"; }
  std::string Xml(const std::string& municipio, const std::string& nome = "88K-nfse.xml") const {
    WriteFileBytes(dir / nome, teste::NFSeDoMunicipio(municipio));
    return (dir / nome).string();
  }
  std::string Ini(const std::string& texto) const {
    WriteFileBytes(dir / "danfse.ini", texto);
    return (dir / "danfse.ini").string();
  }

  orvo::nfse_legacy::teste_danfse::RelogioDoDANFSe relogio;
  orvo::testing::TempDir dir;
  orvo::nfse_legacy::TOrvoNFSe nfse;
  orvo::nfse_legacy::TOrvoNFSeDANFSeRL danfse;
};

// The file's two lines print as the table of items, with its other information after the note's;
// the printer's own choice of the table is back afterwards. The PDF is the printer's name for the
// note.
TEST_F(ImpressaoNFSeAntigaPDF, TheLinesOfTheFilePrintAsItemsWithTheOtherInformation) {
  danfse.MostraPreview = true;
  const std::string pdf = ImprimirNFSeAntigaEmPDF(
      nfse, Xml("3535309", "nota.xml"),
      Ini("[SERVICOS]\r\nQuantidade=2\r\n[001]\r\nDescr=Revisao do forno\r\nQtd=1,5\r\nVUnit=10,00\r\n"
          "[002]\r\nDescr=Troca de resistencia\r\nQtd=2\r\nVUnit=3,25\r\n"
          "[CPG]\r\nLinha1=A vista\r\nLinha2=\r\n[OBS]\r\nLinha1=Obra 7\r\n"),
      Programa());
  EXPECT_EQ(pdf, (dir / "pdf" / "88K-nfse.pdf").string());
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_FALSE(danfse.MostraPreview);
  EXPECT_FALSE(danfse.DetalharServico);
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().OutrasInformacoes, "Texto do XML;A vista;Obra 7;");
  EXPECT_EQ(danfse.Prefeitura, "Prefeitura Municipal de Palmital/SP");
  const std::string texto = orvo::report::testing::PageText(pdf, 1);
  for (const char* esperado : {"Prefeitura Municipal de Palmital/SP", "Texto do XML", "A vista", "Obra 7",
                               "Revisao do forno", "1,50", "10,00", "15,00", "Troca de resistencia", "3,25", "6,50"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

// Without the file the note prints as the city issued it, with its own lines and other
// information; the caption of a municipality outside the table is the fixed one; the picture
// beside the program is the city hall logo in the PDF.
TEST_F(ImpressaoNFSeAntigaPDF, WithoutTheFileTheNotesOwnTextsAndTheLogoBesideTheProgram) {
  danfse.DetalharServico = true;
  WriteFileBytes(fs::path(Programa()) / "prefeitura.bmp", teste::BmpDeTeste(7, 5));
  const std::string pdf = ImprimirNFSeAntigaEmPDF(nfse, Xml("4209102"), (dir / "nao-existe.ini").string(), Programa());
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(danfse.DetalharServico);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().OutrasInformacoes, "Texto do XML");
  const std::string texto = orvo::report::testing::PageText(pdf, 1);
  EXPECT_NE(texto.find("Prefeitura Municipal de Joinville/SC"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Texto do XML"), std::string::npos) << texto;
  EXPECT_TRUE(teste::TemImagem(teste::ImagensDoPDF(pdf), 7, 5)) << teste::ImagensDoPDF(pdf);
}

// Failures: a file that cannot be read, one holding no NFS-e, a line that is no number (no PDF).
TEST_F(ImpressaoNFSeAntigaPDF, FailuresWriteNoPDF) {
  EXPECT_THROW(ImprimirNFSeAntigaEmPDF(nfse, (dir / "falta.xml").string(), "", Programa()), orvo::rtl::EFOpenError);
  WriteFileBytes(dir / "vazio.xml", "<Outra/>");
  EXPECT_EQ(ExceptionMessage([&] { ImprimirNFSeAntigaEmPDF(nfse, (dir / "vazio.xml").string(), "", Programa()); }),
            "Arquivo " + (dir / "vazio.xml").string() +
                ": não traz NFS-e emitida pela prefeitura (um RPS ou lote de RPS não é uma NFS-e); nenhum DANFSe foi "
                "impresso");
  EXPECT_EQ(ExceptionMessage([&] {
              ImprimirNFSeAntigaEmPDF(nfse, Xml("3535309"),
                                      Ini("[SERVICOS]\r\nQuantidade=1\r\n[001]\r\nQtd=abc\r\n"), Programa());
            }),
            "c:\\danfse.ini [001] Qtd=\"abc\": não é um número");
  EXPECT_TRUE(fs::is_empty(dir / "pdf"));
  // Without a printer linked nothing is printed either.
  danfse.SetOrvoNFSe(nullptr);
  EXPECT_EQ(ExceptionMessage([&] { ImprimirNFSeAntigaEmPDF(nfse, Xml("3535309"), "", Programa()); }),
            "Componente DANFSE não associado.");
}

// A file the DANFSe would misprint is refused naming the file and the element, and no PDF is
// written: an RPS batch, a national-standard NFS-e, an amount, date or code that does not read, the
// 1899 or empty emission date, a note without its number.
TEST_F(ImpressaoNFSeAntigaPDF, ANoteTheDanfseWouldMisprintIsRefusedNamingTheElement) {
  const std::string nota = teste::NFSeDoMunicipio("3535309");
  const auto trocar = [&nota](const std::string& de, const std::string& para) {
    std::string x = nota;
    const size_t p = x.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos) x.replace(p, de.size(), para);
    return x;
  };
  const std::string data = nota.substr(nota.find("<DataEmissao>"), nota.find("</DataEmissao>") -
                                                                        nota.find("<DataEmissao>") + 14);
  const std::string valor = nota.substr(nota.find("<ValorServicos>"), nota.find("</ValorServicos>") -
                                                                          nota.find("<ValorServicos>") + 16);
  const std::string numero = nota.substr(nota.find("<Numero>"), nota.find("</Numero>") - nota.find("<Numero>") + 9);
  const struct {
    const char* caso;
    std::string xml;
    const char* motivo;
  } casos[] = {
      {"an RPS batch",
       "<EnviarLoteRpsEnvio><LoteRps><ListaRps><Rps><InfRps><IdentificacaoRps><Numero>1</Numero></IdentificacaoRps>"
       "</InfRps></Rps></ListaRps></LoteRps></EnviarLoteRpsEnvio>",
       "não traz NFS-e emitida pela prefeitura (um RPS ou lote de RPS não é uma NFS-e)"},
      // SMARAPD's batch is its record under the same root as the city's NFS-e (tbnfd).
      {"a SMARAPD batch",
       "<tbnfd><nfd><numeronfd>0</numeronfd><codseriedocumento>1</codseriedocumento><razaotomador>Cliente Teste"
       "</razaotomador><tbservico><servico><descricao>Suporte</descricao><valorunitario>100,00</valorunitario>"
       "</servico></tbservico><numerort>41</numerort></nfd></tbnfd>",
       "não traz NFS-e emitida pela prefeitura (um RPS ou lote de RPS não é uma NFS-e)"},
      {"a national-standard NFS-e", "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><infNFSe/></NFSe>",
       "é uma NFS-e do padrão nacional, do componente multi-provedor: NFSE.Imprimir a imprime com [NFSe] "
       "UsarPadraoNac=1 e o município configurado ([NFSe] CodMunicipio) no padrão nacional"},
      {"an amount", trocar(valor, "<ValorServicos>abc</ValorServicos>"),
       "o elemento <ValorServicos> traz 'abc', que não é um valor"},
      {"the 1899 date", trocar(data, "<DataEmissao>1899-12-30</DataEmissao>"),
       "o elemento <DataEmissao> traz '1899-12-30', que não é uma data"},
      {"an empty date", trocar(data, "<DataEmissao></DataEmissao>"),
       "o elemento <DataEmissao> traz '', que não é uma data"},
      {"an impossible date", trocar(data, "<DataEmissao>31/02/2016 xx</DataEmissao>"),
       "o elemento <DataEmissao> traz '31/02/2016 xx', que não é uma data"},
      {"a code", trocar("<CodigoMunicipio>3535309</CodigoMunicipio>", "<CodigoMunicipio>abc</CodigoMunicipio>"),
       "o elemento <CodigoMunicipio> traz 'abc', que não é um código de município"},
      {"no number", trocar(numero, "<Numero></Numero>"), "a NFS-e não traz o seu número"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string arquivo = (dir / "recusada.xml").string();
    WriteFileBytes(arquivo, c.xml);
    EXPECT_EQ(ExceptionMessage([&] { ImprimirNFSeAntigaEmPDF(nfse, arquivo, "", Programa()); }),
              "Arquivo " + arquivo + ": " + c.motivo + "; nenhum DANFSe foi impresso");
  }
  EXPECT_TRUE(fs::is_empty(dir / "pdf"));
}

// An empty file and a note cut before its end are refused with that cause (the parser's line of
// the cut), never as an RPS; no PDF is written.
TEST_F(ImpressaoNFSeAntigaPDF, AnEmptyOrCutFileIsRefusedWithItsCause) {
  const std::string nota = teste::NFSeDoMunicipio("3535309");
  const struct {
    const char* caso;
    std::string xml;
    const char* motivo;
  } casos[] = {
      {"empty", "", "o arquivo está vazio"},
      {"blanks only", " \r\n\t", "o arquivo está vazio"},
      {"cut inside the note", nota.substr(0, nota.find("<ValorServicos>") + 18), "documento XML truncado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string arquivo = (dir / "cortada.xml").string();
    WriteFileBytes(arquivo, c.xml);
    const std::string erro = ExceptionMessage([&] { ImprimirNFSeAntigaEmPDF(nfse, arquivo, "", Programa()); });
    EXPECT_TRUE(erro.starts_with("Arquivo " + arquivo + ": " + c.motivo)) << erro;
    EXPECT_TRUE(erro.ends_with("; nenhum DANFSe foi impresso")) << erro;
    EXPECT_EQ(erro.find("RPS"), std::string::npos) << erro;
  }
  EXPECT_NE(ExceptionMessage([&] {
              WriteFileBytes(dir / "cortada.xml", nota.substr(0, nota.find("<ValorServicos>") + 18));
              ImprimirNFSeAntigaEmPDF(nfse, (dir / "cortada.xml").string(), "", Programa());
            }).find(" na linha "),
            std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir / "pdf"));
}

}  // namespace
}  // namespace orvo::monitor
