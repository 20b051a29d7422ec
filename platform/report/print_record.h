// platform/report/print_record.h — the print record, a test facility: every print job is
// written as files into a folder instead of reaching the print service, so that a test
// running the monitor program itself sees each job. It is on only when the environment
// variable ORVO_IMPRESSAO_REGISTRO names a folder; no setting turns it on.
//
// The folder, as the program leaves it:
//   filas.txt             the printer queues the record knows, one a line, the first being
//                         the default queue (written by the test before the program starts;
//                         without it there is no queue, as on a machine without printers)
//   trabalho-NNNN.pdf     the job's document
//   trabalho-NNNN.txt     its description, "Fila=", "Copias=", "Titulo=", "Paginas=" lines
//                         (UTF-8), written after the PDF: its presence means the job is whole
//   visualizacao/         the previews (the preview folder while the record is on)
// Jobs are numbered from 1, after the highest number already in the folder.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/output.h"

namespace orvo::report {

inline constexpr const char* kVariavelRegistroImpressao = "ORVO_IMPRESSAO_REGISTRO";

// Writes each job into the folder; knows the queues of the folder's "filas.txt".
class FolderPrintSink : public RecordingPrintSink {
 public:
  explicit FolderPrintSink(std::filesystem::path folder);
  void Print(const Document& document, const std::string& queue, int copies, const DocumentInfo& info) override;
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int next_ = 1;
};

// The record in place of the print service (and the previews in its folder) for its lifetime.
class PrintRecord {
 public:
  explicit PrintRecord(const std::filesystem::path& folder);
  ~PrintRecord();
  PrintRecord(const PrintRecord&) = delete;
  PrintRecord& operator=(const PrintRecord&) = delete;
  const std::filesystem::path& Folder() const { return sink_.Folder(); }
  const std::vector<std::string>& Queues() const { return sink_.Queues; }

 private:
  FolderPrintSink sink_;
  std::optional<ScopedPrintSink> scoped_;
  std::filesystem::path previous_preview_;
};

// The record of the folder ORVO_IMPRESSAO_REGISTRO names; nullptr when it is unset or empty.
std::unique_ptr<PrintRecord> PrintRecordFromEnvironment();

}  // namespace orvo::report
