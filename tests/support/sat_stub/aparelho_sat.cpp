// tests/support/sat_stub/aparelho_sat.cpp — the SAT device the library plays beside its register
// (aparelho_sat.h): every call with an activation code checks it; a sale's data is checked
// (association with the commercial application, issuer, items, payments) and its CF-e built with
// the device's numbering, values computed, signed with the issuer's key; the last sale is
// cancelled within its time, once; the status and the log are answered from its state. The state
// (numbering, last sale, log) is kept in the folder, so numbers keep rising across restarts of
// the program that loads it.
#include "tests/support/sat_stub/aparelho_sat.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::testing::sat_teste {

namespace {

namespace fs = std::filesystem;

// ---- The folder, its files and the clock ----------------------------------------------------

fs::path PastaDaBiblioteca() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PastaDaBiblioteca), &info) == 0 || info.dli_fname == nullptr) return {};
  return fs::path(info.dli_fname).parent_path();
}

std::string Ler(const fs::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
}

// Written whole under another name, then renamed: a reader never meets half a file. Readable by
// the device's user alone.
void Gravar(const fs::path& arquivo, const std::string& conteudo) {
  const fs::path temporario = arquivo.string() + ".novo";
  {
    std::ofstream saida(temporario, std::ios::binary | std::ios::trunc);
    saida << conteudo;
  }
  fs::permissions(temporario, fs::perms::owner_read | fs::perms::owner_write);
  fs::rename(temporario, arquivo);
}

using Registro = std::map<std::string, std::string>;

Registro LerRegistro(const fs::path& arquivo) {
  Registro r;
  const std::string texto = Ler(arquivo);
  for (size_t inicio = 0; inicio < texto.size();) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const size_t igual = linha.find('=');
    if (igual != std::string::npos && !linha.empty() && linha[0] != '[' && linha[0] != '#')
      r[linha.substr(0, igual)] = linha.substr(igual + 1);
    inicio = fim + 1;
  }
  return r;
}

void GravarRegistro(const fs::path& arquivo, const Registro& r) {
  std::string texto;
  for (const auto& [chave, valor] : r) texto += chave + "=" + valor + "\n";
  Gravar(arquivo, texto);
}

// One call at a time on the device, also across processes.
class Trava {
 public:
  explicit Trava(const fs::path& pasta) : fd_(::open((pasta / ".trava").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~Trava() {
    if (fd_ >= 0) ::close(fd_);
  }
  Trava(const Trava&) = delete;
  Trava& operator=(const Trava&) = delete;

 private:
  int fd_;
};

std::time_t Agora() {
  const char* adiantamento = std::getenv(kVariavelAdiantamento);
  return std::time(nullptr) + (adiantamento != nullptr ? std::strtol(adiantamento, nullptr, 10) : 0);
}

std::string Formatar(std::time_t instante, const char* formato) {
  std::tm local{};
  localtime_r(&instante, &local);
  char texto[32];
  std::strftime(texto, sizeof texto, formato, &local);
  return texto;
}

// ---- A document as a tree, written in its canonical form -------------------------------------

struct No {
  std::string nome;
  std::vector<std::pair<std::string, std::string>> atributos;
  std::string texto;
  std::vector<No> filhos;

  const No* Filho(const std::string& n) const {
    for (const No& f : filhos)
      if (f.nome == n) return &f;
    return nullptr;
  }
  No* Filho(const std::string& n) {
    for (No& f : filhos)
      if (f.nome == n) return &f;
    return nullptr;
  }
  std::string Valor(const std::string& n) const {
    const No* f = Filho(n);
    return f ? f->texto : std::string();
  }
  std::string Atributo(const std::string& n) const {
    for (const auto& [nome_atributo, valor] : atributos)
      if (nome_atributo == n) return valor;
    return {};
  }
  No& Adicionar(const std::string& n, const std::string& t = {}) {
    filhos.push_back(No{n, {}, t, {}});
    return filhos.back();
  }
};

No DoXml(xmlNode* elemento) {
  No no{reinterpret_cast<const char*>(elemento->name), {}, {}, {}};
  for (xmlAttr* a = elemento->properties; a; a = a->next) {
    xmlChar* valor = xmlNodeListGetString(elemento->doc, a->children, 1);
    no.atributos.emplace_back(reinterpret_cast<const char*>(a->name), valor ? reinterpret_cast<const char*>(valor) : "");
    xmlFree(valor);
  }
  for (xmlNode* c = elemento->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) no.filhos.push_back(DoXml(c));
    else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
      no.texto += reinterpret_cast<const char*>(c->content);
  }
  if (!no.filhos.empty()) no.texto.clear();
  return no;
}

std::optional<No> LerXml(const std::string& texto) {
  xmlDoc* doc = xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return std::nullopt;
  std::optional<No> raiz;
  if (xmlNode* r = xmlDocGetRootElement(doc)) raiz = DoXml(r);
  xmlFreeDoc(doc);
  return raiz;
}

std::string Escapar(const std::string& texto, bool atributo) {
  std::string saida;
  for (char c : texto) {
    switch (c) {
      case '&': saida += "&amp;"; break;
      case '<': saida += "&lt;"; break;
      case '>': saida += atributo ? ">" : "&gt;"; break;
      case '"': saida += atributo ? "&quot;" : "\""; break;
      case '\r': saida += "&#xD;"; break;
      case '\t': saida += atributo ? "&#x9;" : "\t"; break;
      case '\n': saida += atributo ? "&#xA;" : "\n"; break;
      default: saida += c;
    }
  }
  return saida;
}

// Canonical XML of an element without namespaces: attributes in name order, every element closed
// by its end tag, no blanks between elements (the text is what its signature's digest covers).
std::string Canonico(const No& no, const std::string& declaracao = {}) {
  auto atributos = no.atributos;
  std::sort(atributos.begin(), atributos.end());
  std::string saida = "<" + no.nome + declaracao;
  for (const auto& [nome, valor] : atributos) saida += " " + nome + "=\"" + Escapar(valor, true) + "\"";
  saida += ">";
  if (no.filhos.empty()) saida += Escapar(no.texto, false);
  for (const No& f : no.filhos) saida += Canonico(f);
  return saida + "</" + no.nome + ">";
}

// ---- The issuer's key: signatures ---------------------------------------------------------------

struct Chave {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave{nullptr, EVP_PKEY_free};
  std::string certificado;  // Base64 of its DER
};

std::optional<Chave> LerChave(const fs::path& pasta) {
  Chave c;
  const std::string pem_chave = Ler(pasta / kChaveDoAparelho);
  const std::string pem_certificado = Ler(pasta / kCertificadoDoAparelho);
  BIO* bio = BIO_new_mem_buf(pem_chave.data(), static_cast<int>(pem_chave.size()));
  c.chave.reset(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr));
  BIO_free(bio);
  bio = BIO_new_mem_buf(pem_certificado.data(), static_cast<int>(pem_certificado.size()));
  X509* x509 = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!c.chave || x509 == nullptr) {
    X509_free(x509);
    return std::nullopt;
  }
  unsigned char* der = nullptr;
  const int n = i2d_X509(x509, &der);
  c.certificado = Base64(std::string(reinterpret_cast<char*>(der), static_cast<size_t>(n)));
  OPENSSL_free(der);
  X509_free(x509);
  return c;
}

std::string Sha256Base64(const std::string& texto) {
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  EVP_Digest(texto.data(), texto.size(), resumo, &tamanho, EVP_sha256(), nullptr);
  return Base64(std::string(reinterpret_cast<char*>(resumo), tamanho));
}

// The enveloped signature of the element `infCFe` of the document, as the SAT signs: canonical
// XML 1.0, SHA-256, RSA-SHA256, the certificate in the key information.
No Assinatura(const Chave& chave, const No& inf) {
  const std::string ns = " xmlns=\"http://www.w3.org/2000/09/xmldsig#\"";
  No assinado{"SignedInfo", {}, {}, {}};
  assinado.Adicionar("CanonicalizationMethod").atributos = {{"Algorithm", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"}};
  assinado.Adicionar("SignatureMethod").atributos = {{"Algorithm", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"}};
  No& referencia = assinado.Adicionar("Reference");
  referencia.atributos = {{"URI", "#" + inf.Atributo("Id")}};
  No& transformacoes = referencia.Adicionar("Transforms");
  transformacoes.Adicionar("Transform").atributos = {{"Algorithm", "http://www.w3.org/2000/09/xmldsig#enveloped-signature"}};
  transformacoes.Adicionar("Transform").atributos = {{"Algorithm", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"}};
  referencia.Adicionar("DigestMethod").atributos = {{"Algorithm", "http://www.w3.org/2001/04/xmlenc#sha256"}};
  referencia.Adicionar("DigestValue", Sha256Base64(Canonico(inf)));
  No assinatura{"Signature", {}, {}, {}};
  const std::string valor = Assinar(chave.chave.get(), Canonico(assinado, ns));
  assinatura.filhos.push_back(std::move(assinado));
  assinatura.Adicionar("SignatureValue", valor);
  assinatura.Adicionar("KeyInfo").Adicionar("X509Data").Adicionar("X509Certificate", chave.certificado);
  return assinatura;
}

// The document with its signature, the namespace of the signature declared on it.
std::string DocumentoAssinado(const No& raiz, const No& assinatura) {
  std::string texto = Canonico(raiz);
  const std::string fim = "</" + raiz.nome + ">";
  const std::string xml_assinatura = Canonico(assinatura, " xmlns=\"http://www.w3.org/2000/09/xmldsig#\"");
  texto.insert(texto.size() - fim.size(), xml_assinatura);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + texto;
}

// ---- Values ---------------------------------------------------------------------------------------

// A decimal of the layout (a point before the decimals), kept exactly: its digits and how many
// of them are decimals.
struct Decimal {
  long long digitos = 0;
  int casas = 0;
};

std::optional<Decimal> Numero(const std::string& texto) {
  Decimal d;
  bool negativo = false, ponto = false, algum = false;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '-' && i == 0) negativo = true;
    else if (c == '.' && !ponto) ponto = true;
    else if (c >= '0' && c <= '9' && d.digitos < 100000000000000LL) {
      d.digitos = d.digitos * 10 + (c - '0');
      d.casas += ponto ? 1 : 0;
      algum = true;
    } else
      return std::nullopt;
  }
  if (!algum) return std::nullopt;
  if (negativo) d.digitos = -d.digitos;
  return d;
}

// a × b ÷ divisor in cents, the decimals past the cent rounded half up (or cut).
long long ProdutoEmCentavos(Decimal a, Decimal b, long long divisor = 1, bool cortar = false) {
  __int128 denominador = divisor;
  for (int i = 0; i < a.casas + b.casas; ++i) denominador *= 10;
  const __int128 numerador = static_cast<__int128>(a.digitos) * b.digitos * 100;
  const bool negativo = numerador < 0;
  const __int128 n = negativo ? -numerador : numerador;
  const __int128 q = cortar ? n / denominador : (2 * n + denominador) / (2 * denominador);
  return static_cast<long long>(negativo ? -q : q);
}

long long Centavos(const std::optional<Decimal>& d) { return d ? ProdutoEmCentavos(*d, Decimal{1, 0}) : 0; }

std::string Dinheiro(long long centavos) {
  const bool negativo = centavos < 0;
  if (negativo) centavos = -centavos;
  char texto[32];
  std::snprintf(texto, sizeof texto, "%s%lld.%02lld", negativo ? "-" : "", centavos / 100, centavos % 100);
  return texto;
}

std::string SoDigitos(const std::string& texto) {
  std::string d;
  for (char c : texto)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

std::string Zeros(long long n, int largura) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%0*lld", largura, n);
  return texto;
}

// The check digit of an access key (modulo 11, weights 2 to 9 from the right).
int DigitoVerificador(const std::string& chave43) {
  int soma = 0, peso = 2;
  for (auto i = chave43.rbegin(); i != chave43.rend(); ++i) {
    soma += (*i - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

// ---- The device ---------------------------------------------------------------------------------

class Aparelho {
 public:
  explicit Aparelho(fs::path pasta) : pasta_(std::move(pasta)), registro_(LerRegistro(pasta_ / kRegistroDoAparelho)) {}

  std::string Responder(const std::string& funcao, const std::vector<std::string>& argumentos);

 private:
  bool CodigoConfere(const std::string& codigo) const {
    return ResumoDoCodigoDeAtivacao(registro_.at("Sal"), codigo) == registro_.at("CodigoDeAtivacao");
  }
  std::string Registrado(const std::string& chave) const {
    const auto it = registro_.find(chave);
    return it == registro_.end() ? std::string() : it->second;
  }
  void Log(const std::string& texto) const {
    std::ofstream(pasta_ / kLogDoAparelho, std::ios::binary | std::ios::app)
        << Formatar(Agora(), "%Y%m%d%H%M%S") << "|SAT|info|" << texto << "\r\n";
  }
  // The next number of the device's CF-e sequence (sales and cancellations share it).
  long long ProximoNumero(Registro& estado) const {
    long long n = std::atoll(estado["UltimoNumero"].c_str()) + 1;
    if (n > 999999) n = 1;
    estado["UltimoNumero"] = std::to_string(n);
    return n;
  }
  std::string NovaChave(long long numero, std::time_t instante, No& ide) const;
  No Emitente() const;
  std::string Venda(const std::string& dados);
  std::string Cancelamento(const std::string& chave, const std::string& dados);
  std::string Status() const;
  std::string Associar(const std::string& cnpjs, const std::string& assinatura);
  std::string TrocarCodigo(const std::string& novo, const std::string& confirmacao);

  fs::path pasta_;
  Registro registro_;
};

std::string Recusar(const std::string& codigo, const std::string& rejeicao, const std::string& mensagem) {
  return codigo + "|" + rejeicao + "|" + mensagem + "|0000|";
}

std::string Aparelho::NovaChave(long long numero, std::time_t instante, No& ide) const {
  unsigned char aleatorio[4];
  RAND_bytes(aleatorio, sizeof aleatorio);
  const long long cnf =
      ((static_cast<long long>(aleatorio[0]) << 16) | (aleatorio[1] << 8) | aleatorio[2]) % 1000000;
  const std::string chave43 = Registrado("cUF") + Formatar(instante, "%y%m") + Registrado("CNPJ") + "59" +
                              Registrado("NumeroDeSerie") + Zeros(numero, 6) + Zeros(cnf, 6);
  const int dv = DigitoVerificador(chave43);
  ide.Adicionar("cUF", Registrado("cUF"));
  ide.Adicionar("cNF", Zeros(cnf, 6));
  ide.Adicionar("mod", "59");
  ide.Adicionar("nserieSAT", Registrado("NumeroDeSerie"));
  ide.Adicionar("nCFe", Zeros(numero, 6));
  ide.Adicionar("dEmi", Formatar(instante, "%Y%m%d"));
  ide.Adicionar("hEmi", Formatar(instante, "%H%M%S"));
  ide.Adicionar("cDV", std::to_string(dv));
  return chave43 + std::to_string(dv);
}

// The issuer as the device registered it at its activation.
No Aparelho::Emitente() const {
  No emit{"emit", {}, {}, {}};
  emit.Adicionar("CNPJ", Registrado("CNPJ"));
  emit.Adicionar("xNome", Registrado("xNome"));
  if (!Registrado("xFant").empty()) emit.Adicionar("xFant", Registrado("xFant"));
  No& ender = emit.Adicionar("enderEmit");
  for (const char* campo : {"xLgr", "nro", "xBairro", "xMun", "CEP"})
    if (!Registrado(campo).empty()) ender.Adicionar(campo, Registrado(campo));
  emit.Adicionar("IE", Registrado("IE"));
  return emit;
}

// A group of an item's tax: the value its rate gives (a percentage of the item's value, a rate on
// the base the group states, or a value per unit of the quantity it states), placed after the rate.
void CalcularTributo(No& grupo, const std::string& base_nome, const std::string& aliquota, const std::string& valor,
                     long long base_do_item, bool percentual, long long& total) {
  const No* taxa = grupo.Filho(aliquota);
  const auto a = taxa ? Numero(taxa->texto) : std::nullopt;
  if (!a) return;
  const auto declarada = base_nome.empty() ? std::nullopt : Numero(grupo.Valor(base_nome));
  if (!base_nome.empty() && !declarada) return;
  // The item's value is in cents: two decimals.
  const Decimal base = declarada ? *declarada : Decimal{base_do_item, 2};
  const long long centavos = ProdutoEmCentavos(base, *a, percentual ? 100 : 1);
  total += centavos;
  std::vector<No> filhos;
  for (No& f : grupo.filhos) {
    filhos.push_back(f);
    if (f.nome == aliquota) filhos.push_back(No{valor, {}, Dinheiro(centavos), {}});
  }
  grupo.filhos = std::move(filhos);
}

std::string Aparelho::Venda(const std::string& dados) {
  if (dados.size() > 1500 * 1024) return Recusar("06005", "0000", "Tamanho do CF-e-SAT superior a 1.500KB");
  const std::optional<No> lido = LerXml(dados);
  const No* inf = lido && lido->nome == "CFe" ? lido->Filho("infCFe") : nullptr;
  const std::string versao = inf ? inf->Atributo("versaoDadosEnt") : std::string();
  if (inf == nullptr || (versao != "0.07" && versao != "0.08"))
    return Recusar("06010", "1010", "Erro de validação do conteúdo. Dados da venda fora do leiaute 0.07/0.08");
  const No* ide = inf->Filho("ide");
  const No* emit = inf->Filho("emit");
  if (ide == nullptr || emit == nullptr) return Recusar("06010", "1010", "Erro de validação do conteúdo. Grupo ide ou emit ausente");
  if (Registrado("signAC").empty()) return Recusar("06003", "0000", "SAT não vinculado ao AC");
  if (ide->Valor("CNPJ") != Registrado("CNPJSoftwareHouse") || ide->Valor("signAC") != Registrado("signAC"))
    return Recusar("06004", "0000", "Vinculação do AC não confere");
  if (emit->Valor("CNPJ") != Registrado("CNPJ"))
    return Recusar("06010", "1207", "Erro de validação do conteúdo. CNPJ do emitente difere do contribuinte do SAT");
  if (SoDigitos(emit->Valor("IE")) != SoDigitos(Registrado("IE")))
    return Recusar("06010", "1210", "Erro de validação do conteúdo. IE do emitente difere da registrada no SAT");
  const auto caixa = Numero(ide->Valor("numeroCaixa"));
  if (!caixa || caixa->casas != 0 || caixa->digitos < 0 || caixa->digitos > 999)
    return Recusar("06010", "1019", "Erro de validação do conteúdo. Número do caixa inválido");

  // The items: their values, the subtotal's discount or addition shared among them.
  std::vector<No> itens;
  for (const No& f : inf->filhos)
    if (f.nome == "det") itens.push_back(f);
  if (itens.empty()) return Recusar("06010", "1500", "Erro de validação do conteúdo. CF-e sem itens");
  const No* total_enviado = inf->Filho("total");
  long long desconto_subtotal = 0, acrescimo_subtotal = 0;
  if (const No* da = total_enviado ? total_enviado->Filho("DescAcrEntr") : nullptr) {
    desconto_subtotal = Centavos(Numero(da->Valor("vDescSubtot")));
    acrescimo_subtotal = Centavos(Numero(da->Valor("vAcresSubtot")));
  }
  std::vector<long long> valores_item;
  long long soma_itens = 0;
  for (size_t i = 0; i < itens.size(); ++i) {
    No* prod = itens[i].Filho("prod");
    const auto q = prod ? Numero(prod->Valor("qCom")) : std::nullopt;
    const auto u = prod ? Numero(prod->Valor("vUnCom")) : std::nullopt;
    if (!q || !u || q->digitos <= 0 || u->digitos < 0 || prod->Valor("cProd").empty() || prod->Valor("xProd").empty() ||
        itens[i].Atributo("nItem") != std::to_string(i + 1))
      return Recusar("06010", "1501", "Erro de validação do conteúdo. Item " + std::to_string(i + 1) + " inválido");
    // Rounded, or cut where the item's rule says so ("T").
    const long long vprod = ProdutoEmCentavos(*q, *u, 1, prod->Valor("indRegra") == "T");
    const long long vitem = vprod - Centavos(Numero(prod->Valor("vDesc"))) + Centavos(Numero(prod->Valor("vOutro")));
    if (vitem < 0) return Recusar("06010", "1502", "Erro de validação do conteúdo. Item " + std::to_string(i + 1) + " negativo");
    valores_item.push_back(vitem);
    soma_itens += vitem;
    std::vector<No> filhos, observacoes;
    for (No& f : prod->filhos) {
      if (f.nome == "obsFiscoDet") {
        observacoes.push_back(f);
        continue;
      }
      filhos.push_back(f);
      if (f.nome == "vUnCom") filhos.push_back(No{"vProd", {}, Dinheiro(vprod), {}});
    }
    filhos.push_back(No{"vItem", {}, Dinheiro(vitem), {}});
    filhos.insert(filhos.end(), observacoes.begin(), observacoes.end());
    prod->filhos = std::move(filhos);
  }
  // The shares of the subtotal's discount and addition, the last item taking what rounding left.
  long long desconto_restante = desconto_subtotal, acrescimo_restante = acrescimo_subtotal;
  long long v_icms = 0, v_prod = 0, v_desc = 0, v_outro = 0, v_pis = 0, v_cofins = 0, v_pisst = 0, v_cofinsst = 0;
  long long iss_base = 0, iss_valor = 0, iss_pis = 0, iss_cofins = 0, iss_pisst = 0, iss_cofinsst = 0;
  bool tem_servico = false;
  for (size_t i = 0; i < itens.size(); ++i) {
    const bool ultimo = i + 1 == itens.size();
    const long long rat_desc = ultimo ? desconto_restante
                                      : (soma_itens ? desconto_subtotal * valores_item[i] / soma_itens : 0);
    const long long rat_acr = ultimo ? acrescimo_restante
                                     : (soma_itens ? acrescimo_subtotal * valores_item[i] / soma_itens : 0);
    desconto_restante -= rat_desc;
    acrescimo_restante -= rat_acr;
    No* prod = itens[i].Filho("prod");
    std::vector<No> filhos;
    for (No& f : prod->filhos) {
      filhos.push_back(f);
      if (f.nome != "vItem") continue;
      if (rat_desc) filhos.push_back(No{"vRatDesc", {}, Dinheiro(rat_desc), {}});
      if (rat_acr) filhos.push_back(No{"vRatAcr", {}, Dinheiro(rat_acr), {}});
    }
    prod->filhos = std::move(filhos);
    const long long base = valores_item[i] - rat_desc + rat_acr;
    No* imposto = itens[i].Filho("imposto");
    if (imposto == nullptr) return Recusar("06010", "1503", "Erro de validação do conteúdo. Item sem impostos");
    const bool servico = imposto->Filho("ISSQN") != nullptr;
    tem_servico = tem_servico || servico;
    // The ICMS group of the issuer's regime: the Simples Nacional's (CSOSN) for regime 1, the
    // situation's (CST) for the others.
    if (const No* icms = imposto->Filho("ICMS"); icms != nullptr && !icms->filhos.empty() &&
                                                 icms->filhos[0].nome.starts_with("ICMSSN") != (Registrado("cRegTrib") == "1"))
      return Recusar("06010", "1506",
                     "Erro de validação do conteúdo. Grupo " + icms->filhos[0].nome + " do item " + std::to_string(i + 1) +
                         " incompatível com o regime tributário do emitente");
    long long pis = 0, cofins = 0, pisst = 0, cofinsst = 0;
    for (No& grupo : imposto->filhos) {
      for (No& g : grupo.filhos) {
        if (grupo.nome == "ICMS") CalcularTributo(g, "", "pICMS", "vICMS", base, true, v_icms);
        if (grupo.nome == "PIS") {
          CalcularTributo(g, "vBC", "pPIS", "vPIS", base, false, pis);
          CalcularTributo(g, "qBCProd", "vAliqProd", "vPIS", base, false, pis);
        }
        if (grupo.nome == "COFINS") {
          CalcularTributo(g, "vBC", "pCOFINS", "vCOFINS", base, false, cofins);
          CalcularTributo(g, "qBCProd", "vAliqProd", "vCOFINS", base, false, cofins);
        }
      }
      if (grupo.nome == "PISST") CalcularTributo(grupo, "vBC", "pPIS", "vPIS", base, false, pisst);
      if (grupo.nome == "COFINSST") CalcularTributo(grupo, "vBC", "pCOFINS", "vCOFINS", base, false, cofinsst);
      if (grupo.nome == "ISSQN") {
        const long long deducao = Centavos(Numero(grupo.Valor("vDeducISSQN")));
        const long long base_iss = base - deducao;
        std::vector<No> filhos;
        for (No& f : grupo.filhos) {
          filhos.push_back(f);
          if (f.nome == "vDeducISSQN") filhos.push_back(No{"vBC", {}, Dinheiro(base_iss), {}});
          if (f.nome == "vAliq") {
            const long long v = ProdutoEmCentavos(Decimal{base_iss, 2}, Numero(f.texto).value_or(Decimal{}), 100);
            iss_valor += v;
            filhos.push_back(No{"vISSQN", {}, Dinheiro(v), {}});
          }
        }
        grupo.filhos = std::move(filhos);
        iss_base += base_iss;
      }
    }
    if (servico) {
      iss_pis += pis, iss_cofins += cofins, iss_pisst += pisst, iss_cofinsst += cofinsst;
    } else {
      v_pis += pis, v_cofins += cofins, v_pisst += pisst, v_cofinsst += cofinsst;
      v_prod += Centavos(Numero(prod->Valor("vProd")));
      v_desc += Centavos(Numero(prod->Valor("vDesc")));
      v_outro += Centavos(Numero(prod->Valor("vOutro")));
    }
  }
  const long long v_cfe = soma_itens - desconto_subtotal + acrescimo_subtotal;
  long long pago = 0;
  const No* pgto = inf->Filho("pgto");
  if (pgto != nullptr)
    for (const No& mp : pgto->filhos)
      if (mp.nome == "MP") {
        const auto v = Numero(mp.Valor("vMP"));
        if (!v || v->digitos <= 0 || mp.Valor("cMP").empty())
          return Recusar("06010", "1504", "Erro de validação do conteúdo. Meio de pagamento inválido");
        pago += Centavos(*v);
      }
  if (pago < v_cfe)
    return Recusar("06010", "1505", "Erro de validação do conteúdo. Pagamentos menores que o total do CF-e");

  const std::optional<Chave> chave = LerChave(pasta_);
  if (!chave) return Recusar("06099", "0000", "Erro desconhecido na emissão. Certificado do SAT não encontrado");

  // The CF-e.
  Registro estado = LerRegistro(pasta_ / kEstadoDoAparelho);
  const std::time_t agora = Agora();
  const long long numero = ProximoNumero(estado);
  No cfe{"CFe", {}, {}, {}};
  No novo{"infCFe", {}, {}, {}};
  No& ide_novo = novo.Adicionar("ide");
  const std::string chave44 = NovaChave(numero, agora, ide_novo);
  const std::string destinatario = [&] {
    const No* dest = inf->Filho("dest");
    return dest ? dest->Valor("CNPJ") + dest->Valor("CPF") : std::string();
  }();
  const std::string data_hora = Formatar(agora, "%Y%m%d%H%M%S");
  const std::string qrcode = Assinar(chave->chave.get(), chave44 + data_hora + Dinheiro(v_cfe) + destinatario);
  ide_novo.Adicionar("tpAmb", "2");
  ide_novo.Adicionar("CNPJ", ide->Valor("CNPJ"));
  ide_novo.Adicionar("signAC", ide->Valor("signAC"));
  ide_novo.Adicionar("assinaturaQRCODE", qrcode);
  ide_novo.Adicionar("numeroCaixa", Zeros(caixa->digitos, 3));
  No emitente = Emitente();
  if (!emit->Valor("IM").empty()) emitente.Adicionar("IM", emit->Valor("IM"));
  emitente.Adicionar("cRegTrib", Registrado("cRegTrib"));
  if (!emit->Valor("cRegTribISSQN").empty()) emitente.Adicionar("cRegTribISSQN", emit->Valor("cRegTribISSQN"));
  emitente.Adicionar("indRatISSQN", emit->Valor("indRatISSQN").empty() ? "N" : emit->Valor("indRatISSQN"));
  novo.filhos.push_back(std::move(emitente));
  novo.filhos.push_back(inf->Filho("dest") ? *inf->Filho("dest") : No{"dest", {}, {}, {}});
  if (const No* entrega = inf->Filho("entrega")) novo.filhos.push_back(*entrega);
  for (No& item : itens) novo.filhos.push_back(std::move(item));
  No& total = novo.Adicionar("total");
  // The totals' groups, each value in its place.
  const auto valores = [](No& grupo, std::initializer_list<std::pair<const char*, long long>> campos) {
    for (const auto& [nome, centavos] : campos) grupo.Adicionar(nome, Dinheiro(centavos));
  };
  valores(total.Adicionar("ICMSTot"), {{"vICMS", v_icms}, {"vProd", v_prod}, {"vDesc", v_desc}, {"vPIS", v_pis},
                                       {"vCOFINS", v_cofins}, {"vPISST", v_pisst}, {"vCOFINSST", v_cofinsst},
                                       {"vOutro", v_outro}});
  total.Adicionar("vCFe", Dinheiro(v_cfe));
  if (tem_servico)
    valores(total.Adicionar("ISSQNtot"), {{"vBC", iss_base}, {"vISS", iss_valor}, {"vPIS", iss_pis},
                                          {"vCOFINS", iss_cofins}, {"vPISST", iss_pisst}, {"vCOFINSST", iss_cofinsst}});
  if (total_enviado != nullptr) {
    if (const No* da = total_enviado->Filho("DescAcrEntr")) total.filhos.push_back(*da);
    if (const No* lei = total_enviado->Filho("vCFeLei12741")) total.filhos.push_back(*lei);
  }
  No pagamentos = pgto ? *pgto : No{"pgto", {}, {}, {}};
  pagamentos.Adicionar("vTroco", Dinheiro(pago - v_cfe));
  novo.filhos.push_back(std::move(pagamentos));
  if (const No* adicionais = inf->Filho("infAdic")) novo.filhos.push_back(*adicionais);
  novo.atributos = {{"Id", "CFe" + chave44}, {"versao", "0.08"}, {"versaoDadosEnt", versao}, {"versaoSB", "010000"}};
  const No assinatura = Assinatura(*chave, novo);
  cfe.filhos.push_back(std::move(novo));
  const std::string xml = DocumentoAssinado(cfe, assinatura);

  Gravar(pasta_ / kUltimaVenda, xml);
  estado["UltimaVenda"] = "CFe" + chave44;
  estado["UltimaVendaEmitidaEm"] = std::to_string(static_cast<long long>(agora));
  estado["UltimaVendaCancelada"] = "0";
  if (estado["PrimeiraChave"].empty()) estado["PrimeiraChave"] = "CFe" + chave44;
  estado["UltimaChave"] = "CFe" + chave44;
  estado["UltimaTransmissao"] = data_hora;
  GravarRegistro(pasta_ / kEstadoDoAparelho, estado);
  Log("CF-e emitido: CFe" + chave44);
  return "06000|0000|Emitido com sucesso + conteudo notas.|0000||" + Base64(xml) + "|" + data_hora + "|CFe" + chave44 +
         "|" + Dinheiro(v_cfe) + "|" + destinatario + "|" + qrcode;
}

std::string Aparelho::Cancelamento(const std::string& chave_pedida, const std::string& dados) {
  Registro estado = LerRegistro(pasta_ / kEstadoDoAparelho);
  const std::optional<No> lido = LerXml(dados);
  const No* inf = lido && lido->nome == "CFeCanc" ? lido->Filho("infCFe") : nullptr;
  const No* ide = inf ? inf->Filho("ide") : nullptr;
  if (ide == nullptr) return Recusar("07007", "1010", "Erro de validação do conteúdo. Dados do cancelamento fora do leiaute");
  const std::string chave = chave_pedida.starts_with("CFe") ? chave_pedida : "CFe" + chave_pedida;
  if (inf->Atributo("chCanc") != chave)
    return Recusar("07007", "1228", "Erro de validação do conteúdo. Chave do cancelamento difere da chave informada");
  if (chave != estado["UltimaVenda"]) return Recusar("07002", "1412", "Cupom inválido. O CF-e não é a última venda do SAT");
  if (estado["UltimaVendaCancelada"] == "1")
    return Recusar("07007", "1420", "Erro de validação do conteúdo. CF-e já cancelado");
  const std::time_t agora = Agora();
  if (agora - std::atoll(estado["UltimaVendaEmitidaEm"].c_str()) > kPrazoDeCancelamentoSegundos)
    return Recusar("07007", "1419", "Erro de validação do conteúdo. Prazo de 30 minutos para o cancelamento esgotado");
  if (ide->Valor("CNPJ") != Registrado("CNPJSoftwareHouse") || ide->Valor("signAC") != Registrado("signAC"))
    return Recusar("07007", "1229", "Erro de validação do conteúdo. Vinculação do AC não confere");
  const std::optional<No> venda = LerXml(Ler(pasta_ / kUltimaVenda));
  const No* venda_inf = venda ? venda->Filho("infCFe") : nullptr;
  const std::optional<Chave> certificado = LerChave(pasta_);
  if (venda_inf == nullptr || !certificado)
    return Recusar("07099", "0000", "Erro desconhecido. Última venda ou certificado do SAT não encontrado");
  const No& venda_ide = *venda_inf->Filho("ide");

  const long long numero = ProximoNumero(estado);
  No inf_canc{"infCFe", {}, {}, {}};
  inf_canc.Adicionar("dEmi", venda_ide.Valor("dEmi"));
  inf_canc.Adicionar("hEmi", venda_ide.Valor("hEmi"));
  No& ide_canc = inf_canc.Adicionar("ide");
  const std::string chave44 = NovaChave(numero, agora, ide_canc);
  const std::string valor = venda_inf->Filho("total")->Valor("vCFe");
  const No* dest = venda_inf->Filho("dest");
  const std::string destinatario = dest ? dest->Valor("CNPJ") + dest->Valor("CPF") : std::string();
  const std::string data_hora = Formatar(agora, "%Y%m%d%H%M%S");
  const std::string qrcode = Assinar(certificado->chave.get(), chave44 + data_hora + valor + destinatario);
  ide_canc.Adicionar("tpAmb", "2");
  ide_canc.Adicionar("CNPJ", venda_ide.Valor("CNPJ"));
  ide_canc.Adicionar("signAC", venda_ide.Valor("signAC"));
  ide_canc.Adicionar("assinaturaQRCODE", qrcode);
  ide_canc.Adicionar("numeroCaixa", venda_ide.Valor("numeroCaixa"));
  inf_canc.filhos.push_back(Emitente());
  inf_canc.filhos.push_back(dest ? *dest : No{"dest", {}, {}, {}});
  inf_canc.Adicionar("total").Adicionar("vCFe", valor);
  inf_canc.atributos = {{"Id", "CFe" + chave44}, {"chCanc", chave}, {"versao", "0.08"}};
  const No assinatura = Assinatura(*certificado, inf_canc);
  No canc{"CFeCanc", {}, {}, {}};
  canc.filhos.push_back(std::move(inf_canc));
  const std::string xml = DocumentoAssinado(canc, assinatura);

  estado["UltimaVendaCancelada"] = "1";
  estado["UltimaChave"] = "CFe" + chave44;
  estado["UltimaTransmissao"] = data_hora;
  GravarRegistro(pasta_ / kEstadoDoAparelho, estado);
  Log("CF-e " + chave + " cancelado: CFe" + chave44);
  return "07000|0000|Cupom cancelado com sucesso + conteudo CF-eSAT cancelado.|0000||" + Base64(xml) + "|" + data_hora +
         "|CFe" + chave44 + "|" + valor + "|" + destinatario + "|" + qrcode;
}

// A new association with the commercial application: the software house's CNPJ and the issuer's
// (which must be the activated one), and their signature.
std::string Aparelho::Associar(const std::string& cnpjs, const std::string& assinatura) {
  if (cnpjs.size() != 28 || SoDigitos(cnpjs) != cnpjs || cnpjs.substr(14) != Registrado("CNPJ"))
    return Recusar("13004", "0000", "CNPJ da Software House + CNPJ do emitente assinado não confere com o informado");
  const bool base64 = assinatura.size() == 344 && assinatura.find_first_not_of(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") == std::string::npos;
  if (!base64) return Recusar("13003", "0000", "Assinatura fora do padrão informado");
  registro_["CNPJSoftwareHouse"] = cnpjs.substr(0, 14);
  registro_["signAC"] = assinatura;
  GravarRegistro(pasta_ / kRegistroDoAparelho, registro_);
  return "13000|0000|Assinatura do AC registrada|0000|";
}

// A new activation code (typed twice), kept as its digest only.
std::string Aparelho::TrocarCodigo(const std::string& novo, const std::string& confirmacao) {
  if (novo != confirmacao) return Recusar("18003", "0000", "Confirmação do novo código de ativação não confere");
  if (novo.size() < 8 || novo.size() > 32) return Recusar("18002", "0000", "Código de ativação novo fora do padrão");
  registro_["CodigoDeAtivacao"] = ResumoDoCodigoDeAtivacao(registro_["Sal"], novo);
  GravarRegistro(pasta_ / kRegistroDoAparelho, registro_);
  return "18000|0000|Código de ativação alterado com sucesso|0000|";
}

std::string Aparelho::Status() const {
  Registro estado = LerRegistro(pasta_ / kEstadoDoAparelho);
  std::string emissao, vencimento;
  {
    const std::string pem = Ler(pasta_ / kCertificadoDoAparelho);
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (X509* x509 = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      std::tm tm{};
      if (ASN1_TIME_to_tm(X509_get0_notBefore(x509), &tm) == 1) emissao = Formatar(timegm(&tm), "%Y%m%d%H%M%S");
      if (ASN1_TIME_to_tm(X509_get0_notAfter(x509), &tm) == 1) vencimento = Formatar(timegm(&tm), "%Y%m%d%H%M%S");
      X509_free(x509);
    }
    BIO_free(bio);
  }
  const std::string agora = Formatar(Agora(), "%Y%m%d%H%M%S");
  return "10000|Resposta com Sucesso|0000||" + Registrado("NumeroDeSerie") +
         "|DHCP|127.0.0.1|02:00:00:00:00:01|255.0.0.0|127.0.0.1|127.0.0.1|127.0.0.1|CONECTADO|ALTO|2 GB|1 MB|" + agora +
         "|01.00.00|00.08|" + estado["UltimaChave"] + "|" + estado["PrimeiraChave"] + "|" + estado["UltimaChave"] + "|" +
         estado["UltimaTransmissao"] + "|" + agora + "|" + emissao + "|" + vencimento + "|0";
}

// The operation's two-digit prefix of its return codes.
int Prefixo(const std::string& funcao) {
  static const std::map<std::string, int> prefixos = {
      {"AtivarSAT", 4},          {"ComunicarCertificadoICPBRASIL", 5}, {"EnviarDadosVenda", 6},
      {"CancelarUltimaVenda", 7}, {"TesteFimAFim", 9},                  {"ConsultarStatusOperacional", 10},
      {"ConsultarNumeroSessao", 11}, {"ConfigurarInterfaceDeRede", 12}, {"AssociarAssinatura", 13},
      {"AtualizarSoftwareSAT", 14}, {"ExtrairLogs", 15},              {"BloquearSAT", 16},
      {"DesbloquearSAT", 17},     {"TrocarCodigoDeAtivacao", 18},       {"ConsultarUltimaSessaoFiscal", 19}};
  const auto it = prefixos.find(funcao);
  return it == prefixos.end() ? 0 : it->second;
}

std::string Aparelho::Responder(const std::string& funcao, const std::vector<std::string>& argumentos) {
  Trava trava(pasta_);
  const int prefixo = Prefixo(funcao);
  // Every operation but the status of the device and its activation asks for the activation code.
  if (prefixo != 0 && funcao != "AtivarSAT" && (argumentos.empty() || !CodigoConfere(argumentos[0]))) {
    const std::string codigo = Zeros(prefixo * 1000 + 1, 5);
    Log(funcao + ": " + codigo + "|0000 código de ativação inválido");
    // The status and the log replies carry no alert field.
    return prefixo == 10 || prefixo == 15 ? codigo + "|Código de ativação inválido|0000|"
                                          : codigo + "|0000|Código de ativação inválido|0000|";
  }
  std::string resposta;
  if (funcao == "EnviarDadosVenda") resposta = Venda(argumentos.at(1));
  else if (funcao == "CancelarUltimaVenda") resposta = Cancelamento(argumentos.at(1), argumentos.at(2));
  else if (funcao == "ConsultarStatusOperacional") resposta = Status();
  else if (funcao == "ExtrairLogs") return "15000|Transferência completa|0000||" + Base64(Ler(pasta_ / kLogDoAparelho));
  else if (funcao == "ConsultarSAT") resposta = "08000|0000|SAT em operação|0000|";
  else if (funcao == "AssociarAssinatura") resposta = Associar(argumentos.at(1), argumentos.at(2));
  else if (funcao == "TrocarCodigoDeAtivacao") resposta = TrocarCodigo(argumentos.at(2), argumentos.at(3));
  // What this device does not do is never answered as done.
  else if (prefixo != 0) resposta = Zeros(prefixo * 1000 + 99, 5) + "|0000|Operação não disponível no SAT de teste|0000|";
  else return {};
  // The operation and its code with the reason's code ("CancelarUltimaVenda: 07007|1420").
  Log(funcao + ": " + resposta.substr(0, resposta.find('|', resposta.find('|') + 1)));
  return resposta;
}

}  // namespace

bool ResponderComoAparelho(const std::string& funcao, const std::vector<std::string>& argumentos, std::string& resto) {
  const fs::path pasta = PastaDaBiblioteca();
  std::error_code erro;
  if (pasta.empty() || !fs::exists(pasta / kRegistroDoAparelho, erro)) return false;
  resto = Aparelho(pasta).Responder(funcao, argumentos);
  return !resto.empty();
}

}  // namespace orvo::testing::sat_teste
