// nfse/providers/betha/nfse_provider_betha_api.cpp — Betha's own DPS service.
#include "nfse/providers/betha/nfse_provider_betha_api.h"

#include <exception>
#include <regex>

#include "dfe/exceptions.h"
#include "dfe/xml/xml_base.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/codes/pais_moeda.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

const std::string kNsMensagensBetha = std::string(kBethaBase) + "/e-nota-dps";
const std::string kAcaoBetha = std::string(kBethaBase) + "/e-nota-dps-service/";

void AnexarBetha(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

void ErroBetha(TNFSeWebserviceResponse& Response, const std::string& ACodigo, const std::string& ADescricao) {
  auto* m = Response.Erros.New();
  m->Codigo = ACodigo;
  m->Descricao = ADescricao;
}

void ExcecaoBetha(TNFSeWebserviceResponse& Response, const std::exception& E) {
  ErroBetha(Response, Cod999, DescricaoDaFalhaDoServico(E));
}

const dfe::TOrvoXmlNode* FilhoBetha(const dfe::TOrvoXmlNode* ANo, std::string_view ANome) {
  return ANo ? ANo->Childrens().FindAnyNs(ANome) : nullptr;
}

std::string TextoBetha(const dfe::TOrvoXmlNode* ANo, std::string_view ANome) {
  const dfe::TOrvoXmlNode* filho = FilhoBetha(ANo, ANome);
  return filho ? rtl::Trim(filho->Content()) : std::string();
}

// A date-time of the reply; 0 when absent, a text that is none raising naming the element.
rtl::TDateTime DataHoraBetha(const dfe::TOrvoXmlNode* ANo, std::string_view ANome) {
  return DataHoraIsoDaResposta("<" + (ANo ? ANo->LocalName() + "/" : std::string()) + std::string(ANome) + ">",
                               TextoBetha(ANo, ANome));
}

// The "emissao" group of an emission or status reply.
void LerEmissaoBetha(const dfe::TOrvoXmlNode* ANo, TNFSeWebserviceResponse& Response) {
  const dfe::TOrvoXmlNode* emissao = FilhoBetha(ANo, "emissao");
  if (!emissao) return;
  Response.idRps = TextoBetha(emissao, "idDps");
  Response.idNota = TextoBetha(emissao, "chaveAcesso");
  Response.NumeroRps = TextoBetha(emissao, "numeroDps");
  Response.SerieRps = TextoBetha(emissao, "serieDps");
  Response.NumeroNota = TextoBetha(emissao, "numeroNotaFiscal");
  Response.Link = TextoBetha(emissao, "linkPdf");
}

}  // namespace

// ---- Writer -------------------------------------------------------------------------------------

void TNFSeW_BethaAPIPropria::AjustarOpcoesGravacao() {
  TNFSeW_PadraoNacional::AjustarOpcoesGravacao();
  PrefixoPadrao = "dps";
  GerargReeRepRes = false;
  // Betha's gIBSCBS has neither the regular taxation nor the deferral group.
  GerarTribRegular = false;
  GerargDif = false;
}

TNFSeWClass::TNode TNFSeW_BethaAPIPropria::GravarPrest() {
  const TDadosPrestador& p = NFSe->Prestador;
  const bool emitente = NFSe->tpEmit == TtpEmit::tePrestador;
  TNode no = NovoElemento("prest");
  GravarIdentificacao(*no, p.IdentificacaoPrestador);
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "CAEPF", 1, 14, 0, p.IdentificacaoPrestador.CAEPF));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "IM", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal));
  if (!emitente) {
    AnexarBetha(*no, GerarCampo(tcStr, "#1", "xNome", 1, 300, 0, p.RazaoSocial));
    AnexarBetha(*no, GerarCampo(tcStr, "#1", "xFant", 1, 300, 0, p.NomeFantasia));
    const TEndereco& e = p.Endereco;
    if (!e.Endereco.empty()) {
      TNode end = NovoElemento("end");
      if (!e.CodigoMunicipio.empty()) {
        if (!e.CEP.empty()) AnexarBetha(*end, NovoEndNac(e));
      } else {
        AnexarBetha(*end, NovoEndExt(e, true));
      }
      GravarRua(*end, e);
      AnexarBetha(*no, std::move(end));
    }
  }
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "fone", 6, 20, 0, p.Contato.Telefone));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "email", 1, 80, 0, p.Contato.Email));
  AnexarBetha(*no, GravarRegTrib());
  return no;
}

TNFSeWClass::TNode TNFSeW_BethaAPIPropria::GravarObra() {
  const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  if (c.CodigoObra.empty() && c.Cib <= 0 && c.Endereco.CEP.empty()) return nullptr;
  TNode no = NovoElemento("obra");
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "inscImobFisc", 1, 30, 0, c.inscImobFisc));
  if (!c.CodigoObra.empty()) {
    AnexarBetha(*no, GerarCampo(tcStr, "#1", "cObra", 1, 30, 1, c.CodigoObra));
  } else if (c.Cib > 0) {
    AnexarBetha(*no, GerarCampo(tcStr, "#1", "cCIB", 1, 8, 1, foundation::NumeroComZeros(c.Cib, 8)));
  }
  const int pais = c.Endereco.CodigoPais;
  AnexarBetha(*no, GravarEnderecoSimples(c.Endereco, pais != 0 && pais != 1058));
  return no;
}

TNFSeWClass::TNode TNFSeW_BethaAPIPropria::GravarEndExt() {
  const TEndereco& e = NFSe->ConstrucaoCivil.Endereco;
  TNode ext = NovoElemento("endExt");
  AnexarBetha(*ext, GerarCampo(tcStr, "#1", "cPais", 1, 200, 1, e.xPais));
  AnexarBetha(*ext, GerarCampo(tcStr, "#1", "cEndPost", 1, 11, 1, e.CEP));
  AnexarBetha(*ext, GerarCampo(tcStr, "#1", "xCidade", 1, 60, 1, e.xMunicipio));
  AnexarBetha(*ext, GerarCampo(tcStr, "#1", "xEstProvReg", 1, 60, 1, e.UF));
  return ext;
}

TNFSeWClass::TNode TNFSeW_BethaAPIPropria::GravarFornec(int Indice) {
  const TInfoPessoa& f = NFSe->Servico.Valores.DocDeducao.Items(Indice)->fornec;
  if (f.RazaoSocial.empty()) return nullptr;
  TNode no = NovoElemento("fornec");
  GravarIdentificacao(*no, f.Identificacao);
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "CAEPF", 1, 14, 0, f.Identificacao.CAEPF));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "IM", 1, 15, 0, f.Identificacao.InscricaoMunicipal));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "xNome", 1, 300, 1, f.RazaoSocial));
  AnexarBetha(*no, GravarEnderecoParte(f.Endereco));
  return no;
}

TNFSeWClass::TNode TNFSeW_BethaAPIPropria::GravarTribMun() {
  const TtribMun& t = NFSe->Servico.Valores.tribMun;
  TNode no = NovoElemento("tribMun");
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "tribISSQN", 1, 1, 1, tribISSQNParaStr(t.tribISSQN)));
  if (t.cPaisResult > 0) {
    AnexarBetha(*no, GerarCampo(tcStr, "#1", "cPaisResult", 2, 2, 0, CodigoBacenParaSiglaPais(t.cPaisResult)));
  }
  AnexarBetha(*no, GravarBM());
  AnexarBetha(*no, GravarExigSusp());
  if (t.tribISSQN == TtribISSQN::tiImunidade) {
    AnexarBetha(*no, GerarCampo(tcStr, "#1", "tpImunidade", 1, 1, 0, tpImunidadeParaStr(t.tpImunidade)));
  }
  AnexarBetha(*no, GerarCampo(tcDe2, "#1", "pAliq", 1, 3, 0, t.pAliq));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "tpRetISSQN", 2, 2, 1, tpRetISSQNParaStr(t.tpRetISSQN)));
  return no;
}

TNFSeWClass::TNode TNFSeW_BethaAPIPropria::GravarIBSCBS(const TIBSCBSDPS& IBSCBS) {
  TNode no = NovoElemento(TagIBSCBS);
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "finNFSe", 1, 1, NrOcorrfinNFSe, finNFSeParaStr(IBSCBS.finNFSe)));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "indFinal", 1, 1, NrOcorrindFinal, indFinalParaStr(IBSCBS.indFinal)));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "cIndOp", 6, 6, NrOcorrcIndOp, IBSCBS.cIndOp));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "tpEnteGov", 1, 1, 0, dfe::TpEnteGovParaTexto(IBSCBS.tpEnteGov)));
  AnexarBetha(*no, GerarCampo(tcStr, "#1", "indPessoas", 1, 1, NrOcorrindDest, indDestParaStr(IBSCBS.indDest)));
  if (!IBSCBS.dest.xNome.empty() && GerarDest) AnexarBetha(*no, GravarDest(IBSCBS.dest));
  AnexarBetha(*no, GravarValoresIBSCBS(IBSCBS.valores));
  return no;
}

// ---- Reader -------------------------------------------------------------------------------------

void AjustarLeituraBethaAPIPropria(TNFSeR_BethaAPIPropria& ALeitor) {
  ALeitor.ExtrairIBSCBSDaCidade = [](TNFSeR_PadraoNacional& l, TNFSeR_PadraoNacional::TNode ANode,
                                     TIBSCBSDPS& IBSCBS) {
    if (!ANode) return;
    // Both codes are converted whatever their text: a group without one cannot be read.
    IBSCBS.finNFSe = StrParafinNFSe(l.Texto(ANode, "finNFSe"));
    IBSCBS.indFinal = StrParaindFinal(l.Texto(ANode, "indFinal"));
    IBSCBS.cIndOp = l.Texto(ANode, "cIndOp");
    IBSCBS.tpEnteGov = dfe::TextoParaTpEnteGov(l.Texto(ANode, "tpEnteGov"));
    IBSCBS.indDest = StrParaindDest(l.Texto(ANode, "indPessoas"));
    l.ExtrairDest(l.Filho(ANode, "dest"), IBSCBS.dest);
    l.ExtrairImovel(l.Filho(ANode, "imovel"), IBSCBS.imovel);
    l.ExtrairValoresIBSCBS(l.Filho(ANode, "valores"), IBSCBS.valores);
  };
}

// ---- Client -------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceBethaAPIPropria::GerarNFSe(const std::string&, const std::string& AMSG) {
  const std::string xml = foundation::TirarPrologoXml(AMSG);
  // The DPS element found by its name, whatever attributes the writer gave it.
  std::smatch inicio;
  const size_t fim = xml.rfind("</dps:DPS>");
  if (!std::regex_search(xml, inicio, std::regex("<dps:DPS(\\s[^>]*)?>")) || fim == std::string::npos ||
      static_cast<size_t>(inicio.position(0) + inicio.length(0)) > fim)
    throw dfe::EOrvoDFeException("O pedido não contém o elemento dps:DPS: nada foi enviado");
  const size_t de = static_cast<size_t>(inicio.position(0) + inicio.length(0));
  const std::string mensagem =
      "<dps:RecepcionarDpsEnvio><dps:DPS versao=\"1.0\">" + xml.substr(de, fim - de) + "</dps:DPS></dps:RecepcionarDpsEnvio>";
  return EnviarRequisicao(kAcaoBetha + "RecepcionarDps", mensagem, {}, {"xmlns:dps=\"" + kNsMensagensBetha + "\""});
}

std::string TOrvoNFSeXWebserviceBethaAPIPropria::ConsultarSituacao(const std::string&, const std::string& AMSG) {
  const std::string mensagem =
      "<dps:ConsultarStatusDpsEnvio xmlns:dps=\"" + kNsMensagensBetha + "\">" + AMSG + "</dps:ConsultarStatusDpsEnvio>";
  return EnviarRequisicao(kAcaoBetha + "ConsultarStatusDpsEnvio", mensagem, {});
}

std::string TOrvoNFSeXWebserviceBethaAPIPropria::EnviarEvento(const std::string&, const std::string& AMSG) {
  const std::string elemento = AMSG.find("e105102") != std::string::npos ? "RecepcionarEventoSubstituicaoEnvio"
                                                                         : "RecepcionarEventoCancelamentoEnvio";
  const std::string mensagem = "<evt:" + elemento + ">" + AMSG + "</evt:" + elemento + ">";
  return EnviarRequisicao(kAcaoBetha + elemento, mensagem, {}, {"xmlns:evt=\"" + kNsMensagensBetha + "\""});
}

std::string TOrvoNFSeXWebserviceBethaAPIPropria::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceBethaAPIPropria::ConsultarNFSePorChave(const std::string&, const std::string& AMSG) {
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceBethaAPIPropria::ConsultarEvento(const std::string&, const std::string& AMSG) {
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceBethaAPIPropria::ConsultarDFe(const std::string&, const std::string& AMSG) {
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceBethaAPIPropria::ConsultarParam(const std::string&, const std::string& AMSG) {
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceBethaAPIPropria::ObterDANFSE(const std::string&, const std::string& AMSG) {
  return EnviarRequisicao("", AMSG, {});
}

std::string TOrvoNFSeXWebserviceBethaAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  return dfe::LimparPrefixosPadrao(TOrvoNFSeXWebserviceSoap11::TratarXmlRetornado(AXml));
}

// ---- Provider -----------------------------------------------------------------------------------

void TOrvoNFSeProviderBethaAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  g.QuebradeLinha = "|";
  g.ConsultaLote = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  g.ServicosDisponibilizados.ConsultarSituacao = true;
  g.Particularidades.AtendeReformaTributaria = true;

  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = false;
  m.DadosCabecalho = MontarCabecalho("");
  m.XmlRps.InfElemento = "infDPS";
  m.XmlRps.DocElemento = "DPS";
  m.EnviarEvento.InfElemento = "infEvento";
  m.EnviarEvento.DocElemento = "evento";

  ConfigAssinar().RpsGerarNFSe = true;
  ConfigAssinar().EnviarEvento = true;

  UsarSchemaUnico("SchemaDPS.xsd");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderBethaAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_BethaAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderBethaAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = TLeitorAjustado<TNFSeR_BethaAPIPropria, &AjustarLeituraBethaAPIPropria>::CriarLeitor(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderBethaAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  const bool xml = AMetodo == TMetodo::tmConsultarSituacao || AMetodo == TMetodo::tmGerar ||
                   AMetodo == TMetodo::tmEnviarEvento;
  return std::make_unique<TOrvoNFSeXWebserviceBethaAPIPropria>(Owner(), AMetodo, url + Path, Method,
                                                               xml ? "text/xml" : "application/json");
}

std::string TOrvoNFSeProviderBethaAPIPropria::GetSchemaPath() {
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  return conf.Arquivos().PathSchemas() + conf.Geral().xProvedor() + "/" + VersaoNFSeParaStr(conf.Geral().Versao()) + "/";
}

std::string TOrvoNFSeProviderBethaAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento) return NormalizarQuebraLinha(AXml, "");
  return AXml;
}

void TOrvoNFSeProviderBethaAPIPropria::LerListaMensagens(const dfe::TOrvoXmlNode* RootNode,
                                                         TNFSeWebserviceResponse& Response,
                                                         const std::string& AListTag, const std::string& AMessageTag) {
  if (!RootNode) return;
  LerMensagensComAvisoL000(RootNode, Response, AListTag, AMessageTag, {"codigo", "mensagem", "correcao"});
  if (const dfe::TOrvoXmlNode* alertas = FilhoBetha(RootNode, "ListaMensagemAlertaRetorno")) {
    bool algum = false;
    const auto alerta = [&](const dfe::TOrvoXmlNode* item) {
      const std::string texto = TextoBetha(item, "mensagem");
      if (texto.empty()) return;
      auto* m = Response.Alertas.New();
      m->Codigo = TextoBetha(item, "codigo");
      m->Descricao = texto;
      m->Correcao = TextoBetha(item, "correcao");
    };
    for (const dfe::TOrvoXmlNode* item : alertas->Childrens()) {
      if (item->Childrens().Count() == 0) continue;
      algum = true;
      alerta(item);
    }
    if (!algum) alerta(alertas);
  }
}

// ---- Emission -----------------------------------------------------------------------------------

void TOrvoNFSeProviderBethaAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  // The national step: the count checked, each DPS written (prefixed), signed and saved.
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEmissao(Response);
  Path.clear();
  Method = "POST";
}

// The receipt Betha answers an emission or an event with: its messages, the time received, the
// protocol and the status (and, with AEmissao, the note's group); "X201" for an empty reply and
// "X999" for one that cannot be read.
void TOrvoNFSeProviderBethaAPIPropria::LerRecibo(TNFSeWebserviceResponse& Response, bool AEmissao) {
  if (Response.ArquivoRetorno.empty()) {
    ErroBetha(Response, Cod201, Desc201);
    return;
  }
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    const dfe::TOrvoXmlNode* raiz = documento.Root();
    LerListaMensagens(raiz, Response, "listaMensagens", "mensagem");
    Response.Data = DataHoraBetha(raiz, "dhRecebimento");
    Response.Protocolo = TextoBetha(raiz, "protocolo");
    Response.Situacao = TextoBetha(raiz, "status");
    if (AEmissao) {
      LerEmissaoBetha(raiz, Response);
      // A note's group answers only for an RPS this emission sent.
      if (!RpsDaRespostaEnviado(Owner(), Response, Response.NumeroRps, Response.SerieRps)) {
        Response.idNota.clear();
        Response.NumeroNota.clear();
        Response.Link.clear();
      }
    }
    Response.Sucesso = Response.Erros.Count() == 0;
  } catch (const std::exception& e) {
    ExcecaoBetha(Response, e);
  }
}

void TOrvoNFSeProviderBethaAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) { LerRecibo(Response, true); }

// ---- Status of a DPS ----------------------------------------------------------------------------

void TOrvoNFSeProviderBethaAPIPropria::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  ConfigMsgDados().Prefixo.clear();
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const char* integracao = Response.tpEvento == TtpEvento::teCancelamento                ? "CANCELAMENTO"
                           : Response.tpEvento == TtpEvento::teCancelamentoSubstituicao ? "CANCELAMENTO_POR_SUBSTITUICAO"
                                                                                        : "EMISSAO";
  const auto e = [](const std::string& v) { return foundation::TraduzirEntidadesXml(v); };
  Response.ArquivoEnvio = std::string("<dps:tpAmb>") + (conf.WebServices().AmbienteCodigo() == 2 ? "2" : "1") +
                          "</dps:tpAmb><dps:codigoIbge>" + std::to_string(conf.Geral().CodigoMunicipio()) +
                          "</dps:codigoIbge><dps:cpfCnpjPrestador>" +
                          e(foundation::FiltrarDigitos(conf.Geral().Emitente.CNPJ)) +
                          "</dps:cpfCnpjPrestador><dps:protocolo>" + e(Response.Protocolo) +
                          "</dps:protocolo><dps:tipoIntegracao>" + integracao + "</dps:tipoIntegracao>";
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderBethaAPIPropria::LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) {
  if (Response.ArquivoRetorno.empty()) {
    ErroBetha(Response, Cod201, Desc201);
    return;
  }
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    const dfe::TOrvoXmlNode* raiz = documento.Root();
    const dfe::TOrvoXmlNode* no = nullptr;
    if (raiz && (raiz->LocalName() == "ConsultarStatusDpsResposta" || raiz->LocalName() == "ConsultarStatusDpsEmissaoResposta"))
      no = raiz;
    else if (!(no = FilhoBetha(raiz, "ConsultarStatusDpsEmissaoResposta")))
      no = FilhoBetha(raiz, "ConsultarStatusDpsResposta");
    if (!no) {
      ErroBetha(Response, Cod999, "Resposta DPS fora do padrão esperado");
      return;
    }
    LerListaMensagens(no, Response, "listaMensagens", "mensagem");
    Response.Protocolo = TextoBetha(no, "protocolo");
    Response.NumeroLote = TextoBetha(no, "idDps");
    Response.Situacao = TextoBetha(no, "statusProcessamento");
    Response.Data = DataHoraBetha(no, "dataHoraRecebimento");
    LerEmissaoBetha(no, Response);
    Response.Sucesso = Response.Erros.Count() == 0;
  } catch (const std::exception& e) {
    ExcecaoBetha(Response, e);
  }
}

// ---- Events -------------------------------------------------------------------------------------

void TOrvoNFSeProviderBethaAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  TpedRegEvento& ped = Response.InfEvento.pedRegEvento;
  if (ped.chNFSe.empty()) {
    ErroBetha(Response, Cod004, Desc004);
    return;
  }
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  // Every text is escaped: a reason holding "&" or "<" keeps the request well formed.
  const auto x = [](std::string_view v) { return foundation::TraduzirEntidadesXml(v); };
  const std::string documento = foundation::FiltrarLetrasEDigitos(conf.Geral().Emitente.CNPJ);
  const std::string autor = documento.size() > 13 ? "<evt:CNPJAutor>" + x(documento) + "</evt:CNPJAutor>"
                                                  : "<evt:CPFAutor>" + x(documento) + "</evt:CPFAutor>";
  const std::string codigo = tpEventoParaStr(ped.tpEvento);
  const std::string identificador = ped.chNFSe + foundation::FiltrarDigitos(codigo);
  ped.ID = identificador;

  std::string carga;
  switch (ped.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento:
      carga = "<evt:cMotivo>" + std::to_string(ped.cMotivo) + "</evt:cMotivo><evt:xMotivo>" + x(ped.xMotivo) +
              "</evt:xMotivo>";
      break;
    case TtpEvento::teCancelamentoSubstituicao:
      carga = "<evt:cMotivo>" + foundation::NumeroComZeros(ped.cMotivo, 2) + "</evt:cMotivo><evt:xMotivo>" +
              x(ped.xMotivo) + "</evt:xMotivo><evt:chSubstituta>" + x(ped.chSubstituta) + "</evt:chSubstituta>";
      break;
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario:
      carga = "<evt:infRej><evt:cMotivo>" + std::to_string(ped.cMotivo) + "</evt:cMotivo><evt:xMotivo>" +
              x(ped.xMotivo) + "</evt:xMotivo></evt:infRej>";
      break;
    default: break;
  }
  const std::string data = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", ped.dhEvento) +
                           foundation::TextoDoFusoHorario(conf.WebServices().UF(), ped.dhEvento);
  const std::string versao = ConfigWebServices().VersaoAtrib;
  const std::string pedido =
      "<evt:pedRegEvento versao=\"" + versao + "\"><evt:infPedReg id=\"PRE" + x(identificador) + "\"><evt:chNFSe>" +
      x(ped.chNFSe) + "</evt:chNFSe>" + autor + "<evt:dhEvento>" + data + "</evt:dhEvento><evt:tpAmb>" +
      std::to_string(ped.tpAmb) + "</evt:tpAmb><evt:verAplic>" + x(ped.verAplic) + "</evt:verAplic><evt:" + codigo +
      "><evt:xDesc>" + x(tpEventoParaDescricao(ped.tpEvento)) + "</evt:xDesc>" + carga + "</evt:" + codigo +
      "></evt:infPedReg></evt:pedRegEvento>";
  const std::string evento = "<evt:evento xmlns:evt=\"" + kNsMensagensBetha + "\" versao=\"" + versao +
                             "\"><evt:infEvento id=\"EVT" + x(identificador) + "\"><evt:verAplic>" + x(ped.verAplic) +
                             "</evt:verAplic><evt:ambGer>1</evt:ambGer><evt:nSeqEvento>001</evt:nSeqEvento><evt:dhProc>" +
                             data + "</evt:dhProc><evt:nDFe>0</evt:nDFe>" + pedido + "</evt:infEvento></evt:evento>";
  Response.ArquivoEnvio = NormalizarQuebraLinha(evento, "");
  Response.PathNome = GravarArquivoEvento(identificador + "-pedRegEvento", Response.ArquivoEnvio);
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderBethaAPIPropria::LerRespostaEvento(TNFSeEnviarEventoResponse& Response) { LerRecibo(Response, false); }

}  // namespace orvo::nfse
