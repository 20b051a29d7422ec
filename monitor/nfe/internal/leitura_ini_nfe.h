// monitor/nfe/internal/leitura_ini_nfe.h — what the document reading and the item reading of
// the monitor's NF-e INI form share: the values of the form read by their kinds, the names of
// numbered sections, and the running sums the items hand to the totals.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/ini_form_lookup.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {
class TNFe;
}

namespace orvo::monitor {

struct TControlesConfiguracao;

namespace leitura_ini {

using Nomes = std::initializer_list<std::string_view>;

inline constexpr std::string_view kFim = "FIM";

// The highest number of a numbered section: lists end there.
inline constexpr int kMaximoDaLista = 999;

// A numbered section's name: the prefix followed by each number in three digits
// ("Produto" 1 -> "Produto001"; "LADI" 1, 2, 3 -> "LADI001002003").
std::string Secao(std::string_view prefixo, int n);
std::string Secao(std::string_view prefixo, int n, int m);
std::string Secao(std::string_view prefixo, int n, int m, int k);

// The values of one form by the kinds of the form. Where a key has alternatives, the first
// whose line exists gives a text, decimal, date or code value, even when it is empty; an
// integer is taken from the first alternative whose value is not blank. Integers are decimal
// digits with an optional sign (rtl::TryStrToIntDecimal): "0x1F" and "$10" are no number here.
class TValores {
 public:
  explicit TValores(const orvo::rtl::TMemIniFile& ini);

  // The value of the first alternative whose line exists, or nullptr.
  const std::string* Valor(std::string_view secao, Nomes chaves) const;
  // That value is there and is not "FIM" (the presence test of optional sections).
  bool PresenteSemFim(std::string_view secao, Nomes chaves) const {
    const std::string* v = Valor(secao, chaves);
    return v != nullptr && *v != kFim;
  }
  // That value is there, is not empty and is not "FIM" (the stop test of most lists).
  bool Preenchido(std::string_view secao, Nomes chaves) const {
    const std::string* v = Valor(secao, chaves);
    return v != nullptr && !v->empty() && *v != kFim;
  }

  std::string Texto(std::string_view secao, Nomes chaves, std::string_view padrao = {}) const;
  // `padrao` for an absent or blank value; a value that is no integer raises the form's error
  // naming the key ("[ide] nNF="abc": não é um número inteiro").
  int32_t Inteiro(std::string_view secao, Nomes chaves, int32_t padrao = 0) const;
  // An integer that must be one: an absent, empty or non-integer value raises EConvertError
  // naming the key and the section (rtl::StrToIntDaChave).
  int32_t InteiroEstrito(std::string_view secao, Nomes chaves) const;
  // "." or "," as decimal separator, thousands marks before groups of three digits
  // (foundation::NumeroComSeparadores); `padrao` for an absent or blank value; a value that is
  // no number ("2,5,1" too) raises the form's error naming the key
  // ("[Produto001] vProd="12,5x": não é um número").
  double Decimal(std::string_view secao, Nomes chaves, double padrao = 0) const;
  // A date in the short-date order; "0" or empty (or absent) is no date; anything else that
  // is no date raises the form's error naming the key ("[ide] dEmi="31/02/2024": não é uma data válida").
  orvo::rtl::TDateTime Data(std::string_view secao, Nomes chaves) const;
  // A date with an optional time; a trailing zone designator is dropped; the same error for a
  // value that does not read.
  orvo::rtl::TDateTime DataHora(std::string_view secao, Nomes chaves) const;
  // The key of `chaves` the section gives (the first name when none is given).
  std::string_view ChaveDada(std::string_view secao, Nomes chaves) const;
  [[noreturn]] void ErroDeCodigo(std::string_view secao, Nomes chaves, std::string_view valor) const;

  // A code of a layout table: `padrao` (through the same conversion) for an absent value; a
  // blank one reads as the table reads an empty code (the payment indicator's "none", which the
  // form's writer writes as empty), else as the table's first value; a value outside the table
  // raises the form's error naming the key ("[Identificacao] tpNF="x": não é um código da tabela").
  template <class F>
  auto Codigo(F conversao, std::string_view secao, Nomes chaves, std::string_view padrao) const {
    bool ok = false;
    const std::string* v = Valor(secao, chaves);
    if (v == nullptr) return conversao(ok, padrao);
    const std::string_view codigo = orvo::rtl::TrimView(*v);
    auto lido = conversao(ok, codigo);
    if (!ok && !codigo.empty()) ErroDeCodigo(secao, chaves, *v);
    return lido;
  }

 private:
  // Keys of the section last looked in, listed once.
  orvo::rtl::IniFormLookup FBusca;
};

// The sums the items hand to the totals. Amounts of four decimals (ICMS, the IBS/CBS base)
// are held as Currency, the IBS/CBS values of two decimals as cents, so no sum carries the
// artefacts of binary fractions.
struct TSomasItens {
  orvo::rtl::Currency vBCICMS;
  orvo::rtl::Currency vICMS;
  orvo::rtl::Currency vBCIBSCBS;
  int64_t vIBSUF = 0;
  int64_t vDifIBSUF = 0;
  int64_t vIBSMun = 0;
  int64_t vDifIBSMun = 0;
  int64_t vIBS = 0;
  int64_t vCBS = 0;
  int64_t vDifCBS = 0;
};

// Reads every Produtonnn section (from 001, at most 999) with the item's other sections into
// the document's items, adding to the sums.
void LerItens(const TValores& ini, orvo::nfe::TNFe& nfe, const TControlesConfiguracao& controles,
              TSomasItens& somas);

}  // namespace leitura_ini
}  // namespace orvo::monitor
