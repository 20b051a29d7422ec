// sat/reports/sat_extrato_golden_test.cpp — each CF-e receipt as the roll printer receives it at
// 80 mm with the component's own settings (the ones the monitor keeps: it sets only the preview,
// the printer and the logo): the sale (QR code lateral, logo on the left), the sale with the QR
// code under the key and the buyer above the items, the summarised sale and the cancellation.
// Each first page is checked against its reviewed golden picture in sat/reports/testdata, every
// text inside its box, and its barcodes and QR codes as zbarimg decodes them (`make golden`
// remakes the pictures).
#include <gtest/gtest.h>

#include <string>

#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "reports/common/formularios_test_support.h"
#include "sat/qzd_cfe.h"
#include "sat/qzd_cfe_canc.h"
#include "sat/reports/sat_extrato_fortes.h"
#include "sat/reports/sat_extrato_test_support.h"

namespace orvo::sat {
namespace {

using reports::testing::ConferirFormulario;
using reports::testing::ImpressoraDeImagens;

using teste::kBarrasVenda;
using teste::kChaveCanc;
using teste::kChaveVenda;

// The sale in production, with a signature of its own length.
TCFe VendaEmProducao() {
  TCFe cfe = teste::VendaDeTeste();
  cfe.ide.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  cfe.ide.assinaturaQRCODE = "c2lnbmF0dXJlIG9mIHRoZSBRUiBjb2RlIG9mIHRoZSBDRi1l";
  return cfe;
}

std::string QRVenda() {
  return teste::QRLido(kChaveVenda, "20240503143015", "196.39", "12.345.678/0001-95",
                       "c2lnbmF0dXJlIG9mIHRoZSBRUiBjb2RlIG9mIHRoZSBDRi1l");
}

class ExtratoSATGolden : public ::testing::Test {
 protected:
  ImpressoraDeImagens impressora;
  report::ScopedPrintSink sink{impressora};
  TOrvoSATExtratoFortes extrato;
  TCFe cfe = VendaEmProducao();

  void SetUp() override {
    extrato.MostraPreview = false;
    extrato.Logo = Logo();
  }

  std::string Logo() {
    const auto arquivo = dir.path() / "logo.png";
    // A blue block smaller than the logo's box.
    orvo::testing::WriteFileBytes(arquivo, report::testing::MakePng(64, 40, true, 0.1, 0.3, 0.6));
    return arquivo.string();
  }

  orvo::testing::TempDir dir;
};

TEST_F(ExtratoSATGolden, VendaQRCodeLateral) {
  extrato.ImprimirExtrato(&cfe);
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "sat/reports/testdata/extrato_venda.png",
                     std::string(kBarrasVenda) + QRVenda());
}

TEST_F(ExtratoSATGolden, VendaQRCodeAbaixoDaChave) {
  extrato.ImprimeQRCodeLateral = false;
  extrato.ImprimeLogoLateral = false;
  extrato.ImprimeEmUmaLinha = false;
  cfe.Det[0]->infAdProd = "Lote 42;Validade 12/2025";
  extrato.ImprimirExtrato(&cfe);
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "sat/reports/testdata/extrato_venda_qrcode_abaixo.png",
                     std::string(kBarrasVenda) + QRVenda());
}

TEST_F(ExtratoSATGolden, VendaResumida) {
  extrato.ImprimirExtratoResumido(&cfe);
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "sat/reports/testdata/extrato_resumido.png",
                     std::string(kBarrasVenda) + QRVenda());
}

TEST_F(ExtratoSATGolden, Cancelamento) {
  const canc::TCFeCanc canc = teste::CancelamentoDeTeste(cfe);
  extrato.ImprimirExtratoCancelamento(&cfe, &canc);
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  ConferirFormulario(impressora.Trabalhos[0], "sat/reports/testdata/extrato_cancelamento.png",
                     "CODE-128:3524051122233300018159\nCODE-128:3524061122233300018159\n"
                     "CODE-128:9000040190000073456782\nCODE-128:9000040190000123456781\n" +
                         QRVenda() + teste::QRLido(kChaveCanc, "20240503150102", "196.39", "12.345.678/0001-95", "CANCsig987"));
}

}  // namespace
}  // namespace orvo::sat
