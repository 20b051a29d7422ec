#include "sat/reports/sat_extrato_report_class.h"

namespace orvo::sat {

TOrvoSATExtratoReportClass::TOrvoSATExtratoReportClass(foundation::TOrvoComponent* AOwner)
    : TOrvoSATExtratoClass(AOwner) {
  MargemInferior = 4;
  MargemSuperior = 2;
  MargemEsquerda = 2;
  MargemDireita = 2;
}

}  // namespace orvo::sat
