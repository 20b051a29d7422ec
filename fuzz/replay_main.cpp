// Replays a fuzz target's seed corpus without libFuzzer (any compiler): writes the target's
// seeds into the corpus folder, then runs the target on every file in it (seeds and any
// input a fuzzing run saved there). `--so-gerar` only writes the seeds.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "fuzz/alvo_fuzz.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const bool so_gerar = argc > 2 && std::string(argv[1]) == "--so-gerar";
  if (argc < 2 || (so_gerar && argc < 3)) {
    std::cerr << "usage: " << argv[0] << " [--so-gerar] <corpus folder>\n";
    return 2;
  }
  const fs::path pasta = argv[so_gerar ? 2 : 1];
  fs::create_directories(pasta);
  const auto sementes = SementesDoAlvo();
  for (size_t i = 0; i < sementes.size(); ++i)
    std::ofstream(pasta / ("semente-" + std::to_string(i)), std::ios::binary) << sementes[i];
  if (so_gerar) return 0;
  int n = 0;
  for (const auto& e : fs::directory_iterator(pasta)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++n;
  }
  std::cout << n << " inputs replayed\n";
  return n > 0 ? 0 : 1;
}
