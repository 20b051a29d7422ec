// ecf/cheques.h — where the fields of a bank's cheque are printed: the lines and columns of the
// amount in figures and in words, the payee, the city and the date. The layouts come from an INI
// file in the maker's format (section "Formato", one key per bank, thirteen numbers), or from the
// built-in table when there is no such file; the table is never written to disk.
#pragma once
#include <cstdint>
#include <string>

#include "ecf/ecf_tabelas.h"

namespace orvo::ecf {

class TOrvoCHQModelo {
 public:
  std::string Banco;
  int32_t LinhaValor = 0, LinhaExtenso1 = 0, LinhaExtenso2 = 0, LinhaFavorecido = 0, LinhaLocal = 0;
  int32_t ColunaValor = 0, ColunaExtenso1 = 0, ColunaExtenso2 = 0, ColunaFavorecido = 0, ColunaLocal = 0;
  int32_t ColunaDia = 0, ColunaMes = 0, ColunaAno = 0;
};

// The maker's settings file in the folder: "BemaFi32.ini" whatever the case of its name (the
// maker's library names it "BemaFI32.INI"; on this system names differ by case), or `NomeNovo`
// in the folder when there is none yet.
std::string ArquivoBemaFiINIDaPasta(const std::string& Pasta, const std::string& NomeNovo = "BemaFi32.ini");

class TOrvoCHQModelos : public TOrvoECFLista<TOrvoCHQModelo> {
 public:
  explicit TOrvoCHQModelos(bool AOwnsObjects = true) : TOrvoECFLista(AOwnsObjects) {}

  const std::string& ArquivoBemaFiINI() const { return fsArquivoBemaFiINI; }
  // Refuses a file that does not exist; loads the new one at once, keeping the old name when that
  // fails.
  void SetArquivoBemaFiINI(const std::string& AValue);
  // The layout of the bank (its number as text), else the layout "000" of every other bank, else
  // none. A bank that is no number raises the conversion error.
  TOrvoCHQModelo* AchaModeloBanco(const std::string& Banco);
  // Reloads the list from the file, or from the built-in table when there is no file.
  void CarregaModelos();

 private:
  std::string fsArquivoBemaFiINI;
};

}  // namespace orvo::ecf
