// What the NFS-e cities of the local homologation service (`make sefaz-teste`) keep across restarts:
// a records file is replaced whole, never rewritten in place, so a service killed while writing it
// leaves the last records or the new ones; and a records file that does not read whole (cut,
// empty, not a record) stops the service at its start naming the file, rather than a city that
// reads fewer notes and then issues a repeated RPS a second time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

// The records written again while another name still holds the file as it was: that name keeps
// the old records whole (the new ones went beside and took the name), and the file reads the new.
TEST(RegistrosDaCidadeHomologacao, ARecordsFileIsReplacedWholeNeverRewrittenInPlace) {
  orvo::testing::TempDir pasta;
  const fs::path xml = pasta.path() / "cidade" / "emitidas.xml";
  const fs::path json = pasta.path() / "cidade" / "emitidas.json";
  nfse::teste::GravarRegistrosDaCidade(xml, {{{"numero", "1"}, {"rps", "41"}}});
  const nlohmann::ordered_json primeira = {{"numero", "1"}}, segunda = {{"numero", "2"}};
  nfse::teste::GravarRegistrosJsonDaCidade(json, {primeira});
  fs::create_hard_link(xml, pasta.path() / "emitidas-antes.xml");
  fs::create_hard_link(json, pasta.path() / "emitidas-antes.json");
  const std::string xmlAntes = ReadFileBytes(xml), jsonAntes = ReadFileBytes(json);

  nfse::teste::GravarRegistrosDaCidade(xml, {{{"numero", "1"}, {"rps", "41"}}, {{"numero", "2"}, {"rps", "42"}}});
  nfse::teste::GravarRegistrosJsonDaCidade(json, {primeira, segunda});
  EXPECT_EQ(ReadFileBytes(pasta.path() / "emitidas-antes.xml"), xmlAntes);
  EXPECT_EQ(ReadFileBytes(pasta.path() / "emitidas-antes.json"), jsonAntes);
  EXPECT_EQ(nfse::teste::LerRegistrosDaCidade(xml).size(), 2u);
  EXPECT_EQ(nfse::teste::LerRegistrosJsonDaCidade(json).size(), 2u);
  // Nothing is left beside the records.
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta.path() / "cidade")) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(nomes, (std::vector<std::string>{"emitidas.json", "emitidas.xml"}));
}

// A records file of each kind the cities keep, as a kill in the middle of an in-place write would
// have left it: the service does not start, says which file stopped it, and ends with a failure.
TEST(RegistrosDaCidadeHomologacao, ARecordsFileThatDoesNotReadWholeStopsTheService) {
  const struct {
    const char* caso;
    const char* arquivo;  // under the service's folder
    const char* conteudo;
  } casos[] = {
      {"an XML records file cut", "nfse-el/emitidas.xml", "<emitidas><e numero=\"1\" rps=\"4"},
      {"an XML records file emptied", "nfse-anterior/emitidas.xml", ""},
      {"a JSON records file cut", "nfse-aspec/emitidas.json", "[{\"numero\":\"1\",\"rps\":\"4"},
      {"a line of an ABRASF 2.0x city cut", "nfse-webiss/emitidas.txt",
       "1\t11222333000181\t41\tA1\t0\t<InfDeclaracaoPrestacaoServico Id=\"r41\"><Rps>"},
      {"a note of an ABRASF 1.00 city cut", "ginfes/nfse-1.txt", "<Rps><InfRps Id=\"r1\"><Ident"},
      {"a note of the national API cut", "nfse/35503082211222333000181000000000000126120000000001-nfse.xml",
       "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\"><infNFSe Id=\"NFS3550308"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SaidaSemIniciarSobre(c.arquivo, c.conteudo);
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
