// nfe/nfe_validar_regras_test_support.h — an NF-e and an NFC-e that break none of the
// business rules, for the rule tests and the rule benchmark to change one thing at a time.
#pragma once

#include <string>

#include "dfe/dfe_util.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_validar_regras.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

// The time the test documents are issued and the reception time they are checked at.
inline rtl::TDateTime EmissaoDeTeste() { return rtl::EncodeDateTime(2025, 3, 10, 9, 30, 0, 0); }
inline rtl::TDateTime RecebimentoDeTeste() { return rtl::IncMinute(EmissaoDeTeste(), 1); }

// The access key of the document as it stands, with its "NFe" prefix.
inline void AtualizarChave(TNFe& nfe) {
  const int tpEmis = static_cast<int>(nfe.Ide.tpEmis) + 1;
  nfe.infNFe.ID = "NFe" + dfe::MontarChaveDeAcesso(nfe.Ide.cUF, nfe.Ide.dEmi, nfe.Emit.CNPJCPF, nfe.Ide.serie,
                                                   nfe.Ide.nNF, tpEmis, nfe.Ide.cNF, nfe.Ide.modelo);
}

// A layout 4.00 NF-e of the test company in São Paulo to a consumer known by CPF in the same
// state: one item of 20.00 (ICMS 00 at 18%, PIS and COFINS), totals that match it, one
// instalment and a bank-slip payment, homologation, normal emission, a valid key.
inline void NFeSemErros(TNFe& nfe) {
  PreencherNFeDeTeste(nfe);
  TIde& ide = nfe.Ide;
  ide.cNF = 24681357;
  ide.nNF = 321;
  ide.dEmi = EmissaoDeTeste();
  ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  TDetCollectionItem& det = *nfe.Det[0];
  det.Prod.cEAN = "SEM GTIN";
  det.Prod.cEANTrib = "SEM GTIN";
  det.Imposto.vTotTrib = Currency(5.45);

  TICMSTot& tot = nfe.Total.ICMSTot;
  tot.vBC = Currency(20);
  tot.vICMS = Currency(3.6);
  tot.vProd = Currency(20);
  tot.vPIS = Currency(0.33);
  tot.vCOFINS = Currency(1.52);
  tot.vNF = Currency(20);
  tot.vTotTrib = Currency(5.45);

  nfe.Transp.modFrete = TqzdModalidadeFrete::mfSemFrete;
  nfe.Cobr.Fat.nFat = "321";
  nfe.Cobr.Fat.vOrig = Currency(20);
  nfe.Cobr.Fat.vLiq = Currency(20);
  TDupCollectionItem& dup = *nfe.Cobr.Dup.New();
  dup.nDup = "001";
  dup.dVenc = rtl::EncodeDate(2025, 4, 10);
  dup.vDup = Currency(20);

  TpagCollectionItem& pag = *nfe.pag.New();
  pag.indPag = TqzdIndicadorPagamento::ipPrazo;
  pag.tPag = TqzdFormaPagamento::fpBoletoBancario;
  pag.vPag = Currency(20);
  AtualizarChave(nfe);
}

// The same sale as an NFC-e without recipient, paid in cash (50.00 with 30.00 change).
inline void NFCeSemErros(TNFe& nfe) {
  NFeSemErros(nfe);
  nfe.Ide.modelo = 65;
  nfe.Ide.tpImp = TOrvoTipoImpressao::tiNFCe;
  nfe.Dest = TDest();
  nfe.Dest.indIEDest = TindIEDest::inNaoContribuinte;  // as a document without recipient reads
  nfe.Cobr = TCobr();
  TpagCollectionItem& pag = *nfe.pag[0];
  pag.indPag = TqzdIndicadorPagamento::ipVista;
  pag.tPag = TqzdFormaPagamento::fpDinheiro;
  pag.vPag = Currency(50);
  nfe.pag.vTroco = Currency(30);
  AtualizarChave(nfe);
}

// A validator of the document for the test company's component: São Paulo, homologation,
// normal emission.
inline TNFeValidarRegras ValidadorDeTeste(const TNFe& nfe) {
  TNFeValidarRegras v(&nfe);
  v.Ambiente = TOrvoTipoAmbiente::taHomologacao;
  v.tpEmis = 1;
  v.CodigoUF = 35;
  v.UF = "SP";
  return v;
}

}  // namespace orvo::nfe
