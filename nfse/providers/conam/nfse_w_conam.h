// nfse/providers/conam/nfse_w_conam.h — the Conam RPS: one "Reg20Item" record of flat elements
// (RPS, values, taker, place of service, e-mails) followed by its optional records: the withheld
// federal taxes ("Reg30"), the additional coded fields ("Reg40"), the third-party addresses
// ("Reg50") and, always, the IBS/CBS data ("Reg60_RTC").
//
// Amounts carry a decimal comma and dates are "dd/mm/yyyy", from the fixed Brazilian settings,
// whatever the process locale says. The record counts the provider's batch totals need are left
// in the note (QtdReg30, ValReg30, QtdReg40, QtdReg50), counted anew for each note.
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_Conam : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  void AjustarOpcoesGravacao() override;
  bool GerarXml() override;

 protected:
  TNode GravarReg30();
  TNode GravarReg30Item(const std::string& ASigla, double AValor, double AAliquota);
  TNode GravarReg40();
  TNode GravarReg40Item(const std::string& ASigla, const std::string& AConteudo);
  TNode GravarReg50();
  TNode GravarReg50Item(int ATipo, TNode AParte);
  TNode GravarDestinatario();
  TNode GravarEndereco();
  TNode GravarObra();
  TNode GravarBensImov();
  TNode GravarReg60RTC();
  TNode GravarReg60gIBSCBS();
  TNode GravarReg60gTribReg();
  TNode GravarReg60gDif();

 private:
  // The free text with the writer's line-break text made the provider's.
  std::string ComQuebraDoProvedor(const std::string& ATexto);

  int FQtdReg30 = 0;
  double FValReg30 = 0;
  int FQtdReg40 = 0;
  int FQtdReg50 = 0;
  // The address the next "Reg50Item" writes: the recipient's once its item is written, none
  // before (each note starts without one).
  const Tender* FEnder = nullptr;
};

}  // namespace orvo::nfse
