// dfe/xml/dfe_comum_ret_envio.h — the reply to a batch submission: the status and, for an
// asynchronous submission, the receipt number and the mean processing time.
#pragma once
#include <cstdint>
#include <string>
#include "dfe/dfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {

class TInfRec {
 public:
  std::string nRec;
  rtl::TDateTime dhRecbto = 0;
  int32_t tMed = 0;
};

class TretEnvDFe {
 public:
  std::string versao;
  TOrvoTipoAmbiente tpAmb = TOrvoTipoAmbiente::taProducao;
  int32_t cStat = 0, cUF = 0;
  std::string verAplic, xMotivo;
  TInfRec infRec;
  std::string XmlRetorno;

  // Reads XmlRetorno; never raises (false on any fault, what was read staying). Without an
  // infRec group the receipt fields stay as they were.
  bool LerXml();
};

}  // namespace orvo::dfe
