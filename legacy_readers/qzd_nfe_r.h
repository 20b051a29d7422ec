// legacy_readers/qzd_nfe_r.h — the older tag-by-tag reader of an NF-e or NFC-e XML text
// (layouts 2.00, 3.10 and 4.00, bare or with its protocol) into the NF-e model.
#pragma once
#include <string>

#include "dfe/xml/qzd_leitor.h"
#include "nfe/model/nfe_classes.h"

namespace orvo::legacy_readers {

// Fills the document it is given (not owned): put the XML text into Leitor.Arquivo, call
// LerXml, read the model. No parse, no schema check, no signature check: groups and fields
// are found by name in the text and what is not found is left as it was. The lists the
// reader fills are emptied before they are read, so a second reading replaces them.
class TNFeR {
 public:
  explicit TNFeR(nfe::TNFe& AOwner) : FNFe(AOwner) {}

  dfe::TLeitor Leitor;
  nfe::TNFe& NFe() const { return FNFe; }

  // Reads Leitor.Arquivo into the document and returns true. Raises EOrvoException
  // "Não encontrei o atributo: Id" when the Id of infNFe holds no digit, "Não encontrei o
  // atributo: versao" when its versao is no number, the code table's error for an unknown
  // tpGuia, and rtl::EConvertError for a malformed date, item number or whole number. After a
  // complete reading Leitor.Arquivo holds the text it held before; a failure while items are
  // read leaves the failing item's text there.
  bool LerXml();

 private:
  void LerItens(char aspas);
  void LerItem(nfe::TDetCollectionItem& item);
  void LerICMS(nfe::TICMS& icms);

  nfe::TNFe& FNFe;
  bool FV3 = false;  // layout 3.10 or later
  bool FV4 = false;  // layout 4.00 or later
};

}  // namespace orvo::legacy_readers
