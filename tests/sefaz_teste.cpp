// tests/sefaz_teste.cpp — the tax-service stand-in of the tests as a program, for
// trying the console's "Status Serviço" by hand: it serves the recorded status reply on
// 127.0.0.1 (HTTPS demanding the test client certificate), writes a service list that sends
// every state's status service there, and copies the test CA and the test company's
// certificate beside it, in the monitor's program folder, where the console's pickers reach
// them. It runs until Ctrl+C.
//
// Usage: orvo_sefaz_teste [PROGRAM_FOLDER]   (default: run)
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using orvo::testing::TaxServiceStandIn;
  const fs::path programa = fs::absolute(argc > 1 ? argv[1] : "run");
  const fs::path pasta = programa / "sefaz-teste";
  fs::create_directories(pasta);

  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

  TaxServiceStandIn sefaz;
  sefaz.ReplySample("/NfeStatusServico", "nfe/sped-nfe/retConsStatServ.xml");
  const char* ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                       "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
  std::ofstream lista(pasta / "servicos.ini", std::ios::binary);
  for (const char* modelo : {"NFe", "NFCe"})
    for (const char* uf : ufs)
      for (const char* ambiente : {"P", "H"})
        lista << "[" << modelo << "_" << uf << "_" << ambiente << "]\r\nNfeStatusServico_4.00="
              << sefaz.Url("/NfeStatusServico") << "\r\n";
  lista.close();
  const fs::path pki = orvo::testing::TestPkiDir();
  fs::copy_file(pki / "ca.pem", pasta / "ca.pem", fs::copy_options::overwrite_existing);
  fs::copy_file(pki / "company.pfx", pasta / "empresa-teste.pfx", fs::copy_options::overwrite_existing);

  std::cout << "Tax-service stand-in on " << sefaz.Url("/NfeStatusServico") << "\n\n"
            << "In the console, \"Configurar Web Services\":\n"
            << "  Arquivo da lista de serviços: " << (pasta / "servicos.ini").string() << "\n"
            << "  Arquivo das autoridades certificadoras dos serviços: " << (pasta / "ca.pem").string() << "\n"
            << "  Ambiente: Homologação; any UF\n"
            << "\"Certificados\":\n"
            << "  CryptLib cryOpenSSL, HttpLib httpOpenSSL, XmlSignLib xsLibXml2\n"
            << "  Arquivo PFX: " << (pasta / "empresa-teste.pfx").string() << "   Senha: 1234\n"
            << "close each panel, then press \"Status Serviço\" on \"Linhas de Comando\".\n"
            << "Ctrl+C ends the stand-in." << std::endl;
  int sinal = 0;
  sigwait(&sinais, &sinal);
  return 0;
}
