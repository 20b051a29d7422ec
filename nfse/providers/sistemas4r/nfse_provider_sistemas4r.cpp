// nfse/providers/sistemas4r/nfse_provider_sistemas4r.cpp — Sistemas4R's settings, writer, reader
// and client.
#include "nfse/providers/sistemas4r/nfse_provider_sistemas4r.h"

#include "foundation/util_xmlhtml.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {
namespace {

// The Body's content with line breaks and "<br>" marks out, the escaped answer decoded, every "&"
// written "&amp;" (the city escapes its texts twice), the blanks between tags out.
constexpr TPassoLimpeza kLimpezaSistemas4R[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::Renomear, "&", "&amp;"},
    {TTipoPassoLimpeza::CompactarEspacos},
};

TOperacaoCliente OperacaoSistemas4R(TMetodo AMetodo, std::string_view AElemento, std::string_view AAcao,
                                    std::string_view AResposta) {
  return TOperacaoCliente{AMetodo, AElemento, TLocalNameSpace::Elemento, AAcao, {}, "Entrada",
                          TEmpacotamento::Escapado, {"Resposta", AResposta}};
}

const TTabelaCliente& TabelaSistemas4RProducao() {
  static const TOperacaoCliente linhas[] = {
      OperacaoSistemas4R(TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono.Execute",
                         "Abrasf2action/ARECEPCIONARLOTERPSSINCRONO.Execute", "EnviarLoteRpsSincronoResposta"),
      OperacaoSistemas4R(TMetodo::tmConsultarLote, "ConsultarLoteRps.Execute",
                         "AbrasfNFSeactionACONSULTARLOTERPS.Execute", "ConsultarLoteRpsResposta"),
      OperacaoSistemas4R(TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps.Execute",
                         "Abrasf2action/ACONSULTARNFSEPORRPS.Execute", "ConsultarNfseRpsResposta"),
      OperacaoSistemas4R(TMetodo::tmCancelarNFSe, "CancelarNfse.Execute", "Abrasf2action/ACANCELARNFSE.Execute",
                         "CancelarNfseResposta"),
  };
  static const TTabelaCliente tabela{linhas, "", kLimpezaSistemas4R};
  return tabela;
}

const TTabelaCliente& TabelaSistemas4RHomologacao() {
  static const TOperacaoCliente linhas[] = {
      OperacaoSistemas4R(TMetodo::tmRecepcionarSincrono, "hRecepcionarLoteRpsSincrono.Execute",
                         "Abrasf2action/AHRECEPCIONARLOTERPSSINCRONO.Execute", "EnviarLoteRpsSincronoResposta"),
      OperacaoSistemas4R(TMetodo::tmConsultarLote, "hConsultarLoteRps.Execute",
                         "AbrasfNFSeactionAHCONSULTARLOTERPS.Execute", "ConsultarLoteRpsResposta"),
      OperacaoSistemas4R(TMetodo::tmConsultarNFSePorRps, "hConsultarNfsePorRps.Execute",
                         "Abrasf2action/AHCONSULTARNFSEPORRPS.Execute", "ConsultarNfseRpsResposta"),
      OperacaoSistemas4R(TMetodo::tmCancelarNFSe, "hCancelarNfse.Execute", "Abrasf2action/AHCANCELARNFSE.Execute",
                         "CancelarNfseResposta"),
  };
  static const TTabelaCliente tabela{linhas, "", kLimpezaSistemas4R};
  return tabela;
}

// The batch query is in the city's "AbrasfNFSe" namespace, every other operation in "Abrasf2".
std::string DeclaracaoSistemas4R(TMetodo AMetodo) {
  return AMetodo == TMetodo::tmConsultarLote ? " xmlns=\"AbrasfNFSe\"" : " xmlns=\"Abrasf2\"";
}

}  // namespace

void TNFSeW_Sistemas4R200::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoEmissao = FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  GerarIDDeclaracao = false;
  GerarIDRps = true;
}

std::string TNFSeR_Sistemas4R200::NormatizarXml(std::string_view AXml) {
  return foundation::SubstituirSeContem(AXml, "&", "&amp;");
}

TOrvoNFSeXWebservice4R200::TOrvoNFSeXWebservice4R200(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                                     const std::string& AMethod, const std::string& AMimeType)
    : TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType,
                                   EmProducaoAgora(AOwner) ? TabelaSistemas4RProducao()
                                                           : TabelaSistemas4RHomologacao(),
                                   DeclaracaoSistemas4R(AMetodo)) {}

void TOrvoNFSeProvider4R200::ConfigurarProvedor() {
  TOrvoNFSeProviderABRASFv2::ConfigurarProvedor();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "&lt;br&gt;";
  g.ConsultaNFSe = false;
  TOrvoNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteAssincrono = sd.EnviarUnitario = sd.ConsultarFaixaNfse = false;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = sd.SubstituirNfse = false;
  TConfigAssinar& a = ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  ConfigMsgDados().XmlRps.InfElemento = "Rps";
  ConfigMsgDados().XmlRps.DocElemento = "Rps";
}

}  // namespace orvo::nfse
