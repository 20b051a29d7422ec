// What the authority decided stays as it decided, through both programs (the local homologation
// service and the monitor): an authorised document's file is never replaced by a later attempt
// with its number; an authorisation reaches the caller even when the printer fails; a duplicate
// answers the earlier document; a cancelled document prints as cancelled; a document that does
// not load leaves the one loaded before it; a print of a missing file is an error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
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

// The text of what a print command produced: the first print job, else the first preview.
std::string TextoImpresso(const orvo::testing::CommandExchange& r) {
  if (!r.Jobs.empty()) return TextoDoPdf(r.Jobs[0].Pdf);
  if (!r.Previews.empty()) return TextoDoPdf(r.Previews[0].Pdf);
  return "";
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

// What follows "NProt=" when it is a protocol number (the answer's first sections leave it empty).
std::string Protocolo(const std::string& resposta) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("\r\nNProt=(\\d{15})\r\n")) ? m.str(1) : std::string();
}

// The NF-e and the NFC-e sent twice: the second send is the authority's duplicate (its reason
// without accents), answered with the first document's situation, its key, status and protocol;
// the authorised file in the documents' folder is left byte for byte.
TEST_F(DocumentosNaHomologacao, ADuplicateAnswersTheEarlierDocumentAndKeepsItsFile) {
  const struct {
    const char* caso;
    const char* formulario;
    const char* pasta;  // the model's documents folder
    const char* parametros;
  } casos[] = {{"NF-e", "nfe.ini", "NFe", ",2)"}, {"NFC-e", "nfce.ini", "NFCe", ",1)"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string form =
        std::regex_replace(FormularioDoLeiame(c.formulario), std::regex("\r\nNumero=1\r\n"), "\r\nNumero=321\r\n");
    const std::string comando = "NFE.CriarEnviarNFe(" + Formulario(form, c.formulario) + c.parametros;
    const std::string primeira = Executar(comando);
    ASSERT_NE(primeira.find("\r\nCStat=100\r\n"), std::string::npos) << primeira;
    const std::string chave = Valor(primeira, "ChNFe");
    // The send's answer names no protocol (its processed form has none): the authorised file has it.
    const fs::path xml = Procurar(monitor / "NFs", chave + "-nfe.xml");
    ASSERT_FALSE(xml.empty()) << primeira;
    EXPECT_EQ(xml.parent_path().filename(), c.pasta) << xml;
    const std::string autorizado = ReadFileBytes(xml);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(autorizado, m, std::regex("<nProt>(\\d{15})</nProt>"))) << xml;
    const std::string nProt = m.str(1);

    const std::string segunda = Executar(comando);
    EXPECT_TRUE(segunda.starts_with("OK: ")) << segunda;
    EXPECT_EQ(Valor(segunda, "ChNFe"), chave) << segunda;
    EXPECT_EQ(Valor(segunda, "CStat"), "100") << segunda;
    EXPECT_EQ(Protocolo(segunda), nProt) << segunda;
    EXPECT_EQ(segunda.find("CStat=0\r\n"), std::string::npos) << segunda;
    EXPECT_EQ(segunda.find("DhRecbto=30/12/1899"), std::string::npos) << segunda;
    EXPECT_EQ(ReadFileBytes(xml), autorizado);
  }
}

// Another NF-e under the number of an authorised one (a product's price changed) is refused by
// the authority as a duplicate under another key: the answer is that refusal, naming the
// authorised key in its reason and the key sent in ChNFe, never the authorised document's
// situation; the authorised file stays as it was, and the form first sent, sent again, is still
// answered with the authorised document.
TEST_F(DocumentosNaHomologacao, AChangedDocumentUnderAnAuthorisedNumberIsRefusedNamingBothKeys) {
  const std::string form =
      std::regex_replace(FormularioDoLeiame("nfe.ini"), std::regex("\r\nNumero=1\r\n"), "\r\nNumero=322\r\n");
  const std::string comando = "NFE.CriarEnviarNFe(" + Formulario(form, "nfe.ini") + ",2)";
  const std::string primeira = Executar(comando);
  ASSERT_NE(primeira.find("\r\nCStat=100\r\n"), std::string::npos) << primeira;
  const std::string chave = Valor(primeira, "ChNFe");
  const fs::path xml = Procurar(monitor / "NFs", chave + "-nfe.xml");
  ASSERT_FALSE(xml.empty()) << primeira;
  const std::string autorizado = ReadFileBytes(xml);

  std::string mudado = std::regex_replace(form, std::regex("ValorUnitario=100,00\r\nValorTotal=200,00"),
                                          "ValorUnitario=110,00\r\nValorTotal=220,00");
  mudado = std::regex_replace(mudado, std::regex("\r\nValorNota=255,00\r\n"), "\r\nValorNota=275,00\r\n");
  ASSERT_NE(mudado.find("ValorNota=275,00"), std::string::npos);
  const std::string segunda = Executar("NFE.CriarEnviarNFe(" + Formulario(mudado, "nfe-mudada.ini") + ",2)");
  EXPECT_TRUE(segunda.starts_with("ERRO: ")) << segunda;
  EXPECT_NE(segunda.find("Duplicidade de NF-e com diferenca na Chave de Acesso [chNFe:" + chave + "]"),
            std::string::npos)
      << segunda;
  EXPECT_EQ(Valor(segunda, "CStat"), "539") << segunda;
  const std::string enviada = Valor(segunda, "ChNFe");
  EXPECT_EQ(enviada.size(), 44u) << segunda;
  EXPECT_NE(enviada, chave) << segunda;
  EXPECT_EQ(segunda.find("Autorizado"), std::string::npos) << segunda;
  EXPECT_EQ(ReadFileBytes(xml), autorizado);

  const std::string terceira = Executar(comando);
  EXPECT_TRUE(terceira.starts_with("OK: ")) << terceira;
  EXPECT_EQ(Valor(terceira, "ChNFe"), chave) << terceira;
  EXPECT_EQ(Valor(terceira, "CStat"), "100") << terceira;
  EXPECT_EQ(ReadFileBytes(xml), autorizado);
}

// A cancelled NF-e and NFC-e printed by ImprimirCancelamento carry the cancelled mark, and so do
// their DANFE and its PDF printed later from the authorised file.
TEST_F(DocumentosNaHomologacao, ACancelledDocumentPrintsWithTheMark) {
  const struct {
    const char* caso;
    const char* formulario;
    const char* parametros;
    const char* marca;
  } casos[] = {{"NF-e", "nfe.ini", ",2)", "NF-e CANCELADA"}, {"NFC-e", "nfce.ini", ",1)", "NFC-e CANCELADA"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string form = std::regex_replace(FormularioDoLeiame(c.formulario), std::regex("\r\nNumero=1\r\n"),
                                                "\r\nNumero=654\r\n");
    const std::string enviada = Executar("NFE.CriarEnviarNFe(" + Formulario(form, c.formulario) + c.parametros);
    ASSERT_NE(enviada.find("\r\nCStat=100\r\n"), std::string::npos) << enviada;
    const std::string chave = Valor(enviada, "ChNFe");
    const fs::path xml = Procurar(monitor.Folder(), chave + "-nfe.xml");
    ASSERT_FALSE(xml.empty());
    const std::string antes = TextoImpresso(monitor.Command("NFE.ImprimirDANFe(" + Aspas(xml.string()) + ")"));
    EXPECT_EQ(antes.find(c.marca), std::string::npos) << antes;

    const std::string cancelamento = Executar("NFE.CancelarNFe(" + chave + ",\"Erro de digitacao no valor\")");
    ASSERT_EQ(Valor(cancelamento, "CStat"), "135") << cancelamento;
    const orvo::testing::CommandExchange r = monitor.Command("NFE.ImprimirCancelamento(" + Aspas(xml.string()) + ")");
    EXPECT_TRUE(Texto(r.Answer).starts_with("OK")) << Texto(r.Answer);
    const std::string impresso = TextoImpresso(r);
    EXPECT_NE(impresso.find(c.marca), std::string::npos) << impresso;

    // Printed later from its authorised file, by the cancellation the monitor kept for its key.
    const orvo::testing::CommandExchange depois = monitor.Command("NFE.ImprimirDANFe(" + Aspas(xml.string()) + ")");
    EXPECT_EQ(Texto(depois.Answer), "OK: Danfe Impresso com sucesso");
    const std::string texto_depois = TextoImpresso(depois);
    EXPECT_NE(texto_depois.find(c.marca), std::string::npos) << texto_depois;
    const std::string pdf = Executar("NFE.ImprimirDANFePDF(" + Aspas(xml.string()) + ")");
    ASSERT_TRUE(pdf.starts_with("OK: Arquivo criado em: ")) << pdf;
    const std::string texto_pdf = TextoDoPdf(ReadFileBytes(pdf.substr(std::string("OK: Arquivo criado em: ").size())));
    EXPECT_NE(texto_pdf.find(c.marca), std::string::npos) << texto_pdf;
  }
}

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

  // A CT-e that does not read leaves the one held loaded: the authorised CT-e read, then a
  // damaged file, and the cancellation by its key goes through.
  EXPECT_TRUE(Executar("CTE.LerCTe(" + Aspas(arquivo) + ")").starts_with("OK: "));
  orvo::testing::WriteFileBytes(monitor / "danificado.xml", "<cteProc><CTe><infCte versao=\"4.00\"><ide>");
  const std::string lido = Executar("CTE.LerCTe(" + Aspas((monitor / "danificado.xml").string()) + ")");
  EXPECT_TRUE(lido.starts_with("ERRO: ")) << lido;
  const std::string cancelamento = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_EQ(Valor(cancelamento, "CStat"), "135") << cancelamento;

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

// The monitor killed (SIGKILL) after a failed attempt at an authorised MDF-e was written and
// before its answer: every file of the authorised MDF-e is whole, byte for byte, and the attempt
// lies beside it; started again, the caller gets "Erro: Timeout" for the command and the files
// are still the same.
TEST_F(DocumentosNaHomologacao, AKillBetweenAFailedAttemptAndItsAnswerLeavesTheAuthorisedFileWhole) {
  const std::string form = Formulario(Trocar(FormularioDoLeiame("mdfe.ini"), {{"nMDF", "78"}}), "mdfe.ini");
  const std::string envio = Executar("MDFE.CriarEnviarMDFe(" + form + ",1)");
  const std::string chave = Valor(envio, "chDFe");
  ASSERT_EQ(chave.size(), 44u) << envio;
  // The authorised MDF-e's files (the processed one in the documents' folder, the sent one made
  // processed in the save folder).
  std::vector<std::pair<fs::path, std::string>> autorizados;
  for (const auto& e : fs::recursive_directory_iterator(monitor.Folder()))
    if (e.path().filename() == chave + "-mdfe.xml") autorizados.emplace_back(e.path(), ReadFileBytes(e.path()));
  ASSERT_FALSE(autorizados.empty());
  for (const auto& [arquivo, conteudo] : autorizados)
    ASSERT_NE(conteudo.find("<cStat>100</cStat>"), std::string::npos) << arquivo;

  EXPECT_EQ(monitor.Stop(), "");
  monitor.SetEnvironment("ORVO_MONITOR_FALHAR_EM", "antes_das_descargas");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  monitor.Send("MDFE.CriarEnviarMDFe(" + form + ",1)");
  const int situacao = monitor.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(situacao != -1 && WIFSIGNALED(situacao) && WTERMSIG(situacao) == SIGKILL) << situacao;
  for (const auto& [arquivo, conteudo] : autorizados) EXPECT_EQ(ReadFileBytes(arquivo), conteudo) << arquivo;
  const fs::path tentativa = Procurar(monitor.Folder(), chave + "-mdfe-tentativa.xml");
  ASSERT_FALSE(tentativa.empty());
  EXPECT_NE(ReadFileBytes(tentativa).find("</MDFe>"), std::string::npos) << tentativa;

  monitor.SetEnvironment("ORVO_MONITOR_FALHAR_EM", "");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  EXPECT_EQ(monitor.TakeAnswer("", std::chrono::seconds(10)), "Erro: Timeout\r\n");
  for (const auto& [arquivo, conteudo] : autorizados) EXPECT_EQ(ReadFileBytes(arquivo), conteudo) << arquivo;
}

}  // namespace
}  // namespace orvo::monitor::teste
