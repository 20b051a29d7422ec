// nfse/providers/dbseller/nfse_provider_dbseller_api.h — DBSeller's own API: the taxpayer sends the
// national NFS-e document ("NFSe" with "infNFSe", unsigned) inside the same operation elements as
// DBSeller's ABRASF 1.00 service, asks a batch's situation with an ABRASF-style message and builds
// events as an "evento" document around "pedRegEvento". The service offers no unit send and no event
// send: those answer "Serviço … não implementado para este provedor.".
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// The national writer writing the national NFS-e document in place of the DPS.
using TNFSeW_DBSellerAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_DBSellerAPIPropria = TNFSeR_PadraoNacional;

// DBSeller's operation table with the batch sent without its first XML declaration (the later
// documents keep theirs).
const TTabelaCliente& TabelaClienteDBSellerAPI();
// The namespace declaration of DBSeller's request elements for the address and the component's
// environment.
std::string DeclaracaoDBSellerAPI(TOrvoNFSeX& AOwner, const std::string& AURL);

// DBSeller's operation elements over the mixed transport: a SOAP 1.1 envelope, or the bare
// message for the JSON content type. The provider makes the table client itself.
class TOrvoNFSeXWebserviceDBSellerAPIPropria : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceMisto1> {
 public:
  TOrvoNFSeXWebserviceDBSellerAPIPropria(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                         const std::string& AMethod, const std::string& AMimeType)
      : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, TabelaClienteDBSellerAPI(),
                                     DeclaracaoDBSellerAPI(AOwner, AURL)) {}
  const std::string& Namespace() const { return NameSpace(); }
};

class TOrvoNFSeProviderDBSellerAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // "application/json" for the national queries, "text/xml" for every other call.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The request text; the documents and the event without line breaks.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;

  // The notes' NFS-e documents, unsigned, each on one line with its UTF-8 declaration.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
  // The "evento" document around "pedRegEvento" (escaped texts, PRE and EVT ids), saved as
  // "<key><code><request>-pedRegEvento".
  void MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) override;
  void LerRespostaEvento(TNFSeEnviarEventoResponse& Response) override;
  void LerListaMensagens(const dfe::TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;
};

}  // namespace orvo::nfse
