// platform/report/printer.h — sending a report to a printer queue through CUPS.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvo::print {
struct ConsultaDeFila;
}

namespace orvo::report {

class Document;
struct DocumentInfo;

// A print job the queue did not accept (unknown queue, no print service, bad copy count).
class EPrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The service's answer about a queue (`queue` empty: its default queue); a service that could not
// be asked raises the print error with its cause, never passing for a queue it lacks.
const print::ConsultaDeFila& ExigirRespostaDoServico(const print::ConsultaDeFila& consulta, const std::string& queue);

// Sends a PDF file to the named queue, `copies` times, one-sided; returns the job id. The queue
// must exist: there is no fall-back to another printer.
int PrintPdfFile(const std::string& queue, const std::filesystem::path& pdf, int copies, const std::string& title);

// Sends a PDF's bytes to the named queue, as PrintPdfFile does; returns the job id.
int PrintPdfBytes(const std::string& queue, const std::string& pdf, int copies, const std::string& title);

// Prints a laid-out document: its PDF goes to the queue through a temporary file.
int PrintDocument(const Document& document, const std::string& queue, int copies, const DocumentInfo& info);

}  // namespace orvo::report
