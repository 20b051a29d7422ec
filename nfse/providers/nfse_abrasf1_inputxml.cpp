// nfse/providers/nfse_abrasf1_inputxml.cpp — the operations and the clean-up of the cities that take
// "inputXML" and answer in "outputXML", and the removal of repeated messages.
#include "nfse/providers/nfse_abrasf1_inputxml.h"

namespace orvo::nfse {

namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteInputXml() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRpsRequest", TLocalNameSpace::Elemento, "RecepcionarLoteRps", "",
     "inputXML", TEmpacotamento::Escapado, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmGerar, "GerarNfseRequest", TLocalNameSpace::Elemento, "GerarNfse", "", "inputXML",
     TEmpacotamento::Escapado, {"outputXML", "GerarNfseResposta"}},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsRequest", TLocalNameSpace::Elemento, "ConsultarLoteRps", "",
     "inputXML", TEmpacotamento::Escapado, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsRequest", TLocalNameSpace::Elemento,
     "ConsultarSituacaoLoteRps", "", "inputXML", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", TLocalNameSpace::Elemento, "ConsultarNfsePorRps",
     "", "inputXML", TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ConsultarNfseRequest", TLocalNameSpace::Elemento, "ConsultarNfse", "", "inputXML",
     TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "CancelarNfseRequest", TLocalNameSpace::Elemento, "CancelarNfse", "", "inputXML",
     TEmpacotamento::Escapado, {"outputXML", "CancelarNfseResposta"}},
  };
  return linhas;
}

constexpr TPassoLimpeza kLimpezaInputXml[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

}  // namespace

std::span<const TOperacaoCliente> OperacoesInputXml() { return OperacoesDoClienteInputXml(); }
std::span<const TPassoLimpeza> LimpezaInputXml() { return kLimpezaInputXml; }

std::string MensagemUnitariaNoNameSpaceDaCidade(std::string AMensagem, const std::string& ALayout,
                                                const std::string& ADeclaracaoDaCidade) {
  const size_t prologo = AMensagem.starts_with("<?") ? AMensagem.find("?>") : std::string::npos;
  const size_t fimDaRaiz = AMensagem.find('>', prologo == std::string::npos ? 0 : prologo + 2);
  const std::string declaracao = "xmlns=\"" + ALayout + "\"";
  const size_t p = AMensagem.find(declaracao);
  if (p != std::string::npos && p < fimDaRaiz) AMensagem.replace(p, declaracao.size(), ADeclaracaoDaCidade);
  return foundation::SubstituirTextoRapido(AMensagem, "<InfRps Id=", "<InfRps " + declaracao + " Id=");
}

void RetirarMensagensRepetidas(TNFSeEventoCollection& AMensagens) {
  for (int i = AMensagens.Count() - 1; i > 0; --i) {
    const TNFSeEventoCollectionItem& m = *AMensagens.Items(i);
    for (int j = 0; j < i; ++j) {
      const TNFSeEventoCollectionItem& a = *AMensagens.Items(j);
      if (a.Codigo == m.Codigo && a.Descricao == m.Descricao && a.Correcao == m.Correcao) {
        AMensagens.Delete(i);
        break;
      }
    }
  }
}

}  // namespace orvo::nfse
