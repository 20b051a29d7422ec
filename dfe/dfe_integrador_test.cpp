// The integrator client against a stand-in integrator: a thread that watches the input folder,
// takes (or, while silent, leaves) the command files and answers in the output folder. The
// client's clock is a test clock that each of its pauses moves on, and each pause waits for
// one full pass of the stand-in, so the waits take no real time and the outcome does not
// depend on the machine's speed.
#include "dfe/dfe_integrador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "dfe/dfe.h"
#include "dfe/dfe_web_service.h"
#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl_base.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

std::string Sessao(const std::string& comando) {
  std::smatch m;
  static const std::regex re("<Identificador><Valor>([0-9]+)</Valor></Identificador>");
  return std::regex_search(comando, m, re) ? m[1].str() : "";
}

// An answer carrying the session number, the integrator's code and the given body.
std::string Resposta(const std::string& sessao, const std::string& corpo, const std::string& codigo = "AP") {
  return "<Integrador><Identificador><Valor>" + sessao + "</Valor></Identificador><IntegradorResposta><Codigo>" +
         codigo + "</Codigo><Valor>Integrador</Valor></IntegradorResposta>" + corpo + "</Integrador>";
}

class IntegradorSimulado {
 public:
  struct Opcoes {
    int ignorar = 0;  // commands left in the input folder untouched; negative: all of them
    int atraso = 0;   // client pauses between taking a command and answering it
    // The answer file's text for a command; by default a "retorno" of "a|b|c".
    std::function<std::string(const std::string& comando)> responder;
  };

  IntegradorSimulado(fs::path entrada, fs::path saida, Opcoes opcoes)
      : entrada_(std::move(entrada)), saida_(std::move(saida)), opcoes_(std::move(opcoes)) {
    if (!opcoes_.responder)
      opcoes_.responder = [](const std::string& c) {
        return Resposta(Sessao(c), "<Resposta><retorno>a|b|c</retorno></Resposta>");
      };
    thread_ = std::thread([this] { Rodar(); });
  }
  ~IntegradorSimulado() {
    parar_ = true;
    thread_.join();
  }

  // One pause of the client: returns once a whole pass over the folders has run after the call.
  void AguardarPassagem() {
    std::unique_lock l(m_);
    ++pausas_;
    const int64_t alvo = passagens_ + 2;
    cv_.wait_for(l, std::chrono::seconds(10), [&] { return passagens_ >= alvo; });
  }
  std::vector<std::string> Ignorados() {
    std::lock_guard l(m_);
    return ignorados_;
  }
  // Name and text of each command taken.
  std::vector<std::pair<std::string, std::string>> Recebidos() {
    std::lock_guard l(m_);
    return recebidos_;
  }
  int Incompletos() {
    std::lock_guard l(m_);
    return incompletos_;
  }

 private:
  void Rodar() {
    while (!parar_) {
      Passagem();
      {
        std::lock_guard l(m_);
        ++passagens_;
      }
      cv_.notify_all();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  void Passagem() {
    std::vector<fs::path> arquivos;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(entrada_, ec))
      if (e.path().extension() == ".xml") arquivos.push_back(e.path());
    std::sort(arquivos.begin(), arquivos.end());
    std::lock_guard l(m_);
    for (const fs::path& arquivo : arquivos) {
      const std::string nome = arquivo.filename().string();
      if (vistos_.contains(nome)) continue;
      // The client may delete a command between the listing and the reading.
      std::string comando;
      try {
        comando = ReadFileBytes(arquivo);
      } catch (const std::exception&) {
        continue;
      }
      if (!fs::exists(arquivo)) continue;
      vistos_.insert(nome);
      if (!comando.ends_with("</Integrador>")) ++incompletos_;
      if (opcoes_.ignorar < 0 || static_cast<int>(ignorados_.size()) < opcoes_.ignorar) {
        ignorados_.push_back(nome);
        continue;
      }
      fs::remove(arquivo, ec);
      recebidos_.emplace_back(nome, comando);
      pendentes_.push_back({pausas_ + opcoes_.atraso, comando});
    }
    for (auto it = pendentes_.begin(); it != pendentes_.end();) {
      if (it->first > pausas_) {
        ++it;
        continue;
      }
      const fs::path temporario = saida_ / ("resp-" + Sessao(it->second) + ".tmp");
      WriteFileBytes(temporario, opcoes_.responder(it->second));
      fs::rename(temporario, saida_ / ("resp-" + Sessao(it->second) + ".xml"));
      it = pendentes_.erase(it);
    }
  }

  fs::path entrada_, saida_;
  Opcoes opcoes_;
  std::mutex m_;
  std::condition_variable cv_;
  int64_t passagens_ = 0;
  int64_t pausas_ = 0;
  std::set<std::string> vistos_;
  std::vector<std::string> ignorados_;
  std::vector<std::pair<std::string, std::string>> recebidos_;
  std::vector<std::pair<int64_t, std::string>> pendentes_;
  int incompletos_ = 0;
  std::atomic<bool> parar_{false};
  std::thread thread_;
};

const rtl::TDateTime kInicio = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0);

class Integrador : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(entrada);
    fs::create_directories(saida);
    integ.SetPastaInput(entrada.string());
    integ.SetPastaOutput(saida.string());
    integ.OnGetNumeroSessao = [](int32_t& n) { n = 4321; };
    integ.OnGravarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    integ.ComandoIntegrador().Espera.Agora = [this] { return agora; };
    integ.ComandoIntegrador().Espera.Dormir = [this](int ms) {
      agora = rtl::IncMilliSecond(agora, ms);
      if (simulado) simulado->AguardarPassagem();
    };
    integ.NomeComponente = "NFe";
    integ.SetNomeMetodo("NFeAutorizacaoLote", true);
  }
  void Iniciar(IntegradorSimulado::Opcoes opcoes = {}) {
    simulado = std::make_unique<IntegradorSimulado>(entrada, saida, std::move(opcoes));
  }
  std::vector<std::string> Arquivos(const fs::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }
  int Linhas(const std::string& inicio) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(inicio); }));
  }

  orvo::testing::TempDir dir;
  fs::path entrada = dir / "Input";
  fs::path saida = dir / "Output";
  rtl::TDateTime agora = kInicio;
  std::vector<std::string> log;
  TOrvoIntegrador integ;
  std::unique_ptr<IntegradorSimulado> simulado;
};

TEST_F(Integrador, OneExchangeWritesTheCommandAtOnceAndTakesOnlyItsOwnAnswer) {
  WriteFileBytes(saida / "outra.xml", Resposta("99", "<Resposta><retorno>x</retorno></Resposta>"));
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
  auto recebidos = simulado->Recebidos();
  ASSERT_EQ(recebidos.size(), 1u);
  EXPECT_EQ(recebidos[0].first, "hnfeautorizacaolote-20240305101112-4321.xml");
  EXPECT_EQ(recebidos[0].second, comando);
  EXPECT_EQ(simulado->Incompletos(), 0);
  EXPECT_EQ(integ.Respostas().Text(), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(integ.NumeroSessao(), 4321);
  EXPECT_FALSE(integ.ErroTimeout());
  EXPECT_EQ(integ.UltimaResposta(), Resposta("4321", "<Resposta><retorno>a|b|c</retorno></Resposta>"));
  EXPECT_EQ(integ.ComandoIntegrador().IntegradorResposta().Codigo, "AP");
  // Its answer is gone; other sessions' answers and other files stay as they were.
  EXPECT_EQ(Arquivos(saida), (std::vector<std::string>{"lixo.xml", "outra.xml"}));
  EXPECT_EQ(ReadFileBytes(saida / "outra.xml"), Resposta("99", "<Resposta><retorno>x</retorno></Resposta>"));
  EXPECT_TRUE(Arquivos(entrada).empty());
  EXPECT_EQ(Linhas("Criando arquivo: " + temporario), 1);
  EXPECT_EQ(Linhas("Renomeando arquivo: " + temporario + " para: " + final), 1);
  EXPECT_EQ(Linhas("Sessão: 4321, Dados: " + comando), 1);
  EXPECT_EQ(Linhas("RespostaIntegrador: "), 1);
  EXPECT_EQ(Linhas("Apagando arquivo"), 0);
}

TEST_F(Integrador, ALateAnswerIsAwaitedWithoutSendingAgain) {
  Iniciar({.ignorar = 0, .atraso = 80, .responder = {}});
  EXPECT_EQ(integ.Enviar(), "a|b|c");
  EXPECT_EQ(simulado->Recebidos().size(), 1u);
  EXPECT_EQ(Linhas("Apagando arquivo não processado: "), 0);
  EXPECT_GT(agora, rtl::IncSecond(kInicio, 5));
}

// A command not taken within 5 seconds is deleted and written again under a name with the time;
// the answer to the new file still ends the wait.
TEST_F(Integrador, ACommandNotTakenIsWrittenAgainAndItsAnswerStillMatches) {
  Iniciar({.ignorar = 1, .atraso = 0, .responder = {}});
  EXPECT_EQ(integ.Enviar(), "a|b|c");
  EXPECT_EQ(simulado->Ignorados(), (std::vector<std::string>{"hnfeautorizacaolote-20240305101112-4321.xml"}));
  auto recebidos = simulado->Recebidos();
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
    Iniciar({.ignorar = -1, .atraso = 0, .responder = {}});
    integ.SetTimeout(c.timeout);
    EXPECT_EQ(ExceptionMessage([&] { integ.Enviar(); }), "Sem Resposta do Integrador") << c.timeout;
    EXPECT_TRUE(integ.ErroTimeout());
    EXPECT_GT(agora, rtl::IncSecond(kInicio, c.segundos)) << c.timeout;
    EXPECT_LT(agora, rtl::IncMilliSecond(kInicio, c.segundos * 1000 + 400)) << c.timeout;
    const auto ignorados = simulado->Ignorados();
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
    EXPECT_EQ(simulado->Incompletos(), 0);
    simulado.reset();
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
    const std::string inteira = Resposta("4321", c.corpo, c.codigo);
    Iniciar({.ignorar = 0, .atraso = 0, .responder = [&](const std::string&) { return inteira; }});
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
  EXPECT_EQ(simulado->Recebidos().at(0).second,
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
  const std::string comando = simulado->Recebidos().at(0).second;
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
  EXPECT_EQ(ReadFileBytes(dia / "hnfeautorizacaolote-20240305101112-4321.xml"), simulado->Recebidos().at(0).second);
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
  Iniciar({.ignorar = 0, .atraso = 0, .responder = [](const std::string& c) {
             return Resposta(Sessao(c), "<Resposta><IDPagamento>2042</IDPagamento>"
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
  for (const auto& r : simulado->Recebidos()) nomes.push_back(r.first);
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
    Iniciar({.ignorar = 0, .atraso = 0, .responder = [campos](const std::string& c) {
               return Resposta(Sessao(c), "<Resposta><retorno>" + campos + "</retorno></Resposta>");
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

  const std::string comando = simulado->Recebidos().at(0).second;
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
