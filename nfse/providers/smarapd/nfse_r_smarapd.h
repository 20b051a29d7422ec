// nfse/providers/smarapd/nfse_r_smarapd.h — reading SmarAPD's documents back into the note: the
// RPS ("nfd") and the NFS-e the city returns, a dataset-style document ("nfdok", "NewDataSet",
// "NOTA_FISCAL") with capitalised names and the issuer's letterhead lines.
//
// The letterhead lines are cut into the issuer's address parts: line 2 "street, number - district",
// line 3 "text - city - state", line 4 the municipal registration from its 22nd character up to
// the label "CPF/CNPJ:" and the document after it. A line that lacks a separator leaves the parts
// it would give empty.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

// The parts of the letterhead lines.
struct TTimbreSmarAPD {
  std::string Endereco, Numero, Bairro;         // line 2
  std::string Municipio, UF;                    // line 3
  std::string InscricaoMunicipal, CpfCnpj;      // line 4
};
// Each line cut as the letterhead writes it; a part whose separator is missing stays empty.
TTimbreSmarAPD LerTimbreSmarAPD(const std::string& ALinha2, const std::string& ALinha3, const std::string& ALinha4);

class TNFSeR_SmarAPD : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_SmarAPD"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions); the parser's error for a text that is no XML.
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  bool LerXmlRps(TNode ANode);

 private:
  void LerItensNfse(TNode ANotaFiscal);
  rtl::TDateTime DataSmarAPD(TNode ANode, std::string_view ANome);
};

}  // namespace orvo::nfse
