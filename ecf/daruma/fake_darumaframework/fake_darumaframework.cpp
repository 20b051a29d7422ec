// ecf/daruma/fake_darumaframework/fake_darumaframework.cpp — for tests only: the maker's library
// of Daruma printers as the driver uses it. Every call is logged as "name(arg|arg|…)". Like the
// maker's library it keeps the values it is given ("START\LocalArquivos" is where it writes),
// works on the serial port itself and refuses (-107) while anyone else in the process still holds
// the port (logged as "ATIVO name"); off line it needs the three memory images it is named. The
// files it is asked for are written (or not, on request); result codes come from the script.
//
// fake_control(json) resets the library: {"codigos": {"Função": n}, "gerar_arquivo": true,
// "porta": "/dev/pts/N", "fds_do_teste": false}. fake_calls() gives the log, one call a line.
#include <algorithm>
#include <cstdlib>
#include <cstring>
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

struct Estado {
  std::mutex mutex;
  std::map<std::string, int> codigos;
  std::map<std::string, std::string> valores;
  bool gerarArquivo = true;
  std::string porta;
  std::vector<int> alheios;  // descriptors the test itself keeps on the port
  std::string log;
};

Estado& E() {
  static Estado e;
  return e;
}

// Descriptors on the port other than the test's own pseudo-terminal kit.
int AbertosNaPorta(const std::string& caminho) {
  int n = 0;
  for (int fd : orvo::testing::DescritoresAbertosEm(caminho))
    if (std::find(E().alheios.begin(), E().alheios.end(), fd) == E().alheios.end()) ++n;
  return n;
}

int Registrar(const char* nome, const std::vector<std::string>& argumentos) {
  Estado& e = E();
  std::string linha = std::string(nome) + "(";
  for (size_t i = 0; i < argumentos.size(); ++i) linha += (i ? "|" : "") + argumentos[i];
  e.log += linha + ")\n";
  const auto c = e.codigos.find(nome);
  return c == e.codigos.end() ? 1 : c->second;
}

// A call that works on the printer: refused while the port is held by someone else.
int NaPorta(const char* nome, const std::vector<std::string>& argumentos) {
  const int codigo = Registrar(nome, argumentos);
  if (AbertosNaPorta(E().porta) > 0) {
    E().log += std::string("ATIVO ") + nome + "\n";
    return -107;
  }
  return codigo;
}

void Escrever(const std::string& arquivo, const char* nome) {
  if (!E().gerarArquivo) return;
  std::ofstream(E().valores["START\\LocalArquivos"] + arquivo) << nome << "\n";
}

std::string S(const char* t) { return t ? t : "(null)"; }

bool Data(const std::string& t, size_t tamanho) {
  return t.size() == tamanho && t.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

FAKE_EXPORT void fake_control(const char* json) {
  std::lock_guard<std::mutex> trava(E().mutex);
  Estado& e = E();
  const nlohmann::json c = nlohmann::json::parse(json);
  e.codigos.clear();
  if (c.contains("codigos"))
    for (const auto& [nome, valor] : c["codigos"].items()) e.codigos[nome] = valor.get<int>();
  e.gerarArquivo = c.value("gerar_arquivo", true);
  e.porta = c.value("porta", std::string());
  // Asked while the driver is inactive: what is open on the port now is the test's own.
  if (c.value("fds_do_teste", false)) e.alheios = orvo::testing::DescritoresAbertosEm(e.porta);
  e.valores.clear();
  e.log.clear();
}

FAKE_EXPORT const char* fake_calls() {
  static std::string copia;
  std::lock_guard<std::mutex> trava(E().mutex);
  copia = E().log;
  return copia.c_str();
}

FAKE_EXPORT int eDefinirModoRegistro_Daruma(const char* modo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = Registrar("eDefinirModoRegistro_Daruma", {S(modo)});
  return codigo == 1 && S(modo) != "1" && S(modo) != "2" ? -2 : codigo;
}

FAKE_EXPORT int regAlterarValor_Daruma(const char* chave, const char* valor) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = Registrar("regAlterarValor_Daruma", {S(chave), S(valor)});
  if (codigo == 1) E().valores[S(chave)] = S(valor);
  return codigo;
}

#ifndef FAKE_DARUMA_SEM_PRODUTO
FAKE_EXPORT int eDefinirProduto(const char* produto) {
  std::lock_guard<std::mutex> trava(E().mutex);
  return Registrar("eDefinirProduto", {S(produto)});
}
#endif

FAKE_EXPORT int eCarregarBitmapPromocional_ECF_Daruma(const char* caminho, const char* posicao,
                                                      const char* alinhamento) {
  std::lock_guard<std::mutex> trava(E().mutex);
  return NaPorta("eCarregarBitmapPromocional_ECF_Daruma", {S(caminho), S(posicao), S(alinhamento)});
}

FAKE_EXPORT int rGerarEspelhoMFD_ECF_Daruma(const char* tipo, const char* inicial, const char* final) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = NaPorta("rGerarEspelhoMFD_ECF_Daruma", {S(tipo), S(inicial), S(final)});
  if (codigo != 1) return codigo;
  if (!((S(tipo) == "1" || S(tipo) == "2") && Data(S(inicial), 6) && Data(S(final), 6))) return -2;
  Escrever("Espelho_MFD.txt", "rGerarEspelhoMFD_ECF_Daruma");
  return 1;
}

namespace {

// The report's file name: by counters ATO_<report>_<kind>.TXT, by dates ATO_<report>_DATA.TXT.
std::string ArquivoDoRelatorio(const std::string& relatorio, const std::string& tipo) {
  if (tipo == "DATAM") {
    if (relatorio == "SINTEGRA") return "SINTEGRA.TXT";
    if (relatorio == "SPED") return "SPED_DRM.TXT";
    return "ATO_" + relatorio + "_DATA.TXT";
  }
  return "ATO_" + relatorio + "_" + tipo + ".TXT";
}

bool RelatorioValido(const std::string& relatorio, const std::string& tipo, const std::string& inicial,
                     const std::string& final) {
  static const std::vector<std::string> relatorios = {"MF", "MFD", "TDM", "NFP", "NFPTDM", "SINTEGRA", "SPED"};
  bool conhecido = false;
  for (const auto& r : relatorios) conhecido = conhecido || r == relatorio;
  if (!conhecido) return false;
  if (tipo == "DATAM") return Data(inicial, 8) && Data(final, 8);
  return (tipo == "COO" || tipo == "CRZ") && Data(inicial, 6) && Data(final, 6);
}

}  // namespace

FAKE_EXPORT int rGerarRelatorio_ECF_Daruma(const char* relatorio, const char* tipo, const char* inicial,
                                           const char* final) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = NaPorta("rGerarRelatorio_ECF_Daruma", {S(relatorio), S(tipo), S(inicial), S(final)});
  if (codigo != 1) return codigo;
  if (!RelatorioValido(S(relatorio), S(tipo), S(inicial), S(final))) return -2;
  Escrever(ArquivoDoRelatorio(S(relatorio), S(tipo)), "rGerarRelatorio_ECF_Daruma");
  return 1;
}

FAKE_EXPORT int rGerarRelatorioOffline_ECF_Daruma(const char* relatorio, const char* tipo, const char* inicial,
                                                  const char* final, const char* mf, const char* mfd,
                                                  const char* inf) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = Registrar("rGerarRelatorioOffline_ECF_Daruma",
                               {S(relatorio), S(tipo), S(inicial), S(final), S(mf), S(mfd), S(inf)});
  if (codigo != 1) return codigo;
  if (!RelatorioValido(S(relatorio), S(tipo), S(inicial), S(final))) return -2;
  for (const char* imagem : {mf, mfd, inf})
    if (!std::filesystem::exists(S(imagem))) return -115;
  Escrever(ArquivoDoRelatorio(S(relatorio), S(tipo)), "rGerarRelatorioOffline_ECF_Daruma");
  return 1;
}

FAKE_EXPORT int rEfetuarDownloadMF_ECF_Daruma(const char* arquivo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = NaPorta("rEfetuarDownloadMF_ECF_Daruma", {S(arquivo)});
  if (codigo != 1) return codigo;
  if (S(arquivo).empty() || S(arquivo).find('/') != std::string::npos) return -99;
  Escrever(S(arquivo), "rEfetuarDownloadMF_ECF_Daruma");
  return 1;
}

FAKE_EXPORT int rEfetuarDownloadMFD_ECF_Daruma(const char* tipo, const char* inicial, const char* final,
                                               const char* arquivo) {
  std::lock_guard<std::mutex> trava(E().mutex);
  const int codigo = NaPorta("rEfetuarDownloadMFD_ECF_Daruma", {S(tipo), S(inicial), S(final), S(arquivo)});
  if (codigo != 1) return codigo;
  if (S(arquivo).empty() || S(arquivo).find('/') != std::string::npos) return -99;
  if (S(tipo) != "COO" && S(tipo) != "DATAM") return -2;
  Escrever(S(arquivo), "rEfetuarDownloadMFD_ECF_Daruma");
  return 1;
}
