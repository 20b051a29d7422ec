// nfse/providers/aeg/nfse_provider_aeg.cpp — AEG's settings, client, request rewrite and messages.
#include "nfse/providers/aeg/nfse_provider_aeg.h"

#include <optional>
#include <regex>

#include "dfe/xml/leitura_de_resposta.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The layout's schema namespace the requests are re-rooted in.
constexpr const char* kNameSpaceRequisicaoAEG = "http://www.abrasf.org.br/nfse.xsd";

TFormaAbrasf2 FormaAEG() {
  TFormaAbrasf2 forma;
  forma.Prefixo = "urn";
  forma.SufixoElemento = "";
  forma.LocalNameSpace = TLocalNameSpace::Elemento;
  forma.NameSpace = kAEGNameSpaceOperacoes;
  forma.AcaoBase = std::string(kAEGNameSpaceOperacoes) + "#";
  forma.ComCabecalho = false;
  forma.TagsAntes = {"return", "DocumentElement"};
  forma.SemResposta = true;
  return forma;
}

constexpr TPassoLimpeza kLimpezaAEG[] = {{TTipoPassoLimpeza::ConteudoBody}};

// The root each operation's request takes.
const char* RaizAEG(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmRecepcionar: return "EnviarLoteRpsEnvio";
    case TMetodo::tmRecepcionarSincrono: return "EnviarLoteRpsSincronoEnvio";
    case TMetodo::tmGerar: return "GerarNfseEnvio";
    case TMetodo::tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case TMetodo::tmConsultarNFSePorFaixa: return "ConsultarNfseFaixaEnvio";
    case TMetodo::tmConsultarNFSeServicoPrestado: return "ConsultarNfseServicoPrestadoEnvio";
    case TMetodo::tmConsultarNFSeServicoTomado: return "ConsultarNfseServicoTomadoEnvio";
    case TMetodo::tmCancelarNFSe: return "CancelarNfseEnvio";
    case TMetodo::tmSubstituirNFSe: return "SubstituirNfseEnvio";
    default: return nullptr;
  }
}

// The content of the first element named ANome (any prefix), without its own tags; nothing when
// the text has no such element.
std::optional<std::string> ConteudoDoElemento(const std::string& AXml, const std::string& ANome) {
  const std::regex abertura("<(([A-Za-z_][\\w.-]*):)?" + ANome + "(\\s[^>]*)?>");
  std::smatch m;
  if (!std::regex_search(AXml, m, abertura)) return std::nullopt;
  const size_t inicio = static_cast<size_t>(m.position(0) + m.length(0));
  const std::string fim = "</" + (m[2].matched ? m[2].str() + ":" : "") + ANome + ">";
  const size_t pos = AXml.find(fim, inicio);
  if (pos == std::string::npos) return std::nullopt;
  return AXml.substr(inicio, pos - inicio);
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteAEG202(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAEG202>(p, p.Owner(), AMetodo, "text/xml", FormaAEG(),
                                                          OperacoesAbrasf2(), kLimpezaAEG);
}

void MetodoInfoAEG202(TOrvoNFSeProviderABRASFv2& p, TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (Response.Erros.Count() > 0) return;
  const char* raiz = RaizAEG(AMetodo);
  if (!raiz) return;
  const std::optional<std::string> conteudo = ConteudoDoElemento(Response.ArquivoEnvio, raiz);
  if (!conteudo) return;
  const TEmitenteConfNFSe& emitente = p.Owner().Configuracoes().Geral().Emitente;
  const std::string nome = raiz;
  Response.ArquivoEnvio = "<" + nome + " xmlns=\"" + kNameSpaceRequisicaoAEG + "\">" + *conteudo +
                          "<MetodoInfo><Seguranca><ChaveAcesso>" + EscaparValorAbrasf(emitente.WSChaveAcesso) +
                          "</ChaveAcesso><ChaveAutorizacao>" + EscaparValorAbrasf(emitente.WSChaveAutoriz) +
                          "</ChaveAutorizacao></Seguranca><Versao><VersaoNumero>2.02</VersaoNumero><VersaoMetodo>" +
                          nome + "</VersaoMetodo></Versao></MetodoInfo></" + nome + ">";
}

void LerMensagensAEG202(TOrvoNFSeProviderABRASFv2&, const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                        const std::string&, const std::string&) {
  if (!ANode) return;
  for (const dfe::TOrvoXmlNode* item : ANode->Childrens().FindAllAnyNs("Resultado")) {
    TNFSeEventoCollectionItem m;
    m.Codigo = dfe::resposta::Texto(item, "ResultadoCodigo");
    m.Descricao = dfe::resposta::Texto(item, "ResultadoErro");
    if (m.Descricao.empty()) continue;
    GuardarMensagemRetorno(Response.Erros, m);
  }
}

void ConfigurarAEG202(TOrvoNFSeProviderABRASFv2& p) {
  p.LerMensagensDaCidade = &LerMensagensAEG202;
  TConfigGeral& g = p.ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.02";
  ws.VersaoAtrib = "2.02";
  p.ConfigMsgDados().GerarNSLoteRps = true;
}

}  // namespace

const TOrvoNFSeProviderAEG202::TLinha kLinhaAEG202{
    .Configurar = &ConfigurarAEG202,
    .Declaracao = {},
    .CriarCliente = &CriarClienteAEG202,
    .AposConferirSchema = &MetodoInfoAEG202,
};

}  // namespace orvo::nfse
