// The NFSE handler's pieces: the send mode of a synchronous emission, a note's file name as the
// answer gives it, and the answer block's layout.
#include "monitor/nfse/comando_nfse.h"

#include <gtest/gtest.h>

#include <string>

#include "monitor/core/util_unit.h"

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

}  // namespace
}  // namespace orvo::monitor
