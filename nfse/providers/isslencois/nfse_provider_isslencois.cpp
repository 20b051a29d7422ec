// nfse/providers/isslencois/nfse_provider_isslencois.cpp — ISSLencois's settings, its cancellation
// message, its reply readers and its client table.
#include "nfse/providers/isslencois/nfse_provider_isslencois.h"

#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/isslencois/nfse_r_isslencois.h"
#include "nfse/providers/isslencois/nfse_w_isslencois.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// The send and the cancellation: the operation element holding the registration, the password
// and the escaped document in "apl2:xml"; the answer under "<Operation>Result".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSLencois() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmGerar, "apl2:GerarNotaFiscal", TLocalNameSpace::Envelope, "GerarNotaFiscal", "", "apl2:xml",
     TEmpacotamento::Escapado, {"GerarNotaFiscalResult"}},
    {TMetodo::tmCancelarNFSe, "apl2:CancelarNotaFiscal", TLocalNameSpace::Envelope, "CancelarNotaFiscal", "",
     "apl2:xml", TEmpacotamento::Escapado, {"CancelarNotaFiscalResult"}},
  };
  return linhas;
}

// The Body's content, the escaped result decoded, its declaration, blanks and line breaks out,
// and the send namespace's default declaration dropped.
constexpr TPassoLimpeza kLimpezaISSLencois[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::SubstituirNasTags, " xmlns=\"NotaFiscal-Geracao.xsd\"", ""},
};

constexpr const char* kSenhaMascaradaLencois = "********";

// The registration's element of each operation.
const char* ElementoInscricao(TMetodo AMetodo) {
  return AMetodo == TMetodo::tmCancelarNFSe ? "apl2:inscricao" : "apl2:inscricaoMunicipal";
}

std::string ElementoValidacao(std::string_view ASenha) { return ElementoComValor("apl2:validacao", ASenha); }

// The registration and the password (both escaped) before the escaped document.
std::string ElementoISSLencois(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                               const std::string&, const std::string& AMensagem) {
  const TEmitenteConfNFSe& emitente = AOwner.Configuracoes().Geral().Emitente;
  const std::string nome(AOperacao.Elemento);
  return "<" + nome + ADeclaracao + ">" + ElementoComValor(ElementoInscricao(AOperacao.Metodo), emitente.InscMun) +
         ElementoValidacao(emitente.WSSenha) + "<apl2:xml>" + EmpacotarMensagem(AMensagem, AOperacao.Empacotamento) +
         "</apl2:xml></" + nome + ">";
}

TCredencialDoEnvelope CredencialISSLencois(TOrvoNFSeX& AOwner) {
  const std::string& senha = AOwner.Configuracoes().Geral().Emitente.WSSenha;
  if (senha.empty()) return {};
  return {ElementoValidacao(senha), ElementoValidacao(kSenhaMascaradaLencois)};
}

const TTabelaCliente kClienteISSLencois{OperacoesDoClienteISSLencois, kISSLencoisNameSpace, kLimpezaISSLencois,
                                        &ElementoISSLencois, nullptr, &CredencialISSLencois};

}  // namespace

const TTabelaCliente& TabelaISSLencois() { return kClienteISSLencois; }

std::string DeclaracaoISSLencois() { return std::string(" xmlns:apl2=\"") + kISSLencoisNameSpace + "\""; }

void TOrvoNFSeProviderISSLencois::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  UsarNameSpaceUnico(kISSLencoisNsGeracao);
  ConfigMsgDados().LoteRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  ConfigMsgDados().LoteRps.DocElemento = "Rps";
  ConfigMsgDados().CancelarNFSe.xmlns = kISSLencoisNsCancelamento;
  UsarSchemaUnico("***");
  ConfigSchemas().CancelarNFSe = kISSLencoisNsCancelamento;
  ConfigSchemas().GerarNFSe = kISSLencoisNsGeracao;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderISSLencois::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_ISSLencois>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderISSLencois::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_ISSLencois>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderISSLencois::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap12>>(
      *this, Owner(), AMetodo, "application/soap+xml", kClienteISSLencois, DeclaracaoISSLencois());
}

void TOrvoNFSeProviderISSLencois::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = Params.Xml;
}

// ---- The send ------------------------------------------------------------------------------------

void TOrvoNFSeProviderISSLencois::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "Erros", "Erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    if (!Response.Sucesso) return;
    const TOrvoXmlNode* retorno = Filho(raiz, "Retorno");
    if (!retorno) {
      AdicionarErroProprio(Response, Cod201, Desc201);
      return;
    }
    Response.Link = Texto(retorno, "url");
    const TOrvoXmlNode* nota = Filho(retorno, "Nota");
    if (!nota) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    // The note goes into the note of the RPS it names; a note of another RPS is a note of its own,
    // never written over the RPS sent (the send's check then finds it is not that RPS's).
    TNotasFiscais& notas = Owner().NotasFiscais();
    const std::string rps = rtl::Trim(Texto(Filho(nota, "PAS"), "Numero"));
    TNotaFiscal* guardada = GuardarXmlNfse(rps.empty() ? nullptr : notas.FindByRps(rps), XmlDoNoComNameSpaces(nota));
    const TNFSe& n = guardada->NFSe();
    Response.CodigoVerificacao = n.CodigoVerificacao;
    Response.NumeroNota = n.Numero;
    Response.NumeroLote = n.NumeroLote;
    Response.Data = n.DataEmissao;
    Response.DataCanc = n.NfseCancelamento.DataHora;
    Response.NumeroRps = n.IdentificacaoRps.Numero;
    guardada->NFSe().Link = Response.Link;
    GravarArquivoNfse(*guardada);
  });
}

// ---- The cancellation ----------------------------------------------------------------------------

void TOrvoNFSeProviderISSLencois::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroNFSe.empty(), Cod108, Desc108},
                                 {inf.NumeroRps == 0, Cod102, "Número do RPS/DPS não informado. - PAS"},
                                 {inf.DataEmissaoNFSe == 0, Cod122, Desc122},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110},
                                 {inf.CodCancelamento.empty(), Cod109, Desc109},
                                 {inf.CodVerificacao.empty(), Cod117, Desc117}}))
    return;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  Response.ArquivoEnvio = std::string("<Nota xmlns=\"") + kISSLencoisNsCancelamento + "\"><Versao>1.1</Versao>" +
                          ElementoComValor("InscricaoMunicipal", rtl::Trim(emitente.InscMun)) + "<PASNF>" +
                          ElementoComValor("Numero", std::to_string(inf.NumeroRps)) +
                          ElementoComValor("Data", rtl::FormatDateTime("yyyy-mm-dd", inf.DataEmissaoNFSe)) +
                          "</PASNF>" + ElementoComValor("NotaNumero", inf.NumeroNFSe) +
                          ElementoComValor("CodigoValidacao", inf.CodVerificacao) +
                          ElementoComValor("DescricaoCancelamento", inf.MotCancelamento) +
                          ElementoComValor("CodigoCancelamento", inf.CodCancelamento) + "</Nota>";
}

void TOrvoNFSeProviderISSLencois::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "Erros", "Erro");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* retorno = Filho(raiz, "Retorno");
    if (!retorno) {
      AdicionarErroProprio(Response, Cod201, Desc201);
      return;
    }
    Response.Link = Texto(retorno, "url");
    const TOrvoXmlNode* nota = Filho(retorno, "Nota");
    if (!nota) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    TRetCancelamento& ret = Response.RetCancelamento();
    Response.CodigoVerificacao = Texto(nota, "CodigoValidacao");
    Response.NumeroNota = ret.NumeroNota = Texto(nota, "Numero");
    const TOrvoXmlNode* cancelamento = Filho(nota, "Cancelamento");
    if (!cancelamento) {
      AdicionarErroProprio(Response, Cod209, Desc209);
      Response.Sucesso = false;
      return;
    }
    // The confirmation is the note asked for with its cancellation's processing (its PAS): a note
    // of another number, or a cancellation without it, confirms nothing, and is kept in no note.
    const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
    const TOrvoXmlNode* pas = Filho(cancelamento, "PAS");
    if (!MesmoNumeroDeNota(Response.NumeroNota, pedida) || !pas) {
      CancelamentoNaoConfirmado(Response, pedida,
                                MesmoNumeroDeNota(Response.NumeroNota, pedida) || rtl::Trim(Response.NumeroNota).empty()
                                    ? std::string("o processamento do cancelamento (Cancelamento/PAS)")
                                    : "o processamento do cancelamento: a resposta é da NFS-e " +
                                          rtl::Trim(Response.NumeroNota));
      Response.Sucesso = false;
      return;
    }
    Response.Data = Response.DataCanc = dfe::resposta::DataHora(pas, "DataGeracao", TOrvoTipoCampo::tcDat);
    ret.DataHora = dfe::resposta::DataHora(pas, "DataProcessamento");
    ret.Situacao = "Nota Cancelada";
    ret.Sucesso = ret.MsgCanc = "NFS-e Cancelada com Sucesso";
    Response.SucessoCanc = true;
    GuardarXmlNfse(Owner().NotasFiscais().FindByNFSe(Response.NumeroNota), XmlDoNoComNameSpaces(nota));
  });
}

void TOrvoNFSeProviderISSLencois::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                    const std::string& AListTag, const std::string& AMessageTag) {
  LerListaMensagensProprias(RootNode, Response.Erros, AListTag, AMessageTag, {"Codigo", "Descricao", "AvisoTecnico"});
}

}  // namespace orvo::nfse
