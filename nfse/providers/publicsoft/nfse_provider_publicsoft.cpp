// nfse/providers/publicsoft/nfse_provider_publicsoft.cpp — PublicSoft's settings, operation paths,
// emission message, token and REST client.
#include "nfse/providers/publicsoft/nfse_provider_publicsoft.h"

#include "dfe/xml/xml_document.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr const char* kDeclaracaoPublicSoft = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The reply cleaned as the layout's XML: a bare "&" left by the decoding escaped again, so a text
// such as "A &amp; B" still parses.
constexpr TPassoLimpeza kLimpezaPublicSoft[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial}, {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},  {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::LimparPrefixos},
};

bool PareceXmlPublicSoft(const std::string& ATexto) {
  return ATexto.find('<') != std::string::npos && ATexto.find('>') != std::string::npos;
}

}  // namespace

// ---- Writer --------------------------------------------------------------------------------------

namespace {

void AjustarEscritaPublicSoft203(TNFSeW_ABRASFv2& w) {
  // The note's identifier goes only as the declaration's Id attribute: PublicSoft's schema has no
  // "Id" element in InfDeclaracaoPrestacaoServico.
  w.NrOcorrID = -1;
  // PublicSoft's intermediary is its identification and name alone: its schema has no municipality
  // there.
  w.CamposIntermediario.Remover("CodigoMunicipio");
  w.TamanhoCodigoPais = 5;
}

}  // namespace

// ---- Client --------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebservicePublicSoft203::Enviar(const std::string& AMSG, bool ATokenDaPrefeitura) {
  FSetHeaderTokenPrefeitura = ATokenDaPrefeitura;
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebservicePublicSoft203::Recepcionar(const std::string&, const std::string& AMSG) {
  return Enviar(kDeclaracaoPublicSoft + AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::RecepcionarSincrono(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::ConsultarLote(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::ConsultarNFSeServicoPrestado(const std::string&,
                                                                          const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::ConsultarNFSeServicoTomado(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::Cancelar(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::SubstituirNFSe(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}
std::string TOrvoNFSeXWebservicePublicSoft203::GerarToken(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG, true);
}

void TOrvoNFSeXWebservicePublicSoft203::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  const TEmitenteConfNFSe& emitente = Configuracoes().Geral().Emitente;
  AHeaderReq.Add("codigoCidade: " + emitente.WSSenha);
  AHeaderReq.Add("token: " + (FSetHeaderTokenPrefeitura ? emitente.WSChaveAcesso
                                                        : Owner().WebService().GerarToken().Token));
  if (EmProducaoAgora(Owner())) AHeaderReq.Add("producao: true");
}

std::string TOrvoNFSeXWebservicePublicSoft203::TratarXmlRetornado(const std::string& AXml) {
  if (!PareceXmlPublicSoft(AXml)) return MensagemDaPaginaHtml(AXml);
  return AplicarLimpeza(kLimpezaPublicSoft, AXml,
                        [this](const std::string& t) { return TOrvoNFSeXWebserviceRest::TratarXmlRetornado(t); });
}

// ---- Provider ------------------------------------------------------------------------------------

void TOrvoNFSeProviderPublicSoft203::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Autenticacao.RequerLogin = true;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.GerarToken = true;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderPublicSoft203::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::CriarComAjuste<TNFSeW_PublicSoft203>(*this, &AjustarEscritaPublicSoft203);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderPublicSoft203::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_PublicSoft203>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderPublicSoft203::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebservicePublicSoft203>(Owner(), AMetodo, url + FpPath, "POST",
                                                              "application/xml");
}

void TOrvoNFSeProviderPublicSoft203::ReiniciarCamposDaChamada() { FpPath.clear(); }

std::string TOrvoNFSeProviderPublicSoft203::AssinarTexto(const std::string& AXml, const std::string& AIdDoc,
                                                         const std::string& ADocElemento, const std::string& AInf,
                                                         const std::string& AIdAttr) {
  const TConfigMsgDados& m = ConfigMsgDados();
  if (FModoDoPedido == TmodoEnvio::meUnitario && AIdDoc == m.XmlRps.DocElemento)
    return TOrvoNFSeProviderABRASFv2::AssinarTexto(SemDeclaracaoPadrao(AXml, m.XmlRps.xmlns), AIdDoc, ADocElemento,
                                                   AInf, AIdAttr);
  const bool lote = AIdDoc == m.LoteRps.DocElemento || AIdDoc == m.LoteRpsSincrono.DocElemento;
  // "ID" is the attribute the signature looks for when it takes no reference: no element of the
  // batch has one, so the reference is empty and the digest is the whole message's.
  return TOrvoNFSeProviderABRASFv2::AssinarTexto(AXml, AIdDoc, ADocElemento, AInf, lote ? "ID" : AIdAttr);
}

void TOrvoNFSeProviderPublicSoft203::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerarToken) return;
  TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
}

void TOrvoNFSeProviderPublicSoft203::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  // The mode holds only while this request is built, even when building it raises.
  struct TModoDoPedido {
    TmodoEnvio& FModo;
    ~TModoDoPedido() { FModo = TmodoEnvio::meAutomatico; }
  } modo{FModoDoPedido};
  FModoDoPedido = Response.ModoEnvio;
  TOrvoNFSeProviderABRASFv2::MontarPedidoEmissao(Response);
  switch (Response.ModoEnvio) {
    case TmodoEnvio::meLoteSincrono: FpPath = "/api/enviar-lote-rps-sincrono-envio"; break;
    case TmodoEnvio::meUnitario: FpPath = "/api/gerar-nfse-envio"; break;
    default: FpPath = "/api/enviar-lote-rps-envio"; break;
  }
}

void TOrvoNFSeProviderPublicSoft203::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response,
                                                           TNFSeParamsResponse& Params) {
  const TmodoEnvio modo = Response.ModoEnvio;
  if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meTeste)
    // The unit root without a namespace.
    Params.NameSpace.clear();
  // The batch as the layout's (the namespace text after one blank, the values escaped), its
  // "LoteRps" with the version alone.
  Params.NameSpace2.clear();
  Params.IdAttr.clear();
  TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao(Response, Params);
}

void TOrvoNFSeProviderPublicSoft203::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaLoteRps(Response);
  FpPath = "/api/consultar-lote-rps-envio";
}

void TOrvoNFSeProviderPublicSoft203::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSePorRps(Response);
  FpPath = "/api/consultar-nfse-rps-envio";
}

void TOrvoNFSeProviderPublicSoft203::MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeServicoPrestado(Response);
  FpPath = "/api/consultar-nfse-servico-prestado-envio";
}

void TOrvoNFSeProviderPublicSoft203::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  TOrvoNFSeProviderABRASFv2::MontarPedidoConsultaNFSeServicoTomado(Response);
  FpPath = "/api/consultar-nfse-servico-tomado-envio";
}

void TOrvoNFSeProviderPublicSoft203::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  TOrvoNFSeProviderABRASFv2::MontarPedidoCancelaNFSe(Response);
  FpPath = "/api/cancelar-nfse-envio";
}

void TOrvoNFSeProviderPublicSoft203::MontarPedidoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) {
  TOrvoNFSeProviderABRASFv2::MontarPedidoSubstituiNFSe(Response);
  FpPath = "/api/substituir-nfse-envio";
}

// ---- Token ---------------------------------------------------------------------------------------

void TOrvoNFSeProviderPublicSoft203::MontarPedidoToken(TNFSeGerarTokenResponse& Response) {
  Response.Clear();
  Response.ArquivoEnvio.clear();
  FpPath = "/api/gerar-token";
}

void TOrvoNFSeProviderPublicSoft203::EnveloparPedidoToken(TNFSeGerarTokenResponse&) {}

void TOrvoNFSeProviderPublicSoft203::LerRespostaToken(TNFSeGerarTokenResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf(Response, Cod201, Desc201);
    Response.Sucesso = false;
    return;
  }
  // The token is the message the service gives without a code; a message with its code is a
  // refusal, whatever either text says (a token may well hold the letters "erro").
  const std::string codigo = rtl::Trim(ConteudoDoPrimeiroElemento(Response.ArquivoRetorno, "Codigo").value_or(""));
  const std::string token = ConteudoDoPrimeiroElemento(Response.ArquivoRetorno, "Mensagem").value_or("");
  // What the service sent, before a text without tags was turned into a message of the layout.
  const bool xml = PareceXmlPublicSoft(Response.EnvelopeRetorno.empty() ? Response.ArquivoRetorno
                                                                         : Response.EnvelopeRetorno);
  if (xml && codigo.empty() && !rtl::Trim(token).empty()) {
    Response.Token = token;
    Response.Sucesso = true;
    return;
  }
  LerRespostaAbrasf(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
  });
  // A reply with neither a token nor a message of the service leaves the caller without a token.
  if (Response.Erros.Count() == 0) AdicionarErroAbrasf(Response, Cod213, Desc213);
  Response.Sucesso = Response.Erros.Count() == 0;
}

}  // namespace orvo::nfse
