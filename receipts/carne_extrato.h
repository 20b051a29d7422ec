// receipts/carne_extrato.h — the statement of a sale paid in instalments, on an 84 mm roll, from
// "COMPROVANTE.INI": the store's header, the sale's control number, date and client, the
// tracking barcode, one framed box an instalment (up to 22) with its due date, amount and
// interest and, for a debt contract (`compra`/`Contrato` 1), the term of acknowledgement of the
// debt with the signature lines.
//
// Settings of section `Geral` of "Vestrel_DFe.ini": `LogoCpeCarne` and `bLogoCpeCarne` (logo),
// `bEmpCpe` (company block), `bNaoJuros` (the interest left blank).
#pragma once
#include <array>
#include <string>

#include "platform/report/elements.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

class TfrmCarneExtrato : public TfrmComprovante {
 public:
  static constexpr int kVagasDeParcela = 22;

  explicit TfrmCarneExtrato(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmCarneExtrato"; }

  // One instalment's box.
  struct TVagaParcela {
    report::Shape* Moldura = nullptr;
    report::Label* Parcela = nullptr;
    report::Label* Vencimento = nullptr;
    report::Label* Valor = nullptr;
    report::Label* Juros = nullptr;
  };

  reports::TRLReport Modelo40ColA;
  TBlocoLogo rlbLogo;
  report::Band* rlbEmpresa = nullptr;
  report::Band* rlbTopo = nullptr;
  report::Band* RLBand4 = nullptr;      // the tracking barcode, once per product section
  report::Band* rlbParcelas = nullptr;  // the instalment boxes
  report::Band* rlbTermo = nullptr;     // the term of debt and the signatures
  std::array<TVagaParcela, kVagasDeParcela> Parcelas{};

  bool bNaoJuros = false;

 protected:
  void FormCreate() override;

 private:
  std::string Arquivo() const;
  void rlbEmpresaBeforePrint();
  void rlbTopoBeforePrint();
  void rlbParcelasBeforePrint();
};

}  // namespace orvo::receipts
