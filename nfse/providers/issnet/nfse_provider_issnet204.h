// nfse/providers/issnet/nfse_provider_issnet204.h — the ISSNet provider on ABRASF 2.04, its writer,
// reader and client.
//
// The layout's messages with ISSNet's own shapes: the queries by RPS, by range, by services
// rendered or taken and by link carry a "Pedido" group; the cancellation names the test city
// "5002704" outside production; the NFS-e link query is offered. Every request but the
// queries by protocol is signed with the "ID" attribute. The operations are "nfse:<Operation>"
// holding "nfseCabecMsg" and "nfseDadosMsg" as plain elements, the SOAP action the ABRASF service
// base + "/" + the operation; the substitution's answer comes as "SubstituirNfseResult".
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The municipality ISSNet's homologation serves every test issuer under.
inline constexpr const char* kMunicipioHomologacaoISSNet = "5002704";

class TNFSeW_ISSNet204 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ClassName() const override { return "TNFSeW_ISSNet204"; }
  // Rates with two decimals; "Discriminacao" and "CodigoMunicipio" in their second places; no
  // country codes; the taker as "TomadorServico".
  void AjustarOpcoesGravacao() override;
  // The service's country for a foreign taker with ISS due or exported; the rate and the ISS
  // value always written for a Simples optant when the municipality's parameters ask.
  bool GerarXml() override;
};

class TNFSeR_ISSNet204 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string ClassName() const override { return "TNFSeR_ISSNet204"; }
  std::string NormatizarXml(std::string_view AXml) override;
};

class TOrvoNFSeXWebserviceISSNet204 : public TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11> {
 public:
  TOrvoNFSeXWebserviceISSNet204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                const std::string& AMethod, const std::string& AMimeType);
};

class TOrvoNFSeProviderISSNet204
    : public TProvedorDeClasses<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSNet204, TNFSeR_ISSNet204,
                                TOrvoNFSeXWebserviceISSNet204> {
 public:
  using TProvedorDeClasses::TProvedorDeClasses;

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

// The "PeriodoCompetencia" dates of a competence: the month's first day and its last, or today
// when that lies after AHoje.
std::pair<rtl::TDateTime, rtl::TDateTime> PeriodoDaCompetenciaISSNet(rtl::TDateTime ACompetencia, rtl::TDateTime AHoje);

}  // namespace orvo::nfse
