// nfse/providers/simpliss/nfse_provider_simpliss_api.cpp — SimplISS's own national-standard API:
// the DPS series, the event request and reply, the reply clean-up.
#include "nfse/providers/simpliss/nfse_provider_simpliss_api.h"

#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

// The clean-up after the Body's content, for anything but a PDF.
constexpr TPassoLimpeza kLimpezaSimplISSAPI[] = {
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::CompactarEspacos},     {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
};

std::string TratarRespostaSimplISSAPI(TOrvoNFSeXWebservicePadraoNacional& ACliente, const std::string& AXml) {
  const std::string corpo = ACliente.CorpoDaResposta(AXml);
  if (foundation::PareceConteudoPdf(corpo)) return corpo;
  const std::string limpo = AplicarLimpeza(kLimpezaSimplISSAPI, corpo, [](const std::string& t) { return t; });
  if (foundation::PareceJson(limpo) || foundation::PareceXml(limpo)) return limpo;
  // The national client makes any other text its error object.
  return ACliente.TratamentoNacional(limpo);
}

}  // namespace

const TAjusteClienteNacional kClienteSimplISSAPIPropria{.TratarResposta = &TratarRespostaSimplISSAPI};

void TOrvoNFSeProviderSimplISSAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  ConfigSchemas().Validar = false;
}

namespace {

// The series with five digits.
void AjustarEscritaSimplISSAPIPropria(TNFSeW_PadraoNacional& w) { w.TamMinimo = 5; }

}  // namespace

// The client is the provider's.
const TOrvoNFSeProviderSimplISSAPIPropria::TLinha kLinhaSimplISSAPIPropria{
    .AjustarEscrita = &AjustarEscritaSimplISSAPIPropria,
};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderSimplISSAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return CriarClienteNacional(kClienteSimplISSAPIPropria, Owner(), AMetodo, url + Path, Method, "application/json");
}

void TOrvoNFSeProviderSimplISSAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  TpedRegEvento& ped = Response.InfEvento.pedRegEvento;
  if (ped.chNFSe.empty()) AdicionarErroProprio(Response, Cod004, Desc004);
  if (Response.Erros.Count() > 0) return;
  std::string dataHora;
  // SimplISS numbers every request 1.
  ped.nPedRegEvento = 1;
  const std::string pedido = MontarPedRegEventoNacional(*this, Owner().Configuracoes(), ped, dataHora);
  Response.ArquivoEnvio = foundation::TrocarQuebrasDeLinha(foundation::GarantirXmlUtf8(pedido), "");
  Chave = ped.chNFSe;
  Response.PathNome = GravarArquivoEvento(ped.ID + "-pedRegEvento", Response.ArquivoEnvio);
  Method = "POST";
}

void TOrvoNFSeProviderSimplISSAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  LerRespostaEventoJsonNacional(*this, Response);
}

}  // namespace orvo::nfse
