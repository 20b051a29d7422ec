// dfe/security/unicas_por_atributo.cpp
#include "dfe/security/unicas_por_atributo.h"
#include "dfe/xml/libxml2_biblioteca.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxml/xmlschemas.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace orvo::dfe {

namespace {

constexpr const char* kNamespaceXsd = "http://www.w3.org/2001/XMLSchema";

// The constraints taken out by the schema compilation running on this thread; null when none
// runs or it keeps them.
thread_local std::vector<TUnicaPorAtributo>* tUnicasTiradas = nullptr;
// Whether a schema compilation runs on this thread (every file is loaded as it is when none runs).
thread_local bool tCompilandoSchema = false;
xmlExternalEntityLoader gCarregadorDeArquivos = nullptr;
std::once_flag gCarregadorInstalado;

bool EhElementoDoXsd(const xmlNode* no, const char* nome) {
  return no && no->type == XML_ELEMENT_NODE && no->ns && xmlStrEqual(no->ns->href, BAD_CAST kNamespaceXsd) &&
         xmlStrEqual(no->name, BAD_CAST nome);
}

std::string AtributoNoXsd(const xmlNode* no, const char* nome) {
  xmlChar* valor = xmlGetNoNsProp(no, BAD_CAST nome);
  std::string texto = valor ? reinterpret_cast<const char*>(valor) : "";
  LiberarDaBiblioteca(valor);
  return texto;
}

// A plain unqualified name (letters, digits, "_", "-", "."), as an attribute of the fiscal
// layouts is named.
bool NomeDeAtributoSimples(const std::string& nome) {
  if (nome.empty() || !(std::isalpha(static_cast<unsigned char>(nome[0])) || nome[0] == '_')) return false;
  return std::all_of(nome.begin(), nome.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

// A pattern that only takes strings of digits: digits, classes of digits, groups, choices and
// counts, nothing else (no other character, escape, wildcard or negation).
bool PadraoSoDeDigitos(const std::string& padrao) {
  return !padrao.empty() && padrao.find_first_not_of("0123456789[]-{},|()?*+") == std::string::npos &&
         padrao.find_first_of("0123456789") != std::string::npos;
}

// Whether the element's declaration declares the attribute `nome` (for itself or its children)
// with a pattern of digits only: the constraint is then on item numbers, which the reader checks
// at little cost. Constraints on other values (algorithm names, codes) would leave the reader in
// doubt at every document, so they stay with the validator.
bool DeclaraAtributoDeDigitos(const xmlNode* no, const std::string& nome) {
  for (const xmlNode* filho = no->children; filho; filho = filho->next) {
    if (filho->type != XML_ELEMENT_NODE) continue;
    if (EhElementoDoXsd(filho, "attribute") && AtributoNoXsd(filho, "name") == nome) {
      for (const xmlNode* tipo = filho->children; tipo; tipo = tipo->next)
        for (const xmlNode* restricao = EhElementoDoXsd(tipo, "simpleType") ? tipo->children : nullptr; restricao;
             restricao = restricao->next)
          for (const xmlNode* faceta = EhElementoDoXsd(restricao, "restriction") ? restricao->children : nullptr;
               faceta; faceta = faceta->next)
            if (EhElementoDoXsd(faceta, "pattern") && PadraoSoDeDigitos(AtributoNoXsd(faceta, "value"))) return true;
    }
    if (DeclaraAtributoDeDigitos(filho, nome)) return true;
  }
  return false;
}

// Whether the schema document declares an attribute `nome` of type anyURI (the algorithms of
// XML Signature): the reader checks such addresses as well.
bool DeclaraAtributoDeEndereco(const xmlNode* no, const std::string& nome) {
  for (const xmlNode* filho = no->children; filho; filho = filho->next) {
    if (filho->type != XML_ELEMENT_NODE) continue;
    if (EhElementoDoXsd(filho, "attribute") && AtributoNoXsd(filho, "name") == nome) {
      const std::string tipo = AtributoNoXsd(filho, "type");
      const size_t doisPontos = tipo.find(':');
      const std::string prefixo = doisPontos == std::string::npos ? "" : tipo.substr(0, doisPontos);
      const xmlNs* ns = xmlSearchNs(filho->doc, const_cast<xmlNode*>(filho),
                                    prefixo.empty() ? nullptr : BAD_CAST prefixo.c_str());
      if (tipo.substr(doisPontos == std::string::npos ? 0 : doisPontos + 1) == "anyURI" && ns &&
          xmlStrEqual(ns->href, BAD_CAST kNamespaceXsd))
        return true;
    }
    if (DeclaraAtributoDeEndereco(filho, nome)) return true;
  }
  return false;
}

// The constraint an xs:unique states when it asks the children of a named element to differ in
// one attribute of digits or addresses (selector "./*" or "*", one field "@name"); none for any
// other form.
bool UnicaPorAtributo(const xmlNode* unica, TUnicaPorAtributo& achada) {
  const xmlNode* elemento = unica->parent;
  if (!EhElementoDoXsd(elemento, "element")) return false;
  achada.Elemento = AtributoNoXsd(elemento, "name");
  if (!NomeDeAtributoSimples(achada.Elemento)) return false;
  const xmlNode *seletor = nullptr, *campo = nullptr;
  for (const xmlNode* filho = unica->children; filho; filho = filho->next) {
    if (filho->type != XML_ELEMENT_NODE || EhElementoDoXsd(filho, "annotation")) continue;
    if (EhElementoDoXsd(filho, "selector") && !seletor && !campo)
      seletor = filho;
    else if (EhElementoDoXsd(filho, "field") && seletor && !campo)
      campo = filho;
    else
      return false;
  }
  if (!seletor || !campo) return false;
  const std::string caminho = AtributoNoXsd(seletor, "xpath"), atributo = AtributoNoXsd(campo, "xpath");
  if (caminho != "./*" && caminho != "*") return false;
  if (atributo.size() < 2 || atributo[0] != '@') return false;
  achada.Atributo = atributo.substr(1);
  return NomeDeAtributoSimples(achada.Atributo) &&
         (DeclaraAtributoDeDigitos(elemento, achada.Atributo) ||
          DeclaraAtributoDeEndereco(xmlDocGetRootElement(unica->doc), achada.Atributo));
}

void ProcurarUnicasDoXsd(xmlNode* no, std::vector<xmlNode*>& unicas) {
  for (xmlNode* filho = no->children; filho; filho = filho->next) {
    if (filho->type != XML_ELEMENT_NODE) continue;
    if (EhElementoDoXsd(filho, "unique"))
      unicas.push_back(filho);
    else
      ProcurarUnicasDoXsd(filho, unicas);
  }
}

// Whether the text is a web address (the schemaLocation some cities publish for a schema they
// ship beside their own).
bool EnderecoWeb(const std::string& texto) {
  auto comeca = [&texto](const char* prefixo) {
    const size_t n = std::char_traits<char>::length(prefixo);
    if (texto.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(texto[i])) != prefixo[i]) return false;
    return true;
  };
  return comeca("http://") || comeca("https://");
}

// The folder of a local schema file (with its final "/"), empty for a web address or a name
// without one.
std::string PastaDoArquivo(const char* url) {
  std::string caminho = url;
  if (caminho.rfind("file://", 0) == 0) caminho.erase(0, 7);
  if (EnderecoWeb(caminho)) return "";
  const size_t barra = caminho.rfind('/');
  return barra == std::string::npos ? "" : caminho.substr(0, barra + 1);
}

// An import, include or redefine whose schemaLocation is a web address is pointed at the file of
// that name in the importing schema's folder, when one is there: the schema is never fetched, and
// without that file the location stays as written (the loader refuses it: the compilation says it
// does not resolve).
// Answers how many locations were pointed so.
size_t ApontarEnderecosParaAPasta(xmlNode* raiz, const std::string& pasta) {
  size_t apontados = 0;
  if (pasta.empty()) return 0;
  for (xmlNode* filho = raiz->children; filho; filho = filho->next) {
    if (!EhElementoDoXsd(filho, "import") && !EhElementoDoXsd(filho, "include") && !EhElementoDoXsd(filho, "redefine"))
      continue;
    std::string local = AtributoNoXsd(filho, "schemaLocation");
    if (!EnderecoWeb(local)) continue;
    local = local.substr(0, std::min(local.find('?'), local.find('#')));
    const std::string nome = local.substr(local.rfind('/') + 1);
    if (nome.empty() || nome == "." || nome == "..") continue;
    struct stat estado {};
    if (::stat((pasta + nome).c_str(), &estado) != 0 || !S_ISREG(estado.st_mode)) continue;
    xmlSetProp(filho, BAD_CAST "schemaLocation", BAD_CAST nome.c_str());
    ++apontados;
  }
  return apontados;
}

// The loader of every file libxml2 reads: while a schema is compiled on this thread, a schema
// file is handed over with its web-address locations pointed at the files beside it and, when
// compiled without its unique constraints, without them (under its own name, so the files it
// includes are found beside it); anything else goes to the library's loader of files, which
// never reaches the network.
xmlParserInputPtr CarregarSemUnicas(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  std::vector<TUnicaPorAtributo>* tiradas = tUnicasTiradas;
  if (!tCompilandoSchema || !url) return gCarregadorDeArquivos(url, id, ctxt);
  const std::string pasta = PastaDoArquivo(url);
  if (pasta.empty() && !tiradas) return gCarregadorDeArquivos(url, id, ctxt);
  // The file itself is read through this loader too: as it is.
  tCompilandoSchema = false;
  xmlDocPtr doc = xmlReadFile(url, nullptr, XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  tCompilandoSchema = true;
  xmlNode* raiz = doc ? xmlDocGetRootElement(doc) : nullptr;
  std::vector<xmlNode*> unicas;
  if (tiradas && EhElementoDoXsd(raiz, "schema")) ProcurarUnicasDoXsd(raiz, unicas);
  size_t tiradasAqui = 0;
  for (xmlNode* unica : unicas) {
    TUnicaPorAtributo achada;
    if (!UnicaPorAtributo(unica, achada)) continue;
    tiradas->push_back(std::move(achada));
    xmlUnlinkNode(unica);
    xmlFreeNode(unica);
    ++tiradasAqui;
  }
  const size_t apontados = EhElementoDoXsd(raiz, "schema") ? ApontarEnderecosParaAPasta(raiz, pasta) : 0;
  xmlParserInputPtr entrada = nullptr;
  if (tiradasAqui > 0 || apontados > 0) {
    xmlChar* texto = nullptr;
    int tamanho = 0;
    xmlDocDumpMemory(doc, &texto, &tamanho);
    xmlParserInputBufferPtr bytes =
        texto ? xmlParserInputBufferCreateMem(reinterpret_cast<const char*>(texto), tamanho, XML_CHAR_ENCODING_NONE)
              : nullptr;
    LiberarDaBiblioteca(texto);
    entrada = bytes ? xmlNewIOInputStream(ctxt, bytes, XML_CHAR_ENCODING_NONE) : nullptr;
    if (bytes && !entrada) xmlFreeParserInputBuffer(bytes);
    if (entrada) entrada->filename = reinterpret_cast<char*>(xmlCanonicPath(BAD_CAST url));
    // A file that could not be handed over stripped is loaded whole: its constraints stay in the
    // schema and are no longer the reader's to check.
    if (!entrada && tiradas) tiradas->resize(tiradas->size() - tiradasAqui);
  }
  xmlFreeDoc(doc);
  return entrada ? entrada : gCarregadorDeArquivos(url, id, ctxt);
}

void CalarCompilacaoSemUnicas(void*, xmlErrorPtr) {}

void InstalarCarregador() {
  std::call_once(gCarregadorInstalado, [] {
    // Nothing is ever fetched over the network: the library's own client waits a minute per step,
    // looks the name up without a limit and hears no stop. A web address not pointed at a file
    // beside the schema is refused at once, and the compilation says it does not resolve.
    gCarregadorDeArquivos = xmlNoNetExternalEntityLoader;
    xmlSetExternalEntityLoader(CarregarSemUnicas);
  });
}

}  // namespace

TCompilacaoDeSchema::TCompilacaoDeSchema() : FAnterior(tCompilandoSchema) {
  InstalarCarregador();
  tCompilandoSchema = true;
}

TCompilacaoDeSchema::~TCompilacaoDeSchema() { tCompilandoSchema = FAnterior; }

_xmlSchema* CompilarSemUnicasPorAtributo(const std::string& arquivo, std::vector<TUnicaPorAtributo>& unicas) {
  unicas.clear();
  TCompilacaoDeSchema compilacao;
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(arquivo.c_str());
  if (!parser) return nullptr;
  xmlSchemaSetParserStructuredErrors(parser, CalarCompilacaoSemUnicas, nullptr);
  tUnicasTiradas = &unicas;
  xmlSchemaPtr schema = xmlSchemaParse(parser);
  tUnicasTiradas = nullptr;
  xmlSchemaFreeParserCtxt(parser);
  if (!schema) unicas.clear();
  return schema;
}

TConferenciaDeUnicas::TConferenciaDeUnicas(const std::vector<TUnicaPorAtributo>& unicas, _xmlDict* nomes) {
  auto nome = [nomes](const std::string& s) {
    return xmlDictLookup(nomes, BAD_CAST s.data(), static_cast<int>(s.size()));
  };
  for (const TUnicaPorAtributo& unica : unicas) {
    const xmlChar *elemento = nome(unica.Elemento), *atributo = nome(unica.Atributo);
    // Without the dictionary's names nothing can be told apart: the check stays in doubt.
    if (!elemento || !atributo) FDuvida = true;
    FNomes.push_back({elemento, atributo});
  }
}

void TConferenciaDeUnicas::Abrir(const unsigned char* local, int nAtributos, const unsigned char** atributos) {
  ++FProfundidade;
  // The innermost constrained elements are the only ones whose children can be at this depth.
  for (size_t i = FEscopos.size(); i-- > 0 && FEscopos[i].profundidade + 1 == FProfundidade;)
    Registrar(FEscopos[i], nAtributos, atributos);
  for (const TNomes& nomes : FNomes)
    if (local == nomes.elemento) FEscopos.push_back({FProfundidade, nomes.atributo, {}, {}});
}

void TConferenciaDeUnicas::Fechar() {
  while (!FEscopos.empty() && FEscopos.back().profundidade == FProfundidade) {
    TEscopo& escopo = FEscopos.back();
    std::sort(escopo.valores.begin(), escopo.valores.end());
    std::sort(escopo.enderecos.begin(), escopo.enderecos.end());
    if (std::adjacent_find(escopo.valores.begin(), escopo.valores.end()) != escopo.valores.end() ||
        std::adjacent_find(escopo.enderecos.begin(), escopo.enderecos.end()) != escopo.enderecos.end())
      FDuvida = true;
    FEscopos.pop_back();
  }
  if (FProfundidade > 0) --FProfundidade;
}

namespace {

// An address a type could only take as equal to another by being the same text: a scheme of
// letters, digits, "+", "." or "-", a colon, then printable ASCII holding a "/" (which no QName,
// name or token holds) and no blank, quote, angle bracket or ampersand (no normalisation or
// reference could change it). Two such texts differ under anyURI, string and every type that
// takes them.
bool EnderecoSimples(const unsigned char* p, const unsigned char* fim) {
  if (p == fim || !std::isalpha(*p)) return false;
  const unsigned char* q = p;
  while (q != fim && (std::isalnum(*q) || *q == '+' || *q == '.' || *q == '-')) ++q;
  if (q == fim || *q != ':') return false;
  bool barra = false;
  for (++q; q != fim; ++q) {
    if (*q <= 0x20 || *q >= 0x7F || *q == '"' || *q == '\'' || *q == '<' || *q == '>' || *q == '&' || *q == '\\')
      return false;
    barra = barra || *q == '/';
  }
  return barra;
}

}  // namespace

// A child's value of the escopo's attribute: plain digits are told apart by their number, so that
// no two values any type of the schema could take as equal pass as distinct ("07" and "7" as a
// decimal); a plain address by its text. Any other value leaves the check in doubt.
void TConferenciaDeUnicas::Registrar(TEscopo& escopo, int nAtributos, const unsigned char** atributos) {
  for (int i = 0; i < nAtributos; ++i) {
    const unsigned char** a = atributos + 5 * i;
    if (a[2] || a[0] != escopo.atributo) continue;
    const unsigned char *p = a[3], *fim = a[4];
    if (EnderecoSimples(p, fim)) {
      escopo.enderecos.emplace_back(reinterpret_cast<const char*>(p), static_cast<size_t>(fim - p));
      return;
    }
    if (p == fim) FDuvida = true;
    while (p != fim && *p == '0') ++p;
    uint64_t numero = 0;
    for (; p != fim; ++p) {
      if (*p < '0' || *p > '9' || numero > (UINT64_MAX - 9) / 10) {
        FDuvida = true;
        return;
      }
      numero = numero * 10 + static_cast<uint64_t>(*p - '0');
    }
    escopo.valores.push_back(numero);
    return;
  }
}

}  // namespace orvo::dfe
