// nfse_legacy/componente/pnfs_componente.h — the older NFS-e component: the fiscal-document
// component through which the monitor issues RPS and handles NFS-e of the municipalities whose
// city hall speaks one of the older provider layouts. Over the base (security facade, log and
// error path, schema look-up, e-mail) it holds the NFS-e settings (municipality, provider and what
// the provider file dictates) and the status of what it is doing, and answers what its web
// services ask while they run: the address of a service for the environment, the version of a
// service, a service's schema name and file, the identifier that names a note's files and the
// integrity hash some providers want in their messages.
#pragma once
#include <memory>
#include <string>

#include "dfe/dfe.h"
#include "nfse_legacy/codes/pnfs_servicos.h"
#include "nfse_legacy/componente/pnfs_excecoes.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"

namespace orvo::nfse_legacy {

struct TNFSe;
class TNotasFiscais;
class TOrvoNFSeDANFSeClass;

// What the component is doing; its web services set it while they run.
enum TStatusOrvoNFSe {
  stNFSeIdle, stNFSeRecepcao, stNFSeConsulta, stNFSeConsultaSituacao, stNFSeCancelamento, stNFSeEmail,
  stNFSeAguardaProcesso, stNFSeSubstituicao, stNFSeAbrirSessao, stNFSeFecharSessao, stNFSeEnvioWebService
};

class TOrvoNFSe : public dfe::TOrvoDFe {
 public:
  explicit TOrvoNFSe(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFSe() override;

  // The base's configuration object, as the NFS-e one it is.
  TConfiguracoesNFSe& Configuracoes() {
    return static_cast<TConfiguracoesNFSe&>(dfe::TOrvoDFe::Configuracoes());
  }
  // Copies the given settings into the component's own (its general, web-services,
  // certificates and files sections).
  void SetConfiguracoes(const TConfiguracoesNFSe& AValue) { Configuracoes().Assign(AValue); }

  // Starts at stNFSeIdle. A change is stored and told to OnStatusChange; setting the current
  // value tells nothing.
  TStatusOrvoNFSe Status() const { return FStatus; }
  void SetStatus(TStatusOrvoNFSe stNewStatus);

  // ---- Model, schemas and status codes -------------------------------------------------------
  // "NFSe".
  std::string GetNomeModeloDFe() override;
  // Empty: each provider has its own namespace, given by its provider file.
  std::string GetNameSpaceURI() override;
  // The schema name of a service name ("NfseRecepcaoLoteSincrono" gives "NFSe"); empty for a name
  // that is no service of this component.
  std::string SchemaDoServico(const std::string& NomeServico) override;
  // The schema file of the operation's service at the version (or the highest one below it, by
  // the base's look-up in Arquivos.PathSchemas); empty when the operation has no schema or the
  // folder no file of it. A folder without any schema file raises the base's error.
  std::string GerarNomeArqSchema(TLayOutNFSe ALayOut, double VersaoServico);
  // schCancNFSe for a text that holds "<infCanc" and no "<infNFSe"; schNFSe for any other.
  static TSchemaNFSe IdentificaSchema(const std::string& AXML);
  // Authorised: 100 and 150.
  static bool cStatConfirmada(int AValue);
  // Processed: 100, 110, 150, 301 and 302.
  static bool cStatProcessado(int AValue);

  // ---- Service look-up ----------------------------------------------------------------------
  using dfe::TOrvoDFe::LerServicoDeParams;
  using dfe::TOrvoDFe::LerVersaoDeParams;
  // The address of the operation's service in the environment configured (WebServices.Ambiente):
  // the provider file's homologation or production field of that service. An operation outside
  // the table leaves URL as given; Versao is never changed.
  void LerServicoDeParams(TLayOutNFSe LayOutServico, double& Versao, std::string& URL);
  // The version of the operation's service for model "NFSe", the configured state and
  // environment, as "1.00" (always a point). The service list gives it; when the list has no
  // address for the service (the built-in one has none) the version is 1.00.
  std::string LerVersaoDeParams(TLayOutNFSe LayOutServico);

  // ---- Note identifier and integrity hash ---------------------------------------------------
  // The identifier of a note in file names: with Arquivos.NomeLongoNFSe the long form (state
  // code, emission year and month, provider CNPJ digits, "56", number in 15 digits), otherwise
  // the number followed by the RPS series. The number is the NFS-e number, or the RPS number
  // while the note has none. Raises EOrvoNFSeException without a note.
  std::string GetNumID(const TNFSe* ANFSe);
  // The integrity hash of a message: SHA-512, in lower-case hexadecimal, of the text's visible
  // ASCII characters (codes 33 to 126; blanks, line breaks and non-ASCII characters are left
  // out) followed by the issuer's access key (Geral.Emitente.WebChaveAcesso) in Windows-1252.
  // The key is a secret: it is never logged nor put in an error message.
  std::string GerarIntegridade(const std::string& AXML);

  // ---- Notes and printing ---------------------------------------------------------------------
  // The RPS to send and the NFS-e read back; owned.
  TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
  // The DANFSe printing object; not owned. Setting it unlinks the former printer and links the
  // new one back to this component (its OrvoNFSe), so both sides always point at each other;
  // whichever goes first clears the other's link.
  TOrvoNFSeDANFSeClass* DANFSE() const { return FDANFSE; }
  void SetDANFSE(TOrvoNFSeDANFSeClass* AValue);
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  // The web-service facade and the document operations join this class with the operations that
  // send, query and cancel notes.

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;

 private:
  TStatusOrvoNFSe FStatus = stNFSeIdle;
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  TOrvoNFSeDANFSeClass* FDANFSE = nullptr;
};

}  // namespace orvo::nfse_legacy
