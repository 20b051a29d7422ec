// nfe/xml/nfe_bench_documento.h — the largest document the benchmarks of the NF-e forms work
// on: a layout 4.00 NF-e of 990 items (ICMS 00, PIS and COFINS 07), its totals, no freight and
// one payment; the issuer is the company of the shared signing test certificate.
#pragma once
#include <string>
#include <utility>

#include "nfe/model/nfe_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {


// One item of the benchmark documents: a product of 10,00 with ICMS 18 % and PIS/COFINS exempt.
inline void PreencherItemDeBench(TDetCollectionItem& det, int i, std::string xProd) {
  det.Prod.nItem = i;
  det.Prod.cProd = std::to_string(i);
  det.Prod.cEAN = "SEM GTIN";
  det.Prod.cEANTrib = "SEM GTIN";
  det.Prod.xProd = std::move(xProd);
  det.Prod.NCM = "61091000";
  det.Prod.CFOP = "5102";
  det.Prod.uCom = det.Prod.uTrib = "UN";
  det.Prod.qCom = det.Prod.qTrib = Currency(1);
  det.Prod.vUnCom = det.Prod.vUnTrib = 10;
  det.Prod.vProd = Currency(10);
  det.Imposto.ICMS.CST = TCSTIcms::cst00;
  det.Imposto.ICMS.vBC = Currency(10);
  det.Imposto.ICMS.pICMS = Currency(18);
  det.Imposto.ICMS.vICMS = Currency(1.8);
  det.Imposto.PIS.CST = TCSTPis::pis07;
  det.Imposto.COFINS.CST = TCSTCofins::cof07;
}

inline void MontarNFe990Itens(TNFe& nfe) {
  nfe.infNFe.Versao = 4.00;
  TIde& ide = nfe.Ide;
  ide.cUF = 35;
  ide.cNF = 24681357;
  ide.natOp = "VENDA";
  ide.modelo = 55;
  ide.serie = 1;
  ide.nNF = 321;
  ide.dEmi = rtl::EncodeDateTime(2025, 3, 10, 9, 30, 0, 0);
  ide.cMunFG = 3550308;
  ide.tpImp = TOrvoTipoImpressao::tiRetrato;
  ide.verProc = "Orvo 1.0";
  nfe.Emit.CNPJCPF = "06157250000116";
  nfe.Emit.xNome = "EMPRESA";
  nfe.Emit.EnderEmit = {};
  nfe.Emit.EnderEmit.xLgr = "RUA";
  nfe.Emit.EnderEmit.nro = "100";
  nfe.Emit.EnderEmit.xBairro = "CENTRO";
  nfe.Emit.EnderEmit.cMun = 3550308;
  nfe.Emit.EnderEmit.xMun = "SAO PAULO";
  nfe.Emit.EnderEmit.UF = "SP";
  nfe.Emit.EnderEmit.CEP = 1001000;
  nfe.Emit.IE = "110042490114";
  nfe.Emit.CRT = TqzdCRT::crtRegimeNormal;
  nfe.Dest.CNPJCPF = "12345678909";
  nfe.Dest.xNome = "CLIENTE";
  nfe.Dest.EnderDest.xLgr = "AVENIDA";
  nfe.Dest.EnderDest.nro = "1";
  nfe.Dest.EnderDest.xBairro = "JARDIM";
  nfe.Dest.EnderDest.cMun = 3550308;
  nfe.Dest.EnderDest.xMun = "SAO PAULO";
  nfe.Dest.EnderDest.UF = "SP";
  nfe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
  for (int i = 1; i <= 990; ++i) PreencherItemDeBench(*nfe.Det.New(), i, "PRODUTO " + std::to_string(i));
  nfe.Total.ICMSTot.vProd = nfe.Total.ICMSTot.vNF = Currency(9900);
  nfe.Transp.modFrete = TqzdModalidadeFrete::mfSemFrete;
  nfe.pag.New()->vPag = Currency(9900);
}

}  // namespace orvo::nfe
