// nfse/providers/rlz/nfse_r_rlz.h — reading a "nota" of RLZ's own layout (as the city returns it)
// into the note: number, date, series, Simples flag, verification code, situation, link, the
// service items, the provider and the taker (their city names from the municipality table).
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

class TNFSeR_RLZ : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_RLZ"; }
  // "Arquivo xml não carregado." for an empty text, "Arquivo xml vazio." for a document without a
  // root (plain exceptions); else the root read as a returned note.
  bool LerXml() override;

 protected:
  bool LerXmlNfse(TNode ANode);
  void ExtrairServicos(TNode ANode);
  // The group's address, name and identification; the city name (and a missing UF) from the
  // municipality table by the code in "cidade".
  void ExtrairParte(TNode AGrupo, TEndereco& AEndereco, std::string& ARazaoSocial, TIdentificacao& AIdentificacao);
};

}  // namespace orvo::nfse
