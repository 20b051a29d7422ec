// The integrator client against the integrator's stand-in (tests/support/integrator.h), set up
// by dfe/dfe_integrador_test_support.h: the waits take no real time and the outcome does not
// depend on the machine's speed.
#include "dfe/dfe_integrador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>

#include "dfe/dfe.h"
#include "dfe/dfe_integrador_test_support.h"
#include "dfe/dfe_web_service.h"
#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl_base.h"
#include "platform/rtl/date_time.h"
#include "tests/support/integrator.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;
using orvo::testing::IntegratorAnswer;
using orvo::testing::IntegratorSession;
using orvo::testing::IntegratorStandIn;

const rtl::TDateTime kInicio = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0);

class Integrador : public ::testing::Test {
 protected:
  void SetUp() override {
    integ.OnGetNumeroSessao = [](int32_t& n) { n = 4321; };
    integ.OnGravarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    integ.NomeComponente = "NFe";
    integ.SetNomeMetodo("NFeAutorizacaoLote", true);
  }
  void Iniciar(IntegratorStandIn::Options opcoes = {}) { sim.Iniciar(std::move(opcoes)); }
  std::vector<std::string> Arquivos(const fs::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }
  int Linhas(const std::string& inicio) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(inicio); }));
  }

  orvo::testing::IntegradorSimulado sim{kInicio};
  orvo::testing::TempDir& dir = sim.dir;
  fs::path& entrada = sim.entrada;
  fs::path& saida = sim.saida;
  rtl::TDateTime& agora = sim.agora;
  TOrvoIntegrador& integ = *sim.integ;
  std::unique_ptr<IntegratorStandIn>& simulado = sim.simulado;
  std::vector<std::string> log;
};

TEST_F(Integrador, OneExchangeWritesTheCommandAtOnceAndTakesOnlyItsOwnAnswer) {
  WriteFileBytes(saida / "outra.xml", IntegratorAnswer("99", "<Resposta><retorno>x</retorno></Resposta>"));
  WriteFileBytes(saida / "lixo.xml", "sem identificador");
  const std::string final = (entrada / "hnfeautorizacaolote-20240305101112-4321.xml").string();
  const std::string temporario = (entrada / "hnfeautorizacaolote-20240305101112-4321.tmp").string();
  std::string antesDeRenomear;
  integ.OnGravarLog = [&](const std::string& linha, bool&) {
    log.push_back(linha);
    // Just before the rename the final name does not exist and the temporary file is whole.
    if (linha.starts_with("Renomeando arquivo: "))
      antesDeRenomear = (fs::exists(final) ? "final existe; " : "") + ReadFileBytes(temporario);
  };
  integ.Parametros.SetValues("dados", "PGE+");
  Iniciar();

  EXPECT_EQ(integ.Enviar(), "a|b|c");

  const std::string comando =
      "<Integrador><Identificador><Valor>4321</Valor></Identificador><Componente Nome=\"NFe\">"
      "<Metodo Nome=\"HNFeAutorizacaoLote\"><Parametros>"
      "<Parametro><Nome>numeroSessao</Nome><Valor>4321</Valor></Parametro>"
      "<Parametro><Nome>dados</Nome><Valor>PGE+</Valor></Parametro>"
      "</Parametros></Metodo></Componente></Integrador>";
  EXPECT_EQ(antesDeRenomear, comando);
  auto recebidos = simulado->Received();
  ASSERT_EQ(recebidos.size(), 1u);
  EXPECT_EQ(recebidos[0].first, "hnfeautorizacaolote-20240305101112-4321.xml");
  EXPECT_EQ(recebidos[0].second, comando);
  EXPECT_EQ(simulado->Incomplete(), 0);
  EXPECT_EQ(integ.Respostas().Text(), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(integ.NumeroSessao(), 4321);
  EXPECT_FALSE(integ.ErroTimeout());
  EXPECT_EQ(integ.UltimaResposta(), IntegratorAnswer("4321", "<Resposta><retorno>a|b|c</retorno></Resposta>"));
  EXPECT_EQ(integ.ComandoIntegrador().IntegradorResposta().Codigo, "AP");
  // Its answer is gone; other sessions' answers and other files stay as they were.
  EXPECT_EQ(Arquivos(saida), (std::vector<std::string>{"lixo.xml", "outra.xml"}));
  EXPECT_EQ(ReadFileBytes(saida / "outra.xml"), IntegratorAnswer("99", "<Resposta><retorno>x</retorno></Resposta>"));
  EXPECT_TRUE(Arquivos(entrada).empty());
  EXPECT_EQ(Linhas("Criando arquivo: " + temporario), 1);
  EXPECT_EQ(Linhas("Renomeando arquivo: " + temporario + " para: " + final), 1);
  EXPECT_EQ(Linhas("Sessão: 4321, Dados: " + comando), 1);
  EXPECT_EQ(Linhas("RespostaIntegrador: "), 1);
  EXPECT_EQ(Linhas("Apagando arquivo"), 0);
}

TEST_F(Integrador, ALateAnswerIsAwaitedWithoutSendingAgain) {
  Iniciar({.ignore = 0, .delay = 80, .answer = {}});
  EXPECT_EQ(integ.Enviar(), "a|b|c");
  EXPECT_EQ(simulado->Received().size(), 1u);
  EXPECT_EQ(Linhas("Apagando arquivo não processado: "), 0);
  EXPECT_GT(agora, rtl::IncSecond(kInicio, 5));
}

// A command not taken within 5 seconds is deleted and written again under a name with the time;
// the answer to the new file still ends the wait.
TEST_F(Integrador, ACommandNotTakenIsWrittenAgainAndItsAnswerStillMatches) {
  Iniciar({.ignore = 1, .delay = 0, .answer = {}});
  EXPECT_EQ(integ.Enviar(), "a|b|c");
  EXPECT_EQ(simulado->Ignored(), (std::vector<std::string>{"hnfeautorizacaolote-20240305101112-4321.xml"}));
  auto recebidos = simulado->Received();
  ASSERT_EQ(recebidos.size(), 1u);
  EXPECT_EQ(recebidos[0].first, "hnfeautorizacaolote-20240305101112-4321-101117.xml");
  EXPECT_EQ(Linhas("Apagando arquivo não processado: " +
                   (entrada / "hnfeautorizacaolote-20240305101112-4321.xml").string()), 1);
  EXPECT_TRUE(Arquivos(entrada).empty());
}

// A silent integrator gets the command again every 5 seconds until the deadline, which is never
// under 25 seconds; then the last command is deleted and the exchange fails.
TEST_F(Integrador, ASilentIntegratorGetsTheResendsAndThenTheDeadline) {
  struct {
    int32_t timeout;
    int segundos;
  } casos[] = {{10, 25}, {60, 60}};
  for (const auto& c : casos) {
    agora = kInicio;
    log.clear();
    Iniciar({.ignore = -1, .delay = 0, .answer = {}});
    integ.SetTimeout(c.timeout);
    EXPECT_EQ(ExceptionMessage([&] { integ.Enviar(); }), "Sem Resposta do Integrador") << c.timeout;
    EXPECT_TRUE(integ.ErroTimeout());
    EXPECT_GT(agora, rtl::IncSecond(kInicio, c.segundos)) << c.timeout;
    EXPECT_LT(agora, rtl::IncMilliSecond(kInicio, c.segundos * 1000 + 400)) << c.timeout;
    const auto ignorados = simulado->Ignored();
    ASSERT_GE(ignorados.size(), 3u);
    EXPECT_EQ(ignorados[0], "hnfeautorizacaolote-20240305101112-4321.xml");
    EXPECT_EQ(ignorados[1], "hnfeautorizacaolote-20240305101112-4321-101117.xml");
    EXPECT_EQ(ignorados[2], "hnfeautorizacaolote-20240305101112-4321-101122.xml");
    // The command written again after the last pause is deleted at once; the integrator may
    // or may not have glimpsed it.
    EXPECT_GE(static_cast<int>(ignorados.size()), c.segundos / 5) << c.timeout;
    EXPECT_LE(static_cast<int>(ignorados.size()), c.segundos / 5 + 1) << c.timeout;
    EXPECT_EQ(Linhas("Apagando arquivo não processado: "), c.segundos / 5) << c.timeout;
    EXPECT_EQ(Linhas("Apagando arquivo: "), 1);
    EXPECT_EQ(log.back(), "EComandoIntegradorException: Sem Resposta do Integrador");
    EXPECT_TRUE(Arquivos(entrada).empty());
    EXPECT_EQ(simulado->Incomplete(), 0);
    simulado.reset();
  }
}

// A stop of the program ends the wait for an integrator that never answers at once, on the
// host's own clock, not at the deadline (25 s at least): the command it did not take is deleted,
// and one asked for while the stop stands is never written.
TEST(IntegradorNaParada, TheStopEndsTheWaitAndLeavesNoCommandBehind) {
  using Clock = std::chrono::steady_clock;
  struct {
    std::chrono::milliseconds depois;
    const char* mensagem;
  } casos[] = {
      {std::chrono::milliseconds(300),
       "Espera pela resposta do Integrador interrompida: o monitor está sendo encerrado"},
      {std::chrono::milliseconds(0), "Comando não enviado ao Integrador: o monitor está sendo encerrado"},
  };
  for (const auto& c : casos) {
    orvo::testing::TempDir dir;
    fs::create_directories(dir / "Input");
    fs::create_directories(dir / "Output");
    TOrvoIntegrador integ;
    std::vector<std::string> log;
    integ.OnGravarLog = [&](const std::string& linha, bool& tratado) {
      log.push_back(linha);
      tratado = true;
    };
    integ.SetPastaInput((dir / "Input").string());
    integ.SetPastaOutput((dir / "Output").string());
    integ.NomeComponente = "MF-e";
    integ.NomeMetodo = "ConsultarMFe";
    orvo::testing::PedidoDeParada parada(c.depois);
    ASSERT_TRUE(parada.Valido());
    const Clock::time_point inicio = Clock::now();
    EXPECT_EQ(ExceptionMessage([&] { integ.Enviar(); }), c.mensagem);
    EXPECT_LT(Clock::now() - inicio, std::chrono::seconds(2)) << c.mensagem;
    EXPECT_FALSE(integ.ErroTimeout());
    EXPECT_TRUE(fs::is_empty(dir / "Input")) << c.mensagem;
    EXPECT_EQ(log.back(), std::string("EComandoIntegradorException: ") + c.mensagem);
  }
}

// What Enviar returns from the answer's parts.
TEST_F(Integrador, TheAnswerGivesItsPayloadOrItsError) {
  struct {
    std::string corpo;
    std::string codigo;
    std::string esperado;  // result, or the error after "erro: "
    int campos;
  } casos[] = {
      {"<Resposta><retorno>1|2</retorno></Resposta>", "AP", "1|2", 2},
      {"<Resposta>texto da resposta</Resposta>", "AP", "texto da resposta", 1},
      {"<Resposta><retorno>\\\"x|y</retorno></Resposta>", "AP", "x|y", 2},
      {"<Resposta><retorno>1|2</retorno></Resposta>", "EE", "", 0},  // the whole answer
      {"<Erro><Valor>Falha na comunicação</Valor></Erro>", "AP",
       "erro: <Erro><Valor>Falha na comunicação</Valor></Erro>", 0},
      {"<Outro>z</Outro>", "AP", "", 0},  // the whole answer
  };
  for (const auto& c : casos) {
    const std::string inteira = IntegratorAnswer("4321", c.corpo, c.codigo);
    Iniciar({.ignore = 0, .delay = 0, .answer = [&](const std::string&) { return inteira; }});
    std::string resultado;
    const std::string erro = ExceptionMessage([&] { resultado = integ.Enviar(false); });
    if (c.esperado.starts_with("erro: ")) {
      EXPECT_EQ(erro, c.esperado.substr(6)) << c.corpo;
      EXPECT_EQ(integ.ErroResposta(), c.esperado.substr(6)) << c.corpo;
      EXPECT_EQ(log.back(), "EIntegradorException: " + c.esperado.substr(6));
    } else if (c.esperado.empty()) {
      EXPECT_EQ(resultado, inteira) << c.corpo;
    } else {
      EXPECT_EQ(resultado, c.esperado) << c.corpo;
      EXPECT_EQ(integ.Respostas().Count(), c.campos) << c.corpo;
    }
    simulado.reset();
  }
}

TEST_F(Integrador, WithoutAMethodNothingIsWritten) {
  integ.NomeMetodo.clear();
  EXPECT_EQ(ExceptionMessage([&] { integ.Enviar(); }), "NomeMetodo não definido");
  EXPECT_EQ(log.back(), "EIntegradorException: NomeMetodo não definido");
  EXPECT_TRUE(Arquivos(entrada).empty());
}

TEST_F(Integrador, MethodNamesAndSessionNumbers) {
  integ.SetNomeMetodo("NFeAutorizacaoLote", true);
  EXPECT_EQ(integ.NomeMetodo, "HNFeAutorizacaoLote");
  integ.SetNomeMetodo("NFeAutorizacaoLote", false);
  EXPECT_EQ(integ.NomeMetodo, "NFeAutorizacaoLote");

  integ.OnGetNumeroSessao = [](int32_t& n) { n = 0; };  // 0 keeps the drawn number
  for (int i = 0; i < 50; ++i) {
    const int32_t n = integ.GerarNumeroSessao();
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 999998);
    EXPECT_EQ(integ.NumeroSessao(), n);
  }
  integ.OnGetNumeroSessao = [](int32_t& n) { n = 77; };
  EXPECT_EQ(integ.GerarNumeroSessao(), 77);
  integ.Clear();
  EXPECT_EQ(integ.NumeroSessao(), 0);
  EXPECT_EQ(integ.NomeMetodo, "");
  EXPECT_EQ(integ.NomeComponente, "");
}

TEST_F(Integrador, AnEarlierSessionIsAskedForWithoutAnAddedSessionParameter) {
  Iniciar();
  integ.Parametros.SetValues("velho", "1");
  EXPECT_EQ(integ.ConsultarNumeroSessaoIntegrador(1234), "a|b|c");
  EXPECT_EQ(simulado->Received().at(0).second,
            "<Integrador><Identificador><Valor>4321</Valor></Identificador>"
            "<Componente Nome=\"ConsultaNumeroSessao\"><Metodo Nome=\"numeroSessao\"><Parametros>"
            "<Parametro><Nome>numeroSessao</Nome><Valor>1234</Valor></Parametro>"
            "</Parametros></Metodo></Componente></Integrador>");
  EXPECT_EQ(log.front(), "ConsultarNumeroSessaoIntegrador( 1234 )");
}

// A value holding a CDATA section goes as it is; any other value is escaped.
TEST_F(Integrador, ParameterValuesAreEscapedUnlessTheyHoldCData) {
  Iniciar();
  integ.Parametros.SetValues("a", "<![CDATA[<x/>]]>");
  integ.Parametros.SetValues("b", "1 < 2");
  integ.Enviar(false);
  const std::string comando = simulado->Received().at(0).second;
  EXPECT_NE(comando.find("<Nome>a</Nome><Valor><![CDATA[<x/>]]></Valor>"), std::string::npos) << comando;
  EXPECT_NE(comando.find("<Nome>b</Nome><Valor>1 &lt; 2</Valor>"), std::string::npos) << comando;
}

TEST_F(Integrador, BackupFolderKeepsEveryCommandAndAnswer) {
  integ.SetPastaBackup((dir / "copias").string());
  Iniciar();
  integ.Enviar(false);
  const fs::path dia = dir / "copias" / "20240305";
  EXPECT_EQ(Arquivos(dia), (std::vector<std::string>{"HNFeAutorizacaoLote-20240305101112-resposta-4321.xml",
                                                     "hnfeautorizacaolote-20240305101112-4321.xml"}));
  EXPECT_EQ(ReadFileBytes(dia / "hnfeautorizacaolote-20240305101112-4321.xml"), simulado->Received().at(0).second);
  EXPECT_EQ(ReadFileBytes(dia / "HNFeAutorizacaoLote-20240305101112-resposta-4321.xml"), integ.UltimaResposta());
}

TEST_F(Integrador, LogFileGetsTheLinesTheHandlerLeaves) {
  integ.ArqLOG = (dir / "integrador.log").string();
  integ.OnGravarLog = [](const std::string& linha, bool& tratado) { tratado = linha == "tratada"; };
  integ.DoLog("tratada");
  integ.DoLog("Sessão: 1");
  const std::string texto = ReadFileBytes(dir / "integrador.log");
  EXPECT_TRUE(std::regex_match(texto, std::regex("\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d\\d\\d - Sessão: 1\r\n")))
      << texto;
}

TEST_F(Integrador, VFPeOperationsSendTheirRequestAndReadTheAnswer) {
  Iniciar({.ignore = 0, .delay = 0, .answer = [](const std::string& c) {
             return IntegratorAnswer(IntegratorSession(c), "<Resposta><IDPagamento>2042</IDPagamento>"
                                        "<StatusPagamento>Enviado</StatusPagamento><retorno>99</retorno></Resposta>");
           }});
  TEnviarPagamento pagamento;
  pagamento.ChaveAcessoValidador = "K";
  pagamento.ValorTotalVenda = 10;
  auto rp = integ.EnviarPagamento(pagamento);
  EXPECT_EQ(pagamento.Identificador, 4321);
  EXPECT_EQ(rp->IDPagamento, 2042);
  EXPECT_EQ(rp->StatusPagamento, "Enviado");
  EXPECT_EQ(rp->IntegradorResposta.Identificador, 4321);
  EXPECT_EQ(rp->XML(), integ.UltimaResposta());
  EXPECT_EQ(Linhas("EnviarPagamento( " + pagamento.AsXMLString() + " )"), 1);

  TStatusPagamento status;
  EXPECT_EQ(integ.EnviarStatusPagamento(status)->Retorno, "99");
  TVerificarStatusValidador verificar;
  EXPECT_EQ(integ.VerificarStatusValidador(verificar)->Retorno, "99");
  TRespostaFiscal fiscal;
  EXPECT_EQ(integ.RespostaFiscal(fiscal)->IdRespostaFiscal, "99");

  std::vector<std::string> nomes;
  for (const auto& r : simulado->Received()) nomes.push_back(r.first);
  EXPECT_EQ(nomes, (std::vector<std::string>{"enviarpagamento-4321.xml", "enviarstatuspagamento-4321.xml",
                                             "verificarstatusvalidador-4321.xml", "respostafiscal-4321.xml"}));
}

// ---- The fiscal component through the integrator -------------------------------------------

class TServicoIntegrador : public TDFeWebService {
 public:
  using TDFeWebService::TDFeWebService;

 protected:
  std::string NomeDaClasse() const override { return "TServicoIntegrador"; }
  void DefinirURL() override {
    FPURL = "https://sefaz.test/ws";
    FPVersaoServico = "4.00";
  }
  void DefinirServicoEAction() override {
    FPServico = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4";
    FPSoapAction = "*";
  }
  void DefinirDadosMsg() override { FPDadosMsg = "<enviNFe versao=\"4.00\"/>"; }
  void ParametrizarIntegrador() override {
    TDFeWebService::ParametrizarIntegrador();
    FPDFeOwner->Integrador()->NomeComponente = "NFCe";
    FPDFeOwner->Integrador()->SetNomeMetodo("NFeAutorizacaoLote", true);
  }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>4.00</versaoDados>"; }
  bool TratarResposta() override {
    FPRetWS = FPRetornoWS;
    return !FPRetWS.empty();
  }
};

class ServicoPeloIntegrador : public Integrador {
 protected:
  void SetUp() override {
    Integrador::SetUp();
    dfe.SetIntegrador(&integ);
    dfe.OnGerarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
  }
  // The stand-in answers with the given "|" fields.
  void Responder(const std::string& campos) {
    Iniciar({.ignore = 0, .delay = 0, .answer = [campos](const std::string& c) {
               return IntegratorAnswer(IntegratorSession(c), "<Resposta><retorno>" + campos + "</retorno></Resposta>");
             }});
  }
  TOrvoDFe dfe;
  TServicoIntegrador servico{&dfe};
};

TEST_F(ServicoPeloIntegrador, ExecutarSendsTheEnvelopeInBase64AndTakesTheSeventhField) {
  const std::string retorno = "<retEnviNFe><cStat>103</cStat></retEnviNFe>";
  Responder("1|2|Lote recebido|4|5|6|" + EncodeBase64(retorno));
  integ.Parametros.SetValues("deUmPedidoAnterior", "x");

  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(servico.RetornoWS(), retorno);

  const std::string comando = simulado->Received().at(0).second;
  static const std::regex re(
      "<Parametros><Parametro><Nome>numeroSessao</Nome><Valor>4321</Valor></Parametro>"
      "<Parametro><Nome>versaoDados</Nome><Valor>4.00</Valor></Parametro>"
      "<Parametro><Nome>cUF</Nome><Valor>35</Valor></Parametro>"
      "<Parametro><Nome>dados</Nome><Valor>([^<]*)</Valor></Parametro></Parametros>");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(comando, m, re)) << comando;
  EXPECT_EQ(DecodeBase64(m[1].str()), servico.EnvelopeSoap());
  EXPECT_NE(comando.find("<Componente Nome=\"NFCe\"><Metodo Nome=\"HNFeAutorizacaoLote\">"), std::string::npos);
}

TEST_F(ServicoPeloIntegrador, AReplyThatIsNotBase64IsTakenAsItIs) {
  Responder("1|2|3|4|5|6|resposta simples");
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(servico.RetornoWS(), "resposta simples");
}

TEST_F(ServicoPeloIntegrador, ShortAnswersAreErrors) {
  struct {
    std::string campos;
    std::string erro;
  } casos[] = {{"1|2", "Resposta do Integrador inválida"},
               {"1|2|Rejeição: Certificado inválido|4|5|6", "Rejeição: Certificado inválido"}};
  for (const auto& c : casos) {
    Responder(c.campos);
    log.clear();
    EXPECT_EQ(ExceptionMessage([&] { servico.Executar(); }), c.erro) << c.campos;
    EXPECT_EQ(Linhas("ERRO: " + c.erro), 1) << c.campos;
    simulado.reset();
  }
}

TEST_F(ServicoPeloIntegrador, TheLinkGoesWithTheIntegrator) {
  auto outro = std::make_unique<TOrvoIntegrador>();
  dfe.SetIntegrador(outro.get());
  outro.reset();
  EXPECT_EQ(dfe.Integrador(), nullptr);
  // Unlinked, the integrator no longer tells this component anything.
  {
    TOrvoIntegrador terceiro;
    dfe.SetIntegrador(&terceiro);
    dfe.SetIntegrador(&integ);
  }
  EXPECT_EQ(dfe.Integrador(), &integ);
  // A component that goes first leaves no reference behind.
  {
    TOrvoDFe temporario;
    temporario.SetIntegrador(&integ);
  }
}

}  // namespace
}  // namespace orvo::dfe
