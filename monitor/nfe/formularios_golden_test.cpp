// monitor/nfe/formularios_golden_test.cpp — every NF-e printed form as the monitor prints it:
// the monitor started over a program folder with the settings file `make run` writes, its DANFE
// and NFC-e printers as the start left them (margins, decimals, fonts, printer), each form sent
// to a print sink that keeps its first page. Each page is checked against its reviewed golden
// picture in nfe/reports/testdata, every text inside its box, and its barcodes and QR codes as
// zbarimg decodes them (`make golden` remakes the pictures).
#include <gtest/gtest.h>

#include <string>

#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/messages/nfe_inut.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/xml/nfe_bench_documento.h"
#include "nfe/orvo_nfe.h"
#include "platform/report/output.h"
#include "platform/rtl/date_time.h"
#include "reports/common/formularios_test_support.h"
#include "nfe/reports/danfe_rl.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::reports::testing::ConferirFormulario;
using orvo::reports::testing::FormularioImpresso;
using orvo::reports::testing::ImpressoraDeImagens;
using orvo::testing::SharedDataDir;

// The authorised NF-e sample and its access key.
const char* kAmostraNFe = "samples/nfe/sped-nfe/nfe_layout4_com_prot.xml";
const char* kChaveNFe = "43180906929383000163550010000000261000010301";
// The correction letter sample and the key it corrects.
const char* kAmostraCCe = "samples/nfe/sped-da/110110-53181011028793000173550010000066701204276800-1-procEventoNfe.xml";
const char* kChaveCCe = "53181011028793000173550010000066701204276800";
// An authorised NFC-e with its QR code.
const char* kAmostraNFCe = "samples/nfe/sped-da/NFCeProd1.xml";

// The reply of a voided range, out of the sample's SOAP envelope.
std::string RespostaInutilizacao() {
  const std::string envelope = orvo::testing::ReadFileBytes(SharedDataDir() / "samples/nfe/sped-nfe/response_inut_cnpj.xml");
  const size_t inicio = envelope.find("<retInutNFe");
  const size_t fim = envelope.find("</retInutNFe>");
  if (inicio == std::string::npos || fim == std::string::npos) return "";
  return envelope.substr(inicio, fim + std::string("</retInutNFe>").size() - inicio);
}

// The monitor as the program starts it (the handler registered as main.cpp registers it, the
// settings file `make run` writes, the first tick), printing into the picture sink. The print
// date on the forms comes from a pinned clock, and dates are shown in São Paulo's zone.
class FormulariosNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    orvo::testing::WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n");
    monitor.VigiarPasta = false;
    monitor.ListarImpressoras = [] { return std::vector<std::string>{"Padrao"}; };
    RegistrarManipuladorNFe(monitor);
    monitor.FormCreate();
    monitor.DoOrvoTimer();  // the first tick completes the start-up
    relogio_anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2024, 6, 1, 9, 8, 7, 0); });
  }
  void TearDown() override { rtl::SetLocalClock(relogio_anterior); }

  nfe::TOrvoNFe& Componente() { return *ParteNFe(monitor).ComponenteNFe; }
  reports::TOrvoNFeDANFeRL& DANFe() { return static_cast<reports::TOrvoNFeDANFeRL&>(*ParteNFe(monitor).OrvoNFeDANFeRL1); }

  void CarregarNFe(const char* amostra) {
    Componente().NotasFiscais().Clear();
    ASSERT_TRUE(Componente().NotasFiscais().LoadFromFile((SharedDataDir() / amostra).string())) << amostra;
  }

  // Prints through the DANFE printer the monitor configured; the one job it sent.
  template <class F>
  FormularioImpresso Imprimir(nfe::TOrvoDFeDANFeReport& impressora, F imprimir) {
    Componente().SetDANFE(&impressora);
    orvo::testing::WithTimeZone("America/Sao_Paulo", imprimir);
    EXPECT_EQ(impressora_de_imagens.Trabalhos.size(), 1u);
    return impressora_de_imagens.Trabalhos.empty() ? FormularioImpresso{} : impressora_de_imagens.Trabalhos.back();
  }

  // An A4 DANFE of the NF-e sample in the given kind.
  FormularioImpresso DANFeDaAmostra(dfe::TOrvoTipoImpressao tipo, bool etiqueta = false) {
    CarregarNFe(kAmostraNFe);
    DANFe().SetTipoDANFE(tipo);
    DANFe().Etiqueta = etiqueta;
    return Imprimir(DANFe(), [&] { DANFe().ImprimirDANFE(); });
  }

  // A receipt of the NFC-e sample through the NFC-e receipt printer. That printer keeps its
  // preview default at start (a fault of its own); the pictures are of what it prints, so the
  // preview is switched off here.
  template <class F>
  FormularioImpresso ReciboNFCe(F imprimir) {
    CarregarNFe(kAmostraNFCe);
    nfe::TOrvoNFeDANFCEClass& danfce = *ParteNFe(monitor).OrvoNFeDANFCeFortes1;
    danfce.MostraPreview = false;
    return Imprimir(danfce, [&] { imprimir(danfce); });
  }
  std::string QrDaAmostraNFCe() { return "QR-Code:" + Componente().NotasFiscais().Items(0)->NFe().infNFeSupl.qrCode + "\n"; }

  orvo::testing::TempDir dir;
  ImpressoraDeImagens impressora_de_imagens;
  report::ScopedPrintSink trocada{impressora_de_imagens};
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  rtl::TLocalClock relogio_anterior;
};

const std::string kBarrasNFe = std::string("CODE-128:") + kChaveNFe + "\n";

// The issuer box shows its "TEL:" line; the grey homologation mark keeps to the complementary information.
TEST_F(FormulariosNFe, PortraitDANFE) {
  ConferirFormulario(DANFeDaAmostra(dfe::TOrvoTipoImpressao::tiRetrato), "nfe/reports/testdata/monitor/danfe_retrato.png",
                     kBarrasNFe);
}

// An NF-e never sent: the status words behind the access-key barcode, which still decodes; an
// issuer name of the field's full 60 characters keeps the receipt stub's "RECEBEMOS DE …" line whole.
TEST_F(FormulariosNFe, DANFENotSentWithALongIssuerName) {
  const struct {
    dfe::TOrvoTipoImpressao tipo;
    const char* golden;
  } casos[] = {
      {dfe::TOrvoTipoImpressao::tiRetrato, "nfe/reports/testdata/monitor/danfe_retrato_nao_enviada.png"},
      {dfe::TOrvoTipoImpressao::tiPaisagem, "nfe/reports/testdata/monitor/danfe_paisagem_nao_enviada.png"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.golden);
    impressora_de_imagens.Trabalhos.clear();
    CarregarNFe(kAmostraNFe);
    nfe::TNFe& nota = Componente().NotasFiscais().Items(0)->NFe();
    nota.procNFe = nfe::TProcNFe{};
    nota.Emit.xNome = "COMERCIO DE MATERIAIS DE CONSTRUCAO E FERRAGENS SANTA LUZIA";
    DANFe().SetTipoDANFE(caso.tipo);
    ConferirFormulario(Imprimir(DANFe(), [&] { DANFe().ImprimirDANFE(); }), caso.golden, kBarrasNFe);
  }
}

// A 41-item NF-e: the first page's item frame takes every line the page has room for above the
// additional information, the rest following on the next pages.
TEST_F(FormulariosNFe, PortraitDANFEWithFortyOneItems) {
  Componente().NotasFiscais().Clear();
  nfe::TNFe& nota = Componente().NotasFiscais().Add()->NFe();
  nfe::MontarNFe990Itens(nota);
  while (nota.Det.Count() > 41) nota.Det.Delete(nota.Det.Count() - 1);
  nota.infNFe.ID = "NFe35250306157250000116550010000003211246813570";
  DANFe().SetTipoDANFE(dfe::TOrvoTipoImpressao::tiRetrato);
  const FormularioImpresso impresso = Imprimir(DANFe(), [&] { DANFe().ImprimirDANFE(); });
  EXPECT_EQ(impresso.Paginas, 2);
  ConferirFormulario(impresso, "nfe/reports/testdata/monitor/danfe_retrato_41_itens.png",
                     "CODE-128:35250306157250000116550010000003211246813570\n");
}

// Every due date and the turned titles whole; the grey homologation mark keeps to the complementary information.
TEST_F(FormulariosNFe, LandscapeDANFE) {
  ConferirFormulario(DANFeDaAmostra(dfe::TOrvoTipoImpressao::tiPaisagem), "nfe/reports/testdata/monitor/danfe_paisagem.png",
                     kBarrasNFe);
}

// The access-key barcode whole and decoding; the totals, the invoice captions and the duplicates
// band as tall as their text and rows.
TEST_F(FormulariosNFe, SimplifiedDANFE) {
  ConferirFormulario(DANFeDaAmostra(dfe::TOrvoTipoImpressao::tiSimplificado),
                     "nfe/reports/testdata/monitor/danfe_simplificado.png", kBarrasNFe);
}

// The landscape and the simplified DANFE as the print command gives them: the sample with its
// print type 2 or 3, printed by "NFE.ImprimirDANFe", is the same page as the form chosen by hand.
TEST_F(FormulariosNFe, LandscapeAndSimplifiedDANFEByThePrintCommand) {
  const std::string amostra = orvo::testing::ReadFileBytes(SharedDataDir() / kAmostraNFe);
  const struct {
    const char* tpImp;
    const char* golden;
  } casos[] = {{"2", "nfe/reports/testdata/monitor/danfe_paisagem.png"},
               {"3", "nfe/reports/testdata/monitor/danfe_simplificado.png"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.golden);
    impressora_de_imagens.Trabalhos.clear();
    const auto arquivo = dir / (std::string("nfe-") + caso.tpImp + ".xml");
    std::string xml = amostra;
    const size_t tpImp = xml.find("<tpImp>1</tpImp>");
    ASSERT_NE(tpImp, std::string::npos);
    xml.replace(tpImp, 16, std::string("<tpImp>") + caso.tpImp + "</tpImp>");
    orvo::testing::WriteFileBytes(arquivo, xml);
    orvo::testing::WriteFileBytes(dir / "ENTNFE.TXT", "NFE.ImprimirDANFe(\"" + arquivo.string() + "\")");
    orvo::testing::WithTimeZone("America/Sao_Paulo", [&] { monitor.DoOrvoTimer(); });
    EXPECT_EQ(orvo::testing::ReadFileBytes(dir / "SAINFE.TXT"), "OK: Danfe Impresso com sucesso\r\n");
    std::filesystem::remove(dir / "SAINFE.TXT");
    ASSERT_EQ(impressora_de_imagens.Trabalhos.size(), 1u);
    ConferirFormulario(impressora_de_imagens.Trabalhos[0], caso.golden, kBarrasNFe);
  }
}

TEST_F(FormulariosNFe, LabelDANFE) {
  ConferirFormulario(DANFeDaAmostra(dfe::TOrvoTipoImpressao::tiRetrato, true),
                     "nfe/reports/testdata/monitor/danfe_etiqueta.png", kBarrasNFe);
}

// The correction frame as wide as the other boxes.
TEST_F(FormulariosNFe, CorrectionLetter) {
  Componente().NotasFiscais().Clear();
  ASSERT_TRUE(Componente().EventoNFe().LerXML((SharedDataDir() / kAmostraCCe).string()));
  const FormularioImpresso impresso = Imprimir(DANFe(), [&] { DANFe().ImprimirEVENTO(); });
  ConferirFormulario(impresso, "nfe/reports/testdata/monitor/evento_cce.png", std::string("CODE-128:") + kChaveCCe + "\n");
}

// The frames as wide as the other boxes; the event's name as the title when it has no description of its own.
TEST_F(FormulariosNFe, CancellationEvent) {
  CarregarNFe(kAmostraNFe);
  nfe::TInfEventoCollectionItem& e = *Componente().EventoNFe().Evento.New();
  e.InfEvento.chNFe = kChaveNFe;
  e.InfEvento.CNPJ = "06929383000163";
  e.InfEvento.tpAmb = dfe::TOrvoTipoAmbiente::taHomologacao;
  e.InfEvento.tpEvento = dfe::TOrvoTipoEvento::teCancelamento;
  e.InfEvento.nSeqEvento = 1;
  e.InfEvento.dhEvento = rtl::EncodeDateTime(2018, 9, 26, 10, 11, 12, 0);
  e.InfEvento.detEvento.nProt = "143180006932433";
  e.InfEvento.detEvento.xJust = "Pedido cancelado pelo cliente antes da entrega";
  e.RetInfEvento.cStat = 135;
  e.RetInfEvento.xMotivo = "Evento registrado e vinculado a NF-e";
  e.RetInfEvento.nProt = "143180006940001";
  e.RetInfEvento.dhRegEvento = rtl::EncodeDateTime(2018, 9, 26, 10, 11, 20, 0);
  const nfe::TNFe& nota = Componente().NotasFiscais().Items(0)->NFe();
  const FormularioImpresso impresso = Imprimir(DANFe(), [&] { DANFe().ImprimirEVENTO(&nota); });
  ConferirFormulario(impresso, "nfe/reports/testdata/monitor/evento_cancelamento.png", kBarrasNFe);
}

// The voiding frames as wide as their boxes.
TEST_F(FormulariosNFe, VoidedRange) {
  nfe::TinutNFe& inut = Componente().InutNFe();
  inut.RetInutNFe.XmlRetorno = RespostaInutilizacao();
  ASSERT_TRUE(inut.RetInutNFe.LerXml());
  inut.ID = "ID52250000000000000055003000000053000000053";
  const FormularioImpresso impresso = Imprimir(DANFe(), [&] { DANFe().ImprimirINUTILIZACAO(); });
  ConferirFormulario(impresso, "nfe/reports/testdata/monitor/inutilizacao.png", "");
}

// The quantity 11.002 prints with the document's own three decimals, whatever the receipt's decimals.
TEST_F(FormulariosNFe, NFCeReceipt) {
  const FormularioImpresso impresso = ReciboNFCe([](nfe::TOrvoNFeDANFCEClass& danfce) { danfce.ImprimirDANFE(); });
  ConferirFormulario(impresso, "nfe/reports/testdata/monitor/nfce.png", QrDaAmostraNFCe());
}

TEST_F(FormulariosNFe, NFCeCancellationReceipt) {
  const FormularioImpresso impresso =
      ReciboNFCe([](nfe::TOrvoNFeDANFCEClass& danfce) { danfce.ImprimirDANFECancelado(); });
  ConferirFormulario(impresso, "nfe/reports/testdata/monitor/nfce_cancelamento.png", QrDaAmostraNFCe());
}

}  // namespace
}  // namespace orvo::monitor
