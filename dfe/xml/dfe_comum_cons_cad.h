// dfe/xml/dfe_comum_cons_cad.h — the taxpayer-registry query: written as text by
// concatenation (the values are plain identifiers, not escaped).
#pragma once
#include <string>

namespace orvo::dfe {

class TConsCad {
 public:
  std::string UF, IE, CNPJ, CPF, Versao;

  // One identifier is written: the IE when set, else the CNPJ when set, else the CPF (an
  // empty CPF element when all three are empty).
  std::string GerarXML() const;
};

}  // namespace orvo::dfe
