// nfse/providers/abase/nfse_provider_abase_api.cpp — ABase's own national-layout API.
#include "nfse/providers/abase/nfse_provider_abase_api.h"

#include <exception>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_filesio.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {
namespace {

using dfe::resposta::Filho;
using dfe::resposta::Texto;

// A reply's clean-up after the Body is taken and a PDF set aside. A bare "&" left by the entity
// decoding is escaped again, so a description such as "Juros & multa" still reads.
constexpr TPassoLimpeza kLimpezaABaseAPI[] = {
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial},    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::TirarPrologo},         {TTipoPassoLimpeza::LimparPrefixos},
};

bool EnviaXmlABase(TMetodo AMetodo) { return AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento; }

// The send and batch replies: the messages, the time received, then what each reply adds.
template <class TResposta, class TLer>
void LerRespostaABase(TOrvoNFSeProviderABaseAPIPropria& AProvedor, TResposta& Response, TLer&& ALer) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    AProvedor.LerListaMensagens(raiz, Response, "Erros", "Erro");
    Response.Data = dfe::resposta::DataHora(raiz, "DataHoraRecebimento");
    ALer(raiz);
  });
}

}  // namespace

// ---- Client ----------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceABaseAPIPropria::ConsultarLote(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

void TOrvoNFSeXWebserviceABaseAPIPropria::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  AHeaderReq.Add("Authorization: Bearer " + Configuracoes().Geral().Emitente.WSChaveAcesso);
}

std::string TOrvoNFSeXWebserviceABaseAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  const std::string corpo = TOrvoNFSeXWebservice::ExtrairConteudoBody(AXml);
  if (foundation::PareceConteudoPdf(corpo)) return corpo;
  std::string xml = AplicarLimpeza(kLimpezaABaseAPI, corpo, [](const std::string& t) { return t; });
  if (xml.starts_with("<Erro>")) {
    // A bare error answer read as a list of one message, without code.
    xml = "<a><Erros><Erro><Codigo></Codigo><Descricao>" + RecortarElementoXml(xml, "Erro", false, false) +
          "</Descricao></Erro></Erros></a>";
  }
  return xml;
}

// ---- Provider ----------------------------------------------------------------------------------------

void TOrvoNFSeProviderABaseAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.ConsultaLote = true;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  g.ServicosDisponibilizados.EnviarEvento = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.Autenticacao.RequerChaveAcesso = true;
  ConfigSchemas().EnviarEvento = "pedRegEvento_v1.01.xsd";
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderABaseAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ABaseAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderABaseAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ABaseAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderABaseAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceABaseAPIPropria>(
      Owner(), AMetodo, url + Path, Method, EnviaXmlABase(AMetodo) ? "application/xml; charset=utf-8" : "application/json");
}

std::string TOrvoNFSeProviderABaseAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (!EnviaXmlABase(AMetodo)) return AXml;
  Path = AMetodo == TMetodo::tmGerar ? "/recepcionardps" : "/CancelarNfse";
  Method = "POST";
  return NormalizarQuebraLinha(AXml, "");
}

// ---- Emission and batch ------------------------------------------------------------------------------

void TOrvoNFSeProviderABaseAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaABase(*this, Response,
                   [&](const dfe::TOrvoXmlNode* raiz) { Response.Protocolo = Texto(raiz, "Protocolo"); });
}

void TOrvoNFSeProviderABaseAPIPropria::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  // The protocol percent-encoded: a value never changes which resource is reached.
  Path = "/consultarlotedps/" + SegmentoDeCaminhoNFSe(Response.Protocolo);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderABaseAPIPropria::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaABase(*this, Response,
                   [&](const dfe::TOrvoXmlNode* raiz) { Response.Situacao = Texto(raiz, "Situacao"); });
}

// ---- Note by DPS number --------------------------------------------------------------------------------

void TOrvoNFSeProviderABaseAPIPropria::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102}})) return;
  Path = "/consultarnfsedps/" + SegmentoDeCaminhoNFSe(Response.NumeroRps);
  Response.ArquivoEnvio = Path;
  Method = "GET";
}

void TOrvoNFSeProviderABaseAPIPropria::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaABase(*this, Response, [&](const dfe::TOrvoXmlNode* raiz) {
    Response.Situacao = Texto(raiz, "StatusProcessamento");
    Response.idNota = Texto(raiz, "ChaveAcesso");
    const std::string nfse = RecortarElementoXml(raiz->OuterXml(), "NFSe", true, true);
    if (nfse.empty()) return;
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(nfse);
    const dfe::TOrvoXmlNode* inf = Filho(documento.Root(), "infNFSe");
    if (!inf) throw dfe::EOrvoDFeException("NFS-e sem o grupo infNFSe");
    Response.NumeroNota = Texto(inf, "nNFSe");
    if (!Texto(inf, "dhProc").empty()) Response.Data = dfe::resposta::DataHora(inf, "dhProc");
    const std::string nDps = Texto(Filho(Filho(inf, "DPS"), "infDPS"), "nDPS");
    Response.SetXmlRetorno(nfse);
    TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByRps(nDps), XmlDoNoComNameSpaces(documento.Root()));
    if (nota) GravarArquivoNfse(*nota);
  });
}

// ---- Cancellation ----------------------------------------------------------------------------------------

void TOrvoNFSeProviderABaseAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEvento(Response);
  Path = "/CancelarNfse";
  Method = "POST";
}

void TOrvoNFSeProviderABaseAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  if (Response.ArquivoRetorno.find("<CancelarNfseResponse>") == std::string::npos) {
    TOrvoNFSeProviderPadraoNacional::LerRespostaEvento(Response);
    return;
  }
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    Response.Data = dfe::resposta::DataHora(raiz, "DataHoraRecebimento");
    const dfe::TOrvoXmlNode* erros = Filho(raiz, "Erros");
    if (!erros) return;
    for (const dfe::TOrvoXmlNode* erro : erros->Childrens()) {
      if (erro->LocalName() != "Erro") continue;
      AdicionarErroProprio(Response, Texto(erro, "Codigo"), Texto(erro, "Descricao"), Texto(erro, "Correcao"));
    }
  });
}

// ---- Messages ------------------------------------------------------------------------------------------

bool TOrvoNFSeProviderABaseAPIPropria::CodigoIndicaAlerta(const std::string& ACodigo, const std::string& ADescricao,
                                                          const std::string& ACorrecao) {
  return (!ADescricao.empty() || !ACorrecao.empty()) && ACodigo.find("L000") != std::string::npos;
}

bool TOrvoNFSeProviderABaseAPIPropria::CodigoIndicaErro(const std::string& ACodigo, const std::string& ADescricao,
                                                        const std::string& ACorrecao) {
  return (!ADescricao.empty() || !ACorrecao.empty()) && ACodigo.find("L000") == std::string::npos;
}

// One pass over the list: a second pass listing every error again among the alerts is not made.
void TOrvoNFSeProviderABaseAPIPropria::LerListaMensagens(const dfe::TOrvoXmlNode* RootNode,
                                                         TNFSeWebserviceResponse& Response,
                                                         const std::string& AListTag, const std::string& AMessageTag) {
  const dfe::TOrvoXmlNode* lista = Filho(RootNode, AListTag);
  if (!lista) return;
  const auto ler = [&](const dfe::TOrvoXmlNode* AMensagem) {
    const std::string codigo = Texto(AMensagem, "Codigo"), descricao = Texto(AMensagem, "Descricao");
    if (codigo.empty() && descricao.empty()) return;
    const std::string correcao = Texto(AMensagem, "Correcao");
    TNFSeEventoCollection* destino = CodigoIndicaAlerta(codigo, descricao, correcao) ? &Response.Alertas
                                     : CodigoIndicaErro(codigo, descricao, correcao) ? &Response.Erros
                                                                                     : nullptr;
    if (!destino) return;
    auto* item = destino->New();
    item->Codigo = codigo;
    item->Descricao = descricao;
    item->Correcao = correcao;
  };
  bool comMensagens = false;
  for (const dfe::TOrvoXmlNode* filho : lista->Childrens()) {
    if (filho->LocalName() != AMessageTag) continue;
    comMensagens = true;
    ler(filho);
  }
  if (!comMensagens) ler(lista);
}

}  // namespace orvo::nfse
