// nfse/providers/modernizacaopublica/nfse_provider_modernizacaopublica_api.h — ModernizacaoPublica's
// own REST interface on the national NFS-e layout.
//
// Login required. Every call goes to the operation's address from the municipality table as it is
// (no path added), JSON MIME type, the user and password in an "Authorization: Basic" header over
// their Windows-1252 bytes. The signed DPS and the signed event go as plain XML on one line, by
// POST (no JSON document, no gzip, no Base64). A reply {"sucesso":"false","mensagem":"…"} is taken
// for its message text, and any reply that is neither JSON nor PDF becomes the national error
// object "E9999" carrying the text. The emission reply gives the NFS-e in its "xml" member.
#pragma once
#include <memory>
#include <string>

#include "nfse/national/nfse_provider_padrao_nacional.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/national/nfse_w_padrao_nacional.h"

namespace orvo::nfse {

using TNFSeW_ModernizacaoPublicaAPIPropria = TNFSeW_PadraoNacional;

using TNFSeR_ModernizacaoPublicaAPIPropria = TNFSeR_PadraoNacional;

// The national client with only "Authorization: Basic" over user ":" password, and whose
// clean-up leaves a PDF unchanged, replaces {"sucesso":"false"} by its "mensagem", then runs the
// national one (anything not JSON made the national error object "E9999").
extern const TAjusteClienteNacional kClienteModernizacaoPublicaAPIPropria;
using TOrvoNFSeXWebserviceModernizacaoPublicaAPIPropria = TClienteNacional<&kClienteModernizacaoPublicaAPIPropria>;

class TOrvoNFSeProviderModernizacaoPublicaAPIPropria : public TOrvoNFSeProviderPadraoNacional {
 public:
  using TOrvoNFSeProviderPadraoNacional::TOrvoNFSeProviderPadraoNacional;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  // The operation's address alone, "application/json", the current method.
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The DPS and the event as the message on one line, by POST; every other message unchanged.
  std::string MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) override;
  // "X201" for an empty reply; the messages; "dataHoraProcessamento" into Data; "chave_acesso"
  // (else "chaveAcesso") into Link and CodigoVerificacao; the NFS-e of "xml" stored in the note of
  // its DPS number and saved. An "xml" that does not parse keeps the success but adds an alert,
  // so the caller knows no NFS-e was stored.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  // The national lists, and a member holding a plain text: one message with that text as code
  // and the reply's "mensagem" as text.
  void LerListaMensagensJson(foundation::TOrvoJSONObject& AResposta, TNFSeWebserviceResponse& Response,
                             const std::string& AListaErros = "Erros") override;
};

}  // namespace orvo::nfse
