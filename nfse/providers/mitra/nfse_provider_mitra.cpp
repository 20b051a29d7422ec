// nfse/providers/mitra/nfse_provider_mitra.cpp — Mitra's settings and client.
//
// Every message and the header in Mitra's schema location (an address ending in
// "rps_importacao_manual.xsd"), validated against that one schema. Each operation is
// "ns2:<operation>Request" with the header and the message escaped, "xmlns:ns2" bound to the same
// schema location on the envelope, an empty SOAP action; the answer lies under
// "return"/"outputXML". The city's port takes no client certificate.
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

// Mitra's request shape does not change with the environment: one table,
// made at the first call, serves every call.
TTabelaDaLinha TabelaMitra() {
  static const TTabelaAbrasf2DaChamada tabela{FormaMitra(), OperacoesAbrasf2RespostaPorFaixa(), kLimpezaMitra};
  return {&tabela.Tabela(), tabela.Declaracao()};
}

}  // namespace

const TOrvoNFSeProviderMitra200::TLinha kLinhaMitra200{
    .Configurar = &ConfigurarMitra200,
    .ClienteFeitoNoPrimeiroUso = &TabelaMitra,
};

}  // namespace orvo::nfse
