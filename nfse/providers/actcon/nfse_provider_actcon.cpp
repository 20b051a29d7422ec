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

}  // namespace

void TNFSeW_Actcon201::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoEmissao = TOrvoTipoCampo::tcDat;
  FormatoCompetencia = TOrvoTipoCampo::tcDat;
  TagTomador = "TomadorServico";
}

void TNFSeW_Actcon202::AjustarOpcoesGravacao() {
  TNFSeW_Actcon201::AjustarOpcoesGravacao();
  const TOrvoNFSeXConfigParams& p = Owner().ConfigGeral().Params;
  FormatoEmissao = p.ParamTemValor("DataEmissao", "Date") ? TOrvoTipoCampo::tcDat : TOrvoTipoCampo::tcDatHor;
  FormatoCompetencia = TOrvoTipoCampo::tcDat;
  DivAliq100 = !p.TemParametro("NaoDividir100");
  TagTomador = "Tomador";
}

void TOrvoNFSeProviderActcon201::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  ConfigGeral().ModoEnvio = TmodoEnvio::meLoteAssincrono;
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.01";
  ws.VersaoAtrib = "1.00";
  // A municipality whose table names no message namespace keeps the layout's.
  const std::string& ns = InfoDoAmbienteAgora(*this, Owner()).XMLNameSpace;
  if (!ns.empty()) UsarNameSpaceUnico(ns);
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
  UsarSchemaUnico("nfse_v201.xsd");
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderActcon201::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Actcon201>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderActcon201::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ABRASFv2>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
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

void TOrvoNFSeProviderActcon202::ConfigurarProvedor() {
  TOrvoNFSeProviderActcon201::ConfigurarProvedor();
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "1.00";
  ConfigMsgDados().DadosCabecalho = MontarCabecalho();
  UsarSchemaUnico("nfse_v202.xsd");
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderActcon202::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Actcon202>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

}  // namespace orvo::nfse
