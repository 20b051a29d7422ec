// boleto/ws/ws_itau_api.h — Itaú's slip API, version 2: registration (plain or with a PIX QR
// code), change of one field, write-off, detail query, list query and movement query, and the
// reading of its JSON replies. OAuth2 client credentials with the parameters in the body; the
// client id travels as the API key and as the correlation id of every request.
#pragma once
#include <string>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

// The bank's hosts, settings with their defaults (the paths are fixed). Production and
// homologation use the production hosts; the sandbox uses the developer portal's.
struct TEnderecoItauAPI {
  // Registration, change and write-off.
  std::string HostCobranca = "https://api.itau.com.br";
  // Registration of a slip with a PIX QR code.
  std::string HostPix = "https://secure.api.itau";
  // List and detail queries.
  std::string HostConsulta = "https://secure.api.cloud.itau.com.br";
  // Movement queries (a list query with a situation filter).
  std::string HostMovimentacao = "https://boletos.cloud.itau.com.br";
  std::string HostToken = "https://sts.itau.com.br";
  // Every service of the sandbox, and its token.
  std::string HostSandBox = "https://sandbox.devportal.itau.com.br";
  std::string HostTokenSandBox = "https://devportal.itau.com.br";
};
TEnderecoItauAPI& EnderecoItauAPI();

class TBoletoW_Itau_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_Itau_API(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Itau_API"; }

 protected:
  void DefinirTipoConteudo() override { FPContentType = "application/json"; }
  void GerarHeader() override;
  void GerarDados() override;
  void Authorization() override;
  // The token of the client-credentials grant; a failure raises with the class name.
  std::string ObterTokenOAuth() override;
  void DefinirURL() override;

 private:
  // Agency (4), account (7) and check character (1), each zero-filled or cut.
  std::string IdBeneficiario() const;
  // The beneficiary's agency, account and check character must be there.
  void ChecarBeneficiario() const;
  // The path (and query) of the change, write-off and query operations.
  std::string MontarParametrosURL();
  std::string CorpoRegistro(TOrvoTitulo& ATitulo);
  std::string CorpoAlteracao(TOrvoTitulo& ATitulo);
  [[noreturn]] void Recusar(const std::string& AMensagem) const;
};

class TRetornoEnvio_Itau_API : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Itau_API"; }
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  bool LerListaRetorno() override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

// The species code of the slip ("DM" 01, "NP" 02...; anything else 99).
std::string EspecieItauAPI(const std::string& AEspecieDoc);
// The code of a situation text or movement status ("PAGO", "L" 06...; anything else 99).
std::string CodigoSituacaoItauAPI(const std::string& ASituacao);
// The description of a movement status ("L" "Liquidado"...; anything else empty).
std::string DescricaoSituacaoItauAPI(const std::string& AStatus);

}  // namespace orvo::boleto
