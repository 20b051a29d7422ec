// The card payments of a CF-e sale through a TEF-dial payment manager (a fake one on a temporary
// exchange folder): which payments run, the request bytes, the answers that approve or refuse,
// the bounded wait, the voucher print signal and the voucher form on the print sink.
#include "monitor/sat/tef_dial.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/sat/comprovante_tef.h"
#include "platform/net/wait_interrupt.h"
#include "tests/support/gerenciador_tef_test_support.h"
#include "tests/support/pedido_de_parada.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "reports/common/formularios_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;
using teste::GerenciadorTEFSimulado;
using R = GerenciadorTEFSimulado::Resposta;

const rtl::TDateTime kInicio = rtl::EncodeDate(2025, 2, 3) + rtl::EncodeTime(9, 0, 0, 0);

// A voucher response in the manager's layout and code page: a header field, the voucher lines of
// field 029 with a field of another number among them, and the lines after "029-018".
std::string RespostaTEF() {
  return rtl::Utf8ToCp1252(
      "000-000 = CRT\r\n"
      "029-001 = \"      COMPROVANTE DE CRÉDITO\"\r\n"
      "029-002 = \"LOJA EXEMPLO\"\r\n"
      "030-000 = \"Transação aprovada\"\r\n"
      "029-003 = \"VALOR APROVADO: R$ 10,50\"\r\n"
      "029-004 = \"12345678901234567890123456789012345678901234567890\"\r\n"
      "029-018 = \"NAO IMPRIMIR\"\r\n"
      "029-019 = \"NEM ESTA\"\r\n");
}

rtl::TMemIniFile Ini(const std::string& texto) {
  rtl::TMemIniFile ini;
  ini.SetText(texto);
  return ini;
}

class TEFDial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(report::testing::kTestFontsInUse);
    impressora_.Queues = {"Padrao", "Balcao"};
  }
  // The manager on the exchange folder, and the exchange's clock and pauses through it.
  void Iniciar(GerenciadorTEFSimulado::Roteiro roteiro) {
    gerente_.reset();
    gerente_ = std::make_unique<GerenciadorTEFSimulado>(raiz_, std::move(roteiro));
    tef_.Config.PastaRaiz = raiz_.string();
    tef_.Config.Agora = [this] { return agora_; };
    tef_.Config.Dormir = [this](int ms) {
      agora_ = rtl::IncMilliSecond(agora_, ms);
      gerente_->Dormir(ms);
    };
    tef_.Config.Log = [this](const std::string& linha) { log_.push_back(linha); };
  }
  bool LogContem(const std::string& trecho) const {
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(trecho) != std::string::npos; });
  }

  orvo::testing::TempDir dir_;
  fs::path raiz_ = dir_ / "C";
  rtl::TDateTime agora_ = kInicio;
  std::vector<std::string> log_;
  report::RecordingPrintSink impressora_;
  report::ScopedPrintSink sink_{impressora_};
  TTEFDial tef_;
  std::unique_ptr<GerenciadorTEFSimulado> gerente_;
};

// TEF on, voucher with the receipt: only the card payments of the sale run, with the CF-e's
// number and the payment code; no voucher form is printed here.
TEST_F(TEFDial, CardPaymentsOfTheSaleEachMakeOneWholeRequest) {
  Iniciar({.respostas = {R::Aprovar}, .imprime = "Imprime.txt", .intpos = RespostaTEF()});
  const rtl::TMemIniFile ini = Ini(
      "[Pagto001]\r\ncMP=01\r\nvMP=5,00\r\n[Pagto002]\r\ncMP=03\r\nvMP=10,50\r\n[Pagto003]\r\ncMP=04\r\nvMP=1.234,5\r\n"
      "[Pagto004]\r\ncMP=FIM\r\n[Pagto005]\r\ncMP=03\r\nvMP=9\r\n[TEF001]\r\ncMP=03\r\nvMP=77\r\n");

  tef_.ExecutarPagamentosTEF(ini, 12, {.ckTef = true, .ckTefSeparado = false, .cbxImpressora = "Balcao"});

  EXPECT_EQ(gerente_->Pedidos(), (std::vector<std::string>{"VENDA\r\n12\r\n10,5\r\n03\r\nCARTAO\r\n", "IMPTEF\r\n",
                                                           "VENDA\r\n12\r\n1234,5\r\n04\r\nCARTAO\r\n", "IMPTEF\r\n"}));
  EXPECT_EQ(gerente_->Parciais(), 0) << "the manager never sees half a request";
  EXPECT_FALSE(fs::exists(raiz_ / "SOL.TMP"));
  EXPECT_TRUE(tef_.TEFImpresso);
  EXPECT_TRUE(impressora_.Jobs.empty());
  ASSERT_EQ(tef_.PagamentosAprovados.size(), 2u);
  EXPECT_EQ(tef_.PagamentosAprovados[1].Documento, "12");
  EXPECT_EQ(tef_.PagamentosAprovados[1].Codigo, "04");
  EXPECT_EQ(tef_.PagamentosAprovados[1].Valor, "1234,5");
  EXPECT_TRUE(LogContem("TEF: transacao aprovada, documento 12, forma de pagamento 03, valor 10,5"));
}

// The voucher apart from the receipt, or TEF off: the "TEF" sections run, document "1", code "03",
// and each approved one prints the voucher twice on the chosen printer.
TEST_F(TEFDial, TefSectionsRunWhenTheVoucherIsSeparateOrTefIsOff) {
  const rtl::TMemIniFile ini =
      Ini("[Pagto001]\r\ncMP=03\r\nvMP=99\r\n[TEF001]\r\ncMP=03\r\nvMP=20\r\n[TEF002]\r\ncMP=04\r\nvMP=7,25\r\n");
  const TOpcoesTEF opcoes[] = {{.ckTef = true, .ckTefSeparado = true, .cbxImpressora = "Balcao"},
                               {.ckTef = false, .ckTefSeparado = false, .cbxImpressora = "Balcao"}};
  for (const TOpcoesTEF& o : opcoes) {
    impressora_.Jobs.clear();
    Iniciar({.respostas = {R::Aprovar}, .imprime = "Imprime.txt", .intpos = RespostaTEF()});
    tef_.ExecutarPagamentosTEF(ini, 12, o);
    EXPECT_EQ(gerente_->Pedidos(), (std::vector<std::string>{"VENDA\r\n1\r\n20\r\n03\r\nCARTAO\r\n", "IMPTEF\r\n",
                                                             "VENDA\r\n1\r\n7,25\r\n03\r\nCARTAO\r\n", "IMPTEF\r\n"}))
        << o.ckTef;
    ASSERT_EQ(impressora_.Jobs.size(), 4u) << o.ckTef;
    for (const auto& job : impressora_.Jobs) {
      EXPECT_EQ(job.Queue, "Balcao");
      EXPECT_EQ(job.Copies, 1);
      EXPECT_EQ(job.Title, "TEF");
      EXPECT_EQ(job.Pages, 1);
    }
  }
}

// What the first line of the manager's answer decides.
TEST_F(TEFDial, TheFirstLineOfTheAnswerApprovesOrRefuses) {
  const struct {
    const char* caso;
    R resposta;
    bool aprovado;
  } casos[] = {
      {"APROVADO", R::Aprovar, true},
      {"aprovado with a trailing blank", R::AprovarMinusculas, true},
      {"empty, then APROVADO a second later", R::VazioDepoisAprovar, true},
      {"empty and still empty", R::VazioSempre, false},
      {"NEGADA", R::Recusar, false},
  };
  for (const auto& c : casos) {
    Iniciar({.respostas = {c.resposta}, .imprime = "Imprime.txt", .intpos = {}});
    tef_.TEFImpresso = false;
    tef_.ApagarArquivosTEF();
    const std::string erro = ExceptionMessage([&] { tef_.TransacaoTEF("1", 10.5, "03", false, ""); });
    EXPECT_EQ(erro, c.aprovado ? "" : kTransacaoNaoAprovada) << c.caso;
    EXPECT_EQ(tef_.TEFImpresso, c.aprovado) << c.caso;
    EXPECT_EQ(tef_.PagamentosAprovados.size(), c.aprovado ? 1u : 0u) << c.caso;
    // A refusal stops before the voucher print request.
    EXPECT_EQ(gerente_->Pedidos().size(), c.aprovado ? 2u : 1u) << c.caso;
  }
}

// A card payment approved before a later one is refused stays in the list the handler reports.
TEST_F(TEFDial, APaymentApprovedBeforeARefusalIsKept) {
  Iniciar({.respostas = {R::Aprovar, R::Recusar}, .imprime = "Imprime.txt", .intpos = {}});
  const rtl::TMemIniFile ini = Ini("[Pagto001]\r\ncMP=03\r\nvMP=10\r\n[Pagto002]\r\ncMP=04\r\nvMP=5,5\r\n");
  try {
    tef_.ExecutarPagamentosTEF(ini, 31, {.ckTef = true, .ckTefSeparado = false, .cbxImpressora = ""});
    ADD_FAILURE() << "the refusal must stop the sale";
  } catch (const ETEFNaoAprovado& e) {
    EXPECT_STREQ(e.what(), kTransacaoNaoAprovada);
  }
  ASSERT_EQ(tef_.PagamentosAprovados.size(), 1u);
  EXPECT_EQ(tef_.PagamentosAprovados[0].Valor, "10");
  EXPECT_EQ(tef_.PagamentosAprovados[0].Codigo, "03");
  // The next sale starts with an empty list.
  tef_.ApagarArquivosTEF();
  EXPECT_TRUE(tef_.PagamentosAprovados.empty());
}

// A manager that never answers: the wait ends at the configured limit with an error that says
// the manager gave no answer (no refusal of the customer's) and a log line that names the
// time-out.
TEST_F(TEFDial, ASilentManagerEndsTheWaitAtTheLimit) {
  EXPECT_EQ(TConfiguracaoTEFDial().TempoLimiteResposta, 180);
  Iniciar({.respostas = {R::Silencio}, .imprime = "Imprime.txt", .intpos = {}});
  tef_.Config.TempoLimiteResposta = 30;
  EXPECT_EQ(ExceptionMessage([&] { tef_.TransacaoTEF("1", 10.5, "03", false, ""); }),
            std::string(kGerenciadorNaoRespondeu) + "30 segundos.");
  EXPECT_TRUE(LogContem(std::string("TEF: ") + kGerenciadorNaoRespondeu + "30 segundos."));
  EXPECT_GE(agora_, rtl::IncSecond(kInicio, 30));
  EXPECT_LT(agora_, rtl::IncMilliSecond(kInicio, 30200));
  EXPECT_TRUE(LogContem("TEF: sem resposta do gerenciador de pagamento em 30 segundos (RESP.GLB)"));
  EXPECT_FALSE(tef_.TEFImpresso);
}

// No manager running: the request is never picked up, and the error says so rather than reading
// as a declined card.
TEST_F(TEFDial, AManagerThatIsNotRunningIsToldFromARefusal) {
  tef_.Config.PastaRaiz = raiz_.string();
  tef_.Config.Agora = [this] { return agora_; };
  tef_.Config.Dormir = [this](int ms) { agora_ = rtl::IncMilliSecond(agora_, ms); };
  tef_.Config.Log = [this](const std::string& linha) { log_.push_back(linha); };
  tef_.Config.TempoLimiteResposta = 20;
  fs::create_directories(raiz_);
  EXPECT_EQ(ExceptionMessage([&] { tef_.TransacaoTEF("1", 10.5, "03", false, ""); }),
            std::string(kGerenciadorInativo) + "20 segundos.");
  EXPECT_TRUE(LogContem(std::string("TEF: ") + kGerenciadorInativo + "20 segundos."));
  EXPECT_TRUE(tef_.PagamentosAprovados.empty());
}

// The monitor asked to stop while the sale waits for the manager: the wait ends at once (the
// clock did not run to the limit), logged, and the sale goes no further.
TEST_F(TEFDial, AStopOfTheMonitorEndsTheWaitForTheManager) {
  Iniciar({.respostas = {R::Silencio}, .imprime = "Imprime.txt", .intpos = {}});
  tef_.Config.TempoLimiteResposta = 30;
  int parada[2];
  ASSERT_EQ(pipe(parada), 0);
  net::InterruptWaitsWhileReadable(parada[0]);
  ASSERT_EQ(write(parada[1], "x", 1), 1);
  const std::string erro = ExceptionMessage([&] { tef_.TransacaoTEF("1", 10.5, "03", false, ""); });
  net::InterruptWaitsWhileReadable(-1);
  close(parada[0]);
  close(parada[1]);
  EXPECT_EQ(erro, kEsperaTEFInterrompida);
  EXPECT_TRUE(LogContem(std::string("TEF: ") + kEsperaTEFInterrompida));
  EXPECT_LT(agora_, rtl::IncSecond(kInicio, 1));
  EXPECT_TRUE(tef_.PagamentosAprovados.empty());
}

// The monitor asked to stop during a pause after the manager answered: the answer is not read
// half-settled, no voucher print request, voucher or next card's request follows, and the sale
// ends with the stop's error. A card the manager approved before the stop stays listed.
TEST_F(TEFDial, AStopDuringAPauseAfterTheAnswerAsksNothingMoreOfTheManager) {
  const struct {
    const char* caso;
    int pausa;  // the pause of 2 s (the answer settling, then the print) the stop comes in
    std::vector<std::string> pedidos;
    size_t aprovados;
  } casos[] = {
      {"answer settling", 1, {"VENDA\r\n1\r\n10\r\n03\r\nCARTAO\r\n"}, 0},
      {"voucher print", 2, {"VENDA\r\n1\r\n10\r\n03\r\nCARTAO\r\n", "IMPTEF\r\n"}, 1},
  };
  const rtl::TMemIniFile ini = Ini("[TEF001]\r\ncMP=03\r\nvMP=10\r\n[TEF002]\r\ncMP=03\r\nvMP=5\r\n");
  for (const auto& c : casos) {
    Iniciar({.respostas = {R::Aprovar, R::Aprovar}, .imprime = "Imprime.txt", .intpos = RespostaTEF()});
    tef_.ApagarArquivosTEF();
    tef_.TEFImpresso = false;
    log_.clear();
    std::optional<orvo::testing::PedidoDeParada> parada;
    int pausas_longas = 0;
    tef_.Config.Dormir = [&](int ms) {
      agora_ = rtl::IncMilliSecond(agora_, ms);
      gerente_->Dormir(ms);
      if (ms == 2000 && ++pausas_longas == c.pausa) parada.emplace();
    };
    const std::string erro = ExceptionMessage(
        [&] { tef_.ExecutarPagamentosTEF(ini, 7, {.ckTef = false, .ckTefSeparado = false, .cbxImpressora = "Balcao"}); });
    parada.reset();
    EXPECT_EQ(erro, kEsperaTEFInterrompida) << c.caso;
    EXPECT_TRUE(LogContem(std::string("TEF: ") + kEsperaTEFInterrompida)) << c.caso;
    EXPECT_EQ(gerente_->Pedidos(), c.pedidos) << c.caso;
    EXPECT_EQ(tef_.PagamentosAprovados.size(), c.aprovados) << c.caso;
    EXPECT_FALSE(tef_.TEFImpresso) << c.caso;
    EXPECT_TRUE(impressora_.Jobs.empty()) << c.caso;
  }
}

// Names the manager writes are found and deleted whatever their letter case.
TEST_F(TEFDial, ExchangeFilesAreFoundWithoutRegardToCase) {
  Iniciar({.respostas = {R::Aprovar}, .imprime = "IMPRIME.TXT", .intpos = {}});
  tef_.TransacaoTEF("1", 1, "03", false, "");
  EXPECT_TRUE(fs::exists(raiz_ / "IMPRIME.TXT"));
  EXPECT_TRUE(tef_.SolicitarImpressaoTEF()) << "found at the first checks";

  fs::create_directories(raiz_ / "Tef_dial" / "Resp");
  for (const char* nome : {"sol.glb", "Resp.Glb", "imprime.txt", "Tef_dial/Resp/INTPOS.001", "outro.txt"})
    WriteFileBytes(raiz_ / nome, "x");
  tef_.ApagarArquivosTEF();
  std::vector<std::string> restantes;
  for (const auto& e : fs::recursive_directory_iterator(raiz_))
    if (e.is_regular_file()) restantes.push_back(fs::relative(e.path(), raiz_).string());
  EXPECT_EQ(restantes, std::vector<std::string>{"outro.txt"});
}

// Requests that cannot be written or moved raise the file system's error.
TEST_F(TEFDial, ARequestThatCannotBeWrittenOrMovedRaises) {
  tef_.Config.PastaRaiz = (dir_ / "sem-pasta").string();
  EXPECT_TRUE(ExceptionMessage([&] { tef_.SolicitarVendaTEF("1", 1, "03"); })
                  .starts_with("Não foi possível criar o arquivo \"" + (dir_ / "sem-pasta" / "SOL.TMP").string() + "\": arquivo ou pasta não encontrado"));

  // A folder in the request's place: the move is refused.
  tef_.Config.PastaRaiz = raiz_.string();
  fs::create_directories(raiz_ / "SOL.GLB" / "ocupado");
  const std::string erro = ExceptionMessage([&] { tef_.SolicitarVendaTEF("1", 1, "03"); });
  EXPECT_TRUE(erro.starts_with("Erro ao renomear o arquivo: " + (raiz_ / "SOL.TMP").string() +
                               " para: " + (raiz_ / "SOL.GLB").string() + ". "))
      << erro;
}

TEST(ValorTEF, GeneralFormWithTheDecimalComma) {
  const struct {
    double valor;
    const char* texto;
  } casos[] = {{10.5, "10,5"}, {150, "150"}, {0.01, "0,01"}, {1234.56, "1234,56"}, {0, "0"}};
  for (const auto& c : casos) EXPECT_EQ(ValorTEF(c.valor), c.texto) << c.valor;
}

// ---- The voucher form ---------------------------------------------------------------------

TEST(LinhasDoComprovanteTEF, OnlyField029UpToItsLine018CutTo45Characters) {
  EXPECT_EQ(LinhasDoComprovanteTEF(rtl::Cp1252ToUtf8(RespostaTEF())),
            (std::vector<std::string>{"      COMPROVANTE DE CRÉDITO", "LOJA EXEMPLO", "VALOR APROVADO: R$ 10,50",
                                      "123456789012345678901234567890123456789012345"}));
  std::string vinte;
  for (int i = 1; i <= 20; ++i) {
    char linha[40];
    std::snprintf(linha, sizeof linha, "029-%03d = \"L%d\"\n", i, i);
    vinte += linha;
  }
  const auto linhas = LinhasDoComprovanteTEF(vinte);
  ASSERT_EQ(linhas.size(), 17u);
  EXPECT_EQ(linhas.back(), "L17");
  EXPECT_EQ(LinhasDoComprovanteTEF("029-001 = \"\"\r\n029-002 = \"x\""), (std::vector<std::string>{"", "x"}));
}

class ComprovanteTEF : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(report::testing::kTestFontsInUse); }
  orvo::testing::TempDir dir_;
  std::string arquivo_ = (dir_ / "Intpos.001").string();
};

TEST_F(ComprovanteTEF, PrintsTheVoucherLinesOnAnEightyMillimetreRoll) {
  WriteFileBytes(arquivo_, RespostaTEF());
  reports::testing::ImpressoraDeImagens imagens;
  {
    report::ScopedPrintSink sink(imagens);
    ImprimirComprovanteTEF(arquivo_, "Padrao");
  }
  ASSERT_EQ(imagens.Trabalhos.size(), 2u) << "two copies";
  reports::testing::ConferirFormulario(imagens.Trabalhos[0], "monitor/sat/testdata/comprovante_tef.png", "");

  report::RecordingPrintSink gravador;
  gravador.Queues = {"Padrao"};
  {
    report::ScopedPrintSink sink(gravador);
    ImprimirComprovanteTEF(arquivo_, "Padrao");
  }
  ASSERT_EQ(gravador.Jobs.size(), 2u);
  for (const auto& job : gravador.Jobs) {
    WriteFileBytes(dir_ / "tef.pdf", job.Pdf);
    const std::string info = report::testing::PdfInfo(dir_ / "tef.pdf");
    EXPECT_TRUE(report::testing::InfoField(info, "Page size").starts_with("226.77")) << info;
    const std::string texto = report::testing::PageText(dir_ / "tef.pdf", 1);
    for (const char* linha : {"COMPROVANTE DE CRÉDITO", "LOJA EXEMPLO", "VALOR APROVADO: R$ 10,50"})
      EXPECT_NE(texto.find(linha), std::string::npos) << linha << "\n" << texto;
    // The 45 characters kept of a 50-character value; the memo's width wraps the last two of
    // them onto a line of their own, as the form was drawn.
    std::string digitos;
    for (char c : texto)
      if (c >= '0' && c <= '9') digitos += c;
    EXPECT_NE(digitos.find("123456789012345678901234567890123456789012345"), std::string::npos) << texto;
    EXPECT_EQ(digitos.find("1234567890123456789012345678901234567890123456"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Transa"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("NAO IMPRIMIR"), std::string::npos) << texto;
  }
}

TEST_F(ComprovanteTEF, TheFormReadsTheFileWhenItPrints) {
  TfrmTEF form(arquivo_);
  EXPECT_EQ(form.Comprovante.PageSetup.PaperWidth, 80);
  EXPECT_EQ(form.msgTef.Font.Name, "Courier New");
  EXPECT_EQ(form.msgTef.Font.Size, 8);
  EXPECT_TRUE(form.msgTef.Font.Bold);

  // No response file: one empty line.
  form.Comprovante.Prepare();
  EXPECT_EQ(form.msgTef.Lines, "");
  EXPECT_EQ(form.fSeqProd, 1);

  // Blanks at the start of a value stay; the file is read at print time.
  WriteFileBytes(arquivo_, "029-001 = \"   RECUADO\"\r\n");
  TfrmTEF outro(arquivo_);
  outro.Comprovante.Prepare();
  EXPECT_EQ(outro.msgTef.Lines, "   RECUADO");

  // A file there that cannot be read: the read error leaves the printing.
  fs::remove(arquivo_);
  fs::create_directories(arquivo_);
  TfrmTEF ilegivel(arquivo_);
  EXPECT_THROW(ilegivel.Comprovante.Prepare(), rtl::EFOpenError);
}

}  // namespace
}  // namespace orvo::monitor
