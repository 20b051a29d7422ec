// nfse/providers/infisc/nfse_provider_infisc_api.cpp — Infisc's own API for the national layout.
#include "nfse/providers/infisc/nfse_provider_infisc_api.h"

#include <algorithm>

#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

namespace {

void AjustarEscritaInfiscAPIPropria(TNFSeW_PadraoNacional& w) {
  w.OcorrenciaAliquotaTribMun = [](const TNFSeW_PadraoNacional& e) -> int16_t {
    const TNFSe& n = *e.NFSe;
    const bool naoRetido = n.Servico.Valores.tribMun.tpRetISSQN == TtpRetISSQN::trNaoRetido;
    return naoRetido && n.OptanteSN != TOptanteSN::osnNaoOptante ? 1 : 0;
  };
}

}  // namespace

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderInfiscAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::CriarComAjuste<TNFSeW_InfiscAPIPropria>(*this, &AjustarEscritaInfiscAPIPropria);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderInfiscAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_InfiscAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderInfiscAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceInfiscAPIPropria>(Owner(), AMetodo, url + Path, Method,
                                                                "application/json");
}

void TOrvoNFSeProviderInfiscAPIPropria::MontarPedidoDANFSE(TNFSeObterDANFSEResponse& Response) {
  const std::string& chave = Response.ChaveNFSe;
  // The key goes into the address's path: letters and digits only, so it names one document.
  const bool valida = !chave.empty() && std::all_of(chave.begin(), chave.end(), [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (!valida) {
    AdicionarErroProprio(Response, Cod118, Desc118);
    return;
  }
  Path = "/nfse/pdf/" + chave;
  Response.ArquivoEnvio = Path;
  Response.Metodo = TMetodo::tmObterDANFSE;
  Method = "GET";
}

}  // namespace orvo::nfse
