// nfse_legacy/codes/pnfs_provedores.h — the providers of the older NFS-e component: the name the
// city list gives each one, its XML layout family and its layout version, and the version texts
// of the provider files.
#pragma once
#include <array>
#include <string_view>

#include "nfse_legacy/codes/pnfs_tipos.h"

namespace orvo::nfse_legacy {

// One provider: the name the city list writes for it ("Provedor" of a municipality's section in
// "Cidades.ini"), the XML layout family it speaks and the version of that layout.
struct TLinhaProvedorNFSe {
  TnfseProvedor provedor;
  std::string_view nome;
  TLayOutXML layout;
  TVersaoNFSe versao;
};

// The 124 providers, row i holding the provider of ordinal i. The name, the layout and the version
// of a provider all come from this one table, so they can never drift apart. The name is the
// identifier without its "pro" prefix except for "Ginfes", "ISSCuritiba", "Tecnos", "Infisc-v11",
// "Smarapd" and "WEBFISCO".
const std::array<TLinhaProvedorNFSe, kQuantidadeProvedores>& TabelaProvedoresNFSe();

// The provider named by the text: the whole text compared without regard to letter case and with
// no trimming (" Ginfes" names nothing). `ok` is true exactly when a name matched; a text that
// names no provider, the empty text included, gives proNenhum with `ok` false, while "Nenhum"
// gives proNenhum with `ok` true. Never raises.
TnfseProvedor TextoParaProvedorNFSe(bool& ok, std::string_view texto);

// The XML layout family and the layout version of the provider. Several rows are irregular and
// the readers and writers rely on them: proElotech speaks loABRASFv2 (no provider speaks
// loElotech), proProdam, proBetim and proFreire have loNone, proNFSeBrasil is loABRASFv1 at ve200,
// proiiBrasilv2 is loABRASFv2 at ve100. A value outside the enumeration gives loNone / ve100.
TLayOutXML ProvedorParaLayOutXMLNFSe(TnfseProvedor provedor);
TVersaoNFSe ProvedorParaVersaoNFSe(TnfseProvedor provedor);

// The version of a provider file's "VersaoXML" text: exactly "1.00", "1.10" or "2.00" (letter case
// aside, nothing trimmed) with `ok` true; any other text ("2.0", "2.02", "2.04" included) gives
// ve100 with `ok` false.
TVersaoNFSe TextoParaVersaoNFSe(bool& ok, std::string_view texto);

// The version as a number: 1.0, 1.1 or 2.0.
double VersaoNFSeParaNumero(TVersaoNFSe versao);

}  // namespace orvo::nfse_legacy
