// boleto/ws/ws_btgpactual.h — BTG Pactual's "bank-slips" API: register, alter, delete (write-off
// and cancellation) and the list query, with an OAuth access token of the bank's identity
// service. The bank's slip id (its correlation id) is kept in the title's
// NossoNumeroCorrespondente and addresses later alterations and deletions.
#pragma once
#include <string>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

// The API and identity-service hosts, settings with their defaults (the sandbox hosts serve both
// homologation and sandbox); the API path is "/v1/bank-slips", the token path "/oauth2/token".
struct TEnderecoBTGPactual {
  std::string URLProducao = "https://api.empresas.btgpactual.com";
  std::string URLSandBox = "https://api.sandbox.empresas.btgpactual.com";
  std::string URLTokenProducao = "https://id.btgpactual.com";
  std::string URLTokenSandBox = "https://id.sandbox.btgpactual.com";
};
TEnderecoBTGPactual& EnderecoBTGPactual();

class TBoletoW_BTGPactual : public TBoletoWSREST {
 public:
  explicit TBoletoW_BTGPactual(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_BTGPactual"; }

  std::string RequisicaoInclusao();
  std::string RequisicaoAlteracao();
  // "&limit=1000", the continuation, the situation and the date ranges of the filter.
  std::string DefinirParametrosConsulta();

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;
};

// Reads the reply of one title; list replies are not read (the base refuses them).
class TRetornoEnvio_BTGPactual : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_BTGPactual"; }
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

// The payer's CEP as "NNNNN-NNN": its digits left-padded with zeros to eight (the first eight of
// a longer run).
std::string CEPBTGPactual(const std::string& ACEP);

}  // namespace orvo::boleto
