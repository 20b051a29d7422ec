#include "dfe/xml/xml_base.h"

#include <charconv>
#include <limits>

#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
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

const TOrvoXmlNode* Filho(const TOrvoXmlNode* node, std::string_view nome) {
  return node ? node->Childrens().FindAnyNs(nome) : nullptr;
}

}  // namespace

std::string ConteudoDoAtributo(const TOrvoXmlAttribute* AAttribute) {
  return AAttribute ? rtl::Trim(AAttribute->Content()) : std::string();
}

std::string CNPJouCPFDoNo(const TOrvoXmlNode* ANode) {
  if (!ANode) return {};
  std::string documento = TextoAparadoDoNo(ANode->Childrens().Find("CNPJ"));
  if (documento.empty()) documento = TextoAparadoDoNo(ANode->Childrens().Find("CPF"));
  return documento;
}

void LerAssinaturaXml(const TOrvoXmlNode* ANode, TSignature& Signature) {
  if (!ANode) return;
  const TOrvoXmlNode* reference = Filho(Filho(ANode, "SignedInfo"), "Reference");
  Signature.URI = reference ? ConteudoDoAtributo(reference->Attributes().GetItem("URI")) : std::string();
  Signature.DigestValue = TextoAparadoDoNo(Filho(reference, "DigestValue"));
  Signature.SignatureValue = TextoAparadoDoNo(Filho(ANode, "SignatureValue"));
  Signature.X509Certificate = TextoAparadoDoNo(Filho(Filho(Filho(ANode, "KeyInfo"), "X509Data"), "X509Certificate"));
}

// ---- Text helpers ----------------------------------------------------------------------

std::string TratarTextoXml(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos, bool SubstituirQuebras,
                           std::string_view QuebraLinha) {
  std::string t = RetirarAcentos ? foundation::RemoverAcentuacao(Texto) : std::string(Texto);
  if (RetirarEspacos) {
    while (t.find("  ") != std::string::npos) t = SubstituirTextoRapido(t, "  ", " ");
  }
  if (SubstituirQuebras) t = foundation::TrocarQuebrasDeLinha(t, QuebraLinha);
  return rtl::Trim(t);
}

// Replacing " <" by "<" and "> " by ">" until nothing changes removes exactly the blank
// runs that end at a "<" or start after a ">"; that is done here in one pass.
std::string CompactarEspacosDeTags(std::string_view Texto) {
  const std::string t = foundation::TrocarQuebrasDeLinha(Texto, "");
  std::string out;
  out.reserve(t.size());
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] != ' ') {
      out.push_back(t[i++]);
      continue;
    }
    size_t fim = i;
    while (fim < t.size() && t[fim] == ' ') ++fim;
    const bool aposTag = i > 0 && t[i - 1] == '>';
    const bool antesDeTag = fim < t.size() && t[fim] == '<';
    if (!aposTag && !antesDeTag) out.append(t, i, fim - i);
    i = fim;
  }
  return out;
}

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
  std::string t(Texto);
  if (t.empty()) return t;
  for (const std::string& p : Prefixos) {
    t = SubstituirTextoRapido(t, "<" + p, "<");
    t = SubstituirTextoRapido(t, "</" + p, "</");
  }
  return t;
}

std::string LimparPrefixosPadrao(std::string_view Texto) {
  static const std::vector<std::string> prefixos = {"ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:",
                                                    "ii:",  "p1:",  "nfse:", "m:",  "s01:"};
  return RemoverPrefixos(Texto, prefixos);
}

std::string LimparQuebrasEMarcas(std::string_view Texto) {
  std::string t = SubstituirTextoRapido(Texto, "\n", "");
  for (std::string_view br : {"<br >", "<br>", "</br>"}) t = SubstituirTextoRapido(t, br, ";");
  for (std::string_view fora : {"&#xD;", "&#xd;", "&amp;lt;", "&amp;gt;", "&#13;", "\t", "\n", "\r"}) {
    t = SubstituirTextoRapido(t, fora, "");
  }
  return t;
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

}  // namespace orvo::dfe
