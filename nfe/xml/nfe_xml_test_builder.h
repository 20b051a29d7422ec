// nfe/xml/nfe_xml_test_builder.h — the NF-e that the writer, reader and schema tests start
// from, and the item groups they add to it; each test file changes what its cases need on top.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/documents/validador.h"
#include "nfe/model/nfe_classes.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

// A complete layout 4.00 NF-e of the test company to a consumer known by CPF, with one item
// (ICMS 00, PIS and COFINS 01) of 20.00; the writer raises no alert on it.
inline void PreencherNFeDeTeste(TNFe& nfe) {
  nfe.infNFe.Versao = 4.00;
  TIde& ide = nfe.Ide;
  ide.cUF = 35;
  ide.cNF = 12345678;
  ide.natOp = "VENDA DE MERCADORIA";
  ide.modelo = 55;
  ide.serie = 1;
  ide.nNF = 100;
  ide.dEmi = rtl::EncodeDateTime(2024, 5, 6, 10, 20, 30, 0);
  ide.tpNF = TTipoNFe::tnSaida;
  ide.cMunFG = 3550308;
  ide.tpImp = TOrvoTipoImpressao::tiRetrato;
  ide.indFinal = TqzdConsumidorFinal::cfConsumidorFinal;
  ide.indPres = TqzdPresencaComprador::pcPresencial;
  ide.verProc = "Orvo 1.0";

  TEmit& emit = nfe.Emit;
  emit.CNPJCPF = "11222333000181";
  emit.xNome = "EMPRESA DE TESTE LTDA";
  emit.EnderEmit.xLgr = "RUA DAS FLORES";
  emit.EnderEmit.nro = "100";
  emit.EnderEmit.xBairro = "CENTRO";
  emit.EnderEmit.cMun = 3550308;
  emit.EnderEmit.xMun = "SAO PAULO";
  emit.EnderEmit.UF = "SP";
  emit.EnderEmit.CEP = 1001000;
  emit.IE = "110042490114";

  TDest& dest = nfe.Dest;
  dest.CNPJCPF = "12345678909";
  dest.xNome = "CLIENTE DE TESTE";
  dest.EnderDest.xLgr = "AVENIDA BRASIL";
  dest.EnderDest.nro = "2000";
  dest.EnderDest.xBairro = "JARDIM";
  dest.EnderDest.cMun = 3550308;
  dest.EnderDest.xMun = "SAO PAULO";
  dest.EnderDest.UF = "SP";
  dest.EnderDest.CEP = 1002000;
  dest.indIEDest = TindIEDest::inNaoContribuinte;

  TDetCollectionItem& det = *nfe.Det.New();
  TProd& prod = det.Prod;
  prod.nItem = 1;
  prod.cProd = "001";
  prod.xProd = "CAMISETA";
  prod.NCM = "61091000";
  prod.CFOP = "5102";
  prod.uCom = "UN";
  prod.qCom = Currency(2);
  prod.vUnCom = 10;
  prod.vProd = Currency(20);
  prod.uTrib = "UN";
  prod.qTrib = Currency(2);
  prod.vUnTrib = 10;
  TImposto& imposto = det.Imposto;
  imposto.ICMS.CST = TCSTIcms::cst00;
  imposto.ICMS.modBC = TqzdDeterminacaoBaseIcms::dbiValorOperacao;
  imposto.ICMS.vBC = Currency(20);
  imposto.ICMS.pICMS = Currency(18);
  imposto.ICMS.vICMS = Currency(3.6);
  imposto.PIS.CST = TCSTPis::pis01;
  imposto.PIS.vBC = Currency(20);
  imposto.PIS.pPIS = Currency(1.65);
  imposto.PIS.vPIS = Currency(0.33);
  imposto.COFINS.CST = TCSTCofins::cof01;
  imposto.COFINS.vBC = Currency(20);
  imposto.COFINS.pCOFINS = Currency(7.6);
  imposto.COFINS.vCOFINS = Currency(1.52);
}

// A new item, a copy of the first, numbered after the last.
inline TDetCollectionItem& NovoItem(TNFe& nfe) {
  TDetCollectionItem& item = *nfe.Det.New();
  item = *nfe.Det[0];
  item.Prod.nItem = nfe.Det.Count();
  return item;
}

// A layout 4.00 NF-e of the test company (regime normal) to a consumer, one ICMS00 item,
// totals, transport, billing with one instalment, bank-slip payment, additional
// information and the technical responsible.
inline void NotaCompleta(TNFe& nfe) {
  PreencherNFeDeTeste(nfe);
  TIde& ide = nfe.Ide;
  ide.cNF = 24681357;
  ide.natOp = "VENDA";
  ide.nNF = 321;
  ide.dEmi = rtl::EncodeDateTime(2025, 3, 10, 9, 30, 0, 0);
  ide.dSaiEnt = rtl::EncodeDateTime(2025, 3, 10, 10, 0, 0, 0);
  ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  nfe.Dest.xNome = "CLIENTE";
  nfe.autXML.New()->CNPJCPF = "11222333000181";
  nfe.Det[0]->Prod.cEAN = "SEM GTIN";
  nfe.Det[0]->Prod.cEANTrib = "SEM GTIN";

  TICMSTot& tot = nfe.Total.ICMSTot;
  tot.vBC = Currency(20);
  tot.vICMS = Currency(3.6);
  tot.vProd = Currency(20);
  tot.vPIS = Currency(0.33);
  tot.vCOFINS = Currency(1.52);
  tot.vNF = Currency(20);
  tot.vTotTrib = Currency(5.45);

  TTransp& t = nfe.Transp;
  t.modFrete = TqzdModalidadeFrete::mfContaEmitente;
  t.Transporta.CNPJCPF = "11222333000181";
  t.Transporta.xNome = "TRANSPORTADORA";
  t.Transporta.IE = "ISENTO";
  t.Transporta.xEnder = "RUA DO PORTO, 1";
  t.Transporta.xMun = "SAO PAULO";
  t.Transporta.UF = "SP";
  t.retTransp.vServ = Currency(10);
  t.retTransp.vBCRet = Currency(10);
  t.retTransp.pICMSRet = Currency(12);
  t.retTransp.vICMSRet = Currency(1.2);
  t.retTransp.CFOP = "5.352";
  t.retTransp.cMunFG = 3550308;
  t.veicTransp.placa = "ABC1D23";
  t.veicTransp.UF = "SP";
  t.veicTransp.RNTC = "12345678";
  TReboqueCollectionItem& reboque = *t.Reboque.New();
  reboque.placa = "XYZ9876";
  reboque.UF = "PR";
  TVolCollectionItem& vol = *t.Vol.New();
  vol.qVol = 2;
  vol.esp = "CAIXA";
  vol.marca = "ORVO";
  vol.nVol = "1-2";
  vol.pesoL = Currency(1.5);
  vol.pesoB = Currency(1.75);
  vol.Lacres.New()->nLacre = "L001";
  vol.Lacres.New()->nLacre = "L002";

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

  TInfAdic& adic = nfe.InfAdic;
  adic.infAdFisco = "DOCUMENTO EMITIDO EM HOMOLOGACAO";
  adic.infCpl = "OBRIGADO PELA PREFERENCIA";
  TobsContCollectionItem& obsCont = *adic.obsCont.New();
  obsCont.xCampo = "PEDIDO";
  obsCont.xTexto = "12345";
  TobsFiscoCollectionItem& obsFisco = *adic.obsFisco.New();
  obsFisco.xCampo = "REGIME";
  obsFisco.xTexto = "ESPECIAL";
  TprocRefCollectionItem& proc = *adic.procRef.New();
  proc.nProc = "PROC-1";
  proc.indProc = TqzdIndicadorProcesso::ipSEFAZ;
  proc.tpAto = TtpAto::taTermoAcordo;

  nfe.infRespTec.CNPJ = "11222333000181";
  nfe.infRespTec.xContato = "SUPORTE";
  nfe.infRespTec.email = "suporte@example.com";
  nfe.infRespTec.fone = "1133334444";
}

// An NFC-e of the same sale: no recipient, paid in cash with change.
inline void NFCeEmDinheiro(TNFe& nfe) {
  nfe.Ide.modelo = 65;
  nfe.Ide.tpImp = TOrvoTipoImpressao::tiNFCe;
  nfe.Dest = TDest();
  nfe.Transp = TTransp();
  nfe.Transp.modFrete = TqzdModalidadeFrete::mfSemFrete;
  nfe.Cobr = TCobr();
  nfe.autXML.Clear();
  nfe.Det[0]->Prod.xProd = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  nfe.pag.Items(0)->indPag = TqzdIndicadorPagamento::ipVista;
  nfe.pag.Items(0)->tPag = TqzdFormaPagamento::fpDinheiro;
  nfe.pag.Items(0)->vPag = Currency(50);
  nfe.pag.vTroco = Currency(30);
  nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=";  // completed after the key
  nfe.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
}

// One item per ICMS group of the regime normal, with the values each group carries.
inline void GruposDoRegimeNormal(TNFe& nfe) {
  const TCSTIcms csts[] = {TCSTIcms::cst10, TCSTIcms::cst20, TCSTIcms::cst30, TCSTIcms::cst40,
                           TCSTIcms::cst41, TCSTIcms::cst50, TCSTIcms::cst51, TCSTIcms::cst60,
                           TCSTIcms::cst70, TCSTIcms::cst90, TCSTIcms::cstPart10, TCSTIcms::cstPart90,
                           TCSTIcms::cstRep41, TCSTIcms::cstRep60, TCSTIcms::cst02, TCSTIcms::cst15,
                           TCSTIcms::cst53, TCSTIcms::cst61};
  for (TCSTIcms cst : csts) {
    TICMS& icms = NovoItem(nfe).Imposto.ICMS;
    icms.CST = cst;
    icms.modBCST = TqzdDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    icms.pMVAST = Currency(40);
    icms.vBCST = Currency(28);
    icms.pICMSST = Currency(18);
    icms.vICMSST = Currency(1.44);
    icms.pRedBC = Currency(10);
    icms.vICMSDeson = Currency(0.5);
    icms.motDesICMS = TqzdMotivoDesoneracaoICMS::mdiOutros;
    icms.pDif = Currency(33.33);
    if (cst == TCSTIcms::cst90) {  // FCP and FCP-ST each with the value alone
      icms.vBC = Currency(20);
      icms.vICMS = Currency(3.6);
      icms.vFCP = Currency(0.2);
      icms.vFCPST = Currency(0.1);
    }
    icms.vICMSDif = Currency(1);
    icms.vICMSOp = Currency(3);
    icms.vBCSTRet = Currency(5);
    icms.vICMSSTRet = Currency(0.9);
    icms.pST = Currency(18);
    icms.vBCSTDest = Currency(5);
    icms.vICMSSTDest = Currency(0.6);
    if (cst == TCSTIcms::cstPart10 || cst == TCSTIcms::cstPart90) {
      icms.UFST = "RJ";
      icms.pBCOp = Currency(50);
    }
    icms.qBCMono = Currency(10);
    icms.adRemICMS = Currency(1.2);
    icms.vICMSMono = Currency(12);
    icms.qBCMonoReten = Currency(10);
    icms.adRemICMSReten = Currency(1.2);
    icms.vICMSMonoReten = Currency(12);
    icms.qBCMonoRet = Currency(10);
    icms.adRemICMSRet = Currency(1.2);
    icms.vICMSMonoRet = Currency(12);
  }
}

// One item per CSOSN of the Simples Nacional.
inline void GruposDoSimples(TNFe& nfe) {
  nfe.Emit.CRT = TqzdCRT::crtSimplesNacional;
  nfe.Det[0]->Imposto.ICMS.CST = TCSTIcms::cstVazio;
  nfe.Det[0]->Imposto.ICMS.CSOSN = TCSOSNIcms::csosn102;
  const TCSOSNIcms csosns[] = {TCSOSNIcms::csosn101, TCSOSNIcms::csosn103, TCSOSNIcms::csosn201,
                               TCSOSNIcms::csosn202, TCSOSNIcms::csosn203, TCSOSNIcms::csosn300,
                               TCSOSNIcms::csosn400, TCSOSNIcms::csosn500, TCSOSNIcms::csosn900};
  for (TCSOSNIcms csosn : csosns) {
    TICMS& icms = NovoItem(nfe).Imposto.ICMS;
    icms.CST = TCSTIcms::cstVazio;
    icms.CSOSN = csosn;
    icms.pCredSN = Currency(2.5);
    icms.vCredICMSSN = Currency(0.5);
    icms.modBCST = TqzdDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    icms.vBCST = Currency(28);
    icms.pICMSST = Currency(18);
    icms.vICMSST = Currency(1.44);
    icms.vBCSTRet = Currency(5);
    icms.vICMSSTRet = Currency(0.9);
    icms.pST = Currency(18);
  }
}

// ---- The document matrix ------------------------------------------------------------
// Variants of NotaCompleta, one per group or situation of the layout, that the schema test
// writes, validates, signs, reads and writes again, and that the INI form's round trip writes
// and reads back.

// The IBS/CBS group of an item under the regular rates, and its totals.
inline void IBSCBSRegular(TNFe& nfe, TIBSCBS& i, TCSTIBSCBS cst = TCSTIBSCBS::cst000, const char* cClassTrib = "000001") {
  i.CST = cst;
  i.cClassTrib = cClassTrib;
  i.gIBSCBS.vBC = 20;
  i.gIBSCBS.gIBSUF.pIBSUF = 0.1;
  i.gIBSCBS.gIBSUF.vIBSUF = 0.02;
  i.gIBSCBS.gIBSMun.pIBSMun = 0;
  i.gIBSCBS.gIBSMun.vIBSMun = 0;
  i.gIBSCBS.vIBS = 0.02;
  i.gIBSCBS.gCBS.pCBS = 0.9;
  i.gIBSCBS.gCBS.vCBS = 0.18;
  TIBSCBSTot& t = nfe.Total.IBSCBSTot;
  t.vBCIBSCBS = 20;
  t.gIBS.gIBSUFTot.vIBSUF = 0.02;
  t.gIBS.vIBS = 0.02;
  t.gCBS.vCBS = 0.18;
  nfe.Total.vNFTot = 20.2;
}

inline void ReformaRegular(TNFe& nfe) { IBSCBSRegular(nfe, nfe.Det[0]->Imposto.IBSCBS); }

inline void ReformaReducaoEDiferimento(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, i, TCSTIBSCBS::cst200, "200001");
  i.indDoacao = TIndicadorEx::tieSim;
  i.gIBSCBS.gIBSUF.gRed.pRedAliq = 60;
  i.gIBSCBS.gIBSUF.gRed.pAliqEfet = 0.04;
  i.gIBSCBS.gCBS.gRed.pRedAliq = 60;
  i.gIBSCBS.gCBS.gRed.pAliqEfet = 0.36;
  i.gIBSCBS.gCBS.gDif.pDif = 10;
  i.gIBSCBS.gCBS.gDif.vDif = 0.02;
  i.gIBSCBS.gIBSUF.gDevTrib.vDevTrib = 0.01;
  i.gIBSCBS.gTribRegular.CSTReg = TCSTIBSCBS::cst000;
  i.gIBSCBS.gTribRegular.cClassTribReg = "000001";
  i.gIBSCBS.gTribRegular.pAliqEfetRegIBSUF = 0.1;
  i.gIBSCBS.gTribRegular.vTribRegIBSUF = 0.02;
  i.gIBSCBS.gTribRegular.pAliqEfetRegCBS = 0.9;
  i.gIBSCBS.gTribRegular.vTribRegCBS = 0.18;
  nfe.Total.IBSCBSTot.gCBS.vDif = 0.02;
  nfe.Total.IBSCBSTot.gIBS.gIBSUFTot.vDevTrib = 0.01;
  i.gEstornoCred.vIBSEstCred = 12345.67;  // above 9,999.99: the schema's size
  i.gEstornoCred.vCBSEstCred = 1;
  nfe.Total.IBSCBSTot.gEstornoCred.vIBSEstCred = 12345.67;
  nfe.Total.IBSCBSTot.gEstornoCred.vCBSEstCred = 1;
}

inline void ReformaMonofasia(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  i.CST = TCSTIBSCBS::cst620;
  i.cClassTrib = "620001";
  TgIBSCBSMono& m = i.gIBSCBSMono;
  m.gMonoPadrao.qBCMono = 10;
  m.gMonoPadrao.adRemIBS = 0.1;
  m.gMonoPadrao.adRemCBS = 0.9;
  m.gMonoPadrao.vIBSMono = 1;
  m.gMonoPadrao.vCBSMono = 9;
  m.gMonoReten.qBCMonoReten = 10;
  m.gMonoReten.adRemIBSReten = 0.1;
  m.gMonoReten.vIBSMonoReten = 1;
  m.gMonoReten.adRemCBSReten = 0.9;
  m.gMonoReten.vCBSMonoReten = 9;
  m.gMonoRet.qBCMonoRet = 10;
  m.gMonoRet.adRemIBSRet = 0.1;
  m.gMonoRet.vIBSMonoRet = 1;
  m.gMonoRet.adRemCBSRet = 0.9;
  m.gMonoRet.vCBSMonoRet = 9;
  m.gMonoDif.pDifIBS = 10;
  m.gMonoDif.vIBSMonoDif = 0.1;
  m.gMonoDif.pDifCBS = 10;
  m.gMonoDif.vCBSMonoDif = 0.9;
  m.vTotIBSMonoItem = 1;
  m.vTotCBSMonoItem = 9;
  nfe.Total.IBSCBSTot.gMono.vIBSMono = 1;
  nfe.Total.IBSCBSTot.gMono.vCBSMono = 9;
  nfe.Total.IBSCBSTot.gMono.vIBSMonoReten = 1;
  nfe.Total.IBSCBSTot.gMono.vCBSMonoReten = 9;
  nfe.Total.IBSCBSTot.gMono.vIBSMonoRet = 1;
  nfe.Total.IBSCBSTot.gMono.vCBSMonoRet = 9;
}

inline void ReformaTransferenciaEAjuste(TNFe& nfe) {
  TIBSCBS& a = nfe.Det[0]->Imposto.IBSCBS;
  a.CST = TCSTIBSCBS::cst800;
  a.cClassTrib = "800001";
  a.gTransfCred.vIBS = 1;
  a.gTransfCred.vCBS = 2;
  TIBSCBS& b = NovoItem(nfe).Imposto.IBSCBS;
  b = TIBSCBS();
  b.CST = TCSTIBSCBS::cst811;
  b.cClassTrib = "811001";
  b.gAjusteCompet.competApur = rtl::EncodeDate(2026, 1, 1);
  b.gAjusteCompet.vIBS = 1;
  b.gAjusteCompet.vCBS = 2;
}

inline void ReformaCompraGovernamental(TNFe& nfe) {
  nfe.Ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgUniao;
  nfe.Ide.gCompraGov.pRedutor = 10;
  nfe.Ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, i);
  i.gIBSCBS.gTribCompraGov.pAliqIBSUF = 0.1;
  i.gIBSCBS.gTribCompraGov.vTribIBSUF = 0.02;
  i.gIBSCBS.gTribCompraGov.pAliqIBSMun = 0;
  i.gIBSCBS.gTribCompraGov.vTribIBSMun = 0;
  i.gIBSCBS.gTribCompraGov.pAliqCBS = 0.9;
  i.gIBSCBS.gTribCompraGov.vTribCBS = 0.18;
}

inline void ReformaCreditoPresumido(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, i);
  i.gCredPresOper.vBCCredPres = 20;
  i.gCredPresOper.cCredPres = TcCredPres::cp01;
  i.gCredPresOper.gIBSCredPres.pCredPres = 1;
  i.gCredPresOper.gIBSCredPres.vCredPres = 0.2;
  i.gCredPresOper.gIBSCredPres.vCredPresCondSus = 0;
  i.gCredPresOper.gCBSCredPres.pCredPres = 1;
  i.gCredPresOper.gCBSCredPres.vCredPres = 0;
  i.gCredPresOper.gCBSCredPres.vCredPresCondSus = 0.2;
  nfe.Total.IBSCBSTot.gIBS.vCredPres = 0.2;
  nfe.Total.IBSCBSTot.gCBS.vCredPresCondSus = 0.2;
}

// The presumed IBS credit of the Manaus free-trade zone, in place of the operation's.
inline void ReformaCreditoPresumidoZFM(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, i);
  i.gCredPresIBSZFM.competApur = rtl::EncodeDate(2026, 1, 1);
  i.gCredPresIBSZFM.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensConsumoFinal;
  i.gCredPresIBSZFM.vCredPresIBSZFM = 0.5;
}

// The selective tax of the item and of the totals, and the authorised application's
// signature that documents of other systems carry.
inline void ReformaImpostoSeletivo(TNFe& nfe) {
  ReformaRegular(nfe);
  TgIS& is = nfe.Det[0]->Imposto.ISel;
  is.CSTIS = "000";
  is.cClassTribIS = "000001";
  is.vBCIS = 20;
  is.pIS = 5;
  is.pISEspec = 0.5;
  is.uTrib = "UN";
  is.qTrib = 2;
  is.vIS = 1;
  nfe.Total.ISTot.vIS = 1;
  nfe.infPAA.CNPJPAA = "11222333000181";
  nfe.infPAA.SignatureValue = "c2lnbmF0dXJl";
  nfe.infPAA.Modulus = "bW9kdWx1cw==";
  nfe.infPAA.Exponent = "AQAB";
}

// A fuel item sold at the pump: ANP product, CIDE, the pump's meter readings and the origin of
// the fuel.
inline void ItemDeCombustivel(TNFe& nfe) {
  TProd& prod = nfe.Det[0]->Prod;
  prod.NCM = "27101259";
  prod.CFOP = "5656";
  prod.uCom = "L";
  prod.uTrib = "L";
  TComb& c = prod.comb;
  c.cProdANP = 320102001;
  c.descANP = "GASOLINA C COMUM";
  c.UFcons = "SP";
  c.CIDE.qBCProd = Currency(2);
  c.CIDE.vAliqProd = Currency(0.1);
  c.CIDE.vCIDE = Currency(0.2);
  c.encerrante.nBico = 1;
  c.encerrante.nBomba = 1;
  c.encerrante.nTanque = 2;
  c.encerrante.vEncIni = Currency(1000);
  c.encerrante.vEncFin = Currency(1002);
  c.pBio = Currency(14);
  TorigCombCollectionItem& nacional = *c.origComb.New();
  nacional.indImport = TindImport::iiNacional;
  nacional.cUFOrig = 35;
  nacional.pOrig = Currency(80);
  TorigCombCollectionItem& importado = *c.origComb.New();
  importado.indImport = TindImport::iiImportado;
  importado.cUFOrig = 33;
  importado.pOrig = Currency(20);
}

inline void ReformaPagamentoAntecipado(TNFe& nfe) {
  ReformaRegular(nfe);
  nfe.Ide.gPagAntecipado.New()->refNFe = "35250311222333000181550010000001231123456780";
}

inline void ReformaNFCe(TNFe& nfe) {
  NFCeEmDinheiro(nfe);
  TIBSCBS& a = nfe.Det[0]->Imposto.IBSCBS;
  IBSCBSRegular(nfe, a);
  TIBSCBS& b = NovoItem(nfe).Imposto.IBSCBS;
  b = TIBSCBS();
  b.CST = TCSTIBSCBS::cst550;  // in an NFC-e only the code and the class
  b.cClassTrib = "550001";
}

// A return of goods referring to every kind of earlier document, issued in the national
// contingency service.
inline void DevolucaoEmContingencia(TNFe& nfe) {
  nfe.Ide.finNFe = TqzdFinalidadeNFe::fnDevolucao;
  nfe.Ide.tpNF = TTipoNFe::tnEntrada;
  nfe.Ide.tpEmis = TOrvoTipoEmissao::teSVCAN;
  nfe.Ide.dhCont = rtl::EncodeDateTime(2025, 3, 10, 8, 0, 0, 0);
  nfe.Ide.xJust = "SEM COMUNICACAO COM A SEFAZ DO ESTADO";
  nfe.Ide.NFref.New()->refNFe = "35250311222333000181550010000001231123456780";
  TNFrefCollectionItem& nf = *nfe.Ide.NFref.New();
  nf.RefNF.cUF = 35;
  nf.RefNF.AAMM = "2401";
  nf.RefNF.CNPJ = "11222333000181";
  nf.RefNF.modelo = 1;
  nf.RefNF.serie = 1;
  nf.RefNF.nNF = 10;
  TNFrefCollectionItem& nfp = *nfe.Ide.NFref.New();
  nfp.RefNFP.cUF = 35;
  nfp.RefNFP.AAMM = "2402";
  nfp.RefNFP.CNPJCPF = "12345678909";
  nfp.RefNFP.IE = "ISENTO";
  nfp.RefNFP.modelo = "04";
  nfp.RefNFP.nNF = 9;
  nfe.Ide.NFref.New()->refCTe = "35250311222333000181570010000001001123456782";
  TNFrefCollectionItem& ecf = *nfe.Ide.NFref.New();
  ecf.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
  ecf.RefECF.nECF = "001";
  ecf.RefECF.nCOO = "000123";
  nfe.Det[0]->Prod.CFOP = "1202";
  nfe.Cobr = TCobr();
  nfe.pag.Items(0)->indPag = TqzdIndicadorPagamento::ipNenhum;
  nfe.pag.Items(0)->tPag = TqzdFormaPagamento::fpSemPagamento;
  nfe.pag.Items(0)->vPag = Currency(0);
}

// An interstate sale to a consumer who pays no ICMS, with the destination state's share.
inline void InterestadualConsumidorFinal(TNFe& nfe) {
  nfe.Ide.idDest = TqzdDestinoOperacao::doInterestadual;
  nfe.Dest.EnderDest.cMun = 3304557;
  nfe.Dest.EnderDest.xMun = "RIO DE JANEIRO";
  nfe.Dest.EnderDest.UF = "RJ";
  nfe.Det[0]->Prod.CFOP = "6108";
  TICMSUFDest& d = nfe.Det[0]->Imposto.ICMSUFDest;
  d.vBCUFDest = Currency(20);
  d.vBCFCPUFDest = Currency(20);
  d.pFCPUFDest = Currency(2);
  d.pICMSUFDest = Currency(20);
  d.pICMSInter = Currency(12);
  d.pICMSInterPart = Currency(100);
  d.vFCPUFDest = Currency(0.4);
  d.vICMSUFDest = Currency(1.6);
  d.vICMSUFRemet = Currency(0);
  nfe.Total.ICMSTot.vFCPUFDest = Currency(0.4);
  nfe.Total.ICMSTot.vICMSUFDest = Currency(1.6);
}

// An NFC-e to a consumer known by CPF, paid part by credit card and part by PIX.
inline void NFCeCPFCartaoEPix(TNFe& nfe) {
  NFCeEmDinheiro(nfe);
  nfe.Dest.CNPJCPF = "12345678909";
  nfe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
  nfe.pag.vTroco = Currency(0);
  TpagCollectionItem& cartao = *nfe.pag.Items(0);
  cartao.indPag = TqzdIndicadorPagamento::ipVista;
  cartao.tPag = TqzdFormaPagamento::fpCartaoCredito;
  cartao.vPag = Currency(12);
  cartao.tpIntegra = TtpIntegra::tiPagIntegrado;
  cartao.CNPJ = "11222333000181";
  cartao.tBand = TqzdBandeiraCartao::bcVisa;
  cartao.cAut = "123456";
  TpagCollectionItem& pix = *nfe.pag.New();
  pix.indPag = TqzdIndicadorPagamento::ipVista;
  pix.tPag = TqzdFormaPagamento::fpPagamentoInstantaneo;
  pix.vPag = Currency(8);
  pix.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
}

// An NFC-e issued offline, in contingency.
inline void NFCeOffline(TNFe& nfe) {
  NFCeEmDinheiro(nfe);
  nfe.Ide.tpEmis = TOrvoTipoEmissao::teOffLine;
  nfe.Ide.dhCont = rtl::EncodeDateTime(2025, 3, 10, 9, 0, 0, 0);
  nfe.Ide.xJust = "SEM COMUNICACAO COM A SEFAZ DO ESTADO";
}

// CST 550 in an NF-e: the code, the class and nothing more.
inline void ReformaCST550NFe(TNFe& nfe) {
  TIBSCBS& i = nfe.Det[0]->Imposto.IBSCBS;
  i.CST = TCSTIBSCBS::cst550;
  i.cClassTrib = "550001";
}

// A credit note and a debit note of the reform.
inline void ReformaNotaDeCredito(TNFe& nfe) {
  ReformaRegular(nfe);
  nfe.Ide.finNFe = TqzdFinalidadeNFe::fnCredito;
  nfe.Ide.tpNFCredito = TtpNFCredito::tcMultaJuros;
  nfe.Ide.NFref.New()->refNFe = "35250311222333000181550010000001231123456780";
}

inline void ReformaNotaDeDebito(TNFe& nfe) {
  ReformaRegular(nfe);
  nfe.Ide.finNFe = TqzdFinalidadeNFe::fnDebito;
  nfe.Ide.tpNFDebito = TtpNFDebito::tdMultaJuros;
  nfe.Ide.NFref.New()->refNFe = "35250311222333000181550010000001231123456780";
}

// A service item beside the goods: IPI and ISSQN instead of ICMS, with the service totals.
inline void ItemDeServico(TNFe& nfe) {
  TDetCollectionItem& item = NovoItem(nfe);
  item.Prod.cProd = "S01";
  item.Prod.xProd = "INSTALACAO";
  item.Prod.NCM = "00";
  item.Prod.CFOP = "5933";
  TImposto& i = item.Imposto;
  i.ICMS = TICMS();
  i.IPI.cEnq = "999";
  i.IPI.CST = TqzdCstIpi::ipi99;
  i.IPI.vBC = Currency(20);
  i.IPI.pIPI = Currency(5);
  i.IPI.vIPI = Currency(1);
  TISSQN& iss = i.ISSQN;
  iss.vBC = Currency(20);
  iss.vAliq = Currency(5);
  iss.vISSQN = Currency(1);
  iss.cMunFG = 3550308;
  iss.cListServ = "14.01";
  iss.vDeducao = Currency(0.5);
  iss.vISSRet = Currency(0.25);
  iss.indISS = TqzdindISS::iiExigivel;
  iss.cServico = "1401";
  iss.cMun = 3550308;
  iss.cPais = 1058;
  iss.indIncentivo = TindIncentivo::iiNao;
  TISSQNtot& t = nfe.Total.ISSQNtot;
  t.vServ = Currency(20);
  t.vBC = Currency(20);
  t.vISS = Currency(1);
  t.vPIS = Currency(0.33);
  t.vCOFINS = Currency(1.52);
  t.dCompet = rtl::EncodeDate(2025, 3, 10);
  t.vDeducao = Currency(0.5);
  t.vISSRet = Currency(0.25);
  t.cRegTrib = TRegTribISSQN::RTISSMEEPP;
  nfe.Total.ICMSTot.vIPI = Currency(1);
  nfe.Total.ICMSTot.vNF = Currency(41);
  nfe.pag.Items(0)->vPag = Currency(41);
  nfe.Cobr.Fat.vOrig = Currency(41);
  nfe.Cobr.Fat.vLiq = Currency(41);
  nfe.Cobr.Dup.Items(0)->vDup = Currency(41);
}

// A supplier or buyer abroad.
inline void DestinatarioNoExterior(TNFe& nfe) {
  nfe.Ide.idDest = TqzdDestinoOperacao::doExterior;
  nfe.Ide.indFinal = TqzdConsumidorFinal::cfNao;
  TDest& dest = nfe.Dest;
  dest.CNPJCPF = "";
  dest.idEstrangeiro = "US123456";
  dest.xNome = "OVERSEAS TRADING INC";
  dest.EnderDest.xLgr = "MAIN STREET";
  dest.EnderDest.nro = "500";
  dest.EnderDest.xBairro = "DOWNTOWN";
  dest.EnderDest.cMun = 9999999;
  dest.EnderDest.xMun = "EXTERIOR";
  dest.EnderDest.UF = "EX";
  dest.EnderDest.CEP = 0;
  dest.EnderDest.cPais = 2496;
  dest.EnderDest.xPais = "ESTADOS UNIDOS";
  dest.indIEDest = TindIEDest::inNaoContribuinte;
}

// Numbers whose first two digits are this year's: the registers of exports and of the
// drawback acts are checked against the current year.
inline std::string DoAnoCorrente(const std::string& resto) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(rtl::Now(), ano, mes, dia);
  return std::to_string(ano % 100 / 10) + std::to_string(ano % 10) + resto;
}

inline std::string NumeroDrawback() {
  const std::string corpo = DoAnoCorrente("123456");
  return corpo + foundation::DigitoModulo11(corpo, 2, 9);
}

// An import: goods bought abroad, one declaration with one addition, and the import tax.
inline void Importacao(TNFe& nfe) {
  DestinatarioNoExterior(nfe);
  nfe.Ide.natOp = "IMPORTACAO";
  nfe.Ide.tpNF = TTipoNFe::tnEntrada;
  TDetCollectionItem& item = *nfe.Det[0];
  item.Prod.CFOP = "3102";
  TDICollectionItem& di = *item.Prod.DI.New();
  di.nDi = "2501234567";
  di.dDi = rtl::EncodeDate(2025, 3, 1);
  di.xLocDesemb = "PORTO DE SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = rtl::EncodeDate(2025, 3, 5);
  di.tpViaTransp = TqzdTipoViaTransp::tvMaritima;
  di.vAFRMM = Currency(2.5);
  di.tpIntermedio = TqzdTipoIntermedio::tiContaOrdem;
  di.CNPJ = "11222333000181";
  di.UFTerceiro = "SP";
  di.cExportador = "OVERSEAS01";
  TAdiCollectionItem& adi = *di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 1;
  adi.cFabricante = "FABRICANTE01";
  adi.vDescDI = Currency(0.5);
  adi.nDraw = NumeroDrawback();
  TII& ii = item.Imposto.II;
  ii.vBc = Currency(20);
  ii.vDespAdu = Currency(1);
  ii.vII = Currency(2);
  ii.vIOF = Currency(0.1);
  nfe.Total.ICMSTot.vII = Currency(2);
}

// An export: the place of shipment and, for the item, the drawback act and the register
// of an indirect export.
inline void Exportacao(TNFe& nfe) {
  DestinatarioNoExterior(nfe);
  nfe.Ide.natOp = "EXPORTACAO";
  TDetCollectionItem& item = *nfe.Det[0];
  item.Prod.CFOP = "7101";
  item.Imposto.ICMS.CST = TCSTIcms::cst41;
  TdetExportCollectionItem& direta = *item.Prod.detExport.New();
  direta.nDraw = NumeroDrawback();
  TdetExportCollectionItem& indireta = *item.Prod.detExport.New();
  indireta.nRE = DoAnoCorrente("0123456789");
  indireta.chNFe = "35250311222333000181550010000001231123456780";
  indireta.qExport = Currency(2);
  nfe.Total.ICMSTot.vBC = Currency(0);
  nfe.Total.ICMSTot.vICMS = Currency(0);
  nfe.exporta.UFSaidaPais = "SP";
  nfe.exporta.xLocExporta = "PORTO DE SANTOS";
  nfe.exporta.xLocDespacho = "RECINTO ALFANDEGADO";
}

// Specific products: a new vehicle, a medicine exempt from its ANVISA code with its batch,
// and an item of two firearms.
inline void VeiculoMedicamentoEArma(TNFe& nfe) {
  TveicProd& v = nfe.Det[0]->Prod.veicProd;
  nfe.Det[0]->Prod.xProd = "AUTOMOVEL 1.6";
  nfe.Det[0]->Prod.NCM = "87032310";
  v.tpOP = TqzdTipoOperacao::toVendaConcessionaria;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "1";
  v.xCor = "BRANCO";
  v.pot = "110";
  v.Cilin = "150";  // a motorcycle: the layout takes 1 to 4 characters
  v.pesoL = "1050";
  v.pesoB = "1150";
  v.nSerie = "123456";
  v.tpComb = "16";
  v.nMotor = "CFZ123456";
  v.CMT = "1.5";  // the layout takes 1 to 9 characters
  v.dist = "2470";
  v.anoMod = 2025;
  v.anoFab = 2024;
  v.tpPint = "S";
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "N";
  v.condVeic = TqzdCondicaoVeiculo::cvAcabado;
  v.cMod = "123456";
  v.cCorDENATRAN = "16";
  v.lota = 5;
  v.tpRest = 0;

  TDetCollectionItem& remedio = NovoItem(nfe);
  remedio.Prod.veicProd = TveicProd();
  remedio.Prod.xProd = "DIPIRONA 500MG";
  remedio.Prod.NCM = "30049099";
  TRastroCollectionItem& lote = *remedio.Prod.rastro.New();
  lote.nLote = "L2025A";
  lote.qLote = Currency(2);
  lote.dFab = rtl::EncodeDate(2025, 1, 10);
  lote.dVal = rtl::EncodeDate(2027, 1, 10);
  TMedCollectionItem& med = *remedio.Prod.med.New();
  med.cProdANVISA = "ISENTO";
  med.xMotivoIsencao = "PRODUTO DISPENSADO DE REGISTRO";
  med.vPMC = Currency(15.9);

  TDetCollectionItem& armas = NovoItem(nfe);
  armas.Prod.veicProd = TveicProd();
  armas.Prod.xProd = "PISTOLA 9MM";
  armas.Prod.NCM = "93020000";
  for (const char* serie : {"S0001", "S0002"}) {
    TArmaCollectionItem& arma = *armas.Prod.arma.New();
    arma.tpArma = TqzdTipoArma::taUsoRestrito;
    arma.nSerie = serie;
    arma.nCano = std::string("C") + serie;
    arma.descr = "PISTOLA SEMIAUTOMATICA CALIBRE 9MM";
  }
}

// The same sale in layout 3.10: the payment term in ide, no payment group in an NF-e and no
// "SEM GTIN" (the layout takes an empty code).
inline void NFe310(TNFe& nfe) {
  nfe.infNFe.Versao = 3.10;
  nfe.Ide.indPag = TqzdIndicadorPagamento::ipPrazo;
  nfe.Det[0]->Prod.cEAN = "";
  nfe.Det[0]->Prod.cEANTrib = "";
  // The act type stays set: the writer leaves it out of a 3.10 document, whose layout lacks it.
  nfe.Transp.veicTransp.placa = "ABC1234";                    // plates before the Mercosul form
}

// The NFC-e in layout 3.10: one pag per payment, and the QR text of its time.
inline void NFCe310(TNFe& nfe) {
  NFe310(nfe);
  NFCeEmDinheiro(nfe);
  nfe.Ide.indPag = TqzdIndicadorPagamento::ipVista;
  nfe.pag.Items(0)->vPag = Currency(12);
  TpagCollectionItem& cartao = *nfe.pag.New();
  cartao.tPag = TqzdFormaPagamento::fpCartaoDebito;
  cartao.vPag = Currency(8);
  cartao.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
  nfe.pag.vTroco = Currency(0);
  nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=";  // completed after the key
}

// A 4.00 NFC-e carrying the QR text of the older form, with its parameters joined by "&".
inline void NFCeQRCodeAntigo(TNFe& nfe) {
  NFCeEmDinheiro(nfe);
  nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=";
}

inline constexpr const char* kPL010 = "PL_010_V1.30_full";

// One document of the matrix: what `preparar` changes in the starting document, the texts its
// official XML holds, and the schema package that validates it (none for a layout the shared
// data has no schema of).
struct DocumentoDaMatriz {
  const char* nome;
  std::function<void(TNFe&)> preparar;
  std::vector<std::string> trechos;
  const char* pacote = "PL_010d_NT2026.004_v1.02";
};

inline const std::vector<DocumentoDaMatriz>& MatrizDeDocumentos() {
  static const std::vector<DocumentoDaMatriz> documentos = {
      {"NF-e 55 regime normal completa", [](TNFe&) {},
       {"<idCSRT>01</idCSRT><hashCSRT>", "<retTransp>", "<reboque>", "<lacres><nLacre>L001", "<dup><nDup>001",
        "<tPag>15</tPag>", "<obsFisco xCampo=\"REGIME\">", "<tpAto>08</tpAto>"}},
      {"NFC-e 65 sem destinatário em dinheiro com troco", NFCeEmDinheiro,
       {"<tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>30.00</vTroco></pag>", "<infNFeSupl>"}},
      {"um item por grupo de ICMS do regime normal", GruposDoRegimeNormal,
       {"<UFST>RJ</UFST><vICMSDeson>0.50</vICMSDeson>", "<vBCFCP>0.00</vBCFCP><pFCP>0.0000</pFCP><vFCP>0.20</vFCP>",
        "<pDif>33.3300</pDif><vICMSMono>12.00", "<ICMS61>"}},
      {"um item por CSOSN", GruposDoSimples, {"<ICMSSN101>", "<ICMSSN900>"}},
      {"reforma: tributação regular", ReformaRegular, {"<IBSCBSTot><vBCIBSCBS>20.00", "<vNFTot>20.20"}, kPL010},
      {"reforma: reduções, diferimento e estorno", ReformaReducaoEDiferimento,
       {"<indDoacao>1", "<gRed>", "<gDif>", "<gTribRegular>", "<vIBSEstCred>12345.67"}, kPL010},
      {"reforma: monofasia com os quatro grupos", ReformaMonofasia, {"<gMonoDif>", "<gMono>"}, kPL010},
      {"reforma: transferência de crédito e ajuste de competência", ReformaTransferenciaEAjuste,
       {"<gTransfCred>", "<competApur>2026-01</competApur>"}, kPL010},
      {"reforma: compra governamental", ReformaCompraGovernamental, {"<gCompraGov>", "<gTribCompraGov>"}, kPL010},
      {"reforma: crédito presumido", ReformaCreditoPresumido, {"<gCredPresOper>", "<vCredPresCondSus>0.20"}, kPL010},
      {"reforma: pagamento antecipado", ReformaPagamentoAntecipado, {"<gPagAntecipado><refNFe>"}, kPL010},
      {"reforma: crédito presumido da Zona Franca de Manaus", ReformaCreditoPresumidoZFM,
       {"<gCredPresIBSZFM><competApur>2026-01</competApur><tpCredPresIBSZFM>1</tpCredPresIBSZFM>"
        "<vCredPresIBSZFM>0.50</vCredPresIBSZFM></gCredPresIBSZFM></IBSCBS>"},
       kPL010},
      {"reforma: imposto seletivo e assinatura do aplicativo autorizado", ReformaImpostoSeletivo,
       {"</COFINS><IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>20.00</vBCIS>"
        "<pIS>5.0000</pIS><pISEspec>0.5000</pISEspec><uTrib>UN</uTrib><qTrib>2.0000</qTrib><vIS>1.00</vIS></IS>"
        "<IBSCBS>",
        "<ISTot><vIS>1.00</vIS></ISTot><IBSCBSTot>", "<infPAA><CNPJPAA>11222333000181</CNPJPAA>"},
       kPL010},
      {"combustível com CIDE, encerrante e origem", ItemDeCombustivel,
       {"<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP><UFCons>SP</UFCons>"
        "<CIDE><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>0.20</vCIDE></CIDE>"
        "<encerrante><nBico>1</nBico><nBomba>1</nBomba><nTanque>2</nTanque><vEncIni>1000.000</vEncIni>"
        "<vEncFin>1002.000</vEncFin></encerrante><pBio>14.0000</pBio>"
        "<origComb><indImport>0</indImport><cUFOrig>35</cUFOrig><pOrig>80.0000</pOrig></origComb>"
        "<origComb><indImport>1</indImport><cUFOrig>33</cUFOrig><pOrig>20.0000</pOrig></origComb></comb>"}},
      {"devolução com toda espécie de referência, em contingência SVC-AN", DevolucaoEmContingencia,
       {"<tpEmis>6</tpEmis>", "<dhCont>", "<refNF>", "<refNFP>", "<refCTe>", "<refECF>"}},
      {"venda interestadual a consumidor final", InterestadualConsumidorFinal,
       {"<ICMSUFDest>", "<vICMSUFDest>1.60</vICMSUFDest>"}},
      {"NFC-e a CPF com cartão e PIX", NFCeCPFCartaoEPix, {"<card><tpIntegra>1</tpIntegra>", "<tPag>17</tPag>"}},
      {"NFC-e em contingência offline", NFCeOffline, {"<tpEmis>9</tpEmis>"}},
      {"reforma: CST 550 numa NF-e", ReformaCST550NFe, {"<CST>550</CST><cClassTrib>550001</cClassTrib><gIBSCBS>"},
       kPL010},
      {"reforma: nota de crédito", ReformaNotaDeCredito, {"<finNFe>5</finNFe>", "<tpNFCredito>"}, kPL010},
      {"reforma: nota de débito", ReformaNotaDeDebito, {"<finNFe>6</finNFe>", "<tpNFDebito>"}, kPL010},
      {"reforma: NFC-e com IBS/CBS e CST 550", ReformaNFCe, {"<CST>550</CST><cClassTrib>550001</cClassTrib></IBSCBS>"},
       kPL010},
      {"item de serviço com IPI e ISSQN", ItemDeServico,
       {"<IPI><cEnq>999</cEnq><IPITrib><CST>99</CST>", "</IPI><ISSQN><vBC>20.00</vBC>",
        "<cListServ>14.01</cListServ>", "<ISSQNtot><vServ>20.00</vServ>", "<dCompet>2025-03-10</dCompet>"}},
      {"importação com declaração, adição e imposto de importação", Importacao,
       {"<idEstrangeiro>US123456</idEstrangeiro>", "<DI><nDI>2501234567</nDI>", "<vAFRMM>2.50</vAFRMM>",
        "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic>", "<II><vBC>20.00</vBC><vDespAdu>1.00</vDespAdu>"}},
      {"exportação com local de embarque e registro de exportação", Exportacao,
       {"<detExport><nDraw>", "<exportInd><nRE>", "<qExport>2.0000</qExport>",
        "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>PORTO DE SANTOS</xLocExporta>"}},
      {"veículo, medicamento e armas", VeiculoMedicamentoEArma,
       {"<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi>", "<cilin>150</cilin>",
        "<rastro><nLote>L2025A</nLote>", "<med><cProdANVISA>ISENTO</cProdANVISA><xMotivoIsencao>",
        "<vPMC>15.90</vPMC></med>", "<arma><tpArma>1</tpArma><nSerie>S0002</nSerie>"}},
      {"NF-e 3.10", NFe310, {"versao=\"3.10\"", "<indPag>1</indPag>", "<cEAN></cEAN>"}, kPL010},
      {"NFC-e 3.10 com dois pagamentos", NFCe310,
       {"</transp><pag><tPag>01</tPag><vPag>12.00</vPag></pag><pag><tPag>04</tPag>",
        "<qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe="}, kPL010},
      {"NFC-e com o QR-Code na forma antiga", NFCeQRCodeAntigo,
       {"<qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=",
        "&nVersao=100&tpAmb=2&dhEmi=", "]]></qrCode><urlChave>"}},
      // Documents first made for the reader's round trip: each is also valid, signed, read and
      // written again to the same bytes.
      {"nomes a escapar e converter, GTIN e valores de várias casas",
       [](TNFe& n) {
         n.Ide.dSaiEnt = rtl::EncodeDateTime(2024, 5, 6, 11, 0, 0, 0);
         n.Emit.xNome = "EMPRESA & FILHOS AÇÕES Łódź";
         n.Emit.xFant = "LOJA";
         n.Dest.Email = "cliente@example.com";
         TProd& prod = n.Det[0]->Prod;
         prod.cEAN = "SEM GTIN";
         prod.cEANTrib = "SEM GTIN";
         prod.vUnCom = 10.125;
         prod.vProd = Currency(20.25);
         prod.vUnTrib = 10.125;
         TImposto& imposto = n.Det[0]->Imposto;
         imposto.vTotTrib = Currency(3.5);
         imposto.ICMS.vBC = Currency(20.25);
         imposto.ICMS.vICMS = Currency(3.65);
         imposto.PIS.vBC = Currency(20.25);
         imposto.COFINS.vBC = Currency(20.25);
         imposto.COFINS.vCOFINS = Currency(1.54);
       },
       {"<xNome>EMPRESA &amp; FILHOS", "<vUnCom>10.1250000000</vUnCom>"}},
      {"referências e locais",
       [](TNFe& n) {
         TNFrefCollectionItem& a = *n.Ide.NFref.New();
         a.refNFe = "35250311222333000181550010000001231123456780";
         TNFrefCollectionItem& b = *n.Ide.NFref.New();
         b.RefNF.cUF = 35;
         b.RefNF.AAMM = "2401";
         b.RefNF.CNPJ = "11222333000181";
         b.RefNF.modelo = 1;
         b.RefNF.serie = 1;
         b.RefNF.nNF = 10;
         TNFrefCollectionItem& c = *n.Ide.NFref.New();
         c.RefNFP.cUF = 35;
         c.RefNFP.AAMM = "2402";
         c.RefNFP.CNPJCPF = "12345678909";
         c.RefNFP.IE = "ISENTO";
         c.RefNFP.modelo = "4";
         c.RefNFP.serie = 0;
         c.RefNFP.nNF = 9;
         TNFrefCollectionItem& d = *n.Ide.NFref.New();
         d.RefECF.modelo = TqzdECFModRef::ECFModRef2D;
         d.RefECF.nECF = "001";
         d.RefECF.nCOO = "000123";
         n.Entrega.CNPJCPF = "11222333000181";
         n.Entrega.xNome = "DEPÓSITO";
         n.Entrega.xLgr = "RUA DA ENTREGA";
         n.Entrega.nro = "1";
         n.Entrega.xBairro = "CENTRO";
         n.Entrega.cMun = 3550308;
         n.Entrega.xMun = "SAO PAULO";
         n.Entrega.UF = "SP";
         n.Retirada = TRetirada();
         static_cast<TLocal&>(n.Retirada) = static_cast<const TLocal&>(n.Entrega);
         n.autXML.New()->CNPJCPF = "12345678909";
         n.autXML.New()->CNPJCPF = "11222333000181";
       }, {}},
      {"detalhes do produto",
       [](TNFe& n) {
         TDetCollectionItem& d = *n.Det[0];
         TProd& p = d.Prod;
         p.CEST = "2803800";
         p.indEscala = TqzdIndEscala::ieRelevante;
         p.CNPJFab = "11222333000181";
         p.cBenef = "SP123456";
         p.NVE.New()->NVE = "AA0001";
         p.xPed = "PED1";
         p.nItemPed = "0001";
         p.vFrete = Currency(1.1);
         p.vDesc = Currency(0.5);
         TRastroCollectionItem& lote = *p.rastro.New();
         lote.nLote = "L1";
         lote.qLote = Currency(1);
         lote.dFab = rtl::EncodeDate(2024, 1, 1);
         lote.dVal = rtl::EncodeDate(2025, 1, 1);
         TDICollectionItem& di = *p.DI.New();
         di.nDi = "2401234567";
         di.dDi = rtl::EncodeDate(2024, 4, 1);
         di.xLocDesemb = "SANTOS";
         di.UFDesemb = "SP";
         di.dDesemb = rtl::EncodeDate(2024, 4, 2);
         di.tpViaTransp = TqzdTipoViaTransp::tvMaritima;
         di.vAFRMM = Currency(12.34);
         di.cExportador = "EXP1";
         TAdiCollectionItem& adi = *di.adi.New();
         adi.nAdicao = 1;
         adi.nSeqAdi = 1;
         adi.cFabricante = "FAB";
         TdetExportCollectionItem& exp = *p.detExport.New();
         exp.nDraw = NumeroDrawback();
         exp.nRE = DoAnoCorrente("0123456789");
         exp.chNFe = "35250311222333000181550010000001231123456780";
         exp.qExport = Currency(2);
         d.pDevol = Currency(50);
         d.vIPIDevol = Currency(1.5);
         d.infAdProd = "LINHA 1";
         d.obsCont.xCampo = "CAMPO";
         d.obsCont.xTexto = "TEXTO";
       }, {}},
      {"medicamento e arma",
       [](TNFe& n) {
         TArmaCollectionItem& arma = *NovoItem(n).Prod.arma.New();  // an item of its own
         TMedCollectionItem& med = *n.Det[0]->Prod.med.New();
         med.cProdANVISA = "1234567890123";
         med.vPMC = Currency(10);
         arma.tpArma = TqzdTipoArma::taUsoRestrito;
         arma.nSerie = "S1";
         arma.nCano = "C1";
         arma.descr = "PISTOLA";
       }, {}},
      {"veículo",
       [](TNFe& n) {
         TveicProd& v = n.Det[0]->Prod.veicProd;
         v.tpOP = TqzdTipoOperacao::toVendaConcessionaria;
         v.chassi = "9BWZZZ377VT004251";
         v.cCor = "1";
         v.xCor = "BRANCO";
         v.pot = "100";
         v.Cilin = "1600";
         v.pesoL = "1000";
         v.pesoB = "1100";
         v.nSerie = "123";
         v.tpComb = "16";
         v.nMotor = "M1";
         v.CMT = "1500";
         v.dist = "2500";
         v.anoMod = 2024;
         v.anoFab = 2024;
         v.tpPint = "S";
         v.tpVeic = 6;
         v.espVeic = 1;
         v.VIN = "N";
         v.condVeic = TqzdCondicaoVeiculo::cvAcabado;
         v.cMod = "123456";
         v.cCorDENATRAN = "16";
         v.lota = 5;
         v.tpRest = 0;
       }, {}},
      {"combustível",
       [](TNFe& n) {
         TComb& comb = n.Det[0]->Prod.comb;
         comb.cProdANP = 210203001;
         comb.descANP = "GLP";
         comb.pGLP = Currency(100);
         comb.UFcons = "SP";
         comb.encerrante.nBico = 5;
         comb.encerrante.nTanque = 1;
         comb.encerrante.vEncIni = Currency(100);
         comb.encerrante.vEncFin = Currency(150.5);
         TorigCombCollectionItem& origem = *comb.origComb.New();
         origem.cUFOrig = 35;
         origem.pOrig = Currency(100);
       }, {}},
      {"IPI, II, PIS e COFINS ST, partilha",
       [](TNFe& n) {
         TImposto& i = n.Det[0]->Imposto;
         i.IPI.cEnq = "999";
         i.IPI.CST = TqzdCstIpi::ipi50;
         i.IPI.vBC = Currency(20.25);
         i.IPI.pIPI = Currency(5);
         i.IPI.vIPI = Currency(1.01);
         i.II.vBc = Currency(10);
         i.II.vDespAdu = Currency(1);
         i.II.vII = Currency(2);
         i.II.vIOF = Currency(0.5);
         i.PISST.vBc = Currency(10);
         i.PISST.pPis = Currency(1.65);
         i.PISST.vPIS = Currency(0.17);
         i.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
         i.COFINSST.vBC = Currency(10);
         i.COFINSST.pCOFINS = Currency(7.6);
         i.COFINSST.vCOFINS = Currency(0.76);
         i.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTNaoCompoe;
         i.ICMSUFDest.vBCUFDest = Currency(20.25);
         i.ICMSUFDest.pICMSUFDest = Currency(18);
         i.ICMSUFDest.pICMSInter = Currency(12);
         i.ICMSUFDest.pICMSInterPart = Currency(100);
         i.ICMSUFDest.vICMSUFDest = Currency(1.22);
         TImposto& q = NovoItem(n).Imposto;
         q.PIS.CST = TCSTPis::pis03;
         q.PIS.qBCProd = Currency(2);
         q.PIS.vAliqProd = Currency(0.5);
         q.PIS.vPIS = Currency(1);
         q.COFINS.CST = TCSTCofins::cof99;
         q.COFINS.vBC = Currency(20);
         q.COFINS.pCOFINS = Currency(3);
         q.COFINS.vCOFINS = Currency(0.6);
         q.IPI.cEnq = "999";
         q.IPI.CST = TqzdCstIpi::ipi03;
       }, {}},
      {"serviço",
       [](TNFe& n) {
         TImposto& i = NovoItem(n).Imposto;
         i.ICMS = TICMS();  // a service item has no ICMS group
         i.ISSQN.vBC = Currency(100);
         i.ISSQN.vAliq = Currency(5);
         i.ISSQN.vISSQN = Currency(5);
         i.ISSQN.cMunFG = 3550308;
         i.ISSQN.cListServ = "14.01";
         i.ISSQN.vDeducao = Currency(1);
         i.ISSQN.indISS = TqzdindISS::iiExigivel;
         i.ISSQN.cServico = "1401";
         i.ISSQN.indIncentivo = TindIncentivo::iiNao;
         i.IPI.CST = TqzdCstIpi::ipi53;
       }, {}},
      {"totais, transporte, cobrança, pagamento e grupos finais",
       [](TNFe& n) {
         TTotal& t = n.Total;
         t.ICMSTot.vBC = Currency(20.25);
         t.ICMSTot.vICMS = Currency(3.65);
         t.ICMSTot.vProd = Currency(20.25);
         t.ICMSTot.vNF = Currency(20.25);
         t.ISSQNtot.vServ = Currency(100);
         t.ISSQNtot.vISS = Currency(5);
         t.ISSQNtot.dCompet = rtl::EncodeDate(2024, 5, 6);
         t.ISSQNtot.cRegTrib = TRegTribISSQN::RTISSMEEPP;
         t.retTrib.vRetPIS = Currency(1);
         t.retTrib.vIRRF = Currency(2);
         n.Transp.modFrete = TqzdModalidadeFrete::mfContaDestinatario;
         n.Transp.Transporta.CNPJCPF = "11222333000181";
         n.Transp.Transporta.xNome = "TRANSPORTADORA";
         n.Transp.Transporta.UF = "SP";
         n.Transp.retTransp.vServ = Currency(10);
         n.Transp.retTransp.CFOP = "5352";
         n.Transp.retTransp.cMunFG = 3550308;
         n.Transp.veicTransp.placa = "ABC1D23";
         n.Transp.Reboque.New()->placa = "XYZ9876";
         TVolCollectionItem& vol = *n.Transp.Vol.New();
         vol.qVol = 2;
         vol.pesoB = Currency(1.75);
         vol.Lacres.New()->nLacre = "L1";
         n.Cobr.Fat.nFat = "100";
         n.Cobr.Fat.vOrig = Currency(20.25);
         n.Cobr.Fat.vLiq = Currency(20.25);
         TDupCollectionItem& dup = *n.Cobr.Dup.New();
         dup.nDup = "001";
         dup.dVenc = rtl::EncodeDate(2024, 6, 6);
         dup.vDup = Currency(20.25);
         TpagCollectionItem& cartao = *n.pag.New();
         cartao.indPag = TqzdIndicadorPagamento::ipVista;
         cartao.tPag = TqzdFormaPagamento::fpCartaoCredito;
         cartao.vPag = Currency(20.25);
         cartao.tpIntegra = TtpIntegra::tiPagIntegrado;
         cartao.CNPJ = "11222333000181";
         cartao.tBand = TqzdBandeiraCartao::bcVisa;
         cartao.cAut = "A1";
         n.pag.vTroco = Currency(0.75);
         n.infIntermed.CNPJ = "11222333000181";
         n.infIntermed.idCadIntTran = "LOJA1";
         n.InfAdic.infCpl = "OBRIGADO";
         TobsContCollectionItem& obs = *n.InfAdic.obsCont.New();
         obs.xCampo = "PEDIDO";
         obs.xTexto = "1";
         TprocRefCollectionItem& proc = *n.InfAdic.procRef.New();
         proc.nProc = "P1";
         proc.tpAto = TtpAto::taRegimeEspecial;
         n.exporta.UFSaidaPais = "SP";
         n.exporta.xLocExporta = "SANTOS";
         n.compra.xPed = "PED1";
         n.cana.safra = "2024";
         n.cana.ref = "05/2024";
         TForDiaCollectionItem& dia = *n.cana.fordia.New();
         dia.dia = 1;
         dia.qtde = Currency(1.5);
         n.cana.qTotMes = 1.5;
         n.infRespTec.CNPJ = "11222333000181";
         n.infRespTec.xContato = "SUPORTE";
         n.infRespTec.email = "suporte@example.com";
         n.infRespTec.fone = "1133334444";
         n.Ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgMunicipios;
         n.Ide.gCompraGov.pRedutor = 5;
         n.Ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
         n.Ide.gPagAntecipado.New()->refNFe = "35250311222333000181550010000001231123456780";
       }, {}, kPL010},
      {"IBS e CBS",
       [](TNFe& n) {
         TIBSCBS& a = n.Det[0]->Imposto.IBSCBS;
         a.CST = TCSTIBSCBS::cst200;
         a.cClassTrib = "200001";
         a.gIBSCBS.vBC = 20.25;
         a.gIBSCBS.gIBSUF.pIBSUF = 0.1;
         a.gIBSCBS.gIBSUF.vIBSUF = 0.02;
         a.gIBSCBS.gIBSUF.gRed.pRedAliq = 60;
         a.gIBSCBS.gIBSUF.gRed.pAliqEfet = 0.04;
         a.gIBSCBS.gCBS.pCBS = 0.9;
         a.gIBSCBS.gCBS.vCBS = 0.18;
         a.gIBSCBS.gCBS.gDif.pDif = 10;
         a.gIBSCBS.gCBS.gDif.vDif = 0.02;
         a.gEstornoCred.vIBSEstCred = 12345.67;
         a.gCredPresOper.cCredPres = TcCredPres::cp02;
         a.gCredPresOper.vBCCredPres = 20.25;
         a.gCredPresOper.gIBSCredPres.pCredPres = 1;
         a.gCredPresOper.gIBSCredPres.vCredPres = 0.2;
         TIBSCBS& b = NovoItem(n).Imposto.IBSCBS;
         b = TIBSCBS();
         b.CST = TCSTIBSCBS::cst620;
         b.cClassTrib = "620001";
         b.gIBSCBSMono.gMonoPadrao.qBCMono = 10;
         b.gIBSCBSMono.gMonoPadrao.adRemIBS = 0.1;
         b.gIBSCBSMono.vTotIBSMonoItem = 1;
         TIBSCBS& c = NovoItem(n).Imposto.IBSCBS;
         c = TIBSCBS();
         c.CST = TCSTIBSCBS::cst811;
         c.cClassTrib = "811001";
         c.gAjusteCompet.competApur = rtl::EncodeDate(2026, 1, 1);
         c.gAjusteCompet.vIBS = 1;
         TIBSCBSTot& t = n.Total.IBSCBSTot;
         t.vBCIBSCBS = 20.25;
         t.gIBS.gIBSMunTot.vDevTrib = 0.01;
         t.gCBS.vCBS = 0.18;
         t.gMono.vIBSMono = 1;
         t.gEstornoCred.vIBSEstCred = 12345.67;
         n.Total.vNFTot = 20.45;
       }, {}, kPL010},
      {"NFC-e 3.10 com dois pagamentos",
       [](TNFe& n) {
         n.infNFe.Versao = 3.10;
         n.Ide.modelo = 65;
         n.Ide.tpImp = TOrvoTipoImpressao::tiNFCe;
         n.Ide.indPag = TqzdIndicadorPagamento::ipVista;
         n.Det[0]->Prod.cEAN = "";  // no "SEM GTIN" and no Mercosul plates in this layout
         n.Det[0]->Prod.cEANTrib = "";
         n.Transp.veicTransp.placa = "ABC1234";
         n.pag.Clear();  // cash and a debit card, forms the 3.10 layout lists
         n.pag.New()->vPag = Currency(10);
         TpagCollectionItem& b = *n.pag.New();
         b.tPag = TqzdFormaPagamento::fpCartaoDebito;
         b.vPag = Currency(10.25);
         b.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
         b.tBand = TqzdBandeiraCartao::bcMasterCard;  // a brand the 3.10 layout lists
         n.pag.vTroco = Currency(1);  // no change before 4.00
       }, {}, kPL010},
      {"layout 3.10",
       [](TNFe& n) {
         n.infNFe.Versao = 3.10;
         n.Transp.veicTransp.placa = "ABC1234";  // plates before the Mercosul form
         n.Det[0]->Prod.cEAN = "";                // and no "SEM GTIN" in this layout
         n.Det[0]->Prod.cEANTrib = "";
         n.Ide.indPag = TqzdIndicadorPagamento::ipPrazo;
         n.Ide.idDest = TqzdDestinoOperacao::doInterestadual;
       }, {}, kPL010},
      // Layout 2.00 has no schema in the shared data, so the schema test (which writes,
      // validates, signs, reads and writes again every other document of this set) leaves it
      // out: the XML reader's test checks its round trip alone.
      {"layout 2.00",
       [](TNFe& n) {
         n.infNFe.Versao = 2.00;
         n.Ide.indPag = TqzdIndicadorPagamento::ipVista;
         n.Ide.dEmi = rtl::EncodeDate(2012, 3, 4);
         n.Ide.dSaiEnt = rtl::EncodeDate(2012, 3, 5);
         n.Ide.hSaiEnt = rtl::EncodeTime(8, 15, 30, 0);
         n.Dest.indIEDest = TindIEDest::inContribuinte;
       },
       {}, nullptr},
  };
  return documentos;
}

// Where the model read back differs from the model written, by design; the document written
// again is the same all the same. Each line says why.
inline void ConferirAssimetrias(const TNFe& escrito, const TNFe& lido) {
  // The item number is the item's position, whatever the nItem attribute says.
  for (int i = 0; i < lido.Det.Count(); ++i) EXPECT_EQ(lido.Det[i]->Prod.nItem, i + 1);
  // From 4.00 ide has no indPag: it reads as "none".
  if (escrito.infNFe.Versao >= 4.0) {
    EXPECT_EQ(lido.Ide.indPag, TqzdIndicadorPagamento::ipNenhum);
  }
  // A producer's invoice model is read as a number: "04" comes back "4" (the writer pads it).
  for (int i = 0; i < lido.Ide.NFref.Count(); ++i) {
    if (!escrito.Ide.NFref[i]->RefNFP.modelo.empty()) {
      EXPECT_EQ(lido.Ide.NFref[i]->RefNFP.modelo, std::to_string(std::stoi(escrito.Ide.NFref[i]->RefNFP.modelo)));
    }
  }
  // The CST of a Simples Nacional item and the CSOSN of a normal-regime item read as empty;
  // the partition and ST-repass situations come back from their own groups. The items of a
  // credit or debit note (other than a credit note of return) and of a government purchase's
  // payment receipt carry only the tax-reform group: their ICMS reads as empty.
  const TIde& ide = escrito.Ide;
  const bool soReforma = ((ide.finNFe == TqzdFinalidadeNFe::fnCredito || ide.finNFe == TqzdFinalidadeNFe::fnDebito) &&
                          ide.tpNFCredito != TtpNFCredito::tcRetorno) ||
                         ide.gCompraGov.tpOperGov == TtpOperGov::togRecebimentoPag;
  for (int i = 0; i < lido.Det.Count(); ++i) {
    const TICMS& a = escrito.Det[i]->Imposto.ICMS;
    const TICMS& b = lido.Det[i]->Imposto.ICMS;
    if (soReforma) {
      EXPECT_EQ(b.CST, TCSTIcms::cstVazio) << "item " << i + 1;
      EXPECT_EQ(b.CSOSN, TCSOSNIcms::csosnVazio) << "item " << i + 1;
    } else if (a.CST != TCSTIcms::cstVazio) {
      EXPECT_EQ(b.CST, a.CST) << "item " << i + 1;
      EXPECT_EQ(b.CSOSN, TCSOSNIcms::csosnVazio) << "item " << i + 1;
    } else {
      EXPECT_EQ(b.CSOSN, a.CSOSN) << "item " << i + 1;
    }
  }
  // The dates and times come back as the wall-clock time written, the zone offset dropped.
  EXPECT_EQ(lido.Ide.dEmi, escrito.Ide.dEmi);
  // The issuer's and the recipient's country are Brazil when the document leaves them out.
  EXPECT_EQ(lido.Emit.EnderEmit.cPais, 1058);
  // A document without a recipient is one for a non-contributor.
  if (escrito.Dest.CNPJCPF.empty()) {
    EXPECT_EQ(lido.Dest.indIEDest, TindIEDest::inNaoContribuinte);
  }
  // The change is written, and so read, only from 4.00.
  EXPECT_EQ(lido.pag.vTroco, escrito.infNFe.Versao >= 4.00 ? escrito.pag.vTroco : Currency());
  // The signature's URI is the Id the writer put in it.
  if (!escrito.signature.DigestValue.empty()) {
    EXPECT_EQ(lido.signature.URI, "#" + escrito.infNFe.ID);
  }
}

}  // namespace orvo::nfe
