// nfse/providers/isscambe/nfse_r_isscambe.h — reading the NFS-e "mirror" ISSCambe returns
// (ListaDadosNFSeInfo/DadosNFSe/EspelhoXML/NFSe) into the note. A text without "DadosNFSe" is the
// layout's RPS form, which is not read back.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_ISSCambe : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_ISSCambe"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions).
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);

 private:
  void LerIdentificacao(TNode ANode);
  void LerPrestador(TNode ANode);
  void LerTomador(TNode ANode);
  void LerDemaisDados(TNode ANode);
  // The municipality's name from its code (ANode's ATag, a whole number), and its state when the
  // address has none.
  void CompletarMunicipio(TNode ANode, const std::string& ATag, TEndereco& AEndereco);
};

}  // namespace orvo::nfse
