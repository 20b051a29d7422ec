// nfse_legacy/codes/pnfs_limpeza_resposta_test.cpp — provider replies made plain for the
// text-based reader: what goes, what must stay, and that the result still parses.
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

// An ABRASF 2.0x reply in a SOAP 1.1 envelope as the providers send it.
constexpr std::string_view kRespostaAbrasfLimpeza =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xml:lang="pt-BR">)"
    "\r\n  <soap:Body>\r\n"
    R"(    <ns2:ConsultarNfseRpsResposta xmlns:ns2="http://www.abrasf.org.br/nfse.xsd">)"
    R"(<ns2:CompNfse><Nfse xmlns="http://www.abrasf.org.br/nfse.xsd" versao="2.04" xml:lang="pt-BR">)"
    R"(<ns2:InfNfse Id="n1"><ns2:Numero>1234</ns2:Numero><ns2:Outro ns2:tipo="x">Lote</ns2:Outro>)"
    R"(</ns2:InfNfse></Nfse></ns2:CompNfse></ns2:ConsultarNfseRpsResposta>)"
    "\r\n  </soap:Body>\r\n</soap:Envelope>";

dfe::TOrvoXmlNode* FilhoDaResposta(dfe::TOrvoXmlNode* no, std::string_view nome) {
  return no ? no->Childrens().Find(nome) : nullptr;
}

TEST(LimparRespostaNFSe, AbrasfReplyParsesAndIsReadByPlainNames) {
  const std::string limpa = LimparRespostaNFSe(kRespostaAbrasfLimpeza, proWebISSv2);
  EXPECT_EQ(limpa.find("ns2:Numero"), std::string::npos) << limpa;
  EXPECT_EQ(limpa.find("xml:lang"), std::string::npos) << limpa;
  EXPECT_EQ(limpa.find(R"(xmlns="http://www.abrasf.org.br/nfse.xsd")"), std::string::npos) << limpa;
  // declarations and prefixed attributes are no element names: they stay
  EXPECT_NE(limpa.find(R"(xmlns:ns2="http://www.abrasf.org.br/nfse.xsd")"), std::string::npos) << limpa;
  EXPECT_NE(limpa.find(R"(<Outro ns2:tipo="x">)"), std::string::npos) << limpa;

  dfe::TOrvoXmlDocument documento;
  documento.LoadFromXml(limpa);
  dfe::TOrvoXmlNode* raiz = documento.Root();
  ASSERT_NE(raiz, nullptr);
  EXPECT_EQ(raiz->Name(), "Envelope");
  auto* numero = FilhoDaResposta(FilhoDaResposta(FilhoDaResposta(FilhoDaResposta(FilhoDaResposta(FilhoDaResposta(raiz, "Body"), "ConsultarNfseRpsResposta"), "CompNfse"), "Nfse"),
                             "InfNfse"),
                       "Numero");
  ASSERT_NE(numero, nullptr) << limpa;
  EXPECT_EQ(numero->Content(), "1234");
  EXPECT_EQ(numero->Handle()->ns, nullptr) << "Numero is read in no namespace";
}

// Only the listed prefixes go, as written, and only from element names.
TEST(RetirarPrefixosXmlNFSe, StartAndEndTagsOnly) {
  struct Caso {
    const char* xml;
    const char* esperado;
  } casos[] = {
      {"<ns1:a><ns5:b/></ns1:a>", "<a><b/></a>"},
      {"<soap12:Envelope></soap12:Envelope>", "<Envelope></Envelope>"},
      {"<SOAP-ENV:Body></SOAP-ENV:Body>", "<Body></Body>"},
      {"<tipos:ListaMensagemRetorno/>", "<ListaMensagemRetorno/>"},
      {"<NS1:a></NS1:a>", "<NS1:a></NS1:a>"},
      {"<Soap:Body></Soap:Body>", "<Soap:Body></Soap:Body>"},
      {"<ns6:a></ns6:a>", "<ns6:a></ns6:a>"},
      {R"(<a xmlns:ns2="urn:x" ns2:b="1">ns2:texto</a>)", R"(<a xmlns:ns2="urn:x" ns2:b="1">ns2:texto</a>)"},
      // "p:" comes after "soap:", so a "p:" left by an earlier step goes too; "a:" before "p:"
      {"<a:p:x></a:p:x>", "<x></x>"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(RetirarPrefixosXmlNFSe(c.xml, proGINFES), c.esperado) << c.xml;
}

TEST(RetirarPrefixoNFSe, OnePrefix) {
  EXPECT_EQ(RetirarPrefixoNFSe("<x:a><x:b>x:c</x:b></x:a>", "x:"), "<a><b>x:c</b></a>");
  EXPECT_EQ(RetirarPrefixoNFSe("<y:a/>", "x:"), "<y:a/>");
}

// The providers with a clean-up of their own, and the same replies untouched for another provider.
TEST(RetirarPrefixosXmlNFSe, ProvidersOwnCleanUp) {
  const std::string cdata = "<Valor><![CDATA[R$ 150,00]]></Valor>";
  for (TnfseProvedor p : {proNFSeBrasil, proSigCorp, proMegaSoft})
    EXPECT_EQ(RetirarPrefixosXmlNFSe(cdata, p), "<Valor> 150,00</Valor>") << p;
  EXPECT_EQ(RetirarPrefixosXmlNFSe(cdata, proGINFES), cdata);

  const std::string egoverne = "<Link>http//nfse.exemplo.gov.br/nota?id=1</Link>";
  EXPECT_EQ(RetirarPrefixosXmlNFSe(egoverne, proEgoverneISS), "<Link>https://nfse.exemplo.gov.br/nota?id=1</Link>");
  EXPECT_EQ(RetirarPrefixosXmlNFSe(egoverne, proGINFES), egoverne);
}

// Governa's element names lose their "tc"/"ts"; content words, attribute names and the "xmlns:ts"
// declaration keep them, and the reply still parses.
TEST(RetirarPrefixosXmlNFSe, GovernaElementNamesOnly) {
  const std::string governa =
      R"(<tcRetorno xmlns:ts="urn:governa" tsTipo="1"><tsNumero>10</tsNumero>)"
      R"(<Nome>Betsy Tcheco tc ts</Nome><tc:Obs>lotes</tc:Obs></tcRetorno>)";
  const std::string limpa = RetirarPrefixosXmlNFSe(governa, proGoverna);
  EXPECT_EQ(limpa, R"(<Retorno xmlns:ts="urn:governa" tsTipo="1"><Numero>10</Numero>)"
                   R"(<Nome>Betsy Tcheco tc ts</Nome><Obs>lotes</Obs></Retorno>)");
  dfe::TOrvoXmlDocument documento;
  documento.LoadFromXml(limpa);
  ASSERT_NE(documento.Root(), nullptr);
  ASSERT_NE(FilhoDaResposta(documento.Root(), "Numero"), nullptr);
  EXPECT_EQ(FilhoDaResposta(documento.Root(), "Numero")->Content(), "10");
  EXPECT_EQ(FilhoDaResposta(documento.Root(), "Nome")->Content(), "Betsy Tcheco tc ts");
  EXPECT_EQ(RetirarPrefixosXmlNFSe(governa, proGINFES), R"(<tcRetorno xmlns:ts="urn:governa" tsTipo="1"><tsNumero>10</tsNumero>)"
                                                        R"(<Nome>Betsy Tcheco tc ts</Nome><Obs>lotes</Obs></tcRetorno>)");
}

TEST(RetirarXmlnsNFSe, TheSevenDefaultNamespacesOnly) {
  const char* removidos[] = {
      R"( xmlns="")",
      R"( xmlns="http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd")",
      R"( xmlns="http://www.issnetonline.com.br/webserviceabrasf/vsd/servico_enviar_lote_rps_resposta.xsd")",
      R"( xmlns="http://www.issnetonline.com.br/webserviceabrasf/vsd/tipos_complexos.xsd")",
      R"( xmlns="http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd")",
      R"( xmlns="http://www.abrasf.org.br/nfse.xsd")",
      R"( xmlns="FISS-LEX")",
  };
  for (const char* atributo : removidos) {
    const std::string xml = std::string("<a") + atributo + "><b" + atributo + "/></a>";
    EXPECT_EQ(RetirarXmlnsNFSe(xml), "<a><b/></a>") << atributo;
  }
  for (const char* mantido : {R"(<a xmlns="http://www.w3.org/2000/09/xmldsig#"/>)",
                              R"(<a xmlns="http://www.abrasf.org.br/nfse.xsd2"/>)",
                              R"(<a xmlns="HTTP://WWW.ABRASF.ORG.BR/NFSE.XSD"/>)",
                              R"(<a xmlns:ns2="http://www.abrasf.org.br/nfse.xsd"/>)"})
    EXPECT_EQ(RetirarXmlnsNFSe(mantido), mantido);
}

// The namespaces removed are the ones the providers' schemas declare as their own.
TEST(RetirarXmlnsNFSe, NamespacesOfTheProviderSchemas) {
  const auto esquemas = testing::SharedDataDir() / "schemas" / "nfse-providers";
  const char* arquivos[] = {
      "SimplISS/nfse_3.xsd",
      "ISSNet/v1.00-libxml2/servico_enviar_lote_rps_resposta.xsd",
      "ISSNet/v1.00-libxml2/tipos_complexos.xsd",
      "abrasf-1.00/nfse.xsd",
      "abrasf-2.04/nfse_v2-04.xsd",
  };
  const std::regex alvo(R"re(targetNamespace="([^"]*)")re");
  for (const char* arquivo : arquivos) {
    std::ifstream entrada(esquemas / arquivo, std::ios::binary);
    ASSERT_TRUE(entrada) << (esquemas / arquivo);
    std::stringstream conteudo;
    conteudo << entrada.rdbuf();
    const std::string texto = conteudo.str();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(texto, m, alvo)) << arquivo;
    const std::string xml = "<Resposta xmlns=\"" + m[1].str() + "\"><Numero>1</Numero></Resposta>";
    EXPECT_EQ(RetirarXmlnsNFSe(xml), "<Resposta><Numero>1</Numero></Resposta>") << arquivo;
  }
}

TEST(RetirarXmlLangNFSe, LanguageAttributeOnly) {
  EXPECT_EQ(RetirarXmlLangNFSe(R"(<a xml:lang="pt-BR"><b xml:lang="pt-BR"/></a>)", proGINFES), "<a><b/></a>");
  EXPECT_EQ(RetirarXmlLangNFSe(R"(<a xml:lang="en"/>)", proGINFES), R"(<a xml:lang="en"/>)");
  EXPECT_EQ(RetirarXmlLangNFSe(R"(<a xml:lang="pt-br"/>)", proGINFES), R"(<a xml:lang="pt-br"/>)");
}

TEST(LimparRespostaNFSe, ChainPerProvider) {
  const std::string xml = R"(<ns2:a xml:lang="pt-BR"><b xmlns="http://www.abrasf.org.br/nfse.xsd"/></ns2:a>)";
  EXPECT_EQ(LimparRespostaNFSe(xml, proGINFES), "<a><b/></a>");
  // the substitution reply keeps its language attribute
  EXPECT_EQ(LimparRespostaNFSe(xml, proGINFES, false), R"(<a xml:lang="pt-BR"><b/></a>)");
  // ISSCuritiba's replies only lose their default namespaces
  EXPECT_EQ(LimparRespostaNFSe(xml, proIssCuritiba), R"(<ns2:a xml:lang="pt-BR"><b/></ns2:a>)");
}

TEST(IndicadorTagCidadeNFSe, CaseExact) {
  EXPECT_EQ(IndicadorTagCidadeNFSe("<Endereco><Cidade>3550308</Cidade></Endereco>"), "1");
  EXPECT_EQ(IndicadorTagCidadeNFSe("<Endereco><cidade>3550308</cidade></Endereco>"), "2");
  EXPECT_EQ(IndicadorTagCidadeNFSe("<Cidade/>"), "2");
  EXPECT_EQ(IndicadorTagCidadeNFSe(""), "2");
}

TEST(CompactarXmlNFSe, BlanksAndCarriageReturnsAtBrackets) {
  struct Caso {
    const char* xml;
    const char* esperado;
  } casos[] = {
      {"<a>   <b/>   </a>", "<a><b/></a>"},
      {"<a> <b/> </a>", "<a><b/></a>"},
      // the line feed stays; the carriage return and blanks beside the brackets go
      {"<a>\r\n   <b/>", "<a>\n<b/>"},
      {"<a>\r\r \r<b/>", "<a><b/>"},
      {"<a>\t<b/>\t</a>", "<a>\t<b/>\t</a>"},
      {"<a>um  texto</a>", "<a>um  texto</a>"},
      {"<a> um texto </a>", "<a>um texto</a>"},
      {"<a>x</a>", "<a>x</a>"},
      {"  texto  ", "  texto  "},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(CompactarXmlNFSe(c.xml), c.esperado) << c.xml;
}

// The result is the one that taking one character off each side of the brackets, pass after
// pass until a pass changes nothing, gives; tried on random texts made of the characters that
// matter.
TEST(CompactarXmlNFSe, SameAsPassesToAFixedPoint) {
  auto por_passadas = [](std::string atual) {
    if (atual.empty()) return atual;
    for (;;) {
      std::string proximo = foundation::SubstituirTextoRapido(atual, " <", "<");
      proximo = foundation::SubstituirTextoRapido(proximo, "\r<", "<");
      proximo = foundation::SubstituirTextoRapido(proximo, "> ", ">");
      proximo = foundation::SubstituirTextoRapido(proximo, ">\r", ">");
      if (proximo == atual) return atual;
      atual = proximo;
    }
  };
  std::mt19937 gerador(20231102);
  const std::string_view alfabeto = "  \r\r\n\t<>ab";
  for (int n = 0; n < 3000; ++n) {
    std::string texto;
    const int tamanho = static_cast<int>(gerador() % 24);
    for (int i = 0; i < tamanho; ++i) texto += alfabeto[gerador() % alfabeto.size()];
    ASSERT_EQ(CompactarXmlNFSe(texto), por_passadas(texto)) << '"' << texto << '"';
  }
}

// Any prefix goes from element tags; what is not an element tag stays byte for byte.
TEST(RetirarPrefixosDosElementosNFSe, ElementTagsOfAnyPrefixOnly) {
  const std::pair<const char*, const char*> casos[] = {
      {"<ns0:Rps xmlns:ns0=\"urn:x\"><ns0:Numero>1</ns0:Numero></ns0:Rps>",
       "<Rps xmlns:ns0=\"urn:x\"><Numero>1</Numero></Rps>"},
      {"<tipos:Cnpj>1</tipos:Cnpj><Cnpj/><a-b.c:X/>", "<Cnpj>1</Cnpj><Cnpj/><X/>"},
      {"<?xml version=\"1.0\"?><!-- <ns1:A> --><B><![CDATA[<c:d> e:f]]></B>",
       "<?xml version=\"1.0\"?><!-- <ns1:A> --><B><![CDATA[<c:d> e:f]]></B>"},
      {"<A x:y=\"1\">a:b</A>", "<A x:y=\"1\">a:b</A>"},
      {"<ns1:A><![CDATA[cut", "<A><![CDATA[cut"},
      {"<", "<"},
      {"", ""},
  };
  for (const auto& [entrada, saida] : casos) EXPECT_EQ(RetirarPrefixosDosElementosNFSe(entrada), saida) << entrada;
}

}  // namespace
}  // namespace orvo::nfse_legacy
