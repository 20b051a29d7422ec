// nfse/providers/elmar/nfse_provider_elmar.h — the Elmar provider (ABRASF 2.02 over REST).
//
// Elmar takes a whole batch of signed RPS as plain XML, "<LoteRps>" holding the RPS without their
// XML declarations (no batch number, no namespace), posted as "application/xml" to the address +
// "/<user>/api/Rps/Xml/<CNPJ>" (both percent-encoded as path segments) with "Authorization: Bearer
// <access key>" (sent also when the key is empty). The reply is decoded from its entities before it
// is read, and it is read: the ABRASF message list (a rejected batch is a failure) and the NFS-e of
// a "ListaNfse" when the reply holds one.
//
// The other operations are the ABRASF ones, each in its "nfse:<Operation>Request" wrapper with the
// header and the message escaped, posted to the operation's address with no path. Every call sets
// its own path, method and content type: none inherits the last emission's.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

using TNFSeW_Elmar202 = TNFSeW_ABRASFv2;

using TNFSeR_Elmar202 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebserviceElmar202 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceRest> {
 public:
  TOrvoNFSeXWebserviceElmar202(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                               const std::string& AMethod, const std::string& AMimeType);
  // The message as the body, no action, the whole reply.
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // Only "Authorization: Bearer <access key>".
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override;

 private:
  std::string EnviarMensagem(const std::string& AMSG);
};

class TOrvoNFSeProviderElmar202
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_Elmar202, TNFSeR_Elmar202,
                                TOrvoNFSeXWebserviceElmar202> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // The operation's address followed by the call's path, with its method and content type.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // No path, "POST", "application/xml" before every call.
  void ReiniciarCamposDaChamada() override;
  // The layout's send checks; then every RPS prepared and signed as the mode asks, in "<LoteRps>",
  // and the emission's path.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  // The message list; the NFS-e of the reply's "ListaNfse" kept in their notes when it has one.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;

  const std::string& Path() const { return FPath; }
  const std::string& Method() const { return FMethod; }
  const std::string& MimeType() const { return FMimeType; }

 private:
  std::string FPath;
  std::string FMethod = "POST";
  std::string FMimeType = "application/xml";
};

}  // namespace orvo::nfse
