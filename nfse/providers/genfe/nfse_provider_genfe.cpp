// nfse/providers/genfe/nfse_provider_genfe.cpp — geNFe's settings and its client table.
//
// Ids named "id"; every message but the NFS-e query signed; the connection made without the client
// certificate (signing still uses it). Each operation "ns1:<Operation>Request" declares "ns1" as
// "urn:NFSE" in its own start tag and holds the message escaped in "inputXML"; the SOAP action is
// "urn:NFSE#<Operation>"; the answer comes in "outputXML". The batch spells "RPS" in capitals.
#include "nfse/providers/genfe/nfse_provider_genfe.h"

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteGeNFe() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "ns1:RecepcionarLoteRPSRequest", TLocalNameSpace::Elemento, "RecepcionarLoteRPS", "",
     "inputXML", TEmpacotamento::Escapado, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "ns1:ConsultarLoteRpsRequest", TLocalNameSpace::Elemento, "ConsultarLoteRps", "",
     "inputXML", TEmpacotamento::Escapado, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ns1:ConsultarSituacaoLoteRpsRequest", TLocalNameSpace::Elemento,
     "ConsultarSituacaoLoteRps", "", "inputXML", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ns1:ConsultarNfseRpsRequest", TLocalNameSpace::Elemento, "ConsultarNfseRps", "",
     "inputXML", TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ns1:ConsultarNfseRequest", TLocalNameSpace::Elemento, "ConsultarNfse", "", "inputXML",
     TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "ns1:CancelarNfseRequest", TLocalNameSpace::Elemento, "CancelarNfse", "", "inputXML",
     TEmpacotamento::Escapado, {"outputXML", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The replies are read as they come: the base step only.
const TTabelaCliente kClienteGeNFe{OperacoesDoClienteGeNFe, "urn:NFSE#", {}};

void ConfigurargeNFe(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().Identificador = "id";
  p.ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = true;
}

void AjustarEscritageNFe(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
}

}  // namespace

const TOrvoNFSeProvidergeNFe::TLinha kLinhageNFe{
    .Configurar = &ConfigurargeNFe,
    .AjustarEscrita = &AjustarEscritageNFe,
    .Cliente = &kClienteGeNFe,
    .Declaracao = " xmlns:ns1=\"urn:NFSE\"",
};

}  // namespace orvo::nfse
