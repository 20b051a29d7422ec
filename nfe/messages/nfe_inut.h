// nfe/messages/nfe_inut.h — a number-voiding request (inutNFe): an issuer registers with the
// tax authority a range of NF-e numbers it skipped. Builds the request with its identifier and
// reads a stored request or processed voiding (procInutNFe) back with the authority's answer.
#pragma once
#include <string>

#include "dfe/xml/xml_base.h"
#include "nfe/messages/nfe_ret_inut.h"

namespace orvo::nfe {

class TinutNFe {
 public:
  dfe::TOrvoTipoAmbiente tpAmb{};
  int cUF = 0;
  int ano = 0;       // four digits or its last two
  std::string CNPJ;  // the issuer's CNPJ (a CPF where the state allows it)
  int modelo = 0;
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  std::string xJust;
  std::string ID;      // computed by GerarXML
  std::string Versao;  // layout version of the message
  TRetInutNFe RetInutNFe;
  dfe::TSignature signature;  // the signature of a stored request
  std::string XML;            // the text last read by LerXMLFromString

  // Computes ID, shortens a four-digit ano to its last two digits (kept in the object) and
  // returns the request on one line, with the stored signature when it has one. Checks
  // nothing: ranges and digits are the caller's.
  std::string GerarXML();
  // The digits of ID followed by "-ped-inu.xml".
  std::string ObterNomeArquivo() const;
  // Reads the file (encoding from a byte-order mark, else ANSI) with LerXMLFromString; a
  // missing file raises the loader's error.
  bool LerXML(const std::string& CaminhoArquivo);
  // Takes a request, bare or inside procInutNFe, and the authority's answer into RetInutNFe;
  // false when anything fails while reading (what was read before stays).
  bool LerXMLFromString(const std::string& AXML);
};

}  // namespace orvo::nfe
