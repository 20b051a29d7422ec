// dfe/xml/xml_document.h — the XML document model the newer writers, readers and service
// messages use: a document owning a libxml2 tree and a tree of wrapper objects (nodes,
// attributes, namespace declarations) that mirror the library's objects one to one.
//
// Writers create elements by name, declare namespaces, set attributes, append text and read
// the serialised document from Xml(); readers parse a document with LoadFromXml and walk the
// wrapped tree with look-ups by exact name or by local name whatever the prefix.
//
// Text is UTF-8 on both sides: names, values and contents go to the library as their UTF-8
// bytes and come back as UTF-8 (bytes that are not UTF-8 are read as Windows-1252), and the
// serialised document is the library's UTF-8 bytes.
//
// Outside input is parsed safely: no DTD or external entity is ever loaded, nothing is
// fetched from the network, entities are not substituted whatever the library's process-wide
// defaults say, and a document whose entities expand without bound is refused.
//
// Ownership: the document owns its root wrapper; each node wrapper owns its child, attribute
// and namespace wrappers and, through them, the library objects. A node made by
// CreateElement or CreateCDATA is detached and belongs to the caller (a unique_ptr) until it
// is appended to a parent or set as root; the document that made it must outlive it.
// A document and its wrappers are used by one thread at a time.
//
// Memory: the wrappers a document makes, and their lists, come from a pool the document owns
// (a tree of a thousand-item invoice holds some fifty thousand of them); the pool goes with the
// document, which is why the document must outlive every wrapper it made. The library's element
// and text nodes of a tree a thread frees, and the attributes the document made, are kept by that
// thread for the next nodes it makes (each still the library's own block, which any library
// function may free); a tree is freed in document order, the order a writer makes it in.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <memory_resource>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/rtl/date_time.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
struct _xmlNs;
struct _xmlDict;

namespace orvo::dfe {

// Every error of the document model.
class EOrvoXmlException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The library's node kinds, by their numbers; any other number is ntUnknown.
enum class TOrvoXmlNodeType : std::uint8_t {
  ntUnknown = 0, ntElement = 1, ntAttribute = 2, ntText = 3, ntCData = 4, ntEntityRef = 5,
  ntEntity = 6, ntProcessingInstr = 7, ntComment = 8, ntDocument = 9, ntDocType = 10,
  ntDocFragment = 11, ntNotation = 12, ntHtmlDocument = 13, ntDtd = 14,
  ntElementDeclaration = 15, ntAttributeDeclaration = 16, ntEntityDeclaration = 17,
  ntNamespaceDeclaration = 18, ntXIncludeStart = 19, ntXIncludeEnd = 20, ntDocbDocument = 21
};

// Serialisation flags, valued as the library's save options; a set of them is their union.
enum TOrvoXmlSaveOption : unsigned {
  xsoFormat = 1,          // indented output
  xsoNoDeclaration = 2,   // no XML declaration line
  xsoNoEmptyTags = 4,     // an empty element is written with a start and an end tag
  xsoNoXhtml = 8,
  xsoXhtml = 16,
  xsoAsXml = 32,
  xsoAsHtml = 64,
  xsoWsNonSignificant = 128,
};
using TSaveOptions = unsigned;

class TOrvoXmlDocument;
class TOrvoXmlNode;
class TOrvoXmlAttribute;
class TOrvoXmlNamespace;

using TOrvoXmlNodeArray = std::vector<TOrvoXmlNode*>;  // not owned

// Walks a list: MoveNext advances and answers whether there is an item; after the last item
// it answers false and starts again from the first on the next call.
template <typename TList, typename TItem>
class TOrvoXmlListEnumerator {
 public:
  explicit TOrvoXmlListEnumerator(const TList& list) : FList(&list) {}
  bool MoveNext() {
    if (FIndex < FList->Count() - 1) {
      ++FIndex;
      return true;
    }
    FIndex = -1;
    return false;
  }
  TItem* Current() const { return FIndex < 0 ? nullptr : FList->Item(FIndex); }

 private:
  int FIndex = -1;
  const TList* FList;
};

// The owned wrappers of one kind under a node, in document order.
template <typename T>
class TOrvoXmlList {
 public:
  TOrvoXmlList(TOrvoXmlNode* parent, std::pmr::memory_resource* memoria) : FParent(parent), FItems(memoria) {}
  TOrvoXmlList(const TOrvoXmlList&) = delete;
  TOrvoXmlList& operator=(const TOrvoXmlList&) = delete;

  TOrvoXmlNode* Parent() const { return FParent; }
  int Count() const {
    Completar();
    return static_cast<int>(FItems.size());
  }
  // The item at a 0-based index; the caller keeps to 0..Count-1.
  T* Item(int index) const {
    Completar();
    return FItems[static_cast<size_t>(index)].get();
  }
  // Destroys the item (and its library object) and closes the gap; an item that is not in
  // the list raises "Item não se encontra na lista.".
  void Remove(T* item);

  auto begin() const {
    Completar();
    return RawIterator{FItems.begin()};
  }
  auto end() const {
    Completar();
    return RawIterator{FItems.end()};
  }

 protected:
  struct RawIterator {
    typename std::pmr::vector<std::unique_ptr<T>>::const_iterator it;
    T* operator*() const { return it->get(); }
    RawIterator& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const RawIterator& other) const { return it != other.it; }
  };
  friend class TOrvoXmlNode;
  // A node's children: wraps the text nodes its parent holds without a wrapper yet, so that
  // the list answers every child (defined after TOrvoXmlNode).
  void Completar() const;
  TOrvoXmlNode* FParent;
  std::pmr::vector<std::unique_ptr<T>> FItems;
};

// Class-level allocation of the wrappers: `new (doc) T(...)` takes the memory from the
// document's pool, a plain `new` (std::make_unique) from the heap; either is given back by
// `delete`, which finds where the memory came from in a small header before the object.
struct TOrvoXmlAlocacao {
  static void* operator new(std::size_t tamanho);
  static void* operator new(std::size_t tamanho, TOrvoXmlDocument& doc);
  static void operator delete(void* p) noexcept;
  static void operator delete(void* p, TOrvoXmlDocument& doc) noexcept;
};

class TOrvoXMLNodeList : public TOrvoXmlList<TOrvoXmlNode> {
 public:
  using TOrvoXmlList::TOrvoXmlList;
  using Enumerator = TOrvoXmlListEnumerator<TOrvoXMLNodeList, TOrvoXmlNode>;
  TOrvoXmlNode* GetItem(int index) const { return Item(index); }
  Enumerator GetEnumerator() const { return Enumerator(*this); }
  // The first child whose Name is exactly `name` (case-sensitive); null when none.
  TOrvoXmlNode* Find(std::string_view name) const;
  TOrvoXmlNodeArray FindAll(std::string_view name) const;
  // The same comparing the children's local names, so "infProt" finds both <infProt> and
  // <ns2:infProt>.
  TOrvoXmlNode* FindAnyNs(std::string_view name) const;
  TOrvoXmlNodeArray FindAllAnyNs(std::string_view name) const;
};

class TOrvoXMLAttributeList : public TOrvoXmlList<TOrvoXmlAttribute> {
 public:
  using TOrvoXmlList::TOrvoXmlList;
  using Enumerator = TOrvoXmlListEnumerator<TOrvoXMLAttributeList, TOrvoXmlAttribute>;
  // The first attribute whose Name is exactly `name`; null when none.
  TOrvoXmlAttribute* GetItem(std::string_view name) const;
  Enumerator GetEnumerator() const { return Enumerator(*this); }
};

class TOrvoXMLNamespaceList : public TOrvoXmlList<TOrvoXmlNamespace> {
 public:
  using TOrvoXmlList::TOrvoXmlList;
  using Enumerator = TOrvoXmlListEnumerator<TOrvoXMLNamespaceList, TOrvoXmlNamespace>;
  TOrvoXmlNamespace* GetItem(int index) const { return Item(index); }
  Enumerator GetEnumerator() const { return Enumerator(*this); }
  // Declares the namespace on the parent node and puts the node in it.
  TOrvoXmlNamespace* Add(std::string_view ANamespace, std::string_view APrefix = "");
};

// One namespace declaration of a node.
class TOrvoXmlNamespace : public TOrvoXmlAlocacao {
 public:
  TOrvoXmlNamespace(TOrvoXmlNode* parent, _xmlNs* ns) : FParentNode(parent), xmlNsInternal(ns) {}
  ~TOrvoXmlNamespace();
  TOrvoXmlNamespace(const TOrvoXmlNamespace&) = delete;
  TOrvoXmlNamespace& operator=(const TOrvoXmlNamespace&) = delete;

  TOrvoXmlNode* Node() const { return FParentNode; }
  _xmlNs* Handle() const { return xmlNsInternal; }
  std::string Prefixo() const;
  void SetPrefixo(std::string_view value);
  std::string Content() const;  // the namespace URI
  void SetContent(std::string_view value);

 private:
  friend class TOrvoXmlNode;
  TOrvoXmlNode* FParentNode;
  _xmlNs* xmlNsInternal;
  bool FLiberar = true;  // removes and frees the declaration when the wrapper goes
};

// One attribute of a node.
class TOrvoXmlAttribute : public TOrvoXmlAlocacao {
 public:
  TOrvoXmlAttribute(TOrvoXmlNode* parent, _xmlAttr* attr) : FParentNode(parent), xmlAttInternal(attr) {}
  ~TOrvoXmlAttribute();
  TOrvoXmlAttribute(const TOrvoXmlAttribute&) = delete;
  TOrvoXmlAttribute& operator=(const TOrvoXmlAttribute&) = delete;

  TOrvoXmlNode* Node() const { return FParentNode; }
  _xmlAttr* Handle() const { return xmlAttInternal; }
  std::string Name() const;
  // Keeps the value under the new name; an empty name raises
  // "O nome do atributo não pode ser vazio.".
  void SetName(std::string_view value);
  std::string Content() const;
  void SetContent(std::string_view value);

 private:
  friend class TOrvoXmlNode;
  TOrvoXmlNode* FParentNode;
  _xmlAttr* xmlAttInternal;
  bool FLiberar = true;
};

class TOrvoXmlNode : public TOrvoXmlAlocacao {
 public:
  // Wraps a library node and its whole subtree. Both are required: "XmlDocument não pode ser
  // nulo." and "XmlNode não pode ser nulo.".
  TOrvoXmlNode(TOrvoXmlDocument* xmlDoc, _xmlNode* xmlNode);
  // Unlinks and frees the library node unless the subtree it belongs to goes with its owner.
  ~TOrvoXmlNode();
  TOrvoXmlNode(const TOrvoXmlNode&) = delete;
  TOrvoXmlNode& operator=(const TOrvoXmlNode&) = delete;

  TOrvoXmlDocument* Document() const { return FXmlDoc; }
  _xmlNode* Handle() const { return FXmlNode; }
  TOrvoXMLNamespaceList& Namespaces() { return FNamespaceList; }
  TOrvoXMLNodeList& Childrens() { return FNodeList; }
  TOrvoXMLAttributeList& Attributes() { return FAttributeList; }
  const TOrvoXMLNamespaceList& Namespaces() const { return FNamespaceList; }
  const TOrvoXMLNodeList& Childrens() const { return FNodeList; }
  const TOrvoXMLAttributeList& Attributes() const { return FAttributeList; }

  // The name as the library keeps it: the local name of a parsed element, the name as given
  // (prefix included) of an element created here.
  std::string Name() const;
  // An empty name raises "O nome do nó não pode ser vazio.".
  void SetName(std::string_view value);
  // The part of Name after its first ":".
  std::string LocalName() const;
  std::string_view LocalNameView() const;
  // The text of the node and all its descendants.
  std::string Content() const;
  // Appends to the node's text (it does not replace it); a value holding "<![CDATA[" appends
  // the text up to the next "]]>" as a CDATA section instead. The text node of an element gets
  // its wrapper only when the element's children are first asked for: a writer sets the text of
  // tens of thousands of fields and never walks them.
  void SetContent(std::string_view value);
  // The node serialised alone, without indentation; InnerXml: its children, concatenated.
  std::string OuterXml() const;
  std::string InnerXml() const;
  TOrvoXmlNodeType NodeType() const;

  // A new element appended as the last child.
  TOrvoXmlNode* AddChild(std::string_view AName, std::string_view ANamespace = "", std::string_view APrefix = "");
  // Appends the node as the last child (taking it over) and returns it; nothing for null.
  // A text node appended after a text node is merged into it, and that node is returned; markup
  // (CreateMarcacao) goes into the element's trailing markup as AnexarMarcacao puts it, and the
  // answer is null.
  TOrvoXmlNode* AppendChild(std::unique_ptr<TOrvoXmlNode> ANode);
  // Appends the node as the last child, as AppendChild does, for a caller that keeps no pointer
  // to it: when nothing under it has a wrapper (a field, or a group of fields appended this way),
  // its wrapper goes at once and the children's list makes it a new one when first read. A writer
  // appends tens of thousands of fields and never reads them back. Nothing for null.
  void AnexarFilho(std::unique_ptr<TOrvoXmlNode> ANode);
  // Appends markup already written as text (a field's element, "<tag>value</tag>", its value
  // escaped as the serialiser escapes a text) as the element's last child, written out as it is;
  // markup appended right after markup goes into the same text, so a group of fields is one node.
  // The line feeds of the markup's values are written as references when the document is saved
  // with kSalvarQuebrasComoReferencia, as a text's are. Not for a node that is no element.
  void AnexarMarcacao(std::string_view AMarcacao);
  // Parses the fragment (one or more elements) and appends copies of its elements.
  void ImportXml(std::string_view AXmlString);
  // Adds the attribute or replaces its value.
  TOrvoXmlAttribute* SetAttribute(std::string_view AName, std::string_view AContent);
  // Declares a namespace on the node (a default declaration when the trimmed prefix is
  // empty); the node's own name and namespace stay as they are.
  TOrvoXmlNamespace* SetNamespace(std::string_view AHref, std::string_view APrefix = "");
  // Replaces the first text child by a new text node appended at the end.
  void SetText(std::string_view AContent);

  // Step through the node's own lists: true with the next item, false with null after the
  // last, the following call starting again from the first.
  bool GetNextChild(TOrvoXmlNode*& ANode);
  bool GetNextAttribute(TOrvoXmlAttribute*& AAttribute);
  bool GetNextNamespace(TOrvoXmlNamespace*& ANamespace);

  std::string AsString() const { return Content(); }
  // EConvertError when the content is not a decimal integer / a number written with the
  // program's decimal separator.
  int32_t AsInteger() const;
  double AsDouble() const;
  // The content read by the date-time mask (TextoParaDataHora); EConvertError when it does not read.
  rtl::TDateTime AsDateTime(std::string_view Format) const;
  rtl::TDateTime AsDate(std::string_view Format) const { return AsDateTime(Format); }
  rtl::TDateTime AsTime(std::string_view Format) const { return AsDateTime(Format); }

 private:
  friend class TOrvoXmlDocument;
  template <typename T>
  friend class TOrvoXmlList;
  void WrapSubtree();
  void AdoptDocument(TOrvoXmlDocument* doc);
  TOrvoXmlNode* AppendWrapped(std::unique_ptr<TOrvoXmlNode> ANode);
  // Markup (CreateMarcacao) appended to this element as AnexarMarcacao does, the node taken;
  // false, leaving the node alone, for any other node or when this is no element.
  bool AnexouComoMarcacao(std::unique_ptr<TOrvoXmlNode>& ANode);
  // Appends to the markup the element ends with.
  void AcrescentarAUltimaMarcacao(std::string_view AMarcacao);
  // Gives the children linked without a wrapper (by SetContent and AnexarFilho) theirs, in the
  // list in document order.
  void EnvolverTextos();
  // A new attribute made by the document itself where that makes the same as the library
  // would; null when the library's route is to be taken.
  _xmlAttr* AtributoNovoProprio(std::string_view AName, std::string_view AContent);

  _xmlNode* FXmlNode;
  TOrvoXmlDocument* FXmlDoc;
  TOrvoXMLNamespaceList FNamespaceList;
  TOrvoXMLNodeList FNodeList;
  TOrvoXMLAttributeList FAttributeList;
  // Where GetNextNamespace, GetNextChild and GetNextAttribute stand (-1 before the first).
  int FProximoNamespace = -1;
  int FProximoFilho = -1;
  int FProximoAtributo = -1;
  bool FLiberar = true;
  // The library node has children that FNodeList does not hold yet (SetContent, AnexarFilho).
  bool FTextosSemEnvoltorio = false;

 public:
  // Decimal contents are read as digits with implied decimals by the typed content reader.
  // (Declared last so that it packs with the flag above: a document holds tens of thousands of
  // nodes.)
  bool FloatIsIntString = false;
};

template <typename T>
inline void TOrvoXmlList<T>::Completar() const {
  if constexpr (std::is_same_v<T, TOrvoXmlNode>) {
    if (FParent->FTextosSemEnvoltorio) FParent->EnvolverTextos();
  }
}

// The element names a document takes from the library document's dictionary, kept by a hash of
// their text (see TOrvoXmlDocument::NomeDoDicionario).
struct TNomeGuardadoXml {
  std::size_t tamanho = 0;
  const unsigned char* nome = nullptr;
};

// The names of the documents a thread writes one after another, such as the RPS of a batch, each
// by a writer of its own: while one of these lives on a thread, every document made there takes
// its element and attribute names from one dictionary, where the documents before left them,
// instead of entering each name anew in a dictionary of its own (and freeing them all with it).
// The documents made meanwhile hold the dictionary with them, so one may outlive the scope; they
// are used on the scope's thread while it lives, as the writers of a loop are. The innermost of
// nested scopes is the one used.
class TNomesDeDocumentos {
 public:
  TNomesDeDocumentos();
  ~TNomesDeDocumentos();
  TNomesDeDocumentos(const TNomesDeDocumentos&) = delete;
  TNomesDeDocumentos& operator=(const TNomesDeDocumentos&) = delete;

 private:
  friend class TOrvoXmlDocument;
  _xmlDict* FDicionario = nullptr;
  TNomesDeDocumentos* FAnterior = nullptr;
  std::uint64_t FNumero = 0;  // tells this scope from one made later at the same address
  TNomeGuardadoXml FNomes[256];
};

class TOrvoXmlDocument {
 public:
  // A new XML 1.0 document; with a name, its root element of that name, declaring the
  // namespace when one is given. SaveOptions start as {format, as XML}.
  explicit TOrvoXmlDocument(std::string_view AName = "", std::string_view ANamespace = "",
                            std::string_view APrefix = "");
  ~TOrvoXmlDocument();
  TOrvoXmlDocument(const TOrvoXmlDocument&) = delete;
  TOrvoXmlDocument& operator=(const TOrvoXmlDocument&) = delete;

  _xmlDoc* Handle() const { return xmlDocInternal; }
  // The pool the document's wrappers come from.
  std::pmr::memory_resource* Memoria() { return &FMemoria; }
  TOrvoXmlNode* Root() const { return xmlRootElement.get(); }
  // Frees the previous root and its tree and makes the node the root element.
  void SetRoot(std::unique_ptr<TOrvoXmlNode> ARoot);
  TSaveOptions SaveOptions = xsoFormat | xsoAsXml;
  std::string Name() const;

  // A detached element / CDATA section of this document, owned by the caller.
  std::unique_ptr<TOrvoXmlNode> CreateElement(std::string_view AName, std::string_view ANamespace = "",
                                              std::string_view APrefix = "");
  std::unique_ptr<TOrvoXmlNode> CreateCDATA(std::string_view AContent);
  // Detached markup written out as it is (see TOrvoXmlNode::AnexarMarcacao), owned by the caller.
  std::unique_ptr<TOrvoXmlNode> CreateMarcacao(std::string_view AMarcacao);
  // Frees the root and its tree; the library document stays.
  void Clear();

  // The serialised document (UTF-8 bytes) under SaveOptions.
  std::string Xml() const;
  void SaveToFile(const std::string& AFilename) const;
  void SaveToStream(std::ostream& AStream) const;
  // Parses a document (bytes) and replaces the tree; on failure the document stays as it
  // was and EOrvoXmlException carries the parser's message.
  void LoadFromXml(std::string_view AXmlDocument);
  // The same for a tree that is only read, never edited, written or signed: the blanks between
  // two tags (an element's start or end tag on both sides, such as the indentation of a document)
  // make no text nodes, so a group's children are its elements and the texts of other content;
  // every element's text and every text beside other text, a CDATA section or a comment is kept
  // as LoadFromXml keeps it.
  void LoadFromXmlParaLeitura(std::string_view AXmlDocument);
  void LoadFromFile(const std::string& AFilename);
  void LoadFromStream(std::istream& AStream);

 private:
  void ReplaceDocument(_xmlDoc* parsed);
  void LoadFromXml(std::string_view AXmlDocument, bool soLeitura);
  // The pool of the wrappers. Small blocks are cut from large chunks and, when given back,
  // kept in a list of free blocks of their size for the next wrapper or list of that size;
  // larger blocks come from a general pool. While the document itself is going, blocks are
  // not handed back one by one: all of the memory is released at once right after.
  class TMemoriaDoDocumento : public std::pmr::memory_resource {
   public:
    bool Descartando = false;

   protected:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

   private:
    static constexpr std::size_t kGrao = 16;
    static constexpr std::size_t kClasses = 32;  // blocks of up to 512 bytes
    struct TLivre {
      TLivre* proximo;
    };
    std::pmr::monotonic_buffer_resource FBlocos;
    std::pmr::unsynchronized_pool_resource FGrandes;
    TLivre* FLivres[kClasses] = {};
  };
  // Declared first so that it goes last, after every wrapper of the document.
  TMemoriaDoDocumento FMemoria;
  // The element names taken from the library document's dictionary, kept by a hash of their
  // text: a writer asks for the same hundred or so names over and over, from texts in many
  // places. Emptied whenever the library document (and so its dictionary) is replaced. A
  // document made in a TNomesDeDocumentos uses the scope's table while the scope lives.
  using TNomeGuardado = TNomeGuardadoXml;
  TNomeGuardado FNomes[256];
  const TNomesDeDocumentos* FEscopoDosNomes = nullptr;
  std::uint64_t FNumeroDoEscopo = 0;
  TNomeGuardado* NomesEmUso();
  const unsigned char* NomeDoDicionario(std::string_view AName);
  _xmlDoc* xmlDocInternal = nullptr;
  std::unique_ptr<TOrvoXmlNode> xmlRootElement;
  // Whether the document makes its element and text nodes itself, from the memory of nodes the
  // thread freed before (not when the thread's library calls back on every node made).
  friend class TOrvoXmlNode;
  bool FNosProprios = false;
  // The tree came from the parser: the library frees it, its nodes back to the allocator the
  // parser takes from, instead of into the thread's kept nodes, which only the writer takes.
  bool FArvoreLida = false;
  // The element and text nodes the document made, in the order it made them (some may be gone
  // since); only a guide for the walk that frees the tree, never read as nodes.
  std::vector<_xmlNode*> FNosFeitos;
  // The markup a group's fields were last appended to, in any element of the document, and its
  // length then, so that the next field's markup goes at its end without measuring it again (kept
  // here rather than in every element's wrapper: a writer fills one group at a time; only an
  // address is kept, and markup that is not this one is measured).
  _xmlNode* FUltimaMarcacao = nullptr;
  std::size_t FTamanhoDaUltimaMarcacao = 0;
};

// The local name of the root element of a document from outside, parsed under the safe options;
// empty when the bytes are no well-formed document, and then `motivo` tells why in Portuguese
// (the parser's error code and line, never its English text): "o arquivo está vazio", "fim de
// documento inesperado na linha 1"...
std::string ElementoRaizDoDocumento(std::string_view bytes, std::string& motivo);

// How many of the library's nodes this thread keeps for the next documents it writes (none for
// a thread that only reads: a parsed tree goes back to the library whole).
size_t NosGuardadosDaThread();

// Gives back what this thread keeps for the documents it writes (the nodes and the list a
// document's nodes are noted in), and the allocator's free memory to the system, once the
// thread has made and freed no document for `ocioso`; true when it did so, which is once per
// quiet spell of a thread that made or freed documents before it. A thread that waits for work
// between documents calls it while it waits.
bool DevolverNosGuardadosDaThreadOciosa(std::chrono::steady_clock::duration ocioso);

}  // namespace orvo::dfe
