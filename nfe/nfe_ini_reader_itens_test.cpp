// The item sections of the NF-e INI form: the item list, the product groups numbered under
// each item, and the item taxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_ini_reader.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::nfe {
namespace {

using orvo::testing::ExceptionMessage;

struct Caso {
  const char* nome;
  std::string ini;
  std::function<void(const TNFe&)> conferir;
};

void ConferirCasos(const std::vector<Caso>& casos) {
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFe nfe;
    TNFeIniReader leitor(&nfe);
    ASSERT_TRUE(leitor.LerIni(caso.ini));
    caso.conferir(nfe);
  }
}

std::string FalhaAoLer(std::string_view ini) {
  TNFe nfe;
  TNFeIniReader leitor(&nfe);
  return ExceptionMessage([&] { leitor.LerIni(ini); });
}

// Item sections 001 to `ate`, each with a code only.
std::string Itens(int ate) {
  std::string ini;
  char nome[64];
  for (int i = 1; i <= ate; ++i) {
    std::snprintf(nome, sizeof nome, "[Produto%03d]\ncProd=P%d\n", i, i);
    ini += nome;
  }
  return ini;
}

Currency Moeda(double valor) { return Currency(valor); }

TEST(NFeIniReaderItens, ItemList) {
  ConferirCasos({
      {"Produto and det are chosen per number", "[Produto001]\ncProd=A\n[det002]\ncProd=B\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det.Count(), 2);
         EXPECT_EQ(n.Det[1]->Prod.cProd, "B");
         EXPECT_EQ(n.Det[1]->Prod.nItem, 2);
       }},
      {"a gap ends the list", "[Produto001]\ncProd=A\n[Produto003]\ncProd=C\n",
       [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 1); }},
      {"an empty Codigo still adds an item", "[Produto001]\nCodigo=\ncProd=A\nnItem=7\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det.Count(), 1);
         EXPECT_EQ(n.Det[0]->Prod.cProd, "A");
         EXPECT_EQ(n.Det[0]->Prod.nItem, 1);
       }},
      {"Codigo FIM ends the list", "[Produto001]\nCodigo=FIM\ncProd=A\n",
       [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 0); }},
      {"for the stop test Codigo wins over cProd", "[Produto001]\nCodigo=X\ncProd=FIM\n[Produto002]\ncProd=FIM\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det.Count(), 1);
         EXPECT_EQ(n.Det[0]->Prod.cProd, "FIM");
       }},
      {"a section without either key ends the list", "[Produto001]\nxProd=SEM CODIGO\n",
       [](const TNFe& n) { EXPECT_EQ(n.Det.Count(), 0); }},
  });
}

TEST(NFeIniReaderItens, ProductValues) {
  ConferirCasos({
      {"the taxable unit and quantity default to the commercial ones",
       "[Produto001]\ncProd=A\nUnidade=KG\nQuantidade=2,5\nValorUnitario=0,123456789\n",
       [](const TNFe& n) {
         const TProd& p = n.Det[0]->Prod;
         EXPECT_EQ(p.qCom, Moeda(2.5));
         EXPECT_EQ(p.qTrib, Moeda(2.5));
         EXPECT_EQ(p.uTrib, "KG");
         EXPECT_DOUBLE_EQ(p.vUnCom, 0.123456789);
         EXPECT_DOUBLE_EQ(p.vUnTrib, 0.123456789);
       }},
      {"given taxable values and four places of vProd",
       "[Produto001]\ncProd=A\nuCom=CX\nqCom=1\nuTrib=UN\nqTrib=12\nvUnTrib=0,5\nvProd=10,123456\nEAN=789\n"
       "cEANTrib=\nindTot=0\nindEscala=s\ntpCredPresIBSZFM=2\nindBemMovelUsado=1\nvItem=9,99\nvTotTrib=1\n",
       [](const TNFe& n) {
         const TDetCollectionItem& d = *n.Det[0];
         EXPECT_EQ(d.Prod.uTrib, "UN");
         EXPECT_EQ(d.Prod.qTrib, Moeda(12));
         EXPECT_DOUBLE_EQ(d.Prod.vUnTrib, 0.5);
         EXPECT_EQ(d.Prod.vProd, Moeda(10.1235));
         EXPECT_EQ(d.Prod.cEAN, "789");
         EXPECT_EQ(d.Prod.cEANTrib, "");
         EXPECT_EQ(d.Prod.IndTot, TqzdIndicadorTotal::itNaoSomaTotalNFe);
         EXPECT_EQ(d.Prod.indEscala, TqzdIndEscala::ieRelevante);
         EXPECT_EQ(d.Prod.tpCredPresIBSZFM, TTpCredPresIBSZFM::tcpBensCapital);
         EXPECT_EQ(d.Prod.indBemMovelUsado, TIndicadorEx::tieSim);
         EXPECT_EQ(d.vItem, Moeda(9.99));
         EXPECT_EQ(d.Imposto.vTotTrib, Moeda(1));
       }},
      {"the returned-goods section wins over the item section",
       "[Produto001]\ncProd=A\npDevol=10\n[impostoDevol001]\npDevol=20\nvIPIDevol=2\n"
       "[Produto002]\ncProd=B\npDevol=10\n[impostoDevol002]\npDevol=FIM\nvIPIDevol=2\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->pDevol, Moeda(20));
         EXPECT_EQ(n.Det[0]->vIPIDevol, Moeda(2));
         EXPECT_EQ(n.Det[1]->pDevol, Moeda(10));
         EXPECT_EQ(n.Det[1]->vIPIDevol, Moeda(0));
       }},
      {"vehicle, medicines, weapons, observations and the referenced document",
       "[Produto001]\ncProd=A\n[veicProd001]\nChassi=9BW\nCM3=1600\nCMKG=1200\nanoMod=2024\ncondVeic=2\ntpOP=0\n"
       "[Medicamento001001]\ncProdANVISA=123\nvPMC=9,9\n[med001002]\ncProdANVISA=456\n[Arma001001]\nnSerie=S1\ntpArma=1\n"
       "[obsContItem001]\nxCampo=C\nxTexto=T\n[obsFiscoItem001]\nxCampo=F\n[DFeReferenciado001]\nchaveAcesso=K\nnItem=3\n",
       [](const TNFe& n) {
         const TDetCollectionItem& d = *n.Det[0];
         EXPECT_EQ(d.Prod.veicProd.chassi, "9BW");
         EXPECT_EQ(d.Prod.veicProd.Cilin, "1600");
         EXPECT_EQ(d.Prod.veicProd.CMT, "1200");
         EXPECT_EQ(d.Prod.veicProd.anoMod, 2024);
         EXPECT_EQ(d.Prod.veicProd.condVeic, TqzdCondicaoVeiculo::cvInacabado);
         EXPECT_EQ(d.Prod.veicProd.tpOP, TqzdTipoOperacao::toOutros);
         ASSERT_EQ(d.Prod.med.Count(), 2);
         EXPECT_EQ(d.Prod.med[0]->vPMC, Moeda(9.9));
         EXPECT_EQ(d.Prod.med[1]->cProdANVISA, "456");
         ASSERT_EQ(d.Prod.arma.Count(), 1);
         EXPECT_EQ(d.Prod.arma[0]->tpArma, TqzdTipoArma::taUsoRestrito);
         EXPECT_EQ(d.obsCont.xTexto, "T");
         EXPECT_EQ(d.obsFisco.xCampo, "F");
         EXPECT_EQ(d.DFeReferenciado.nItem, 3);
       }},
      {"a fuel group without cProdANP skips its sections",
       "[Produto001]\ncProd=A\n[Combustivel001]\ndescANP=GASOLINA\n[CIDE001]\nvCIDE=1\n[encerrante001]\nnBico=1\n"
       "[origComb00101]\ncUFOrig=35\n",
       [](const TNFe& n) {
         const TComb& c = n.Det[0]->Prod.comb;
         EXPECT_EQ(c.descANP, "");
         EXPECT_EQ(c.CIDE.vCIDE, Moeda(0));
         EXPECT_EQ(c.encerrante.nBico, 0);
         EXPECT_EQ(c.origComb.Count(), 0);
       }},
      {"a fuel group with its sections",
       "[Produto001]\ncProd=A\n[comb001]\ncProdANP=320102001\nUFCons=SP\n[CIDE001]\nqBCprod=10\nvCIDE=1\n"
       "[encerrante001]\nnBico=2\nvEncFin=100,5\n[origComb00101]\ncUFOrig=35\nindImport=1\npOrig=100\n"
       "[origComb00102]\ncUFOrig=0\n[ICMSComb001]\nvICMS=3\n[ICMSInter001]\nvBCICMSSTDest=FIM\nvICMSSTDest=9\n"
       "[ICMSCons001]\nvBCICMSSTCons=5\nUFCons=RJ\n",
       [](const TNFe& n) {
         const TComb& c = n.Det[0]->Prod.comb;
         EXPECT_EQ(c.cProdANP, 320102001);
         EXPECT_EQ(c.UFcons, "SP");
         EXPECT_EQ(c.CIDE.qBCProd, Moeda(10));
         EXPECT_EQ(c.encerrante.vEncFin, Moeda(100.5));
         ASSERT_EQ(c.origComb.Count(), 2);
         EXPECT_EQ(c.origComb[0]->indImport, TindImport::iiImportado);
         EXPECT_EQ(c.origComb[1]->cUFOrig, 0);
         EXPECT_EQ(c.ICMS.vICMS, Moeda(3));
         EXPECT_EQ(c.ICMSInter.vICMSSTDest, Moeda(0));
         EXPECT_EQ(c.ICMSCons.vBCICMSSTCons, Moeda(5));
         EXPECT_EQ(c.ICMSCons.UFcons, "RJ");
       }},
  });
}

TEST(NFeIniReaderItens, NumberedGroupsOfAnItem) {
  ConferirCasos({
      {"presumed credits have a one-digit entry number",
       Itens(10) + "[gCred0011]\ncCredPresumido=A1\npCredPresumido=1,5\n[gCred0012]\ncCredPresumido=FIM\n"
                   "[gCred0101]\ncCredPresumido=J1\n[gCred0013]\ncCredPresumido=\n[gCred0014]\ncCredPresumido=NAO\n",
       [](const TNFe& n) {
         ASSERT_EQ(n.Det[0]->Prod.CredPresumido.Count(), 2);
         EXPECT_DOUBLE_EQ(n.Det[0]->Prod.CredPresumido[0]->pCredPresumido, 1.5);
         EXPECT_EQ(n.Det[0]->Prod.CredPresumido[1]->cCredPresumido, "FIM");
         ASSERT_EQ(n.Det[9]->Prod.CredPresumido.Count(), 1);
         EXPECT_EQ(n.Det[9]->Prod.CredPresumido[0]->cCredPresumido, "J1");
       }},
      {"an addition carries item, declaration and entry",
       Itens(12) + "[DI012001]\nNumeroDI=123\nnDi=456\nDataRegistroDI=01/02/2024\ntpViaTransp=7\n"
                   "[LADI012001001]\nnAdicao=1\n[adi012001002]\nNumeroAdicao=2\nnSeqAdi=9\n[LADI012001003]\nnAdicao=FIM\n"
                   "[DI012002]\nnDi=789\n",
       [](const TNFe& n) {
         const TProd& p = n.Det[11]->Prod;
         ASSERT_EQ(p.DI.Count(), 2);
         EXPECT_EQ(p.DI[0]->nDi, "123");
         EXPECT_EQ(p.DI[0]->dDi, rtl::EncodeDate(2024, 2, 1));
         EXPECT_EQ(p.DI[0]->tpViaTransp, TqzdTipoViaTransp::tvRodoviaria);
         ASSERT_EQ(p.DI[0]->adi.Count(), 2);
         EXPECT_EQ(p.DI[0]->adi[0]->nAdicao, 1);
         EXPECT_EQ(p.DI[0]->adi[0]->nSeqAdi, 1);
         EXPECT_EQ(p.DI[0]->adi[1]->nSeqAdi, 9);
         EXPECT_EQ(p.DI[1]->nDi, "789");
         EXPECT_EQ(p.DI[1]->tpIntermedio, TqzdTipoIntermedio::tiContaPropria);
         EXPECT_EQ(n.Det[0]->Prod.DI.Count(), 0);
       }},
      {"NVE, batches and export details",
       Itens(2) + "[NVE002001]\nNVE=AA0001\n[NVE002002]\nNVE=\n[rastro002001]\nnLote=L1\nqLote=1,5\ndVal=31/12/2025\n"
                  "[detExport002001]\nnDraw=FIM\nchNFe=K\nqExport=2\n[detExport002002]\nnRE=FIM\nnDraw=\n",
       [](const TNFe& n) {
         const TProd& p = n.Det[1]->Prod;
         ASSERT_EQ(p.NVE.Count(), 1);
         ASSERT_EQ(p.rastro.Count(), 1);
         EXPECT_EQ(p.rastro[0]->dVal, rtl::EncodeDate(2025, 12, 31));
         ASSERT_EQ(p.detExport.Count(), 1);
         EXPECT_EQ(p.detExport[0]->chNFe, "K");
       }},
  });
}

TEST(NFeIniReaderItens, Taxes) {
  ConferirCasos({
      {"ICMS with only CSOSN keeps CST 00", "[Produto001]\ncProd=A\n[ICMS001]\nCSOSN=102\nOrigem=2\n",
       [](const TNFe& n) {
         const TICMS& i = n.Det[0]->Imposto.ICMS;
         EXPECT_EQ(i.CSOSN, TCSOSNIcms::csosn102);
         EXPECT_EQ(i.CST, TCSTIcms::cst00);
         EXPECT_EQ(i.orig, TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil);
         EXPECT_EQ(i.modBC, TqzdDeterminacaoBaseIcms::dbiMargemValorAgregado);
         EXPECT_EQ(i.motDesICMS, TqzdMotivoDesoneracaoICMS::mdiTaxi);
       }},
      {"ICMS with CST FIM and no CSOSN is skipped", "[Produto001]\ncProd=A\n[ICMS001]\nCST=FIM\nvBC=10\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Imposto.ICMS.vBC, Moeda(0));
         EXPECT_EQ(n.Det[0]->Imposto.ICMS.CST, TCSTIcms::cstVazio);
       }},
      {"ICMS with an empty CST and CSOSN 500 is read", "[Produto001]\ncProd=A\n[ICMS001]\nCST=\nCSOSN=500\nvBCSTRet=5\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Imposto.ICMS.CSOSN, TCSOSNIcms::csosn500);
         EXPECT_EQ(n.Det[0]->Imposto.ICMS.vBCSTRet, Moeda(5));
       }},
      {"ICMS by older names and the sharing codes",
       "[Produto001]\ncProd=A\n[ICMS001]\nCST=10part\nModalidade=3\nValorBase=100\nAliquota=18\nValor=18\n"
       "ModalidadeST=4\nUFST=RJ\npBCOp=50\nmotDesICMS=9\nindDeduzDeson=0\n",
       [](const TNFe& n) {
         const TICMS& i = n.Det[0]->Imposto.ICMS;
         EXPECT_EQ(i.CST, TCSTIcms::cstPart10);
         EXPECT_EQ(i.modBC, TqzdDeterminacaoBaseIcms::dbiValorOperacao);
         EXPECT_EQ(i.vBC, Moeda(100));
         EXPECT_EQ(i.vICMS, Moeda(18));
         EXPECT_EQ(i.modBCST, TqzdDeterminacaoBaseIcmsST::dbisMargemValorAgregado);
         EXPECT_EQ(i.pBCOp, Moeda(50));
         EXPECT_EQ(i.motDesICMS, TqzdMotivoDesoneracaoICMS::mdiOutros);
         EXPECT_EQ(i.indDeduzDeson, TIndicadorEx::tieNao);
       }},
      {"IPI with a CST outside its table sets 00 and reads no value",
       "[Produto001]\ncProd=A\n[IPI001]\nCST=77\ncEnq=999\nvIPI=5\n[Produto002]\ncProd=B\n[IPI002]\nCST=50\nValor=5\nQuantidadeSelos=3\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Imposto.IPI.CST, TqzdCstIpi::ipi00);
         EXPECT_EQ(n.Det[0]->Imposto.IPI.cEnq, "");
         EXPECT_EQ(n.Det[0]->Imposto.IPI.vIPI, Moeda(0));
         EXPECT_EQ(n.Det[1]->Imposto.IPI.CST, TqzdCstIpi::ipi50);
         EXPECT_EQ(n.Det[1]->Imposto.IPI.vIPI, Moeda(5));
         EXPECT_EQ(n.Det[1]->Imposto.IPI.qSelo, 3);
       }},
      {"PIS and COFINS: a CST outside the table reads no value",
       "[Produto001]\ncProd=A\n[PIS001]\nCST=77\nvPIS=1\n[COFINS001]\nCST=01\nValorBase=10\npCOFINS=7,6\nValor=0,76\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Imposto.PIS.CST, TCSTPis::pis01);
         EXPECT_EQ(n.Det[0]->Imposto.PIS.vPIS, Moeda(0));
         EXPECT_EQ(n.Det[0]->Imposto.COFINS.vBC, Moeda(10));
         EXPECT_EQ(n.Det[0]->Imposto.COFINS.pCOFINS, Moeda(7.6));
         EXPECT_EQ(n.Det[0]->Imposto.COFINS.vCOFINS, Moeda(0.76));
       }},
      {"PISST and COFINSST decide on the joined test",
       "[Produto001]\ncProd=A\n[PISST001]\nQuantidade=10\n[COFINSST001]\nvBC=5\nindSomaCOFINSST=1\n"
       "[Produto002]\ncProd=B\n[PISST002]\nvPIS=3\n[COFINSST002]\nValorBase=\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Imposto.PISST.qBCProd, Moeda(10));
         EXPECT_EQ(n.Det[0]->Imposto.COFINSST.vBC, Moeda(5));
         EXPECT_EQ(n.Det[0]->Imposto.COFINSST.indSomaCOFINSST, TIndSomaCOFINSST::iscCOFINSSTCompoe);
         EXPECT_EQ(n.Det[1]->Imposto.PISST.vPIS, Moeda(0));
         EXPECT_EQ(n.Det[1]->Imposto.COFINSST.indSomaCOFINSST, TIndSomaCOFINSST::iscNenhum);
       }},
      {"ISSQN: a zero base skips it; ValorBase wins over vBC",
       "[Produto001]\ncProd=A\n[ISSQN001]\nValorBase=0,00\ncMunFG=X\n[Produto002]\ncProd=B\n"
       "[ISSQN002]\nValorBase=100\nvBC=200\nMunicipioFatoGerador=3550308\nCodigoServico=14.01\nindISS=\ncSitTrib=N\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Imposto.ISSQN.vBC, Moeda(0));
         const TISSQN& iss = n.Det[1]->Imposto.ISSQN;
         EXPECT_EQ(iss.vBC, Moeda(100));
         EXPECT_EQ(iss.cMunFG, 3550308);
         EXPECT_EQ(iss.cListServ, "14.01");
         EXPECT_EQ(iss.indISS, TqzdindISS::iiExigivel);
         EXPECT_EQ(iss.cSitTrib, TqzdISSQNcSitTrib::ISSQNcSitTribNORMAL);
         EXPECT_EQ(iss.cPais, 1058);
         EXPECT_EQ(iss.indIncentivo, TindIncentivo::iiSim);
       }},
      {"the destination-state share and the import tax",
       "[Produto001]\ncProd=A\n[ICMSUFDest001]\nvBCUFDest=100\npICMSInter=12\n[II001]\nValorBase=50\nValorIOF=1\n",
       [](const TNFe& n) {
         EXPECT_EQ(n.Det[0]->Imposto.ICMSUFDest.pICMSInter, Moeda(12));
         EXPECT_EQ(n.Det[0]->Imposto.II.vBc, Moeda(50));
         EXPECT_EQ(n.Det[0]->Imposto.II.vIOF, Moeda(1));
       }},
  });
}

TEST(NFeIniReaderItens, TaxReformGroups) {
  ConferirCasos({
      {"reform sections under a missing IBSCBS are skipped",
       "[Produto001]\ncProd=A\n[IS001]\nvIS=1,5\n[gIBSCBS001]\nvBC=10\n[gIBSUF001]\npIBSUF=0,1\n[gIBSCBSMono001]\nvTotIBSMonoItem=1\n",
       [](const TNFe& n) {
         const TImposto& i = n.Det[0]->Imposto;
         EXPECT_DOUBLE_EQ(i.ISel.vIS, 1.5);
         EXPECT_EQ(i.IBSCBS.gIBSCBS.vBC, 0);
         EXPECT_EQ(i.IBSCBS.gIBSCBS.gIBSUF.pIBSUF, 0);
         EXPECT_EQ(i.IBSCBS.gIBSCBSMono.vTotIBSMonoItem, 0);
       }},
      {"a missing gIBSCBS skips its groups but not the single-phase group",
       "[Produto001]\ncProd=A\n[IBSCBS001]\nCST=620\ncClassTrib=620001\n[gIBSUF001]\npIBSUF=0,1\n"
       "[gIBSCBSMono001]\nvTotIBSMonoItem=1\n[gMonoPadrao001]\nqBCMono=10\n",
       [](const TNFe& n) {
         const TIBSCBS& t = n.Det[0]->Imposto.IBSCBS;
         EXPECT_EQ(t.CST, TCSTIBSCBS::cst620);
         EXPECT_EQ(t.gIBSCBS.gIBSUF.pIBSUF, 0);
         EXPECT_DOUBLE_EQ(t.gIBSCBSMono.vTotIBSMonoItem, 1);
         EXPECT_DOUBLE_EQ(t.gIBSCBSMono.gMonoPadrao.qBCMono, 10);
       }},
      {"every group under its parent",
       "[Produto001]\ncProd=A\n[IBSCBS001]\nCST=000\ncClassTrib=000001\nindDoacao=1\n[gIBSCBS001]\nvBC=100\nvIBS=0,1\n"
       "[gIBSUF001]\npIBSUF=0,1\nvIBSUF=0,1\npDif=10\nvDif=0,01\nvDevTrib=0,02\npRedAliq=60\npAliqEfet=0,04\n"
       "[gIBSMun001]\npIBSMun=0\n[gCBS001]\npCBS=0,9\nvCBS=0,9\n[gTribRegular001]\nCSTReg=000\ncClassTribReg=000001\n"
       "[gTribCompraGov001]\npAliqCBS=0,9\n[gTransfCred001]\nvIBS=1\n[gAjusteCompet001]\ncompetApur=01/01/2026\nvCBS=2\n"
       "[gEstornoCred001]\nvIBSEstCred=3\n[gCredPresOper001]\nvBCCredPres=100\ncCredPres=01\n"
       "[gIBSCredPres001]\npCredPres=1\n[gCBSCredPres001]\nvCredPresCondSus=0,2\n"
       "[gCredPresIBSZFM001]\ntpCredPresIBSZFM=3\nvCredPresIBSZFM=4\n",
       [](const TNFe& n) {
         const TIBSCBS& t = n.Det[0]->Imposto.IBSCBS;
         EXPECT_EQ(t.indDoacao, TIndicadorEx::tieSim);
         EXPECT_DOUBLE_EQ(t.gIBSCBS.vBC, 100);
         EXPECT_DOUBLE_EQ(t.gIBSCBS.gIBSUF.gDif.pDif, 10);
         EXPECT_DOUBLE_EQ(t.gIBSCBS.gIBSUF.gDevTrib.vDevTrib, 0.02);
         EXPECT_DOUBLE_EQ(t.gIBSCBS.gIBSUF.gRed.pAliqEfet, 0.04);
         EXPECT_DOUBLE_EQ(t.gIBSCBS.gCBS.vCBS, 0.9);
         EXPECT_EQ(t.gIBSCBS.gTribRegular.cClassTribReg, "000001");
         EXPECT_DOUBLE_EQ(t.gIBSCBS.gTribCompraGov.pAliqCBS, 0.9);
         EXPECT_DOUBLE_EQ(t.gTransfCred.vIBS, 1);
         EXPECT_EQ(t.gAjusteCompet.competApur, rtl::EncodeDate(2026, 1, 1));
         EXPECT_DOUBLE_EQ(t.gEstornoCred.vIBSEstCred, 3);
         EXPECT_EQ(t.gCredPresOper.cCredPres, TcCredPres::cp01);
         EXPECT_DOUBLE_EQ(t.gCredPresOper.gIBSCredPres.pCredPres, 1);
         EXPECT_DOUBLE_EQ(t.gCredPresOper.gCBSCredPres.vCredPresCondSus, 0.2);
         EXPECT_EQ(t.gCredPresIBSZFM.tpCredPresIBSZFM, TTpCredPresIBSZFM::tcpBensIntermediarios);
       }},
  });
}

TEST(NFeIniReaderItens, Failures) {
  const struct {
    const char* ini;
    const char* mensagem;
  } casos[] = {
      {"[Produto001]\ncProd=A\n[DI001001]\nnDi=1\n[LADI001001001]\nnAdicao=1A\n", "Valor inválido na chave nAdicao da seção [LADI001001001]: '1A' não é um número inteiro"},
      {"[Produto001]\ncProd=A\n[ISSQN001]\nValorBase=100\n", "Valor inválido na chave cMunFG da seção [ISSQN001]: '' não é um número inteiro"},
      {"[Produto001]\ncProd=A\n[ISSQN001]\nvBC=100\ncMunFG=SP\n", "Valor inválido na chave cMunFG da seção [ISSQN001]: 'SP' não é um número inteiro"},
      {"[Produto001]\ncProd=A\n[IBSCBS001]\nCST=999\n", "Valor string inválido para TCSTIBSCBS: 999"},
      {"[Produto001]\ncProd=A\n[IBSCBS001]\nCST=000\n[gCredPresOper001]\ncCredPres=14\n",
       "Valor string inválido para TcCredPres: 14"},
      {"[Produto001]\ncProd=A\ntpCredPresIBSZFM=5\n", "Valor string inválido para TTpCredPresIBSZFM: 5"},
      {"[Produto001]\ncProd=A\n[rastro001001]\nnLote=1\ndFab=32/01/2024\n", nullptr},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.ini);
    const std::string msg = FalhaAoLer(caso.ini);
    if (caso.mensagem != nullptr) {
      EXPECT_EQ(msg, caso.mensagem);
    } else {
      EXPECT_NE(msg, "");
    }
  }
}

TEST(NFeIniReaderItens, ReadingTwiceAppendsTheItemsAgain) {
  TNFe nfe;
  TNFeIniReader leitor(&nfe);
  const std::string ini = "[Produto001]\ncProd=A\n[Produto002]\ncProd=B\n[pag001]\ntpag=01\n";
  leitor.LerIni(ini);
  leitor.LerIni(ini);
  ASSERT_EQ(nfe.Det.Count(), 4);
  EXPECT_EQ(nfe.Det[2]->Prod.cProd, "A");
  EXPECT_EQ(nfe.Det[2]->Prod.nItem, 1);
  EXPECT_EQ(nfe.pag.Count(), 2);
}

}  // namespace
}  // namespace orvo::nfe
