// legacy_readers/internal/campos_leitor.h — typed reads of the current group of the older
// tag reader, shared by the tag-by-tag document readers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/xml/qzd_leitor.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/variant.h"

namespace orvo::legacy_readers::internal {

class CamposLeitor {
 public:
  explicit CamposLeitor(dfe::TLeitor& leitor) : L(leitor) {}

  // The group found (true) or not; a group not found empties the current group.
  bool Grupo(int nivel, std::string_view tag, int item = 1) { return !L.rExtrai(nivel, tag, "", item).empty(); }
  bool Grupo(int nivel, std::string_view inicio, std::string_view fim, int item) {
    return !L.rExtrai(nivel, inicio, fim, item).empty();
  }

  std::string Str(std::string_view tag, std::string_view parada = "") {
    return rtl::VarToStr(L.rCampo(dfe::TOrvoTipoCampo::tcStr, tag, parada));
  }
  std::string Esp(std::string_view tag) { return rtl::VarToStr(L.rCampo(dfe::TOrvoTipoCampo::tcEsp, tag)); }
  int Int(std::string_view tag) { return static_cast<int>(rtl::VarToInt64(L.rCampo(dfe::TOrvoTipoCampo::tcInt, tag))); }
  double De(std::string_view tag, dfe::TOrvoTipoCampo tipo = dfe::TOrvoTipoCampo::tcDe2) {
    return rtl::VarToDouble(L.rCampo(tipo, tag));
  }
  double De4(std::string_view tag) { return De(tag, dfe::TOrvoTipoCampo::tcDe4); }
  rtl::TDateTime Dat(std::string_view tag) { return rtl::VarToDateTime(L.rCampo(dfe::TOrvoTipoCampo::tcDat, tag)); }
  rtl::TDateTime DH(std::string_view tag) { return rtl::VarToDateTime(L.rCampo(dfe::TOrvoTipoCampo::tcDatHor, tag)); }
  rtl::TDateTime Hor(std::string_view tag) { return rtl::VarToDateTime(L.rCampo(dfe::TOrvoTipoCampo::tcHor, tag)); }
  std::string CNPJCPF(std::string_view parada = "") { return L.rCampoCNPJCPF(parada); }
  std::string Atributo(std::string_view nome, std::string_view tag = "") { return rtl::VarToStr(L.rAtributo(nome, tag)); }

  // A code read as text and looked up in a lenient table (success flag ignored).
  template <class Conversao>
  auto Cod(std::string_view tag, Conversao conversao) {
    bool ok = false;
    return conversao(ok, Str(tag));
  }

  dfe::TLeitor& L;
};

// The text without the first "<![CDATA[" and then without the first "]]>".
inline std::string SemMarcasCData(std::string texto) {
  for (const std::string_view marca : {std::string_view("<![CDATA["), std::string_view("]]>")}) {
    const size_t p = texto.find(marca);
    if (p != std::string::npos) texto.erase(p, marca.size());
  }
  return texto;
}

}  // namespace orvo::legacy_readers::internal
