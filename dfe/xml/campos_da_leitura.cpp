// dfe/xml/campos_da_leitura.cpp — the checks behind the strict field readers of the documents.
#include "dfe/xml/campos_da_leitura.h"

#include <cmath>
#include <cstdint>

#include "foundation/util_math.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

std::string MensagemDeCampoInvalido(const TOrvoXmlNode* AGrupo, std::string_view Nome, const TOrvoXmlNode* ACampo) {
  std::string campo = AGrupo ? AGrupo->Name() + "/" : std::string();
  campo.append(Nome);
  const std::string texto = ACampo ? rtl::Trim(ACampo->Content()) : std::string();
  return "Campo <" + campo + "> com conteúdo inválido: \"" + texto + "\"";
}

std::string MensagemDeCampoInvalido(std::string_view Grupo, std::string_view Nome, std::string_view Texto) {
  std::string campo(Grupo);
  if (!campo.empty()) campo += "/";
  campo.append(Nome);
  return "Campo <" + campo + "> com conteúdo inválido: \"" + rtl::Trim(Texto) + "\"";
}

std::optional<int64_t> InteiroEstritoDoTexto(std::string_view Texto, bool bits64) {
  if (rtl::TrimView(Texto).empty()) return 0;
  if (bits64) {
    int64_t valor = 0;
    if (rtl::TryStrToInt64Decimal(Texto, valor)) return valor;
  } else if (int32_t valor = 0; rtl::TryStrToIntDecimal(Texto, valor)) {
    return valor;
  }
  return std::nullopt;
}

std::optional<int> InteiroEstritoDoCampo(const TOrvoXmlNode* ACampo) {
  if (!ACampo) return 0;
  const std::optional<int64_t> valor = InteiroEstritoDoTexto(ACampo->Content());
  if (!valor) return std::nullopt;
  return static_cast<int>(*valor);
}

std::optional<int> CepEstritoDoCampo(const TOrvoXmlNode* ACampo) {
  if (!ACampo) return 0;
  const std::string c = rtl::Trim(ACampo->Content());
  if (c.size() == 9 && c[5] == '-') {
    int valor = 0;
    for (size_t i = 0; i < c.size(); ++i) {
      if (i == 5) continue;
      if (c[i] < '0' || c[i] > '9') return std::nullopt;
      valor = valor * 10 + (c[i] - '0');
    }
    return valor;
  }
  return InteiroEstritoDoCampo(ACampo);
}

bool DecimalDoCampoValido(const TOrvoXmlNode* ACampo, double valor) {
  if (!ACampo) return std::isfinite(valor);
  return DecimalDoTextoValido(ACampo->Content(), valor);
}

bool TextoDecimalXml(std::string_view Texto) {
  std::string_view c = rtl::TrimView(Texto);
  if (!c.empty() && (c.front() == '-' || c.front() == '+')) c.remove_prefix(1);
  bool digito = false, ponto = false;
  for (const char ch : c) {
    if (ch >= '0' && ch <= '9')
      digito = true;
    else if (ch == '.' && !ponto)
      ponto = true;
    else
      return false;
  }
  return digito;
}

bool DecimalXmlValido(std::string_view Texto, double valor) {
  if (!std::isfinite(valor)) return false;
  return rtl::TrimView(Texto).empty() || TextoDecimalXml(Texto);
}

bool DecimalDoTextoValido(std::string_view Texto, double valor) {
  if (!std::isfinite(valor)) return false;
  if (valor != 0) return true;
  const std::string c = rtl::Trim(Texto);
  if (c.empty()) return true;
  try {
    return std::isfinite(foundation::ConverterTextoEmFloat(c));
  } catch (const rtl::EConvertError&) {
    return false;
  }
}

std::optional<int64_t> InteiroExigidoDoTexto(std::string_view Texto) {
  if (rtl::TrimView(Texto).empty()) return std::nullopt;
  return InteiroEstritoDoTexto(Texto);
}

std::optional<double> DecimalEstritoDoTexto(std::string_view Texto) {
  const std::string c = rtl::Trim(Texto);
  if (c.empty()) return std::nullopt;
  try {
    const double valor = foundation::ConverterTextoEmFloat(c);
    if (std::isfinite(valor)) return valor;
  } catch (const rtl::EConvertError&) {
  }
  return std::nullopt;
}

}  // namespace orvo::dfe
