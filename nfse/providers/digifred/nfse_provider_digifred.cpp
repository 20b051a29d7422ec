// nfse/providers/digifred/nfse_provider_digifred.cpp — Digifred's ABRASF 2.00 settings, writer and
// client.
#include "nfse/providers/digifred/nfse_provider_digifred.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"
#include "nfse/providers/isslegal/nfse_provider_isslegal.h"

namespace orvo::nfse {
namespace {

// The layout's service shape under the prefix "ns2".
TFormaAbrasf2 FormaDigifred() {
  TFormaAbrasf2 forma = FormaServicoAbrasf2();
  forma.Prefixo = "ns2";
  return forma;
}

}  // namespace

void TNFSeW_Digifred200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoEmissao = TOrvoTipoCampo::tcDatHor;
  FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  FormatoAliq = TOrvoTipoCampo::tcDe2;
  NrOcorrCodigoPaisServico = -1;
}

// The Body's content, the escaped answer decoded, its declaration out.
TOrvoNFSeXWebserviceDigifred200::TOrvoNFSeXWebserviceDigifred200(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                 const std::string& AURL, const std::string& AMethod,
                                                                 const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaDigifred(),
                                           OperacoesAbrasf2(), LimpezaISSLegal()) {}

void TOrvoNFSeProviderDigifred200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

}  // namespace orvo::nfse
