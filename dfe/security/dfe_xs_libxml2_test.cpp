// dfe/security/dfe_xs_libxml2_test.cpp
#include "dfe/security/dfe_xs_libxml2.h"

#include <arpa/inet.h>
#include <libxml/parser.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_xmlhtml.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

constexpr const char* kNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kErroDeLeitura = "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ";

// An NFC-e-like document with `itens` items, as the writers make it (one line).
std::string DocumentoNFCe(int itens, bool declaracao = false) {
  std::string x = declaracao ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "";
  x += "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
       "Id=\"NFe35240611222333000181650010000000011000000019\"><ide><cUF>35</cUF><natOp>VENDA</natOp>"
       "<mod>65</mod><serie>1</serie><nNF>1</nNF><dhEmi>2024-06-01T10:00:00-03:00</dhEmi></ide>"
       "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE LTDA</xNome><xFant></xFant></emit>";
  for (int i = 1; i <= itens; ++i) {
    std::string n = std::to_string(i);
    x += "<det nItem=\"" + n + "\"><prod><cProd>" + n + "</cProd><xProd>PRODUTO AÇÚCAR &amp; CAFÉ " + n +
         "</xProd><NCM>21069090</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
         "<vUnCom>10.00</vUnCom><vProd>10.00</vProd></prod><imposto><ICMS><ICMSSN102><orig>0</orig>"
         "<CSOSN>102</CSOSN></ICMSSN102></ICMS></imposto></det>";
  }
  x += "<total><ICMSTot><vNF>" + std::to_string(10 * itens) + ".00</vNF></ICMSTot></total></infNFe></NFe>";
  return x;
}

// xmlsec1 and the other tools answer with their exit status and their output, errors included.
orvo::testing::CommandResult Executar(const std::string& comando) { return orvo::testing::RunCommand(comando, true); }

class AssinaturaLibXml2 : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetSenha("1234");
    ssl.SetArquivoPFX((TestPkiDir() / "company.pfx").string());
  }
  // Whether xmlsec1 accepts the signature with the test CA trusted.
  orvo::testing::CommandResult VerificarComXmlsec(const std::string& assinado, const std::string& elemento) {
    const auto arquivo = dir / "assinado.xml";
    WriteFileBytes(arquivo, assinado);
    return Executar("xmlsec1 --verify --id-attr:Id " + elemento + " --trusted-pem " +
                    (TestPkiDir() / "ca.pem").string() + " " + arquivo.string());
  }
  // The valid NF-e of the shared samples with its items numbered as `numeros` (each a copy of its
  // first item), signed with the company's certificate.
  std::string NFeAssinada(const std::vector<std::string>& numeros) {
    std::string x = ReadFileBytes(SharedDataDir() / "samples" / "nfe" / "sped-nfe" / "nfe_layout4.xml");
    const size_t inicio = x.find("<det nItem=\"1\">"), fim = x.find("</det>", inicio) + 6;
    EXPECT_NE(inicio, std::string::npos);
    const std::string item = x.substr(inicio, fim - inicio);
    std::string dets;
    for (const std::string& n : numeros) dets += "<det nItem=\"" + n + "\">" + item.substr(15);
    return ssl.Assinar(x.replace(inicio, fim - inicio, dets), "NFe", "infNFe");
  }
  // The same with `itens` items numbered from 1.
  std::string NFeAssinada(int itens) {
    std::vector<std::string> numeros;
    for (int i = 1; i <= itens; ++i) numeros.push_back(std::to_string(i));
    return NFeAssinada(numeros);
  }
  TDFeSSL ssl;
  TempDir dir;
};

TEST_F(AssinaturaLibXml2, VerifiedByXmlsecInEveryMode) {
  const std::string doc = DocumentoNFCe(3);
  for (TSSLDgst dgst : {dgstSHA1, dgstSHA256}) {
    for (TSSLC14NMode modo : {cmC14N_1_0, cmC14N_EXCLUSIVE}) {
      ssl.SSLDgst = dgst;
      ssl.SSLC14NMode = modo;
      const std::string caso = "dgst " + std::to_string(dgst) + " c14n " + std::to_string(modo);
      std::string assinado = ssl.Assinar(doc, "NFe", "infNFe", "", "", " Id=\"Assinatura1\"");
      EXPECT_EQ(assinado.find('\n'), std::string::npos) << caso;
      EXPECT_NE(assinado.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Assinatura1\">"),
                std::string::npos)
          << caso;
      EXPECT_NE(assinado.find("<Reference URI=\"#NFe35240611222333000181650010000000011000000019\">"),
                std::string::npos)
          << caso;
      orvo::testing::CommandResult xmlsec = VerificarComXmlsec(assinado, std::string(kNFe) + ":infNFe");
      EXPECT_EQ(xmlsec.status, 0) << caso << "\n" << xmlsec.output << "\n" << assinado;

      std::string msg;
      EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << caso << ": " << msg;
      EXPECT_EQ(msg, "");
      EXPECT_FALSE(ssl.CertificadoLido()) << "verification leaves the company's certificate unloaded";
    }
  }
}

TEST_F(AssinaturaLibXml2, SigningTwiceLeavesOneSignature) {
  std::string uma = ssl.Assinar(DocumentoNFCe(2), "NFe", "infNFe");
  std::string duas = ssl.Assinar(uma, "NFe", "infNFe");
  EXPECT_EQ(uma, duas);
  size_t primeira = duas.find("<Signature ");
  EXPECT_EQ(duas.find("<Signature ", primeira + 1), std::string::npos);
  EXPECT_EQ(VerificarComXmlsec(duas, std::string(kNFe) + ":infNFe").status, 0);
}

TEST_F(AssinaturaLibXml2, DeclarationEmptyTagsAndLineBreaks) {
  // Without a declaration in, none out; with the UTF-8 declaration, it stays.
  std::string sem = ssl.Assinar(DocumentoNFCe(1), "NFe", "infNFe");
  EXPECT_EQ(sem.substr(0, 5), "<NFe ");
  std::string com = ssl.Assinar(DocumentoNFCe(1, true), "NFe", "infNFe");
  EXPECT_EQ(com.substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  // An empty element comes out with a start and an end tag.
  EXPECT_NE(sem.find("<xFant></xFant>"), std::string::npos);
  EXPECT_NE(sem.find("<X509Certificate>MII"), std::string::npos);

  // Line breaks are gone, and the signature still holds over what is sent.
  std::string quebrado = DocumentoNFCe(2);
  quebrado.insert(quebrado.find("<ide>"), "\r\n  ");
  quebrado.insert(quebrado.find("</xNome>"), "\nSEGUNDA LINHA");
  std::string assinado = ssl.Assinar(quebrado, "NFe", "infNFe");
  EXPECT_EQ(assinado.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(VerificarComXmlsec(assinado, std::string(kNFe) + ":infNFe").status, 0);
}

TEST_F(AssinaturaLibXml2, WithoutIdTheWholeDocumentIsDigested) {
  ssl.SSLC14NMode = cmC14N_EXCLUSIVE;
  const std::string doc = "<Lote xmlns=\"urn:lote\"><Rps><Numero>1</Numero></Rps></Lote>";
  std::string assinado = ssl.Assinar(doc, "", "Rps");
  EXPECT_NE(assinado.find("<Reference URI=\"\">"), std::string::npos) << assinado;
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "Rps")) << msg;
  EXPECT_EQ(Executar("xmlsec1 --verify --trusted-pem " + (TestPkiDir() / "ca.pem").string() + " " +
                     [&] {
                       WriteFileBytes(dir / "lote.xml", assinado);
                       return (dir / "lote.xml").string();
                     }())
                .status,
            0);
}

TEST_F(AssinaturaLibXml2, SigningErrors) {
  std::string msg;
  EXPECT_EQ(ExceptionMessage([&] { ssl.Assinar(DocumentoNFCe(1), "NFeX", "infNFe"); }), "Nenhum elemento encontrado");
  // The reference is read by parsing: a value left open is the document's read error.
  msg = ExceptionMessage([&] { ssl.Assinar("<NFe><infNFe Id=\"NFe1></infNFe></NFe>", "NFe", "infNFe"); });
  EXPECT_EQ(msg.rfind(kErroDeLeitura, 0), 0u) << msg;
  msg = ExceptionMessage([&] { ssl.Assinar("<NFe><infNFe Id=\"1\"></NFe>", "NFe", "infNFe"); });
  EXPECT_EQ(msg.rfind(kErroDeLeitura, 0), 0u) << msg;
  EXPECT_NE(msg.find(" --> "), std::string::npos) << msg;
}

// A signed element named and absent from the document is refused, naming it, in both ways of
// signing and both canonical forms: signing the whole document instead would put the signature
// where the receiver does not look. A blank name still signs the whole document; a document that
// does not parse still reports its read error.
TEST_F(AssinaturaLibXml2, NamedElementMissingIsRefused) {
  const std::string rps =
      "<Rps xmlns=\"urn:a\"><InfDeclaracaoPrestacaoServico Id=\"D1\"><Obs>InfRps</Obs><N>1</N>"
      "</InfDeclaracaoPrestacaoServico></Rps>";
  struct {
    const char* nome;
    std::string doc;
    const char* infElement;
    const char* erro;  // the exact message; "" signs the whole document; nullptr a read error
  } casos[] = {
      {"absent element", rps, "InfRps", "Erro: Falha ao localizar o elemento a assinar \"InfRps\""},
      {"prefixed name, absent", rps, "p:InfRps", "Erro: Falha ao localizar o elemento a assinar \"p:InfRps\""},
      {"name only as an attribute", "<Rps xmlns=\"urn:a\" InfRps=\"1\"><N>1</N></Rps>", "InfRps",
       "Erro: Falha ao localizar o elemento a assinar \"InfRps\""},
      {"blank name", rps, "", ""},
      {"spaces for a name", rps, "  ", ""},
      {"document that does not parse", "<Rps xmlns=\"urn:a\"><N>1</N>", "InfRps", nullptr},
      // A document larger than the pieces the parser is handed, read to its end.
      {"absent from a large document", "<Rps xmlns=\"urn:a\"><N>" + std::string(40000, 'x') + "</N></Rps>", "InfRps",
       "Erro: Falha ao localizar o elemento a assinar \"InfRps\""},
      {"large document that does not parse at its end",
       "<Rps xmlns=\"urn:a\"><N>" + std::string(40000, 'x') + "</N><InfRps>", "InfRps", nullptr},
  };
  auto& assinador = static_cast<TDFeSSLXmlSignLibXml2&>(ssl.SSLXmlSignClass());
  for (const auto& c : casos) {
    for (const TSSLC14NMode modo : {cmC14N_1_0, cmC14N_EXCLUSIVE}) {
      ssl.SSLC14NMode = modo;
      for (const bool arvore : {false, true}) {
        const std::string rotulo = std::string(c.nome) + (arvore ? " (tree)" : "") +
                                   (modo == cmC14N_EXCLUSIVE ? " (exclusive)" : "");
        std::string assinado;
        const std::string msg = ExceptionMessage([&] {
          assinado = arvore ? assinador.AssinarPelaArvore(c.doc, "Rps", c.infElement, "", "", "", "Id")
                            : ssl.Assinar(c.doc, "Rps", c.infElement, "", "", "", "Id");
        });
        if (!c.erro) {
          EXPECT_EQ(msg.rfind(kErroDeLeitura, 0), 0u) << rotulo << ": " << msg;
        } else {
          EXPECT_EQ(msg, c.erro) << rotulo;
        }
        if (c.erro && !*c.erro) {
          EXPECT_NE(assinado.find("<Reference URI=\"\">"), std::string::npos) << rotulo << "\n" << assinado;
          std::string falha;
          EXPECT_TRUE(ssl.VerificarAssinatura(assinado, falha, c.infElement)) << rotulo << ": " << falha;
        }
      }
    }
  }
}

// The element signed found by its Id far into a large document, in both ways of signing.
TEST_F(AssinaturaLibXml2, ElementFarIntoALargeDocumentIsSignedByItsId) {
  const std::string lote = "<Lote xmlns=\"urn:a\"><N>" + std::string(40000, 'x') +
                           "</N><Rps><InfRps Id=\"R9\"><V>1</V></InfRps></Rps></Lote>";
  auto& assinador = static_cast<TDFeSSLXmlSignLibXml2&>(ssl.SSLXmlSignClass());
  for (const bool arvore : {false, true}) {
    const std::string assinado = arvore ? assinador.AssinarPelaArvore(lote, "Rps", "InfRps", "", "", "", "Id")
                                        : ssl.Assinar(lote, "Rps", "InfRps", "", "", "", "Id");
    EXPECT_NE(assinado.find("<Reference URI=\"#R9\">"), std::string::npos) << arvore;
    std::string falha;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, falha, "InfRps")) << arvore << ": " << falha;
  }
}

TEST_F(AssinaturaLibXml2, TamperingIsFound) {
  const std::string assinado = ssl.Assinar(DocumentoNFCe(2), "NFe", "infNFe");
  std::string msg;

  std::string alterado = assinado;
  alterado.replace(alterado.find("<vNF>20.00"), 10, "<vNF>20.01");
  EXPECT_FALSE(ssl.VerificarAssinatura(alterado, msg, "infNFe"));
  EXPECT_EQ(msg, "DigestValue não confere. Conteúdo de \"infNFe\" foi alterado");

  std::string valor = assinado;
  size_t p = valor.find("<SignatureValue>") + 20;
  valor[p] = valor[p] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(ssl.VerificarAssinatura(valor, msg, "infNFe"));
  EXPECT_EQ(msg, "");

  EXPECT_FALSE(ssl.VerificarAssinatura(DocumentoNFCe(1), msg, "infNFe"));
  EXPECT_EQ(msg, "Erro: Falha ao localizar o nó de Assinatura");
  EXPECT_FALSE(ssl.VerificarAssinatura("<NFe>", msg, "infNFe"));
  EXPECT_EQ(msg.rfind(kErroDeLeitura, 0), 0u) << msg;
}

TEST_F(AssinaturaLibXml2, ReferenceMustNameTheCheckedElement) {
  // A valid signature over one element must not vouch for another element of the document.
  const std::string doc =
      "<Raiz xmlns=\"urn:x\"><Outro Id=\"o1\"><v>1</v></Outro><infNFe Id=\"i1\"><v>2</v></infNFe></Raiz>";
  std::string assinado = ssl.Assinar(doc, "Raiz", "Outro");
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "Outro")) << msg;
  EXPECT_FALSE(ssl.VerificarAssinatura(assinado, msg, "infNFe"));
  EXPECT_EQ(msg, "URI da referência \"#o1\" não corresponde ao elemento \"infNFe\"");
}

// The reference names the Id of the very element digested, read from that element: never the Id
// of another element that follows the receiving element's start, nor a text that reads "Id=".
// An element without the Id leaves the whole document signed under URI="". Both ways of signing
// give a signature xmlsec1 accepts.
TEST_F(AssinaturaLibXml2, ReferenceIsTheDigestedElementsOwnId) {
  struct {
    const char* nome;
    const char* doc;
    const char* docElement;
    const char* infElement;
    const char* idAttr;
    const char* uri;
  } casos[] = {
      {"inner Rps Id, declaration without one",
       "<Rps xmlns=\"urn:a\"><InfDeclaracaoPrestacaoServico><Rps Id=\"R1\"><N>1</N></Rps>"
       "<Competencia>2024-06-01</Competencia></InfDeclaracaoPrestacaoServico></Rps>",
       "Rps", "InfDeclaracaoPrestacaoServico", "Id", ""},
      {"declaration's own Id, inner Rps Id first in the receiving element",
       "<Lista xmlns=\"urn:a\"><Rps><Rps Id=\"R1\"/><InfDeclaracaoPrestacaoServico Id=\"D1\"><N>1</N>"
       "</InfDeclaracaoPrestacaoServico></Rps></Lista>",
       "Rps", "InfDeclaracaoPrestacaoServico", "Id", "#D1"},
      {"outer Rps without an Id around the inner one that has it: the inner one is signed",
       "<Rps xmlns=\"urn:a\"><Inf><Rps Id=\"R1\"><N>1</N></Rps><V>1</V></Inf></Rps>", "Rps", "Rps", "Id", "#R1"},
      {"no element of the name with the Id: the whole document",
       "<Rps xmlns=\"urn:a\"><Inf><Rps><N>1</N></Rps></Inf></Rps>", "Rps", "Rps", "Id", ""},
      {"text reading like an Id",
       "<Lote xmlns=\"urn:a\"><LoteRps><Obs>Id=\"falso\"</Obs></LoteRps></Lote>", "Lote", "LoteRps", "Id",
       ""},
      {"upper-case attribute asked for",
       "<Lote xmlns=\"urn:a\"><LoteRps ID=\"L1\" Id=\"outro\"><N>1</N></LoteRps></Lote>", "Lote", "LoteRps",
       "ID", "#L1"},
      {"prefixed signed element", "<p:Lote xmlns:p=\"urn:a\"><p:Inf Id=\"I1\"><p:N>1</p:N></p:Inf></p:Lote>",
       "p:Lote", "p:Inf", "Id", "#I1"},
  };
  for (const auto& c : casos) {
    for (const bool arvore : {false, true}) {
      auto& assinador = static_cast<TDFeSSLXmlSignLibXml2&>(ssl.SSLXmlSignClass());
      const std::string assinado =
          arvore ? assinador.AssinarPelaArvore(c.doc, c.docElement, c.infElement, "", "", "", c.idAttr)
                 : assinador.Assinar(c.doc, c.docElement, c.infElement, "", "", "", c.idAttr);
      EXPECT_NE(assinado.find(std::string("<Reference URI=\"") + c.uri + "\">"), std::string::npos)
          << c.nome << "\n" << assinado;
      const std::string local = [&] {
        const std::string n = c.infElement;
        return n.substr(n.find(':') + 1);
      }();
      const orvo::testing::CommandResult xmlsec =
          Executar("xmlsec1 --verify --id-attr:" + std::string(c.idAttr) + " 'urn:a:" + local + "' --trusted-pem " +
                   (TestPkiDir() / "ca.pem").string() + " " + [&] {
                     WriteFileBytes(dir / "referencia.xml", assinado);
                     return (dir / "referencia.xml").string();
                   }());
      EXPECT_EQ(xmlsec.status, 0) << c.nome << (arvore ? " (tree)" : "") << "\n" << xmlsec.output << assinado;
    }
  }
}

TEST_F(AssinaturaLibXml2, NamespacesInScopeAtTheSignedElement) {
  // A prefix declared between the root and the signed element is part of the element's
  // canonical form in Canonical XML 1.0.
  const std::string doc =
      "<env:Raiz xmlns:env=\"urn:env\"><Lote xmlns=\"urn:lote\" xmlns:xs=\"urn:extra\">"
      "<Rps Id=\"r1\"><Numero>1</Numero></Rps></Lote></env:Raiz>";
  std::string assinado = ssl.Assinar(doc, "Lote", "Rps");
  orvo::testing::CommandResult xmlsec = VerificarComXmlsec(assinado, "urn:lote:Rps");
  EXPECT_EQ(xmlsec.status, 0) << xmlsec.output << assinado;
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "Rps")) << msg;
}

// Re-signing each deterministic vector with its key gives its digest and signature bytes.
TEST_F(AssinaturaLibXml2, SigningVectorsAreReproduced) {
  const auto pasta = SharedDataDir() / "signing-vectors" / "nfephp-testcert";
  ssl.SetSenha("nfephp");
  ssl.SetDadosPFX(ReadFileBytes(pasta / "test_certificate.pfx"));  // legacy RC2 encryption
  int vetores = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta)) {
    if (entrada.path().extension() != ".xml") continue;
    ++vetores;
    const std::string original = ReadFileBytes(entrada.path());
    const std::string nome = entrada.path().filename().string();
    std::string assinado = ssl.Assinar(original, "evento", "infEvento");
    for (const char* tag : {"DigestValue", "SignatureValue", "X509Certificate"})
      EXPECT_EQ(foundation::ConteudoDaTagXml(assinado, tag), foundation::ConteudoDaTagXml(original, tag))
          << nome << " " << tag;
    std::string msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(original, msg, "infEvento")) << nome << ": " << msg;
    ssl.SetDadosPFX(ReadFileBytes(pasta / "test_certificate.pfx"));
  }
  EXPECT_EQ(vetores, 5);
}

TEST_F(AssinaturaLibXml2, SchemaValidation) {
  const auto pasta = SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02";
  const std::string xsd = (pasta / "consStatServ_v4.00.xsd").string();
  const std::string valido =
      "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
  std::string msg;
  EXPECT_TRUE(ssl.Validar(valido, xsd, msg)) << msg;
  EXPECT_EQ(msg, "");
  // Again, from the compiled schema kept for the file.
  EXPECT_TRUE(ssl.Validar(valido, xsd, msg)) << msg;

  std::string invalido = valido;
  invalido.replace(invalido.find("<tpAmb>2"), 8, "<tpAmb>3");
  EXPECT_FALSE(ssl.Validar(invalido, xsd, msg));
  EXPECT_EQ(msg.substr(0, 5), " --> ") << msg;
  EXPECT_NE(msg.find("tpAmb"), std::string::npos) << msg;

  EXPECT_FALSE(ssl.Validar("<consStatServ>", xsd, msg));
  EXPECT_EQ(msg.rfind(kErroDeLeitura, 0), 0u) << msg;

  // A file that is XML but not a schema.
  WriteFileBytes(dir / "nao-schema.xsd", valido);
  EXPECT_FALSE(ssl.Validar(valido, (dir / "nao-schema.xsd").string(), msg));
  EXPECT_EQ(msg.rfind("Erro: Schema inválido --> ", 0), 0u) << msg;

  EXPECT_EQ(ExceptionMessage([&] { ssl.Validar(valido, "", msg); }), "Arquivo de Schema não especificado");
  const std::string falta = (dir / "falta.xsd").string();
  EXPECT_EQ(ExceptionMessage([&] { ssl.Validar(valido, falta, msg); }), "Arquivo \r\n" + falta + "\r\nNão encontrado");
}

// One facade keeps its parser and validation context from one document to the next: whatever
// the document before left (a text cut short, an error, another encoding, an internal DTD
// subset, another schema), each verdict and message is the one a new facade gives.
TEST_F(AssinaturaLibXml2, EachValidationAsFromAFreshFacade) {
  const auto pasta = SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02";
  const std::string status = (pasta / "consStatServ_v4.00.xsd").string();
  const std::string situacao = (pasta / "consSitNFe_v4.00.xsd").string();
  const std::string valido =
      "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
  std::string invalido = valido;
  invalido.replace(invalido.find("<cUF>35"), 7, "<cUF>99");
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + valido;
  const std::string consulta =
      "<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<xServ>CONSULTAR</xServ><chNFe>35240611222333000181650010000000011000000019</chNFe></consSitNFe>";
  const std::string nfe = (pasta / "nfe_v4.00.xsd").string();
  std::string semTransporte = NFeAssinada(60);
  const size_t transp = semTransporte.find("<transp>");
  ASSERT_NE(transp, std::string::npos);
  semTransporte.erase(transp, semTransporte.find("</transp>") + 9 - transp);
  struct Caso {
    std::string xml;
    std::string schema;
  };
  const Caso casos[] = {
      {valido, status},
      {valido.substr(0, valido.size() / 2), status},
      {valido, status},
      {invalido, status},
      {latin1, status},
      {"<!DOCTYPE consStatServ [<!ELEMENT consStatServ ANY>]>" + valido, status},
      {valido + "<outro/>", status},
      {consulta, situacao},
      {"<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb></consStatServ>",
       status},
      {"", status},
      {NFeAssinada(60), nfe},
      {valido, status},
      {semTransporte, nfe},
      {NFeAssinada(2), nfe},
  };
  for (const Caso& c : casos) {
    std::string msg = "antes";
    const bool verdict = ssl.Validar(c.xml, c.schema, msg);
    TDFeSSL nova;
    nova.SetSSLCryptLib(cryOpenSSL);
    nova.SetSSLXmlSignLib(xsLibXml2);
    std::string esperado;
    EXPECT_EQ(verdict, nova.Validar(c.xml, c.schema, esperado)) << c.xml;
    EXPECT_EQ(msg, esperado) << c.xml;
  }
  // The large NF-e is valid, and so is the status request after it; without its transport the
  // same NF-e is read whole and the schema names what it lacks; the small NF-e after it is valid.
  std::string msg;
  EXPECT_TRUE(ssl.Validar(casos[10].xml, casos[10].schema, msg)) << msg;
  EXPECT_TRUE(ssl.Validar(casos[11].xml, casos[11].schema, msg)) << msg;
  EXPECT_FALSE(ssl.Validar(casos[12].xml, casos[12].schema, msg));
  EXPECT_EQ(msg.find("Falha ao interpretar"), std::string::npos) << msg;
  EXPECT_NE(msg.find("transp"), std::string::npos) << msg;
  EXPECT_TRUE(ssl.Validar(casos[13].xml, casos[13].schema, msg)) << msg;
}

// A plain document is validated as the direct reader reads it; with a comment in it, the same
// document is read by libxml2's parser. Verdict and message are the same either way.
TEST_F(AssinaturaLibXml2, PlainDocumentsValidateAsWhenLibxml2ReadsThem) {
  const auto pasta = SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02";
  const std::string nfe = (pasta / "nfe_v4.00.xsd").string();
  const std::string status = (pasta / "consStatServ_v4.00.xsd").string();
  const std::string assinado = NFeAssinada(3);
  const std::string valido =
      "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
  auto trocar = [](std::string x, const std::string& de, const std::string& para) {
    return x.replace(x.find(de), de.size(), para);
  };
  struct Caso {
    std::string xml;
    std::string schema;
    bool valido;
  };
  const Caso casos[] = {
      {valido, status, true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + trocar(valido, "<tpAmb>", "\n  <tpAmb>"), status, true},
      {trocar(valido, "<tpAmb>2", "<tpAmb>3"), status, false},
      {trocar(valido, "<cUF>35</cUF>", ""), status, false},
      {trocar(valido, "<cUF>35</cUF>", "<cUF>35</cUF><extra/>"), status, false},
      {trocar(valido, "versao=\"4.00\"", "versao=\"4.00\" outro=\"1\""), status, false},
      {trocar(valido, "versao=\"4.00\"", "versao=\"4&amp;00\""), status, false},
      {trocar(valido, "<cUF>", "texto<cUF>"), status, false},
      {trocar(valido, "STATUS", "STATUS &amp; MAIS"), status, false},
      {trocar(valido, "STATUS", " STATUS\t"), status, false},
      {trocar(valido, "http://www.portalfiscal.inf.br/nfe", "http://www.portalfiscal.inf.br/outro"), status, false},
      {assinado, nfe, true},
      {trocar(assinado, "<natOp>Venda", "<natOp>Venda &amp; AÇÚCAR &#233;"), nfe, true},
      {trocar(assinado, "<DigestValue>", "<DigestValue><b/>"), nfe, false},
      {trocar(assinado, "<transp>", "<transp><extra/>"), nfe, false},
  };
  for (const Caso& c : casos) {
    // The comment goes after the declaration, where one is.
    std::string comentado = c.xml;
    const size_t depois = comentado.rfind("?>", 60) == std::string::npos ? 0 : comentado.find("?>") + 2;
    comentado.insert(depois, "<!---->");
    std::string direto, pelaBiblioteca;
    const std::string caso = "case " + std::to_string(&c - casos) + ": " + c.xml.substr(0, 200);
    EXPECT_EQ(ssl.Validar(c.xml, c.schema, direto), c.valido) << direto << "\n" << caso;
    EXPECT_EQ(ssl.Validar(comentado, c.schema, pelaBiblioteca), c.valido) << pelaBiblioteca << "\n" << caso;
    EXPECT_EQ(direto, pelaBiblioteca) << caso;
  }
  std::string msg;
  EXPECT_TRUE(ssl.Validar(valido, status, msg)) << msg;
}

// A valid NF-e and its variants on the uniqueness of item numbers and of the signature's
// transforms, which the reader checks while the rest of the schema is the validator's: each
// verdict is the one expected, and verdict and message are those of libxml2's parser under the
// whole schema (the same text with a comment, which the reader leaves to libxml2).
TEST_F(AssinaturaLibXml2, UniqueItemsAndTransformsJudgedAsTheWholeSchemaJudges) {
  const std::string nfe = (SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02" / "nfe_v4.00.xsd").string();
  auto itens = [&](std::vector<std::string> numeros) { return NFeAssinada(numeros); };
  auto trocar = [](std::string x, const std::string& de, const std::string& para) {
    return x.replace(x.find(de), de.size(), para);
  };
  const std::string assinado = itens({"1", "2"});
  struct Caso {
    std::string xml;
    bool valido;
  };
  const Caso casos[] = {
      {assinado, true},
      {itens({"3", "1", "2"}), true},
      {itens({"1", "1"}), false},
      {itens({"1", "2", "3", "2"}), false},
      {itens({"1", "01"}), false},
      {itens({"1", "dois"}), false},
      {trocar(assinado, "http://www.w3.org/2000/09/xmldsig#enveloped-signature",
              "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"),
       false},
      {trocar(assinado, "http://www.w3.org/2000/09/xmldsig#enveloped-signature", "enveloped"), false},
  };
  for (const Caso& c : casos) {
    std::string comentado = c.xml;
    comentado.insert(comentado.find("<NFe"), "<!---->");
    std::string direto, pelaBiblioteca;
    EXPECT_EQ(ssl.Validar(c.xml, nfe, direto), c.valido) << direto;
    EXPECT_EQ(ssl.Validar(comentado, nfe, pelaBiblioteca), c.valido) << pelaBiblioteca;
    EXPECT_EQ(direto, pelaBiblioteca);
  }
}

TEST_F(AssinaturaLibXml2, OutsideDocumentsLoadNoExternalEntity) {
  WriteFileBytes(dir / "segredo.txt", "SEGREDO");
  const std::string doc = "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file://" + (dir / "segredo.txt").string() +
                          "\">]><NFe><infNFe Id=\"NFe1\"><a>&x;</a></infNFe></NFe>";
  std::string assinado;
  try {
    assinado = ssl.Assinar(doc, "NFe", "infNFe");
  } catch (const EOrvoDFeException&) {
  }
  EXPECT_EQ(assinado.find("SEGREDO"), std::string::npos);
}

// Validation reads the document as it parses it; an external entity must stay unread there
// too, even when another part of the program switched the library's defaults to substitute
// entities and load DTDs.
TEST_F(AssinaturaLibXml2, ValidationLoadsNoExternalEntity) {
  WriteFileBytes(dir / "segredo.txt", "SEGREDO");
  WriteFileBytes(dir / "segredo.xsd",
                 "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\"><xs:simpleType>"
                 "<xs:restriction base=\"xs:string\"><xs:enumeration value=\"SEGREDO\"/></xs:restriction>"
                 "</xs:simpleType></xs:element></xs:schema>");
  const std::string xsd = (dir / "segredo.xsd").string();
  std::string msg;
  ASSERT_TRUE(ssl.Validar("<a>SEGREDO</a>", xsd, msg)) << msg;

  const int substituicao = xmlSubstituteEntitiesDefault(1);
  const int dtdPadrao = xmlLoadExtDtdDefaultValue;
  xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
  const std::string doc =
      "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + (dir / "segredo.txt").string() + "\">]><a>&x;</a>";
  const bool valido = ssl.Validar(doc, xsd, msg);
  xmlSubstituteEntitiesDefault(substituicao);
  xmlLoadExtDtdDefaultValue = dtdPadrao;
  EXPECT_FALSE(valido);
}

// A city's schema may import or include another by a web address while the file ships beside it:
// the file beside it is taken (nothing is fetched); without it the schema does not compile.
TEST_F(AssinaturaLibXml2, WebAddressImportTakesTheFileBesideTheSchema) {
  const std::string xs = "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"";
  const std::string assinatura = "<xs:schema " + xs +
                                 " targetNamespace=\"urn:ass\" elementFormDefault=\"qualified\">"
                                 "<xs:element name=\"Sig\" type=\"xs:int\"/></xs:schema>";
  const std::string comum = "<xs:schema " + xs + "><xs:element name=\"Nome\" type=\"xs:string\"/></xs:schema>";
  auto envio = [&](const std::string& importa, const std::string& inclui) {
    return "<xs:schema " + xs + " xmlns:a=\"urn:ass\"><xs:import namespace=\"urn:ass\" schemaLocation=\"" + importa +
           "\"/><xs:include schemaLocation=\"" + inclui +
           "\"/><xs:element name=\"Envio\"><xs:complexType><xs:sequence><xs:element ref=\"Nome\"/>"
           "<xs:element ref=\"a:Sig\"/></xs:sequence></xs:complexType></xs:element></xs:schema>";
  };
  struct Caso {
    const char* nome;
    std::string importa, inclui;
    bool assinaturaAoLado;  // whether ass.xsd lies beside the sending schema
    bool compila;
  } casos[] = {
      {"http import, https include", "http://www.cidade.example/xsd/ass.xsd", "https://cidade.example/c/comum.xsd",
       true, true},
      {"address with a query", "http://www.cidade.example/xsd/ass.xsd?v=2", "comum.xsd", true, true},
      {"file not beside", "http://www.cidade.example/xsd/ass.xsd", "comum.xsd", false, false},
      {"file only in the parent folder", "http://www.cidade.example/xsd/ass.xsd", "comum.xsd", false, false},
  };
  // A server that takes the connection and never answers: a fetch would wait on it for minutes.
  const int ouvinte = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(ouvinte, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t tamanho = sizeof endereco;
  ASSERT_EQ(::bind(ouvinte, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  ASSERT_EQ(::listen(ouvinte, 4), 0);
  ASSERT_EQ(::getsockname(ouvinte, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
  const std::string mudo = "http://127.0.0.1:" + std::to_string(ntohs(endereco.sin_port)) + "/xsd/ass.xsd";
  casos[2].importa = mudo;
  const std::string valido = "<Envio><Nome>A &amp; B</Nome><Sig xmlns=\"urn:ass\">7</Sig></Envio>";
  const std::string invalido = "<Envio><Nome>A</Nome><Sig xmlns=\"urn:ass\">sete</Sig></Envio>";
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto pasta = dir / ("cidade" + std::to_string(++n));
    std::filesystem::create_directories(pasta);
    if (c.assinaturaAoLado) WriteFileBytes(pasta / "ass.xsd", assinatura);
    if (std::string(c.nome) == "file only in the parent folder") WriteFileBytes(dir / "ass.xsd", assinatura);
    WriteFileBytes(pasta / "comum.xsd", comum);
    WriteFileBytes(pasta / "envio.xsd", envio(c.importa, c.inclui));
    const std::string xsd = (pasta / "envio.xsd").string();
    std::string msg;
    EXPECT_EQ(ssl.Validar(valido, xsd, msg), c.compila) << msg;
    if (c.compila) {
      EXPECT_FALSE(ssl.Validar(invalido, xsd, msg));
      EXPECT_NE(msg.find("sete"), std::string::npos) << msg;
    } else {
      EXPECT_NE(msg.find("Schema"), std::string::npos) << msg;
    }
  }
  // Nothing was fetched: the silent server was never asked.
  EXPECT_LT(::accept(ouvinte, nullptr, nullptr), 0);
  EXPECT_EQ(errno, EAGAIN);
  ::close(ouvinte);
}

}  // namespace
}  // namespace orvo::dfe
