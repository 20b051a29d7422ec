// tests/support/servico_municipal_corpos.cpp — multipart forms, header lines, Base64 bodies,
// SOAP Header blocks and the answers of older services (see the header).
#include "tests/support/servico_municipal_corpos.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <memory>

#include "platform/rtl/code_pages.h"

namespace orvo::testing {
namespace {

bool MesmoNome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string SemBrancos(std::string s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// The value of a header line "Name: value" of that name, from lines as received.
std::optional<std::string> ValorEm(const std::vector<std::string>& linhas, std::string_view nome) {
  for (const std::string& linha : linhas) {
    const size_t dois = linha.find(':');
    if (dois != std::string::npos && MesmoNome(std::string_view(linha).substr(0, dois), nome))
      return SemBrancos(linha.substr(dois + 1));
  }
  return std::nullopt;
}

// The parameter of a header value ("boundary", "name", "filename"): quoted or bare, quotes taken
// off; nothing when absent. Parameters are the ";"-separated items after the first.
std::optional<std::string> Parametro(const std::string& valor, const std::string& nome) {
  size_t i = valor.find(';');
  while (i != std::string::npos) {
    ++i;
    while (i < valor.size() && valor[i] == ' ') ++i;
    const size_t igual = valor.find('=', i);
    if (igual == std::string::npos) return std::nullopt;
    const std::string chave = SemBrancos(valor.substr(i, igual - i));
    size_t fim;
    std::string v;
    if (igual + 1 < valor.size() && valor[igual + 1] == '"') {
      fim = valor.find('"', igual + 2);
      if (fim == std::string::npos) return std::nullopt;
      v = valor.substr(igual + 2, fim - igual - 2);
      fim = valor.find(';', fim);
    } else {
      fim = valor.find(';', igual + 1);
      v = SemBrancos(valor.substr(igual + 1, fim == std::string::npos ? std::string::npos : fim - igual - 1));
    }
    if (MesmoNome(chave, nome)) return v;
    i = fim;
  }
  return std::nullopt;
}

struct LiberarDoc {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

ElementoXml LerElemento(xmlNode* no) {
  ElementoXml e;
  e.nome = reinterpret_cast<const char*>(no->name);
  if (no->ns) {
    if (no->ns->prefix) e.prefixo = reinterpret_cast<const char*>(no->ns->prefix);
    if (no->ns->href) e.nameSpace = reinterpret_cast<const char*>(no->ns->href);
  }
  for (xmlAttr* a = no->properties; a; a = a->next) {
    std::string nome = reinterpret_cast<const char*>(a->name);
    if (a->ns && a->ns->prefix) nome = std::string(reinterpret_cast<const char*>(a->ns->prefix)) + ":" + nome;
    xmlChar* v = xmlNodeListGetString(no->doc, a->children, 1);
    e.atributos[nome] = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
  }
  for (xmlNode* f = no->children; f; f = f->next) {
    if (f->type == XML_ELEMENT_NODE) e.filhos.push_back(LerElemento(f));
    else if ((f->type == XML_TEXT_NODE || f->type == XML_CDATA_SECTION_NODE) && f->content)
      e.texto += reinterpret_cast<const char*>(f->content);
  }
  return e;
}

}  // namespace

// ---- Multipart forms -------------------------------------------------------------------------------

std::optional<std::string> ParteMultipart::Cabecalho(std::string_view n) const { return ValorEm(cabecalhos, n); }

const ParteMultipart* FormularioMultipart::Parte(std::string_view nome) const {
  for (const ParteMultipart& p : partes)
    if (p.nome == nome) return &p;
  return nullptr;
}

FormularioMultipart DesmontarMultipart(const RecordedRequest& pedido, std::string& motivo) {
  FormularioMultipart f;
  const std::string tipo = pedido.Header("Content-Type");
  if (!MesmoNome(SemBrancos(tipo.substr(0, tipo.find(';'))), "multipart/form-data")) {
    motivo = "content type \"" + tipo + "\" is not multipart/form-data";
    return {};
  }
  const auto boundary = Parametro(tipo, "boundary");
  if (!boundary || boundary->empty()) {
    motivo = "the content type names no boundary";
    return {};
  }
  f.boundary = *boundary;
  const std::string& corpo = pedido.body;
  const std::string delimitador = "--" + f.boundary;
  if (corpo.compare(0, delimitador.size() + 2, delimitador + "\r\n") != 0) {
    motivo = "the body does not open with the boundary " + f.boundary;
    return {};
  }
  size_t pos = delimitador.size() + 2;
  for (;;) {
    const size_t fimCabecalhos = corpo.find("\r\n\r\n", pos);
    const size_t proximo = corpo.find("\r\n" + delimitador, pos);
    if (proximo == std::string::npos) {
      motivo = "part " + std::to_string(f.partes.size() + 1) + " has no closing boundary";
      return {};
    }
    // A part without headers begins with its blank line at once.
    const bool semCabecalhos = corpo.compare(pos, 2, "\r\n") == 0;
    if (!semCabecalhos && (fimCabecalhos == std::string::npos || fimCabecalhos > proximo)) {
      motivo = "part " + std::to_string(f.partes.size() + 1) + " has no blank line after its headers";
      return {};
    }
    ParteMultipart p;
    const size_t inicioBytes = semCabecalhos ? pos + 2 : fimCabecalhos + 4;
    if (!semCabecalhos) {
      for (size_t l = pos; l < fimCabecalhos + 2;) {
        const size_t fim = corpo.find("\r\n", l);
        p.cabecalhos.push_back(corpo.substr(l, fim - l));
        l = fim + 2;
      }
    }
    p.bytes = corpo.substr(inicioBytes, proximo - inicioBytes);
    const auto disposicao = p.Cabecalho("Content-Disposition");
    const auto nome = disposicao ? Parametro(*disposicao, "name") : std::nullopt;
    if (!disposicao || !MesmoNome(SemBrancos(disposicao->substr(0, disposicao->find(';'))), "form-data") || !nome) {
      motivo = "part " + std::to_string(f.partes.size() + 1) + " has no form-data name";
      return {};
    }
    p.nome = *nome;
    p.arquivo = Parametro(*disposicao, "filename");
    p.contentType = p.Cabecalho("Content-Type").value_or("");
    p.transferEncoding = p.Cabecalho("Content-Transfer-Encoding").value_or("");
    f.partes.push_back(std::move(p));
    pos = proximo + 2 + delimitador.size();
    if (corpo.compare(pos, 2, "--") == 0) return f;  // the closing boundary; an epilogue is ignored
    if (corpo.compare(pos, 2, "\r\n") != 0) {
      motivo = "a boundary line is followed by \"" + corpo.substr(pos, 8) + "\"";
      return {};
    }
    pos += 2;
  }
}

// ---- Header lines ----------------------------------------------------------------------------------

std::optional<std::string> LinhaDeCabecalho(const RecordedRequest& pedido, std::string_view nome) {
  for (const std::string& linha : pedido.header_lines) {
    const size_t dois = linha.find(':');
    if (dois != std::string::npos && MesmoNome(std::string_view(linha).substr(0, dois), nome)) return linha;
  }
  return std::nullopt;
}

std::optional<std::string> ValorDeCabecalho(const RecordedRequest& pedido, std::string_view nome) {
  return ValorEm(pedido.header_lines, nome);
}

namespace {
// The credentials of the Authorization line after the scheme, or a finding.
std::optional<std::string> Autorizacao(const RecordedRequest& pedido, const std::string& esquema, std::string& motivo) {
  const auto valor = ValorDeCabecalho(pedido, "Authorization");
  if (!valor) {
    motivo = "no Authorization header";
    return std::nullopt;
  }
  if (valor->size() < esquema.size() || !MesmoNome(std::string_view(*valor).substr(0, esquema.size()), esquema) ||
      (valor->size() > esquema.size() && (*valor)[esquema.size()] != ' ')) {
    motivo = "Authorization \"" + valor->substr(0, valor->find(' ')) + "\" where " + esquema + " was expected";
    return std::nullopt;
  }
  return valor->size() > esquema.size() ? valor->substr(esquema.size() + 1) : std::string();
}
}  // namespace

CredenciaisBasic CredenciaisDoPedido(const RecordedRequest& pedido, std::string& motivo) {
  const auto b64 = Autorizacao(pedido, "Basic", motivo);
  if (!b64) return {};
  const std::string bytes = DecodificarBase64Estrito(*b64, motivo);
  if (!motivo.empty()) {
    motivo = "Basic credentials: " + motivo;
    return {};
  }
  const size_t dois = bytes.find(':');
  if (dois == std::string::npos) {
    motivo = "Basic credentials without a colon";
    return {};
  }
  return {rtl::Cp1252ToUtf8(bytes.substr(0, dois)), rtl::Cp1252ToUtf8(bytes.substr(dois + 1))};
}

std::string TokenBearer(const RecordedRequest& pedido, std::string& motivo) {
  return Autorizacao(pedido, "Bearer", motivo).value_or("");
}

// ---- Whole-body Base64 -----------------------------------------------------------------------------

std::string DecodificarBase64Estrito(const std::string& texto, std::string& motivo) {
  static const std::string kAlfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string limpo;
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
      ++i;
      continue;
    }
    limpo += texto[i];
  }
  if (limpo.empty() || limpo.size() % 4 != 0) {
    motivo = "Base64 of length " + std::to_string(limpo.size()) + ", not a positive multiple of 4";
    return "";
  }
  std::string r;
  for (size_t i = 0; i < limpo.size(); i += 4) {
    uint32_t grupo = 0;
    int preenchimento = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = limpo[i + k];
      if (c == '=' && i + 4 == limpo.size() && k >= 2) {
        ++preenchimento;
        grupo <<= 6;
        continue;
      }
      const size_t v = kAlfabeto.find(c);
      if (v == std::string::npos || preenchimento > 0) {
        motivo = std::string("not Base64 at character ") + std::to_string(i + k + 1);
        return "";
      }
      grupo = (grupo << 6) | static_cast<uint32_t>(v);
    }
    r += static_cast<char>((grupo >> 16) & 0xFF);
    if (preenchimento < 2) r += static_cast<char>((grupo >> 8) & 0xFF);
    if (preenchimento < 1) r += static_cast<char>(grupo & 0xFF);
  }
  return r;
}

std::string CorpoBase64(const RecordedRequest& pedido, std::string& motivo) {
  std::string r = DecodificarBase64Estrito(pedido.body, motivo);
  if (!motivo.empty()) motivo = "body: " + motivo;
  return r;
}

nlohmann::json JsonDoCorpoBase64(const RecordedRequest& pedido, std::string& motivo) {
  const std::string bytes = CorpoBase64(pedido, motivo);
  if (!motivo.empty()) return nullptr;
  nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
  if (j.is_discarded()) {
    motivo = "the Base64 body holds no JSON";
    return nullptr;
  }
  return j;
}

// ---- SOAP Header blocks ----------------------------------------------------------------------------

const ElementoXml* ElementoXml::Filho(std::string_view local) const {
  for (const ElementoXml& f : filhos)
    if (f.nome == local) return &f;
  return nullptr;
}

const ElementoXml* ElementoXml::Procurar(std::string_view local) const {
  if (nome == local) return this;
  for (const ElementoXml& f : filhos)
    if (const ElementoXml* e = f.Procurar(local)) return e;
  return nullptr;
}

std::vector<ElementoXml> BlocosDoHeaderSoap(const std::string& envelope, std::string& motivo) {
  std::unique_ptr<xmlDoc, LiberarDoc> doc(xmlReadMemory(envelope.data(), static_cast<int>(envelope.size()), "envelope.xml",
                                                        nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  const xmlNode* raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!raiz) {
    motivo = "the envelope is not well-formed XML";
    return {};
  }
  if (std::string_view(reinterpret_cast<const char*>(raiz->name)) != "Envelope") {
    motivo = "no SOAP Envelope";
    return {};
  }
  for (xmlNode* f = raiz->children; f; f = f->next) {
    if (f->type != XML_ELEMENT_NODE || std::string_view(reinterpret_cast<const char*>(f->name)) != "Header") continue;
    std::vector<ElementoXml> r;
    for (xmlNode* b = f->children; b; b = b->next)
      if (b->type == XML_ELEMENT_NODE) r.push_back(LerElemento(b));
    return r;
  }
  motivo = "no SOAP Header";
  return {};
}

// ---- Answers ---------------------------------------------------------------------------------------

CannedResponse RespostaWindows1252(const std::string& contentType, const std::string& textoUtf8, int status) {
  CannedResponse r;
  r.status = status;
  r.reason = status == 200 ? "OK" : "Error";
  if (!contentType.empty()) r.headers = {"Content-Type: " + contentType};
  r.body = rtl::Utf8ToCp1252(textoUtf8);
  return r;
}

std::string EscapadaEm(const std::vector<std::string>& elementos, const std::string& resposta) {
  std::string dentro;
  for (const char c : resposta) {
    if (c == '&') dentro += "&amp;";
    else if (c == '<') dentro += "&lt;";
    else if (c == '>') dentro += "&gt;";
    else dentro += c;
  }
  for (auto it = elementos.rbegin(); it != elementos.rend(); ++it)
    dentro = "<" + *it + ">" + dentro + "</" + it->substr(0, it->find(' ')) + ">";
  return dentro;
}

}  // namespace orvo::testing
