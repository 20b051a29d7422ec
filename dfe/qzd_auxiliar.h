// dfe/qzd_auxiliar.h — small helpers of the older XML generator and reader, the older NFS-e
// component and the command handlers: the text filter every generated field passes through,
// state-code and access-key checks, a fixed-width integer, a forward substring search, a
// value chooser, and the older units' own shared time-zone setting.
#pragma once
#include <string>
#include <string_view>

#include "foundation/util_datetime.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

// The older units keep a time-zone setting of their own: the same class as the program's
// (mode and zone text with the same checks), with its own shared instance.
using foundation::TTimeZoneConf;
using foundation::TTimeZoneModoDeteccao;
using foundation::tzManual;
using foundation::tzSistema;
using foundation::tzVUD;

// A field content ready for XML: accents off (RetirarAcentos), through ANSI, "&", "<", ">"
// and both quotes as entities, runs of blanks collapsed (RetirarEspacos), line breaks
// replaced by QuebraLinha (TrocarQuebras), trimmed.
std::string FiltrarTextoXml(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos = true,
                            std::string_view QuebraLinha = "", bool TrocarQuebras = true);
// The state's letters for its IBGE code (90 and 91 give "DF"); empty for any other code.
std::string SiglaUFDoCodigoIBGE(int codigo);
bool ConferirCodigoUF(int codigo);
bool ConferirAnoMes(std::string_view anoMes);
bool ConferirCNPJ(std::string_view cnpj);
bool ConferirCPF(std::string_view cpf);
// Not empty and digits only.
bool ConferirSoDigitos(std::string_view texto);
// The digits of the text (blanks and other separators allowed) form a valid access key.
bool ConferirChaveAcesso(std::string_view chave);
// The check digit of the 43 digits of the text; false when they are not exactly 43.
bool CalcularDigitoChaveAcesso(std::string_view chave, int& digito);
// Fields of a key given by its digits.
int ExtrairModeloChave(std::string_view chave);
int64_t ExtrairSerieChave(std::string_view chave);
int ExtrairTipoEmissaoChave(std::string_view chave);
std::string ExtrairCNPJCPFChave(std::string_view chave);
// The last n characters of n zeros followed by the value (123 with 2 gives "23").
std::string InteiroEmCasasFixas(int64_t valor, int n);
// The first position (1-based, characters) of SubStr in S at or after Offset; 0 when none.
int PosicaoAPartirDe(std::string_view SubStr, std::string_view S, int Offset = 1);
inline rtl::Variant EscolherVariant(bool condicao, const rtl::Variant& a, const rtl::Variant& b) {
  return condicao ? a : b;
}
// The host's current offset from UTC as "-03:00".
std::string FusoHorarioDoSistemaComDoisPontos();
// The older units' shared setting, created on first use.
TTimeZoneConf& TimeZoneConfCompartilhado();

}  // namespace orvo::dfe
