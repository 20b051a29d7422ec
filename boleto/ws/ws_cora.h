// boleto/ws/ws_cora.h — Cora's invoice API: an invoice with a slip (and PIX when the beneficiary
// asks for it) is issued, cancelled, read and listed. The bank numbers the slip and identifies an
// invoice by its own id, kept in the title's NossoNumeroCorrespondente. The token is a
// client-credentials token asked with the client id alone (no authorization header), over the
// configured client certificate.
#pragma once
#include <string>
#include <vector>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

// The bank's production and staging hosts, settings with their defaults (no sandbox); the API
// is the host followed by "/v2", the token the host followed by "/token".
struct TEnderecoCora {
  std::string URLProducao = "https://matls-clients.api.cora.com.br";
  std::string URLHomologacao = "https://matls-clients.api.stage.cora.com.br";
};
TEnderecoCora& EnderecoCora();

class TBoletoW_Cora : public TBoletoWSREST {
 public:
  explicit TBoletoW_Cora(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Cora"; }
  std::string GerarRemessa() override;
  bool Enviar() override;

  // The invoice of the current title; its nosso número must be zeros (the bank gives it).
  std::string RequisicaoInclusao();
  // The list query's parameters by the filter's situation and dates, then the page.
  std::string MontarParametrosConsulta();

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;
  std::string ObterTokenOAuth() override;
  void MontarParametrosOAuth() override;
};

class TRetornoEnvio_Cora : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Cora"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  // "OPEN" 01, "PAID" 06, "CANCELLED" 09, anything else 99 (any letter case).
  static std::string CodigoEstado(const std::string& AStatus);
  // The last `M` characters of the bank's number; a shorter number is taken whole.
  static std::string NossoNumeroDoRetorno(const std::string& AOurNumber, int M);

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
  // What the request named the title by that the reply gives back.
  std::vector<TIdentificadorREST> IdentificadoresEnviados(TOperacao AOperacao, const TOrvoTitulo& ATitulo) const override;
};

}  // namespace orvo::boleto
