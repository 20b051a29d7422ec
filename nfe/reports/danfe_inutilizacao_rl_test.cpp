// nfe/reports/danfe_inutilizacao_rl_test.cpp — the voided-range printout: the authority's answer as
// the form prints it, the footer rule, and the PDF the component writes.
#include "nfe/reports/danfe_inutilizacao_rl.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nfe/messages/nfe_inut.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::reports {
namespace {

using orvo::testing::TempDir;
using report::testing::InfoField;
using report::testing::PageText;
using report::testing::PdfInfo;

std::unique_ptr<TfrmNFeDAInutRLRetrato> Preparado(TOrvoNFeDANFeRL& danfe, const nfe::TinutNFe& inut) {
  auto form = std::make_unique<TfrmNFeDAInutRLRetrato>();
  form->fpDANFe = &danfe;
  form->fpInutNFe = &inut;
  form->AjustarLayout();
  form->PreencherDados();
  return form;
}

// The authority's answer of the sample: the reply element out of its SOAP envelope.
std::string RespostaDaAmostra() {
  const std::string envelope =
      orvo::testing::ReadFileBytes(orvo::testing::SharedDataDir() / "samples/nfe/sped-nfe/response_inut_cnpj.xml");
  const size_t inicio = envelope.find("<retInutNFe");
  const size_t fim = envelope.find("</retInutNFe>");
  if (inicio == std::string::npos || fim == std::string::npos) return "";
  return envelope.substr(inicio, fim + std::string("</retInutNFe>").size() - inicio);
}

TEST(TfrmNFeDAInutRLRetrato, AnswerOfTheSamplePrintedAsPdf) {
  for (const char* zona : {"America/Sao_Paulo", "Asia/Tokyo"}) {
    orvo::testing::WithTimeZone(zona, [&] {
      nfe::TOrvoNFe componente;
      TOrvoNFeDANFeRL danfe;
      componente.SetDANFE(&danfe);
      nfe::TinutNFe& inut = componente.InutNFe();
      inut.RetInutNFe.XmlRetorno = RespostaDaAmostra();
      ASSERT_TRUE(inut.RetInutNFe.LerXml()) << zona;
      ASSERT_EQ(inut.RetInutNFe.cStat, 102) << zona;
      inut.ID = "ID52250000000000000055003000000053000000053";
      TempDir dir;
      danfe.SetPathPDF(dir.path().string());
      nfe::TNFe nota;
      nfe::PreencherNFeDeTeste(nota);
      nota.Ide.nNF = 1234;
      danfe.FormatarNumeroDocumento = false;
      danfe.ImprimirINUTILIZACAOPDF(&nota);
      const std::filesystem::path pdf = dir / "52250000000000000055003000000053000000053-procInutNFe.pdf";
      ASSERT_EQ(danfe.ArquivoPDF(), pdf.string()) << zona;
      const std::string info = PdfInfo(pdf);
      EXPECT_EQ(InfoField(info, "Title"), "Inutilização - Nota fiscal nº 000.001.234") << "always formatted";
      EXPECT_EQ(InfoField(info, "Keywords"),
                "Número:000.001.234; Data de emissão: 06/05/2024; Destinatário: CLIENTE DE TESTE; CNPJ: 12345678909");
      const std::string texto = PageText(pdf, 1);
      for (const char* esperado :
           {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", "Não possui valor fiscal, simples representação do fato indicado abaixo.",
            "NÚMERAÇÃO INUTILIZADA", "Nº PROTOCOLO", "53 a 53", "102 - Inutilização de número homologado",
            "152250025831513 10/02/2025 14:31:01", "HOMOLOGAÇÃO - SEM VALOR FISCAL"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << zona << ": " << esperado << "\n" << texto;
      EXPECT_EQ(texto.find("EMPRESA DE TESTE"), std::string::npos) << "the issuer band is never shown";
      componente.SetDANFE(nullptr);
    });
  }
}

TEST(TfrmNFeDAInutRLRetrato, RangeJustificationAndFooter) {
  nfe::TinutNFe inut;
  nfe::TRetInutNFe& ret = inut.RetInutNFe;
  ret.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  ret.cUF = 35;
  ret.ano = 24;
  ret.Modelo = 55;
  ret.Serie = 7;
  ret.nNFIni = 10;
  ret.nNFFin = 15;
  ret.cStat = 102;
  ret.xMotivo = "Inutilizacao de numero homologado";
  ret.nProt = "135240000000001";
  ret.dhRecbto = rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 0);
  ret.xJust = "numeracao pulada|por falha do sistema";

  const rtl::TLocalClock anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2024, 6, 1, 9, 8, 7, 0); });
  const struct {
    const char *sistema, *usuario, *rodape;
  } cases[] = {
      {"Meu Sistema", "", "Meu Sistema"},
      {"", "ana", "ana"},
      {"  Meu Sistema ", "ana", "Meu Sistema - ana"},
      {"", "", "Desenvolvido por Projeto Orvo - www.vestrel.com.br"},
  };
  for (const auto& c : cases) {
    TOrvoNFeDANFeRL danfe;
    danfe.Sistema = c.sistema;
    danfe.Usuario = c.usuario;
    auto form = Preparado(danfe, inut);
    EXPECT_EQ(form->Texto("rllblSistema"), c.rodape) << c.sistema << "/" << c.usuario;
    EXPECT_EQ(form->Texto("rllNumeracao"), "10 a 15");
    EXPECT_EQ(form->Texto("rllStatus"), "102 - Inutilizacao de numero homologado");
    EXPECT_EQ(form->Texto("rllProtocolo"), "135240000000001 06/05/2024 07:08:09");
    EXPECT_EQ(form->Texto("rllTipoAmbiente"), "PRODUÇÃO");
    EXPECT_EQ(form->Texto("rllSerie"), "7");
    EXPECT_EQ(form->Texto("rllJustificativa"), "numeracao pulada\r\npor falha do sistema");
    EXPECT_EQ(form->Texto("rllDataHoraImpressao"), "DATA E HORA DA IMPRESSÃO: 01/06/2024 09:08:07");
    EXPECT_EQ(form->RLNFeInut.Title, "Inutilização");
  }
  rtl::SetLocalClock(anterior);

  // Without a document the PDF carries no document title; an empty answer prints zeros and
  // no date.
  TOrvoNFeDANFeRL danfe;
  std::string bytes;
  nfe::TinutNFe vazia;
  TfrmNFeDAInutRL::SalvarPDF(danfe, vazia, bytes);
  TempDir dir;
  orvo::testing::WriteFileBytes(dir / "v.pdf", bytes);
  EXPECT_EQ(InfoField(PdfInfo(dir / "v.pdf"), "Title"), "");
  auto form = Preparado(danfe, vazia);
  EXPECT_EQ(form->Texto("rllNumeracao"), "0 a 0");
  EXPECT_EQ(form->Texto("rllProtocolo"), " ") << "no date for an answer without one";
}

// Printed through the component: one job of the NF-e component's voided range.
TEST(TOrvoNFeDANFeRL, VoidedRangePrintsOneJob) {
  report::RecordingPrintSink sink;
  sink.Queues = {"padrao"};
  report::ScopedPrintSink scoped(sink);
  nfe::TOrvoNFe componente;
  TOrvoNFeDANFeRL danfe;
  componente.SetDANFE(&danfe);
  danfe.MostraPreview = false;
  componente.InutNFe().RetInutNFe.nNFIni = 10;
  componente.InutNFe().RetInutNFe.nNFFin = 15;
  danfe.ImprimirINUTILIZACAO();
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Title, "Inutilização");
  EXPECT_EQ(sink.Jobs[0].Pages, 1);
  componente.SetDANFE(nullptr);
}

}  // namespace
}  // namespace orvo::reports
