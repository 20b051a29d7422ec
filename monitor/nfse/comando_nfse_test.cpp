// The NFSE handler's pieces: the send mode of a synchronous emission and of each MetodoEnvio, a note's file name as the
// answer gives it, and the answer block's layout.
#include "monitor/nfse/comando_nfse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "monitor/core/util_unit.h"
#include "monitor/nfse/comando_nfse_test_support.h"
#include "nfse/nfse_danfse_class.h"

namespace orvo::monitor {
namespace {

using orvo::nfse::TmodoEnvio;
using orvo::nfse::TnfseProvedor;

TEST(ComandoNFSe, SendModeProviderRowsFirstThenTheTrimmedMunicipality) {
  struct Caso {
    TnfseProvedor provedor;
    std::string municipio;
    TmodoEnvio modo;
  };
  for (const Caso& caso : {
           Caso{TnfseProvedor::proPronim, "3550308", TmodoEnvio::meUnitario},
           Caso{TnfseProvedor::proPadraoNacional, "", TmodoEnvio::meUnitario},
           Caso{TnfseProvedor::proFiorilli, "9999999", TmodoEnvio::meUnitario},
           Caso{TnfseProvedor::proFiorilli, "3546405", TmodoEnvio::meUnitario},
           Caso{TnfseProvedor::proBetha, "4118402", TmodoEnvio::meUnitario},
           Caso{TnfseProvedor::proBetha, " 3547304 ", TmodoEnvio::meUnitario},
           Caso{TnfseProvedor::proBetha, "3537602", TmodoEnvio::meUnitario},
           Caso{TnfseProvedor::proBetha, "3546405", TmodoEnvio::meUnitario},
           Caso{TnfseProvedor::proBetha, "3550308", TmodoEnvio::meLoteSincrono},
           Caso{TnfseProvedor::proBetha, "41184020", TmodoEnvio::meLoteSincrono},
           Caso{TnfseProvedor::proNenhum, "", TmodoEnvio::meLoteSincrono},
       }) {
    SCOPED_TRACE(std::to_string(static_cast<int>(caso.provedor)) + " [" + caso.municipio + "]");
    EXPECT_EQ(ModoEnvioSincronoNFSe(caso.provedor, caso.municipio), caso.modo);
  }
}

using orvo::nfse::TOrvoNFSeXServicosDispobilizados;

// The sends a provider offers: the asynchronous batch, the synchronous batch, the unit send.
TOrvoNFSeXServicosDispobilizados Servicos(bool lote, bool sincrono, bool unitario) {
  TOrvoNFSeXServicosDispobilizados s;
  s.EnviarLoteAssincrono = lote;
  s.EnviarLoteSincrono = sincrono;
  s.EnviarUnitario = unitario;
  return s;
}

// The mode each MetodoEnvio sends in, by what the provider offers: a mode the provider lacks is no
// mode (the catalogue lists none such), the synchronous send of a provider with the unit send alone
// is the unit send, and the modes of a provider-version are those of its municipalities and any other.
TEST(ComandoNFSe, EachMetodoEnvioSendsInAModeTheProviderOffers) {
  struct Caso {
    int metodo;
    TnfseProvedor provedor;
    TOrvoNFSeXServicosDispobilizados servicos;
    std::string municipio;
    std::optional<TmodoEnvio> modo;
  };
  for (const Caso& caso : {
           Caso{1, TnfseProvedor::proBetha, Servicos(true, true, true), "3550308", TmodoEnvio::meLoteAssincrono},
           Caso{2, TnfseProvedor::proBetha, Servicos(true, true, true), "3550308", TmodoEnvio::meLoteAssincrono},
           Caso{1, TnfseProvedor::proPadraoNacional, Servicos(false, false, true), "", std::nullopt},
           Caso{0, TnfseProvedor::proBetha, Servicos(true, true, true), "3550308", TmodoEnvio::meLoteSincrono},
           Caso{0, TnfseProvedor::proBetha, Servicos(true, true, true), "3547304", TmodoEnvio::meUnitario},
           Caso{0, TnfseProvedor::proBetha, Servicos(true, true, false), "3547304", std::nullopt},
           Caso{0, TnfseProvedor::proIPM, Servicos(false, false, true), "3550308", TmodoEnvio::meUnitario},
           Caso{0, TnfseProvedor::proFiorilli, Servicos(true, true, true), "3550308", TmodoEnvio::meUnitario},
           Caso{0, TnfseProvedor::proHM2, Servicos(true, false, false), "2601102", std::nullopt},
       }) {
    SCOPED_TRACE(std::to_string(caso.metodo) + " " + std::to_string(static_cast<int>(caso.provedor)) + " [" +
                 caso.municipio + "]");
    EXPECT_EQ(ModoEnvioCriarEnviarNFSe(caso.metodo, caso.provedor, caso.servicos, caso.municipio), caso.modo);
  }
  using Modos = std::set<TmodoEnvio>;
  EXPECT_EQ(ModosEnvioCriarEnviarNFSe(TnfseProvedor::proBetha, Servicos(true, true, true), {"3550308"}),
            (Modos{TmodoEnvio::meLoteAssincrono, TmodoEnvio::meLoteSincrono}));
  EXPECT_EQ(ModosEnvioCriarEnviarNFSe(TnfseProvedor::proBetha, Servicos(true, true, true), {"3550308", "3537602"}),
            (Modos{TmodoEnvio::meLoteAssincrono, TmodoEnvio::meLoteSincrono, TmodoEnvio::meUnitario}));
  EXPECT_EQ(ModosEnvioCriarEnviarNFSe(TnfseProvedor::proPronim, Servicos(true, true, true), {}),
            (Modos{TmodoEnvio::meLoteAssincrono, TmodoEnvio::meUnitario}));
  EXPECT_EQ(ModosEnvioCriarEnviarNFSe(TnfseProvedor::proHM2, Servicos(true, false, false), {}),
            (Modos{TmodoEnvio::meLoteAssincrono}));
  // Agili's batch takes two RPS at least: the one RPS of the command goes alone, never as a batch.
  EXPECT_EQ(ModoEnvioCriarEnviarNFSe(1, TnfseProvedor::proAgili, Servicos(true, false, true), "5108956", 2),
            std::nullopt);
  EXPECT_EQ(ModosEnvioCriarEnviarNFSe(TnfseProvedor::proAgili, Servicos(true, false, true), {}, 2),
            (Modos{TmodoEnvio::meUnitario}));
}

// A MetodoEnvio that has no mode is refused naming the mode the provider sends in and the setting
// that chooses it; one that has a mode is not refused.
TEST(ComandoNFSe, AMetodoEnvioWithoutAModeIsRefusedNamingTheOneThatSends) {
  struct Caso {
    int metodo;
    TnfseProvedor provedor;
    TOrvoNFSeXServicosDispobilizados servicos;
    std::string municipio;
    std::string recusa;
  };
  for (const Caso& caso : {
           Caso{0, TnfseProvedor::proHM2, Servicos(true, false, false), "2601102",
                "O provedor X envia só pelo lote assíncrono, sem envio síncrono: use o envio assíncrono em lote "
                "(MetodoEnvio=1)"},
           Caso{1, TnfseProvedor::proHM2, Servicos(true, false, false), "2601102", ""},
           Caso{1, TnfseProvedor::proPadraoNacional, Servicos(false, false, true), "",
                "O provedor X não tem envio assíncrono em lote: use o envio síncrono (MetodoEnvio=0)"},
           Caso{-1, TnfseProvedor::proPadraoNacional, Servicos(false, false, true), "",
                "O provedor X não tem envio assíncrono em lote: use o envio síncrono (MetodoEnvio=0)"},
           Caso{0, TnfseProvedor::proPadraoNacional, Servicos(false, false, true), "", ""},
           Caso{0, TnfseProvedor::proBetha, Servicos(true, true, false), " 3547304 ",
                "O provedor X não tem o envio unitário que o envio síncrono usa no município 3547304: use o envio "
                "assíncrono em lote (MetodoEnvio=1)"},
           Caso{0, TnfseProvedor::proBetha, Servicos(true, true, false), "3550308", ""},
           Caso{0, TnfseProvedor::proBetha, Servicos(false, false, false), "3550308",
                "O provedor X não tem envio síncrono nem envio assíncrono em lote: o RPS não pode ser enviado a ele"},
           Caso{1, TnfseProvedor::proBetha, Servicos(false, false, false), "3550308",
                "O provedor X não tem envio síncrono nem envio assíncrono em lote: o RPS não pode ser enviado a ele"},
       }) {
    SCOPED_TRACE(std::to_string(caso.metodo) + " " + std::to_string(static_cast<int>(caso.provedor)) + " [" +
                 caso.municipio + "]");
    EXPECT_EQ(RecusaDoMetodoEnvioNFSe(caso.metodo, caso.provedor, caso.servicos, caso.municipio, "X"), caso.recusa);
  }
  // A batch that takes two RPS or more never takes the command's one; its single send does.
  EXPECT_EQ(RecusaDoMetodoEnvioNFSe(1, TnfseProvedor::proAgili, Servicos(true, false, true), "5108956", "Agili", 2),
            "O provedor Agili só recebe lotes de 2 RPS ou mais, e o comando envia um: use o envio síncrono (MetodoEnvio=0)");
  EXPECT_EQ(RecusaDoMetodoEnvioNFSe(0, TnfseProvedor::proAgili, Servicos(true, false, true), "5108956", "Agili", 2), "");
}

TEST(ComandoNFSe, RelativeNameDropsTheFirstProgramFolderInAnyCase) {
  const std::string anterior = PastaDoPrograma();
  DefinirPastaDoPrograma("/opt/Orvo/");
  struct Caso {
    std::string nome, relativo;
  };
  for (const Caso& caso : {
           Caso{"/opt/Orvo/NFs/123-nfse.xml", "NFs/123-nfse.xml"},
           Caso{" \t/OPT/orvo/NFs/123-nfse.xml\r\n", "NFs/123-nfse.xml"},
           Caso{"/opt/Orvo/NFs/opt/Orvo/x.xml", "NFs/opt/Orvo/x.xml"},
           Caso{"/srv/notas/123-nfse.xml", "/srv/notas/123-nfse.xml"},
           Caso{"", ""},
       }) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(NomeArquivoRelativoNFSe(caso.nome), caso.relativo);
  }
  DefinirPastaDoPrograma(anterior);
}

TEST(ComandoNFSe, BlockHasTheEqualsSignInColumnElevenAndNoFinalBreak) {
  EXPECT_EQ(BlocoRespostaNFSe({{"Sucesso", "1"}, {"Protocolo", "77"}, {"Codigo", ""}}),
            "Sucesso   = 1\r\nProtocolo = 77\r\nCodigo    = ");
}

// A DANFSe printer that notes, for each note printed on paper, whether the window was shown.
class TDANFSeGravador : public orvo::nfse::TOrvoNFSeXDANFSeClass {
 public:
  explicit TDANFSeGravador(const TfrmOrvoNfeMonitor& AMonitor) : FMonitor(AMonitor) {}
  void ImprimirDANFSe(const orvo::nfse::TNFSe* /*NFSe*/) override { Visivel.push_back(FMonitor.Visivel()); }
  std::vector<bool> Visivel;

 private:
  const TfrmOrvoNfeMonitor& FMonitor;
};

// Printing on paper after a send shows the window while the notes print and hides it to the
// tray afterwards, also when it was shown before.
TEST(ComandoNFSe, PrintingOnPaperShowsTheWindowWhileItPrints) {
  teste::MonitorNoNacional nacional({{"DANFE", {{"MostraPreview", "1"}, {"Modelo", "0"}}}});
  TfrmOrvoNfeMonitor& monitor = nacional.Programa.Monitor();
  TDANFSeGravador danfse(monitor);
  for (const bool visivel_antes : {false, true}) {
    SCOPED_TRACE(visivel_antes ? "shown before" : "hidden before");
    danfse.Visivel.clear();
    ComponenteNFSeX(monitor).SetDANFSE(&danfse);
    if (visivel_antes) monitor.Restaurar1Click();
    else monitor.Ocultar1Click();
    const std::string resposta = nacional.CriarEnviar();
    EXPECT_NE(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
    EXPECT_EQ(danfse.Visivel, std::vector<bool>{true});
    EXPECT_FALSE(monitor.Visivel());
    EXPECT_TRUE(danfse.MostraPreview);
  }
  ComponenteNFSeX(monitor).SetDANFSE(nullptr);
}

// The console's "Imprimir NFSe" of a note the component saved prints it and, as NFSE.Imprimir,
// leaves no note in the component for the next command.
TEST(ComandoNFSe, TheConsolesPrintLeavesNoNoteInTheComponent) {
  teste::MonitorNoNacional nacional;
  const std::string resposta = nacional.CriarEnviar();
  const size_t linha = resposta.find("Arquivo   = ");
  ASSERT_NE(linha, std::string::npos) << resposta;
  const std::string nome = resposta.substr(linha + 12, resposta.find("\r\n", linha) - linha - 12);
  const std::filesystem::path arquivo =
      std::filesystem::path(nome).is_absolute() ? std::filesystem::path(nome) : nacional.Programa.Pasta() / nome;
  TfrmOrvoNfeMonitor& monitor = nacional.Programa.Monitor();
  const TResultadoAcao resultado = ImprimirNFSeDoConsole(monitor, {arquivo.string()});
  EXPECT_TRUE(std::filesystem::exists(resultado.ArquivoPDF)) << resultado.ArquivoPDF;
  EXPECT_EQ(ComponenteNFSeX(monitor).NotasFiscais().Count(), 0);
}

// The component is configured before every command; the same security libraries are not set
// again, so consecutive sends go over the one connection the service accepted (and the system's
// trusted roots are read once). A library choice changed meanwhile reaches the component at the
// next command.
TEST(ComandoNFSe, ConsecutiveSendsKeepTheConnectionToTheService) {
  teste::MonitorNoNacional nacional;
  for (int i = 0; i < 3; ++i) {
    const std::string resposta = nacional.CriarEnviar();
    EXPECT_NE(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
    // The first DPS is checked by the stand-in, which then closes; the others are answered at
    // once over a connection it keeps.
    if (i == 0) nacional.Servico.ResponderDeImediato();
  }
  const auto pedidos = nacional.Servico.Servico().Servidor.Requests();
  ASSERT_EQ(pedidos.size(), 3u);
  EXPECT_EQ(pedidos[2].connection, pedidos[1].connection);

  TfrmOrvoNfeMonitor& monitor = nacional.Programa.Monitor();
  monitor.Controles.cbHttpLib = static_cast<int32_t>(orvo::dfe::httpNone);
  nacional.CriarEnviar();
  EXPECT_EQ(ComponenteNFSeX(monitor).Configuracoes().Geral().SSLHttpLib(), orvo::dfe::httpNone);
}

}  // namespace
}  // namespace orvo::monitor
