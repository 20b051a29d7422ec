// monitor/console/seletor_arquivos.h — the file and folder pickers of the console: they list
// the server's folders, but only inside the folders the page may show (the program folder and
// the folders the settings name). A path that leads outside them (through "..", a link or an
// absolute name) is refused.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace orvo::monitor {

struct TListagemPasta {
  std::string Pasta;                  // the folder listed, as a full path
  std::string Acima;                  // its parent when that is allowed too, else empty
  std::vector<std::string> Pastas;    // names of the sub-folders, sorted
  std::vector<std::string> Arquivos;  // names of the files matching the mask, sorted
};

// The allowed folder that holds the path, itself included; nullopt when none does. The path
// and the folders are compared with links and ".." resolved.
std::optional<std::string> PastaPermitida(const std::string& caminho, const std::vector<std::string>& permitidas);

// Lists the folder with the files that match one of the masks ("*-nfe.XML;*.xml", case
// ignored; empty: every file). Raises EOrvoException "Pasta fora das pastas permitidas" for a
// folder outside the allowed ones, and "Pasta não encontrada" for one that does not exist.
TListagemPasta ListarPasta(const std::string& pasta, const std::string& mascaras,
                           const std::vector<std::string>& permitidas);

// Whether a file name matches a mask of "*" and "?" wild cards, case ignored.
bool CombinaMascara(const std::string& nome, const std::string& mascara);

}  // namespace orvo::monitor
