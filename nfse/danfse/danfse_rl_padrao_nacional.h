// nfse/danfse/danfse_rl_padrao_nacional.h — the DANFSe of the national NFS-e ("DANFSe v2.0") on
// an A4 sheet: the national logo with the city and environment lines and the homologation mark;
// the identification of the NFS-e and its DPS with the QR code; the issuer, taker, recipient and
// intermediary from the note's national groups; the service; the municipal, federal and IBS/CBS
// taxes; the totals; the remarks; the print line and the stub, which always prints.
#pragma once
#include <string>

#include "nfse/danfse/danfse_rl.h"
#include "reports/common/formulario_rl.h"

namespace orvo::nfse {

class TfrlXDANFSeRLPadraoNacional : public TfrlXDANFSeRL {
 public:
  TfrlXDANFSeRLPadraoNacional();

  report::Band* rlbBanda01_Logos = nullptr;
  report::Band* rlbBanda02_Ide_NFSe = nullptr;
  report::Band* rlbBanda03_Emitente = nullptr;
  report::Band* rlbBanda04_Tomador = nullptr;
  report::Band* rlbBanda05_Destinatario = nullptr;
  report::Band* rlbBanda06_Intermediario = nullptr;
  report::Band* rlbBanda07_ServicoPrestado = nullptr;
  report::Band* rlbBanda08_ItensDetalhado = nullptr;
  report::SubDetail* rlbBanda09_SubItens = nullptr;
  report::Band* rlbBanda08_ItensServico = nullptr;
  report::Band* rlbBanda10_TributacaoMunicipal = nullptr;
  report::Band* rlbBanda11_TributacaoFederal = nullptr;
  report::Band* rlbBanda12_TributacaoFederalIBSCBS = nullptr;
  report::Band* rlbBanda13_ValorTotaNFSe = nullptr;
  report::Band* rlbBanda14_InformacoesComplementares = nullptr;
  report::Band* rlbBanda16_Sistema = nullptr;
  report::Band* rlbCanhoto = nullptr;


  // An amount: "R$ " and the value in the Brazilian format when above 0, else "-".
  static std::string Montante(double valor);
  // A rate: the value in the Brazilian format and "%" when above 0, else "-".
  static std::string Taxa(double valor);

 private:
  void CriarLogos();
  void CriarIdentificacao();
  void CriarPartes();
  void CriarServico();
  void CriarTributos();
  void CriarFinal();

  void RLNFSeBeforePrint();
  void Banda01BeforePrint();
  void Banda02BeforePrint();
  void Banda03BeforePrint();
  void Banda04BeforePrint();
  void Banda05BeforePrint();
  void Banda06BeforePrint();
  void Banda07BeforePrint();
  void Banda08ItensServicoBeforePrint();
  void Banda10BeforePrint();
  void Banda11BeforePrint();
  void Banda12BeforePrint();
  void Banda13BeforePrint();
  void Banda14BeforePrint();
  void Banda16BeforePrint();
  void CanhotoBeforePrint();

  int FItem = 0;             // the service item printing
  bool FDetalhar = false;    // the items instead of the description, read at report start
};

}  // namespace orvo::nfse
