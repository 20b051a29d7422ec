// receipts/avulso.h — the free-text receipt: any text the point-of-sale program composes in
// "AVULSO.INI", one line a section ("Linha001", "Linha002", ... key `Linha`), under the store's
// header, on an 80 mm roll, in 40 columns (Modelo40ColA) or 20 columns (Modelo20ColA).
//
// A line's first characters (letter case counts) make it:
//   "----" or "====": a rule (the receipt's first line: an empty band);
//   "| ": the fixed heading "# EXTRATO #", centred;
//   "*C": the rest without its "*C" marks (any case), trimmed, centred, in Courier New;
//   "*B": the rest without its "*B" marks (any case), trimmed, left-aligned, bold;
//   anything else: the line as written, left-aligned.
// The font set by "*C" or "*B" stays for the later lines of the receipt.
#pragma once
#include <string>

#include "platform/report/elements.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

class TfrmAvulsos : public TfrmComprovante {
 public:
  explicit TfrmAvulsos(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmAvulsos"; }

  // One model's bands, in printing order.
  struct TModelo {
    reports::TRLReport Relatorio;
    report::Band* Logo = nullptr;       // blank space of the logo
    report::Band* Empresa = nullptr;    // name, address, city, phone
    report::Band* Cabecalho = nullptr;  // the heading rule
    report::Band* Linha = nullptr;      // one text line
    report::Label* Texto = nullptr;
    report::Shape* Separador = nullptr;
  };
  TModelo Modelo40ColA;
  TModelo Modelo20ColA;

 protected:
  void FormCreate() override;

 private:
  void Montar(TModelo& modelo, bool vinte_colunas);
  void LinhaBeforePrint(TModelo& modelo, bool& PrintIt);
};

}  // namespace orvo::receipts
