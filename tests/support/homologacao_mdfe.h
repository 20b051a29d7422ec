// tests/support/homologacao_mdfe.h — a local MDF-e 3.00 homologation authority over the
// tax-service stand-in (tax_service.h): every service of the MDF-e service list answered as the
// authority answers, with its rules and codes, and what it authorised and registered kept in a
// folder of its own, so a query after a restart still finds it. The tests and the program of
// `make sefaz-teste` (tests/sefaz_teste.cpp) run this one implementation.
//
// Every request is checked as the authority checks it (conferencia_dfe.h): the schema of the
// message; the manifest's modal (which travels as an open element) against its own schema, and an
// event's detail against the schema of its type; each signature with the certificate issued by
// the test CA; the homologation environment (tpAmb 2); the access key's check digit and its
// agreement with the manifest; duplicate numbers. The manifest's life follows the authority's
// rules: cancelled only while neither cancelled nor closed and within a day of its authorisation,
// closed once, a driver included only while it runs, and no second open manifest of the same
// vehicle, issuer type and unloading state.
#pragma once
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/conferencia_dfe.h"
#include "tests/support/tax_service.h"

namespace orvo::testing {

class HomologacaoMDFe {
 public:
  // The authority on `sefaz`, keeping its records in `pasta` (made when missing; the records
  // already there are read back) and checking requests against the MDF-e schema package
  // `esquemas`.
  HomologacaoMDFe(TaxServiceStandIn& sefaz, std::filesystem::path pasta, std::filesystem::path esquemas);
  // The MDF-e 3.00 schema package of the shared data folder.
  HomologacaoMDFe(TaxServiceStandIn& sefaz, std::filesystem::path pasta);
  ~HomologacaoMDFe();
  HomologacaoMDFe(const HomologacaoMDFe&) = delete;
  HomologacaoMDFe& operator=(const HomologacaoMDFe&) = delete;

  // The service list (the INI text of "[MDFe_SP_H]" sections...) sending every MDF-e 3.00
  // service of every state and both environments to this authority.
  std::string ListaDeServicos() const;
  // The URL of a service ("MDFeRecepcaoSinc", "MDFeRecepcaoEvento"...).
  std::string Url(const std::string& servico) const;
  // The services this authority answers, by the paths of their URLs.
  static const std::vector<std::string>& Servicos();

  // The hours after its authorisation within which a manifest may be cancelled.
  static constexpr int kHorasParaCancelar = 24;

 private:
  struct Manifesto {
    std::string chave, mdfe, protocolo, nProt, dhRecbto;
    std::string emitente, placa, tpEmit, ufFim;  // for the open manifests of a vehicle
    std::time_t autorizado = 0;
    bool cancelado = false, encerrado = false;
    std::vector<std::string> eventos;  // procEventoMDFe, in order
  };

  // Keeps a record: its file in the folder, then what it says.
  void Guardar(const std::string& tipo, const std::string& xml);
  void Registrar(const std::string& tipo, const std::string& xml);

  std::string Status(const RecordedRequest& r);
  std::string RecepcaoSinc(const RecordedRequest& r);
  std::string Recepcao(const RecordedRequest& r);
  std::string RetRecepcao(const RecordedRequest& r);
  std::string Consulta(const RecordedRequest& r);
  std::string Evento(const RecordedRequest& r);
  std::string ConsNaoEnc(const RecordedRequest& r);
  static const std::pair<const char*, std::string (HomologacaoMDFe::*)(const RecordedRequest&)> kAtendimentos[7];

  // What is wrong with the manifest's modal against its own schema; empty when nothing is.
  std::string ConferirModal(const std::string& mdfe);
  // The protocol of one manifest: authorised, or the refusal with its reason.
  std::string ProtocoloDe(const std::string& mdfe, bool assinatura_ok);

  TaxServiceStandIn& sefaz_;
  PastaDeRegistros pasta_;
  std::filesystem::path esquemas_;
  std::mutex mutex_;
  ConferenciaDFe conferencia_;
  NumeradorDeProtocolos protocolos_{"943"};
  std::map<std::string, Manifesto> manifestos_;                                   // by key
  std::map<std::tuple<std::string, std::string, long>, std::string> numeros_;     // issuer, series, number -> key
  std::map<std::string, std::string> recibos_;                                    // receipt -> protocols
  long registros_ = 0, recibos_emitidos_ = 0;
};

}  // namespace orvo::testing
