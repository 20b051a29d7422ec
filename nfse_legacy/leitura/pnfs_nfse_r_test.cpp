// nfse_legacy/leitura/pnfs_nfse_r_test.cpp — the reader frame: which path a text takes, how the
// provider is found, the NFS-e header, cancellation and substitution, the service-list item code
// and a reader used for a second text.
#include "nfse_legacy/leitura/pnfs_nfse_r.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/util_filesio.h"
#include "nfse_legacy/codes/pnfs_item_lista_servico.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using rtl::EncodeDate;
using rtl::EncodeDateTime;

// A reader whose layout readers only record which of them the dispatch chose; they read the
// fields given in `campos` of the current group so a test can see where the group stood.
class TNFSeRGravador : public TNFSeR {
 public:
  using TNFSeR::TNFSeR;
  std::vector<std::string> chamados;
  bool resposta = true;
  int Nivel() const { return FNivel; }
  void Item() { AjustarItemListaServico(); }

 private:
  bool Gravar(const char* nome) {
    chamados.emplace_back(nome);
    return resposta;
  }
#define GRAVADOR_LAYOUT(nome) \
  bool nome() override { return Gravar(#nome); }
  GRAVADOR_LAYOUT(LerRpsLayoutABRASFv1)
  GRAVADOR_LAYOUT(LerRpsLayoutABRASFv2)
  GRAVADOR_LAYOUT(LerRpsLayoutEL)
  GRAVADOR_LAYOUT(LerRpsLayoutEquiplano)
  GRAVADOR_LAYOUT(LerRpsLayoutISSDSF)
  GRAVADOR_LAYOUT(LerRpsLayoutGoverna)
  GRAVADOR_LAYOUT(LerRpsLayoutSP)
  GRAVADOR_LAYOUT(LerRpsLayoutAgili)
  GRAVADOR_LAYOUT(LerRpsLayoutSMARAPD)
  GRAVADOR_LAYOUT(LerRpsLayoutAssessorPublico)
  GRAVADOR_LAYOUT(LerRpsLayoutSiat)
  GRAVADOR_LAYOUT(LerNfseLayoutABRASFv1)
  GRAVADOR_LAYOUT(LerNfseLayoutABRASFv2)
  GRAVADOR_LAYOUT(LerNfseLayoutEL)
  GRAVADOR_LAYOUT(LerNfseLayoutEquiplano)
  GRAVADOR_LAYOUT(LerNfseLayoutInfisc)
  GRAVADOR_LAYOUT(LerNfseLayoutISSDSF)
  GRAVADOR_LAYOUT(LerNfseLayoutGoverna)
  GRAVADOR_LAYOUT(LerNfseLayoutSP)
  GRAVADOR_LAYOUT(LerNfseLayoutCONAM)
  GRAVADOR_LAYOUT(LerNfseLayoutAgili)
  GRAVADOR_LAYOUT(LerNfseLayoutSMARAPD)
  GRAVADOR_LAYOUT(LerNfseLayoutIPM)
  GRAVADOR_LAYOUT(LerNfseLayoutGiap)
  GRAVADOR_LAYOUT(LerNfseLayoutSigIss)
  GRAVADOR_LAYOUT(LerNfseLayoutLencois)
  GRAVADOR_LAYOUT(LerNfseLayoutSiat)
#undef GRAVADOR_LAYOUT
};

class LeitorNFSeFrame : public ::testing::Test {
 protected:
  LeitorNFSeFrame() : leitor(nota) { leitor.PathIniCidades = pasta.path().string(); }

  void Cidades(const std::string& conteudo) {
    testing::WriteFileBytes(pasta / "Cidades.ini", conteudo);
  }
  bool Ler(const std::string& xml) {
    leitor.chamados.clear();
    leitor.Leitor.Arquivo = xml;
    return leitor.LerXml();
  }
  std::string Chamado() const { return leitor.chamados.empty() ? std::string() : leitor.chamados.back(); }

  testing::TempDir pasta;
  TNFSe nota;
  TNFSeRGravador leitor;
};

// ---- Recognition ---------------------------------------------------------------------------

TEST_F(LeitorNFSeFrame, RecognitionSendsEachTextDownItsPath) {
  struct Caso {
    std::string xml;
    std::string leitorEsperado;  // empty: no path taken
  };
  const Caso casos[] = {
      {"<CompNfse><Nfse><InfNfse/></Nfse><Rps><InfRps/></Rps></CompNfse>", "LerNfseLayoutABRASFv2"},
      {"<nfse><numero>1</numero></nfse>", "LerNfseLayoutABRASFv2"},
      {"<RPS><Numero>1</Numero></RPS>", "LerRpsLayoutABRASFv2"},
      {"<rps/>", "LerRpsLayoutABRASFv2"},
      {"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>", "LerNfseLayoutABRASFv2"},
      {"<NfseCancelamento/>", "LerNfseLayoutABRASFv2"},
      {"<nfdok/>", "LerNfseLayoutABRASFv2"},
      {"<nfd/>", "LerRpsLayoutABRASFv2"},
      {"<a>NumNot</a>", "LerNfseLayoutABRASFv2"},
      {"<infNFSe Id=\"1\"/>", "LerNfseLayoutABRASFv2"},
      {"<infNFSe/>", ""},
      {"", ""},
      {"<nota_fiscal/>", ""},
      {"<NFSE/>", ""},
  };
  for (const Caso& caso : casos) {
    leitor.Provedor = proWebISSv2;  // an ABRASF 2.0x provider: both paths have a reader
    EXPECT_EQ(Ler(caso.xml), !caso.leitorEsperado.empty()) << caso.xml;
    EXPECT_EQ(Chamado(), caso.leitorEsperado) << caso.xml;
  }
}

TEST_F(LeitorNFSeFrame, ATextWithoutMarkersLeavesTheNoteAlone) {
  nota.Numero = "15";
  nota.Cancelada = snSim;
  nota.Status = srCancelado;
  nota.Producao = snNao;
  leitor.Provedor = proGINFES;
  EXPECT_FALSE(Ler("<nota_fiscal><Numero>99</Numero></nota_fiscal>"));
  EXPECT_EQ(nota.Numero, "15");
  EXPECT_EQ(nota.Cancelada, snSim);
  EXPECT_EQ(nota.Status, srCancelado);
  EXPECT_EQ(nota.Producao, snNao);
  EXPECT_TRUE(leitor.chamados.empty());
}

TEST_F(LeitorNFSeFrame, TheLayoutReaderAnswerIsTheResult) {
  leitor.Provedor = proGINFES;
  leitor.resposta = false;
  EXPECT_FALSE(Ler("<Rps/>"));
  EXPECT_EQ(Chamado(), "LerRpsLayoutABRASFv1");
  // A layout without an RPS reader (IPM reads NFS-e only).
  leitor.resposta = true;
  leitor.Provedor = proIPM;
  EXPECT_FALSE(Ler("<Rps/>"));
  EXPECT_TRUE(leitor.chamados.empty());
  EXPECT_EQ(leitor.LayoutXML, loIPM);
}

TEST_F(LeitorNFSeFrame, DispatchFollowsTheProviderLayout) {
  struct Caso {
    TnfseProvedor provedor;
    const char* rps;   // nullptr: no RPS reader for the layout
    const char* nfse;  // nullptr: no NFS-e reader
  };
  const Caso casos[] = {
      {proGINFES, "LerRpsLayoutABRASFv1", "LerNfseLayoutABRASFv1"},
      {proElotech, "LerRpsLayoutABRASFv2", "LerNfseLayoutABRASFv2"},
      {proEL, "LerRpsLayoutEL", "LerNfseLayoutEL"},
      {proEquiplano, "LerRpsLayoutEquiplano", "LerNfseLayoutEquiplano"},
      {proIssDSF, "LerRpsLayoutISSDSF", "LerNfseLayoutISSDSF"},
      {proGoverna, "LerRpsLayoutGoverna", "LerNfseLayoutGoverna"},
      {proNotaBlu, "LerRpsLayoutSP", "LerNfseLayoutSP"},
      {proAgiliv2, "LerRpsLayoutAgili", "LerNfseLayoutAgili"},
      {proSMARAPD, "LerRpsLayoutSMARAPD", "LerNfseLayoutSMARAPD"},
      {proAssessorPublico, "LerRpsLayoutAssessorPublico", nullptr},
      {proSiat, "LerRpsLayoutSiat", "LerNfseLayoutSiat"},
      {proInfiscv11, nullptr, "LerNfseLayoutInfisc"},
      {proCONAM, nullptr, "LerNfseLayoutCONAM"},
      {proIPM, nullptr, "LerNfseLayoutIPM"},
      {proGiap, nullptr, "LerNfseLayoutGiap"},
      {proSigIss, nullptr, "LerNfseLayoutSigIss"},
      {proEgoverneISS, nullptr, nullptr},
      {proWebFisco, nullptr, nullptr},
      {proLencois, nullptr, "LerNfseLayoutLencois"},
      {proGeisWeb, nullptr, nullptr},
      {proProdam, nullptr, nullptr},
  };
  for (const Caso& caso : casos) {
    leitor.Provedor = caso.provedor;
    EXPECT_EQ(Ler("<Rps/>"), caso.rps != nullptr) << caso.provedor;
    EXPECT_EQ(Chamado(), caso.rps ? caso.rps : "") << caso.provedor;
    EXPECT_EQ(Ler("<Nfse/>"), caso.nfse != nullptr) << caso.provedor;
    EXPECT_EQ(Chamado(), caso.nfse ? caso.nfse : "") << caso.provedor;
  }
}

TEST_F(LeitorNFSeFrame, VersionAndLayoutFollowTheProviderAtEveryCall) {
  leitor.Provedor = proInfiscv11;
  Ler("<Nfse/>");
  EXPECT_EQ(leitor.VersaoNFSe, ve110);
  EXPECT_EQ(leitor.LayoutXML, loInfisc);
  // The caller changes the provider between two calls: nothing of the previous one stays.
  leitor.Provedor = proGINFES;
  Ler("<Rps/>");
  EXPECT_EQ(leitor.VersaoNFSe, ve100);
  EXPECT_EQ(leitor.LayoutXML, loABRASFv1);
}

// ---- Provider search -----------------------------------------------------------------------

TEST_F(LeitorNFSeFrame, AGivenProviderOpensNoFile) {
  leitor.PathIniCidades = (pasta / "nao-existe").string();
  leitor.Provedor = proGINFES;
  EXPECT_TRUE(Ler("<Rps><OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio></OrgaoGerador></Rps>"));
  EXPECT_EQ(leitor.Provedor, proGINFES);
  EXPECT_TRUE(Ler("<Nfse><OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio></OrgaoGerador></Nfse>"));
}

TEST_F(LeitorNFSeFrame, RpsSearchFallsThroughItsGroupsInOrder) {
  Cidades(
      "[4314902]\nProvedor=Ginfes\n"
      "[3550308]\nProvedor=SP\n"
      "[1111111]\nProvedor=NaoExiste\n"
      "[2222222]\nProvedor=EL\n"
      "[-1]\nProvedor=Betha\n");
  struct Caso {
    std::string xml;
    TnfseProvedor esperado;
  };
  const Caso casos[] = {
      // A municipality without a provider falls through to the next group.
      {"<Rps><OrgaoGerador><CodigoMunicipio>9999999</CodigoMunicipio></OrgaoGerador>"
       "<Servico><CodigoMunicipio>1111111</CodigoMunicipio></Servico>"
       "<PrestadorServico><CodigoMunicipio>43.149-02</CodigoMunicipio></PrestadorServico></Rps>",
       proGINFES},
      {"<Rps><OrgaoGerador><CodigoMunicipio>2222222</CodigoMunicipio></OrgaoGerador>"
       "<Servico><CodigoMunicipio>4314902</CodigoMunicipio></Servico></Rps>",
       proEL},
      // No digits in the code: the city as written.
      {"<Rps><PrestadorServico><CodigoMunicipio/><Cidade>2222222</Cidade></PrestadorServico></Rps>", proEL},
      // The header's TOM code is looked up under its IBGE code; an unmapped one under "-1".
      {"<Rps><Cabecalho><CodCidade>7107</CodCidade></Cabecalho></Rps>", proSP},
      {"<Rps><Cabecalho><CodCidade>9998</CodCidade></Cabecalho></Rps>", proBetha},
  };
  for (const Caso& caso : casos) {
    leitor.Provedor = proNenhum;
    leitor.ProvedorConf = proNenhum;
    Ler(caso.xml);
    EXPECT_EQ(leitor.Provedor, caso.esperado) << caso.xml;
  }
  // Nothing found: the configured provider; nothing configured: no layout and false.
  leitor.Provedor = proNenhum;
  leitor.ProvedorConf = proISSNet;
  EXPECT_TRUE(Ler("<Rps><Servico><CodigoMunicipio>1111111</CodigoMunicipio></Servico></Rps>"));
  EXPECT_EQ(leitor.Provedor, proISSNet);
  leitor.Provedor = proNenhum;
  leitor.ProvedorConf = proNenhum;
  EXPECT_FALSE(Ler("<Rps><Numero>1</Numero></Rps>"));
  EXPECT_EQ(leitor.LayoutXML, loNone);
  EXPECT_TRUE(leitor.chamados.empty());
}

TEST_F(LeitorNFSeFrame, RpsSearchErrorsLeaveTheReader) {
  // The city list is read only when a group leads to it, and then it must be there.
  EXPECT_EQ(testing::ExceptionMessage([&] {
              Ler("<Rps><Servico><CodigoMunicipio>3550308</CodigoMunicipio></Servico></Rps>");
            }),
            "Arquivo de Parâmetro não encontrado: " + (pasta / "Cidades.ini").string());
  Cidades("[3550308]\nProvedor=SP\n");
  leitor.Provedor = proNenhum;
  EXPECT_THROW(Ler("<Rps><Cabecalho><CodCidade>SP</CodCidade></Cabecalho></Rps>"), rtl::EConvertError);
  EXPECT_EQ(leitor.Provedor, proNenhum);
}

TEST_F(LeitorNFSeFrame, WithoutAFolderTheBuiltInCityListAnswers) {
  // No folder and no list beside the program: the list the program ships (São Paulo: SP, Belo
  // Horizonte: BHISS), as the settings read it.
  ASSERT_FALSE(std::filesystem::exists(foundation::PastaDoPrograma() + "Cidades.ini"));
  leitor.PathIniCidades = "";
  for (const auto& [codigo, esperado] : {std::pair{"3550308", proSP}, std::pair{"3106200", proBHISS}}) {
    leitor.Provedor = proNenhum;
    Ler(std::string("<Rps><Servico><CodigoMunicipio>") + codigo + "</CodigoMunicipio></Servico></Rps>");
    EXPECT_EQ(leitor.Provedor, esperado) << codigo;
  }
}

TEST_F(LeitorNFSeFrame, TheCityListIsReadAtEveryLookup) {
  const std::string xml = "<Rps><Servico><CodigoMunicipio>3550308</CodigoMunicipio></Servico></Rps>";
  Cidades("[3550308]\nProvedor=SP\n");
  Ler(xml);
  EXPECT_EQ(leitor.Provedor, proSP);
  // A found provider is kept: the next text searches nothing.
  Cidades("[3550308]\nProvedor=EL\n");
  Ler(xml);
  EXPECT_EQ(leitor.Provedor, proSP);
  leitor.Provedor = proNenhum;
  Ler(xml);
  EXPECT_EQ(leitor.Provedor, proEL);
}

TEST_F(LeitorNFSeFrame, NfseSearchOrder) {
  Cidades("[3304557]\nProvedor=RJ\n[4314902]\nProvedor=Ginfes\n");
  struct Caso {
    std::string xml;
    TnfseProvedor esperado;
    const char* leitorEsperado;
  };
  const Caso casos[] = {
      {"<nfse><numero_nfse>1</numero_nfse><serie_nfse>A</serie_nfse></nfse>", proIPM, "LerNfseLayoutIPM"},
      // "<nfs" decides before "Servico" and "emit" are looked at.
      {"<nfs><Servico><CodigoMunicipio>3304557</CodigoMunicipio></Servico></nfs>", proEquiplano,
       "LerNfseLayoutEquiplano"},
      {"<Nfse><PrestadorServico><CodigoMunicipio>4314902</CodigoMunicipio></PrestadorServico>"
       "<numero_nfse>1</numero_nfse><serie_nfse>1</serie_nfse></Nfse>",
       proGINFES, "LerNfseLayoutABRASFv1"},
      {"<Nfse><OrgaoGerador><CodigoMunicipio>3304557</CodigoMunicipio></OrgaoGerador></Nfse>", proRJ,
       "LerNfseLayoutABRASFv1"},
      {"<Nfse><Servico><CodigoMunicipio>3304557</CodigoMunicipio></Servico></Nfse>", proRJ,
       "LerNfseLayoutABRASFv1"},
      {"<NFe><emit><cMun>4314902</cMun></emit></NFe>", proGINFES, "LerNfseLayoutABRASFv1"},
  };
  for (const Caso& caso : casos) {
    leitor.Provedor = proNenhum;
    EXPECT_TRUE(Ler(caso.xml)) << caso.xml;
    EXPECT_EQ(leitor.Provedor, caso.esperado) << caso.xml;
    EXPECT_EQ(Chamado(), caso.leitorEsperado) << caso.xml;
  }
  // An Elotech text goes to the ABRASF 2.0x readers.
  leitor.Provedor = proNenhum;
  leitor.ProvedorConf = proElotech;
  EXPECT_TRUE(Ler("<CompNfse><Nfse><InfNfse/></Nfse></CompNfse>"));
  EXPECT_EQ(Chamado(), "LerNfseLayoutABRASFv2");
}

// ---- Header, status, cancellation, substitution -------------------------------------------

TEST_F(LeitorNFSeFrame, HeaderOfAQueryReply) {
  const std::string xml = testing::ReadFileBytes(testing::SharedDataDir() / "schemas" / "nfse-providers" /
                                                 "ISSRio" / "exemplos-nota-carioca" / "ConsultarNfseRpsResposta.xml");
  Cidades("[3304557]\nProvedor=RJ\n");
  leitor.Producao = snNao;
  nota.Cancelada = snSim;
  EXPECT_TRUE(Ler(xml));
  EXPECT_EQ(leitor.Provedor, proRJ);  // from the "OrgaoGerador" of the note
  EXPECT_EQ(Chamado(), "LerNfseLayoutABRASFv1");
  EXPECT_EQ(leitor.Nivel(), 1);
  EXPECT_EQ(nota.Numero, "20");
  EXPECT_EQ(nota.CodigoVerificacao, "AWA5-PGCP");
  EXPECT_EQ(nota.DataEmissao, EncodeDateTime(2010, 1, 1, 21, 0, 0, 0));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2010, 1, 1));
  EXPECT_EQ(nota.NaturezaOperacao, no1);
  EXPECT_EQ(nota.OptanteSimplesNacional, snNao);
  EXPECT_EQ(nota.IncentivadorCultural, snNao);
  EXPECT_EQ(nota.Competencia, "2010-01-01T21:05:00");
  EXPECT_EQ(nota.InfID.ID, "");
  EXPECT_EQ(nota.Cancelada, snNao);
  EXPECT_EQ(nota.Status, srNormal);
  EXPECT_EQ(nota.Producao, snNao);
}

TEST_F(LeitorNFSeFrame, HeaderLevelAndIdentifier) {
  leitor.Provedor = proWebISSv2;
  nota.DataEmissaoRps = EncodeDate(2020, 1, 2);
  EXPECT_TRUE(Ler("<CompNfse><Nfse versao=\"2.00\"><InfNfse Id=\"N1\"><Numero>7</Numero>"
                  "<DataEmissao>2022-08-01T10:20:30</DataEmissao></InfNfse></Nfse></CompNfse>"));
  EXPECT_EQ(leitor.Nivel(), 1);
  EXPECT_EQ(nota.InfID.ID, "N1");
  EXPECT_EQ(nota.Numero, "7");
  EXPECT_EQ(nota.DataEmissaoRps, 0);  // absent: stored as no date

  // A "Nfse" without "InfNfse" still has the header read from it.
  Ler("<Nfse><Numero>8</Numero></Nfse>");
  EXPECT_EQ(leitor.Nivel(), 1);
  EXPECT_EQ(nota.Numero, "8");

  // A prefixed element is the element: its header and identifier are read as without the prefix.
  Ler("<CompNfse><ns2:Nfse versao=\"2.01\"><ns2:InfNfse id=\"N9\"><ns2:Numero>9</ns2:Numero></ns2:InfNfse>"
      "</ns2:Nfse></CompNfse>");
  EXPECT_EQ(leitor.Nivel(), 1);
  EXPECT_EQ(nota.Numero, "9");
  EXPECT_EQ(nota.InfID.ID, "N9");

  // Neither group: no header, but the status defaults are stored.
  nota.Cancelada = snSim;
  nota.Status = srCancelado;
  Ler("<CompNfse><Numero>10</Numero></CompNfse>");
  EXPECT_EQ(leitor.Nivel(), 0);
  EXPECT_EQ(nota.Numero, "9");
  EXPECT_EQ(nota.Cancelada, snNao);
  EXPECT_EQ(nota.Status, srNormal);

  // Only element names lose their prefix: a CDATA section and a comment keep what looks like one.
  Ler("<CompNfse><ns2:Nfse><ns2:InfNfse><!-- <ns2:Numero>1</ns2:Numero> --><ns2:Numero>10</ns2:Numero>"
      "<ns2:OutrasInformacoes><![CDATA[pedido <a:b>]]></ns2:OutrasInformacoes></ns2:InfNfse></ns2:Nfse></CompNfse>");
  EXPECT_EQ(nota.Numero, "10");
  EXPECT_NE(nota.OutrasInformacoes.find("<a:b>"), std::string::npos) << nota.OutrasInformacoes;
}

TEST_F(LeitorNFSeFrame, HeaderDatesByProvider) {
  const auto Nfse = [](const std::string& emissao, const std::string& rps = "") {
    return "<Nfse><InfNfse><DataEmissao>" + emissao + "</DataEmissao>" + rps + "</InfNfse></Nfse>";
  };
  struct Caso {
    TnfseProvedor provedor;
    std::string emissao;
    rtl::TDateTime esperada;
  };
  const Caso casos[] = {
      {proWebISSv2, "2022-08-01T10:20:30", EncodeDateTime(2022, 8, 1, 10, 20, 30, 0)},
      {proWebISSv2, "01/08/2022 10:20:30", EncodeDateTime(2022, 8, 1, 10, 20, 30, 0)},
      {proElotech, "2022-08-01", EncodeDate(2022, 8, 1)},
      {proNFSeBrasil, "01/08/2022 10:20:30", EncodeDateTime(2022, 8, 1, 10, 20, 30, 0)},
      {proELv2, "2022-08-01T10:20:30", EncodeDateTime(2022, 8, 1, 10, 20, 30, 0)},
      {proELv2, "2022-08-01", EncodeDate(2022, 8, 1)},
      {proELv2, "08/01/2022 10:20:30 AM", EncodeDateTime(2022, 8, 1, 10, 20, 30, 0)},
      {proELv2, "08/01/2022 10:20:30 PM", EncodeDateTime(2022, 8, 1, 22, 20, 30, 0)},
      {proELv2, "08/01/2022 12:05:00 AM", EncodeDateTime(2022, 8, 1, 0, 5, 0, 0)},
      {proELv2, "08/01/2022 12:05:00 PM", EncodeDateTime(2022, 8, 1, 12, 5, 0, 0)},
      {proSigCorp, "08/01/2022 01:00:00 PM", EncodeDateTime(2022, 8, 1, 13, 0, 0, 0)},
      {proELv2, "01/08/2022", EncodeDate(2022, 8, 1)},
      {proSigCorp, "01/08/2022", EncodeDate(2022, 8, 1)},
      {proAdm, "2022-08-01 - 10:20:30", EncodeDateTime(2022, 8, 1, 10, 20, 30, 0)},
  };
  for (const Caso& caso : casos) {
    leitor.Provedor = caso.provedor;
    nota.DataEmissao = 0;
    Ler(Nfse(caso.emissao));
    EXPECT_EQ(nota.DataEmissao, caso.esperada) << caso.provedor << " " << caso.emissao;
  }

  // "0000-00-00" leaves the RPS date; an absent one stores 0, but not for SigCorp.
  leitor.Provedor = proWebISSv2;
  nota.DataEmissaoRps = EncodeDate(2020, 1, 2);
  Ler(Nfse("2022-08-01T10:20:30", "<DataEmissaoRps>0000-00-00</DataEmissaoRps>"));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2020, 1, 2));
  Ler(Nfse("2022-08-01T10:20:30", "<DataEmissaoRps>2022-07-30</DataEmissaoRps>"));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 7, 30));
  leitor.Provedor = proSigCorp;
  Ler(Nfse("01/08/2022"));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 7, 30));
  Ler(Nfse("01/08/2022", "<DataEmissaoRps>02/08/2022</DataEmissaoRps>"));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 8, 2));
  leitor.Provedor = proNFSeBrasil;
  Ler(Nfse("01/08/2022 10:20:30", "<DataEmissaoRps>03/08/2022</DataEmissaoRps>"));
  EXPECT_EQ(nota.DataEmissaoRps, EncodeDate(2022, 8, 3));

  // A date that does not read leaves the reader; what came before it stays.
  leitor.Provedor = proWebISSv2;
  nota.Numero.clear();
  EXPECT_THROW(Ler("<Nfse><InfNfse><Numero>5</Numero><DataEmissao>2022-08-01</DataEmissao></InfNfse></Nfse>"),
               rtl::EConvertError);
  EXPECT_EQ(nota.Numero, "5");
}

TEST_F(LeitorNFSeFrame, HeaderFieldsByProvider) {
  const std::string xml =
      "<Nfse><InfNfse><Numero>1</Numero><Serie>B</Serie><LinkNota>http://nota</LinkNota>"
      "<UrlNfse>http://url</UrlNfse><LinkVisualizacaoNfse>http://visual</LinkVisualizacaoNfse>"
      "<DataEmissao>2022-08-01T10:20:30</DataEmissao><Competencia>2022-08-01T10:20:30</Competencia>"
      "<ValorCredito>12,5</ValorCredito><IncentivoFiscal>1</IncentivoFiscal>"
      "<IncentivadorCultural>2</IncentivadorCultural><NfseSubstituta>33</NfseSubstituta>"
      "<OutrasInformacoes>a &amp; b</OutrasInformacoes></InfNfse></Nfse>";
  struct Caso {
    TnfseProvedor provedor;
    std::string link;
    std::string competencia;
    TnfseSimNao incentivador;
    std::string substituida;
  };
  const Caso casos[] = {
      {proWebISSv2, "", "2022-08-01T10:20:30", snNao, "33"},
      {proPublica, "http://visual", "2022-08-01T10:20:30", snNao, "33"},
      {ProTecnos, "http://nota", "01/08/2022 10:20:30", snNao, "33"},
      {proSigep, "http://url", "2022-08-01T10:20:30", snNao, "33"},
      {proVitoria, "", "2022-08-01T10:20:30", snSim, "33"},
      {proISSNet, "", "2022-08-01T10:20:30", snNao, ""},
  };
  for (const Caso& caso : casos) {
    leitor.Provedor = caso.provedor;
    nota.Link.clear();
    nota.NfseSubstituida = "velha";
    Ler(xml);
    EXPECT_EQ(nota.Link, caso.link) << caso.provedor;
    EXPECT_EQ(nota.Competencia, caso.competencia) << caso.provedor;
    EXPECT_EQ(nota.IncentivadorCultural, caso.incentivador) << caso.provedor;
    EXPECT_EQ(nota.NfseSubstituida, caso.substituida) << caso.provedor;
    EXPECT_EQ(nota.SeriePrestacao, "B");
    EXPECT_EQ(nota.ValorCredito, 12.5);
    EXPECT_EQ(nota.OutrasInformacoes, "a & b");
  }
  // The SimplISS 2.0x competence is a date in the program's own short format.
  leitor.Provedor = proSimplISSv2;
  Ler("<Nfse><InfNfse><Competencia>2022-08-01</Competencia><DataEmissao>2022-08-01T10:20:30</DataEmissao>"
      "</InfNfse></Nfse>");
  EXPECT_EQ(nota.Competencia, "01/08/2022");
  // VersaTecnologia keeps the issue date as the reception time too.
  leitor.Provedor = proVersaTecnologia;
  Ler(xml);
  EXPECT_EQ(nota.dhRecebimento, EncodeDateTime(2022, 8, 1, 10, 20, 30, 0));
}

// A note that does not carry the Simples Nacional option or the cultural incentive declares
// neither: their absence is "no", as a new note has it, never the first value of the code list.
// The note's number, code, emission date and competence are the note's own elements: a note the
// city did not number takes neither its RPS's number nor the address's, in either schema family.
TEST_F(LeitorNFSeFrame, TheNoteHeaderIsReadOnlyFromTheNoteItself) {
  const std::string rps1 =
      "<IdentificacaoRps><Numero>41</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
      "<DataEmissaoRps>2026-12-01</DataEmissaoRps>";
  const std::string prestador =
      "<PrestadorServico><Endereco><Endereco>Rua A</Endereco><Numero>77</Numero></Endereco></PrestadorServico>";
  const std::string declaracao2 =
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>41</Numero>"
      "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-01</DataEmissao></Rps>"
      "<Competencia>2026-11-01</Competencia><Servico><Valores><ValorServicos>10.00</ValorServicos></Valores>"
      "</Servico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>";
  struct Caso {
    const char* caso;
    TnfseProvedor provedor;
    std::string xml;
    std::string numero, codigo, competencia;
    rtl::TDateTime emissao;
  };
  const Caso casos[] = {
      {"1.00, numbered", proGINFES,
       "<CompNfse><Nfse><InfNfse><Numero>501</Numero><CodigoVerificacao>CV1</CodigoVerificacao>"
       "<DataEmissao>2026-12-02T10:00:00</DataEmissao>" + rps1 + "<Competencia>2026-12-01</Competencia>" + prestador +
           "</InfNfse></Nfse></CompNfse>",
       "501", "CV1", "2026-12-01", EncodeDateTime(2026, 12, 2, 10, 0, 0, 0)},
      {"1.00, not numbered", proGINFES,
       "<CompNfse><Nfse><InfNfse>" + rps1 + "<Competencia>2026-12-01</Competencia>" + prestador +
           "</InfNfse></Nfse></CompNfse>",
       "", "", "2026-12-01", 0},
      {"1.00, the address before the RPS", proGINFES,
       "<CompNfse><Nfse><InfNfse>" + prestador + rps1 + "</InfNfse></Nfse></CompNfse>", "", "", "", 0},
      {"2.0x, numbered", proWebISSv2,
       "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N1\"><Numero>502</Numero><CodigoVerificacao>CV2"
       "</CodigoVerificacao><DataEmissao>2026-12-03T11:00:00</DataEmissao>" + prestador + declaracao2 +
           "</InfNfse></Nfse></CompNfse>",
       "502", "CV2", "2026-11-01", EncodeDateTime(2026, 12, 3, 11, 0, 0, 0)},
      {"2.0x, not numbered", proWebISSv2,
       "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N1\">" + prestador + declaracao2 + "</InfNfse></Nfse></CompNfse>",
       "", "", "2026-11-01", 0},
      {"a nested group's code is not the note's", proWebISSv2,
       "<CompNfse><Nfse><InfNfse><NfseSubstituicao><CodigoVerificacao>OUTRA</CodigoVerificacao>"
       "</NfseSubstituicao><!-- <Numero>1</Numero> --><Numero>503</Numero></InfNfse></Nfse></CompNfse>",
       "503", "", "", 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.caso);
    leitor.Provedor = caso.provedor;
    nota = TNFSe();
    EXPECT_TRUE(Ler(caso.xml));
    EXPECT_EQ(nota.Numero, caso.numero);
    EXPECT_EQ(nota.CodigoVerificacao, caso.codigo);
    EXPECT_EQ(nota.DataEmissao, caso.emissao);
    EXPECT_EQ(nota.Competencia, caso.competencia);
  }
}

TEST_F(LeitorNFSeFrame, AYesOrNoTheNoteDoesNotCarryIsNo) {
  leitor.Provedor = proWebISSv2;
  Ler("<Nfse><InfNfse><Numero>1</Numero><DataEmissao>2022-08-01T10:20:30</DataEmissao></InfNfse></Nfse>");
  EXPECT_EQ(nota.IncentivadorCultural, snNao);
  EXPECT_EQ(nota.OptanteSimplesNacional, snNao);
  Ler("<Nfse><InfNfse><Numero>1</Numero><OptanteSimplesNacional>1</OptanteSimplesNacional>"
      "<IncentivadorCultural>1</IncentivadorCultural></InfNfse></Nfse>");
  EXPECT_EQ(nota.IncentivadorCultural, snSim);
  EXPECT_EQ(nota.OptanteSimplesNacional, snSim);
}

TEST_F(LeitorNFSeFrame, StatusCancellationAndSubstitution) {
  const std::string semData =
      "<CompNfse><Nfse><InfNfse><Numero>1</Numero><DataEmissao>2022-08-01T10:20:30</DataEmissao></InfNfse></Nfse>"
      "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><CodigoCancelamento>2</CodigoCancelamento>"
      "</InfPedidoCancelamento></Pedido></Confirmacao></NfseCancelamento>"
      "<NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>44</NfseSubstituidora></SubstituicaoNfse>"
      "</NfseSubstituicao></CompNfse>";
  // Betha and ISSIntel: without a date the group does not cancel the note.
  for (TnfseProvedor provedor : {proBetha, proISSIntel}) {
    leitor.Provedor = provedor;
    nota.NfseCancelamento.Pedido.CodigoCancelamento.clear();
    Ler(semData);
    EXPECT_EQ(nota.NfseCancelamento.Pedido.CodigoCancelamento, "2") << provedor;
    EXPECT_EQ(nota.NfseCancelamento.DataHora, 0);
    EXPECT_EQ(nota.Cancelada, snNao) << provedor;
    EXPECT_EQ(nota.Status, srNormal) << provedor;
    EXPECT_EQ(nota.NfseSubstituidora, "44");
  }
  leitor.Provedor = proGINFES;
  Ler(semData);
  EXPECT_EQ(nota.Cancelada, snSim);
  EXPECT_EQ(nota.Status, srCancelado);

  // With a date Betha cancels too; the second group name and the second date tag are read.
  leitor.Provedor = proBetha;
  Ler("<Nfse><InfNfse/></Nfse><CancelamentoNfse><DataHoraCancelamento>2022-09-01T08:00:00"
      "</DataHoraCancelamento></CancelamentoNfse>");
  EXPECT_EQ(nota.NfseCancelamento.DataHora, EncodeDateTime(2022, 9, 1, 8, 0, 0, 0));
  EXPECT_EQ(nota.Cancelada, snSim);
  EXPECT_EQ(nota.Status, srCancelado);
  leitor.Provedor = proSigCorp;
  Ler("<Nfse><InfNfse><DataEmissao>01/09/2022</DataEmissao></InfNfse></Nfse><CancelamentoNfse>"
      "<DataHoraCancelamento>02/09/2022 09:30:00"
      "</DataHoraCancelamento></CancelamentoNfse>");
  EXPECT_EQ(nota.NfseCancelamento.DataHora, EncodeDateTime(2022, 9, 2, 9, 30, 0, 0));

  // ABase: the status of the text decides.
  leitor.Provedor = proABase;
  Ler("<Nfse><InfNfse><Status>2</Status></InfNfse></Nfse>");
  EXPECT_EQ(nota.Status, srCancelado);
  EXPECT_EQ(nota.Cancelada, snSim);
  Ler("<Nfse><InfNfse><Status>1</Status></InfNfse></Nfse>");
  EXPECT_EQ(nota.Status, srNormal);
  EXPECT_EQ(nota.Cancelada, snNao);

  // The shared groups are read even when the layout has no reader.
  leitor.Provedor = proWebFisco;
  nota.NfseSubstituidora.clear();
  EXPECT_FALSE(Ler(semData));
  EXPECT_EQ(nota.NfseSubstituidora, "44");
  EXPECT_EQ(nota.Cancelada, snSim);
}

// ---- Service-list item ---------------------------------------------------------------------

TEST_F(LeitorNFSeFrame, ServiceItemCodeByProvider) {
  struct Caso {
    TnfseProvedor provedor;
    std::string grupo;
    std::string esperado;
  };
  const Caso casos[] = {
      {proGINFES, "<ItemListaServico>09.05</ItemListaServico>", "09.05"},
      {proWebISSv2, "<ItemListaServico>0905</ItemListaServico>", "09.05"},
      {proBHISS, "<ItemListaServico>09.05</ItemListaServico>", "9.05"},
      {ProTecnos, "<ItemListaServico>09.05</ItemListaServico>", "9.05"},
      {ProTecnos, "<ItemListaServico>14.01</ItemListaServico>", "14.01"},
      {proRJ, "<ItemListaServico>9.05</ItemListaServico>", "0905"},
      {proSisPMJP, "<ItemListaServico>09.05</ItemListaServico>", "0905"},
      {proAbaco, "<ItemListaServico>09.05</ItemListaServico>", "905"},
      {proGINFES, "<ItemListaServico>25</ItemListaServico>", "25.01"},
      {proGINFES, "<ItemListaServico>7</ItemListaServico>", "07.01"},
      // No item in the reply: none is made up.
      {proGINFES, "<ItemListaServico/>", ""},
      {proBHISS, "<ItemListaServico/>", ""},
      {proAbaco, "<ItemListaServico> </ItemListaServico>", ""},
      {proGINFES, "<ItemListaServico>987654</ItemListaServico>", "98.76"},
      {proRJ, "<ItemListaServico>987654</ItemListaServico>", "987654"},
      {proGINFES, "<ItemListaServico>-</ItemListaServico><CodigoServico>1.02</CodigoServico>", "01.02"},
      {proMegaSoft,
       "<ItemListaServico>0905</ItemListaServico><CodigoTributacaoMunicipio>1401</CodigoTributacaoMunicipio>",
       "14.01"},
  };
  for (const Caso& caso : casos) {
    leitor.Provedor = caso.provedor;
    leitor.Leitor.Grupo = "<Servico>" + caso.grupo + "</Servico>";
    leitor.Item();
    EXPECT_EQ(nota.Servico.ItemListaServico, caso.esperado) << caso.provedor << " " << caso.grupo;
  }
  // A text that holds no item number, or digits too many for one, does not read.
  leitor.Provedor = proGINFES;
  for (const char* texto : {"99999999999", "abc"}) {
    leitor.Leitor.Grupo = std::string("<Servico><ItemListaServico>") + texto + "</ItemListaServico></Servico>";
    EXPECT_THAT(orvo::testing::ExceptionMessage([&] { leitor.Item(); }),
                ::testing::HasSubstr(std::string("ItemListaServico> com conteúdo inválido: \"") + texto + "\""))
        << texto;
  }
}

TEST_F(LeitorNFSeFrame, ServiceItemDescriptionFromTheChosenTable) {
  leitor.Provedor = proGINFES;
  leitor.Leitor.Grupo = "<Servico><ItemListaServico>1.01</ItemListaServico></Servico>";
  leitor.Item();
  EXPECT_EQ(nota.Servico.xItemListaServico, "Analise e desenvolvimento de sistemas.");
  // 9.05 is not an item of the list: no description.
  leitor.Leitor.Grupo = "<Servico><ItemListaServico>9.05</ItemListaServico></Servico>";
  leitor.Item();
  EXPECT_EQ(nota.Servico.xItemListaServico, "");

  // The external table lives beside the program.
  const fs::path tabela = fs::path(foundation::PastaDoPrograma()) / "TabServicos.txt";
  ASSERT_FALSE(fs::exists(tabela)) << "a services table is already beside the test program";
  testing::WriteFileBytes(tabela, "0905 Hospedagem da tabela propria\r\n");
  leitor.TabServicosExt = true;
  leitor.Item();
  const std::string externa = nota.Servico.xItemListaServico;
  fs::remove(tabela);
  EXPECT_EQ(externa, "Hospedagem da tabela propria");
  leitor.Item();
  EXPECT_EQ(nota.Servico.xItemListaServico, "");
}

// ---- A reader used again ---------------------------------------------------------------------

TEST_F(LeitorNFSeFrame, ASecondTextReadsAsWithAFreshReader) {
  // Records the number of the group one level under a failed extraction.
  class TSondaNiveis : public TNFSeR {
   public:
    using TNFSeR::TNFSeR;
    std::string numero;

   private:
    bool LerNfseLayoutABRASFv1() override {
      Leitor.rExtrai(3, "Tomador");  // absent in both texts
      Leitor.rExtrai(4, "Endereco");
      numero = rtl::VarToStr(Leitor.rCampo(dfe::TOrvoTipoCampo::tcStr, "Numero"));
      return true;
    }
  };
  const auto ler = [](TNFSeR& r, const std::string& xml) {
    r.Leitor.Arquivo = xml;
    return r.LerXml();
  };
  const std::string primeiro =
      "<Nfse><InfNfse><Numero>1</Numero><DataEmissao>2022-08-01T10:20:30</DataEmissao></InfNfse></Nfse>";
  const std::string segundo =
      "<Nfse><InfNfse><Numero>2</Numero><DataEmissao>2022-08-02T10:20:30</DataEmissao></InfNfse></Nfse>";

  TNFSe usada;
  TSondaNiveis reusado(usada);
  reusado.Provedor = proGINFES;
  ler(reusado, primeiro);
  // Leave groups of another text at levels 3 and 4 of the stack.
  reusado.Leitor.Arquivo = "<X><Endereco><Numero>velho</Numero></Endereco></X>";
  ASSERT_FALSE(reusado.Leitor.rExtrai(1, "X").empty());
  ASSERT_FALSE(reusado.Leitor.rExtrai(2, "X").empty());
  ASSERT_FALSE(reusado.Leitor.rExtrai(3, "X").empty());
  ASSERT_FALSE(reusado.Leitor.rExtrai(4, "Endereco").empty());
  EXPECT_TRUE(ler(reusado, segundo));

  TNFSe nova;
  TSondaNiveis fresco(nova);
  fresco.Provedor = proGINFES;
  EXPECT_TRUE(ler(fresco, segundo));
  EXPECT_EQ(reusado.numero, fresco.numero);
  EXPECT_EQ(reusado.numero, "");
  EXPECT_EQ(usada.Numero, "2");
  EXPECT_EQ(usada.DataEmissao, nova.DataEmissao);
}

// The note number of the own layouts: where the layout's schema types it as a number (Infisc's
// TNF, Equiplano's integers, DSF's tpNumero) a text that is none stops the reading naming the
// element, never a note numbered by it; where it types it as text (GeisWeb, SigISS) it is kept
// as written.
TEST(NumeroDaNotaDosLeiautes, StrictWhereTheSchemaSaysNumberAndAsWrittenWhereItSaysText) {
  struct Leiaute {
    const char* nome;
    TnfseProvedor provedor;
    std::string (*nota)(const std::string& numero);
    const char* campo;  // the group and element named; empty: the schema types the number as text
  };
  const Leiaute leiautes[] = {
      {"Infisc", proInfisc,
       [](const std::string& n) {
         return "<Notas><infNFSe versao=\"1.00\"><Id><nNFS-e>" + n +
                "</nNFS-e><dEmi>2021-08-09</dEmi><hEmi>07:06</hEmi></Id></infNFSe></Notas>";
       },
       "Id/nNFS-e"},
      {"Equiplano", proEquiplano, [](const std::string& n) { return "<nfse><nrNfse>" + n + "</nrNfse></nfse>"; },
       "nfse/nrNfse"},
      {"Equiplano's query", proEquiplano, [](const std::string& n) { return "<nfse><nrNfs>" + n + "</nrNfs></nfse>"; },
       "nfse/nrNfs"},
      {"DSF", proIssDSF,
       [](const std::string& n) {
         return "<Nota><NumeroNota>" + n + "</NumeroNota><CodigoVerificacao>DSF1V</CodigoVerificacao></Nota>";
       },
       "Nota/NumeroNota"},
      {"GeisWeb", proGeisWeb,
       [](const std::string& n) {
         return "<Nfse><IdentificacaoNfse><NumeroNfse>" + n +
                "</NumeroNfse><NumeroRps>61</NumeroRps></IdentificacaoNfse><DataLancamento>14/12/2026</DataLancamento></Nfse>";
       },
       ""},
      {"SigISS", proSigIss,
       [](const std::string& n) {
         return "<DadosNota><id_sis_legado>17</id_sis_legado><autenticidade>AB12</autenticidade><nota>" + n +
                "</nota></DadosNota>";
       },
       ""},
  };
  const auto ler = [](const Leiaute& l, const std::string& numero, TNFSe& nota) {
    TNFSeR leitor(nota);
    leitor.Provedor = l.provedor;
    leitor.Leitor.Arquivo = l.nota(numero);
    return leitor.LerXml();
  };
  for (const Leiaute& l : leiautes) {
    SCOPED_TRACE(l.nome);
    TNFSe numerada;
    ASSERT_TRUE(ler(l, "1501", numerada));
    EXPECT_EQ(numerada.Numero, "1501");
    for (const char* numero : {"15O1", "A-1501", "-7"}) {
      TNFSe nota;
      if (*l.campo == '\0') {
        ASSERT_TRUE(ler(l, numero, nota)) << numero;
        EXPECT_EQ(nota.Numero, numero);
        continue;
      }
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { ler(l, numero, nota); }),
                std::string("Campo <") + l.campo + "> com conteúdo inválido: \"" + numero + "\"")
          << numero;
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
