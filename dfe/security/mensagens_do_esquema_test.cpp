// dfe/security/mensagens_do_esquema_test.cpp
#include "dfe/security/mensagens_do_esquema.h"

#include <gtest/gtest.h>

#include <string>

#include "dfe/security/dfe_ssl.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// One element of each kind of restriction, in a sequence, with a unique key over an attribute.
constexpr const char* kEsquema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:t="urn:t"
 targetNamespace="urn:t" elementFormDefault="qualified">
<xs:element name="r"><xs:complexType><xs:sequence>
 <xs:element name="a" type="xs:decimal"/>
 <xs:element name="e"><xs:simpleType><xs:restriction base="xs:string"><xs:enumeration value="1"/><xs:enumeration value="2"/></xs:restriction></xs:simpleType></xs:element>
 <xs:element name="p"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]{2}"/></xs:restriction></xs:simpleType></xs:element>
 <xs:element name="l"><xs:simpleType><xs:restriction base="xs:string"><xs:length value="2"/></xs:restriction></xs:simpleType></xs:element>
 <xs:element name="mn"><xs:simpleType><xs:restriction base="xs:string"><xs:minLength value="2"/></xs:restriction></xs:simpleType></xs:element>
 <xs:element name="mx"><xs:simpleType><xs:restriction base="xs:string"><xs:maxLength value="2"/></xs:restriction></xs:simpleType></xs:element>
 <xs:element name="i"><xs:simpleType><xs:restriction base="xs:int"><xs:minInclusive value="1"/><xs:maxInclusive value="9"/></xs:restriction></xs:simpleType></xs:element>
 <xs:element name="x"><xs:simpleType><xs:restriction base="xs:int"><xs:minExclusive value="1"/><xs:maxExclusive value="9"/></xs:restriction></xs:simpleType></xs:element>
 <xs:element name="d"><xs:simpleType><xs:restriction base="xs:decimal"><xs:totalDigits value="3"/><xs:fractionDigits value="1"/></xs:restriction></xs:simpleType></xs:element>
 <xs:element name="v"><xs:complexType/></xs:element>
 <xs:element name="u" maxOccurs="3"><xs:complexType><xs:attribute name="k" type="xs:string" use="required"/></xs:complexType></xs:element>
 <xs:element name="fim" type="xs:string"/>
</xs:sequence></xs:complexType>
<xs:unique name="uk"><xs:selector xpath="t:u"/><xs:field xpath="@k"/></xs:unique>
</xs:element></xs:schema>)";

constexpr const char* kValido =
    "<a>1</a><e>1</e><p>12</p><l>ab</l><mn>ab</mn><mx>ab</mx><i>5</i><x>5</x><d>1.5</d><v/><u k=\"1\"/><fim/>";

std::string Documento(const std::string& de, const std::string& para) {
  std::string corpo = kValido;
  if (!de.empty()) corpo.replace(corpo.find(de), de.size(), para);
  return "<r xmlns=\"urn:t\">" + corpo + "</r>";
}

// Each common finding of the validator, on a document that breaks one rule, in Portuguese naming
// the element (and attribute) and the value, behind libxml2's code.
TEST(MensagensDoEsquema, EachCommonFindingNamesTheElementAndTheValueInPortuguese) {
  TempDir dir;
  WriteFileBytes(dir / "t.xsd", kEsquema);
  const std::string xsd = (dir / "t.xsd").string();
  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  std::string msg;
  ASSERT_TRUE(ssl.Validar(Documento("", ""), xsd, msg)) << msg;
  const struct {
    const char* de;
    const char* para;
    const char* esperado;
  } casos[] = {
      {"<a>1", "<a>1,5", " --> 1824 - Elemento '{urn:t}a': o valor '1,5' não é um valor válido do tipo 'xs:decimal'."},
      {"<a>1", "<a>", " --> 1824 - Elemento '{urn:t}a': o valor vazio não é um valor válido do tipo 'xs:decimal'."},
      {"<e>1", "<e>3", " --> 1840 - Elemento '{urn:t}e': o valor '3' não é um dos valores permitidos {'1', '2'}."},
      {"<p>12", "<p>1a", " --> 1839 - Elemento '{urn:t}p': o valor '1a' não segue o padrão '[0-9]{2}'."},
      {"<p>12", "<p>", " --> 1839 - Elemento '{urn:t}p': o valor vazio não segue o padrão '[0-9]{2}'."},
      {"<l>ab", "<l>abc", " --> 1830 - Elemento '{urn:t}l': o valor tem 3 caracteres; o tamanho exigido é 2."},
      {"<mn>ab", "<mn>a", " --> 1831 - Elemento '{urn:t}mn': o valor tem 1 caractere; o mínimo é 2."},
      {"<mx>ab", "<mx>abc", " --> 1832 - Elemento '{urn:t}mx': o valor tem 3 caracteres; o máximo é 2."},
      {"<i>5", "<i>0", " --> 1833 - Elemento '{urn:t}i': o valor '0' é menor que o mínimo permitido ('1')."},
      {"<i>5", "<i>10", " --> 1834 - Elemento '{urn:t}i': o valor '10' é maior que o máximo permitido ('9')."},
      {"<x>5", "<x>1", " --> 1835 - Elemento '{urn:t}x': o valor '1' deve ser maior que '1'."},
      {"<x>5", "<x>9", " --> 1836 - Elemento '{urn:t}x': o valor '9' deve ser menor que '9'."},
      {"<d>1.5", "<d>1234", " --> 1837 - Elemento '{urn:t}d': o valor '1234' tem mais dígitos que os permitidos ('3')."},
      {"<d>1.5", "<d>1.55",
       " --> 1838 - Elemento '{urn:t}d': o valor '1.55' tem mais casas decimais que as permitidas ('1')."},
      {"<v/>", "<v>t</v>", " --> 1841 - Elemento '{urn:t}v': o elemento deve ser vazio: texto não é permitido."},
      {"<v/>", "<v><z/></v>",
       " --> 1841 - Elemento '{urn:t}v': o elemento deve ser vazio: elementos filhos não são permitidos."},
      {"<a>", "texto<a>", " --> 1843 - Elemento '{urn:t}r': texto não é permitido entre os elementos filhos."},
      {"<u k=\"1\"/>", "<u k=\"1\"/><u k=\"1\"/>",
       " --> 1877 - Elemento '{urn:t}u': valor repetido ['1'] na restrição de unicidade '{urn:t}uk'."},
      {"<u k=\"1\"/>", "<u/>", " --> 1868 - Elemento '{urn:t}u': falta o atributo obrigatório 'k'."},
      {"<u k=\"1\"/>", "<u k=\"1\" z=\"2\"/>",
       " --> 1866 - Elemento '{urn:t}u', atributo 'z': o atributo 'z' não é permitido."},
      {"<v/><u k=\"1\"/><fim/>", "", " --> 1871 - Elemento '{urn:t}r': falta elemento filho. Esperado: ( {urn:t}v )."},
      {"<fim/>", "<fim/><zz/>", " --> 1871 - Elemento '{urn:t}zz': elemento não esperado aqui."},
      {"<e>1</e>", "", " --> 1871 - Elemento '{urn:t}p': elemento não esperado aqui. Esperado: ( {urn:t}e )."},
      {"<u k=\"1\"/>", "",
       " --> 1871 - Elemento '{urn:t}fim': elemento não esperado aqui. Esperado: ( {urn:t}u )."},
  };
  for (const auto& c : casos) {
    const std::string documento = Documento(c.de, c.para);
    EXPECT_FALSE(ssl.Validar(documento, xsd, msg)) << documento;
    EXPECT_EQ(msg, c.esperado) << documento;
  }
  EXPECT_FALSE(ssl.Validar("<q xmlns=\"urn:t\"/>", xsd, msg));
  EXPECT_EQ(msg, " --> 1845 - Elemento '{urn:t}q': o esquema não declara este elemento como raiz.");
  // The document read by libxml2's parser (a DTD subset keeps it from the direct reader) meets the
  // same words.
  EXPECT_FALSE(ssl.Validar("<!DOCTYPE r []>" + Documento("<e>1", "<e>3"), xsd, msg));
  EXPECT_EQ(msg, " --> 1840 - Elemento '{urn:t}e': o valor '3' não é um dos valores permitidos {'1', '2'}.");
}

// A finding of another kind, or of a known kind in a shape not expected of it, keeps libxml2's
// text after the Portuguese lead.
TEST(MensagensDoEsquema, AnyOtherFindingKeepsLibxml2sTextAfterThePortugueseLead) {
  const struct {
    int codigo;
    const char* v1;
    const char* v2;
    const char* mensagem;
  } casos[] = {
      {1878, "", "", "Element '{urn:t}w': No matching element declaration available, but demanded by the strict wildcard.\n"},
      {1877, "['9']", "keyref '{urn:t}kr'", "Element '{urn:t}u': No match found for key-sequence ['9'] of keyref '{urn:t}kr'."},
      {1871, "", "", "Element '{urn:t}r': Something else."},
      {1839, "", "", "Element '{urn:t}p': [facet 'pattern'] The value is not accepted."},
      {1839, "1a", "[0-9]{2}", "The value '1a' is not accepted by the pattern '[0-9]{2}'."},
  };
  for (const auto& c : casos) {
    std::string texto = c.mensagem;
    while (texto.back() == '\n') texto.pop_back();
    EXPECT_EQ(MensagemDoEsquema(c.codigo, c.v1, c.v2, c.mensagem), "Falha na validação do esquema: " + texto);
  }
}

}  // namespace
}  // namespace orvo::dfe
