// boleto/ws_rest.h — the base of the bank writers that talk to a JSON/REST API, and of their
// reply readers. The base runs the whole exchange (proxy, client certificate, ordered headers,
// method, body, compressed replies, result code and log); a bank writer fills the request
// pieces through its overrides and configures the token client.
#pragma once
#include <string>
#include <vector>

#include "boleto/boleto_ws.h"
#include "platform/rtl/string_list.h"

namespace orvo::boleto {

class TBoletoWSREST : public TBoletoWSClass {
 public:
  explicit TBoletoWSREST(TBoletoWS& ABoletoWS);

  std::string NomeClasse() const override { return "TBoletoWSREST"; }
  // Clears the request headers, runs GerarHeader and GerarDados; the body the writer built.
  std::string GerarRemessa() override;
  // True for a status 200..207; an error status is no exception (the reader gets the body).
  bool Enviar() override;
  // Always fetches a new token, whatever the flag; true when one came.
  bool NovoTokenAutenticacao(std::string& AToken, rtl::TDateTime& AValidadeToken, bool ANewForceToken) override;
  TBoletoWSREST& AddHeaderParam(const std::string& AParamName, const std::string& AParamValue);
  TBoletoWSREST& ClearHeaderParams();

  rtl::TStringList& Headers() { return FPHeaders; }

  rtl::TStringList FPHeaders;
  std::string FPContentType, FPKeyUser, FPIdentificador, FPAccept, FPAuthorization;
  TMetodoHTTP FMetodoHTTP = htPOST;
  std::string FParamsOAuth;
  std::vector<TParams> FHeaderParamsList;

 protected:
  virtual void Authorization() { NaoImplementado("Authorization"); }
  virtual void DefinirTipoConteudo();
  virtual void DefinirURL() { NaoImplementado("DefinirURL"); }
  virtual void GerarHeader() { NaoImplementado("GerarHeader"); }
  virtual void GerarDados() { NaoImplementado("GerarDados"); }
  // The token of the token client, empty when it could not get one.
  virtual std::string ObterTokenOAuth();
  virtual void MontarParametrosOAuth();
  // The client certificate and key of the component's settings into the TLS settings, the
  // server always checked.
  void CarregarCertificado();

 private:
  void Executar();
};

class TRetornoEnvioREST : public TRetornoEnvioClass {
 public:
  using TRetornoEnvioClass::TRetornoEnvioClass;
  std::string NomeClasse() const override { return "TRetornoEnvioREST"; }
  // A list reply when the component has no titles or the operation is tpConsulta; else the
  // reply of title `AIndex`.
  bool RetornoEnvio(int AIndex) override;
};

// The reply bytes inflated when they start like gzip (1F 8B 08), zlib (78 9C) or zip
// ("PK\3\4"); the bytes as they came when they do not or when inflating fails.
std::string DescomprimirRespostaWS(const std::string& ABytes);

}  // namespace orvo::boleto
