// mdfe/xml/mdfe_xml_reader.h — fills a TMDFe from the XML of an MDF-e: the signed document
// (root MDFe, or any root holding infMDFe) or the processed file (root mdfeProc or MDFeProc)
// with its authorisation protocol.
//
// Reading is lenient: an absent element gives the empty text, 0 or no date, codes outside
// their tables give the table's first value, and an absent single group leaves its model group
// as it was. Repeated groups empty their model list before they are read, so reading the same
// text twice gives the same lists. Only the frame errors, the protocol's tpAmb and the number
// of a paper invoice raise; what was read before the failure stays in the model.
//
// The text goes to the XML parser as its UTF-8 bytes; date-times are read as the wall-clock
// time written, the zone offset dropped.
#pragma once
#include <string>
#include <string_view>

#include "dfe/xml/xml_reader.h"
#include "mdfe/model/mdfe_classes.h"

namespace orvo::mdfe {

class TMDFeXmlReader : public dfe::TOrvoXmlReader {
 public:
  explicit TMDFeXmlReader(TMDFe* AOwner);

  TMDFe* MDFe;  // not owned

  // Reads Arquivo into MDFe; true, or an exception (see the header comment).
  bool LerXml() override;

 private:
  using TNode = const dfe::TOrvoXmlNode*;

  void LerProtMDFe(TNode ANode);
  void LerIde(TNode ANode);
  void LerEmit(TNode ANode);
  void LerInfModal(TNode ANode);
  void LerRodo(TNode ANode);
  void LerInfANTT(TNode ANode);
  void LerInfPag(TNode ANode, TinfPagCollectionItem& pag);
  void LerVeicTracao(TNode ANode);
  void LerProp(TNode ANode, Tprop& prop);
  void LerAereo(TNode ANode);
  void LerAquav(TNode ANode);
  void LerFerrov(TNode ANode);
  void LerInfDoc(TNode ANode);
  void LerInfUnidTransp(TNode ANode, TinfUnidTranspCTeCollection& unidades);
  void LerPeri(TNode ANode, TPeriCTeCollection& peri);
  void LerSeg(TNode ANode);
  void LerProdPred(TNode ANode);
  void LerTot(TNode ANode);
  void LerInfMDFeSupl(TNode ANode);

  // Field helpers: the child named Nome of ANode read as the kind the name says.
  static TNode Filho(TNode ANode, std::string_view Nome);
  std::string Texto(TNode ANode, std::string_view Nome);
  int32_t Inteiro(TNode ANode, std::string_view Nome);
  double Decimal(TNode ANode, std::string_view Nome, dfe::TOrvoTipoCampo Tipo);
  TDateTime DataHora(TNode ANode, std::string_view Nome, dfe::TOrvoTipoCampo Tipo);
  // The zone offset that closes a date-time field ("-03:00"); empty without one.
  std::string Fuso(TNode ANode, std::string_view Nome);
};

}  // namespace orvo::mdfe
