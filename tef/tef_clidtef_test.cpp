#include "tef/tef_clidtef.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "tef/biblioteca_fake_test_support.h"
#include "tef/ecf_simulado_test_support.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/code_pages.h"
#include "tef/orvo_tefd.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using T = TOrvoTEFDTipo;
using teste::BibliotecaFake;
using teste::ECFSimulado;
using teste::kInicio;

const std::string kPastaDTEF = ORVO_FAKE_DPOSDRV;
const std::string kSemFinalizaDTEF = ORVO_FAKE_DPOSDRV_SEM_FINALIZA;
std::string ArquivoDTEF(const std::string& pasta) { return pasta + "/DPOSDRV.DLL"; }

// A log of the library with the texts at their 1-based positions, blanks elsewhere.
std::string Log(std::initializer_list<std::pair<size_t, std::string>> partes, size_t tamanho = 258) {
  std::string l(tamanho, ' ');
  for (const auto& [pos, texto] : partes) l.replace(pos - 1, texto.size(), texto);
  return l;
}

TEST(ValorDTEF, CentsInTwelveDigits) {
  const std::pair<double, const char*> casos[] = {
      {1.50, "000000000150"}, {23.40, "000000002340"}, {0, "000000000000"}, {1234567890.12, "123456789012"}};
  for (const auto& [v, e] : casos) EXPECT_EQ(ValorDTEF(v), e) << v;
}

TEST(TrechoDTEF, SafeOneBasedCut) {
  struct Caso {
    const char* texto;
    size_t inicio, n;
    const char* esperado;
  } casos[] = {{"ABCDEF", 2, 3, "BCD"}, {"ABCDEF", 5, 10, "EF"}, {"ABCDEF", 7, 2, ""}, {"ABC", 0, 2, ""}, {"", 1, 1, ""}};
  for (const Caso& c : casos) EXPECT_EQ(TrechoDTEF(c.texto, c.inicio, c.n), c.esperado) << c.texto << c.inicio;
}

TEST(MontarRespostaDTEF, LinesFromTheLogs) {
  rtl::TStringList recibo;
  recibo.SetText("LOJA\r\nNSU D-TEF: 000123\r\nVIA LOJA\r\nFIM\r\n");
  struct Caso {
    const char* nome;
    std::string L, E;
    std::map<std::string, std::string> esperado;  // key → value; "" for absent
  } casos[] = {
      {"débito com saque",
       Log({{11, "CDB"}, {14, "09"}, {16, "12"}, {18, "2025"}, {22, "143015"}, {60, "07"}, {112, "AV"},
            {167, "AUT123"}, {215, "000000001000"}}),
       Log({{51, "000000000000"}, {75, "0001"}, {120, "12345678000199"}}),
       {{"100-000", "0100"}, {"101-000", "Cartão de Débito"}, {"105-000", "20251209143015"}, {"130-000", "1000"},
        {"131-000", "07"}, {"133-000", "AUT123"}, {"132-000", "0001"}, {"135-000", ""}, {"140-000", "12345678000199"}}},
      {"crédito com desconto",
       Log({{11, "CCR"}, {112, "PC"}, {60, "03"}, {215, "000000009999"}}), Log({{51, "000000000250"}}),
       {{"100-000", "0203"}, {"130-000", ""}, {"131-000", "03"}, {"135-000", "250"}}},
      {"QR code", Log({{11, "QRC"}, {147, "QR9876"}, {167, "NAOUSA"}}), "",
       {{"100-000", "05"}, {"133-000", "QR9876"}, {"131-000", ""}}},
      {"desconhecido, log curto", "ABC", "", {{"100-000", "99"}, {"101-000", "Outros Cartões"}, {"105-000", ""}}},
  };
  for (const Caso& c : casos) {
    TOrvoTEFArquivo a;
    MontarRespostaDTEF(a, recibo, "120000", c.L, c.E);
    for (const auto& [chave, valor] : c.esperado) {
      const int i = a.AchaLinha(chave);
      const std::string lido = i < 0 ? "" : foundation::DesescaparBytes(a.LeInformacao(chave).AsString());
      EXPECT_EQ(rtl::Cp1252ToUtf8(lido) == valor || lido == valor, true) << c.nome << " " << chave << " [" << lido << "]";
    }
    EXPECT_EQ(a.LeInformacao(134, 0).AsString(), "120000");
    EXPECT_EQ(foundation::DesescaparBytes(a.LeInformacao(121, 0).AsString()), "LOJA\r\nNSU D-TEF: 000123\r\n");
    EXPECT_EQ(foundation::DesescaparBytes(a.LeInformacao(122, 0).AsString()), "VIA LOJA\r\nFIM\r\n");
  }
  // Without a line naming the D-TEF NSU the whole receipt is the first copy.
  rtl::TStringList semNSU;
  semNSU.SetText("A\r\nB\r\n");
  TOrvoTEFArquivo a;
  MontarRespostaDTEF(a, semNSU, "1", "", "");
  EXPECT_EQ(foundation::DesescaparBytes(a.LeInformacao(121, 0).AsString()), "A\r\nB\r\n");
  EXPECT_EQ(a.AchaLinha(122, 0), -1);
}

class ManagerCliDTEF : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "resp");
    tef.Troca.Config.Agora = [] { return kInicio; };
    tef.Troca.Config.Dormir = [](int) {};
    tef.SetPathBackup((dir.path() / "backup").string());
    tef.EsperaMinimaMensagemFinal = 0;
    ecf.Ligar(tef);
    tef.OnGravarLog = [](T, const std::string&, bool& t) { t = true; };
    g = dynamic_cast<TOrvoTEFDCliDTEF*>(tef.Gerenciador(T::gpCliDTEF));
    ASSERT_NE(g, nullptr);
    g->PathDLL = kPastaDTEF;
    g->SetArqResp((dir.path() / "resp").string() + "/");
    g->NumeroTerminal = "001";
    g->OnObtemInformacao = [this](int32_t& item) {
      if (!tipos.empty()) {
        item = tipos.front();
        tipos.pop_front();
      }
    };
    g->OnExibeMenu = [this](const std::string&, const rtl::TStringList& opcoes, int32_t& item, bool& voltar) {
      menu = opcoes.Text();
      if (!escolhas.empty()) {
        item = escolhas.front().first;
        voltar = escolhas.front().second;
        escolhas.pop_front();
      }
    };
    fake = std::make_unique<BibliotecaFake>(ArquivoDTEF(kPastaDTEF));
    Roteiro({});
  }
  void TearDown() override {
    fake->Fechar();
    tef.DesInicializar(T::gpCliDTEF);
  }
  void Roteiro(json extra) {
    json r = {{"pasta", (dir.path() / "resp").string() + "/"}, {"terminal", "001"}};
    if (extra.is_object()) r.update(extra);
    fake->Roteiro(r);
  }

  testing::TempDir dir;
  TOrvoTEFD tef;
  ECFSimulado ecf;
  TOrvoTEFDCliDTEF* g = nullptr;
  std::unique_ptr<BibliotecaFake> fake;
  std::deque<int32_t> tipos;
  std::deque<std::pair<int32_t, bool>> escolhas;
  std::string menu;
};

TEST_F(ManagerCliDTEF, LoadingAndUnloading) {
  g->PathDLL = kSemFinalizaDTEF;
  BibliotecaFake variante(ArquivoDTEF(kSemFinalizaDTEF));
  variante.Roteiro(json::object());
  EXPECT_EQ(teste::MensagemDeErro([&] { g->Inicializar(); }), "Erro ao carregar a função:FinalizaDPOS de: DPOSDRV.DLL");
  EXPECT_FALSE(g->Inicializado());
  // The next attempt keeps what was bound and takes the rest from the library now configured.
  g->PathDLL = kPastaDTEF;
  g->Inicializar();
  EXPECT_TRUE(g->Inicializado());
  EXPECT_EQ(variante.Funcoes(), (std::vector<std::string>{"InicializaDPOS", "IdentificacaoAutomacaoComercial"}));
  EXPECT_TRUE(fake->Funcoes().empty());
  variante.Fechar();
  fake->Fechar();
  g->DesInicializar();
  EXPECT_FALSE(BibliotecaFake::Carregada(ArquivoDTEF(kPastaDTEF)));
  EXPECT_FALSE(BibliotecaFake::Carregada(ArquivoDTEF(kSemFinalizaDTEF)));
  fake = std::make_unique<BibliotecaFake>(ArquivoDTEF(kPastaDTEF));
  EXPECT_EQ(teste::MensagemDeErro([&] { g->AtivarGP(); }), "CliDTEF não pode ser ativado localmente");
  g->OnObtemInformacao = nullptr;
  EXPECT_EQ(teste::MensagemDeErro([&] { g->Inicializar(); }), "Evento \"OnObtemInformacao\" não programado");
}

TEST_F(ManagerCliDTEF, CardSaleCallAndConfirmation) {
  tef.SetAutoEfetuarPagamento(true);
  tef.Inicializar(T::gpCliDTEF);
  Roteiro({{"comprovante", "COMPROVANTE\r\nNSU D-TEF: 4455\r\nVIA LOJA\r\n"},
           {"log", Log({{11, "CCV"}, {14, "09"}, {16, "12"}, {18, "2025"}, {22, "120000"}, {60, "02"}})},
           {"log_estendido", Log({{75, "0042"}})}});
  ecf.Venda(23.40, 'P');
  tipos = {3, 3};  // the card type of the sale, then of its confirmation
  ASSERT_TRUE(tef.CRT(23.40, "02", "45"));
  const json chamadas = fake->Chamadas();
  ASSERT_GE(chamadas.size(), 4u);
  EXPECT_EQ(chamadas[0], json({{"f", "TransacaoCartaoVoucher"}, {"args", {"000000002340", "000045", "120000"}}}));
  EXPECT_EQ(fake->Funcoes(),
            (std::vector<std::string>{"TransacaoCartaoVoucher", "ObtemLogUltimaTransacao", "ObtemLogUltimaTransacao",
                                      "ConfirmaCartaoVoucher", "FinalizaTransacao"}));
  EXPECT_EQ(fake->Chamadas("ConfirmaCartaoVoucher")[0], json({"120000"}));
  const auto d = ecf.Diario();
  EXPECT_NE(std::find(d.begin(), d.end(), "Via trVinculado 1 COMPROVANTE"), d.end());
  EXPECT_FALSE(fs::exists(dir.path() / "resp" / "120000.001"));
}

TEST_F(ManagerCliDTEF, RefusalsBeforeAndFromTheLibrary) {
  tef.Inicializar(T::gpCliDTEF);
  Roteiro({});
  ecf.Venda(10, 'P');
  tipos = {0};
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.CRT(10, "01"); }), "Tipo de cartão não informado");
  EXPECT_TRUE(fake->Chamadas().empty());
  Roteiro({{"resultados", {{"TransacaoCartaoCredito", 5}}}});
  tipos = {1};
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.CRT(10, "01"); }), "Retorno DTEF -> 5");
}

TEST_F(ManagerCliDTEF, AdministrativeMenu) {
  tef.Inicializar(T::gpCliDTEF);
  // Reprint: the last receipt in one managerial report, then confirmed and ended in the library.
  Roteiro({{"ultimo", "REIMPRESSAO\r\nLINHA 2\r\n"}});
  escolhas = {{2, false}};
  tipos = {0};
  EXPECT_TRUE(tef.ADM());
  EXPECT_EQ(menu, "Cancelamento\r\nConsulta de Parcelas\r\nReimpressão\r\nResumo das Vendas\r\nResgate de Prêmios\r\n"
                  "Recarga de Celular\r\nCancelamento via Qr Code\r\n");
  EXPECT_EQ(ecf.Diario(), (std::vector<std::string>{"opeAbreGerencial", "Via trGerencial 1 REIMPRESSAO",
                                                    "opeFechaGerencial"}));
  EXPECT_EQ(fake->Funcoes(),
            (std::vector<std::string>{"TransacaoReimpressaoCupom", "ConfirmaCartaoCredito", "FinalizaTransacao"}));
  EXPECT_FALSE(fs::exists(dir.path() / "resp" / "ULTIMO.PRN"));

  Roteiro({});
  escolhas = {{5, true}, {30, true}};
  EXPECT_FALSE(tef.ADM());
  EXPECT_TRUE(fake->Chamadas().empty());
  escolhas = {{9, false}};
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.ADM(); }), "Retorno DTEF -> -1");

  // A control number that is no name of a file is refused; the library still ends the function.
  Roteiro({{"controle", "../x1"}});
  escolhas = {{0, false}};
  EXPECT_EQ(teste::MensagemDeErro([&] { tef.ADM(); }), "Número de controle inválido: ../x1");
  EXPECT_EQ(fake->Funcoes(),
            (std::vector<std::string>{"TransacaoCancelamentoPagamento", "ConfirmaCartaoCredito", "FinalizaTransacao"}));
}

TEST_F(ManagerCliDTEF, ConfirmationByPendingCount) {
  tef.Inicializar(T::gpCliDTEF);
  auto pendente = [&] {
    auto r = std::make_unique<TOrvoTEFDRespCliDTEF>();
    tef.RespostasPendentes().Add(std::move(r));
  };
  struct Caso {
    int pendentes;
    int resultado;
    std::vector<std::string> funcoes;
    std::string mensagem;
  } casos[] = {
      {2, 0, {"ConfirmaCartaoCredito"}, ""},
      {1, 0, {"ConfirmaCartaoCredito", "FinalizaTransacao"}, ""},
      {1, 11, {"ConfirmaCartaoCredito", "FinalizaTransacao"}, "opmOK: Transação não efetuada."},
  };
  for (const Caso& c : casos) {
    tef.RespostasPendentes().Clear();
    for (int i = 0; i < c.pendentes; ++i) pendente();
    Roteiro({{"resultados", {{"ConfirmaCartaoCredito", c.resultado}}}});
    ecf.mensagens.clear();
    tipos = {1};
    g->CNF("REDE", "778899", "", "77");
    EXPECT_EQ(fake->Funcoes(), c.funcoes) << c.pendentes << "/" << c.resultado;
    EXPECT_EQ(fake->Chamadas("ConfirmaCartaoCredito")[0], json({"778899"}));
    EXPECT_EQ(ecf.mensagens.empty() ? "" : ecf.mensagens.back(), c.mensagem);
  }
  tef.RespostasPendentes().Clear();
}

TEST_F(ManagerCliDTEF, PinPadCapture) {
  tef.Inicializar(T::gpCliDTEF);
  struct Caso {
    TOrvoTEFDCliDTEFTipoColetaPinPad tipo;
    const char* pedido;
    std::string texto;
    int resultado;
    const char* dado;
  } casos[] = {
      {TOrvoTEFDCliDTEFTipoColetaPinPad::tpColDigCPF, "111101", "12345678909", 0, "12345678909"},
      {TOrvoTEFDCliDTEFTipoColetaPinPad::tpColDigCNPJ, "141413", "12345678000195", 0, "12345678000195"},
      {TOrvoTEFDCliDTEFTipoColetaPinPad::tpColDigCPF, "111101", "12345678909", 3, ""},
  };
  for (const Caso& c : casos) {
    Roteiro({{"especial", c.texto}, {"resultados", {{"TransacaoEspecial", c.resultado}}}});
    std::string dado = "antes";
    g->ColetaPinPad(c.tipo, dado);
    EXPECT_EQ(dado, c.dado);
    EXPECT_EQ(fake->Chamadas("TransacaoEspecial")[0], json({121, std::string(c.pedido) + std::string(32, ' ')}));
  }
}

}  // namespace
}  // namespace orvo::tef
