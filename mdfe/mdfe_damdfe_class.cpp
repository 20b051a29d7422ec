// mdfe/mdfe_damdfe_class.cpp
#include "mdfe/mdfe_damdfe_class.h"

#include "mdfe/manifestos.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"

namespace orvo::mdfe {

TOrvoMDFeDAMDFeClass::TOrvoMDFeDAMDFeClass(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFeReport(AOwner) {}

TOrvoMDFeDAMDFeClass::~TOrvoMDFeDAMDFeClass() {
  // The component is told while this printer is whole.
  AvisarRemocao();
}

void TOrvoMDFeDAMDFeClass::SetOrvoMDFe(foundation::TOrvoComponent* AValue) {
  if (AValue == FOrvoMDFe) return;
  TOrvoMDFe* novo = nullptr;
  if (AValue) {
    novo = dynamic_cast<TOrvoMDFe*>(AValue);
    if (!novo) throw foundation::EOrvoException("DAMDFe deve ser do tipo TOrvoMDFe");
  }
  TOrvoMDFe* anterior = FOrvoMDFe;
  if (anterior) RemoveFreeNotification(anterior);
  FOrvoMDFe = novo;
  // The old component lets go of this printer only: one linked to it since stays linked.
  if (anterior && anterior->DAMDFE() == this) anterior->SetDAMDFE(nullptr);
  if (novo) {
    FreeNotification(novo);
    if (novo->DAMDFE() != this) novo->SetDAMDFE(this);
  }
}

void TOrvoMDFeDAMDFeClass::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFeReport::Notification(AComponent);
  if (FOrvoMDFe && AComponent == static_cast<const foundation::TOrvoComponent*>(FOrvoMDFe)) FOrvoMDFe = nullptr;
}

void TOrvoMDFeDAMDFeClass::ImprimirDAMDFe(const TMDFe*) { throw foundation::EOrvoException("ImprimirDAMDFe"); }

void TOrvoMDFeDAMDFeClass::ImprimirDAMDFePDF(const TMDFe*) { throw foundation::EOrvoException("ImprimirDAMDFePDF"); }

void TOrvoMDFeDAMDFeClass::ImprimirDAMDFePDF(std::string&, const TMDFe*) {
  throw foundation::EOrvoException("ImprimirDAMDFePDF");
}

void TOrvoMDFeDAMDFeClass::ImprimirEVENTO(const TMDFe*) { throw foundation::EOrvoException("ImprimirEVENTO"); }

void TOrvoMDFeDAMDFeClass::ImprimirEVENTOPDF(const TMDFe*) { throw foundation::EOrvoException("ImprimirEVENTOPDF"); }

void TOrvoMDFeDAMDFeClass::ImprimirEVENTOPDF(std::string&, const TMDFe*) {
  throw foundation::EOrvoException("ImprimirEVENTOPDF");
}

std::string TOrvoMDFeDAMDFeClass::MontarPastaPDF(const std::string& APasta) {
  if (!FOrvoMDFe || FOrvoMDFe->Manifestos().Count() == 0) return APasta;
  TConfiguracoesMDFe& conf = FOrvoMDFe->Configuracoes();
  const TMDFe& mdfe = FOrvoMDFe->Manifestos().Items(0)->MDFe();
  const rtl::TDateTime data = conf.Arquivos().EmissaoPathMDFe ? mdfe.Ide.dhEmi : rtl::Now();
  return conf.Arquivos().GetPath(APasta, "MDFe", mdfe.emit.CNPJCPF, mdfe.emit.IE, data, "MDFe");
}

std::string TOrvoMDFeDAMDFeClass::CaractereQuebraDeLinha() const {
  return FOrvoMDFe ? FOrvoMDFe->Configuracoes().WebServices().QuebradeLinha : std::string("|");
}

}  // namespace orvo::mdfe
