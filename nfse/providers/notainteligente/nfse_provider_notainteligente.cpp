// nfse/providers/notainteligente/nfse_provider_notainteligente.cpp — NotaInteligente's settings,
// writer and client.
//
// Asynchronous batches, the unit send, the batch query, the cancellation and the substitution
// only. Each operation is "<operation>" holding "<Body>" with the message escaped, no header; the
// envelope declares as default namespace the municipality table's "NameSpace" of the environment
// in force (the homologation one in homologation); the SOAP action is the operation's name; the
// whole cleaned answer is read. The taker goes as "TomadorServico"; the RPS, the batch, the unit
// send, the cancellation and the substitution's RPS are signed.
//
// The writer's options are the row's (nfse_provider_notainteligente.cpp).
//
// The layout's client, its table's requests declaring the default namespace of the environment in
// force (the row makes it).
#include "nfse/providers/notainteligente/nfse_provider_notainteligente.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The Body's content, the blanks between tags, line breaks and markers out.
constexpr TPassoLimpeza kLimpezaNotaInteligente[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

// One operation: "<name>" holding the message escaped in "Body", the action the name itself.
constexpr TOperacaoCliente OperacaoNotaInteligente(TMetodo AMetodo, std::string_view ANome) {
  return TOperacaoCliente{AMetodo, ANome, TLocalNameSpace::Envelope, ANome, "", "Body", TEmpacotamento::Escapado, {}};
}

const TTabelaCliente& TabelaNotaInteligente() {
  static const TOperacaoCliente linhas[] = {
      OperacaoNotaInteligente(TMetodo::tmRecepcionar, "RecepcionarLoteRps"),
      OperacaoNotaInteligente(TMetodo::tmGerar, "GerarNfse"),
      OperacaoNotaInteligente(TMetodo::tmConsultarLote, "ConsultarLoteRps"),
      OperacaoNotaInteligente(TMetodo::tmCancelarNFSe, "CancelarNfse"),
      OperacaoNotaInteligente(TMetodo::tmSubstituirNFSe, "SubstituirNfse"),
  };
  static const TTabelaCliente tabela{linhas, "", kLimpezaNotaInteligente};
  return tabela;
}

// The default namespace of the environment in force, from the municipality table.
std::string DeclaracaoNotaInteligente(TOrvoNFSeX& AOwner) {
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get());
  if (!provedor) return "";
  const std::string& ns = InfoDoAmbienteAgora(*provedor, AOwner).NameSpace;
  return ns.empty() ? "" : " xmlns=\"" + ns + "\"";
}

}  // namespace

namespace {

void ConfigurarNotaInteligente200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  TOrvoNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteSincrono = sd.ConsultarRps = sd.ConsultarFaixaNfse = false;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

void AjustarEscritaNotaInteligente200(TNFSeW_ABRASFv2& w) { w.TagTomador = "TomadorServico"; }

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteNotaInteligente200(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p, p.Owner(), AMetodo, "text/xml", TabelaNotaInteligente(), DeclaracaoNotaInteligente(p.Owner()));
}

}  // namespace

const TOrvoNFSeProviderNotaInteligente200::TLinha kLinhaNotaInteligente200{
    .Configurar = &ConfigurarNotaInteligente200,
    .AjustarEscrita = &AjustarEscritaNotaInteligente200,
    .CriarCliente = &CriarClienteNotaInteligente200,
};

}  // namespace orvo::nfse
