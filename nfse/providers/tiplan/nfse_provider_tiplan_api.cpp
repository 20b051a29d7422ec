// nfse/providers/tiplan/nfse_provider_tiplan_api.cpp — Tiplan's own national-layout API.
#include "nfse/providers/tiplan/nfse_provider_tiplan_api.h"

#include "foundation/json.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

// ---- Client ----------------------------------------------------------------------------------------

namespace {

std::string TratarRespostaTiplanAPI(TOrvoNFSeXWebservicePadraoNacional& ACliente, const std::string& AXml) {
  std::string resposta = ACliente.TratamentoNacional(AXml);
  if (resposta.find("{\"Message\"") == std::string::npos) return resposta;
  // The service's error object: its message read as JSON (its escapes undone), or, when the
  // reply does not parse, the text between the first ":" and the closing quote.
  std::string mensagem;
  try {
    mensagem = foundation::TOrvoJSONObject::Parse(resposta)->GetAsString("Message");
  } catch (const std::exception&) {
    const size_t inicio = resposta.find("\":\"");
    const size_t fim = resposta.find("\"}", inicio == std::string::npos ? 0 : inicio + 3);
    if (inicio != std::string::npos && fim != std::string::npos) mensagem = resposta.substr(inicio + 3, fim - inicio - 3);
  }
  return RespostaDeErroNacional(mensagem);
}

}  // namespace

const TAjusteClienteNacional kClienteTiplanAPIPropria{.TratarResposta = &TratarRespostaTiplanAPI};

// ---- Provider ----------------------------------------------------------------------------------------

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderTiplanAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_TiplanAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderTiplanAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_TiplanAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderTiplanAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return CriarClienteNacional(kClienteTiplanAPIPropria, Owner(), AMetodo, url + Path, Method, "application/json");
}

std::string TOrvoNFSeProviderTiplanAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  // The national body packs the UTF-8 text as it is: a taker named "João" arrives intact.
  const std::string corpo = TOrvoNFSeProviderPadraoNacional::MontarCorpoEnvio(AXml, AMetodo);
  if (AMetodo != TMetodo::tmGerar && AMetodo != TMetodo::tmEnviarEvento) return corpo;
  // Tiplan takes both at the address of the operation, without the national paths.
  Path.clear();
  Method = "POST";
  return corpo;
}

void TOrvoNFSeProviderTiplanAPIPropria::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102}})) return;
  // The number percent-encoded: a value never changes which resource is reached.
  Path = "/" + SegmentoDeCaminhoNFSe(Response.NumeroRps);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

}  // namespace orvo::nfse
