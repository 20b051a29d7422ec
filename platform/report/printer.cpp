// platform/report/printer.cpp
#include "platform/report/printer.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "platform/print/raw_job.h"
#include "platform/report/document.h"

namespace orvo::report {
namespace {

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

// A queue that cannot be looked up because nobody answers is not an unknown queue.
[[noreturn]] void ThrowServiceNotReachable(const std::string& queue) {
  throw EPrinterError("Serviço de impressão (CUPS) não está acessível em " + print::EnderecoDoServicoDeImpressao() +
                      "; impressora: " + queue);
}

}  // namespace

int PrintPdfFile(const std::string& queue, const std::filesystem::path& pdf, int copies, const std::string& title) {
  if (queue.empty()) throw EPrinterError("Impressora não informada");
  if (copies < 1) throw EPrinterError("Número de cópias inválido: " + std::to_string(copies));
  std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr));
  if (!dest) {
    if (!print::ServicoDeImpressaoAcessivel()) ThrowServiceNotReachable(queue);
    throw EPrinterError("Impressora não encontrada: " + queue);
  }

  cups_option_t* options = nullptr;
  int count = 0;
  count = cupsAddOption("copies", std::to_string(copies).c_str(), count, &options);
  count = cupsAddOption("sides", "one-sided", count, &options);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, pdf.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0) {
    const std::string reason = print::DescricaoFalhaDaImpressao(queue, errno);
    if (!print::ServicoDeImpressaoAcessivel()) ThrowServiceNotReachable(queue);
    throw EPrinterError("Erro ao imprimir em " + queue + ": " + reason);
  }
  return job;
}

int PrintDocument(const Document& document, const std::string& queue, int copies, const DocumentInfo& info) {
  const std::string pdf = document.ToPdf(info);
  std::string name = (std::filesystem::temp_directory_path() / "orvo-print-XXXXXX").string();
  const int fd = mkstemp(name.data());
  if (fd < 0) throw EPrinterError("Erro ao criar o arquivo de impressão");
  close(fd);
  struct Remove {
    std::string file;
    ~Remove() { std::remove(file.c_str()); }
  } remove_after{name};
  {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
    if (!f) throw EPrinterError("Erro ao gravar o arquivo de impressão");
  }
  return PrintPdfFile(queue, name, copies, info.Title);
}

}  // namespace orvo::report
