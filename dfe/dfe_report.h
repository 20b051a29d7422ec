// dfe/dfe_report.h — the settings every printed or PDF fiscal document shares (printer,
// copies, preview, PDF folder and file name, logo, footer texts, margins, scale) and the
// number formatting of quantities, unit values and rates that the report forms use. The
// printers of every document family derive from TOrvoDFeReport; it prints nothing itself.
//
// Folders follow the host's separator: the PDF folder always ends with "/".
#pragma once
#include <memory>
#include <string>

#include "foundation/base.h"

namespace orvo::dfe {

enum class TDetFormato : std::uint8_t { tdetInteger, tdetMascara };

// Decimal places and masks of the printed quantities, unit values and rates. With
// tdetInteger the masks are built from the counts; with tdetMascara the mask texts are used.
class TCasasDecimais : public foundation::TOrvoComponent {
 public:
  explicit TCasasDecimais(foundation::TOrvoComponent* AOwner);

  TDetFormato Formato = TDetFormato::tdetInteger;
  std::string MaskqCom = ",0.00";
  std::string MaskvUnCom = ",0.00";
  std::string MaskAliquota = ",0.00";

  // Decimals of quantities, clamped to 0..4.
  int qCom() const { return FqCom; }
  void SetqCom(int AValue);
  // Decimals of unit values, clamped to 0..10.
  int vUnCom() const { return FvUnCom; }
  void SetvUnCom(int AValue);
  // Decimals of rates, clamped to 0..4.
  int Aliquota() const { return FAliquota; }
  void SetAliquota(int AValue);

 private:
  int FqCom = 2;
  int FvUnCom = 2;
  int FAliquota = 2;
};

// Placement of an expanded logo; the report forms apply the box when any side is set.
class TExpandeLogoMarcaConfig : public foundation::TOrvoComponent {
 public:
  explicit TExpandeLogoMarcaConfig(foundation::TOrvoComponent* AOwner);

  int Altura = 0;
  int Esquerda = 0;
  int Topo = 0;
  int Largura = 0;
  bool Dimensionar = false;  // keep the proportions
  bool Esticar = true;       // stretch to the box
};

class TOrvoDFeReport : public foundation::TOrvoComponent {
 public:
  explicit TOrvoDFeReport(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoDFeReport() override;

  std::string Impressora;  // empty: the default printer
  bool MostraPreview = true;
  bool MostraSetup = false;
  bool MostraStatus = true;
  bool UsaSeparadorPathPDF = false;  // the PDF folder goes through MontarPastaPDF
  std::string Logo;                  // a file name, or the picture data itself
  std::string Sistema = "Projeto Orvo - www.vestrel.com.br";
  std::string Usuario;
  std::string Site;
  std::string Email;
  double MargemInferior = 8;
  double MargemSuperior = 8;
  double MargemEsquerda = 6;
  double MargemDireita = 5.1;
  bool ExpandeLogoMarca = false;
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;
  bool FormularioContinuo = false;
  // The program folder the owner works in (with or without its trailing "/"): where a bare
  // PDF name and the default PDF folder go. Empty: the folder of the program's file.
  std::string PastaPrograma;

  // Position of the document, and of the event, that a report form prints on its own.
  int FIndexImpressaoIndividual = 0;
  int FIndexImpressaoEventosIndividual = 0;

  TCasasDecimais& CasasDecimais() const { return *FCasasDecimais; }
  TExpandeLogoMarcaConfig& ExpandeLogoMarcaConfig() const { return *FExpandeLogoMarcaConfig; }

  // A negative count is ignored.
  int NumCopias() const { return FNumCopias; }
  void SetNumCopias(int AValue);

  // The program folder with its trailing "/": PastaPrograma, or the program file's folder.
  std::string PastaDoProgramaDoRelatorio() const;
  // The PDF folder: the stored one trimmed, or "<program folder>/pdf/" when empty; with
  // UsaSeparadorPathPDF passed through MontarPastaPDF, always ending with "/".
  std::string PathPDF();
  // A value naming a file (it has an extension) gives its name to NomeDocumento and keeps
  // only its folder; an empty folder leaves the stored one.
  void SetPathPDF(const std::string& AValue);

  // The PDF file name. A value with a folder moves that folder to PathPDF; a name without an
  // extension gets ".pdf"; an empty name leaves the stored one.
  const std::string& NomeDocumento() const { return FNomeDocumento; }
  void SetNomeDocumento(const std::string& AValue);
  // Forgets the PDF file name (which an empty value cannot): the next PDF takes its default
  // name again.
  void LimparNomeDocumento() { FNomeDocumento.clear(); }

  // Full name of the last PDF file a report form wrote.
  const std::string& ArquivoPDFGerado() const { return FArquivoPDF; }

  // The PDF folder for the document at hand; this base returns it unchanged.
  virtual std::string MontarPastaPDF(const std::string& APasta);
  // A quantity with a fraction, or any when forced, through the quantity mask; otherwise the
  // plain regional conversion ("3").
  virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais = false);
  // Always through the unit-value mask.
  virtual std::string FormatarValorUnitario(double dValor);
  // Always through the rate mask.
  virtual std::string FormatarAliquota(double dValor);

 protected:
  // Report forms record here the PDF file they wrote.
  void SetArquivoPDF(const std::string& AValue) { FArquivoPDF = AValue; }

 private:
  std::string FPathPDF;
  std::string FNomeDocumento;
  std::string FArquivoPDF;
  int FNumCopias = 1;
  std::unique_ptr<TCasasDecimais> FCasasDecimais;
  std::unique_ptr<TExpandeLogoMarcaConfig> FExpandeLogoMarcaConfig;
};

}  // namespace orvo::dfe
