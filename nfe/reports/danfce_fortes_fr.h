// nfe/reports/danfce_fortes_fr.h — the NFC-e receipt form: the consumer receipt of a sale (rlVenda:
// issuer header, contingency notice, item lines with their discounts and charges, totals,
// payments and change, access key, consumer, number and protocol, QR code, tax texts and
// observations) and the short receipt of a cancelled document (rlCancelamento). Widths follow
// the roll: texts that fill a line are measured against their band, so one layout serves 80 mm
// and narrower rolls.
#pragma once
#include <string>
#include <vector>

#include "platform/report/report.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"
#include "nfe/reports/danfce_fortes.h"

namespace orvo::nfe {
class TNFe;
}

namespace orvo::reports {

// The description slot of an item line: the trimmed product text padded with blanks or cut to
// the fewest characters (10 at least) that make AAntes + slot + ADepois as wide as ALargura − 40
// in the font. Empty when ALargura is 40 or less.
std::string AjustarLinhaItem(const std::string& AAntes, const std::string& AXProd, const std::string& ADepois,
                             const report::Font& AFonte, double ALargura);

class TOrvoNFeDANFCeFortesFr {
 public:
  explicit TOrvoNFeDANFCeFortesFr(TOrvoNFeDANFCeFortes& AOwner);
  TOrvoNFeDANFCeFortesFr(const TOrvoNFeDANFCeFortesFr&) = delete;
  TOrvoNFeDANFCeFortesFr& operator=(const TOrvoNFeDANFCeFortesFr&) = delete;

  TOrvoNFeDANFCeFortes& OrvoNFeDANFCeFortes;
  bool Resumido = false;
  TOrvoNFeDANFCeFiltro Filtro = TOrvoNFeDANFCeFiltro::fiNenhum;

  TRLReport rlVenda;
  TRLReport rlCancelamento;
  TRLPDFFilter RLPDFFilter1;

  // The item and the payment being printed (0-based); both restart with each report.
  int fNumItem = 0;
  int fNumPagto = 0;

  // ---- Sale receipt bands ----------------------------------------------------------------
  report::Band* rlbDadosCliche = nullptr;
  report::Band* rlbMsgDANFe = nullptr;
  report::Band* rlbMsgContingencia = nullptr;
  report::Band* rlbLegenda = nullptr;
  report::SubDetail* rlsbDetItem = nullptr;
  report::Band* rlbDetItem = nullptr;
  report::Band* rlbDescItem = nullptr;
  report::Band* rlbFreteItem = nullptr;
  report::Band* rlbOutroItem = nullptr;
  report::Band* rlbGap = nullptr;
  report::SubDetail* rlsbPagamentos = nullptr;
  report::Band* rlbTotal = nullptr;
  report::Band* rlbTotalDesconto = nullptr;
  report::Band* rlbTotalFrete = nullptr;
  report::Band* rlbTotalAcrescimo = nullptr;
  report::Band* rlbTotalAPagar = nullptr;
  report::Band* rlbPagamentoTitulo = nullptr;
  report::Band* rlbPagamento = nullptr;
  report::Band* rlbTroco = nullptr;
  report::Band* rlbChaveDeAcesso = nullptr;
  report::Band* rlbConsumidor = nullptr;
  report::Band* rlbMensagemFiscal = nullptr;
  report::Band* rlbQRCode = nullptr;
  report::Band* rlbQRLateral = nullptr;
  report::Band* rlbRodape = nullptr;

  // ---- Cancellation receipt bands ----------------------------------------------------------
  report::Band* rlbEmitenteCanc = nullptr;
  report::Band* rlbSeparadorCanc = nullptr;
  report::Band* rlbMensagemContribuinteCanc = nullptr;
  report::Band* rlbConsumidorCanc = nullptr;
  report::Band* rlbMensagemFiscalCanc = nullptr;
  report::Band* rlbRodapeCanc = nullptr;

  // The element of that name on a band of either report (nullptr when there is none).
  report::Element* Controle(const std::string& nome) const;
  // The caption of a label or the lines of a memo of that name; empty when there is none.
  std::string Texto(const std::string& nome) const;

  // Multiplies the geometry and font sizes of both reports (the component's NovaEscala / 96).
  void Escalar(double fator);

  // ---- Before-print handlers -------------------------------------------------------------------
  void rlVendaBeforePrint(report::Report& Sender, bool& PrintIt);
  void rlCancelamentoBeforePrint(report::Report& Sender, bool& PrintIt);

 private:
  const nfe::TNFe& NFe() const;

  void CriarVenda();
  void CriarCancelamento();

  void rlbDadosClicheBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbMsgContingenciaBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbLegendaBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbDetItemBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbDescItemBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbFreteItemBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbOutroItemBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbTotalBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbPagamentoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbTrocoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbChaveDeAcessoBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbQRLateralBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbRodapeBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbMensagemContribuinteCancBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbConsumidorCancBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbMensagemFiscalCancBeforePrint(report::Band& Sender, bool& PrintIt);
  void lSistemaBeforePrint(report::Label& ALabel, const std::string& ADesenho);

  // Texts every block shares.
  std::string Numero() const;
  std::string Serie() const;
  std::string TextoQRCode() const;
  std::string EnderecoConsulta() const;
  std::string EnderecoEmitente() const;
  std::string EnderecoConsumidor() const;

  // Widths of the bands of a report set to the roll.
  void AjustarLarguras(report::Report& relatorio);

  report::Label& L(const std::string& nome) const;
  report::Memo& M(const std::string& nome) const;

  std::vector<report::Band*> FBandas;  // every band of both reports
  std::string FSistemaVenda, FSistemaCanc;  // the design texts of the footer labels
  double FEscala = 1;  // the form's scale: the font sizes the handlers set follow it
};

}  // namespace orvo::reports
