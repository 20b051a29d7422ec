// nfse/providers/coplan/nfse_provider_coplan.cpp — Coplan's settings, RPS options and toolkit client.
#include "nfse/providers/coplan/nfse_provider_coplan.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {
namespace {

// One Coplan operation: the table row's texts ("trib:nfse_web_service.<OP>" holding "trib:<R>").
// The answer lies under "<R>response", "outputXML" and the answer element; the Body's content is
// the "<R>response" element itself, so the path walked from it starts at "outputXML".
#define COPLAN_OPERACAO(METODO, OP, R, RESPOSTA)                                                       \
  TOperacaoCliente {                                                                                   \
    TMetodo::METODO, "trib:nfse_web_service." OP, TLocalNameSpace::Envelope, OP, "trib1:nfseCabecMsg", \
        "trib1:nfseDadosMsg", TEmpacotamento::CDATA, {"outputXML", RESPOSTA}, "trib:" R  \
  }

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteCoplan() {
  static const TOperacaoCliente linhas[] = {
    COPLAN_OPERACAO(tmRecepcionar, "RECEPCIONARLOTERPS", "Recepcionarloterpsrequest", "EnviarLoteRpsResposta"),
    COPLAN_OPERACAO(tmRecepcionarSincrono, "RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincronorequest",
                    "EnviarLoteRpsSincronoResposta"),
    COPLAN_OPERACAO(tmGerar, "GERARNFSE", "Gerarnfserequest", "GerarNfseResposta"),
    COPLAN_OPERACAO(tmConsultarLote, "CONSULTARLOTERPS", "Consultarloterpsrequest", "ConsultarLoteRpsResposta"),
    COPLAN_OPERACAO(tmConsultarNFSePorFaixa, "CONSULTARNFSEFAIXA", "Consultarnfseporfaixarequest",
                    "ConsultarNfseFaixaResposta"),
    COPLAN_OPERACAO(tmConsultarNFSePorRps, "CONSULTARNFSEPORRPS", "Consultarnfseporrpsrequest",
                    "ConsultarNfseRpsResposta"),
    COPLAN_OPERACAO(tmConsultarNFSeServicoPrestado, "CONSULTARNFSESERVICOPRESTADO",
                    "Consultarnfseservicoprestadorequest", "ConsultarNfseServicoPrestadoResposta"),
    COPLAN_OPERACAO(tmConsultarNFSeServicoTomado, "CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomadorequest",
                    "ConsultarNfseServicoTomadoResposta"),
    COPLAN_OPERACAO(tmCancelarNFSe, "CANCELARNFSE", "Cancelarnfserequest", "CancelarNfseResposta"),
    COPLAN_OPERACAO(tmSubstituirNFSe, "SUBSTITUIRNFSE", "Substituirnfserequest", "SubstituirNfseResposta"),
  };
  return linhas;
}
#undef COPLAN_OPERACAO

// The reply: the Body's content without its declaration, the CDATA marks out (an answer in CDATA
// inside "outputXML" becomes elements), the line breaks cleaned.
constexpr TPassoLimpeza kLimpezaCoplan[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::RemoverCDATA},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

const TTabelaCliente kTabelaCoplan{OperacoesDoClienteCoplan, "Tributarioaction/ANFSE_WEB_SERVICE.", kLimpezaCoplan};

std::string DeclaracoesCoplan(bool AProducao) {
  return std::string(" xmlns:trib=\"Tributario\" xmlns:trib1=\"") +
         (AProducao ? "Tributario_PRODUCAO_FULL" : "TributarioGx16New") + "\"";
}

void AjustarEscritaCoplan201(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.NrOcorrInscEstTomador_1 = 0;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll = 1;
  w.NrOcorrValorIss = w.NrOcorrDescCond = w.NrOcorrDescIncond = 1;
  w.OpcoesDaNota = &TNFSeW_ABRASFv2::ResponsavelSoComRetencao;
}

}  // namespace

const TTabelaCliente& TabelaCoplan(TOrvoNFSeX&) { return kTabelaCoplan; }
std::string DeclaracaoCoplan(TOrvoNFSeX& AOwner, TMetodo) { return DeclaracoesCoplan(EmProducaoAgora(AOwner)); }
std::string NameSpaceTrib1Coplan(TOrvoNFSeX& AOwner) {
  return std::string("xmlns:trib1=\"") + (EmProducaoAgora(AOwner) ? "Tributario_PRODUCAO_FULL" : "TributarioGx16New") +
         "\"";
}

namespace {

void ConfigurarCoplan201(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.01";
  ws.VersaoAtrib = "2.01";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

}  // namespace

const TOrvoNFSeProviderCoplan201::TLinha kLinhaCoplan201{
    .Configurar = &ConfigurarCoplan201,
    .AjustarEscrita = &AjustarEscritaCoplan201,
    .CriarCliente = &CriarClienteDaTabela<&TabelaCoplan, &DeclaracaoCoplan, TOrvoNFSeProviderABRASFv2>,
};

}  // namespace orvo::nfse
