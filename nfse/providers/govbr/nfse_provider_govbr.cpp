// nfse/providers/govbr/nfse_provider_govbr.cpp — GovBr's settings, its writer options and its
// client table.
//
// Ids named "id"; each RPS and the cancellation signed (the batch element is not); the connection
// made without the client certificate (signing still uses it). The RPS always carries "Aliquota"
// and writes a withheld ISS after "ValorLiquidoNfse" only. Each operation "tem:<Operation>" holds
// the message escaped in "tem:xmlEnvio"; "tem" is declared on the envelope as the GovBr service
// namespace, and the SOAP action is that namespace + "INFSEGeracao/" (send, cancel) or
// "INFSEConsultas/" (the queries) + the operation; the answer comes in "outputXML".
#include "nfse/providers/govbr/nfse_provider_govbr.h"

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

const TOperacaoCliente kOperacoesGovBr[] = {
    {TMetodo::tmRecepcionar, "tem:RecepcionarLoteRps", TLocalNameSpace::Envelope, "INFSEGeracao/RecepcionarLoteRps",
     "", "tem:xmlEnvio", TEmpacotamento::Escapado, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "tem:ConsultarLoteRps", TLocalNameSpace::Envelope, "INFSEConsultas/ConsultarLoteRps",
     "", "tem:xmlEnvio", TEmpacotamento::Escapado, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "tem:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope,
     "INFSEConsultas/ConsultarSituacaoLoteRps", "", "tem:xmlEnvio", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfsePorRps", TLocalNameSpace::Envelope,
     "INFSEConsultas/ConsultarNfsePorRps", "", "tem:xmlEnvio", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "tem:ConsultarNfse", TLocalNameSpace::Envelope, "INFSEConsultas/ConsultarNfse", "",
     "tem:xmlEnvio", TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "tem:CancelarNfse", TLocalNameSpace::Envelope, "INFSEGeracao/CancelarNfse", "",
     "tem:xmlEnvio", TEmpacotamento::Escapado, {"outputXML", "CancelarNfseResposta"}},
};

// The replies are read as they come: the base step only.
const TTabelaCliente kClienteGovBr{kOperacoesGovBr, kNameSpaceGovBr, {}};

const std::string kDeclaracaoGovBr = std::string(" xmlns:tem=\"") + kNameSpaceGovBr + "\"";

void AjustarEscritaGovBr(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.NrOcorrAliquota = 1;
  w.NrOcorrValorISSRetido_1 = -1;
  w.NrOcorrValorISSRetido_2 = 0;
}

void ConfigurarGovBr(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().Identificador = "id";
  p.ConfigGeral().UseCertificateHTTP = false;
  p.ConfigAssinar().Rps = true;
  p.ConfigAssinar().CancelarNFSe = true;
}

}  // namespace

const TOrvoNFSeProviderGovBr::TLinha kLinhaGovBr{
    .Configurar = &ConfigurarGovBr,
    .AjustarEscrita = &AjustarEscritaGovBr,
    .Cliente = &kClienteGovBr,
    .Declaracao = kDeclaracaoGovBr,
};

}  // namespace orvo::nfse
