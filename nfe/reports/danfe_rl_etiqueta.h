// nfe/reports/danfe_rl_etiqueta.h — the NF-e printed as a label 110 mm wide whose height grows with
// its content: issuer with its identification, access key with its barcode and protocol,
// recipient with the status message and the additional information, without items or totals.
#pragma once
#include <string>

#include "reports/common/formulario_rl.h"
#include "nfe/reports/danfe_rl.h"

namespace orvo::reports {

class TfrlDANFeRLEtiqueta : public TfrlDANFeRL {
 public:
  TfrlDANFeRLEtiqueta();

  void Escalar(double fator) override;

  report::Band* rlb02_Emitente = nullptr;
  report::Band* rlb01_Chave = nullptr;
  report::Band* rlb04_Destinatario = nullptr;
  report::Band* RLBand1 = nullptr;
  report::Band* rlb05c_Lin_Itens = nullptr;

  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

 private:
  void CriarBandas();
  void rlb02_EmitenteBeforePrint();

  BandasDoFormulario FBandas;
};

}  // namespace orvo::reports
