// nfse/providers/issdigital/nfse_provider_issdigital_api.cpp — ISSDigital's own DPS interface:
// its settings, the send, the status and DPS queries, the event body, the replies and the client.
#include "nfse/providers/issdigital/nfse_provider_issdigital_api.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/issdigital/nfse_provider_issdigital.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

constexpr TPassoLimpeza kLimpezaISSDigitalAPI[] = {
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
};

std::string DeclaracaoISSDigitalAPI() { return std::string("xmlns:ws=\"") + kISSDigitalNameSpaceServico + "\""; }

}  // namespace

// ---- The client ------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::Soap(const std::string& AOperacao, const std::string& AConteudo,
                                                           const std::string& AResposta, const std::string& AMSG) {
  FSoap = true;
  MsgOrig = AMSG;
  return EnviarRequisicao("", "<ws:" + AOperacao + "><xml>" + AConteudo + "</xml></ws:" + AOperacao + ">",
                          {"return", AResposta}, {DeclaracaoISSDigitalAPI()});
}

std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::Direto(const std::string& AMSG) {
  FSoap = false;
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Soap("RecepcionarDps", EnvolverMensagemEmCDATA(foundation::TirarPrologoXml(AMSG)), "retornoNFSe", AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::ConsultarSituacao(const std::string&, const std::string& AMSG) {
  return Soap("ConsultarStatusDps", EscaparMensagem(foundation::TirarPrologoXml(AMSG)), "retornoRTC", AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::ConsultarLote(const std::string&, const std::string& AMSG) {
  return Soap("ConsultarDps", EscaparMensagem(foundation::TirarPrologoXml(AMSG)), "retornoRTC", AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::EnviarEvento(const std::string&, const std::string& AMSG) {
  return Direto(AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Direto(AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::ConsultarNFSePorChave(const std::string&,
                                                                            const std::string& AMSG) {
  return Direto(AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::ConsultarDFe(const std::string&, const std::string& AMSG) {
  return Direto(AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::ConsultarEvento(const std::string&, const std::string& AMSG) {
  return Direto(AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::ConsultarParam(const std::string&, const std::string& AMSG) {
  return Direto(AMSG);
}
std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::ObterDANFSE(const std::string&, const std::string& AMSG) {
  return Direto(AMSG);
}

std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::MontarEnvelope(const std::string& AMessage,
                                                                     const std::string& ASoapAction,
                                                                     const std::string& ASoapHeader,
                                                                     const std::vector<std::string>& ANamespaces) {
  if (FSoap) return TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  VincularHttpClient();
  CorpoAnsi = false;
  return AMessage;
}

std::string TOrvoNFSeXWebserviceISSDigitalAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  if (!FSoap) return AXml;
  return AplicarLimpeza(kLimpezaISSDigitalAPI, ExtrairConteudoBody(AXml), [](const std::string& t) { return t; });
}

// ---- The provider ----------------------------------------------------------------------------------

void TOrvoNFSeProviderISSDigitalAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "Id";
  g.QuebradeLinha = "|";
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  g.ServicosDisponibilizados.ConsultarSituacao = true;
  g.ServicosDisponibilizados.ConsultarLote = true;

  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarSituacao.InfElemento = m.ConsultarSituacao.DocElemento = "ConsultarStatusDps";
  m.ConsultarLote.InfElemento = m.ConsultarLote.DocElemento = "ConsultarDps";

  TConfigAssinar& a = ConfigAssinar();
  a.RpsGerarNFSe = a.EnviarEvento = a.ConsultarSituacao = a.ConsultarLote = true;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderISSDigitalAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::CriarComAjuste<TNFSeW_ISSDigitalAPIPropria>(
      *this, [](TNFSeW_PadraoNacional& w) { w.NomeDoPrestadorSempre = true; });
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderISSDigitalAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ISSDigitalAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSDigitalAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  const bool xml =
      AMetodo == TMetodo::tmConsultarSituacao || AMetodo == TMetodo::tmConsultarLote || AMetodo == TMetodo::tmGerar;
  return std::make_unique<TOrvoNFSeXWebserviceISSDigitalAPIPropria>(Owner(), AMetodo, url + Path, Method,
                                                                    xml ? "text/xml" : "application/json");
}

std::string TOrvoNFSeProviderISSDigitalAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerar) {
    Path.clear();
    Method = "POST";
    return NormalizarQuebraLinha(AXml, "");
  }
  if (AMetodo == TMetodo::tmEnviarEvento) {
    foundation::TOrvoJSONObject corpo;
    corpo.AddPair("pedidoRegistroEventoXmlGZipB64", NormalizarQuebraLinha(AXml, ""), true);
    Path = "/nfse/" + SegmentoDeCaminhoNFSe(Chave) + "/eventos";
    Method = "POST";
    return corpo.ToJSON();
  }
  return AXml;
}

// ---- The send ------------------------------------------------------------------------------------

void TOrvoNFSeProviderISSDigitalAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEmissao(Response);
  if (Response.Erros.Count() > 0) return;
  Path.clear();
  Method = "POST";
}

bool TOrvoNFSeProviderISSDigitalAPIPropria::AssinarDpsNoModo(TmodoEnvio AModo) {
  return (ConfigAssinar().Rps && (AModo == TmodoEnvio::meLoteAssincrono || AModo == TmodoEnvio::meLoteSincrono)) ||
         (ConfigAssinar().RpsGerarNFSe && AModo == TmodoEnvio::meUnitario);
}

void TOrvoNFSeProviderISSDigitalAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "erros", "erro");
    if (const rtl::TDateTime recebimento = DataHoraIsoDaResposta("<" + raiz->LocalName() + "/dhRecebimento>",
                                                                 Texto(raiz, "dhRecebimento"));
        recebimento != 0)
      Response.Data = recebimento;
    Response.Protocolo = Texto(raiz, "protocolo");
    Response.Situacao = Texto(raiz, "status");
    if (const TOrvoXmlNode* emissao = Filho(raiz, "emissao")) {
      Response.idRps = Texto(emissao, "idDps");
      Response.idNota = Texto(emissao, "chaveAcesso");
      Response.NumeroRps = Texto(emissao, "numeroDps");
      Response.SerieRps = Texto(emissao, "serieDps");
      Response.NumeroNota = Texto(emissao, "numeroNotaFiscal");
      Response.Link = Texto(emissao, "linkPdf");
      // The note's group answers only for an RPS this emission sent.
      if (!RpsDaRespostaEnviado(Owner(), Response, Response.NumeroRps, Response.SerieRps)) {
        Response.idNota.clear();
        Response.NumeroNota.clear();
        Response.Link.clear();
      }
    }
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

// ---- The status and DPS queries ------------------------------------------------------------------

bool TOrvoNFSeProviderISSDigitalAPIPropria::MontarConsultaDps(TNFSeWebserviceResponse& Response,
                                                               const std::string& ARaiz) {
  if (Response.Protocolo.empty()) {
    AdicionarErroProprio(Response, Cod101, Desc101);
    return false;
  }
  if (Response.NumeroLote.empty()) {
    AdicionarErroProprio(Response, Cod126, Desc126);
    return false;
  }
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const auto x = [](std::string_view v) { return foundation::TraduzirEntidadesXml(v); };
  Response.ArquivoEnvio = "<" + ARaiz + " xmlns=\"" + ConfigMsgDados().XmlRps.xmlns + "\" Id=\"" +
                          x(Response.NumeroLote) + "\"><CNPJ>" + foundation::FiltrarLetrasEDigitos(emitente.CNPJ) +
                          "</CNPJ><IM>" + foundation::FiltrarLetrasEDigitos(emitente.InscMun) + "</IM><Protocolo>" +
                          x(Response.Protocolo) + "</Protocolo></" + ARaiz + ">";
  Path.clear();
  Method = "POST";
  return true;
}

void TOrvoNFSeProviderISSDigitalAPIPropria::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  MontarConsultaDps(Response, "ConsultarStatusDps");
}

void TOrvoNFSeProviderISSDigitalAPIPropria::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  MontarConsultaDps(Response, "ConsultarDps");
}

void TOrvoNFSeProviderISSDigitalAPIPropria::LerRespostaConsultaDps(TNFSeWebserviceResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "infRetorno", "erro");
    Response.Situacao = Texto(Filho(raiz, "infRetorno"), "status");
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderISSDigitalAPIPropria::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  LerRespostaConsultaDps(Response);
}

void TOrvoNFSeProviderISSDigitalAPIPropria::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaConsultaDps(Response);
}

// ---- Reply messages --------------------------------------------------------------------------------

void TOrvoNFSeProviderISSDigitalAPIPropria::LerListaMensagens(const TOrvoXmlNode* RootNode,
                                                              TNFSeWebserviceResponse& Response,
                                                              const std::string& AListTag,
                                                              const std::string& AMessageTag) {
  if (!RootNode) return;
  LerMensagensComAvisoL000(RootNode, Response, AListTag, AMessageTag, {"codigo", "descricao", "correcao", "detalhe"});
  const TOrvoXmlNode* alertas = Filho(RootNode, "ListaMensagemAlertaRetorno");
  if (!alertas) return;
  dfe::TOrvoXmlNodeArray itens = alertas->Childrens().FindAllAnyNs(AMessageTag);
  if (itens.empty()) itens.push_back(const_cast<TOrvoXmlNode*>(alertas));
  for (const TOrvoXmlNode* item : itens) {
    const std::string texto = Texto(item, "descricao");
    if (texto.empty()) continue;
    auto* m = Response.Alertas.New();
    m->Codigo = Texto(item, "codigo");
    m->Descricao = texto;
    m->Correcao = Texto(item, "correcao");
  }
}

}  // namespace orvo::nfse
