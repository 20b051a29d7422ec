// monitor/console/regras_console_test.cpp
#include "monitor/console/regras_console.h"

#include <gtest/gtest.h>

namespace orvo::monitor {
namespace {

TEST(RegrasConsole, FieldFilters) {
  struct {
    const char* digitado;
    const char* margem;
  } casos[] = {{"1.5", "1,5"}, {"34a4", "344"}, {"0,8", "0,8"}, {"abc", ""}, {"-2.50", "2,50"}};
  for (const auto& c : casos) EXPECT_EQ(MargemDigitada(c.digitado), c.margem) << c.digitado;
}

TEST(RegrasConsole, ModeDefaults) {
  struct {
    bool txt;
    const char *ent, *sai, *porta;
    int32_t conexoes;
    const char *ent_esperado, *sai_esperado, *porta_esperada;
    int32_t conexoes_esperadas;
  } casos[] = {
      {true, "", "", "", 0, "COMANDO.TXT", "RETORNO.TXT", "", 0},
      {true, "E.TXT", "S.TXT", "", 0, "E.TXT", "S.TXT", "", 0},
      {false, "", "", "", 0, "", "", "3434", 1},
      {false, "", "", "4000", 3, "", "", "4000", 3},
  };
  for (const auto& c : casos) {
    TControlesConfiguracao ctl;
    ctl.rbTXT = c.txt;
    ctl.rbTCP = !c.txt;
    ctl.edEntTXT = c.ent;
    ctl.edSaiTXT = c.sai;
    ctl.edPortaTCP = c.porta;
    ctl.sedConexoesTCP = c.conexoes;
    AplicarModoComando(ctl);
    EXPECT_EQ(ctl.edEntTXT, c.ent_esperado) << c.txt << c.ent;
    EXPECT_EQ(ctl.edSaiTXT, c.sai_esperado) << c.txt << c.sai;
    EXPECT_EQ(ctl.edPortaTCP, c.porta_esperada) << c.txt << c.porta;
    EXPECT_EQ(ctl.sedConexoesTCP, c.conexoes_esperadas) << c.txt << c.conexoes;
  }
}

TEST(RegrasConsole, CityEntryFillsStateAndCode) {
  struct {
    const char *entrada, *uf, *codigo;
  } casos[] = {{"Americana/3501608/SP", "SP", "3501608"},
               {"  São Paulo/3550308/SP ", "SP", "3550308"},
               {"Itá/4208104/SC", "SC", "4208104"},
               {"", "", ""}};
  for (const auto& c : casos) {
    TControlesConfiguracao ctl;
    ctl.cbCidades = c.entrada;
    AplicarCidade(ctl);
    EXPECT_EQ(ctl.edtEmitUF, c.uf) << c.entrada;
    EXPECT_EQ(ctl.edtCodCidade, c.codigo) << c.entrada;
  }
}

TEST(RegrasConsole, LockAndLogBoxes) {
  TControlesConfiguracao ctl;
  ctl.cbSenha = true;
  ctl.fsHashSenha = 4660;
  ctl.edSenha = kSenhaOculta;
  DesmarcarSenha(ctl);
  EXPECT_FALSE(ctl.cbSenha);
  EXPECT_EQ(ctl.fsHashSenha, -1);
  EXPECT_EQ(ctl.edSenha, "");

  ctl.cbLog = true;
  ctl.edLogArq = "";
  AplicarLogComandos(ctl);
  EXPECT_EQ(ctl.edLogArq, "LOG.TXT");
  ctl.cbLog = false;
  ctl.edLogArq = "";
  AplicarLogComandos(ctl);
  EXPECT_EQ(ctl.edLogArq, "");
}

TEST(RegrasConsole, BoxesDisableTheirControls) {
  TControlesConfiguracao ctl;
  ctl.rbTXT = false;
  ctl.rbTCP = true;
  ctl.cbSenha = false;
  ctl.cbLog = false;
  ctl.cbxAjustarAut = true;
  ctl.cbxSalvarArqs = false;
  auto fora = ControlesDesabilitados(ctl);
  for (const char* nome : {"edEntTXT", "edSaiTXT", "cbMonitorarPasta", "edSenha", "edLogArq", "edtAguardar",
                           "cbxPastaMensal", "cbxSalvarNFesProcessadas", "edtPathNFe", "edtPathEvento", "cbxEmissaoPathNFe"})
    EXPECT_TRUE(fora.count(nome)) << nome;
  // The PDF folder and the component log are not driven by any box.
  for (const char* nome : {"edtPathPDF", "edLogComp", "edPortaTCP"}) EXPECT_FALSE(fora.count(nome)) << nome;

  ctl.rbTXT = true;
  ctl.cbSenha = true;
  ctl.cbLog = true;
  ctl.cbxAjustarAut = false;
  ctl.cbxSalvarArqs = true;
  ctl.cbxPastaMensal = false;
  fora = ControlesDesabilitados(ctl);
  EXPECT_EQ(fora, std::set<std::string>{"cbxEmissaoPathNFe"});
  ctl.cbxPastaMensal = true;
  EXPECT_TRUE(ControlesDesabilitados(ctl).empty());
}

}  // namespace
}  // namespace orvo::monitor
