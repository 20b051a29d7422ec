// nfse/providers/equiplano/nfse_r_equiplano.h — reading an Equiplano RPS ("rps"), NFS-e (a
// "nfse" element holding the NFS-e's fields followed by the RPS's, as the provider stores it in
// "compNfse") or NFS-e list ("listaNfs": its first "nfs" only) back into the note.
//
// A text holding "<nfse" is an NFS-e, anything else an RPS. The taxation code goes through the
// nature-of-operation table: an absent or unknown code raises "Valor string inválido para
// TnfseNaturezaOperacao: <code>". The items rebuild the note's totals; without "vlLiquidoRps" the
// net value is computed from the others.
#pragma once
#include <string>
#include <string_view>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_Equiplano : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_Equiplano"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." without the node to read
  // (plain exceptions).
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  void ExtrairListaServicos(TNode ANode);
  void ExtrairRetencoes(TNode ANode);
  // False when the node has no "cancelamento".
  bool ExtrairCancelamento(TNode ANode);

 private:
  // The child AUm, else the child AOutro.
  static TNode FilhoDeUm(TNode ANode, std::string_view AUm, std::string_view AOutro);
  // The name ANome, the registrations and the address of a taker or provider element; the
  // municipality's name (and its state when none came) from the IBGE code.
  void LerPessoaEquiplano(TNode ANode, const char* ANome, std::string& ARazaoSocial, TIdentificacao& AId,
                          TEndereco& AEndereco);
  // "nrDocumento" and "dsDocumentoEstrangeiro".
  void LerDocumentoEquiplano(TNode ANode, TIdentificacao& AId);
};

}  // namespace orvo::nfse
