// Loading a municipality from real files written in temporary folders: a city list and small
// provider files (an ABRASF 1.00 one, an ABRASF 2.0x one with per-municipality keys in every
// section, an SP one with a test envelope, one in Windows-1252 with accents in a template).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "foundation/base.h"
#include "dfe/qzd_auxiliar.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_provedores.h"
#include "nfse_legacy/config/pnfs_arquivos_parametro.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "resources/resources.h"
#include "platform/rtl/code_pages.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

const char* kCargaCidades =
    "; municipios de teste\n"
    "[3106200]\n"
    "Provedor=BHISS\n"
    "Nome=Belo Horizonte\n"
    "UF=MG\n"
    "NomeURL_H=bhissdigitalhomologa\n"
    "NomeURL_P=bhissdigital\n"
    "LinkURL_P=bhiss-link\n"
    "Banco_P=BANCOP\n"
    "[4106902]\n"
    "Provedor=WebISSv2\n"
    "Nome=Curitiba\n"
    "UF=PR\n"
    "NomeURL_H=curitiba-h\n"
    "NomeURL_P=curitiba-p\n"
    "VersaoDados=2.03\n"
    "[3550308]\n"
    "Provedor=SP\n"
    "Nome=Sao Paulo\n"
    "UF=SP\n"
    "[2304400]\n"
    "Provedor=ISSFortaleza\n"
    "Nome=Fortaleza\n"
    "UF=CE\n"
    "[2304401]\n"
    "Provedor=issfortaleza\n"
    "[1100015]\n"
    "Provedor=Nenhum\n"
    "Nome=Alta Floresta\n"
    "[1100023]\n"
    "Provedor=Fulano\n"
    "[1100031]\n"
    "Provedor=../Ginfes\n"
    "[1100049]\n"
    "Provedor=Tiplan\n"
    "Nome=Cabixi\n"
    "NomeURL_P=cabixi\n"
    "[4205407]\n"
    "Provedor=Ginfes\n"
    "Nome=Florianopolis\n"
    "[3509502]\n"
    "Provedor=Betha\n"
    "Nome=Campinas\n";

// ABRASF 1.00: plain keys only, one address for every service.
const char* kCargaBHISS =
    "[Geral]\n"
    "VersaoSoap=1.1\n"
    "Prefixo2=ns2:\n"
    "Identificador=Id\n"
    "QuebradeLinha=ENTER\n"
    "UseCertificado=1\n"
    "[Remover]\n"
    "EComercial=1\n"
    "[NameSpace]\n"
    "Producao=https://%NomeURL_P%.pbh.gov.br/ws\n"
    "Homologacao=https://%NomeURL_H%.pbh.gov.br/ws\n"
    "[Assinar]\n"
    "RPS=1\n"
    "Lote=1\n"
    "[XML]\n"
    "VersaoXML=1.00\n"
    "VersaoDados=1.00\n"
    "NameSpace=http://www.abrasf.org.br/nfse.xsd\n"
    "Cabecalho=1\n"
    "[Schemas]\n"
    "DefTipos=tipos.xsd\n"
    "Cabecalho=cabecalho.xsd\n"
    "ServicoEnviar=enviar.xsd\n"
    "[SoapAction]\n"
    "Recepcionar=urn:recepcionar\n"
    "Teste=urn:teste\n"
    "[URL_H]\n"
    "RecepcaoLoteRPS=https://%NomeURL_H%/ws\n"
    "[URL_P]\n"
    "RecepcaoLoteRPS=https://%NomeURL_P%/ws\n"
    "[CabecalhoMsg]\n"
    "Texto1=<cabecalho>\n"
    "Texto2=</cabecalho>\n"
    "[Recepcionar]\n"
    "Texto1=<env>\n"
    "Texto2=%DadosMsg%\n"
    "Texto3=</env>\n"
    "CabecalhoStr=0\n"
    "[Cancelar]\n"
    "Texto1=<cancelar/>\n"
    "[Teste]\n"
    "Texto1=<teste-bhiss/>\n"
    "TagGrupo=TesteBHISS\n"
    "[RetornoNFSe]\n"
    "Texto1=<CompNfse>\n"
    "Texto2=%DadosNFSe%\n"
    "Texto3=</CompNfse>\n"
    "[LinkNFSe]\n"
    "Producao=https://%NomeURL_P%/link?cod=%CodVerif%\n"
    "[DadosSenha]\n"
    "Texto1=<Usuario>%Usuario%</Usuario>\n"
    "[GrupoMsgRet]\n"
    "GrupoMsg=outputXML\n"
    "ConsNFSeRPS=ConsultarNfseRpsResposta\n";

// ABRASF 2.0x with Curitiba's own keys in every section that has them.
const char* kCargaWebISSv2 =
    "[NameSpace]\n"
    "Producao=http://plain-p\n"
    "Producao_4106902=http://%NomeURL_P%/own-p\n"
    "Homologacao=http://%NomeURL_H%/plain-h\n"
    "[XML]\n"
    "Layout=ABRASF\n"
    "VersaoXML=2.02\n"
    "VersaoDados=2.02\n"
    "VersaoAtrib=2.02\n"
    "NameSpace=http://plain-ns\n"
    "NameSpace_4106902=http://own-ns\n"
    "[Schemas]\n"
    "Cabecalho=plain-cab.xsd\n"
    "ServicoEnviar=plain-enviar.xsd\n"
    "Cabecalho_4106902=own-cab.xsd\n"
    "ServicoConsURL_4106902=own-consurl.xsd\n"
    "[SoapAction]\n"
    "Recepcionar=urn:plain-rec\n"
    "Teste=urn:plain-teste\n"
    "Recepcionar_4106902=urn:own-rec\n"
    "Cancelar_4106902=urn:own-cancelar\n"
    "[URL_H]\n"
    "RecepcaoLoteRPS=https://plain-h\n"
    "[URL_P]\n"
    "RecepcaoLoteRPS=https://plain-p\n"
    "ConsultaLoteRPS=https://plain-p/lote\n"
    "ConsultaSitLoteRPS=https://plain-p/sit\n"
    "RecepcaoLoteRPS_4106902=https://%NomeURL_P%/rec\n"
    "ConsultaSitLoteRPS_4106902=https://%NomeURL_P%/sit\n"
    "ConsultaNFSeRPS_4106902=https://%NomeURL_P%/rps\n"
    "ConsultaURL_4106902=https://%NomeURL_P%/url\n"
    "[LinkNFSe]\n"
    "Producao=*******\n"
    "Producao_4106902=https://%NomeURL_P%/link\n"
    "Homologacao=*******\n"
    "[ConsURL]\n"
    "TagGrupo=MinhaConsultaUrl\n"
    "[ConsSit]\n"
    "TagGrupo=NaoVaiParaConsURL\n";

// SP: its own layout and a test envelope.
const char* kCargaSP =
    "[XML]\n"
    "Layout=SP\n"
    "VersaoXML=1.00\n"
    "[Teste]\n"
    "Texto1=<teste-sp>\n"
    "Texto2=</teste-sp>\n"
    "TagGrupo=PedidoEnvioLoteRPS\n"
    "IncluiEncodingDados=1\n";

class CargaDoMunicipio : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir / "Cidades.ini", kCargaCidades);
    WriteFileBytes(dir / "BHISS.ini", kCargaBHISS);
    WriteFileBytes(dir / "WebISSv2.ini", kCargaWebISSv2);
    WriteFileBytes(dir / "SP.ini", kCargaSP);
    geral().PathIniCidades = pasta();
    geral().PathIniProvedor = pasta();
  }
  TGeralConfNFSe& geral() { return conf.Geral(); }
  std::string pasta() const { return dir.path().string(); }
  // A provider file with the given sections, for one case.
  void Provedor(const std::string& nome, const std::string& texto) { WriteFileBytes(dir / (nome + ".ini"), texto); }
  std::string Carregar(int codigo) {
    return ExceptionMessage([&] { geral().SetCodigoMunicipio(codigo); });
  }

  TempDir dir;
  TConfiguracoesNFSe conf;
};

TEST_F(CargaDoMunicipio, WhereTheCityListIsLookedFor) {
  // Code 0 reads nothing, not even a missing list.
  geral().PathIniCidades = (dir / "vazia").string();
  EXPECT_EQ(Carregar(0), "");
  EXPECT_EQ(geral().xMunicipio(), "");

  EXPECT_EQ(Carregar(3106200), "Arquivo de Parâmetro não encontrado: " + (dir / "vazia" / "Cidades.ini").string());
  EXPECT_EQ(geral().CodigoMunicipio(), 3106200);
  EXPECT_EQ(geral().PathIniCidades, (dir / "vazia").string());

  // No folder and no list beside the program: the built-in list, and the folder stays empty so
  // the readers of the list take the built-in one too. The provider file still comes from its
  // configured folder.
  ASSERT_FALSE(fs::exists(foundation::PastaDoPrograma() + "Cidades.ini"));
  geral().PathIniCidades = "";
  EXPECT_EQ(Carregar(3106200), "");
  EXPECT_EQ(geral().PathIniCidades, "");
  EXPECT_EQ(geral().xMunicipio(), "Belo Horizonte");
  EXPECT_EQ(geral().xProvedor(), "BHISS");
  EXPECT_EQ(geral().xNomeURL_P(), "https://bhissdigital.pbh.gov.br:443/bhiss-ws/nfse");
  EXPECT_EQ(geral().ConfigGeral.VersaoSoap, "1.1");

  // No provider folder: the program's, which is not stored, else a built-in file.
  geral().PathIniCidades = pasta();
  geral().PathIniProvedor = "";
  ASSERT_FALSE(fs::exists(foundation::PastaDoPrograma() + "Tiplan.ini"));
  if (!resources::FindResource("nfse_legacy/Tiplan.ini")) {
    EXPECT_EQ(Carregar(1100049),
              "Arquivo de Parâmetro não encontrado: " + foundation::PastaDoPrograma() + "Tiplan.ini");
  }
  EXPECT_EQ(geral().PathIniProvedor, "");
  EXPECT_EQ(geral().PathIniCidades, pasta());
}

// The rule itself, with a folder of the test standing for the program's.
TEST(ArquivoParametroNFSe, ConfiguredFolderElseProgramFolderElseBuiltIn) {
  TempDir dir;
  fs::create_directories(dir / "configurada");
  fs::create_directories(dir / "programa");
  fs::create_directories(dir / "vazia");
  WriteFileBytes(dir / "configurada" / "Cidades.ini", "[1]\nProvedor=Ginfes\n");
  WriteFileBytes(dir / "programa" / "Cidades.ini", "[1]\nProvedor=Betha\n");
  WriteFileBytes(dir / "programa" / "GINFES.ini", "[Geral]\n");
  WriteFileBytes(dir / "programa" / "TIPLAN.ini", "[Geral]\n");
  const std::string configurada = (dir / "configurada").string(), programa = (dir / "programa").string() + "/",
                    vazia = (dir / "vazia").string() + "/";
  struct {
    const char* caso;
    std::string pasta_configurada, pasta_programa, nome;
    bool ignorar_caixa;
    std::string arquivo, recurso, procurado;  // arquivo and recurso both empty: not found
  } casos[] = {
      {"configured folder holding it", configurada, programa, "Cidades.ini", false,
       (dir / "configurada" / "Cidades.ini").string(), "", ""},
      {"configured folder without it: neither the program's nor the built-in copy", vazia, programa,
       "Cidades.ini", false, "", "", vazia + "Cidades.ini"},
      {"no folder, a file beside the program wins", "", programa, "Cidades.ini", false, programa + "Cidades.ini",
       "", ""},
      {"no folder, nothing beside the program: the built-in copy", "", vazia, "Cidades.ini", false, "",
       "nfse_legacy/Cidades.ini", ""},
      {"another case beside the program", "", programa, "Ginfes.ini", true, programa + "GINFES.ini", "", ""},
      {"another case, exact names only", "", programa, "Tiplan.ini", false, "", "", programa + "Tiplan.ini"},
      {"another case beside the program, exact names only: the built-in copy", "", programa, "Ginfes.ini", false,
       "", "nfse_legacy/Ginfes.ini", ""},
      {"another case of a built-in name", "", vazia, "cidades.INI", true, "", "nfse_legacy/Cidades.ini", ""},
      {"no file anywhere names the program's folder", "", vazia, "Nenhum.ini", true, "", "",
       vazia + "Nenhum.ini"},
  };
  for (const auto& c : casos) {
    std::string procurado;
    const auto achado =
        LocalizarArquivoParametroNFSe(c.pasta_configurada, c.pasta_programa, c.nome, c.ignorar_caixa, procurado);
    if (c.arquivo.empty() && c.recurso.empty()) {
      EXPECT_FALSE(achado.has_value()) << c.caso;
      EXPECT_EQ(procurado, c.procurado) << c.caso;
      continue;
    }
    ASSERT_TRUE(achado.has_value()) << c.caso;
    EXPECT_EQ(achado->Arquivo, c.arquivo) << c.caso;
    EXPECT_EQ(achado->Recurso, c.recurso) << c.caso;
  }
  // What is read is the file found.
  std::string procurado;
  auto ini = AbrirArquivoParametroNFSe(*LocalizarArquivoParametroNFSe("", programa, "Cidades.ini", false, procurado));
  EXPECT_EQ(ini->ReadString("1", "Provedor", ""), "Betha");
  ini = AbrirArquivoParametroNFSe(
      *LocalizarArquivoParametroNFSe(configurada, programa, "Cidades.ini", false, procurado));
  EXPECT_EQ(ini->ReadString("1", "Provedor", ""), "Ginfes");
}

// The shipped city list: every provider is one of the component's names, spelt as its table
// spells it (the name is also the provider file's), and the names read in Windows-1252.
TEST(ArquivoParametroNFSe, ShippedCityListNamesOnlyKnownProvidersAsTheTableSpellsThem) {
  const auto texto = resources::FindResource("nfse_legacy/Cidades.ini");
  ASSERT_TRUE(texto.has_value());
  rtl::TMemIniFile cidades;
  rtl::TTextEncoding encontrada;
  cidades.SetText(rtl::DecodeTextFile(*texto, encontrada));
  rtl::TStringList secoes;
  cidades.ReadSections(secoes);
  ASSERT_GT(secoes.Count(), 0);
  for (int i = 0; i < secoes.Count(); ++i) {
    const std::string codigo = secoes[i];
    const std::string nome = cidades.ReadString(codigo, "Provedor", "");
    bool ok = false;
    const TnfseProvedor provedor = TextoParaProvedorNFSe(ok, nome);
    EXPECT_TRUE(ok && provedor != proNenhum) << codigo << ": " << nome;
    EXPECT_EQ(nome, TabelaProvedoresNFSe()[static_cast<size_t>(provedor)].nome) << codigo;
    EXPECT_EQ(codigo.size(), 7u) << codigo;
  }
  EXPECT_EQ(cidades.ReadString("1100122", "Nome", ""), "Ji-Paraná");
}

// The shipped parameter files hold no credential and no real taxpayer's CNPJ: every CNPJ in them
// fails the check digits, no credential key or element carries a value but a placeholder. The one
// exception is the section of the test environment's access data, whose values are our own
// fictitious ones (its CNPJs fail the check digits like every other).
TEST(ArquivoParametroNFSe, ShippedFilesHoldNoCredentialAndNoRealTaxpayer) {
  static const std::regex cnpj(R"(\d{2}\.\d{3}\.\d{3}/\d{4}-\d{2}|\b\d{14}\b)");
  static const std::regex credencial_elemento(R"(<(senha|password|pass|token|chave\w*)(\s[^>]*)?>([^<%][^<]*)<)",
                                              std::regex::icase);
  static const std::regex credencial_chave(R"(senha|password|pass|token|chave|secret)", std::regex::icase);
  int arquivos = 0;
  for (std::string_view nome : resources::ResourceNames()) {
    if (!nome.starts_with("nfse_legacy/") || !nome.ends_with(".ini")) continue;
    ++arquivos;
    SCOPED_TRACE(std::string(nome));
    rtl::TTextEncoding encontrada;
    const std::string texto = rtl::DecodeTextFile(*resources::FindResource(nome), encontrada);
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), cnpj); it != std::sregex_iterator(); ++it)
      EXPECT_FALSE(dfe::ConferirCNPJ(foundation::FiltrarDigitos(it->str()))) << it->str();
    std::smatch achado;
    EXPECT_FALSE(std::regex_search(texto, achado, credencial_elemento)) << achado.str();
    rtl::TMemIniFile ini;
    ini.SetText(texto);
    rtl::TStringList secoes;
    ini.ReadSections(secoes);
    for (int i = 0; i < secoes.Count(); ++i) {
      if (secoes[i] == "AcessoHomologacao") continue;
      ini.FindSectionKeys(secoes[i]).ForEachKey([&](std::string_view chave, std::string_view valor) {
        if (!std::regex_search(std::string(chave), credencial_chave)) return;
        EXPECT_TRUE(valor.empty() || (valor.starts_with("%") && valor.ends_with("%"))) << chave << "=" << valor;
      });
    }
  }
  EXPECT_GT(arquivos, 0);
}

// The test environment's access data of a provider file; a file without them leaves them empty
// (every run writes what it reaches).
TEST_F(CargaDoMunicipio, TestEnvironmentAccessDataOfTheProviderFile) {
  Provedor("Tiplan",
           "[AcessoHomologacao]\nUsuario=900001\nUsuarioSimples=900002\nSenha=482913\nCNPJ=99.999.999/0001-00\n"
           "CNPJSimples=99.999.999/0002-00\n");
  ASSERT_EQ(Carregar(1100049), "");
  const TConfigAcessoHomologacao& a = geral().ConfigAcessoHomologacao;
  EXPECT_EQ(a.Usuario, "900001");
  EXPECT_EQ(a.UsuarioSimples, "900002");
  EXPECT_EQ(a.Senha, "482913");
  EXPECT_EQ(a.CNPJ, "99.999.999/0001-00");
  EXPECT_EQ(a.CNPJSimples, "99.999.999/0002-00");
  ASSERT_EQ(Carregar(3106200), "");
  EXPECT_EQ(a.Usuario, "");
  EXPECT_EQ(a.Senha, "");
  EXPECT_EQ(a.CNPJSimples, "");
}

// Two municipalities of one provider in different cities: each loads its own addresses from the
// built-in list through the placeholders of one provider file.
TEST_F(CargaDoMunicipio, TwoMunicipalitiesOfOneProviderLoadTheirOwnAddresses) {
  geral().PathIniCidades = "";
  Provedor("Fiorilli",
           "[URL_H]\nRecepcaoLoteRPS=%NomeURL_H%\n[URL_P]\nRecepcaoLoteRPS=%NomeURL_P%\n"
           "[NameSpace]\nProducao=http://ws.issweb.fiorilli.com.br/\n");
  struct {
    int codigo;
    const char* nome;
    const char* producao;
  } casos[] = {
      {1100023, "Ariquemes", "http://170.82.43.84:5660/IssWeb-ejb/IssWebWS/IssWebWS"},
      {1100122, "Ji-Paraná", "http://177.124.184.59:5660/IssWeb-ejb/IssWebWS/IssWebWS"},
      // No production address in the sources: none at all, rather than another city's.
      {1100098, "Espigão D'Oeste", ""},
  };
  for (const auto& c : casos) {
    ASSERT_EQ(Carregar(c.codigo), "") << c.nome;
    EXPECT_EQ(geral().Provedor(), proFiorilli) << c.nome;
    EXPECT_EQ(geral().xMunicipio(), c.nome);
    EXPECT_EQ(geral().xUF(), "RO") << c.nome;
    EXPECT_EQ(geral().ConfigURL.ProRecepcaoLoteRPS, c.producao) << c.nome;
    EXPECT_EQ(geral().ConfigURL.ProConsultaNFSe, c.producao) << c.nome;
  }
}

// A provider whose services sit side by side in one folder: the file adds each service's name to
// the folder the city list gives; a municipality the list gives no folder has no address at all,
// never the service's name alone.
TEST_F(CargaDoMunicipio, ServiceNamesAfterTheMunicipalitysFolder) {
  WriteFileBytes(dir / "Cidades.ini",
                 "[3202405]\nProvedor=Smarapd\nNome=Guarapari\nUF=ES\nNomeURL_H=http://h/services/\n"
                 "NomeURL_P=http://p/services/\n[3205002]\nProvedor=Smarapd\nNome=Serra\nUF=ES\n"
                 "NomeURL_P=http://serra/services/\n");
  Provedor("Smarapd",
           "[URL_H]\nRecepcaoLoteRPS=%NomeURL_H%WSEntrada\nConsultaLoteRPS=%NomeURL_H%WSSaida\n"
           "[URL_P]\nRecepcaoLoteRPS=%NomeURL_P%WSEntrada\nConsultaLoteRPS=%NomeURL_P%WSSaida\n");
  ASSERT_EQ(Carregar(3202405), "");
  EXPECT_EQ(geral().ConfigURL.HomRecepcaoLoteRPS, "http://h/services/WSEntrada");
  EXPECT_EQ(geral().ConfigURL.HomConsultaLoteRPS, "http://h/services/WSSaida");
  EXPECT_EQ(geral().ConfigURL.HomCancelaNFSe, "http://h/services/WSEntrada");
  EXPECT_EQ(geral().ConfigURL.ProConsultaLoteRPS, "http://p/services/WSSaida");
  ASSERT_EQ(Carregar(3205002), "");
  EXPECT_EQ(geral().ConfigURL.ProConsultaLoteRPS, "http://serra/services/WSSaida");
  for (const std::string* semEndereco : {&geral().ConfigURL.HomRecepcaoLoteRPS, &geral().ConfigURL.HomConsultaLoteRPS,
                                         &geral().ConfigURL.HomCancelaNFSe})
    EXPECT_EQ(*semEndereco, "");
}

TEST_F(CargaDoMunicipio, MunicipalitiesWithoutAKnownProvider) {
  struct {
    int codigo;
    const char* por_que;
  } casos[] = {
      {9999999, "no section"},     {1100015, "Nenhum"},   {1100023, "no such provider"},
      {2304401, "lower-case ISSFortaleza"}, {1100031, "a path, not a provider"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Carregar(c.codigo), "Código do Municipio [" + std::to_string(c.codigo) + "] não Encontrado.")
        << c.por_que;
    EXPECT_EQ(geral().Provedor(), proNenhum) << c.por_que;
  }
  // The city-list values stay stored after the failure.
  Carregar(1100015);
  EXPECT_EQ(geral().xMunicipio(), "Alta Floresta");
  EXPECT_EQ(geral().xProvedor(), "Nenhum");
  EXPECT_EQ(geral().Banco_H(), "PNQZL_LCCBSZGIMYZN");
}

TEST_F(CargaDoMunicipio, AMissingProviderFileKeepsTheCityListAndTheOldProviderValues) {
  ASSERT_EQ(Carregar(3106200), "");
  EXPECT_EQ(Carregar(1100049), "Arquivo de Parâmetro não encontrado: " + (dir / "Tiplan.ini").string());
  EXPECT_EQ(geral().Provedor(), proTiplan);
  EXPECT_EQ(geral().xProvedor(), "Tiplan");
  EXPECT_EQ(geral().xMunicipio(), "Cabixi");
  EXPECT_EQ(geral().xNomeURL_P(), "cabixi");
  EXPECT_EQ(geral().Banco_P(), "");
  // What the provider file gave before stays.
  EXPECT_EQ(geral().ConfigGeral.VersaoSoap, "1.1");
  EXPECT_EQ(geral().ConfigURL.ProRecepcaoLoteRPS, "https://bhissdigital/ws");

  // Fortaleza: the Ginfes provider, its own file.
  EXPECT_EQ(Carregar(2304400), "Arquivo de Parâmetro não encontrado: " + (dir / "ISSFortaleza.ini").string());
  EXPECT_EQ(geral().Provedor(), proGINFES);
  EXPECT_EQ(geral().xProvedor(), "ISSFortaleza");
  Provedor("ISSFortaleza", "[Geral]\nVersaoSoap=fortaleza\n");
  EXPECT_EQ(Carregar(2304400), "");
  EXPECT_EQ(geral().ConfigGeral.VersaoSoap, "fortaleza");
}

TEST_F(CargaDoMunicipio, ProviderFileFoundWhateverTheCaseOfItsName) {
  Provedor("GINFES", "[Geral]\nVersaoSoap=maiusculo\n");
  EXPECT_EQ(Carregar(4205407), "");
  EXPECT_EQ(geral().ConfigGeral.VersaoSoap, "maiusculo");
  // The exact name wins over another case.
  Provedor("Ginfes", "[Geral]\nVersaoSoap=exato\n");
  EXPECT_EQ(Carregar(4205407), "");
  EXPECT_EQ(geral().ConfigGeral.VersaoSoap, "exato");
  // A folder of that name is no file.
  fs::create_directory(dir / "betha.ini");
  EXPECT_EQ(Carregar(3509502), "Arquivo de Parâmetro não encontrado: " + (dir / "Betha.ini").string());
}

TEST_F(CargaDoMunicipio, AbrasfOneProviderWithPlainKeys) {
  ASSERT_EQ(Carregar(3106200), "");
  const TGeralConfNFSe& g = geral();
  EXPECT_EQ(g.Provedor(), proBHISS);
  EXPECT_EQ(g.xMunicipio(), "Belo Horizonte");
  EXPECT_EQ(g.xUF(), "MG");
  EXPECT_EQ(g.xLinkURL_P(), "bhiss-link");
  EXPECT_EQ(g.Banco_P(), "BANCOP");
  EXPECT_EQ(g.Banco_H(), "PNQZL_LCCBSZGIMYZN");
  EXPECT_EQ(g.ConfigGeral.VersaoSoap, "1.1");
  EXPECT_EQ(g.ConfigGeral.Prefixo2, "ns2:");
  EXPECT_EQ(g.ConfigGeral.Identificador, "Id");
  EXPECT_EQ(g.ConfigGeral.QuebradeLinha, "\r\n");
  EXPECT_TRUE(g.ConfigGeral.UseCertificateHTTP);
  EXPECT_TRUE(g.ConfigRemover.EComercial);
  EXPECT_FALSE(g.ConfigRemover.Tabulacao);
  EXPECT_EQ(g.ConfigNameSpace.Producao, "https://bhissdigital.pbh.gov.br/ws");
  EXPECT_EQ(g.ConfigNameSpace.Homologacao, "https://bhissdigitalhomologa.pbh.gov.br/ws");
  EXPECT_TRUE(g.ConfigAssinar.RPS);
  EXPECT_TRUE(g.ConfigAssinar.Lote);
  EXPECT_FALSE(g.ConfigAssinar.Cancelar);
  EXPECT_EQ(g.ConfigXML.Layout, "ABRASFv1");
  EXPECT_EQ(g.ConfigXML.VersaoDados, "1.00");
  EXPECT_EQ(g.ConfigXML.NameSpace, "http://www.abrasf.org.br/nfse.xsd");
  EXPECT_TRUE(g.ConfigXML.CabecalhoStr);
  EXPECT_FALSE(g.ConfigXML.DadosStr);
  EXPECT_TRUE(g.ConfigSchemas.Validar);
  EXPECT_EQ(g.ConfigSchemas.DefTipos, "tipos.xsd");
  EXPECT_EQ(g.ConfigSchemas.Cabecalho, "cabecalho.xsd");
  EXPECT_EQ(g.ConfigSchemas.ServicoEnviar, "enviar.xsd");
  EXPECT_EQ(g.ConfigSchemas.ServicoCancelar, "");
  EXPECT_EQ(g.ConfigSoapAction.Recepcionar, "urn:recepcionar");
  EXPECT_EQ(g.ConfigSoapAction.Teste, "urn:teste");
  EXPECT_EQ(g.ConfigSoapAction.Cancelar, "*");
  EXPECT_EQ(g.ConfigSoapAction.ConsURL, "*");
  EXPECT_EQ(g.ConfigEnvelope.CabecalhoMsg, "<cabecalho></cabecalho>");
  EXPECT_EQ(g.ConfigEnvelope.Recepcionar.Envelope, "<env>%DadosMsg%</env>");
  // The header flag: the XML section's, unless the service section says otherwise.
  EXPECT_FALSE(g.ConfigEnvelope.Recepcionar.CabecalhoStr);
  EXPECT_TRUE(g.ConfigEnvelope.Cancelar.CabecalhoStr);
  EXPECT_TRUE(g.ConfigEnvelope.Gerar.CabecalhoStr);
  EXPECT_FALSE(g.ConfigEnvelope.Gerar.DadosStr);
  EXPECT_EQ(g.ConfigEnvelope.Cancelar.Envelope, "<cancelar/>");
  EXPECT_EQ(g.ConfigEnvelope.Cancelar.TagGrupo, "CancelarNfseEnvio");
  EXPECT_EQ(g.ConfigEnvelope.Cancelar.DocElemento, "Pedido");
  EXPECT_EQ(g.ConfigEnvelope.Cancelar.TagElemento, "");
  // Not SP: its test section is not read.
  EXPECT_EQ(g.ConfigEnvelope.Teste.Envelope, "");
  EXPECT_EQ(g.ConfigEnvelope.Teste.TagGrupo, "");
  EXPECT_EQ(g.ConfigGeral.RetornoNFSe, "<CompNfse>%DadosNFSe%</CompNfse>");
  EXPECT_EQ(g.ConfigGeral.ProLinkNFSe, "https://bhissdigital/link?cod=%CodVerif%");
  EXPECT_EQ(g.ConfigGeral.HomLinkNFSe, "");
  EXPECT_EQ(g.ConfigGeral.DadosSenha, "<Usuario>%Usuario%</Usuario>");
  EXPECT_EQ(g.ConfigGrupoMsgRet.GrupoMsg, "outputXML");
  EXPECT_EQ(g.ConfigGrupoMsgRet.ConsNFSeRps, "ConsultarNfseRpsResposta");
  EXPECT_EQ(g.ConfigGrupoMsgRet.Cancelar, "");

  // Only a reception address: every production and homologation address is that one.
  const std::vector<std::pair<const char*, const std::string*>> producao = {
      {"ProRecepcaoLoteRPS", &g.ConfigURL.ProRecepcaoLoteRPS},
      {"ProConsultaLoteRPS", &g.ConfigURL.ProConsultaLoteRPS},
      {"ProConsultaNFSeRPS", &g.ConfigURL.ProConsultaNFSeRPS},
      {"ProConsultaSitLoteRPS", &g.ConfigURL.ProConsultaSitLoteRPS},
      {"ProConsultaNFSe", &g.ConfigURL.ProConsultaNFSe},
      {"ProCancelaNFSe", &g.ConfigURL.ProCancelaNFSe},
      {"ProGerarNFSe", &g.ConfigURL.ProGerarNFSe},
      {"ProRecepcaoSincrono", &g.ConfigURL.ProRecepcaoSincrono},
      {"ProSubstituiNFSe", &g.ConfigURL.ProSubstituiNFSe},
      {"ProAbrirSessao", &g.ConfigURL.ProAbrirSessao},
      {"ProFecharSessao", &g.ConfigURL.ProFecharSessao},
      {"ProConsultaURL", &g.ConfigURL.ProConsultaURL}};
  for (auto& [nome, valor] : producao) EXPECT_EQ(*valor, "https://bhissdigital/ws") << nome;
  const std::vector<std::pair<const char*, const std::string*>> homologacao = {
      {"HomRecepcaoLoteRPS", &g.ConfigURL.HomRecepcaoLoteRPS},
      {"HomConsultaLoteRPS", &g.ConfigURL.HomConsultaLoteRPS},
      {"HomConsultaNFSeRPS", &g.ConfigURL.HomConsultaNFSeRPS},
      {"HomConsultaSitLoteRPS", &g.ConfigURL.HomConsultaSitLoteRPS},
      {"HomConsultaNFSe", &g.ConfigURL.HomConsultaNFSe},
      {"HomCancelaNFSe", &g.ConfigURL.HomCancelaNFSe},
      {"HomGerarNFSe", &g.ConfigURL.HomGerarNFSe},
      {"HomRecepcaoSincrono", &g.ConfigURL.HomRecepcaoSincrono},
      {"HomSubstituiNFSe", &g.ConfigURL.HomSubstituiNFSe},
      {"HomAbrirSessao", &g.ConfigURL.HomAbrirSessao},
      {"HomFecharSessao", &g.ConfigURL.HomFecharSessao},
      {"HomConsultaURL", &g.ConfigURL.HomConsultaURL}};
  for (auto& [nome, valor] : homologacao) EXPECT_EQ(*valor, "https://bhissdigitalhomologa/ws") << nome;
  EXPECT_EQ(g.ConfigURL.ProConsultaSeqRPS, "");
  EXPECT_EQ(g.ConfigURL.HomConsultaSeqRPS, "");

  // The provider is one of the values a copy of the section takes.
  TConfiguracoesNFSe outra;
  outra.Geral().Assign(g);
  EXPECT_EQ(outra.Geral().Provedor(), proBHISS);
  EXPECT_EQ(outra.Geral().CodigoMunicipio(), 0);
  // A copy through the base section copies the base values only.
  TConfiguracoesNFSe pela_base;
  static_cast<dfe::TGeralConf&>(pela_base.Geral()).Assign(g);
  EXPECT_EQ(pela_base.Geral().Provedor(), proNenhum);
}

TEST_F(CargaDoMunicipio, PerMunicipalityKeys) {
  geral().ConfigSoapAction.Teste = "urn:antes";
  ASSERT_EQ(Carregar(4106902), "");
  const TGeralConfNFSe& g = geral();
  EXPECT_EQ(g.Provedor(), proWebISSv2);
  EXPECT_EQ(g.ConfigNameSpace.Producao, "http://curitiba-p/own-p");
  EXPECT_EQ(g.ConfigNameSpace.Homologacao, "http://curitiba-h/plain-h");
  EXPECT_EQ(g.ConfigXML.Layout, "ABRASFv2");
  EXPECT_EQ(g.ConfigXML.VersaoDados, "2.03");  // the city list's wins
  EXPECT_EQ(g.ConfigXML.VersaoAtrib, "2.02");
  EXPECT_EQ(g.ConfigXML.NameSpace, "http://own-ns");
  // Schemas: all from the municipality's keys, the missing ones empty.
  EXPECT_EQ(g.ConfigSchemas.Cabecalho, "own-cab.xsd");
  EXPECT_EQ(g.ConfigSchemas.ServicoConURL, "own-consurl.xsd");
  EXPECT_EQ(g.ConfigSchemas.ServicoEnviar, "");
  // SOAP actions: the twelve from the municipality's keys, "*" where missing; the test action
  // kept, as the municipality writes none of its own.
  EXPECT_EQ(g.ConfigSoapAction.Recepcionar, "urn:own-rec");
  EXPECT_EQ(g.ConfigSoapAction.Cancelar, "urn:own-cancelar");
  EXPECT_EQ(g.ConfigSoapAction.ConsSit, "*");
  EXPECT_EQ(g.ConfigSoapAction.Teste, "urn:antes");
  // Production addresses: all from the municipality's keys even where plain ones exist.
  EXPECT_EQ(g.ConfigURL.ProRecepcaoLoteRPS, "https://curitiba-p/rec");
  EXPECT_EQ(g.ConfigURL.ProConsultaSitLoteRPS, "https://curitiba-p/sit");
  EXPECT_EQ(g.ConfigURL.ProConsultaNFSeRPS, "https://curitiba-p/rps");
  EXPECT_EQ(g.ConfigURL.ProConsultaURL, "https://curitiba-p/url");
  EXPECT_EQ(g.ConfigURL.ProConsultaLoteRPS, "https://curitiba-p/rec");
  EXPECT_EQ(g.ConfigURL.ProGerarNFSe, "https://curitiba-p/rec");
  EXPECT_EQ(g.ConfigURL.HomRecepcaoLoteRPS, "https://plain-h");
  EXPECT_EQ(g.ConfigURL.HomConsultaURL, "https://plain-h");
  // Links: seven asterisks redirect; without the municipality's key the link is empty.
  EXPECT_EQ(g.ConfigGeral.ProLinkNFSe, "https://curitiba-p/link");
  EXPECT_EQ(g.ConfigGeral.HomLinkNFSe, "");
  // Element names: a section's own, else the service's default.
  EXPECT_EQ(g.ConfigEnvelope.ConsURL.TagGrupo, "MinhaConsultaUrl");
  EXPECT_EQ(g.ConfigEnvelope.ConsURL.DocElemento, "ConsultarUrlVisualizacaoNfseEnvio");
  EXPECT_EQ(g.ConfigEnvelope.ConsSit.TagGrupo, "NaoVaiParaConsURL");
  EXPECT_EQ(g.ConfigEnvelope.Substituir.InfElemento, "InfPedidoCancelamento");
  EXPECT_EQ(g.ConfigEnvelope.Gerar.TagElemento, "Rps");

  // A test action of the municipality's own is read.
  Provedor("WebISSv2", "[SoapAction]\nRecepcionar_4106902=urn:r\nTeste_4106902=urn:own-teste\n");
  ASSERT_EQ(Carregar(4106902), "");
  EXPECT_EQ(g.ConfigSoapAction.Teste, "urn:own-teste");
  EXPECT_EQ(g.ConfigSoapAction.Recepcionar, "urn:r");
  // Missing sections give the defaults.
  EXPECT_EQ(g.ConfigXML.Layout, "ABRASFv2");
  EXPECT_TRUE(g.ConfigSchemas.Validar);
  EXPECT_EQ(g.ConfigURL.ProRecepcaoLoteRPS, "");
  EXPECT_EQ(g.ConfigURL.ProConsultaURL, "");
}

TEST_F(CargaDoMunicipio, TemplatesJoinTheirLines) {
  struct {
    const char* linhas;
    const char* modelo;
  } casos[] = {
      {"Texto1=x\nTexto2=y\nTexto3=FIM\nTexto4=z\n", "xy"},
      {"Texto1=x\nTexto2=\nTexto3=z\n", "x"},
      {"Texto1=x\nTexto3=z\n", "x"},
      {"Texto1=x\nTexto2=fim\nTexto3=z\n", "xfimz"},
      {"Texto1=<a>\nTexto2=     <b>  \n", "<a><b>"},
      {"Texto2=x\n", ""},
      {"", ""},
  };
  for (const auto& c : casos) {
    Provedor("BHISS", std::string("[DadosSenha]\n") + c.linhas);
    ASSERT_EQ(Carregar(3106200), "");
    EXPECT_EQ(geral().ConfigGeral.DadosSenha, c.modelo) << c.linhas;
  }
}

TEST_F(CargaDoMunicipio, LineFormatOfTheFiles) {
  // The same provider text in Windows-1252 and in UTF-8 with a byte-order mark.
  const std::string texto =
      "; comentário = ignorado\n"
      "[Geral]\n"
      "  VersaoSoap   =   1.2  \n"
      ";Prefixo2=comentado\n"
      "Identificador=Id\n"
      "[geral]\n"
      "Prefixo3=repetida\n"
      "[ CabecalhoMsg ]\n"
      "Texto1=<cabeçalho município=\"São João\">\n"
      "TEXTO2=</cabeçalho>\n"
      "[Assinar]\n"
      "RPS=0x10\n"
      "Lote=abc\n"
      "URI=0\n"
      "[Schemas]\n"
      "Validar=abc\n"
      "[XML]\n"
      "Layout=\n"
      "Cabecalho=-1\n";
  Provedor("BHISS", rtl::Utf8ToCp1252(texto));
  ASSERT_EQ(Carregar(3106200), "");
  const std::string cabecalho = geral().ConfigEnvelope.CabecalhoMsg;
  EXPECT_EQ(cabecalho, "<cabeçalho município=\"São João\"></cabeçalho>");
  Provedor("BHISS", "\xEF\xBB\xBF" + texto);
  ASSERT_EQ(Carregar(3106200), "");
  EXPECT_EQ(geral().ConfigEnvelope.CabecalhoMsg, cabecalho);
  // Without a mark, well-formed UTF-8 is read as UTF-8.
  Provedor("BHISS", texto);
  ASSERT_EQ(Carregar(3106200), "");
  EXPECT_EQ(geral().ConfigEnvelope.CabecalhoMsg, cabecalho);

  const TGeralConfNFSe& g = geral();
  EXPECT_EQ(g.ConfigGeral.VersaoSoap, "1.2");
  EXPECT_EQ(g.ConfigGeral.Prefixo2, "");
  EXPECT_EQ(g.ConfigGeral.Identificador, "Id");
  EXPECT_EQ(g.ConfigGeral.Prefixo3, "");  // the repeated section is ignored with its lines
  EXPECT_TRUE(g.ConfigAssinar.RPS);
  EXPECT_FALSE(g.ConfigAssinar.Lote);
  EXPECT_FALSE(g.ConfigAssinar.URI);
  EXPECT_TRUE(g.ConfigSchemas.Validar);  // not a number: the default
  EXPECT_EQ(g.ConfigXML.Layout, "");     // present and empty: empty, not the default
  EXPECT_TRUE(g.ConfigXML.CabecalhoStr);
}

TEST_F(CargaDoMunicipio, LayoutAndLineBreakMapping) {
  struct {
    const char* xml;
    const char* layout;
  } casos[] = {
      {"VersaoXML=1.00\n", "ABRASFv1"},
      {"Layout=ABRASF\nVersaoXML=1.00\n", "ABRASFv1"},
      {"Layout=ABRASF\nVersaoXML=1.0\n", "ABRASFv2"},
      {"VersaoXML=2.04\n", "ABRASFv2"},
      {"", "ABRASFv2"},
      {"Layout=abrasf\nVersaoXML=1.00\n", "abrasf"},
      {"Layout=Equiplano\nVersaoXML=1.00\n", "Equiplano"},
  };
  for (const auto& c : casos) {
    Provedor("BHISS", std::string("[XML]\n") + c.xml);
    ASSERT_EQ(Carregar(3106200), "");
    EXPECT_EQ(geral().ConfigXML.Layout, c.layout) << c.xml;
  }
  Provedor("BHISS", "[Geral]\nQuebradeLinha=enter\n");
  ASSERT_EQ(Carregar(3106200), "");
  EXPECT_EQ(geral().ConfigGeral.QuebradeLinha, "enter");
}

TEST_F(CargaDoMunicipio, ALoadOverwritesWhatItReachesAndKeepsTheTestEnvelope) {
  ASSERT_EQ(Carregar(3550308), "");
  EXPECT_EQ(geral().Provedor(), proSP);
  EXPECT_EQ(geral().ConfigXML.Layout, "SP");
  EXPECT_EQ(geral().ConfigEnvelope.Teste.Envelope, "<teste-sp></teste-sp>");
  EXPECT_EQ(geral().ConfigEnvelope.Teste.TagGrupo, "PedidoEnvioLoteRPS");
  EXPECT_TRUE(geral().ConfigEnvelope.Teste.IncluiEncodingDados);
  EXPECT_EQ(geral().ConfigEnvelope.Recepcionar.TagGrupo, "EnviarLoteRpsEnvio");

  ASSERT_EQ(Carregar(3106200), "");
  const TGeralConfNFSe& g = geral();
  EXPECT_EQ(g.Provedor(), proBHISS);
  EXPECT_EQ(g.xMunicipio(), "Belo Horizonte");
  EXPECT_EQ(g.ConfigXML.Layout, "ABRASFv1");
  EXPECT_EQ(g.ConfigEnvelope.Recepcionar.Envelope, "<env>%DadosMsg%</env>");
  // The test envelope of the earlier SP load stays.
  EXPECT_EQ(g.ConfigEnvelope.Teste.Envelope, "<teste-sp></teste-sp>");
  EXPECT_EQ(g.ConfigEnvelope.Teste.TagGrupo, "PedidoEnvioLoteRPS");

  // Back to Curitiba: every value BH set that Curitiba's file lacks goes to its default.
  ASSERT_EQ(Carregar(4106902), "");
  EXPECT_EQ(g.xUF(), "PR");
  EXPECT_EQ(g.xLinkURL_P(), "");
  EXPECT_EQ(g.Banco_P(), "");
  EXPECT_EQ(g.ConfigGeral.VersaoSoap, "");
  EXPECT_EQ(g.ConfigGeral.QuebradeLinha, "");
  EXPECT_FALSE(g.ConfigGeral.UseCertificateHTTP);
  EXPECT_FALSE(g.ConfigRemover.EComercial);
  EXPECT_FALSE(g.ConfigAssinar.RPS);
  EXPECT_FALSE(g.ConfigXML.CabecalhoStr);
  EXPECT_EQ(g.ConfigSchemas.DefTipos, "");
  EXPECT_EQ(g.ConfigEnvelope.CabecalhoMsg, "");
  EXPECT_EQ(g.ConfigEnvelope.Recepcionar.Envelope, "");
  EXPECT_EQ(g.ConfigGeral.RetornoNFSe, "");
  EXPECT_EQ(g.ConfigGeral.DadosSenha, "");
  EXPECT_EQ(g.ConfigGrupoMsgRet.GrupoMsg, "");
  EXPECT_EQ(g.ConfigEnvelope.Teste.Envelope, "<teste-sp></teste-sp>");
}

}  // namespace
}  // namespace orvo::nfse_legacy
