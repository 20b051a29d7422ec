// tests/support/leitura_cortada.h — judging the readings of a document cut short, as a file
// caught mid-write or a reply cut by the network gives it to a reader.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orvo::testing {

// One field by which a cut reading is judged: `valor` gives it as text; once the cut text holds
// `fim` (the end tag of the field or, where the reader takes a group as one, of its group) the
// field must be read as from the whole text.
template <class Modelo>
struct CampoDaLeituraCortada {
  const char* nome;
  const char* fim;
  std::function<std::string(const Modelo&)> valor;
};

// Reads `texto` whole and cut at every `passo` bytes, and just before, inside and just after the
// end tag of each field the text has (the others are not judged), with `ler`, which returns false when the reader refused the text (one of
// its errors). The whole text gives every field a value of its own. A cut text is refused, or read
// consistently with what it holds: each field as the whole text gives it once the cut text holds
// its `fim`, and before that either so or empty — never a value the document does not have (a
// number cut mid-way, a field taken from the next group).
template <class Modelo>
void ConferirLeiturasCortadas(const std::string& nome, const std::string& texto, size_t passo,
                              const std::function<bool(const std::string&, Modelo&)>& ler,
                              const std::vector<CampoDaLeituraCortada<Modelo>>& campos) {
  Modelo inteiro;
  ASSERT_TRUE(ler(texto, inteiro)) << nome << ": the whole text is read";
  const Modelo vazio;
  std::set<size_t> cortes;
  for (size_t corte = 0; corte < texto.size(); corte += passo) cortes.insert(corte);
  std::vector<CampoDaLeituraCortada<Modelo>> presentes;
  for (const auto& campo : campos) {
    const size_t fim = texto.find(campo.fim);
    if (fim == std::string::npos) continue;
    presentes.push_back(campo);
    EXPECT_NE(campo.valor(inteiro), campo.valor(vazio)) << nome << ": " << campo.nome << " is in the whole text";
    const size_t depois = fim + std::string(campo.fim).size();
    for (size_t corte : {fim - std::min<size_t>(fim, 2), fim, fim + 1, depois - 1, depois}) cortes.insert(corte);
  }
  int lidos = 0;
  for (size_t corte : cortes) {
    const std::string cortado = texto.substr(0, corte);
    Modelo modelo;
    if (!ler(cortado, modelo)) continue;
    ++lidos;
    for (const auto& campo : presentes) {
      const std::string lido = campo.valor(modelo), esperado = campo.valor(inteiro);
      if (cortado.find(campo.fim) != std::string::npos)
        EXPECT_EQ(lido, esperado) << nome << " cut at " << corte << ": " << campo.nome;
      else
        EXPECT_TRUE(lido == esperado || lido == campo.valor(vazio))
            << nome << " cut at " << corte << ": " << campo.nome << " read as \"" << lido << "\", the whole text \""
            << esperado << "\"";
    }
  }
  EXPECT_GT(lidos, 0) << nome << ": some cut text is read";
}

}  // namespace orvo::testing
