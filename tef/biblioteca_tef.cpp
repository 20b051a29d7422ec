#include "tef/biblioteca_tef.h"

#include "foundation/util_filesio.h"

namespace orvo::tef {

bool TVinculosDeBiblioteca::Vincular(size_t AIndice, const std::string& ABiblioteca, const char* AFuncao) {
  void* endereco = nullptr;
  void* modulo = nullptr;
  if (foundation::CarregarFuncaoDeDllComModulo(ABiblioteca, AFuncao, endereco, modulo)) {
    fPontos[AIndice] = endereco;
    fBibliotecas[AIndice] = ABiblioteca;
    return true;
  }
  if (modulo) foundation::LiberarDll(ABiblioteca);
  fPontos[AIndice] = nullptr;
  return false;
}

void TVinculosDeBiblioteca::Liberar() {
  for (size_t i = 0; i < fPontos.size(); ++i) {
    if (!fPontos[i]) continue;
    foundation::LiberarDll(fBibliotecas[i]);
    fPontos[i] = nullptr;
    fBibliotecas[i].clear();
  }
}

}  // namespace orvo::tef
