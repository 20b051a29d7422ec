// nfse/danfse/danfse_rl_simpliss.h — the SimplISS DANFSe on an A4 sheet: the heading with the
// series "E", the emission to the minute and the certification code; the provider in separate
// fields; the taker; the description always in the column header, with the items (taxable or
// not) when the DANFSe details the service; the values, the competence, the withholding and the
// service codes in one block; the remarks with the QR code of the note's address; the stub.
#pragma once
#include <string>

#include "nfse/danfse/danfse_rl.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse {

class TfrlXDANFSeRLSimplISS : public TfrlXDANFSeRLMunicipal {
 public:
  TfrlXDANFSeRLSimplISS();

 private:
  void CriarCabecalho();
  void CriarPrestador();
  void CriarTomador();
  void CriarItens();
  void CriarISSQN();
  void CriarOutrasInformacoes();
  void CriarCanhoto();

  void RLNFSeBeforePrint() override;
  void rlbCabecalhoBeforePrint() override;
  void rlbPrestadorBeforePrint() override;
  void rlbTomadorBeforePrint() override;
  void rlbHeaderItensBeforePrint();
  void rlbItensServicoBeforePrint() override;
  void rlbISSQNBeforePrint() override;
  void rbOutrasInformacoesBeforePrint() override;

  // The verification code's own size in the heading and in the stub, the form's scale applied.
  double FTamanhoDoCodigo = 0;
  double FTamanhoDoCodigoEnt = 0;
};

}  // namespace orvo::nfse
