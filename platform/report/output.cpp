// platform/report/output.cpp
#include "platform/report/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>

#include "platform/print/raw_job.h"
#include "platform/report/graphics.h"
#include "platform/report/printer.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/trabalhos_adiados.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::report {
namespace {

struct OutputState {
  std::mutex mutex;
  PrintSink* sink = nullptr;  // nullptr: the print service
  std::string queue;          // empty: not chosen yet
  int copies = 1;
  std::filesystem::path preview;
};

// The preview folder until one is set.
std::filesystem::path DefaultPreviewFolder() { return std::filesystem::temp_directory_path() / "orvo-visualizacao"; }

OutputState& State() {
  static OutputState state;
  return state;
}

PrintSink& SinkLocked(OutputState& s) {
  static CupsPrintSink cups;
  return s.sink ? *s.sink : cups;
}

// The name of a preview file: the characters that could leave the folder or hide the file
// become "_".
std::string SafeFileName(const std::string& name) {
  std::string out;
  for (char c : name) out += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
  if (out.empty() || out == "." || out == ".." || out[0] == '.') out = "_" + out;
  return out;
}

// The jobs of the command in hand when its prints go to the print service after it (see
// platform/rtl/trabalhos_adiados.h); nullptr: a print goes now.
rtl::TTrabalhosAdiados* AdiamentoLocked(const OutputState& s) {
  return s.sink == nullptr ? rtl::TTrabalhosAdiados::Aceitando() : nullptr;
}

}  // namespace

bool CupsPrintSink::QueueExists(const std::string& queue) {
  return ExigirRespostaDoServico(print::ConsultarFila(queue), queue).existe;
}

std::string CupsPrintSink::DefaultQueue() { return ExigirRespostaDoServico(print::FilaPadraoDoServico(), {}).nome; }

void CupsPrintSink::Print(const Document& document, const std::string& queue, int copies, const DocumentInfo& info) {
  PrintDocument(document, queue, copies, info);
}

bool RecordingPrintSink::QueueExists(const std::string& queue) {
  for (const auto& q : Queues)
    if (q == queue) return true;
  return false;
}

std::string RecordingPrintSink::DefaultQueue() { return Queues.empty() ? std::string() : Queues.front(); }

void RecordingPrintSink::Print(const Document& document, const std::string& queue, int copies,
                               const DocumentInfo& info) {
  if (!QueueExists(queue)) throw EPrinterError("Impressora não encontrada: " + queue);
  Jobs.push_back(Job{queue, copies, info.Title, document.ToPdf(info), document.PageCount()});
}

ScopedPrintSink::ScopedPrintSink(PrintSink& sink) {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  previous_ = s.sink;
  s.sink = &sink;
  s.queue.clear();
  s.copies = 1;
}

ScopedPrintSink::~ScopedPrintSink() {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  s.sink = previous_;
  s.queue.clear();
  s.copies = 1;
}

std::string CurrentPrinter() {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  // A command whose prints go after it does not wait for the service here: the default queue is
  // asked for by its print.
  if (s.queue.empty() && AdiamentoLocked(s) == nullptr) s.queue = SinkLocked(s).DefaultQueue();
  return s.queue;
}

bool SelectPrinter(const std::string& queue) {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  if (queue.empty()) return false;
  if (rtl::TTrabalhosAdiados* adiados = AdiamentoLocked(s)) {
    // Checked when the print goes: the last queue asked for before it that the service has.
    adiados->Pedidos.push_back(queue);
    return false;
  }
  if (!SinkLocked(s).QueueExists(queue)) return false;
  s.queue = queue;
  return true;
}

void SelectDefaultPrinter() {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  if (rtl::TTrabalhosAdiados* adiados = AdiamentoLocked(s)) adiados->Pedidos.clear();
  s.queue.clear();
}

bool SelectPrinterOrDefault(const std::string& queue) {
  SelectDefaultPrinter();
  return !rtl::Trim(queue).empty() && SelectPrinter(queue);
}

bool PrintsDeferred() {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  return AdiamentoLocked(s) != nullptr;
}

int PrinterCopies() {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  return s.copies;
}

void SetPrinterCopies(int copies) {
  if (copies < 1) return;
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  s.copies = copies;
}

void PrintOnCurrentPrinter(const Document& document, const DocumentInfo& info) {
  PrintSink* sink;
  std::string queue;
  int copies;
  rtl::TTrabalhosAdiados* adiados;
  {
    OutputState& s = State();
    std::lock_guard lock(s.mutex);
    adiados = AdiamentoLocked(s);
    if (adiados != nullptr) {
      queue = s.queue;
      copies = s.copies;
    }
  }
  if (adiados != nullptr) {
    // The document is laid out now, with the command's settings; the service is asked (queues,
    // default queue, the job) when the job runs, with copies of what it needs only.
    adiados->Adiar([pedidos = adiados->Pedidos, queue, copies, pdf = document.ToPdf(info), titulo = info.Title] {
      CupsPrintSink cups;
      std::string fila;
      // As choices made at once: the latest name the service has is the one that stands.
      for (auto pedida = pedidos.rbegin(); pedida != pedidos.rend(); ++pedida)
        if (cups.QueueExists(*pedida)) {
          fila = *pedida;
          break;
        }
      if (fila.empty()) fila = queue.empty() ? cups.DefaultQueue() : queue;
      if (fila.empty()) throw EPrinterError("Nenhuma impressora padrão definida");
      {
        // The queue found is the current one from now on, as a choice made at once would be.
        OutputState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.sink == nullptr) s.queue = fila;
      }
      PrintPdfBytes(fila, pdf, copies, titulo);
      return std::string();
    });
    return;
  }
  {
    OutputState& s = State();
    std::lock_guard lock(s.mutex);
    sink = &SinkLocked(s);
    if (s.queue.empty()) s.queue = sink->DefaultQueue();
    queue = s.queue;
    copies = s.copies;
  }
  if (queue.empty()) throw EPrinterError("Nenhuma impressora padrão definida");
  sink->Print(document, queue, copies, info);
}

void PrintOnCurrentPrinter(const Document& document, const DocumentInfo& info, int copies) {
  const int antes = PrinterCopies();
  SetPrinterCopies(std::max(copies, 1));
  rtl::ScopeExit restaurar([antes]() noexcept { SetPrinterCopies(antes); });
  PrintOnCurrentPrinter(document, info);
}

std::filesystem::path PreviewFolder() {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  return s.preview.empty() ? DefaultPreviewFolder() : s.preview;
}

void SetPreviewFolder(const std::filesystem::path& folder) {
  OutputState& s = State();
  std::lock_guard lock(s.mutex);
  s.preview = folder;
}

namespace {

// The default preview folder lies in the shared temporary folder, where any account may have
// made that name first: it is used only as a real folder of this process's user, readable by
// that user alone, so that no one else reads the documents or steers where they are written.
bool PastaPrivadaDoUsuario(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

std::filesystem::path SavePreview(const Document& document, const DocumentInfo& info, const std::string& name) {
  bool padrao;
  std::filesystem::path folder;
  {
    OutputState& s = State();
    std::lock_guard lock(s.mutex);
    padrao = s.preview.empty();
    folder = padrao ? DefaultPreviewFolder() : s.preview;
  }
  bool pronta;
  if (padrao) {
    pronta = PastaPrivadaDoUsuario(folder);
  } else {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    pronta = !ec;
  }
  if (!pronta) throw EReportError("Erro ao criar a pasta de visualização " + folder.string());
  const std::filesystem::path file = folder / (SafeFileName(name) + ".pdf");
  document.SavePdf(file, info);
  return file;
}

}  // namespace orvo::report
