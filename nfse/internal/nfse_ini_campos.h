// nfse/internal/nfse_ini_campos.h — the keys of the NFS-e INI form held as data, shared by the
// writer and the reader so that one table per section says, key by key, which side handles it,
// how its value is written and read and what a missing key gives.
//
// A row binds a key to one property of the note for the duration of one writing or reading.
// The writer goes through the rows of its side in order and writes each value that is to be
// written; the reader goes through the rows of its side and reads each key from the section,
// the key's default standing in for a missing key (or the property left alone for the keys read
// only when present). A reader row may name further keys: the first one present is read.
//
// Values follow the Brazilian settings whatever the host's locale: numbers in the general form
// with the decimal comma ("1234,5"), dates "dd/mm/yyyy" ("30/12/1899" for no date), date-times
// with "hh:nn:ss" after the date, left out at midnight; flags "1" and "0".
#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_form_lookup.h"
#include "platform/rtl/ini_files.h"

namespace orvo::nfse::ini {

// Which side handles a key.
enum class Lado : std::uint8_t { Ambos, Escrita, Leitura };

struct Campo {
  // The written key first; the reader tries them in order. Views of names that outlive the row.
  std::vector<std::string_view> chaves;
  Lado lado = Lado::Ambos;
  bool comentario = false;  // a documentation line, written only when documenting
  // The written value, or nothing when the key is not written.
  std::function<std::optional<std::string>()> escrever;
  // Reads the value found (nullptr: the key is missing).
  std::function<void(const std::string*)> ler;
};
using Campos = std::vector<Campo>;

// ---- Written forms --------------------------------------------------------------------------
std::string TextoInteiro(int valor);
std::string TextoNumero(double valor);
std::string TextoData(rtl::TDateTime valor);
std::string TextoDataHora(rtl::TDateTime valor);

// ---- Read forms -----------------------------------------------------------------------------
// A missing or blank value gives the form's default; a text that is no value of its kind raises
// ValorIlegivel, which the reading of a section (LerCampos) turns into the error naming the
// section, the key and the text: "[Servico] Aliquota="5%": não é um número". Never a 0 or a
// default in its place: the city would issue the note with another value than the form's.
class ValorIlegivel : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};
// Decimal or "0x" hexadecimal.
int LerInteiro(const std::string* valor, int padrao = 0);
// "." and "," both decimal separators, every one but the last a thousands mark; blank: 0.
double LerNumero(const std::string* valor);
// Only the decimal comma of the regional settings: "12,5" is 12.5, "12.5" is no such number.
double LerNumeroRegional(const std::string* valor);
// Day/month/year with "/", "-" or "." and an optional time; "0" or blank: 0 (no date).
rtl::TDateTime LerDataFlexivel(const std::string* valor);
// The regional short date (with the time for a date-time); missing or blank: the default.
rtl::TDateTime LerDataRegional(const std::string* valor, rtl::TDateTime padrao, bool comHora);

// A date key of the INI object, for the readers that read their keys one by one (their amounts
// through foundation::DecimalDoFormularioIni): blank or missing gives 0 (no date); a text that is
// no date raises the error naming the section, the key and the text. Any date or date-time form
// the general reading takes; "0" is the form's writing of no date.
rtl::TDateTime DataDoIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave);

// The trimmed value of a key of the INI object; nothing when the key is missing or blank.
std::optional<std::string> ValorPreenchidoDoIni(const rtl::TMemIniFile& ini, std::string_view secao,
                                                std::string_view chave);

// A code key of the INI object, for the readers that read their keys one by one, through its
// table's converter (`bool& ok, std::string_view text`): a missing or blank key gives what the
// table gives for `padrao`; a text the table lacks raises the error naming the section, the key and
// the text ("[Valores] ISSRetido="9": não é um código da tabela"), never the table's first code in
// its place.
template <class FConverter>
auto CodigoDoIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave, std::string_view padrao,
                 FConverter&& converter) {
  bool ok = false;
  const std::optional<std::string> texto = ValorPreenchidoDoIni(ini, secao, chave);
  if (!texto) return converter(ok, padrao);
  auto valor = converter(ok, std::string_view(*texto));
  if (!ok) foundation::ErroCodigoDoIni(secao, chave, *texto);
  return valor;
}

// Empty or only blanks and line breaks.
bool EmBranco(std::string_view texto);

// ---- Rows -----------------------------------------------------------------------------------
enum class Leitura : std::uint8_t { Sempre, SoPresente };
enum class FormaData : std::uint8_t { Flexivel, Regional };

Campo Texto(std::string_view chave, std::string& p, Lado lado = Lado::Ambos, std::string_view padrao = {},
            Leitura quando = Leitura::Sempre);
// Written only when not empty (read always).
Campo TextoSeHouver(std::string_view chave, std::string& p);
Campo Inteiro(std::string_view chave, int32_t& p, Lado lado = Lado::Ambos);
Campo Numero(std::string_view chave, double& p, Lado lado = Lado::Ambos);
Campo NumeroRegional(std::string_view chave, double& p);
Campo Flag(std::string_view chave, bool& p, bool padrao, Lado lado = Lado::Ambos);
Campo Data(std::string_view chave, rtl::TDateTime& p, FormaData forma, Leitura quando = Leitura::Sempre,
           Lado lado = Lado::Ambos);
Campo DataHora(std::string_view chave, rtl::TDateTime& p, FormaData forma, Leitura quando = Leitura::Sempre,
               Lado lado = Lado::Ambos);
// A fixed written value (writer only).
Campo Fixo(std::string_view chave, std::string valor);
// A field comment, numbered 1 to 10 within its section (writer only, written only when
// documenting).
Campo Comentario(int numero, std::string_view texto);

// Code of an enumeration over its parallel tables: a missing key reads as `padrao`, a blank one as
// the table reads an empty text (its first value when it has no empty code); a text the table
// lacks raises ValorIlegivel.
template <class T>
Campo Codigo(std::string_view chave, T& p, std::string (*paraStr)(T), T (*strPara)(bool&, std::string_view),
             std::string_view padrao = {}, Lado lado = Lado::Ambos) {
  Campo c;
  c.chaves = {chave};
  c.lado = lado;
  c.escrever = [&p, paraStr] { return std::optional<std::string>(paraStr(p)); };
  c.ler = [&p, strPara, padrao](const std::string* v) {
    bool ok = false;
    p = strPara(ok, v != nullptr ? std::string_view(*v) : padrao);
    if (v != nullptr && !EmBranco(*v) && !ok) throw ValorIlegivel("não é um código aceito");
  };
  return c;
}

// Code of an enumeration over a fixed array: exact reading, a text that is not a code raises
// "Valor string inválido para <Type>: <text>".
template <class T>
Campo CodigoEstrito(std::string_view chave, T& p, std::string (*paraStr)(T), T (*strPara)(std::string_view),
                    std::string_view padrao = {}, Lado lado = Lado::Ambos) {
  Campo c;
  c.chaves = {chave};
  c.lado = lado;
  c.escrever = [&p, paraStr] { return std::optional<std::string>(paraStr(p)); };
  c.ler = [&p, strPara, padrao](const std::string* v) {
    p = strPara(v != nullptr ? std::string_view(*v) : padrao);
  };
  return c;
}

// The provider's code of an enumeration (its conversion operations): a missing key reads as
// `padrao`, a blank one as the provider's table reads an empty text; a text its table lacks
// raises ValorIlegivel.
template <class T>
Campo CodigoProvedor(std::string_view chave, T& p, IOrvoNFSeXProvider& prov,
                     std::string (IOrvoNFSeXProvider::*paraStr)(T),
                     T (IOrvoNFSeXProvider::*strPara)(bool&, std::string_view), std::string_view padrao = {},
                     Lado lado = Lado::Ambos, Leitura quando = Leitura::Sempre) {
  Campo c;
  c.chaves = {chave};
  c.lado = lado;
  c.escrever = [&p, &prov, paraStr] { return std::optional<std::string>((prov.*paraStr)(p)); };
  c.ler = [&p, &prov, strPara, padrao, quando](const std::string* v) {
    if (v == nullptr && quando == Leitura::SoPresente) return;
    bool ok = false;
    p = (prov.*strPara)(ok, v != nullptr ? std::string_view(*v) : padrao);
    // The form's own code must be one of the provider's: the city would issue the note with the
    // table's first code in its place.
    if (v != nullptr && !EmBranco(*v) && !ok) throw ValorIlegivel("não é um código da tabela");
  };
  return c;
}

// Further keys the reader tries after the row's own when the own one is missing.
Campo ComAlternativas(Campo c, std::initializer_list<std::string_view> alternativas);
// The row written only when the condition holds at writing time.
Campo EscritoSe(Campo c, std::function<bool()> condicao);

// ---- Sections -------------------------------------------------------------------------------
// A numbered section: the name followed by the number left-padded with zeros to the width.
std::string NomeSecao(std::string_view nome, int numero, int largura);
// The last number a width can name: 9, 99, 999...
int MaximoDoIndice(int largura);

// Writes the rows of the writer's side into the section (comments only when documenting).
void GravarCampos(rtl::TMemIniFile& ini, std::string_view secao, const Campos& campos, bool documentar);
// Reads the rows of the reader's side from the section's keys.
void LerCampos(const rtl::IniFormLookup::SectionKeys& chaves, const Campos& campos);
// A reader row that reads its key by its own rule.
Campo LidoPor(std::string_view chave, std::function<void(const std::string*)> ler);
// Reads the rows from the section of the INI object; a missing section reads every key as missing.
void LerSecaoDoIni(const rtl::TMemIniFile& ini, std::string_view secao, const Campos& campos);
// The same, only when the section exists.
void LerSecaoDoIniSeHouver(const rtl::TMemIniFile& ini, std::string_view secao, const Campos& campos);

}  // namespace orvo::nfse::ini
