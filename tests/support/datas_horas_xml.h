// tests/support/datas_horas_xml.h — checks that a document written again keeps the date-times
// of the document it was read from, each with the zone offset it carried.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace orvo::testing {

// `original` and `reescrito` are the two documents as "path=text" lines. Every date-time of the
// original with an offset ("2021-02-09T16:33:07-00:00") whose path the written document has too
// must stand there unchanged; paths the writer does not write at all are left aside. Returns how
// many date-times were compared.
inline int CompararDatasHoras(const std::string& original, const std::string& reescrito, const std::string& rotulo) {
  static const std::regex dataHora(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2}$)");
  std::map<std::string, std::multiset<std::string>> escritos;
  std::istringstream depois(reescrito);
  for (std::string linha; std::getline(depois, linha);) {
    const size_t igual = linha.find('=');
    if (igual != std::string::npos) escritos[linha.substr(0, igual)].insert(linha.substr(igual + 1));
  }
  int comparadas = 0;
  std::istringstream antes(original);
  for (std::string linha; std::getline(antes, linha);) {
    const size_t igual = linha.find('=');
    if (igual == std::string::npos) continue;
    const std::string caminho = linha.substr(0, igual), valor = linha.substr(igual + 1);
    if (!std::regex_match(valor, dataHora)) continue;
    const auto achado = escritos.find(caminho);
    if (achado == escritos.end()) continue;
    ++comparadas;
    EXPECT_EQ(achado->second.count(valor), 1u) << rotulo << ": " << linha;
  }
  return comparadas;
}

}  // namespace orvo::testing
