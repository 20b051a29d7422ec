// nfe/xml/nfe_xml_test_builder.h — the NF-e that the writer, reader and schema tests start
// from, and the item groups they add to it; each test file changes what its cases need on top.
#pragma once

#include <gtest/gtest.h>

#include <string>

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
