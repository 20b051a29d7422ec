// foundation/chaves_secretas.cpp
#include "foundation/chaves_secretas.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/util_bytes.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::foundation {

namespace {

constexpr TChaveSecreta kChaves[] = {
    // Any password, by whatever key a family names it ("Senha", "SenhaWeb", "WSSenha",
    // "HashSenha", "Password", "SmtpPass", "Pass") and any secret ("ClientSecret", "FraseSecreta").
    {"senha", TChaveSecreta::Contem, "every family: passwords"},
    {"password", TChaveSecreta::Contem, "every family: passwords"},
    {"secret", TChaveSecreta::Contem, "bank web services (ClientSecret), NFS-e (FraseSecreta)"},
    {"pass", TChaveSecreta::TerminaCom, "e-mail (SmtpPass), proxy and certificate (Pass)"},
    // NFC-e: the taxpayer's security code and its token; the responsible technician's code.
    {"token", TChaveSecreta::Igual, "NFC-e: CSC token"},
    {"csc", TChaveSecreta::Igual, "NFC-e: CSC"},
    {"csrt", TChaveSecreta::Igual, "NF-e, CT-e, MDF-e: responsible technician's code"},
    // SAT: the device's activation code.
    {"codativacao", TChaveSecreta::Igual, "SAT: activation code"},
    // NFS-e: the service's access key, secret phrase and authorization key, also under the
    // component's own names ("Emitente.WSChaveAcesso"); a private key.
    {"wschaveacesso", TChaveSecreta::TerminaCom, "NFS-e: web service access key"},
    {"wsfrasesecr", TChaveSecreta::TerminaCom, "NFS-e: web service secret phrase"},
    {"wschaveautoriz", TChaveSecreta::TerminaCom, "NFS-e: web service authorization key"},
    {"chaveprivada", TChaveSecreta::Igual, "NFS-e, bank slips: private key"},
    // Bank slips: the web service's client id (the credential itself where a bank sends it as its
    // token or bearer), user key and the software house's key.
    {"clientid", TChaveSecreta::Igual, "bank slips: web service client id"},
    {"keyuser", TChaveSecreta::Igual, "bank slips: web service user key"},
    {"keysoftwarehouse", TChaveSecreta::Igual, "bank slips: software house key"},
};

}  // namespace

std::span<const TChaveSecreta> ChavesSecretas() { return kChaves; }

bool ChaveSecreta(std::string_view chave) {
  // The key in lower case: a short ASCII one (every key an INI of the program uses) on the
  // stack, for the masking asks this of each line of an answer of thousands of titles.
  const std::string_view aparada = rtl::TrimView(chave);
  char curta[64];
  std::string longa;
  std::string_view minuscula;
  if (aparada.size() <= sizeof curta && rtl::IsAscii(aparada)) {
    for (size_t i = 0; i < aparada.size(); ++i) {
      const char c = aparada[i];
      curta[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    minuscula = std::string_view(curta, aparada.size());
  } else {
    longa = rtl::Utf8LowerCase(aparada);
    minuscula = longa;
  }
  // A key under the component's own prefix ("CedenteWS.KeyUser") is the key after its last dot.
  const size_t ponto = minuscula.rfind('.');
  const std::string_view propria = ponto == std::string::npos ? minuscula : minuscula.substr(ponto + 1);
  return std::any_of(std::begin(kChaves), std::end(kChaves), [&](const TChaveSecreta& c) {
    switch (c.Forma) {
      case TChaveSecreta::Igual: return minuscula == c.Chave || propria == c.Chave;
      case TChaveSecreta::Contem: return minuscula.find(c.Chave) != std::string::npos;
      case TChaveSecreta::TerminaCom: return minuscula.ends_with(c.Chave);
    }
    return false;
  });
}

namespace {

bool LetraOuDigito(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

struct TTroca {
  char De;
  std::string_view Por;
};

// The value with each character of the table written as the table says.
std::string Escapado(std::string_view v, std::initializer_list<TTroca> trocas) {
  std::string r;
  for (char c : v) {
    const auto t = std::find_if(trocas.begin(), trocas.end(), [c](const TTroca& x) { return x.De == c; });
    if (t == trocas.end())
      r += c;
    else
      r += t->Por;
  }
  return r;
}

// The value as an element's text holds it (only "&", "<" and ">" escaped), as an attribute does
// (the quotes too), and as a JSON string does.
std::string EscapadoEmTextoXml(std::string_view v) { return Escapado(v, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}}); }
std::string EscapadoEmAtributoXml(std::string_view v) {
  return Escapado(v, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}});
}
std::string EscapadoEmJson(std::string_view v) { return Escapado(v, {{'"', "\\\""}, {'\\', "\\\\"}, {'/', "\\/"}}); }

std::string PercentCodificado(std::string_view v, bool espacoComoMais) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (char c : v) {
    const auto b = static_cast<unsigned char>(c);
    if (LetraOuDigito(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      r += c;
    } else if (c == ' ' && espacoComoMais) {
      r += '+';
    } else {
      r += '%';
      r += kHex[b >> 4];
      r += kHex[b & 15];
    }
  }
  return r;
}

// Each whole-word occurrence of `forma` in `texto` replaced by the mask.
void MascararForma(std::string& texto, std::string_view forma) {
  if (forma.empty()) return;
  const bool letraNoInicio = LetraOuDigito(forma.front()), letraNoFim = LetraOuDigito(forma.back());
  for (size_t p = texto.find(forma); p != std::string::npos; p = texto.find(forma, p)) {
    const size_t fim = p + forma.size();
    const bool colado = (letraNoInicio && p > 0 && LetraOuDigito(texto[p - 1])) ||
                        (letraNoFim && fim < texto.size() && LetraOuDigito(texto[fim]));
    if (colado) {
      ++p;
      continue;
    }
    texto.replace(p, forma.size(), kMascaraDeSegredo);
    p += kMascaraDeSegredo.size();
  }
}

}  // namespace

std::string MascararValoresSecretos(std::string_view texto, std::span<const std::string> segredos,
                                    std::span<const std::string> publicos, std::string_view usuario) {
  std::string r(texto);
  // The longest values first, so a value inside another leaves the longer one whole to mask.
  std::vector<std::string> valores;
  for (const std::string& s : segredos) {
    std::string v = rtl::Trim(s);
    if (rtl::Utf8Length(v) < 4 || std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    if (std::any_of(publicos.begin(), publicos.end(), [&](const std::string& p) { return rtl::Trim(p) == v; })) continue;
    valores.push_back(std::move(v));
  }
  std::sort(valores.begin(), valores.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  const std::string u = rtl::Trim(usuario);
  for (const std::string& v : valores) {
    std::vector<std::string> formas = {v, EscapadoEmTextoXml(v), EscapadoEmAtributoXml(v), EscapadoEmJson(v), PercentCodificado(v, false),
                                       PercentCodificado(v, true)};
    for (const std::string& bytes : {v, rtl::Utf8ToCp1252(v)}) {
      formas.push_back(EncodeBase64(bytes));
      if (!u.empty()) {
        formas.push_back(EncodeBase64(rtl::Utf8ToCp1252(u) + ":" + bytes));
        formas.push_back(EncodeBase64(std::string(1, '\0') + rtl::Utf8ToCp1252(u) + std::string(1, '\0') + bytes));
      }
    }
    for (const std::string& f : formas) MascararForma(r, f);
  }
  return r;
}

}  // namespace orvo::foundation
