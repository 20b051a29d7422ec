// nfse/providers/tcheinfo/nfse_provider_tcheinfo.cpp — TcheInfo's settings, header, writer and
// client.
#include "nfse/providers/tcheinfo/nfse_provider_tcheinfo.h"

#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {
namespace {

// The layout's namespace: the operations' prefix, the header's default and the action's base.
constexpr const char* kNameSpaceTcheInfo = "http://www.abrasf.org.br/nfse.xsd";

// Each operation's NAME and answer element.
constexpr TOperacaoAbrasf2 kOperacoesTcheInfo[] = {
    {TMetodo::tmGerar, "GERARNFSE", "GerarNfseResposta"},
    {TMetodo::tmConsultarNFSePorRps, "CONSULTARNFSERPS", "ConsultarNfseRpsResposta"},
    {TMetodo::tmCancelarNFSe, "CANCELARNFSE", "CancelarNfseResposta"},
};

// The Body's content, the escaped answer decoded, line breaks and "<br>" marks out; the answer's
// own XML declaration, now inside the Body's text, is taken out so the reply reads as one document.
constexpr TPassoLimpeza kLimpezaTcheInfo[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TirarPrologos},
};

constexpr const char* kTokenMascaradoTcheInfo = "********";

// The header's "Token" element as the header holds it; empty when it has none.
std::string TokenDoCabecalhoTcheInfo(const std::string& ACabecalho) {
  const size_t inicio = ACabecalho.find("<Token>");
  const size_t fim = ACabecalho.find("</Token>");
  if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) return "";
  return ACabecalho.substr(inicio, fim + 8 - inicio);
}

// The header of a request: the municipality's IBGE code in production ("9999999" otherwise), the
// web-service user as "CpfCnpj" and its password as "Token", as the settings hold them now.
std::string CabecalhoTcheInfo(const TConfiguracoesNFSe& conf) {
  const bool producao = conf.WebServices().AmbienteCodigo() == 1;
  const std::string codigo = producao ? std::to_string(conf.Geral().CodigoMunicipio()) : "9999999";
  const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
  return std::string("<cabecalho versao=\"1.00\" xmlns=\"") + kNameSpaceTcheInfo +
         "\"><versaoDados>2.04</versaoDados><CodigoIBGE>" + codigo + "</CodigoIBGE><CpfCnpj>" +
         EscaparValorAbrasf(emitente.WSUser) + "</CpfCnpj><Token>" + EscaparValorAbrasf(emitente.WSSenha) +
         "</Token></cabecalho>";
}

// The operation's element with the header made for each request from the settings as they stand,
// so a login given with the RPS (read after the provider was set up) is the one the city sees.
std::string ElementoTcheInfo(TOrvoNFSeX& AOwner, const TOperacaoCliente& AOperacao, const std::string& ADeclaracao,
                             const std::string& /*ACabecalho*/, const std::string& AMensagem) {
  return MontarElementoOperacao(AOperacao, ADeclaracao, CabecalhoTcheInfo(AOwner.Configuracoes()), AMensagem);
}

// The header's token as the envelope carries it (escaped) and masked; none without a token.
TCredencialDoEnvelope CredencialTcheInfo(TOrvoNFSeX& AOwner) {
  const std::string token = TokenDoCabecalhoTcheInfo(CabecalhoTcheInfo(AOwner.Configuracoes()));
  if (token.empty() || token == "<Token></Token>") return {};
  return {EmpacotarMensagem(token, TEmpacotamento::Escapado),
          EmpacotarMensagem(std::string("<Token>") + kTokenMascaradoTcheInfo + "</Token>", TEmpacotamento::Escapado)};
}

TFormaAbrasf2 FormaTcheInfo(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) {
  TFormaAbrasf2 forma;
  forma.SufixoElemento = "";
  forma.NameSpace = kNameSpaceTcheInfo;
  forma.AcaoBase = std::string(kNameSpaceTcheInfo) + "action/ANFSEWEBSERVICE.";
  forma.FilhoCabecalho = "nfse:Nfsecabecmsg";
  forma.FilhoDados = "nfse:Nfsedadosmsg";
  forma.TagsAntes = {"Outputxml"};
  for (const TOperacaoAbrasf2& op : kOperacoesTcheInfo)
    forma.ElementosProprios.emplace_back(op.Metodo, "NfseWebService." + std::string(op.Operacao));
  forma.Ganchos.Elemento = &ElementoTcheInfo;
  forma.Ganchos.CredencialSalva = &CredencialTcheInfo;
  return forma;
}

}  // namespace

const TChamadaAbrasf2 kChamadaTcheInfo204{&FormaTcheInfo, kOperacoesTcheInfo, kLimpezaTcheInfo};

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderTcheInfo204::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaChamada<kChamadaTcheInfo204>(*this, AMetodo);
}

void TOrvoNFSeProviderTcheInfo204::ConfigurarProvedor() {
  TProvedorDaLinha::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerLogin = true;
  TOrvoNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteAssincrono = sd.EnviarLoteSincrono = sd.ConsultarLote = sd.ConsultarFaixaNfse = false;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = sd.SubstituirNfse = false;
  TConfigAssinar& a = ConfigAssinar();
  a.CancelarNFSe = a.RpsGerarNFSe = true;
  a.IncluirURI = false;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.04";
  ConfigMsgDados().GerarPrestadorLoteRps = true;
  ConfigMsgDados().DadosCabecalho = CabecalhoTcheInfo(Owner().Configuracoes());
}

namespace {

void AjustarEscritaTcheInfo204(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = TOrvoTipoCampo::tcDe2;
  w.NrOcorrInformacoesComplemetares = 0;
  w.NrOcorrCodigoPaisServico = w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
}

}  // namespace

const TOrvoNFSeProviderTcheInfo204::TLinha kLinhaTcheInfo204{
    .AjustarEscrita = &AjustarEscritaTcheInfo204,
    .Declaracao = {},  // the provider makes its client
};

void TOrvoNFSeProviderTcheInfo204::AssinarPedidoEmissao(TNFSeEmiteResponse& Response) {
  TProvedorDaLinha::AssinarPedidoEmissao(Response);
  AssinarRpsSobreAMensagemUnitaria(Response);
}

}  // namespace orvo::nfse
