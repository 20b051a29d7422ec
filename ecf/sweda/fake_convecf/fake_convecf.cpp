// ecf/sweda/fake_convecf/fake_convecf.cpp — for tests only: Sweda's library "CONVECF.DLL" as the
// drivers use it: the exports with their arguments logged as "name(arg|arg|…)". Like the maker's
// library it opens the printer's port itself and refuses (result 0) while anyone else in the
// process still holds that port; a download needs the port open; the files it is asked for are
// written (or not, on request); results come from the script.
//
// ECF_AbreConnectC (the STX driver's connection) reads "SWC.INI" in the library's own folder,
// found without regard to case as Windows finds it, logs it as "SWC.INI(line|line|…)", and refuses
// (result 0) without it or when its PORTA is not the number of the port it was told; the CAT52
// records of a day need the fiscal-memory download they are made from (else -1).
//
// fake_control(json) resets it: {"codigos": {"Função": n}, "gerar_arquivo": true,
// "porta": "/dev/pts/N", "fds_do_teste": false}. fake_calls() gives the log, one call a line.
#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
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

// The library's own folder.
std::filesystem::path PastaDaBiblioteca() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PastaDaBiblioteca), &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

// "SWC.INI" beside the library, whatever the case of its name; empty when there is none.
std::string LerSWC() {
  std::error_code erro;
  for (const auto& entrada : std::filesystem::directory_iterator(PastaDaBiblioteca(), erro)) {
    if (strcasecmp(entrada.path().filename().c_str(), "SWC.INI") != 0) continue;
    std::ifstream f(entrada.path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  return "";
}

// The digits of a port name ("/dev/pts/7" gives "7").
std::string DigitosDaPorta(const std::string& porta) {
  std::string d;
  for (char c : porta)
    if (c >= '0' && c <= '9') d += c;
  return d;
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
  // The reproduction reads the fiscal-memory image the download wrote, when it is given one.
  if (imagem && *imagem && !std::ifstream(imagem)) {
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

FAKE_EXPORT int ECF_AbreConnectC(int modo, const char* pasta) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = Registrar("ECF_AbreConnectC", {std::to_string(modo), S(pasta)});
  const std::string swc = LerSWC();
  if (swc.empty()) {
    E().log += "SEM SWC.INI\n";
    return 0;
  }
  std::string linhas;
  for (char c : swc) {
    if (c == '\r') continue;
    linhas += c == '\n' ? '|' : c;
  }
  E().log += "SWC.INI(" + linhas + ")\n";
  const size_t porta = swc.find("PORTA=");
  const std::string numero = porta == std::string::npos ? "" : swc.substr(porta + 6, swc.find_first_of("\r\n", porta) - porta - 6);
  if (numero.empty() || std::to_string(std::stol(DigitosDaPorta(E().porta).empty() ? "0" : DigitosDaPorta(E().porta))) != numero) {
    E().log += "PORTA ERRADA\n";
    return 0;
  }
  if (OutrosNaPorta() > 0) {
    E().log += "OCUPADA\n";
    return 0;
  }
  E().portaAberta = codigo == 1;
  return codigo;
}

FAKE_EXPORT int ECF_GeraRegistrosCAT52MFD(const char* arquivoMF, const char* data) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = Registrar("ECF_GeraRegistrosCAT52MFD", {S(arquivoMF), S(data)});
  if (!E().portaAberta || !std::ifstream(S(arquivoMF))) return -1;
  return codigo;
}
