// nfse/providers/issjoinville/nfse_provider_issjoinville.h — the ISSJoinville provider (ABRASF 2.04).
//
// Four operations: the batch, its query, the query by RPS and the cancellation. Each message goes
// itself as the SOAP Body's content, the envelope declaring the city's service address of the
// environment in force (the municipality table's "NameSpace") as default namespace, the SOAP action
// that address ("/" closing it) followed by the message's root name; the messages are in that
// namespace too. Batches go asynchronously; the RPS, the batch and the cancellation are signed; the
// schema "nfse_v2-04.xsd" lies in one folder per environment ("Homologacao"/"Producao"). The batch
// query's reply keeps every returned NFS-e.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// The writer is the family's with the row's options (service items formatted without a leading
// zero, rates with two decimals, no country codes, the taker as "TomadorServico", the RPS's own Id).
using TNFSeW_ISSJoinville204 = TNFSeW_ABRASFv2;
using TNFSeR_ISSJoinville204 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebserviceISSJoinville204 : public TOrvoNFSeXWebserviceSoap11 {
 public:
  TOrvoNFSeXWebserviceISSJoinville204(TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL,
                                      const std::string& AMethod, const std::string& AMimeType);

  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The Body's content, the usual prefixes out of the tags.
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AMSG, const std::string& AResposta);
  // The city's service address of the environment in force.
  std::string FEndereco;
};

// A row of the ABRASF 2.0x family (its settings and the writer's options in
// nfse_provider_issjoinville.cpp) with the namespace and schema folder of the environment in
// force, its own client and its batch-query reading.
class TOrvoNFSeProviderISSJoinville204
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_ISSJoinville204, TNFSeR_ISSJoinville204> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // The row's settings, then the messages' namespace of the environment in force.
  void ConfigurarProvedor() override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;
  // The version's folder, then "Homologacao" or "Producao" for the environment in force.
  std::string GetSchemaPath() override;
  using TOrvoNFSeProviderABRASFv2::LerRespostaConsultaLoteRps;
  // Every returned NFS-e kept in the note of its RPS (or a new one) and saved, the situation "4";
  // without any, "X203" with the reply's situation.
  void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
};
extern const TOrvoNFSeProviderISSJoinville204::TLinha kLinhaISSJoinville204;

}  // namespace orvo::nfse
