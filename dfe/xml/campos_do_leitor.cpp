// dfe/xml/campos_do_leitor.cpp — the checks behind the strict typed reads of the older reader.
#include "dfe/xml/campos_do_leitor.h"

#include <cmath>
#include <optional>

#include "dfe/xml/campos_da_leitura.h"
#include "foundation/util_math.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::dfe {

namespace {

// The field's text as the reader holds it (trimmed, entities kept).
std::string TextoDoCampo(TLeitor& l, std::string_view tag) { return rtl::VarToStr(l.rCampo(TOrvoTipoCampo::tcEsp, tag)); }

}  // namespace

std::string NomeDoGrupoDoLeitor(std::string_view grupo) {
  for (size_t p = grupo.find('<'); p != std::string_view::npos; p = grupo.find('<', p + 1)) {
    if (p + 1 >= grupo.size()) break;
    const char c = grupo[p + 1];
    // Declarations, comments and end tags name no group.
    if (c == '?' || c == '!' || c == '/') continue;
    const size_t fim = grupo.find_first_of(" \t\r\n/>", p + 1);
    std::string_view nome = grupo.substr(p + 1, (fim == std::string_view::npos ? grupo.size() : fim) - p - 1);
    if (const size_t dois_pontos = nome.find(':'); dois_pontos != std::string_view::npos)
      nome.remove_prefix(dois_pontos + 1);
    return std::string(nome);
  }
  return {};
}

void CampoInvalidoDoLeitor(const TLeitor& l, std::string_view tag, std::string_view texto) {
  throw rtl::EConvertError(MensagemDeCampoInvalido(NomeDoGrupoDoLeitor(l.Grupo), rtl::Trim(tag), texto));
}

int32_t InteiroDoLeitor(TLeitor& l, std::string_view tag) {
  const std::string texto = TextoDoCampo(l, tag);
  const std::optional<int64_t> valor = InteiroEstritoDoTexto(texto);
  if (!valor) CampoInvalidoDoLeitor(l, tag, texto);
  return static_cast<int32_t>(*valor);
}

double DecimalDoLeitor(TLeitor& l, TOrvoTipoCampo tipo, std::string_view tag) {
  const double valor = rtl::VarToDouble(l.rCampo(tipo, tag));
  if (valor != 0 && std::isfinite(valor)) return valor;
  // Zero is also what a text that is no number reads as: that text is looked at again.
  const std::string texto = TextoDoCampo(l, tag);
  if (!DecimalDoTextoValido(texto, valor)) CampoInvalidoDoLeitor(l, tag, texto);
  return valor;
}

double DecimalXmlDoLeitor(TLeitor& l, TOrvoTipoCampo tipo, std::string_view tag) {
  // The field is read once: the strict form refuses any text that is no decimal, zeros included.
  const double valor = rtl::VarToDouble(l.rCampo(tipo, tag));
  const std::string texto = TextoDoCampo(l, tag);
  if (!DecimalXmlValido(texto, valor)) CampoInvalidoDoLeitor(l, tag, texto);
  return valor;
}

double DecimalDoAtributoDoLeitor(TLeitor& l, std::string_view atributo, double vazio) {
  const std::string texto = rtl::Trim(rtl::VarToStr(l.rAtributo(atributo)));
  if (texto.empty()) return vazio;
  const double valor = foundation::TextoParaFloatOuPadrao(texto, 0);
  if (!DecimalDoTextoValido(texto, valor)) CampoInvalidoDoLeitor(l, atributo, texto);
  return valor;
}

rtl::TDateTime DataDoLeitor(TLeitor& l, TOrvoTipoCampo tipo, std::string_view tag) {
  try {
    return rtl::VarToDateTime(l.rCampo(tipo, tag));
  } catch (const rtl::EConvertError&) {
    CampoInvalidoDoLeitor(l, tag, TextoDoCampo(l, tag));
  }
}

}  // namespace orvo::dfe
