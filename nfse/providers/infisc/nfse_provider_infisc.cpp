// nfse/providers/infisc/nfse_provider_infisc.cpp — Infisc's settings and its writer and reader.
#include "nfse/providers/infisc/nfse_provider_infisc.h"

#include "nfse/providers/infisc/nfse_r_infisc.h"
#include "nfse/providers/infisc/nfse_w_infisc.h"

namespace orvo::nfse {
namespace {

// Each operation: its request element holding the message as it is, the namespace declared on
// the envelope as the default one, no SOAP action, the answer under the reply element.
const TOperacaoCliente kOperacoesInfisc[] = {
    {TMetodo::tmRecepcionar, "enviarLoteNotasRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"confirmaLote"}},
    {TMetodo::tmConsultarLote, "obterCriticaLoteRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"resultadoLote"}},
    {TMetodo::tmConsultarNFSePorFaixa, "obterLoteNotaFiscalRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"resPedidoLoteNFSe"}},
    {TMetodo::tmConsultarNFSePorChave, "obterNotaFiscalRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"resPedidoNFSe"}},
    {TMetodo::tmCancelarNFSe, "cancelarNotaFiscalRequest", TLocalNameSpace::Envelope, "", "", "",
     TEmpacotamento::Elementos, {"resCancelaNFSe"}},
};

// The Body's content, an answer sent as escaped text decoded, its declaration and the blanks
// between tags out.
constexpr TPassoLimpeza kLimpezaInfisc[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};

const TTabelaCliente kClienteInfisc{kOperacoesInfisc, "", kLimpezaInfisc};

}  // namespace

std::string NameSpaceInfisc(const std::string& AURL) {
  const size_t esquema = AURL.find("://");
  const size_t inicio = esquema == std::string::npos ? 0 : esquema + 3;
  const size_t fim = AURL.find_first_of("/?#", inicio);
  return AURL.substr(0, fim == std::string::npos ? AURL.size() : fim) + "/";
}

TOrvoNFSeXWebserviceInfisc::TOrvoNFSeXWebserviceInfisc(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                       const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteInfisc,
                                   " xmlns=\"" + NameSpaceInfisc(AURL) + "\"") {}

void TOrvoNFSeProviderInfisc::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaPorFaixa = true;
  g.DetalharServico = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "1.00";
  ws.VersaoAtrib = "1.0";
  ws.AtribVerLote = "versao";
  ConfigMsgDados().UsarNumLoteConsLote = true;
}

void TOrvoNFSeProviderInfisc101::ConfigurarProvedor() {
  TOrvoNFSeProviderInfisc::ConfigurarProvedor();
  ConfigWebServices().VersaoDados = "1.1";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderInfisc::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Infisc>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderInfisc::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Infisc>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderInfisc::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceInfisc>(*this, Owner(), AMetodo, "text/xml");
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderInfisc101::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Infisc101>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderInfisc101::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Infisc101>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

}  // namespace orvo::nfse
