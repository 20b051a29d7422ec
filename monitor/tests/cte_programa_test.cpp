// The CTE commands through the monitor program: command file in, answer file out, against the
// tax-service stand-in demanding the test PKI's client certificate. Documents are sent to the
// strict CT-e homologation authority (tests/support/homologacao_cte.h, the one `make sefaz-teste`
// runs) on that stand-in, so the requests the monitor made can be read; the replies the authority
// never gives (a service out of operation, a SOAP fault, a reason in other letters, fixed times
// read in several zones) and what the event form sends (whatever the authority answers) are
// scripted on the stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "cte/conhecimentos.h"
#include "cte/cte_web_services_test_support.h"
#include "cte/orvo_cte.h"
#include "dfe/dfe_util.h"
#include "foundation/util_bytes.h"
#include "foundation/util_strings.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/homologacao_cte.h"
#include "tests/support/smtp_server.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

namespace cteteste = orvo::cte::teste;
using orvo::testing::HomologacaoCTe;
using orvo::testing::ReadFileBytes;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

// CTE.EnviarEmail loads the CT-e but mails nothing, and says so.
const std::string kSemEmail = "ERRO: Nenhum e-mail enviado: o envio do CT-e por e-mail não está disponível";

std::string Trecho(const std::string& texto, const std::string& expressao) {
  std::smatch m;
  return std::regex_search(texto, m, std::regex(expressao)) ? m[1].str() : std::string();
}

class CTePrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string servicos;
    for (const char* raiz : {"CTe", "CTeOS"}) {
      const std::string secao = std::string(raiz) + "_RN_H";
      servicos += "[" + secao + "]\r\nURL-QRCode=https://qrcode.example/" + secao + "\r\n";
      for (const char* servico : {"CTeStatusServico_4.00", "CTeRecepcaoSinc_4.00", "CTeRecepcaoOS_4.00",
                                  "CTeConsultaProtocolo_4.00", "RecepcaoEvento_4.00"}) {
        const std::string nome(servico);
        servicos += nome + "=" + sefaz.Url("/" + secao + "/" + nome.substr(0, nome.find('_'))) + "\r\n";
      }
    }
    UsarServicosDeTeste(monitor, servicos);
    monitor.Set("WebService", "UF", "RN");
    // The dates of the replies are read in the zone of Brasília.
    monitor.SetEnvironment("TZ", "America/Sao_Paulo");
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }
  void Iniciar(bool salvar = false) {
    monitor.Set("Geral", "Salvar", salvar ? "1" : "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }

  void Status(int cStat, const char* xMotivo) {
    for (const char* rota : {"/CTe_RN_H/CTeStatusServico", "/CTeOS_RN_H/CTeStatusServico"})
      sefaz.ReplySoap(rota, cteteste::RetConsStatServ("retConsStatServCTe", cStat, xMotivo, "Ambiente de testes"));
  }
  // The authority: in operation, answering each CT-e with a protocol of the reason given.
  void Autoridade(const std::string& xMotivo = "Autorizado o uso do CT-e") {
    Status(107, "Servico em Operacao");
    for (const auto& [rota, resultado, servico, raiz] :
         {std::tuple{"/CTe_RN_H/CTeRecepcaoSinc", "cteRecepcaoResult", "CTeRecepcaoSincV4", "retCTe"},
          std::tuple{"/CTeOS_RN_H/CTeRecepcaoOS", "cteRecepcaoOSResult", "CTeRecepcaoOSV4", "retCTeOS"}}) {
      sefaz.ReplyScripted(rota, {[=, resultado = std::string(resultado), servico = std::string(servico),
                                  raiz = std::string(raiz)](const RecordedRequest& r) {
                            return cteteste::RetSincrono(resultado, servico, raiz, 100, xMotivo,
                                                         cteteste::ProtCTe(cteteste::DoPedido(r), 100, xMotivo));
                          }});
    }
  }
  std::vector<RecordedRequest> Pedidos(const std::string& parte) const {
    std::vector<RecordedRequest> r;
    for (const RecordedRequest& p : sefaz.Requests())
      if (p.Path().find(parte) != std::string::npos) r.push_back(p);
    return r;
  }
  // The INI form of a CT-e of the test company, as a file in the program folder.
  std::string IniCTe(const std::string& texto = cteteste::TextoNormal()) {
    WriteFileBytes(monitor / "cte.txt", cteteste::DaEmpresa(texto));
    return (monitor / "cte.txt").string();
  }
  // A CT-e of the test company written by the CT-e writer, unsigned, as a file.
  std::string XmlCTe(const std::string& texto = cteteste::TextoNormal(), const std::string& nome = "ready-cte.xml") {
    orvo::cte::TOrvoCTe componente;
    componente.Conhecimentos().LoadFromIni(cteteste::DaEmpresa(texto));
    componente.Conhecimentos().GerarCTe();
    const std::string arquivo = (monitor / nome).string();
    WriteFileBytes(arquivo, componente.Conhecimentos().Items(0)->XMLOriginal());
    return arquivo;
  }

  TaxServiceStandIn sefaz;
  orvo::testing::MonitorProgram monitor;
};

// The strict CT-e authority on the stand-in: every service of its service list, the issuer in Rio
// Grande do Norte.
class CTeProgramaNaHomologacao : public CTePrograma {
 protected:
  void SetUp() override {
    UsarServicosDeTeste(monitor, autoridade.ListaDeServicos());
    monitor.Set("WebService", "UF", "RN");
    monitor.SetEnvironment("TZ", "America/Sao_Paulo");
  }
  // The authorisation's protocol in an answer.
  static std::string NProt(const std::string& resposta) { return Trecho(resposta, "\r\nNProt=(\\d{15})\r\n"); }

  TempDir registros;
  HomologacaoCTe autoridade{sefaz, registros.path()};
};

// The service's message runs straight into "[STATUS]" and the ten keys follow in order; out of
// operation (paused, stopped, a rejection) the same text is an error, never an "OK:". The
// authority's times are given as it wrote them, whatever the zone of the host.
TEST_F(CTePrograma, StatusInAndOutOfOperation) {
  for (const char* zona : {"America/Sao_Paulo", "Asia/Tokyo", "UTC"}) {
    monitor.SetEnvironment("TZ", zona);
    Iniciar();
    for (const auto& [cStat, xMotivo] : {std::pair{108, "Servico Paralisado Momentaneamente"},
                                         std::pair{109, "Servico Paralisado sem Previsao"},
                                         std::pair{215, "Rejeicao: Falha no schema XML"}}) {
      Status(cStat, xMotivo);
      EXPECT_EQ(Executar("CTE.StatusServico"),
                std::string("ERRO: ") + xMotivo +
                    "\r\nAmbiente de testes[STATUS]\r\nVersao=RN-CTe-4.00\r\nTpAmb=2\r\nVerAplic=RN-CTe-4.00\r\nCStat=" +
                    std::to_string(cStat) + "\r\nXMotivo=" + xMotivo +
                    "\r\nCUF=24\r\nDhRecbto=14/12/2026 10:00:00\r\nTMed=1\r\nDhRetorno=\r\nXObs=Ambiente de testes\r\n")
          << zona;
    }
    Status(107, "Servico em Operacao");
    const std::string r = Executar("CTE.StatusServico");
    const size_t status = r.find("[STATUS]");
    ASSERT_NE(status, std::string::npos) << r;
    EXPECT_EQ(r.rfind("OK: ", 0), 0u) << r;
    EXPECT_NE(r[status - 1], '\n') << r;
    EXPECT_EQ(r.substr(status),
              "[STATUS]\r\nVersao=RN-CTe-4.00\r\nTpAmb=2\r\nVerAplic=RN-CTe-4.00\r\nCStat=107\r\n"
              "XMotivo=Servico em Operacao\r\nCUF=24\r\nDhRecbto=14/12/2026 10:00:00\r\nTMed=1\r\n"
              "DhRetorno=\r\nXObs=Ambiente de testes\r\n")
        << zona;
    EXPECT_EQ(monitor.Stop(), "");
  }
}

TEST_F(CTePrograma, GeneralCommands) {
  Iniciar();
  const struct {
    const char* comando;
    const char* esperado;  // a pattern of the whole answer
  } casos[] = {
      {"CTE.Ativo", "OK: Ativo"},
      {"CTE.Versao", "ERRO: Comando não disponível, nada foi feito \\(CTE\\.versao\\)"},
      {"CTE.SetCertificado(qualquer)", "ERRO: Comando não disponível, nada foi feito \\(CTE\\.setcertificado\\)"},
      {"CTE.Hora", "OK: \\d\\d:\\d\\d:\\d\\d"},
      {"CTE.Data", "OK: \\d\\d/\\d\\d/\\d{4}"},
      {"CTE.DataHora", "OK: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"},
      {"CTE.foo(1)", "ERRO: Comando inválido \\(CTE\\.foo\\(1\\)\\)"},
      {"CTE.Restaurar", "OK: "},
      {"CTE.Ocultar", "OK: "},
      {"CTE.LerIni", "OK: "},
      {"CTE.CertificadoDataVencimento", "OK: \\d\\d/\\d\\d/\\d{4}"},
      // The closing words answer nothing (the NFE object thanks the caller).
      {"CTE.Sair", "OK: "},
      {"CTE.Fim", "OK: "},
      {"CTE.Bye", "OK: "},
  };
  for (const auto& c : casos) {
    const std::string r = Executar(c.comando);
    EXPECT_TRUE(std::regex_match(r, std::regex(c.esperado))) << c.comando << " -> " << r;
  }
  // The clock of the answer is the program's own: the time lies between before and after.
  const auto antes = std::chrono::system_clock::now();
  const std::string hora = Executar("CTE.DataHora");
  EXPECT_TRUE(std::chrono::system_clock::now() - antes < std::chrono::seconds(5)) << hora;
}

// The settings commands: refusals with their texts; what each accepted one keeps in the
// configuration file ("setmodelodf" writes nothing).
TEST_F(CTePrograma, SettingsCommands) {
  Iniciar();
  WriteFileBytes(monitor / "logo.png", "png");
  const std::string antes = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  const struct {
    std::string comando, esperado;
  } recusas[] = {
      {"CTE.SetFormaEmissao(X)", "ERRO: Parâmetro 1 (forma de emissão)=\"X\": não é um número inteiro"},
      {"CTE.SetFormaEmissao(2.5)", "ERRO: Parâmetro 1 (forma de emissão)=\"2.5\": não é um número inteiro"},
      {"CTE.SetFormaEmissao(0)", "ERRO: Forma de Emissão Inválida: 0"},
      {"CTE.SetFormaEmissao(10)", "ERRO: Forma de Emissão Inválida: 10"},
      {"CTE.SetModeloDF(58)", "ERRO: Modelo Inválido(57/67)."},
      {"CTE.SetVersaoDF(5.00)", "ERRO: Versão Inválida."},
      {"CTE.SetAmbiente(3)", "ERRO: Ambiente Inválido."},
      {"CTE.SetAmbiente(0)", "ERRO: Ambiente Inválido."},
      {"CTE.SetAmbiente(abc)", "ERRO: Parâmetro 1 (ambiente)=\"abc\": não é um número inteiro"},
      {"CTE.SetLogomarca(" + Aspas((monitor / "nao-existe.png").string()) + ")", "ERRO: Arquivo não encontrado."},
      // Accepted although the message names only 57 and 67; the file stays as it was.
      {"CTE.SetModeloDF(64)", "OK: "},
      {"CTE.SetModeloDF(57)", "OK: "},
  };
  for (const auto& c : recusas) EXPECT_EQ(Executar(c.comando), c.esperado) << c.comando;
  EXPECT_EQ(ReadFileBytes(monitor / "Vestrel_DFe.ini"), antes);

  EXPECT_EQ(Executar("CTE.SetAmbiente(2)"), "OK: ");
  EXPECT_NE(ReadFileBytes(monitor / "Vestrel_DFe.ini").find("Ambiente=1\r\n"), std::string::npos);
  EXPECT_EQ(Executar("CTE.SetLogomarca(" + Aspas((monitor / "logo.png").string()) + ")"), "OK: ");
  EXPECT_NE(ReadFileBytes(monitor / "Vestrel_DFe.ini").find((monitor / "logo.png").string()), std::string::npos);
  EXPECT_EQ(Executar("CTE.SetFormaEmissao(5)"), "OK: ");
  EXPECT_EQ(Executar("CTE.SetVersaoDF(4.00)"), "OK: ");
  // The form is kept: the file has it, and after a new load the next save writes it again.
  const auto formaSalva = [&] {
    return orvo::rtl::TMemIniFile((monitor / "Vestrel_DFe.ini").string()).ReadString("Geral", "FormaEmissao", "");
  };
  EXPECT_EQ(formaSalva(), "4");
  EXPECT_EQ(Executar("NFE.LerIni"), "OK: ");
  EXPECT_EQ(Executar("CTE.SetAmbiente(2)"), "OK: ");
  EXPECT_EQ(formaSalva(), "4");
}

// A settings command whose save is refused (a key the save does not write was spoilt by hand)
// changes nothing: the file stays as it was, the status query that follows goes to the
// homologation service as before the commands, and once the file is mended the next save writes
// the settings in force.
TEST_F(CTePrograma, SettingsCommandWhoseSaveIsRefusedChangesNothing) {
  Iniciar();
  Status(107, "Servico em Operacao");
  RecusarCadaSalvar(monitor, {"CTE.SetAmbiente(1)", "CTE.SetFormaEmissao(5)"});

  const std::string r = Executar("CTE.StatusServico");
  EXPECT_TRUE(r.starts_with("OK: ")) << r;
  const auto pedidos = Pedidos("/CTeStatusServico");
  ASSERT_EQ(pedidos.size(), 1u) << r;
  EXPECT_NE(pedidos[0].body.find("<tpAmb>2</tpAmb>"), std::string::npos) << pedidos[0].body;

  MendarSalvar(monitor);
  EXPECT_EQ(Executar("CTE.SetVersaoDF(4.00)"), "OK: ");
  const orvo::rtl::TMemIniFile salvo((monitor / "Vestrel_DFe.ini").string());
  EXPECT_EQ(salvo.ReadString("WebService", "Ambiente", ""), "1");
  EXPECT_EQ(salvo.ReadString("Geral", "FormaEmissao", ""), "0");
}

// Created from the INI form with saving off: saved under the program's "Logs" (also for the next
// create), sent, answered with the key twice when the reason says "Autorizado" and the file saved.
TEST_F(CTeProgramaNaHomologacao, CreateAndSendAnswersTheSavedFile) {
  Iniciar();
  std::string anterior;
  for (int nCT : {781, 782}) {
    const std::string r = Executar("CTE.CriarEnviarCTe(" + Aspas(IniCTe(cteteste::TextoNormal(nCT))) + ",7,0)");
    ASSERT_EQ(r.rfind("OK: ", 0), 0u) << r;
    EXPECT_NE(r.find("[ENVIO]\r\nVersao=ORVO-HOM-CTe-1.0\r\nTpAmb=2\r\nVerAplic=ORVO-HOM-CTe-1.0\r\nCStat=100\r\n"
                     "XMotivo=Autorizado o uso do CT-e\r\nCUF=24\r\n"),
              std::string::npos)
        << r;
    const std::string chave = Trecho(r, "\r\nChaveCTe=(\\d{44})\r\n");
    ASSERT_EQ(chave.size(), 44u) << r;
    size_t vezes = 0;
    for (size_t p = r.find("ChaveCTe=" + chave); p != std::string::npos; p = r.find("ChaveCTe=" + chave, p + 1)) ++vezes;
    EXPECT_EQ(vezes, 2u) << r;
    EXPECT_NE(r.find("[RETORNO]\r\n"), std::string::npos) << r;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r, m, std::regex("\\[CTE" + std::to_string(nCT) + "\\]\r\nVersao=ORVO-HOM-CTe-1.0\r\nTpAmb=2\r\n"
                         "VerAplic=ORVO-HOM-CTe-1.0\r\nCStat=100\r\nXMotivo=Autorizado o uso do CT-e\r\nCUF=24\r\n"
                         "DhRecbto=\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\r\nNProt=(\\d{15})\r\n"
                         "DigVal=[^\r]+\r\nChave=(\\d{44})\r\nArquivo=([^\r]*)\r\n$")))
        << r;
    EXPECT_GT(m.str(1), anterior) << "protocols rise";
    anterior = m.str(1);
    EXPECT_EQ(m.str(2), chave);
    EXPECT_EQ(m.str(3), (monitor / "Logs").string() + "/" + chave + "-cte.xml");
    EXPECT_TRUE(fs::exists(m.str(3))) << m.str(3);
  }
  const auto envios = Pedidos("/CTeRecepcaoSinc");
  ASSERT_EQ(envios.size(), 2u);
  EXPECT_EQ(Pedidos("/CTeStatusServico").size(), 2u);
}

// A CT-e of an issuer of the Simples Nacional: its ICMS travels as the Simples group (CST 90
// and the indicator), the strict authority checks it against the schema and authorises it, and
// the handler's INI of the saved CT-e gives the group back.
TEST_F(CTeProgramaNaHomologacao, ASimplesNacionalCTeIsAuthorisedAndReadBack) {
  Iniciar();
  std::string texto = cteteste::TextoNormal(783);
  for (const auto& [antes, depois] : {std::pair<std::string, std::string>{"\nCRT=3\n", "\nCRT=1\n"},
                                      {"[ICMS00]\nCST=00\nvBC=1500\npICMS=12\nvICMS=180\n", "[ICMSSN]\nCST=90\nindSN=1\n"}}) {
    ASSERT_NE(texto.find(antes), std::string::npos) << antes;
    texto.replace(texto.find(antes), antes.size(), depois);
  }
  const std::string r = Executar("CTE.CriarEnviarCTe(" + Aspas(IniCTe(texto)) + ",7,0)");
  ASSERT_EQ(r.rfind("OK: ", 0), 0u) << r;
  EXPECT_NE(r.find("\r\nCStat=100\r\nXMotivo=Autorizado o uso do CT-e\r\n"), std::string::npos) << r;
  const std::string arquivo = Trecho(r, "\r\nArquivo=([^\r]+)\r\n");
  ASSERT_TRUE(fs::exists(arquivo)) << r;
  const std::string xml = ReadFileBytes(arquivo);
  EXPECT_NE(xml.find("<CRT>1</CRT>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ICMS><ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN></ICMS>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<ICMS00>"), std::string::npos) << xml;
  const std::string ini = Executar("CTE.LerCTe(" + Aspas(arquivo) + ")");
  EXPECT_NE(ini.find("\r\n[ICMSSN]\r\nCST=90\r\nindSN=1\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("[ICMS00]"), std::string::npos) << ini;
}

// The key lines follow the authority's status code (100), whatever its reason's spelling.
TEST_F(CTePrograma, TheKeyLinesFollowTheStatusCodeNotTheReasonsSpelling) {
  for (const char* motivo : {"Autorizado o uso do CT-e", "autorizado o uso do CT-e", "AUTORIZADO O USO DO CT-E"}) {
    SCOPED_TRACE(motivo);
    Autoridade(motivo);
    if (!monitor.Running()) Iniciar();
    const std::string r = Executar("CTE.CriarEnviarCTe(" + Aspas(IniCTe()) + ",1)");
    EXPECT_NE(r.find("[CTE781]"), std::string::npos) << r;
    EXPECT_TRUE(std::regex_search(r, std::regex("\r\nChaveCTe=\\d{44}\r\n"))) << r;
  }
}

// A value of the form that is no value of its kind (or a code its table lacks) is refused naming
// its key before anything is sent, never read as 0, no date or the table's first value (another
// CT-e number, amount, date or taker).
TEST_F(CTePrograma, AValueOfTheFormThatDoesNotReadIsRefusedNamingItsKey) {
  Iniciar();
  const struct {
    const char* linha;  // a line of the form as it stands
    const char* troca;
    const char* erro;
  } casos[] = {
      {"nCT=781", "nCT=78a", "[ide] nCT=\"78a\": não é um número inteiro"},
      {"vTPrest=1500", "vTPrest=15OO", "[vPrest] vTPrest=\"15OO\": não é um número"},
      {"dhEmi=08/02/2021 03:00:00", "dhEmi=31/02/2021", "[ide] dhEmi=\"31/02/2021\": não é uma data válida"},
      {"toma=3", "toma=7", "[toma3] toma=\"7\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    const std::string texto = foundation::SubstituirTextoRapido(cteteste::TextoNormal(), std::string("\n") + c.linha + "\n",
                                                                std::string("\n") + c.troca + "\n");
    ASSERT_NE(texto, cteteste::TextoNormal()) << c.linha;
    EXPECT_EQ(Executar("CTE.CriarEnviarCTe(" + Aspas(IniCTe(texto)) + ",1)"), std::string("ERRO: ") + c.erro);
  }
  EXPECT_TRUE(Pedidos("/CTeRecepcaoSinc").empty());
}

TEST_F(CTePrograma, CreateStopsAtAServiceOutOfOperation) {
  Status(108, "Servico Paralisado Momentaneamente");
  Iniciar();
  const std::string r = Executar("CTE.CriarEnviarCTe(" + Aspas(IniCTe()) + ",1)");
  EXPECT_EQ(r.rfind("ERRO: ", 0), 0u) << r;
  EXPECT_TRUE(Pedidos("/CTeRecepcaoSinc").empty());
}

// A ready CT-e: signed unless the third parameter is exactly "0"; the signature verifies on its
// own (xmlsec1); sections named by the CT-e number; a CT-e OS has no receipt block.
TEST_F(CTeProgramaNaHomologacao, SendAReadyCTe) {
  Iniciar();
  const std::string xml = XmlCTe();
  const std::string r = Executar("CTE.EnviarCTe(" + Aspas(xml) + ",1)");
  ASSERT_EQ(r.rfind("OK: ", 0), 0u) << r;
  EXPECT_NE(r.find("[ENVIO]\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("[RETORNO]\r\n"), std::string::npos) << r;
  EXPECT_TRUE(std::regex_search(
      r, std::regex("\\[CTE781\\]\r\nVersao=ORVO-HOM-CTe-1.0\r\nTpAmb=2\r\nVerAplic=ORVO-HOM-CTe-1.0\r\n"
                    "CStat=100\r\nXMotivo=Autorizado o uso do CT-e\r\nCUF=24\r\nChCTe=\\d{44}\r\n"
                    "DhRecbto=\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\r\nNProt=\\d{15}\r\nDigVal=[^\r]+\r\n$")))
      << r;
  auto envios = Pedidos("/CTeRecepcaoSinc");
  ASSERT_EQ(envios.size(), 1u);
  const std::string enviado = cteteste::Dados(envios[0]);
  WriteFileBytes(monitor / "enviado.xml", enviado.substr(enviado.find("<CTe")));
  const auto v = orvo::testing::RunCommand("xmlsec1 --verify --id-attr:Id infCte --trusted-pem " +
                                               (TestPkiDir() / "ca.pem").string() + " '" +
                                               (monitor / "enviado.xml").string() + "' 2>&1",
                                           true);
  EXPECT_EQ(v.status, 0) << v.output << enviado;

  // "0" signs nothing: the authorised CT-e (written back over its file, signed) goes with its
  // own signature, which the authority verifies: it answers the duplicate, not the signature; an
  // unsigned one fails the schema and nothing leaves.
  const std::string de_novo = Executar("CTE.EnviarCTe(" + Aspas(xml) + ",1,0)");
  EXPECT_EQ(de_novo.rfind("OK: ", 0), 0u) << de_novo;
  EXPECT_NE(de_novo.find("\r\nCStat=204\r\n"), std::string::npos) << de_novo;
  envios = Pedidos("/CTeRecepcaoSinc");
  ASSERT_EQ(envios.size(), 2u);
  EXPECT_NE(cteteste::Dados(envios[1]).find("<DigestValue>"), std::string::npos);
  const std::string sem = Executar("CTE.EnviarCTe(" + Aspas(XmlCTe(cteteste::TextoNormal(), "sem-cte.xml")) + ",1,0)");
  EXPECT_EQ(sem.rfind("ERRO: Falha na validação dos dados do Conhecimento: 781", 0), 0u) << sem;
  EXPECT_NE(sem.find("Signature"), std::string::npos) << sem;
  EXPECT_EQ(Pedidos("/CTeRecepcaoSinc").size(), 2u);

  const std::string os = XmlCTe(cteteste::TextoCTeOS(), "os-cte.xml");
  EXPECT_EQ(Executar("CTE.SetModeloDF(67)"), "OK: ");
  const std::string ros = Executar("CTE.EnviarCTe(" + Aspas(os) + ")");
  EXPECT_NE(ros.find("[ENVIO]"), std::string::npos) << ros;
  EXPECT_NE(ros.find("\r\nCStat=100\r\n"), std::string::npos) << ros;
  EXPECT_EQ(ros.find("[RETORNO]"), std::string::npos) << ros;
  EXPECT_EQ(Pedidos("/CTeRecepcaoOS").size(), 1u);
  EXPECT_EQ(Executar("CTE.EnviarCTe(" + Aspas((monitor / "nao-existe.xml").string()) + ")"),
            "ERRO: Arquivo do CTe " + (monitor / "nao-existe.xml").string() + " não encontrado.");
}

// Authorised and asked to print: the DACTE goes to the printer given, once per CT-e.
TEST_F(CTeProgramaNaHomologacao, SendAndPrintOnThePrinterGiven) {
  monitor.SetQueues({"Padrao", "Fila2"});
  Iniciar();
  const auto troca = monitor.Command("CTE.EnviarCTe(" + Aspas(XmlCTe()) + ",1,,1,Fila2)");
  EXPECT_NE(Texto(troca.Answer).find("[CTE781]"), std::string::npos) << Texto(troca.Answer);
  const std::string nProt = NProt(Texto(troca.Answer));
  ASSERT_EQ(nProt.size(), 15u) << Texto(troca.Answer);
  ASSERT_EQ(troca.Jobs.size(), 1u);
  EXPECT_EQ(troca.Jobs[0].Queue, "Fila2");
  EXPECT_NE(TextoDoPdf(troca.Jobs[0].Pdf).find(nProt), std::string::npos);
  // Without the print flag nothing prints.
  EXPECT_TRUE(monitor.Command("CTE.EnviarCTe(" + Aspas(XmlCTe(cteteste::TextoNormal(782), "outro-cte.xml")) + ",1)").Jobs.empty());
}

// The cancellation event: the CNPJ of the key's digits 7 to 20 when none is given, the state
// of its first two digits, the protocol the query gave; refusals before anything is sent.
TEST_F(CTeProgramaNaHomologacao, Cancellation) {
  Iniciar();
  const std::string envio = Executar("CTE.EnviarCTe(" + Aspas(XmlCTe()) + ",1)");
  const std::string chave = Trecho(envio, "\r\nChCTe=(\\d{44})\r\n"), autorizacao = NProt(envio);
  ASSERT_EQ(chave.size(), 44u) << envio;
  const struct {
    std::string comando, esperado;
  } recusas[] = {
      {"CTE.CancelarCTe(123,Erro de digitacao)", "ERRO: Chave 123 inválida."},
      {"CTE.CancelarCTe(" + chave + ",Erro de digitacao,123)", "ERRO: CNPJ 123 inválido."},
  };
  for (const auto& c : recusas) EXPECT_EQ(Executar(c.comando), c.esperado) << c.comando;
  EXPECT_TRUE(Pedidos("/CTeRecepcaoEvento").empty());

  const std::string r = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_TRUE(std::regex_search(
      r, std::regex("^OK: Evento registrado e vinculado a CT-e\r\n\\[CANCELAMENTO\\]\r\nVersao=ORVO-HOM-CTe-1.0\r\n"
                    "TpAmb=2\r\nVerAplic=ORVO-HOM-CTe-1.0\r\nCStat=135\r\nXMotivo=Evento registrado e vinculado a CT-e\r\n"
                    "CUF=24\r\nChCTe=" + chave + "\r\nDhRecbto=\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\r\n"
                    "NProt=\\d{15}\r\ntpEvento=110111\r\nxEvento=Cancelamento\r\nnSeqEvento=1\r\nCNPJDest=\r\n"
                    "emailDest=\r\nXML=<")))
      << r;
  const auto eventos = Pedidos("/CTeRecepcaoEvento");
  ASSERT_EQ(eventos.size(), 1u);
  const std::string evento = cteteste::Dados(eventos[0]);
  EXPECT_NE(evento.find("<CNPJ>" + chave.substr(6, 14) + "</CNPJ>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<cOrgao>" + chave.substr(0, 2) + "</cOrgao>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<nProt>" + autorizacao + "</nProt>"), std::string::npos) << evento;
  EXPECT_NE(evento.find("<xJust>Erro de digitacao no valor do frete</xJust>"), std::string::npos) << evento;

  // A refused event: its reason is the answer, the cause goes to the command log.
  const auto rejeitado = monitor.Command("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_EQ(Texto(rejeitado.Answer), "ERRO: Rejeicao: CT-e ja esta cancelado na base de dados da SEFAZ");
  EXPECT_NE(Texto(rejeitado.Log).find("Cancelamento do CT-e " + chave + ": "), std::string::npos) << rejeitado.Log;

  // Another CT-e an earlier command left in the component's list does not stand in the way: the
  // cancellation goes to the authority and is answered as on a new run.
  EXPECT_EQ(Executar("CTE.EnviarEmail(," + Aspas(XmlCTe(cteteste::TextoNormal(900), "outro-cte.xml")) + ")"), kSemEmail);
  const std::string recusado = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_EQ(recusado, "ERRO: Rejeicao: CT-e ja esta cancelado na base de dados da SEFAZ") << recusado;
  EXPECT_EQ(Pedidos("/CTeRecepcaoEvento").size(), 3u);
}

// With no reply at all the cause is the answer, never an empty "ERRO: ".
TEST_F(CTePrograma, CancellationWithoutAReplyTellsTheCause) {
  const std::string chave = cteteste::Chave(57, 781);
  sefaz.ReplyScripted("/CTe_RN_H/CTeConsultaProtocolo", {[chave](const RecordedRequest&) {
                        return cteteste::RetConsSitCTe(100, "Autorizado o uso do CT-e",
                                                       cteteste::ProtCTe({chave, ""}, 100, "Autorizado o uso do CT-e"));
                      }});
  sefaz.ReplyFault("/CTe_RN_H/RecepcaoEvento", "soap:Receiver", "Servico indisponivel");
  Iniciar();
  const std::string r = Executar("CTE.CancelarCTe(" + chave + ",Erro de digitacao no valor do frete)");
  EXPECT_EQ(r.rfind("ERRO: ", 0), 0u) << r;
  EXPECT_GT(r.size(), std::string("ERRO: ").size() + 5) << r;
}

// Printing for the screen: a preview of the DACTE, no printer job, and the preview setting as
// it was for the next print.
TEST_F(CTeProgramaNaHomologacao, PrintTheDACTeAsAPreview) {
  Iniciar();
  const std::string xml = XmlCTe();
  const auto troca = monitor.Command("CTE.ImprimirDACTe(" + Aspas(xml) + ")");
  EXPECT_EQ(Texto(troca.Answer), "OK: Dacte Impresso com sucesso");
  EXPECT_TRUE(troca.Jobs.empty());
  ASSERT_EQ(troca.Previews.size(), 1u);
  const std::string dacte = TextoDoPdf(troca.Previews[0].Pdf);
  EXPECT_NE(dacte.find("781"), std::string::npos);
  EXPECT_NE(dacte.find("COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO"), std::string::npos) << dacte;
  // A name under the save folder loads too; a missing document prints nothing and is an error
  // naming it.
  const auto nada = monitor.Command("CTE.ImprimirDACTe(nao-existe.xml)");
  EXPECT_TRUE(Texto(nada.Answer).starts_with("ERRO: ")) << Texto(nada.Answer);
  EXPECT_NE(Texto(nada.Answer).find("nao-existe.xml"), std::string::npos) << Texto(nada.Answer);
  EXPECT_TRUE(nada.Previews.empty());
  EXPECT_TRUE(nada.Jobs.empty());
  // The next print of an authorised CT-e goes to the printer again, as the settings say.
  const auto envio = monitor.Command("CTE.EnviarCTe(" + Aspas(xml) + ",1,,1)");
  EXPECT_EQ(envio.Jobs.size(), 1u) << Texto(envio.Answer);
  EXPECT_TRUE(envio.Previews.empty());
  // A copies setting that is no number: its reading is refused naming its key, and the prints go on
  // with the settings in force (a preview, as the first print).
  monitor.Set("DANFE", "Copias2", "x");
  monitor.WriteSettings();
  const std::string ilegivel = "ERRO: Configuração não lida (Vestrel_DFe.ini): [DANFE] Copias2=\"x\": não é um número inteiro. A configuração em vigor não mudou.";
  ASSERT_EQ(Texto(monitor.Command("NFE.LerIni").Answer), ilegivel);
  const auto em_vigor = monitor.Command("CTE.ImprimirDACTe(" + Aspas(xml) + ")");
  EXPECT_EQ(Texto(em_vigor.Answer), "OK: Dacte Impresso com sucesso");
  EXPECT_TRUE(em_vigor.Jobs.empty());
  EXPECT_EQ(em_vigor.Previews.size(), 1u);
}

// A CT-e file with a field that is not a value of its type is refused naming the field, and
// nothing is printed.
TEST_F(CTePrograma, AFieldThatIsNoValueOfItsTypeIsRefusedNamingIt) {
  Iniciar();
  const std::string criado = ReadFileBytes(XmlCTe());
  const std::string arquivo = (monitor / "cte-vtprest.xml").string();
  WriteFileBytes(arquivo, std::regex_replace(criado, std::regex("<vTPrest>[^<]*</vTPrest>"), "<vTPrest>15O,00</vTPrest>"));
  const auto r = monitor.Command("CTE.ImprimirDACTe(" + Aspas(arquivo) + ")");
  EXPECT_EQ(Texto(r.Answer), "ERRO: Campo <vPrest/vTPrest> com conteúdo inválido: \"15O,00\"");
  EXPECT_TRUE(r.Jobs.empty());
  EXPECT_TRUE(r.Previews.empty());
}

// No text layout is written: the answer says so, and no file appears under the name given or
// under that name with ".txt"; the CT-e stays loaded for the next command.
TEST_F(CTePrograma, ToTextWritesNoFileAndSaysSo) {
  Iniciar();
  const std::string xml = XmlCTe();
  for (const char* nome : {"copia-cte.xml", "copia-cte"}) {
    const fs::path destino = monitor / nome;
    EXPECT_EQ(Executar("CTE.CTeToTxt(" + Aspas(xml) + "," + Aspas(destino.string()) + ")"),
              "ERRO: Nenhum arquivo TXT gravado: a conversão do CT-e para TXT não está disponível");
    EXPECT_FALSE(fs::exists(destino)) << nome;
    EXPECT_FALSE(fs::exists(monitor / "copia-cte.txt")) << nome;
  }
  // The e-mail of a CT-e is not sent, and is not answered as sent.
  EXPECT_EQ(Executar("CTE.EnviarEmail(x," + Aspas(xml) + ")"), kSemEmail);
}

// ---- The CT-e as the handler's INI ("lercte") ------------------------------------------------

std::string AmostraCTe(const std::string& nome) {
  return (orvo::testing::SharedDataDir() / "samples" / "cte" / "sped-da" / nome).string();
}

// A party with no postal code prints none on the DACTE, never "CEP 00000-000" (the sender of this
// sample has no CEP).
TEST_F(CTePrograma, TheDACTePrintsNoPostalCodeAPartyHasNot) {
  Iniciar();
  const auto r = monitor.Command("CTE.ImprimirDACTe(" + Aspas(AmostraCTe("24210231626841000132570010000007811746401259.xml")) + ")");
  ASSERT_EQ(Texto(r.Answer), "OK: Dacte Impresso com sucesso");
  ASSERT_EQ(r.Previews.size(), 1u);
  const std::string pdf = TextoDoPdf(r.Previews[0].Pdf);
  EXPECT_NE(pdf.find("REMETENTE"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("00000-000"), std::string::npos) << pdf;
}

// A file from another system prints what it says of this CT-e only: a protocol about another key
// is no authorisation of it (the DACTE of a CT-e never sent, without that protocol), and the
// registered cancellation of its own key that the file carries prints "CT-e CANCELADO", in the
// layouts 3.00 and 2.00; a cancellation of another key changes nothing.
TEST_F(CTePrograma, TheDACTeShowsOnlyTheProtocolAndCancellationOfItsOwnKey) {
  Iniciar();
  const std::string chave = "24210231626841000132570010000007811746401259";
  const std::string outra = "24210231626841000132570010000007821746401254";
  const std::string processado = ReadFileBytes(AmostraCTe(chave + ".xml"));
  ASSERT_NE(processado.find("<chCTe>" + chave + "</chCTe>"), std::string::npos);
  const std::string cancelado = ReadFileBytes(AmostraCTe("41200679549135000160570260000000141828508111-procCancCTe.xml"));
  const std::string chaveCancelada = "41200679549135000160570260000000141828508111";
  const size_t evento = cancelado.find("<procCancCTe>");
  ASSERT_NE(evento, std::string::npos);
  std::string cancelamentoDeOutro = cancelado;
  cancelamentoDeOutro.replace(cancelado.find(chaveCancelada, evento), chaveCancelada.size(), outra);
  const FormularioEsperado casos[] = {
      // This production sample's protocol is a cancellation's (101).
      {"proprio.xml", processado, {"324210000930048", "CT-e CANCELADO"}, {"NÃO ENVIADO"}},
      {"protocolo-de-outro.xml",
       std::regex_replace(processado, std::regex("<chCTe>" + chave + "</chCTe>"), "<chCTe>" + outra + "</chCTe>"),
       {"CT-e NÃO ENVIADO, SEM VALOR FISCAL"},
       {"324210000930048", "CANCELADO"}},
      {"cancelado.xml", cancelado, {"CT-e CANCELADO", "141200000043917"}, {}},
      {"cancelado-2.00.xml", ReadFileBytes(AmostraCTe("cte_hom_prot_canc.xml")), {"CT-e CANCELADO"}, {}},
      {"cancelamento-de-outro.xml", cancelamentoDeOutro, {"141200000043917", "SEM VALOR FISCAL"}, {"CANCELADO"}},
  };
  for (const auto& c : casos) {
    const std::string arquivo = (monitor / c.nome).string();
    WriteFileBytes(arquivo, c.texto);
    const auto r = monitor.Command("CTE.ImprimirDACTe(" + Aspas(arquivo) + ")");
    ASSERT_EQ(Texto(r.Answer), "OK: Dacte Impresso com sucesso") << c.nome;
    ASSERT_EQ(r.Previews.size(), 1u) << c.nome;
    ConferirTextos(c, TextoDoPdf(r.Previews[0].Pdf));
  }
}

// The sample of another system (a CT-e 3.00 taxed under ICMS20), as a file and as escaped text:
// the answer has no blank line, "cte.ini" keeps them; the ICMS20 section carries its values, and
// the emission keeps its time as the form takes it.
TEST_F(CTePrograma, ReadACTeIntoTheHandlersIni) {
  Iniciar();
  const std::string amostra = AmostraCTe("24210231626841000132570010000007811746401259.xml");
  const std::string r = Executar("CTE.LerCTe(" + Aspas(amostra) + ")");
  ASSERT_EQ(r.rfind("OK: [ide]\r\n", 0), 0u) << r;
  EXPECT_EQ(r.find("\r\n\r\n"), std::string::npos) << r;
  const std::string ini = r.substr(4);
  for (const char* trecho : {"\r\nnCT=781\r\n", "\r\ndhEmi=08/02/2021 03:00:00\r\n", "\r\ntpemis=1\r\n", "\r\nmodal=01\r\n",
                             "[toma3]\r\ntoma=", "[rem]\r\n", "\r\nPaisCod=", "\r\nPais=", "\r\nEmail=", "[Dest]\r\n",
                             "[ICMS20]\r\nCST=20\r\npRedBC=", "[ICMSUFFim]\r\nvBCUFFim=0\r\n", "[Rodo]\r\nRNTRC=51054788\r\n",
                             "[infCarga]\r\nvCarga="}) {
    EXPECT_NE(ini.find(trecho), std::string::npos) << trecho << "\n" << ini;
  }
  for (const char* ausente : {"[ICMS00]", "[ICMS45]", "[ICMS60]", "[ICMS90]", "[ICMSOutraUF]", "[ICMSSN]"})
    EXPECT_EQ(ini.find(ausente), std::string::npos) << ausente << "\n" << ini;
  // The saved file is the same text with a blank line before each section but the first.
  std::string comBrancos = orvo::rtl::Cp1252ToUtf8(ReadFileBytes(monitor / "cte.ini"));
  EXPECT_NE(comBrancos.find("\r\n\r\n[ICMS20]"), std::string::npos) << comBrancos;
  for (size_t p = comBrancos.find("\r\n\r\n"); p != std::string::npos; p = comBrancos.find("\r\n\r\n", p))
    comBrancos.replace(p, 4, "\r\n");
  EXPECT_EQ(comBrancos, ini);

  // The same CT-e as XML text, its line breaks gone and some characters as escapes.
  std::string xml = ReadFileBytes(amostra);
  std::string escapado;
  for (char c : xml) {
    if (c == '\r' || c == '\n') continue;
    if (c == '=') escapado += "\\x3D";
    else escapado += c;
  }
  // Read from text the CT-e is generated again, which gives the sender's address without a
  // country Brazil's code; the rest is the same.
  std::string doTexto = Executar("CTE.LerCTe(" + Aspas(escapado) + ")");
  const size_t pais = doTexto.find("\r\nPaisCod=1058\r\n");
  ASSERT_NE(pais, std::string::npos) << doTexto;
  doTexto.replace(pais, std::string("\r\nPaisCod=1058\r\n").size(), "\r\nPaisCod=0\r\n");
  EXPECT_EQ(doTexto, r);
}

// A CT-e of two components and no RNTRC, then another one: numbered sections, no [Rodo], and
// nothing of the first in the second.
TEST_F(CTePrograma, ReadCTesOneAfterAnother) {
  Iniciar();
  const std::string dois = XmlCTe(cteteste::TextoNormal() + "[Comp002]\nxNome=PEDAGIO\nvComp=12,5\n", "dois-cte.xml");
  const std::string r = Executar("CTE.LerCTe(" + Aspas(dois) + ")");
  EXPECT_NE(r.find("[Comp001]\r\nxNome=FRETE PESO\r\nvComp=1500\r\n[Comp002]\r\nxNome=PEDAGIO\r\nvComp=12,5\r\n"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("[ICMS00]\r\nCST=00\r\nvBC=1500\r\npICMS=12\r\nvICMS=180\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("[infNFe001]\r\nchave="), std::string::npos) << r;
  EXPECT_NE(r.find("[Rodo]\r\nRNTRC=12345678\r\n"), std::string::npos) << r;

  const std::string os = Executar("CTE.LerCTe(" + Aspas(XmlCTe(cteteste::TextoCTeOS(), "os-cte.xml")) + ")");
  ASSERT_EQ(os.rfind("OK: [ide]\r\n", 0), 0u) << os;
  for (const char* ausente : {"[Rodo]", "[Comp002]", "[infNFe001]", "PEDAGIO"})
    EXPECT_EQ(os.find(ausente), std::string::npos) << ausente << "\n" << os;
  EXPECT_NE(os.find("\r\nmod=67\r\n"), std::string::npos) << os;
}

TEST_F(CTePrograma, ABrokenCTeIsNoIni) {
  Iniciar();
  const std::string r = Executar("CTE.LerCTe(\"<CTe><infCte Id=\"\"CTe1\"\" versao=\"\"4.00\"\"><ide>\")");
  EXPECT_EQ(r.rfind("ERRO: Erro ao gerar INI da CTe.\r\n", 0), 0u) << r;
  EXPECT_GT(r.size(), std::string("ERRO: Erro ao gerar INI da CTe.\r\n").size()) << r;

}

// ---- Events from the event INI ------------------------------------------------------------

class CTeEventosPrograma : public CTePrograma {
 protected:
  void Autoridade(bool salvar) {
    const std::string rota = "/CTe_RN_H/RecepcaoEvento";
    sefaz.CheckRequests(rota, {sefaz.SchemaCheck("eventoCTe", cteteste::PastaDeSchemasCTe() / "eventoCTe_v4.00.xsd")});
    auto numero = std::make_shared<int>(0);
    sefaz.ReplyScripted(rota, {[numero](const RecordedRequest& r) {
                          return cteteste::RetEventoDoPedido(r, 135, "32426000000010" + std::to_string((*numero)++));
                        }});
    Iniciar(salvar);
  }
  std::vector<std::string> Eventos() const {
    std::vector<std::string> r;
    for (const RecordedRequest& p : Pedidos("/RecepcaoEvento")) r.push_back(cteteste::Dados(p));
    return r;
  }
  static std::string Evento(int n, const std::string& chave, const std::string& extra = "") {
    return "[EVENTO" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + "]\nchCTe=" + chave +
           "\ncOrgao=24\nCNPJ=11222333000181\ndhEvento=14/12/2026 10:30:00\ntpEvento=110110\n" + extra;
  }
  static std::string Correcao(int n, const std::string& grupo) {
    return "[DETEVENTO00" + std::to_string(n) + "]\ngrupoAlterado=" + grupo + "\ncampoAlterado=xObs\nvalorAlterado=Nova" +
           std::to_string(n) + "\nnroItemAlterado=1\n";
  }
  const std::string chave = cteteste::Chave(57, 781);
  const std::string outra = cteteste::Chave(57, 782);
};

TEST_F(CTeEventosPrograma, CorrectionLetterWithSavingOff) {
  Autoridade(false);
  const std::string ini = "[EVENTO]\nidLote=7\n" + Evento(1, chave, "nSeqEvento=2\n") + Correcao(1, "compl");
  const std::string r = Executar("CTE.CartaDeCorrecao(" + Aspas(ini) + ")");
  EXPECT_TRUE(std::regex_match(r, std::regex("OK: \r\nidLote=7\r\ntpAmb=2\r\nverAplic=[^\r]*\r\ncOrgao=\\d+\r\n"
                                             "cStat=\\d+\r\nxMotivo=[^\r]*\r\n\r\n\\[EVENTO001\\]\r\nid=ID324260000000100\r\n"
                                             "tpAmb=2\r\nverAplic=RN-CTe-4.00\r\ncOrgao=24\r\ncStat=135\r\n"
                                             "xMotivo=Evento registrado e vinculado a CT-e\r\nchCTe=" + chave +
                                             "\r\ntpEvento=110110\r\nxEvento=Registrado\r\nnSeqEvento=2\r\nCNPJDest=\r\n"
                                             "emailDest=\r\ndhRegEvento=14/12/2026 11:00:00\r\nnProt=324260000000100\r\n")))
      << r;
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  const auto eventos = Eventos();
  ASSERT_EQ(eventos.size(), 1u);
  EXPECT_NE(eventos[0].find("<xCondUso>"), std::string::npos) << eventos[0];
  EXPECT_NE(eventos[0].find("<grupoAlterado>compl</grupoAlterado>"), std::string::npos) << eventos[0];
}

// With saving on the answer names the registered event kept under its own name in the documents
// folder, never the batch's reply file the next event replaces.
TEST_F(CTeEventosPrograma, EventWithSavingOnNamesTheKeptEvent) {
  Autoridade(true);
  const std::string r = Executar("CTE.EnviarEvento(" + Aspas("[EVENTO]\nidLote=3\n" + Evento(1, chave) + Correcao(1, "compl")) + ")");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r, m, std::regex("^OK: Arquivo=([^\r]+)\r\nidLote=3\r\n"))) << r;
  EXPECT_TRUE(m.str(1).starts_with((monitor / "NFs").string() + "/")) << m.str(1);
  EXPECT_TRUE(m.str(1).ends_with("/CCe/110110" + chave + "001-procEventoCTe.xml")) << m.str(1);
  const std::string guardado = ReadFileBytes(m.str(1));
  EXPECT_NE(guardado.find("<procEventoCTe"), std::string::npos) << guardado;
  EXPECT_NE(guardado.find("<nProt>324260000000100</nProt>"), std::string::npos) << guardado;
  EXPECT_NE(r.find("\r\n\r\n[EVENTO001]\r\n"), std::string::npos) << r;
}

// An event that names no author takes it from the key: a key whose issuer is a CPF (issued on
// the tax authority's site) sends that CPF, never its digits read as a CNPJ.
TEST_F(CTeEventosPrograma, AnEventWithoutItsAuthorTakesTheIssuerFromTheKey) {
  Autoridade(false);
  const std::string cpf = "12345678909";
  const struct {
    std::string chave, autor;
  } casos[] = {
      {chave, "<CNPJ>" + chave.substr(6, 14) + "</CNPJ>"},
      {orvo::dfe::MontarChaveDeAcesso(24, orvo::rtl::EncodeDate(2026, 12, 1), cpf, 1, 781, 3, 74640125, 57),
       "<CPF>" + cpf + "</CPF>"},
  };
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    std::string ini = Evento(1, c.chave);
    ini.erase(ini.find("CNPJ="), std::string("CNPJ=11222333000181\n").size());
    const std::string r = Executar("CTE.CartaDeCorrecao(" + Aspas("[EVENTO]\nidLote=1\n" + ini + Correcao(1, "compl")) + ")");
    EXPECT_EQ(r.rfind("OK: ", 0), 0u) << r;
    const auto eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1u) << c.chave;
    EXPECT_NE(eventos[0].find(c.autor), std::string::npos) << eventos[0];
  }
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
}

// An event INI whose number, date or event code does not read is refused naming its key, and
// nothing is sent.
TEST_F(CTeEventosPrograma, AnEventValueThatDoesNotReadIsRefusedNamingItsKey) {
  Autoridade(false);
  const struct {
    std::string ini;
    const char* erro;
  } casos[] = {
      {Evento(1, chave, "nSeqEvento=2o\n") + Correcao(1, "compl"), "[EVENTO001] nSeqEvento=\"2o\": não é um número inteiro"},
      {"[EVENTO]\nidLote=x\n" + Evento(1, chave) + Correcao(1, "compl"), "[EVENTO] idLote=\"x\": não é um número inteiro"},
      {foundation::SubstituirTextoRapido(Evento(1, chave), "dhEvento=14/12/2026", "dhEvento=14/13/2026") +
           Correcao(1, "compl"),
       "[EVENTO001] dhEvento=\"14/13/2026 10:30:00\": não é uma data válida"},
      {foundation::SubstituirTextoRapido(Evento(1, chave), "tpEvento=110110", "tpEvento=corrigir") + Correcao(1, "compl"),
       "[EVENTO001] tpEvento=\"corrigir\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    const std::string r = Executar("CTE.EnviarEvento(" + Aspas(c.ini) + ")");
    EXPECT_NE(r.find(c.erro), std::string::npos) << r;
    EXPECT_EQ(r.rfind("ERRO: ", 0), 0u) << r;
  }
  EXPECT_TRUE(Eventos().empty());
}

// What the event INI gives: the list ends at "FIM" or a gap; every event takes all the
// corrections; the sequence is 1 without one.
TEST_F(CTeEventosPrograma, TheEventIniTable) {
  Autoridade(false);
  struct {
    std::string ini;
    size_t eventos;       // requests the authority receives
    size_t correcoes;     // corrections in each
    const char* nSeq;     // the sequence each carries
  } casos[] = {
      {Evento(1, chave) + Evento(3, outra) + Correcao(1, "compl"), 1, 1, "1"},
      {Evento(1, chave, "nSeqEvento=4\n") + Evento(2, outra, "nSeqEvento=4\n") + Correcao(1, "compl") +
           Correcao(2, "ide") + Correcao(3, "emit") + Correcao(5, "rem"),
       2, 3, "4"},
      {Evento(1, chave) + Correcao(1, "compl") + Correcao(2, "FIM") + Correcao(3, "ide"), 1, 1, "1"},
  };
  for (const auto& c : casos) {
    sefaz.ClearRequests();
    const std::string r = Executar("CTE.CartaDeCorrecao(" + Aspas("[EVENTO]\nidLote=1\n" + c.ini) + ")");
    EXPECT_EQ(r.rfind("OK: ", 0), 0u) << r;
    const auto eventos = Eventos();
    ASSERT_EQ(eventos.size(), c.eventos) << c.ini;
    for (const std::string& e : eventos) {
      size_t n = 0;
      for (size_t p = e.find("<infCorrecao>"); p != std::string::npos; p = e.find("<infCorrecao>", p + 1)) ++n;
      EXPECT_EQ(n, c.correcoes) << c.ini << "\n" << e;
      EXPECT_NE(e.find(std::string("<nSeqEvento>") + c.nSeq + "</nSeqEvento>"), std::string::npos) << e;
    }
  }
  // No event at all: the component refuses the empty batch with its own text.
  const std::string nenhum = Executar("CTE.CartaDeCorrecao(" + Aspas("[EVENTO]\nidLote=1\n" + Evento(1, "FIM")) + ")");
  EXPECT_NE(nenhum.find("Nenhum Evento adicionado ao Lote"), std::string::npos) << nenhum;
  EXPECT_EQ(nenhum.rfind("ERRO: ", 0), 0u) << nenhum;
  // A date it cannot read fails the command, nothing sent.
  sefaz.ClearRequests();
  const std::string data = Executar("CTE.CartaDeCorrecao(" +
                                    Aspas(Evento(1, chave).replace(Evento(1, chave).find("14/12/2026"), 10, "99/99/2026")) +
                                    ")");
  EXPECT_EQ(data.rfind("ERRO: ", 0), 0u) << data;
  EXPECT_TRUE(Eventos().empty());
  // Without its date the event is refused naming the field: never sent as 30/12/1899.
  std::string semData = Evento(1, chave);
  semData.erase(semData.find("dhEvento="), std::string("dhEvento=14/12/2026 10:30:00\n").size());
  const std::string recusado = Executar("CTE.CartaDeCorrecao(" + Aspas(semData + Correcao(1, "compl")) + ")");
  EXPECT_EQ(recusado.rfind("ERRO: ", 0), 0u) << recusado;
  EXPECT_NE(recusado.find("dhEvento (data e hora do evento) não informado"), std::string::npos) << recusado;
  EXPECT_TRUE(Eventos().empty());
}

// A text holding a line feed is the INI itself, even when a file of exactly that name exists.
TEST_F(CTeEventosPrograma, ATextWithALineFeedIsNeverAFileName) {
  Autoridade(false);
  // (No "/" in a file name: the date takes "-" as its separator.)
  const std::string ini = "[EVENTO]\nidLote=1\n[EVENTO001]\nchCTe=" + chave +
                          "\ndhEvento=14-12-2026 10:30:00\ntpEvento=110110\n" + Correcao(1, "compl");
  WriteFileBytes(monitor / ini, "[EVENTO]\nidLote=1\n[EVENTO001]\nchCTe=FIM\n");
  const std::string r = Executar("CTE.CartaDeCorrecao(" + Aspas(ini) + ")");
  EXPECT_EQ(r.rfind("OK: ", 0), 0u) << r;
  EXPECT_EQ(Eventos().size(), 1u);
  // A name with no line feed is the file's.
  WriteFileBytes(monitor / "evento.ini", "[EVENTO]\nidLote=1\n" + Evento(1, outra) + Correcao(1, "ide"));
  EXPECT_EQ(Executar("CTE.EnviarEvento(\"evento.ini\")").rfind("OK: ", 0), 0u);
  const auto eventos = Eventos();
  ASSERT_EQ(eventos.size(), 2u);
  EXPECT_NE(eventos[1].find("<chCTe>" + outra + "</chCTe>"), std::string::npos) << eventos[1];
}

// ---- The event e-mail -----------------------------------------------------------------------

// A correction letter of another system with its PDF and a CT-e: the event file and the PDF
// named after the event's Id go attached; the copies become recipients of the envelope; the
// subject's placeholders come from the CT-e.
TEST_F(CTePrograma, EmailOfAnEventWithItsPDF) {
  orvo::testing::SmtpServerOptions opcoes;
  opcoes.starttls = true;
  opcoes.user = "loja@orvo.test";
  opcoes.password = "s3nh@-da-loja";
  opcoes.refuse_rcpt = {{"recusado@orvo.test", "550 5.1.1 <recusado@orvo.test>: Recipient address rejected"}};
  orvo::testing::SmtpTestServer smtp(opcoes);
  UsarServidorDeEmail(monitor, smtp.port(), "loja@orvo.test", "s3nh@-da-loja");
  Iniciar();
  WriteFileBytes(monitor / "extra.txt", "anexo extra");
  const std::string evento = AmostraCTe("proccce.xml");
  const std::string xml = XmlCTe();
  const std::string id = "1101103517011014278500019057001000000001154452952001";
  const std::string r = Executar("CTE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(evento) + "," + Aspas(xml) +
                                 ",1,\"CT-e [NumeroCT]\",\"a@orvo.test;b@orvo.test\"," +
                                 Aspas((monitor / "extra.txt").string()) + ")");
  EXPECT_EQ(r, "OK: Email enviado com sucesso");
  const auto mails = smtp.WaitForMessages(1);
  ASSERT_EQ(mails.size(), 1u);
  const std::string& env = mails[0].envelope_json;
  EXPECT_NE(env.find("\"rcpt_tos\": [\"cliente@orvo.test\", \"a@orvo.test\", \"b@orvo.test\"]"), std::string::npos) << env;
  const std::string& data = mails[0].data;
  EXPECT_NE(data.find("proccce.xml"), std::string::npos);
  // The attached PDF is the event printout.
  const size_t anexo = data.find(id + "-procEventoCTe.pdf");
  ASSERT_NE(anexo, std::string::npos);
  const size_t inicio = data.find("\r\n\r\n", anexo) + 4;
  const std::string pdf = orvo::foundation::DecodeBase64(data.substr(inicio, data.find("\r\n--", inicio) - inicio));
  const std::string texto = TextoDoPdf(pdf);
  EXPECT_NE(texto.find("CARTA DE CORREÇÃO ELETRÔNICA"), std::string::npos) << texto;
  EXPECT_NE(texto.find("135170004447087"), std::string::npos) << texto;
  EXPECT_NE(data.find("extra.txt"), std::string::npos);
  EXPECT_NE(data.find("Subject: CT-e 000000781"), std::string::npos) << data.substr(0, 600);

  const std::string recusa = Executar("CTE.EnviarEmailEvento(\"recusado@orvo.test\"," + Aspas(evento) + ")");
  EXPECT_EQ(recusa.rfind("ERRO: Erro ao enviar email\r\nSMTP ERROR: MailTo:", 0), 0u) << recusa;
  EXPECT_EQ(smtp.Messages().size(), 1u);
}

// A file that exists but does not read stops the commands that load it with its reading error,
// the field named; nothing is sent or mailed, nor mailed without the document.
TEST_F(CTePrograma, TheCommandsThatLoadAFileAnswerItsReadingError) {
  orvo::testing::SmtpServerOptions opcoes;
  opcoes.starttls = true;
  opcoes.user = "loja@orvo.test";
  opcoes.password = "s3nh@-da-loja";
  orvo::testing::SmtpTestServer smtp(opcoes);
  UsarServidorDeEmail(monitor, smtp.port(), "loja@orvo.test", "s3nh@-da-loja");
  Iniciar();
  const std::string cte = (monitor / "cte-vtprest.xml").string();
  WriteFileBytes(cte, std::regex_replace(ReadFileBytes(XmlCTe()), std::regex("<vTPrest>[^<]*</vTPrest>"),
                                         "<vTPrest>15O,00</vTPrest>"));
  const std::string evento = (monitor / "evento-cce.xml").string();
  std::string carta = ReadFileBytes(AmostraCTe("proccce.xml"));
  carta.replace(carta.find("<nSeqEvento>1<"), 14, "<nSeqEvento>l<");
  WriteFileBytes(evento, carta);
  // The same event as one line of text.
  std::string cartaEmTexto = carta.substr(carta.find("<procEventoCTe"));
  std::erase(cartaEmTexto, '\n');
  std::erase(cartaEmTexto, '\r');
  const std::string erroCTe = "ERRO: Campo <vPrest/vTPrest> com conteúdo inválido: \"15O,00\"";
  const std::string erroEvento = "ERRO: Campo <infEvento/nSeqEvento> com conteúdo inválido: \"l\"";
  const std::string ausente = (monitor / "nao-existe.xml").string();
  struct {
    std::string comando;
    std::string resposta;
  } casos[] = {
      {"CTE.EnviarEmail(," + Aspas(cte) + ")", erroCTe},
      {"CTE.EnviarEmail(," + Aspas(ausente) + ")", "ERRO: Arquivo do CTe " + ausente + " não encontrado."},
      {"CTE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(evento) + ")", erroEvento},
      {"CTE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(evento) + ",," + "1)", erroEvento},
      {"CTE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(AmostraCTe("proccce.xml")) + "," + Aspas(cte) + ")",
       erroCTe},
      {"CTE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(ausente) + ")", "ERRO: Arquivo " + ausente + " não encontrado."},
      // The event given as its text.
      {"CTE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(cartaEmTexto) + ")",
       erroEvento},
      {"CTE.ImprimirDACTe(" + Aspas(cte) + ")", erroCTe},
      // The send, the text form and the copy stop there too, before anything goes.
      {"CTE.EnviarCTe(" + Aspas(cte) + ")", erroCTe},
      {"CTE.CTeToTxt(" + Aspas(cte) + "," + Aspas((monitor / "copia.xml").string()) + ")", erroCTe},
      // A CT-e given where the event goes is no event to mail.
      {"CTE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(XmlCTe()) + ")",
       "ERRO: Erro ao abrir o arquivo de Evento do CTe " + XmlCTe() + " (nenhum evento do CTe no arquivo: o elemento raiz é CTe)"},
  };
  for (const auto& c : casos) {
    const auto r = monitor.Command(c.comando);
    EXPECT_EQ(Texto(r.Answer), c.resposta) << c.comando;
    EXPECT_TRUE(r.Jobs.empty()) << c.comando;
  }
  EXPECT_TRUE(smtp.Messages().empty());
  EXPECT_FALSE(std::filesystem::exists(monitor / "copia.xml"));
  // The same event as written goes.
  EXPECT_EQ(Executar("CTE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(AmostraCTe("proccce.xml")) + ")"),
            "OK: Email enviado com sucesso");
  EXPECT_EQ(smtp.WaitForMessages(1).size(), 1u);
}

}  // namespace
}  // namespace orvo::monitor::teste
