// The MDF-e kinds of the document loading helper, on the window's MDF-e part: a manifest and an
// MDF-e event given as XML text or as their files load into the component (they used to answer
// "Carregamento de ... não disponível"); a missing file is reported, never taken as loaded.
#include <gtest/gtest.h>

#include <string>

#include "mdfe/manifestos.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/orvo_mdfe.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/mdfe/comando_mdfe.h"
#include "monitor/mdfe/monitor_mdfe.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

const char* const kChave = "35261211222333000181580010000000011123456780";

std::string EventoDeCancelamento() {
  return std::string("<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento Id=\"ID110111") +
         kChave + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>" + kChave +
         "</chMDFe><dhEvento>2026-12-29T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
         "<detEvento versaoEvento=\"3.00\"><evCancMDFe><descEvento>Cancelamento</descEvento><nProt>935260000000001</nProt>"
         "<xJust>Viagem desfeita pelo cliente</xJust></evCancMDFe></detEvento></infEvento></eventoMDFe>";
}

TEST(CarregarDFeMDFe, EventsAndManifestsLoadIntoTheComponentAndAMissingFileIsReported) {
  orvo::testing::TempDir programa;
  const std::string anterior = PastaDoPrograma();
  DefinirPastaDoPrograma(programa.path().string());
  {
    TEventLoop loop;
    TfrmOrvoNfeMonitor monitor(loop);
    RegistrarComandoMDFe(monitor);
    orvo::mdfe::TOrvoMDFe& mdfe = *ParteMDFe(monitor).ComponenteMDFe;

    std::string caminho = "antes";
    monitor.CarregarDFe(EventoDeCancelamento(), caminho, TDFeCarregar::tDFeEventoMDFe);
    ASSERT_EQ(mdfe.EventoMDFe().Evento.Count(), 1);
    EXPECT_EQ(mdfe.EventoMDFe().Evento.Items(0)->InfEvento.chMDFe, kChave);
    EXPECT_EQ(caminho, "antes");

    const std::string arquivo = (programa / (std::string(kChave) + "-ped-eve.xml")).string();
    orvo::testing::WriteFileBytes(arquivo, EventoDeCancelamento());
    mdfe.EventoMDFe().Evento.Clear();
    monitor.CarregarDFe(arquivo, caminho, TDFeCarregar::tDFeEventoMDFe);
    EXPECT_EQ(mdfe.EventoMDFe().Evento.Count(), 1);
    EXPECT_EQ(caminho, arquivo);

    // A manifest file that holds an event is no manifest: the kind's message with the reason.
    const std::string erro = orvo::testing::ExceptionMessage(
        [&] { monitor.CarregarDFe(arquivo, caminho, TDFeCarregar::tDFeMDFe); });
    EXPECT_EQ(erro.rfind("Erro ao abrir o arquivo do Manifesto: " + arquivo, 0), 0u) << erro;
    EXPECT_EQ(mdfe.Manifestos().Count(), 0);

    for (TDFeCarregar tipo : {TDFeCarregar::tDFeMDFe, TDFeCarregar::tDFeEventoMDFe}) {
      const std::string ausente = (programa / "nao-existe-mdfe.xml").string();
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { monitor.CarregarDFe(ausente, caminho, tipo); }),
                "Arquivo " + ausente + " não encontrado.");
    }
    EXPECT_EQ(caminho, arquivo);
  }
  DefinirPastaDoPrograma(anterior);
}

}  // namespace
}  // namespace orvo::monitor
