// cte/ini/cte_ini_formulario.h — what the reader and the writer of the CT-e INI text form
// share: the names of the numbered sections and the reading of a value by its form.
//
// Numbered sections: a prefix followed by the numbers of the parents, outermost first, each
// with the digits it has in its own section name, then the section's own number. Counters
// have three digits (001 to 999), two for a few lists (01 to 99), and the NF-e keys carried
// by a CT-e three digits up to 999 and four from 1000 to 9999. A list never runs past the
// last number its counter can name, so a name never gets more digits than its counter.
//
// Value forms: text as it stands; integer in decimal or "0x" hexadecimal, absent or empty the
// key's default; amount and real with "." and "," both separators, every one but the last a
// thousands mark, absent or blank 0, the amount rounded to four places half to even; a date
// day first with ".", "-" and "/" all taken as the date separator, "0" or empty no date; a
// code of a layout table, absent its default. A value that is none of its kind (or a code
// its table lacks) is refused naming the section, the key and the text.
//
// Written values follow the Brazilian settings whatever the host's locale: amounts and reals
// in the general number format with the comma ("12,5", "100"), reals with up to 15
// significant digits; dates day/month/year ("30/12/1899" for no date); date-times with the
// long time after the date, left out at midnight; times "hh:nn:ss".
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "dfe/valores_do_ini.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"

namespace orvo::cte {

// The widths of the counters.
inline constexpr int kContadorTresDigitos = 3;
inline constexpr int kContadorDoisDigitos = 2;
// The last number of the NF-e keys carried (four digits from 1000 on).
inline constexpr int kMaximoInfNFe = 9999;

// The last number a counter of the width can name: 99, 999...
int MaximoDoContador(int largura);
// The number with leading zeros to the width (a wider number keeps all its digits).
std::string NumeroDaSecao(int numero, int largura = kContadorTresDigitos);
// The number of an NF-e key carried: three digits up to 999, then four.
std::string NumeroDaSecaoInfNFe(int numero);
// The prefix, the parents' numbers as they stand in their own names, and the own number.
std::string NomeDaSecao(std::string_view prefixo, int numero, int largura = kContadorTresDigitos);
std::string NomeDaSecao(std::string_view prefixo, std::string_view numerosDosPais, int numero,
                        int largura = kContadorTresDigitos);

// The written forms of the values.
std::string TextoDoInteiro(int valor);
std::string TextoDoMontante(rtl::Currency valor);
std::string TextoDoReal(double valor);
// A double kept as an amount: rounded to four decimal places first.
std::string TextoDoRealComoMontante(double valor);
std::string TextoDaData(rtl::TDateTime valor);
std::string TextoDaDataHora(rtl::TDateTime valor);
std::string TextoDaHora(rtl::TDateTime valor);

// The value that ends a numbered list when its stop key is absent.
inline constexpr std::string_view kFimDaLista = "FIM";

// The values of one INI text read by the forms of the CT-e form. Where several names are
// given, the first one present in the section is read (even with an empty value) and the
// others only when it is absent. The keys of a section are mostly read one after another, so
// the section last found is kept.
class TFormularioCTeIni {
 public:
  using Nomes = std::initializer_list<std::string_view>;

  explicit TFormularioCTeIni(const rtl::TMemIniFile& ini) : FIni(ini) {}

  bool Existe(std::string_view secao) const { return FIni.SectionExists(secao); }
  // The value of the first name present, or nullptr.
  const std::string* Valor(std::string_view secao, Nomes chaves) const;
  bool Presente(std::string_view secao, std::string_view chave) const {
    return Valor(secao, {chave}) != nullptr;
  }

  std::string Texto(std::string_view secao, Nomes chaves, std::string_view padrao = {}) const;
  // A decimal or "0x" hexadecimal integer; the default when absent or empty. Anything else raises
  // foundation::EOrvoException naming the section and the key ("[ide] nCT="x": não é um número
  // inteiro"), as every typed value below does for a text that is no value of its type.
  int Inteiro(std::string_view secao, Nomes chaves, int padrao = 0) const;
  // An integer that must be one: absent or empty is refused too.
  int InteiroEstrito(std::string_view secao, Nomes chaves) const;
  // Four decimal places, half to even; 0 when absent or blank.
  rtl::Currency Montante(std::string_view secao, Nomes chaves) const;
  // Stored as read; 0 when absent or blank.
  double Real(std::string_view secao, Nomes chaves) const;
  // A date with an optional time; no date when absent, blank or "0".
  rtl::TDateTime Data(std::string_view secao, Nomes chaves) const;
  // A time of day; midnight when absent or empty.
  rtl::TDateTime Hora(std::string_view secao, Nomes chaves) const;
  // A date-time read as it stands first, without taking "." or "-" for the date separator, then
  // as Data reads it; 0 when absent or blank.
  rtl::TDateTime DataHoraSemAjuste(std::string_view secao, Nomes chaves) const;
  // A code through its table's conversion (dfe::CodigoDoTextoIni): `padrao` when absent, a
  // blank value as the conversion reads it, a code the table lacks refused naming the key.
  template <class F>
  auto Codigo(F conversao, std::string_view secao, Nomes chaves, std::string_view padrao) const {
    const std::string* valor = Valor(secao, chaves);
    if (valor == nullptr) return dfe::CodigoPadraoDoIni(conversao, secao, *chaves.begin(), padrao);
    return dfe::CodigoDoTextoIni(conversao, secao, ChaveDada(secao, chaves), *valor);
  }
  // The name of `chaves` the section gives (the first one when none is given).
  std::string_view ChaveDada(std::string_view secao, Nomes chaves) const;

  // The usual end of a numbered list: the stop key absent, "FIM" or empty.
  bool FimDaLista(std::string_view secao, Nomes chaves) const;

 private:
  const rtl::TMemIniFile& FIni;
  mutable std::string FSecao;  // the name the kept section was found by
  mutable rtl::TMemIniFile::TSectionKeys FChaves;
  mutable bool FTemSecao = false;
};

}  // namespace orvo::cte
