// The library drivers against the SAT library of the tests: binding, the arguments each export
// receives, unloading, and the failures of a library that is missing or lacks an export.
#include "sat/sat_dinamico.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dfe/dfe_integrador_test_support.h"
#include "platform/net/wait_interrupt.h"
#include "sat/sat.h"
#include "sat/sat_modelos.h"
#include "tests/support/driver_harness.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"
#include "tests/support/test_support.h"

namespace orvo::sat {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::SatStub;
using orvo::testing::VarianteSatStub;

// A component whose session the test chooses (the command framing draws it otherwise).
class SatDeTeste : public TOrvoSAT {
 public:
  void DefinirSessao(int32_t ASessao) { FnumeroSessao = ASessao; }
};

// A component of the model on the library of the tests, with an activation code.
void Preparar(SatDeTeste& sat, TOrvoSATModelo modelo, const std::string& biblioteca) {
  sat.SetModelo(modelo);
  sat.SetNomeDLL(biblioteca);
  sat.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
}

TEST(TOrvoSATDinamico, EachOperationReachesItsExportWithItsArgumentsInOrder) {
  for (TOrvoSATModelo modelo : {TOrvoSATModelo::satDinamico_cdecl, TOrvoSATModelo::satDinamico_stdcall}) {
    SatStub stub;
    SatDeTeste sat;
    Preparar(sat, modelo, stub.Caminho());
    sat.SAT().Inicializar();
    sat.DefinirSessao(42);
    TOrvoSATClass& d = sat.SAT();

    const struct {
      std::function<std::string()> chamar;
      const char* diario;
    } casos[] = {
        {[&] { return d.AssociarAssinatura("11222333000181", "assinatura"); },
         "AssociarAssinatura|42|12345678|11222333000181|assinatura"},
        {[&] { return d.AtivarSAT(2, "11222333000181", 35); }, "AtivarSAT|42|2|12345678|11222333000181|35"},
        {[&] { return d.AtualizarSoftwareSAT(); }, "AtualizarSoftwareSAT|42|12345678"},
        {[&] { return d.BloquearSAT(); }, "BloquearSAT|42|12345678"},
        {[&] { return d.CancelarUltimaVenda("CFe3524", "<CFeCanc/>"); },
         "CancelarUltimaVenda|42|12345678|CFe3524|<CFeCanc/>"},
        {[&] { return d.ComunicarCertificadoICPBRASIL("MIIB"); }, "ComunicarCertificadoICPBRASIL|42|12345678|MIIB"},
        {[&] { return d.ConfigurarInterfaceDeRede("<config/>"); }, "ConfigurarInterfaceDeRede|42|12345678|<config/>"},
        {[&] { return d.ConsultarNumeroSessao(41); }, "ConsultarNumeroSessao|42|12345678|41"},
        {[&] { return d.ConsultarSAT(); }, "ConsultarSAT|42"},
        {[&] { return d.ConsultarStatusOperacional(); }, "ConsultarStatusOperacional|42|12345678"},
        {[&] { return d.DesbloquearSAT(); }, "DesbloquearSAT|42|12345678"},
        {[&] { return d.EnviarDadosVenda("<CFe/>"); }, "EnviarDadosVenda|42|12345678|<CFe/>"},
        {[&] { return d.ExtrairLogs(); }, "ExtrairLogs|42|12345678"},
        {[&] { return d.TesteFimAFim(""); }, "TesteFimAFim|42|12345678|"},
        {[&] { return d.TrocarCodigoDeAtivacao("87654321", 2, "novo1234"); },
         "TrocarCodigoDeAtivacao|42|87654321|2|novo1234|novo1234"},
        {[&] { return d.TrocarCodigoDeAtivacao("", 1, "novo1234"); },
         "TrocarCodigoDeAtivacao|42|12345678|1|novo1234|novo1234"},
        {[&] { return d.ConsultarUltimaSessaoFiscal(); }, "ConsultarUltimaSessaoFiscal|42|12345678"},
    };
    for (const auto& c : casos) {
      stub.Limpar();
      const std::string resposta = c.chamar();
      EXPECT_EQ(stub.Diario(), std::vector<std::string>{c.diario}) << sat.ModeloStr();
      EXPECT_EQ(resposta.substr(0, 3), "42|") << c.diario << ": the reply the library gave";
    }
  }
}

TEST(TOrvoSATDinamico, ARepliedNullIsAnEmptyReply) {
  SatStub stub;
  SatDeTeste sat;
  Preparar(sat, TOrvoSATModelo::satDinamico_cdecl, stub.Caminho());
  sat.SAT().Inicializar();
  stub.ResponderNulo("ConsultarSAT");
  stub.ResponderComSessao("EnviarDadosVenda", 7, "06000|0000|Emitido|0||");
  EXPECT_EQ(sat.SAT().ConsultarSAT(), "");
  EXPECT_EQ(sat.SAT().EnviarDadosVenda("<CFe/>"), "7|06000|0000|Emitido|0||");
}

TEST(TOrvoSATDinamico, DeinitialisingUnloadsTheLibraryAndInitialisingBindsItAgain) {
  const int cargas = testing::CargasDoSatStub(), descargas = testing::DescargasDoSatStub();
  ASSERT_FALSE(testing::SatStubCarregado()) << "nothing else may hold the library here";
  SatDeTeste sat;
  Preparar(sat, TOrvoSATModelo::satDinamico_cdecl, testing::CaminhoDoSatStub());
  auto& driver = dynamic_cast<TOrvoSATDinamico&>(sat.SAT());

  sat.SAT().Inicializar();
  EXPECT_TRUE(testing::SatStubCarregado());
  EXPECT_EQ(testing::CargasDoSatStub(), cargas + 1);
  for (std::size_t i = 0; i < TOrvoSATDinamico::xpQuantidade; ++i)
    EXPECT_TRUE(driver.Vinculada(TOrvoSATDinamico::TExportacao(i))) << TOrvoSATDinamico::NomesDasExportacoes[i];
  sat.SAT().Inicializar();  // bound slots are left alone: no second load
  sat.SAT().DesInicializar();
  EXPECT_FALSE(testing::SatStubCarregado()) << "sixteen exports, one library reference";
  EXPECT_EQ(testing::DescargasDoSatStub(), descargas + 1);
  EXPECT_FALSE(driver.Vinculada(TOrvoSATDinamico::xpEnviarDadosVenda));
  EXPECT_EQ(ExceptionMessage([&] { sat.SAT().ConsultarSAT(); }),
            "Erro ao carregar a função: ConsultarSAT na Biblioteca: " + testing::CaminhoDoSatStub());

  sat.SAT().Inicializar();
  EXPECT_EQ(testing::CargasDoSatStub(), cargas + 2);
  EXPECT_EQ(sat.SAT().ConsultarSAT().substr(0, 8), "0|08000|");

  // Changing the model frees the old device object, which closes its library.
  sat.SetModelo(TOrvoSATModelo::satNenhum);
  EXPECT_FALSE(testing::SatStubCarregado());
  EXPECT_EQ(testing::DescargasDoSatStub(), descargas + 2);
}

TEST(TOrvoSATDinamico, ALibraryWithoutTheOptionalExportInitialises) {
  SatStub stub(VarianteSatStub::SemConsultarUltimaSessaoFiscal);
  SatDeTeste sat;
  Preparar(sat, TOrvoSATModelo::satDinamico_stdcall, stub.Caminho());
  ASSERT_NO_THROW(sat.SAT().Inicializar());
  EXPECT_EQ(ExceptionMessage([&] { sat.SAT().ConsultarUltimaSessaoFiscal(); }),
            "Erro ao carregar a função: ConsultarUltimaSessaoFiscal na Biblioteca: " + stub.Caminho());
  EXPECT_EQ(sat.SAT().ConsultarSAT().substr(0, 8), "0|08000|");
}

TEST(TOrvoSATDinamico, InitialisationFailsForAMissingLibraryOrExport) {
  testing::TempDir dir;
  const std::string semArquivo = (dir.path() / "libsat.so").string();
  const std::string semPasta = (dir.path() / "nao" / "existe" / "libsat.so").string();
  const std::string semAssociar = testing::CaminhoDoSatStub(VarianteSatStub::SemAssociarAssinatura);
  // A text file where the library should be.
  const std::string texto = (dir.path() / "texto.so").string();
  std::ofstream(texto) << "isto nao e uma biblioteca\n";
  // The real library, in a folder anyone may write into.
  const std::filesystem::path aberta = dir.path() / "aberta";
  std::filesystem::create_directory(aberta);
  std::filesystem::permissions(aberta, std::filesystem::perms::all);
  const std::string naPastaAberta = (aberta / "libsat.so").string();
  std::filesystem::copy_file(testing::CaminhoDoSatStub(), naPastaAberta);
  const std::string prefixo = "Erro ao carregar a função: AssociarAssinatura na Biblioteca: ";
  const struct {
    std::string biblioteca, mensagem;
  } casos[] = {
      {semPasta, "Arquivo não encontrado: " + semPasta},
      {semArquivo, "Arquivo não encontrado: " + semArquivo},
      // The library did not load: the loader's or the trust check's reason follows the path.
      {"libsat_que_nao_existe.so",
       prefixo + "libsat_que_nao_existe.so (libsat_que_nao_existe.so: arquivo ou pasta não encontrado)"},
      {texto, prefixo + texto + " (" + texto + ": o arquivo não é uma biblioteca)"},
      {naPastaAberta, prefixo + naPastaAberta + " (pasta gravável por outros usuários: " + aberta.string() + ")"},
      // The library loaded but lacks the export: nothing to add.
      {semAssociar, prefixo + semAssociar},
  };
  for (const auto& c : casos) {
    SatDeTeste sat;
    Preparar(sat, TOrvoSATModelo::satDinamico_cdecl, c.biblioteca);
    EXPECT_EQ(ExceptionMessage([&] { sat.SAT().Inicializar(); }), c.mensagem);
    EXPECT_THROW(sat.SAT().Inicializar(), EOrvoSATErro);
  }
  EXPECT_FALSE(testing::SatStubCarregado(VarianteSatStub::SemAssociarAssinatura))
      << "a library whose binding failed is not kept open";
}

// A device that hangs inside its library: a component whose every log line the test keeps, on
// the library of the tests, with a short wait for each call.
class BibliotecaQueNaoResponde : public ::testing::Test {
 protected:
  void SetUp() override {
    Preparar(sat, TOrvoSATModelo::satDinamico_cdecl, stub.Caminho());
    sat.OnGravarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
    sat.Inicializar();
    Driver().TempoLimiteMs = kLimite;
  }
  TOrvoSATDinamico& Driver() { return dynamic_cast<TOrvoSATDinamico&>(sat.SAT()); }
  bool Registrou(const std::string& trecho) const {
    for (const std::string& linha : log)
      if (linha.find(trecho) != std::string::npos) return true;
    return false;
  }
  // The status query, asked until the device is no longer busy (at most 10 s); its reply.
  std::string ConsultarQuandoLivre() {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      try {
        return sat.ConsultarSAT();
      } catch (const EOrvoSATErro& e) {
        if (std::string(e.what()).rfind("SAT ocupado: ", 0) != 0 || std::chrono::steady_clock::now() > fim) throw;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  static std::chrono::milliseconds Desde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio);
  }

  static constexpr int kLimite = 300;
  SatStub stub;
  SatDeTeste sat;
  std::vector<std::string> log;
};

// The sale's command ends at the limit, its end step run, saying the CF-e's state is unknown and
// how to learn it; while the call is still inside the library every call is refused at once,
// never made (a component that binds the library again included); the late reply is logged, and
// the next call gets its own.
TEST_F(BibliotecaQueNaoResponde, TheCommandEndsAtTheLimitAndTheDeviceIsBusyUntilTheCallReturns) {
  stub.ResponderDepoisDe("EnviarDadosVenda", 1500, "06000|0000|Emitido tarde|0||");
  auto inicio = std::chrono::steady_clock::now();
  const std::string erro = ExceptionMessage([&] { sat.EnviarDadosVenda("<CFe/>"); });
  const int32_t sessao = sat.numeroSessao();
  EXPECT_GE(Desde(inicio).count(), kLimite);
  EXPECT_LT(Desde(inicio).count(), 1200) << "the call's own time is 1500 ms";
  const std::string s = std::to_string(sessao);
  EXPECT_EQ(erro, "EnviarDadosVenda da sessão " + s + ": a biblioteca do SAT não respondeu em 300 ms. "
                  "Estado do CF-e desconhecido: a venda pode ter sido registrada pelo SAT; ConsultarNumeroSessao(" +
                  s + ") ou ConsultarUltimaSessaoFiscal informa se o CF-e foi emitido");
  EXPECT_FALSE(sat.AguardandoResposta());
  EXPECT_TRUE(Registrou(erro));

  const std::string ocupado =
      "SAT ocupado: a chamada EnviarDadosVenda da sessão " + s + " à biblioteca do SAT ainda não voltou";
  inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(ExceptionMessage([&] { sat.ConsultarSAT(); }), ocupado);
  EXPECT_EQ(ExceptionMessage([&] { sat.CancelarUltimaVenda("CFe3524", "<CFeCanc/>"); }), ocupado);
  EXPECT_LT(Desde(inicio).count(), 200);
  sat.DesInicializar();
  sat.Inicializar();
  Driver().TempoLimiteMs = kLimite;
  EXPECT_EQ(ExceptionMessage([&] { sat.ConsultarSAT(); }), ocupado) << "the same library, bound again";
  EXPECT_EQ(stub.Diario().size(), 1u) << "nothing more reached the library";

  const std::string resposta = ConsultarQuandoLivre();
  EXPECT_EQ(resposta, std::to_string(sat.numeroSessao()) + "|08000|0000|SAT em operação|0|");
  EXPECT_EQ(sat.Resposta().codigoDeRetorno, 8000);
  EXPECT_TRUE(sat.CFe().infCFe.ID.empty()) << "the late sale is no CF-e of this component";
  EXPECT_TRUE(Registrou("Resposta tardia da chamada EnviarDadosVenda da sessão " + s + " descartada: " + s +
                        "|06000|0000|Emitido tarde|0||"));
}

// The calls of the device's own long work (a software update here) wait for the longer limit: one
// still at work past a sale's limit is answered when it returns, not given up on; the sale's
// limit is unchanged.
TEST_F(BibliotecaQueNaoResponde, TheDevicesLongWorkWaitsForItsOwnLongerLimit) {
  Driver().TempoLimiteLongoMs = 10000;
  EXPECT_EQ(Driver().TempoLimiteDe(TOrvoSATDinamico::xpEnviarDadosVenda), kLimite);
  stub.ResponderDepoisDe("AtualizarSoftwareSAT", 3 * kLimite, "14000|0000|Software atualizado com sucesso|0|");
  const std::string resposta = sat.AtualizarSoftwareSAT();
  EXPECT_EQ(resposta, std::to_string(sat.numeroSessao()) + "|14000|0000|Software atualizado com sucesso|0|");
  EXPECT_EQ(sat.Resposta().codigoDeRetorno, 14000);
  EXPECT_FALSE(Registrou("não respondeu"));
}

// A stop of the program ends the wait at once, whatever the limit; a call asked for while the stop
// is on is not made.
TEST_F(BibliotecaQueNaoResponde, AStopEndsTheWaitAtOnce) {
  Driver().TempoLimiteMs = 30000;
  stub.ResponderDepoisDe("CancelarUltimaVenda", 1500, "07000|0000|Cancelado tarde|0||");
  int parada[2];
  ASSERT_EQ(pipe(parada), 0);
  net::InterruptWaitsWhileReadable(parada[0]);
  const auto inicio = std::chrono::steady_clock::now();
  std::thread pedido([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    [[maybe_unused]] const ssize_t n = write(parada[1], "x", 1);
  });
  const std::string erro = ExceptionMessage([&] { sat.CancelarUltimaVenda("CFe3524", "<CFeCanc/>"); });
  const auto demora = Desde(inicio);
  pedido.join();
  const std::string s = std::to_string(sat.numeroSessao());
  const std::string naoFeita = ExceptionMessage([&] { sat.ConsultarSAT(); });
  const std::string sessaoNaoFeita = std::to_string(sat.numeroSessao());
  net::InterruptWaitsWhileReadable(-1);
  close(parada[0]);
  close(parada[1]);

  EXPECT_LT(demora.count(), 1000);
  EXPECT_EQ(erro, "Espera pela biblioteca do SAT interrompida (CancelarUltimaVenda da sessão " + s +
                      "): o monitor está sendo encerrado. Estado do cancelamento desconhecido: o SAT pode ter "
                      "cancelado a venda; ConsultarNumeroSessao(" + s +
                      ") ou ConsultarUltimaSessaoFiscal informa se o cancelamento foi feito");
  EXPECT_EQ(naoFeita, "Chamada ConsultarSAT da sessão " + sessaoNaoFeita +
                          " à biblioteca do SAT não feita: o monitor está sendo encerrado");
  EXPECT_EQ(stub.Diario().size(), 1u);
  // Once the call returned, the device takes calls again.
  const std::string resposta = ConsultarQuandoLivre();
  EXPECT_EQ(resposta, std::to_string(sat.numeroSessao()) + "|08000|0000|SAT em operação|0|");
  EXPECT_TRUE(Registrou("Resposta tardia da chamada CancelarUltimaVenda da sessão " + s + " descartada: " + s +
                        "|07000|0000|Cancelado tarde|0||"));
}

// The component freed while a call is inside the library does not wait for it; the library stays
// loaded until the call returns, then it is given back.
TEST(TOrvoSATDinamico, FreeingTheComponentDuringACallNeitherWaitsNorUnloadsTheLibraryUnderIt) {
  ASSERT_FALSE(testing::SatStubCarregado()) << "nothing else may hold the library here";
  const int descargas = testing::DescargasDoSatStub();
  auto sat = std::make_unique<SatDeTeste>();
  {
    SatStub stub;
    stub.ResponderDepoisDe("ConsultarStatusOperacional", 800, "10000|ok|0|");
    Preparar(*sat, TOrvoSATModelo::satDinamico_cdecl, stub.Caminho());
    sat->Inicializar();
  }
  dynamic_cast<TOrvoSATDinamico&>(sat->SAT()).TempoLimiteMs = 100;
  EXPECT_THROW(sat->ConsultarStatusOperacional(), EOrvoSATSemResposta);
  const auto inicio = std::chrono::steady_clock::now();
  sat.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(200));
  EXPECT_TRUE(testing::SatStubCarregado()) << "the call is still inside it";
  const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (testing::SatStubCarregado() && std::chrono::steady_clock::now() < fim)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(testing::SatStubCarregado());
  EXPECT_EQ(testing::DescargasDoSatStub(), descargas + 1);
}

// A library whose start-up code returns late: the load ends at the limit naming it; meanwhile a
// load or a call is refused at once and the library is reported still held; once it returned, what
// it loaded is given back and the next load starts afresh, as in a new process.
TEST(TOrvoSATDinamico, ALoadThatReturnsLateHoldsTheDeviceThenIsGivenBack) {
  ASSERT_FALSE(testing::SatStubCarregado()) << "nothing else may hold the library here";
  const int cargas = testing::CargasDoSatStub(), descargas = testing::DescargasDoSatStub();
  const std::string biblioteca = testing::CaminhoDoSatStub();
  ::setenv(testing::kVariavelEsperaNaCargaSatStub, "700", 1);
  SatDeTeste sat;
  Preparar(sat, TOrvoSATModelo::satDinamico_cdecl, biblioteca);
  auto& driver = dynamic_cast<TOrvoSATDinamico&>(sat.SAT());
  driver.TempoLimiteMs = 100;
  auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(ExceptionMessage([&] { sat.SAT().Inicializar(); }),
            "Carga da biblioteca do SAT " + biblioteca + ": a biblioteca do SAT não respondeu em 100 ms");
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(400));
  ::unsetenv(testing::kVariavelEsperaNaCargaSatStub);

  const std::string ocupado = "SAT ocupado: a carga da biblioteca do SAT " + biblioteca + " ainda não voltou";
  inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(ExceptionMessage([&] { sat.SAT().Inicializar(); }), ocupado);
  EXPECT_EQ(ExceptionMessage([&] { sat.SAT().ConsultarSAT(); }), ocupado);
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(100));
  EXPECT_TRUE(BibliotecaDoSATPresa());
  EXPECT_FALSE(driver.Vinculada(TOrvoSATDinamico::xpConsultarSAT));

  const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (BibliotecaDoSATPresa() && std::chrono::steady_clock::now() < fim)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(BibliotecaDoSATPresa());
  EXPECT_FALSE(testing::SatStubCarregado());
  EXPECT_EQ(testing::CargasDoSatStub(), cargas + 1);
  EXPECT_EQ(testing::DescargasDoSatStub(), descargas + 1);

  sat.SAT().Inicializar();
  EXPECT_EQ(testing::CargasDoSatStub(), cargas + 2);
  EXPECT_EQ(sat.SAT().ConsultarSAT().substr(0, 8), "0|08000|");
  EXPECT_FALSE(BibliotecaDoSATPresa());
}

// Every registered model: an operation either reaches the device (the library of the tests,
// or the MF-e through the integrator's stand-in) or says it is not implemented for the model.
class ModeloSAT : public testing::TesteDeDriver {};

TEST_P(ModeloSAT, EveryOperationReachesTheDeviceOrIsNotImplementedForTheModel) {
  SatStub stub;
  orvo::testing::IntegradorSimulado integrador;
  integrador.Iniciar({.ignore = 0, .delay = 0, .answer = [](const std::string& c) {
                        return orvo::testing::IntegratorAnswer(orvo::testing::IntegratorSession(c),
                                                               "<Resposta><retorno>7|08000|ok</retorno></Resposta>");
                      }});
  SatDeTeste sat;
  sat.SetIntegrador(integrador.integ.get());
  Preparar(sat, NomeParaModeloSAT(GetParam()), stub.Caminho());
  EXPECT_EQ(ModeloSATParaNome(sat.Modelo()), GetParam());
  bool vinculado = true;
  try {
    sat.SAT().Inicializar();
  } catch (const EOrvoSATErro& e) {
    EXPECT_EQ(e.what(), MensagemNaoImplementado("LoadDLLFunctions", sat.ModeloStr()));
    vinculado = false;
  }
  sat.DefinirSessao(7);
  TOrvoSATClass& d = sat.SAT();
  const std::vector<std::pair<const char*, std::function<std::string()>>> operacoes = {
      {"AssociarAssinatura", [&] { return d.AssociarAssinatura("1", "2"); }},
      {"AtivarSAT", [&] { return d.AtivarSAT(1, "1", 35); }},
      {"AtualizarSoftwareSAT", [&] { return d.AtualizarSoftwareSAT(); }},
      {"BloquearSAT", [&] { return d.BloquearSAT(); }},
      {"CancelarUltimaVenda", [&] { return d.CancelarUltimaVenda("1", "2"); }},
      {"ComunicarCertificadoICPBRASIL", [&] { return d.ComunicarCertificadoICPBRASIL("1"); }},
      {"ConfigurarInterfaceDeRede", [&] { return d.ConfigurarInterfaceDeRede("1"); }},
      {"ConsultarNumeroSessao", [&] { return d.ConsultarNumeroSessao(1); }},
      {"ConsultarSAT", [&] { return d.ConsultarSAT(); }},
      {"ConsultarStatusOperacional", [&] { return d.ConsultarStatusOperacional(); }},
      {"DesbloquearSAT", [&] { return d.DesbloquearSAT(); }},
      {"EnviarDadosVenda", [&] { return d.EnviarDadosVenda("1"); }},
      {"ExtrairLogs", [&] { return d.ExtrairLogs(); }},
      {"TesteFimAFim", [&] { return d.TesteFimAFim("1"); }},
      {"TrocarCodigoDeAtivacao", [&] { return d.TrocarCodigoDeAtivacao("", 1, "2"); }},
      {"ConsultarUltimaSessaoFiscal", [&] { return d.ConsultarUltimaSessaoFiscal(); }},
  };
  const bool pelaBiblioteca = sat.Modelo() != TOrvoSATModelo::mfe_Integrador_XML;
  for (const auto& [nome, chamar] : operacoes) {
    stub.Limpar();
    const size_t comandos = integrador.simulado->Received().size();
    std::string resposta;
    const std::string erro = ExceptionMessage([&] { resposta = chamar(); });
    const size_t aoIntegrador = integrador.simulado->Received().size() - comandos;
    if (vinculado && erro.empty()) {
      EXPECT_EQ(resposta.substr(0, 2), "7|") << nome;
      EXPECT_EQ(stub.Diario().size(), pelaBiblioteca ? 1u : 0u) << nome;
      EXPECT_EQ(aoIntegrador, pelaBiblioteca ? 0u : 1u) << nome;
      if (pelaBiblioteca && !stub.Diario().empty()) {
        EXPECT_EQ(stub.Diario()[0].substr(0, stub.Diario()[0].find('|')), nome);
      }
    } else {
      EXPECT_EQ(erro, MensagemNaoImplementado(nome, sat.ModeloStr())) << nome;
      EXPECT_TRUE(stub.Diario().empty()) << nome;
      EXPECT_EQ(aoIntegrador, 0u) << nome;
    }
  }
  d.DesInicializar();
}

ORVO_TESTAR_CADA_DRIVER(ModeloSAT, RegistrarModelosSAT, RegistroModelosSAT());

}  // namespace
}  // namespace orvo::sat
