// platform/report/printer.cpp
#include "platform/report/printer.h"

#include <fstream>
#include <iterator>

#include "platform/print/raw_job.h"
#include "platform/report/document.h"

namespace orvo::report {
namespace {

// A queue that cannot be looked up because nobody answers is not an unknown queue.
[[noreturn]] void ThrowServiceNotReachable(const std::string& queue) {
  throw EPrinterError("Serviço de impressão (CUPS) não está acessível em " + print::EnderecoDoServicoDeImpressao() +
                      (queue.empty() ? std::string() : "; impressora: " + queue));
}

}  // namespace

int PrintPdfBytes(const std::string& queue, const std::string& pdf, int copies, const std::string& title) {
  if (queue.empty()) throw EPrinterError("Impressora não informada");
  if (copies < 1) throw EPrinterError("Número de cópias inválido: " + std::to_string(copies));
  if (!ExigirRespostaDoServico(print::ConsultarFila(queue), queue).existe)
    throw EPrinterError("Impressora não encontrada: " + queue);
  const print::RawJobResult job = print::SubmitPdfBytes(queue, pdf, title, copies);
  if (job.ok()) return job.job;
  if (job.sem_servico) ThrowServiceNotReachable(queue);
  throw EPrinterError("Erro ao imprimir em " + queue + ": " + job.motivo);
}

const print::ConsultaDeFila& ExigirRespostaDoServico(const print::ConsultaDeFila& consulta, const std::string& queue) {
  if (consulta.sem_servico) ThrowServiceNotReachable(queue);
  if (!consulta.erro.empty())
    throw EPrinterError("Erro ao imprimir" + (queue.empty() ? std::string() : " em " + queue) + ": " + consulta.erro);
  return consulta;
}

int PrintPdfFile(const std::string& queue, const std::filesystem::path& pdf, int copies, const std::string& title) {
  if (queue.empty()) throw EPrinterError("Impressora não informada");
  if (copies < 1) throw EPrinterError("Número de cópias inválido: " + std::to_string(copies));
  std::ifstream in(pdf, std::ios::binary);
  if (!in) throw EPrinterError("Arquivo não encontrado: " + pdf.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EPrinterError("Erro ao ler o arquivo: " + pdf.string());
  return PrintPdfBytes(queue, bytes, copies, title);
}

int PrintDocument(const Document& document, const std::string& queue, int copies, const DocumentInfo& info) {
  return PrintPdfBytes(queue, document.ToPdf(info), copies, info.Title);
}

}  // namespace orvo::report
