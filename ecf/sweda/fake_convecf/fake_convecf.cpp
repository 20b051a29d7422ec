// ecf/sweda/fake_convecf/fake_convecf.cpp — for tests only: Sweda's library "CONVECF.DLL" as the
// driver uses it: five exports with their arguments logged as "name(arg|arg|…)". Like the maker's
// library it opens the printer's port itself and refuses (result 0) while anyone else in the
// process still holds that port; a download needs the port open; the files it is asked for are
// written (or not, on request); results come from the script.
//
// fake_control(json) resets it: {"codigos": {"Função": n}, "gerar_arquivo": true,
// "porta": "/dev/pts/N", "fds_do_teste": false}. fake_calls() gives the log, one call a line.
#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ecf/descritores_abertos_test_support.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct EstadoConvecf {
  std::mutex mutex;
  std::map<std::string, int> codigos;
  bool gerarArquivo = true;
  bool portaAberta = false;
  std::string porta;
  std::vector<int> alheios;  // descriptors the test itself keeps on the port
  std::string log;
};

EstadoConvecf& E() {
  static EstadoConvecf e;
  return e;
}

int Registrar(const char* nome, const std::vector<std::string>& argumentos) {
  std::string linha = std::string(nome) + "(";
  for (size_t i = 0; i < argumentos.size(); ++i) linha += (i ? "|" : "") + argumentos[i];
  E().log += linha + ")\n";
  const auto c = E().codigos.find(nome);
  return c == E().codigos.end() ? 1 : c->second;
}

int OutrosNaPorta() {
  int n = 0;
  for (int fd : orvo::testing::DescritoresAbertosEm(E().porta))
    if (std::find(E().alheios.begin(), E().alheios.end(), fd) == E().alheios.end()) ++n;
  return n;
}

std::string S(const char* t) { return t ? t : "(null)"; }

// A call that reads the printer: refused unless the library opened the port.
int NaPorta(const char* nome, const std::vector<std::string>& argumentos, const std::string& arquivo) {
  const int codigo = Registrar(nome, argumentos);
  if (!E().portaAberta) return -1;
  if (codigo == 1 && E().gerarArquivo) std::ofstream(arquivo) << nome << "\n";
  return codigo;
}

}  // namespace

FAKE_EXPORT void fake_control(const char* json) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const nlohmann::json c = nlohmann::json::parse(json);
  EstadoConvecf& e = E();
  e.codigos.clear();
  if (c.contains("codigos"))
    for (const auto& [nome, valor] : c["codigos"].items()) e.codigos[nome] = valor.get<int>();
  e.gerarArquivo = c.value("gerar_arquivo", true);
  e.porta = c.value("porta", std::string());
  e.portaAberta = false;
  if (c.value("fds_do_teste", false)) e.alheios = orvo::testing::DescritoresAbertosEm(e.porta);
  e.log.clear();
}

FAKE_EXPORT const char* fake_calls() {
  std::lock_guard<std::mutex> trava(E().mutex);
  return E().log.c_str();
}

FAKE_EXPORT int ECF_AbrePortaSerial() {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = Registrar("ECF_AbrePortaSerial", {});
  if (OutrosNaPorta() > 0) {
    E().log += "OCUPADA\n";
    return 0;
  }
  E().portaAberta = codigo == 1;
  return codigo;
}

FAKE_EXPORT void ECF_FechaPortaSerial() {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("ECF_FechaPortaSerial", {});
  E().portaAberta = false;
}

FAKE_EXPORT int ECF_DownloadMFD(const char* arquivo, const char* tipo, const char* inicial, const char* final_,
                                const char* usuario) {
  std::lock_guard<std::mutex> trava(E().mutex);
  return NaPorta("ECF_DownloadMFD", {S(arquivo), S(tipo), S(inicial), S(final_), S(usuario)}, S(arquivo));
}

FAKE_EXPORT int ECF_ReproduzirMemoriaFiscalMFD(const char* tipo, const char* inicial, const char* final_,
                                               const char* arquivo, const char* imagem) {
  std::lock_guard<std::mutex> trava(E().mutex);
  // The reproduction reads the fiscal-memory image the download wrote.
  if (!std::ifstream(S(imagem))) {
    Registrar("ECF_ReproduzirMemoriaFiscalMFD", {S(tipo), S(inicial), S(final_), S(arquivo), S(imagem)});
    return -2;
  }
  return NaPorta("ECF_ReproduzirMemoriaFiscalMFD", {S(tipo), S(inicial), S(final_), S(arquivo), S(imagem)}, S(arquivo));
}

#ifndef FAKE_CONVECF_SEM_DOWNLOADMF
FAKE_EXPORT int ECF_DownloadMF(const char* arquivo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  return NaPorta("ECF_DownloadMF", {S(arquivo)}, S(arquivo));
}
#endif
