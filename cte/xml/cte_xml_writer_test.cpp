// cte/xml/cte_xml_writer_test.cpp — the CT-e writer: the access key and what it fixes in the
// document for each model, the roots and the protocol, the date-times and their zones, each
// group field by field, the alerts with their texts, the municipality completion, and whole
// documents signed, checked by xmlsec1 and validated against the official schemas.
#include "cte/xml/cte_xml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cte/model/proc_cte.h"
#include "cte/xml/cte_xml_test_documentos.h"
#include "dfe/dfe_util.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/qzd_gerador.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using namespace testes;

using dfe::TOrvoXmlDocument;
using dfe::TOrvoXmlNode;

// The written document, parsed again, with look-ups by path of local names.
struct Escrita {
  std::string xml;
  TOrvoXmlDocument doc;

  explicit Escrita(TCTeXmlWriter& writer) {
    writer.GerarXml();
    xml = writer.Document().Xml();
    doc.LoadFromXml(xml);
  }
  // The element at the path below the root ("infCte/ide"); null when absent.
  TOrvoXmlNode* No(const std::string& caminho) const {
    TOrvoXmlNode* no = doc.Root();
    size_t inicio = 0;
    while (no && inicio <= caminho.size()) {
      size_t fim = caminho.find('/', inicio);
      if (fim == std::string::npos) fim = caminho.size();
      no = no->Childrens().FindAnyNs(caminho.substr(inicio, fim - inicio));
      inicio = fim + 1;
    }
    return no;
  }
  std::string Texto(const std::string& caminho) const {
    TOrvoXmlNode* no = No(caminho);
    return no ? no->Content() : "<ausente>";
  }
  std::string Filhos(const std::string& caminho) const {
    return NomesDosFilhos(caminho.empty() ? doc.Root() : No(caminho));
  }
  int Quantos(const std::string& caminho, const std::string& nome) const {
    TOrvoXmlNode* no = caminho.empty() ? doc.Root() : No(caminho);
    return no ? static_cast<int>(no->Childrens().FindAllAnyNs(nome).size()) : -1;
  }

  static std::string NomesDosFilhos(const TOrvoXmlNode* no) {
    if (!no) return "<ausente>";
    std::string nomes;
    for (TOrvoXmlNode* filho : no->Childrens()) {
      if (filho->NodeType() != dfe::TOrvoXmlNodeType::ntElement) continue;
      nomes += (nomes.empty() ? "" : " ") + filho->LocalName();
    }
    return nomes;
  }
};

std::string Alertas(const TCTeXmlWriter& writer) {
  std::string r;
  for (const auto& a : writer.ListaDeAlertas) r += a + "\n";
  return r;
}

int ContarAlertas(const TCTeXmlWriter& writer, const std::string& trecho) {
  int n = 0;
  for (const auto& a : writer.ListaDeAlertas) n += a.find(trecho) != std::string::npos;
  return n;
}

// The process-wide zone setting for the test's length; the host's zone again afterwards.
class ZonaDoDocumento {
 public:
  explicit ZonaDoDocumento(foundation::TTimeZoneModoDeteccao modo, const char* fixo = "") {
    foundation::TTimeZoneConf& conf = foundation::ObterTimeZoneConf();
    conf.SetModoDeteccao(modo);
    if (modo == foundation::tzManual) conf.SetTimeZoneStr(fixo);
  }
  ~ZonaDoDocumento() { foundation::ObterTimeZoneConf().SetModoDeteccao(foundation::tzSistema); }
};

// The same key with a wrong check digit.
std::string ChaveErrada(int numero) {
  std::string chave = ChaveCTe(numero);
  chave.back() = static_cast<char>('0' + (chave.back() - '0' + 1) % 10);
  return chave;
}

class CTeXmlWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { PreencherCTe(cte); }
  ZonaDoDocumento zona{foundation::tzVUD};
  TCTe cte;
  TCTeXmlWriter writer{cte};
};

// ---- Key, roots and protocol -------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, TheKeyAndWhatItFixesInTheDocumentForEachModel) {
  const struct Caso {
    const char* nome;
    int modelo;
    TqzteTipoCTe tpCTe;
    const char* raiz;
    bool versaoNaRaiz;
  } casos[] = {
      {"CT-e", 57, TqzteTipoCTe::tcNormal, "CTe", false},
      {"GTV-e", 64, TqzteTipoCTe::tcGTVe, "GTVe", true},
      {"CT-e OS", 67, TqzteTipoCTe::tcNormal, "CTeOS", true},
      {"CT-e simplificado", 57, TqzteTipoCTe::tcCTeSimp, "CTeSimp", false},
      {"substituto do simplificado", 57, TqzteTipoCTe::tcSubstCTeSimpl, "CTeSimp", false},
      {"modelo desconhecido", 58, TqzteTipoCTe::tcNormal, "CTe", false},
  };
  for (const Caso& c : casos) {
    TCTe doc;
    PreencherCTe(doc);
    doc.ide.modelo = c.modelo;
    doc.ide.tpCTe = c.tpCTe;
    TCTeXmlWriter w(doc);
    Escrita e(w);
    const std::string& id = doc.infCTe.Id;
    ASSERT_EQ(id.size(), 47u) << c.nome;
    const std::string chave = id.substr(3);
    EXPECT_EQ(id.substr(0, 3), "CTe") << c.nome;
    EXPECT_EQ(chave.substr(0, 25), "24210231626841000132" + std::to_string(c.modelo) + "001") << c.nome;
    EXPECT_EQ(chave.substr(25, 10), "0000007811") << c.nome;
    EXPECT_EQ(chave.substr(35, 8), "74640125") << c.nome;
    EXPECT_EQ(chave.back() - '0', DigitoVerificador(chave.substr(0, 43))) << c.nome;
    EXPECT_EQ(doc.ide.cDV, chave.back() - '0') << c.nome;
    EXPECT_EQ(w.ObterNomeArquivo(), chave + "-cte.xml") << c.nome;
    EXPECT_EQ(e.doc.Root()->LocalName(), c.raiz) << c.nome;
    EXPECT_EQ(e.doc.Root()->Attributes().GetItem("versao") != nullptr, c.versaoNaRaiz) << c.nome;
    EXPECT_EQ(dfe::ConteudoDoAtributo(e.No("infCte")->Attributes().GetItem("Id")), id) << c.nome;
    EXPECT_EQ(dfe::ConteudoDoAtributo(e.No("infCte")->Attributes().GetItem("versao")), "4.00") << c.nome;
    EXPECT_EQ(e.Texto("infCte/ide/cDV"), chave.substr(43)) << c.nome;
    EXPECT_EQ(e.Texto("infCte/ide/mod"), std::to_string(c.modelo)) << c.nome;
    EXPECT_FALSE(w.GerarXml()) << c.nome;
  }
}

TEST_F(CTeXmlWriterTest, AMissingNumericCodeIsDrawnOnceAndABelowMinusOneCodeIsZero) {
  for (const int cCT : {0, -1}) {
    cte.ide.cCT = cCT;
    Escrita primeira(writer);
    const std::string id = cte.infCTe.Id;
    EXPECT_NE(cte.ide.cCT, cCT);
    EXPECT_EQ(id.substr(38, 8), std::string(8 - std::to_string(cte.ide.cCT).size(), '0') + std::to_string(cte.ide.cCT));
    EXPECT_EQ(primeira.Texto("infCte/ide/cCT"), id.substr(38, 8));
    Escrita segunda(writer);
    EXPECT_EQ(cte.infCTe.Id, id) << "a second write keeps the drawn code";
  }
  cte.ide.cCT = -5;
  Escrita e(writer);
  EXPECT_EQ(cte.infCTe.Id.substr(38, 8), "00000000");
  EXPECT_EQ(cte.ide.cCT, 0);
  EXPECT_EQ(e.Texto("infCte/ide/cCT"), "00000000");
  EXPECT_EQ(cte.ide.cDV, DigitoVerificador(cte.infCTe.Id.substr(3, 43)));
}

TEST_F(CTeXmlWriterTest, AnAuthorisedDocumentGoesInsideTheWrapperOfItsModelWithItsProtocol) {
  const struct {
    int modelo;
    TqzteTipoCTe tpCTe;
    const char* wrapper;
    const char* documento;
  } casos[] = {
      {57, TqzteTipoCTe::tcNormal, "cteProc", "CTe"},
      {64, TqzteTipoCTe::tcGTVe, "GTVeProc", "GTVe"},
      {67, TqzteTipoCTe::tcNormal, "cteOSProc", "CTeOS"},
      {57, TqzteTipoCTe::tcCTeSimp, "cteSimpProc", "CTeSimp"},
  };
  for (const double versao : {2.00, 4.00}) {
    for (const auto& c : casos) {
      TCTe doc;
      PreencherCTe(doc);
      doc.infCTe.versao = versao;
      doc.ide.modelo = c.modelo;
      doc.ide.tpCTe = c.tpCTe;
      TProcCTe& p = doc.procCTe;
      p.tpAmb = TOrvoTipoAmbiente::taHomologacao;
      p.verAplic = "RN20210201";
      p.chCTe = "24210231626841000132570010000007811746401259";
      p.dhRecbto = rtl::EncodeDateTime(2021, 2, 8, 3, 0, 12, 0);
      p.nProt = "324210000012345";
      p.digVal = "tGvhYQhX3ZiB2wFhQCPqk/n0wZY=";
      p.cStat = 100;
      p.xMotivo = "Autorizado o uso do CT-e";
      TCTeXmlWriter w(doc);
      Escrita e(w);
      EXPECT_EQ(e.doc.Root()->LocalName(), c.wrapper);
      EXPECT_EQ(e.Filhos(""), std::string(c.documento) + " protCTe") << c.wrapper;
      EXPECT_EQ(dfe::ConteudoDoAtributo(e.doc.Root()->Attributes().GetItem("versao")), versao == 2.00 ? "2.00" : "4.00");
      EXPECT_EQ(dfe::ConteudoDoAtributo(e.No("protCTe")->Attributes().GetItem("versao")),
                versao == 2.00 ? "2.00" : "4.00");
      EXPECT_EQ(e.Filhos("protCTe/infProt"), "tpAmb verAplic chCTe dhRecbto nProt digVal cStat xMotivo");
      EXPECT_EQ(e.Texto("protCTe/infProt/tpAmb"), "2");
      EXPECT_EQ(e.Texto("protCTe/infProt/chCTe"), p.chCTe);
      // The receipt time carries the issuer state's zone in every layout.
      EXPECT_EQ(e.Texto("protCTe/infProt/dhRecbto"), "2021-02-08T03:00:12-03:00") << c.wrapper << versao;
      EXPECT_EQ(e.Texto("protCTe/infProt/cStat"), "100");
      EXPECT_EQ(e.Texto("protCTe/infProt/xMotivo"), p.xMotivo);
    }
  }
  Escrita semProtocolo(writer);
  EXPECT_EQ(semProtocolo.doc.Root()->LocalName(), "CTe");
  EXPECT_EQ(semProtocolo.Filhos(""), "infCte");
}

// ---- Date-times and zones ----------------------------------------------------------------------

TEST(CTeXmlWriterDataHora, TheIssueDateCarriesTheZoneFrom300OnUnderAnyHostZone) {
  const struct {
    foundation::TTimeZoneModoDeteccao modo;
    const char* fixo;
    int cUF;
    double versao;
    const char* dhEmi;
  } casos[] = {
      {foundation::tzManual, "-04:00", 24, 3.00, "2021-02-08T03:00:00-04:00"},
      {foundation::tzManual, "-04:00", 24, 4.00, "2021-02-08T03:00:00-04:00"},
      {foundation::tzManual, "-04:00", 24, 2.00, "2021-02-08T03:00:00"},
      {foundation::tzVUD, "", 24, 4.00, "2021-02-08T03:00:00-03:00"},
      {foundation::tzVUD, "", 13, 4.00, "2021-02-08T03:00:00-04:00"},
      {foundation::tzVUD, "", 12, 3.00, "2021-02-08T03:00:00-05:00"},
      {foundation::tzVUD, "", 13, 2.00, "2021-02-08T03:00:00"},
  };
  for (const char* zonaDoHost : {"America/Sao_Paulo", "Asia/Tokyo", "UTC"}) {
    testing::WithTimeZone(zonaDoHost, [&] {
      for (const auto& c : casos) {
        ZonaDoDocumento zona(c.modo, c.fixo);
        TCTe cte;
        PreencherCTe(cte);
        cte.ide.cUF = c.cUF;
        cte.infCTe.versao = c.versao;
        cte.ide.tpEmis = TOrvoTipoEmissao::teFSDA;
        cte.ide.dhCont = cte.ide.dhEmi;
        cte.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
        TCTeXmlWriter w(cte);
        Escrita e(w);
        EXPECT_EQ(e.Texto("infCte/ide/dhEmi"), c.dhEmi) << zonaDoHost << " " << c.cUF << " " << c.versao;
        EXPECT_EQ(e.Texto("infCte/ide/dhCont"), c.dhEmi) << zonaDoHost << " " << c.cUF << " " << c.versao;
        EXPECT_EQ(ContarAlertas(w, "dhEmi"), 0) << Alertas(w);
      }
    });
  }
  // The GTV-e's departure and arrival always carry the zone, also in 2.00.
  ZonaDoDocumento zona(foundation::tzManual, "-04:00");
  TCTe gtve;
  PreencherCTe(gtve);
  gtve.infCTe.versao = 2.00;
  gtve.ide.modelo = 64;
  gtve.ide.dhSaidaOrig = rtl::EncodeDateTime(2021, 2, 8, 7, 30, 0, 0);
  gtve.ide.dhChegadaDest = rtl::EncodeDateTime(2021, 2, 8, 18, 5, 9, 0);
  TCTeXmlWriter w(gtve);
  Escrita e(w);
  EXPECT_EQ(e.Texto("infCte/ide/dhSaidaOrig"), "2021-02-08T07:30:00-04:00");
  EXPECT_EQ(e.Texto("infCte/ide/dhChegadaDest"), "2021-02-08T18:05:09-04:00");
}

// ---- Identification ----------------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, IdentificationFieldByField) {
  cte.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  cte.ide.indGlobalizado = TIndicador::tiSim;
  cte.ide.xDetRetira = "RETIRA NO DEPOSITO";
  Escrita e(writer);
  const struct {
    const char* campo;
    const char* valor;
  } casos[] = {
      {"cUF", "24"},        {"cCT", "74640125"},
      {"CFOP", "6353"},     {"natOp", "PREST SERV TRANSP ESTABELECIMENTO COMERCIAL"},
      {"mod", "57"},        {"serie", "1"},
      {"nCT", "781"},       {"dhEmi", "2021-02-08T03:00:00-03:00"},
      {"tpImp", "1"},       {"tpEmis", "1"},
      {"tpAmb", "2"},       {"tpCTe", "0"},
      {"procEmi", "0"},     {"verProc", "1.0.0"},
      {"indGlobalizado", "1"}, {"cMunEnv", "2408003"},
      {"xMunEnv", "MOSSORO"}, {"UFEnv", "RN"},
      {"modal", "01"},      {"tpServ", "0"},
      {"cMunIni", "2408003"}, {"xMunIni", "MOSSORO"},
      {"UFIni", "RN"},      {"cMunFim", "1100304"},
      {"xMunFim", "VILHENA"}, {"UFFim", "RO"},
      {"retira", "1"},      {"xDetRetira", "RETIRA NO DEPOSITO"},
      {"indIEToma", "1"},   {"toma3/toma", "3"},
  };
  for (const auto& c : casos) EXPECT_EQ(e.Texto(std::string("infCte/ide/") + c.campo), c.valor) << c.campo;
  EXPECT_EQ(Alertas(writer), "");
}

// Which identification fields each model and layout writes, in order.
TEST_F(CTeXmlWriterTest, TheIdentificationOfEachModelAndLayout) {
  const struct Caso {
    const char* nome;
    int modelo;
    TqzteTipoCTe tpCTe;
    double versao;
    const char* filhos;
  } casos[] = {
      {"CT-e 4.00", 57, TqzteTipoCTe::tcNormal, 4.00,
       "cUF cCT CFOP natOp mod serie nCT dhEmi tpImp tpEmis cDV tpAmb tpCTe procEmi verProc cMunEnv xMunEnv UFEnv "
       "modal tpServ cMunIni xMunIni UFIni cMunFim xMunFim UFFim retira indIEToma toma3"},
      {"CT-e 2.00", 57, TqzteTipoCTe::tcNormal, 2.00,
       "cUF cCT CFOP natOp forPag mod serie nCT dhEmi tpImp tpEmis cDV tpAmb tpCTe procEmi verProc cMunEnv xMunEnv "
       "UFEnv modal tpServ cMunIni xMunIni UFIni cMunFim xMunFim UFFim retira toma03"},
      {"CT-e OS 4.00", 67, TqzteTipoCTe::tcNormal, 4.00,
       "cUF cCT CFOP natOp mod serie nCT dhEmi tpImp tpEmis cDV tpAmb tpCTe procEmi verProc cMunEnv xMunEnv UFEnv "
       "modal tpServ indIEToma cMunIni xMunIni UFIni cMunFim xMunFim UFFim infPercurso"},
      {"GTV-e 4.00", 64, TqzteTipoCTe::tcGTVe, 4.00,
       "cUF cCT CFOP natOp mod serie nCT dhEmi tpImp tpEmis cDV tpAmb tpCTe verProc cMunEnv xMunEnv UFEnv modal "
       "tpServ indIEToma dhSaidaOrig dhChegadaDest toma"},
      {"simplificado 4.00", 57, TqzteTipoCTe::tcCTeSimp, 4.00,
       "cUF cCT CFOP natOp mod serie nCT dhEmi tpImp tpEmis cDV tpAmb tpCTe procEmi verProc cMunEnv xMunEnv UFEnv "
       "modal tpServ UFIni UFFim retira"},
  };
  for (const Caso& c : casos) {
    TCTe doc;
    PreencherCTe(doc);
    doc.ide.modelo = c.modelo;
    doc.ide.tpCTe = c.tpCTe;
    doc.infCTe.versao = c.versao;
    doc.ide.infPercurso.New()->UFPer = "PB";
    TCTeXmlWriter w(doc);
    Escrita e(w);
    EXPECT_EQ(e.Filhos("infCte/ide"), c.filhos) << c.nome;
  }

  // A CT-e OS without route writes none of its places and no alert for them; a CT-e without
  // them gets empty required fields with alerts.
  for (const int modelo : {67, 57}) {
    TCTe doc;
    PreencherCTe(doc);
    doc.ide.modelo = modelo;
    doc.ide.cMunIni = doc.ide.cMunFim = 0;
    doc.ide.xMunIni = doc.ide.xMunFim = doc.ide.UFIni = doc.ide.UFFim = "";
    TCTeXmlWriter w(doc);
    Escrita e(w);
    if (modelo == 67) {
      EXPECT_EQ(e.No("infCte/ide/cMunIni"), nullptr);
      EXPECT_EQ(ContarAlertas(w, "Ini("), 0) << Alertas(w);
    } else {
      EXPECT_EQ(e.Texto("infCte/ide/cMunIni"), "0000000");
      EXPECT_EQ(e.Texto("infCte/ide/xMunIni"), "");
      EXPECT_EQ(ContarAlertas(w, "ID:#028/cMunIni(Código do Município onde o CT-e está sendo emitido) - Conteúdo "
                                 "inválido."),
                1)
          << Alertas(w);
      EXPECT_EQ(ContarAlertas(w, "ID:#029/xMunIni(Nome do município) - Nenhum valor informado."), 1) << Alertas(w);
      EXPECT_EQ(ContarAlertas(w, "ID:#030/UFIni(Sigla da UF) - Conteúdo inválido."), 1) << Alertas(w);
    }
  }
}

TEST_F(CTeXmlWriterTest, ContingencyFieldsOnlyForFSDAAndTheGlobalizedFlagOnlyWhenSet) {
  const struct {
    TOrvoTipoEmissao tpEmis;
    TIndicador indGlobalizado;
    double versao;
    bool contingencia;
    bool globalizado;
  } casos[] = {
      {TOrvoTipoEmissao::teNormal, TIndicador::tiNao, 3.00, false, false},
      {TOrvoTipoEmissao::teContingencia, TIndicador::tiSim, 3.00, false, true},
      {TOrvoTipoEmissao::teFSDA, TIndicador::tiSim, 2.00, true, false},
      {TOrvoTipoEmissao::teFSDA, TIndicador::tiNao, 4.00, true, false},
  };
  for (const auto& c : casos) {
    const int caso = static_cast<int>(&c - casos);
    cte.ide.tpEmis = c.tpEmis;
    cte.ide.indGlobalizado = c.indGlobalizado;
    cte.infCTe.versao = c.versao;
    cte.ide.dhCont = rtl::EncodeDateTime(2021, 2, 8, 2, 0, 0, 0);
    cte.ide.xJust = "SEFAZ FORA DO AR HA DUAS HORAS";
    Escrita e(writer);
    EXPECT_EQ(e.No("infCte/ide/dhCont") != nullptr, c.contingencia) << caso;
    EXPECT_EQ(e.Texto("infCte/ide/xJust"), c.contingencia ? cte.ide.xJust : "<ausente>") << caso;
    EXPECT_EQ(e.Texto("infCte/ide/indGlobalizado"), c.globalizado ? "1" : "<ausente>") << caso;
  }
}

TEST_F(CTeXmlWriterTest, GovernmentPurchaseOnlyWithAReducer) {
  TgCompraGovReduzido& g = cte.ide.gCompraGov;
  g.tpEnteGov = TtpEnteGov::tcgMunicipios;
  g.tpOperGov = dfe::TtpOperGov::togFornecimento;
  g.refDFe.New()->refDFeAnt = kChaveNFe;
  Escrita sem(writer);
  EXPECT_EQ(sem.No("infCte/ide/gCompraGov"), nullptr);

  g.pRedutor = 12.5;
  Escrita com(writer);
  EXPECT_EQ(com.Filhos("infCte/ide/gCompraGov"), "tpEnteGov pRedutor tpOperGov refDFeAnt");
  EXPECT_EQ(com.Texto("infCte/ide/gCompraGov/tpEnteGov"), "4");
  EXPECT_EQ(com.Texto("infCte/ide/gCompraGov/pRedutor"), "12.5000");
  EXPECT_EQ(com.Texto("infCte/ide/gCompraGov/refDFeAnt"), kChaveNFe);
}

// ---- Complement ----------------------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, TheComplementIsLeftOutWhenAllItWouldWriteIsEmpty) {
  TCompl& c = cte.compl_;
  c.Entrega.TipoData = TqzteTipoDataPeriodo::tdSemData;
  c.Entrega.TipoHora = TqzteTipoHorarioIntervalo::thNaoInformado;
  c.xCaracAd = "   ";
  Escrita vazio(writer);
  EXPECT_EQ(vazio.No("infCte/compl"), nullptr);

  // xEmi is not part of the simplified CT-e; origCalc only of the CT-e.
  const struct {
    const char* nome;
    int modelo;
    TqzteTipoCTe tpCTe;
    bool comXEmi;
    bool comOrigCalc;
  } casos[] = {
      {"CT-e", 57, TqzteTipoCTe::tcNormal, true, true},
      {"CT-e OS", 67, TqzteTipoCTe::tcNormal, true, false},
      {"simplificado", 57, TqzteTipoCTe::tcCTeSimp, false, false},
  };
  for (const auto& k : casos) {
    TCTe doc;
    PreencherCTe(doc);
    doc.ide.modelo = k.modelo;
    doc.ide.tpCTe = k.tpCTe;
    TCTeXmlWriter w(doc);
    doc.compl_.xEmi = "JOAO";
    EXPECT_EQ(Escrita(w).No("infCte/compl") != nullptr, k.comXEmi) << k.nome;
    doc.compl_.xEmi.clear();
    doc.compl_.origCalc = "MOSSORO";
    EXPECT_EQ(Escrita(w).No("infCte/compl") != nullptr, k.comOrigCalc) << k.nome;
  }
}

TEST_F(CTeXmlWriterTest, ComplementFieldsFlowDeliveryAndObservations) {
  TCompl& c = cte.compl_;
  c.xCaracAd = "ENTREGA RAPIDA";
  c.xEmi = "JOAO";
  c.fluxo.xOrig = "MOS";
  c.fluxo.pass.New()->xPass = "NAT";
  c.fluxo.xDest = "VLH";
  c.Entrega.TipoData = TqzteTipoDataPeriodo::tdNoPeriodo;
  c.Entrega.noPeriodo.tpPer = TqzteTipoDataPeriodo::tdNoPeriodo;
  c.Entrega.noPeriodo.dIni = rtl::EncodeDate(2021, 2, 10);
  c.Entrega.noPeriodo.dFim = rtl::EncodeDate(2021, 2, 12);
  c.Entrega.TipoHora = TqzteTipoHorarioIntervalo::thNoIntervalo;
  c.Entrega.noInter.tpHor = TqzteTipoHorarioIntervalo::thNoIntervalo;
  c.Entrega.noInter.hIni = rtl::EncodeTime(8, 0, 0, 0);
  c.Entrega.noInter.hFim = rtl::EncodeTime(17, 30, 5, 0);
  c.origCalc = "MOSSORO";
  c.xObs = "CARGA FRAGIL";
  TObsContCollectionItem& obs = *c.ObsCont.New();
  obs.xCampo = " PEDIDO ";
  obs.xTexto = "4512";
  c.ObsFisco.New()->xTexto = "SEM CAMPO";
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/compl"), "xCaracAd xEmi fluxo Entrega origCalc xObs ObsCont ObsFisco");
  EXPECT_EQ(e.Filhos("infCte/compl/fluxo"), "xOrig pass xDest");
  EXPECT_EQ(e.Texto("infCte/compl/fluxo/pass/xPass"), "NAT");
  EXPECT_EQ(e.Filhos("infCte/compl/Entrega"), "noPeriodo noInter");
  EXPECT_EQ(e.Texto("infCte/compl/Entrega/noPeriodo/tpPer"), "4");
  EXPECT_EQ(e.Texto("infCte/compl/Entrega/noPeriodo/dIni"), "2021-02-10");
  EXPECT_EQ(e.Texto("infCte/compl/Entrega/noPeriodo/dFim"), "2021-02-12");
  EXPECT_EQ(e.Texto("infCte/compl/Entrega/noInter/tpHor"), "4");
  EXPECT_EQ(e.Texto("infCte/compl/Entrega/noInter/hIni"), "08:00:00");
  EXPECT_EQ(e.Texto("infCte/compl/Entrega/noInter/hFim"), "17:30:05");
  // The attribute keeps the field name as given; its checks trim it.
  EXPECT_EQ(dfe::ConteudoDoAtributo(e.No("infCte/compl/ObsCont")->Attributes().GetItem("xCampo")), "PEDIDO");
  EXPECT_NE(e.xml.find("<ObsCont xCampo=\" PEDIDO \">"), std::string::npos) << e.xml;
  EXPECT_EQ(e.Texto("infCte/compl/ObsCont/xTexto"), "4512");
  EXPECT_EQ(Alertas(writer),
            "TAG:<xCampo> ID:ZO5/xCampo(Identificação do Campo) - Nenhum valor informado.\n");

  // The group of each kind of date and time, with the sub-group's own code.
  const struct {
    TqzteTipoDataPeriodo data;
    TqzteTipoHorarioIntervalo hora;
    const char* filhos;
    const char* dataFilhos;
    const char* horaFilhos;
  } tipos[] = {
      {TqzteTipoDataPeriodo::tdSemData, TqzteTipoHorarioIntervalo::thSemHorario, "semData semHora", "tpPer", "tpHor"},
      {TqzteTipoDataPeriodo::tdAteData, TqzteTipoHorarioIntervalo::thApartirHorario, "comData comHora",
       "tpPer dProg", "tpHor hProg"},
  };
  for (const auto& t : tipos) {
    c.Entrega.TipoData = t.data;
    c.Entrega.TipoHora = t.hora;
    c.Entrega.comData.tpPer = TqzteTipoDataPeriodo::tdNaData;
    c.Entrega.comData.dProg = rtl::EncodeDate(2021, 2, 11);
    c.Entrega.comHora.tpHor = TqzteTipoHorarioIntervalo::thNoHorario;
    c.Entrega.comHora.hProg = rtl::EncodeTime(14, 0, 0, 0);
    Escrita k(writer);
    EXPECT_EQ(k.Filhos("infCte/compl/Entrega"), t.filhos);
    const std::string grupoData = std::string("infCte/compl/Entrega/") + (t.data == TqzteTipoDataPeriodo::tdSemData ? "semData" : "comData");
    const std::string grupoHora = std::string("infCte/compl/Entrega/") + (t.hora == TqzteTipoHorarioIntervalo::thSemHorario ? "semHora" : "comHora");
    EXPECT_EQ(k.Filhos(grupoData), t.dataFilhos);
    EXPECT_EQ(k.Filhos(grupoHora), t.horaFilhos);
    if (t.data == TqzteTipoDataPeriodo::tdAteData) {
      EXPECT_EQ(k.Texto(grupoData + "/tpPer"), "1");
      EXPECT_EQ(k.Texto(grupoData + "/dProg"), "2021-02-11");
      EXPECT_EQ(k.Texto(grupoHora + "/tpHor"), "1");
      EXPECT_EQ(k.Texto(grupoHora + "/hProg"), "14:00:00");
    }
  }
}

TEST_F(CTeXmlWriterTest, ObservationListsOverTheirMaximumAreWrittenWholeWithOneAlert) {
  for (int i = 0; i < 11; ++i) {
    TObsContCollectionItem& o = *cte.compl_.ObsCont.New();
    o.xCampo = i == 0 ? "CAMPO COM VINTE E UM " : "CAMPO";
    o.xTexto = "TEXTO";
    TObsContCollectionItem& f = *cte.compl_.ObsFisco.New();
    f.xCampo = "FISCO";
    f.xTexto = "TEXTO";
  }
  cte.compl_.ObsCont[0]->xCampo = "CAMPO COM VINTE E UM.";
  Escrita e(writer);
  EXPECT_EQ(e.Quantos("infCte/compl", "ObsCont"), 11);
  EXPECT_EQ(e.Quantos("infCte/compl", "ObsFisco"), 11);
  EXPECT_EQ(Alertas(writer),
            "TAG:<xCampo> ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido.\n"
            "TAG:<ObsCont> ID:F01/ObsCont(Observações de interesse do Contribuite) - Número de ocorrências maior "
            "que o máximo permitido - Máximo 10.\n"
            "TAG:<ObsFisco> ID:F01/ObsFisco(Observações de interesse do Fisco) - Número de ocorrências maior que o "
            "máximo permitido - Máximo 10.\n");
  EXPECT_NE(e.xml.find("xCampo=\"CAMPO COM VINTE E UM.\""), std::string::npos);
}

// ---- Issuer and takers ---------------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, IssuerFieldByFieldAndByModel) {
  cte.emit.IEST = "12.345.678";
  cte.emit.xFant = "RJT TRANSPORTES";
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/emit"), "CNPJ IE IEST xNome xFant enderEmit CRT");
  EXPECT_EQ(e.Texto("infCte/emit/CNPJ"), "31626841000132");
  EXPECT_EQ(e.Texto("infCte/emit/IE"), "205015425");
  EXPECT_EQ(e.Texto("infCte/emit/IEST"), "12345678");
  EXPECT_EQ(e.Texto("infCte/emit/CRT"), "3");
  EXPECT_EQ(e.Filhos("infCte/emit/enderEmit"), "xLgr nro xBairro cMun xMun CEP UF fone");
  EXPECT_EQ(e.Texto("infCte/emit/enderEmit/CEP"), "59612120");
  EXPECT_EQ(e.Texto("infCte/emit/enderEmit/fone"), "8433216364");
  EXPECT_EQ(Alertas(writer), "");

  const struct {
    const char* nome;
    int modelo;
    TqzteTipoCTe tpCTe;
    double versao;
    TCRT CRT;
    const char* filhos;
    const char* alerta;
  } casos[] = {
      {"GTV-e", 64, TqzteTipoCTe::tcGTVe, 4.00, TCRT::crtRegimeNormal, "CNPJ IE xNome xFant enderEmit", ""},
      {"CT-e OS", 67, TqzteTipoCTe::tcNormal, 4.00, TCRT::crtRegimeNormal, "CNPJ IE xNome xFant enderEmit CRT", ""},
      {"CT-e 3.00 sem CRT", 57, TqzteTipoCTe::tcNormal, 3.00, TCRT::crtNenhum, "CNPJ IE IEST xNome xFant enderEmit",
       ""},
      {"CT-e 2.00", 57, TqzteTipoCTe::tcNormal, 2.00, TCRT::crtRegimeNormal, "CNPJ IE xNome xFant enderEmit CRT", ""},
      {"CT-e 4.00 sem CRT", 57, TqzteTipoCTe::tcNormal, 4.00, TCRT::crtNenhum,
       "CNPJ IE IEST xNome xFant enderEmit CRT",
       "TAG:<CRT> ID:#103/CRT(Código do Regime Tributário) - Nenhum valor informado.\n"},
  };
  for (const auto& c : casos) {
    cte.ide.modelo = c.modelo;
    cte.ide.tpCTe = c.tpCTe;
    cte.infCTe.versao = c.versao;
    cte.emit.CRT = c.CRT;
    Escrita k(writer);
    EXPECT_EQ(k.Filhos("infCte/emit"), c.filhos) << c.nome;
    EXPECT_EQ(ContarAlertas(writer, "CRT"), c.alerta[0] ? 1 : 0) << c.nome << Alertas(writer);
    if (c.alerta[0]) {
      EXPECT_NE(Alertas(writer).find(c.alerta), std::string::npos) << Alertas(writer);
    }
  }
}

TEST_F(CTeXmlWriterTest, TheIndicatedAndTheOtherTaker) {
  const struct Caso {
    const char* nome;
    int modelo;
    double versao;
    const char* IE;
    const char* xNome;
    const char* filhosIde;  // the taker groups at the end of ide
  } casos[] = {
      {"indicado", 57, 4.00, "", "", "toma3"},
      {"indicado 2.00", 57, 2.00, "", "", "toma03"},
      {"indicado GTV-e", 64, 4.00, "", "", "toma"},
      {"outro", 57, 4.00, "", "TOMADOR LTDA", "toma4"},
      {"outro com IE e sem nome", 57, 4.00, "ISENTO", "", "toma3 toma4"},
      {"outro GTV-e", 64, 4.00, "", "TOMADOR LTDA", "tomaTerceiro"},
  };
  for (const Caso& c : casos) {
    TCTe doc;
    PreencherCTe(doc);
    doc.ide.modelo = c.modelo;
    if (c.modelo == 64) doc.ide.tpCTe = TqzteTipoCTe::tcGTVe;
    doc.infCTe.versao = c.versao;
    TToma4& t = doc.ide.toma4;
    t.IE = c.IE;
    t.xNome = c.xNome;
    t.toma = TqzteTomador::tmOutros;
    t.CNPJCPF = "123.456.789-09";
    t.enderToma = {"RUA A", "1", "", "CENTRO", 2408003, "MOSSORO", 59600000, "RN", 0, ""};
    TCTeXmlWriter w(doc);
    Escrita e(w);
    std::string fim = e.Filhos("infCte/ide");
    const size_t pos = fim.find(" toma");
    EXPECT_EQ(pos == std::string::npos ? "" : fim.substr(pos + 1), c.filhosIde) << c.nome;
    if (std::string(c.filhosIde).find("toma4") != std::string::npos) {
      EXPECT_EQ(e.Filhos("infCte/ide/toma4"), std::string("toma CPF ") + (c.IE[0] ? "IE " : "") + "xNome enderToma")
          << c.nome;
      EXPECT_EQ(e.Texto("infCte/ide/toma4/toma"), "4");
      EXPECT_EQ(e.Texto("infCte/ide/toma4/CPF"), "12345678909");
      EXPECT_EQ(doc.ide.toma4.enderToma.cPais, 1058) << "a taker without country is Brazilian";
      EXPECT_EQ(e.Texto("infCte/ide/toma4/enderToma/cPais"), "1058");
    }
  }

  // A taker abroad.
  TToma4& t = cte.ide.toma4;
  t.xNome = "FOREIGN CARRIER INC";
  t.CNPJCPF = "31626841000132";
  t.enderToma = {"MAIN STREET", "100", "", "DOWNTOWN", 4108403, "MIAMI", 0, "FL", 2496, "ESTADOS UNIDOS"};
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/ide/toma4"), "toma CNPJ xNome enderToma");
  EXPECT_EQ(e.Texto("infCte/ide/toma4/CNPJ"), "00000000000000");
  EXPECT_EQ(e.Filhos("infCte/ide/toma4/enderToma"), "xLgr nro xBairro cMun xMun CEP UF cPais xPais");
  EXPECT_EQ(e.Texto("infCte/ide/toma4/enderToma/cMun"), "9999999");
  EXPECT_EQ(e.Texto("infCte/ide/toma4/enderToma/xMun"), "EXTERIOR");
  EXPECT_EQ(e.Texto("infCte/ide/toma4/enderToma/UF"), "EX");
  EXPECT_EQ(e.Texto("infCte/ide/toma4/enderToma/CEP"), "00000000");
  EXPECT_EQ(e.Texto("infCte/ide/toma4/enderToma/cPais"), "2496");
  EXPECT_EQ(e.Texto("infCte/ide/toma4/enderToma/xPais"), "ESTADOS UNIDOS");
  EXPECT_EQ(Alertas(writer), "");
}

TEST_F(CTeXmlWriterTest, TheTakerOfTheCTeOSAndOfTheSimplifiedCTe) {
  TToma& t = cte.toma;
  t.CNPJCPF = "01318353000105";
  t.IE = "ISENTO";
  t.xNome = "L T DE SOUSA E CIA LTDA";
  t.fone = "(69) 3321-0000";
  t.Toma = TqzteTomador::tmDestinatario;
  t.indIEToma = TindIEDest::inIsento;
  t.ISUF = "123456789";
  t.enderToma = {"AVENIDA B", "10", "", "CENTRO", 1100304, "VILHENA", 76980000, "RO", 0, ""};
  cte.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  const struct {
    const char* nome;
    int modelo;
    TqzteTipoCTe tpCTe;
    const char* filhos;
    const char* xNome;
  } casos[] = {
      {"CT-e OS", 67, TqzteTipoCTe::tcNormal, "CNPJ IE xNome fone enderToma", "L T DE SOUSA E CIA LTDA"},
      {"simplificado", 57, TqzteTipoCTe::tcCTeSimp, "toma indIEToma CNPJ IE xNome fone enderToma",
       "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"},
  };
  for (const auto& c : casos) {
    cte.ide.modelo = c.modelo;
    cte.ide.tpCTe = c.tpCTe;
    t.enderToma.cPais = 0;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos("infCte/toma"), c.filhos) << c.nome;
    EXPECT_EQ(e.Texto("infCte/toma/IE"), "ISENTO") << c.nome;
    EXPECT_EQ(e.Texto("infCte/toma/xNome"), c.xNome) << c.nome;
    EXPECT_EQ(e.Texto("infCte/toma/fone"), "6933210000") << c.nome;
    EXPECT_EQ(t.enderToma.cPais, 1058) << c.nome;
  }
  EXPECT_EQ(Escrita(writer).Texto("infCte/toma/toma"), "3");
  EXPECT_EQ(Escrita(writer).Texto("infCte/toma/indIEToma"), "2");
  t.IE = " ";
  t.xNome = "";
  EXPECT_EQ(Escrita(writer).No("infCte/toma"), nullptr);
}

TEST_F(CTeXmlWriterTest, StateRegistrationIsWrittenAsDigitsOrISENTOAndCheckedOnRequest) {
  const struct {
    const char* IE;
    bool validar;
    const char* escrito;
    bool alerta;
  } casos[] = {
      {"ISENTO", false, "ISENTO", false},
      {" ISENTO ", false, "ISENTO", false},
      {"20.501.542-5", false, "205015425", false},
      {"20.501.542-5", true, "205015425", false},
      {"20.501.542-6", true, "205015426", true},
      {"", false, "<ausente>", false},
      {"", true, "<ausente>", false},
  };
  for (const auto& c : casos) {
    cte.rem.IE = c.IE;
    writer.Opcoes().ValidarInscricoes = c.validar;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infCte/rem/IE"), c.escrito) << c.IE;
    EXPECT_EQ(ContarAlertas(writer, "ID:#041/IE(Inscrição Estadual) - Conteúdo inválido."), c.alerta ? 1 : 0)
        << c.IE << Alertas(writer);
  }
}

// ---- Parties -----------------------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, PartiesFieldByField) {
  cte.rem.xFant = "RJT";
  cte.rem.fone = "(84) 9883-3888";
  cte.rem.email = "rem@exemplo.com.br";
  cte.dest.ISUF = "200400401";
  TExped& ex = cte.exped;
  ex.CNPJCPF = "123.456.789-09";
  ex.xNome = "JOSE DA SILVA";
  ex.enderExped = {"RUA C", "7", "FUNDOS", "CENTRO", 2408003, "MOSSORO", 59600000, "RN", 1058, "BRASIL"};
  TReceb& rb = cte.receb;
  rb.CNPJCPF = "01318353000105";
  rb.xNome = "DEPOSITO VILHENA";
  rb.enderReceb = {"RUA D", "8", "", "CENTRO", 1100304, "VILHENA", 76980000, "RO", 1058, "BRASIL"};
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte"), "ide emit rem exped receb dest vPrest imp infCTeNorm infRespTec");
  EXPECT_EQ(e.Filhos("infCte/rem"), "CNPJ IE xNome xFant fone enderReme email");
  EXPECT_EQ(e.Texto("infCte/rem/fone"), "8498833888");
  EXPECT_EQ(e.Filhos("infCte/exped"), "CPF xNome enderExped");
  EXPECT_EQ(e.Texto("infCte/exped/CPF"), "12345678909");
  EXPECT_EQ(e.Filhos("infCte/exped/enderExped"), "xLgr nro xCpl xBairro cMun xMun CEP UF cPais xPais");
  EXPECT_EQ(e.Filhos("infCte/receb"), "CNPJ xNome enderReceb");
  EXPECT_EQ(e.Filhos("infCte/dest"), "CNPJ xNome ISUF enderDest");
  EXPECT_EQ(e.Texto("infCte/dest/ISUF"), "200400401");
  EXPECT_EQ(e.Filhos("infCte/rem/enderReme"), "xLgr nro xBairro cMun xMun CEP UF cPais");
  EXPECT_EQ(e.Texto("infCte/rem/enderReme/cPais"), "1058");
  EXPECT_EQ(cte.rem.enderReme.cPais, 1058);
  EXPECT_EQ(Alertas(writer), "");

  // A wrong SUFRAMA registration is reported only on request.
  cte.dest.ISUF = "200400402";
  Escrita semValidar(writer);
  EXPECT_EQ(Alertas(writer), "");
  writer.Opcoes().ValidarInscricoes = true;
  Escrita validando(writer);
  EXPECT_EQ(ContarAlertas(writer, "ID:#184/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido."), 1) << Alertas(writer);
}

TEST_F(CTeXmlWriterTest, AddressNumberPaddingAndAddressChecks) {
  const struct {
    const char* nome;
    bool ajustar;
    const char* nro;
    int cMun;
    const char* UF;
    const char* nroEscrito;
    const char* alertas;
  } casos[] = {
      {"número de dois dígitos", true, "25", 2408003, "RN", "025", ""},
      {"sem ajustar", false, "25", 2408003, "RN", "25", ""},
      {"número com letra", true, "25A", 2408003, "RN", "25A", ""},
      {"município e UF errados", false, "25", 2408004, "XX", "25",
       "TAG:<cMun> ID:C09/cMun(Código IBGE do município) - Conteúdo inválido.\n"
       "TAG:<UF> ID:C11/UF(Sigla da UF) - Conteúdo inválido.\n"},
  };
  for (const auto& c : casos) {
    writer.Opcoes().AjustarTagNro = c.ajustar;
    TEndereco& ender = cte.rem.enderReme;
    ender.nro = c.nro;
    ender.cMun = c.cMun;
    ender.UF = c.UF;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infCte/rem/enderReme/nro"), c.nroEscrito) << c.nome;
    EXPECT_EQ(Alertas(writer), c.alertas) << c.nome;
  }
}

TEST_F(CTeXmlWriterTest, PartiesAbroadBlankAndInTheHomologationEnvironment) {
  // A party abroad.
  cte.dest.CNPJCPF = "01318353000105";
  cte.dest.enderDest = {"CALLE 5", "100", "", "CENTRO", 0, "ASUNCION", 0, "", 5860, "PARAGUAI"};
  // A party without document and name.
  cte.rem.CNPJCPF = "  ";
  cte.rem.xNome = " ";
  // A party with a name and no document.
  cte.exped.xNome = "JOSE DA SILVA";
  cte.exped.enderExped = {"RUA C", "7", "", "CENTRO", 2408003, "MOSSORO", 59600000, "RN", 0, ""};
  Escrita e(writer);
  EXPECT_EQ(e.No("infCte/rem"), nullptr);
  EXPECT_EQ(e.Texto("infCte/exped/CNPJ"), "00000000000000");
  EXPECT_EQ(e.Texto("infCte/dest/CNPJ"), "00000000000000");
  EXPECT_EQ(e.Texto("infCte/dest/enderDest/cMun"), "9999999");
  EXPECT_EQ(e.Texto("infCte/dest/enderDest/xMun"), "EXTERIOR");
  EXPECT_EQ(e.Texto("infCte/dest/enderDest/UF"), "EX");
  EXPECT_EQ(e.Texto("infCte/dest/enderDest/cPais"), "5860");
  EXPECT_EQ(cte.dest.enderDest.cMun, 0) << "the model keeps its own address";

  const struct {
    double versao;
    const char* nome;
  } casos[] = {
      {4.00, "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"},
      {3.00, "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"},
      {2.00, "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"},
  };
  cte.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  for (const auto& c : casos) {
    cte.infCTe.versao = c.versao;
    Escrita h(writer);
    EXPECT_EQ(h.Texto("infCte/exped/xNome"), c.nome) << c.versao;
    EXPECT_EQ(h.Texto("infCte/dest/xNome"), c.nome) << c.versao;
  }
}

TEST_F(CTeXmlWriterTest, MunicipalityCompletionFromTheTableChangesWhatIsWrittenNotTheDocument) {
  testing::TempDir pasta;
  testing::GravarCacheIBGE(pasta / "OrvoIBGE.txt");
  const struct Caso {
    const char* nome;
    bool normatizar;
    int cMun;
    const char* xMun;
    const char* UF;
    int cPais;
    const char* cMunEscrito;
    const char* xMunEscrito;
    const char* UFEscrito;
  } casos[] = {
      {"código pelo nome", true, 0, "Mossoró", "RN", 1058, "2408003", "Mossoro", "RN"},
      {"nome e UF pelo código", true, 1100304, "", "", 1058, "1100304", "Vilhena", "RO"},
      {"nome desconhecido", true, 0, "Cidade Que Nao Existe", "RN", 1058, "0000000", "Cidade Que Nao Existe", "RN"},
      {"exterior", true, 0, "", "", 5860, "9999999", "EXTERIOR", "EX"},
      {"sem normatizar", false, 0, "Mossoró", "RN", 1058, "0000000", "Mossoro", "RN"},
  };
  writer.Opcoes().PathArquivoMunicipios = pasta.path().string();
  for (const Caso& c : casos) {
    writer.Opcoes().NormatizarMunicipios = c.normatizar;
    TEndereco& ender = cte.rem.enderReme;
    ender.cMun = c.cMun;
    ender.xMun = c.xMun;
    ender.UF = c.UF;
    ender.cPais = c.cPais;
    cte.emit.enderEmit.cMun = c.cMun;
    cte.emit.enderEmit.xMun = c.xMun;
    cte.emit.enderEmit.UF = c.UF;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infCte/rem/enderReme/cMun"), c.cMunEscrito) << c.nome;
    EXPECT_EQ(e.Texto("infCte/rem/enderReme/xMun"), c.xMunEscrito) << c.nome;
    EXPECT_EQ(e.Texto("infCte/rem/enderReme/UF"), c.UFEscrito) << c.nome;
    if (c.cPais == 1058) {
      EXPECT_EQ(e.Texto("infCte/emit/enderEmit/cMun"), c.cMunEscrito) << c.nome;
      EXPECT_EQ(e.Texto("infCte/emit/enderEmit/xMun"), c.xMunEscrito) << c.nome;
    }
    EXPECT_EQ(ender.cMun, c.cMun) << c.nome;
    EXPECT_EQ(ender.xMun, c.xMun) << c.nome;
    EXPECT_EQ(cte.emit.enderEmit.cMun, c.cMun) << c.nome;
  }
}

// ---- Values and taxes ----------------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, ServiceValueAndItsComponents) {
  TCompCollection& comp = cte.vPrest.Comp;
  comp.New()->xNome = "SEM VALOR";
  TCompCollectionItem& semNome = *comp.New();
  semNome.xNome = "  ";
  semNome.vComp = 10;
  TCompCollectionItem& pedagio = *comp.New();
  pedagio.xNome = "PEDAGIO";
  pedagio.vComp = 35.5;
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/vPrest"), "vTPrest vRec Comp Comp");
  EXPECT_EQ(e.Texto("infCte/vPrest/vTPrest"), "1500.00");
  TOrvoXmlNode* segundo = e.No("infCte/vPrest")->Childrens().FindAllAnyNs("Comp")[1];
  EXPECT_EQ(segundo->Childrens().FindAnyNs("xNome")->Content(), "PEDAGIO");
  EXPECT_EQ(segundo->Childrens().FindAnyNs("vComp")->Content(), "35.50");
}

TEST_F(CTeXmlWriterTest, TheICMSSituationGroups) {
  TICMS& icms = cte.imp.ICMS;
  icms.ICMS20 = {TCSTIcms::cst20, 10, 1350, 12, 162, 0, "RN123456"};
  icms.ICMS45 = {TCSTIcms::cst40, 0, ""};
  icms.ICMS60 = {TCSTIcms::cst60, 1500, 180, 12, 0, 25.5, "RN654321"};
  icms.ICMS90 = {TCSTIcms::cst90, 0, 1500, 12, 180, 0, 0, ""};
  icms.ICMSOutraUF.CST = TCSTIcms::cst90;
  icms.ICMSOutraUF.vBCOutraUF = 1500;
  icms.ICMSOutraUF.pICMSOutraUF = 17;
  icms.ICMSOutraUF.vICMSOutraUF = 255;
  icms.ICMSSN.CST = TCSTIcms::cst41;
  icms.ICMSSN.indSN = 1;
  const struct Caso {
    TCSTIcms SituTrib;
    double versao;
    const char* grupo;
    const char* filhos;
    const char* CST;
  } casos[] = {
      {TCSTIcms::cst00, 4.00, "ICMS00", "CST vBC pICMS vICMS", "00"},
      {TCSTIcms::cst20, 4.00, "ICMS20", "CST pRedBC vBC pICMS vICMS", "20"},
      {TCSTIcms::cst41, 4.00, "ICMS45", "CST", "40"},
      {TCSTIcms::cst51, 4.00, "ICMS45", "CST", "40"},
      {TCSTIcms::cst60, 4.00, "ICMS60", "CST vBCSTRet vICMSSTRet pICMSSTRet vICMSDeson cBenef", "60"},
      {TCSTIcms::cst90, 4.00, "ICMS90", "CST vBC pICMS vICMS", "90"},
      {TCSTIcms::cstICMSOutraUF, 4.00, "ICMSOutraUF", "CST vBCOutraUF pICMSOutraUF vICMSOutraUF", "90"},
      {TCSTIcms::cstICMSSN, 4.00, "ICMSSN", "CST indSN", "90"},
      {TCSTIcms::cstICMSSN, 3.00, "ICMSSN", "CST indSN", "90"},
      {TCSTIcms::cstICMSSN, 2.00, "ICMSSN", "indSN", "<ausente>"},
  };
  for (const Caso& c : casos) {
    icms.SituTrib = c.SituTrib;
    cte.infCTe.versao = c.versao;
    Escrita e(writer);
    const std::string g = std::string("infCte/imp/ICMS/") + c.grupo;
    EXPECT_EQ(e.Filhos("infCte/imp/ICMS"), c.grupo) << c.grupo << c.versao;
    EXPECT_EQ(e.Filhos(g), c.filhos) << c.grupo << c.versao;
    EXPECT_EQ(e.Texto(g + "/CST"), c.CST) << c.grupo << c.versao;
    EXPECT_EQ(Alertas(writer), "") << c.grupo;
  }
  icms.SituTrib = TCSTIcms::cst60;
  Escrita e60(writer);
  EXPECT_EQ(e60.Texto("infCte/imp/ICMS/ICMS60/vICMSDeson"), "25.50");
  EXPECT_EQ(e60.Texto("infCte/imp/ICMS/ICMS60/cBenef"), "RN654321");

  // A group whose own CST is unset gives an empty required CST.
  icms.SituTrib = TCSTIcms::cst41;
  icms.ICMS45.CST = TCSTIcms::cstVazio;
  Escrita vazio(writer);
  EXPECT_EQ(vazio.Texto("infCte/imp/ICMS/ICMS45/CST"), "");
  EXPECT_EQ(Alertas(writer), "TAG:<CST> ID:#228/CST(Código da situação tributária) - Nenhum valor informado.\n");

  // A situation without a group of its own leaves ICMS empty.
  icms.SituTrib = TCSTIcms::cst10;
  Escrita cst10(writer);
  ASSERT_NE(cst10.No("infCte/imp/ICMS"), nullptr);
  EXPECT_EQ(cst10.Filhos("infCte/imp/ICMS"), "");
}

TEST_F(CTeXmlWriterTest, ICMSSharedWithTheDestinationState) {
  const struct {
    const char* nome;
    const char* UFIni;
    const char* UFFim;
    TindIEDest indIEToma;
    double vBCUFFim;
    bool escrito;
  } casos[] = {
      {"SP para RJ, não contribuinte", "SP", "RJ", TindIEDest::inNaoContribuinte, 0, true},
      {"dentro de SP, não contribuinte", "SP", "SP", TindIEDest::inNaoContribuinte, 0, false},
      {"SP para RJ, contribuinte", "SP", "RJ", TindIEDest::inContribuinte, 0, false},
      {"dentro de SP com valor", "SP", "SP", TindIEDest::inContribuinte, 100, true},
  };
  for (const auto& c : casos) {
    cte.ide.UFIni = c.UFIni;
    cte.ide.UFFim = c.UFFim;
    cte.ide.indIEToma = c.indIEToma;
    cte.imp.ICMSUFFim.vBCUFFim = c.vBCUFFim;
    Escrita e(writer);
    EXPECT_EQ(e.No("infCte/imp/ICMSUFFim") != nullptr, c.escrito) << c.nome;
    if (c.escrito && c.vBCUFFim == 0) {
      EXPECT_EQ(e.Filhos("infCte/imp/ICMSUFFim"),
                "vBCUFFim pFCPUFFim pICMSUFFim pICMSInter vFCPUFFim vICMSUFFim vICMSUFIni");
      for (const char* campo : {"vBCUFFim", "pICMSInter", "vICMSUFIni"}) {
        EXPECT_EQ(e.Texto(std::string("infCte/imp/ICMSUFFim/") + campo), "0.00") << campo;
      }
    }
  }
}

TEST_F(CTeXmlWriterTest, FederalTaxesOfTheCTeOS) {
  cte.ide.modelo = 67;
  TToma& toma = cte.toma;
  toma.xNome = "EMPRESA DE TURISMO LTDA";
  toma.enderToma = {"RUA A", "1", "", "CENTRO", 2408003, "MOSSORO", 59600000, "RN", 1058, "BRASIL"};
  const struct {
    const char* nome;
    const char* CNPJCPF;
    TqzteTipoServico tpServ;
    double vPIS;
    const char* filhos;
  } casos[] = {
      {"passageiros, tomador com CNPJ", "01318353000105", TqzteTipoServico::tsTranspPessoas, 0, "vINSS"},
      {"bagagem, tomador com CNPJ", "01318353000105", TqzteTipoServico::tsExcessoBagagem, 0, "vINSS"},
      {"passageiros, tomador com CPF", "12345678909", TqzteTipoServico::tsTranspPessoas, 0, "<ausente>"},
      {"valores, tomador com CNPJ", "01318353000105", TqzteTipoServico::tsTranspValores, 0, "<ausente>"},
      {"passageiros, CPF e PIS", "12345678909", TqzteTipoServico::tsTranspPessoas, 9.75, "vPIS"},
  };
  for (const auto& c : casos) {
    toma.CNPJCPF = c.CNPJCPF;
    cte.ide.tpServ = c.tpServ;
    cte.imp.infTribFed.vPIS = c.vPIS;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos("infCte/imp/infTribFed"), c.filhos) << c.nome;
    if (std::string(c.filhos) == "vINSS") {
      EXPECT_EQ(e.Texto("infCte/imp/infTribFed/vINSS"), "0.00");
    }
  }
  // Only the CT-e OS from 3.00 on has the group.
  cte.ide.modelo = 57;
  toma.CNPJCPF = "01318353000105";
  cte.ide.tpServ = TqzteTipoServico::tsTranspPessoas;
  EXPECT_EQ(Escrita(writer).No("infCte/imp/infTribFed"), nullptr);
}

class IBSCBSTest : public CTeXmlWriterTest {
 protected:
  void SetUp() override {
    CTeXmlWriterTest::SetUp();
    TIBSCBS& t = cte.imp.IBSCBS;
    t.CST = TCSTIBSCBS::cst000;
    t.cClassTrib = "000001";
    t.gIBSCBS.vBC = 1500;
    t.gIBSCBS.gIBSUF.pIBS = 0.1;
    t.gIBSCBS.gIBSUF.vIBS = 1.5;
    t.gIBSCBS.gIBSMun.pIBS = 0;
    t.gIBSCBS.gIBSMun.vIBS = 0;
    t.gIBSCBS.vIBS = 1.5;
    t.gIBSCBS.gCBS.pCBS = 0.9;
    t.gIBSCBS.gCBS.vCBS = 13.5;
  }
};

TEST_F(IBSCBSTest, TheGroupsWrittenBySituationModelAndValues) {
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/imp"), "ICMS IBSCBS");
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS"), "CST cClassTrib gIBSCBS");
  EXPECT_EQ(e.Texto("infCte/imp/IBSCBS/CST"), "000");
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS/gIBSCBS"), "vBC gIBSUF gIBSMun vIBS gCBS");
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS/gIBSCBS/gIBSUF"), "pIBSUF vIBSUF");
  EXPECT_EQ(e.Texto("infCte/imp/IBSCBS/gIBSCBS/gIBSUF/pIBSUF"), "0.1000");
  EXPECT_EQ(e.Texto("infCte/imp/IBSCBS/gIBSCBS/gIBSMun/pIBSMun"), "0.0000");
  EXPECT_EQ(e.Texto("infCte/imp/IBSCBS/gIBSCBS/gCBS/vCBS"), "13.50");
  EXPECT_EQ(Alertas(writer), "");

  const struct {
    const char* nome;
    int modelo;
    TCSTIBSCBS CST;
    double versao;
    const char* filhos;
  } casos[] = {
      {"CT-e cst010", 57, TCSTIBSCBS::cst010, 4.00, "CST cClassTrib"},
      {"CT-e cst200", 57, TCSTIBSCBS::cst200, 4.00, "CST cClassTrib gIBSCBS"},
      {"CT-e cst222", 57, TCSTIBSCBS::cst222, 4.00, "CST cClassTrib"},
      {"CT-e OS cst200", 67, TCSTIBSCBS::cst200, 4.00, "CST cClassTrib"},
      {"CT-e OS cst222", 67, TCSTIBSCBS::cst222, 4.00, "CST cClassTrib gIBSCBS"},
      {"CT-e 3.00", 57, TCSTIBSCBS::cst000, 3.00, "<ausente>"},
      {"sem situação", 57, TCSTIBSCBS::cstNenhum, 4.00, "<ausente>"},
  };
  for (const auto& c : casos) {
    cte.ide.modelo = c.modelo;
    cte.imp.IBSCBS.CST = c.CST;
    cte.infCTe.versao = c.versao;
    EXPECT_EQ(Escrita(writer).Filhos("infCte/imp/IBSCBS"), c.filhos) << c.nome;
  }
  cte.ide.modelo = 57;
  cte.imp.IBSCBS.CST = TCSTIBSCBS::cst000;
  cte.imp.IBSCBS.cClassTrib = "";
  EXPECT_EQ(Escrita(writer).No("infCte/imp/IBSCBS"), nullptr);
}

TEST_F(IBSCBSTest, SubGroupsDeferralRefundReductionRegularAndGovernmentPurchase) {
  TgIBSCBS& g = cte.imp.IBSCBS.gIBSCBS;
  g.gIBSUF.gDif = {50, 0.75};
  g.gIBSMun.gDevTrib.vDevTrib = 0.3;
  g.gCBS.gRed = {10, 0.81};
  g.gTribRegular = {TCSTIBSCBS::cst000, "000001", 0.1, 1.5, 0, 0, 0.9, 13.5};
  cte.imp.IBSCBS.indDoacao = TIndicadorEx::tieSim;
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS"), "CST cClassTrib indDoacao gIBSCBS");
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS/gIBSCBS"), "vBC gIBSUF gIBSMun vIBS gCBS gTribRegular");
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS/gIBSCBS/gIBSUF"), "pIBSUF gDif vIBSUF");
  EXPECT_EQ(e.Texto("infCte/imp/IBSCBS/gIBSCBS/gIBSUF/gDif/pDif"), "50.0000");
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS/gIBSCBS/gIBSMun"), "pIBSMun gDevTrib vIBSMun");
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS/gIBSCBS/gCBS"), "pCBS gRed vCBS");
  EXPECT_EQ(e.Texto("infCte/imp/IBSCBS/gIBSCBS/gCBS/gRed/pAliqEfet"), "0.8100");
  EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS/gIBSCBS/gTribRegular"),
            "CSTReg cClassTribReg pAliqEfetRegIBSUF vTribRegIBSUF pAliqEfetRegIBSMun vTribRegIBSMun "
            "pAliqEfetRegCBS vTribRegCBS");

  // A government purchase with a reducer brings the reduction into all three groups, even with
  // no reduction of their own, and the purchase's own group when the entity is known.
  g.gTribCompraGov = {0.05, 0.75, 0.02, 0.3, 0.5, 7.5};
  cte.ide.gCompraGov.pRedutor = 20;
  cte.ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgUniao;
  Escrita gov(writer);
  for (const char* grupo : {"gIBSUF", "gIBSMun", "gCBS"}) {
    EXPECT_EQ(gov.Quantos(std::string("infCte/imp/IBSCBS/gIBSCBS/") + grupo, "gRed"), 1) << grupo;
  }
  EXPECT_EQ(gov.Texto("infCte/imp/IBSCBS/gIBSCBS/gIBSUF/gRed/pRedAliq"), "0.0000");
  EXPECT_EQ(gov.Filhos("infCte/imp/IBSCBS/gIBSCBS/gTribCompraGov"),
            "pAliqIBSUF vTribIBSUF pAliqIBSMun vTribIBSMun pAliqCBS vTribCBS");
  cte.ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgNenhum;
  EXPECT_EQ(Escrita(writer).No("infCte/imp/IBSCBS/gIBSCBS/gTribCompraGov"), nullptr);
}

// A reversal from 10,000.00 up is a common amount: it takes the layout's money size.
TEST_F(IBSCBSTest, CreditReversalsOfLargeAmountsRaiseNoSizeAlert) {
  const struct {
    double vIBSEstCred;
    double vCBSEstCred;
    const char* filhos;
  } casos[] = {
      {123456.78, 0, "vIBSEstCred vCBSEstCred"},
      {0, 123456.78, "vIBSEstCred vCBSEstCred"},
      {9999999999999.99, 1, "vIBSEstCred vCBSEstCred"},
      {0, 0, "<ausente>"},
  };
  for (const auto& c : casos) {
    cte.imp.IBSCBS.gEstornoCred = {c.vIBSEstCred, c.vCBSEstCred};
    Escrita e(writer);
    EXPECT_EQ(e.Filhos("infCte/imp/IBSCBS/gEstornoCred"), c.filhos) << c.vIBSEstCred;
    EXPECT_EQ(Alertas(writer), "") << c.vIBSEstCred;
  }
  cte.imp.IBSCBS.gEstornoCred = {123456.78, 0};
  EXPECT_EQ(Escrita(writer).Texto("infCte/imp/IBSCBS/gEstornoCred/vIBSEstCred"), "123456.78");
}

TEST_F(CTeXmlWriterTest, TotalValueOfTheDocumentOnlyIn400) {
  cte.imp.vTotDFe = 1515;
  EXPECT_EQ(Escrita(writer).Texto("infCte/imp/vTotDFe"), "1515.00");
  cte.infCTe.versao = 3.00;
  EXPECT_EQ(Escrita(writer).Texto("infCte/imp/vTotDFe"), "<ausente>");
}

// ---- Billing, substitution, payments and closing groups ------------------------------------------

TEST_F(CTeXmlWriterTest, BillingWithAndWithoutInvoice) {
  TCobr& cobr = cte.infCTeNorm.cobr;
  EXPECT_EQ(Escrita(writer).No("infCte/infCTeNorm/cobr"), nullptr);
  TDupCollectionItem& dup = *cobr.dup.New();
  dup.nDup = "001";
  dup.dVenc = rtl::EncodeDate(2021, 3, 10);
  dup.vDup = 1500;
  Escrita soDup(writer);
  EXPECT_EQ(soDup.Filhos("infCte/infCTeNorm/cobr"), "dup");
  EXPECT_EQ(soDup.Filhos("infCte/infCTeNorm/cobr/dup"), "nDup dVenc vDup");
  EXPECT_EQ(soDup.Texto("infCte/infCTeNorm/cobr/dup/dVenc"), "2021-03-10");
  cobr.fat.nFat = "781";
  cobr.fat.vOrig = 1500;
  cobr.fat.vLiq = 1500;
  Escrita comFat(writer);
  EXPECT_EQ(comFat.Filhos("infCte/infCTeNorm/cobr"), "fat dup");
  EXPECT_EQ(comFat.Filhos("infCte/infCTeNorm/cobr/fat"), "nFat vOrig vLiq");
}

TEST_F(CTeXmlWriterTest, TheSubstituteCTeReferencesByLayout) {
  cte.ide.tpCTe = TqzteTipoCTe::tcSubstituto;
  TInfCteSub& sub = cte.infCTeNorm.infCteSub;
  sub.chCte = ChaveCTe(700);
  sub.refCteAnu = ChaveCTe(701);
  sub.tomaICMS.refNFe = kChaveNFe;
  sub.tomaICMS.refNF.CNPJCPF = "01318353000105";
  sub.tomaNaoICMS.refCteAnu = ChaveCTe(702);
  sub.indAlteraToma = TIndicador::tiSim;
  const struct {
    double versao;
    const char* filhos;
  } casos[] = {
      {4.00, "chCte indAlteraToma"},
      {3.00, "chCte refCteAnu indAlteraToma"},
      {2.00, "chCte tomaNaoICMS"},
  };
  for (const auto& c : casos) {
    cte.infCTe.versao = c.versao;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infCteSub"), c.filhos) << c.versao;
    EXPECT_EQ(e.Texto("infCte/infCTeNorm/infCteSub/chCte"), sub.chCte);
    EXPECT_EQ(ContarAlertas(writer, "Conteúdo inválido"), 0) << Alertas(writer);
  }
  // tomaICMS holds the first reference that applies.
  cte.infCTe.versao = 3.00;
  sub.refCteAnu = "";
  Escrita nfe(writer);
  EXPECT_EQ(nfe.Filhos("infCte/infCTeNorm/infCteSub/tomaICMS"), "refNFe");
  sub.tomaICMS.refNFe = " ";
  Escrita nf(writer);
  EXPECT_EQ(nf.Filhos("infCte/infCTeNorm/infCteSub/tomaICMS/refNF"), "CNPJ mod serie nro valor dEmi");
  sub.tomaICMS.refNF.CNPJCPF = "";
  Escrita cteRef(writer);
  EXPECT_EQ(cteRef.Texto("infCte/infCTeNorm/infCteSub/tomaICMS/refCte"), "");
  EXPECT_EQ(ContarAlertas(writer, "ID:#407/refCte(Chave do DFe) - Nenhum valor informado."), 1) << Alertas(writer);

  // A wrong key is written as given, with its alert under the element's name.
  sub.chCte = ChaveErrada(700);
  Escrita errada(writer);
  EXPECT_EQ(ContarAlertas(writer, "ID:#395/chCte(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."), 1)
      << Alertas(writer);
  // Only a substitute has the group.
  cte.ide.tpCTe = TqzteTipoCTe::tcNormal;
  EXPECT_EQ(Escrita(writer).No("infCte/infCTeNorm/infCteSub"), nullptr);
}

TEST_F(CTeXmlWriterTest, LinkedPaymentsAndTheirLimit) {
  EXPECT_EQ(Escrita(writer).No("infCte/pgtoVinc"), nullptr);
  for (const int quantos : {1, 99, 100}) {
    cte.pgtoVinc.pgto.Clear();
    for (int i = 0; i < quantos; ++i) {
      TpgtoCollectionItem& p = *cte.pgtoVinc.pgto.New();
      p.nPag = i + 1;
      p.tpMeioPgto = "17";
      p.CNPJReceb = "31626841000132";
      p.CNPJBasePSP = "18236120";
    }
    Escrita e(writer);
    EXPECT_EQ(e.Quantos("infCte/pgtoVinc", "pgto"), quantos);
    EXPECT_EQ(e.Filhos("infCte"), "ide emit rem dest vPrest imp pgtoVinc infCTeNorm infRespTec");
    EXPECT_EQ(Alertas(writer), quantos < 100 ? ""
                                             : "TAG:<pgto> ID:#42/pgto() - Número de ocorrências maior que o "
                                               "máximo permitido - Máximo 99.\n")
        << quantos;
  }
  Escrita e(writer);
  EXPECT_NE(e.xml.find("<pgto nPag=\"1\" idTransacao=\"\"><tpMeioPgto>17</tpMeioPgto><CNPJReceb>31626841000132"
                       "</CNPJReceb><CNPJBasePSP>18236120</CNPJBasePSP></pgto>"),
            std::string::npos);
}

TEST_F(CTeXmlWriterTest, AuthorisedDownloadersAndTheirLimit) {
  for (int i = 0; i < 11; ++i) cte.autXML.New()->CNPJCPF = i % 2 ? "01318353000105" : "123.456.789-09";
  Escrita e(writer);
  EXPECT_EQ(e.Quantos("infCte", "autXML"), 11);
  EXPECT_EQ(e.Filhos("infCte").substr(0, 60), "ide emit rem dest vPrest imp infCTeNorm autXML autXML autXML");
  EXPECT_EQ(Alertas(writer),
            "TAG:<autXML> ID:F01/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10.\n");
}

TEST_F(CTeXmlWriterTest, TechnicalResponsibleAndTheHashOfItsCode) {
  const std::string CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  const struct {
    int IdCSRT;
    const char* CSRT;
    const char* filhos;
  } casos[] = {
      {0, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", "CNPJ xContato email fone"},
      {2, "", "CNPJ xContato email fone"},
      {2, "CÓDIGO É SEGURO", "CNPJ xContato email fone idCSRT hashCSRT"},
  };
  for (const auto& c : casos) {
    writer.IdCSRT = c.IdCSRT;
    writer.CSRT = c.CSRT;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos("infCte/infRespTec"), c.filhos) << c.IdCSRT << c.CSRT;
    if (e.No("infCte/infRespTec/hashCSRT")) {
      EXPECT_EQ(e.Texto("infCte/infRespTec/idCSRT"), "002");
      // The code's Windows-1252 bytes followed by the key, digested apart from our code.
      testing::TempDir dir;
      const std::string cp1252 = "C\xD3" "DIGO \xC9 SEGURO" + cte.infCTe.Id.substr(3);
      testing::WriteFileBytes(dir / "csrt", cp1252);
      const std::string esperado =
          testing::CommandOutput("openssl dgst -sha1 -binary " + (dir / "csrt").string() + " | base64");
      EXPECT_EQ(e.Texto("infCte/infRespTec/hashCSRT"), esperado);
    }
    EXPECT_EQ(Alertas(writer), "");
  }
  cte.infRespTec.CNPJ = "";
  EXPECT_EQ(Escrita(writer).No("infCte/infRespTec"), nullptr);
  cte.infRespTec.CNPJ = "22545265000108";
  cte.infCTe.versao = 2.00;
  EXPECT_EQ(Escrita(writer).No("infCte/infRespTec"), nullptr);
}

// ---- Contents of the normal CT-e ---------------------------------------------------------------

TEST_F(CTeXmlWriterTest, CargoAndInsuranceByLayout) {
  cte.infCTeNorm.infCarga.xOutCat = "CAIXAS";
  cte.infCTeNorm.infCarga.vCargaAverb = 20000;
  TSegCollectionItem& seg = *cte.infCTeNorm.seg.New();
  seg.respSeg = TqzteRspSeg::rsTomadorServico;
  seg.xSeg = "SEGURADORA";
  seg.nAver = "123";
  seg.vCarga = 25000;
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm"), "infCarga infDoc infModal");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infCarga"), "vCarga proPred xOutCat infQ vCargaAverb");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infCarga/vCarga"), "25000.00");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infCarga/infQ/cUnid"), "01");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infCarga/infQ/qCarga"), "1200.5000");

  cte.infCTe.versao = 2.00;
  Escrita v2(writer);
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm"), "infCarga infDoc seg infModal");
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infCarga"), "vCarga proPred xOutCat infQ");
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/seg"), "respSeg xSeg nAver vCarga");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/seg/respSeg"), "5");

  for (int i = 0; i < 990; ++i) cte.infCTeNorm.seg.New()->respSeg = TqzteRspSeg::rsRemetente;
  Escrita muitos(writer);
  EXPECT_EQ(muitos.Quantos("infCte/infCTeNorm", "seg"), 991);
  EXPECT_EQ(Alertas(writer), "TAG:<seg> ID:#360/seg(Informações de seguro da carga) - Número de ocorrências "
                             "maior que o máximo permitido - Máximo 990.\n");
}

// The simplified CT-e takes the kind of measure as a code; a free text is written as given and
// reported, while the other models take free text.
TEST_F(CTeXmlWriterTest, TheSimplifiedCTeReportsAKindOfMeasureThatIsNotACode) {
  const struct {
    TqzteTipoCTe tpCTe;
    const char* tpMed;
    bool alerta;
  } casos[] = {
      {TqzteTipoCTe::tcCTeSimp, "Peso Bruto", true}, {TqzteTipoCTe::tcCTeSimp, "16", true},
      {TqzteTipoCTe::tcCTeSimp, "2", true},          {TqzteTipoCTe::tcCTeSimp, "02", false},
      {TqzteTipoCTe::tcCTeSimp, "15", false},        {TqzteTipoCTe::tcCTeSimp, "99", false},
      {TqzteTipoCTe::tcNormal, "Peso Bruto", false},
  };
  for (const auto& k : casos) {
    TCTe doc;
    PreencherCTe(doc);
    doc.ide.tpCTe = k.tpCTe;
    doc.infCTeNorm.infCarga.infQ[0]->tpMed = k.tpMed;
    doc.infCarga.infQ.Clear();
    doc.infCarga.infQ.New()->tpMed = k.tpMed;
    TCTeXmlWriter w(doc);
    Escrita e(w);
    EXPECT_EQ(ContarAlertas(w, "ID:#259/tpMed(Tipo da Medida) - Conteúdo inválido"), k.alerta ? 1 : 0)
        << k.tpMed << " " << Alertas(w);
  }
}

TEST_F(CTeXmlWriterTest, NewVehiclesGlobalizedAndLinkedMultimodal) {
  TVeicNovosCollectionItem& v = *cte.infCTeNorm.veicNovos.New();
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "1";
  v.xCor = "BRANCO";
  v.cMod = "1234";
  v.vUnit = 85000;
  v.vFrete = 1500;
  cte.infCTeNorm.infGlobalizado.xObs = "PROCEDIMENTO EFETUADO CONFORME RESOLUCAO";
  for (int i = 0; i < 999; ++i) cte.infCTeNorm.infServVinc.infCTeMultimodal.New()->chCTeMultimodal = ChaveCTe(900);
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm"), "infCarga infDoc infModal veicNovos infGlobalizado infServVinc");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/veicNovos"), "chassi cCor xCor cMod vUnit vFrete");
  EXPECT_EQ(e.Quantos("infCte/infCTeNorm/infServVinc", "infCTeMultimodal"), 999);
  EXPECT_EQ(Alertas(writer), "");

  cte.infCTeNorm.infServVinc.infCTeMultimodal.New()->chCTeMultimodal = ChaveCTe(900);
  Escrita mil(writer);
  EXPECT_EQ(Alertas(writer), "TAG:<infCTeMultimodal> ID:#389/infCTeMultimodal(Informações do CT-e Multimodal) - Número de "
                             "ocorrências maior que o máximo permitido - Máximo 999.\n");

  // The older layout has neither.
  cte.infCTe.versao = 2.00;
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm"), "infCarga infDoc infModal veicNovos");
  // Only normal and substitute CT-e have contents.
  cte.ide.tpCTe = TqzteTipoCTe::tcAnulacao;
  EXPECT_EQ(Escrita(writer).No("infCte/infCTeNorm"), nullptr);
}

TEST_F(CTeXmlWriterTest, TheContentsOfTheCTeOS) {
  cte.ide.modelo = 67;
  cte.ide.tpServ = TqzteTipoServico::tsTranspValores;
  TInfCTeNorm& n = cte.infCTeNorm;
  n.infServico.xDescServ = "TRANSPORTE DE VALORES";
  n.infServico.qCarga = 0;
  TinfDocRefCollectionItem& bpe = *n.infDocRef.New();
  bpe.chBPe = ChaveDoEmitente(63, 781);
  TinfDocRefCollectionItem& papel = *n.infDocRef.New();
  papel.nDoc = "12-34";
  papel.serie = "1";
  papel.dEmi = rtl::EncodeDate(2021, 2, 1);
  papel.vDoc = 100;
  n.refCTeCanc = ChaveCTe(500);
  TinfGTVeCollectionItem& gtve = *n.infGTVe.New();
  gtve.chCTe = ChaveCTe(501);
  gtve.Comp.New()->tpComp = TtpComp::tcCustodia;
  TinfGTVeCollectionItem& comComp = *n.infGTVe.New();
  comComp.chCTe = ChaveCTe(502);
  TinfGTVeCompCollectionItem& c = *comComp.Comp.New();
  c.tpComp = TtpComp::tcMalote;
  c.vComp = 30;
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte"), "ide emit vPrest imp infCTeNorm infRespTec");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm"), "infServico infDocRef infDocRef refCTeCanc infGTVe infGTVe");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infServico"), "xDescServ");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDocRef"), "chBPe");
  TOrvoXmlNode* segundo = e.No("infCte/infCTeNorm")->Childrens().FindAllAnyNs("infDocRef")[1];
  EXPECT_EQ(Escrita::NomesDosFilhos(segundo), "nDoc serie dEmi vDoc");
  EXPECT_EQ(segundo->Childrens().FindAnyNs("nDoc")->Content(), "1234");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/refCTeCanc"), n.refCTeCanc);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infGTVe"), "chCTe");
  TOrvoXmlNode* gtve2 = e.No("infCte/infCTeNorm")->Childrens().FindAllAnyNs("infGTVe")[1];
  EXPECT_EQ(Escrita::NomesDosFilhos(gtve2), "chCTe Comp");
  EXPECT_EQ(gtve2->Childrens().FindAnyNs("Comp")->Childrens().FindAnyNs("tpComp")->Content(), "4");
  EXPECT_EQ(Alertas(writer), "");

  // A wrong key of a cancelled CT-e; a service quantity.
  n.refCTeCanc = ChaveErrada(500);
  n.infServico.qCarga = 2;
  Escrita k(writer);
  EXPECT_EQ(k.Texto("infCte/infCTeNorm/infServico/infQ/qCarga"), "2.0000");
  EXPECT_EQ(Alertas(writer),
            "TAG:<refCTeCanc> ID:#/refCTeCanc(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.\n");
}

// ---- Complement and annulment ------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, ComplementedKeysAndAnnulmentByLayout) {
  cte.ide.tpCTe = TqzteTipoCTe::tcComplemento;
  cte.infCteComp.chave = ChaveCTe(10);
  for (int i = 0; i < 11; ++i) cte.infCteComp10.New()->chCTe = ChaveCTe(20 + i);
  Escrita e(writer);
  EXPECT_EQ(e.Quantos("infCte", "infCteComp"), 11);
  EXPECT_EQ(e.Filhos("infCte/infCteComp"), "chCTe");
  EXPECT_EQ(e.Texto("infCte/infCteComp/chCTe"), ChaveCTe(20));
  EXPECT_EQ(Alertas(writer), "TAG:<infCteComp> ID:#382/infCteComp() - Número de ocorrências maior que o máximo "
                             "permitido - Máximo 10.\n");

  const struct {
    double versao;
    const char* tag;
  } casos[] = {{3.00, "chCTe"}, {2.00, "chave"}};
  for (const auto& c : casos) {
    cte.infCTe.versao = c.versao;
    cte.infCteComp.chave = ChaveErrada(10);
    Escrita k(writer);
    EXPECT_EQ(k.Quantos("infCte", "infCteComp"), 1) << c.versao;
    EXPECT_EQ(k.Filhos("infCte/infCteComp"), c.tag) << c.versao;
    EXPECT_EQ(Alertas(writer),
              "TAG:<chave> ID:#411/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.\n")
        << c.versao;
  }

  cte.ide.tpCTe = TqzteTipoCTe::tcAnulacao;
  cte.infCteAnu.chCTe = ChaveCTe(30);
  cte.infCteAnu.dEmi = rtl::EncodeDate(2021, 2, 9);
  Escrita anu(writer);
  EXPECT_EQ(anu.No("infCte/infCteComp"), nullptr);
  EXPECT_EQ(anu.Filhos("infCte/infCteAnu"), "chCte dEmi");
  EXPECT_EQ(anu.Texto("infCte/infCteAnu/dEmi"), "2021-02-09");
  cte.infCTe.versao = 4.00;
  EXPECT_EQ(Escrita(writer).No("infCte/infCteAnu"), nullptr) << "4.00 has no annulment group";
}

// ---- QR code and signature -----------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, TheQRTextIsKeptInACDataSection) {
  const std::string base = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + std::string(44, '1') + "&tpAmb=2";
  const struct {
    size_t tamanho;
    const char* alerta;
  } casos[] = {
      {base.size(), ""},
      {37, "TAG:<qrCodCTe> ID:ZX02/qrCodCTe(Texto com o QR-Code impresso no DACTE) - Tamanho menor que o mínimo "
           "permitido"},
      {38, ""},
      {988, ""},
      {989, "TAG:<qrCodCTe> ID:ZX02/qrCodCTe(Texto com o QR-Code impresso no DACTE) - Tamanho maior que o máximo "
            "permitido ["},
  };
  for (const auto& c : casos) {
    std::string qr = base;
    qr.resize(c.tamanho, 'x');
    cte.infCTeSupl.qrCodCTe = qr;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos(""), "infCte infCTeSupl") << c.tamanho;
    EXPECT_NE(e.xml.find("<infCTeSupl><qrCodCTe><![CDATA[" + qr + "]]></qrCodCTe></infCTeSupl>"), std::string::npos)
        << c.tamanho;
    ASSERT_EQ(writer.ListaDeAlertas.Count(), c.alerta[0] ? 1 : 0) << c.tamanho << Alertas(writer);
    if (c.alerta[0]) {
      EXPECT_EQ(writer.ListaDeAlertas[0].rfind(c.alerta, 0), 0u) << Alertas(writer);
    }
  }
}

TEST_F(CTeXmlWriterTest, TheSignatureOptionDecidesWhetherTheSignatureIsWritten) {
  const struct {
    TOrvoTagAssinatura opcao;
    bool assinado;
    bool escrita;
  } casos[] = {
      {TOrvoTagAssinatura::taSomenteSeAssinada, false, false},
      {TOrvoTagAssinatura::taSomenteSeAssinada, true, true},
      {TOrvoTagAssinatura::taSomenteParaNaoAssinada, false, true},
      {TOrvoTagAssinatura::taSomenteParaNaoAssinada, true, false},
      {TOrvoTagAssinatura::taSempre, false, true},
      {TOrvoTagAssinatura::taNunca, true, false},
  };
  cte.infCTeSupl.qrCodCTe = std::string(60, 'q');
  for (const auto& c : casos) {
    const int caso = static_cast<int>(&c - casos);
    cte.signature = {};
    if (c.assinado) {
      cte.signature.DigestValue = "ZGlnZXN0";
      cte.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
      cte.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
    }
    writer.Opcoes().GerarTagAssinatura = c.opcao;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos(""), c.escrita ? "infCte infCTeSupl Signature" : "infCte infCTeSupl") << caso;
    const std::string uri = "#CTe" + cte.infCTe.Id.substr(3);
    EXPECT_EQ(cte.signature.URI, c.escrita ? uri : "") << caso;
    if (c.escrita) {
      EXPECT_NE(e.xml.find("<Reference URI=\"" + uri + "\">"), std::string::npos) << caso;
      EXPECT_EQ(e.Texto("Signature/SignatureValue"), cte.signature.SignatureValue) << caso;
    }
  }
}

TEST_F(CTeXmlWriterTest, OnlyCheckingWritesNoFieldsButCollectsTheAlerts) {
  writer.Opcoes().SomenteValidar = true;
  cte.emit.xNome = "";
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/ide"), "toma3");
  EXPECT_EQ(e.Filhos("infCte/emit"), "enderEmit");
  EXPECT_EQ(Alertas(writer), "TAG:<xNome> ID:#101/xNome(Razão social ou Nome) - Nenhum valor informado.\n");
}

// ---- Against a CT-e another system wrote -------------------------------------------------------

// Element names in order and, for plain-text leaves, their text, of one group in both trees.
void CompararGrupo(const TOrvoXmlNode* amostra, const TOrvoXmlNode* nosso, const std::string& caminho,
                   std::string& diferencas) {
  if (!amostra || !nosso) {
    diferencas += caminho + ": " + (amostra ? "ausente no nosso" : "ausente na amostra") + "\n";
    return;
  }
  std::vector<const TOrvoXmlNode*> a;
  std::vector<const TOrvoXmlNode*> n;
  for (TOrvoXmlNode* f : amostra->Childrens()) {
    if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement) a.push_back(f);
  }
  for (TOrvoXmlNode* f : nosso->Childrens()) {
    if (f->NodeType() == dfe::TOrvoXmlNodeType::ntElement) n.push_back(f);
  }
  if (Escrita::NomesDosFilhos(amostra) != Escrita::NomesDosFilhos(nosso)) {
    diferencas += caminho + ": [" + Escrita::NomesDosFilhos(amostra) + "] x [" + Escrita::NomesDosFilhos(nosso) + "]\n";
    return;
  }
  if (a.empty()) {
    const std::string texto = amostra->Content();
    const bool ascii = std::all_of(texto.begin(), texto.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    if (ascii && texto != nosso->Content()) diferencas += caminho + ": " + texto + " x " + nosso->Content() + "\n";
    return;
  }
  for (size_t i = 0; i < a.size(); ++i) CompararGrupo(a[i], n[i], caminho + "/" + a[i]->LocalName(), diferencas);
}

// The groups of a 3.00 CT-e as another system wrote them, from the same values: names, order,
// formats and the access key.
TEST(CTeXmlWriterAmostras, GroupsAsAnotherSystemWroteThem) {
  ZonaDoDocumento zona(foundation::tzVUD);
  TOrvoXmlDocument amostra;
  amostra.LoadFromXml(testing::ReadFileBytes(testing::SharedDataDir() /
                                             "samples/cte/sped-da/24210231626841000132570010000007811746401259.xml"));
  const TOrvoXmlNode* infCteAmostra = amostra.Root()->Childrens().FindAnyNs("CTe")->Childrens().FindAnyNs("infCte");
  ASSERT_NE(infCteAmostra, nullptr);

  TCTe cte;
  cte.infCTe.versao = 3.00;
  TIde& ide = cte.ide;
  ide.cUF = 24;
  ide.cCT = 74640125;
  ide.CFOP = 6353;
  ide.natOp = "PREST SERV TRANSP ESTABELECIMENTO COMERCIAL FOB";
  ide.modelo = 57;
  ide.serie = 1;
  ide.nCT = 781;
  ide.dhEmi = rtl::EncodeDateTime(2021, 2, 8, 3, 0, 0, 0);
  ide.tpImp = TOrvoTipoImpressao::tiRetrato;
  ide.tpEmis = TOrvoTipoEmissao::teNormal;
  ide.tpAmb = TOrvoTipoAmbiente::taProducao;
  ide.tpCTe = TqzteTipoCTe::tcNormal;
  ide.procEmi = TOrvoProcessoEmissao::peAplicativoContribuinte;
  ide.verProc = "1.0.0";
  ide.cMunEnv = 2408003;
  ide.xMunEnv = "MOSSORO";
  ide.UFEnv = "RN";
  ide.modal = TModal::mdRodoviario;
  ide.tpServ = TqzteTipoServico::tsNormal;
  ide.cMunIni = 2408003;
  ide.xMunIni = "Mossoro";
  ide.UFIni = "RN";
  ide.cMunFim = 1100304;
  ide.xMunFim = "Vilhena";
  ide.UFFim = "RO";
  ide.retira = TqzteRetira::rtNao;
  ide.indIEToma = TindIEDest::inContribuinte;
  ide.toma03.Toma = TqzteTomador::tmDestinatario;
  cte.compl_.xObs = "OBSERVACAO";
  cte.compl_.Entrega.TipoData = TqzteTipoDataPeriodo::tdNaoInformado;
  cte.compl_.Entrega.TipoHora = TqzteTipoHorarioIntervalo::thNaoInformado;
  TEmit& emit = cte.emit;
  emit.CNPJ = "31626841000132";
  emit.IE = "205015425";
  emit.xNome = "R. J. T. DOS SANTOS COM E REPRESENTACOES EIRELI";
  emit.xFant = emit.xNome;
  emit.enderEmit = {"RUA ARTUR PAULA", "25", "", "NOVA BETANIA", 2408003, "MOSSORO", 59612120, "RN", "8433216364"};
  TDest& dest = cte.dest;
  dest.CNPJCPF = "01318353000105";
  dest.IE = "151889465";
  dest.xNome = "L T DE SOUSA eamp; CIA LTDA";
  dest.fone = "9134621376";
  dest.enderDest = {"TRV ORIENTAL DO MERCADO", "84", "", "CENTRO", 1502202, "CAPANEMA", 68700100, "PA", 1058, "BRASIL"};
  cte.vPrest.vTPrest = 4840.42;
  cte.vPrest.vRec = 4840.42;
  TICMS& icms = cte.imp.ICMS;
  icms.SituTrib = TCSTIcms::cst20;
  icms.ICMS20 = {TCSTIcms::cst20, 50, 2420.21, 12, 290.42, 0, ""};
  TInfCarga& carga = cte.infCTeNorm.infCarga;
  carga.vCarga = 1716;
  carga.proPred = "SAL";
  TInfQCollectionItem& q = *carga.infQ.New();
  q.cUnid = dfe::TUnidMed::uKG;
  q.tpMed = "Peso Bruto";
  q.qCarga = 13000;
  cte.infRespTec = {"01243220000109", "LEMOS E MARQUES LTDA", "werner@lemarq.com.br", "8433163070", 0, ""};
  cte.infCTeNorm.infDoc.infNFe.New()->chave = "24210234533611000117550010000005081684535350";
  cte.infCTeNorm.rodo.RNTRC = "51054788";

  TCTeXmlWriter writer(cte);
  Escrita e(writer);
  EXPECT_EQ(cte.infCTe.Id, "CTe24210231626841000132570010000007811746401259");
  std::string diferencas;
  for (const char* grupo : {"ide", "compl", "emit", "dest", "vPrest", "imp", "infRespTec"}) {
    CompararGrupo(infCteAmostra->Childrens().FindAnyNs(grupo), e.No(std::string("infCte/") + grupo), grupo,
                  diferencas);
  }
  for (const char* grupo : {"infCarga", "infDoc", "infModal"}) {
    CompararGrupo(infCteAmostra->Childrens().FindAnyNs("infCTeNorm")->Childrens().FindAnyNs(grupo),
                  e.No(std::string("infCte/infCTeNorm/") + grupo), grupo, diferencas);
  }
  EXPECT_EQ(dfe::ConteudoDoAtributo(e.No("infCte/infCTeNorm/infModal")->Attributes().GetItem("versaoModal")), "3.00");
  EXPECT_EQ(diferencas, "");
}

// ---- Whole documents: signed, checked apart and validated -----------------------------------------

// The document signs what the writer made, and the signed text is checked by xmlsec1 and by the
// official schemas.
class DocumentoCompletoCTe : public CTeXmlWriterTest {
 protected:
  void SetUp() override {
    CTeXmlWriterTest::SetUp();
    dfe::teste::PrepararAssinaturaDeTeste(ssl);
  }

  testing::CommandResult Verificar(const std::string& xml) {
    const std::filesystem::path arquivo = dir / "cte.xml";
    testing::WriteFileBytes(arquivo, xml);
    return dfe::teste::VerificarAssinaturaComXmlsec(arquivo, kNamespaceCTe, "infCte");
  }

  std::string Validar(const std::string& xml, const char* esquema) {
    std::string msg;
    const std::filesystem::path pacote = testing::SharedDataDir() / "schemas/cte/PL_CTe_400_NT2026.002_RTC_1.00";
    if (!ssl.Validar(xml, (pacote / esquema).string(), msg)) return msg.empty() ? "inválido" : msg;
    return "";
  }

  dfe::TDFeSSL ssl;
  testing::TempDir dir;
};

TEST_F(DocumentoCompletoCTe, ANormalCTeSignedPassesXmlsecAndTheSchema) {
  cte.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  cte.compl_.xObs = "TRANSPORTE DE MOVEIS";
  cte.compl_.ObsCont.New()->xCampo = "PEDIDO";
  cte.compl_.ObsCont[0]->xTexto = "4512";
  cte.exped.CNPJCPF = "12345678909";
  cte.exped.xNome = "JOSE DA SILVA";
  cte.exped.enderExped = {"RUA C", "7", "", "CENTRO", 2408003, "MOSSORO", 59600000, "RN", 0, ""};
  cte.imp.vTotTrib = 200;
  cte.imp.IBSCBS.CST = TCSTIBSCBS::cst000;
  cte.imp.IBSCBS.cClassTrib = "000001";
  cte.imp.IBSCBS.gIBSCBS.vBC = 1500;
  cte.imp.IBSCBS.gIBSCBS.gIBSUF = {0.1, {}, {}, {}, 1.5};
  cte.imp.IBSCBS.gIBSCBS.vIBS = 1.5;
  cte.imp.IBSCBS.gIBSCBS.gCBS = {0.9, {}, {}, {}, 13.5};
  cte.imp.IBSCBS.gEstornoCred = {123456.78, 10};
  cte.imp.vTotDFe = 1515;
  cte.autXML.New()->CNPJCPF = "01318353000105";
  writer.IdCSRT = 1;
  writer.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  cte.infCTeSupl.qrCodCTe = "https://cte.svrs.rs.gov.br/qrCode?chCTe=24210231626841000132570010000007811746401259&tpAmb=2";
  writer.GerarXml();
  EXPECT_EQ(Alertas(writer), "");

  TOrvoXmlNode* norm = writer.Document().Root()->Childrens().FindAnyNs("infCte")->Childrens().FindAnyNs("infCTeNorm");
  ASSERT_NE(norm, nullptr);
  EXPECT_EQ(Escrita::NomesDosFilhos(norm), "infCarga infDoc infModal");

  const std::string assinado = ssl.Assinar(writer.Document().Xml(), "CTe", "infCte");
  EXPECT_EQ(Validar(assinado, "cte_v4.00.xsd"), "") << assinado;
  const testing::CommandResult r = Verificar(assinado);
  EXPECT_EQ(r.status, 0) << r.output;
  std::string alterado = assinado;
  const size_t pos = alterado.find("MOVEIS");
  ASSERT_NE(pos, std::string::npos);
  alterado.replace(pos, 6, "MOVEIX");
  EXPECT_NE(Verificar(alterado).status, 0);
}

TEST_F(DocumentoCompletoCTe, ComplementCTeAndCTeOSPassTheSchemaWithNoAlert) {
  const struct {
    const char* nome;
    int modelo;
    const char* esquema;
  } casos[] = {
      {"CT-e de complemento", 57, "cte_v4.00.xsd"},
      {"CT-e OS de complemento", 67, "cteOS_v4.00.xsd"},
  };
  for (const auto& c : casos) {
    TCTe doc;
    PreencherCTe(doc);
    doc.ide.modelo = c.modelo;
    doc.ide.tpCTe = TqzteTipoCTe::tcComplemento;
    doc.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
    if (c.modelo == 67) {
      doc.ide.CFOP = 5357;
      doc.ide.tpServ = TqzteTipoServico::tsTranspPessoas;
      doc.ide.indIEToma = TindIEDest::inNaoContribuinte;
      doc.ide.infPercurso.New()->UFPer = "PB";
      TToma& t = doc.toma;
      t.CNPJCPF = "12345678909";
      t.xNome = "JOSE DA SILVA";
      t.enderToma = {"RUA A", "1", "", "CENTRO", 2408003, "MOSSORO", 59600000, "RN", 0, ""};
    }
    doc.infCteComp10.New()->chCTe = ChaveCTe(c.modelo == 57 ? 40 : 41);
    doc.infCteComp10.New()->chCTe = ChaveCTe(c.modelo == 57 ? 42 : 43);
    TCTeXmlWriter w(doc);
    w.GerarXml();
    EXPECT_EQ(Alertas(w), "") << c.nome;
    const std::string assinado = ssl.Assinar(w.Document().Xml(), c.modelo == 67 ? "CTeOS" : "CTe", "infCte");
    EXPECT_EQ(Validar(assinado, c.esquema), "") << c.nome << "\n" << assinado;
    EXPECT_EQ(Verificar(assinado).status, 0) << c.nome;
  }
}


// ---- Every model and transport mode, written, signed and validated ---------------------------------

const char* const kNamespaceCTeTeste = "http://www.portalfiscal.inf.br/cte";

class ModelosCTe : public DocumentoCompletoCTe {
 protected:
  // The transport-mode element alone, in the document's namespace, for its own schema.
  static std::string ElementoModal(const std::string& xml, const std::string& nome) {
    const size_t inicio = xml.find("<" + nome);
    const size_t fim = xml.find("</" + nome + ">");
    if (inicio == std::string::npos || fim == std::string::npos) return "";
    std::string elemento = xml.substr(inicio, fim + nome.size() + 3 - inicio);
    elemento.insert(nome.size() + 1, std::string(" xmlns=\"") + kNamespaceCTeTeste + "\"");
    return elemento;
  }
};

TEST_F(ModelosCTe, EveryModelAndTransportModeIsSignedAndSchemaValidWithNoAlert) {
  const struct {
    const char* nome;
    void (*preencher)(TCTe&);
    const char* raiz;
    const char* esquema;
    const char* modal;  // the transport-mode element and its schema; none for the GTV-e
    const char* esquemaModal;
  } casos[] = {
      {"rodoviário, duas NF-e, uma com unidade de transporte",
       [](TCTe& d) {
         UnidadeComCarga(d.infCTeNorm.infDoc.infNFe[0]->infUnidTransp);
         TInfNFeCollectionItem& nfe = *d.infCTeNorm.infDoc.infNFe.New();
         nfe.chave = ChaveDoEmitente(55, 782);
         nfe.dPrev = rtl::EncodeDate(2021, 2, 12);
         Ocorrencia(d.infCTeNorm.rodo);
       },
       "CTe", "cte_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
      {"rodoviário, nota fiscal em papel com unidades",
       [](TCTe& d) {
         d.infCTeNorm.infDoc.infNFe.Clear();
         TInfNFCollectionItem& nf = *d.infCTeNorm.infDoc.infNF.New();
         nf.modelo = TqzteModeloNF::moNF011AAvulsa;
         nf.serie = "1";
         nf.nDoc = "4512";
         nf.dEmi = rtl::EncodeDate(2021, 2, 5);
         nf.vBC = 1000;
         nf.vICMS = 120;
         nf.vProd = 1000;
         nf.vNF = 1000;
         nf.nCFOP = 5102;
         nf.nPeso = 35.5;
         // The layout takes either cargo units or transport units for one document.
         TinfUnidCargaCollectionItem& c = *nf.infUnidCarga.New();
         c.tpUnidCarga = TUnidCarga::ucContainer;
         c.idUnidCarga = "MSKU1234567";
         Lacres(c.lacUnidCarga, {"LC9"});
         c.qtdRat = 1;
       },
       "CTe", "cte_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
      {"rodoviário, outros documentos",
       [](TCTe& d) {
         d.infCTeNorm.infDoc.infNFe.Clear();
         TInfOutrosCollectionItem& o = *d.infCTeNorm.infDoc.infOutros.New();
         o.tpDoc = TqzteTipoDocumento::tdOutros;
         o.descOutros = "DECLARACAO DE CONTEUDO";
         o.nDoc = "77";
         o.dEmi = rtl::EncodeDate(2021, 2, 5);
         o.vDocFisc = 300;
         UnidadeComCarga(o.infUnidTransp);
       },
       "CTe", "cte_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
      {"aéreo com dois produtos perigosos", ModalAereo, "CTe", "cte_v4.00.xsd", "aereo", "cteModalAereo_v4.00.xsd"},
      {"aquaviário com balsas e contêiner", ModalAquaviario, "CTe", "cte_v4.00.xsd", "aquav",
       "cteModalAquaviario_v4.00.xsd"},
      {"ferroviário de tráfego mútuo", ModalFerroviario, "CTe", "cte_v4.00.xsd", "ferrov",
       "cteModalFerroviario_v4.00.xsd"},
      {"dutoviário", ModalDutoviario, "CTe", "cte_v4.00.xsd", "duto", "cteModalDutoviario_v4.00.xsd"},
      {"multimodal", ModalMultimodal, "CTe", "cte_v4.00.xsd", "multimodal", "cteMultiModal_v4.00.xsd"},
      {"GTV-e", PreencherGTVe, "GTVe", "GTVe_v4.00.xsd", nullptr, nullptr},
      {"CT-e simplificado", PreencherSimplificado, "CTeSimp", "cteSimp_v4.00.xsd", "rodo",
       "cteModalRodoviario_v4.00.xsd"},
      {"CT-e OS de passageiros", PreencherCTeOSPassageiros, "CTeOS", "cteOS_v4.00.xsd", "rodoOS",
       "cteModalRodoviarioOS_v4.00.xsd"},
  };
  for (const auto& c : casos) {
    TCTe doc;
    PreencherCTe(doc);
    doc.ide.tpAmb = TOrvoTipoAmbiente::taHomologacao;
    c.preencher(doc);
    TCTeXmlWriter w(doc);
    w.GerarXml();
    EXPECT_EQ(Alertas(w), "") << c.nome;
    const std::string assinado = ssl.Assinar(w.Document().Xml(), c.raiz, "infCte");
    EXPECT_EQ(Validar(assinado, c.esquema), "") << c.nome << "\n" << assinado;
    EXPECT_EQ(Verificar(assinado).status, 0) << c.nome;
    if (c.modal) {
      EXPECT_NE(assinado.find("<infModal versaoModal=\"4.00\">"), std::string::npos) << c.nome;
      const std::string modal = ElementoModal(assinado, c.modal);
      ASSERT_NE(modal, "") << c.nome;
      EXPECT_EQ(Validar(modal, c.esquemaModal), "") << c.nome << "\n" << modal;
    }
  }
}

// ---- Documents carried and previous documents --------------------------------------------------

const std::string kMaximo = " - Número de ocorrências maior que o máximo permitido - Máximo ";

TEST_F(CTeXmlWriterTest, DocumentsCarriedInTheirOrderWithTheirUnitsAndSeals) {
  TInfDoc& doc = cte.infCTeNorm.infDoc;
  UnidadeComCarga(doc.infNFe[0]->infUnidTransp);
  TinfUnidCargaCollectionItem& solta = *doc.infNFe[0]->infUnidCarga.New();
  solta.tpUnidCarga = TUnidCarga::ucULD;
  solta.idUnidCarga = "ULD1";
  TInfNFCollectionItem& nf = *doc.infNF.New();
  nf.modelo = TqzteModeloNF::moNFProdutor;
  nf.serie = "2";
  nf.nDoc = "N. 4.512";
  nf.dEmi = rtl::EncodeDate(2021, 2, 5);
  nf.vBC = 1000;
  nf.vNF = 1000.5;
  nf.nCFOP = 5102;
  nf.nPeso = 35.5;
  nf.dPrev = rtl::EncodeDate(2021, 2, 12);
  TInfOutrosCollectionItem& outro = *doc.infOutros.New();
  outro.tpDoc = TqzteTipoDocumento::tdDeclaracao;
  outro.vDocFisc = 300;
  doc.infDCe.New()->chave = ChaveDoEmitente(99, 5);
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDoc"), "infNF infNFe infOutros infDCe");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDoc/infNF"),
            "mod serie nDoc dEmi vBC vICMS vBCST vST vProd vNF nCFOP nPeso dPrev");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNF/mod"), "04");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNF/nDoc"), "4512");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNF/vICMS"), "0.00");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNF/vNF"), "1000.50");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNF/nPeso"), "35.500");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNF/dPrev"), "2021-02-12");
  // Cargo units first, then transport units; inside a transport unit its seals, its cargo
  // units, then its own apportioned quantity.
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDoc/infNFe"), "chave infUnidCarga infUnidTransp");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDoc/infNFe/infUnidCarga"), "tpUnidCarga idUnidCarga");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNFe/infUnidCarga/tpUnidCarga"), "2");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDoc/infNFe/infUnidTransp"),
            "tpUnidTransp idUnidTransp lacUnidTransp lacUnidTransp infUnidCarga qtdRat");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNFe/infUnidTransp/tpUnidTransp"), "2");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDoc/infNFe/infUnidTransp/infUnidCarga"),
            "tpUnidCarga idUnidCarga lacUnidCarga qtdRat");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNFe/infUnidTransp/infUnidCarga/lacUnidCarga/nLacre"), "LC1");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDoc/infOutros"), "tpDoc vDocFisc");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infOutros/tpDoc"), "00");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infDoc/infDCe"), "chave");
  EXPECT_EQ(Alertas(writer), "");
}

TEST_F(CTeXmlWriterTest, TheApportionedQuantityHasThreeDecimalsFrom400On) {
  UnidadeComCarga(cte.infCTeNorm.infDoc.infNFe[0]->infUnidTransp);
  const struct {
    double versao;
    const char* carga;
    const char* transporte;
  } casos[] = {{4.00, "2.250", "1.500"}, {3.00, "2.25", "1.50"}, {2.00, "2.25", "1.50"}};
  for (const auto& c : casos) {
    cte.infCTe.versao = c.versao;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNFe/infUnidTransp/infUnidCarga/qtdRat"), c.carga) << c.versao;
    EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNFe/infUnidTransp/qtdRat"), c.transporte) << c.versao;
  }
}

TEST_F(CTeXmlWriterTest, CarriedDocumentsKeysRegistrationsAndLimits) {
  TInfDoc& doc = cte.infCTeNorm.infDoc;
  doc.infNFe[0]->chave = ChaveErrada(1);
  doc.infNFe[0]->PIN = "12";
  doc.infDCe.New()->chave = ChaveErrada(2);
  const struct {
    bool validar;
    const char* alertas;
  } casos[] = {
      {false,
       "TAG:<chave> ID:#298/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.\n"
       "TAG:<chave> ID:#298/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.\n"},
      {true,
       "TAG:<chave> ID:#298/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.\n"
       "TAG:<PIN> ID:#299/PIN(Inscrição na SUFRAMA) - Conteúdo inválido.\n"
       "TAG:<chave> ID:#298/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido.\n"},
  };
  for (const auto& c : casos) {
    writer.Opcoes().ValidarInscricoes = c.validar;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infCte/infCTeNorm/infDoc/infNFe/PIN"), "12");
    EXPECT_EQ(Alertas(writer), c.alertas) << c.validar;
  }

  writer.Opcoes().ValidarInscricoes = false;
  doc.infNFe[0]->chave = kChaveNFe;
  doc.infDCe.Clear();
  for (int i = 0; i < 990; ++i) doc.infNFe.New()->chave = kChaveNFe;
  Escrita muitas(writer);
  EXPECT_EQ(muitas.Quantos("infCte/infCTeNorm/infDoc", "infNFe"), 991);
  EXPECT_EQ(Alertas(writer),
            "TAG:<infNFe> ID:#297/infNFe(Informações da Nota Fiscal Eletrônica)" + kMaximo + "990.\n");

  // A CT-e with no document carried has no infDoc.
  doc.infNFe.Clear();
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm"), "infCarga infModal");
}

TEST_F(CTeXmlWriterTest, PreviousDocumentsByIssuerAndLayout) {
  TEmiDocAntCollectionItem& emi = *cte.infCTeNorm.docAnt.emiDocAnt.New();
  emi.CNPJCPF = "01318353000105";
  emi.IE = "205015425";
  emi.UF = "RN";
  emi.xNome = "TRANSPORTADORA ANTERIOR";
  TIdDocAntCollectionItem& id = *emi.idDocAnt.New();
  TIdDocAntPapCollectionItem& pap = *id.idDocAntPap.New();
  pap.tpDoc = TqzteTipoDocumentoAnterior::daCTRC;
  pap.serie = "1";
  pap.subser = "2";
  pap.nDoc = "4512";
  pap.dEmi = rtl::EncodeDate(2021, 2, 1);
  TIdDocAntEleCollectionItem& ele = *id.idDocAntEle.New();
  ele.chCTe = ChaveCTe(300);
  ele.chave = ChaveCTe(200);
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm"), "infCarga infDoc docAnt infModal");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/docAnt/emiDocAnt"), "CNPJ IE UF xNome idDocAnt");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/docAnt/emiDocAnt/idDocAnt"), "idDocAntPap idDocAntEle");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/docAnt/emiDocAnt/idDocAnt/idDocAntPap"), "tpDoc serie subser nDoc dEmi");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/docAnt/emiDocAnt/idDocAnt/idDocAntPap/tpDoc"), "00");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/docAnt/emiDocAnt/idDocAnt/idDocAntPap/dEmi"), "2021-02-01");
  EXPECT_EQ(Alertas(writer), "");

  // 2.00 names the key chave and takes it from chave; later layouts from chCTe.
  const struct {
    double versao;
    const char* tag;
    std::string chave;
  } casos[] = {{4.00, "chCTe", ChaveCTe(300)}, {3.00, "chCTe", ChaveCTe(300)}, {2.00, "chave", ChaveCTe(200)}};
  for (const auto& c : casos) {
    cte.infCTe.versao = c.versao;
    Escrita v(writer);
    EXPECT_EQ(v.Filhos("infCte/infCTeNorm/docAnt/emiDocAnt/idDocAnt/idDocAntEle"), c.tag) << c.versao;
    EXPECT_EQ(v.Texto(std::string("infCte/infCTeNorm/docAnt/emiDocAnt/idDocAnt/idDocAntEle/") + c.tag), c.chave);
  }
  cte.infCTe.versao = 4.00;
  ele.chCTe = ChaveErrada(300);
  writer.GerarXml();
  EXPECT_EQ(Alertas(writer),
            "TAG:<chCTe> ID:#359/chCTe(Chave de acesso do CT-e referenciado) - Conteúdo inválido.\n");
  ele.chCTe = ChaveCTe(300);

  // Three groups under one issuer are all written, with one alert; an empty state is reported
  // missing and invalid.
  emi.idDocAnt.New()->idDocAntEle.New()->chCTe = ChaveCTe(301);
  emi.idDocAnt.New()->idDocAntEle.New()->chCTe = ChaveCTe(302);
  emi.UF = "";
  emi.IE = "";
  Escrita tres(writer);
  EXPECT_EQ(tres.Quantos("infCte/infCTeNorm/docAnt/emiDocAnt", "idDocAnt"), 3);
  EXPECT_EQ(tres.Texto("infCte/infCTeNorm/docAnt/emiDocAnt/UF"), "");
  EXPECT_EQ(Alertas(writer),
            "TAG:<UF> ID:#349/UF(Sigla da UF) - Nenhum valor informado.\n"
            "TAG:<UF> ID:#349/UF(Sigla da UF) - Conteúdo inválido.\n"
            "TAG:<idDocAnt> ID:#351/idDocAnt(Documentos de transporte anterior)" + kMaximo + "02.\n");
}

// ---- Transport modes ----------------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, TheRoadCarrierRegistrationIsKeptOnlyWhenExactlyIsento) {
  const struct {
    const char* RNTRC;
    const char* escrito;
    const char* alertas;
  } casos[] = {
      {"ISENTO", "ISENTO", ""},
      {"1234-5678", "12345678", ""},
      {"isento", "",
       "TAG:<RNTRC> ID:#02/RNTRC(Registro Nacional de Transportadores Rodoviários de Carga) - Nenhum valor "
       "informado.\n"},
  };
  for (const auto& c : casos) {
    cte.infCTeNorm.rodo.RNTRC = c.RNTRC;
    Escrita e(writer);
    EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/rodo/RNTRC"), c.escrito) << c.RNTRC;
    EXPECT_EQ(Alertas(writer), c.alertas) << c.RNTRC;
  }
  // The simplified CT-e takes the registration of its own road group.
  TCTe simp;
  PreencherCTe(simp);
  PreencherSimplificado(simp);
  simp.infCTeNorm.rodo.RNTRC = "ISENTO";
  simp.infModal.rodo.RNTRC = "isento";
  TCTeXmlWriter w(simp);
  Escrita e(w);
  EXPECT_EQ(e.Texto("infCte/infModal/rodo/RNTRC"), "");
  EXPECT_EQ(ContarAlertas(w, "ID:#02/RNTRC("), 1) << Alertas(w);
}

TEST_F(CTeXmlWriterTest, RoadGroupByLayoutAndLoad) {
  TRodo& rodo = cte.infCTeNorm.rodo;
  rodo.lota = TqzteLotacao::ltSim;
  rodo.CIOT = "123456789012";
  Ocorrencia(rodo);
  TValePedCollectionItem& vale = *rodo.valePed.New();
  vale = {"01318353000105", "778", "", 45.5};
  for (int i = 0; i < 5; ++i) {
    TVeicCollectionItem& v = *rodo.veic.New();
    v.RENAVAM = "123456789";
    v.placa = "ABC123" + std::to_string(i);
    v.tara = 8000;
    v.capKG = 20000;
    v.capM3 = 90;
    v.tpProp = TqzteTipoPropriedade::tpTerceiro;
    v.tpRod = TTipoRodado::trTruck;
    v.tpCar = TTipoCarroceria::tcFechada;
    v.UF = "RN";
  }
  TProp& prop = rodo.veic[0]->Prop;
  prop = {"12345678909", "ISENTO", "JOSE DA SILVA", "", "RN", TtpProp::tpTACIndependente};
  Lacres(rodo.lacRodo, {"R1"});
  *rodo.moto.New() = {"JOSE DA SILVA", "12345678909"};

  // 3.00 and 4.00: the registration and the collection orders only.
  for (double versao : {4.00, 3.00}) {
    cte.infCTe.versao = versao;
    Escrita e(writer);
    EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/rodo"), "RNTRC occ") << versao;
    EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/rodo/occ"), "serie nOcc dEmi emiOcc");
    EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/rodo/occ/emiOcc"), "CNPJ cInt IE UF fone");
    EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/rodo/occ/emiOcc/fone"), "8433216364");
    EXPECT_EQ(Alertas(writer), "") << versao;
  }

  cte.infCTe.versao = 2.00;
  Escrita v2(writer);
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infModal/rodo"),
            "RNTRC dPrev lota CIOT occ valePed veic veic veic veic veic lacRodo moto");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/infModal/rodo/lota"), "1");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/infModal/rodo/dPrev"), "2021-02-15");
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infModal/rodo/valePed"), "CNPJForn nCompra vValePed");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/infModal/rodo/valePed/vValePed"), "45.50");
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infModal/rodo/veic"),
            "RENAVAM placa tara capKG capM3 tpProp tpVeic tpRod tpCar UF prop");
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infModal/rodo/veic/prop"), "CPF RNTRC xNome UF tpProp");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/infModal/rodo/veic/prop/RNTRC"), "ISENTO");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/infModal/rodo/veic/prop/tpProp"), "1");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/infModal/rodo/veic/tpProp"), "T");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/infModal/rodo/veic/tpRod"), "01");
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infModal/rodo/moto"), "xNome CPF");
  EXPECT_EQ(Alertas(writer), "TAG:<veic> ID:#21/veic(Veiculos)" + kMaximo + "4.\n");

  // Without a full load, neither vehicles nor drivers.
  rodo.lota = TqzteLotacao::ltNao;
  Escrita semLotacao(writer);
  EXPECT_EQ(semLotacao.Filhos("infCte/infCTeNorm/infModal/rodo"), "RNTRC dPrev lota CIOT occ valePed lacRodo");
  EXPECT_EQ(Alertas(writer), "");

  // Eleven collection orders are all written, with one alert.
  for (int i = 0; i < 10; ++i) Ocorrencia(rodo);
  Escrita onze(writer);
  EXPECT_EQ(onze.Quantos("infCte/infCTeNorm/infModal/rodo", "occ"), 11);
  EXPECT_EQ(Alertas(writer), "TAG:<occ> ID:#06/occ(Ordens de Coleta associados)" + kMaximo + "10.\n");
}

TEST_F(CTeXmlWriterTest, AirGroupByLayout) {
  ModalAereo(cte);
  const struct {
    double versao;
    const char* aereo;
  } casos[] = {
      {2.00,
       "<nMinu>123456789</nMinu><nOCA>12345678901</nOCA><dPrevAereo>2021-02-10</dPrevAereo>"
       "<tarifa><CL>G</CL><cTar>12</cTar><vTar>350.00</vTar></tarifa>"
       "<natCarga><xDime>0100X0200X0300</xDime><cInfManu>1</cInfManu><cInfManu>3</cInfManu><cIMP>ABC</cIMP>"
       "</natCarga>"},
      {3.00,
       "<nMinu>123456789</nMinu><nOCA>12345678901</nOCA><dPrevAereo>2021-02-10</dPrevAereo>"
       "<natCarga><xDime>0100X0200X0300</xDime><cInfManu>01</cInfManu><cInfManu>03</cInfManu></natCarga>"
       "<tarifa><CL>G</CL><cTar>12</cTar><vTar>350.00</vTar></tarifa>"
       "<peri><nONU>1203</nONU><qTotEmb>4 TAMBORES</qTotEmb><infTotAP><qTotProd>200</qTotProd><uniAP>3</uniAP>"
       "</infTotAP></peri>"
       "<peri><nONU>1993</nONU><qTotEmb>4 TAMBORES</qTotEmb><infTotAP><qTotProd>200</qTotProd><uniAP>3</uniAP>"
       "</infTotAP></peri>"},
  };
  for (const auto& c : casos) {
    cte.infCTe.versao = c.versao;
    Escrita e(writer);
    ASSERT_NE(e.No("infCte/infCTeNorm/infModal/aereo"), nullptr) << c.versao;
    EXPECT_EQ(e.No("infCte/infCTeNorm/infModal/aereo")->InnerXml(), c.aereo) << c.versao;
  }
  // From 3.00 on, no natCarga without dimension or handling codes, whatever cIMP holds.
  cte.infCTe.versao = 3.00;
  cte.infCTeNorm.aereo.natCarga.xDime = " ";
  cte.infCTeNorm.aereo.natCarga.cinfManu.Clear();
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm/infModal/aereo"), "nMinu nOCA dPrevAereo tarifa peri peri");
  cte.infCTe.versao = 2.00;
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm/infModal/aereo"), "nMinu nOCA dPrevAereo tarifa natCarga");
}

TEST_F(CTeXmlWriterTest, DangerousGoodsOfThe200LayoutFollowTheTransportMode) {
  cte.infCTe.versao = 2.00;
  TPeriCollectionItem& p = *cte.infCTeNorm.peri.New();
  p.nONU = "1203";
  p.xNomeAE = "GASOLINA";
  p.xClaRisco = "3";
  p.grEmb = "II";
  p.qTotProd = "200 L";
  p.qVolTipo = "4 TAMBORES";
  p.pontoFulgor = "-43";
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm"), "infCarga infDoc infModal peri");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/peri"), "nONU xNomeAE xClaRisco grEmb qTotProd qVolTipo pontoFulgor");
  EXPECT_EQ(Alertas(writer), "");
  for (int i = 0; i < 990; ++i) *cte.infCTeNorm.peri.New() = p;
  Escrita muitos(writer);
  EXPECT_EQ(muitos.Quantos("infCte/infCTeNorm", "peri"), 991);
  EXPECT_EQ(Alertas(writer), "TAG:<peri> ID:#369/peri(Produtos Perigosos)" + kMaximo + "990.\n");
}

TEST_F(CTeXmlWriterTest, WaterwayGroupByLayoutAndItsLimits) {
  ModalAquaviario(cte);
  cte.infCTeNorm.aquav.nBooking = "BK1";
  cte.infCTeNorm.aquav.prtEmb = "NATAL";
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/aquav"),
            "vPrest vAFRMM xNavio balsa balsa nViag direc irin detCont tpNav");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/aquav/tpNav"), "1");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/aquav/direc"), "N");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/aquav/detCont"), "nCont lacre infDoc");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/aquav/detCont/infDoc/infNFe"), "chave unidRat");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/aquav/detCont/infDoc/infNFe/unidRat"), "1.50");
  EXPECT_EQ(Alertas(writer), "");

  cte.infCTe.versao = 2.00;
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm/infModal/aquav"),
            "vPrest vAFRMM nBooking xNavio balsa balsa nViag direc prtEmb tpNav irin detCont");

  cte.infCTe.versao = 4.00;
  TAquav& a = cte.infCTeNorm.aquav;
  a.balsa.New()->xBalsa = "BALSA 3";
  a.balsa.New()->xBalsa = "BALSA 4";
  Lacres(a.detCont[0]->Lacre, {"S2", "S3", "S4"});
  a.detCont.New()->nCont = "VAZIO";
  Escrita limites(writer);
  EXPECT_EQ(limites.Quantos("infCte/infCTeNorm/infModal/aquav", "balsa"), 4);
  EXPECT_EQ(limites.Quantos("infCte/infCTeNorm/infModal/aquav/detCont", "lacre"), 4);
  EXPECT_EQ(Alertas(writer),
            "TAG:<balsa> ID:#07/balsa(Identificador da Balsa)" + kMaximo + "3.\n"
            "TAG:<lacre> ID:#18/lacre(Número dos Lacres)" + kMaximo + "3.\n");
  // A container with no document has no infDoc.
  EXPECT_EQ(Escrita::NomesDosFilhos(
                limites.No("infCte/infCTeNorm/infModal/aquav")->Childrens().FindAllAnyNs("detCont")[1]),
            "nCont");
}

TEST_F(CTeXmlWriterTest, RailGroupByLayoutAndItsPartners) {
  ModalFerroviario(cte);
  TFerrov& f = cte.infCTeNorm.ferrov;
  f.idTrem = "T1";
  TFerroEnvCollectionItem& semIE = *f.ferroEnv.New();
  semIE.CNPJ = "31626841000132";
  semIE.xNome = "FERROVIA SUL";
  semIE.enderFerro = {"RUA B", "7", "", "CENTRO", 2408003, "MOSSORO", 59600000, "RN"};
  TDetVagCollectionItem& vag = *f.detVag.New();
  vag = {12345678, 60, "ABC", 55.5, 58};
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/ferrov"), "tpTraf trafMut fluxo");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/ferrov/tpTraf"), "1");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/ferrov/trafMut"),
            "respFat ferrEmi vFrete chCTeFerroOrigem ferroEnv ferroEnv");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/ferrov/trafMut/ferrEmi"), "2");
  TOrvoXmlNode* mut = e.No("infCte/infCTeNorm/infModal/ferrov/trafMut");
  EXPECT_EQ(Escrita::NomesDosFilhos(mut->Childrens().FindAllAnyNs("ferroEnv")[0]), "CNPJ cInt IE xNome enderFerro");
  EXPECT_EQ(Escrita::NomesDosFilhos(mut->Childrens().FindAllAnyNs("ferroEnv")[1]), "CNPJ xNome enderFerro");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/ferrov/trafMut/ferroEnv/enderFerro"),
            "xLgr nro xBairro cMun xMun CEP UF");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/ferrov/trafMut/ferroEnv/enderFerro/CEP"), "05960000");
  EXPECT_EQ(Alertas(writer), "");

  cte.infCTe.versao = 2.00;
  Escrita v2(writer);
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infModal/ferrov"), "tpTraf trafMut fluxo idTrem ferroEnv ferroEnv detVag");
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infModal/ferrov/trafMut"), "respFat ferrEmi");
  EXPECT_EQ(v2.Filhos("infCte/infCTeNorm/infModal/ferrov/detVag"), "nVag cap tpVag pesoR pesoBC");
  EXPECT_EQ(v2.Texto("infCte/infCTeNorm/infModal/ferrov/detVag/pesoR"), "55.50");

  // Own traffic has no trafMut; an invalid origin key is reported.
  cte.infCTe.versao = 4.00;
  f.trafMut.chCTeFerroOrigem = ChaveErrada(77);
  Escrita(writer).Filhos("");
  EXPECT_EQ(Alertas(writer), "TAG:<chCTeFerroOrigem> ID:#07/chCTeFerroOrigem(Chave do DFe) - Conteúdo inválido.\n");
  f.tpTraf = TqzteTipoTrafego::ttProprio;
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm/infModal/ferrov"), "tpTraf fluxo");
}

TEST_F(CTeXmlWriterTest, PipelineAndMultimodalGroups) {
  ModalDutoviario(cte);
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/duto"),
            "vTar dIni dFim classDuto tpContratacao codPontoEntrada codPontoSaida nContrato");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/duto/vTar"), "1.234500");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/duto/classDuto"), "1");
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/duto/tpContratacao"), "0");  // point to point
  cte.infCTeNorm.duto.classDuto = TclassDuto::tcdNenhum;
  cte.infCTeNorm.duto.tpContratacao = TtpContratacao::tcNenhum;
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm/infModal/duto"),
            "vTar dIni dFim codPontoEntrada codPontoSaida nContrato");

  ModalMultimodal(cte);
  Escrita m(writer);
  EXPECT_EQ(m.Filhos("infCte/infCTeNorm/infModal/multimodal"), "COTM indNegociavel seg");
  EXPECT_EQ(m.Filhos("infCte/infCTeNorm/infModal/multimodal/seg"), "infSeg nApol nAver");
  EXPECT_EQ(m.Filhos("infCte/infCTeNorm/infModal/multimodal/seg/infSeg"), "xSeg CNPJ");
  EXPECT_EQ(m.Texto("infCte/infCTeNorm/infModal/multimodal/indNegociavel"), "1");
  cte.infCTeNorm.multimodal.xSeg = "";
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm/infModal/multimodal"), "COTM indNegociavel");
}

TEST_F(CTeXmlWriterTest, PassengerCTeOSRoadGroupAndCharter) {
  PreencherCTeOSPassageiros(cte);
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal"), "rodoOS");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/rodoOS"), "TAF veic infFretamento");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/rodoOS/veic"), "placa RENAVAM prop UF");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/rodoOS/veic/prop"), "CNPJ NroRegEstadual xNome IE UF tpProp");
  EXPECT_EQ(e.Filhos("infCte/infCTeNorm/infModal/rodoOS/infFretamento"), "tpFretamento dhViagem");
  // Rio Grande do Norte keeps three hours behind UTC, whatever the host's zone.
  EXPECT_EQ(e.Texto("infCte/infCTeNorm/infModal/rodoOS/infFretamento/dhViagem"), "2021-02-09T06:30:00-03:00");
  EXPECT_EQ(Alertas(writer), "");

  TRodoOS& r = cte.infCTeNorm.rodoOS;
  r.TAF = "";
  r.NroRegEstadual = "1234567890123456789012345";
  r.veic.placa = " ";
  r.infFretamento.tpFretamento = TtpFretamento::tpContinuo;
  Escrita continuo(writer);
  EXPECT_EQ(continuo.Filhos("infCte/infCTeNorm/infModal/rodoOS"), "NroRegEstadual infFretamento");
  EXPECT_EQ(continuo.Filhos("infCte/infCTeNorm/infModal/rodoOS/infFretamento"), "tpFretamento");
  EXPECT_EQ(continuo.Texto("infCte/infCTeNorm/infModal/rodoOS/infFretamento/tpFretamento"), "2");
  r.infFretamento.tpFretamento = TtpFretamento::tfNenhum;
  EXPECT_EQ(Escrita(writer).Filhos("infCte/infCTeNorm/infModal/rodoOS"), "NroRegEstadual");
}

// ---- GTV-e and simplified CT-e ------------------------------------------------------------------

TEST_F(CTeXmlWriterTest, GTVePlacesAndValuesCarried) {
  PreencherGTVe(cte);
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte"), "ide emit rem dest origem destino detGTV infRespTec");
  EXPECT_EQ(e.Filhos("infCte/origem"), "xLgr nro xBairro cMun xMun CEP UF fone");
  EXPECT_EQ(e.Texto("infCte/origem/fone"), "8433216364");
  // A seven-digit postal code gets its leading zero; an empty phone is left out.
  EXPECT_EQ(e.Filhos("infCte/destino"), "xLgr nro xBairro cMun xMun CEP UF");
  EXPECT_EQ(e.Texto("infCte/destino/CEP"), "05960000");
  EXPECT_EQ(e.Filhos("infCte/detGTV"), "infEspecie qCarga infVeiculo");
  EXPECT_EQ(e.Filhos("infCte/detGTV/infEspecie"), "tpEspecie vEspecie tpNumerario");
  EXPECT_EQ(e.Texto("infCte/detGTV/infEspecie/tpEspecie"), "1");
  EXPECT_EQ(e.Texto("infCte/detGTV/infEspecie/vEspecie"), "150000.00");
  EXPECT_EQ(e.Texto("infCte/detGTV/qCarga"), "12.5000");
  EXPECT_EQ(e.Filhos("infCte/detGTV/infVeiculo"), "placa UF RNTRC");
  EXPECT_EQ(Alertas(writer), "");

  // A place without a street is left out, whatever else it holds; a zero postal code is eight
  // zeros.
  cte.destino.xLgr = "";
  cte.origem.CEP = 0;
  cte.origem.cMun = 1234567;
  for (int i = 0; i < 999; ++i) *cte.detGTV.infVeiculo.New() = {"ABC1234", "RN", "12345678"};
  Escrita mil(writer);
  EXPECT_EQ(mil.No("infCte/destino"), nullptr);
  EXPECT_EQ(mil.Texto("infCte/origem/CEP"), "00000000");
  EXPECT_EQ(mil.Quantos("infCte/detGTV", "infVeiculo"), 1000);
  EXPECT_EQ(Alertas(writer),
            "TAG:<cMun> ID:C09/cMun(Código IBGE do município) - Conteúdo inválido.\n"
            "TAG:<infVeiculo> ID:#148/infVeiculo()" + kMaximo + "999.\n");
}

TEST_F(CTeXmlWriterTest, SimplifiedCTeDeliveries) {
  PreencherSimplificado(cte);
  cte.det.New()->cMunIni = 1234567;  // a third delivery with an invalid municipality
  TdetCollectionItem& terceiro = *cte.det[2];
  terceiro.xMunIni = "MOSSORO";
  terceiro.cMunFim = 1100304;
  terceiro.xMunFim = "VILHENA";
  Escrita e(writer);
  EXPECT_EQ(e.Filhos("infCte"), "ide emit toma infCarga det det det infModal imp total infRespTec");
  const auto dets = e.No("infCte")->Childrens().FindAllAnyNs("det");
  ASSERT_EQ(dets.size(), 3u);
  for (size_t i = 0; i < dets.size(); ++i) {
    EXPECT_EQ(dfe::ConteudoDoAtributo(dets[i]->Attributes().GetItem("nItem")), std::to_string(i + 1));
  }
  EXPECT_EQ(Escrita::NomesDosFilhos(dets[0]), "cMunIni xMunIni cMunFim xMunFim vPrest vRec Comp infNFe");
  EXPECT_EQ(e.Filhos("infCte/det/infNFe"), "chNFe");
  EXPECT_EQ(e.Texto("infCte/det/infNFe/chNFe"), kChaveNFe);
  EXPECT_EQ(Escrita::NomesDosFilhos(dets[1]), "cMunIni xMunIni cMunFim xMunFim vPrest vRec Comp infDocAnt");
  const TOrvoXmlNode* ant = dets[1]->Childrens().FindAnyNs("infDocAnt");
  EXPECT_EQ(Escrita::NomesDosFilhos(ant), "chCTe tpPrest infNFeTranspParcial infNFeTranspParcial");
  EXPECT_EQ(ant->Childrens().FindAnyNs("tpPrest")->Content(), "2");
  EXPECT_EQ(Escrita::NomesDosFilhos(dets[2]), "cMunIni xMunIni cMunFim xMunFim vPrest vRec");
  EXPECT_EQ(Alertas(writer),
            "TAG:<cMunIni> ID:#027/cMunIni(Código do Município onde o CT-e está sendo emitido) - Conteúdo "
            "inválido.\n");

  // 991 previous CT-e under one delivery are all written, with one alert.
  cte.det.Delete(2);
  for (int i = 0; i < 990; ++i) cte.det[1]->infdocAnt.New()->chCTe = ChaveCTe(500);
  Escrita muitos(writer);
  EXPECT_EQ(static_cast<int>(
                muitos.No("infCte")->Childrens().FindAllAnyNs("det")[1]->Childrens().FindAllAnyNs("infDocAnt").size()),
            991);
  EXPECT_EQ(Alertas(writer), "TAG:<infDocAnt> ID:#345/infDocAnt(Emissor do documento anterior)" + kMaximo + "990.\n");
}

TEST_F(CTeXmlWriterTest, SimplifiedCTeModalGroups) {
  PreencherSimplificado(cte);
  ModalAereo(cte);
  cte.infModal.aereo.tarifa = {"M", "", 90};
  cte.infModal.aereo.nMinu = 987654321;
  Escrita aereo(writer);
  // Its own modal objects, not those of infCTeNorm.
  EXPECT_EQ(aereo.Filhos("infCte/infModal"), "aereo");
  EXPECT_EQ(aereo.Filhos("infCte/infModal/aereo"), "nMinu tarifa");
  EXPECT_EQ(aereo.Texto("infCte/infModal/aereo/nMinu"), "987654321");

  cte.ide.modal = TModal::mdFerroviario;
  Escrita ferroviario(writer);
  TOrvoXmlNode* modal = ferroviario.No("infCte/infModal");
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(Escrita::NomesDosFilhos(modal), "");
  EXPECT_EQ(dfe::ConteudoDoAtributo(modal->Attributes().GetItem("versaoModal")), "4.00");
}

// ---- Processed documents --------------------------------------------------------------------------

TEST_F(DocumentoCompletoCTe, ProcessedCTeAndGTVeValidateAgainstTheirSchemas) {
  const struct {
    const char* nome;
    void (*preencher)(TCTe&);
    const char* esquema;
  } casos[] = {
      {"CT-e rodoviário", [](TCTe& d) { UnidadeComCarga(d.infCTeNorm.infDoc.infNFe[0]->infUnidTransp); },
       "procCTe_v4.00.xsd"},
      {"GTV-e", PreencherGTVe, "procGTVe_v4.00.xsd"},
  };
  for (const auto& c : casos) {
    TCTe doc;
    PreencherCTe(doc);
    c.preencher(doc);
    // A stand-in signature: the schema checks its form, not its value.
    doc.signature.DigestValue = "Hwr3X8T6PR7EUzdSHZYeHpn14e4=";
    doc.signature.SignatureValue = "QUJDRA==";
    doc.signature.X509Certificate = "QUJDRA==";
    TCTeXmlWriter w(doc);
    w.GerarXml();
    EXPECT_EQ(Alertas(w), "") << c.nome;
    TProcCTe proc;
    proc.Versao = "4.00";
    proc.XML_CTe = w.Document().Xml();
    proc.XML_prot = "<protCTe versao=\"4.00\"><infProt Id=\"CTe124210000012345\"><tpAmb>1</tpAmb>"
                    "<verAplic>RS20210208</verAplic><chCTe>" + foundation::FiltrarDigitos(doc.infCTe.Id) +
                    "</chCTe><dhRecbto>2021-02-08T03:05:00-03:00</dhRecbto><nProt>124210000012345</nProt>"
                    "<digVal>Hwr3X8T6PR7EUzdSHZYeHpn14e4=</digVal><cStat>100</cStat>"
                    "<xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
    EXPECT_TRUE(proc.GerarXML()) << c.nome;
    const std::string processado = proc.Gerador().ArquivoFormatoXML;
    EXPECT_EQ(Validar(processado, c.esquema), "") << c.nome << "\n" << processado;
  }
}
}  // namespace
}  // namespace orvo::cte
