// sat/reports/sat_extrato_report_class.h — the CF-e receipt with the settings of a paper roll:
// its width and end space in screen pixels and how the logo is sized and shown.
#pragma once
#include "sat/sat_extrato_class.h"

namespace orvo::sat {

class TOrvoSATExtratoReportClass : public TOrvoSATExtratoClass {
 public:
  // The roll's margins in millimetres: bottom 4, top 2, left 2, right 2.
  explicit TOrvoSATExtratoReportClass(foundation::TOrvoComponent* AOwner = nullptr);

  // The roll's width in screen pixels (96 to the inch: 302 is an 80 mm roll).
  int LarguraBobina = 302;
  // The blank space at the end of the receipt, in pixels.
  int EspacoFinal = 0;
  int LogoWidth = 77;
  int LogoHeigth = 50;
  bool LogoStretch = false;
  bool LogoAutoSize = true;
  bool LogoCenter = true;
  bool LogoVisible = true;
};

}  // namespace orvo::sat
