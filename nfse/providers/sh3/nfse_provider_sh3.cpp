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

}  // namespace

std::string ResponseTagSH3200(TOrvoNFSeX& AOwner) {
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get());
  return provedor ? provedor->ConfigGeral().Params.ValorParametro("ResponseTag") : std::string();
}

namespace {

TFormaAbrasf2 FormaSH3200(TOrvoNFSeX& AOwner, TMetodo /*AMetodo*/) {
  TFormaAbrasf2 forma = FormaServicoAbrasf2();
  forma.TagsAntes = {ResponseTagSH3200(AOwner)};
  return forma;
}

}  // namespace

const TChamadaAbrasf2 kChamadaSH3200{&FormaSH3200, OperacoesAbrasf2(), kLimpezaSH3};

namespace {

void ConfigurarSH3200(TOrvoNFSeProviderABRASFv2& p) {
  // The city's line break is the text "<br>" (escaped once on the way, as every text is).
  p.ConfigGeral().QuebradeLinha = "<br>";
  p.ConfigAssinar().LoteRps = true;
}

void AjustarEscritaSH3200(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
}

}  // namespace

const TOrvoNFSeProviderSH3200::TLinha kLinhaSH3200{
    .Configurar = &ConfigurarSH3200,
    .AjustarEscrita = &AjustarEscritaSH3200,
    .CriarCliente = &CriarClienteDaChamada<kChamadaSH3200, TOrvoNFSeProviderABRASFv2>,
};

}  // namespace orvo::nfse
