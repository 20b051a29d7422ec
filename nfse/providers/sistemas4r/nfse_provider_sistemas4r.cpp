// nfse/providers/sistemas4r/nfse_provider_sistemas4r.cpp — Sistemas4R's settings, writer, reader
// and client.
#include "nfse/providers/sistemas4r/nfse_provider_sistemas4r.h"

#include <vector>

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {
namespace {

// The Body's content with line breaks and "<br>" marks out, the escaped answer unpacked, a bare "&"
// escaped (a text's references stay as they are: writing every "&" as "&amp;" turned each escaped
// character of a text into its reference), the blanks between tags out.
constexpr TPassoLimpeza kLimpezaSistemas4R[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial},
    {TTipoPassoLimpeza::CompactarEspacos},
};

// One operation: its element and action in production and in every other environment, its
// answer element.
struct TLinhaSistemas4R {
  TMetodo Metodo;
  std::string_view Elemento, Acao, ElementoOutro, AcaoOutro, Resposta;
};

constexpr TLinhaSistemas4R kLinhasSistemas4R[] = {
    {TMetodo::tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono.Execute",
     "Abrasf2action/ARECEPCIONARLOTERPSSINCRONO.Execute", "hRecepcionarLoteRpsSincrono.Execute",
     "Abrasf2action/AHRECEPCIONARLOTERPSSINCRONO.Execute", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps.Execute", "AbrasfNFSeactionACONSULTARLOTERPS.Execute",
     "hConsultarLoteRps.Execute", "AbrasfNFSeactionAHCONSULTARLOTERPS.Execute", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps.Execute", "Abrasf2action/ACONSULTARNFSEPORRPS.Execute",
     "hConsultarNfsePorRps.Execute", "Abrasf2action/AHCONSULTARNFSEPORRPS.Execute", "ConsultarNfseRpsResposta"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse.Execute", "Abrasf2action/ACANCELARNFSE.Execute", "hCancelarNfse.Execute",
     "Abrasf2action/AHCANCELARNFSE.Execute", "CancelarNfseResposta"},
};

// The client table of production, or of every other environment.
std::vector<TOperacaoCliente> LinhasSistemas4R(bool AProducao) {
  std::vector<TOperacaoCliente> linhas;
  for (const TLinhaSistemas4R& l : kLinhasSistemas4R)
    linhas.push_back(TOperacaoCliente{l.Metodo, AProducao ? l.Elemento : l.ElementoOutro, TLocalNameSpace::Elemento,
                                      AProducao ? l.Acao : l.AcaoOutro, {}, "Entrada", TEmpacotamento::Escapado,
                                      {"Resposta", l.Resposta}});
  return linhas;
}

const TTabelaCliente& TabelaSistemas4R(bool AProducao) {
  static const std::vector<TOperacaoCliente> producao = LinhasSistemas4R(true);
  static const std::vector<TOperacaoCliente> outro = LinhasSistemas4R(false);
  static const TTabelaCliente tabelaProducao{producao, "", kLimpezaSistemas4R};
  static const TTabelaCliente tabelaOutro{outro, "", kLimpezaSistemas4R};
  return AProducao ? tabelaProducao : tabelaOutro;
}

// The batch query is in the city's "AbrasfNFSe" namespace, every other operation in "Abrasf2".
std::string DeclaracaoSistemas4R(TMetodo AMetodo) {
  return AMetodo == TMetodo::tmConsultarLote ? " xmlns=\"AbrasfNFSe\"" : " xmlns=\"Abrasf2\"";
}

}  // namespace

namespace {

void Configurar4R200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  // The city's line break is the text "<br>", escaped once on the way as every text is (as the text
  // "&lt;br&gt;" it reached the city as "&amp;lt;br&amp;gt;").
  g.QuebradeLinha = "<br>";
  g.ConsultaNFSe = false;
  TOrvoNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd.EnviarLoteAssincrono = sd.EnviarUnitario = sd.ConsultarFaixaNfse = false;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = sd.SubstituirNfse = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.Rps = a.LoteRps = a.CancelarNFSe = true;
  p.ConfigMsgDados().XmlRps.InfElemento = "Rps";
  p.ConfigMsgDados().XmlRps.DocElemento = "Rps";
}

void AjustarEscrita4R200(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = w.FormatoCompetencia = TOrvoTipoCampo::tcDatHor;
  w.GerarIDDeclaracao = false;
  w.GerarIDRps = true;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarCliente4R200(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(
      p, p.Owner(), AMetodo, "text/xml", TabelaSistemas4R(EmProducaoAgora(p.Owner())), DeclaracaoSistemas4R(AMetodo));
}

}  // namespace

const TOrvoNFSeProvider4R200::TLinha kLinha4R200{
    .Configurar = &Configurar4R200,
    .AjustarEscrita = &AjustarEscrita4R200,
    .CriarCliente = &CriarCliente4R200,
};

}  // namespace orvo::nfse
