// nfse/providers/fiorilli/nfse_provider_fiorilli_api.cpp — Fiorilli's national API: the DPS writer,
// the mixed client, the emission, batch query, events and the 1.01 queries with their readers.
#include "nfse/providers/fiorilli/nfse_provider_fiorilli_api.h"

#include <functional>
#include <stdexcept>

#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/compress.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
namespace resp = dfe::resposta;

std::string NameSpaceFiorilliAPI() { return std::string(kFiorilliBaseNacional) + "/nfse-nacional"; }
std::string DeclaracaoFioAPI() { return "xmlns:fio=\"" + NameSpaceFiorilliAPI() + "\""; }
constexpr const char* kNameSpaceNacionalFiorilli = "http://www.sped.fazenda.gov.br/nfse";

bool SoapFiorilliAPI(TMetodo AMetodo) {
  return AMetodo == TMetodo::tmRecepcionar || AMetodo == TMetodo::tmConsultarLote || AMetodo == TMetodo::tmGerar ||
         AMetodo == TMetodo::tmRecepcionarSincrono;
}

// A caller's value as XML text.
std::string XmlFiorilliAPI(const std::string& AValor) { return foundation::TraduzirEntidadesXml(AValor); }

void AnexarFiorilliAPI(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

constexpr auto tcStrFiorilliAPI = TOrvoTipoCampo::tcStr;
constexpr auto tcIntFiorilliAPI = TOrvoTipoCampo::tcInt;
constexpr auto tcDatFiorilliAPI = TOrvoTipoCampo::tcDat;

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------------

bool TNFSeW_FiorilliAPIPropria::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Document().Clear();
  FpVersao = VersaoNFSeParaStr(VersaoNFSe);
  NFSe->InfID.ID = "DPS" + ComporIdDps();
  TNode raiz = GravarRaizDPS();
  dfe::TOrvoXmlNode* dps = raiz.get();
  Document().SetRoot(std::move(raiz));
  AnexarFiorilliAPI(*dps, GravarInfDPS());
  return true;
}

TNFSeWClass::TNode TNFSeW_FiorilliAPIPropria::GravarRaizDPS() {
  TNode dps = NovoElemento("DPS", Owner().ConfigMsgDados().LoteRps.xmlns, PrefixoPadrao);
  dps->SetAttribute("versao", FpVersao);
  return dps;
}

void TNFSeW_FiorilliAPIPropria::GravarAtributosInfDPS(dfe::TOrvoXmlNode& AInfDPS) {
  if (const std::string& id = Owner().ConfigGeral().Identificador; !id.empty()) AInfDPS.SetAttribute(id, NFSe->InfID.ID);
  if (const std::string& ns = Owner().ConfigMsgDados().XmlRps.xmlns; !ns.empty()) AInfDPS.SetNamespace(ns, PrefixoPadrao);
}

TNFSeWClass::TNode TNFSeW_FiorilliAPIPropria::GravarInfDPS() {
  TNode no = NovoElemento("infDPS");
  GravarAtributosInfDPS(*no);
  int64_t serie = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(NFSe->IdentificacaoRps.Serie), serie)) serie = 0;
  AnexarFiorilliAPI(*no, GerarCampo(tcStrFiorilliAPI, "#1", "tpAmb", 1, 1, 1, dfe::TipoAmbienteParaTexto(Ambiente)));
  // The note's issue date, else the RPS's own (a form may give only that one) with the offset it
  // was read with; a note with neither is refused before it is written.
  const std::string dhEmi = NFSe->DataEmissao != 0      ? DataHoraComFuso(NFSe->DataEmissao)
                            : NFSe->DataEmissaoRps != 0 ? DataHoraComFuso(NFSe->DataEmissaoRps, NFSe->DataEmissaoRpsFuso)
                                                        : std::string();
  AnexarFiorilliAPI(*no, GerarCampo(tcStrFiorilliAPI, "#1", "dhEmi", 25, 25, 1, dhEmi, "Data de emissão"));
  AnexarFiorilliAPI(*no, GerarCampo(tcStrFiorilliAPI, "#1", "verAplic", 1, 20, 1, NFSe->verAplic));
  AnexarFiorilliAPI(*no, GerarCampo(tcIntFiorilliAPI, "#1", "serie", 1, 5, 1, serie));
  AnexarFiorilliAPI(*no, GerarCampo(tcStrFiorilliAPI, "#1", "nDPS", 1, 14, 1, NFSe->IdentificacaoRps.Numero));
  AnexarFiorilliAPI(*no, GerarCampo(tcDatFiorilliAPI, "#1", "dCompet", 10, 10, 1, rtl::VarFromDateTime(NFSe->Competencia)));
  AnexarFiorilliAPI(*no, GerarCampo(tcStrFiorilliAPI, "#1", "tpEmit", 1, 1, 1, tpEmitParaStr(NFSe->tpEmit)));
  AnexarFiorilliAPI(*no, GerarCampo(tcStrFiorilliAPI, "#1", "cMotivoEmisTI", 1, 1, 0, cMotivoEmisTIParaStr(NFSe->cMotivoEmisTI)));
  AnexarFiorilliAPI(*no, GerarCampo(tcStrFiorilliAPI, "#1", "cLocEmi", 7, 7, 1, MunicipioDeEmissao()));
  AnexarFiorilliAPI(*no, GravarSubst());
  AnexarFiorilliAPI(*no, GravarPrest());
  AnexarFiorilliAPI(*no, GravarToma());
  AnexarFiorilliAPI(*no, GravarInterm());
  AnexarFiorilliAPI(*no, GravarServ());
  AnexarFiorilliAPI(*no, GravarValores());
  if (TemIBSCBS()) AnexarFiorilliAPI(*no, GravarIBSCBS(NFSe->IBSCBS));
  return no;
}

TNFSeWClass::TNode TNFSeW_FiorilliAPIPropria101::GravarRaizDPS() {
  TNode dps = NovoElemento("DPS", Owner().ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao);
  dps->SetAttribute("versao", FpVersao);
  return dps;
}

void TNFSeW_FiorilliAPIPropria101::GravarAtributosInfDPS(dfe::TOrvoXmlNode& AInfDPS) {
  if (const std::string& id = Owner().ConfigGeral().Identificador; !id.empty()) AInfDPS.SetAttribute(id, NFSe->InfID.ID);
}

// ---- Client ---------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::EnviarFio(const std::string& AElemento, const std::string& AAcao,
                                                               const std::string& AMSG) {
  const std::string mensagem = foundation::TirarPrologoXml(AMSG);
  MsgOrig = mensagem;
  const std::string corpo =
      AElemento.empty() ? mensagem : "<fio:" + AElemento + ">" + mensagem + "</fio:" + AElemento + ">";
  return EnviarRequisicao(AAcao, corpo, {}, {DeclaracaoFioAPI()});
}

std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::Recepcionar(const std::string&, const std::string& AMSG) {
  return EnviarFio("RecepcionarLoteDpsEnvio", "recepcionarLoteDps", AMSG);
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::RecepcionarSincrono(const std::string&, const std::string& AMSG) {
  return EnviarFio("RecepcionarLoteDpsSincronoEnvio", "recepcionarLoteDpsSincrono", AMSG);
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::GerarNFSe(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("recepcionarDPS",
                          "<fio:RecepcionarDpsEnvio>" + foundation::TirarPrologoXml(AMSG) + "</fio:RecepcionarDpsEnvio>",
                          {}, {DeclaracaoFioAPI()});
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::ConsultarLote(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("consultarLoteDps", foundation::TirarPrologoXml(AMSG), {}, {DeclaracaoFioAPI()});
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::ConsultarNFSePorChave(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::ConsultarEvento(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::ConsultarDFe(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::ConsultarParam(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::ObterDANFSE(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::EnviarEvento(const std::string&, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {});
}

std::string TOrvoNFSeXWebserviceFiorilliAPIPropria::TratarXmlRetornado(const std::string& AXml) {
  std::string texto = TOrvoNFSeXWebserviceMisto1::TratarXmlRetornado(AXml);
  if (foundation::PareceConteudoPdf(texto)) return texto;
  static constexpr TPassoLimpeza kPassos[] = {
      {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::TraduzirEntidades},
      {TTipoPassoLimpeza::TirarPrologo},         {TTipoPassoLimpeza::CompactarEspacos},
      {TTipoPassoLimpeza::LimparPrefixos},
  };
  for (const TPassoLimpeza& passo : kPassos) texto = AplicarPassoLimpeza(passo, texto);
  return texto;
}

std::string TOrvoNFSeXWebserviceFiorilliAPIPropria101::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return EnviarFio("", "consultarNfse", AMSG);
}
std::string TOrvoNFSeXWebserviceFiorilliAPIPropria101::ConsultarNFSePorChave(const std::string&,
                                                                             const std::string& AMSG) {
  return EnviarFio("", "consultarNfse", AMSG);
}

// ---- Provider -------------------------------------------------------------------------------------

void TOrvoNFSeProviderFiorilliAPIPropria::ConfigurarProvedor() {
  TOrvoNFSeProviderPadraoNacional::ConfigurarProvedor();
  NaoAssinar = ConfigGeral().Params.ParamTemValor("Assinar", "NaoAssinar") ||
               ConfigAssinar().Assinaturas == TAssinaturas::taNaoAssinar;
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = true;
  UsarNameSpaceUnico(NameSpaceFiorilliAPI());
  ConfigMsgDados().XmlRps.xmlns = kNameSpaceNacionalFiorilli;
  ConfigAssinar().Rps = true;
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderFiorilliAPIPropria::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_FiorilliAPIPropria>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderFiorilliAPIPropria::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_FiorilliAPIPropria>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderFiorilliAPIPropria::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  return std::make_unique<TOrvoNFSeXWebserviceFiorilliAPIPropria>(
      Owner(), AMetodo, url + Path, Method, SoapFiorilliAPI(AMetodo) ? "text/xml; charset=utf-8" : "application/json");
}

void TOrvoNFSeProviderFiorilliAPIPropria::ReiniciarCamposDaChamada() {
  TOrvoNFSeProviderPadraoNacional::ReiniciarCamposDaChamada();
  Path.clear();
  Method = "POST";
}

std::string TOrvoNFSeProviderFiorilliAPIPropria::MontarCorpoEnvio(const std::string& AXml, TMetodo AMetodo) {
  const std::string texto = foundation::TrocarQuebrasDeLinha(AXml, "");
  if (AMetodo != TMetodo::tmEnviarEvento) return texto;
  foundation::TOrvoJSONObject corpo;
  corpo.AddPair("pedidoRegistroEventoXmlGZipB64", foundation::EncodeBase64(foundation::ComprimirTextoGZip(texto)));
  Path = "/nfse/" + SegmentoDeCaminhoNFSe(Chave) + "/eventos";
  Method = "POST";
  return corpo.ToJSON();
}

bool TOrvoNFSeProviderFiorilliAPIPropria::ConferirQuantidadeDPS(TNFSeEmiteResponse& Response) {
  const int quantidade = Owner().NotasFiscais().Count();
  bool ok = true;
  if (quantidade == 0) {
    AdicionarErroAbrasf(Response, Cod002, Desc002);
    ok = false;
  }
  if (Response.MaxRps < quantidade) {
    AdicionarErroAbrasf(Response, Cod003,
                         "Conjunto de DPS transmitidos (máximo de " + std::to_string(Response.MaxRps) +
                             " DPS) excedido. Quantidade atual: " + std::to_string(quantidade));
    ok = false;
  }
  return ConferirDataEmissao(Response, Owner().NotasFiscais(), "dhEmi", [](const TNFSe& n) {
           return n.DataEmissao != 0 ? n.DataEmissao : n.DataEmissaoRps;
         }) && ok;
}

std::string TOrvoNFSeProviderFiorilliAPIPropria::NomeAtributoId() {
  return ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
}

std::string TOrvoNFSeProviderFiorilliAPIPropria::AjustarTagRps(const std::string& AXml) { return AXml; }

std::string TOrvoNFSeProviderFiorilliAPIPropria::MontarListaDPS(TNFSeEmiteResponse& Response, const std::string&) {
  const TmodoEnvio modo = Response.ModoEnvio;
  const TConfigAssinar& a = ConfigAssinar();
  const bool assinar = !NaoAssinar && ((a.Rps && (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono)) ||
                                       (a.RpsGerarNFSe && (modo == TmodoEnvio::meAutomatico || modo == TmodoEnvio::meUnitario)));
  std::string lista;
  TNotasFiscais& notas = Owner().NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) lista += RpsDaMensagem(*notas.Items(i), "", assinar, true);
  return lista;
}

void TOrvoNFSeProviderFiorilliAPIPropria::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ConferirQuantidadeDPS(Response)) return;
  const std::string idAttr = NomeAtributoId();
  if (CanonicalizacaoExclusiva()) {
    // Exclusive canonicalisation for these signatures only, the setting restored on every path.
    dfe::TDFeSSL& ssl = Owner().SSL();
    struct TRestaurar {
      dfe::TDFeSSL& s;
      dfe::TSSLC14NMode m;
      ~TRestaurar() { s.SSLC14NMode = m; }
    } restaurar{ssl, ssl.SSLC14NMode};
    ssl.SSLC14NMode = dfe::cmC14N_EXCLUSIVE;
    Response.ArquivoEnvio = MontarListaDPS(Response, idAttr);
  } else {
    Response.ArquivoEnvio = MontarListaDPS(Response, idAttr);
  }
  EnveloparPedidoEmissao(Response);
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderFiorilliAPIPropria::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (Response.ModoEnvio == TmodoEnvio::meUnitario) return;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const auto e = [](const std::string& nome, const std::string& conteudo) {
    return "<nfse:" + nome + ">" + conteudo + "</nfse:" + nome + ">";
  };
  Response.ArquivoEnvio = "<nfse:LoteDps xmlns:nfse=\"" + NameSpaceFiorilliAPI() + "\">" +
                          e("NumeroLote", XmlFiorilliAPI(Response.NumeroLote)) + e("CNPJ", XmlFiorilliAPI(emitente.CNPJ)) +
                          e("IM", XmlFiorilliAPI(emitente.InscMun)) +
                          e("QuantidadeDps", std::to_string(Owner().NotasFiscais().Count())) +
                          e("ListaDps", Response.ArquivoEnvio) + "</nfse:LoteDps>";
}

void TOrvoNFSeProviderFiorilliAPIPropria::LerListaMensagens(const TOrvoXmlNode* RootNode,
                                                           TNFSeWebserviceResponse& Response,
                                                           const std::string& AListTag, const std::string& AMessageTag) {
  // Each item of the list by the message tag, or the list itself when it has none.
  const auto cadaItem = [&](const TOrvoXmlNode* ALista, const std::function<void(const TOrvoXmlNode*)>& ALer) {
    const dfe::TOrvoXmlNodeArray itens = ALista->Childrens().FindAllAnyNs(AMessageTag);
    if (itens.empty()) ALer(ALista);
    for (const TOrvoXmlNode* item : itens) ALer(item);
  };
  if (const TOrvoXmlNode* lista = resp::Filho(RootNode, AListTag)) {
    cadaItem(lista, [&](const TOrvoXmlNode* item) {
      TNFSeEventoCollectionItem m{resp::Texto(item, "Codigo"), resp::Texto(item, "Mensagem"),
                                  resp::Texto(item, "Correcao") + " " + resp::Texto(item, "IdDPS")};
      if (m.Codigo.empty() && m.Descricao.empty()) return;
      GuardarMensagemRetorno(m.Codigo.find("L000") != std::string::npos ? Response.Alertas : Response.Erros, m);
    });
  }
  if (const TOrvoXmlNode* alertas = resp::Filho(RootNode, "ListaMensagemAlertaRetorno")) {
    cadaItem(alertas, [&](const TOrvoXmlNode* item) {
      TNFSeEventoCollectionItem m{resp::Texto(item, "codigo"), resp::Texto(item, "mensagem"), resp::Texto(item, "correcao")};
      if (!m.Descricao.empty()) GuardarMensagemRetorno(Response.Alertas, m);
    });
  }
}

void TOrvoNFSeProviderFiorilliAPIPropria::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagens", TagMensagem());
    Response.Data = resp::DataHora(raiz, "DataRecebimento", dfe::TOrvoTipoCampo::tcDatHor);
    Response.Protocolo = resp::Texto(raiz, "protocolo");
    if (Response.Protocolo.empty()) Response.Protocolo = resp::Texto(raiz, "Protocolo");
    Response.Situacao = resp::Texto(raiz, "Status");
    const TOrvoXmlNode* nfse = resp::Filho(raiz, "NFSe");
    // An asynchronous batch is answered with its protocol alone: its notes come with the batch
    // query. A reply without an NFS-e is a failure only where the note was due (one DPS, a
    // synchronous batch) or nothing says the batch was received.
    if (!nfse && Response.ModoEnvio == TmodoEnvio::meLoteAssincrono && Response.Erros.Count() == 0 &&
        !Response.Protocolo.empty())
      return;
    if (!nfse) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    // A document without its groups is a reply that cannot be read ("X999"), never a crash.
    const TOrvoXmlNode* inf = resp::Filho(nfse, "infNFSe");
    const TOrvoXmlNode* infDps = resp::Filho(resp::Filho(inf, "DPS"), "infDPS");
    if (!inf || !infDps) throw std::runtime_error("NFSe retornada sem os grupos infNFSe, DPS e infDPS.");
    Response.CodigoVerificacao = foundation::FiltrarDigitos(resp::Atributo(inf, "Id"));
    Response.NumeroNota = resp::Texto(inf, "nNFSe");
    Response.Data = resp::DataHora(inf, "dhProc", dfe::TOrvoTipoCampo::tcDatHor);
    const std::string xml = nfse->OuterXml();
    Response.SetXmlRetorno(xml);
    auto* resumo = Response.Resumos.New();
    resumo->NumeroNota = Response.NumeroNota;
    resumo->CodigoVerificacao = Response.CodigoVerificacao;
    resumo->NumeroRps = resp::Texto(infDps, "nDPS");
    resumo->SerieRps = resp::Texto(infDps, "serie");
    TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByRps(resumo->NumeroRps), xml);
    GravarArquivoNfse(*nota);
    resumo->NomeArq = nota->NomeArq;
  });
}

std::string TOrvoNFSeProviderFiorilliAPIPropria::DocumentoFio() const {
  // Told by its digits, so a CNPJ written with its punctuation is still a CNPJ.
  const std::string documento = foundation::FiltrarDigitos(Owner().Configuracoes().Geral().Emitente.CNPJ);
  return documento.size() == 14 ? "<fio:CNPJ>" + documento + "</fio:CNPJ>" : "<fio:CPF>" + documento + "</fio:CPF>";
}

void TOrvoNFSeProviderFiorilliAPIPropria::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (Response.Protocolo.empty()) {
    AdicionarErroAbrasf(Response, Cod101, Desc101);
    return;
  }
  Response.ArquivoEnvio = "<fio:ConsultarLoteDpsEnvio " + DeclaracaoFioAPI() + ">" + DocumentoFio() + "<fio:IM>" +
                          XmlFiorilliAPI(Owner().Configuracoes().Geral().Emitente.InscMun) + "</fio:IM><fio:Protocolo>" +
                          XmlFiorilliAPI(Response.Protocolo) + "</fio:Protocolo></fio:ConsultarLoteDpsEnvio>";
  Path.clear();
  Method = "POST";
}

bool TOrvoNFSeProviderFiorilliAPIPropria::LerNFSe(const TOrvoXmlNode* ANFSe, const TOrvoXmlNode* AInf,
                                                  TNFSeWebserviceResponse& Response) {
  const std::string numero = resp::Texto(AInf, "nNFSe");
  const std::string chave = foundation::FiltrarDigitos(resp::Atributo(AInf, "Id"));
  const rtl::TDateTime data = resp::DataHora(AInf, "dhProc", dfe::TOrvoTipoCampo::tcDatHor);
  const TOrvoXmlNode* declaracao = resp::Filho(AInf, "DeclaracaoPrestacaoServico");
  if (!declaracao) declaracao = resp::Filho(AInf, "Rps");
  const TOrvoXmlNode* infDeclaracao = resp::Filho(declaracao, "InfDeclaracaoPrestacaoServico");
  std::string numeroRps, serieRps, campoRps = "IdentificacaoRps/Numero";
  if (infDeclaracao) {
    const TOrvoXmlNode* identificacao = resp::Filho(resp::Filho(infDeclaracao, "Rps"), "IdentificacaoRps");
    numeroRps = resp::Texto(identificacao, "Numero");
    serieRps = resp::Texto(identificacao, "Serie");
  } else if (const TOrvoXmlNode* infDps = resp::Filho(resp::Filho(AInf, "DPS"), "infDPS")) {
    // The national NFS-e as the emission's reply carries it: its DPS names the RPS.
    numeroRps = resp::Texto(infDps, "nDPS");
    serieRps = resp::Texto(infDps, "serie");
    campoRps = "infDPS/nDPS";
  } else {
    return false;
  }
  const auto [nota, resumo] = GuardarNfseRetornadaAbrasf(
      *this, Owner().NotasFiscais(), TNfseRetornadaAbrasf{numero, chave, numeroRps, serieRps, data, campoRps}, ANFSe,
      Response);
  resumo->Link = Response.Link = nota->NFSe().Link;
  return true;
}

void TOrvoNFSeProviderFiorilliAPIPropria::LerRespostaListaNFSe(TNFSeWebserviceResponse& Response,
                                                              const std::string& AListaTag, std::string* ASituacao) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagens", TagMensagem());
    if (ASituacao) *ASituacao = resp::Texto(raiz, "Situacao");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!Response.Sucesso) return;
    const TOrvoXmlNode* lista = resp::Filho(raiz, AListaTag);
    if (!lista) {
      AdicionarErroAbrasf(Response, Cod202, Desc202);
      return;
    }
    const dfe::TOrvoXmlNodeArray notas = lista->Childrens().FindAllAnyNs("NFSe");
    if (notas.empty()) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    for (const TOrvoXmlNode* nfse : notas) {
      const TOrvoXmlNode* inf = resp::Filho(nfse, "infNFSe");
      if (!inf || !LerNFSe(nfse, inf, Response)) {
        AdicionarErroAbrasf(Response, Cod203, Desc203);
        return;
      }
      if (ASituacao) *ASituacao = "4";
    }
  });
}

void TOrvoNFSeProviderFiorilliAPIPropria::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaListaNFSe(Response, "ListaNfse", &Response.Situacao);
}

void TOrvoNFSeProviderFiorilliAPIPropria::MontarPedidoEvento(TNFSeEnviarEventoResponse& Response) {
  TConfigGeral& g = ConfigGeral();
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaJson;
  ConfigMsgDados().EnviarEvento.xmlns = kNameSpaceNacionalFiorilli;
  ConfigWebServices().VersaoAtrib = "1.01";
  TOrvoNFSeProviderPadraoNacional::MontarPedidoEvento(Response);
}

void TOrvoNFSeProviderFiorilliAPIPropria::EnviarEvento() {
  // The XML formats and the version back after the send, whatever way it ends.
  struct TRestaurar {
    TOrvoNFSeProviderFiorilliAPIPropria& p;
    ~TRestaurar() {
      TConfigGeral& g = p.ConfigGeral();
      g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
      p.ConfigWebServices().VersaoAtrib = "1.00";
    }
  } restaurar{*this};
  TOrvoNFSeProviderPadraoNacional::EnviarEvento();
}

// ---- 1.01 -----------------------------------------------------------------------------------------

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderFiorilliAPIPropria101::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_FiorilliAPIPropria101>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderFiorilliAPIPropria101::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_FiorilliAPIPropria101>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderFiorilliAPIPropria101::InstanciarWebservice(TMetodo AMetodo) {
  const std::string url = URLExigidaDoMetodo(*this, AMetodo);
  const bool soap =
      SoapFiorilliAPI(AMetodo) || AMetodo == TMetodo::tmConsultarNFSePorRps || AMetodo == TMetodo::tmConsultarNFSePorChave;
  return std::make_unique<TOrvoNFSeXWebserviceFiorilliAPIPropria101>(
      Owner(), AMetodo, url + Path, Method, soap ? "text/xml; charset=utf-8" : "application/json");
}

void TOrvoNFSeProviderFiorilliAPIPropria101::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (Response.idRps.empty() && Response.NumeroRps.empty()) {
    AdicionarErroAbrasf(Response, Cod126, Desc126);
    return;
  }
  if (Response.NumeroRps.empty() && Response.SerieRps.empty()) {
    AdicionarErroAbrasf(Response, Cod102, Desc102);
    AdicionarErroAbrasf(Response, Cod103, Desc103);
    return;
  }
  const auto parte = [](const char* nome, const std::string& valor) {
    return valor.empty() ? std::string() : std::string("<fio:") + nome + ">" + XmlFiorilliAPI(valor) + "</fio:" + nome + ">";
  };
  const std::string im = parte("IM", Owner().Configuracoes().Geral().Emitente.InscMun);
  const std::string conteudo = !Response.idRps.empty()
                                   ? im + parte("IdDPS", Response.idRps)
                                   : DocumentoFio() + im + parte("NumeroDPS", Response.NumeroRps) +
                                         parte("SerieDPS", Response.SerieRps);
  Response.ArquivoEnvio = "<fio:ConsultarNfseEnvio " + DeclaracaoFioAPI() + ">" + conteudo + "</fio:ConsultarNfseEnvio>";
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderFiorilliAPIPropria101::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaListaNFSe(Response, "ListaNFSe", nullptr);
}

void TOrvoNFSeProviderFiorilliAPIPropria101::MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  const std::string& chave = Response.InfConsultaNFSe.ChaveNFSe;
  if (chave.empty()) {
    AdicionarErroAbrasf(Response, Cod118, Desc118);
    return;
  }
  Response.ArquivoEnvio = "<fio:ConsultarNfseEnvio " + DeclaracaoFioAPI() + "><fio:IM>" +
                          XmlFiorilliAPI(Owner().Configuracoes().Geral().Emitente.InscMun) + "</fio:IM><fio:ChaveNFSe>" +
                          XmlFiorilliAPI(chave) + "</fio:ChaveNFSe></fio:ConsultarNfseEnvio>";
  Path.clear();
  Method = "POST";
}

void TOrvoNFSeProviderFiorilliAPIPropria101::LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaListaNFSe(Response, "ListaNFSe", nullptr);
}

}  // namespace orvo::nfse
