// dfe/xml/dfe_comum_ret_cons_stat_serv.h — the reply to the service-status request.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include "dfe/dfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {

class TRetConsStatServ {
 public:
  explicit TRetConsStatServ(std::string AtagGrupoMsg = "") : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

  std::string versao;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  rtl::TDateTime dhRecbto = 0;
  int32_t cStat = 0;
  std::string xMotivo;
  int32_t cUF = 0;
  std::string verAplic;
  int32_t tMed = 0;  // mean answer time, seconds
  rtl::TDateTime dhRetorno = 0;
  std::string xObs;
  std::string XmlRetorno;  // the reply to read

  // Reads XmlRetorno. Never raises: false for an empty, unparsable or malformed reply (a
  // missing or unknown tpAmb among them), the fields read before the fault keeping their
  // new values.
  bool LerXml();

 private:
  std::string FtagGrupoMsg;  // kept, not used when reading
};

}  // namespace orvo::dfe
