#include "dfe/xml/xml_document.h"
#include "dfe/xml/xml_leitura_segura.h"
#include "dfe/xml/libxml2_biblioteca.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <sstream>
#include <unordered_map>

#include "dfe/xml/xml_serializacao.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/erros_do_sistema.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

const char* kItemForaDaLista = "Item não se encontra na lista.";

void IniciarBiblioteca() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string_view View(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// Whether the library's text (NUL-ended, or none) is `nome`, without measuring it first: a look
// for a child by its name compares many names that differ from the first characters.
bool MesmoNome(const xmlChar* s, std::string_view nome) {
  if (!s) return nome.empty();
  for (std::size_t i = 0; i < nome.size(); ++i)
    if (s[i] == '\0' || static_cast<char>(s[i]) != nome[i]) return false;
  return s[nome.size()] == '\0';
}

// Text the library handed out (and that must be freed with xmlFree), read as UTF-8.
std::string TomarTextoDaBiblioteca(xmlChar* s) {
  if (!s) return {};
  std::string out = foundation::Utf8ParaTexto(View(s));
  LiberarDaBiblioteca(s);
  return out;
}

std::string SemQuebraFinal(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

std::string UltimoErroDaBiblioteca() {
  const xmlError* e = xmlGetLastError();
  return SemQuebraFinal(e && e->message ? e->message : "");
}

// Why a text did not parse, in our words: what is wrong and where the parser stopped (line and
// column: a reply comes in one line, so the column tells how far it got), then the parser's own
// detail, which names the element.
std::string DescricaoDaFalhaDeLeitura(const xmlError& e) {
  std::string descricao = rtl::DescricaoErroXml(e.code != 0 ? e.code : XML_ERR_DOCUMENT_EMPTY, e.line);
  if (e.line > 0 && e.int2 > 0) descricao += ", coluna " + std::to_string(e.int2);
  const std::string detalhe = SemQuebraFinal(e.message ? e.message : "");
  if (!detalhe.empty()) descricao += " (" + detalhe + ")";
  return descricao;
}

}  // namespace

void PrepararLeituraSegura(_xmlParserCtxt* ctxt) {
  xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ctxt->options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID);
  ctxt->replaceEntities = 0;
  ctxt->loadsubset = 0;
  ctxt->validate = 0;
}

namespace {

// The blanks the parser finds between two tags of a tree that is only read: a run that follows
// the parent's start tag or a child element's end, and comes before an element's start or end tag,
// makes no node; any other run (after text, a CDATA section, a comment or an instruction, or
// before one of these) is kept as text, as every run is in a tree parsed to be edited or written.
// The parser passes here only runs of blanks it found between markup, its cursor just past them.
void BrancosEntreMarcas(void* contexto, const xmlChar* texto, int tamanho) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(contexto);
  const xmlChar* seguinte = ctxt->input ? ctxt->input->cur : nullptr;
  const xmlNodePtr pai = ctxt->node;
  const xmlNodePtr ultimo = pai ? pai->last : nullptr;
  const bool antesDeMarca = seguinte && seguinte[0] == '<' && seguinte[1] != '!' && seguinte[1] != '?';
  const bool depoisDeMarca = pai && pai->type == XML_ELEMENT_NODE && (!ultimo || ultimo->type == XML_ELEMENT_NODE);
  if (antesDeMarca && depoisDeMarca) return;
  xmlSAX2Characters(contexto, texto, tamanho);
}

// Parses a document from memory under the safe options; blanks are kept whatever the
// library's process-wide default for them says, unless the tree is only to be read
// (BrancosEntreMarcas). A tree only read keeps its short texts inside their nodes, as the
// writer's own text nodes do.
xmlDocPtr LerDocumentoSeguro(std::string_view bytes, std::string& erro, bool soLeitura = false) {
  IniciarBiblioteca();
  xmlResetLastError();
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    erro = "Documento XML grande demais";
    return nullptr;
  }
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!ctxt) {
    erro = bytes.empty() ? rtl::DescricaoErroXml(XML_ERR_DOCUMENT_EMPTY) : UltimoErroDaBiblioteca();
    return nullptr;
  }
  PrepararLeituraSegura(ctxt);
  if (soLeitura) {
    // The parser hands blank runs to ignorableWhitespace only when blanks are not kept.
    ctxt->options |= XML_PARSE_NOBLANKS | XML_PARSE_COMPACT;
    ctxt->keepBlanks = 0;
    ctxt->sax->ignorableWhitespace = BrancosEntreMarcas;
  } else {
    ctxt->options &= ~XML_PARSE_NOBLANKS;
    ctxt->keepBlanks = 1;
    ctxt->sax->ignorableWhitespace = xmlSAX2Characters;
  }
  xmlParseDocument(ctxt);
  xmlDocPtr doc = nullptr;
  if (ctxt->wellFormed && ctxt->myDoc) {
    doc = ctxt->myDoc;
  } else {
    const xmlError* falha = ctxt->lastError.code != 0 ? &ctxt->lastError : xmlGetLastError();
    erro = falha ? DescricaoDaFalhaDeLeitura(*falha) : rtl::DescricaoErroXml(XML_ERR_DOCUMENT_EMPTY);
    if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
  }
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
  return doc;
}

// ---- Library nodes kept for reuse -----------------------------------------------------

// The memory of the library's nodes a thread has freed, kept for the next nodes it makes: a
// writer makes and frees the same tens of thousands of element and text nodes for every
// document, and handing each one back to the C library and taking it again costs as much as
// the rest of the writing (the library's free lists of small blocks are merged again before
// every large block is handed out). Every block is the library's own (xmlMalloc of one node),
// so a node made here may still be freed by any library function, and one freed by the library
// is simply not reused. At most kMaximo blocks are kept (the list of them grows with what the
// thread frees); the rest, and all of them when the thread ends or has made and freed no
// document for a while (DevolverNosGuardadosDaThreadOciosa), go back to the library.
//
// It holds nothing that needs destroying, so that a document that goes after the thread's
// kept memory was given back (one held by an object of the thread's or the program's end)
// still finds it in a known state: closed, every node then going straight to the library.
class TNosGuardados {
 public:
  // In the order they were given back: a tree freed from its first node to its last is made
  // again over the same memory in the same order, which the processor reads ahead best when
  // the next tree is built and freed in turn.
  void* Tomar() {
    if (FQuantos == 0) return AlocarDaBiblioteca(sizeof(xmlNode));
    --FQuantos;
    // The node some way ahead is asked for now, so that it is at hand when its turn comes.
    if (FQuantos > kAdiante) {
      const char* adiante = static_cast<const char*>(FNos[(FInicio + kAdiante) & (FCapacidade - 1)]);
      __builtin_prefetch(adiante, 1);
      __builtin_prefetch(adiante + 64, 1);
    }
    void* p = FNos[FInicio];
    FInicio = (FInicio + 1) & (FCapacidade - 1);
    return p;
  }
  void Devolver(xmlNodePtr no) {
    if (FQuantos == FCapacidade && !Crescer()) {
      LiberarDaBiblioteca(no);
      return;
    }
    FNos[(FInicio + FQuantos) & (FCapacidade - 1)] = no;
    ++FQuantos;
  }
  bool Encerrado() const { return FEncerrado; }
  size_t Quantos() const { return FQuantos; }
  // Notes that the thread makes or frees a document now.
  void Usar() {
    FUltimoUso = std::chrono::steady_clock::now().time_since_epoch().count();
    FUsadaDesdeADevolucao = true;
  }
  // Whether the thread made or freed a document since it last gave everything back.
  bool UsadaDesdeADevolucao() const { return FUsadaDesdeADevolucao; }
  std::chrono::steady_clock::duration DesdeOUltimoUso() const {
    return std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(FUltimoUso);
  }
  // Gives every kept node back to the library, and the list of them; the next nodes the thread
  // frees are kept again.
  void DevolverTudo() {
    FUsadaDesdeADevolucao = false;
    for (; FQuantos > 0; --FQuantos) {
      LiberarDaBiblioteca(FNos[FInicio]);
      FInicio = (FInicio + 1) & (FCapacidade - 1);
    }
    delete[] FNos;
    FNos = nullptr;
    FCapacidade = 0;
    FInicio = 0;
  }
  // Gives every kept node back to the library, and any given later: the thread is ending.
  void Encerrar() {
    DevolverTudo();
    FEncerrado = true;
  }
  // The most nodes kept, and so the most worth listing for a document's walk.
  static constexpr size_t kMaximo = size_t{1} << 17;  // some 16 MiB of nodes

 private:
  // Doubles the room of the list (a power of two), keeping the order; false at kMaximo or once
  // the thread is ending.
  bool Crescer();
  static constexpr size_t kAdiante = 32;
  void** FNos = nullptr;
  size_t FCapacidade = 0;
  size_t FInicio = 0;
  size_t FQuantos = 0;
  std::chrono::steady_clock::rep FUltimoUso = 0;
  bool FUsadaDesdeADevolucao = false;
  bool FEncerrado = false;
};

constinit thread_local TNosGuardados tNosGuardados;
// The innermost TNomesDeDocumentos of the thread.
constinit thread_local TNomesDeDocumentos* tNomesDeDocumentos = nullptr;

// What the thread keeps that must go when the thread ends: the kept nodes (given back then)
// and the list of the nodes a document makes, lent to each new document so that its memory is
// not taken again for every one. Made when the thread first keeps a node or lends the list.
struct TGuardaDaThread {
  TGuardaDaThread() = default;
  TGuardaDaThread(const TGuardaDaThread&) = delete;
  TGuardaDaThread& operator=(const TGuardaDaThread&) = delete;
  ~TGuardaDaThread() { tNosGuardados.Encerrar(); }
  std::vector<xmlNodePtr> FLista;
};

thread_local TGuardaDaThread tGuardaDaThread;

bool TNosGuardados::Crescer() {
  if (FEncerrado || FCapacidade == kMaximo) return false;
  static_cast<void>(&tGuardaDaThread);  // so that the nodes go back when the thread ends
  const size_t nova = FCapacidade == 0 ? 1024 : FCapacidade * 2;
  auto* nos = new void*[nova];
  for (size_t i = 0; i < FQuantos; ++i) nos[i] = FNos[(FInicio + i) & (FCapacidade - 1)];
  delete[] FNos;
  FNos = nos;
  FCapacidade = nova;
  FInicio = 0;
  return true;
}

std::vector<xmlNodePtr> EmprestarLista() {
  if (tNosGuardados.Encerrado()) return {};
  return std::move(tGuardaDaThread.FLista);
}

void DevolverLista(std::vector<xmlNodePtr>&& lista) {
  if (tNosGuardados.Encerrado()) return;
  lista.clear();
  if (lista.capacity() > tGuardaDaThread.FLista.capacity()) tGuardaDaThread.FLista = std::move(lista);
}

}  // namespace

size_t NosGuardadosDaThread() { return tNosGuardados.Quantos(); }

bool DevolverNosGuardadosDaThreadOciosa(std::chrono::steady_clock::duration ocioso) {
  if (tNosGuardados.Encerrado() || (tNosGuardados.Quantos() == 0 && !tNosGuardados.UsadaDesdeADevolucao()))
    return false;
  if (tNosGuardados.DesdeOUltimoUso() < ocioso) return false;
  tNosGuardados.DevolverTudo();
  std::vector<xmlNodePtr>().swap(tGuardaDaThread.FLista);
  // What the documents freed (and the blocks given back, which the allocator would keep among
  // its free lists) goes back to the system, once per quiet spell.
  malloc_trim(0);
  return true;
}

namespace {

// Lists a node the document made, for the walk that frees its tree (up to as many as a thread
// keeps: past that the walk meets nodes that go back to the library anyway).
void AnotarFeito(std::vector<xmlNodePtr>& feitos, xmlNodePtr no) {
  if (no && feitos.size() < TNosGuardados::kMaximo) feitos.push_back(no);
}

// Whether the thread's library calls back on every node made or freed (xmlRegisterNodeDefault,
// xmlDeregisterNodeDefault): then nodes are made and freed by the library alone.
bool NosComAviso() { return xmlRegisterNodeDefaultValue || xmlDeregisterNodeDefaultValue; }

// A new node of the kind, blank as the library makes one, of the document.
xmlNodePtr NovoNoEmBranco(xmlDocPtr doc, xmlElementType tipo) {
  auto* no = static_cast<xmlNodePtr>(tNosGuardados.Tomar());
  if (!no) return nullptr;
  std::memset(no, 0, sizeof(xmlNode));
  no->type = tipo;
  no->doc = doc;
  return no;
}

// The element as xmlNewDocNodeEatName makes it, with a name the document's dictionary holds.
xmlNodePtr NovoElemento(xmlDocPtr doc, const xmlChar* nome, bool proprio) {
  if (!proprio) return xmlNewDocNodeEatName(doc, nullptr, const_cast<xmlChar*>(nome), nullptr);
  xmlNodePtr no = NovoNoEmBranco(doc, XML_ELEMENT_NODE);
  if (no) no->name = nome;
  return no;
}

// A text node of the document. A short text (most field values) is kept inside the node, in
// the room of the attribute and namespace links a text node does not use, as the library's own
// parser keeps it in its compact mode: one allocation less to make and to free per field. The
// library's functions that change, merge, copy or free a text node all know this form.
xmlNodePtr NovoTexto(xmlDocPtr doc, std::string_view texto, bool proprio) {
  constexpr size_t kLugar = sizeof(xmlNode::properties) + sizeof(xmlNode::nsDef);
  static_assert(offsetof(xmlNode, nsDef) == offsetof(xmlNode, properties) + sizeof(xmlNode::properties));
  if (!proprio) {
    if (texto.size() >= kLugar) {
      return xmlNewDocTextLen(doc, reinterpret_cast<const xmlChar*>(texto.data()), static_cast<int>(texto.size()));
    }
    xmlNodePtr no = xmlNewDocTextLen(doc, nullptr, 0);
    if (!no) return nullptr;
    auto* lugar = reinterpret_cast<xmlChar*>(&no->properties);
    std::memcpy(lugar, texto.data(), texto.size());
    lugar[texto.size()] = 0;
    no->content = lugar;
    return no;
  }
  xmlChar* conteudo = nullptr;
  if (texto.size() >= kLugar) {
    conteudo = xmlStrndup(reinterpret_cast<const xmlChar*>(texto.data()), static_cast<int>(texto.size()));
    if (!conteudo) return nullptr;
  }
  xmlNodePtr no = NovoNoEmBranco(doc, XML_TEXT_NODE);
  if (!no) {
    LiberarDaBiblioteca(conteudo);
    return nullptr;
  }
  no->name = NomeDosNosDeTexto();
  if (!conteudo) {
    conteudo = reinterpret_cast<xmlChar*>(&no->properties);
    std::memcpy(conteudo, texto.data(), texto.size());
    conteudo[texto.size()] = 0;
  }
  no->content = conteudo;
  return no;
}

// Whether the node is markup written out as it is (a text node of the library's "textnoenc" name).
bool EhMarcacao(const xmlNode* no) { return no->type == XML_TEXT_NODE && no->name == NomeDosNosDeTextoSemEscape(); }

bool AlocadorDaBibliotecaEhMalloc();

// Appends the bytes to the markup node's text, `tamanho` bytes long. Its room grows by doubling where the library
// allocates with malloc, which tells a block's size, so that a group's fields appended one by one
// are copied about once; elsewhere each append takes a new block. A short text kept inside the
// node (NovoTexto) moves out into a block of its own. False when the memory runs out (the node
// as it was).
bool AcrescentarAMarcacao(xmlNodePtr no, size_t tamanho, std::string_view mais) {
  constexpr size_t kLugarNoNo = sizeof(xmlNode::properties) + sizeof(xmlNode::nsDef);
  xmlChar* atual = no->content;
  const bool noNo = atual == reinterpret_cast<xmlChar*>(&no->properties);
  const size_t preciso = tamanho + mais.size() + 1;
  const size_t lugar = noNo ? kLugarNoNo : atual && AlocadorDaBibliotecaEhMalloc() ? malloc_usable_size(atual) : 0;
  if (preciso <= lugar) {
    std::memcpy(atual + tamanho, mais.data(), mais.size());
    atual[tamanho + mais.size()] = 0;
    return true;
  }
  const size_t novoLugar = std::max<size_t>(preciso * 2, 256);
  auto* novo = static_cast<xmlChar*>(AlocarDaBiblioteca(novoLugar));
  if (!novo) return false;
  if (tamanho > 0) std::memcpy(novo, atual, tamanho);
  std::memcpy(novo + tamanho, mais.data(), mais.size());
  novo[tamanho + mais.size()] = 0;
  if (noNo) {
    no->properties = nullptr;
    no->nsDef = nullptr;
  } else if (atual) {
    LiberarDaBiblioteca(atual);
  }
  no->content = novo;
  return true;
}

// A new markup node of the document holding the bytes.
xmlNodePtr NovaMarcacao(xmlDocPtr doc, std::string_view marcacao, bool proprio) {
  xmlNodePtr no = proprio ? NovoNoEmBranco(doc, XML_TEXT_NODE) : xmlNewDocTextLen(doc, nullptr, 0);
  if (!no) return nullptr;
  no->name = NomeDosNosDeTextoSemEscape();
  if (!AcrescentarAMarcacao(no, 0, marcacao)) {
    if (proprio)
      tNosGuardados.Devolver(no);
    else
      xmlFreeNode(no);
    return nullptr;
  }
  return no;
}

// What an attribute the document made from the thread's kept nodes holds in its application
// field (_private): the block is a node's, larger than an attribute, so it may be kept again when
// the attribute is freed. The library's attributes hold nothing there (and anyone who puts
// something of their own there only keeps the block from being kept).
char gMarcaDeAtributoProprio;

// Whether the library allocates with the C library's malloc, which tells each block's size: only
// then does the document make attributes itself, so that an attribute is kept again only when its
// block is seen to be a node's, whatever its application field says.
bool AlocadorDaBibliotecaEhMalloc() {
  static const bool ehMalloc = detalhe::AlocadorDaBiblioteca().alocar == static_cast<xmlMallocFunc>(std::malloc) &&
                               detalhe::AlocadorDaBiblioteca().liberar == static_cast<xmlFreeFunc>(std::free);
  return ehMalloc;
}

bool AtributoProprio(xmlAttrPtr atributo) {
  return atributo->_private == &gMarcaDeAtributoProprio && malloc_usable_size(atributo) >= sizeof(xmlNode);
}

// A new attribute of the element, last among its attributes, as xmlSetProp makes one for a name
// the element does not have yet: its name the document dictionary's `nome`, its value one text
// node. Made from the thread's kept nodes; null when the memory runs out.
xmlAttrPtr NovoAtributo(xmlNodePtr elemento, const xmlChar* nome, std::string_view valor) {
  static_assert(sizeof(xmlAttr) <= sizeof(xmlNode));
  xmlNodePtr texto = NovoTexto(elemento->doc, valor, true);
  if (!texto) return nullptr;
  auto* atributo = static_cast<xmlAttrPtr>(tNosGuardados.Tomar());
  if (!atributo) {
    if (texto->content != reinterpret_cast<xmlChar*>(&texto->properties)) LiberarDaBiblioteca(texto->content);
    tNosGuardados.Devolver(texto);
    return nullptr;
  }
  std::memset(atributo, 0, sizeof(xmlNode));
  atributo->_private = &gMarcaDeAtributoProprio;
  atributo->type = XML_ATTRIBUTE_NODE;
  atributo->name = nome;
  atributo->children = texto;
  atributo->last = texto;
  atributo->parent = elemento;
  atributo->doc = elemento->doc;
  texto->parent = reinterpret_cast<xmlNodePtr>(atributo);
  if (!elemento->properties) {
    elemento->properties = atributo;
  } else {
    xmlAttrPtr ultimo = elemento->properties;
    while (ultimo->next) ultimo = ultimo->next;
    ultimo->next = atributo;
    atributo->prev = ultimo;
  }
  return atributo;
}

// Frees a node's list of attributes, as xmlFreePropList would; the attributes made by
// NovoAtributo and their text nodes are kept for reuse. An attribute declared as an ID, or whose
// value holds other than text, is the library's to free.
void LiberarAtributos(xmlAttrPtr atributo, xmlDictPtr dict) {
  // The library's share, chained in their order and freed together at the end.
  xmlAttrPtr daBiblioteca = nullptr;
  xmlAttrPtr ultimoDaBiblioteca = nullptr;
  while (atributo) {
    xmlAttrPtr proximo = atributo->next;
    bool soTexto = true;
    for (xmlNodePtr c = atributo->children; c && soTexto; c = c->next) soTexto = c->type == XML_TEXT_NODE;
    if (!AtributoProprio(atributo) || atributo->atype != 0 || !soTexto) {
      atributo->next = nullptr;
      atributo->prev = ultimoDaBiblioteca;
      if (ultimoDaBiblioteca)
        ultimoDaBiblioteca->next = atributo;
      else
        daBiblioteca = atributo;
      ultimoDaBiblioteca = atributo;
    } else {
      for (xmlNodePtr c = atributo->children; c;) {
        xmlNodePtr seguinte = c->next;
        if (c->content && c->content != reinterpret_cast<xmlChar*>(&c->properties) &&
            (!dict || !xmlDictOwns(dict, c->content))) {
          LiberarDaBiblioteca(c->content);
        }
        tNosGuardados.Devolver(c);
        c = seguinte;
      }
      if (atributo->name && (!dict || !xmlDictOwns(dict, atributo->name))) {
        LiberarDaBiblioteca(const_cast<xmlChar*>(atributo->name));
      }
      tNosGuardados.Devolver(reinterpret_cast<xmlNodePtr>(atributo));
    }
    atributo = proximo;
  }
  if (daBiblioteca) xmlFreePropList(daBiblioteca);
}

// Frees one node, but not its children, as xmlFreeNode would free a node whose children are
// gone; element and text nodes are kept for reuse. Names and texts the dictionary holds stay
// there. Another kind of node goes to the library with what it holds.
void LiberarNoSemFilhos(xmlNodePtr no, xmlDictPtr dict) {
  auto liberarTexto = [dict](const xmlChar* s) {
    if (s && (!dict || !xmlDictOwns(dict, s))) LiberarDaBiblioteca(const_cast<xmlChar*>(s));
  };
  if (no->type == XML_ELEMENT_NODE) {
    // The element goes back before its attributes, in the order they were made in.
    xmlAttrPtr atributos = no->properties;
    xmlNsPtr namespaces = no->nsDef;
    const xmlChar* nome = no->name;
    tNosGuardados.Devolver(no);
    if (atributos) LiberarAtributos(atributos, dict);
    if (namespaces) xmlFreeNsList(namespaces);
    liberarTexto(nome);
    return;
  } else if (no->type == XML_TEXT_NODE) {
    if (no->content != reinterpret_cast<xmlChar*>(&no->properties)) liberarTexto(no->content);
  } else {
    xmlFreeNode(no);  // the other kinds, children included, by the library
    return;
  }
  tNosGuardados.Devolver(no);
}

// Frees a library subtree that is linked to nothing (the node and its descendants), keeping
// its element and text nodes for the thread's next ones; the document must still be there.
// `feitos`, when given, lists nodes the document made, in the order it made them: the walk,
// which meets them in about that order, asks for those some way ahead of it (a list that is
// out of date costs nothing but the asking: nothing is read from it that could be wrong).
void LiberarArvore(xmlNodePtr raiz, const std::vector<xmlNodePtr>* feitos = nullptr) {
  if (!raiz) return;
  if (NosComAviso()) {
    xmlFreeNode(raiz);
    return;
  }
  constexpr size_t kAdiante = 32;
  const size_t nFeitos = feitos ? feitos->size() : 0;
  size_t passo = 0;
  auto adiantar = [&] {
    if (passo + kAdiante < nFeitos) {
      const char* adiante = reinterpret_cast<const char*>((*feitos)[passo + kAdiante]);
      __builtin_prefetch(adiante);
      __builtin_prefetch(adiante + 64);
    }
    ++passo;
  };
  xmlDictPtr dict = raiz->doc ? raiz->doc->dict : nullptr;
  // The tree is walked in document order, each node freed as it is met (its first child and next
  // sibling read before): the order a writer makes its nodes in, so that the thread's kept nodes
  // are handed out again in that order, each node of the next document over the memory of the
  // same node of this one. Where the walk goes on after a node's last descendant is kept aside.
  xmlNodePtr seguintes[64];
  size_t nSeguintes = 0;
  std::vector<xmlNodePtr> mais;  // past 64 levels
  xmlNodePtr no = raiz;
  while (no) {
    xmlNodePtr filho = no->type == XML_ELEMENT_NODE ? no->children : nullptr;
    xmlNodePtr proximo = no == raiz ? nullptr : no->next;
    LiberarNoSemFilhos(no, dict);
    if (filho) {
      if (proximo) {
        if (nSeguintes < std::size(seguintes))
          seguintes[nSeguintes++] = proximo;
        else
          mais.push_back(proximo);
      }
      no = filho;
    } else if (proximo) {
      no = proximo;
    } else if (!mais.empty()) {
      no = mais.back();
      mais.pop_back();
    } else {
      no = nSeguintes > 0 ? seguintes[--nSeguintes] : nullptr;
    }
    if (no) adiantar();
  }
}

// Frees a library document, its root element's tree through LiberarArvore.
void LiberarDocumento(xmlDocPtr doc, const std::vector<xmlNodePtr>* feitos = nullptr) {
  if (!doc) return;
  if (xmlNodePtr raiz = xmlDocGetRootElement(doc)) {
    xmlUnlinkNode(raiz);
    LiberarArvore(raiz, feitos);
  }
  xmlFreeDoc(doc);
}

// A name or text the old document's dictionary holds, taken into the new document's dictionary
// (a name) or copied (a text), so that the subtree no longer points into the old dictionary
// once it belongs to the new document: the old one may go first, and the new one would free
// the pointer as its own.
const xmlChar* TrazerDoDicionario(const xmlChar* s, xmlDictPtr antigo, xmlDictPtr novo, bool nome) {
  if (!s || !antigo || antigo == novo || !xmlDictOwns(antigo, s)) return s;
  if (nome && novo) return xmlDictLookup(novo, s, -1);
  return xmlStrdup(s);
}

void TrazerSubarvore(xmlNodePtr node, xmlDictPtr antigo, xmlDictPtr novo) {
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) {
      node->name = TrazerDoDicionario(node->name, antigo, novo, true);
      for (xmlAttrPtr a = node->properties; a; a = a->next) {
        a->name = TrazerDoDicionario(a->name, antigo, novo, true);
        TrazerSubarvore(a->children, antigo, novo);
      }
      TrazerSubarvore(node->children, antigo, novo);
    } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
               node->type == XML_COMMENT_NODE || node->type == XML_PI_NODE) {
      if (node->content != reinterpret_cast<xmlChar*>(&node->properties)) {
        node->content = const_cast<xmlChar*>(TrazerDoDicionario(node->content, antigo, novo, false));
      }
      if (node->type == XML_PI_NODE) node->name = TrazerDoDicionario(node->name, antigo, novo, true);
    }
  }
}

// Moves a library subtree to another library document: its names and texts out of the old
// document's dictionary, then the document links.
void MudarDeDocumento(xmlNodePtr node, xmlDocPtr doc) {
  if (!node || node->doc == doc) return;
  xmlDictPtr antigo = node->doc ? node->doc->dict : nullptr;
  xmlDictPtr novo = doc ? doc->dict : nullptr;
  if (antigo && antigo != novo) {
    xmlNodePtr proximo = node->next;
    node->next = nullptr;  // the subtree alone, not its siblings
    TrazerSubarvore(node, antigo, novo);
    node->next = proximo;
  }
  xmlSetTreeDoc(node, doc);
}

std::string SerializarNo(xmlDocPtr doc, xmlNodePtr node) {
  xmlBufferPtr buf = xmlBufferCreate();
  xmlNodeDump(buf, doc, node, 0, 0);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return foundation::Utf8ParaTexto(out);
}

// Points every element and attribute of the subtree that uses the declaration elsewhere, so
// that freeing the declaration leaves no reference to it behind.
void SoltarReferenciasAoNamespace(xmlNodePtr node, xmlNsPtr ns) {
  if (node->type != XML_ELEMENT_NODE) return;
  if (node->ns == ns) node->ns = nullptr;
  for (xmlAttrPtr a = node->properties; a; a = a->next) {
    if (a->ns == ns) a->ns = nullptr;
  }
  for (xmlNodePtr c = node->children; c; c = c->next) SoltarReferenciasAoNamespace(c, ns);
}

bool TryInteiro(std::string_view s, int32_t& value) {
  s = rtl::TrimView(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && ptr == s.data() + s.size();
}

bool TryNumero(std::string_view texto, double& value) {
  std::string s(rtl::TrimView(texto));
  const char sep = rtl::FormatSettings().DecimalSeparator;
  for (char& c : s) {
    if (c == sep) {
      c = '.';
    } else if (c == '.' && sep != '.') {
      return false;
    }
  }
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

}  // namespace

// ---- Wrapper memory ------------------------------------------------------------------

namespace {

// Where a wrapper's memory came from, kept in front of it.
struct alignas(std::max_align_t) TCabecalhoDeBloco {
  std::pmr::memory_resource* origem;
  std::size_t tamanho;
};

void* AlocarBloco(std::pmr::memory_resource* origem, std::size_t tamanho) {
  const std::size_t total = tamanho + sizeof(TCabecalhoDeBloco);
  auto* cabecalho = static_cast<TCabecalhoDeBloco*>(origem->allocate(total, alignof(TCabecalhoDeBloco)));
  cabecalho->origem = origem;
  cabecalho->tamanho = total;
  return cabecalho + 1;
}

void LiberarBloco(void* p) noexcept {
  if (!p) return;
  TCabecalhoDeBloco* cabecalho = static_cast<TCabecalhoDeBloco*>(p) - 1;
  cabecalho->origem->deallocate(cabecalho, cabecalho->tamanho, alignof(TCabecalhoDeBloco));
}

std::pmr::memory_resource* MemoriaDo(TOrvoXmlDocument* doc) {
  return doc ? doc->Memoria() : std::pmr::new_delete_resource();
}

}  // namespace

void* TOrvoXmlDocument::TMemoriaDoDocumento::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (alignment > kGrao || bytes > kClasses * kGrao) return FGrandes.allocate(bytes, alignment);
  const std::size_t classe = bytes == 0 ? 0 : (bytes - 1) / kGrao;
  if (TLivre* livre = FLivres[classe]) {
    FLivres[classe] = livre->proximo;
    return livre;
  }
  return FBlocos.allocate((classe + 1) * kGrao, kGrao);
}

void TOrvoXmlDocument::TMemoriaDoDocumento::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
  if (Descartando) return;
  if (alignment > kGrao || bytes > kClasses * kGrao) {
    FGrandes.deallocate(p, bytes, alignment);
    return;
  }
  const std::size_t classe = bytes == 0 ? 0 : (bytes - 1) / kGrao;
  TLivre* livre = ::new (p) TLivre{FLivres[classe]};
  FLivres[classe] = livre;
}

namespace {

// Wrappers alive anywhere in the process whose memory came from the heap (a plain `new`, never
// done by the document model itself). While there is none, every wrapper of a tree is memory of
// some document's pool and holds nothing else of its own.
std::atomic<long> gWrappersNoHeap{0};

}  // namespace

void* TOrvoXmlAlocacao::operator new(std::size_t tamanho) {
  void* p = AlocarBloco(std::pmr::new_delete_resource(), tamanho);
  gWrappersNoHeap.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void* TOrvoXmlAlocacao::operator new(std::size_t tamanho, TOrvoXmlDocument& doc) {
  return AlocarBloco(doc.Memoria(), tamanho);
}

void TOrvoXmlAlocacao::operator delete(void* p) noexcept {
  if (p && (static_cast<TCabecalhoDeBloco*>(p) - 1)->origem == std::pmr::new_delete_resource()) {
    gWrappersNoHeap.fetch_sub(1, std::memory_order_relaxed);
  }
  LiberarBloco(p);
}

void TOrvoXmlAlocacao::operator delete(void* p, TOrvoXmlDocument&) noexcept { LiberarBloco(p); }

namespace {

// A wrapper from the document's pool.
template <typename T, typename... A>
std::unique_ptr<T> NoDaMemoria(TOrvoXmlDocument* doc, A&&... argumentos) {
  return std::unique_ptr<T>(new (*doc) T(std::forward<A>(argumentos)...));
}

}  // namespace

// ---- Lists -------------------------------------------------------------------------------

template <typename T>
void TOrvoXmlList<T>::Remove(T* item) {
  Completar();
  auto it = std::find_if(FItems.begin(), FItems.end(), [item](const auto& p) { return p.get() == item; });
  if (!item || it == FItems.end()) throw EOrvoXmlException(kItemForaDaLista);
  FItems.erase(it);
}

template class TOrvoXmlList<TOrvoXmlNode>;
template class TOrvoXmlList<TOrvoXmlAttribute>;
template class TOrvoXmlList<TOrvoXmlNamespace>;

TOrvoXmlNode* TOrvoXMLNodeList::Find(std::string_view name) const {
  Completar();
  if (name.empty()) {
    for (const auto& n : FItems)
      if (MesmoNome(n->Handle()->name, name)) return n.get();
    return nullptr;
  }
  // A reader asks each group for every field its layout has, most of them absent: a child whose
  // first character differs is passed over with one comparison.
  const auto primeiro = static_cast<xmlChar>(name.front());
  const std::string_view resto = name.substr(1);
  for (const auto& n : FItems) {
    const xmlChar* s = n->Handle()->name;
    if (s && s[0] == primeiro && MesmoNome(s + 1, resto)) return n.get();
  }
  return nullptr;
}

TOrvoXmlNodeArray TOrvoXMLNodeList::FindAll(std::string_view name) const {
  Completar();
  TOrvoXmlNodeArray out;
  for (const auto& n : FItems) {
    if (MesmoNome(n->Handle()->name, name)) out.push_back(n.get());
  }
  return out;
}

TOrvoXmlNode* TOrvoXMLNodeList::FindAnyNs(std::string_view name) const {
  Completar();
  for (const auto& n : FItems) {
    if (n->LocalNameView() == name) return n.get();
  }
  return nullptr;
}

TOrvoXmlNodeArray TOrvoXMLNodeList::FindAllAnyNs(std::string_view name) const {
  Completar();
  TOrvoXmlNodeArray out;
  for (const auto& n : FItems) {
    if (n->LocalNameView() == name) out.push_back(n.get());
  }
  return out;
}

TOrvoXmlAttribute* TOrvoXMLAttributeList::GetItem(std::string_view name) const {
  for (const auto& a : FItems) {
    if (MesmoNome(a->Handle()->name, name)) return a.get();
  }
  return nullptr;
}

TOrvoXmlNamespace* TOrvoXMLNamespaceList::Add(std::string_view ANamespace, std::string_view APrefix) {
  xmlNodePtr node = FParent->Handle();
  const std::string href(ANamespace);
  const std::string prefix(rtl::TrimView(APrefix));
  xmlNsPtr ns = xmlNewNs(node, X(href), prefix.empty() ? nullptr : X(prefix));
  if (!ns) throw EOrvoXmlException("Erro ao adicionar namespace");
  xmlSetNs(node, ns);
  FItems.push_back(NoDaMemoria<TOrvoXmlNamespace>(FParent->Document(), FParent, ns));
  return FItems.back().get();
}

// ---- Namespace declarations ----------------------------------------------------------

TOrvoXmlNamespace::~TOrvoXmlNamespace() {
  if (!FLiberar || !xmlNsInternal) return;
  xmlNodePtr node = FParentNode->Handle();
  if (node->nsDef == xmlNsInternal) {
    node->nsDef = xmlNsInternal->next;
  } else {
    for (xmlNsPtr p = node->nsDef; p; p = p->next) {
      if (p->next == xmlNsInternal) {
        p->next = xmlNsInternal->next;
        break;
      }
    }
  }
  xmlNsInternal->next = nullptr;
  SoltarReferenciasAoNamespace(node, xmlNsInternal);
  xmlFreeNs(xmlNsInternal);
}

std::string TOrvoXmlNamespace::Prefixo() const { return std::string(View(xmlNsInternal->prefix)); }

// The declaration is changed where it stands, so the node keeps its place among the
// node's declarations and every element that uses it follows the change.
void TOrvoXmlNamespace::SetPrefixo(std::string_view value) {
  const std::string prefix(rtl::TrimView(value));
  if (xmlNsInternal->prefix) LiberarDaBiblioteca(const_cast<xmlChar*>(xmlNsInternal->prefix));
  xmlNsInternal->prefix = prefix.empty() ? nullptr : xmlStrdup(X(prefix));
}

std::string TOrvoXmlNamespace::Content() const { return foundation::Utf8ParaTexto(View(xmlNsInternal->href)); }

void TOrvoXmlNamespace::SetContent(std::string_view value) {
  const std::string href(value);
  if (xmlNsInternal->href) LiberarDaBiblioteca(const_cast<xmlChar*>(xmlNsInternal->href));
  xmlNsInternal->href = xmlStrdup(X(href));
}

// ---- Attributes ----------------------------------------------------------------------

TOrvoXmlAttribute::~TOrvoXmlAttribute() {
  if (FLiberar && xmlAttInternal) xmlRemoveProp(xmlAttInternal);
}

std::string TOrvoXmlAttribute::Name() const { return std::string(View(xmlAttInternal->name)); }

void TOrvoXmlAttribute::SetName(std::string_view value) {
  if (value.empty()) throw EOrvoXmlException("O nome do atributo não pode ser vazio.");
  const std::string name(value);
  if (name == Name()) return;
  // An attribute that already has the new name gives way, so one attribute never has two
  // wrappers.
  TOrvoXMLAttributeList& list = FParentNode->Attributes();
  if (TOrvoXmlAttribute* other = list.GetItem(name)) list.Remove(other);
  const std::string conteudo = Content();
  xmlRemoveProp(xmlAttInternal);
  xmlAttInternal = xmlSetProp(FParentNode->Handle(), X(name), X(conteudo));
  if (!xmlAttInternal) throw EOrvoXmlException("Erro ao adicionar atributo");
}

std::string TOrvoXmlAttribute::Content() const {
  return TomarTextoDaBiblioteca(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(xmlAttInternal)));
}

void TOrvoXmlAttribute::SetContent(std::string_view value) {
  const std::string v(value);
  xmlSetNsProp(FParentNode->Handle(), xmlAttInternal->ns, xmlAttInternal->name, X(v));
}

// ---- Nodes ---------------------------------------------------------------------------

TOrvoXmlNode::TOrvoXmlNode(TOrvoXmlDocument* xmlDoc, _xmlNode* xmlNode)
    : FXmlNode(xmlNode),
      FXmlDoc(xmlDoc),
      FNamespaceList(this, MemoriaDo(xmlDoc)),
      FNodeList(this, MemoriaDo(xmlDoc)),
      FAttributeList(this, MemoriaDo(xmlDoc)) {
  if (!xmlDoc) throw EOrvoXmlException("XmlDocument não pode ser nulo.");
  if (!xmlNode) throw EOrvoXmlException("XmlNode não pode ser nulo.");
  try {
    WrapSubtree();
  } catch (...) {
    // A wrapper that could not be built whole is destroyed without its destructor: the wrappers
    // it made so far must not free the nodes they hold, which are still linked in the tree.
    for (auto& c : FNodeList.FItems) c->FLiberar = false;
    for (auto& a : FAttributeList.FItems) a->FLiberar = false;
    for (auto& n : FNamespaceList.FItems) n->FLiberar = false;
    throw;
  }
}

void TOrvoXmlNode::WrapSubtree() {
  if (FXmlNode->type != XML_ELEMENT_NODE) return;
  if (!FXmlNode->children && !FXmlNode->properties && !FXmlNode->nsDef) return;  // a new element
  // Each list gets its size once, so wrapping a large document does not regrow them.
  size_t filhos = 0;
  size_t atributos = 0;
  bool soTextos = true;
  for (xmlNodePtr c = FXmlNode->children; c; c = c->next) {
    ++filhos;
    soTextos = soTextos && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE);
  }
  for (xmlAttrPtr a = FXmlNode->properties; a; a = a->next) ++atributos;
  if (filhos > 0 && soTextos) {
    // A field: its text is read from the element (Content), so the text node gets its wrapper
    // only when the element's children are first asked for, as a text a writer set does.
    FTextosSemEnvoltorio = true;
  } else {
    FNodeList.FItems.reserve(filhos);
    for (xmlNodePtr c = FXmlNode->children; c; c = c->next) {
      FNodeList.FItems.push_back(NoDaMemoria<TOrvoXmlNode>(FXmlDoc, FXmlDoc, c));
    }
  }
  FAttributeList.FItems.reserve(atributos);
  for (xmlAttrPtr a = FXmlNode->properties; a; a = a->next) {
    FAttributeList.FItems.push_back(NoDaMemoria<TOrvoXmlAttribute>(FXmlDoc, this, a));
  }
  for (xmlNsPtr ns = FXmlNode->nsDef; ns; ns = ns->next) {
    FNamespaceList.FItems.push_back(NoDaMemoria<TOrvoXmlNamespace>(FXmlDoc, this, ns));
  }
}

TOrvoXmlNode::~TOrvoXmlNode() {
  // The wrappers below go with the library subtree freed here (or by an owner above).
  for (auto& c : FNodeList.FItems) c->FLiberar = false;
  for (auto& a : FAttributeList.FItems) a->FLiberar = false;
  for (auto& n : FNamespaceList.FItems) n->FLiberar = false;
  if (FLiberar && FXmlNode) {
    xmlUnlinkNode(FXmlNode);
    LiberarArvore(FXmlNode);
  }
}

void TOrvoXmlNode::EnvolverTextos() {
  auto& itens = FNodeList.FItems;
  // Each library child takes the wrapper that holds it, wherever that wrapper stands in the list
  // (a child moved or linked out of turn has its wrapper out of document order); a child without
  // one gets a new wrapper in its place, so no node ever has two owners. A new wrapper frees
  // nothing until the list is whole, so that a failure half-way leaves the list and the tree as
  // they were.
  constexpr size_t kNovo = static_cast<size_t>(-1);
  std::pmr::vector<size_t> origem(itens.get_allocator());  // per child: its wrapper's index, or kNovo
  for (xmlNodePtr c = FXmlNode->children; c; c = c->next) origem.push_back(kNovo);
  // The usual case first: the wrappers follow the children in order. When every wrapper is taken
  // so, the children left have none (a node has one wrapper at most).
  size_t j = 0;
  size_t k = 0;
  for (xmlNodePtr c = FXmlNode->children; c; c = c->next, ++k)
    if (j < itens.size() && itens[j]->FXmlNode == c) origem[k] = j++;
  if (j < itens.size()) {
    // A wrapper out of turn, or one whose node left: each child looks its wrapper up.
    std::pmr::unordered_map<const _xmlNode*, size_t> indiceDoNo(itens.get_allocator().resource());
    for (size_t i = 0; i < itens.size(); ++i) indiceDoNo.emplace(itens[i]->FXmlNode, i);
    k = 0;
    for (xmlNodePtr c = FXmlNode->children; c; c = c->next, ++k) {
      const auto achado = indiceDoNo.find(c);
      origem[k] = achado == indiceDoNo.end() ? kNovo : achado->second;
    }
  }
  std::pmr::vector<std::unique_ptr<TOrvoXmlNode>> novos(itens.get_allocator());
  novos.reserve(origem.size() + itens.size());
  k = 0;
  for (xmlNodePtr c = FXmlNode->children; c; c = c->next, ++k) {
    if (origem[k] != kNovo) {
      novos.emplace_back();  // the wrapper there is, moved below
    } else {
      novos.push_back(NoDaMemoria<TOrvoXmlNode>(FXmlDoc, FXmlDoc, c));
      novos.back()->FLiberar = false;
    }
  }
  for (k = 0; k < origem.size(); ++k) {
    if (origem[k] == kNovo)
      novos[k]->FLiberar = true;
    else
      novos[k] = std::move(itens[origem[k]]);
  }
  // Wrappers whose node is no longer among the children stay after them, in their order.
  for (auto& w : itens)
    if (w) novos.push_back(std::move(w));
  itens.swap(novos);
  FTextosSemEnvoltorio = false;
}

// Every wrapper of a subtree has its root's document, so a subtree already of `doc` is left
// alone (a writer appends its groups bottom-up: walking them again at each level would visit
// the whole document once per level).
void TOrvoXmlNode::AdoptDocument(TOrvoXmlDocument* doc) {
  if (FXmlDoc == doc) return;
  FXmlDoc = doc;
  for (auto& c : FNodeList.FItems) c->AdoptDocument(doc);
}

std::string TOrvoXmlNode::Name() const { return std::string(View(FXmlNode->name)); }

void TOrvoXmlNode::SetName(std::string_view value) {
  if (value.empty()) throw EOrvoXmlException("O nome do nó não pode ser vazio.");
  const std::string name(value);
  xmlNodeSetName(FXmlNode, X(name));
}

std::string_view TOrvoXmlNode::LocalNameView() const {
  std::string_view name = View(FXmlNode->name);
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string TOrvoXmlNode::LocalName() const { return std::string(LocalNameView()); }

std::string TOrvoXmlNode::Content() const {
  // A field, an element holding one text or CDATA section, is its text as it stands: the library
  // would copy it into a buffer of its own first.
  const xmlNodePtr filho = FXmlNode->type == XML_ELEMENT_NODE ? FXmlNode->children : nullptr;
  if (filho && !filho->next && (filho->type == XML_TEXT_NODE || filho->type == XML_CDATA_SECTION_NODE) &&
      filho->content)
    return foundation::Utf8ParaTexto(View(filho->content));
  return TomarTextoDaBiblioteca(xmlNodeGetContent(FXmlNode));
}

void TOrvoXmlNode::SetContent(std::string_view value) {
  xmlDocPtr doc = FXmlDoc->Handle();
  if (value.find("<![CDATA[") != std::string_view::npos) {
    const std::string inner = foundation::TrechoEntreMarcas(value, "<![CDATA[", "]]>");
    xmlNodePtr cdata = xmlNewCDataBlock(doc, X(inner), static_cast<int>(inner.size()));
    AppendWrapped(NoDaMemoria<TOrvoXmlNode>(FXmlDoc, FXmlDoc, cdata));
    return;
  }
  if (FXmlNode->type != XML_ELEMENT_NODE) {
    xmlNodeAddContentLen(FXmlNode, reinterpret_cast<const xmlChar*>(value.data()), static_cast<int>(value.size()));
    return;
  }
  if (value.empty()) return;
  xmlNodePtr texto = NovoTexto(doc, value, FXmlDoc->FNosProprios);
  if (!texto) throw EOrvoXmlException("XmlNode não pode ser nulo.");
  if (FXmlDoc->FNosProprios) AnotarFeito(FXmlDoc->FNosFeitos, texto);
  // Linked without a wrapper (merged into a text the element ends with, as the library does);
  // the children's list wraps it when it is first read.
  MudarDeDocumento(texto, FXmlNode->doc);
  if (!xmlAddChild(FXmlNode, texto)) {
    xmlFreeNode(texto);
    throw EOrvoXmlException("XmlNode não pode ser nulo.");
  }
  FTextosSemEnvoltorio = true;
}

std::string TOrvoXmlNode::OuterXml() const { return SerializarNo(FXmlDoc->Handle(), FXmlNode); }

std::string TOrvoXmlNode::InnerXml() const {
  std::string out;
  for (xmlNodePtr c = FXmlNode->type == XML_ELEMENT_NODE ? FXmlNode->children : nullptr; c; c = c->next) {
    out += SerializarNo(FXmlDoc->Handle(), c);
  }
  return out;
}

TOrvoXmlNodeType TOrvoXmlNode::NodeType() const {
  const int t = static_cast<int>(FXmlNode->type);
  return (t >= 1 && t <= 21) ? static_cast<TOrvoXmlNodeType>(t) : TOrvoXmlNodeType::ntUnknown;
}

TOrvoXmlNode* TOrvoXmlNode::AddChild(std::string_view AName, std::string_view ANamespace, std::string_view APrefix) {
  return AppendChild(FXmlDoc->CreateElement(AName, ANamespace, APrefix));
}

TOrvoXmlNode* TOrvoXmlNode::AppendChild(std::unique_ptr<TOrvoXmlNode> ANode) {
  if (!ANode) return nullptr;
  if (AnexouComoMarcacao(ANode)) return nullptr;
  return AppendWrapped(std::move(ANode));
}

bool TOrvoXmlNode::AnexouComoMarcacao(std::unique_ptr<TOrvoXmlNode>& ANode) {
  xmlNodePtr node = ANode->FXmlNode;
  if (!EhMarcacao(node) || FXmlNode->type != XML_ELEMENT_NODE) return false;
  if (FXmlNode->last && EhMarcacao(FXmlNode->last)) {
    // Into the markup the element ends with; the node goes.
    AcrescentarAUltimaMarcacao(View(node->content));
    ANode.reset();
    return true;
  }
  // Linked as it is, without a wrapper (the children's list wraps it when first read).
  MudarDeDocumento(node, FXmlNode->doc);
  if (xmlAddChild(FXmlNode, node) != node) throw EOrvoXmlException("XmlNode não pode ser nulo.");
  ANode->FLiberar = false;
  ANode.reset();
  FTextosSemEnvoltorio = true;
  FXmlDoc->FUltimaMarcacao = node;
  FXmlDoc->FTamanhoDaUltimaMarcacao = std::strlen(reinterpret_cast<const char*>(node->content));
  return true;
}

void TOrvoXmlNode::AcrescentarAUltimaMarcacao(std::string_view AMarcacao) {
  xmlNodePtr ultimo = FXmlNode->last;
  // Its length as last appended here, unless something changed it since.
  const size_t tamanho = ultimo == FXmlDoc->FUltimaMarcacao ? FXmlDoc->FTamanhoDaUltimaMarcacao
                                                   : std::strlen(reinterpret_cast<const char*>(ultimo->content));
  if (!AcrescentarAMarcacao(ultimo, tamanho, AMarcacao)) throw std::bad_alloc();
  FXmlDoc->FUltimaMarcacao = ultimo;
  FXmlDoc->FTamanhoDaUltimaMarcacao = tamanho + AMarcacao.size();
}

void TOrvoXmlNode::AnexarMarcacao(std::string_view AMarcacao) {
  if (FXmlNode->type != XML_ELEMENT_NODE) throw EOrvoXmlException("Marcação só se anexa a um elemento.");
  if (AMarcacao.empty()) return;
  if (FXmlNode->last && EhMarcacao(FXmlNode->last)) {
    AcrescentarAUltimaMarcacao(AMarcacao);
    return;
  }
  xmlNodePtr no = NovaMarcacao(FXmlNode->doc, AMarcacao, FXmlDoc->FNosProprios);
  if (!no) throw std::bad_alloc();
  if (FXmlDoc->FNosProprios) AnotarFeito(FXmlDoc->FNosFeitos, no);
  if (xmlAddChild(FXmlNode, no) != no) {
    xmlFreeNode(no);
    throw EOrvoXmlException("XmlNode não pode ser nulo.");
  }
  FTextosSemEnvoltorio = true;
  FXmlDoc->FUltimaMarcacao = no;
  FXmlDoc->FTamanhoDaUltimaMarcacao = AMarcacao.size();
}

void TOrvoXmlNode::AnexarFilho(std::unique_ptr<TOrvoXmlNode> ANode) {
  if (!ANode) return;
  if (AnexouComoMarcacao(ANode)) return;
  TOrvoXmlNode& filho = *ANode;
  const bool semEnvoltoriosAbaixo = filho.FNodeList.FItems.empty() && filho.FAttributeList.FItems.empty() &&
                                    filho.FNamespaceList.FItems.empty() && !filho.FloatIsIntString;
  xmlNodePtr node = filho.FXmlNode;
  if (!semEnvoltoriosAbaixo || node->type != XML_ELEMENT_NODE || FXmlNode->type != XML_ELEMENT_NODE) {
    AppendWrapped(std::move(ANode));
    return;
  }
  MudarDeDocumento(node, FXmlNode->doc);
  // An element appended to an element is linked as it is, never merged.
  if (xmlAddChild(FXmlNode, node) != node) {
    throw EOrvoXmlException("XmlNode não pode ser nulo.");
  }
  filho.FLiberar = false;  // the node is the tree's now
  ANode.reset();
  FTextosSemEnvoltorio = true;
}

TOrvoXmlNode* TOrvoXmlNode::AppendWrapped(std::unique_ptr<TOrvoXmlNode> ANode) {
  // A text may be merged into a text the element ends with, whose wrapper is then answered: the
  // list first holds every child there is. Any other node is linked as it is, and its wrapper
  // goes into the list after the wrappers of the children before it, which is all the order
  // the list needs to wrap the others in their places when it is read.
  if (FTextosSemEnvoltorio && ANode->FXmlNode->type == XML_TEXT_NODE) EnvolverTextos();
  xmlNodePtr node = ANode->FXmlNode;
  MudarDeDocumento(node, FXmlNode->doc);
  xmlNodePtr added = xmlAddChild(FXmlNode, node);
  if (!added) throw EOrvoXmlException("XmlNode não pode ser nulo.");
  if (added != node) {
    // The library merged a text node into the text before it (and freed it).
    ANode->FLiberar = false;
    ANode.reset();
    if (added == FXmlNode) return this;
    for (auto& c : FNodeList.FItems) {
      if (c->FXmlNode == added) return c.get();
    }
    return nullptr;
  }
  ANode->AdoptDocument(FXmlDoc);
  FNodeList.FItems.push_back(std::move(ANode));
  return FNodeList.FItems.back().get();
}

void TOrvoXmlNode::ImportXml(std::string_view AXmlString) {
  if (AXmlString.empty()) return;
  std::string fragmento;
  fragmento.reserve(AXmlString.size() + 7);
  fragmento.append("<a>").append(AXmlString).append("</a>");
  std::string erro;
  xmlDocPtr temp = LerDocumentoSeguro(fragmento, erro);
  if (!temp) throw EOrvoXmlException(erro);
  xmlNodePtr root = xmlDocGetRootElement(temp);
  for (xmlNodePtr c = root ? root->children : nullptr; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    xmlNodePtr copy = xmlDocCopyNode(c, FXmlDoc->Handle(), 1);
    if (copy) AppendWrapped(NoDaMemoria<TOrvoXmlNode>(FXmlDoc, FXmlDoc, copy));
  }
  xmlFreeDoc(temp);
}

TOrvoXmlAttribute* TOrvoXmlNode::SetAttribute(std::string_view AName, std::string_view AContent) {
  if (xmlAttrPtr novo = AtributoNovoProprio(AName, AContent)) {
    FAttributeList.FItems.push_back(NoDaMemoria<TOrvoXmlAttribute>(FXmlDoc, this, novo));
    return FAttributeList.FItems.back().get();
  }
  const std::string name(AName);
  const std::string content(AContent);
  xmlAttrPtr attr = xmlSetProp(FXmlNode, X(name), X(content));
  if (!attr) throw EOrvoXmlException("Erro ao adicionar atributo");
  for (auto& a : FAttributeList.FItems) {
    if (a->xmlAttInternal == attr) return a.get();
  }
  FAttributeList.FItems.push_back(NoDaMemoria<TOrvoXmlAttribute>(FXmlDoc, this, attr));
  return FAttributeList.FItems.back().get();
}

xmlAttrPtr TOrvoXmlNode::AtributoNovoProprio(std::string_view AName, std::string_view AContent) {
  // The library's route is kept for all but a new attribute of a name without a prefix, in an
  // element of the document's own tree, with a value in ASCII: a prefix is looked up among the
  // namespaces, a name the element has already gets its value replaced, a value that is not
  // UTF-8 marks the document's encoding, and a document with a DTD may declare the name an ID.
  xmlNodePtr elemento = FXmlNode;
  xmlDocPtr doc = FXmlDoc->Handle();
  if (!FXmlDoc->FNosProprios || !AlocadorDaBibliotecaEhMalloc() || elemento->type != XML_ELEMENT_NODE || elemento->doc != doc || !doc ||
      !doc->dict || doc->type != XML_DOCUMENT_NODE || doc->intSubset || doc->extSubset || AName.empty() ||
      AName.size() > static_cast<size_t>(INT32_MAX)) {
    return nullptr;
  }
  for (const char c : AName) {
    if (c == ':' || c == 0) return nullptr;
  }
  // The value as the library takes it, up to a zero byte.
  AContent = AContent.substr(0, AContent.find('\0'));
  for (const char c : AContent) {
    if (static_cast<unsigned char>(c) >= 0x80) return nullptr;
  }
  const xmlChar* nome = FXmlDoc->NomeDoDicionario(AName);
  if (!nome) return nullptr;
  for (xmlAttrPtr a = elemento->properties; a; a = a->next) {
    if (!a->ns && xmlStrEqual(a->name, nome)) return nullptr;
  }
  return NovoAtributo(elemento, nome, AContent);
}

TOrvoXmlNamespace* TOrvoXmlNode::SetNamespace(std::string_view AHref, std::string_view APrefix) {
  const std::string href(rtl::TrimView(AHref));
  if (href.empty()) throw EOrvoXmlException("Erro Namespace não pode ser vazio ou nulo");
  const std::string uri(AHref);
  const std::string prefix(rtl::TrimView(APrefix));
  xmlNsPtr ns = xmlNewNs(FXmlNode, X(uri), prefix.empty() ? nullptr : X(prefix));
  if (!ns) throw EOrvoXmlException("Erro ao adicionar namespace");
  FNamespaceList.FItems.push_back(NoDaMemoria<TOrvoXmlNamespace>(FXmlDoc, this, ns));
  return FNamespaceList.FItems.back().get();
}

void TOrvoXmlNode::SetText(std::string_view AContent) {
  if (FTextosSemEnvoltorio) EnvolverTextos();
  for (auto& c : FNodeList.FItems) {
    if (c->FXmlNode->type == XML_TEXT_NODE) {
      FNodeList.Remove(c.get());
      break;
    }
  }
  const std::string content(AContent);
  AppendWrapped(NoDaMemoria<TOrvoXmlNode>(FXmlDoc, FXmlDoc, xmlNewDocText(FXmlDoc->Handle(), X(content))));
}

namespace {

// One step of a node's own walk over one of its lists: the next item and true, or null and
// false after the last, the walk starting again from the first on the following call.
template <typename TList, typename TItem>
bool ProximoDaLista(const TList& lista, int& posicao, TItem*& item) {
  if (posicao < lista.Count() - 1) {
    item = lista.Item(++posicao);
    return true;
  }
  posicao = -1;
  item = nullptr;
  return false;
}

}  // namespace

bool TOrvoXmlNode::GetNextChild(TOrvoXmlNode*& ANode) { return ProximoDaLista(FNodeList, FProximoFilho, ANode); }

bool TOrvoXmlNode::GetNextAttribute(TOrvoXmlAttribute*& AAttribute) {
  return ProximoDaLista(FAttributeList, FProximoAtributo, AAttribute);
}

bool TOrvoXmlNode::GetNextNamespace(TOrvoXmlNamespace*& ANamespace) {
  return ProximoDaLista(FNamespaceList, FProximoNamespace, ANamespace);
}

int32_t TOrvoXmlNode::AsInteger() const {
  return rtl::StrToIntWith<int32_t>(Content(), TryInteiro);
}

double TOrvoXmlNode::AsDouble() const {
  const std::string s = Content();
  double value = 0;
  if (!TryNumero(s, value)) throw rtl::EConvertError("'" + s + "' is not a valid floating point value");
  return value;
}

rtl::TDateTime TOrvoXmlNode::AsDateTime(std::string_view Format) const {
  return foundation::TextoParaDataHora(Content(), Format);
}

// ---- Document ------------------------------------------------------------------------

TOrvoXmlDocument::TOrvoXmlDocument(std::string_view AName, std::string_view ANamespace, std::string_view APrefix) {
  IniciarBiblioteca();
  xmlDocInternal = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  // Element and attribute names are kept once in the document's dictionary, as in a parsed
  // document, instead of one copy per element; within a TNomesDeDocumentos, in the scope's.
  if (xmlDocInternal) {
    const TNomesDeDocumentos* escopo = tNomesDeDocumentos;
    if (escopo && xmlDictReference(escopo->FDicionario) == 0) {
      xmlDocInternal->dict = escopo->FDicionario;
      FEscopoDosNomes = escopo;
      FNumeroDoEscopo = escopo->FNumero;
    } else {
      xmlDocInternal->dict = xmlDictCreate();
    }
  }
  FNosProprios = !NosComAviso();
  if (FNosProprios) FNosFeitos = EmprestarLista();
  tNosGuardados.Usar();
  if (!AName.empty()) SetRoot(CreateElement(AName, ANamespace, APrefix));
}

TOrvoXmlDocument::~TOrvoXmlDocument() {
  if (xmlRootElement) xmlRootElement->FLiberar = false;  // freed with the library document
  FMemoria.Descartando = true;
  // With no wrapper on the heap, the wrappers of the tree and their lists are all pool memory
  // that goes at once below, and their library objects go with the library document: nothing
  // is left for their destructors to do, and walking tens of thousands of them is skipped.
  if (gWrappersNoHeap.load(std::memory_order_relaxed) == 0) {
    (void)xmlRootElement.release();
  } else {
    xmlRootElement.reset();
  }
  if (FArvoreLida)
    xmlFreeDoc(xmlDocInternal);
  else
    LiberarDocumento(xmlDocInternal, &FNosFeitos);
  if (FNosProprios) DevolverLista(std::move(FNosFeitos));
  tNosGuardados.Usar();
}

void TOrvoXmlDocument::SetRoot(std::unique_ptr<TOrvoXmlNode> ARoot) {
  if (xmlRootElement) FNosFeitos.clear();  // the list was mostly of the tree that goes
  xmlRootElement.reset();
  if (!ARoot) return;
  MudarDeDocumento(ARoot->Handle(), xmlDocInternal);
  xmlDocSetRootElement(xmlDocInternal, ARoot->Handle());
  ARoot->AdoptDocument(this);
  xmlRootElement = std::move(ARoot);
  FArvoreLida = false;
}

std::string TOrvoXmlDocument::Name() const { return xmlDocInternal && xmlDocInternal->name ? xmlDocInternal->name : ""; }

std::unique_ptr<TOrvoXmlNode> TOrvoXmlDocument::CreateElement(std::string_view AName, std::string_view ANamespace,
                                                              std::string_view APrefix) {
  xmlNodePtr node = nullptr;
  if (xmlDocInternal && xmlDocInternal->dict && AName.size() <= static_cast<size_t>(INT32_MAX)) {
    // The name straight from the document's dictionary, where the library would look it up.
    const xmlChar* nome = NomeDoDicionario(AName);
    if (nome) node = NovoElemento(xmlDocInternal, nome, FNosProprios);
    if (FNosProprios) AnotarFeito(FNosFeitos, node);
  } else if (xmlDocInternal) {
    const std::string name(AName);
    node = xmlNewDocNode(xmlDocInternal, nullptr, X(name), nullptr);
  }
  auto wrapper = NoDaMemoria<TOrvoXmlNode>(this, this, node);
  if (!ANamespace.empty()) wrapper->SetNamespace(ANamespace, APrefix);
  return wrapper;
}

namespace {

// A name's bytes as two words, for hashing and comparing short names at once: its first and last
// eight bytes (all of a name of up to 16), four and four (up to 7), or its bytes one by one.
struct TPalavrasDoNome {
  std::uint64_t inicio = 0;
  std::uint64_t fim = 0;
};

TPalavrasDoNome PalavrasDoNome(const char* p, std::size_t n) {
  TPalavrasDoNome w;
  if (n >= 8) {
    std::memcpy(&w.inicio, p, 8);
    std::memcpy(&w.fim, p + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    w.inicio = a;
    w.fim = b;
  } else {
    for (std::size_t i = 0; i < n; ++i) w.inicio = w.inicio << 8 | static_cast<unsigned char>(p[i]);
  }
  return w;
}

}  // namespace

TNomesDeDocumentos::TNomesDeDocumentos() : FAnterior(tNomesDeDocumentos) {
  IniciarBiblioteca();
  FDicionario = xmlDictCreate();
  static std::atomic<std::uint64_t> numeros{0};
  FNumero = numeros.fetch_add(1, std::memory_order_relaxed) + 1;
  if (FDicionario) tNomesDeDocumentos = this;
}

TNomesDeDocumentos::~TNomesDeDocumentos() {
  if (!FDicionario) return;
  tNomesDeDocumentos = FAnterior;
  xmlDictFree(FDicionario);  // the documents still holding it keep it
}

// The scope's table while the document's scope lives (the active one of this thread, the very
// one it was made in), else the document's own.
TOrvoXmlDocument::TNomeGuardado* TOrvoXmlDocument::NomesEmUso() {
  TNomesDeDocumentos* escopo = tNomesDeDocumentos;
  if (FEscopoDosNomes && escopo == FEscopoDosNomes && escopo->FNumero == FNumeroDoEscopo) return escopo->FNomes;
  return FNomes;
}

const unsigned char* TOrvoXmlDocument::NomeDoDicionario(std::string_view AName) {
  const char* texto = AName.data();
  const std::size_t tamanho = AName.size();
  const TPalavrasDoNome palavras = PalavrasDoNome(texto, tamanho);
  const std::uint64_t hash =
      ((palavras.inicio * 0x9E3779B97F4A7C15u) ^ (palavras.fim + tamanho)) * 0xC2B2AE3D27D4EB4Fu;
  // Looked for in the name's slot and the few after it; a new name takes the first free one, or
  // the name's own slot when none is.
  constexpr std::size_t kSlots = sizeof(FNomes) / sizeof(FNomes[0]);
  static_assert((kSlots & (kSlots - 1)) == 0);
  static_assert(sizeof(TNomesDeDocumentos::FNomes) == sizeof(FNomes));
  TNomeGuardado* const nomes = NomesEmUso();
  constexpr std::size_t kProcura = 8;
  const std::size_t inicio = static_cast<std::size_t>(hash >> 40);
  TNomeGuardado* livre = nullptr;
  for (std::size_t i = 0; i < kProcura; ++i) {
    TNomeGuardado& g = nomes[(inicio + i) & (kSlots - 1)];
    if (!g.nome) {
      livre = &g;
      break;
    }
    if (g.tamanho != tamanho) continue;
    const TPalavrasDoNome guardadas = PalavrasDoNome(reinterpret_cast<const char*>(g.nome), tamanho);
    if (guardadas.inicio == palavras.inicio && guardadas.fim == palavras.fim &&
        (tamanho <= 16 || std::memcmp(g.nome + 8, texto + 8, tamanho - 16) == 0)) {
      return g.nome;
    }
  }
  const xmlChar* nome = xmlDictLookup(xmlDocInternal->dict, reinterpret_cast<const xmlChar*>(texto),
                                      static_cast<int>(tamanho));
  if (nome) *(livre ? livre : &nomes[inicio & (kSlots - 1)]) = {tamanho, nome};
  return nome;
}

std::unique_ptr<TOrvoXmlNode> TOrvoXmlDocument::CreateMarcacao(std::string_view AMarcacao) {
  xmlNodePtr node = NovaMarcacao(xmlDocInternal, AMarcacao, FNosProprios);
  if (!node) throw std::bad_alloc();
  if (FNosProprios) AnotarFeito(FNosFeitos, node);
  return NoDaMemoria<TOrvoXmlNode>(this, this, node);
}

std::unique_ptr<TOrvoXmlNode> TOrvoXmlDocument::CreateCDATA(std::string_view AContent) {
  xmlNodePtr node = xmlNewCDataBlock(xmlDocInternal, reinterpret_cast<const xmlChar*>(AContent.data()),
                                     static_cast<int>(AContent.size()));
  return NoDaMemoria<TOrvoXmlNode>(this, this, node);
}

void TOrvoXmlDocument::Clear() {
  if (xmlRootElement) FNosFeitos.clear();
  xmlRootElement.reset();
  // The markup it remembered went with the tree.
  FUltimaMarcacao = nullptr;
  FTamanhoDaUltimaMarcacao = 0;
}

std::string TOrvoXmlDocument::Xml() const {
  std::string rapido;
  if (SerializarDocumentoUtf8(xmlDocInternal, SaveOptions, rapido, FNosFeitos)) return rapido;
  xmlBufferPtr buf = xmlBufferCreate();
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", static_cast<int>(SaveOptions & ~kSalvarQuebrasComoReferencia));
  if (!ctx) {
    xmlBufferFree(buf);
    throw EOrvoXmlException(UltimoErroDaBiblioteca());
  }
  const long resultado = xmlSaveDoc(ctx, xmlDocInternal);
  xmlSaveClose(ctx);
  if (resultado == -1) {
    xmlBufferFree(buf);
    throw EOrvoXmlException(UltimoErroDaBiblioteca());
  }
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return out;
}

void TOrvoXmlDocument::SaveToFile(const std::string& AFilename) const {
  xmlSaveCtxtPtr ctx =
      xmlSaveToFilename(AFilename.c_str(), "UTF-8", static_cast<int>(SaveOptions & ~kSalvarQuebrasComoReferencia));
  if (!ctx) throw EOrvoXmlException(UltimoErroDaBiblioteca());
  const long resultado = xmlSaveDoc(ctx, xmlDocInternal);
  const int fechamento = xmlSaveClose(ctx);
  if (resultado == -1 || fechamento < 0) throw EOrvoXmlException(UltimoErroDaBiblioteca());
}

void TOrvoXmlDocument::SaveToStream(std::ostream& AStream) const {
  const std::string xml = Xml();
  AStream.write(xml.data(), static_cast<std::streamsize>(xml.size()));
}

void TOrvoXmlDocument::ReplaceDocument(_xmlDoc* parsed) {
  xmlNodePtr root = xmlDocGetRootElement(parsed);
  if (!root) {
    xmlFreeDoc(parsed);
    throw EOrvoXmlException(UltimoErroDaBiblioteca());
  }
  if (xmlRootElement) xmlRootElement->FLiberar = false;  // freed with the old library document
  xmlRootElement.reset();
  if (FArvoreLida)
    xmlFreeDoc(xmlDocInternal);
  else
    LiberarDocumento(xmlDocInternal, &FNosFeitos);
  FNosFeitos.clear();
  xmlDocInternal = parsed;
  FArvoreLida = true;
  for (TNomeGuardado& g : FNomes) g = {};  // they were of the old dictionary
  FEscopoDosNomes = nullptr;
  xmlRootElement = NoDaMemoria<TOrvoXmlNode>(this, this, root);
}

void TOrvoXmlDocument::LoadFromXml(std::string_view AXmlDocument) { LoadFromXml(AXmlDocument, false); }

void TOrvoXmlDocument::LoadFromXmlParaLeitura(std::string_view AXmlDocument) { LoadFromXml(AXmlDocument, true); }

void TOrvoXmlDocument::LoadFromXml(std::string_view AXmlDocument, bool soLeitura) {
  std::string erro;
  xmlDocPtr parsed = LerDocumentoSeguro(AXmlDocument, erro, soLeitura);
  if (!parsed) throw EOrvoXmlException(erro);
  ReplaceDocument(parsed);
}

// The file is read here and parsed from memory, so a name that looks like an address is
// never fetched.
void TOrvoXmlDocument::LoadFromFile(const std::string& AFilename) {
  std::ifstream in(AFilename, std::ios::binary);
  if (!in) throw EOrvoXmlException("failed to load external entity \"" + AFilename + "\"");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LoadFromXml(bytes);
}

void TOrvoXmlDocument::LoadFromStream(std::istream& AStream) {
  std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  LoadFromXml(bytes);
}

std::string ElementoRaizDoDocumento(std::string_view bytes, std::string& motivo) {
  motivo.clear();
  if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    motivo = "o arquivo está vazio";
    return {};
  }
  IniciarBiblioteca();
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    motivo = "documento XML grande demais";
    return {};
  }
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!ctxt) {
    motivo = "memória insuficiente para ler o XML";
    return {};
  }
  PrepararLeituraSegura(ctxt);
  xmlParseDocument(ctxt);
  std::string raiz;
  const xmlNodePtr elemento = ctxt->myDoc ? xmlDocGetRootElement(ctxt->myDoc) : nullptr;
  if (ctxt->wellFormed && elemento)
    raiz = reinterpret_cast<const char*>(elemento->name);
  else
    motivo = rtl::DescricaoErroXml(ctxt->lastError.code != 0 ? ctxt->lastError.code : XML_ERR_DOCUMENT_EMPTY,
                                   ctxt->lastError.line);
  if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
  return raiz;
}

}  // namespace orvo::dfe
