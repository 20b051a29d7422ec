// nfse/providers/mitra/nfse_provider_mitra.cpp — Mitra's settings and client.
#include "nfse/providers/mitra/nfse_provider_mitra.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The Body's content only: the answer comes unescaped.
constexpr TPassoLimpeza kLimpezaMitra[] = {{TTipoPassoLimpeza::ConteudoBody}};

TFormaAbrasf2 FormaMitra() {
  TFormaAbrasf2 forma;
  forma.Prefixo = "ns2";
  forma.NameSpace = kNameSpaceMitra;
  forma.SemAcao = true;
  forma.TagsAntes = {"return", "outputXML"};
  return forma;
}

}  // namespace

TOrvoNFSeXWebserviceMitra200::TOrvoNFSeXWebserviceMitra200(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                           const std::string& AURL, const std::string& AMethod,
                                                           const std::string& AMimeType)
    : TOrvoNFSeXWebserviceAbrasf2DaChamada(AOwner, AMetodo, AURL, AMethod, AMimeType, FormaMitra(),
                                           OperacoesAbrasf2RespostaPorFaixa(),
                                           kLimpezaMitra) {}

void TOrvoNFSeProviderMitra200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigGeral().UseCertificateHTTP = false;
  UsarNameSpaceUnico(kNameSpaceMitra);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
  UsarSchemaUnico("rps_importacao_manual.xsd");
}

}  // namespace orvo::nfse
