// dfe/security/unicas_por_atributo.h — the unique constraints of a schema that only ask an
// attribute of an element's children to differ (the item numbers of an invoice, the algorithms
// of a signature's transforms), checked while the document is read instead of by libxml2's validator, whose general machinery for them
// (an XPath matcher moved along every element below the constraint's element) costs about a
// seventh of a large invoice's validation.
//
// The schema is compiled a second time without those constraints; a document valid under it
// whose checked attributes are plainly distinct is valid under the whole schema. Whatever the
// check cannot vouch for (a repeated value, a value that is neither plain digits nor a plain
// address) is left to the whole schema, which then decides and words the verdict as always.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct _xmlSchema;
struct _xmlDict;

namespace orvo::dfe {

// A unique constraint taken out of the schema: the children of every element named `Elemento`
// must differ in their attribute `Atributo` (children without it do not count).
struct TUnicaPorAtributo {
  std::string Elemento;
  std::string Atributo;
};

// While alive, the schema files libxml2 loads on this thread are read as a compilation reads
// them: an import or include whose schemaLocation is a web address takes the file of that name
// in the importing schema's folder when present (nothing is ever fetched).
class TCompilacaoDeSchema {
 public:
  TCompilacaoDeSchema();
  ~TCompilacaoDeSchema();
  TCompilacaoDeSchema(const TCompilacaoDeSchema&) = delete;
  TCompilacaoDeSchema& operator=(const TCompilacaoDeSchema&) = delete;

 private:
  bool FAnterior;
};

// Compiles the schema file with its unique constraints of that kind taken out (in every file it
// includes or imports), and lists them in `unicas`. Empty `unicas`: the schema compiled is the
// whole schema. Null when the schema does not compile (the caller compiles it whole to learn why).
_xmlSchema* CompilarSemUnicasPorAtributo(const std::string& arquivo, std::vector<TUnicaPorAtributo>& unicas);

// Follows the elements of one document as they are read and checks the constraints listed. The
// names handed over are those of the dictionary `nomes` (the reader's), compared by address.
class TConferenciaDeUnicas {
 public:
  TConferenciaDeUnicas(const std::vector<TUnicaPorAtributo>& unicas, _xmlDict* nomes);

  // An element starts: its local name and its attributes as the SAX2 start handler gets them
  // (five pointers each: local name, prefix, namespace, value start, value end).
  void Abrir(const unsigned char* local, int nAtributos, const unsigned char** atributos);
  void Fechar();
  // True when every constraint listed certainly holds in the document read.
  bool Cumpridas() const { return !FDuvida; }

 private:
  struct TNomes {
    const unsigned char* elemento;
    const unsigned char* atributo;
  };
  struct TEscopo {
    size_t profundidade;             // depth of the constrained element
    const unsigned char* atributo;   // the attribute its children must differ in
    std::vector<uint64_t> valores;   // the values seen, as numbers
    std::vector<std::string> enderecos;  // and as addresses
  };
  void Registrar(TEscopo& escopo, int nAtributos, const unsigned char** atributos);

  std::vector<TNomes> FNomes;
  std::vector<TEscopo> FEscopos;
  size_t FProfundidade = 0;
  bool FDuvida = false;
};

}  // namespace orvo::dfe
