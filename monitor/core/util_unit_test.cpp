#include "monitor/core/util_unit.h"

#include <gtest/gtest.h>

namespace orvo::monitor {
namespace {

TEST(CompletarCaminho, CompletesBareNamesAgainstTheProgramFolder) {
  DefinirPastaDoPrograma("/srv/monitor");
  EXPECT_EQ(PastaDoPrograma(), "/srv/monitor/");
  struct {
    const char* nome;
    const char* esperado;
  } casos[] = {
      {"ENTNFE.TXT", "/srv/monitor/ENTNFE.TXT"},
      {" LOG.TXT ", "/srv/monitor/ LOG.TXT "},
      {" /var/spool/pdv/ENTNFE.TXT ", "/var/spool/pdv/ENTNFE.TXT"},
      {"saida/SAINFE.TXT", "saida/SAINFE.TXT"},
      {" ", ""},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(CompletarCaminho(c.nome), c.esperado) << '"' << c.nome << '"';
}

}  // namespace
}  // namespace orvo::monitor
