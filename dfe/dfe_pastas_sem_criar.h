// dfe/dfe_pastas_sem_criar.h — looking for a file in the folders the file settings give, without
// making them.
#pragma once

namespace orvo::dfe {

// While one lives on this thread, the file settings' folder functions (TArquivosConf::GetPath and
// what builds on it) give each folder without making it, so that a look for a file that may be
// in one of many dated folders leaves no empty folders behind.
class TPastasSemCriar {
 public:
  TPastasSemCriar();
  ~TPastasSemCriar();
  TPastasSemCriar(const TPastasSemCriar&) = delete;
  TPastasSemCriar& operator=(const TPastasSemCriar&) = delete;
  // Whether one lives on this thread.
  static bool Ativo();

 private:
  bool FAntes;
};

}  // namespace orvo::dfe
