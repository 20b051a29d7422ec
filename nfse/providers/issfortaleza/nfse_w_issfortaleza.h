// nfse/providers/issfortaleza/nfse_w_issfortaleza.h — the ISSFortaleza RPS writer: the ABRASF 1.00
// RPS with every element under the prefix "ns4" (the root binds it to the types namespace), the
// rate and the six tax values always written, the rate divided by 100; and Fortaleza's own groups:
// the NBS code closing "Servico", the construction-site address inside "ConstrucaoCivil", the
// event ("Eventos") right after it, the export ("Exportacao") and the tax reform ("IbsCbs") as the
// last child of "InfRps".
//
// Occurrence limits are alerts: more than 99 referenced keys or more than 1000 reimbursement
// documents are all written, with the alert of the limit.
#pragma once
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_w_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeW_ISSFortaleza : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

  // The family's options, then Fortaleza's: "CodigoNbs" closes "Servico"; "IbsCbs" closes
  // "InfRps" when the note holds IBS/CBS data; the site's "Endereco" closes "ConstrucaoCivil"
  // (written only with a work code) when it has a street.
  void AjustarOpcoesGravacao() override;
  // "IbsCbs": the codes of the operation, the referenced keys, the recipient, the property and the
  // values.
  TNode GravarIBSCBS(const TIBSCBSDPS& IBSCBS) override;
  // "Destinatario": the identification, the name, the address (with a municipality or a country)
  // and the contact (with a telephone or an e-mail).
  TNode GravarDest(const TDadosdaPessoa& Dest) override;
  // "Valores": the reimbursement documents (when there are any) and "TributosIbsCbs".
  TNode GravarValoresIBSCBS(const Tvalorestrib& Valores) override;
  // One "Documentos" per reimbursement document.
  std::vector<TNode> GravarDocumentos() override;
  // "GrupoIbsCbs": situation, classification, presumed credit, regular taxation, deferral.
  TNode GravarGIBSCBS(const TgIBSCBS& gIBSCBS) override;
  // "Eventos" when the event has a name.
  TNode GravarEvento() override;
  TNode GravarEnderecoEvento() override;
  // The event's address abroad ("EndExt"); no group of the RPS writes it.
  TNode GravarEndExtEvento() override;
  // "Exportacao" when the amount has a currency.
  TNode GravarExportacao() override;

  // Whether the note holds IBS/CBS data: a recipient name, a property CIB or postal code, a tax
  // situation.
  static bool TemIBSCBS(const TNFSe& ANota);

 private:
  TNode GravarRefNFSe(const TgRefNFSeCollection& gRefNFSe);
  TNode GravarEnderecoDestinatario(const Tender& Ender);
  TNode GravarImovelIbsCbs(const TDadosimovel& Imovel);
  TNode GravarIdentificacao(const std::string& CNPJCPF, const std::string& NIF, TNaoNIF cNaoNIF);
  TNode GravarDocumento(const TdocumentosCollectionItem& Doc);
};

}  // namespace orvo::nfse
