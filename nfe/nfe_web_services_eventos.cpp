// nfe/nfe_web_services_eventos.cpp
#include "nfe/nfe_web_services_eventos.h"

#include "dfe/dfe_web_services_base.h"
#include "dfe/dfe.h"
#include "dfe/dfe_integrador.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_conversao.h"
#include "dfe/security/dfe_ssl.h"
#include "dfe/xml/dfe_comum_dist_dfe_int.h"
#include "dfe/xml/dfe_comum_ret_dist_dfe_int.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/events/nfe_ret_env_evento.h"
#include "nfe/messages/mensagens_comum.h"
#include "nfe/messages/nfe_adm_csc.h"
#include "nfe/messages/nfe_ret_adm_csc.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_exceptions.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {

namespace {

using enum TOrvoTipoEvento;

using dfe::ConteudoDoRetorno;
using dfe::VersaoComPonto;

std::string NamespaceNFe() { return "xmlns=\"" + std::string(mensagens::kNamespaceNFe) + "\""; }


// The schema of an event's detail; schErro for a kind the authority takes no NF-e event of.
TSchemaNFe EsquemaDoEvento(TOrvoTipoEvento tipo) {
  using enum TSchemaNFe;
  switch (tipo) {
    case teCCe: return schEnvCCe;
    case teCancelamento: return schcancNFe;
    case teManifDestConfirmacao: return schManifDestConfirmacao;
    case teManifDestCiencia: return schManifDestCiencia;
    case teManifDestDesconhecimento: return schManifDestDesconhecimento;
    case teManifDestOperNaoRealizada: return schManifDestOperNaoRealizada;
    case teEPECNFe: return schEnvEPEC;
    case tePedProrrog1: return schPedProrrog1;
    case tePedProrrog2: return schPedProrrog2;
    case teCanPedProrrog1: return schCanPedProrrog1;
    case teCanPedProrrog2: return schCanPedProrrog2;
    case teCancSubst: return schCancSubst;
    case teComprEntregaNFe: return schCompEntrega;
    case teCancComprEntregaNFe: return schCancCompEntrega;
    case teAtorInteressadoNFe: return schAtorInteressadoNFe;
    case teInsucessoEntregaNFe: return schInsucessoEntregaNFe;
    case teCancInsucessoEntregaNFe: return schCancInsucessoEntregaNFe;
    case teConcFinanceira: return schConcFinanceira;
    case teCancConcFinanceira: return schCancConcFinanceira;
    case teCancGenerico: return schCancGenerico;
    case tePagIntegLibCredPresAdq: return schPagIntegLibCredPresAdq;
    case teImporALCZFM: return schImporALCZFM;
    case tePerecPerdaRouboFurtoTranspContratFornec: return schPerecPerdaRouboFurtoTranspContratFornec;
    case teFornecNaoRealizPagAntec: return schFornecNaoRealizPagAntec;
    case teSolicApropCredPres: return schSolicApropCredPres;
    case teDestItemConsPessoal: return schDestItemConsPessoal;
    case tePerecPerdaRouboFurtoTranspContratAqu: return schPerecPerdaRouboFurtoTranspContratAqu;
    case teAceiteDebitoApuracaoNotaCredito: return schAceiteDebitoApuracaoNotaCredito;
    case teImobilizacaoItem: return schImobilizacaoItem;
    case teSolicApropCredCombustivel: return schSolicApropCredCombustivel;
    case teSolicApropCredBensServicos: return schSolicApropCredBensServicos;
    case teManifPedTransfCredIBSSucessao: return schManifPedTransfCredIBSSucessao;
    case teManifPedTransfCredCBSSucessao: return schManifPedTransfCredCBSSucessao;
    case teAtualizacaoDataPrevisaoEntrega: return schAtualizacaoDataPrevisaoEntrega;
    default: return schErro;
  }
}

// The kinds each state's own event service receives; every other kind goes to the national one.
bool EventoDoEstado(TOrvoTipoEvento tipo) {
  switch (tipo) {
    case teCCe:
    case teCancelamento:
    case tePedProrrog1:
    case tePedProrrog2:
    case teCanPedProrrog1:
    case teCanPedProrrog2:
    case teCancSubst: return true;
    default: return false;
  }
}

// Each element of the name in the text with its tags ("<tag" followed by a blank or ">"), in
// order.
std::vector<std::string> ElementosDoTexto(const std::string& xml, const std::string& tag) {
  std::vector<std::string> achados;
  const std::string abre = "<" + tag;
  const std::string fecha = "</" + tag + ">";
  for (size_t p = xml.find(abre); p != std::string::npos; p = xml.find(abre, p + 1)) {
    if (p + abre.size() >= xml.size()) break;
    const char seguinte = xml[p + abre.size()];
    if (seguinte != ' ' && seguinte != '>') continue;
    const size_t fim = xml.find(fecha, p);
    if (fim == std::string::npos) break;
    achados.push_back(xml.substr(p, fim + fecha.size() - p));
    p = fim;
  }
  return achados;
}

}  // namespace

bool EventoVinculado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

// ---- Event sending -----------------------------------------------------------------------------

TNFeEnvEvento::TNFeEnvEvento(TOrvoNFe* AOwner, TEventoNFe& AEvento) : TNFeWebService(AOwner), FEvento(AEvento) {
  Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

void TNFeEnvEvento::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusOrvoNFe::stNFeEvento;
  FPLayout = TLayOut::LayNFeEvento;
  FPArqEnv = "ped-eve";
  FPArqResp = "eve";
  cStat = 0;
  xMotivo.clear();
  FCNPJ.clear();
  if (FPConfiguracoes) TpAmb = FPConfiguracoes->WebServices().Ambiente;
  FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL() {
  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  FPLayout = TLayOut::LayNFeEvento;
  double versao = VersaoDFNFeToFloat(conf.Geral().VersaoDF());
  std::string chave;
  TOrvoTipoEvento tipo = teNaoMapeado;
  if (FEvento.Evento.Count() > 0) {
    const TInfEvento& primeiro = FEvento.Evento.Items(0)->InfEvento;
    FCNPJ = primeiro.CNPJ;
    TpAmb = primeiro.tpAmb;
    FIE = primeiro.detEvento.IE;
    chave = primeiro.chNFe;
    tipo = primeiro.tpEvento;
  }
  const TqzdModeloDF modelo = ModeloPelaChave(chave);
  const std::string ufDaChave = dfe::SiglaUFPorCodigo(dfe::UFDaChave(chave));
  std::string uf;
  switch (conf.Geral().FormaEmissao) {
    case dfe::TOrvoTipoEmissao::teSVCAN: uf = "SVC-AN"; break;
    case dfe::TOrvoTipoEmissao::teSVCRS: uf = "SVC-RS"; break;
    default: uf = ufDaChave;
  }

  const bool nfce = conf.Geral().ModeloDF() == TqzdModeloDF::moNFCe;
  if (tipo == teEPECNFe && conf.WebServices().UFCodigo() == 35 && nfce) {
    // The NFC-e issuers of São Paulo register their EPEC with the state's own service.
    FPLayout = TLayOut::LayNFCeEPEC;
  } else {
    if (!EventoDoEstado(tipo)) {
      FPLayout = TLayOut::LayNFeEventoAN;
      uf = "AN";
    }
    if (tipo == teInsucessoEntregaNFe || tipo == teCancInsucessoEntregaNFe ||
        (tipo >= teCancGenerico && tipo <= teAtualizacaoDataPrevisaoEntrega)) {
      FPLayout = TLayOut::LayNFeEvento;
      uf = "SVRS";
    } else if (tipo == teConcFinanceira || tipo == teCancConcFinanceira) {
      FPLayout = TLayOut::LayNFeEvento;
      uf = nfce ? ufDaChave : "SVRS";
    }
  }

  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  FPDFeOwner->LerServicoDeParams(ModeloDFNFeToName(modelo), uf, TpAmb, LayOutNFeToText(FPLayout), versao, FPURL,
                                 FPServico, FPSoapAction);
  FPVersaoServico = VersaoComPonto(versao);
}

void TNFeEnvEvento::DefinirServicoEAction() {
  if (ConfiguracoesNFe().Geral().VersaoDF() >= TqzdVersaoDF::ve400)
    DefinirServicoPorNome("NFeRecepcaoEvento4", "nfeRecepcaoEvento", "", true);
  else
    DefinirServicoPorNome("RecepcaoEvento", "", "", false);
}

void TNFeEnvEvento::DefinirDadosMsg() {
  // The request is written from a copy of the batch: the component's events keep what the
  // caller gave them, and take back only their identifiers once the request is valid.
  TEventoNFe lote;
  lote.idLote = idLote;
  std::vector<TSchemaNFe> esquemas;
  for (const TInfEventoCollectionItem* item : FEvento.Evento) {
    const TInfEvento& original = item->InfEvento;
    TInfEvento& e = lote.Evento.New()->InfEvento;
    e = original;
    e.tpAmb = TpAmb;
    e.SetcOrgao(original.cOrgao());
    // An empty condition of use of a correction letter travels as the standard text.
    if (original.tpEvento == teCCe) e.detEvento.SetxCondUso(original.detEvento.xCondUso());
    esquemas.push_back(EsquemaDoEvento(original.tpEvento));
  }
  lote.Versao = FPVersaoServico;
  CopiarOpcoesWriter(lote.Opcoes());
  lote.GerarXml();

  // Every event is signed on its own; the batch head goes in front of them as it was written.
  const std::string& xml = lote.XmlEnvio;
  const size_t inicio = xml.find("<evento ");
  const std::string cabecalho = xml.substr(0, inicio);
  std::string conteudo;
  if (inicio != std::string::npos) {
    const size_t fim = xml.rfind("</envEvento>");
    conteudo = foundation::TextoParaUtf8(
        xml.substr(inicio, fim == std::string::npos || fim < inicio ? std::string::npos : fim - inicio));
  }
  FEventosAssinados.clear();
  std::string assinados;
  static const std::string kFimEvento = "</evento>";
  while (!conteudo.empty()) {
    const size_t fim = conteudo.find(kFimEvento);
    const size_t corte = fim == std::string::npos ? conteudo.size() : fim + kFimEvento.size();
    AssinarDadosMsg(conteudo.substr(0, corte), "evento", "infEvento", "Falha ao assinar o Envio de Evento ");
    FEventosAssinados.push_back(FPDadosMsg);
    assinados += FPDadosMsg;
    conteudo.erase(0, corte);
  }
  if (const size_t declaracao = assinados.find("?>"); declaracao != std::string::npos)
    FPDadosMsg = assinados.substr(0, declaracao + 2) + cabecalho + assinados.substr(declaracao + 2) + "</envEvento>";
  else
    FPDadosMsg = cabecalho + assinados + "</envEvento>";

  // An event of a kind without schema cannot be checked and stops the batch; then the batch
  // against the batch schema, and each event's detail against the schema of its own kind.
  bool esquemasConhecidos = !esquemas.empty();
  for (TSchemaNFe esquema : esquemas)
    if (esquema == TSchemaNFe::schErro) esquemasConhecidos = false;
  if (!esquemasConhecidos)
    throw EOrvoNFeException("Falha na validação da Mensagem do Evento: Schema do Evento não foi definido");
  const double versao = foundation::TextoParaFloatOuPadrao(FPVersaoServico, 0);
  std::string mensagem;
  if (!FPDFeOwner->SSL().Validar(FPDadosMsg, OrvoNFe().GerarNomeArqSchema(FPLayout, versao), mensagem))
    throw EOrvoNFeException("Falha na validação da Mensagem do Evento: " + mensagem);
  const std::vector<std::string> eventos = ElementosDoTexto(xml, "evento");
  for (size_t i = 0; i < esquemas.size(); ++i) {
    const std::string detalhe = i < eventos.size()
                                    ? foundation::ConteudoDaTagXml(eventos[i], "detEvento", false, false)
                                    : std::string();
    const std::string texto = "<detEvento versao=\"" + FPVersaoServico + "\" " + NamespaceNFe() + ">" + detalhe +
                              "</detEvento>";
    if (!FPDFeOwner->SSL().Validar(texto, OrvoNFe().GerarNomeArqSchemaEvento(esquemas[i], versao), mensagem))
      throw EOrvoNFeException("Falha na validação dos dados do Evento: " + mensagem);
  }
  for (int i = 0; i < FEvento.Evento.Count() && i < lote.Evento.Count(); ++i)
    FEvento.Evento.Items(i)->InfEvento.id = lote.Evento.Items(i)->InfEvento.id;
}

void TNFeEnvEvento::ParametrizarIntegrador() {
  TNFeWebService::ParametrizarIntegrador();
  if (!TemIntegrador()) return;
  dfe::TOrvoIntegrador& integrador = *FPDFeOwner->Integrador();
  TNotasFiscais& notas = OrvoNFe().NotasFiscais();
  if (FEvento.Evento.Count() > 0 && FEvento.Evento.Items(0)->InfEvento.tpEvento == teCancelamento &&
      notas.Count() > 0) {
    // The integrator identifies the NFC-e being cancelled as it did when it was sent.
    const TNFe& nfe = notas.Items(0)->NFe();
    integrador.Parametros.SetValues("versaoDados", VersaoComPonto(nfe.infNFe.Versao));
    integrador.Parametros.SetValues("NumeroNFCe", foundation::FiltrarDigitos(nfe.infNFe.ID));
    integrador.Parametros.SetValues("DataHoraNFCeGerado", rtl::FormatDateTime("yyyymmddhhnnss", nfe.Ide.dEmi));
    integrador.Parametros.SetValues("ValorNFCe", VersaoComPonto(nfe.Total.ICMSTot.vNF.ToDouble()));
  }
  NomearMetodoIntegrador("RecepcaoEvento");
}

std::string TNFeEnvEvento::CarimboArquivo() { return std::to_string(idLote); }

std::string TNFeEnvEvento::PastaEventos() {
  const TOrvoTipoEvento tipo = FEvento.Evento.Count() > 0 ? FEvento.Evento.Items(0)->InfEvento.tpEvento : teNaoMapeado;
  return ConfiguracoesNFe().Arquivos().GetPathEvento(tipo, FCNPJ, FIE);
}

bool TNFeEnvEvento::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"}, FPRetornoWS);
  ExigirResposta();
  FEvento.idLote = idLote;
  // The reply is read aside and taken only when it reads whole and is about the batch sent: a
  // reply cut partway, or about another batch or event, leaves no status, reason or answer of
  // its own for a caller that tells a refusal by the reason kept.
  auto lido = std::make_unique<TRetEventoNFe>();
  lido->XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(lido->LerXml());
  const std::vector<dfe::TEventoEnviado> enviados = dfe::EventosEnviados(FEvento.Evento, &TInfEvento::chNFe);
  const std::vector<dfe::TRespostaAoEvento> respostasAosEventos =
      dfe::RespostasAosEventos(lido->retEvento, &TRetInfEvento::chNFe, EventoVinculado);
  ExigirRespostaDoLote(*lido, enviados, respostasAosEventos);
  FEventoRetorno = std::move(lido);
  TRetEventoNFe& ret = *FEventoRetorno;
  cStat = ret.cStat;
  xMotivo = ret.xMotivo;
  FPMsg = xMotivo;
  TpAmb = ret.tpAmb;
  if (cStat != 128) return false;

  const std::string versao = OrvoNFe().LerVersaoDeParams(TLayOut::LayNFeEvento);
  // The reply's answers as the authority wrote them, one per reply item in order.
  const std::vector<std::string> respostas = ElementosDoTexto(FPRetWS, "infEvento");
  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  // Each event takes the answer to itself.
  const std::vector<int> achados = dfe::RespostasDosEventos(enviados, respostasAosEventos);
  for (int i = 0; i < FEvento.Evento.Count(); ++i) {
    TInfEventoCollectionItem& item = *FEvento.Evento.Items(i);
    const TInfEvento& evento = item.InfEvento;
    const int achado = achados[static_cast<size_t>(i)];
    if (achado < 0) continue;

    TRetInfEvento& resposta = ret.retEvento.Items(achado)->RetInfEvento;
    TRetInfEvento& destino = item.RetInfEvento;
    destino.tpAmb = resposta.tpAmb;
    destino.nProt = resposta.nProt;
    destino.dhRegEvento = resposta.dhRegEvento;
    destino.cStat = resposta.cStat;
    destino.xMotivo = resposta.xMotivo;
    if (!EventoVinculado(resposta.cStat)) continue;

    // The processed event: this event as it was signed, with the authority's answer to it.
    const std::string assinado = static_cast<size_t>(i) < FEventosAssinados.size() ? FEventosAssinados[i] : "";
    const std::string infEvento = foundation::ConteudoDaTagXml(assinado, "infEvento", true, false);
    const std::string assinatura = foundation::ConteudoDaTagXml(assinado, "Signature", false, false);
    const std::string retorno = static_cast<size_t>(achado) < respostas.size() ? respostas[achado] : resposta.XML;
    const std::string processado = "<procEventoNFe versao=\"" + versao + "\" " + NamespaceNFe() +
                                   "><evento versao=\"" + versao + "\">" + infEvento +
                                   "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" + assinatura +
                                   "</Signature></evento><retEvento versao=\"" + versao + "\">" + retorno +
                                   "</retEvento></procEventoNFe>";
    if (arquivos.SalvarEvento) {
      // The name comes from the identifier this request was written with, never from the reply.
      const std::string arquivo = foundation::PastaComBarra(PastaEventos()) +
                                  foundation::FiltrarDigitos(evento.id) + "-procEventoNFe.xml";
      OrvoNFe().Gravar(arquivo, processado);
      resposta.NomeArquivo = arquivo;
      destino.NomeArquivo = arquivo;
    }
    const std::string texto = foundation::GarantirXmlUtf8(foundation::Utf8ParaTexto(processado));
    resposta.XML = texto;
    destino.XML = texto;
  }
  return true;
}

void TNFeEnvEvento::ExigirRespostaDoLote(const TRetEventoNFe& ret, const std::vector<dfe::TEventoEnviado>& enviados,
                                         const std::vector<dfe::TRespostaAoEvento>& respostas) const {
  // The reply is about this batch (a processed one names it), and each of its answers about an
  // event of the batch; a processed batch answers every event.
  if (ret.idLote != idLote && (ret.idLote != 0 || ret.cStat == 128))
    dfe::RespostaSobreOutro("outro lote", "lote " + std::to_string(ret.idLote), "enviado " + std::to_string(idLote));
  dfe::ExigirRespostasAosEventos(enviados, respostas, ret.cStat == 128);
}

std::string TNFeEnvEvento::MontarMsgLog() {
  const TRetEventoNFe& ret = *FEventoRetorno;
  std::string texto = "Versão Layout: " + ret.versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(ret.tpAmb) +
                      " \r\nVersão Aplicativo: " + ret.verAplic + " \r\nStatus Código: " + std::to_string(ret.cStat) +
                      " \r\nStatus Descrição: " + ret.xMotivo + " \r\n";
  if (ret.retEvento.Count() > 0)
    texto += "Recebimento: " + DataHora(ret.retEvento.Items(0)->RetInfEvento.dhRegEvento) + " \r\n";
  return texto;
}

// ---- CSC administration ------------------------------------------------------------------------

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TOrvoNFe* AOwner) : TNFeWebService(AOwner) { Clear(); }

TAdministrarCSCNFCe::~TAdministrarCSCNFCe() = default;

void TAdministrarCSCNFCe::Clear() {
  TNFeWebService::Clear();
  FPStatus = TStatusOrvoNFe::stAdmCSCNFCe;
  FPLayout = TLayOut::LayAdministrarCSCNFCe;
  FPArqEnv = "ped-csc";
  FPArqResp = "csc";
  FretAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::PrepararServico() {
  TNFeWebService::PrepararServico();
  // The CSC service reads the state and version from the header whatever the layout.
  HeaderElement = "nfeCabecMsg";
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
  FPServico = PrefixoWsdl() + "CscNFCe";
  FPSoapAction = FPServico + "/admCscNFCe";
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
  TAdmCSCNFCe adm;
  adm.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  adm.raizCNPJ = RaizCNPJ;
  adm.indOP = indOP;
  adm.idCsc = idCsc;
  adm.codigoCsc = codigoCsc;
  adm.Versao = FPVersaoServico;
  FPDadosMsg = adm.GerarXML();
}

bool TAdministrarCSCNFCe::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"admCscNFCeResult"}, FPRetornoWS);
  ExigirResposta();
  TRetAdmCSCNFCe& ret = *FretAdmCSCNFCe;
  ret.XmlRetorno = FPRetWS;
  dfe::resposta::ExigirLeitura(ret.LerXml());
  FPMsg = ret.xMotivo;
  return ret.cStat >= 150 && ret.cStat <= 153;
}

std::string TAdministrarCSCNFCe::MontarMsgLog() {
  const TRetAdmCSCNFCe& ret = *FretAdmCSCNFCe;
  return "Versão Layout: " + ret.versao + " \r\nAmbiente: " + dfe::TipoAmbienteParaTexto(ret.tpAmb) +
         " \r\nStatus Código: " + std::to_string(ret.cStat) + " \r\nStatus Descrição: " + ret.xMotivo + " \r\n";
}

std::string TAdministrarCSCNFCe::MontarMsgErro(const std::exception&) {
  return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- Document distribution ---------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TOrvoNFe* AOwner) : TDistribuicaoDFeComum(AOwner) { Clear(); }

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear() {
  TDistribuicaoDFeComum::Clear();
  FPStatus = TStatusOrvoNFe::stDistDFeInt;
  FPLayout = TLayOut::LayDistDFeInt;
  FPArqEnv = "con-dist-dfe";
  FPArqResp = "dist-dfe";
  BodyElement = "nfeDistDFeInteresse";
  HeaderElement.clear();
  NovoRetorno("NFe");
}

void TDistribuicaoDFe::DefinirURL() {
  FPLayout = TLayOut::LayDistDFeInt;
  double versao = VersaoDFNFeToFloat(ConfiguracoesNFe().Geral().VersaoDF());
  FPVersaoServico.clear();
  FPURL.clear();
  FPServico.clear();
  FPSoapAction.clear();
  FPDFeOwner->LerServicoDeParams(ModeloDFNFeToName(ModeloPelaChave(chNFe)), "AN",
                                 FPConfiguracoes->WebServices().Ambiente, LayOutNFeToText(FPLayout), versao, FPURL,
                                 FPServico, FPSoapAction);
  FPVersaoServico = VersaoComPonto(versao);
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  FPServico = PrefixoWsdl() + "NFeDistribuicaoDFe";
  FPSoapAction = FPServico + "/nfeDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  dfe::TDistDFeInt dist(FPVersaoServico, NamespaceNFe(), "nfeDadosMsg", "consChNFe", "chNFe", true);
  dist.tpAmb = FPConfiguracoes->WebServices().Ambiente;
  dist.cUFAutor = cUFAutor;
  dist.CNPJCPF = CNPJCPF;
  dist.ultNSU = rtl::Trim(ultNSU);
  dist.NSU = rtl::Trim(NSU);
  dist.Chave = rtl::Trim(chNFe);
  FPDadosMsg = dist.GerarXML();
}

bool TDistribuicaoDFe::TratarResposta() {
  FPRetWS = ConteudoDoRetorno({"nfeDistDFeInteresseResult", "nfeResultMsg"}, FPRetornoWS);
  ExigirResposta();
  // An event is saved only when the configuration saves events too.
  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  return LerDistribuicao([&arquivos](const dfe::TdocZipCollectionItem& item) {
    if (!arquivos.Salvar) return false;
    const bool evento =
        item.schema == dfe::TSchemaDFe::schresEvento || item.schema == dfe::TSchemaDFe::schprocEventoNFe;
    return !evento || arquivos.SalvarEvento;
  }, rtl::Trim(NSU), rtl::Trim(chNFe));
}

// ---- Generic send ------------------------------------------------------------------------------

TNFeEnvioWebService::TNFeEnvioWebService(TOrvoNFe* AOwner) : TEnvioWebServiceComum(AOwner) { Clear(); }

void TNFeEnvioWebService::Clear() {
  TEnvioWebServiceComum::Clear();
  FPStatus = TStatusOrvoNFe::stEnvioWebService;
}

}  // namespace orvo::nfe
