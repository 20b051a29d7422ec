// The built-in municipality table: every IBGE municipality with its name and state, and every
// provider it names resolving to a combination the provider manager has a class for.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/codes/nfse_municipios_ibge_test_support.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

std::string_view TabelaEmbutida() {
  const auto bytes = resources::FindResource("ORVONFSEXSERVICOS.ini");
  EXPECT_TRUE(bytes.has_value());
  return bytes ? *bytes : std::string_view{};
}

rtl::TMemIniFile LerTabela() {
  rtl::TTextEncoding encontrada;
  rtl::TMemIniFile ini;
  ini.SetText(rtl::DecodeTextFile(TabelaEmbutida(), encontrada));
  EXPECT_EQ(encontrada, rtl::TTextEncoding::Cp1252);
  return ini;
}

bool SecaoDeMunicipio(const std::string& nome) {
  return nome.size() == 7 && nome.find_first_not_of("0123456789") == std::string::npos;
}

// A provider section, named after a known provider, holds what all its municipalities share.
bool SecaoDeProvedor(const std::string& nome) { return ProvedorPorNome(nome) != TnfseProvedor::proNenhum; }

// A few rows of the manager's mapping the table's providers rely on.
TEST(GerenteDeProvedoresNFSe, TheMappingTheTableReliesOn) {
  const struct {
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    bool apiPropria;
    const char* classe;
  } casos[] = {
      {TnfseProvedor::proNenhum, TVersaoNFSe::ve100, false, ""},
      {TnfseProvedor::proAdm, TVersaoNFSe::ve100, false, "TOrvoNFSeProviderAdm201"},
      {TnfseProvedor::proAbaco, TVersaoNFSe::ve203, false, ""},
      {TnfseProvedor::proAbaco, TVersaoNFSe::ve204, false, "TOrvoNFSeProviderAbaco204"},
      {TnfseProvedor::proTinus, TVersaoNFSe::ve101, false, "TOrvoNFSeProviderTinus"},
      {TnfseProvedor::proBetha, TVersaoNFSe::ve202, true, "TOrvoNFSeProviderBethaAPIPropria"},
      {TnfseProvedor::proBetha, TVersaoNFSe::ve201, false, ""},
      {TnfseProvedor::proFiorilli, TVersaoNFSe::ve101, true, "TOrvoNFSeProviderFiorilliAPIPropria101"},
      {TnfseProvedor::proFiorilli, TVersaoNFSe::ve202, true, ""},
      {TnfseProvedor::proFiorilli, TVersaoNFSe::ve202, false, "TOrvoNFSeProviderFiorilli200"},
      {TnfseProvedor::proSistemas4R, TVersaoNFSe::ve100, false, "TOrvoNFSeProvider4R200"},
      {TnfseProvedor::proGovBR, TVersaoNFSe::ve100, false, "TOrvoNFSeProviderGovBr"},
      {TnfseProvedor::proSudoeste, TVersaoNFSe::ve302, false, "TOrvoNFSeProviderSudoeste302"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(NomeClasseProvedorNFSe(c.provedor, c.versao, c.apiPropria), c.classe) << NomeDoProvedor(c.provedor);
}

// Names and states of every municipality equal the IBGE table's, accents included after the
// table's Windows-1252 is read back, in ascending code and nothing else.
TEST(TabelaDeMunicipiosNFSe, EveryIBGEMunicipalityWithItsNameAndState) {
  const auto municipios = testes::LerMunicipiosIBGE();
  ASSERT_EQ(municipios.size(), 5571u);
  std::map<int32_t, const testes::MunicipioIBGE*> porCodigo;
  for (const auto& m : municipios) porCodigo[m.Codigo] = &m;

  const rtl::TMemIniFile ini = LerTabela();
  rtl::TStringList secoes;
  ini.ReadSections(secoes);
  std::vector<int32_t> codigos;
  for (const std::string& secao : secoes) {
    if (SecaoDeProvedor(secao)) continue;
    ASSERT_TRUE(SecaoDeMunicipio(secao)) << "seção que não é de município nem de provedor: " << secao;
    codigos.push_back(std::stoi(secao));
  }
  ASSERT_EQ(codigos.size(), porCodigo.size());
  auto esperado = porCodigo.begin();
  for (int32_t codigo : codigos) {
    ASSERT_EQ(codigo, esperado->first) << "fora da ordem ou ausente";
    const std::string secao = std::to_string(codigo);
    EXPECT_EQ(ini.ReadString(secao, "Nome", ""), esperado->second->Nome) << secao;
    EXPECT_EQ(ini.ReadString(secao, "UF", ""), esperado->second->UF) << secao;
    ++esperado;
  }
  // The bytes are Windows-1252: one byte per accented letter.
  EXPECT_NE(TabelaEmbutida().find("[3550308]\r\nNome=S\xE3o Paulo\r\nUF=SP\r\n"), std::string_view::npos);
}

// Keys of a municipality section, each with what its value must be.
TEST(TabelaDeMunicipiosNFSe, KeysAndEndpointsAreWellFormed) {
  const std::set<std::string> servicos = {
      "Recepcionar", "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSe",
      "ConsultarLinkNFSe", "CancelarNFSe", "GerarNFSe", "RecepcionarSincrono", "SubstituirNFSe",
      // the services of the national REST API
      "ConsultarNFSePorChave", "EnviarEvento", "ConsultarEvento", "ConsultarDFe", "ConsultarParam", "ObterDANFSE"};
  const rtl::TMemIniFile ini = LerTabela();
  rtl::TStringList secoes;
  ini.ReadSections(secoes);
  int enderecos = 0;
  for (const std::string& secao : secoes) {
    rtl::TStringList chaves;
    ini.ReadSection(secao, chaves);
    for (const std::string& chave : chaves) {
      const std::string valor = ini.ReadString(secao, chave, "");
      const std::string ambiente = chave.substr(0, 3);
      const std::string resto = chave.size() > 3 ? chave.substr(3) : "";
      if (chave == "Nome" || chave == "UF" || chave == "Provedor" || chave == "Params") continue;
      if (chave == "Versao") {
        bool ok = false;
        StrParaVersaoNFSe(ok, valor);
        EXPECT_TRUE(ok) << secao << ' ' << valor;
        continue;
      }
      ASSERT_TRUE(ambiente == "Pro" || ambiente == "Hom") << secao << ' ' << chave;
      const bool endereco = servicos.count(resto) > 0;
      // A link address stays empty where no public source gives one; a link given is a whole
      // https address with the placeholder of the note it names.
      if (resto == "LinkURL") {
        if (!valor.empty()) {
          EXPECT_TRUE(valor.starts_with("https://")) << secao << ' ' << chave;
          EXPECT_NE(valor.find('%'), std::string::npos) << secao << ' ' << chave;
        }
        continue;
      }
      ASSERT_TRUE(endereco || resto == "NameSpace" || resto == "XMLNameSpace" || resto == "SoapAction")
          << secao << ' ' << chave;
      if (!endereco) {
        EXPECT_FALSE(valor.empty()) << secao << ' ' << chave;
        continue;
      }
      // Every endpoint is a whole http(s) address with a host.
      ++enderecos;
      CURLU* url = curl_url();
      ASSERT_TRUE(url);
      EXPECT_EQ(curl_url_set(url, CURLUPART_URL, valor.c_str(), 0), CURLUE_OK) << secao << ' ' << valor;
      char* esquema = nullptr;
      char* host = nullptr;
      if (curl_url_get(url, CURLUPART_SCHEME, &esquema, 0) == CURLUE_OK) {
        EXPECT_TRUE(std::string(esquema) == "https" || std::string(esquema) == "http") << valor;
        curl_free(esquema);
      }
      EXPECT_EQ(curl_url_get(url, CURLUPART_HOST, &host, 0), CURLUE_OK) << valor;
      if (host) curl_free(host);
      curl_url_cleanup(url);
      EXPECT_EQ(valor.find_first_of(" |\t"), std::string::npos) << secao << ' ' << valor;
    }
  }
  EXPECT_GT(enderecos, 0);
}

// Every municipality of the table resolves through the configuration, and the provider, version
// and own-API flag it resolves to is a combination the provider manager has a class for.
TEST(TabelaDeMunicipiosNFSe, EveryProviderCombinationHasAClass) {
  TOrvoNFSeX componente;
  TGeralConfNFSe& geral = componente.Configuracoes().Geral();
  const rtl::TMemIniFile ini = LerTabela();
  rtl::TStringList secoes;
  ini.ReadSections(secoes);
  int comProvedor = 0;
  for (const std::string& secao : secoes) {
    if (!SecaoDeMunicipio(secao)) continue;
    const int32_t codigo = std::stoi(secao);
    const std::string nome = ini.ReadString(secao, "Nome", "");
    if (ini.ReadString(secao, "Provedor", "").empty()) continue;
    ++comProvedor;
    const std::string erro = testing::ExceptionMessage([&] { geral.SetCodigoMunicipio(codigo); });
    ASSERT_EQ(erro, "") << secao;
    EXPECT_EQ(geral.xMunicipio(), nome);
    EXPECT_FALSE(NomeClasseProvedorNFSe(geral.Provedor, geral.Versao(), geral.APIPropria()).empty())
        << secao << ' ' << geral.xProvedor() << ' ' << VersaoNFSeParaStr(geral.Versao())
        << (geral.APIPropria() ? " APIPropria" : "");
  }
  EXPECT_GT(comProvedor, 1000);
}

TEST(TabelaDeMunicipiosNFSe, SaoPauloFromTheBuiltInTable) {
  TOrvoNFSeX componente;
  TGeralConfNFSe& geral = componente.Configuracoes().Geral();
  geral.SetCodigoMunicipio(3550308);
  EXPECT_EQ(geral.xMunicipio(), "São Paulo");
  EXPECT_EQ(geral.xUF(), "SP");
  EXPECT_EQ(geral.Provedor, TnfseProvedor::proPadraoNacional);
  geral.SetCodigoMunicipio(4205407);
  EXPECT_EQ(geral.xMunicipio(), "Florianópolis");
  EXPECT_EQ(geral.xUF(), "SC");
  // A municipality no source assigns (the national sheet gives it the national data environment
  // only, not the national issuer): the user is told to name its provider.
  EXPECT_EQ(testing::ExceptionMessage([&] { geral.SetCodigoMunicipio(1100015); }),
            "CodIBGE/Município: [1100015/Alta Floresta D'Oeste] não está associado a nenhum Provedor.");
}

// The Receita Federal's sheet of the municipalities' adherence (shared data, 2026-11-10): every
// municipality it gives the national issuer (status 2) resolves to the national standard with the
// national section's version, whatever provider an older source named for it; one it does not
// never does. Read where the shared data keeps it, never copied in.
TEST(TabelaDeMunicipiosNFSe, EveryMunicipalityOnTheNationalIssuerResolvesToTheNationalStandard) {
  const std::filesystem::path arquivo =
      testing::SharedDataDir() / "nfse-municipios" / "raw" / "padrao-nacional" / "nfse-municipios.json";
  std::ifstream in(arquivo);
  if (!in) GTEST_SKIP() << "no shared data at " << arquivo;
  const nlohmann::json planilha = nlohmann::json::parse(in);
  TOrvoNFSeX componente;
  TGeralConfNFSe& geral = componente.Configuracoes().Geral();
  const rtl::TMemIniFile ini = LerTabela();
  int nacionais = 0, outros = 0;
  for (const nlohmann::json& linha : planilha.at("rows")) {
    const int32_t codigo = linha.at(0).get<int32_t>();
    const std::string secao = std::to_string(codigo);
    if (linha.at(3).get<int>() != 2) {
      EXPECT_NE(ini.ReadString(secao, "Provedor", ""), "PadraoNacional") << secao;
      ++outros;
      continue;
    }
    ++nacionais;
    ASSERT_EQ(testing::ExceptionMessage([&] { geral.SetCodigoMunicipio(codigo); }), "") << secao;
    EXPECT_EQ(geral.Provedor, TnfseProvedor::proPadraoNacional) << secao << ' ' << geral.xProvedor();
    EXPECT_EQ(geral.Versao(), TVersaoNFSe::ve101) << secao;
    EXPECT_FALSE(geral.APIPropria()) << secao;
    EXPECT_EQ(geral.Layout(), TLayout::loPadraoNacional) << secao;
  }
  EXPECT_EQ(nacionais, 3495);
  EXPECT_EQ(outros, 2076);
}

// The parsed table is kept between resolutions only while the loaded lines are the same: a table
// loaded anew is the one the next resolution reads.
TEST(TabelaDeMunicipiosNFSe, ANewlyLoadedTableIsReadByTheNextResolution) {
  TOrvoNFSeX componente;
  TGeralConfNFSe& geral = componente.Configuracoes().Geral();
  geral.SetCodigoMunicipio(3550308);
  EXPECT_EQ(geral.xProvedor(), "PadraoNacional");
  componente.Configuracoes().WebServices().Params.SetText("[3550308]\r\nNome=Outro Nome\r\nUF=SP\r\nProvedor=Betha\r\n");
  geral.SetCodigoMunicipio(3550308);
  EXPECT_EQ(geral.xMunicipio(), "Outro Nome");
  EXPECT_EQ(geral.xProvedor(), "Betha");
  EXPECT_EQ(testing::ExceptionMessage([&] { geral.SetCodigoMunicipio(4106902); }),
            "Código do Município [4106902] não Encontrado.");
}

}  // namespace
}  // namespace orvo::nfse
