// nfse_legacy/danfse/pnfs_danfse_rl_retrato.h — the portrait DANFSe of the older NFS-e component on
// an A4 sheet: the heading with the city hall, the number, dates, competence, RPS, place of service,
// verification code and page (on every page); the issuer and the taker; the description of the
// services or their items; the service codes, the environment or cancellation notice, the values
// and taxes; the other information with the QR code of the note's address and the print line; the
// receipt stub. Every text is Times New Roman (printed as Liberation Serif). The layout is drawn
// for the width between the monitor's margins and stretched across the printer's own.
#pragma once
#include <string>
#include <vector>

#include "nfse_legacy/danfse/pnfs_danfse_rl.h"

namespace orvo::nfse_legacy {

class TfrlDANFSeRLRetrato : public TfrlDANFSeRL {
 public:
  TfrlDANFSeRLRetrato();

  report::Band* rlbCabecalho = nullptr;
  report::Band* rlbPrestador = nullptr;
  report::Band* rlbTomador = nullptr;
  report::Band* rlbHeaderItens = nullptr;
  report::Band* rlbHeaderItensDetalhado = nullptr;
  report::Band* rlbItens = nullptr;
  report::SubDetail* subItens = nullptr;
  report::Band* rlbItensServico = nullptr;
  report::Band* rlbISSQN = nullptr;
  report::Band* rbOutrasInformacoes = nullptr;
  report::Band* rlbCanhoto = nullptr;

  // The mark that breaks the description and the items' descriptions into lines (compared without
  // regard to case), one for every portrait form: set before each print or PDF run.
  static void QuebradeLinha(const std::string& AValue);
  static const std::string& QuebradeLinha();

  void Escalar(double fator) override;

  // The runs of the base on this layout.
  static void Imprimir(TOrvoNFSeDANFSeRL& ADANFSe, const std::vector<TNFSe*>& ANotas);
  static void SalvarPDF(TOrvoNFSeDANFSeRL& ADANFSe, TNFSe& ANFSe, const std::string& AFile);

  // The competence as printed: "yyyymm" as "mm/yyyy", seven characters unchanged, a day-first date
  // (a "/" or "-" third) as its month and year, any other text as its characters 6-7, "/", 1-4.
  static std::string Competencia(const std::string& ACompetencia);
  // The text to encode in the QR code: the note's link from its "http://", else from its
  // "https://", else the other information from its "http://"; empty when none holds an address.
  static std::string LinkDoQRCode(const std::string& ALink, const std::string& AOutrasInformacoes);

 private:
  void CriarCabecalho();
  void CriarPrestador();
  void CriarTomador();
  void CriarItens();
  void CriarISSQN();
  void CriarOutrasInformacoes();
  void CriarCanhoto();

  void RLNFSeBeforePrint();
  void rlbCabecalhoBeforePrint();
  void rlbPrestadorBeforePrint();
  void rlbTomadorBeforePrint();
  void rlbItensBeforePrint();
  void rlbItensServicoBeforePrint();
  void rlbISSQNBeforePrint();
  void rbOutrasInformacoesBeforePrint();

  // The text with every line-break mark replaced by a line break.
  static std::string ComQuebras(const std::string& ATexto);
  // Stretches the form across the width between the printer's margins.
  void AjustarLargura();

  int FNumItem = 0;     // the service item printing
  double FLargura = 0;  // the width the controls are laid out for
  double FEscala = 1;   // the scale the form was made at (NovaEscala / 96)
  double FTamanhoDoCodigo = 0;  // the verification code's own size, the form's scale applied
};

}  // namespace orvo::nfse_legacy
