// nfse/providers/deiss/nfse_provider_deiss.cpp — DeISS's settings, writer and client.
#include "nfse/providers/deiss/nfse_provider_deiss.h"

#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {
namespace {

// The reply rewritten as UTF-8 first, then the Body's content and the escaped answer decoded.
constexpr TPassoLimpeza kLimpezaDeISS[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

}  // namespace

namespace {

void OpcoesDaNotaDeISS203(TNFSeW_ABRASFv2& w) {
  const TNFSe& n = *w.NFSe;
  const bool naoRetido = n.Servico.Valores.IssRetido != TnfseSituacaoTributaria::stRetencao;
  if (naoRetido && std::to_string(n.Servico.MunicipioIncidencia) == n.Prestador.Endereco.CodigoMunicipio)
    w.NrOcorrValorIss = -1;
  else
    w.NrOcorrValorIss = n.Tomador.TomadorSubstitutoTributario == TnfseSimNao::snNao ? 1 : -1;
}

void AjustarEscritaDeISS203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  for (int32_t* n : {&w.NrOcorrValTotTrib, &w.NrOcorrDescCond, &w.NrOcorrDescIncond, &w.NrOcorrValorDeducoes,
                     &w.NrOcorrValorPis, &w.NrOcorrValorCofins, &w.NrOcorrValorIr, &w.NrOcorrValorCsll,
                     &w.NrOcorrValorInss, &w.NrOcorrOutrasRet, &w.NrOcorrCodigoPaisTomador})
    *n = 1;
  w.OpcoesDaNota = &OpcoesDaNotaDeISS203;
}

void ConfigurarDeISS203(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

// The client of the environment in force: its namespace and SOAP action are the municipality's.
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteDeISS203(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  const TWebserviceInfo& info = InfoDoAmbienteAgora(p, p.Owner());
  TFormaAbrasf2 forma;
  forma.Prefixo = "tns";
  forma.LocalNameSpace = TLocalNameSpace::Envelope;
  forma.NameSpace = info.NameSpace;
  forma.NameSpaceDaTabela = TChaveNameSpace::NameSpace;
  forma.AcaoBase = info.SoapAction;
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(p, p.Owner(), AMetodo, "text/xml", forma,
                                                                    OperacoesAbrasf2(), kLimpezaDeISS);
}

}  // namespace

const TOrvoNFSeProviderDeISS203::TLinha kLinhaDeISS203{
    .Configurar = &ConfigurarDeISS203,
    .AjustarEscrita = &AjustarEscritaDeISS203,
    .CriarCliente = &CriarClienteDeISS203,
};

}  // namespace orvo::nfse
