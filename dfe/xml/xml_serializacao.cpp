#include "dfe/xml/xml_serializacao.h"
#include "dfe/xml/libxml2_biblioteca.h"

#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

namespace orvo::dfe {

namespace {

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// About how many bytes a node of a fiscal document's tree takes in its text (a field's element
// with its tags and its value, or the value's text node: some 11 in a 990-item NF-e), for the room
// made beforehand.
constexpr std::size_t kBytesPorNoPrevistos = 12;

// Copies the text, writing troca(c) in place of each byte c it gives a replacement for.
template <typename Troca>
void Escapar(std::string& s, const xmlChar* texto, Troca troca) {
  const char* p = C(texto);
  const char* trecho = p;
  for (; *p; ++p) {
    const char* substituto = troca(*p);
    if (!substituto) continue;
    s.append(trecho, static_cast<size_t>(p - trecho)).append(substituto);
    trecho = p + 1;
  }
  s.append(trecho, static_cast<size_t>(p - trecho));
}

// The serialised text, written through a cursor into room the string is given beforehand: each
// piece asks for its room once, instead of every character and name going through the string's
// own checks. Close() leaves the string at what was written.
class TEscrita {
 public:
  TEscrita(std::string& s, std::size_t previsto) : FTexto(s), FUsado(s.size()) { Crescer(previsto); }
  // Room for n more bytes, at the returned cursor; Avancar takes the cursor where writing ended.
  char* Pedir(std::size_t n) {
    if (FTexto.size() - FUsado < n) Crescer(n);
    return FTexto.data() + FUsado;
  }
  void Avancar(const char* fim) { FUsado = static_cast<std::size_t>(fim - FTexto.data()); }
  void Byte(char c) {
    *Pedir(1) = c;
    ++FUsado;
  }
  void Bytes(const char* p, std::size_t n) {
    std::memcpy(Pedir(n), p, n);
    FUsado += n;
  }
  void Texto(const char* p) { Bytes(p, std::strlen(p)); }
  void Fechar() { FTexto.resize(FUsado); }

 private:
  void Crescer(std::size_t n) { FTexto.resize(std::max(FUsado + n, FTexto.size() * 2)); }
  std::string& FTexto;
  std::size_t FUsado;
};

// The lengths of the names a serialisation writes, by where they lie: the element and attribute
// names are the document dictionary's, the same few dozen pointers written over and over.
class TTamanhosDeNomes {
 public:
  std::size_t De(const xmlChar* nome) {
    const auto endereco = reinterpret_cast<std::uintptr_t>(nome);
    TEntrada& e = FEntradas[(endereco >> 4 ^ endereco >> 10) % std::size(FEntradas)];
    if (e.nome != nome) e = {nome, std::strlen(C(nome))};
    return e.tamanho;
  }

 private:
  struct TEntrada {
    const xmlChar* nome = nullptr;
    std::size_t tamanho = 0;
  };
  TEntrada FEntradas[128];
};

// The bytes a text or an attribute value escapes, as a table: 1 where a replacement is written,
// 2 at the final zero, 0 elsewhere.
using TEspeciais = std::array<std::uint8_t, 256>;
constexpr TEspeciais Especiais(std::string_view bytes) {
  TEspeciais t{};
  t[0] = 2;
  for (char c : bytes) t[static_cast<unsigned char>(c)] = 1;
  return t;
}
constexpr TEspeciais kEspeciaisDeTexto = Especiais("<>&\r");
constexpr TEspeciais kEspeciaisDeTextoComQuebras = Especiais("<>&\r\n");
constexpr TEspeciais kEspeciaisDeAtributo = Especiais("\n\r\t\"<>&");


// The reference a byte the tables mark is written as.
std::string_view Referencia(unsigned char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\r': return "&#13;";
    case '\n': return "&#10;";
    case '\t': return "&#9;";
    default: return {};
  }
}

// Copies the text, runs of plain bytes at once, writing the replacement of each byte the table
// marks.
void EscaparPorTabela(TEscrita& e, const xmlChar* texto, const TEspeciais& especiais) {
  const unsigned char* p = texto;
  for (;;) {
    const unsigned char* trecho = p;
    while (especiais[*p] == 0) ++p;
    e.Bytes(reinterpret_cast<const char*>(trecho), static_cast<std::size_t>(p - trecho));
    if (*p == 0) return;
    const std::string_view referencia = Referencia(*p);
    e.Bytes(referencia.data(), referencia.size());
    ++p;
  }
}

// Text content: "<", ">", "&" and the carriage return escaped, everything else as it is.
void EscreverTexto(TEscrita& e, const xmlChar* texto) { EscaparPorTabela(e, texto, kEspeciaisDeTexto); }
// Text content with its line feeds as references too ("&#13;&#10;" for a CR LF).
void EscreverTextoComQuebras(TEscrita& e, const xmlChar* texto) {
  EscaparPorTabela(e, texto, kEspeciaisDeTextoComQuebras);
}

// Markup written as it is, but for the line feeds of its values, as references (the markup of a
// group of fields is some hundreds of bytes, a line feed in it rare: looked for at once).
void EscreverMarcacaoComQuebras(TEscrita& e, const char* marcacao) {
  const char* p = marcacao;
  for (;;) {
    const char* q = strchrnul(p, '\n');  // the line feed or the end, in one pass
    e.Bytes(p, static_cast<std::size_t>(q - p));
    if (*q == 0) return;
    e.Bytes("&#10;", 5);
    p = q + 1;
  }
}

// An attribute value: line feed, carriage return, tab, quote, "<", ">" and "&" escaped. False
// for a byte beyond ASCII in a document without an encoding, which the library writes as a
// character reference: such a document is left to the library.
bool EscreverValorDeAtributo(TEscrita& e, const xmlChar* texto, bool documentoSemCodificacao) {
  if (documentoSemCodificacao) {
    for (const xmlChar* p = texto; *p; ++p) {
      if (*p >= 0x80) return false;
    }
  }
  EscaparPorTabela(e, texto, kEspeciaisDeAtributo);
  return true;
}

// A value between quotes: double quotes, or single quotes when it holds a double quote, or
// double quotes with "&quot;" when it holds both.
void EscreverEntreAspas(std::string& s, const xmlChar* valor) {
  const char* v = C(valor);
  if (!std::strchr(v, '"')) {
    s.append("\"").append(v).append("\"");
  } else if (!std::strchr(v, '\'')) {
    s.append("'").append(v).append("'");
  } else {
    s += '"';
    for (const char* p = v; *p; ++p) {
      if (*p == '"') {
        s += "&quot;";
      } else {
        s += *p;
      }
    }
    s += '"';
  }
}

// The same into the serialisation's text.
void EscreverEntreAspas(TEscrita& e, const xmlChar* valor) {
  const char* v = C(valor);
  if (!std::strchr(v, '"')) {
    e.Byte('"');
    e.Texto(v);
    e.Byte('"');
  } else if (!std::strchr(v, '\'')) {
    e.Byte('\'');
    e.Texto(v);
    e.Byte('\'');
  } else {
    e.Byte('"');
    for (const char* p = v; *p; ++p) {
      if (*p == '"') {
        e.Bytes("&quot;", 6);
      } else {
        e.Byte(*p);
      }
    }
    e.Byte('"');
  }
}

// "<" or "</" and the element's name, with its namespace's prefix.
void EscreverTag(TEscrita& e, TTamanhosDeNomes& tamanhos, const xmlNode* no, bool fim) {
  const xmlChar* prefixo = no->ns ? no->ns->prefix : nullptr;
  const std::size_t tamanhoDoPrefixo = prefixo ? tamanhos.De(prefixo) : 0;
  const std::size_t tamanhoDoNome = tamanhos.De(no->name);
  char* p = e.Pedir(tamanhoDoPrefixo + tamanhoDoNome + 3);
  *p++ = '<';
  if (fim) *p++ = '/';
  if (prefixo) {
    std::memcpy(p, prefixo, tamanhoDoPrefixo);
    p += tamanhoDoPrefixo;
    *p++ = ':';
  }
  std::memcpy(p, no->name, tamanhoDoNome);
  e.Avancar(p + tamanhoDoNome);
}

void EscreverDeclaracaoDeNamespace(TEscrita& e, const xmlNs* ns) {
  if (ns->type != XML_LOCAL_NAMESPACE || !ns->href) return;
  if (ns->prefix && std::strcmp(C(ns->prefix), "xml") == 0) return;
  if (ns->prefix) {
    e.Bytes(" xmlns:", 7);
    e.Texto(C(ns->prefix));
  } else {
    e.Bytes(" xmlns", 6);
  }
  e.Byte('=');
  EscreverEntreAspas(e, ns->href);
}

bool EscreverAtributo(TEscrita& e, TTamanhosDeNomes& tamanhos, const xmlAttr* atributo,
                      bool documentoSemCodificacao) {
  e.Byte(' ');
  if (atributo->ns && atributo->ns->prefix) {
    e.Texto(C(atributo->ns->prefix));
    e.Byte(':');
  }
  e.Bytes(C(atributo->name), tamanhos.De(atributo->name));
  e.Bytes("=\"", 2);
  for (const xmlNode* parte = atributo->children; parte; parte = parte->next) {
    if (parte->type == XML_TEXT_NODE) {
      if (parte->content && !EscreverValorDeAtributo(e, parte->content, documentoSemCodificacao)) return false;
    } else if (parte->type == XML_ENTITY_REF_NODE) {
      e.Byte('&');
      e.Texto(C(parte->name));
      e.Byte(';');
    }
  }
  e.Byte('"');
  return true;
}

void EscreverCDATA(TEscrita& e, const xmlChar* conteudo) {
  if (!conteudo || !*conteudo) {
    e.Bytes("<![CDATA[]]>", 12);
    return;
  }
  // A "]]>" inside ends one section after its "]]" and starts the next with ">".
  const char* inicio = C(conteudo);
  const char* fim = inicio;
  while (*fim) {
    if (fim[0] == ']' && fim[1] == ']' && fim[2] == '>') {
      fim += 2;
      e.Bytes("<![CDATA[", 9);
      e.Bytes(inicio, static_cast<std::size_t>(fim - inicio));
      e.Bytes("]]>", 3);
      inicio = fim;
    }
    ++fim;
  }
  if (inicio != fim) {
    e.Bytes("<![CDATA[", 9);
    e.Texto(inicio);
    e.Bytes("]]>", 3);
  }
}

// The nodes the walk meets next, asked for early: `ordem` lists nodes of the tree in about the
// order they were made, which for the trees the writers build is about the order they are
// written in. Only addresses are taken from the list (an address of a node gone since costs
// nothing but the asking).
class TAdiante {
 public:
  explicit TAdiante(std::span<_xmlNode* const> ordem) : FOrdem(ordem) {}
  void Passo() {
    if (FPasso + kDistancia < FOrdem.size()) {
      const char* no = reinterpret_cast<const char*>(FOrdem[FPasso + kDistancia]);
      __builtin_prefetch(no);
      __builtin_prefetch(no + 64);
    }
    ++FPasso;
  }

 private:
  static constexpr std::size_t kDistancia = 64;
  std::span<_xmlNode* const> FOrdem;
  std::size_t FPasso = 0;
};

// The element and everything under it, walked without recursion.
bool EscreverElemento(TEscrita& e, TTamanhosDeNomes& tamanhos, TAdiante& adiante, const xmlNode* raiz,
                      bool semTagVazia, bool documentoSemCodificacao, bool quebrasComoReferencia) {
  const xmlNode* no = raiz;
  const xmlChar* const textoSemEscape = NomeDosNosDeTextoSemEscape();
  while (true) {
    adiante.Passo();
    switch (no->type) {
      case XML_ELEMENT_NODE:
        EscreverTag(e, tamanhos, no, false);
        for (const xmlNs* ns = no->nsDef; ns; ns = ns->next) EscreverDeclaracaoDeNamespace(e, ns);
        for (const xmlAttr* a = no->properties; a; a = a->next) {
          if (!EscreverAtributo(e, tamanhos, a, documentoSemCodificacao)) return false;
        }
        if (no->children) {
          e.Byte('>');
          no = no->children;
          continue;
        }
        if (semTagVazia) {
          e.Byte('>');
          EscreverTag(e, tamanhos, no, true);
          e.Byte('>');
        } else {
          e.Bytes("/>", 2);
        }
        break;
      case XML_TEXT_NODE:
        if (no->content) {
          if (no->name == textoSemEscape) {
            // Markup a writer put together (its values escaped as a text is, a line feed left as
            // it is): its line feeds as references where a text's are.
            if (quebrasComoReferencia)
              EscreverMarcacaoComQuebras(e, C(no->content));
            else
              e.Texto(C(no->content));
          } else if (quebrasComoReferencia) {
            EscreverTextoComQuebras(e, no->content);
          } else {
            EscreverTexto(e, no->content);
          }
        }
        break;
      case XML_CDATA_SECTION_NODE:
        EscreverCDATA(e, no->content);
        break;
      default:
        return false;
    }
    while (true) {
      if (no == raiz) return true;
      if (no->next) {
        no = no->next;
        break;
      }
      no = no->parent;
      if (no->type == XML_ELEMENT_NODE) {
        EscreverTag(e, tamanhos, no, true);
        e.Byte('>');
      }
    }
  }
}

// ---- Canonical XML 1.0 ------------------------------------------------------------------

bool Prefixado(const xmlChar* prefixo) { return prefixo && *prefixo; }

// Text: "&", "<", ">" and the carriage return escaped.
void CanonizarTexto(std::string& s, const xmlChar* texto) {
  Escapar(s, texto, [](char c) -> const char* {
    switch (c) {
      case '<': return "&lt;";
      case '>': return "&gt;";
      case '&': return "&amp;";
      case '\r': return "&#xD;";
      default: return nullptr;
    }
  });
}

// Attribute values: "&", "<", the quote, tab, line feed and carriage return escaped.
void CanonizarValor(std::string& s, const xmlChar* texto) {
  Escapar(s, texto, [](char c) -> const char* {
    switch (c) {
      case '<': return "&lt;";
      case '&': return "&amp;";
      case '"': return "&quot;";
      case '\t': return "&#x9;";
      case '\n': return "&#xA;";
      case '\r': return "&#xD;";
      default: return nullptr;
    }
  });
}

// An absolute URI of plain characters (a scheme, ":", then printable ASCII without blanks,
// quotes, angle brackets or the other characters a URI may not hold). Anything else is left
// to the library, which refuses relative namespace URIs in canonical form.
bool UriAbsolutaSimples(const xmlChar* href) {
  const char* p = C(href);
  if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) return false;
  ++p;
  while ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '+' ||
         *p == '-' || *p == '.') {
    ++p;
  }
  if (*p != ':') return false;
  for (; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) return false;
  }
  return true;
}

// One namespace declaration written: its prefix ("" for the default) and URI.
struct TDeclaracao {
  const char* prefixo;
  const char* href;
};

const TDeclaracao* Procurar(const std::vector<TDeclaracao>& escopo, const char* prefixo) {
  for (auto it = escopo.rbegin(); it != escopo.rend(); ++it) {
    if (std::strcmp(it->prefixo, prefixo) == 0) return &*it;
  }
  return nullptr;
}

// The canonical order of attributes: unqualified ones first by name, then by namespace URI
// and name.
bool AtributoAntes(const xmlAttr* a, const xmlAttr* b) {
  if (a->ns == b->ns) return std::strcmp(C(a->name), C(b->name)) < 0;
  if (!a->ns) return true;
  if (!b->ns) return false;
  if (!a->ns->prefix) return true;
  if (!b->ns->prefix) return false;
  const int href = std::strcmp(C(a->ns->href), C(b->ns->href));
  return href != 0 ? href < 0 : std::strcmp(C(a->name), C(b->name)) < 0;
}

void CanonizarNome(std::string& s, const xmlNode* no) {
  if (no->ns && Prefixado(no->ns->prefix)) s.append(C(no->ns->prefix)).append(":");
  s.append(C(no->name));
}

class TCanonizador {
 public:
  explicit TCanonizador(std::string& saida) : s(saida) {}

  bool Elemento(const xmlNode* no) {
    s += '<';
    CanonizarNome(s, no);
    // The declarations made here that change what the ancestors wrote, by prefix, the default
    // one first; a default undeclaration only where a default was written above.
    const size_t inicioDoEscopo = escopo.size();
    novas.clear();
    for (const xmlNs* ns = no->nsDef; ns; ns = ns->next) {
      if (ns->type != XML_LOCAL_NAMESPACE || !ns->href) return false;
      if (ns->prefix && (!*ns->prefix || std::strcmp(C(ns->prefix), "xml") == 0)) return false;
      if (*ns->href && !UriAbsolutaSimples(ns->href)) return false;
      const char* prefixo = ns->prefix ? C(ns->prefix) : "";
      for (const TDeclaracao& d : novas) {
        if (std::strcmp(d.prefixo, prefixo) == 0) return false;  // declared twice: the library's
      }
      const TDeclaracao* anterior = Procurar(escopo, prefixo);
      const bool muda = anterior ? std::strcmp(anterior->href, C(ns->href)) != 0 : (*prefixo || *ns->href);
      if (muda) novas.push_back({prefixo, C(ns->href)});
    }
    std::sort(novas.begin(), novas.end(),
              [](const TDeclaracao& a, const TDeclaracao& b) { return std::strcmp(a.prefixo, b.prefixo) < 0; });
    for (const TDeclaracao& d : novas) {
      if (*d.prefixo) {
        s.append(" xmlns:").append(d.prefixo).append("=");
      } else {
        s.append(" xmlns=");
      }
      EscreverEntreAspas(s, reinterpret_cast<const xmlChar*>(d.href));
      escopo.push_back(d);
    }
    atributos.clear();
    for (const xmlAttr* a = no->properties; a; a = a->next) {
      for (const xmlNode* parte = a->children; parte; parte = parte->next) {
        if (parte->type != XML_TEXT_NODE) return false;
      }
      atributos.push_back(a);
    }
    std::stable_sort(atributos.begin(), atributos.end(), AtributoAntes);
    for (const xmlAttr* a : atributos) {
      s += ' ';
      if (a->ns && Prefixado(a->ns->prefix)) s.append(C(a->ns->prefix)).append(":");
      s.append(C(a->name)).append("=\"");
      for (const xmlNode* parte = a->children; parte; parte = parte->next) {
        if (parte->content) CanonizarValor(s, parte->content);
      }
      s += '"';
    }
    s += '>';
    // The lists above are not needed any more: the children reuse them.
    for (const xmlNode* filho = no->children; filho; filho = filho->next) {
      switch (filho->type) {
        case XML_ELEMENT_NODE:
          if (!Elemento(filho)) return false;
          break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
          if (filho->content) CanonizarTexto(s, filho->content);
          break;
        case XML_COMMENT_NODE:
          break;
        default:
          return false;
      }
    }
    s += "</";
    CanonizarNome(s, no);
    s += '>';
    escopo.resize(inicioDoEscopo);
    return true;
  }

 private:
  std::string& s;
  std::vector<TDeclaracao> escopo;  // the declarations written by the open elements, outermost first
  std::vector<TDeclaracao> novas;
  std::vector<const xmlAttr*> atributos;
};

}  // namespace

bool CanonizarDocumentoC14N(const _xmlDoc* doc, std::string& saida) {
  if (!doc || doc->type != XML_DOCUMENT_NODE || doc->charset != XML_CHAR_ENCODING_UTF8) return false;
  const size_t tamanhoAntes = saida.size();
  TCanonizador canonizador(saida);
  for (const xmlNode* filho = doc->children; filho; filho = filho->next) {
    if (filho->type == XML_COMMENT_NODE) continue;
    if (filho->type != XML_ELEMENT_NODE || !canonizador.Elemento(filho)) {
      saida.resize(tamanhoAntes);
      return false;
    }
  }
  return true;
}

char* EscreverTextoEscapado(char* destino, std::string_view texto) {
  for (const char c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if (kEspeciaisDeTexto[b] != 1) {
      *destino++ = c;
      continue;
    }
    const std::string_view referencia = Referencia(b);
    std::memcpy(destino, referencia.data(), referencia.size());
    destino += referencia.size();
  }
  return destino;
}

bool SerializarDocumentoUtf8(const _xmlDoc* doc, unsigned opcoes, std::string& saida,
                             std::span<_xmlNode* const> ordem) {
  if (!doc || doc->type != XML_DOCUMENT_NODE) return false;
  if ((opcoes & ~(kSalvarSemDeclaracao | kSalvarSemTagVazia | kSalvarComoXml | kSalvarQuebrasComoReferencia)) != 0)
    return false;
  for (const xmlNode* filho = doc->children; filho; filho = filho->next) {
    if (filho->type != XML_ELEMENT_NODE) return false;
  }
  // The library's process-wide switch adds the option to every serialisation.
  const bool semTagVazia = (opcoes & kSalvarSemTagVazia) != 0 || xmlSaveNoEmptyTags;
  const bool documentoSemCodificacao = doc->encoding == nullptr;
  const bool quebrasComoReferencia = (opcoes & kSalvarQuebrasComoReferencia) != 0;
  const size_t tamanhoAntes = saida.size();
  // Room for about what a tree of that many nodes writes, so that a large document's text is
  // seldom moved while it grows.
  TEscrita e(saida, 256 + ordem.size() * kBytesPorNoPrevistos);
  if ((opcoes & kSalvarSemDeclaracao) == 0) {
    e.Texto("<?xml version=");
    if (doc->version) {
      EscreverEntreAspas(e, doc->version);
    } else {
      e.Texto("\"1.0\"");
    }
    e.Texto(" encoding=\"UTF-8\"");
    if (doc->standalone == 0) e.Texto(" standalone=\"no\"");
    if (doc->standalone == 1) e.Texto(" standalone=\"yes\"");
    e.Texto("?>\n");
  }
  TTamanhosDeNomes tamanhos;
  TAdiante adiante(ordem);
  for (const xmlNode* filho = doc->children; filho; filho = filho->next) {
    if (!EscreverElemento(e, tamanhos, adiante, filho, semTagVazia, documentoSemCodificacao,
                          quebrasComoReferencia)) {
      saida.resize(tamanhoAntes);
      return false;
    }
    e.Byte('\n');
  }
  e.Fechar();
  return true;
}

}  // namespace orvo::dfe
