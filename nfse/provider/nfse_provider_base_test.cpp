// The provider base: its defaults, the endpoints it loads from a municipality table, the message
// fragments, the savers, signing checked by xmlsec1 and validation against the ABRASF 2.04 schema.
#include "nfse/provider/nfse_provider_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/code_pages.h"

namespace orvo::nfse::teste {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::SharedDataDir;
namespace fs = std::filesystem;

constexpr const char* kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";

// The municipality table of these cases: two providers with URL groups of their own, an own-API
// provider offering two national services, the national standard, and municipalities with and
// without their own endpoints.
constexpr const char* kTabela =
    "[PadraoNacional]\r\nVersao=1.01\r\nProRecepcionar=https://nacional/pro/dps\r\n"
    "HomRecepcionar=https://nacional/hom/dps\r\nProLinkURL=https://nacional/link\r\nHomLinkURL=https://nacional/hlink\r\n"
    "ProConsultarDFe=https://nacional/pro/dfe\r\nHomConsultarDFe=https://nacional/hom/dfe\r\n"
    "ProObterDANFSE=https://nacional/pro/danfse\r\nHomObterDANFSE=https://nacional/hom/danfse\r\n"
    "[Betha]\r\nVersao=2.04\r\nParams=Particular:provedor|Comum:provedor\r\nProRecepcionar=https://betha/pro\r\n"
    "ProConsultarLote=https://betha/pro/lote\r\nHomRecepcionar=https://betha/hom\r\nProLinkURL=https://betha/link\r\n"
    "ProNameSpace=http://betha/ns\r\nHomNameSpace=http://betha/hns\r\nProXMLNameSpace=http://betha/xml\r\n"
    "ProSoapAction=http://betha/acao\r\nProTesteEnvio=https://betha/teste\r\nHomTesteEnvio=https://betha/hteste\r\n"
    "[ISSNet]\r\nVersao=1.01\r\nParams=APIPropria:|ServicosPadraoNacional:ConsultarDFe,ObterDANFSE\r\n"
    "ProRecepcionar=https://issnet/pro\r\nHomRecepcionar=https://issnet/hom\r\n"
    "[4205407]\r\nNome=Florianopolis\r\nUF=SC\r\nProvedor=Betha\r\nParams=Comum:municipio\r\n"
    "ProRecepcionar=https://floripa/pro\r\nProLinkURL=https://floripa/link\r\nProNameSpace=http://floripa/ns\r\n"
    "[4300001]\r\nNome=Sem Enderecos\r\nUF=RS\r\nProvedor=Betha\r\n"
    "[4106902]\r\nNome=Curitiba\r\nUF=PR\r\nProvedor=PadraoNacional\r\nProRecepcionar=https://curitiba/pro\r\n"
    "ProLinkURL=https://curitiba/link\r\n"
    "[4300002]\r\nNome=API Propria\r\nUF=RS\r\nProvedor=ISSNet\r\nParams=ServicosAPIPropria:ConsultarDFe\r\n"
    "[4300003]\r\nNome=Nacional em parte\r\nUF=RS\r\nProvedor=ISSNet\r\n";

class ProvedorNFSe : public ::testing::Test {
 protected:
  ProvedorNFSe() {
    std::ofstream(pasta / "municipios.ini", std::ios::binary) << kTabela;
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetIniServicos((pasta / "municipios.ini").string());
    c.Arquivos().SetPathSalvar((pasta / "docs").string());
    c.Arquivos().PathNFSe = (pasta / "notas").string();
    c.Arquivos().PathCan = (pasta / "can").string();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Certificados().SetArquivoPFX((TestPkiDir() / "company.pfx").string());
    c.Certificados().SetSenha("1234");
  }

  std::shared_ptr<TProvedorDeTeste> Provedor(int32_t municipio) {
    nfse.Configuracoes().Geral().SetCodigoMunicipio(municipio);
    return TOrvoNFSeXProvider::Criar<TProvedorDeTeste>(&nfse);
  }

  // The schema tree of the providers: <tree>/Betha/2.04/ holding the ABRASF 2.04 schema as
  // "nfse.xsd" beside the signature schema it imports.
  fs::path ArvoreDeSchemas() {
    const fs::path origem = SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04";
    const fs::path destino = pasta / "schemas" / "Betha" / "2.04";
    fs::create_directories(destino);
    fs::create_symlink(origem / "nfse_v2-04.xsd", destino / "nfse.xsd");
    fs::create_symlink(origem / "xmldsig-core-schema20020212.xsd", destino / "xmldsig-core-schema20020212.xsd");
    return pasta / "schemas";
  }

  TempDir pasta;
  TOrvoNFSeX nfse;
};

TEST(ProvedorNFSeDono, ANullOwnerIsRefused) {
  EXPECT_EQ(ExceptionMessage([] { TProvedorDeTeste p(nullptr); }), "Componente OrvoNFSeX não informado");
}

TEST_F(ProvedorNFSe, DefaultsAfterConstruction) {
  nfse.Configuracoes().Geral().Assinaturas = TAssinaturas::taAssinar;
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  auto p = Provedor(4205407);
  const TConfigGeral& g = p->ConfigGeral();
  EXPECT_TRUE(g.UseCertificateHTTP);
  EXPECT_FALSE(g.UseAuthorizationHeader);
  EXPECT_EQ(g.NumMaxRpsGerar, 1);
  EXPECT_EQ(g.NumMaxRpsEnviar, 50);
  EXPECT_EQ(g.NumMinRpsEnviar, 1);
  EXPECT_EQ(g.Identificador, "Id");
  EXPECT_EQ(g.QuebradeLinha, ";");
  EXPECT_TRUE(g.ConsultaLote);
  EXPECT_TRUE(g.ConsultaNFSe);
  EXPECT_FALSE(g.ConsultaSitLote);
  EXPECT_TRUE(g.ImprimirOptanteSN);
  EXPECT_TRUE(g.Autenticacao.RequerCertificado);
  EXPECT_FALSE(g.Autenticacao.RequerLogin);
  EXPECT_FALSE(g.ServicosDisponibilizados.EnviarLoteAssincrono);
  EXPECT_EQ(g.Provedor, TnfseProvedor::proBetha);
  EXPECT_EQ(g.Versao, TVersaoNFSe::ve204);
  EXPECT_EQ(g.xMunicipio, "Florianopolis");
  EXPECT_EQ(g.CodIBGE, "4205407");
  EXPECT_EQ(g.Ambiente, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(p->ConfigMsgDados().LoteRps.DocElemento, "EnviarLoteRpsEnvio");
  EXPECT_EQ(p->ConfigMsgDados().CancelarNFSe.InfElemento, "InfPedidoCancelamento");
  EXPECT_EQ(p->ConfigMsgDados().ConsultarNFSePorChave.DocElemento, "");
  EXPECT_TRUE(p->ConfigAssinar().IncluirURI);
  EXPECT_FALSE(p->ConfigAssinar().LoteRps);
  EXPECT_EQ(p->ConfigAssinar().Assinaturas, TAssinaturas::taAssinar);
  EXPECT_TRUE(p->ConfigSchemas().Validar);
  EXPECT_EQ(p->ConfigSchemas().Teste, "nfse.xsd");
  EXPECT_EQ(p->ConfigSchemas().ObterDANFSE, "nfse.xsd");
}

TEST_F(ProvedorNFSe, EndpointsComeAsAGroupFromOneSection) {
  struct {
    int32_t municipio;
    std::string proRecepcionar, proConsultarLote, homRecepcionar, proLink, homLink, proNameSpace, proXmlNameSpace,
        proSoapAction, proConsultarDFe, proObterDANFSE;
  } casos[] = {
      // Its own production URL: the whole production group is the municipality's; homologation
      // comes from the provider; link and namespace its own, the others filled in one by one.
      {4205407, "https://floripa/pro", "https://floripa/pro", "https://betha/hom", "https://floripa/link",
       "https://nacional/hlink", "http://floripa/ns", "http://betha/xml", "http://betha/acao", "https://floripa/pro",
       "https://floripa/pro"},
      {4300001, "https://betha/pro", "https://betha/pro/lote", "https://betha/hom", "https://betha/link",
       "https://nacional/hlink", "http://betha/ns", "http://betha/xml", "http://betha/acao", "https://betha/pro",
       "https://betha/pro"},
      // The national standard ignores the municipality's URLs.
      {4106902, "https://nacional/pro/dps", "https://nacional/pro/dps", "https://nacional/hom/dps",
       "https://nacional/link", "https://nacional/hlink", "", "", "", "https://nacional/pro/dfe",
       "https://nacional/pro/danfse"},
      // Own API: the listed national services from the national section, unless the own API has them.
      {4300002, "https://issnet/pro", "https://issnet/pro", "https://issnet/hom", "https://nacional/link",
       "https://nacional/hlink", "", "", "", "https://issnet/pro", "https://nacional/pro/danfse"},
      {4300003, "https://issnet/pro", "https://issnet/pro", "https://issnet/hom", "https://nacional/link",
       "https://nacional/hlink", "", "", "", "https://nacional/pro/dfe", "https://nacional/pro/danfse"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.municipio);
    auto p = Provedor(c.municipio);
    const TConfigWebServices& ws = p->ConfigWebServices();
    EXPECT_EQ(ws.Producao.Recepcionar, c.proRecepcionar);
    EXPECT_EQ(ws.Producao.ConsultarLote, c.proConsultarLote);
    EXPECT_EQ(ws.Homologacao.Recepcionar, c.homRecepcionar);
    EXPECT_EQ(ws.Producao.LinkURL, c.proLink);
    EXPECT_EQ(ws.Homologacao.LinkURL, c.homLink);
    EXPECT_EQ(ws.Producao.NameSpace, c.proNameSpace);
    EXPECT_EQ(ws.Producao.XMLNameSpace, c.proXmlNameSpace);
    EXPECT_EQ(ws.Producao.SoapAction, c.proSoapAction);
    EXPECT_EQ(ws.Producao.ConsultarDFe, c.proConsultarDFe);
    EXPECT_EQ(ws.Producao.ObterDANFSE, c.proObterDANFSE);
  }
}

TEST_F(ProvedorNFSe, BothParamsAreSeenTheMunicipalitysFirst) {
  auto p = Provedor(4205407);
  const TOrvoNFSeXConfigParams& params = p->ConfigGeral().Params;
  EXPECT_EQ(params.ValorParametro("Comum"), "municipio");
  EXPECT_EQ(params.ValorParametro("Particular"), "provedor");
}

TEST_F(ProvedorNFSe, SchemaPathAndEndpointOfAnOperation) {
  nfse.Configuracoes().Arquivos().SetPathSchemas("/esquemas");
  auto p = Provedor(4300001);
  EXPECT_EQ(p->GetSchemaPath(), "/esquemas/Betha/2.04/");
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  EXPECT_EQ(p->URLDoMetodo(TMetodo::tmTeste), "https://betha/hteste");
  nfse.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  EXPECT_EQ(p->URLDoMetodo(TMetodo::tmTeste), "https://betha/teste");
  EXPECT_EQ(p->URLDoMetodo(TMetodo::tmConsultarLote), "https://betha/pro/lote");
  EXPECT_EQ(p->URLDoMetodo(TMetodo::tmGerarLote), "");
  // An own-API provider validates against the national standard's schemas.
  auto q = Provedor(4300003);
  EXPECT_EQ(q->GetSchemaPath(), "/esquemas/PadraoNacional/1.01/");
}

TEST_F(ProvedorNFSe, MessageFragments) {
  auto p = Provedor(4300001);
  struct {
    const char* doc;
    const char* esperado;
  } documentos[] = {
      {"11.222.333/0001-81", "<tc:Cnpj>11222333000181</tc:Cnpj>"},
      {"123.456.789-09", "<tc:Cpf>12345678909</tc:Cpf>"},
      {"1234567890123", "<tc:Cpf>1234567890123</tc:Cpf>"},
      {"", ""},
      {"ABC", ""},
  };
  for (const auto& d : documentos) EXPECT_EQ(p->MontarTagCnpjCpf(d.doc, "tc:"), d.esperado) << d.doc;
  EXPECT_EQ(p->MontarTagInscricaoMunicipal("12.345-6", ""), "<InscricaoMunicipal>12.345-6</InscricaoMunicipal>");
  EXPECT_EQ(p->MontarTagInscricaoMunicipal("", "tc:"), "");

  EXPECT_EQ(p->MontarIdLote("42"), " Id=\"Lote_42\"");
  EXPECT_EQ(p->MontarIdCancelamento("112223330001", "81", "7"), " Id=\"Canc_112223330001817\"");
  p->ConfigGeral().Identificador.clear();
  EXPECT_EQ(p->MontarIdLote("42"), "");
  EXPECT_EQ(p->MontarIdCancelamento("1", "2", "3"), "");

  EXPECT_EQ(p->AjustarTagRps("<ns3:Rps xmlns:ns3=\"urn:x\"><InfRps/></ns3:Rps>"), "<Rps><InfRps/></ns3:Rps>");
  p->ConfigMsgDados().PrefixoTS = "tc";
  EXPECT_EQ(p->AjustarTagRps("<Rps xmlns=\"urn:x\"><InfRps/></Rps>"), "<tc:Rps><InfRps/></Rps>");
  EXPECT_EQ(p->AjustarTagRps("<Rps><InfRps/></Rps>"), "<Rps><InfRps/></Rps>");
  // "<Rps>" anywhere in the text after other "R"s, and the near misses around an "R" (the text's
  // end among them).
  const struct {
    const char* xml;
    const char* esperado;
  } rps[] = {
      {"<X><RazaoSocial>R</RazaoSocial><Rps></Rps></X>", "<Rps><RazaoSocial>R</RazaoSocial><Rps></Rps></X>"},
      {"<X>Rps><Rps ><RpsX><RPS></X>", "<tc:Rps>Rps><Rps ><RpsX><RPS></X>"},
      {"<X><R", "<tc:Rps><R"},
      {"<X><Rps", "<tc:Rps><Rps"},
  };
  for (const auto& c : rps) EXPECT_EQ(p->AjustarTagRps(c.xml), c.esperado) << c.xml;

  EXPECT_EQ(p->MontarCabecalho(), "<cabecalho versao=\"\" xmlns=\"\"><versaoDados></versaoDados></cabecalho>");
  p->ConfigWebServices().VersaoAtrib = "2.04";
  p->ConfigWebServices().VersaoDados = "2.04";
  EXPECT_EQ(p->MontarCabecalho(kNsAbrasf), std::string("<cabecalho versao=\"2.04\" xmlns=\"") + kNsAbrasf +
                                              "\"><versaoDados>2.04</versaoDados></cabecalho>");
}

TEST_F(ProvedorNFSe, OneSchemaAndOneNamespaceForEverything) {
  auto p = Provedor(4300001);
  p->ConfigSchemas().Validar = false;
  p->UsarSchemaUnico("servico.xsd");
  EXPECT_TRUE(p->ConfigSchemas().Validar);
  EXPECT_EQ(p->ConfigSchemas().Teste, "servico.xsd");
  EXPECT_EQ(p->ConfigSchemas().ConsultarLinkNFSe, "servico.xsd");
  p->UsarNameSpaceUnico("urn:unico");
  for (TMetodo m : {TMetodo::tmRecepcionar, TMetodo::tmTeste, TMetodo::tmObterDANFSE, TMetodo::tmRecepcionarSincrono}) {
    p->DefinirNameSpaceURI(m);
    EXPECT_EQ(nfse.SSL().NameSpaceURI, "urn:unico");
  }
}

// ---- Signing and validation -------------------------------------------------------------------------

std::string Lote(const std::string& atributo = "Id") {
  return std::string("<EnviarLoteRpsEnvio xmlns=\"") + kNsAbrasf + "\"><LoteRps " + atributo +
         "=\"Lote_3\" versao=\"2.04\"><NumeroLote>3</NumeroLote><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj>"
         "</CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal></Prestador><QuantidadeRps>0</QuantidadeRps>"
         "<ListaRps/></LoteRps></EnviarLoteRpsEnvio>";
}

TEST_F(ProvedorNFSe, ABatchIsSignedAsTheSettingsSay) {
  auto p = Provedor(4300001);
  p->ConfigGeral().ServicosDisponibilizados.EnviarLoteAssincrono = true;
  p->ConfigAssinar().LoteRps = true;
  p->ConfigAssinar().IdSignatureValue = "Ass_";
  for (bool incluirURI : {true, false}) {
    SCOPED_TRACE(incluirURI);
    p->ConfigAssinar().IncluirURI = incluirURI;
    const std::string atributo = incluirURI ? "Id" : "ID";
    TNFSeEmiteResponse r;
    r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    r.ArquivoEnvio = Lote(atributo);
    p->AssinarPedidoEmissao(r);
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros[0]->Descricao;
    EXPECT_NE(r.ArquivoEnvio.find("<Reference URI=\"#Lote_3\">"), std::string::npos) << r.ArquivoEnvio;
    EXPECT_NE(r.ArquivoEnvio.find("<SignatureValue Id=\"Ass_Lote_3\">"), std::string::npos) << r.ArquivoEnvio;
    const fs::path arquivo = pasta / "lote.xml";
    orvo::testing::WriteFileBytes(arquivo, r.ArquivoEnvio);
    const auto v = RunCommand("xmlsec1 --verify --id-attr:" + atributo + " " + kNsAbrasf + ":LoteRps --trusted-pem " +
                                  (TestPkiDir() / "ca.pem").string() + " " + arquivo.string(),
                              true);
    EXPECT_EQ(v.status, 0) << v.output;
  }
}

TEST_F(ProvedorNFSe, EmissionIsSignedOnlyWhenTheModeAndTheServicesAllow) {
  auto p = Provedor(4300001);
  p->ConfigAssinar().LoteRps = true;
  struct {
    TmodoEnvio modo;
    bool assincrono, unitario, loteGerar;
    bool assinado;
  } casos[] = {
      {TmodoEnvio::meLoteAssincrono, false, false, false, false},
      {TmodoEnvio::meLoteAssincrono, true, false, false, true},
      {TmodoEnvio::meUnitario, false, true, false, false},
  };
  for (const auto& c : casos) {
    p->ConfigGeral().ServicosDisponibilizados.EnviarLoteAssincrono = c.assincrono;
    p->ConfigGeral().ServicosDisponibilizados.EnviarUnitario = c.unitario;
    p->ConfigAssinar().LoteGerarNFSe = c.loteGerar;
    TNFSeEmiteResponse r;
    r.ModoEnvio = c.modo;
    r.ArquivoEnvio = Lote();
    p->AssinarPedidoEmissao(r);
    EXPECT_EQ(r.ArquivoEnvio.find("<Signature") != std::string::npos, c.assinado) << static_cast<int>(c.modo);
  }
}

TEST_F(ProvedorNFSe, ASigningFailureIsOneX801) {
  nfse.Configuracoes().Certificados().SetArquivoPFX("");
  auto p = Provedor(4300001);
  p->ConfigAssinar().ConsultarLote = true;
  TNFSeConsultaLoteRpsResponse r;
  r.ArquivoEnvio = "<ConsultarLoteRpsEnvio><Protocolo>1</Protocolo></ConsultarLoteRpsEnvio>";
  p->AssinarPedidoConsultaLoteRps(r);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros[0]->Codigo, "X801");
  EXPECT_EQ(r.Erros[0]->Descricao.rfind("Erro ao Assinar: ", 0), 0u) << r.Erros[0]->Descricao;
  EXPECT_GT(r.Erros[0]->Descricao.size(), std::string("Erro ao Assinar: ").size());
  EXPECT_EQ(r.ArquivoEnvio, "<ConsultarLoteRpsEnvio><Protocolo>1</Protocolo></ConsultarLoteRpsEnvio>");
}

TEST_F(ProvedorNFSe, RequestsAreCheckedAgainstTheProvidersSchema) {
  nfse.Configuracoes().Arquivos().SetPathSchemas(ArvoreDeSchemas().string());
  auto p = Provedor(4300001);
  p->UsarNameSpaceUnico(kNsAbrasf);
  const std::string valido = std::string("<ConsultarLoteRpsEnvio xmlns=\"") + kNsAbrasf +
                             "\"><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                             "<InscricaoMunicipal>123</InscricaoMunicipal></Prestador><Protocolo>1</Protocolo>"
                             "</ConsultarLoteRpsEnvio>";
  TNFSeConsultaLoteRpsResponse r;
  r.ArquivoEnvio = valido;
  p->ConferirSchema(r, TMetodo::tmConsultarLote);
  EXPECT_EQ(r.Erros.Count(), 0) << (r.Erros.Count() ? r.Erros[0]->Descricao : "");
  EXPECT_EQ(nfse.SSL().NameSpaceURI, kNsAbrasf);

  TNFSeConsultaLoteRpsResponse invalido;
  invalido.ArquivoEnvio = std::string("<ConsultarLoteRpsEnvio xmlns=\"") + kNsAbrasf + "\"><Protocolo>1</Protocolo></ConsultarLoteRpsEnvio>";
  p->ConferirSchema(invalido, TMetodo::tmConsultarLote);
  ASSERT_EQ(invalido.Erros.Count(), 1);
  EXPECT_EQ(invalido.Erros[0]->Codigo, "X800");
  EXPECT_EQ(invalido.Erros[0]->Descricao.rfind("Erro de Validação: ", 0), 0u);
  EXPECT_NE(invalido.Erros[0]->Descricao.find("Prestador"), std::string::npos) << invalido.Erros[0]->Descricao;

  p->ConfigSchemas().ConsultarLote = "***";
  TNFSeConsultaLoteRpsResponse semServico;
  semServico.ArquivoEnvio = valido;
  p->ConferirSchema(semServico, TMetodo::tmConsultarLote);
  ASSERT_EQ(semServico.Erros.Count(), 1);
  EXPECT_EQ(semServico.Erros[0]->Codigo, "X001");
  EXPECT_EQ(semServico.Erros[0]->Descricao, "Serviço não implementado pelo Provedor.");

  // A schema file that is not there refuses the request with "X800" naming why: the check answers,
  // it does not raise.
  p->ConfigSchemas().ConsultarLote = "ausente.xsd";
  TNFSeConsultaLoteRpsResponse semEsquema;
  semEsquema.ArquivoEnvio = valido;
  EXPECT_EQ(ExceptionMessage([&] { p->ConferirSchema(semEsquema, TMetodo::tmConsultarLote); }), "");
  ASSERT_EQ(semEsquema.Erros.Count(), 1);
  EXPECT_EQ(semEsquema.Erros[0]->Codigo, "X800");
  EXPECT_GT(semEsquema.Erros[0]->Descricao.size(), std::string("Erro de Validação: ").size());

  // Without validation no namespace is set and nothing is checked.
  nfse.SSL().NameSpaceURI = "antes";
  p->ConfigSchemas().Validar = false;
  TNFSeConsultaLoteRpsResponse semValidar;
  semValidar.ArquivoEnvio = "<nada/>";
  p->ConferirSchema(semValidar, TMetodo::tmConsultarLote);
  EXPECT_EQ(semValidar.Erros.Count(), 0);
  EXPECT_EQ(nfse.SSL().NameSpaceURI, "antes");
}

// ---- Saved documents ----------------------------------------------------------------------------------

TEST_F(ProvedorNFSe, SaversNameTheirFilesInsideTheirFolders) {
  auto p = Provedor(4300001);
  const std::string nota = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nfse><Numero>12</Numero></Nfse>";
  p->GravarNfseComNome("12", nota);
  const fs::path notas = fs::path(nfse.Configuracoes().Arquivos().GetPathNFSe());
  EXPECT_EQ(ReadFileBytes(notas / "12-nfse.xml"), nota);

  p->ConfigGeral().FormatoArqNota = TFormatoArq::tfaJson;
  p->GravarNfseComNome("13", nota);
  EXPECT_EQ(ReadFileBytes(notas / "13-nfse.json"), "<Nfse><Numero>12</Numero></Nfse>");

  // A returned identifier cannot lead the file out of its folder.
  p->GravarNfseComNome("../../fora", nota);
  EXPECT_TRUE(fs::exists(notas / "fora-nfse.json"));
  EXPECT_FALSE(fs::exists(pasta / "fora-nfse.json"));

  const std::string evento =
      p->GravarArquivoEvento("ev/../101101", "<?xml version=\"1.0\"?><evento>ação</evento>");
  EXPECT_EQ(fs::path(evento).filename(), "ev.101101.xml");
  EXPECT_EQ(ReadFileBytes(evento), "<?xml version=\"1.0\"?><evento>ação</evento>");
  p->ConfigGeral().FormatoArqEvento = TFormatoArq::tfaTxt;
  const std::string cancelamento = p->GravarArquivoCancelamento("can-12", "<Pedido>Duplicação</Pedido>");
  EXPECT_EQ(fs::path(cancelamento).filename(), "can-12.txt");
  EXPECT_EQ(ReadFileBytes(cancelamento), rtl::Utf8ToCp1252("<Pedido>Duplicação</Pedido>"));

  // With saving off nothing is written but the PDF, and the names still come back.
  nfse.Configuracoes().Arquivos().Salvar = false;
  p->GravarNfseComNome("14", nota);
  EXPECT_FALSE(fs::exists(notas / "14-nfse.json"));
  EXPECT_EQ(fs::path(p->GravarArquivoEvento("15", "<e/>")).filename(), "15.txt");
  EXPECT_FALSE(fs::exists(fs::path(nfse.Configuracoes().Arquivos().GetPathEvento()) / "15.txt"));
  p->GravarPdfNfse("14", "%PDF-1.4 corpo");
  EXPECT_EQ(ReadFileBytes(notas / "14-nfse.pdf"), "%PDF-1.4 corpo");
}

// ---- Codes of the enumerations ---------------------------------------------------------------------------

template <class E>
std::string Lido(E valor, bool ok) {
  return std::to_string(static_cast<int>(valor)) + (ok ? "" : " (não achado)");
}

TEST_F(ProvedorNFSe, TheCodesOfTheCommonLayout) {
  auto p = Provedor(4300001);
  IOrvoNFSeXProvider& i = *p;
  bool ok = false;
  const auto L = [&](auto valor) { return Lido(valor, ok); };
  struct Caso {
    const char* nome;
    std::string obtido, esperado;
  };
  const Caso casos[] = {
      {"SituacaoLoteRpsToStr", i.SituacaoLoteRpsToStr(TSituacaoLoteRps::sLoteProcessadoSucesso), "4"},
      {"SituacaoLoteRpsToStr sem código", i.SituacaoLoteRpsToStr(TSituacaoLoteRps::sLoteValidado), ""},
      {"StrToSituacaoLoteRps", L(i.StrToSituacaoLoteRps(ok, "3")), Lido(TSituacaoLoteRps::sLoteProcessadoErro, true)},
      {"SituacaoLoteRpsToDescr", i.SituacaoLoteRpsToDescr(TSituacaoLoteRps::sLoteNaoRecibo), "Lote Não Recebido"},
      {"SimNaoToStr", i.SimNaoToStr(TnfseSimNao::snNao), "2"},
      {"StrToSimNao vazio", L(i.StrToSimNao(ok, "")), Lido(TnfseSimNao::snNao, true)},
      {"StrToSimNao S", L(i.StrToSimNao(ok, "S")), Lido(TnfseSimNao::snSim, false)},
      {"SimNaoDescricao", i.SimNaoDescricao(TnfseSimNao::snNao), "Não"},
      {"SimNaoOpcToStr", i.SimNaoOpcToStr(TnfseSimNaoOpc::snoNenhum), ""},
      {"StrToSimNaoOpc", L(i.StrToSimNaoOpc(ok, "2")), Lido(TnfseSimNaoOpc::snoNao, true)},
      {"RegimeEspecialTributacaoToStr", i.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retNenhum), ""},
      {"RegimeEspecialTributacaoToStr 14", i.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retOutros), "14"},
      {"StrToRegimeEspecialTributacao vazio", L(i.StrToRegimeEspecialTributacao(ok, "")),
       Lido(TnfseRegimeEspecialTributacao::retNenhum, true)},
      {"StrToRegimeEspecialTributacao 15", L(i.StrToRegimeEspecialTributacao(ok, "15")),
       Lido(TnfseRegimeEspecialTributacao::retNenhum, false)},
      {"RegimeEspecialTributacaoDescricao",
       i.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retMicroempresarioIndividual),
       "5 - Microempresário Individual (MEI)"},
      {"SituacaoTributariaToStr", i.SituacaoTributariaToStr(TnfseSituacaoTributaria::stSubstituicao), "3"},
      {"StrToSituacaoTributaria", L(i.StrToSituacaoTributaria(ok, "")), Lido(TnfseSituacaoTributaria::stNenhum, true)},
      {"SituacaoTributariaDescricao", i.SituacaoTributariaDescricao(TnfseSituacaoTributaria::stNenhum), ""},
      {"ResponsavelRetencaoToStr", i.ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtIntermediario), "2"},
      {"StrToResponsavelRetencao vazio", L(i.StrToResponsavelRetencao(ok, "")),
       Lido(TnfseResponsavelRetencao::rtPrestador, true)},
      {"ResponsavelRetencaoDescricao", i.ResponsavelRetencaoDescricao(TnfseResponsavelRetencao::rtPrestador),
       "3 - Prestador"},
      {"NaturezaOperacaoDescricao no52", i.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no52),
       "9 - Tributacao No Municipio Sem Retenção de ISS"},
      {"NaturezaOperacaoDescricao no114", i.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no114),
       "104 - ISS devido para origem prestado outro Município"},
      {"NaturezaOperacaoDescricao no0", i.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no0), ""},
      {"TipoPessoaToStr", i.TipoPessoaToStr(TTipoPessoa::tpPJforaPais), "5"},
      {"StrToTipoPessoa", L(i.StrToTipoPessoa(ok, "9")), Lido(TTipoPessoa::tpPFNaoIdentificada, false)},
      {"ExigibilidadeISSToStr", i.ExigibilidadeISSToStr(TnfseExigibilidadeISS::exiISSFixo), "8"},
      {"StrToExigibilidadeISS", L(i.StrToExigibilidadeISS(ok, "4")), Lido(TnfseExigibilidadeISS::exiExportacao, true)},
      {"ExigibilidadeISSDescricao", i.ExigibilidadeISSDescricao(TnfseExigibilidadeISS::exiIsencao), "3 - Isenção"},
      {"TipoRPSToStr", i.TipoRPSToStr(TTipoRPS::trNone), "0"},
      {"StrToTipoRPS", L(i.StrToTipoRPS(ok, "0")), Lido(TTipoRPS::trNone, true)},
      {"SituacaoTribToStr", i.SituacaoTribToStr(TSituacaoTrib::tsImune), "im"},
      {"StrToSituacaoTrib", L(i.StrToSituacaoTrib(ok, "NT")), Lido(TSituacaoTrib::tsNaoTributada, true)},
      {"TributacaoToStr", i.TributacaoToStr(TTributacao::ttMEI), "M"},
      {"StrToTributacao", L(i.StrToTributacao(ok, "t")), Lido(TTributacao::ttTributavel, true)},
      {"TributacaoDescricao", i.TributacaoDescricao(TTributacao::ttExigibilidadeSusp), "K - Exigibilidade Susp.Dec.J/Proc.A"},
      {"TipoDeducaoToStr", i.TipoDeducaoToStr(TTipoDeducao::tdNenhum), "1"},
      {"TipoDeducaoToStr sem código", i.TipoDeducaoToStr(TTipoDeducao::tdSubEmpreitada), ""},
      {"StrToTipoDeducao", L(i.StrToTipoDeducao(ok, "3")), Lido(TTipoDeducao::tdPercentual, true)},
      {"DeducaoPorToStr", i.DeducaoPorToStr(TDeducaoPor::dpValor), "Valor"},
      {"StrToDeducaoPor", L(i.StrToDeducaoPor(ok, "percentual")), Lido(TDeducaoPor::dpPercentual, true)},
      {"TipoTributacaoRPSToStr", i.TipoTributacaoRPSToStr(TTipoTributacaoRPS::ttExpServicos), "P"},
      {"StrToTipoTributacaoRPS", L(i.StrToTipoTributacaoRPS(ok, "V")), Lido(TTipoTributacaoRPS::ttTribforaMunSuspensa, true)},
      {"CondicaoPagToStr crédito", i.CondicaoPagToStr(TnfseCondicaoPagamento::cpCartaoCredito), "5"},
      {"CondicaoPagToStr débito", i.CondicaoPagToStr(TnfseCondicaoPagamento::cpCartaoDebito), "4"},
      {"CondicaoPagToStr PIX", i.CondicaoPagToStr(TnfseCondicaoPagamento::cpPIX), ""},
      {"StrToCondicaoPag", L(i.StrToCondicaoPag(ok, "")), Lido(TnfseCondicaoPagamento::cpAVista, false)},
      {"StatusRPSToStr", i.StatusRPSToStr(TStatusRPS::srCancelado), "2"},
      {"StrToStatusRPS", L(i.StrToStatusRPS(ok, "1")), Lido(TStatusRPS::srNormal, true)},
      {"tpDedRedToStr", i.tpDedRedToStr(TtpDedRed::drOutrasDeducoes), "99"},
      {"StrTotpDedRed", L(i.StrTotpDedRed(ok, "9")), Lido(TtpDedRed::drProfissionalParceiro, true)},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.obtido, c.esperado) << c.nome;
}

TEST(MensagensProvedor, CodesAndTexts) {
  EXPECT_STREQ(Cod001, "X001");
  EXPECT_STREQ(Desc001, "Serviço não implementado pelo Provedor.");
  EXPECT_STREQ(Desc202, "Lista de NFSe não encontrada! (ListaNfse)");
  EXPECT_STREQ(Desc999, "Erro de Conexão: ");
  EXPECT_STREQ(Desc800, "Erro de Validação: ");
}

}  // namespace
}  // namespace orvo::nfse::teste
