// legacy_readers/internal/campos_leitor.h — typed reads of the current group of the older
// tag reader, shared by the tag-by-tag document readers.
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/campos_do_leitor.h"
#include "dfe/xml/qzd_leitor.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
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
  // Numbers, amounts, dates and times: a blank or missing field is the empty value of its type;
  // a text that is none of its kind raises rtl::EConvertError naming the group and the field.
  int Int(std::string_view tag) { return dfe::InteiroDoLeitor(L, tag); }
  // A whole number the document must hold (a code, a day): a blank or missing field is no value
  // either, and raises as above.
  int IntExigido(std::string_view tag) { return Exigido(tag, Str(tag)); }
  // The same of an attribute of the current group.
  int AtributoIntExigido(std::string_view nome) { return Exigido(nome, Atributo(nome)); }
  // A whole number written as a number (a fraction rounded): blank or no number raises as above.
  int64_t Arredondado(std::string_view tag) {
    const std::string texto = Str(tag);
    const std::optional<double> valor = dfe::DecimalEstritoDoTexto(texto);
    if (!valor) dfe::CampoInvalidoDoLeitor(L, tag, texto);
    return std::llround(*valor);
  }
  // A decimal in the layouts' one form (digits and one "."): the lenient conversion would also
  // take "238.643,07".
  double De(std::string_view tag, dfe::TOrvoTipoCampo tipo = dfe::TOrvoTipoCampo::tcDe2) {
    return dfe::DecimalXmlDoLeitor(L, tipo, tag);
  }
  double De4(std::string_view tag) { return De(tag, dfe::TOrvoTipoCampo::tcDe4); }
  rtl::TDateTime Dat(std::string_view tag) { return dfe::DataDoLeitor(L, dfe::TOrvoTipoCampo::tcDat, tag); }
  rtl::TDateTime DH(std::string_view tag) { return dfe::DataDoLeitor(L, dfe::TOrvoTipoCampo::tcDatHor, tag); }
  // The zone offset that closes a date-time field ("-03:00"); empty without one. A document read
  // and written again keeps the offsets it carried.
  std::string Fuso(std::string_view tag) { return foundation::FusoHorarioDoTexto(Str(tag)); }
  rtl::TDateTime Hor(std::string_view tag) { return dfe::DataDoLeitor(L, dfe::TOrvoTipoCampo::tcHor, tag); }
  std::string CNPJCPF(std::string_view parada = "") { return L.rCampoCNPJCPF(parada); }
  std::string Atributo(std::string_view nome, std::string_view tag = "") { return rtl::VarToStr(L.rAtributo(nome, tag)); }

  // A code read as text and looked up in a lenient table (success flag ignored): other systems'
  // documents carry codes the tables lack ("-1" for a vehicle owner's kind), which read as the
  // table's own value.
  template <class Conversao>
  auto Cod(std::string_view tag, Conversao conversao) {
    bool ok = false;
    return conversao(ok, Str(tag));
  }

  dfe::TLeitor& L;

 private:
  int Exigido(std::string_view nome, const std::string& texto) {
    const std::optional<int64_t> valor = dfe::InteiroExigidoDoTexto(texto);
    if (!valor) dfe::CampoInvalidoDoLeitor(L, nome, texto);
    return static_cast<int>(*valor);
  }
};

// The text without the first "<![CDATA[" and then without the first "]]>".
inline std::string SemMarcasCData(std::string texto) {
  for (const std::string_view marca : {std::string_view("<![CDATA["), std::string_view("]]>")}) {
    const size_t p = texto.find(marca);
    if (p != std::string::npos) texto.erase(p, marca.size());
  }
  return texto;
}

// A transport unit's own apportioned quantity: the last qtdRat of its text when it comes after
// the last load unit (load units carry qtdRat of their own); 0 otherwise, also when the text is
// cut so that the last "<qtdRat>" has no end tag after it. One that is no number raises
// rtl::EConvertError naming the unit's group and the field.
inline double QtdRatDaUnidade(std::string_view grupo) {
  constexpr size_t npos = std::string_view::npos;
  const size_t fimCarga = grupo.rfind("</infUnidCarga>");
  const size_t abre = grupo.rfind("<qtdRat>");
  const size_t fecha = grupo.rfind("</qtdRat>");
  if (fecha == npos || (fimCarga != npos && fecha < fimCarga)) return 0;
  if (abre == npos || abre + 8 > fecha) return 0;
  const std::string_view texto = grupo.substr(abre + 8, fecha - abre - 8);
  const double valor = foundation::TextoParaFloatOuPadrao(texto, 0);
  if (!dfe::DecimalDoTextoValido(texto, valor))
    throw rtl::EConvertError(dfe::MensagemDeCampoInvalido(dfe::NomeDoGrupoDoLeitor(grupo), "qtdRat", texto));
  return valor;
}

// A vehicle's own state where its group also holds its owner's: the two characters after a
// "<UF>" written right after the first "</tpCar>"; nothing when no "<UF>" follows it directly.
// A text cut short, or an empty UF, gives only the characters there are before the next tag.
inline std::optional<std::string> UFAposTipoCarroceria(std::string_view grupo) {
  constexpr std::string_view fimTpCar = "</tpCar>";
  constexpr std::string_view inicioUF = "<UF>";
  const size_t p = grupo.find(fimTpCar);
  if (p == std::string_view::npos) return std::nullopt;
  const std::string_view resto = grupo.substr(p + fimTpCar.size());
  if (!resto.starts_with(inicioUF)) return std::nullopt;
  const std::string_view uf = resto.substr(inicioUF.size(), 2);
  return std::string(uf.substr(0, uf.find('<')));
}

}  // namespace orvo::legacy_readers::internal
