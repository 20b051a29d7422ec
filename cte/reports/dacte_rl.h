// cte/reports/dacte_rl.h — the base of every DACTE form: the report and its PDF filter, the CT-e
// and the printer it prints for, the rows of the documents of origin, and the two ways a DACTE
// leaves the program: several CT-e printed (or previewed) as one job, each numbered from page 1,
// or one CT-e written as a PDF file or PDF bytes.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "reports/common/dfe_report_fortes.h"
#include "reports/common/formulario_rl.h"

namespace orvo::cte {

class TCTe;
class TOrvoCTeDACTeRL;

// One row of the documents of origin: two documents side by side.
struct TLinhaDocumentos {
  std::string TIPO_1;       // document type caption, left column (15 characters)
  std::string CNPJCPF_1;    // issuer CNPJ/CPF or access key, left column (70)
  std::string DOCUMENTO_1;  // series/number text, left column (43)
  std::string TIPO_2;
  std::string CNPJCPF_2;
  std::string DOCUMENTO_2;
};

// The PDF information of a CT-e's printouts: the title "DACTE - Conhecimento nº <number>" and
// the keywords (number, issue date, recipient and its CNPJ).
report::DocumentInfo InformacoesDoCTe(const TCTe& ACTe);

class TfrmDACTeRL {
 public:
  TfrmDACTeRL();
  virtual ~TfrmDACTeRL();
  TfrmDACTeRL(const TfrmDACTeRL&) = delete;
  TfrmDACTeRL& operator=(const TfrmDACTeRL&) = delete;

  reports::TRLReport RLCTe;
  reports::TRLPDFFilter RLPDFFilter1;
  const TCTe* fpCTe = nullptr;
  TOrvoCTeDACTeRL* fpDACTe = nullptr;
  // The rows of the documents of origin, filled by the layout when its report starts.
  std::vector<TLinhaDocumentos> cdsDocumentos;
  // The form's page count, for a layout that prints it in its own page label.
  int fpTotalPages = 0;

  // Empties the rows of the documents of origin.
  void CriarDataSetDocumentos();
  // With AlterarEscalaPadrao, the whole form scaled from 96 dpi to NovaEscala.
  void AjustarEscala();
  // The PDF title "DACTE - Conhecimento nº <number>" and the keywords.
  void AjustarInfoPDF();
  // The stub's summary line: issuer, issue date, taker and the value to receive.
  std::string TextoResumoCanhoto() const;

  using Fabrica = std::function<std::unique_ptr<TfrmDACTeRL>()>;
  // Every CT-e in one job of forms `criar` makes, each numbered from page 1; the printer's
  // margins shape the first. A preview (MostraPreview) is a PDF in the preview folder. Nothing
  // for an empty list.
  static void Imprimir(TOrvoCTeDACTeRL& ADACTe, const std::vector<const TCTe*>& ACTes, const Fabrica& criar);
  // One CT-e into a PDF file at the printer's margins.
  static void SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const TCTe& ACTe, const std::string& AFile, const Fabrica& criar);
  // One CT-e's PDF bytes appended to AStream, at the form's own margins.
  static void SalvarPDF(TOrvoCTeDACTeRL& ADACTe, const TCTe& ACTe, std::string& AStream, const Fabrica& criar);

 protected:
  // Multiplies the form's geometry and font sizes.
  virtual void Escalar(double fator) = 0;
  // Called once the form's margins are final, right before it is laid out for printing: a
  // layout whose page label shows the page count lays itself out once to count its pages.
  virtual void ContarPaginas() {}

 private:
  static std::unique_ptr<TfrmDACTeRL> CriarPara(TOrvoCTeDACTeRL& ADACTe, const TCTe& ACTe, const Fabrica& criar);
};

}  // namespace orvo::cte
