// nfse/providers/datasmart/nfse_provider_datasmart.h — the DataSmart provider (ABRASF 2.02).
//
// One NFS-e per call. The SOAP body holds two siblings tied by a reference: "dat:<operation>"
// with an empty "parameters" pointing at "#1", and "nfse:<operation>Envio" with the id "1"
// holding the header and the message escaped, then the issuer's user, password and the
// municipality's alias ("Prefeitura": the municipality's Params "AliasCidade" in production, the
// service's own test alias in homologation), escaped. The saved request files carry the password
// masked. DataSmart answers with the layout's elements or with a "gerarNfseResponse" wrapper of
// messages; four readers of its own read both.
#pragma once
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// DataSmart's published web-service namespace.
inline constexpr const char* kBaseDataSmart = "http://www.datasmart.com.br/nfse";
// The municipality alias of DataSmart's homologation service.
inline constexpr const char* kPrefeituraHomologacaoDataSmart = "PNQZL_LCCBSZGIMYZN";

// "OutrasInformacoes" when set, no "CodigoTributacaoMunicipio" in "Servico", the Id on "Rps".
// The writer's options are the row's.
using TNFSeW_DataSmart202 = TNFSeW_ABRASFv2;

// The layout's reader as it is.
using TNFSeR_DataSmart202 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebserviceDataSmart202 : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;

  // "<Username>…</Username><Password>…</Password><Prefeitura>…</Prefeitura>", each escaped.
  std::string DadosUsuario() const;

  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The saved envelope with the password masked.
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AOperacao, const std::string& AEnvio, const std::string& ACabecalho,
                     const std::string& AMsg, const std::vector<std::string>& ATags);
};

class TOrvoNFSeProviderDataSmart202
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_DataSmart202, TNFSeR_DataSmart202> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;
  void ConfigurarProvedor() override;

  // Each: "X201" for an empty reply; a "gerarNfseResponse" gives only its messages; otherwise the
  // returned NFS-e ("X203" without one) or the cancellation's confirmation; anything a reply
  // lacks that the reading needs is "X999", never an exception past the reader.
  void LerRespostaEmissao(TNFSeEmiteResponse& Response) override;
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
  void LerRespostaConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& Response) override;
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

 private:
  // True when the root held the wrapper of messages (then read).
  bool LerMensagensDoInvolucro(const dfe::TOrvoXmlNode* ARaiz, TNFSeWebserviceResponse& Response);
  // The reading of the emission and of the range query: every "CompNfse" of the root kept (its
  // values into the response when AValores), "X203" without one.
  void LerTodasCompNfse(TNFSeWebserviceResponse& Response, bool AValores);
  // One returned "CompNfse": its number, verification code and issue date into the response, kept
  // in the note of its RPS and saved.
  void GuardarCompNfse(const dfe::TOrvoXmlNode* AComp, TNFSeWebserviceResponse& Response, bool AValores);
};
extern const TOrvoNFSeProviderDataSmart202::TLinha kLinhaDataSmart202;

}  // namespace orvo::nfse
