// monitor/console/paineis_console.h — the panels of the console and the settings each shows:
// one row per control, naming the settings field it edits, its caption and its kind.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "monitor/core/controles_configuracao.h"

namespace orvo::monitor {

enum class TTipoCampo {
  Texto,
  Digitos,   // digits only: other keys are dropped as typed; the save refuses anything else
  Numero,    // a whole number kept as text: digits only, anything else refused (never cut to its digits)
  Margem,    // digits and the decimal comma ("." becomes ",")
  Inteiro,   // an integer setting (spin box)
  Senha,     // a secret: never sent to the page, kept when left empty
  Marca,     // a tick box
  Indice,    // a choice stored as the item's index (-1: none)
  Escolha,   // a choice stored as the item's text
  Pasta,     // a folder of the server (folder picker)
  Arquivo,   // a file of the server (file picker; `Filtro` gives the kinds)
  Linhas,    // a text of several lines
  Modo,      // the intake mode: "Arquivo TXT" (rbTXT) or "TCP/IP" (rbTCP)
};

using TMembroControle = std::variant<std::string TControlesConfiguracao::*, bool TControlesConfiguracao::*,
                                     int32_t TControlesConfiguracao::*,
                                     std::vector<std::string> TControlesConfiguracao::*>;

struct TCampoConsole {
  const char* Nome;     // the control's name, the form field's name
  const char* Legenda;  // its caption
  TTipoCampo Tipo;
  TMembroControle Membro;
  std::vector<std::string> Itens = {};  // fixed items of a choice
  const char* Filtro = "";              // file kinds of a file field
  // Items filled at run time (installed printers, serial ports): the choice's source name.
  const char* Fonte = "";
};

struct TGrupoConsole {
  const char* Titulo;
  std::vector<TCampoConsole> Campos;
};

struct TPainelConsole {
  const char* Id;      // "pWebservices"
  const char* Titulo;  // "Configurar Web Services"
  std::vector<TGrupoConsole> Grupos;
  // Pages of the panel whose test actions it also shows ("NFP - Agendador/Logs"...).
  std::vector<std::string> SubPaginas = {};
};

// The panels in the order of the menu.
const std::vector<TPainelConsole>& PaineisConsole();
// The panel with that id; nullptr when there is none.
const TPainelConsole* PainelConsole(const std::string& id);

// The names of a choice's enumeration items shown by the certificate page.
extern const std::vector<std::string> kNomesSSLLib, kNomesCryptLib, kNomesHttpLib, kNomesXmlSignLib;
// The fiscal-printer models by the component's names (ecf/nomes_modelos_ecf.h), the first, no
// model, shown as "Procurar".
extern const std::vector<std::string> kNomesModeloECF;

}  // namespace orvo::monitor
