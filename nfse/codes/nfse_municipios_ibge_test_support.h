// nfse/codes/nfse_municipios_ibge_test_support.h — the IBGE municipality and state tables of the
// shared data folder, read as the tests that check the built-in tables against them need them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace orvo::nfse::testes {

struct MunicipioIBGE {
  int32_t Codigo = 0;
  std::string Nome;  // UTF-8
  std::string UF;
  int32_t Siafi = 0;  // the TOM code as the IBGE table gives it
};

inline std::vector<std::string> CamposCsv(const std::string& linha) {
  std::vector<std::string> campos;
  std::stringstream fluxo(linha);
  std::string campo;
  while (std::getline(fluxo, campo, ',')) campos.push_back(campo);
  return campos;
}

// Every municipality of ibge/municipios.csv with its state's letters from ibge/estados.csv
// (which starts with a byte-order mark), in the file's order.
inline std::vector<MunicipioIBGE> LerMunicipiosIBGE() {
  const auto pasta = orvo::testing::SharedDataDir() / "ibge";
  std::map<std::string, std::string> estados;
  std::ifstream arquivoEstados(pasta / "estados.csv");
  std::string linha;
  std::getline(arquivoEstados, linha);
  EXPECT_EQ(linha.rfind("\xEF\xBB\xBF" "codigo_uf,uf,", 0), 0u) << linha;
  while (std::getline(arquivoEstados, linha)) {
    const auto campos = CamposCsv(linha);
    if (campos.size() >= 2) estados[campos[0]] = campos[1];
  }
  std::vector<MunicipioIBGE> municipios;
  std::ifstream arquivo(pasta / "municipios.csv");
  std::getline(arquivo, linha);
  EXPECT_EQ(linha, "codigo_ibge,nome,latitude,longitude,capital,codigo_uf,siafi_id,ddd,fuso_horario");
  while (std::getline(arquivo, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const auto campos = CamposCsv(linha);
    if (campos.size() < 9) {
      ADD_FAILURE() << "linha com campos a menos: " << linha;
      continue;
    }
    municipios.push_back({std::stoi(campos[0]), campos[1], estados[campos[5]], std::stoi(campos[6])});
  }
  return municipios;
}

}  // namespace orvo::nfse::testes
