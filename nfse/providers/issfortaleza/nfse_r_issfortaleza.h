// nfse/providers/issfortaleza/nfse_r_issfortaleza.h — the ISSFortaleza reader: the ABRASF 1.00
// reader plus what Fortaleza's writer adds, each element found by its local name whatever its
// prefix: the NBS code of the service and the construction-site address (of an RPS and of an
// NFS-e), the event of an RPS, and the tax reform ("IbsCbs") of an RPS only.
//
// Codes travel through their tables strictly: a purpose, recipient indicator, reimbursement type,
// key type, tax situation or presumed credit that is no code of its table raises the table's
// error, which ends the reading (a reply reader records it as "X999").
#pragma once

#include "nfse/abrasf/nfse_r_abrasf_v1.h"

namespace orvo::nfse {

class TNFSeR_ISSFortaleza : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string ClassName() const override { return "TNFSeR_ISSFortaleza"; }

  void ExtrairDest(TNode ANode, TDadosdaPessoa& Dest) override;
  void ExtrairEnderecoDest(TNode ANode, Tender& Ender) override;
  void ExtrairImovel(TNode ANode, TDadosimovel& Imovel) override;
  void ExtrairEnderecoImovel(TNode ANode, TenderImovel& Ender) override;
  void ExtrairValoresIBSCBS(TNode ANode, Tvalorestrib& Valores) override;
  void ExtrairDocumentos(TNode ANode, TgReeRepRes& gReeRepRes) override;
  void ExtrairDFeNacional(TNode ANode, TdFeNacional& DFe) override;
  void ExtrairDocFiscalOutro(TNode ANode, TdocFiscalOutro& Doc) override;
  void ExtrairDocOutro(TNode ANode, TdocOutro& Doc) override;
  void ExtrairFornec(TNode ANode, Tfornec& Fornec) override;
  void ExtrairTrib(TNode ANode, Ttrib& Trib) override;
  void ExtrairGIBSCBS(TNode ANode, TgIBSCBS& gIBSCBS) override;
  void ExtrairGTribRegular(TNode ANode, TgTribRegular& gTribRegular) override;
  void ExtrairGDif(TNode ANode, TgDif& gDif) override;
  // The ABRASF 1.00 "Servico", then "CodigoNbs".
  void ExtrairServico(TNode ANode) override;
  // The ABRASF 1.00 "ConstrucaoCivil", then the site's "Endereco".
  void ExtrairConstrucaoCivil(TNode ANode) override;
  // "Eventos": name, dates, identification and address.
  void ExtrairEvento(TNode ANode) override;
  // The ABRASF 1.00 RPS, then its "IbsCbs" when "InfRps" holds one.
  bool LerXmlRps(TNode ANode) override;

 private:
  // CNPJ or CPF of a "CpfCnpj" group (as the writer writes it), else of the direct children.
  std::string DocumentoDaPessoa(TNode ANode);
  // Street, number, complement, district, municipality, state and CEP of an "Endereco" as text.
  void LerEnderecoTexto(TNode ANode, TEndereco& AEndereco);
};

}  // namespace orvo::nfse
