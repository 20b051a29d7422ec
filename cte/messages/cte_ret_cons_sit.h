// cte/messages/cte_ret_cons_sit.h — the reply to the situation query of one CT-e
// (retConsSitCTe): its status, the authorisation protocol, the cancellation information of the
// older layouts and every processed event registered for it.
#pragma once
#include <cstdint>
#include <string>

#include "cte/messages/cte_ret_env_evento.h"
#include "dfe/xml/dfe_comum_proc.h"

namespace orvo::cte {

// The cancellation information of the older layouts (infCanc).
struct TRetCancCTe {
  std::string versao;
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  std::string chCTe;
  TDateTime dhRecbto = 0;
  std::string nProt;
};

struct TRetEventoCTeCollectionItem {
  TRetEventoCTe RetEventoCTe;
};
using TRetEventoCTeCollection = TCTeCollection<TRetEventoCTeCollectionItem>;

class TRetConsSitCTe {
 public:
  // protCTe builds processed documents (cteProc) of that layout version.
  explicit TRetConsSitCTe(const std::string& Versao);

  std::string versao;
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  TDateTime dhRecbto = 0;
  std::string chCTe;
  std::string nRec;
  dfe::TProcDFe protCTe;  // the authorisation protocol (its key in chDFe)
  // The key the reply's protocol names, whatever the status: a refusal's protocol is not read
  // into protCTe, yet it tells which document the refusal is about.
  std::string chCTeDoProtocolo;
  std::string XMLprotCTe;  // the reply's protCTe element with its tags
  TRetCancCTe retCancCTe;
  TRetEventoCTeCollection procEventoCTe;  // rebuilt by every read that gets that far
  std::string XmlRetorno;                 // the text to read

  // Reads XmlRetorno: false for an empty text, a text that does not parse, a document without
  // a root and a protocol whose environment code is not "1" or "2" (what was read before
  // stays). The protocol is taken only for the statuses that carry one (100, 101, 104, 150,
  // 151, 155); otherwise it keeps what an earlier read left. The root's own environment code
  // is read leniently.
  bool LerXml();
};

}  // namespace orvo::cte
