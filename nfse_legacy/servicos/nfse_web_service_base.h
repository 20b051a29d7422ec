// nfse_legacy/servicos/nfse_web_service_base.h — the base of every web-service client of the
// older NFS-e component. Over the fiscal core's web-service base (transport, saved files, fault
// handling) it prepares what the municipality's provider file dictates: the service address for
// the environment, the SOAP action, the content type, the namespaces and prefixes of the
// messages, the credential block and the issuer's data handed to the message generator, which it
// checks before anything is sent.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dfe/dfe_web_service.h"
#include "nfse_legacy/codes/pnfs_servicos.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "nfse_legacy/config/pnfs_dono.h"
#include "nfse_legacy/mensagens/pnfs_nfse_g.h"
#include "nfse_legacy/retorno/pnfs_ler_lista_nfse.h"

namespace orvo::nfse_legacy {

class TConfiguracoesNFSe;
class TretEnvLote;
struct TInfRec;
class TNotasFiscais;
class NotaFiscal;

// Namespace addresses the providers' messages declare that their provider files do not give.
// The W3C and SOAP ones are the standard values; the ABRASF 1.00 one is the address the ABRASF
// 1.00 schemas are published under; the DSF ones lie under the DSF web service's local-server
// base address (its schemas declare "http://localhost:8080/WsNFe2/lote" and ".../tp"); the
// NFSeBrasil one is the target namespace its RPS schema declares; the Tinus replacement host is
// the default namespace host of SOAP services ("tempuri.org").
struct TNFSeEnderecosPadrao {
  static constexpr const char* XmlDSig = "http://www.w3.org/2000/09/xmldsig#";
  static constexpr const char* XmlSchema = "http://www.w3.org/2001/XMLSchema";
  static constexpr const char* XmlSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
  static constexpr const char* SoapEncoding = "http://schemas.xmlsoap.org/soap/encoding/";
  static constexpr const char* Abrasf100 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
  static constexpr const char* DsfBase = "http://localhost:8080";
  static constexpr const char* NFSeBrasilRps = "http://www.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd";
  static constexpr const char* HostTinusPadrao = "tempuri.org";
  static constexpr const char* HostTinus = "www.tinus.com.br";
  static constexpr const char* HostEReceitaProducao = "https://www.ereceita.net.br";
  static constexpr const char* HostEReceitaHomologacao = "http://www3.ereceita.net.br";
};

class TNFSeWebService : public dfe::TDFeWebService {
 public:
  explicit TNFSeWebService(TOrvoNFSeDono* AOwner);
  ~TNFSeWebService() override;

  // The base's Clear; the credential values of the previous exchange and the NFS-e list its reply
  // carried are forgotten.
  void Clear() override;

  // The base's exchange. A failure never comes without its cause: where the reply gave no message
  // of its own — empty, a web server's page, a document cut short, one the reader stopped on, or a
  // whole document holding no receipt, situation or note — Msg() is "Nenhum retorno reconhecido na
  // resposta do webservice", what the reader met or "nenhum recibo, situação ou nota na resposta",
  // and the start of what came back. A batch the city has not processed yet keeps its own
  // handling.
  bool Executar() override;

  // The owner's log-then-raise with a message of this client: public, so the facade raises a
  // failed run's Msg through the client that ran.
  using dfe::TDFeWebService::DispararExcecao;

  // Reads a batch receipt. One not read to its end (a date that is none, a reply cut short) keeps
  // its messages but loses the protocol and time read before the stop: they would make the batch
  // count as taken, and Executar then gives the reply's cause.
  void LerReciboLote(TretEnvLote& Leitor);

  TnfseProvedor Provedor() const { return FProvedor; }
  TStatusOrvoNFSe Status() const { return FPStatus; }
  TLayOutNFSe Layout() const { return FPLayout; }
  const std::string& NameSpaceDad() const { return FNameSpaceDad; }
  const std::string& NameSpaceCab() const { return FNameSpaceCab; }
  const std::string& URI() const { return FURI; }
  const std::string& URISig() const { return FURISig; }
  const std::string& URIRef() const { return FURIRef; }
  const std::string& TagI() const { return FTagI; }
  const std::string& TagF() const { return FTagF; }
  const std::string& DadosSenha() const { return FDadosSenha; }
  const std::string& DadosEnvelope() const { return FDadosEnvelope; }
  const std::string& aMsg() const { return FaMsg; }
  const std::string& Separador() const { return FSeparador; }
  const std::string& Prefixo2() const { return FPrefixo2; }
  const std::string& Prefixo3() const { return FPrefixo3; }
  const std::string& Prefixo4() const { return FPrefixo4; }
  const std::string& NameSpace() const { return FNameSpace; }
  const std::string& DefTipos() const { return FDefTipos; }
  const std::string& Cabecalho() const { return FCabecalho; }
  const std::string& xsdServico() const { return FxsdServico; }
  const std::string& VersaoXML() const { return FVersaoXML; }
  TVersaoNFSe VersaoNFSe() const { return FVersaoNFSe; }
  const std::string& xSignatureNode() const { return FxSignatureNode; }
  const std::string& xDSIGNSLote() const { return FxDSIGNSLote; }
  const std::string& xIdSignature() const { return FxIdSignature; }
  const std::string& HashIdent() const { return FHashIdent; }
  // The session hash a caller hands on: from the open session to the batch send and the close.
  void SetHashIdent(const std::string& AValue) { FHashIdent = AValue; }
  const std::string& TagGrupo() const { return FTagGrupo; }
  const std::string& TagElemento() const { return FTagElemento; }
  const std::string& DocElemento() const { return FDocElemento; }
  const std::string& InfElemento() const { return FInfElemento; }
  const std::string& IDLote() const { return FIDLote; }
  const std::string& vNotas() const { return FvNotas; }
  const std::string& XML_NFSe() const { return FXML_NFSe; }
  const std::string& Protocolo() const { return FProtocolo; }
  rtl::TDateTime DataRecebimento() const { return FDataRecebimento; }
  TNFSeG* GerarDadosMsg() const { return FGerarDadosMsg.get(); }
  void SetGerarDadosMsg(std::unique_ptr<TNFSeG> AValue) { FGerarDadosMsg = std::move(AValue); }
  // The reader of the NFS-e list the reply carried: made when the reply's notes are merged, freed
  // by the next Clear.
  TRetornoNFSe* RetornoNFSe() const { return FRetornoNFSe.get(); }
  void SetRetornoNFSe(std::unique_ptr<TRetornoNFSe> AValue) { FRetornoNFSe = std::move(AValue); }
  bool LoteNaoProc() const { return FLoteNaoProc; }
  // The city's code of the first message of this exchange's reply that went into Msg (its error
  // or refusal), empty when the reply gave none.
  const std::string& CodigoMsg() const { return FCodigoMsg; }
  // Why the reply's reader stopped short (the error it met), empty when it read the reply whole.
  const std::string& FalhaLeitura() const { return FFalhaLeitura; }
  const std::string& NameSpaceCan() const { return FNameSpaceCan; }
  const std::string& Integridade() const { return FIntegridade; }

 protected:
  // ---- Steps of the run ----
  // Provedor from the settings; the base preparation (Clear, DefinirURL, DefinirServicoEAction
  // and their checks); the content type by SOAP version; the facade's certificate-on-HTTP flag;
  // IPM's authorization header, Giap's two header lines (none for another provider); the
  // component's status := Status.
  void PrepararServico() override;
  // The provider's and city's substitutions in the SOAP action the service has set.
  void DefinirServicoEAction() override;
  // A request a stop of the program cut names the city's provider
  // (dfe::MensagemDoPedidoAoProvedorInterrompido).
  std::string MensagemDaParadaNoPedido() const override;
  // The address of Layout's service in the configured environment; VersaoServico "0.00".
  void DefinirURL() override;
  // Fills the service's envelope template from the provider file with the header, the body and
  // the credential block; IPM posts a multipart form and Centi a JSON object instead. A body or
  // header travelling as escaped text has its "&", "<" and ">" escaped, so the service reads
  // back exactly the XML built.
  void MontarEnvelopeSoap() override;
  // The saved request copies carry the credential values masked (the bytes sent keep them),
  // and the files are readable by their owner only.
  void GravarEnvio() override;
  void GravarResposta() override;
  // The component's status back to idle.
  void EncerrarServico() override;
  // The header as the provider file gives it.
  std::string MontarCabecalhoSoap() override;
  // "<versaoDados>" + VersaoServico + "</versaoDados>", the version read for Layout when unset.
  std::string GerarVersaoDadosSoap() override;
  std::string NomeDaClasse() const override { return "TNFSeWebService"; }

  // ---- Helpers the services call while they build a request ----
  // Namespaces, prefixes, header and credential block for the running service.
  void InicializarDadosMsg(bool IncluiEncodingCab);
  // Copies the issuer and municipality data into GerarDadosMsg and checks what the provider needs.
  void CarregarDadosEmitente();
  // The provider's credential block filled from the issuer's settings.
  std::string MontarDadosSenha(const std::string& CabMsgModelo);
  // One UTF-8 XML declaration in front of DadosMsg, or none.
  void IncluirEncodingDados(bool IncluiEncodingDados);

  // ---- The parts around the body ----
  // One RPS added to vNotas in the form the provider's batch holds it (a few providers keep only
  // the last RPS). An RPS that lacks the markers its piece is cut between (the provider file's
  // version not the one its writer wrote) raises, naming the provider file: never a cut batch.
  void IncluirRpsAssinado(const std::string& ARPS);
  // The first AQuantidade notes signed again where the opening of the message (TagI, built here)
  // declares a namespace prefix their RPS does not: inside the message that declaration is in
  // scope of the signed element, and inclusive canonicalisation puts it in the digest, so each
  // such RPS is signed with the same declarations around it and verifies where the city checks it.
  void AssinarRpsNoContextoDaMensagem(TNotasFiscais& ANotas, int AQuantidade);
  void IncluirRpsNaoAssinado(const std::string& ARPS);
  // The text of the RPS between the first `inicio` and the first `fim` after it; raises when either
  // is missing.
  std::string TrechoDoRps(const std::string& ARPS, const std::string& inicio, const std::string& fim) const;
  // TagI and TagF, the opening and closing text around the body, by Layout and provider (for the
  // cancellation also NameSpaceCan).
  void DefinirTagIeTagF();
  // Where the batch signature goes (xSignatureNode, xDSIGNSLote, xIdSignature) for the group tag.
  void DefinirDadosAssinatura(const std::string& ATagGrupo);

  // ---- Reading the reply ----
  // The receipt's time, protocol and batch number taken as the batch `ANumeroLote`'s (its number
  // replaced by the receipt's); false (the failure and the receipt's messages added, nothing taken)
  // when it names another batch than the one sent.
  bool TomarRecibo(const TInfRec& ARec, std::string& ANumeroLote, const std::string& AMetodo);
  // The receipt's messages (but the acceptance codes L000 and A0000) added to the failure and the
  // log; how many.
  int AcrescentarMensagensDoRecibo(const TInfRec& ARec, const std::string& AMetodo);
  // The reply cleaned (entities, the provider file's removals, declaration, blanks, accents when
  // configured) and taken out of its wrappers: the content of the group GrupoMsg, else of the
  // first SOAP body or "return"-like wrapper that has one, then of the result group when the
  // reply holds it. RetornoWS keeps the cleaned text.
  std::string ExtrairRetorno(const std::string& GrupoMsg, const std::string& GrupoRet);
  // The text without what the provider file's section Remover asks to remove, and without the
  // CDATA markers.
  std::string RemoverCaracteresRetorno(const std::string& ATexto);
  // Reads the NFS-e list of RetWS into RetornoNFSe, merges each NFS-e into the note of its RPS
  // (a note is added for an unknown RPS), names and (when saving is on) saves each NFS-e as
  // "-nfse.xml" in the NFS-e folder, and writes Msg, aMsg and the receipt data; true when the
  // provider's success rule holds.
  bool ExtrairNotasRetorno();
  // The RPS a query asked for by its identification (number and series), to which the reply's
  // notes are held: a note of another RPS is reported and never taken, whatever the list holds.
  // None by default (a send's notes are held to the RPS it sent).
  virtual const TIdentificacaoRps* RpsPedido() const { return nullptr; }
  // The provider's NFS-e template (ConfigGeral.RetornoNFSe) around one NFS-e.
  std::string GerarRetornoNFSe(const std::string& ARetNFSe);
  // The NFS-e document of the Equiplano and EL layouts, made of the signed RPS and the NFS-e
  // data the reply returned.
  std::string MontarXmlNFSeEquiplano(const std::string& ARPS, const std::string& AXML);
  // IPM's: the note sent with the city's number, series, time and code in its "nf".
  std::string MontarXmlNFSeIPM(const std::string& ARPS, const TNFSe& ANota);
  // The note's document named and (when saving is on) saved in the NFS-e folder. `ASemOEnviado`: the
  // document of a layout whose note is made of the RPS sent, built without it (a query that loaded
  // no RPS): a file already keeping that note is kept as it is, and is the note's document.
  void GuardarNFSeRetornada(NotaFiscal& ANotaFiscal, const TNFSe& ARetornada, const std::string& ADocumento,
                            bool ASemOEnviado = false);
  std::string MontarXmlNFSeEL(const std::string& ARPS, const std::string& AXML);
  // DSF's note (Siat's too): a "Nota" of the number, verification code and batch the city gave,
  // followed by the RPS sent (taker, items, values), as DSF's own note carries them; the batch
  // query gives keys only.
  std::string MontarXmlNFSeDSF(const std::string& ARPS, const TNFSe& ANota);
  // e-Governe's note: an "Nfse" of the number, authenticator and link the city gave and the time
  // its answer came (the answer carries no date), the provider of the RPS sent (`AEnviada`: the
  // layout names it by its access key alone, so neither the note sent nor the answer carries it),
  // followed by the note sent, its prefixes and the issuer's access key dropped.
  std::string MontarXmlNFSeEGoverne(const std::string& ARPS, const TNFSe& AEnviada, const TNFSe& ANota);
  // WebFisco's note: an "Nfse" of what the city answered for it (its "nfe..." elements, the status
  // left out) followed by the "EnvNfe" sent, its access data and element types left out.
  std::string MontarXmlNFSeWebFisco(const std::string& ARPS, const std::string& AItem);
  // SigISS's note: its "DadosNota" (the group its note query answers with) of the number,
  // authenticity code and link the city gave and the data of the note sent (the answer carries no
  // date: the time it came), never the login the RPS carries.
  std::string MontarXmlNFSeSigIss(const TNFSe& ANota, const TNFSe& AVolta);
  // Governa's note: an "Nfse" of the elements its note carries, of the number and verification
  // code the city gave the RPS and the data of the note sent (amounts with the layout's comma, the
  // date of the RPS), never the issuer's access key.
  std::string MontarXmlNFSeGoverna(const TNFSe& ANota);

  TOrvoNFSeDono& Componente() const { return *static_cast<TOrvoNFSeDono*>(FPDFeOwner); }

  TConfiguracoesNFSe* FPConfiguracoesNFSe;
  // The note list the service sends and merges the returned NFS-e into (not owned): the
  // component's, unless the service was given another.
  TNotasFiscais* FNotasFiscais;
  TnfseProvedor FProvedor = proNenhum;
  TStatusOrvoNFSe FPStatus = stNFSeIdle;
  TLayOutNFSe FPLayout = LayNfseRecepcaoLote;
  std::string FNameSpaceDad, FNameSpaceCab;
  std::string FURI, FURISig, FURIRef;
  std::string FTagI, FTagF;
  std::string FDadosSenha, FDadosEnvelope, FaMsg;
  std::string FSeparador;
  std::string FPrefixo2, FPrefixo3, FPrefixo4;
  std::string FNameSpace, FDefTipos, FCabecalho, FxsdServico, FVersaoXML;
  TVersaoNFSe FVersaoNFSe = ve100;
  std::string FxSignatureNode, FxDSIGNSLote, FxIdSignature;
  std::string FHashIdent;
  std::string FTagGrupo, FTagElemento, FDocElemento, FInfElemento;
  std::string FIDLote;
  bool FCabecalhoStr = false, FDadosStr = false;
  std::string FvNotas, FXML_NFSe, FProtocolo;
  rtl::TDateTime FDataRecebimento = 0;
  std::unique_ptr<TNFSeG> FGerarDadosMsg;
  std::unique_ptr<TRetornoNFSe> FRetornoNFSe;
  bool FLoteNaoProc = false;
  std::string FNameSpaceCan, FIntegridade;
  std::string FCodigoMsg, FFalhaLeitura;
  // The verification code the request asked by (Giap's RPS query), set by each request it
  // belongs to; the reply's reader compares the code its note names with it.
  std::string FCodigoVerificacaoPedido;
  // A message of the reply added to Msg: its text and correction, its code kept as CodigoMsg when
  // it is the first.
  // The failure of a reply that told nothing the service could take: "Nenhum retorno reconhecido
  // na resposta do webservice", why (the reader's failure, or no receipt, situation or note in a
  // whole document) and the start of what came back.
  std::string MsgSemRetorno() const;
  void AcrescentarMsg(const std::string& ACodigo, const std::string& AMensagem, const std::string& ACorrecao);

 private:
  // The credential values this exchange put into its request, as they stand there, for
  // masking the saved copies; Clear forgets them.
  std::vector<std::string> FSegredosDadosSenha;
  // A batch receipt of this exchange was not read to its end.
  bool FReciboIncompleto = false;
  std::string MascararSegredos(const std::string& Texto) const;
  void ProtegerArquivoSalvo(const std::string& Nome) const;
};

}  // namespace orvo::nfse_legacy
