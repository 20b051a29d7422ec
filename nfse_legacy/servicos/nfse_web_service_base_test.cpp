// The web-service base of the older NFS-e clients, run through the fiscal core's Executar
// against a loopback HTTPS tax-service stand-in: the municipality and its provider come from a
// city list and provider files written by each test, a small batch-send client derived from the
// base builds its request from the base's namespaces and credential block.
#include "nfse_legacy/servicos/nfse_web_service_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using orvo::testing::CannedResponse;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

// A batch-send client of the kind the services add: the body is the base's namespaces around
// its credential block, the envelope SOAP 1.1 or 1.2 as the provider file says.
class TNFSeServicoTeste : public TNFSeWebService {
 public:
  using TNFSeWebService::TNFSeWebService;
  using TNFSeWebService::InicializarDadosMsg;
  using TNFSeWebService::MontarDadosSenha;
  using TNFSeWebService::PrepararServico;
  using TNFSeWebService::IncluirEncodingDados;
  void SetDadosMsg(const std::string& AValue) { FPDadosMsg = AValue; }
  // The password the message generator was given for the last message.
  std::string SenhaDoGerador;

  void Clear() override {
    TNFSeWebService::Clear();
    FPStatus = stNFSeRecepcao;
    FPLayout = LayNfseRecepcaoLote;
    FPArqEnv = "env-lot";
    FPArqResp = "rec-lote";
  }
  // The steps a test calls directly start from the provider of the settings, as a run does.
  void PrepararProvedor(const std::string& xsd) {
    FProvedor = FPConfiguracoesNFSe->Geral().Provedor();
    FxsdServico = xsd;
  }

 protected:
  std::string NomeDaClasse() const override { return "TNFSeServicoTeste"; }
  void DefinirURL() override {
    FPLayout = LayNfseRecepcaoLote;
    TNFSeWebService::DefinirURL();
  }
  void DefinirServicoEAction() override {
    FPServico = "http://servico.teste/Recepcionar";
    FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.Recepcionar;
    TNFSeWebService::DefinirServicoEAction();
  }
  void DefinirDadosMsg() override {
    FxsdServico = FPConfiguracoesNFSe->Geral().ConfigSchemas.ServicoEnviar;
    InicializarDadosMsg(false);
    FGerarDadosMsg = std::make_unique<TNFSeG>();
    CarregarDadosEmitente();
    SenhaDoGerador = FGerarDadosMsg->SenhaWeb;
    FGerarDadosMsg.reset();
    // Like IPM's body, which carries the password outside the credential block too.
    FPDadosMsg = "<EnviarLoteRpsEnvio" + FNameSpaceDad + ">" + FDadosSenha + "<senha>" +
                 foundation::TraduzirEntidadesXml(FPConfiguracoesNFSe->Geral().Emitente.WebSenha) +
                 "</senha></EnviarLoteRpsEnvio>";
    IncluirEncodingDados(false);
  }
  void MontarEnvelopeSoap() override {
    const bool soap12 = FPConfiguracoesNFSe->Geral().ConfigGeral.VersaoSoap == "1.2";
    const std::string ns = soap12 ? "http://www.w3.org/2003/05/soap-envelope" : "http://schemas.xmlsoap.org/soap/envelope/";
    FPEnvelopeSoap = "<soap:Envelope xmlns:soap=\"" + ns + "\"><soap:Body>" + FPDadosMsg + "</soap:Body></soap:Envelope>";
  }
  bool TratarResposta() override {
    FPRetWS = FPRetornoWS;
    return true;
  }
};

const char* kBaseWsCidades =
    "[4205407]\nProvedor=Ginfes\nNome=Florianopolis\nUF=SC\n"
    "[3509502]\nProvedor=Betha\nNome=Campinas\nUF=SP\n"
    "[4202404]\nProvedor=IPM\nNome=Blumenau\nUF=SC\n"
    "[3543402]\nProvedor=CONAM\nNome=Ribeirao Preto\nUF=SP\n"
    "[3304557]\nProvedor=ISSDigital\nNome=Rio\nUF=RJ\n"
    "[3550308]\nProvedor=Giap\nNome=Sao Paulo\nUF=SP\n"
    "[4209102]\nProvedor=SimplISS\nNome=Joinville\nUF=SC\n"
    "[3205309]\nProvedor=Smarapd\nNome=Vitoria\nUF=ES\n"
    "[3303302]\nProvedor=DataSmart\nNome=Niteroi\nUF=RJ\nBanco_H=BANCO-H\nBanco_P=BANCO-P\n"
    "[4106902]\nProvedor=ABRASFv2\nNome=Curitiba\nUF=PR\nNomeURL_H=curitiba-h\nNomeURL_P=curitiba-p\n"
    "[2408102]\nProvedor=Tinus\nNome=Natal\nUF=RN\n"
    "[2407104]\nProvedor=Tinus\nNome=Macaiba\nUF=RN\n"
    "[2211001]\nProvedor=EReceita\nNome=Teresina\nUF=PI\n"
    "[3170206]\nProvedor=Actcon\nNome=Uberlandia\nUF=MG\n"
    "[3167202]\nProvedor=Actconv202\nNome=Sete Lagoas\nUF=MG\n"
    "[3106705]\nProvedor=Actconv202\nNome=Betim\nUF=MG\n"
    "[1302603]\nProvedor=ABRASFv2\nNome=Manaus\nUF=AM\n"
    "[3502804]\nProvedor=AssessorPublico\nNome=Aracatuba\nUF=SP\n";

struct TBaseWsProvedorArquivo {
  std::string VersaoSoap = "1.1";
  std::string Prefixo3;
  std::string NameSpace = "http://www.abrasf.org.br/nfse.xsd";
  std::string DefTipos;
  std::string DadosSenha;
  std::string SoapAction = "urn:RecepcionarLoteRps";
  std::string Url;  // the homologation address of the batch send
};

class BaseServicosNFSe : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(dir / "Cidades.ini", kBaseWsCidades);
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().PathIniCidades = dir.path().string();
    c.Geral().PathIniProvedor = dir.path().string();
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.WebServices().SetArquivoCA((TestPkiDir() / "ca.pem").string());
    dfe::teste::PrepararAssinaturaDeTeste(c);
    c.Arquivos().SetPathSalvar(dir.path().string());
    c.Geral().Salvar = false;
    c.WebServices().Salvar = false;
    Emitente().CNPJ = "11222333000181";
    Emitente().InscMun = "12345";
    Emitente().RazSocial = "Empresa Teste";
    Emitente().WebUser = "usuario";
    Emitente().WebSenha = "segredo";
    Emitente().WebFraseSecr = "frase";
    Emitente().WebChaveAcesso = "chave";
    nfse.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    nfse.OnStatusChange = [this](dfe::TOrvoDFe&) { estados.push_back(nfse.Status()); };
    arquivo.Url = sefaz.Url("/nfse");
  }

  TEmitenteConfNFSe& Emitente() { return nfse.Configuracoes().Geral().Emitente; }

  // Writes the provider file of the municipality's provider and loads the municipality.
  void Municipio(int codigo, const std::string& provedor) {
    const auto& a = arquivo;
    std::string ini = "[Geral]\nUseCertificado=1\nVersaoSoap=" + a.VersaoSoap + "\nPrefixo3=" + a.Prefixo3 + "\n[XML]\nVersaoXML=2.00\n" +
                      "NameSpace=" + a.NameSpace + "\n[Schemas]\nDefTipos=" + a.DefTipos +
                      "\nServicoEnviar=servico_enviar_lote_rps_envio.xsd\n[SoapAction]\nRecepcionar=" + a.SoapAction +
                      "\n[URL_H]\nRecepcaoLoteRPS=" + a.Url + "\n[URL_P]\nRecepcaoLoteRPS=" + a.Url + "\n";
    if (!a.DadosSenha.empty()) ini += "[DadosSenha]\nTexto1=" + a.DadosSenha + "\n";
    WriteFileBytes(dir / (provedor + ".ini"), ini);
    nfse.Configuracoes().Geral().SetCodigoMunicipio(codigo);
  }

  // The stand-in answers the batch send in the envelope of the provider's SOAP version.
  void Responder() {
    const std::string corpo = "<EnviarLoteRpsResposta><Protocolo>1</Protocolo></EnviarLoteRpsResposta>";
    if (arquivo.VersaoSoap == "1.2") {
      sefaz.ReplySoap("/nfse", corpo);
    } else {
      CannedResponse r;
      r.headers = {"Content-Type: text/xml; charset=utf-8"};
      r.body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
               "</soap:Body></soap:Envelope>";
      sefaz.Reply("/nfse", r);
    }
  }

  std::string Executar() {
    Responder();
    return ExceptionMessage([&] { servico.Executar(); });
  }

  int Erros(const std::string& msg) const {
    return static_cast<int>(std::count(log.begin(), log.end(), "ERRO: " + msg));
  }

  TempDir dir;
  TaxServiceStandIn sefaz;
  TOrvoNFSe nfse;
  TNFSeServicoTeste servico{&nfse};
  TBaseWsProvedorArquivo arquivo;
  std::vector<std::string> log;
  std::vector<TStatusOrvoNFSe> estados;
};

TEST_F(BaseServicosNFSe, ContentTypeFollowsTheProvidersSoapVersion) {
  const std::map<std::string, std::string> casos = {
      {"1.2", "application/soap+xml"}, {"1.1", "text/xml"}, {"", "application/xml"}, {"2", "text/xml"}};
  for (const auto& [versao, esperado] : casos) {
    SCOPED_TRACE("VersaoSoap=" + versao);
    sefaz.ClearRequests();
    arquivo.VersaoSoap = versao;
    Municipio(4106902, "ABRASFv2");
    ASSERT_EQ(Executar(), "");
    const auto pedidos = sefaz.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string tipo = pedidos[0].Header("Content-Type");
    EXPECT_EQ(tipo.substr(0, tipo.find(';')), esperado);
    EXPECT_NE(pedidos[0].body.find("<EnviarLoteRpsEnvio"), std::string::npos);
  }
  // The component showed the service's status while it ran and is idle again.
  ASSERT_GE(estados.size(), 2u);
  EXPECT_EQ(estados[0], stNFSeRecepcao);
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

// The NFS-e list a reply carried belongs to that exchange: the next run starts without it.
TEST_F(BaseServicosNFSe, TheNextRunForgetsThePreviousRepliesNotes) {
  Municipio(4106902, "ABRASFv2");
  servico.SetRetornoNFSe(std::make_unique<TRetornoNFSe>());
  ASSERT_NE(servico.RetornoNFSe(), nullptr);
  ASSERT_EQ(Executar(), "");
  EXPECT_EQ(servico.RetornoNFSe(), nullptr);
}

TEST_F(BaseServicosNFSe, MissingAddressSendsNothingAndStarActionSendsNoHeader) {
  arquivo.Url = "";
  Municipio(4106902, "ABRASFv2");
  EXPECT_EQ(Executar(), "URL não definida para: TNFSeServicoTeste");
  EXPECT_TRUE(sefaz.Requests().empty());

  arquivo.Url = sefaz.Url("/nfse");
  arquivo.SoapAction = "*";
  Municipio(4106902, "ABRASFv2");
  ASSERT_EQ(Executar(), "");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(sefaz.Requests()[0].Header("SOAPAction"), "");

  sefaz.ClearRequests();
  arquivo.SoapAction = "urn:RecepcionarLoteRps";
  Municipio(4106902, "ABRASFv2");
  ASSERT_EQ(Executar(), "");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(sefaz.Requests()[0].Header("SOAPAction").find("urn:RecepcionarLoteRps"), std::string::npos);
}

TEST_F(BaseServicosNFSe, SoapActionSubstitutionsByProviderAndCity) {
  struct Caso {
    int municipio;
    const char* provedor;
    bool producao;
    std::string acao, esperada;
  };
  const std::vector<Caso> casos = {
      {4106902, "ABRASFv2", false, "http://%NomeURL_HP%/Recepcionar", "http://curitiba-h/Recepcionar"},
      {4106902, "ABRASFv2", true, "http://%NomeURL_HP%/Recepcionar", "http://curitiba-p/Recepcionar"},
      {3170206, "Actcon", false, "http://x/%Ambiente%/a", "http://x/homologacao/a"},
      {3170206, "Actcon", true, "http://x/%Ambiente%/a", "http://x/nfseserv/a"},
      {2408102, "Tinus", false, "http://www.tinus.com.br/RecepcionarLoteRps", "http://www2.tinus.com.br/RecepcionarLoteRps"},
      {2408102, "Tinus", true, "http://www.tinus.com.br/RecepcionarLoteRps", "http://www.tinus.com.br/RecepcionarLoteRps"},
      {2407104, "Tinus", true, "http://www.tinus.com.br/RecepcionarLoteRps", "http://tempuri.org/RecepcionarLoteRps"},
      {2211001, "EReceita", false, "https://www.ereceita.net.br/ws/a", "http://www3.ereceita.net.br/ws/a"},
      {3167202, "Actconv202", true, "http://x/%Ambiente%/a", "http://x/nfse/a"},
      {3167202, "Actconv202", false, "http://x/%Ambiente%/a", "http://x/homologacao/a"},
      {3106705, "Actconv202", true, "http://x/%Ambiente%/a", "http://x/nfseserv/a"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.provedor) + " " + std::to_string(caso.municipio) + (caso.producao ? " P" : " H"));
    nfse.Configuracoes().WebServices().Ambiente =
        caso.producao ? dfe::TOrvoTipoAmbiente::taProducao : dfe::TOrvoTipoAmbiente::taHomologacao;
    arquivo.SoapAction = caso.acao;
    Municipio(caso.municipio, caso.provedor);
    servico.PrepararServico();
    EXPECT_EQ(servico.SoapAction(), caso.esperada);
    EXPECT_EQ(servico.URL(), arquivo.Url);
    EXPECT_EQ(servico.VersaoServico(), "0.00");
  }
}

TEST_F(BaseServicosNFSe, OneXmlDeclarationInFrontOfTheBodyOrNone) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  servico.SetDadosMsg(decl + "<a>" + decl + "</a>");
  servico.IncluirEncodingDados(true);
  EXPECT_EQ(servico.DadosMsg(), decl + "<a></a>");
  servico.IncluirEncodingDados(false);
  EXPECT_EQ(servico.DadosMsg(), "<a></a>");
}

TEST_F(BaseServicosNFSe, IssuerChecksRefuseBeforeAnyRequest) {
  struct Caso {
    const char* nome;
    int municipio;
    const char* provedor;
    std::function<void(TEmitenteConfNFSe&)> mudar;
    std::string erro;  // empty: the request goes
  };
  const std::string falta = "necessita que a propriedade: Configuracoes.Geral.Emitente.";
  const std::vector<Caso> casos = {
      {"sem CNPJ", 4205407, "Ginfes", [](auto& e) { e.CNPJ = ""; },
       "O CNPJ não informado em: Configuracoes.Geral.Emitente.CNPJ"},
      {"sem IM no Ginfes", 4205407, "Ginfes", [](auto& e) { e.InscMun = ""; },
       "A I.M. não informada em: Configuracoes.Geral.Emitente.InscMun"},
      {"sem IM no Betha", 3509502, "Betha", [](auto& e) { e.InscMun = ""; }, ""},
      {"sem razão social", 4205407, "Ginfes", [](auto& e) { e.RazSocial = ""; },
       "A Razão Social não informada em: Configuracoes.Geral.Emitente.RazSocial"},
      {"sem usuário no IPM", 4202404, "IPM", [](auto& e) { e.WebUser = ""; }, "O provedor IPM " + falta + "WebUser seja informada."},
      {"sem senha no CONAM", 3543402, "CONAM", [](auto& e) { e.WebSenha = ""; },
       "O provedor CONAM " + falta + "WebSenha seja informada."},
      {"sem frase no ISSDigital", 3304557, "ISSDigital", [](auto& e) { e.WebFraseSecr = ""; },
       "O provedor ISSDigital " + falta + "WebFraseSecr seja informada."},
      {"sem chave no Giap", 3550308, "Giap", [](auto& e) { e.WebChaveAcesso = ""; },
       "O provedor Giap " + falta + "WebChaveAcesso seja informada."},
      {"sem usuário no AssessorPublico", 3502804, "AssessorPublico", [](auto& e) { e.WebUser = ""; },
       "O provedor AssessorPublico " + falta + "WebUser seja informada."},
      {"sem senha no AssessorPublico", 3502804, "AssessorPublico", [](auto& e) { e.WebSenha = ""; },
       "O provedor AssessorPublico " + falta + "WebSenha seja informada."},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    SetUp();
    sefaz.ClearRequests();
    log.clear();
    caso.mudar(Emitente());
    Municipio(caso.municipio, caso.provedor);
    EXPECT_EQ(Executar(), caso.erro);
    EXPECT_EQ(sefaz.Requests().size(), caso.erro.empty() ? 1u : 0u);
    EXPECT_EQ(Erros(caso.erro), caso.erro.empty() ? 0 : 1);
    EXPECT_EQ(nfse.Status(), stNFSeIdle);
  }
}

TEST_F(BaseServicosNFSe, CredentialBlockFromTheIssuersSettings) {
  arquivo.DadosSenha = "<u>%Usuario%</u><s>%Senha%</s><m>%Municipio%</m><t>%Token%</t><x>%Usuario%</x>";
  auto bloco = [&](int municipio, const std::string& provedor) {
    Municipio(municipio, provedor);
    servico.PrepararProvedor("");
    return servico.MontarDadosSenha(nfse.Configuracoes().Geral().ConfigGeral.DadosSenha);
  };
  // A user of blanks falls back to the host's; "Usuario" of the list finds nothing left.
  Emitente().WebUser = "  ";
  nfse.Configuracoes().Geral().UserWeb = " hospede ";
  Emitente().DadosSenhaParams().New()->Param = "Usuario";
  Emitente().DadosSenhaParams().GetItem(0)->Conteudo = "outro";
  auto* token = Emitente().DadosSenhaParams().New();
  token->Param = "Token";
  token->Conteudo = "T1";
  EXPECT_EQ(bloco(4106902, "ABRASFv2"), "<u>hospede</u><s>segredo</s><m>4106902</m><t>T1</t><x>hospede</x>");

  Emitente().WebSenha = "senha123";
  EXPECT_EQ(bloco(3205309, "Smarapd"),
            "<u>hospede</u><s>PezUmmxtzojBaoW5qOQrUao28eI=</s><m>3205309</m><t>T1</t><x>hospede</x>");
  Emitente().WebSenha = "a&b<c";
  EXPECT_EQ(bloco(4209102, "SimplISS"),
            "<u>hospede</u><s>a&amp;b&lt;c</s><m>4209102</m><t>T1</t><x>hospede</x>");

  // DataSmart names the municipality by its bank of the environment.
  Emitente().WebSenha = "segredo";
  EXPECT_NE(bloco(3303302, "DataSmart").find("<m>BANCO-H</m>"), std::string::npos);
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  EXPECT_NE(bloco(3303302, "DataSmart").find("<m>BANCO-P</m>"), std::string::npos);
}

// Assessor Público's service takes the MD5 digest of the password (lower-case hexadecimal of its
// Windows-1252 bytes; the digests by Python's hashlib), never the password; other providers get
// the password as set.
TEST_F(BaseServicosNFSe, AssessorPublicoGetsTheDigestOfThePassword) {
  const struct {
    const char* senha;
    int municipio;
    const char* provedor;
    const char* no_gerador;
  } casos[] = {
      {"segredo", 3502804, "AssessorPublico", "40847951488f9395f242f30ed27cdc47"},
      {"senhã", 3502804, "AssessorPublico", "0279d76f36f87a5e49c7916d4ed86be9"},
      {"segredo", 3543402, "CONAM", "segredo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.provedor) + " " + c.senha);
    Emitente().WebSenha = c.senha;
    Municipio(c.municipio, c.provedor);
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(servico.SenhaDoGerador, c.no_gerador);
  }
}

TEST_F(BaseServicosNFSe, CredentialValuesAreEscapedUnlessInsideCData) {
  Emitente().WebSenha = "p&ss<w>";
  Emitente().WebUser = "u\"1";
  arquivo.DadosSenha = "<u>%Usuario%</u><s>%Senha%</s>";
  Municipio(4106902, "ABRASFv2");
  servico.PrepararProvedor("");
  const std::string& modelo = nfse.Configuracoes().Geral().ConfigGeral.DadosSenha;
  EXPECT_EQ(servico.MontarDadosSenha(modelo), "<u>u&quot;1</u><s>p&amp;ss&lt;w&gt;</s>");
  EXPECT_EQ(servico.MontarDadosSenha("<s><![CDATA[%Senha%]]></s>"), "<s><![CDATA[p&ss<w>]]></s>");
}

TEST_F(BaseServicosNFSe, SavedCopiesMaskThePasswordAndOnlyTheOwnerReadsThem) {
  nfse.Configuracoes().Geral().Salvar = true;
  nfse.Configuracoes().WebServices().Salvar = true;
  Emitente().WebSenha = "SenhaSecreta9";
  arquivo.DadosSenha = "<Login><Senha>%Senha%</Senha></Login>";
  Municipio(4202404, "IPM");
  ASSERT_EQ(Executar(), "");
  // The wire carried the password.
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(sefaz.Requests()[0].body.find("SenhaSecreta9"), std::string::npos);
  int envios = 0;
  for (const auto& entrada : fs::recursive_directory_iterator(dir.path())) {
    const std::string nome = entrada.path().filename().string();
    if (nome.find("env-lot") == std::string::npos) continue;
    ++envios;
    SCOPED_TRACE(nome);
    const std::string conteudo = foundation::LerArquivoInteiro(entrada.path().string());
    EXPECT_EQ(conteudo.find("SenhaSecreta9"), std::string::npos);
    EXPECT_NE(conteudo.find("<Senha>********</Senha>"), std::string::npos);
    EXPECT_NE(conteudo.find("<senha>********</senha>"), std::string::npos);
    EXPECT_EQ(fs::status(entrada.path()).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
  }
  EXPECT_EQ(envios, 2);
  for (const std::string& linha : log) EXPECT_EQ(linha.find("SenhaSecreta9"), std::string::npos) << linha;
}

// A service whose body carries the test environment's access password, as WebFisco's RPS does.
class TNFSeServicoAcessoTeste : public TNFSeServicoTeste {
 public:
  using TNFSeServicoTeste::TNFSeServicoTeste;

 protected:
  void DefinirDadosMsg() override {
    TNFSeServicoTeste::DefinirDadosMsg();
    FPDadosMsg += "<pass>" + FPConfiguracoesNFSe->Geral().ConfigAcessoHomologacao.Senha + "</pass>";
  }
};

TEST_F(BaseServicosNFSe, SavedCopiesMaskTheProviderFilesTestPasswordInHomologation) {
  nfse.Configuracoes().Geral().Salvar = true;
  nfse.Configuracoes().WebServices().Salvar = true;
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  Municipio(4202404, "IPM");
  WriteFileBytes(dir / "IPM.ini", ReadFileBytes(dir / "IPM.ini") + "[AcessoHomologacao]\nSenha=482913\n");
  nfse.Configuracoes().Geral().SetCodigoMunicipio(4202404);
  TNFSeServicoAcessoTeste acesso{&nfse};
  Responder();
  ASSERT_EQ(ExceptionMessage([&] { acesso.Executar(); }), "");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(sefaz.Requests()[0].body.find("<pass>482913</pass>"), std::string::npos);
  int envios = 0;
  for (const auto& entrada : fs::recursive_directory_iterator(dir.path())) {
    if (entrada.path().filename().string().find("env-lot") == std::string::npos) continue;
    ++envios;
    const std::string conteudo = foundation::LerArquivoInteiro(entrada.path().string());
    EXPECT_EQ(conteudo.find("482913"), std::string::npos) << entrada.path();
    EXPECT_NE(conteudo.find("<pass>********</pass>"), std::string::npos) << entrada.path();
  }
  EXPECT_EQ(envios, 2);
  for (const std::string& linha : log) EXPECT_EQ(linha.find("482913"), std::string::npos) << linha;
}

// A municipality of the shipped city list without an address in its sources sends nothing: its
// provider file's address is the city's own, which is empty.
TEST_F(BaseServicosNFSe, ShippedMunicipalityWithoutAddressSendsNothing) {
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  WriteFileBytes(dir / "Fiorilli.ini", "[XML]\nVersaoXML=2.00\n[URL_H]\nRecepcaoLoteRPS=%NomeURL_H%\n"
                                       "[URL_P]\nRecepcaoLoteRPS=%NomeURL_P%\n");
  nfse.Configuracoes().Geral().PathIniCidades = "";
  nfse.Configuracoes().Geral().SetCodigoMunicipio(1100098);  // Espigão D'Oeste/RO: Fiorilli
  ASSERT_EQ(nfse.Configuracoes().Geral().Provedor(), proFiorilli);
  EXPECT_EQ(Executar(), "URL não definida para: TNFSeServicoTeste");
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST_F(BaseServicosNFSe, NamespacesOfTheDataGroup) {
  auto preparar = [&](int municipio, const std::string& ns, const std::string& prefixo3) {
    arquivo.NameSpace = ns;
    arquivo.Prefixo3 = prefixo3;
    Municipio(municipio, "ABRASFv2");
    servico.PrepararProvedor("servico.xsd");
    servico.InicializarDadosMsg(false);
  };
  preparar(4106902, "http://www.abrasf.org.br/", "");
  EXPECT_EQ(servico.NameSpaceDad(), " xmlns=\"http://www.abrasf.org.br/servico.xsd\"");
  EXPECT_EQ(servico.Separador(), "");
  EXPECT_EQ(nfse.SSL().NameSpaceURI, "http://www.abrasf.org.br/servico.xsd");

  preparar(4106902, "http://www.abrasf.org.br/nfse.xsd", "");
  EXPECT_EQ(servico.NameSpaceDad(), " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"");
  EXPECT_EQ(nfse.SSL().NameSpaceURI, "http://www.abrasf.org.br/nfse.xsd");

  preparar(1302603, "http://www.abrasf.org.br/", "");
  EXPECT_EQ(nfse.SSL().NameSpaceURI, "");

  preparar(4106902, "http://www.abrasf.org.br/nfse.xsd", "ns3:");
  EXPECT_EQ(servico.NameSpaceDad(), " xmlns:ns3=\"http://www.abrasf.org.br/nfse.xsd\"");

  // The types schema follows the data namespace, joined by the separator.
  arquivo.DefTipos = "tipos.xsd";
  preparar(4106902, "http://www.abrasf.org.br", "ns3:");
  EXPECT_EQ(servico.NameSpaceDad(),
            " xmlns:ns3=\"http://www.abrasf.org.br\" xmlns=\"http://www.abrasf.org.br/tipos.xsd\"");
}

TEST_F(BaseServicosNFSe, FailingStepLeavesTheComponentIdleAndLogsOnce) {
  Emitente().CNPJ = "";
  Municipio(4106902, "ABRASFv2");
  const std::string msg = ExceptionMessage([&] { servico.Executar(); });
  EXPECT_EQ(msg, "O CNPJ não informado em: Configuracoes.Geral.Emitente.CNPJ");
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(Erros(msg), 1);
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
  ASSERT_FALSE(estados.empty());
  EXPECT_EQ(estados.back(), stNFSeIdle);
}

}  // namespace
}  // namespace orvo::nfse_legacy
