// nfse/providers/dbseller/nfse_provider_dbseller204.cpp — DBSeller 2.04: GISS 2.04's messages, its
// client table and its message reading.
#include "nfse/providers/dbseller/nfse_provider_dbseller204.h"

#include "dfe/dfe_conversao.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/dbseller/nfse_provider_dbseller.h"
#include "nfse/providers/nfse_abrasf2_chamada.h"

namespace orvo::nfse {

namespace {

// The message escaped inside "xml"; the answer escaped in "return", read from GISS's answer element
// of the operation (the range query, the services taken and the substitution too: "return" itself
// is no answer, and a reader given it finds neither the notes nor the messages).
// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteDBSeller204() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "e:RecepcionarLoteRps", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "e:ConsultarLoteRps", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "e:ConsultarNfsePorRps", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSePorFaixa, "e:ConsultarNfsePorFaixa", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "ConsultarNfseFaixaResposta"}},
    {TMetodo::tmConsultarNFSeServicoPrestado, "e:ConsultarNfseServicoPrestado", TLocalNameSpace::Envelope, "", "",
     "xml", TEmpacotamento::Escapado, {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {TMetodo::tmConsultarNFSeServicoTomado, "e:ConsultarNfseServicoTomado", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "ConsultarNfseServicoTomadoResposta"}},
    {TMetodo::tmCancelarNFSe, "e:CancelarNfse", TLocalNameSpace::Envelope, "", "", "xml", TEmpacotamento::Escapado,
     {"return", "CancelarNfseResposta"}},
    {TMetodo::tmSubstituirNFSe, "e:SubstituirNfse", TLocalNameSpace::Envelope, "", "", "xml",
     TEmpacotamento::Escapado, {"return", "SubstituirNfseResposta"}},
  };
  return linhas;
}

const TTabelaCliente& TabelaClienteDBSeller204() {
  static const TTabelaCliente tabela{OperacoesDoClienteDBSeller204, "", LimpezaDBSeller()};
  return tabela;
}

// The declaration of "e": the municipality table's namespace of the environment in force.
std::string DeclaracaoDoEnderecoDBSeller204(const std::string&, TOrvoNFSeX& AOwner) {
  return " xmlns:e=\"" + NameSpaceExigidoDaTabela(AOwner) + "\"";
}

constexpr std::string_view kDeducaoCodigosDBSeller204[] = {"1", "2", "3", "4", "5", "6", "7", "8", "99"};
constexpr TtpDedRed kDeducaoValoresDBSeller204[] = {
    TtpDedRed::drMateriais,          TtpDedRed::drSubEmpreitada,      TtpDedRed::drServicos,
    TtpDedRed::drProducaoExt,        TtpDedRed::drAlimentacao,        TtpDedRed::drReembolso,
    TtpDedRed::drRepasseConsorciado, TtpDedRed::drRepassePlanoSaude, TtpDedRed::drOutrasDeducoes};

}  // namespace

std::string TOrvoNFSeProviderDBSeller204::tpDedRedToStr(TtpDedRed t) {
  return dfe::BuscarTextoPorEnumerado(t, kDeducaoCodigosDBSeller204, kDeducaoValoresDBSeller204);
}

TtpDedRed TOrvoNFSeProviderDBSeller204::StrTotpDedRed(bool& ok, std::string_view s) {
  return dfe::BuscarEnumeradoPorTexto(ok, s, kDeducaoCodigosDBSeller204, kDeducaoValoresDBSeller204);
}

void TOrvoNFSeProviderDBSeller204::ConfigurarProvedor() {
  TOrvoNFSeProviderGiss204::ConfigurarProvedor();
  // DBSeller's client has the asynchronous batch only (no synchronous batch, no unit send).
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ServicosDisponibilizados.EnviarLoteSincrono = false;
  g.ServicosDisponibilizados.EnviarUnitario = false;
}

std::unique_ptr<TOrvoNFSeXWebservice> TOrvoNFSeProviderDBSeller204::InstanciarWebservice(TMetodo AMetodo) {
  return CriarClienteTabeladoDoEndereco(*this, AMetodo, TabelaClienteDBSeller204(), &DeclaracaoDoEnderecoDBSeller204);
}

void TOrvoNFSeProviderDBSeller204::LerListaMensagens(const dfe::TOrvoXmlNode* ANode, TNFSeWebserviceResponse& Response,
                                                     const std::string& AListTag, const std::string& AMessageTag) {
  if (!ANode) return;
  if (dfe::resposta::Filho(ANode, AListTag)) {
    TOrvoNFSeProviderGiss204::LerListaMensagens(ANode, Response, AListTag, AMessageTag);
    return;
  }
  LerErroWebServiceDBSeller(ANode, Response);
}

}  // namespace orvo::nfse
