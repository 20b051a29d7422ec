// nfse/providers/assessorpublico/nfse_provider_assessorpublico.cpp — AssessorPublico's settings,
// its requests, its reply readers and its client.
#include "nfse/providers/assessorpublico/nfse_provider_assessorpublico.h"

#include <cstdio>
#include <regex>
#include <stdexcept>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/assessorpublico/nfse_r_assessorpublico.h"
#include "nfse/providers/assessorpublico/nfse_w_assessorpublico.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;

// The four services are the one operation; the reply is the whole Body's content.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteAssessorPublico() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfse:Nfse.Execute", TLocalNameSpace::Envelope, "", "", "nfse:Webxml",
     TEmpacotamento::Escapado, {}},
    {TMetodo::tmCancelarNFSe, "nfse:Nfse.Execute", TLocalNameSpace::Envelope, "", "", "nfse:Webxml",
     TEmpacotamento::Escapado, {}},
    {TMetodo::tmConsultarLote, "nfse:Nfse.Execute", TLocalNameSpace::Envelope, "", "", "nfse:Webxml",
     TEmpacotamento::Escapado, {}},
    {TMetodo::tmConsultarNFSe, "nfse:Nfse.Execute", TLocalNameSpace::Envelope, "", "", "nfse:Webxml",
     TEmpacotamento::Escapado, {}},
  };
  return linhas;
}

// The Body's content, the escaped reply decoded, its declaration, line breaks and markers out.
constexpr TPassoLimpeza kLimpezaAssessorPublico[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

// The operation number the service expects for each call.
int OperacaoAssessorPublico(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return 1;
    case TMetodo::tmCancelarNFSe: return 2;
    case TMetodo::tmConsultarLote: return 3;
    case TMetodo::tmConsultarNFSe: return 4;
    default: return 0;
  }
}

// The password's digest as the service compares it: of its Windows-1252 bytes, in lower-case hex.
std::string SenhaAssessorPublico(TOrvoNFSeX& AOwner) {
  return rtl::Utf8LowerCase(AOwner.SSL().CalcHash(rtl::Utf8ToCp1252(AOwner.Configuracoes().Geral().Emitente.WSSenha),
                                                  dfe::dgstMD5, dfe::outHexa, false));
}

std::string ElementoAssessorPublico(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao,
                                    const std::string& ADeclaracao, const std::string&, const std::string& AMensagem) {
  const std::string nome(AOperacao.Elemento);
  return "<" + nome + ADeclaracao + ">" +
         ElementoComValor("nfse:Operacao", std::to_string(OperacaoAssessorPublico(AOperacao.Metodo))) +
         ElementoComValor("nfse:Usuario", AOwner.Configuracoes().Geral().Emitente.WSUser) +
         ElementoComValor("nfse:Senha", SenhaAssessorPublico(AOwner)) + "<nfse:Webxml>" +
         EmpacotarMensagem(AMensagem, AOperacao.Empacotamento) + "</nfse:Webxml></" + nome + ">";
}

TCredencialDoEnvelope CredencialAssessorPublico(TOrvoNFSeX& AOwner) {
  return {ElementoComValor("nfse:Senha", SenhaAssessorPublico(AOwner)), "<nfse:Senha>********</nfse:Senha>"};
}

const TTabelaCliente kClienteAssessorPublico{OperacoesDoClienteAssessorPublico, kAssessorPublicoAcao, kLimpezaAssessorPublico,
                                             &ElementoAssessorPublico, nullptr, &CredencialAssessorPublico};

// The content of the first element named ANome (any case, any prefix); empty without one.
std::string ConteudoAssessorPublico(const std::string& ATexto, const std::string& ANome) {
  const std::regex abre("<([A-Za-z0-9_.-]+:)?" + ANome + "(\\s[^>]*)?>", std::regex::icase);
  std::smatch m;
  if (!std::regex_search(ATexto, m, abre)) return "";
  const size_t inicio = static_cast<size_t>(m.position(0) + m.length(0));
  const std::regex fecha("</([A-Za-z0-9_.-]+:)?" + ANome + "\\s*>", std::regex::icase);
  std::smatch f;
  const std::string resto = ATexto.substr(inicio);
  if (!std::regex_search(resto, f, fecha)) return "";
  return resto.substr(0, static_cast<size_t>(f.position(0)));
}

int NumeroAssessorPublico(const std::string& ATexto) {
  const std::string t = rtl::Trim(ATexto);
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(t);
}

const TOrvoXmlNode* MensagemAssessorPublico(const TOrvoXmlNode* ARaiz) {
  const TOrvoXmlNode* mensagem = Filho(ARaiz, "Mensagem");
  if (!mensagem) throw std::runtime_error("Retorno sem o elemento Mensagem.");
  return mensagem;
}

}  // namespace

// ---- The client ----------------------------------------------------------------------------------

const TTabelaCliente& TabelaAssessorPublico(TOrvoNFSeX& /*AOwner*/) { return kClienteAssessorPublico; }

std::string DeclaracaoAssessorPublico(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) {
  return std::string(" xmlns:nfse=\"") + kAssessorPublicoNameSpace + "\"";
}

// ---- The provider --------------------------------------------------------------------------------

void TOrvoNFSeProviderAssessorPublico::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.DetalharServico = true;
  g.QuebradeLinha = "\r\n";
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  ConfigMsgDados().UsarNumLoteConsLote = true;
  UsarNameSpaceUnico("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TOrvoNFSeProviderAssessorPublico::InstanciarGravadorXml(TNFSe& ANFSe) {
  auto escritor = TNFSeWClass::Criar<TNFSeW_AssessorPublico>(*this);
  escritor->NFSe = &ANFSe;
  return escritor;
}

std::unique_ptr<TNFSeRClass> TOrvoNFSeProviderAssessorPublico::InstanciarLeitorXml(TNFSe& ANFSe) {
  auto leitor = std::make_unique<TNFSeR_AssessorPublico>(*this);
  leitor->NFSe = &ANFSe;
  return leitor;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderAssessorPublico::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaClasse<TOrvoNFSeXWebserviceAssessorPublico>(*this, AMetodo);
}

std::string TOrvoNFSeProviderAssessorPublico::Inscricao() const {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  return emitente.CodigoImobiliario.empty() ? emitente.InscMun : emitente.CodigoImobiliario;
}

std::string TOrvoNFSeProviderAssessorPublico::PedidoIdentificado(const std::string& AElementos) const {
  return "<NFSE><IDENTIFICACAO>" + ElementoComValor("INSCRICAO", Inscricao()) + AElementos + "</IDENTIFICACAO></NFSE>";
}

std::string TOrvoNFSeProviderAssessorPublico::AjustarTagRps(const std::string& AXml) {
  return "<NOTA>" + ConteudoAssessorPublico(AXml, "NOTA") + "</NOTA>";
}

void TOrvoNFSeProviderAssessorPublico::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response,
                                                              TNFSeParamsResponse& Params) {
  // The competence of the whole batch is the issue month of its first RPS ("dd/mm/yyyy").
  const std::string data = ConteudoAssessorPublico(Params.Xml, "DATAEMISSAO");
  const int mes = NumeroAssessorPublico(data.size() >= 5 ? data.substr(3, 2) : "");
  const int ano = NumeroAssessorPublico(data.size() >= 10 ? data.substr(6, 4) : "");
  char competencia[48];
  std::snprintf(competencia, sizeof competencia, "<MESCOMP>%02d</MESCOMP><ANOCOMP>%04d</ANOCOMP>", mes, ano);
  Response.ArquivoEnvio = std::string("<NFSE><IDENTIFICACAO>") + competencia +
                          ElementoComValor("INSCRICAO", Inscricao()) + "<VERSAO>1.00</VERSAO></IDENTIFICACAO><NOTAS>" +
                          Params.Xml + "</NOTAS></NFSE>";
}

void TOrvoNFSeProviderAssessorPublico::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  if (!ConferirPedido(Response, {{Response.NumeroLote.empty(), Cod111, Desc111}})) return;
  Response.ArquivoEnvio = PedidoIdentificado(ElementoComValor("LOTE", Response.NumeroLote));
}

void TOrvoNFSeProviderAssessorPublico::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  if (!ConferirPedido(Response,
                      {{inf.NumeroLote.empty(), Cod111, Desc111}, {inf.NumeroIniNFSe.empty(), Cod108, Desc108}}))
    return;
  Response.Metodo = TMetodo::tmConsultarNFSe;
  Response.ArquivoEnvio = PedidoIdentificado(ElementoComValor("LOTE", inf.NumeroLote) +
                                             ElementoComValor("SEQUENCIA", inf.NumeroIniNFSe));
}

void TOrvoNFSeProviderAssessorPublico::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (!ConferirPedido(Response, {{inf.NumeroRps == 0, Cod102, Desc102},
                                 {inf.NumeroLote.empty(), Cod111, Desc111},
                                 {inf.MotCancelamento.empty(), Cod110, Desc110}}))
    return;
  Response.ArquivoEnvio = PedidoIdentificado(ElementoComValor("LOTE", inf.NumeroLote) +
                                             ElementoComValor("SEQUENCIA", std::to_string(inf.NumeroRps)) +
                                             ElementoComValor("OBSERVACAO", inf.MotCancelamento));
}

// ---- Replies -------------------------------------------------------------------------------------

void TOrvoNFSeProviderAssessorPublico::LerListaMensagens(const TOrvoXmlNode* RootNode,
                                                         TNFSeWebserviceResponse& Response,
                                                         const std::string& AListTag,
                                                         const std::string& AMessageTag) {
  if (!RootNode) throw std::runtime_error("Retorno sem o elemento Mensagem.");
  const TOrvoXmlNode* pai = AListTag.empty() ? nullptr : Filho(RootNode, AListTag);
  if (!pai) pai = RootNode;
  for (const TOrvoXmlNode* mensagem : pai->Childrens().FindAllAnyNs(AMessageTag)) {
    const TOrvoXmlNode* erro = Filho(mensagem, "ERRO");
    AdicionarErroProprio(Response, "", erro ? erro->Content() : "");
  }
}

void TOrvoNFSeProviderAssessorPublico::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  const bool inconsistente = Response.ArquivoRetorno.find("<INCONSISTENCIA>") != std::string::npos;
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* mensagem = MensagemAssessorPublico(raiz);
    if (inconsistente)
      LerListaMensagens(mensagem, Response, "NFSE", "INCONSISTENCIA");
    else
      Response.Protocolo = rtl::Trim(mensagem->Content());
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderAssessorPublico::LerNotasDaConsulta(TNFSeWebserviceResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* mensagem = MensagemAssessorPublico(raiz);
    LerListaMensagens(mensagem, Response, "NFSE", "INCONSISTENCIA");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* nfse = Filho(mensagem, "NFSE");
    const dfe::TOrvoXmlNodeArray notas = nfse ? nfse->Childrens().FindAllAnyNs("NOTA") : dfe::TOrvoXmlNodeArray{};
    if (notas.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
      return;
    }
    TNotasFiscais& lista = Owner().NotasFiscais();
    for (const TOrvoXmlNode* nota : notas) {
      const std::string numero = dfe::resposta::Texto(nota, "COD");
      TNotaFiscal* guardada = GuardarXmlNfse(lista.FindByNFSe(numero), XmlDoNoComNameSpaces(nota));
      GravarArquivoNfse(*guardada);
    }
  });
}

void TOrvoNFSeProviderAssessorPublico::LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) {
  LerNotasDaConsulta(Response);
}

void TOrvoNFSeProviderAssessorPublico::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  LerNotasDaConsulta(Response);
}

void TOrvoNFSeProviderAssessorPublico::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* mensagem = Filho(raiz, "Mensagem");
    const TOrvoXmlNode* nfse = Filho(mensagem ? mensagem : raiz, "NFSE");
    // A reply without the city's answer is no confirmation of the cancellation.
    if (!nfse) {
      AdicionarErroProprio(Response, Cod209, Desc209);
      Response.Sucesso = false;
      return;
    }
    LerListaMensagens(nfse, Response, "", "INCONSISTENCIA");
    if (Response.Erros.Count() > 0) return;
    // The confirmation is the cancelled note the request named (its batch and sequence, and its
    // number when the request gave one) with its cancellation date ("DATACANCEL", "HORACANCEL");
    // anything else confirms nothing.
    const TInfCancelamento& inf = Response.InfCancelamento;
    const std::string pedida = rtl::Trim(inf.NumeroNFSe).empty()
                                   ? "do lote " + rtl::Trim(inf.NumeroLote) + ", sequência " + std::to_string(inf.NumeroRps)
                                   : rtl::Trim(inf.NumeroNFSe);
    for (const TOrvoXmlNode* nota : nfse->Childrens().FindAllAnyNs("NOTA")) {
      if (!MesmoNumeroDeNota(dfe::resposta::Texto(nota, "LOTE"), inf.NumeroLote) ||
          !MesmoNumeroDeNota(dfe::resposta::Texto(nota, "SEQUENCIA"), std::to_string(inf.NumeroRps)))
        continue;
      if (!rtl::Trim(inf.NumeroNFSe).empty() && !MesmoNumeroDeNota(dfe::resposta::Texto(nota, "COD"), inf.NumeroNFSe))
        continue;
      const std::string data = rtl::Trim(dfe::resposta::Texto(nota, "DATACANCEL"));
      if (data.empty()) continue;
      const std::string hora = rtl::Trim(dfe::resposta::Texto(nota, "HORACANCEL"));
      rtl::TDateTime quando = 0;
      try {
        quando = foundation::TextoParaDataHora(data + " " + (hora.empty() ? "00:00:00" : hora), "DD/MM/YYYY hh:nn:ss");
      } catch (const std::exception&) {
        quando = 0;
      }
      if (quando <= 0) {
        AdicionarErroProprio(Response, Cod204,
                             std::string(Desc204) + " A data de cancelamento da NFS-e " + pedida +
                                 " não se lê: DATACANCEL \"" + data + "\", HORACANCEL \"" + hora + "\".");
        return;
      }
      Response.NumeroNota = rtl::Trim(dfe::resposta::Texto(nota, "COD"));
      Response.DataCanc = Response.Data = quando;
      Response.SucessoCanc = true;
      Response.DescSituacao = "Nota Cancelada";
      return;
    }
    CancelamentoNaoConfirmado(Response, pedida, "a sua data de cancelamento (DATACANCEL)");
  });
}

}  // namespace orvo::nfse
