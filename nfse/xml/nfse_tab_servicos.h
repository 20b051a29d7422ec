// nfse/xml/nfse_tab_servicos.h — the service table the note writers and readers share: the
// LC 116/2003 sub-items as INI sections named by the code's digits, key "Descricao". The table
// is the file named by the provider's IniTabServicos when it exists, else the built-in
// "TabServicos"; with TabServicosExt the descriptions come from "TabServicos.txt" instead.
// The municipality look-up of the provider's municipality table lives here too.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nfse/config/nfse_parametros_provedor.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

// The service table's text as lines: the file AArquivo (trimmed) when it exists, else the
// built-in "TabServicos"; Windows-1252 bytes read as text.
void LerTextoTabServicos(std::string_view AArquivo, rtl::TStringList& ALinhas);
// The service table of IniTabServicos (the file when it is one, else the built-in table),
// parsed once per process and shared by every writer and reader; parsed again when the file
// changes (size or modification time).
std::shared_ptr<const rtl::TMemIniFile> TabServicosCompartilhada(std::string_view AArquivo);

// Where a note writer or reader looks service descriptions up: the table given in its own lines
// when it has one (parsed again only when their text changed), else the shared table.
class TConsultaTabServicos {
 public:
  // The shared table taken again (as it then stands) by the next description looked up without
  // lines of its own.
  void Carregar();
  // The description of the code's digits: from "TabServicos.txt" with TabServicosExt, else the
  // key "Descricao" of the section named by the digits; empty when absent.
  std::string Descricao(std::string_view ACodigo, const rtl::TStringList& ALinhas, const TConfigGeral& AConfig);

 private:
  std::shared_ptr<const rtl::TMemIniFile> FCompartilhada;
  rtl::TMemIniFile FPropria;
  std::string FTextoProprio;  // the text FPropria was parsed from
};
// State ("UF") and name ("Nome") of the municipality's section in the table; empty when absent
// (or without a table).
void LerMunicipioDaTabela(const rtl::TMemIniFile* ATabela, int ACodigo, std::string& AUF, std::string& ANome);

}  // namespace orvo::nfse
