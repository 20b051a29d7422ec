#include "dfe/xml/xml_serializacao.h"

#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvo::dfe {

namespace {

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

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

// Text content: "<", ">", "&" and the carriage return escaped, everything else as it is.
void EscreverTexto(std::string& s, const xmlChar* texto) {
  Escapar(s, texto, [](char c) -> const char* {
    switch (c) {
      case '<': return "&lt;";
      case '>': return "&gt;";
      case '&': return "&amp;";
      case '\r': return "&#13;";
      default: return nullptr;
    }
  });
}

// An attribute value: line feed, carriage return, tab, quote, "<", ">" and "&" escaped. False
// for a byte beyond ASCII in a document without an encoding, which the library writes as a
// character reference: such a document is left to the library.
bool EscreverValorDeAtributo(std::string& s, const xmlChar* texto, bool documentoSemCodificacao) {
  if (documentoSemCodificacao) {
    for (const xmlChar* p = texto; *p; ++p) {
      if (*p >= 0x80) return false;
    }
  }
  Escapar(s, texto, [](char c) -> const char* {
    switch (c) {
      case '\n': return "&#10;";
      case '\r': return "&#13;";
      case '\t': return "&#9;";
      case '"': return "&quot;";
      case '<': return "&lt;";
      case '>': return "&gt;";
      case '&': return "&amp;";
      default: return nullptr;
    }
  });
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

void EscreverNome(std::string& s, const xmlNode* no) {
  if (no->ns && no->ns->prefix) s.append(C(no->ns->prefix)).append(":");
  s.append(C(no->name));
}

void EscreverDeclaracaoDeNamespace(std::string& s, const xmlNs* ns) {
  if (ns->type != XML_LOCAL_NAMESPACE || !ns->href) return;
  if (ns->prefix && std::strcmp(C(ns->prefix), "xml") == 0) return;
  if (ns->prefix) {
    s.append(" xmlns:").append(C(ns->prefix));
  } else {
    s.append(" xmlns");
  }
  s += '=';
  EscreverEntreAspas(s, ns->href);
}

bool EscreverAtributo(std::string& s, const xmlAttr* atributo, bool documentoSemCodificacao) {
  s += ' ';
  if (atributo->ns && atributo->ns->prefix) s.append(C(atributo->ns->prefix)).append(":");
  s.append(C(atributo->name)).append("=\"");
  for (const xmlNode* parte = atributo->children; parte; parte = parte->next) {
    if (parte->type == XML_TEXT_NODE) {
      if (parte->content && !EscreverValorDeAtributo(s, parte->content, documentoSemCodificacao)) return false;
    } else if (parte->type == XML_ENTITY_REF_NODE) {
      s.append("&").append(C(parte->name)).append(";");
    }
  }
  s += '"';
  return true;
}

void EscreverCDATA(std::string& s, const xmlChar* conteudo) {
  if (!conteudo || !*conteudo) {
    s += "<![CDATA[]]>";
    return;
  }
  // A "]]>" inside ends one section after its "]]" and starts the next with ">".
  const char* inicio = C(conteudo);
  const char* fim = inicio;
  while (*fim) {
    if (fim[0] == ']' && fim[1] == ']' && fim[2] == '>') {
      fim += 2;
      s.append("<![CDATA[").append(inicio, static_cast<size_t>(fim - inicio)).append("]]>");
      inicio = fim;
    }
    ++fim;
  }
  if (inicio != fim) s.append("<![CDATA[").append(inicio).append("]]>");
}

// The element and everything under it, walked without recursion.
bool EscreverElemento(std::string& s, const xmlNode* raiz, bool semTagVazia, bool documentoSemCodificacao) {
  const xmlNode* no = raiz;
  while (true) {
    switch (no->type) {
      case XML_ELEMENT_NODE:
        s += '<';
        EscreverNome(s, no);
        for (const xmlNs* ns = no->nsDef; ns; ns = ns->next) EscreverDeclaracaoDeNamespace(s, ns);
        for (const xmlAttr* a = no->properties; a; a = a->next) {
          if (!EscreverAtributo(s, a, documentoSemCodificacao)) return false;
        }
        if (no->children) {
          s += '>';
          no = no->children;
          continue;
        }
        if (semTagVazia) {
          s += "></";
          EscreverNome(s, no);
          s += '>';
        } else {
          s += "/>";
        }
        break;
      case XML_TEXT_NODE:
        if (no->content) {
          if (no->name == xmlStringTextNoenc) {
            s.append(C(no->content));
          } else {
            EscreverTexto(s, no->content);
          }
        }
        break;
      case XML_CDATA_SECTION_NODE:
        EscreverCDATA(s, no->content);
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
        s += "</";
        EscreverNome(s, no);
        s += '>';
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

bool SerializarDocumentoUtf8(const _xmlDoc* doc, unsigned opcoes, std::string& saida) {
  if (!doc || doc->type != XML_DOCUMENT_NODE) return false;
  if ((opcoes & ~(kSalvarSemDeclaracao | kSalvarSemTagVazia | kSalvarComoXml)) != 0) return false;
  for (const xmlNode* filho = doc->children; filho; filho = filho->next) {
    if (filho->type != XML_ELEMENT_NODE) return false;
  }
  // The library's process-wide switch adds the option to every serialisation.
  const bool semTagVazia = (opcoes & kSalvarSemTagVazia) != 0 || xmlSaveNoEmptyTags;
  const bool documentoSemCodificacao = doc->encoding == nullptr;
  const size_t tamanhoAntes = saida.size();
  if ((opcoes & kSalvarSemDeclaracao) == 0) {
    saida += "<?xml version=";
    if (doc->version) {
      EscreverEntreAspas(saida, doc->version);
    } else {
      saida += "\"1.0\"";
    }
    saida += " encoding=\"UTF-8\"";
    if (doc->standalone == 0) saida += " standalone=\"no\"";
    if (doc->standalone == 1) saida += " standalone=\"yes\"";
    saida += "?>\n";
  }
  for (const xmlNode* filho = doc->children; filho; filho = filho->next) {
    if (!EscreverElemento(saida, filho, semTagVazia, documentoSemCodificacao)) {
      saida.resize(tamanhoAntes);
      return false;
    }
    saida += '\n';
  }
  return true;
}

}  // namespace orvo::dfe
