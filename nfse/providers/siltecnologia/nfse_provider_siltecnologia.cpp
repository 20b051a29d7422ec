// nfse/providers/siltecnologia/nfse_provider_siltecnologia.cpp — SilTecnologia 1.00 and 2.03:
// settings, the 2.03 writer options and emission reply, the two client tables.
#include "nfse/providers/siltecnologia/nfse_provider_siltecnologia.h"

#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Every operation: the message in CDATA in "xml", no action, the answer under "return". The 1.00
// cancellation's answer is the layout's "CancelarNfseResposta" inside "return"; an answer whose
// members stand right in "return" is still read from "return" itself.
#define SILTEC_LINHA(metodo, elemento, ...)                                                                  \
  TOperacaoCliente {                                                                                          \
    metodo, elemento, TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::CDATA, { "return", __VA_ARGS__ } \
  }
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSilTecnologia() {
  static const TOperacaoCliente linhas[] = {
    SILTEC_LINHA(TMetodo::tmRecepcionar, "ns2:recepcionarLoteRps", "EnviarLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarSituacao, "ns2:consultarSituacaoLoteRPS", "ConsultarSituacaoLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarLote, "ns2:consultarLoteRps", "ConsultarLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSePorRps, "ns2:consultarNFSePorRPS", "ConsultarNfseRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSe, "ns2:consultarNfse", "ConsultarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmCancelarNFSe, "ns2:cancelarNfse", "CancelarNfseResposta"),
  };
  return linhas;
}
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSilTecnologia203() {
  static const TOperacaoCliente linhas[] = {
    SILTEC_LINHA(TMetodo::tmRecepcionar, "nfse:recepcionarLoteRps", "EnviarLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmRecepcionarSincrono, "nfse:recepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    SILTEC_LINHA(TMetodo::tmGerar, "nfse:gerarNfse", "GerarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarLote, "nfse:consultarLoteRps", "ConsultarLoteRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSePorFaixa, "nfse:consultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSePorRps, "nfse:consultarNfsePorRps", "ConsultarNfseRpsResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSeServicoPrestado, "nfse:consultarNfseServicoPrestado", "ConsultarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmConsultarNFSeServicoTomado, "nfse:consultarNfseServicoTomado", "ConsultarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmCancelarNFSe, "nfse:cancelarNfse", "CancelarNfseResposta"),
    SILTEC_LINHA(TMetodo::tmSubstituirNFSe, "nfse:substituirNfse", "SubstituirNfseResposta"),
  };
  return linhas;
}
#undef SILTEC_LINHA

constexpr TPassoLimpeza kLimpezaSilTecnologia[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};
constexpr TPassoLimpeza kLimpezaSilTecnologia203[] = {
    {TTipoPassoLimpeza::ConteudoBody},    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};

const TTabelaCliente kClienteSilTecnologia{OperacoesDoClienteSilTecnologia, "", kLimpezaSilTecnologia};
const TTabelaCliente kClienteSilTecnologia203{OperacoesDoClienteSilTecnologia203, "", kLimpezaSilTecnologia203};

}  // namespace

// ---- 1.00 ------------------------------------------------------------------------------------------

namespace {

const std::string kDeclaracaoSilTecnologia = std::string(" xmlns:ns2=\"") + kBaseServicoAbrasf2 + "\"";

void ConfigurarSilTecnologia(TOrvoNFSeProviderABRASFv1& p) {
  // The ABRASF 1.00 messages its city checks name the RPS's and the batch's identifier "id".
  p.ConfigGeral().Identificador = "id";
  p.ConfigGeral().UseCertificateHTTP = false;
  p.ConfigAssinar().LoteRps = true;
  p.ConfigAssinar().IncluirURI = false;
}

void AjustarEscritaSilTecnologia(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
}

}  // namespace

const TOrvoNFSeProviderSilTecnologia::TLinha kLinhaSilTecnologia{
    .Configurar = &ConfigurarSilTecnologia,
    .AjustarEscrita = &AjustarEscritaSilTecnologia,
    .Cliente = &kClienteSilTecnologia,
    .Declaracao = kDeclaracaoSilTecnologia,
};

// ---- 2.03 ------------------------------------------------------------------------------------------

namespace {

const std::string kDeclaracaoSilTecnologia203 = std::string(" xmlns:nfse=\"") + kBaseServicoAbrasf2 + "\"";

void AjustarEscritaSilTecnologia203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrInformacoesComplemetares = 0;
  w.NrOcorrAliquota = 1;
  w.NrOcorrCodigoPaisServico = -1;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
}

void ConfigurarSilTecnologia203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = p.ConfigAssinar();
  // The queries go unsigned: the ABRASF 2.03 schema has no signature in them.
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  a.IncluirURI = false;
  p.ConfigWebServices().VersaoDados = "2.03";
  p.ConfigWebServices().VersaoAtrib = "2.03";
}

}  // namespace

const TOrvoNFSeProviderSilTecnologia203::TLinha kLinhaSilTecnologia203{
    .Configurar = &ConfigurarSilTecnologia203,
    .AjustarEscrita = &AjustarEscritaSilTecnologia203,
    .Cliente = &kClienteSilTecnologia203,
    .Declaracao = kDeclaracaoSilTecnologia203,
    .AssinaturaSobreAMensagem = true,
};

void TOrvoNFSeProviderSilTecnologia203::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  TProvedorDaLinha::LerRespostaEmissao(Response);
  // A failure: an error read, or no success said.
  if (Response.Sucesso && Response.Erros.Count() == 0) return;
  // The located answer, else the whole reply when the answer was not found under "return".
  for (const std::string* texto : {&Response.ArquivoRetorno, &Response.EnvelopeRetorno}) {
    if (texto->find("<return>") == std::string::npos) continue;
    AdicionarErroAbrasf(Response, "", foundation::ConteudoDaTagXml(*texto, "return", false, true, true));
    return;
  }
}

}  // namespace orvo::nfse
