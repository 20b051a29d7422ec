// nfse_legacy/notas/pnfs_notas_fiscais.h — the note list of the older NFS-e component: the RPS it
// is about to send and the NFS-e it has read back. Each note owns its model, the RPS writer
// facade and the reader bound to that model; it generates its RPS with the municipality's
// provider settings, signs it with the provider's element names, saves it as "<id>-rps.xml",
// reads an RPS or NFS-e text back, prints through the component's DANFSe and mails itself.
//
// Certificate check before signing: the document's CNPJ is compared with the certificate's only
// when a store certificate is chosen by its serial number and the environment is production.
// With certificate files (the case on this system) the serial number is empty and the check never
// runs; the facade still signs with the file's key.
//
// Saved and mailed RPS may carry the provider's credentials (passwords, keys some layouts
// require): the files are written readable by their owner only, and their text is never logged.
#pragma once
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base.h"
#include "nfse_legacy/codes/pnfs_tipos.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse_legacy {

struct TNFSe;
class TNFSeW;
class TNFSeR;
class TOrvoNFSeDono;
class TConfiguracoesNFSe;
class TNotasFiscais;

// The element names one RPS is signed with: the element that receives the signature, the signed
// element and the name of the attribute holding the reference identifier.
struct TNomesAssinaturaRps {
  std::string docElement;
  std::string infElement;
  std::string IdAttr;
};

// The names for the component's configured provider, version and signing settings.
TNomesAssinaturaRps NomesAssinaturaRps(const TConfiguracoesNFSe& AConfiguracoes);

// The configured rewrite of the five empty XML-DSig elements of the SHA-1 / Canonical XML 1.0
// forms into self-closing elements (Remover.TagTransform); the text unchanged when it is off.
std::string TransformarTagsAssinatura(const TConfiguracoesNFSe& AConfiguracoes, const std::string& AXML);

// The text the SP layout signs for an RPS (12 fixed-width parts), before its code-page conversion.
std::string TextoAssinaturaRpsSP(const TNFSe& ANFSe);

class NotaFiscal {
 public:
  explicit NotaFiscal(TNotasFiscais& AOwner);
  ~NotaFiscal();
  // A note owns its model, writer and reader: it is neither copied nor moved.
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  TNFSe& NFSe() const { return *FNFSe; }

  // Generates the RPS with the provider settings of the component as they stand now and returns
  // it; XMLAssinado is emptied and Alertas holds the writer's alerts, one per line.
  std::string GerarXML();
  // Generates, signs when Assina (else keeps the UTF-8 text), rewrites the signature elements
  // when configured and saves when Arquivos.Salvar is on and SalvarApenasNFSeProcessadas off.
  // DeclaracoesEmVolta (" xmlns:p=\"...\"" attributes) are the namespace declarations the RPS will
  // have in scope where the city verifies it, inside its batch: the RPS is signed with them around
  // it, so its digest (inclusive canonicalisation takes declarations in scope) holds there.
  void Assinar(bool Assina, const std::string& DeclaracoesEmVolta = "");
  // The SP-layout RPS signature: RSA-SHA1 of TextoAssinaturaRpsSP in Windows-1252 with the
  // certificate's key, Base64, into NFSe.Assinatura.
  void CalcularAssinaturaRPS();
  // Reads an RPS or NFS-e text into the model with the layout of the document's own municipality
  // (the configured provider's where the document names none); the reader's verdict: false when it
  // recognised nothing (its exceptions pass through).
  bool LerXML(const std::string& AXML);
  // Saves XMLOriginal (generated first when empty) to NomeArqRps, named from the arguments.
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  // XMLOriginal (generated first when empty) in Windows-1252, replacing the stream's content.
  bool GravarStream(std::string& AStream);
  bool VerificarAssinatura() { return true; }
  // No business rule is defined for these notes: true, ErroRegrasdeNegocios emptied.
  bool ValidarRegrasdeNegocios();
  // Through the component's DANFSe; "Componente DANFSE não associado." without one.
  void Imprimir();
  void ImprimirPDF();
  // Mails the note's XML as "<id>-nfse.xml", with the DANFSe's PDF when EnviaPDF and a DANFSe is
  // linked; the PDF is deleted afterwards unless ManterPDFSalvo.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem = nullptr,
                   bool EnviaPDF = true, const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* Anexos = nullptr, const rtl::TStringList* sReplyTo = nullptr,
                   bool ManterPDFSalvo = true);

  // The component's NomeArquivoRps + "-rps.xml" (issuer, municipality, number, series); "ID
  // Inválido. Impossível Salvar XML" when the RPS has no number.
  std::string CalcularNomeArquivo();
  // The RPS folder for the note's issue date (Arquivos.EmissaoPathNFSe) or today, ending in "/".
  std::string CalcularPathArquivo();
  std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = "", std::string PathArquivo = "");

  const std::string& XMLOriginal() const { return FXMLOriginal; }
  // Stores the text; XMLAssinado follows it when it holds a signature, else is emptied.
  void SetXMLOriginal(const std::string& AValue);
  const std::string& XMLAssinado() const { return FXMLAssinado; }
  const std::string& Alertas() const { return FAlertas; }
  const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
  // Reading gives XMLOriginal; writing reads the text into the note as LerXML does.
  const std::string& XML() const { return FXMLOriginal; }
  void SetXML(const std::string& AValue) { LerXML(AValue); }
  bool Processada() const { return true; }
  std::string Msg() const { return ""; }

  std::string XMLNFSe;
  std::string NomeArq;
  std::string NomeArqRps;
  // The RPS file of the note already issued for this RPS when this send's RPS went beside it
  // (into NomeArqRps); empty when the RPS took its own name.
  std::string NomeArqRpsDeNotaEmitida;
  // The file of another note of the same name when this note's NFS-e went beside it (into
  // NomeArq); empty when it took its own name.
  std::string NomeArqDeOutraNota;
  bool Confirmada = false;

 private:
  TOrvoNFSeDono& Componente() const;
  void ImprimirComo(bool pdf);
  // NomeArqRps moved beside the file when that holds the RPS of a note already issued.
  void DesviarRpsDeNotaEmitida();
  // The RPS text saved under NomeArqRps (without the issuer's password, declaring the namespaces
  // its prefixes name as the provider's envelopes declare them), readable by its owner only;
  // true when written.
  bool GravarArquivoRps(const std::string& ARps);

  TNotasFiscais& FOwner;
  std::unique_ptr<TNFSe> FNFSe;
  std::unique_ptr<TNFSeW> FNFSeW;
  std::unique_ptr<TNFSeR> FNFSeR;
  std::string FXMLOriginal, FXMLAssinado, FAlertas, FErroRegrasdeNegocios;
};

class TNotasFiscais {
 public:
  // "AOwner deve ser do tipo TOrvoNFSe" when the owner is not the older NFS-e component.
  explicit TNotasFiscais(foundation::TOrvoComponent* AOwner);
  ~TNotasFiscais();
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  NotaFiscal& Add();
  NotaFiscal& Insert(int Index);
  // The note at the position; rtl::EListError outside 0 .. Count - 1.
  NotaFiscal& Items(int Index) const;
  NotaFiscal& operator[](int Index) const { return Items(Index); }
  int Count() const { return static_cast<int>(FNotas.size()); }
  void Clear() { FNotas.clear(); }
  std::string GetNamePath() const { return "NotaFiscal"; }

  // Every note in order: the SP-layout signature first for proSP and proNotaBlu, then
  // NotaFiscal::Assinar.
  void Assinar(bool Assina);
  void GerarNFSe();
  bool VerificarAssinatura(std::string& Erros) {
    Erros.clear();
    return true;
  }
  bool ValidarRegrasdeNegocios(std::string& Erros);
  // Prints, or makes the PDF of, every note through the DANFSe.
  void Imprimir();
  void ImprimirPDF();
  // Saves every note, stopping at the first that is not saved. With a file name given and more
  // than one note every note would overwrite the one before: refused, naming the file.
  bool GravarXML(const std::string& PathNomeArquivo = "");

  // ---- Whole messages ---------------------------------------------------------------------
  // The batch in UTF-8 with its declaration, kept in XMLLoteOriginal; with Assina, signed (and
  // the signature elements rewritten when configured) into XMLLoteAssinado and returned.
  std::string AssinarLote(const std::string& XMLLote, const std::string& docElemento, const std::string& infElemento,
                          bool Assina, const std::string& SignatureNode = "",
                          const std::string& SelectionNamespaces = "", const std::string& IdSignature = "");
  // The same for any other message, keeping nothing; an empty text stays empty.
  std::string AssinarXML(const std::string& AXML, const std::string& docElemento, const std::string& infElemento,
                         bool Assina, const std::string& SignatureNode = "",
                         const std::string& SelectionNamespaces = "", const std::string& IdSignature = "");
  // Raises EOrvoNFSeException when the batch does not follow the schema file: the short text
  // (batch number and alerts), or with Geral.ExibirErroSchema the text with the schema's messages.
  void ValidarLote(const std::string& XMLLote, const std::string& NomeArqSchema);

  // ---- Loading ---------------------------------------------------------------------------
  // Each RPS or NFS-e the text holds becomes a note read with LerXML (an RPS note generated
  // too with AGerarNFSe, once read). True only when the reader recognised a document of this text:
  // a text of none, or of documents no layout reader takes, is false (its notes stay, unread).
  bool LoadFromString(const std::string& AXMLString, bool AGerarNFSe = false);
  // The file's bytes as text (UTF-8 when well-formed, else Windows-1252); the notes added
  // record the file in NomeArqRps for an "-rps.xml" file, else in NomeArq. rtl::EFOpenError
  // when the file cannot be read.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFSe = false);
  // The stream's whole content, from its start; no file name recorded.
  bool LoadFromStream(std::istream& AStream, bool AGerarNFSe = false);

  // Where the current document of `texto` ends: the position where its closing tag starts and
  // that tag's length, or no position.
  struct TFimDocumento {
    size_t Posicao = std::string::npos;
    size_t Tamanho = 0;
    bool Achou() const { return Posicao != std::string::npos; }
    // Just past the closing tag.
    size_t Fim() const { return Posicao + Tamanho; }
  };
  // The first of the NFS-e closing tags, in their fixed order, found anywhere in the text.
  static TFimDocumento PosicaoFimNFSe(std::string_view texto);
  // "</NfseCancelamento>", else "</CancelamentoNfse>".
  static TFimDocumento PosicaoFimCancelamento(std::string_view texto);
  // The RPS end for the version and provider: Agili's by its declaration element (the first
  // "</DeclaracaoPrestacaoServico>", else the "</Rps>" after the first
  // "</InfDeclaracaoPrestacaoServico>"), the second "</Rps>" for 2.00, the batch end first for
  // Governa, else the first of "</Rps>", "</RPS>", "</rps>".
  static TFimDocumento PosicaoFimRps(std::string_view texto, TVersaoNFSe Versao, TnfseProvedor Provedor);

  TOrvoNFSeDono& OrvoNFSe() const { return FOrvoNFSe; }
  TConfiguracoesNFSe& Configuracoes() const;
  // The batch texts and the validation errors of the whole message.
  std::string XMLLoteOriginal, XMLLoteAssinado;
  const std::string& ErroValidacao() const { return FErroValidacao; }
  const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  const std::string& Alertas() const { return FAlertas; }

  bool Transacao = false;
  std::string NumeroLote;

 private:
  void VerificarDANFSE() const;

  TOrvoNFSeDono& FOrvoNFSe;
  std::vector<std::unique_ptr<NotaFiscal>> FNotas;
  std::string FErroValidacao, FErroValidacaoCompleto, FAlertas;
};

}  // namespace orvo::nfse_legacy
