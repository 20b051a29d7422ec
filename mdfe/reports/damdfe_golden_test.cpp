// mdfe/reports/damdfe_golden_test.cpp — the DAMDFE and the MDF-e event printout as they go to the
// printer, at the printer's own settings (its margins are the ones the monitor's start-up sets:
// 0,8 cm top and bottom, 0,6 cm left, 0,51 cm right): page 1 against its reviewed golden picture
// in mdfe/reports/testdata, every text inside its box, and the codes zbarimg reads on it
// (`make golden` remakes the pictures).
#include <gtest/gtest.h>

#include <string>

#include "mdfe/manifestos.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/orvo_mdfe.h"
#include "mdfe/reports/damdfe_test_support.h"
#include "mdfe/reports/mdfe_damdfe_rl.h"
#include "reports/common/formularios_test_support.h"

namespace orvo::mdfe {
namespace {

using reports::testing::ConferirFormulario;
using reports::testing::ImpressoraDeImagens;

class FormulariosMDFe : public ::testing::Test {
 protected:
  void SetUp() override {
    damdfe.SetOrvoMDFe(&componente);
    damdfe.MostraPreview = false;
    damdfe.Logo = report::testing::MakePng(120, 80, true, 0.2, 0.4, 0.7);  // a blue logo
    damdfe.Site = "www.vestrel.com.br";
    damdfe.Email = "fiscal@vestrel.com.br";
    damdfe.Usuario = "CAIXA 1";
    TMDFe& m = componente.Manifestos().Add()->MDFe();
    m = teste_damdfe::RodoviarioAutorizado();
    TinfMunDescargaCollectionItem& extra = *m.infDoc.infMunDescarga[0];
    for (int i = 0; i < 5; ++i) extra.infNFe.New()->chNFe = testes::Chave(55, 40 + i);
    damdfe.ExibirMunicipioDescarregamento = true;
  }

  teste_damdfe::RelogioFixo relogio;
  TOrvoMDFe componente;
  TOrvoMDFeDAMDFeRL damdfe;
  ImpressoraDeImagens impressora;
  report::ScopedPrintSink vigente{impressora};
};

TEST_F(FormulariosMDFe, RoadDAMDFeMatchesGoldenImage) {
  damdfe.ImprimirDAMDFe();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "mdfe/reports/testdata/damdfe_rodoviario.png",
                     "CODE-128:" + teste_damdfe::Chave() + "\nQR-Code:" + teste_damdfe::kQRCode + "\n");
}

TEST_F(FormulariosMDFe, ClosingEventMatchesGoldenImage) {
  ASSERT_TRUE(componente.EventoMDFe().LerXMLFromString(
      teste_damdfe::ProcEventoDe(TOrvoTipoEvento::teEncerramento, teste_damdfe::Chave())));
  componente.ImprimirEvento();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "mdfe/reports/testdata/mdfe_evento_encerramento.png",
                     "I2/5:" + teste_damdfe::Chave() + "\n");
}

}  // namespace
}  // namespace orvo::mdfe
