// boleto/reports/boleto_relatorio.h — TOrvoBoletoFCFortes, the printer of the bank slips: it lays
// the titles out in the report of the chosen layout (one slip per title, or the one title of
// IndiceImprimirIndividual) and prints, previews or writes them as PDF.
#pragma once
#include <string>

#include "boleto/reports/boleto_impressao.h"

namespace orvo::boleto {

class TOrvoBoletoFCFortes : public TOrvoBoletoFCClass {
 public:
  using TOrvoBoletoFCClass::TOrvoBoletoFCClass;
  using TOrvoBoletoFCClass::GerarPDF;

  // Without a filter: the preview (MostrarPreview) or the printer (PrinterName, NumCopias);
  // fiPDF: the PDF file NomeArquivo; fiHTML: one HTML page NomeArquivo holding every page as its
  // picture with its texts; fiJPG: one JPEG picture a page.
  void Imprimir() override;
  // The PDF bytes appended to AStream; a filter other than fiPDF raises "Impressão por Stream
  // apenas para o Filtro PDF.".
  void Imprimir(std::string* AStream) override;

 private:
  void ImprimirRelatorio(std::string* AStream);
};

}  // namespace orvo::boleto
