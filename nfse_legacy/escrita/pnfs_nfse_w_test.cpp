#include "nfse_legacy/escrita/pnfs_nfse_w.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dfe/exceptions.h"
#include "nfse_legacy/escrita/pnfs_nfse_w_abrasf_v1.h"

namespace orvo::nfse_legacy {
namespace {

// The message of the EOrvoDFeException the call raises; empty when it raises nothing.
template <class F>
std::string MensagemDaFalhaDoEscritor(F&& chamada) {
  try {
    chamada();
  } catch (const dfe::EOrvoDFeException& e) {
    return e.what();
  }
  return {};
}

TEST(TNFSeW, BaseWriterRefusesToWriteAfterCreationClearAndForElotech) {
  TNFSe nota;
  TNFSeW w(&nota);
  EXPECT_EQ(w.LayOutXML(), loNone);
  EXPECT_EQ(MensagemDaFalhaDoEscritor([&] { w.GerarXml(); }), "TNFSeWClass.GerarXml, não implementado");
  EXPECT_EQ(MensagemDaFalhaDoEscritor([&] { w.NFSeWClass().ObterNomeArquivo(); }),
            "TNFSeWClass.ObterNomeArquivo, não implementado");

  w.SetLayOutXML(loElotech);
  EXPECT_EQ(w.LayOutXML(), loElotech);
  EXPECT_EQ(MensagemDaFalhaDoEscritor([&] { w.GerarXml(); }), "TNFSeWClass.GerarXml, não implementado");

  w.SetLayOutXML(loABRASFv1);
  w.Clear();
  EXPECT_EQ(w.LayOutXML(), loNone);
  EXPECT_EQ(w.NFSeWClass().ClassName(), "TNFSeWClass");
  EXPECT_EQ(MensagemDaFalhaDoEscritor([&] { w.GerarXml(); }), "TNFSeWClass.GerarXml, não implementado");
}

TEST(TNFSeW, SameLayoutKeepsTheWriterAndItsState) {
  TNFSe nota;
  TNFSeW w(&nota);
  w.SetLayOutXML(loABRASFv2);
  TNFSeWClass* primeiro = &w.NFSeWClass();
  primeiro->QuebradeLinha = "|";
  primeiro->Provedor = proBetha;
  w.SetLayOutXML(loABRASFv2);
  EXPECT_EQ(&w.NFSeWClass(), primeiro);
  EXPECT_EQ(w.NFSeWClass().QuebradeLinha, "|");
  EXPECT_EQ(w.NFSeWClass().Provedor, proBetha);
}

TEST(TNFSeW, AnotherLayoutGivesAFreshWriterWithTheDefaults) {
  TNFSe nota;
  TNFSeW w(&nota);
  w.SetLayOutXML(loABRASFv1);
  TNFSeWClass& v1 = w.NFSeWClass();
  EXPECT_EQ(v1.ClassName(), "TNFSeW_ABRASFv1");
  v1.QuebradeLinha = "|";
  v1.VersaoDados = "2.02";
  v1.Provedor = proGINFES;
  v1.Prefixo3 = "ns3:";
  v1.Prefixo4 = "ns4:";
  v1.Identificador = "Id";
  v1.Opcoes.ValidarInscricoes = true;

  w.SetLayOutXML(loABRASFv2);
  const TNFSeWClass& novo = w.NFSeWClass();
  EXPECT_EQ(novo.QuebradeLinha, ";");
  EXPECT_EQ(novo.VersaoDados, "1.0");
  EXPECT_EQ(novo.Provedor, proNenhum);
  EXPECT_EQ(novo.Prefixo3, "");
  EXPECT_EQ(novo.Prefixo4, "");
  EXPECT_EQ(novo.Identificador, "");
  EXPECT_EQ(novo.URL, "");
  EXPECT_EQ(novo.DefTipos, "");
  EXPECT_EQ(novo.ServicoEnviar, "");
  EXPECT_EQ(novo.Atributo, "");
  EXPECT_EQ(novo.VersaoNFSe, ve100);
  EXPECT_EQ(novo.Ambiente, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(novo.NFSe, &nota);
  // The writer's own options and the generator's tag-path exclusions.
  EXPECT_TRUE(novo.Opcoes.AjustarTagNro);
  EXPECT_FALSE(novo.Opcoes.NormatizarMunicipios);
  EXPECT_EQ(novo.Opcoes.GerarTagAssinatura, TnfseTagAssinatura::taSomenteSeAssinada);
  EXPECT_EQ(novo.Opcoes.PathArquivoMunicipios, "");
  EXPECT_FALSE(novo.Opcoes.ValidarInscricoes);
  EXPECT_FALSE(novo.Opcoes.ValidarListaServicos);
  EXPECT_EQ(novo.Gerador.IgnorarTagNivel, "|?xml version|NFSe xmlns|infNFSe versao|obsCont|obsFisco|");
}

// A writer of a later layout that builds on the base without writing yet.
class TNFSeW_DeTeste : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  std::string ClassName() const override { return "TNFSeW_DeTeste"; }
};

TEST(TNFSeWClass, NotImplementedMessagesNameTheActualClass) {
  TNFSeW w(nullptr);
  TNFSeW_DeTeste escritor(w);
  EXPECT_EQ(MensagemDaFalhaDoEscritor([&] { escritor.GerarXml(); }), "TNFSeW_DeTeste.GerarXml, não implementado");
  EXPECT_EQ(MensagemDaFalhaDoEscritor([&] { escritor.ObterNomeArquivo(); }),
            "TNFSeW_DeTeste.ObterNomeArquivo, não implementado");
  EXPECT_EQ(&escritor.Owner(), &w);
}

TEST(TNFSeW, EveryLayoutMakesItsWriterOrTheBaseWriter) {
  TNFSe nota;
  for (int i = loNone; i <= loGeisWeb; ++i) {
    const auto layout = static_cast<TLayOutXML>(i);
    TNFSeW w(&nota);
    w.SetLayOutXML(layout);
    SCOPED_TRACE(i);
    EXPECT_EQ(w.LayOutXML(), layout);
    std::string esperado = "TNFSeWClass";
    for (const auto& [comEscritor, classe] :
         {std::pair{loABRASFv1, "TNFSeW_ABRASFv1"}, std::pair{loABRASFv2, "TNFSeW_ABRASFv2"},
          std::pair{loEGoverneISS, "TNFSeW_EGoverneISS"}, std::pair{loEL, "TNFSeW_EL"},
          std::pair{loEquiplano, "TNFSeW_Equiplano"}, std::pair{loGoverna, "TNFSeW_Governa"},
          std::pair{loGiap, "TNFSeW_Giap"}, std::pair{loSigIss, "TNFSeW_SigISS"},
          std::pair{loCONAM, "TNFSeW_CONAM"}, std::pair{loGeisWeb, "TNFSeW_GeisWeb"},
          std::pair{loLencois, "TNFSeW_Lencois"},
          std::pair{loAgili, "TNFSeW_Agili"}, std::pair{loSMARAPD, "TNFSeW_SMARAPD"}, std::pair{loIPM, "TNFSeW_IPM"},
          std::pair{loAssessorPublico, "TNFSeW_AssesorPublico"},
          std::pair{loInfisc, "TNFSeW_Infisc"},
          std::pair{loISSDSF, "TNFSeW_ISSDSF"},
          std::pair{loSiat, "TNFSeW_Siat"},
          std::pair{loSP, "TNFSeW_SP"},
          std::pair{loWebFisco, "TNFSeW_WebFisco"}}) {
      if (layout == comEscritor) esperado = classe;
    }
    EXPECT_EQ(w.NFSeWClass().ClassName(), esperado);
    if (layout != loNone) {
      EXPECT_EQ(w.NFSeWClass().NFSe, &nota);
    }
  }
}

// A writer made for one note never keeps writing it after the facade is given another one.
TEST(TNFSeW, AnotherNoteReachesTheCurrentWriter) {
  TNFSe primeira;
  TNFSe segunda;
  TNFSeW w(&primeira);
  w.SetLayOutXML(loABRASFv1);
  w.SetNFSe(&segunda);
  EXPECT_EQ(w.NFSe(), &segunda);
  EXPECT_EQ(w.NFSeWClass().NFSe, &segunda);
}

TEST(TNFSeW, WriterWithoutANoteRaisesInsteadOfWriting) {
  TNFSeW w(nullptr);
  w.SetLayOutXML(loABRASFv1);
  EXPECT_NE(MensagemDaFalhaDoEscritor([&] { w.GerarXml(); }), "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
