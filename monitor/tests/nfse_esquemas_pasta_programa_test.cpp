// The NFS-e schemas of the program folder `make run` makes (tools/pasta): for every registered
// provider-version, each schema file its configuration validates a request against is looked for
// where the component looks for it (the provider's schema folder: provider, then version) and
// compiled by libxml2 with what the folder links beside it. The versions are the one that chooses
// the class and every version the built-in municipality table gives the provider.
#include <gtest/gtest.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_provider.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"
#include "tools/pasta/pasta_do_programa.h"
#include "monitor/nfse/ini_nfse.h"
#include "monitor/nfse/formulario_nfse_test_support.h"
#include "dfe/security/dfe_ssl.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using nfse::TOrvoNFSeX;
using nfse::TVersaoNFSe;
using nfse::TmodoEnvio;

// The versions the built-in municipality table gives each provider (by its name in the table).
std::map<std::string, std::set<std::string>> VersoesDaTabela() {
  TOrvoNFSeX nfse;
  // The built-in table, loaded as resolving a municipality loads it (code 0 is none of its own).
  try {
    nfse.Configuracoes().Geral().LerParamsMunicipio();
  } catch (const std::exception&) {
  }
  const rtl::TMemIniFile& tabela = nfse.Configuracoes().Geral().PIniParams();
  std::map<std::string, std::set<std::string>> versoes;
  rtl::TStringList secoes;
  tabela.ReadSections(secoes);
  for (int i = 0; i < secoes.Count(); ++i) {
    const std::string secao = secoes[i];
    const std::string provedor = tabela.ReadString(secao, "Provedor", "");
    if (provedor.empty()) continue;
    std::string versao = tabela.ReadString(secao, "Versao", "");
    if (versao.empty() || versao == "***") versao = tabela.ReadString(provedor, "Versao", "1.00");
    versoes[provedor].insert(versao);
  }
  return versoes;
}

// The schema files the provider validates its requests with (none when it validates none).
std::set<std::string> EsquemasValidados(nfse::IOrvoNFSeXProvider& provedor) {
  const nfse::TConfigSchemas& s = provedor.ConfigSchemas();
  std::set<std::string> nomes;
  if (!s.Validar) return nomes;
  for (const std::string* nome :
       {&s.Recepcionar, &s.ConsultarSituacao, &s.ConsultarLote, &s.ConsultarNFSeRps, &s.ConsultarNFSe,
        &s.ConsultarNFSePorChave, &s.ConsultarNFSePorFaixa, &s.ConsultarNFSeServicoPrestado,
        &s.ConsultarNFSeServicoTomado, &s.CancelarNFSe, &s.GerarNFSe, &s.RecepcionarSincrono, &s.SubstituirNFSe,
        &s.AbrirSessao, &s.FecharSessao, &s.Teste, &s.GerarToken, &s.EnviarEvento, &s.ConsultarEvento,
        &s.ConsultarDFe, &s.ConsultarParam, &s.ConsultarSeqRps, &s.ConsultarLinkNFSe, &s.ObterDANFSE})
    if (!nome->empty() && *nome != "***") nomes.insert(*nome);
  return nomes;
}

// Empty when libxml2 compiles the schema file; else why not.
std::string Compilar(const fs::path& arquivo) {
  if (!fs::exists(arquivo)) return "falta";
  xmlSchemaParserCtxtPtr contexto = xmlSchemaNewParserCtxt(arquivo.c_str());
  xmlSchemaSetParserErrors(contexto, nullptr, nullptr, nullptr);
  xmlSchemaPtr compilado = xmlSchemaParse(contexto);
  const bool ok = compilado != nullptr;
  if (ok) xmlSchemaFree(compilado);
  xmlSchemaFreeParserCtxt(contexto);
  return ok ? "" : "nao compila";
}

TEST(EsquemasNFSeDaPasta, EveryRootSchemaOfEveryProviderVersionCompilesFromTheFolder) {
  orvo::testing::TempDir t;
  tools::PrepararPastaDoPrograma(t / "run", orvo::testing::SharedDataDir());
  const fs::path esquemas = t / "run" / "schemas";
  nfse::RegistrarProvedoresNFSe();
  const auto daTabela = VersoesDaTabela();
  // "<folder>/<file>" -> why it does not compile from the folder ("falta": not there).
  std::map<std::string, std::string> falhas;
  std::set<std::string> vistos;
  int raizes = 0;
  for (const nfse::TProvedorVersaoNFSe& pv : nfse::ProvedoresVersoesNFSe()) {
    if (!pv.Criar) continue;
    const std::string nome = nfse::NomeDoProvedor(pv.Provedor);
    std::set<std::string> versoes{nfse::VersaoNFSeParaStr(pv.Versao)};
    // A class that serves every version meets the versions the table gives its provider.
    if (pv.TodasAsVersoes)
      if (const auto it = daTabela.find(nome); it != daTabela.end()) versoes.insert(it->second.begin(), it->second.end());
    for (const std::string& versao : versoes) {
      SCOPED_TRACE(pv.Classe + " " + versao);
      TOrvoNFSeX nfse;
      nfse::teste::TabelaMunicipal tabela;
      tabela.provedor = nome;
      tabela.versao = versao;
      if (pv.APIPropria) tabela.extras["Params"] = "APIPropria:";
      const fs::path arquivo = nfse::teste::GravarTabelaMunicipal(t / "municipios.ini", tabela);
      nfse.Configuracoes().Arquivos().SetIniServicos(arquivo.string());
      nfse.Configuracoes().Arquivos().SetPathSchemas(esquemas.string());
      nfse.Configuracoes().Geral().SetCodigoMunicipio(std::stoi(tabela.codigoIBGE));
      ASSERT_TRUE(nfse.Provider());
      if (nfse::NomeClasseProvedorNFSe(pv.Provedor, nfse.Configuracoes().Geral().Versao(), pv.APIPropria) != pv.Classe)
        continue;  // the table's version chooses another class
      const fs::path pasta = nfse.Provider()->GetSchemaPath();
      for (const std::string& esquema : EsquemasValidados(*nfse.Provider())) {
        const std::string chave = (pasta / esquema).lexically_relative(esquemas).string();
        if (!vistos.insert(chave).second) continue;
        ++raizes;
        if (const std::string erro = Compilar(pasta / esquema); !erro.empty()) falhas[chave] = erro + " (" + pv.Classe + ")";
      }
    }
  }
  // The roots no published schema serves from the folder: the shared data has none for them (or
  // none under that name: a folder per environment or per municipality), or libxml2 does not compile
  // the published one (GeisWeb's remote signature import). A schema
  // that comes (or goes) changes this list.
  const std::set<std::string> semEsquema = {
      "DBSeller/2.04/nfse.xsd", "Digifred/2.00/nfse.xsd",
      "GeisWeb/1.00/baixa_nfse_pdf.xsd", "GeisWeb/1.00/envio_lote_rps.xsd", "Giss/2.04/nfse.xsd",
      "ISSDigital/2.00/nfse.xsd",
      "ISSLencois/1.00/NotaFiscal-Cancelamento.xsd", "ISSLencois/1.00/NotaFiscal-Geracao.xsd",
      "Infisc/1.00/nfse.xsd", "Infisc/1.01/nfse.xsd",
      "Mitra/2.00/rps_importacao_manual.xsd", "NotaInteligente/2.00/nfse.xsd",
      "PadraoNacional/1.00/pedRegEvento_v1.01.xsd",
      "SH3/1.00/nfse.xsd", "SafeWeb/2.00/nfse.xsd", "Siam/2.00/nfse.xsd",
      "Sigep/2.00/nfse.xsd", "Tecnos/2.01/ConsultarNfseFaixaEnvio.xsd",
      "Tecnos/2.01/ConsultarNfseRpsEnvio.xsd", "Tecnos/2.01/ConsultarNfseServicoPrestadoEnvio.xsd",
      "Tinus/1.02/nfse.xsd",
      "VersaTecnologia/2.01/3550308/nfse_v201.xsd", "VersaTecnologia/2.02/3550308/nfse_v202.xsd",
      "VersaTecnologia/2.04/3550308/nfse_v204.xsd", "fintelISS/2.00/3550308/nfseV202.xsd",
      "fintelISS/2.02/3550308/nfseV202.xsd"};
  std::string lista;
  for (const auto& [chave, erro] : falhas)
    if (!semEsquema.contains(chave)) lista += chave + ": " + erro + "\n";
  for (const std::string& chave : semEsquema)
    if (!falhas.contains(chave)) lista += chave + ": served now (or no longer a root)\n";
  EXPECT_EQ(lista, "") << raizes << " root schemas";
  EXPECT_GT(raizes - static_cast<int>(semEsquema.size()), 140);
}

}  // namespace
}  // namespace orvo::monitor::teste

namespace orvo::monitor::teste {
namespace {

// A provider-version whose published schema the shared data gained, and what its request (the
// monitor's RPS form read as a send reads it, then signed) meets: the schema step of the component,
// which validates from the program folder, or, where the provider validates nothing, the published
// file itself.
struct LinhaDeEsquemaPublicado {
  const char* provedor;
  const char* versao;
  bool api;
  const char* municipio;         // the table's municipality ("": São Paulo)
  const char* xmlNameSpace;      // the municipality's XML namespace ("": none)
  const char* esquemaPublicado;  // under nfse-providers, where the provider validates nothing ("": it does)
  const char* recusado;          // what the schema refuses ("": the request passes)
};

const LinhaDeEsquemaPublicado kLinhasDeEsquemaPublicado[] = {
    {"Tinus", "2.03", false, "", "", "", ""},
    {"Tributus", "2.04", false, "", "", "", ""},
    {"VersaTecnologia", "2.01", false, "3169901", "http://homologacaouba.versatecnologia.com.br/schema/nfse_v201.xsd",
     "", ""},
    {"ISSNet", "1.00", true, "", "", "", ""},
    {"ISSJoinville", "2.04", false, "", "", "", ""},
    {"GovBR", "1.00", false, "", "", "", ""},
    {"fintelISS", "2.02", false, "2700102", "", "", ""},
    {"Agili", "1.00", false, "", "", "", ""},
    // Still refused: each names the element its published schema does not take.
    {"Tecnos", "2.01", false, "", "", "", "RegimeEspecialTributacao': elemento não esperado aqui"},
    {"Digifred", "1.00", true, "", "", "Digifred/1.00-API-corrected/NFSe_v1.01.xsd",
     "DPS', atributo 'versao': o valor '1.00' não segue o padrão"},
    // DBSeller's 2.04 messages are Giss's, validated from the folder as Giss's are.
    {"DBSeller", "2.04", false, "", "", "", ""},
};

TEST(EsquemasNFSeDaPasta, TheRequestsOfTheRowsWhosePublishedSchemasCameMeetThem) {
  orvo::testing::TempDir t;
  tools::PrepararPastaDoPrograma(t / "run", orvo::testing::SharedDataDir());
  nfse::RegistrarProvedoresNFSe();
  for (const LinhaDeEsquemaPublicado& l : kLinhasDeEsquemaPublicado) {
    const std::string nome = std::string(l.provedor) + " " + l.versao + (l.api ? " API" : "");
    SCOPED_TRACE(nome);
    const fs::path pasta = t / nome;
    fs::create_directories(pasta);
    nfse::teste::TabelaMunicipal tabela;
    tabela.provedor = l.provedor;
    tabela.versao = l.versao;
    if (*l.municipio) tabela.codigoIBGE = l.municipio;
    if (l.api) tabela.extras["Params"] = "APIPropria:";
    if (*l.xmlNameSpace) tabela.extras["ProXMLNameSpace"] = tabela.extras["HomXMLNameSpace"] = l.xmlNameSpace;
    TOrvoNFSeX nfse;
    nfse::teste::PrepararComponenteDaCidade(nfse, pasta, tabela, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Certificados().SetArquivoPFX((orvo::testing::TestPkiDir() / "company.pfx").string());
    nfse.Configuracoes().Arquivos().SetPathSchemas((t / "run" / "schemas").string() + "/");
    // Agili's requests open with the managing unit and carry the issuer's digital key (32 characters).
    const bool agili = nome == "Agili 1.00";
    if (agili) {
      nfse.Configuracoes().Geral().CNPJPrefeitura = "99888777000100";
      nfse.Configuracoes().Geral().Emitente.WSChaveAcesso = std::string(32, 'k');
    }
    LerIniNFSeX(nfse, l.api ? kFormularioNacional : kFormularioGiss, "1", false);
    // GovBR and DBSeller 2.04 have the asynchronous batch alone; Agili's one RPS goes alone (its
    // batch takes two at least).
    const bool soAssincrono = nome == "GovBR 1.00" || nome == "DBSeller 2.04";
    nfse.GerarLote("1", 0,
                   agili          ? TmodoEnvio::meUnitario
                   : soAssincrono ? TmodoEnvio::meLoteAssincrono
                                  : TmodoEnvio::meLoteSincrono);
    const nfse::TNFSeEmiteResponse& lote = nfse.WebService().Gerar();
    std::string erro;
    for (const auto& [codigo, texto] : nfse::teste::ErrosDaResposta(lote)) erro += codigo + " " + texto + "\n";
    if (*l.esquemaPublicado) {
      ASSERT_EQ(erro, "");
      dfe::TDFeSSL ssl;
      ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
      const fs::path esquema = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / l.esquemaPublicado;
      if (!ssl.Validar(lote.ArquivoEnvio, esquema.string(), erro) && erro.empty()) erro = "invalid";
    }
    if (*l.recusado) {
      EXPECT_NE(erro.find(l.recusado), std::string::npos) << erro;
    } else {
      EXPECT_EQ(erro, "") << lote.ArquivoEnvio;
      EXPECT_FALSE(lote.ArquivoEnvio.empty());
    }
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
