// monitor/tests/programa_test_support.h — what the tests of commands through the monitor
// program share: answers and logs as text, the text and page size of printed PDFs, the
// shared samples, and parameters in double quotes.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/util_bytes.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

namespace fs = std::filesystem;

// The e-mail settings of a local SMTP server on `porta` over STARTTLS with the test PKI's CA:
// the login `usuario` (also the sender) and its password, kept scrambled as the settings keep it.
inline void UsarServidorDeEmail(orvo::testing::MonitorProgram& monitor, uint16_t porta, const std::string& usuario,
                                const std::string& senha) {
  monitor.Set("Email", "Host", "127.0.0.1");
  monitor.Set("Email", "Port", std::to_string(porta));
  monitor.Set("Email", "User", usuario);
  orvo::rtl::TMemIniFile embaralhada("");
  GravarIniEmbaralhado(embaralhada, "Email", "Pass", kChaveEmbaralhamentoPadrao, senha);
  monitor.Set("Email", "Pass", embaralhada.ReadString("Email", "Pass", ""));
  monitor.Set("Email", "TLS", "1");
  monitor.Set("Email", "ArquivoCA", (orvo::testing::TestPkiDir() / "ca.pem").string());
}

// Waits until the monitor, started with ORVO_MONITOR_PAUSAR_EM, has stopped itself at its step
// (or has ended): whether it stopped. A monitor that neither stops nor ends within a minute is
// ended.
inline bool PausadoNoPasso(orvo::testing::MonitorProgram& monitor) {
  const pid_t pid = monitor.Pid();
  auto parada = std::async(std::launch::async, [pid] {
    siginfo_t info{};
    // WNOWAIT: the end, if it came, stays for the fixture to collect.
    return waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) == 0 && info.si_code == CLD_STOPPED;
  });
  if (parada.wait_for(std::chrono::minutes(1)) != std::future_status::ready) kill(pid, SIGKILL);
  return parada.get();
}

// Waits until `feito` holds, as long as a command may take on a loaded machine (three minutes, the
// answer's own limit), ending as soon as it holds or the monitor ends; a wait that runs out is a
// failure naming `oque`, what it waited for.
template <typename F>
void EsperarPeloMonitor(orvo::testing::MonitorProgram& monitor, F&& feito, const std::string& oque) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!feito() && monitor.Running() && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!feito())
    ADD_FAILURE() << "the monitor "
                  << (monitor.Running() ? "did not " + oque + " within 3 minutes" : "ended before it did: " + oque);
}

// Waits until the monitor has taken the command sent and written its answer file, which stays
// there untaken.
inline void EsperarRespostaEscrita(orvo::testing::MonitorProgram& monitor) {
  EsperarPeloMonitor(
      monitor,
      [&] {
        return !fs::exists(monitor / "ENTNFE.TXT") && fs::exists(monitor / "SAINFE.TXT") &&
               !fs::exists(monitor / "ENTNFE.TXT.respondido");
      },
      "take the command and write its answer");
}

// Waits until the monitor has ended the command sent (its answer joined behind any untaken one).
inline void EsperarFimDoComando(orvo::testing::MonitorProgram& monitor) {
  EsperarPeloMonitor(
      monitor,
      [&] {
        return !fs::exists(monitor / "ENTNFE.TXT") && !fs::exists(monitor / "ENTNFE.TXT.processando") &&
               !fs::exists(monitor / "ENTNFE.TXT.respondido");
      },
      "end the command");
}

// A SIGTERM to the running monitor, which must end cleanly within ten seconds (a wait of its
// command ended at the stop); one that hangs is killed after twenty.
inline void EncerrarComSigterm(orvo::testing::MonitorProgram& monitor) {
  const auto inicio = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(monitor.Pid(), SIGTERM), 0);
  const int estado = monitor.WaitForExit(std::chrono::seconds(20));
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
  EXPECT_TRUE(estado >= 0 && WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado << monitor.Output();
  if (estado < 0) monitor.Kill();
}

// The program against a tax service in homologation: the service list written as
// "servicos.ini" in its folder, the test PKI's CA trusted and its company certificate for
// signing and the connection.
inline void UsarServicosDeTeste(orvo::testing::MonitorProgram& monitor, const std::string& servicos) {
  orvo::testing::WriteFileBytes(monitor / "servicos.ini", servicos);
  monitor.Set("WebService", "IniServicos", (monitor / "servicos.ini").string());
  monitor.Set("WebService", "ArquivoCA", (orvo::testing::TestPkiDir() / "ca.pem").string());
  monitor.Set("WebService", "Ambiente", "1");
  monitor.Set("WebService", "Versao", "4.00");
  monitor.Set("Certificado", "CryptLib", "1");
  monitor.Set("Certificado", "HttpLib", "3");
  monitor.Set("Certificado", "XmlSignLib", "4");
  monitor.Set("Certificado", "Caminho", (orvo::testing::TestPkiDir() / "company.pfx").string());
  monitor.Set("Certificado", "Senha", "1234");
}

// The resident memory of a process, in KiB (-1 when it cannot be read).
inline long MemoriaResidenteKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string linha; std::getline(status, linha);)
    if (linha.starts_with("VmRSS:")) return std::stol(linha.substr(6));
  return -1;
}

// An answer (or log) of the program as UTF-8 text, without the final line break.
inline std::string Texto(const std::string& cp1252) {
  std::string t = rtl::Cp1252ToUtf8(cp1252);
  if (t.ends_with("\r\n")) t.resize(t.size() - 2);
  return t;
}

// A key the settings save does not write ([Geral] TempoLimiteImpressao) spoilt by hand in the
// running program's file, so every save is refused; each settings command sent then answers the
// refusal and leaves the file as it was. MendarSalvar puts the key back: the next saves go through.
inline void RecusarCadaSalvar(orvo::testing::MonitorProgram& monitor, const std::vector<std::string>& comandos) {
  monitor.Set("Geral", "TempoLimiteImpressao", "abc");
  monitor.WriteSettings();
  const std::string antes = orvo::testing::ReadFileBytes(monitor / "Vestrel_DFe.ini");
  for (const std::string& comando : comandos)
    EXPECT_EQ(Texto(monitor.Command(comando).Answer),
              "ERRO: Configuração não gravada (Vestrel_DFe.ini): [Geral] TempoLimiteImpressao=\"abc\": não é um número "
              "inteiro. A configuração em vigor não mudou.")
        << comando;
  EXPECT_EQ(orvo::testing::ReadFileBytes(monitor / "Vestrel_DFe.ini"), antes);
}
inline void MendarSalvar(orvo::testing::MonitorProgram& monitor) {
  monitor.Set("Geral", "TempoLimiteImpressao", "30");
  monitor.WriteSettings();
}

// The forms in which a secret would show in a saved file or on the output: as it is, XML-escaped,
// JSON-escaped, and the Base64 of the value alone and of the Basic ("usuario:valor") and SMTP
// plain ("\0usuario\0valor") logins that carry it.
inline std::vector<std::string> FormasDoSegredo(const std::string& valor, const std::string& usuario = "") {
  std::string xml, json;
  for (char c : valor) {
    xml += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;")
         : c == '"' ? std::string("&quot;") : std::string(1, c);
    json += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  }
  std::vector<std::string> formas = {valor, xml, json, foundation::EncodeBase64(valor)};
  if (!usuario.empty()) {
    formas.push_back(foundation::EncodeBase64(usuario + ":" + valor));
    formas.push_back(foundation::EncodeBase64(std::string(1, '\0') + usuario + std::string(1, '\0') + valor));
  }
  return formas;
}

// Each file under `pasta` (links not followed) changed since `desde` that holds one of the forms of
// `valor` (FormasDoSegredo), as "file: form".
inline std::vector<std::string> ArquivosComSegredo(const fs::path& pasta, const std::string& valor,
                                                   const std::string& usuario = "",
                                                   fs::file_time_type desde = fs::file_time_type::min()) {
  std::vector<std::string> achados;
  std::error_code erro;
  if (!fs::is_directory(pasta, erro)) return achados;
  const std::vector<std::string> formas = FormasDoSegredo(valor, usuario);
  for (auto it = fs::recursive_directory_iterator(pasta, erro); it != fs::recursive_directory_iterator(); it.increment(erro)) {
    if (erro) break;
    if (it->is_symlink(erro)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(erro) || it->last_write_time(erro) < desde) continue;
    // A file gone since the listing (the temporary of a save in a folder other tests share) holds
    // nothing to search.
    std::ifstream arquivo(it->path(), std::ios::binary);
    if (!arquivo) continue;
    const std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    for (const std::string& f : formas)
      if (bytes.find(f) != std::string::npos) achados.push_back(it->path().string() + ": " + f);
  }
  return achados;
}

// A parameter in double quotes, a double quote inside written twice.
inline std::string Aspas(const std::string& texto) {
  std::string r = "\"";
  for (char c : texto) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

// A document of the shared samples of NF-e made by other systems.
inline std::string AmostraNFe(const std::string& caminho) {
  return (orvo::testing::SharedDataDir() / "samples" / "nfe" / caminho).string();
}

// The text of a PDF's pages as poppler lays it out.
inline std::string TextoDoPdf(const std::string& pdf) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  return orvo::testing::RunCommand("pdftotext -layout '" + (dir / "d.pdf").string() + "' -").output;
}

// A document file to print and what its form's text must hold: every text of `presentes`, none
// of `ausentes`.
struct FormularioEsperado {
  const char* nome;  // the file's name in the program's folder
  std::string texto;
  std::vector<std::string> presentes, ausentes;
};

inline void ConferirTextos(const FormularioEsperado& c, const std::string& texto) {
  for (const std::string& t : c.presentes) EXPECT_NE(texto.find(t), std::string::npos) << c.nome << " " << t << texto;
  for (const std::string& t : c.ausentes) EXPECT_EQ(texto.find(t), std::string::npos) << c.nome << " " << t << texto;
}

// The barcodes and QR codes of a PDF's first page, one "TYPE:data" line each, as zbarimg reads
// them from a 300-dpi picture of the page.
inline std::string CodigosDoPdf(const std::string& pdf) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  orvo::testing::RunCommand("pdftoppm -r 300 -f 1 -l 1 -singlefile -png '" + (dir / "d.pdf").string() + "' '" +
                            (dir / "p").string() + "'");
  return orvo::testing::RunCommand("zbarimg --quiet '" + (dir / "p.png").string() + "' 2>/dev/null").output;
}

// The width and height of a PDF's first page in points (A4: 595 by 842; an 80 mm receipt is
// about 227 wide).
inline std::pair<double, double> TamanhoDaPagina(const std::string& pdf) {
  orvo::testing::TempDir dir;
  orvo::testing::WriteFileBytes(dir / "d.pdf", pdf);
  const std::string info = orvo::testing::RunCommand("pdfinfo '" + (dir / "d.pdf").string() + "'").output;
  const size_t p = info.find("Page size:");
  if (p == std::string::npos) return {0, 0};
  const size_t x = info.find(" x ", p);
  return {std::stod(info.substr(p + 10)), x == std::string::npos ? 0 : std::stod(info.substr(x + 3))};
}
inline double LarguraDaPagina(const std::string& pdf) { return TamanhoDaPagina(pdf).first; }

}  // namespace orvo::monitor::teste
