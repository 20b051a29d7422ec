// The NF-e print, PDF and preview-XML commands through the monitor program: command file in,
// answer file, command log and the print record's jobs and previews out, on the settings a
// user has (`make run`'s, with two printers and a copy count), the documents of the shared
// samples and, for a cancelled document, the tax-service stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "monitor/tests/programa_test_support.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/local_print_service.h"
#include "tests/support/smtp_server.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

const std::string kNFe = AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml");
const std::string kChaveNFe = "43180906929383000163550010000000261000010301";
const std::string kNFCe = AmostraNFe("sped-nfe/nfce.xml");
const std::string kChaveNFCe = "41200323285089000185650010000013051817822496";
const std::string kEvento = AmostraNFe("sped-da/proccce.xml");
const std::string kIdEvento = "1101103511051014278500019055111000000013199881790001";
constexpr double kA4 = 595.3, kBobina80mm = 226.8;  // page widths in points

// A voided range of an NF-e of the test company.
const char* const kInutilizacao =
    "<inutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut "
    "Id=\"ID35241122233300018155001000000001000000010\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
    "<cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
    "<nNFIni>1</nNFIni><nNFFin>10</nNFFin><xJust>Numeracao pulada por falha no sistema</xJust>"
    "</infInut></inutNFe>";

// The cancellation of the sample NFC-e (kNFCe), as the tax service returns it.
const char* const kCancelamentoNFCe =
    "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
    "<infEvento Id=\"ID1101114120032328508900018565001000001305181782249601\"><cOrgao>41</cOrgao><tpAmb>2</tpAmb>"
    "<CNPJ>23285089000185</CNPJ><chNFe>41200323285089000185650010000013051817822496</chNFe>"
    "<dhEvento>2020-03-20T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
    "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
    "<nProt>141200000012345</nProt><xJust>Venda desfeita pelo consumidor</xJust></detEvento></infEvento>"
    "</evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>PR-v4</verAplic><cOrgao>41"
    "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NFC-e</xMotivo>"
    "<chNFe>41200323285089000185650010000013051817822496</chNFe><tpEvento>110111</tpEvento>"
    "<nSeqEvento>1</nSeqEvento><dhRegEvento>2020-03-20T10:00:05-03:00</dhRegEvento>"
    "<nProt>141200000012399</nProt></infEvento></retEvento></procEventoNFe>";
const std::string kIdCancelamentoNFCe = "1101114120032328508900018565001000001305181782249601";

// The monitor with the printers "Fila1" (the DANFE's) and "Caixa" (the NFC-e receipt's) and
// three copies of each DANFE; more queues ("Padrao", the default, and "Fila2") exist.
class ImpressaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor.SetQueues({"Padrao", "Fila1", "Fila2", "Caixa"});
    monitor.Set("Geral", "Impressora", "Fila1");
    monitor.Set("Geral", "Impressora2", "Caixa");
    monitor.Set("DANFE", "Copias", "3");
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }
  void Iniciar() { ASSERT_TRUE(monitor.Start()) << monitor.Output(); }
  // The tax-service stand-in's addresses (a service list in the program folder), its CA, the
  // homologation environment and the test company's certificate.
  void ComServicos(const std::string& servicos) { UsarServicosDeTeste(monitor, servicos); }
  // One command through the program, its problems failing the test.
  CommandExchange Executar(const std::string& comando) { return monitor.Command(comando); }

  MonitorProgram monitor;
};

// Printer, copies and protocol come from the parameters or else from the settings and the document:
// a protocol given to one print never stays on the DANFE for the next. Each print is one job,
// never a preview.
TEST_F(ImpressaoPrograma, DANFeOfAnNFeTakesPrinterCopiesAndProtocol) {
  Iniciar();
  struct {
    const char* parametros;
    const char* fila;
    int copias;
    bool protocolo_dado;
  } casos[] = {
      {",\"Fila2\",\"1\",\"123\"", "Fila2", 1, true},
      {",\"\",\"\",\"\"", "Fila1", 3, false},  // blank: the settings and the document's own protocol
      {",\"Fila2\",\" 2 \"", "Fila2", 2, false},
      {",\"\",\"\",\"123\"", "Fila1", 3, true},
  };
  for (const auto& c : casos) {
    const CommandExchange r = Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + c.parametros + ")");
    EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso") << c.parametros;
    ASSERT_EQ(r.Jobs.size(), 1u) << c.parametros;
    EXPECT_TRUE(r.Previews.empty()) << c.parametros;
    EXPECT_EQ(r.Jobs[0].Queue, c.fila) << c.parametros;
    EXPECT_EQ(r.Jobs[0].Copies, c.copias) << c.parametros;
    EXPECT_EQ(r.Jobs[0].Title, "DANFE - Nota fiscal nº 000.000.026") << c.parametros;
    EXPECT_NEAR(LarguraDaPagina(r.Jobs[0].Pdf), kA4, 1) << c.parametros;
    // The protocol given replaces the document's own, for that print only.
    const std::string texto = TextoDoPdf(r.Jobs[0].Pdf);
    EXPECT_EQ(std::regex_search(texto, std::regex(R"((^|\s)123(\s|$))")), c.protocolo_dado) << c.parametros << texto;
    EXPECT_EQ(texto.find("143180006932433") == std::string::npos, c.protocolo_dado) << c.parametros << texto;
  }
}

// A copy count that is no number, given to the command, prints nothing and is answered naming it,
// never printed once in its place; one in the settings is refused by their reading, and the prints
// go on with the copies in force.
TEST_F(ImpressaoPrograma, ACopyCountThatIsNoNumberIsRefusedNamingWhereItCameFrom) {
  Iniciar();
  const std::string ilegivel =
      "ERRO: Configuração não lida (Vestrel_DFe.ini): [DANFE] Copias=\"tres\": não é um número inteiro. A "
      "configuração em vigor não mudou.";
  struct {
    const char *copias, *configuracao;
    std::string resposta;
    int impressas;  // the copies of the one job; 0: no job
  } casos[] = {
      {"x", "3", "ERRO: Parâmetro 3 (cópias)=\"x\": não é um número inteiro", 0},
      {"1,5", "3", "ERRO: Parâmetro 3 (cópias)=\"1,5\": não é um número inteiro", 0},
      // A copies setting that is no number: the reading is refused, the 3 copies stay in force.
      {"", "tres", "OK: Danfe Impresso com sucesso", 3},
      {"2", "tres", "OK: Danfe Impresso com sucesso", 2},
      {"", " ", "OK: Danfe Impresso com sucesso", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.copias) + " / " + c.configuracao);
    monitor.Set("DANFE", "Copias", c.configuracao);
    monitor.WriteSettings();
    EXPECT_EQ(Texto(Executar("NFE.LerIni").Answer), std::string(c.configuracao) == "tres" ? ilegivel : "OK: ");
    const CommandExchange r = Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ",,\"" + c.copias + "\")");
    EXPECT_EQ(Texto(r.Answer), c.resposta);
    if (c.impressas == 0) {
      EXPECT_TRUE(r.Jobs.empty());
    } else {
      ASSERT_EQ(r.Jobs.size(), 1u);
      EXPECT_EQ(r.Jobs[0].Copies, c.impressas);
    }
  }
}

// The form of the DANFE follows the document's tpImp (1 portrait, 2 landscape, 3 simplified on
// its 90 mm roll); a document that names none (0) prints on the kind the settings give
// ("DANFe/DACTe/DAMDFe", [Geral] DANFE: 0 portrait, 1 landscape).
TEST_F(ImpressaoPrograma, TheDocumentsPrintTypeOrTheSettingsChooseTheForm) {
  monitor.Set("Geral", "DANFE", "1");
  Iniciar();
  const std::string amostra = ReadFileBytes(kNFe);
  ASSERT_NE(amostra.find("<tpImp>1</tpImp>"), std::string::npos);
  constexpr double kA4Deitada = 841.9, kBobina90mm = 255.1;
  struct {
    const char* tpImp;
    double largura;
  } casos[] = {{"1", kA4}, {"2", kA4Deitada}, {"3", kBobina90mm}, {"0", kA4Deitada}};
  for (const auto& c : casos) {
    const std::string arquivo = (monitor / (std::string("nfe-tpimp") + c.tpImp + ".xml")).string();
    WriteFileBytes(arquivo, std::regex_replace(amostra, std::regex("<tpImp>1</tpImp>"),
                                               std::string("<tpImp>") + c.tpImp + "</tpImp>"));
    const CommandExchange r = Executar("NFE.ImprimirDANFe(" + Aspas(arquivo) + ")");
    EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso") << c.tpImp;
    ASSERT_EQ(r.Jobs.size(), 1u) << c.tpImp;
    EXPECT_NEAR(LarguraDaPagina(r.Jobs[0].Pdf), c.largura, 1) << c.tpImp;
  }
  // The kind of one print does not stay for the next.
  const CommandExchange retrato = Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ")");
  ASSERT_EQ(retrato.Jobs.size(), 1u);
  EXPECT_NEAR(LarguraDaPagina(retrato.Jobs[0].Pdf), kA4, 1);
}

// With the preview asked for, the DANFE is a preview file (never a job); the next print
// without it is a job again.
TEST_F(ImpressaoPrograma, PreviewParameterPreviewsOnlyThatPrint) {
  Iniciar();
  const CommandExchange previa = Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"Fila2\",\"1\",\"\",\"1\")");
  EXPECT_EQ(Texto(previa.Answer), "OK: Danfe Impresso com sucesso");
  EXPECT_TRUE(previa.Jobs.empty());
  ASSERT_EQ(previa.Previews.size(), 1u);
  EXPECT_NEAR(LarguraDaPagina(previa.Previews[0].Pdf), kA4, 1);
  EXPECT_NE(TextoDoPdf(previa.Previews[0].Pdf).find("NOTA FISCAL ELETRÔNICA"), std::string::npos);
  const CommandExchange impressao = Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ")");
  EXPECT_EQ(impressao.Jobs.size(), 1u);
  EXPECT_TRUE(impressao.Previews.empty());
}

// Each print takes its own printer and copies, never those of the print before: with no printer
// in the settings, or one no queue has, a DANFE goes to the service's default printer after one
// sent to a named queue, and with no copies in the settings (0) it prints one after a print of
// two; the NFC-e receipt the same.
TEST_F(ImpressaoPrograma, EachPrintTakesItsOwnPrinterAndCopies) {
  monitor.Set("Geral", "Impressora", "");
  monitor.Set("Geral", "Impressora2", "");
  monitor.Set("DANFE", "Copias", "0");
  Iniciar();
  struct {
    std::string comando;
    const char* fila;
    int copias;
  } casos[] = {
      {"NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"Fila2\",\"2\")", "Fila2", 2},
      {"NFE.ImprimirDANFe(" + Aspas(kNFe) + ")", "Padrao", 1},
      {"NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"Fila2\")", "Fila2", 1},
      {"NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"NaoExiste\")", "Padrao", 1},
      {"NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"\",\"2\")", "Padrao", 2},
      {"NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"Fila2\",\"2\")", "Fila2", 2},
      {"NFE.ImprimirDANFe(" + Aspas(kNFCe) + ")", "Padrao", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando);
    const CommandExchange r = Executar(c.comando);
    EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso");
    ASSERT_EQ(r.Jobs.size(), 1u);
    EXPECT_EQ(r.Jobs[0].Queue, c.fila);
    EXPECT_EQ(r.Jobs[0].Copies, c.copias);
  }
}

// The same through the print service itself, where the DANFE goes to the service after its
// command: a printer no queue has prints on the service's default queue, never on the queue the
// command before chose.
TEST_F(ImpressaoPrograma, APrinterNoQueueHasGoesToTheServicesDefaultQueue) {
  orvo::testing::LocalPrintService servico({"Padrao", "Fila2"});
  ASSERT_TRUE(servico.started()) << servico.log();
  ASSERT_TRUE(servico.SetDefaultQueue("Padrao")) << servico.log();
  monitor.SetEnvironment("ORVO_IMPRESSAO_REGISTRO", "");
  monitor.SetEnvironment("CUPS_SERVER", servico.Socket().string());
  monitor.Set("Geral", "Impressora", "");
  Iniciar();
  EXPECT_EQ(Texto(Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"Fila2\",\"1\")").Answer),
            "OK: Danfe Impresso com sucesso");
  const size_t na_fila2 = servico.WaitForQueueFile("Fila2", 1).size();
  ASSERT_GT(na_fila2, 0u);
  EXPECT_EQ(Texto(Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"NaoExiste\",\"1\")").Answer),
            "OK: Danfe Impresso com sucesso");
  const std::string no_padrao = servico.WaitForQueueFile("Padrao", 1);
  EXPECT_EQ(no_padrao.rfind("%PDF-", 0), 0u) << no_padrao.substr(0, 40);
  EXPECT_EQ(servico.WaitForQueueFile("Fila2", na_fila2 + 1, 1000).size(), na_fila2);
}

// An NFC-e goes to the receipt printer (the second printer) once, also on a freshly started
// monitor; the printer, copies, protocol and preview parameters are for the DANFE and are
// ignored.
TEST_F(ImpressaoPrograma, DANFeOfAnNFCeGoesToTheSecondPrinter) {
  Iniciar();
  const CommandExchange r = Executar("NFE.ImprimirDANFe(" + Aspas(kNFCe) + ",\"Fila2\",\"5\",\"999\",\"1\")");
  EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso");
  EXPECT_TRUE(r.Previews.empty());
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Caixa");
  EXPECT_EQ(r.Jobs[0].Copies, 1);
  EXPECT_NEAR(LarguraDaPagina(r.Jobs[0].Pdf), kBobina80mm, 1);
  EXPECT_EQ(TextoDoPdf(r.Jobs[0].Pdf).find("999"), std::string::npos);
}

// A missing file, and a file that holds no NF-e (a CT-e made by another system), are refused:
// never printed as an NFC-e, never mailed as an NF-e. A file named relative to the program
// folder is found there.
TEST_F(ImpressaoPrograma, MissingFilesAndFilesWithoutAnNFeAreRefused) {
  Iniciar();
  const std::string cte = (orvo::testing::SharedDataDir() / "samples" / "cte" / "sped-da" / "cte_hom_com_prot.xml").string();
  const std::string semNFe = " (nenhum NFe no arquivo: o elemento raiz é cteProc)";
  WriteFileBytes(monitor / "vazio.xml", "");
  const std::string vazio = (monitor / "vazio.xml").string();
  struct {
    std::string comando;
    std::string resposta;
  } casos[] = {
      // An empty file is named with its cause.
      {"NFE.ImprimirDANFePDF(" + Aspas(vazio) + ")", "ERRO: Erro ao abrir o arquivo " + vazio + " (o arquivo está vazio)"},
      {"NFE.ImprimirDANFe(" + Aspas(vazio) + ")", "ERRO: Erro ao abrir o arquivo " + vazio + " (o arquivo está vazio)"},
      {"NFE.ImprimirDANFe(\"nada.xml\")", "ERRO: Arquivo nada.xml não encontrado."},
      {"NFE.ImprimirDANFePDF(\"nada.xml\")", "ERRO: Arquivo nada.xml não encontrado."},
      {"NFE.ImprimirDANFe(" + Aspas(cte) + ")", "ERRO: Erro ao abrir o arquivo " + cte + semNFe},
      {"NFE.ImprimirDANFePDF(" + Aspas(cte) + ")", "ERRO: Erro ao abrir o arquivo " + cte + semNFe},
      {"NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(cte) + ")", "ERRO: Erro ao abrir o arquivo " + cte + semNFe},
      {"NFE.ImprimirEventoPDF(" + Aspas(kEvento) + ",\"nada.xml\")", "ERRO: Arquivo nada.xml não encontrado."},
      // A file that holds no event prints no blank event form.
      {"NFE.ImprimirEvento(" + Aspas(kNFe) + ")",
       "ERRO: Erro ao abrir o arquivo " + kNFe + " (nenhum evento da NFe no arquivo: o elemento raiz é nfeProc)"},
      {"NFE.ImprimirEventoPDF(" + Aspas(cte) + ")",
       "ERRO: Erro ao abrir o arquivo " + cte + " (nenhum evento da NFe no arquivo: o elemento raiz é cteProc)"},
  };
  for (const auto& c : casos) {
    const CommandExchange r = Executar(c.comando);
    EXPECT_EQ(Texto(r.Answer), c.resposta) << c.comando;
    EXPECT_TRUE(r.Jobs.empty()) << c.comando;
    EXPECT_TRUE(r.Previews.empty()) << c.comando;
  }
  std::filesystem::copy_file(kNFe, monitor / "salva.xml");
  const CommandExchange r = Executar("NFE.ImprimirDANFe(\"salva.xml\")");
  EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso");
  EXPECT_EQ(r.Jobs.size(), 1u);
}

// A file whose number field holds text that is no number is refused naming the field and the
// text, never printed with 0 in its place; a text holding two notes prints both.
TEST_F(ImpressaoPrograma, AFieldThatIsNoNumberIsRefusedNamingItAndEveryNoteOfATextPrints) {
  Iniciar();
  std::string ilegivel = ReadFileBytes(kNFe);
  ilegivel.replace(ilegivel.find("<vUnCom>50<"), 11, "<vUnCom>5O<");
  WriteFileBytes(monitor / "ilegivel.xml", ilegivel);
  const CommandExchange r = Executar("NFE.ImprimirDANFe(\"ilegivel.xml\")");
  EXPECT_EQ(Texto(r.Answer), "ERRO: Campo <prod/vUnCom> com conteúdo inválido: \"5O\"");
  EXPECT_TRUE(r.Jobs.empty());

  // A bare NF-e standing before the processed file of another note: the DANFE holds both.
  const std::string outra = AmostraNFe("sped-nfe/2017protocoled.xml");
  std::string bare = ReadFileBytes(outra);
  bare = bare.substr(bare.find("<NFe"), bare.find("</NFe>") + 6 - bare.find("<NFe"));
  WriteFileBytes(monitor / "bare.xml", bare);
  std::string processado = ReadFileBytes(kNFe);
  processado.erase(0, processado.find("<nfeProc"));
  WriteFileBytes(monitor / "duas.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + bare + processado);
  int paginas = 0;
  for (const std::string& arquivo : {std::string("bare.xml"), kNFe}) {
    const CommandExchange uma = Executar("NFE.ImprimirDANFe(" + Aspas(arquivo) + ")");
    ASSERT_EQ(uma.Jobs.size(), 1u) << arquivo;
    paginas += uma.Jobs[0].Pages;
  }
  const CommandExchange duas = Executar("NFE.ImprimirDANFe(\"duas.xml\")");
  EXPECT_EQ(Texto(duas.Answer), "OK: Danfe Impresso com sucesso");
  ASSERT_EQ(duas.Jobs.size(), 1u);
  EXPECT_EQ(duas.Jobs[0].Pages, paginas);
}

// An NF-e given as text to NFE.LerNFe: one whose field is no number is refused naming it, never
// written to the form as 0; the sound note reads to its form.
TEST_F(ImpressaoPrograma, AnNFeTextWhoseFieldIsNoNumberIsNoIni) {
  Iniciar();
  // As a command parameter: one line, "=" escaped.
  const auto comoParametro = [](const std::string& xml) {
    std::string texto;
    for (char c : xml) {
      if (c == '\r' || c == '\n') continue;
      if (c == '=') texto += "\\x3D";
      else texto += c;
    }
    return texto;
  };
  const std::string nfe = ReadFileBytes(kNFe);
  const std::string sao = Texto(Executar("NFE.LerNFe(" + Aspas(comoParametro(nfe)) + ")").Answer);
  EXPECT_EQ(sao.rfind("OK: ", 0), 0u) << sao;
  EXPECT_NE(sao.find("\r\n[Produto001]\r\n"), std::string::npos) << sao;

  std::string ilegivel = nfe;
  ilegivel.replace(ilegivel.find("<vUnCom>50<"), 11, "<vUnCom>5O<");
  EXPECT_EQ(Texto(Executar("NFE.LerNFe(" + Aspas(comoParametro(ilegivel)) + ")").Answer),
            "ERRO: Erro ao gerar INI da NFe.\r\nCampo <prod/vUnCom> com conteúdo inválido: \"5O\"");
  std::string total = nfe;
  const size_t v = total.find("<vNF>");
  ASSERT_NE(v, std::string::npos);
  total.replace(v, 5, "<vNF>x");
  const std::string r = Texto(Executar("NFE.LerNFe(" + Aspas(comoParametro(total)) + ")").Answer);
  EXPECT_EQ(r.rfind("ERRO: Erro ao gerar INI da NFe.\r\nCampo <ICMSTot/vNF> com conteúdo inválido: \"x", 0), 0u) << r;
  // An XML decimal has one form, digits and one point: thousands marks and a comma are none.
  std::string milhares = nfe;
  const size_t fim = milhares.find("</vNF>", v);
  ASSERT_NE(fim, std::string::npos);
  milhares.replace(v + 5, fim - v - 5, "238.643,07");
  EXPECT_EQ(Texto(Executar("NFE.LerNFe(" + Aspas(comoParametro(milhares)) + ")").Answer),
            "ERRO: Erro ao gerar INI da NFe.\r\nCampo <ICMSTot/vNF> com conteúdo inválido: \"238.643,07\"");
}

// An event file whose field is no value of its type is refused naming the field, never
// printed, written as PDF or mailed half read.
TEST_F(ImpressaoPrograma, AnEventFieldThatIsNoValueOfItsTypeIsRefusedNamingIt) {
  Iniciar();
  std::string ilegivel = ReadFileBytes(kEvento);
  ilegivel.replace(ilegivel.find("<dhEvento>2011-06-06T"), 21, "<dhEvento>2011-16-06T");
  WriteFileBytes(monitor / "evento-ilegivel.xml", ilegivel);
  const std::string erro = "ERRO: Campo <infEvento/dhEvento> com conteúdo inválido: \"2011-16-06T11:48:20-03:00\"";
  for (const std::string& comando :
       {std::string("NFE.ImprimirEvento(\"evento-ilegivel.xml\")"), std::string("NFE.ImprimirEventoPDF(\"evento-ilegivel.xml\")"),
        "NFE.ImprimirEventoPDF(\"evento-ilegivel.xml\"," + Aspas(kNFe) + ")",
        std::string("NFE.EnviarEmailEvento(\"cliente@orvo.test\",\"evento-ilegivel.xml\",,\"1\")")}) {
    const CommandExchange r = Executar(comando);
    EXPECT_EQ(Texto(r.Answer), erro) << comando;
    EXPECT_TRUE(r.Jobs.empty()) << comando;
    EXPECT_TRUE(r.Previews.empty()) << comando;
  }
  EXPECT_FALSE(std::filesystem::exists(monitor / "NFs" / "PDF" / (kIdEvento + "-procEventoNFe.pdf")));
  // The same file as written reads and prints.
  const CommandExchange r = Executar("NFE.ImprimirEvento(" + Aspas(kEvento) + ")");
  EXPECT_EQ(Texto(r.Answer), "OK: Evento Impresso com sucesso");
  EXPECT_EQ(r.Jobs.size(), 1u);
}

// A voided-range file that does not read, or holds another document, answers why and prints
// nothing, even right after a range that printed: no blank form, no earlier range.
TEST_F(ImpressaoPrograma, AVoidedRangeFileThatDoesNotReadIsRefusedAndPrintsNothing) {
  Iniciar();
  const std::string inut = (monitor / "inut.xml").string();
  const std::string cortado = (monitor / "inut-cortado.xml").string();
  WriteFileBytes(inut, kInutilizacao);
  const std::string texto = kInutilizacao;
  WriteFileBytes(cortado, texto.substr(0, texto.find("<nNFIni>")));
  const CommandExchange bom = Executar("NFE.ImprimirInutilizacao(" + Aspas(inut) + ")");
  ASSERT_EQ(Texto(bom.Answer), "OK: Evento Impresso com sucesso");
  ASSERT_EQ(bom.Jobs.size(), 1u);
  struct {
    std::string arquivo;
    std::string resposta;  // the whole answer, or its start when it ends in "("
  } casos[] = {
      {cortado, "ERRO: Erro ao abrir o arquivo " + cortado + " ("},
      {kNFe, "ERRO: Erro ao abrir o arquivo " + kNFe +
                 " (nenhum inutilização da NFe no arquivo: o elemento raiz é nfeProc)"},
      {kEvento, "ERRO: Erro ao abrir o arquivo " + kEvento +
                    " (nenhum inutilização da NFe no arquivo: o elemento raiz é procEventoNFe)"},
  };
  for (const auto& c : casos) {
    const CommandExchange r = Executar("NFE.ImprimirInutilizacao(" + Aspas(c.arquivo) + ")");
    if (c.resposta.ends_with("("))
      EXPECT_TRUE(Texto(r.Answer).starts_with(c.resposta)) << Texto(r.Answer);
    else
      EXPECT_EQ(Texto(r.Answer), c.resposta);
    EXPECT_TRUE(r.Jobs.empty()) << c.arquivo;
    EXPECT_TRUE(r.Previews.empty()) << c.arquivo;
  }
}

// The folder given stays for later PDF commands; nothing is printed; a folder that cannot be
// made fails with the short message, its cause in the command log.
TEST_F(ImpressaoPrograma, DANFePDFWritesIntoTheFolderGivenAndKeepsIt) {
  Iniciar();
  orvo::testing::TempDir fora;
  const std::string pasta = (fora / "x").string();
  const std::string esperado = "OK: Arquivo criado em: " + pasta + "/" + kChaveNFe + "-nfe.pdf";
  for (const std::string& comando : {"NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ",\"\"," + Aspas(pasta) + ")",
                                     "NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ")"}) {
    const CommandExchange r = Executar(comando);
    EXPECT_EQ(Texto(r.Answer), esperado) << comando;
    const std::string pdf = ReadFileBytes(pasta + "/" + kChaveNFe + "-nfe.pdf");
    EXPECT_NEAR(LarguraDaPagina(pdf), kA4, 1) << comando;
    std::filesystem::remove(pasta + "/" + kChaveNFe + "-nfe.pdf");
    EXPECT_TRUE(r.Jobs.empty()) << comando;
    EXPECT_TRUE(r.Previews.empty()) << comando;
  }
  WriteFileBytes(fora / "arquivo", "não é pasta");
  const CommandExchange r =
      Executar("NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ",\"\"," + Aspas((fora / "arquivo" / "sub").string()) + ")");
  EXPECT_EQ(Texto(r.Answer), "ERRO: Erro ao criar o arquivo PDF");
  EXPECT_NE(Texto(r.Log).find("Erro ao criar o arquivo PDF: Erro ao gerar PDF"), std::string::npos) << Texto(r.Log);
}

// A file from another system prints what it says of this note only: a protocol about another key
// is no authorisation of it (the form of a note never sent, without that protocol), and the
// registered cancellation of its own key after the protocol prints "CANCELADA" on each A4 form and
// on the NFC-e receipt; a cancellation of another key changes nothing.
TEST_F(ImpressaoPrograma, TheDANFeShowsOnlyTheProtocolAndCancellationOfItsOwnKey) {
  Iniciar();
  const std::string outra = "43180906929383000163550010000000991000010309";
  const std::string nfe = ReadFileBytes(kNFe);
  const std::string cancelada = ReadFileBytes(AmostraNFe("sped-da/cancelada_55_new.xml"));
  const std::string chaveCancelada = "35210258716523000119550000000573661346317847";
  ASSERT_NE(nfe.find("<chNFe>" + kChaveNFe + "</chNFe>"), std::string::npos);
  const size_t evento = cancelada.find("<retEvento");
  ASSERT_NE(evento, std::string::npos);
  std::string cancelamentoDeOutra = cancelada;
  cancelamentoDeOutra.replace(cancelada.find(chaveCancelada, evento), chaveCancelada.size(), outra);
  auto tpImp = [&](const char* tipo) {
    return std::regex_replace(cancelada, std::regex("<tpImp>1</tpImp>"), std::string("<tpImp>") + tipo + "</tpImp>");
  };
  const std::vector<std::string> semProtocolo = {"NF-E NÃO ENVIADA PARA SEFAZ", "NF-e NÃO PROTOCOLADA NA SEFAZ"};
  const FormularioEsperado casos[] = {
      {"protocolo-de-outra.xml",
       std::regex_replace(nfe, std::regex("<chNFe>" + kChaveNFe + "</chNFe>"), "<chNFe>" + outra + "</chNFe>"),
       semProtocolo,
       {"143180006932433", "PROTOCOLO DE AUTORIZAÇÃO"}},
      {"cancelada-retrato.xml", cancelada, {"NF-e CANCELADA", "135210128765156"}, {}},
      {"cancelada-paisagem.xml", tpImp("2"), {"NF-e CANCELADA"}, {}},
      {"cancelada-simplificado.xml", tpImp("3"), {"NF-e CANCELADA"}, {}},
      {"cancelamento-de-outra.xml", cancelamentoDeOutra, {"135210128765156"}, {"CANCELADA"}},
      {"nfce-cancelada.xml", ReadFileBytes(AmostraNFe("sped-da/nfce111.xml")), {"NFC-e CANCELADA"}, {}},
  };
  for (const auto& c : casos) {
    const std::string arquivo = (monitor / c.nome).string();
    WriteFileBytes(arquivo, c.texto);
    const std::string resposta = Texto(Executar("NFE.ImprimirDANFePDF(" + Aspas(arquivo) + ")").Answer);
    ASSERT_EQ(resposta.rfind("OK: Arquivo criado em: ", 0), 0u) << c.nome << resposta;
    ConferirTextos(c, TextoDoPdf(ReadFileBytes(resposta.substr(23))));
  }
}

// The event's PDF is written under the name answered, in the NF-e DANFE's PDF folder.
TEST_F(ImpressaoPrograma, EventPDFIsWrittenUnderTheNameAnswered) {
  Iniciar();
  const std::string pdf = (monitor / "NFs" / "PDF").string() + "/" + kIdEvento + "-procEventoNFe.pdf";
  const CommandExchange r = Executar("NFE.ImprimirEventoPDF(" + Aspas(kEvento) + "," + Aspas(kNFe) + ")");
  EXPECT_EQ(Texto(r.Answer), "OK: Arquivo criado em: " + pdf);
  EXPECT_TRUE(std::filesystem::exists(pdf)) << Texto(monitor.Log());
  EXPECT_TRUE(r.Jobs.empty());
}

// The preview XML of an INI form goes into the program folder; nothing is printed or previewed.
TEST_F(ImpressaoPrograma, VerNFeWritesThePreviewXMLInTheProgramFolder) {
  Iniciar();
  WriteFileBytes(monitor / "nota.ini",
                 "[Identificacao]\r\nNaturezaOperacao=VENDA\r\nModelo=55\r\nSerie=2\r\nNumero=77\r\n"
                 "[Emitente]\r\nCNPJ=11222333000181\r\nRazao=EMPRESA DE TESTE LTDA\r\nIE=110042490114\r\nUF=SP\r\n"
                 "[Produto001]\r\nCodigo=10\r\nDescricao=CAFE 500G\r\nNCM=09012100\r\nCFOP=5102\r\nUnidade=UN\r\n"
                 "Quantidade=1\r\nValorUnitario=15\r\nValorTotal=15\r\n[Total]\r\nValorNota=15\r\n");
  const CommandExchange r = Executar("NFE.VerNFe(" + Aspas((monitor / "nota.ini").string()) + ",,,,\"1\")");
  EXPECT_EQ(Texto(r.Answer), "OK: Pré-danfe gerado com sucesso");
  const std::string xml = ReadFileBytes(monitor / "preVisDanfe.XML");
  EXPECT_NE(xml.find("<nNF>77</nNF>"), std::string::npos) << xml;
  EXPECT_TRUE(r.Jobs.empty());
  EXPECT_TRUE(r.Previews.empty());
}

// A cancelled NF-e: its key is queried at the tax service first, then it prints on the
// printer and with the copies of the command.
TEST_F(ImpressaoPrograma, CancelledNFeIsQueriedThenPrinted) {
  TaxServiceStandIn sefaz;
  sefaz.ReplyScripted("/NfeConsultaProtocolo", {[](const RecordedRequest& r) {
                        std::smatch chave;
                        std::regex_search(r.body, chave, std::regex("<chNFe>([^<]*)<"));
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\">"
                               "<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2"
                               "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>101</cStat><xMotivo>Cancelamento "
                               "de NF-e homologado</xMotivo><cUF>43</cUF><dhRecbto>2026-12-14T12:00:00-03:00"
                               "</dhRecbto><chNFe>" +
                               chave.str(1) + "</chNFe></retConsSitNFe></nfeResultMsg>";
                      }});
  std::string servicos;
  for (const char* secao : {"NFe_RS_H", "NFe_RS_P", "NFe_SP_H", "NFe_SP_P"})
    servicos += std::string("[") + secao + "]\r\nNfeConsultaProtocolo_4.00=" + sefaz.Url("/NfeConsultaProtocolo") + "\r\n";
  UsarServicosDeTeste(monitor, servicos);
  Iniciar();

  const CommandExchange r = Executar("NFE.ImprimirCancelamento(" + Aspas(kNFe) + ",\"Fila2\",\"2\")");
  EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso");
  const std::vector<RecordedRequest> pedidos = sefaz.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("<chNFe>" + kChaveNFe + "</chNFe>"), std::string::npos) << pedidos[0].body;
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Fila2");
  EXPECT_EQ(r.Jobs[0].Copies, 2);
  EXPECT_NEAR(LarguraDaPagina(r.Jobs[0].Pdf), kA4, 1);
}

// An NFC-e sent and printed as authorised leaves the receipt component attached (and its preview
// setting on it); the print commands after it still give each document its own form: the NF-e's
// A4 DANFE in its folder and a job on its printer, the NFC-e's receipt as a job, never a preview.
TEST_F(ImpressaoPrograma, AfterAnNFCeSendEachDocumentStillGetsItsForm) {
  TaxServiceStandIn sefaz;
  sefaz.ReplyScripted("/NfeAutorizacao", {[](const RecordedRequest& r) {
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">"
                               "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2"
                               "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>104</cStat><xMotivo>Lote "
                               "processado</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto>" +
                               orvo::nfe::teste::Protocolo(orvo::nfe::teste::DoPedido(r), 100) +
                               "</retEnviNFe></nfeResultMsg>";
                      }});
  const std::string servicos = "[NFCe_SP_H]\r\nURL-QRCode=https://qrcode.example/\r\n"
                               "URL-ConsultaNFCe=https://consulta.example/\r\nNfeAutorizacao_4.00=" +
                               sefaz.Url("/NfeAutorizacao") + "\r\n";
  ComServicos(servicos);
  monitor.Set("WebService", "UF", "SP");
  monitor.Set("NFCe", "IdToken", "1");
  monitor.Set("NFCe", "Token", "CSCDETESTE123");
  monitor.Set("DANFE", "MostraPreview", "1");
  Iniciar();
  WriteFileBytes(monitor / "nfce.ini",
                 "[Identificacao]\r\nNaturezaOperacao=VENDA AO CONSUMIDOR\r\nModelo=65\r\nSerie=2\r\nNumero=501\r\n"
                 "indPres=1\r\n[Emitente]\r\nCNPJ=11222333000181\r\nRazao=EMPRESA DE TESTE LTDA\r\nIE=110042490114\r\n"
                 "CRT=1\r\nLogradouro=RUA DAS FLORES\r\nNumero=100\r\nBairro=CENTRO\r\nCidade=Sao Paulo\r\n"
                 "CidadeCod=3550308\r\nUF=SP\r\nCEP=01001000\r\n[Produto001]\r\nCodigo=10\r\nEAN=SEM GTIN\r\nDescricao=CAFE 500G\r\n"
                 "NCM=09012100\r\nCFOP=5102\r\nUnidade=UN\r\nQuantidade=1\r\nValorUnitario=15\r\nValorTotal=15\r\n"
                 "[ICMS001]\r\nCSOSN=102\r\n[PIS001]\r\nCST=49\r\n[COFINS001]\r\nCST=49\r\n[Total]\r\n"
                 "ValorProduto=15\r\nValorNota=15\r\n[Transportador]\r\nFretePorConta=9\r\n[pag001]\r\ntpag=01\r\n"
                 "vPag=15\r\n");
  const CommandExchange envio = Executar("NFE.CriarEnviarNFe(" + Aspas((monitor / "nfce.ini").string()) + ",1,1)");
  ASSERT_NE(Texto(envio.Answer).find("CStat=100"), std::string::npos) << Texto(envio.Answer) << Texto(envio.Log);
  EXPECT_EQ(envio.Previews.size(), 1u) << "the send previews the receipt, as its setting says";

  const CommandExchange pdf = Executar("NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ")");
  const std::string arquivo = (monitor / "NFs" / "PDF").string() + "/" + kChaveNFe + "-nfe.pdf";
  EXPECT_EQ(Texto(pdf.Answer), "OK: Arquivo criado em: " + arquivo);
  const std::string bytes = ReadFileBytes(arquivo);
  EXPECT_NEAR(LarguraDaPagina(bytes), kA4, 1);
  EXPECT_NE(TextoDoPdf(bytes).find("NOTA FISCAL ELETRÔNICA"), std::string::npos);
  EXPECT_NE(CodigosDoPdf(bytes).find("CODE-128:" + kChaveNFe), std::string::npos);
  EXPECT_EQ(CodigosDoPdf(bytes).find("QR-Code"), std::string::npos);

  for (const auto& [documento, fila, largura] :
       {std::tuple{kNFe, "Fila1", kA4}, std::tuple{kNFCe, "Caixa", kBobina80mm}}) {
    const CommandExchange r = Executar("NFE.ImprimirDANFe(" + Aspas(documento) + ")");
    EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso") << documento;
    EXPECT_TRUE(r.Previews.empty()) << documento;
    ASSERT_EQ(r.Jobs.size(), 1u) << documento;
    EXPECT_EQ(r.Jobs[0].Queue, fila);
    EXPECT_NEAR(LarguraDaPagina(r.Jobs[0].Pdf), largura, 1) << documento;
  }
}

// The leftmost and topmost edges of the words of a PDF's first page, in points.
std::pair<double, double> CantoDoTexto(const std::string& pdf) {
  orvo::testing::TempDir dir;
  WriteFileBytes(dir / "d.pdf", pdf);
  const std::string caixas =
      orvo::testing::RunCommand("pdftotext -bbox -f 1 -l 1 '" + (dir / "d.pdf").string() + "' -").output;
  double x = 1e9, y = 1e9;
  const std::regex palavra(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)")re");
  for (auto p = std::sregex_iterator(caixas.begin(), caixas.end(), palavra); p != std::sregex_iterator(); ++p) {
    x = std::min(x, std::stod((*p)[1]));
    y = std::min(y, std::stod((*p)[2]));
  }
  return {x, y};
}

// The settings keep the margins in centimetres: at their defaults ("0,6" left, "0,8" top) the
// DANFE keeps 6 mm and 8 mm clear and its key barcode reads; "1,5" moves the text 15 mm in.
TEST(MargensPrograma, TheSettingsMarginsAreCentimetres) {
  constexpr double kPontosPorMilimetro = 72 / 25.4;
  for (const auto& [esquerda, milimetros] : {std::pair{"", 6.0}, std::pair{"1,5", 15.0}}) {
    MonitorProgram monitor;
    if (*esquerda != '\0') monitor.Set("DANFE", "MargemEsq", esquerda);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const CommandExchange r = monitor.Command("NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ")");
    ASSERT_TRUE(Texto(r.Answer).starts_with("OK: Arquivo criado em: ")) << Texto(r.Answer);
    const std::string pdf = ReadFileBytes(Texto(r.Answer).substr(std::string("OK: Arquivo criado em: ").size()));
    const auto [x, y] = CantoDoTexto(pdf);
    EXPECT_GE(x, milimetros * kPontosPorMilimetro - 0.1) << esquerda;
    EXPECT_LT(x, (milimetros + 4) * kPontosPorMilimetro) << esquerda;
    EXPECT_GE(y, 8 * kPontosPorMilimetro - 0.1) << esquerda;
    if (*esquerda == '\0') {
      EXPECT_NE(CodigosDoPdf(pdf).find("CODE-128:" + kChaveNFe), std::string::npos);
    }
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// The XML and the DANFE PDF mailed over STARTTLS with the server checked; the sender is the
// SMTP user; the copies go in the envelope only: the parameter's two, then the two configured
// ones. Nothing is printed, and the password is in neither the answer nor the log.
TEST_F(ImpressaoPrograma, EmailOfAnNFeWithItsPDFAndCopies) {
  orvo::testing::SmtpTestServer smtp({.starttls = true, .user = "loja@orvo.test", .password = "s3nh@-da-loja"});
  rtl::TMemIniFile senha("");  // the password as the settings keep it: scrambled
  GravarIniEmbaralhado(senha, "Email", "Pass", kChaveEmbaralhamentoPadrao, "s3nh@-da-loja");
  monitor.Set("Email", "Host", "127.0.0.1");
  monitor.Set("Email", "Port", std::to_string(smtp.port()));
  monitor.Set("Email", "User", "loja@orvo.test");
  monitor.Set("Email", "Pass", senha.ReadString("Email", "Pass", ""));
  monitor.Set("Email", "TLS", "1");
  monitor.Set("Email", "ArquivoCA", (TestPkiDir() / "ca.pem").string());
  monitor.Set("Email", "Copia1", "copia1@orvo.test");
  monitor.Set("Email", "Copia2", "copia2@orvo.test");
  Iniciar();
  const CommandExchange r = Executar("NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(kNFe) +
                                     ",\"1\",\"Nota [NumeroNF]\",\"a@orvo.test;b@orvo.test\")");
  EXPECT_EQ(Texto(r.Answer), "OK: ");
  EXPECT_TRUE(r.Jobs.empty());
  EXPECT_TRUE(r.Previews.empty());
  const auto mails = smtp.WaitForMessages(1);
  ASSERT_EQ(mails.size(), 1u);
  const std::string& env = mails[0].envelope_json;
  EXPECT_NE(env.find("\"mail_from\": \"loja@orvo.test\""), std::string::npos) << env;
  EXPECT_NE(env.find("\"rcpt_tos\": [\"cliente@orvo.test\", \"a@orvo.test\", \"b@orvo.test\", \"copia1@orvo.test\", "
                     "\"copia2@orvo.test\"]"),
            std::string::npos)
      << env;
  const std::string& data = mails[0].data;
  EXPECT_NE(data.find(kChaveNFe + "-nfe.pdf"), std::string::npos);
  EXPECT_NE(data.find("nfe_layout4_com_prot.xml"), std::string::npos);
  EXPECT_NE(data.find("Subject: Nota 000000026"), std::string::npos) << data.substr(0, 600);
  EXPECT_EQ(data.find("copia1@orvo.test"), std::string::npos);
  EXPECT_EQ(monitor.Log().find("s3nh@"), std::string::npos);
}

// A server that hangs up: once it has taken the message (its 250 after DATA) the mail is sent, and
// a QUIT left unanswered is only logged (a resend would deliver it twice); one that hangs up
// inside DATA has taken nothing, and the answer says the server closed the connection, not just
// which step failed.
TEST_F(ImpressaoPrograma, AServerThatHangsUpIsAFailureOnlyBeforeItTookTheMessage) {
  const struct {
    const char* quando;
    const char* resposta;
    size_t mensagens;
  } casos[] = {
      {"quit", "OK: ", 1},
      {"data", "ERRO: Erro ao enviar email\r\nSMTP ERROR: MailData: o servidor encerrou a conexão", 0},
  };
  monitor.Set("Email", "Host", "127.0.0.1");
  monitor.Set("Email", "User", "loja@orvo.test");
  monitor.Set("Email", "Pass", "s3nh@-da-loja");
  for (const auto& c : casos) {
    orvo::testing::SmtpServerOptions opcoes;
    opcoes.user = "loja@orvo.test";
    opcoes.password = "s3nh@-da-loja";
    opcoes.auth_plain = true;
    opcoes.hang_up_at = c.quando;
    orvo::testing::SmtpTestServer smtp(opcoes);
    monitor.Set("Email", "Port", std::to_string(smtp.port()));
    const size_t registrado = Texto(monitor.Log()).size();
    Iniciar();
    EXPECT_EQ(Texto(Executar("NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(kNFe) + ")").Answer), c.resposta)
        << c.quando;
    EXPECT_EQ(smtp.WaitForMessages(c.mensagens, std::chrono::seconds(c.mensagens > 0 ? 30 : 1)).size(), c.mensagens)
        << c.quando;
    EXPECT_EQ(monitor.Stop(), "");
    EXPECT_EQ(Texto(monitor.Log()).find("AVISO: e-mail entregue ao servidor 127.0.0.1; SMTP ERROR: Logout: o servidor "
                                        "encerrou a conexão",
                                        registrado) != std::string::npos,
              c.mensagens > 0)
        << c.quando << Texto(monitor.Log());
  }
}

// ---- Each document on its model's form, whatever ran before -------------------------------------

// What a step of a sequence gives: a job on a queue, or a PDF file in a folder of the program
// folder, on the A4 form or the 80 mm receipt, with a text and a code read from its page.
struct Passo {
  std::string comando;
  std::string fila;    // the job's queue; empty: no job but a PDF file
  std::string pasta;   // the PDF's folder under the program folder
  double largura;      // the page width
  std::string texto;   // a text of the page
  std::string codigo;  // a barcode or QR code of the page ("TYPE:data" as zbarimg reads it)
  std::string ausente = {};  // a text the page must not show
};
struct Sequencia {
  const char* nome;
  std::vector<Passo> passos;
};

const std::string kBarrasNFe = "CODE-128:" + kChaveNFe;
const std::string kQRCodeNFCe = "QR-Code:http";
const Passo kImprimirNFe{"NFE.ImprimirDANFe(" + Aspas(kNFe) + ")", "Fila1", "", kA4, "NOTA FISCAL ELETRÔNICA",
                         kBarrasNFe};
const Passo kImprimirNFCe{"NFE.ImprimirDANFe(" + Aspas(kNFCe) + ")", "Caixa", "", kBobina80mm, "CONSUMIDOR ELETRÔNICA",
                          kQRCodeNFCe};
const Passo kPdfNFe{"NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ")", "", "NFs/PDF", kA4, "NOTA FISCAL ELETRÔNICA",
                    kBarrasNFe};
const Passo kPdfNFCe{"NFE.ImprimirDANFePDF(" + Aspas(kNFCe) + ")", "", "pdf", kBobina80mm, "CONSUMIDOR ELETRÔNICA",
                     kQRCodeNFCe};
// A correction letter: on the A4 event form, never as a cancelled NFC-e, with or without the
// NF-e file (here another document's, which the letter does not name).
const Passo kImprimirEvento{"NFE.ImprimirEvento(" + Aspas(kEvento) + ")", "Fila1", "", kA4, "CORREÇÃO", "",
                            "CANCELADO"};
const Passo kPdfEvento{"NFE.ImprimirEventoPDF(" + Aspas(kEvento) + ")", "", "NFs/PDF", kA4, "CORREÇÃO", "",
                       "CANCELADO"};
const Passo kPdfEventoComNFe{"NFE.ImprimirEventoPDF(" + Aspas(kEvento) + "," + Aspas(kNFe) + ")", "", "NFs/PDF", kA4,
                             "CORREÇÃO", "", "CANCELADO"};
const Passo kImprimirInutilizacao{"NFE.ImprimirInutilizacao(\"inut.xml\")", "Fila1", "", kA4, "INUTILIZAÇÃO", ""};
// The cancellation of an NFC-e with its NFC-e: the NFC-e's cancellation receipt; without it,
// the A4 event form with the justification.
const Passo kImprimirCancelamentoNFCe{"NFE.ImprimirEvento(\"canc65.xml\")", "Caixa", "", kBobina80mm,
                                      "DOCUMENTO CANCELADO", kQRCodeNFCe};
const Passo kPdfCancelamentoNFCe{"NFE.ImprimirEventoPDF(\"canc65.xml\"," + Aspas(kNFCe) + ")", "", "pdf",
                                 kBobina80mm, "DOCUMENTO CANCELADO", kQRCodeNFCe};
const Passo kPdfCancelamentoNFCeSemNFCe{"NFE.ImprimirEventoPDF(\"canc65.xml\")", "", "NFs/PDF", kA4,
                                        "Venda desfeita pelo consumidor", "", "DOCUMENTO CANCELADO"};

// Each sequence on a freshly started monitor: every step must give its document on its form,
// a print as a job and a PDF as a file, never a preview.
void VerificarSequencias(const std::vector<Sequencia>& sequencias) {
  for (const Sequencia& s : sequencias) {
    SCOPED_TRACE(s.nome);
    MonitorProgram monitor;
    monitor.SetQueues({"Padrao", "Fila1", "Fila2", "Caixa"});
    monitor.Set("Geral", "Impressora", "Fila1");
    monitor.Set("Geral", "Impressora2", "Caixa");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    WriteFileBytes(monitor / "inut.xml", kInutilizacao);
    WriteFileBytes(monitor / "canc65.xml", kCancelamentoNFCe);
    for (const Passo& p : s.passos) {
      SCOPED_TRACE(p.comando);
      const CommandExchange r = monitor.Command(p.comando);
      EXPECT_TRUE(Texto(r.Answer).starts_with("OK: ")) << Texto(r.Answer);
      EXPECT_TRUE(r.Previews.empty()) << "a preview instead of " << (p.fila.empty() ? "a PDF" : "a print");
      std::string pdf;
      if (!p.fila.empty()) {
        EXPECT_EQ(r.Jobs.size(), 1u);
        if (r.Jobs.size() != 1) continue;
        EXPECT_EQ(r.Jobs[0].Queue, p.fila);
        pdf = r.Jobs[0].Pdf;
      } else {
        EXPECT_TRUE(r.Jobs.empty());
        const std::string prefixo = "OK: Arquivo criado em: " + (monitor / p.pasta).string() + "/";
        EXPECT_TRUE(Texto(r.Answer).starts_with(prefixo)) << Texto(r.Answer);
        if (!Texto(r.Answer).starts_with("OK: Arquivo criado em: ")) continue;
        pdf = ReadFileBytes(Texto(r.Answer).substr(4 + std::string("Arquivo criado em: ").size()));
      }
      EXPECT_NEAR(LarguraDaPagina(pdf), p.largura, 1);
      const std::string texto = TextoDoPdf(pdf);
      EXPECT_NE(texto.find(p.texto), std::string::npos) << texto.substr(0, 400);
      if (!p.ausente.empty()) {
        EXPECT_EQ(texto.find(p.ausente), std::string::npos) << texto.substr(0, 400);
      }
      if (!p.codigo.empty()) {
        const std::string codigos = CodigosDoPdf(pdf);
        EXPECT_NE(codigos.find(p.codigo), std::string::npos) << codigos;
      }
    }
    EXPECT_EQ(monitor.Stop(), "");
  }
}

TEST(SequenciasDeImpressaoPrograma, EachDocumentOnItsModelsForm) {
  VerificarSequencias({
      {"NF-e PDF first", {kPdfNFe}},
      {"NF-e print, then NF-e PDF", {kImprimirNFe, kPdfNFe}},
      {"NF-e print twice", {kImprimirNFe, kImprimirNFe}},
      {"NF-e print, then event print", {kImprimirNFe, kImprimirEvento}},
      {"NF-e print, then voided range print", {kImprimirNFe, kImprimirInutilizacao}},
  });
}

// A print stays a print: the NFC-e receipt prints from the start, and no PDF leaves a preview
// flag behind.
TEST(SequenciasDeImpressaoPrograma, APrintIsAJob) {
  VerificarSequencias({
      {"fresh monitor, NFC-e print", {kImprimirNFCe}},
      {"NF-e print, NFC-e print, NF-e print", {kImprimirNFe, kImprimirNFCe, kImprimirNFe}},
      {"NF-e PDF, then NF-e print", {kPdfNFe, kImprimirNFe}},
      {"NFC-e PDF, then NFC-e print", {kPdfNFCe, kImprimirNFCe}},
      {"event PDF, then event print and voided range print",
       {kPdfEvento, kImprimirEvento, kImprimirInutilizacao, kImprimirNFe}},
  });
}

// The form follows the document, not the component a command attached before.
TEST(SequenciasDeImpressaoPrograma, TheFormFollowsTheDocument) {
  VerificarSequencias({
      {"fresh monitor, NFC-e PDF", {kPdfNFCe}},
      {"NF-e PDF, then NFC-e PDF", {kPdfNFe, kPdfNFCe}},
      {"NFC-e PDF, then NF-e PDF and print", {kPdfNFCe, kPdfNFe, kImprimirNFe}},
      {"A4 print, then NFC-e PDF", {kImprimirNFe, kPdfNFCe}},
      {"NFC-e print, then NF-e PDF", {kImprimirNFCe, kPdfNFe}},
  });
}

// Events and voided ranges on their own forms, whatever ran before; the event form needs no
// NF-e file.
TEST(SequenciasDeImpressaoPrograma, EventsAndVoidedRangesOnTheirOwnForms) {
  VerificarSequencias({
      {"fresh monitor, NF-e event print", {kImprimirEvento}},
      {"NF-e event PDF without the NF-e file", {kImprimirNFe, kPdfEvento}},
      {"NF-e event PDF with another NF-e file", {kPdfEventoComNFe}},
      {"event PDF, then NF-e PDF", {kImprimirNFe, kPdfEvento, kPdfNFe}},
      {"event PDF, then voided range print", {kImprimirNFe, kPdfEvento, kImprimirInutilizacao}},
      {"NFC-e PDF, then voided range print", {kPdfNFCe, kImprimirInutilizacao}},
      {"NFC-e cancellation with its NFC-e", {kImprimirNFCe, kImprimirCancelamentoNFCe, kPdfCancelamentoNFCe}},
      {"NFC-e cancellation without its NFC-e", {kPdfCancelamentoNFCeSemNFCe}},
  });
}

}  // namespace
}  // namespace orvo::monitor::teste
