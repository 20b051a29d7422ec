// monitor/core/arquivos_comando.h — the file operations of the command intake and the
// answer writer that keep a command or an answer whole across a crash, and the look-ups of
// command and answer files by name without regard to case.
#pragma once
#include <string>
#include <string_view>

namespace orvo::monitor {

// Renames a file without ever replacing an existing one; whether it was renamed.
bool RenomearSemSubstituir(const std::string& de, const std::string& para);

// Makes the written content of a file reach the disk.
void SincronizarArquivo(const std::string& caminho);
// Makes a rename or removal done in the folder of the file reach the disk.
void SincronizarPastaDe(const std::string& caminho);

// The first regular file the folder listing gives for the mask (names matched without
// regard to case), with its folder; empty when none.
std::string PrimeiroArquivoDaMascara(std::string_view mascara);

// Whether some process holds the file open for writing (its writer has not finished it).
// Answers false when the system cannot tell (file of another user, file system without
// leases).
bool AbertoParaEscrita(const std::string& caminho);

// Folder of a path with its trailing "/" ("" for a bare name), its name, its extension
// (from the last "." of the name, "." included).
std::string PastaDe(std::string_view caminho);
std::string NomeDe(std::string_view caminho);
std::string ExtensaoDe(std::string_view caminho);

}  // namespace orvo::monitor
