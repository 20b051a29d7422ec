// mdfe/reports/mdfe_damdfe_rl_test.cpp — the DAMDFE printer linked to the MDF-e component: its PDF
// files and streams of the loaded MDF-e, one print job for several, the link with the component,
// and the events of the component printed and exported each with the MDF-e its key names.
#include "mdfe/reports/mdfe_damdfe_rl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/util_strings.h"
#include "mdfe/manifestos.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
#include "mdfe/reports/damdfe_test_support.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::mdfe {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using report::testing::InfoField;
using report::testing::PageText;
using report::testing::PdfInfo;
using teste_damdfe::Chave;
using enum TOrvoTipoEvento;

class DAMDFeRL : public ::testing::Test {
 protected:
  void SetUp() override {
    damdfe.SetOrvoMDFe(&componente);
    damdfe.MostraPreview = false;
    damdfe.SetPathPDF(pasta.path().string());
    sink.Queues = {"Padrao"};
  }

  TMDFe& Carregar(int serie, int numero = 123) {
    TMDFe& m = componente.Manifestos().Add()->MDFe();
    m = teste_damdfe::RodoviarioAutorizado(serie);
    m.Ide.nMDF = numero;
    return m;
  }
  // Processed events of the MDF-e of the series given, read into the component's event list.
  void Eventos(std::initializer_list<int> series) {
    for (int serie : series)
      ASSERT_TRUE(componente.EventoMDFe().LerXMLFromString(teste_damdfe::ProcEventoDe(teCancelamento, Chave(serie))));
  }
  std::string Arquivo(const std::string& nome) const { return (pasta / nome).string(); }
  std::string IdEvento(int i) {
    return foundation::FiltrarDigitos(componente.EventoMDFe().Evento[i]->InfEvento.Id);
  }
  // The PDF bytes written to a file, for poppler.
  std::string EmArquivo(const std::string& pdf, const std::string& nome) const {
    orvo::testing::WriteFileBytes(pasta / nome, pdf);
    return Arquivo(nome);
  }

  teste_damdfe::RelogioFixo relogio;
  TempDir pasta;
  TOrvoMDFe componente;
  TOrvoMDFeDAMDFeRL damdfe;
  report::RecordingPrintSink sink;
  report::ScopedPrintSink vigente{sink};
};

TEST_F(DAMDFeRL, PdfFileOfEachLoadedMDFe) {
  Carregar(1, 123);
  Carregar(2, 124);
  damdfe.ImprimirDAMDFePDF();
  const std::string primeiro = Arquivo(Chave(1) + "-mdfe.pdf");
  const std::string segundo = Arquivo(Chave(2) + "-mdfe.pdf");
  EXPECT_TRUE(std::filesystem::exists(primeiro));
  EXPECT_EQ(damdfe.ArquivoPDF(), segundo);
  const std::string info = PdfInfo(segundo);
  EXPECT_EQ(InfoField(info, "Title"), "DAMDFe - MDFe nº 000.000.124");
  EXPECT_EQ(InfoField(info, "Keywords"), "Número:000.000.124; Data de emissão: 09/10/2021; CNPJ: 22.545.265/0001-08");
  EXPECT_EQ(InfoField(info, "Creator"), "Projeto Orvo (Componente MDF-e)");
  EXPECT_NE(PageText(segundo, 1).find(dfe::FormatarChaveEmBlocos(Chave(2))), std::string::npos);

  // The MDF-e given alone.
  std::filesystem::remove(primeiro);
  damdfe.ImprimirDAMDFePDF(&componente.Manifestos().Items(0)->MDFe());
  EXPECT_EQ(damdfe.ArquivoPDF(), primeiro);
  EXPECT_TRUE(std::filesystem::exists(primeiro));

  // A name of its own: each MDF-e is written under it, the last one remains.
  damdfe.SetNomeDocumento("manifesto");
  damdfe.ImprimirDAMDFePDF();
  EXPECT_EQ(damdfe.ArquivoPDF(), Arquivo("manifesto.pdf"));
  EXPECT_EQ(InfoField(PdfInfo(Arquivo("manifesto.pdf")), "Title"), "DAMDFe - MDFe nº 000.000.124");
}

TEST_F(DAMDFeRL, PdfStream) {
  Carregar(1, 123);
  Carregar(2, 124);
  EXPECT_EQ(ExceptionMessage([&] { damdfe.ImprimirDAMDFePDF(static_cast<std::string*>(nullptr)); }),
            "AStream precisa estar definido");
  EXPECT_THROW(damdfe.ImprimirDAMDFePDF(static_cast<std::string*>(nullptr)), EOrvoMDFeException);
  std::string stream = "bytes de antes";
  damdfe.ImprimirDAMDFePDF(&stream);
  // Emptied before each MDF-e: the last one's PDF alone.
  ASSERT_EQ(stream.substr(0, 5), "%PDF-");
  EXPECT_EQ(InfoField(PdfInfo(EmArquivo(stream, "s.pdf")), "Title"), "DAMDFe - MDFe nº 000.000.124");
  // Through the document list as well.
  std::string daLista;
  ASSERT_TRUE(componente.Manifestos().ImprimirPDF(daLista));
  EXPECT_EQ(InfoField(PdfInfo(EmArquivo(daLista, "l.pdf")), "Title"), "DAMDFe - MDFe nº 000.000.124");
}

TEST_F(DAMDFeRL, SeveralMDFeInOnePrintJob) {
  TMDFe& primeiro = Carregar(1);
  Carregar(2);
  damdfe.SetNumCopias(2);
  damdfe.ImprimirDAMDFe();
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Pages, 2);
  EXPECT_EQ(sink.Jobs[0].Copies, 2);
  // The job is named by the first manifest's key, as its PDF is.
  EXPECT_EQ(sink.Jobs[0].Title, "41250311222333000181580010000001231123456788-mdfe");
  // Each MDF-e counts its own pages.
  const std::string job = EmArquivo(sink.Jobs[0].Pdf, "job.pdf");
  for (int pagina : {1, 2}) {
    EXPECT_NE(PageText(job, pagina).find("1/1"), std::string::npos) << pagina;
    EXPECT_NE(PageText(job, pagina).find(dfe::FormatarChaveEmBlocos(Chave(pagina))), std::string::npos) << pagina;
  }
  damdfe.ImprimirDAMDFe(&primeiro);
  ASSERT_EQ(sink.Jobs.size(), 2u);
  EXPECT_EQ(sink.Jobs[1].Pages, 1);
  EXPECT_EQ(sink.Jobs[1].Title, "DAMDFe - MDFe nº 000.000.123");
  // Nothing loaded, nothing printed.
  componente.Manifestos().Clear();
  damdfe.ImprimirDAMDFe();
  EXPECT_EQ(sink.Jobs.size(), 2u);
}

TEST_F(DAMDFeRL, LinkWithTheComponent) {
  EXPECT_EQ(componente.DAMDFE(), &damdfe);
  foundation::TOrvoComponent outro;
  EXPECT_EQ(ExceptionMessage([&] { damdfe.SetOrvoMDFe(&outro); }), "DAMDFe deve ser do tipo TOrvoMDFe");
  EXPECT_EQ(damdfe.OrvoMDFe(), &componente);
  TOrvoMDFeDAMDFeRL segunda;
  segunda.SetOrvoMDFe(&componente);
  EXPECT_EQ(componente.DAMDFE(), &segunda);
  EXPECT_EQ(damdfe.OrvoMDFe(), nullptr);
  EXPECT_TRUE(segunda.PrintDialog);
}

TEST_F(DAMDFeRL, EventPdfFilesPairedByKeyDigits) {
  Carregar(2);
  Eventos({1, 2, 3});
  componente.ImprimirEventoPDF();
  std::string esperado;
  for (int i = 0; i < 3; ++i)
    esperado += (i ? "\r\n" : "") + Arquivo(IdEvento(i) + "-procEventoMDFe.pdf");
  EXPECT_EQ(damdfe.ArquivoPDF(), esperado);
  for (int i = 0; i < 3; ++i) {
    const std::string arquivo = Arquivo(IdEvento(i) + "-procEventoMDFe.pdf");
    ASSERT_TRUE(std::filesystem::exists(arquivo)) << arquivo;
    const std::string info = PdfInfo(arquivo);
    EXPECT_EQ(InfoField(info, "Title"), "DAMDFe EVENTO - MDFe " + Chave(i + 1));
    EXPECT_EQ(InfoField(info, "Keywords"), "Número: 000.000.001; Data de emissão: 07/03/2025; CNPJ: 11222333000181");
    // Only the event of the loaded MDF-e shows its issuer.
    EXPECT_EQ(PageText(arquivo, 1).find("EMPRESA DEMONSTRACAO LTDA") != std::string::npos, i == 1) << i;
  }
  // With an MDF-e given, every event goes with it.
  damdfe.ImprimirEVENTOPDF(&componente.Manifestos().Items(0)->MDFe());
  EXPECT_NE(PageText(Arquivo(IdEvento(0) + "-procEventoMDFe.pdf"), 1).find("EMPRESA DEMONSTRACAO LTDA"),
            std::string::npos);
}

TEST_F(DAMDFeRL, EventStream) {
  TMDFe& segundo = Carregar(2);
  Eventos({1, 2, 3});
  EXPECT_EQ(ExceptionMessage([&] { damdfe.ImprimirEVENTOPDF(static_cast<std::string*>(nullptr)); }),
            "AStream precisa estar definido");

  // Every event with its MDF-e: one PDF, a page an event.
  std::string todos;
  damdfe.ImprimirEVENTOPDF(&todos);
  const std::string arquivo = EmArquivo(todos, "todos.pdf");
  EXPECT_EQ(InfoField(PdfInfo(arquivo), "Pages"), "3");
  EXPECT_EQ(PageText(arquivo, 1).find("EMPRESA DEMONSTRACAO LTDA"), std::string::npos);
  EXPECT_NE(PageText(arquivo, 2).find("EMPRESA DEMONSTRACAO LTDA"), std::string::npos);

  // The MDF-e of the second event: that event alone.
  std::string um;
  damdfe.ImprimirEVENTOPDF(&um, &segundo);
  const std::string info = PdfInfo(EmArquivo(um, "um.pdf"));
  EXPECT_EQ(InfoField(info, "Pages"), "1");
  EXPECT_EQ(InfoField(info, "Title"), "DAMDFe EVENTO - MDFe " + Chave(2));

  // An MDF-e no event names: the first event, without a document.
  const TMDFe outro = teste_damdfe::RodoviarioAutorizado(9);
  std::string primeiro;
  damdfe.ImprimirEVENTOPDF(&primeiro, &outro);
  const std::string arquivoPrimeiro = EmArquivo(primeiro, "primeiro.pdf");
  EXPECT_EQ(InfoField(PdfInfo(arquivoPrimeiro), "Title"), "DAMDFe EVENTO - MDFe " + Chave(1));
  EXPECT_EQ(PageText(arquivoPrimeiro, 1).find("EMPRESA DEMONSTRACAO LTDA"), std::string::npos);
}

// Printing compares the key as the event stores it; the PDF forms compare digits.
TEST_F(DAMDFeRL, EventPrintPairsByStoredKey) {
  Carregar(2);
  Eventos({2});
  componente.EventoMDFe().Evento[0]->InfEvento.chMDFe = "MDFe" + Chave(2);
  componente.ImprimirEvento();
  ASSERT_EQ(sink.Jobs.size(), 1u);
  const std::string impresso = EmArquivo(sink.Jobs[0].Pdf, "impresso.pdf");
  EXPECT_EQ(PageText(impresso, 1).find("EMPRESA DEMONSTRACAO LTDA"), std::string::npos);
  damdfe.ImprimirEVENTOPDF();
  EXPECT_NE(PageText(damdfe.ArquivoPDF(), 1).find("EMPRESA DEMONSTRACAO LTDA"), std::string::npos);

  componente.EventoMDFe().Evento[0]->InfEvento.chMDFe = Chave(2);
  damdfe.ImprimirEVENTO();
  ASSERT_EQ(sink.Jobs.size(), 2u);
  EXPECT_NE(PageText(EmArquivo(sink.Jobs[1].Pdf, "par.pdf"), 1).find("EMPRESA DEMONSTRACAO LTDA"), std::string::npos);
}

// Each event's preview stands beside the others', named as its PDF is.
TEST_F(DAMDFeRL, EventPreviewsOfSeveralEvents) {
  Eventos({1, 2, 3});
  const auto antes = report::PreviewFolder();
  report::SetPreviewFolder(pasta / "previa");
  damdfe.MostraPreview = true;
  componente.ImprimirEvento();
  report::SetPreviewFolder(antes);
  EXPECT_TRUE(sink.Jobs.empty());
  for (int i = 0; i < 3; ++i) {
    const auto previa = pasta / "previa" / (IdEvento(i) + "-procEventoMDFe.pdf");
    ASSERT_TRUE(std::filesystem::exists(previa)) << previa;
    EXPECT_EQ(InfoField(PdfInfo(previa), "Pages"), "1");
  }
  // Printed, the job is titled by the event's sequence.
  damdfe.MostraPreview = false;
  componente.ImprimirEvento();
  ASSERT_EQ(sink.Jobs.size(), 3u);
  EXPECT_EQ(sink.Jobs[0].Title, "Evento: 000.000.001");
}

// MDF-e made by other systems print with their key and number.
TEST_F(DAMDFeRL, SamplesOfOtherSystems) {
  const char* amostras[] = {"41211022545265000108580260000004081908511405.xml",
                            "41200879549135000160580260000004061987672979-mdfe.xml",
                            "24210240783110000191580010000004681217759322.xml", "mdfe_2025.xml"};
  for (const char* amostra : amostras) {
    componente.Manifestos().Clear();
    ASSERT_TRUE(componente.Manifestos().LoadFromFile(
        (orvo::testing::SharedDataDir() / "samples/mdfe/sped-da" / amostra).string()))
        << amostra;
    const TMDFe& m = componente.Manifestos().Items(0)->MDFe();
    damdfe.ImprimirDAMDFePDF();
    const std::string chave = foundation::FiltrarDigitos(m.infMDFe.Id);
    ASSERT_EQ(damdfe.ArquivoPDF(), Arquivo(chave + "-mdfe.pdf")) << amostra;
    EXPECT_EQ(InfoField(PdfInfo(damdfe.ArquivoPDF()), "Title"),
              "DAMDFe - MDFe nº " + dfe::MascararNumeroNF(std::to_string(m.Ide.nMDF)))
        << amostra;
    EXPECT_NE(PageText(damdfe.ArquivoPDF(), 1).find(dfe::FormatarChaveEmBlocos(chave)), std::string::npos) << amostra;
  }
}

}  // namespace
}  // namespace orvo::mdfe
