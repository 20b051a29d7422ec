// ecf/bematech/fake_bemafi32/fake_bemafi32.cpp — for tests only: the maker's library of Bematech
// printers as the driver uses it. Every call is logged as "name(arg|arg|…)". Like the maker's
// library it reads its settings file "BemaFI32.INI" (any case) from its own folder when it opens
// the port (-4 without it), opens the port named there and refuses (-5) a port still held by
// anyone else in the process; every other call needs the port it opened. A call made while the
// port is also held elsewhere (the driver still active) is logged as "ATIVO name". The files it
// is asked for are written (or not, on request); result codes come from the script.
//
// fake_control(json) resets the library: {"versao": "6,1,1,6", "codigos": {"Função": n},
// "gerar_arquivo": true, "porta": "/dev/pts/N", "fds_do_teste": false}. fake_calls() gives the log, one call a line.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ecf/descritores_abertos_test_support.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Estado {
  std::mutex mutex;
  std::string versao = "6,1,1,6";
  std::map<std::string, int> codigos;
  bool gerarArquivo = true;
  std::string porta;  // what the test says the driver's port is
  int fd = -1;        // the port this library opened
  std::vector<int> alheios;  // descriptors the test itself keeps on the port
  std::string log;
};

Estado& E() {
  static Estado e;
  return e;
}

std::string MinhaPasta() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&MinhaPasta), &info) || !info.dli_fname) return ".";
  std::string caminho = info.dli_fname;
  const auto barra = caminho.rfind('/');
  return barra == std::string::npos ? "." : caminho.substr(0, barra);
}

std::string ArquivoIni() {
  const std::string pasta = MinhaPasta();
  DIR* d = opendir(pasta.c_str());
  if (!d) return "";
  std::string achado;
  while (dirent* entrada = readdir(d))
    if (strcasecmp(entrada->d_name, "bemafi32.ini") == 0) achado = pasta + "/" + entrada->d_name;
  closedir(d);
  return achado;
}

std::string LerChave(const std::string& arquivo, const std::string& secao, const std::string& chave) {
  std::ifstream in(arquivo);
  std::string linha, atual;
  while (std::getline(in, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (!linha.empty() && linha[0] == '[') {
      atual = linha.substr(1, linha.find(']') - 1);
      continue;
    }
    const auto igual = linha.find('=');
    if (atual == secao && igual != std::string::npos && linha.substr(0, igual) == chave) return linha.substr(igual + 1);
  }
  return "";
}

// File descriptors of this process open on `caminho`.
std::vector<int> Abertos(const std::string& caminho) { return orvo::testing::DescritoresAbertosEm(caminho); }

// Those other than `exceto` and the test's own.
int OutrosAbertos(const std::string& caminho, int exceto) {
  int n = 0;
  for (int fd : Abertos(caminho))
    if (fd != exceto && std::find(E().alheios.begin(), E().alheios.end(), fd) == E().alheios.end()) ++n;
  return n;
}

// Logs the call, notes when the driver still holds its port, and gives the scripted code.
int Registrar(const char* nome, const std::vector<std::string>& argumentos) {
  Estado& e = E();
  std::string linha = std::string(nome) + "(";
  for (size_t i = 0; i < argumentos.size(); ++i) linha += (i ? "|" : "") + argumentos[i];
  e.log += linha + ")\n";
  if (OutrosAbertos(e.porta, e.fd) > 0) e.log += std::string("ATIVO ") + nome + "\n";
  const auto c = e.codigos.find(nome);
  return c == e.codigos.end() ? 1 : c->second;
}

int ComPorta(const char* nome, const std::vector<std::string>& argumentos, const char* arquivo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  int codigo = Registrar(nome, argumentos);
  if (E().fd < 0) return 0;  // no port: the library cannot reach the printer
  if (codigo == 1 && arquivo && E().gerarArquivo) std::ofstream(arquivo) << nome << "\n";
  return codigo;
}

std::string S(const char* t) { return t ? t : "(null)"; }

}  // namespace

FAKE_EXPORT void fake_control(const char* json) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Estado& e = E();
  const nlohmann::json c = nlohmann::json::parse(json);
  e.versao = c.value("versao", std::string("6,1,1,6"));
  e.codigos.clear();
  if (c.contains("codigos"))
    for (const auto& [nome, valor] : c["codigos"].items()) e.codigos[nome] = valor.get<int>();
  e.gerarArquivo = c.value("gerar_arquivo", true);
  e.porta = c.value("porta", std::string());
  // Asked while the driver is inactive: what is open on the port now is the test's own.
  if (c.value("fds_do_teste", false)) e.alheios = Abertos(e.porta);
  if (e.fd >= 0) close(e.fd);
  e.fd = -1;
  e.log.clear();
}

FAKE_EXPORT const char* fake_calls() {
  static std::string copia;
  std::lock_guard<std::mutex> trava(E().mutex);
  copia = E().log;
  return copia.c_str();
}

FAKE_EXPORT int Bematech_FI_VersaoDll(char* versao) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = Registrar("Bematech_FI_VersaoDll", {});
  std::memset(versao, ' ', 10);
  std::memcpy(versao, E().versao.data(), std::min<size_t>(E().versao.size(), 10));
  return codigo;
}

FAKE_EXPORT int Bematech_FI_ReloadINIFile() {
  std::lock_guard<std::mutex> trava(E().mutex);
  return Registrar("Bematech_FI_ReloadINIFile", {});
}

FAKE_EXPORT int Bematech_FI_AbrePortaSerial() {
  std::lock_guard<std::mutex> trava(E().mutex);
  Estado& e = E();
  const int codigo = Registrar("Bematech_FI_AbrePortaSerial", {});
  if (codigo != 1) return codigo;
  const std::string ini = ArquivoIni();
  if (ini.empty()) return -4;
  const std::string porta = LerChave(ini, "Sistema", "Porta");
  if (OutrosAbertos(porta, -1) > 0) return -5;
  e.fd = open(porta.c_str(), O_RDWR | O_NOCTTY);
  return e.fd >= 0 ? 1 : -5;
}

FAKE_EXPORT int Bematech_FI_FechaPortaSerial() {
  std::lock_guard<std::mutex> trava(E().mutex);
  Estado& e = E();
  const int codigo = Registrar("Bematech_FI_FechaPortaSerial", {});
  if (e.fd >= 0) close(e.fd);
  e.fd = -1;
  return codigo;
}

FAKE_EXPORT int Bematech_FI_EspelhoMFD(const char* arquivo, const char* inicio, const char* fim, const char* tipo,
                                       const char* usuario, const char* k1, const char* k2) {
  // The keys are shown by their length only.
  return ComPorta("Bematech_FI_EspelhoMFD",
                  {S(arquivo), S(inicio), S(fim), S(tipo), S(usuario), std::to_string(std::strlen(k1)),
                   std::to_string(std::strlen(k2))},
                  arquivo);
}

FAKE_EXPORT int Bematech_FI_ArquivoMFDPath(const char* arquivo, const char* inicio, const char* fim, const char* tipo,
                                           const char* usuario, int finalidade, const char* k1, const char* k2,
                                           int unico) {
  return ComPorta("Bematech_FI_ArquivoMFDPath",
                  {S(arquivo), S(inicio), S(fim), S(tipo), S(usuario), std::to_string(finalidade),
                   std::to_string(std::strlen(k1)), std::to_string(std::strlen(k2)), std::to_string(unico)},
                  arquivo);
}

FAKE_EXPORT int Bematech_FI_DownloadMFD(const char* arquivo, const char* tipo, const char* inicio, const char* fim,
                                        const char* usuario) {
  return ComPorta("Bematech_FI_DownloadMFD", {S(arquivo), S(tipo), S(inicio), S(fim), S(usuario)}, arquivo);
}

FAKE_EXPORT int Bematech_FI_DownloadMF(const char* arquivo) {
  return ComPorta("Bematech_FI_DownloadMF", {S(arquivo)}, arquivo);
}

FAKE_EXPORT int Bematech_FI_GeraRegistrosCAT52MFD(const char* arquivo, const char* data) {
  return ComPorta("Bematech_FI_GeraRegistrosCAT52MFD", {S(arquivo), S(data)}, nullptr);
}

FAKE_EXPORT int Bematech_FI_RelatorioSintegraMFD(int tipo, const char* arquivo, const char* mes, const char* ano,
                                                 const char* razao, const char* endereco, const char* numero,
                                                 const char* complemento, const char* bairro, const char* cidade,
                                                 const char* cep, const char* telefone, const char* fax,
                                                 const char* contato) {
  return ComPorta("Bematech_FI_RelatorioSintegraMFD",
                  {std::to_string(tipo), S(arquivo), S(mes), S(ano), S(razao), S(endereco), S(numero), S(complemento),
                   S(bairro), S(cidade), S(cep), S(telefone), S(fax), S(contato)},
                  arquivo);
}

#ifndef FAKE_BEMAFI32_SEM_SPED
FAKE_EXPORT int Bematech_FI_GeraRegistrosSpedCompleto(const char* arquivo, const char* inicio, const char* fim,
                                                      const char* a, const char* b, const char* c, const char* d,
                                                      const char* e, const char* f, const char* g) {
  return ComPorta("Bematech_FI_GeraRegistrosSpedCompleto",
                  {S(arquivo), S(inicio), S(fim), S(a), S(b), S(c), S(d), S(e), S(f), S(g)}, arquivo);
}
#endif
