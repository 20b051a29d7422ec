// The ISSRecife and ISSRio providers against their cities on the loopback service, the component
// reading a municipality table that names them: the operation elements with "inputXML", the unit
// send (its namespace as each city takes it, its limits, its reply), the batch, the writers'
// values, the messages listed twice read once, and the cities' checks of schema and signature.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/issrecife/nfse_provider_issrecife.h"
#include "nfse/providers/issrio/nfse_provider_issrio.h"
#include "nfse/providers/nfse_cidade_inputxml_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace inputxml {

using orvo::testing::LocalDoNameSpace;

const std::string kAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

// A city as the tests know it: its own copy of its namespaces and schemas.
struct CidadeInputXml {
  const char* provedor;
  const char* codigoIBGE;
  const char* nome;
  const char* uf;
  const char* servico;  // the service namespace (the SOAP actions' base)
  const char* esquema;  // the unit request's schema namespace
  const char* pasta;    // the schema folder of the shared data
  const char* arquivoUnitario;
};
const CidadeInputXml kRecife{"ISSRecife", "2611606", "Recife", "PE", "http://nfse.recife.pe.gov.br/",
                             "http://nfse.recife.pe.gov.br/wsnacional/xsd/1/nfse_recife_v01.xsd", "ISSRecife",
                             "nfse_recife_v01.xsd"};
const CidadeInputXml kRio{"ISSRio", "3304557", "Rio de Janeiro", "RJ", "http://notacarioca.rio.gov.br/",
                          "http://notacarioca.rio.gov.br/WSNacional/XSD/1/nfse_pcrj_v01.xsd", "ISSRio",
                          "nfse_pcrj_v01.xsd"};

std::string CaminhoInputXml(const CidadeInputXml& c, const std::string& chave) {
  return std::string("/") + c.provedor + "/" + chave;
}

// The operation as the city takes it: the request element in the service namespace, the message
// escaped in "inputXML", checked against the city's schema (the unit request against the city's
// own, every other message against the layout's types), the cancellation signed where the city
// signs it.
OperacaoDaCidade DaCidadeInputXml(const CidadeInputXml& c, const std::string& chave) {
  const fs::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / c.pasta;
  return OperacaoInputXmlDaCidade(CaminhoInputXml(c, chave), chave, c.servico,
                                  chave == "GerarNFSe" ? pasta / c.arquivoUnitario : pasta / "tipos_nfse_v01.xsd",
                                  chave == "CancelarNFSe" && std::string(c.provedor) == "ISSRio");
}

// A note of the test company in the city: a taker whose name carries an ampersand, no PIS.
void PreencherNotaInputXml(TNFSe& n, const std::string& numero, const CidadeInputXml& c) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.IncentivadorCultural = TnfseSimNao::snNao;
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.ValorIss = 50;
  n.Servico.Valores.BaseCalculo = 1000;
  n.Servico.Valores.Aliquota = 5;
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoTributacaoMunicipio = "010701";
  n.Servico.Discriminacao = "Suporte mensal";
  n.Servico.CodigoMunicipio = c.codigoIBGE;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.RazaoSocial = "A & B Comercio";
}

std::string CompNfseInputXml(const std::string& numero, const std::string& rps) {
  return CompNfseAbrasf1("", numero, rps, "11222333000181");
}

std::string RespostaUnitaria(const std::string& conteudo) {
  return "<GerarNfseResposta xmlns=\"" + kAbrasf1 + "\">" + conteudo + "</GerarNfseResposta>";
}

using Erros = std::vector<std::pair<std::string, std::string>>;

class CidadeInputXmlNaPrefeitura : public ::testing::Test {
 protected:
  // A fresh component of a shop of the city (the component reads its municipality table once), its
  // messages checked against the layout's types as the city publishes them; with `semValidar`, not
  // checked by the component at all (see the unit send).
  void Preparar(const CidadeInputXml& c, bool semValidar = false) {
    cidadeAtual = &c;
    componente = std::make_unique<TOrvoNFSeX>();
    TabelaMunicipal t;
    t.provedor = c.provedor;
    t.codigoIBGE = c.codigoIBGE;
    t.nome = c.nome;
    t.uf = c.uf;
    for (const auto& o : kOperacoesInputXmlCidade) {
      t.homologacao[o.chave] = cidade.Url(CaminhoInputXml(c, o.chave));
      t.producao[o.chave] = cidade.Url(CaminhoInputXml(c, o.chave));
    }
    PrepararComponenteMunicipal(nfse(), pasta.path(), GravarTabelaMunicipal(pasta.path() / "municipios.ini", t),
                                std::stoi(c.codigoIBGE), "12345", dfe::TOrvoTipoAmbiente::taHomologacao,
                                orvo::testing::TestPkiDir() / "ca.pem", orvo::testing::TestPkiDir() / "company.pfx");
    nfse().Configuracoes().Geral().ConsultaAposCancelar = false;
    const fs::path origem = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / c.pasta;
    const fs::path esquemas = pasta.path() / (std::string("esquemas-") + c.provedor);
    if (!fs::exists(esquemas)) {
      fs::create_directories(esquemas);
      // Rio's folder as the program folder links it: Rio's own schema (its unit request, the
      // layout's types imported) as "nfse.xsd"; Recife's types alone.
      if (std::string(c.provedor) == "ISSRio") {
        fs::create_symlink(origem / "nfse_pcrj_v01.xsd", esquemas / "nfse.xsd");
        fs::create_symlink(origem / "tipos_nfse_v01.xsd", esquemas / "tipos_nfse_v01.xsd");
      } else {
        fs::create_symlink(origem / "tipos_nfse_v01.xsd", esquemas / "nfse.xsd");
      }
      fs::create_symlink(origem / "xmldsig-core-schema_v01.xsd", esquemas / "xmldsig-core-schema_v01.xsd");
    }
    nfse().Configuracoes().Geral().MontarPathSchema = false;
    nfse().Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");
    if (semValidar) dynamic_cast<TOrvoNFSeXProvider&>(*nfse().Provider()).ConfigSchemas().Validar = false;
  }
  TOrvoNFSeX& nfse() { return *componente; }
  void Oferecer(const std::string& chave, PrefeituraDeTeste::Resposta resposta) {
    cidade.Oferecer(DaCidadeInputXml(*cidadeAtual, chave), {std::move(resposta)});
  }
  void AdicionarNota(const std::string& numero) {
    PreencherNotaInputXml(nfse().NotasFiscais().New()->NFSe(), numero, *cidadeAtual);
  }
  static Erros ErrosDe(const TNFSeWebserviceResponse& r) {
    Erros e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  // The RPS the provider's writer makes of a note of the city.
  std::string Rps() {
    TNFSe n;
    PreencherNotaInputXml(n, "7", *cidadeAtual);
    return DocumentoDoEscritor(nfse(), n);
  }

  const CidadeInputXml* cidadeAtual = nullptr;
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> componente;
};

// ---- Envelopes ----------------------------------------------------------------------------------------------

// Each city's request element declares its service namespace, holds the message escaped in
// "inputXML" (a taker "A & B" intact), takes no header; the action is the namespace and the name.
TEST_F(CidadeInputXmlNaPrefeitura, TheRequestElementHoldsTheEscapedMessage) {
  for (const CidadeInputXml* c : {&kRecife, &kRio}) {
    SCOPED_TRACE(c->provedor);
    Preparar(*c);
    cidade.Servico.ClearRequests();
    cidade.ResponderCru(CaminhoInputXml(*c, "ConsultarLote"), orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
    std::unique_ptr<TOrvoNFSeXWebservice> ws;
    if (c == &kRecife)
      ws = std::make_unique<TOrvoNFSeXWebserviceISSRecife>(nfse(), TMetodo::tmConsultarLote,
                                                           cidade.Url(CaminhoInputXml(*c, "ConsultarLote")), "POST",
                                                           "text/xml");
    else
      ws = std::make_unique<TOrvoNFSeXWebserviceISSRio>(nfse(), TMetodo::tmConsultarLote,
                                                        cidade.Url(CaminhoInputXml(*c, "ConsultarLote")), "POST",
                                                        "text/xml");
    EXPECT_EQ(ws->ConsultarLote("<cab/>", "<m>A &amp; B</m>"), "<a>ok</a>");
    const auto pedidos = cidade.Servico.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body,
              std::string("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soapenv:Header/><soapenv:Body><ConsultarLoteRpsRequest xmlns=\"") +
                  c->servico +
                  "\"><inputXML>&lt;m&gt;A &amp;amp; B&lt;/m&gt;</inputXML></ConsultarLoteRpsRequest>"
                  "</soapenv:Body></soapenv:Envelope>");
    const auto g = orvo::testing::LerPedido(pedidos[0]);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(std::string(c->servico) + "ConsultarLoteRps"));
  }
}

// ---- Writers ----------------------------------------------------------------------------------------------

TEST_F(CidadeInputXmlNaPrefeitura, EachWriterWritesItsValues) {
  const struct {
    const CidadeInputXml* c;
    bool zerosEscritos;
  } casos[] = {{&kRecife, true}, {&kRio, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.c->provedor);
    Preparar(*caso.c);
    const std::string rps = Rps();
    EXPECT_EQ(rps.find("<ValorPis>0.00</ValorPis>") != std::string::npos, caso.zerosEscritos) << rps;
    // No schema of either city has "ValorTotalRecebido".
    EXPECT_EQ(rps.find("<ValorTotalRecebido>"), std::string::npos) << rps;
    EXPECT_NE(rps.find("<ItemListaServico>0107</ItemListaServico>"), std::string::npos) << rps;
    EXPECT_NE(rps.find("<Aliquota>0.0500</Aliquota>"), std::string::npos) << rps;
  }
}

// ---- The unit send -------------------------------------------------------------------------------------------

// Recife: the bytes sent declare the ABRASF 1.00 namespace as "ns2" and Recife's as the default;
// the request kept by the component keeps the ABRASF 1.00 declaration; the NFS-e of the list kept.
TEST_F(CidadeInputXmlNaPrefeitura, RecifesUnitRequestIsMovedIntoItsNamespaceOnlyOnTheWire) {
  Preparar(kRecife, true);
  Oferecer("GerarNFSe", [](const std::string&) {
    return RespostaUnitaria("<ListaNfse>" + CompNfseInputXml("901", "7") + "</ListaNfse>");
  });
  AdicionarNota("7");
  nfse().Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDe(r), Erros{});
  const auto mensagens = cidade.Mensagens(CaminhoInputXml(kRecife, "GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<GerarNfseEnvio xmlns:ns2=\"" + kAbrasf1 + "\" xmlns=\"" + kRecife.esquema +
                                   "\"><Rps><InfRps xmlns=\"" + kAbrasf1 + "\" Id=",
                               0),
            0u)
      << mensagens[0];
  EXPECT_EQ(r.ArquivoEnvio.rfind("<GerarNfseEnvio xmlns=\"" + kAbrasf1 + "\">", 0), 0u) << r.ArquivoEnvio;
  EXPECT_NE(mensagens[0].find("A &amp; B Comercio"), std::string::npos);
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  EXPECT_NE(nfse().NotasFiscais().Items(0)->XmlNfse().find("<Numero>901</Numero>"), std::string::npos);
}

// Rio: the request in Rio's namespace and every "InfRps" declaring the ABRASF 1.00 one, as Rio's
// schema takes it, checked by the component against that schema as sent; the NFS-e is the root's
// own "CompNfse".
TEST_F(CidadeInputXmlNaPrefeitura, RiosUnitRequestIsInItsNamespaceWithEachRpsInTheLayouts) {
  Preparar(kRio);
  Oferecer("GerarNFSe", [](const std::string&) { return RespostaUnitaria(CompNfseInputXml("902", "7")); });
  AdicionarNota("7");
  nfse().Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDe(r), Erros{});
  const auto mensagens = cidade.Mensagens(CaminhoInputXml(kRio, "GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind(std::string("<GerarNfseEnvio xmlns=\"") + kRio.esquema + "\"><Rps><InfRps xmlns=\"" +
                                   kAbrasf1 + "\" Id=",
                               0),
            0u)
      << mensagens[0];
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  EXPECT_NE(nfse().NotasFiscais().Items(0)->XmlNfse().find("<Numero>902</Numero>"), std::string::npos);
}

// The move into the city's namespace changes the markup alone: a text holding the same words as
// the declaration, or as the tag, is sent as it was written.
TEST(MensagemUnitariaNoNameSpaceDaCidade, ChangesTheMarkupAlone) {
  const std::string ns = "urn:layout", cidade = "xmlns=\"urn:cidade\"";
  const struct {
    std::string mensagem, enviada;
  } casos[] = {
      {"<G xmlns=\"urn:layout\"><Rps><InfRps Id=\"r1\"><D>a</D></InfRps></Rps></G>",
       "<G xmlns=\"urn:cidade\"><Rps><InfRps xmlns=\"urn:layout\" Id=\"r1\"><D>a</D></InfRps></Rps></G>"},
      {"<?xml version=\"1.0\"?><G xmlns=\"urn:layout\"><Rps><InfRps Id=\"r1\"/></Rps></G>",
       "<?xml version=\"1.0\"?><G xmlns=\"urn:cidade\"><Rps><InfRps xmlns=\"urn:layout\" Id=\"r1\"/></Rps></G>"},
      {"<G xmlns=\"urn:layout\"><Rps><InfRps Id=\"r1\"><D>xmlns=\"urn:layout\" &lt;InfRps Id=</D></InfRps></Rps></G>",
       "<G xmlns=\"urn:cidade\"><Rps><InfRps xmlns=\"urn:layout\" Id=\"r1\"><D>xmlns=\"urn:layout\" &lt;InfRps "
       "Id=</D></InfRps></Rps></G>"},
  };
  for (const auto& c : casos) EXPECT_EQ(MensagemUnitariaNoNameSpaceDaCidade(c.mensagem, ns, cidade), c.enviada);
}

// The unit replies each city reads its own way, the messages of both lists read once. (The unit
// request is checked before it moves into the city's namespace, and no schema the cities publish
// holds it in the layout's: the component does not check it in these tests; the city does.)
TEST_F(CidadeInputXmlNaPrefeitura, TheUnitRepliesAreReadEachItsWay) {
  const std::string mensagem =
      "<MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado</Mensagem></MensagemRetorno>";
  const struct {
    const char* caso;
    const CidadeInputXml* c;
    std::string conteudo;
    Erros erros;
  } casos[] = {
      {"Recife, no list", &kRecife, CompNfseInputXml("1", "7"),
       {{"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}},
      {"Recife, an empty list", &kRecife, "<ListaNfse/>", {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"Rio, the NFS-e under a list", &kRio, "<ListaNfse>" + CompNfseInputXml("1", "7") + "</ListaNfse>",
       {{"X203", "Não foi retornado nenhuma NFSe."}}},
      {"Rio, a message in the batch list only", &kRio,
       "<ListaMensagemRetornoLote>" + mensagem + "</ListaMensagemRetornoLote>",
       {{"E10", "RPS ja informado"}, {"X203", "Não foi retornado nenhuma NFSe."}}},
      {"Recife, the same message in both lists", &kRecife,
       "<ListaMensagemRetorno>" + mensagem + "</ListaMensagemRetorno><ListaMensagemRetornoLote>" + mensagem +
           "</ListaMensagemRetornoLote>",
       {{"E10", "RPS ja informado"}, {"X202", "Lista de NFSe não encontrada! (ListaNfse)"}}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Preparar(*caso.c, true);
    const std::string conteudo = caso.conteudo;
    Oferecer("GerarNFSe", [conteudo](const std::string&) { return RespostaUnitaria(conteudo); });
    AdicionarNota("7");
    nfse().Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(ErrosDe(nfse().WebService().Emite()), caso.erros);
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  }
}

// Without notes, or with more than the unit maximum, nothing is built or sent.
TEST_F(CidadeInputXmlNaPrefeitura, TheUnitLimitsStopTheSendBeforeAnything) {
  for (const CidadeInputXml* c : {&kRecife, &kRio}) {
    SCOPED_TRACE(c->provedor);
    Preparar(*c);
    nfse().NotasFiscais().Clear();
    nfse().Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(ErrosDe(nfse().WebService().Emite()), (Erros{{"X002", "Nenhum RPS adicionado ao componente."}}));
    AdicionarNota("7");
    AdicionarNota("8");
    nfse().Emitir("1", TmodoEnvio::meUnitario, false);
    EXPECT_EQ(ErrosDe(nfse().WebService().Emite()),
              (Erros{{"X003", "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"}}));
    EXPECT_TRUE(cidade.NadaRecebido());
  }
}

// ---- The batch and the cancellation ---------------------------------------------------------------------------

// The asynchronous batch goes as the layout's message in "RecepcionarLoteRpsRequest".
TEST_F(CidadeInputXmlNaPrefeitura, TheBatchGoesAsTheLayoutsMessage) {
  for (const CidadeInputXml* c : {&kRecife, &kRio}) {
    SCOPED_TRACE(c->provedor);
    Preparar(*c);
    nfse().NotasFiscais().Clear();
    Oferecer("Recepcionar", [](const std::string&) {
      return "<EnviarLoteRpsResposta xmlns=\"" + kAbrasf1 +
             "\"><NumeroLote>3</NumeroLote><DataRecebimento>2026-12-14T10:31:00</DataRecebimento>"
             "<Protocolo>P77</Protocolo></EnviarLoteRpsResposta>";
    });
    Oferecer("ConsultarSituacao", [](const std::string&) {
      return "<ConsultarSituacaoLoteRpsResposta xmlns=\"" + kAbrasf1 +
             "\"><NumeroLote>3</NumeroLote><Situacao>2</Situacao></ConsultarSituacaoLoteRpsResposta>";
    });
    AdicionarNota("7");
    nfse().Emitir("3", TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(ErrosDe(nfse().WebService().Emite()), Erros{});
    EXPECT_EQ(nfse().WebService().Emite().Protocolo, "P77");
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  }
}

// Rio signs its cancellation and the city verifies it; the confirmation is read.
TEST_F(CidadeInputXmlNaPrefeitura, RiosCancellationIsSignedAndConfirmed) {
  Preparar(kRio);
  Oferecer("CancelarNFSe", [](const std::string& m) {
    const size_t a = m.find("<Pedido"), b = m.find("</Pedido>");
    return "<CancelarNfseResposta xmlns=\"" + kAbrasf1 + "\"><Cancelamento><Confirmacao Id=\"C1\">" +
           m.substr(a, b + 9 - a) +
           "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2026-12-15T09:00:00</DataHora>"
           "</InfConfirmacaoCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>";
  });
  TInfCancelamento inf;
  inf.NumeroNFSe = "902";
  inf.CodCancelamento = "1";
  nfse().CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDe(r), Erros{});
  EXPECT_EQ(r.RetCancelamento().Situacao, "Cancelado");
  const auto mensagens = cidade.Mensagens(CaminhoInputXml(kRio, "CancelarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Signature"), std::string::npos);
}

// ---- The provider table ---------------------------------------------------------------------------------------

TEST(InputXmlNoGerenciador, EveryVersionGivesTheCitysProvider) {
  ConferirProvedorEmTodasAsVersoes<TOrvoNFSeProviderISSRecife>(TnfseProvedor::proISSRecife);
  ConferirProvedorEmTodasAsVersoes<TOrvoNFSeProviderISSRio>(TnfseProvedor::proISSRio);
}

}  // namespace inputxml
}  // namespace
}  // namespace orvo::nfse::teste
