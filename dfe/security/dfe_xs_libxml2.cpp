// dfe/security/dfe_xs_libxml2.cpp
#include "dfe/security/dfe_xs_libxml2.h"
#include "dfe/xml/libxml2_biblioteca.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/security/assinatura_direta_xml.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/security/leitura_direta_xml.h"
#include "dfe/security/mensagens_do_esquema.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_leitura_segura.h"
#include "dfe/xml/xml_serializacao.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

[[noreturn]] void erro(const std::string& msg) { throw EOrvoDFeException(msg); }

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// Outside documents are parsed without loading a DTD or an external entity, without the
// network, and without libxml2 writing its complaints to the console (the last error is kept).
constexpr int kOpcoesLeitura = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Short texts are kept inside their nodes (most field values of a fiscal document are): the
// trees read here are never changed where they were read, only added to.
DocPtr ler_documento(std::string_view xml) {
  return DocPtr(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, kOpcoesLeitura | XML_PARSE_COMPACT));
}

void silencio(void*, xmlErrorPtr) {}


// The name after the first ":" (the whole name without one).
std::string nome_local(const std::string& nome) {
  size_t p = nome.find(':');
  return p == std::string::npos ? nome : nome.substr(p + 1);
}

std::string conteudo(const xmlNode* no) {
  if (!no) return "";
  xmlChar* c = xmlNodeGetContent(no);
  std::string r = c ? C(c) : "";
  LiberarDaBiblioteca(c);
  return r;
}

std::string atributo(const xmlNode* no, const std::string& nome) {
  if (!no) return "";
  xmlChar* c = xmlGetProp(no, X(nome.c_str()));
  std::string r = c ? C(c) : "";
  LiberarDaBiblioteca(c);
  return r;
}

// The reference of the signed element, read by libxml2's parser up to that element's start tag
// only: the first element of the local name (the root for an empty name) that carries the Id
// attribute, so the reference names the Id of the very element digested. Where an element of
// the name comes first without it (an outer RPS around the inner one that has the Id), the
// element with the Id is the one signed. Elements of the name, none with the attribute: an
// empty reference, the whole document signed. A well-formed document with no element of the
// name at all is told apart (Ausente), so the signing refuses it rather than put the signature
// where the caller never asked. A document that does not parse is left to the signing, which
// reports why.
struct ReferenciaDoAssinado {
  std::string Id;
  bool PrimeiroDoNome = true;
  bool Ausente = false;
};

// `declaracao` is handed to the parser in front of the text (the one the signer puts in).
ReferenciaDoAssinado referencia_do_elemento(std::string_view declaracao, std::string_view xml,
                                            const std::string& local, const std::string& nome) {
  struct Procura {
    const std::string& local;
    const std::string& nome;
    xmlParserCtxtPtr contexto = nullptr;
    int vistos = 0;
    ReferenciaDoAssinado referencia;
  } procura{local, nome, nullptr, 0, {}};
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = [](void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**,
                          int nAtributos, int, const xmlChar** atributos) {
    auto* p = static_cast<Procura*>(ctx);
    if (!p->local.empty() && p->local != reinterpret_cast<const char*>(localname)) return;
    ++p->vistos;
    for (int i = 0; i < nAtributos; ++i) {
      const xmlChar** a = atributos + 5 * i;
      std::string qualificado = a[1] ? std::string(reinterpret_cast<const char*>(a[1])) + ":" : std::string();
      qualificado += reinterpret_cast<const char*>(a[0]);
      if (qualificado == p->nome) {
        p->referencia.Id.assign(reinterpret_cast<const char*>(a[3]), reinterpret_cast<const char*>(a[4]));
        p->referencia.PrimeiroDoNome = p->vistos == 1;
        xmlStopParser(p->contexto);
        return;
      }
    }
    // The root alone is looked at for the whole document.
    if (p->local.empty()) xmlStopParser(p->contexto);
  };
  xmlParserCtxtPtr contexto = xmlCreatePushParserCtxt(&sax, &procura, nullptr, 0, nullptr);
  if (!contexto) return {};
  procura.contexto = contexto;
  xmlCtxtUseOptions(contexto, kOpcoesLeitura);
  // Handed over a piece at a time, so that a large document is not copied whole into the
  // parser's input when the element sought stands near its start; the rest is not handed over
  // once the parser has stopped (the element found, or the text found not well formed).
  constexpr size_t kPedaco = 16384;
  if (!declaracao.empty()) xmlParseChunk(contexto, declaracao.data(), static_cast<int>(declaracao.size()), 0);
  size_t entregue = 0;
  do {
    const size_t n = std::min(kPedaco, xml.size() - entregue);
    const bool ultimo = entregue + n == xml.size();
    xmlParseChunk(contexto, xml.data() + entregue, static_cast<int>(n), ultimo ? 1 : 0);
    entregue += n;
  } while (entregue < xml.size() && !contexto->disableSAX);
  // Read to its end without a stop (a stop comes only with an element of the name) and well
  // formed: no element of the name is in the document.
  procura.referencia.Ausente = !local.empty() && procura.vistos == 0 && contexto->wellFormed;
  xmlFreeParserCtxt(contexto);
  return procura.referencia;
}

// The first node from ANode on, depth-first in document order (without recursion: documents may
// be deep), that the test accepts.
template <class Teste>
xmlNode* primeiro_no(xmlNode* ANode, const Teste& aceito) {
  xmlNode* no = ANode;
  while (no) {
    if (aceito(no)) return no;
    if (no->children && no->type == XML_ELEMENT_NODE) {
      no = no->children;
      continue;
    }
    while (no && no != ANode && !no->next) no = no->parent;
    if (!no || no == ANode) return nullptr;
    no = no->next;
  }
  return nullptr;
}

// The first element of the local name under the root whose attribute holds the value.
xmlNode* elemento_com_id(xmlNode* raiz, const std::string& local, const std::string& atributo_id,
                         const std::string& valor) {
  return primeiro_no(raiz, [&](const xmlNode* no) {
    return no->type == XML_ELEMENT_NODE && no->name && local == C(no->name) && atributo(no, atributo_id) == valor;
  });
}

int escrever_em_texto(void* contexto, const char* bytes, int n) {
  static_cast<std::string*>(contexto)->append(bytes, static_cast<size_t>(n));
  return n;
}

// The whole document, empty elements with a start and an end tag.
std::string documento_em_texto(xmlDoc* doc) {
  std::string saida;
  if (SerializarDocumentoUtf8(doc, XML_SAVE_NO_EMPTY, saida)) return saida;
  xmlSaveCtxtPtr ctx = xmlSaveToIO(escrever_em_texto, nullptr, &saida, "UTF-8", XML_SAVE_NO_EMPTY);
  if (!ctx) erro("Erro ao gravar o XML");
  xmlSaveDoc(ctx, doc);
  xmlSaveClose(ctx);
  return saida;
}

std::string no_em_texto(xmlDoc* doc, xmlNode* no) {
  xmlBufferPtr buf = xmlBufferCreate();
  xmlNodeDump(buf, doc, no, 0, 0);
  std::string r(C(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  return r;
}

const char* const kDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

}  // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL* ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

TDFeSSLXmlSignLibXml2::~TDFeSSLXmlSignLibXml2() {
  for (auto& [arquivo, compilado] : FSchemas) Liberar(compilado);
  if (FLeitor) xmlFreeParserCtxt(FLeitor);
  if (FNomesLidos) xmlDictFree(FNomesLidos);
}

void TDFeSSLXmlSignLibXml2::Liberar(SchemaCompilado& Compilado) {
  if (Compilado.Contexto) xmlSchemaFreeValidCtxt(Compilado.Contexto);
  if (Compilado.Schema) xmlSchemaFree(Compilado.Schema);
  if (Compilado.ContextoSemUnicas) xmlSchemaFreeValidCtxt(Compilado.ContextoSemUnicas);
  if (Compilado.SemUnicas) xmlSchemaFree(Compilado.SemUnicas);
  Compilado.Contexto = Compilado.ContextoSemUnicas = nullptr;
  Compilado.Schema = Compilado.SemUnicas = nullptr;
}

void TDFeSSLXmlSignLibXml2::AjustarNomeENamespaceAssinatura(std::string& Nome, std::string& Namespace) {
  Nome = "Signature";
  Namespace = std::string(kXmlDsigNamespace);
}

void TDFeSSLXmlSignLibXml2::InicializarLibXml2() {
  if (FLibXml2Inicializada) return;
  // The library is linked, so only its one-time set-up is left. Its process-wide defaults
  // (entity substitution, DTD loading, empty tags) are not touched: every call here passes its
  // own options, and other users of the library keep theirs.
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] { xmlInitParser(); });
  FLibXml2Inicializada = true;
}

std::string TDFeSSLXmlSignLibXml2::MensagemErroLibXml2(const std::string& Lead) {
  const xmlError* e = xmlGetLastError();
  if (!e || e->code == 0) return Lead;
  std::string r = Lead + " --> " + std::to_string(e->code);
  if (e->message && *e->message) {
    std::string m = e->message;
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
    r += " - " + m;
  }
  return r;
}

bool TDFeSSLXmlSignLibXml2::NoCorresponde(const xmlNode* ANode, const std::string& Nome, const std::string& Namespace) {
  if (!ANode || ANode->type != XML_ELEMENT_NODE || !ANode->name) return false;
  if (Nome != C(ANode->name)) return false;
  if (Namespace.empty()) return true;
  return ANode->ns && ANode->ns->href && Namespace == C(ANode->ns->href);
}

xmlNode* TDFeSSLXmlSignLibXml2::ProcurarNo(xmlNode* ANode, const std::string& Nome, const std::string& Namespace) {
  if (!ANode) return nullptr;
  if (rtl::Trim(Nome).empty()) return ANode;
  return primeiro_no(ANode, [&](const xmlNode* no) { return NoCorresponde(no, Nome, Namespace); });
}

std::string TDFeSSLXmlSignLibXml2::CanonizarNo(xmlDoc* ADoc, xmlNode* ANode) {
  xmlChar* saida = nullptr;
  int n = -1;
  std::string rapido;
  bool feito = false;
  xmlNode* raiz = nullptr;
  if (ANode) {
    raiz = xmlDocGetRootElement(ADoc);
    if (!raiz) erro("Erro: Falha ao localizar o nó Raiz");
  }
  if (!ANode || ANode == raiz) {
    // The whole document is always Canonical XML 1.0.
    feito = CanonizarDocumentoC14N(ADoc, rapido);
    if (!feito) n = xmlC14NDocDumpMemory(ADoc, nullptr, XML_C14N_1_0, nullptr, 0, &saida);
  } else {
    // The element is canonicalised as the only content of its document, carrying every
    // namespace declaration in scope at it (the nearest one for each prefix), so that its
    // canonical form is the element's own within the document; a prefix the element already
    // declares is left as it is. Rather than copying a large element into a new document, the
    // element stands in for the document's content while it is canonicalised, with the
    // ancestors' declarations (the very ones its descendants refer to) chained after its own;
    // every link is put back afterwards.
    struct Elo {
      xmlNs* ns;
      xmlNs* seguinte;
    };
    std::vector<Elo> herdadas;
    if (xmlNs** em_escopo = xmlGetNsList(ADoc, ANode)) {
      for (xmlNs** ns = em_escopo; *ns; ++ns) {
        bool propria = false;
        for (xmlNs* p = ANode->nsDef; p && !propria; p = p->next) propria = p == *ns;
        if (!propria) herdadas.push_back({*ns, (*ns)->next});
      }
      LiberarDaBiblioteca(em_escopo);
    }
    xmlNs* ultima_propria = ANode->nsDef;
    while (ultima_propria && ultima_propria->next) ultima_propria = ultima_propria->next;
    xmlNs** elo = ultima_propria ? &ultima_propria->next : &ANode->nsDef;
    for (const Elo& h : herdadas) {
      *elo = h.ns;
      elo = &h.ns->next;
    }
    *elo = nullptr;
    xmlNode* const pai = ANode->parent;
    xmlNode* const anterior = ANode->prev;
    xmlNode* const seguinte = ANode->next;
    xmlNode* const primeiro = ADoc->children;
    xmlNode* const ultimo = ADoc->last;
    ADoc->children = ADoc->last = ANode;
    ANode->parent = reinterpret_cast<xmlNode*>(ADoc);
    ANode->prev = ANode->next = nullptr;
    int modo = FpDFeSSL->SSLC14NMode == cmC14N_EXCLUSIVE ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0;
    feito = modo == XML_C14N_1_0 && CanonizarDocumentoC14N(ADoc, rapido);
    if (!feito) n = xmlC14NDocDumpMemory(ADoc, nullptr, modo, nullptr, 0, &saida);
    ADoc->children = primeiro;
    ADoc->last = ultimo;
    ANode->parent = pai;
    ANode->prev = anterior;
    ANode->next = seguinte;
    if (ultima_propria)
      ultima_propria->next = nullptr;
    else
      ANode->nsDef = nullptr;
    for (const Elo& h : herdadas) h.ns->next = h.seguinte;
  }
  if (feito) return rapido;
  if (n < 0 || !saida) {
    LiberarDaBiblioteca(saida);
    erro("Erro ao aplicar transformação C14N");
  }
  std::string r(C(saida), static_cast<size_t>(n));
  LiberarDaBiblioteca(saida);
  return r;
}

std::string TDFeSSLXmlSignLibXml2::CanonizarElemento(xmlDoc* ADoc, const std::string& Elemento) {
  const std::string local = nome_local(Elemento);
  if (local.empty()) return CanonizarNo(ADoc, nullptr);
  xmlNode* raiz = xmlDocGetRootElement(ADoc);
  if (!raiz) erro("Erro: Falha ao localizar o nó Raiz");
  xmlNode* no = ProcurarNo(raiz, local);
  if (!no) erro("Erro: Falha ao localizar o nó de Assinatura");
  return CanonizarNo(ADoc, no);
}

xmlNode* TDFeSSLXmlSignLibXml2::LocalizarAssinatura(xmlDoc* ADoc, const std::string& SignatureNode,
                                                    const std::string& infElement,
                                                    const std::string& SelectionNamespaces) {
  xmlNode* raiz = xmlDocGetRootElement(ADoc);
  if (!raiz) return nullptr;
  std::string nome = SignatureNode, ns = SelectionNamespaces;
  AjustarNomeENamespaceAssinatura(nome, ns);

  xmlNode* assinado = ProcurarNo(raiz, nome_local(infElement));
  if (assinado && assinado->parent && assinado->parent->type == XML_ELEMENT_NODE && assinado->parent->name &&
      *assinado->parent->name) {
    xmlNode* no = assinado->parent->last;
    while (no && no != assinado && !NoCorresponde(no, nome, ns)) no = no->prev;
    if (NoCorresponde(no, nome, ns)) return no;
  }
  if (assinado)
    for (xmlNode* no = assinado->next; no; no = no->next)
      if (NoCorresponde(no, nome, ns)) return no;
  if (NoCorresponde(raiz->last, nome, ns)) return raiz->last;
  for (xmlNode* no = raiz->next; no; no = no->next)
    if (NoCorresponde(no, nome, ns)) return no;
  return nullptr;
}

xmlNode* TDFeSSLXmlSignLibXml2::InserirAssinatura(xmlDoc* ADoc, const std::string& Template,
                                                  const std::string& docElement) {
  DocPtr modelo = ler_documento(Template);
  xmlNode* assinatura = modelo ? xmlDocGetRootElement(modelo.get()) : nullptr;
  if (!assinatura) erro(MensagemErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
  xmlNode* destino = xmlDocGetRootElement(ADoc);
  const std::string local = nome_local(docElement);
  if (!local.empty()) {
    destino = ProcurarNo(destino, local);
    if (!destino) erro("Nenhum elemento encontrado");
  }
  xmlNode* copia = xmlDocCopyNode(assinatura, ADoc, 1);
  if (!copia) erro("Erro ao selecionar os elementos do XML.");
  return xmlAddChild(destino, copia);
}

TDFeSSLXmlSignLibXml2::DocumentoParaAssinar TDFeSSLXmlSignLibXml2::PrepararParaAssinar(
    const std::string& ConteudoXML, const std::string& infElement, const std::string& IdAttr) {
  DocumentoParaAssinar d;
  // Line breaks are taken out before signing, not only after: the document sent is then the
  // one whose digest was signed. A batch runs to hundreds of kilobytes: the text is copied only
  // when it changes (once, behind the declaration put in, and without breaks when it holds any).
  std::string semQuebras;
  std::string_view texto = ConteudoXML;
  if (texto.find('\r') != std::string_view::npos || texto.find('\n') != std::string_view::npos) {
    semQuebras = foundation::TrocarQuebrasDeLinha(texto, "");
    texto = semQuebras;
  }
  d.DeclaracaoPosta = !foundation::XmlDeclaraUtf8(texto);
  d.DeclaracaoAFrente = d.DeclaracaoPosta && foundation::PrologoXml(texto).empty();
  if (d.DeclaracaoPosta && !d.DeclaracaoAFrente) {
    d.Proprio = kDeclaracaoUtf8 + foundation::TirarPrologoXml(texto);
    d.ComProprio = true;
  } else if (texto.data() != ConteudoXML.data()) {
    d.Proprio = std::move(semQuebras);
    d.ComProprio = true;
  } else {
    d.Original = ConteudoXML;
  }
  d.IdAttr = IdAttr.empty() ? "Id" : IdAttr;
  const ReferenciaDoAssinado referencia = referencia_do_elemento(d.DeclaracaoAFrente ? kDeclaracaoUtf8 : "", d.Texto(),
                                                                 rtl::Trim(nome_local(infElement)), d.IdAttr);
  // A name given and not in the document is an error: signing the whole document instead would
  // send a signature the receiver looks for elsewhere. A blank name still signs the whole one.
  if (referencia.Ausente) erro("Erro: Falha ao localizar o elemento a assinar \"" + rtl::Trim(infElement) + "\"");
  d.Id = referencia.Id;
  d.PrimeiroDoNome = referencia.PrimeiroDoNome;
  return d;
}

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                           const std::string& infElement, const std::string& SignatureNode,
                                           const std::string& SelectionNamespaces, const std::string& IdSignature,
                                           const std::string& IdAttr, const std::string& IdSignatureValue) {
  InicializarLibXml2();
  return AssinarComNomes(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr,
                         IdSignatureValue, NomesLidos());
}

void TDFeSSLXmlSignLibXml2::AssinarVarios(std::span<TTextoParaAssinar> Textos, const std::string& docElement,
                                          const std::string& infElement, const std::string& IdAttr,
                                          unsigned Threads) {
  size_t primeiro = 0;
  while (primeiro < Textos.size() && Textos[primeiro].Erro) ++primeiro;
  if (Threads <= 1 || Textos.size() - primeiro < 2) {
    TDFeSSLXmlSignClass::AssinarVarios(Textos, docElement, infElement, IdAttr, 1);
    return;
  }
  // The first on this thread: the library set up, the key loaded and its digest fetched before
  // any other thread signs. When it fails (no key to be had, say) the others are signed one
  // after the other as well.
  TDFeSSLXmlSignClass::AssinarVarios(Textos.subspan(primeiro, 1), docElement, infElement, IdAttr, 1);
  if (Textos[primeiro].Erro) {
    TDFeSSLXmlSignClass::AssinarVarios(Textos.subspan(primeiro + 1), docElement, infElement, IdAttr, 1);
    return;
  }
  std::atomic<size_t> proximo{primeiro + 1};
  auto assinar = [&] {
    xmlDictPtr nomes = xmlDictCreate();
    for (size_t i = proximo++; i < Textos.size(); i = proximo++)
      AssinarCadaUm(Textos.subspan(i, 1), [&](const TTextoParaAssinar& t) {
        if (!nomes) erro("Erro ao assinar: sem memória");
        return AssinarComNomes(t.Texto, docElement, infElement, "", "", "", IdAttr, t.IdSignatureValue, nomes);
      });
    if (nomes) xmlDictFree(nomes);
  };
  std::vector<std::thread> outras;
  outras.reserve(Threads - 1);
  try {
    for (unsigned i = 1; i < Threads; ++i) outras.emplace_back(assinar);
  } catch (...) {
    // No more threads to be had: those there are (this one at least) sign them all.
  }
  assinar();
  for (std::thread& t : outras) t.join();
}

std::string TDFeSSLXmlSignLibXml2::AssinarComNomes(const std::string& ConteudoXML, const std::string& docElement,
                                                   const std::string& infElement, const std::string& SignatureNode,
                                                   const std::string& SelectionNamespaces,
                                                   const std::string& IdSignature, const std::string& IdAttr,
                                                   const std::string& IdSignatureValue, xmlDictPtr Nomes) {
  const DocumentoParaAssinar documento = PrepararParaAssinar(ConteudoXML, infElement, IdAttr);
  // The direct writer digests the first element of the name: a later one is signed by the tree.
  if (FpDFeSSL->SSLC14NMode == cmC14N_1_0 && documento.PrimeiroDoNome) {
    const TSSLDgst dgst = FpDFeSSL->SSLDgst;
    const std::string modelo = MontarElementoAssinatura(documento.Id, true, IdSignature, dgst, IdSignatureValue,
                                                        FpDFeSSL->SSLC14NMode);
    // A blank name stands for the root (for the signed element, the whole document).
    auto nome_ou_raiz = [](const std::string& nome) {
      const std::string local = nome_local(nome);
      return rtl::Trim(local).empty() ? std::string() : local;
    };
    const std::string destino = nome_ou_raiz(docElement);
    const std::string assinado = documento.Id.empty() ? std::string() : nome_ou_raiz(infElement);
    TPedidoAssinaturaDireta pedido;
    pedido.Documento = documento.Texto();
    pedido.SemDeclaracao = documento.DeclaracaoAFrente;
    pedido.ElementoDestino = destino;
    pedido.ElementoAssinado = assinado;
    const std::string procurado = nome_ou_raiz(infElement);
    pedido.ElementoProcurado = procurado;
    pedido.Modelo = modelo;
    pedido.ComDeclaracao = !documento.DeclaracaoPosta;
    pedido.Resumo = [&](std::span<const std::string_view> partes) {
      return FpDFeSSL->CalcHashDePartes(partes, dgst, outBase64);
    };
    pedido.Assinatura = [&](const std::string& bytes) { return FpDFeSSL->CalcHash(bytes, dgst, outBase64, true); };
    pedido.Certificado = [&] { return FpDFeSSL->DadosCertificado().DERBase64; };
    std::string resultado;
    if (AssinarTextoDireto(pedido, Nomes, resultado)) return resultado;
  }
  return AssinarArvore(documento, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature,
                       IdSignatureValue);
}

std::string TDFeSSLXmlSignLibXml2::AssinarPelaArvore(const std::string& ConteudoXML, const std::string& docElement,
                                                     const std::string& infElement, const std::string& SignatureNode,
                                                     const std::string& SelectionNamespaces,
                                                     const std::string& IdSignature, const std::string& IdAttr,
                                                     const std::string& IdSignatureValue) {
  InicializarLibXml2();
  return AssinarArvore(PrepararParaAssinar(ConteudoXML, infElement, IdAttr), docElement, infElement, SignatureNode,
                       SelectionNamespaces, IdSignature, IdSignatureValue);
}

std::string TDFeSSLXmlSignLibXml2::AssinarArvore(const DocumentoParaAssinar& Documento, const std::string& docElement,
                                                 const std::string& infElement, const std::string& SignatureNode,
                                                 const std::string& SelectionNamespaces,
                                                 const std::string& IdSignature,
                                                 const std::string& IdSignatureValue) {
  std::string comDeclaracao;
  if (Documento.DeclaracaoAFrente) comDeclaracao = kDeclaracaoUtf8 + std::string(Documento.Texto());
  const std::string_view xml = Documento.DeclaracaoAFrente ? std::string_view(comDeclaracao) : Documento.Texto();
  const std::string& id = Documento.Id;
  const bool declaracao_posta = Documento.DeclaracaoPosta;
  xmlResetLastError();
  DocPtr doc = ler_documento(xml);
  if (!doc) erro(MensagemErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));

  if (xmlNode* antiga = LocalizarAssinatura(doc.get(), SignatureNode, infElement, SelectionNamespaces)) {
    xmlUnlinkNode(antiga);
    xmlFreeNode(antiga);
  }

  std::string entrada;
  if (id.empty() || Documento.PrimeiroDoNome) {
    entrada = CanonizarElemento(doc.get(), id.empty() ? "" : infElement);
  } else {
    xmlNode* assinado = elemento_com_id(xmlDocGetRootElement(doc.get()), nome_local(infElement), Documento.IdAttr, id);
    if (!assinado) erro("Erro: Falha ao localizar o nó de Assinatura");
    entrada = CanonizarNo(doc.get(), assinado);
  }

  const TSSLDgst dgst = FpDFeSSL->SSLDgst;
  xmlNode* assinatura = InserirAssinatura(
      doc.get(), MontarElementoAssinatura(id, true, IdSignature, dgst, IdSignatureValue, FpDFeSSL->SSLC14NMode),
      docElement);

  xmlNode* digest_value = ProcurarNo(assinatura, "DigestValue");
  if (!digest_value) erro("Node DigestValue não encontrado");
  xmlNodeSetContent(digest_value, X(FpDFeSSL->CalcHash(entrada, dgst, outBase64, false).c_str()));

  xmlNode* signed_info = ProcurarNo(assinatura, "SignedInfo");
  if (!signed_info) erro("Node SignedInfo não encontrado");
  const std::string signed_info_c14n = CanonizarNo(doc.get(), signed_info);

  xmlNode* signature_value = ProcurarNo(assinatura, "SignatureValue");
  if (!signature_value) erro("Node SignatureValue não encontrado");
  xmlNodeSetContent(signature_value, X(FpDFeSSL->CalcHash(signed_info_c14n, dgst, outBase64, true).c_str()));

  xmlNode* certificado = ProcurarNo(assinatura, "X509Certificate");
  if (!certificado) erro("Node X509Certificate não encontrado");
  xmlNodeSetContent(certificado, X(FpDFeSSL->DadosCertificado().DERBase64.c_str()));

  std::string assinado = documento_em_texto(doc.get());
  doc.reset();
  if (declaracao_posta) assinado = foundation::TirarPrologoXml(assinado);
  return foundation::TrocarQuebrasDeLinha(assinado, "");
}

TDFeSSLXmlSignLibXml2::SchemaCompilado* TDFeSSLXmlSignLibXml2::SchemaDoArquivo(const std::string& ArqSchema,
                                                                             std::string& MsgErro) {
  // One look at the file per validation: its size and time of change tell a schema replaced.
  struct stat estado {};
  const bool visto = ::stat(ArqSchema.c_str(), &estado) == 0;
  const uintmax_t tamanho = visto ? static_cast<uintmax_t>(estado.st_size) : static_cast<uintmax_t>(-1);
  const int64_t quando = visto ? static_cast<int64_t>(estado.st_mtim.tv_sec) * 1000000000 + estado.st_mtim.tv_nsec
                               : INT64_MIN;
  auto achado = FSchemas.find(ArqSchema);
  if (achado != FSchemas.end()) {
    if (achado->second.Modificado == quando && achado->second.Tamanho == tamanho) return &achado->second;
    Liberar(achado->second);
    FSchemas.erase(achado);
  }
  SchemaCompilado compilado;
  compilado.Modificado = static_cast<int64_t>(quando);
  compilado.Tamanho = tamanho;
  // Compiled without the unique constraints the reader checks; with none such, that is the
  // whole schema. A schema that does not compile so is compiled whole, which tells why.
  if (xmlSchemaPtr semUnicas = CompilarSemUnicasPorAtributo(ArqSchema, compilado.Unicas)) {
    xmlSchemaValidCtxtPtr contexto = xmlSchemaNewValidCtxt(semUnicas);
    if (contexto) xmlSchemaSetValidStructuredErrors(contexto, silencio, nullptr);
    if (!contexto) {
      xmlSchemaFree(semUnicas);
      compilado.Unicas.clear();
    } else if (compilado.Unicas.empty()) {
      compilado.Schema = semUnicas;
      compilado.Contexto = contexto;
    } else {
      compilado.SemUnicas = semUnicas;
      compilado.ContextoSemUnicas = contexto;
    }
  }
  if (!compilado.ContextoSemUnicas && !compilado.Contexto && !CompilarInteiro(ArqSchema, compilado, MsgErro))
    return nullptr;
  return &(FSchemas[ArqSchema] = std::move(compilado));
}

bool TDFeSSLXmlSignLibXml2::CompilarInteiro(const std::string& ArqSchema, SchemaCompilado& Compilado,
                                            std::string& MsgErro) {
  if (Compilado.Contexto) return true;
  TCompilacaoDeSchema compilacao;
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(ArqSchema.c_str());
  if (!parser) {
    MsgErro = MensagemErroLibXml2("Error: não foi possivel criar um contexto de validação para o Schema");
    return false;
  }
  xmlSchemaSetParserStructuredErrors(parser, silencio, nullptr);
  xmlSchemaPtr schema = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  if (!schema) {
    MsgErro = MensagemErroLibXml2("Erro: Schema inválido");
    return false;
  }
  xmlSchemaValidCtxtPtr contexto = xmlSchemaNewValidCtxt(schema);
  if (!contexto) {
    MsgErro = MensagemErroLibXml2("Erro: Não foi possivel criar um contexto para o Schema");
    xmlSchemaFree(schema);
    return false;
  }
  xmlSchemaSetValidStructuredErrors(contexto, silencio, nullptr);
  Compilado.Schema = schema;
  Compilado.Contexto = contexto;
  return true;
}

namespace {

// The line the parser is on, for the validator's messages.
int LinhaDoLeitor(void* contexto, const char** arquivo, unsigned long* linha) {
  auto* leitor = static_cast<xmlParserCtxtPtr>(contexto);
  if (arquivo) *arquivo = nullptr;
  if (linha) *linha = leitor && leitor->input ? static_cast<unsigned long>(leitor->input->line) : 0;
  return 0;
}

// A parser kept between documents grows its dictionary by every new name it reads; past this
// many names (a fiscal schema has a few thousand) it is made anew.
constexpr size_t kNomesNoLeitor = 20000;

// Parses the document and validates it as it is read, without building its tree (a large
// invoice's tree costs as much to build and free as the validation itself). The parser is the
// one kept from the document before, reset and set up again as for every outside document
// (PrepararLeituraSegura); it keeps only the document events that do not build elements (so an
// internal DTD subset is still read). Answers the parser's verdict: false when the text is not
// well-formed.
bool ValidarEnquantoLe(xmlParserCtxtPtr& leitor, std::string_view xml, xmlSchemaValidCtxtPtr validacao,
                       int& resultado) {
  if (xml.empty() || xml.size() > static_cast<size_t>(INT32_MAX)) return false;
  if (leitor && leitor->dict && xmlDictSize(leitor->dict) > static_cast<int>(kNomesNoLeitor)) {
    xmlFreeParserCtxt(leitor);
    leitor = nullptr;
  }
  if (!leitor) leitor = xmlNewParserCtxt();
  if (!leitor) return false;
  xmlCtxtReset(leitor);
  PrepararLeituraSegura(leitor);
  xmlParserInputBufferPtr bytes =
      xmlParserInputBufferCreateMem(xml.data(), static_cast<int>(xml.size()), XML_CHAR_ENCODING_NONE);
  if (!bytes) return false;
  xmlParserInputPtr entrada = xmlNewIOInputStream(leitor, bytes, XML_CHAR_ENCODING_NONE);
  if (!entrada) {
    xmlFreeParserInputBuffer(bytes);
    return false;
  }
  if (inputPush(leitor, entrada) < 0) {
    xmlFreeInputStream(entrada);
    return false;
  }
  xmlSAXHandler semArvore;
  std::memcpy(&semArvore, leitor->sax, sizeof semArvore);
  semArvore.startElementNs = nullptr;
  semArvore.endElementNs = nullptr;
  semArvore.startElement = nullptr;
  semArvore.endElement = nullptr;
  semArvore.characters = nullptr;
  semArvore.ignorableWhitespace = nullptr;
  semArvore.cdataBlock = nullptr;
  semArvore.comment = nullptr;
  semArvore.processingInstruction = nullptr;
  semArvore.reference = nullptr;
  xmlSAXHandlerPtr original = leitor->sax;
  leitor->sax = &semArvore;
  xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(validacao, &leitor->sax, &leitor->userData);
  bool lido = false;
  if (plug) {
    xmlSchemaValidateSetLocator(validacao, LinhaDoLeitor, leitor);
    xmlParseDocument(leitor);
    xmlSchemaSAXUnplug(plug);
    xmlSchemaValidateSetLocator(validacao, nullptr, nullptr);
    lido = leitor->wellFormed != 0;
    resultado = xmlSchemaIsValid(validacao) == 1 ? 0 : 1;
  }
  leitor->sax = original;
  if (leitor->myDoc) xmlFreeDoc(leitor->myDoc);
  leitor->myDoc = nullptr;
  // Nothing of the document stays in the parser until the next one.
  xmlCtxtReset(leitor);
  return lido;
}

// The line the direct reader is on, for the validator's messages.
int LinhaDaLeituraDiretaParaValidacao(void*, const char** arquivo, unsigned long* linha) {
  if (arquivo) *arquivo = nullptr;
  if (linha) *linha = LinhaDaLeituraDireta();
  return 0;
}

void AbrirNaConferencia(void* conferencia, const xmlChar* local, const xmlChar*, const xmlChar*, int, const xmlChar**,
                        int nAtributos, int, const xmlChar** atributos) {
  static_cast<TConferenciaDeUnicas*>(conferencia)->Abrir(local, nAtributos, atributos);
}

void FecharNaConferencia(void* conferencia, const xmlChar*, const xmlChar*, const xmlChar*) {
  static_cast<TConferenciaDeUnicas*>(conferencia)->Fechar();
}

// Validates a plain document as the direct reader reads it, libxml2's validator taking its
// events as it takes those of libxml2's parser, and `conferencia`, when given, following its
// elements. False when the reader left the document to libxml2 (whatever it had handed over by
// then counts for nothing: the validator starts afresh at the next reading).
bool ValidarLendoDireto(std::string_view xml, xmlSchemaValidCtxtPtr validacao, xmlDictPtr nomes,
                        TNomesGuardados& guardados, int& resultado, TConferenciaDeUnicas* conferencia = nullptr) {
  xmlSAXHandler semArvore;
  std::memset(&semArvore, 0, sizeof semArvore);
  semArvore.initialized = XML_SAX2_MAGIC;
  if (conferencia) {
    semArvore.startElementNs = AbrirNaConferencia;
    semArvore.endElementNs = FecharNaConferencia;
  }
  xmlSAXHandlerPtr sax = &semArvore;
  void* usuario = conferencia;
  xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(validacao, &sax, &usuario);
  if (!plug) return false;
  xmlSchemaValidateSetLocator(validacao, LinhaDaLeituraDiretaParaValidacao, nullptr);
  const bool lido = LerDiretoParaSax(xml, sax, usuario, nomes, false, &guardados);
  xmlSchemaSAXUnplug(plug);
  xmlSchemaValidateSetLocator(validacao, nullptr, nullptr);
  if (lido) resultado = xmlSchemaIsValid(validacao) == 1 ? 0 : 1;
  return lido;
}

}  // namespace

xmlDictPtr TDFeSSLXmlSignLibXml2::NomesLidos() {
  if (FNomesLidos && xmlDictSize(FNomesLidos) > static_cast<int>(kNomesNoLeitor)) {
    xmlDictFree(FNomesLidos);
    FNomesLidos = nullptr;
  }
  if (!FNomesLidos) {
    FNomesLidos = xmlDictCreate();
    FNomesGuardados.Esvaziar();
  }
  return FNomesLidos;
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema,
                                    std::string& MsgErro) {
  MsgErro.clear();
  InicializarLibXml2();
  SchemaCompilado* compilado = SchemaDoArquivo(ArqSchema, MsgErro);
  if (!compilado) return false;
  xmlResetLastError();
  int resultado = 1;
  xmlDictPtr nomes = NomesLidos();
  // Under the schema without its unique constraints, those checked by the reader: a document
  // valid so is valid; any other is judged by the whole schema, below, as if this had not run.
  if (compilado->ContextoSemUnicas && nomes) {
    TConferenciaDeUnicas conferencia(compilado->Unicas, nomes);
    if (ValidarLendoDireto(ConteudoXML, compilado->ContextoSemUnicas, nomes, FNomesGuardados, resultado,
                           &conferencia) &&
        resultado == 0 && conferencia.Cumpridas())
      return true;
    if (!CompilarInteiro(ArqSchema, *compilado, MsgErro)) return false;
    xmlResetLastError();
    resultado = 1;
  }
  if (!compilado->Contexto && !CompilarInteiro(ArqSchema, *compilado, MsgErro)) return false;
  // The plain documents the writers make are read by the direct reader; whatever it does not
  // take is read by libxml2's parser, from the start, with the same verdict and messages.
  bool lido = nomes && ValidarLendoDireto(ConteudoXML, compilado->Contexto, nomes, FNomesGuardados, resultado);
  if (!lido) {
    xmlResetLastError();
    resultado = 1;
    lido = ValidarEnquantoLe(FLeitor, ConteudoXML, compilado->Contexto, resultado);
  }
  if (!lido) {
    MsgErro = MensagemErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    return false;
  }
  if (resultado == 0) return true;
  // The validator's finding in Portuguese, in the frame of libxml2's others (" --> code - ").
  const xmlError* achado = xmlGetLastError();
  if (achado && achado->code != 0 && achado->domain == XML_FROM_SCHEMASV) {
    MsgErro = " --> " + std::to_string(achado->code) + " - " + MensagemDoEsquema(*achado);
    return false;
  }
  MsgErro = MensagemErroLibXml2("");
  if (MsgErro.empty()) MsgErro = "Erro indefinido, ao validar o Documento com o Schema";
  return false;
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                                const std::string& infElement, const std::string& SignatureNode,
                                                const std::string& SelectionNamespaces, const std::string&,
                                                const std::string& IdAttr) {
  MsgErro.clear();
  InicializarLibXml2();
  // The signer's public certificate replaces the company's for the check; it goes at the end,
  // whatever happens, so the next operation loads the company's certificate again.
  struct Descarregar {
    TDFeSSL* ssl;
    ~Descarregar() { ssl->DescarregarCertificado(); }
  } descarregar{FpDFeSSL};

  xmlResetLastError();
  DocPtr doc = ler_documento(ConteudoXML);
  if (!doc) {
    MsgErro = MensagemErroLibXml2("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    return false;
  }
  xmlNode* raiz = xmlDocGetRootElement(doc.get());
  if (!raiz) {
    MsgErro = "Erro: Falha ao localizar o nó Raiz";
    return false;
  }
  xmlNode* assinatura = LocalizarAssinatura(doc.get(), SignatureNode, infElement, SelectionNamespaces);
  if (!assinatura) {
    MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
    return false;
  }

  const std::string uri = atributo(ProcurarNo(assinatura, "Reference"), "URI");
  const std::string digest_esperado = DecodeBase64(conteudo(ProcurarNo(assinatura, "DigestValue")));
  TSSLDgst algoritmo;
  try {
    algoritmo = DigestDoXml(no_em_texto(doc.get(), assinatura));
  } catch (const EOrvoDFeException& e) {
    MsgErro = e.what();
    return false;
  }

  std::string entrada;
  if (!uri.empty()) {
    // The reference must name the element whose digest is checked, or the signature covers
    // another element than the one the caller trusts.
    xmlNode* assinado = ProcurarNo(raiz, nome_local(infElement));
    if (!assinado) {
      MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
      return false;
    }
    if (uri != "#" + atributo(assinado, IdAttr.empty() ? "Id" : IdAttr)) {
      MsgErro = "URI da referência \"" + uri + "\" não corresponde ao elemento \"" + infElement + "\"";
      return false;
    }
    entrada = CanonizarNo(doc.get(), assinado);
  } else {
    // The whole document without the signature, which then goes back where it was.
    xmlNode* pai = assinatura->parent;
    xmlNode* seguinte = assinatura->next;
    xmlUnlinkNode(assinatura);
    entrada = CanonizarNo(doc.get(), nullptr);
    if (seguinte)
      xmlAddPrevSibling(seguinte, assinatura);
    else
      xmlAddChild(pai, assinatura);
  }

  if (digest_esperado.empty() || !FpDFeSSL->ValidarHash(entrada, algoritmo, digest_esperado, false)) {
    MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
    return false;
  }

  if (!FpDFeSSL->CarregarCertificadoPublico(conteudo(ProcurarNo(assinatura, "X509Certificate")))) return false;
  xmlNode* signed_info = ProcurarNo(assinatura, "SignedInfo");
  const std::string valor = DecodeBase64(conteudo(ProcurarNo(assinatura, "SignatureValue")));
  if (!signed_info || valor.empty()) return false;
  return FpDFeSSL->ValidarHash(CanonizarNo(doc.get(), signed_info), algoritmo, valor, true);
}

}  // namespace orvo::dfe
