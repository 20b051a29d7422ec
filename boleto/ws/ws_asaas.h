// boleto/ws/ws_asaas.h — Asaas's payments API: slips are payments of billing type "BOLETO",
// each belonging to a customer of the API that the writer looks up by the payer's CNPJ/CPF and
// creates when missing. Registration, write-off and cancellation, detail, PIX data of a payment
// and the payment list. Authentication is the beneficiary's API key (KeyUser) in the
// "access_token" header; no token request.
#pragma once
#include <string>
#include <vector>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

class TOrvoBoletoTituloRet;
class TOrvoBoletoIDBoleto;

// The API's hosts, settings with their defaults; the API base is the host followed by "/v3"
// (the sandbox host serves both homologation and sandbox).
struct TEnderecoAsaas {
  std::string URLProducao = "https://api.asaas.com";
  std::string URLSandBox = "https://sandbox.asaas.com/api";
};
TEnderecoAsaas& EnderecoAsaas();

class EOrvoBoletoWSAsaasException : public EOrvoBoletoWSException {
 public:
  using EOrvoBoletoWSException::EOrvoBoletoWSException;
};

class EOrvoBoletoWSRetAsaasException : public EOrvoBoletoWSException {
 public:
  using EOrvoBoletoWSException::EOrvoBoletoWSException;
};

class TBoletoW_Asaas : public TBoletoWSREST {
 public:
  explicit TBoletoW_Asaas(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Asaas"; }
  std::string GerarRemessa() override;
  bool Enviar() override;

  // The bodies of a registration (the customer looked up or created first) and of an alteration;
  // both give the title a write-off date (due date plus one month) when it has none.
  std::string RequisicaoInclusao();
  std::string RequisicaoAlteracao();
  // "?billingType=BOLETO", the offset, "limit=100" and the date ranges of the filter.
  std::string DefinirParametrosConsulta();

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;

 private:
  std::string ObterIdCliente();
  std::string BaseAPI();
};

class TRetornoEnvio_Asaas : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Asaas"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;
  // "PENDING"/"OVERDUE" 02, "CONFIRMED" 06, "REFUNDED" 09, anything else 99 (any letter case).
  static std::string RetornaCodigoOcorrencia(const std::string& ASituacao);

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
  // What the request named the title by that the reply gives back.
  std::vector<TIdentificadorREST> IdentificadoresEnviados(TOperacao AOperacao, const TOrvoTitulo& ATitulo) const override;
};

}  // namespace orvo::boleto
