// dfe/xml/dfe_comum_cons_stat_serv.h — the service-status request every document family
// sends: written as text by concatenation (the values are plain codes and versions, not
// escaped).
#pragma once
#include <cstdint>
#include <string>
#include "dfe/dfe_conversao.h"

namespace orvo::dfe {

class TConsStatServ {
 public:
  // ANameSpace is the whole namespace attribute (xmlns="..."); AtagGrupoMsg completes the
  // element name (empty for the NF-e, "CTe" gives consStatServCTe).
  TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, bool AGerarcUF);

  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  int32_t cUF = 0;  // IBGE state code

  std::string GerarXML() const;
  // "yyyymmddhhnnss-ped-sta.xml" at the current local time.
  std::string ObterNomeArquivo() const;

 private:
  std::string FVersao, FNameSpace, FtagGrupoMsg;
  bool FGerarcUF;
};

}  // namespace orvo::dfe
