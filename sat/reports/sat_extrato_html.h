// sat/reports/sat_extrato_html.h — a laid-out receipt as one HTML page that a browser shows: the
// page's picture (inline PNG) with every text of the page placed over it where it is drawn, so
// the page can be searched and its texts copied.
#pragma once
#include <string>

#include "platform/report/document.h"

namespace orvo::sat {

// The first page of the document as an HTML document titled ATitulo. Raises
// report::EReportError when the document has no page.
std::string DocumentoEmHTML(const report::Document& ADocumento, const std::string& ATitulo);

}  // namespace orvo::sat
