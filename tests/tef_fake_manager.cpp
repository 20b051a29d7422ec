// tests/tef_fake_manager.cpp — a payment-manager program for the card-payment tests.
//
// "tef_fake_manager <root> [paygo|scope|banese]": the file manager of the test support, run as a
// process of its own on the root folder given, so the component's automatic start of its
// manager has a real program to start: the plain field-line manager in TEF_DIAL, the PayGo
// (PAYGO, interface 225) or Scope/Getcard (TEF_DIAL, interface 210) dialect, or the Banese
// program. It approves every transaction and ends when the file "parar" appears in the root,
// when the root goes, or after a minute.
//
// Started under the name "tcs.exe" (a link to this program), it is the TicketCar program's
// start: it appends its arguments, blank-separated, as one line to "argv.txt" beside itself
// and ends; the test's TicketCar thread answers the request.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/gerenciador_tef_test_support.h"

namespace {

int RegistrarPartida(int argc, char** argv) {
  std::string linha;
  for (int i = 1; i < argc; ++i) linha += (i > 1 ? " " : "") + std::string(argv[i]);
  linha += "\n";
  const std::filesystem::path arquivo = std::filesystem::path(argv[0]).parent_path() / "argv.txt";
  const int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return 1;
  const bool ok = ::write(fd, linha.data(), linha.size()) == static_cast<ssize_t>(linha.size());
  ::close(fd);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string nome = std::filesystem::path(argv[0]).filename().string();
  for (char& c : nome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (nome == "tcs.exe") return RegistrarPartida(argc, argv);
  if (argc < 2) {
    std::cerr << "uso: " << argv[0] << " <pasta raiz> [paygo|scope|banese]\n";
    return 2;
  }
  const std::filesystem::path raiz = argv[1];
  const std::string dialeto = argc > 2 ? argv[2] : "";
  using orvo::monitor::teste::GerenciadorBanese;
  using orvo::monitor::teste::GerenciadorTEFArquivos;
  std::unique_ptr<orvo::monitor::teste::GerenciadorEmThread> gerenciador;
  if (dialeto == "banese") {
    gerenciador = std::make_unique<GerenciadorBanese>(raiz, GerenciadorBanese::Roteiro{});
  } else {
    GerenciadorTEFArquivos::Roteiro roteiro;
    if (dialeto == "paygo") {
      roteiro.arquivos = {"PAYGO/REQ/intpos.001", "PAYGO/RESP/intpos.001", "PAYGO/RESP/intpos.sts"};
      roteiro.versaoInterface = "225";
    } else if (dialeto == "scope") {
      roteiro.versaoInterface = "210";
    } else if (!dialeto.empty()) {
      std::cerr << "dialeto desconhecido: " << dialeto << "\n";
      return 2;
    }
    gerenciador = std::make_unique<GerenciadorTEFArquivos>(raiz, roteiro);
  }
  const auto fim = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < fim && std::filesystem::exists(raiz) &&
         !std::filesystem::exists(raiz / "parar"))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return 0;
}
