// monitor/console/regras_console.h — the input rules of the configuration pages, applied by
// the server to what the page sends (the page applies them too, as the user types): margins
// with the decimal comma, the defaults of the intake modes, the lock, the
// command-log name, the city entry, and which controls are enabled by which boxes.
#pragma once
#include <set>
#include <string>
#include <string_view>

#include "monitor/core/controles_configuracao.h"

namespace orvo::monitor {

// What a margin field keeps: digits and the decimal separator, a point becoming a comma.
std::string MargemDigitada(std::string_view texto);

// The intake mode chosen (rbTXT / rbTCP): in file mode an empty command file name becomes
// "COMANDO.TXT" and an empty answer file name "RETORNO.TXT"; in TCP mode an empty port
// becomes "3434" and a connection count below 1 becomes 1.
void AplicarModoComando(TControlesConfiguracao& c);
// The lock box unticked: no lock (hash -1) and an empty password field.
void DesmarcarSenha(TControlesConfiguracao& c);
// The command log ticked with an empty file name: "LOG.TXT".
void AplicarLogComandos(TControlesConfiguracao& c);
// The city entry "name/IBGE code/UF": the state field takes its last two characters and the
// city code field the seven before the last slash.
void AplicarCidade(TControlesConfiguracao& c);

// The question asked before folder mode is switched on; "No" leaves it off.
inline constexpr const char* kPerguntaMonitorarPasta =
    "Ao ativar esta opção, todos os arquivos do diretório serão lidos e apagados.\nDeseja realmente continuar?";

// The controls (by field name) that the boxes of the settings disable.
std::set<std::string> ControlesDesabilitados(const TControlesConfiguracao& c);

}  // namespace orvo::monitor
