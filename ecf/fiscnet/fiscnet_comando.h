// ecf/fiscnet/fiscnet_comando.h — the text framing of the FiscNET printers: the command
// {counter;Name;Name=value …;length} built from typed parameters, and the reply
// {counter;code;Name=value …;length} split into its fields and named results.
#pragma once
#include <cstdint>
#include <string>

#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

using rtl::TDateTime;

class TOrvoECFFiscNETComando {
 public:
  // Starts a new command: the counter steps (250 wraps to 1), the parameters and the time-out
  // are emptied; the name is kept trimmed.
  void SetNomeComando(const std::string& Valor);
  const std::string& NomeComando() const { return fsNomeComando; }

  // Texts go between double quotes escaped: "\" doubled, '"' as \", a ready-made "\xNN" kept,
  // control and non-ASCII bytes of the ANSI code page as "\xNN", trailing blanks removed. An
  // empty text adds no parameter.
  void AddParamString(const std::string& ParamName, const std::string& AString);
  void AddParamInteger(const std::string& ParamName, int64_t AInteger);
  // Four decimals (halves to the even neighbour), decimal comma, no trailing zeros.
  void AddParamDouble(const std::string& ParamName, double ADouble);
  void AddParamBool(const std::string& ParamName, bool ABool);
  // "#hh:nn:ss#" when Tipo is 'H' or 'T', else "#dd/mm/yyyy#".
  void AddParamDateTime(const std::string& ParamName, TDateTime ADateTime, char Tipo = 'D');

  // The shortest time-out in seconds this command needs (0: none).
  int32_t TimeOut = 0;
  // The frame of the current counter, name and parameters.
  std::string Comando() const;
  rtl::TStringList& Params() { return fsParams; }
  const rtl::TStringList& Params() const { return fsParams; }
  uint8_t Cont() const { return fsCont; }
  // Whether a text of this command carried ready-made "\xNN" escapes, which go out as given
  // (they may stand for control bytes; the driver logs them).
  bool TemEscapesProntos() const { return fsEscapesProntos; }

  // The escaped form of a text value (without the surrounding quotes).
  static std::string EscaparTexto(const std::string& AString);
  // A real as the printer reads it.
  static std::string FormatarReal(double ADouble);

 private:
  std::string fsNomeComando;
  rtl::TStringList fsParams;
  uint8_t fsCont = 0;
  bool fsEscapesProntos = false;
};

class TOrvoECFFiscNETResposta {
 public:
  // Parses the reply; an empty text only clears. A counter or a return code that is not an
  // integer raises EOrvoECFErro ("Num.Identificação inválido", "Cod.Retorno inválido").
  void SetResposta(const std::string& Valor);
  const std::string& Resposta() const { return fsResposta; }
  uint8_t Cont() const { return fsCont; }
  int32_t CodRetorno() const { return fsCodRetorno; }
  int32_t Tamanho() const { return fsTamanho; }
  // The results, Name=value with quoted and "#" values decoded; read by name without regard
  // to case (empty when absent).
  const rtl::TStringList& Params() const { return fsParams; }
  // The result `Chave` of a reply that asked for one: a reply without it holds nothing of the
  // register `Campo` and raises the unreadable-answer error naming it, never an empty value.
  std::string Resultado(std::string_view Chave, std::string_view Campo) const;

 private:
  std::string fsResposta;
  uint8_t fsCont = 0;
  int32_t fsCodRetorno = 0;
  int32_t fsTamanho = 0;
  rtl::TStringList fsParams;
};

}  // namespace orvo::ecf
