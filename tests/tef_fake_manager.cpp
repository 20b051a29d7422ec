// tests/tef_fake_manager.cpp — a payment-manager program for the card-payment tests: the field-line
// file manager of the test support, run as a process of its own on the root folder given, so the
// component's automatic start of its manager has a real program to start. It approves every
// transaction and ends when the file "parar" appears in the root, when the root goes, or after a
// minute.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "tests/support/gerenciador_tef_test_support.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: " << argv[0] << " <pasta raiz>\n";
    return 2;
  }
  const std::filesystem::path raiz = argv[1];
  orvo::monitor::teste::GerenciadorTEFArquivos gerenciador(raiz, {});
  const auto fim = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < fim && std::filesystem::exists(raiz) &&
         !std::filesystem::exists(raiz / "parar"))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;
}
