// The placeholders of the document e-mail, filled from the NF-e the monitor's component holds,
// or else from the CT-e component's list (a stand-in list here).
#include "monitor/nfe/email_documento.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"

namespace orvo::monitor {
namespace {

// The CT-e component's list as the e-mail reads it.
class ConhecimentosFalsos : public IConhecimentosCTe {
 public:
  std::vector<TDadosCTeEmail> itens;
  int Count() const override { return static_cast<int>(itens.size()); }
  TDadosCTeEmail GetItem(int Index) const override { return itens.at(static_cast<size_t>(Index)); }
};

class CamposEmailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto lista = std::make_unique<ConhecimentosFalsos>();
    ctes = lista.get();
    monitor.OrvoCTe1 = std::move(lista);
    ctes->itens.push_back({.EmitCNPJ = "11222333000181", .EmitIE = "110042490114", .EmitxNome = "TRANSPORTES SA",
                           .EmitxFant = "TRANSP", .DestCNPJCPF = "33000167000101", .DestIE = "ISENTO",
                           .DestxNome = "CLIENTE SA", .nCT = 321,
                           .chCTe = "35240511222333000181570010000003211000003210"});
  }

  // An NF-e of series 12, number 4567, total 99,90, issued 05/03/2024, left 06/03/2024 14:05:09.
  nfe::TNFe& NFeNaLista() {
    nfe::TNFe& nota = ParteNFe(monitor).ComponenteNFe->NotasFiscais().Add()->NFe();
    nota.Emit.xNome = "EMPRESA DE TESTE LTDA";
    nota.Emit.xFant = "LOJA TESTE";
    nota.Emit.CNPJCPF = "11222333000181";
    nota.Emit.IE = "110042490114";
    nota.Dest.xNome = "CLIENTE CONTRIBUINTE SA";
    nota.Dest.CNPJCPF = "33000167000101";
    nota.Dest.IE = "110042490115";
    nota.Ide.serie = 12;
    nota.Ide.nNF = 4567;
    nota.Total.ICMSTot.vNF = rtl::Currency(99.9);
    nota.Ide.dEmi = rtl::EncodeDateTime(2024, 3, 5, 10, 0, 0, 0);
    nota.Ide.dSaiEnt = rtl::EncodeDateTime(2024, 3, 6, 0, 0, 0, 0);
    nota.Ide.hSaiEnt = rtl::EncodeDateTime(1899, 12, 30, 14, 5, 9, 0);
    return nota;
  }

  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  ConhecimentosFalsos* ctes = nullptr;
};

// The NF-e comes first: with one held, only its placeholders are filled, in any letter case,
// every occurrence; the others stay.
TEST_F(CamposEmailTest, AnNFeFillsItsOwnPlaceholders) {
  nfe::TNFe& nota = NFeNaLista();
  const struct {
    const char* modelo;
    const char* esperado;
  } casos[] = {
      {"[SerieNF]-[NumeroNF] [ValorNF] [dtEmissao]", "012-000004567 99,90 05/03/2024"},
      {"[emitnome] / [EMITFANTASIA] / [EmitCNPJCPF] / [EmitIE]",
       "EMPRESA DE TESTE LTDA / LOJA TESTE / 11222333000181 / 110042490114"},
      {"[DestNome] [DestCNPJCPF] [DestIE]", "CLIENTE CONTRIBUINTE SA 33000167000101 110042490115"},
      {"[dtSaida] [hrSaida]", "06/03/2024 14:05:09"},
      {"[ChaveNFe]|", "|"},  // no protocol yet
      {"[ChaveCTe] [EmitCNPJ] [NumeroCT]", "[ChaveCTe] [EmitCNPJ] [NumeroCT]"},
      {"  [NumeroNF] e [numeronf]  ", "  000004567 e 000004567  "},
      {"sem campos", "sem campos"},
      {" \t\r\n", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(SubstituirCamposEmail(c.modelo, monitor), c.esperado) << c.modelo;
  nota.procNFe.chNFe = "35240311222333000181550120000045671000045670";
  EXPECT_EQ(SubstituirCamposEmail("[ChaveNFe]", monitor), nota.procNFe.chNFe);
  // A layout 3.00 or later document: the time is that of the exit date-time.
  nota.Ide.hSaiEnt = 0;
  nota.Ide.dSaiEnt = rtl::EncodeDateTime(2024, 3, 6, 15, 14, 0, 0);
  EXPECT_EQ(SubstituirCamposEmail("[dtSaida] [hrSaida]", monitor), "06/03/2024 15:14:00");
}

// Without an NF-e the CT-e's placeholders are filled; without either nothing is.
TEST_F(CamposEmailTest, ACTeFillsItsPlaceholdersWhenNoNFeIsHeld) {
  const std::string modelo = "[EmitNome] [EmitFantasia] [EmitCNPJ] [EmitIE] [DestNome] [DestCNPJCPF] [DestIE] "
                             "[ChaveCTe] [NumeroCT] [EmitCNPJCPF] [NumeroNF]";
  EXPECT_EQ(SubstituirCamposEmail(modelo, monitor),
            "TRANSPORTES SA TRANSP 11222333000181 110042490114 CLIENTE SA 33000167000101 ISENTO "
            "35240511222333000181570010000003211000003210 000000321 [EmitCNPJCPF] [NumeroNF]");
  ctes->itens.clear();
  EXPECT_EQ(SubstituirCamposEmail(modelo, monitor), modelo);
  monitor.OrvoCTe1.reset();
  EXPECT_EQ(SubstituirCamposEmail(modelo, monitor), modelo);
}

}  // namespace
}  // namespace orvo::monitor
