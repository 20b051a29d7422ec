// nfse/providers/kalana/nfse_provider_kalana.cpp — Kalana's settings, its key-carrying operations
// and its client table.
#include "nfse/providers/kalana/nfse_provider_kalana.h"

#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The key rows carry the root's content right inside the request element; the key goes in front
// (ElementoDaOperacao), or last in the situation query.
const TOperacaoCliente kOperacoesKalana[] = {
    {TMetodo::tmRecepcionar, "wsn:EnviarLoteRpsEnvio", TLocalNameSpace::Envelope, "", "", "", TEmpacotamento::SemRaiz,
     {"EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "wsn:ConsultarLoteRpsEnvio", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::SemRaiz, {"ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "wsn:ConsultarSituacaoLoteRpsEnvio", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::SemRaiz, {"ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "wsn:ConsultarNfsePorRpsEnvio", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::SemRaiz, {"ConsultarNfsePorRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "wsn:ConsultarNfseRequest", TLocalNameSpace::Envelope, "", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "wsn:CancelarNfseRequest", TLocalNameSpace::Envelope, "", "nfseCabecMsg", "nfseDadosMsg",
     TEmpacotamento::Escapado, {"outputXML", "CancelarNfseResposta"}},
};

constexpr TPassoLimpeza kLimpezaKalana[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

const TTabelaCliente kClienteKalana{kOperacoesKalana, "", kLimpezaKalana};

std::string ElementoChave(const std::string& AChave) { return "<Chave>" + AChave + "</Chave>"; }

}  // namespace

TOrvoNFSeXWebserviceKalana::TOrvoNFSeXWebserviceKalana(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteKalana,
                                   std::string(" xmlns:wsn=\"") + kNameSpaceKalana + "\"") {}

std::string TOrvoNFSeXWebserviceKalana::Chave() const { return Configuracoes().Geral().Emitente.WSChaveAcesso; }

std::string TOrvoNFSeXWebserviceKalana::ElementoDaOperacao(const TOperacaoCliente& AOperacao,
                                                           const std::string& ADeclaracao,
                                                           const std::string& ACabecalho,
                                                           const std::string& AMensagem) {
  if (AOperacao.Empacotamento != TEmpacotamento::SemRaiz)
    return TOrvoNFSeXWebserviceTabelado::ElementoDaOperacao(AOperacao, ADeclaracao, ACabecalho, AMensagem);
  // The key is the caller's text: escaped, so a "<" or "&" in it never changes the request.
  const std::string chave = ElementoChave(EscaparValorAbrasf(Chave()));
  const std::string conteudo = EmpacotarMensagem(AMensagem, TEmpacotamento::SemRaiz);
  const std::string nome(AOperacao.Elemento);
  const bool chaveNoFim = AOperacao.Metodo == TMetodo::tmConsultarSituacao;
  return "<" + nome + ADeclaracao + ">" + (chaveNoFim ? conteudo + chave : chave + conteudo) + "</" + nome + ">";
}

std::string TOrvoNFSeXWebserviceKalana::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                       const std::string& ASoapHeader,
                                                       const std::vector<std::string>& ANamespaces) {
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  const std::string chave = Chave();
  if (!chave.empty()) {
    const std::string enviada = ElementoChave(EscaparValorAbrasf(chave));
    const size_t pos = envelope.find(enviada);
    if (pos != std::string::npos) {
      EnvioParaArquivo = envelope;
      EnvioParaArquivo.replace(pos, enviada.size(), ElementoChave(kChaveMascaradaKalana));
    }
  }
  return envelope;
}

namespace {

void AjustarEscritaKalana(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
}

void ConfigurarKalana(TOrvoNFSeProviderABRASFv1& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
}

}  // namespace

// The client is the provider's own: no table in the row.
const TOrvoNFSeProviderKalana::TLinha kLinhaKalana{
    .Configurar = &ConfigurarKalana,
    .AjustarEscrita = &AjustarEscritaKalana,
    .CriarCliente = &CriarClienteDaClasse<TOrvoNFSeXWebserviceKalana, TOrvoNFSeProviderABRASFv1>,
};

}  // namespace orvo::nfse
