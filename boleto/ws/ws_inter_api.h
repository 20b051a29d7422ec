// boleto/ws/ws_inter_api.h — Banco Inter's charge API: version 2 (slips, "/cobranca/v2/boletos")
// without PIX and version 3 (charges with a slip and a PIX payment, "/cobranca/v3/cobrancas",
// named by the bank's request code) when the beneficiary asks for PIX. Registration,
// alteration, cancellation, list and detail queries. Token by client credentials with scope;
// the client certificate goes on the token request and on every call.
#pragma once
#include <string>
#include <vector>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

// The bank's hosts, settings with their defaults: production serves both versions; the sandbox
// serves the token and version 3 in homologation (version 2 keeps the production host).
struct TEnderecoInterAPI {
  std::string HostProducao = "https://cdpj.partners.bancointer.com.br";
  std::string HostSandBox = "https://cdpj-sandbox.partners.uatinter.co";
};
TEnderecoInterAPI& EnderecoInterAPI();

class TBoletoW_Inter_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_Inter_API(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_Inter_API"; }

  std::string GerarRemessa() override { return TBoletoWSREST::GerarRemessa(); }
  // One send; a version-3 registration that the bank answered with its request code keeps the
  // code in the title and asks for the new charge's detail, whose reply becomes the reply.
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
  bool ComPix() const;
  std::string DefinirParametrosConsulta();
  void RequisicaoInclusao();
  void RequisicaoAlteracao();
  void RequisicaoCancelamento();
  [[noreturn]] void OperacaoRecusada() const;
};

class TRetornoEnvio_Inter_API : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  std::string NomeClasse() const override { return "TRetornoEnvio_Inter_API"; }
  bool LerListaRetorno() override;
  // The reply of the current title (the one RetornoEnvio picked).
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

 private:
  bool ComPix() const;
  bool LerListaRetornoPix();

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
  // What the request named the title by that the reply gives back.
  std::vector<TIdentificadorREST> IdentificadoresEnviados(TOperacao AOperacao, const TOrvoTitulo& ATitulo) const override;
};

// "yyyy-mm-dd" (possibly followed by a time) as a date; 0 when it is no date.
rtl::TDateTime DataISOParaDataInter(const std::string& ATexto);

}  // namespace orvo::boleto
