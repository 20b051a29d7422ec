// The console's test actions of the CT-e, MDF-e and NFS-e components through the running program,
// as a user presses them on the local page against the local homologation service: each names
// the document it was given in what it shows, and a batch number that is no number is refused
// naming its question before anything is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "monitor/tests/console_programa_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "monitor/nfse/impressao_nfse_antiga_test_support.h"
#include "monitor/nfse/cidade_anterior_homologacao_test_support.h"
#include "tests/support/conferencia_dfe.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ConferenciaDFe;
using orvo::testing::ReadFileBytes;

class AcoesDoConsolePrograma : public ProgramasNaHomologacao {
 protected:
  void SetUp() override {
    ProgramasNaHomologacao::SetUp();
    console = std::make_unique<SessaoNoConsole>(monitor);
    ASSERT_TRUE(console->Aberta()) << monitor.Output();
  }
  std::string Pressionar(const std::string& acao, const std::vector<std::string>& respostas = {}) {
    return PainelDoConsole(console->Pressionar(acao, respostas, "pComandos"));
  }
  std::unique_ptr<SessaoNoConsole> console;
};

TEST_F(AcoesDoConsolePrograma, CTeActionsQueryAndCancelTheChosenFileAndRefuseABatchThatIsNoNumber) {
  const std::string status = Pressionar("btnStatusServCTe");
  EXPECT_NE(status.find("<cStat>107</cStat>"), std::string::npos) << status;

  const std::string envio = Executar("CTE.CriarEnviarCTe(" + Formulario(FormularioDoLeiame("cte.ini"), "cte.ini") + ",1)");
  const std::string chave = Valor(envio, "ChaveCTe"), arquivo = Valor(envio, "Arquivo");
  ASSERT_TRUE(ConferenciaDFe::ChaveValida(chave)) << envio;

  const std::string consulta = Pressionar("btnConsultarCTe", {arquivo});
  EXPECT_NE(consulta.find("<cStat>100</cStat>"), std::string::npos) << consulta;
  EXPECT_NE(consulta.find(chave), std::string::npos) << consulta;

  // The pane holds the action's outcome alone, never the command answered before it.
  EXPECT_EQ(Pressionar("btnEnviarCTe", {"abc", arquivo}), "Parâmetro Numero do Lote=\"abc\": não é um número inteiro");

  EXPECT_EQ(Pressionar("btnConsultarCTe", {(monitor / "nao-existe-cte.xml").string()}),
            "Arquivo do CTe " + (monitor / "nao-existe-cte.xml").string() + " não encontrado.");

  const std::string cancelamento = Pressionar("btnCancelarCTe", {arquivo, "Frete desfeito pelo cliente"});
  EXPECT_NE(cancelamento.find("<cStat>135</cStat>"), std::string::npos) << cancelamento;
  EXPECT_NE(cancelamento.find(chave), std::string::npos) << cancelamento;
  // The same file queried again: the authority now says it is cancelled.
  const std::string depois = Pressionar("btnConsultarCTe", {arquivo});
  EXPECT_NE(depois.find("<cStat>101</cStat>"), std::string::npos) << depois;
}

TEST_F(AcoesDoConsolePrograma, MDFeActionsLoadTheChosenManifestIntoTheComponent) {
  const std::string status = Pressionar("btnStatusServMDFe");
  EXPECT_NE(status.find("<cStat>107</cStat>"), std::string::npos) << status;

  const std::string enviado =
      Executar("MDFE.CriarEnviarMDFe(" + Formulario(FormularioDoLeiame("mdfe.ini"), "mdfe.ini") + ",1)");
  const std::string chave = Valor(enviado, "chDFe"), arquivo = Valor(enviado, "Arquivo");
  ASSERT_TRUE(ConferenciaDFe::ChaveValida(chave)) << enviado;

  // Once not loadable at all ("Carregamento de MDFe não disponível"), now the manifest itself.
  const std::string consulta = Pressionar("btnConsultarMDFe", {arquivo});
  EXPECT_NE(consulta.find("<cStat>100</cStat>"), std::string::npos) << consulta;
  EXPECT_NE(consulta.find(chave), std::string::npos) << consulta;
  EXPECT_EQ(Pressionar("btnValidarXMLMDFe", {arquivo}), "Manifesto Eletrônico de Documentos Fiscais Valido");

  const std::string outro = (monitor / "outro-mdfe.xml").string();
  orvo::testing::WriteFileBytes(outro, "<procEventoMDFe/>");
  EXPECT_EQ(Pressionar("btnConsultarMDFe", {outro}),
            "Erro ao abrir o arquivo do Manifesto: " + outro + " (nenhum MDFe no arquivo: o elemento raiz é procEventoMDFe)");
  EXPECT_EQ(Pressionar("btnEnviarMDFe", {"1x", arquivo}), "Parâmetro Numero do Lote=\"1x\": não é um número inteiro");

  const std::string cancelamento = Pressionar("btnCancNFMDFe", {arquivo, "Viagem desfeita pelo cliente"});
  EXPECT_NE(cancelamento.find("<cStat>135</cStat>"), std::string::npos) << cancelamento;
  EXPECT_NE(cancelamento.find(chave), std::string::npos) << cancelamento;
  const std::string depois = Executar("MDFE.ConsultarMDFe(" + chave + ")");
  EXPECT_NE(depois.find("CStat=101"), std::string::npos) << depois;
}

// "Imprimir NFSe" on the older component: the DANFSe's PDF is handed to the page.
TEST(AcoesDoConsoleNFSePrograma, ThePrintOfANoteHandsItsPdfToThePage) {
  ServicoEMonitor local;
  local.servico.Municipio(CidadeAnteriorDeTeste::kMunicipio);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  ASSERT_TRUE(local.monitor.Start()) << local.monitor.Output();
  fs::create_directories(local.monitor / "nfs");
  const std::string xml = (local.monitor / "nfs" / "88K-nfse.xml").string();
  orvo::testing::WriteFileBytes(xml, NFSeDoMunicipio("4209102"));
  SessaoNoConsole console(local.monitor);
  ASSERT_TRUE(console.Aberta()) << local.monitor.Output();
  const std::optional<std::string> json = console.Pressionar("Button2", {xml}, "pComandos");
  ASSERT_TRUE(json);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(*json, m, std::regex("\"pdf\":\"(/pdf/[0-9]+)\""))) << *json;
  auto pdf = console.cli->Get(m.str(1), console.sessao);
  ASSERT_TRUE(pdf);
  EXPECT_EQ(pdf->status, 200);
  EXPECT_TRUE(pdf->body.starts_with("%PDF")) << pdf->body.substr(0, 200);
  EXPECT_TRUE(fs::exists(local.monitor / "NFs" / "PDF" / "88K-nfse.pdf"));
  local.Parar();
}

}  // namespace
}  // namespace orvo::monitor::teste
