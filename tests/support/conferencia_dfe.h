// tests/support/conferencia_dfe.h — what every local homologation authority checks in a request
// (NF-e, CT-e, MDF-e...), one implementation in the process (libxml2 and OpenSSL): the message read
// into a tree once; its schema, each schema read once with the validation context it keeps; the
// signature of a signed document (digest, value, and the certificate issued by the test CA, whose
// chain is verified the first time it signs and again only when it is another certificate or the
// chain's validity has run out); the access key's check digit. Beside them the node and text
// readers the authorities share, the folder of records each keeps, and its protocol numbers.
#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/tax_service.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlSchema;
struct _xmlSchemaValidCtxt;

namespace orvo::testing {

class TaxServiceStandIn;

// A payload read once into a tree (null when it is empty or not well-formed), for its schema and
// its signatures.
class PedidoLido {
 public:
  explicit PedidoLido(std::string texto);
  ~PedidoLido();
  PedidoLido(const PedidoLido&) = delete;
  PedidoLido& operator=(const PedidoLido&) = delete;

  const std::string& Texto() const { return texto_; }
  _xmlDoc* Documento() const { return doc_; }
  _xmlNode* Raiz() const;
  // The elements of that local name in the tree, in order, when they are as many as the texts of
  // that element found in the request (`esperados`); otherwise none (nulls), and each is read
  // from its text.
  std::vector<_xmlNode*> Elementos(const char* nome, size_t esperados) const;

 private:
  std::string texto_;
  _xmlDoc* doc_ = nullptr;
};

// The checks of requests of one authority: the schemas it has read and the certificates it has
// verified are kept between requests. Not for two threads at once (each authority serialises its
// services).
class ConferenciaDFe {
 public:
  ConferenciaDFe();
  ~ConferenciaDFe();
  ConferenciaDFe(const ConferenciaDFe&) = delete;
  ConferenciaDFe& operator=(const ConferenciaDFe&) = delete;

  // What is wrong with the payload against the schema file; empty when nothing is. With `campo`,
  // the path of the element it refused first there, below the root of its tree
  // ("NFe/infNFe/det[2]/prod/vUnCom"); empty when it refused nothing or no element.
  std::string Esquema(const PedidoLido& pedido, const std::filesystem::path& xsd, std::string* campo = nullptr);
  // What is wrong with one element of a tree read once (a part the message's schema leaves open,
  // as a modal's data or an event's detail) against the schema file; empty when nothing is.
  std::string Esquema(_xmlNode* elemento, const std::filesystem::path& xsd);
  // What is wrong with the signature of the signed document `documento` (an element of a tree
  // read once; null when it is read from its text `texto`); empty when nothing is.
  std::string Assinatura(_xmlNode* documento, const std::string& texto);

  // The access key's check digit (modulo 11 of its first 43 digits).
  static int DigitoDaChave(const std::string& chave43);
  // Whether the 44 characters are digits whose last is the check digit of the others; with
  // `cnpj_alfanumerico` the issuer's CNPJ in the key (its 7th to 18th characters) may hold capital
  // letters too, each weighing its code less that of '0'.
  static bool ChaveValida(const std::string& chave, bool cnpj_alfanumerico = false);

 private:
  struct EsquemaLido {
    _xmlSchema* esquema = nullptr;
    _xmlSchemaValidCtxt* validador = nullptr;
  };
  struct CertificadoConferido;
  // The schema of the file, read once with its validation context; null when it is unreadable.
  EsquemaLido* Lido(const std::filesystem::path& xsd);
  // The validation's errors, empty when there are none, and the path of the first element refused.
  static std::string Validar(EsquemaLido& lido, _xmlDoc* doc, _xmlNode* elemento, std::string& campo);
  // The certificate of those DER bytes, its chain to the test CA verified; null with what is wrong
  // in `erro` when it is unreadable or not issued by the test CA.
  std::shared_ptr<CertificadoConferido> Conferido(const std::string& der, std::string& erro);

  std::map<std::string, EsquemaLido> esquemas_;                               // by file
  std::map<std::string, std::shared_ptr<CertificadoConferido>> certificados_;  // by their DER bytes
};

// The records an authority keeps in a folder: one file a record, written whole under another name
// first (so a crash never leaves half a record: a file of another name, which the reading passes
// over), read back in the order of their names when the authority starts. The file the next
// record is written into is made ahead by a thread of the folder's own: making a file waits on
// the disk while other work's metadata is being written, and a request waits for its record. That
// file's name is the process's own ("proximo-<pid>.tmp"): an authority still going away never
// removes the file another one made, and the ones a killed process left are removed at the start.
// A record that cannot be written throws, naming the file; nothing of it is kept.
class PastaDeRegistros {
 public:
  // The folder, made when missing.
  explicit PastaDeRegistros(std::filesystem::path pasta);
  // The file made ahead goes with the thread.
  ~PastaDeRegistros();
  PastaDeRegistros(const PastaDeRegistros&) = delete;
  PastaDeRegistros& operator=(const PastaDeRegistros&) = delete;
  const std::filesystem::path& Caminho() const { return pasta_; }
  // Writes the record `<nome>.xml`. Not for two threads at once (each authority serialises its
  // services).
  void Gravar(const std::string& nome, const std::string& xml) const;
  // Every record of the folder (the name without ".xml", the text), in the order of their names.
  std::vector<std::pair<std::string, std::string>> Ler() const;
  // Each record of the folder, in the order of their names, handed to `registrar` (the name
  // without ".xml", the text); what it raises for one is raised again naming the record's file.
  void Carregar(const std::function<void(const std::string&, const std::string&)>& registrar) const;

 private:
  // The name the next record is written under before it takes its own.
  std::filesystem::path Proximo() const { return proximo_nome_; }

  // Makes Proximo() whenever asked to, until the folder goes.
  void Fazer();

  std::filesystem::path pasta_;
  std::filesystem::path proximo_nome_;
  mutable std::mutex mutex_;
  mutable std::condition_variable mudou_;
  // Under `mutex_`: whether Proximo() is to be made, and once made its descriptor (-1 when it
  // could not be).
  mutable bool pedido_ = true;
  mutable int proximo_ = -1;
  bool fim_ = false;
  std::thread fazedor_;  // last: it starts once the rest is made
};

// Protocol numbers of an authority: distinct and rising, the prefix (the kind of protocol and the
// state), the year, then the count of ten digits.
class NumeradorDeProtocolos {
 public:
  explicit NumeradorDeProtocolos(std::string prefixo) : prefixo_(std::move(prefixo)) {}
  // The count goes on from `emitidos` (the protocols already given, read back from the records).
  void Continuar(long emitidos) { emitidos_ = emitidos; }
  std::string Novo();

 private:
  std::string prefixo_;
  long emitidos_ = 0;
};

// A service of an authority on the stand-in: each request answered by `atender` under the
// authority's lock, one at a time.
std::vector<TaxServiceStandIn::ScriptedReply> UmPedidoPorVez(std::mutex& mutex,
                                                            std::function<std::string(const RecordedRequest&)> atender);
// The same for a member function `atender` of the authority.
template <class Autoridade>
std::vector<TaxServiceStandIn::ScriptedReply> UmPedidoPorVez(std::mutex& mutex, Autoridade* autoridade,
                                                            std::string (Autoridade::*atender)(const RecordedRequest&)) {
  return UmPedidoPorVez(mutex, [autoridade, atender](const RecordedRequest& r) { return (autoridade->*atender)(r); });
}

namespace dfe {

// The services of an authority (the paths of their URLs, without "/") answered 503 from now on: an
// authority going away stops the stand-in calling it first.
void TirarDoAr(TaxServiceStandIn& sefaz, const std::vector<std::string>& servicos);

// ---- Nodes of a tree read once ----
// The first element of that local name at or below the node (and its following siblings).
_xmlNode* Achar(_xmlNode* n, const char* nome);
// Every element of that local name at or below the node, in document order.
void Todos(_xmlNode* n, const char* nome, std::vector<_xmlNode*>& achados);
// The element whose Id attribute is `id`.
_xmlNode* PorId(_xmlNode* n, const std::string& id);
std::string Conteudo(_xmlNode* n);
std::string Atributo(_xmlNode* n, const char* nome);

// ---- Texts of a message ----
// The text of the first element of that name (any namespace prefix), up to the next tag; empty
// when there is none.
std::string Valor(const std::string& xml, const std::string& nome);
// The first element of that name with its tags; empty when there is none.
std::string Elemento(const std::string& xml, const std::string& nome);
// The 44 digits of the first `Id="<prefix><key>"`; empty when there is none.
std::string ChaveDoId(const std::string& xml, const std::string& prefixo);
std::string Tag(const std::string& nome, const std::string& valor);
// The number with zeros on the left up to the width.
std::string Preencher(const std::string& numero, size_t largura);
// The number of the text; -1 when it is none.
long Numero(const std::string& texto);
bool SoDigitos(const std::string& texto);
// The authority's clock, in Brasília time (UTC-3), whatever the host's zone.
std::string Agora();

// ---- Values read by the authorities' own rules ----
// Never with the program's readers or tables: a fault of those would stand on both sides of the
// exchange and go unseen.
// The seconds since the epoch of an instant written "YYYY-MM-DDThh:mm:ss+hh:mm" (or "-hh:mm");
// empty when the text is not one, a 30 February or an hour 24 included.
std::optional<long> Instante(const std::string& texto);
// A decimal number as the layouts write one: digits, then "." and digits when it has a fraction
// ("2", "100.5000000000"); empty when the text is not one ("", "1e2", "1,5", "-1", ".5").
std::optional<double> Decimal(const std::string& texto);
// The instant of a date-time an authority wrote into its record (the record's field `campo`);
// raises naming the field when it does not read, for the authority not to start on it.
long InstanteDoRegistro(const std::string& campo, const std::string& texto);
// The letters of the state of an IBGE code ("35" gives "SP"); empty when it is none.
std::string SiglaDaUF(const std::string& codigo);
// The authorisation protocol of a document of the family `sigla` ("NFe", "MDFe"...: protNFe with
// chNFe...), of the layout `versao`: nProt and digVal only when given.
struct Protocolo {
  std::string sigla, versao, verAplic, chave, dhRecbto, nProt, digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string Xml() const;
};
// The text of a message sent compressed (gzip in Base64); empty when it is not that.
std::string Descompactado(const std::string& base64);

}  // namespace dfe

}  // namespace orvo::testing
