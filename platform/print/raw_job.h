// platform/print/raw_job.h — the print service (CUPS): jobs handed to a named queue and the
// queues it offers. A raw job carries bytes in the printer's own language (ESC/POS, label
// languages) unchanged, with no filter between them and the printer; a document job carries a
// PDF the service renders.
//
// Every exchange with the service has an end: one connection of its own, whose waits end at
// the print deadline (TempoLimiteDaImpressao, from the connection to the service's last answer)
// or as soon as the program is asked to stop (platform/net/wait_interrupt.h). A job is submitted
// and the call returns once the service answered its document: it never waits for the print. A
// service that asks for a password gets none (no setting names one), and the job is refused as
// not authorised. The queue name and the bytes go to the service through its library, never
// through a shell.
#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::print {

// How long one exchange with the print service may take; process-wide, set from the settings.
inline constexpr std::chrono::seconds kTempoLimiteDaImpressaoPadrao{30};
void DefinirTempoLimiteDaImpressao(std::chrono::milliseconds tempo);
std::chrono::milliseconds TempoLimiteDaImpressao();

// The outcome of a submission: the job's number, or 0 and the reason in Portuguese, naming the
// queue ("Fila de impressão \"etq\": a fila não existe no serviço de impressão").
struct RawJobResult {
  int job = 0;
  std::string error;
  // The reason alone, and whether no connection to the service could be made at all.
  std::string motivo;
  bool sem_servico = false;
  bool ok() const { return job > 0; }
};

// What the service says of a queue: whether it has it (and its name), or why it could not be
// asked (empty when it answered); `sem_servico` when no connection could be made at all.
struct ConsultaDeFila {
  bool existe = false;
  std::string nome;
  std::string erro;
  bool sem_servico = false;
};
ConsultaDeFila ConsultarFila(const std::string& queue);
// The service's default queue (none when it has no default).
ConsultaDeFila FilaPadraoDoServico();
// The service's queues by name; none when it has none or does not answer.
std::vector<std::string> FilasDoServico();

// Where the print service is asked: its local socket, or host and port.
std::string EnderecoDoServicoDeImpressao();

// True when the print service accepts a connection at its address.
bool ServicoDeImpressaoAcessivel();

// Submits the bytes as one raw job titled `title` to the queue.
RawJobResult SubmitRawBytes(const std::string& queue, std::string_view bytes, const std::string& title);

// Submits the file's bytes as one raw job titled `title` (the file's name when empty).
RawJobResult SubmitRawFile(const std::string& queue, const std::filesystem::path& file, const std::string& title = {});

// Submits a PDF document as one job, `copies` times, one-sided.
RawJobResult SubmitPdfBytes(const std::string& queue, std::string_view pdf, const std::string& title, int copies);

}  // namespace orvo::print
