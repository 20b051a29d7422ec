// mdfe/messages/mdfe_ret_cons_nao_enc.h — the reply to the query of the MDF-e an issuer has
// not closed yet (retConsMDFeNaoEnc): each open MDF-e with its authorisation protocol.
#pragma once
#include <cstdint>
#include <string>

#include "mdfe/model/mdfe_classes.h"

namespace orvo::mdfe {

struct TRetInfMDFeCollectionItem {
  std::string chMDFe;
  std::string nProt;
};
using TRetInfMDFeCollection = TMDFeCollection<TRetInfMDFeCollectionItem>;

class TRetConsMDFeNaoEnc {
 public:
  std::string versao;
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  TRetInfMDFeCollection InfMDFe;  // rebuilt by every read that gets that far
  std::string XmlRetorno;         // the text to read

  // Reads XmlRetorno: false for an empty text, a text that does not parse and an environment
  // code other than "1" or "2" (what was read before stays); true otherwise, also for a
  // document without a root, which reads nothing.
  bool LerXml();
};

}  // namespace orvo::mdfe
