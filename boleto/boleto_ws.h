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

#include "boleto/ws_base.h"
#include "boleto/ws_log.h"
#include "foundation/registro_drivers.h"

namespace orvo::boleto {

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
// Fills the registry with the rows of boleto/ws/registro_ws.cpp, once.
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
