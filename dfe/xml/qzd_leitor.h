// dfe/xml/qzd_leitor.h — the older XML reader: reads a document as text, cutting groups out
// of it by their start and end tags and reading fields of the current group by tag name,
// the field type deciding how the text becomes a value. No parser is involved.
//
// Use: load, rExtrai at level 1 for a group, rCampo for each field of it, rExtrai at level 2
// for a group inside it, GroupStore/GroupRestore around loops over repeated groups. Missing
// groups and fields give empty results, 0 or an empty date, never an error.
#pragma once
#include <array>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/dfe_conversao.h"
#include "platform/rtl/variant.h"

namespace orvo::dfe {

// A process-wide hook that may take over the conversion of any field: it receives the type,
// the tag and the content and answers whether it produced the value. Empty at start.
using TConversaoDeCampoLeitor =
    std::function<bool(TOrvoTipoCampo tipo, std::string_view tag, std::string_view conteudo, rtl::Variant& valor)>;
TConversaoDeCampoLeitor& ConversaoDeCampoLeitor();

class TLeitor {
 public:
  std::string Arquivo;  // the whole document
  std::string Grupo;    // the current group; fields and attributes are read from it
  // Decimal fields are digit strings with implied decimals.
  bool FloatIsIntString = false;

  // Loads the file's lines (a byte order mark decides the coding; other bytes are read as
  // UTF-8 when they are, else as Windows-1252), each followed by CR LF.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  bool CarregarArquivo(std::istream& Stream);

  // Cuts the item-th group TagInicio .. TagFim out of the group of level nivel - 1 (level 0
  // is the whole document) and makes it the group of level nivel and the current group.
  std::string rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim = "", int item = 1);
  // The typed value of a field of the current group; with TAGparada the field must stand
  // before that tag. Integers keep their sign. An unsupported type raises
  // "Tag <TAG> com conteúdo inválido. " followed by the content; a malformed date or time
  // raises EConvertError.
  rtl::Variant rCampo(TOrvoTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = "");
  // The "CNPJ" field, or the "CPF" field when the CNPJ is blank.
  std::string rCampoCNPJCPF(std::string_view TAGparada = "");
  // An attribute's value in the current group (of the named tag when Tag is given), written
  // in double or single quotes; entities decoded.
  rtl::Variant rAtributo(std::string_view Atributo, std::string_view Tag = "");
  // Position (1-based) of the last occurrence; 0 when none.
  static int PosLast(std::string_view SubStr, std::string_view S);
  void GroupStore();
  // The current group back from the stack (popped with ARemoveLast); the whole document when
  // the stack is empty.
  void GroupRestore(bool ARemoveLast = true);

 private:
  // The value of a field's content by its type (the hook first).
  rtl::Variant ConverterCampo(TOrvoTipoCampo Tipo, const std::string& tag, const std::string& conteudo) const;

  std::array<std::string, 11> FNivel;
  std::vector<std::string> FGroup;
};

}  // namespace orvo::dfe
