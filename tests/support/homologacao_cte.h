// tests/support/homologacao_cte.h — a local CT-e 4.00 homologation authority over the tax-service
// stand-in (tax_service.h): every 4.00 service of the CT-e service list answered as a homologation
// authority answers, with its rules and codes, and what it authorised kept in a folder of its own,
// so a query after a restart still finds it. The tests and the program of `make sefaz-teste`
// (tests/sefaz_teste.cpp) run this one implementation.
//
// Each request is checked as the authority checks it (conferencia_dfe.h): the schema of the
// message and of the parts it leaves open (the modal's data, the event's detail), each signature
// with its certificate issued by the test CA, the homologation environment (tpAmb 2), the access
// key's check digit and its agreement with the document, duplicate numbers; a cancellation only
// of a CT-e it authorised, once, within its term; correction letters in their sequence.
#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/conferencia_dfe.h"
#include "tests/support/tax_service.h"

namespace orvo::testing {

class HomologacaoCTe {
 public:
  // The authority on `sefaz`, keeping its records in `pasta` (made when missing; the records
  // already there are read back) and checking requests against the CT-e 4.00 schema package
  // `esquemas`.
  HomologacaoCTe(TaxServiceStandIn& sefaz, std::filesystem::path pasta, std::filesystem::path esquemas);
  // The schema package of the shared data folder.
  HomologacaoCTe(TaxServiceStandIn& sefaz, std::filesystem::path pasta);
  ~HomologacaoCTe();
  HomologacaoCTe(const HomologacaoCTe&) = delete;
  HomologacaoCTe& operator=(const HomologacaoCTe&) = delete;

  // The service list (the INI text of "[CTe_SP_H]" sections...) sending every 4.00 service of
  // every state and both environments, for the four models, to this authority.
  std::string ListaDeServicos() const;
  // The URL of a service ("CTeRecepcaoSinc", "CTeRecepcaoEvento"...).
  std::string Url(const std::string& servico) const;
  // The services this authority answers, by the paths of their URLs.
  static const std::vector<std::string>& Servicos();

  // A request's payload (what cteDadosMsg holds), unpacked when it travelled compressed (gzip in
  // Base64); empty when there is none or it does not unpack.
  static std::string Dados(const RecordedRequest& r);

  // What each model's authorisation names: the document's root, its schema, the reply's root and
  // result element, the processed document's root.
  struct Modelo;

  // How long after its authorisation a CT-e may be cancelled, in seconds.
  static constexpr long kPrazoDeCancelamento = 168 * 3600;

 private:
  struct Documento {
    std::string chave, cnpj, nProt, dhRecbto, protocolo;
    long autorizado_em = 0;  // seconds since the epoch
    bool cancelado = false;
    std::vector<std::string> eventos;  // procEventoCTe, in order
  };

  void Carregar();
  // Keeps a record: a new number of the folder, its file.
  void Guardar(const std::string& tipo, const std::string& xml);
  void Registrar(const std::string& tipo, const std::string& xml);

  std::string Status(const RecordedRequest& r);
  std::string Autorizacao(const Modelo& modelo, const RecordedRequest& r);
  std::string ConsultaProtocolo(const RecordedRequest& r);
  std::string Evento(const RecordedRequest& r);

  // The protocol of the document: authorised, or the refusal with its reason.
  std::string ProtocoloDe(const Modelo& modelo, const PedidoLido& lido, int& cStat, std::string& xMotivo);

  TaxServiceStandIn& sefaz_;
  PastaDeRegistros pasta_;
  std::filesystem::path esquemas_;
  ConferenciaDFe conferencia_;
  std::mutex mutex_;
  std::map<std::string, Documento> documentos_;                                            // by key
  std::map<std::tuple<std::string, std::string, long, long>, std::string> numeros_;  // CNPJ, model, series, number -> key
  long registros_ = 0;
  NumeradorDeProtocolos protocolos_{"335"};
};

}  // namespace orvo::testing
