#include "tests/support/conferencia_dfe.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "tests/support/relogio_brasilia.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::testing {

namespace fs = std::filesystem;

namespace dfe {

// The text of the first element of that name (any namespace prefix), up to the next tag; empty
// when there is none.
std::string Valor(const std::string& xml, const std::string& nome) {
  std::string prefixo;
  for (size_t i = TaxServiceStandIn::FindOpening(xml, nome, 0, prefixo); i != std::string::npos;
       i = TaxServiceStandIn::FindOpening(xml, nome, i + 1, prefixo)) {
    const size_t fim = xml.find('>', i);
    // An empty element written "<name/>" is passed over.
    if (fim == std::string::npos || xml[i + 1 + prefixo.size() + nome.size()] == '/') continue;
    const size_t fecha = xml.find('<', fim + 1);
    if (fecha == std::string::npos) return "";
    return xml.substr(fim + 1, fecha - fim - 1);
  }
  return "";
}

void TirarDoAr(TaxServiceStandIn& sefaz, const std::vector<std::string>& servicos) {
  CannedResponse fora_do_ar;
  fora_do_ar.status = 503;
  fora_do_ar.reason = "Service Unavailable";
  for (const std::string& servico : servicos) sefaz.Reply("/" + servico, fora_do_ar);
}

std::string Elemento(const std::string& xml, const std::string& nome) {
  RecordedRequest r;
  r.body = xml;
  return TaxServiceStandIn::Payload(r, nome);
}

std::string ChaveDoId(const std::string& xml, const std::string& prefixo) {
  const std::string abertura = "Id=\"" + prefixo;
  for (size_t i = xml.find(abertura); i != std::string::npos; i = xml.find(abertura, i + 1)) {
    const size_t inicio = i + abertura.size();
    if (inicio + 45 > xml.size() || xml[inicio + 44] != '"') continue;
    const std::string chave = xml.substr(inicio, 44);
    if (SoDigitos(chave)) return chave;
  }
  return "";
}

std::string Tag(const std::string& nome, const std::string& valor) { return "<" + nome + ">" + valor + "</" + nome + ">"; }

std::string Preencher(const std::string& numero, size_t largura) {
  return numero.size() >= largura ? numero : std::string(largura - numero.size(), '0') + numero;
}

long Numero(const std::string& texto) {
  try {
    return std::stol(texto);
  } catch (...) {
    return -1;
  }
}

bool SoDigitos(const std::string& texto) {
  return !texto.empty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Agora() { return DataHoraComFusoDeBrasilia(); }

std::optional<long> Instante(const std::string& texto) {
  // Each 'd' a digit, '~' the sign of the offset, every other character itself.
  static constexpr std::string_view kForma = "dddd-dd-ddTdd:dd:dd~dd:dd";
  if (texto.size() != kForma.size()) return std::nullopt;
  for (size_t i = 0; i < kForma.size(); ++i) {
    const char c = texto[i];
    if (kForma[i] == 'd' ? (c < '0' || c > '9') : kForma[i] == '~' ? (c != '+' && c != '-') : c != kForma[i])
      return std::nullopt;
  }
  auto numero = [&](size_t de, size_t largura) { return std::stoi(texto.substr(de, largura)); };
  std::tm tm{};
  tm.tm_year = numero(0, 4) - 1900;
  tm.tm_mon = numero(5, 2) - 1;
  tm.tm_mday = numero(8, 2);
  tm.tm_hour = numero(11, 2);
  tm.tm_min = numero(14, 2);
  tm.tm_sec = numero(17, 2);
  const int horas = numero(20, 2), minutos = numero(23, 2);
  if (tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59 || horas > 14 || minutos > 59) return std::nullopt;
  std::tm conferido = tm;
  const long segundos = static_cast<long>(timegm(&conferido));
  // timegm carries a day past the month's last into the next month: such a date is none.
  if (conferido.tm_mday != tm.tm_mday || conferido.tm_mon != tm.tm_mon || conferido.tm_year != tm.tm_year)
    return std::nullopt;
  const long fuso = (horas * 60L + minutos) * 60;
  return texto[19] == '+' ? segundos - fuso : segundos + fuso;
}

long InstanteDoRegistro(const std::string& campo, const std::string& texto) {
  const std::optional<long> instante = Instante(texto);
  if (!instante) throw std::runtime_error(campo + "=\"" + texto + "\" is not a date-time with its offset");
  return *instante;
}

std::optional<double> Decimal(const std::string& texto) {
  const size_t ponto = texto.find('.');
  const std::string inteira = texto.substr(0, ponto);
  if (!SoDigitos(inteira) || (ponto != std::string::npos && !SoDigitos(texto.substr(ponto + 1)))) return std::nullopt;
  return std::strtod(texto.c_str(), nullptr);
}

std::string SiglaDaUF(const std::string& codigo) {
  static const std::map<std::string, std::string> ufs = {
      {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"}, {"17", "TO"},
      {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"}, {"26", "PE"}, {"27", "AL"},
      {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"}, {"33", "RJ"}, {"35", "SP"}, {"41", "PR"},
      {"42", "SC"}, {"43", "RS"}, {"50", "MS"}, {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};
  const auto it = ufs.find(codigo);
  return it == ufs.end() ? "" : it->second;
}

namespace {
bool Nome(xmlNodePtr n, const char* nome) {
  return n != nullptr && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nome) == 0;
}

}  // namespace

// The first element of that local name at or below the node.
xmlNodePtr Achar(xmlNodePtr n, const char* nome) {
  for (; n != nullptr; n = n->next) {
    if (Nome(n, nome)) return n;
    if (n->type == XML_ELEMENT_NODE)
      if (xmlNodePtr achado = Achar(n->children, nome)) return achado;
  }
  return nullptr;
}

// Every element of that local name at or below the node, in document order.
void Todos(xmlNodePtr n, const char* nome, std::vector<xmlNodePtr>& achados) {
  for (; n != nullptr; n = n->next) {
    if (Nome(n, nome)) achados.push_back(n);
    if (n->type == XML_ELEMENT_NODE) Todos(n->children, nome, achados);
  }
}

// The element whose Id attribute is `id`.
xmlNodePtr PorId(xmlNodePtr n, const std::string& id) {
  for (; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (xmlChar* valor = xmlGetProp(n, BAD_CAST "Id")) {
      const bool igual = id == reinterpret_cast<const char*>(valor);
      xmlFree(valor);
      if (igual) return n;
    }
    if (xmlNodePtr achado = PorId(n->children, id)) return achado;
  }
  return nullptr;
}

std::string Conteudo(xmlNodePtr n) {
  if (n == nullptr) return "";
  xmlChar* texto = xmlNodeGetContent(n);
  std::string r = texto != nullptr ? reinterpret_cast<const char*>(texto) : "";
  xmlFree(texto);
  return r;
}

std::string Atributo(xmlNodePtr n, const char* nome) {
  if (n == nullptr) return "";
  xmlChar* valor = xmlGetProp(n, BAD_CAST nome);
  std::string r = valor != nullptr ? reinterpret_cast<const char*>(valor) : "";
  xmlFree(valor);
  return r;
}

}  // namespace dfe

namespace {

using namespace dfe;

xmlDocPtr Ler(const std::string& xml) {
  return xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "pedido.xml", nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

// A tree read or made here, freed with it.
struct Arvore {
  explicit Arvore(xmlDocPtr d = nullptr) : doc(d) {}
  ~Arvore() {
    if (doc != nullptr) xmlFreeDoc(doc);
  }
  Arvore(const Arvore&) = delete;
  Arvore& operator=(const Arvore&) = delete;
  xmlDocPtr doc;
};

int Declaracoes(xmlNodePtr n) {
  int total = 0;
  for (xmlNsPtr ns = n->nsDef; ns != nullptr; ns = ns->next) ++total;
  return total;
}

// The signed document alone, as the authority reads each document of a batch: the element as the
// root of a document of its own. A copy of the element's subtree when it lies inside a larger tree;
// null when the copy would not be the same as the element's text read alone (it uses a namespace
// declared above it, which the copy would declare on its root).
xmlDocPtr Sozinho(xmlNodePtr elemento) {
  if (elemento->parent != nullptr && elemento->parent->type == XML_DOCUMENT_NODE) return nullptr;
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  xmlNodePtr copia = xmlDocCopyNode(elemento, doc, 1);
  if (copia == nullptr || Declaracoes(copia) != Declaracoes(elemento)) {
    if (copia != nullptr) xmlFreeNode(copia);
    xmlFreeDoc(doc);
    return nullptr;
  }
  xmlDocSetRootElement(doc, copia);
  return doc;
}

// Marks the node and its subtree, but `fora`, with `marca` (each node's and attribute's
// _private), so the canonicalisation asks one pointer whether a node belongs to the subtree.
void Marcar(xmlNodePtr n, xmlNodePtr fora, void* marca) {
  if (n == fora) return;
  n->_private = marca;
  if (n->type != XML_ELEMENT_NODE) return;
  for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next) a->_private = marca;
  for (xmlNodePtr filho = n->children; filho != nullptr; filho = filho->next) Marcar(filho, fora, marca);
}

int Marcado(void* marca, xmlNodePtr no, xmlNodePtr pai) {
  // A namespace node is seen through the element that holds it, an attribute through its own mark.
  const xmlNodePtr alvo = no == nullptr || no->type == XML_NAMESPACE_DECL ? pai : no;
  return alvo != nullptr && alvo->_private == marca ? 1 : 0;
}

// The subtree of `raiz` without `fora` (the enveloped signature), as canonical XML 1.0.
std::string Canonico(xmlDocPtr doc, xmlNodePtr raiz, xmlNodePtr fora) {
  // A mark of its own for each canonicalisation, so the marks of an earlier one (another subtree
  // of the same document) never count.
  static std::atomic<std::uintptr_t> marcas{0};
  void* const marca = reinterpret_cast<void*>(++marcas);
  Marcar(raiz, fora, marca);
  xmlOutputBufferPtr saida = xmlAllocOutputBuffer(nullptr);
  std::string r;
  if (xmlC14NExecute(doc, Marcado, marca, XML_C14N_1_0, nullptr, 0, saida) >= 0)
    r.assign(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida)), xmlOutputBufferGetSize(saida));
  xmlOutputBufferClose(saida);
  return r;
}

std::string DeBase64(std::string texto) {
  std::erase_if(texto, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
  if (texto.empty() || texto.size() % 4 != 0) return "";
  std::string bytes(texto.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(texto.data()), static_cast<int>(texto.size()));
  if (n < 0) return "";
  bytes.resize(static_cast<size_t>(n) - (texto.ends_with("==") ? 2 : texto.ends_with("=") ? 1 : 0));
  return bytes;
}

const EVP_MD* Algoritmo(const std::string& uri) {
  if (uri.ends_with("sha1")) return EVP_sha1();
  if (uri.ends_with("sha256")) return EVP_sha256();
  return nullptr;
}

// The instant an ASN.1 time names, in seconds since the epoch.
std::time_t Instante(const ASN1_TIME* tempo) {
  std::tm tm{};
  return ASN1_TIME_to_tm(tempo, &tm) == 1 ? timegm(&tm) : 0;
}

}  // namespace

std::string dfe::Descompactado(const std::string& base64) {
  std::string zip = DeBase64(base64);
  if (zip.empty()) return "";
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return "";
  z.next_in = reinterpret_cast<Bytef*>(zip.data());
  z.avail_in = static_cast<uInt>(zip.size());
  std::string texto;
  char bloco[16384];
  int estado = Z_OK;
  while (estado == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    estado = inflate(&z, Z_NO_FLUSH);
    texto.append(bloco, sizeof bloco - z.avail_out);
  }
  inflateEnd(&z);
  return estado == Z_STREAM_END ? texto : "";
}

std::string dfe::Protocolo::Xml() const {
  return "<prot" + sigla + " versao=\"" + versao + "\"><infProt>" + Tag("tpAmb", "2") + Tag("verAplic", verAplic) +
         Tag("ch" + sigla, chave) + Tag("dhRecbto", dhRecbto) + (nProt.empty() ? "" : Tag("nProt", nProt)) +
         (digVal.empty() ? "" : Tag("digVal", digVal)) + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
         "</infProt></prot" + sigla + ">";
}

std::vector<TaxServiceStandIn::ScriptedReply> UmPedidoPorVez(std::mutex& mutex,
                                                            std::function<std::string(const RecordedRequest&)> atender) {
  return {[&mutex, atender = std::move(atender)](const RecordedRequest& r) {
    std::lock_guard<std::mutex> lock(mutex);
    return atender(r);
  }};
}


PedidoLido::PedidoLido(std::string texto) : texto_(std::move(texto)), doc_(texto_.empty() ? nullptr : Ler(texto_)) {}

PedidoLido::~PedidoLido() {
  if (doc_ != nullptr) xmlFreeDoc(doc_);
}

xmlNodePtr PedidoLido::Raiz() const { return doc_ != nullptr ? xmlDocGetRootElement(doc_) : nullptr; }

std::vector<xmlNodePtr> PedidoLido::Elementos(const char* nome, size_t esperados) const {
  std::vector<xmlNodePtr> achados;
  if (xmlNodePtr raiz = Raiz()) Todos(raiz, nome, achados);
  if (achados.size() != esperados) achados.assign(esperados, nullptr);
  return achados;
}

struct ConferenciaDFe::CertificadoConferido {
  std::unique_ptr<X509, decltype(&X509_free)> certificado{nullptr, X509_free};
  std::time_t valido_ate = 0;  // the earliest end of validity along the chain
};

ConferenciaDFe::ConferenciaDFe() = default;

ConferenciaDFe::~ConferenciaDFe() {
  for (auto& [arquivo, lido] : esquemas_) {
    if (lido.validador != nullptr) xmlSchemaFreeValidCtxt(lido.validador);
    if (lido.esquema != nullptr) xmlSchemaFree(lido.esquema);
  }
}

// The schemas are read once, each with the validation context it keeps (a schema that does not
// read is tried again the next time).
ConferenciaDFe::EsquemaLido* ConferenciaDFe::Lido(const fs::path& xsd) {
  EsquemaLido& lido = esquemas_[xsd.string()];
  if (lido.esquema == nullptr) {
    xmlSchemaParserCtxtPtr leitor = xmlSchemaNewParserCtxt(xsd.string().c_str());
    lido.esquema = xmlSchemaParse(leitor);
    xmlSchemaFreeParserCtxt(leitor);
    if (lido.esquema == nullptr) return nullptr;
    lido.validador = xmlSchemaNewValidCtxt(lido.esquema);
  }
  return &lido;
}

namespace {

// The element's path below the root of its tree by local names, a position after a name its
// siblings share ("NFe/infNFe/det[2]/prod/vUnCom").
std::string Caminho(xmlNodePtr no) {
  std::string caminho;
  for (; no != nullptr && no->type == XML_ELEMENT_NODE && no->parent != nullptr &&
         no->parent->type == XML_ELEMENT_NODE;
       no = no->parent) {
    int posicao = 0, iguais = 0;
    for (xmlNodePtr irmao = no->parent->children; irmao != nullptr; irmao = irmao->next)
      if (irmao->type == XML_ELEMENT_NODE && xmlStrcmp(irmao->name, no->name) == 0) {
        ++iguais;
        if (irmao == no) posicao = iguais;
      }
    std::string nome = reinterpret_cast<const char*>(no->name);
    if (iguais > 1) nome += "[" + std::to_string(posicao) + "]";
    caminho = caminho.empty() ? nome : nome + "/" + caminho;
  }
  return caminho;
}

}  // namespace

std::string ConferenciaDFe::Validar(EsquemaLido& lido, xmlDocPtr doc, xmlNodePtr elemento, std::string& campo) {
  struct Achados {
    std::string erros, campo;
  } achados;
  xmlSchemaSetValidStructuredErrors(
      lido.validador,
      [](void* destino, xmlError* erro) {
        auto& a = *static_cast<Achados*>(destino);
        a.erros += erro->message;
        if (a.campo.empty() && erro->node != nullptr) a.campo = Caminho(static_cast<xmlNodePtr>(erro->node));
      },
      &achados);
  const int r = elemento != nullptr ? xmlSchemaValidateOneElement(lido.validador, elemento)
                                    : xmlSchemaValidateDoc(lido.validador, doc);
  xmlSchemaSetValidStructuredErrors(lido.validador, nullptr, nullptr);
  campo = r == 0 ? "" : achados.campo;
  return r == 0 ? "" : achados.erros.empty() ? "invalid" : achados.erros;
}

std::string ConferenciaDFe::Esquema(const PedidoLido& pedido, const fs::path& xsd, std::string* campo) {
  std::string recusado;
  if (campo != nullptr) campo->clear();
  if (pedido.Texto().empty()) return "nothing to check";
  EsquemaLido* lido = Lido(xsd);
  if (lido == nullptr) return "schema " + xsd.string() + " unreadable";
  if (pedido.Documento() == nullptr) return "not well-formed";
  return Validar(*lido, pedido.Documento(), nullptr, campo != nullptr ? *campo : recusado);
}

std::string ConferenciaDFe::Esquema(xmlNodePtr elemento, const fs::path& xsd) {
  if (elemento == nullptr) return "nothing to check";
  EsquemaLido* lido = Lido(xsd);
  if (lido == nullptr) return "schema " + xsd.string() + " unreadable";
  std::string campo;
  return Validar(*lido, nullptr, elemento, campo);
}

// The signature of the signed document over its element `Id` reference: the digest of the
// referenced element (enveloped signature removed, canonical XML 1.0), the signature over the
// canonical SignedInfo with the certificate's key, and the certificate issued by the test CA.
// The document is read as if alone: the element `documento` of a tree read once (copied as the
// root of a document of its own), or its text `texto` read anew when the element is missing or
// the copy would differ. What is wrong, empty when nothing is.
std::string ConferenciaDFe::Assinatura(xmlNodePtr documento, const std::string& texto) {
  Arvore copia(documento != nullptr ? Sozinho(documento) : nullptr);
  Arvore avulso;
  xmlDocPtr doc = copia.doc;
  if (doc == nullptr && documento != nullptr && documento->parent != nullptr &&
      documento->parent->type == XML_DOCUMENT_NODE)
    doc = documento->doc;  // already the root of its own tree
  if (doc == nullptr) doc = avulso.doc = Ler(texto);
  if (doc == nullptr) return "not well-formed";
  const xmlNodePtr raiz = xmlDocGetRootElement(doc);
  const xmlNodePtr assinatura = Achar(raiz, "Signature");
  const xmlNodePtr info = Achar(assinatura != nullptr ? assinatura->children : nullptr, "SignedInfo");
  const xmlNodePtr referencia = Achar(info != nullptr ? info->children : nullptr, "Reference");
  if (info == nullptr || referencia == nullptr) return "no signature";
  const std::string uri = Atributo(referencia, "URI");
  const xmlNodePtr assinado = uri.starts_with("#") ? PorId(raiz, uri.substr(1)) : nullptr;
  if (assinado == nullptr) return "the reference names no element";
  const EVP_MD* resumo = Algoritmo(Atributo(Achar(referencia->children, "DigestMethod"), "Algorithm"));
  const EVP_MD* metodo = Algoritmo(Atributo(Achar(info->children, "SignatureMethod"), "Algorithm"));
  if (resumo == nullptr || metodo == nullptr) return "unknown algorithm";

  const std::string canonico = Canonico(doc, assinado, assinatura);
  unsigned char valor[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  EVP_Digest(canonico.data(), canonico.size(), valor, &tamanho, resumo, nullptr);
  if (std::string(reinterpret_cast<char*>(valor), tamanho) != DeBase64(Conteudo(Achar(referencia->children, "DigestValue"))))
    return "digest differs";

  std::string erro;
  const std::shared_ptr<CertificadoConferido> conferido =
      Conferido(DeBase64(Conteudo(Achar(assinatura->children, "X509Certificate"))), erro);
  if (conferido == nullptr) return erro;

  const std::string info_canonico = Canonico(doc, info, nullptr);
  const std::string assinatura_bytes = DeBase64(Conteudo(Achar(assinatura->children, "SignatureValue")));
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_PKEY* chave = X509_get0_pubkey(conferido->certificado.get());
  if (chave == nullptr || EVP_DigestVerifyInit(ctx.get(), nullptr, metodo, nullptr, chave) != 1 ||
      EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura_bytes.data()),
                       assinatura_bytes.size(), reinterpret_cast<const unsigned char*>(info_canonico.data()),
                       info_canonico.size()) != 1)
    return "signature value differs";
  return "";
}

// The certificate of those DER bytes with its chain to the test CA verified; null with what is
// wrong in `erro` when it is unreadable or not issued by the test CA. A certificate already
// verified is taken as it was read while the chain's validity lasts; any other is read and
// verified anew.
std::shared_ptr<ConferenciaDFe::CertificadoConferido> ConferenciaDFe::Conferido(const std::string& der,
                                                                               std::string& erro) {
  if (auto it = certificados_.find(der); it != certificados_.end() && std::time(nullptr) < it->second->valido_ate)
    return it->second;
  certificados_.erase(der);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  auto conferido = std::make_shared<CertificadoConferido>();
  conferido->certificado.reset(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  if (!conferido->certificado) {
    erro = "no certificate";
    return nullptr;
  }
  // The test CA is the same for every request of the process: read once.
  static X509_STORE* const confiaveis = [] {
    X509_STORE* store = X509_STORE_new();
    X509_STORE_load_file(store, (TestPkiDir() / "ca.pem").string().c_str());
    return store;
  }();
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> cadeia(X509_STORE_CTX_new(), X509_STORE_CTX_free);
  X509_STORE_CTX_init(cadeia.get(), confiaveis, conferido->certificado.get(), nullptr);
  if (X509_verify_cert(cadeia.get()) != 1) {
    erro = "certificate not issued by the trusted CA";
    return nullptr;
  }
  conferido->valido_ate = std::numeric_limits<std::time_t>::max();
  STACK_OF(X509)* elos = X509_STORE_CTX_get0_chain(cadeia.get());
  for (int i = 0; i < sk_X509_num(elos); ++i)
    conferido->valido_ate = std::min(conferido->valido_ate, Instante(X509_get0_notAfter(sk_X509_value(elos, i))));
  // Only the certificates of a few companies sign here: past a few dozen the ones kept are dropped.
  if (certificados_.size() >= 64) certificados_.clear();
  certificados_[der] = conferido;
  return conferido;
}

int ConferenciaDFe::DigitoDaChave(const std::string& chave43) {
  int soma = 0, peso = 2;
  for (size_t i = chave43.size(); i-- > 0;) {
    soma += (chave43[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

bool ConferenciaDFe::ChaveValida(const std::string& chave, bool cnpj_alfanumerico) {
  if (chave.size() != 44) return false;
  for (size_t i = 0; i < chave.size(); ++i) {
    const bool letra = cnpj_alfanumerico && i >= 6 && i < 18 && chave[i] >= 'A' && chave[i] <= 'Z';
    if (!letra && (chave[i] < '0' || chave[i] > '9')) return false;
  }
  return DigitoDaChave(chave.substr(0, 43)) == chave[43] - '0';
}

// ---- Records --------------------------------------------------------------------------------

namespace {

int AbrirParaGravar(const fs::path& arquivo) {
  return ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}


// Whether the process of that id still runs (one of another user counts as running).
bool ProcessoVivo(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

PastaDeRegistros::PastaDeRegistros(fs::path pasta)
    : pasta_(std::move(pasta)), proximo_nome_(pasta_ / ("proximo-" + std::to_string(::getpid()) + ".tmp")) {
  fs::create_directories(pasta_);
  // The file made ahead by an authority that was killed is nobody's any more.
  std::error_code erro;
  for (const auto& entrada : fs::directory_iterator(pasta_, erro)) {
    const std::string nome = entrada.path().filename().string();
    if (!nome.starts_with("proximo-") || !nome.ends_with(".tmp")) continue;
    const std::string pid = nome.substr(8, nome.size() - 12);
    if (SoDigitos(pid) && !ProcessoVivo(Numero(pid))) fs::remove(entrada.path(), erro);
  }
  fazedor_ = std::thread([this] { Fazer(); });
}

PastaDeRegistros::~PastaDeRegistros() {
  {
    std::lock_guard<std::mutex> trava(mutex_);
    fim_ = true;
  }
  mudou_.notify_all();
  fazedor_.join();
  if (proximo_ >= 0) {
    ::close(proximo_);
    std::error_code erro;
    fs::remove(Proximo(), erro);
  }
}

void PastaDeRegistros::Fazer() {
  std::unique_lock<std::mutex> trava(mutex_);
  for (;;) {
    mudou_.wait(trava, [this] { return pedido_ || fim_; });
    if (fim_) return;
    trava.unlock();
    const int fd = AbrirParaGravar(Proximo());
    trava.lock();
    proximo_ = fd;
    pedido_ = false;
    mudou_.notify_all();
  }
}

void PastaDeRegistros::Gravar(const std::string& nome, const std::string& xml) const {
  const fs::path arquivo = pasta_ / (nome + ".xml");
  int fd;
  {
    std::unique_lock<std::mutex> trava(mutex_);
    mudou_.wait(trava, [this] { return !pedido_; });
    fd = std::exchange(proximo_, -1);
  }
  if (fd < 0) fd = AbrirParaGravar(Proximo());
  if (fd < 0) throw std::runtime_error("cannot write " + Proximo().string());
  for (size_t escrito = 0; escrito < xml.size();) {
    const ssize_t n = ::write(fd, xml.data() + escrito, xml.size() - escrito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("cannot write " + Proximo().string());
    }
    escrito += static_cast<size_t>(n);
  }
  ::close(fd);
  std::error_code erro;
  fs::rename(Proximo(), arquivo, erro);
  if (erro) throw std::runtime_error("cannot write " + arquivo.string() + ": " + erro.message());
  {
    std::lock_guard<std::mutex> trava(mutex_);
    pedido_ = true;
  }
  mudou_.notify_all();
}

std::vector<std::pair<std::string, std::string>> PastaDeRegistros::Ler() const {
  std::vector<fs::path> arquivos;
  for (const auto& entrada : fs::directory_iterator(pasta_))
    if (entrada.path().extension() == ".xml") arquivos.push_back(entrada.path());
  std::sort(arquivos.begin(), arquivos.end());
  std::vector<std::pair<std::string, std::string>> registros;
  for (const fs::path& arquivo : arquivos) registros.emplace_back(arquivo.stem().string(), ReadFileBytes(arquivo));
  return registros;
}

void PastaDeRegistros::Carregar(
    const std::function<void(const std::string&, const std::string&)>& registrar) const {
  for (const auto& [nome, xml] : Ler()) {
    try {
      registrar(nome, xml);
    } catch (const std::exception& e) {
      throw std::runtime_error((pasta_ / (nome + ".xml")).string() + ": " + e.what());
    }
  }
}

std::string NumeradorDeProtocolos::Novo() {
  char ano[8];
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(ano, sizeof ano, "%y", &tm);
  return prefixo_ + std::string(ano) + Preencher(std::to_string(++emitidos_), 10);
}

}  // namespace orvo::testing
