#include "dfe/eventos_salvos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

constexpr const char* kChave = "35240111222333000181570010000000011123456786";
constexpr const char* kOutra = "35240111222333000181570010000000021123456780";
const TArquivoDeEvento kCTe{"-procEventoCTe.xml", "retEventoCTe", "chCTe"};

// A processed CT-e event as the component keeps it: the event sent and the authority's answer.
std::string Processado(const std::string& tpEvento, const std::string& cStat, const std::string& chave) {
  return "<procEventoCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><eventoCTe versao=\"4.00\">"
         "<infEvento Id=\"ID" + tpEvento + chave + "001\"><chCTe>" + chave + "</chCTe><tpEvento>" + tpEvento +
         "</tpEvento></infEvento></eventoCTe><retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><cStat>" +
         cStat + "</cStat><xMotivo>x</xMotivo><chCTe>" + chave + "</chCTe><tpEvento>" + tpEvento +
         "</tpEvento><nProt>135240000000001</nProt></infEvento></retEventoCTe></procEventoCTe>";
}

// Only the authority's registration of a cancellation of the key, in a file kept under the key's
// cancellation name, marks it; a file under that name that does not read marks nothing and is named.
TEST(EventoSalvo, OnlyARegisteredCancellationOfTheKeyKeptUnderItsNameMarksIt) {
  const std::string nome = std::string("110111") + kChave;
  const struct {
    const char* caso;
    std::string arquivo, conteudo;
    bool registrado, ilegivel;
  } casos[] = {
      {"registered", nome + "001-procEventoCTe.xml", Processado("110111", "135", kChave), true, false},
      {"registered out of time", nome + "01-procEventoCTe.xml", Processado("110111", "155", kChave), true, false},
      {"refused", nome + "001-procEventoCTe.xml", Processado("110111", "573", kChave), false, false},
      {"another key's answer under its name", nome + "001-procEventoCTe.xml", Processado("110111", "135", kOutra),
       false, false},
      {"a letter under its name", nome + "001-procEventoCTe.xml", Processado("110110", "135", kChave), false, false},
      {"another family's ending", nome + "001-procEventoMDFe.xml", Processado("110111", "135", kChave), false, false},
      {"more than the sequence after the key", nome + "0011-procEventoCTe.xml", Processado("110111", "135", kChave),
       false, false},
      {"another key's name", std::string("110111") + kOutra + "001-procEventoCTe.xml",
       Processado("110111", "135", kChave), false, false},
      {"cut short", nome + "001-procEventoCTe.xml", Processado("110111", "135", kChave).substr(0, 300), false, true},
      {"empty", nome + "002-procEventoCTe.xml", "", false, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TempDir pasta;
    WriteFileBytes(pasta / c.arquivo, c.conteudo);
    const TEventoSalvo r = CancelamentoSalvo({(pasta / "vazia").string(), pasta.path().string()}, kChave, kCTe);
    EXPECT_EQ(r.Registrado, c.registrado);
    ASSERT_EQ(r.Ilegiveis.size(), c.ilegivel ? 1u : 0u);
    if (c.ilegivel) {
      EXPECT_TRUE(r.Ilegiveis[0].starts_with((pasta / c.arquivo).string() + ": ")) << r.Ilegiveis[0];
    }
  }
}

// A registration beside a file that does not read still marks the document, and both are told.
TEST(EventoSalvo, AFileThatDoesNotReadDoesNotHideARegistrationBesideIt) {
  TempDir pasta;
  const std::string nome = std::string("110111") + kChave;
  WriteFileBytes(pasta / (nome + "001-procEventoCTe.xml"), "<procEventoCTe>");
  WriteFileBytes(pasta / (nome + "002-procEventoCTe.xml"), Processado("110111", "135", kChave));
  const TEventoSalvo r = CancelamentoSalvo({pasta.path().string()}, kChave, kCTe);
  EXPECT_TRUE(r.Registrado);
  EXPECT_EQ(r.Ilegiveis.size(), 1u);
}

// The folders of every day from the day before the document's moment to the day after today, each
// once; an unknown or future moment looks around today alone.
TEST(EventoSalvo, TheFoldersRunFromTheDocumentsDayToToday) {
  const auto dia = [](rtl::TDateTime d) { return rtl::FormatDateTime("yyyymmdd", d); };
  const rtl::TDateTime hoje = rtl::Date();
  const std::vector<std::string> dez = PastasDosEventos(rtl::IncDay(hoje, -10) + 0.75, dia);
  ASSERT_EQ(dez.size(), 13u);
  EXPECT_EQ(dez.front(), dia(rtl::IncDay(hoje, -11)));
  EXPECT_EQ(dez.back(), dia(rtl::IncDay(hoje, 1)));
  const std::vector<std::string> hoje_so = {dia(rtl::IncDay(hoje, -1)), dia(hoje), dia(rtl::IncDay(hoje, 1))};
  EXPECT_EQ(PastasDosEventos(0, dia), hoje_so);
  EXPECT_EQ(PastasDosEventos(rtl::IncDay(hoje, 30), dia), hoje_so);
  EXPECT_EQ(PastasDosEventos(rtl::IncDay(hoje, -400), [](rtl::TDateTime) { return std::string("/um"); }),
            std::vector<std::string>{"/um"});
}

}  // namespace
}  // namespace orvo::dfe
