// tools/preparar_pasta.cpp — makes (or mends) the monitor's program folder for `make run`.
//
// Usage: orvo_preparar_pasta PROGRAM_FOLDER SHARED_DATA_FOLDER
#include <exception>
#include <iostream>

#include "tools/pasta/pasta_do_programa.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: orvo_preparar_pasta PROGRAM_FOLDER SHARED_DATA_FOLDER\n";
    return 2;
  }
  try {
    orvo::tools::PrepararPastaDoPrograma(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "orvo_preparar_pasta: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
