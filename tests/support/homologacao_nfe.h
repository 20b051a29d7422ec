// tests/support/homologacao_nfe.h — a local NF-e/NFC-e 4.00 homologation authority over the
// tax-service stand-in (tax_service.h): every service of the service list answered as a
// homologation authority answers, with its rules and codes, and what it authorised kept in a
// folder of its own, so a query after a restart still finds it. The tests and the program of
// `make sefaz-teste` (tests/sefaz_teste.cpp) run this one implementation.
//
// Every request is checked as the authority checks it, in the process (libxml2 and OpenSSL), so an
// answer takes about a millisecond: the schema of the message, each signature (digest, value, and
// the certificate issued by the test CA), the homologation environment (tpAmb 2), the access
// key's check digit and its agreement with the document, duplicate numbers. A message is read
// into a tree once, for its schema and its signatures; each schema keeps its validation context;
// a certificate's chain is verified the first time it signs, and again only when it is another
// certificate or the chain's validity has run out.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/tax_service.h"

struct _xmlSchema;
struct _xmlSchemaValidCtxt;
struct _xmlNode;

namespace orvo::testing {

// Now as the tax authorities write their processing times: Brasília time (UTC-3) with its
// offset, "2026-12-14T10:00:05-03:00", whatever the host's zone.
std::string AgoraEmBrasilia();

class HomologacaoNFe {
 public:
  // The authority on `sefaz`, keeping its records in `pasta` (made when missing; the records
  // already there are read back) and checking requests against the NF-e schema package
  // `esquemas` and the package of events, register and distribution `esquemas_eventos`.
  HomologacaoNFe(TaxServiceStandIn& sefaz, std::filesystem::path pasta, std::filesystem::path esquemas,
                 std::filesystem::path esquemas_eventos);
  // The schema packages of the shared data folder.
  HomologacaoNFe(TaxServiceStandIn& sefaz, std::filesystem::path pasta);
  ~HomologacaoNFe();
  HomologacaoNFe(const HomologacaoNFe&) = delete;
  HomologacaoNFe& operator=(const HomologacaoNFe&) = delete;

  // The service list (the INI text of "[NFe_SP_H]" sections...) sending every service of every
  // state, both models and both environments, to this authority.
  std::string ListaDeServicos() const;
  // The URL of a service ("NfeAutorizacao", "RecepcaoEvento"...).
  std::string Url(const std::string& servico) const;

  // The access key's check digit (modulo 11 of its first 43 digits).
  static int DigitoDaChave(const std::string& chave43);

  // The services this authority answers, as named in the service list (without "_4.00").
  static const std::vector<std::string>& Servicos();

 private:
  struct Documento {
    std::string chave, nfe, protocolo, nProt, dhRecbto;
    bool cancelada = false;
    std::vector<std::string> eventos;  // procEventoNFe, in order
  };
  struct Inutilizacao {
    std::string cnpj, modelo, serie;
    long inicio = 0, fim = 0;
  };

  // A payload read once (defined with the checks).
  struct Lido;
  // A certificate whose chain to the test CA was verified, and until when that holds.
  struct CertificadoConferido;
  // A schema read once, with the validation context it keeps.
  struct EsquemaLido {
    _xmlSchema* esquema = nullptr;
    _xmlSchemaValidCtxt* validador = nullptr;
  };

  // What is wrong with the payload against the schema file; empty when nothing is.
  std::string ConferirEsquema(const Lido& pedido, const std::filesystem::path& xsd);
  // What is wrong with the signature of the signed document `documento` (an element of a tree
  // read once; null when it is read from its text `texto`); empty when nothing is.
  std::string ConferirAssinatura(_xmlNode* documento, const std::string& texto);
  // The certificate of those DER bytes, its chain to the test CA verified; null with what is wrong
  // in `erro` when it is unreadable or not issued by the test CA.
  std::shared_ptr<CertificadoConferido> Conferido(const std::string& der, std::string& erro);
  void Carregar();
  // Keeps a record: a new number of the distribution, its file in the folder.
  void Guardar(const std::string& tipo, const std::string& xml);
  void Registrar(const std::string& tipo, const std::string& xml);
  std::string NovoProtocolo();
  std::string Agora() const;

  std::string Status(const RecordedRequest& r);
  std::string Autorizacao(const RecordedRequest& r);
  std::string RetAutorizacao(const RecordedRequest& r);
  std::string ConsultaProtocolo(const RecordedRequest& r);
  std::string Evento(const RecordedRequest& r);
  std::string Inutilizar(const RecordedRequest& r);
  std::string ConsultaCadastro(const RecordedRequest& r);
  std::string Distribuicao(const RecordedRequest& r);
  std::string AdministrarCSC(const RecordedRequest& r);

  // The protocol of one document of a batch: authorised, or the refusal with its reason.
  std::string ProtocoloDe(const std::string& nfe, bool assinatura_ok);
  // One event of a batch answered (retEvento), registered when accepted.
  std::string RetEventoDe(const std::string& evento, bool assinatura_ok);

  TaxServiceStandIn& sefaz_;
  std::filesystem::path pasta_, esquemas_, esquemas_eventos_;
  std::mutex mutex_;
  std::map<std::string, Documento> documentos_;                                  // by key
  std::map<std::tuple<std::string, std::string, std::string, long>, std::string> numeros_;  // CNPJ, model, series, number -> key
  std::vector<Inutilizacao> inutilizacoes_;
  std::vector<std::pair<std::string, std::string>> distribuicao_;  // (schema, xml) by NSU - 1
  std::map<std::string, std::string> recibos_;                      // receipt -> protocols
  std::map<std::string, std::string> cscs_;                         // CNPJ -> the active code's id
  std::map<std::string, EsquemaLido> esquemas_lidos_;               // the schemas read, by file
  std::map<std::string, std::shared_ptr<CertificadoConferido>> certificados_;  // by their DER bytes
  long protocolos_ = 0, recibos_emitidos_ = 0;
};

}  // namespace orvo::testing
