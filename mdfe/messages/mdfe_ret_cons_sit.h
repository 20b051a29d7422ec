// mdfe/messages/mdfe_ret_cons_sit.h — the reply to the situation query of one MDF-e
// (retConsSitMDFe): its status, the authorisation protocol, the infrastructure protocol and
// every processed event registered for it.
#pragma once
#include <cstdint>
#include <string>

#include "dfe/xml/dfe_comum_proc.h"
#include "mdfe/messages/mdfe_ret_env_evento.h"

namespace orvo::mdfe {

// The protocol of the infrastructure system (procInfraSA).
struct TProcInfraSA {
  std::string nProtDTe;
  TDateTime dhProt = 0;
};

struct TRetEventoMDFeCollectionItem {
  TRetEventoMDFe RetEventoMDFe;
};
using TRetEventoMDFeCollection = TMDFeCollection<TRetEventoMDFeCollectionItem>;

class TRetConsSitMDFe {
 public:
  // protMDFe builds processed documents (mdfeProc) of that layout version.
  explicit TRetConsSitMDFe(const std::string& Versao);

  std::string versao;
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  std::string chMDFe;
  dfe::TProcDFe protMDFe;         // the authorisation protocol (its key in chDFe)
  // The key the reply's protocol names, whatever the status: a refusal's protocol is not read
  // into protMDFe, yet it tells which manifest the refusal is about.
  std::string chMDFeDoProtocolo;
  TRetEventoMDFeCollection procEventoMDFe;  // rebuilt by every read that gets that far
  std::string XMLprotMDFe;        // the reply's protMDFe element with its tags
  TProcInfraSA procInfraSA;
  std::string XmlRetorno;  // the text to read

  // Reads XmlRetorno: false for an empty text, a text that does not parse, a document without
  // a root and an environment code other than "1" or "2" (what was read before stays). The
  // protocol is taken only for the statuses that carry one (100, 101 and 132); otherwise it
  // keeps what an earlier read left. procInfraSA is taken from the root, where the layout
  // places it, or else from inside protMDFe.
  bool LerXml();
};

}  // namespace orvo::mdfe
