// cte/reports/dacte_inutilizacao_rl_test.cpp — the voided-range printout through the DACTE
// printer: a processed voiding read and written as PDF (its name, information and texts), the
// footer by the system and user settings, and its page against its golden picture.
#include "cte/reports/dacte_inutilizacao_rl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_inut.h"
#include "cte/reports/dacte_test_support.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "reports/common/formularios_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using report::testing::InfoField;
using report::testing::PdfInfo;
using namespace testes;

constexpr const char* kIdInutilizacao = "ID241122233300018157001000000010000000015";

// A processed voiding of the numbers 10 to 15, series 1, in homologation, as the authority
// returns it with the request.
std::string InutilizacaoProcessada() {
  return std::string("<procInutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
                     "<inutCTe versao=\"3.00\"><infInut Id=\"") +
         kIdInutilizacao +
         "\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>24</cUF><ano>26</ano><CNPJ>11222333000181</CNPJ>"
         "<mod>57</mod><serie>1</serie><nCTIni>10</nCTIni><nCTFin>15</nCTFin>"
         "<xJust>Numeracao pulada por falha no sistema de emissao</xJust></infInut></inutCTe>"
         "<retInutCTe versao=\"3.00\"><infInut><tpAmb>2</tpAmb><verAplic>RN-CTe-3.00</verAplic><cStat>102</cStat>"
         "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>24</cUF><ano>26</ano>"
         "<CNPJ>11222333000181</CNPJ><mod>57</mod><serie>1</serie><nCTIni>10</nCTIni><nCTFin>15</nCTFin>"
         "<dhRecbto>2026-12-14T10:20:30</dhRecbto><nProt>324260000000555</nProt></infInut></retInutCTe>"
         "</procInutCTe>";
}

struct ComInutilizacao : ComponenteComDACTE {
  ComInutilizacao() { EXPECT_TRUE(cte.InutCTe().LerXMLFromString(InutilizacaoProcessada())); }
};

TEST(DACTeInutilizacao, ProcessedVoidingAsAPdfFile) {
  ComInutilizacao c;
  c.dacte.ImprimirINUTILIZACAOPDF();
  const std::string arquivo = c.dacte.PathPDF() + std::string(kIdInutilizacao).substr(2) + "-procInutCTe.pdf";
  EXPECT_EQ(c.dacte.ArquivoPDF, arquivo);
  ASSERT_TRUE(std::filesystem::exists(arquivo));
  const std::string info = PdfInfo(arquivo);
  EXPECT_EQ(InfoField(info, "Creator"), "Projeto Orvo (Componente CT-e)");
  EXPECT_EQ(InfoField(info, "Title"), "");
  EXPECT_EQ(InfoField(info, "Pages"), "1");
  const std::string texto = report::testing::PageText(arquivo, 1);
  for (const char* t : {"INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E", "INUTILIZAÇÃO DE NUMERAÇÃO", "10 a 15",
                        "HOMOLOGAÇÃO - SEM VALOR FISCAL", "102 - Inutilizacao de numero homologado", "324260000000555",
                        "14/12/2026 10:20:30", "ORGÃO", "24", "NÚMERAÇÃO INUTILIZADA",
                        "DATA E HORA DA IMPRESSÃO:"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;

  // With a CT-e the PDF is titled after it.
  TCTe d;
  CTeAutorizado(d, 12);
  c.dacte.ImprimirINUTILIZACAOPDF(&d);
  EXPECT_EQ(InfoField(PdfInfo(arquivo), "Title"), "Inutilização - Conhecimento nº 000.000.012");
  EXPECT_EQ(InfoField(PdfInfo(arquivo), "Keywords"), InformacoesDoCTe(d).Keywords);
}

// The component prints its voiding and its events through the linked printer.
TEST(DACTeInutilizacao, TheComponentWritesThroughItsPrinter) {
  ComInutilizacao c;
  c.cte.ImprimirInutilizacaoPDF();
  EXPECT_TRUE(std::filesystem::exists(c.dacte.PathPDF() + std::string(kIdInutilizacao).substr(2) + "-procInutCTe.pdf"));
  TInfEventoCollectionItem& evento = *c.cte.EventoCTe().Evento.New();
  evento.InfEvento.Id = "ID1101103517011014278500019057001000000001154452952001";
  evento.InfEvento.tpEvento = TOrvoTipoEvento::teCCe;
  c.cte.ImprimirEventoPDF();
  EXPECT_EQ(c.dacte.ArquivoPDF, c.dacte.PathPDF() + evento.InfEvento.Id.substr(2) + "-procEventoCTe.pdf");
  EXPECT_TRUE(std::filesystem::exists(c.dacte.ArquivoPDF));
}

TEST(DACTeInutilizacao, FooterBySystemAndUser) {
  ComInutilizacao c;
  const struct {
    const char* sistema;
    const char* usuario;
    const char* rodape;
  } casos[] = {
      {"", "", "Desenvolvido por Projeto Orvo - www.vestrel.com.br"},
      {"Loja Modelo", "", "Loja Modelo - "},
      {"", "caixa1", " - caixa1"},
      {"Loja Modelo", "caixa1", "Loja Modelo - caixa1"},
  };
  for (const auto& caso : casos) {
    c.dacte.Sistema = caso.sistema;
    c.dacte.Usuario = caso.usuario;
    TfrmCTeDAInutRLRetrato form;
    form.fpDACTe = &c.dacte;
    form.fpInutCTe = &c.cte.InutCTe();
    const report::Document documento = form.RLCTeInut.Prepare();
    EXPECT_EQ(form.Texto("rllblSistema"), caso.rodape);
    EXPECT_EQ(form.Texto("rllDataHoraImpressao"), "DATA E HORA DA IMPRESSÃO: ");
    EXPECT_EQ(form.RLCTeInut.Title, "Inutilização");
  }
}

// The voiding printed at the monitor's DACTE margins.
TEST(DACTeInutilizacaoImagem, MatchesGoldenImage) {
  ComInutilizacao c;
  c.dacte.MargemSuperior = 8;
  c.dacte.MargemInferior = 8;
  c.dacte.MargemEsquerda = 6;
  c.dacte.MargemDireita = 5.1;
  reports::testing::ImpressoraDeImagens impressora;
  report::ScopedPrintSink escopo(impressora);
  c.dacte.ImprimirINUTILIZACAO();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  EXPECT_EQ(impressora.Trabalhos[0].Paginas, 1);
  reports::testing::ConferirFormulario(impressora.Trabalhos[0], "cte/reports/testdata/dacte_inutilizacao.png", "");
}

}  // namespace
}  // namespace orvo::cte
