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

// The outcome of a submission: the job's number, or 0 and the print service's error text.
struct RawJobResult {
  int job = 0;
  std::string error;
  bool ok() const { return job > 0; }
};

// Submits the bytes as one raw job titled `title` to the queue.
RawJobResult SubmitRawBytes(const std::string& queue, std::string_view bytes, const std::string& title);

// Submits the file's bytes as one raw job titled `title` (the file's name when empty).
RawJobResult SubmitRawFile(const std::string& queue, const std::filesystem::path& file, const std::string& title = {});

}  // namespace orvo::print
