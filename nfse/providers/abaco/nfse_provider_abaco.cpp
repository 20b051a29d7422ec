// nfse/providers/abaco/nfse_provider_abaco.cpp — Abaco's settings, its RPS options and
// identifiers, and the client tables of its two services.
#include "nfse/providers/abaco/nfse_provider_abaco.h"

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// The namespace of Abaco's 1.00 schema.
constexpr const char* kNameSpaceAbaco100 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
constexpr const char* kNameSpaceAbaco204 = "http://www.abrasf.org.br/nfse.xsd";

const std::string kDeclaracaoAbaco = " xmlns:e=\"" + std::string(kAbacoBaseNameSpace) + "\"";

// "e" on the envelope, header and message escaped, the answer escaped in "Outputxml".
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteAbaco() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "e:RecepcionarLoteRPS.Execute", TLocalNameSpace::Envelope,
     "action/ARECEPCIONARLOTERPS.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "e:ConsultarLoteRps.Execute", TLocalNameSpace::Envelope,
     "action/ACONSULTARLOTERPS.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "e:ConsultarSituacaoLoteRps.Execute", TLocalNameSpace::Envelope,
     "action/ACONSULTARSITUACAOLOTERPS.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "e:ConsultarNfsePorRps.Execute", TLocalNameSpace::Envelope,
     "action/ACONSULTARNFSEPORRPS.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "e:ConsultarNfse.Execute", TLocalNameSpace::Envelope, "action/ACONSULTARNFSE.Execute",
     "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado, {"Outputxml", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "e:CancelarNfse.Execute", TLocalNameSpace::Envelope, "action/ACANCELARNFSE.Execute",
     "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado, {"Outputxml", "CancelarNfseResposta"}},
  };
  return linhas;
}

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteAbaco204() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "e:A24_RecepcionarLoteRPS.Execute", TLocalNameSpace::Envelope,
     "action/AA24_RECEPCIONARLOTERPS.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "e:A24_ConsultarLoteRps.Execute", TLocalNameSpace::Envelope,
     "action/AA24_CONSULTARLOTERPS.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorFaixa, "e:A24_ConsultarNfsePorFaixa.Execute", TLocalNameSpace::Envelope,
     "action/AA24_CONSULTARNFSEPORFAIXA.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "ConsultarNfsePorFaixaResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "e:A24_ConsultarNfsePorRps.Execute", TLocalNameSpace::Envelope,
     "action/AA24_CONSULTARNFSEPORRPS.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSeServicoPrestado, "e:A24_ConsultarNfseServicoPrestado.Execute", TLocalNameSpace::Envelope,
     "action/AA24_CONSULTARNFSESERVICOPRESTADO.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg",
     TEmpacotamento::Escapado, {"Outputxml", "ConsultarNfseServicoPrestadoResposta"}},
    {TMetodo::tmConsultarNFSeServicoTomado, "e:A24_ConsultarNfseServicoTomado.Execute", TLocalNameSpace::Envelope,
     "action/AA24_CONSULTARNFSESERVICOTOMADO.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "ConsultarNfseServicoTomadoResposta"}},
    {TMetodo::tmCancelarNFSe, "e:A24_CancelarNfse.Execute", TLocalNameSpace::Envelope,
     "action/AA24_CANCELARNFSE.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "CancelarNfseResposta"}},
    {TMetodo::tmSubstituirNFSe, "e:A24_SubstituirNfse.Execute", TLocalNameSpace::Envelope,
     "action/AA24_SUBSTITUIRNFSE.Execute", "e:Nfsecabecmsg", "e:Nfsedadosmsg", TEmpacotamento::Escapado,
     {"Outputxml", "SubstituirNfseResposta"}},
  };
  return linhas;
}

constexpr TPassoLimpeza kLimpezaAbaco[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::CompactarEspacos},
};
constexpr TPassoLimpeza kLimpezaAbaco204[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::CompactarEspacos},
};

const TTabelaCliente kClienteAbaco{OperacoesDoClienteAbaco, kAbacoBaseNameSpace, kLimpezaAbaco};
const TTabelaCliente kClienteAbaco204{OperacoesDoClienteAbaco204, kAbacoBaseNameSpace, kLimpezaAbaco204};

}  // namespace

// ---- 1.00 and 1.01 ---------------------------------------------------------------------------------

namespace {

void AjustarEscritaAbaco(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
  w.DivAliq100 = !w.Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  w.NrOcorrCodigoPaisTomador = -1;
  w.FormaIdRps = {""};  // the digits of the RPS number followed by its series
}

void ConfigurarAbaco(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().Identificador = "id";
  p.ConfigAssinar().LoteRps = true;
  p.ConfigAssinar().IncluirURI = false;
  p.ConfigWebServices().VersaoDados = "V2010";
  p.ConfigWebServices().VersaoAtrib = "201001";
  p.UsarNameSpaceUnico(kNameSpaceAbaco100);
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(kAbacoBaseNameSpace);
  p.UsarSchemaUnico("nfse_v2010.xsd");
}

}  // namespace

const TOrvoNFSeProviderAbaco::TLinha kLinhaAbaco{
    .Configurar = &ConfigurarAbaco,
    .AjustarEscrita = &AjustarEscritaAbaco,
    .Cliente = &kClienteAbaco,
    .Declaracao = kDeclaracaoAbaco,
    .PrefixoIdLote = "L",
};

// 1.01: 1.00 whose messages go without the namespace of 1.00's schema.
const TOrvoNFSeProviderAbaco::TLinha kLinhaAbaco101{
    .Configurar = &ConfigurarAbaco,
    .AjustarEscrita = &AjustarEscritaAbaco,
    .Cliente = &kClienteAbaco,
    .Declaracao = kDeclaracaoAbaco,
    .NameSpaceRetirado = kNameSpaceAbaco100,
    .PrefixoIdLote = "L",
};

// ---- 2.04 -----------------------------------------------------------------------------------------

namespace {

void AjustarEscritaAbaco204(TNFSeW_ABRASFv2& w) {
  w.NrOcorrCodigoPaisTomador = -1;
  w.TagTomador = "TomadorServico";
}

void ConfigurarAbaco204(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.ServicosDisponibilizados.EnviarLoteSincrono = false;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  p.ConfigAssinar().Rps = true;
  p.ConfigAssinar().CancelarNFSe = true;
  p.ConfigWebServices().VersaoDados = "2.04";
  p.ConfigWebServices().VersaoAtrib = "201001";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho(kNameSpaceAbaco204);
}

}  // namespace

const TOrvoNFSeProviderAbaco204::TLinha kLinhaAbaco204{
    .Configurar = &ConfigurarAbaco204,
    .AjustarEscrita = &AjustarEscritaAbaco204,
    .Cliente = &kClienteAbaco204,
    .Declaracao = kDeclaracaoAbaco,
};

}  // namespace orvo::nfse
