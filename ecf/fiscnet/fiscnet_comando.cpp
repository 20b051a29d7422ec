// ecf/fiscnet/fiscnet_comando.cpp — building FiscNET command frames and parsing their replies.
#include "ecf/fiscnet/fiscnet_comando.h"

#include <cmath>
#include <cstdio>

#include "ecf/ecf_class.h"
#include "ecf/ecf_utils.h"
#include "foundation/util_bytes.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

int HexaFiscNET(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Every "\x" followed by two hexadecimal digits becomes the byte of that value.
std::string DecodificarFiscNET(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
      const int hi = HexaFiscNET(s[i + 2]), lo = HexaFiscNET(s[i + 3]);
      if (hi >= 0 && lo >= 0) {
        r.push_back(static_cast<char>(hi << 4 | lo));
        i += 3;
        continue;
      }
    }
    r.push_back(s[i]);
  }
  return r;
}

std::string DoisFiscNET(int v) { return foundation::InteiroComZeros(v, 2); }

}  // namespace

// ---- The command ----

void TOrvoECFFiscNETComando::SetNomeComando(const std::string& Valor) {
  fsCont = fsCont < 250 ? static_cast<uint8_t>(fsCont + 1) : 1;
  fsNomeComando = rtl::Trim(Valor);
  TimeOut = 0;
  fsParams.Clear();
  fsEscapesProntos = false;
}

std::string TOrvoECFFiscNETComando::EscaparTexto(const std::string& AString) {
  // The text travels in the ANSI code page; bytes that are not UTF-8 are taken as ANSI already.
  std::string s = rtl::Utf8ToCp1252(rtl::InputToUtf8(AString));
  s = foundation::SubstituirTextoRapido(s, "\\", "\\\\");
  s = foundation::SubstituirTextoRapido(s, "\"", "\\\"");
  // A ready-made byte escape passes through; the caller answers for what it carries.
  s = foundation::SubstituirTextoRapido(s, "\\\\x", "\\x");
  s = foundation::EscaparBytes(s);
  return rtl::TrimRight(s);
}

void TOrvoECFFiscNETComando::AddParamString(const std::string& ParamName, const std::string& AString) {
  if (AString.empty()) return;
  for (size_t p = AString.find("\\x"); p != std::string::npos; p = AString.find("\\x", p + 1))
    if (p + 3 < AString.size() && HexaFiscNET(AString[p + 2]) >= 0 && HexaFiscNET(AString[p + 3]) >= 0)
      fsEscapesProntos = true;
  fsParams.Add(ParamName + "=\"" + EscaparTexto(AString) + "\"");
}

void TOrvoECFFiscNETComando::AddParamInteger(const std::string& ParamName, int64_t AInteger) {
  fsParams.Add(ParamName + "=" + std::to_string(AInteger));
}

std::string TOrvoECFFiscNETComando::FormatarReal(double ADouble) {
  // Four decimals, halves to the even neighbour (the processor's rounding mode).
  const double arredondado = std::nearbyint(ADouble * 10000.0) / 10000.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", arredondado == 0 ? 0.0 : arredondado);
  std::string r = buf;
  for (char& c : r)
    if (c == '.') c = ',';
  return r;
}

void TOrvoECFFiscNETComando::AddParamDouble(const std::string& ParamName, double ADouble) {
  fsParams.Add(ParamName + "=" + FormatarReal(ADouble));
}

void TOrvoECFFiscNETComando::AddParamBool(const std::string& ParamName, bool ABool) {
  fsParams.Add(ParamName + "=" + (ABool ? "t" : "f"));
}

void TOrvoECFFiscNETComando::AddParamDateTime(const std::string& ParamName, TDateTime ADateTime, char Tipo) {
  std::string valor;
  if (Tipo == 'H' || Tipo == 'T') {
    uint16_t h, n, s, z;
    rtl::DecodeTime(ADateTime, h, n, s, z);
    valor = DoisFiscNET(h) + ":" + DoisFiscNET(n) + ":" + DoisFiscNET(s);
  } else {
    uint16_t a, m, d;
    rtl::DecodeDate(ADateTime, a, m, d);
    valor = DoisFiscNET(d) + "/" + DoisFiscNET(m) + "/" + foundation::InteiroComZeros(a, 4);
  }
  fsParams.Add(ParamName + "=#" + valor + "#");
}

std::string TOrvoECFFiscNETComando::Comando() const {
  std::string r = "{" + std::to_string(fsCont) + ";" + fsNomeComando + ";";
  for (int i = 0; i < fsParams.Count(); ++i) r += rtl::Trim(fsParams[i]) + " ";
  r = rtl::Trim(r);
  return r + ";" + std::to_string(r.size()) + "}";
}

// ---- The reply ----

void TOrvoECFFiscNETResposta::SetResposta(const std::string& Valor) {
  fsParams.Clear();
  fsCont = 0;
  fsCodRetorno = 0;
  fsTamanho = 0;
  fsResposta.clear();
  if (Valor.empty()) return;
  fsResposta = Valor;
  std::string corpo = Valor.size() >= 2 ? Valor.substr(1, Valor.size() - 2) : std::string();

  // The last field is the length the printer counted: a garbled one is a garbled reply.
  const size_t ultimo = corpo.rfind(';');
  int32_t numero = 0;
  const std::string tamanho = ultimo == std::string::npos ? corpo : corpo.substr(ultimo + 1);
  corpo.erase(ultimo == std::string::npos ? 0 : ultimo);
  const int64_t contado = DigitosDaResposta(tamanho, "Tamanho");
  if (contado > INT32_MAX) RespostaIlegivel("Tamanho", tamanho);
  fsTamanho = static_cast<int32_t>(contado);

  auto campo = [&corpo]() {
    const size_t p = corpo.find(';');
    std::string c = corpo.substr(0, p);
    corpo = p == std::string::npos ? std::string() : corpo.substr(p + 1);
    return c;
  };
  if (!rtl::TryStrToInt(campo(), numero)) throw EOrvoECFErro("Num.Identificação inválido");
  fsCont = static_cast<uint8_t>(numero);
  if (!rtl::TryStrToInt(campo(), numero)) throw EOrvoECFErro("Cod.Retorno inválido");
  fsCodRetorno = numero;

  std::string resultados = rtl::Trim(corpo);
  if (resultados.empty()) return;
  resultados = foundation::SubstituirTextoRapido(resultados, "\\\"", "\\x22");
  while (resultados.find('=') != std::string::npos) {
    const size_t igual = resultados.find('=');
    char c = igual + 1 < resultados.size() ? resultados[igual + 1] : ' ';
    size_t fim = std::string::npos;
    if (c == '"' || c == '#') {
      const size_t primeiro = resultados.find(c);
      if (primeiro != std::string::npos) fim = resultados.find(c, primeiro + 1);
    } else {
      fim = resultados.find(' ');
    }
    if (fim == std::string::npos) {
      fim = resultados.size() - 1;
      c = ' ';
    }
    std::string item = rtl::Trim(resultados.substr(0, fim + 1));
    resultados = rtl::Trim(resultados.substr(fim + 1));
    if (c == '"' || c == '#') {
      const size_t p = item.find('=');
      item = item.substr(0, p + 1) + item.substr(p + 2, item.size() >= p + 3 ? item.size() - p - 3 : 0);
      item = DecodificarFiscNET(item);
    }
    fsParams.Add(item);
  }
}

std::string TOrvoECFFiscNETResposta::Resultado(std::string_view Chave, std::string_view Campo) const {
  if (fsParams.IndexOfName(Chave) < 0) RespostaIlegivel(Campo, rtl::Trim(fsResposta));
  return fsParams.Values(Chave);
}

}  // namespace orvo::ecf
