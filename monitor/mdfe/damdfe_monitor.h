// monitor/mdfe/damdfe_monitor.h — the DAMDFE printer the monitor links to its MDF-e component,
// made in this one place.
//
// Until the DAMDFE report form is part of the program, the printer linked is a summary page of
// its own: one A4 page with the MDF-e's number, access key and the protocol printed, sent as a
// print job on the chosen printer and copies (or written as a preview with MostraPreview), and
// as a PDF named access key + "-mdfe.pdf" in PathPDF. Every print goes through the shared print
// seam, so the program's print record keeps each job.
#pragma once
#include <memory>

#include "mdfe/mdfe_damdfe_class.h"

namespace orvo::monitor {

std::unique_ptr<orvo::mdfe::TOrvoMDFeDAMDFeClass> CriarDAMDFE();

}  // namespace orvo::monitor
