// monitor/core/util_unit.h — the program folder, the completion of bare file names against
// it (command, answer and log files), the configuration values kept scrambled, the carrying
// over of the configuration from its older file name, and INI text read into a document.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace orvo::rtl {
class TMemIniFile;
}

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

// A value the file keeps scrambled: the value's ANSI bytes passed through the key scrambler
// with `chave` (its ANSI bytes), written as hexadecimal text, two upper-case digits a byte.
// An empty value is stored as an empty text. Reading unscrambles a value of whole hexadecimal
// pairs whose bytes unscramble to text (no control character); any other value (a password
// typed into the file by hand) is taken as it stands, and the next save scrambles it. A missing
// key gives nothing. A typed value of hexadecimal digits alone may read as scrambled: only the
// settings page tells the two apart.
std::string LerIniEmbaralhado(const orvo::rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                              std::string_view chave_embaralhamento);
void GravarIniEmbaralhado(orvo::rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                          std::string_view chave_embaralhamento, std::string_view valor);

// A secret that older files hold in clear (the NFC-e security code): written as above behind
// the mark "crypt:", so that reading tells the two apart. A value without the mark is the
// secret itself, as an older file holds it; the next save scrambles it. An empty value is
// stored as an empty text.
inline constexpr std::string_view kMarcaEmbaralhado = "crypt:";
std::string LerIniEmbaralhadoComMarca(const orvo::rtl::TMemIniFile& ini, std::string_view secao,
                                      std::string_view chave, std::string_view chave_embaralhamento);
void GravarIniEmbaralhadoComMarca(orvo::rtl::TMemIniFile& ini, std::string_view secao, std::string_view chave,
                                  std::string_view chave_embaralhamento, std::string_view valor);

// When the program folder has no "Vestrel_DFe.ini" but has the older "Pelmora.ini", copies
// the older file to the new name (readable by its owner only); the older file stays. An
// existing new file is never touched; nothing is reported, and a copy that fails leaves
// the monitor to start as without configuration.
void MigrarINI();

// An INI document from a text: the lines of the file it names (a name or a mask matching
// at least one file, in a text with no line feed), otherwise the text itself with its "\x"
// escapes turned into their characters (ConverterEscapesHex: the text's own UTF-8 stays as
// it is, a malformed escape fails); one line without any section that names no file is refused
// (RecusarArquivoAusente). A failure raises "Erro ao carregar arquivo\r\n" and the
// error's message.
std::unique_ptr<orvo::rtl::TMemIniFile> LerConverterIni(std::string_view texto);
// The same loading into `ini` (its lines replaced), a failure raised as it came: the file's
// error, or the conversion error of a malformed escape. Whether it read a file (else the text
// itself).
bool CarregarIniDoTexto(std::string_view texto, orvo::rtl::TMemIniFile& ini);

// A parameter of one line without any section is the name of a file, never a form: called when
// no such file exists, it raises EOrvoException "Arquivo <name> não encontrado." (a name with a
// typo is never read as an empty form). An empty parameter, or one with a line break or a
// section, passes.
void RecusarArquivoAusente(std::string_view parametro);

}  // namespace orvo::monitor
