// mdfe/messages/mdfe_ret_env_evento.h — the reader of an MDF-e event in any of the shapes it
// travels in: the authority's reply to an event send (retEventoMDFe), a processed event
// (procEventoMDFe: the signed event and the reply) and a bare event (eventoMDFe or evento).
#pragma once
#include <cstdint>
#include <string>

#include "mdfe/messages/mdfe_evento_class.h"

namespace orvo::mdfe {

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TMDFeCollection<TRetInfEventoCollectionItem>;

class TRetEventoMDFe {
 public:
  int64_t idLote = 0;  // carried for the caller; not read
  std::string versao;  // the processed event's versao attribute
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;  // carried; each reply element holds its own
  int32_t cOrgao = 0;    // carried; each reply element holds its own
  int32_t cStat = 0;     // of the last reply read
  std::string xMotivo;   // of the last reply read
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEventoCollection retEvento;  // one element per infEvento of the reply, in order
  std::string XML;                    // the processed event, kept by the situation reply
  std::string XmlRetorno;             // the text to read

  // Reads XmlRetorno: false for an empty text, a text that does not parse, an environment code
  // other than "1" or "2", an indicator other than "1" or "0" and a processed event without
  // its event element (what was read before the failure stays); true otherwise, also for a
  // document whose root is none of the four it knows. Nothing is cleared first: the lists are
  // appended to.
  bool LerXml();
};

}  // namespace orvo::mdfe
