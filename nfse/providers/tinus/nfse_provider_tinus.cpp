// nfse/providers/tinus/nfse_provider_tinus.cpp — the Tinus 1.00/1.01 and 1.02 settings, the
// Simples Nacional rule of the RPS, the edits of the requests and the client table.
#include "nfse/providers/tinus/nfse_provider_tinus.h"

#include <optional>
#include <string_view>

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The message as elements inside "tin:<Operation>", no header; the action after the base is
// "<Operation>.<Operation>"; the answer is the layout's answer element under "<Operation>Result".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteTinus() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "tin:RecepcionarLoteRps", TLocalNameSpace::Envelope,
     "RecepcionarLoteRps.RecepcionarLoteRps", "", "", TEmpacotamento::Elementos, {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "tin:ConsultarLoteRps", TLocalNameSpace::Envelope, "ConsultarLoteRps.ConsultarLoteRps",
     "", "", TEmpacotamento::Elementos, {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "tin:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope,
     "ConsultarSituacaoLoteRps.ConsultarSituacaoLoteRps", "", "", TEmpacotamento::Elementos,
     {"ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "tin:ConsultarNfsePorRps", TLocalNameSpace::Envelope,
     "ConsultarNfsePorRps.ConsultarNfsePorRps", "", "", TEmpacotamento::Elementos, {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "tin:ConsultarNfse", TLocalNameSpace::Envelope, "ConsultarNfse.ConsultarNfse", "", "",
     TEmpacotamento::Elementos, {"ConsultarNfseResult", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "tin:CancelarNfse", TLocalNameSpace::Envelope, "CancelarNfse.CancelarNfse", "", "",
     TEmpacotamento::Elementos, {"CancelarNfseResult", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The Body's content, the entities decoded, the usual prefixes out.
constexpr TPassoLimpeza kLimpezaTinus[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparPrefixos},
};

// The action bases: the production namespace (both environments), the ABRASF 2.0x one at 1.02.
const TTabelaCliente kClienteTinus{OperacoesDoClienteTinus, "http://www.tinus.com.br/WSNFSE.", kLimpezaTinus};
const TTabelaCliente kClienteTinus102{OperacoesDoClienteTinus, "http://www.abrasf.org.br/nfse.xsd/WSNFSE.", kLimpezaTinus};

struct RaizTinus {
  TMetodo metodo;
  const char* raiz;
};
constexpr RaizTinus kRaizesTinus[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfseEnvio"},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio"},
};

constexpr const char* kRaizArg = "Arg";

std::string TrocarTudoTinus(std::string ATexto, std::string_view ADe, std::string_view APara) {
  if (ADe.empty()) return ATexto;
  for (size_t p = ATexto.find(ADe); p != std::string::npos; p = ATexto.find(ADe, p + APara.size()))
    ATexto.replace(p, ADe.size(), APara);
  return ATexto;
}

}  // namespace

std::string RaizDaMensagemTinus(TMetodo AMetodo) {
  for (const RaizTinus& r : kRaizesTinus)
    if (r.metodo == AMetodo) return r.raiz;
  return "";
}

// ---- Writer ------------------------------------------------------------------------------------

namespace {

void AjustarEscritaTinus(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  w.NrOcorrValorIss = 1;
  // A Simples Nacional issuer: the rate always, the ISS value never; any other the set-up's (the
  // rate when filled, the ISS value always).
  w.OpcoesDaNota = [](TNFSeW_ABRASFv1& e) {
    const bool simples = e.NFSe->OptanteSimplesNacional == TnfseSimNao::snSim;
    e.NrOcorrAliquota = simples ? 1 : 0;
    e.NrOcorrValorIss = simples ? -1 : 1;
  };
}

}  // namespace

// ---- Client ------------------------------------------------------------------------------------

namespace {

std::string DeclaracaoTinus(TOrvoNFSeX& AOwner, bool AVersao102) {
  const char* ns = AVersao102                                                      ? kTinusNameSpaceAbrasf2
                   : AOwner.Configuracoes().WebServices().AmbienteCodigo() == 1 ? kTinusNameSpaceProducao
                                                                                   : kTinusNameSpaceHomologacao;
  return std::string(" xmlns:tin=\"") + ns + "\"";
}

// The client of the version in force (1.02: its own table and the ABRASF 2.0x namespace).
std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteTinus(TOrvoNFSeProviderABRASFv1& p, TMetodo AMetodo) {
  const bool versao102 = p.ConfigGeral().Versao == TVersaoNFSe::ve102;
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTinus>(p, p.Owner(), AMetodo, "text/xml",
                                                         versao102 ? kClienteTinus102 : kClienteTinus,
                                                         DeclaracaoTinus(p.Owner(), versao102));
}

// ---- Provider ----------------------------------------------------------------------------------

void ConfigurarTinus(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().Identificador = "id";
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  p.UsarNameSpaceUnico(kTinusNameSpaceProducao);
  p.UsarSchemaUnico("nfsetinus.xsd");
}

void ConfigurarTinus102(TOrvoNFSeProviderABRASFv1& p) {
  ConfigurarTinus(p);
  p.ConfigGeral().Identificador = "Id";
  p.UsarNameSpaceUnico(kTinusNameSpaceAbrasf2);
  p.UsarSchemaUnico("nfse.xsd");
}

// The request as the city of the environment takes it (AParaACidade) or as it was built: the
// homologation host for the production one in homologation; at version 1.00 the whole request's
// root (not a part being signed) named "Arg".
std::string TextoDaCidadeTinus(TOrvoNFSeProviderABRASFv1& p, const std::string& AXml, std::optional<TMetodo> AMetodo,
                               bool AParaACidade) {
  const bool homologacao = p.Owner().Configuracoes().WebServices().AmbienteCodigo() == 2;
  const std::string raiz = AMetodo ? RaizDaMensagemTinus(*AMetodo) : "";
  const bool renomeia = p.ConfigGeral().Versao == TVersaoNFSe::ve100 && !raiz.empty();
  if (AParaACidade) {
    std::string xml = homologacao ? TrocarTudoTinus(AXml, kTinusHostProducao, kTinusHostHomologacao) : AXml;
    return renomeia ? RenomearTags(std::move(xml), raiz, kRaizArg) : xml;
  }
  std::string xml = homologacao ? TrocarTudoTinus(AXml, kTinusHostHomologacao, kTinusHostProducao) : AXml;
  return renomeia ? RenomearTags(std::move(xml), kRaizArg, raiz) : xml;
}

}  // namespace

const TOrvoNFSeProviderTinus::TLinha kLinhaTinus{.Configurar = &ConfigurarTinus,
                                                 .AjustarEscrita = &AjustarEscritaTinus,
                                                 .CriarCliente = &CriarClienteTinus,
                                                 .TextoDaCidade = &TextoDaCidadeTinus};
const TOrvoNFSeProviderTinus::TLinha kLinhaTinus102{.Configurar = &ConfigurarTinus102,
                                                    .AjustarEscrita = &AjustarEscritaTinus,
                                                    .CriarCliente = &CriarClienteTinus,
                                                    .TextoDaCidade = &TextoDaCidadeTinus};

}  // namespace orvo::nfse
