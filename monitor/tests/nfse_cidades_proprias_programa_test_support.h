// monitor/tests/nfse_cidades_proprias_programa_test_support.h — what the program tests of the
// older component's own-layout cities of the local homologation service share: the service set up
// for the city C and the monitor on what it wrote, the city's example RPS under another number,
// the send and the file line of its answer.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// The answer's file line: a note saved under the program's NFs folder; empty without one.
inline std::string ArquivoDaNotaDaCidade(const std::string& resposta) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("\r\nArquivo   = (NFs/[^\r\n]*-nfse\\.xml)$")) ? m[1].str()
                                                                                                 : std::string();
}

// The year and month of today ("202612"), as the notes' folder names them.
inline std::string MesDeHojeDaNota() { return orvo::testing::HoraLocal("%Y%m"); }

template <class C>
class NFSeCidadePropriaPrograma : public ::testing::Test {
 protected:
  void Iniciar() {
    local.servico.MunicipioDaCidadeAnterior(C::kMunicipio);
    ASSERT_TRUE(local.Iniciar());
  }
  // The example RPS the service wrote, under that RPS number.
  std::string Rps(int numero) {
    return std::regex_replace(ReadFileBytes(local.servico.Exemplo(C::kExemplo)),
                              std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                              "[ide]\r\nNumero=" + std::to_string(numero) + "\r\n", std::regex_constants::format_first_only);
  }
  std::string CriarEnviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  // The guide's worked example: its form is the example the service writes, and sent as the guide
  // says it answers the guide's answer (`<AAAAMM>` the month of the day).
  void ConferirExemploDoGuia(const std::string& formulario, const std::string& resposta) {
    EXPECT_EQ(formulario, ReadFileBytes(local.servico.Exemplo(C::kExemplo)));
    EXPECT_EQ(CriarEnviar(formulario, "1") + "\r\n", std::regex_replace(resposta, std::regex("<AAAAMM>"), MesDeHojeDaNota()));
  }
  void TearDown() override { local.Parar(); }

  ServicoEMonitor local;
  orvo::testing::MonitorProgram& monitor = local.monitor;
};

}  // namespace orvo::monitor::teste
