// nfse/providers/betha/nfse_provider_betha202.cpp — Betha's 2.02 settings, its RPS options and
// identifiers, and its client table.
#include "nfse/providers/betha/nfse_provider_betha202.h"

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

const std::string kNameSpaceBetha202 = std::string(kBethaBaseNameSpace) + "/e-nota-contribuinte-ws";

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteBetha202() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "tns:RecepcionarLoteRps", TLocalNameSpace::Envelope, "RecepcionarLoteRpsEnvio",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmRecepcionarSincrono, "tns:RecepcionarLoteRpsSincrono", TLocalNameSpace::Envelope,
     "RecepcionarLoteRpsSincronoEnvio", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"return", "EnviarLoteRpsSincronoResposta"}},
    {TMetodo::tmGerar, "tns:GerarNfse", TLocalNameSpace::Envelope, "GerarNfseEnvio", "nfseCabecMsg", "nfseDadosMsg",
     TEmpacotamento::Escapado, {"return", "GerarNfseResposta"}},
    {TMetodo::tmConsultarLote, "tns:ConsultarLoteRps", TLocalNameSpace::Envelope, "ConsultarLoteRpsEnvio",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorFaixa, "tns:ConsultarNfseFaixa", TLocalNameSpace::Envelope, "ConsultarNfseFaixaEnvio",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"return", "ConsultarNfseFaixaResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "tns:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "ConsultarNfseRpsEnvio",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"return", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSeServicoPrestado, "tns:ConsultarNfseServicoPrestado", TLocalNameSpace::Envelope,
     "ConsultarNfseServicoPrestadoEnvio", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {TMetodo::tmConsultarNFSeServicoTomado, "tns:ConsultarNfseServicoTomado", TLocalNameSpace::Envelope,
     "ConsultarNfseServicoTomadoEnvio", "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado,
     {"return", "ConsultarNfseServicoTomadoResposta"}},
    {TMetodo::tmCancelarNFSe, "tns:CancelarNfse", TLocalNameSpace::Envelope, "CancelarNfseEnvio", "nfseCabecMsg",
     "nfseDadosMsg", TEmpacotamento::Escapado, {"return", "CancelarNfseResposta"}},
    // The substitution's answer is read under either spelling (see the clean-up below).
    {TMetodo::tmSubstituirNFSe, "tns:SubstituirNfse", TLocalNameSpace::Envelope, "SubstituirNfseEnvio",
     "nfseCabecMsg", "nfseDadosMsg", TEmpacotamento::Escapado, {"return", "SubstituirNfseResposta"}},
  };
  return linhas;
}

// The reply's body, line breaks and marks out, the escaped answer unpacked (an "&amp;" of a text
// stays the "&" it stands for), the declaration and the blanks between tags out.
constexpr TPassoLimpeza kLimpezaBetha202[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
    // Betha's service names the substitution's answer "SubstutuirNfseResposta" in places: under
    // that name alone the path would stop at "return" and the replaced and replacing NFS-e would
    // never be read.
    {TTipoPassoLimpeza::RenomearTags, "SubstutuirNfseResposta", "SubstituirNfseResposta"},
};

const TTabelaCliente kClienteBetha202{OperacoesDoClienteBetha202, "", kLimpezaBetha202};

void AjustarEscritaBetha202(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
  w.NrOcorrCodigoPaisServico = -1;
  w.FormaIdDeclaracao = {"rps", TParteDoId::DigitosDoNumero, false};
  w.OpcoesDaNota = [](TNFSeW_ABRASFv2& e) {
    TNFSeW_ABRASFv2::ResponsavelSoComRetencao(e);
    e.NrOcorrCodigoPaisTomador = e.NFSe->Tomador.Endereco.CodigoMunicipio == "9999999" ? 1 : -1;
  };
}

void ConfigurarBetha202(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().UseCertificateHTTP = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
  p.ConfigWebServices().VersaoDados = "2.02";
  p.ConfigWebServices().VersaoAtrib = "2.02";
  p.UsarNameSpaceUnico(kNameSpaceBetha202);
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(kNameSpaceBetha202);
  p.UsarSchemaUnico("nfse_v202.xsd");
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteBetha202(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p, p.Owner(), AMetodo, "text/xml", kClienteBetha202, " xmlns:tns=\"" + kNameSpaceBetha202 + "\"");
}

}  // namespace

const TOrvoNFSeProviderBetha202::TLinha kLinhaBetha202{
    .Configurar = &ConfigurarBetha202,
    .AjustarEscrita = &AjustarEscritaBetha202,
    .CriarCliente = &CriarClienteBetha202,
    .PrefixoIdLote = "lote",
};

}  // namespace orvo::nfse
