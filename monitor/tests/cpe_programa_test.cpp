// The CPE commands (the store's receipts and the cash drawer) through the monitor program:
// the point-of-sale program's receipt files and command file in; the answer file, the print
// record's jobs and previews and the PDF files out, with the real receipt forms on the
// settings a user has (`make run`'s, with the receipt printer chosen).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

// A sale as the point-of-sale program writes it (Windows-1252).
const std::string kVenda =
    "[empresa]\r\nnome=Loja Teste\r\n[compra]\r\nSerNum=000123\r\nData=05/03/2024\r\nHora=14:07\r\n"
    "Vendedor=Ana\r\nSubTotal=59,80\r\nTotal=59,80\r\n[cliente]\r\nCodigo=77\r\nNome=Jo\xE3o\r\n"
    "[Prod001]\r\nCodigo=10\r\nDescricao=Camisa\r\nQtd=2\r\nPreco=29,90\r\nTotal=59,80\r\n[Prod002]\r\nCodigo=FIM\r\n";

// The receipt files other than the sale's, each holding the store alone.
constexpr const char* kOutrosComprovantes[] = {"RECIBO.INI", "AVULSO.INI", "TROCA.INI",
                                               "TICKET.INI", "SORTEIO.INI", "CARNE.INI"};
void EscreverComprovantes(const MonitorProgram& monitor) {
  WriteFileBytes(monitor / "COMPROVANTE.INI", kVenda);
  for (const char* arquivo : kOutrosComprovantes) WriteFileBytes(monitor / arquivo, "[empresa]\r\nnome=Loja Teste\r\n");
}

// The monitor with the queues "padrao" (the default) and "Recibos", the receipt printer, the
// sale of kVenda in "COMPROVANTE.INI" and the other receipt files.
class ComprovantesPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor.SetQueues({"padrao", "Recibos"});
    monitor.Set("Geral", "Impressora", "Recibos");
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }
  void Iniciar() {
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EscreverComprovantes(monitor);
  }
  CommandExchange Executar(const std::string& comando) { return monitor.Command(comando); }

  MonitorProgram monitor;
};

// Each method prints its receipt once, on the receipt printer, on the roll; the receipts of
// the sale file show the store. A method that does not exist prints nothing and is no success.
TEST_F(ComprovantesPrograma, EachMethodPrintsItsReceiptOnceOnTheReceiptPrinter) {
  Iniciar();
  struct {
    const char* metodo;
    const char* titulo;  // the job's title; nullptr: no job
    bool da_venda;       // printed from the sale file
  } casos[] = {
      {"venda", "Comprovantes", true},
      {"Venda", "Comprovantes", true},
      {"vendacompleta", "Comprovantes", true},
      {"venda20col", "Comprovantes", true},
      {"vendagas", "Comprovantes", true},
      {"contrato", "Comprovantes", true},
      {"orcamento", "Comprovantes", true},
      {"os", "Ordem de Serviço", true},
      {"transf", "Comprovante", true},
      {"condicional", "Comprovante", true},
      {"acerto", "Comprovante", true},
      {"devolucao", "Comprovante", true},
      {"carneextrato", "Carnê de pagamento", true},
      {"troca", "Vale troca", false},
      {"ticket", "Ticket de produção", false},
      {"sorteio", "Cupom de sorteio", false},
      {"carne", "Carnê de pagamento", false},
      {"recibo(ignorado)", "Comprovante de pagamento", false},
      {"recibounico", "Comprovante de pagamento", false},
      {"avulso", "Comprovante", false},
      {"naoexiste", nullptr, false},
      {"VENDA_", nullptr, false},
  };
  for (const auto& c : casos) {
    const CommandExchange r = Executar(std::string("CPE.") + c.metodo);
    EXPECT_EQ(Texto(r.Answer), c.titulo ? std::string("OK!") : "ERRO: Comando inválido (CPE." + std::string(c.metodo) + ")")
        << c.metodo;
    EXPECT_TRUE(r.Previews.empty()) << c.metodo;
    if (c.titulo == nullptr) {
      EXPECT_TRUE(r.Jobs.empty()) << c.metodo;
      continue;
    }
    ASSERT_EQ(r.Jobs.size(), 1u) << c.metodo;
    EXPECT_EQ(r.Jobs[0].Title, c.titulo) << c.metodo;
    EXPECT_EQ(r.Jobs[0].Queue, "Recibos") << c.metodo;
    EXPECT_EQ(r.Jobs[0].Copies, 1) << c.metodo;
    EXPECT_LT(LarguraDaPagina(r.Jobs[0].Pdf), 242) << c.metodo << ": wider than a receipt roll";
    if (c.da_venda) {
      EXPECT_NE(TextoDoPdf(r.Jobs[0].Pdf).find("Loja Teste"), std::string::npos) << c.metodo;
    }
  }
}

// The pre-sale is printed once: one job of two copies (the store's and the customer's), each
// with every item. The next receipt is one copy again.
TEST_F(ComprovantesPrograma, PreSalePrintsOnce) {
  Iniciar();
  const CommandExchange r = Executar("CPE.prevenda");
  EXPECT_EQ(r.Answer, "OK!\r\n");
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Copies, 2);
  EXPECT_NE(TextoDoPdf(r.Jobs[0].Pdf).find("Camisa"), std::string::npos);
  const CommandExchange venda = Executar("CPE.venda");
  ASSERT_EQ(venda.Jobs.size(), 1u);
  EXPECT_EQ(venda.Jobs[0].Copies, 1);
}

// The pre-sale ends where its content ends, as the sale receipt does, instead of feeding a
// 900 mm page.
TEST_F(ComprovantesPrograma, PreSaleIsAsLongAsItsContent) {
  Iniciar();
  constexpr double kPontosPorMilimetro = 72 / 25.4;
  for (const char* metodo : {"prevenda", "venda"}) {
    const CommandExchange r = Executar(std::string("CPE.") + metodo);
    ASSERT_EQ(r.Jobs.size(), 1u) << metodo;
    EXPECT_LT(TamanhoDaPagina(r.Jobs[0].Pdf).second, 300 * kPontosPorMilimetro) << metodo;
    EXPECT_NE(TextoDoPdf(r.Jobs[0].Pdf).find("Camisa"), std::string::npos) << metodo;
  }
}

// The gift voucher's value takes the decimal comma and no thousands points.
TEST_F(ComprovantesPrograma, GiftVoucherPrintedOrRefused) {
  Iniciar();
  WriteFileBytes(monitor / "VP.INI", "[vp]\r\nValor=1234,5\r\nEmissao=05/03/2024\r\nRastreio=VP1\r\n");
  const CommandExchange r = Executar("CPE.valepresente");
  EXPECT_EQ(r.Answer, "OK!\r\n");
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_NE(TextoDoPdf(r.Jobs[0].Pdf).find("R$ 1.234,50"), std::string::npos) << TextoDoPdf(r.Jobs[0].Pdf);
  WriteFileBytes(monitor / "VP.INI", "[vp]\r\nValor=12.5\r\n");
  const CommandExchange recusado = Executar("CPE.valepresente");
  EXPECT_EQ(recusado.Answer, "Erro:[vp] Valor=\"12.5\": n\xE3o \xE9 um n\xFAmero\r\n");
  EXPECT_TRUE(recusado.Jobs.empty());
}

// A value of the sale file that does not read fails the receipt naming where; nothing prints.
TEST_F(ComprovantesPrograma, AValueThatDoesNotReadFailsTheReceipt) {
  Iniciar();
  struct {
    const char* metodo;
    std::string arquivo;
    std::string resposta;
  } casos[] = {
      {"condicional", "[empresa]\r\nnome=Loja Teste\r\n[Prod001]\r\nCodigo=1\r\nQtd=2\r\n[Prod002]\r\nCodigo=2\r\nQtd=1O\r\n",
       "Erro:[Prod002] Qtd=\"1O\": n\xE3o \xE9 um n\xFAmero\r\n"},
      {"contrato", "[empresa]\r\nnome=Loja Teste\r\n[compra]\r\nTermo=S\r\nTotal=1,00\r\n",
       "Erro:[compra] Termo=\"S\": n\xE3o \xE9 um n\xFAmero inteiro\r\n"},
      // The amounts the receipt prints are written, never a "0,00" in their place.
      {"venda", "[empresa]\r\nnome=Loja Teste\r\n[compra]\r\nDesconto=0,00\r\n",
       "Erro:[compra] SubTotal n\xE3o informado\r\n"},
      {"vendagas", "[empresa]\r\nnome=Loja Teste\r\n[compra]\r\nSubTotal=1,00\r\n",
       "Erro:[compra] Total n\xE3o informado\r\n"},
      {"os", "[empresa]\r\nnome=Loja Teste\r\n[compra]\r\ntipo=S\r\nSubTotal=1,00\r\nDesconto=0,00\r\n",
       "Erro:[compra] Total n\xE3o informado\r\n"},
  };
  for (const auto& c : casos) {
    WriteFileBytes(monitor / "COMPROVANTE.INI", c.arquivo);
    const CommandExchange r = Executar(std::string("CPE.") + c.metodo);
    EXPECT_EQ(r.Answer, c.resposta) << c.metodo;
    EXPECT_TRUE(r.Jobs.empty()) << c.metodo;
  }
}

// Without the receipt file the point-of-sale program was to write, or with one that holds no
// section, every receipt command fails naming the file: nothing is printed, previewed or
// written. Written again, the same command prints.
TEST_F(ComprovantesPrograma, AMissingOrEmptyReceiptFilePrintsNothing) {
  Iniciar();
  WriteFileBytes(monitor / "VP.INI", "[vp]\r\nValor=10\r\n");
  const std::string pdf = (monitor / "recibo.pdf").string();
  const std::string comprovante = "COMPROVANTE.INI";
  struct {
    std::string metodo;
    std::string arquivo;
  } casos[] = {
      {"venda", comprovante},        {"vendacompleta", comprovante},
      {"venda20col", comprovante},   {"vendagas", comprovante},
      {"contrato", comprovante},     {"orcamento", comprovante},
      {"prevenda", comprovante},     {"os", comprovante},
      {"devtroca", comprovante},     {"condicional", comprovante},
      {"acerto", comprovante},       {"devolucao", comprovante},
      {"transf", comprovante},       {"carneextrato", comprovante},
      {"troca", "TROCA.INI"},        {"ticket", "TICKET.INI"},
      {"sorteio", "SORTEIO.INI"},    {"carne", "CARNE.INI"},
      {"avulso", "AVULSO.INI"},      {"valepresente", "VP.INI"},
      {"recibo", "RECIBO.INI"},      {"recibounico", "RECIBO.INI"},
      {"recibopdf(\"" + pdf + "\")", "RECIBO.INI"}, {"recibounicopdf(\"" + pdf + "\")", "RECIBO.INI"},
  };
  for (const auto& c : casos) {
    const fs::path arquivo = monitor / c.arquivo;
    const std::string conteudo = ReadFileBytes(arquivo);
    for (const bool existe : {false, true}) {
      if (existe)
        WriteFileBytes(arquivo, "");
      else
        fs::remove(arquivo);
      const CommandExchange r = Executar("CPE." + c.metodo);
      EXPECT_EQ(Texto(r.Answer), existe ? "Erro:Arquivo " + arquivo.string() + " vazio: nenhum comprovante foi impresso"
                                        : "Erro:Erro de E/S ao abrir " + arquivo.string() +
                                              ": arquivo ou pasta não encontrado")
          << c.metodo;
      EXPECT_TRUE(r.Jobs.empty()) << c.metodo;
      EXPECT_TRUE(r.Previews.empty()) << c.metodo;
      EXPECT_FALSE(fs::exists(pdf)) << c.metodo;
    }
    WriteFileBytes(arquivo, conteudo);
    EXPECT_EQ(Texto(Executar("CPE." + c.metodo).Answer), "OK!") << c.metodo;
    fs::remove(pdf);
  }
}

// A receipt switch saved unreadable while the monitor runs fails the receipt naming the key; no
// block is left out or put in by a default, nothing prints and no PDF is written. Mended, the
// same receipt prints.
TEST_F(ComprovantesPrograma, AnUnreadableSwitchFailsTheReceiptWhole) {
  Iniciar();
  WriteFileBytes(monitor / "RECIBO.INI", "[empresa]\r\nnome=Loja Teste\r\n[titulo]\r\nDocto=4711\r\n");
  const std::string pdf = (monitor / "recibo.pdf").string();
  const std::string motivo = "n\xE3o \xE9 0 (desligado) nem 1 (ligado)";
  struct {
    const char* metodo;
    const char* secao;
    const char* chave;
    const char* valor;
  } casos[] = {
      {"venda", "Geral", "bEmpCpe", "N"},
      {"contrato", "Geral", "MaiorEsp", "sim"},
      {"carne", "Geral", "bNaoJuros", "2"},
      {"condicional", "Geral", "bLogoCpeCond", "S"},
      {"recibopdf", "DANFE", "ListarPrazo", "x"},
  };
  for (const auto& c : casos) {
    const std::string comando = std::string("CPE.") + c.metodo + (std::string(c.metodo) == "recibopdf" ? "(" + pdf + ")" : "");
    monitor.Set(c.secao, c.chave, c.valor);
    monitor.WriteSettings();
    const CommandExchange r = Executar(comando);
    EXPECT_EQ(r.Answer, "Erro:Configura\xE7\xE3o n\xE3o lida (Vestrel_DFe.ini): [" + std::string(c.secao) + "] " +
                            c.chave + "=\"" + c.valor + "\": " + motivo + ". O comprovante n\xE3o foi impresso.\r\n")
        << c.metodo;
    EXPECT_TRUE(r.Jobs.empty()) << c.metodo;
    EXPECT_FALSE(fs::exists(pdf)) << c.metodo;
    monitor.Set(c.secao, c.chave, "0");
    monitor.WriteSettings();
    EXPECT_EQ(Executar(comando).Answer, "OK!\r\n") << c.metodo;
    fs::remove(pdf);
  }
}

// The PDF methods write the file named and print nothing; without a name nothing is made.
TEST_F(ComprovantesPrograma, PdfMethodsWriteTheNamedFileAndPrintNothing) {
  Iniciar();
  WriteFileBytes(monitor / "RECIBO.INI", "[empresa]\r\nnome=Loja Teste\r\n[titulo]\r\nDocto=4711\r\n");
  orvo::testing::TempDir fora;
  const std::string recibo = (fora / "recibo.pdf").string(), unico = (fora / "unico.pdf").string();
  struct {
    std::string comando;
    std::string resposta;
    std::string arquivo;  // written, holding this text
    std::string texto;
  } casos[] = {
      {"CPE.recibopdf(\"" + recibo + "\")", "OK!\r\n", recibo, "COMPROVANTE DE PAGAMENTO"},
      {"CPE.recibounicopdf(\"" + unico + "\", 2)", "OK!\r\n", unico, "Loja Teste"},
      {"CPE.recibopdf", "Erro:Erro ao gerar PDF. Arquivo n\xE3o informado\r\n", "", ""},
      {"CPE.recibounicopdf(\"  \")", "Erro:Erro ao gerar PDF. Arquivo n\xE3o informado\r\n", "", ""},
  };
  for (const auto& c : casos) {
    const CommandExchange r = Executar(c.comando);
    EXPECT_EQ(r.Answer, c.resposta) << c.comando;
    if (!c.arquivo.empty()) {
      EXPECT_NE(TextoDoPdf(ReadFileBytes(c.arquivo)).find(c.texto), std::string::npos) << c.comando;
    }
    EXPECT_TRUE(r.Jobs.empty()) << c.comando;
    EXPECT_TRUE(r.Previews.empty()) << c.comando;
  }
  // A file that cannot be written: the error, and the next receipt goes to its printer.
  EXPECT_TRUE(Executar("CPE.recibopdf(\"" + (fora / "nao/existe/x.pdf").string() + "\")").Answer.starts_with("Erro:"));
  const CommandExchange r = Executar("CPE.recibo");
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Recibos");
}

// The store-receipt guide's worked example as a user follows it: its RECIBO.INI in the program
// folder, the receipt written as the PDF named, holding the store, the client and the title, and
// nothing printed.
TEST_F(ComprovantesPrograma, TheGuideExampleWritesItsReceiptAsAPdf) {
  Iniciar();
  WriteFileBytes(monitor / "RECIBO.INI", FormularioDoLeiame("RECIBO.INI"));
  const std::string pdf = (monitor / "recibo.pdf").string();
  const CommandExchange r = Executar("CPE.recibopdf(\"" + pdf + "\")");
  EXPECT_EQ(r.Answer, "OK!\r\n");
  EXPECT_TRUE(r.Jobs.empty());
  const std::string texto = TextoDoPdf(ReadFileBytes(pdf));
  for (const char* esperado : {"COMPROVANTE DE PAGAMENTO", "Loja Exemplo", "77-Maria da Silva", "NF1001", "150,50"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

// The return-and-exchange receipt is a preview, never a job.
TEST_F(ComprovantesPrograma, ReturnAndExchangeReceiptIsPreviewedNotPrinted) {
  Iniciar();
  const CommandExchange r = Executar("CPE.devtroca");
  EXPECT_EQ(r.Answer, "OK!\r\n");
  EXPECT_TRUE(r.Jobs.empty());
  ASSERT_EQ(r.Previews.size(), 1u);
  EXPECT_EQ(r.Previews[0].Name, "devtroca.pdf");
  const std::string texto = TextoDoPdf(r.Previews[0].Pdf);
  for (const char* esperado : {"Loja Teste", "DEVOLUÇÃO / TROCA", "000123", "77-João", "Ana", "10 Camisa",
                               "2 x 29,90 = 59,80", "Total: 59,80"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << " in\n" << texto;
}

// An answer the point-of-sale program has not taken stays ahead of the next one, in one file.
// Without the print record a preview goes to "orvo-visualizacao" in the temporary folder, which
// every account can write in: the folder is used only as the monitor user's own, readable by it
// alone. A link planted under that name is not followed (the preview fails and nothing reaches
// the link's target); a folder of its own with a wider mode is narrowed; a missing one is made.
TEST_F(ComprovantesPrograma, PreviewFolderInTheTemporaryFolderIsTheUsersAlone) {
  orvo::testing::TempDir temporaria;
  monitor.SetEnvironment("ORVO_IMPRESSAO_REGISTRO", "");
  monitor.SetEnvironment("TMPDIR", temporaria.path().string());
  const fs::path pasta = temporaria / "orvo-visualizacao";
  const fs::path alvo = temporaria / "de-outra-conta";
  fs::create_directories(alvo);
  fs::create_directory_symlink(alvo, pasta);
  Iniciar();
  const CommandExchange ligacao = Executar("CPE.devtroca");
  EXPECT_TRUE(ligacao.Answer.starts_with("Erro:")) << ligacao.Answer;
  EXPECT_TRUE(fs::is_empty(alvo));

  fs::remove(pasta);
  fs::create_directory(pasta);
  fs::permissions(pasta, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(Executar("CPE.devtroca").Answer, "OK!\r\n");
  EXPECT_TRUE(fs::exists(pasta / "devtroca.pdf"));
  EXPECT_EQ(fs::status(pasta).permissions() & fs::perms::all, fs::perms::owner_all);

  fs::remove_all(pasta);
  EXPECT_EQ(Executar("CPE.devtroca").Answer, "OK!\r\n");
  EXPECT_TRUE(fs::exists(pasta / "devtroca.pdf"));
  EXPECT_EQ(fs::symlink_status(pasta).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(ComprovantesPrograma, UntakenAnswerStaysAheadOfTheNext) {
  Iniciar();
  monitor.Send("CPE.naoexiste");
  EsperarRespostaEscrita(monitor);
  monitor.Send("CPE.recibopdf");
  EsperarFimDoComando(monitor);
  EXPECT_EQ(Texto(monitor.TakeAnswer()),
            "ERRO: Comando inválido (CPE.naoexiste)\r\nErro:Erro ao gerar PDF. Arquivo não informado");
}

// Without any printer queue a receipt fails with the print service's message.
TEST_F(ComprovantesPrograma, WithoutAPrinterTheReceiptFails) {
  monitor.SetQueues({});
  Iniciar();
  const CommandExchange r = Executar("CPE.avulso");
  EXPECT_EQ(r.Answer, "Erro:Nenhuma impressora padr\xE3o definida\r\n");
  EXPECT_TRUE(r.Jobs.empty());
}

// The receipt printer is the queue the settings name; a name that is no queue leaves the
// print service's default queue.
TEST(ComprovantesProgramaImpressora, ReceiptPrinterFromTheSettings) {
  struct {
    const char* impressora;
    const char* fila;
  } casos[] = {{"", "padrao"}, {"Recibos", "Recibos"}, {"Outra", "padrao"}};
  for (const auto& c : casos) {
    MonitorProgram monitor;
    monitor.SetQueues({"padrao", "Recibos"});
    monitor.Set("Geral", "Impressora", c.impressora);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EscreverComprovantes(monitor);
    const CommandExchange r = monitor.Command("CPE.avulso");
    ASSERT_EQ(r.Jobs.size(), 1u) << c.impressora;
    EXPECT_EQ(r.Jobs[0].Queue, c.fila) << c.impressora;
    EXPECT_EQ(monitor.Stop(), "") << c.impressora;
  }
}

// Without a receipt printer in the settings, or with one no queue has, the receipt goes to the
// service's default printer, never to the queue an earlier command named for its own print (a
// DANFE's printer parameter).
TEST(ComprovantesProgramaImpressora, AnotherCommandsPrinterIsNotTheReceiptsPrinter) {
  for (const char* impressora : {"", "Outra"}) {
    SCOPED_TRACE(impressora);
    MonitorProgram monitor;
    monitor.SetQueues({"padrao", "A4"});
    monitor.Set("Geral", "Impressora", impressora);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EscreverComprovantes(monitor);
    CommandExchange r =
        monitor.Command("NFE.ImprimirDANFe(\"" + AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml") + "\",\"A4\")");
    ASSERT_EQ(r.Jobs.size(), 1u) << r.Answer;
    EXPECT_EQ(r.Jobs[0].Queue, "A4");
    for (const char* metodo : {"CPE.avulso", "CPE.prevenda"}) {
      r = monitor.Command(metodo);
      ASSERT_EQ(r.Jobs.size(), 1u) << metodo << r.Answer;
      EXPECT_EQ(r.Jobs[0].Queue, "padrao") << metodo;
    }
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// The cash-drawer script starts without the command waiting for it, once; without its execute
// bit nothing starts and the answer is the failure, naming the script.
TEST_F(ComprovantesPrograma, CashDrawerScript) {
  Iniciar();
  const std::string espiao =
      "#!/bin/sh\n"
      "cd \"$(dirname \"$0\")\"\n"
      "echo aberta >> gaveta.marca\n"
      "while [ ! -e gaveta.liberar ]; do sleep 0.02; done\n"
      "echo fim > gaveta.fim\n";
  auto esperar = [this](const char* nome) {
    for (int i = 0; i < 9000 && !fs::exists(monitor / nome); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(monitor / nome);
  };
  for (const mode_t modo : {mode_t{0755}, mode_t{0644}}) {
    for (const char* f : {"gaveta.marca", "gaveta.liberar", "gaveta.fim"}) fs::remove(monitor / f);
    WriteFileBytes(monitor / "abregaveta.sh", espiao);
    ::chmod((monitor / "abregaveta.sh").c_str(), modo);
    EXPECT_EQ(Texto(Executar("CPE.gaveta").Answer),
              modo == 0755 ? std::string("OK!")
                           : "Erro:O script da gaveta " + (monitor / "abregaveta.sh").string() +
                                 " não pôde ser executado: não é um programa executável")
        << modo;
    if (modo == 0755) {
      ASSERT_TRUE(esperar("gaveta.marca"));
      EXPECT_FALSE(fs::exists(monitor / "gaveta.fim")) << "the answer did not wait for the script";
      WriteFileBytes(monitor / "gaveta.liberar", "");
      ASSERT_TRUE(esperar("gaveta.fim"));
      EXPECT_EQ(ReadFileBytes(monitor / "gaveta.marca"), "aberta\n") << "started once";
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_FALSE(fs::exists(monitor / "gaveta.marca"));
    }
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
