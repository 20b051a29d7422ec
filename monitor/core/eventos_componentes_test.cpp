// The window's answers to the SAT, card-payment (TEF) and fiscal-printer components, through
// fakes of their interfaces that raise the events as the components do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/format_float.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;

// A SAT that asks for its codes before an operation, as the component does: each read starts
// empty.
class SATFalso : public ISAT {
 public:
  std::string CodigoDeAtivacao() {
    std::string chave;
    if (OnGetcodigoDeAtivacao) OnGetcodigoDeAtivacao(chave);
    return chave;
  }
  std::string SignAC() {
    std::string chave;
    if (OnGetsignAC) OnGetsignAC(chave);
    return chave;
  }
  // Whether the component would still write the line to its own log.
  bool GravarLog(const std::string& linha) {
    bool tratado = false;
    if (OnGravarLog) OnGravarLog(linha, tratado);
    return !tratado;
  }
};

class ECFFalso : public IECF {
 public:
  void SetModelo(int32_t) override {}
  void SetPorta(const std::string&) override {}
  void SetTimeOut(int32_t) override {}
  void SetIntervaloAposComando(int32_t) override {}
  void SetPaginaDeCodigo(int32_t) override {}
  bool Ativo() const override { return ativo; }
  void Ativar() override {
    ++ativacoes;
    if (falhaAoAtivar) throw std::runtime_error("Porta COM1 não encontrada");
    ativo = true;
  }
  double Subtotal() override { return subtotal; }
  double TotalPago() override { return pago; }
  TOrvoECFEstado Estado() override { return estado; }
  // The receipt operations of a card payment, recorded; `recusar` makes the printer refuse them.
  void SubtotalizaCupom(double d) override { Registrar("SubtotalizaCupom " + orvo::rtl::FloatToStr(d)); }
  void EfetuaPagamento(const std::string& i, double v) override {
    Registrar("EfetuaPagamento " + i + " " + orvo::rtl::FloatToStr(v));
  }
  void FechaCupom() override { Registrar("FechaCupom"); }
  void CancelaCupom() override { Registrar("CancelaCupom"); }
  void AbreCupomVinculado(const std::string& coo, const std::string& i, double v) override {
    Registrar("AbreCupomVinculado " + coo + " " + i + " " + orvo::rtl::FloatToStr(v));
  }
  void LinhaCupomVinculado(const std::string& l) override { Registrar("LinhaCupomVinculado " + l); }
  void AbreRelatorioGerencial() override { Registrar("AbreRelatorioGerencial"); }
  void LinhaRelatorioGerencial(const std::string& l) override { Registrar("LinhaRelatorioGerencial " + l); }
  void FechaRelatorio() override { Registrar("FechaRelatorio"); }
  void PulaLinhas() override { Registrar("PulaLinhas"); }
  void Registrar(const std::string& operacao) {
    if (recusar) throw std::runtime_error("Papel acabou");
    operacoes.push_back(operacao);
  }

  std::vector<std::string> operacoes;
  bool recusar = false;
  bool ativo = true;
  bool falhaAoAtivar = false;
  int ativacoes = 0;
  double subtotal = 0, pago = 0;
  TOrvoECFEstado estado = TOrvoECFEstado::estLivre;
};

class TEFFalso : public ITEF {
 public:
  TOrvoTEFDTipo GPAtual() const override { return gp; }
  bool TefClassInicializado() const override { return inicializado; }
  // The component presets the answer and asks the window.
  std::string InfoECF(TOrvoTEFDInfoECF operacao, const std::string& antes = "") {
    std::string retorno = antes;
    OnInfoECF(operacao, retorno);
    return retorno;
  }

  TOrvoTEFDTipo gp = TOrvoTEFDTipo::gpTefDial;
  bool inicializado = true;
};

class EventosComponentesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    auto s = std::make_unique<SATFalso>();
    auto e = std::make_unique<ECFFalso>();
    auto t = std::make_unique<TEFFalso>();
    sat = s.get(), ecf = e.get(), tef = t.get();
    monitor.OrvoSAT1 = std::move(s);
    monitor.OrvoECF1 = std::move(e);
    monitor.OrvoTEFD1 = std::move(t);
    monitor.VigiarPasta = false;
    monitor.FormCreate();
  }

  TempDir dir;
  TEventLoop loop;
  TfrmOrvoNfeMonitor monitor{loop};
  SATFalso* sat = nullptr;
  ECFFalso* ecf = nullptr;
  TEFFalso* tef = nullptr;
};

// The codes reach the SAT as typed without the blanks around them, in the device's code page.
TEST_F(EventosComponentesTest, SATCodesAreTheTrimmedFieldsInWindows1252) {
  struct {
    const char* digitado;
    std::string recebido;
  } casos[] = {
      {"  12345678  ", "12345678"},
      {"\tSenhaAtivação ", orvo::rtl::Utf8ToCp1252("SenhaAtivação")},
      {"", ""},
      {"codigo com espaço", orvo::rtl::Utf8ToCp1252("codigo com espaço")},
  };
  for (const auto& c : casos) {
    monitor.Controles.edtCodigoAtivacao = c.digitado;
    monitor.Controles.edtSwHAssinatura = std::string(" ") + c.digitado + " ";
    EXPECT_EQ(sat->CodigoDeAtivacao(), c.recebido) << c.digitado;
    EXPECT_EQ(sat->SignAC(), c.recebido) << c.digitado;
  }
}

TEST_F(EventosComponentesTest, SATLogLinesGoToTheAnswerPaneHandled) {
  monitor.mResp.Clear();
  EXPECT_FALSE(sat->GravarLog("EnviarDadosVenda: 06000|Emitido com sucesso"));
  ASSERT_EQ(monitor.mResp.Count(), 1);
  EXPECT_EQ(monitor.mResp[0], "EnviarDadosVenda: 06000|Emitido com sucesso");
}

TEST_F(EventosComponentesTest, TEFReadsThePrinterStateAsOneLetter) {
  struct {
    TOrvoECFEstado estado;
    const char* letra;
  } casos[] = {
      {TOrvoECFEstado::estLivre, "L"},      {TOrvoECFEstado::estVenda, "V"},
      {TOrvoECFEstado::estPagamento, "P"},  {TOrvoECFEstado::estRelatorio, "R"},
      {TOrvoECFEstado::estNaoFiscal, "N"},  {TOrvoECFEstado::estRequerZ, "O"},
      {TOrvoECFEstado::estRequerX, "O"},    {TOrvoECFEstado::estBloqueada, "O"},
      {TOrvoECFEstado::estDesconhecido, "O"}, {TOrvoECFEstado::estNaoInicializada, "O"},
  };
  for (const auto& c : casos) {
    ecf->estado = c.estado;
    EXPECT_EQ(tef->InfoECF(TOrvoTEFDInfoECF::ineEstadoECF), c.letra) << static_cast<int>(c.estado);
  }
}

TEST_F(EventosComponentesTest, TEFReadsTheAmountStillToPayAndKeepsItsTotal) {
  ecf->subtotal = 100.5;
  ecf->pago = 30.25;
  EXPECT_EQ(tef->InfoECF(TOrvoTEFDInfoECF::ineSubTotal), "70,25");
  ecf->pago = 100.5;
  EXPECT_EQ(tef->InfoECF(TOrvoTEFDInfoECF::ineSubTotal), "0");
  // The total to pay is the component's own: what it set stays.
  EXPECT_EQ(tef->InfoECF(TOrvoTEFDInfoECF::ineTotalAPagar, "12,34"), "12,34");
  EXPECT_EQ(ecf->ativacoes, 0);
}

// An inactive printer is activated first; when that fails, a library manager not yet
// initialised reads "R" for the state, and anything else gets the failure.
TEST_F(EventosComponentesTest, TEFActivatesThePrinterAndToleratesItsAbsenceOnlyBeforeALibraryStarts) {
  ecf->ativo = false;
  ecf->estado = TOrvoECFEstado::estVenda;
  EXPECT_EQ(tef->InfoECF(TOrvoTEFDInfoECF::ineEstadoECF), "V");
  EXPECT_EQ(ecf->ativacoes, 1);
  EXPECT_TRUE(ecf->ativo);

  struct {
    TOrvoTEFDTipo gp;
    bool inicializado;
    TOrvoTEFDInfoECF pergunta;
    const char* resposta;  // nullptr: the activation's failure
  } casos[] = {
      {TOrvoTEFDTipo::gpCliSiTef, false, TOrvoTEFDInfoECF::ineEstadoECF, "R"},
      {TOrvoTEFDTipo::gpVeSPague, false, TOrvoTEFDInfoECF::ineEstadoECF, "R"},
      {TOrvoTEFDTipo::gpCliSiTef, true, TOrvoTEFDInfoECF::ineEstadoECF, nullptr},
      {TOrvoTEFDTipo::gpCliSiTef, false, TOrvoTEFDInfoECF::ineSubTotal, nullptr},
      {TOrvoTEFDTipo::gpTefDial, false, TOrvoTEFDInfoECF::ineEstadoECF, nullptr},
      {TOrvoTEFDTipo::gpPayGo, false, TOrvoTEFDInfoECF::ineEstadoECF, nullptr},
  };
  ecf->falhaAoAtivar = true;
  for (const auto& c : casos) {
    ecf->ativo = false;
    tef->gp = c.gp;
    tef->inicializado = c.inicializado;
    if (c.resposta) {
      EXPECT_EQ(tef->InfoECF(c.pergunta), c.resposta) << static_cast<int>(c.gp);
    } else {
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { tef->InfoECF(c.pergunta); }), "Porta COM1 não encontrada")
          << static_cast<int>(c.gp) << " " << c.inicializado;
    }
  }
  // Without a fiscal printer the question fails the same way instead of answering nothing.
  monitor.OrvoECF1.reset();
  tef->gp = TOrvoTEFDTipo::gpVeSPague;
  tef->inicializado = false;
  EXPECT_EQ(tef->InfoECF(TOrvoTEFDInfoECF::ineEstadoECF), "R");
  tef->inicializado = true;
  EXPECT_THROW(tef->InfoECF(TOrvoTEFDInfoECF::ineEstadoECF), std::exception);
}

// A message of the TEF reaches the answer pane and the log with its answer left as the component
// set it (an empty one is not shown); the printer commands run on the printer; a low-paper
// notice is taken (so the driver shows no message box of its own) without a word.
TEST_F(EventosComponentesTest, TEFMessagesAreShownAndLoggedAndPrinterCommandsRunOnThePrinter) {
  ASSERT_TRUE(tef->OnExibeMsg && tef->OnComandaECF && tef->OnComandaECFSubtotaliza && tef->OnComandaECFPagamento &&
              tef->OnComandaECFAbreVinculado && tef->OnComandaECFImprimeVia);
  ASSERT_TRUE(ecf->OnMsgPoucoPapel);
  monitor.mResp.Clear();
  monitor.Controles.cbLog = true;
  monitor.ArqLogTXT = (dir / "LOG.TXT").string();
  int32_t modal = 5;
  tef->OnExibeMsg(TOrvoTEFDOperacaoMensagem::opmYesNo, "Confirma?", modal);
  EXPECT_EQ(modal, 5);
  tef->OnExibeMsg(TOrvoTEFDOperacaoMensagem::opmRemoverMsgOperador, "", modal);
  ecf->OnMsgPoucoPapel();
  ASSERT_EQ(monitor.mResp.Count(), 1);
  EXPECT_EQ(monitor.mResp[0], "TEF: Confirma?");
  EXPECT_NE(ReadFileBytes(monitor.ArqLogTXT).find("TEF: Confirma?"), std::string::npos);

  orvo::rtl::TStringList via;
  via.Add("VIA CLIENTE");
  via.Add("VALOR 33,00");
  struct Caso {
    std::function<void(int32_t&)> evento;
    std::vector<std::string> operacoes;
  } casos[] = {
      {[&](int32_t& r) { tef->OnComandaECFSubtotaliza(1.5, r); }, {"SubtotalizaCupom 1,5"}},
      {[&](int32_t& r) { tef->OnComandaECFPagamento("01", 33, r); }, {"EfetuaPagamento 01 33"}},
      {[&](int32_t& r) { tef->OnComandaECFAbreVinculado("123", "01", 33, r); }, {"AbreCupomVinculado 123 01 33"}},
      {[&](int32_t& r) { tef->OnComandaECFImprimeVia(TOrvoTEFDTipoRelatorio::trVinculado, 1, via, r); },
       {"LinhaCupomVinculado VIA CLIENTE", "LinhaCupomVinculado VALOR 33,00"}},
      {[&](int32_t& r) { tef->OnComandaECFImprimeVia(TOrvoTEFDTipoRelatorio::trGerencial, 2, via, r); },
       {"LinhaRelatorioGerencial VIA CLIENTE", "LinhaRelatorioGerencial VALOR 33,00"}},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(n++);
    ecf->recusar = false;
    ecf->operacoes.clear();
    int32_t retorno = -1;
    c.evento(retorno);
    EXPECT_EQ(retorno, 1);
    EXPECT_EQ(ecf->operacoes, c.operacoes);
    // A printer that refuses: the component hears of a failure, the message goes to the log.
    ecf->recusar = true;
    retorno = -1;
    c.evento(retorno);
    EXPECT_EQ(retorno, 0);
  }
}

// The component log writes each entry with two line ends when it is on; no component raises
// it.
TEST_F(EventosComponentesTest, ComponentLogAppendsInWindows1252WhenOn) {
  monitor.ArqLogCompTXT = (dir / "LOGCOMP.TXT").string();
  bool tratado = false;
  monitor.Controles.cbLogComp = false;
  monitor.OrvoNFe1GerarLog("desligado", tratado);
  EXPECT_FALSE(std::filesystem::exists(monitor.ArqLogCompTXT));
  monitor.Controles.cbLogComp = true;
  monitor.OrvoNFe1GerarLog("Inicio TNFeStatusServico", tratado);
  monitor.OrvoCTe1GerarLog("Conexão recusada", tratado);
  EXPECT_EQ(ReadFileBytes(monitor.ArqLogCompTXT),
            orvo::rtl::Utf8ToCp1252("Inicio TNFeStatusServico\r\n\r\nConexão recusada\r\n\r\n"));
}

}  // namespace
}  // namespace orvo::monitor
