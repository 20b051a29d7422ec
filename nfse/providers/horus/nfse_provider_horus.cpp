// nfse/providers/horus/nfse_provider_horus.cpp — Horus's settings, the city's address and the
// client table.
#include "nfse/providers/horus/nfse_provider_horus.h"

#include "dfe/exceptions.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The namespace of the ABRASF 2.0x layout, which Horus puts on its 1.00 messages.
constexpr const char* kNameSpaceHorus = "http://www.abrasf.org.br/nfse.xsd";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteHorus() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "ser:EnviarLoteRpsEnvio", TLocalNameSpace::Envelope, "EnviarLoteRpsEnvio", "", "xml",
     TEmpacotamento::Escapado, {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "ser:ConsultarLoteRpsEnvio", TLocalNameSpace::Envelope, "ConsultarLoteRpsEnvio", "",
     "xml", TEmpacotamento::Escapado, {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ser:ConsultarSituacaoLoteRpsEnvio", TLocalNameSpace::Envelope,
     "ConsultarSituacaoLoteRpsEnvio", "", "xml", TEmpacotamento::Escapado,
     {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ser:ConsultarNfseRpsEnvio", TLocalNameSpace::Envelope, "ConsultarNfseRpsEnvio",
     "", "xml", TEmpacotamento::Escapado, {"return", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ser:ConsultarNfseEnvio", TLocalNameSpace::Envelope, "ConsultarNfseEnvio", "", "xml",
     TEmpacotamento::Escapado, {"return", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "ser:CancelarNfseEnvio", TLocalNameSpace::Envelope, "CancelarNfseEnvio", "", "xml",
     TEmpacotamento::Escapado, {"return", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The escaped answer decoded, the blanks between tags and the declaration out.
constexpr TPassoLimpeza kLimpezaHorus[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::TirarPrologo},
};

}  // namespace

std::string AliasHorusDaChamada(TOrvoNFSeX& AOwner) {
  if (AOwner.Configuracoes().WebServices().AmbienteCodigo() == 2) return "teste";
  const auto& provedor = AOwner.Provider();
  std::string alias = provedor ? provedor->ConfigGeral().Params.ValorParametro("AliasCidade") : "";
  if (alias.empty()) throw dfe::EOrvoDFeException(kSemAliasCidadeHorus);
  return alias;
}

TEnderecoHorus::TEnderecoHorus(const std::string& AAlias)
    : FAlias(AAlias),
      FNamespace(" xmlns:ser=\"http://" + AAlias + "." + kDominioHorus + "/service?wsdl\""),
      FSoapAction("http://" + AAlias + "." + kDominioHorus + "/service?wsdl#"),
      FTabelaHorus{OperacoesDoClienteHorus, FSoapAction, kLimpezaHorus} {}

namespace {

void ConfigurarHorus(TOrvoNFSeProviderABRASFv1& p) {
  p.UsarNameSpaceUnico(kNameSpaceHorus);
  TConfigWebServices& w = p.ConfigWebServices();
  w.VersaoDados = "1.00";
  w.VersaoAtrib = "1.00";
  w.AtribVerLote = "versao";
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteHorus(TOrvoNFSeProviderABRASFv1& p, TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(p, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p.Owner(), AMetodo, url, "POST", "text/xml", std::make_unique<TEnderecoHorus>(AliasHorusDaChamada(p.Owner())));
}

}  // namespace

const TOrvoNFSeProviderHorus::TLinha kLinhaHorus{
    .Configurar = &ConfigurarHorus,
    .CriarCliente = &CriarClienteHorus,
};

}  // namespace orvo::nfse
