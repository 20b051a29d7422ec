// monitor/sat/venda_ini.h — the CF-e sale INI file the point-of-sale program writes for
// "SAT.CriarEnviar": its sections read into the SAT component's CF-e (buyer, delivery, items
// with their taxes, totals, additional data and payments), and the truncation its total uses.
// Keys are found without regard to case; a missing key takes its default; numbers accept "." or
// "," as decimal mark (the last one wins, earlier ones are thousands marks); an empty number reads
// as 0 and a text that is no number is refused naming its section and key. Item and payment lists run from section 001 up to the first one whose `cProd`
// (`cMP`) is missing or "FIM".
#pragma once
#include <memory>
#include <string>

#include "platform/rtl/ini_files.h"

namespace orvo::sat {
class TCFe;
}

namespace orvo::monitor {

// The number cut (not rounded) after `n` decimals, on its decimal text of 15 significant digits
// written with the decimal comma: 0.999 with 2 gives 0.99, and 0.129 gives 0.12 whatever the
// host's locale.
double TruncarCasasDecimais(int n, double x);

// The sale file of the command: the name given below the program folder (ending with "/"), which
// may hold sub-folders, or a full path inside that folder. A name that is empty, leads out of the
// folder (links and ".." resolved), or names no regular file raises EOrvoException naming it:
// a sale is never sent from a file the monitor could not read.
std::string CaminhoDaVenda(const std::string& pasta_programa, const std::string& nome);

// The sale INI of the command, found by CaminhoDaVenda; text that is not UTF-8 is read as
// Windows-1252. A file without any section is refused (EOrvoException naming it). An empty name
// (a cancellation's set-up, which has no sale) gives an empty INI.
std::unique_ptr<rtl::TMemIniFile> AbrirIniDaVenda(const std::string& pasta_programa, const std::string& nome);

// Reads sections "des", "prod001"..., "tot", "InfAdic" and "Pagto001"... into the CF-e, which
// the caller has initialised from the SAT settings; `Total.vCFe` becomes the sum of each item's
// `qCom` × `vUnCom` truncated to two decimals. Every item gets the national origin and the
// rounding rule `irArredondamento` when `arredondar`, else `irTruncamento`. Unknown tax or
// payment codes take the conversion's fall-back value.
void LerCFeDoIni(const rtl::TMemIniFile& ini, orvo::sat::TCFe& cfe, bool arredondar);

}  // namespace orvo::monitor
