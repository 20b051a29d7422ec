// nfe/messages/nfe_ret_cons_sit.h — the reply to the situation query (retConsSitNFe): the
// state of the NF-e, its authorisation protocol, its cancellation record and every processed
// event registered for it.
#pragma once
#include <memory>
#include <string>

#include "nfe/events/nfe_ret_env_evento.h"
#include "nfe/model/proc_nfe.h"

namespace orvo::nfe {

// The cancellation record of an NF-e cancelled before events existed (infCanc).
struct TRetCancNFe {
  std::string versao;
  dfe::TOrvoTipoAmbiente tpAmb{};
  rtl::TDateTime dhRecbto = 0;
  int cStat = 0;
  int cUF = 0;
  std::string chNFE;
  std::string verAplic;
  std::string nProt;
  std::string xMotivo;
};

struct TRetEventoNFeCollectionItem : TGrupoNFe<TRetEventoNFeCollectionItem> {
  TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = TNFeCollection<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe {
 public:
  // protNFe is a processed-file builder of that layout version.
  explicit TRetConsSitNFe(const std::string& Versao);

  std::string versao;
  dfe::TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string chNfe;
  TProcNFe protNFe;  // the authorisation protocol (its key in chNFe)
  TRetCancNFe retCancNFe;
  std::string nRec;
  std::string XMLprotNFe;  // the reply's protNFe element with its tags
  // The processed events of the NF-e; absent until a reply has been loaded.
  std::unique_ptr<TRetEventoNFeCollection> procEventoNFe;
  std::string XmlRetorno;  // the text to read

  // Reads XmlRetorno: false for an empty text, a text that does not parse, a document without
  // a root or anything raised while reading. The protocol is taken only for the statuses that
  // carry one (100, 101, 104, 150, 151, 155) and the cancellation record for 101, 151 and 155;
  // otherwise they keep what an earlier read left (retCancNFe.cStat becomes 0). The event list
  // is rebuilt on every loaded reply.
  bool LerXml();
};

}  // namespace orvo::nfe
