#include "tests/support/homologacao_nfe.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

namespace orvo::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNamespace = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kVerAplic = "ORVO-HOM-1.0";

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

// A record of the folder, written whole under another name first, so a crash never leaves half a
// record (a file of another name, which the folder's reading passes over).
void GravarInteiro(const fs::path& arquivo, const std::string& xml) {
  WriteFileBytes(fs::path(arquivo.string() + ".tmp"), xml);
  fs::rename(arquivo.string() + ".tmp", arquivo);
}

// The 44 digits of the first `Id="NFe<key>"`; empty when there is none.
std::string ChaveDoId(const std::string& nfe) {
  static const std::string abertura = "Id=\"NFe";
  for (size_t i = nfe.find(abertura); i != std::string::npos; i = nfe.find(abertura, i + 1)) {
    const size_t inicio = i + abertura.size();
    if (inicio + 45 > nfe.size() || nfe[inicio + 44] != '"') continue;
    const std::string chave = nfe.substr(inicio, 44);
    if (std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; })) return chave;
  }
  return "";
}

std::string Elemento(const std::string& xml, const std::string& nome) {
  RecordedRequest r;
  r.body = xml;
  return TaxServiceStandIn::Payload(r, nome);
}

std::string Tag(const std::string& nome, const std::string& valor) { return "<" + nome + ">" + valor + "</" + nome + ">"; }

std::string Resultado(const std::string& wsdl, const std::string& corpo) {
  return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl + "\">" + corpo + "</nfeResultMsg>";
}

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

// ---- Checks in the process: schema and XML signature ------------------------------------------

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

bool Nome(xmlNodePtr n, const char* nome) {
  return n != nullptr && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nome) == 0;
}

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

struct HomologacaoNFe::Lido {
  explicit Lido(std::string texto) : texto(std::move(texto)), doc(this->texto.empty() ? nullptr : Ler(this->texto)) {}
  xmlNodePtr Raiz() const { return doc.doc != nullptr ? xmlDocGetRootElement(doc.doc) : nullptr; }
  // The elements of that local name in the tree, in order, when they are as many as the texts of
  // that element found in the request (`esperados`); otherwise none (nulls), and each is read
  // from its text.
  std::vector<xmlNodePtr> Elementos(const char* nome, size_t esperados) const {
    std::vector<xmlNodePtr> achados;
    if (xmlNodePtr raiz = Raiz()) Todos(raiz, nome, achados);
    if (achados.size() != esperados) achados.assign(esperados, nullptr);
    return achados;
  }
  std::string texto;
  Arvore doc;
};

struct HomologacaoNFe::CertificadoConferido {
  std::unique_ptr<X509, decltype(&X509_free)> certificado{nullptr, X509_free};
  std::time_t valido_ate = 0;  // the earliest end of validity along the chain
};

// The payload against the schema file: what is wrong, empty when nothing is. The schemas are
// read once, each with the validation context it keeps.
std::string HomologacaoNFe::ConferirEsquema(const Lido& pedido, const fs::path& xsd) {
  if (pedido.texto.empty()) return "nothing to check";
  EsquemaLido& lido = esquemas_lidos_[xsd.string()];
  if (lido.esquema == nullptr) {
    xmlSchemaParserCtxtPtr leitor = xmlSchemaNewParserCtxt(xsd.string().c_str());
    lido.esquema = xmlSchemaParse(leitor);
    xmlSchemaFreeParserCtxt(leitor);
    if (lido.esquema == nullptr) return "schema " + xsd.string() + " unreadable";
    lido.validador = xmlSchemaNewValidCtxt(lido.esquema);
  }
  if (pedido.doc.doc == nullptr) return "not well-formed";
  std::string erros;
  xmlSchemaSetValidStructuredErrors(
      lido.validador, [](void* destino, xmlError* erro) { *static_cast<std::string*>(destino) += erro->message; },
      &erros);
  const int r = xmlSchemaValidateDoc(lido.validador, pedido.doc.doc);
  xmlSchemaSetValidStructuredErrors(lido.validador, nullptr, nullptr);
  return r == 0 ? "" : erros.empty() ? "invalid" : erros;
}

// The signature of the signed document over its element `Id` reference: the digest of the
// referenced element (enveloped signature removed, canonical XML 1.0), the signature over the
// canonical SignedInfo with the certificate's key, and the certificate issued by the test CA.
// The document is read as if alone: the element `documento` of a tree read once (copied as the
// root of a document of its own), or its text `texto` read anew when the element is missing or
// the copy would differ. What is wrong, empty when nothing is.
std::string HomologacaoNFe::ConferirAssinatura(xmlNodePtr documento, const std::string& texto) {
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
std::shared_ptr<HomologacaoNFe::CertificadoConferido> HomologacaoNFe::Conferido(const std::string& der,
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

const std::vector<std::string>& HomologacaoNFe::Servicos() {
  static const std::vector<std::string> servicos = {
      "NfeStatusServico",    "NfeAutorizacao",         "NfeRetAutorizacao",  "NfeConsultaProtocolo",
      "RecepcaoEvento",      "NfeInutilizacao",        "NfeConsultaCadastro", "NFeDistribuicaoDFe",
      "AdministrarCSCNFCe"};
  return servicos;
}

HomologacaoNFe::HomologacaoNFe(TaxServiceStandIn& sefaz, fs::path pasta)
    : HomologacaoNFe(sefaz, std::move(pasta), SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02",
                     SharedDataDir() / "schemas" / "nfe" / "PL_010_V1.30_full") {}

HomologacaoNFe::HomologacaoNFe(TaxServiceStandIn& sefaz, fs::path pasta, fs::path esquemas, fs::path esquemas_eventos)
    : sefaz_(sefaz), pasta_(std::move(pasta)), esquemas_(std::move(esquemas)),
      esquemas_eventos_(std::move(esquemas_eventos)) {
  fs::create_directories(pasta_);
  Carregar();
  auto servico = [this](std::string (HomologacaoNFe::*atender)(const RecordedRequest&)) {
    return std::vector<TaxServiceStandIn::ScriptedReply>{[this, atender](const RecordedRequest& r) {
      std::lock_guard<std::mutex> lock(mutex_);
      return (this->*atender)(r);
    }};
  };
  sefaz_.KeepConnections();
  sefaz_.ReplyScripted("/NfeStatusServico", servico(&HomologacaoNFe::Status));
  sefaz_.ReplyScripted("/NfeAutorizacao", servico(&HomologacaoNFe::Autorizacao));
  sefaz_.ReplyScripted("/NfeRetAutorizacao", servico(&HomologacaoNFe::RetAutorizacao));
  sefaz_.ReplyScripted("/NfeConsultaProtocolo", servico(&HomologacaoNFe::ConsultaProtocolo));
  sefaz_.ReplyScripted("/RecepcaoEvento", servico(&HomologacaoNFe::Evento));
  sefaz_.ReplyScripted("/NfeInutilizacao", servico(&HomologacaoNFe::Inutilizar));
  sefaz_.ReplyScripted("/NfeConsultaCadastro", servico(&HomologacaoNFe::ConsultaCadastro));
  sefaz_.ReplyScripted("/NFeDistribuicaoDFe", servico(&HomologacaoNFe::Distribuicao));
  sefaz_.ReplyScripted("/AdministrarCSCNFCe", servico(&HomologacaoNFe::AdministrarCSC));
}

HomologacaoNFe::~HomologacaoNFe() {
  // The stand-in stops calling the services first.
  CannedResponse fora_do_ar;
  fora_do_ar.status = 503;
  fora_do_ar.reason = "Service Unavailable";
  for (const std::string& servico : Servicos()) sefaz_.Reply("/" + servico, fora_do_ar);
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [arquivo, lido] : esquemas_lidos_) {
    if (lido.validador != nullptr) xmlSchemaFreeValidCtxt(lido.validador);
    if (lido.esquema != nullptr) xmlSchemaFree(lido.esquema);
  }
}

std::string HomologacaoNFe::Url(const std::string& servico) const { return sefaz_.Url("/" + servico); }

std::string HomologacaoNFe::ListaDeServicos() const {
  const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE",
                       "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO", "SVC-AN", "SVC-RS", "AN", "SVRS"};
  const std::pair<const char*, const char*> servicos[] = {
      {"NfeStatusServico_4.00", "NfeStatusServico"},       {"NfeAutorizacao_4.00", "NfeAutorizacao"},
      {"NfeRetAutorizacao_4.00", "NfeRetAutorizacao"},     {"NfeConsultaProtocolo_4.00", "NfeConsultaProtocolo"},
      {"NfeInutilizacao_4.00", "NfeInutilizacao"},         {"NfeConsultaCadastro_2.00", "NfeConsultaCadastro"},
      {"RecepcaoEvento_1.00", "RecepcaoEvento"},           {"EventoEPEC_1.00", "RecepcaoEvento"},
      {"AdministrarCSCNFCe_1.00", "AdministrarCSCNFCe"},   {"NFeDistribuicaoDFe_1.01", "NFeDistribuicaoDFe"}};
  std::string ini;
  for (const char* modelo : {"NFe", "NFCe"})
    for (const char* uf : ufs)
      for (const char* ambiente : {"P", "H"}) {
        ini += std::string("[") + modelo + "_" + uf + "_" + ambiente + "]\r\n";
        if (std::string(modelo) == "NFCe")
          ini += "URL-QRCode=" + sefaz_.HttpUrl("/NFCe/QRCode") + "\r\nURL-ConsultaNFCe=" +
                 sefaz_.HttpUrl("/NFCe/Consulta") + "\r\n";
        for (const auto& [chave, servico] : servicos) ini += std::string(chave) + "=" + Url(servico) + "\r\n";
      }
  return ini;
}

int HomologacaoNFe::DigitoDaChave(const std::string& chave43) {
  int soma = 0, peso = 2;
  for (size_t i = chave43.size(); i-- > 0;) {
    soma += (chave43[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

std::string AgoraEmBrasilia() {
  const std::time_t t = std::time(nullptr) - 3 * 3600;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char texto[32];
  std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S-03:00", &tm);
  return texto;
}

// The authority's clock, in Brasília time (UTC-3), whatever the host's zone.
std::string HomologacaoNFe::Agora() const { return AgoraEmBrasilia(); }

std::string HomologacaoNFe::NovoProtocolo() {
  char ano[8];
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  std::strftime(ano, sizeof ano, "%y", &tm);
  return "135" + std::string(ano) + Preencher(std::to_string(++protocolos_), 10);
}

// ---- Records --------------------------------------------------------------------------------

void HomologacaoNFe::Carregar() {
  std::vector<fs::path> arquivos;
  for (const auto& entrada : fs::directory_iterator(pasta_))
    if (entrada.path().extension() == ".xml") arquivos.push_back(entrada.path());
  std::sort(arquivos.begin(), arquivos.end());
  for (const fs::path& arquivo : arquivos) {
    const std::string nome = arquivo.stem().string();
    const std::string xml = ReadFileBytes(arquivo);
    if (nome.starts_with("recibo-")) {
      recibos_[nome.substr(7)] = xml;
      ++recibos_emitidos_;
    } else if (const size_t traco = nome.find('-'); traco != std::string::npos) {
      Registrar(nome.substr(traco + 1), xml);
    }
  }
  protocolos_ = static_cast<long>(distribuicao_.size());
}

void HomologacaoNFe::Guardar(const std::string& tipo, const std::string& xml) {
  const std::string nsu = Preencher(std::to_string(distribuicao_.size() + 1), 15);
  GravarInteiro(pasta_ / (nsu + "-" + tipo + ".xml"), xml);
  Registrar(tipo, xml);
}

void HomologacaoNFe::Registrar(const std::string& tipo, const std::string& xml) {
  if (tipo == "procNFe") {
    Documento d;
    d.nfe = Elemento(xml, "NFe");
    d.protocolo = Elemento(xml, "protNFe");
    d.chave = Valor(d.protocolo, "chNFe");
    d.nProt = Valor(d.protocolo, "nProt");
    d.dhRecbto = Valor(d.protocolo, "dhRecbto");
    numeros_[{Valor(Elemento(d.nfe, "emit"), "CNPJ"), Valor(d.nfe, "mod"), Valor(d.nfe, "serie"),
              Numero(Valor(d.nfe, "nNF"))}] = d.chave;
    documentos_[d.chave] = d;
    distribuicao_.emplace_back("procNFe_v4.00.xsd", xml);
  } else if (tipo == "procEventoNFe") {
    const std::string chave = Valor(Elemento(xml, "infEvento"), "chNFe");
    Documento& d = documentos_[chave];
    d.eventos.push_back(xml);
    if (Valor(xml, "tpEvento") == "110111") d.cancelada = true;
    distribuicao_.emplace_back("procEventoNFe_v1.00.xsd", xml);
  } else if (tipo == "procInutNFe") {
    const std::string inf = Elemento(xml, "infInut");
    inutilizacoes_.push_back({Valor(inf, "CNPJ"), Valor(inf, "mod"), Valor(inf, "serie"), Numero(Valor(inf, "nNFIni")),
                              Numero(Valor(inf, "nNFFin"))});
    distribuicao_.emplace_back("", xml);  // a voiding is no document of the distribution
  }
}

// ---- Services -------------------------------------------------------------------------------

std::string HomologacaoNFe::Status(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "consStatServ");
  int cStat = 107;
  std::string xMotivo = "Servico em Operacao";
  if (!ConferirEsquema(Lido(pedido), esquemas_ / "consStatServ_v4.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  }
  return Resultado("NFeStatusServico4", "<retConsStatServ xmlns=\"" + std::string(kNamespace) +
                                            "\" versao=\"4.00\">" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                            Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                            Tag("cUF", Valor(pedido, "cUF").empty() ? "35" : Valor(pedido, "cUF")) +
                                            Tag("dhRecbto", Agora()) + (cStat == 107 ? Tag("tMed", "1") : "") +
                                            "</retConsStatServ>");
}

std::string HomologacaoNFe::ProtocoloDe(const std::string& nfe, bool assinatura_ok) {
  const std::string chave = ChaveDoId(nfe);
  const std::string ide = Elemento(nfe, "ide");
  const std::string cnpj = Valor(Elemento(nfe, "emit"), "CNPJ");
  const std::string modelo = Valor(ide, "mod"), serie = Valor(ide, "serie");
  const long nNF = Numero(Valor(ide, "nNF"));
  int cStat = 100;
  std::string xMotivo = "Autorizado o uso da NF-e";
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 100) cStat = codigo, xMotivo = std::move(motivo);
  };
  if (!assinatura_ok) recusar(297, "Rejeicao: Assinatura difere do calculado");
  if (Valor(ide, "tpAmb") != "2") recusar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
  if (chave.size() != 44 || DigitoDaChave(chave.substr(0, 43)) != chave[43] - '0')
    recusar(253, "Rejeicao: Digito Verificador da chave de acesso composta invalida");
  if (chave.size() == 44 &&
      (chave.substr(0, 2) != Valor(ide, "cUF") || chave.substr(6, 14) != Preencher(cnpj, 14) ||
       chave.substr(20, 2) != modelo || chave.substr(22, 3) != Preencher(serie, 3) ||
       chave.substr(25, 9) != Preencher(Valor(ide, "nNF"), 9) || chave.substr(35, 8) != Preencher(Valor(ide, "cNF"), 8)))
    recusar(502, "Rejeicao: Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos campos correspondentes");
  if (auto d = documentos_.find(chave); d != documentos_.end() && !d->second.nProt.empty())
    recusar(204, "Rejeicao: Duplicidade de NF-e [nProt:" + d->second.nProt + "][dhAut:" + d->second.dhRecbto + "]");
  if (auto n = numeros_.find({cnpj, modelo, serie, nNF}); n != numeros_.end() && n->second != chave)
    recusar(539, "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso [chNFe:" + n->second + "]");
  for (const Inutilizacao& i : inutilizacoes_)
    if (i.cnpj == cnpj && i.modelo == modelo && Numero(i.serie) == Numero(serie) && nNF >= i.inicio && nNF <= i.fim)
      recusar(206, "Rejeicao: NF-e ja esta inutilizada na Base de dados da SEFAZ");

  const std::string dhRecbto = Agora();
  const std::string nProt = cStat == 100 ? NovoProtocolo() : "";
  const std::string digVal = Valor(nfe, "DigestValue");
  const std::string protocolo =
      "<protNFe versao=\"4.00\"><infProt>" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) + Tag("chNFe", chave) +
      Tag("dhRecbto", dhRecbto) + (nProt.empty() ? "" : Tag("nProt", nProt)) +
      (digVal.empty() ? "" : Tag("digVal", digVal)) + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
      "</infProt></protNFe>";
  if (cStat == 100)
    Guardar("procNFe", "<nfeProc xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + nfe + protocolo +
                           "</nfeProc>");
  return protocolo;
}

std::string HomologacaoNFe::Autorizacao(const RecordedRequest& r) {
  const std::vector<std::string> nfes = TaxServiceStandIn::Payloads(r, "NFe");
  const std::string cUF = nfes.empty() ? "35" : Valor(nfes[0], "cUF");
  const Lido lote(TaxServiceStandIn::Payload(r, "enviNFe"));
  const bool sincrono = Valor(lote.texto, "indSinc") == "1";
  int cStat = 104;
  std::string xMotivo = "Lote processado", miolo;
  if (!ConferirEsquema(lote, esquemas_ / "enviNFe_v4.00.xsd").empty()) {
    cStat = 225, xMotivo = "Rejeicao: Falha no Schema XML do lote de NFe";
  } else if (sincrono && nfes.size() > 1) {
    cStat = 452, xMotivo = "Rejeicao: Solicitada resposta sincrona para Lote com mais de uma NF-e (indSinc=1)";
  } else {
    std::string protocolos;
    const std::vector<xmlNodePtr> arvores = lote.Elementos("NFe", nfes.size());
    for (size_t i = 0; i < nfes.size(); ++i) {
      protocolos += ProtocoloDe(nfes[i], ConferirAssinatura(arvores[i], nfes[i]).empty());
    }
    if (sincrono) {
      miolo = protocolos;
    } else {
      const std::string recibo = Preencher(cUF, 2) + "1" + Preencher(std::to_string(++recibos_emitidos_), 12);
      GravarInteiro(pasta_ / ("recibo-" + recibo + ".xml"), protocolos);
      recibos_[recibo] = protocolos;
      cStat = 103, xMotivo = "Lote recebido com sucesso";
      miolo = "<infRec>" + Tag("nRec", recibo) + Tag("tMed", "1") + "</infRec>";
    }
  }
  return Resultado("NFeAutorizacao4", "<retEnviNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" +
                                          Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
                                          Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                          Tag("cUF", cUF) + Tag("dhRecbto", Agora()) + miolo + "</retEnviNFe>");
}

std::string HomologacaoNFe::RetAutorizacao(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "consReciNFe");
  const std::string recibo = Valor(pedido, "nRec");
  int cStat = 104;
  std::string xMotivo = "Lote processado", protocolos;
  if (!ConferirEsquema(Lido(pedido), esquemas_ / "consReciNFe_v4.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (auto it = recibos_.find(recibo); it == recibos_.end()) {
    cStat = 106, xMotivo = "Lote nao localizado";
  } else {
    protocolos = it->second;
  }
  return Resultado("NFeRetAutorizacao4",
                   "<retConsReciNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + Tag("tpAmb", "2") +
                       Tag("verAplic", kVerAplic) + Tag("nRec", SoDigitos(recibo) ? recibo : std::string(15, '0')) +
                       Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                       Tag("cUF", recibo.size() >= 2 ? recibo.substr(0, 2) : "35") + Tag("dhRecbto", Agora()) +
                       protocolos + "</retConsReciNFe>");
}

std::string HomologacaoNFe::ConsultaProtocolo(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "consSitNFe");
  const std::string chave = Valor(pedido, "chNFe");
  int cStat = 217;
  std::string xMotivo = "Rejeicao: NF-e nao consta na base de dados da SEFAZ", miolo;
  if (!ConferirEsquema(Lido(pedido), esquemas_ / "consSitNFe_v4.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (chave.size() != 44 || DigitoDaChave(chave.substr(0, 43)) != chave[43] - '0') {
    cStat = 236, xMotivo = "Rejeicao: Chave de Acesso invalida (Digito Verificador)";
  } else if (auto it = documentos_.find(chave); it != documentos_.end() && !it->second.nProt.empty()) {
    const Documento& d = it->second;
    cStat = d.cancelada ? 101 : 100;
    xMotivo = d.cancelada ? "Cancelamento de NF-e homologado" : "Autorizado o uso da NF-e";
    miolo = d.protocolo;
    for (const std::string& evento : d.eventos) miolo += evento;
  }
  return Resultado("NFeConsultaProtocolo4",
                   "<retConsSitNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + Tag("tpAmb", "2") +
                       Tag("verAplic", kVerAplic) + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                       Tag("cUF", chave.size() >= 2 ? chave.substr(0, 2) : "35") + Tag("dhRecbto", Agora()) +
                       Tag("chNFe", chave) + miolo + "</retConsSitNFe>");
}

std::string HomologacaoNFe::RetEventoDe(const std::string& evento, bool assinatura_ok) {
  const std::string inf = Elemento(evento, "infEvento");
  const std::string chave = Valor(inf, "chNFe"), tpEvento = Valor(inf, "tpEvento"), nSeq = Valor(inf, "nSeqEvento");
  int cStat = 135;
  std::string xMotivo = "Evento registrado e vinculado a NF-e";
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 135) cStat = codigo, xMotivo = std::move(motivo);
  };
  auto documento = documentos_.find(chave);
  const bool conhecida = documento != documentos_.end() && !documento->second.nProt.empty();
  if (!assinatura_ok) recusar(297, "Rejeicao: Assinatura difere do calculado");
  if (Valor(inf, "tpAmb") != "2") recusar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
  if (chave.size() != 44 || DigitoDaChave(chave.substr(0, 43)) != chave[43] - '0')
    recusar(236, "Rejeicao: Chave de Acesso invalida (Digito Verificador)");
  if (!conhecida) recusar(217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ");
  if (conhecida) {
    const Documento& d = documento->second;
    for (const std::string& registrado : d.eventos)
      if (Valor(registrado, "tpEvento") == tpEvento && Numero(Valor(registrado, "nSeqEvento")) == Numero(nSeq))
        recusar(573, "Rejeicao: Duplicidade de Evento");
    if (d.cancelada) recusar(218, "Rejeicao: NF-e ja esta cancelada na base de dados da SEFAZ");
    if (tpEvento == "110111" && Valor(Elemento(inf, "detEvento"), "nProt") != d.nProt)
      recusar(222, "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado");
  }
  const std::string nProt = cStat == 135 ? NovoProtocolo() : "";
  const std::string resposta =
      "<retEvento versao=\"1.00\"><infEvento>" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
      Tag("cOrgao", Valor(inf, "cOrgao")) + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
      (SoDigitos(chave) && chave.size() == 44 ? Tag("chNFe", chave) : "") +
      (cStat == 135 ? Tag("tpEvento", tpEvento) + Tag("xEvento", Valor(inf, "descEvento")) + Tag("nSeqEvento", nSeq) +
                          Tag("dhRegEvento", Agora()) + Tag("nProt", nProt)
                    : Tag("dhRegEvento", Agora())) +
      "</infEvento></retEvento>";
  if (cStat == 135)
    Guardar("procEventoNFe", "<procEventoNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"1.00\">" + evento +
                                 resposta + "</procEventoNFe>");
  return resposta;
}

std::string HomologacaoNFe::Evento(const RecordedRequest& r) {
  const Lido lote(TaxServiceStandIn::Payload(r, "envEvento"));
  const std::string& pedido = lote.texto;
  int cStat = 128;
  std::string xMotivo = "Lote de Evento Processado", itens, cOrgao = "35";
  if (!ConferirEsquema(lote, esquemas_eventos_ / "envEvento_v1.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else {
    const std::vector<std::string> eventos = TaxServiceStandIn::Payloads(r, "evento");
    const std::vector<xmlNodePtr> arvores = lote.Elementos("evento", eventos.size());
    for (size_t i = 0; i < eventos.size(); ++i) {
      cOrgao = Valor(eventos[i], "cOrgao");
      itens += RetEventoDe(eventos[i], ConferirAssinatura(arvores[i], eventos[i]).empty());
    }
  }
  return Resultado("NFeRecepcaoEvento4", "<retEnvEvento xmlns=\"" + std::string(kNamespace) + "\" versao=\"1.00\">" +
                                             Tag("idLote", SoDigitos(Valor(pedido, "idLote")) ? Valor(pedido, "idLote") : "0") +
                                             Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) + Tag("cOrgao", cOrgao) +
                                             Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) + itens +
                                             "</retEnvEvento>");
}

std::string HomologacaoNFe::Inutilizar(const RecordedRequest& r) {
  const Lido lido(TaxServiceStandIn::Payload(r, "inutNFe"));
  const std::string& pedido = lido.texto;
  const std::string inf = Elemento(pedido, "infInut");
  const std::string cnpj = Valor(inf, "CNPJ"), modelo = Valor(inf, "mod"), serie = Valor(inf, "serie");
  const long inicio = Numero(Valor(inf, "nNFIni")), fim = Numero(Valor(inf, "nNFFin"));
  int cStat = 102;
  std::string xMotivo = "Inutilizacao de numero homologado";
  auto recusar = [&](int codigo, std::string motivo) {
    if (cStat == 102) cStat = codigo, xMotivo = std::move(motivo);
  };
  if (!ConferirEsquema(lido, esquemas_ / "inutNFe_v4.00.xsd").empty())
    recusar(215, "Rejeicao: Falha no schema XML");
  if (!ConferirAssinatura(lido.Raiz(), pedido).empty())
    recusar(297, "Rejeicao: Assinatura difere do calculado");
  if (Valor(inf, "tpAmb") != "2") recusar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
  for (const auto& [numero, chave] : numeros_)
    if (std::get<0>(numero) == cnpj && std::get<1>(numero) == modelo && Numero(std::get<2>(numero)) == Numero(serie) &&
        std::get<3>(numero) >= inicio && std::get<3>(numero) <= fim)
      recusar(241, "Rejeicao: Um numero da faixa ja foi utilizado");
  for (const Inutilizacao& i : inutilizacoes_)
    if (i.cnpj == cnpj && i.modelo == modelo && Numero(i.serie) == Numero(serie) && inicio <= i.fim && fim >= i.inicio)
      recusar(256, "Rejeicao: Uma NF-e da faixa ja esta inutilizada na Base de dados da SEFAZ");
  const std::string nProt = cStat == 102 ? NovoProtocolo() : "";
  const std::string resposta =
      "<retInutNFe versao=\"4.00\"><infInut>" + Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) +
      Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) + Tag("cUF", Valor(inf, "cUF")) +
      Tag("ano", Valor(inf, "ano")) + Tag("CNPJ", cnpj) + Tag("mod", modelo) + Tag("serie", serie) +
      Tag("nNFIni", Valor(inf, "nNFIni")) + Tag("nNFFin", Valor(inf, "nNFFin")) + Tag("dhRecbto", Agora()) +
      (nProt.empty() ? "" : Tag("nProt", nProt)) + "</infInut></retInutNFe>";
  if (cStat == 102)
    Guardar("procInutNFe", "<ProcInutNFe xmlns=\"" + std::string(kNamespace) + "\" versao=\"4.00\">" + pedido +
                               resposta + "</ProcInutNFe>");
  std::string comNamespace = resposta;
  comNamespace.insert(std::string("<retInutNFe").size(), " xmlns=\"" + std::string(kNamespace) + "\"");
  return Resultado("NFeInutilizacao4", comNamespace);
}

std::string HomologacaoNFe::ConsultaCadastro(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "ConsCad");
  const std::string uf = Valor(pedido, "UF");
  std::string documento;
  for (const char* campo : {"CNPJ", "CPF", "IE"})
    if (!Valor(pedido, campo).empty()) documento = Tag(campo, Valor(pedido, campo));
  int cStat = 111;
  std::string xMotivo = "Consulta cadastro com uma ocorrencia", cadastro;
  if (!ConferirEsquema(Lido(pedido), esquemas_eventos_ / "consCad_v2.00.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else {
    const std::string ie = Valor(pedido, "IE").empty() ? "110042490114" : Valor(pedido, "IE");
    const std::string identificacao = Valor(pedido, "IE").empty() ? documento : Tag("CNPJ", "11222333000181");
    cadastro = "<infCad>" + Tag("IE", ie) + identificacao + Tag("UF", uf) + Tag("cSit", "1") + Tag("indCredNFe", "1") +
               Tag("indCredCTe", "4") + Tag("xNome", "EMPRESA DE HOMOLOGACAO") + "</infCad>";
  }
  return Resultado("CadConsultaCadastro4", "<retConsCad xmlns=\"" + std::string(kNamespace) +
                                               "\" versao=\"2.00\"><infCons>" + Tag("verAplic", kVerAplic) +
                                               Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
                                               Tag("UF", uf) + documento + Tag("dhCons", Agora()) +
                                               Tag("cUF", "35") + cadastro + "</infCons></retConsCad>");
}

std::string HomologacaoNFe::Distribuicao(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "distDFeInt");
  int cStat = 137;
  std::string xMotivo = "Nenhum documento localizado", lote;
  const long maximo = static_cast<long>(distribuicao_.size());
  long ultimo = 0;
  auto incluir = [&](long nsu) {
    const auto& [esquema, xml] = distribuicao_[static_cast<size_t>(nsu - 1)];
    if (esquema.empty()) return;
    lote += "<docZip NSU=\"" + Preencher(std::to_string(nsu), 15) + "\" schema=\"" + esquema + "\">" +
            Base64(Gzip(xml)) + "</docZip>";
  };
  if (!ConferirEsquema(Lido(pedido), esquemas_eventos_ / "distDFeInt_v1.01.xsd").empty()) {
    cStat = 215, xMotivo = "Rejeicao: Falha no schema XML";
  } else if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (const std::string nsu = Valor(Elemento(pedido, "consNSU"), "NSU"); !nsu.empty()) {
    ultimo = Numero(nsu);
    if (ultimo >= 1 && ultimo <= maximo) incluir(ultimo);
  } else if (const std::string chave = Valor(Elemento(pedido, "consChNFe"), "chNFe"); !chave.empty()) {
    for (long i = 1; i <= maximo; ++i)
      if (distribuicao_[static_cast<size_t>(i - 1)].first == "procNFe_v4.00.xsd" &&
          Valor(Elemento(distribuicao_[static_cast<size_t>(i - 1)].second, "protNFe"), "chNFe") == chave)
        incluir(ultimo = i);
  } else {
    ultimo = std::max(0L, Numero(Valor(Elemento(pedido, "distNSU"), "ultNSU")));
    // At most 50 documents an answer, as the authority sends them.
    for (int dados = 0; ultimo < maximo && dados < 50;) {
      ++ultimo;
      if (!distribuicao_[static_cast<size_t>(ultimo - 1)].first.empty()) ++dados;
      incluir(ultimo);
    }
  }
  if (!lote.empty()) cStat = 138, xMotivo = "Documento localizado";
  return "<nfeDistDFeInteresseResponse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\">"
         "<nfeDistDFeInteresseResult><retDistDFeInt xmlns=\"" + std::string(kNamespace) + "\" versao=\"1.01\">" +
         Tag("tpAmb", "2") + Tag("verAplic", kVerAplic) + Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) +
         Tag("dhResp", Agora()) + Tag("ultNSU", Preencher(std::to_string(ultimo), 15)) +
         Tag("maxNSU", Preencher(std::to_string(maximo), 15)) +
         (lote.empty() ? "" : "<loteDistDFeInt>" + lote + "</loteDistDFeInt>") +
         "</retDistDFeInt></nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse>";
}

std::string HomologacaoNFe::AdministrarCSC(const RecordedRequest& r) {
  const std::string pedido = TaxServiceStandIn::Payload(r, "admCscNFCe");
  const std::string indOp = Valor(pedido, "indOp"), raiz = Valor(pedido, "raizCNPJ");
  int cStat = 150;
  std::string xMotivo = "Consulta de CSC realizada com sucesso", dados;
  std::string& ativo = cscs_[raiz];
  if (ativo.empty()) ativo = "000001";
  if (Valor(pedido, "tpAmb") != "2") {
    cStat = 252, xMotivo = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
  } else if (indOp == "2") {
    ativo = Preencher(std::to_string(Numero(ativo) + 1), 6);
    cStat = 151, xMotivo = "Novo CSC gerado com sucesso";
  } else if (indOp == "3") {
    if (Valor(Elemento(pedido, "dadosCsc"), "idCsc") != ativo) {
      cStat = 464, xMotivo = "Rejeicao: CSC informado nao confere com o CSC ativo";
    } else {
      cStat = 152, xMotivo = "CSC revogado com sucesso";
    }
  }
  if (cStat >= 150 && cStat <= 152)
    dados = "<dadosCsc>" + Tag("idCsc", ativo) + Tag("codigoCsc", "HOMOLOGACAO" + raiz + ativo) + "</dadosCsc>";
  return "<admCscNFCeResult xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\"><retAdmCscNFCe xmlns=\"" +
         std::string(kNamespace) + "\" versao=\"1.00\">" + Tag("tpAmb", "2") + Tag("indOp", indOp) +
         Tag("cStat", std::to_string(cStat)) + Tag("xMotivo", xMotivo) + dados + "</retAdmCscNFCe></admCscNFCeResult>";
}

}  // namespace orvo::testing
