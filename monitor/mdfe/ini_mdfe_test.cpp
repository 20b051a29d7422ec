// The MDFE handler's INI form: what the reading fills and where each list ends, the issuer's
// codes looked up, a whole form generated, signed and valid, and the text written from an
// MDF-e with what it keeps when read back.
#include "monitor/mdfe/ini_mdfe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>

#include "dfe/qzd_conversao.h"
#include "foundation/base.h"
#include "mdfe/ini/mdfe_ini.h"
#include "mdfe/mdfe_test_support.h"
#include "monitor/core/util_unit.h"
#include "monitor/mdfe/ini_mdfe_test_support.h"
#include "platform/rtl/date_time.h"
#include "foundation/util_math.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using namespace orvo::mdfe;

// The MDF-e component with the official schemas and the test company's certificate, a program
// folder whose "MunIBGE" holds São Paulo's city list (Windows-1252, as the lists ship), and
// the clock pinned.
class IniMDFeTest : public mdfe::teste::ComponenteMDFe {
 protected:
  void SetUp() override {
    ComponenteMDFe::SetUp();
    anterior = PastaDoPrograma();
    DefinirPastaDoPrograma(programa.path().string());
    fs::create_directories(programa / "MunIBGE");
    std::string lista;
    for (const auto& m : orvo::testing::MunicipiosIBGE())
      if (m.cUF == 35) lista += std::to_string(m.codigo) + " " + m.nome + "\r\n";
    orvo::testing::WriteFileBytes(programa / "MunIBGE" / "MunIBGE-UF35.txt", orvo::rtl::Utf8ToCp1252(lista));
    relogio_anterior = orvo::rtl::SetLocalClock([] { return kAgora; });
  }
  void TearDown() override {
    orvo::rtl::SetLocalClock(relogio_anterior);
    DefinirPastaDoPrograma(anterior);
  }

  TMDFe& Ler(const std::string& ini) {
    LerMDFeIni(ini, mdfe);
    EXPECT_EQ(mdfe.Manifestos().Count(), 1);
    return mdfe.Manifestos().Items(0)->MDFe();
  }

  static constexpr double kAgora = 46000.5;  // 2025-12-09 12:00
  orvo::testing::TempDir programa;
  std::string anterior;
  orvo::rtl::TLocalClock relogio_anterior;
};

TEST_F(IniMDFeTest, ANumberAloneTakesTheDefaultsTheClockAndTheConfiguredEmissionForm) {
  mdfe.Configuracoes().Geral().FormaEmissao = TOrvoTipoEmissao::teContingencia;
  mdfe.Manifestos().Add();
  mdfe.Manifestos().Add();
  // The moment of issue is the reading's, also where the form gives one.
  const TMDFe& m = Ler("[ide]\r\nnMDF=12\r\ndhEmi=09/10/2021 10:00:00\r\n");
  EXPECT_EQ(m.Ide.tpEmit, TTpEmitenteMDFe::teTransportadora);
  EXPECT_EQ(m.Ide.modelo, "58");
  EXPECT_EQ(m.Ide.serie, 1);
  EXPECT_EQ(m.Ide.nMDF, 12);
  EXPECT_EQ(m.Ide.cMDF, 0);
  EXPECT_EQ(m.Ide.modal, TModalMDFe::moRodoviario);
  EXPECT_DOUBLE_EQ(m.Ide.dhEmi, kAgora);
  EXPECT_EQ(m.Ide.tpEmis, TOrvoTipoEmissao::teContingencia);
  EXPECT_EQ(m.Ide.verProc, "OrvoMDFe");
  EXPECT_DOUBLE_EQ(m.Ide.dhIniViagem, 0);
  EXPECT_EQ(m.Ide.cUF, 0);
  EXPECT_EQ(orvo::dfe::UnidMedParaCodigo(m.tot.cUnid), "01");
  EXPECT_EQ(m.Ide.infMunCarrega.Count() + m.Ide.infPercurso.Count() + m.infDoc.infMunDescarga.Count() +
                m.lacres.Count() + m.autXML.Count() + m.rodo.veicTracao.condutor.Count(),
            0);
  EXPECT_TRUE(m.rodo.infANTT.RNTRC.empty());
  EXPECT_TRUE(mdfe.Manifestos().Items(0)->XMLOriginal().empty()) << "the reading generates no XML";
}

// A key whose value is no value of its kind (or a code its table lacks) is refused naming the
// section and the key, never read as 0, no date or the table's first value: the manifest would
// go with another number, municipality, weight, date or mode of transport.
TEST_F(IniMDFeTest, AValueThatDoesNotReadIsRefusedNamingItsKey) {
  // Forms refused as they load: a file marked UTF-8 whose text is not, and a file that is not there.
  const std::string cp1252 = (programa / "cp1252.ini").string();
  orvo::testing::WriteFileBytes(cp1252, "\xEF\xBB\xBF[ide]\r\nnMDF=12\r\nxMunCarrega=S\xC3O PAULO\r\n");
  const std::string ausente = (programa / "ausente.ini").string();
  const struct {
    std::string ini;
    std::string erro;
  } casos[] = {
      {cp1252, "Arquivo " + cp1252 + ", linha 3: texto que não é UTF-8 num arquivo marcado como UTF-8"},
      {ausente, "Arquivo " + ausente + " não encontrado."},
      {"[ide]\r\nnMDF=12a\r\n", "[ide] nMDF=\"12a\": não é um número inteiro"},
      {"[ide]\r\nnMDF=0x1F\r\n", "[ide] nMDF=\"0x1F\": não é um número inteiro"},
      {"[ide]\r\nnMDF=12\r\n[CARR001]\r\ncMunCarrega=SAO PAULO\r\nxMunCarrega=SAO PAULO\r\n",
       "[CARR001] cMunCarrega=\"SAO PAULO\": não é um número inteiro"},
      {"[ide]\r\nnMDF=12\r\nmodal=5\r\n", "[ide] modal=\"5\": não é um código da tabela"},
      {"[ide]\r\nnMDF=12\r\ntpEmit=0\r\n", "[ide] tpEmit=\"0\": não é um código da tabela"},
      {"[ide]\r\nnMDF=12\r\nindCanalVerde=S\r\n", "[ide] indCanalVerde=\"S\": não é um código da tabela"},
      {"[ide]\r\nnMDF=12\r\ndhIniViagem=10/13/2025\r\n", "[ide] dhIniViagem=\"10/13/2025\": não é uma data válida"},
      {"[ide]\r\nnMDF=12\r\ndhEmi=ontem\r\n", "[ide] dhEmi=\"ontem\": não é uma data válida"},
      {"[ide]\r\nnMDF=12\r\n[tot]\r\nvCarga=15.000,50R$\r\n", "[tot] vCarga=\"15.000,50R$\": não é um número"},
      {"[ide]\r\nnMDF=12\r\n[tot]\r\ncUnid=KG\r\n", "[tot] cUnid=\"KG\": não é um código da tabela"},
      {"[ide]\r\nnMDF=12\r\n[seg001]\r\nrespSeg=3\r\n", "[seg001] respSeg=\"3\": não é um código da tabela"},
      {"[ide]\r\nnMDF=12\r\n[veicTracao]\r\nplaca=ABC1D23\r\ntpCar=99\r\n",
       "[veicTracao] tpCar=\"99\": não é um código da tabela"},
      {"[ide]\r\nnMDF=12\r\nmodal=2\r\n[aereo]\r\nnac=1\r\ndVoo=ontem\r\n", "[aereo] dVoo=\"ontem\": não é uma data válida"},
  };
  for (const auto& c : casos) {
    LerMDFeIni("[ide]\r\nnMDF=1\r\n", mdfe);  // the manifest of an earlier command
    try {
      LerMDFeIni(c.ini, mdfe);
      ADD_FAILURE() << "read: " << c.erro;
    } catch (const orvo::foundation::EOrvoException& e) {
      EXPECT_EQ(e.what(), c.erro);
    }
    // Neither the earlier manifest nor a half-read one is left for the next command.
    EXPECT_EQ(mdfe.Manifestos().Count(), 0) << c.erro;
  }
}

// Where each list ends: at "FIM" (a missing section or key), at an empty marker for the lists
// that end so, and once every name its digits allow has been read.
TEST_F(IniMDFeTest, ListsEndWhereTheirMarkerSays) {
  std::string terminais;
  for (int i = 1; i <= 9; ++i)
    terminais += "[infTermCarreg" + std::to_string(i) + "]\r\ncTermCarreg=T" + std::to_string(i) + "\r\n";
  const std::string aquav = "[aquav]\r\nCNPJAgeNav=12345678000195\r\n";
  struct Caso {
    const char* nome;
    std::string ini;
    std::function<void(const TMDFe&)> conferir;
  } casos[] = {
      {"empty loading city", "[CARR001]\r\nxMunCarrega=\r\n[CARR002]\r\nxMunCarrega=B\r\n",
       [](const TMDFe& m) { EXPECT_EQ(m.Ide.infMunCarrega.Count(), 0); }},
      {"nameless driver", "[Rodo]\r\nRNTRC=12345678\r\n[moto001]\r\nxNome=\r\nCPF=1\r\n[moto002]\r\nxNome=B\r\n",
       [](const TMDFe& m) {
         ASSERT_EQ(m.rodo.veicTracao.condutor.Count(), 2);
         EXPECT_EQ(m.rodo.veicTracao.condutor.Items(0)->xNome, "");
         EXPECT_EQ(m.rodo.veicTracao.condutor.Items(0)->CPF, "1");
         EXPECT_EQ(m.rodo.veicTracao.condutor.Items(1)->xNome, "B");
       }},
      {"nine terminals", aquav + terminais, [](const TMDFe& m) { EXPECT_EQ(m.aquav.infTermCarreg.Count(), 9); }},
      {"ten terminals, the tenth named 0", aquav + terminais + "[infTermCarreg0]\r\ncTermCarreg=T10\r\n",
       [](const TMDFe& m) {
         ASSERT_EQ(m.aquav.infTermCarreg.Count(), 10);
         EXPECT_EQ(m.aquav.infTermCarreg.Items(9)->cTermCarreg, "T10");
       }},
      {"nested documents of a city",
       "[DESC001]\r\ncMunDescarga=3550308\r\nxMunDescarga=SAO PAULO\r\n[infCTe001001]\r\nchCTe=C1\r\n"
       "[infCTe001002]\r\nchCTe=C2\r\nSegCodBarra=S2\r\n[infNFe001001]\r\nchNFe=N1\r\n[infMDFeTransp001001]\r\n"
       "chMDFe=M1\r\n[DESC002]\r\nxMunDescarga=CAMPINAS\r\n[infNFe002001]\r\nchNFe=N2\r\n",
       [](const TMDFe& m) {
         ASSERT_EQ(m.infDoc.infMunDescarga.Count(), 2);
         const auto& sp = *m.infDoc.infMunDescarga.Items(0);
         EXPECT_EQ(sp.cMunDescarga, 3550308);
         ASSERT_EQ(sp.infCTe.Count(), 2);
         EXPECT_EQ(sp.infCTe.Items(1)->chCTe, "C2");
         EXPECT_EQ(sp.infCTe.Items(1)->SegCodBarra, "S2");
         ASSERT_EQ(sp.infNFe.Count(), 1);
         EXPECT_EQ(sp.infMDFeTransp.Items(0)->chMDFe, "M1");
         const auto& campinas = *m.infDoc.infMunDescarga.Items(1);
         EXPECT_EQ(campinas.infCTe.Count(), 0);
         ASSERT_EQ(campinas.infNFe.Count(), 1);
         EXPECT_EQ(campinas.infNFe.Items(0)->chNFe, "N2");
       }},
      {"FIM in the middle", "[lacres001]\r\nnLacre=L1\r\n[lacres002]\r\nnLacre=FIM\r\n[lacres003]\r\nnLacre=L3\r\n"
                            "[lacres004]\r\nnLacre=\r\n",
       [](const TMDFe& m) {
         ASSERT_EQ(m.lacres.Count(), 1);
         EXPECT_EQ(m.lacres.Items(0)->nLacre, "L1");
       }},
      {"empty seal is a seal", "[lacres001]\r\nnLacre=\r\n[lacres002]\r\nnLacre=L2\r\n",
       [](const TMDFe& m) { EXPECT_EQ(m.lacres.Count(), 2); }},
      {"readers in two digits", "[autXML01]\r\nCNPJCPF=1\r\n[autXML02]\r\nCNPJCPF=\r\n[autXML03]\r\nCNPJCPF=3\r\n"
                                "[autXML001]\r\nCNPJCPF=9\r\n",
       [](const TMDFe& m) {
         ASSERT_EQ(m.autXML.Count(), 1);
         EXPECT_EQ(m.autXML.Items(0)->CNPJCPF, "1");
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    c.conferir(Ler(c.ini));
  }
}

// With every name of a list present the reading still ends: ten one-digit terminals, a hundred
// two-digit trailers.
TEST_F(IniMDFeTest, AListWithEveryNamePresentEnds) {
  std::string ini = "[aquav]\r\nCNPJAgeNav=1\r\n[Rodo]\r\nRNTRC=12345678\r\n";
  for (int i = 0; i <= 9; ++i) ini += "[infTermCarreg" + std::to_string(i) + "]\r\ncTermCarreg=T\r\n";
  for (int i = 0; i <= 99; ++i) ini += "[reboque" + orvo::foundation::InteiroComZeros(i, 2) + "]\r\nplaca=P\r\n";
  const TMDFe& m = Ler(ini);
  EXPECT_EQ(m.aquav.infTermCarreg.Count(), 10);
  EXPECT_EQ(m.rodo.veicReboque.Count(), 100);
}

TEST_F(IniMDFeTest, IssuerCityAndStateCodesAreLookedUp) {
  struct Caso {
    const char* emit;
    const char* ide;
    int cMun, cUF;
  } casos[] = {
      {"cMun=0\r\nxMun=Sao Paulo\r\nUF=SP\r\n", "", 3550308, 35},
      {"cMun=0\r\nxMun=Sao Paulo\r\nUF=SP\r\n", "cUF=41\r\n", 3550308, 41},
      {"cMun=4106902\r\nxMun=Sao Paulo\r\nUF=SP\r\n", "", 4106902, 35},
      {"cMun=0\r\nxMun=Cidade Nenhuma\r\nUF=SP\r\n", "", 0, 35},
      {"cMun=0\r\nxMun=Sao Paulo\r\nUF=XX\r\n", "", 0, 0},
  };
  for (const auto& c : casos) {
    const TMDFe& m = Ler(std::string("[ide]\r\nnMDF=1\r\n") + c.ide + "[emit]\r\n" + c.emit);
    EXPECT_EQ(m.emit.enderEmit.cMun, c.cMun) << c.emit << c.ide;
    EXPECT_EQ(m.Ide.cUF, c.cUF) << c.emit << c.ide;
  }
}

// A carrier's road data comes with its registry number; an own-cargo manifest may have none, and
// its vehicle or its CIOT then says there is road data. A CIOT of [Rodo] alone goes to the 3.00
// place with the issuer as its responsible party; [infCIOTnnn] names the party.
TEST_F(IniMDFeTest, RoadDataWithARegistryNumberAVehicleOrACIOT) {
  const std::string emit = "[emit]\r\nCNPJ=11222333000181\r\n";
  const std::string veiculo =
      "[veicTracao]\r\nplaca=ABC1234\r\ntara=9000\r\nCNPJCPF=12345678000195\r\nRNRTC=87654321\r\nRNTRC=11111111\r\n"
      "xNome=Dono\r\nUFProp=PR\r\ntpProp=1\r\n[moto001]\r\nxNome=Joao\r\nCPF=12345678909\r\n";
  const TMDFe& nada = Ler(emit + "[moto001]\r\nxNome=Joao\r\n[veicTracao]\r\ntara=9000\r\n");
  EXPECT_EQ(nada.rodo.veicTracao.tara, 0);
  EXPECT_EQ(nada.rodo.veicTracao.condutor.Count(), 0);

  const TMDFe& propria = Ler(emit + veiculo);
  EXPECT_TRUE(propria.rodo.infANTT.RNTRC.empty());
  EXPECT_EQ(propria.rodo.veicTracao.placa, "ABC1234");
  EXPECT_EQ(propria.rodo.veicTracao.condutor.Count(), 1);
  EXPECT_EQ(propria.rodo.infANTT.infCIOT.Count(), 0);

  const TMDFe& ciot = Ler(emit + "[Rodo]\r\nCIOT=123456789012\r\n");
  EXPECT_EQ(ciot.rodo.CIOT, "123456789012");
  ASSERT_EQ(ciot.rodo.infANTT.infCIOT.Count(), 1);
  EXPECT_EQ(ciot.rodo.infANTT.infCIOT.Items(0)->CIOT, "123456789012");
  EXPECT_EQ(ciot.rodo.infANTT.infCIOT.Items(0)->CNPJCPF, "11222333000181");

  const TMDFe& com = Ler(emit + "[Rodo]\r\nRNTRC=12345678\r\nCIOT=123456789012\r\n[infCIOT001]\r\nCIOT=000000000001\r\n"
                         "CNPJCPF=12345678909\r\n[infCIOT002]\r\nCIOT=000000000002\r\nCNPJCPF=12345678000195\r\n" +
                         veiculo);
  EXPECT_EQ(com.rodo.infANTT.RNTRC, "12345678");
  EXPECT_TRUE(com.rodo.RNTRC.empty());
  EXPECT_EQ(com.rodo.CIOT, "123456789012");
  ASSERT_EQ(com.rodo.infANTT.infCIOT.Count(), 2) << "the CIOT codes of their own sections only";
  EXPECT_EQ(com.rodo.infANTT.infCIOT.Items(1)->CNPJCPF, "12345678000195");
  EXPECT_EQ(com.rodo.veicTracao.placa, "ABC1234");
  EXPECT_EQ(com.rodo.veicTracao.tara, 9000);
  EXPECT_EQ(com.rodo.veicTracao.prop.RNTRC, "87654321") << "the owner's key is spelt RNRTC";
  EXPECT_EQ(com.rodo.veicTracao.prop.UF, "PR");
  EXPECT_EQ(orvo::dfe::TpPropParaCodigo(com.rodo.veicTracao.prop.tpProp), "1");
  EXPECT_EQ(orvo::dfe::TipoRodadoParaCodigo(com.rodo.veicTracao.tpRod), "01");
  EXPECT_EQ(com.rodo.veicTracao.condutor.Count(), 1);
}

// The CIOT of [Rodo] reaches the 3.00 XML, signed and valid.
TEST_F(IniMDFeTest, TheCIOTOfTheRoadSectionReachesTheXml) {
  std::string ini = teste::IniCompleto();
  ini.replace(ini.find("RNTRC=12345678\r\n"), 16, "RNTRC=12345678\r\nCIOT=123456789012\r\n");
  Ler(ini);
  mdfe.Manifestos().GerarMDFe();
  mdfe.Manifestos().Assinar();
  EXPECT_NO_THROW(mdfe.Manifestos().Validar());
  const std::string xml = mdfe.Manifestos().Items(0)->XMLAssinado();
  EXPECT_NE(xml.find("<infCIOT><CIOT>123456789012</CIOT><CNPJ>11222333000181</CNPJ></infCIOT>"), std::string::npos)
      << xml;
}

TEST_F(IniMDFeTest, AWholeFormIsGeneratedSignedAndValid) {
  TMDFe& m = Ler(teste::IniCompleto());
  EXPECT_EQ(m.rodo.infANTT.valePed.disp.Count(), 1);
  EXPECT_EQ(m.rodo.veicReboque.Items(0)->prop.RNTRC, "87654321");
  // Read, though a carrier's manifest carries no NF-e of its own.
  EXPECT_EQ(m.infDoc.infMunDescarga.Items(0)->infNFe.Count(), 1);
  mdfe.Manifestos().GerarMDFe();
  mdfe.Manifestos().Assinar();
  EXPECT_NO_THROW(mdfe.Manifestos().Validar());  // the manifest and its road modal
  const std::string xml = mdfe.Manifestos().Items(0)->XMLAssinado();
  for (const char* parte : {"<valePed>", "<RNTRC>87654321</RNTRC>", "<autXML>", "<nLacre>L-002</nLacre>",
                            "<infCpl>CARGA FRAGIL</infCpl>", "<vCarga>15000.50</vCarga>"})
    EXPECT_NE(xml.find(parte), std::string::npos) << parte;
}

// The writer over a sample given as its path and as escaped text, and what reading it back
// keeps.
TEST_F(IniMDFeTest, WritesTheKeysItCoversWithoutBlankLines) {
  const fs::path amostra = orvo::testing::SharedDataDir() / "samples" / "mdfe" / "sped-da" /
                           "41211022545265000108580260000004081908511405.xml";
  // An own-cargo 3.00 manifest: its issuer kind, the registry number and CIOT of infANTT, the
  // toll vouchers, the vehicles with their owners and drivers, the predominant product with its
  // places, the zero date as the platform writes it; nothing the form cannot carry, so no alert.
  const std::string esperado =
      "[ide]\r\n"
      "cUF=41\r\n"
      "tpEmit=2\r\n"
      "tpTransp=1\r\n"
      "mod=58\r\n"
      "serie=26\r\n"
      "nMDF=408\r\n"
      "cMDF=90851140\r\n"
      "modal=1\r\n"
      "dhEmi=09/10/2021\r\n"
      "tpEmis=1\r\n"
      "procEmi=0\r\n"
      "verProc=4.7.2\r\n"
      "UFIni=PR\r\n"
      "UFFim=RS\r\n"
      "dhIniViagem=30/12/1899\r\n"
      "[CARR001]\r\n"
      "cMunCarrega=4108403\r\n"
      "xMunCarrega=Francisco Beltrao\r\n"
      "[PERC001]\r\n"
      "UFPer=SC\r\n"
      "[emit]\r\n"
      "CNPJ=22545265000108\r\n"
      "IE=9069531021\r\n"
      "xNome=EMPRESA DEMONSTRACAO LTDA\r\n"
      "xFant=FABRICA DE SOFTWARE MATRIZ\r\n"
      "xLgr=AVENIDA JULIO ASSIS CAVALHEIRO\r\n"
      "nro=1\r\n"
      "xCpl=\r\n"
      "xBairro=CENTRO\r\n"
      "cMun=4108403\r\n"
      "xMun=Francisco Beltrao\r\n"
      "CEP=85601000\r\n"
      "UF=PR\r\n"
      "fone=4635230686\r\n"
      "email=\r\n"
      "[Rodo]\r\n"
      "RNTRC=12345678\r\n"
      "CIOT=\r\n"
      "[infCIOT001]\r\n"
      "CIOT=111111111111\r\n"
      "CNPJCPF=22545265000108\r\n"
      "[valePed001]\r\n"
      "CNPJForn=22545265000108\r\n"
      "CNPJPg=22545265000108\r\n"
      "nCompra=22222222222222222222\r\n"
      "vValePed=1\r\n"
      "[valePed002]\r\n"
      "CNPJForn=22545265000108\r\n"
      "CNPJPg=22545265000108\r\n"
      "nCompra=44444444444444444444\r\n"
      "vValePed=22\r\n"
      "[veicTracao]\r\n"
      "cInt=\r\n"
      "placa=ABC1011\r\n"
      "RENAVAM=32132132131\r\n"
      "tara=0\r\n"
      "capKG=0\r\n"
      "capM3=0\r\n"
      "CNPJCPF=01234567890\r\n"
      "RNRTC=88888888\r\n"
      "xNome=ALISSON\r\n"
      "IE=ISENTO\r\n"
      "UFProp=PR\r\n"
      "tpProp=0\r\n"
      "tpRod=01\r\n"
      "tpCar=01\r\n"
      "UF=PR\r\n"
      "[moto001]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto002]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto003]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto004]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto005]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto006]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto007]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto008]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto009]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[moto010]\r\n"
      "xNome=CLEITON\r\n"
      "CPF=06844990960\r\n"
      "[reboque01]\r\n"
      "cInt=\r\n"
      "placa=ABC1012\r\n"
      "RENAVAM=12313213213\r\n"
      "tara=0\r\n"
      "capKG=20000\r\n"
      "capM3=180\r\n"
      "CNPJCPF=01234567890\r\n"
      "RNRTC=88888888\r\n"
      "xNome=ALISSON\r\n"
      "IE=\r\n"
      "UFProp=\r\n"
      "tpProp=0\r\n"
      "tpCar=03\r\n"
      "UF=PR\r\n"
      "[reboque02]\r\n"
      "cInt=\r\n"
      "placa=ABC1011\r\n"
      "RENAVAM=32132132131\r\n"
      "tara=0\r\n"
      "capKG=0\r\n"
      "capM3=0\r\n"
      "CNPJCPF=01234567890\r\n"
      "RNRTC=88888888\r\n"
      "xNome=ALISSON\r\n"
      "IE=\r\n"
      "UFProp=\r\n"
      "tpProp=0\r\n"
      "tpCar=01\r\n"
      "UF=PR\r\n"
      "[reboque03]\r\n"
      "cInt=\r\n"
      "placa=AOR6706\r\n"
      "RENAVAM=\r\n"
      "tara=0\r\n"
      "capKG=0\r\n"
      "capM3=0\r\n"
      "tpCar=01\r\n"
      "UF=\r\n"
      "[DESC001]\r\n"
      "cMunDescarga=4314902\r\n"
      "xMunDescarga=Porto Alegre\r\n"
      "[infNFe001001]\r\n"
      "chNFe=41190122545265000108550270000004491369658540\r\n"
      "SegCodBarra=\r\n"
      "[DESC002]\r\n"
      "cMunDescarga=5200050\r\n"
      "xMunDescarga=Abadia de Goias\r\n"
      "[infCTe002001]\r\n"
      "chCTe=41210722545265000108550270000161131688745120\r\n"
      "SegCodBarra=\r\n"
      "[infNFe002001]\r\n"
      "chNFe=41210722545265000108550270000161121135019061\r\n"
      "SegCodBarra=\r\n"
      "[prodPred]\r\n"
      "tpCarga=01\r\n"
      "xProd=CONJUNTO FEM\r\n"
      "cEAN=7899949377976\r\n"
      "NCM=62043300\r\n"
      "[infLocalCarrega]\r\n"
      "CEP=85602400\r\n"
      "latitude=0\r\n"
      "longitude=0\r\n"
      "[infLocalDescarrega]\r\n"
      "CEP=85602400\r\n"
      "latitude=0\r\n"
      "longitude=0\r\n"
      "[tot]\r\n"
      "qCTe=0\r\n"
      "qCT=0\r\n"
      "qNFe=3\r\n"
      "qNF=0\r\n"
      "qMDFe=0\r\n"
      "vCarga=131\r\n"
      "cUnid=01\r\n"
      "qCarga=5000\r\n"
      "[lacres001]\r\n"
      "nLacre=3113213213213213213213\r\n"
      "[lacres002]\r\n"
      "nLacre=22222222222222222222222222222\r\n"
      "[lacres003]\r\n"
      "nLacre=4444444444444444444444444444444\r\n"
      "[infAdic]\r\n"
      "infAdFisco=\r\n"
      "infCpl=\r\n";
  const std::string pelo_arquivo = GerarIniDoMDFe(amostra.string(), mdfe);
  EXPECT_EQ(pelo_arquivo, esperado);
  EXPECT_EQ(pelo_arquivo.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(mdfe.Manifestos().Count(), 1);

  std::string escapado;
  for (char c : orvo::testing::ReadFileBytes(amostra)) {
    if (c == '<') escapado += "\\x3C";
    else escapado += c;
  }
  EXPECT_EQ(GerarIniDoMDFe(escapado, mdfe), pelo_arquivo);
}

TEST_F(IniMDFeTest, ReadBackKeepsTheReadersTotalsAndRoadData) {
  TMDFe& m = Ler(teste::IniCompleto());
  m.tot.qCT = 2;
  m.tot.qNF = 4;
  mdfe.Manifestos().GerarMDFe();
  const std::string xml = mdfe.Manifestos().Items(0)->XMLOriginal();
  const std::string ini = GerarIniDoMDFe(xml, mdfe);
  EXPECT_NE(ini.find("[autXML01]\r\nCNPJCPF=11222333000181\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("[Alertas]"), std::string::npos) << ini;
  const TMDFe& lido = Ler(ini);
  EXPECT_EQ(lido.autXML.Count(), 1);
  EXPECT_EQ(lido.tot.qCTe, 3);
  EXPECT_EQ(lido.tot.qCT, 2);
  EXPECT_EQ(lido.tot.qNFe, 1);
  EXPECT_EQ(lido.tot.qNF, 4);
  EXPECT_EQ(lido.lacres.Count(), 2);
  ASSERT_EQ(lido.infDoc.infMunDescarga.Count(), 2);
  EXPECT_EQ(lido.infDoc.infMunDescarga.Items(1)->infCTe.Count(), 2) << ini;
  EXPECT_EQ(lido.rodo.infANTT.RNTRC, "12345678");
  EXPECT_EQ(lido.rodo.veicTracao.placa, "ABC1D23");
  EXPECT_EQ(lido.rodo.veicReboque.Count(), 1);
  EXPECT_DOUBLE_EQ(lido.tot.vCarga, 15000.5);
  EXPECT_DOUBLE_EQ(lido.Ide.dhIniViagem, orvo::rtl::EncodeDate(2025, 12, 10));
}

// A group the form has no section for is named with its place in the text's alerts.
TEST_F(IniMDFeTest, GroupsWithoutASectionAreNamedInAlerts) {
  TMDFe& m = Ler(teste::IniCompleto());
  TinfPagCollectionItem& pag = *m.rodo.infANTT.infPag.New();
  pag.CNPJCPF = teste::kCNPJ;
  pag.vContrato = 100;
  pag.Comp.New()->vComp = 100;
  TinfCTeCollectionItem& cte = *m.infDoc.infMunDescarga.Items(1)->infCTe.Items(1);
  TPeriCollectionItem& peri = *cte.peri.New();
  peri.nONU = "1203";
  peri.xNomeAE = "GASOLINA";
  peri.xClaRisco = "3";
  peri.qTotProd = "100 L";
  mdfe.Manifestos().GerarMDFe();
  const std::string xml = mdfe.Manifestos().Items(0)->XMLOriginal();
  const std::string ini = GerarIniDoMDFe(xml, mdfe);
  EXPECT_NE(ini.find("[Alertas]\r\n"
                     "Alerta001=Grupo infPag não cabe no INI e não foi escrito\r\n"
                     "Alerta002=Grupo peri de infCTe002002 não cabe no INI e não foi escrito\r\n"),
            std::string::npos)
      << ini;
  const TMDFe& lido = Ler(ini);
  EXPECT_EQ(lido.rodo.infANTT.infPag.Count(), 0);
  EXPECT_EQ(lido.infDoc.infMunDescarga.Items(1)->infCTe.Count(), 2);
}

// Every field of a manifest as the component's own INI form writes it, one "section/key" per
// field: the reading's own issue time and emission form, the key and the protocol left out.
std::map<std::string, std::string> CamposDoMDFe(TMDFe& m) {
  // The component's form refuses a key whose check digit is wrong (one sample has such a key);
  // the key is left out anyway.
  const std::string id = m.infMDFe.Id;
  m.infMDFe.Id = "MDFe" + teste::Chave("4125121122233300018158001000000001100000001");
  orvo::mdfe::TMDFeIniWriter escritor(&m);
  const std::string texto = escritor.GravarIni();
  m.infMDFe.Id = id;
  std::map<std::string, std::string> campos;
  std::string secao;
  for (const std::string& linha : orvo::testing::TextLines(texto)) {
    if (linha.empty()) continue;
    if (linha.front() == '[') {
      secao = linha.substr(1, linha.size() - 2);
      continue;
    }
    const auto igual = linha.find('=');
    const std::string chave = linha.substr(0, igual);
    if (secao == "infMDFe" || secao == "procMDFe" || (secao == "ide" && (chave == "dhEmi" || chave == "tpEmis")))
      continue;
    campos[secao + "/" + chave] = linha.substr(igual + 1);
  }
  return campos;
}

// The groups the handler's form has no section for, as the component's form names them.
bool GrupoSemSecaoNoFormulario(const std::string& campo) {
  for (const char* grupo : {"infPag", "Comp", "infPrazo", "infBanc", "peri", "infUnidTransp", "lacUnidTransp",
                            "infUnidCarga", "lacUnidCarga", "infNFePrestParcial", "infEntregaParcial"})
    if (campo.starts_with(grupo) && campo.size() > std::string_view(grupo).size() &&
        std::isdigit(static_cast<unsigned char>(campo[std::string_view(grupo).size()])))
      return true;
  return campo.ends_with("/indPrestacaoParcial");
}

// Documents of other systems, read to the form and created again from it, keep every field the
// form carries, dates with their offsets, under the zones of São Paulo and of UTC; what it
// cannot carry is named in the text's alerts.
TEST_F(IniMDFeTest, SamplesKeepEveryFieldTheFormCarriesWhenCreatedAgain) {
  const fs::path pasta = orvo::testing::SharedDataDir() / "samples" / "mdfe" / "sped-da";
  int lidos = 0;
  for (const char* zona : {"America/Sao_Paulo", "UTC"}) {
    orvo::testing::WithTimeZone(zona, [&] {
      for (const auto& entrada : fs::directory_iterator(pasta)) {
        SCOPED_TRACE(std::string(zona) + " " + entrada.path().filename().string());
        std::string ini;
        try {
          ini = GerarIniDoMDFe(entrada.path().string(), mdfe);
        } catch (const std::exception& e) {
          // A document the component does not take (no namespace, an older layout) gives no form.
          ADD_FAILURE() << "not read: " << e.what();
          continue;
        }
        ++lidos;
        TMDFe& original = mdfe.Manifestos().Items(0)->MDFe();
        const orvo::rtl::TDateTime inicio = original.Ide.dhIniViagem;
        const std::string fuso = original.Ide.dhIniViagemFuso;
        auto antes = CamposDoMDFe(original);
        // The registry number of a 1.00 manifest comes back in the place of the layout the
        // monitor writes.
        if (original.rodo.infANTT.RNTRC.empty() && !original.rodo.RNTRC.empty())
          antes["infANTT/RNTRC"] = original.rodo.RNTRC;
        TMDFe& lido = Ler(ini);
        mdfe.Manifestos().GerarMDFe();
        auto depois = CamposDoMDFe(lido);
        bool sem_lugar = false;
        for (auto* campos : {&antes, &depois})
          std::erase_if(*campos, [&](const auto& campo) {
            const bool fora = GrupoSemSecaoNoFormulario(campo.first);
            if (fora && campos == &antes && !campo.second.empty() && campo.second != "0") sem_lugar = true;
            return fora;
          });
        EXPECT_EQ(ini.find("[Alertas]") != std::string::npos, sem_lugar) << ini;
        for (const auto& [campo, valor] : antes) {
          const auto outro = depois.find(campo);
          EXPECT_TRUE(outro != depois.end() && outro->second == valor)
              << campo << ": " << valor << " became " << (outro == depois.end() ? "(absent)" : outro->second);
        }
        for (const auto& [campo, valor] : depois)
          EXPECT_TRUE(antes.contains(campo)) << campo << "=" << valor << " was not in the document";
        EXPECT_DOUBLE_EQ(lido.Ide.dhIniViagem, inicio);
        EXPECT_EQ(lido.Ide.dhIniViagemFuso, fuso);
      }
    });
  }
  EXPECT_GT(lidos, 0);
}

TEST_F(IniMDFeTest, ErrorsOfTheFileAndTheXmlPassThrough) {
  const fs::path quebrado = programa / "quebrado-mdfe.xml";
  orvo::testing::WriteFileBytes(quebrado, "<MDFe><infMDFe");
  EXPECT_ANY_THROW(GerarIniDoMDFe(quebrado.string(), mdfe));
  EXPECT_ANY_THROW(GerarIniDoMDFe("\\x3CMDFe\\x3E\\x3CinfMDFe Id=\"MDFe\" versao=\"3.00\"\\x3E", mdfe));
  EXPECT_THROW(GerarIniDoMDFe("\\xZZ", mdfe), orvo::rtl::EConvertError);
  EXPECT_THROW(LerMDFeIni("[ide]\r\nnMDF=\\xG1\r\n", mdfe), orvo::rtl::EConvertError);
}

}  // namespace
}  // namespace orvo::monitor
