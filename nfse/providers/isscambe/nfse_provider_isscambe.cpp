// nfse/providers/isscambe/nfse_provider_isscambe.cpp — ISSCambe's settings, code tables, range
// query, reply readers and its client with the SOAP-header login.
#include "nfse/providers/isscambe/nfse_provider_isscambe.h"

#include <exception>
#include <vector>

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;
using dfe::resposta::Filho;
using dfe::resposta::Texto;

// The reply with only the `AIndice`-th NFS-e of its list: the document a note of a reply with
// several keeps, read back as the reply of that one note.
std::string RespostaComUmaNota(const std::string& AResposta, size_t AIndice) {
  dfe::TOrvoXmlDocument documento;
  try {
    documento.LoadFromXml(AResposta);
  } catch (const std::exception&) {
    return AResposta;  // a root that does not stand alone: the note keeps the whole reply
  }
  for (TOrvoXmlNode* lista : documento.Root()->Childrens()) {
    if (lista->LocalNameView() != "ListaDadosNFSeInfo") continue;
    std::vector<TOrvoXmlNode*> outras;
    size_t i = 0;
    for (TOrvoXmlNode* dados : lista->Childrens())
      if (dados->LocalNameView() == "DadosNFSe" && i++ != AIndice) outras.push_back(dados);
    for (TOrvoXmlNode* dados : outras) lista->Childrens().Remove(dados);
    break;
  }
  return documento.Root()->OuterXml();
}

// The send and the range query: the body element with the message schema as its default
// namespace, the message inside it, no SOAP action, the login in the SOAP header.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSCambe() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmGerar, "GeracaoNFSeRequest", TLocalNameSpace::Elemento, "", "", "", TEmpacotamento::Elementos, {}, {},
     true},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNFSeRequest", TLocalNameSpace::Elemento, "", "", "",
     TEmpacotamento::Elementos, {}, {}, true},
  };
  return linhas;
}

// The Body's content, an escaped answer unpacked, the usual prefixes out, and a bare "&" (one that
// starts no reference) written "&amp;".
constexpr TPassoLimpeza kLimpezaISSCambe[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparPrefixos},
    {TTipoPassoLimpeza::EscaparEComercial},
};

const TTabelaCliente kClienteISSCambe{OperacoesDoClienteISSCambe, "", kLimpezaISSCambe};

constexpr const char* kSenhaMascaradaCambe = "********";

std::string ElementoSenhaCambe(std::string_view ASenha) { return ElementoComValor("auth:password", ASenha); }

const TTabelaCodigosMembro<TTipoPessoa, 5> kTipoTomadorCambe{
    {TTipoPessoa::tpPJdoMunicipio, TTipoPessoa::tpPJforaMunicipio, TTipoPessoa::tpPF, TTipoPessoa::tpPFNaoIdentificada,
     TTipoPessoa::tpPJforaPais},
    {"1", "2", "3", "4", "5"},
    {"", "", "", "", ""}};

const TTabelaCodigosMembro<TSituacaoTrib, 7> kISSDevidoCambe{
    {TSituacaoTrib::tsTributadaNoPrestador, TSituacaoTrib::tsFixo, TSituacaoTrib::tsTibutadaNoTomador,
     TSituacaoTrib::tsOutroMunicipio, TSituacaoTrib::tsIsenta, TSituacaoTrib::tsImune, TSituacaoTrib::tsNaoTributada},
    {"1", "2", "3", "4", "5", "5", "6"},
    {"", "", "", "", "", "", ""}};

}  // namespace

TOrvoNFSeXWebserviceISSCambe::TOrvoNFSeXWebserviceISSCambe(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                           const std::string& AURL, const std::string& AMethod,
                                                           const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, kClienteISSCambe,
                                   std::string(" xmlns=\"") + kISSCambeNsMensagens + "\"") {}

std::string TOrvoNFSeXWebserviceISSCambe::Cabecalho() const {
  const TEmitenteConfNFSe& emitente = Configuracoes().Geral().Emitente;
  return std::string("<auth:authentication xmlns:auth=\"") + kISSCambeNsSeguranca + "\">" +
         ElementoComValor("auth:username", emitente.WSUser) + ElementoSenhaCambe(emitente.WSSenha) +
         ElementoComValor("auth:CNPJ", foundation::FiltrarDigitos(emitente.CNPJ)) + "</auth:authentication>";
}

std::string TOrvoNFSeXWebserviceISSCambe::GerarNFSe(const std::string&, const std::string& AMSG) {
  return TOrvoNFSeXWebserviceTabelado::GerarNFSe(Cabecalho(), AMSG);
}

std::string TOrvoNFSeXWebserviceISSCambe::ConsultarNFSePorFaixa(const std::string&, const std::string& AMSG) {
  return TOrvoNFSeXWebserviceTabelado::ConsultarNFSePorFaixa(Cabecalho(), AMSG);
}

std::string TOrvoNFSeXWebserviceISSCambe::MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction,
                                                         const std::string& ASoapHeader,
                                                         const std::vector<std::string>& ANamespaces) {
  std::string envelope = TOrvoNFSeXWebserviceSoap11::MontarEnvelope(AMessage, ASoapAction, ASoapHeader, ANamespaces);
  const std::string& senha = Configuracoes().Geral().Emitente.WSSenha;
  if (!senha.empty())
    EnvioParaArquivo =
        CopiaComCredencialMascarada(envelope, ElementoSenhaCambe(senha), ElementoSenhaCambe(kSenhaMascaradaCambe));
  return envelope;
}

void TOrvoNFSeProviderISSCambe::ConfigurarProvedor() {
  TOrvoNFSeProviderProprio::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarFaixaNfse = true;
  UsarSchemaUnico("nfse-cambe-schema-v1_0.xsd");
  ConfigSchemas().Validar = false;
}

std::string TOrvoNFSeProviderISSCambe::TipoPessoaToStr(TTipoPessoa t) { return kTipoTomadorCambe.Codigo(t); }
TTipoPessoa TOrvoNFSeProviderISSCambe::StrToTipoPessoa(bool& ok, std::string_view s) {
  return kTipoTomadorCambe.Valor(ok, s);
}
std::string TOrvoNFSeProviderISSCambe::SituacaoTribToStr(TSituacaoTrib t) { return kISSDevidoCambe.Codigo(t); }
TSituacaoTrib TOrvoNFSeProviderISSCambe::StrToSituacaoTrib(bool& ok, std::string_view s) {
  return kISSDevidoCambe.Valor(ok, s);
}

void TOrvoNFSeProviderISSCambe::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = Params.Xml;
}

void TOrvoNFSeProviderISSCambe::LerRespostaEmissao(TNFSeEmiteResponse& Response) { LerRespostaComEspelho(Response); }

void TOrvoNFSeProviderISSCambe::MontarPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  const std::string cmc = foundation::FiltrarDigitos(Owner().Configuracoes().Geral().Emitente.InscMun);
  const std::string prestador = "<dadosPrestador>" + ElementoComValor("prestadorCMC", cmc) + "</dadosPrestador>";
  if (inf.tpConsulta == TtpConsulta::tcPorFaixa) {
    if (!ConferirPedido(Response, {{inf.NumeroIniNFSe.empty(), Cod105, Desc105},
                                   {inf.NumeroFinNFSe.empty(), Cod106, Desc106}}))
      return;
    Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    Response.ArquivoEnvio = "<servicosTomados>2</servicosTomados><faixaNumero>" +
                            ElementoComValor("numeroInicial", inf.NumeroIniNFSe) +
                            ElementoComValor("numeroFinal", inf.NumeroFinNFSe) + "<tipoFaixa>1</tipoFaixa></faixaNumero>" +
                            prestador;
    return;
  }
  Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  std::string faixa;
  if (inf.DataInicial > 0 && inf.DataFinal > 0)
    faixa = "<faixaData><dataInicial>" + rtl::FormatDateTime("yyyy-mm-dd", inf.DataInicial) +
            "</dataInicial><dataFinal>" + rtl::FormatDateTime("yyyy-mm-dd", inf.DataFinal) +
            "</dataFinal><tipoFaixa>1</tipoFaixa></faixaData>";
  Response.ArquivoEnvio = "<servicosTomados>2</servicosTomados>" + faixa + prestador;
}

void TOrvoNFSeProviderISSCambe::LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) {
  LerRespostaComEspelho(Response);
}

void TOrvoNFSeProviderISSCambe::LerRespostaComEspelho(TNFSeWebserviceResponse& Response) {
  LerRespostaXmlProprio(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    // Every NFS-e of the list: a range query returns several, each kept in its own note.
    std::vector<const TOrvoXmlNode*> notas;
    if (const TOrvoXmlNode* lista = Filho(raiz, "ListaDadosNFSeInfo"))
      for (const TOrvoXmlNode* dados : lista->Childrens())
        if (dados->LocalNameView() == "DadosNFSe") notas.push_back(dados);
    int lidas = 0;
    for (size_t i = 0; i < notas.size(); ++i) {
      const TOrvoXmlNode* identificacao =
          Filho(Filho(Filho(notas[i], "EspelhoXML"), "NFSe"), "identificacaoNFSe");
      if (!identificacao) continue;
      ++lidas;
      Response.NumeroNota = Texto(identificacao, "numero");
      Response.Link = Texto(identificacao, "linkImpressao");
      const std::string xml = notas.size() == 1 ? raiz->OuterXml() : RespostaComUmaNota(raiz->OuterXml(), i);
      TNotaFiscal* nota = GuardarXmlNfse(Owner().NotasFiscais().FindByNFSe(Response.NumeroNota), xml);
      GravarArquivoNfse(*nota);
    }
    // A reply that neither refuses nor returns a note is no success.
    if (lidas == 0 && Response.Sucesso) {
      AdicionarErroProprio(Response, Cod203, Desc203);
      Response.Sucesso = false;
    }
  });
}

void TOrvoNFSeProviderISSCambe::LerListaMensagens(const TOrvoXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  const TOrvoXmlNode* lista = Filho(RootNode, AListTag);
  if (!lista) return;
  for (const TOrvoXmlNode* m : lista->Childrens()) {
    if (m->LocalNameView() != AMessageTag) continue;
    const std::string mensagem = Texto(m, "Mensagem");
    if (!mensagem.empty()) AdicionarErroProprio(Response, Texto(m, "Codigo"), mensagem, Texto(m, "Correcao"));
  }
}

}  // namespace orvo::nfse
