// nfse/providers/safeweb/nfse_provider_safeweb.cpp — SafeWeb's settings, header, writer and client.
#include "nfse/providers/safeweb/nfse_provider_safeweb.h"

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The Body's content, the escaped answer decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaSafeWeb[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

// One operation: its element (the end of its action), the message's element, the answer's.
TOperacaoCliente OperacaoSafeWeb(TMetodo AMetodo, std::string_view AElemento, std::string_view AResultado,
                                 std::string_view ADados, std::string_view AResposta) {
  return TOperacaoCliente{AMetodo,  AElemento, TLocalNameSpace::Elemento, AElemento, "cabecalho", ADados,
                          TEmpacotamento::Escapado, {AResultado, AResposta}};
}

const TTabelaCliente& TabelaSafeWeb() {
  static const TOperacaoCliente linhas[] = {
      OperacaoSafeWeb(TMetodo::tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsResult", "enviarLoteRpsEnvio",
                      "EnviarLoteRpsResposta"),
      OperacaoSafeWeb(TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResult", "consultarLoteRpsEnvio",
                      "ConsultarLoteRpsResposta"),
      OperacaoSafeWeb(TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResult",
                      "consultarNfseFaixaEnvio", "ConsultarNfseFaixaResposta"),
      OperacaoSafeWeb(TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsResult",
                      "consultarNfseRpsEnvio", "ConsultarNfseRpsResposta"),
      OperacaoSafeWeb(TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResult", "cancelarNfseEnvio",
                      "CancelarNfseResposta"),
      OperacaoSafeWeb(TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResult", "substituirNfseEnvio",
                      "SubstituirNfseResposta"),
  };
  static const TTabelaCliente tabela{linhas, kNameSpaceSafeWeb, kLimpezaSafeWeb};
  return tabela;
}

}  // namespace

constexpr char kDeclaracaoSafeWeb[] = " xmlns=\"http://tempuri.org/\"";

namespace {

void AjustarEscritaSafeWeb200(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = w.FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrAliquota = 1;
  w.GerarIDDeclaracao = false;
  w.GerarIDRps = true;
  w.FormaIdRps = {"rps"};
  w.FormaIdDeclaracao = {"", TParteDoId::Nenhuma, false};
}

// The header carries the component's environment, issuer and municipality.
void ConfigurarSafeWeb200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.Autenticacao.RequerLogin = true;
  TOrvoNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteSincrono = sd.EnviarUnitario = sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  const TConfiguracoesNFSe& conf = p.Owner().Configuracoes();
  p.ConfigMsgDados().DadosCabecalho =
      "<CabecalhoEnvio versao=\"2\" xmlns=\"" + p.ConfigMsgDados().XmlRps.xmlns +
      "\"><versaoDados>2</versaoDados><TpAmb>" + std::to_string(conf.WebServices().AmbienteCodigo()) + "</TpAmb><Cnpj>" +
      EscaparValorAbrasf(conf.Geral().Emitente.WSUser) + "</Cnpj><CodigoIbge>" +
      std::to_string(conf.Geral().CodigoMunicipio()) + "</CodigoIbge></CabecalhoEnvio>";
  // The declaration goes without an Id and the inner "Rps" with one: the RPS's signature is made
  // over that element.
  p.ConfigMsgDados().XmlRps.InfElemento = "Rps";
}

}  // namespace

const TOrvoNFSeProviderSafeWeb200::TLinha kLinhaSafeWeb200{
    .Configurar = &ConfigurarSafeWeb200,
    .AjustarEscrita = &AjustarEscritaSafeWeb200,
    .Cliente = &TabelaSafeWeb(),
    .Declaracao = kDeclaracaoSafeWeb,
};

}  // namespace orvo::nfse
