// boleto/ws/ws_santander_api.h — Santander's slip-management REST API: registration, one
// instruction per alteration, write-off, the detail of one slip (which may chain up to three
// requests, joined into one JSON array) and the list of settled slips of a movement period.
// Token by client credentials; every request carries the bearer and the application key.
#pragma once
#include <string>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

// The bank's hosts (production and homologation share the production host), settings with
// their defaults; the API and token paths are fixed.
struct TEnderecoSantanderAPI {
  std::string HostProducao = "https://trust-open.api.santander.com.br";
  std::string HostSandBox = "https://trust-sandbox.api.santander.com.br";
};
TEnderecoSantanderAPI& EnderecoSantanderAPI();

class TBoletoW_Santander_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_Santander_API(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Santander_API"; }

  std::string GerarRemessa() override { return TBoletoWSREST::GerarRemessa(); }
  // One send; a PIX detail query adds the bank-slip query, and a reply that tells the slip is
  // settled or written off adds the settlement query. The reply text is the JSON array of the
  // JSON replies received ("[ " ... "  ]"), the list query's reply alone.
  bool Enviar() override;

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override { FPContentType = "application/json"; }
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;

 private:
  std::string MontarNsuCodigo();
  std::string MontarAmbiente() const;
  std::string DefinirParametrosConsulta();
  void RequisicaoInclusao();
  void RequisicaoAlteracao();
  void RequisicaoBaixa();
  rtl::TDateTime Hoje() const;
};

class TRetornoEnvio_Santander_API : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Santander_API"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
  // The bank's replies without the list the writer joins them in ("[ " ... "  ]").
  std::string RespostaDoBanco() const override;
};

// "02" for ATIVO, "06" for LIQUIDADO, "09" for BAIXADO (any letter case), "99" otherwise.
std::string CodigoEstadoTituloSantander(const std::string& AStatus);

// Registers the pair under cobSantander for the API version "V1" (the SOAP pair serves the
// other versions).

}  // namespace orvo::boleto
