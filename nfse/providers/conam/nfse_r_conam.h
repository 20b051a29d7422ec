// nfse/providers/conam/nfse_r_conam.h — reading Conam documents into the note: the NFS-e record
// the city returns (a "Reg20Item" or "CompNfse" under the root, as the batch query stores it in
// "<Reg20>"), the RPS record the writer writes (the root "Reg20Item") and the INI form of a note.
//
// The root decides the kind of document. Day/month/year dates are read with the fixed Brazilian
// settings; a date text that is not one stops the reading with the conversion error, but a record
// without an RPS date reads on with the zero date. Invalid numbers read as 0.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_Conam : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_Conam"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions), the parser's error for a text that is not XML.
  bool LerXml() override;
  // An "LogradouLocalPrestacaoServico" other than "1" or "2" raises EOrvoException
  // "Valor string inválido para TLogradouroLocalPrestacaoServico: <text>".
  bool LerIni() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);
  void ExtrairReg30(TNode ANode);
  // The taker's street to postal code, alike in both records.
  void LerEnderecoTomador(TNode ANode);
  void LerIniNfse(const rtl::TMemIniFile& AINIRec) override;
  void LerIniRps(const rtl::TMemIniFile& AINIRec) override;
  void LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec);
  void LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec);
  void LerSecaoServico(const rtl::TMemIniFile& AINIRec);
  void LerSecaoValores(const rtl::TMemIniFile& AINIRec);
  void LerSecaoTomador(const rtl::TMemIniFile& AINIRec);
  void LerSecaoPrestador(const rtl::TMemIniFile& AINIRec);
  void LerSecaoEmail(const rtl::TMemIniFile& AINIRec);
  void LerSecaoValoresNFSe(const rtl::TMemIniFile& AINIRec);
  void LerSecaotribFederal(const rtl::TMemIniFile& AINIRec);

 private:
  // The child's day/month/year date (with AComHora, a date-time "DD/MM/YYYY hh:nn:ss"); a text
  // that is none stops the reading naming the child.
  rtl::TDateTime DataConam(TNode ANode, std::string_view ANome, bool AComHora = false);
};

}  // namespace orvo::nfse
