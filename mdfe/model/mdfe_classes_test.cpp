// mdfe/model/mdfe_classes_test.cpp — the MDF-e document: its defaults, its 30 owning lists and
// what a document full of elements does when it is copied and freed.
#include "mdfe/model/mdfe_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rtl/exceptions.h"

namespace orvo::mdfe {
namespace {

// A list of the model: empty when new; New and Add append a fresh element and return it;
// Items outside 0..Count-1 raises the list error; Delete frees the element it removes.
template <class Lista>
void ConfereLista(const char* nome, Lista& lista) {
  SCOPED_TRACE(nome);
  EXPECT_EQ(lista.Count(), 0);
  auto* primeiro = lista.New();
  auto* segundo = lista.Add();
  ASSERT_NE(primeiro, nullptr);
  EXPECT_NE(primeiro, segundo);
  EXPECT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista.Items(0), primeiro);
  EXPECT_EQ(lista[1], segundo);
  EXPECT_THROW(lista.Items(lista.Count()), rtl::EListError);
  EXPECT_THROW(lista.Items(-1), rtl::EListError);
  lista.Delete(0);
  EXPECT_EQ(lista.Count(), 1);
  EXPECT_EQ(lista.Items(0), segundo);
  lista.Clear();
  EXPECT_EQ(lista.Count(), 0);
}

TEST(TMDFe, ANewDocumentHasItsDefaultsAndEmptyLists) {
  TMDFe mdfe;
  EXPECT_EQ(mdfe.infMDFe.versao, 0);
  EXPECT_EQ(mdfe.Ide.modelo, "");
  EXPECT_EQ(mdfe.Ide.indCanalVerde, TIndicador::tiNao);
  EXPECT_EQ(mdfe.Ide.indCarregaPosterior, TIndicador::tiNao);
  EXPECT_EQ(mdfe.Ide.tpAmb, TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(mdfe.Ide.tpEmit, TTpEmitenteMDFe::teTransportadora);
  EXPECT_EQ(mdfe.Ide.tpTransp, TTransportadorMDFe::ttNenhum);
  EXPECT_EQ(mdfe.Ide.modal, TModalMDFe::moRodoviario);
  EXPECT_EQ(mdfe.Ide.tpEmis, TOrvoTipoEmissao::teNormal);
  EXPECT_EQ(mdfe.rodo.veicTracao.tpRod, TTipoRodado::trNaoAplicavel);
  EXPECT_EQ(mdfe.rodo.veicTracao.tpCar, TTipoCarroceria::tcNaoAplicavel);
  EXPECT_EQ(mdfe.tot.cUnid, TUnidMed::uM3);
  EXPECT_EQ(mdfe.prodPred.tpCarga, TCarga::tcGranelSolido);
  EXPECT_EQ(mdfe.rodo.valePed.categCombVeic, TcategCombVeic::tcNenhum);
  EXPECT_EQ(mdfe.Ide.dhEmi, 0);
  EXPECT_EQ(mdfe.Ide.infMunCarrega.Count() + mdfe.Ide.infPercurso.Count() + mdfe.infDoc.infMunDescarga.Count() +
                mdfe.seg.Count() + mdfe.lacres.Count() + mdfe.autXML.Count() + mdfe.rodo.veicReboque.Count() +
                mdfe.aquav.infTermCarreg.Count() + mdfe.ferrov.vag.Count(),
            0);
  EXPECT_TRUE(mdfe.signature.DigestValue.empty());

  // The protocol joins the document under mdfeProc, version 3.00, in the layout's namespace.
  mdfe.procMDFe.XML_DFe = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/></MDFe>";
  mdfe.procMDFe.XML_prot = "<protMDFe versao=\"3.00\"/>";
  EXPECT_EQ(mdfe.procMDFe.GerarXML(),
            "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
            "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/></MDFe><protMDFe versao=\"3.00\"/>"
            "</mdfeProc>");
}

TEST(TMDFe, NewElementsCarryTheirDefaults) {
  TMDFe mdfe;
  const TinfPagCollectionItem& pag = *mdfe.rodo.infANTT.infPag.New();
  EXPECT_EQ(pag.indAltoDesemp, TIndicador::tiNao);
  EXPECT_EQ(pag.indAntecipaAdiant, TIndicador::tiNao);
  EXPECT_EQ(pag.indPag, TIndPag::ipVista);
  EXPECT_EQ(pag.tpAntecip, TtpAntecip::taNenhum);
  EXPECT_EQ(pag.Comp.Count(), 0);
  EXPECT_EQ(pag.infPrazo.Count(), 0);
  EXPECT_EQ(pag.infBanc.codBanco + pag.infBanc.codAgencia + pag.infBanc.CNPJIPEF + pag.infBanc.PIX, "");
  EXPECT_EQ(pag.vContrato, 0);

  const TinfCTeCollectionItem& cte = *mdfe.infDoc.infMunDescarga.New()->infCTe.New();
  EXPECT_EQ(cte.indPrestacaoParcial, TIndicadorEx::tieNenhum);
  EXPECT_EQ(cte.infEntregaParcial.qtdTotal, 0);
  EXPECT_EQ(cte.infEntregaParcial.qtdParcial, 0);
  EXPECT_EQ(cte.infNFePrestParcial.Count(), 0);

  const TSegCollectionItem& seg = *mdfe.seg.New();
  EXPECT_EQ(seg.respSeg, TRspSegMDFe::rsEmitente);
  EXPECT_EQ(seg.aver.Count(), 0);
  EXPECT_EQ(mdfe.rodo.infANTT.valePed.disp.New()->tpValePed, TtpValePed::tvpNenhum);
  EXPECT_EQ(mdfe.rodo.infANTT.infPag.Items(0)->Comp.Count(), 0);
}

// The two toll-voucher groups of the road mode are separate objects.
TEST(TMDFe, TheTwoTollVoucherGroupsAreApart) {
  TMDFe mdfe;
  mdfe.rodo.valePed.disp.New()->nCompra = "1";
  EXPECT_EQ(mdfe.rodo.valePed.disp.Count(), 1);
  EXPECT_EQ(mdfe.rodo.infANTT.valePed.disp.Count(), 0);
  mdfe.rodo.infANTT.valePed.disp.New();
  mdfe.rodo.infANTT.valePed.disp.New();
  EXPECT_EQ(mdfe.rodo.valePed.disp.Count(), 1);
}

TEST(TMDFe, EveryListAppendsIndexesAndRefusesIndexesOutOfRange) {
  TMDFe mdfe;
  ConfereLista("infMunCarrega", mdfe.Ide.infMunCarrega);
  ConfereLista("infPercurso", mdfe.Ide.infPercurso);
  ConfereLista("infCIOT", mdfe.rodo.infANTT.infCIOT);
  ConfereLista("infContratante", mdfe.rodo.infANTT.infContratante);
  ConfereLista("infPag", mdfe.rodo.infANTT.infPag);
  TinfPagCollectionItem& pag = *mdfe.rodo.infANTT.infPag.New();
  ConfereLista("Comp", pag.Comp);
  ConfereLista("infPrazo", pag.infPrazo);
  ConfereLista("condutor", mdfe.rodo.veicTracao.condutor);
  ConfereLista("veicReboque", mdfe.rodo.veicReboque);
  ConfereLista("disp", mdfe.rodo.valePed.disp);
  ConfereLista("lacRodo", mdfe.rodo.lacRodo);
  ConfereLista("lacres", mdfe.lacres);
  ConfereLista("infTermCarreg", mdfe.aquav.infTermCarreg);
  ConfereLista("infTermDescarreg", mdfe.aquav.infTermDescarreg);
  ConfereLista("infEmbComb", mdfe.aquav.infEmbComb);
  ConfereLista("infUnidCargaVazia", mdfe.aquav.infUnidCargaVazia);
  ConfereLista("infUnidTranspVazia", mdfe.aquav.infUnidTranspVazia);
  ConfereLista("vag", mdfe.ferrov.vag);
  ConfereLista("infMunDescarga", mdfe.infDoc.infMunDescarga);
  TinfMunDescargaCollectionItem& mun = *mdfe.infDoc.infMunDescarga.New();
  ConfereLista("infCTe", mun.infCTe);
  ConfereLista("infCT", mun.infCT);
  ConfereLista("infNFe", mun.infNFe);
  ConfereLista("infNF", mun.infNF);
  ConfereLista("infMDFeTransp", mun.infMDFeTransp);
  TinfCTeCollectionItem& cte = *mun.infCTe.New();
  ConfereLista("infUnidTransp", cte.infUnidTransp);
  ConfereLista("peri", cte.peri);
  ConfereLista("infNFePrestParcial", cte.infNFePrestParcial);
  TinfUnidTranspCollectionItem& unid = *cte.infUnidTransp.New();
  ConfereLista("infUnidCarga", unid.infUnidCarga);
  ConfereLista("lacUnidTransp", unid.lacUnidTransp);
  ConfereLista("lacUnidCarga", unid.infUnidCarga.New()->lacUnidCarga);
  ConfereLista("seg", mdfe.seg);
  ConfereLista("aver", mdfe.seg.New()->aver);
  ConfereLista("autXML", mdfe.autXML);
}

// A document with elements in every list, nested several levels deep. Run under the address
// sanitizer (make check-asan), its copy and its destruction show that every element has one
// owner and is freed once.
void EncherDocumento(TMDFe& mdfe, int n) {
  for (int i = 0; i < n; ++i) {
    const std::string s = std::to_string(i);
    mdfe.Ide.infMunCarrega.New()->xMunCarrega = "M" + s;
    mdfe.Ide.infPercurso.New()->UFPer = "PR";
    TinfANTT& antt = mdfe.rodo.infANTT;
    antt.infCIOT.New()->CIOT = s;
    antt.infContratante.New()->infContrato.NroContrato = s;
    TinfPagCollectionItem& pag = *antt.infPag.New();
    pag.Comp.New()->vComp = i;
    pag.infPrazo.New()->nParcela = i;
    antt.valePed.disp.New()->nCompra = s;
    mdfe.rodo.valePed.disp.New()->nCompra = s;
    mdfe.rodo.veicTracao.condutor.New()->CPF = s;
    mdfe.rodo.veicReboque.New()->prop.xNome = s;
    mdfe.rodo.lacRodo.New()->nLacre = s;
    mdfe.aquav.infTermCarreg.New();
    mdfe.aquav.infTermDescarreg.New();
    mdfe.aquav.infEmbComb.New();
    mdfe.aquav.infUnidCargaVazia.New();
    mdfe.aquav.infUnidTranspVazia.New();
    mdfe.ferrov.vag.New()->nVag = i;
    TinfMunDescargaCollectionItem& mun = *mdfe.infDoc.infMunDescarga.New();
    mun.xMunDescarga = "D" + s;
    auto unidades = [&](TinfUnidTranspCTeCollection& lista) {
      TinfUnidTranspCollectionItem& u = *lista.New();
      u.lacUnidTransp.New()->nLacre = s;
      u.infUnidCarga.New()->lacUnidCarga.New()->nLacre = s;
    };
    TinfCTeCollectionItem& cte = *mun.infCTe.New();
    unidades(cte.infUnidTransp);
    cte.peri.New()->nONU = s;
    cte.infNFePrestParcial.New()->chNFe = s;
    unidades(mun.infCT.New()->infUnidTransp);
    TinfNFeCollectionItem& nfe = *mun.infNFe.New();
    unidades(nfe.infUnidTransp);
    nfe.peri.New();
    unidades(mun.infNF.New()->infUnidTransp);
    TinfMDFeTranspCollectionItem& transp = *mun.infMDFeTransp.New();
    unidades(transp.infUnidTransp);
    transp.peri.New();
    mdfe.seg.New()->aver.New()->nAver = s;
    mdfe.lacres.New()->nLacre = s;
    mdfe.autXML.New()->CNPJCPF = s;
  }
}

TEST(TMDFe, ACopyOwnsItsOwnElementsAndBothAreFreedOnce) {
  auto original = std::make_unique<TMDFe>();
  EncherDocumento(*original, 5);
  TMDFe copia = *original;
  const TinfUnidTranspCollectionItem* unidadeOriginal =
      original->infDoc.infMunDescarga.Items(4)->infNF.Items(0)->infUnidTransp.Items(0);
  const TinfUnidTranspCollectionItem* unidadeCopia =
      copia.infDoc.infMunDescarga.Items(4)->infNF.Items(0)->infUnidTransp.Items(0);
  EXPECT_NE(unidadeOriginal, unidadeCopia);
  EXPECT_EQ(unidadeCopia->infUnidCarga.Items(0)->lacUnidCarga.Items(0)->nLacre, "4");

  copia.infDoc.infMunDescarga.Items(4)->xMunDescarga = "outro";
  copia.rodo.infANTT.infPag.Items(2)->Comp.Clear();
  EXPECT_EQ(original->infDoc.infMunDescarga.Items(4)->xMunDescarga, "D4");
  EXPECT_EQ(original->rodo.infANTT.infPag.Items(2)->Comp.Count(), 1);

  original.reset();  // the copy's elements outlive the original's
  EXPECT_EQ(copia.seg.Items(3)->aver.Items(0)->nAver, "3");
  EXPECT_EQ(copia.infDoc.infMunDescarga.Items(1)->infMDFeTransp.Items(0)->infUnidTransp.Count(), 1);
}

}  // namespace
}  // namespace orvo::mdfe
