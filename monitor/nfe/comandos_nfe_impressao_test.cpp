// The NF-e print, PDF, preview-XML and e-mail commands through the dispatcher: the monitor's
// NF-e component with the real DANFE and NFC-e receipt components, a recording print sink in
// place of the print service, the documents of the shared samples, and a local SMTP server.
#include "monitor/nfe/comandos_nfe_impressao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "foundation/net/mime_message.h"
#include "foundation/net/smtp_send.h"
#include "monitor/core/email_smtp.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/net/tcp_socket.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/string_list.h"
#include "nfe/reports/danfce_fortes.h"
#include "nfe/reports/danfe_rl.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/smtp_server.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using namespace orvo::nfe::teste;
using orvo::testing::ReadFileBytes;
using orvo::testing::SmtpServerOptions;
using orvo::testing::SmtpTestServer;

fs::path Amostra(const std::string& caminho) { return SharedDataDir() / "samples" / "nfe" / caminho; }

const std::string kNFe = Amostra("sped-nfe/nfe_layout4_com_prot.xml").string();
const std::string kChaveNFe = "43180906929383000163550010000000261000010301";
const std::string kNFCe = Amostra("sped-nfe/nfce.xml").string();
const std::string kEvento = Amostra("sped-da/proccce.xml").string();
const std::string kIdEvento = "1101103511051014278500019055111000000013199881790001";

std::string Aspas(const std::string& texto) { return "\"" + texto + "\""; }

class ImpressaoTest : public ClientesNFe {
 protected:
  void SetUp() override {
    ClientesNFe::SetUp();
    DefinirPastaDoPrograma(dir.path().string() + "/");
    Configurar(*ParteNFe(monitor).ComponenteNFe);
    auto danfe = std::make_unique<reports::TOrvoNFeDANFeRL>();
    danfe->PastaPrograma = dir.path().string();
    danfe->MostraPreview = false;
    ParteNFe(monitor).OrvoNFeDANFeRL1 = std::move(danfe);
    ParteNFe(monitor).ComponenteNFe->SetDANFE(ParteNFe(monitor).OrvoNFeDANFeRL1.get());
    auto danfce = std::make_unique<reports::TOrvoNFeDANFCeFortes>();
    danfce->PastaPrograma = dir.path().string();
    danfce->MostraPreview = false;
    ParteNFe(monitor).OrvoNFeDANFCeFortes1 = std::move(danfce);
    sink.Queues = {"Padrao", "Fila1", "Fila2", "Caixa"};
    guarda = std::make_unique<report::ScopedPrintSink>(sink);
    report::SetPreviewFolder(dir / "previews");
    TControlesConfiguracao& c = monitor.Controles;
    c.cbxImpressora = "Fila1";
    c.cbxImpressora2 = "Caixa";
    c.edtNumCopia = "3";
    c.cbLog = true;
    monitor.ArqLogTXT = (dir / "LOG.TXT").string();
  }

  std::string Executar(const std::string& texto) {
    return teste::ExecutarComoOShell(texto, monitor);
  }

  // The text of a recorded job's first page.
  std::string TextoDoTrabalho(const report::RecordingPrintSink::Job& job) {
    const fs::path pdf = dir / "trabalho.pdf";
    WriteFileBytes(pdf, job.Pdf);
    return report::testing::PageText(pdf, 1);
  }

  std::vector<std::string> Previews() {
    std::vector<std::string> nomes;
    if (fs::exists(dir / "previews"))
      for (const auto& e : fs::directory_iterator(dir / "previews")) nomes.push_back(e.path().filename().string());
    return nomes;
  }

  // The e-mail settings against the server, with its login.
  void ServidorDeEmail(const SmtpTestServer& smtp) {
    TControlesConfiguracao& c = monitor.Controles;
    c.edtSmtpHost = "127.0.0.1";
    c.edtSmtpPort = std::to_string(smtp.port());
    c.edtSmtpUser = "loja@orvo.test";
    c.edtSmtpPass = "s3nh@-da-loja";
    c.edtEmailAssunto = "Assunto padrao";
    c.edtEmailArquivoCA = (orvo::testing::TestPkiDir() / "ca.pem").string();
  }

  reports::TOrvoNFeDANFeRL& danfe() { return static_cast<reports::TOrvoNFeDANFeRL&>(*ParteNFe(monitor).OrvoNFeDANFeRL1); }
  // The command log (written in Windows-1252) as text.
  std::string Log() {
    if (!fs::exists(dir / "LOG.TXT")) return "";
    orvo::rtl::TTextEncoding coding;
    return orvo::rtl::DecodeTextFile(ReadFileBytes(dir / "LOG.TXT"), coding);
  }

  TEventLoop loop;
  TMonitorComNFe monitor{loop};
  report::RecordingPrintSink sink;
  std::unique_ptr<report::ScopedPrintSink> guarda;
};

// ---- DANFE printing ------------------------------------------------------------------------------

// Printer, copies and protocol come from the parameters or else from the settings and the
// document: a protocol given to one print never stays on the DANFE for the next.
TEST_F(ImpressaoTest, DANFeOfAnNFeTakesPrinterCopiesAndProtocol) {
  struct {
    const char* parametros;
    const char* fila;
    int copias;
    bool protocolo_dado;
  } casos[] = {
      {",\"Fila2\",\"1\",\"123\"", "Fila2", 1, true},
      {",\"\",\"\",\"\"", "Fila1", 3, false},  // blank: the settings and the document's own protocol
      {",\"Fila2\",\" 2 \"", "Fila2", 2, false},
  };
  for (const auto& c : casos) {
    sink.Jobs.clear();
    EXPECT_EQ(Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + c.parametros + ")"), "OK: Danfe Impresso com sucesso")
        << c.parametros;
    ASSERT_EQ(sink.Jobs.size(), 1u) << c.parametros;
    EXPECT_EQ(sink.Jobs[0].Queue, c.fila) << c.parametros;
    EXPECT_EQ(sink.Jobs[0].Copies, c.copias) << c.parametros;
    // The protocol given replaces the document's own, for that print only.
    const std::string texto = TextoDoTrabalho(sink.Jobs[0]);
    EXPECT_EQ(std::regex_search(texto, std::regex(R"((^|\s)123(\s|$))")), c.protocolo_dado) << c.parametros << texto;
    EXPECT_EQ(texto.find("143180006932433") == std::string::npos, c.protocolo_dado) << c.parametros;
    EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->DANFE(), ParteNFe(monitor).OrvoNFeDANFeRL1.get());
  }
  EXPECT_TRUE(Previews().empty());
  EXPECT_TRUE(monitor.Visivel());
}

// With the preview asked for, the DANFE is shown as a preview file (never a job, nothing waits),
// and afterwards the flag is off again and the monitor hidden.
TEST_F(ImpressaoTest, PreviewParameterPreviewsThenRestoresTheFlagAndHides) {
  EXPECT_EQ(Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"Fila2\",\"1\",\"\",\"1\")"),
            "OK: Danfe Impresso com sucesso");
  EXPECT_TRUE(sink.Jobs.empty());
  EXPECT_EQ(Previews().size(), 1u);
  EXPECT_FALSE(danfe().MostraPreview);
  EXPECT_FALSE(monitor.Visivel());
}

// An NFC-e goes to the receipt component on the second printer; printer, copies, protocol and
// preview parameters are ignored. The receipt component is attached for the command only.
TEST_F(ImpressaoTest, DANFeOfAnNFCeGoesToTheSecondPrinter) {
  EXPECT_EQ(Executar("NFE.ImprimirDANFe(" + Aspas(kNFCe) + ",\"Fila2\",\"5\",\"999\",\"1\")"),
            "OK: Danfe Impresso com sucesso");
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Queue, "Caixa");
  EXPECT_EQ(sink.Jobs[0].Copies, 1);
  EXPECT_EQ(TextoDoTrabalho(sink.Jobs[0]).find("999"), std::string::npos);
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->DANFE(), ParteNFe(monitor).OrvoNFeDANFeRL1.get());
  EXPECT_TRUE(Previews().empty());
}

// A cancelled NF-e: its key is queried first, then it prints on the NF-e DANFE, with the printer
// and copies of the command.
TEST_F(ImpressaoTest, CancelledNFeIsQueriedThenPrinted) {
  for (const char* rota : {"/NFe_SP_H/NfeConsultaProtocolo", "/NFe_RS_H/NfeConsultaProtocolo"})
    sefaz.ReplyScripted(rota, {[](const RecordedRequest& r) {
                          return RetConsSit(101, "Cancelamento de NF-e homologado", Trecho(r.body, "<chNFe>([^<]*)<"), "");
                        }});
  EXPECT_EQ(Executar("NFE.ImprimirCancelamento(" + Aspas(kNFe) + ",\"Fila2\",\"2\")"), "OK: Danfe Impresso com sucesso");
  const std::vector<RecordedRequest> pedidos = PedidosPara("NfeConsultaProtocolo");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(Trecho(pedidos[0].body, "<chNFe>([^<]*)<"), kChaveNFe);
  ASSERT_EQ(sink.Jobs.size(), 1u);
  EXPECT_EQ(sink.Jobs[0].Queue, "Fila2");
  EXPECT_EQ(sink.Jobs[0].Copies, 2);
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->DANFE(), ParteNFe(monitor).OrvoNFeDANFeRL1.get());
}

// The file is looked for as named and then under the save folder.
TEST_F(ImpressaoTest, DANFeOfAMissingFileFails) {
  EXPECT_EQ(Executar("NFE.ImprimirDANFe(\"nada.xml\")"), "ERRO: Arquivo nada.xml não encontrado.");
  fs::copy_file(kNFe, dir / "salva.xml");
  EXPECT_EQ(Executar("NFE.ImprimirDANFe(\"salva.xml\")"), "OK: Danfe Impresso com sucesso");
}

// ---- PDF ------------------------------------------------------------------------------------------

// The folder given stays for later PDF commands; the file must exist by itself (not under the
// save folder); a folder that cannot be made fails with the short message, its cause logged.
// A file that holds no NF-e (a CT-e made by another system) is refused, never printed as an
// NFC-e nor mailed as an NF-e.
TEST_F(ImpressaoTest, AFileWithoutAnNFeIsRefused) {
  const std::string cte = (SharedDataDir() / "samples" / "cte" / "sped-da" / "cte_hom_com_prot.xml").string();
  const std::string esperado = "ERRO: Erro ao abrir o arquivo " + cte + " (nenhum NFe no arquivo: o elemento raiz é cteProc)";
  for (const std::string& comando : {"NFE.ImprimirDANFe(" + Aspas(cte) + ")", "NFE.ImprimirDANFePDF(" + Aspas(cte) + ")",
                                     "NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(cte) + ")"})
    EXPECT_EQ(Executar(comando), esperado) << comando;
  EXPECT_TRUE(sink.Jobs.empty());
}

TEST_F(ImpressaoTest, DANFePDFWritesIntoTheFolderGivenAndKeepsIt) {
  const std::string pasta = (dir / "x").string();
  const std::string esperado = "OK: Arquivo criado em: " + pasta + "/" + kChaveNFe + "-nfe.pdf";
  EXPECT_EQ(Executar("NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ",\"\"," + Aspas(pasta) + ")"), esperado);
  EXPECT_TRUE(fs::exists(pasta + "/" + kChaveNFe + "-nfe.pdf"));
  fs::remove(pasta + "/" + kChaveNFe + "-nfe.pdf");
  EXPECT_EQ(Executar("NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ")"), esperado);
  EXPECT_TRUE(fs::exists(pasta + "/" + kChaveNFe + "-nfe.pdf"));
  EXPECT_FALSE(danfe().MostraPreview);  // a later print stays a print
  EXPECT_TRUE(sink.Jobs.empty());

  fs::copy_file(kNFe, dir / "doc.xml");  // under the save folder only
  EXPECT_EQ(Executar("NFE.ImprimirDANFePDF(\"doc.xml\")"), "ERRO: Arquivo doc.xml não encontrado.");

  WriteFileBytes(dir / "arquivo", "não é pasta");
  EXPECT_EQ(Executar("NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ",\"\"," + Aspas((dir / "arquivo" / "sub").string()) + ")"),
            "ERRO: Erro ao criar o arquivo PDF");
  EXPECT_NE(Log().find("Erro ao criar o arquivo PDF: Erro ao gerar PDF"), std::string::npos) << Log();
}

// ---- Events ------------------------------------------------------------------------------------

// An event or a voided range is a print job, whatever preview flag the DANFE was left with (the
// monitor has no screen to show a preview on); the flag stays as it was.
TEST_F(ImpressaoTest, EventAndVoidingPrintsAreJobs) {
  WriteFileBytes(dir / "inut.xml",
                 "<inutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut "
                 "Id=\"ID35241122233300018155001000000001000000010\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
                 "<cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
                 "<nNFIni>1</nNFIni><nNFFin>10</nNFFin><xJust>Numeracao pulada por falha no sistema</xJust>"
                 "</infInut></inutNFe>");
  for (const std::string& comando : {"NFE.ImprimirEvento(" + Aspas(kEvento) + ")", std::string("NFE.ImprimirInutilizacao(\"inut.xml\")")})
    for (const bool preview : {false, true}) {
      sink.Jobs.clear();
      fs::remove_all(dir / "previews");
      monitor.Restaurar1Click();
      danfe().MostraPreview = preview;
      EXPECT_EQ(Executar(comando), "OK: Evento Impresso com sucesso") << comando;
      EXPECT_EQ(sink.Jobs.size(), 1u) << comando;
      EXPECT_TRUE(Previews().empty()) << comando;
      EXPECT_EQ(danfe().MostraPreview, preview) << comando;
    }
}

TEST_F(ImpressaoTest, EventPDFIsWrittenUnderTheNameAnswered) {

  // A correction letter of an NF-e: the A4 event form, in the NF-e DANFE's PDF folder.
  const std::string pdf = danfe().PathPDF() + kIdEvento + "-procEventoNFe.pdf";
  EXPECT_EQ(Executar("NFE.ImprimirEventoPDF(" + Aspas(kEvento) + "," + Aspas(kNFe) + ")"),
            "OK: Arquivo criado em: " + pdf);
  EXPECT_TRUE(fs::exists(pdf)) << Log();
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->DANFE(), ParteNFe(monitor).OrvoNFeDANFeRL1.get());
  EXPECT_EQ(danfe().NomeDocumento(), "");
  EXPECT_EQ(Executar("NFE.ImprimirEventoPDF(" + Aspas(kEvento) + ",\"nada.xml\")"),
            "ERRO: Arquivo nada.xml não encontrado.");
}

// ---- Preview XML ---------------------------------------------------------------------------------

TEST_F(ImpressaoTest, VerNFeWritesThePreviewXMLInTheProgramFolder) {
  WriteFileBytes(dir / "nota.ini",
                 "[Identificacao]\r\nNaturezaOperacao=VENDA\r\nModelo=55\r\nSerie=2\r\nNumero=77\r\n"
                 "[Emitente]\r\nCNPJ=11222333000181\r\nRazao=EMPRESA DE TESTE LTDA\r\nIE=110042490114\r\nUF=SP\r\n"
                 "[Produto001]\r\nCodigo=10\r\nDescricao=CAFE 500G\r\nNCM=09012100\r\nCFOP=5102\r\nUnidade=UN\r\n"
                 "Quantidade=1\r\nValorUnitario=15\r\nValorTotal=15\r\n[Total]\r\nValorNota=15\r\n");
  danfe().MostraPreview = true;
  EXPECT_EQ(Executar("NFE.VerNFe(" + Aspas((dir / "nota.ini").string()) + ",,,,\"1\")"),
            "OK: Pré-danfe gerado com sucesso");
  const std::string xml = ReadFileBytes(dir / "preVisDanfe.XML");
  EXPECT_NE(xml.find("<nNF>77</nNF>"), std::string::npos) << xml;
  EXPECT_TRUE(sink.Jobs.empty());
  EXPECT_TRUE(Previews().empty());
  EXPECT_FALSE(danfe().MostraPreview);
  EXPECT_FALSE(monitor.Visivel());
}

// ---- E-mail -----------------------------------------------------------------------------------------

// The XML and the DANFE PDF attached; the sender is the SMTP user; the copies go in the envelope
// only, in order: the parameter's two, then the two configured ones.
TEST_F(ImpressaoTest, EmailOfAnNFeWithItsPDFAndCopies) {
  SmtpTestServer smtp({.user = "loja@orvo.test", .password = "s3nh@-da-loja", .auth_plain = true});
  ServidorDeEmail(smtp);
  monitor.Controles.edtEmailCopia1 = " copia1@orvo.test ";
  monitor.Controles.edtEmailCopia2 = "copia2@orvo.test";
  monitor.Controles.mmEmailMsg = {"Segue a nota [NumeroNF].", "Obrigado"};
  EXPECT_EQ(Executar("NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(kNFe) +
                     ",\"1\",\"Nota [NumeroNF]\",\"a@orvo.test;b@orvo.test\")"),
            "OK: ");
  const auto mails = smtp.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& env = mails[0].envelope_json;
  EXPECT_NE(env.find("\"mail_from\": \"loja@orvo.test\""), std::string::npos) << env;
  EXPECT_NE(env.find("\"rcpt_tos\": [\"cliente@orvo.test\", \"a@orvo.test\", \"b@orvo.test\", \"copia1@orvo.test\", "
                     "\"copia2@orvo.test\"]"),
            std::string::npos)
      << env;
  EXPECT_NE(env.find("\"auth\": true"), std::string::npos) << env;
  const std::string& data = mails[0].data;
  EXPECT_NE(data.find("Content-Type: multipart/mixed"), std::string::npos);
  EXPECT_NE(data.find(kChaveNFe + "-nfe.pdf"), std::string::npos);
  EXPECT_NE(data.find("nfe_layout4_com_prot.xml"), std::string::npos);
  EXPECT_NE(data.find("Subject: Nota 000000026"), std::string::npos) << data.substr(0, 600);
  EXPECT_NE(data.find("To: cliente@orvo.test"), std::string::npos);
  EXPECT_EQ(data.find("\nCc:"), std::string::npos);
  EXPECT_EQ(data.find("copia1@orvo.test"), std::string::npos);
  EXPECT_NE(data.find(orvo::foundation::Base64EmLinhas("Segue a nota 000000026.\r\nObrigado\r\n")), std::string::npos);
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->DANFE(), ParteNFe(monitor).OrvoNFeDANFeRL1.get());
  EXPECT_EQ(Log().find("s3nh@"), std::string::npos);
}

// A refused recipient, and a copy list that yields an empty address, fail at that step with
// the meaning of the server's code and its reply; nothing is sent.
TEST_F(ImpressaoTest, RefusedRecipientFailsTheMail) {
  SmtpTestServer smtp({.user = "loja@orvo.test", .password = "s3nh@-da-loja", .auth_plain = true,
                       .refuse_rcpt = {{"fora@orvo.test", "550 5.1.1 <fora@orvo.test>: Recipient address rejected"},
                                       {"", "501 5.1.3 Bad recipient address syntax"}}});
  ServidorDeEmail(smtp);
  EXPECT_EQ(Executar("NFE.EnviarEmail(\"fora@orvo.test\"," + Aspas(kNFe) + ")"),
            "ERRO: Erro ao enviar email\r\nSMTP ERROR: MailTo:Permanent Failure-Addressing Status-Bad destination "
            "mailbox address\r\n550 5.1.1 <fora@orvo.test>: Recipient address rejected");
  const std::string vazio = Executar("NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(kNFe) + ",\"\",\"\",\";a@orvo.test\")");
  EXPECT_EQ(vazio, "ERRO: Erro ao enviar email\r\nSMTP ERROR: MailTo:Permanent Failure-Addressing Status-Bad "
                   "destination mailbox address syntax\r\n501 5.1.3 Bad recipient address syntax");
  EXPECT_TRUE(smtp.Messages().empty());
}

// A server that never answers fails the step naming why: the wait it gave it, or the monitor's
// stop that ended the wait, never the step's name alone.
TEST_F(ImpressaoTest, ASilentServerFailsTheMailNamingTheWaitOrTheStop) {
  // It takes the connection and never says a word: the connection waits, never accepted.
  orvo::net::TcpSocket mudo;
  ASSERT_TRUE(mudo.Bind("127.0.0.1", 0)) << mudo.LastErrorDesc();
  orvo::foundation::TSMTPSend smtp;
  smtp.TargetHost = "127.0.0.1";
  smtp.TargetPort = std::to_string(mudo.LocalPort());
  smtp.Timeout = 1000;
  ASSERT_FALSE(smtp.Login());
  EXPECT_EQ(DescricaoDaFalhaSMTP("Login", smtp), "SMTP ERROR: Login: o servidor não respondeu em 1 s");

  monitor.Controles.edtSmtpHost = "127.0.0.1";
  monitor.Controles.edtSmtpPort = std::to_string(mudo.LocalPort());
  monitor.Controles.edtSmtpUser = "loja@orvo.test";
  orvo::testing::PedidoDeParada parada(std::chrono::milliseconds(300));
  ASSERT_TRUE(parada.Valido());
  EXPECT_EQ(Executar("NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(kNFe) + ")"),
            "ERRO: Erro ao enviar email\r\nSMTP ERROR: Login: interrompido: o monitor está sendo encerrado");
}

// The event's subject is taken as it is: a blank one sends an empty subject.
TEST_F(ImpressaoTest, EmailOfAnEventKeepsABlankSubject) {
  SmtpTestServer smtp({.user = "loja@orvo.test", .password = "s3nh@-da-loja", .auth_plain = true});
  ServidorDeEmail(smtp);
  EXPECT_EQ(Executar("NFE.EnviarEmailEvento(\"cliente@orvo.test\"," + Aspas(kEvento) + "," + Aspas(kNFe) +
                     ",\"1\",\"\")"),
            "OK: Email enviado com sucesso");
  const auto mails = smtp.Messages();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].data.find("Assunto padrao"), std::string::npos);
  EXPECT_NE(mails[0].data.find(kIdEvento + "-procEventoNFe.pdf"), std::string::npos);
  EXPECT_NE(mails[0].data.find("proccce.xml"), std::string::npos);
  EXPECT_EQ(mails[0].data.find(kChaveNFe + "-nfe.xml"), std::string::npos);  // the NF-e is not attached
}

// Secure connections: implicit TLS and STARTTLS with the server checked; STARTTLS asked of a
// server that does not offer it fails before any login (the password never goes in clear); the
// check switched off still sends, and is logged.
TEST_F(ImpressaoTest, EmailOverSecureConnectionsOnly) {
  struct {
    const char* nome;
    SmtpServerOptions servidor;
    bool ssl, tls, verificar;
    bool enviado;
  } casos[] = {
      {"implicit TLS", {.user = "loja@orvo.test", .password = "s3nh@-da-loja", .implicit_tls = true}, true, false, true, true},
      {"STARTTLS", {.starttls = true, .user = "loja@orvo.test", .password = "s3nh@-da-loja"}, false, true, true, true},
      {"STARTTLS not offered",
       {.user = "loja@orvo.test", .password = "s3nh@-da-loja", .auth_plain = true}, false, true, true, false},
      {"check off", {.starttls = true, .user = "loja@orvo.test", .password = "s3nh@-da-loja"}, false, true, false, true},
  };
  for (const auto& c : casos) {
    SmtpTestServer smtp(c.servidor);
    ServidorDeEmail(smtp);
    monitor.Controles.cbEmailSSL = c.ssl;
    monitor.Controles.cbEmailTLS = c.tls;
    monitor.Controles.ckbEmailVerificarServidor = c.verificar;
    if (!c.verificar) monitor.Controles.edtEmailArquivoCA.clear();
    const std::string resposta = Executar("NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(kNFe) + ")");
    const auto mails = smtp.Messages();
    if (c.enviado) {
      EXPECT_EQ(resposta, "OK: ") << c.nome;
      ASSERT_EQ(mails.size(), 1u) << c.nome;
      EXPECT_NE(mails[0].envelope_json.find("\"tls\": true"), std::string::npos) << c.nome;
    } else {
      EXPECT_EQ(resposta.rfind("ERRO: Erro ao enviar email\r\nSMTP ERROR: Login:", 0), 0u) << c.nome << resposta;
      EXPECT_TRUE(mails.empty()) << c.nome;
    }
    EXPECT_EQ(Log().find("AVISO: certificado do servidor de e-mail não verificado: 127.0.0.1") != std::string::npos,
              !c.verificar)
        << c.nome;
    EXPECT_EQ(resposta.find("s3nh@"), std::string::npos) << c.nome;
  }
  EXPECT_EQ(Log().find("s3nh@"), std::string::npos);
}

}  // namespace
}  // namespace orvo::monitor
