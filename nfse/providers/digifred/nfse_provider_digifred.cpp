// nfse/providers/digifred/nfse_provider_digifred.cpp — Digifred's ABRASF 2.00 settings, writer and
// client.
//
// The layout's service shape with the operation element "ns2:<Operation>Request" ("ns2" bound to
// the layout's service base on the envelope) holding "nfseCabecMsg" and "nfseDadosMsg", both
// escaped; the action the service base + "/<Operation>"; the answer escaped in "outputXML". The
// RPS, the batch, the unit send, the cancellation and the substitution's RPS are signed; the range
// query always sends its final number. The RPS writes issue and competence as date-time, rates
// with two decimals and never the service's country.
//
// 2.00 is a row of the ABRASF 2.0x family: its settings, the writer's options and the client table
// are data (nfse_provider_digifred.cpp).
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

// The Body's content, the escaped answer decoded, its declaration out; the table made at the first
// call.
TTabelaDaLinha TabelaDigifred() {
  static const TTabelaAbrasf2DaChamada tabela(FormaDigifred(), OperacoesAbrasf2(), LimpezaISSLegal());
  return {&tabela.Tabela(), tabela.Declaracao()};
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
    .ClienteFeitoNoPrimeiroUso = &TabelaDigifred,
};

}  // namespace orvo::nfse
