// boleto/reports/boleto_test_support.h — a Banco do Brasil slip ready to print, and the printer
// set up to hand its jobs to the picture-keeping print sink.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "boleto/bancos/banco_brasil_test_support.h"
#include "boleto/febraban_test_support.h"
#include "boleto/pix_brcode.h"
#include "boleto/reports/boleto_relatorio.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "reports/common/formularios_test_support.h"

namespace orvo::boleto::teste {

// A bank logo drawn by the engine: the bank's name on a yellow panel, 160 by 30 units.
inline std::string LogoDeTeste() {
  report::Report r;
  r.PageSetup.PaperSize = report::PaperSize::Custom;
  r.PageSetup.PaperWidth = 160 * 25.4 / 96;
  r.PageSetup.PaperHeight = 30 * 25.4 / 96;
  r.PageSetup.LeftMargin = r.PageSetup.TopMargin = r.PageSetup.RightMargin = r.PageSetup.BottomMargin = 0;
  report::Label& l = r.AddBand(report::BandType::Detail, "d", 30).Add<report::Label>("logo");
  l.Caption = "Banco Teste";
  l.Color = 0x00CCFF;
  l.Font.Size = 14;
  l.Font.Bold = true;
  l.Width = 160;
  l.Height = 30;
  l.Alignment = report::Alignment::Center;
  return r.Prepare().PageToPng(0, 96);
}

// A component with a BB beneficiary (convênio 1234567, carteira 17) and `n` titles.
struct BoletoImpresso {
  TOrvoBoleto boleto;
  TOrvoBoletoFCFortes fc{&boleto};
  explicit BoletoImpresso(int n = 1) {
    CedenteBB(boleto, cobBancoDoBrasil, "1234567");
    TOrvoCedente& c = boleto.Cedente();
    c.Logradouro = "Avenida Central";
    c.NumeroRes = "100";
    c.Bairro = "Asa Sul";
    c.Cidade = "Brasília";
    c.UF = "DF";
    c.CEP = "70300-000";
    c.Telefone = "(61) 3333-4444";
    for (int i = 1; i <= n; ++i) {
      TOrvoTitulo& t = TituloBB(boleto, std::to_string(i));
      t.DataProcessamento = rtl::EncodeDate(2025, 2, 1);
      t.LocalPagamento = "Pagável em qualquer banco até o vencimento";
      t.Mensagem().Add("Não receber após 30 dias do vencimento");
      t.Parcela = i;
      t.TotalParcelas = n;
    }
    fc.MostrarPreview = false;
    fc.MostrarSetup = false;
  }
  // The dynamic PIX payload of the beneficiary for a charge location, into every title.
  void ComPix() {
    TOrvoPIXQRCodeDinamico pix;
    pix.SetMerchantName(boleto.Cedente().Nome);
    pix.SetMerchantCity(boleto.Cedente().Cidade);
    pix.SetPostalCode(boleto.Cedente().CEP);
    pix.SetURL("https://pix.example.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25");
    for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) Titulo(i).QrCode().emv = pix.AsString();
  }
  TOrvoTitulo& Titulo(int i = 0) { return *boleto.ListadeBoletos().GetObject(i); }
  // The barcode of a title, checked by the interbank rule.
  std::string Barras(int i = 0) {
    const std::string b = boleto.Banco().MontarCodigoBarras(Titulo(i));
    EXPECT_EQ(ErroDoCodigoDeBarras(b), "") << b;
    return b;
  }
  // The job the printer sends, through the picture-keeping sink.
  reports::testing::FormularioImpresso Imprimir() {
    reports::testing::ImpressoraDeImagens impressora;
    report::ScopedPrintSink sink(impressora);
    fc.Imprimir();
    EXPECT_EQ(impressora.Trabalhos.size(), 1u);
    return impressora.Trabalhos.empty() ? reports::testing::FormularioImpresso{} : impressora.Trabalhos.front();
  }
};

}  // namespace orvo::boleto::teste
