// monitor/nfse/formulario_ini_nfse.h — the NFS-e INI forms of the NFSE handler as both NFS-e
// components read them: the text loaded into memory (the file it names, or the form itself with
// its "\xHH" escapes resolved; nothing is written to disk) and the kinds of value the readers take
// from it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/rtl/ini_files.h"

namespace orvo::monitor {

class FormularioIniNFSe {
 public:
  // Loads `Texto` as CarregarIniDoTexto does; its failures (a file that cannot be read, a
  // malformed escape, one line naming a file that does not exist) are raised as they came.
  explicit FormularioIniNFSe(std::string_view Texto);

  // A key as written; `padrao` when the key is absent.
  std::string Texto(std::string_view secao, std::string_view chave, std::string_view padrao = "") const;
  // A key as a whole decimal number (a "-" before the digits allowed, within 32 bits); `padrao`
  // when it is absent or blank. Any other text raises "[ide] Numero="12a": não é um número
  // inteiro": a default in its place would send the city another value than the shop wrote.
  int32_t Inteiro(std::string_view secao, std::string_view chave, int32_t padrao) const;
  // A key as a decimal number ("," or "." as the separator, the earlier ones thousands marks);
  // `padrao` when it is absent or blank. Any other text raises "[ser] ValorIss="1,2x": não é um
  // número".
  double Decimal(std::string_view secao, std::string_view chave, double padrao = 0) const;
  // Raises "[ser] "Aliq": linha sem "=": o formulário está cortado ou malformado" for the first
  // line of a section that is neither a key, a comment nor blank: what a file cut in the middle of
  // a key leaves, whose keys that were never written would otherwise go out as their defaults.
  void RecusarLinhaSemChave() const;
  // Raises the form's own cause when it holds no RPS at all: "o arquivo está vazio" for a file of
  // blanks only ("o formulário está vazio" for such a text), "o formulário não traz nenhum RPS
  // (nenhuma seção)" for one without a section; "Arquivo <file>: " before it when it was a file. A writer's check of a field the form
  // never had (the issuer's CNPJ...) would otherwise answer for it.
  void RecusarFormularioSemRps() const;

 private:
  orvo::rtl::TMemIniFile FIni{"nfse.ini"};
  std::string FArquivo;  // the file the form was read from; empty for a form given as text
};

// The error of a key of the form whose text is no value of its kind, or a code outside its
// table: "[ser] cTribNac="1234": não é um código de tributação nacional (6 dígitos)".
[[noreturn]] void RecusarValorDoFormulario(std::string_view secao, std::string_view chave, std::string_view valor,
                                           std::string_view motivo);

// A code of the form read as `valor` (from the text `texto`) when it is one of its table's
// `codigos`; any other raises "[ide] SimplesNacional="7": não é um código da tabela": a number
// outside the table is no choice the shop made, never the table's last one.
int32_t CodigoDaTabelaDoFormulario(std::string_view secao, std::string_view chave, int32_t valor,
                                   std::string_view texto, std::initializer_list<int32_t> codigos);

// The IBGE code of the state a form's party is in: its UF (blanks and case aside), else the state
// its 7-digit municipality code opens with; 0 when the form names neither.
int32_t CodigoUFDoFormulario(std::string_view uf, std::string_view municipio);

}  // namespace orvo::monitor
