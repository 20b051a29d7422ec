// nfse/providers/issbarueri/nfse_r_issbarueri.h — Barueri's NFS-e read back into the note, from
// either form the city returns: the returned file of a processed remittance (fixed-width lines in
// Windows-1252, read by line type) or an NFS-e XML document ("CompNfe", or the services-provided
// query reply "ConsultarNfeServPrestadoResposta", of which the first note is read).
//
// Whatever is read is an NFS-e. In the returned file a field shorter than its position reads
// empty and an amount that is not a number reads 0 (a quantity 1), so a malformed line never
// stops the reading; amounts are in cents and rates in hundredths.
#pragma once
#include <string>
#include <string_view>

#include "nfse/xml/nfse_xml_reader.h"

namespace orvo::nfse {

// A date "YYYYMMDD" of the returned file plus, when AHora is "HHMMSS", that time; 0 when AData is
// no such date (a malformed time is left out).
rtl::TDateTime DataDoRetornoBarueri(const std::string& AData, const std::string& AHora = "");
// The date and time of a note's record (register 2) of the returned file: a blank date is no
// date; a date or a time that reads as none raises EOrvoNFSeCampoInvalido naming ANomeData or
// ANomeHora.
rtl::TDateTime DataDoRegistroBarueri(const std::string& AData, const std::string& AHora, const char* ANomeData,
                                     const char* ANomeHora);

class TNFSeR_ISSBarueri : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  std::string ClassName() const override { return "TNFSeR_ISSBarueri"; }
  // "Arquivo XML não carregado." for an empty text, "Arquivo XML vazio." for an XML form without
  // a root (plain exceptions); the parser's error for a document that does not parse.
  bool LerXml() override;
  bool XmlEhNFSe(std::string_view) override { return true; }

  // Whether the text is one of the XML forms (it holds "<ConsultarNfeServPrestadoResposta" or a
  // "CompNfe" element).
  static bool EhRetornoXml(std::string_view ATexto);

 protected:
  bool LerXmlNfse(TNode ANode);
  // The lines of the returned file.
  void LerRegistroTipo2(std::string_view ALinha);
  void LerRegistroTipo3(std::string_view ALinha);
  void LerRegistroTipo4(std::string_view ALinha);
  // The returned line's letters: withheld "S" or not "N"; issued "E" or cancelled "C" (ok false
  // for any other text).
  static TnfseSituacaoTributaria StrToIssRetido(bool& ok, std::string_view ACodigo);
  static TStatusNFSe StrToSituacaoNfse(bool& ok, std::string_view ACodigo);

  void ExtrairPrestadorServico(TNode ANode);
  void ExtrairDeclaracaoServicoPrestado(TNode ANode);
  void ExtrairServicoPrestado(TNode ANode);
  void ExtrairValoresServicoPrestado(TNode ANode);
  void ExtrairFatura(TNode ANode);
  void ExtrairTomadorServico(TNode ANode);
  void ExtrairValoresNfe(TNode ANode);
  void ExtrairCancelamentoNFe(TNode ANode);
};

}  // namespace orvo::nfse
