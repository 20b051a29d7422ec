// platform/print/raw_job.cpp
#include "platform/print/raw_job.h"

#include <cups/cups.h>

#include <fstream>
#include <iterator>

namespace orvo::print {
namespace {

RawJobResult Failed(std::string error) {
  RawJobResult r;
  r.error = std::move(error);
  return r;
}

}  // namespace

RawJobResult SubmitRawBytes(const std::string& queue, std::string_view bytes, const std::string& title) {
  if (queue.empty()) return Failed("Impressora não informada");
  http_t* http = CUPS_HTTP_DEFAULT;
  const int job = cupsCreateJob(http, queue.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) return Failed(cupsLastErrorString());
  // From here on a job that cannot be completed is cancelled, so no empty job stays queued.
  auto cancelled = [&](std::string error) {
    cupsCancelJob2(http, queue.c_str(), job, 0);
    return Failed(std::move(error));
  };
  if (cupsStartDocument(http, queue.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
    return cancelled(cupsLastErrorString());
  constexpr size_t kChunk = 64 * 1024;
  for (size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::string_view part = bytes.substr(at, kChunk);
    if (cupsWriteRequestData(http, part.data(), part.size()) != HTTP_STATUS_CONTINUE) {
      cupsFinishDocument(http, queue.c_str());
      return cancelled(cupsLastErrorString());
    }
  }
  if (cupsFinishDocument(http, queue.c_str()) != IPP_STATUS_OK) return cancelled(cupsLastErrorString());
  RawJobResult r;
  r.job = job;
  return r;
}

RawJobResult SubmitRawFile(const std::string& queue, const std::filesystem::path& file, const std::string& title) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failed("Arquivo não encontrado: " + file.string());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Failed("Erro ao ler o arquivo: " + file.string());
  return SubmitRawBytes(queue, bytes, title.empty() ? file.filename().string() : title);
}

}  // namespace orvo::print
