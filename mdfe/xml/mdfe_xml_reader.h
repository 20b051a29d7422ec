// mdfe/xml/mdfe_xml_reader.h — fills a TMDFe from the XML of an MDF-e: the signed document
// (root MDFe, or any root holding infMDFe) or the processed file (root mdfeProc or MDFeProc)
// with its authorisation protocol, taken only when it names the manifest's key, and the
// cancellation the file may carry.
//
// Reading is lenient about what is missing: an absent or empty element gives the empty text, 0,
// no date or what its table gives for no text, and an absent single group leaves its model group
// as it was. Repeated groups empty their model list before they are read, so reading the same
// text twice gives the same lists. The frame errors, the protocol's tpAmb, an empty number of a
// paper invoice, and a number, date, time or code field holding text that is not a value of its
// type or table raise; the last two raise EOrvoMDFeException "Campo <group/tag> com conteúdo
// inválido: "<text>"". What was read before the failure stays in the model.
//
// The text goes to the XML parser as its UTF-8 bytes; date-times are read as the wall-clock
// time written, the zone offset dropped.
#pragma once
#include <string>
#include <string_view>

#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/xml_reader.h"
#include "mdfe/mdfe_exceptions.h"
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
  // Whether the processed file carries the registered cancellation of this manifest: a reply to
  // event 110111 with status 135 or 155 naming its key, in procCancMDFe or beside the protocol.
  bool CancelamentoNoArquivo(TNode AProcessado);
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
  // A whole number the document requires: an empty or absent field raises too.
  int32_t InteiroExigido(TNode ANode, std::string_view Nome);
  double Decimal(TNode ANode, std::string_view Nome, dfe::TOrvoTipoCampo Tipo);
  TDateTime DataHora(TNode ANode, std::string_view Nome, dfe::TOrvoTipoCampo Tipo);
  // The zone offset that closes a date-time field ("-03:00"); empty without one.
  std::string Fuso(TNode ANode, std::string_view Nome);
  // A code through its table's converter (`bool& ok, text`): an empty or absent field gives what
  // the converter gives for no text; a text the table lacks raises.
  template <class F>
  auto Codigo(F converter, TNode ANode, std::string_view Nome) {
    return dfe::TCamposEstritos<EOrvoMDFeException>::Codigo(ANode, Nome, Filho(ANode, Nome), Texto(ANode, Nome),
                                                            converter);
  }
};

}  // namespace orvo::mdfe
