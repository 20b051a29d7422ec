// monitor/nfse/cidades_anteriores_homologacao_test_support.h — the cities of the older NFS-e
// component (`[NFSe] UsarPadraoNac=0`) in the local homologation service (`make sefaz-teste`): one
// row per provider layout, each a municipality of the shipped city list "Cidades.ini" served by
// the shipped provider file of its layout. The service starts every row's city, writes one city
// list (the shipped one with each row's municipality at its city's address) and each row's example
// RPS; `--municipio <IBGE>` of a row writes the NFS-e settings of that row.
//
// A row is a municipality (its section in the shipped city list), the provider file that list
// names for it, the schema folder of the program's schema tree its messages are checked against,
// its example RPS in the NFS-e INI form, its records folder under sefaz-teste/, the send mode its
// example is tried in and how its city is started. The table of rows is
// cidades_anteriores_test_support.h.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "resources/resources.h"

namespace orvo::monitor::teste {

// A city of the older component started for a row, serving until it goes.
class CidadeAnteriorServida {
 public:
  virtual ~CidadeAnteriorServida() = default;
  // The address the city list names for the municipality (its NomeURL_H and NomeURL_P).
  virtual std::string Url() const = 0;
};

// The city of type C, started with the arguments given; its address is what `url` reads of it.
template <typename C>
class CidadeAnteriorDe final : public CidadeAnteriorServida {
 public:
  template <typename... A>
  explicit CidadeAnteriorDe(const std::function<std::string(C&)>& url, A&&... argumentos)
      : FCidade(std::forward<A>(argumentos)...), FUrl(url(FCidade)) {}
  std::string Url() const override { return FUrl; }
  C& Cidade() { return FCidade; }

 private:
  C FCidade;
  std::string FUrl;
};

struct LinhaCidadeAnterior {
  std::string municipio;    // IBGE code: a section of the shipped city list
  std::string nome;         // "Palmas/TO"
  std::string provedor;     // the provider file the shipped list names for it (without ".ini")
  std::string leiaute;      // the layout, as the service prints it ("WebISS 2.02")
  std::string esquemas;     // its schemas under the program's schema folder ("WebISS/2.02")
  std::string exemplo;      // its example RPS under sefaz-teste/
  std::string registros;    // its records folder under sefaz-teste/
  std::string metodoEnvio;  // the send mode of its settings: "0" synchronous, "1" a batch
  std::string formulario;   // the example RPS in the NFS-e INI form
  // The other [NFSe] keys a shop of the layout sets (the city hall's CNPJ, the issuer's access key).
  std::vector<std::pair<std::string, std::string>> ajustes = {};
  // The section a shop of a municipality the shipped list has none of adds to its city list (empty:
  // the shipped section).
  std::string secaoDaLoja = {};
  // Starts its city, keeping what it issues in the folder given.
  std::function<std::unique_ptr<CidadeAnteriorServida>(const std::filesystem::path& registros)> servir;
};

// The city list a shop of the rows keeps in the folder `[NFSe] IniCfg` names: the shipped one with
// each municipality's two addresses at its city (`enderecos`: municipality, address), its other
// bytes as shipped, the shop's own sections (`secoes`) after them. A municipality with neither is an
// error: a row is a city a shop of the shipped list, or of its own section, reaches.
inline std::string ListaDeCidadesAnteriores(const std::vector<std::pair<std::string, std::string>>& enderecos,
                                            const std::vector<std::string>& secoes = {}) {
  const auto embutida = resources::FindResource("nfse_legacy/Cidades.ini");
  if (!embutida) throw std::runtime_error("no city list nfse_legacy/Cidades.ini among the program's resources");
  std::string lista(embutida->begin(), embutida->end());
  for (const std::string& secao : secoes) lista += "\r\n" + secao;
  for (const auto& [municipio, url] : enderecos) {
    const std::string cabecalho = "\r\n[" + municipio + "]\r\n";
    const size_t inicio = lista.find(cabecalho);
    if (inicio == std::string::npos)
      throw std::runtime_error("the shipped city list has no section [" + municipio + "]");
    size_t fim = lista.find("\r\n[", inicio + cabecalho.size());
    fim = fim == std::string::npos ? lista.size() : fim;
    std::string secao = lista.substr(inicio, fim - inicio);
    // Replaced where the section has them, else added after its last key.
    for (const char* chave : {"NomeURL_H", "NomeURL_P"}) {
      const std::regex linha(std::string("\r\n") + chave + "=[^\r]*");
      if (std::regex_search(secao, linha)) {
        secao = std::regex_replace(secao, linha, std::string("\r\n") + chave + "=" + url);
        continue;
      }
      size_t ultima = secao.size();
      while (ultima >= 2 && secao.compare(ultima - 2, 2, "\r\n") == 0) ultima -= 2;
      secao.insert(ultima, std::string("\r\n") + chave + "=" + url);
    }
    lista = lista.substr(0, inicio) + secao + lista.substr(fim);
  }
  return lista;
}

// The monitor's NFS-e settings for a row: the older component, the municipality, the folder of
// the shop's city list, the shipped provider file (no folder of provider files), the layout's
// schemas of the program folder, the row's send mode and the other keys of its layout.
inline std::vector<std::pair<std::string, std::string>> AjustesNFSeAnterior(const LinhaCidadeAnterior& linha,
                                                                           const std::filesystem::path& lista,
                                                                           const std::filesystem::path& esquemas) {
  std::vector<std::pair<std::string, std::string>> ajustes = {
      {"UsarPadraoNac", "0"},
      {"CodMunicipio", linha.municipio},
      {"IniCfg", lista.string()},
      {"IniProv", ""},
      {"Schemas", (esquemas / linha.esquemas).lexically_normal().string()},
      {"MetodoEnvio", linha.metodoEnvio}};
  ajustes.insert(ajustes.end(), linha.ajustes.begin(), linha.ajustes.end());
  return ajustes;
}

}  // namespace orvo::monitor::teste
