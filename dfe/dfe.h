// dfe/dfe.h — the base of every fiscal-document component (NF-e, CT-e, MDF-e, NFS-e): it owns
// the configuration and the security facade, carries the events through which the application
// observes or replaces the transmission, and offers what every family shares: the log and
// error channel, saving a document, e-mailing documents, the look-up of a web service's
// endpoint, namespace, SOAP action and version in the built-in service lists, and the look-up
// of a service's XML schema file.
//
// The configuration is made on first use through the family's CriarConfiguracoes (so the
// family's factory is the one called); the facade receives the configuration's certificate,
// proxy, time-out and library settings at that moment and at every change afterwards.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/dfe_configuracoes.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/base.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::foundation {
class TOrvoMail;
}

namespace orvo::dfe {

class TOrvoIntegrador;

// Replaces the transmission: receives the envelope, URL, SOAP action and content type, fills
// the reply and the two codes (a non-zero internal code is a failure).
using TOrvoDFeOnTransmit =
    std::function<void(const std::string& Dados, const std::string& URL, const std::string& SoapAction,
                       const std::string& MimeType, std::string& Resposta, int32_t& HTTPResultCode,
                       int32_t& InternalErrorCode)>;
// Told of a failed transmission; may ask for another attempt (Retentar) or swallow the error
// (Tratado).
using TOrvoDFeOnTransmitError =
    std::function<void(int32_t HttpError, int32_t InternalError, const std::string& URL,
                       const std::string& DadosEnviados, const std::string& SoapAction, bool& Retentar,
                       bool& Tratado)>;
// Told after each answered request.
using TOrvoDFeOnTransmitted = std::function<void(const std::string& XML, int32_t HTTPResultCode)>;

class TOrvoDFe : public foundation::TOrvoComponent {
 public:
  explicit TOrvoDFe(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoDFe() override;

  // ---- Owned objects ---------------------------------------------------------------------
  // The facade, fed from the configuration.
  TDFeSSL& SSL();
  TConfiguracoes& Configuracoes();

  // ---- Links and events ------------------------------------------------------------------
  // The e-mail component EnviarEmail uses; not owned. It tells this component when it goes,
  // and the link is cleared.
  foundation::TOrvoMail* MAIL() const { return FMAIL; }
  void SetMAIL(foundation::TOrvoMail* AValue);
  // When linked, requests go through the MF-e integrator instead of HTTPS; not owned. The
  // integrator tells this component when it goes, and the link is cleared.
  TOrvoIntegrador* Integrador() const { return FIntegrador; }
  void SetIntegrador(TOrvoIntegrador* AValue);
  // The linked component is going away: its link is cleared.
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  TOrvoDFeOnTransmit OnTransmit;
  TOrvoDFeOnTransmitError OnTransmitError;
  TOrvoDFeOnTransmitted OnTransmitted;
  std::function<void(TOrvoDFe& Sender)> OnStatusChange;
  foundation::TOrvoGravarLog OnGerarLog;
  // Straight through to the facade's AntesDeAssinar.
  const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() { return SSL().AntesDeAssinar; }
  void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar AValue) { SSL().AntesDeAssinar = std::move(AValue); }

  // ---- Log and errors ----------------------------------------------------------------------
  // Hands a non-empty line to OnGerarLog; Tratado tells whether the handler dealt with it.
  void FazerLog(const std::string& Msg, bool& Tratado);
  // Logs "ERRO: " + the message (Msg, the error's message, or both on two lines) and raises
  // EOrvoDFeException with it unless the log handler set Tratado.
  void GerarException(const std::string& Msg, const std::exception* E = nullptr);

  // ---- Documents -----------------------------------------------------------------------------
  // Saves a document as UTF-8 into the file's own folder, aPath, or Arquivos.PathSalvar. True
  // when written; false when the error was logged and handled.
  bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath = "",
              bool ConteudoEhUTF8 = true);

  // ---- Service lists -------------------------------------------------------------------------
  // Endpoint, service namespace, SOAP action and version of a service for a model, state (or
  // shared environment) and environment, following "Usar" redirects.
  void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TOrvoTipoAmbiente TipoAmbiente,
                          const std::string& NomeServico, double& Versao, std::string& URL, std::string& Servico,
                          std::string& SoapAction);
  void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TOrvoTipoAmbiente TipoAmbiente,
                          const std::string& NomeServico, double& Versao, std::string& URL);
  // The single-section look-up: the endpoint of the service at the highest version not above
  // Versao (Versao becomes that version, 0 when only the key without version applies).
  void LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                               std::string& URL);
  void LerDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                   std::string& Servico) {
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Servico);
  }

  // ---- Family operations (slot order) --------------------------------------------------------
  // Loads the service-address text into memory (with the flag, only when not loaded yet).
  virtual void CarregarIniParams(bool SomenteSeNaoCarregado = true);
  // Forgets the list in memory: the next service lookup reads it again from where the
  // settings now point (a file, else the built-in list).
  void DescartarIniParams() { FIniParamsCarregado = false; }
  // The schema name of a service; empty here.
  virtual std::string SchemaDoServico(const std::string& NomeServico);
  // "nfe_v4.00.xsd" gives "4.00"; empty without "_v".
  virtual std::string VersaoDoNomeSchema(const std::string& NomeSchema);
  // 4 gives "4.00"; empty for 0 or less.
  virtual std::string VersaoSchemaParaTexto(double Versao);
  virtual double TextoParaVersaoSchema(const std::string& Versao);
  // The schema file for the name at Versao, else at the highest version not above it (Versao
  // becomes the version found, 0 when none; Arquivo empty when none).
  virtual void LocalizarSchema(const std::string& NomeSchema, double& Versao, std::string& Arquivo);
  virtual std::string GetNomeModeloDFe();
  virtual std::string GetNameSpaceURI();
  // Sends an e-mail through MAIL; StreamNFe (when given) is attached under NomeArq.
  virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                           const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                           const std::string* StreamNFe = nullptr, const std::string& NomeArq = "",
                           const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr);
  virtual double LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                   TOrvoTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                   double VersaoBase);
  virtual std::string LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                     TOrvoTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                     double VersaoBase);

 protected:
  // A new configuration for this component; each family returns its own.
  virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();

 private:
  void IniciarConfiguracoes();

  std::unique_ptr<TDFeSSL> FSSL;
  std::unique_ptr<TConfiguracoes> FConfiguracoes;
  bool FIniciandoConfiguracoes = false;
  foundation::TOrvoMail* FMAIL = nullptr;
  TOrvoIntegrador* FIntegrador = nullptr;
  rtl::TStringList FListaDeSchemas;
  std::string FPathDosSchemas;  // the folder the list was read from
  rtl::TMemIniFile FIniParams;
  bool FIniParamsCarregado = false;
  std::string FSeparadorVersao = "_v";
};

// The access key of the document the text holds (the 44 digits of its "NFe", "CTe" or "MDFe"
// Id); empty when it holds none.
std::string ChaveDoDocumento(std::string_view ConteudoXML);

// Whether the text is a document with the authority's decision on it: the document (its key)
// and a protocol ("infProt") whose status authorises (100, 150), cancels (101, 135, 151, 155)
// or denies (110, 301 to 303) it. Such a file is the document's record and is never replaced by
// an attempt. A reply of the authority alone is no record.
bool DocumentoDecidido(std::string_view ConteudoXML);

// Where a document text goes when saved under `Caminho`: there, unless the file there is the
// decided record (DocumentoDecidido) of the same document (the same key) and the text is no
// decided document itself; then beside it, as "<name>-tentativa<extension>" (a number after
// "tentativa" while that name too holds the record). The one rule by which no later attempt
// with the same number overwrites an authorised document, in every family.
std::string DestinoDoDocumento(const std::string& Caminho, std::string_view ConteudoXML);

}  // namespace orvo::dfe
