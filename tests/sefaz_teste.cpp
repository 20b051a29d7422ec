// tests/sefaz_teste.cpp — the local NF-e/NFC-e homologation service (`make sefaz-teste`): every
// service of the service list answered on 127.0.0.1 (HTTPS demanding the test client
// certificate) as a homologation authority answers (tests/support/homologacao_nfe.h), what it
// authorised kept in PROGRAM_FOLDER/sefaz-teste/autoridade/ across restarts. It writes the
// service list, copies the test CA and the test company's certificate into
// PROGRAM_FOLDER/sefaz-teste/ and prints the settings the monitor needs; with --configurar it
// also writes them into the monitor's settings file. It runs until Ctrl+C (or SIGTERM).
//
// Usage: orvo_sefaz_teste [PROGRAM_FOLDER] [--configurar]   (default folder: run)
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/homologacao_nfe.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Ajustes = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

// The settings file with each key set (replaced where the section has it, else added to the
// section, else in a new section at the end); the other lines are kept as they stand.
std::string AjustarIni(const std::string& texto, const Ajustes& ajustes) {
  std::vector<std::string> linhas;
  for (size_t inicio = 0; inicio < texto.size();) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    linhas.push_back(linha);
    inicio = fim + 1;
  }
  for (const auto& [secao, chaves] : ajustes) {
    for (const auto& [chave, valor] : chaves) {
      const std::string cabecalho = "[" + secao + "]";
      size_t i = 0;
      while (i < linhas.size() && linhas[i] != cabecalho) ++i;
      if (i == linhas.size()) {
        linhas.push_back(cabecalho);
        linhas.push_back(chave + "=" + valor);
        continue;
      }
      size_t fim = i + 1;
      bool trocada = false;
      for (; fim < linhas.size() && !(linhas[fim].size() > 1 && linhas[fim][0] == '['); ++fim)
        if (linhas[fim].starts_with(chave + "=")) linhas[fim] = chave + "=" + valor, trocada = true;
      if (!trocada) linhas.insert(linhas.begin() + static_cast<long>(fim), chave + "=" + valor);
    }
  }
  std::string saida;
  for (const std::string& linha : linhas) saida += linha + "\r\n";
  return saida;
}

}  // namespace

int main(int argc, char** argv) {
  using orvo::testing::HomologacaoNFe;
  using orvo::testing::TaxServiceStandIn;
  fs::path programa = "run";
  bool configurar = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argumento = argv[i];
    if (argumento == "--configurar") configurar = true;
    else programa = argumento;
  }
  programa = fs::absolute(programa);
  const fs::path pasta = programa / "sefaz-teste";
  fs::create_directories(pasta);

  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

  TaxServiceStandIn sefaz;
  HomologacaoNFe autoridade(sefaz, pasta / "autoridade");
  orvo::testing::WriteFileBytes(pasta / "servicos.ini", autoridade.ListaDeServicos());
  const fs::path pki = orvo::testing::TestPkiDir();
  fs::copy_file(pki / "ca.pem", pasta / "ca.pem", fs::copy_options::overwrite_existing);
  fs::copy_file(pki / "company.pfx", pasta / "empresa-teste.pfx", fs::copy_options::overwrite_existing);

  const Ajustes ajustes = {
      {"WebService",
       {{"IniServicos", (pasta / "servicos.ini").string()},
        {"ArquivoCA", (pasta / "ca.pem").string()},
        {"UF", "SP"},
        {"Ambiente", "1"},
        {"Versao", "4.00"}}},
      {"Certificado",
       {{"CryptLib", "1"},
        {"HttpLib", "3"},
        {"XmlSignLib", "4"},
        {"Caminho", (pasta / "empresa-teste.pfx").string()},
        {"Senha", "1234"}}},
      {"NFCe", {{"IdToken", "000001"}, {"Token", "CSCDEHOMOLOGACAO"}}}};

  std::cout << "Local homologation service on " << autoridade.Url("") << " (its records: "
            << (pasta / "autoridade").string() << ")\n\n"
            << "The monitor's settings for it (\"Vestrel_DFe.ini\"):\n";
  for (const auto& [secao, chaves] : ajustes) {
    std::cout << "  [" << secao << "]\n";
    for (const auto& [chave, valor] : chaves) std::cout << "  " << chave << "=" << valor << "\n";
  }
  if (configurar) {
    const fs::path ini = programa / "Vestrel_DFe.ini";
    const std::string atual = fs::exists(ini) ? orvo::testing::ReadFileBytes(ini) : std::string();
    orvo::testing::WriteFileBytes(ini, AjustarIni(atual, ajustes));
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
    std::cout << "written into " << ini.string() << " (restart the monitor to read them)\n";
  } else {
    std::cout << "(`make sefaz-teste CONFIGURAR=1` writes them into " << (programa / "Vestrel_DFe.ini").string()
              << ")\n";
  }
  std::cout << "Ctrl+C ends the service." << std::endl;
  int sinal = 0;
  sigwait(&sinais, &sinal);
  return 0;
}
