// monitor/cpe/do_cpe_test.cpp — the CPE commands through the monitor's command file: the method
// table with its models and settings, the answers, the receipt printer, the PDF methods, the
// preview, the temporary answer file and the cash drawer. Forms of later receipts are stood in
// for by test forms that print their class and model names.
#include "monitor/cpe/do_cpe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "foundation/base.h"
#include "platform/report/bitmap.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"
#include "receipts/condicional.h"
#include "receipts/receipts_test_support.h"

namespace orvo::receipts {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;
using testing::TextoDoPdf;

// A form with the given models; each prints one line: its class and its model.
class TfrmModelosTeste : public TfrmComprovante {
 public:
  TfrmModelosTeste(TAmbienteComprovante ambiente, std::string classe, const std::vector<std::string>& modelos)
      : TfrmComprovante(std::move(ambiente)), FClasse(std::move(classe)) {
    for (const std::string& nome : modelos) {
      auto& r = *FModelos.emplace_back(std::make_unique<reports::TRLReport>());
      r.Name = nome;
      r.PageSetup.PaperSize = report::PaperSize::Custom;
      r.PageSetup.PaperWidth = 80;
      r.PageSetup.UnlimitedHeight = true;
      auto& linha = r.AddBand(report::BandType::Detail, "linha", 20).Add<report::Label>();
      linha.Caption = FClasse + " " + nome;
      linha.Width = 250;
      linha.Height = 20;
      RegistrarModelo(r);
    }
  }
  std::string ClassName() const override { return FClasse; }
  reports::TRLReport& Primeiro() { return *FModelos.front(); }

 private:
  std::string FClasse;
  std::vector<std::unique_ptr<reports::TRLReport>> FModelos;
};

// A test form, created.
template <class... Args>
std::unique_ptr<TfrmModelosTeste> CriarTeste(const TAmbienteComprovante& a, Args&&... args) {
  auto form = std::make_unique<TfrmModelosTeste>(a, std::forward<Args>(args)...);
  form->Criar();
  return form;
}

class DoCPEFixture : public testing::ComprovanteFixture {
 protected:
  void SetUp() override {
    ComprovanteFixture::SetUp();
    const std::vector<std::string> todos = {"Modelo40ColA", "Modelo40ColM", "Modelo40ColR", "Modelo40ColB",
                                            "Modelo40ColGas", "Modelo20Col", "Modelo20ColA", "ModeloTicket"};
    for (const char* classe : {"TfrmComprovantes", "TfrmOS", "TfrmValePresente", "TfrmTransferencia", "TfrmTroca",
                               "TfrmSorteio", "TfrmCarnesBelvo", "TfrmCarneExtrato", "TfrmCondicional",
                               "TfrmAcertoCond", "TfrmAcertoDev", "TfrmRecibos", "TfrmRecibosUnico"})
      cpe->Formularios[classe] = [classe, todos](const TAmbienteComprovante& a) -> std::unique_ptr<TfrmComprovante> {
        return CriarTeste(a, classe, todos);
      };
    for (const char* arquivo : kArquivos) GravarIni(arquivo, "[empresa]\r\nnome=Loja Teste\r\n");
  }
  // The receipt files the point-of-sale program writes.
  static constexpr const char* kArquivos[] = {"COMPROVANTE.INI", "RECIBO.INI", "AVULSO.INI", "TROCA.INI",
                                              "TICKET.INI",      "SORTEIO.INI", "CARNE.INI",  "VP.INI"};
  // The first line of each job's text.
  std::vector<std::string> Impressos() {
    std::vector<std::string> textos;
    for (size_t i = 0; i < sink.Jobs.size(); ++i) textos.push_back(rtl::Trim(TextoDoTrabalho(i)));
    sink.Jobs.clear();
    return textos;
  }
};

TEST_F(DoCPEFixture, MethodTableModelsAndSettings) {
  Iniciar();
  struct {
    const char* comando;
    const char* modelo_venda;  // the 40-column model setting
    bool layout_antigo;
    bool receb_20;
    const char* resposta;
    std::vector<std::string> impressos;
  } casos[] = {
      {"CPE.venda", "Resumido", false, false, "OK!", {"TfrmComprovantes Modelo40ColR"}},
      {"CPE.venda", "", false, false, "OK!", {"TfrmComprovantes Modelo40ColA"}},
      {"CPE.venda", "", true, false, "OK!", {"TfrmComprovantes Modelo40ColM"}},
      {"CPE.venda", "<Padrão>", false, false, "OK!", {"TfrmComprovantes Modelo40ColA"}},
      {"CPE.venda", "Simplificado", false, false, "OK!", {"TfrmComprovantes Modelo40ColM"}},
      // A sale model setting that names none of the models prints nothing and is no success.
      {"CPE.venda", "Outro", false, false, "Erro:[Geral] ModeloImp40Col=\"Outro\": não é um código da tabela", {}},
      {"CPE.venda", "resumido", false, false,  // the model texts are exact
       "Erro:[Geral] ModeloImp40Col=\"resumido\": não é um código da tabela", {}},
      {"CPE.Venda", "Resumido", false, false, "OK!", {"TfrmComprovantes Modelo40ColR"}},
      {"CPE.vendacompleta", "Simplificado", false, false, "OK!", {"TfrmComprovantes Modelo40ColA"}},
      {"CPE.vendacompleta", "Resumido", true, false, "OK!", {"TfrmComprovantes Modelo40ColM"}},
      {"CPE.prevenda", "", false, false, "OK!", {"TfrmComprovantes Modelo40ColB"}},
      {"CPE.venda20col", "", false, false, "OK!", {"TfrmComprovantes Modelo20Col"}},
      {"CPE.vendagas", "", false, false, "OK!", {"TfrmComprovantes Modelo40ColGas"}},
      {"CPE.contrato", "Resumido", false, false, "OK!", {"TfrmComprovantes Modelo40ColA"}},
      {"CPE.orcamento", "", false, false, "OK!", {"TfrmComprovantes Modelo40ColA"}},
      {"CPE.os", "", false, false, "OK!", {"TfrmOS Modelo40ColA"}},
      {"CPE.valepresente", "", false, false, "OK!", {"TfrmValePresente Modelo40ColA"}},
      {"CPE.transf", "", false, false, "OK!", {"TfrmTransferencia Modelo40ColA"}},
      {"CPE.troca", "", false, false, "OK!", {"TfrmTroca Modelo40ColA"}},
      {"CPE.ticket", "", false, false, "OK!", {"TfrmTroca ModeloTicket"}},
      {"CPE.sorteio", "", false, false, "OK!", {"TfrmSorteio Modelo40ColA"}},
      {"CPE.carne", "", false, false, "OK!", {"TfrmCarnesBelvo Modelo40ColA"}},
      {"CPE.carneextrato", "", false, false, "OK!", {"TfrmCarneExtrato Modelo40ColA"}},
      {"CPE.condicional", "", false, false, "OK!", {"TfrmCondicional Modelo40ColA"}},
      {"CPE.acerto", "", false, false, "OK!", {"TfrmAcertoCond Modelo40ColA"}},
      {"CPE.devolucao", "", false, false, "OK!", {"TfrmAcertoDev Modelo40ColA"}},
      {"CPE.recibo(ignorado)", "", false, false, "OK!", {"TfrmRecibos Modelo40ColA"}},
      {"CPE.recibounico", "", false, true, "OK!", {"TfrmRecibosUnico Modelo20ColA"}},
      {"CPE.recibounico", "", false, false, "OK!", {"TfrmRecibosUnico Modelo40ColA"}},
      // A method the table lacks printed nothing: the shell's error, never "OK!".
      {"CPE.naoexiste", "", false, false, "ERRO: Comando inválido (CPE.naoexiste)", {}},
      {"CPE.VENDA_", "", false, false, "ERRO: Comando inválido (CPE.VENDA_)", {}},
  };
  for (const auto& c : casos) {
    monitor.Controles.cmbModeloImp = c.modelo_venda;
    monitor.Controles.ckbLayoutVd = c.layout_antigo;
    monitor.Controles.ckbReceb20Col = c.receb_20;
    EXPECT_EQ(Executar(c.comando), rtl::Utf8ToCp1252(std::string(c.resposta) + "\r\n")) << c.comando << " " << c.modelo_venda;
    EXPECT_EQ(Impressos(), c.impressos) << c.comando << " " << c.modelo_venda;
  }
}

TEST_F(DoCPEFixture, FreeTextReceiptInTwentyOrFortyColumns) {
  Iniciar();
  GravarIni("AVULSO.INI", "[Linha001]\r\nLinha=PALAVRA\r\n");
  for (bool vinte : {false, true}) {
    monitor.Controles.ckbReceb20Col = vinte;
    ASSERT_EQ(Executar("CPE.avulso"), "OK!\r\n");
    ASSERT_EQ(sink.Jobs.size(), 1u);
    orvo::testing::TempDir pdf;
    WriteFileBytes(pdf / "j.pdf", sink.Jobs[0].Pdf);
    const std::string caixas = report::testing::RunCommand("pdftotext -bbox '" + (pdf / "j.pdf").string() + "' -").output;
    double caixa[4];
    ASSERT_TRUE(report::testing::WordBox(caixas, "PALAVRA", caixa));
    // 7 points in 40 columns, 4 points in 20.
    EXPECT_NEAR(caixa[3] - caixa[1], vinte ? 4.5 : 8, 1.5) << (vinte ? "20" : "40");
    sink.Jobs.clear();
  }
}

TEST_F(DoCPEFixture, ReceiptPrinterByNameWhateverTheCase) {
  Iniciar();
  struct {
    const char* impressora;
    const char* fila;
  } casos[] = {
      {"", "padrao"}, {"Recibos", "Recibos"}, {"RECIBOS", "Recibos"}, {"Outra", "padrao"}, {"padrao", "padrao"},
  };
  for (const auto& c : casos) {
    monitor.Controles.cbxImpressora = c.impressora;
    ASSERT_EQ(Executar("CPE.avulso"), "OK!\r\n") << c.impressora;
    ASSERT_EQ(sink.Jobs.size(), 1u) << c.impressora;
    EXPECT_EQ(sink.Jobs[0].Queue, c.fila) << c.impressora << ": an unknown name is the default queue, never the one chosen before";
    sink.Jobs.clear();
  }
}

TEST_F(DoCPEFixture, PdfMethodsWriteTheNamedFileAndPrintNothing) {
  Iniciar();
  monitor.Controles.cbxImpressora = "Recibos";
  monitor.Controles.ckbReceb20Col = true;
  const std::string recibo = (dir / "recibo.pdf").string(), unico = (dir / "unico.pdf").string();
  struct {
    std::string comando;
    std::string resposta;
    std::string arquivo;  // written, with this form and model
    std::string texto;
  } casos[] = {
      {"CPE.recibopdf(\"" + recibo + "\")", "OK!\r\n", recibo, "TfrmRecibos Modelo40ColA"},
      {"CPE.recibounicopdf(\"" + unico + "\", 2)", "OK!\r\n", unico, "TfrmRecibosUnico Modelo40ColA"},
      // Without a file name nothing is printed either.
      {"CPE.recibopdf", "Erro:Erro ao gerar PDF. Arquivo n\xE3o informado\r\n", "", ""},
      {"CPE.recibounicopdf(\"\")", "Erro:Erro ao gerar PDF. Arquivo n\xE3o informado\r\n", "", ""},
      {"CPE.recibopdf(\"  \")", "Erro:Erro ao gerar PDF. Arquivo n\xE3o informado\r\n", "", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;
    if (!c.arquivo.empty()) {
      EXPECT_EQ(rtl::Trim(TextoDoPdf(ReadFileBytes(c.arquivo))), c.texto) << c.comando;
    }
    EXPECT_TRUE(sink.Jobs.empty()) << c.comando;
  }
  // A file that cannot be written: the error, and the next receipt goes to its printer.
  const std::string resposta = Executar("CPE.recibopdf(\"" + (dir / "nao/existe/x.pdf").string() + "\")");
  EXPECT_TRUE(resposta.starts_with("Erro:")) << resposta;
  EXPECT_EQ(Executar("CPE.recibo"), "OK!\r\n");
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Queue, "Recibos");
}

// A receipt file the point-of-sale program did not write, or that holds no section, fails the
// command naming the file: nothing is printed, previewed or written, never a receipt of empty
// texts and zero amounts answered "OK!".
TEST_F(DoCPEFixture, AReceiptFileMissingOrEmptyPrintsNothing) {
  Iniciar();
  const std::string pdf = (dir / "recibo.pdf").string();
  const std::string vazio = ": nenhum comprovante foi impresso";
  struct {
    const char* caso;
    std::function<void(const fs::path&)> preparar;
    std::string motivo;  // after the file's path
  } estados[] = {
      {"missing", [](const fs::path& f) { fs::remove(f); }, ": arquivo ou pasta não encontrado"},
      {"no bytes", [](const fs::path& f) { WriteFileBytes(f, ""); }, " vazio" + vazio},
      {"blanks, a byte order mark and comments",
       [](const fs::path& f) { WriteFileBytes(f, "\xEF\xBB\xBF \r\n; comprovante\r\n\t\r\n"); }, " vazio" + vazio},
      {"keys under no section", [](const fs::path& f) { WriteFileBytes(f, "nome=Loja Teste\r\n"); }, " vazio" + vazio},
      {"a folder", [](const fs::path& f) { fs::remove(f), fs::create_directory(f); }, ": não é um arquivo comum"},
  };
  struct {
    std::string comando;
    const char* arquivo;
  } comandos[] = {{"CPE.recibopdf(\"" + pdf + "\")", "RECIBO.INI"}, {"CPE.devtroca", "COMPROVANTE.INI"},
                  {"CPE.valepresente", "VP.INI"}};
  for (const auto& c : comandos)
    for (const auto& e : estados) {
      const fs::path arquivo = dir / c.arquivo;
      e.preparar(arquivo);
      const std::string prefixo = std::string_view(e.motivo).starts_with(" vazio") ? "Arquivo " : "Erro de E/S ao abrir ";
      EXPECT_EQ(Executar(c.comando), rtl::Utf8ToCp1252("Erro:" + prefixo + arquivo.string() + e.motivo + "\r\n"))
          << c.comando << ": " << e.caso;
      EXPECT_TRUE(sink.Jobs.empty()) << c.comando << ": " << e.caso;
      EXPECT_FALSE(fs::exists(pdf)) << c.comando << ": " << e.caso;
      EXPECT_FALSE(fs::exists(dir / "previa" / "devtroca.pdf")) << c.comando << ": " << e.caso;
      fs::remove_all(arquivo);
      GravarIni(c.arquivo, "[empresa]\r\nnome=Loja Teste\r\n");
    }
  // Written again, each prints.
  for (const auto& c : comandos) EXPECT_EQ(Executar(c.comando), "OK!\r\n") << c.comando;
}

TEST_F(DoCPEFixture, FailuresAnswerErroWithTheMessage) {
  Iniciar();
  cpe->Formularios["TfrmComprovantes"] = [](const TAmbienteComprovante& a) -> std::unique_ptr<TfrmComprovante> {
    auto form = CriarTeste(a, "TfrmComprovantes", std::vector<std::string>{"Modelo40ColA"});
    form->Primeiro().BeforePrint = [](report::Report&, bool&) {
      throw foundation::EOrvoException("Falha ao preparar o comprovante");
    };
    return form;
  };
  cpe->Formularios.erase("TfrmRecibos");
  struct {
    const char* comando;
    const char* resposta;
  } casos[] = {
      {"CPE.contrato", "Erro:Falha ao preparar o comprovante\r\n"},
      // The form has no such model.
      {"CPE.vendagas", "Erro:Modelo40ColGas n\xE3o implementado em: TfrmComprovantes\r\n"},
      // A receipt whose form is not there prints nothing and says so.
      {"CPE.recibo", "Erro:TfrmRecibos n\xE3o implementado em: DoOrvoCPE\r\n"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;
    EXPECT_TRUE(sink.Jobs.empty()) << c.comando;
  }
  // A printer the print service refuses.
  sink.Queues.clear();
  EXPECT_EQ(Executar("CPE.avulso"), "Erro:Nenhuma impressora padr\xE3o definida\r\n");
}

// The temporary answer file is removed first, waiting up to a second; when it stays, the
// message leaves the handler and nothing is printed.
TEST_F(DoCPEFixture, TemporaryAnswerFileThatStays) {
  Iniciar();
  std::vector<std::pair<std::string, int>> pedidos;
  cpe->ApagarArquivoComEspera = [&pedidos](std::string_view arquivo, int limite) {
    pedidos.emplace_back(std::string(arquivo), limite);
    throw foundation::EOrvoException("Erro ao apagar: " + std::string(arquivo));
  };
  const std::string tmp = (dir / "SAINFE.tmp").string();
  EXPECT_EQ(Executar("CPE.avulso"), "ERRO: Erro ao apagar: " + tmp + "\r\n");
  EXPECT_EQ(pedidos, (std::vector<std::pair<std::string, int>>{{tmp, 1000}}));
  EXPECT_TRUE(sink.Jobs.empty());
}

// An answer the caller has not taken stays ahead of the next one.
TEST_F(DoCPEFixture, UntakenAnswerStaysAheadOfTheNext) {
  Iniciar();
  GravarIni("AVULSO.INI", "[Linha001]\r\nLinha=PALAVRA\r\n");
  EXPECT_EQ(Executar("CPE.avulso", false), "OK!\r\n");
  EXPECT_EQ(Executar("CPE.recibopdf", false), "OK!\r\nErro:Erro ao gerar PDF. Arquivo n\xE3o informado\r\n");
  EXPECT_EQ(Executar("CPE.avulso"), "OK!\r\nErro:Erro ao gerar PDF. Arquivo n\xE3o informado\r\nOK!\r\n");
}

TEST_F(DoCPEFixture, ReturnAndExchangeReceiptIsPreviewedNotPrinted) {
  Iniciar();
  monitor.Controles.cbxImpressora = "Recibos";
  GravarIni("COMPROVANTE.INI",
            "[empresa]\r\nnome=Loja Teste\r\n[compra]\r\nSerNum=000123\r\nData=05/03/2024\r\nHora=14:07\r\n"
            "Vendedor=Ana\r\nTotal=59,80\r\n[cliente]\r\nCodigo=77\r\nNome=Jo\xC3\xA3o\r\n"
            "[Prod001]\r\nCodigo=10\r\nDescricao=Camisa\r\nQtd=2\r\nPreco=29,90\r\nTotal=59,80\r\n"
            "[Prod002]\r\nCodigo=FIM\r\n");
  EXPECT_EQ(Executar("CPE.devtroca"), "OK!\r\n");
  EXPECT_TRUE(sink.Jobs.empty());
  EXPECT_EQ(report::CurrentPrinter(), "Recibos");
  const std::string texto = TextoDoPdf(ReadFileBytes(dir / "previa" / "devtroca.pdf"));
  for (const char* esperado : {"Loja Teste", "DEVOLUÇÃO / TROCA", "000123", "77-João", "Ana", "10 Camisa",
                               "2 x 29,90 = 59,80", "Total: 59,80", "suporte@vestrel.com.br"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << " in\n" << texto;
}

// A logo that cannot be read fails the receipt naming the cause: nothing is printed or
// previewed, never a receipt answered as printed without its logo.
TEST_F(DoCPEFixture, UnreadableLogoFailsTheReceipt) {
  Iniciar("bLogoCpe=1\r\nLogoCpe=logo.png\r\n");
  GravarIni("COMPROVANTE.INI", "[empresa]\r\nnome=Loja Teste\r\n");
  struct {
    const char* caso;
    std::string bytes;
  } casos[] = {
      {"damaged", testing::Png(40, 10, 1, 0, 0).substr(0, 70)},
      {"absurd size", testing::BmpDeclarado(60000, 60000)},
  };
  for (const auto& c : casos) {
    std::filesystem::remove(dir / "previa" / "devtroca.pdf");
    WriteFileBytes(dir / "logo.png", c.bytes);
    const std::string erro = orvo::testing::ExceptionMessage([&] { report::Bitmap::FromFile(dir / "logo.png"); });
    ASSERT_FALSE(erro.empty()) << c.caso;
    EXPECT_EQ(Executar("CPE.devtroca"), "Erro:" + rtl::Utf8ToCp1252(erro) + "\r\n") << c.caso;
    EXPECT_FALSE(std::filesystem::exists(dir / "previa" / "devtroca.pdf")) << c.caso;
  }
  // A value of the receipt's file that does not read fails it the same way.
  WriteFileBytes(dir / "logo.png", testing::Png(40, 10, 1, 0, 0));
  cpe->Formularios["TfrmCondicional"] = [](const TAmbienteComprovante& a) { return CriarFormulario<TfrmCondicional>(a); };
  GravarIni("COMPROVANTE.INI", "[empresa]\r\nnome=Loja Teste\r\n[Prod001]\r\nCodigo=1\r\nQtd=abc\r\n");
  EXPECT_EQ(Executar("CPE.condicional"), rtl::Utf8ToCp1252("Erro:[Prod001] Qtd=\"abc\": não é um número\r\n"));
  EXPECT_TRUE(sink.Jobs.empty());
  GravarIni("COMPROVANTE.INI", "[empresa]\r\nnome=Loja Teste\r\n");
  Iniciar("bLogoCpe=0\r\n");
  EXPECT_EQ(Executar("CPE.devtroca"), "OK!\r\n");
  // The same receipt with a readable logo is one logo block (125 units, 93.75 points) taller.
  const auto altura = [this] {
    const std::string info = report::testing::PdfInfo(dir / "previa" / "devtroca.pdf");
    const std::string tamanho = report::testing::InfoField(info, "Page size");
    return std::stod(tamanho.substr(tamanho.find(" x ") + 3));
  };
  const double sem_logo = altura();
  Iniciar("bLogoCpe=1\r\nLogoCpe=logo.png\r\n");
  EXPECT_EQ(Executar("CPE.devtroca"), "OK!\r\n");
  EXPECT_NEAR(altura() - sem_logo, 93.75, 0.5);
}

// The cash-drawer script starts without the command waiting for it, once; without it (or
// without its execute bit) nothing opens and the answer is the failure, naming the script.
TEST_F(DoCPEFixture, CashDrawerScript) {
  Iniciar();
  const std::string espiao =
      "#!/bin/sh\n"
      "cd \"$(dirname \"$0\")\"\n"
      "echo aberta >> gaveta.marca\n"
      "while [ ! -e gaveta.liberar ]; do sleep 0.02; done\n"
      "echo fim > gaveta.fim\n";
  auto esperar = [this](const char* nome) {
    for (int i = 0; i < 500 && !fs::exists(dir / nome); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(dir / nome);
  };
  struct {
    const char* caso;
    const char* geral;   // lines of `Geral`
    const char* script;  // the spy's file name; nullptr: none
    mode_t modo;
    bool abre;
    const char* falha;  // what the answer says after the script's path when nothing opens
  } casos[] = {
      {"default name", "", "abregaveta.sh", 0755, true, ""},
      {"name from the settings", "ScriptGaveta=gaveta loja.sh\r\n", "gaveta loja.sh", 0755, true, ""},
      {"no script", "", nullptr, 0, false, " não pôde ser executado: o arquivo não existe"},
      {"no execute bit", "", "abregaveta.sh", 0644, false, " não pôde ser executado: não é um programa executável"},
  };
  for (const auto& c : casos) {
    for (const char* f : {"gaveta.marca", "gaveta.liberar", "gaveta.fim", "abregaveta.sh", "gaveta loja.sh"})
      fs::remove(dir / f);
    if (c.script != nullptr) {
      WriteFileBytes(dir / c.script, espiao);
      ::chmod((dir / c.script).c_str(), c.modo);
    }
    GravarIni("Vestrel_DFe.ini", std::string("[VestrelNFe]\r\nIntervalo=50\r\n[Geral]\r\n") + c.geral);
    EXPECT_EQ(Executar("CPE.gaveta"),
              rtl::Utf8ToCp1252(c.abre ? std::string("OK!\r\n")
                                       : "Erro:O script da gaveta " + (dir / "abregaveta.sh").string() + c.falha + "\r\n"))
        << c.caso;
    if (c.abre) {
      ASSERT_TRUE(esperar("gaveta.marca")) << c.caso;
      EXPECT_FALSE(fs::exists(dir / "gaveta.fim")) << c.caso << ": the answer did not wait for the script";
      WriteFileBytes(dir / "gaveta.liberar", "");
      ASSERT_TRUE(esperar("gaveta.fim")) << c.caso;
      EXPECT_EQ(ReadFileBytes(dir / "gaveta.marca"), "aberta\n") << c.caso << ": started once";
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_FALSE(fs::exists(dir / "gaveta.marca")) << c.caso;
    }
    EXPECT_TRUE(sink.Jobs.empty()) << c.caso;
  }
}

}  // namespace
}  // namespace orvo::receipts
