// cte/conhecimentos.h — the CT-e component's document list (TConhecimentos) and one document of it
// (Conhecimento): the CT-e, CT-e OS, GTV-e or simplified CT-e model with its XML writer and
// reader and its INI reader and writer, its texts (the last generated or loaded XML, the signed
// XML), the file it came from or went to, and its findings. A document goes through: filled
// (from XML, from the INI form or field by field) → GerarXML → Assinar → Validar → sent →
// printed, mailed, saved.
//
// Texts: XMLOriginal always holds a document that declares UTF-8; XMLAssinado holds the same
// text when it carries a signature ("<signature" in any case), else nothing (reading it signs
// first).
#pragma once
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "cte/config/cte_configuracoes.h"
#include "dfe/dfe_documentos_base.h"
#include "foundation/base.h"
#include "platform/rtl/string_list.h"

namespace orvo::cte {

class TCTe;
class TCTeXmlWriter;
class TCTeXmlReader;
class TCTeIniReader;
class TCTeIniWriter;
class TOrvoCTe;
class TConhecimentos;

class Conhecimento : public dfe::TDocumentoDFeComum<Conhecimento> {
 public:
  // A new document preset from the component's configuration (model, layout version,
  // environment, emission form) and its printer's print type.
  explicit Conhecimento(TConhecimentos& Collection);
  ~Conhecimento();
  Conhecimento(const Conhecimento&) = delete;
  Conhecimento& operator=(const Conhecimento&) = delete;

  TCTe& CTe() { return *FCTe; }
  const TCTe& CTe() const { return *FCTe; }

  // ---- Texts ------------------------------------------------------------------------------
  // Loads the document from the text (LerXML).
  void SetXML(const std::string& AValue) { LerXML(AValue); }
  void SetXMLAssinado(const std::string& AValue) { FXMLAssinado = AValue; }
  const std::string& NomeArqPDF() const { return FNomeArqPDF; }
  void SetNomeArqPDF(const std::string& AValue) { FNomeArqPDF = AValue; }

  // ---- Values of the processed document ------------------------------------------------------
  int cStat() const;
  bool Confirmado() const;
  bool Processado() const;
  bool Cancelado() const;
  std::string Msg() const;
  // The digits of infCTe's Id (the access key).
  std::string NumID() const;

  // ---- Operations ---------------------------------------------------------------------------
  // Stores the text through XMLOriginal and reads it into the model; true. The reader's errors
  // pass.
  bool LerXML(const std::string& AXML);
  // Fills the document from the INI form (the text, or the name of a file holding it) with the
  // configured layout version, environment and emission form as defaults; the component's model
  // setting follows the model loaded; then the XML is generated. The form's errors pass.
  bool LerArqIni(const std::string& AIniString);
  // The document as the INI form; raises when its Id is not a valid access key.
  std::string GerarCTeIni() const;
  // Writes the official XML with the configured writer options; when the key changed and the
  // document has a file name, the name follows the new key in the same folder.
  std::string GerarXML();
  // Checks the certificate against the issuer (unless a handler runs before signing), signs over
  // infCte, sets the QR code and writes the text again (the supplement lies outside the signed
  // element), saves when asked.
  void Assinar();
  // The transport-mode group and then the document against their schemas; raises
  // EOrvoCTeException with the short or the complete error.
  void Validar();
  // Signature check; false with the error in ErroValidacao.
  bool VerificarAssinatura();
  // The authority's business rules checked locally; the findings in ErroRegrasdeNegocios.
  bool ValidarRegrasdeNegocios();
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  // The XML (generated when not yet) into the memory stream; true.
  bool GravarStream(std::string& AStream);
  // The file name: NumID + "-cte.xml" for an empty name; a name with its own folder as it is;
  // else in the given folder, or in the document folder of the configuration.
  std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = "", std::string PathArquivo = "");

  // ---- Printing and mail ----------------------------------------------------------------------
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);
  // Mails the XML (as "<key>-cte.xml") and, with EnviaPDF and a printer, the PDF (deleted
  // afterwards unless ManterPDFSalvo, also when the sending fails).
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem = nullptr,
                   bool EnviaPDF = true, const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* Anexos = nullptr, const rtl::TStringList* sReplyTo = nullptr,
                   bool ManterPDFSalvo = true, const rtl::TStringList* sBCC = nullptr);

 private:
  TOrvoCTe& Componente() const;
  TConfiguracoesCTe& Configuracoes() const;
  // The signed text if any, else the original.
  const std::string& TextoParaConferir() const;
  // Takes the writer's document as the text, the file name after a changed key and the alerts.
  std::string TomarXMLDoEscritor(const std::string& idAnterior);
  // The document element of the document's kind ("CTe", "GTVe", "CTeOS", "CTeSimp").
  std::string ElementoDoDocumento() const;

  TConhecimentos& FColecao;
  std::unique_ptr<TCTe> FCTe;
  std::unique_ptr<TCTeXmlWriter> FCTeW;
  std::unique_ptr<TCTeXmlReader> FCTeR;
  std::unique_ptr<TCTeIniReader> FCTeIniR;
  std::unique_ptr<TCTeIniWriter> FCTeIniW;
  std::string FNomeArqPDF;
};

class TConhecimentos : public dfe::TListaDocumentosDFe<Conhecimento, TConhecimentos> {
 public:
  // The owner must be the CT-e component: "AOwner deve ser do tipo TOrvoCTe" otherwise.
  explicit TConhecimentos(foundation::TOrvoComponent* AOwner);
  ~TConhecimentos();
  TConhecimentos(const TConhecimentos&) = delete;
  TConhecimentos& operator=(const TConhecimentos&) = delete;

  TOrvoCTe& OrvoCTe() const { return *FOrvoCTe; }
  const char* NamePath() const { return "Conhecimento"; }

  void GerarCTe();
  void Assinar();
  void Validar();
  // True when every document's signature checks; the failures' texts in Erros ("Nenhum CTe
  // carregado" for an empty list, false).
  bool VerificarAssinatura(std::string& Erros);
  // True when every document passes the business rules; each failing document's findings in
  // Erros.
  bool ValidarRegrasdeNegocios(std::string& Erros);

  // Every document of the list through the linked printer.
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);

  // Loading: the file's or stream's bytes, or a text, split into its documents of one kind;
  // true when the list is not empty afterwards.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe = false);
  bool LoadFromStream(std::istream& AStream, bool AGerarCTe = false);
  bool LoadFromString(const std::string& AXMLString, bool AGerarCTe = false);
  // Adds one document read from the INI form; true when the list is not empty afterwards. A
  // form that fails leaves no half-filled document behind.
  bool LoadFromIni(const std::string& AIniString);
  // The first document's INI form; empty for an empty list.
  std::string GerarIni() const;

  // Saves each document into the folder and under the name of the argument (each document's
  // default name for an empty name part); true while every save succeeds.
  bool GravarXML(const std::string& APathNomeArquivo = "");

 private:
  void VerificarDACTE() const;

  TOrvoCTe* FOrvoCTe;
};

}  // namespace orvo::cte
