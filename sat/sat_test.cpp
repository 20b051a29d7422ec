// The SAT component against the SAT library of the tests: initialisation, the command framing
// with its session check and the recovery of a lost session, every device operation with its
// log lines, saved files and decoded documents.
#include "sat/sat.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/net/mail.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "sat/cfe_teste.h"
#include "tests/support/sat_stub/sat_stub_cliente.h"
#include "tests/support/test_support.h"

namespace orvo::sat {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::SatStub;
using orvo::testing::TempDir;

constexpr const char* kChave = "35240511222333000181590009000040190000127";
constexpr const char* kChaveCancelamento = "35240511222333000181590009000040200000138";

// The CF-e a device returns for the sale of the tests, in Base64.
std::string CFeDoAparelhoBase64() {
  TCFe cfe;
  teste::PreencherVenda(cfe);
  return foundation::EncodeBase64(cfe.GerarXML(false));
}

// The cancellation a device returns for that sale, in Base64.
std::string CFeCancDoAparelhoBase64() {
  TCFeCanc canc;
  canc.infCFe.versao = 0.08;
  canc.infCFe.ID = std::string("CFe") + kChaveCancelamento;
  canc.infCFe.chCanc = std::string("CFe") + kChave;
  canc.infCFe.SetdEmi(rtl::EncodeDate(2024, 5, 3));
  canc.ide.cUF = 35;
  canc.ide.modelo = 59;
  canc.ide.nserieSAT = 900004019;
  canc.ide.SetdEmi(rtl::EncodeDate(2024, 5, 3));
  canc.ide.CNPJ = "16716114000172";
  canc.ide.signAC = "assinatura";
  canc.ide.numeroCaixa = 12;
  canc.Emit.CNPJ = "11222333000181";
  canc.Emit.xNome = "Mercado Exemplo";
  canc.Total.vCFe = 196.39;
  return foundation::EncodeBase64(canc.GerarXML(false));
}

// A status reply (after "<session>|"): 28 fields with the last CF-e in memory, else 27.
std::string Status(bool comListaFinal, const std::string& versaoLayout = "00.08") {
  std::string r = "10000|Resposta com Sucesso|0||900004019|IPFIX|192.168.0.10|00:11:22:33:44:55|"
                  "255.255.255.0|192.168.0.1|8.8.8.8|8.8.4.4|NAO_CONECTADO|medio|2 GB|100 MB|20240503143015|"
                  "01.00.00|" + versaoLayout + "|CFe111|CFe001|";
  if (comListaFinal) r += "CFe222|";
  return r + "20240503143000|20240503142000|20230101090000|20280101090000|2";
}

// A component on the library of the tests, its folders in a temporary folder, its clock
// pinned, its sessions chosen by the test and its log lines collected.
class ComponenteSAT : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio_ = rtl::SetLocalClock([] { return rtl::EncodeDate(2025, 1, 31) + rtl::EncodeTime(10, 0, 0, 0); });
    Configurar(sat_);
  }

  // Model, library, codes, sessions, log and folders; initialised, with an empty log and journal.
  void Configurar(TOrvoSAT& sat) {
    sat.SetModelo(TOrvoSATModelo::satDinamico_cdecl);
    sat.SetNomeDLL(stub_.Caminho());
    sat.OnGetcodigoDeAtivacao = [](std::string& chave) { chave = "12345678"; };
    sat.OnGetsignAC = [](std::string& chave) { chave = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"; };
    sessoes_ = {123456, 200000, 300000, 400000, 500000};
    sat.OnGetNumeroSessao = [this](int32_t& sessao) {
      if (sessoes_.empty()) return;
      sessao = sessoes_.front();
      sessoes_.pop_front();
    };
    sat.OnGravarLog = [this](const std::string& linha, bool&) { log_.push_back(linha); };
    sat.ConfigArquivos().PastaPrograma = dir_.path().string();
    sat.Inicializar();
    log_.clear();
    stub_.Limpar();
  }
  void TearDown() override { rtl::SetLocalClock(relogio_); }

  std::string Pasta(const char* nome) const { return (dir_.path() / nome).string(); }
  bool NoLog(const std::string& linha) const {
    for (const std::string& l : log_)
      if (l == linha) return true;
    return false;
  }

  TempDir dir_;
  SatStub stub_;
  TOrvoSAT sat_;
  std::deque<int32_t> sessoes_;
  std::vector<std::string> log_;
  rtl::TLocalClock relogio_;
};

TEST_F(ComponenteSAT, SaleSendsTheDataLoadsTheDevicesCFeAndSavesBoth) {
  sat_.ConfigArquivos().SalvarCFe = true;
  sat_.ConfigArquivos().SalvarEnvio = true;
  sat_.InicializaCFe();
  EXPECT_EQ(sat_.CFe().ide.modelo, 59);
  EXPECT_EQ(sat_.CFe().ide.signAC, "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
  EXPECT_EQ(sat_.CFe().infCFe.versaoDadosEnt.ToDouble(), 0.07);
  EXPECT_EQ(sat_.CFe().Emit.cRegTrib, dfe::TRegTrib::RTSimplesNacional);
  teste::PreencherVenda(sat_.CFe());
  const std::string dados = sat_.CFe().GerarXML(true);
  const std::string reply = "06000|0000|Emitido com sucesso + conteudo notas.|0||" + CFeDoAparelhoBase64() +
                            "|20240503143015|CFe" + kChave + "|196,39|";
  stub_.Responder("EnviarDadosVenda", reply);

  const std::string resposta = sat_.EnviarDadosVenda();

  EXPECT_EQ(resposta, "123456|" + reply);
  EXPECT_EQ(stub_.Diario(), std::vector<std::string>{"EnviarDadosVenda|123456|12345678|" + dados});
  EXPECT_EQ(sat_.CFe().infCFe.ID, kChave);
  EXPECT_EQ(sat_.CFe().ide.nserieSAT, 900004019);
  const std::string envio = Pasta("Enviado") + "/AD20250131100000-123456-env.xml";
  const std::string cfe = Pasta("Vendas") + "/AD" + kChave + ".xml";
  EXPECT_EQ(ReadFileBytes(envio), dados);
  EXPECT_EQ(ReadFileBytes(cfe), sat_.CFe().XMLOriginal());
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "NumeroSessao: 123456 - Comando: EnviarDadosVenda( " + dados + " )",
                      "  Gravando XML Venda enviado: " + envio,
                      "  Inicio do Envio",
                      "  Tempo de Processamento: 0,000 segundos",
                      "NumeroSessao: 123456 - Resposta:123456|" + reply,
                      "  Gravando XML Venda recebido: " + cfe,
                  }));
}

TEST_F(ComponenteSAT, SaleDataAreTrimmedAndMadeToDeclareUtf8) {
  EXPECT_EQ(ExceptionMessage([&] { sat_.EnviarDadosVenda("  \r\n "); }), "Parâmetro: \"dadosVenda\" não informado");
  EXPECT_TRUE(stub_.Diario().empty());
  sat_.EnviarDadosVenda("  <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><CFe><infCFe/></CFe>\r\n");
  EXPECT_EQ(stub_.Diario(),
            std::vector<std::string>{"EnviarDadosVenda|123456|12345678|<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                     "<CFe><infCFe/></CFe>"});
}

TEST_F(ComponenteSAT, TheLogFileCarriesTheTimeOfEachLine) {
  sat_.ArqLOG = Pasta("sat.log");
  sat_.ConsultarSAT();
  bool tratar = true;
  sat_.OnGravarLog = [&](const std::string&, bool& tratado) { tratado = tratar; };
  sat_.ConsultarSAT();  // the handler took these lines: the file does not get them
  EXPECT_EQ(ReadFileBytes(Pasta("sat.log")),
            "31/01/25 10:00:00:000 - NumeroSessao: 123456 - Comando: ConsultarSAT\r\n"
            "31/01/25 10:00:00:000 - NumeroSessao: 123456 - Resposta:123456|08000|0000|SAT em operação|0|\r\n");
}

TEST_F(ComponenteSAT, SessionCheck) {
  const std::string operando = "08000|0000|SAT em operação|0|";
  struct Caso {
    const char* caso;
    bool validar;
    // The query's reply: behind the lost session (-1 none scripted), behind its own session,
    // or behind another one.
    int32_t sessaoDaConsulta;
    const char* consulta;
    const char* erro;
    std::vector<std::string> diario;
    std::vector<std::string> linhas;
  } casos[] = {
      {"option off: logged and refused, never taken as this command's reply", false, -1, "",
       "ERRO: Sessao retornada pelo SAT [999], diferente da enviada [123456].",
       {"ConsultarSAT|123456"},
       {"   ERRO: Sessao retornada pelo SAT [999], diferente da enviada [123456]."}},
      {"option on: the lost session is recovered", true, 123456, "06000|0000|Emitido|0||", "",
       {"ConsultarSAT|123456", "ConsultarNumeroSessao|200000|12345678|123456"},
       {"   ERRO: Sessao retornada pelo SAT [999], diferente da enviada [123456].",
        "NumeroSessao: 200000 - Comando: ConsultarNumeroSessao( 123456 )",
        "   Consultando Sessao [123456], tentativa: 1", "   Sessao [123456] recuperada com sucesso"}},
      {"option on: a second mismatch", true, 777, "11000|0000|Outra|0|",
       "ERRO: Sessao retornada pelo SAT [777], diferente da enviada [200000].",
       {"ConsultarSAT|123456", "ConsultarNumeroSessao|200000|12345678|123456"},
       {"   ERRO: Sessao retornada pelo SAT [777], diferente da enviada [200000]."}},
      {"option on: the device has no such session", true, 200000, "11003|0000|Sessão não existe|0|",
       "ERRO: SAT nao respondeu a sessao [123456]",
       {"ConsultarSAT|123456", "ConsultarNumeroSessao|200000|12345678|123456"},
       {"   Consultando Sessao [123456], tentativa: 1"}},
  };
  for (const Caso& c : casos) {
    TOrvoSAT sat;
    Configurar(sat);
    sat.ValidarNumeroSessaoResposta = c.validar;
    stub_.ResponderComSessao("ConsultarSAT", 999, operando);
    if (c.sessaoDaConsulta >= 0) stub_.ResponderComSessao("ConsultarNumeroSessao", c.sessaoDaConsulta, c.consulta);
    std::string resposta;
    EXPECT_EQ(ExceptionMessage([&] { resposta = sat.ConsultarSAT(); }), c.erro) << c.caso;
    EXPECT_EQ(stub_.Diario(), c.diario) << c.caso;
    for (const std::string& linha : c.linhas) EXPECT_TRUE(NoLog(linha)) << c.caso << ": " << linha;
    EXPECT_FALSE(sat.AguardandoResposta()) << c.caso;
    if (!*c.erro) {
      EXPECT_EQ(resposta, "999|" + operando) << c.caso << ": the first reply is returned";
    }
    if (c.sessaoDaConsulta == 123456) {
      EXPECT_EQ(sat.RespostaComando(), std::string("123456|") + c.consulta) << "the query's reply replaces it";
      EXPECT_EQ(sat.Resposta().codigoDeRetorno, 6000);
    }
  }
}

TEST_F(ComponenteSAT, SessionErrorsCountAgainOnlyAfterAConsistentReply) {
  sat_.ValidarNumeroSessaoResposta = true;
  stub_.ResponderComSessao("ConsultarSAT", 1, "08000|0000|Ok|0|");
  stub_.ResponderComSessao("ConsultarNumeroSessao", 2, "11000|0000|Outra|0|");
  EXPECT_EQ(ExceptionMessage([&] { sat_.ConsultarSAT(); }),
            "ERRO: Sessao retornada pelo SAT [2], diferente da enviada [200000].");
  sat_.ConsultarSAT();  // session 300000, consistent: the count starts again
  stub_.ResponderComSessao("ConsultarSAT", 1, "08000|0000|Ok|0|");
  stub_.ResponderComSessao("ConsultarNumeroSessao", 400000, "08000|0000|Ok|0|");
  EXPECT_NO_THROW(sat_.ConsultarSAT());
  EXPECT_TRUE(NoLog("   Consultando Sessao [400000], tentativa: 1"));
  EXPECT_TRUE(NoLog("   Sessao [400000] recuperada com sucesso"));
}

// A session refused leaves no count behind: the next command's mismatch is asked about again.
TEST_F(ComponenteSAT, ASessionRefusedLeavesNoCountForTheNextCommand) {
  sat_.ValidarNumeroSessaoResposta = true;
  for (const int32_t sessao : {123456, 300000}) {
    stub_.ResponderComSessao("ConsultarSAT", 1, "08000|0000|Ok|0|");
    stub_.ResponderComSessao("ConsultarNumeroSessao", 2, "11000|0000|Outra|0|");
    EXPECT_NE(ExceptionMessage([&] { sat_.ConsultarSAT(); }).find("ERRO: Sessao retornada pelo SAT [2]"),
              std::string::npos);
    EXPECT_TRUE(NoLog("   Consultando Sessao [" + std::to_string(sessao) + "], tentativa: 1")) << sessao;
  }
}

// A sale or a cancellation answered behind another session: the reply's CF-e is another sale's,
// so nothing of it is taken or saved, and the error names this session as of unknown state.
TEST_F(ComponenteSAT, ASaleOrCancellationAnsweredForAnotherSessionIsNotTaken) {
  sat_.ConfigArquivos().SalvarCFe = true;
  sat_.ConfigArquivos().SalvarCFeCanc = true;
  stub_.ResponderComSessao("EnviarDadosVenda", 77, "06000|0000|Emitido com sucesso|0||" + CFeDoAparelhoBase64() +
                                                      "|20240503143015|CFe" + kChave + "|196,39|");
  EXPECT_EQ(ExceptionMessage([&] { sat_.EnviarDadosVenda("<CFe/>"); }),
            "ERRO: Sessao retornada pelo SAT [77], diferente da enviada [123456]. Estado do CF-e desconhecido: a "
            "venda pode ter sido registrada pelo SAT; ConsultarNumeroSessao(123456) ou ConsultarUltimaSessaoFiscal "
            "informa se o CF-e foi emitido");
  EXPECT_TRUE(sat_.CFe().infCFe.ID.empty());
  EXPECT_FALSE(std::filesystem::exists(Pasta("Vendas")));

  stub_.ResponderComSessao("CancelarUltimaVenda", 77, "07000|0000|Cancelado|0||" + CFeCancDoAparelhoBase64() + "|");
  EXPECT_EQ(ExceptionMessage([&] { sat_.CancelarUltimaVenda(std::string("CFe") + kChave, "<CFeCanc/>"); }),
            "ERRO: Sessao retornada pelo SAT [77], diferente da enviada [200000]. Estado do cancelamento "
            "desconhecido: o SAT pode ter cancelado a venda; ConsultarNumeroSessao(200000) ou "
            "ConsultarUltimaSessaoFiscal informa se o cancelamento foi feito");
  EXPECT_TRUE(sat_.CFeCanc().infCFe.ID.empty());
  EXPECT_FALSE(std::filesystem::exists(Pasta("Cancelamentos")));
  EXPECT_FALSE(sat_.AguardandoResposta());
}

// The cancellation the device returns must cancel the CF-e asked for: one of another CF-e is no
// answer to this one, taken or saved.
TEST_F(ComponenteSAT, ACancellationOfAnotherCFeIsNotTaken) {
  sat_.ConfigArquivos().SalvarCFeCanc = true;
  stub_.Responder("CancelarUltimaVenda", "07000|0000|Cancelado|0||" + CFeCancDoAparelhoBase64() + "|");
  const std::string outra = "CFe35240511222333000181590009000040190000999";
  EXPECT_EQ(ExceptionMessage([&] { sat_.CancelarUltimaVenda(outra, "<CFeCanc/>"); }),
            std::string("Resposta do SAT sobre outro CF-e: o cancelamento retornado cancela o CF-e \"CFe") + kChave +
                "\", não o \"" + outra + "\"");
  EXPECT_TRUE(sat_.CFeCanc().infCFe.ID.empty());
  EXPECT_FALSE(std::filesystem::exists(Pasta("Cancelamentos")));
  // The one asked for, with or without its prefix, is taken.
  for (const std::string& chave : {std::string("CFe") + kChave, std::string(kChave)}) {
    sat_.CFeCanc().Clear();
    stub_.Responder("CancelarUltimaVenda", "07000|0000|Cancelado|0||" + CFeCancDoAparelhoBase64() + "|");
    EXPECT_NO_THROW(sat_.CancelarUltimaVenda(chave, "<CFeCanc/>")) << chave;
    EXPECT_EQ(sat_.CFeCanc().infCFe.ID, kChaveCancelamento) << chave;
  }
}

TEST_F(ComponenteSAT, LastFiscalSessionAcceptsAnySessionAndDecodesACancellation) {
  sat_.ValidarNumeroSessaoResposta = true;
  stub_.ResponderComSessao("ConsultarUltimaSessaoFiscal", 5, "07000|0000|Cancelamento|0||" + CFeCancDoAparelhoBase64());
  sat_.ConsultarUltimaSessaoFiscal();
  EXPECT_EQ(stub_.Diario(), std::vector<std::string>{"ConsultarUltimaSessaoFiscal|123456|12345678"});
  EXPECT_EQ(sat_.CFeCanc().infCFe.ID, kChaveCancelamento);
  EXPECT_FALSE(NoLog("   ERRO: Sessao retornada pelo SAT [5], diferente da enviada [123456]."));
}

TEST_F(ComponenteSAT, AFailingCallEndsTheCommandAndTheNextOneRuns) {
  int mudancas = 0;
  sat_.OnAguardandoRespostaChange = [&](TOrvoSAT& s) {
    ++mudancas;
    if (mudancas == 1) {
      EXPECT_TRUE(s.AguardandoResposta());
      // A second command while one waits for its reply.
      EXPECT_EQ(ExceptionMessage([&] { s.ConsultarSAT(); }), "SAT ocupado!\r\nAguardando resposta da sessão 123456");
    }
  };
  sat_.OnEnviarDadosVenda = [](const std::string&, std::string&) { throw EOrvoSATErro("falha do aparelho"); };
  EXPECT_EQ(ExceptionMessage([&] { sat_.EnviarDadosVenda("<CFe/>"); }), "falha do aparelho");
  EXPECT_FALSE(sat_.AguardandoResposta());
  EXPECT_EQ(mudancas, 2);
  EXPECT_TRUE(NoLog("NumeroSessao: 123456")) << "the end step ran with the empty reply";
  EXPECT_EQ(sat_.ConsultarSAT(), "200000|08000|0000|SAT em operação|0|");
}

// The request cannot be saved (its folder is a file): the command still ends, nothing is sent.
TEST_F(ComponenteSAT, ARequestThatCannotBeSavedEndsItsCommand) {
  testing::WriteFileBytes(Pasta("arquivo"), "x");
  sat_.ConfigArquivos().SalvarEnvio = true;
  sat_.ConfigArquivos().SetPastaEnvio(Pasta("arquivo"));
  EXPECT_THROW(sat_.EnviarDadosVenda("<CFe/>"), std::exception);
  EXPECT_FALSE(sat_.AguardandoResposta());
  EXPECT_TRUE(stub_.Diario().empty());
  EXPECT_EQ(sat_.ConsultarSAT().substr(0, 13), "200000|08000|");
}

TEST_F(ComponenteSAT, ALibraryWithoutTheOptionalExportFailsThatCommandOnly) {
  SatStub outro(testing::VarianteSatStub::SemConsultarUltimaSessaoFiscal);
  sat_.DesInicializar();
  sat_.SetNomeDLL(outro.Caminho());
  sat_.Inicializar();
  EXPECT_EQ(ExceptionMessage([&] { sat_.ConsultarUltimaSessaoFiscal(); }),
            "Erro ao carregar a função: ConsultarUltimaSessaoFiscal na Biblioteca: " + outro.Caminho());
  EXPECT_FALSE(sat_.AguardandoResposta());
  EXPECT_EQ(sat_.ConsultarSAT().substr(0, 13), "200000|08000|");
}

TEST_F(ComponenteSAT, AHostMayAnswerInTheDevicesPlace) {
  std::string visto;
  sat_.OnEnviarDadosVenda = [&](const std::string& dados, std::string& retorno) {
    visto = dados;
    retorno = "123456|06000|0000|Emitido|0||" + CFeDoAparelhoBase64();
  };
  std::vector<std::pair<int32_t, std::string>> sefaz;
  sat_.OnMensagemSEFAZ = [&](int32_t cod, const std::string& msg) { sefaz.emplace_back(cod, msg); };
  sat_.EnviarDadosVenda("<CFe/>");
  EXPECT_TRUE(stub_.Diario().empty());
  EXPECT_EQ(visto, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe/>");
  EXPECT_EQ(sat_.CFe().infCFe.ID, kChave);
  EXPECT_TRUE(sefaz.empty());

  sat_.OnConsultarSAT = [](std::string& retorno) { retorno = "200000|08000|0000|Em operação|123|Mensagem da SEFAZ"; };
  sat_.ConsultarSAT();
  EXPECT_EQ(sefaz, (std::vector<std::pair<int32_t, std::string>>{{123, "Mensagem da SEFAZ"}}));
  EXPECT_TRUE(stub_.Diario().empty());
}

TEST_F(ComponenteSAT, StatusFillsStatusAndNetworkFieldByField) {
  for (bool comListaFinal : {true, false}) {
    stub_.Responder("ConsultarStatusOperacional", Status(comListaFinal));
    sat_.Status().NSERIE = "velho";
    sat_.ConsultarStatusOperacional();
    const TOrvoSATStatus& s = sat_.Status();
    EXPECT_EQ(sat_.Resposta().RetornoLst.Count(), comListaFinal ? 28 : 27);
    EXPECT_EQ(s.NSERIE, "900004019");
    EXPECT_EQ(s.LAN_MAC, "00:11:22:33:44:55");
    EXPECT_EQ(s.STATUS_LAN, TOrvoSATStatusLan::lanNAO_CONECTADO);
    EXPECT_EQ(s.NIVEL_BATERIA, TOrvoSATNivelBateria::batMEDIO);
    EXPECT_EQ(s.MT_TOTAL, "2 GB");
    EXPECT_EQ(s.MT_USADA, "100 MB");
    EXPECT_EQ(s.DH_ATUAL, rtl::EncodeDate(2024, 5, 3) + rtl::EncodeTime(14, 30, 15, 0));
    EXPECT_EQ(s.VER_SB, "01.00.00");
    EXPECT_EQ(s.VER_LAYOUT, "00.08");
    EXPECT_EQ(s.ULTIMO_CFe, "CFe111");
    EXPECT_EQ(s.LISTA_INICIAL, "CFe001");
    EXPECT_EQ(s.LISTA_FINAL, comListaFinal ? "CFe222" : "");
    EXPECT_EQ(s.DH_CFe, rtl::EncodeDate(2024, 5, 3) + rtl::EncodeTime(14, 30, 0, 0));
    EXPECT_EQ(s.DH_ULTIMA, rtl::EncodeDate(2024, 5, 3) + rtl::EncodeTime(14, 20, 0, 0));
    EXPECT_EQ(s.CERT_EMISSAO, rtl::EncodeDate(2023, 1, 1) + rtl::EncodeTime(9, 0, 0, 0));
    EXPECT_EQ(s.CERT_VENCIMENTO, rtl::EncodeDate(2028, 1, 1) + rtl::EncodeTime(9, 0, 0, 0));
    EXPECT_EQ(s.ESTADO_OPERACAO, TOrvoSATEstadoOperacao::opBLOQUEIO_CONTRIBUINTE);
    EXPECT_EQ(sat_.Rede().tipoLan, TTipoLan::lanIPFIX);
    EXPECT_EQ(sat_.Rede().lanIP, "192.168.0.10");
    EXPECT_EQ(sat_.Rede().lanMask, "255.255.255.0");
    EXPECT_EQ(sat_.Rede().lanGW, "192.168.0.1");
    EXPECT_EQ(sat_.Rede().lanDNS1, "8.8.8.8");
    EXPECT_EQ(sat_.Rede().lanDNS2, "8.8.4.4");
  }
  // The operation state by its name; a reply short of fields names the operation.
  std::string porNome = Status(true);
  porNome.replace(porNome.rfind('|') + 1, std::string::npos, "bloqueio_sefaz");
  stub_.Responder("ConsultarStatusOperacional", porNome);
  sat_.ConsultarStatusOperacional();
  EXPECT_EQ(sat_.Status().ESTADO_OPERACAO, TOrvoSATEstadoOperacao::opBLOQUEIO_SEFAZ);
  stub_.Responder("ConsultarStatusOperacional", "10000|Resposta com Sucesso|0||900004019|DHCP");
  EXPECT_EQ(ExceptionMessage([&] { sat_.ConsultarStatusOperacional(); }),
            "ConsultarStatusOperacional: resposta do SAT sem o campo 27");
  EXPECT_FALSE(sat_.AguardandoResposta());
}

// A status field that is no code of its table or no moment of the calendar is an unreadable
// reply naming the field, never the table's first value (an unknown state read as unblocked) or
// no date; the status and network of before stay. A blank code leaves the cleared value.
TEST_F(ComponenteSAT, AStatusFieldThatDoesNotReadIsAnUnreadableReply) {
  const auto trocar = [](std::string texto, const std::string& de, const std::string& para) {
    const size_t p = texto.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    return p == std::string::npos ? texto : texto.replace(p, de.size(), para);
  };
  const std::string sao = Status(true);
  const struct {
    std::string resposta;
    const char* mensagem;
  } casos[] = {
      {trocar(sao, "|IPFIX|", "|WIFI|"), "o campo 7 (tipoLan) \"WIFI\" não é um código da tabela"},
      {trocar(sao, "|NAO_CONECTADO|", "|TALVEZ|"), "o campo 14 (STATUS_LAN) \"TALVEZ\" não é um código da tabela"},
      {trocar(sao, "|medio|", "|50%|"), "o campo 15 (NIVEL_BATERIA) \"50%\" não é um código da tabela"},
      {trocar(sao, "|20240503143015|", "|20240503253015|"),
       "o campo 18 (DH_ATUAL) \"20240503253015\" não é uma data válida"},
      {trocar(sao, "|20280101090000|", "|2028-01-01|"),
       "o campo 27 (CERT_VENCIMENTO) \"2028-01-01\" não é uma data válida"},
      {trocar(sao, "|20240503143000|", "|20240503|"), "o campo 24 (DH_CFe) \"20240503\" não é uma data válida"},
      {sao.substr(0, sao.size() - 1) + "9", "o campo 28 (ESTADO_OPERACAO) \"9\" não é um código da tabela"},
      {sao.substr(0, sao.size() - 1) + "LIVRE", "o campo 28 (ESTADO_OPERACAO) \"LIVRE\" não é um código da tabela"},
  };
  for (const auto& c : casos) {
    sat_.Status().NSERIE = "velho";
    sat_.Rede().lanIP = "10.0.0.1";
    stub_.Responder("ConsultarStatusOperacional", c.resposta);
    EXPECT_EQ(ExceptionMessage([&] { sat_.ConsultarStatusOperacional(); }),
              std::string("Resposta do SAT ilegível: ") + c.mensagem)
        << c.resposta;
    EXPECT_EQ(sat_.Status().NSERIE, "velho");
    EXPECT_EQ(sat_.Rede().lanIP, "10.0.0.1");
    EXPECT_FALSE(sat_.AguardandoResposta());
  }
  stub_.Responder("ConsultarStatusOperacional", trocar(trocar(sao, "|medio|", "||"), "|20240503142000|", "||"));
  sat_.ConsultarStatusOperacional();
  EXPECT_EQ(sat_.Status().NIVEL_BATERIA, TOrvoSATNivelBateria::batALTO);
  EXPECT_EQ(sat_.Status().DH_ULTIMA, 0);
  EXPECT_EQ(sat_.Status().NSERIE, "900004019");
}

TEST_F(ComponenteSAT, InitialisationAdoptsTheDevicesLayoutVersion) {
  sat_.DesInicializar();
  EXPECT_TRUE(NoLog("OrvoSAT.DesInicializado"));
  sat_.Config().infCFe_versaoDadosEnt = 0;
  stub_.Responder("ConsultarStatusOperacional", Status(true, "00.08"));
  sat_.Inicializar();
  EXPECT_EQ(sat_.Config().infCFe_versaoDadosEnt, 0.08);
  EXPECT_EQ(stub_.Diario(), std::vector<std::string>{"ConsultarStatusOperacional|123456|12345678"});

  stub_.Responder("ConsultarStatusOperacional", Status(true, "00.08"));
  EXPECT_EQ(ExceptionMessage([&] { sat_.VerificarVersaoSAT(0.09); }),
            "VerificarVersaoSAT: SAT não suporta a versão [0,09]");
  stub_.Responder("ConsultarStatusOperacional", Status(true, "00.08"));
  EXPECT_EQ(sat_.VerificarVersaoSAT(0.08), 0.08);
  stub_.Responder("ConsultarStatusOperacional", Status(true, ""));
  EXPECT_EQ(ExceptionMessage([&] { sat_.VerificarVersaoSAT(0); }), "VerificarVersaoSAT: Falha ao ler versão do SAT");
  stub_.Responder("ConsultarStatusOperacional", "10001|1999|Erro|0|");
  EXPECT_EQ(ExceptionMessage([&] { sat_.VerificarVersaoSAT(0); }),
            "VerificarVersaoSAT: Erro ao ConsultarStatusOperacional");
}

TEST_F(ComponenteSAT, LifeCycle) {
  EXPECT_EQ(ExceptionMessage([&] { sat_.SetModelo(TOrvoSATModelo::satDinamico_stdcall); }),
            "Não é possível mudar o Modelo com o SAT Inicializado");
  sat_.ConsultarStatusOperacional();
  EXPECT_FALSE(sat_.Status().NSERIE.empty());
  sat_.Rede().lanIP = "10.0.0.1";
  sat_.DesInicializar();
  sat_.DesInicializar();  // nothing more the second time
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[0], "NumeroSessao: 123456 - Comando: ConsultarStatusOperacional");
  EXPECT_EQ(log_[2], "OrvoSAT.DesInicializado");
  EXPECT_TRUE(sat_.Status().NSERIE.empty());
  EXPECT_TRUE(sat_.Resposta().RetornoStr().empty());
  EXPECT_TRUE(sat_.Rede().lanIP.empty());
  EXPECT_EQ(ExceptionMessage([&] { sat_.ConsultarSAT(); }), "OrvoSAT não foi inicializado corretamente");

  TOrvoSAT nenhum;
  EXPECT_EQ(ExceptionMessage([&] { nenhum.Inicializar(); }), "Modelo de SAT não definido");
  EXPECT_FALSE(nenhum.Inicializado());

  sat_.SetInicializado(true);
  EXPECT_TRUE(sat_.Inicializado());
  EXPECT_TRUE(NoLog("OrvoSAT.Inicializado"));

  // The e-mail component is only linked: its going clears the link.
  {
    foundation::TOrvoMail mail;
    sat_.SetMAIL(&mail);
    EXPECT_EQ(sat_.MAIL(), &mail);
  }
  EXPECT_EQ(sat_.MAIL(), nullptr);
}

TEST_F(ComponenteSAT, CancellationOfTheLastSale) {
  sat_.ConfigArquivos().SalvarEnvio = true;
  sat_.ConfigArquivos().SalvarCFeCanc = true;
  teste::PreencherVenda(sat_.CFe());
  sat_.CFe().infCFe.ID = kChave;
  const std::string reply = "07000|0000|Cupom cancelado com sucesso + conteúdo CF-eSAT cancelado.|0||" +
                            CFeCancDoAparelhoBase64() + "|20240503150102|CFe" + kChaveCancelamento + "|196,39|";
  stub_.Responder("CancelarUltimaVenda", reply);

  sat_.CancelarUltimaVenda();

  EXPECT_EQ(sat_.CFeCanc().infCFe.ID, kChaveCancelamento);
  const std::vector<std::string> diario = stub_.Diario();
  ASSERT_EQ(diario.size(), 1u);
  const std::string inicio = std::string("CancelarUltimaVenda|123456|12345678|CFe") + kChave + "|<?xml";
  EXPECT_EQ(diario[0].substr(0, inicio.size()), inicio);
  const std::string envio = Pasta("Enviado") + "/ADC" + kChave + "-env.xml";
  const std::string canc = Pasta("Cancelamentos") + "/ADC" + kChaveCancelamento + ".xml";
  EXPECT_EQ(log_[0], "  Gravando XML Cancelamento enviado: " + envio) << "saved before the command begins";
  EXPECT_TRUE(std::filesystem::exists(envio));
  EXPECT_EQ(ReadFileBytes(canc), sat_.CFeCanc().XMLOriginal());
  EXPECT_TRUE(NoLog("  Gravando XML Cancelamento recebido: " + canc));

  EXPECT_EQ(ExceptionMessage([&] { sat_.CancelarUltimaVenda("  ", "<CFeCanc/>"); }),
            "Parâmetro: \"chave\" não informado");
  EXPECT_EQ(ExceptionMessage([&] { sat_.CancelarUltimaVenda("CFe1", " "); }),
            "Parâmetro: \"dadosCancelamento\" não informado");
}

TEST_F(ComponenteSAT, EndToEndTestSendsTheDataAsGivenAndSavesTheTestCFe) {
  sat_.ConfigArquivos().SalvarEnvio = true;
  sat_.ConfigArquivos().SalvarCFe = true;
  stub_.Responder("TesteFimAFim", "09000|Emitido com sucesso|0||" + CFeDoAparelhoBase64() + "|20240503143015|CFe" +
                                       kChave + "|196,39|");
  sat_.TesteFimAFim(" <CFe/> ");
  EXPECT_EQ(stub_.Diario(), std::vector<std::string>{"TesteFimAFim|123456|12345678| <CFe/> "});
  EXPECT_EQ(log_[0], "NumeroSessao: 123456 - Comando: TesteFimAFim( <CFe/>  )");
  EXPECT_EQ(ReadFileBytes(Pasta("Enviado") + "/AD20250131100000-123456-teste-env.xml"), " <CFe/> ");
  EXPECT_EQ(sat_.CFe().infCFe.ID, kChave);
  EXPECT_TRUE(std::filesystem::exists(Pasta("Vendas") + "/AD" + kChave + "-teste.xml"));

  // Replies that lack the document name the operation.
  stub_.Responder("TesteFimAFim", "09000|Emitido|0|");
  EXPECT_EQ(ExceptionMessage([&] { sat_.TesteFimAFim(""); }), "TesteFimAFim: resposta do SAT sem o campo 6");
  stub_.Responder("EnviarDadosVenda", "06000|0000|Emitido|0|");
  EXPECT_EQ(ExceptionMessage([&] { sat_.EnviarDadosVenda("<CFe/>"); }),
            "DecodificaRetorno6000: resposta do SAT sem o campo 7");
  stub_.Responder("CancelarUltimaVenda", "07000|0000|Cancelado|0|");
  EXPECT_EQ(ExceptionMessage([&] { sat_.CancelarUltimaVenda("CFe1", "<CFeCanc/>"); }),
            "DecodificaRetorno7000: resposta do SAT sem o campo 7");
  EXPECT_FALSE(sat_.AguardandoResposta());
}

TEST_F(ComponenteSAT, ExtractedLogReachesStreamListAndFile) {
  const std::string log = "20240503|SAT|info|linha 1\r\n20240503|SAT|info|linha 2\r\n";
  for (int i = 0; i < 3; ++i) stub_.Responder("ExtrairLogs", "15000|Transferência completa|0||" + foundation::EncodeBase64(log));
  std::stringstream stream("conteudo anterior");
  sat_.ExtrairLogs(stream);
  EXPECT_EQ(stream.str(), log);
  rtl::TStringList lista;
  sat_.ExtrairLogs(lista);
  EXPECT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista[1], "20240503|SAT|info|linha 2");
  sat_.ExtrairLogs(Pasta("sat-log.txt"));
  EXPECT_EQ(ReadFileBytes(Pasta("sat-log.txt")), log);
  EXPECT_EQ(ExceptionMessage([&] { sat_.ExtrairLogs(std::string()); }), "Nome para Arquivo de Log não especificado");
}

TEST_F(ComponenteSAT, RepliesAreReadInTheConfiguredCodePage) {
  const struct {
    uint16_t pagina;
    std::string bytes;
  } casos[] = {
      {0, rtl::Utf8ToCp1252("Operação concluída")},
      {65001, "Operação concluída"},
      {850, rtl::Utf8ToCp850("Operação concluída")},
      {1252, rtl::Utf8ToCp1252("Operação concluída")},
      {1254, rtl::Utf8ToCp1252("Operação concluída")},  // Windows-1254 through the system's converters
  };
  for (const auto& c : casos) {
    sat_.Config().PaginaDeCodigo = c.pagina;
    stub_.Responder("ConsultarSAT", "08000|0000|" + c.bytes + "|0|");
    sat_.ConsultarSAT();
    EXPECT_EQ(sat_.Resposta().mensagemRetorno, "Operação concluída") << c.pagina;
  }
  sat_.Config().PaginaDeCodigo = 4242;
  EXPECT_EQ(ExceptionMessage([&] { sat_.ConsultarSAT(); }), "Página de código não suportada: 4242");
  EXPECT_FALSE(sat_.AguardandoResposta());
}

TEST_F(ComponenteSAT, SecretsNeverReachTheLog) {
  sat_.TrocarCodigoDeAtivacao("codigoVelho", 1, "codigoNovo");
  sat_.TrocarCodigoDeAtivacao("", 2, "outroNovo");
  sat_.Rede().tipoInter = TTipoInterface::infWIFI;
  sat_.Rede().codigo = "senhaWifi";
  sat_.Rede().tipoLan = TTipoLan::lanPPPoE;
  sat_.Rede().usuario = "usuario";
  sat_.Rede().senha = "senhaPPPoE";
  sat_.Rede().proxy = 1;
  sat_.Rede().proxy_senha = "senhaProxy";
  sat_.ConfigurarInterfaceDeRede();
  std::string todas;
  for (const std::string& l : log_) todas += l + "\n";
  for (const char* segredo : {"codigoVelho", "codigoNovo", "outroNovo", "senhaWifi", "senhaPPPoE", "senhaProxy"})
    EXPECT_EQ(todas.find(segredo), std::string::npos) << segredo;
  EXPECT_EQ(log_[0], "NumeroSessao: 123456 - Comando: TrocarCodigoDeAtivacao(********, 1, ******** )");
  EXPECT_EQ(log_[2], "NumeroSessao: 200000 - Comando: TrocarCodigoDeAtivacao(, 2, ******** )");
  EXPECT_NE(log_[4].find("<codigo>********</codigo>"), std::string::npos);
  EXPECT_NE(log_[4].find("<usuario>usuario</usuario>"), std::string::npos);
  const std::vector<std::string> diario = stub_.Diario();
  ASSERT_GE(diario.size(), 3u);
  EXPECT_EQ(diario[0], "TrocarCodigoDeAtivacao|123456|codigoVelho|1|codigoNovo|codigoNovo");
  EXPECT_EQ(diario[1], "TrocarCodigoDeAtivacao|200000|12345678|2|outroNovo|outroNovo");
  std::string rede;  // the indented network document spans several journal lines
  for (size_t i = 2; i < diario.size(); ++i) rede += diario[i] + "\n";
  for (const char* segredo : {"senhaWifi", "senhaPPPoE", "senhaProxy"})
    EXPECT_NE(rede.find(segredo), std::string::npos) << "the device receives " << segredo;
}

TEST_F(ComponenteSAT, OtherOperationsReachTheDeviceWithTheirArguments) {
  sat_.AtivarSAT(1, "11.222.333/0001-81", 35);
  sat_.AssociarAssinatura("16.716.114/0001-72", "assinatura");
  sat_.AtualizarSoftwareSAT();
  sat_.BloquearSAT();
  sat_.DesbloquearSAT();
  sat_.ComunicarCertificadoICPBRASIL("MIIB");
  const std::vector<std::string> diario = stub_.Diario();
  ASSERT_EQ(diario.size(), 6u);
  EXPECT_EQ(diario[0], "AtivarSAT|123456|1|12345678|11222333000181|35");
  EXPECT_EQ(diario[1], "AssociarAssinatura|200000|12345678|16716114000172|assinatura");
  EXPECT_EQ(diario[2], "AtualizarSoftwareSAT|300000|12345678");
  EXPECT_EQ(diario[3], "BloquearSAT|400000|12345678");
  EXPECT_EQ(diario[4], "DesbloquearSAT|500000|12345678");
  EXPECT_EQ(diario[5].substr(0, 30), "ComunicarCertificadoICPBRASIL|");
  EXPECT_EQ(diario[5].substr(diario[5].rfind('|')), "|MIIB");
  EXPECT_TRUE(NoLog("NumeroSessao: 123456 - Comando: AtivarSAT( 1, 11.222.333/0001-81, 35 )"));
  EXPECT_TRUE(NoLog("NumeroSessao: 200000 - Comando: AssociarAssinatura( 16.716.114/0001-72, assinatura )"));
}

TEST(TOrvoSATSessao, SessionNumbersAreDrawnBelow999999) {
  TOrvoSAT sat;
  sat.SemearNumeroSessao(7);
  for (int i = 0; i < 1000; ++i) {
    const int32_t n = sat.GerarnumeroSessao();
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 999998);
    EXPECT_EQ(sat.numeroSessao(), n);
  }
  sat.OnGetNumeroSessao = [](int32_t& n) { n = -5; };
  EXPECT_EQ(sat.GerarnumeroSessao(), -5) << "the host's number stands as given";
}

}  // namespace
}  // namespace orvo::sat
