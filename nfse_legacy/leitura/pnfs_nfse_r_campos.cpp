// nfse_legacy/leitura/pnfs_nfse_r_campos.cpp — the checks behind the strict typed reads.
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"

#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/campos_do_leitor.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy::leitura {

using enum dfe::TOrvoTipoCampo;

std::string NomeDoGrupoDaLeitura(std::string_view grupo) { return dfe::NomeDoGrupoDoLeitor(grupo); }

std::string MensagemDoCampoDaLeitura(const dfe::TLeitor& l, std::string_view tag, std::string_view texto) {
  return dfe::MensagemDeCampoInvalido(dfe::NomeDoGrupoDoLeitor(l.Grupo), rtl::Trim(tag), texto);
}

void CampoInvalidoDaLeitura(const dfe::TLeitor& l, std::string_view tag, std::string_view texto) {
  dfe::CampoInvalidoDoLeitor(l, tag, texto);
}

std::string TextoDoCampoDaLeitura(dfe::TLeitor& l, std::string_view tag) {
  return rtl::VarToStr(l.rCampo(tcEsp, tag));
}

int32_t InteiroDaLeitura(dfe::TLeitor& l, std::string_view tag) { return dfe::InteiroDoLeitor(l, tag); }

double DecimalDaLeitura(dfe::TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag) {
  return dfe::DecimalDoLeitor(l, tipo, tag);
}

rtl::TDateTime DataDaLeitura(dfe::TLeitor& l, dfe::TOrvoTipoCampo tipo, std::string_view tag) {
  return dfe::DataDoLeitor(l, tipo, tag);
}

std::string NumeroDaLeitura(dfe::TLeitor& l, std::string_view tag) {
  const std::string texto = rtl::VarToStr(l.rCampo(tcStr, tag));
  if (texto.find_first_not_of("0123456789") != std::string::npos) CampoInvalidoDaLeitura(l, tag, texto);
  return texto;
}

}  // namespace orvo::nfse_legacy::leitura
