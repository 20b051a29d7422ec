// boleto/ws/ws_cresol.h — the Cresol slip API: register, change the due date, write off, a paged
// list filtered by situation and dates, and one slip. A registered slip is known by the "id" the
// bank returns, kept in the title's NossoNumeroCorrespondente. The token comes by the OAuth
// password grant: the API's own client with the beneficiary's ClientID and ClientSecret as user
// and password.
#pragma once
#include <memory>
#include <string>

#include "boleto/ws_rest.h"
#include "foundation/json.h"

namespace orvo::boleto {

// The API's hosts, its token server and the OAuth client the API gives every integrator,
// settings with their defaults. The sandbox environment has no host.
struct TEnderecoCresol {
  std::string URLProducao = "https://cresolapi.cresol.com.br";
  std::string URLHomologacao = "https://cresolapi-dev.cresol.com.br";
  std::string URLAutenticacaoProducao = "https://cresolauth.cresol.com.br";
  std::string URLAutenticacaoHomologacao = "https://cresolauth-dev.cresol.com.br";
  std::string ClienteOAuth = "cresolApi";
  std::string SegredoClienteOAuth = "t7v2q9m4k";
};
TEnderecoCresol& EnderecoCresol();

class TBoletoW_Cresol : public TBoletoWSREST {
 public:
  explicit TBoletoW_Cresol(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Cresol"; }

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;

 private:
  // The digits of the current title's NossoNumeroCorrespondente.
  std::string ID() const;
  // Refuses an operation the API lacks, or one that needs the slip's id without it, before
  // the token or any other request.
  void ValidarOperacao() const;
  [[noreturn]] void OperacaoNaoImplementada() const;
  std::string RequisicaoInclusao();
  std::string RequisicaoAlteracao();
  std::string ParametrosConsulta() const;
};

class TRetornoEnvio_Cresol : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Cresol"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

}  // namespace orvo::boleto
