// The CT-e document in memory: a new document's values, exact money, groups that appear twice
// in the layout being distinct objects, and the owning lists (index errors, order, freeing).
#include "cte/model/cte_classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/rtl/exceptions.h"

namespace orvo::cte {
namespace {

// The fields the layout carries as floating point, and some that must stay exact money.
static_assert(std::is_same_v<decltype(TCST20::vICMSDeson), double>);
static_assert(std::is_same_v<decltype(TCST45::vICMSDeson), double>);
static_assert(std::is_same_v<decltype(TCST60::vICMSDeson), double>);
static_assert(std::is_same_v<decltype(TCST90::vICMSDeson), double>);
static_assert(std::is_same_v<decltype(TICMSOutraUF::vICMSDeson), double>);
static_assert(std::is_same_v<decltype(TImp::vTotDFe), double>);
static_assert(std::is_same_v<decltype(TgCompraGovReduzido::pRedutor), double>);
static_assert(std::is_same_v<decltype(TinfUnidTranspCollectionItem::qtdRat), double>);
static_assert(std::is_same_v<decltype(TinfUnidCargaCollectionItem::qtdRat), double>);
static_assert(std::is_same_v<decltype(TInfNFAquavCollectionItem::unidRat), double>);
static_assert(std::is_same_v<decltype(TInfNFeAquavCollectionItem::unidRat), double>);
static_assert(std::is_same_v<decltype(TgIBSCBS::vBC), double>);
static_assert(std::is_same_v<decltype(TgCBSValores::vCBS), double>);
static_assert(std::is_same_v<decltype(TdetGTV::qCarga), double>);
static_assert(std::is_same_v<decltype(TVPrest::vTPrest), Currency>);
static_assert(std::is_same_v<decltype(TCST00::vICMS), Currency>);
static_assert(std::is_same_v<decltype(TFat::vLiq), Currency>);
static_assert(std::is_same_v<decltype(TInfCarga::vCarga), Currency>);
static_assert(std::is_same_v<decltype(TInfServico::qCarga), Currency>);

TEST(CTeModelo, NewDocumentHoldsTheInitialValues) {
  TCTe cte;
  EXPECT_EQ(cte.ide.indGlobalizado, TIndicador::tiNao);
  EXPECT_EQ(cte.infCteSub.indAlteraToma, TIndicador::tiNao);
  EXPECT_EQ(cte.infCTeNorm.infCteSub.indAlteraToma, TIndicador::tiNao);
  EXPECT_EQ(cte.ide.tpCTe, TqzteTipoCTe::tcNormal);
  EXPECT_EQ(cte.imp.ICMS.SituTrib, TCSTIcms::cstVazio);
  const TCSTIcms csts[] = {cte.imp.ICMS.ICMS00.CST, cte.imp.ICMS.ICMS20.CST,     cte.imp.ICMS.ICMS45.CST,
                           cte.imp.ICMS.ICMS60.CST, cte.imp.ICMS.ICMS90.CST,     cte.imp.ICMS.ICMSOutraUF.CST,
                           cte.imp.ICMS.ICMSSN.CST};
  for (TCSTIcms cst : csts) EXPECT_EQ(cst, TCSTIcms::cstVazio);
  EXPECT_EQ(cte.imp.ICMS.ICMSSN.indSN, 0);
  EXPECT_EQ(cte.imp.IBSCBS.indDoacao, TIndicadorEx::tieNenhum);
  const TDateTime datas[] = {cte.ide.dhEmi, cte.ide.dhSaidaOrig, cte.ide.dhChegadaDest, cte.ide.dhCont,
                             cte.compl_.Entrega.comData.dProg, cte.infCteAnu.dEmi, cte.infCTeNorm.rodo.dPrev,
                             cte.infCTeNorm.duto.dIni, cte.procCTe.dhRecbto};
  for (TDateTime d : datas) EXPECT_EQ(d, 0);
  EXPECT_EQ(cte.procCTe.tpAmb, TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(cte.procCTe.Versao, "");
  const int listas[] = {cte.ide.infPercurso.Count(), cte.compl_.ObsCont.Count(), cte.vPrest.Comp.Count(),
                        cte.autXML.Count(),          cte.infCTeNorm.infDoc.infNFe.Count(), cte.det.Count(),
                        cte.infCteComp10.Count(),    cte.pgtoVinc.pgto.Count(), cte.detGTV.infEspecie.Count()};
  for (int n : listas) EXPECT_EQ(n, 0);
}

TEST(CTeModelo, MoneyIsExactToFourDecimals) {
  TCTe cte;
  cte.vPrest.vTPrest = Currency(0.1) + Currency(0.2);
  EXPECT_EQ(cte.vPrest.vTPrest, Currency::DeEscalado(3000));
  EXPECT_EQ(cte.vPrest.vTPrest, Currency(0.3));
}

// Groups the layout has in two places are two objects: filling one leaves the other empty.
TEST(CTeModelo, GroupsOfTwoPlacesAreDistinct) {
  TCTe cte;
  cte.infCTeNorm.infCteSub.chCte = "35240112345678000195570010000001231000001234";
  cte.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiSim;
  cte.infCTeNorm.cobr.fat.nFat = "F1";
  cte.infCTeNorm.cobr.dup.New()->nDup = "001";
  cte.infCTeNorm.infCarga.proPred = "GRAOS";
  cte.infCTeNorm.rodo.RNTRC = "12345678";
  cte.infCTeNorm.rodo.veic.New()->placa = "ABC1234";
  cte.infCTeNorm.aereo.nOCA = "1";
  cte.infModal.aquav.xNavio = "NAVIO";
  EXPECT_EQ(cte.infCteSub.chCte, "");
  EXPECT_EQ(cte.infCteSub.indAlteraToma, TIndicador::tiNao);
  EXPECT_EQ(cte.cobr.fat.nFat, "");
  EXPECT_EQ(cte.cobr.dup.Count(), 0);
  EXPECT_EQ(cte.infCarga.proPred, "");
  EXPECT_EQ(cte.infModal.rodo.RNTRC, "");
  EXPECT_EQ(cte.infModal.rodo.veic.Count(), 0);
  EXPECT_EQ(cte.infModal.aereo.nOCA, "");
  EXPECT_EQ(cte.infCTeNorm.aquav.xNavio, "");
}

TEST(CTeListas, AnIndexOutsideTheListRaisesTheListError) {
  TCTe cte;
  TObsContCollection& obs = cte.compl_.ObsCont;
  obs.New()->xCampo = "a";
  obs.New()->xCampo = "b";
  TLacreCollection vazia;
  struct {
    const char* caso;
    std::function<void()> acesso;
    const char* mensagem;
  } casos[] = {
      {"read of an empty list", [&] { vazia.Items(0); }, "List index out of bounds (0)"},
      {"operator[] of an empty list", [&] { (void)vazia[0]; }, "List index out of bounds (0)"},
      {"read past the end", [&] { obs.Items(2); }, "List index out of bounds (2)"},
      {"negative read", [&] { obs.Items(-1); }, "List index out of bounds (-1)"},
      {"write past the end", [&] { obs.SetItem(2, std::make_unique<TObsContCollectionItem>()); },
       "List index out of bounds (2)"},
  };
  for (const auto& c : casos) {
    try {
      c.acesso();
      ADD_FAILURE() << "no error: " << c.caso;
    } catch (const rtl::EListError& e) {
      EXPECT_STREQ(e.what(), c.mensagem) << c.caso;
    }
  }
  // A failed access leaves the list as it was.
  ASSERT_EQ(obs.Count(), 2);
  EXPECT_EQ(obs[0]->xCampo, "a");
  EXPECT_EQ(obs[1]->xCampo, "b");
}

TEST(CTeListas, NewAndAddAppendInCallOrderAndSetItemReplaces) {
  TCTe cte;
  TDupCollection& dup = cte.infCTeNorm.cobr.dup;
  TDupCollectionItem* primeiro = dup.New();
  primeiro->nDup = "001";
  dup.Add()->nDup = "002";
  dup.New()->nDup = "003";
  ASSERT_EQ(dup.Count(), 3);
  EXPECT_EQ(dup.Items(0), primeiro);
  EXPECT_EQ(dup[1]->nDup, "002");
  EXPECT_EQ(dup[2]->nDup, "003");

  auto novo = std::make_unique<TDupCollectionItem>();
  novo->nDup = "009";
  TDupCollectionItem* colocado = novo.get();
  dup.SetItem(1, std::move(novo));  // the element it replaces is freed (ASan checks)
  ASSERT_EQ(dup.Count(), 3);
  EXPECT_EQ(dup.Items(1), colocado);
  EXPECT_EQ(dup[1]->nDup, "009");
  EXPECT_EQ(dup[2]->nDup, "003");
}

// Elements come with their own groups and lists, empty.
TEST(CTeListas, NewElementsHaveTheirGroupsAndLists) {
  TCTe cte;
  TInfDoc& doc = cte.infCTeNorm.infDoc;
  const TInfNFCollectionItem* nf = doc.infNF.New();
  const TInfNFeCollectionItem* nfe = doc.infNFe.New();
  const TInfOutrosCollectionItem* outros = doc.infOutros.New();
  EXPECT_EQ(nf->infUnidTransp.Count() + nf->infUnidCarga.Count(), 0);
  EXPECT_EQ(nfe->infUnidTransp.Count() + nfe->infUnidCarga.Count(), 0);
  EXPECT_EQ(outros->infUnidTransp.Count() + outros->infUnidCarga.Count(), 0);
  TVeicCollectionItem* veic = cte.infCTeNorm.rodo.veic.New();
  veic->Prop.xNome = "PROPRIETARIO";
  EXPECT_EQ(cte.infCTeNorm.rodo.veic[0]->Prop.xNome, "PROPRIETARIO");
  const TdetCollectionItem* det = cte.det.New();
  EXPECT_EQ(det->Comp.Count() + det->infNFe.Count() + det->infdocAnt.Count(), 0);
}

// A document whose lists hold elements nested four deep is freed whole (ASan checks).
TEST(CTeListas, ADocumentWithNestedElementsIsFreedWhole) {
  auto cte = std::make_unique<TCTe>();
  TEmiDocAntCollectionItem* emitente = cte->infCTeNorm.docAnt.emiDocAnt.New();
  emitente->xNome = "TRANSPORTADORA ANTERIOR";
  for (int i = 0; i < 2; ++i) {
    TIdDocAntCollectionItem* id = emitente->idDocAnt.New();
    id->idDocAntPap.New()->nDoc = std::to_string(i);
    id->idDocAntEle.New()->chCTe = "35240112345678000195570010000001231000001234";
  }
  TInfNFeCollectionItem* nfe = cte->infCTeNorm.infDoc.infNFe.New();
  TinfUnidTranspCollectionItem* transp = nfe->infUnidTransp.New();
  transp->lacUnidTransp.New()->nLacre = "L1";
  TinfUnidCargaCollectionItem* carga = transp->infUnidCarga.New();
  carga->lacUnidCarga.New()->nLacre = "L2";
  carga->lacUnidCarga.New()->nLacre = "L3";
  cte->det.New()->infdocAnt.New()->infNFeTranspParcial.New()->chNFe = "X";
  cte->infCTeNorm.aquav.detCont.New()->infDoc.infNFe.New()->unidRat = 1.5;

  EXPECT_EQ(cte->infCTeNorm.docAnt.emiDocAnt[0]->idDocAnt[1]->idDocAntPap[0]->nDoc, "1");
  EXPECT_EQ(cte->infCTeNorm.infDoc.infNFe[0]->infUnidTransp[0]->infUnidCarga[0]->lacUnidCarga[1]->nLacre, "L3");
  cte.reset();
}

}  // namespace
}  // namespace orvo::cte
