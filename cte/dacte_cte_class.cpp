#include "cte/dacte_cte_class.h"

#include "cte/conhecimentos.h"
#include "cte/model/cte_classes.h"
#include "cte/orvo_cte.h"
#include "platform/rtl/date_time.h"
#include "foundation/base.h"

namespace orvo::cte {

namespace {

[[noreturn]] void NaoImplementado(const char* operacao) { throw foundation::EOrvoException(operacao); }

}  // namespace

TOrvoCTeDACTEClass::TOrvoCTeDACTEClass(foundation::TOrvoComponent* AOwner) : dfe::TOrvoDFeReport(AOwner) {}

TOrvoCTeDACTEClass::~TOrvoCTeDACTEClass() {
  // The component is told while this printer is whole.
  AvisarRemocao();
}

void TOrvoCTeDACTEClass::SetOrvoCTE(TOrvoCTe* AValue) {
  if (AValue == FOrvoCTE) return;
  TOrvoCTe* anterior = FOrvoCTE;
  if (anterior) RemoveFreeNotification(anterior);
  FOrvoCTE = AValue;
  // The previous component forgets this printer only when it still names it.
  if (anterior && anterior->DACTE() == this) anterior->SetDACTE(nullptr);
  if (AValue) {
    FreeNotification(AValue);
    AValue->SetDACTE(this);
  }
}

void TOrvoCTeDACTEClass::Notification(const foundation::TOrvoComponent* AComponent) {
  dfe::TOrvoDFeReport::Notification(AComponent);
  // Compared with the component linked: a component being destroyed can no longer answer for
  // itself.
  if (FOrvoCTE && AComponent == static_cast<const foundation::TOrvoComponent*>(FOrvoCTE)) FOrvoCTE = nullptr;
}

std::string TOrvoCTeDACTEClass::CaractereQuebraDeLinha() const {
  return FOrvoCTE ? FOrvoCTE->Configuracoes().WebServices().QuebradeLinha : std::string("|");
}

std::string TOrvoCTeDACTEClass::MontarPastaPDF(const std::string& APasta) {
  if (!FOrvoCTE || FOrvoCTE->Conhecimentos().Count() == 0) return APasta;
  TConfiguracoesCTe& conf = FOrvoCTE->Configuracoes();
  const TCTe& cte = FOrvoCTE->Conhecimentos().Items(0)->CTe();
  const rtl::TDateTime data = conf.Arquivos().EmissaoPathCTe ? cte.ide.dhEmi : rtl::Now();
  std::string literal;
  if (conf.Arquivos().AdicionarLiteral) {
    if (cte.ide.modelo == 57)
      literal = "CTe";
    else if (cte.ide.modelo == 67)
      literal = "CTeOS";
    else if (cte.ide.modelo == 0)
      literal = FOrvoCTE->GetNomeModeloDFe();
  }
  return conf.Arquivos().GetPath(APasta, literal, cte.emit.CNPJ, cte.emit.IE, data, literal);
}

void TOrvoCTeDACTEClass::ImprimirDACTe(const TCTe*) { NaoImplementado("ImprimirDACTE"); }
void TOrvoCTeDACTEClass::ImprimirDACTePDF(const TCTe*) { NaoImplementado("ImprimirDACTEPDF"); }
void TOrvoCTeDACTEClass::ImprimirDACTePDF(std::string&, const TCTe*) { NaoImplementado("ImprimirDACTEPDF"); }
void TOrvoCTeDACTEClass::ImprimirEVENTO(const TCTe*) { NaoImplementado("ImprimirEVENTO"); }
void TOrvoCTeDACTEClass::ImprimirEVENTOPDF(const TCTe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TOrvoCTeDACTEClass::ImprimirEVENTOPDF(std::string&, const TCTe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TOrvoCTeDACTEClass::ImprimirINUTILIZACAO(const TCTe*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TOrvoCTeDACTEClass::ImprimirINUTILIZACAOPDF(const TCTe*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }

}  // namespace orvo::cte
