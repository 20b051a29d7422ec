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
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteKalana() {
  static const TOperacaoCliente linhas[] = {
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
  return linhas;
}

constexpr TPassoLimpeza kLimpezaKalana[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

std::string ElementoChave(const std::string& AChave) { return "<Chave>" + AChave + "</Chave>"; }

// The configured issuer's access key, read at each call.
const std::string& ChaveKalana(TOrvoNFSeX& AOwner) { return AOwner.Configuracoes().Geral().Emitente.WSChaveAcesso; }

// The key rows: "<Chave>" before the root's content (after it in the situation query).
std::string ElementoKalana(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                           const std::string& ACabecalho, const std::string& AMensagem) {
  if (AOperacao.Empacotamento != TEmpacotamento::SemRaiz)
    return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, AMensagem);
  // The key is the caller's text: escaped, so a "<" or "&" in it never changes the request.
  const std::string chave = ElementoChave(EscaparValorAbrasf(ChaveKalana(AOwner)));
  const std::string conteudo = EmpacotarMensagem(AMensagem, TEmpacotamento::SemRaiz);
  const std::string nome(AOperacao.Elemento);
  const bool chaveNoFim = AOperacao.Metodo == TMetodo::tmConsultarSituacao;
  return "<" + nome + ADeclaracao + ">" + (chaveNoFim ? conteudo + chave : chave + conteudo) + "</" + nome + ">";
}

TCredencialDoEnvelope CredencialKalana(TOrvoNFSeX& AOwner) {
  const std::string& chave = ChaveKalana(AOwner);
  if (chave.empty()) return {};
  return {ElementoChave(EscaparValorAbrasf(chave)), ElementoChave(kChaveMascaradaKalana)};
}

const TTabelaCliente kClienteKalana{OperacoesDoClienteKalana, "", kLimpezaKalana, &ElementoKalana, nullptr, &CredencialKalana};

}  // namespace

const TTabelaCliente& TabelaKalana(TOrvoNFSeX& /*AOwner*/) { return kClienteKalana; }

std::string DeclaracaoKalana(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) {
  return std::string(" xmlns:wsn=\"") + kNameSpaceKalana + "\"";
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
