// receipts/receipts_test_support.h — what the receipt tests share: a temporary program folder
// with the monitor over it and the CPE handler registered, a recording print sink in place of
// the print service, receipt files written in Windows-1252 as point-of-sale programs write
// them, the text of printed pages, and pictures for logos.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/code_pages.h"
#include "monitor/cpe/do_cpe.h"
#include "tests/support/test_support.h"

namespace orvo::receipts::testing {

namespace fs = std::filesystem;

// The text of the PDF as poppler lays it out, all pages.
inline std::string TextoDoPdf(const std::string& pdf) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  return report::testing::RunCommand("pdftotext -layout '" + (dir / "d.pdf").string() + "' -").output;
}

// The line of a page's text (as TextoDoPdf gives it) that holds `trecho` once its runs of
// blanks are squeezed to one, squeezed and trimmed; empty when no line holds it.
inline std::string LinhaImpressa(const std::string& texto, const std::string& trecho) {
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha;
    for (size_t i = inicio; i < fim; ++i)
      if (texto[i] != ' ' || (!linha.empty() && linha.back() != ' ')) linha += texto[i];
    while (!linha.empty() && (linha.back() == ' ' || linha.back() == '\r' || linha.back() == '\f')) linha.pop_back();
    if (linha.find(trecho) != std::string::npos) return linha;
    inicio = fim + 1;
  }
  return {};
}

// Prepares the report: the names of those of `bandas` that printed, in the order they printed
// (nullptr entries are skipped); `texto` gets the text of the pages.
inline std::vector<std::string> ImprimirBandas(report::Report& relatorio, std::initializer_list<report::Band*> bandas,
                                               std::string& texto) {
  std::vector<std::string> impressas;
  for (report::Band* b : bandas)
    if (b != nullptr) b->AfterPrint = [&impressas](report::Band& s) { impressas.push_back(s.Name); };
  texto = TextoDoPdf(relatorio.Prepare().ToPdf({}));
  return impressas;
}

// A PNG picture of one colour (r, g, b from 0 to 1), w by h pixels.
inline std::string Png(int w, int h, double r, double g, double b) { return report::testing::MakePng(w, h, true, r, g, b); }

// A 24-bit BMP whose header claims `w` by `h` pixels, with one row of data: a picture far
// beyond what a logo may be when the size is absurd.
inline std::string BmpDeclarado(uint32_t w, uint32_t h) {
  std::string b(54 + 4, '\0');
  auto put32 = [&b](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = 24;
  return b;
}

// The program folder in a temporary folder, the monitor over it with the CPE handler, and
// the recording sink with the queues "padrao" (the default) and "Recibos".
class ComprovanteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor::DefinirPastaDoPrograma(dir.path().string());
    sink.Queues = {"padrao", "Recibos"};
    monitor.VigiarPasta = false;
    monitor.ListarImpressoras = [this] { return sink.Queues; };
    monitor.OnPainel = [this](const std::string& linha) { painel.push_back(linha); };
    cpe = RegistrarComandoCPE(monitor);
    previa_anterior = report::PreviewFolder();
    report::SetPreviewFolder(dir / "previa");
  }
  void TearDown() override { report::SetPreviewFolder(previa_anterior); }

  // "Vestrel_DFe.ini" with the given lines of section `Geral`, then the start of the monitor.
  void Iniciar(const std::string& geral = "") {
    GravarIni("Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n[Geral]\r\n" + geral);
    monitor.FormCreate();
    monitor.DoOrvoTimer();  // the first tick completes the start-up
  }
  // A file of the program folder, its UTF-8 text written in Windows-1252.
  void GravarIni(const std::string& nome, const std::string& texto) {
    orvo::testing::WriteFileBytes(dir / nome, rtl::Utf8ToCp1252(texto));
  }
  // Runs one command through the command file; the answer file's content, which is then
  // taken (removed) unless `tomar` is false.
  std::string Executar(const std::string& texto, bool tomar = true) {
    orvo::testing::WriteFileBytes(dir / "ENTNFE.TXT", texto);
    monitor.DoOrvoTimer();
    const fs::path saida = dir / "SAINFE.TXT";
    std::string resposta = fs::exists(saida) ? orvo::testing::ReadFileBytes(saida) : "(sem resposta)";
    if (tomar) fs::remove(saida);
    return resposta;
  }
  std::string TextoDoTrabalho(size_t i) const { return TextoDoPdf(sink.Jobs.at(i).Pdf); }

  orvo::testing::TempDir dir;
  report::RecordingPrintSink sink;
  report::ScopedPrintSink trocado{sink};
  fs::path previa_anterior;
  monitor::TEventLoop loop;
  monitor::TfrmOrvoNfeMonitor monitor{loop};
  std::shared_ptr<TDoOrvoCPE> cpe;
  std::vector<std::string> painel;  // lines of the answer pane, as they were added
};

}  // namespace orvo::receipts::testing
