// monitor/core/pasta_unidade_c.h — the folder that stands for the drive "C:\" of the Windows
// names the monitor's partners use: the TEF-dial payment manager's exchange files ("C:\SOL.GLB",
// "C:\Tef_dial\Resp\Intpos.001") and the point-of-sale program's "c:\danfse.ini". One setting
// chooses it for every handler: section "SAT", key "TEFPasta" (trimmed); empty or absent, the
// folder "C" in the program folder. Names below it are found without regard to letter case, as
// the programs writing there spell them as they please.
#pragma once
#include <string>
#include <string_view>

namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::monitor {

// The folder of the settings (the monitor's configuration file), ending in "/".
std::string PastaDaUnidadeC(const orvo::rtl::TMemIniFile& configuracao);
// The folder when the settings name none: "C" in the program folder, ending in "/".
std::string PastaDaUnidadeCPadrao();

// The local path of a name of that drive: "c:\danfse.ini" (any drive letter) is
// <folder>/danfse.ini, "C:\Tef_dial\Resp\Intpos.001" is <folder>/Tef_dial/Resp/Intpos.001; "\"
// and "/" both separate folders. Each part that exists under another letter case is taken as it
// exists; one that does not exist is kept as written.
std::string CaminhoNaUnidadeC(std::string_view pasta, std::string_view nome);

}  // namespace orvo::monitor
