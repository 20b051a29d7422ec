// monitor/tests/homologacao_test_support.h — what the program tests against the local
// homologation service share: the program of `make sefaz-teste` run in a folder of its own with the
// settings it prints for the monitor, the README's example forms, and the values of an answer.
#pragma once
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "monitor/tests/programa_test_support.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;

// What follows "<key>=" on a line of an answer; empty when the answer has no such line.
inline std::string Valor(const std::string& resposta, const std::string& chave) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("(^|\r\n)" + chave + "=([^\r\n]*)")) ? m.str(2) : std::string();
}

// The block of the README fenced as "```ini <name>", with CR LF line breaks.
inline std::string FormularioDoLeiame(const std::string& nome) {
  const std::string leiame = ReadFileBytes(orvo::testing::SourceDir() / "README.md");
  const std::string abertura = "```ini " + nome + "\n";
  const size_t inicio = leiame.find(abertura);
  if (inicio == std::string::npos) {
    ADD_FAILURE() << "README.md has no block " << abertura;
    return "";
  }
  const size_t fim = leiame.find("```", inicio + abertura.size());
  std::string texto;
  for (char c : leiame.substr(inicio + abertura.size(), fim - inicio - abertura.size()))
    texto += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return texto;
}

// The file of that name below the folder; empty when there is none.
inline fs::path Procurar(const fs::path& pasta, const std::string& nome) {
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.path().filename() == nome) return e.path();
  return {};
}

// Until the program folder `make run` makes links the MDF-e package, the MDF-e program tests link
// it into the monitor's schema folder themselves, here only. (Drop this once the shared program
// folder carries it.)
inline void LigarEsquemasMDFe(MonitorProgram& monitor) {
  const fs::path pacote = orvo::testing::SharedDataDir() / "schemas" / "mdfe" / "PL_MDFe_300b_NT012025_1.03";
  fs::create_directories(monitor / "schemas");
  for (const auto& e : fs::directory_iterator(pacote)) {
    const fs::path link = monitor / "schemas" / e.path().filename();
    fs::remove(link);
    fs::create_symlink(e.path(), link);
  }
}

// The program of `make sefaz-teste` in a folder of its own, with the settings it prints for the
// monitor.
class ServicoDeHomologacao {
 public:
  ServicoDeHomologacao() : programa_(orvo::testing::MonitorProgramPath("orvo_sefaz_teste")) {}

  // Starts it; the settings it printed, section by section.
  std::vector<std::tuple<std::string, std::string, std::string>> Iniciar() {
    std::vector<std::tuple<std::string, std::string, std::string>> ajustes;
    if (!programa_.Launch()) return ajustes;
    for (int i = 0; i < 400 && programa_.Output().find("Ctrl+C ends the service.") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const std::string saida = programa_.Output();
    EXPECT_NE(saida.find("Ctrl+C ends the service."), std::string::npos) << saida;
    std::string secao;
    std::smatch m;
    for (size_t inicio = 0, fim; (fim = saida.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
      const std::string linha = saida.substr(inicio, fim - inicio);
      if (std::regex_match(linha, m, std::regex("  \\[(\\w+)\\]"))) secao = m.str(1);
      else if (!secao.empty() && std::regex_match(linha, m, std::regex("  (\\w+)=(.*)")))
        ajustes.emplace_back(secao, m.str(1), m.str(2));
    }
    return ajustes;
  }
  void Parar() {
    programa_.Terminate();
  }
  fs::path Registros() const { return programa_ / "run" / "sefaz-teste" / "autoridade"; }
  // A file the service wrote for the user beside its records ("cte-exemplo.ini"...).
  fs::path Exemplo(const std::string& nome) const { return programa_ / "run" / "sefaz-teste" / nome; }

 private:
  MonitorProgram programa_;
};

}  // namespace orvo::monitor::teste
