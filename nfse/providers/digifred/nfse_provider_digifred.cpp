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

// The Body's content, the escaped answer decoded, its declaration out.
const TTabelaAbrasf2DaChamada& TabelaDigifred() {
  static const TTabelaAbrasf2DaChamada tabela(FormaDigifred(), OperacoesAbrasf2(), LimpezaISSLegal());
  return tabela;
}

void AjustarEscritaDigifred200(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = TOrvoTipoCampo::tcDatHor;
  w.FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrCodigoPaisServico = -1;
}

void ConfigurarDigifred200(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

}  // namespace

const TOrvoNFSeProviderDigifred200::TLinha kLinhaDigifred200{
    .Configurar = &ConfigurarDigifred200,
    .AjustarEscrita = &AjustarEscritaDigifred200,
    .Cliente = &TabelaDigifred().Tabela(),
    .Declaracao = TabelaDigifred().Declaracao(),
};

}  // namespace orvo::nfse
