// cte/messages/cte_inut.h — the CT-e number-voiding request (inutCTe): an issuer tells the tax
// authority that a range of numbers of one series will never be used. Written with the older
// generator, with the older signature element when the request holds one; a stored request or
// processed voiding is read back with the authority's answer.
#pragma once
#include <cstdint>
#include <string>

#include "cte/messages/cte_ret_inut.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/qzd_leitor.h"
#include "dfe/xml/qzd_signature.h"

namespace orvo::cte {

class TinutCTe {
 public:
  dfe::TGerador Gerador;  // GerarXML writes into its ArquivoFormatoXML
  dfe::TLeitor Leitor;
  TOrvoTipoAmbiente tpAmb{};
  int32_t cUF = 0;
  int32_t ano = 0;  // GerarXML keeps the last two digits of a year above 2000
  std::string CNPJ;
  int32_t modelo = 0;  // 57, 64 or 67
  int32_t serie = 0;
  int32_t nCTIni = 0;
  int32_t nCTFin = 0;
  std::string xJust;
  std::string ID;  // computed by GerarXML, or read
  TRetInutCTe RetInutCTe;
  std::string Versao;
  dfe::qzd::TSignature signature;

  // Computes ID ("ID", state, CNPJ digits, model, series, first and last number; no year) and
  // writes the request, with the signature element when signature.URI is set; true when no
  // alert was recorded. The request is written whatever the alerts.
  bool GerarXML();
  // Reads the file's lines joined by line breaks; a missing file raises the loader's error.
  bool LerXML(const std::string& CaminhoArquivo);
  // Reads a stored request or processed voiding and its answer into RetInutCTe; the answer
  // reader's result, false when anything fails (what was read before stays).
  bool LerXMLFromString(const std::string& AXML);
};

}  // namespace orvo::cte
