#include "monitor/sat/comprovante_tef.h"

#include <filesystem>

#include "platform/report/graphics.h"
#include "platform/report/output.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "reports/common/formulario_rl.h"

namespace orvo::monitor {

namespace {

constexpr int kCopias = 2;

}  // namespace

std::vector<std::string> LinhasDoComprovanteTEF(std::string_view ATexto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio < ATexto.size()) {
    size_t fim = ATexto.find_first_of("\r\n", inicio);
    if (fim == std::string_view::npos) fim = ATexto.size();
    const std::string_view linha = ATexto.substr(inicio, fim - inicio);
    inicio = fim;
    if (inicio < ATexto.size() && ATexto[inicio] == '\r') ++inicio;
    if (inicio < ATexto.size() && ATexto[inicio] == '\n') ++inicio;
    if (linha.starts_with("029-018")) break;
    if (!linha.starts_with("029")) continue;
    std::string semAspas;
    for (char c : linha)
      if (c != '"') semAspas += c;
    linhas.push_back(rtl::Utf8Copy(semAspas, 11, 45));
  }
  return linhas;
}

TfrmTEF::TfrmTEF(std::string AArquivoResposta)
    : rlbLinhas(Comprovante.AddBand(report::BandType::Detail, "rlbLinhas", 12)),
      msgTef(reports::Memorando(rlbLinhas, "msgTef", 0, 0, 281, 12, 0, 8, true)),
      FArquivoResposta(std::move(AArquivoResposta)) {
  Comprovante.Name = "Comprovante";
  Comprovante.Title = "TEF";
  reports::PapelSemLimiteDeAltura(Comprovante.PageSetup, 80, 5000);
  Comprovante.PageSetup.LeftMargin = 1;
  Comprovante.PageSetup.TopMargin = 5;
  Comprovante.PageSetup.RightMargin = 7;
  Comprovante.PageSetup.BottomMargin = 5;
  Comprovante.OnDataRecord = [this](int RecNo, bool& Eof, report::RecordAction& Action) {
    ComprovanteDataRecord(RecNo, Eof, Action);
  };
  rlbLinhas.AutoExpand = true;
  rlbLinhas.BeforePrint = [this](report::Band& Sender, bool& PrintIt) { rlbLinhasBeforePrint(Sender, PrintIt); };
  // The memo was drawn 281 pixels wide, past the 72 mm between the margins, where its ink
  // would be cut off: it takes the band's width, and a line longer than that wraps.
  msgTef.Width = rlbLinhas.Width();
  msgTef.Font.Name = "Courier New";
  msgTef.AutoSize = true;
}

void TfrmTEF::ComprovanteDataRecord(int, bool& Eof, report::RecordAction& Action) {
  Eof = fSeqProd > fEOF;
  Action = report::RecordAction::UseIt;
}

void TfrmTEF::rlbLinhasBeforePrint(report::Band&, bool&) {
  msgTef.Clear();
  std::error_code erro;
  if (std::filesystem::exists(FArquivoResposta, erro)) {
    // The manager writes its files in Windows-1252. Blank voucher lines are kept, the first
    // one too.
    const std::vector<std::string> linhas =
        LinhasDoComprovanteTEF(rtl::InputToUtf8(rtl::LoadFileBytes(FArquivoResposta)));
    for (size_t i = 0; i < linhas.size(); ++i) msgTef.Lines += (i ? "\n" : "") + linhas[i];
  }
  ++fSeqProd;
}

void ImprimirComprovanteTEF(const std::string& AArquivoResposta, const std::string& AImpressora) {
  // No printer in the settings, or one no queue has, is the service's default one, never another
  // command's choice.
  report::SelectPrinterOrDefault(AImpressora);
  // Each via is a job of one copy, whatever copies an earlier print asked for.
  for (int copia = 0; copia < kCopias; ++copia) {
    TfrmTEF form(AArquivoResposta);
    form.Comprovante.PrintDialog = false;
    form.Comprovante.ShowProgress = false;
    report::DocumentInfo info;
    info.Title = form.Comprovante.Title;
    report::PrintOnCurrentPrinter(form.Comprovante.Prepare(), info, 1);
  }
}

}  // namespace orvo::monitor
