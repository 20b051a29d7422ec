// cte/messages/cte_ret_env_evento.h — the reader of a CT-e event in any of the shapes it
// travels in: the authority's reply to an event send (retEventoCTe), a processed event
// (procEventoCTe: the signed event and the reply) and a bare event (eventoCTe or evento).
#pragma once
#include <cstdint>
#include <string>

#include "cte/messages/cte_evento_class.h"

namespace orvo::cte {

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TCTeCollection<TRetInfEventoCollectionItem>;

class TRetEventoCTe {
 public:
  int64_t idLote = 0;  // carried for the caller; not read
  std::string versao;  // the processed event's versao attribute
  TOrvoTipoAmbiente tpAmb{};  // of the last reply read
  std::string verAplic;  // carried; each reply element holds its own
  int32_t cOrgao = 0;    // carried; each reply element holds its own
  int32_t cStat = 0;     // of the last reply read
  std::string xMotivo;   // of the last reply read
  TRetInfEventoCollection retEvento;  // one element per infEvento of the reply, in order
  TInfEvento InfEvento;               // the event of the request part
  dfe::TSignature signature;          // the request's signature values
  std::string XML;                    // the processed event, kept by the situation reply
  std::string XmlRetorno;             // the text to read

  // Reads XmlRetorno: false for an empty text, a text that does not parse and an environment
  // code other than "1" or "2" (what was read before the failure stays); true otherwise, also
  // for a document whose root is none of the four it knows. Nothing is cleared first: the
  // lists are appended to.
  bool LerXml();
};

}  // namespace orvo::cte
