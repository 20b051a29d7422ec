// The MF-e device object against the integrator's stand-in: each operation's method and
// parameters, the wrapped XML values, the session the integrator carries, the SAT log with its
// secrets masked, the card-payment operations inside the command framing, and the integrator's
// own handlers given back.
#include "sat/sat_mfe_integrador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dfe/dfe_integrador_test_support.h"
#include "foundation/util_bytes.h"
#include "foundation/util_xmlhtml.h"
#include "sat/cfe_teste.h"
#include "sat/sat.h"
#include "tests/support/test_support.h"

namespace orvo::sat {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::IntegratorAnswer;
using orvo::testing::IntegratorRequest;
using orvo::testing::IntegratorStandIn;
using orvo::testing::ParseIntegratorCommand;
using orvo::testing::ReadFileBytes;

constexpr const char* kChaveVenda = "35240511222333000181590009000040190000127";

// The stand-in's behaviour: each command answered with the SAT reply "<session>|" followed by
// the text given for its method ("|09999|sem resposta" for any other).
IntegratorStandIn::Options RespostasMFe(std::map<std::string, std::string> porMetodo) {
  IntegratorStandIn::Options opcoes;
  opcoes.answer = [porMetodo](const std::string& comando) {
    const IntegratorRequest r = ParseIntegratorCommand(comando);
    const auto it = porMetodo.find(r.method);
    const std::string campos = it == porMetodo.end() ? "09999|sem resposta" : it->second;
    return IntegratorAnswer(r.session, "<Resposta><retorno>" + r.session + "|" + campos + "</retorno></Resposta>");
  };
  return opcoes;
}

// A component whose session the test may fix (the command framing draws it otherwise).
class SatMFe : public TOrvoSAT {
 public:
  void DefinirSessao(int32_t ASessao) { FnumeroSessao = ASessao; }
};

class MFe : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio_ = rtl::SetLocalClock([] { return rtl::EncodeDate(2025, 1, 31) + rtl::EncodeTime(10, 0, 0, 0); });
    // The integrator's own handlers, which the MF-e device puts aside while it lives.
    sim_.integ->OnGetNumeroSessao = [](int32_t& n) { n = 77; };
    sim_.integ->OnGravarLog = [this](const std::string& linha, bool& tratado) {
      logIntegrador_.push_back(linha);
      tratado = true;
    };
    Configurar(sat_);
  }
  void TearDown() override { rtl::SetLocalClock(relogio_); }

  void Configurar(TOrvoSAT& sat) {
    sat.SetIntegrador(sim_.integ.get());
    sat.SetModelo(TOrvoSATModelo::mfe_Integrador_XML);
    sat.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
    sat.OnGetNumeroSessao = [this](int32_t& sessao) {
      if (sessoes_.empty()) return;
      sessao = sessoes_.front();
      sessoes_.pop_front();
    };
    sat.OnGravarLog = [this](const std::string& linha, bool&) { log_.push_back(linha); };
    sat.ConfigArquivos().PastaPrograma = sim_.dir.path().string();
    sat.Inicializar();
    log_.clear();
  }
  bool NoLog(const std::string& linha) const { return std::find(log_.begin(), log_.end(), linha) != log_.end(); }
  bool LogContem(const std::string& trecho) const {
    return std::any_of(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(trecho) != std::string::npos; });
  }

  orvo::testing::IntegradorSimulado sim_;
  std::deque<int32_t> sessoes_{123456, 200000, 300000, 400000};
  std::vector<std::string> log_;
  std::vector<std::string> logIntegrador_;
  rtl::TLocalClock relogio_;
  SatMFe sat_;
};

TEST_F(MFe, SaleGoesAsOneCompactLineInCDataAndTheReturnedCFeIsLoadedAndSaved) {
  sat_.ConfigArquivos().SalvarCFe = true;
  sat_.InicializaCFe();
  teste::PreencherVenda(sat_.CFe());
  const std::string compacto = sat_.CFe().GerarXML(true);
  // The same sale as a host may hand it: spread over lines, indented with blanks and tabs kept
  // inside the text.
  std::string espalhado = compacto;
  for (size_t p = espalhado.find("><"); p != std::string::npos; p = espalhado.find("><", p + 1))
    espalhado.replace(p, 2, ">\r\n      <");
  espalhado = "\n" + espalhado + "\r\n";
  TCFe devolvido;
  teste::PreencherVenda(devolvido);
  sim_.Iniciar(RespostasMFe(
      {{"EnviarDadosVenda", "06000|0000|Emitido com sucesso|0||" + foundation::EncodeBase64(devolvido.GerarXML(false)) +
                                "|20240503143015|CFe" + kChaveVenda + "|196,39|"}}));

  const std::string resposta = sat_.EnviarDadosVenda(espalhado);

  EXPECT_EQ(resposta.substr(0, 13), "123456|06000|");
  const auto pedidos = sim_.simulado->Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  const IntegratorRequest& p = pedidos[0];
  EXPECT_EQ(p.session, "123456");
  EXPECT_EQ(p.component, "MF-e");
  EXPECT_EQ(p.method, "EnviarDadosVenda");
  EXPECT_EQ(p.Names(), (std::vector<std::string>{"numeroSessao", "codigoDeAtivacao", "dadosVenda", "nrDocumento"}));
  EXPECT_EQ(p.Value("numeroSessao"), "123456");
  EXPECT_EQ(p.Value("codigoDeAtivacao"), "12345678");
  // Runs of blanks shrink inside texts too ("Obrigado  volte sempre" in the sale's note).
  std::string esperado = foundation::GarantirXmlUtf8(compacto);
  const size_t nota = esperado.find("Obrigado  volte");
  ASSERT_NE(nota, std::string::npos);
  esperado.erase(nota + 8, 1);
  EXPECT_EQ(p.Value("dadosVenda"), "<![CDATA[" + esperado + "]]>");
  EXPECT_EQ(p.Value("nrDocumento"), "123456");
  EXPECT_EQ(sim_.simulado->Incomplete(), 0);

  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 6000);
  EXPECT_EQ(sat_.CFe().infCFe.ID, kChaveVenda);
  EXPECT_EQ(ReadFileBytes(sim_.dir / ("Vendas/AD" + std::string(kChaveVenda) + ".xml")), sat_.CFe().XMLOriginal());
  EXPECT_FALSE(sat_.AguardandoResposta());
}

TEST(CompactarXMLIntegrador, LineBreaksGoBlankRunsShrinkNoBlankBetweenTags) {
  const struct {
    const char* xml;
    const char* esperado;
  } casos[] = {
      {"<a>\r\n  <b>1</b>\n\t<c/>\r</a>", "<a><b>1</b>\t<c/></a>"},
      {"<a>um     dois</a>", "<a>um dois</a>"},
      {"<a>   </a> <b/>", "<a></a><b/>"},
      {"<a>x\r\ny</a>", "<a>xy</a>"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(CompactarXMLIntegrador(c.xml), c.esperado) << c.xml;
}

// Every device operation: its method, its parameters in order and the values the MF-e must get.
TEST_F(MFe, EachOperationNamesItsMethodAndItsParametersInOrder) {
  sim_.Iniciar(RespostasMFe({}));
  sat_.DefinirSessao(42);
  TOrvoSATClass& d = sat_.SAT();
  using V = std::vector<std::string>;
  using Valores = std::vector<std::pair<std::string, std::string>>;
  const std::string chaveComPrefixo = std::string("CFe") + kChaveVenda + "5";  // 44 digits after the prefix
  const struct {
    std::function<std::string()> chamar;
    const char* metodo;
    V nomes;
    Valores valores;
  } casos[] = {
      {[&] { return d.AssociarAssinatura("11222333000181", "assinatura"); }, "AssociarAssinatura",
       V{"numeroSessao", "codigoDeAtivacao", "cnpjValue", "assinaturaCNPJs"},
       Valores{{"cnpjValue", "11222333000181"}, {"assinaturaCNPJs", "assinatura"}}},
      {[&] { return d.AtivarSAT(2, "11222333000181", 35); }, "AtivarMFe",
       V{"numeroSessao", "subComando", "codigoDeAtivacao", "CNPJ", "cUF"},
       Valores{{"subComando", "2"}, {"CNPJ", "11222333000181"}, {"cUF", "35"}}},
      {[&] { return d.AtualizarSoftwareSAT(); }, "AtualizarSoftwareMFe", V{"numeroSessao", "codigoDeAtivacao"}, {}},
      {[&] { return d.BloquearSAT(); }, "BloquearMFe", V{"numeroSessao", "codigoDeAtivacao"}, {}},
      {[&] { return d.CancelarUltimaVenda(chaveComPrefixo, "<CFeCanc>\r\n  <infCFe/>\r\n</CFeCanc>"); },
       "CancelarUltimaVenda", V{"numeroSessao", "codigoDeAtivacao", "chave", "dadosCancelamento"},
       Valores{{"chave", std::string(kChaveVenda) + "5"}, {"dadosCancelamento", "<![CDATA[<CFeCanc><infCFe/></CFeCanc>]]>"}}},
      {[&] { return d.ComunicarCertificadoICPBRASIL("MIIB"); }, "ComunicarCertificadoICPBRASIL",
       V{"numeroSessao", "codigoDeAtivacao", "certificado"}, Valores{{"certificado", "MIIB"}}},
      {[&] { return d.ConfigurarInterfaceDeRede("<config>\n  <tipoInter>ETHE</tipoInter>\n</config>"); },
       "ConfigurarInterfaceDeRedeMFE", V{"numeroSessao", "codigoDeAtivacao", "dadosConfiguracao"},
       Valores{{"dadosConfiguracao", "<![CDATA[<config><tipoInter>ETHE</tipoInter></config>|||]]>"}}},
      {[&] { return d.ConsultarNumeroSessao(41); }, "ConsultarNumeroSessao",
       V{"numeroSessao", "codigoDeAtivacao", "cNumeroDeSessao"}, Valores{{"cNumeroDeSessao", "41"}}},
      {[&] { return d.ConsultarSAT(); }, "ConsultarMFe", V{"numeroSessao"}, {}},
      {[&] { return d.ConsultarStatusOperacional(); }, "ConsultarStatusOperacionalMFE",
       V{"numeroSessao", "codigoDeAtivacao"}, {}},
      {[&] { return d.DesbloquearSAT(); }, "DesbloquearMFe", V{"numeroSessao", "codigoDeAtivacao"}, {}},
      {[&] { return d.EnviarDadosVenda("<CFe/>"); }, "EnviarDadosVenda",
       V{"numeroSessao", "codigoDeAtivacao", "dadosVenda", "nrDocumento"},
       Valores{{"dadosVenda", "<![CDATA[<CFe/>]]>"}, {"nrDocumento", "42"}}},
      {[&] { return d.ExtrairLogs(); }, "ExtrairLogs", V{"numeroSessao", "codigoDeAtivacao"}, {}},
      {[&] { return d.TesteFimAFim("<CFe>\n  <infCFe/>\n</CFe>"); }, "TesteFimAFim",
       V{"numeroSessao", "codigoDeAtivacao", "dadosVenda"}, Valores{{"dadosVenda", "<![CDATA[<CFe><infCFe/></CFe>]]>"}}},
      {[&] { return d.TrocarCodigoDeAtivacao("", 1, "novo123"); }, "TrocarCodigoDeAtivacao",
       V{"numeroSessao", "codigoDeAtivacao", "opcao", "novoCodigo", "confNovoCodigo"},
       Valores{{"codigoDeAtivacao", "12345678"}, {"opcao", "1"}, {"novoCodigo", "novo123"}, {"confNovoCodigo", "novo123"}}},
      {[&] { return d.TrocarCodigoDeAtivacao("emergencia", 2, "novo123"); }, "TrocarCodigoDeAtivacao",
       V{"numeroSessao", "codigoDeAtivacao", "opcao", "novoCodigo", "confNovoCodigo"},
       Valores{{"codigoDeAtivacao", "emergencia"}, {"opcao", "2"}}},
  };
  size_t vistos = 0;
  for (const auto& c : casos) {
    EXPECT_EQ(c.chamar(), "42|09999|sem resposta") << c.metodo;
    const auto pedidos = sim_.simulado->Requests();
    ASSERT_EQ(pedidos.size(), vistos + 1) << c.metodo;
    const IntegratorRequest& p = pedidos[vistos++];
    EXPECT_EQ(p.component, "MF-e") << c.metodo;
    EXPECT_EQ(p.method, c.metodo);
    EXPECT_EQ(p.session, "42") << c.metodo;
    EXPECT_EQ(p.Names(), c.nomes) << c.metodo;
    EXPECT_EQ(p.Value("numeroSessao"), "42") << c.metodo;
    if (c.nomes.size() > 1 && c.nomes[1] == "codigoDeAtivacao" && c.metodo != std::string("TrocarCodigoDeAtivacao")) {
      EXPECT_EQ(p.Value("codigoDeAtivacao"), "12345678") << c.metodo;
    }
    for (const auto& [nome, valor] : c.valores) EXPECT_EQ(p.Value(nome), valor) << c.metodo << " " << nome;
  }
}

TEST_F(MFe, TheLastFiscalSessionIsNotOfferedAndNothingIsSent) {
  sim_.Iniciar(RespostasMFe({}));
  EXPECT_EQ(ExceptionMessage([&] { sat_.SAT().ConsultarUltimaSessaoFiscal(); }),
            MensagemNaoImplementado("ConsultarUltimaSessaoFiscal", "MFe_Integrador_XML"));
  EXPECT_EQ(sat_.ModeloStr(), "MFe_Integrador_XML");
  EXPECT_TRUE(sim_.simulado->Received().empty());
  // Nothing to bind or free: initialising and de-initialising touch no library.
  sat_.SAT().LoadDLLFunctions();
  sat_.SAT().DescarregarBiblioteca();
}

// The integrator's log lines reach the SAT log with the activation codes and the network
// passwords masked; the command files carry them unchanged.
TEST_F(MFe, IntegratorLogLinesGoToTheSatLogWithTheSecretsMasked) {
  sim_.Iniciar(RespostasMFe({{"TrocarCodigoDeAtivacao", "18000|Código de ativação alterado"},
                                   {"ConfigurarInterfaceDeRedeMFE", "12000|Rede Configurada"}}));
  sat_.TrocarCodigoDeAtivacao("", 1, "segredoNovo");
  sat_.ConfigurarInterfaceDeRede(
      "<config><tipoInter>WIFI</tipoInter><SSID>loja</SSID><seg>WPA</seg><codigo>senhaWifi</codigo></config>");
  EXPECT_TRUE(logIntegrador_.empty()) << "the integrator's own log handler is set aside";
  EXPECT_TRUE(LogContem("Sessão: 123456, Dados: <Integrador>")) << "the integrator's lines are in the SAT log";
  EXPECT_TRUE(LogContem("<Nome>codigoDeAtivacao</Nome><Valor>********</Valor>"));
  EXPECT_TRUE(LogContem("<Nome>novoCodigo</Nome><Valor>********</Valor>"));
  EXPECT_TRUE(LogContem("<Nome>confNovoCodigo</Nome><Valor>********</Valor>"));
  for (const char* segredo : {"12345678", "segredoNovo", "senhaWifi"})
    EXPECT_FALSE(LogContem(segredo)) << segredo;
  const auto pedidos = sim_.simulado->Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].Value("codigoDeAtivacao"), "12345678");
  EXPECT_EQ(pedidos[0].Value("confNovoCodigo"), "segredoNovo");
  EXPECT_NE(pedidos[1].Value("dadosConfiguracao").find("<codigo>senhaWifi</codigo>"), std::string::npos);
}

TEST_F(MFe, AnAnswerOfAnotherSessionIsLeftAndTheRightOneTaken) {
  auto opcoes = RespostasMFe({{"ConsultarMFe", "08000|SAT em operação|0|"}});
  opcoes.other_session_first = true;
  sim_.Iniciar(std::move(opcoes));
  EXPECT_EQ(sat_.ConsultarSAT(), "123456|08000|SAT em operação|0|");
  EXPECT_EQ(sat_.Resposta().codigoDeRetorno, 8000);
  EXPECT_TRUE(fs::exists(sim_.saida / "another-123456.xml"));
  EXPECT_FALSE(fs::exists(sim_.saida / "resp-123456.xml"));
}

TEST_F(MFe, PaymentRunsInsideTheCommandFramingAndItsAnswerIsTheReply) {
  const std::string corpo = "<Resposta><IDPagamento>2042</IDPagamento><StatusPagamento>Enviado</StatusPagamento>"
                            "<retorno>99</retorno></Resposta>";
  IntegratorStandIn::Options opcoes;
  opcoes.answer = [&](const std::string& c) { return IntegratorAnswer(orvo::testing::IntegratorSession(c), corpo); };
  sim_.Iniciar(std::move(opcoes));
  auto& mfe = dynamic_cast<TOrvoSATMFe_integrador_XML&>(sat_.SAT());

  dfe::TEnviarPagamento pagamento;
  pagamento.ChaveAcessoValidador = "K";
  pagamento.ValorTotalVenda = 10;
  auto rp = mfe.EnviarPagamento(pagamento);
  ASSERT_TRUE(rp);
  EXPECT_EQ(rp->IDPagamento, 2042);
  EXPECT_EQ(pagamento.Identificador, 123456) << "the integrator's message carries the SAT session";
  EXPECT_EQ(sat_.RespostaComando(), rp->XML());
  EXPECT_EQ(sat_.Resposta().RetornoStr(), rp->XML());
  EXPECT_FALSE(sat_.AguardandoResposta());
  ASSERT_GE(log_.size(), 3u);
  EXPECT_EQ(log_[0], "EnviarPagamento");
  EXPECT_EQ(log_[1], "NumeroSessao: 123456");
  EXPECT_TRUE(NoLog("NumeroSessao: 123456 - Resposta:" + rp->XML()));

  // The other three, each a command of its own session with its answer.
  dfe::TStatusPagamento status;
  dfe::TVerificarStatusValidador verificar;
  dfe::TRespostaFiscal fiscal;
  const struct {
    const char* nome;
    std::function<std::string()> chamar;
  } casos[] = {
      {"EnviarStatusPagamento", [&] { return mfe.EnviarStatusPagamento(status)->XML(); }},
      {"VerificarStatusValidador", [&] { return mfe.VerificarStatusValidador(verificar)->XML(); }},
      {"RespostaFiscal", [&] { return mfe.RespostaFiscal(fiscal)->XML(); }},
  };
  int32_t sessao = 200000;
  for (const auto& c : casos) {
    log_.clear();
    const std::string xml = c.chamar();
    EXPECT_NE(xml.find(corpo), std::string::npos) << c.nome;
    EXPECT_EQ(log_.at(0), c.nome);
    EXPECT_EQ(log_.at(1), "NumeroSessao: " + std::to_string(sessao));
    EXPECT_TRUE(NoLog("NumeroSessao: " + std::to_string(sessao) + " - Resposta:" + xml)) << c.nome;
    sessao += 100000;
  }
  std::vector<std::string> nomes;
  for (const auto& r : sim_.simulado->Received()) nomes.push_back(r.first);
  EXPECT_EQ(nomes, (std::vector<std::string>{"enviarpagamento-123456.xml", "enviarstatuspagamento-200000.xml",
                                             "verificarstatusvalidador-300000.xml", "respostafiscal-400000.xml"}));
}

// The integrator's failure reaches the caller after the end step, which ran with no reply.
TEST_F(MFe, APaymentOrOperationThatFailsStillEndsTheCommand) {
  const struct {
    const char* caso;
    IntegratorStandIn::Options opcoes;
    const char* erro;
    bool pagamentoFalha;  // a payment answer with an error group is still an answer
  } casos[] = {
      {"silent", {.ignore = -1, .delay = 0, .answer = {}}, "Sem Resposta do Integrador", true},
      {"error group",
       {.ignore = 0,
        .delay = 0,
        .answer = [](const std::string& c) {
          return IntegratorAnswer(orvo::testing::IntegratorSession(c), "<Erro><Valor>Falha no validador</Valor></Erro>");
        }},
       "<Erro><Valor>Falha no validador</Valor></Erro>", false},
  };
  auto& mfe = dynamic_cast<TOrvoSATMFe_integrador_XML&>(sat_.SAT());
  for (const auto& c : casos) {
    sim_.Iniciar(c.opcoes);
    log_.clear();
    const rtl::TDateTime inicio = sim_.agora;
    dfe::TEnviarPagamento pagamento;
    std::unique_ptr<dfe::TRespostaPagamento> rp;
    EXPECT_EQ(ExceptionMessage([&] { rp = mfe.EnviarPagamento(pagamento); }), c.pagamentoFalha ? c.erro : "")
        << c.caso;
    EXPECT_FALSE(sat_.AguardandoResposta()) << c.caso;
    EXPECT_EQ(log_.at(0), "EnviarPagamento");
    const std::string sessao = std::to_string(sat_.numeroSessao());
    if (c.pagamentoFalha) {
      EXPECT_TRUE(NoLog("NumeroSessao: " + sessao)) << c.caso << ": the end step ran with an empty reply";
      EXPECT_EQ(sat_.RespostaComando(), "") << c.caso;
    } else {
      ASSERT_TRUE(rp);
      EXPECT_EQ(sat_.RespostaComando(), rp->XML()) << c.caso;
    }

    // A device operation fails the same way, after its end step.
    log_.clear();
    sessoes_ = {900001};
    EXPECT_EQ(ExceptionMessage([&] { sat_.ConsultarSAT(); }), c.erro) << c.caso;
    EXPECT_FALSE(sat_.AguardandoResposta()) << c.caso;
    EXPECT_TRUE(NoLog("NumeroSessao: 900001")) << c.caso;
    if (c.caso == std::string("silent")) {
      EXPECT_GT(sim_.agora, rtl::IncSecond(inicio, 50)) << "two waits of at least 25 s";
    }
  }
}

// Choosing another model or destroying the component gives the integrator its own handlers
// back; an integrator destroyed first leaves the device without a link, not with a dangling one.
TEST_F(MFe, TheIntegratorsOwnHandlersComeBackAndItsGoingLeavesNoLink) {
  dfe::TOrvoIntegrador& integ = *sim_.integ;
  sessoes_ = {555};
  sat_.IniciaComando();
  EXPECT_EQ(integ.GerarNumeroSessao(), 555) << "the SAT session while the MF-e device lives";
  sat_.FinalizaComando("555|08000|ok");
  integ.DoLog("linha do integrador");
  EXPECT_TRUE(NoLog("linha do integrador"));
  EXPECT_TRUE(logIntegrador_.empty());

  sat_.DesInicializar();
  sat_.SetModelo(TOrvoSATModelo::satDinamico_cdecl);
  EXPECT_EQ(integ.GerarNumeroSessao(), 77);
  integ.DoLog("de volta");
  EXPECT_EQ(logIntegrador_, std::vector<std::string>{"de volta"});

  {
    TOrvoSAT outro;
    outro.SetIntegrador(&integ);
    outro.SetModelo(TOrvoSATModelo::mfe_Integrador_XML);
    EXPECT_EQ(dynamic_cast<TOrvoSATMFe_integrador_XML&>(outro.SAT()).Integrador(), &integ);
    integ.DoLog("para o outro");
    EXPECT_EQ(logIntegrador_.size(), 1u);
  }
  EXPECT_EQ(integ.GerarNumeroSessao(), 77);
  integ.DoLog("de novo");
  EXPECT_EQ(logIntegrador_.back(), "de novo");

  // The integrator goes first: the component and its device forget it.
  {
    TOrvoSAT outro;
    outro.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "1"; };
    outro.SetIntegrador(&integ);
    outro.SetModelo(TOrvoSATModelo::mfe_Integrador_XML);
    auto& mfe = dynamic_cast<TOrvoSATMFe_integrador_XML&>(outro.SAT());
    sim_.integ.reset();
    EXPECT_EQ(outro.Integrador(), nullptr);
    EXPECT_EQ(mfe.Integrador(), nullptr);
    EXPECT_EQ(ExceptionMessage([&] { mfe.ConsultarSAT(); }), "Componente OrvoIntegrador não atribuido a OrvoSAT");
  }
}

}  // namespace
}  // namespace orvo::sat
