// legacy_readers/qzd_mdfe_r.h — the older tag-by-tag reader of an MDF-e XML text (layouts 1.00
// and 3.00, bare or with its protocol) into the MDF-e model.
#pragma once
#include "dfe/xml/qzd_leitor.h"
#include "mdfe/model/mdfe_classes.h"

namespace orvo::legacy_readers {

// Fills the document it is given (not owned): put the XML text into Leitor.Arquivo, call
// LerXml, read the model. No parse, no schema check, no signature check: groups and fields
// are found by name in the text and what is not found is left as it was. Each list read is
// emptied first; lacres and autXML always, seg whenever the layout is 3.00 or later.
class TMDFeR {
 public:
  explicit TMDFeR(mdfe::TMDFe& AOwner) : FMDFe(AOwner) {}

  dfe::TLeitor Leitor;
  mdfe::TMDFe& MDFe() const { return FMDFe; }

  // Reads Leitor.Arquivo (left unchanged) into the document and returns true. Raises
  // EOrvoException "Não encontrei o atributo: Id" when the Id of infMDFe holds no digit and
  // "Não encontrei o atributo: versao" when its versao is no number (infMDFe.versao is then
  // -1); the code table's error for a protocol tpAmb other than "1" or "2"; rtl::EConvertError
  // for a cMDF or paper-invoice nNF that is no whole number and for a malformed date. What was
  // read before a failure stays.
  bool LerXml();

 private:
  // Layout 3.00 or later.
  bool V3() const { return FMDFe.infMDFe.versao >= 3; }

  void LerIde();
  void LerEmit();
  void LerRodo();
  void LerInfANTT();
  void LerInfPag(mdfe::TinfPagCollectionItem& pag);
  void LerVeicTracao();
  void LerVeicReboque();
  void LerAereo();
  void LerAquav();
  void LerFerrov();
  void LerInfDoc();
  template <class Documento>
  void LerUnidades(int nivel, Documento& doc);
  void LerPeri(int nivel, mdfe::TPeriCTeCollection& lista);
  void LerSeg();
  void LerProdPred();
  void LerTot();
  void LerFechamento();
  void LerProtMDFe();

  mdfe::TMDFe& FMDFe;
};

}  // namespace orvo::legacy_readers
