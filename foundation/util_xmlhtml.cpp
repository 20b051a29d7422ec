#include "foundation/util_xmlhtml.h"

#include <array>
#include <utility>
#include <vector>

#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {
namespace {

using Entity = std::pair<std::string_view, std::string_view>;

// Decoded after the five basic entities, in this order.
constexpr std::array<Entity, 27> kXmlLetterEntities = {{
    {"&#45;", "-"},        {"&aacute;", "á"}, {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},
    {"&atilde;", "ã"},     {"&Atilde;", "Ã"}, {"&agrave;", "à"}, {"&Agrave;", "À"}, {"&eacute;", "é"},
    {"&Eacute;", "É"},     {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},  {"&iacute;", "í"}, {"&Iacute;", "Í"},
    {"&oacute;", "ó"},     {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},
    {"&Ocirc;", "Ô"},      {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},
    {"&ccedil;", "ç"},     {"&Ccedil;", "Ç"},
}};

constexpr std::array<Entity, 5> kBasicEntities = {{
    {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"},
}};

constexpr std::array<Entity, 58> kHtmlEntities = {{
    {"&nbsp;", " "},      {"&amp;", "&"},       {"&lt;", "<"},        {"&gt;", ">"},        {"&quot;", "\""},
    {"&#39;", "'"},       {"&cent;", "¢"},      {"&pound;", "£"},     {"&yen;", "¥"},       {"&euro;", "€"},
    {"&copy;", "©"},      {"&reg;", "®"},       {"&Agrave;", "À"},    {"&Aacute;", "Á"},    {"&Acirc;", "Â"},
    {"&Atilde;", "Ã"},    {"&Auml;", "Ä"},      {"&Ccedil;", "Ç"},    {"&Egrave;", "È"},    {"&Eacute;", "É"},
    {"&Ecirc;", "Ê"},     {"&Euml;", "Ë"},      {"&Igrave;", "Ì"},    {"&Iacute;", "Í"},    {"&Icirc;", "Î"},
    {"&Iuml;", "Ï"},      {"&Ograve;", "Ò"},    {"&Oacute;", "Ó"},    {"&Ocirc;", "Ô"},     {"&Otilde;", "Õ"},
    {"&Ouml;", "Ö"},      {"&Ugrave;", "Ù"},    {"&Uacute;", "Ú"},    {"&Ucirc;", "Û"},     {"&Uuml;", "Ü"},
    {"&agrave;", "à"},    {"&aacute;", "á"},    {"&acirc;", "â"},     {"&atilde;", "ã"},    {"&auml;", "ä"},
    {"&ccedil;", "ç"},    {"&egrave;", "è"},    {"&eacute;", "é"},    {"&ecirc;", "ê"},     {"&euml;", "ë"},
    {"&igrave;", "ì"},    {"&iacute;", "í"},    {"&icirc;", "î"},     {"&iuml;", "ï"},      {"&ograve;", "ò"},
    {"&oacute;", "ó"},    {"&ocirc;", "ô"},     {"&otilde;", "õ"},    {"&ouml;", "ö"},      {"&ugrave;", "ù"},
    {"&uacute;", "ú"},    {"&ucirc;", "û"},     {"&uuml;", "ü"},
}};

constexpr size_t npos = std::string_view::npos;

// The entity of the table that starts at `at`, if any.
template <size_t N>
const Entity* EntityAt(std::string_view s, size_t at, const std::array<Entity, N>& table) {
  for (const Entity& e : table)
    if (s.compare(at, e.first.size(), e.first) == 0) return &e;
  return nullptr;
}

// The text of a hexadecimal character reference's digits. One or two digits are a byte
// read as Windows-1252 ("&#xE9;" is "é"); longer ones name the character by its code
// ("&#x20AC;" is "€"). Digits that name no character stand for themselves.
std::string HexReference(std::string_view digits) {
  if (digits.empty()) return {};
  uint32_t value = 0;
  for (char c : digits) {
    int d = (c >= '0' && c <= '9') ? c - '0'
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                     : -1;
    if (d < 0 || value > 0x10FFFF) return std::string(digits);
    value = value * 16 + static_cast<uint32_t>(d);
  }
  std::string out;
  if (value <= 0xFF) {
    rtl::AppendUtf8(out, rtl::Cp1252ToCodePoint(static_cast<uint8_t>(value)));
  } else if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::string(digits);
  } else {
    rtl::AppendUtf8(out, value);
  }
  return out;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Search in an XML text with or without regard to case. An ASCII needle is matched with ASCII
// folding, which finds exactly what a search of the upper-cased text would; a needle with other
// letters is searched in upper-cased copies.
class TagSearch {
 public:
  TagSearch(std::string_view xml, std::string_view tag, bool ignore_case) : FHay(xml), FTag(tag) {
    if (!ignore_case) return;
    FFold = rtl::IsAscii(tag);
    if (!FFold) {
      FUpperXml = rtl::Utf8UpperCase(xml);
      FUpperTag = rtl::Utf8UpperCase(tag);
      FHay = FUpperXml;
      FTag = FUpperTag;
    }
  }
  std::string_view Tag() const { return FTag; }
  size_t Find(std::string_view needle, size_t from) const {
    if (!FFold) return FHay.find(needle, from);
    if (needle.empty() || needle.size() > FHay.size()) return npos;
    const bool jump = !IsAsciiLetter(needle[0]);  // "<", "/": skip straight to the next one
    for (size_t p = from; p + needle.size() <= FHay.size(); ++p) {
      if (jump && ((p = FHay.find(needle[0], p)) == npos || p + needle.size() > FHay.size())) return npos;
      size_t i = 0;
      while (i < needle.size() && AsciiUpper(FHay[p + i]) == AsciiUpper(needle[i])) ++i;
      if (i == needle.size()) return p;
    }
    return npos;
  }
  char At(size_t p) const { return p < FHay.size() ? FHay[p] : '\0'; }

 private:
  std::string_view FHay, FTag;
  std::string FUpperXml, FUpperTag;
  bool FFold = false;
};

// The texts one after another (built by appending, which also keeps GCC's -Wrestrict quiet).
std::string Joined(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size());
  out.append(a).append(b).append(c);
  return out;
}

// Runs of blanks reduced to one blank.
std::string CollapseBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] != ' ' || out.empty() || out.back() != ' ') out += s[i];
  return out;
}

}  // namespace

// ---- Entities ------------------------------------------------------------------------

std::string TraduzirEntidadesXml(std::string_view bytes, bool decodificar, bool /*utf8*/) {
  // Outside bytes become text by the input rule (UTF-8 kept, else Windows-1252), which is
  // both the UTF-8 reading with its fallback and the ANSI reading of text the program holds.
  std::string s = rtl::InputToUtf8(bytes);
  if (!decodificar) {
    size_t extra = 0;
    for (char c : s) extra += c == '&' ? 4 : (c == '<' || c == '>') ? 3 : (c == '"' || c == '\'') ? 5 : 0;
    if (extra == 0) return s;
    std::string out;
    out.reserve(s.size() + extra);
    for (char c : s) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
      }
    }
    return out;
  }
  if (s.find('&') == npos) return s;
  // One pass from left to right: each reference becomes its character once, and what it becomes
  // is never read again ("&amp;lt;" is "&lt;", the text of a taker "A &amp; B" escaped once more).
  constexpr Entity kApos{"&apos;", "'"};
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t amp = s.find('&', i);
    out.append(s, i, (amp == npos ? s.size() : amp) - i);
    if (amp == npos) break;
    const Entity* e = EntityAt(s, amp, kBasicEntities);
    if (!e) e = EntityAt(s, amp, kXmlLetterEntities);
    if (!e && s.compare(amp, kApos.first.size(), kApos.first) == 0) e = &kApos;
    if (e) {
      out.append(e->second);
      i = amp + e->first.size();
    } else {
      out += '&';
      i = amp + 1;
    }
  }
  return out;
}

std::string DecodificarTextoXml(std::string_view texto) {
  constexpr std::string_view kCdataStart = "<![CDATA[";
  std::string s(texto);
  if (size_t p = s.find(kCdataStart); p != npos) {
    s.erase(p, kCdataStart.size());
    if (size_t q = s.find("]]>"); q != npos) s.erase(q, 3);
    return rtl::Trim(s);
  }
  if (s.find('&') == npos) return rtl::Trim(s);
  // One pass: each reference decoded once, its result never read again ("&amp;lt;" is "&lt;").
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t amp = s.find('&', i);
    out.append(s, i, (amp == npos ? s.size() : amp) - i);
    if (amp == npos) break;
    if (const Entity* e = EntityAt(s, amp, kBasicEntities)) {
      out.append(e->second);
      i = amp + e->first.size();
    } else if (s.compare(amp, 3, "&#x") == 0) {
      const size_t semi = s.find(';', amp + 3);
      const size_t digitsEnd = semi == npos ? s.size() : semi;
      out += HexReference(std::string_view(s).substr(amp + 3, digitsEnd - amp - 3));
      i = semi == npos ? s.size() : semi + 1;
    } else {
      out += '&';
      i = amp + 1;
    }
  }
  return rtl::Trim(out);
}

std::string TraduzirEntidadeHtml(std::string_view texto) {
  for (const auto& [name, value] : kHtmlEntities)
    if (name == texto) return std::string(value);
  return std::string(texto);
}

std::string PrepararTextoParaXml(bool compactarEspacos, std::string_view texto, bool removerAcentos,
                                 std::string_view quebraDeLinha, bool trocarQuebras) {
  std::string s = removerAcentos ? RemoverAcentuacao(texto) : std::string(texto);
  s = TraduzirEntidadesXml(FiltrarPelaPaginaAnsi(s), false, false);
  if (compactarEspacos) s = CollapseBlanks(s);
  if (trocarQuebras) s = TrocarQuebrasDeLinha(s, quebraDeLinha);
  return rtl::Trim(s);
}

std::string SubstituirSeContem(std::string_view texto, std::string_view parte, std::string_view substituto) {
  if (parte.empty() || texto.find(parte) == npos) return std::string(texto);
  return SubstituirTextoRapido(texto, parte, substituto);
}

// ---- Elements and tags ---------------------------------------------------------------

std::string ConteudoDaTagXml(std::string_view xml, std::string_view tag, bool manterTags, bool ignorarCaixa,
                             bool tentarPrefixo) {
  if (!tag.empty()) {
    TagSearch search(xml, tag, ignorarCaixa);
    const std::string open = Joined("<", search.Tag());
    size_t start = search.Find(open, 0);
    while (start != npos && search.At(start + open.size()) != ' ' && search.At(start + open.size()) != '>')
      start = search.Find(open, start + 1);
    if (start != npos) {
      // The end is looked for after the start tag: a closing tag of another element written
      // earlier in the document ("</cStatus>" before "<cStat>") never ends this one.
      if (manterTags) {
        size_t end = search.Find(Joined("/", search.Tag()), start + open.size());
        if (end == npos) return {};
        size_t gt = xml.find('>', end + 1 + search.Tag().size());
        if (gt == npos) return {};
        return std::string(xml.substr(start, gt + 1 - start));
      }
      size_t content = xml.find('>', start + open.size());
      if (content != npos) {
        size_t end = search.Find(Joined("</", search.Tag(), ">"), content + 1);
        if (end != npos) return std::string(xml.substr(content + 1, end - content - 1));
      }
    }
  }
  if (tentarPrefixo && !tag.empty()) {
    // The prefixed name is looked for as the name itself was: in any letter case when asked.
    const TagSearch search(xml, tag, ignorarCaixa);
    size_t colon = search.Find(Joined(":", search.Tag()), 0);
    if (colon != npos && colon > 0) {
      size_t lt = xml.rfind('<', colon);
      size_t from = lt == npos ? 0 : lt + 1;
      std::string prefixed = Joined(xml.substr(from, colon - from), ":", tag);
      return ConteudoDaTagXml(xml, prefixed, manterTags, ignorarCaixa, false);
    }
  }
  return {};
}

std::string ConteudoDaTagXmlComPrefixo(std::string_view xml, std::string_view tag, bool ignorarCaixa) {
  return ConteudoDaTagXml(xml, tag, false, ignorarCaixa, true);
}

std::string ConteudoDaPrimeiraTagXml(std::initializer_list<std::string_view> tags, std::string_view xml,
                                     bool ignorarCaixa, bool tentarPrefixo, bool manterTags) {
  for (std::string_view tag : tags) {
    std::string found = rtl::Trim(ConteudoDaTagXml(xml, tag, manterTags, ignorarCaixa, tentarPrefixo));
    if (!found.empty()) return found;
  }
  return {};
}

void ProximaTagHtml(std::string_view bytes, int inicio, std::string& tag, int& posicao) {
  tag.clear();
  posicao = 0;
  size_t from = inicio > 1 ? static_cast<size_t>(inicio) - 1 : 0;
  size_t first = from < bytes.size() ? bytes.find('<', from) : npos;
  if (first == npos) return;
  size_t gt = bytes.find('>', first + 1);
  if (gt == npos) return;
  size_t lt = bytes.rfind('<', gt);
  tag = rtl::Utf8LowerCase(bytes.substr(lt, gt + 1 - lt));
  posicao = static_cast<int>(lt) + 1;
}

// Removing the tags one by one from the start until none is left is the same as one pass
// that drops, at each ">", everything from the last "<" not yet closed: the text before the
// first open "<" never changes again.
std::string TextoSemTags(std::string_view texto) {
  std::string s = FiltrarPelaPaginaAnsi(texto);
  std::string out;
  out.reserve(s.size());
  std::vector<size_t> open;
  for (char c : s) {
    if (c == '<') {
      open.push_back(out.size());
    } else if (c == '>' && !open.empty()) {
      out.resize(open.back());
      open.pop_back();
      continue;
    }
    out += c;
  }
  return out;
}

// ---- Declaration and encoding --------------------------------------------------------

namespace {

// Where the first "<?" ... "?>" stands (npos for its start when there is none). The "?" is looked
// for rather than the "<": a document has a "<" every few bytes and a "?" seldom, and this runs
// over whole batches and over every RPS of them.
struct TTrechoDoPrologo {
  size_t inicio = npos;
  size_t tamanho = 0;
};

TTrechoDoPrologo TrechoDoPrologo(std::string_view texto) {
  size_t interrogacao = texto.empty() ? npos : texto.find('?', 1);
  while (interrogacao != npos && texto[interrogacao - 1] != '<') interrogacao = texto.find('?', interrogacao + 1);
  if (interrogacao == npos) return {};
  const size_t inicio = interrogacao - 1;
  const size_t fim = texto.find("?>", inicio + 2);
  if (fim == npos) return {};
  return {inicio, fim + 2 - inicio};
}

}  // namespace

std::string PrologoXml(std::string_view texto) {
  const TTrechoDoPrologo trecho = TrechoDoPrologo(texto);
  if (trecho.inicio == npos) return {};
  return std::string(texto.substr(trecho.inicio, trecho.tamanho));
}

std::string TirarPrologoXml(std::string_view texto, bool todas) {
  const TTrechoDoPrologo trecho = TrechoDoPrologo(texto);
  if (trecho.inicio == npos) return std::string(texto);
  if (todas) return SubstituirTextoRapido(texto, texto.substr(trecho.inicio, trecho.tamanho), "");
  std::string s;
  s.reserve(texto.size() - trecho.tamanho);
  s.append(texto.substr(0, trecho.inicio));
  s.append(texto.substr(trecho.inicio + trecho.tamanho));
  return s;
}

std::string InserirPrologoXml(std::string_view texto, std::string_view declaracao) {
  if (declaracao.starts_with("<?") && declaracao.ends_with("?>") && PrologoXml(texto).empty())
    return std::string(declaracao) + std::string(texto);
  return std::string(texto);
}

namespace {

bool CaractereDeNomeXml(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || b >= 0x80;
}

// The prefixes a piece uses and those it declares, walked tag by tag (text, comments, CDATA and
// processing instructions passed over); the position of its first start tag's name end.
struct UsoDeNameSpaces {
  std::vector<std::string> usados, declarados;
  size_t fimDoPrimeiroNome = std::string_view::npos;
};

void AcrescentarUnico(std::vector<std::string>& lista, std::string nome) {
  for (const std::string& n : lista)
    if (n == nome) return;
  lista.push_back(std::move(nome));
}

UsoDeNameSpaces NameSpacesDoXml(std::string_view xml) {
  UsoDeNameSpaces uso;
  const auto prefixoDe = [](std::string_view nome) {
    const size_t doisPontos = nome.find(':');
    return doisPontos == std::string_view::npos ? std::string_view() : nome.substr(0, doisPontos);
  };
  size_t i = 0;
  while ((i = xml.find('<', i)) != std::string_view::npos) {
    if (xml.compare(i, 4, "<!--") == 0) {
      const size_t fim = xml.find("-->", i + 4);
      if (fim == std::string_view::npos) break;
      i = fim + 3;
      continue;
    }
    if (xml.compare(i, 9, "<![CDATA[") == 0) {
      const size_t fim = xml.find("]]>", i + 9);
      if (fim == std::string_view::npos) break;
      i = fim + 3;
      continue;
    }
    if (i + 1 < xml.size() && (xml[i + 1] == '?' || xml[i + 1] == '!' || xml[i + 1] == '/')) {
      const size_t fim = xml.find('>', i + 1);
      if (fim == std::string_view::npos) break;
      i = fim + 1;
      continue;
    }
    // A start tag: its name, then its attributes up to its ">" (quoted values may hold one).
    size_t p = i + 1;
    while (p < xml.size() && CaractereDeNomeXml(xml[p])) ++p;
    while (p < xml.size() && xml[p] == ':') {
      ++p;
      while (p < xml.size() && CaractereDeNomeXml(xml[p])) ++p;
    }
    const std::string_view nome = xml.substr(i + 1, p - i - 1);
    if (nome.empty()) {
      ++i;
      continue;
    }
    if (uso.fimDoPrimeiroNome == std::string_view::npos) uso.fimDoPrimeiroNome = p;
    if (const std::string_view prefixo = prefixoDe(nome); !prefixo.empty()) AcrescentarUnico(uso.usados, std::string(prefixo));
    while (p < xml.size() && xml[p] != '>') {
      if (xml[p] == ' ' || xml[p] == '\t' || xml[p] == '\r' || xml[p] == '\n' || xml[p] == '/') {
        ++p;
        continue;
      }
      const size_t inicioDoAtributo = p;
      while (p < xml.size() && (CaractereDeNomeXml(xml[p]) || xml[p] == ':')) ++p;
      const std::string_view atributo = xml.substr(inicioDoAtributo, p - inicioDoAtributo);
      if (atributo.empty()) {
        ++p;
        continue;
      }
      while (p < xml.size() && xml[p] != '=' && xml[p] != '>' && (xml[p] == ' ' || xml[p] == '\t')) ++p;
      std::string_view valor;
      if (p < xml.size() && xml[p] == '=') {
        ++p;
        while (p < xml.size() && (xml[p] == ' ' || xml[p] == '\t')) ++p;
        if (p < xml.size() && (xml[p] == '"' || xml[p] == '\'')) {
          const char aspa = xml[p];
          const size_t fim = xml.find(aspa, p + 1);
          if (fim == std::string_view::npos) return uso;
          valor = xml.substr(p + 1, fim - p - 1);
          p = fim + 1;
        }
      }
      if (atributo == "xmlns") continue;
      if (atributo.starts_with("xmlns:")) {
        AcrescentarUnico(uso.declarados, std::string(atributo.substr(6)));
        continue;
      }
      const std::string_view prefixo = prefixoDe(atributo);
      if (!prefixo.empty() && prefixo != "xml") AcrescentarUnico(uso.usados, std::string(prefixo));
      // The type an instance names by a qualified name ("xsd:string") is in a namespace too.
      if (atributo.ends_with(":type") && prefixo == "xsi")
        if (const std::string_view tipo = prefixoDe(valor); !tipo.empty()) AcrescentarUnico(uso.usados, std::string(tipo));
    }
    i = p;
  }
  return uso;
}

// The URI `contexto` declares for the prefix ("xmlns:p=\"...\""), else the XML Schema's own for
// "xsi" and "xsd"; empty when neither names one.
std::string UriDoPrefixo(std::string_view contexto, const std::string& prefixo) {
  const std::string marca = "xmlns:" + prefixo + "=";
  for (size_t p = contexto.find(marca); p != std::string_view::npos; p = contexto.find(marca, p + 1)) {
    if (p > 0 && CaractereDeNomeXml(contexto[p - 1])) continue;
    const size_t aspa = p + marca.size();
    if (aspa >= contexto.size() || (contexto[aspa] != '"' && contexto[aspa] != '\'')) continue;
    const size_t fim = contexto.find(contexto[aspa], aspa + 1);
    if (fim != std::string_view::npos) return std::string(contexto.substr(aspa + 1, fim - aspa - 1));
  }
  if (prefixo == "xsi") return "http://www.w3.org/2001/XMLSchema-instance";
  if (prefixo == "xsd") return "http://www.w3.org/2001/XMLSchema";
  return "";
}

}  // namespace

std::string XmlComNameSpacesDeclarados(std::string_view xml, std::string_view contexto) {
  const UsoDeNameSpaces uso = NameSpacesDoXml(xml);
  if (uso.fimDoPrimeiroNome == std::string_view::npos) return std::string(xml);
  std::string declaracoes;
  for (const std::string& prefixo : uso.usados) {
    bool declarado = prefixo == "xml" || prefixo == "xmlns";
    for (const std::string& d : uso.declarados) declarado = declarado || d == prefixo;
    if (declarado) continue;
    const std::string uri = UriDoPrefixo(contexto, prefixo);
    if (!uri.empty()) declaracoes += " xmlns:" + prefixo + "=\"" + uri + "\"";
  }
  if (declaracoes.empty()) return std::string(xml);
  std::string saida(xml);
  saida.insert(uso.fimDoPrimeiroNome, declaracoes);
  return saida;
}

bool XmlDeclaraUtf8(std::string_view texto) {
  std::string head = rtl::Utf8LowerCase(texto.substr(0, rtl::ByteOffsetOfIndex(texto, 51)));
  size_t encoding = head.find("encoding");
  size_t utf8 = head.find("utf-8");
  return encoding != npos && utf8 != npos && utf8 > encoding;
}

bool ComecaComBomUtf8(std::string_view texto) { return texto.size() > 2 && texto.starts_with("\xEF\xBB\xBF"); }

std::string RemoverBomUtf8(std::string_view texto) {
  return std::string(ComecaComBomUtf8(texto) ? texto.substr(3) : texto);
}

std::string GarantirXmlUtf8(std::string_view xml) {
  if (XmlDeclaraUtf8(xml)) return std::string(xml);
  // The declaration and the text without its own, copied once into room made for both.
  const TTrechoDoPrologo trecho = TrechoDoPrologo(xml);
  std::string s;
  s.reserve(kDeclaracaoXmlUtf8.size() + xml.size());
  s.append(kDeclaracaoXmlUtf8);
  if (trecho.inicio == npos) return s.append(xml);
  return s.append(xml.substr(0, trecho.inicio)).append(xml.substr(trecho.inicio + trecho.tamanho));
}

std::string ReescreverXmlUtf8(std::string_view xml) {
  std::string s = FiltrarPelaPaginaAnsi(TirarPrologoXml(xml));
  return PareceXml(s) ? std::string(kDeclaracaoXmlUtf8) + s : s;
}

std::string DecodificarXmlUtf8(std::string_view xml) {
  if (!XmlDeclaraUtf8(xml)) return std::string(xml);
  return TirarPrologoXml(Utf8ParaTexto(xml));
}

std::string ConteudoDaTagXmlCompat(std::string_view xml, std::string_view tag, bool manterTags, bool ignorarCaixa,
                                   bool tentarPrefixo) {
  return ConteudoDaTagXml(xml, tag, manterTags, ignorarCaixa, tentarPrefixo);
}

}  // namespace orvo::foundation
