// The window's CT-e component made at its first use: after the same settings reads, console changes
// and commands, it holds what one made at the start holds, every command answers the same, and a
// settings error comes at the same moment in the same words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cte/config/cte_configuracoes.h"
#include "cte/orvo_cte.h"
#include "monitor/core/componente_adiado_test_support.h"
#include "monitor/cte/comando_cte.h"
#include "monitor/cte/monitor_cte.h"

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

const teste::TFamiliaAdiada kCTe = {
    [](TfrmOrvoNfeMonitor& m) { RegistrarComandoCTe(m); },
    [](TfrmOrvoNfeMonitor& m) { ParteCTe(m).ComponenteCTe.Obter(); },
    [](TfrmOrvoNfeMonitor& m) { return ParteCTe(m).ComponenteCTe.Criado(); },
    [](TfrmOrvoNfeMonitor& m) {
      TMonitorCTe& parte = ParteCTe(m);
      orvo::cte::TOrvoCTe& cte = *parte.ComponenteCTe;
      std::vector<std::string> linhas = teste::RetratoDFe(cte.Configuracoes());
      const auto& arquivos = cte.Configuracoes().Arquivos();
      linhas.push_back("PathCTe=" + arquivos.PathCTe + " PathEvento=" + arquivos.PathEvento +
                       " PathInu=" + arquivos.PathInu);
      linhas.push_back(std::string("DACTE=") + (cte.DACTE() == parte.DACTe.get() ? "ligado" : "outro"));
      linhas.push_back(std::string("DACTE.CTe=") + (parte.DACTe->OrvoCTE() == &cte ? "ligado" : "outro"));
      linhas.push_back(std::string("Log=") + (cte.OnGerarLog ? "janela" : "nenhum"));
      return linhas;
    },
};

TPassoJanela CTe(const std::string& texto) { return Comando(ProcessarComandoCTe, texto); }

struct TCaso {
  const char* Nome;
  std::string Inicial;
  std::vector<TPassoJanela> Passos;
  // Whether the component, made at its first use, is made by the steps themselves.
  bool CriadoPelosPassos;
};

TEST(ComponenteCTeAdiado, AComponentMadeAtItsFirstUseHoldsAndAnswersWhatOneMadeAtTheStartDoes) {
  const std::vector<TCaso> casos = {
      {"a read with other values", kAjustesA, {LerAjustes(kAjustesB)}, false},
      {"back and forth", kAjustesB, {LerAjustes(kAjustesA), LerAjustes(kAjustesB), LerAjustes(kAjustesA)}, false},
      {"console changes, then a read",
       kAjustesA,
       {NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.cbHttpLib = 0;
          m.AplicarEscolhaBiblioteca(TEscolhaBiblioteca::SSLHttpLib);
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
       {LerAjustes(kAjustesB), CTe("CTE.SetAmbiente(1)"), CTe("CTE.SetFormaEmissao(5)"),
        CTe("CTE.CertificadoDataVencimento"), LerAjustes(kAjustesA), CTe("CTE.SetAmbiente(2)")},
       true},
      {"empty timing fields show the component's values", kAjustesA, {LerAjustes(kAjustesTemposVazios)}, true},
      // The refused library is said by the read and by the console as before, at the same step.
      {"a library the build lacks",
       kAjustesA,
       {LerAjustes(kAjustesCapicom), NoConsole([](TfrmOrvoNfeMonitor& m) {
          m.Controles.cbXmlSignLib = 1;
          m.AplicarEscolhaBiblioteca(TEscolhaBiblioteca::SSLXmlSignLib);
        })},
       true},
      // A time-out that does not read ends the read at its step, before the component takes any
      // of that step's values; the next read goes on.
      {"a time-out that does not read",
       kAjustesA,
       {LerAjustes(kAjustesTempoLimiteRuim), LerAjustes(kAjustesB)},
       false},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.Nome);
    const TRodada cedo = teste::Rodar(kCTe, true, caso.Inicial, caso.Passos);
    const TRodada tarde = teste::Rodar(kCTe, false, caso.Inicial, caso.Passos);
    EXPECT_EQ(tarde.Passos, cedo.Passos);
    EXPECT_EQ(tarde.Avisos, cedo.Avisos);
    EXPECT_EQ(tarde.Campos, cedo.Campos);
    EXPECT_EQ(tarde.Componente, cedo.Componente);
    EXPECT_EQ(tarde.Criado, caso.CriadoPelosPassos);
  }
}

// A start and a read without a CT-e command leave the component unmade; made then, it holds the
// last read's values, and the refusals name what was refused.
TEST(ComponenteCTeAdiado, TheComponentWaitsForItsFirstUseAndTakesTheSettingsInForce) {
  const TRodada r = teste::Rodar(kCTe, false, kAjustesA,
                                 {LerAjustes(kAjustesB), LerAjustes(kAjustesCapicom), LerAjustes(kAjustesTempoLimiteRuim)});
  ASSERT_EQ(r.Passos.size(), 3u);
  EXPECT_EQ(r.Passos[0], "lido");
  EXPECT_NE(r.Passos[1].find("libCapicom"), std::string::npos) << r.Passos[1];
  EXPECT_NE(r.Passos[2].find("[WebService] Timeout=\"cinco\""), std::string::npos) << r.Passos[2];
  const TRodada so_b = teste::Rodar(kCTe, false, kAjustesA, {LerAjustes(kAjustesB)});
  EXPECT_FALSE(so_b.Criado);
  const std::vector<std::string>& c = so_b.Componente;
  for (const char* esperado : {"UF=MG", "Ambiente=0", "TimeOut=9000", "AguardarConsultaRet=7000", "Tentativas=9",
                               "ArquivoPFX=/etc/orvo/b.pfx", "PathSalvar=/var/orvo/trocas/",
                               "IniServicos=/etc/orvo/servicos.ini", "Proxy=proxy.loja:3128 caixa/"})
    EXPECT_NE(std::find(c.begin(), c.end(), esperado), c.end()) << esperado;
}

// A time-out out of its range ends the load at the web-service step before any of the step's
// values reach a component (made at the start or not): the state, environment and timing stay
// those of the read before.
TEST(ComponenteCTeAdiado, AStepWhoseTimeOutIsOutOfRangeLeavesTheComponentAsItWas) {
  const std::string fora_da_faixa = "[VestrelNFe]\r\nIntervalo=50\r\n"
                                    "[WebService]\r\nUF=BA\r\nAmbiente=0\r\nTimeout=500\r\nAguardar=9\r\n";
  for (const bool desde_a_partida : {true, false}) {
    SCOPED_TRACE(desde_a_partida ? "made at the start" : "made at its first use");
    const TRodada antes = teste::Rodar(kCTe, desde_a_partida, kAjustesA, {});
    const TRodada r = teste::Rodar(kCTe, desde_a_partida, kAjustesA, {LerAjustes(fora_da_faixa)});
    ASSERT_EQ(r.Passos.size(), 1u);
    EXPECT_NE(r.Passos[0].find("[WebService] Timeout=\"500\""), std::string::npos) << r.Passos[0];
    const std::vector<std::string>& c = r.Componente;
    for (const std::string& linha : antes.Componente) {
      if (linha.starts_with("UF=") || linha.starts_with("Ambiente=") || linha.starts_with("TimeOut=") ||
          linha.starts_with("AguardarConsultaRet=")) {
        EXPECT_NE(std::find(c.begin(), c.end(), linha), c.end()) << linha;
      }
    }
  }
}

// A monitor whose settings are read again and again without a CT-e command makes the component at
// some point rather than keep every step given, and still holds the last read's settings.
TEST(ComponenteCTeAdiado, ManyReadsWithoutACommandEndInTheComponentWithTheLastSettings) {
  std::vector<TPassoJanela> passos;
  for (int i = 0; i < 100; ++i) passos.push_back(LerAjustes(i % 2 == 0 ? kAjustesB : kAjustesA));
  const TRodada cedo = teste::Rodar(kCTe, true, kAjustesA, passos);
  const TRodada tarde = teste::Rodar(kCTe, false, kAjustesA, passos);
  EXPECT_TRUE(tarde.Criado);
  EXPECT_EQ(tarde.Componente, cedo.Componente);
}

}  // namespace
}  // namespace orvo::monitor
