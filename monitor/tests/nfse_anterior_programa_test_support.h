// monitor/tests/nfse_anterior_programa_test_support.h — what the program tests of the older NFS-e
// component's layouts share: the DANFSe the printing wrote, and the guide's worked example run as a
// shop types it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "tests/support/relogio_brasilia.h"

namespace orvo::monitor::teste {

// The text of the one DANFSe PDF under the program's NFs/PDF (empty, with a failure, when there is
// not exactly one); with ORVO_DANFSE_PNG set, its picture as "<that prefix>-<nome>.png".
inline std::string TextoDoDanfseAnterior(MonitorProgram& monitor, const std::string& nome) {
  std::vector<std::filesystem::path> pdfs;
  for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "NFs" / "PDF"))
    if (e.is_regular_file() && e.path().extension() == ".pdf") pdfs.push_back(e.path());
  EXPECT_EQ(pdfs.size(), 1u);
  if (pdfs.size() != 1) return {};
  if (const char* imagem = std::getenv("ORVO_DANFSE_PNG"))
    orvo::testing::RunCommand("pdftoppm -png -r 60 -singlefile '" + pdfs[0].string() + "' '" + imagem + "-" + nome + "'",
                              true);
  return TextoDoPdf(orvo::testing::ReadFileBytes(pdfs[0]));
}

// The guide's worked example as a shop types it: the command block's line (`comando`, "<run>" the
// program folder) answers the answer block (`esperada`, "<AAAAMM>" the note's month, "<AAAAMMDD>"
// the day the city took it, on its clock).
inline void ConferirExemploDoGuiaAnterior(MonitorProgram& monitor, std::string comando, std::string esperada) {
  ASSERT_FALSE(comando.empty());
  comando = std::regex_replace(comando.substr(0, comando.find("\r\n")), std::regex("<run>"), monitor.Folder().string());
  const std::string resposta = Texto(monitor.Command(comando).Answer);
  esperada = std::regex_replace(esperada, std::regex("<AAAAMMDD>"), orvo::testing::HoraDeBrasilia("%Y%m%d"));
  std::smatch m;
  const std::string mes = std::regex_search(resposta, m, std::regex("NFs/([0-9]{6})/")) ? m.str(1) : std::string("?");
  esperada = std::regex_replace(esperada, std::regex("<AAAAMM>"), mes);
  while (esperada.ends_with("\r\n")) esperada.resize(esperada.size() - 2);
  EXPECT_EQ(resposta, esperada);
}

}  // namespace orvo::monitor::teste
