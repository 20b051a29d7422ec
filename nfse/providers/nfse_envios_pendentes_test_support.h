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
      {"Libre 2.04", "the request's root in a namespace the city's schema does not declare"},
      {"Infisc 2.03", "the request's root in a namespace the city's schema does not declare"},
      {"Adm 2.01", "the city's login is its example form's, which this table does not give"},
      {"Asten 2.02", "the city's token is its example form's, which this table does not give"},
      {"Tributus 2.04",
       "the city's token is its example form's, which this table does not give; its RPS's identifier \"id\", as "
       "Tributus's layout names it, is refused besides by the ABRASF 2.04 model the city checks"},
      {"ISSLegal 2.03", "the city's authorisation is its example form's, which this table does not give"},
      {"SSInformatica 2.03", "the city's password is its example form's, which this table does not give"},
      {"AEG 2.02", "the city's keys are its example form's, which this table does not give"},
      {"Elmar 2.02", "the city's bearer token is its example form's, which this table does not give"},
      {"PublicSoft 2.03", "the city's access key is its example form's, which this table does not give"},
      {"Thema 1.00",
       "Thema's schema takes its own natures of the operation (50 to 79), which the table's note does not give"},
      {"Publica 1.00",
       "its requests pass Publica's schema, but the query by RPS comes back with no NFS-e Publica's reader finds "
       "(X203): its reader looks for the NFS-e in Publica's reply (ConsultarNfseResposta, ListaNfse), which the "
       "generic ABRASF 1.00 city does not answer in"},
      {"DSF 1.00",
       "its writer writes the batch's \"Id\", as the layout's does, and the version attribute on the batch, as its "
       "layout asks, and the ABRASF 1.00 schema the city checks takes only \"id\" and no version there"},
      {"SimplISS 1.00", "SimplISS's schema requires the service's items (ItensServico), which the table's note has none of"},
      {"Kalana 1.00", "the city's access key is its example form's, which this table does not give"},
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
