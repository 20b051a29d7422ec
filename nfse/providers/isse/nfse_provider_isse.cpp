// nfse/providers/isse/nfse_provider_isse.cpp — ISSe's settings, writer, reader and client.
#include "nfse/providers/isse/nfse_provider_isse.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ipm/nfse_w_ipm.h"

namespace orvo::nfse {
namespace {

constexpr TOperacaoAbrasf2 kOperacoesISSe[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRps", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "EnviarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GerarNfse", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRps", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"},
};

constexpr TPassoLimpeza kLimpezaISSe[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::RemoverCDATA},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos}, {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

bool EhEnvioISSe(TMetodo AMetodo) {
  return AMetodo == TMetodo::tmRecepcionar || AMetodo == TMetodo::tmRecepcionarSincrono || AMetodo == TMetodo::tmGerar;
}

// The city answers a batch with its synchronous receipt's name too.
std::vector<std::string> RespostaAlternativaISSe(const std::vector<std::string>& ATags) {
  if (ATags.size() != 2 || ATags[1] != "EnviarLoteRpsResposta") return {};
  return {ATags[0], "EnviarLoteRpsSincronoResposta"};
}

TFormaAbrasf2 FormaISSe(TOrvoNFSeX& AOwner, TMetodo AMetodo) {
  TFormaAbrasf2 forma;
  if (auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get())) {
    const std::string& acao = InfoDoAmbienteAgora(*provedor, AOwner).SoapAction;
    forma.NameSpace = acao;
    forma.NameSpaceDaTabela = TChaveNameSpace::SoapAction;
    forma.AcaoBase = acao + "#";
  }
  forma.Prefixo = "ws";
  forma.SufixoElemento = "";
  forma.ComCabecalho = false;
  forma.FilhoDados = "xml";
  forma.Empacotamento = EhEnvioISSe(AMetodo) ? TEmpacotamento::CDATA : TEmpacotamento::Escapado;
  forma.TagsAntes = {"return"};
  forma.Ganchos.RespostaAlternativa = &RespostaAlternativaISSe;
  return forma;
}

}  // namespace

const TChamadaAbrasf2 kChamadaISSe201{&FormaISSe, kOperacoesISSe, kLimpezaISSe};

namespace {

void ConfigurarISSe201(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.01";
  ws.VersaoAtrib = "2.01";
}

}  // namespace

// The client is the provider's own: no table in the row.
namespace {

void AjustarEscritaISSe201(TNFSeW_ABRASFv2& w) {
  w.NrOcorrDataPagamento = 0;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = w.NrOcorrValorCsll =
      w.NrOcorrValorIss = 1;
  w.NrOcorrAliquota = 1;
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.CamposDeclaracao.Acrescentar({.Chave = "IBSCBS", .Escrever = [](TNFSeW_ABRASFv2& e, dfe::TOrvoXmlNode& no) {
                                  if (GerarGrupoIBSCBSIpm(e.NFSe->IBSCBS)) no.AppendChild(e.GravarIBSCBS(e.NFSe->IBSCBS));
                                }});
}

}  // namespace

const TOrvoNFSeProviderISSe201::TLinha kLinhaISSe201{
    .Configurar = &ConfigurarISSe201,
    .AjustarEscrita = &AjustarEscritaISSe201,
    .AjustarLeitura =
        [](TNFSeR_ABRASFv2& ALeitor) {
          ALeitor.CamposNfse.Acrescentar({.Chave = "IBSCBS", .Ler = [](TNFSeR_ABRASFv2& l, TNFSeR_ABRASFv2::TNode g) {
                                            if (auto grupo = l.Filho(g, "IBSCBS"))
                                              l.ExtrairIBSCBSNfse(grupo, l.NFSe->infNFSe.IBSCBS);
                                          }});
        },
    .CriarCliente = &CriarClienteDaChamada<kChamadaISSe201, TOrvoNFSeProviderABRASFv2>,
};

}  // namespace orvo::nfse
