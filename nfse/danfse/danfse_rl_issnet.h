// nfse/danfse/danfse_rl_issnet.h — the ISSnet DANFSe on an A4 sheet: the city hall in up to three
// heading lines and the number as stored; the provider with its own logo (from a file) and the
// QR code of the note's address; the note's identification and RPS; the taker; the description or
// the items; the construction work with the environment or cancellation notice; the taxes in
// "R$" amounts; the remarks, the print line and the stub.
#pragma once
#include <string>

#include "nfse/danfse/danfse_rl.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse {

class TfrlXDANFSeRLISSnet : public TfrlXDANFSeRLMunicipal {
 public:
  TfrlXDANFSeRLISSnet();

  report::Band* rlbDadosNota = nullptr;
  report::Band* rlbItens = nullptr;
  report::Band* rbConstrucao = nullptr;
  report::Band* RLBand1 = nullptr;

  // An amount of the taxes block: "R$ " and the value rounded to four decimals, then to cents.
  static std::string Moeda(double valor);

 private:
  void CriarCabecalho();
  void CriarPrestador();
  void CriarDadosNota();
  void CriarTomador();
  void CriarItens();
  void CriarConstrucao();
  void CriarISSQN();
  void CriarOutrasInformacoes();
  void CriarCanhoto();

  void RLNFSeBeforePrint() override;
  void rlbCabecalhoBeforePrint() override;
  void rlbPrestadorBeforePrint() override;
  void rlbDadosNotaBeforePrint();
  void rlbTomadorBeforePrint() override;
  void rlbItensBeforePrint();
  void rlbItensServicoBeforePrint() override;
  // False when there is neither a construction work nor a notice to show.
  bool rbConstrucaoBeforePrint();
  void rlbISSQNBeforePrint() override;
  void rbOutrasInformacoesBeforePrint() override;

  IOrvoNFSeXProvider* FProvider = nullptr;  // taken when the report starts
  double FTamanhoDoCodigo = 0;  // the verification code's own size, the form's scale applied
};

}  // namespace orvo::nfse
