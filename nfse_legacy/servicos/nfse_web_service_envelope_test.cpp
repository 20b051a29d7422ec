// The request as the municipality receives it: a client over the older NFS-e web-service base run
// through Executar against the loopback stand-in, with provider files written by each test from
// real envelope templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;

// A client that sends the body a test gives in the batch-send envelope of the provider file.
class TNFSeServicoEnvelope : public TNFSeWebService {
 public:
  using TNFSeWebService::TNFSeWebService;
  std::string Corpo;
  TLayOutNFSe LayoutTeste = LayNfseRecepcaoLote;

 protected:
  std::string NomeDaClasse() const override { return "TNFSeServicoEnvelope"; }
  void Clear() override {
    TNFSeWebService::Clear();
    FPStatus = stNFSeRecepcao;
    FPLayout = LayoutTeste;
    FPArqEnv = "env-lot";
    FPArqResp = "rec";
  }
  void DefinirURL() override {
    FPLayout = LayoutTeste;
    TNFSeWebService::DefinirURL();
  }
  void DefinirServicoEAction() override {
    FPServico = "EnviarLoteRPS";
    FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.Recepcionar;
    TNFSeWebService::DefinirServicoEAction();
  }
  void DefinirDadosMsg() override {
    const TParamEnvelope& p = FPConfiguracoesNFSe->Geral().ConfigEnvelope.Recepcionar;
    FCabecalhoStr = p.CabecalhoStr;
    FDadosStr = p.DadosStr;
    FxsdServico = FPConfiguracoesNFSe->Geral().ConfigSchemas.ServicoEnviar;
    InicializarDadosMsg(p.IncluiEncodingCab);
    FGerarDadosMsg = std::make_unique<TNFSeG>();
    CarregarDadosEmitente();
    FGerarDadosMsg.reset();
    FPDadosMsg = Corpo;
    FDadosEnvelope = p.Envelope;
  }
  bool TratarResposta() override {
    FPRetWS = ExtrairRetorno("", "");
    return true;
  }
};

// A small ABRASF 2.04 batch that follows the published schema; its taker's name holds an "&".
const char* kLoteAbrasf204Envelope =
    "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"L1\" versao=\"2.04\">"
    "<NumeroLote>1</NumeroLote><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
    "<InscricaoMunicipal>12345</InscricaoMunicipal></Prestador><QuantidadeRps>1</QuantidadeRps><ListaRps><Rps>"
    "<InfDeclaracaoPrestacaoServico Id=\"D1\"><Rps><IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo>"
    "</IdentificacaoRps><DataEmissao>2022-08-01</DataEmissao><Status>1</Status></Rps>"
    "<Competencia>2022-08-01</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos></Valores>"
    "<IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico><Discriminacao>Suporte</Discriminacao>"
    "<CodigoMunicipio>4106902</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador>"
    "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
    "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
    "<RazaoSocial>A &amp; B</RazaoSocial></TomadorServico><OptanteSimplesNacional>2</OptanteSimplesNacional>"
    "<IncentivoFiscal>2</IncentivoFiscal></InfDeclaracaoPrestacaoServico></Rps></ListaRps></LoteRps>"
    "</EnviarLoteRpsEnvio>";

// The text of an element of the request, as the service reads it after one unescaping.
std::string TextoDoElementoEnvelope(const std::string& corpo, const std::string& nome) {
  const size_t abre = corpo.find("<" + nome + ">");
  const size_t fecha = corpo.find("</" + nome + ">");
  if (abre == std::string::npos || fecha == std::string::npos) return "";
  const size_t inicio = abre + nome.size() + 2;
  return corpo.substr(inicio, fecha - inicio);
}

class EnvelopeNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    servico.Corpo = "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps/></EnviarLoteRpsEnvio>";
    Responder(EnvelopeResposta("<ws:RecepcionarLoteRpsResponse xmlns:ws=\"http://nfse.abrasf.org.br\"><outputXML>"
                               "&lt;EnviarLoteRpsResposta&gt;&lt;Protocolo&gt;1&lt;/Protocolo&gt;"
                               "&lt;/EnviarLoteRpsResposta&gt;</outputXML></ws:RecepcionarLoteRpsResponse>"));
  }

  // Runs the client; the error text, empty when none.
  std::string Executar() { return ExceptionMessage([&] { servico.Executar(); }); }
  RecordedRequest UnicoPedido() {
    const auto pedidos = sefaz.Requests();
    EXPECT_EQ(pedidos.size(), 1u);
    return pedidos.empty() ? RecordedRequest() : pedidos[0];
  }
  // The request's body without the UTF-8 declaration the transport puts in front of XML.
  std::string Enviado() { return foundation::TirarPrologoXml(UnicoPedido().body); }

  TNFSeServicoEnvelope servico{&nfse};
};

TEST_F(EnvelopeNFSe, TheTemplateArrivesWithEveryPlaceholderFilled) {
  struct Caso {
    const char* nome;
    std::string versao_soap, envelope, tipo;
    bool producao;
  };
  const std::vector<Caso> casos = {
      {"SOAP 1.1, homologation", "1.1", kEnvelopeSoap11Servicos, "text/xml", false},
      {"SOAP 1.1, production", "1.1", kEnvelopeSoap11Servicos, "text/xml", true},
      {"SOAP 1.2", "1.2", kEnvelopeSoap12Servicos, "application/soap+xml", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    nfse.Configuracoes().WebServices().Ambiente =
        c.producao ? dfe::TOrvoTipoAmbiente::taProducao : dfe::TOrvoTipoAmbiente::taHomologacao;
    provedor.VersaoSoap = c.versao_soap;
    provedor.Envelope = c.envelope;
    provedor.NsProducao = "http://producao.abrasf.org.br";
    provedor.NsHomologacao = "http://homologacao.abrasf.org.br";
    Municipio(4106902, "ABRASFv2");
    ASSERT_EQ(Executar(), "");
    const RecordedRequest pedido = UnicoPedido();
    const std::string ns = c.producao ? provedor.NsProducao : provedor.NsHomologacao;
    std::string esperado = c.envelope;
    const std::string cabecalho = "<cabecalho xmlns=\"http://www.abrasf.org.br/nfse.xsd\" versao=\"2.04\">"
                                  "<versaoDados>2.04</versaoDados></cabecalho>";
    esperado.replace(esperado.find("%NameSpace%"), 11, ns);
    esperado.replace(esperado.find("%CabMsg%"), 8, cabecalho);
    esperado.replace(esperado.find("%DadosMsg%"), 10, servico.Corpo);
    EXPECT_EQ(foundation::TirarPrologoXml(pedido.body), esperado);
    EXPECT_EQ(pedido.Header("Content-Type").substr(0, c.tipo.size()), c.tipo);
    EXPECT_NE(pedido.Header("SOAPAction").find("http://nfse.abrasf.org.br/RecepcionarLoteRps") , std::string::npos);
    // The reply's escaped body inside "outputXML" came out as XML.
    EXPECT_EQ(servico.RetWS(), "<EnviarLoteRpsResposta><Protocolo>1</Protocolo></EnviarLoteRpsResposta>");
  }
}

// Placeholders of the header are filled by the envelope's later replacements; the credential
// block goes into the header only where the provider takes it there.
TEST_F(EnvelopeNFSe, HeaderPlaceholdersAndTheCredentialBlock) {
  struct Caso {
    const char* nome_provedor;
    int municipio;
    bool senha_no_cabecalho;
  };
  const Caso casos[] = {{"ABRASFv2", 4106902, false}, {"SafeWeb", 3303906, true}, {"TcheInfov2", 4314902, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome_provedor);
    sefaz.ClearRequests();
    provedor.CabecalhoMsg = "<cab><im>%inscricaoMunicipal%</im><d>%DadosMsg%</d>%SenhaMsg%</cab>";
    provedor.Envelope = "<Envelope><h>%CabMsg%</h><s>%SenhaMsg%</s></Envelope>";
    provedor.DadosSenha = "<Login>%Usuario%</Login><Senha>%Senha%</Senha>";
    Municipio(c.municipio, c.nome_provedor);
    ASSERT_EQ(Executar(), "");
    const std::string bloco = "<Login>usuario</Login><Senha>segredo</Senha>";
    const std::string no_cabecalho = c.senha_no_cabecalho ? bloco : std::string("%SenhaMsg%");
    EXPECT_EQ(Enviado(), "<Envelope><h><cab><im>12345</im><d>" + servico.Corpo + "</d>" + no_cabecalho +
                                      "</cab></h><s>" + bloco + "</s></Envelope>");
  }
}

// The shop's registration goes into the envelope as XML text: markup in it changes no element of
// the request.
TEST_F(EnvelopeNFSe, TheRegistrationGoesIntoTheEnvelopeAsText) {
  provedor.Envelope = "<Envelope><im>%inscricaoMunicipal%</im><d>%DadosMsg%</d></Envelope>";
  Municipio(4106902, "ABRASFv2");
  Emitente().InscMun = "12</im><x>&3";
  ASSERT_EQ(Executar(), "");
  EXPECT_EQ(Enviado(), "<Envelope><im>12&lt;/im&gt;&lt;x&gt;&amp;3</im><d>" + servico.Corpo + "</d></Envelope>");
}

// A body travelling as text is escaped once, "&" first: the service unescapes it into exactly
// the XML built, which follows the schema, also with an "&" in the taker's name.
TEST_F(EnvelopeNFSe, DataAsTextIsEscapedOnceAndUnescapesToTheBatch) {
  provedor.Envelope = kEnvelopeEscapadoServicos;
  provedor.RecepcionarLinhas = "DadosStr=1\nCabecalhoStr=1\n";
  Municipio(4106902, "ABRASFv2");
  servico.Corpo = kLoteAbrasf204Envelope;
  ASSERT_EQ(Executar(), "");
  const RecordedRequest pedido = UnicoPedido();
  EXPECT_NE(pedido.body.find("<nfseDadosMsg>&lt;EnviarLoteRpsEnvio xmlns="), std::string::npos);
  EXPECT_NE(pedido.body.find("A &amp;amp; B"), std::string::npos);
  EXPECT_EQ(pedido.body.find("&amp;lt;"), std::string::npos);
  EXPECT_NE(pedido.body.find("<nfseCabecMsg>&lt;cabecalho xmlns="), std::string::npos);

  RecordedRequest lido;
  lido.body = foundation::DecodificarTextoXml(TextoDoElementoEnvelope(pedido.body, "nfseDadosMsg"));
  EXPECT_EQ(lido.body, servico.Corpo);
  const auto xsd = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04" / "nfse_v2-04.xsd";
  EXPECT_EQ(sefaz.SchemaCheck("EnviarLoteRpsEnvio", xsd)(lido), "");
}

// GINFES reads its cancellation as text: escaped once whether the provider file escapes the
// data or not.
TEST_F(EnvelopeNFSe, GinfesCancellationIsEscapedOnce) {
  for (const bool dados_str : {false, true}) {
    SCOPED_TRACE(dados_str ? "DadosStr" : "plain");
    sefaz.ClearRequests();
    provedor.Envelope = "<Envelope><d>%DadosMsg%</d></Envelope>";
    provedor.RecepcionarLinhas = dados_str ? "DadosStr=1\n" : "";
    Municipio(4205407, "Ginfes");
    servico.LayoutTeste = LayNfseCancelaNfse;
    servico.Corpo = "<CancelarNfseEnvio><Nome>A &amp; B</Nome></CancelarNfseEnvio>";
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(Enviado(),
              "<Envelope><d>&lt;CancelarNfseEnvio&gt;&lt;Nome&gt;A &amp;amp; B&lt;/Nome&gt;"
              "&lt;/CancelarNfseEnvio&gt;</d></Envelope>");
  }
}

TEST_F(EnvelopeNFSe, ProviderRulesOfTheEnvelope) {
  struct Caso {
    const char* nome;
    const char* nome_provedor;
    int municipio;
    bool producao;
    std::string envelope, corpo, esperado;
  };
  const std::vector<Caso> casos = {
      {"DSF homologation", "IssDSF", 3509502, false, "<dsf:enviar>%DadosMsg%</dsf:enviar>", "<Lote/>",
       "<dsf:testeEnviar>&lt;Lote/&gt;</dsf:testeEnviar>"},
      // The synchronous send has no test operation: it keeps its element whole.
      {"DSF synchronous in homologation", "IssDSF", 3509502, false,
       "<dsf:enviarSincrono>%DadosMsg%</dsf:enviarSincrono>", "<Lote/>",
       "<dsf:enviarSincrono>&lt;Lote/&gt;</dsf:enviarSincrono>"},
      {"DSF production", "IssDSF", 3509502, true, "<dsf:enviar>%DadosMsg%</dsf:enviar>", "<Lote/>",
       "<dsf:enviar>&lt;Lote/&gt;</dsf:enviar>"},
      {"Pronim", "Pronim", 4301602, false, "<e>%DadosMsg%</e>",
       "<Lote xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"/>", "<e><Lote/></e>"},
      {"Tinus in Ipojuca", "Tinus", 2607208, true,
       "<e xmlns=\"http://www.tinus.com.br\" xmlns:t=\"http://www2.tinus.com.br\">%DadosMsg%</e>", "<Lote/>",
       "<e xmlns=\"http://www.abrasf.org.br/nfse.xsd\" xmlns:t=\"http://www.abrasf.org.br/nfse.xsd\"><Lote/></e>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    nfse.Configuracoes().WebServices().Ambiente =
        c.producao ? dfe::TOrvoTipoAmbiente::taProducao : dfe::TOrvoTipoAmbiente::taHomologacao;
    provedor.Envelope = c.envelope;
    // DSF's batch goes as text.
    provedor.RecepcionarLinhas = std::string(c.nome_provedor) == "IssDSF" ? "DadosStr=1\n" : "";
    Municipio(c.municipio, c.nome_provedor);
    servico.Corpo = c.corpo;
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(Enviado(), c.esperado);
  }
}

// IPM posts the login form the multi-provider component posts, byte for byte, and nothing before
// it (a provider file's envelope text, its placeholders unfilled, is not sent).
TEST_F(EnvelopeNFSe, IpmPostsTheLoginForm) {
  const dfe::TSorteioNumerico anterior = dfe::DefinirSorteioNumerico([](int64_t) { return 0x1A2B3C; });
  struct Restaurar {
    dfe::TSorteioNumerico s;
    ~Restaurar() { dfe::DefinirSorteioNumerico(s); }
  } restaurar{anterior};

  provedor.Envelope = "<s:Envelope><s:Body>%DadosMsg%</s:Body></s:Envelope>";
  provedor.VersaoSoap = "";
  nfse.Configuracoes().Geral().Salvar = true;
  nfse.Configuracoes().WebServices().Salvar = true;
  Emitente().WebUser = "  ";
  Emitente().WebSenha = "s&nha";
  Geral().UserWeb = "  usuario.geral  ";
  Municipio(4202404, "IPM");
  servico.Corpo = "<nfse><tomador>A</tomador></nfse>";
  ASSERT_EQ(Executar(), "");
  const RecordedRequest pedido = UnicoPedido();
  EXPECT_EQ(pedido.Header("Content-Type"), "multipart/form-data; boundary=\"001A2B3C_Synapse_boundary\"");
  EXPECT_EQ(pedido.Header("Authorization"), "chave");
  const std::regex forma(
      "--001A2B3C_Synapse_boundary\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\nusuario\\.geral\r\n"
      "--001A2B3C_Synapse_boundary\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\ns&nha\r\n"
      "--001A2B3C_Synapse_boundary\r\nContent-Disposition: form-data; name=\"f1\"; filename=\"[0-9]{14}-env-lot\\.xml\"\r\n"
      "Content-Type: text/xml\r\n\r\n<nfse><tomador>A</tomador></nfse>\r\n--001A2B3C_Synapse_boundary--\r\n");
  EXPECT_TRUE(std::regex_match(pedido.body, forma)) << pedido.body;

  // The saved request shows the form's password masked.
  int salvos = 0;
  for (const auto& entrada : fs::recursive_directory_iterator(dir.path())) {
    const std::string nome = entrada.path().filename().string();
    if (nome.find("env-lot") == std::string::npos) continue;
    ++salvos;
    const std::string conteudo = foundation::LerArquivoInteiro(entrada.path().string());
    EXPECT_EQ(conteudo.find("s&nha"), std::string::npos) << nome;
  }
  EXPECT_EQ(salvos, 2);
  for (const std::string& linha : log) EXPECT_EQ(linha.find("s&nha"), std::string::npos) << linha;

  // No user at all: refused before anything is sent.
  sefaz.ClearRequests();
  Geral().UserWeb = "";
  Municipio(4202404, "IPM");
  EXPECT_EQ(Executar(), "O provedor IPM necessita que a propriedade: Configuracoes.Geral.Emitente.WebUser seja informada.");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// Giap knows the issuer by two header lines, its registration joined to the key and the key alone;
// a line break in either is refused before anything is sent; the next provider's request carries
// neither line (nor the key).
TEST_F(EnvelopeNFSe, GiapSendsItsTwoHeaderLinesAndTheNextProviderNone) {
  provedor.Envelope = "%DadosMsg%";
  provedor.VersaoSoap = "";
  Emitente().InscMun = "12.345";
  Emitente().WebChaveAcesso = "chave-giap";
  Municipio(3505708, "Giap");
  servico.Corpo = "<nfe><notaFiscal/></nfe>";
  ASSERT_EQ(Executar(), "");
  const RecordedRequest pedido = UnicoPedido();
  EXPECT_EQ(pedido.Header("Authorization"), "12.345-chave-giap");
  EXPECT_EQ(pedido.Header("postman-token"), "chave-giap");
  for (const std::string& linha : log) EXPECT_EQ(linha.find("chave-giap"), std::string::npos) << linha;

  for (const char* quebra : {"12345\r\nX-Outro: 1", "12345\n"}) {
    sefaz.ClearRequests();
    Emitente().InscMun = quebra;
    Municipio(3505708, "Giap");
    EXPECT_EQ(Executar(), "Emitente.InscMun e Emitente.WebChaveAcesso não podem conter quebras de linha.");
    EXPECT_TRUE(sefaz.Requests().empty());
  }

  sefaz.ClearRequests();
  Emitente().InscMun = "12345";
  provedor.Envelope = "<s:Envelope><s:Body>%DadosMsg%</s:Body></s:Envelope>";
  provedor.VersaoSoap = "1.1";
  Municipio(5103403, "Abacov2");
  servico.Corpo = kLoteAbrasf204Envelope;
  ASSERT_EQ(Executar(), "");
  const RecordedRequest outro = UnicoPedido();
  EXPECT_EQ(outro.Header("Authorization"), "");
  EXPECT_EQ(outro.Header("postman-token"), "");
}

// Centi takes a JSON object: the XML with single quotes and no line breaks, the credentials as
// the host set them, every value escaped as JSON.
TEST_F(EnvelopeNFSe, CentiPostsAJsonObject) {
  nfse.Configuracoes().Geral().Salvar = true;
  Geral().UserWeb = " usu\"ario ";
  Geral().SenhaWeb = "se\\nha\"";
  Municipio(3170107, "Centi");
  servico.Corpo = "<Lote versao=\"2.02\">\r\n<Rps>1</Rps>\n</Lote>";
  ASSERT_EQ(Executar(), "");
  const RecordedRequest pedido = UnicoPedido();
  EXPECT_EQ(pedido.Header("Content-Type").substr(0, 16), "application/json");
  const nlohmann::json corpo = nlohmann::json::parse(pedido.body, nullptr, false);
  ASSERT_FALSE(corpo.is_discarded()) << pedido.body;
  EXPECT_EQ(corpo["xml"], "<Lote versao='2.02'><Rps>1</Rps></Lote>");
  EXPECT_EQ(corpo["usuario"], " usu\"ario ");
  EXPECT_EQ(corpo["senha"], "se\\nha\"");
  for (const auto& entrada : fs::recursive_directory_iterator(dir.path())) {
    if (entrada.path().filename().string().find("env-lot") == std::string::npos) continue;
    const std::string conteudo = foundation::LerArquivoInteiro(entrada.path().string());
    EXPECT_EQ(conteudo.find("se\\\\nha"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
