#include "tef/tef_resp.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tef/pgweb/pgweb_comum.h"
#include "tef/tef_banese.h"
#include "tef/tef_clidtef.h"
#include "tef/tef_paygo.h"
#include "tef/tef_ticketcar.h"
#include "tef/tef_txt.h"
#include "tests/support/test_support.h"

namespace orvo::tef {
namespace {

TEST(TOrvoTEFResp, PANGivesBinAndLastDigits) {
  struct { const char* pan; const char* guardado; const char* bin; const char* ultimos; } casos[] = {
      {"  4111111111111111 ", "4111111111111111", "411111", "1111"},
      {"4111****", "4111****", "4111", ""},
      {"1234", "1234", "", "1234"},
      {"************4321", "************4321", "", "4321"},
      {"541333******0009", "541333******0009", "541333", "0009"},
  };
  for (const auto& c : casos) {
    TOrvoTEFResp r;
    r.SetPAN(c.pan);
    EXPECT_EQ(r.PAN(), c.guardado) << c.pan;
    EXPECT_EQ(r.BIN, c.bin) << c.pan;
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, c.ultimos) << c.pan;
  }
  // A BIN already set is not replaced.
  TOrvoTEFResp r;
  r.BIN = "999999";
  r.SetPAN("4111111111111111");
  EXPECT_EQ(r.BIN, "999999");
  EXPECT_EQ(PANMascarado("4111111111111111"), "411111******1111");
}

// A reply whose lines are all passed to the internal-line handler, as a manager's mapping does.
class RespostaInterna : public TOrvoTEFDResp {
 public:
  void ConteudoToProperty() override {
    for (int i = 0; i < FConteudo.Count(); ++i) ProcessarTipoInterno(FConteudo.Linha(i));
  }
};

TEST(TOrvoTEFDResp, InternalLinesComeBackFromABackup) {
  RespostaInterna r;
  r.Conteudo().GravaInformacao(899, 100, "CRT");
  r.Conteudo().GravaInformacao(899, 101, "42");
  r.Conteudo().GravaInformacao(899, 103, "1000");
  r.Conteudo().GravaInformacao("899-103 ", "x");  // a malformed key matches nothing
  r.Conteudo().GravaInformacao(899, 105, "true");
  r.ConteudoToProperty();
  EXPECT_EQ(r.Header, "CRT");
  EXPECT_EQ(r.ID, 42);
  EXPECT_FALSE(r.Confirmar);  // only the exact text "True"

  r.SetIndiceFPG_ECF("03");
  r.SetOrdemPagamento(0);
  r.SetCNFEnviado(true);
  EXPECT_EQ(r.Conteudo().LeInformacao(899, 3).AsString(), "0");

  RespostaInterna copia;
  copia.TipoGP = TOrvoTEFDTipo::gpNenhum;
  r.TipoGP = TOrvoTEFDTipo::gpTefDial;
  r.Conteudo().GravaInformacao(899, 105, "True");
  copia.Assign(r);
  EXPECT_EQ(copia.TipoGP, TOrvoTEFDTipo::gpTefDial);
  EXPECT_EQ(copia.IndiceFPG_ECF(), "03");
  EXPECT_TRUE(copia.CNFEnviado());
  EXPECT_TRUE(copia.Confirmar);
  // The assignment rebuilds from the lines: two 899-103 lines would add up; one adds 10.00 to
  // the value copied.
  EXPECT_DOUBLE_EQ(copia.ValorTotal, 20.00);
}

TEST(TOrvoTEFDResp, TwoAmountLinesAddUp) {
  RespostaInterna r;
  r.Conteudo().GravaInformacao(899, 103, "1000");
  r.Conteudo().GravaInformacao("0899-103", "250");  // a second line read as field 899, line 103
  r.ConteudoToProperty();
  EXPECT_DOUBLE_EQ(r.ValorTotal, 12.50);
}

std::unique_ptr<TOrvoTEFDResp> Pendente(double valor, double saque, double desconto, int ordem) {
  auto r = std::make_unique<TOrvoTEFDResp>();
  r->ValorTotal = valor;
  r->Saque = saque;
  r->Desconto = desconto;
  r->SetOrdemPagamento(ordem);
  return r;
}

TEST(TOrvoTEFDRespostasPendentes, Totals) {
  struct Caso {
    const char* nome;
    std::vector<std::tuple<double, double, double, int>> itens;
    double saldo, pago, desconto, restante;
  } casos[] = {
      {"vazia", {}, 50.005, 0, 0, 50.0},
      {"desconto e saque", {{20.00, 0, 1.25, 0}, {7.30, 5.00, 0, 0}}, 30, 22.30, -1.25, 30 - 23.55},
      {"saque e desconto", {{10.00, 0, 0.50, 0}, {5.50, 2.00, 0, 0}}, 20, 13.50, -0.50, 6.00},
      {"registrados nao contam", {{10.00, 0, 0, 1}, {5.00, 0, 0, 0}}, 20, 15.00, 0, 15.00},
  };
  for (const auto& c : casos) {
    TOrvoTEFDRespostasPendentes lista;
    lista.SaldoAPagar = c.saldo;
    for (const auto& [v, s, d, o] : c.itens) lista.Add(Pendente(v, s, d, o));
    EXPECT_DOUBLE_EQ(lista.TotalPago(), c.pago) << c.nome;
    EXPECT_DOUBLE_EQ(lista.TotalDesconto(), c.desconto) << c.nome;
    EXPECT_NEAR(lista.SaldoRestante(), c.restante, 1e-9) << c.nome;
  }
  // Items that are not the component's replies do not count for the balance.
  TOrvoTEFDRespostasPendentes lista;
  lista.SaldoAPagar = 10;
  auto simples = std::make_unique<TOrvoTEFResp>();
  simples->ValorTotal = 4;
  lista.Add(std::move(simples));
  EXPECT_DOUBLE_EQ(lista.SaldoRestante(), 10);
  EXPECT_DOUBLE_EQ(lista.TotalPago(), 4);
  EXPECT_THROW(lista.Objects(1), rtl::EListError);
}

// Each reply kind's numbers, amounts, dates and counts: a text that is no value fails the
// mapping naming the field and the text; a blank one is the field absent; a good one reads.
TEST(MapeamentoDasRespostas, AFieldThatDoesNotReadIsNamed) {
  using Criar = std::function<std::unique_ptr<TOrvoTEFResp>()>;
  const Criar txt = [] { return std::make_unique<TOrvoTEFDRespTXT>(); };
  const Criar paygo = [] { return std::make_unique<TOrvoTEFDRespPayGo>(); };
  const Criar dtef = [] { return std::make_unique<TOrvoTEFDRespCliDTEF>(); };
  const Criar banese = [] { return std::make_unique<TOrvoTEFDRespBanese>(); };
  const Criar ticketcar = [] { return std::make_unique<TOrvoTEFDRespTicketCar>(); };
  struct PayGoWeb : TOrvoTEFDResp {
    void ConteudoToProperty() override { ConteudoToPropertyPayGoWeb(*this); }
  };
  const Criar pgweb = [] { return std::make_unique<PayGoWeb>(); };
  struct Caso {
    const char* gerenciador;
    Criar criar;
    int id, seq;
    const char* texto;
    bool valido;
    std::function<bool(const TOrvoTEFResp&)> lido;  // of a text that reads
  } casos[] = {
      {"txt", txt, 3, 0, "1O0", false, {}},
      {"txt", txt, 3, 0, "1.250", true, [](const TOrvoTEFResp& r) { return r.ValorTotal == 12.5; }},
      {"txt", txt, 3, 0, " ", true, [](const TOrvoTEFResp& r) { return r.ValorTotal == 0; }},
      {"txt", txt, 1, 0, "7a", false, {}},
      {"txt", txt, 11, 0, "2O", false, {}},
      {"txt", txt, 15, 0, "1512101500", true, [](const TOrvoTEFResp& r) { return r.DataHoraTransacaoHost != 0; }},
      {"txt", txt, 15, 0, "151210150", false, {}},
      {"txt", txt, 18, 0, "x", false, {}},
      {"txt", txt, 24, 0, "30022026", false, {}},
      {"txt", txt, 26, 0, "3112256100", false, {}},
      {"txt", txt, 28, 0, "-", false, {}},
      {"paygo", paygo, 707, 0, "10,0O", false, {}},
      {"paygo", paygo, 714, 0, "2 linhas", false, {}},
      {"dtef", dtef, 126, 0, "dez", false, {}},
      {"dtef", dtef, 126, 0, "10,50", true, [](const TOrvoTEFResp& r) { return r.ValorRecargaCelular == 10.5; }},
      {"dtef", dtef, 130, 0, "5OO", false, {}},
      {"dtef", dtef, 505, 0, "3x", false, {}},
      {"banese", banese, 506, 0, "991299", false, {}},
      {"banese", banese, 505, 0, "2", true, [](const TOrvoTEFResp& r) { return r.QtdParcelas == 2; }},
      {"ticketcar", ticketcar, 105, 0, "2025120912", false, {}},
      {"pgweb", pgweb, PWINFO_TOTAMNT, 0, "1OOO", false, {}},
      {"pgweb", pgweb, PWINFO_REQNUM, 0, "R1", false, {}},
      {"pgweb", pgweb, PWINFO_INSTALLMENTS, 0, "two", false, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.gerenciador) + " " + std::to_string(c.id) + " \"" + c.texto + "\"");
    auto r = c.criar();
    r->Conteudo().GravaInformacao(c.id, c.seq, c.texto);
    const std::string erro = testing::ExceptionMessage([&] { r->ConteudoToProperty(); });
    if (c.valido) {
      EXPECT_EQ(erro, "");
      EXPECT_TRUE(c.lido(*r));
      continue;
    }
    char chave[16];
    std::snprintf(chave, sizeof chave, "%03d-%03d", c.id, c.seq);
    EXPECT_EQ(erro, std::string("Campo ") + chave + " com conteúdo inválido: \"" + c.texto + "\"");
  }
}

// A line whose key is garbled would put its value in another field or in none: the reply fails.
TEST(MapeamentoDasRespostas, AGarbledKeyFailsTheFieldLineReply) {
  TOrvoTEFDRespTXT r;
  r.Conteudo().GravaInformacao("000-000", "CRT");
  r.Conteudo().GravaInformacao("0O3-000", "1000");
  EXPECT_EQ(testing::ExceptionMessage([&] { r.ConteudoToProperty(); }),
            "Campo chave da linha com conteúdo inválido: \"0O3-000 = 1000\"");
  testing::TempDir dir;
  testing::WriteFileBytes(dir.path() / "intpos.001", "000-000 = CRT\r\n\r\n003-000 1000\r\n999-999 = 0\r\n");
  TOrvoTEFDRespTXT semChave;
  EXPECT_EQ(testing::ExceptionMessage([&] { semChave.LeArquivo((dir.path() / "intpos.001").string()); }),
            "Campo chave da linha com conteúdo inválido: \"003-000 1000\"");
}

}  // namespace
}  // namespace orvo::tef
