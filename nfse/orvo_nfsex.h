// nfse/orvo_nfsex.h — the multi-provider NFS-e component: it owns the NFS-e configuration, the
// response of each web-service operation and the provider chosen for the configured municipality,
// which does the layout, signing, transport and reading work.
//
// Every operation follows one pattern: a provider must be selected ("Nenhum provedor
// selecionado"), the operation's response object is cleared, the caller's arguments go into its
// request fields and the provider's service runs on it; the caller reads the outcome there. The
// component adds the emission's follow-up queries and printing, the query after a cancellation,
// the file identifier of a note and the integrity hash some providers send.
//
// The provider is made by its row of the provider catalogue the program hands over at start-up
// (RegistrarProvedoresNFSe, nfse/providers/registro); the provider manager
// (nfse_provider_manager.h) finds the row of the configured provider, version and own-API switch.
// The component includes no provider.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dfe/dfe.h"
#include "dfe/exceptions.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/config/nfse_configuracoes.h"
#include "dfe/dfe_integrador.h"
#include "nfse/model/nfse_respostas.h"
#include "nfse/nfse_dono_notas.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

class TOrvoNFSeX;
class TOrvoNFSeXDANFSeClass;
class TNotasFiscais;
class TNotaFiscal;
struct TNFSe;

class TOrvoNFSeX : public dfe::TOrvoDFe, public IComponenteConfNFSe, public IDonoNotasNFSe {
 public:
  explicit TOrvoNFSeX(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoNFSeX() override;

  // The configuration in use: the component's own, or the one handed to SetConfiguracoes.
  TConfiguracoesNFSe& Configuracoes() override;
  // Uses the given configuration from now on, without copying it and without freeing the one in
  // use; the caller keeps it alive while the component uses it. Null goes back to the own one.
  void SetConfiguracoes(TConfiguracoesNFSe* AValue) { FConfiguracoesAtivas = AValue; }

  const std::shared_ptr<IOrvoNFSeXProvider>& Provider() const override { return FProvider; }
  TWebServices& WebService() { return *FWebService; }
  // The notes of the component; callers fill and clear it.
  TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
  // The linked DANFSe printing component; not owned. Linking ties both ways: the printer's
  // OrvoNFSe points back here and each is told when the other goes; the previous printer's
  // back reference is cleared.
  TOrvoNFSeXDANFSeClass* DANFSE() const override { return FDANFSE; }
  void SetDANFSE(TOrvoNFSeXDANFSeClass* AValue);
  TStatusOrvoNFSe Status() const { return FStatus; }

  // The RPS of the last emission, as Emitir sent them, until the next one or until the caller
  // forgets them (EsquecerRpsEnviados). While there are any, a note a reply returns is the
  // emission's only when it is the NFS-e of one of them (OutroRpsDaNota): any other note is neither
  // saved nor confirmed, whatever road (the send's reply, the batch query, the query by RPS)
  // brought it.
  const std::vector<TRpsEnviado>& RpsEnviados() const { return FRpsEnviados; }
  void EsquecerRpsEnviados() { FRpsEnviados.clear(); }
  // The RPS a reply read now answers for, where the caller sent them by a road of its own.
  void DefinirRpsEnviados(std::vector<TRpsEnviado> ARps) { FRpsEnviados = std::move(ARps); }
  // Empty when the note is of an RPS of the last emission (or none is held); else the RPS and
  // issuer the note names instead.
  std::string OutroRpsDaEmissao(const TNFSe& ANFSe) const;
  // The first note of the list the city issued for an RPS of the last emission; none when it
  // issued none of them.
  TNotaFiscal* NotaEmitidaDoRpsEnviado() const;
  // For the first note of the list the city issued for no RPS of the last emission: "a NFS-e <n>
  // do RPS <m>..." naming it; empty when there is none.
  std::string NotaEmitidaDeOutroRps() const;

  // The pause of the emission's follow-up queries: empty, a real sleep of the calling thread.
  // Either way a pause ends the follow-up queries when the program is asked to stop meanwhile
  // (rtl::WaitsInterrupted).
  dfe::TEsperaIntegrador Espera;
  // Whether the last emission's follow-up queries were cut by a stop of the program: the batch
  // was sent and not confirmed, and the query not made holds "X218" in its response.
  bool EsperaInterrompida() const { return FEsperaInterrompida; }
  // Whether the last emission's situation polling ended on a reply whose situation does not read
  // (or that did not read at all): the batch was sent and not confirmed, the batch query was not
  // made, and the situation query's response holds why (its first error), as does the batch
  // query's when the provider has one.
  bool SituacaoIlegivel() const { return FSituacaoIlegivel; }

  // Loads the municipality table into the configuration's service list (the first time: from
  // the file named by Arquivos.IniServicos when it exists, else the built-in table).
  void LerCidades() override;
  // Releases the current provider and asks the provider manager for the one of
  // Configuracoes.Geral (Provedor, Versao, APIPropria). When one is made it takes Arquivos.TabServicosExt and hands
  // its authentication, services and particularities to the configuration; with none, Provider
  // stays empty and the configuration is left as it was.
  void SetProvider() override;
  // Uses a provider made elsewhere (by a caller that chose it itself, or a test) as SetProvider
  // uses the registry's: the provider takes Arquivos.TabServicosExt and hands its
  // authentication, services and particularities to the configuration. Null releases the one in use.
  void DefinirProvider(std::shared_ptr<IOrvoNFSeXProvider> AProvider);
  // What the configuration asks of the provider in use (IComponenteConfNFSe).
  TVersaoNFSe VersaoServida(TVersaoNFSe AVersao) const override;
  void VersaoAlterada(TVersaoNFSe AVersao) override;
  void TabServicosExtAlterada(bool AValor) override;
  std::optional<TLayout> LayoutDoProvedor() const override;
  // Stores the provider and the version (through the configuration, which asks the provider in
  // use); a provider other than proNenhum is then selected.
  void SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao);
  // Stores the status and fires OnStatusChange, only when it changes.
  void SetStatus(TStatusOrvoNFSe stNewStatus);
  // The identifier the file names of a note are built from: for the national standard, an
  // own-API provider or a note with a national number, the digits of infNFSe.ID (when it has
  // any); otherwise the NFS-e number and series (the RPS number and series while the note has no
  // NFS-e number) or, with Arquivos.NomeLongoNFSe, the long key: state, "YYMM" of the emission,
  // the provider's CNPJ/CPF digits, model 56 and the number in 15 digits. A null note raises
  // "Não foi informado o objeto TNFSe para gerar a chave!".
  std::string GetNumID(const TNFSe* ANFSe) override;
  // "<issuer CNPJ/CPF digits>-<configured municipality's IBGE code>-", either left out when unknown.
  std::string PrefixoDoArquivo(const TNFSe& ANFSe);
  // The name (without folder and ending) under which a note's files are saved (its XML
  // "<name>-nfse.xml", its DANFSe "<name>-nfse.pdf"): the note's access key when it has one (the
  // identifier GetNumID takes from infNFSe.ID, 44 digits or more); otherwise the issuer's CNPJ/CPF
  // digits (the note's, else the configured issuer's), the configured municipality's IBGE code and
  // the note's NFS-e number: "<cnpj>-<municipality>-<number>" (the long identifier of GetNumID in
  // place of the number with Arquivos.NomeLongoNFSe; "<RPS number>-<RPS series>" for a note without
  // an NFS-e number yet), so no two notes of two issuers or municipalities share a name. Each part
  // made safe as a file name; empty when the note has no number.
  std::string NomeArquivoNota(const TNFSe* ANFSe) override;
  // The name earlier versions saved the note under ("<cnpj>-<municipality>-" and GetNumID's
  // identifier: the number and its series written together); empty when it is NomeArquivoNota's.
  std::string NomeAnteriorDaNota(const TNFSe* ANFSe) override;
  // The name (without folder and "-rps.xml") an RPS is saved under: the issuer, the configured
  // municipality, the RPS number and its series, "<cnpj>-<municipality>-<number>[-<series>]" (the
  // long identifier with Arquivos.NomeLongoNFSe), so an RPS of another city, issuer or series never
  // takes the file, nor the "already issued" mark, of another. Empty without an RPS number.
  std::string NomeArquivoRps(const TNFSe* ANFSe) override;
  // The integrity hash some providers send: the text's characters 33..126 only (blanks, tabs,
  // line breaks and everything outside printable ASCII dropped), then Emitente.WSChaveAcesso,
  // in Windows-1252, through SHA-512: 128 lower-case hexadecimal characters. Neither the key
  // nor the hashed text is logged.
  std::string GerarIntegridade(const std::string& AXML);
  // The public link of a note: the provider's templates filled for the first note of the list
  // (a blank note when the list is empty) with the arguments and the issuer's settings.
  std::string LinkNFSe(const std::string& ANumNFSe, const std::string& ACodVerificacao,
                       const std::string& AChaveAcesso = "", const std::string& AValorServico = "",
                       const std::string& AID = "");

  // ---- Operations on the provider ---------------------------------------------------------
  // Builds and saves the batch of the notes without sending it.
  void GerarLote(const std::string& aLote, int32_t aqMaxRps = 0, TmodoEnvio aModoEnvio = TmodoEnvio::meAutomatico);
  // Sends the notes. When the reply has no error and ConsultaLoteAposEnvio asks for it, an
  // asynchronous batch (or an own-API provider) with a protocol or batch number is followed by
  // the situation polling (when the provider asks for it) and the batch query. With a DANFSe
  // linked, the printing step runs (stNFSeImprimir, then stNFSeIdle) and, when aImprimir,
  // prints the confirmed notes.
  void Emitir(const std::string& aLote, TmodoEnvio aModoEnvio = TmodoEnvio::meAutomatico, bool aImprimir = true);
  void ConsultarSituacao(const std::string& AProtocolo, const std::string& ANumLote = "");
  void ConsultarLoteRps(const std::string& AProtocolo, const std::string& ANumLote = "");
  void ConsultarNFSePorRps(const std::string& ANumRPS, const std::string& ASerie, const std::string& ATipo,
                           const std::string& ACodVerificacao = "", const std::string& ACNPJTomador = "",
                           const std::string& ANumLote = "");
  void ConsultarDPSPorChave(const std::string& aChave);
  void ConsultarDPSPorNumero(const std::string& aNumero, const std::string& aSerie);
  // The NFS-e query of WebService().ConsultaNFSe().InfConsultaNFSe as the caller filled it
  // (the response is not cleared). The variants below clear and fill it, then call this one:
  // with no provider they raise after filling it.
  void ConsultarNFSe();
  void ConsultarNFSePorNumero(const std::string& aNumero, int32_t aPagina = 1);
  void ConsultarNFSePorFaixa(const std::string& aNumeroInicial, const std::string& aNumeroFinal, int32_t aPagina = 1);
  void ConsultarNFSePorPeriodo(rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal, int32_t aPagina = 1,
                               const std::string& aNumeroLote = "",
                               TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSePorChave(const std::string& aChave);
  void ConsultarNFSeServicoPrestadoPorNumero(const std::string& aNumero, int32_t aPagina = 1,
                                             rtl::TDateTime aDataInicial = 0, rtl::TDateTime aDataFinal = 0,
                                             TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoPrestadoPorPeriodo(rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                                              int32_t aPagina = 1, TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoPrestadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun,
                                              int32_t aPagina = 1, rtl::TDateTime aDataInicial = 0,
                                              rtl::TDateTime aDataFinal = 0,
                                              TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoPrestadoPorIntermediario(const std::string& aCNPJ, const std::string& aInscMun,
                                                    int32_t aPagina = 1, rtl::TDateTime aDataInicial = 0,
                                                    rtl::TDateTime aDataFinal = 0,
                                                    TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorNumero(const std::string& aNumero, int32_t aPagina = 1,
                                           rtl::TDateTime aDataInicial = 0, rtl::TDateTime aDataFinal = 0,
                                           TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorPeriodo(rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal,
                                            int32_t aPagina = 1, TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorPrestador(const std::string& aCNPJ, const std::string& aInscMun,
                                              int32_t aPagina = 1, rtl::TDateTime aDataInicial = 0,
                                              rtl::TDateTime aDataFinal = 0,
                                              TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorTomador(const std::string& aCNPJ, const std::string& aInscMun,
                                            int32_t aPagina = 1, rtl::TDateTime aDataInicial = 0,
                                            rtl::TDateTime aDataFinal = 0,
                                            TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  void ConsultarNFSeServicoTomadoPorIntermediario(const std::string& aCNPJ, const std::string& aInscMun,
                                                  int32_t aPagina = 1, rtl::TDateTime aDataInicial = 0,
                                                  rtl::TDateTime aDataFinal = 0,
                                                  TtpPeriodo aTipoPeriodo = TtpPeriodo::tpEmissao);
  // Every field of the argument, tpRetorno included.
  void ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe);
  void ConsultarLinkNFSe(const TInfConsultaLinkNFSe& AInfConsultaLinkNFSe);
  // An empty NumeroNFSe is taken from characters 22..30 of the key; CodMunicipio 0 becomes
  // Geral.CodigoMunicipio, also in the caller's object; the reason's line breaks become ";" and
  // its accents go. With ConsultaAposCancelar (and a provider that queries NFS-e) the NFS-e is
  // queried afterwards, whatever the cancellation's outcome.
  void CancelarNFSe(TInfCancelamento& aInfCancelamento);
  // The number, the cancellation code and a note to substitute with are checked first through
  // GerarException ("Numero da NFS-e não informada", "Código de Cancelamento não informado",
  // "Nenhum RPS adicionado ao Lote"): a log handler that marks the error handled lets it go on.
  void SubstituirNFSe(const std::string& ANumNFSe, const std::string& ASerieNFSe, const std::string& ACodCancelamento,
                      const std::string& AMotCancelamento = "", const std::string& ANumLote = "",
                      const std::string& ACodVerificacao = "", const std::string& ANumNFSeSub = "");
  void SubstituirNFSe(TInfCancelamento& aInfCancelamento);
  void GerarToken();
  void ConsultarSeqRps();
  void ObterDANFSE(const std::string& aChave);
  // The event request of the argument's pedRegEvento (its reason normalised as the cancellation's).
  void EnviarEvento(const TInfEvento& aInfEvento);
  void ConsultarEvento(const std::string& aChave);
  void ConsultarEvento(const std::string& aChave, TtpEvento atpEvento);
  // A sequence below 1 queries sequence 1.
  void ConsultarEvento(const std::string& aChave, TtpEvento atpEvento, int32_t aNumSeq);
  // A CNPJ that is not empty must have 14 characters ("Cnpj inválido").
  void ConsultarDFe(const std::string& aCNPJ, int32_t aNSU);
  void ConsultarDFe(int32_t aNSU);
  void ConsultarDFe(const std::string& aChave);
  void ConsultarParametros(TParamMunic ATipoParamMunic, const std::string& ACodigoServico = "",
                           rtl::TDateTime ACompetencia = 0, const std::string& ANumeroBeneficio = "");

  // The base component's, for the note list (IDonoNotasNFSe).
  foundation::TOrvoMail* MAIL() const override { return dfe::TOrvoDFe::MAIL(); }
  bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath = "",
              bool ConteudoEhUTF8 = true) override {
    return dfe::TOrvoDFe::Gravar(NomeArquivo, ConteudoXML, aPath, ConteudoEhUTF8);
  }

  // Status stNFSeEmail while the base component sends, stNFSeIdle afterwards even when it fails.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr,
                   const std::string* StreamNFSe = nullptr, const std::string& NomeArq = "",
                   const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr) override;

  // The linked DANFSe going away clears the link.
  void Notification(const foundation::TOrvoComponent* AComponent) override;
  std::string GetNomeModeloDFe() override { return "NFSe"; }
  std::string GetNameSpaceURI() override { return ""; }

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;

 private:
  // Raises "Nenhum provedor selecionado" without a provider; the provider otherwise.
  IOrvoNFSeXProvider& ProviderSelecionado();
  // False when the pause was cut by a stop of the program (or the stop came before it).
  bool Esperar(uint32_t AMilissegundos);
  void ConsultasAposEmissao();
  // The services-provided or services-taken query, for one number (or none) and a period.
  void ConsultarNFSeServico(TtpConsulta ATipo, const std::string* aNumero, int32_t aPagina,
                            rtl::TDateTime aDataInicial, rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo);
  // A query by one party of the note: its CNPJ and municipal registration go into the two fields.
  void ConsultarNFSePorParte(TtpConsulta ATipo, std::string TInfConsultaNFSe::*ACnpj,
                             std::string TInfConsultaNFSe::*AInscMun, const std::string& aCNPJ,
                             const std::string& aInscMun, int32_t aPagina, rtl::TDateTime aDataInicial,
                             rtl::TDateTime aDataFinal, TtpPeriodo aTipoPeriodo);

  TConfiguracoesNFSe* FConfiguracoesAtivas = nullptr;
  std::shared_ptr<IOrvoNFSeXProvider> FProvider;
  TOrvoNFSeXDANFSeClass* FDANFSE = nullptr;
  TStatusOrvoNFSe FStatus = TStatusOrvoNFSe::stNFSeIdle;
  std::unique_ptr<TWebServices> FWebService;
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  std::vector<TRpsEnviado> FRpsEnviados;
  bool FEsperaInterrompida = false;
  bool FSituacaoIlegivel = false;
};

}  // namespace orvo::nfse
