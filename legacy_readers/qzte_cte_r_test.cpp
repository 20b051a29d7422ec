// Reading CT-e XML texts tag by tag into the CT-e model: documents made by other systems,
// hand-made fragments for each rule, and cut texts.
#include "legacy_readers/qzte_cte_r.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/leitura_cortada.h"
#include "tests/support/test_support.h"

namespace orvo::legacy_readers {
namespace {

using namespace orvo::cte;
using dfe::TCSTIcms;
using rtl::Currency;

std::string Amostra(const std::string& arquivo) {
  return testing::ReadFileBytes(testing::SharedDataDir() / "samples" / "cte" / "sped-da" / arquivo);
}

void Ler(TCTe& cte, const std::string& texto, TVersaoCTe* versao = nullptr) {
  TCTeR leitor(cte);
  leitor.Leitor.Arquivo = texto;
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(leitor.Leitor.Arquivo, texto);
  if (versao) *versao = leitor.VersaoDF;
}

// A CT-e of a version, model and type, with more identification fields and the groups given.
std::string Documento(const std::string& versao, const std::string& ide, const std::string& corpo,
                      const std::string& mod = "57", const std::string& tpCTe = "0") {
  return "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"" + versao +
         "\" Id=\"CTe35240511222333000181570010000001001123456780\"><ide><cUF>35</cUF><cCT>12345678</cCT>"
         "<CFOP>5353</CFOP><mod>" + mod + "</mod><tpCTe>" + tpCTe + "</tpCTe>" + ide + "</ide>" + corpo +
         "</infCte></CTe>";
}

// A processed file may join a CT-e with another one's protocol: only a protocol naming the
// document's own key is taken.
TEST(TCTeRLerXml, OnlyTheProtocolOfTheDocumentsOwnKey) {
  const struct {
    const char* nome;
    const char* chave;
    const char* nProt;
    int cStat;
  } casos[] = {
      {"its own key", "35240511222333000181570010000001001123456780", "135240000000001", 100},
      {"another key", "35240511222333000181570010000001011123456785", "", 0},
      {"no key", "", "", 0},
  };
  for (const auto& c : casos) {
    const std::string texto = std::string("<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">") +
                              Documento("4.00", "<nCT>100</nCT>", "") +
                              "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chCTe>" + c.chave +
                              "</chCTe><dhRecbto>2024-05-06T10:21:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
                              "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></cteProc>";
    TCTe cte;
    Ler(cte, texto);
    EXPECT_EQ(cte.procCTe.nProt, c.nProt) << c.nome;
    EXPECT_EQ(cte.procCTe.cStat, c.cStat) << c.nome;
    EXPECT_EQ(cte.ide.nCT, 100) << c.nome;
  }
}

// ---- Documents made by other systems ----------------------------------------------------

TEST(TCTeRLerXml, Samples) {
  {
    TCTe cte;
    TVersaoCTe versao{};
    Ler(cte, Amostra("cte_hom_prot_canc.xml"), &versao);
    EXPECT_EQ(versao, TVersaoCTe::ve200);
    EXPECT_EQ(cte.ide.nCT, 1003);
    EXPECT_EQ(cte.ide.forPag, TqzteFormaPagamento::fpPago);
    EXPECT_EQ(cte.ide.toma03.Toma, TqzteTomador::tmRemetente);
    EXPECT_EQ(cte.procCTe.cStat, 100);
    EXPECT_FALSE(cte.procCTe.nProt.empty());
    EXPECT_EQ(cte.procCTe.chCTe, cte.infCTe.Id.substr(3));
    EXPECT_FALSE(cte.emit.CNPJ.empty());
    EXPECT_NE(cte.vPrest.vTPrest, Currency());
  }
  {
    TCTe cte;
    TVersaoCTe versao{};
    Ler(cte, Amostra("cte_hom_com_prot.xml"), &versao);
    EXPECT_EQ(versao, TVersaoCTe::ve300);
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 31);
    for (int i = 0; i < cte.infCTeNorm.infDoc.infNFe.Count(); ++i) {
      EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Items(i)->chave.size(), 44u) << i;
    }
    EXPECT_EQ(cte.procCTe.cStat, 100);
  }
  for (const char* arquivo : {"cte_hom_sem_prot.xml", "24210231626841000132570010000007811746401259.xml",
                              "41200679549135000160570260000000141828508111-procCancCTe.xml"}) {
    TCTe cte;
    Ler(cte, Amostra(arquivo));
    EXPECT_EQ(cte.ide.modelo, 57) << arquivo;
    EXPECT_FALSE(cte.rem.xNome.empty()) << arquivo;
  }
}

// ---- Header and version ------------------------------------------------------------------

TEST(TCTeRLerXml, HeaderFailures) {
  const struct {
    const char* nome;
    std::string texto;
    const char* mensagem;
  } casos[] = {
      {"no infCte", "<CTe><ide/></CTe>", "Não encontrei o atributo: Id"},
      {"Id without digits", "<infCte Id=\"CTe\" versao=\"3.00\"/>", "Não encontrei o atributo: Id"},
      {"no versao", "<infCte Id='CTe35'/>", "Não encontrei o atributo: versao"},
      {"versao -1", "<infCte Id=\"CTe35\" versao=\"-1\"/>", "Não encontrei o atributo: versao"},
  };
  for (const auto& c : casos) {
    TCTe cte;
    TCTeR leitor(cte);
    leitor.Leitor.Arquivo = c.texto;
    try {
      leitor.LerXml();
      ADD_FAILURE() << c.nome << ": no exception";
    } catch (const foundation::EOrvoException& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem) << c.nome;
    }
  }
}

TEST(TCTeRLerXml, OtherVersionsReadByTheOldestRules) {
  const std::string ide = "<forPag>1</forPag><indGlobalizado>1</indGlobalizado><indIEToma>9</indIEToma>";
  const struct {
    const char* versao;
    TVersaoCTe esperada;
    TqzteFormaPagamento forPag;
    dfe::TIndicador indGlobalizado;
  } casos[] = {
      {"3.10", TVersaoCTe::ve200, TqzteFormaPagamento::fpAPagar, dfe::TIndicador::tiNao},
      {"1.04", TVersaoCTe::ve200, TqzteFormaPagamento::fpAPagar, dfe::TIndicador::tiNao},
      {"3.00", TVersaoCTe::ve300, TqzteFormaPagamento::fpPago, dfe::TIndicador::tiSim},
      {"4,00", TVersaoCTe::ve400, TqzteFormaPagamento::fpPago, dfe::TIndicador::tiSim},
  };
  for (const auto& c : casos) {
    TCTe cte;
    TVersaoCTe versao{};
    Ler(cte, Documento(c.versao, ide, ""), &versao);
    EXPECT_EQ(versao, c.esperada) << c.versao;
    EXPECT_EQ(cte.ide.forPag, c.forPag) << c.versao;
    EXPECT_EQ(cte.ide.indGlobalizado, c.indGlobalizado) << c.versao;
  }
}

TEST(TCTeRLerXml, KindComesFromIdentification) {
  const std::string corpo =
      "<toma><CNPJ>99</CNPJ><xNome>Tomador</xNome></toma><infCarga><vCarga>1.00</vCarga></infCarga>"
      "<rem><xNome>Remetente</xNome></rem><detGTV><qCarga>2.0</qCarga></detGTV>";
  const struct {
    const char* mod;
    const char* tpCTe;
    const char* toma;  // expected taker name (read only in the CT-e OS and simplified sequences)
    const char* rem;
    double qCarga;
  } casos[] = {
      {"57", "0", "", "Remetente", 0},        // CT-e
      {"67", "0", "Tomador", "", 0},          // CT-e OS
      {"64", "0", "Tomador", "", 0},          // model 64 of another type: CT-e OS
      {"57", "4", "", "Remetente", 2.0},      // GTV-e by its type
      {"57", "5", "Tomador", "", 0},          // simplified CT-e by its type
  };
  for (const auto& c : casos) {
    TCTe cte;
    Ler(cte, Documento("4.00", "", corpo, c.mod, c.tpCTe));
    EXPECT_EQ(cte.toma.xNome, c.toma) << c.mod << "/" << c.tpCTe;
    EXPECT_EQ(cte.rem.xNome, c.rem) << c.mod << "/" << c.tpCTe;
    EXPECT_DOUBLE_EQ(cte.detGTV.qCarga, c.qCarga) << c.mod << "/" << c.tpCTe;
  }
  {
    // The simplified taker group ends at "</toma><infCarga>", so the inner toma does not cut it.
    TCTe cte;
    Ler(cte, Documento("4.00", "", "<toma><toma>4</toma><CNPJ>99</CNPJ><xNome>Tomador</xNome></toma><infCarga>"
                                   "<vCarga>1.00</vCarga></infCarga>", "57", "5"));
    EXPECT_EQ(cte.toma.CNPJCPF, "99");
    EXPECT_EQ(cte.toma.xNome, "Tomador");
    EXPECT_EQ(cte.infCarga.vCarga, Currency(1.0));
  }
}

// ---- Complement and taxes ----------------------------------------------------------------

TEST(TCTeRLerXml, DeliveryTerms) {
  TCTe cte;
  Ler(cte, Documento("3.00", "",
                     "<compl><Entrega><comData><tpPer>2</tpPer><dProg>2024-05-06</dProg></comData>"
                     "<noPeriodo><tpPer>4</tpPer><dIni>2024-05-07</dIni><dFim>2024-05-08</dFim></noPeriodo>"
                     "<comHora><tpHor>1</tpHor><hProg>10:20:30</hProg></comHora></Entrega></compl>"));
  const TEntrega& e = cte.compl_.Entrega;
  EXPECT_EQ(e.TipoData, TqzteTipoDataPeriodo::tdNoPeriodo);
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", e.comData.dProg), "2024-05-06");
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", e.noPeriodo.dFim), "2024-05-08");
  EXPECT_EQ(e.TipoHora, TqzteTipoHorarioIntervalo::thNoHorario);
  EXPECT_EQ(rtl::FormatDateTime("hh:nn:ss", e.comHora.hProg), "10:20:30");

  TCTe semEntrega;
  Ler(semEntrega, Documento("3.00", "", "<compl><xObs>o</xObs></compl>"));
  EXPECT_EQ(semEntrega.compl_.Entrega.TipoData, TqzteTipoDataPeriodo::tdNaoInformado);
  EXPECT_EQ(semEntrega.compl_.Entrega.TipoHora, TqzteTipoHorarioIntervalo::thNaoInformado);
  // Without `compl` at all the model's delivery defaults go too.
  TCTe semCompl;
  Ler(semCompl, Documento("3.00", "", ""));
  EXPECT_EQ(semCompl.compl_.Entrega.TipoData, TqzteTipoDataPeriodo::tdNaoInformado);
  EXPECT_EQ(semCompl.compl_.Entrega.TipoHora, TqzteTipoHorarioIntervalo::thNaoInformado);
}

TEST(TCTeRLerXml, IcmsGroupsCountOnlyWithTheirOwnSituation) {
  const struct {
    const char* icms;
    TCSTIcms situacao;
  } casos[] = {
      {"<ICMS00><CST>20</CST><vBC>1</vBC></ICMS00>", TCSTIcms::cstVazio},
      {"<ICMS00><CST>00</CST><vBC>1</vBC></ICMS00>", TCSTIcms::cst00},
      {"<ICMS45><CST>51</CST></ICMS45>", TCSTIcms::cst51},
      {"<ICMS90><CST>90</CST></ICMS90><ICMSOutraUF><CST>90</CST><vBCOutraUF>3</vBCOutraUF></ICMSOutraUF>",
       TCSTIcms::cstICMSOutraUF},
      {"<ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN>", TCSTIcms::cstICMSSN},
  };
  for (const auto& c : casos) {
    TCTe cte;
    Ler(cte, Documento("3.00", "", std::string("<imp><ICMS>") + c.icms + "</ICMS></imp>"));
    EXPECT_EQ(cte.imp.ICMS.SituTrib, c.situacao) << c.icms;
  }
  TCTe cte;
  Ler(cte, Documento("3.00", "", "<imp><ICMS><ICMS00><CST>20</CST><vBC>1</vBC></ICMS00></ICMS></imp>"));
  EXPECT_EQ(cte.imp.ICMS.ICMS00.vBC, Currency());
}

// ---- Contents ----------------------------------------------------------------------------

TEST(TCTeRLerXml, DangerousGoodsOfTheAirModalCountTwice) {
  const std::string peri = "<peri><nONU>1234</nONU><qTotEmb>1</qTotEmb></peri><peri><nONU>5678</nONU></peri>";
  TCTe cte;
  Ler(cte, Documento("3.00", "<modal>02</modal>",
                     "<infCTeNorm><infCarga><vCarga>1</vCarga></infCarga><infModal versaoModal=\"3.00\"><aereo>"
                     "<nMinu>1</nMinu><natCarga><cInfManu>01</cInfManu><cInfManu>02</cInfManu></natCarga>" +
                         peri + "</aereo></infModal></infCTeNorm>"));
  ASSERT_EQ(cte.infCTeNorm.aereo.peri.Count(), 2);
  ASSERT_EQ(cte.infCTeNorm.peri.Count(), 2);
  EXPECT_EQ(cte.infCTeNorm.peri.Items(1)->nONU, "5678");
  EXPECT_EQ(cte.infCTeNorm.aereo.natCarga.cinfManu.Count(), 2);
}

TEST(TCTeRLerXml, SimplifiedModalFillsItsOwnGroup) {
  TCTe cte;
  Ler(cte, Documento("4.00", "",
                     "<toma><toma>0</toma></toma><infCarga><vCarga>1</vCarga></infCarga>"
                     "<det><cMunIni>1</cMunIni><vPrest>5.00</vPrest><infNFe><chNFe>K1</chNFe></infNFe></det>"
                     "<det><cMunIni>2</cMunIni></det>"
                     "<infModal versaoModal=\"4.00\"><rodo><RNTRC>00012345</RNTRC></rodo></infModal>",
                     "57", "5"));
  EXPECT_EQ(cte.infModal.rodo.RNTRC, "00012345");
  EXPECT_EQ(cte.infCTeNorm.rodo.RNTRC, "");
  ASSERT_EQ(cte.det.Count(), 2);
  ASSERT_EQ(cte.det.Items(0)->infNFe.Count(), 1);
  EXPECT_EQ(cte.det.Items(0)->infNFe.Items(0)->chave, "K1");
  EXPECT_EQ(cte.det.Items(1)->cMunIni, 2);
}

TEST(TCTeRLerXml, UnitsOfACarriedDocument) {
  const std::string carga =
      "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C1</idUnidCarga><qtdRat>1.5</qtdRat></infUnidCarga>"
      "<infUnidCarga><tpUnidCarga>1</tpUnidCarga><idUnidCarga>C2</idUnidCarga><qtdRat>2.5</qtdRat></infUnidCarga>";
  const auto documento = [&](const std::string& unidades) {
    return Documento("3.00", "", "<infCTeNorm><infDoc><infNFe><chave>K</chave>" + unidades + "</infNFe></infDoc></infCTeNorm>");
  };
  {
    TCTe cte;
    Ler(cte, documento("<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>T1</idUnidTransp>" + carga +
                       "<qtdRat>7.25</qtdRat></infUnidTransp>"
                       "<infUnidTransp><tpUnidTransp>1</tpUnidTransp><idUnidTransp>T2</idUnidTransp>" + carga +
                       "</infUnidTransp>"));
    const TInfNFeCollectionItem& nfe = *cte.infCTeNorm.infDoc.infNFe.Items(0);
    ASSERT_EQ(nfe.infUnidTransp.Count(), 2);
    EXPECT_DOUBLE_EQ(nfe.infUnidTransp.Items(0)->qtdRat, 7.25);
    EXPECT_DOUBLE_EQ(nfe.infUnidTransp.Items(1)->qtdRat, 0);
    ASSERT_EQ(nfe.infUnidTransp.Items(0)->infUnidCarga.Count(), 2);
    EXPECT_DOUBLE_EQ(nfe.infUnidTransp.Items(0)->infUnidCarga.Items(1)->qtdRat, 2.5);
    EXPECT_EQ(nfe.infUnidCarga.Count(), 0);
  }
  {
    TCTe cte;
    Ler(cte, documento(carga));
    EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Items(0)->infUnidCarga.Count(), 2);
  }
  // A closing qtdRat without its opening tag gives 0, not a slice of other text.
  EXPECT_NO_THROW({
    TCTe cte;
    Ler(cte, documento("<infUnidTransp><idUnidTransp>T</idUnidTransp>1</qtdRat></infUnidTransp>"));
    EXPECT_DOUBLE_EQ(cte.infCTeNorm.infDoc.infNFe.Items(0)->infUnidTransp.Items(0)->qtdRat, 0);
  });
}

TEST(TCTeRLerXml, ConversionFailures) {
  const struct {
    const char* nome;
    std::string corpo;
    const char* mensagem;
  } casos[] = {
      {"infQ without cUnid", "<infCTeNorm><infCarga><infQ><qCarga>1</qCarga></infQ></infCarga></infCTeNorm>",
       "Campo <infQ/cUnid> com conteúdo inválido: \"\""},
      {"cUnid outside the units", "<infCTeNorm><infCarga><infQ><cUnid>07</cUnid></infQ></infCarga></infCTeNorm>",
       "Campo <infQ/cUnid> com conteúdo inválido: \"07\""},
      {"hour 25", "<compl><Entrega><comHora><tpHor>1</tpHor><hProg>25:00:00</hProg></comHora></Entrega></compl>",
       "Campo <comHora/hProg> com conteúdo inválido: \"25:00:00\""},
      {"interval without end", "<compl><Entrega><noInter><hIni>10:00:00</hIni></noInter></Entrega></compl>",
       "Campo <noInter/hFim> com conteúdo inválido: \"\""},
      {"amount that is no number", "<vPrest><vTPrest>R$ 10</vTPrest></vPrest>",
       "Campo <vPrest/vTPrest> com conteúdo inválido: \"R$ 10\""},
      {"cargo value that is no number", "<infCTeNorm><infCarga><vCarga>1,0x</vCarga></infCarga></infCTeNorm>",
       "Campo <infCarga/vCarga> com conteúdo inválido: \"1,0x\""},
  };
  for (const auto& c : casos) {
    TCTe cte;
    TCTeR leitor(cte);
    leitor.Leitor.Arquivo = Documento("3.00", "", c.corpo);
    EXPECT_THROW(leitor.LerXml(), rtl::EConvertError) << c.nome;
    EXPECT_EQ(testing::ExceptionMessage([&] { leitor.LerXml(); }), c.mensagem) << c.nome;
  }
  TCTe cte;
  TCTeR leitor(cte);
  leitor.Leitor.Arquivo = Documento("3.00", "", "<infCTeNorm><infCarga><infQ><cUnid>03</cUnid></infQ></infCarga></infCTeNorm>");
  leitor.LerXml();
  ASSERT_EQ(cte.infCTeNorm.infCarga.infQ.Count(), 1);
  EXPECT_EQ(cte.infCTeNorm.infCarga.infQ.Items(0)->cUnid, dfe::TUnidMed::uUNIDADE);

  leitor.Leitor.Arquivo = "<infCte Id=\"CTe1\" versao=\"3.00\"><ide><cCT>x</cCT></ide></infCte>";
  EXPECT_EQ(testing::ExceptionMessage([&] { leitor.LerXml(); }), "Campo <ide/cCT> com conteúdo inválido: \"x\"");
}

// ---- Cut texts ---------------------------------------------------------------------------

// A sample cut anywhere is refused, naming the attribute it lacks, or read as far as it goes,
// never with a wrong value.
TEST(TCTeRLerXml, CutSamplesGiveAResultOrAnError) {
  const std::function<bool(const std::string&, TCTe&)> ler = [](const std::string& texto, TCTe& cte) {
    TCTeR leitor(cte);
    leitor.Leitor.Arquivo = texto;
    try {
      return leitor.LerXml();
    } catch (const foundation::EOrvoException& e) {
      // Refused, naming the attribute of the document the cut text lacks; a number cut mid-way
      // is no field and never a conversion error.
      EXPECT_TRUE(std::string(e.what()) == "Não encontrei o atributo: Id" ||
                  std::string(e.what()) == "Não encontrei o atributo: versao")
          << e.what();
    }
    return false;
  };
  const std::vector<testing::CampoDaLeituraCortada<TCTe>> campos = {
      {"key", "<ide>", [](const TCTe& c) { return c.infCTe.Id; }},
      {"number", "</ide>", [](const TCTe& c) { return std::to_string(c.ide.nCT); }},
      {"issuer", "</emit>", [](const TCTe& c) { return c.emit.CNPJ + " " + c.emit.xNome; }},
      {"sender", "</rem>", [](const TCTe& c) { return c.rem.xNome; }},
      {"recipient", "</dest>", [](const TCTe& c) { return c.dest.xNome; }},
      {"service value", "</vPrest>", [](const TCTe& c) { return std::to_string(c.vPrest.vTPrest.ToDouble()); }},
      {"protocol", "</protCTe>", [](const TCTe& c) { return c.procCTe.nProt; }},
  };
  for (const char* arquivo : {"cte_hom_prot_canc.xml", "cte_hom_com_prot.xml", "cte_hom_sem_prot.xml",
                              "24210231626841000132570010000007811746401259.xml"})
    testing::ConferirLeiturasCortadas(arquivo, Amostra(arquivo), 97, ler, campos);
}

}  // namespace
}  // namespace orvo::legacy_readers
