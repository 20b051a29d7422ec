// nfse_legacy/notas/pnfs_danfse.h — the DANFSe printing interface the note list prints through
// lives with its report form in nfse_legacy/danfse/.
#pragma once
#include "nfse_legacy/danfse/pnfs_danfse_class.h"
