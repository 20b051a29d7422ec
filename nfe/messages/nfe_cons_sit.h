// nfe/messages/nfe_cons_sit.h — the situation query of one NF-e by its access key
// (consSitNFe).
#pragma once
#include <string>

#include "dfe/dfe_conversao.h"

namespace orvo::nfe {

class TConsSitNFe {
 public:
  dfe::TOrvoTipoAmbiente tpAmb{};
  std::string chNFe;   // the access key
  std::string Versao;  // layout version of the message

  // The request on one line, without an XML declaration.
  std::string GerarXML() const;
  // The digits of the key followed by "-ped-sit.xml".
  std::string ObterNomeArquivo() const;
};

}  // namespace orvo::nfe
