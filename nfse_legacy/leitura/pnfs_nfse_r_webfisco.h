// nfse_legacy/leitura/pnfs_nfse_r_webfisco.h — what the WebFisco reader and the reader of its
// replies share: the NFS-e's date and time as WebFisco writes them.
#pragma once
#include <string>

#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

// The NFS-e's issue time from WebFisco's "nfedata" ("aaaa-mm-dd", or "dd/mm/aaaa") and "nfehora"
// ("hh:mm[:ss]", may be empty). False for a date that is empty, unreadable or before 1900.
bool LerDataHoraWebFisco(const std::string& data, const std::string& hora, rtl::TDateTime& valor);

}  // namespace orvo::nfse_legacy
