// nfse_legacy/servicos/pnfs_web_services.h — the web-service facade of the older NFS-e component:
// it owns one client per municipal service and runs them as the component's operations ask. Each
// operation copies its arguments into the client's request, runs it and turns a false result into
// the client's error (its Msg through DispararExcecao: logged as "ERRO: " + message, raised unless
// the log handler takes it as handled). The send, test send and cancellation then chain the
// follow-ups the provider needs: EL's session around the send, the situation query, the batch
// query asked again while the municipality has not processed the batch, the NFS-e query after a
// cancellation.
//
// Requests left over: a client's request properties keep the values of the operation before until
// one overwrites them, so a follow-up that sets only some of them sends the rest as an earlier
// operation left them (SystemPro's NFS-e query after a cancellation sets only the number and the
// page; the batch query after a synchronous send keeps its batch number).
//
// Waits: the pause before the first batch query (WebServices.AguardarConsultaRet) and between its
// repetitions (IntervaloTentativas, one second at the least, at most Tentativas repetitions) are
// plain sleeps on the caller's thread, unless Espera.Dormir is set (tests count them there). The
// situation query waits by its own rule through the same Espera.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/dfe_integrador.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse_legacy {

class TOrvoNFSeDono;
class TNFSeGerarLoteRPS;
class TNFSeEnviarLoteRPS;
class TNFSeTesteEnvioLoteRPS;
class TNFSeEnviarSincrono;
class TNFSeGerarNFSe;
class TNFSeConsultarSituacaoLoteRPS;
class TNFSeConsultarLoteRPS;
class TNFSeConsultarNFSeRPS;
class TNFSeConsultarNFSe;
class TNFSeCancelarNFSe;
class TNFSeSubstituirNFSe;
class TNFSeAbrirSessao;
class TNFSeFecharSessao;
class TNFSeEnvioWebService;
class TNFSeConsultarURL;

class TWebServices {
 public:
  // The clients are made for the component and its note list, which must outlive the facade.
  explicit TWebServices(TOrvoNFSeDono* AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TOrvoNFSeDono* OrvoNFSe() const { return FOrvoNFSe; }
  TNFSeGerarLoteRPS& GerarLoteRPS() const { return *FGerarLoteRPS; }
  TNFSeEnviarLoteRPS& EnviarLoteRPS() const { return *FEnviarLoteRPS; }
  TNFSeTesteEnvioLoteRPS& TesteEnvioLoteRPS() const { return *FTesteEnvioLoteRPS; }
  TNFSeEnviarSincrono& EnviarSincrono() const { return *FEnviarSincrono; }
  TNFSeGerarNFSe& GerarNFSe() const { return *FGerarNFSe; }
  TNFSeConsultarSituacaoLoteRPS& ConsSitLoteRPS() const { return *FConsSitLoteRPS; }
  TNFSeConsultarLoteRPS& ConsLote() const { return *FConsLote; }
  TNFSeConsultarNFSeRPS& ConsNFSeRps() const { return *FConsNFSeRps; }
  TNFSeConsultarNFSe& ConsNFSe() const { return *FConsNFSe; }
  TNFSeCancelarNFSe& CancNFSe() const { return *FCancNFSe; }
  TNFSeSubstituirNFSe& SubNFSe() const { return *FSubNFSe; }
  TNFSeAbrirSessao& AbrirSessao() const { return *FAbrirSessao; }
  TNFSeFecharSessao& FecharSessao() const { return *FFecharSessao; }
  // The free-form envelope send; no operation of the facade uses it.
  TNFSeEnvioWebService& EnvioWebService() const { return *FEnvioWebService; }
  TNFSeConsultarURL& ConsURL() const { return *FConsURL; }

  // The city's code of the reply of the exchange that made the last send or batch query fail
  // (Envia, EnviaSincrono, ConsultaSituacao, ConsultaLoteRps), empty when it gave none; each of them
  // starts without one.
  const std::string& CodigoDaFalha() const { return FCodigoDaFalha; }

  // The pauses of the batch queries and of the situation query: real sleeps unless Dormir is set.
  dfe::TEsperaIntegrador Espera;

  // Builds and saves the batch without sending it.
  bool GeraLote(int32_t ALote, int32_t AqMaxRps = 50, bool ASincrono = false);
  bool GeraLote(const std::string& ALote, int32_t AqMaxRps = 50, bool ASincrono = false);
  // The batch send (at most 50 RPS), inside EL's session, then the situation and batch queries
  // when Geral.ConsultaLoteAposEnvio asks for them. Both sends begin by forgetting the protocol and
  // message of the previous one, so a send stopped before its batch went out reports no protocol.
  bool Envia(int32_t ALote);
  bool Envia(const std::string& ALote);
  // The synchronous send; the queries follow only when the reply did not carry the notes.
  bool EnviaSincrono(int32_t ALote);
  bool EnviaSincrono(const std::string& ALote);
  // The test send; the batch query follows at once, without waiting.
  bool TestaEnvio(const std::string& ALote);
  // The NFS-e generated from the RPS of the list.
  bool Gera(int32_t ARps, int32_t ALote = 1);
  bool ConsultaSituacao(const std::string& AProtocolo, const std::string& ANumLote = "");
  bool ConsultaLoteRps(const std::string& ANumLote, const std::string& AProtocolo);
  bool ConsultaNFSeporRps(const std::string& ANumero, const std::string& ASerie, const std::string& ATipo,
                          const std::string& ANumLote = "", int32_t ACodMunicipioTOM = 0);
  bool ConsultaNFSe(rtl::TDateTime ADataInicial, rtl::TDateTime ADataFinal, const std::string& NumeroNFSe = "",
                    int32_t APagina = 1, const std::string& ACNPJTomador = "", const std::string& AIMTomador = "",
                    const std::string& ANomeInter = "", const std::string& ACNPJInter = "",
                    const std::string& AIMInter = "", const std::string& ASerie = "", const std::string& ANumLote = "");
  bool ConsultaURL(const std::string& ACNPJPrestador, const std::string& AIMPrestador, const std::string& ANumeroNFSe,
                   const std::string& ACodigoTribMun);
  // The cancellation, then the query that shows the cancelled note, as the provider needs.
  bool CancelaNFSe(const std::string& ACodigoCancelamento, const std::string& ANumeroNFSe = "",
                   const std::string& AMotivoCancelamento = "", const std::string& ANumLote = "",
                   const std::string& ACodigoVerificacao = "", const std::string& ASerieNFSe = "",
                   const std::string& ANumeroRps = "", const std::string& ASerieRps = "", double AValorNFSe = 0);
  // The substitution of the NFS-e by the first RPS of the list; an empty list fails before any
  // request.
  bool SubstituiNFSe(const std::string& ACodigoCancelamento, const std::string& ANumeroNFSe,
                     const std::string& AMotivoCancelamento = "");

 private:
  // A pause of the given length: Espera.Dormir when set, else a real sleep. False when the program
  // is asked to stop (rtl::WaitsInterrupted) before it ends, or was already.
  bool Pausar(uint32_t AMilissegundos) const;
  // The batch query after a send: the configured wait, one query, and with ARepetir the query
  // asked again while the batch is not processed; the component idle afterwards, also on an
  // exception. The last query's false result raises through the client. A stop of the program in
  // a pause ends it with no further query, raising that the batch was sent and not confirmed.
  bool ConsultarLoteAposEnvio(bool ARepetir);

  TOrvoNFSeDono* FOrvoNFSe;
  std::unique_ptr<TNFSeGerarLoteRPS> FGerarLoteRPS;
  std::unique_ptr<TNFSeEnviarLoteRPS> FEnviarLoteRPS;
  std::unique_ptr<TNFSeEnviarSincrono> FEnviarSincrono;
  std::unique_ptr<TNFSeGerarNFSe> FGerarNFSe;
  std::unique_ptr<TNFSeConsultarSituacaoLoteRPS> FConsSitLoteRPS;
  std::unique_ptr<TNFSeConsultarLoteRPS> FConsLote;
  std::unique_ptr<TNFSeConsultarNFSeRPS> FConsNFSeRps;
  std::unique_ptr<TNFSeConsultarNFSe> FConsNFSe;
  std::unique_ptr<TNFSeCancelarNFSe> FCancNFSe;
  std::unique_ptr<TNFSeSubstituirNFSe> FSubNFSe;
  std::unique_ptr<TNFSeAbrirSessao> FAbrirSessao;
  std::unique_ptr<TNFSeFecharSessao> FFecharSessao;
  std::unique_ptr<TNFSeConsultarURL> FConsURL;
  std::unique_ptr<TNFSeEnvioWebService> FEnvioWebService;
  std::unique_ptr<TNFSeTesteEnvioLoteRPS> FTesteEnvioLoteRPS;
  std::string FCodigoDaFalha;
};

}  // namespace orvo::nfse_legacy
