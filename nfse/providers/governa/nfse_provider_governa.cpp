// nfse/providers/governa/nfse_provider_governa.cpp — Governa's settings, its three messages, its
// reply readers and its client table.
#include "nfse/providers/governa/nfse_provider_governa.h"

#include <functional>
#include <optional>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/governa/nfse_r_governa.h"
#include "nfse/providers/governa/nfse_w_governa.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;
using Nos = std::vector<const TOrvoXmlNode*>;

// Each operation: "tem:<Operation>" holding the message escaped in "tem:pArquivoXML", "tem"
// declared on the envelope, the action the namespace + the operation, the answer document in
// "<Operation>Result".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteGoverna() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "tem:RecepcionarLoteRps", TLocalNameSpace::Envelope, "RecepcionarLoteRps", "",
     "tem:pArquivoXML", TEmpacotamento::Escapado, {"RecepcionarLoteRpsResult", "tcRetornoLoteRps"}},
    {TMetodo::tmConsultarNFSePorRps, "tem:RecepcionarConsultaRPS", TLocalNameSpace::Envelope,
     "RecepcionarConsultaRPS", "", "tem:pArquivoXML", TEmpacotamento::Escapado,
     {"RecepcionarConsultaRPSResult", "tcRetornoConsultaRPS"}},
    {TMetodo::tmCancelarNFSe, "tem:RecepcionarLoteNotasCanceladas", TLocalNameSpace::Envelope,
     "RecepcionarLoteNotasCanceladas", "", "tem:pArquivoXML", TEmpacotamento::Escapado,
     {"RecepcionarLoteNotasCanceladasResult", "tcRetornoLoteCancelamento"}},
  };
  return linhas;
}

// The Body's content, then the escaped answer document decoded.
constexpr TPassoLimpeza kLimpezaGoverna[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

const TTabelaCliente kClienteGoverna{OperacoesDoClienteGoverna, kGovernaNameSpace, kLimpezaGoverna};

// The flag of an accepted entry.
constexpr const char* kAceito = "V";

// An entry is accepted when its flag is exactly "V".
std::function<bool(const TOrvoXmlNode*)> Aceito(const char* ACampoFlag) {
  return [ACampoFlag](const TOrvoXmlNode* ANo) { return Texto(ANo, ACampoFlag) == kAceito; };
}

// The entries AEntrada under the result element AResultado of the root; nothing when the result
// element is missing, "X203" when it holds no entry.
std::optional<Nos> Entradas(const TOrvoXmlNode* ARaiz, const char* AResultado,
                                               const char* AEntrada, TNFSeWebserviceResponse& Response) {
  const TOrvoXmlNode* resultado = Filho(ARaiz, AResultado);
  if (!resultado) return std::nullopt;
  Nos entradas;
  for (const TOrvoXmlNode* no : resultado->Childrens().FindAllAnyNs(AEntrada)) entradas.push_back(no);
  if (entradas.empty()) AdicionarErroProprio(Response, Cod203, Desc203);
  return entradas;
}

}  // namespace

void TOrvoNFSeProviderGoverna::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  FpVersaoArquivo = g.Params.ValorParametro("VersaoArquivo");
  UsarNameSpaceUnico(kGovernaNameSpace);
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderGoverna::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_Governa>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderGoverna::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_Governa>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderGoverna::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      *this, Owner(), AMetodo, "text/xml", kClienteGoverna, std::string(" xmlns:tem=\"") + kGovernaNameSpace + "\"");
}

std::string TOrvoNFSeProviderGoverna::AjustarTagRps(const std::string& AXml) {
  return "<tcRps>" + foundation::ConteudoDaTagXmlComPrefixo(AXml, "tcRps") + "</tcRps>";
}

std::string TOrvoNFSeProviderGoverna::IdentificacaoDoEmitente() {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return ElementoComValor("tsCodCadBic", foundation::FiltrarDigitos(emitente.InscMun)) +
         ElementoComValor("tsVrsArq", FpVersaoArquivo) + ElementoComValor("tsChvAcs", emitente.WSChaveAcesso);
}

// ---- The batch ---------------------------------------------------------------------------------

void TOrvoNFSeProviderGoverna::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = "<tcLoteRps>" + IdentificacaoDoEmitente() + Params.Xml + "</tcLoteRps>";
}

void TOrvoNFSeProviderGoverna::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "tcValidaLoteRps");
    Response.Sucesso = Response.Erros.Count() == 0;
    const auto entradas = Entradas(raiz, "tcRetRps", "tcInfRetRps", Response);
    if (!entradas || entradas->empty()) return;
    LerListaMensagensProprias(Filho(raiz, "tcRetRps"), Response.Erros, "", "tcInfRetRps",
                              {"tsFlgRet", "tsDesOco", ""}, Aceito("tsFlgRet"));
    for (const TOrvoXmlNode* e : *entradas) {
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->NumeroRps = Response.NumeroRps = Texto(e, "tsNumRps");
      resumo->NumeroNota = Response.NumeroNota = Texto(e, "tsNumNot");
      resumo->CodigoVerificacao = Response.CodigoVerificacao = Texto(e, "tsCodVer");
      resumo->Situacao = Response.Situacao = Texto(e, "tsFlgRet");
      resumo->DescSituacao = Response.DescSituacao = Texto(e, "tsDesOco");
    }
  });
}

// ---- Query by RPS ------------------------------------------------------------------------------

void TOrvoNFSeProviderGoverna::MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroRps.empty(), Cod102, Desc102},
                                 {Response.CodigoVerificacao.empty(), Cod117, Desc117}}))
    return;
  Response.ArquivoEnvio = "<tcConsultaRPS>" + IdentificacaoDoEmitente() + "<tcInfConsultaRPS>" +
                          ElementoComValor("tsNumRPS", Response.NumeroRps) +
                          ElementoComValor("tsCodVer", Response.CodigoVerificacao) +
                          "</tcInfConsultaRPS></tcConsultaRPS>";
}

void TOrvoNFSeProviderGoverna::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "tcValidaConsultaRPS");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* e = Filho(Filho(raiz, "tcRetConsultaRPS"), "tcInfRetConsultaRPS");
    if (!e) return;
    Response.NumeroRps = Texto(e, "tsNumRps");
    Response.NumeroNota = Texto(e, "tsNumNot");
    Response.CodigoVerificacao = Texto(e, "tsCodVer");
    Response.Situacao = Texto(e, "tsFlgRet");
    Response.DescSituacao = Texto(e, "tsDesOco");
  });
}

// ---- Cancellation ------------------------------------------------------------------------------

void TOrvoNFSeProviderGoverna::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.CodVerificacao.empty(), Cod117, Desc117},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  Response.ArquivoEnvio = "<tcLoteCancelamento>" + IdentificacaoDoEmitente() + "<tcNotCan><tcInfNotCan>" +
                          ElementoComValor("tsNumNot", inf.NumeroNFSe) +
                          ElementoComValor("tsCodVer", inf.CodVerificacao) +
                          ElementoComValor("tsDesMotCan", inf.MotCancelamento) +
                          "</tcInfNotCan></tcNotCan></tcLoteCancelamento>";
}

void TOrvoNFSeProviderGoverna::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "tcValidaLoteCancelamento");
    Response.Sucesso = Response.Erros.Count() == 0;
    const auto entradas = Entradas(raiz, "tcRetNotCan", "tcInfRetNotCan", Response);
    const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
    bool confirmada = false;
    for (const TOrvoXmlNode* e : entradas.value_or(Nos{})) {
      TNFSeResumoCollectionItem* resumo = Response.Resumos.New();
      resumo->NumeroNota = Response.NumeroNota = Texto(e, "tsNumNot");
      resumo->CodigoVerificacao = Response.CodigoVerificacao = Texto(e, "tsCodVer");
      resumo->Situacao = Response.Situacao = Texto(e, "tsFlgRet");
      resumo->DescSituacao = Response.DescSituacao = Texto(e, "tsDesOco");
      if (MesmoNumeroDeNota(resumo->NumeroNota, pedida) && resumo->Situacao == "C") confirmada = true;
    }
    if (Response.Erros.Count() > 0) return;
    // Only the note asked for, flagged cancelled ("C"), confirms the cancellation.
    if (!confirmada) {
      CancelamentoNaoConfirmado(Response, pedida, "a situação cancelada (tsFlgRet \"C\")");
      return;
    }
    Response.SucessoCanc = true;
  });
}

void TOrvoNFSeProviderGoverna::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                 const std::string& AListTag, const std::string& AMessageTag) {
  LerListaMensagensProprias(RootNode, Response.Erros, AListTag, AMessageTag, {"tsFlgEtt", "tsDesOco", ""},
                            Aceito("tsFlgEtt"));
}

}  // namespace orvo::nfse
