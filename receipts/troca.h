// receipts/troca.h — two small vouchers on an 80 mm roll:
//   Modelo40ColA, the exchange voucher ("VALE TROCA") that lets the customer exchange the goods
//   of a sale: sale series and number, issue date, a message and a barcode of the tracking
//   code, from "TROCA.INI", under the store's logo and company blocks (`bLogoCpeTroca`,
//   `LogoCpe`, `bEmpCpe` of section `Geral` of "Vestrel_DFe.ini");
//   ModeloTicket, a production ticket for an event, one product a ticket, with a barcode of the
//   product code and an optional message, from "TICKET.INI".
#pragma once
#include <string>

#include "platform/report/elements.h"
#include "receipts/cabecalho_comprovante.h"
#include "receipts/formulario_comprovante.h"

namespace orvo::receipts {

inline constexpr const char* kArquivoTroca = "TROCA.INI";
inline constexpr const char* kArquivoTicket = "TICKET.INI";

class TArquivoComprovante;

// The top of the exchange voucher and of the prize-draw coupon: a thick rule, the title in
// white on a black bar, and the captions "SÉRIE", "NºVENDA" and "EMISSÃO" over the labels
// `rllSerie`, `rllNumero` and `rllEmissao` (bold and underlined). Returns the bottom.
double MontarTopoDoVale(report::Band& banda, const std::string& titulo, double largura);
// Those three labels from the keys `Serie`, `Numero` and `Emissao` of the section.
void PreencherTopoDoVale(const report::Band& banda, const TArquivoComprovante& ini, const char* secao);

class TfrmTroca : public TfrmComprovante {
 public:
  explicit TfrmTroca(TAmbienteComprovante ambiente);
  std::string ClassName() const override { return "TfrmTroca"; }

  reports::TRLReport Modelo40ColA;
  TBlocoLogo rlbLogo;
  TBlocoEmpresa rlbEmpresa;
  report::Band* rlbTopo = nullptr;  // the voucher

  reports::TRLReport ModeloTicket;
  report::Band* rlbTicket = nullptr;   // the ticket
  report::Band* rlbTicket2 = nullptr;  // its message, only when there is one
  report::Band* rlbRodapeTicket = nullptr;

 protected:
  void FormCreate() override;

 private:
  void MontarVale();
  void MontarTicket();
  void rlbTopoBeforePrint();
  void rlbTicketBeforePrint();
};

}  // namespace orvo::receipts
