// nfse/providers/infisc/nfse_provider_infisc_abrasf.cpp — Infisc's ABRASF 2.01 and 2.03 settings,
// writers and client.
#include "nfse/providers/infisc/nfse_provider_infisc_abrasf.h"

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

using enum TMetodo;

// Each operation unprefixed, in the envelope's default namespace, the header and the message as
// they are, no SOAP action, the answer document found by its name.
TOperacaoCliente OperacaoInfiscAbrasf2(TMetodo AMetodo, std::string_view AOperacao, std::string_view AResposta) {
  return {AMetodo, AOperacao, TLocalNameSpace::Envelope, "", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Elementos,
          {AResposta}};
}

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteInfiscAbrasf2() {
  static const TOperacaoCliente linhas[] = {
    OperacaoInfiscAbrasf2(tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    OperacaoInfiscAbrasf2(tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    OperacaoInfiscAbrasf2(tmGerar, "GerarNfse", "GerarNfseResposta"),
    OperacaoInfiscAbrasf2(tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    OperacaoInfiscAbrasf2(tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
    OperacaoInfiscAbrasf2(tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    OperacaoInfiscAbrasf2(tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                          "ConsultarNfseServicoPrestadoResposta"),
    OperacaoInfiscAbrasf2(tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                          "ConsultarNfseServicoTomadoResposta"),
    OperacaoInfiscAbrasf2(tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"),
    OperacaoInfiscAbrasf2(tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
  };
  return linhas;
}

// The Body's content, the escaped answer decoded, its declaration, line breaks and markers out; a
// signature marker kept from being read as an element; the range and services-taken answers that
// the service leaves unclosed closed.
constexpr TPassoLimpeza kLimpezaInfiscAbrasf2[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    // Text rules: they mend what the service leaves malformed (a message text holding a bare
    // "<Signature>)", two answers it does not close), which no parser could read as tags yet.
    {TTipoPassoLimpeza::Renomear, "<Signature>)", "[Signature])"},
    {TTipoPassoLimpeza::Renomear, "<ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>",
     "</ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>"},
    {TTipoPassoLimpeza::Renomear, "<ConsultarNfseServicoTomadoResposta></ConsultarNfseServicoTomadoResponse>",
     "</ConsultarNfseServicoTomadoResposta></ConsultarNfseServicoTomadoResponse>"},
};

const TTabelaCliente kClienteInfiscAbrasf2{OperacoesDoClienteInfiscAbrasf2, "", kLimpezaInfiscAbrasf2};

// The signed messages of both versions: the RPS, the batch and the cancellation; the queries go
// unsigned, as the ABRASF 2.0x schemas have no signature in them.
void AssinarInfiscAbrasf2(TConfigAssinar& a) { a.Rps = a.LoteRps = a.CancelarNFSe = true; }

}  // namespace

namespace {

void AjustarEscritaInfisc201(TNFSeW_ABRASFv2& w) {
  w.NrOcorrCodigoPaisTomador = 1;
  w.GerarNSRps = false;
  w.FormaIdRps = {"rps", TParteDoId::Numero};  // "rps" + the number + the series, as given
}

const std::string kDeclaracaoInfiscAbrasf2 = std::string(" xmlns=\"") + kBaseServicoAbrasf2 + "\"";

void ConfigurarInfisc201(TOrvoNFSeProviderABRASFv2& p) {
  AssinarInfiscAbrasf2(p.ConfigAssinar());
  p.ConfigWebServices().VersaoDados = p.ConfigWebServices().VersaoAtrib = "2.01";
  p.UsarNameSpaceUnico("");
  p.ConfigMsgDados().DadosCabecalho = "<cabecalho versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>";
}

void AjustarEscritaInfisc203(TNFSeW_ABRASFv2& w) {
  w.NrOcorrCodigoPaisTomador = 1;
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
}

void ConfigurarInfisc203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.CancPreencherSerieNfse = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  AssinarInfiscAbrasf2(p.ConfigAssinar());
  p.ConfigAssinar().RpsGerarNFSe = true;
  p.ConfigWebServices().VersaoDados = p.ConfigWebServices().VersaoAtrib = "2.03";
  p.UsarNameSpaceUnico(kBaseServicoAbrasf2);
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho("");
}

}  // namespace

const TOrvoNFSeProviderInfisc201::TLinha kLinhaInfisc201{
    .Configurar = &ConfigurarInfisc201,
    .AjustarEscrita = &AjustarEscritaInfisc201,
    .Cliente = &kClienteInfiscAbrasf2,
    .Declaracao = kDeclaracaoInfiscAbrasf2,
};

const TOrvoNFSeProviderInfisc203::TLinha kLinhaInfisc203{
    .Configurar = &ConfigurarInfisc203,
    .AjustarEscrita = &AjustarEscritaInfisc203,
    .Cliente = &kClienteInfiscAbrasf2,
    .Declaracao = kDeclaracaoInfiscAbrasf2,
};

}  // namespace orvo::nfse
