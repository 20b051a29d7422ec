// What the authority decided stays as it decided, through both programs (the local homologation
// service and the monitor): an authorised document's file is never replaced by a later attempt
// with its number; an authorisation reaches the caller even when the printer fails; a duplicate
// answers the earlier document; a cancelled document prints as cancelled; a document that does
// not load leaves the one loaded before it; a print of a missing file is an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

// The form with each "key=value" line of `trocas` set to its new value.
std::string Trocar(std::string form, const std::vector<std::pair<std::string, std::string>>& trocas) {
  for (const auto& [chave, valor] : trocas)
    form = std::regex_replace(form, std::regex("(^|\r\n)" + chave + "=[^\r\n]*"), "$1" + chave + "=" + valor);
  return form;
}

class DocumentosNaHomologacao : public ProgramasNaHomologacao {
 protected:
  void SetUp() override {
    // The README's dates are Brasília's; the machine may be kept in UTC.
    monitor.SetEnvironment("TZ", "America/Sao_Paulo");
    ProgramasNaHomologacao::SetUp();
  }
  // The monitor again on a machine with no printer at all.
  void SemImpressora() {
    EXPECT_EQ(monitor.Stop(), "");
    monitor.SetQueues({});
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
};

// The README's CT-e on a machine without a printer: authorised, answered with its key and protocol
// and the print error after them; then attempts with its number leave its file byte for byte.
TEST_F(DocumentosNaHomologacao, TheCTeAuthorisationSurvivesThePrinterAndLaterAttempts) {
  SemImpressora();
  const std::string form = Trocar(FormularioDoLeiame("cte.ini"), {{"nCT", "1001"}});
  const std::string envio = Executar("CTE.CriarEnviarCTe(" + Formulario(form, "cte.ini") + ",1,1)");
  ASSERT_TRUE(envio.starts_with("OK: ")) << envio;
  const std::string chave = Valor(envio, "ChaveCTe"), nProt = Valor(envio, "NProt");
  EXPECT_EQ(chave.size(), 44u) << envio;
  EXPECT_EQ(nProt.size(), 15u) << envio;
  EXPECT_NE(envio.find("\r\nErro ao imprimir: Nenhuma impressora padrão definida"), std::string::npos) << envio;
  const std::string arquivo = Valor(envio, "Arquivo");
  ASSERT_FALSE(arquivo.empty()) << envio;
  const std::string autorizado = ReadFileBytes(arquivo);
  ASSERT_NE(autorizado.find("<nProt>" + nProt + "</nProt>"), std::string::npos);

  const struct {
    const char* caso;
    std::vector<std::pair<std::string, std::string>> trocas;
  } tentativas[] = {
      {"the same CT-e again", {{"nCT", "1001"}}},
      {"the same number with another nature", {{"nCT", "1001"}, {"natOp", "PREST SERV TRANSP OUTRA TENTATIVA"}}},
  };
  for (const auto& t : tentativas) {
    SCOPED_TRACE(t.caso);
    const std::string r = Executar("CTE.CriarEnviarCTe(" + Formulario(Trocar(FormularioDoLeiame("cte.ini"), t.trocas), "cte.ini") + ",1)");
    EXPECT_EQ(Valor(r, "CStat"), "204") << r;
    EXPECT_EQ(ReadFileBytes(arquivo), autorizado);
    EXPECT_FALSE(Procurar(monitor.Folder(), chave + "-cte-tentativa.xml").empty()) << r;
  }

  // A print of a file that is not there is an error naming it.
  const std::string ausente = (monitor / "nao-existe-cte.xml").string();
  const std::string impressao = Executar("CTE.ImprimirDACTe(" + Aspas(ausente) + ")");
  EXPECT_TRUE(impressao.starts_with("ERRO: ")) << impressao;
  EXPECT_NE(impressao.find(ausente), std::string::npos) << impressao;
}

// The README's MDF-e on a machine without a printer: authorised, answered with its key and
// protocol and the print error after them; a later attempt with its number leaves its file whole.
TEST_F(DocumentosNaHomologacao, TheMDFeAuthorisationSurvivesThePrinterAndLaterAttempts) {
  SemImpressora();
  const std::string form = Trocar(FormularioDoLeiame("mdfe.ini"), {{"nMDF", "77"}});
  const std::string envio = Executar("MDFE.CriarEnviarMDFe(" + Formulario(form, "mdfe.ini") + ",1,1)");
  ASSERT_TRUE(envio.starts_with("OK: ")) << envio;
  const std::string chave = Valor(envio, "chDFe"), nProt = Valor(envio, "NProt");
  EXPECT_EQ(chave.size(), 44u) << envio;
  EXPECT_FALSE(nProt.empty()) << envio;
  EXPECT_NE(envio.find("\r\nErro ao imprimir: Nenhuma impressora padrão definida"), std::string::npos) << envio;
  const std::string arquivo = Valor(envio, "Arquivo");
  ASSERT_FALSE(arquivo.empty()) << envio;
  const std::string processado = ReadFileBytes(arquivo);
  ASSERT_NE(processado.find("<nProt>" + nProt + "</nProt>"), std::string::npos) << arquivo;

  const std::string de_novo = Executar("MDFE.CriarEnviarMDFe(" + Formulario(form, "mdfe.ini") + ",1)");
  EXPECT_EQ(ReadFileBytes(arquivo), processado) << de_novo;
  EXPECT_NE(Valor(de_novo, "Arquivo"), arquivo) << de_novo;
}

}  // namespace
}  // namespace orvo::monitor::teste
