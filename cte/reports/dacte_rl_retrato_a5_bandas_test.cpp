// cte/reports/dacte_rl_retrato_a5_bandas_test.cpp — the A5 DACTE as the printer writes it on
// A5 paper: the sheet, the stubs by the printer's stub place and the modal, the header with the
// key's barcode and the page label with the real page count, the documents four rows a page,
// the cargo value, the waterway section, the contingency data and the notices, read back from
// the PDF as poppler and zbar read it; page 1 against its golden picture.
#include <gtest/gtest.h>

#include <string>

#include "cte/reports/dacte_rl_retrato_a5.h"
#include "cte/reports/dacte_test_support.h"
#include "dfe/dfe_util.h"
#include "platform/report/output.h"
#include "reports/common/formularios_test_support.h"

namespace orvo::cte {
namespace {

using report::testing::InfoField;
using report::testing::PdfInfo;
using namespace testes;

// A printer on A5 paper at the program's own DACTE margins (0,8 cm top and bottom, 0,6 cm left,
// 0,51 cm right).
struct ComponenteA5 : ComponenteComDACTE {
  ComponenteA5() {
    dacte.TamanhoPapel = TqzdTamanhoPapel::tpA5;
    dacte.MargemSuperior = 8;
    dacte.MargemInferior = 8;
    dacte.MargemEsquerda = 6;
    dacte.MargemDireita = 5.1;
  }
  // The CT-e's PDF file as the printer writes it.
  DACTeLido Pdf(const TCTe& d) {
    dacte.ImprimirDACTePDF(&d);
    return DACTeLido{dacte.ArquivoPDF};
  }
};

// `n` paper notes of origin, "NF" with series 1 and numbers 9001, 9002, ...
void NotasDeOrigem(TCTe& d, int n) {
  TInfDoc& doc = d.infCTeNorm.infDoc;
  doc.infNF.Clear();
  doc.infNFe.Clear();
  doc.infOutros.Clear();
  d.infCTeNorm.docAnt.emiDocAnt.Clear();
  for (int i = 1; i <= n; ++i) {
    TInfNFCollectionItem& nf = *doc.infNF.New();
    nf.serie = "1";
    nf.nDoc = std::to_string(9000 + i);
  }
}

int Ocorrencias(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

TEST(DACTeA5Impresso, A5PaperPrintsTheA5SheetNamedByTheKey) {
  ComponenteA5 c;
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  c.dacte.ImprimirDACTePDF();
  const std::string arquivo = c.dacte.PathPDF() + ChaveDoNumero(781) + "-cte.pdf";
  EXPECT_EQ(c.dacte.ArquivoPDF, arquivo);
  const std::string info = PdfInfo(arquivo);
  EXPECT_NE(InfoField(info, "Page size").find("595.276 x 419.528"), std::string::npos) << info;
  EXPECT_EQ(InfoField(info, "Pages"), "1");
  EXPECT_EQ(InfoField(info, "Title"), "DACTE - Conhecimento nº 000.000.781");
  const DACTeLido lido{arquivo};
  const std::string texto = lido.Texto();
  for (const char* esperado : {"DACTE", "Documento Auxiliar do Conhecimento de Transporte Eletrônico",
                               "PROTOCOLO DE AUTORIZAÇÃO DE USO", "01/01", "REMETENTE", "DESTINATÁRIO",
                               "PRODUTO PREDOMINANTE", "VALOR TOTAL DO SERVIÇO", "RNTRC DA EMPRESA",
                               "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR", "TP DOC.",
                               "DATA E HORA DA IMPRESSÃO:"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;
  // No QR code on this sheet, and the road vehicles are not printed.
  EXPECT_EQ(lido.Codigos(), "CODE-128:" + ChaveDoNumero(781) + "\n");
  EXPECT_EQ(texto.find("IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR"), std::string::npos);

  // Printing sends the A5 sheet too.
  report::RecordingPrintSink sink;
  sink.Queues = {"Padrao"};
  report::ScopedPrintSink escopo(sink);
  c.dacte.ImprimirDACTe();
  ASSERT_EQ(sink.Jobs.size(), 1u);
  orvo::testing::WriteFileBytes(c.pasta / "job.pdf", sink.Jobs[0].Pdf);
  EXPECT_NE(InfoField(PdfInfo(c.pasta / "job.pdf"), "Page size").find("595.276 x 419.528"), std::string::npos);
}

// Nine documents make five rows of two: four on page 1, the ninth document alone on page 2,
// whose header repeats the key with the page label of the real count.
TEST(DACTeA5Impresso, NineDocumentsFourRowsOnPageOneTheFifthOnPageTwo) {
  ComponenteA5 c;
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  NotasDeOrigem(d, 9);
  const DACTeLido lido = c.Pdf(d);
  ASSERT_EQ(lido.Paginas(), 2);
  const std::string pagina1 = lido.Texto(1);
  const std::string pagina2 = lido.Texto(2);
  for (int i = 1; i <= 9; ++i) {
    const std::string documento = "1-" + std::to_string(9000 + i);
    EXPECT_EQ(Ocorrencias(pagina1, documento), i <= 8 ? 1 : 0) << documento;
    EXPECT_EQ(Ocorrencias(pagina2, documento), i <= 8 ? 0 : 1) << documento;
  }
  EXPECT_NE(pagina1.find("01/02"), std::string::npos);
  EXPECT_NE(pagina2.find("02/02"), std::string::npos);
  EXPECT_EQ(pagina1.find("00/00"), std::string::npos);
  // Page 2: the header and the documents' titles, none of page 1's bands.
  EXPECT_NE(pagina2.find("TP DOC."), std::string::npos);
  EXPECT_NE(pagina2.find(dfe::FormatarChaveEmBlocos(ChaveDoNumero(781))), std::string::npos);
  EXPECT_EQ(pagina2.find("REMETENTE"), std::string::npos);
  EXPECT_EQ(lido.Codigos(2), "CODE-128:" + ChaveDoNumero(781) + "\n");
}

// Rows the first page has no room for (an air CT-e with dispatcher and receiver) continue on
// the next page: every document prints once, and the next page counts its four rows afresh.
TEST(DACTeA5Impresso, RowsThatDoNotFitContinueWithoutLoss) {
  ComponenteA5 c;
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  AplicarDocumento(d, "rodoviário com todos os grupos");
  AplicarDocumento(d, "aéreo");
  ASSERT_FALSE(d.exped.xNome.empty());
  NotasDeOrigem(d, 16);
  const DACTeLido lido = c.Pdf(d);
  const int paginas = lido.Paginas();
  ASSERT_GE(paginas, 3);
  std::string todas;
  for (int p = 1; p <= paginas; ++p) {
    const std::string texto = lido.Texto(p);
    todas += texto;
    EXPECT_NE(texto.find(TfrmDACTeRLRetratoA5::TextoDaFolha(p, paginas)), std::string::npos) << p;
    if (p > 1) {
      int linhas = 0;
      for (int i = 1; i <= 16; ++i) linhas += Ocorrencias(texto, "1-" + std::to_string(9000 + i));
      EXPECT_LE(linhas, 8) << "page " << p;  // four rows of two
    }
  }
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(Ocorrencias(todas, "1-" + std::to_string(9000 + i)), 1) << 9000 + i;
}

// In one job each CT-e's page label counts its own pages.
TEST(DACTeA5Impresso, EachCTeOfAJobCountsItsOwnPages) {
  ComponenteA5 c;
  CTeAutorizado(c.Novo(), 781);
  NotasDeOrigem(c.cte.Conhecimentos().Items(0)->CTe(), 9);
  CTeAutorizado(c.Novo(), 782);
  report::RecordingPrintSink sink;
  sink.Queues = {"Padrao"};
  report::ScopedPrintSink escopo(sink);
  c.dacte.ImprimirDACTe();
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Pages, 3);
  orvo::testing::WriteFileBytes(c.pasta / "job.pdf", sink.Jobs[0].Pdf);
  const DACTeLido lido{c.pasta / "job.pdf"};
  const char* rotulos[] = {"01/02", "02/02", "01/01"};
  for (int p = 1; p <= 3; ++p) EXPECT_NE(lido.Texto(p).find(rotulos[p - 1]), std::string::npos) << p;
}

// The cargo's value under "VALOR TOTAL DA MERCADORIA", on the same line as its caption's box.
TEST(DACTeA5Impresso, CargoValuePrintsUnderItsCaption) {
  ComponenteA5 c;
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  d.infCTeNorm.infCarga.vCarga = 98765.4;
  const DACTeLido lido = c.Pdf(d);
  double legenda[4], valor[4];
  ASSERT_TRUE(lido.Caixa("MERCADORIA", legenda));
  ASSERT_TRUE(lido.Caixa("98.765,40", valor));
  EXPECT_GT(valor[1], legenda[1]);
  EXPECT_LT(valor[1] - legenda[1], 12);
  EXPECT_NEAR(valor[2], legenda[2], 1.5);  // both right-aligned in the box
}

// The waterway section prints with its data, at its own height under the documents.
TEST(DACTeA5Impresso, WaterwayCTePrintsItsSection) {
  ComponenteA5 c;
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  AplicarDocumento(d, "aquaviário");
  d.infCTeNorm.aquav.prtEmb = "PORTO DE SANTOS";
  d.infCTeNorm.aquav.prtDest = "PORTO DE MANAUS";
  const DACTeLido lido = c.Pdf(d);
  const std::string texto = lido.Texto();
  for (const char* esperado : {"DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", "PORTO DE SANTOS", "PORTO DE MANAUS",
                               "NAVIO ESTRELA", "1.500,00", "375,00", "CABOTAGEM", "NORTE"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;
  double titulo[4], porto[4], navio[4];
  ASSERT_TRUE(lido.Caixa("AQUAVIÁRIO", titulo));
  ASSERT_TRUE(lido.Caixa("SANTOS", porto));
  ASSERT_TRUE(lido.Caixa("ESTRELA", navio));
  EXPECT_LT(titulo[3], porto[1]);
  EXPECT_LT(porto[3], navio[1]);
}

TEST(DACTeA5Impresso, AirCTePrintsItsSection) {
  ComponenteA5 c;
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  AplicarDocumento(d, "aéreo");
  d.compl_.xCaracSer = "ENTREGA PROGRAMADA";
  d.ide.retira = TqzteRetira::rtSim;
  d.ide.xDetRetira = "NO BALCAO";
  const std::string texto = c.Pdf(d).Texto();
  for (const char* esperado : {"INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", "ENTREGA PROGRAMADA", "12345678901",
                               "0123456789", "350,00", "SIM", "NO BALCAO", "DADOS DA TARIFA"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;
}

TEST(DACTeA5Impresso, StubsByThePrintersPlaceAndTheModal) {
  const struct {
    const char* nome;
    TPosRecibo pos;
    bool aereo;
    const char* esperado;  // "topo", "rodape", "aereo" or "" (no stub)
  } casos[] = {
      {"cabeçalho", TPosRecibo::prCabecalho, false, "topo"},
      {"rodapé", TPosRecibo::prRodape, false, "rodape"},
      {"esquerda", TPosRecibo::prEsquerda, false, ""},
      {"aéreo no rodapé", TPosRecibo::prRodape, true, "aereo"},
      {"aéreo à esquerda", TPosRecibo::prEsquerda, true, "aereo"},
  };
  for (const auto& caso : casos) {
    ComponenteA5 c;
    c.dacte.PosCanhoto = caso.pos;
    TCTe& d = c.Novo();
    CTeAutorizado(d);
    if (caso.aereo) AplicarDocumento(d, "aéreo");
    const DACTeLido lido = c.Pdf(d);
    const std::string texto = lido.Texto();
    const std::string esperado = caso.esperado;
    EXPECT_EQ(Ocorrencias(texto, "DECLARO QUE RECEBI"), esperado.empty() ? 0 : 1) << caso.nome;
    EXPECT_EQ(texto.find("EXPEDIDOR / REMETENTE") != std::string::npos, esperado == "aereo") << caso.nome;
    if (esperado == "topo" || esperado == "rodape") {
      double declaracao[4], dacteTitulo[4];
      ASSERT_TRUE(lido.Caixa("DECLARO", declaracao)) << caso.nome;
      ASSERT_TRUE(lido.Caixa("DACTE", dacteTitulo)) << caso.nome;
      EXPECT_EQ(declaracao[1] < dacteTitulo[1], esperado == "topo") << caso.nome;
      EXPECT_NE(texto.find(esperado == "topo" ? "No 000.000.781" : "N° 000.000.781"), std::string::npos) << caso.nome;
      EXPECT_NE(texto.find("SÉRIE: 001"), std::string::npos) << caso.nome;
    }
  }
}

// A contingency CT-e that has no authorisation prints its data key as text in groups of four,
// never as a second barcode, and the contingency sentence in the observations.
TEST(DACTeA5Impresso, UnauthorisedContingencyPrintsItsDataKey) {
  ComponenteA5 c;
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  d.ide.tpEmis = TOrvoTipoEmissao::teContingencia;
  d.procCTe.cStat = 0;
  d.procCTe.nProt.clear();
  const DACTeLido lido = c.Pdf(d);
  const std::string texto = lido.Texto();
  EXPECT_NE(texto.find("DADOS DO CT-E"), std::string::npos);
  EXPECT_NE(texto.find(dfe::FormatarChaveEmBlocos(c.cte.GerarChaveContingencia(d))), std::string::npos);
  EXPECT_NE(texto.find("DACTE em Contingência - Impresso em decorrência de problemas técnicos."), std::string::npos);
  EXPECT_NE(texto.find("CT-E NÃO ENVIADO PARA SEFAZ"), std::string::npos);
  EXPECT_EQ(lido.Codigos(), "CODE-128:" + ChaveDoNumero(781) + "\n");
}

TEST(DACTeA5Impresso, NoticeByEnvironmentAndStatus) {
  const struct {
    const char* nome;
    TOrvoTipoAmbiente tpAmb;
    int cStat;
    const char* aviso;  // "" no notice
  } casos[] = {
      {"produção rejeitado", TOrvoTipoAmbiente::taProducao, 204, "Rejeição: Duplicidade de CT-e"},
      {"produção autorizado", TOrvoTipoAmbiente::taProducao, 100, ""},
      {"homologação", TOrvoTipoAmbiente::taHomologacao, 100, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"},
  };
  for (const auto& caso : casos) {
    ComponenteA5 c;
    TCTe& d = c.Novo();
    CTeAutorizado(d);
    d.ide.tpAmb = caso.tpAmb;
    d.procCTe.cStat = caso.cStat;
    d.procCTe.xMotivo = "Rejeição: Duplicidade de CT-e";
    const std::string texto = c.Pdf(d).Texto();
    if (*caso.aviso) {
      EXPECT_NE(texto.find(caso.aviso), std::string::npos) << caso.nome;
    } else {
      EXPECT_EQ(texto.find("Rejeição"), std::string::npos) << caso.nome;
      EXPECT_EQ(texto.find("HOMOLOGAÇÃO - SEM VALOR"), std::string::npos) << caso.nome;
    }
  }
}

// Every text of the heavier sheets stays inside its box, and the key's barcode decodes: the air
// stub and section, the waterway section, the dispatcher and receiver with the foot stub, the
// contingency data and the homologation notice.
TEST(DACTeA5Impresso, TextsFitTheirBoxesOnEveryVariant) {
  const struct {
    const char* nome;
    const char* documento;  // a writer document applied over the authorised road CT-e
    TPosRecibo pos;
    void (*ajustar)(TCTe&);
  } casos[] = {
      {"completo no rodapé", "rodoviário com todos os grupos", TPosRecibo::prRodape, nullptr},
      {"aéreo", "aéreo", TPosRecibo::prCabecalho, nullptr},
      {"aquaviário", "aquaviário", TPosRecibo::prCabecalho, nullptr},
      {"contingência", "", TPosRecibo::prCabecalho,
       [](TCTe& d) {
         d.ide.tpEmis = TOrvoTipoEmissao::teContingencia;
         d.procCTe.cStat = 0;
       }},
      {"homologação", "", TPosRecibo::prCabecalho, [](TCTe& d) { d.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao; }},
  };
  for (const auto& caso : casos) {
    ComponenteA5 c;
    c.dacte.PosCanhoto = caso.pos;
    TCTe& d = c.Novo();
    CTeAutorizado(d);
    if (*caso.documento) AplicarDocumento(d, caso.documento);
    if (caso.ajustar) caso.ajustar(d);
    reports::testing::ImpressoraDeImagens impressora;
    report::ScopedPrintSink escopo(impressora);
    c.dacte.ImprimirDACTe();
    ASSERT_EQ(impressora.Trabalhos.size(), 1u) << caso.nome;
    EXPECT_EQ(impressora.Trabalhos[0].TextosFora, "") << caso.nome;
    EXPECT_EQ(reports::testing::CodigosDeBarras(impressora.Trabalhos[0].Png), "CODE-128:" + ChaveDoNumero(781) + "\n")
        << caso.nome;
  }
}

// Page 1 of the authorised road CT-e on A5 paper as the monitor prints it.
TEST(DACTeA5Imagem, MatchesGoldenImage) {
  ComponenteA5 c;
  CTeAutorizado(c.Novo());
  reports::testing::ImpressoraDeImagens impressora;
  report::ScopedPrintSink escopo(impressora);
  c.dacte.ImprimirDACTe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  reports::testing::ConferirFormulario(impressora.Trabalhos[0], "cte/reports/testdata/dacte_a5.png",
                                       "CODE-128:" + ChaveDoNumero(781) + "\n");
}

}  // namespace
}  // namespace orvo::cte
