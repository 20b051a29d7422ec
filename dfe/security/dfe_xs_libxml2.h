// dfe/security/dfe_xs_libxml2.h — the XML-signature back end over libxml2: the enveloped
// signature of the fiscal documents (the signed element canonicalised, the Signature element
// appended to the receiving element, digest and RSA signature asked of the facade), its check,
// and validation against an XSD schema whose compiled form is kept per file.
//
// XML crosses into libxml2 as its UTF-8 bytes and comes back the same way. Documents are parsed
// safely: no DTD or external entity is loaded and nothing is fetched from the network.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dfe/security/dfe_ssl_base.h"
#include "dfe/security/leitura_direta_xml.h"
#include "dfe/security/unicas_por_atributo.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlSchema;
struct _xmlSchemaValidCtxt;
struct _xmlParserCtxt;
struct _xmlDict;

namespace orvo::dfe {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL* ADFeSSL);
  ~TDFeSSLXmlSignLibXml2() override;

  // Signs `infElement` (found by local name; a prefix and colon are skipped) and appends the
  // Signature to `docElement`; an old signature is replaced. The result has no line breaks.
  // A blank `infElement` signs the whole document (URI=""); a name that no element of the
  // document carries raises EOrvoDFeException naming it.
  // Plain documents (those the direct reader takes, unsigned, canonicalised by Canonical XML
  // 1.0) are signed straight from their text; the rest through libxml2's tree, with the same
  // bytes as the result.
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                      const std::string& IdSignature = "", const std::string& IdAttr = "",
                      const std::string& IdSignatureValue = "") override;
  // The first text signed here, the others then on up to `Threads` threads, each reading names
  // into a dictionary of its own (the crypto back end signs on several threads: see
  // TDFeSSLCryptClass::AssinaEmParalelo).
  void AssinarVarios(std::span<TTextoParaAssinar> Textos, const std::string& docElement,
                     const std::string& infElement, const std::string& IdAttr, unsigned Threads) override;
  // The same signature always made through libxml2's tree.
  std::string AssinarPelaArvore(const std::string& ConteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& SignatureNode = "",
                                const std::string& SelectionNamespaces = "", const std::string& IdSignature = "",
                                const std::string& IdAttr = "", const std::string& IdSignatureValue = "");
  // Never raises for an invalid document: false with the reason in MsgErro. A finding of the
  // validator is " --> ", its code, " - " and its sentence in Portuguese (mensagens_do_esquema.h).
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
  // False with the reason in MsgErro (empty when only the signature value does not verify).
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                           const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                           const std::string& IdSignature = "", const std::string& IdAttr = "") override;

  // Sets the signature element's name and namespace to "Signature" and XML Signature's.
  virtual void AjustarNomeENamespaceAssinatura(std::string& Nome, std::string& Namespace);

  void InicializarLibXml2();
  // Canonical bytes of the named element (local name after the first ":"), or of the whole
  // document (Canonical XML 1.0) for an empty name.
  std::string CanonizarElemento(_xmlDoc* ADoc, const std::string& Elemento);
  // Canonical bytes of the node (in the facade's mode, on a copy that carries the namespaces
  // in scope), or of the whole document (Canonical XML 1.0) for none or the root.
  std::string CanonizarNo(_xmlDoc* ADoc, _xmlNode* ANode);
  // The lead text, " --> ", libxml2's last error code and " - " with its message; the lead
  // alone when libxml2 holds no error.
  std::string MensagemErroLibXml2(const std::string& Lead);
  _xmlNode* LocalizarAssinatura(_xmlDoc* ADoc, const std::string& SignatureNode, const std::string& infElement,
                                const std::string& SelectionNamespaces);
  static bool NoCorresponde(const _xmlNode* ANode, const std::string& Nome, const std::string& Namespace);
  // The start node when it matches, else the first match depth-first in document order; the
  // start node itself for a blank name.
  static _xmlNode* ProcurarNo(_xmlNode* ANode, const std::string& Nome, const std::string& Namespace = "");
  _xmlNode* InserirAssinatura(_xmlDoc* ADoc, const std::string& Template, const std::string& docElement);

 protected:
  std::string NomeDaClasse() const override { return "TDFeSSLXmlSignLibXml2"; }

 private:
  // A schema compiled once, with the one validation context every document checked against it
  // uses in turn (the context keeps its tables between documents). When the schema has unique
  // constraints the reader can check (TUnicaPorAtributo), it is first compiled without them
  // (SemUnicas), and whole only for a document that compilation cannot vouch for.
  struct SchemaCompilado {
    _xmlSchema* Schema = nullptr;
    _xmlSchemaValidCtxt* Contexto = nullptr;
    _xmlSchema* SemUnicas = nullptr;
    _xmlSchemaValidCtxt* ContextoSemUnicas = nullptr;
    std::vector<TUnicaPorAtributo> Unicas;
    int64_t Modificado = 0;
    uintmax_t Tamanho = 0;
  };
  static void Liberar(SchemaCompilado& Compilado);
  // The document as it is signed: line breaks taken out, the UTF-8 declaration put in front
  // when it has none (and taken out of the result again), the reference's Id read from the
  // signed element itself: the first element of the name that carries the Id attribute (empty
  // when elements of the name are there and none carries it: the whole document is then signed
  // and referred to by URI=""). No element of the name at all raises.
  struct DocumentoParaAssinar {
    // The text signed: the caller's own when it needs no change (it outlives the signing),
    // otherwise the changed copy kept in Proprio; with DeclaracaoAFrente, the UTF-8 declaration
    // goes in front of it (a text with no prolog at all is not copied behind one).
    std::string_view Texto() const { return ComProprio ? std::string_view(Proprio) : Original; }
    std::string_view Original;
    std::string Proprio;
    bool ComProprio = false;
    bool DeclaracaoAFrente = false;
    bool DeclaracaoPosta = false;
    std::string Id;
    std::string IdAttr;
    // Whether the signed element is the first element of its name.
    bool PrimeiroDoNome = true;
  };
  static DocumentoParaAssinar PrepararParaAssinar(const std::string& ConteudoXML, const std::string& infElement,
                                                  const std::string& IdAttr);
  // Assinar, the names the direct signer reads interned in `Nomes`.
  std::string AssinarComNomes(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode,
                              const std::string& SelectionNamespaces, const std::string& IdSignature,
                              const std::string& IdAttr, const std::string& IdSignatureValue, _xmlDict* Nomes);
  std::string AssinarArvore(const DocumentoParaAssinar& Documento, const std::string& docElement,
                            const std::string& infElement, const std::string& SignatureNode,
                            const std::string& SelectionNamespaces, const std::string& IdSignature,
                            const std::string& IdSignatureValue);
  // The dictionary of the names the direct reader reads, kept between documents (made anew
  // once it holds many).
  _xmlDict* NomesLidos();
  // The compiled schema of the file with its validation context; null with the reason in MsgErro.
  SchemaCompilado* SchemaDoArquivo(const std::string& ArqSchema, std::string& MsgErro);
  // The whole schema of the file compiled into `Compilado` (done once); false with the reason in
  // MsgErro.
  bool CompilarInteiro(const std::string& ArqSchema, SchemaCompilado& Compilado, std::string& MsgErro);

  bool FLibXml2Inicializada = false;
  std::map<std::string, SchemaCompilado> FSchemas;
  // The parser of the documents validated, kept from one to the next with its dictionary of
  // the names already read.
  _xmlParserCtxt* FLeitor = nullptr;
  // The names of the documents read for validation by the direct reader, kept likewise, with
  // the table of those the reader looked up last.
  _xmlDict* FNomesLidos = nullptr;
  TNomesGuardados FNomesGuardados;
};

}  // namespace orvo::dfe
