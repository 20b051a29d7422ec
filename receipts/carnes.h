// receipts/carnes.h — one coupon of a store-card instalment booklet ("CARNÊ DE PAGAMENTO") on an
// 84 mm roll, from "CARNE.INI": the store's header, the client, and the contract, instalment,
// issue date, due date, late interest and amount of one instalment.
//
// Settings of section `Geral` of "Vestrel_DFe.ini": `bEmpCpe` (company block), `bLogoCpeCarne`
// (logo block), `LogoCpeCarne` (loaded at creation; what prints is the picture `empresa`/`Logo`
// names in the program folder), `bNaoJuros` (the late interest left out).
#pragma once
#include <string>

#include "platform/report/elements.h"
#include "receipts/arquivo_comprovante.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

inline constexpr const char* kArquivoCarne = "CARNE.INI";

class TfrmCarnesBelvo : public TfrmComprovante {
 public:
  explicit TfrmCarnesBelvo(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmCarnesBelvo"; }

  reports::TRLReport Modelo40ColA;
  TBlocoLogo rlbLogo;
  TBlocoEmpresa rlbEmpresa;
  report::Band* rlbTopo = nullptr;  // the coupon

 protected:
  void FormCreate() override;

 private:
  void rlbTopoBeforePrint();

  std::string FArquivo;
};

}  // namespace orvo::receipts
