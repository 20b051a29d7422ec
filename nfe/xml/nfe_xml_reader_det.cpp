// nfe/xml/nfe_xml_reader_det.cpp — reading of one item det: its product with the presumed
// credits, NVE codes, import declarations, export details, batches, vehicle, medicines,
// weapons and fuel, and the item's returned-goods, observation and referenced-document groups.
#include <string>

#include "dfe/qzd_conversao.h"
#include "dfe/xml/xml_base.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_xml_reader.h"
#include "platform/rtl/variant.h"

namespace orvo::nfe {

// The item number is the item's position in the model; the nItem attribute is not trusted,
// so a document numbered out of order still reads as items 1, 2, 3...
void TNFeXmlReader::LerDet(TNode ANode) {
  TDetCollectionItem& item = *NFe->Det.New();
  item.Prod.nItem = NFe->Det.Count();
  item.infAdProd = Texto(ANode, "infAdProd");
  LerProd(Filho(ANode, "prod"), item.Prod);
  LerImposto(Filho(ANode, "imposto"), &item);
  if (TNode devol = Filho(ANode, "impostoDevol")) {
    item.pDevol = Decimal(devol, "pDevol");
    if (TNode ipi = Filho(devol, "IPI")) item.vIPIDevol = Decimal(ipi, "vIPIDevol");
  }
  LerObsItem(Filho(ANode, "obsItem"), item);
  item.vItem = Decimal(ANode, "vItem");
  LerDFeReferenciado(Filho(ANode, "DFeReferenciado"), item);
}

void TNFeXmlReader::LerObsItem(TNode ANode, TDetCollectionItem& Item) {
  if (!ANode) return;
  const auto lerObservacao = [this](TNode obs, TobsItem& destino) {
    if (!obs) return;
    if (const dfe::TOrvoXmlAttribute* campo = obs->Attributes().GetItem("xCampo"))
      destino.xCampo = dfe::ConteudoDoAtributo(campo);
    destino.xTexto = Texto(obs, "xTexto");
  };
  lerObservacao(Filho(ANode, "obsCont"), Item.obsCont);
  lerObservacao(Filho(ANode, "obsFisco"), Item.obsFisco);
}

void TNFeXmlReader::LerDFeReferenciado(TNode ANode, TDetCollectionItem& Item) {
  if (!ANode) return;
  Item.DFeReferenciado.chaveAcesso = Texto(ANode, "chaveAcesso");
  Item.DFeReferenciado.nItem = Inteiro(ANode, "nItem");
}

void TNFeXmlReader::LerProd(TNode ANode, TProd& Prod) {
  if (!ANode) return;
  Prod.cProd = Texto(ANode, "cProd");
  Prod.cEAN = Texto(ANode, "cEAN");
  Prod.cBarra = Texto(ANode, "cBarra");
  Prod.xProd = Texto(ANode, "xProd");
  Prod.NCM = Texto(ANode, "NCM");
  Prod.CEST = Texto(ANode, "CEST");
  if (Versao() >= 4.00) {
    Prod.indEscala = Codigo(ANode, "indEscala", TextToIndEscala);
    Prod.CNPJFab = Texto(ANode, "CNPJFab");
    Prod.cBenef = Texto(ANode, "cBenef");
    for (TNode cred : ANode->Childrens().FindAll("gCred")) {
      TCredPresumidoCollectionItem& item = *Prod.CredPresumido.New();
      item.cCredPresumido = rtl::VarToStr(ObterConteudo(FilhoAnyNs(cred, "cCredPresumido"), dfe::TOrvoTipoCampo::tcStr));
      item.pCredPresumido =
          DecimalDoCampo(cred, "pCredPresumido", FilhoAnyNs(cred, "pCredPresumido"), dfe::TOrvoTipoCampo::tcDe4);
      item.vCredPresumido =
          DecimalDoCampo(cred, "vCredPresumido", FilhoAnyNs(cred, "vCredPresumido"), dfe::TOrvoTipoCampo::tcDe2);
    }
  }
  Prod.tpCredPresIBSZFM = TextToTpCredPresIBSZFM(Texto(ANode, "tpCredPresIBSZFM"));
  Prod.EXTIPI = Texto(ANode, "EXTIPI");
  Prod.CFOP = Texto(ANode, "CFOP");
  Prod.uCom = Texto(ANode, "uCom");
  Prod.qCom = Decimal(ANode, "qCom");
  Prod.vUnCom = Decimal(ANode, "vUnCom");
  Prod.vProd = Decimal(ANode, "vProd");
  Prod.cEANTrib = Texto(ANode, "cEANTrib");
  Prod.cBarraTrib = Texto(ANode, "cBarraTrib");
  Prod.uTrib = Texto(ANode, "uTrib");
  Prod.qTrib = Decimal(ANode, "qTrib");
  Prod.vUnTrib = Decimal(ANode, "vUnTrib");
  Prod.vFrete = Decimal(ANode, "vFrete");
  Prod.vSeg = Decimal(ANode, "vSeg");
  Prod.vDesc = Decimal(ANode, "vDesc");
  Prod.vOutro = Decimal(ANode, "vOutro");
  Prod.IndTot = Codigo(ANode, "indTot", TextToIndTot);
  Prod.xPed = Texto(ANode, "xPed");
  Prod.nItemPed = Texto(ANode, "nItemPed");
  Prod.nRECOPI = Texto(ANode, "nRECOPI");
  Prod.nFCI = Texto(ANode, "nFCI");
  Prod.indBemMovelUsado = Codigo(ANode, "indBemMovelUsado", dfe::CodigoParaIndicadorEx);

  for (TNode nve : ANode->Childrens().FindAll("NVE"))
    Prod.NVE.New()->NVE = rtl::VarToStr(ObterConteudo(nve, dfe::TOrvoTipoCampo::tcStr));

  Prod.DI.Clear();
  for (TNode di : ANode->Childrens().FindAll("DI")) LerDI(di, Prod);
  Prod.detExport.Clear();
  for (TNode exp : ANode->Childrens().FindAll("detExport")) LerDetExport(exp, Prod);
  Prod.rastro.Clear();
  for (TNode rastro : ANode->Childrens().FindAll("rastro")) LerRastro(rastro, Prod);
  LerVeicProd(Filho(ANode, "veicProd"), Prod);
  Prod.med.Clear();
  for (TNode med : ANode->Childrens().FindAll("med")) LerMed(med, Prod);
  Prod.arma.Clear();
  for (TNode arma : ANode->Childrens().FindAll("arma")) LerArma(arma, Prod);
  LerComb(Filho(ANode, "comb"), Prod);
}

void TNFeXmlReader::LerDI(TNode ANode, TProd& Prod) {
  TDICollectionItem& di = *Prod.DI.New();
  di.nDi = Texto(ANode, "nDI");
  di.dDi = Data(ANode, "dDI");
  di.xLocDesemb = Texto(ANode, "xLocDesemb");
  di.UFDesemb = Texto(ANode, "UFDesemb");
  di.dDesemb = Data(ANode, "dDesemb");
  // Read as numbers, so a code written with a leading zero still finds its row.
  // A missing code reads as the code 0 did.
  const auto comoNumero = [&](std::string_view nome, auto converter) {
    return Codigo(ANode, nome, [&](bool& ok, const std::string& texto) {
      return converter(ok, std::to_string(texto.empty() ? 0 : Inteiro(ANode, nome)));
    });
  };
  di.tpViaTransp = comoNumero("tpViaTransp", [](bool& ok, const std::string& t) { return TextToTpViaTransp(ok, t); });
  di.vAFRMM = Decimal(ANode, "vAFRMM");
  di.tpIntermedio =
      comoNumero("tpIntermedio", [](bool& ok, const std::string& t) { return TextToTpIntermedio(ok, t); });
  di.CNPJ = ObterCNPJCPF(ANode);
  di.UFTerceiro = Texto(ANode, "UFTerceiro");
  di.cExportador = Texto(ANode, "cExportador");
  di.adi.Clear();
  for (TNode adi : ANode->Childrens().FindAll("adi")) {
    TAdiCollectionItem& item = *di.adi.New();
    item.nAdicao = Inteiro(adi, "nAdicao");
    item.nSeqAdi = Inteiro(adi, "nSeqAdic");
    item.cFabricante = Texto(adi, "cFabricante");
    item.vDescDI = Decimal(adi, "vDescDI");
    item.nDraw = Texto(adi, "nDraw");
  }
}

void TNFeXmlReader::LerDetExport(TNode ANode, TProd& Prod) {
  TdetExportCollectionItem& item = *Prod.detExport.New();
  item.nDraw = Texto(ANode, "nDraw");
  if (TNode ind = Filho(ANode, "exportInd")) {
    item.nRE = Texto(ind, "nRE");
    item.chNFe = Texto(ind, "chNFe");
    item.qExport = Decimal(ind, "qExport");
  }
}

void TNFeXmlReader::LerRastro(TNode ANode, TProd& Prod) {
  TRastroCollectionItem& item = *Prod.rastro.New();
  item.nLote = Texto(ANode, "nLote");
  item.qLote = Decimal(ANode, "qLote");
  item.dFab = Data(ANode, "dFab");
  item.dVal = Data(ANode, "dVal");
  item.cAgreg = Texto(ANode, "cAgreg");
}

void TNFeXmlReader::LerVeicProd(TNode ANode, TProd& Prod) {
  if (!ANode) return;
  TveicProd& veic = Prod.veicProd;
  veic.tpOP = Codigo(ANode, "tpOp", TextToTpOP);
  veic.chassi = Texto(ANode, "chassi");
  veic.cCor = Texto(ANode, "cCor");
  veic.xCor = Texto(ANode, "xCor");
  veic.pot = Texto(ANode, "pot");
  veic.Cilin = Texto(ANode, "cilin");
  veic.pesoL = Texto(ANode, "pesoL");
  veic.pesoB = Texto(ANode, "pesoB");
  veic.nSerie = Texto(ANode, "nSerie");
  veic.tpComb = Texto(ANode, "tpComb");
  veic.nMotor = Texto(ANode, "nMotor");
  veic.CMT = Texto(ANode, "CMT");
  veic.dist = Texto(ANode, "dist");
  veic.anoMod = Inteiro(ANode, "anoMod");
  veic.anoFab = Inteiro(ANode, "anoFab");
  veic.tpPint = Texto(ANode, "tpPint");
  veic.tpVeic = Inteiro(ANode, "tpVeic");
  veic.espVeic = Inteiro(ANode, "espVeic");
  veic.VIN = Texto(ANode, "VIN");
  veic.condVeic = Codigo(ANode, "condVeic", TextToCondVeic);
  veic.cMod = Texto(ANode, "cMod");
  veic.cCorDENATRAN = Texto(ANode, "cCorDENATRAN");
  veic.lota = Inteiro(ANode, "lota");
  veic.tpRest = Inteiro(ANode, "tpRest");
}

void TNFeXmlReader::LerMed(TNode ANode, TProd& Prod) {
  TMedCollectionItem& item = *Prod.med.New();
  item.cProdANVISA = Texto(ANode, "cProdANVISA");
  item.xMotivoIsencao = Texto(ANode, "xMotivoIsencao");
  item.nLote = Texto(ANode, "nLote");
  item.qLote = Decimal(ANode, "qLote");
  item.dFab = Data(ANode, "dFab");
  item.dVal = Data(ANode, "dVal");
  item.vPMC = Decimal(ANode, "vPMC");
}

void TNFeXmlReader::LerArma(TNode ANode, TProd& Prod) {
  TArmaCollectionItem& item = *Prod.arma.New();
  item.tpArma = Codigo(ANode, "tpArma", TextToTpArma);
  item.nSerie = Texto(ANode, "nSerie");
  item.nCano = Texto(ANode, "nCano");
  item.descr = Texto(ANode, "descr");
}

// Every fuel group present is read, of the older and of the newer layout alike.
void TNFeXmlReader::LerComb(TNode ANode, TProd& Prod) {
  if (!ANode) return;
  TComb& comb = Prod.comb;
  comb.cProdANP = Inteiro(ANode, "cProdANP");
  comb.pMixGN = Decimal(ANode, "pMixGN");
  comb.descANP = Texto(ANode, "descANP");
  comb.pGLP = Decimal(ANode, "pGLP");
  comb.pGNn = Decimal(ANode, "pGNn");
  comb.pGNi = Decimal(ANode, "pGNi");
  comb.vPart = Decimal(ANode, "vPart");
  comb.CODIF = Texto(ANode, "CODIF");
  comb.qTemp = Decimal(ANode, "qTemp");
  comb.UFcons = Texto(ANode, "UFCons");
  comb.ICMSCons.UFcons = Texto(ANode, "UFcons");
  if (TNode cide = Filho(ANode, "CIDE")) {
    comb.CIDE.qBCProd = Decimal(cide, "qBCProd");
    comb.CIDE.vAliqProd = Decimal(cide, "vAliqProd");
    comb.CIDE.vCIDE = Decimal(cide, "vCIDE");
  }
  if (TNode enc = Filho(ANode, "encerrante")) {
    comb.encerrante.nBico = Inteiro(enc, "nBico");
    comb.encerrante.nBomba = Inteiro(enc, "nBomba");
    comb.encerrante.nTanque = Inteiro(enc, "nTanque");
    comb.encerrante.vEncIni = Decimal(enc, "vEncIni");
    comb.encerrante.vEncFin = Decimal(enc, "vEncFin");
  }
  comb.pBio = Decimal(ANode, "pBio");
  for (TNode orig : ANode->Childrens().FindAll("origComb")) {
    TorigCombCollectionItem& item = *comb.origComb.New();
    item.indImport = Codigo(orig, "indImport", TextToIndImport);
    item.cUFOrig = Inteiro(orig, "cUFOrig");
    item.pOrig = Decimal(orig, "pOrig");
  }
  if (TNode icms = Filho(ANode, "ICMSComb")) {
    comb.ICMS.vBCICMS = Decimal(icms, "vBCICMS");
    comb.ICMS.vICMS = Decimal(icms, "vICMS");
    comb.ICMS.vBCICMSST = Decimal(icms, "vBCICMSST");
    comb.ICMS.vICMSST = Decimal(icms, "vICMSST");
  }
  if (TNode inter = Filho(ANode, "ICMSInter")) {
    comb.ICMSInter.vBCICMSSTDest = Decimal(inter, "vBCICMSSTDest");
    comb.ICMSInter.vICMSSTDest = Decimal(inter, "vICMSSTDest");
  }
  if (TNode cons = Filho(ANode, "ICMSCons")) {
    comb.ICMSCons.vBCICMSSTCons = Decimal(cons, "vBCICMSSTCons");
    comb.ICMSCons.vICMSSTCons = Decimal(cons, "vICMSSTCons");
    comb.ICMSCons.UFcons = Texto(cons, "UFCons");
  }
}

}  // namespace orvo::nfe
