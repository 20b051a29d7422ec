// nfse/providers/sh3/nfse_provider_sh3.cpp — SH3's settings, writer and client.
#include "nfse/providers/sh3/nfse_provider_sh3.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/isscamacari/nfse_provider_isscamacari.h"

namespace orvo::nfse {
namespace {

// The Body's content, the blanks between tags, the CDATA marks and every declaration out, then
// line breaks and markers.
constexpr TPassoLimpeza kLimpezaSH3[] = {
    {TTipoPassoLimpeza::ConteudoBody},  {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::RemoverCDATA},  {TTipoPassoLimpeza::TirarPrologos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

std::string ResponseTagSH3(TOrvoNFSeX& AOwner) {
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get());
  return provedor ? provedor->ConfigGeral().Params.ValorParametro("ResponseTag") : std::string();
}

TFormaAbrasf2 FormaSH3(TOrvoNFSeX& AOwner) {
  TFormaAbrasf2 forma = FormaServicoAbrasf2();
  forma.TagsAntes = {ResponseTagSH3(AOwner)};
  return forma;
}

}  // namespace

void TNFSeW_SH3200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  NrOcorrValorIss = NrOcorrAliquota = 1;
}

TOrvoNFSeXWebserviceSH3200::TOrvoNFSeXWebserviceSH3200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaSH3(AOwner),
                                           OperacoesAbrasf2(), kLimpezaSH3) {}

std::string TOrvoNFSeXWebserviceSH3200::ResponseTag() const { return ResponseTagSH3(Owner()); }

void TOrvoNFSeProviderSH3200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  // The city's line break is the text "<br>" (escaped once on the way, as every text is).
  ConfigGeral().QuebradeLinha = "<br>";
  ConfigAssinar().LoteRps = true;
}

}  // namespace orvo::nfse
