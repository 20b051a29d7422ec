// The window's MDF-e component made at its first use: after the same settings reads, console
// changes and commands, it holds what one made at the start holds, every command answers the same,
// and a settings error comes at the same moment in the same words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mdfe/config/mdfe_configuracoes.h"
#include "mdfe/orvo_mdfe.h"
#include "monitor/core/componente_adiado_test_support.h"
#include "monitor/mdfe/comando_mdfe.h"
#include "monitor/mdfe/monitor_mdfe.h"

namespace orvo::monitor {
namespace {

using teste::Comando;
using teste::kAjustesA;
using teste::kAjustesB;
using teste::kAjustesCapicom;
using teste::kAjustesTempoLimiteRuim;
using teste::kAjustesTemposVazios;
using teste::LerAjustes;
using teste::NoConsole;
using teste::TPassoJanela;
using teste::TRodada;

const teste::TFamiliaAdiada kMDFe = {
    [](TfrmOrvoNfeMonitor& m) { RegistrarComandoMDFe(m); },
    [](TfrmOrvoNfeMonitor& m) { ParteMDFe(m).ComponenteMDFe.Obter(); },
    [](TfrmOrvoNfeMonitor& m) { return ParteMDFe(m).ComponenteMDFe.Criado(); },
    [](TfrmOrvoNfeMonitor& m) {
      TMonitorMDFe& parte = ParteMDFe(m);
      orvo::mdfe::TOrvoMDFe& mdfe = *parte.ComponenteMDFe;
      std::vector<std::string> linhas = teste::RetratoDFe(mdfe.Configuracoes());
      const auto& arquivos = mdfe.Configuracoes().Arquivos();
      linhas.push_back("PathMDFe=" + arquivos.PathMDFe + " PathEvento=" + arquivos.PathEvento);
      linhas.push_back(std::string("DAMDFE=") + (mdfe.DAMDFE() == parte.DAMDFE.get() ? "ligado" : "outro"));
      linhas.push_back(std::string("DAMDFE.MDFe=") + (parte.DAMDFE->OrvoMDFe() == &mdfe ? "ligado" : "outro"));
      linhas.push_back("DAMDFE.PathPDF=" + parte.DAMDFE->PathPDF());
      return linhas;
    },
};

TPassoJanela MDFe(const std::string& texto) { return Comando(ProcessarComandoMDFe, texto); }

struct TCaso {
  const char* Nome;
  std::string Inicial;
  std::vector<TPassoJanela> Passos;
  // Whether the component, made at its first use, is made by the steps themselves.
  bool CriadoPelosPassos;
};

TEST(ComponenteMDFeAdiado, AComponentMadeAtItsFirstUseHoldsAndAnswersWhatOneMadeAtTheStartDoes) {
  const std::vector<TCaso> casos = {
      {"a read with other values", kAjustesA, {LerAjustes(kAjustesB)}, false},
      {"back and forth", kAjustesB, {LerAjustes(kAjustesA), LerAjustes(kAjustesB), LerAjustes(kAjustesA)}, false},
      {"console changes, then a read",
       kAjustesA,
       {NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.cbCryptLib = 0;
          m.AplicarEscolhaBiblioteca(TEscolhaBiblioteca::SSLCryptLib);
        }),
        NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.edtNumSerie = "7a ff 01";
          m.edtNumSerieChange();
        }),
        LerAjustes(kAjustesB)},
       false},
      // The first command after a read is the first use: it runs under the read's settings.
      {"a read, then commands",
       kAjustesA,
       {LerAjustes(kAjustesB), MDFe("MDFE.SetAmbiente(1)"), MDFe("MDFE.SetFormaEmissao(2)"),
        MDFe("MDFE.SetCertificado(/etc/orvo/z.pfx,tres)"), LerAjustes(kAjustesA), MDFe("MDFE.SetAmbiente(2)")},
       true},
      {"empty timing fields show the component's values", kAjustesA, {LerAjustes(kAjustesTemposVazios)}, true},
      {"a library the build lacks",
       kAjustesA,
       {LerAjustes(kAjustesCapicom), NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.cbXmlSignLib = 1;
          m.AplicarEscolhaBiblioteca(TEscolhaBiblioteca::SSLXmlSignLib);
        })},
       true},
      {"a time-out that does not read", kAjustesA, {LerAjustes(kAjustesTempoLimiteRuim), LerAjustes(kAjustesB)}, false},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.Nome);
    const TRodada cedo = teste::Rodar(kMDFe, true, caso.Inicial, caso.Passos);
    const TRodada tarde = teste::Rodar(kMDFe, false, caso.Inicial, caso.Passos);
    EXPECT_EQ(tarde.Passos, cedo.Passos);
    EXPECT_EQ(tarde.Avisos, cedo.Avisos);
    EXPECT_EQ(tarde.Campos, cedo.Campos);
    EXPECT_EQ(tarde.Componente, cedo.Componente);
    EXPECT_EQ(tarde.Criado, caso.CriadoPelosPassos);
  }
}

// A monitor whose settings are read again and again without an MDF-e command makes the component
// at some point rather than keep every step given, and still holds the last read's settings.
TEST(ComponenteMDFeAdiado, ManyReadsWithoutACommandEndInTheComponentWithTheLastSettings) {
  std::vector<TPassoJanela> passos;
  for (int i = 0; i < 100; ++i) passos.push_back(LerAjustes(i % 2 == 0 ? kAjustesB : kAjustesA));
  const TRodada cedo = teste::Rodar(kMDFe, true, kAjustesA, passos);
  const TRodada tarde = teste::Rodar(kMDFe, false, kAjustesA, passos);
  EXPECT_TRUE(tarde.Criado);
  EXPECT_EQ(tarde.Componente, cedo.Componente);
}

}  // namespace
}  // namespace orvo::monitor
