// nfse/providers/centi/nfse_provider_centi.h — the Centi provider (ABRASF 2.02 inside JSON).
//
// Centi serves the unit send, the query by RPS and the cancellation only. Each message is ABRASF
// 2.02 XML in Centi's namespace; it travels as {"xml": "<message>", "usuario": …, "senha": …} on
// one line, posted as "application/json" (the JSON writer escapes every value; the saved copies
// show the password masked). The emission is signed with exclusive canonicalisation, the
// canonicalisation in force before being restored whatever happens. The SOAP actions (for the log
// only) end with "Homologacao" in homologation.
//
// The provider's retention codes differ by direction: the writer sends "1" (retained) or "2"
// (normal), a reply's "0" reads as normal and "2" as substitution.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/centi/nfse_r_centi.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// Centi's namespace, the one of every message.
inline constexpr const char* kNameSpaceCenti = "http://www.centi.com.br/files/nfse.xsd";

// "Servico" in Centi's order, set by the row's writer options: the NBS code right after the item
// (left-padded with zeros to nine digits), the description itself, no CNAE, exigibility,
// competence or Simples Nacional option, no national code, second places, other information or
// additional information.
using TNFSeW_Centi202 = TNFSeW_ABRASFv2;

class TOrvoNFSeXWebserviceCenti202 : public TOrvoNFSeXWebserviceRest2 {
 public:
  using TOrvoNFSeXWebserviceRest2::TOrvoNFSeXWebserviceRest2;
  // "Homologacao" in homologation, else empty: the end of every action.
  std::string Operacao() const;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 private:
  std::string Enviar(const char* AOperacao, const char* ATagResposta, const std::string& AMSG);
};

// Its settings are its row (nfse_provider_centi.cpp); the provider keeps its JSON client, the
// signing, the readings and the retention codes.
class TOrvoNFSeProviderCenti202 : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Centi202, TNFSeR_Centi202> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;

  void MontarPedidoEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoCancelaNFSe;
  void EnveloparPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override;
};

extern const TOrvoNFSeProviderCenti202::TLinha kLinhaCenti202;

}  // namespace orvo::nfse
