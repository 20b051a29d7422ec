// The provider kit and the city stand-in together: a table client over the SOAP transports with
// every packing, read back by the city byte for byte; the action as each SOAP version carries it;
// the certificate seen on each port; the signatures the city verifies; the clean-up steps.
#include "nfse/providers/nfse_provider_kit.h"

#include <gtest/gtest.h>

#include <functional>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/fiorilli/nfse_provider_fiorilli.h"
#include "nfse/providers/fisco/nfse_provider_fisco.h"
#include "nfse/providers/futurize/nfse_provider_futurize.h"
#include "nfse/providers/gestaoiss/nfse_provider_gestaoiss.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace kit {

using orvo::testing::LocalDoNameSpace;

// A message holding an escaped ampersand and "<", quotes and a "]]>".
const std::string kMensagem = "<m t=\"]]>\" q='\"'>A &amp; B &lt; C \" ]]&gt;</m>";
const std::string kCabecalho = "<c v=\"1\">A &amp; B</c>";

struct CasoEmpacotamento {
  const char* nome;
  TEmpacotamento empacotamento;
  Embalagem embalagem;
  std::string raiz;  // the root the city puts back around root-less content
};

class KitNaPrefeitura : public ::testing::Test {
 protected:
  KitNaPrefeitura() {
    auto& c = nfse.Configuracoes();
    c.WebServices().SetTimeOut(5000);
    c.WebServices().SetArquivoCA((orvo::testing::TestPkiDir() / "ca.pem").string());
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    dfe::teste::PrepararAssinaturaDeTeste(c);
  }
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

template <class TTransporte>
std::string Chamar(TOrvoNFSeX& nfse, const std::string& url, const TTabelaCliente& tabela) {
  TOrvoNFSeXWebserviceTabelado<TTransporte> cliente(nfse, TMetodo::tmConsultarNFSe, url, "POST", "text/xml", tabela,
                                                    " xmlns:p=\"urn:cidade\"");
  return cliente.ConsultarNFSe(kCabecalho, kMensagem);
}

TEST_F(KitNaPrefeitura, EveryPackingComesOutOfTheCityByteForByte) {
  const CasoEmpacotamento casos[] = {
      {"escaped", TEmpacotamento::Escapado, Embalagem::Escapado, ""},
      {"CDATA", TEmpacotamento::CDATA, Embalagem::CDATA, ""},
      {"raw elements", TEmpacotamento::Elementos, Embalagem::Elementos, ""},
      {"root-less", TEmpacotamento::SemRaiz, Embalagem::SemRaiz, "m t=\"]]>\" q='\"'"},
  };
  for (const int versao : {11, 12})
    for (const CasoEmpacotamento& c : casos) {
      SCOPED_TRACE(std::string(c.nome) + " SOAP " + std::to_string(versao));
      cidade.Servico.ClearRequests();
      const std::string caminho = "/cidade/" + std::to_string(versao);
      cidade.ResponderCru(caminho, orvo::testing::RespostaCrua("text/xml", "<a/>"));
      const TOperacaoCliente ops[] = {{TMetodo::tmConsultarNFSe, "p:ConsultarNfse", TLocalNameSpace::Elemento,
                                       "ConsultarNfse", "cabec", "dados", c.empacotamento, {"r"}}};
      const TTabelaCliente tabela{ops, "urn:cidade/", {}};
      if (versao == 11)
        Chamar<TOrvoNFSeXWebserviceSoap11>(nfse, cidade.UrlSemCertificado(caminho), tabela);
      else
        Chamar<TOrvoNFSeXWebserviceSoap12>(nfse, cidade.UrlSemCertificado(caminho), tabela);
      const auto pedidos = cidade.Servico.Requests();
      ASSERT_EQ(pedidos.size(), 1u);
      std::string motivo;
      EXPECT_EQ(orvo::testing::Desempacotar(pedidos[0], {"dados", c.embalagem, c.raiz}, motivo), kMensagem);
      EXPECT_EQ(motivo, "");
      if (c.empacotamento != TEmpacotamento::SemRaiz) {
        EXPECT_EQ(orvo::testing::DesempacotarCabecalho(pedidos[0], "cabec", c.embalagem, motivo), kCabecalho);
        EXPECT_EQ(motivo, "");
      }
      const auto g = orvo::testing::LerPedido(pedidos[0]);
      EXPECT_EQ(g.versaoSoap, versao);
      EXPECT_EQ(g.elemento, "p:ConsultarNfse");
      EXPECT_EQ(g.localNameSpace, LocalDoNameSpace::NoElemento);
      if (versao == 11) {
        EXPECT_EQ(g.soapAction, std::optional<std::string>("urn:cidade/ConsultarNfse"));
      } else {
        EXPECT_EQ(g.soapAction, std::nullopt);
        EXPECT_EQ(g.acaoNoConteudo, "urn:cidade/ConsultarNfse");
      }
    }
}

// An empty SOAP 1.1 action is present and empty; the declaration on the envelope when the row says
// so; no certificate on the plain TLS port.
TEST_F(KitNaPrefeitura, TheEmptyActionTheEnvelopeDeclarationAndThePlainPort) {
  cidade.ResponderCru("/plana", orvo::testing::RespostaCrua("text/xml", "<a/>"));
  const TOperacaoCliente ops[] = {{TMetodo::tmConsultarNFSe, "p:ConsultarNfse", TLocalNameSpace::Envelope, "", "",
                                   "", TEmpacotamento::Elementos, {"r"}}};
  const TTabelaCliente tabela{ops, "", {}};
  Chamar<TOrvoNFSeXWebserviceSoap11>(nfse, cidade.UrlSemCertificado("/plana"), tabela);
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  const auto g = orvo::testing::LerPedido(pedidos[0]);
  EXPECT_EQ(g.soapAction, std::optional<std::string>(""));
  EXPECT_EQ(g.localNameSpace, LocalDoNameSpace::NoEnvelope);
  EXPECT_EQ(g.declaracoesEnvelope, (std::vector<std::string>{"xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"",
                                                             "xmlns:p=\"urn:cidade\""}));
  EXPECT_EQ(g.sujeitoCertificado, "");
  std::string motivo;
  EXPECT_EQ(orvo::testing::Desempacotar(pedidos[0], {"", Embalagem::Elementos, ""}, motivo), kMensagem);
}

// The carriers other than SOAP children, as the city reads them: a JSON member with a gzip+Base64
// payload, an RPC string parameter, the SOAP Header's content and the segments of a GET path give
// the message back byte for byte; a carrier the city cannot read says why.
TEST_F(KitNaPrefeitura, TheOtherCarriersGiveTheMessageBackOrSayWhy) {
  const std::string envelope11 = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";
  const auto rpc = [&](const std::string& parametro) {
    return envelope11 + "<soapenv:Body><ns1:Enviar xmlns:ns1=\"urn:cidade\">" + parametro +
           "</ns1:Enviar></soapenv:Body></soapenv:Envelope>";
  };
  struct Caso {
    const char* nome;
    std::function<std::string(std::string&)> ler;  // what the city takes out, the reason into the argument
    std::string esperado;
    bool recusado;
  };
  const std::string json = "{\"cabecalho\":\"v1\",\"xmlGZipB64\":\"" +
                           orvo::testing::Base64(orvo::testing::Gzip(kMensagem)) + "\"}";
  const Caso casos[] = {
      {"JSON gzip+Base64", [&](std::string& m) { return orvo::testing::MembroJsonCompactado(json, "xmlGZipB64", m); },
       kMensagem, false},
      {"JSON member missing", [&](std::string& m) { return orvo::testing::MembroJsonCompactado(json, "dps", m); }, "",
       true},
      {"JSON member not Base64",
       [&](std::string& m) { return orvo::testing::MembroJsonCompactado("{\"x\":\"abc\"}", "x", m); }, "", true},
      {"JSON member not gzip",
       [&](std::string& m) {
         return orvo::testing::MembroJsonCompactado("{\"x\":\"" + orvo::testing::Base64(kMensagem) + "\"}", "x", m);
       },
       "", true},
      {"RPC string parameter",
       [&](std::string& m) {
         return orvo::testing::ParametroRpc(
             rpc("<xmlEnvio xsi:type=\"xsd:string\">" + EscaparMensagem(kMensagem) + "</xmlEnvio>"), "xmlEnvio", m);
       },
       kMensagem, false},
      {"RPC parameter without its type",
       [&](std::string& m) {
         return orvo::testing::ParametroRpc(rpc("<xmlEnvio>" + EscaparMensagem(kMensagem) + "</xmlEnvio>"), "xmlEnvio", m);
       },
       "", true},
      {"RPC parameter with a bare ampersand",
       [&](std::string& m) {
         return orvo::testing::ParametroRpc(rpc("<xmlEnvio xsi:type=\"xsd:string\">A & B</xmlEnvio>"), "xmlEnvio", m);
       },
       "", true},
      {"SOAP Header content",
       [&](std::string&) {
         return orvo::testing::ConteudoDoHeaderSoap(envelope11 + "<soapenv:Header>" + kCabecalho +
                                                    "</soapenv:Header><soapenv:Body/></soapenv:Envelope>");
       },
       kCabecalho, false},
  };
  for (const Caso& c : casos) {
    std::string motivo;
    EXPECT_EQ(c.ler(motivo), c.esperado) << c.nome;
    EXPECT_EQ(!motivo.empty(), c.recusado) << c.nome << ": " << motivo;
  }

  // A GET whose path carries a key with a slash, an ampersand, a quote and "]]>", percent-encoded.
  cidade.ResponderCru("/nfse/consulta/*", orvo::testing::RespostaCrua("application/json", "{}"));
  const auto r = orvo::testing::RunCommand("curl -s -o /dev/null '" + cidade.Servico.HttpUrl("/nfse/consulta/") +
                                               "A%20%26%20B%2F%22%5D%5D%3E/eventos'",
                                           true);
  ASSERT_EQ(r.status, 0) << r.output;
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(orvo::testing::LerPedido(pedidos[0]).metodo, "GET");
  EXPECT_EQ(orvo::testing::SegmentosDoCaminho(pedidos[0]),
            (std::vector<std::string>{"nfse", "consulta", "A & B/\"]]>", "eventos"}));
}

// Signatures by an "id" or "ID" attribute and over the whole document verify; a changed character
// does not.
TEST(AssinaturasNaPrefeitura, EachReferenceFormVerifiesAndAChangeFails) {
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  struct Caso {
    const char* nome;
    std::string xml, inf, idAttr;
  };
  const Caso casos[] = {
      {"id", "<Envio xmlns=\"urn:x\"><Inf id=\"a1\"><N>1</N></Inf></Envio>", "Inf", "id"},
      {"ID", "<Envio xmlns=\"urn:x\"><Inf ID=\"a1\"><N>1</N></Inf></Envio>", "Inf", "ID"},
      {"whole document", "<Envio xmlns=\"urn:x\"><Inf><N>1</N></Inf></Envio>", "Inf", "Id"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string assinado = ssl.Assinar(c.xml, "Envio", c.inf, "", "", "", c.idAttr, "");
    EXPECT_EQ(orvo::testing::ConferirAssinaturas(assinado), "");
    std::string mudado = assinado;
    mudado.replace(mudado.find("<N>1</N>"), 8, "<N>2</N>");
    EXPECT_NE(orvo::testing::ConferirAssinaturas(mudado), "");
  }
}

// A batch's signature covers the signatures of the documents inside it: every one verifies, and
// a change inside a document fails both the document's and the batch's.
TEST(AssinaturasNaPrefeitura, ABatchSignatureOverSignedDocumentsVerifies) {
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  const auto semDeclaracao = [](std::string xml) {
    const size_t fim = xml.rfind("?>", xml.find('<', 1));
    return xml.starts_with("<?") && fim != std::string::npos ? xml.substr(fim + 2) : xml;
  };
  std::string lista;
  for (const char* id : {"r1", "r2"})
    lista += semDeclaracao(ssl.Assinar(std::string("<Rps xmlns=\"urn:x\"><Inf Id=\"") + id + "\"><N>" + id +
                                           "</N></Inf></Rps>",
                                       "Rps", "Inf", "", "", "", "Id", ""));
  const std::string lote = ssl.Assinar("<Envio xmlns=\"urn:x\"><Lote Id=\"l1\"><Lista>" + lista + "</Lista></Lote></Envio>",
                                       "Envio", "Lote", "", "", "", "Id", "");
  size_t referencias = 0;
  for (size_t p = lote.find("URI=\"#"); p != std::string::npos; p = lote.find("URI=\"#", p + 1)) ++referencias;
  ASSERT_EQ(referencias, 3u);
  EXPECT_EQ(orvo::testing::ConferirAssinaturas(lote), "");
  std::string mudado = lote;
  mudado.replace(mudado.find("<N>r1</N>"), 9, "<N>r9</N>");
  EXPECT_NE(orvo::testing::ConferirAssinaturas(mudado), "");
}

// The ABRASF 2.0x recipe: each operation's row from its name, the service base in front of the
// action, "xmlns:nfse" bound to it; a member's own list and base.
TEST(ReceitaAbrasf2, TheRowsOfTheRecipe) {
  const TTabelaAbrasf2 padrao;
  ASSERT_EQ(padrao.Tabela().Operacoes.size(), 10u);
  EXPECT_EQ(padrao.Tabela().AcaoBase, "http://nfse.abrasf.org.br");
  EXPECT_EQ(padrao.Declaracao(), " xmlns:nfse=\"http://nfse.abrasf.org.br\"");
  EXPECT_EQ(padrao.Tabela().Limpeza.size(), 5u);
  const TOperacaoCliente* gerar = OperacaoDaTabela(padrao.Tabela(), TMetodo::tmGerar);
  ASSERT_TRUE(gerar);
  EXPECT_EQ(gerar->Elemento, "nfse:GerarNfseRequest");
  EXPECT_EQ(gerar->LocalNameSpace, TLocalNameSpace::Envelope);
  EXPECT_EQ(gerar->Acao, "/GerarNfse");
  EXPECT_EQ(gerar->FilhoCabecalho, "nfseCabecMsg");
  EXPECT_EQ(gerar->FilhoDados, "nfseDadosMsg");
  EXPECT_EQ(gerar->Empacotamento, TEmpacotamento::Escapado);
  EXPECT_EQ(gerar->TagsResposta, (std::vector<std::string_view>{"outputXML", "GerarNfseResposta"}));
  EXPECT_FALSE(OperacaoDaTabela(padrao.Tabela(), TMetodo::tmConsultarSituacao));

  const TOperacaoAbrasf2 propria[] = {{TMetodo::tmCancelarNFSe, "CancelarNfseV2", "CancelarNfseResposta"}};
  const TTabelaAbrasf2 membro(propria, LimpezaAbrasf2(), "urn:cidade");
  ASSERT_EQ(membro.Tabela().Operacoes.size(), 1u);
  EXPECT_EQ(membro.Tabela().AcaoBase, "urn:cidade");
  EXPECT_EQ(membro.Tabela().Operacoes[0].Elemento, "nfse:CancelarNfseV2Request");
  EXPECT_EQ(membro.Declaracao(), " xmlns:nfse=\"urn:cidade\"");
}

// The clean-up steps, each on its own.
TEST(LimpezaDaResposta, EachStep) {
  struct Caso {
    const char* nome;
    TPassoLimpeza passo;
    std::string entrada, saida;
  };
  const Caso casos[] = {
      {"line breaks between tags and marks", {TTipoPassoLimpeza::LimparQuebrasEMarcas}, "<a>\r\n\t<b>x<br>y</b>\n</a>",
       "<a><b>x;y</b></a>"},
      {"entities, read as UTF-8", {TTipoPassoLimpeza::TraduzirEntidades}, "&lt;a&gt;Ação &amp;amp;&lt;/a&gt;",
       "<a>Ação &amp;</a>"},
      // The escaped answer unpacked once; a text's own entities left to the reader.
      {"an answer inline keeps its texts' entities", {TTipoPassoLimpeza::TraduzirEntidades},
       "<r><Discriminacao>A &amp; B &lt;manutenção&gt; &amp;amp;</Discriminacao></r>",
       "<r><Discriminacao>A &amp; B &lt;manutenção&gt; &amp;amp;</Discriminacao></r>"},
      {"a text that looks like a tag is no message", {TTipoPassoLimpeza::TraduzirEntidades},
       "<r><x>&lt;Filial&gt;</x></r>", "<r><x>&lt;Filial&gt;</x></r>"},
      {"an answer escaped in an element, with its declaration", {TTipoPassoLimpeza::TraduzirEntidades},
       "<R><outputXML> &lt;?xml version=\"1.0\"?&gt;&lt;a&gt;A &amp;amp; B &amp;lt;C&amp;gt;&lt;/a&gt; </outputXML></R>",
       "<R><outputXML> <?xml version=\"1.0\"?><a>A &amp; B &lt;C&gt;</a> </outputXML></R>"},
      {"two answers escaped in one element", {TTipoPassoLimpeza::TraduzirEntidades},
       "<R>&lt;Outro/&gt;&lt;a&gt;ok&lt;/a&gt;</R>", "<R><Outro/><a>ok</a></R>"},
      {"an answer escaped twice, unpacked in turn", {TTipoPassoLimpeza::TraduzirEntidades},
       "<return>&lt;outputXML&gt;&amp;lt;a&amp;gt;x &amp;amp;amp; y&amp;lt;/a&amp;gt;&lt;/outputXML&gt;</return>",
       "<return><outputXML><a>x &amp; y</a></outputXML></return>"},
      {"CDATA and comments as they are", {TTipoPassoLimpeza::TraduzirEntidades},
       "<r><![CDATA[&lt;a&gt;&lt;/a&gt;]]><!-- &lt;b&gt;&lt;/b&gt; --></r>",
       "<r><![CDATA[&lt;a&gt;&lt;/a&gt;]]><!-- &lt;b&gt;&lt;/b&gt; --></r>"},
      {"a text's brackets escaped in an escaped answer stay", {TTipoPassoLimpeza::LimparQuebrasEMarcas},
       "&lt;a&gt;&#xD;\n&lt;b&gt;x &amp;lt;y&amp;gt;&lt;/b&gt;&lt;/a&gt;", "&lt;a&gt;&lt;b&gt;x &amp;lt;y&amp;gt;&lt;/b&gt;&lt;/a&gt;"},
      {"declaration", {TTipoPassoLimpeza::TirarPrologo}, "<?xml version=\"1.0\"?><a/>", "<a/>"},
      {"UTF-8 declaration, text kept", {TTipoPassoLimpeza::ReescreverUtf8},
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Ação</a>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ação</a>"},
      {"prefixes", {TTipoPassoLimpeza::LimparPrefixos}, "<ns3:a><tc:b/></ns3:a>", "<a><b/></a>"},
      {"rename with its marker", {TTipoPassoLimpeza::Renomear, "x:A", "x:B", "M"}, "<M><x:A/></M>", "<M><x:B/></M>"},
      {"no rename without it", {TTipoPassoLimpeza::Renomear, "x:A", "x:B", "M"}, "<N><x:A/></N>", "<N><x:A/></N>"},
      // A tag rename leaves a text, a comment, a CDATA section and a longer name that hold the words.
      {"tags of a local name renamed, their prefix kept", {TTipoPassoLimpeza::RenomearTags, "A", "B"},
       "<r><A x=\"1\">A e <A></A><ns2:A/><AB/><!-- <A> --><![CDATA[<A/>]]><A\n/></r>",
       "<r><B x=\"1\">A e <B></B><ns2:B/><AB/><!-- <A> --><![CDATA[<A/>]]><B\n/></r>"},
      {"tags of a qualified name renamed with its marker", {TTipoPassoLimpeza::RenomearTags, "x:A", "x:B", "M"},
       "<M><x:A>x:A</x:A><A/><y:A/></M>", "<M><x:B>x:A</x:B><A/><y:A/></M>"},
      {"no tag renamed without its marker", {TTipoPassoLimpeza::RenomearTags, "A", "B", "M"}, "<N><A/></N>",
       "<N><A/></N>"},
      {"a declaration out of the tags alone", {TTipoPassoLimpeza::SubstituirNasTags, " xmlns=\"u\"", ""},
       "<r xmlns=\"u\"><d> xmlns=\"u\"</d></r>", "<r><d> xmlns=\"u\"</d></r>"},
      {"both ends trimmed, the inside kept", {TTipoPassoLimpeza::Aparar}, "\r\n \t<a> x </a>\n\x01",
       "<a> x </a>"},
      {"accents made plain, a tab as a blank", {TTipoPassoLimpeza::RemoverAcentuacao},
       "<a>Não Ação\tÇé</a>", "<a>Nao Acao Ce</a>"},
  };
  for (const Caso& c : casos) EXPECT_EQ(AplicarPassoLimpeza(c.passo, c.entrada), c.saida) << c.nome;
}

// The line-break clean-up takes out the formatting between tags, at every depth of escaping, and
// leaves a text's own line breaks (raw or as references, as a city writes a description typed on
// two lines) to the reader.
TEST(LimpezaDaResposta, TheFormattingBetweenTagsGoesATextsLineBreaksStay) {
  struct Caso {
    const char* nome;
    std::string entrada, saida;
  };
  const Caso casos[] = {
      {"formatting of the reply", "<r>\r\n  <a>x</a>\n\t<b/>\r\n</r>\n", "<r>  <a>x</a><b/></r>"},
      {"formatting written as references", "<r>&#xD;\n<a>x</a>&#13;&#10;</r>", "<r><a>x</a></r>"},
      {"a raw break inside a text", "<r><Discriminacao>linha 1\nlinha 2</Discriminacao></r>",
       "<r><Discriminacao>linha 1\nlinha 2</Discriminacao></r>"},
      {"a carriage return as a reference inside a text",
       "<r>\n<Discriminacao>linha 1&#xD;\nlinha 2&#13;&#10;linha 3</Discriminacao>\n</r>",
       "<r><Discriminacao>linha 1&#xD;\nlinha 2&#13;&#10;linha 3</Discriminacao></r>"},
      {"a text's blanks at its ends are the text's", "<r><a> x\n</a></r>", "<r><a> x\n</a></r>"},
      {"the formatting of an escaped answer",
       "<return>\n  &lt;a&gt;\r\n  &lt;b&gt;x&lt;/b&gt;&#xD;\n&lt;/a&gt;\n</return>",
       "<return>  &lt;a&gt;  &lt;b&gt;x&lt;/b&gt;&lt;/a&gt;</return>"},
      {"a break inside a text of an escaped answer",
       "<return>&lt;a&gt;\n&lt;Discriminacao&gt;linha 1&#xD;\nlinha 2&lt;/Discriminacao&gt;&lt;/a&gt;</return>",
       "<return>&lt;a&gt;&lt;Discriminacao&gt;linha 1&#xD;\nlinha 2&lt;/Discriminacao&gt;&lt;/a&gt;</return>"},
      {"an answer escaped twice",
       "<return>&lt;o&gt;&amp;lt;a&amp;gt;\n&amp;lt;b&amp;gt;x\ny&amp;lt;/b&amp;gt;&amp;lt;/a&amp;gt;&lt;/o&gt;</return>",
       "<return>&lt;o&gt;&amp;lt;a&amp;gt;&amp;lt;b&amp;gt;x\ny&amp;lt;/b&amp;gt;&amp;lt;/a&amp;gt;&lt;/o&gt;</return>"},
      {"a text that ends in \">\" before one that starts with \"<\"",
       "<r><a>valor &gt;\n&lt; limite</a></r>", "<r><a>valor &gt;\n&lt; limite</a></r>"},
      {"the formatting of an answer in CDATA, its text kept",
       "<return><![CDATA[\n<a>\n<b>x\ny</b>\n</a>]]></return>", "<return><![CDATA[<a><b>x\ny</b></a>]]></return>"},
      {"the bare break marks of a text", "<a>x<br >y</br>z<br>w</a>", "<a>x;y;z;w</a>"},
      {"an answer that is one escaped text", "&lt;a&gt;\n&lt;b&gt;x\ny&lt;/b&gt;\n&lt;/a&gt;",
       "&lt;a&gt;&lt;b&gt;x\ny&lt;/b&gt;&lt;/a&gt;"},
      {"a comment as it is", "<r><!-- a\n<b> --></r>", "<r><!-- a\n<b> --></r>"},
  };
  for (const Caso& c : casos) EXPECT_EQ(LimparQuebrasEMarcasDaResposta(c.entrada), c.saida) << c.nome;
}

// The packing texts the city reads back: every markup character escaped, "&" first; "]]>" split.
TEST(EmpacotamentoDaMensagem, EscapedAndCData) {
  EXPECT_EQ(EscaparMensagem("<a q=\"'\">A &amp; B</a>"),
            "&lt;a q=&quot;&#39;&quot;&gt;A &amp;amp; B&lt;/a&gt;");
  // The same as the general translation, at both ends of the text, with UTF-8 kept and bytes
  // of Windows-1252 read as such.
  for (std::string_view texto : std::initializer_list<std::string_view>{"&", "<a>Ação</a>", "x<", "<a>A\xE7\xE3o & \xE9</a>", ""})
    EXPECT_EQ(EscaparMensagem(texto), orvo::foundation::TraduzirEntidadesXml(texto)) << texto;
  EXPECT_EQ(EnvolverMensagemEmCDATA("<a>]]></a>"), "<![CDATA[<a>]]]]><![CDATA[></a>]]>");
}

// The text is escaped sixteen bytes at a time: a markup character at every place of a block and
// across the blocks' edges, two in a row, a block of them only, plain runs of every length around
// them and UTF-8 letters beside them come out as the general translation writes them.
TEST(EmpacotamentoDaMensagem, EscapedWhereverTheMarkupFalls) {
  const std::string plano = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                            "abcdefghijklmnopqrstuvwxyz";
  for (const char marca : std::string_view("&<>\"'")) {
    for (size_t tamanho = 1; tamanho <= plano.size(); ++tamanho) {
      for (size_t lugar = 0; lugar < tamanho; ++lugar) {
        std::string texto = plano.substr(0, tamanho);
        texto[lugar] = marca;
        ASSERT_EQ(EscaparMensagem(texto), orvo::foundation::TraduzirEntidadesXml(texto)) << texto;
        if (lugar + 1 < tamanho) texto[lugar + 1] = marca;
        ASSERT_EQ(EscaparMensagem(texto), orvo::foundation::TraduzirEntidadesXml(texto)) << texto;
      }
    }
  }
  for (std::string_view texto : std::initializer_list<std::string_view>{
           "<<<<<<<<<<<<<<<<", "&&&&&&&&&&&&&&&&&", "<ns4:Valor>1.00</ns4:Valor><ns4:Aliquota>0.05</ns4:Aliquota>",
           "<a>Descrição do serviço prestado ção</a>", "\"'\"'\"'\"'\"'\"'\"'\"'\"'"})
    EXPECT_EQ(EscaparMensagem(texto), orvo::foundation::TraduzirEntidadesXml(texto)) << texto;
  // Long texts with several markup characters in every block and UTF-8 letters among them, ending
  // at every place of a block.
  std::string longo;
  for (int i = 0; i < 16; ++i) {
    longo += "<ns4:Valor>1.00</ns4:Valor><a q=\"'\">Ação & ç</a>";
    longo += std::string(static_cast<size_t>(i), 'x');
    EXPECT_EQ(EscaparMensagem(longo), orvo::foundation::TraduzirEntidadesXml(longo)) << longo;
  }
}

// The header child is written also for an empty header; a row without one writes none.
TEST(EmpacotamentoDaMensagem, TheHeaderChildEvenWhenEmpty) {
  const TOperacaoCliente comCabecalho{TMetodo::tmConsultarLote, "ns1:Op", TLocalNameSpace::Elemento, "", "arg0",
                                      "arg1", TEmpacotamento::Escapado, {}};
  EXPECT_EQ(MontarElementoOperacao(comCabecalho, " xmlns:ns1=\"urn:h\"", "", "<m/>"),
            "<ns1:Op xmlns:ns1=\"urn:h\"><arg0></arg0><arg1>&lt;m/&gt;</arg1></ns1:Op>");
  const TOperacaoCliente semCabecalho{TMetodo::tmConsultarLote, "Op", TLocalNameSpace::Nenhum, "", "", "",
                                      TEmpacotamento::Elementos, {}};
  EXPECT_EQ(MontarElementoOperacao(semCabecalho, "", "<c/>", "<m/>"), "<Op><m/></Op>");
}

// The operation element is written in one string: the wrapper around both children, the header
// and the message each escaped in its own child (Windows-1252 bytes read as such), and a message
// that grows past the room first made for it kept whole.
TEST(EmpacotamentoDaMensagem, WrapperHeaderAndMessageInOneElement) {
  const TOperacaoCliente op{TMetodo::tmRecepcionar, "ns1:Op", TLocalNameSpace::Elemento, "", "arg0", "arg1",
                            TEmpacotamento::Escapado, {}, "OpRequest"};
  EXPECT_EQ(MontarElementoOperacao(op, " xmlns:ns1=\"urn:h\"", "<c a='1'/>", "<m>A\xE7 & \"b\"</m>"),
            "<ns1:Op xmlns:ns1=\"urn:h\"><OpRequest><arg0>&lt;c a=&#39;1&#39;/&gt;</arg0>"
            "<arg1>&lt;m&gt;A\xC3\xA7 &amp; &quot;b&quot;&lt;/m&gt;</arg1></OpRequest></ns1:Op>");
  // Markup only: every byte becomes a reference, five times the room of the text.
  const std::string marcas(4000, '"');
  std::string esperado;
  for (int i = 0; i < 4000; ++i) esperado += "&quot;";
  EXPECT_EQ(MontarElementoOperacao(op, "", "", marcas),
            "<ns1:Op><OpRequest><arg0></arg0><arg1>" + esperado + "</arg1></OpRequest></ns1:Op>");
}

// A municipality whose table gives no address: the emission of the providers on the ABRASF 2.0x
// recipe answers "X999" with the homologation text, and nothing reaches the city.
TEST(MunicipioSemEndereco, TheEmissionIsRefusedWithTheHomologationTextAndNothingIsSent) {
  const struct {
    const char* provedor;
    const char* versao;
  } casos[] = {{"Fiorilli", "2.00"}, {"GestaoISS", "2.02"}, {"Futurize", "2.02"}, {"Fisco", "2.03"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.provedor);
    orvo::testing::TempDir pasta;
    PrefeituraDeTeste cidade;
    TOrvoNFSeX nfse;
    TabelaMunicipal t;
    t.provedor = c.provedor;
    t.versao = c.versao;
    nfse.Configuracoes().Geral().MontarPathSchema = false;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Provider()->ConfigSchemas().Validar = false;
    TNFSe& n = nfse.NotasFiscais().New()->NFSe();
    n.IdentificacaoRps.Numero = "1";
    n.Servico.ItemListaServico = "01.07";
    nfse.Emitir("7", TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(ErrosDaResposta(nfse.WebService().Emite()),
              (std::vector<std::pair<std::string, std::string>>{{"X999", std::string("Erro de Conexão: ") + kSemURLHomologacao}}));
    EXPECT_TRUE(cidade.NadaRecebido());
  }
}

// Each provider value gives its class at every version (Fiorilli with the own-API switch off; the
// others whatever the switch), and the component makes it.
TEST(ProvedoresAbrasf2NoGerenciador, EveryVersionGivesTheProvidersClass) {
  const struct {
    TnfseProvedor provedor;
    const char* classe;
    bool tambemComApiPropria;
    bool (*daClasse)(const IOrvoNFSeXProvider*);
  } casos[] = {
      {TnfseProvedor::proFiorilli, "TOrvoNFSeProviderFiorilli200", false,
       [](const IOrvoNFSeXProvider* p) { return dynamic_cast<const TOrvoNFSeProviderFiorilli200*>(p) != nullptr; }},
      {TnfseProvedor::proGestaoISS, "TOrvoNFSeProviderGestaoISS202", true,
       [](const IOrvoNFSeXProvider* p) { return dynamic_cast<const TOrvoNFSeProviderGestaoISS202*>(p) != nullptr; }},
      {TnfseProvedor::proFuturize, "TOrvoNFSeProviderFuturize202", true,
       [](const IOrvoNFSeXProvider* p) { return dynamic_cast<const TOrvoNFSeProviderFuturize202*>(p) != nullptr; }},
      {TnfseProvedor::proFisco, "TOrvoNFSeProviderFisco203", true,
       [](const IOrvoNFSeXProvider* p) { return dynamic_cast<const TOrvoNFSeProviderFisco203*>(p) != nullptr; }}};
  TOrvoNFSeX nfse;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    for (int v = 0; v < 10; ++v) {
      const auto versao = static_cast<TVersaoNFSe>(v);
      EXPECT_EQ(NomeClasseProvedorNFSe(c.provedor, versao, false), c.classe) << v;
      if (c.tambemComApiPropria) {
        EXPECT_EQ(NomeClasseProvedorNFSe(c.provedor, versao, true), c.classe) << v;
      }
      nfse.SetProvedor(c.provedor, versao);
      EXPECT_TRUE(c.daClasse(nfse.Provider().get())) << v;
    }
  }
}

// A message sent without its namespace: every default declaration of it out (other namespaces and
// prefixed declarations kept); put back on the root only, after an XML declaration.
TEST(MensagemSemNameSpace, TheDeclarationOutEverywhereAndBackOnTheRoot) {
  const std::string ns = "urn:n";
  struct Caso {
    const char* com;
    const char* sem;
    const char* naRaiz;
  };
  const Caso casos[] = {
      {"<a xmlns=\"urn:n\"><b xmlns=\"urn:n\" id=\"1\"/></a>", "<a><b id=\"1\"/></a>",
       "<a xmlns=\"urn:n\"><b id=\"1\"/></a>"},
      {"<?xml version=\"1.0\"?><a xmlns=\"urn:n\"><S xmlns=\"urn:sig\"/></a>",
       "<?xml version=\"1.0\"?><a><S xmlns=\"urn:sig\"/></a>",
       "<?xml version=\"1.0\"?><a xmlns=\"urn:n\"><S xmlns=\"urn:sig\"/></a>"},
      {"<a xmlns:p=\"urn:n\" x=\"y\"/>", "<a xmlns:p=\"urn:n\" x=\"y\"/>",
       "<a xmlns=\"urn:n\" xmlns:p=\"urn:n\" x=\"y\"/>"},
      {"<a/>", "<a/>", "<a xmlns=\"urn:n\"/>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.com);
    EXPECT_EQ(SemDeclaracaoPadrao(c.com, ns), c.sem);
    EXPECT_EQ(ComDeclaracaoPadraoNaRaiz(SemDeclaracaoPadrao(c.com, ns), ns), c.naRaiz);
  }
}

}  // namespace kit
}  // namespace
}  // namespace orvo::nfse::teste

namespace orvo::nfse::teste {
namespace {

// An element put at each place of the named element, found by its local name whatever its prefix;
// comments, CDATA and attribute values that look like tags are passed over; a self-closing element
// given content is opened; no element (or no end tag): the request unchanged.
TEST(PedidoCompletado, AnElementAtEachPlaceOfTheNamedElement) {
  struct Caso {
    const char* xml;
    const char* alvo;
    TLugarNoPedido lugar;
    const char* esperado;  // nullptr: unchanged, false returned
  };
  using enum TLugarNoPedido;
  const Caso casos[] = {
      {"<E><P><C>1</C></P><Q/></E>", "P", Antes, "<E><T/><P><C>1</C></P><Q/></E>"},
      {"<E><P><C>1</C></P><Q/></E>", "P", Depois, "<E><P><C>1</C></P><T/><Q/></E>"},
      {"<E><P><C>1</C></P><Q/></E>", "P", Inicio, "<E><P><T/><C>1</C></P><Q/></E>"},
      {"<E><P><C>1</C></P><Q/></E>", "P", Fim, "<E><P><C>1</C><T/></P><Q/></E>"},
      // Prefixed: found by its local name; a longer name with the same start is another element.
      {"<n:E xmlns:n=\"u\"><n:PP/><n:P>x</n:P></n:E>", "P", Fim, "<n:E xmlns:n=\"u\"><n:PP/><n:P>x<T/></n:P></n:E>"},
      // The end of the named element, not the first end tag of its name: one nested inside it.
      {"<P><a><P>i</P></a><b/></P>", "P", Fim, "<P><a><P>i</P></a><b/><T/></P>"},
      {"<P><a><P>i</P></a><b/></P>", "P", Depois, "<P><a><P>i</P></a><b/></P><T/>"},
      // Only the first element of the name.
      {"<E><P>1</P><P>2</P></E>", "P", Fim, "<E><P>1<T/></P><P>2</P></E>"},
      // Self-closing.
      {"<E><P a=\"1\" /></E>", "P", Fim, "<E><P a=\"1\"><T/></P></E>"},
      {"<E><P/></E>", "P", Inicio, "<E><P><T/></P></E>"},
      {"<E><P/></E>", "P", Depois, "<E><P/><T/></E>"},
      {"<E><P/></E>", "P", Antes, "<E><T/><P/></E>"},
      // Look-alikes passed over: a comment, a CDATA section, a declaration, an attribute value.
      {"<?xml version=\"1.0\"?><E><!-- <P> --><d><![CDATA[</P><P>]]></d><P x=\"a>b/>\">v</P></E>", "P", Fim,
       "<?xml version=\"1.0\"?><E><!-- <P> --><d><![CDATA[</P><P>]]></d><P x=\"a>b/>\">v<T/></P></E>"},
      {"<E x='<P>'><P y='/'>v</P></E>", "P", Inicio, "<E x='<P>'><P y='/'><T/>v</P></E>"},
      // None: unchanged.
      {"<E><Q/></E>", "P", Fim, nullptr},
      {"<E><P>v</E>", "P", Fim, nullptr},
      {"<E><P x=\"1\"", "P", Antes, nullptr},
      {"", "P", Inicio, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.xml) + " / " + c.alvo + " / " + std::to_string(static_cast<int>(c.lugar)));
    std::string xml = c.xml;
    const bool feito = InserirNoPedido(xml, c.alvo, c.lugar, "<T/>");
    EXPECT_EQ(feito, c.esperado != nullptr);
    EXPECT_EQ(xml, c.esperado ? c.esperado : c.xml);
  }
}

TEST(PedidoCompletado, AnAttributeAndAWrapper) {
  struct Caso {
    const char* xml;
    const char* atributo;  // nullptr: unchanged
    const char* envolvido;  // nullptr: unchanged
  };
  const Caso casos[] = {
      {"<E><P>v</P></E>", "<E><P n=\"&amp;1\">v</P></E>", "<E><W><P>v</P></W></E>"},
      {"<E><p:P a=\"1\">v</p:P></E>", "<E><p:P a=\"1\" n=\"&amp;1\">v</p:P></E>", "<E><W><p:P a=\"1\">v</p:P></W></E>"},
      {"<E><P a=\"1\"/></E>", "<E><P a=\"1\" n=\"&amp;1\"/></E>", "<E><W><P a=\"1\"/></W></E>"},
      {"<E><P /></E>", "<E><P n=\"&amp;1\" /></E>", "<E><W><P /></W></E>"},
      {"<P><P>i</P></P>", "<P n=\"&amp;1\"><P>i</P></P>", "<W><P><P>i</P></P></W>"},
      {"<E><Q/></E>", nullptr, nullptr},
      {"<E><P>v</E>", "<E><P n=\"&amp;1\">v</E>", nullptr},  // the start tag alone takes the attribute
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    std::string xml = c.xml;
    EXPECT_EQ(AtributoNoPedido(xml, "P", "n", "&amp;1"), c.atributo != nullptr);
    EXPECT_EQ(xml, c.atributo ? c.atributo : c.xml);
    xml = c.xml;
    EXPECT_EQ(EnvolverNoPedido(xml, "P", "W"), c.envolvido != nullptr);
    EXPECT_EQ(xml, c.envolvido ? c.envolvido : c.xml);
  }
}

// An element renamed (its start and end tags, the prefix kept) or kept alone as the request; the
// first one of the name only.
TEST(PedidoCompletado, AnElementRenamedOrKeptAlone) {
  struct Caso {
    const char* xml;
    const char* renomeado;  // nullptr: unchanged, false returned
    const char* extraido;   // nullptr: unchanged, false returned
  };
  const Caso casos[] = {
      {"<E><P a=\"1\">v</P><P>w</P></E>", "<E><N a=\"1\">v</N><P>w</P></E>", "<P a=\"1\">v</P>"},
      {"<E><t:P>v</t:P></E>", "<E><t:N>v</t:N></E>", "<t:P>v</t:P>"},
      {"<E><P/></E>", "<E><N/></E>", "<P/>"},
      {"<P><a><P>i</P></a></P>", "<N><a><P>i</P></a></N>", "<P><a><P>i</P></a></P>"},
      {"<E><Q/></E>", nullptr, nullptr},
      {"<E><P>v</E>", nullptr, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    std::string xml = c.xml;
    EXPECT_EQ(RenomearNoPedido(xml, "P", "N"), c.renomeado != nullptr);
    EXPECT_EQ(xml, c.renomeado ? c.renomeado : c.xml);
    xml = c.xml;
    EXPECT_EQ(ExtrairDoPedido(xml, "P"), c.extraido != nullptr);
    EXPECT_EQ(xml, c.extraido ? c.extraido : c.xml);
  }
}

// Tags renamed and text replaced in the markup alone: a text, a comment or a CDATA section holding
// the same words stays, and so does a longer name.
TEST(PedidoCompletado, TagsRenamedAndDeclarationsChangedInTheMarkupAlone) {
  struct Caso {
    const char* xml;
    const char* renomeado;    // RenomearTags(xml, "e:N", "f:M"); nullptr: not asked (our requests have none)
    const char* substituido;  // SubstituirNasTags(xml, " xmlns=\"u\"", "")
  };
  const Caso casos[] = {
      {"<e:N xmlns=\"u\"><a>e:N xmlns=\"u\"</a></e:N>", "<f:M xmlns=\"u\"><a>e:N xmlns=\"u\"</a></f:M>",
       "<e:N><a>e:N xmlns=\"u\"</a></e:N>"},
      {"<r><e:N/><e:N\n a=\"1\">x</e:N><e:NX>y</e:NX></r>", "<r><f:M/><f:M\n a=\"1\">x</f:M><e:NX>y</e:NX></r>",
       "<r><e:N/><e:N\n a=\"1\">x</e:N><e:NX>y</e:NX></r>"},
      {"<r><!-- <e:N xmlns=\"u\"> --><![CDATA[<e:N xmlns=\"u\">]]><b xmlns=\"u\"/></r>",
       nullptr,
       "<r><!-- <e:N xmlns=\"u\"> --><![CDATA[<e:N xmlns=\"u\">]]><b/></r>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(SubstituirNasTags(c.xml, " xmlns=\"u\"", ""), c.substituido);
    if (c.renomeado) {
      EXPECT_EQ(RenomearTags(c.xml, "e:N", "f:M"), c.renomeado);
    }
  }
}

// A row's completions: only those of the operation sent, in their order, each value the
// component's setting when the request is built, escaped.
void ConfigurarLinhaComAjustes(TOrvoNFSeProviderABRASFv2& p) { p.ConfigGeral().CodIBGE = "3550308"; }
constexpr TAjustePedido kAjustesDaLinha[] = {
    {TMetodo::tmConsultarLote, TTipoAjustePedido::Elemento, "Prestador", TLugarNoPedido::Fim, "Token",
     TValorDoPedido::ChaveAutorizacao},
    {TMetodo::tmConsultarLote, TTipoAjustePedido::Elemento, "Token", TLugarNoPedido::Depois, "Login",
     TValorDoPedido::Usuario},
    {TMetodo::tmConsultarLote, TTipoAjustePedido::Envoltorio, "Prestador", {}, "Credenciado"},
    // A cancellation's field in another request: empty.
    {TMetodo::tmConsultarLote, TTipoAjustePedido::Elemento, "Protocolo", TLugarNoPedido::Depois, "Chave",
     TValorDoPedido::ChaveNFSe},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "IdentificacaoNfse", TLugarNoPedido::Fim,
     "CodigoMunicipio", TValorDoPedido::CodigoMunicipio},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Atributo, "Pedido", {}, "senha", TValorDoPedido::Senha},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "Pedido", TLugarNoPedido::Inicio, "Frase",
     TValorDoPedido::FraseSecreta},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "Pedido", TLugarNoPedido::Fim, "Acesso",
     TValorDoPedido::ChaveAcesso},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "Pedido", TLugarNoPedido::Fim, "Vazio"},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Renomear, "Numero", {}, "NumeroNfse"},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "NumeroNfse", TLugarNoPedido::Depois, "Chave",
     TValorDoPedido::ChaveNFSe},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "Chave", TLugarNoPedido::Depois, "Codigo",
     TValorDoPedido::CodigoCancelamento},
    {TMetodo::tmCancelarNFSe, TTipoAjustePedido::Elemento, "Codigo", TLugarNoPedido::Depois, "Motivo",
     TValorDoPedido::MotivoCancelamento},
};
using TProvedorComAjustes = TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;
const TProvedorComAjustes::TLinha kLinhaComAjustes{.Configurar = &ConfigurarLinhaComAjustes,
                                                   .AjustesPedido = kAjustesDaLinha};

TEST(PedidoCompletado, TheRowsOfTheOperationSentInOrderWithTheComponentsSettings) {
  TOrvoNFSeX nfse;
  nfse.DefinirProvider(CriarDaLinha<TProvedorComAjustes, kLinhaComAjustes>(nfse));
  TEmitenteConfNFSe& e = nfse.Configuracoes().Geral().Emitente;
  e.WSChaveAutoriz = "k<&>\"'";
  e.WSUser = "ana";
  e.WSSenha = "s&1";
  e.WSFraseSecr = "f";
  e.WSChaveAcesso = "a";
  auto& provedor = dynamic_cast<TOrvoNFSeXProvider&>(*nfse.Provider());

  TNFSeConsultaLoteRpsResponse lote;
  lote.ArquivoEnvio = "<ConsultarLoteRpsEnvio><Prestador><Cnpj>1</Cnpj></Prestador><Protocolo>9</Protocolo>"
                      "</ConsultarLoteRpsEnvio>";
  provedor.AjustarPedido(lote, TMetodo::tmConsultarLote);
  EXPECT_EQ(lote.ArquivoEnvio,
            "<ConsultarLoteRpsEnvio><Credenciado><Prestador><Cnpj>1</Cnpj>"
            "<Token>k&lt;&amp;&gt;&quot;&#39;</Token><Login>ana</Login></Prestador></Credenciado>"
            "<Protocolo>9</Protocolo><Chave></Chave></ConsultarLoteRpsEnvio>");

  TNFSeCancelaNFSeResponse cancela;
  cancela.InfCancelamento.ChaveNFSe = "355";
  cancela.InfCancelamento.CodCancelamento = "2";
  cancela.InfCancelamento.MotCancelamento = "A & B";
  cancela.ArquivoEnvio = "<CancelarNfseEnvio><Pedido><IdentificacaoNfse><Numero>3</Numero></IdentificacaoNfse>"
                         "</Pedido></CancelarNfseEnvio>";
  provedor.AjustarPedido(cancela, TMetodo::tmCancelarNFSe);
  EXPECT_EQ(cancela.ArquivoEnvio,
            "<CancelarNfseEnvio><Pedido senha=\"s&amp;1\"><Frase>f</Frase><IdentificacaoNfse><NumeroNfse>3</NumeroNfse>"
            "<Chave>355</Chave><Codigo>2</Codigo><Motivo>A &amp; B</Motivo>"
            "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse><Acesso>a</Acesso><Vazio></Vazio>"
            "</Pedido></CancelarNfseEnvio>");

  // An operation without rows: the request as it was.
  TNFSeConsultaNFSeporRpsResponse rps;
  rps.ArquivoEnvio = "<ConsultarNfseRpsEnvio><Prestador/></ConsultarNfseRpsEnvio>";
  provedor.AjustarPedido(rps, TMetodo::tmConsultarNFSePorRps);
  EXPECT_EQ(rps.ArquivoEnvio, "<ConsultarNfseRpsEnvio><Prestador/></ConsultarNfseRpsEnvio>");
}

// A client's operations made by their function are made at the first look, once, and read as the
// same rows given as a list.
int gLinhasFeitas = 0;
std::span<const TOperacaoCliente> OperacoesFeitasNoTeste() {
  static const TOperacaoCliente linhas[] = {
      [] {
        ++gLinhasFeitas;
        return TOperacaoCliente{TMetodo::tmGerar, "GerarNfse", TLocalNameSpace::Nenhum, "g", "", "",
                                TEmpacotamento::Elementos, {"GerarNfseResposta", "Nfse"}};
      }(),
      {TMetodo::tmCancelarNFSe, "CancelarNfse", TLocalNameSpace::Nenhum, "c", "", "", TEmpacotamento::Elementos,
       {"CancelarNfseResposta"}},
  };
  return linhas;
}

TEST(OperacoesDoCliente, RowsMadeByTheirFunctionAreMadeAtTheFirstLookOnceAndReadAsAList) {
  const TTabelaCliente feita{OperacoesFeitasNoTeste, "", {}};
  EXPECT_EQ(gLinhasFeitas, 0);
  const TOperacaoCliente* gerar = OperacaoDaTabela(feita, TMetodo::tmGerar);
  ASSERT_NE(gerar, nullptr);
  EXPECT_EQ(gLinhasFeitas, 1);
  EXPECT_EQ(OperacaoDaTabela(feita, TMetodo::tmGerar), gerar);
  EXPECT_EQ(gLinhasFeitas, 1);

  const TTabelaCliente lista{OperacoesFeitasNoTeste(), "", {}};
  for (TMetodo m : {TMetodo::tmGerar, TMetodo::tmCancelarNFSe, TMetodo::tmConsultarLote})
    EXPECT_EQ(OperacaoDaTabela(feita, m), OperacaoDaTabela(lista, m)) << static_cast<int>(m);
  ASSERT_EQ(feita.Operacoes.size(), 2u);
  EXPECT_EQ(feita.Operacoes[1].Elemento, "CancelarNfse");
  EXPECT_EQ(gerar->TagsResposta, (std::vector<std::string_view>{"GerarNfseResposta", "Nfse"}));
}

}  // namespace
}  // namespace orvo::nfse::teste
