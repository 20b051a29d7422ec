// nfse/providers/ipm/nfse_r_ipm.h — reading an IPM document (an RPS sent earlier or an NFS-e IPM
// returned) back into the note; both versions read alike.
//
// An HTML tail ("<codigo_html>" and after) is cut off and the reply closed before parsing.
// Municipality codes come back from TOM to IBGE; the taker's document is left-filled to 14 digits
// for a company ("J" or "2"), else to 11. The line discount is read under the layout's own name
// "valor_desconto_incondicional" (falling back on "ValorDescontoIncondicional"), so a note written
// and read back keeps it; the issue date of an RPS is kept unless the document carries the
// NFS-e's own date ("data_nfse"). A missing element reads as empty, zero or the zero date.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_IPM : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_IPM"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions); a text that does not parse raises the parser's error.
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);

 private:
  void LerRps(TNode ANode);
  void LerTomador(TNode ANode);
  void LerPrestador(TNode ANode);
  void LerItens(TNode ANode);
  void LerNf(TNode ANode);
  void LerFormaPagamento(TNode ANode);
  // A date "DD/MM/YYYY" and a time "hh:mm:ss" (cut before its first "-") read as one.
  rtl::TDateTime DataEHora(TNode ANode, const char* AData, const char* AHora);
  double Decimal10(TNode ANode, const char* ANome);
  rtl::TDateTime DataIpm(TNode ANode, const char* ANome);
};

using TNFSeR_IPM101 = TNFSeR_IPM;

}  // namespace orvo::nfse
