// nfse_legacy/leitura/pnfs_nfse_r_campos.cpp — the checks behind the strict typed reads.
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"

#include <cmath>
#include <optional>

#include "dfe/xml/campos_da_leitura.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy::leitura {

using enum dfe::TOrvoTipoCampo;

std::string NomeDoGrupoDaLeitura(std::string_view grupo) {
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

std::string MensagemDoCampoDaLeitura(const dfe::TLeitor& l, std::string_view tag, std::string_view texto) {
  return dfe::MensagemDeCampoInvalido(NomeDoGrupoDaLeitura(l.Grupo), rtl::Trim(tag), texto);
}

void CampoInvalidoDaLeitura(const dfe::TLeitor& l, std::string_view tag, std::string_view texto) {
  throw rtl::EConvertError(MensagemDoCampoDaLeitura(l, tag, texto));
}

std::string TextoDoCampoDaLeitura(dfe::TLeitor& l, std::string_view tag) {
  return rtl::VarToStr(l.rCampo(tcEsp, tag));
}

int32_t InteiroDaLeitura(dfe::TLeitor& l, std::string_view tag) {
  const std::string texto = TextoDoCampoDaLeitura(l, tag);
  const std::optional<int64_t> valor = dfe::InteiroEstritoDoTexto(texto);
  if (!valor) CampoInvalidoDaLeitura(l, tag, texto);
  return static_cast<int32_t>(*valor);
}

double DecimalDaLeitura(dfe::TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag) {
  const double valor = rtl::VarToDouble(l.rCampo(tipo, tag));
  if (valor != 0 && std::isfinite(valor)) return valor;
  // Zero is also what a text that is no number reads as: that text is looked at again.
  const std::string texto = TextoDoCampoDaLeitura(l, tag);
  if (!dfe::DecimalDoTextoValido(texto, valor)) CampoInvalidoDaLeitura(l, tag, texto);
  return valor;
}

rtl::TDateTime DataDaLeitura(dfe::TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag) {
  try {
    return rtl::VarToDateTime(l.rCampo(tipo, tag));
  } catch (const rtl::EConvertError&) {
    CampoInvalidoDaLeitura(l, tag, TextoDoCampoDaLeitura(l, tag));
  }
}

std::string NumeroDaLeitura(dfe::TLeitor& l, std::string_view tag) {
  const std::string texto = rtl::VarToStr(l.rCampo(tcStr, tag));
  if (texto.find_first_not_of("0123456789") != std::string::npos) CampoInvalidoDaLeitura(l, tag, texto);
  return texto;
}

}  // namespace orvo::nfse_legacy::leitura
