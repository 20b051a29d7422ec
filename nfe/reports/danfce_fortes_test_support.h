// nfe/reports/danfce_fortes_test_support.h — the NFC-e that the receipt tests and benchmark print.
#pragma once
#include <string>

#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"

namespace orvo::reports::testing {

inline const char* const kChaveNFCe = "35240511222333000181650070000012341123456780";

// An authorised NFC-e of the test company: `itens` items of 10,00 each, paid in cash, with its
// QR text and consultation address.
inline nfe::TNFe NFCeDeTeste(int itens = 1) {
  nfe::TNFe nota;
  nfe::PreencherNFeDeTeste(nota);
  nota.infNFe.ID = std::string("NFe") + kChaveNFCe;
  nota.Ide.modelo = 65;
  nota.Ide.serie = 7;
  nota.Ide.nNF = 1234;
  nota.Ide.tpAmb = dfe::TOrvoTipoAmbiente::taProducao;
  nota.Ide.tpEmis = dfe::TOrvoTipoEmissao::teNormal;
  nota.Det[0]->Prod.qCom = rtl::Currency(1);
  nota.Det[0]->Prod.vProd = rtl::Currency(10);
  for (int i = 1; i < itens; ++i) nfe::NovoItem(nota);
  nota.Total.ICMSTot.vProd = rtl::Currency(10.0 * itens);
  nota.Total.ICMSTot.vNF = nota.Total.ICMSTot.vProd;
  nfe::TpagCollectionItem& pag = *nota.pag.New();
  pag.tPag = nfe::TqzdFormaPagamento::fpDinheiro;
  pag.vPag = nota.Total.ICMSTot.vNF;
  nota.procNFe.cStat = 100;
  nota.procNFe.nProt = "135240000000001";
  nota.procNFe.dhRecbto = rtl::EncodeDateTime(2024, 5, 6, 10, 21, 0, 0);
  nota.infNFeSupl.qrCode =
      "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + std::string(kChaveNFCe) + "|2|1|1|ABC";
  nota.infNFeSupl.urlChave = "https://www.nfce.fazenda.sp.gov.br/consulta";
  return nota;
}

}  // namespace orvo::reports::testing
