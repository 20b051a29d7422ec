// cte/messages/cte_cons_sit.h — the situation query of one CT-e by its access key (consSitCTe).
#pragma once
#include <string>

#include "cte/codes/qzte_conversao_cte.h"

namespace orvo::cte {

class TConsSitCTe {
 public:
  TOrvoTipoAmbiente tpAmb{};
  std::string chCTe;   // the 44-digit access key
  std::string Versao;  // layout version of the message ("4.00")

  // The request on one line, without an XML declaration; the values are escaped, so any text
  // keeps the message well-formed.
  std::string GerarXML() const;
  // The digits of the key followed by "-ped-sit.xml".
  std::string ObterNomeArquivo() const;
};

}  // namespace orvo::cte
