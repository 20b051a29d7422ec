// nfse/providers/issfortaleza/nfse_provider_issfortaleza.cpp — Fortaleza's settings, its
// cancellation request and reply, and its client table.
#include "nfse/providers/issfortaleza/nfse_provider_issfortaleza.h"

#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

// Each operation element holds the header and the message, named after the message; the
// cancellation takes no header.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteFortaleza() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "ns1:RecepcionarLoteRpsV4", TLocalNameSpace::Elemento, "", "Cabecalho",
     "EnviarLoteRpsEnvio", TEmpacotamento::Escapado, {"EnviarLoteRpsResposta", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ns1:ConsultarSituacaoLoteRpsV3", TLocalNameSpace::Elemento, "", "Cabecalho",
     "ConsultarSituacaoLoteRpsEnvio", TEmpacotamento::Escapado,
     {"ConsultarSituacaoLoteRpsResposta", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "ns1:ConsultarLoteRpsV4", TLocalNameSpace::Elemento, "", "Cabecalho",
     "ConsultarLoteRpsEnvio", TEmpacotamento::Escapado, {"ConsultarLoteRpsResposta", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ns1:ConsultarNfsePorRpsV4", TLocalNameSpace::Elemento, "", "Cabecalho",
     "ConsultarNfseRpsEnvio", TEmpacotamento::Escapado, {"ConsultarNfseRpsResposta", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ns1:ConsultarNfseV4", TLocalNameSpace::Elemento, "", "Cabecalho",
     "ConsultarNfseEnvio", TEmpacotamento::Escapado, {"ConsultarNfseResposta", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "ns1:CancelarNfse", TLocalNameSpace::Elemento, "", "", "CancelarNfseEnvio",
     TEmpacotamento::Escapado, {"CancelarNfseResposta", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The answer comes escaped in the SOAP body: it is unpacked once, so a text's own "<" or ">"
// (escaped twice in the body) stays escaped for the reader, which decodes it once.
constexpr TPassoLimpeza kLimpezaFortaleza[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kClienteFortaleza{OperacoesDoClienteFortaleza, "", kLimpezaFortaleza};

const std::string kBaseFortaleza = kGinfesBaseEsquemas;

std::string ElementoFortaleza(const std::string& APrefixo, const char* ANome, const std::string& AConteudo) {
  return "<" + APrefixo + ANome + ">" + AConteudo + "</" + APrefixo + ANome + ">";
}

// "Sucesso" of the reply as a boolean: true only for "true" or "1".
bool SucessoFortaleza(const std::string& ATexto) {
  const std::string t = rtl::Utf8LowerCase(rtl::Trim(ATexto));
  return t == "true" || t == "1";
}

// The operation elements' prefix "ns1" declared on them.
constexpr const char* kDeclaracaoFortaleza = " xmlns:ns1=\"http://iss.fortaleza.ce.gov.br\"";

void ConfigurarISSFortaleza(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().QuebradeLinha = ";";

  TConfigMsgDados& m = p.ConfigMsgDados();
  m.Prefixo = "ns3";
  m.PrefixoTS = "ns4";
  UsarMensagensV03(p, kBaseFortaleza);
  m.CancelarNFSe.xmlns = kBaseFortaleza + "/servico_cancelar_nfse_envio";
  m.CancelarNFSe.InfElemento = "Prestador";
  m.CancelarNFSe.DocElemento = "CancelarNfseEnvio";

  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;

  p.UsarSchemaUnico("nfse.xsd");
  p.ConfigSchemas().Validar = false;
}

}  // namespace

const TOrvoNFSeProviderISSFortaleza::TLinha kLinhaISSFortaleza{
    .Configurar = &ConfigurarISSFortaleza,
    .AjustarEscrita = nullptr,
    .Cliente = &kClienteFortaleza,
    .Declaracao = kDeclaracaoFortaleza,
};

void TOrvoNFSeProviderISSFortaleza::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  if (inf.NumeroNFSe.empty()) {
    AdicionarErroAbrasf(Response, Cod108, Desc108);
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  TNFSeParamsResponse params;
  MontarNameSpaces(m.CancelarNFSe, m.CancelarNFSe.xmlns, params);
  // The types are declared without the schema file's suffix.
  const std::string nameSpace = foundation::SubstituirTextoRapido(params.NameSpace, "_v03.xsd", "");
  const std::string& p = params.Prefixo;
  const std::string& t = params.Prefixo2;
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  const std::string prestador = ElementoFortaleza(t, "Cnpj", foundation::FiltrarDigitos(emitente.CNPJ)) +
                                MontarTagInscricaoMunicipal(EscaparValorAbrasf(emitente.InscMun), t);
  Response.ArquivoEnvio = "<" + p + "CancelarNfseEnvio" + nameSpace + ">" +
                          ElementoFortaleza(p, "Prestador", prestador) +
                          ElementoFortaleza(p, "NumeroNfse", EscaparValorAbrasf(inf.NumeroNFSe)) + "</" + p +
                          "CancelarNfseEnvio>";
}

void TOrvoNFSeProviderISSFortaleza::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  LerRespostaAbrasf(Response, [&](const dfe::TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    TRetCancelamento& ret = Response.RetCancelamento();
    const bool sucesso = SucessoFortaleza(dfe::resposta::Texto(raiz, "Sucesso"));
    ret.Sucesso = sucesso ? "true" : "false";
    ret.DataHora = dfe::resposta::DataHora(raiz, "DataHora", FpFormatoDataHora);
    // A reply that does not say the note was cancelled confirms nothing, messages or not.
    if (!sucesso && Response.Erros.Count() == 0) AdicionarErroAbrasf(Response, Cod204, Desc204);
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

}  // namespace orvo::nfse
