#include "dfe/xml/xml_base.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

using foundation::SubstituirTextoRapido;

// ---- Signature -------------------------------------------------------------------------

void TSignature::Clear() { *this = TSignature(); }

std::string TSignature::GerarXML() const {
  std::string x;
  x.reserve(1200 + SignatureValue.size() + X509Certificate.size());
  x.append("<Signature xmlns=\"").append(kXmlDsigNamespace).append("\"").append(IdSignature).append(">");
  x.append("<SignedInfo>");
  x.append("<CanonicalizationMethod Algorithm=\"").append(kC14N).append("\" />");
  x.append("<SignatureMethod Algorithm=\"").append(kRsaSha1).append("\" />");
  x.append("<Reference URI=\"").append(URI).append("\">");
  x.append("<Transforms>");
  x.append("<Transform Algorithm=\"").append(kEnvelopedSignature).append("\" />");
  x.append("<Transform Algorithm=\"").append(kC14N).append("\" />");
  x.append("</Transforms>");
  x.append("<DigestMethod Algorithm=\"").append(kSha1).append("\"/>");
  x.append("<DigestValue>").append(DigestValue).append("</DigestValue>");
  x.append("</Reference>");
  x.append("</SignedInfo>");
  x.append("<SignatureValue").append(IdSignatureValue).append(">").append(SignatureValue).append("</SignatureValue>");
  x.append("<KeyInfo><X509Data><X509Certificate>").append(X509Certificate);
  x.append("</X509Certificate></X509Data></KeyInfo></Signature>");
  return x;
}

// ---- Nodes -----------------------------------------------------------------------------

namespace {

std::string TextoAparadoDoNo(const TOrvoXmlNode* node) { return node ? rtl::Trim(node->Content()) : std::string(); }

}  // namespace

std::string ConteudoDoAtributo(const TOrvoXmlAttribute* AAttribute) {
  return AAttribute ? rtl::Trim(AAttribute->Content()) : std::string();
}

bool ChaveDoDocumento(std::string_view chave, std::string_view id) {
  const std::string digitos = foundation::FiltrarDigitos(chave);
  return !digitos.empty() && digitos == foundation::FiltrarDigitos(id);
}

bool CancelamentoNoProcessado(const TOrvoXmlNode* processado, std::string_view resposta, std::string_view grupo,
                              std::string_view campoChave, std::string_view id) {
  return EventoNoProcessado(processado, resposta, grupo, campoChave, id, "110111", {"135", "155"});
}

bool EventoNoProcessado(const TOrvoXmlNode* processado, std::string_view resposta, std::string_view grupo,
                        std::string_view campoChave, std::string_view id, std::string_view tpEvento,
                        const std::vector<std::string_view>& situacoes) {
  if (!processado) return false;
  TOrvoXmlNodeArray respostas = processado->Childrens().FindAllAnyNs(resposta);
  if (!grupo.empty())
    for (const TOrvoXmlNode* g : processado->Childrens().FindAllAnyNs(grupo)) {
      const TOrvoXmlNodeArray dentro = g->Childrens().FindAllAnyNs(resposta);
      respostas.insert(respostas.end(), dentro.begin(), dentro.end());
    }
  for (const TOrvoXmlNode* r : respostas) {
    const TOrvoXmlNode* inf = r->Childrens().FindAnyNs("infEvento");
    if (!inf) continue;
    const auto texto = [inf](std::string_view nome) { return TextoAparadoDoNo(inf->Childrens().FindAnyNs(nome)); };
    const std::string cStat = texto("cStat");
    if (texto("tpEvento") == tpEvento && std::find(situacoes.begin(), situacoes.end(), cStat) != situacoes.end() &&
        ChaveDoDocumento(texto(campoChave), id))
      return true;
  }
  return false;
}

std::string CNPJouCPFDoNo(const TOrvoXmlNode* ANode) {
  if (!ANode) return {};
  std::string documento = TextoAparadoDoNo(ANode->Childrens().Find("CNPJ"));
  if (documento.empty()) documento = TextoAparadoDoNo(ANode->Childrens().Find("CPF"));
  return documento;
}

namespace {
bool LerInteiro(std::string_view s, int64_t& valor);
}  // namespace

uint16_t parte_numerica(std::string_view texto, int inicio, int tamanho) {
  const std::string parte = rtl::Utf8Copy(texto, inicio, tamanho);
  return static_cast<uint16_t>(rtl::StrToIntWith<int64_t>(
      parte, [](std::string_view s, int64_t& v) { return LerInteiro(s, v) && v >= 0 && v <= 65535; }));
}

uint16_t parte_numerica_ou_zero(std::string_view texto, int inicio, int tamanho) {
  int64_t v = 0;
  return LerInteiro(rtl::Utf8Copy(texto, inicio, tamanho), v) && v >= 0 && v <= 65535 ? static_cast<uint16_t>(v) : 0;
}

rtl::Variant ConteudoTipadoDoNo(const TOrvoXmlNode* ANode, TOrvoTipoCampo Tipo) {
  using enum TOrvoTipoCampo;
  const std::string c = TextoAparadoDoNo(ANode);
  const int casas = casas_decimais(Tipo);
  if (c.empty()) {
    if (casas > 0) return 0.0;
    switch (Tipo) {
      case tcStr: case tcEsp: case tcStrOrig: case tcNumStr: return std::string();
      case tcBool: case tcBoolStr: return false;
      default: return 0;
    }
  }
  if (casas > 0) {
    return ANode->FloatIsIntString ? foundation::TextoEscaladoParaFloat(c, casas)
                                   : foundation::TextoParaFloatOuPadrao(c, 0);
  }
  switch (Tipo) {
    case tcInt:
    case tcInt64: {
      bool ok = false;
      const int64_t v = inteiro_dos_digitos(c, Tipo == tcInt64, ok);
      return Tipo == tcInt ? rtl::Variant(static_cast<int32_t>(v)) : rtl::Variant(v);
    }
    case tcDat: case tcDatHor: case tcDatCFe: case tcDatHorCFe:
      return rtl::VarFromDateTime(foundation::TextoLivreParaData(c, "YYYY/MM/DD"));
    case tcDatVcto: return rtl::VarFromDateTime(foundation::TextoLivreParaData(c, "DD/MM/YYYY"));
    case tcDatUSA: return rtl::VarFromDateTime(foundation::TextoLivreParaData(c, "MM/DD/YYYY"));
    case tcDatBol:
      return rtl::VarFromDateTime(
          rtl::EncodeDate(parte_numerica(c, 5, 4), parte_numerica(c, 3, 2), parte_numerica(c, 1, 2)));
    case tcHor:
      return rtl::VarFromDateTime(
          rtl::EncodeTime(parte_numerica(c, 1, 2), parte_numerica(c, 4, 2), parte_numerica_ou_zero(c, 7, 2), 0));
    case tcHorCFe:
      return rtl::VarFromDateTime(
          rtl::EncodeTime(parte_numerica(c, 1, 2), parte_numerica(c, 3, 2), parte_numerica_ou_zero(c, 5, 2), 0));
    case tcBool: case tcBoolStr: return rtl::CompareText(c, "true") == 0;
    default: return c;
  }
}

void LerAssinaturaXml(const TOrvoXmlNode* ANode, TSignature& Signature) {
  using resposta::Filho;
  if (!ANode) return;
  const TOrvoXmlNode* reference = Filho(Filho(ANode, "SignedInfo"), "Reference");
  Signature.URI = reference ? ConteudoDoAtributo(reference->Attributes().GetItem("URI")) : std::string();
  Signature.DigestValue = TextoAparadoDoNo(Filho(reference, "DigestValue"));
  Signature.SignatureValue = TextoAparadoDoNo(Filho(ANode, "SignatureValue"));
  Signature.X509Certificate = TextoAparadoDoNo(Filho(Filho(Filho(ANode, "KeyInfo"), "X509Data"), "X509Certificate"));
}

// ---- Text helpers ----------------------------------------------------------------------

bool TextoXmlJaTratado(std::string_view Texto) {
  bool jaLimpo = !Texto.empty() && Texto.front() != ' ' && Texto.back() != ' ';
  for (size_t i = 0; jaLimpo && i < Texto.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(Texto[i]);
    jaLimpo = c >= 0x20 && c <= 0x7E && !(c == ' ' && i + 1 < Texto.size() && Texto[i + 1] == ' ');
  }
  return jaLimpo;
}

std::string TratarTextoXml(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos, bool SubstituirQuebras,
                           std::string_view QuebraLinha) {
  // Most field texts are plain printable ASCII, single-spaced and trimmed already: none of the
  // steps below changes them.
  if (TextoXmlJaTratado(Texto)) return std::string(Texto);
  std::string t = RetirarAcentos ? foundation::RemoverAcentuacao(Texto) : std::string(Texto);
  if (RetirarEspacos) {
    while (t.find("  ") != std::string::npos) t = SubstituirTextoRapido(t, "  ", " ");
  }
  if (SubstituirQuebras) t = foundation::TrocarQuebrasDeLinha(t, QuebraLinha);
  return rtl::Trim(t);
}

// Replacing " <" by "<" and "> " by ">" until nothing changes removes exactly the blank
// runs that end at a "<" or start after a ">"; that is done here in one pass.
std::string EscaparMenorMaior(std::string_view Texto) {
  std::string out;
  out.reserve(Texto.size() + Texto.size() / 8);
  for (char c : Texto) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string DesescaparMenorMaior(std::string_view Texto) {
  std::string t = SubstituirTextoRapido(Texto, "&lt;", "<");
  t = SubstituirTextoRapido(t, "&gt;", ">");
  return SubstituirTextoRapido(t, "&quot;", "\"");
}

std::string EnvolverEmCDATA(std::string_view Texto) {
  std::string out = "<![CDATA[";
  out.append(Texto).append("]]>");
  return out;
}

std::string RemoverMarcasCDATA(std::string_view Texto) {
  return SubstituirTextoRapido(SubstituirTextoRapido(Texto, "<![CDATA[", ""), "]]>", "");
}

std::string RemoverPrefixos(std::string_view Texto, const std::vector<std::string>& Prefixos) {
  // One pass over the text: after each "<" or "</" the prefixes are tried in their order, each
  // removed once when the name (what is left of it) begins with it, as replacing every "<p" and
  // "</p" prefix after prefix would.
  // The text is copied in runs, from one prefix taken out to the next (most documents have none).
  std::array<bool, 256> inicios{};
  for (const std::string& p : Prefixos)
    if (!p.empty()) inicios[static_cast<unsigned char>(p.front())] = true;
  std::string t;
  t.reserve(Texto.size());
  size_t copiado = 0;
  for (size_t menor = Texto.find('<'); menor != std::string_view::npos; menor = Texto.find('<', menor + 1)) {
    size_t nome = menor + 1;
    if (nome < Texto.size() && Texto[nome] == '/') ++nome;
    if (nome >= Texto.size() || !inicios[static_cast<unsigned char>(Texto[nome])]) continue;
    const size_t inicio = nome;
    for (const std::string& p : Prefixos)
      if (!p.empty() && nome < Texto.size() && Texto[nome] == p.front() && Texto.substr(nome).starts_with(p))
        nome += p.size();
    if (nome == inicio) continue;
    t.append(Texto.substr(copiado, inicio - copiado));
    copiado = nome;
    menor = nome - 1;
  }
  t.append(Texto.substr(copiado));
  return t;
}

std::string LimparPrefixosPadrao(std::string_view Texto) {
  static const std::vector<std::string> prefixos = {"ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:",
                                                    "ii:",  "p1:",  "nfse:", "m:",  "s01:"};
  return RemoverPrefixos(Texto, prefixos);
}

namespace {

// The references a city writes for a carriage return, a line feed or a tab.
constexpr std::string_view kReferenciasDeBrancos[] = {"&#xD;", "&#xd;", "&#13;", "&#xA;", "&#xa;", "&#10;", "&#9;"};

// The length of the blank at `pos`: a raw blank or one of those references; 0 when there is none.
size_t BrancoEm(std::string_view ATexto, size_t pos) {
  const char c = ATexto[pos];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
  if (c == '&')
    for (std::string_view r : kReferenciasDeBrancos)
      if (ATexto.compare(pos, r.size(), r) == 0) return r.size();
  return 0;
}

// How a reply's formatting is cleaned: the spaces between tags kept or dropped with the breaks;
// the bare "<br>" forms of the reply itself as ";" or left as they are.
struct TModoDeLimpeza {
  bool ManterEspacos;
  bool MarcasBr;
};

// Formatting between tags: its breaks, tabs and their references out, its spaces as the mode says.
void AnexarFormatacao(std::string& ADestino, std::string_view AFormatacao, const TModoDeLimpeza& AModo) {
  if (!AModo.ManterEspacos) return;
  for (char c : AFormatacao)
    if (c == ' ') ADestino += ' ';
}

// The start or end of a tag at an escaping depth: "<" and ">" in the reply itself, "&lt;" and "&gt;"
// in an answer escaped into one of its texts, "&amp;lt;" and "&amp;gt;" one more level down...
std::string MarcaDoNivel(int ANivel, std::string_view AMarca) {
  if (ANivel == 0) return AMarca == "lt;" ? "<" : ">";
  std::string r = "&";
  for (int i = 1; i < ANivel; ++i) r += "amp;";
  return r += AMarca;
}

void LimparNivel(std::string& ADestino, std::string_view ATexto, int ANivel, const TModoDeLimpeza& AModo);

// A text between two tags of that depth: blanks alone are formatting; an answer escaped one level
// deeper (from its start tag to its end tag) is cleaned at that depth, the blanks around it as
// formatting; any other text is the city's own and stays whole, its line breaks with it.
void AnexarTextoLimpo(std::string& ADestino, std::string_view ATexto, int ANivel, const TModoDeLimpeza& AModo) {
  // Without a "&" there is no reference of a blank nor an escaped tag: the text is formatting when
  // it is all blanks, else the city's own (most texts of a document).
  if (ATexto.find('&') == std::string_view::npos) {
    const bool brancos = std::all_of(ATexto.begin(), ATexto.end(),
                                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (brancos)
      AnexarFormatacao(ADestino, ATexto, AModo);
    else
      ADestino += ATexto;
    return;
  }
  size_t inicio = ATexto.size(), fim = 0;
  for (size_t i = 0; i < ATexto.size();) {
    const size_t branco = BrancoEm(ATexto, i);
    if (branco > 0) {
      i += branco;
      continue;
    }
    inicio = std::min(inicio, i);
    fim = ++i;
  }
  if (inicio >= fim) {
    AnexarFormatacao(ADestino, ATexto, AModo);
    return;
  }
  const std::string_view meio = ATexto.substr(inicio, fim - inicio);
  const std::string abre = MarcaDoNivel(ANivel + 1, "lt;"), fecha = MarcaDoNivel(ANivel + 1, "gt;");
  if (meio.size() <= abre.size() + fecha.size() || !meio.starts_with(abre) || !meio.ends_with(fecha)) {
    ADestino += ATexto;
    return;
  }
  AnexarFormatacao(ADestino, ATexto.substr(0, inicio), AModo);
  LimparNivel(ADestino, meio, ANivel + 1, AModo);
  AnexarFormatacao(ADestino, ATexto.substr(fim), AModo);
}

// The text at an escaping depth: its markup as it is (the bare "<br>" forms of the reply itself as
// ";" when the mode says so), a CDATA section's content cleaned as the reply is, each text as
// AnexarTextoLimpo says.
void LimparNivel(std::string& ADestino, std::string_view ATexto, int ANivel, const TModoDeLimpeza& AModo) {
  const std::string abre = MarcaDoNivel(ANivel, "lt;"), fecha = MarcaDoNivel(ANivel, "gt;");
  // The reply itself: its tags found by their characters.
  const bool direto = ANivel == 0;
  for (size_t i = 0; i < ATexto.size();) {
    if (direto ? ATexto[i] != '<' : ATexto.compare(i, abre.size(), abre) != 0) {
      const size_t fim = std::min(direto ? ATexto.find('<', i) : ATexto.find(abre, i), ATexto.size());
      AnexarTextoLimpo(ADestino, ATexto.substr(i, fim - i), ANivel, AModo);
      i = fim;
      continue;
    }
    if (ANivel == 0 && i + 1 < ATexto.size() && (ATexto[i + 1] == 'b' || ATexto[i + 1] == '/' || ATexto[i + 1] == '!')) {
      bool marca = false;
      if (AModo.MarcasBr)
        for (std::string_view br : {"<br >", "<br>", "</br>"})
          if (ATexto.compare(i, br.size(), br) == 0) {
            ADestino += ';';
            i += br.size();
            marca = true;
            break;
          }
      if (marca) continue;
      if (ATexto.compare(i, 9, "<![CDATA[") == 0) {
        const size_t fim = ATexto.find("]]>", i + 9);
        if (fim == std::string_view::npos) {
          ADestino.append(ATexto.substr(i));
          break;
        }
        ADestino += "<![CDATA[";
        LimparNivel(ADestino, ATexto.substr(i + 9, fim - i - 9), 0, AModo);
        ADestino += "]]>";
        i = fim + 3;
        continue;
      }
    }
    // Both arms views: a "-->" beside the std::string would make the choice a temporary string the
    // view outlives.
    const bool comentario = direto && i + 1 < ATexto.size() && ATexto[i + 1] == '!' && ATexto.compare(i, 4, "<!--") == 0;
    const std::string_view fechoDaMarca = comentario ? std::string_view("-->") : std::string_view(fecha);
    const size_t fim =
        direto && !comentario ? ATexto.find('>', i + 1) : ATexto.find(fechoDaMarca, i + abre.size());
    const size_t ate = fim == std::string_view::npos ? ATexto.size() : fim + fechoDaMarca.size();
    ADestino.append(ATexto.substr(i, ate - i));
    i = ate;
  }
}

}  // namespace

std::string LimparQuebrasEMarcas(std::string_view Texto) {
  std::string r;
  r.reserve(Texto.size());
  LimparNivel(r, Texto, 0, TModoDeLimpeza{.ManterEspacos = true, .MarcasBr = true});
  return r;
}

std::string CompactarEspacosDeTags(std::string_view Texto) {
  std::string r;
  r.reserve(Texto.size());
  LimparNivel(r, Texto, 0, TModoDeLimpeza{.ManterEspacos = false, .MarcasBr = false});
  return r;
}

std::string NormalizarTextoBooleano(std::string_view Texto) {
  return rtl::CompareText(Texto, "true") == 0 ? "True" : "False";
}

// ---- Shared by the writers and readers -------------------------------------------------

int casas_decimais(TOrvoTipoCampo tipo) {
  switch (tipo) {
    case TOrvoTipoCampo::tcDe1: return 1;
    case TOrvoTipoCampo::tcDe2: return 2;
    case TOrvoTipoCampo::tcDe3: return 3;
    case TOrvoTipoCampo::tcDe4: return 4;
    case TOrvoTipoCampo::tcDe5: return 5;
    case TOrvoTipoCampo::tcDe6: return 6;
    case TOrvoTipoCampo::tcDe7: return 7;
    case TOrvoTipoCampo::tcDe8: return 8;
    case TOrvoTipoCampo::tcDe10: return 10;
    default: return 0;
  }
}

int64_t inteiro_dos_digitos(std::string_view texto, bool bits64, bool& ok) {
  const std::string digitos = foundation::FiltrarDigitos(texto);
  const std::string aparado = rtl::Trim(texto);
  const bool negativo = !aparado.empty() && aparado.front() == '-';
  int64_t valor = 0;
  auto [ptr, ec] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor);
  ok = !digitos.empty() && ec == std::errc() && ptr == digitos.data() + digitos.size();
  if (ok && negativo) valor = -valor;
  if (ok && !bits64 &&
      (valor < std::numeric_limits<int32_t>::min() || valor > std::numeric_limits<int32_t>::max())) {
    ok = false;
  }
  return ok ? valor : 0;
}

bool eh_tipo_data_hora(TOrvoTipoCampo tipo) {
  using enum TOrvoTipoCampo;
  switch (tipo) {
    case tcDat: case tcDatCFe: case tcDatVcto: case tcDatUSA: case tcDatBol: case tcDatHor: case tcDatHorCFe:
    case tcHor: case tcHorCFe: return true;
    default: return false;
  }
}

std::string texto_data_campo(rtl::TDateTime valor, TOrvoTipoCampo tipo) {
  uint16_t a, m, d, h, n, s, ms;
  rtl::DecodeDateTime(valor, a, m, d, h, n, s, ms);
  char buf[64];
  using enum TOrvoTipoCampo;
  switch (tipo) {
    case tcDat: std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", a, m, d); break;
    case tcDatCFe: std::snprintf(buf, sizeof buf, "%04u%02u%02u", a, m, d); break;
    case tcDatVcto: std::snprintf(buf, sizeof buf, "%02u/%02u/%04u", d, m, a); break;
    case tcDatUSA: std::snprintf(buf, sizeof buf, "%02u/%02u/%04u", m, d, a); break;
    case tcDatBol: std::snprintf(buf, sizeof buf, "%02u%02u%04u", d, m, a); break;
    case tcDatHor: std::snprintf(buf, sizeof buf, "%04u-%02u-%02uT%02u:%02u:%02u", a, m, d, h, n, s); break;
    case tcDatHorCFe: std::snprintf(buf, sizeof buf, "%04u%02u%02u%02u%02u%02u", a, m, d, h, n, s); break;
    case tcHor: std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", h, n, s); break;
    case tcHorCFe: std::snprintf(buf, sizeof buf, "%02u%02u%02u", h, n, s); break;
    default: return {};
  }
  return buf;
}

bool data_campo_vazia(rtl::TDateTime valor, TOrvoTipoCampo tipo) {
  if (tipo == TOrvoTipoCampo::tcHor || tipo == TOrvoTipoCampo::tcHorCFe) {
    uint16_t h, n, s, ms;
    rtl::DecodeTime(valor, h, n, s, ms);
    return h == 0 && n == 0 && s == 0;
  }
  return rtl::DateOf(valor) == 0;
}

namespace {

// The run time's integer reading of a text: leading blanks, an optional sign and decimal
// digits, nothing after them.
bool LerInteiro(std::string_view s, int64_t& valor) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  bool negativo = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negativo = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.front() == '-' || s.front() == '+') return false;
  uint64_t u = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), u);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negativo ? 1 : 0)) return false;
  valor = negativo ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
  return true;
}

}  // namespace

std::string texto_inteiro_campo(const rtl::Variant& valor, bool bits64) {
  int64_t i = 0;
  if (!LerInteiro(rtl::VarToStr(valor), i)) return "0";
  if (!bits64 && (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())) return "0";
  return std::to_string(i);
}

namespace {

// The usual field value — one whose shortest decimal form has no more than the field's decimals
// and fifteen significant digits — written as that form padded with zeros, which is exactly
// what the general rounding to fifteen digits and then to the field's decimals gives for it.
// False, with nothing written, for any other value (the general path formats it).
// The same form found without the shortest-form conversion, for a value below 10^15 written with
// at most the field's decimals: the fewest decimals k whose scaled whole number n reads back as
// the very value (n / 10^k == numero) make that shortest form. False, with nothing written, when
// there is none (the shortest form then decides).
bool TextoDecimalEscalado(double numero, int casas, char separador, std::string& texto) {
  static constexpr double kPotencias[] = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (casas >= static_cast<int>(std::size(kPotencias))) return false;
  for (int k = 0; k <= casas; ++k) {
    const double escalado = numero * kPotencias[k];
    if (!(std::fabs(escalado) < 1e15)) return false;
    const double inteiro = std::rint(escalado);
    if (inteiro / kPotencias[k] != numero) continue;
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, static_cast<uint64_t>(std::fabs(inteiro)));
    const size_t n = static_cast<size_t>(r.ptr - digitos);
    const size_t decimais = static_cast<size_t>(k);
    char saida[64];
    char* q = saida;
    if (inteiro != 0 && std::signbit(inteiro)) *q++ = '-';
    if (n > decimais) {
      q = std::copy(digitos, digitos + n - decimais, q);
    } else {
      *q++ = '0';
    }
    *q++ = separador;
    if (n < decimais) q = std::fill_n(q, decimais - n, '0');
    q = std::copy(digitos + (n > decimais ? n - decimais : 0), digitos + n, q);
    q = std::fill_n(q, casas - k, '0');
    texto.assign(saida, static_cast<size_t>(q - saida));
    return true;
  }
  return false;
}

bool TextoDecimalCurto(double numero, int casas, char32_t separador, std::string& texto) {
  if (!std::isfinite(numero) || casas > 20) return false;
  if (separador < 0x80 && TextoDecimalEscalado(numero, casas, static_cast<char>(separador), texto)) return true;
  char buf[48];
  const auto r = std::to_chars(buf, buf + sizeof buf, numero, std::chars_format::fixed);
  if (r.ec != std::errc()) return false;
  const char* p = buf;
  const char* fim = r.ptr;
  const bool negativo = *p == '-';
  if (negativo) ++p;
  const char* ponto = std::find(p, fim, '.');
  const char* decimais = ponto == fim ? fim : ponto + 1;
  if (fim - decimais > casas) return false;
  // Significant digits: from the first digit other than 0 to the last one.
  const char* primeiro = nullptr;
  const char* ultimo = nullptr;
  for (const char* c = p; c < fim; ++c) {
    if (*c == '.' || *c == '0') continue;
    if (!primeiro) primeiro = c;
    ultimo = c;
  }
  if (primeiro && (ultimo - primeiro + 1 - (primeiro < ponto && ultimo > ponto ? 1 : 0)) > 15) return false;
  if (separador >= 0x80) {
    texto.clear();
    if (negativo && primeiro) texto.push_back('-');
    texto.append(p, ponto);
    rtl::AppendUtf8(texto, separador);
    texto.append(decimais, fim);
    texto.append(static_cast<size_t>(casas - (fim - decimais)), '0');
    return true;
  }
  // Built in place and handed over once: sign, whole part, separator, decimals, zeros.
  char saida[96];
  char* q = saida;
  if (negativo && primeiro) *q++ = '-';
  q = std::copy(p, ponto, q);
  *q++ = static_cast<char>(separador);
  q = std::copy(decimais, fim, q);
  q = std::fill_n(q, casas - (fim - decimais), '0');
  texto.assign(saida, static_cast<size_t>(q - saida));
  return true;
}

}  // namespace

namespace {

// texto_decimal_campo, also telling whether the value was seen to have no more decimals than
// the field takes.
bool TextoDecimal(const rtl::Variant& valor, int casas, char32_t separador, std::string& texto, double& numero,
                  bool& dentroDasCasas) {
  dentroDasCasas = false;
  try {
    numero = rtl::VarToDouble(valor);
  } catch (const rtl::EConvertError&) {
    numero = 0;
    texto = "0.00";
    return false;
  }
  if (casas > 0 && TextoDecimalCurto(numero, casas, separador, texto)) {
    dentroDasCasas = true;
    return true;
  }
  texto = foundation::FloatParaTextoComSeparador(numero, separador, foundation::MontarMascaraDecimal(casas, false));
  return true;
}

// The text of a field value of a text type, without its surrounding blanks.
std::string TextoAparado(const rtl::Variant& valor) {
  if (valor.Kind() == rtl::TVarKind::varString) return std::string(rtl::TrimView(valor.String()));
  return rtl::Trim(rtl::VarToStr(valor));
}

// completar_zeros_ate in place.
void CompletarZeros(std::string& texto, int minimo) {
  if (static_cast<int>(texto.size()) >= minimo) return;  // never fewer characters than bytes
  const int falta = minimo - rtl::Utf8Length(texto);
  if (falta > 0) texto.insert(0, static_cast<size_t>(falta), '0');
}

}  // namespace

bool texto_decimal_campo(const rtl::Variant& valor, int casas, char32_t separador, std::string& texto,
                         double& numero) {
  bool dentroDasCasas = false;
  return TextoDecimal(valor, casas, separador, texto, numero, dentroDasCasas);
}

bool texto_decimal_exato(double numero, int casas, char32_t separador, std::string& texto) {
  return casas > 0 && TextoDecimalCurto(numero, casas, separador, texto);
}

std::string completar_zeros_ate(std::string_view texto, int minimo) {
  const int falta = minimo - rtl::Utf8Length(texto);
  std::string out;
  if (falta > 0) out.assign(static_cast<size_t>(falta), '0');
  out.append(texto);
  return out;
}

bool booleano_do_valor(const rtl::Variant& valor) {
  using rtl::TVarKind;
  switch (valor.Kind()) {
    case TVarKind::varBoolean: return valor.Boolean();
    case TVarKind::varInteger: return valor.Integer() != 0;
    case TVarKind::varDouble: return valor.Double() != 0;
    case TVarKind::varString: {
      if (rtl::CompareText(rtl::Trim(valor.String()), "true") == 0) return true;
      int64_t i = 0;
      return LerInteiro(valor.String(), i) && i != 0;
    }
    default: return false;
  }
}

TCampoFormatado formatar_campo(TOrvoTipoCampo tipo, const rtl::Variant& valor, bool opcional, char32_t separador,
                               bool suprimirDecimais, int& minimo, int& maximo) {
  using enum TOrvoTipoCampo;
  TCampoFormatado campo;
  const int casas = casas_decimais(tipo);
  if (casas > 0) {
    if (!suprimirDecimais) {
      ++minimo;
      ++maximo;
    }
    double numero = 0;
    TextoDecimal(valor, casas, separador, campo.texto, numero, campo.dentroDasCasas);
    if (suprimirDecimais && numero == std::trunc(numero)) {
      campo.texto = std::to_string(static_cast<int64_t>(std::llround(numero)));
    }
    CompletarZeros(campo.texto, minimo);
    campo.vazio = numero == 0 && opcional;
    return campo;
  }
  if (eh_tipo_data_hora(tipo)) {
    const rtl::TDateTime d = rtl::VarToDateTime(valor);
    campo.texto = texto_data_campo(d, tipo);
    campo.vazio = data_campo_vazia(d, tipo);
    return campo;
  }
  switch (tipo) {
    case tcStrOrig:
      campo.texto = rtl::VarToStr(valor);
      campo.vazio = campo.texto.empty();
      break;
    case tcNumStr:
      campo.texto = TextoAparado(valor);
      campo.vazio = campo.texto.empty();
      CompletarZeros(campo.texto, minimo);
      break;
    case tcEsp:
      campo.texto = TextoAparado(valor);
      campo.vazio = campo.texto.empty();
      campo.conteudoInvalido = !foundation::ContemSoDigitos(campo.texto);
      break;
    case tcInt:
    case tcInt64:
      campo.texto = texto_inteiro_campo(valor, tipo == tcInt64);
      campo.vazio = campo.texto == "0" && opcional;
      CompletarZeros(campo.texto, minimo);
      break;
    case tcBool:
    case tcBoolStr:
      campo.texto = booleano_do_valor(valor) ? "true" : "false";
      break;
    default:  // tcStr
      campo.texto = TextoAparado(valor);
      campo.vazio = campo.texto.empty();
      break;
  }
  return campo;
}

std::string preencher_alerta(std::string_view formato, const std::string* tagNivel, std::string_view id,
                             std::string_view tag, std::string_view msg, std::string_view descricao) {
  std::string s(formato);
  if (tagNivel) s = SubstituirTextoRapido(s, "%TAGNIVEL%", *tagNivel);
  s = SubstituirTextoRapido(s, "%TAG%", tag);
  s = SubstituirTextoRapido(s, "%ID%", id);
  s = SubstituirTextoRapido(s, "%MSG%", msg);
  return SubstituirTextoRapido(s, "%DESCRICAO%", rtl::Trim(descricao));
}

}  // namespace orvo::dfe
