// monitor/tests/homologacao_test_support.h — what the program tests against the local
// homologation service share: the program of `make sefaz-teste` run in a folder of its own with the
// settings it prints for the monitor, or on the monitor's own program folder as
// `make sefaz-teste CONFIGURAR=1` runs it; the guides' example forms, and the values of an answer;
// the fixture of a test through both programs; and what tests that send to an authority by hand
// share (documents signed again by xmlsec1, requests posted by curl with the client certificate).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "monitor/nfse/cidades_homologacao_nfse_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/webservice/nfse_requisicao_bem_formada.h"
#include "tests/support/monitor_program.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;

// What follows "<key>=" on a line of an answer; empty when the answer has no such line.
inline std::string Valor(const std::string& resposta, const std::string& chave) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("(^|\r\n)" + chave + "=([^\r\n]*)")) ? m.str(2) : std::string();
}

// The block of the guides (docs/guides/*.md) fenced as "```ini <name>" (a form, or an answer of
// INI shape) or "```text <name>" (an answer of another shape), with CR LF line breaks; the due
// dates of its instalments ("DataVencimento=dd/mm/yyyy") moved to 30, 60... days after today, as
// the NF-e guide tells a user to. The name is the function's since the forms were in the README;
// each name is fenced once across the guides (the documentation check sees to it).
inline std::string FormularioDoLeiame(const std::string& nome) {
  std::string abertura;
  std::string guia;
  size_t inicio = std::string::npos;
  for (const auto& e : fs::directory_iterator(orvo::testing::SourceDir() / "docs" / "guides")) {
    if (e.path().extension() != ".md") continue;
    guia = ReadFileBytes(e.path());
    for (const char* cerca : {"```ini ", "```text "}) {
      abertura = cerca + nome + "\n";
      inicio = guia.find(abertura);
      if (inicio != std::string::npos) break;
    }
    if (inicio != std::string::npos) break;
  }
  if (inicio == std::string::npos) {
    ADD_FAILURE() << "no guide in docs/guides has a block ```ini " << nome << " or ```text " << nome;
    return "";
  }
  const size_t fim = guia.find("```", inicio + abertura.size());
  std::string texto;
  for (char c : guia.substr(inicio + abertura.size(), fim - inicio - abertura.size()))
    texto += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::regex vencimento("\r\nDataVencimento=(\\d\\d/\\d\\d/\\d{4})\r\n");
  std::string saida;
  size_t desde = 0;
  int parcela = 0;
  for (auto it = std::sregex_iterator(texto.begin(), texto.end(), vencimento); it != std::sregex_iterator(); ++it) {
    const std::time_t dia = std::time(nullptr) + ++parcela * 30 * 86400;
    std::tm tm{};
    localtime_r(&dia, &tm);
    char data[16];
    std::strftime(data, sizeof data, "%d/%m/%Y", &tm);
    saida += texto.substr(desde, static_cast<size_t>(it->position(1)) - desde) + data;
    desde = static_cast<size_t>(it->position(1) + it->length(1));
  }
  return saida + texto.substr(desde);
}

// How the commands page (docs/commands.md) says the answer of that case of the object begins and
// which `CStat` it carries ("—" for none): the last two cells of the row "| `OBJ` | case | `OK:` |
// 204 |" of its table of examples; empty when the page has no such row.
inline std::pair<std::string, std::string> RespostaDocumentada(const std::string& objeto, const std::string& caso) {
  const std::string pagina = ReadFileBytes(orvo::testing::SourceDir() / "docs" / "commands.md");
  const std::string inicio = "\n| `" + objeto + "` | " + caso + " | ";
  const size_t linha = pagina.find(inicio);
  if (linha == std::string::npos) return {};
  const std::string resto = pagina.substr(linha + inicio.size(), pagina.find('\n', linha + 1) - linha - inicio.size());
  std::smatch m;
  if (!std::regex_match(resto, m, std::regex("`([^`]*)` \\| (\\S+) \\|"))) return {};
  return {m.str(1), m.str(2)};
}

// An answer's first word ("OK:", "ERRO:") and the authority's code it carries ("—" when none), as
// the commands page writes them.
inline std::pair<std::string, std::string> ComoResponde(const std::string& resposta, const std::string& cStat) {
  return {resposta.substr(0, resposta.find(' ')), cStat.empty() ? std::string("—") : cStat};
}

// The ".xml" files the program saved below its folder (its exchanges, notes, RPS and logs: the
// local service's own files and the schemas aside) that are no document a namespace-aware parser
// reads, or that hold an XML declaration alone: "<file>: <why>" each.
inline std::vector<std::string> XmlsIlegiveis(const fs::path& pasta) {
  std::vector<std::string> ilegiveis;
  for (auto it = fs::recursive_directory_iterator(pasta); it != fs::recursive_directory_iterator(); ++it) {
    const std::string nome = it->path().filename().string();
    if (it->is_directory() && it.depth() == 0 && (nome == "sefaz-teste" || nome == "schemas")) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->path().extension() != ".xml") continue;
    const std::string texto = ReadFileBytes(it->path());
    std::string corpo = texto;
    if (corpo.starts_with("\xEF\xBB\xBF")) corpo.erase(0, 3);
    if (const size_t p = corpo.find_first_not_of(" \t\r\n"); p != std::string::npos && corpo.compare(p, 5, "<?xml") == 0)
      corpo.erase(0, corpo.find("?>", p) == std::string::npos ? corpo.size() : corpo.find("?>", p) + 2);
    const size_t inicio = corpo.find_first_not_of(" \t\r\n");
    if (inicio == std::string::npos) {
      ilegiveis.push_back(it->path().string() + ": nothing but an XML declaration");
      continue;
    }
    if (corpo[inicio] != '<') {
      ilegiveis.push_back(it->path().string() + ": no XML\n" + texto.substr(0, 300));
      continue;
    }
    const std::string erro = orvo::testing::ExceptionMessage([&] { nfse::ConferirRequisicaoBemFormada(texto); });
    if (!erro.empty()) ilegiveis.push_back(it->path().string() + ": " + erro + "\n" + texto.substr(0, 300));
  }
  return ilegiveis;
}

// The file of that name below the folder; empty when there is none.
inline fs::path Procurar(const fs::path& pasta, const std::string& nome) {
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.path().filename() == nome) return e.path();
  return {};
}

// The program of `make sefaz-teste` (orvo_sefaz_teste), run as a user runs it: in a folder of its
// own, printing the settings the monitor needs; or on a monitor's program folder with
// --configurar (`make sefaz-teste CONFIGURAR=1`), writing them into the folder's settings file.
// Whatever goes wrong, the process is killed (by its id) before the object goes.
class ServicoDeHomologacao {
 public:
  // In a folder of its own ("run" in a temporary folder).
  ServicoDeHomologacao() : pasta_(aparte_ / "run") {}
  // With --configurar on the program folder `pasta` (its settings file as it stands there).
  explicit ServicoDeHomologacao(fs::path pasta) : pasta_(std::move(pasta)), configurar_(true) {}
  // With --configurar on the monitor's program folder, as a user does before `make run`: the
  // monitor's settings are written into its folder before each start, and what the service
  // wrote there is what the monitor starts with afterwards.
  explicit ServicoDeHomologacao(MonitorProgram& monitor)
      : pasta_(monitor.Folder()), configurar_(true), monitor_(&monitor) {}
  ~ServicoDeHomologacao() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServicoDeHomologacao(const ServicoDeHomologacao&) = delete;
  ServicoDeHomologacao& operator=(const ServicoDeHomologacao&) = delete;

  // From its next start, the NFS-e settings it writes name the city of that municipality
  // (`make sefaz-teste CONFIGURAR=1 MUNICIPIO=<IBGE>`); empty: the national standard's. The
  // national standard's city is the service's settings without a municipality: its municipality
  // asked for by MUNICIPIO names the older component's city there (São Paulo's own layout).
  void Municipio(std::string codigoIBGE) {
    const auto* nacional =
        CidadeNFSeDoProvedor(nfse::TnfseProvedor::proPadraoNacional, nfse::TVersaoNFSe::ve100, false);
    municipio_ = nacional != nullptr && codigoIBGE == nacional->codigoIBGE ? std::string() : std::move(codigoIBGE);
  }
  // The older component's city of the national standard's municipality (São Paulo's own layout),
  // which MUNICIPIO names there.
  void MunicipioDaCidadeAnterior(std::string codigoIBGE) { municipio_ = std::move(codigoIBGE); }
  // From its next start, it runs in the time zone `tz` ("UTC", "Asia/Tokyo"); empty: the test
  // program's own.
  void Fuso(std::string tz) { fuso_ = std::move(tz); }

  // How long a start may take before the wait for it gives up: several tests start one at once on
  // a machine other work may load many times over. The wait ends as soon as it serves or ends.
  static constexpr std::chrono::minutes kEsperaPeloInicio{5};
  // How long it may take to end once asked (it is then killed).
  static constexpr std::chrono::minutes kEsperaPeloFim{2};

  // Starts it and waits until it serves (until it says so, ends, or kEsperaPeloInicio passes); the
  // settings it printed, section by section (none when it did not start, with a failure saying why).
  std::vector<std::tuple<std::string, std::string, std::string>> Iniciar() {
    if (!Lancar()) return {};
    return Servindo();
  }
  // Starts it without waiting for it to serve; false (reported) when it could not be started.
  bool Lancar() {
    const std::string programa = orvo::testing::MonitorProgramPath("orvo_sefaz_teste");
    if (programa.empty()) {
      ADD_FAILURE() << "no orvo_sefaz_teste beside the test program";
      return false;
    }
    if (monitor_ != nullptr) monitor_->WriteSettings();
    fs::remove(Console());  // the last run's "serving" must not be taken for this one's
    std::vector<std::string> argv = {programa, pasta_.string()};
    if (configurar_) argv.push_back("--configurar");
    if (!municipio_.empty()) argv.insert(argv.end(), {"--municipio", municipio_});
    std::vector<std::string> ambiente;
    if (!fuso_.empty()) {
      for (char** v = environ; *v != nullptr; ++v)
        if (!std::string_view(*v).starts_with("TZ=")) ambiente.emplace_back(*v);
      ambiente.push_back("TZ=" + fuso_);
    }
    pid_ = orvo::testing::StartChild(argv, {}, Console(), ambiente);
    if (pid_ < 0) {
      ADD_FAILURE() << "fork failed";
      return false;
    }
    return true;
  }
  // Once started by Lancar: waits until it serves, as Iniciar does.
  std::vector<std::tuple<std::string, std::string, std::string>> Servindo() {
    std::vector<std::tuple<std::string, std::string, std::string>> ajustes;
    // It makes its certificates and cities first: on a busy machine that takes a while.
    const auto limite = std::chrono::steady_clock::now() + kEsperaPeloInicio;
    int estado = 0;
    while (Saida().find("Ctrl+C ends the service.") == std::string::npos && std::chrono::steady_clock::now() < limite) {
      if (pid_ > 0 && waitpid(pid_, &estado, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    const std::string saida_texto = Saida();
    if (saida_texto.find("Ctrl+C ends the service.") == std::string::npos) {
      if (pid_ < 0)
        ADD_FAILURE() << "the local homologation service ended (wait status " << estado
                      << ") before it said \"Ctrl+C ends the service.\":\n" << saida_texto;
      else
        ADD_FAILURE() << "the local homologation service did not say \"Ctrl+C ends the service.\" within "
                      << kEsperaPeloInicio.count() << " minutes of its start:\n" << saida_texto;
      return ajustes;
    }
    if (monitor_ != nullptr) monitor_->ReadSettings();
    std::string secao;
    std::smatch m;
    for (size_t inicio = 0, fim; (fim = saida_texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
      const std::string linha = saida_texto.substr(inicio, fim - inicio);
      if (std::regex_match(linha, m, std::regex("  \\[(\\w+)\\]"))) secao = m.str(1);
      else if (!secao.empty() && std::regex_match(linha, m, std::regex("  (\\w+)=(.*)")))
        ajustes.emplace_back(secao, m.str(1), m.str(2));
    }
    return ajustes;
  }
  // Starts it where it is expected not to serve, and waits for it to end (up to kEsperaPeloInicio):
  // its wait status (-1, with a failure saying which, when it served instead or did not end in
  // time; it is then killed).
  int IniciarSemServir() {
    const std::string programa = orvo::testing::MonitorProgramPath("orvo_sefaz_teste");
    if (programa.empty()) {
      ADD_FAILURE() << "no orvo_sefaz_teste beside the test program";
      return -1;
    }
    fs::remove(Console());
    pid_ = orvo::testing::StartChild({programa, pasta_.string()}, {}, Console());
    if (pid_ < 0) return -1;
    int estado = 0;
    for (const auto limite = std::chrono::steady_clock::now() + kEsperaPeloInicio;
         std::chrono::steady_clock::now() < limite;) {
      if (waitpid(pid_, &estado, WNOHANG) == pid_) {
        pid_ = -1;
        return estado;
      }
      if (Saida().find("Ctrl+C ends the service.") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "the local homologation service, expected not to serve, "
                  << (Saida().find("Ctrl+C ends the service.") != std::string::npos
                          ? std::string("serves")
                          : "neither served nor ended within " + std::to_string(kEsperaPeloInicio.count()) + " minutes")
                  << ":\n" << Saida();
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
  }
  // Ends it as Ctrl+C does; it must end cleanly.
  void Parar() {
    Encerrar();
    Esperar();
  }
  // Asks it to end as Ctrl+C does, without waiting; Esperar() then waits for it.
  void Encerrar() const {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  // Waits for it to end (asked by Encerrar), up to kEsperaPeloFim; it must end cleanly. One that
  // does not end in time is a failure, and is killed.
  void Esperar() {
    if (pid_ <= 0) return;
    int estado = 0;
    bool terminou = false;
    for (const auto limite = std::chrono::steady_clock::now() + kEsperaPeloFim;
         !terminou && std::chrono::steady_clock::now() < limite;) {
      terminou = waitpid(pid_, &estado, WNOHANG) == pid_;
      if (!terminou) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!terminou) {
      ADD_FAILURE() << "the local homologation service did not end within " << kEsperaPeloFim.count()
                    << " minutes of its SIGTERM; killed:\n" << Saida();
      kill(pid_, SIGKILL);
      waitpid(pid_, &estado, 0);
    }
    pid_ = -1;
    EXPECT_TRUE(terminou && WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "wait status " << estado << "\n" << Saida();
  }
  // Its end already waited for by the test itself: nothing more to wait for or kill.
  void Esquecer() { pid_ = -1; }
  // Its process id while it runs (-1 otherwise).
  pid_t Pid() const { return pid_; }
  // The file by which one service holds its program folder, naming its process.
  fs::path Trava() const { return pasta_ / "sefaz-teste" / "servico.lock"; }
  // What it wrote on its console since it last started.
  std::string Saida() const { return fs::exists(Console()) ? ReadFileBytes(Console()) : std::string(); }
  // The address of one of its services ("NfeAutorizacao"...), as it printed its own.
  std::string Url(const std::string& servico) const {
    std::smatch m;
    const std::string saida = Saida();
    return std::regex_search(saida, m, std::regex("Local homologation service on (https://\\S+/) ")) ? m.str(1) + servico
                                                                                                : std::string();
  }
  fs::path Registros() const { return pasta_ / "sefaz-teste" / "autoridade"; }
  // The folder under which every city keeps what it issued (each in a folder of its own).
  fs::path RegistrosDasCidades() const { return pasta_ / "sefaz-teste"; }
  // The SAT device's folder (its library, register, state and log "log.txt").
  fs::path AparelhoSAT() const { return pasta_ / "sefaz-teste" / "sat"; }
  // A file the service wrote for the user beside its records ("cte-exemplo.ini", "servicos.ini"...).
  fs::path Exemplo(const std::string& nome) const { return pasta_ / "sefaz-teste" / nome; }

 private:
  fs::path Console() const { return aparte_ / "servico.out"; }

  orvo::testing::TempDir aparte_;
  fs::path pasta_;
  bool configurar_ = false;
  std::string municipio_;
  std::string fuso_;
  MonitorProgram* monitor_ = nullptr;
  pid_t pid_ = -1;
};

// ---- Sent by hand to an authority --------------------------------------------------------------

// The document signed again by xmlsec1 over its element `elemento` (infNFe, infCte, infEvento) of
// the namespace `ns`, with the key and certificate files given (the test company's by default),
// working in the folder `pasta`: one line, as documents travel, without an XML declaration.
inline std::string ReassinarComXmlsec(std::string xml, const std::string& ns, const std::string& elemento,
                                      const fs::path& pasta,
                                      const fs::path& chave = orvo::testing::TestPkiDir() / "company.key",
                                      const fs::path& certificado = orvo::testing::TestPkiDir() / "company.pem") {
  xml = std::regex_replace(xml, std::regex("<DigestValue>[^<]*</DigestValue>"), "<DigestValue></DigestValue>");
  xml = std::regex_replace(xml, std::regex("<SignatureValue>[^<]*</SignatureValue>"), "<SignatureValue></SignatureValue>");
  xml = std::regex_replace(xml, std::regex("<X509Data>.*</X509Data>"), "<X509Data/>");
  orvo::testing::WriteFileBytes(pasta / "documento.xml", xml);
  const auto r = orvo::testing::RunCommand("xmlsec1 --sign --privkey-pem '" + chave.string() + "," + certificado.string() +
                                               "' --id-attr:Id " + ns + ":" + elemento + " --output '" +
                                               (pasta / "assinado.xml").string() + "' '" +
                                               (pasta / "documento.xml").string() + "'",
                                           true);
  EXPECT_EQ(r.status, 0) << r.output;
  std::string assinado = ReadFileBytes(pasta / "assinado.xml");
  if (assinado.starts_with("<?xml")) assinado = assinado.substr(assinado.find("?>") + 2);
  return std::regex_replace(assinado, std::regex("[\r\n]"), "");
}

// An enveloped signature over the element of that Id, to be filled by ReassinarComXmlsec.
inline std::string AssinaturaAPreencher(const std::string& id) {
  return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
         "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
         "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#" + id +
         "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
         "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
         "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue>"
         "</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data/></KeyInfo></Signature>";
}

// The service's answer to the SOAP 1.2 envelope whose body element `elemento` (nfeDadosMsg,
// cteDadosMsg) of the WSDL namespace `wsdl` holds `dados`, posted to `url` by curl with the test
// company's client certificate, working in the folder `pasta`.
inline std::string PostarComCertificado(const std::string& url, const std::string& elemento, const std::string& wsdl,
                                        const std::string& dados, const fs::path& pasta) {
  orvo::testing::WriteFileBytes(pasta / "pedido.xml",
                                "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><" +
                                    elemento + " xmlns=\"" + wsdl + "\">" + dados + "</" + elemento +
                                    "></soap12:Body></soap12:Envelope>");
  return orvo::testing::RunCommand("curl -s --cert-type P12 --cert '" +
                                   (orvo::testing::TestPkiDir() / "company.pfx").string() + ":1234' --cacert '" +
                                   (orvo::testing::TestPkiDir() / "ca.pem").string() +
                                   "' -H 'Content-Type: application/soap+xml; charset=utf-8' --data-binary @'" +
                                   (pasta / "pedido.xml").string() + "' '" + url + "'")
      .output;
}

// Both programs of the road on one program folder, as a user runs them: `make sefaz-teste
// CONFIGURAR=1`, then `make run` on the settings file the service wrote. Both end with it.
class ServicoEMonitor {
 public:
  ~ServicoEMonitor() { Parar(); }
  // The service, then the monitor; false (with the reason reported) when either did not start.
  bool Iniciar() {
    if (servico.Iniciar().empty()) return false;
    const bool iniciado = monitor.Start();
    EXPECT_TRUE(iniciado) << monitor.Output();
    return iniciado;
  }
  // The monitor (which must end cleanly), then the service.
  void Parar() {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    servico.Parar();
  }

  MonitorProgram monitor;
  ServicoDeHomologacao servico{monitor};
};

// The service started on a folder whose file `arquivo` (under its folder) holds `conteudo`, where
// it must not start: it ends with a failure, says it does not start, and leaves the file as it was,
// for the user to restore. What it wrote.
inline std::string SaidaSemIniciarSobre(const std::string& arquivo, const std::string& conteudo) {
  ServicoDeHomologacao servico;
  const fs::path caminho = servico.RegistrosDasCidades() / arquivo;
  fs::create_directories(caminho.parent_path());
  orvo::testing::WriteFileBytes(caminho, conteudo);
  const int estado = servico.IniciarSemServir();
  const std::string saida = servico.Saida();
  EXPECT_TRUE(estado != -1 && WIFEXITED(estado) && WEXITSTATUS(estado) != 0) << estado << "\n" << saida;
  EXPECT_NE(saida.find("does not start: "), std::string::npos) << saida;
  EXPECT_NE(saida.find(caminho.string()), std::string::npos) << saida;
  EXPECT_EQ(ReadFileBytes(caminho), conteudo);
  return saida;
}

// A socket listening on that port of 127.0.0.1 (with SO_REUSEADDR, as the service's listeners);
// -1 with errno set when the port cannot be had.
inline int EscutarNaPorta(int porta) {
  const int escuta = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (escuta < 0) return -1;
  const int sim = 1;
  setsockopt(escuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = htons(static_cast<uint16_t>(porta));
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 && listen(escuta, 1) == 0)
    return escuta;
  const int erro = errno;
  close(escuta);
  errno = erro;
  return -1;
}

// The service stopped and started again on another port than the one it served, as when it comes
// back after another program took its port meanwhile: the old port is held while it starts.
// Stopped, the service has let go of its listeners, and the connections it leaves ending do not
// keep the port from a socket with SO_REUSEADDR: a port still in use is another program's, which
// took it between the stop and the hold (on a busy machine anything may get a port just freed;
// `entretanto`, given the port, does so), and that keeps the service off it just as well.
inline void ReiniciarNoutraPorta(ServicoDeHomologacao& servico, const std::function<void(int)>& entretanto = {}) {
  std::smatch m;
  const std::string url = servico.Url("");
  ASSERT_TRUE(std::regex_search(url, m, std::regex("https://127\\.0\\.0\\.1:(\\d+)/"))) << url;
  const int porta = std::stoi(m.str(1));
  servico.Parar();
  if (entretanto) entretanto(porta);
  const int ocupada = EscutarNaPorta(porta);
  const int erro = ocupada < 0 ? errno : 0;
  const bool voltou = !servico.Iniciar().empty();
  if (ocupada >= 0) close(ocupada);
  ASSERT_TRUE(ocupada >= 0 || erro == EADDRINUSE) << "port " << porta << ": " << std::strerror(erro);
  ASSERT_TRUE(voltou);
  ASSERT_EQ(servico.Url("").find(":" + std::to_string(porta) + "/"), std::string::npos) << servico.Url("");
}

// A test through both programs (ServicoEMonitor), both started for each test.
class ProgramasNaHomologacao : public ::testing::Test {
 protected:
  void SetUp() override { IniciarTudo(); }
  void TearDown() override { local.Parar(); }
  void IniciarTudo() { ASSERT_TRUE(local.Iniciar()); }
  void PararTudo() { local.Parar(); }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }
  // The form written into the program folder under that name; the name in double quotes.
  std::string Formulario(const std::string& texto, const std::string& nome) {
    orvo::testing::WriteFileBytes(monitor / nome, texto);
    return Aspas((monitor / nome).string());
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ServicoDeHomologacao& servico = local.servico;
};

// A city of the local homologation service that takes asynchronous ABRASF 1.00 batches, as its
// README example sets it up: `make sefaz-teste CONFIGURAR=1`, the city's municipality and
// `MetodoEnvio=1`, then `make run`.
class LoteAbrasf1NaHomologacao : public ::testing::Test {
 protected:
  // The service, the two settings, the monitor.
  void Iniciar(const std::string& ACodigoIBGE) {
    ASSERT_FALSE(servico.Iniciar().empty());
    monitor.Set("NFSe", "CodMunicipio", ACodigoIBGE);
    monitor.Set("NFSe", "MetodoEnvio", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  void TearDown() override { local.Parar(); }
  // The README's RPS form of that name written into the program folder and sent: the answer, its
  // " = " made "=".
  std::string Enviar(const std::string& AFormulario) {
    orvo::testing::WriteFileBytes(monitor / AFormulario, FormularioDoLeiame(AFormulario));
    const std::string resposta =
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / AFormulario).string()) + ",1)").Answer);
    return std::regex_replace(resposta, std::regex(" *= "), "=");
  }
  // The NFS-e component of another program of the shop in the municipality, on the table the
  // service wrote into the program folder, with the CA and the test company's certificate the
  // service hands out.
  void PrepararComponente(nfse::TOrvoNFSeX& AComponente, const std::string& ACodigoIBGE) {
    nfse::teste::PrepararComponenteMunicipal(AComponente, pasta_.path(), monitor / "OrvoNFSeXServicos.ini",
                                             std::stoi(ACodigoIBGE), "12345", dfe::TOrvoTipoAmbiente::taHomologacao,
                                             servico.Exemplo("ca.pem"), servico.Exemplo("empresa-teste.pfx"));
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ServicoDeHomologacao& servico = local.servico;
  orvo::testing::TempDir pasta_;  // the component's files
};

}  // namespace orvo::monitor::teste
