// boleto/ws/ws_safra.h — Banco Safra's collection API: registration and query of slips, and the
// reading of its JSON replies. OAuth2 password grant (the beneficiary's KeyUser and ClientSecret)
// with the parameters in the body; every request carries the same correlation id.
#pragma once
#include <string>
#include <vector>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

// The bank's gateway hosts and the correlation id, settings with their defaults. The API has no
// sandbox.
struct TEnderecoSafra {
  std::string HostProducao = "https://api.safranegocios.com.br";
  std::string HostHomologacao = "https://api-hml.safranegocios.com.br";
  // Sent as "Safra-Correlation-ID" with every request.
  std::string CorrelationID = "5d0e4a3c-7f21-4b8e-9c6a-1e2f3a4b5c6d";
};
TEnderecoSafra& EnderecoSafra();

class TBoletoW_Safra : public TBoletoWSREST {
 public:
  explicit TBoletoW_Safra(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Safra"; }

 protected:
  void DefinirTipoConteudo() override { FPContentType = "application/json"; }
  void GerarHeader() override;
  void GerarDados() override;
  void Authorization() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;
  void DefinirURL() override;

 private:
  std::string CorpoRegistro(TOrvoTitulo& ATitulo);
  std::string ParametrosConsulta();
};

class TRetornoEnvio_Safra : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Safra"; }
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  bool LerListaRetorno() override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
  // What the request named the title by that the reply gives back.
  std::vector<TIdentificadorREST> IdentificadoresEnviados(TOperacao AOperacao, const TOrvoTitulo& ATitulo) const override;
};

}  // namespace orvo::boleto
