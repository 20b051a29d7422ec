// ecf/paf/aac_ecf.h — what the fiscal printer component uses of the auxiliary ciphered file (the
// store's authorised printers with each one's last grand total): the reload when the file
// changed on disk, the serial-number lookup, the grand-total check and its update; and the two
// refusals the component raises from them.
#pragma once
#include <string>

#include "foundation/base.h"

namespace orvo::ecf {

class TOrvoECFIdentificacaoPAF;

class EOrvoAAC : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};
class EOrvoAAC_NumSerieNaoEncontrado : public EOrvoAAC {
 public:
  using EOrvoAAC::EOrvoAAC;
};
class EOrvoAAC_ValorGTInvalido : public EOrvoAAC {
 public:
  using EOrvoAAC::EOrvoAAC;
};

class IArquivoAuxiliarECF {
 public:
  virtual ~IArquivoAuxiliarECF() = default;
  // Reads the file again when it changed since it was last read.
  virtual void VerificaReCarregarArquivo() = 0;
  // The position of the printer among the authorised ones; -1 when it is not there.
  virtual int AchaIndiceECF(const std::string& NumSerie) = 0;
  // 0 accepted; -1 the printer is not authorised; -2 its grand total differs from the stored one
  // (ValorGT then receives the stored one).
  virtual int VerificarGTECF(const std::string& NumSerie, double& ValorGT) = 0;
  // Stores the printer's new grand total; raises EOrvoAAC_NumSerieNaoEncontrado for a printer
  // that is not authorised.
  virtual void AtualizarValorGT(const std::string& NumSerie, double ValorGT) = 0;
  // The identification of the sales program the file holds, for the PAF reports (none here).
  virtual TOrvoECFIdentificacaoPAF* IdentificacaoPAF() { return nullptr; }
};

}  // namespace orvo::ecf
