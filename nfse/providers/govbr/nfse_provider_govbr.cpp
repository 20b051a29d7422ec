// nfse/providers/govbr/nfse_provider_govbr.cpp — GovBr's settings, its writer options and its
// client table.
//
// Ids named "id"; each RPS and the cancellation signed (the batch element is not); the connection
// made without the client certificate (signing still uses it). The RPS always carries "Aliquota"
// and writes a withheld ISS after "ValorLiquidoNfse" only. The messages are GovBr's published
// per-operation ones: each in the namespace of its schema (http://tempuri.org/servico_*_envio.xsd),
// the groups inside in that of its complex types ("tc"), each checked against its schema. Each
// operation "tem:<Operation>" holds the message in a CDATA section in "tem:xmlEnvio"; "tem" is
// declared on the envelope as the GovBr service namespace, and the SOAP action is that namespace +
// "INFSEGeracao/" (send, cancel) or "INFSEConsultas/" (the queries) + the operation; the answer
// comes in "outputXML".
#include "nfse/providers/govbr/nfse_provider_govbr.h"

#include "nfse/orvo_nfsex.h"
#include "nfse/providers/issnet/nfse_provider_issnet.h"

namespace orvo::nfse {
namespace {

// Made at the first call, not before `main` (see TOperacoesCliente).
std::span<const TOperacaoCliente> OperacoesDoClienteGovBr() {
  static const TOperacaoCliente linhas[] = {
    {TMetodo::tmRecepcionar, "tem:RecepcionarLoteRps", TLocalNameSpace::Envelope, "INFSEGeracao/RecepcionarLoteRps",
     "", "tem:xmlEnvio", TEmpacotamento::CDATA, {"outputXML", "EnviarLoteRpsResposta"}},
    {TMetodo::tmConsultarLote, "tem:ConsultarLoteRps", TLocalNameSpace::Envelope, "INFSEConsultas/ConsultarLoteRps",
     "", "tem:xmlEnvio", TEmpacotamento::CDATA, {"outputXML", "ConsultarLoteRpsResposta"}},
    {TMetodo::tmConsultarSituacao, "tem:ConsultarSituacaoLoteRps", TLocalNameSpace::Envelope,
     "INFSEConsultas/ConsultarSituacaoLoteRps", "", "tem:xmlEnvio", TEmpacotamento::CDATA,
     {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {TMetodo::tmConsultarNFSePorRps, "tem:ConsultarNfsePorRps", TLocalNameSpace::Envelope,
     "INFSEConsultas/ConsultarNfsePorRps", "", "tem:xmlEnvio", TEmpacotamento::CDATA,
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {TMetodo::tmConsultarNFSe, "tem:ConsultarNfse", TLocalNameSpace::Envelope, "INFSEConsultas/ConsultarNfse", "",
     "tem:xmlEnvio", TEmpacotamento::CDATA, {"outputXML", "ConsultarNfseResposta"}},
    {TMetodo::tmCancelarNFSe, "tem:CancelarNfse", TLocalNameSpace::Envelope, "INFSEGeracao/CancelarNfse", "",
     "tem:xmlEnvio", TEmpacotamento::CDATA, {"outputXML", "CancelarNfseResposta"}},
  };
  return linhas;
}

// The replies are read as they come: the base step only.
const TTabelaCliente kClienteGovBr{OperacoesDoClienteGovBr, kNameSpaceGovBr, {}};

const std::string kDeclaracaoGovBr = std::string(" xmlns:tem=\"") + kNameSpaceGovBr + "\"";

void AjustarEscritaGovBr(TNFSeW_ABRASFv1& w) {
  w.TagConstrucaoCivil = "ContrucaoCivil";  // the spelling of the city's schema
  w.NrOcorrAliquota = 1;
  w.NrOcorrValorISSRetido_1 = -1;
  w.NrOcorrValorISSRetido_2 = 0;
  w.PrefixoPadrao = "tc";  // the groups in the namespace of GovBr's complex types
  // Each RPS is signed on its own, then put in the batch, whose namespace is the batch schema's.
  w.NameSpaceDaMensagem = std::string(kNameSpaceGovBr) + "servico_enviar_lote_rps_envio.xsd";
}

void ConfigurarGovBr(TOrvoNFSeProviderABRASFv1& p) {
  p.ConfigGeral().Identificador = "id";
  p.ConfigGeral().UseCertificateHTTP = false;
  p.ConfigAssinar().Rps = true;
  p.ConfigAssinar().CancelarNFSe = true;
  TConfigMsgDados& m = p.ConfigMsgDados();
  m.PrefixoTS = "tc";
  m.XmlRps.xmlns = std::string(kNameSpaceGovBr) + "tipos_complexos.xsd";
  TConfigSchemas& s = p.ConfigSchemas();
  const struct {
    TDocElement& doc;
    std::string& esquema;
    const char* arquivo;
    const char* nameSpace;  // the schema's target namespace, its name but for the cancellation's
  } mensagens[] = {
      {m.LoteRps, s.Recepcionar, "servico_enviar_lote_rps_envio.xsd", "servico_enviar_lote_rps_envio.xsd"},
      {m.ConsultarSituacao, s.ConsultarSituacao, "servico_consultar_situacao_lote_rps_envio.xsd",
       "servico_consultar_situacao_lote_rps_envio.xsd"},
      {m.ConsultarLote, s.ConsultarLote, "servico_consultar_lote_rps_envio.xsd", "servico_consultar_lote_rps_envio.xsd"},
      {m.ConsultarNFSeRps, s.ConsultarNFSeRps, "servico_consultar_nfse_rps_envio.xsd",
       "servico_consultar_nfse_rps_envio.xsd"},
      {m.ConsultarNFSe, s.ConsultarNFSe, "servico_consultar_nfse_envio.xsd", "servico_consultar_nfse_envio.xsd"},
      // The published cancellation schema declares the batch's namespace as its own.
      {m.CancelarNFSe, s.CancelarNFSe, "servico_cancelar_nfse_envio.xsd", "servico_enviar_lote_rps_envio.xsd"},
  };
  for (const auto& msg : mensagens) {
    msg.doc.xmlns = std::string(kNameSpaceGovBr) + msg.nameSpace;
    msg.esquema = msg.arquivo;
  }
  s.Validar = true;
}

// The cancellation's prefixes: GovBr's simple and complex types, and the namespace its published
// cancellation schema declares as its own (the batch schema's).
const std::string kDeclaracoesCancelamentoGovBr = std::string(" xmlns:ts=\"") + kNameSpaceGovBr +
                                                  "tipos_simples.xsd\" xmlns:tc=\"" + kNameSpaceGovBr +
                                                  "tipos_complexos.xsd\" xmlns:p1=\"" + kNameSpaceGovBr +
                                                  "servico_enviar_lote_rps_envio.xsd\"";

}  // namespace

void TOrvoNFSeProviderGovBr::EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                        TNFSeParamsResponse& Params) {
  Params.NameSpace = kDeclaracoesCancelamentoGovBr;
  TOrvoNFSeProviderABRASFv1::EnveloparPedidoCancelaNFSe(Response, Params);
  Response.ArquivoEnvio = PedidoCancelamentoSemMensagem(Response.ArquivoEnvio, kDeclaracoesCancelamentoGovBr);
}

void TOrvoNFSeProviderGovBr::AssinarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) {
  if (Response.Erros.Count() > 0 || Response.ArquivoEnvio.empty()) return;
  Response.ArquivoEnvio = CancelamentoComPrefixo(Response.ArquivoEnvio, kDeclaracoesCancelamentoGovBr);
  TProvedorDaLinha::AssinarPedidoCancelaNFSe(Response);
}

const TOrvoNFSeProviderGovBr::TLinha kLinhaGovBr{
    .Configurar = &ConfigurarGovBr,
    .AjustarEscrita = &AjustarEscritaGovBr,
    .Cliente = &kClienteGovBr,
    .Declaracao = kDeclaracaoGovBr,
};

}  // namespace orvo::nfse
