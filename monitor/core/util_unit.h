// monitor/core/util_unit.h — the program folder and the completion of bare file names
// against it (command, answer and log files).
#pragma once
#include <string>
#include <string_view>

namespace orvo::monitor {

// The program folder, with its trailing "/". The monitor's program folder is the working
// folder it was started in (the folder that holds its configuration, command and answer
// files), set once at start; tests point it at their own folder.
const std::string& PastaDoPrograma();
void DefinirPastaDoPrograma(std::string pasta);

// A file name with no folder in it ("/" absent) becomes the program folder followed by the
// name as given, blanks included; a name with a folder, and a name that is only blanks,
// become the name trimmed.
std::string CompletarCaminho(std::string_view nome);

}  // namespace orvo::monitor
