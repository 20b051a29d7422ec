// The window's SAT component made at its first use: the settings reads and the console's changes
// give it nothing to keep (each command sets it from the settings file), so every command answers
// as one made at the start does, and the component holds the same settings, library and receipt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/core/componente_adiado_test_support.h"
#include "monitor/sat/comando_sat.h"
#include "monitor/sat/respostas_sat_test_support.h"
#include "sat/sat.h"

namespace orvo::monitor {
namespace {

using teste::Comando;
using teste::LerAjustes;
using teste::TPassoJanela;
using teste::TRodada;

const std::string kAjustesSAT =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[SAT]\r\nModelo=1\r\nNomeDLL=/opt/orvo/nenhuma/libsat.so\r\nCodAtivacao=123456789\r\nAssinatura=da-loja\r\n"
    "NumCaixa=7\r\n";
const std::string kAjustesSATOutra =
    "[VestrelNFe]\r\nIntervalo=50\r\n"
    "[SAT]\r\nModelo=2\r\nNomeDLL=/opt/orvo/outra/libmfe.so\r\nNumCaixa=3\r\n";

const teste::TFamiliaAdiada kSAT = {
    [](TfrmOrvoNfeMonitor& m) { RegistrarComandoSAT(m, teste::ExtratoDoRolo()); },
    [](TfrmOrvoNfeMonitor& m) { m.Parte<TMonitorSAT>()->OrvoSAT1.Obter(); },
    [](TfrmOrvoNfeMonitor& m) { return m.Parte<TMonitorSAT>()->OrvoSAT1.Criado(); },
    [](TfrmOrvoNfeMonitor& m) {
      TMonitorSAT& parte = *m.Parte<TMonitorSAT>();
      orvo::sat::TOrvoSAT& sat = *parte.OrvoSAT1;
      return std::vector<std::string>{
          "NomeDLL=" + sat.NomeDLL(),
          "ArqLOG=" + sat.ArqLOG,
          "emit_CNPJ=" + sat.Config().emit_CNPJ,
          "ide_numeroCaixa=" + std::to_string(sat.Config().ide_numeroCaixa),
          std::string("Extrato=") + (sat.Extrato() == &parte.OrvoSATExtratoFortes1 ? "ligado" : "outro"),
          std::string("Eventos=") + (sat.OnGetcodigoDeAtivacao && sat.OnGetsignAC && sat.OnGravarLog ? "janela" : "nenhum"),
      };
    },
};

TPassoJanela SAT(const std::string& texto) { return Comando(ProcessarComandoSAT, texto); }

TEST(ComponenteSATAdiado, EveryCommandAnswersAsWithAComponentMadeAtTheStart) {
  const struct {
    const char* Nome;
    std::vector<TPassoJanela> Passos;
    bool CriadoPelosPassos;
  } casos[] = {
      {"settings reads alone", {LerAjustes(kAjustesSATOutra), LerAjustes(kAjustesSAT)}, false},
      // The probe asks nothing of the component.
      {"the probe first", {SAT("SAT.aberto"), LerAjustes(kAjustesSATOutra)}, false},
      // A sale and a cancellation that fail (no library, no file) say why in the same words.
      {"a sale and a cancellation after a read",
       {LerAjustes(kAjustesSATOutra), SAT("SAT.criarenviar(venda-que-nao-existe.ini)"),
        SAT("SAT.cancelar(cfe-que-nao-existe.xml)"), SAT("SAT.imprimir(cfe-que-nao-existe.xml)")},
       true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Nome);
    const TRodada cedo = teste::Rodar(kSAT, true, kAjustesSAT, caso.Passos);
    const TRodada tarde = teste::Rodar(kSAT, false, kAjustesSAT, caso.Passos);
    EXPECT_EQ(tarde.Passos, cedo.Passos);
    EXPECT_EQ(tarde.Avisos, cedo.Avisos);
    EXPECT_EQ(tarde.Componente, cedo.Componente);
    EXPECT_EQ(tarde.Criado, caso.CriadoPelosPassos);
  }
}

}  // namespace
}  // namespace orvo::monitor
