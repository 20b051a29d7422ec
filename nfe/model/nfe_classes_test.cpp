// nfe/model/nfe_classes_test.cpp — the NF-e model: defaults, the owning lists and the deep
// copy of a whole document.
#include "nfe/model/nfe_classes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

namespace orvo::nfe {
namespace {

TEST(ModeloNFe, NewDocumentDefaults) {
  const TNFe nfe;
  EXPECT_EQ(nfe.Det.Count(), 0);
  EXPECT_EQ(nfe.infNFe.Versao, 0);
  EXPECT_EQ(nfe.Ide.modelo, 0);
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.Retirada.cPais, 0);
  EXPECT_EQ(nfe.Retirada.xPais, "");
  EXPECT_EQ(nfe.Entrega.cPais, 0);
  EXPECT_EQ(nfe.Entrega.xPais, "");
  EXPECT_EQ(nfe.Emit.CRT, TqzdCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inContribuinte);
  EXPECT_EQ(nfe.Ide.tpNF, TTipoNFe::tnEntrada);
  EXPECT_EQ(nfe.Ide.indPag, TqzdIndicadorPagamento::ipVista);
  EXPECT_EQ(nfe.Ide.indIntermed, TindIntermed::iiSemOperacao);
  EXPECT_EQ(nfe.Ide.tpNFDebito, TtpNFDebito::tdNenhum);
  EXPECT_EQ(nfe.Transp.modFrete, TqzdModalidadeFrete::mfContaEmitente);
  EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, TRegTribISSQN::RTISSMicroempresaMunicipal);
  EXPECT_EQ(nfe.pag.vTroco, Currency(0));
  EXPECT_EQ(nfe.pag.Count(), 0);
  EXPECT_EQ(nfe.agropecuario.guiaTransito.tpGuia, TtpGuia::tpgNenhum);

  // The issuer on its own has the regime but not the country: the document sets that.
  const TEmit emit;
  EXPECT_EQ(emit.CRT, TqzdCRT::crtRegimeNormal);
  EXPECT_EQ(emit.EnderEmit.cPais, 0);
}

TEST(ModeloNFe, NewItemAndPaymentDefaults) {
  TNFe nfe;
  const TDetCollectionItem& det = *nfe.Det.New();
  EXPECT_EQ(det.Prod.indEscala, TqzdIndEscala::ieNenhum);
  EXPECT_EQ(det.Prod.IndTot, TqzdIndicadorTotal::itSomaTotalNFe);
  EXPECT_EQ(det.Prod.comb.origComb.Count(), 0);
  EXPECT_EQ(det.Prod.DI.Count(), 0);
  EXPECT_EQ(det.Prod.NVE.Count(), 0);
  const TImposto& imposto = det.Imposto;
  EXPECT_EQ(imposto.ICMS.CST, TCSTIcms::cstVazio);
  EXPECT_EQ(imposto.ICMS.CSOSN, TCSOSNIcms::csosnVazio);
  EXPECT_EQ(imposto.ICMS.orig, TOrigemMercadoria::oeNacional);
  EXPECT_EQ(imposto.ICMS.indDeduzDeson, TIndicadorEx::tieNenhum);
  EXPECT_EQ(imposto.ICMS.modBCST, TqzdDeterminacaoBaseIcmsST::dbisPrecoTabelado);
  EXPECT_EQ(imposto.ISSQN.indISSRet, TqzdindISSRet::iirSim);
  EXPECT_EQ(imposto.ISSQN.indIncentivo, TindIncentivo::iiSim);
  EXPECT_EQ(imposto.PIS.CST, TCSTPis::pis01);
  EXPECT_EQ(imposto.COFINS.CST, TCSTCofins::cof01);
  EXPECT_EQ(imposto.IBSCBS.CST, TCSTIBSCBS::cstNenhum);
  EXPECT_EQ(imposto.IBSCBS.gCredPresOper.cCredPres, TcCredPres::cpNenhum);
  EXPECT_EQ(imposto.IBSCBS.gIBSCBS.gIBSUF.gDif.vDif, 0);
  EXPECT_EQ(imposto.IBSCBS.gCredPresOper.gCBSCredPres.vCredPres, 0);
  EXPECT_EQ(imposto.IBSCBS.gIBSCBSMono.gMonoDif.vCBSMonoDif, 0);

  const TpagCollectionItem& pag = *nfe.pag.New();
  EXPECT_EQ(static_cast<int>(pag.tBand), 255);
  EXPECT_EQ(TBandToText(pag.tBand), "");
  EXPECT_EQ(pag.indPag, TqzdIndicadorPagamento::ipNenhum);
  EXPECT_EQ(pag.tPag, TqzdFormaPagamento::fpDinheiro);
  EXPECT_EQ(pag.tpIntegra, TtpIntegra::tiNaoInformado);
}

TEST(ModeloNFe, ListAccessAndAppend) {
  TNFe nfe;
  TDetCollectionItem* primeiro = nfe.Det.New();
  TDetCollectionItem* segundo = nfe.Det.Add();
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Det.Items(0), primeiro);
  EXPECT_EQ(nfe.Det[1], segundo);
  for (int indice : {-1, 2}) EXPECT_THROW(nfe.Det.Items(indice), rtl::EListError) << indice;

  auto novo = std::make_unique<TDetCollectionItem>();
  novo->Prod.cProd = "X";
  nfe.Det.SetItem(1, std::move(novo));
  EXPECT_EQ(nfe.Det.Items(1)->Prod.cProd, "X");
  EXPECT_THROW(nfe.Det.SetItem(0, nullptr), std::invalid_argument);
  EXPECT_THROW(nfe.Det.SetItem(2, std::make_unique<TDetCollectionItem>()), rtl::EListError);

  nfe.Det.Clear();
  EXPECT_EQ(nfe.Det.Count(), 0);
}

TEST(ModeloNFe, VehicleFuelLabel) {
  struct {
    const char* tpComb;
    const char* esperado;
  } casos[] = {{"2", "02 - GASOLINA"},  {"02", "02 - GASOLINA"}, {"18", "18 - GASOLINA/ELETRICO"},
               {"1", "01 - ALCOOL"},    {"19", "19"},            {"0", "0"},
               {"", ""},                {"gas", "gas"},          {"-2", "-2"}};
  for (const auto& c : casos) {
    TveicProd veiculo;
    veiculo.tpComb = c.tpComb;
    EXPECT_EQ(veiculo.CombDescricao(), c.esperado) << '"' << c.tpComb << '"';
  }
}

// A document with something in every kind of nested group the copy must not share.
TNFe DocumentoPreenchido() {
  TNFe nfe;
  nfe.infNFe.Versao = 4.0;
  nfe.infNFe.ID = "NFe35";
  nfe.Ide.natOp = "VENDA";
  nfe.Ide.gCompraGov.pRedutor = 12.5;
  nfe.Ide.NFref.New()->refNFe = "CHAVE-A";
  nfe.Ide.NFref.New()->RefNF.nNF = 77;
  nfe.Ide.gPagAntecipado.New()->refNFe = "CHAVE-ANT";
  nfe.Emit.EnderEmit.xMun = "SAO PAULO";
  nfe.autXML.New()->CNPJCPF = "11111111111";

  TDetCollectionItem& det = *nfe.Det.New();
  det.Prod.cProd = "P1";
  det.Prod.vUnCom = 1.2345678901;
  det.Prod.qCom = 3;
  TDICollectionItem& di = *det.Prod.DI.New();
  di.nDi = "DI-1";
  di.adi.New()->nAdicao = 1;
  det.Prod.comb.origComb.New()->cUFOrig = 35;
  det.Prod.comb.CIDE.vCIDE = 0.0001;
  det.Prod.CredPresumido.New()->vCredPresumido = 0.123456;
  det.Imposto.ICMS.pICMS = 18;
  det.Imposto.ICMS.vICMS = 0.0001;
  det.Imposto.IBSCBS.gIBSCBS.gIBSUF.gDif.vDif = 0.123456;
  det.Imposto.IBSCBS.gIBSCBS.gCBS.gRed.pAliqEfet = 0.9;
  det.Imposto.IBSCBS.gCredPresOper.gCBSCredPres.vCredPres = 2.5;
  nfe.Det.New()->Prod.cProd = "P2";

  nfe.Total.IBSCBSTot.gEstornoCred.vIBSEstCred = 1.5;
  nfe.Transp.Vol.New()->Lacres.New()->nLacre = "L1";
  nfe.Cobr.Dup.New()->nDup = "001";
  nfe.pag.vTroco = 5.25;
  TpagCollectionItem& pag = *nfe.pag.New();
  pag.vPag = 100;
  pag.tBand = TqzdBandeiraCartao::bcElo;
  nfe.InfAdic.procRef.New()->nProc = "PROC";
  nfe.cana.fordia.New()->dia = 3;
  nfe.agropecuario.defensivo.New()->nReceituario = "R1";
  return nfe;
}

TEST(ModeloNFe, AssignCopiesEveryGroupDeeply) {
  TNFe b = DocumentoPreenchido();
  TNFe a;
  a.Assign(b);

  // The copy holds the values B had, to the last decimal of money and of doubles.
  ASSERT_EQ(a.Det.Count(), 2);
  const TDetCollectionItem& det = *a.Det.Items(0);
  EXPECT_EQ(det.Imposto.ICMS.pICMS, Currency(18));
  EXPECT_EQ(det.Imposto.ICMS.vICMS.Escalado(), 1);
  EXPECT_EQ(det.Prod.comb.CIDE.vCIDE.Escalado(), 1);
  EXPECT_EQ(det.Prod.vUnCom, 1.2345678901);
  EXPECT_EQ(det.Imposto.IBSCBS.gIBSCBS.gIBSUF.gDif.vDif, 0.123456);
  EXPECT_EQ(det.Prod.CredPresumido.Items(0)->vCredPresumido, 0.123456);
  EXPECT_EQ(a.pag.vTroco, Currency(5.25));
  EXPECT_EQ(a.pag.Items(0)->tBand, TqzdBandeiraCartao::bcElo);
  EXPECT_EQ(a.Emit.EnderEmit.cPais, 1058);

  // Changing any nested group of B afterwards leaves A as it was.
  b.infNFe.Versao = 3.1;
  b.Ide.NFref.New()->refNFe = "CHAVE-B";
  b.Ide.NFref.Items(0)->refNFe = "MUDOU";
  b.Ide.gPagAntecipado.Items(0)->refNFe = "MUDOU";
  b.Ide.gCompraGov.pRedutor = 1;
  b.autXML.Clear();
  TDetCollectionItem& detB = *b.Det.Items(0);
  detB.Prod.DI.Items(0)->adi.New()->nAdicao = 2;
  detB.Prod.DI.Items(0)->adi.Items(0)->nAdicao = 9;
  detB.Prod.comb.origComb.Items(0)->cUFOrig = 41;
  detB.Imposto.IBSCBS.gIBSCBS.gIBSUF.gDif.vDif = 9;
  detB.Imposto.IBSCBS.gIBSCBS.gCBS.gRed.pAliqEfet = 9;
  detB.Imposto.IBSCBS.gCredPresOper.gCBSCredPres.vCredPres = 9;
  b.Total.IBSCBSTot.gEstornoCred.vIBSEstCred = 9;
  b.Transp.Vol.Items(0)->Lacres.Items(0)->nLacre = "MUDOU";
  b.pag.vTroco = 0;
  b.pag.Items(0)->vPag = 1;
  b.pag.New();
  b.cana.fordia.Items(0)->dia = 9;
  b.agropecuario.defensivo.Items(0)->nReceituario = "MUDOU";

  EXPECT_EQ(a.infNFe.Versao, 4.0);
  ASSERT_EQ(a.Ide.NFref.Count(), 2);
  EXPECT_EQ(a.Ide.NFref.Items(0)->refNFe, "CHAVE-A");
  EXPECT_EQ(a.Ide.NFref.Items(1)->RefNF.nNF, 77);
  EXPECT_EQ(a.Ide.gPagAntecipado.Items(0)->refNFe, "CHAVE-ANT");
  EXPECT_EQ(a.Ide.gCompraGov.pRedutor, 12.5);
  EXPECT_EQ(a.autXML.Count(), 1);
  const TDICollectionItem& di = *det.Prod.DI.Items(0);
  ASSERT_EQ(di.adi.Count(), 1);
  EXPECT_EQ(di.adi.Items(0)->nAdicao, 1);
  EXPECT_EQ(det.Prod.comb.origComb.Items(0)->cUFOrig, 35);
  EXPECT_EQ(det.Imposto.IBSCBS.gIBSCBS.gIBSUF.gDif.vDif, 0.123456);
  EXPECT_EQ(det.Imposto.IBSCBS.gIBSCBS.gCBS.gRed.pAliqEfet, 0.9);
  EXPECT_EQ(det.Imposto.IBSCBS.gCredPresOper.gCBSCredPres.vCredPres, 2.5);
  EXPECT_EQ(a.Total.IBSCBSTot.gEstornoCred.vIBSEstCred, 1.5);
  EXPECT_EQ(a.Transp.Vol.Items(0)->Lacres.Items(0)->nLacre, "L1");
  EXPECT_EQ(a.pag.vTroco, Currency(5.25));
  ASSERT_EQ(a.pag.Count(), 1);
  EXPECT_EQ(a.pag.Items(0)->vPag, Currency(100));
  EXPECT_EQ(a.cana.fordia.Items(0)->dia, 3);
  EXPECT_EQ(a.agropecuario.defensivo.Items(0)->nReceituario, "R1");
}

TEST(ModeloNFe, AssignOverALongerDocumentLeavesExactlyTheSourceItems) {
  TNFe a;
  for (const char* codigo : {"A1", "A2", "A3"}) a.Det.New()->Prod.cProd = codigo;
  a.pag.New();
  a.pag.New();
  a.pag.vTroco = 1;

  TNFe b;
  b.Det.New()->Prod.cProd = "B1";
  b.Det.New()->Prod.cProd = "B2";
  a.Assign(b);
  ASSERT_EQ(a.Det.Count(), 2);
  EXPECT_EQ(a.Det.Items(0)->Prod.cProd, "B1");
  EXPECT_EQ(a.Det.Items(1)->Prod.cProd, "B2");
  EXPECT_NE(a.Det.Items(0), b.Det.Items(0));
  EXPECT_EQ(a.pag.Count(), 0);
  EXPECT_EQ(a.pag.vTroco, Currency(0));
}

TEST(ModeloNFe, PaymentListAssignCarriesTheChange) {
  TpagCollection origem;
  origem.vTroco = 0.5;
  origem.New()->tPag = TqzdFormaPagamento::fpPagamentoInstantaneo;
  TpagCollection copia;
  copia.Assign(origem);
  EXPECT_EQ(copia.vTroco, Currency(0.5));
  ASSERT_EQ(copia.Count(), 1);
  EXPECT_EQ(copia.Items(0)->tPag, TqzdFormaPagamento::fpPagamentoInstantaneo);
}

TEST(ModeloNFe, AssignFromItselfKeepsEverything) {
  TNFe nfe = DocumentoPreenchido();
  nfe.Assign(nfe);
  nfe.Det.Assign(nfe.Det);
  nfe.pag.Assign(nfe.pag);
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Det.Items(0)->Prod.DI.Items(0)->adi.Count(), 1);
  EXPECT_EQ(nfe.pag.vTroco, Currency(5.25));
  EXPECT_EQ(nfe.pag.Count(), 1);
}

// The authorisation moment moved from the zone the authority wrote it in to the emission's, or
// to the host's when the emission carries none; without the zone it was read with it stands.
TEST(ModeloNFe, AuthorisationMomentOnTheEmissionsClock) {
  const char* antes = std::getenv("TZ");
  const std::string guardado = antes ? antes : "";
  setenv("TZ", "America/Manaus", 1);
  tzset();
  const rtl::TDateTime recebido = rtl::EncodeDateTime(2027, 1, 2, 8, 50, 12, 0);
  struct {
    const char* fusoRecebido;
    const char* fusoEmissao;
    int horaEsperada;
  } casos[] = {
      {"-03:00", "-02:00", 9},  // Noronha's emission
      {"-03:00", "-04:00", 7},
      {"-03:00", "-03:00", 8},
      {"Z", "-03:00", 5},
      {"-03:00", "", 7},  // the host's zone, Manaus
      {"", "-02:00", 8},  // read without its zone
  };
  for (const auto& c : casos) {
    TNFe nota;
    nota.procNFe.dhRecbto = recebido;
    nota.procNFe.dhRecbtoFuso = c.fusoRecebido;
    nota.Ide.dEmiFuso = c.fusoEmissao;
    EXPECT_EQ(AutorizacaoNoFusoDaEmissao(nota), rtl::EncodeDateTime(2027, 1, 2, c.horaEsperada, 50, 12, 0))
        << c.fusoRecebido << " to " << c.fusoEmissao;
  }
  TNFe sem;
  sem.procNFe.dhRecbtoFuso = "-03:00";
  EXPECT_EQ(AutorizacaoNoFusoDaEmissao(sem), 0);
  if (antes)
    setenv("TZ", guardado.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace orvo::nfe
