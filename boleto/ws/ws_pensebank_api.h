// boleto/ws/ws_pensebank_api.h — the PenseBank slip API (slips of Banco do Brasil issued through
// PenseBank): registration, due-date change, protest, negativation, write-off, cancellation,
// single and list queries, one JSON resource per action. There is no token exchange: the
// beneficiary's client identifier is itself the bearer credential.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "boleto/ws_rest.h"
#include "foundation/json.h"

namespace orvo::boleto {

// The API's hosts (no base path), settings with their defaults. The sandbox environment has none.
struct TEnderecoPenseBank {
  std::string URLProducao = "https://api.pensebank.com.br";
  std::string URLHomologacao = "https://sandbox.pensebank.com.br";
};
TEnderecoPenseBank& EnderecoPenseBank();

class TBoletoW_PenseBank_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_PenseBank_API(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_PenseBank_API"; }

  // The number of the kind of document ("DM" 2, "DS" 4 ...; another text read as a whole
  // number, 0 when it is none). The comparison is exact: "dm" is not "DM".
  static int CodigoTipoTitulo(const std::string& AEspecieDoc);

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  // The beneficiary's client identifier ("Client_ID não Informado" when empty); no request.
  std::string ObterTokenOAuth() override;

 private:
  [[noreturn]] void OperacaoNaoImplementada() const;
  void RequisicaoInclusao(foundation::TOrvoJSONObject& AJson);
  void RequisicaoAlteracao(foundation::TOrvoJSONObject& AJson);
  void RequisicaoBaixa(foundation::TOrvoJSONObject& AJson);
  void RequisicaoCancelamento(foundation::TOrvoJSONObject& AJson);
  void RequisicaoConsulta(foundation::TOrvoJSONObject& AJson);
  void GerarDesconto(foundation::TOrvoJSONObject& AJson);
  void GerarJuros(foundation::TOrvoJSONObject& AJson);
  void GerarMulta(foundation::TOrvoJSONObject& AJson);
  void GerarPagador(foundation::TOrvoJSONObject& AJson);
  void GerarBeneficiarioFinal(foundation::TOrvoJSONObject& AJson);
  void AlterarVencimento(foundation::TOrvoJSONObject& AJson);
  void AlterarProtesto(foundation::TOrvoJSONObject& AJson);
  void AlterarNegativacao(foundation::TOrvoJSONObject& AJson);
  // "idboleto" and "numeroTituloCliente" of the current title.
  void IdentificarTitulo(foundation::TOrvoJSONObject& AJson);
};

class TRetornoEnvio_PenseBank_API : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_PenseBank_API"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  // The list reading when the component has no titles; else the reply of the title at the
  // index (a query of titles too), then the title's PIX data.
  bool RetornoEnvio(int AIndex) override;

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
  // What the request named the title by that the reply gives back.
  std::vector<TIdentificadorREST> IdentificadoresEnviados(TOperacao AOperacao, const TOrvoTitulo& ATitulo) const override;
  // Only a query without titles is a list: a query with one reads that title's slip.
  bool RespostaEmLista(TOperacao AOperacao) const override;
};

}  // namespace orvo::boleto
