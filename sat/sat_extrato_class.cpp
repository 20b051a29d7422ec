#include "sat/sat_extrato_class.h"

#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"
#include "sat/sat.h"

namespace orvo::sat {

TOrvoSATExtratoClass::TOrvoSATExtratoClass(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFeReport(AOwner) {
  // A receipt roll is continuous: the report's height follows its content.
  FormularioContinuo = true;
}

TOrvoSATExtratoClass::~TOrvoSATExtratoClass() { SetOrvoSAT(nullptr); }

void TOrvoSATExtratoClass::SetOrvoSAT(foundation::TOrvoComponent* AValue) {
  TOrvoSAT* sat = nullptr;
  if (AValue) {
    sat = dynamic_cast<TOrvoSAT*>(AValue);
    if (!sat) throw foundation::EOrvoException("OrvoSATExtrato.SAT deve ser do tipo TOrvoSAT");
  }
  if (sat == FOrvoSAT) return;
  TOrvoSAT* anterior = FOrvoSAT;
  if (anterior) RemoveFreeNotification(anterior);
  FOrvoSAT = sat;
  // The old component forgets this receipt only when it still names it.
  if (anterior && anterior->Extrato() == this) anterior->SetExtrato(nullptr);
  if (sat) {
    FreeNotification(sat);
    sat->SetExtrato(this);
  }
}

void TOrvoSATExtratoClass::Notification(const foundation::TOrvoComponent* AComponent) {
  foundation::TOrvoComponent::Notification(AComponent);
  if (FOrvoSAT && AComponent == static_cast<const foundation::TOrvoComponent*>(FOrvoSAT)) FOrvoSAT = nullptr;
}

void TOrvoSATExtratoClass::Preparar(TOrvoSATExtratoLayOut ALayOut, const TCFe* ACFe, const canc::TCFeCanc* ACFeCanc,
                                    std::string* AStream) {
  const bool cancelamento = ALayOut == TOrvoSATExtratoLayOut::lCancelamento;
  if ((!ACFe || (cancelamento && !ACFeCanc)) && !FOrvoSAT)
    throw foundation::EOrvoException("Componente OrvoSAT não atribuído");
  CFe = ACFe ? ACFe : &FOrvoSAT->CFe();
  if (cancelamento) CFeCanc = ACFeCanc ? ACFeCanc : &FOrvoSAT->CFeCanc();
  LayOut = ALayOut;
  FStream = AStream;
  PreencherMsgAppQRCode();
}

void TOrvoSATExtratoClass::PreencherMsgAppQRCode() {
  if (!MsgAppQRCode.empty()) return;
  const std::string aplicativo = CFe->ide.cUF == 35 ? "De olho na nota" : "Sua Nota Tem Valor";
  MsgAppQRCode = "Consulte o QR Code pelo aplicativo  \"" + aplicativo +
                 "\", disponível na AppStore (Apple) e PlayStore (Android)";
}

void TOrvoSATExtratoClass::ImprimirExtrato(const TCFe* ACFe) {
  Preparar(TOrvoSATExtratoLayOut::lCompleto, ACFe, nullptr, nullptr);
}

void TOrvoSATExtratoClass::ImprimirExtratoResumido(const TCFe* ACFe) {
  Preparar(TOrvoSATExtratoLayOut::lResumido, ACFe, nullptr, nullptr);
}

void TOrvoSATExtratoClass::ImprimirExtratoCancelamento(const TCFe* ACFe, const canc::TCFeCanc* ACFeCanc) {
  Preparar(TOrvoSATExtratoLayOut::lCancelamento, ACFe, ACFeCanc, nullptr);
}

void TOrvoSATExtratoClass::ImprimirExtrato(std::string& AStream, const TCFe* ACFe) {
  Preparar(TOrvoSATExtratoLayOut::lCompleto, ACFe, nullptr, &AStream);
}

void TOrvoSATExtratoClass::ImprimirExtratoResumido(std::string& AStream, const TCFe* ACFe) {
  Preparar(TOrvoSATExtratoLayOut::lResumido, ACFe, nullptr, &AStream);
}

void TOrvoSATExtratoClass::ImprimirExtratoCancelamento(std::string& AStream, const TCFe* ACFe,
                                                       const canc::TCFeCanc* ACFeCanc) {
  Preparar(TOrvoSATExtratoLayOut::lCancelamento, ACFe, ACFeCanc, &AStream);
}

std::string TOrvoSATExtratoClass::MontarPastaPDF(const std::string& APasta) {
  return foundation::PastaComBarra(APasta) + "SAT";
}

std::string TOrvoSATExtratoClass::CalcularConteudoQRCode(const std::string& ID, rtl::TDateTime dEmi_hEmi, double Valor,
                                                         const std::string& CPFCNPJ,
                                                         const std::string& assinaturaQRCODE) {
  return ID + "|" + foundation::DataHoraParaTexto(dEmi_hEmi, "yyyymmddhhnnss") + "|" +
         rtl::FormatFloatDecimals(Valor, 2, ".") + "|" + rtl::Trim(CPFCNPJ) + "|" + assinaturaQRCODE;
}

}  // namespace orvo::sat
