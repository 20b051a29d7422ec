// boleto/ws/ws_bancobrasil_api.h — Banco do Brasil's collection API (version 2, JSON over REST,
// OAuth2 bearer token): registers, changes and writes off slips, lists them, reads one in
// detail, and creates, cancels or reads the PIX charge of a slip. The developer application key
// travels in the query of every request; the software house's CNPJ, when set, in a header.
#pragma once
#include <string>

#include "boleto/ws_rest.h"

namespace orvo::boleto {

class TOrvoTitulo;

// The bank's addresses, settings with their defaults. Homologation and sandbox take their
// tokens from the sandbox token host; every API host is followed by "/cobrancas/v2".
struct TEnderecoBancoBrasilAPI {
  std::string URLOAuthProducao = "https://oauth.bb.com.br";
  std::string URLOAuthSandBox = "https://oauth.sandbox.bb.com.br";
  std::string URLProducao = "https://api.bb.com.br";
  std::string URLHomologacao = "https://api.hm.bb.com.br";
  std::string URLSandBox = "https://api.sandbox.bb.com.br";
  // The bank's documentation of slip registration, quoted when the protest days are refused.
  std::string URLDocumentacao = "https://apoio.developers.bb.com.br/";
};
TEnderecoBancoBrasilAPI& EnderecoBancoBrasilAPI();

class TBoletoW_BancoBrasil_API : public TBoletoWSREST {
 public:
  explicit TBoletoW_BancoBrasil_API(TBoletoWS& ABoletoWS);
  std::string NomeClasse() const override { return "TBoletoW_BancoBrasil_API"; }

 protected:
  void Authorization() override;
  void DefinirTipoConteudo() override;
  void DefinirURL() override;
  void GerarHeader() override;
  void GerarDados() override;

 private:
  // The convênio-prefixed nosso número of the current title, empty without one.
  std::string NossoNumeroDoTitulo();
  // The list-query parameters of the filter, joined by "&"; the missing-data checks raise.
  std::string ParametrosDaConsulta();
  std::string CorpoDaInclusao(TOrvoTitulo& ATitulo);
  std::string CorpoDaAlteracao(TOrvoTitulo& ATitulo);
  std::string CorpoDoConvenio();
  int ValidarDiasDeProtesto(TOrvoTitulo& ATitulo) const;
};

class TRetornoEnvio_BancoBrasil_API : public TRetornoEnvioREST {
 public:
  using TRetornoEnvioREST::TRetornoEnvioREST;
  ~TRetornoEnvio_BancoBrasil_API() override = default;
  std::string NomeClasse() const override { return "TRetornoEnvio_BancoBrasil_API"; }
  bool LerListaRetorno() override;
  bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) override;

  // The bank's 20-character number: its last ten characters without leading zeros (the last
  // one always kept); any other length gives the empty text.
  static std::string TrataNossoNumero(const std::string& ANossoNumero);

 protected:
  // What its reply to each operation holds when the bank did it.
  TRespostaEsperadaREST RespostaEsperada(TOperacao AOperacao) const override;
};

// The text of a slip state ("codigoEstadoTituloCobranca") and of a write-off kind
// ("codigoTipoBaixaTitulo"); empty for a code the bank does not list.
std::string EstadoTituloBancoBrasilAPI(int ACodigo);
std::string TipoBaixaBancoBrasilAPI(int ACodigo);

}  // namespace orvo::boleto
