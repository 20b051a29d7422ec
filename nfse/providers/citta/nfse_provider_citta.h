// nfse/providers/citta/nfse_provider_citta.h — the Citta provider on ABRASF 2.03 (own-API switch
// off).
//
// Citta takes the ABRASF 2.03 messages inline in the SOAP body (not escaped, no header), with the
// plain ABRASF actions and "nfse" bound to the ABRASF service base on the envelope. Before it goes,
// each message loses the ABRASF default namespace and its element is renamed to Citta's "nfse:"
// name ("ConsultarNfseFaixaEnvio" becomes "nfse:ConsultarNfsePorFaixaEnvio", the batches
// "nfse:RecepcionarLoteRps[Sincrono]Envio" with each RPS wrapper written "rps"). A reply's
// "IssRetido" reads "0" as normal and "2" as substitution; the writer keeps the layout's codes.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/webservice/nfse_webservice_transportes.h"

namespace orvo::nfse {

// The RPS carries its identifier.
// The writer's options are the row's.
using TNFSeW_Citta203 = TNFSeW_ABRASFv2;

using TNFSeR_Citta203 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebserviceCitta203 : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;
  std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

 private:
  std::string Enviar(const char* AAcao, const std::string& AMSG);
};

class TOrvoNFSeProviderCitta203 : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_Citta203, TNFSeR_Citta203> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  // Its settings and the message rewritten as Citta takes it once the layout's check is over are
  // its row's; the class keeps the codes it reads.
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, std::string_view s) override;
};
extern const TOrvoNFSeProviderCitta203::TLinha kLinhaCitta203;

}  // namespace orvo::nfse
