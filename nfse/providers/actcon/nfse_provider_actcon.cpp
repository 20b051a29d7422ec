// nfse/providers/actcon/nfse_provider_actcon.cpp — Actcon's settings, writers and client.
#include "nfse/providers/actcon/nfse_provider_actcon.h"

#include "foundation/util_filesio.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {
namespace {

// The reply: the Body's content, the escaped answer decoded, always under the UTF-8 declaration.
constexpr TPassoLimpeza kLimpezaActcon[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::ReescreverUtf8},
};

void AjustarEscritaActcon201(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = TOrvoTipoCampo::tcDat;
  w.FormatoCompetencia = TOrvoTipoCampo::tcDat;
  w.TagTomador = "TomadorServico";
}

void AjustarEscritaActcon202(TNFSeW_ABRASFv2& w) {
  const TOrvoNFSeXConfigParams& p = w.Owner().ConfigGeral().Params;
  w.FormatoEmissao = p.ParamTemValor("DataEmissao", "Date") ? TOrvoTipoCampo::tcDat : TOrvoTipoCampo::tcDatHor;
  w.FormatoCompetencia = TOrvoTipoCampo::tcDat;
  w.DivAliq100 = !p.TemParametro("NaoDividir100");
  w.TagTomador = "Tomador";
}

void ConfigurarActcon201(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.01";
  ws.VersaoAtrib = "1.00";
  p.UsarSchemaUnico("nfse_v201.xsd");
}

void ConfigurarActcon202(TOrvoNFSeProviderABRASFv2& p) {
  ConfigurarActcon201(p);
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "1.00";
  p.UsarSchemaUnico("nfse_v202.xsd");
}

}  // namespace

const TOrvoNFSeProviderActcon201::TLinha kLinhaActcon201{
    .Configurar = &ConfigurarActcon201,
    .AjustarEscrita = &AjustarEscritaActcon201,
    .Declaracao = {},
};
const TOrvoNFSeProviderActcon202::TLinha kLinhaActcon202{
    .Configurar = &ConfigurarActcon202,
    .AjustarEscrita = &AjustarEscritaActcon202,
    .Declaracao = {},
};

void TOrvoNFSeProviderActcon201::ConfigurarProvedor() {
  TProvedorDaLinha::ConfigurarProvedor();
  const std::string& ns = InfoDoAmbienteAgora(*this, Owner()).XMLNameSpace;
  if (!ns.empty()) UsarNameSpaceUnico(ns);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderActcon201::InstanciarWebservice(TMetodo AMetodo) {
  const TWebserviceInfo& info = InfoDoAmbienteAgora(*this, Owner());
  TFormaAbrasf2 forma;
  forma.LocalNameSpace = TLocalNameSpace::Elemento;
  forma.NameSpace = info.NameSpace;
  forma.NameSpaceDaTabela = TChaveNameSpace::NameSpace;
  forma.AcaoBase = info.SoapAction;
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(*this, Owner(), AMetodo, "text/xml", forma,
                                                                    OperacoesAbrasf2(), kLimpezaActcon);
}

std::string TOrvoNFSeProviderActcon201::GetSchemaPath() {
  return foundation::PastaComBarra(TOrvoNFSeProviderABRASFv2::GetSchemaPath()) +
         (EmProducaoAgora(Owner()) ? "Producao" : "Homologacao") + "/";
}

}  // namespace orvo::nfse
