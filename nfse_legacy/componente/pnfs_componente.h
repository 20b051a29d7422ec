// nfse_legacy/componente/pnfs_componente.h — the older NFS-e component: the fiscal-document
// component through which the monitor issues RPS and handles NFS-e of the municipalities whose
// city hall speaks one of the older provider layouts. Over the base (security facade, log and
// error path, schema look-up, e-mail) it holds the NFS-e settings (municipality, provider and what
// the provider file dictates) and the status of what it is doing, and answers what its web
// services ask while they run: the address of a service for the environment, the version of a
// service, a service's schema name and file, the identifier that names a note's files and the
// integrity hash some providers want in their messages.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/dfe.h"
#include "nfse_legacy/codes/pnfs_servicos.h"
#include "nfse_legacy/config/pnfs_excecoes.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/config/pnfs_dono.h"

namespace orvo::nfse_legacy {

struct TNFSe;
class TNotasFiscais;
class TOrvoNFSeDANFSeClass;
class TWebServices;

class TOrvoNFSe : public TOrvoNFSeDono {
 public:
  explicit TOrvoNFSe(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFSe() override;

  // The base's configuration object, as the NFS-e one it is (TOrvoNFSeDono::Configuracoes).
  // Copies the given settings into the component's own (its general, web-services,
  // certificates and files sections).
  void SetConfiguracoes(const TConfiguracoesNFSe& AValue) { Configuracoes().Assign(AValue); }

  // Starts at stNFSeIdle. A change is stored and told to OnStatusChange; setting the current
  // value tells nothing.
  TStatusOrvoNFSe Status() const { return FStatus; }
  void SetStatus(TStatusOrvoNFSe stNewStatus) override;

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
  void LerServicoDeParams(TLayOutNFSe LayOutServico, double& Versao, std::string& URL) override;
  // The version of the operation's service for model "NFSe", the configured state and
  // environment, as "1.00" (always a point). The service list gives it; when the list has no
  // address for the service (the built-in one has none) the version is 1.00.
  std::string LerVersaoDeParams(TLayOutNFSe LayOutServico) override;

  // ---- Note identifier and integrity hash ---------------------------------------------------
  // The identifier of a note in file names: with Arquivos.NomeLongoNFSe the long form (state
  // code, emission year and month, provider CNPJ digits, "56", number in 15 digits), otherwise
  // the number followed by the RPS series. The number is the NFS-e number, or the RPS number
  // while the note has none. Raises EOrvoNFSeException without a note.
  std::string GetNumID(const TNFSe* ANFSe) override;
  // The names (without folder and ending) an RPS and a note are saved under, made of what
  // identifies each, so no two documents share one: the RPS's "<issuer CNPJ>-<municipality>-
  // <number>[-<series>]" ("-rps.xml"), the note's "<issuer CNPJ>-<municipality>-<NFS-e number>"
  // ("-nfse.xml"), the issuer the note's (else the configured one) and the municipality the
  // configured one. With Arquivos.NomeLongoNFSe the long identifier stands for the number (with the
  // RPS's series after it). Empty without a number; a null note raises as GetNumID does.
  std::string NomeArquivoRps(const TNFSe* ANFSe) override;
  std::string NomeArquivoNota(const TNFSe* ANFSe) override;
  // The names earlier versions gave them (GetNumID's identifier: the number and the RPS's series
  // written together), for finding the files they saved; the note's is empty when it is
  // NomeArquivoNota's.
  std::string NomeAnteriorDoRps(const TNFSe* ANFSe) override;
  std::string NomeAnteriorDaNota(const TNFSe* ANFSe) override;
  // The integrity hash of a message: SHA-512, in lower-case hexadecimal, of the text's visible
  // ASCII characters (codes 33 to 126; blanks, line breaks and non-ASCII characters are left
  // out) followed by the issuer's access key (Geral.Emitente.WebChaveAcesso) in Windows-1252.
  // The key is a secret: it is never logged nor put in an error message.
  std::string GerarIntegridade(const std::string& AXML) override;

  // ---- Notes and printing ---------------------------------------------------------------------
  // The RPS to send and the NFS-e read back; owned.
  TNotasFiscais& NotasFiscais() override { return *FNotasFiscais; }
  // The DANFSe printing object; not owned. Setting it unlinks the former printer and links the
  // new one back to this component (its OrvoNFSe), so both sides always point at each other;
  // whichever goes first clears the other's link.
  TOrvoNFSeDANFSeClass* DANFSE() const override { return FDANFSE; }
  void SetDANFSE(TOrvoNFSeDANFSeClass* AValue) override;
  void ImprimirPeloDANFSE(TNFSe* ANFSe, bool APDF) override;
  void SetProvedorDoDANFSE(TnfseProvedor AProvedor) override;
  std::string ArquivoPDFDoDANFSE() const override;
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  // ---- Sending, querying and cancelling ------------------------------------------------------
  // The web-service facade; owned. Its clients keep the request values of earlier operations
  // (see pnfs_web_services.h).
  TWebServices& WebServices() { return *FWebServices; }

  // Each operation checks the note list first: a failed check is logged as "ERRO: " + its
  // message and raised (EOrvoDFeException) unless the log handler takes it as handled, and then
  // the operation goes on. An empty list is never sent: with the check taken as handled the
  // operation gives false without any request. The notes are then signed as the provider file
  // asks and the facade runs; its result is returned, and its failures pass through.
  //
  // The batch built and saved without sending it; at most AqMaxRps notes (0 refuses any).
  bool GerarLote(int32_t ALote, int32_t AqMaxRps = 50, bool ASincrono = false);
  bool GerarLote(const std::string& ALote, int32_t AqMaxRps = 50, bool ASincrono = false);
  // The batch sent (at most 50 notes) with the provider's follow-ups; with Imprimir and a DANFSe
  // linked, the confirmed notes are printed afterwards and the status is idle.
  bool Enviar(int32_t ALote, bool Imprimir = true);
  bool Enviar(const std::string& ALote, bool Imprimir = true);
  bool EnviarSincrono(int32_t ALote, bool Imprimir = true);
  bool EnviarSincrono(const std::string& ALote, bool Imprimir = true);
  bool TesteEnviar(int32_t ALote);
  bool TesteEnviar(const std::string& ALote);
  // The NFS-e generated from the RPS: at most 3 notes for WebISS, WebISS 2 and BHISS, else 1
  // (the generation service has its own limit, which may be lower).
  bool Gerar(int32_t ARps, int32_t ALote = 1, bool Imprimir = true);
  bool ConsultarSituacao(const std::string& AProtocolo, const std::string& ANumLote = "");
  bool ConsultarLoteRps(const std::string& ANumLote, const std::string& AProtocolo);
  bool ConsultarNFSeporRps(const std::string& ANumero, const std::string& ASerie, const std::string& ATipo,
                           const std::string& ANumLote = "", int32_t ACodMunicipioTOM = 0);
  bool ConsultarNFSe(rtl::TDateTime ADataInicial, rtl::TDateTime ADataFinal, const std::string& ANumeroNFSe = "",
                     int32_t APagina = 1, const std::string& ACNPJTomador = "", const std::string& AIMTomador = "",
                     const std::string& ANomeInter = "", const std::string& ACNPJInter = "",
                     const std::string& AIMInter = "", const std::string& ASerie = "",
                     const std::string& ANumeroLote = "");
  bool ConsultarURL(const std::string& ACNPJPrestador, const std::string& AIMPrestador,
                    const std::string& ANumeroNFSe, const std::string& ACodigoTribMun);
  bool CancelarNFSe(const std::string& ACodigoCancelamento, const std::string& ANumeroNFSe = "",
                    const std::string& AMotivoCancelamento = "", const std::string& ANumLote = "",
                    const std::string& ACodigoVerificacao = "", const std::string& ASerieNFSe = "",
                    const std::string& ANumeroRps = "", const std::string& ASerieRps = "", double AValorNFSe = 0);
  // Checks, in order: the cancellation code, the NFS-e number, the note list.
  bool SubstituirNFSe(const std::string& ACodigoCancelamento, const std::string& ANumeroNFSe,
                      const std::string& AMotivoCancelamento = "");

  // The public link of a note from the provider's template of the environment: "%CodVerif%",
  // "%NumeroNFSe%", "%NomeMunicipio%", "%InscMunic%", "%ChaveAcesso%", "%Cnpj%" and "%LinkURL%"
  // replaced, in this order, every occurrence, letter case as written. A whole number is written
  // in decimal, a double in the platform's shortest float text.
  std::string LinkNFSe(int32_t ANumeroNFSe, const std::string& ACodVerificacao, const std::string& AChaveAcesso = "");
  std::string LinkNFSe(double ANumeroNFSe, const std::string& ACodVerificacao, const std::string& AChaveAcesso = "");
  std::string LinkNFSe(const std::string& ANumeroNFSe, const std::string& ACodVerificacao,
                       const std::string& AChaveAcesso = "");

  // The base's e-mail with the status stNFSeEmail meanwhile; idle again however it ends.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                   const std::string* StreamNFSe = nullptr, const std::string& NomeArq = "",
                   const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr) override;

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;

 private:
  // "<issuer CNPJ digits>-<configured municipality>-", either left out when unknown. A note's
  // issuer is the one the city named (PrestadorServico), else the RPS's; an RPS's (`ADoRps`) is
  // the RPS's own issuer, else the configured one.
  std::string PrefixoDoArquivo(const TNFSe& ANFSe, bool ADoRps = false);
  // The count checks of a batch: an empty list fails with AVazio, more than AMaximo notes with
  // the count message. False when the list is empty (the check taken as handled).
  bool ConferirQuantidade(int32_t AMaximo, const std::string& AVazio);
  // With a DANFSe linked: the confirmed notes printed when Imprimir, then the status idle.
  void ImprimirConfirmadas(bool Imprimir);

  TStatusOrvoNFSe FStatus = stNFSeIdle;
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  TOrvoNFSeDANFSeClass* FDANFSE = nullptr;
  // After the note list: its clients point at the list and go first.
  std::unique_ptr<TWebServices> FWebServices;
};

}  // namespace orvo::nfse_legacy
