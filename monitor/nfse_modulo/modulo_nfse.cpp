// The NFS-e family's library: its one entry, looked up by the program at its first NFS-e use
// (monitor/core/familia_nfse.h). Everything else it uses (the foundation, the settings, the log,
// the shell's core, the C++ runtime) is the program's own, exported by it.
#include "monitor/core/familia_nfse.h"
#include "monitor/nfse/comando_nfse.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"

extern "C" __attribute__((visibility("default"))) orvo::monitor::IFamiliaNFSe* orvo_familia_nfse(
    orvo::monitor::TfrmOrvoNfeMonitor& monitor) {
  // The provider catalogue, before any component chooses a provider.
  orvo::nfse::RegistrarProvedoresNFSe();
  return orvo::monitor::CriarFamiliaNFSe(monitor).release();
}
