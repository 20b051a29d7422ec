// nfse/providers/issnet/nfse_provider_issnet_api.cpp — ISSNet's own API of the national standard:
// the DPS writer and reader, the SOAP client, the sends, the queries, the link query and the
// cancellation event.
#include "nfse/providers/issnet/nfse_provider_issnet_api.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/issnet/nfse_provider_issnet204.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

using dfe::resposta::Filho;
using dfe::resposta::Texto;

const std::string kAcaoBaseISSNetAPI = std::string(kNameSpaceNacionalISSNet) + "/";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSNetAPI() {
  static const TOperacaoCliente linhas[] = {
    ORVO_OPERACAO_ISSNET(tmRecepcionar, "RecepcionarLoteDps", "EnviarLoteDpsResposta"),
    ORVO_OPERACAO_ISSNET(tmRecepcionarSincrono, "RecepcionarLoteDpsSincrono", "EnviarLoteDpsSincronoResposta"),
    ORVO_OPERACAO_ISSNET(tmGerar, "GerarNfse", "GerarNfseResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarLote, "ConsultarLoteDps", "ConsultarLoteDpsResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarNFSePorRps, "ConsultarNfseDps", "ConsultarNfseDpsResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixaResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                            "ConsultarNfseServicoPrestadoResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado",
                            "ConsultarNfseServicoTomadoResposta"),
    ORVO_OPERACAO_ISSNET(tmConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta"),
    ORVO_OPERACAO_ISSNET(tmEnviarEvento, "CancelarNfse", "CancelarNfseResposta"),
  };
  return linhas;
}

// The answer decoded, then any ampersand it leaves bare (a link's query string) escaped again, so
// the reply still loads.
constexpr TPassoLimpeza kLimpezaISSNetAPI[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades}, {TTipoPassoLimpeza::EscaparEComercial},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},  {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::Renomear, "<br>", " "},
};

const TTabelaCliente kClienteISSNetAPI{OperacoesDoClienteISSNetAPI, kAcaoBaseISSNetAPI, kLimpezaISSNetAPI};

// The operations the national API serves with the national provider's requests.
bool OperacaoNacionalISSNet(TMetodo AMetodo) {
  return AMetodo == TMetodo::tmConsultarEvento || AMetodo == TMetodo::tmConsultarDFe ||
         AMetodo == TMetodo::tmConsultarParam || AMetodo == TMetodo::tmConsultarNFSePorChave ||
         AMetodo == TMetodo::tmObterDANFSE;
}

// The note of a "CompNfse": "Nfse", as ISSNet's published schema names it, or "NFSe", the
// national document's own name.
const dfe::TOrvoXmlNode* NfseDoComp(const dfe::TOrvoXmlNode* AComp) {
  const dfe::TOrvoXmlNode* nfse = Filho(AComp, "Nfse");
  return nfse ? nfse : Filho(AComp, "NFSe");
}

}  // namespace

// ---- Writer and reader -------------------------------------------------------------------------------

bool TNFSeW_ISSNetAPIPropria::GerarXml() {
  // ISSNet's homologation takes every test DPS under its own test city.
  if (Ambiente != dfe::TOrvoTipoAmbiente::taProducao) CodMunEmit = std::stoi(kMunicipioHomologacaoISSNet);
  FormatoDiscriminacao = TFormatoDiscriminacao::fdNenhum;
  return TNFSeW_PadraoNacional::GerarXml();
}

TNFSeWClass::TNode TNFSeW_ISSNetAPIPropria::GravarPrest() {
  const TIdentificacao& id = NFSe->Prestador.IdentificacaoPrestador;
  TNode no = NovoElemento("prest");
  no->AppendChild(IncluirCNPJCPF("#1", "#1", id.CpfCnpj, true, true));
  no->AppendChild(GerarCampo(TOrvoTipoCampo::tcStr, "#1", "CAEPF", 1, 14, 0, id.CAEPF));
  no->AppendChild(GerarCampo(TOrvoTipoCampo::tcStr, "#1", "IM", 1, 15, 0, id.InscricaoMunicipal));
  no->AppendChild(GravarRegTrib());
  return no;
}

namespace {
constexpr TPassoLimpeza kLimpezaLeituraISSNetAPI[] = {
    {TTipoPassoLimpeza::RenomearSemCaixa, "<br/>", " "}, {TTipoPassoLimpeza::RenomearSemCaixa, "<br>", " "},
    {TTipoPassoLimpeza::Renomear, " & ", " &amp; "},     {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::TirarPrologo},                   {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};
}  // namespace

void AjustarLeituraISSNetAPIPropria(TNFSeR_PadraoNacional& ALeitor) { ALeitor.LimpezaDepois = kLimpezaLeituraISSNetAPI; }

// ---- Client --------------------------------------------------------------------------------------------

TOrvoNFSeXWebserviceISSNetAPIPropria::TOrvoNFSeXWebserviceISSNetAPIPropria(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                           const std::string& AURL,
                                                                           const std::string& AMethod,
                                                                           const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteISSNetAPI,
                                   " xmlns:nfse=\"" + std::string(kNameSpaceNacionalISSNet) + "\"") {}

std::string TOrvoNFSeXWebserviceISSNetAPIPropria::ElementoDaOperacao(const TOperacaoCliente& AOperacao,
                                                                     const std::string& ADeclaracao,
                                                                     const std::string& ACabecalho,
                                                                     const std::string& AMensagem) {
  return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, foundation::TirarPrologoXml(AMensagem));
}

std::string TOrvoNFSeXWebserviceISSNetAPIPropria::EnviarEvento(const std::string& ACabecalho, const std::string& AMSG) {
  const TOperacaoCliente* op = OperacaoDaTabela(kClienteISSNetAPI, TMetodo::tmEnviarEvento);
  MsgOrig = foundation::TirarPrologoXml(AMSG);
  std::vector<std::string> tags(op->TagsResposta.begin(), op->TagsResposta.end());
  return EnviarRequisicao(kAcaoBaseISSNetAPI + std::string(op->Acao), ElementoDaOperacao(*op, "", ACabecalho, AMSG),
                          tags, {NameSpace().substr(1)});
}

std::string TOrvoNFSeXWebserviceISSNetAPIPropria::EnviarComoEsta(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}

std::string TOrvoNFSeXWebserviceISSNetAPIPropria::ConsultarNFSePorChave(const std::string&, const std::string& M) {
  return EnviarComoEsta(M);
}
std::string TOrvoNFSeXWebserviceISSNetAPIPropria::ConsultarDFe(const std::string&, const std::string& M) {
  return EnviarComoEsta(M);
}
std::string TOrvoNFSeXWebserviceISSNetAPIPropria::ConsultarEvento(const std::string&, const std::string& M) {
  return EnviarComoEsta(M);
}
std::string TOrvoNFSeXWebserviceISSNetAPIPropria::ConsultarParam(const std::string&, const std::string& M) {
  return EnviarComoEsta(M);
}
std::string TOrvoNFSeXWebserviceISSNetAPIPropria::ObterDANFSE(const std::string&, const std::string& M) {
  return EnviarComoEsta(M);
}

std::string TOrvoNFSeXWebserviceISSNetAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  const std::string xml = foundation::RemoverBomUtf8(AXml);
  if (xml.empty()) return xml;
  return TOrvoNFSeXWebserviceTabelado::TratarXmlRetornado(xml);
}

// ---- Provider: set-up and transport -----------------------------------------------------------------

void TOrvoNFSeProviderISSNetAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Layout = TLayout::loPadraoNacional;
  g.ConsultaLote = false;
  g.QuebradeLinha = "|";
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.EnviarLoteSincrono = true;
  g.Particularidades.AtendeReformaTributaria = true;
  const std::string versao = VersaoNFSeParaStr(g.Versao);
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = versao;
  ws.AtribVerLote = "versao";
  UsarNameSpaceUnico(kNameSpaceNacionalISSNet);
  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = false;
  m.DadosCabecalho = MontarCabecalho();
  m.LoteRpsSincrono.DocElemento = "EnviarLoteDpsSincronoEnvio";
  m.LoteRps.DocElemento = "EnviarLoteDpsEnvio";
  m.ConsultarLote.DocElemento = "ConsultarLoteDpsEnvio";
  m.ConsultarNFSeRps.DocElemento = "ConsultarNfseDpsEnvio";
  m.ConsultarNFSe.DocElemento = "ConsultarNfseEnvio";
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseFaixaEnvio";
  m.ConsultarNFSeServicoPrestado.DocElemento = "ConsultarNfseServicoPrestadoEnvio";
  m.ConsultarNFSeServicoTomado.DocElemento = "ConsultarNfseServicoTomadoEnvio";
  m.ConsultarLinkNFSe.DocElemento = "ConsultarUrlNfseEnvio";
  m.CancelarNFSe.DocElemento = "Pedido";
  m.CancelarNFSe.InfElemento = "InfPedidoCancelamento";
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.RpsGerarNFSe = a.EnviarEvento = true;
  UsarSchemaUnico("schema_v101-ISSNet.xsd");
  ConfigSchemas().Validar = true;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderISSNetAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ISSNetAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderISSNetAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = CriarLeitorDaLinha<TNFSeR_PadraoNacional>(*this, &AjustarLeituraISSNetAPIPropria);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSNetAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  if (OperacaoNacionalISSNet(AMetodo))
    return std::make_unique<TOrvoNFSeXWebserviceISSNetAPIPropria>(Owner(), AMetodo, url + Path, Method,
                                                                  "application/json");
  Path.clear();
  Method = "POST";
  return std::make_unique<TOrvoNFSeXWebserviceISSNetAPIPropria>(Owner(), AMetodo, url, Method, "text/xml");
}

std::string TOrvoNFSeProviderISSNetAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento)
    return foundation::TrocarQuebrasDeLinha(AXml, "");
  return AXml;
}

std::string TOrvoNFSeProviderISSNetAPIPropria::AjustarTagRps(const std::string& AXml) {
  return "<DPS versao=\"1.01\">" + RecortarElementoXml(AXml, "DPS", false, false) + "</DPS>";
}

std::string TOrvoNFSeProviderISSNetAPIPropria::MontarTagCNPJCPF(const std::string& ADocumento) {
  const std::string digitos = foundation::FiltrarDigitos(ADocumento);
  if (digitos.empty()) return "";
  return digitos.size() == 14 ? "<CNPJ>" + digitos + "</CNPJ>" : "<CPF>" + digitos + "</CPF>";
}

std::string TOrvoNFSeProviderISSNetAPIPropria::MontarTagIM(const std::string& AInscricao) {
  return AInscricao.empty() ? "" : ElementoComValor("IM", AInscricao);
}

std::string TOrvoNFSeProviderISSNetAPIPropria::GrupoDaParte(const std::string& AGrupo, const std::string& ADocumento,
                                                            const std::string& AInscricao) {
  const std::string documento = MontarTagCNPJCPF(ADocumento);
  if (documento.empty()) return "";
  return "<" + AGrupo + ">" + documento + MontarTagIM(AInscricao) + "</" + AGrupo + ">";
}

std::string TOrvoNFSeProviderISSNetAPIPropria::GrupoDoEmitente(const std::string& AGrupo) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return "<" + AGrupo + ">" + MontarTagCNPJCPF(emitente.CNPJ) + MontarTagIM(emitente.InscMun) + "</" + AGrupo + ">";
}

std::string TOrvoNFSeProviderISSNetAPIPropria::Mensagem(const std::string& AEnvio, const std::string& AConteudo) const {
  return "<" + AEnvio + " xmlns=\"" + std::string(kNameSpaceNacionalISSNet) + "\">" + AConteudo + "</" + AEnvio + ">";
}

// ---- Reply messages ------------------------------------------------------------------------------------

void TOrvoNFSeProviderISSNetAPIPropria::LerListaMensagens(const dfe::TOrvoXmlNode* RootNode,
                                                          TNFSeWebserviceResponse& Response,
                                                          const std::string& AListTag, const std::string& AMessageTag) {
  if (!RootNode) return;
  const auto itensDe = [&](const dfe::TOrvoXmlNode* lista) {
    dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs(AMessageTag);
    if (itens.empty()) itens.push_back(const_cast<dfe::TOrvoXmlNode*>(lista));
    return itens;
  };
  if (const dfe::TOrvoXmlNode* lista = Filho(RootNode, AListTag)) {
    for (const dfe::TOrvoXmlNode* item : itensDe(lista)) {
      const std::string codigo = Texto(item, "Codigo"), texto = Texto(item, "Mensagem"),
                        correcao = Texto(item, "Correcao");
      if (texto.empty() && correcao.empty()) continue;
      TNFSeEventoCollectionItem& m =
          codigo.find("L000") != std::string::npos ? *Response.Alertas.New() : *Response.Erros.New();
      m.Codigo = codigo;
      m.Descricao = texto;
      m.Correcao = correcao;
    }
  }
  if (const dfe::TOrvoXmlNode* alertas = Filho(RootNode, "ListaMensagemAlertaRetorno")) {
    for (const dfe::TOrvoXmlNode* item : itensDe(alertas)) {
      const std::string texto = Texto(item, "Mensagem");
      if (texto.empty()) continue;
      TNFSeEventoCollectionItem& a = *Response.Alertas.New();
      a.Codigo = Texto(item, "Codigo");
      a.Descricao = texto;
      a.Correcao = Texto(item, "Correcao");
    }
  }
}

// ---- Sending DPS ----------------------------------------------------------------------------------------

void TOrvoNFSeProviderISSNetAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  // The own layout's batch (its checks, each DPS signed as the mode asks and made a plain start
  // tag), not the national API's JSON.
  TOrvoNFSeProviderProprio::MontarPedidoEmissao(Response);
}

void TOrvoNFSeProviderISSNetAPIPropria::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response,
                                                              TNFSeParamsResponse& Params) {
  const TmodoEnvio modo = Response.ModoEnvio;
  const std::string dps = foundation::TrocarQuebrasDeLinha(Params.Xml, "");
  std::string conteudo = dps;
  if (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono || modo == TmodoEnvio::meTeste)
    conteudo = "<LoteDps" + Params.NameSpace2 + Params.IdAttr + Params.Versao + ">" +
               ElementoComValor("NumeroLote", Response.NumeroLote) + GrupoDoEmitente("Prestador") +
               ElementoComValor("QuantidadeDps", std::to_string(Owner().NotasFiscais().Count())) + "<ListaDps>" + dps +
               "</ListaDps></LoteDps>";
  Response.ArquivoEnvio = "<" + Params.TagEnvio + Params.NameSpace + ">" + conteudo + "</" + Params.TagEnvio + ">";
}

void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    LerListaMensagens(raiz, Response, "ListaMensagemRetornoLote", "MensagemRetorno");
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", TOrvoTipoCampo::tcDatHor);
    Response.Protocolo = Texto(raiz, "Protocolo");
    Response.Situacao = Texto(raiz, "status");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (Response.ModoEnvio != TmodoEnvio::meLoteSincrono && Response.ModoEnvio != TmodoEnvio::meUnitario) return;
    // Without the list, "X202" only when the city gave no error of its own.
    const dfe::TOrvoXmlNodeArray comps = CompNfseDaLista(raiz, Response, Response.Erros.Count() == 0);
    bool lida = false;
    for (const dfe::TOrvoXmlNode* comp : comps) {
      const dfe::TOrvoXmlNode* nfse = NfseDoComp(comp);
      const dfe::TOrvoXmlNode* inf = Filho(nfse, "infNFSe");
      // An item without a note the reader knows ends the list; before any note, no note was issued.
      if (!inf) {
        if (!lida) AdicionarErroProprio(Response, Cod203, Desc203);
        break;
      }
      lida = true;
      std::string codigo = Texto(inf, "nDFSe");
      if (codigo.empty()) codigo = Texto(inf, "cVerif");
      const dfe::TOrvoXmlNode* infDps = Filho(Filho(inf, "DPS"), "infDPS");
      const TNfseRetornadaAbrasf nota{Texto(inf, "nNFSe"), codigo, Texto(infDps, "nDPS"), Texto(infDps, "serie"),
                                      dfe::resposta::DataHora(inf, "dhProc", TOrvoTipoCampo::tcDatHor), "infDPS/nDPS"};
      Response.Data = nota.Data;
      GuardarNfseRetornadaAbrasf(*this, Owner().NotasFiscais(), nota, nfse, Response);
    }
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

// ---- Queries by batch and by DPS -------------------------------------------------------------------------

dfe::TOrvoXmlNodeArray TOrvoNFSeProviderISSNetAPIPropria::CompNfseDaLista(const dfe::TOrvoXmlNode* ARaiz,
                                                                        TNFSeWebserviceResponse& Response,
                                                                        bool ASemListaX202) {
  const dfe::TOrvoXmlNode* lista = Filho(ARaiz, "ListaNfse");
  if (!lista) {
    if (ASemListaX202) AdicionarErroProprio(Response, Cod202, Desc202);
    return {};
  }
  LerListaMensagens(lista, Response, "ListaMensagemRetorno", "MensagemRetorno");
  dfe::TOrvoXmlNodeArray comps = lista->Childrens().FindAllAnyNs("CompNfse");
  if (comps.empty()) AdicionarErroProprio(Response, Cod203, Desc203);
  return comps;
}

bool TOrvoNFSeProviderISSNetAPIPropria::LerIdentificacaoNfse(const dfe::TOrvoXmlNode* ANfse,
                                                             TNFSeWebserviceResponse& Response, bool AExigirInfDps) {
  const dfe::TOrvoXmlNode* inf = Filho(ANfse, "infNFSe");
  if (!inf) return false;
  const dfe::TOrvoXmlNode* dps = Filho(inf, "DPS");
  const dfe::TOrvoXmlNode* infDps = Filho(dps, "infDPS");
  if (AExigirInfDps && dps && !infDps) return false;
  const TNfseRetornadaAbrasf nota{Texto(inf, "nNFSe"), "", Texto(infDps, "nDPS"), Texto(infDps, "serie"),
                                  dfe::resposta::DataHora(inf, "dhProc", TOrvoTipoCampo::tcDatHor), "infDPS/nDPS"};
  Response.Data = nota.Data;
  GuardarNfseRetornadaAbrasf(*this, Owner().NotasFiscais(), nota, ANfse, Response);
  return true;
}

void TOrvoNFSeProviderISSNetAPIPropria::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.Protocolo.empty(), Cod101, Desc101}})) return;
  std::string corpo = GrupoDoEmitente("Prestador") + ElementoComValor("Protocolo", Response.Protocolo);
  if (ConfigMsgDados().UsarNumLoteConsLote) corpo += ElementoComValor("NumeroLote", Response.NumeroLote);
  Response.ArquivoEnvio = Mensagem(ConfigMsgDados().ConsultarLote.DocElemento, corpo);
}

void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  Response.Situacao = "3";
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    if (const std::string situacao = Texto(raiz, "Situacao"); !situacao.empty()) Response.Situacao = situacao;
    const dfe::TOrvoXmlNodeArray comps = CompNfseDaLista(raiz, Response, true);
    for (const dfe::TOrvoXmlNode* comp : comps) {
      if (!LerIdentificacaoNfse(NfseDoComp(comp), Response, false)) {
        AdicionarErroProprio(Response, Cod203, Desc203);
        return;
      }
      Response.Situacao = "4";
    }
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderISSNetAPIPropria::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102}})) return;
  Response.ArquivoEnvio = Mensagem(ConfigMsgDados().ConsultarNFSeRps.DocElemento,
                                   "<IdentificacaoDps>" + ElementoComValor("NumDPS", Response.NumeroRps) +
                                       ElementoComValor("SerieDPS", Response.SerieRps) + "</IdentificacaoDps>" +
                                       GrupoDoEmitente("Prestador"));
}

void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TOrvoXmlNode* lista = Filho(raiz, "ListaNfse");
    const dfe::TOrvoXmlNode* comp = Filho(lista ? lista : raiz, "CompNfse");
    const dfe::TOrvoXmlNode* nfse = NfseDoComp(comp);
    if (!nfse) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    const dfe::TOrvoXmlNode* inf = Filho(nfse, "infNFSe");
    if (!inf) return;
    const dfe::TOrvoXmlNode* dps = Filho(inf, "DPS");
    const dfe::TOrvoXmlNode* infDps = Filho(dps, "infDPS");
    Response.NumeroNota = Texto(inf, "nNFSe");
    Response.Data = dfe::resposta::DataHora(inf, "dhProc", TOrvoTipoCampo::tcDatHor);
    if (dps && !infDps) return;
    const TNfseRetornadaAbrasf nota{Response.NumeroNota, "", Texto(infDps, "nDPS"), Texto(infDps, "serie"),
                                    Response.Data, "infDPS/nDPS"};
    // The note is the national NFS-e the item carries, as the send keeps it.
    GuardarNfseRetornadaAbrasf(*this, Owner().NotasFiscais(), nota, nfse, Response);
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

// ---- Range and services queries ---------------------------------------------------------------------------

std::string TOrvoNFSeProviderISSNetAPIPropria::CorpoDosServicos(const TInfConsultaNFSe& AInf, bool AComPrestador) {
  std::string corpo;
  if (const std::string numero = foundation::FiltrarDigitos(AInf.NumeroIniNFSe); !numero.empty())
    corpo += "<NumeroNfse>" + numero + "</NumeroNfse>";
  if (AInf.DataInicial > 0 && AInf.DataFinal > 0)
    corpo += PeriodoISSNet(AInf.tpPeriodo == TtpPeriodo::tpCompetencia ? "PeriodoCompetencia" : "PeriodoEmissao",
                              AInf.DataInicial, AInf.DataFinal);
  if (AComPrestador) corpo += GrupoDaParte("Prestador", AInf.CNPJPrestador, AInf.IMPrestador);
  return corpo + GrupoDaParte("Tomador", AInf.CNPJTomador, AInf.IMTomador) +
         GrupoDaParte("Intermediario", AInf.CNPJInter, AInf.IMInter);
}

void TOrvoNFSeProviderISSNetAPIPropria::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  const std::string inicial = foundation::FiltrarDigitos(inf.NumeroIniNFSe);
  const std::string final = foundation::FiltrarDigitos(inf.NumeroFinNFSe);
  std::string faixa = "<NumeroNfseInicial>" + inicial + "</NumeroNfseInicial>";
  if (final != inicial || ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal)
    faixa += "<NumeroNfseFinal>" + final + "</NumeroNfseFinal>";
  Response.ArquivoEnvio = Mensagem(ConfigMsgDados().ConsultarNFSePorFaixa.DocElemento,
                                   GrupoDoEmitente("Prestador") + "<Faixa>" + faixa + "</Faixa>" +
                                       ElementoComValor("Pagina", std::to_string(inf.Pagina)));
}

void TOrvoNFSeProviderISSNetAPIPropria::MontarPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado;
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  Response.ArquivoEnvio = Mensagem(ConfigMsgDados().ConsultarNFSeServicoPrestado.DocElemento,
                                   GrupoDoEmitente("Prestador") + CorpoDosServicos(inf, false) +
                                       ElementoComValor("Pagina", std::to_string(inf.Pagina)));
}

void TOrvoNFSeProviderISSNetAPIPropria::MontarPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  Response.ArquivoEnvio = Mensagem(ConfigMsgDados().ConsultarNFSeServicoTomado.DocElemento,
                                   GrupoDoEmitente("Consulente") + CorpoDosServicos(inf, true) +
                                       ElementoComValor("Pagina", std::to_string(inf.Pagina)));
}

void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaDaLista(TNFSeConsultaNFSeResponse& Response) {
  // The notes become the NFS-e the query returns.
  Owner().NotasFiscais().Clear();
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TOrvoXmlNodeArray comps = CompNfseDaLista(raiz, Response, true);
    for (const dfe::TOrvoXmlNode* comp : comps) {
      const dfe::TOrvoXmlNode* nfse = NfseDoComp(comp);
      if (!nfse) break;
      if (!LerIdentificacaoNfse(nfse, Response, true)) {
        AdicionarErroProprio(Response, Cod203, Desc203);
        return;
      }
    }
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaDaLista(Response);
}
void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaDaLista(Response);
}
void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaDaLista(Response);
}

// ---- Link query -------------------------------------------------------------------------------------------

void TOrvoNFSeProviderISSNetAPIPropria::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  const TInfConsultaLinkNFSe& inf = Response.InfConsultaLinkNFSe();
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  if (!ConferirConsultaLinkISSNet(emitente.CNPJ, emitente.InscMun, Response)) return;
  std::string seletor;
  if (!inf.NumeroNFSe.empty()) {
    seletor = ElementoComValor("NumeroNfse", inf.NumeroNFSe);
  } else if (inf.DtEmissao != 0) {
    seletor = PeriodoISSNet("PeriodoEmissao", inf.DtEmissao, inf.DtEmissao);
  } else if (inf.Competencia != 0) {
    const auto [inicio, fim] = PeriodoDaCompetenciaISSNet(inf.Competencia, rtl::Date());
    seletor = PeriodoISSNet("PeriodoCompetencia", inicio, fim);
  }
  Response.ArquivoEnvio = Mensagem(ConfigMsgDados().ConsultarLinkNFSe.DocElemento,
                                   GrupoDoEmitente("Prestador") + seletor +
                                       ElementoComValor("Pagina", std::to_string(inf.Pagina)));
}

void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  LerLinksISSNet(Response, {"nDFSe", "IdentificacaoDps", "NumDPS", "SerieDPS"}, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
  });
}

// ---- Cancellation event -----------------------------------------------------------------------------------

void TOrvoNFSeProviderISSNetAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  if (!ConferirPedido(Response, {{Response.InfEvento.pedRegEvento.chNFSe.empty(), Cod004, Desc004}})) return;
  // The national request (its Id, number, every text escaped), in ISSNet's message.
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEvento(Response);
  if (Response.Erros.Count() > 0) return;
  std::string pedido = foundation::TirarPrologoXml(Response.ArquivoEnvio);
  const std::string declaracao = " xmlns=\"" + ConfigMsgDados().EnviarEvento.xmlns + "\"";
  if (const size_t p = pedido.find(declaracao); p != std::string::npos && p < pedido.find('>'))
    pedido.erase(p, declaracao.size());
  Response.ArquivoEnvio = foundation::TrocarQuebrasDeLinha(
      foundation::GarantirXmlUtf8(Mensagem("CancelarNfseEnvio", pedido)), "");
  Response.PathNome =
      GravarArquivoEvento(Response.InfEvento.pedRegEvento.ID + "-pedRegEvento", Response.ArquivoEnvio);
}

void TOrvoNFSeProviderISSNetAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TOrvoXmlNode* evento = Filho(raiz, "Evento");
    if (!evento) {
      AdicionarErroProprio(Response, Cod211, Desc211);
      return;
    }
    const dfe::TOrvoXmlNode* inf = Filho(evento, "infEvento");
    if (!inf) return;
    // The document is named by the event's Id (of "infEvento", else of "Evento"), else by the
    // note's key: one cancellation never overwrites another's.
    std::string id = dfe::resposta::Atributo(inf, "Id");
    if (id.empty()) id = dfe::resposta::Atributo(evento, "Id");
    id = foundation::FiltrarLetrasEDigitos(id);
    // An Id ("EVT", the note's key, the event's code and sequence) of another note is no event of
    // the one asked for.
    const std::string pedida = foundation::FiltrarDigitos(Response.InfEvento.pedRegEvento.chNFSe);
    const std::string digitos = foundation::FiltrarDigitos(id);
    if (!digitos.empty() && !pedida.empty() && !digitos.starts_with(pedida)) {
      AdicionarErroProprio(Response, Cod211,
                           std::string(Desc211) + " A resposta traz o evento " + id + ", não o da NFS-e " +
                               Response.InfEvento.pedRegEvento.chNFSe + " pedida.");
      return;
    }
    if (id.empty()) id = foundation::FiltrarLetrasEDigitos(Chave);
    Response.idEvento = id;
    Response.DataCanc = dfe::resposta::DataHora(evento, "dhProc", TOrvoTipoCampo::tcDatHor);
    Response.NumeroNota = Texto(evento, "nDFe");
    if (Response.DataCanc > 0) {
      Response.Situacao = "Cancelado";
      Response.PathNome = GravarArquivoCancelamento(id + "-procCancNFSe", Response.ArquivoRetorno);
    } else {
      // The event without its processing date registers nothing.
      Response.Situacao.clear();
      if (Response.Erros.Count() == 0)
        AdicionarErroProprio(Response, Cod211,
                             std::string(Desc211) + " A resposta não traz a data do processamento (dhProc).");
    }
    Response.Sucesso = Response.DataCanc > 0 && Response.Erros.Count() == 0;
  });
}

}  // namespace orvo::nfse
