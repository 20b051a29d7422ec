// monitor/core/cmd_unit_nfe.h — the command object: splits a command text such as
// NFE.CriarEnviarNFe("...", 1) into its object, its method and its parameters, and carries
// the handler's answer back to the router.
#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "platform/rtl/string_list.h"

namespace orvo::monitor {

// The parsed command. Assigning a text with SetComando replaces the whole previous state,
// answer included.
class TOrvoNFeCTeCmd {
 public:
  // The last command text exactly as assigned.
  const std::string& Comando() const { return fsComando; }
  // Parses the text. Raises std::runtime_error with "Objeto nao definido", the invalid-object
  // message or "Metodo não informado" when the text is malformed, and with
  // "Parametro Inválido. String não terminada" for a quoted parameter that never closes.
  void SetComando(std::string_view value);

  // The object name in upper case (one of the ten known objects once parsed).
  const std::string& Objeto() const { return fsObjeto; }
  // The method name in lower case.
  const std::string& Metodo() const { return fsMetodo; }

  // The parameter at a 0-based index; the empty text past the last one, so a parameter the
  // caller left out reads as empty.
  std::string Params(int index) const;
  int ParamsCount() const { return fsParams.Count(); }

  const std::string& Resposta() const { return fsResposta; }
  void SetResposta(std::string value) { fsResposta = std::move(value); }
  // The answer, moved out: the command keeps no copy of a large one until the next command.
  std::string TomarResposta() { return std::exchange(fsResposta, std::string()); }

 private:
  orvo::rtl::TStringList fsParams;
  std::string fsComando;
  std::string fsObjeto;
  std::string fsMetodo;
  std::string fsResposta;
};

// A plain holder of a command text and its answer, without parsing (XML answer mode).
class TOrvoCmd {
 public:
  std::string Comando;
  std::string Resposta;
};

// The objects a command may name, in the order the invalid-object message lists them.
inline constexpr std::string_view kObjetosPermitidos[] = {"NFE", "CTE", "MDFE", "NFSE", "SAT",
                                                          "CPE", "COB", "ECF",  "BAL",  "ETQ"};

}  // namespace orvo::monitor
