// nfse/providers/speedgov/nfse_provider_speedgov.cpp — SpeedGov's settings on ABRASF 1.00, its
// request messages and its client table.
#include "nfse/providers/speedgov/nfse_provider_speedgov.h"

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/speedgov/nfse_ini_speedgov.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse {
namespace {

// The namespace of the layout, to which the operation elements' prefix is bound.
constexpr const char* kNameSpaceAbrasf1SpeedGov = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

const std::string kBaseSpeedGov = kSpeedGovBaseEsquemas;

// The empty namespace declaration of the children the city reads unqualified.
const std::string kSemNameSpaceSpeedGov = " xmlns=\"\"";

std::string DeclaracaoTiposSpeedGov() { return " xmlns:tipos=\"" + kBaseSpeedGov + "/tipos_v1.xsd\""; }

// Header and message each in CDATA; the answer escaped in "return" (the batch's answer is
// "EnviarLoteRpsResposta", as the city's reply schema names it).
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSpeedGov() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "nfse:RecepcionarLoteRps", TLocalNameSpace::Envelope, "", "header", "parameters",
     TEmpacotamento::CDATA, {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "nfse:ConsultarLoteRps", TLocalNameSpace::Envelope, "", "header", "parameters",
     TEmpacotamento::CDATA, {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "nfse:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope, "", "header",
     "parameters", TEmpacotamento::CDATA, {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "nfse:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "", "header",
     "parameters", TEmpacotamento::CDATA, {"return", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "nfse:ConsultarNfse", TLocalNameSpace::Envelope, "", "header", "parameters",
     TEmpacotamento::CDATA, {"return", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "nfse:CancelarNfse", TLocalNameSpace::Envelope, "", "header", "parameters",
     TEmpacotamento::CDATA, {"return", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The Body's content, the escaped answer decoded, its declaration and the usual prefixes out.
constexpr TPassoLimpeza kLimpezaSpeedGov[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteSpeedGov{OperacoesDoClienteSpeedGov, "", kLimpezaSpeedGov};

std::string ElementoSpeedGov(const std::string& APrefixo, const char* ANome, const std::string& AAtributos,
                             const std::string& AConteudo) {
  return "<" + APrefixo + ANome + AAtributos + ">" + AConteudo + "</" + APrefixo + ANome + ">";
}

}  // namespace

namespace {

constexpr char kDeclaracaoSpeedGov[] = " xmlns:nfse=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"";

}  // namespace

const TOrvoNFSeProviderSpeedGov::TLinha kLinhaSpeedGov{
    .AjustarEscrita = &AjustarEscritaSpeedGov,
    .Cliente = &kClienteSpeedGov,
    .Declaracao = kDeclaracaoSpeedGov,
};

void TOrvoNFSeProviderSpeedGov::ConfigurarProvedor() {
  TProvedorDaLinha::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;

  TConfigMsgDados& m = ConfigMsgDados();
  m.GerarNSLoteRps = true;
  m.LoteRps.xmlns = kBaseSpeedGov + "/enviar_lote_rps_envio_v1.xsd";
  m.ConsultarSituacao.xmlns = kBaseSpeedGov + "/consultar_situacao_lote_rps_envio_v1.xsd";
  m.ConsultarLote.xmlns = kBaseSpeedGov + "/consultar_lote_rps_envio_v1.xsd";
  m.ConsultarNFSeRps.xmlns = kBaseSpeedGov + "/consultar_nfse_rps_envio_v1.xsd";
  m.ConsultarNFSe.xmlns = kBaseSpeedGov + "/consultar_nfse_envio_v1.xsd";
  m.CancelarNFSe.xmlns = kBaseSpeedGov + "/cancelar_nfse_envio_v1.xsd";
  m.DadosCabecalho = "<cabecalho xmlns=\"" + kBaseSpeedGov +
                     "/cabecalho_v1.xsd\" versao=\"1\"><versaoDados xmlns=\"\">1</versaoDados></cabecalho>";

  g.Particularidades.AtendeReformaTributaria = true;

  UsarSchemaUnico("***");
  TConfigSchemas& s = ConfigSchemas();
  // The city's published v1 schemas qualify every child of a message in the message's namespace,
  // where its service reads them unqualified (the empty declarations above): checked against them,
  // every message would be refused before it is sent. The messages go unchecked; the schema names
  // stay those of the city's files.
  s.Validar = false;
  s.Recepcionar = "enviar_lote_rps_envio_v1.xsd";
  s.ConsultarSituacao = "consultar_situacao_lote_rps_envio_v1.xsd";
  s.ConsultarLote = "consultar_lote_rps_envio_v1.xsd";
  s.ConsultarNFSeRps = "consultar_nfse_rps_envio_v1.xsd";
  s.ConsultarNFSe = "consultar_nfse_envio_v1.xsd";
  s.CancelarNFSe = "cancelar_nfse_envio_v1.xsd";

  TConfigAssinar& a = ConfigAssinar();
  a.Rps = false;
  a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
}

std::string TOrvoNFSeProviderSpeedGov::GerarIni(TNFSe& aNFSe) {
  return IniDaNotaSpeedGov(TOrvoNFSeProviderABRASFv1::GerarIni(aNFSe), aNFSe);
}

// ---- Messages ------------------------------------------------------------------------------------

std::string TOrvoNFSeProviderSpeedGov::PrestadorSpeedGov(const TNFSeParamsResponse& Params) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string& t = Params.Prefixo2;
  return ElementoSpeedGov(Params.Prefixo, "Prestador", kSemNameSpaceSpeedGov,
                          ElementoSpeedGov(t, "Cnpj", "", foundation::FiltrarDigitos(emitente.CNPJ)) +
                              MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t));
}

std::string TOrvoNFSeProviderSpeedGov::MensagemDoProtocoloSpeedGov(const std::string& AElemento,
                                                                  const std::string& AProtocolo,
                                                                  TNFSeParamsResponse& Params) {
  Params.NameSpace += DeclaracaoTiposSpeedGov();
  Params.NameSpace2 = kSemNameSpaceSpeedGov;
  const std::string& p = Params.Prefixo;
  return ElementoSpeedGov(p, AElemento.c_str(), Params.NameSpace,
                          PrestadorSpeedGov(Params) + ElementoSpeedGov(p, "Protocolo", Params.NameSpace2,
                                                                       EscaparValorAbrasf(AProtocolo)));
}

void TOrvoNFSeProviderSpeedGov::EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) {
  Params.NameSpace2 = kSemNameSpaceSpeedGov;
  TOrvoNFSeProviderABRASFv1::EnveloparPedidoEmissao(Response, Params);
}

void TOrvoNFSeProviderSpeedGov::EnveloparPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response,
                                                                TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = MensagemDoProtocoloSpeedGov("ConsultarSituacaoLoteRpsEnvio", Response.Protocolo, Params);
}

void TOrvoNFSeProviderSpeedGov::EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                               TNFSeParamsResponse& Params) {
  Response.ArquivoEnvio = MensagemDoProtocoloSpeedGov("ConsultarLoteRpsEnvio", Response.Protocolo, Params);
}

void TOrvoNFSeProviderSpeedGov::EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                  TNFSeParamsResponse& Params) {
  Params.NameSpace2 = kSemNameSpaceSpeedGov;
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const std::string identificacao =
      ElementoSpeedGov(t, "Numero", "", EscaparValorAbrasf(Response.NumeroRps)) +
      ElementoSpeedGov(t, "Serie", "", EscaparValorAbrasf(Response.SerieRps)) +
      ElementoSpeedGov(t, "Tipo", "", EscaparValorAbrasf(Response.TipoRps));
  Response.ArquivoEnvio = ElementoSpeedGov(
      p, Params.TagEnvio.c_str(), Params.NameSpace,
      ElementoSpeedGov(p, "IdentificacaoRps", Params.NameSpace2, identificacao) + PrestadorSpeedGov(Params));
}

void TOrvoNFSeProviderSpeedGov::EnveloparPedidoConsultaNFSe(TNFSeConsultaNFSeResponse& Response,
                                                            TNFSeParamsResponse& Params) {
  const TInfConsultaNFSe& inf = Response.InfConsultaNFSe;
  TNFSeParamsResponse params;
  params.NameSpace = Params.NameSpace + DeclaracaoTiposSpeedGov();
  params.NameSpace2 = kSemNameSpaceSpeedGov;
  params.TagEnvio = ConfigMsgDados().ConsultarNFSe.DocElemento;
  const std::string& ns2 = params.NameSpace2;
  const auto documento = [this](const std::string& ADoc) {
    return ElementoSpeedGov("", "CpfCnpj", "", MontarTagCnpjCpf(ADoc, ""));
  };

  // The criteria, unprefixed, each with the empty declaration.
  std::string criterios;
  const std::string numero = foundation::FiltrarDigitos(inf.NumeroIniNFSe);
  if (!numero.empty()) criterios += ElementoSpeedGov("", "NumeroNfse", ns2, numero);
  if (inf.DataInicial > 0 && inf.DataFinal > 0)
    criterios += ElementoSpeedGov("", "PeriodoEmissao", ns2,
                                  ElementoSpeedGov("", "DataInicial", "", rtl::FormatDateTime("yyyy-mm-dd", inf.DataInicial)) +
                                      ElementoSpeedGov("", "DataFinal", "", rtl::FormatDateTime("yyyy-mm-dd", inf.DataFinal)));
  if (!inf.CNPJTomador.empty())
    criterios += ElementoSpeedGov("", "Tomador", ns2,
                                  documento(inf.CNPJTomador) + MontarTagInscricaoMunicipal(EscaparValorAbrasf(inf.IMTomador), ""));
  if (!inf.CNPJInter.empty()) {
    // The city takes the intermediary's name as the digits it holds.
    const std::string razao = foundation::FiltrarDigitos(inf.RazaoInter);
    criterios += ElementoSpeedGov(
        "", "IntermediarioServico", ns2,
        (inf.RazaoInter.empty() ? "" : ElementoSpeedGov("", "RazaoSocial", "", razao)) + documento(inf.CNPJInter) +
            MontarTagInscricaoMunicipal(EscaparValorAbrasf(inf.IMInter), ""));
  }
  params.Xml = criterios;

  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  Response.ArquivoEnvio = "<" + params.TagEnvio + params.NameSpace + "><Prestador" + params.NameSpace2 + "><Cnpj>" +
                          foundation::FiltrarDigitos(emitente.CNPJ) + "</Cnpj>" +
                          MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), "") + "</Prestador>" +
                          params.Xml + "</" + params.TagEnvio + ">";
}

void TOrvoNFSeProviderSpeedGov::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                           TNFSeParamsResponse& Params) {
  Params.NameSpace2 = kSemNameSpaceSpeedGov;
  const std::string& p = Params.Prefixo;
  const std::string& t = Params.Prefixo2;
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string identificacao = ElementoSpeedGov(
      t, "IdentificacaoNfse", "",
      ElementoSpeedGov(t, "Numero", "", EscaparValorAbrasf(inf.NumeroNFSe)) +
          ElementoSpeedGov(t, "Cnpj", "", foundation::FiltrarDigitos(emitente.CNPJ)) +
          MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t) +
          ElementoSpeedGov(t, "CodigoMunicipio", "", ConfigGeral().CodIBGE));
  const std::string pedido = ElementoSpeedGov(
      t, "InfPedidoCancelamento", Params.IdAttr,
      identificacao + ElementoSpeedGov(t, "CodigoCancelamento", "", EscaparValorAbrasf(inf.CodCancelamento)) +
          Params.Motivo);
  Response.ArquivoEnvio = ElementoSpeedGov(p, "CancelarNfseEnvio", Params.NameSpace,
                                           ElementoSpeedGov(p, "Pedido", Params.NameSpace2, pedido));
}

}  // namespace orvo::nfse
