// tests/support/biblioteca_de_teste.h — a maker's library built for the tests, copied under the
// name the driver looks for and held open by the test too, so that its log and script outlive
// the driver's releases. The library exports fake_control(json), which resets it and is always
// told the serial port the driver was given, and fake_calls(), its log.
#pragma once
#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace orvo::testing {

class BibliotecaDeTeste {
 public:
  BibliotecaDeTeste(const std::string& origem, const std::filesystem::path& copia, std::string porta)
      : FPorta(std::move(porta)) {
    std::filesystem::copy_file(origem, copia);
    FModulo = dlopen(copia.c_str(), RTLD_NOW);
    if (!FModulo) return;
    FControlar = reinterpret_cast<void (*)(const char*)>(dlsym(FModulo, "fake_control"));
    FChamadas = reinterpret_cast<const char* (*)()>(dlsym(FModulo, "fake_calls"));
  }
  ~BibliotecaDeTeste() {
    if (FModulo) dlclose(FModulo);
  }
  BibliotecaDeTeste(const BibliotecaDeTeste&) = delete;
  BibliotecaDeTeste& operator=(const BibliotecaDeTeste&) = delete;

  bool Carregada() const { return FModulo && FControlar && FChamadas; }
  // Resets the library with the script `json` (an object), the port added to it.
  void Controlar(const std::string& json) const {
    std::string j = json;
    j.insert(1, "\"porta\":\"" + FPorta + "\"" + (json == "{}" ? "" : ","));
    FControlar(j.c_str());
  }
  std::string Chamadas() const { return FChamadas(); }

 private:
  std::string FPorta;
  void* FModulo = nullptr;
  void (*FControlar)(const char*) = nullptr;
  const char* (*FChamadas)() = nullptr;
};

}  // namespace orvo::testing
