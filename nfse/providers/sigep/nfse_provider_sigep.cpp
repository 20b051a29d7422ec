// nfse/providers/sigep/nfse_provider_sigep.cpp — Sigep's settings, writer options, code tables,
// credentials block and client table.
#include "nfse/providers/sigep/nfse_provider_sigep.h"

#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

// "ws:<operation>" holding the message escaped in an element of the message's name; the answer in
// the reply element, whose batch query answer carries the synchronous batch's element.
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteSigep() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionarSincrono, "ws:enviarLoteRpsSincrono", TLocalNameSpace::Envelope, "", "",
     "EnviarLoteRpsSincronoEnvio", TEmpacotamento::Escapado,
     {"EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoResposta"}},
    {TMetodo::tmGerar, "ws:gerarNfse", TLocalNameSpace::Envelope, "", "", "GerarNfseEnvio", TEmpacotamento::Escapado,
     {"GerarNfseRetorno", "GerarNfseResposta"}},
    {TMetodo::tmConsultarLote, "ws:consultarLoteRps", TLocalNameSpace::Envelope, "", "", "ConsultarLoteRpsEnvio",
     TEmpacotamento::Escapado, {"ConsultarLoteRpsResposta", "EnviarLoteRpsSincronoResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ws:consultarNfseRps", TLocalNameSpace::Envelope, "", "",
     "ConsultarNfseRpsEnvio", TEmpacotamento::Escapado, {"ConsultarNfseRpsResposta", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmCancelarNFSe, "ws:cancelarNfse", TLocalNameSpace::Envelope, "", "", "CancelarNfseEnvio",
     TEmpacotamento::Escapado, {"CancelarNfseResposta", "CancelarNfseResposta"}},
  };
  return linhas;
}

constexpr TPassoLimpeza kLimpezaSigep[] = {
    {TTipoPassoLimpeza::ConteudoBody},     {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},     {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas}, {TTipoPassoLimpeza::LimparPrefixos},
};

constexpr const char* kSenhaMascaradaSigep = "********";

// The message goes escaped: its password element is escaped the same way in the envelope.
TCredencialDoEnvelope CredencialSigep(TOrvoNFSeX& AOwner) {
  const std::string& senha = AOwner.Configuracoes().Geral().Emitente.WSSenha;
  if (senha.empty()) return {};
  const std::string enviada = ElementoComValor("senha", senha);
  const std::string mascarada = ElementoComValor("senha", kSenhaMascaradaSigep);
  return {EscaparMensagem(enviada), EscaparMensagem(mascarada), enviada, mascarada};
}

const TTabelaCliente kTabelaSigep{OperacoesDoClienteSigep, "", kLimpezaSigep, nullptr, nullptr, &CredencialSigep};

const TTabelaCodigosMembro<TTipoRPS, 4> kTipoRpsSigep{
    {TTipoRPS::trRPS, TTipoRPS::trNFConjugada, TTipoRPS::trCupom, TTipoRPS::trNone},
    {"R1", "R2", "R3", ""},
    {"Recibo Provisório de Serviços", "RPS Nota Fiscal Conjugada (Mista)", "Cupom", "Nenhum"}};

const TTabelaCodigosMembro<TStatusRPS, 2> kStatusRpsSigep{
    {TStatusRPS::srNormal, TStatusRPS::srCancelado}, {"CO", "CA"}, {"Normal", "Cancelado"}};

// The root element of the request of each operation that takes the credentials.
const char* RaizDoPedidoSigep(TMetodo AMetodo) {
  switch (AMetodo) {
    case TMetodo::tmConsultarLote: return "ConsultarLoteRpsEnvio";
    case TMetodo::tmConsultarNFSePorRps: return "ConsultarNfseRpsEnvio";
    case TMetodo::tmCancelarNFSe: return "CancelarNfseEnvio";
    case TMetodo::tmGerar: return "GerarNfseEnvio";
    case TMetodo::tmRecepcionarSincrono: return "EnviarLoteRpsSincronoEnvio";
    default: return nullptr;
  }
}

// The block put right after the start tag of the root ARaiz; false when the text has no such root.
bool InserirNaRaizSigep(std::string& APedido, std::string_view ARaiz, const std::string& ABloco) {
  const std::string abertura = "<" + std::string(ARaiz);
  for (size_t pos = APedido.find(abertura); pos != std::string::npos; pos = APedido.find(abertura, pos + 1)) {
    const size_t depois = pos + abertura.size();
    if (depois >= APedido.size() || (APedido[depois] != '>' && APedido[depois] != ' ')) continue;
    const size_t fim = APedido.find('>', depois);
    if (fim == std::string::npos || APedido[fim - 1] == '/') return false;
    APedido.insert(fim + 1, ABloco);
    return true;
  }
  return false;
}

// The text from the first ADe up to, not including, the next AAte cut out; unchanged without both.
void CortarAteSigep(std::string& APedido, std::string_view ADe, std::string_view AAte) {
  const size_t de = APedido.find(ADe);
  if (de == std::string::npos) return;
  const size_t ate = APedido.find(AAte, de);
  if (ate == std::string::npos) return;
  APedido.erase(de, ate - de);
}

void TrocarTodosSigep(std::string& ATexto, std::string_view ADe, std::string_view APara) {
  for (size_t p = ATexto.find(ADe); p != std::string::npos; p = ATexto.find(ADe, p + APara.size()))
    ATexto.replace(p, ADe.size(), APara);
}

}  // namespace

// ---- The writer ----------------------------------------------------------------------------------

// ---- The client ----------------------------------------------------------------------------------

const TTabelaCliente& TabelaSigep200(TOrvoNFSeX& /*AOwner*/) { return kTabelaSigep; }

std::string DeclaracaoSigep200(TOrvoNFSeX& /*AOwner*/, TMetodo /*AMetodo*/) {
  return std::string(" xmlns:ws=\"") + kSigepNameSpaceIntegracao + "\"";
}

// ---- The provider --------------------------------------------------------------------------------

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderSigep200::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteDaClasse<TOrvoNFSeXWebserviceSigep200>(*this, AMetodo);
}

namespace {

void ConfigurarSigep200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.Identificador.clear();
  g.ConsultaNFSe = false;
  g.CancPreencherMotivo = true;
  g.CancPreencherCodVerificacao = true;
  g.Autenticacao.RequerLogin = true;
  g.Autenticacao.RequerChaveAcesso = true;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado =
      s.SubstituirNfse = false;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "1.01";
  ws.VersaoAtrib = "1.01";
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  a.IncluirURI = false;
  TConfigSchemas& esquemas = p.ConfigSchemas();
  esquemas.ConsultarNFSePorFaixa = esquemas.ConsultarNFSeServicoPrestado = esquemas.ConsultarNFSeServicoTomado =
      esquemas.SubstituirNFSe = "***";
}

void AjustarEscritaSigep200(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = TOrvoTipoCampo::tcDatHor;
  w.FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  w.FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  w.NrMinExigISS = 2;
  w.NrMaxExigISS = 2;
  for (int* o : {&w.NrOcorrTipoLogradouro, &w.NrOcorrLogradouro, &w.NrOcorrDDD, &w.NrOcorrTipoTelefone,
                 &w.NrOcorrInscEstTomador_1})
    *o = 0;
  for (int* o : {&w.NrOcorrCompetencia, &w.NrOcorrEndereco, &w.NrOcorrSerieRPS, &w.NrOcorrValorIss,
                 &w.NrOcorrIssRetido, &w.NrOcorrRespRetencao, &w.NrOcorrCodigoPaisServico,
                 &w.NrOcorrCodigoPaisTomador, &w.NrOcorrMunIncid, &w.NrOcorrRegimeEspecialTributacao,
                 &w.NrOcorrOptanteSimplesNacional, &w.NrOcorrIncentCultural})
    *o = -1;
}

}  // namespace

const TOrvoNFSeProviderSigep200::TLinha kLinhaSigep200{
    .Configurar = &ConfigurarSigep200,
    .AjustarEscrita = &AjustarEscritaSigep200,
    .Declaracao = {},  // the provider makes its client
};

void TOrvoNFSeProviderSigep200::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  const TEmitenteConfNFSe& emitente = Owner().Configuracoes().Geral().Emitente;
  if (emitente.WSUser.empty()) {
    AdicionarErroAbrasf(Response, Cod119, Desc119);
    return;
  }
  if (emitente.WSSenha.empty()) {
    AdicionarErroAbrasf(Response, Cod120, Desc120);
    return;
  }
  const char* raiz = RaizDoPedidoSigep(AMetodo);
  if (raiz) {
    // The values escaped: a password holding "<" or "&" must not break the request.
    const std::string bloco = "<credenciais>" + ElementoComValor("usuario", emitente.WSUser) +
                              ElementoComValor("senha", emitente.WSSenha) +
                              ElementoComValor("chavePrivada", emitente.WSChaveAcesso) + "</credenciais>";
    std::string& pedido = Response.ArquivoEnvio;
    // A signature made without a reference covers the whole request: it is made again over the
    // request as sent, so the city can verify it.
    auto* cancela = AMetodo == TMetodo::tmCancelarNFSe ? dynamic_cast<TNFSeCancelaNFSeResponse*>(&Response) : nullptr;
    auto* emite =
        AMetodo == TMetodo::tmRecepcionarSincrono ? dynamic_cast<TNFSeEmiteResponse*>(&Response) : nullptr;
    if (cancela) pedido = SemAssinaturaApos(pedido, "</InfPedidoCancelamento>");
    if (emite) pedido = SemAssinaturaApos(pedido, "</LoteRps>");
    InserirNaRaizSigep(pedido, raiz, bloco);
    if (AMetodo == TMetodo::tmConsultarNFSePorRps) CortarAteSigep(pedido, "<Serie>", "<Tipo>");
    if (AMetodo == TMetodo::tmCancelarNFSe) {
      TrocarTodosSigep(pedido, "MotivoCancelamento", "DescricaoCancelamento");
      CortarAteSigep(pedido, "<CodigoMunicipio>", "<CodigoVerificacao>");
    }
    if (cancela) TOrvoNFSeProviderABRASFv2::AssinarPedidoCancelaNFSe(*cancela);
    if (emite) TOrvoNFSeProviderABRASFv2::AssinarPedidoEmissao(*emite);
  }
  TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
}

std::string TOrvoNFSeProviderSigep200::TipoRPSToStr(TTipoRPS t) { return kTipoRpsSigep.Codigo(t); }
TTipoRPS TOrvoNFSeProviderSigep200::StrToTipoRPS(bool& ok, std::string_view s) { return kTipoRpsSigep.Valor(ok, s); }
std::string TOrvoNFSeProviderSigep200::StatusRPSToStr(TStatusRPS t) { return kStatusRpsSigep.Codigo(t); }
TStatusRPS TOrvoNFSeProviderSigep200::StrToStatusRPS(bool& ok, std::string_view s) {
  return kStatusRpsSigep.Valor(ok, s);
}

}  // namespace orvo::nfse
