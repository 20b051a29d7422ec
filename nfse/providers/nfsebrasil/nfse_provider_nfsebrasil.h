// nfse/providers/nfsebrasil/nfse_provider_nfsebrasil.h — the NFSeBrasil provider (ABRASF 1.00
// with NFSeBrasil's own batch, bare-number requests and reply) and its RPC-style web service.
//
// Only the emission builds a message: an "EnviarLoteRpsEnvio" whose "LoteRps" names the
// municipality, a fixed version "1.00" and the batch number as Id; the test send wraps the RPS in
// the layout's "xs"-prefixed message. The batch query, both NFS-e queries and the cancellation send
// a bare number. No certificate is used and nothing is signed; the issuer's access key travels as
// "hashValidador" with every call.
//
// The service is SOAP 1.1 in the RPC style: each operation element "urn:tm_lote_rps_service.<op>"
// carries the SOAP encoding style, the data in one typed text child, then the municipality code,
// the issuer's CNPJ and the access key (in lower case), each typed "xsd:string". The copy of the
// request saved with the notes shows the key masked; only the wire carries it.
//
// The replies are "RespostaLoteRps" documents ("status", "protocolo", "erros/erro",
// "avisos/aviso", "notas/nota/xml/CompNfse"); a plain text in "return" becomes one error.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfsebrasil/nfse_w_nfsebrasil.h"

namespace orvo::nfse {

// The service's namespace (bound to "urn" on the envelope).
inline constexpr const char* kNFSeBrasilNameSpaceServico = "urn:loterpswsdl";
// The schema address of the messages in production and in homologation.
inline constexpr const char* kNFSeBrasilSchemaProducao = "https://www.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd";
inline constexpr const char* kNFSeBrasilSchemaHomologacao = "http://homologacao.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd";

// The client is its table (nfse_provider_nfsebrasil.cpp): the wrapper with the SOAP encoding
// style, the data child, then the municipality code, the issuer's CNPJ digits and its access key
// in lower case, each in its typed element, every value escaped; the copy saved with the note has
// the access key masked.
const TTabelaCliente& TabelaNFSeBrasil(TOrvoNFSeX& AOwner);
std::string DeclaracaoNFSeBrasil(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceNFSeBrasil = TClienteDaTabela<&TabelaNFSeBrasil, &DeclaracaoNFSeBrasil>;

class TOrvoNFSeProviderNFSeBrasil : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv1, TNFSeW_NFSeBrasil,
                                                              TNFSeR_NFSeBrasil, TOrvoNFSeXWebserviceNFSeBrasil> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

  void ConfigurarProvedor() override;
  // "X001" for the synchronous and unit modes, "X002", "X003"; then the batch (or the test message)
  // of the RPS, unsigned.
  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoEmissao;
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
  // The city's messages, "status" and "protocolo" (emptied without a digit).
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  // Always the query by number: the initial NFS-e number.
  void MontarPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // Each list element's first message element as an error with an empty code; each "avisos"'
  // first "aviso" as an alert. Empty texts are skipped.
  void LerListaMensagens(const dfe::TOrvoXmlNode* ARoot, TNFSeWebserviceResponse& Response,
                         const std::string& AListTag, const std::string& AMessageTag) override;

  // The answer unchanged when it is a "RespostaLoteRps"; otherwise the text of its "return" as the
  // one error of a "RespostaLoteRps" under a root "a".
  static std::string NormalizarResposta(const std::string& AResposta);

 private:
  // The schema address of the environment followed by the XML Schema instance declaration.
  std::string NameSpaceDoAmbiente();
  // The NFS-e of the reply's "notas" kept in their notes and saved; "X202" without "notas",
  // "X203" without a "nota", or at the first "nota" without its NFS-e. With ADados, the number,
  // code, Id and date of each go into the response.
  void LerNotasDaResposta(const dfe::TOrvoXmlNode* AResposta, TNFSeWebserviceResponse& Response,
                          bool ADados);
};

}  // namespace orvo::nfse
