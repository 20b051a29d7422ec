// nfse/providers/nfse_envios_pendentes_test_support.h — the provider-versions whose send the cities
// of the local homologation service cannot take yet, each with its reason (none of them the texts
// or the requests a table of every row checks): the tables that drive every row through its city
// (the note's round trip, the requests beyond the send) leave them pending with that reason.
#pragma once
#include <map>
#include <string>

namespace orvo::nfse::teste {

inline const std::map<std::string, std::string>& EnviosPendentesNasCidades() {
  static const std::map<std::string, std::string> pendentes = {
      {"Libre 2.04",
       "Libre writes the ABRASF 2.04 model its own way (in the ABRASF 1.00 namespace, the batch without a version, "
       "nothing signed) and no Libre schema is published: the ABRASF 2.04 schema the city checks refuses it"},
      {"Tributus 2.04",
       "its writer names the batch's, the declaration's and the RPS's identifiers \"id\", as Tributus's layout "
       "names them, and the ABRASF 2.04 model the city checks (standing in for the Tributus schema the shared data "
       "lacks) takes only \"Id\""},
      {"Kalana 1.00",
       "its writer writes the batch's \"Id\", as the layout's does, and the ABRASF 1.00 schema the city checks "
       "(standing in for the Kalana schema the shared data lacks) takes only \"id\""},
  };
  return pendentes;
}

// The reason a row is pending: the table's own (ATabela) first, else its send's; none: not pending.
inline const std::string* MotivoDaLinhaPendente(const std::map<std::string, std::string>& ATabela,
                                                const std::string& ANome) {
  for (const auto* lista : {&ATabela, &EnviosPendentesNasCidades()})
    if (const auto p = lista->find(ANome); p != lista->end()) return &p->second;
  return nullptr;
}

}  // namespace orvo::nfse::teste
