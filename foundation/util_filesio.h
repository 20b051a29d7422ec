// foundation/util_filesio.h — folders and file names, listing, deleting, copying and
// writing files, the log line writer with readable control characters, INI given as a
// file name or as the text itself, recognising what a text holds, comparing version
// texts, and the host services the components need (running a program, loading a
// library function, flushing a device, the program's folder, environment variables).
//
// Paths follow the host: folders end with "/" after PastaComBarra. File contents are
// byte strings; texts for people are UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/compress.h"

namespace orvo::rtl {
class TStringList;
class TMemIniFile;
}  // namespace orvo::rtl

namespace orvo::foundation {

// The log detail level of the components.
enum TNivelLog { logNenhum, logSimples, logNormal, logCompleto, logParanoico };

// The host's folder separator.
inline constexpr char kSeparadorDePastas = '/';

// ---- Folders and names -----------------------------------------------------------------

// Trimmed, with a "/" appended when not empty and not already ending with one.
std::string PastaComBarra(std::string_view pasta);
// Trimmed, then every trailing "\" and "/" removed.
std::string PastaSemBarra(std::string_view pasta);
// A file name made from outside data (a document number, an event id, an identifier a web service
// returned) that stays in the folder it is put in: only ASCII letters, digits, "_", "." and "-"
// are kept, ".." becomes ".", and leading dots go. An ordinary name comes back unchanged.
std::string NomeArquivoSeguro(std::string_view nome);
// The folder of the running program's file, with a trailing "/".
std::string PastaDoPrograma();
// Folder (with its trailing "/", empty when there is none), the last extension with its
// point, and the file name without that extension.
void SepararCaminhoDoArquivo(std::string_view arquivo, std::string& pasta, std::string& nome,
                             std::string& extensao);
// The name (or, when empty, the default name) completed with the folder when it has none
// of its own and with the default extension when it has none.
std::string MontarNomeDeArquivo(std::string_view pasta, std::string_view nomePadrao, std::string_view nome,
                                std::string_view extensaoPadrao);

// ---- Listing, deleting, copying --------------------------------------------------------

enum class OrdenacaoArquivos { Nenhuma = 0, PorData = 1, PorNome = 2 };

// The names in a folder ("." and ".." left out; an empty name is the current folder), in the
// order the system gives them; none when it cannot be read. The listing leaves the folder's
// access time alone where the system lets it (the folder is the caller's own): a folder that
// changes all the time, such as the command folder, would otherwise get a new access time
// written at every listing, and that write slows the flushes of the files in it.
std::vector<std::string> NomesNaPasta(const std::string& pasta);
enum class DirecaoOrdenacao { Crescente = 1, Decrescente = 2 };

// Clears the list and fills it with every entry (files and folders) whose name matches
// the mask's last part ("*" and "?" wildcards, without regard to case), prefixed with
// the mask's folder when `comPasta` is set; optionally sorted by modification time or by
// name (names without regard to case).
void ListarArquivosDaMascara(std::string_view mascara, rtl::TStringList& lista, bool comPasta,
                             OrdenacaoArquivos ordenacao = OrdenacaoArquivos::Nenhuma,
                             DirecaoOrdenacao direcao = DirecaoOrdenacao::Crescente);
// Whether at least one entry (files and folders) matches the mask.
bool ExisteArquivoNaMascara(std::string_view mascara);

// The folders' listings taken once: each folder a mask names is read the first time one of its
// masks is listed, and the later masks of that folder are matched against the same names, as
// ListarArquivosDaMascara matches them (no sorting). For a run of steps that look at one folder
// for several masks (the start-up's look at what an earlier run left); an entry removed since
// the listing is still named, one made since is not.
class TListagensDePastas {
 public:
  void Listar(std::string_view mascara, rtl::TStringList& lista, bool comPasta);

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> FPastas;
};
// Deletes every file matching the mask; with `gerarErro` the first one that cannot be
// deleted raises "Erro ao apagar: " and its full name, without it failures are skipped.
void ApagarArquivosDaMascara(std::string_view mascara, bool gerarErro);
// Deletes the file, trying again every 100 ms while it is still there, until `limiteMs`
// has passed; a file still present then raises "Erro ao apagar: " and its name. An empty
// name or a missing file: nothing.
void ApagarArquivoComEspera(std::string_view arquivo, int limiteMs);
// Copies the file; with `falharSeExiste` an existing destination is left untouched and
// the copy fails. True on success.
bool CopiarArquivo(std::string_view origem, std::string_view destino, bool falharSeExiste);

// ---- Files of issued documents ------------------------------------------------------------

// An issued document's saved file (the RPS a city issued a note for) is left without write
// permission: the mark that tells a later writer the file is the shop's record of an issued
// document and is never replaced. Nothing when the file does not exist.
void MarcarArquivoDeDocumentoEmitido(std::string_view arquivo);
// Whether the file exists and carries that mark (no one may write it).
bool ArquivoDeDocumentoEmitido(std::string_view arquivo);
// Where a new send of an RPS is saved: `arquivo` itself unless it holds an issued note's RPS;
// then beside it, "<nome>-reenvio-2-rps.xml" (the "-reenvio-N" before the last "-rps", else
// before the extension), the next number while that one too holds an issued note's RPS. A
// beside file of a send never issued is taken again by the next send, as the RPS's own name is.
std::string NomeDoRpsReenviado(std::string_view arquivo);

// ---- Writing and reading files ---------------------------------------------------------

// Writes the bytes to the file (appending when `adicionar` and the file exists,
// otherwise replacing it), then CR LF when `quebraDeLinha`. An empty name does nothing;
// empty bytes leave an existing file as it is. `criarPastas` creates the missing folders
// of a new file. A replaced file changes at once (never half-written); appends are
// exclusive among writers. Failures raise rtl::EFCreateError.
void GravarDadosEmArquivo(std::string_view arquivo, std::string_view dados, bool adicionar, bool criarPastas,
                          bool quebraDeLinha);
// GravarDadosEmArquivo replacing the file, without line break.
void SobrescreverArquivo(std::string_view arquivo, std::string_view dados, bool criarPastas);
// Appends the bytes and CR LF to the file (no folders created); with `mostrarControles`
// the bytes are first written by MostrarCaracteresDeControle. Never fails: any error of
// the write is ignored. An empty name does nothing.
void GravarLinhaDeLog(std::string_view arquivo, std::string_view dados, bool mostrarControles);
// Bytes 32 to 126 as themselves; control characters by name ("[STX]", "[CR]"...); every
// other byte as "[", its decimal value and "]".
std::string MostrarCaracteresDeControle(std::string_view bytes);
// The whole file as text (UTF-8 kept, else read as ANSI); a missing file raises
// "Arquivo: <name> não encontrado.".
std::string LerArquivoInteiro(std::string_view arquivo);
// The argument itself when it does not look like a file name; else the file's lines
// joined by CR LF (with a final CR LF), or "" when the file does not exist.
std::string LerConteudoOuArquivo(std::string_view arquivoOuConteudo);
// The text of an INI form's file, its coding as a list loads a file (rtl::DecodeTextFile): a byte
// order mark decides, else valid UTF-8 is UTF-8 and anything else Windows-1252. A file whose mark
// names UTF-8 or UTF-16 but whose bytes are not is refused naming the file and the line, never
// read with its letters lost: "Arquivo nfe.ini, linha 3: texto que não é UTF-8 num arquivo marcado
// como UTF-8". A missing file raises "Arquivo: <name> não encontrado.".
std::string LerTextoDoArquivoIni(std::string_view arquivo);
// Replaces the INI object's content with the INI text given (its "\x" escapes turned
// back into bytes) or with the lines of the named file. Raises "String INI informada não
// é válida." for text that is neither INI nor a file name, and "Arquivo: <name> não
// encontrado." for a missing file.
// A form holding a line that is neither a key, a comment nor a section's name is refused:
// that is what a file cut in the middle of a key leaves ("v" of "vPag=15"), and read as
// whole, the keys never written would go out as their defaults.
void CarregarIniDeArquivoOuTexto(std::string_view arquivoOuTexto, rtl::TMemIniFile& ini);
// Raises "[pag001] "v": linha sem "=": o formulário está cortado ou malformado": the line `linha`
// of the caller's form, in section `secao` (its name without the brackets), is no key.
[[noreturn]] void ErroLinhaSemChave(std::string_view secao, std::string_view linha);
// ErroLinhaSemChave for the first line of a section of `ini` that is neither a key, a comment
// nor a section's name (rtl::TMemIniFile::FirstTextLine); nothing when every line reads.
void RecusarLinhaSemChave(const rtl::TMemIniFile& ini);
// An integer key of a document's INI form: `padrao` when absent or blank; a value that is no
// integer in decimal digits (rtl::TryStrToIntDecimal: "0x1F" and "$10" are none) raises the error
// of ErroInteiroDoIni, never a 0 or a hexadecimal reading in its place.
int32_t InteiroDoFormularioIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                               int32_t padrao);
// The error of a key of an INI form whose value is no integer: "[ide] nCT="x": não é um número inteiro".
[[noreturn]] void ErroInteiroDoIni(std::string_view secao, std::string_view chave, std::string_view valor);
// The error of a date key of an INI form that reads as no date: "[ide] dEmi="31/02/2024": não é uma data válida".
[[noreturn]] void ErroDataDoIni(std::string_view secao, std::string_view chave, std::string_view valor);
// The error of a decimal key of an INI form whose value is no number: "[Produto001] vProd="12,5x": não é um número".
[[noreturn]] void ErroDecimalDoIni(std::string_view secao, std::string_view chave, std::string_view valor);
// The error of a code key of an INI form whose value its table lacks: "[ide] modal="9": não é um código da tabela".
[[noreturn]] void ErroCodigoDoIni(std::string_view secao, std::string_view chave, std::string_view valor);
// A decimal key's value of an INI form: `padrao` when blank; either "." or "," as decimal
// separator, the last one counting and earlier ones taken as thousands marks ("1.234,56" and
// "1,234.56" give 1234.56), blanks around it allowed; a text that is no number raises the error
// of ErroDecimalDoIni, never a 0 or the default in its place.
double DecimalDoTextoDoIni(std::string_view secao, std::string_view chave, std::string_view valor, double padrao);
// The same over the INI object: `padrao` when the key is absent or blank.
double DecimalDoFormularioIni(const rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                              double padrao);
// An integer parameter of a command or an answer of the console, named `nome` ("Ano", "Numero do
// Lote"): decimal digits, a "-" before them for a negative, blanks around it allowed. Any other
// text ("abc", "+1", "0x1", "1e3", digits of another script, one too large) raises
// "Parâmetro Ano="abc": não é um número inteiro", never a 0 in its place. The caller decides what
// an empty one means and whether a negative one is.
int32_t InteiroDoParametro(std::string_view valor, std::string_view nome);
int64_t Inteiro64DoParametro(std::string_view valor, std::string_view nome);
inline std::string LerStreamDescomprimido(std::string_view bytes) { return DescomprimirStream(bytes); }
inline std::string LerTextoDescomprimido(std::string_view bytes) { return DescomprimirTexto(bytes); }

// ---- Recognising content ---------------------------------------------------------------

bool PareceXml(std::string_view texto);          // holds a "<" and a ">"
bool PareceJsonObjeto(std::string_view texto);   // trimmed, begins with "{" and ends with "}"
bool PareceJsonVetor(std::string_view texto);    // trimmed, begins with "[" and ends with "]"
bool PareceJson(std::string_view texto);         // object or array
bool PareceIni(std::string_view texto);          // holds a "[", a "]" and a "="
bool PareceConteudoPdf(std::string_view texto);  // holds "%PDF-"
// Not empty, not XML, INI or JSON, and shorter than 255 characters.
bool PareceNomeDeArquivo(std::string_view texto);

// ---- Versions --------------------------------------------------------------------------

// "000000000" for an empty part; digits left-filled with "0" to 9 (cut to the first 9);
// anything else trimmed.
std::string ParteDeVersaoComZeros(std::string_view parte);
// Positive when the first version is the greater, negative when smaller, 0 when equal;
// its magnitude tells the place of the first difference (10^n for the first of n+1 parts).
double DiferencaDeVersao(std::string_view primeira, std::string_view segunda, char separador = '.');
// The version of a file's version resource; programs on this host carry none, so the
// answer is always "" (as for a file without one).
std::string VersaoDoArquivo(std::string_view arquivo);

// ---- Host services ---------------------------------------------------------------------

// Starts the program with the arguments, each handed over as one argument exactly as
// given (no shell reads them, so blanks, quotes and ";|&$" stay what they are). The
// program is looked up in PATH when its name holds no "/". With `aguardar` waits for it
// to end. False when it could not be started.
bool ExecutarPrograma(std::string_view programa, const std::vector<std::string>& argumentos, bool aguardar);

// Loads the shared library and looks up the exported function; false (and an empty
// address) when either fails.
bool CarregarFuncaoDeDll(std::string_view biblioteca, std::string_view funcao, void*& endereco);
// The same, also giving the library's handle. When the library itself could not be loaded and
// `motivo` is given, it receives why, in Portuguese: the trust check's reason (owner, mode,
// folder) or the loader's own error with the path; it stays empty when only the function is
// missing.
bool CarregarFuncaoDeDllComModulo(std::string_view biblioteca, std::string_view funcao, void*& endereco,
                                  void*& modulo, std::string* motivo = nullptr);
// True for an empty name or a library that is not loaded; otherwise whether unloading
// it succeeded.
bool LiberarDll(std::string_view biblioteca);

// Flushes the buffers of a device (a block device is flushed itself; any other path
// flushes the file system that holds it); true when the flush succeeded.
bool GravarBuffersDaUnidade(std::string_view unidade);

// The function that blocks keyboard and mouse input: this host has none, so it stays
// empty and callers skip the blocking.
using TBlockInput = bool (*)(bool bloquear);
void CarregarBlockInput();
TBlockInput FuncaoBlockInput();

// The error code (0 means the last error of the calling thread) as 8 upper-case
// hexadecimal digits.
std::string CodigoDeErroHexa(int32_t codigo = 0);

// Sets the variable in the running process (and so in the programs it starts); true on
// success. `paraUsuario` has no effect on this host: nothing is written outside the process.
bool DefinirVariavelDeAmbiente(std::string_view nome, std::string_view valor, bool paraUsuario);

// ---- Older names kept for callers of the legacy utility unit ---------------------------

inline bool ExisteArquivoNaMascaraCompat(std::string_view mascara) { return ExisteArquivoNaMascara(mascara); }
inline void ApagarArquivoComEsperaCompat(std::string_view arquivo, int limiteMs) {
  ApagarArquivoComEspera(arquivo, limiteMs);
}
inline bool CopiarArquivoCompat(std::string_view origem, std::string_view destino, bool falharSeExiste) {
  return CopiarArquivo(origem, destino, falharSeExiste);
}
inline std::string PastaComBarraCompat(std::string_view pasta) { return PastaComBarra(pasta); }
inline void GravarDadosEmArquivoCompat(std::string_view arquivo, std::string_view dados, bool adicionar,
                                       bool criarPastas, bool quebraDeLinha) {
  GravarDadosEmArquivo(arquivo, dados, adicionar, criarPastas, quebraDeLinha);
}

}  // namespace orvo::foundation
