// The CT-e as the handler's INI: each ICMS situation gives the section of the group the CT-e
// carries, with that group's own CST and values, and no other ICMS section.
#include "monitor/cte/ini_cte.h"

#include <gtest/gtest.h>

#include <string>

#include "cte/conhecimentos.h"
#include "cte/cte_web_services_test_support.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "monitor/core/util_unit.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::cte::TCSTIcms;
using orvo::cte::TICMS;
using orvo::testing::TempDir;

class IniCTeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior = PastaDoPrograma();
    DefinirPastaDoPrograma(programa.path().string());
  }
  void TearDown() override { DefinirPastaDoPrograma(anterior); }

  // A road CT-e of the shared texts whose ICMS is what `ajustar` makes of it, as an XML file.
  template <class Ajuste>
  std::string Arquivo(Ajuste ajustar) {
    orvo::cte::TOrvoCTe gerador;
    gerador.Conhecimentos().LoadFromIni(cte::teste::DaEmpresa(cte::teste::TextoNormal()));
    TICMS& icms = gerador.Conhecimentos().Items(0)->CTe().imp.ICMS;
    icms = TICMS{};
    ajustar(icms);
    const std::string xml = gerador.Conhecimentos().Items(0)->GerarXML();
    orvo::testing::WriteFileBytes(programa / "doc-cte.xml", xml);
    return (programa / "doc-cte.xml").string();
  }

  TempDir programa;
  std::string anterior;
  orvo::cte::TOrvoCTe componente;
};

TEST_F(IniCTeTest, TheIcmsGroupTheCTeCarries) {
  struct Caso {
    const char* nome;
    void (*ajustar)(TICMS&);
    const char* secao;  // the whole ICMS section expected; empty: none
  } casos[] = {
      {"00", [](TICMS& i) { i.SituTrib = TCSTIcms::cst00; i.ICMS00 = {TCSTIcms::cst00, 100, 12, 12}; },
       "[ICMS00]\r\nCST=00\r\nvBC=100\r\npICMS=12\r\nvICMS=12\r\n"},
      {"20", [](TICMS& i) { i.SituTrib = TCSTIcms::cst20; i.ICMS20.CST = TCSTIcms::cst20; i.ICMS20.pRedBC = 50;
                            i.ICMS20.vBC = 50; i.ICMS20.pICMS = 12; i.ICMS20.vICMS = 6; },
       "[ICMS20]\r\nCST=20\r\npRedBC=50\r\nvBC=50\r\npICMS=12\r\nvICMS=6\r\n"},
      {"41", [](TICMS& i) { i.SituTrib = TCSTIcms::cst41; i.ICMS45.CST = TCSTIcms::cst41; },
       "[ICMS45]\r\nCST=41\r\n"},
      {"60", [](TICMS& i) { i.SituTrib = TCSTIcms::cst60; i.ICMS60.CST = TCSTIcms::cst60; i.ICMS60.vBCSTRet = 80;
                            i.ICMS60.vICMSSTRet = 9.6; i.ICMS60.pICMSSTRet = 12; i.ICMS60.vCred = 1.5; },
       "[ICMS60]\r\nCST=60\r\nvBCSTRet=80\r\nvICMSSTRet=9,6\r\npICMSSTRet=12\r\nvCred=1,5\r\n"},
      {"90", [](TICMS& i) { i.SituTrib = TCSTIcms::cst90; i.ICMS90.CST = TCSTIcms::cst90; i.ICMS90.pRedBC = 10;
                            i.ICMS90.vBC = 90; i.ICMS90.pICMS = 7; i.ICMS90.vICMS = 6.3; i.ICMS90.vCred = 2; },
       "[ICMS90]\r\nCST=90\r\npRedBC=10\r\nvBC=90\r\npICMS=7\r\nvICMS=6,3\r\nvCred=2\r\n"},
      {"outra UF", [](TICMS& i) { i.SituTrib = TCSTIcms::cstICMSOutraUF; i.ICMSOutraUF.CST = TCSTIcms::cst90;
                                  i.ICMSOutraUF.pRedBCOutraUF = 0; i.ICMSOutraUF.vBCOutraUF = 200;
                                  i.ICMSOutraUF.pICMSOutraUF = 4; i.ICMSOutraUF.vICMSOutraUF = 8; },
       "[ICMSOutraUF]\r\nCST=90\r\npRedBCOutraUF=0\r\nvBCOutraUF=200\r\npICMSOutraUF=4\r\nvICMSOutraUF=8\r\n"},
      {"Simples", [](TICMS& i) { i.SituTrib = TCSTIcms::cstICMSSN; i.ICMSSN.indSN = 1; }, "[ICMSSN]\r\nCST=90\r\nindSN=1\r\n"},
      {"Simples sem indicador", [](TICMS& i) { i.SituTrib = TCSTIcms::cstICMSSN; i.ICMSSN.indSN = 0; }, ""},
  };
  for (const Caso& c : casos) {
    const std::string ini = GerarIniCTe(Arquivo(c.ajustar), componente);
    const size_t inicio = ini.find("[ICMS");
    const size_t fim = ini.find("[ICMSUFFim]");
    ASSERT_NE(fim, std::string::npos) << c.nome << "\n" << ini;
    EXPECT_EQ(ini.substr(inicio, fim - inicio), c.secao) << c.nome;
    EXPECT_EQ(componente.Conhecimentos().Count(), 1) << c.nome;
  }
}

// A file that holds no CT-e: the load's failure is raised and "cte.ini" is what was written,
// nothing of the CT-e before it.
TEST_F(IniCTeTest, AFailureLeavesTheFileOfWhatWasWritten) {
  GerarIniCTe(Arquivo([](TICMS& i) { i.SituTrib = TCSTIcms::cst00; }), componente);
  EXPECT_NE(orvo::testing::ReadFileBytes(programa / "cte.ini").find("[ICMS00]"), std::string::npos);
  orvo::testing::WriteFileBytes(programa / "vazio.xml", "<outro/>");
  EXPECT_ANY_THROW(GerarIniCTe((programa / "vazio.xml").string(), componente));
  EXPECT_EQ(orvo::testing::ReadFileBytes(programa / "cte.ini"), "");
}

}  // namespace
}  // namespace orvo::monitor
