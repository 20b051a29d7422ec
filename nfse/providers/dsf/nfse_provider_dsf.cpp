// nfse/providers/dsf/nfse_provider_dsf.cpp — DSF's settings, RPS options, clients and the request
// adjustments each layout needs before signing.
#include "nfse/providers/dsf/nfse_provider_dsf.h"

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

#define DSF_OPERACAO_V3(METODO, ELEMENTO, RESPOSTA)                                                   \
  TOperacaoCliente {                                                                                  \
    TMetodo::METODO, "nfse:" ELEMENTO, TLocalNameSpace::Envelope, "", "arg0", "arg1", TEmpacotamento::CDATA, { \
      "return", RESPOSTA                                                                              \
    }                                                                                                 \
  }

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteDSF() {
  static const TOperacaoCliente linhas[] = {
    DSF_OPERACAO_V3(tmRecepcionar, "RecepcionarLoteRpsV3", "EnviarLoteRpsResposta"),
    DSF_OPERACAO_V3(tmConsultarLote, "ConsultarLoteRpsV3", "ConsultarLoteRpsResposta"),
    DSF_OPERACAO_V3(tmConsultarSituacao, "ConsultarSituacaoLoteRpsV3", "ConsultarSituacaoLoteRpsResposta"),
    DSF_OPERACAO_V3(tmConsultarNFSePorRps, "ConsultarNfsePorRpsV3", "ConsultarNfseRpsResposta"),
    DSF_OPERACAO_V3(tmConsultarNFSe, "ConsultarNfseV3", "ConsultarNfseResposta"),
    DSF_OPERACAO_V3(tmCancelarNFSe, "CancelarNfseV3", "CancelarNfseResposta"),
  };
  return linhas;
}
#undef DSF_OPERACAO_V3

// The reply: UTF-8 declaration, declaration out, the Body's content, the escaped answer decoded.
constexpr TPassoLimpeza kLimpezaDSF[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
};

// "arg1" carries the message with the single-slash namespace.
std::string ElementoDSF(TOrvoNFSeX&, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                        const std::string& ACabecalho, const std::string& AMensagem) {
  return MontarElementoOperacao(AOperacao, ADeclaracao, ACabecalho, AlterarNameSpace(AMensagem));
}

const TTabelaCliente kTabelaDSF{OperacoesDoClienteDSF, "", kLimpezaDSF, &ElementoDSF};

#define DSF_OPERACAO(METODO, ELEMENTO, RESPOSTA)                                                     \
  TOperacaoCliente {                                                                                 \
    TMetodo::METODO, "nfse:" ELEMENTO, TLocalNameSpace::Envelope, "", "", "", TEmpacotamento::Elementos, { \
      RESPOSTA                                                                                       \
    }                                                                                                \
  }

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteDSF200() {
  static const TOperacaoCliente linhas[] = {
    DSF_OPERACAO(tmRecepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    DSF_OPERACAO(tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    DSF_OPERACAO(tmGerar, "GerarNfse", "GerarNfseResposta"),
    DSF_OPERACAO(tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    DSF_OPERACAO(tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
    DSF_OPERACAO(tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    DSF_OPERACAO(tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado",
                 "ConsultarNfseServicoPrestadoResposta"),
    DSF_OPERACAO(tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    DSF_OPERACAO(tmCancelarNFSe, "CancelarNfse", "CancelarNfseResposta"),
    DSF_OPERACAO(tmSubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
  };
  return linhas;
}
#undef DSF_OPERACAO

// The reply: the Body's content, the entities decoded, a bare "&" escaped again so the answer
// parses, the blanks between tags and the line breaks out.
constexpr TPassoLimpeza kLimpezaDSF200[] = {
    {TTipoPassoLimpeza::ConteudoBody},       {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial},  {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};
// 2.03: the declaration rewritten and taken out first.
constexpr TPassoLimpeza kLimpezaDSF203[] = {
    {TTipoPassoLimpeza::ReescreverUtf8},     {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::ConteudoBody},       {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial},  {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

const TTabelaCliente kTabelaDSF200{OperacoesDoClienteDSF200, "", kLimpezaDSF200};
const TTabelaCliente kTabelaDSF203{OperacoesDoClienteDSF200, "", kLimpezaDSF203};

std::string DeclaracaoNfse(const std::string& ANameSpace) { return " xmlns:nfse=\"" + ANameSpace + "\""; }

std::string TrocarTodos(std::string ATexto, const std::string& ADe, const std::string& APara) {
  for (size_t pos = ATexto.find(ADe); pos != std::string::npos; pos = ATexto.find(ADe, pos + APara.size()))
    ATexto.replace(pos, ADe.size(), APara);
  return ATexto;
}

const std::string& DeclaracaoPadraoDSF() {
  static const std::string d = std::string(" xmlns=\"") + kDSFNameSpaceAbrasf2 + "\"";
  return d;
}

// AMensagem with the default declaration on its root when the root has none (the schema declares
// the namespace the city takes off the wire).
std::string ComDeclaracaoNaRaiz(const std::string& AMensagem, const std::string& ADeclaracao) {
  size_t inicio = 0;
  while ((inicio = AMensagem.find('<', inicio)) != std::string::npos && inicio + 1 < AMensagem.size() &&
         (AMensagem[inicio + 1] == '?' || AMensagem[inicio + 1] == '!'))
    ++inicio;
  if (inicio == std::string::npos) return AMensagem;
  const size_t fimTag = AMensagem.find('>', inicio);
  const size_t fimNome = AMensagem.find_first_of(" \t\r\n/>", inicio + 1);
  if (fimTag == std::string::npos || fimNome == std::string::npos) return AMensagem;
  if (AMensagem.substr(inicio, fimTag - inicio).find(" xmlns=\"") != std::string::npos) return AMensagem;
  std::string r = AMensagem;
  r.insert(fimNome, ADeclaracao);
  return r;
}

}  // namespace

std::string AlterarNameSpace(const std::string& AMensagem) {
  return TrocarTodos(AMensagem, kDSFNameSpaceAbrasf1, kDSFNameSpaceAbrasf1UmaBarra);
}

std::string RetirarNameSpacePadraoDSF(const std::string& AMensagem) {
  std::string r = AMensagem;
  const size_t pos = r.find(DeclaracaoPadraoDSF());
  if (pos != std::string::npos) r.erase(pos, DeclaracaoPadraoDSF().size());
  return r;
}

// ---- ABRASF 1.00 -----------------------------------------------------------------------------------

const TTabelaCliente& TabelaDSF(TOrvoNFSeX&) { return kTabelaDSF; }
std::string DeclaracaoDSF(TOrvoNFSeX&, TMetodo) { return DeclaracaoNfse(kDSFNameSpaceAbrasf1); }

void TOrvoNFSeProviderDSF::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv1::ConfigurarProvedor();
  ConfigAssinar().LoteRps = true;
  ConfigAssinar().CancelarNFSe = true;
  UsarNameSpaceUnico(kDSFNameSpaceAbrasf1);
  ConfigWebServices().AtribVerLote = "versao";
  ConfigMsgDados().DadosCabecalho = std::string("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"") +
                                    kDSFNameSpaceAbrasf1UmaBarra + "\"><versaoDados>3</versaoDados></ns2:cabecalho>";
}

void TOrvoNFSeProviderDSF::AssinarPedidoEmissao(TNFSeEmiteResponse& Response) {
  Response.ArquivoEnvio = AlterarNameSpace(Response.ArquivoEnvio);
  TProvedorDaLinha::AssinarPedidoEmissao(Response);
}

void TOrvoNFSeProviderDSF::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  Response.ArquivoEnvio = AlterarNameSpace(Response.ArquivoEnvio);
  TProvedorDaLinha::AssinarPedidoCancelaNFSe(Response);
}

void TOrvoNFSeProviderDSF::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  const std::string enviado = Response.ArquivoEnvio;
  Response.ArquivoEnvio = TrocarTodos(enviado, kDSFNameSpaceAbrasf1UmaBarra, kDSFNameSpaceAbrasf1);
  TProvedorDaLinha::ConferirSchema(Response, AMetodo);
  Response.ArquivoEnvio = enviado;
}

// ---- ABRASF 2.00 and 2.03 ----------------------------------------------------------------------------

// Each signed kind loses the declaration, then is signed as the layout signs it.
#define DSF200_ASSINAR_SEM_DECLARACAO(METODO, TRESPOSTA)                        \
  void TOrvoNFSeProviderDSF200::METODO(TRESPOSTA& Response) {                  \
    Response.ArquivoEnvio = RetirarNameSpacePadraoDSF(Response.ArquivoEnvio); \
    TProvedorDaLinha::METODO(Response);                                        \
  }
DSF200_ASSINAR_SEM_DECLARACAO(AssinarPedidoEmissao, TNFSeEmiteResponse)
DSF200_ASSINAR_SEM_DECLARACAO(AssinarPedidoConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
DSF200_ASSINAR_SEM_DECLARACAO(AssinarPedidoConsultaNFSePorRps, TNFSeConsultaNFSeporRpsResponse)
DSF200_ASSINAR_SEM_DECLARACAO(AssinarPedidoConsultaNFSe, TNFSeConsultaNFSeResponse)
DSF200_ASSINAR_SEM_DECLARACAO(AssinarPedidoSubstituiNFSe, TNFSeSubstituiNFSeResponse)
#undef DSF200_ASSINAR_SEM_DECLARACAO

// The cancellation loses the declaration wherever it is: its InfPedidoCancelamento repeats the
// root's, and the city refuses a request that declares it.
void TOrvoNFSeProviderDSF200::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  Response.ArquivoEnvio = TrocarTodos(Response.ArquivoEnvio, DeclaracaoPadraoDSF(), "");
  TProvedorDaLinha::AssinarPedidoCancelaNFSe(Response);
}

void TOrvoNFSeProviderDSF200::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  // The declaration already left every request the layout sends (before its signature): the
  // schema checks a copy declaring its namespace again on the root.
  const std::string enviado = Response.ArquivoEnvio;
  const std::string& ns = ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) Response.ArquivoEnvio = ComDeclaracaoNaRaiz(enviado, " xmlns=\"" + ns + "\"");
  TProvedorDaLinha::ConferirSchema(Response, AMetodo);
  Response.ArquivoEnvio = enviado;
}

namespace {

void ConfigurarDSF200(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().QuebradeLinha = "&#xD;&#xA;";
  p.ConfigAssinar().Rps = true;
  p.ConfigAssinar().LoteRps = true;
}

void ConfigurarDSF203(TOrvoNFSeProviderABRASFv2& p) {
  ConfigurarDSF200(p);
  p.ConfigGeral().QuebradeLinha = "\\s\\n";
  TConfigAssinar& a = p.ConfigAssinar();
  a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado = true;
  a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
  p.ConfigWebServices().VersaoDados = "2.03";
  p.ConfigWebServices().VersaoAtrib = "2.03";
  p.UsarNameSpaceUnico("");
}

void AjustarEscritaDSF200(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.GerarNSRps = false;
}

}  // namespace

// The clients bind "nfse" to the layout's service base in the envelope.
constexpr std::string_view kDeclaracaoDSF200 = " xmlns:nfse=\"http://nfse.abrasf.org.br\"";
static_assert(kDeclaracaoDSF200.find(kBaseServicoAbrasf2) != std::string_view::npos);

const TOrvoNFSeProviderDSF200::TLinha kLinhaDSF200{
    .Configurar = &ConfigurarDSF200,
    .AjustarEscrita = &AjustarEscritaDSF200,
    .Cliente = &kTabelaDSF200,
    .Declaracao = kDeclaracaoDSF200,
};
const TOrvoNFSeProviderDSF200::TLinha kLinhaDSF203{
    .Configurar = &ConfigurarDSF203,
    .AjustarEscrita = &AjustarEscritaDSF200,
    .Cliente = &kTabelaDSF203,
    .Declaracao = kDeclaracaoDSF200,
};

namespace {

void AjustarEscritaDSF(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.NrOcorrAliquota = w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = 1;
  w.NrOcorrValorIr = w.NrOcorrValorCsll = w.NrOcorrValorIss = 1;
}

}  // namespace

const TOrvoNFSeProviderDSF::TLinha kLinhaDSF{
    .AjustarEscrita = &AjustarEscritaDSF,
    .CriarCliente = &CriarClienteDaClasse<TOrvoNFSeXWebserviceDSF, TOrvoNFSeProviderABRASFv1>,
};

}  // namespace orvo::nfse
