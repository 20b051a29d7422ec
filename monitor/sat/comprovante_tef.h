// monitor/sat/comprovante_tef.h — the card-payment voucher printed from the TEF-dial payment
// manager's response file: a roll 80 mm wide whose one band holds the voucher lines (field 029
// of the response, at most 17 lines of 45 characters) in a fixed-width bold type. The form
// reads the file itself, when it prints.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report.h"
#include "reports/common/dfe_report_fortes.h"

namespace orvo::monitor {

// The voucher lines of a response file's text: the lines of field 029 ("029-nnn = "..."") up to
// the line that begins "029-018", each without its double quotes and cut to its characters 11
// to 55 (the value after the field number, the sequence number and " = ").
std::vector<std::string> LinhasDoComprovanteTEF(std::string_view ATexto);

class TfrmTEF {
 public:
  // The form reads the response file named here; a missing file prints one empty line.
  explicit TfrmTEF(std::string AArquivoResposta);
  TfrmTEF(const TfrmTEF&) = delete;
  TfrmTEF& operator=(const TfrmTEF&) = delete;

  reports::TRLReport Comprovante;
  report::Band& rlbLinhas;
  report::Memo& msgTef;
  int fSeqProd = 0;  // records printed so far
  int fEOF = 0;      // the last record allowed: one voucher per print

  // The record loop: ends once fSeqProd is past fEOF.
  void ComprovanteDataRecord(int RecNo, bool& Eof, report::RecordAction& Action);
  // Fills the memo from the response file; a file that exists but cannot be read raises
  // rtl::EFOpenError.
  void rlbLinhasBeforePrint(report::Band& Sender, bool& PrintIt);

 private:
  std::string FArquivoResposta;
};

// The voucher of the response file printed twice on the named printer (an unknown name keeps
// the current printer), each copy a print job of its own.
void ImprimirComprovanteTEF(const std::string& AArquivoResposta, const std::string& AImpressora);

}  // namespace orvo::monitor
