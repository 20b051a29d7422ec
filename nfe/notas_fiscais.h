// nfe/notas_fiscais.h — the NF-e component's document list (TNotasFiscais) and one document of
// it (NotaFiscal): the NF-e or NFC-e model with its XML writer and reader, its texts (the last
// generated or loaded XML, the signed XML), the file it came from or went to, and its findings.
// A document goes through: filled (from XML or field by field) → GerarXML → Assinar → Validar →
// sent → printed, mailed, saved.
//
// Texts: XMLOriginal always holds a document that declares UTF-8; XMLAssinado holds the same
// text when it carries a signature, else nothing (reading it signs first).
#pragma once
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "dfe/dfe_documentos_base.h"
#include "foundation/base.h"
#include "nfe/config/nfe_configuracoes.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfe {

class TNFe;
class TNFeXmlWriter;
class TNFeXmlReader;
class TNFeJSONReader;
class TNFeJSONWriter;
class TNFeIniReader;
class TNFeIniWriter;
class TOrvoNFe;
class TNotasFiscais;

class NotaFiscal : public dfe::TDocumentoDFeComum<NotaFiscal> {
 public:
  // A new document preset from the component's configuration (model, layout version,
  // environment, emission form) and its printer's print type.
  explicit NotaFiscal(TNotasFiscais& Collection);
  ~NotaFiscal();
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;
  // Copies another document: its model, texts, name and findings.
  void Assign(const NotaFiscal& Source);

  TNFe& NFe() { return *FNFe; }
  const TNFe& NFe() const { return *FNFe; }

  // ---- Texts ------------------------------------------------------------------------------
  const std::string& XML() const { return FXMLOriginal; }
  // Loads the document from the text (LerXML).
  void SetXML(const std::string& AValue) { LerXML(AValue); }
  void SetXMLAssinado(const std::string& AValue) { FXMLAssinado = AValue; }

  // ---- Values of the processed document ------------------------------------------------------
  int cStat() const;
  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;
  std::string Msg() const;
  // The digits of infNFe's Id (the access key).
  std::string NumID() const;

  // ---- Operations ---------------------------------------------------------------------------
  // Stores the text through XMLOriginal and reads it into the model; true.
  bool LerXML(const std::string& AXML);
  // Fills the document from its JSON form (the text, or the name of a file holding it) and
  // generates its XML; every failure of the form is raised.
  bool LerJSON(const std::string& AJSONString);
  // Fills the document from the monitor's INI form (the text, or the name of a file holding it)
  // with the configured layout version, environment and emission form as defaults, and generates
  // its XML; every failure of the form is raised.
  bool LerArqIni(const std::string& AIniString);
  // The document as its JSON form.
  std::string GerarJSON() const;
  // The document as the monitor's INI form; raises when its Id is not a valid access key.
  std::string GerarNFeIni() const;
  // Writes the official XML with the configured writer options; when the key changed and the
  // document has a file name, the name follows the new key in the same folder.
  std::string GerarXML();
  // Always empty.
  std::string GerarTXT() const { return {}; }
  // Checks the certificate against the issuer (unless a handler runs before signing), signs
  // over infNFe, fills the NFC-e QR code (and consultation page from 4.00), saves when asked.
  void Assinar();
  // Schema validation; raises EOrvoNFeException with the short or the complete error.
  void Validar();
  // Signature check; false with the error in ErroValidacao.
  bool VerificarAssinatura();
  // The authority's business rules checked locally, as of now in the component's time zone;
  // the findings in ErroRegrasdeNegocios.
  bool ValidarRegrasdeNegocios();
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  bool GravarTXT(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  // The XML (generated when not yet) into the memory stream; true.
  bool GravarStream(std::string& AStream);
  // The file name: NumID + "-nfe.xml" for an empty name; a name with its own folder as it is;
  // else in the given folder, or in the document folder of the configuration.
  std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = "", std::string PathArquivo = "");

  // ---- Printing and mail ----------------------------------------------------------------------
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem = nullptr,
                   bool EnviaPDF = true, const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* Anexos = nullptr, const rtl::TStringList* sReplyTo = nullptr,
                   bool ManterPDFSalvo = true, const rtl::TStringList* sBCC = nullptr);

 private:
  TOrvoNFe& Componente() const;
  TConfiguracoesNFe& Configuracoes() const;
  std::string CalcularNomeArquivo() const;
  std::string CalcularPathArquivo() const;
  // The printer, or "Componente DA" + model name + " não associado.".
  void VerificarDANFE() const;
  // The signed text if any, else the original.
  const std::string& TextoParaConferir() const;
  // Takes the writer's document as the text, the file name after a changed key and the alerts.
  std::string TomarXMLDoEscritor(const std::string& idAnterior);

  TNotasFiscais& FColecao;
  std::unique_ptr<TNFe> FNFe;
  std::unique_ptr<TNFeXmlWriter> FNFeW;
  std::unique_ptr<TNFeXmlReader> FNFeR;
  std::unique_ptr<TNFeJSONReader> FNFeJSONR;
  std::unique_ptr<TNFeJSONWriter> FNFeJSONW;
  std::unique_ptr<TNFeIniReader> FNFeIniR;
  std::unique_ptr<TNFeIniWriter> FNFeIniW;
};

class TNotasFiscais : public dfe::TListaDocumentosDFe<NotaFiscal, TNotasFiscais> {
 public:
  // The owner must be the NF-e component: "AOwner deve ser do tipo TOrvoNFe" otherwise.
  explicit TNotasFiscais(foundation::TOrvoComponent* AOwner);
  ~TNotasFiscais();
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  TOrvoNFe& OrvoNFe() const { return *FOrvoNFe; }
  const char* NamePath() const { return "NotaFiscal"; }

  NotaFiscal* GetItem(int Index) const { return FItens.Items(Index); }
  // Copies the given document into the item at the index.
  void SetItem(int Index, const NotaFiscal& Value);
  int IndexOf(const NotaFiscal* Item) const { return FItens.IndexOf(Item); }

  void GerarNFe();
  void Assinar();
  void Validar();
  // True when every document's signature checks; the failures' texts in Erros.
  bool VerificarAssinatura(std::string& Erros);
  // True when every document passes the business rules; each distinct finding text once in Erros.
  bool ValidarRegrasdeNegocios(std::string& Erros);

  // Every document of the list through the linked printer; each first checks the link.
  void Imprimir();
  void ImprimirCancelado();
  void ImprimirResumido();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);
  void ImprimirResumidoPDF();
  bool ImprimirResumidoPDF(std::string& AStream);

  // Loading: the file's or stream's bytes, or a text, split into its documents, each added in
  // the order it stands (a bare document followed by its own processed file once, as the
  // processed one); true when the list is not empty afterwards. A document cut short or that
  // does not read raises EOrvoNFeException, and then none of the text's documents is added.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false);
  bool LoadFromStream(std::istream& AStream, bool AGerarNFe = false);
  bool LoadFromString(const std::string& AXMLString, bool AGerarNFe = false);
  // Adds one document read from the JSON form; true when the list is not empty afterwards.
  bool LoadFromJSON(const std::string& AJSONString);
  // Adds one document read from the INI form; true when the list is not empty afterwards.
  bool LoadFromIni(const std::string& AIniString);
  // The first document's JSON form; empty for an empty list.
  std::string GerarJSON() const;
  // The first document's INI form; empty for an empty list.
  std::string GerarIni() const;

  // Saving: each document into the folder and under the name of the argument (each document's
  // default name for an empty name part); true while every save succeeds.
  bool GravarXML(const std::string& APathNomeArquivo = "");
  bool GravarTXT(const std::string& APathNomeArquivo = "");

 private:
  void VerificarDANFE() const;

  TOrvoNFe* FOrvoNFe;
};

}  // namespace orvo::nfe
