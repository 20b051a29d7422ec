// nfse/providers/ginfes/nfse_provider_ginfes.cpp — Ginfes's settings, its cancellation message and
// its client table.
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/ginfes/nfse_r_ginfes.h"
#include "nfse/providers/ginfes/nfse_w_ginfes.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

// The namespace hosts of the operation elements, by environment.
constexpr const char* kHostProducao = "http://producao.ginfes.com.br";
constexpr const char* kHostHomologacao = "http://homologacao.ginfes.com.br";

const std::string kBase = kGinfesBaseEsquemas;

// The replies carry the answer escaped in "return".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoCliente() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "ns1:RecepcionarLoteRpsV3", TLocalNameSpace::Elemento, "", "arg0", "arg1",
     TEmpacotamento::Escapado, {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "ns1:ConsultarLoteRpsV3", TLocalNameSpace::Elemento, "", "arg0", "arg1",
     TEmpacotamento::Escapado, {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "ns1:ConsultarSituacaoLoteRpsV3", TLocalNameSpace::Elemento, "", "arg0", "arg1",
     TEmpacotamento::Escapado, {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "ns1:ConsultarNfsePorRpsV3", TLocalNameSpace::Elemento, "", "arg0", "arg1",
     TEmpacotamento::Escapado, {"return", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "ns1:ConsultarNfseV3", TLocalNameSpace::Elemento, "", "arg0", "arg1",
     TEmpacotamento::Escapado, {"return", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "ns1:CancelarNfseV3", TLocalNameSpace::Envelope, "", "arg0", "arg1",
     TEmpacotamento::Escapado, {"return", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The answer embedded in "return" decoded and freed of its declaration; the answer to the query by
// RPS renamed after its reply tag; the usual prefixes out.
constexpr TPassoLimpeza kLimpeza[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::RenomearTags, "ns3:ConsultarNfseResposta", "ns3:ConsultarNfseRpsResposta",
     "ns1:ConsultarNfsePorRpsV3Response"},
    {TTipoPassoLimpeza::LimparPrefixos},
};

const TTabelaCliente kCliente{OperacoesDoCliente, "", kLimpeza};

std::string DeclaracaoNs1(TOrvoNFSeX& AOwner) {
  const bool homologacao = AOwner.Configuracoes().WebServices().AmbienteCodigo() == 2;
  return std::string(" xmlns:ns1=\"") + (homologacao ? kHostHomologacao : kHostProducao) + "\"";
}

std::string Elemento(const char* ANome, const std::string& AConteudo) {
  return std::string("<") + ANome + ">" + AConteudo + "</" + ANome + ">";
}

}  // namespace

const TTabelaCliente& TabelaGinfes(TOrvoNFSeX&) { return kCliente; }
std::string DeclaracaoGinfes(TOrvoNFSeX& AOwner, TMetodo) { return DeclaracaoNs1(AOwner); }

std::string CodigoCancelamentoGinfes(const std::string& ACodigo) {
  const std::string codigo = rtl::Trim(ACodigo);
  long long valor = 0;
  const auto [fim, erro] = std::from_chars(codigo.data(), codigo.data() + codigo.size(), valor);
  if (codigo.empty() || erro != std::errc() || fim != codigo.data() + codigo.size()) valor = 1;
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04lld", valor);
  return texto;
}

namespace {

// The whole Ginfes cancellation message: no Id on the cancellation information, the code with at
// least four digits.
void PedidoCancelamentoGinfes(TOrvoNFSeProviderABRASFv1& p, TNFSeCancelaNFSeResponse& Response,
                              TNFSeParamsResponse&) {
  const TInfCancelamento& inf = Response.InfCancelamento;
  const TEmitenteConfNFSe& emitente = p.Owner().Configuracoes().Geral().Emitente;
  std::string identificacao = Elemento("Numero", EscaparValorAbrasf(inf.NumeroNFSe)) +
                              Elemento("Cnpj", foundation::FiltrarDigitos(emitente.CNPJ));
  if (!emitente.InscMun.empty()) identificacao += Elemento("InscricaoMunicipal", EscaparValorAbrasf(emitente.InscMun));
  identificacao += Elemento("CodigoMunicipio", p.ConfigGeral().CodIBGE);
  // The motive only where the municipality asks for it (Ginfes leaves it off).
  const std::string motivo =
      p.ConfigGeral().CancPreencherMotivo
          ? Elemento("MotivoCancelamento", EscaparValorAbrasf(rtl::Trim(inf.MotCancelamento)))
          : "";
  Response.ArquivoEnvio = "<CancelarNfseEnvio xmlns=\"" + kBase +
                          "/servico_cancelar_nfse_envio_v03.xsd\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><Pedido xmlns=\"\">"
                          "<InfPedidoCancelamento xmlns=\"" +
                          kBase + "/tipos_v03.xsd\">" + Elemento("IdentificacaoNfse", identificacao) +
                          Elemento("CodigoCancelamento", CodigoCancelamentoGinfes(inf.CodCancelamento)) + motivo +
                          "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

void ConfigurarGinfes(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().QuebradeLinha = "\\n";

  TConfigMsgDados& m = p.ConfigMsgDados();
  m.Prefixo = "ns3";
  m.PrefixoTS = "ns4";
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseEnvio";
  UsarMensagensV03(p, kBase);

  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = true;
  a.ConsultarNFSe = a.ConsultarNFSePorFaixa = a.CancelarNFSe = true;

  TConfigSchemas& s = p.ConfigSchemas();
  s.ConsultarNFSePorFaixa = s.ConsultarNFSe;
  s.Validar = false;

  p.PedidoCancelamentoDaCidade = &PedidoCancelamentoGinfes;
}

}  // namespace

const TOrvoNFSeProviderGinfes::TLinha kLinhaGinfes{
    .Configurar = &ConfigurarGinfes,
    .AjustarLeitura = &AjustarLeituraGinfes,
    .CriarCliente = &CriarClienteDaTabela<&TabelaGinfes, &DeclaracaoGinfes, TOrvoNFSeProviderABRASFv1>,
    .CriarEscritor = &CriarEscritorDaClasse<TNFSeW_Ginfes>,
};

}  // namespace orvo::nfse
