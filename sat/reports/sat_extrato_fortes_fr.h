// sat/reports/sat_extrato_fortes_fr.h — the CF-e receipt form: the sale receipt (rlVenda:
// letterhead, receipt number, test notice, buyer, item lines with their adjustments, totals,
// payments and change, fiscal observations, delivery address, taxpayer observations, and the
// footer with the key, its two barcodes and the QR code) and the cancellation receipt
// (rlCancelamento: the cancelled sale's data and key block, then the cancellation's). Widths
// follow the roll: every line is measured against its band.
#pragma once
#include <string>
#include <vector>

#include "platform/report/report.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"
#include "sat/reports/sat_extrato_fortes.h"

namespace orvo::sat {

// The usable width of an item line in characters: the most "*" whose drawn width in the font
// stays below ALargura.
int LarguraEmCaracteres(const report::Font& AFonte, double ALargura);

// The item text on one line: ACodigo + " [DesProd] " + AAposDescricao with the trimmed
// description cut (and padded) to the room left of AColunas characters.
std::string LinhaItemUmaLinha(const std::string& ACodigo, const std::string& AXProd, const std::string& AAposDescricao,
                              int AColunas);
// Whether the trimmed description fits whole on that one line; when it does not, the item is
// printed as on two lines (code and description, wrapping, then the values), so no description
// is cut.
bool DescricaoCabeEmUmaLinha(const std::string& ACodigo, const std::string& AXProd, const std::string& AAposDescricao,
                             int AColunas);

class TOrvoSATExtratoFortesFr {
 public:
  explicit TOrvoSATExtratoFortesFr(TOrvoSATExtratoFortes& AOwner);
  TOrvoSATExtratoFortesFr(const TOrvoSATExtratoFortesFr&) = delete;
  TOrvoSATExtratoFortesFr& operator=(const TOrvoSATExtratoFortesFr&) = delete;

  TOrvoSATExtratoFortes& OrvoSATExtrato;
  bool fResumido = false;

  reports::TRLReport rlVenda;
  reports::TRLReport rlCancelamento;
  reports::TRLPDFFilter RLPDFFilter1;

  report::SubDetail* rlsbDetItem = nullptr;
  report::Band* rlbDetItem = nullptr;

  // The item, payment and fiscal observation being printed (0-based).
  int fNumItem = 0;
  int fNumPagto = 0;
  int fNumObs = 0;
  // The fiscal observation lines of the sale: the Simples Nacional line, then the CF-e's own.
  std::vector<std::string> fObsFisco;

  // The control of that name on a band of either report (nullptr when there is none), and its
  // text (a label's caption or a memo's lines).
  report::Element* Controle(const std::string& nome) const;
  std::string Texto(const std::string& nome) const;

 private:
  const TCFe& CFe() const;
  const canc::TCFeCanc& CFeCanc() const;

  void CriarVenda();
  void CriarCancelamento();
  void CriarCliche(report::Band& banda, const std::string& s);
  void CriarBlocoChave(report::Band& banda, const std::string& s);
  void CriarFimDoRodape(report::Band& banda, const std::string& s);

  void rlVendaBeforePrint(report::Report& Sender, bool& PrintIt);
  void rlCancelamentoBeforePrint(report::Report& Sender, bool& PrintIt);
  void rlbDetItemBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbGapDescAcresBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlObsContribBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbRodapeBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbCanRodapeBeforePrint(report::Band& Sender, bool& PrintIt);

  // The letterhead of the issuer into the band of suffix `s`; returns its bottom.
  double PreencherCliche(report::Band& banda, const std::string& s);
  // What the key block of a document shows.
  struct DadosDaChave {
    std::string Chave;         // the 44 digits
    int Serie = 0;             // the device's serial
    rtl::TDateTime DataHora = 0;
    std::string ConteudoQR;
    bool Consumidor = false;   // the buyer block beside the QR code
    bool MsgApp = false;       // the app message beside the QR code
    bool NotaTributos = false; // the approximate-taxes note beside the QR code
  };
  // Fills and stacks the key block of suffix `s` from `topo`; returns its bottom.
  double PreencherBlocoChave(report::Band& banda, const std::string& s, const DadosDaChave& d, double topo);
  double PreencherFimDoRodape(report::Band& banda, const std::string& s, double topo);
  // "Consumidor" text beside the QR code (empty: the block is not printed).
  std::string TextoConsumidorLateral() const;
  // The buyer line above the items (and in the cancellation's data); false when not printed.
  bool PreencherConsumidor(const std::string& s);
  void AjustarLarguras(report::Report& relatorio);

  report::Label& L(const std::string& nome) const;
  report::Memo& M(const std::string& nome) const;

  std::vector<report::Band*> FBandas;  // every band of both reports
  int FColunasItem = 0;                // the usable width of an item line, in characters
};

}  // namespace orvo::sat
