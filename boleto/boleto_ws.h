// boleto/boleto_ws.h — the bank web-service dispatcher: for each online operation on slips it
// picks the request writer and reply reader registered for the bank (or the integrator, or the
// bank's API version), sends the component's titles one request each, hands every reply to the
// reader, logs and paces the requests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/boleto_conversao.h"
#include "boleto/boleto_modelo.h"
#include "boleto/ws_log.h"
#include "boleto/ws_oauth.h"
#include "foundation/net/http_client.h"
#include "foundation/registro_drivers.h"

namespace orvo::boleto {

class TOrvoBoleto;
class TOrvoTitulo;
class TOrvoBoletoRetornoWS;
class TBoletoWS;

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

// ---- Registry of writer/reader pairs -------------------------------------------------------

struct TParBoletoWS {
  std::function<std::unique_ptr<TBoletoWSClass>(TBoletoWS&)> Escritor;
  std::function<std::unique_ptr<TRetornoEnvioClass>(TOrvoBoleto&)> Leitor;
};

// One row of a bank: the API version it serves ("V1", "V2", "V3", or empty for any other) and
// its pair; a pair without writer refuses the version ("Versão não implementada ou
// descontinuada pelo banco, verifique qual utilizar.").
struct TLinhaBoletoWS {
  std::string Versao;
  TParBoletoWS Par;
};
using TLinhasBoletoWS = std::vector<TLinhaBoletoWS>;

// The pairs by bank kind (ChaveBoletoWS) and by integrator (ChaveIntegradoraWS).
foundation::TRegistroDeDrivers<TLinhasBoletoWS>& RegistroBoletoWS();
std::string ChaveBoletoWS(TOrvoTipoCobranca ABanco);
std::string ChaveIntegradoraWS(TOrvoIntegradoraBoleto AIntegradora);
// Adds a row under the key (a bank kind's or an integrator's).
void RegistrarParBoletoWS(const std::string& AChave, TLinhaBoletoWS ALinha);
// Fills the registry with this product's pairs, once.
void RegistrarBoletosWS();
// "V1"/"V2"/"V3": the version in upper case equals it, or the version is a whole decimal number
// equal to its digit.
bool VersaoCorresponde(std::string_view AVersaoDF, std::string_view AVersao);

// ---- Dispatcher -----------------------------------------------------------------------------

class TBoletoWS : public TOrvoWebService {
 public:
  // The component's proxy is taken; the log file is prepared (its folder made when logging is on).
  explicit TBoletoWS(TOrvoBoleto& AOwner);
  ~TBoletoWS() override;

  // Sends every title of the component (one request each, in list order), or one list query
  // when the list is empty and the operation is tpConsulta; true when the bank did every one
  // (each title's reply starts empty: nothing of an earlier send is kept).
  // An exception is logged ("Falha Envio: TBoletoWS" and the details) and raised again.
  bool Enviar() override;
  bool NovoTokenAutenticacao(std::string& AToken, rtl::TDateTime& AValidadeToken);
  void DoLog(const std::string& AString, TNivelLog ANivelSeveridadeLog) const;

  TOrvoBoleto& Boleto() { return FBoleto; }
  TBoletoWSClass& BoletoWSClass() { return *FBoletoWSClass; }
  TRetornoEnvioClass* RetornoBanco() { return FRetornoBanco.get(); }
  const std::string& RetornoWS() const { return FRetornoWS; }
  const std::string& ArqLOG() const { return FLog.ArqLOG; }

  // The clock of the log and the pause between paced requests; tests give their own.
  void SetRelogio(std::function<rtl::TDateTime()> AAgora, std::function<int(rtl::TDateTime)> ADeslocamento);
  std::function<void(uint32_t AMilissegundos)> Dormir;
  const TDestinoLogWS& DestinoLog() const { return FLog; }

  // Makes the pair of the bank (integrator first, then bank kind and version); a pair already
  // made for the same bank stays.
  void SelecionarBanco(TOrvoTipoCobranca ABanco);

 private:
  TOrvoBoleto& FBoleto;
  TOrvoTipoCobranca FBanco = TOrvoTipoCobranca::cobNenhum;
  std::unique_ptr<TBoletoWSClass> FBoletoWSClass;
  std::unique_ptr<TRetornoEnvioClass> FRetornoBanco;
  std::string FRetornoWS;
  TDestinoLogWS FLog;
};

}  // namespace orvo::boleto
