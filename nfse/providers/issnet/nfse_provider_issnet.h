// nfse/providers/issnet/nfse_provider_issnet.h — the ISSNet provider on ABRASF 1.00, its writer,
// reader and client.
//
// Every message in a namespace of its own under the ISSNet schema base, the types under "tc";
// the batch and the cancellation signed; every request checked against ISSNet's "servico_*"
// schemas but the cancellation. ISSNet names the issuer's CNPJ of the batch and of the queries
// "CpfCnpj" holding "Cnpj": the group is put around it before the batch is signed, so the city
// verifies the signature over the bytes it receives. The cancellation goes as
// "p1:CancelarNfseEnvio" around a plain "Pedido".
//
// Each operation is one element declaring the ISSNet service namespace as its default, holding
// "xml" with the UTF-8 declaration and the message, escaped; the SOAP action is that namespace +
// "/" + the element's name; the answer comes escaped in "<Operation>Result".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v1.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/abrasf/nfse_w_abrasf_v1.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The scheme and host of every ISSNet namespace.
inline constexpr const char* kBaseISSNet = "http://www.issnetonline.com.br";

// The batch's (or the queries' issuer's) first "tc:Cnpj" wrapped in "tc:CpfCnpj"; unchanged when
// that CNPJ is not followed at once by the issuer's "tc:InscricaoMunicipal" (an issuer without
// municipal registration, or one identified by CPF).
std::string EnvolverCnpjISSNet(const std::string& AXml);

// A cancellation as layouts of the ISSNet kind take it: "p1:CancelarNfseEnvio" around a plain,
// unqualified "Pedido". PedidoCancelamentoSemMensagem: the family's message cut to its "Pedido",
// that declaring ADeclaracoes (signed so, before the message element is put around it);
// CancelamentoComPrefixo: the declarations moved from "Pedido" to "p1:CancelarNfseEnvio" around it.
std::string PedidoCancelamentoSemMensagem(const std::string& AXml, const std::string& ADeclaracoes);
std::string CancelamentoComPrefixo(const std::string& APedido, const std::string& ADeclaracoes);

// The writer's options are the row's: "Prestador" with the "CpfCnpj" group; in "Servico"
// "MunicipioPrestacaoServico" instead of "CodigoMunicipio"; in the taker's address "Cidade" and
// "Estado", never a country.
using TNFSeW_ISSNet = TNFSeW_ABRASFv1;

// ISSNet's documents, of either version, read without the usual prefixes, line breaks and markers
// once normalised: the rows' clean-up of their reader.
inline constexpr TPassoLimpeza kLimpezaLeituraISSNet[] = {{TTipoPassoLimpeza::LimparPrefixos},
                                                          {TTipoPassoLimpeza::LimparQuebrasEMarcas}};
template <class TLeitor>
void AjustarLeituraISSNet(TLeitor& ALeitor) {
  ALeitor.LimpezaDepois = kLimpezaLeituraISSNet;
}

using TNFSeR_ISSNet = TNFSeR_ABRASFv1;

// The client's table (the message behind the UTF-8 declaration, escaped as a whole) and its
// request elements' declaration.
const TTabelaCliente& TabelaISSNet(TOrvoNFSeX& AOwner);
std::string DeclaracaoISSNet(TOrvoNFSeX& AOwner, TMetodo AMetodo);
using TOrvoNFSeXWebserviceISSNet = TClienteDaTabela<&TabelaISSNet, &DeclaracaoISSNet>;

class TOrvoNFSeProviderISSNet : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv1, TNFSeW_ISSNet, TNFSeR_ISSNet> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  void ConfigurarProvedor() override;
  // The "CpfCnpj" group put in before the batch is signed.
  void AssinarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  using TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe;
  // "Pedido" declaring the three cancellation prefixes, without the message element.
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  // The declarations moved from "Pedido" to "p1:CancelarNfseEnvio" around it, then signed: the
  // signature covers the message as sent.
  void AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
  // The cancellation is not checked. Every query: the "CpfCnpj" group, then the schema check.
  void ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) override;

 protected:
  std::string FpNameSpaceCanc;
};
extern const TOrvoNFSeProviderISSNet::TLinha kLinhaISSNet;

}  // namespace orvo::nfse
