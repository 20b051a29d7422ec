// platform/report/print_record.cpp
#include "platform/report/print_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/report/printer.h"

namespace orvo::report {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefixo = "trabalho-";

// The number of a job file's name ("trabalho-0012.txt" gives 12); 0 for any other name.
int NumeroDoTrabalho(const std::string& nome) {
  if (!nome.starts_with(kPrefixo)) return 0;
  int n = 0;
  for (size_t i = kPrefixo.size(); i < nome.size() && nome[i] != '.'; ++i) {
    if (nome[i] < '0' || nome[i] > '9') return 0;
    n = n * 10 + (nome[i] - '0');
  }
  return n;
}

// Written under a temporary name and renamed into place, so a reader never sees half of it.
void GravarInteiro(const fs::path& arquivo, const std::string& bytes) {
  const fs::path temporario = arquivo.string() + ".tmp";
  {
    std::ofstream out(temporario, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw EPrinterError("Erro ao gravar o registro de impressão: " + temporario.string());
  }
  fs::rename(temporario, arquivo);
}

}  // namespace

FolderPrintSink::FolderPrintSink(fs::path folder) : folder_(std::move(folder)) {
  fs::create_directories(folder_);
  std::ifstream filas(folder_ / "filas.txt");
  for (std::string linha; std::getline(filas, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (!linha.empty()) Queues.push_back(linha);
  }
  for (const auto& e : fs::directory_iterator(folder_))
    next_ = std::max(next_, NumeroDoTrabalho(e.path().filename().string()) + 1);
}

void FolderPrintSink::Print(const Document& document, const std::string& queue, int copies, const DocumentInfo& info) {
  RecordingPrintSink::Print(document, queue, copies, info);  // refuses an unknown queue
  Job job = std::move(Jobs.back());
  Jobs.clear();  // kept on disk only: a long run holds no documents in memory
  std::replace(job.Title.begin(), job.Title.end(), '\n', ' ');  // one line of the description
  std::replace(job.Title.begin(), job.Title.end(), '\r', ' ');
  char nome[32];
  std::snprintf(nome, sizeof nome, "trabalho-%04d", next_++);
  GravarInteiro(folder_ / (std::string(nome) + ".pdf"), job.Pdf);
  GravarInteiro(folder_ / (std::string(nome) + ".txt"), "Fila=" + job.Queue + "\nCopias=" + std::to_string(job.Copies) +
                                                           "\nTitulo=" + job.Title + "\nPaginas=" +
                                                           std::to_string(job.Pages) + "\n");
}

PrintRecord::PrintRecord(const fs::path& folder) : sink_(folder), previous_preview_(PreviewFolder()) {
  scoped_.emplace(sink_);
  SetPreviewFolder(sink_.Folder() / "visualizacao");
}

PrintRecord::~PrintRecord() {
  scoped_.reset();
  SetPreviewFolder(previous_preview_);
}

std::unique_ptr<PrintRecord> PrintRecordFromEnvironment() {
  const char* pasta = std::getenv(kVariavelRegistroImpressao);
  if (pasta == nullptr || *pasta == '\0') return nullptr;
  return std::make_unique<PrintRecord>(fs::absolute(pasta));
}

}  // namespace orvo::report
