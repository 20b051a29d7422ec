// monitor/core/arquivos_comando.h — the file operations of the command intake and the
// answer writer, in the forms that keep a command or an answer whole across a crash.
#pragma once
#include <string>
#include <string_view>

namespace orvo::monitor {

// Deletes a file; a missing file or an empty path is no failure. Raises "Erro ao apagar: "
// followed by the path when the file stays.
void ApagarArquivoComando(const std::string& caminho);

// Renames a file without ever replacing an existing one; whether it was renamed.
bool RenomearSemSubstituir(const std::string& de, const std::string& para);

// Appends bytes to a file, created when missing (its folder is not): on an existing file,
// empty bytes write nothing, not even the line break; CR LF follows the bytes when asked.
// With `sincronizar` the bytes have reached the disk when it returns. Raises EFCreateError.
void AcrescentarAoArquivo(const std::string& caminho, std::string_view bytes, bool quebra_linha,
                          bool sincronizar);

// Makes a rename or removal done in the folder of the file reach the disk.
void SincronizarPastaDe(const std::string& caminho);

// The path of the entry of `pasta` whose name equals `nome` without regard to the case of
// ASCII letters (the name itself first); empty when there is none.
std::string ProcurarIgnorandoCaixa(const std::string& pasta, std::string_view nome);

// Whether some process holds the file open for writing (its writer has not finished it).
// Answers false when the system cannot tell (file of another user, file system without
// leases).
bool AbertoParaEscrita(const std::string& caminho);

// Folder of a path with its trailing "/" ("" for a bare name), the name, the extension
// (from the last "." of the name, "." included).
std::string PastaDe(std::string_view caminho);
std::string NomeDe(std::string_view caminho);
std::string ExtensaoDe(std::string_view caminho);

}  // namespace orvo::monitor
