// nfse/providers/issrecife/nfse_provider_issrecife.cpp — Recife's settings, writer options, client
// and unit reply.
#include "nfse/providers/issrecife/nfse_provider_issrecife.h"

#include "foundation/util_strings.h"
#include "nfse/nfse_provider.h"

namespace orvo::nfse {

namespace {

std::string ElementoRecife(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                           const std::string& ACabecalho, const std::string& AMensagem) {
  const std::string abrasf1 = AOwner.Provider() ? AOwner.Provider()->ConfigMsgDados().GerarNFSe.xmlns : "";
  if (AOperacao.Metodo != TMetodo::tmGerar || abrasf1.empty())
    return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, AMensagem);
  // The request in Recife's namespace, each RPS body in the layout's, as Recife's schema takes them.
  const std::string enviada = MensagemUnitariaNoNameSpaceDaCidade(
      AMensagem, abrasf1, "xmlns:ns2=\"" + abrasf1 + "\" xmlns=\"" + kNameSpaceEsquemaRecife + "\"");
  return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, enviada);
}

const TTabelaCliente kClienteRecife{OperacoesInputXml, kNameSpaceServicoRecife, LimpezaInputXml(), &ElementoRecife};

}  // namespace

const TTabelaCliente& TabelaISSRecife(TOrvoNFSeX&) { return kClienteRecife; }

void TOrvoNFSeProviderISSRecife::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().QuebradeLinha = "&#xD;&#xA;";
}

void TOrvoNFSeProviderISSRecife::LerNfseDaRespostaUnitaria(const dfe::TOrvoXmlNode* ARaiz,
                                                           TNFSeEmiteResponse& Response) {
  LerNfseDoLoteUnitario(*this, Owner().NotasFiscais(), ARaiz, Response);
}

namespace {

void AjustarEscritaISSRecife(TNFSeW_ABRASFv1& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.DivAliq100 = true;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll =
      w.NrOcorrValorIss = 1;
  // "ValorTotalRecebido" stays out: Recife's published schema has no such element and refuses every
  // message that carries it.
}

}  // namespace

const TOrvoNFSeProviderISSRecife::TLinha kLinhaISSRecife{
    .AjustarEscrita = &AjustarEscritaISSRecife,
    .CriarCliente = &CriarClienteInputXml<&TabelaISSRecife, TOrvoNFSeProviderABRASFv1>,
};

}  // namespace orvo::nfse
