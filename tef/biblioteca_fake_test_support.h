// tef/biblioteca_fake_test_support.h — the test's own hold on a payment-network library of the
// tests: it opens the same file the component opens (so both see one state), scripts it with
// fake_control and reads its call journal with fake_calls.
#pragma once
#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace orvo::tef::teste {

class BibliotecaFake {
 public:
  explicit BibliotecaFake(std::string caminho) : fCaminho(std::move(caminho)) {
    fHandle = ::dlopen(fCaminho.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!fHandle) throw std::runtime_error("biblioteca de teste não encontrada: " + fCaminho);
  }
  ~BibliotecaFake() { Fechar(); }
  BibliotecaFake(const BibliotecaFake&) = delete;
  BibliotecaFake& operator=(const BibliotecaFake&) = delete;

  void Roteiro(const nlohmann::json& roteiro) {
    auto f = reinterpret_cast<int32_t (*)(const char*)>(::dlsym(fHandle, "fake_control"));
    if (!f || f(roteiro.dump().c_str()) != 0) throw std::runtime_error("roteiro recusado");
  }
  nlohmann::json Chamadas() const {
    auto f = reinterpret_cast<const char* (*)()>(::dlsym(fHandle, "fake_calls"));
    return nlohmann::json::parse(f());
  }
  // The calls to one function, each as its argument list.
  nlohmann::json Chamadas(const std::string& funcao) const {
    nlohmann::json r = nlohmann::json::array();
    for (const auto& c : Chamadas())
      if (c["f"] == funcao) r.push_back(c["args"]);
    return r;
  }
  // The names of the functions called, in order.
  std::vector<std::string> Funcoes() const {
    std::vector<std::string> r;
    for (const auto& c : Chamadas()) r.push_back(c["f"]);
    return r;
  }
  void Fechar() {
    if (fHandle) ::dlclose(fHandle);
    fHandle = nullptr;
  }
  // True while any holder keeps the library loaded.
  static bool Carregada(const std::string& caminho) {
    void* h = ::dlopen(caminho.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return false;
    ::dlclose(h);
    return true;
  }

 private:
  std::string fCaminho;
  void* fHandle = nullptr;
};

}  // namespace orvo::tef::teste
