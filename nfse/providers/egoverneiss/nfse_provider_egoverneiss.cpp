// nfse/providers/egoverneiss/nfse_provider_egoverneiss.cpp — eGoverneISS's settings, its messages,
// its reply readers and its client table.
#include "nfse/providers/egoverneiss/nfse_provider_egoverneiss.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// Every operation: "tem:<Operation>" holding "tem:request" with the message as elements; the
// SOAP action the service namespace + "INotaFiscalEletronicaServico/<Operation>"; the whole
// cleaned reply read.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteEGoverneISS() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "tem:RTC_EmitirNFELote", TLocalNameSpace::Envelope,
     "INotaFiscalEletronicaServico/RTC_EmitirNFELote", "", "tem:request", TEmpacotamento::Elementos, {}},
    {TMetodo::tmGerar, "tem:RTC_EmitirNFE", TLocalNameSpace::Envelope, "INotaFiscalEletronicaServico/RTC_EmitirNFE", "",
     "tem:request", TEmpacotamento::Elementos, {}},
    {TMetodo::tmConsultarLote, "tem:RTC_ConsultarLote", TLocalNameSpace::Envelope,
     "INotaFiscalEletronicaServico/RTC_ConsultarLote", "", "tem:request", TEmpacotamento::Elementos, {}},
    {TMetodo::tmConsultarNFSePorRps, "tem:RTC_ConsultarNFE", TLocalNameSpace::Envelope,
     "INotaFiscalEletronicaServico/RTC_ConsultarNFE", "", "tem:request", TEmpacotamento::Elementos, {}},
    {TMetodo::tmCancelarNFSe, "tem:Cancelar", TLocalNameSpace::Envelope, "INotaFiscalEletronicaServico/Cancelar", "",
     "tem:request", TEmpacotamento::Elementos, {}},
  };
  return linhas;
}

// The Body's content with the usual prefixes out of the tags.
constexpr TPassoLimpeza kLimpezaEGoverneISS[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteEGoverneISS{OperacoesDoClienteEGoverneISS, kEGoverneISSNameSpace, kLimpezaEGoverneISS};

constexpr const char* kSemRetornoEGoverneISS = "Ocorreu um erro, sem retorno do provedor";

// The element's descendants of that local name, in document order.
void DescendentesEGoverne(const TOrvoXmlNode* ANo, std::string_view ANome, std::vector<const TOrvoXmlNode*>& AAchados) {
  if (!ANo) return;
  for (const TOrvoXmlNode* filho : ANo->Childrens()) {
    if (filho->LocalNameView() == ANome) AAchados.push_back(filho);
    DescendentesEGoverne(filho, ANome, AAchados);
  }
}

std::string LinkEGoverne(const TOrvoXmlNode* ANo, std::string_view ANome) {
  return foundation::SubstituirTextoRapido(Texto(ANo, ANome), "&amp;", "&");
}

// The digits among the last 20 characters of the text, in order.
std::string CodigoDoLoteEGoverne(const std::string& ATexto) {
  size_t inicio = ATexto.size();
  for (int caracteres = 0; inicio > 0 && caracteres < 20;) {
    --inicio;
    // A character starts at every byte that is no UTF-8 continuation byte.
    if ((static_cast<unsigned char>(ATexto[inicio]) & 0xC0) != 0x80) ++caracteres;
  }
  return foundation::FiltrarDigitos(ATexto.substr(inicio));
}

// The notes a reply lists: number, verification code and link into the response and a summary each.
void LerNotasEGoverne(TNFSeWebserviceResponse& Response, const std::vector<const TOrvoXmlNode*>& ANotas,
                      std::string_view ACodigo, std::string_view ALink) {
  for (const TOrvoXmlNode* nota : ANotas) {
    TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
    resumo->NumeroNota = Response.NumeroNota = Texto(nota, "Numero");
    resumo->CodigoVerificacao = Response.CodigoVerificacao = Texto(nota, ACodigo);
    resumo->Link = Response.Link = LinkEGoverne(nota, ALink);
  }
}

// The notes of a query under the result's "NotasGeradas": each one's "MensagemErro" an error,
// then its values.
void LerNotasGeradasEGoverne(TNFSeWebserviceResponse& Response, const TOrvoXmlNode* AResultado,
                             std::string_view AItem, std::string_view ACodigo, std::string_view ALink) {
  const TOrvoXmlNode* geradas = Filho(AResultado, "NotasGeradas");
  if (!geradas) return;
  std::vector<const TOrvoXmlNode*> notas;
  for (const TOrvoXmlNode* filho : geradas->Childrens())
    if (filho->LocalNameView() == AItem) notas.push_back(filho);
  for (const TOrvoXmlNode* nota : notas)
    if (const std::string erro = Texto(nota, "MensagemErro"); !erro.empty()) AdicionarErroProprio(Response, "", erro);
  LerNotasEGoverne(Response, notas, ACodigo, ALink);
}

}  // namespace

std::string DeclaracoesEGoverneISS() {
  const std::string base = kEGoverneISSBaseContrato;
  return std::string("xmlns:tem=\"") + kEGoverneISSNameSpace + "\" xmlns:eis=\"" + base + kEGoverneISSContratoMensagem +
         "\" xmlns:eis1=\"" + base + kEGoverneISSContratoPrestador + "\" xmlns:eis2=\"" + base +
         kEGoverneISSContratoContribuinte + "\"";
}

namespace {

const std::string kDeclaracoesEGoverneISS = DeclaracoesEGoverneISS();

void ConfigurareGoverneISS(TOrvoNFSeProviderProprio& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  p.UsarNameSpaceUnico("");
  p.ConfigMsgDados().Prefixo = "eis";
  p.ConfigMsgDados().UsarNumLoteConsLote = true;
  p.ConfigSchemas().Validar = false;
}

}  // namespace

const TOrvoNFSeProvidereGoverneISS::TLinha kLinhaeGoverneISS{
    .Configurar = &ConfigurareGoverneISS,
    .Cliente = &kClienteEGoverneISS,
    .Declaracao = kDeclaracoesEGoverneISS,
};

std::string TOrvoNFSeProvidereGoverneISS::ChaveAutenticacao() const {
  return ElementoComValor("eis:ChaveAutenticacao",
                          Owner().Configuracoes().Geral().Emitente.WSChaveAcesso);
}

std::string TOrvoNFSeProvidereGoverneISS::AjustarTagRps(const std::string& AXml) {
  // The tag compared without regard to case (ASCII letters only, so positions stay the same).
  std::string minusculas = AXml;
  for (char& c : minusculas)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const size_t abre = minusculas.find("<eis:notafiscal");
  if (abre == std::string::npos) return AXml;
  const size_t conteudo = AXml.find('>', abre);
  const size_t fecha = minusculas.find("</eis:notafiscal>", conteudo);
  if (conteudo == std::string::npos || fecha == std::string::npos) return AXml;
  return "<eis:NotaFiscal>" + AXml.substr(conteudo + 1, fecha - conteudo - 1) + "</eis:NotaFiscal>";
}

// ---- The send ----------------------------------------------------------------------------------

void TOrvoNFSeProvidereGoverneISS::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  if (Response.ModoEnvio == TmodoEnvio::meLoteAssincrono) {
    const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
    const std::string notas = RenomearTags(Params.Xml, "eis:NotaFiscal", "eis1:NotaFiscalLote_RTC_DTO");
    Response.ArquivoEnvio = "<eis:Notas>" + ElementoComValor("eis1:ChaveAutenticacao", emitente.WSChaveAcesso) +
                            ElementoComValor("eis1:EmailContato", emitente.DadosEmitente.Email) + "<eis1:Notas>" +
                            notas + "</eis1:Notas></eis:Notas>";
    return;
  }
  Response.ArquivoEnvio = RenomearTags(Params.Xml, "eis:NotaFiscal", "eis:NotaFiscal_RTC");
}

void TOrvoNFSeProvidereGoverneISS::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  FPCodigoLote.clear();
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const std::string resultado =
        Response.ModoEnvio == TmodoEnvio::meLoteAssincrono ? "RTC_EmitirNFELoteResult" : "RTC_EmitirNFEResult";
    LerListaMensagens(raiz, Response, "", resultado);
    Response.Sucesso = Response.Erros.Count() == 0;
    if (Response.Alertas.Count() > 0) {
      FPCodigoLote = CodigoDoLoteEGoverne(Response.Alertas.Items(0)->Descricao);
      Response.NumeroLote = FPCodigoLote;
      // eGoverneISS gives no protocol: the batch code is what its batch is queried by.
      if (Response.ModoEnvio == TmodoEnvio::meLoteAssincrono) Response.Protocolo = FPCodigoLote;
    }
    std::vector<const TOrvoXmlNode*> notas;
    DescendentesEGoverne(Filho(raiz, resultado), "NotaFiscalGerada", notas);
    LerNotasEGoverne(Response, notas, "Autenticador", "Link");
  });
}

// ---- The batch query -----------------------------------------------------------------------------

void TOrvoNFSeProvidereGoverneISS::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  // The code of the last send, else the batch number, else the protocol given (the batch code the
  // send answered as its protocol).
  std::string codigo = FPCodigoLote.empty() ? Response.NumeroLote : FPCodigoLote;
  if (codigo.empty()) codigo = Response.Protocolo;
  if (!ConferirPedido(Response, {{codigo.empty(), Cod111, Desc111}})) return;
  Response.ArquivoEnvio = ChaveAutenticacao() + ElementoComValor("eis:CodigoLote", codigo);
  FPCodigoLote.clear();
}

void TOrvoNFSeProvidereGoverneISS::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "RTC_ConsultarLoteResult");
    Response.Sucesso = Response.Erros.Count() == 0;
    LerNotasGeradasEGoverne(Response, Filho(raiz, "RTC_ConsultarLoteResult"), "NotaFiscalLoteGeradaDTO",
                            "Autenticador", "Link");
  });
}

// ---- The query by RPS ----------------------------------------------------------------------------

void TOrvoNFSeProvidereGoverneISS::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102}})) return;
  Response.ArquivoEnvio = ChaveAutenticacao() + ElementoComValor("eis:NumeroReciboUnico", Response.NumeroRps);
}

void TOrvoNFSeProvidereGoverneISS::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "RTC_ConsultarNFEResult");
    Response.Sucesso = Response.Erros.Count() == 0;
    LerNotasGeradasEGoverne(Response, Filho(raiz, "RTC_ConsultarNFEResult"), "NotaFiscalConsultaDTO",
                            "CodigoAutenticidade", "LinkNFE");
  });
}

// ---- The cancellation ----------------------------------------------------------------------------

void TOrvoNFSeProvidereGoverneISS::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108}})) return;
  const bool homologacao = Owner().Configuracoes().WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  Response.ArquivoEnvio = ChaveAutenticacao() + "<eis:Homologacao>" + (homologacao ? "true" : "false") +
                          "</eis:Homologacao>" + ElementoComValor("eis:NumeroNota", inf.NumeroNFSe);
}

void TOrvoNFSeProvidereGoverneISS::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "CancelarResult");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (Response.Erros.Count() > 0) return;
    // Only the city's own result ("Erro" false) confirms the cancellation: a reply without it
    // confirms nothing.
    for (const TOrvoXmlNode* item : raiz->Childrens())
      if (item->LocalNameView() == "CancelarResult" && Texto(item, "Erro") == "false") {
        Response.SucessoCanc = true;
        return;
      }
    CancelamentoNaoConfirmado(Response, Response.InfCancelamento.NumeroNFSe, "o resultado da prefeitura (CancelarResult)");
    Response.Sucesso = false;
  });
}

void TOrvoNFSeProvidereGoverneISS::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                     const std::string& AListTag, const std::string& AMessageTag) {
  if (!RootNode) return;
  const TOrvoXmlNode* lista = AListTag.empty() ? nullptr : Filho(RootNode, AListTag);
  if (!lista) lista = RootNode;
  for (const TOrvoXmlNode* item : lista->Childrens()) {
    if (item->LocalNameView() != AMessageTag) continue;
    const std::string mensagem = Texto(item, "Mensagem");
    if (Texto(item, "Erro") == "false") {
      if (!mensagem.empty()) Response.Alertas.New()->Descricao = mensagem;
      continue;
    }
    std::string texto = Texto(item, "MensagemErro");
    if (texto.empty()) texto = mensagem;
    if (texto.empty()) texto = kSemRetornoEGoverneISS;
    AdicionarErroProprio(Response, "", texto);
  }
}

}  // namespace orvo::nfse
