// sat/sat_extrato_class.h — the CF-e receipt ("extrato") as the SAT component sees it: the
// two-way link with the component and the print operations. This base prints nothing: each
// operation only takes its documents (the linked component's when none is given) and sets the
// layout; the receipt forms derive from it and print.
#pragma once
#include <cstdint>

#include "dfe/dfe_report.h"

namespace orvo::sat {

class TCFe;
class TOrvoSAT;
namespace canc {
class TCFeCanc;
}

enum class TOrvoSATExtratoLayOut : std::uint8_t { lCompleto, lResumido, lCancelamento };

class TOrvoSATExtratoClass : public dfe::TOrvoDFeReport {
 public:
  explicit TOrvoSATExtratoClass(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoSATExtratoClass() override;

  // The SAT component this receipt prints for (not owned). Linking unlinks the previous one
  // (clearing its Extrato when it still names this receipt) and links the new one back.
  TOrvoSAT* OrvoSAT() const { return FOrvoSAT; }
  void SetOrvoSAT(TOrvoSAT* AValue);
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  TOrvoSATExtratoLayOut LayOut = TOrvoSATExtratoLayOut::lCompleto;
  // The documents of the current print (not owned).
  const TCFe* CFe = nullptr;
  const canc::TCFeCanc* CFeCanc = nullptr;

  // Without a document, the linked component's CF-e (and cancellation) are taken.
  virtual void ImprimirExtrato(const TCFe* ACFe = nullptr);
  virtual void ImprimirExtratoResumido(const TCFe* ACFe = nullptr);
  virtual void ImprimirExtratoCancelamento(const TCFe* ACFe = nullptr, const canc::TCFeCanc* ACFeCanc = nullptr);

 private:
  void Preparar(TOrvoSATExtratoLayOut ALayOut, const TCFe* ACFe, const canc::TCFeCanc* ACFeCanc);
  TOrvoSAT* FOrvoSAT = nullptr;
};

}  // namespace orvo::sat
