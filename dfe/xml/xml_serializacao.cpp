#include "dfe/xml/xml_serializacao.h"

#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cstring>

namespace orvo::dfe {

namespace {

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// Text content: "<", ">", "&" and the carriage return escaped, everything else as it is.
void EscreverTexto(std::string& s, const xmlChar* texto) {
  const char* p = C(texto);
  const char* trecho = p;
  for (; *p; ++p) {
    const char* troca;
    switch (*p) {
      case '<': troca = "&lt;"; break;
      case '>': troca = "&gt;"; break;
      case '&': troca = "&amp;"; break;
      case '\r': troca = "&#13;"; break;
      default: continue;
    }
    s.append(trecho, static_cast<size_t>(p - trecho)).append(troca);
    trecho = p + 1;
  }
  s.append(trecho, static_cast<size_t>(p - trecho));
}

// An attribute value: line feed, carriage return, tab, quote, "<", ">" and "&" escaped. False
// for a byte beyond ASCII in a document without an encoding, which the library writes as a
// character reference: such a document is left to the library.
bool EscreverValorDeAtributo(std::string& s, const xmlChar* texto, bool documentoSemCodificacao) {
  const char* p = C(texto);
  const char* trecho = p;
  for (; *p; ++p) {
    const char* troca;
    switch (*p) {
      case '\n': troca = "&#10;"; break;
      case '\r': troca = "&#13;"; break;
      case '\t': troca = "&#9;"; break;
      case '"': troca = "&quot;"; break;
      case '<': troca = "&lt;"; break;
      case '>': troca = "&gt;"; break;
      case '&': troca = "&amp;"; break;
      default:
        if (documentoSemCodificacao && static_cast<unsigned char>(*p) >= 0x80) return false;
        continue;
    }
    s.append(trecho, static_cast<size_t>(p - trecho)).append(troca);
    trecho = p + 1;
  }
  s.append(trecho, static_cast<size_t>(p - trecho));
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

}  // namespace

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
