// nfse/providers/issnet/nfse_provider_issnet204.h — the ISSNet provider on ABRASF 2.04, its writer,
// reader and client.
//
// The layout's messages with ISSNet's own shapes: the query by link carries a "Pedido" group (the
// queries by RPS, by range and by services rendered or taken hold their content directly, as
// ISSNet's 2.04 schema has them); the cancellation names the test city
// "5002704" outside production; the NFS-e link query is offered. Every request but the
// queries by protocol is signed with the "ID" attribute. The operations are "nfse:<Operation>"
// holding "nfseCabecMsg" and "nfseDadosMsg" as plain elements, the SOAP action the ABRASF service
// base + "/" + the operation; the substitution's answer comes as "SubstituirNfseResult".
#pragma once
#include <functional>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/issnet/nfse_provider_issnet.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The municipality ISSNet's homologation serves every test issuer under.
inline constexpr const char* kMunicipioHomologacaoISSNet = "5002704";

// The family's writer with the row's options: rates with two decimals; "Discriminacao" and
// "CodigoMunicipio" in their second places; no country codes; the taker as "TomadorServico"; on
// each note, the service's country for a foreign taker with ISS due or exported, the rate and the
// ISS value always written for a Simples optant when the municipality's parameters ask.
using TNFSeW_ISSNet204 = TNFSeW_ABRASFv2;

// The reader of the row: the layout's, with ISSNet's clean-up (kLimpezaLeituraISSNet).
using TNFSeR_ISSNet204 = TNFSeR_ABRASFv2;

// The client of the row's table (kLinhaISSNet204).
using TOrvoNFSeXWebserviceISSNet204 = TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>;

// The row (its client table) with ISSNet's own messages.
class TOrvoNFSeProviderISSNet204
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSNet204, TNFSeR_ISSNet204> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  void ConfigurarProvedor() override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;

  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaLoteRps;
  void EnveloparPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoConsultaNFSePorRps;
  void EnveloparPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                         TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                  TNFSeParamsResponse& Params) override;
  void EnveloparPedidoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                TNFSeParamsResponse& Params) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe;
  // "CodigoMunicipio" the configured city's in production, "5002704" in any other environment.
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;

  // The checks "X130", "X129", "X108", "X103", "X104", "X132", the first failing one reported.
  void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  // "ConsultarUrlNfseEnvio" with "Pedido": the issuer, one selector, the page.
  void EnveloparPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
  // Every "Links" item summarised; the last one with a link copied into the response.
  void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;

 private:
  // AEnvio with the namespace, holding "Pedido" around AConteudo.
  static std::string ComPedido(const std::string& AEnvio, const TNFSeParamsResponse& Params,
                               const std::string& AConteudo);
  TNFSeParamsResponse FpParamsLink;
};
extern const TOrvoNFSeProviderISSNet204::TLinha kLinhaISSNet204;

// ---- What ISSNet's 2.04 layout and its own API share ----------------------------------------------

// One operation of an ISSNet client: "nfse:<OPERACAO>" bound on the envelope, the action
// OPERACAO after the table's base, "nfseCabecMsg" and "nfseDadosMsg" as plain elements, the answer
// RESPOSTA.
#define ORVO_OPERACAO_ISSNET(METODO, OPERACAO, RESPOSTA)                                                      \
  TOperacaoCliente {                                                                                          \
    TMetodo::METODO, "nfse:" OPERACAO, TLocalNameSpace::Envelope, OPERACAO, "nfseCabecMsg", "nfseDadosMsg", \
        TEmpacotamento::Elementos, { RESPOSTA }                                                               \
  }

// The link query's checks: the issuer's CNPJ ("X130") and registration ("X129"); without an NFS-e
// number an RPS, a competence or an issue date ("X108"), the RPS's series ("X103") and type
// ("X104"); the page ("X132"). The first failing one reported; true when none failed.
bool ConferirConsultaLinkISSNet(const std::string& ACnpj, const std::string& AInscricao,
                                TNFSeConsultaLinkNFSeResponse& Response);

// The names of a "Links" item of the link query's reply.
struct TNomesLinkISSNet {
  const char* Numero;     // of the NFS-e, in "IdentificacaoNfse"
  const char* Rps;        // the RPS (or DPS) group
  const char* NumeroRps;  // in that group
  const char* SerieRps;
};
// The link query's reply: without "ListaLinks" the messages (by ALerMensagens); otherwise every
// "Links" item summarised (one without its RPS with empty RPS number and series) until one without
// its NFS-e, the last one with a link copied into the response; none is "X203".
void LerLinksISSNet(TNFSeConsultaLinkNFSeResponse& Response, const TNomesLinkISSNet& ANomes,
                    const std::function<void(const dfe::TOrvoXmlNode*)>& ALerMensagens);

// "<AGrupo>" with "DataInicial" and "DataFinal" ("yyyy-mm-dd").
std::string PeriodoISSNet(const char* AGrupo, rtl::TDateTime AInicio, rtl::TDateTime AFim);

// The "PeriodoCompetencia" dates of a competence: the month's first day and its last, or today
// when that lies after AHoje.
std::pair<rtl::TDateTime, rtl::TDateTime> PeriodoDaCompetenciaISSNet(rtl::TDateTime ACompetencia, rtl::TDateTime AHoje);

}  // namespace orvo::nfse
