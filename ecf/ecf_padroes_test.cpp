// ecf/ecf_padroes_test.cpp — the driver base's default operations, built from other operations:
// line feeds and cut, the readings' figures, the CAT52 day loop, cash withdrawal and supply, the
// complete non-fiscal receipt and its cancellation, the error-state recovery and the low-paper
// notice.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "ecf/ecf_class.h"
#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::ExceptionMessage;

// A driver that records the operations the base composes and answers from set figures.
struct DriverGravador : TOrvoECFClass {
  explicit DriverGravador(TOrvoECF* ecf) : TOrvoECFClass(ecf) {}
  // No printer answers it: a model search in the same test program never takes it for one.
  void Ativar() override { throw EOrvoECFNaoInicializado("Erro inicializando a impressora " + ModeloStr()); }
  std::vector<std::string> chamadas;
  std::vector<std::string> linhas_x, linhas_mf;
  std::vector<std::string> falhar;  // the operations that fail (by the beginning of their record)
  TOrvoECFEstado estado = devices::estLivre;
  void Chamou(const std::string& o) {
    chamadas.push_back(o);
    for (const std::string& f : falhar)
      if (o.rfind(f, 0) == 0) throw EOrvoECFSemResposta("falhou " + o);
  }
  TOrvoECFEstado Estado() override { return estado; }
  void LinhaRelatorioGerencial(const std::string& l, int32_t) override { Chamou("Linha:" + std::to_string(l.size())); }
  void LeituraXSerial(rtl::TStringList& l) override {
    for (const auto& s : linhas_x) l.Add(s);
  }
  void LeituraMemoriaFiscalSerial(int32_t, int32_t, rtl::TStringList& l, bool) override {
    for (const auto& s : linhas_mf) l.Add(s);
  }
  void ArquivoMFD_DLL(TDateTime dia, TDateTime, const std::string& arquivo, TOrvoECFTipoDocumentoSet,
                      devices::TOrvoECFFinalizaArqMFD) override {
    Chamou("MFD:" + rtl::FormatDateTime("dd/mm", dia) + ":" + arquivo);
  }
  void AbreNaoFiscal(const std::string&, const std::string&, const std::string&) override { Chamou("AbreNaoFiscal"); }
  void RegistraItemNaoFiscal(const std::string& cnf, double v, const std::string&) override {
    Chamou("Item:" + cnf + ":" + std::to_string(static_cast<int>(v * 100)));
  }
  void SubtotalizaCupom(double, const std::string&) override { Chamou("Subtotaliza"); }
  void EfetuaPagamento(const std::string& fpg, double, const std::string&, bool, int32_t) override {
    Chamou("Pagamento:" + fpg);
  }
  void FechaCupom(const std::string&, int32_t) override { Chamou("Fecha"); }
  void CancelaCupom(int32_t) override { Chamou("Cancela"); }
  void FechaRelatorio() override { Chamou("FechaRelatorio"); }
  void LeituraX() override { Chamou("LeituraX"); }
  void ReducaoZ(TDateTime) override { Chamou("ReducaoZ"); }
  void CarregaComprovantesNaoFiscais() override {
    TOrvoECFClass::CarregaComprovantesNaoFiscais();
    auto* c = FComprovantesNaoFiscais->New();
    c->Indice = "05";
    c->Descricao = "SANGRIA";
  }
  void CarregaFormasPagamento() override {
    TOrvoECFClass::CarregaFormasPagamento();
    auto* f = FFormasPagamento->New();
    f->Indice = "01";
    f->Descricao = "DINHEIRO";
    f = FFormasPagamento->New();
    f->Indice = "02";
    f->Descricao = "CARTÃO";
  }
  using TOrvoECFClass::AvisarPoucoPapel;
};

// The recorder under a maker's model for the test's length, whatever another test of the same
// program registered there before: the makers' drivers are registered first, so the one the
// recorder stands in for is put back when the test ends.
struct ComDriverGravador {
  ComDriverGravador() {
    RegistrarModelosECF();
    fabricante = RegistroModelosECF().Substituir(NomeModeloECF(ecfYanco), [](TOrvoECF& e) {
      return std::unique_ptr<TOrvoECFClass>(new DriverGravador(&e));
    });
    ecf.SetModelo(ecfYanco);
  }
  ~ComDriverGravador() {
    if (fabricante) RegistroModelosECF().Substituir(NomeModeloECF(ecfYanco), *std::move(fabricante));
  }
  ComDriverGravador(const ComDriverGravador&) = delete;
  ComDriverGravador& operator=(const ComDriverGravador&) = delete;
  DriverGravador& Driver() { return static_cast<DriverGravador&>(ecf.ECF()); }
  std::optional<TFabricaDriverECF> fabricante;
  TOrvoECF ecf;
};

TEST(PadroesDoDriver, LineFeedsAndTheCutAreOneReportLine) {
  ComDriverGravador c;
  c.ecf.PulaLinhas(0);
  c.ecf.PulaLinhas(2);
  c.ecf.CortaPapel(true);
  EXPECT_EQ(c.Driver().chamadas, (std::vector<std::string>{"Linha:7", "Linha:2", "Linha:3"}));
}

TEST(PadroesDoDriver, FiguresReadFromThePrintersOwnReports) {
  ComDriverGravador c;
  DriverGravador& d = c.Driver();
  d.linhas_x = {"REDUÇÕES RESTANTES: 9", "linha", "REDUÇÕES RESTANTES:         x 1 234         ", "fim"};
  EXPECT_EQ(d.NumReducoesZRestantes(), "1234");
  d.linhas_x = {"nada"};
  EXPECT_EQ(d.NumReducoesZRestantes(), "");
  struct Caso {
    std::vector<std::string> linhas;
    TDateTime data;
  };
  const Caso casos[] = {
      {{"cabeçalho", "SOFTWARE BASICO:", "", "01.00.02 05/03/2026 14:07:09", "01.00.03 06/03/2026 10:00:00", "",
        "01.00.04 07/03/2026 10:00:00"},
       rtl::EncodeDateTime(2026, 3, 6, 10, 0, 0, 0)},
      {{"SOFTWARE BASICO:", "texto", "01.00.03 06/03/2026 10:00:00"}, 0},
      {{"sem a marca"}, 0},
  };
  for (const Caso& caso : casos) {
    d.linhas_mf = caso.linhas;
    EXPECT_EQ(d.DataHoraSB(), caso.data);
  }
}

TEST(PadroesDoDriver, Cat52FilesOneADayFirstDayAlways) {
  ComDriverGravador c;
  DriverGravador& d = c.Driver();
  d.RFDID = "EP";
  const TDateTime dia5 = rtl::EncodeDate(2026, 3, 5);
  d.PafMF_GerarCAT52(dia5, dia5 + 2, "/tmp/cat", "BE0512345");
  EXPECT_EQ(d.chamadas, (std::vector<std::string>{"MFD:05/03:/tmp/cat/EP112345.53Q", "MFD:06/03:/tmp/cat/EP112345.63Q",
                                                  "MFD:07/03:/tmp/cat/EP112345.73Q"}));
  d.chamadas.clear();
  d.PafMF_GerarCAT52(dia5, dia5 - 3, "/tmp/cat/", "BE0512345");
  EXPECT_EQ(d.chamadas.size(), 1u);
}

TEST(PadroesDoDriver, WithdrawalFindsItsReceiptTypeAndPaymentMethodAndACompleteReceiptIsCancelledOnFailure) {
  struct Caso {
    const char* nome;
    std::string cnf, fpg;
    std::vector<std::string> falhar;
    std::string erro;
    std::vector<std::string> chamadas;
  };
  const Caso casos[] = {
      {"case differs", "sangria", "dinheiro", {}, "",
       {"AbreNaoFiscal", "Item:05:1050", "Subtotaliza", "Pagamento:01", "Fecha"}},
      {"unknown receipt type first", "RETIRADA", "NADA", {},
       "Não existe nenhum Comprovante Não Fiscal cadastrado como: \"RETIRADA\" ", {}},
      {"accents differ", "SANGRIA", "CARTAO", {}, "Não existe nenhuma Forma de Pagamento cadastrada como: \"CARTAO\" ",
       {}},
      {"payment fails, cancelled", "SANGRIA", "DINHEIRO", {"Pagamento"}, "falhou Pagamento:01",
       {"AbreNaoFiscal", "Item:05:1050", "Subtotaliza", "Pagamento:01", "Cancela"}},
      {"cancellation fails too", "SANGRIA", "DINHEIRO", {"Pagamento", "Cancela"}, "falhou Pagamento:01",
       {"AbreNaoFiscal", "Item:05:1050", "Subtotaliza", "Pagamento:01", "Cancela"}},
      {"opening fails, not cancelled", "SANGRIA", "DINHEIRO", {"AbreNaoFiscal"}, "falhou AbreNaoFiscal",
       {"AbreNaoFiscal"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ComDriverGravador c;
    DriverGravador& d = c.Driver();
    d.falhar = caso.falhar;
    EXPECT_EQ(ExceptionMessage([&] { d.Suprimento(10.5, "", caso.cnf, caso.fpg); }), caso.erro);
    EXPECT_EQ(d.chamadas, caso.chamadas);
  }
}

TEST(PadroesDoDriver, ErrorStateRecoveryByState) {
  struct Caso {
    TOrvoECFEstado estado;
    bool reducao;
    std::vector<std::string> chamadas;  // the state's own action, then the closing attempts
    std::string erro;
  };
  const Caso casos[] = {
      {devices::estLivre, true, {}, ""},
      {devices::estVenda, true, {"Cancela", "Fecha", "Cancela", "FechaRelatorio"}, ""},
      {devices::estRelatorio, true, {"FechaRelatorio", "Fecha", "Cancela", "FechaRelatorio"}, ""},
      {devices::estRequerZ, false, {"Fecha", "Cancela", "FechaRelatorio"}, ""},
      {devices::estRequerZ, true, {"ReducaoZ", "Fecha", "Cancela", "FechaRelatorio"}, ""},
      {devices::estRequerX, true, {"LeituraX", "Fecha", "Cancela", "FechaRelatorio"}, ""},
      {devices::estBloqueada, true, {}, "Reduçao Z de hoje já emitida, ECF bloqueado até as 00:00"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(NomeEstadoECF(caso.estado));
    ComDriverGravador c;
    DriverGravador& d = c.Driver();
    d.estado = caso.estado;
    EXPECT_EQ(ExceptionMessage([&] { d.CorrigeEstadoErro(caso.reducao); }), caso.erro);
    EXPECT_EQ(d.chamadas, caso.chamadas);
  }
}

TEST(PadroesDoDriver, LowPaperIsNoticedOncePerInterval) {
  ComDriverGravador c;
  DriverGravador& d = c.Driver();
  int avisos = 0;
  d.OnMsgPoucoPapel = [&] { ++avisos; };
  d.AvisarPoucoPapel();
  d.AvisarPoucoPapel();
  EXPECT_EQ(avisos, 1);
  d.MsgPoucoPapel = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  d.AvisarPoucoPapel();
  EXPECT_EQ(avisos, 2);
  d.MsgPoucoPapel = -1;
  d.AvisarPoucoPapel();
  EXPECT_EQ(avisos, 2);
}

}  // namespace
}  // namespace orvo::ecf
