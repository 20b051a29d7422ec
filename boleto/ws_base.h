// boleto/ws_base.h — the bases of the bank web services: the request writer and the reply reader
// every bank's API client derives from (through the REST and SOAP bases), each step raising
// until a bank gives its own. The dispatcher that picks them is boleto/boleto_ws.h; the rows
// that name each bank's pair are boleto/ws/registro_ws.cpp.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "boleto/boleto_conversao.h"
#include "boleto/boleto_modelo.h"
#include "boleto/ws_oauth.h"
#include "foundation/net/http_client.h"

namespace orvo::boleto {

class TOrvoBoleto;
class TOrvoTitulo;
class TOrvoBoletoRetornoWS;
class TBoletoWS;

// The text without the blanks, tabs and line breaks around it.
std::string AparadoWS(const std::string& texto);

// The base of every request writer: a bank without an API client keeps it, and then every step
// raises.
class TBoletoWSClass {
 public:
  explicit TBoletoWSClass(TBoletoWS& ABoletoWS);
  virtual ~TBoletoWSClass();
  TBoletoWSClass(const TBoletoWSClass&) = delete;
  TBoletoWSClass& operator=(const TBoletoWSClass&) = delete;

  virtual std::string NomeClasse() const { return "TBoletoWSClass"; }
  // The request body of the current title (or of the list query).
  virtual std::string GerarRemessa();
  // True when the bank accepted the request.
  virtual bool Enviar();
  // A fresh token; the base has none and answers false, leaving the arguments alone.
  virtual bool NovoTokenAutenticacao(std::string& AToken, rtl::TDateTime& AValidadeToken, bool ANewForceToken);

  TOrvoTitulo* FTitulo = nullptr;
  std::string FRetornoWS;
  std::string FPDadosMsg;
  std::string FTipoRegistro = "xml";
  // Titles between two pauses (0: no pacing) and the pause in milliseconds.
  uint32_t FQuantidadeMaximoEnvioIntervalo = 0;
  uint32_t FIntervaloEnvio = 0;

  foundation::THTTPSend& HTTPSend() { return *FHTTPSend; }
  TOAuth& OAuth() { return *FOAuth; }
  TOrvoBoletoWebServiceURL& PURL() { return *FPURL; }

 protected:
  // The class name followed by "Metodo <step> nao Implementado ".
  [[noreturn]] void NaoImplementado(const std::string& AMetodo) const;

  TBoletoWS& FBoletoWS;
  TOrvoBoleto& FBoleto;
  TOrvoWebService& FDFeSSL;
  std::unique_ptr<foundation::THTTPSend> FHTTPSend;
  std::unique_ptr<TOAuth> FOAuth;
  std::unique_ptr<TOrvoBoletoWebServiceURL> FPURL;
};

// The base of every reply reader.
class TRetornoEnvioClass {
 public:
  explicit TRetornoEnvioClass(TOrvoBoleto& AOrvoBoleto) : FOrvoBoleto(AOrvoBoleto) {}
  virtual ~TRetornoEnvioClass() = default;
  TRetornoEnvioClass(const TRetornoEnvioClass&) = delete;
  TRetornoEnvioClass& operator=(const TRetornoEnvioClass&) = delete;

  virtual std::string NomeClasse() const { return "TRetornoEnvioClass"; }
  // A list reply into the component's ListaConsultaRetornoWeb.
  virtual bool LerListaRetorno();
  // The reply of one title.
  virtual bool LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS);
  // Routes the reply of the title at that zero-based position (or of the list query).
  virtual bool RetornoEnvio(int AIndex);
  // Reads the reply (RetornoEnvio) and says whether the operation was done: here, what the
  // writer's send said (`AEnviado`); a reader that can judge the reply by what it holds does so.
  virtual bool LerResposta(int AIndex, bool AEnviado);

  // Empties the reply and request texts and the code; the message and HTTP status stay.
  void Clear();
  void DefinirRetornoWS(const std::string& ARetornoWS);

  int32_t CodRetorno() const { return FCodRetorno; }
  const std::string& Msg() const { return FMsg; }
  int32_t HTTPResultCode() const { return FHTTPResultCode; }
  const std::string& RetWS() const { return FRetWS; }
  const std::string& EnvWS() const { return FEnvWS; }

  TOrvoTitulo* FOrvoTitulo = nullptr;
  std::string FRetWS;
  std::string FEnvWS;
  int32_t FCodRetorno = 0;
  std::string FMsg;
  int32_t FHTTPResultCode = 0;
  // The status text of the reply ("OK", "Service Unavailable"...), and why the exchange broke
  // off when it did ("LastError=" + the socket's code and text; empty otherwise).
  std::string FHTTPResultString;
  std::string FErroConexao;

 protected:
  [[noreturn]] void NaoImplementado(const std::string& AMetodo) const;
  // A reply whose reading stopped (a member of the wrong kind, a group missing): the reading
  // fails and its cause is kept for the rejection the title is given.
  // Called in a reader's handler: the failure is the cause of the unread reply. A JSON value of
  // another type than the bank's (a list for an object) goes on instead as a reply out of the
  // shape the bank gives, told as every bank's reply of another shape is, never in the JSON
  // library's words.
  bool LeituraFalhou(const std::exception& AErro);
  // Why the last reading failed; empty when it read or failed without a cause.
  std::string FCausaDaLeitura;
  TOrvoBoleto& FOrvoBoleto;
};

}  // namespace orvo::boleto
