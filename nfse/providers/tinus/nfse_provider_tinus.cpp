// nfse/providers/tinus/nfse_provider_tinus.cpp — the Tinus 1.00/1.01 and 1.02 settings, the
// Simples Nacional rule of the RPS, the edits of the requests and the client table.
#include "nfse/providers/tinus/nfse_provider_tinus.h"

#include <string_view>

#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The message as elements inside "tin:<Operation>", no header; the action after the base is
// "<Operation>.<Operation>"; the answer is the layout's answer element under "<Operation>Result".
const TOperacaoCliente kOperacoesTinus[] = {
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

// The Body's content, the entities decoded, the usual prefixes out.
constexpr TPassoLimpeza kLimpezaTinus[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::LimparPrefixos},
};

// The action bases: the production namespace (both environments), the ABRASF 2.0x one at 1.02.
const TTabelaCliente kClienteTinus{kOperacoesTinus, "http://www.tinus.com.br/WSNFSE.", kLimpezaTinus};
const TTabelaCliente kClienteTinus102{kOperacoesTinus, "http://www.abrasf.org.br/nfse.xsd/WSNFSE.", kLimpezaTinus};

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

}  // namespace

const TOrvoNFSeProviderTinus::TLinha kLinhaTinus{
    .Configurar = &ConfigurarTinus, .AjustarEscrita = &AjustarEscritaTinus, .CriarCliente = &CriarClienteTinus};
const TOrvoNFSeProviderTinus::TLinha kLinhaTinus102{
    .Configurar = &ConfigurarTinus102, .AjustarEscrita = &AjustarEscritaTinus, .CriarCliente = &CriarClienteTinus};

bool TOrvoNFSeProviderTinus::Homologacao() const {
  return Owner().Configuracoes().WebServices().AmbienteCodigo() == 2;
}

bool TOrvoNFSeProviderTinus::RenomeiaRaiz() const {
  return const_cast<TOrvoNFSeProviderTinus*>(this)->ConfigGeral().Versao == TVersaoNFSe::ve100;
}

std::string TOrvoNFSeProviderTinus::PedidoDaCidade(const std::string& AXml, const std::string& ARaiz) const {
  std::string xml = Homologacao() ? TrocarTudoTinus(AXml, kTinusHostProducao, kTinusHostHomologacao) : AXml;
  if (RenomeiaRaiz() && !ARaiz.empty()) xml = RenomearTags(std::move(xml), ARaiz, kRaizArg);
  return xml;
}

std::string TOrvoNFSeProviderTinus::PedidoComoConstruido(const std::string& AXml, const std::string& ARaiz) const {
  std::string xml = Homologacao() ? TrocarTudoTinus(AXml, kTinusHostHomologacao, kTinusHostProducao) : AXml;
  if (RenomeiaRaiz() && !ARaiz.empty()) xml = RenomearTags(std::move(xml), kRaizArg, ARaiz);
  return xml;
}

std::string TOrvoNFSeProviderTinus::AssinarTexto(const std::string& AXml, const std::string& AIdDoc,
                                                 const std::string& ADocElemento, const std::string& AInf,
                                                 const std::string& AIdAttr) {
  // The host exchange changes namespaces the signature covers, so it is made first; the root's
  // new name lies outside every signed element and is given in ConferirSchema.
  return TOrvoNFSeProviderABRASFv1::AssinarTexto(PedidoDaCidade(AXml, ""), AIdDoc, ADocElemento, AInf, AIdAttr);
}

void TOrvoNFSeProviderTinus::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  const std::string raiz = RaizDaMensagemTinus(AMetodo);
  const std::string enviado = Response.ArquivoEnvio;
  Response.ArquivoEnvio = PedidoComoConstruido(enviado, raiz);
  TOrvoNFSeProviderABRASFv1::ConferirSchema(Response, AMetodo);
  Response.ArquivoEnvio = PedidoDaCidade(enviado, raiz);
}

}  // namespace orvo::nfse
