// nfse/providers/giap/nfse_provider_giap.cpp — Giap's settings, messages, reply readers and client.
#include "nfse/providers/giap/nfse_provider_giap.h"

#include <stdexcept>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/giap/nfse_r_giap.h"
#include "nfse/providers/giap/nfse_w_giap.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

constexpr const char* kDescCabecalhoGiap =
    "Emitente.InscMun e Emitente.WSChaveAutoriz não podem conter quebras de linha.";

bool TemQuebraGiap(const std::string& AValor) { return AValor.find_first_of("\r\n") != std::string::npos; }

// An XML reply's clean-up, in order.
constexpr TPassoLimpeza kLimpezaGiap[] = {
    {TTipoPassoLimpeza::TraduzirEntidades},    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},     {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::EscaparEComercial},
};

}  // namespace

// ---- Client ------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceGiap::Enviar(const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao("", AMSG, {}, {});
}

std::string TOrvoNFSeXWebserviceGiap::Recepcionar(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }

std::string TOrvoNFSeXWebserviceGiap::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar(AMSG);
}

std::string TOrvoNFSeXWebserviceGiap::Cancelar(const std::string&, const std::string& AMSG) { return Enviar(AMSG); }

void TOrvoNFSeXWebserviceGiap::DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) {
  const TEmitenteConfNFSe& emitente = Configuracoes().Geral().Emitente;
  if (TemQuebraGiap(emitente.InscMun) || TemQuebraGiap(emitente.WSChaveAutoriz))
    throw std::runtime_error(kDescCabecalhoGiap);
  AHeaderReq.Add("Authorization: " + emitente.InscMun + "-" + emitente.WSChaveAutoriz);
  AHeaderReq.Add("postman-token: " + emitente.WSChaveAutoriz);
}

std::string TOrvoNFSeXWebserviceGiap::TratarXmlRetornado(const std::string& AXml) {
  if (AXml.find('<') == std::string::npos || AXml.find('>') == std::string::npos) {
    // The text is decoded first and escaped again, so a "&" in it cannot break the document.
    return "<nfeReposta><notaFiscal><messages><code></code><message>" +
           EscaparMensagem(foundation::TraduzirEntidadesXml(AXml, true, true)) +
           "</message><Correcao></Correcao></messages></notaFiscal></nfeReposta>";
  }
  std::string texto = TOrvoNFSeXWebserviceNoSoap::TratarXmlRetornado(AXml);
  for (const TPassoLimpeza& passo : kLimpezaGiap) texto = AplicarPassoLimpeza(passo, texto);
  return rtl::Trim(texto);
}

bool ConferirCabecalhosGiap(const TEmitenteConfNFSe& AEmitente, TNFSeWebserviceResponse& Response) {
  return ConferirPedido(Response,
                        {{TemQuebraGiap(AEmitente.InscMun) || TemQuebraGiap(AEmitente.WSChaveAutoriz), Cod999,
                          kDescCabecalhoGiap}});
}

const TOrvoXmlNode* NoDeMensagensGiap(const TOrvoXmlNode* ARaiz) {
  const TOrvoXmlNode* nota = Filho(ARaiz, "notaFiscal");
  return nota ? nota : ARaiz;
}

int StatusEmissaoGiap(const TOrvoXmlNode* ANo) {
  const std::string t = rtl::Trim(Texto(ANo, "statusEmissao"));
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(t);
}

bool PedidoConsultaGiap(const TEmitenteConfNFSe& AEmitente, TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.CodigoVerificacao.empty(), Cod117, Desc117}})) return false;
  if (!ConferirCabecalhosGiap(AEmitente, Response)) return false;
  Response.ArquivoEnvio = "<consulta>" +
                          ElementoComValor("inscricaoMunicipal", foundation::FiltrarDigitos(AEmitente.InscMun)) +
                          ElementoComValor("codigoVerificacao", Response.CodigoVerificacao) + "</consulta>";
  return true;
}

bool PedidoCancelamentoGiap(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.CodCancelamento.empty(), Cod109, Desc109},
                                 {inf.NumeroNFSe.empty(), Cod108, Desc108}}))
    return false;
  Response.ArquivoEnvio = "<nfe><cancelaNota>" + ElementoComValor("codigoMotivo", inf.CodCancelamento) +
                          ElementoComValor("numeroNota", inf.NumeroNFSe) + "</cancelaNota></nfe>";
  return true;
}

void LerNotasDaEmissaoGiap(const TOrvoXmlNode* ARaiz, TNFSeEmiteResponse& Response, TNotasFiscais& ANotas,
                           const std::function<void(TNotaFiscal&)>& AGuardar) {
  const dfe::TOrvoXmlNodeArray notas = ARaiz->Childrens().FindAll("notaFiscal");
  if (notas.empty()) {
    AdicionarErroProprio(Response, Cod203, Desc203);
    Response.Sucesso = false;
    return;
  }
  for (const TOrvoXmlNode* nota : notas) {
    Response.NumeroNota = Texto(nota, "numeroNota");
    Response.CodigoVerificacao = Texto(nota, "codigoVerificacao");
    Response.Situacao = Texto(nota, "statusEmissao");
    Response.Link = foundation::SubstituirTextoRapido(Texto(nota, "link"), "&amp;", "&");
    Response.NumeroRps = Texto(nota, "numeroRps");
    TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
    resumo->NumeroNota = Response.NumeroNota;
    resumo->CodigoVerificacao = Response.CodigoVerificacao;
    resumo->Situacao = Response.Situacao;
    resumo->Link = Response.Link;
    resumo->NumeroRps = Response.NumeroRps;
    // Only a note of this send is turned into its NFS-e.
    TNotaFiscal* guardada = ANotas.FindByRps(Response.NumeroRps);
    if (!guardada) continue;
    TNFSe& n = guardada->NFSe();
    n.Numero = Response.NumeroNota;
    n.CodigoVerificacao = Response.CodigoVerificacao;
    n.Link = Response.Link;
    n.IdentificacaoRps.Numero = Response.NumeroRps;
    n.tpXML = TtpXML::txmlNFSe;
    AGuardar(*guardada);
  }
}

void LerConsultaGiap(const TOrvoXmlNode* ARaiz, TNFSeConsultaNFSeporRpsResponse& Response,
                     const std::string& ATagCodigo, bool ALerData) {
  // The query asks by the note's verification code: a note the reply finds is the one asked for
  // only when the reply names that code; a reply about another code, or naming none, answers
  // nothing about the note asked for.
  const std::string pedido = rtl::Trim(Response.CodigoVerificacao);
  Response.CodigoVerificacao = Texto(ARaiz, ATagCodigo);
  const std::string existe = Texto(ARaiz, "notaExiste");
  if (existe == "Sim") {
    Response.DescSituacao = "Nota Autorizada";
  } else if (existe == "Cancelada") {
    Response.DescSituacao = "Nota Cancelada";
    // "DD/MM/YYYY"; a reply without the date leaves it empty, one that is no date is unreadable.
    Response.Cancelamento.DataHora = dfe::resposta::DataHora(ARaiz, "dataCancelamento", dfe::TOrvoTipoCampo::tcDatVcto);
    Response.Cancelamento.Motivo = "Nota Cancelada";
  } else {
    Response.DescSituacao = "Nota não Encontrada";
  }
  Response.NumeroNota = Texto(ARaiz, "numeroNota");
  Response.Link = Texto(ARaiz, "wsLink");
  if (ALerData && !Texto(ARaiz, "dataEmissao").empty())
    Response.Data = dfe::resposta::DataHora(ARaiz, "dataEmissao", dfe::TOrvoTipoCampo::tcDatVcto);
  const std::string trazido = rtl::Trim(Response.CodigoVerificacao);
  if (!Response.Sucesso || Response.DescSituacao == "Nota não Encontrada" || trazido == pedido) return;
  AdicionarErroProprio(Response, Cod203,
                       std::string(Desc203) + " A resposta traz " +
                           (trazido.empty() ? std::string("uma nota sem código de verificação")
                                            : "a nota do código de verificação " + trazido) +
                           ", não a do código " + pedido + " pedido.");
  Response.Sucesso = false;
  Response.CodigoVerificacao = pedido;
}

void LerCancelamentoGiap(const TOrvoXmlNode* ARaiz, TNFSeCancelaNFSeResponse& Response) {
  Response.NumeroLote = Texto(ARaiz, "NumeroLote");
  if (!Filho(ARaiz, "notaFiscal")) {
    AdicionarErroProprio(Response, Cod203, Desc203);
    Response.Sucesso = false;
    return;
  }
  if (Response.Erros.Count() > 0) return;
  // Only the note asked for confirms the cancellation: a "notaFiscal" of another number, or one
  // without its number, confirms nothing.
  for (const TOrvoXmlNode* nota : ARaiz->Childrens().FindAll("notaFiscal")) {
    if (!MesmoNumeroDeNota(Texto(nota, "numeroNota"), Response.InfCancelamento.NumeroNFSe)) continue;
    Response.NumeroNota = rtl::Trim(Texto(nota, "numeroNota"));
    Response.SucessoCanc = true;
    return;
  }
  CancelamentoNaoConfirmado(Response, Response.InfCancelamento.NumeroNFSe, "o seu número (numeroNota)");
  Response.Sucesso = false;
}

// ---- Settings ----------------------------------------------------------------------------------

void TOrvoNFSeProviderGiap::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.QuebradeLinha = "\r\n";
  g.UseCertificateHTTP = false;
  g.UseAuthorizationHeader = true;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  UsarNameSpaceUnico("");
  ConfigMsgDados().XmlRps.InfElemento = "notaFiscal";
  ConfigMsgDados().XmlRps.DocElemento = "nfe";
  ConfigMsgDados().LoteRps.InfElemento = "notaFiscal";
  ConfigMsgDados().LoteRps.DocElemento = "nfe";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderGiap::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Giap>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderGiap::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Giap>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderGiap::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceGiap>(*this, Owner(), AMetodo, "application/xml");
}

// ---- Situation codes ---------------------------------------------------------------------------

std::string TOrvoNFSeProviderGiap::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao: return "1";
    case TnfseSituacaoTributaria::stNormal: return "0";
    default: return "";
  }
}

TnfseSituacaoTributaria TOrvoNFSeProviderGiap::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  ok = s == "1" || s == "0";
  return s == "1" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
}

std::string TOrvoNFSeProviderGiap::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  switch (t) {
    case TnfseSituacaoTributaria::stRetencao: return "1 - Sim";
    case TnfseSituacaoTributaria::stNormal: return "0 - Não";
    default: return "";
  }
}

// ---- Messages of a reply -----------------------------------------------------------------------

void TOrvoNFSeProviderGiap::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                              const std::string&, const std::string&) {
  const TOrvoXmlNode* no = NoDeMensagensGiap(RootNode);
  const int status = StatusEmissaoGiap(no);
  const std::string mensagem = Texto(no, "messages");
  if (status != 200 && !mensagem.empty()) AdicionarErroProprio(Response, std::to_string(status), mensagem);
  if (FLinha.ErroDoStatus401 && status == 401) AdicionarErroProprio(Response, "401", mensagem);
}

// ---- The send ----------------------------------------------------------------------------------

void TOrvoNFSeProviderGiap::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  if (!ConferirCabecalhosGiap(Owner().Configuracoes().Geral().Emitente, Response)) return;
  TOrvoNFSeProviderProprio::MontarPedidoEmissao(Response);
}

void TOrvoNFSeProviderGiap::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = "<nfe>" + Params.Xml + "</nfe>";
}

void TOrvoNFSeProviderGiap::GuardarNotaDevolvida(TNotaFiscal& ANota) {
  const std::string documento = ANota.GerarXML();
  ANota.LerXML(documento);
  GuardarXmlNfse(&ANota, documento);
  GravarArquivoNfse(ANota);
}

void TOrvoNFSeProviderGiap::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!Response.Sucesso) return;
    LerNotasDaEmissaoGiap(raiz, Response, Owner().NotasFiscais(), [this](TNotaFiscal& n) { GuardarNotaDevolvida(n); });
  });
}

// ---- The query by verification code -------------------------------------------------------------

void TOrvoNFSeProviderGiap::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  PedidoConsultaGiap(Owner().Configuracoes().Geral().Emitente, Response);
}

void TOrvoNFSeProviderGiap::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    LerConsultaGiap(raiz, Response, "codVerificacao", true);
  });
}

// ---- The cancellation ----------------------------------------------------------------------------

void TOrvoNFSeProviderGiap::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  if (!ConferirCabecalhosGiap(Owner().Configuracoes().Geral().Emitente, Response)) return;
  PedidoCancelamentoGiap(Response);
}

void TOrvoNFSeProviderGiap::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "");
    Response.Sucesso = Response.Erros.Count() == 0;
    LerCancelamentoGiap(raiz, Response);
  });
}

}  // namespace orvo::nfse
