// monitor/tests/homologacao_test_support.h — what the program tests against the local
// homologation service share: the program of `make sefaz-teste` run in a folder of its own with the
// settings it prints for the monitor, the README's example forms, and the values of an answer; the
// fixture of a test through both programs; and what tests that send to an authority by hand share
// (documents signed again by xmlsec1, requests posted by curl with the client certificate).
#pragma once
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "monitor/tests/programa_test_support.h"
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

// The block of the README fenced as "```ini <name>", with CR LF line breaks.
inline std::string FormularioDoLeiame(const std::string& nome) {
  const std::string leiame = ReadFileBytes(orvo::testing::SourceDir() / "README.md");
  const std::string abertura = "```ini " + nome + "\n";
  const size_t inicio = leiame.find(abertura);
  if (inicio == std::string::npos) {
    ADD_FAILURE() << "README.md has no block " << abertura;
    return "";
  }
  const size_t fim = leiame.find("```", inicio + abertura.size());
  std::string texto;
  for (char c : leiame.substr(inicio + abertura.size(), fim - inicio - abertura.size()))
    texto += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return texto;
}

// The file of that name below the folder; empty when there is none.
inline fs::path Procurar(const fs::path& pasta, const std::string& nome) {
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.path().filename() == nome) return e.path();
  return {};
}

// Until the program folder `make run` makes links the MDF-e package, the MDF-e program tests link
// it into the monitor's schema folder themselves, here only. (Drop this once the shared program
// folder carries it.)
inline void LigarEsquemasMDFe(MonitorProgram& monitor) {
  const fs::path pacote = orvo::testing::SharedDataDir() / "schemas" / "mdfe" / "PL_MDFe_300b_NT012025_1.03";
  fs::create_directories(monitor / "schemas");
  for (const auto& e : fs::directory_iterator(pacote)) {
    const fs::path link = monitor / "schemas" / e.path().filename();
    fs::remove(link);
    fs::create_symlink(e.path(), link);
  }
}

// The program of `make sefaz-teste` in a folder of its own, with the settings it prints for the
// monitor.
class ServicoDeHomologacao {
 public:
  ServicoDeHomologacao() : programa_(orvo::testing::MonitorProgramPath("orvo_sefaz_teste")) {}

  // Starts it; the settings it printed, section by section.
  std::vector<std::tuple<std::string, std::string, std::string>> Iniciar() {
    std::vector<std::tuple<std::string, std::string, std::string>> ajustes;
    if (!programa_.Launch()) return ajustes;
    for (int i = 0; i < 400 && programa_.Output().find("Ctrl+C ends the service.") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const std::string saida = programa_.Output();
    EXPECT_NE(saida.find("Ctrl+C ends the service."), std::string::npos) << saida;
    std::string secao;
    std::smatch m;
    for (size_t inicio = 0, fim; (fim = saida.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
      const std::string linha = saida.substr(inicio, fim - inicio);
      if (std::regex_match(linha, m, std::regex("  \\[(\\w+)\\]"))) secao = m.str(1);
      else if (!secao.empty() && std::regex_match(linha, m, std::regex("  (\\w+)=(.*)")))
        ajustes.emplace_back(secao, m.str(1), m.str(2));
    }
    return ajustes;
  }
  void Parar() {
    programa_.Terminate();
  }
  fs::path Registros() const { return programa_ / "run" / "sefaz-teste" / "autoridade"; }
  // A file the service wrote for the user beside its records ("cte-exemplo.ini"...).
  fs::path Exemplo(const std::string& nome) const { return programa_ / "run" / "sefaz-teste" / nome; }

 private:
  MonitorProgram programa_;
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

// A test through both programs: the program of `make sefaz-teste` and the monitor on the settings
// it printed (the shop's zone given), both started for each test.
class ProgramasNaHomologacao : public ::testing::Test {
 protected:
  void SetUp() override { IniciarTudo(); }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
    servico.Parar();
  }
  void IniciarTudo() {
    const auto ajustes = servico.Iniciar();
    ASSERT_FALSE(ajustes.empty());
    for (const auto& [secao, chave, valor] : ajustes) monitor.Set(secao, chave, valor);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  void PararTudo() {
    EXPECT_EQ(monitor.Stop(), "");
    servico.Parar();
  }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }
  // The form written into the program folder under that name; the name in double quotes.
  std::string Formulario(const std::string& texto, const std::string& nome) {
    orvo::testing::WriteFileBytes(monitor / nome, texto);
    return Aspas((monitor / nome).string());
  }

  ServicoDeHomologacao servico;
  MonitorProgram monitor;
};

}  // namespace orvo::monitor::teste
