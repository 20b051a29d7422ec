// monitor/core/comandos_texto.h — helpers the command handlers share for the texts of their
// commands: the "\x" character escapes, the IBGE code of a state, the IBGE code of a city
// looked up by name in the city lists beside the program, and the loading of an INI form.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::monitor {

// The text with its escapes decoded: a backslash, a lower-case "x" and two hexadecimal
// digits stand for the character of that code (U+0000 to U+00FF, written in UTF-8, so
// "\xE9" becomes "é"). Every occurrence of the first escape found (the same four characters,
// case-sensitive) is replaced at once, then the search starts again from the beginning, so a
// backslash an escape produced can start a later escape. An escape whose two characters are
// not hexadecimal digits, or that the text ends before, raises EConvertError naming it:
//   Escape "\xG1" do texto: não é um código hexadecimal de dois dígitos
std::string ConverterEscapesHex(std::string_view texto);

// The IBGE code of a state from its two capital letters ("SP" -> 35); 0 for anything else,
// lower-case letters included.
int CodigoDaUF(std::string_view uf);

// The seven-digit IBGE code of the first city of the state's list whose line contains the
// name, accents and letter case disregarded. The list is "MunIBGE/MunIBGE-UF" + state code +
// ".txt" in the program folder (PastaDoPrograma), each line the code in its first seven
// characters followed by the name; when the folder has no list of the state, the program's
// built-in list of it (from the IBGE municipality table) is searched the same way. 0 when the
// name is blank, the letters name no state or no line matches; a matching line whose code is
// no number raises EConvertError naming the list, the line and the code:
//   <pasta>/MunIBGE/MunIBGE-UF52.txt, linha 2: código="52A0050": não é um número inteiro
int32_t LocalizarCodigoMunicipio(std::string_view cidade, std::string_view uf);

// A handler's INI form into `ini`: the lines of the file the parameter names (a name or a mask
// that at least one entry matches), else the parameter with its "\x" escapes decoded. A text
// with a line break is never taken for a file name; one line with no section that names no
// file fails with "Arquivo <name> não encontrado.".
void CarregarFormulario(std::string_view parametro, orvo::rtl::TMemIniFile& ini);

// A document's INI form must hold its identification section `secao`: a form without any
// section (a file that is no INI) or without that one (a misspelled name) raises EOrvoException
// naming the document, the section and the file (when the parameter named one), before a
// document is built from defaults and refused later for a value nobody wrote.
void ConferirSecaoDoFormulario(std::string_view parametro, const orvo::rtl::TMemIniFile& ini,
                               std::string_view documento, std::string_view secao);

}  // namespace orvo::monitor
