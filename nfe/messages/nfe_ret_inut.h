// nfe/messages/nfe_ret_inut.h — the tax authority's answer to a number-voiding request
// (retInutNFe), also read from a processed voiding (procInutNFe) or a bare request.
#pragma once
#include <string>

#include "dfe/dfe_conversao.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

class TRetInutNFe {
 public:
  std::string versao;
  std::string Id;
  dfe::TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int cUF = 0;
  int ano = 0;
  std::string CNPJ;
  int Modelo = 0;
  int Serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  std::string XmlRetorno;  // the text to read

  // Reads XmlRetorno: the infInut of the root's retInutNFe when there is one, else the root's
  // own infInut. False for an empty text or anything that fails while reading; true also when
  // the text holds no such group (only versao is then read).
  bool LerXml();
};

}  // namespace orvo::nfe
