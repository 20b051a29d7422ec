// The built-in municipality table: every IBGE municipality with its name and state, and every
// provider it names resolving to a combination the provider manager has a class for.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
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

// The class the provider manager creates for a provider, a layout version and the own-API flag;
// empty when it creates none. Rows: provider, then the class without the flag, then with it
// ("" when the flag changes nothing). A cell is one class for every version, or "ve…:class"
// pairs, the versions it does not name giving no class.
struct LinhaDoGerente {
  const char* provedor;
  const char* semAPIPropria;
  const char* comAPIPropria;
};
constexpr LinhaDoGerente kGerente[] = {
    {"PadraoNacional", "PadraoNacional", ""},
    {"Abaco", "ve100:Abaco ve101:Abaco101 ve204:Abaco204", ""},
    {"ABase", "ABase201", "ABaseAPIPropria"},
    {"Actcon", "ve201:Actcon201 ve202:Actcon202", ""},
    {"Adm", "Adm201", ""}, {"ADPM", "ADPM203", ""}, {"AEG", "AEG202", ""}, {"Agili", "Agili", ""},
    {"Aspec", "Aspec", ""}, {"AssessorPublico", "AssessorPublico", ""}, {"Asten", "Asten202", ""},
    {"Bauhaus", "Bauhaus", ""},
    {"Betha", "ve100:Betha ve202:Betha202", "BethaAPIPropria"},
    {"BHISS", "BHISS", ""}, {"BWSistemas", "BWSistemas200", ""}, {"Centi", "Centi202", ""},
    {"CIGA", "CIGA", ""},
    {"Citta", "Citta203", "CittaAPIPropria"},
    {"Conam", "Conam", ""}, {"Contass", "Contass", ""},
    {"Coplan", "Coplan201", "CoplanAPIPropria"},
    {"CTA", "CTA200", ""}, {"CTAConsult", "CTAConsult", ""}, {"DataSmart", "DataSmart202", ""},
    {"DBSeller", "ve100:DBSeller ve204:DBSeller204", "DBSellerAPIPropria"},
    {"DeISS", "DeISS203", ""}, {"Desenvolve", "Desenvolve203", ""},
    {"Digifred", "Digifred200", "DigifredAPIPropria"},
    {"DSF", "ve100:DSF ve200:DSF200 ve203:DSF203", ""},
    {"eGoverneISS", "eGoverneISS", ""}, {"eISS", "eISS", ""},
    {"EL", "ve100:EL ve204:EL204", "ELAPIPropria"},
    {"Elmar", "Elmar202", ""}, {"EloTech", "EloTech203", ""}, {"Equiplano", "Equiplano", ""},
    {"eReceita", "eReceita202", ""},
    {"Etherium", "ve203:Etherium203 ve204:Etherium204", ""},
    {"Facundo", "ve100:Facundo ve101:Facundo101", ""},
    {"FGMaiss", "ve100:FGMaiss ve101:FGMaiss101", ""},
    {"fintelISS", "ve200:fintelISS200 ve202:fintelISS202 ve204:fintelISS204", ""},
    {"Fiorilli", "Fiorilli200", "ve100:FiorilliAPIPropria ve101:FiorilliAPIPropria101"},
    {"Fisco", "Fisco203", ""}, {"FISSLex", "FISSLex", ""}, {"Futurize", "Futurize202", ""},
    {"GeisWeb", "GeisWeb", ""}, {"geNFe", "geNFe", ""}, {"GestaoISS", "GestaoISS202", ""},
    {"Giap", "ve100:Giap ve101:Giap101", ""},
    {"Ginfes", "Ginfes", ""}, {"Giss", "Giss204", ""}, {"GovBR", "GovBr", ""},
    {"GovDigital", "ve200:GovDigital200 ve201:GovDigital201", ""},
    {"Governa", "Governa", ""}, {"HM2", "HM2203", ""}, {"Horus", "Horus", ""},
    {"iiBrasil", "iiBrasil204", ""},
    {"Infisc", "ve100:Infisc ve101:Infisc101 ve201:Infisc201 ve203:Infisc203", "InfiscAPIPropria"},
    {"Intertec", "Intertec", ""},
    {"IPM", "ve100:IPM ve101:IPM101 ve204:IPM204", ""},
    {"Isaneto", "Isaneto203", ""}, {"ISSBarueri", "ISSBarueri", ""},
    {"ISSCamacari", "ISSCamacari201", ""}, {"ISSCambe", "ISSCambe", ""},
    {"ISSCampinas", "ve100:ISSCampinas ve203:ISSCampinas203", ""},
    {"ISSCuritiba", "ISSCuritiba", ""},
    {"ISSDigital", "ISSDigital200", "ISSDigitalAPIPropria"},
    {"ISSDSF", "ve100:ISSDSF ve203:ISSDSF203", ""},
    {"ISSe", "ISSe201", ""}, {"ISSFortaleza", "ISSFortaleza", ""},
    {"ISSGoiania", "ISSGoiania200", ""}, {"ISSIntel", "ISSIntel", ""},
    {"ISSJoinville", "ISSJoinville204", ""}, {"ISSLegal", "ISSLegal203", ""},
    {"ISSLencois", "ISSLencois", ""}, {"ISSMap", "ISSMap", ""}, {"ISSNatal", "ISSNatal", ""},
    {"ISSNet", "ve100:ISSNet ve204:ISSNet204", "ISSNetAPIPropria"},
    {"ISSPortoVelho", "ISSPortoVelho200", ""}, {"ISSRecife", "ISSRecife", ""},
    {"ISSRio", "ISSRio", ""}, {"ISSSalvador", "ISSSalvador", ""},
    {"ISSSaoPaulo", "ISSSaoPaulo", ""}, {"ISSSJP", "ISSSJP", ""},
    {"ISSVitoria", "ISSVitoria200", ""}, {"Kalana", "Kalana", ""}, {"Lexsom", "Lexsom", ""},
    {"Libre", "Libre204", ""}, {"Link3", "Link3200", ""}, {"MegaSoft", "MegaSoft200", ""},
    {"MetropolisWeb", "MetropolisWeb", ""}, {"Mitra", "Mitra200", ""},
    {"ModernizacaoPublica", "ModernizacaoPublica202", "ModernizacaoPublicaAPIPropria"},
    {"NEAInformatica", "NEAInformatica200", ""}, {"NFEletronica", "NFEletronica", ""},
    {"NFSeBrasil", "NFSeBrasil", ""}, {"NotaInteligente", "NotaInteligente200", ""},
    {"Prescon", "Prescon", ""},
    {"PriMax", "ve100:PriMax ve101:PriMax101", ""},
    {"Prodata", "Prodata201", ""}, {"PRODAUB", "PRODAUB204", ""},
    {"Pronim", "ve100:Pronim ve202:Pronim202 ve203:Pronim203", "PronimAPIPropria"},
    {"Publica", "Publica", ""}, {"PublicSoft", "PublicSoft203", ""},
    {"RLZ", "ve100:RLZ ve203:RLZ203", "RLZAPIPropria"},
    {"Sam", "ve100:Sam ve101:Sam101", ""},
    {"Saatri", "ve201:Saatri201 ve203:Saatri203", ""},
    {"SafeWeb", "SafeWeb200", ""}, {"SH3", "SH3200", ""}, {"Siam", "Siam200", ""},
    {"SiapNet", "SiapNet200", ""}, {"Siappa", "Siappa", ""},
    {"SiapSistemas", "SiapSistemas203", ""}, {"Siat", "Siat", ""},
    {"SigCorp", "ve203:SigCorp203 ve204:SigCorp204", ""},
    {"Sigep", "Sigep200", ""},
    {"SigISS", "ve100:SigISS ve101:SigISS101 ve103:SigISS103", ""},
    {"SigISSWeb", "SigISSWeb", ""},
    {"SilTecnologia", "ve100:SilTecnologia ve203:SilTecnologia203", "SilTecnologiaAPIPropria"},
    {"Simple", "Simple", ""},
    {"SimplISS", "ve100:SimplISS ve203:SimplISS203", "SimplISSAPIPropria"},
    {"Sintese", "Sintese204", ""}, {"SisPMJP", "SisPMJP202", ""}, {"Sistemas4R", "4R200", ""},
    {"SmarAPD", "ve100:SmarAPD ve203:SmarAPD203 ve204:SmarAPD204", ""},
    {"Smart4", "Smart4", ""}, {"SoftPlan", "SoftPlan", ""},
    {"SpeedGov", "SpeedGov", "SpeedGovAPIPropria"},
    {"SSInformatica", "SSInformatica203", ""},
    {"Sudoeste", "ve202:Sudoeste202 ve302:Sudoeste302", ""},
    {"SysISS", "SysISS202", ""}, {"SystemPro", "SystemPro201", ""}, {"TcheInfo", "TcheInfo204", ""},
    {"Tecnos", "Tecnos201", ""}, {"Thema", "Thema", ""},
    {"Tinus", "ve100:Tinus ve101:Tinus ve102:Tinus102 ve203:Tinus203", ""},
    {"Tiplan", "ve100:Tiplan ve203:Tiplan203", "TiplanAPIPropria"},
    {"Tributus", "Tributus204", ""},
    {"VersaTecnologia",
     "ve200:VersaTecnologia200 ve201:VersaTecnologia201 ve202:VersaTecnologia202 ve204:VersaTecnologia204", ""},
    {"Virtual", "Virtual202", ""},
    {"WebFisco", "ve100:WebFisco ve101:WebFisco101", ""},
    {"WebISS", "ve100:WebISS ve202:WebISS202", ""},
    {"XTRTecnologia", "XTRTecnologia", ""},
};

std::string ClasseNaCelula(const std::string& celula, TVersaoNFSe versao) {
  if (celula.find(':') == std::string::npos) return "TOrvoNFSeProvider" + celula;
  static const char* const kNomes[] = {"ve100", "ve101", "ve102", "ve103", "ve200",
                                       "ve201", "ve202", "ve203", "ve204", "ve302"};
  const std::string procurado = std::string(kNomes[static_cast<int>(versao)]) + ":";
  std::istringstream partes(celula);
  std::string parte;
  while (partes >> parte)
    if (parte.rfind(procurado, 0) == 0) return "TOrvoNFSeProvider" + parte.substr(procurado.size());
  return "";
}

std::string ClasseDoGerente(TnfseProvedor provedor, TVersaoNFSe versao, bool apiPropria) {
  const std::string nome = NomeDoProvedor(provedor);
  for (const auto& linha : kGerente) {
    if (nome != linha.provedor) continue;
    const std::string celula = apiPropria && *linha.comAPIPropria ? linha.comAPIPropria : linha.semAPIPropria;
    return ClasseNaCelula(celula, versao);
  }
  return "";
}

TEST(GerenteDeProvedoresNFSe, TheMappingAsTheTestsHoldIt) {
  EXPECT_EQ(std::size(kGerente), 142u);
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
    EXPECT_EQ(ClasseDoGerente(c.provedor, c.versao, c.apiPropria), c.classe) << NomeDoProvedor(c.provedor);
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
    ASSERT_TRUE(SecaoDeMunicipio(secao)) << "seção que não é de município: " << secao;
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
      "ConsultarLinkNFSe", "CancelarNFSe", "GerarNFSe", "RecepcionarSincrono", "SubstituirNFSe"};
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
    const int32_t codigo = std::stoi(secao);
    const std::string nome = ini.ReadString(secao, "Nome", "");
    if (ini.ReadString(secao, "Provedor", "").empty()) continue;
    ++comProvedor;
    const std::string erro = testing::ExceptionMessage([&] { geral.SetCodigoMunicipio(codigo); });
    ASSERT_EQ(erro, "") << secao;
    EXPECT_EQ(geral.xMunicipio(), nome);
    EXPECT_FALSE(ClasseDoGerente(geral.Provedor, geral.Versao(), geral.APIPropria()).empty())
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
  EXPECT_EQ(geral.Provedor, TnfseProvedor::proISSSaoPaulo);
  geral.SetCodigoMunicipio(4205407);
  EXPECT_EQ(geral.xMunicipio(), "Florianópolis");
  EXPECT_EQ(geral.xUF(), "SC");
  // A municipality no source assigns: the user is told to name its provider.
  EXPECT_EQ(testing::ExceptionMessage([&] { geral.SetCodigoMunicipio(1100015); }),
            "CodIBGE/Município: [1100015/Alta Floresta D'Oeste] não está associado a nenhum Provedor.");
}

// The parsed table is kept between resolutions only while the loaded lines are the same: a table
// loaded anew is the one the next resolution reads.
TEST(TabelaDeMunicipiosNFSe, ANewlyLoadedTableIsReadByTheNextResolution) {
  TOrvoNFSeX componente;
  TGeralConfNFSe& geral = componente.Configuracoes().Geral();
  geral.SetCodigoMunicipio(3550308);
  EXPECT_EQ(geral.xProvedor(), "ISSSaoPaulo");
  componente.Configuracoes().WebServices().Params.SetText("[3550308]\r\nNome=Outro Nome\r\nUF=SP\r\nProvedor=Betha\r\n");
  geral.SetCodigoMunicipio(3550308);
  EXPECT_EQ(geral.xMunicipio(), "Outro Nome");
  EXPECT_EQ(geral.xProvedor(), "Betha");
  EXPECT_EQ(testing::ExceptionMessage([&] { geral.SetCodigoMunicipio(4106902); }),
            "Código do Município [4106902] não Encontrado.");
}

}  // namespace
}  // namespace orvo::nfse
