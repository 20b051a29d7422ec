// nfse/providers/isaneto/nfse_provider_isaneto.cpp — Isaneto's settings and client.
#include "nfse/providers/isaneto/nfse_provider_isaneto.h"

#include "dfe/xml/xml_base.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

TOperacaoCliente LinhaIsaneto(TMetodo AMetodo, std::string_view AElemento) {
  return {AMetodo, AElemento, TLocalNameSpace::Envelope, "", "", "", TEmpacotamento::SemRaiz, {}};
}

// The request element of each operation, holding the children of the message's root; the whole
// cleaned reply is the answer (no path).
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteIsaneto() {
  static const TOperacaoCliente linhas[] = {
    LinhaIsaneto(TMetodo::tmRecepcionar, "nfse:RecepcionarLoteRpsRequest"),
    LinhaIsaneto(TMetodo::tmRecepcionarSincrono, "nfse:RecepcionarLoteRpsSincronoRequest"),
    LinhaIsaneto(TMetodo::tmGerar, "nfse:GerarNfseRequest"),
    LinhaIsaneto(TMetodo::tmConsultarLote, "nfse:ConsultarLoteRpsRequest"),
    LinhaIsaneto(TMetodo::tmConsultarNFSePorFaixa, "nfse:ConsultarNfsePorFaixaRequest"),
    LinhaIsaneto(TMetodo::tmConsultarNFSePorRps, "nfse:ConsultarNfsePorRpsRequest"),
    LinhaIsaneto(TMetodo::tmConsultarNFSeServicoPrestado, "nfse:ConsultarNfseServicoPrestadoRequest"),
    LinhaIsaneto(TMetodo::tmConsultarNFSeServicoTomado, "nfse:ConsultarNfseServicoTomadoRequest"),
    LinhaIsaneto(TMetodo::tmCancelarNFSe, "nfse:CancelarNfseRequest"),
    LinhaIsaneto(TMetodo::tmSubstituirNFSe, "nfse:SubstituirNfseRequest"),
  };
  return linhas;
}

// The Body's content, line breaks and markers out, the escaped answer decoded, the blanks between
// tags out, accented letters made plain.
constexpr TPassoLimpeza kLimpezaIsaneto[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::RemoverAcentuacao},
};

std::string Declaracao(std::string_view ANome, std::string_view AValor) {
  return " " + std::string(ANome) + "=\"" + std::string(AValor) + "\"";
}

// The two declarations every message root carries: the layout namespace and "ns2" for the
// signature's.
std::string DeclaracoesDaRaizIsaneto() {
  return Declaracao("xmlns", kNameSpaceLayoutIsaneto) + Declaracao("xmlns:ns2", dfe::kXmlDsigNamespace);
}

// The envelope's declarations: the batch declares the service prefix, the layout under "nfse1"
// and the signature's under "xd"; the other operations the service prefix and the layout as
// default namespace.
std::string DeclaracoesDoEnvelopeIsaneto(TMetodo AMetodo) {
  std::string d = Declaracao("xmlns:nfse", kBaseServicoAbrasf2);
  if (AMetodo == TMetodo::tmRecepcionar)
    return d + Declaracao("xmlns:nfse1", kNameSpaceLayoutIsaneto) + Declaracao("xmlns:xd", dfe::kXmlDsigNamespace);
  return d + Declaracao("xmlns", kNameSpaceLayoutIsaneto);
}

// The batch's element declares the root's namespaces again, so its signed content stays in the
// namespaces it was signed under.
std::string ElementoIsaneto(TOrvoNFSeX&, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                            const std::string& ACabecalho, const std::string& AMensagem) {
  if (AOperacao.Metodo == TMetodo::tmRecepcionar)
    return MontarElementoOperacao(AOperacao, DeclaracoesDaRaizIsaneto(), ACabecalho, AMensagem);
  return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, AMensagem);
}

const TTabelaCliente kClienteIsaneto{OperacoesDoClienteIsaneto, "", kLimpezaIsaneto, &ElementoIsaneto};

}  // namespace

const TTabelaCliente& TabelaIsaneto(TOrvoNFSeX&) { return kClienteIsaneto; }
std::string DeclaracaoIsaneto(TOrvoNFSeX&, TMetodo AMetodo) { return DeclaracoesDoEnvelopeIsaneto(AMetodo); }

namespace {

void ConfigurarIsaneto203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
  // The message namespace carries the signature's declaration after it: the root's start tag then
  // declares both.
  p.UsarNameSpaceUnico(std::string(kNameSpaceLayoutIsaneto) + "\" xmlns:ns2=\"" + std::string(dfe::kXmlDsigNamespace));
  // The RPS document (which the substitution signs by itself) declares the two namespaces as two
  // declarations (AjustarEscritaIsaneto203): given as one text to the XML writer, the second would
  // become part of the layout namespace's name, which no signature can canonicalise.
  p.ConfigMsgDados().XmlRps.xmlns = kNameSpaceLayoutIsaneto;
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
}

void AjustarEscritaIsaneto203(TNFSeW_Isaneto203& w) {
  w.NameSpacesDoRps = {{"ns2", std::string(dfe::kXmlDsigNamespace)}};
}

}  // namespace

// The client is the provider's own: no table in the row.
const TOrvoNFSeProviderIsaneto203::TLinha kLinhaIsaneto203{
    .Configurar = &ConfigurarIsaneto203,
    .AjustarEscrita = &AjustarEscritaIsaneto203,
    .CriarCliente = &CriarClienteDaClasse<TOrvoNFSeXWebserviceIsaneto203, TOrvoNFSeProviderABRASFv2>,
};

}  // namespace orvo::nfse
