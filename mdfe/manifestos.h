// mdfe/manifestos.h — the MDF-e component's document list (TManifestos) and one manifest of it
// (TManifesto): the MDF-e model with its XML writer and reader and its INI reader and writer,
// its texts (the last generated or loaded XML, the signed XML), the file it came from or went
// to, and its findings. A manifest goes through: filled (from XML, from the INI form or field by
// field) → GerarXML → Assinar → Validar → sent → printed, mailed, saved.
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
#include "mdfe/config/mdfe_configuracoes.h"
#include "platform/rtl/string_list.h"

namespace orvo::mdfe {

class TMDFe;
class TMDFeXmlWriter;
class TMDFeXmlReader;
class TMDFeIniReader;
class TMDFeIniWriter;
class TOrvoMDFe;
class TManifestos;

class TManifesto : public dfe::TDocumentoDFeComum<TManifesto> {
 public:
  // A new manifest preset from the component's configuration (layout version, environment,
  // emission form): model 58, issued by "OrvoMDFe".
  explicit TManifesto(TManifestos& Collection);
  ~TManifesto();
  TManifesto(const TManifesto&) = delete;
  TManifesto& operator=(const TManifesto&) = delete;
  // Copies another manifest: its model, texts, name and findings.
  void Assign(const TManifesto& Source);

  TMDFe& MDFe() { return *FMDFe; }
  const TMDFe& MDFe() const { return *FMDFe; }

  // ---- Texts ------------------------------------------------------------------------------
  // Loads the manifest from the text (LerXML).
  void SetXML(const std::string& AValue) { LerXML(AValue); }

  // ---- Values of the processed manifest ------------------------------------------------------
  int cStat() const;
  bool Confirmado() const;
  bool Processado() const;
  bool Cancelado() const;
  std::string Msg() const;
  // The digits of infMDFe's Id (the access key).
  std::string NumID() const;

  // ---- Operations ---------------------------------------------------------------------------
  // Stores the text through XMLOriginal and reads it into the model; true.
  bool LerXML(const std::string& AXML);
  // Fills the manifest from the monitor's INI form (the text, or the name of a file holding
  // it) with the configured layout version, environment and emission form, and generates its
  // XML; every failure of the form is raised.
  bool LerArqIni(const std::string& AIniString);
  // The manifest as the monitor's INI form.
  std::string GerarMDFeIni() const;
  // Writes the official XML with the configured writer options; when the key changed and the
  // manifest has a file name, the name follows the new key in the same folder.
  std::string GerarXML();
  // Checks the certificate against the issuer (unless a handler runs before signing), signs
  // over infMDFe, fills the QR code and writes the document again with it; saves when asked.
  void Assinar();
  // The transport mode's group, then the MDFe element, against their schemas; raises
  // EOrvoMDFeException with the short or the complete error.
  void Validar();
  // Signature check; false with the error in ErroValidacao.
  bool VerificarAssinatura();
  // The authority's business rules checked locally; the findings in ErroRegrasdeNegocios.
  bool ValidarRegrasdeNegocios();
  bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
  // The XML (generated when not yet) into the memory stream as its UTF-8 bytes; true.
  bool GravarStream(std::string& AStream);
  // The file name: NumID + "-mdfe.xml" for an empty name; a name with its own folder as it
  // is; else in the given folder, or in the MDF-e folder of the configuration.
  std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = "", std::string PathArquivo = "");

  // ---- Printing and mail ----------------------------------------------------------------------
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);
  // Mails the XML ("<key>-mdfe.xml") and, with EnviaPDF and a linked printer, the DAMDFE's PDF,
  // which is deleted afterwards unless ManterPDFSalvo.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const rtl::TStringList* sMensagem = nullptr,
                   bool EnviaPDF = true, const rtl::TStringList* sCC = nullptr,
                   const rtl::TStringList* Anexos = nullptr, const rtl::TStringList* sReplyTo = nullptr,
                   bool ManterPDFSalvo = true, const rtl::TStringList* sBCC = nullptr);

 private:
  TOrvoMDFe& Componente() const;
  TConfiguracoesMDFe& Configuracoes() const;
  std::string CalcularNomeArquivo() const;
  std::string CalcularPathArquivo() const;
  void VerificarDAMDFE() const;
  // The signed text if any, else the original.
  const std::string& TextoParaConferir() const;
  // Takes the writer's document as the text, the file name after a changed key and the alerts.
  std::string TomarXMLDoEscritor(const std::string& idAnterior);
  // Records a failed validation and raises it.
  [[noreturn]] void FalharValidacao(const char* titulo, const std::string& erro);

  TManifestos& FColecao;
  std::unique_ptr<TMDFe> FMDFe;
  std::unique_ptr<TMDFeXmlWriter> FMDFeW;
  std::unique_ptr<TMDFeXmlReader> FMDFeR;
  std::unique_ptr<TMDFeIniReader> FMDFeIniR;
  std::unique_ptr<TMDFeIniWriter> FMDFeIniW;
};

class TManifestos : public dfe::TListaDocumentosDFe<TManifesto, TManifestos> {
 public:
  // The owner must be the MDF-e component: "AOwner deve ser do tipo TOrvoMDFe" otherwise.
  explicit TManifestos(foundation::TOrvoComponent* AOwner);
  ~TManifestos();
  TManifestos(const TManifestos&) = delete;
  TManifestos& operator=(const TManifestos&) = delete;

  TOrvoMDFe& OrvoMDFe() const { return *FOrvoMDFe; }
  const char* NamePath() const { return "Manifesto"; }

  // Copies the given manifest into the item at the index.
  void SetItem(int Index, const TManifesto& Value);
  int IndexOf(const TManifesto* Item) const { return FItens.IndexOf(Item); }

  void GerarMDFe();
  void Assinar();
  void Validar();
  // True when every manifest's signature checks; the failures' texts in Erros ("Nenhum MDFe
  // carregado" for an empty list, which fails).
  bool VerificarAssinatura(std::string& Erros);
  // True when every manifest passes the business rules; the failures' texts in Erros.
  bool ValidarRegrasdeNegocios(std::string& Erros);

  // Every manifest of the list through the linked printer.
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);

  // Loading: the file's or stream's bytes, or a text, split into its manifests; true when the
  // list is not empty afterwards.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarMDFe = false);
  bool LoadFromStream(std::istream& AStream, bool AGerarMDFe = false);
  bool LoadFromString(const std::string& AXMLString, bool AGerarMDFe = false);
  // Adds one manifest read from the INI form; true when the list is not empty afterwards. A form
  // that fails leaves no manifest behind.
  bool LoadFromIni(const std::string& AIniString);
  // The first manifest's INI form; empty for an empty list.
  std::string GerarIni() const;
  // Each manifest into the folder and under the name of the argument (each one's default name
  // for an empty name part); true while every save succeeds.
  bool GravarXML(const std::string& PathNomeArquivo = "");

 private:
  void VerificarDAMDFE() const;

  TOrvoMDFe* FOrvoMDFe;
};

}  // namespace orvo::mdfe
