// dfe/security/unicas_por_atributo_test.cpp
#include "dfe/security/unicas_por_atributo.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::SharedDataDir;

std::string SchemaNFe(const char* arquivo) {
  return (SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02" / arquivo).string();
}

// The constraints on item numbers and on the signature's algorithms (addresses) leave the
// compiled schema; a schema without any compiles whole.
TEST(UnicasPorAtributo, TakenOutOfTheSchemaForNumbersAndAddresses) {
  struct Caso {
    const char* arquivo;
    std::vector<std::string> tiradas;
  };
  const Caso casos[] = {
      {"nfe_v4.00.xsd", {"forDia/dia", "infNFe/nItem", "Transforms/Algorithm"}},
      {"consStatServ_v4.00.xsd", {}},
  };
  for (const Caso& c : casos) {
    std::vector<TUnicaPorAtributo> unicas;
    xmlSchemaPtr schema = CompilarSemUnicasPorAtributo(SchemaNFe(c.arquivo), unicas);
    EXPECT_NE(schema, nullptr) << c.arquivo;
    std::vector<std::string> tiradas;
    for (const TUnicaPorAtributo& u : unicas) tiradas.push_back(u.Elemento + "/" + u.Atributo);
    EXPECT_EQ(tiradas, c.tiradas) << c.arquivo;
    xmlSchemaFree(schema);
  }
  std::vector<TUnicaPorAtributo> unicas{{"x", "y"}};
  EXPECT_EQ(CompilarSemUnicasPorAtributo(SchemaNFe("nao-existe.xsd"), unicas), nullptr);
  EXPECT_TRUE(unicas.empty());
}

// Elements as a reader hands them over: "<" opens (name, then attributes as name=value, a
// "p:" before the name for a namespaced one), ">" closes.
bool Cumpridas(const std::vector<TUnicaPorAtributo>& unicas, const std::vector<std::vector<std::string>>& eventos) {
  std::unique_ptr<xmlDict, decltype(&xmlDictFree)> dicionario(xmlDictCreate(), xmlDictFree);
  auto nome = [&](const std::string& s) { return xmlDictLookup(dicionario.get(), BAD_CAST s.c_str(), -1); };
  TConferenciaDeUnicas conferencia(unicas, dicionario.get());
  for (const std::vector<std::string>& e : eventos) {
    if (e[0] == ">") {
      conferencia.Fechar();
      continue;
    }
    std::vector<std::string> nomes, valores;
    for (size_t i = 1; i < e.size(); ++i) {
      const size_t igual = e[i].find('=');
      nomes.push_back(e[i].substr(0, igual));
      valores.push_back(e[i].substr(igual + 1));
    }
    static const unsigned char kUri[] = "http://outro";
    std::vector<const unsigned char*> atributos;
    for (size_t i = 0; i < nomes.size(); ++i) {
      const bool comNamespace = nomes[i].starts_with("p:");
      if (comNamespace) nomes[i] = nomes[i].substr(2);
      const auto* valor = reinterpret_cast<const unsigned char*>(valores[i].data());
      atributos.insert(atributos.end(),
                       {nome(nomes[i]), nullptr, comNamespace ? kUri : nullptr, valor, valor + valores[i].size()});
    }
    conferencia.Abrir(nome(e[0]), static_cast<int>(nomes.size()), atributos.data());
  }
  return conferencia.Cumpridas();
}

TEST(UnicasPorAtributo, CheckedAsTheDocumentIsRead) {
  const std::vector<TUnicaPorAtributo> unicas{{"infNFe", "nItem"}};
  struct Caso {
    const char* nome;
    std::vector<std::vector<std::string>> eventos;
    bool cumpridas;
  };
  const Caso casos[] = {
      {"distinct", {{"infNFe"}, {"det", "nItem=1"}, {">"}, {"det", "nItem=2"}, {">"}, {">"}}, true},
      {"repeated", {{"infNFe"}, {"det", "nItem=1"}, {">"}, {"ide"}, {">"}, {"det", "nItem=1"}, {">"}, {">"}}, false},
      {"same number", {{"infNFe"}, {"det", "nItem=7"}, {">"}, {"det", "nItem=007"}, {">"}, {">"}}, false},
      {"zeros", {{"infNFe"}, {"det", "nItem=0"}, {">"}, {"det", "nItem=00"}, {">"}, {">"}}, false},
      {"not a number", {{"infNFe"}, {"det", "nItem=a"}, {">"}, {">"}}, false},
      {"blank", {{"infNFe"}, {"det", "nItem= 1"}, {">"}, {">"}}, false},
      {"empty", {{"infNFe"}, {"det", "nItem="}, {">"}, {">"}}, false},
      {"too long", {{"infNFe"}, {"det", "nItem=123456789012345678901"}, {">"}, {">"}}, false},
      {"without the attribute", {{"infNFe"}, {"ide"}, {">"}, {"det", "outro=1"}, {">"}, {"det"}, {">"}, {">"}}, true},
      {"namespaced attribute", {{"infNFe"}, {"det", "p:nItem=1"}, {">"}, {"det", "p:nItem=1"}, {">"}, {">"}}, true},
      {"grandchildren", {{"infNFe"}, {"det", "nItem=1"}, {"x", "nItem=1"}, {">"}, {">"}, {">"}}, true},
      {"outside the element", {{"NFe"}, {"det", "nItem=1"}, {">"}, {"det", "nItem=1"}, {">"}, {">"}}, true},
      {"two elements",
       {{"lote"}, {"infNFe"}, {"det", "nItem=1"}, {">"}, {">"}, {"infNFe"}, {"det", "nItem=1"}, {">"}, {">"}, {">"}},
       true},
      {"nested",
       {{"infNFe"}, {"det", "nItem=1"}, {"infNFe"}, {"det", "nItem=1"}, {">"}, {">"}, {">"}, {"det", "nItem=2"},
        {">"}, {">"}},
       true},
      {"distinct addresses",
       {{"infNFe"}, {"t", "nItem=http://a.b/c#x"}, {">"}, {"t", "nItem=http://a.b/c#y"}, {">"}, {">"}}, true},
      {"same address", {{"infNFe"}, {"t", "nItem=urn:x/1"}, {">"}, {"t", "nItem=urn:x/1"}, {">"}, {">"}}, false},
      {"address and number", {{"infNFe"}, {"t", "nItem=urn:x/1"}, {">"}, {"t", "nItem=1"}, {">"}, {">"}}, true},
      {"name with a prefix", {{"infNFe"}, {"t", "nItem=ds:x"}, {">"}, {">"}}, false},
      {"address with a blank", {{"infNFe"}, {"t", "nItem=http://a.b/c d"}, {">"}, {">"}}, false},
      {"address with a reference", {{"infNFe"}, {"t", "nItem=http://a.b/?a&#38;b"}, {">"}, {">"}}, false},
      {"repeated after a nested one",
       {{"infNFe"}, {"det", "nItem=1"}, {"infNFe"}, {"det", "nItem=2"}, {">"}, {">"}, {">"}, {"det", "nItem=1"},
        {">"}, {">"}},
       false},
  };
  for (const Caso& c : casos) EXPECT_EQ(Cumpridas(unicas, c.eventos), c.cumpridas) << c.nome;
}

}  // namespace
}  // namespace orvo::dfe
