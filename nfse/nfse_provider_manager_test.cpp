// The provider catalogue and the manager: every row of the catalogue resolves (its name, its
// combination, its class made by its row, the version it answers), the rows that choose by the
// switch or the version, a component without a catalogue, and a test's class in place of a row's.
#include "nfse/nfse_provider_manager.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <optional>
#include <regex>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_nomes_provedores.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/nfse_provider_kit.h"
// The components of this test program take the provider catalogue, as the program's do.
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/providers/registro/nfse_catalogo_dos_testes_test_support.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/driver_harness.h"
#include "tests/support/test_support.h"

namespace orvo::nfse {
namespace {

constexpr TVersaoNFSe kVersoes[] = {TVersaoNFSe::ve100, TVersaoNFSe::ve101, TVersaoNFSe::ve102, TVersaoNFSe::ve103,
                                    TVersaoNFSe::ve200, TVersaoNFSe::ve201, TVersaoNFSe::ve202, TVersaoNFSe::ve203,
                                    TVersaoNFSe::ve204, TVersaoNFSe::ve302};

// A component configured for the combination (the own-API switch through the settings, as the
// monitor reads it) and given that provider and version.
void Escolher(TOrvoNFSeX& nfse, TnfseProvedor provedor, TVersaoNFSe versao, bool api) {
  rtl::TMemIniFile ini;
  ini.WriteBool("NFSe", "APIPropria", api);
  nfse.Configuracoes().Geral().LerIni(ini);
  nfse.Configuracoes().Geral().Provedor = provedor;
  nfse.SetProvedor(provedor, versao);
}

std::string Descrever(const TLinhaProvedorNFSe& l) {
  return std::string(l.Classe) + " (" + std::string(l.Nome) + " " + VersaoNFSeParaStr(l.Versao) +
         (l.APIPropria ? " APIPropria" : "") + ")";
}

// Every row of the catalogue resolves: its name is its provider's both ways, its combination
// reaches it (a row serving every version for every version), and its class is made through the
// component for that combination, answering its provider and version; a row the program does not
// build gives no provider.
TEST(CatalogoDeProvedores, EveryRowResolves) {
  RegistrarProvedoresNFSe();
  ASSERT_FALSE(LinhasProvedoresNFSe().empty());
  for (const TLinhaProvedorNFSe& l : LinhasProvedoresNFSe()) {
    SCOPED_TRACE(Descrever(l));
    EXPECT_EQ(NomeDoProvedor(l.Provedor), l.Nome);
    EXPECT_EQ(ProvedorPorNome(l.Nome), l.Provedor);
    EXPECT_EQ(NomeClasseProvedorNFSe(l.Provedor, l.Versao, l.APIPropria), l.Classe);
    if (l.TodasAsVersoes) {
      for (const TVersaoNFSe v : kVersoes)
        EXPECT_EQ(NomeClasseProvedorNFSe(l.Provedor, v, l.APIPropria), l.Classe) << VersaoNFSeParaStr(v);
    }
    TOrvoNFSeX nfse;
    Escolher(nfse, l.Provedor, l.Versao, l.APIPropria);
    if (!l.Criar) {
      EXPECT_FALSE(nfse.Provider());
      continue;
    }
    EXPECT_TRUE(l.Criar(nfse));
    // A row that makes no provider is named, and the rows after it are still checked.
    if (!nfse.Provider()) {
      ADD_FAILURE() << "no provider made";
      continue;
    }
    EXPECT_EQ(nfse.Provider()->ConfigGeral().Provedor, l.Provedor);
    EXPECT_EQ(nfse.Provider()->ConfigGeral().Versao, l.Versao);
  }
}

// The name table and the catalogue cover the same providers: each provider but proNenhum has a
// class for some combination.
TEST(CatalogoDeProvedores, EveryProviderOfTheNameTableHasRows) {
  for (const auto& nome : kNomesProvedoresNFSe.Linhas()) {
    if (nome.valor == TnfseProvedor::proNenhum) continue;
    bool temLinha = false;
    for (const TLinhaProvedorNFSe& l : LinhasProvedoresNFSe()) temLinha = temLinha || l.Provedor == nome.valor;
    EXPECT_TRUE(temLinha) << nome.codigo;
  }
}

// A component whose program handed no catalogue names no class and answers a clear error when it
// is asked for a provider; with no provider asked for nothing is raised.
TEST(CatalogoDeProvedores, AComponentWithoutACatalogueAnswersAClearError) {
  // The program's catalogue is handed back whatever the test finds.
  struct DevolverCatalogo {
    std::span<const TLinhaProvedorNFSe> linhas = CatalogoProvedoresNFSe();
    ~DevolverCatalogo() { DefinirCatalogoProvedoresNFSe(linhas); }
  } devolver;
  DefinirCatalogoProvedoresNFSe({});
  TOrvoNFSeX nfse;
  EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proGinfes, TVersaoNFSe::ve100, false), "");
  EXPECT_TRUE(ProvedoresVersoesNFSe().empty());
  EXPECT_EQ(testing::ExceptionMessage([&] { nfse.SetProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100); }),
            kSemCatalogoProvedoresNFSe);
  EXPECT_FALSE(nfse.Provider());
  EXPECT_EQ(testing::ExceptionMessage([&] { nfse.SetProvedor(TnfseProvedor::proNenhum, TVersaoNFSe::ve100); }), "");
  DefinirCatalogoProvedoresNFSe(devolver.linhas);
  nfse.SetProvedor(TnfseProvedor::proGinfes, TVersaoNFSe::ve100);
  EXPECT_TRUE(nfse.Provider());
}

TEST(GerenciadorDeProvedores, RowsThatChooseByTheSwitchOrTheVersion) {
  using P = TnfseProvedor;
  using V = TVersaoNFSe;
  struct {
    P provedor;
    V versao;
    bool api;
    const char* classe;
  } const casos[] = {
      {P::proBetha, V::ve202, true, "TOrvoNFSeProviderBethaAPIPropria"},  // the switch before the version
      {P::proBetha, V::ve100, false, "TOrvoNFSeProviderBetha"},
      {P::proBetha, V::ve202, false, "TOrvoNFSeProviderBetha202"},
      {P::proBetha, V::ve203, false, ""},
      {P::proAbaco, V::ve203, false, ""},
      {P::proAbaco, V::ve204, false, "TOrvoNFSeProviderAbaco204"},
      {P::proAbaco, V::ve204, true, "TOrvoNFSeProviderAbaco204"},  // the switch is ignored
      {P::proAdm, V::ve100, false, "TOrvoNFSeProviderAdm201"},     // one class for every version
      {P::proTinus, V::ve101, false, "TOrvoNFSeProviderTinus"},
      {P::proGiap, V::ve101, false, "TOrvoNFSeProviderGiap101"},
      {P::proGovBR, V::ve204, false, "TOrvoNFSeProviderGovBr"},
      {P::proSistemas4R, V::ve100, true, "TOrvoNFSeProvider4R200"},
      {P::proFiorilli, V::ve101, true, "TOrvoNFSeProviderFiorilliAPIPropria101"},
      {P::proFiorilli, V::ve200, true, ""},
      {P::proFiorilli, V::ve200, false, "TOrvoNFSeProviderFiorilli200"},
      {P::proSudoeste, V::ve302, false, "TOrvoNFSeProviderSudoeste302"},
      {P::proNenhum, V::ve100, false, ""},
      {P::proNenhum, V::ve204, true, ""},
      {static_cast<P>(143), V::ve100, false, ""},  // outside the enumeration
      {P::proAdm, static_cast<V>(10), false, "TOrvoNFSeProviderAdm201"},
      {P::proBetha, static_cast<V>(10), false, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(NomeClasseProvedorNFSe(c.provedor, c.versao, c.api), c.classe)
        << static_cast<int>(c.provedor) << " " << static_cast<int>(c.versao) << " " << c.api;
}

// A provider class a test puts in place of a row's class.
class ProvedorSubstituto : public teste::TProvedorDeTeste {
 public:
  using teste::TProvedorDeTeste::TProvedorDeTeste;
};

std::shared_ptr<IOrvoNFSeXProvider> CriarProvedorSubstituto(TOrvoNFSeX& dono) {
  return TOrvoNFSeXProvider::Criar<ProvedorSubstituto>(&dono);
}

// The row's factory makes the provider, a new one for each call; a test's catalogue puts its own
// class in place of a row's while it lasts, and the real class comes back afterwards.
TEST(GerenciadorDeProvedores, TheRowsFactoryMakesTheProviderAnewForEachCall) {
  TOrvoNFSeX nfse;
  {
    const teste::TCatalogoComSubstitutos catalogo({"TOrvoNFSeProviderSudoeste302"}, CriarProvedorSubstituto);
    nfse.SetProvedor(TnfseProvedor::proSudoeste, TVersaoNFSe::ve302);
    ASSERT_TRUE(nfse.Provider());
    EXPECT_TRUE(std::dynamic_pointer_cast<ProvedorSubstituto>(nfse.Provider()));
    const auto primeiro = TOrvoNFSeXProviderManager::GetProvider(nfse);
    const auto segundo = TOrvoNFSeXProviderManager::GetProvider(nfse);
    ASSERT_TRUE(primeiro && segundo);
    EXPECT_NE(primeiro, segundo);
    EXPECT_NE(primeiro, nfse.Provider());
    EXPECT_TRUE(std::dynamic_pointer_cast<ProvedorSubstituto>(primeiro));
    // A name no row has is refused, never a silent no-op that leaves the real class in place.
    EXPECT_THROW((void)teste::TCatalogoComSubstitutos({"TOrvoNFSeProviderSudoeste999"}, CriarProvedorSubstituto),
                 std::invalid_argument);
  }
  nfse.SetProvedor(TnfseProvedor::proSudoeste, TVersaoNFSe::ve302);
  ASSERT_TRUE(nfse.Provider());
  EXPECT_FALSE(std::dynamic_pointer_cast<ProvedorSubstituto>(nfse.Provider()));

  // A combination without a class gives none, and the component then has none.
  nfse.SetProvedor(TnfseProvedor::proSudoeste, TVersaoNFSe::ve100);
  EXPECT_FALSE(TOrvoNFSeXProviderManager::GetProvider(nfse));
  EXPECT_FALSE(nfse.Provider());
}

TEST(GerenciadorDeProvedores, AClassTheProgramDoesNotBuildGivesNoProvider) {
  TOrvoNFSeX nfse;
  int semClasse = 0;
  for (const auto& nome : kNomesProvedoresNFSe.Linhas()) {
    const std::string classe = NomeClasseProvedorNFSe(nome.valor, TVersaoNFSe::ve100, false);
    if (classe.empty() || teste::FabricaDaClasseNFSe(classe)) continue;
    ++semClasse;
    nfse.Configuracoes().Geral().Provedor = nome.valor;
    EXPECT_FALSE(TOrvoNFSeXProviderManager::GetProvider(nfse)) << classe;
  }
  EXPECT_GT(semClasse, 0);
}

// The provider, version and own-API switch the manager gives the class for (the first one in
// enumeration order); nothing for a name the mapping does not know.
struct Combinacao {
  TnfseProvedor provedor;
  TVersaoNFSe versao;
  bool api;
};
std::optional<Combinacao> CombinacaoDaClasse(const std::string& classe) {
  for (const auto& nome : kNomesProvedoresNFSe.Linhas())
    for (const TVersaoNFSe v : kVersoes)
      for (bool api : {false, true}) {
        const Combinacao c{nome.valor, v, api};
        if (NomeClasseProvedorNFSe(c.provedor, c.versao, c.api) == classe) return c;
      }
  return std::nullopt;
}

// The provider-versions the program serves, from the catalogue itself: each row's class is the one
// the manager gives for its combination, no combination twice, every registered class reached;
// a class serving every version takes the layout it implements.
TEST(GerenciadorDeProvedores, TheProviderVersionsComeFromTheMapping) {
  const std::vector<TProvedorVersaoNFSe> linhas = CombinacoesRegistradasNFSe();
  std::set<std::string> classes, combinacoes;
  for (const TProvedorVersaoNFSe& l : linhas) {
    EXPECT_EQ(NomeClasseProvedorNFSe(l.Provedor, l.Versao, l.APIPropria), l.Classe) << l.Classe;
    EXPECT_TRUE(combinacoes.insert(NomeDoProvedor(l.Provedor) + VersaoNFSeParaStr(l.Versao) + (l.APIPropria ? "api" : ""))
                    .second)
        << l.Classe;
    classes.insert(l.Classe);
  }
  for (const std::string& nome : teste::ClassesConstruidasNFSe{}.Nomes()) {
    if (CombinacaoDaClasse(nome).has_value()) {
      EXPECT_TRUE(classes.count(nome)) << nome;
    }
  }
  const auto versao = [&](TnfseProvedor p, bool api) {
    std::vector<std::string> v;
    for (const TProvedorVersaoNFSe& l : linhas)
      if (l.Provedor == p && l.APIPropria == api) v.push_back(VersaoNFSeParaStr(l.Versao));
    return v;
  };
  EXPECT_EQ(versao(TnfseProvedor::proAdm, false), std::vector<std::string>{"2.01"});
  EXPECT_EQ(versao(TnfseProvedor::proGinfes, false), std::vector<std::string>{"1.00"});
  EXPECT_EQ(versao(TnfseProvedor::proGiss, false), std::vector<std::string>{"2.04"});
  EXPECT_EQ(versao(TnfseProvedor::proIPM, false), (std::vector<std::string>{"1.00", "1.01", "2.04"}));
}

// Every provider class the system registers: its name is one the manager gives for some
// combination (a misspelt name would leave the class unreachable), and the component reaches it
// through that combination, a new object each time.
class ProvedorNFSe : public orvo::testing::TesteDeDriver {};

TEST_P(ProvedorNFSe, IsReachedThroughItsProviderVersionAndSwitch) {
  const std::string classe = GetParam();
  const auto c = CombinacaoDaClasse(classe);
  ASSERT_TRUE(c) << classe << " is no class of the provider mapping";
  TOrvoNFSeX nfse;
  rtl::TMemIniFile ini;
  ini.WriteBool("NFSe", "APIPropria", c->api);
  nfse.Configuracoes().Geral().LerIni(ini);
  nfse.Configuracoes().Geral().Provedor = c->provedor;
  nfse.SetProvedor(c->provedor, c->versao);
  ASSERT_TRUE(nfse.Provider()) << classe;
  const auto outro = TOrvoNFSeXProviderManager::GetProvider(nfse);
  EXPECT_TRUE(outro && outro != nfse.Provider()) << classe;
}

// What a class reports when the municipality gives no address for its send: the missing-URL text
// of the environment, and for the classes that raise a text of their own, that text.
std::string TextoSemURL(const std::string& classe, dfe::TOrvoTipoAmbiente ambiente) {
  if (classe == "TOrvoNFSeProviderISSBarueri") return "ERR_SEM_URL";
  return ambiente == dfe::TOrvoTipoAmbiente::taProducao ? kSemURLProducao : kSemURLHomologacao;
}

// The component of a shop of a municipality whose table names the class's provider-version and
// gives the addresses of the operations AOperacoes on the city (in both environments), no
// namespace; the credentials any provider's send checks for; one note (N where the layout's batch
// holds at least N) a send can be built from; validation off.
void PrepararEmissaoDeTeste(TOrvoNFSeX& nfse, const std::filesystem::path& pasta, teste::PrefeituraDeTeste& cidade,
                            const Combinacao& c, dfe::TOrvoTipoAmbiente ambiente,
                            std::span<const char* const> AOperacoes) {
  rtl::TMemIniFile ini;
  ini.WriteBool("NFSe", "APIPropria", c.api);
  nfse.Configuracoes().Geral().LerIni(ini);
  teste::TabelaMunicipal t;
  t.provedor = NomeDoProvedor(c.provedor);
  t.versao = VersaoNFSeParaStr(c.versao);
  // The table gives an own-API class its flag, as the built-in table's provider sections do.
  if (c.api) t.extras["Params"] = "APIPropria:";
  for (const char* op : AOperacoes) {
    t.producao[op] = cidade.Url(std::string("/") + op);
    t.homologacao[op] = cidade.Url(std::string("/") + op);
  }
  nfse.Configuracoes().Geral().MontarPathSchema = false;
  teste::PrepararComponenteDaCidade(nfse, pasta, t, ambiente);
  ASSERT_TRUE(nfse.Provider());
  nfse.Provider()->ConfigSchemas().Validar = false;
  // Whatever credentials a provider's send checks for, so the send gets as far as its address.
  auto& emitente = nfse.Configuracoes().Geral().Emitente;
  emitente.RazSocial = "Empresa de Teste";
  emitente.WSUser = "usuario";
  emitente.WSSenha = "s3nha";
  emitente.WSFraseSecr = "frase";
  emitente.WSChaveAcesso = "chave-de-acesso";
  emitente.WSChaveAutoriz = "chave-de-autorizacao";
  nfse.Configuracoes().Geral().CNPJPrefeitura = "46395000000139";
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  n.IdentificacaoRps.Numero = "1";
  n.IdentificacaoRps.Serie = "1";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.Valores.ValorServicos = 100;
  n.DataEmissao = n.DataEmissaoRps = rtl::EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
  // The municipalities of the parties (a layout may write them as numbers it converts strictly).
  n.Prestador.Endereco.CodigoMunicipio = n.Tomador.Endereco.CodigoMunicipio = t.codigoIBGE;
  // A layout whose batch holds at least N RPS gets N of them.
  for (int i = 1; i < nfse.Provider()->ConfigGeral().NumMinRpsEnviar; ++i) {
    TNFSe& outra = nfse.NotasFiscais().New()->NFSe();
    outra.IdentificacaoRps.Numero = std::to_string(i + 1);
    outra.IdentificacaoRps.Serie = "1";
    outra.Servico.ItemListaServico = "01.07";
    outra.Servico.Valores.ValorServicos = 100;
    outra.DataEmissao = outra.DataEmissaoRps = n.DataEmissao;
    outra.Prestador.Endereco.CodigoMunicipio = outra.Tomador.Endereco.CodigoMunicipio = t.codigoIBGE;
  }
}

// Every operation key a municipality table may give an address.
constexpr const char* kOperacoesDaTabela[] = {
    "Recepcionar", "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSe", "ConsultarLinkNFSe",
    "CancelarNFSe", "GerarNFSe", "RecepcionarSincrono", "SubstituirNFSe", "AbrirSessao", "FecharSessao",
    "GerarToken", "EnviarEvento", "ConsultarEvento", "ConsultarDFe", "ConsultarParam", "ObterDANFSE",
    "ConsultarNFSePorChave", "ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado",
    "ConsultarSeqRps", "TesteEnvio"};

// A municipality whose table gives every address but the send's (and the logins and tokens a send
// begins with): the emission reports exactly one "X999" with the text of the environment, and
// nothing reaches the city, neither the send nor any other operation in its place.
TEST_P(ProvedorNFSe, WithoutTheAddressOfItsSendReportsX999AndSendsNothing) {
  const std::string classe = GetParam();
  const auto c = CombinacaoDaClasse(classe);
  ASSERT_TRUE(c) << classe << " is no class of the provider mapping";
  static const char* const kOutrasOperacoes[] = {
      "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSe", "ConsultarLinkNFSe",
      "CancelarNFSe", "SubstituirNFSe", "FecharSessao", "EnviarEvento", "ConsultarEvento", "ConsultarDFe",
      "ConsultarParam", "ObterDANFSE", "ConsultarNFSePorChave", "ConsultarNFSePorFaixa",
      "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado", "ConsultarSeqRps"};
  for (const auto ambiente : {dfe::TOrvoTipoAmbiente::taHomologacao, dfe::TOrvoTipoAmbiente::taProducao}) {
    SCOPED_TRACE(ambiente == dfe::TOrvoTipoAmbiente::taProducao ? "production" : "homologation");
    orvo::testing::TempDir pasta;
    teste::PrefeituraDeTeste cidade;
    TOrvoNFSeX nfse;
    PrepararEmissaoDeTeste(nfse, pasta.path(), cidade, *c, ambiente, kOutrasOperacoes);
    ASSERT_TRUE(nfse.Provider()) << classe;
    nfse.Emitir("7", TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(teste::ErrosDaResposta(nfse.WebService().Emite()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"X999", std::string("Erro de Conexão: ") + TextoSemURL(classe, ambiente)}}))
        << classe;
    EXPECT_TRUE(cidade.NadaRecebido()) << classe;
  }
}

// Whether the XML text is a well-formed document with every prefix bound to a namespace (what
// any city's parser needs to read it at all); the parser's complaint otherwise.
std::string FaltaDeFormacao(const std::string& ATexto) {
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(ATexto.data(), static_cast<int>(ATexto.size()));
  if (!ctxt) return "no parser";
  ctxt->options |= XML_PARSE_NONET;
  xmlParseDocument(ctxt);
  std::string falta;
  if (!ctxt->wellFormed || !ctxt->nsWellFormed)
    falta = ctxt->lastError.message ? ctxt->lastError.message : "malformed";
  if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
  xmlFreeParserCtxt(ctxt);
  return falta.empty() ? "" : falta;
}

// A municipality whose table gives every address but no namespace of the service: whatever XML
// reaches the city is a well-formed document (never an envelope with an undeclared prefix or a
// prefix bound to nothing); a client that needs the table's namespace refuses the send before
// anything leaves, naming the key the table lacks.
TEST_P(ProvedorNFSe, WithoutTheNamespaceOfItsTableSendsNothingMalformed) {
  const std::string classe = GetParam();
  const auto c = CombinacaoDaClasse(classe);
  ASSERT_TRUE(c) << classe << " is no class of the provider mapping";
  for (const auto ambiente : {dfe::TOrvoTipoAmbiente::taHomologacao, dfe::TOrvoTipoAmbiente::taProducao}) {
    const bool producao = ambiente == dfe::TOrvoTipoAmbiente::taProducao;
    SCOPED_TRACE(producao ? "production" : "homologation");
    orvo::testing::TempDir pasta;
    teste::PrefeituraDeTeste cidade;
    TOrvoNFSeX nfse;
    PrepararEmissaoDeTeste(nfse, pasta.path(), cidade, *c, ambiente, kOperacoesDaTabela);
    ASSERT_TRUE(nfse.Provider()) << classe;
    try {
      nfse.Emitir("7", TmodoEnvio::meAutomatico, false);
    } catch (const std::exception&) {
      // A provider's own step may raise on the city's empty answers; what reached it is checked below.
    }
    for (const auto& r : cidade.Servico.Requests()) {
      const size_t inicio = r.body.find_first_not_of(" \t\r\n");
      if (inicio == std::string::npos || r.body[inicio] != '<') continue;
      EXPECT_EQ(FaltaDeFormacao(r.body), "") << classe << " " << r.Path() << "\n" << r.body;
    }
    for (const auto& [codigo, descricao] : teste::ErrosDaResposta(nfse.WebService().Emite())) {
      EXPECT_EQ(descricao.find("mal formada"), std::string::npos) << classe << ": " << descricao;
      if (descricao.find("Namespace") != std::string::npos) {
        EXPECT_TRUE(std::regex_search(descricao, std::regex(std::string("a chave \"") + (producao ? "Pro" : "Hom") +
                                                            "(NameSpace|XMLNameSpace|SoapAction)\" do município")))
            << classe << ": " << descricao;
      }
    }
  }
}

ORVO_TESTAR_CADA_DRIVER(ProvedorNFSe, RegistrarProvedoresNFSe, teste::ClassesConstruidasNFSe{});
// The suite has no case while no provider class is registered.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProvedorNFSe);

}  // namespace
}  // namespace orvo::nfse
