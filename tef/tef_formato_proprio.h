// tef/tef_formato_proprio.h — what the managers with files of their own format (Banese,
// TicketCar) share: they build the reply record themselves from the manager's answer, print
// administrative receipts in a managerial report, register a sale's payment in the fiscal
// receipt, and do nothing for cheques, cancellations and undoing. Their waits are bounded by
// the component's reply-wait setting; a wait that ends without the file is a refused request.
#pragma once
#include <functional>
#include <string>

#include "tef/tef_class.h"

namespace orvo::tef {

// The question after a printer error of these managers.
inline constexpr const char* kPerguntaImpressoraNaoResponde = "Impressora não responde\r\nDeseja imprimir novamente ?";
// How many times a printing is tried before it is given up with an error.
inline constexpr int kTentativasDeImpressao = 5;

// The reply lines of these managers (texts with their escapes undone): modality, dates,
// receipt copies (the first appended to the second), withdrawal, network, authorisation, NSU,
// person, cheque, account and instalments. Instalment count and post-dated date (505, 506)
// only when AComParcelas.
void MapearRespostaDeFormatoProprio(TOrvoTEFDResp& AResp, bool AComParcelas);

class TOrvoTEFDClassFormatoProprio : public TOrvoTEFDClass {
 public:
  using TOrvoTEFDClass::TOrvoTEFDClass;

  void VerificaAtivo() override {}
  bool CHQ(double, const std::string&, const std::string&, const std::string&, char, const std::string&,
           rtl::TDateTime, const std::string&, const std::string&, const std::string&, const std::string&,
           const std::string&, const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  using TOrvoTEFDClass::CNC;
  using TOrvoTEFDClass::CNF;
  using TOrvoTEFDClass::NCN;
  bool CNC(const std::string&, const std::string&, rtl::TDateTime, double, const std::string&) override { return true; }
  void NCN(const std::string&, const std::string&, const std::string&, double, const std::string&) override {}
  // The cancellation and undoing of the reply at hand (start-up's settlement of backups) are the
  // same: nothing reaches the program.
  bool CNC() override { return true; }
  void NCN() override {}

  // The sale's payment: the reply backed up and added to the pending list, registered in the
  // fiscal receipt when the component does so, the receipt closed when it is paid.
  bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) override;
  // Confirms the transactions of the backup files and asks for the last receipt again. A file
  // that fails to settle is tried a few times, then kept for the next start and logged.
  void ConfirmarEReimprimirTransacoesPendentes();

 protected:
  // Refuses a transaction while another waits for its answer.
  void ExigirLivre() const;
  // Runs the exchange of one request; the request file is deleted at the end, whatever
  // happened (kept at a stop). The exchange's result: a stop after it ended does not change it.
  bool TrocarPedido(const std::function<bool()>& ATroca);
  // Waits for the file, bounded by the component's reply wait; false (logged) when the host
  // cancelled or the time ran out.
  bool AguardarArquivo(const std::string& AArquivo);
  // Prints the lines in a managerial report (copy 1), bringing the printer back to free before
  // a retry. Nothing to print ends at once; a printer error asks whether to print again, a
  // refusal ends the printing, and after kTentativasDeImpressao failures it raises, the backup
  // kept. AMensagem shows "IMPRIMINDO..." while printing.
  void ImprimirLinhas(const rtl::TStringList& ALinhas, bool AMensagem);
  // The reply record of a sale: the manager's lines (when given), then 134 (the time), 102
  // "T.E.F.", 121 (the receipt) and the component's 899 lines (899-130 "IMPRIMINDO..." when
  // asked).
  void MontarRespostaDeVenda(const TOrvoTEFArquivo* ALinhas, const std::string& AHora,
                             const rtl::TStringList& AComprovante, const std::string& AHeader, double AValor,
                             bool AImprimindo);
  // Whether the payment step shows the reduced customer copy setting on the reply.
  bool FViaReduzidaNoPagamento = false;
};

}  // namespace orvo::tef
