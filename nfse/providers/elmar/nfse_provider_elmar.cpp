// nfse/providers/elmar/nfse_provider_elmar.cpp — Elmar's settings, batch, reply reading and client.
#include "nfse/providers/elmar/nfse_provider_elmar.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/net/http_client.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::nfse {
namespace {

constexpr const char* kAcaoBaseElmar = "http://nfse.abrasf.org.br";

// Each ABRASF operation: its request wrapper with the header and the message escaped, declaring
// "nfse" on itself (the wrapper is the whole body, with no envelope to declare it, and a prefix
// bound to nothing is no XML a city can read).
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteElmar() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionarSincrono, "nfse:RecepcionarLoteRpsSincronoRequest", TLocalNameSpace::Elemento,
     "/RecepcionarLoteRpsSincrono", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
    {TMetodo::tmConsultarLote, "nfse:ConsultarLoteRpsRequest", TLocalNameSpace::Elemento, "/ConsultarLoteRps",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorFaixa, "nfse:ConsultarNfsePorFaixaRequest", TLocalNameSpace::Elemento,
     "/ConsultarNfsePorFaixa", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseFaixaResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "nfse:ConsultarNfsePorRpsRequest", TLocalNameSpace::Elemento,
     "/ConsultarNfsePorRps", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSeServicoPrestado, "nfse:ConsultarNfseServicoPrestadoRequest", TLocalNameSpace::Elemento,
     "/ConsultarNfseServicoPrestado", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {TMetodo::tmConsultarNFSeServicoTomado, "nfse:ConsultarNfseServicoTomadoRequest", TLocalNameSpace::Elemento,
     "/ConsultarNfseServicoTomado", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {TMetodo::tmCancelarNFSe, "nfse:CancelarNfseRequest", TLocalNameSpace::Elemento, "/CancelarNfse", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "CancelarNfseResposta"}},
    {TMetodo::tmSubstituirNFSe, "nfse:SubstituirNfseRequest", TLocalNameSpace::Elemento, "/SubstituirNfse",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"outputXML", "SubstituirNfseResposta"}},
  };
  return linhas;
}

// The reply as the transport gives it, its entities decoded before it is located.
const TPassoLimpeza kLimpezaElmar[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

const TTabelaCliente kClienteElmar{OperacoesDoClienteElmar, kAcaoBaseElmar, kLimpezaElmar};

}  // namespace

// ---- Client --------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceElmar202::TOrvoNFSeXWebserviceElmar202(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                           const std::string& AURL, const std::string& AMethod,
                                                           const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteElmar,
                                   std::string(" xmlns:nfse=\"") + kAcaoBaseElmar + "\"") {}

std::string TOrvoNFSeXWebserviceElmar202::EnviarMensagem(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebserviceElmar202::Recepcionar(const std::string&, const std::string& AMSG) {
  return EnviarMensagem(AMSG);
}

std::string TOrvoNFSeXWebserviceElmar202::GerarNFSe(const std::string&, const std::string& AMSG) {
  return EnviarMensagem(AMSG);
}

void TOrvoNFSeXWebserviceElmar202::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  AHeaderReq.Add("Authorization: Bearer " + Configuracoes().Geral().Emitente.WSChaveAcesso);
}

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderElmar202::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  ws.AtribVerLote = "versao";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderElmar202::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceElmar202>(Owner(), AMetodo, url + FPath, FMethod, FMimeType);
}

void TOrvoNFSeProviderElmar202::ReiniciarCamposDaChamada() {
  TOrvoNFSeProviderABRASFv2::ReiniciarCamposDaChamada();
  FPath.clear();
  FMethod = "POST";
  FMimeType = "application/xml";
}

void TOrvoNFSeProviderElmar202::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  // The layout's send checks, as every ABRASF 2.0x member makes them.
  if (!ConferirQuantidadeRps(Response)) return;
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();

  const TmodoEnvio modo = Response.ModoEnvio;
  const bool assinar =
      (ConfigAssinar().Rps && (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono)) ||
      (ConfigAssinar().RpsGerarNFSe && modo == TmodoEnvio::meUnitario);
  std::string lista;
  for (int i = 0; i < quantidade; ++i) lista += RpsDaMensagem(*notas.Items(i), "", assinar, true);
  Response.ArquivoEnvio = "<LoteRps>" + lista + "</LoteRps>";

  // The user and the CNPJ are path segments: whatever they hold stays inside its segment.
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  FPath = "/" + foundation::CodificarElementoDeUrl(emitente.WSUser) + "/api/Rps/Xml/" +
          foundation::CodificarElementoDeUrl(emitente.CNPJ);
  FMethod = "POST";
  FMimeType = "application/xml";
}

void TOrvoNFSeProviderElmar202::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ArquivoRetorno.find("ListaNfse") != std::string::npos) {
    // The returned NFS-e are read as the synchronous batch's, whatever mode the batch went in.
    const TmodoEnvio modo = Response.ModoEnvio;
    const rtl::ScopeExit restaurar([&]() noexcept { Response.ModoEnvio = modo; });
    Response.ModoEnvio = TmodoEnvio::meLoteSincrono;
    TOrvoNFSeProviderABRASFv2::LerRespostaEmissao(Response);
    return;
  }
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
  });
}

}  // namespace orvo::nfse
