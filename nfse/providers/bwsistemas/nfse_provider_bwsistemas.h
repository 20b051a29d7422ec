// nfse/providers/bwsistemas/nfse_provider_bwsistemas.h — the BWSistemas provider (ABRASF 2.00).
//
// One NFS-e per call ("GerarNfse"). The requests go inline in the SOAP body (not escaped), with no
// namespace on the message, and the issuer identified by "Credenciais" (user name and password of
// the component's issuer, escaped) in the body: first inside "GerarNfseEnvio", before the query
// messages, inside the cancellation's and substitution's wrappers. The SOAP actions are the bare
// paths ("/GerarNfse"). The saved request files carry the password masked. Nothing is signed and no
// schema is checked; the "Servico" group is BWSistemas's own (PIS/COFINS codes first) and the
// special regime has its own codes, always written.
#pragma once
#include <memory>
#include <string>

#include "nfse/abrasf/nfse_provider_abrasf_v2.h"
#include "nfse/abrasf/nfse_r_abrasf_v2.h"
#include "nfse/abrasf/nfse_w_abrasf_v2.h"
#include "nfse/providers/nfse_provider_kit.h"

namespace orvo::nfse {

// The writer's options (every value and the special regime always written, the "Servico" group as
// BWSistemas's: the PIS/COFINS codes first, the NBS code after the municipal tax code, fewer of the
// layout's elements) are the row's.
using TNFSeW_BWSistemas200 = TNFSeW_ABRASFv2;
using TNFSeR_BWSistemas200 = TNFSeR_ABRASFv2;

class TOrvoNFSeXWebserviceBWSistemas200 : public TOrvoNFSeXWebserviceSoap11 {
 public:
  using TOrvoNFSeXWebserviceSoap11::TOrvoNFSeXWebserviceSoap11;

  // "<Credenciais><UserName>…</UserName><Password>…</Password></Credenciais>", both escaped.
  std::string DadosUsuario() const;

  std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG) override;
  std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG) override;

 protected:
  // The saved copies (message and envelope) with the password masked.
  std::string MontarEnvelope(const std::string& AMessage, const std::string& ASoapAction, const std::string& ASoapHeader,
                             const std::vector<std::string>& ANamespaces) override;
  std::string TratarXmlRetornado(const std::string& AXml) override;

 private:
  std::string Enviar(const std::string& AAcao, const std::string& AMsg, const std::string& ACorpo,
                     const std::string& AResposta);
};

// Its settings, its writer's options and its cancellation (only the layout's "Pedido") are its row
// (nfse_provider_bwsistemas.cpp); the provider keeps its client, the requests with the credentials
// and the special regime's codes.
class TOrvoNFSeProviderBWSistemas200
    : public TProvedorDaLinha<TOrvoNFSeProviderABRASFv2, TNFSeW_BWSistemas200, TNFSeR_BWSistemas200> {
 public:
  using TProvedorDaLinha::TProvedorDaLinha;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;

  using TOrvoNFSeProviderABRASFv2::EnveloparPedidoEmissao;
  // "GerarNfseEnvio" without namespace holding the credentials, then the RPS (no batch).
  void EnveloparPedidoEmissao(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;

  // "0" no special regime, "1" to "6" the layout's; any other regime an empty code.
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override;
};

extern const TOrvoNFSeProviderBWSistemas200::TLinha kLinhaBWSistemas200;

}  // namespace orvo::nfse
