// sat/cfe_teste.h — the sale the CF-e tests write: two goods items (one of them fuel), one
// service item with ISSQN, a buyer CNPJ typed with punctuation, a delivery address, two card
// payments, a subtotal discount, till 12 (the tests and the benchmark write it).
#pragma once
#include <string>

#include "sat/qzd_cfe.h"

namespace orvo::sat::teste {

inline void PreencherVenda(TCFe& cfe) {
  using namespace orvo::dfe;
  cfe.infCFe.versao = 0.08;
  cfe.infCFe.versaoDadosEnt = 0.08;
  cfe.infCFe.versaoSB = 10000;
  cfe.infCFe.ID = "CFe35240511222333000181590009000040190000127";

  Tide& ide = cfe.ide;
  ide.cUF = 35;
  ide.cNF = 123456;
  ide.modelo = 59;
  ide.nserieSAT = 900004019;
  ide.nCFe = 12;
  ide.SetdEmi(rtl::EncodeDate(2024, 5, 3));
  ide.SethEmi(rtl::EncodeTime(14, 30, 15, 0));
  ide.cDV = 7;
  ide.CNPJ = "16716114000172";
  ide.signAC = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT";
  ide.assinaturaQRCODE = std::string(344, 'Q');
  ide.numeroCaixa = 12;

  TEmit& emit = cfe.Emit;
  emit.CNPJ = "11222333000181";
  emit.xNome = "Mercado Exemplo Ltda";
  emit.xFant = "Mercado Exemplo";
  emit.EnderEmit.xLgr = "Rua das Flores";
  emit.EnderEmit.nro = "7";
  emit.EnderEmit.xBairro = "Centro";
  emit.EnderEmit.xMun = "São Paulo";
  emit.EnderEmit.CEP = 1310100;
  emit.IE = "111.111.111.111";
  emit.IM = "123123";
  emit.cRegTrib = TRegTrib::RTRegimeNormal;
  emit.cRegTribISSQN = TRegTribISSQN::RTISSMicroempresaMunicipal;
  emit.indRatISSQN = TindRatISSQN::irNao;

  cfe.Dest.CNPJCPF = "12.345.678/0001-95";
  cfe.Dest.xNome = "Comprador Exemplo Ltda";

  cfe.Entrega.xLgr = "Av. Paulista";
  cfe.Entrega.nro = "1000";
  cfe.Entrega.xCpl = "Sala 5";
  cfe.Entrega.xBairro = "Bela Vista";
  cfe.Entrega.xMun = "Sao Paulo";
  cfe.Entrega.UF = "SP";

  TDetCollectionItem* arroz = cfe.Det.New();
  arroz->nItem = 1;
  arroz->Prod.cProd = "001";
  arroz->Prod.cEAN = "7891000100103";
  arroz->Prod.xProd = "Arroz tipo 1 5kg";
  arroz->Prod.NCM = "10063021";
  arroz->Prod.CEST = "1700100";
  arroz->Prod.CFOP = "5.102";
  arroz->Prod.uCom = "UN";
  arroz->Prod.qCom = 2;
  arroz->Prod.vUnCom = 21.9;
  arroz->Prod.vProd = 43.8;
  arroz->Prod.vDesc = 1;
  arroz->Prod.vItem = 42.8;
  arroz->Prod.vRatDesc = 0.5;
  auto* anvisa = arroz->Prod.obsFiscoDet.New();
  anvisa->xCampoDet = "Cod.Produto ANVISA";
  anvisa->xTextoDet = "123";
  arroz->Imposto.vItem12741 = 5;
  arroz->Imposto.ICMS.CST = TCSTIcms::cst00;
  arroz->Imposto.ICMS.pICMS = 18;
  arroz->Imposto.ICMS.vICMS = 7.7;
  arroz->Imposto.PIS.CST = TCSTPis::pis01;
  arroz->Imposto.PIS.vBC = 42.8;
  arroz->Imposto.PIS.pPIS = 0.0165;
  arroz->Imposto.PIS.vPIS = 0.71;
  arroz->Imposto.COFINS.CST = TCSTCofins::cof01;
  arroz->Imposto.COFINS.vBC = 42.8;
  arroz->Imposto.COFINS.pCOFINS = 0.076;
  arroz->Imposto.COFINS.vCOFINS = 3.25;

  TDetCollectionItem* gasolina = cfe.Det.New();
  gasolina->nItem = 2;
  gasolina->Prod.cProd = "GAS";
  gasolina->Prod.cEAN = "";
  gasolina->Prod.xProd = "Gasolina comum";
  gasolina->Prod.NCM = "27101259";
  gasolina->Prod.CFOP = "5656";
  gasolina->Prod.uCom = "L";
  gasolina->Prod.EhCombustivel = true;
  gasolina->Prod.qCom = 10.5;
  gasolina->Prod.vUnCom = 5.199;
  gasolina->Prod.vProd = 54.59;
  gasolina->Prod.vItem = 54.59;
  gasolina->Prod.vRatDesc = 0.5;
  gasolina->Imposto.ICMS.orig = TOrigemMercadoria::oeEstrangeiraImportacaoDireta;
  gasolina->Imposto.ICMS.CST = TCSTIcms::cst60;
  gasolina->Imposto.PIS.CST = TCSTPis::pis04;
  gasolina->Imposto.COFINS.CST = TCSTCofins::cof04;

  TDetCollectionItem* servico = cfe.Det.New();
  servico->nItem = 3;
  servico->Prod.cProd = "SRV01";
  servico->Prod.xProd = "Instalação";
  servico->Prod.NCM = "99";
  servico->Prod.CFOP = "5933";
  servico->Prod.uCom = "SV";
  servico->Prod.qCom = 1;
  servico->Prod.vUnCom = 100;
  servico->Prod.vProd = 100;
  servico->Prod.vItem = 100;
  servico->Imposto.ISSQN.cNatOp = 1;
  servico->Imposto.ISSQN.vBC = 100;
  servico->Imposto.ISSQN.vAliq = 5;
  servico->Imposto.ISSQN.vISSQN = 5;
  servico->Imposto.ISSQN.cMunFG = 3550308;
  servico->Imposto.ISSQN.cListServ = "14.01";
  servico->Imposto.PIS.CST = TCSTPis::pis49;
  servico->Imposto.COFINS.CST = TCSTCofins::cof49;
  servico->Imposto.PISST.vBc = 100;
  servico->Imposto.PISST.pPis = 0.0065;
  servico->Imposto.PISST.vPIS = 0.65;
  servico->Imposto.COFINSST.vBC = 100;
  servico->Imposto.COFINSST.pCOFINS = 0.03;
  servico->Imposto.COFINSST.vCOFINS = 3;

  cfe.Total.ICMSTot.vICMS = 7.7;
  cfe.Total.ICMSTot.vProd = 98.39;
  cfe.Total.ICMSTot.vDesc = 1;
  cfe.Total.ICMSTot.vPIS = 0.71;
  cfe.Total.ICMSTot.vCOFINS = 3.25;
  cfe.Total.vCFe = 196.39;
  cfe.Total.ISSQNtot.vBC = 100;
  cfe.Total.ISSQNtot.vISS = 5;
  cfe.Total.ISSQNtot.vPISST = 0.65;
  cfe.Total.ISSQNtot.vCOFINSST = 3;
  cfe.Total.DescAcrEntr.vDescSubtot = 1;
  cfe.Total.vCFeLei12741 = 12.34;

  TMPCollectionItem* credito = cfe.Pagto.New();
  credito->cMP = TCodigoMP::mpCartaodeCredito;
  credito->vMP = 150;
  credito->cAdmC = 5;
  credito->cAut = "123456";
  TMPCollectionItem* debito = cfe.Pagto.New();
  debito->cMP = TCodigoMP::mpCartaodeDebito;
  debito->vMP = 50;
  debito->cAdmC = 17;
  cfe.Pagto.vTroco = 3.61;

  cfe.InfAdic.infCpl = "Obrigado  volte sempre";
  auto* obs = cfe.obsFisco.New();
  obs->xCampo = "xCampo1";
  obs->xTexto = "xTexto1";
}

// The sale of the tests with its three items repeated in turn up to `itens` items (the
// benchmarks' larger sales).
inline void PreencherVendaComItens(TCFe& cfe, int itens) {
  PreencherVenda(cfe);
  while (cfe.Det.Count() < itens) {
    TDetCollectionItem* item = cfe.Det.Add();
    *item = *cfe.Det[cfe.Det.Count() % 3];
    item->nItem = cfe.Det.Count();
  }
}

}  // namespace orvo::sat::teste
