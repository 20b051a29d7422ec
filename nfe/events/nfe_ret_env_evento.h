// nfe/events/nfe_ret_env_evento.h — the tax authority's reply to an event batch (retEnvEvento)
// and its reader, which also takes the other documents NF-e events travel in: a stored event
// (evento), a batch request (envEvento), a processed event (procEventoNFe: the signed event and
// its retEvento) and the distribution wrapper NFeDFe.
#pragma once
#include <cstdint>
#include <string>

#include "nfe/events/nfe_evento_class.h"

namespace orvo::nfe {

struct TRetInfEventoCollectionItem : TGrupoNFe<TRetInfEventoCollectionItem> {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TNFeCollection<TRetInfEventoCollectionItem>;

class TRetEventoNFe {
 public:
  int64_t idLote = 0;
  std::string versao;
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int cStat = 0;
  int cOrgao = 0;
  std::string xMotivo;
  TRetInfEventoCollection retEvento;  // one item per retEvento, in document order
  TInfEvento InfEvento;               // the event itself, when the document carries one
  dfe::TSignature signature;          // the Signature directly under the root, when there is one
  std::string XML;                    // the whole processed event, kept by the situation query
  std::string XmlRetorno;             // the text to read

  // Reads XmlRetorno: false when it is empty or anything fails while reading (what was read
  // before the failure stays); true otherwise, also for a document whose root is none of the
  // five it knows. Nothing is cleared first: read every reply into a fresh object.
  bool LerXml();
};

}  // namespace orvo::nfe
