// The monthly fiscal archive in a temporary program folder: the SQLite file inspected with the
// sqlite3 program, the output books read back with pdftotext, the ZIP listed with unzip, the
// e-mail received by a local SMTP server and the upload by a loopback HTTPS stand-in.
#include "monitor/nfe/do_nfp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/net/mail.h"
#include "foundation/util_bytes.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "monitor/nfe/relatorio_livro_saida.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/main_loop.h"
#include "tests/support/loopback_http.h"
#include "tests/support/smtp_server.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::CommandOutput;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

int Contar(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

// A program folder with the archive's settings, the shell over it with the clock pinned on
// 3 April 2024 (the closed month is 03/2024), and the sqlite3 program over its database.
class ArquivoFiscalFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    anterior = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2024, 4, 3, 10, 0, 0, 0); });
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n");
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    TControlesConfiguracao& c = monitor.Controles;
    c.edtEmpresaRazao = " Mercado Azul Ltda ";
    c.edtEmpresFant = "Mercado Azul";
    c.edtEmpresaCnpj = "11222333000181";
    c.edtContabilNome = "Contabil Norte";
    c.edtContabilResp = "Marta";
    c.edtContabilMail1 = "marta@contabil.test";
    c.edtContabilMail2 = "fiscal@contabil.test";
    c.edtIdentificador = "NFe CAIXA";
    c.cbfDiaNfp = "05";
    c.ckbEnviarNFP = true;
  }
  void TearDown() override { orvo::rtl::SetLocalClock(anterior); }

  std::string Sql(const std::string& comando) const {
    WriteFileBytes(aux / "comando.sql", comando + "\n");
    return CommandOutput("sqlite3 -batch '" + (dir / "DB" / "Vestrel.db").string() + "' < '" +
                         (aux / "comando.sql").string() + "'");
  }
  std::string PastaXml(int modelo) {
    return ParteNFe(monitor).ConfiguracoesNFe().Arquivos().GetPathNFe(orvo::rtl::EncodeDateTime(2024, 3, 1, 0, 0, 0, 0), "",
                                                            "", modelo);
  }
  // A document of the month written into its model's folder: with its protocol status (0: no
  // protocol), day of March and value.
  void Documento(int modelo, int numero, int cStat, int dia, double valor) {
    nfe::TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
    notas.Clear();
    nfe::NotaFiscal& nota = *notas.Add();
    nfe::TNFe& n = nota.NFe();
    nfe::NotaCompleta(n);
    n.Ide.modelo = modelo;
    n.Ide.nNF = numero;
    n.Ide.dEmi = orvo::rtl::EncodeDateTime(2024, 3, dia, 9, 0, 0, 0);
    n.Total.ICMSTot.vNF = orvo::rtl::Currency(valor);
    nota.GerarXML();
    if (cStat > 0) {
      n.procNFe.nProt = "13524000000000" + std::to_string(numero % 10);
      n.procNFe.cStat = cStat;
      n.procNFe.chNFe = n.infNFe.ID.substr(3);
      n.procNFe.xMotivo = "Motivo";
      n.procNFe.dhRecbto = n.Ide.dEmi;
      n.procNFe.tpAmb = n.Ide.tpAmb;
      n.procNFe.verAplic = "SP";
      n.procNFe.Versao = "4.00";
    }
    const std::string xml = nota.GerarXML();
    WriteFileBytes(fs::path(PastaXml(modelo)) / (std::to_string(numero) + "-nfe.xml"), xml);
    notas.Clear();
  }

  TempDir dir, aux;
  orvo::rtl::TLocalClock anterior;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
};

TEST_F(ArquivoFiscalFixture, ImportRegistersEachProcessedDocumentOnceWithItsStatus) {
  Documento(55, 1, 100, 4, 10.5);
  Documento(55, 2, 150, 4, 20);
  Documento(55, 3, 110, 5, 7.25);
  Documento(55, 4, 0, 5, 99);
  for (int vez = 0; vez < 2; ++vez) ParteNFe(monitor).DoNFP->ImportarXMLs("03/2024", 55);
  EXPECT_EQ(Sql("SELECT Refer, nNF, cStatus, xStatus, vNF, dEmi FROM nfe ORDER BY nNF"),
            "03/2024|1|1|Autorizado|10.5|04/03/2024\n"
            "03/2024|2|1|Autorizado|20.0|04/03/2024\n"
            "03/2024|3|0|Cancelado|7.25|05/03/2024");
  const TTotaisNFP t = ParteNFe(monitor).DoNFP->TotaisDoMes("03/2024", 55);
  EXPECT_DOUBLE_EQ(t.Autorizado, 30.5);
  EXPECT_DOUBLE_EQ(t.Cancelado, 7.25);
  EXPECT_DOUBLE_EQ(t.Soma, 37.75);
  // A model or month without rows sums to nothing.
  const TTotaisNFP vazio = ParteNFe(monitor).DoNFP->TotaisDoMes("03/2024", 65);
  EXPECT_EQ(vazio.Soma, 0);
  // A month text carrying quotes is only a value.
  EXPECT_EQ(ParteNFe(monitor).DoNFP->TotaisDoMes("03/2024' OR '1'='1", 55).Soma, 0);
}

TEST_F(ArquivoFiscalFixture, OutputBookShowsDaysSubtotalsAndMonthTotal) {
  Documento(55, 1, 100, 4, 10.5);
  Documento(55, 2, 110, 4, 2);
  Documento(55, 3, 100, 6, 7.25);
  ASSERT_TRUE(ParteNFe(monitor).DoNFP->GerarLivro("03/2024", 55, false));
  const std::string pdf = ParteNFe(monitor).DoNFP->CaminhoLivro("03/2024", 55);
  EXPECT_EQ(pdf, (dir / "NFP" / "03-2024" / "NFe 03-2024.pdf").string());
  const std::string texto = CommandOutput("pdftotext -layout '" + pdf + "' -");
  // pdftotext shows a run of blanks as one.
  EXPECT_NE(texto.find("Livro Fiscal de Saída (NFe)"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Empresa: Mercado Azul Ltda Cnpj: 11222333000181."), std::string::npos) << texto;
  EXPECT_NE(texto.find("NFe(s) referente ao mês 03/2024."), std::string::npos) << texto;
  EXPECT_EQ(Contar(texto, "Subtotal do Dia"), 2) << texto;
  EXPECT_EQ(Contar(texto, "Total do Mês:"), 1) << texto;
  // Day 4: 10,50 authorised and 2,00 cancelled; day 6: 7,25; month 17,75 and 2,00.
  const std::regex somas("Valor autorizado:\\s+R\\$ ([0-9,]+)");
  std::vector<std::string> autorizados;
  for (std::sregex_iterator it(texto.begin(), texto.end(), somas), fim; it != fim; ++it)
    autorizados.push_back((*it)[1]);
  EXPECT_EQ(autorizados, (std::vector<std::string>{"10,50", "7,25", "17,75"})) << texto;
  // A4 across.
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("841.89 x 595.2"), std::string::npos);
  EXPECT_EQ(ParteNFe(monitor).DoNFP->Anexos_NFP.Count(), 1);

  // A month without documents makes no book.
  EXPECT_FALSE(ParteNFe(monitor).DoNFP->GerarLivro("02/2024", 55, false));
  EXPECT_FALSE(fs::exists(ParteNFe(monitor).DoNFP->CaminhoLivro("02/2024", 55)));
}

TEST_F(ArquivoFiscalFixture, ZipHoldsTheWholeDocumentsFolderByRelativeName) {
  fs::create_directories(dir / "NFs" / "202403" / "Evento");
  WriteFileBytes(dir / "NFs" / "202403" / "a-nfe.xml", "<a/>");
  WriteFileBytes(dir / "NFs" / "202403" / "Evento" / "b.xml", "<b/>");
  ASSERT_TRUE(ParteNFe(monitor).DoNFP->CompactarMes("03/2024"));
  const std::string zip = ParteNFe(monitor).DoNFP->CaminhoZip("03/2024");
  EXPECT_EQ(zip, (dir / "NFP" / "03-2024" / "XMLs 03-2024.zip").string());
  const std::string lista = CommandOutput("unzip -Z1 '" + zip + "'");
  EXPECT_EQ(lista, "Evento/b.xml\na-nfe.xml") << lista;
  EXPECT_EQ(CommandOutput("unzip -p '" + zip + "' Evento/b.xml"), "<b/>");
  EXPECT_FALSE(ParteNFe(monitor).DoNFP->CompactarMes("02/2024"));
}

TEST_F(ArquivoFiscalFixture, SettingsCheckNamesTheMissingItemsInOrder) {
  EXPECT_TRUE(ParteNFe(monitor).DoNFP->ValidarDadosNFP());
  monitor.Controles.edtEmpresFant = " ";
  monitor.Controles.edtIdentificador = "";
  monitor.Controles.cbfDiaNfp = "";
  EXPECT_FALSE(ParteNFe(monitor).DoNFP->ValidarDadosNFP());
  ASSERT_EQ(monitor.mResp.Count(), 1);
  EXPECT_EQ(monitor.mResp[0],
            "Configure os seguintes dados em WebService para envio dos Arquivos:\r\n * Nome Fantasia.\r\n"
            " * Identificador API do Cliente.\r\n * Dia para auto envio da NFP.");
}

// The day of the automatic send is a whole number (blanks around it aside); anything else stops
// the attempt with the error every whole number of the settings gives, naming the key.
TEST_F(ArquivoFiscalFixture, DayOfTheAutomaticSendThatIsNotANumberStopsTheAttempt) {
  struct {
    const char* dia;
    const char* erro;  // nullptr: accepted (the 28th of this month lies ahead: nothing is sent)
  } casos[] = {{" 28 ", nullptr},
               {"5A", "[Agendador] Dia=\"5A\": não é um número inteiro"},
               {"5 5", "[Agendador] Dia=\"5 5\": não é um número inteiro"}};
  for (const auto& c : casos) {
    monitor.Controles.cbfDiaNfp = c.dia;
    if (c.erro == nullptr) {
      EXPECT_NO_THROW(ParteNFe(monitor).DoNFP->EnviarNFPAgendado(false, "automatico", false)) << c.dia;
      continue;
    }
    try {
      ParteNFe(monitor).DoNFP->EnviarNFPAgendado(false, "automatico", false);
      ADD_FAILURE() << c.dia << ": no error";
    } catch (const orvo::foundation::EOrvoException& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
  }
}

// The archive's settings are read from and saved to their sections; the operator account's
// password never stands plain in the file. The first tick has started the scheduler.
TEST_F(ArquivoFiscalFixture, SettingsOfTheArchiveRoundTrip) {
  EXPECT_TRUE(ParteNFe(monitor).AgendadorNFPAtivo());
  WriteFileBytes(dir / "Vestrel_DFe.ini",
                 "[Contador]\r\nNome=Escritorio\r\nResponsavel=Ana\r\nEmail1=a@b.test\r\nEmail2=c@d.test\r\n"
                 "[Empresa]\r\nCnpj=1\r\nRazao=R\r\nFantasia=F\r\nIdentificador=I\r\n"
                 "[Agendador]\r\nAtivo=1\r\n");
  monitor.LerIni();
  const TControlesConfiguracao& c = monitor.Controles;
  EXPECT_EQ(c.edtContabilNome, "Escritorio");
  EXPECT_EQ(c.edtContabilResp, "Ana");
  EXPECT_EQ(c.edtContabilMail2, "c@d.test");
  EXPECT_EQ(c.edtEmpresFant, "F");
  EXPECT_EQ(c.edtIdentificador, "I");
  EXPECT_EQ(c.cbfDiaNfp, "01");
  EXPECT_TRUE(c.ckbEnviarNFP);
  EXPECT_EQ(c.edtUrlArquivosNFP, TControlesConfiguracao().edtUrlArquivosNFP);
  monitor.Controles.edtSmtpFiscalPass = "segredo42";
  monitor.SalvarIni();
  EXPECT_EQ(ReadFileBytes(dir / "Vestrel_DFe.ini").find("segredo42"), std::string::npos);
  monitor.Controles = TControlesConfiguracao();
  monitor.LerIni();
  EXPECT_EQ(monitor.Controles.edtSmtpFiscalPass, "segredo42");
  EXPECT_EQ(monitor.Controles.edtContabilMail1, "a@b.test");
}

TEST(TufrmRelatorioLivro, CompanyAndMonthLines) {
  struct {
    TModeloLivro modelo;
    const char *razao, *cnpj, *empresa, *mes;
  } casos[] = {
      {TModeloLivro::lvNFe, " Loja ", "123", "Empresa: Loja  Cnpj: 123.", "NFe(s) referente ao mês 03/2024."},
      {TModeloLivro::lvNFCe, "Loja", "", "Empresa: Loja  Cnpj: .", "NFCe(s) referente ao mês 03/2024."},
      {TModeloLivro::lvSAT, "", " 9 ", "Empresa:   Cnpj: 9.", "SAT(s) referente ao mês 03/2024."},
  };
  for (const auto& c : casos) {
    TufrmRelatorioLivro livro(c.modelo, c.razao, c.cnpj);
    livro.sMesRefer = "03/2024";
    EXPECT_EQ(livro.NomeDaEmpresa(), c.empresa);
    EXPECT_EQ(livro.MesDeReferencia(), c.mes);
  }
}

TEST(Base64ComQuebras, BreaksEvery76Characters) {
  const std::string bytes(120, 'x');
  const std::string b64 = Base64ComQuebras(bytes);
  EXPECT_EQ(b64.find("\r\n"), 76u);
  EXPECT_EQ(Contar(b64, "\r\n"), 2);
  std::string junto = b64;
  junto.erase(std::remove(junto.begin(), junto.end(), '\r'), junto.end());
  junto.erase(std::remove(junto.begin(), junto.end(), '\n'), junto.end());
  EXPECT_EQ(junto, orvo::foundation::EncodeBase64(bytes));
  EXPECT_EQ(Base64ComQuebras(std::string(57, 'y')).find('\r'), std::string::npos);  // exactly 76
}

// The whole dispatch against the local SMTP server and the archive stand-in.
class DespachoFixture : public ArquivoFiscalFixture {
 protected:
  void SetUp() override {
    ArquivoFiscalFixture::SetUp();
    TControlesConfiguracao& c = monitor.Controles;
    c.edtSmtpHost = "127.0.0.1";
    c.edtSmtpPort = std::to_string(smtp.port());
    c.edtSmtpUser = "loja@mercado.test";
    c.edtSmtpPass = "senha-da-loja";
    c.cbEmailTLS = true;
    ParteNFe(monitor).DoNFP->MailNFP.TLS().ca_file = (orvo::testing::TestPkiDir() / "ca.pem").string();
    c.edtUrlArquivosNFP = servidor.Url(orvo::testing::LoopbackPort::Https, "/");
    ParteNFe(monitor).DoNFP->CAArquivos = (orvo::testing::TestPkiDir() / "ca.pem").string();
    servidor.Route("/dfe/api/empresa/enviar",
                   [this](const orvo::testing::RecordedRequest&) { return orvo::testing::CannedResponse::Text(registro); });
    servidor.Route("/dfe/api/arquivos/enviar", [this](const orvo::testing::RecordedRequest&) {
      orvo::testing::CannedResponse r = orvo::testing::CannedResponse::Text("ok");
      if (falhar_arquivos) r.status = 500, r.reason = "Internal Server Error";
      return r;
    });
    ParteNFe(monitor).DoNFP->MailNFP.OnMailException = [this](const foundation::TOrvoMail&, const std::exception& e, bool&) {
      erro_mail = e.what();
    };
    Documento(55, 1, 100, 4, 10.5);
    fs::create_directories(dir / "NFs" / "202403");
    WriteFileBytes(dir / "NFs" / "202403" / "1-nfe.xml", "<a/>");
  }
  // A mail still being sent when the case ends would outlive the stand-ins it talks to.
  void TearDown() override {
    EXPECT_TRUE(foundation::TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::seconds(60)));
    ArquivoFiscalFixture::TearDown();
  }
  // The mails sent in the background once every send has ended and its reports have run (a
  // failure among them in erro_mail), each read once the stand-in tells it is recorded whole.
  std::vector<orvo::testing::ReceivedMail> Mensagens(size_t esperadas) {
    EXPECT_TRUE(foundation::TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::seconds(60)));
    EXPECT_EQ(erro_mail, "");
    return smtp.WaitForMessages(esperadas);
  }
  std::vector<orvo::testing::RecordedRequest> Pedidos(const std::string& caminho) {
    std::vector<orvo::testing::RecordedRequest> r;
    for (const auto& p : servidor.Requests())
      if (p.Path() == caminho) r.push_back(p);
    return r;
  }
  std::string Log() { return Sql("SELECT mesano, status, descricao FROM log WHERE status <> 'EMAIL' ORDER BY id"); }

  orvo::testing::SmtpTestServer smtp{{.starttls = true, .user = "loja@mercado.test", .password = "senha-da-loja", .dsn = true}};
  orvo::testing::LoopbackHttpServer servidor;
  std::string registro = "success|123";
  std::string erro_mail;
  bool falhar_arquivos = false;
};

TEST_F(DespachoFixture, MailsAndUploadsTheClosedMonthOnce) {
  ParteNFe(monitor).DoNFP->EnviarNFPAgendado(false, "automatico", true);
  EXPECT_EQ(Log(), "03/2024|SUCESSO|Envio automatico p/ marta@contabil.test fiscal@contabil.test");

  const auto mails = Mensagens(1);
  ASSERT_EQ(mails.size(), 1u);
  const std::string& m = mails[0].data;
  EXPECT_NE(m.find("(Arquivos Fiscais)"), std::string::npos);
  EXPECT_NE(mails[0].envelope_json.find("marta@contabil.test"), std::string::npos);
  EXPECT_NE(mails[0].envelope_json.find("fiscal@contabil.test"), std::string::npos);
  EXPECT_NE(m.find("NFe 03-2024.pdf"), std::string::npos);
  EXPECT_NE(m.find("XMLs 03-2024.zip"), std::string::npos);

  const auto empresa = Pedidos("/dfe/api/empresa/enviar");
  ASSERT_EQ(empresa.size(), 1u);
  EXPECT_EQ(empresa[0].body,
            "{\"cnpj\":\"11222333000181\",\"identificador\":\"NFe CAIXA\",\"razao\":\" Mercado Azul Ltda \","
            "\"fantasia\":\"Mercado Azul\",\"cnpj_escritorio\":\"\",\"nome_escritorio\":\"Contabil Norte\","
            "\"pessoa_escritorio\":\"Marta\",\"email1_escritorio\":\"marta@contabil.test\","
            "\"email2_escritorio\":\"fiscal@contabil.test\",\"ativo\":true}");
  EXPECT_EQ(empresa[0].Header("Content-Type"), "application/json");
  const auto arquivos = Pedidos("/dfe/api/arquivos/enviar");
  ASSERT_EQ(arquivos.size(), 2u);
  const std::vector<std::string> nomes = {"NFe 03-2024.pdf", "XMLs 03-2024.zip"};
  for (size_t i = 0; i < arquivos.size(); ++i) {
    const auto j = nlohmann::ordered_json::parse(arquivos[i].body);
    std::vector<std::string> membros;
    for (const auto& [k, v] : j.items()) membros.push_back(k);
    EXPECT_EQ(membros, (std::vector<std::string>{"id_empresa", "competencia", "nome_arquivo", "base64"}));
    EXPECT_EQ(j["id_empresa"], "123");
    EXPECT_EQ(j["competencia"], "03/2024");
    EXPECT_EQ(j["nome_arquivo"], nomes[i]);
    std::string b64 = j["base64"];
    EXPECT_EQ(b64.substr(76, 2), "\r\n");
    const std::string arquivo = (dir / "NFP" / "03-2024" / nomes[i]).string();
    EXPECT_EQ(b64, Base64ComQuebras(ReadFileBytes(arquivo)));
  }

  // The next tick finds the month sent and sends nothing.
  servidor.ClearRequests();
  ParteNFe(monitor).AgendadorNFPTimer();
  EXPECT_TRUE(servidor.Requests().empty());
  EXPECT_TRUE(foundation::TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::seconds(60)));
  EXPECT_EQ(smtp.Messages().size(), 1u);
}

TEST_F(DespachoFixture, RegistrationRepliesOtherThanSuccessWithIdLogAnError) {
  for (const char* resposta : {"success", "error"}) {
    registro = resposta;
    servidor.ClearRequests();
    EXPECT_NO_THROW(ParteNFe(monitor).DoNFP->EnviarNFPAgendado(true, "teste", true)) << resposta;
    EXPECT_TRUE(Pedidos("/dfe/api/arquivos/enviar").empty()) << resposta;
  }
  EXPECT_EQ(Contar(Log(), "|ERRO|"), 2);
  EXPECT_EQ(Contar(Log(), "SUCESSO"), 0);
}

TEST_F(DespachoFixture, FailedUploadIsRetriedWithoutMailingAgain) {
  falhar_arquivos = true;
  ParteNFe(monitor).DoNFP->EnviarNFPAgendado(false, "automatico", true);
  EXPECT_EQ(Contar(Log(), "|ERRO|"), 1);
  ASSERT_EQ(Mensagens(1).size(), 1u);

  falhar_arquivos = false;
  servidor.ClearRequests();
  ParteNFe(monitor).AgendadorNFPTimer();
  EXPECT_EQ(Pedidos("/dfe/api/arquivos/enviar").size(), 2u);
  EXPECT_NE(Log().find("SUCESSO"), std::string::npos);
  // No second mail: none is being sent once the retry is over.
  EXPECT_TRUE(foundation::TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::seconds(60)));
  EXPECT_EQ(smtp.Messages().size(), 1u);
}

TEST_F(DespachoFixture, ConfiguredDayHoldsOnlyTheCurrentMonth) {
  // Day 3, configured day 05: the closed month goes, the current month waits.
  ParteNFe(monitor).DoNFP->EnviarNFPAgendado(true, "teste", false);
  EXPECT_TRUE(servidor.Requests().empty());
  ParteNFe(monitor).DoNFP->EnviarNFPAgendado(true, "teste", true);
  EXPECT_EQ(Pedidos("/dfe/api/empresa/enviar").size(), 1u);
}

}  // namespace
}  // namespace orvo::monitor
