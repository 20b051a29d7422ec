// tools/pasta/pasta_do_programa_test.cpp
#include "tools/pasta/pasta_do_programa.h"

#include <gtest/gtest.h>
#include <libxml/xmlschemas.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::tools {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// Every link below the folder and where it points, by its path in the folder.
std::map<std::string, std::string> Links(const fs::path& pasta) {
  std::map<std::string, std::string> links;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_symlink()) links[e.path().lexically_relative(pasta).string()] = fs::read_symlink(e.path()).string();
  return links;
}

std::string Esquema(const std::string& pacote, const std::string& arquivo) {
  return (SharedDataDir() / "schemas" / pacote / arquivo).string();
}

std::string Ca() { return (SharedDataDir() / "ca" / "icp-brasil" / "icp-brasil-roots.pem").string(); }

TEST(PastaDoPrograma, ANewFolderGetsTheSettingsEveryFamilysSchemasAndTheCaFile) {
  TempDir t;
  const fs::path pasta = t / "run";
  PrepararPastaDoPrograma(pasta, SharedDataDir());

  EXPECT_EQ(ReadFileBytes(pasta / "Vestrel_DFe.ini"),
            "[VestrelNFe]\r\nIntervalo=50\r\n[WebService]\r\nArquivoCA=" + Ca() + "\r\nVersao=4.00\r\nAmbiente=1\r\n");
  EXPECT_EQ(fs::status(pasta / "Vestrel_DFe.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const std::map<std::string, std::string> links = Links(pasta);
  const std::string nfe = "nfe/PL_010d_NT2026.004_v1.02", completo = "nfe/PL_010_V1.30_full";
  const std::string cte = "cte/PL_CTe_400_NT2026.002_RTC_1.00", mdfe = "mdfe/PL_MDFe_300b_NT012025_1.03";
  const struct {
    const char* link;
    std::string alvo;
  } casos[] = {
      {"schemas/nfe_v4.00.xsd", Esquema(nfe, "nfe_v4.00.xsd")},  // the newest package over the full one
      {"schemas/leiauteNFe_v4.00.xsd", Esquema(nfe, "leiauteNFe_v4.00.xsd")},
      {"schemas/envEvento_v1.00.xsd", Esquema(completo, "envEvento_v1.00.xsd")},  // only the full one has it
      {"schemas/xmldsig-core-schema_v1.01.xsd", Esquema(nfe, "xmldsig-core-schema_v1.01.xsd")},
      {"schemas/DFeTiposBasicos_v1.00.xsd", Esquema(cte, "DFeTiposBasicos_v1.00.xsd")},
      {"schemas/cte_v4.00.xsd", Esquema(cte, "cte_v4.00.xsd")},
      {"schemas/cteOS_v4.00.xsd", Esquema(cte, "cteOS_v4.00.xsd")},
      {"schemas/GTVe_v4.00.xsd", Esquema(cte, "GTVe_v4.00.xsd")},
      {"schemas/cteSimp_v4.00.xsd", Esquema(cte, "cteSimp_v4.00.xsd")},
      {"schemas/eventoCTe_v4.00.xsd", Esquema(cte, "eventoCTe_v4.00.xsd")},
      {"schemas/mdfe_v3.00.xsd", Esquema(mdfe, "mdfe_v3.00.xsd")},
      {"schemas/mdfeModalRodoviario_v3.00.xsd", Esquema(mdfe, "mdfeModalRodoviario_v3.00.xsd")},
      {"schemas/mdfeModalAereo_v3.00.xsd", Esquema(mdfe, "mdfeModalAereo_v3.00.xsd")},
      {"schemas/mdfeModalAquaviario_v3.00.xsd", Esquema(mdfe, "mdfeModalAquaviario_v3.00.xsd")},
      {"schemas/mdfeModalFerroviario_v3.00.xsd", Esquema(mdfe, "mdfeModalFerroviario_v3.00.xsd")},
      {"schemas/evEncMDFe_v3.00.xsd", Esquema(mdfe, "evEncMDFe_v3.00.xsd")},
      {"schemas/consMDFeNaoEnc_v3.00.xsd", Esquema(mdfe, "consMDFeNaoEnc_v3.00.xsd")},
      {"schemas/Betha/2.04/nfse.xsd", Esquema("nfse-providers/abrasf-2.04", "nfse_v2-04.xsd")},
      {"schemas/PadraoNacional/1.01/DPS_v1.01.xsd", Esquema("nfse-nacional/v1.01-libxml2", "DPS_v1.01.xsd")},
  };
  for (const auto& c : casos) {
    const auto it = links.find(c.link);
    ASSERT_NE(it, links.end()) << c.link;
    EXPECT_EQ(it->second, c.alvo) << c.link;
  }
  // Every file of each package is there.
  for (const std::string& pacote : {completo, nfe, cte, mdfe}) {
    for (const auto& e : fs::directory_iterator(SharedDataDir() / "schemas" / pacote)) {
      if (e.path().extension() == ".xsd") {
        EXPECT_TRUE(links.contains("schemas/" + e.path().filename().string())) << e.path();
      }
    }
  }
}

// The schemas every family validates against, read from the folder as the components read them:
// each must compile with what the folder links beside it (the shared basic types and the
// signature schema chosen once for all three families).
TEST(PastaDoPrograma, EveryFamilysSchemasCompileFromTheFolder) {
  TempDir t;
  PrepararPastaDoPrograma(t.path(), SharedDataDir());
  for (const char* esquema :
       {"nfe_v4.00.xsd", "enviNFe_v4.00.xsd", "envEvento_v1.00.xsd", "consStatServ_v4.00.xsd", "inutNFe_v4.00.xsd",
        "distDFeInt_v1.01.xsd", "cte_v4.00.xsd", "cteOS_v4.00.xsd", "GTVe_v4.00.xsd", "cteSimp_v4.00.xsd",
        "eventoCTe_v4.00.xsd", "evCancCTe_v4.00.xsd", "evCCeCTe_v4.00.xsd", "cteModalRodoviario_v4.00.xsd",
        "consSitCTe_v4.00.xsd", "mdfe_v3.00.xsd", "enviMDFe_v3.00.xsd", "mdfeModalRodoviario_v3.00.xsd",
        "mdfeModalAereo_v3.00.xsd", "mdfeModalAquaviario_v3.00.xsd", "mdfeModalFerroviario_v3.00.xsd",
        "eventoMDFe_v3.00.xsd", "evEncMDFe_v3.00.xsd", "evIncCondutorMDFe_v3.00.xsd", "evCancMDFe_v3.00.xsd",
        "consMDFeNaoEnc_v3.00.xsd", "consReciMDFe_v3.00.xsd", "PadraoNacional/1.01/DPS_v1.01.xsd",
        "PadraoNacional/1.01/NFSe_v1.01.xsd", "Betha/2.04/nfse.xsd"}) {
    const std::string caminho = (t.path() / "schemas" / esquema).string();
    ASSERT_TRUE(fs::exists(caminho)) << esquema;
    xmlSchemaParserCtxtPtr contexto = xmlSchemaNewParserCtxt(caminho.c_str());
    xmlSchemaSetParserErrors(contexto, nullptr, nullptr, nullptr);
    xmlSchemaPtr compilado = xmlSchemaParse(contexto);
    EXPECT_NE(compilado, nullptr) << esquema;
    if (compilado != nullptr) xmlSchemaFree(compilado);
    xmlSchemaFreeParserCtxt(contexto);
  }
}

// A folder made by an older version is mended; what the user set is kept.
TEST(PastaDoPrograma, AnOlderFolderIsMendedAndTheUsersSettingsKept) {
  const std::string nfe = "nfe/PL_010d_NT2026.004_v1.02";
  const struct {
    const char* caso;
    std::function<void(const fs::path&)> antes;
    std::string ini;  // the settings file afterwards
  } casos[] = {
      {"the schema folder a link to one package",
       [](const fs::path& p) { fs::create_directory_symlink(SharedDataDir() / "schemas" / "nfe" / "PL_010_V1.30_full", p / "schemas"); },
       "[VestrelNFe]\r\nIntervalo=50\r\n[WebService]\r\nArquivoCA=" + Ca() + "\r\nVersao=4.00\r\nAmbiente=1\r\n"},
      {"NF-e schemas only, its own basic types",
       [&](const fs::path& p) {
         fs::create_directory(p / "schemas");
         for (const auto& e : fs::directory_iterator(SharedDataDir() / "schemas" / nfe))
           fs::create_symlink(e.path(), p / "schemas" / e.path().filename());
       },
       "[VestrelNFe]\r\nIntervalo=50\r\n[WebService]\r\nArquivoCA=" + Ca() + "\r\nVersao=4.00\r\nAmbiente=1\r\n"},
      {"settings naming their own CA file",
       [](const fs::path& p) { WriteFileBytes(p / "Vestrel_DFe.ini", "[WebService]\r\nUF=RS\r\nArquivoCA=/etc/minha-ca.pem\r\n"); },
       "[WebService]\r\nUF=RS\r\nArquivoCA=/etc/minha-ca.pem\r\n"},
      {"settings without a WebService section",
       [](const fs::path& p) { WriteFileBytes(p / "Vestrel_DFe.ini", "[Geral]\r\nSalvar=1"); },
       "[Geral]\r\nSalvar=1\r\n[WebService]\r\nArquivoCA=" + Ca() + "\r\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TempDir t;
    c.antes(t.path());
    PrepararPastaDoPrograma(t.path(), SharedDataDir());
    EXPECT_EQ(ReadFileBytes(t / "Vestrel_DFe.ini"), c.ini);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(t / "schemas")));
    const std::map<std::string, std::string> links = Links(t.path());
    EXPECT_EQ(links.at("schemas/DFeTiposBasicos_v1.00.xsd"),
              Esquema("cte/PL_CTe_400_NT2026.002_RTC_1.00", "DFeTiposBasicos_v1.00.xsd"));
    EXPECT_EQ(links.at("schemas/nfe_v4.00.xsd"), Esquema(nfe, "nfe_v4.00.xsd"));
    EXPECT_TRUE(links.contains("schemas/cte_v4.00.xsd"));
    EXPECT_TRUE(links.contains("schemas/mdfeModalRodoviario_v3.00.xsd"));
    EXPECT_TRUE(links.contains("schemas/PadraoNacional/1.01/DPS_v1.01.xsd"));
    // A second run finds nothing to mend.
    PrepararPastaDoPrograma(t.path(), SharedDataDir());
    EXPECT_EQ(Links(t.path()), links);
    EXPECT_EQ(ReadFileBytes(t / "Vestrel_DFe.ini"), c.ini);
  }
}

// A folder an older version made links the ABRASF 2.04 model where Tributus's own schema is now
// published: the link is moved to that schema; a schema the shop put in under another name of the
// tree stays its own.
TEST(PastaDoPrograma, AnOlderFoldersNfseLinkMovesToTheSchemaPublishedSince) {
  TempDir t;
  PrepararPastaDoPrograma(t.path(), SharedDataDir());
  const fs::path tributus = t / "schemas" / "Tributus" / "2.04" / "nfse.xsd";
  const fs::path giss = t / "schemas" / "Giss" / "2.04" / "cabecalho-v2_04.xsd";
  const std::string publicado = fs::read_symlink(tributus).string();
  fs::remove(tributus);
  fs::create_symlink(SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04" / "nfse_v2-04.xsd", tributus);
  ASSERT_TRUE(fs::is_symlink(giss));
  fs::remove(giss);
  WriteFileBytes(giss, "<!-- the shop's own -->");
  PrepararPastaDoPrograma(t.path(), SharedDataDir());
  EXPECT_EQ(fs::read_symlink(tributus).string(), publicado);
  EXPECT_NE(publicado.find("Tributus/2.04/nfse v2-04.xsd"), std::string::npos) << publicado;
  EXPECT_EQ(ReadFileBytes(giss), "<!-- the shop's own -->");
}

// Made under a mask that lets others read, or found open to them, the folder is its owner's alone.
TEST(PastaDoPrograma, TheFolderIsItsOwnersAloneWhateverTheMask) {
  TempDir t;
  fs::create_directory(t / "antiga");
  fs::permissions(t / "antiga", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  const mode_t antes = umask(022);
  PrepararPastaDoPrograma(t / "nova", SharedDataDir());
  PrepararPastaDoPrograma(t / "antiga", SharedDataDir());
  umask(antes);
  for (const char* pasta : {"nova", "antiga"})
    EXPECT_EQ(fs::status(t / pasta).permissions(), fs::perms::owner_all) << pasta;
}

TEST(PastaDoPrograma, WithoutTheSharedDataOnlyTheSettingsFile) {
  TempDir t, vazia;
  PrepararPastaDoPrograma(t / "run", vazia.path());
  EXPECT_EQ(ReadFileBytes(t / "run" / "Vestrel_DFe.ini"), ConfiguracaoInicial());
  EXPECT_FALSE(fs::exists(t / "run" / "schemas"));
}

}  // namespace
}  // namespace orvo::tools
