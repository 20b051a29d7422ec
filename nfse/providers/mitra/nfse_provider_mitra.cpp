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

void ConfigurarMitra200(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
  p.UsarNameSpaceUnico(kNameSpaceMitra);
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
  p.UsarSchemaUnico("rps_importacao_manual.xsd");
}

// Mitra's request shape does not change with the environment: one table serves every call.
const TTabelaAbrasf2DaChamada kTabelaMitra{FormaMitra(), OperacoesAbrasf2RespostaPorFaixa(), kLimpezaMitra};

}  // namespace

const TOrvoNFSeProviderMitra200::TLinha kLinhaMitra200{
    .Configurar = &ConfigurarMitra200,
    .Cliente = &kTabelaMitra.Tabela(),
    .Declaracao = kTabelaMitra.Declaracao(),
};

}  // namespace orvo::nfse
