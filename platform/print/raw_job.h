// platform/print/raw_job.h — a raw print job: bytes in the printer's own language (ESC/POS,
// label languages) handed to a named print service (CUPS) queue unchanged, with no filter
// between them and the printer.
//
// The job is submitted and the call returns: it never waits for the print. The queue name and
// the bytes go to the print service through its library, never through a shell.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace orvo::print {

// The outcome of a submission: the job's number, or 0 and the reason in Portuguese, naming the
// queue ("Fila de impressão \"etq\": a fila não existe no serviço de impressão").
struct RawJobResult {
  int job = 0;
  std::string error;
  bool ok() const { return job > 0; }
};

// The print service's last failure on the queue (CUPS's last error, and the system error number `errno` held
// right after the failed call) in Portuguese: a queue the service does not have, a queue not
// accepting jobs, a service that did not answer (with the system's reason)... The service's own
// English texts never reach an answer.
std::string DescricaoFalhaDaImpressao(const std::string& queue, int erro_do_sistema);

// Where the print service is asked: its local socket, or host and port.
std::string EnderecoDoServicoDeImpressao();

// True when the print service accepts a connection at its address.
bool ServicoDeImpressaoAcessivel();

// Submits the bytes as one raw job titled `title` to the queue.
RawJobResult SubmitRawBytes(const std::string& queue, std::string_view bytes, const std::string& title);

// Submits the file's bytes as one raw job titled `title` (the file's name when empty).
RawJobResult SubmitRawFile(const std::string& queue, const std::filesystem::path& file, const std::string& title = {});

}  // namespace orvo::print
