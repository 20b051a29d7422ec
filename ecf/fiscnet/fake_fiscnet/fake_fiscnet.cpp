// ecf/fiscnet/fake_fiscnet/fake_fiscnet.cpp — for tests only: the FiscNET printer makers' libraries
// as the driver uses them, one per build (FAKE_FISCNET_DLLG2, _ELGIN, _LEITURA, _ATO17), the calls
// logged as "name(arg|arg|…)". Like the makers' libraries they open the printer's port themselves:
// a call that reads the printer while anyone else in the process still holds the port is refused
// ("OCUPADA" in the log; -12, no CTS, for the libraries that open the port by name, 0 for Elgin's),
// as is one given another port than the driver's, and Elgin's reads need Elgin_AbrePortaSerial
// first. Dates and counters are checked in the forms each library takes (-7 and -10 otherwise);
// a conversion needs the file it converts (-6, or 0 for Elgin's). The files asked for are written
// (or not, on request); results come from the script, success otherwise (0, or 1 for Elgin's).
//
// Elgin_AbrePortaSerial answers the script's "abre" list in turn (then 1); after a -4 or -5 it
// reads "ELGIN.ini" in the program's folder, logs it as "ELGIN.ini(line|line|…)" and refuses (-4)
// unless its Porta is the driver's port.
//
// fake_control(json) resets it: {"codigos": {"Função": n}, "abre": [n, …], "gerar_arquivo": true,
// "porta": "/dev/pts/N", "fds_do_teste": false}. fake_calls() gives the log, one call a line.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ecf/descritores_abertos_test_support.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct EstadoFiscNET {
  std::mutex mutex;
  std::map<std::string, int> codigos;
  std::deque<int> abre;
  bool pediuIni = false;
  bool gerarArquivo = true;
  bool portaAberta = false;
  std::string porta;
  std::vector<int> alheios;  // descriptors the test itself keeps on the port
  std::string log;
};

EstadoFiscNET& E() {
  static EstadoFiscNET e;
  return e;
}

std::string S(const char* t) { return t ? t : "(null)"; }

void Registrar(const char* nome, const std::vector<std::string>& argumentos) {
  std::string linha = std::string(nome) + "(";
  for (size_t i = 0; i < argumentos.size(); ++i) linha += (i ? "|" : "") + argumentos[i];
  E().log += linha + ")\n";
}

[[maybe_unused]] int Codigo(const char* nome, int sucesso) {
  const auto c = E().codigos.find(nome);
  return c == E().codigos.end() ? sucesso : c->second;
}

[[maybe_unused]] bool PortaLivre() {
  for (int fd : orvo::testing::DescritoresAbertosEm(E().porta))
    if (std::find(E().alheios.begin(), E().alheios.end(), fd) == E().alheios.end()) {
      E().log += "OCUPADA\n";
      return false;
    }
  return true;
}

[[maybe_unused]] bool Digitos(const std::string& t, size_t n) {
  return t.size() == n && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "dd/mm/yyyy"
[[maybe_unused]] bool DataComBarras(const std::string& t) {
  return t.size() == 10 && t[2] == '/' && t[5] == '/' && Digitos(t.substr(0, 2) + t.substr(3, 2) + t.substr(6), 8);
}

[[maybe_unused]] bool Existe(const std::string& arquivo) { return std::ifstream(arquivo).good(); }

// The file asked for, written when the call succeeds.
[[maybe_unused]] int Gerar(int codigo, int sucesso, const std::string& arquivo, const char* nome) {
  if (codigo == sucesso && E().gerarArquivo) std::ofstream(arquivo) << nome << "\n";
  return codigo;
}

[[maybe_unused]] std::string PastaDoPrograma() {
  char caminho[4096];
  const ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
  if (n <= 0) return "";
  return std::filesystem::path(std::string(caminho, static_cast<size_t>(n))).parent_path().string();
}

}  // namespace

FAKE_EXPORT void fake_control(const char* json) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const nlohmann::json c = nlohmann::json::parse(json);
  EstadoFiscNET& e = E();
  e.codigos.clear();
  if (c.contains("codigos"))
    for (const auto& [nome, valor] : c["codigos"].items()) e.codigos[nome] = valor.get<int>();
  e.abre.clear();
  if (c.contains("abre"))
    for (const auto& v : c["abre"]) e.abre.push_back(v.get<int>());
  e.pediuIni = false;
  e.gerarArquivo = c.value("gerar_arquivo", true);
  e.porta = c.value("porta", std::string());
  e.portaAberta = false;
  e.alheios.clear();
  if (c.value("fds_do_teste", false)) e.alheios = orvo::testing::DescritoresAbertosEm(e.porta);
  e.log.clear();
}

FAKE_EXPORT const char* fake_calls() {
  std::lock_guard<std::mutex> trava(E().mutex);
  return E().log.c_str();
}

#ifdef FAKE_FISCNET_DLLG2
namespace {
int GeraPorDatas(const char* nome, const char* porta, const char* modelo, const char* arquivo, const char* inicial,
                 const char* final_) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar(nome, {S(porta), S(modelo), S(arquivo), S(inicial), S(final_)});
  if (S(porta) != E().porta || !PortaLivre()) return -12;
  if (!DataComBarras(S(inicial)) || !DataComBarras(S(final_))) return -7;
  return Gerar(Codigo(nome, 0), 0, S(arquivo), nome);
}
}  // namespace

FAKE_EXPORT int Gera_AtoCotepe1704_Periodo_MFD(const char* porta, const char* modelo, const char* arquivo,
                                               const char* inicial, const char* final_) {
  return GeraPorDatas("Gera_AtoCotepe1704_Periodo_MFD", porta, modelo, arquivo, inicial, final_);
}

FAKE_EXPORT int Gera_AtoCotepe1704_Periodo_MF(const char* porta, const char* modelo, const char* arquivo,
                                              const char* inicial, const char* final_) {
  return GeraPorDatas("Gera_AtoCotepe1704_Periodo_MF", porta, modelo, arquivo, inicial, final_);
}

#ifndef FAKE_FISCNET_DLLG2_SEM_PAF
FAKE_EXPORT int Gera_PAF(const char* porta, const char* modelo, const char* arquivo, const char* inicial,
                         const char* final_) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("Gera_PAF", {S(porta), S(modelo), S(arquivo), S(inicial), S(final_)});
  if (S(porta) != E().porta || !PortaLivre()) return -12;
  if (!Digitos(S(inicial), 6) || !Digitos(S(final_), 6)) return -10;
  return Gerar(Codigo("Gera_PAF", 0), 0, S(arquivo), "Gera_PAF");
}
#endif
#endif

#ifdef FAKE_FISCNET_ELGIN
namespace {
// A read of the printer: refused unless the library opened the port.
int NaPortaElgin(const char* nome, const std::string& arquivo) {
  if (!E().portaAberta) return -2;
  return Gerar(Codigo(nome, 1), 1, arquivo, nome);
}
}  // namespace

FAKE_EXPORT int Elgin_AbrePortaSerial() {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("Elgin_AbrePortaSerial", {});
  int r = 1;
  if (!E().abre.empty()) {
    r = E().abre.front();
    E().abre.pop_front();
  }
  if (r == 1 && E().pediuIni) {
    std::ifstream f(std::filesystem::path(PastaDoPrograma()) / "ELGIN.ini", std::ios::binary);
    const std::string ini((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string linhas;
    for (char c : ini)
      if (c != '\r') linhas += c == '\n' ? '|' : c;
    E().log += "ELGIN.ini(" + linhas + ")\n";
    if (ini.find("Porta=" + E().porta + "\r\n") == std::string::npos && ini.find("Porta=" + E().porta + "\n") == std::string::npos)
      r = -4;
  }
  if (r == -4 || r == -5) E().pediuIni = true;
  if (r == 1 && !PortaLivre()) r = 0;
  E().portaAberta = r == 1;
  return r;
}

FAKE_EXPORT int Elgin_FechaPortaSerial() {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("Elgin_FechaPortaSerial", {});
  E().portaAberta = false;
  return 1;
}

FAKE_EXPORT int Elgin_DownloadMFD(const char* arquivo, const char* tipo, const char* inicial, const char* final_,
                                  const char* usuario) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("Elgin_DownloadMFD", {S(arquivo), S(tipo), S(inicial), S(final_), S(usuario)});
  if (!Digitos(S(inicial), 6) || !Digitos(S(final_), 6)) return -10;
  return NaPortaElgin("Elgin_DownloadMFD", S(arquivo));
}

FAKE_EXPORT int Elgin_FormatoDadosMFD(const char* origem, const char* destino, const char* formato, const char* tipo,
                                      const char* inicial, const char* final_, const char* usuario) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("Elgin_FormatoDadosMFD", {S(origem), S(destino), S(formato), S(tipo), S(inicial), S(final_), S(usuario)});
  if (!Existe(S(origem))) return 0;
  return Gerar(Codigo("Elgin_FormatoDadosMFD", 1), 1, S(destino), "Elgin_FormatoDadosMFD");
}

FAKE_EXPORT int Elgin_LeMemoriasBinario(const char* arquivo, const char* serie, int modo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("Elgin_LeMemoriasBinario", {S(arquivo), S(serie), std::to_string(modo)});
  return NaPortaElgin("Elgin_LeMemoriasBinario", S(arquivo));
}

FAKE_EXPORT int Elgin_GeraArquivoATO17Binario(const char* binario, const char* destino, const char* inicial,
                                              const char* final_, char periodo, const char* usuario,
                                              const char* tipo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("Elgin_GeraArquivoATO17Binario",
            {S(binario), S(destino), S(inicial), S(final_), std::string(1, periodo), S(usuario), S(tipo)});
  if (!Existe(S(binario))) return 0;
  if (!Digitos(S(inicial), periodo == 'D' ? 8 : 6) || !Digitos(S(final_), periodo == 'D' ? 8 : 6)) return -10;
  return Gerar(Codigo("Elgin_GeraArquivoATO17Binario", 1), 1, S(destino), "Elgin_GeraArquivoATO17Binario");
}
#endif

#ifdef FAKE_FISCNET_LEITURA
FAKE_EXPORT int DLLReadLeMemorias(const char* porta, const char* arquivo, const char* serie, char modo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("DLLReadLeMemorias", {S(porta), S(arquivo), S(serie), std::string(1, modo)});
  if (S(porta) != E().porta || !PortaLivre()) return -12;
  return Gerar(Codigo("DLLReadLeMemorias", 0), 0, S(arquivo), "DLLReadLeMemorias");
}
#endif

#ifdef FAKE_FISCNET_ATO17
FAKE_EXPORT int DLLATO17GeraArquivo(const char* binario, const char* destino, const char* inicial, const char* final_,
                                    char periodo, const char* modo, const char* tipo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Registrar("DLLATO17GeraArquivo",
            {S(binario), S(destino), S(inicial), S(final_), std::string(1, periodo), S(modo), S(tipo)});
  if (!Existe(S(binario))) return -6;
  if (!Digitos(S(inicial), periodo == 'M' ? 8 : 6) || !Digitos(S(final_), periodo == 'M' ? 8 : 6)) return -10;
  return Gerar(Codigo("DLLATO17GeraArquivo", 0), 0, S(destino), "DLLATO17GeraArquivo");
}
#endif
