// nfse_legacy/escrita/pnfs_nfse_w_infisc.h — the writer of the Infisc layout: one note as the
// "NFS-e" element (identification with the access key, issuer, taker, optional construction work
// and carrier, one "det" per service item, the totals, instalments and free text), in layout
// version 1.00 or 1.1 as VersaoNFSe says (ve100 gives 1.00; ve110 and ve200 give 1.1), every
// element in the configured Prefixo4.
//
// The ISS base and value of the items written are summed into the totals. Date and time of issue
// are written with the program's Brazilian settings, never the host's. Values are never cut: an
// ill-sized or empty required value is an alert line of the generator and GerarXml answers false,
// the XML complete all the same. Ordinary notes do raise such alerts by the layout's own sizes
// (two-character service codes and item numbers; in 1.1 a seven-digit place of taxation against
// its size of four and free-text pieces of 250 characters against a size of 100).
#pragma once
#include <string>

#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_Infisc : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_Infisc"; }
  // The digits of NFSe.InfID.ID followed by ".xml".
  std::string ObterNomeArquivo() override;
  // NFSe.InfID.ID becomes the NFS-e number, then the layout of VersaoNFSe is written.
  bool GerarXml() override;

  // The ISS base and value of the items counted by the last GerarXml (zeroed when its item list
  // started).
  Currency dTotBCISS;
  Currency dTotISS;

 private:
  void GerarXmlV100();
  void GerarXmlV11();

  void GerarIdV100();
  void GerarEmitV100();
  void GerarTomadorV100();
  void GerarItensV100();
  void GerarTotalV100();
  void GerarCobrancaV100();

  void GerarIdV11();
  void GerarPrestadorV11();
  void GerarTomadorV11();
  void GerarItensV11();
  void GerarDespesasV11();
  void GerarTotalV11();
  void GerarFaturasV11();
  void GerarInformacoesAdicionaisV11();

  void GerarDocumentoTomador(const std::string& documento);
  void GerarDadosDaObra();
  void GerarTransportadora();
};

}  // namespace orvo::nfse_legacy
