// dfe/security/assinatura_direta_xml_test.cpp
#include "dfe/security/assinatura_direta_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "dfe/dfe_util.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/security/dfe_xs_libxml2.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "dfe/security/documentos_danificados_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kNs = "http://www.portalfiscal.inf.br/nfe";
const std::string kSemAssinatura = std::string("<NFe xmlns=\"") + kNs + "\">";

// An old signature as another system leaves it (its values are not checked when it is replaced).
const std::string kAssinaturaAntiga =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
    "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></SignedInfo><SignatureValue>QUJD</SignatureValue>"
    "</Signature>";

// One signing request: the document and the signer's arguments.
struct Pedido {
  Pedido(std::string xml_, std::string doc_ = "NFe", std::string inf_ = "infNFe", std::string idSignature_ = "",
         std::string idSignatureValue_ = "", std::string idAttr_ = "")
      : xml(std::move(xml_)),
        doc(std::move(doc_)),
        inf(std::move(inf_)),
        idSignature(std::move(idSignature_)),
        idSignatureValue(std::move(idSignatureValue_)),
        idAttr(std::move(idAttr_)) {}
  std::string xml, doc, inf, idSignature, idSignatureValue, idAttr;
};

class AssinaturaDireta : public ::testing::Test {
 protected:
  void SetUp() override { teste::PrepararAssinaturaDeTeste(ssl); }

  TDFeSSLXmlSignLibXml2& Assinador() { return static_cast<TDFeSSLXmlSignLibXml2&>(ssl.SSLXmlSignClass()); }

  // The signed text, or the failure's message.
  std::string Assinado(const Pedido& p, bool pelaArvore) {
    try {
      return pelaArvore ? Assinador().AssinarPelaArvore(p.xml, p.doc, p.inf, "", "", p.idSignature, p.idAttr,
                                                        p.idSignatureValue)
                        : Assinador().Assinar(p.xml, p.doc, p.inf, "", "", p.idSignature, p.idAttr,
                                              p.idSignatureValue);
    } catch (const std::exception& e) {
      return std::string("falha: ") + e.what();
    }
  }

  // How the direct signer takes the document (prepared as the signer prepares it, with
  // stand-in digest, signature and certificate): itself, and as its text stands.
  struct TTomada {
    bool direto = false;
    bool semReler = false;
  };
  TTomada Tomada(const Pedido& p) {
    std::string xml = foundation::TrocarQuebrasDeLinha(p.xml, "");
    // A text with no prolog at all is signed without the declaration put in front of it.
    const bool semDeclaracao = !foundation::XmlDeclaraUtf8(xml) && foundation::PrologoXml(xml).empty();
    if (!foundation::XmlDeclaraUtf8(xml) && !semDeclaracao) xml = kDeclaracao + foundation::TirarPrologoXml(xml);
    std::string id;
    try {
      id = LerURIDoElemento(xml, p.inf, p.idAttr.empty() ? "Id" : p.idAttr);
    } catch (const std::exception&) {
      return {};
    }
    const std::string modelo =
        MontarElementoAssinatura(id, true, p.idSignature, ssl.SSLDgst, p.idSignatureValue, ssl.SSLC14NMode);
    auto local = [](const std::string& n) { return n.substr(n.find(':') + 1); };
    const std::string destino = local(p.doc), procurado = local(p.inf);
    const std::string assinado = id.empty() ? "" : procurado;
    TPedidoAssinaturaDireta pedido;
    pedido.Documento = xml;
    pedido.SemDeclaracao = semDeclaracao;
    pedido.ElementoDestino = destino;
    pedido.ElementoAssinado = assinado;
    pedido.ElementoProcurado = procurado;
    pedido.Modelo = modelo;
    pedido.Resumo = [](std::span<const std::string_view>) { return std::string("UmVzdW1v"); };
    pedido.Assinatura = [](const std::string&) { return std::string("QXNzaW5hdHVyYQ=="); };
    pedido.Certificado = [] { return std::string("Q2VydA=="); };
    xmlDictPtr nomes = xmlDictCreate();
    std::string saida;
    TTomada t;
    t.direto = AssinarTextoDireto(pedido, nomes, saida);
    t.semReler = TextoJaComoEscrito(pedido);
    xmlDictFree(nomes);
    return t;
  }

  bool TomadoDireto(const Pedido& p) { return Tomada(p).direto; }

  // The signer gives the tree's very bytes (or its very failure), whichever way it signs.
  void Conferir(const Pedido& p, const std::string& caso) {
    EXPECT_EQ(Assinado(p, false), Assinado(p, true)) << caso << "\n" << p.xml.substr(0, 400);
  }

  TDFeSSL ssl;
};

std::string Trocar(std::string x, const std::string& de, const std::string& para) {
  const size_t pos = x.find(de);
  if (pos == std::string::npos) throw std::logic_error("not in the document: " + de);
  return x.replace(pos, de.size(), para);
}

// An NF-e as the writer makes it: one line, text with entities and accents, empty elements.
std::string NFe() {
  return kSemAssinatura +
         "<infNFe versao=\"4.00\" Id=\"NFe35240611222333000181550010000000011000000019\"><ide><cUF>35</cUF>"
         "<natOp>VENDA &amp; TROCA &lt;50%&gt; &quot;A&apos;B\"</natOp><dhEmi>2024-06-01T10:00:00-03:00</dhEmi></ide>"
         "<emit><CNPJ>11222333000181</CNPJ><xNome>AÇÚCAR &amp; CAFÉ — LTDA €</xNome><xFant/></emit>"
         "<det nItem=\"1\"><prod><cProd>1</cProd><xProd>P &gt; Q</xProd></prod></det>"
         "<infAdic><infCpl>a]b ]] c</infCpl></infAdic></infNFe></NFe>";
}

// The documents the writers of each family sign, on one line, with their signing arguments.
TEST_F(AssinaturaDireta, WritersDocumentsAsThroughTheTree) {
  const std::string nfe = NFe();
  const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
  struct Caso {
    const char* nome;
    Pedido pedido;
    bool direto;
  };
  const Caso casos[] = {
      {"NF-e", {nfe}, true},
      {"NF-e with its declaration", {kDeclaracao + nfe}, true},
      {"NF-e, lower-case declaration", {"<?xml version=\"1.0\" encoding=\"utf-8\"?>" + nfe}, true},
      {"NF-e, declaration in single quotes", {"<?xml version='1.0' encoding='UTF-8'?>" + nfe}, false},
      {"NF-e, declaration without encoding", {"<?xml version=\"1.0\"?>" + nfe}, true},
      {"NF-e pretty-printed", {Trocar(Trocar(nfe, "<ide>", "\r\n  <ide>\t"), "</emit>", "</emit>\n ")}, true},
      {"NF-e in its batch",
       {"<enviNFe xmlns=\"" + std::string(kNs) + "\" versao=\"4.00\"><idLote>1</idLote>" + nfe + "</enviNFe>"},
       true},
      {"event",
       {"<envEvento xmlns=\"" + std::string(kNs) +
            "\" versao=\"1.00\"><idLote>1</idLote><evento xmlns=\"" + kNs +
            "\" versao=\"1.00\"><infEvento Id=\"ID1101113524061122233300018155001000000001100000001901\">"
            "<cOrgao>35</cOrgao><detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento>"
            "<xCorrecao>Texto &amp; mais</xCorrecao></detEvento></infEvento></evento></envEvento>",
        "evento", "infEvento"},
       true},
      {"voiding",
       {"<inutNFe xmlns=\"" + std::string(kNs) +
            "\" versao=\"4.00\"><infInut Id=\"ID35241122233300018155001000000001000000001\"><tpAmb>2</tpAmb>"
            "<xServ>INUTILIZAR</xServ></infInut></inutNFe>",
        "inutNFe", "infInut"},
       true},
      {"CT-e",
       {"<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe35240611222333000181570010000000011000000019\">"
        "<ide><cUF>35</cUF></ide><compl><xObs/></compl></infCte><infCTeSupl><qrCodCTe><![CDATA[https://x/?a=1&b=2]]>"
        "</qrCodCTe></infCTeSupl></CTe>",
        "CTe", "infCte"},
       true},
      {"MDF-e",
       {"<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\" Id=\"MDFe3524061122233300018158001000000001100000001\">"
        "<ide><cUF>35</cUF></ide></infMDFe></MDFe>",
        "MDFe", "infMDFe"},
       true},
      {"NFS-e RPS with the signature's Ids",
       {"<Rps><InfDeclaracaoPrestacaoServico Id=\"Rps1\"><Rps><IdentificacaoRps><Numero>1</Numero>"
        "</IdentificacaoRps></Rps><Servico><Discriminacao>Serviço &amp; peças</Discriminacao></Servico>"
        "</InfDeclaracaoPrestacaoServico></Rps>",
        "Rps", "InfDeclaracaoPrestacaoServico", " Id=\"Ass_Rps1\"", " Id=\"Val_Rps1\""},
       true},
      {"NFS-e RPS with a prefixed layout",
       {"<ns1:Rps xmlns:ns1=\"http://www.abrasf.org.br/nfse.xsd\"><ns1:InfRps Id=\"R1\" ns1:x=\"1\" b=\"2\" a=\"3\">"
        "<ns1:Numero>1</ns1:Numero></ns1:InfRps></ns1:Rps>",
        "ns1:Rps", "ns1:InfRps"},
       true},
      {"national DPS",
       {"<DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infDPS Id=\"DPS355030821122233300018100001000000000000001\">"
        "<tpAmb>2</tpAmb></infDPS></DPS>",
        "DPS", "infDPS"},
       true},
      {"CF-e SAT",
       {"<CFe><infCFe versaoDadosEnt=\"0.09\" Id=\"CFe35240611222333000181590000000000010000011\"><ide><CNPJ>1</CNPJ>"
        "</ide></infCFe></CFe>",
        "CFe", "infCFe"},
       true},
      // Shapes that the writers may make and that other systems make.
      {"no Id: the whole document", {"<Pedido xmlns=\"http://a.b/c\"><x>1</x></Pedido>", "Pedido", "infPedido"}, true},
      {"signature into the root, by a blank name", {nfe, "", "infNFe"}, true},
      {"signed element is the root", {"<infNFe xmlns=\"" + std::string(kNs) + "\" Id=\"NFe1\"><a/></infNFe>", "infNFe", "infNFe"}, true},
      {"signature into an empty element",
       {"<r xmlns=\"http://a.b/c\"><inf Id=\"A1\"><v>1</v></inf><dest/></r>", "dest", "inf"},
       true},
      {"signature into an element before the signed one",
       {"<r xmlns=\"http://a.b/c\"><dest/><inf Id=\"A1\"><v>1</v></inf></r>", "dest", "inf"},
       true},
      {"signature into the signed element itself",
       {"<r xmlns=\"http://a.b/c\"><inf Id=\"A1\"><v>1</v></inf></r>", "inf", "inf"},
       true},
      {"namespaces of the ancestors at the signed element and the signature",
       {"<a:lote xmlns:a=\"http://a.b/lote\" xmlns:z=\"http://a.b/z\" xmlns=\"http://a.b/padrao\"><NFe xmlns=\"" +
            std::string(kNs) + "\" xmlns:b=\"http://a.b/b\"><infNFe Id=\"NFe1\" z:q=\"2\" b:p=\"1\" a=\"0\">"
            "<b:x xmlns:b=\"http://a.b/b\" xmlns:c=\"http://a.b/c\">1</b:x><y xmlns=\"" + kNs +
            "\"/><w xmlns=\"http://a.b/outro\"><k/></w></infNFe></NFe></a:lote>"},
       true},
      {"attributes to escape",
       {Trocar(nfe, "versao=\"4.00\"", "versao='4&amp;0 \"x\" &lt;y&gt; &apos;' t=\"a\tb\" u=\"a>b\"")},
       true},
      {"blanks in tags and between elements",
       {Trocar(Trocar(nfe, "<ide>", " \t <ide  >  "), "</ide>", "</ide  > ")}, true},
      {"blanks around the root", {std::string(kDeclaracao) + "  \t" + nfe + " \t "}, true},
      {"Id read from another attribute", {Trocar(nfe, "Id=", "Chave="), "NFe", "infNFe", "", "", "Chave"}, true},
      {"Id with characters to escape", {Trocar(nfe, "Id=\"NFe35", "Id=\"N&lt;F&amp;e35"), "NFe", "infNFe"}, true},
      {"signature Id with characters to escape", {nfe, "NFe", "infNFe", " Id=\"a&amp;b\""}, true},
      // Replacing an old signature.
      {"old signature after the signed element", {Trocar(nfe, "</infNFe>", "</infNFe>" + kAssinaturaAntiga)}, true},
      {"two old signatures: the last goes",
       {Trocar(nfe, "</infNFe>", "</infNFe>" + kAssinaturaAntiga + " " + kAssinaturaAntiga + " ")},
       true},
      {"old signature at the end of the root",
       {"<r xmlns=\"http://a.b/c\"><g><inf Id=\"A1\">1</inf></g>" + kAssinaturaAntiga + "</r>", "r", "inf"},
       true},
      {"old signature followed by blanks at the end of the root",
       {"<r xmlns=\"http://a.b/c\"><g><inf Id=\"A1\">1</inf></g>" + kAssinaturaAntiga + " </r>", "r", "inf"},
       true},
      {"old signature of the whole document",
       {"<r xmlns=\"http://a.b/c\"><v>1</v>" + kAssinaturaAntiga + "</r>", "r", "inf"},
       true},
      {"old signature before the signed element stays",
       {Trocar(nfe, "<infNFe", kAssinaturaAntiga + "<infNFe"), "NFe", "infNFe"},
       true},
      {"old signature under a prefix",
       {Trocar(nfe, "</infNFe>", "</infNFe><ds:Signature xmlns:ds=\"" + dsig + "\"><ds:x/></ds:Signature>")},
       true},
      {"element named Signature in another namespace",
       {Trocar(nfe, "</infNFe>", "</infNFe><Signature xmlns=\"http://a.b/c\"/>")},
       true},
      {"signature element named after an element of the old signature",
       {Trocar(nfe, "</infNFe>", "</infNFe>" + kAssinaturaAntiga), "SignedInfo", "infNFe"},
       false},
      {"signed element inside the old signature",
       {"<r xmlns=\"http://a.b/c\"><Signature xmlns=\"" + dsig + "\"><inf Id=\"A\"/></Signature><inf Id=\"B\"/></r>",
        "r", "inf"},
       false},
      // Left to the tree, which answers as ever.
      {"comment", {Trocar(nfe, "<ide>", "<ide><!-- x -->")}, false},
      {"character reference", {Trocar(nfe, "VENDA", "&#193;")}, false},
      {"CDATA section in the signed element", {Trocar(nfe, "VENDA", "A<![CDATA[<x> & ]] > \"é\"]]>B")}, true},
      {"NFC-e with its QR code in a CDATA section",
       {Trocar(nfe, "</infNFe>", "</infNFe><infNFeSupl><qrCode><![CDATA[https://x/qrcode?chNFe=1&nVersao=100]]></qrCode>"
                                 "<urlChave>https://x</urlChave></infNFeSupl>")},
       true},
      {"CDATA sections with text between", {Trocar(nfe, "VENDA", "<![CDATA[a]]> <![CDATA[b]]>")}, true},
      {"CDATA sections in a row", {Trocar(nfe, "VENDA", "<![CDATA[a]]]><![CDATA[]>b]]>")}, false},
      {"empty CDATA section", {Trocar(nfe, "VENDA", "<![CDATA[]]>")}, false},
      {"CDATA section at the end of the root after an old signature",
       {"<r xmlns=\"http://a.b/c\"><g><inf Id=\"A1\">1</inf></g>" + kAssinaturaAntiga + "<![CDATA[x]]></r>", "r", "inf"},
       true},
      {"other encoding", {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + nfe}, true},
      {"standalone", {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + nfe}, false},
      {"signature Id that is no attribute", {nfe, "NFe", "infNFe", " Id=\"a\" <"}, false},
      {"not well-formed", {Trocar(nfe, "</ide>", "</idf>")}, false},
      {"no element to receive the signature", {nfe, "enviNFe", "infNFe"}, false},
      // Without the element (and so without its Id) the whole document is signed.
      {"no element to sign", {nfe, "NFe", "infCte"}, true},
      {"a document without namespaces signed whole, tags of each form below its root",
       {"<r><v a=\"1\">1</v><w xmlns=\"http://a.b/c\"><k/><k xmlns=\"http://a.b/c\">2</k></w><x/>3</r>", "r", "inf"},
       true},
      {"Id without its quote", {Trocar(nfe, "Id=\"NFe35", "Id=NFe35")}, false},
  };
  for (const TSSLDgst digest : {dgstSHA1, dgstSHA256, dgstSHA512}) {
    ssl.SSLDgst = digest;
    for (const Caso& c : casos) {
      Conferir(c.pedido, c.nome);
      EXPECT_EQ(TomadoDireto(c.pedido), c.direto) << c.nome;
    }
  }
  // Exclusive canonicalisation is always the tree's.
  ssl.SSLC14NMode = cmC14N_EXCLUSIVE;
  ssl.SSLDgst = dgstSHA1;
  Conferir({nfe}, "exclusive canonicalisation");
}

// A batch as the Ginfes writer and its packing make it: prefixed names declared at the root, an
// Id on the batch and on each RPS, text with the references written back as they stand.
std::string LoteGinfes() {
  return std::string(kDeclaracao) +
         "<ns3:EnviarLoteRpsEnvio xmlns:ns3=\"http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\" "
         "xmlns:ns4=\"http://www.ginfes.com.br/tipos_v03.xsd\"><ns3:LoteRps Id=\"Lote_12\"><ns4:NumeroLote>12"
         "</ns4:NumeroLote><ns4:ListaRps><ns4:Rps><ns4:InfRps Id=\"Rps_1B\"><ns4:Numero>1</ns4:Numero>"
         "<ns4:Discriminacao>Suporte &amp; peças &lt;x&gt; \"a\" 'b' ]] €\t;</ns4:Discriminacao><ns4:cIndOp></ns4:cIndOp>"
         "</ns4:InfRps></ns4:Rps><ns4:Rps><ns4:InfRps Id=\"Rps_2B\"><ns4:Numero>2</ns4:Numero></ns4:InfRps></ns4:Rps>"
         "</ns4:ListaRps></ns3:LoteRps></ns3:EnviarLoteRpsEnvio>";
}

// Texts already as the signer writes them are signed from their text as it stands, and the
// near misses (a byte written back otherwise, a canonical form that differs) are read again:
// each way, the tree's very bytes.
TEST_F(AssinaturaDireta, TextsAlreadyAsWrittenAreSignedAsTheyStand) {
  const std::string lote = LoteGinfes();
  const std::string nfe = std::string(kDeclaracao) + kSemAssinatura +
                          "<infNFe versao=\"4.00\" Id=\"NFe35240611222333000181550010000000011000000019\"><ide>"
                          "<cUF>35</cUF><natOp>VENDA &amp; TROCA &lt;50%&gt; \"A'B\"</natOp></ide><emit>"
                          "<xNome>AÇÚCAR &amp; CAFÉ — LTDA €</xNome><xFant></xFant></emit><det nItem=\"1\"><prod>"
                          "<xProd>P &gt; Q</xProd></prod></det></infNFe></NFe>";
  struct Caso {
    const char* nome;
    Pedido pedido;
    bool semReler;
  };
  const Caso casos[] = {
      {"Ginfes batch", {lote, "ns3:EnviarLoteRpsEnvio", "LoteRps"}, true},
      {"Ginfes batch, its declaration put in by the signer",
       {foundation::TirarPrologoXml(lote), "ns3:EnviarLoteRpsEnvio", "LoteRps"},
       true},
      {"Ginfes batch, lower-case declaration",
       {Trocar(lote, "UTF-8", "utf-8"), "ns3:EnviarLoteRpsEnvio", "LoteRps"},
       true},
      {"Ginfes RPS signed alone", {lote, "ns4:Rps", "InfRps"}, true},
      {"NF-e, attributes of the signed element out of the canonical order", {nfe}, true},
      {"NF-e in its batch, declared again below the root",
       {Trocar(nfe, kSemAssinatura, "<enviNFe xmlns=\"" + std::string(kNs) + "\" versao=\"4.00\"><idLote>1</idLote>" +
                                        kSemAssinatura) +
            "</enviNFe>"},
       true},
      {"pretty-printed: blanks between elements", {Trocar(Trocar(nfe, "<ide>", "\r\n  <ide>\t"), "</emit>", "</emit>\n ")},
       true},
      {"the ancestors' declarations at the signed element",
       {std::string(kDeclaracao) + "<a:lote xmlns:a=\"http://a.b/lote\" xmlns:z=\"http://a.b/z\" xmlns=\"http://a.b/p\">"
            "<NFe xmlns=\"" + kNs + "\" xmlns:b=\"http://a.b/b\" xmlns:a=\"http://a.b/outro\"><infNFe Id=\"NFe1\" "
            "versao=\"1\" a=\"0\"><b:x>1</b:x></infNFe></NFe></a:lote>"},
       true},
      {"signature into the signed element", {lote, "LoteRps", "LoteRps"}, true},
      {"signature into an element before the signed one",
       {std::string(kDeclaracao) + "<r xmlns=\"http://a.b/c\"><dest>x</dest><inf Id=\"A1\"><v>1</v></inf></r>", "dest",
        "inf"},
       true},
      {"no Id: the whole document",
       {std::string(kDeclaracao) + "<Pedido xmlns=\"http://a.b/c\"><x>1</x></Pedido>", "Pedido", "infPedido"},
       true},
      {"no namespace, attributes in order below the signed element",
       {std::string(kDeclaracao) + "<r><inf Id=\"A\"><v a=\"1\" b=\"2\">1</v></inf></r>", "r", "inf"},
       true},
      {"attribute values with references",
       {std::string(kDeclaracao) + "<r xmlns=\"http://a.b/c\"><inf u=\"é'\" t=\"&quot;x&quot; &lt;y &amp;\" "
            "Id=\"A&amp;1\"><v>1</v></inf></r>",
        "r", "inf"},
       true},
      // Written back otherwise, or otherwise in canonical form: read again.
      {"empty-element tag", {Trocar(nfe, "<xFant></xFant>", "<xFant/>")}, false},
      {"quote as a reference in text", {Trocar(nfe, "\"A'B\"", "&quot;A&apos;B&quot;")}, false},
      {"\">\" in text", {Trocar(nfe, "P &gt; Q", "P > Q")}, false},
      {"attribute in single quotes", {Trocar(nfe, "nItem=\"1\"", "nItem='1'")}, false},
      {"\">\" in an attribute", {Trocar(nfe, "nItem=\"1\"", "nItem=\"&gt;\"")}, false},
      {"apostrophe as a reference in an attribute", {Trocar(nfe, "nItem=\"1\"", "nItem=\"&apos;\"")}, false},
      {"tab in an attribute", {Trocar(nfe, "nItem=\"1\"", "nItem=\"a\tb\"")}, false},
      {"blank before the end of a start tag", {Trocar(nfe, "<ide>", "<ide >")}, false},
      {"blank in an end tag", {Trocar(nfe, "</ide>", "</ide >")}, false},
      {"two blanks before an attribute", {Trocar(nfe, "<det nItem", "<det  nItem")}, false},
      {"declaration inside the signed element",
       {Trocar(nfe, "<ide>", "<ide xmlns=\"" + std::string(kNs) + "\">")}, false},
      {"attributes below the signed element out of order", {Trocar(nfe, "nItem=\"1\"", "nItem=\"1\" a=\"2\"")}, false},
      {"attribute in a namespace",
       {Trocar(lote, "<ns4:InfRps Id=\"Rps_1B\"", "<ns4:InfRps ns4:x=\"1\" Id=\"Rps_1B\""), "ns3:EnviarLoteRpsEnvio",
        "LoteRps"},
       false},
      {"declaration after an attribute",
       {Trocar(lote, "<ns3:LoteRps Id=\"Lote_12\">", "<ns3:LoteRps Id=\"Lote_12\" xmlns:q=\"http://a.b/q\">"),
        "ns3:EnviarLoteRpsEnvio", "LoteRps"},
       false},
      {"blanks before the root", {Trocar(nfe, kSemAssinatura, " " + kSemAssinatura)}, false},
      {"blanks after the root", {nfe + " "}, false},
      {"an old signature", {Trocar(nfe, "</infNFe>", "</infNFe>" + kAssinaturaAntiga)}, false},
      {"CDATA section", {Trocar(nfe, "VENDA", "<![CDATA[V]]>")}, false},
      {"undeclared prefix", {Trocar(lote, "<ns4:Numero>1</ns4:Numero>", "<q:Numero>1</q:Numero>"),
                             "ns3:EnviarLoteRpsEnvio", "LoteRps"},
       false},
      {"end tag of another element", {Trocar(nfe, "</ide>", "</idf>")}, false},
  };
  for (const TSSLDgst digest : {dgstSHA1, dgstSHA256}) {
    ssl.SSLDgst = digest;
    for (const Caso& c : casos) {
      Conferir(c.pedido, c.nome);
      const TTomada t = Tomada(c.pedido);
      EXPECT_EQ(t.semReler, c.semReler) << c.nome;
      if (c.semReler) {
        EXPECT_TRUE(t.direto) << c.nome;
      }
    }
  }
}

// Texts a byte or a few away from a batch already as the signer writes it, each signed (or
// refused) as the tree does, whether it is still taken as it stands or read again.
TEST_F(AssinaturaDireta, DamagedBatchesAsWrittenSignAsThroughTheTree) {
  const std::string trechos[] = {"<", ">", "&", ";", "\"", "'", "/", ":", "=", " ", "\t", "&amp;", "&gt;", "&quot;",
                                 "&apos;", "/>", "xmlns=\"http://a.b/c\"", " xmlns:q=\"http://x.y/z\"", "q:", "ns4:",
                                 " a=\"1\"", " z=\"2\"", "\xC3", "é", "<Signature>", "</Signature>", "Id=\"X\"",
                                 "<ns4:Rps>", "</ns4:Rps>", "<ns3:LoteRps>", "</ns3:LoteRps>", "<![CDATA[a]]>"};
  // With its declaration, and without (as the packing hands a batch over: the signer puts it in).
  int semReler = 0;
  for (const std::string& base : {LoteGinfes(), foundation::TirarPrologoXml(LoteGinfes())}) {
    teste::TDocumentosDanificados danificados(base, trechos, 314159);
    for (int i = 0; i < 1500; ++i) {
      const std::string x = danificados.Proximo();
      const Pedido p{x, "ns3:EnviarLoteRpsEnvio", "LoteRps"};
      ASSERT_EQ(Assinado(p, false), Assinado(p, true)) << x;
      semReler += Tomada(p).semReler ? 1 : 0;
    }
  }
  // The changes reach the check of the text as it stands, not only the reading.
  EXPECT_GT(semReler, 100);
}

// What the direct path signs, xmlsec1 verifies; its old signature replaced, it verifies again.
TEST_F(AssinaturaDireta, SignedDocumentsVerify) {
  orvo::testing::TempDir dir;
  const std::string assinado = Assinador().Assinar(NFe(), "NFe", "infNFe");
  const std::string novamente = Assinador().Assinar(assinado, "NFe", "infNFe");
  EXPECT_EQ(novamente, assinado);
  const auto arquivo = dir.path() / "nfe.xml";
  orvo::testing::WriteFileBytes(arquivo, novamente);
  const auto r = teste::VerificarAssinaturaComXmlsec(arquivo, kNs, "infNFe");
  EXPECT_EQ(r.status, 0) << r.output;
}

// The element carrying the first Id of a document (the one a signature of it covers), with its
// parent, read by libxml2.
bool ElementoComId(const std::string& xml, std::string& pai, std::string& elemento) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (!doc) return false;
  bool achado = false;
  for (xmlNodePtr no = xmlDocGetRootElement(doc); no && !achado;) {
    if (no->type == XML_ELEMENT_NODE && xmlHasProp(no, reinterpret_cast<const xmlChar*>("Id"))) {
      elemento = reinterpret_cast<const char*>(no->name);
      pai = no->parent && no->parent->type == XML_ELEMENT_NODE ? reinterpret_cast<const char*>(no->parent->name) : "";
      achado = true;
      break;
    }
    if (no->children && no->type == XML_ELEMENT_NODE) {
      no = no->children;
      continue;
    }
    while (no && !no->next) no = no->parent && no->parent->type == XML_ELEMENT_NODE ? no->parent : nullptr;
    if (no) no = no->next;
  }
  xmlFreeDoc(doc);
  return achado;
}

// Documents made by other systems (pretty-printed, signed or not, processed with their
// protocols), signed again on the element that carries their first Id.
TEST_F(AssinaturaDireta, SamplesOfOtherSystems) {
  bool algumDireto = false;
  for (const auto& e : std::filesystem::recursive_directory_iterator(SharedDataDir() / "samples")) {
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    Pedido p(ReadFileBytes(e.path()));
    if (!ElementoComId(p.xml, p.doc, p.inf)) continue;
    Conferir(p, e.path().string());
    algumDireto = algumDireto || TomadoDireto(p);
  }
  EXPECT_TRUE(algumDireto);
}

// Texts a byte or a few away from a signed document, each signed (or refused) as the tree does
// (a fixed sequence of changes: the same texts on every run).
TEST_F(AssinaturaDireta, DamagedDocumentsSignAsThroughTheTree) {
  const std::string base =
      std::string(kDeclaracao) + "<NFe xmlns=\"" + kNs + "\" xmlns:p=\"http://a.b/p\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
      "<ide><natOp>VENDA &amp; AÇÚCAR</natOp><x a='1' b=\"&lt;2\" p:c=\"&gt;\"/></ide>"
      "<p:s xmlns:p=\"http://www.w3.org/2000/09/xmldsig#\" p:c=\"3\">t</p:s></infNFe>" + kAssinaturaAntiga + "</NFe>";
  const std::string trechos[] = {"<", ">", "&", ";", "\"", "'", "/", ":", "=", " ", "\t", "\n", "\r", "&amp;",
                                 "xmlns=\"\"", "xmlns:q=\"http://x.y/z\"", "q:", "\xC3", "<Signature>", "</Signature>",
                                 "Id=\"X\"", "<infNFe>", "</infNFe>", "<NFe>", "</NFe>", kAssinaturaAntiga,
                                 "<![CDATA[", "]]>", "<![CDATA[a]]>"};
  teste::TDocumentosDanificados danificados(base, trechos, 271828);
  for (int i = 0; i < 1500; ++i) {
    const std::string x = danificados.Proximo();
    const Pedido p{x};
    ASSERT_EQ(Assinado(p, false), Assinado(p, true)) << x;
  }
}

}  // namespace
}  // namespace orvo::dfe
