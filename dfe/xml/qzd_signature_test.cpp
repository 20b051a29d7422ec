#include "dfe/xml/qzd_signature.h"

#include <gtest/gtest.h>

#include "dfe/xml/xml_document.h"

using orvo::dfe::TOrvoXmlDocument;
using orvo::dfe::qzd::TSignature;

namespace {

std::string Elemento(const std::string& uri, const std::string& digest, const std::string& valor,
                     const std::string& certificado) {
  return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
         "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
         "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
         "<Reference URI=\"" + uri + "\"><Transforms>"
         "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
         "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
         "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
         "<DigestValue>" + digest + "</DigestValue></Reference></SignedInfo>"
         "<SignatureValue>" + valor + "</SignatureValue>"
         "<KeyInfo><X509Data><X509Certificate>" + certificado + "</X509Certificate></X509Data></KeyInfo>"
         "</Signature>";
}

TSignature Preenchida() {
  TSignature s;
  s.URI = "#CFe123";
  s.DigestValue = "Zm9vYmFy+/=";
  s.SignatureValue = "c2lnbmF0dXJl";
  s.X509Certificate = "Y2VydA==";
  return s;
}

}  // namespace

TEST(TSignatureAntiga, WritesTheWholeElement) {
  TSignature s = Preenchida();
  EXPECT_TRUE(s.GerarXML());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, Elemento("#CFe123", "Zm9vYmFy+/=", "c2lnbmF0dXJl", "Y2VydA=="));
  TOrvoXmlDocument doc;
  EXPECT_NO_THROW(doc.LoadFromXml(s.Gerador.ArquivoFormatoXML));
}

// Each empty value still gives its element, with both tags, and makes the result false.
TEST(TSignatureAntiga, EmptyValuesAreReported) {
  struct {
    const char* caso;
    void (*esvaziar)(TSignature&);
    const char* tag;
  } casos[] = {
      {"digest", [](TSignature& s) { s.DigestValue.clear(); }, "DigestValue"},
      {"signature value", [](TSignature& s) { s.SignatureValue.clear(); }, "SignatureValue"},
      {"certificate", [](TSignature& s) { s.X509Certificate.clear(); }, "X509Certificate"},
  };
  for (const auto& c : casos) {
    TSignature s = Preenchida();
    c.esvaziar(s);
    EXPECT_FALSE(s.GerarXML()) << c.caso;
    EXPECT_NE(s.Gerador.ArquivoFormatoXML.find("<" + std::string(c.tag) + "></" + c.tag + ">"), std::string::npos)
        << c.caso;
    ASSERT_EQ(s.Gerador.ListaDeAlertas.Count(), 1) << c.caso;
    EXPECT_NE(s.Gerador.ListaDeAlertas[0].find("/" + std::string(c.tag) + "("), std::string::npos) << c.caso;
    EXPECT_NE(s.Gerador.ListaDeAlertas[0].find("Nenhum valor informado"), std::string::npos) << c.caso;
  }

  TSignature limpa = Preenchida();
  limpa.Clear();
  EXPECT_EQ(limpa.URI + limpa.DigestValue + limpa.SignatureValue + limpa.X509Certificate, "");
  EXPECT_FALSE(limpa.GerarXML());
  EXPECT_EQ(limpa.Gerador.ArquivoFormatoXML, Elemento("", "", "", ""));
  EXPECT_EQ(limpa.Gerador.ListaDeAlertas.Count(), 3);
}

TEST(TSignatureAntiga, AssignCopiesTheValuesOnly) {
  TSignature origem = Preenchida();
  TSignature destino;
  destino.Gerador.Opcoes.IdentarXML = true;
  destino.Gerador.ArquivoFormatoXML = "anterior";
  destino.Assign(origem);
  EXPECT_EQ(destino.URI, origem.URI);
  EXPECT_EQ(destino.DigestValue, origem.DigestValue);
  EXPECT_EQ(destino.SignatureValue, origem.SignatureValue);
  EXPECT_EQ(destino.X509Certificate, origem.X509Certificate);
  EXPECT_TRUE(destino.Gerador.Opcoes.IdentarXML);
  EXPECT_EQ(destino.Gerador.ArquivoFormatoXML, "anterior");
}

TEST(TSignatureAntiga, WritingAgainStartsOver) {
  TSignature s;
  EXPECT_FALSE(s.GerarXML());
  s = Preenchida();
  EXPECT_TRUE(s.GerarXML());
  EXPECT_TRUE(s.GerarXML());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, Elemento("#CFe123", "Zm9vYmFy+/=", "c2lnbmF0dXJl", "Y2VydA=="));

  s.Gerador.Opcoes.IdentarXML = true;
  EXPECT_TRUE(s.GerarXML());
  const std::string indentado = s.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(s.GerarXML());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, indentado);
  EXPECT_EQ(indentado.rfind("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\r\n   <SignedInfo>\r\n", 0), 0u)
      << indentado;
  EXPECT_EQ(indentado.substr(indentado.size() - 14), "</Signature>\r\n");
  TOrvoXmlDocument doc;
  EXPECT_NO_THROW(doc.LoadFromXml(indentado));
}
