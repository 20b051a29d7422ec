// nfe/xml/nfe_xml_exemplos_test_support.h — the NF-e and NFC-e documents made by other systems
// in the shared samples, as the reader and document-list tests load them.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::nfe {

// The NF-e and NFC-e documents (bare or processed) listed in the samples' index.
inline std::vector<std::string> DocumentosDeExemplo() {
  std::ifstream indice(testing::SharedDataDir() / "samples" / "INDEX.tsv");
  std::vector<std::string> arquivos;
  std::string linha;
  while (std::getline(indice, linha)) {
    std::istringstream campos(linha);
    std::string arquivo, raiz, modelo;
    std::getline(campos, arquivo, '\t');
    std::getline(campos, raiz, '\t');
    std::getline(campos, modelo, '\t');
    if ((raiz == "NFe" || raiz == "nfeProc") && (modelo == "55" || modelo == "65")) arquivos.push_back(arquivo);
  }
  return arquivos;
}

}  // namespace orvo::nfe
