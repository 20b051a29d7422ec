// cte/messages/cte_ret_inut.h — the tax authority's answer to a CT-e number-voiding request
// (retInutCTe), also read from a processed voiding or, falling back to its infInut, from a bare
// request. Read with the older text reader.
#pragma once
#include <cstdint>
#include <string>

#include "cte/codes/qzte_conversao_cte.h"
#include "dfe/xml/qzd_leitor.h"
#include "platform/rtl/date_time.h"

namespace orvo::cte {

class TRetInutCTe {
 public:
  dfe::TLeitor Leitor;  // holds the text to read in Arquivo
  std::string versao;
  std::string Id;
  TOrvoTipoAmbiente tpAmb{};
  std::string verAplic;
  int32_t cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int32_t cUF = 0;
  int32_t ano = 0;
  std::string CNPJ;
  int32_t Modelo = 0;
  int32_t Serie = 0;
  int32_t nCTIni = 0;
  int32_t nCTFin = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;

  // Reads Leitor.Arquivo: the retInutCTe group, else the first infInut; the range, date and
  // protocol only for a range voided (102). False when neither group is there or anything
  // fails while reading (what was read before stays).
  bool LerXml();
};

}  // namespace orvo::cte
