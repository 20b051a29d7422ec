// tests/support/servico_municipal.cpp — reading, unpacking, checking and answering a city's
// requests (see the header).
#include "tests/support/servico_municipal.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <regex>
#include <set>

#include "tests/support/test_support.h"

namespace orvo::testing {
namespace {

constexpr const char* kNsSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kNsSoap12 = "http://www.w3.org/2003/05/soap-envelope";

struct Atributo {
  std::string nome, valor, escrito;
};

struct TagDeAbertura {
  size_t inicio = std::string::npos, fim = 0;  // "<" and one past ">"
  std::string nome;                            // qualified
  std::vector<Atributo> atributos;
  bool vazia = false;  // "/>"
};

std::string Prefixo(const std::string& nome) {
  const size_t p = nome.find(':');
  return p == std::string::npos ? "" : nome.substr(0, p);
}
std::string Local(const std::string& nome) {
  const size_t p = nome.find(':');
  return p == std::string::npos ? nome : nome.substr(p + 1);
}

// The start tag at `pos` ("<" there), read attribute by attribute.
TagDeAbertura LerTag(const std::string& xml, size_t pos) {
  TagDeAbertura t;
  size_t i = pos + 1;
  while (i < xml.size() && !std::isspace(static_cast<unsigned char>(xml[i])) && xml[i] != '>' && xml[i] != '/') ++i;
  t.nome = xml.substr(pos + 1, i - pos - 1);
  for (;;) {
    while (i < xml.size() && std::isspace(static_cast<unsigned char>(xml[i]))) ++i;
    if (i >= xml.size()) return t;
    if (xml[i] == '>' || xml.compare(i, 2, "/>") == 0) {
      t.vazia = xml[i] == '/';
      t.inicio = pos;
      t.fim = i + (t.vazia ? 2 : 1);
      return t;
    }
    const size_t igual = xml.find('=', i);
    if (igual == std::string::npos || igual + 1 >= xml.size()) return t;
    const char aspas = xml[igual + 1];
    const size_t fecha = xml.find(aspas, igual + 2);
    if ((aspas != '"' && aspas != '\'') || fecha == std::string::npos) return t;
    Atributo a;
    a.nome = xml.substr(i, igual - i);
    while (!a.nome.empty() && std::isspace(static_cast<unsigned char>(a.nome.back()))) a.nome.pop_back();
    a.valor = xml.substr(igual + 2, fecha - igual - 2);
    a.escrito = xml.substr(i, fecha + 1 - i);
    t.atributos.push_back(a);
    i = fecha + 1;
  }
}

// The first element start tag at or after `pos` (declarations, comments and end tags passed over).
TagDeAbertura ProximaTag(const std::string& xml, size_t pos) {
  for (size_t i = xml.find('<', pos); i != std::string::npos; i = xml.find('<', i + 1)) {
    if (i + 1 < xml.size() && (xml[i + 1] == '?' || xml[i + 1] == '!' || xml[i + 1] == '/')) continue;
    return LerTag(xml, i);
  }
  return {};
}

bool Declara(const TagDeAbertura& t, const std::string& prefixo) {
  const std::string nome = prefixo.empty() ? "xmlns" : "xmlns:" + prefixo;
  for (const Atributo& a : t.atributos)
    if (a.nome == nome) return true;
  return false;
}

// The content of the element whose start tag is `t`: up to its matching end tag (elements of the
// same name nested inside counted).
std::optional<std::string> Conteudo(const std::string& xml, const TagDeAbertura& t) {
  if (t.vazia) return std::string();
  int profundidade = 1;
  const std::string abre = "<" + t.nome, fecha = "</" + t.nome;
  for (size_t i = t.fim; (i = xml.find('<', i)) != std::string::npos; ++i) {
    if (xml.compare(i, 9, "<![CDATA[") == 0) {
      const size_t fim = xml.find("]]>", i);
      if (fim == std::string::npos) return std::nullopt;
      i = fim + 2;
      continue;
    }
    const auto limite = [&](size_t p) { return p < xml.size() && (xml[p] == '>' || xml[p] == '/' || std::isspace(static_cast<unsigned char>(xml[p]))); };
    if (xml.compare(i, fecha.size(), fecha) == 0 && limite(i + fecha.size())) {
      if (--profundidade == 0) return xml.substr(t.fim, i - t.fim);
    } else if (xml.compare(i, abre.size(), abre) == 0 && limite(i + abre.size())) {
      if (!LerTag(xml, i).vazia) ++profundidade;
    }
  }
  return std::nullopt;
}

// The first child element of local name `local` inside [de, ate).
TagDeAbertura FilhoLocal(const std::string& xml, size_t de, size_t ate, const std::string& local) {
  for (TagDeAbertura t = ProximaTag(xml, de); t.inicio != std::string::npos && t.inicio < ate;
       t = ProximaTag(xml, t.fim))
    if (Local(t.nome) == local) return t;
  return {};
}

struct Envelope {
  int versao = 0;
  TagDeAbertura raiz, body, operacao;
};

Envelope LerEnvelope(const std::string& xml) {
  Envelope e;
  e.raiz = ProximaTag(xml, 0);
  if (e.raiz.inicio == std::string::npos || Local(e.raiz.nome) != "Envelope") return e;
  for (const Atributo& a : e.raiz.atributos)
    if (a.nome == "xmlns:" + Prefixo(e.raiz.nome) || (a.nome == "xmlns" && Prefixo(e.raiz.nome).empty()))
      e.versao = a.valor == kNsSoap11 ? 11 : a.valor == kNsSoap12 ? 12 : 0;
  e.body = FilhoLocal(xml, e.raiz.fim, xml.size(), "Body");
  if (e.body.inicio != std::string::npos && !e.body.vazia) e.operacao = ProximaTag(xml, e.body.fim);
  return e;
}

// Character data: text parts decoded once, CDATA sections taken as they are.
std::string DadosDeCaracteres(const std::string& conteudo, std::string& motivo) {
  std::string r;
  for (size_t pos = 0; pos < conteudo.size();) {
    const size_t cdata = conteudo.find("<![CDATA[", pos);
    const std::string texto = conteudo.substr(pos, cdata == std::string::npos ? std::string::npos : cdata - pos);
    if (texto.find('<') != std::string::npos) {
      motivo = "markup where text was expected";
      return "";
    }
    r += DecodificarTextoXml(texto, motivo);
    if (!motivo.empty()) return "";
    if (cdata == std::string::npos) break;
    const size_t fim = conteudo.find("]]>", cdata);
    if (fim == std::string::npos) {
      motivo = "unterminated CDATA section";
      return "";
    }
    r += conteudo.substr(cdata + 9, fim - cdata - 9);
    pos = fim + 3;
  }
  return r;
}

std::string DoFilho(const RecordedRequest& pedido, const std::string& filho, Embalagem embalagem,
                    const std::string& raiz, std::string& motivo) {
  const Envelope e = LerEnvelope(pedido.body);
  if (e.operacao.inicio == std::string::npos) {
    motivo = "no SOAP Body with an operation element";
    return "";
  }
  TagDeAbertura portador = e.operacao;
  if (!filho.empty()) {
    const auto dentro = Conteudo(pedido.body, e.operacao);
    if (!dentro) {
      motivo = "operation element " + e.operacao.nome + " not closed";
      return "";
    }
    portador = FilhoLocal(pedido.body, e.operacao.fim, e.operacao.fim + dentro->size(), filho);
    if (portador.inicio == std::string::npos) {
      motivo = "no " + filho + " in " + e.operacao.nome;
      return "";
    }
  }
  const auto conteudo = Conteudo(pedido.body, portador);
  if (!conteudo) {
    motivo = portador.nome + " not closed";
    return "";
  }
  switch (embalagem) {
    case Embalagem::Escapado:
      if (conteudo->find("<![CDATA[") != std::string::npos) {
        motivo = portador.nome + " holds CDATA where escaped text was expected";
        return "";
      }
      return DadosDeCaracteres(*conteudo, motivo);
    case Embalagem::CDATA:
      if (conteudo->rfind("<![CDATA[", 0) != 0) {
        motivo = portador.nome + " does not begin with a CDATA section";
        return "";
      }
      return DadosDeCaracteres(*conteudo, motivo);
    case Embalagem::Elementos: return *conteudo;
    case Embalagem::SemRaiz:
      // The root put back: its start tag as given, its end tag by its name.
      return raiz.empty() ? *conteudo : "<" + raiz + ">" + *conteudo + "</" + raiz.substr(0, raiz.find(' ')) + ">";
  }
  return *conteudo;
}

std::string DecodificarBase64(const std::string& texto, std::string& motivo) {
  if (texto.size() % 4 != 0) {
    motivo = "Base64 of a length not a multiple of 4";
    return "";
  }
  std::string r(texto.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                                reinterpret_cast<const unsigned char*>(texto.data()), static_cast<int>(texto.size()));
  if (n < 0) {
    motivo = "invalid Base64";
    return "";
  }
  size_t preenchimento = 0;
  for (size_t i = texto.size(); i > 0 && texto[i - 1] == '='; --i) ++preenchimento;
  r.resize(static_cast<size_t>(n) - preenchimento);
  return r;
}

std::string Descompactar(const std::string& dados, std::string& motivo) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    motivo = "zlib";
    return "";
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
  z.avail_in = static_cast<uInt>(dados.size());
  std::string r;
  char bloco[16384];
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    rc = inflate(&z, Z_NO_FLUSH);
    r.append(bloco, sizeof bloco - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  if (rc != Z_STREAM_END) motivo = "not a gzip stream";
  return rc == Z_STREAM_END ? r : "";
}

std::string Arquivo(const TempDir& pasta, const std::string& nome, const std::string& conteudo) {
  const std::filesystem::path p = pasta.path() / nome;
  WriteFileBytes(p, conteudo);
  return p.string();
}

// The message once per Signature element, with the signatures that follow it taken out: the ones
// before it stay, since a batch's signature covers the signatures of the documents inside it,
// which were made before it.
std::vector<std::string> UmaAssinaturaPorVez(const std::string& mensagem) {
  std::vector<std::pair<size_t, size_t>> faixas;
  for (size_t pos = 0;;) {
    std::string prefixo;
    const size_t inicio = TaxServiceStandIn::FindOpening(mensagem, "Signature", pos, prefixo);
    if (inicio == std::string::npos) break;
    const std::string fecha = "</" + prefixo + "Signature>";
    const size_t fim = mensagem.find(fecha, inicio);
    if (fim == std::string::npos) break;
    faixas.emplace_back(inicio, fim + fecha.size());
    pos = fim + fecha.size();
  }
  std::vector<std::string> r;
  for (size_t k = 0; k < faixas.size(); ++k) {
    std::string m;
    size_t pos = 0;
    for (size_t j = 0; j < faixas.size(); ++j) {
      m += mensagem.substr(pos, faixas[j].first - pos);
      if (j <= k) m += mensagem.substr(faixas[j].first, faixas[j].second - faixas[j].first);
      pos = faixas[j].second;
    }
    r.push_back(m + mensagem.substr(pos));
  }
  return r;
}

// The xmlsec1 options naming every element that carries an "Id", "id" or "ID" attribute as holding
// ids, under each namespace the message declares (and none): xmlsec1 wants the element's name
// and namespace, and a reference may point at any of them.
std::string AtributosId(const std::string& mensagem) {
  std::set<std::string> namespaces{""};
  const std::regex declaracao("xmlns(?::[A-Za-z0-9_.-]+)?=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(mensagem.begin(), mensagem.end(), declaracao); it != std::sregex_iterator(); ++it)
    namespaces.insert((*it)[1].str());
  std::set<std::pair<std::string, std::string>> elementos;
  const std::regex comId("<(?:[A-Za-z0-9_.-]+:)?([A-Za-z0-9_.-]+)\\s[^>]*?\\b(Id|id|ID)=\"");
  for (auto it = std::sregex_iterator(mensagem.begin(), mensagem.end(), comId); it != std::sregex_iterator(); ++it)
    elementos.emplace((*it)[1].str(), (*it)[2].str());
  std::string r;
  for (const auto& [elemento, atributo] : elementos)
    for (const std::string& ns : namespaces)
      r += " --id-attr:" + atributo + " '" + (ns.empty() ? "" : ns + ":") + elemento + "'";
  return r;
}

}  // namespace

// ---- Recording -------------------------------------------------------------------------------------

PedidoGravado LerPedido(const RecordedRequest& pedido) {
  PedidoGravado r;
  r.metodo = pedido.method;
  r.alvo = pedido.target;
  for (const std::string& linha : pedido.header_lines) {
    const size_t dois = linha.find(':');
    if (dois == std::string::npos) continue;
    std::string nome = linha.substr(0, dois);
    for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (nome == "soapaction" && !r.soapAction) {
      std::string valor = linha.substr(dois + 1);
      while (!valor.empty() && valor.front() == ' ') valor.erase(0, 1);
      r.soapAction = valor;
    }
  }
  r.contentType = pedido.Header("Content-Type");
  const size_t acao = r.contentType.find("action=");
  if (acao != std::string::npos) {
    std::string v = r.contentType.substr(acao + 7);
    v = v.substr(0, v.find(';'));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    r.acaoNoConteudo = v;
  }
  r.authorization = pedido.Header("Authorization");
  r.sujeitoCertificado = pedido.client_certificate_subject;
  const Envelope e = LerEnvelope(pedido.body);
  r.versaoSoap = e.versao;
  if (e.raiz.inicio != std::string::npos && e.versao != 0) {
    for (const Atributo& a : e.raiz.atributos) r.declaracoesEnvelope.push_back(a.escrito);
  }
  if (e.operacao.inicio != std::string::npos) {
    r.elemento = e.operacao.nome;
    const std::string p = Prefixo(e.operacao.nome);
    r.localNameSpace = Declara(e.operacao, p)  ? LocalDoNameSpace::NoElemento
                       : Declara(e.raiz, p)    ? LocalDoNameSpace::NoEnvelope
                                               : LocalDoNameSpace::Nenhum;
  }
  return r;
}

// ---- Unpacking ----------------------------------------------------------------------------------

std::string DecodificarTextoXml(const std::string& texto, std::string& motivo) {
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '&') {
      r += texto[i];
      continue;
    }
    const size_t fim = texto.find(';', i);
    if (fim == std::string::npos || fim - i > 10) {
      motivo = "bare \"&\" in character data";
      return "";
    }
    const std::string nome = texto.substr(i + 1, fim - i - 1);
    if (nome == "amp") r += '&';
    else if (nome == "lt") r += '<';
    else if (nome == "gt") r += '>';
    else if (nome == "quot") r += '"';
    else if (nome == "apos") r += '\'';
    else if (nome.size() > 1 && nome[0] == '#') {
      const bool hex = nome[1] == 'x' || nome[1] == 'X';
      unsigned long cp = 0;
      try {
        cp = std::stoul(nome.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10);
      } catch (...) {
        motivo = "bad character reference &" + nome + ";";
        return "";
      }
      if (cp < 0x80) r += static_cast<char>(cp);
      else if (cp < 0x800) { r += static_cast<char>(0xC0 | (cp >> 6)); r += static_cast<char>(0x80 | (cp & 0x3F)); }
      else if (cp < 0x10000) { r += static_cast<char>(0xE0 | (cp >> 12)); r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); r += static_cast<char>(0x80 | (cp & 0x3F)); }
      else { r += static_cast<char>(0xF0 | (cp >> 18)); r += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)); r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); r += static_cast<char>(0x80 | (cp & 0x3F)); }
    } else {
      motivo = "unknown entity &" + nome + ";";
      return "";
    }
    i = fim;
  }
  return r;
}

std::string Desempacotar(const RecordedRequest& pedido, const Carregador& carregador, std::string& motivo) {
  return DoFilho(pedido, carregador.filhoDados, carregador.embalagem, carregador.raiz, motivo);
}

std::string DesempacotarCabecalho(const RecordedRequest& pedido, const std::string& AFilho, Embalagem AEmbalagem,
                                  std::string& motivo) {
  return DoFilho(pedido, AFilho, AEmbalagem, "", motivo);
}

std::string ConteudoDoHeaderSoap(const std::string& envelope) {
  const Envelope e = LerEnvelope(envelope);
  if (e.raiz.inicio == std::string::npos) return "";
  const TagDeAbertura h = FilhoLocal(envelope, e.raiz.fim, envelope.size(), "Header");
  if (h.inicio == std::string::npos) return "";
  return Conteudo(envelope, h).value_or("");
}

std::string ParametroRpc(const std::string& envelope, const std::string& AParametro, std::string& motivo) {
  const Envelope e = LerEnvelope(envelope);
  if (e.operacao.inicio == std::string::npos) {
    motivo = "no RPC operation element";
    return "";
  }
  const TagDeAbertura p = FilhoLocal(envelope, e.operacao.fim, envelope.size(), AParametro);
  if (p.inicio == std::string::npos) {
    motivo = "no parameter " + AParametro;
    return "";
  }
  bool tipado = false;
  for (const Atributo& a : p.atributos)
    if (Local(a.nome) == "type" && Local(a.valor) == "string") tipado = true;
  if (!tipado) {
    motivo = "parameter " + AParametro + " without xsi:type string";
    return "";
  }
  const auto c = Conteudo(envelope, p);
  if (!c) {
    motivo = AParametro + " not closed";
    return "";
  }
  return DadosDeCaracteres(*c, motivo);
}

std::string MembroJsonCompactado(const std::string& json, const std::string& AMembro, std::string& motivo) {
  const std::string chave = "\"" + AMembro + "\"";
  size_t p = json.find(chave);
  if (p == std::string::npos) {
    motivo = "no member " + AMembro;
    return "";
  }
  p = json.find(':', p + chave.size());
  const size_t abre = p == std::string::npos ? p : json.find('"', p);
  const size_t fecha = abre == std::string::npos ? abre : json.find('"', abre + 1);
  if (fecha == std::string::npos) {
    motivo = "member " + AMembro + " is no string";
    return "";
  }
  const std::string bytes = DecodificarBase64(json.substr(abre + 1, fecha - abre - 1), motivo);
  return motivo.empty() ? Descompactar(bytes, motivo) : "";
}

std::vector<std::string> SegmentosDoCaminho(const RecordedRequest& pedido) {
  std::vector<std::string> r;
  const std::string caminho = pedido.Path();
  for (size_t pos = 1; pos <= caminho.size();) {
    const size_t barra = caminho.find('/', pos);
    const std::string s = caminho.substr(pos, barra == std::string::npos ? std::string::npos : barra - pos);
    std::string d;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '%' && i + 2 < s.size() + 0 && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        d += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        d += s[i];
      }
    }
    if (!d.empty()) r.push_back(d);
    if (barra == std::string::npos) break;
    pos = barra + 1;
  }
  return r;
}

// ---- Checks ---------------------------------------------------------------------------------------

std::string ConferirAssinaturas(const std::string& mensagem) {
  const std::vector<std::string> uma = UmaAssinaturaPorVez(mensagem);
  if (uma.empty()) return "no Signature in the message";
  TempDir pasta;
  for (size_t i = 0; i < uma.size(); ++i) {
    const std::string arquivo = Arquivo(pasta, "assinada" + std::to_string(i) + ".xml", uma[i]);
    // The last signature left is the one checked.
    const CommandResult r = RunCommand("xmlsec1 --verify --node-xpath \"(//*[local-name()='Signature'])[last()]\"" +
                                           AtributosId(uma[i]) + " --trusted-pem '" +
                                           (TestPkiDir() / "ca.pem").string() + "' '" + arquivo + "'",
                                       true);
    if (r.status != 0) return "signature " + std::to_string(i + 1) + ": " + r.output;
  }
  return "";
}

std::string ConferirEsquema(const std::string& mensagem, const std::filesystem::path& xsd) {
  TempDir pasta;
  const std::string arquivo = Arquivo(pasta, "mensagem.xml", mensagem);
  const std::string catalogo = (SharedDataDir() / "schemas" / "nfse-providers" / "catalog.xml").string();
  const CommandResult r = RunCommand("XML_CATALOG_FILES='" + catalogo + "' xmllint --nonet --noout --schema '" +
                                         xsd.string() + "' '" + arquivo + "'",
                                     true);
  return r.status == 0 ? "" : "schema: " + r.output;
}

namespace {
// libxml2's findings of one parse or validation, as xmllint prints them.
void JuntarAchado(void* AAchados, xmlErrorPtr AErro) {
  if (AErro == nullptr || AErro->message == nullptr) return;
  std::string& achados = *static_cast<std::string*>(AAchados);
  if (!achados.empty() && achados.back() != '\n') achados += '\n';
  achados += std::string(AErro->file != nullptr ? AErro->file : "mensagem.xml") + ":" + std::to_string(AErro->line) +
             ": " + (AErro->domain == XML_FROM_SCHEMASV ? "Schemas validity error : " : "Schemas parser error : ") +
             AErro->message;
}
}  // namespace

std::string ConferirEsquemaDoTexto(const std::string& mensagem, const std::string& textoXsd,
                                   const std::filesystem::path& lugar) {
  std::string achados;
  xmlDocPtr xsd = xmlReadMemory(textoXsd.data(), static_cast<int>(textoXsd.size()), lugar.string().c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (xsd == nullptr) return "schema: the schema's text is not well-formed XML (" + lugar.string() + ")";
  xmlSchemaParserCtxtPtr leitor = xmlSchemaNewDocParserCtxt(xsd);
  xmlSchemaSetParserStructuredErrors(leitor, &JuntarAchado, &achados);
  xmlSchemaPtr esquema = xmlSchemaParse(leitor);
  xmlSchemaFreeParserCtxt(leitor);
  if (esquema == nullptr) {
    xmlFreeDoc(xsd);
    return "schema: " + lugar.string() + " does not compile\n" + achados;
  }
  xmlDocPtr doc = xmlReadMemory(mensagem.data(), static_cast<int>(mensagem.size()), "mensagem.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  int resultado = -1;
  if (doc == nullptr) {
    achados = "mensagem.xml: not well-formed XML";
  } else {
    xmlSchemaValidCtxtPtr validador = xmlSchemaNewValidCtxt(esquema);
    xmlSchemaSetValidStructuredErrors(validador, &JuntarAchado, &achados);
    resultado = xmlSchemaValidateDoc(validador, doc);
    xmlSchemaFreeValidCtxt(validador);
    xmlFreeDoc(doc);
  }
  xmlSchemaFree(esquema);
  xmlFreeDoc(xsd);
  if (resultado == 0) return "";
  return "schema: " + (achados.empty() ? std::string("mensagem.xml fails to validate") : achados);
}

// ---- Answers --------------------------------------------------------------------------------------

std::string RespostaSoap(int versao, const std::string& elementoResposta, const std::string& declaracao,
                         const std::string& elementoResultado, const std::string& resposta, Carga carga) {
  std::string dentro;
  switch (carga) {
    case Carga::Escapada:
      for (const char c : resposta) {
        if (c == '&') dentro += "&amp;";
        else if (c == '<') dentro += "&lt;";
        else if (c == '>') dentro += "&gt;";
        else dentro += c;
      }
      break;
    case Carga::CDATA: dentro = "<![CDATA[" + resposta + "]]>"; break;
    case Carga::Inline: dentro = resposta; break;
  }
  const std::string ns = versao == 12 ? kNsSoap12 : kNsSoap11;
  const std::string resultado =
      elementoResultado.empty() ? dentro : "<" + elementoResultado + ">" + dentro + "</" + elementoResultado + ">";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"" + ns + "\"><soap:Body><" +
         elementoResposta + (declaracao.empty() ? "" : " " + declaracao) + ">" + resultado + "</" + elementoResposta +
         "></soap:Body></soap:Envelope>";
}

CannedResponse FalhaSoap(int versao, const std::string& codigo, const std::string& texto, bool declaracaoUtf8) {
  CannedResponse r;
  r.status = 500;
  r.reason = "Internal Server Error";
  const std::string decl = declaracaoUtf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "";
  if (versao == 12) {
    r.headers = {"Content-Type: application/soap+xml; charset=utf-8"};
    r.body = decl + "<env:Envelope xmlns:env=\"" + std::string(kNsSoap12) +
             "\"><env:Body><env:Fault><env:Code><env:Value>" + codigo +
             "</env:Value></env:Code><env:Reason><env:Text xml:lang=\"pt\">" + texto +
             "</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>";
  } else {
    r.headers = {"Content-Type: text/xml; charset=utf-8"};
    r.body = decl + "<soap:Envelope xmlns:soap=\"" + std::string(kNsSoap11) +
             "\"><soap:Body><soap:Fault><faultcode>" + codigo + "</faultcode><faultstring>" + texto +
             "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
  }
  return r;
}

CannedResponse RespostaCrua(const std::string& contentType, const std::string& corpo, int status) {
  CannedResponse r;
  r.status = status;
  r.reason = status == 200 ? "OK" : "Error";
  if (!contentType.empty()) r.headers = {"Content-Type: " + contentType};
  r.body = corpo;
  return r;
}

}  // namespace orvo::testing
