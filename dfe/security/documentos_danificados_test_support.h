// dfe/security/documentos_danificados_test_support.h — texts a byte or a few away from a
// document, for the tests that hold a direct reading of plain documents to libxml2's: a fixed
// sequence of changes from a seed, so that every run sees the same texts.
#pragma once
#include <span>
#include <string>
#include <utility>

namespace orvo::dfe::teste {

class TDocumentosDanificados {
 public:
  TDocumentosDanificados(std::string base, std::span<const std::string> trechos, unsigned semente)
      : FBase(std::move(base)), FTrechos(trechos), FSemente(semente) {}

  // The next text: one to three changes to the document, each erasing one to three bytes,
  // inserting one of the pieces or replacing a byte by any other.
  std::string Proximo() {
    std::string x = FBase;
    const int mudancas = 1 + static_cast<int>(Sorteio() % 3);
    for (int m = 0; m < mudancas && !x.empty(); ++m) {
      const size_t pos = Sorteio() % x.size();
      switch (Sorteio() % 3) {
        case 0: x.erase(pos, 1 + Sorteio() % 3); break;
        case 1: x.insert(pos, FTrechos[Sorteio() % FTrechos.size()]); break;
        default: x[pos] = static_cast<char>(Sorteio() % 256); break;
      }
    }
    return x;
  }

 private:
  unsigned Sorteio() {
    FSemente = FSemente * 1103515245u + 12345u;
    return (FSemente >> 8) & 0xFFFFFF;
  }

  std::string FBase;
  std::span<const std::string> FTrechos;
  unsigned FSemente;
};

}  // namespace orvo::dfe::teste
