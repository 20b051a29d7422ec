// nfse/providers/issnet/nfse_provider_issnet.cpp — ISSNet 1.00: its settings, its RPS, the issuer's
// "CpfCnpj" group, its cancellation message and its client table.
#include "nfse/providers/issnet/nfse_provider_issnet.h"

#include "dfe/xml/xml_base.h"
#include "foundation/util_strings.h"
#include "nfse/nfse_funcoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

const std::string kVsdISSNet = std::string(kBaseISSNet) + "/webserviceabrasf/vsd/";
const std::string kServicoISSNet = std::string(kBaseISSNet) + "/webservice/nfd";
const std::string kAcaoBaseISSNet = kServicoISSNet + "/";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteISSNet() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", TLocalNameSpace::Elemento, "RecepcionarLoteRps", "", "xml",
     TEmpacotamento::Escapado, {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", TLocalNameSpace::Elemento, "ConsultarLoteRps", "", "xml",
     TEmpacotamento::Escapado, {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ConsultaSituacaoLoteRPS", TLocalNameSpace::Elemento, "ConsultaSituacaoLoteRPS", "",
     "xml", TEmpacotamento::Escapado, {"ConsultaSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSePorRPS", TLocalNameSpace::Elemento, "ConsultarNFSePorRPS", "", "xml",
     TEmpacotamento::Escapado, {"ConsultarNFSePorRPSResult", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ConsultarNfse", TLocalNameSpace::Elemento, "ConsultarNfse", "", "xml",
     TEmpacotamento::Escapado, {"ConsultarNfseResult", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", TLocalNameSpace::Elemento, "CancelarNfse", "", "xml",
     TEmpacotamento::Escapado, {"CancelarNfseResult", "CancelarNfseResposta"}},
  };
  return linhas;
}

constexpr TPassoLimpeza kLimpezaISSNet[] = {
    {TTipoPassoLimpeza::ConteudoBody},    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparPrefixos},  {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

constexpr const char* kDeclaracaoUtf8ISSNet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The message behind the UTF-8 declaration, escaped as a whole.
std::string ElementoISSNet(TOrvoNFSeX&, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                           const std::string& ACabecalho, const std::string& AMensagem) {
  return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, kDeclaracaoUtf8ISSNet + AMensagem);
}

const TTabelaCliente kClienteISSNet{OperacoesDoClienteISSNet, kAcaoBaseISSNet, kLimpezaISSNet, &ElementoISSNet};

using enum TOrvoTipoCampo;

}  // namespace

const TTabelaCliente& TabelaISSNet(TOrvoNFSeX&) { return kClienteISSNet; }
std::string DeclaracaoISSNet(TOrvoNFSeX&, TMetodo) { return " xmlns=\"" + kServicoISSNet + "\""; }

std::string EnvolverCnpjISSNet(const std::string& AXml) {
  static const std::string abre = "<tc:Cnpj>", fecha = "</tc:Cnpj>", inscricao = "<tc:InscricaoMunicipal>";
  const size_t cnpj = AXml.find(abre);
  if (cnpj == std::string::npos) return AXml;
  const size_t fim = AXml.find(fecha, cnpj);
  if (fim == std::string::npos) return AXml;
  const size_t depois = fim + fecha.size();
  if (AXml.compare(depois, inscricao.size(), inscricao) != 0) return AXml;
  return AXml.substr(0, cnpj) + "<tc:CpfCnpj>" + AXml.substr(cnpj, depois - cnpj) + "</tc:CpfCnpj>" +
         AXml.substr(depois);
}

std::string PedidoCancelamentoSemMensagem(const std::string& AXml, const std::string& ADeclaracoes) {
  // The layout's message without its root: "Pedido" carries the declarations.
  return "<Pedido" + ADeclaracoes + ">" + RecortarElementoXml(AXml, "Pedido", false, false) + "</Pedido>";
}

std::string CancelamentoComPrefixo(const std::string& APedido, const std::string& ADeclaracoes) {
  std::string pedido = APedido;
  const size_t p = pedido.find(ADeclaracoes);
  if (p != std::string::npos) pedido.erase(p, ADeclaracoes.size());
  return "<p1:CancelarNfseEnvio" + ADeclaracoes + ">" + pedido + "</p1:CancelarNfseEnvio>";
}

// ---- Writer and reader -----------------------------------------------------------------------------

// ---- Client -------------------------------------------------------------------------------------------

// ---- Provider ----------------------------------------------------------------------------------------

void TOrvoNFSeProviderISSNet::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigGeral().Identificador = "";
  TConfigMsgDados& m = ConfigMsgDados();
  m.PrefixoTS = "tc";
  m.XmlRps.xmlns = kVsdISSNet + "tipos_complexos.xsd";
  UsarSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  const struct {
    TDocElement& doc;
    std::string& esquema;
    const char* arquivo;
  } mensagens[] = {
      {m.LoteRps, s.Recepcionar, "servico_enviar_lote_rps_envio.xsd"},
      {m.ConsultarSituacao, s.ConsultarSituacao, "servico_consultar_situacao_lote_rps_envio.xsd"},
      {m.ConsultarLote, s.ConsultarLote, "servico_consultar_lote_rps_envio.xsd"},
      {m.ConsultarNFSeRps, s.ConsultarNFSeRps, "servico_consultar_nfse_rps_envio.xsd"},
      {m.ConsultarNFSe, s.ConsultarNFSe, "servico_consultar_nfse_envio.xsd"},
      {m.CancelarNFSe, s.CancelarNFSe, "servico_cancelar_nfse_envio.xsd"},
      {m.ConsultarLinkNFSe, s.ConsultarLinkNFSe, "servico_consultar_url_visualizacao_nfse_serie_envio.xsd"},
  };
  for (const auto& msg : mensagens) {
    msg.doc.xmlns = kVsdISSNet + msg.arquivo;
    msg.esquema = msg.arquivo;
  }
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().CancelarNFSe = true;
  FpNameSpaceCanc = " xmlns:ts=\"" + kVsdISSNet + "tipos_simples.xsd\" xmlns:tc=\"" + kVsdISSNet +
                    "tipos_complexos.xsd\" xmlns:p1=\"" + kVsdISSNet + "servico_cancelar_nfse_envio.xsd\"";
}

void TOrvoNFSeProviderISSNet::AssinarPedidoEmissao(TNFSeEmiteResponse& Response) {
  // Before signing: a group put in afterwards would break the batch's digest.
  Response.ArquivoEnvio = EnvolverCnpjISSNet(Response.ArquivoEnvio);
  TProvedorDaLinha::AssinarPedidoEmissao(Response);
}

void TOrvoNFSeProviderISSNet::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                         TNFSeParamsResponse& Params) {
  Params.NameSpace = FpNameSpaceCanc;
  TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe(Response, Params);
  Response.ArquivoEnvio = PedidoCancelamentoSemMensagem(Response.ArquivoEnvio, FpNameSpaceCanc);
}

void TOrvoNFSeProviderISSNet::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  // Wrapped before signing: a signature of the whole "Pedido" made before would no longer match
  // once the message element is put around it.
  if (Response.Erros.Count() > 0 || Response.ArquivoEnvio.empty()) return;
  Response.ArquivoEnvio = CancelamentoComPrefixo(Response.ArquivoEnvio, FpNameSpaceCanc);
  TProvedorDaLinha::AssinarPedidoCancelaNFSe(Response);
}

void TOrvoNFSeProviderISSNet::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  // The cancellation goes as it was signed, never checked.
  if (AMetodo == TMetodo::tmCancelarNFSe) return;
  // The batch already has its group (put in before signing).
  if (AMetodo != TMetodo::tmRecepcionar) Response.ArquivoEnvio = EnvolverCnpjISSNet(Response.ArquivoEnvio);
  TProvedorDaLinha::ConferirSchema(Response, AMetodo);
}

namespace {

void AjustarEscritaISSNet(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  const auto& params = w.Owner().ConfigGeral().Params;
  w.FormatoItemListaServico = params.TemParametro("NaoFormatarItemServico")
                                  ? TFormatoItemListaServico::filsNaoSeAplica
                                  : TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  w.DivAliq100 = !params.TemParametro("NaoDividir100");
  for (int32_t* opcao : {&w.NrOcorrValorPis, &w.NrOcorrValorCofins, &w.NrOcorrValorInss, &w.NrOcorrValorIr,
                         &w.NrOcorrValorCsll, &w.NrOcorrValorIss, &w.NrOcorrAliquota})
    *opcao = 1;
  w.PrefixoPadrao = "tc";
  using W = TNFSeW_ABRASFv1;
  w.CamposPrestador.Substituir("Cnpj", {.Chave = "CpfCnpj", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                                        no.AppendChild(e.GravarCpfCnpj(e.NFSe->Prestador.IdentificacaoPrestador.CpfCnpj));
                                      }});
  w.CamposServico.Substituir("CodigoMunicipio",
                             {.Chave = "MunicipioPrestacaoServico", .Tag = "MunicipioPrestacaoServico", .Id = "#33",
                              .Max = 7, .Ocorrencia = 1,
                              .Valor = [](W& e) -> rtl::Variant {
                                return foundation::FiltrarDigitos(e.NFSe->Servico.CodigoMunicipio);
                              },
                              .Descricao = "Código IBGE do município"});
  w.CamposEndereco.Remover("CodigoPais");
  // The same fields under the city's names.
  TNFSeW_ABRASFv1::TCampo cidade = w.CamposEndereco.Campo("CodigoMunicipio");
  cidade.Chave = cidade.Tag = "Cidade";
  w.CamposEndereco.Substituir("CodigoMunicipio", cidade);
  TNFSeW_ABRASFv1::TCampo estado = w.CamposEndereco.Campo("Uf");
  estado.Chave = estado.Tag = "Estado";
  w.CamposEndereco.Substituir("Uf", estado);
}

}  // namespace

const TOrvoNFSeProviderISSNet::TLinha kLinhaISSNet{
    .AjustarEscrita = &AjustarEscritaISSNet,
    .AjustarLeitura = &AjustarLeituraISSNet<TNFSeR_ABRASFv1>,
    .CriarCliente = &CriarClienteDaClasse<TOrvoNFSeXWebserviceISSNet, TOrvoNFSeProviderABRASFv1>,
};

}  // namespace orvo::nfse
