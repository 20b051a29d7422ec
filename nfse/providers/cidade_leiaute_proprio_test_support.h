// nfse/providers/cidade_leiaute_proprio_test_support.h — what the cities of the own XML layouts
// without a published schema share (eGoverneISS, Giap...): a message read as its elements in order
// (the prefixes dropped, the texts decoded once), and the check of a group's elements against the
// layout's fields, in their order, with their sizes and forms.
#pragma once
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste::leiaute_proprio {

// An element of a message: its local name, its content as written (markup when it is a group).
using Elementos = std::vector<std::pair<std::string, std::string>>;

// The child elements of a fragment, in order, their prefixes and attributes dropped; false when
// the fragment is anything else (text between elements, an element not closed).
inline bool Filhos(const std::string& AXml, Elementos& AFilhos) {
  static const std::regex abre("\\s*<(?:[A-Za-z_][\\w.-]*:)?([A-Za-z_][\\w.-]*)(?:\\s[^<>]*?)?(/?)>");
  size_t i = 0;
  while (i < AXml.size()) {
    const std::string resto = AXml.substr(i);
    if (resto.find_first_not_of(" \t\r\n") == std::string::npos) break;
    // An XML declaration before the elements.
    if (const size_t p = resto.find_first_not_of(" \t\r\n"); resto.compare(p, 2, "<?") == 0) {
      const size_t fim = resto.find("?>", p);
      if (fim == std::string::npos) return false;
      i += fim + 2;
      continue;
    }
    std::smatch m;
    if (!std::regex_search(resto, m, abre, std::regex_constants::match_continuous)) return false;
    const std::string nome = m[1].str();
    i += static_cast<size_t>(m.length(0));
    if (m[2].length() > 0) {
      AFilhos.emplace_back(nome, "");
      continue;
    }
    // The closing tag of the same name, with any prefix, past the ones of the same name inside.
    static const std::regex marca("<(/?)(?:[A-Za-z_][\\w.-]*:)?([A-Za-z_][\\w.-]*)(?:\\s[^<>]*?)?(/?)>");
    size_t fim = std::string::npos, depois = 0;
    int abertos = 1;
    for (std::sregex_iterator it(AXml.begin() + static_cast<long>(i), AXml.end(), marca), f; it != f; ++it) {
      if ((*it)[2].str() != nome || (*it)[3].length() > 0) continue;
      abertos += (*it)[1].length() > 0 ? -1 : 1;
      if (abertos == 0) {
        fim = i + static_cast<size_t>(it->position(0));
        depois = fim + static_cast<size_t>(it->length(0));
        break;
      }
    }
    if (fim == std::string::npos) return false;
    AFilhos.emplace_back(nome, AXml.substr(i, fim - i));
    i = depois;
  }
  return true;
}

inline std::string Valor(const Elementos& AFilhos, const std::string& ANome) {
  for (const auto& [nome, valor] : AFilhos)
    if (nome == ANome) return valor;
  return {};
}

enum class Forma { Livre, Preenchido, Digitos, Decimal, Data, VerdadeiroFalso, Grupo };

struct Campo {
  const char* nome;
  size_t tamanho;
  Forma forma;
  bool opcional = false;
  size_t minimo = 0;  // the fewest characters the layout takes (0: any)
};

// What is wrong with the value in the field's form; empty when nothing.
inline std::string ConferirForma(const Campo& c, const std::string& v) {
  static const std::regex digitos("[0-9]+"), decimal("-?[0-9]{1,13}(\\.[0-9]{1,4})?"),
      data("(19|20)[0-9]{2}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])");
  const std::string nome = c.nome;
  if (v.size() > c.tamanho) return nome + " excede " + std::to_string(c.tamanho) + " caracteres";
  if (v.size() < c.minimo) return nome + " com menos de " + std::to_string(c.minimo) + " caracteres";
  switch (c.forma) {
    case Forma::Livre: case Forma::Grupo: return {};
    case Forma::Preenchido: return v.empty() ? nome + " nao informado" : "";
    case Forma::Digitos: return std::regex_match(v, digitos) ? "" : nome + " invalido";
    case Forma::Decimal: return std::regex_match(v, decimal) ? "" : nome + " invalido";
    case Forma::Data: return std::regex_match(v, data) ? "" : nome + " invalida";
    case Forma::VerdadeiroFalso: return v == "true" || v == "false" ? "" : nome + " invalido";
  }
  return {};
}

// The group's elements in the layout's order against its fields (a group's content as it is, a
// value decoded); the first fault, empty when none. Nothing may follow the last field.
inline std::string ConferirCampos(const Elementos& AFilhos, const std::vector<Campo>& ACampos) {
  size_t i = 0;
  for (const Campo& c : ACampos) {
    if (i >= AFilhos.size() || AFilhos[i].first != c.nome) {
      if (c.opcional) continue;
      return std::string("Elemento ") + c.nome + " esperado" +
             (i < AFilhos.size() ? " onde esta " + AFilhos[i].first : std::string());
    }
    if (c.forma != Forma::Grupo) {
      if (AFilhos[i].second.find('<') != std::string::npos) return std::string(c.nome) + ": elemento dentro do campo";
      std::string motivo;
      const std::string v = orvo::testing::DecodificarTextoXml(AFilhos[i].second, motivo);
      if (!motivo.empty()) return std::string(c.nome) + ": " + motivo;
      if (std::string e = ConferirForma(c, v); !e.empty()) return e;
    }
    ++i;
  }
  if (i < AFilhos.size()) return "Elemento " + AFilhos[i].first + " fora do leiaute";
  return {};
}

}  // namespace orvo::nfse::teste::leiaute_proprio
