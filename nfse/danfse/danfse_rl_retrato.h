// nfse/danfse/danfse_rl_retrato.h — the portrait DANFSe on an A4 sheet, the form of every
// provider without one of its own: the heading with the city hall, the number, dates, RPS and
// verification code (on every page); the provider and the taker; the service description or its
// items; the service codes with the environment or cancellation notice; the values and taxes;
// the remarks with the QR code of the note's address; the print line and the receipt stub.
#pragma once
#include <string>

#include "nfse/danfse/danfse_rl.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse {

class TfrlXDANFSeRLRetrato : public TfrlXDANFSeRLMunicipal {
 public:
  TfrlXDANFSeRLRetrato();

  report::Band* rlbItens = nullptr;
  report::Band* rbCodServico = nullptr;
  report::Band* RLBand1 = nullptr;

  // The note's number in eleven digits ("00000000000" when it is no number).
  static std::string NumeroOnzeDigitos(const std::string& ANumero);

 private:
  void CriarCabecalho();
  void CriarPrestador();
  void CriarTomador();
  void CriarItens();
  void CriarCodigosDeServico();
  void CriarISSQN();
  void CriarOutrasInformacoes();
  void CriarCanhoto();

  void RLNFSeBeforePrint() override;
  void rlbCabecalhoBeforePrint() override;
  void rlbPrestadorBeforePrint() override;
  void rlbTomadorBeforePrint() override;
  void rlbItensBeforePrint();
  void rlbItensServicoBeforePrint() override;
  // False when the band has nothing to show.
  bool rbCodServicoBeforePrint();
  void rlbISSQNBeforePrint() override;
  void rbOutrasInformacoesBeforePrint() override;

  // The verification code's own size (the form's scale applied), taken before the first heading:
  // every page's heading fits the code from it alike.
  double FTamanhoDoCodigo = 0;
};

}  // namespace orvo::nfse
