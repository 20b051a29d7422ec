// boleto/reports/boleto_impressao.h — TOrvoBoletoFCClass, the print settings of the bank slips:
// layout, output filter, output file name, logo folder, copies, margins, preview; the output
// names (one PDF for all titles, or one per title named by its document number) and the bank
// logo looked up in the logo folder. The concrete printer (boleto_relatorio.h) draws the forms.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "boleto/boleto.h"

namespace orvo::report {
class Image;
class Bitmap;
}

namespace orvo::boleto {

class TOrvoBoletoFCClass : public TOrvoBoletoImpressao {
 public:
  // Linked both ways with the component given.
  explicit TOrvoBoletoFCClass(TOrvoBoleto* AOrvoBoleto = nullptr) { SetOrvoBoleto(AOrvoBoleto); }
  ~TOrvoBoletoFCClass() override { SetOrvoBoleto(nullptr); }
  TOrvoBoletoFCClass(const TOrvoBoletoFCClass&) = delete;
  TOrvoBoletoFCClass& operator=(const TOrvoBoletoFCClass&) = delete;

  // The logo folder: trimmed, without a trailing separator; read while empty it becomes the
  // program folder's "Logos".
  std::string DirLogo();
  void SetDirLogo(const std::string& AValue);
  // The output file: trimmed; read, the full path (a bare name goes into the program folder, an
  // empty one reads as "boleto" there).
  std::string NomeArquivo();
  void SetNomeArquivo(const std::string& AValue);
  // A negative count is stored as 0.
  int NumCopias() const { return fNumCopias; }
  void SetNumCopias(int AValue) { fNumCopias = AValue < 0 ? 0 : AValue; }

  TOrvoBoletoFCFiltro Filtro = fiNenhum;
  TOrvoBolLayOut LayOut = lPadrao;
  bool MostrarPreview = true;
  bool MostrarProgresso = true;
  bool MostrarSetup = true;
  std::string PrinterName;
  // Given the logo image and the bank number, it loads the logo itself: no file is looked up.
  std::function<void(report::Image& PictureLogo, int NumeroBanco)> OnObterLogo;
  // Printed in a small label on every layout.
  std::string SoftwareHouse;
  // Kept only: no output of the forms protects a PDF with it.
  std::string PdfSenha;
  std::string TituloPreview;
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;
  // The title printed alone (its index in the list); -1 prints every title.
  int IndiceImprimirIndividual = -1;
  bool CalcularNomeArquivoPDFIndividual = true;
  // Millimetres; 0 keeps the layout's own margin.
  double MargemEsquerda = 0, MargemDireita = 0, MargemSuperior = 0, MargemInferior = 0;

  TOrvoBoleto* OrvoBoleto() const { return fOrvoBoleto; }
  // Unlinks the previous component (its print component cleared) and links both ways with the
  // new one.
  void SetOrvoBoleto(TOrvoBoleto* AValue);
  int IndiceIndividual() const override { return IndiceImprimirIndividual; }
  void SetIndiceIndividual(int AIndice) override { IndiceImprimirIndividual = AIndice; }
  void SoltarDoBoleto() override { fOrvoBoleto = nullptr; }

  // The bank's logo file: "<DirLogo>/<bank number, 3 digits>.png" when it exists, else the same
  // name with ".bmp".
  std::string ArquivoLogo();
  // The bank logo into the picture: through OnObterLogo when assigned, else from ArquivoLogo
  // when that file exists (a missing logo leaves the picture empty).
  void CarregaLogo(report::Image& PictureLogo, int NumeroBanco);
  // "Boleto - <bank> Ag:<agency>-<digit> Conta:<account>-<digit>".
  std::string TituloRelatorio();
  // The printed Aceite letter of a title ("S" or "N"), as the bank writes it.
  std::string Aceite(TOrvoTitulo& ATitulo);
  // The PDF of one title: the base name without its extension + "_" + the digits of the
  // title's document number + ".pdf" (the program folder + the digits + ".pdf" without a base).
  // Only digits come from the title, so its data never changes the folder written to.
  std::string NomeArquivoPDFIndividual(const std::string& ABase, int AIndice);

  // Base checks of printing: a linked component ("Componente não está associado a
  // OrvoBoleto") with titles ("Lista de Boletos está vazia").
  void Imprimir() override;
  // The same checks with a stream: "Stream não pode ser nulo" before the list.
  void Imprimir(std::string* AStream) override;
  // The PDF of every title (or of IndiceImprimirIndividual alone, under its individual name):
  // returns its full path. Filter, preview, setup and printer name are restored afterwards,
  // and in individual mode the file name too.
  std::string GerarPDF() override;
  std::string GerarPDF(int AIndex) override;
  // The PDF bytes appended to AStream.
  void GerarPDF(std::string& AStream) override;
  void GerarPDF(int AIndex, std::string& AStream) override;

  // One JPEG picture per page (quality 100, one pixel a report unit): NomeArquivo takes the
  // extension ".jpg" and the pages go to "<name without extension>001.jpeg", "...002.jpeg"...
  // Filter, preview, setup and printer name are restored afterwards.
  std::string GerarJPG() override;
  // The slips as one HTML page: NomeArquivo takes the extension ".html"; the same settings are
  // restored.
  std::string GerarHTML() override;

 protected:
  TOrvoBoleto& Componente();
  // The slips into NomeArquivo with the extension given, through the filter; the other settings
  // are restored.
  std::string GerarArquivo(TOrvoBoletoFCFiltro AFiltro, const std::string& AExtensao);

 private:
  TOrvoBoleto* fOrvoBoleto = nullptr;
  std::string fDirLogo;
  std::string fNomeArquivo;
  std::string fPathNomeArquivo;
  int fNumCopias = 1;
  // The logo file's picture, read once and kept while the file stays as it was (its name, time
  // and size): every slip of every run shows the same picture, decoded once and embedded once in
  // a PDF.
  std::string fLogoArquivo;
  int64_t fLogoHora = 0;
  uintmax_t fLogoTamanho = 0;
  std::shared_ptr<const report::Bitmap> fLogo;
};

}  // namespace orvo::boleto
