#include "sat/sat_extrato_class.h"

#include "sat/sat.h"

namespace orvo::sat {

TOrvoSATExtratoClass::TOrvoSATExtratoClass(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFeReport(AOwner) {}

TOrvoSATExtratoClass::~TOrvoSATExtratoClass() { SetOrvoSAT(nullptr); }

void TOrvoSATExtratoClass::SetOrvoSAT(TOrvoSAT* AValue) {
  if (AValue == FOrvoSAT) return;
  TOrvoSAT* anterior = FOrvoSAT;
  if (anterior) RemoveFreeNotification(anterior);
  FOrvoSAT = AValue;
  // The old component forgets this receipt only when it still names it.
  if (anterior && anterior->Extrato() == this) anterior->SetExtrato(nullptr);
  if (AValue) {
    FreeNotification(AValue);
    AValue->SetExtrato(this);
  }
}

void TOrvoSATExtratoClass::Notification(const foundation::TOrvoComponent* AComponent) {
  foundation::TOrvoComponent::Notification(AComponent);
  if (FOrvoSAT && AComponent == static_cast<const foundation::TOrvoComponent*>(FOrvoSAT)) FOrvoSAT = nullptr;
}

void TOrvoSATExtratoClass::Preparar(TOrvoSATExtratoLayOut ALayOut, const TCFe* ACFe, const canc::TCFeCanc* ACFeCanc) {
  LayOut = ALayOut;
  CFe = ACFe ? ACFe : (FOrvoSAT ? &FOrvoSAT->CFe() : nullptr);
  CFeCanc = ACFeCanc ? ACFeCanc : (FOrvoSAT ? &FOrvoSAT->CFeCanc() : nullptr);
}

void TOrvoSATExtratoClass::ImprimirExtrato(const TCFe* ACFe) { Preparar(TOrvoSATExtratoLayOut::lCompleto, ACFe, nullptr); }

void TOrvoSATExtratoClass::ImprimirExtratoResumido(const TCFe* ACFe) {
  Preparar(TOrvoSATExtratoLayOut::lResumido, ACFe, nullptr);
}

void TOrvoSATExtratoClass::ImprimirExtratoCancelamento(const TCFe* ACFe, const canc::TCFeCanc* ACFeCanc) {
  Preparar(TOrvoSATExtratoLayOut::lCancelamento, ACFe, ACFeCanc);
}

}  // namespace orvo::sat
