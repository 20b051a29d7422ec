// monitor/cte/dacte_monitor.h — the DACTE printer the monitor gives its CT-e component: the one
// place it is made.
#pragma once
#include <memory>

#include "cte/dacte_cte_class.h"

namespace orvo::monitor {

// A printer that lays out, for each CT-e, one page naming the document (key, number, issuer,
// taker, value) and for each event one page naming the event, and hands it where the DACTE
// settings say: the preview folder when the preview is asked, the chosen printer queue
// otherwise, a PDF in `PathPDF` for the PDF prints ("<key>-cte.pdf", "<event Id
// digits>-procEventoCTe.pdf"). It stands for the DACTE forms until they are part of the program.
std::unique_ptr<orvo::cte::TOrvoCTeDACTEClass> CriarDACTe();

}  // namespace orvo::monitor
