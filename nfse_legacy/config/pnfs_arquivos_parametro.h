// nfse_legacy/config/pnfs_arquivos_parametro.h — where the older NFS-e component finds its
// parameter files: the city list "Cidades.ini" and the provider files ("<Provedor>.ini").
//
// A configured folder is the only place looked at: a file missing there is an error naming that
// folder, even when the program ships a copy. Without a configured folder the file beside the
// program is read when it is there, else the copy built into the program
// ("nfse_legacy/<name>" among the resources). So a user's own file, in the configured folder or
// beside the program, always replaces the shipped one.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/rtl/ini_files.h"

namespace orvo::nfse_legacy {

// A parameter file found: a file on disk or a built-in copy.
struct TArquivoParametroNFSe {
  std::string Arquivo;  // the file on disk; empty when the built-in copy is used
  std::string Recurso;  // the name of the built-in copy; empty for a file on disk
  bool Embutido() const { return Arquivo.empty(); }
};

// Looks for the file `Nome` by the rule above. `PastaPrograma` is the program's folder (the
// caller passes foundation::PastaDoPrograma()). With `IgnorarCaixa` a file of the folder, or a
// built-in copy, whose name matches without regard to case is taken when the exact name is not
// there (the exact name wins; among several, the first by name). Nothing found: nullopt, and
// `Procurado` holds the full name the error message gives (the configured folder's, else the
// program folder's).
std::optional<TArquivoParametroNFSe> LocalizarArquivoParametroNFSe(const std::string& PastaConfigurada,
                                                                    const std::string& PastaPrograma,
                                                                    const std::string& Nome, bool IgnorarCaixa,
                                                                    std::string& Procurado);

// The file found, read whole (its encoding by its byte-order mark, else Windows-1252).
std::unique_ptr<rtl::TMemIniFile> AbrirArquivoParametroNFSe(const TArquivoParametroNFSe& Arquivo);

}  // namespace orvo::nfse_legacy
