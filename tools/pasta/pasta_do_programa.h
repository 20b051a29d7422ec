// tools/pasta/pasta_do_programa.h — the monitor's program folder as `make run` makes it, and as
// the program tests make theirs: one piece, so that what a user tries and what the tests try
// cannot drift apart.
#pragma once
#include <filesystem>
#include <span>
#include <string>

namespace orvo::tools {

// The settings file of a new program folder.
inline constexpr const char* kArquivoDeConfiguracao = "Vestrel_DFe.ini";

// What a new program folder's settings file holds: NF-e layout 4.00 in homologation (production
// is set deliberately), the command file looked at every 50 ms.
std::string ConfiguracaoInicial();

// The schema packages linked into the folder's "schemas" (from the shared data's "schemas").
// The NF-e component looks for its schema files directly there: the full package (events,
// register, distribution) first, then the newest package over it.
inline constexpr const char* kPacotesNFe[] = {"nfe/PL_010_V1.30_full", "nfe/PL_010d_NT2026.004_v1.02"};
// Then the CT-e 4.00 package (CT-e, CT-e OS, GTV-e, simplified CT-e, their events) and the MDF-e
// 3.00 package (every modal, the events), each beside them: a file an earlier package gave stays
// that package's (the signature schema, the same in all three but for line endings), except the
// shared basic types, which are the CT-e package's: they carry every type the NF-e schemas use and
// the payment types the CT-e needs, which the NF-e package's lack.
inline constexpr const char* kPacoteCTe = "cte/PL_CTe_400_NT2026.002_RTC_1.00";
inline constexpr const char* kPacoteMDFe = "mdfe/PL_MDFe_300b_NT012025_1.03";
inline constexpr const char* kTiposBasicos = "DFeTiposBasicos_v1.00.xsd";

// Where each NFS-e provider's schemas are in the shared data ("schemas/nfse-providers"): the
// component looks for them in "schemas/<provider>/<version>/" under the names the provider's
// configuration validates with. Per row: the providers (as the municipality table names them), the
// versions their municipalities are on, the source folders ("@": the provider's own; blank-separated,
// "|" for a blank inside a name; a later folder's file over an earlier one's) and, where the provider
// validates with a name its published schema does not have, "<name>=<published file>" pairs. A
// provider on a plain ABRASF model takes the model of its version.
struct EsquemasDeProvedorNFSe {
  const char* provedores;
  const char* versoes;
  const char* origens;
  const char* nomes;
};
std::span<const EsquemasDeProvedorNFSe> EsquemasNFSe();

// Makes the program folder `pasta` (or mends one an older version made) from the shared data
// folder `dados`:
//  - the folder itself its owner's alone (0700, an older folder's mode mended);
//  - the settings file, when there is none, with ConfiguracaoInicial(), readable by its owner only;
//  - "schemas": the NF-e, CT-e and MDF-e packages linked in, then the NFS-e tree
//    <provider>/<version>/ of EsquemasNFSe(); a package the folder lacks is added, one it has is
//    left as it stands, a link an NFS-e folder lacks is added, and one an older version made into
//    the shared data that now names another file is moved to the file this version takes (a file
//    or link of the shop's own is left);
//  - the ICP-Brasil roots as the trusted CA file of the tax services ("[WebService] ArquivoCA"),
//    unless the settings name one.
// What the shared data lacks is left out. Throws std::filesystem::filesystem_error when the
// folder cannot be written.
void PrepararPastaDoPrograma(const std::filesystem::path& pasta, const std::filesystem::path& dados);

}  // namespace orvo::tools
