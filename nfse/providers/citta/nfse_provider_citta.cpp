// nfse/providers/citta/nfse_provider_citta.cpp — Citta on ABRASF 2.03: settings, the message
// rewrite, the client and the retention codes it reads.
#include "nfse/providers/citta/nfse_provider_citta.h"

#include "foundation/util_strings.h"
#include "nfse/config/nfse_configuracoes.h"

namespace orvo::nfse {
namespace {

constexpr const char* kServicoCitta = "http://nfse.abrasf.org.br";
constexpr const char* kDeclaracaoAbrasfCitta = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";

// The message element of each operation and Citta's name for it.
struct RenomeCitta {
  TMetodo metodo;
  const char* de;
  const char* para;
  bool lote;  // the RPS wrappers of a batch are written "rps"
};

constexpr RenomeCitta kRenomesCitta[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio", "nfse:RecepcionarLoteRpsEnvio", true},
    {TMetodo::tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "nfse:RecepcionarLoteRpsSincronoEnvio", true},
    {TMetodo::tmGerar, "GerarNfseEnvio", "nfse:GerarNfseEnvio", false},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio", "nfse:ConsultarLoteRpsEnvio", false},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "nfse:ConsultarNfseRpsEnvio", false},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio", "nfse:ConsultarNfsePorFaixaEnvio", false},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio",
     "nfse:ConsultarNfseServicoPrestadoEnvio", false},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio", "nfse:ConsultarNfseServicoTomadoEnvio",
     false},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio", "nfse:CancelarNfseEnvio", false},
    {TMetodo::tmSubstituirNFSe, "SubstituirNfseEnvio", "nfse:SubstituirNfseEnvio", false},
};

}  // namespace

// ---- Client --------------------------------------------------------------------------------------

std::string TOrvoNFSeXWebserviceCitta203::Enviar(const char* AAcao, const std::string& AMSG) {
  MsgOrig = AMSG;
  return EnviarRequisicao(std::string(kServicoCitta) + AAcao, AMSG, {},
                          {std::string("xmlns:nfse=\"") + kServicoCitta + "\""});
}

std::string TOrvoNFSeXWebserviceCitta203::Recepcionar(const std::string&, const std::string& AMSG) {
  return Enviar("/RecepcionarLoteRps", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::RecepcionarSincrono(const std::string&, const std::string& AMSG) {
  return Enviar("/RecepcionarLoteRpsSincrono", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::GerarNFSe(const std::string&, const std::string& AMSG) {
  return Enviar("/GerarNfse", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::ConsultarLote(const std::string&, const std::string& AMSG) {
  return Enviar("/ConsultarLoteRps", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::ConsultarNFSePorFaixa(const std::string&, const std::string& AMSG) {
  return Enviar("/ConsultarNfsePorFaixa", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::ConsultarNFSePorRps(const std::string&, const std::string& AMSG) {
  return Enviar("/ConsultarNfsePorRps", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::ConsultarNFSeServicoPrestado(const std::string&, const std::string& AMSG) {
  return Enviar("/ConsultarNfseServicoPrestado", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::ConsultarNFSeServicoTomado(const std::string&, const std::string& AMSG) {
  return Enviar("/ConsultarNfseServicoTomado", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::Cancelar(const std::string&, const std::string& AMSG) {
  return Enviar("/CancelarNfse", AMSG);
}
std::string TOrvoNFSeXWebserviceCitta203::SubstituirNFSe(const std::string&, const std::string& AMSG) {
  return Enviar("/SubstituirNfse", AMSG);
}

// ---- Provider ------------------------------------------------------------------------------------

namespace {

void ConfigurarCitta203(TOrvoNFSeProviderABRASFv2& p) {
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = "2.03";
  ws.VersaoAtrib = "2.03";
  ws.AtribVerLote = "versao";
}

// Once the layout's check is over, the message as Citta takes it.
void AposConferirSchemaCitta203(TOrvoNFSeProviderABRASFv2&, TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  using foundation::SubstituirTextoRapido;
  std::string texto = SubstituirNasTags(Response.ArquivoEnvio, kDeclaracaoAbrasfCitta, "");
  for (const RenomeCitta& r : kRenomesCitta) {
    if (r.metodo != AMetodo) continue;
    texto = RenomearTags(std::move(texto), r.de, r.para);
    if (r.lote) {
      texto = SubstituirTextoRapido(texto, "<Rps><InfDecla", "<rps><InfDecla");
      texto = SubstituirTextoRapido(texto, "Servico></Rps>", "Servico></rps>");
    }
  }
  Response.ArquivoEnvio = texto;
}

}  // namespace

TnfseSituacaoTributaria TOrvoNFSeProviderCitta203::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  static constexpr TTabelaCodigosMembro<TnfseSituacaoTributaria, 4> kRetencaoCitta{
      {TnfseSituacaoTributaria::stRetencao, TnfseSituacaoTributaria::stNormal, TnfseSituacaoTributaria::stSubstituicao,
       TnfseSituacaoTributaria::stNenhum},
      {"1", "0", "2", ""},
      {"", "", "", ""}};
  return kRetencaoCitta.Valor(ok, s);
}

namespace {

void AjustarEscritaCitta203(TNFSeW_ABRASFv2& w) {
  w.GerarIDRps = true;
}

}  // namespace

const TOrvoNFSeProviderCitta203::TLinha kLinhaCitta203{
    .Configurar = &ConfigurarCitta203,
    .AjustarEscrita = &AjustarEscritaCitta203,
    .CriarCliente = &CriarClienteDaClasse<TOrvoNFSeXWebserviceCitta203, TOrvoNFSeProviderABRASFv2>,
    .AposConferirSchema = &AposConferirSchemaCitta203,
};

}  // namespace orvo::nfse
