// nfse/providers/nfeletronica/nfse_provider_nfeletronica.cpp — NFEletronica's settings, its request
// bodies, its result texts and NFS-e documents read, and its client table.
#include "nfse/providers/nfeletronica/nfse_provider_nfeletronica.h"

#include <functional>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// Each operation: its element (the end of its action), the reply read whole.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteNFEletronica() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "ws:UploadArquivo", TLocalNameSpace::Envelope, "UploadArquivo", "", "",
     TEmpacotamento::Elementos, {}},
    {TMetodo::tmConsultarNFSePorRps, "ws:Consulta_Ref_Detalhe", TLocalNameSpace::Envelope, "Consulta_Ref_Detalhe", "",
     "", TEmpacotamento::Elementos, {}},
    {TMetodo::tmConsultarNFSe, "ws:ConsultaXmlNota", TLocalNameSpace::Envelope, "ConsultaXmlNota", "", "",
     TEmpacotamento::Elementos, {}},
    {TMetodo::tmConsultarLinkNFSe, "ws:Consulta_Link", TLocalNameSpace::Envelope, "Consulta_Link", "", "",
     TEmpacotamento::Elementos, {}},
    {TMetodo::tmCancelarNFSe, "ws:Cancela_NFe", TLocalNameSpace::Envelope, "Cancela_NFe", "", "",
     TEmpacotamento::Elementos, {}},
  };
  return linhas;
}

// The Body's content with the escaped result decoded.
constexpr TPassoLimpeza kLimpezaNFEletronica[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

const std::string kAcaoBaseNFEletronica = std::string(kNFEletronicaServico) + "/";
constexpr const char* kMascaraNFEletronica = "********";

std::string TokenNFEletronica(const std::string& ANick, const std::string& APass) {
  return ElementoComValor("ws:token_nick", ANick) + ElementoComValor("ws:token_pass", APass);
}

std::string TokenNFEletronica(TOrvoNFSeX& AOwner) {
  const TEmitenteConfNFSe& emitente = AOwner.Configuracoes().Geral().Emitente;
  return TokenNFEletronica(emitente.WSChaveAcesso, emitente.WSChaveAutoriz);
}

// The batch in "ws:doc"; the token first in the query by number, last elsewhere.
std::string ElementoNFEletronica(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string&,
                                 const std::string&, const std::string& AMensagem) {
  const std::string nome(AOperacao.Elemento);
  std::string conteudo;
  switch (AOperacao.Metodo) {
    case TMetodo::tmRecepcionar: conteudo = "<ws:doc>" + AMensagem + "</ws:doc>" + TokenNFEletronica(AOwner); break;
    case TMetodo::tmConsultarNFSe: conteudo = TokenNFEletronica(AOwner) + AMensagem; break;
    default: conteudo = AMensagem + TokenNFEletronica(AOwner); break;
  }
  return "<" + nome + ">" + conteudo + "</" + nome + ">";
}

TCredencialDoEnvelope CredencialNFEletronica(TOrvoNFSeX& AOwner) {
  const TEmitenteConfNFSe& emitente = AOwner.Configuracoes().Geral().Emitente;
  if (emitente.WSChaveAcesso.empty() && emitente.WSChaveAutoriz.empty()) return {};
  return {TokenNFEletronica(AOwner), TokenNFEletronica(kMascaraNFEletronica, kMascaraNFEletronica)};
}

const TTabelaCliente kClienteNFEletronica{OperacoesDoClienteNFEletronica, kAcaoBaseNFEletronica, kLimpezaNFEletronica,
                                          &ElementoNFEletronica, nullptr, &CredencialNFEletronica};

bool PareceXmlNFEletronica(const std::string& ATexto) {
  return ATexto.find('<') != std::string::npos && ATexto.find('>') != std::string::npos;
}

// The result text of a reply: "X201" for an empty reply; the text of the root's result element
// given to AErro (an error of the city when it says so, for a text that is no XML; the reply then
// kept as a message list) and to ACampos; anything raised "X999".
void LerResultadoNFEletronica(TNFSeWebserviceResponse& Response, const std::string& AResultado,
                              const std::function<bool(const std::string&)>& AErro,
                              const std::function<void(const std::string&)>& ACampos) {
  if (Response.ArquivoRetorno.empty()) {
    AdicionarErroAbrasf(Response, Cod201, Desc201);
    return;
  }
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    const std::string texto = Texto(documento.Root(), AResultado);
    // A result the clean-up turned into elements is a document, never a message.
    const TOrvoXmlNode* resultado = Filho(documento.Root(), AResultado);
    bool documentoNoResultado = false;
    if (resultado)
      for (const TOrvoXmlNode* filho : resultado->Childrens())
        documentoNoResultado = documentoNoResultado || filho->NodeType() == dfe::TOrvoXmlNodeType::ntElement;
    if (!documentoNoResultado && !PareceXmlNFEletronica(texto) && AErro(texto)) {
      Response.ArquivoRetorno = "<" + AResultado + "><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
                                EscaparValorAbrasf(texto) +
                                "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></" +
                                AResultado + ">";
      if (!texto.empty()) AdicionarErroProprio(Response, "", texto);
    }
    ACampos(texto);
  } catch (const std::exception& e) {
    AdicionarErroAbrasf(Response, Cod999, DescricaoDaRespostaIlegivel(e));
  }
}

int64_t InteiroNFEletronica(const std::string& ATexto) {
  int64_t valor = 0;
  return rtl::TryStrToInt64(rtl::Trim(ATexto), valor) ? valor : 0;
}

}  // namespace

// ---- The client ----------------------------------------------------------------------------------

const TTabelaCliente& TabelaNFEletronica(TOrvoNFSeX& /*AOwner*/) { return kClienteNFEletronica; }

std::string DeclaracaoNFEletronica(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) {
  return std::string(" xmlns:ws=\"") + kNFEletronicaServico + "\"";
}

// ---- The provider --------------------------------------------------------------------------------

void TOrvoNFSeProviderNFEletronica::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ConsultaSitLote = false;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.ConsultarSituacao = false;
  g.ServicosDisponibilizados.ConsultarLote = false;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  UsarNameSpaceUnico(std::string(kNFEletronicaHost) + "/nfse");
  UsarSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = s.ConsultarNFSeRps = s.ConsultarNFSe = s.ConsultarLinkNFSe = s.CancelarNFSe = "nfse.xsd";
  s.Validar = false;
}

std::string TOrvoNFSeProviderNFEletronica::MontarIdLote(const std::string& ALote) {
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"" + ALote + "\"";
}

void TOrvoNFSeProviderNFEletronica::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerResultadoNFEletronica(
      Response, "UploadArquivoResult", [](const std::string& t) { return InteiroNFEletronica(t) <= 0; },
      [&Response](const std::string& t) {
        const int64_t numero = InteiroNFEletronica(t);
        Response.NumeroNota = std::to_string(numero > 0 ? numero : 0);
        // An empty result gives no number: the batch was not taken.
        if (rtl::Trim(t).empty()) AdicionarErroAbrasf(Response, Cod201, Desc201);
      });
}

void TOrvoNFSeProviderNFEletronica::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                      TNFSeParamsResponse&) {
  Response.ArquivoEnvio = ElementoComValor("ws:referencia", Response.NumeroRps);
}

void TOrvoNFSeProviderNFEletronica::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerResultadoNFEletronica(
      Response, "Consulta_Ref_DetalheResult",
      [](const std::string& t) { return t.find("EMITIDA") == std::string::npos; },
      [&Response](const std::string& t) {
        if (t.find("EMITIDA") == std::string::npos) return;
        Response.NumeroNota = foundation::FiltrarDigitos(t);
        Response.Situacao = t;
      });
}

void TOrvoNFSeProviderNFEletronica::EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response,
                                                                TNFSeParamsResponse&) {
  Response.ArquivoEnvio =
      ElementoComValor("ws:numNota", foundation::FiltrarDigitos(Response.InfConsultaNFSe.NumeroIniNFSe));
}

void TOrvoNFSeProviderNFEletronica::LerRespostaConsultaNFSe(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* resultado = Filho(raiz, "ConsultaXmlNotaResult");
    if (!resultado) return;
    const TOrvoXmlNode* xml = Filho(resultado, "XML");
    const dfe::TOrvoXmlNodeArray documentos =
        xml ? xml->Childrens().FindAllAnyNs("NFSE") : dfe::TOrvoXmlNodeArray{};
    if (documentos.empty()) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const TOrvoXmlNode* nfse : documentos) {
      const TOrvoXmlNode* nf = Filho(nfse, "NF");
      // A document without its number identifies no note: it is reported, the others are kept.
      if (!nf) {
        AdicionarErroAbrasf(Response, Cod203, Desc203);
        continue;
      }
      TNotaFiscal* nota = GuardarXmlNfse(notas.FindByNFSe(Texto(nf, "Numero")), XmlDoNoComNameSpaces(nfse));
      GravarArquivoNfse(*nota);
    }
  });
}

void TOrvoNFSeProviderNFEletronica::MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  const TInfConsultaLinkNFSe& inf = Response.InfConsultaLinkNFSe();
  if (!ConferirPedido(Response,
                      {{inf.NumeroNFSe.empty(), Cod108, Desc108}, {inf.NumeroRps == 0, Cod102, Desc102}}))
    return;
  EnveloparPedidoConsultaLinkNFSe(Response);
}

void TOrvoNFSeProviderNFEletronica::EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  const TInfConsultaLinkNFSe& inf = Response.InfConsultaLinkNFSe();
  if (inf.NumeroNFSe.empty() || inf.NumeroRps == 0) return;
  Response.ArquivoEnvio = ElementoComValor("ws:referencia", std::to_string(inf.NumeroRps)) +
                          ElementoComValor("ws:num_NF", inf.NumeroNFSe);
}

void TOrvoNFSeProviderNFEletronica::LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) {
  // A link's bare ampersands would not parse.
  Response.ArquivoRetorno = EscaparEComerciaisSoltos(Response.ArquivoRetorno);
  const auto codigo = [](const std::string& t) -> int64_t {
    if (t.find(kNFEletronicaFragmentoLink) != std::string::npos) return 0;
    const std::string digitos = foundation::FiltrarDigitos(t);
    int64_t valor = 0;
    return !digitos.empty() && rtl::TryStrToInt64(digitos, valor) ? valor : -1;
  };
  LerResultadoNFEletronica(
      Response, "Consulta_LinkResult", [&codigo](const std::string& t) { return codigo(t) < 0; },
      [&Response](const std::string& t) { Response.Link = t; });
}

void TOrvoNFSeProviderNFEletronica::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                               TNFSeParamsResponse&) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  Response.ArquivoEnvio = ElementoComValor("ws:nNF", inf.NumeroNFSe) + ElementoComValor("ws:motivo", inf.MotCancelamento);
}

void TOrvoNFSeProviderNFEletronica::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  // Every plain text of the result is a message of the city. What confirms the cancellation is the
  // note itself in the result, its NF's Numero the note asked for; an empty result, or a document
  // of another note, confirms nothing.
  LerResultadoNFEletronica(
      Response, "Cancela_NFeResult", [](const std::string&) { return true; }, [](const std::string&) {});
  if (Response.Erros.Count() > 0) return;
  const std::string& pedida = Response.InfCancelamento.NumeroNFSe;
  std::string nomeada;
  try {
    dfe::TOrvoXmlDocument documento;
    documento.LoadFromXml(Response.ArquivoRetorno);
    const TOrvoXmlNode* resultado = Filho(documento.Root(), "Cancela_NFeResult");
    const TOrvoXmlNode* nfse = Filho(resultado, "NFSE");
    if (!nfse) nfse = Filho(Filho(resultado, "XML"), "NFSE");
    nomeada = rtl::Trim(Texto(Filho(nfse, "NF"), "Numero"));
  } catch (const std::exception& e) {
    AdicionarErroAbrasf(Response, Cod999, DescricaoDaRespostaIlegivel(e));
    return;
  }
  if (!MesmoNumeroDeNota(nomeada, pedida)) {
    CancelamentoNaoConfirmado(Response, pedida,
                              nomeada.empty() ? std::string("o seu documento (NFSE com o número em NF)")
                                              : "o seu documento: o documento devolvido é da NFS-e " + nomeada);
    return;
  }
  Response.SucessoCanc = true;
}

}  // namespace orvo::nfse
