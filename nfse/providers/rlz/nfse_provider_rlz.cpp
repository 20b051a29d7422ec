// nfse/providers/rlz/nfse_provider_rlz.cpp — RLZ's own layout (settings, emission, month query,
// replies, client), its ABRASF 2.03 form and its own API on the national standard.
#include "nfse/providers/rlz/nfse_provider_rlz.h"

#include <stdexcept>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/rlz/nfse_r_rlz.h"
#include "nfse/providers/rlz/nfse_w_rlz.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// The Body's content, the escaped answer decoded, its declaration out.
constexpr TPassoLimpeza kLimpezaRLZ[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
};

// The send and the month query: the message escaped in "params", the answer in "return".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteRLZ() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmGerar, "urn:gravaNotaXML", TLocalNameSpace::Envelope, "gravaNotaXML", "", "params",
     TEmpacotamento::Escapado, {"return"}},
    {TMetodo::tmConsultarNFSe, "urn:listarNotasXML", TLocalNameSpace::Envelope, "listarNotasXML", "", "params",
     TEmpacotamento::Escapado, {"return"}},
  };
  return linhas;
}

const TTabelaCliente kClienteRLZ{OperacoesDoClienteRLZ, "urn:server.issqn#", kLimpezaRLZ};

// The 2.03 form: "nfse:<Operation>Request" in the layout's service namespace.
TFormaAbrasf2 FormaRLZ203() {
  TFormaAbrasf2 forma;
  forma.NameSpace = kBaseServicoAbrasf2;
  forma.AcaoBase = std::string(kBaseServicoAbrasf2) + "/";
  return forma;
}

// The "nota" elements of the node: its children, or the node itself when it is one.
dfe::TOrvoXmlNodeArray NotasDoNoRLZ(const TOrvoXmlNode* ANo) {
  dfe::TOrvoXmlNodeArray notas = ANo->Childrens().FindAllAnyNs("nota");
  if (notas.empty() && ANo->LocalName() == "nota") notas.push_back(const_cast<TOrvoXmlNode*>(ANo));
  return notas;
}

}  // namespace

// ---- Own layout: the row -----------------------------------------------------------------------------

const TOrvoNFSeProviderRLZ::TLinha kLinhaRLZ{
    .Cliente = &kClienteRLZ,
    .Declaracao = " xmlns:urn=\"urn:server.issqn\"",
};

// ---- Own layout: provider ----------------------------------------------------------------------------

void TOrvoNFSeProviderRLZ::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.DetalharServico = true;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.QuebradeLinha = "|";
  ConfigSchemas().Validar = false;
}

void TOrvoNFSeProviderRLZ::MontarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int quantidade = notas.Count();
  if (!ConferirLoteUnitario(Response, quantidade)) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const std::string idAttr = ConfigAssinar().IncluirURI ? ConfigGeral().Identificador : "ID";
  const bool assinar = ConfigAssinar().Rps || ConfigAssinar().RpsGerarNFSe;
  std::string envio;
  for (int i = 0; i < quantidade; ++i) {
    TNotaFiscal& nota = *notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = NormalizarQuebraLinha(foundation::GarantirXmlUtf8(nota.XmlRps), "");
    if (assinar)
      nota.XmlRps = AssinarTexto(nota.XmlRps, m.XmlRps.DocElemento, m.XmlRps.DocElemento, m.XmlRps.InfElemento, idAttr);
    GravarArquivoRps(nota);
    envio += foundation::TirarPrologoXml(nota.XmlRps);
  }
  Response.ArquivoEnvio = NormalizarQuebraLinha(envio, "");
}

void TOrvoNFSeProviderRLZ::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                             const std::string&, const std::string&) {
  if (!RootNode) return;
  for (const TOrvoXmlNode* nota : NotasDoNoRLZ(RootNode)) {
    const std::string codigo = Texto(nota, "codigo");
    if (codigo != "1") AdicionarErroProprio(Response, codigo, Texto(nota, "mensagem"));
  }
}

void TOrvoNFSeProviderRLZ::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "", "nota");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* nota = Filho(raiz, "nota");
    if (!nota) nota = raiz;
    Response.NumeroNota = Texto(nota, "numero");
    Response.Protocolo = Texto(nota, "guia");
    Response.CodigoVerificacao = Texto(nota, "codigoverificacao");
    Response.Link = foundation::SubstituirTextoRapido(Texto(nota, "url"), "&amp;", "&");
    Response.Situacao = Texto(nota, "situacao");
    if (Response.NumeroNota.empty()) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* guardada = GuardarXmlNfse(notas.Count() > 0 ? notas.Items(0) : nullptr, XmlDoNoComNameSpaces(nota));
    GravarArquivoNfse(*guardada);
  });
}

void TOrvoNFSeProviderRLZ::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  const rtl::TDateTime inicio = Response.InfConsultaNFSe.DataInicial;
  if (!ConferirPedido(Response, {{inicio == 0, Cod108, Desc108}})) return;
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(inicio, ano, mes, dia);
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  Response.ArquivoEnvio = "<notas>" + ElementoComValor("ano", std::to_string(ano)) +
                          ElementoComValor("mes", std::to_string(mes)) +
                          ElementoComValor("cpfcnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
                          ElementoComValor("inscricao", foundation::FiltrarDigitos(emitente.InscMun)) +
                          ElementoComValor("chave", emitente.WSChaveAcesso) + "</notas>";
}

void TOrvoNFSeProviderRLZ::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    const TOrvoXmlNode* lista = raiz->LocalName() == "notas" ? raiz : Filho(raiz, "notas");
    if (!lista) throw std::runtime_error("Resposta sem o elemento notas.");
    LerListaMensagens(lista, Response, "", "nota");
    Response.Sucesso = Response.Erros.Count() == 0;
    const dfe::TOrvoXmlNodeArray itens = lista->Childrens().FindAllAnyNs("nota");
    if (itens.empty() && Response.Sucesso) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      return;
    }
    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const TOrvoXmlNode* item : itens) {
      const std::string numero = Texto(item, "numero");
      if (numero.empty()) continue;
      TNotaFiscal* nota = GuardarXmlNfse(notas.FindByRps(numero), XmlDoNoComNameSpaces(item));
      GravarArquivoNfse(*nota);
    }
  });
}

// ---- ABRASF 2.03 -------------------------------------------------------------------------------------

namespace {

void ConfigurarRLZ203(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
  p.ConfigAssinar().Rps = p.ConfigAssinar().LoteRps = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.03";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho();
}

void AjustarEscritaRLZ203(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = w.Owner().ConfigGeral().Params.TemParametro("Aliquota4Casas") ? TOrvoTipoCampo::tcDe4
                                                                                  : TOrvoTipoCampo::tcDe2;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteRLZ203(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaRLZ203(), OperacoesAbrasf2(), kLimpezaRLZ);
}

}  // namespace

const TOrvoNFSeProviderRLZ203::TLinha kLinhaRLZ203{
    .Configurar = &ConfigurarRLZ203,
    .AjustarEscrita = &AjustarEscritaRLZ203,
    .CriarCliente = &CriarClienteRLZ203,
};

}  // namespace orvo::nfse
