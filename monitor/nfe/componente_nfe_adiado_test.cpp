// The window's NF-e component made at its first use: after the same settings reads, console changes
// and commands, it holds what one made at the start holds, every command answers the same, and a
// settings error comes at the same moment in the same words. The monitor's general commands never
// make it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/core/componente_adiado_test_support.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/orvo_nfe.h"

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

// B with the NF-e's own values of the step: another layout version and the NFC-e security code.
const std::string kAjustesBNFCe = kAjustesB + "[NFCe]\r\nIdToken=000002\r\nToken=CSC-DA-LOJA\r\n";
const std::string kAjustesAVersao = [] {
  std::string a = kAjustesA;
  return a.insert(a.find("[WebService]\r\n") + 14, "Versao=3.10\r\n");
}();

const teste::TFamiliaAdiada kNFe = {
    [](TfrmOrvoNfeMonitor& m) { RegistrarManipuladorNFe(m); },
    [](TfrmOrvoNfeMonitor& m) { ParteNFe(m).ComponenteNFe.Obter(); },
    [](TfrmOrvoNfeMonitor& m) { return ParteNFe(m).ComponenteNFe.Criado(); },
    [](TfrmOrvoNfeMonitor& m) {
      TMonitorNFe& parte = ParteNFe(m);
      orvo::nfe::TOrvoNFe& nfe = *parte.ComponenteNFe;
      const orvo::nfe::TConfiguracoesNFe& conf = nfe.Configuracoes();
      std::vector<std::string> linhas = teste::RetratoDFe(conf);
      const auto& arquivos = conf.Arquivos();
      linhas.push_back("PathNFe=" + arquivos.PathNFe + " PathInu=" + arquivos.PathInu + " PathEvento=" +
                       arquivos.PathEvento);
      linhas.push_back("Salvar=" + std::to_string(arquivos.SalvarEvento) + std::to_string(arquivos.SalvarApenasNFeProcessadas) +
                       std::to_string(arquivos.EmissaoPathNFe));
      linhas.push_back("VersaoDF=" + std::to_string(static_cast<int>(conf.Geral().VersaoDF())));
      linhas.push_back("CSC=" + conf.Geral().IdCSC() + "/" + conf.Geral().CSC());
      linhas.push_back("ForcarTag938=" + std::to_string(static_cast<int>(conf.Geral().ForcarGerarTagRejeicao938)));
      linhas.push_back("Name=" + nfe.Name);
      linhas.push_back(std::string("DANFE=") + (nfe.DANFE() == parte.OrvoNFeDANFeRL1.get() ? "ligado" : "outro"));
      linhas.push_back(std::string("DANFE.NFe=") + (parte.OrvoNFeDANFeRL1->OrvoNFe() == &nfe ? "ligado" : "outro"));
      return linhas;
    },
};

TPassoJanela NFe(const std::string& texto) { return Comando(ExecutarComandoNFe, texto); }

struct TCaso {
  const char* Nome;
  std::string Inicial;
  std::vector<TPassoJanela> Passos;
  // Whether the component, made at its first use, is made by the steps themselves.
  bool CriadoPelosPassos;
};

TEST(ComponenteNFeAdiado, AComponentMadeAtItsFirstUseHoldsAndAnswersWhatOneMadeAtTheStartDoes) {
  const std::vector<TCaso> casos = {
      {"a read with other values", kAjustesAVersao, {LerAjustes(kAjustesBNFCe)}, false},
      {"back and forth", kAjustesBNFCe, {LerAjustes(kAjustesAVersao), LerAjustes(kAjustesBNFCe)}, false},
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
        LerAjustes(kAjustesBNFCe)},
       false},
      // The monitor's own questions answer without the component.
      {"general commands", kAjustesA, {NFe("NFE.Ativo"), NFe("NFE.Versao"), LerAjustes(kAjustesB), NFe("NFE.Ativo")}, false},
      // The first command after a read is the first use: it runs under the read's settings.
      {"a read, then commands",
       kAjustesA,
       {LerAjustes(kAjustesBNFCe), NFe("NFE.SetAmbiente(1)"), NFe("NFE.SetFormaEmissao(5)"),
        NFe("NFE.SetCertificado(/etc/orvo/z.pfx,tres)"), NFe("NFE.CertificadoDataVencimento"),
        LerAjustes(kAjustesA), NFe("NFE.SetAmbiente(2)")},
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
    const TRodada cedo = teste::Rodar(kNFe, true, caso.Inicial, caso.Passos);
    const TRodada tarde = teste::Rodar(kNFe, false, caso.Inicial, caso.Passos);
    EXPECT_EQ(tarde.Passos, cedo.Passos);
    EXPECT_EQ(tarde.Avisos, cedo.Avisos);
    EXPECT_EQ(tarde.Campos, cedo.Campos);
    EXPECT_EQ(tarde.Componente, cedo.Componente);
    EXPECT_EQ(tarde.Criado, caso.CriadoPelosPassos);
  }
}

}  // namespace
}  // namespace orvo::monitor
