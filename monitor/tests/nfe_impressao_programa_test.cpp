// The NF-e print, PDF and preview-XML commands through the monitor program: command file in,
// answer file, command log and the print record's jobs and previews out, on the settings a
// user has (`make run`'s, with two printers and a copy count), the documents of the shared
// samples and, for a cancelled document, the tax-service stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/core/controles_configuracao.h"
#include "monitor/core/util_unit.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/smtp_server.h"
#include "tests/support/tax_service.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::RecordedRequest;
using orvo::testing::TaxServiceStandIn;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

const std::string kNFe = AmostraNFe("sped-nfe/nfe_layout4_com_prot.xml");
const std::string kChaveNFe = "43180906929383000163550010000000261000010301";
const std::string kNFCe = AmostraNFe("sped-nfe/nfce.xml");
const std::string kChaveNFCe = "41200323285089000185650010000013051817822496";
const std::string kEvento = AmostraNFe("sped-da/proccce.xml");
const std::string kIdEvento = "1101103511051014278500019055111000000013199881790001";
constexpr double kA4 = 595.3, kBobina80mm = 226.8;  // page widths in points

// A voided range of an NF-e of the test company.
const char* const kInutilizacao =
    "<inutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut "
    "Id=\"ID35241122233300018155001000000001000000010\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
    "<cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
    "<nNFIni>1</nNFIni><nNFFin>10</nNFFin><xJust>Numeracao pulada por falha no sistema</xJust>"
    "</infInut></inutNFe>";

// The monitor with the printers "Fila1" (the DANFE's) and "Caixa" (the NFC-e receipt's) and
// three copies of each DANFE; more queues ("Padrao", the default, and "Fila2") exist.
class ImpressaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor.SetQueues({"Padrao", "Fila1", "Fila2", "Caixa"});
    monitor.Set("Geral", "Impressora", "Fila1");
    monitor.Set("Geral", "Impressora2", "Caixa");
    monitor.Set("DANFE", "Copias", "3");
  }
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }
  void Iniciar() { ASSERT_TRUE(monitor.Start()) << monitor.Output(); }
  // One command through the program, its problems failing the test.
  CommandExchange Executar(const std::string& comando) { return monitor.Command(comando); }

  MonitorProgram monitor;
};

// Printer and copies come from the parameters or else from the settings; the protocol text set
// by one command stays on the DANFE for the next. Each print is one job, never a preview.
TEST_F(ImpressaoPrograma, DANFeOfAnNFeTakesPrinterCopiesAndProtocol) {
  Iniciar();
  struct {
    const char* parametros;
    const char* fila;
    int copias;
  } casos[] = {
      {",\"Fila2\",\"x\",\"123\"", "Fila2", 1},  // copies that are no number: one
      {",\"\",\"\",\"\"", "Fila1", 3},             // blank: the settings; "123" stays
      {",\"Fila2\",\" 2 \"", "Fila2", 2},
  };
  for (const auto& c : casos) {
    const CommandExchange r = Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + c.parametros + ")");
    EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso") << c.parametros;
    ASSERT_EQ(r.Jobs.size(), 1u) << c.parametros;
    EXPECT_TRUE(r.Previews.empty()) << c.parametros;
    EXPECT_EQ(r.Jobs[0].Queue, c.fila) << c.parametros;
    EXPECT_EQ(r.Jobs[0].Copies, c.copias) << c.parametros;
    EXPECT_EQ(r.Jobs[0].Title, "DANFE - Nota fiscal nº 000.000.026") << c.parametros;
    EXPECT_NEAR(LarguraDaPagina(r.Jobs[0].Pdf), kA4, 1) << c.parametros;
    // The protocol given replaces the document's own.
    const std::string texto = TextoDoPdf(r.Jobs[0].Pdf);
    EXPECT_TRUE(std::regex_search(texto, std::regex(R"((^|\s)123(\s|$))"))) << c.parametros << texto;
    EXPECT_EQ(texto.find("143180006932433"), std::string::npos) << c.parametros;
  }
}

// With the preview asked for, the DANFE is a preview file (never a job); the next print
// without it is a job again.
TEST_F(ImpressaoPrograma, PreviewParameterPreviewsOnlyThatPrint) {
  Iniciar();
  const CommandExchange previa = Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ",\"Fila2\",\"1\",\"\",\"1\")");
  EXPECT_EQ(Texto(previa.Answer), "OK: Danfe Impresso com sucesso");
  EXPECT_TRUE(previa.Jobs.empty());
  ASSERT_EQ(previa.Previews.size(), 1u);
  EXPECT_NEAR(LarguraDaPagina(previa.Previews[0].Pdf), kA4, 1);
  EXPECT_NE(TextoDoPdf(previa.Previews[0].Pdf).find("NOTA FISCAL ELETRÔNICA"), std::string::npos);
  const CommandExchange impressao = Executar("NFE.ImprimirDANFe(" + Aspas(kNFe) + ")");
  EXPECT_EQ(impressao.Jobs.size(), 1u);
  EXPECT_TRUE(impressao.Previews.empty());
}

// An NFC-e goes to the receipt printer (the second printer) once; the printer, copies,
// protocol and preview parameters are for the DANFE and are ignored.
// Known fault: on a freshly started monitor the NFC-e print becomes a preview answered "printed".
TEST_F(ImpressaoPrograma, DISABLED_DANFeOfAnNFCeGoesToTheSecondPrinter) {
  Iniciar();
  const CommandExchange r = Executar("NFE.ImprimirDANFe(" + Aspas(kNFCe) + ",\"Fila2\",\"5\",\"999\",\"1\")");
  EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso");
  EXPECT_TRUE(r.Previews.empty());
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Caixa");
  EXPECT_EQ(r.Jobs[0].Copies, 1);
  EXPECT_NEAR(LarguraDaPagina(r.Jobs[0].Pdf), kBobina80mm, 1);
  EXPECT_EQ(TextoDoPdf(r.Jobs[0].Pdf).find("999"), std::string::npos);
}

// A missing file, and a file that holds no NF-e (a CT-e made by another system), are refused:
// never printed as an NFC-e, never mailed as an NF-e. A file named relative to the program
// folder is found there.
TEST_F(ImpressaoPrograma, MissingFilesAndFilesWithoutAnNFeAreRefused) {
  Iniciar();
  const std::string cte = (orvo::testing::SharedDataDir() / "samples" / "cte" / "sped-da" / "cte_hom_com_prot.xml").string();
  struct {
    std::string comando;
    std::string resposta;
  } casos[] = {
      {"NFE.ImprimirDANFe(\"nada.xml\")", "ERRO: Arquivo nada.xml não encontrado."},
      {"NFE.ImprimirDANFePDF(\"nada.xml\")", "ERRO: Arquivo nada.xml não encontrado."},
      {"NFE.ImprimirDANFe(" + Aspas(cte) + ")", "ERRO: Erro ao abrir o arquivo " + cte},
      {"NFE.ImprimirDANFePDF(" + Aspas(cte) + ")", "ERRO: Erro ao abrir o arquivo " + cte},
      {"NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(cte) + ")", "ERRO: Erro ao abrir o arquivo " + cte},
      {"NFE.ImprimirEventoPDF(" + Aspas(kEvento) + ",\"nada.xml\")", "ERRO: Arquivo nada.xml não encontrado."},
  };
  for (const auto& c : casos) {
    const CommandExchange r = Executar(c.comando);
    EXPECT_EQ(Texto(r.Answer), c.resposta) << c.comando;
    EXPECT_TRUE(r.Jobs.empty()) << c.comando;
    EXPECT_TRUE(r.Previews.empty()) << c.comando;
  }
  std::filesystem::copy_file(kNFe, monitor / "salva.xml");
  const CommandExchange r = Executar("NFE.ImprimirDANFe(\"salva.xml\")");
  EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso");
  EXPECT_EQ(r.Jobs.size(), 1u);
}

// The folder given stays for later PDF commands; nothing is printed; a folder that cannot be
// made fails with the short message, its cause in the command log.
TEST_F(ImpressaoPrograma, DANFePDFWritesIntoTheFolderGivenAndKeepsIt) {
  Iniciar();
  orvo::testing::TempDir fora;
  const std::string pasta = (fora / "x").string();
  const std::string esperado = "OK: Arquivo criado em: " + pasta + "/" + kChaveNFe + "-nfe.pdf";
  for (const std::string& comando : {"NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ",\"\"," + Aspas(pasta) + ")",
                                     "NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ")"}) {
    const CommandExchange r = Executar(comando);
    EXPECT_EQ(Texto(r.Answer), esperado) << comando;
    const std::string pdf = ReadFileBytes(pasta + "/" + kChaveNFe + "-nfe.pdf");
    EXPECT_NEAR(LarguraDaPagina(pdf), kA4, 1) << comando;
    std::filesystem::remove(pasta + "/" + kChaveNFe + "-nfe.pdf");
    EXPECT_TRUE(r.Jobs.empty()) << comando;
    EXPECT_TRUE(r.Previews.empty()) << comando;
  }
  WriteFileBytes(fora / "arquivo", "não é pasta");
  const CommandExchange r =
      Executar("NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ",\"\"," + Aspas((fora / "arquivo" / "sub").string()) + ")");
  EXPECT_EQ(Texto(r.Answer), "ERRO: Erro ao criar o arquivo PDF");
  EXPECT_NE(Texto(r.Log).find("Erro ao criar o arquivo PDF: Erro ao gerar PDF"), std::string::npos) << Texto(r.Log);
}

// The event's PDF is written under the name answered, in the program's PDF folder.
TEST_F(ImpressaoPrograma, EventPDFIsWrittenUnderTheNameAnswered) {
  Iniciar();
  const std::string pdf = (monitor / "pdf").string() + "/" + kIdEvento + "-procEventoNFe.pdf";
  const CommandExchange r = Executar("NFE.ImprimirEventoPDF(" + Aspas(kEvento) + "," + Aspas(kNFe) + ")");
  EXPECT_EQ(Texto(r.Answer), "OK: Arquivo criado em: " + pdf);
  EXPECT_TRUE(std::filesystem::exists(pdf)) << Texto(monitor.Log());
  EXPECT_TRUE(r.Jobs.empty());
}

// The preview XML of an INI form goes into the program folder; nothing is printed or previewed.
TEST_F(ImpressaoPrograma, VerNFeWritesThePreviewXMLInTheProgramFolder) {
  Iniciar();
  WriteFileBytes(monitor / "nota.ini",
                 "[Identificacao]\r\nNaturezaOperacao=VENDA\r\nModelo=55\r\nSerie=2\r\nNumero=77\r\n"
                 "[Emitente]\r\nCNPJ=11222333000181\r\nRazao=EMPRESA DE TESTE LTDA\r\nIE=110042490114\r\nUF=SP\r\n"
                 "[Produto001]\r\nCodigo=10\r\nDescricao=CAFE 500G\r\nNCM=09012100\r\nCFOP=5102\r\nUnidade=UN\r\n"
                 "Quantidade=1\r\nValorUnitario=15\r\nValorTotal=15\r\n[Total]\r\nValorNota=15\r\n");
  const CommandExchange r = Executar("NFE.VerNFe(" + Aspas((monitor / "nota.ini").string()) + ",,,,\"1\")");
  EXPECT_EQ(Texto(r.Answer), "OK: Pré-danfe gerado com sucesso");
  const std::string xml = ReadFileBytes(monitor / "preVisDanfe.XML");
  EXPECT_NE(xml.find("<nNF>77</nNF>"), std::string::npos) << xml;
  EXPECT_TRUE(r.Jobs.empty());
  EXPECT_TRUE(r.Previews.empty());
}

// A cancelled NF-e: its key is queried at the tax service first, then it prints on the
// printer and with the copies of the command.
TEST_F(ImpressaoPrograma, CancelledNFeIsQueriedThenPrinted) {
  TaxServiceStandIn sefaz;
  sefaz.ReplyScripted("/NfeConsultaProtocolo", {[](const RecordedRequest& r) {
                        std::smatch chave;
                        std::regex_search(r.body, chave, std::regex("<chNFe>([^<]*)<"));
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\">"
                               "<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2"
                               "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>101</cStat><xMotivo>Cancelamento "
                               "de NF-e homologado</xMotivo><cUF>43</cUF><dhRecbto>2026-12-14T12:00:00-03:00"
                               "</dhRecbto><chNFe>" +
                               chave.str(1) + "</chNFe></retConsSitNFe></nfeResultMsg>";
                      }});
  std::string servicos;
  for (const char* secao : {"NFe_RS_H", "NFe_RS_P", "NFe_SP_H", "NFe_SP_P"})
    servicos += std::string("[") + secao + "]\r\nNfeConsultaProtocolo_4.00=" + sefaz.Url("/NfeConsultaProtocolo") + "\r\n";
  WriteFileBytes(monitor / "servicos.ini", servicos);
  monitor.Set("WebService", "IniServicos", (monitor / "servicos.ini").string());
  monitor.Set("WebService", "ArquivoCA", (TestPkiDir() / "ca.pem").string());
  monitor.Set("WebService", "Ambiente", "1");
  monitor.Set("WebService", "Versao", "4.00");
  monitor.Set("Certificado", "CryptLib", "1");
  monitor.Set("Certificado", "HttpLib", "3");
  monitor.Set("Certificado", "XmlSignLib", "4");
  monitor.Set("Certificado", "Caminho", (TestPkiDir() / "company.pfx").string());
  monitor.Set("Certificado", "Senha", "1234");
  Iniciar();

  const CommandExchange r = Executar("NFE.ImprimirCancelamento(" + Aspas(kNFe) + ",\"Fila2\",\"2\")");
  EXPECT_EQ(Texto(r.Answer), "OK: Danfe Impresso com sucesso");
  const std::vector<RecordedRequest> pedidos = sefaz.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].body.find("<chNFe>" + kChaveNFe + "</chNFe>"), std::string::npos) << pedidos[0].body;
  ASSERT_EQ(r.Jobs.size(), 1u);
  EXPECT_EQ(r.Jobs[0].Queue, "Fila2");
  EXPECT_EQ(r.Jobs[0].Copies, 2);
  EXPECT_NEAR(LarguraDaPagina(r.Jobs[0].Pdf), kA4, 1);
}

// The XML and the DANFE PDF mailed over STARTTLS with the server checked; the sender is the
// SMTP user; the copies go in the envelope only: the parameter's two, then the two configured
// ones. Nothing is printed, and the password is in neither the answer nor the log.
TEST_F(ImpressaoPrograma, EmailOfAnNFeWithItsPDFAndCopies) {
  orvo::testing::SmtpTestServer smtp({.starttls = true, .user = "loja@orvo.test", .password = "s3nh@-da-loja"});
  rtl::TMemIniFile senha("");  // the password as the settings keep it: scrambled
  GravarIniEmbaralhado(senha, "Email", "Pass", kChaveEmbaralhamentoPadrao, "s3nh@-da-loja");
  monitor.Set("Email", "Host", "127.0.0.1");
  monitor.Set("Email", "Port", std::to_string(smtp.port()));
  monitor.Set("Email", "User", "loja@orvo.test");
  monitor.Set("Email", "Pass", senha.ReadString("Email", "Pass", ""));
  monitor.Set("Email", "TLS", "1");
  monitor.Set("Email", "ArquivoCA", (TestPkiDir() / "ca.pem").string());
  monitor.Set("Email", "Copia1", "copia1@orvo.test");
  monitor.Set("Email", "Copia2", "copia2@orvo.test");
  Iniciar();
  const CommandExchange r = Executar("NFE.EnviarEmail(\"cliente@orvo.test\"," + Aspas(kNFe) +
                                     ",\"1\",\"Nota [NumeroNF]\",\"a@orvo.test;b@orvo.test\")");
  EXPECT_EQ(Texto(r.Answer), "OK: ");
  EXPECT_TRUE(r.Jobs.empty());
  EXPECT_TRUE(r.Previews.empty());
  const auto mails = smtp.Messages();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& env = mails[0].envelope_json;
  EXPECT_NE(env.find("\"mail_from\": \"loja@orvo.test\""), std::string::npos) << env;
  EXPECT_NE(env.find("\"rcpt_tos\": [\"cliente@orvo.test\", \"a@orvo.test\", \"b@orvo.test\", \"copia1@orvo.test\", "
                     "\"copia2@orvo.test\"]"),
            std::string::npos)
      << env;
  const std::string& data = mails[0].data;
  EXPECT_NE(data.find(kChaveNFe + "-nfe.pdf"), std::string::npos);
  EXPECT_NE(data.find("nfe_layout4_com_prot.xml"), std::string::npos);
  EXPECT_NE(data.find("Subject: Nota 000000026"), std::string::npos) << data.substr(0, 600);
  EXPECT_EQ(data.find("copia1@orvo.test"), std::string::npos);
  EXPECT_EQ(monitor.Log().find("s3nh@"), std::string::npos);
}

// ---- Each document on its model's form, whatever ran before -------------------------------------

// What a step of a sequence gives: a job on a queue, or a PDF file in a folder of the program
// folder, on the A4 form or the 80 mm receipt.
struct Passo {
  std::string comando;
  std::string fila;   // the job's queue; empty: no job but a PDF file
  std::string pasta;  // the PDF's folder under the program folder; empty: any folder
  double largura;     // the page width
  std::string texto;  // a text of the page
};
struct Sequencia {
  const char* nome;
  std::vector<Passo> passos;
};

const Passo kImprimirNFe{"NFE.ImprimirDANFe(" + Aspas(kNFe) + ")", "Fila1", "", kA4, "NOTA FISCAL ELETRÔNICA"};
const Passo kImprimirNFCe{"NFE.ImprimirDANFe(" + Aspas(kNFCe) + ")", "Caixa", "", kBobina80mm, "CONSUMIDOR ELETRÔNICA"};
const Passo kPdfNFe{"NFE.ImprimirDANFePDF(" + Aspas(kNFe) + ")", "", "NFs/PDF", kA4, "NOTA FISCAL ELETRÔNICA"};
const Passo kPdfNFCe{"NFE.ImprimirDANFePDF(" + Aspas(kNFCe) + ")", "", "", kBobina80mm, "CONSUMIDOR ELETRÔNICA"};
const Passo kImprimirEvento{"NFE.ImprimirEvento(" + Aspas(kEvento) + ")", "Fila1", "", kA4, "CORREÇÃO"};
const Passo kPdfEvento{"NFE.ImprimirEventoPDF(" + Aspas(kEvento) + ")", "", "pdf", kA4, "CORREÇÃO"};
const Passo kImprimirInutilizacao{"NFE.ImprimirInutilizacao(\"inut.xml\")", "Fila1", "", kA4, "INUTILIZAÇÃO"};

// Each sequence on a freshly started monitor: every step must give its document on its form,
// a print as a job and a PDF as a file.
void VerificarSequencias(const std::vector<Sequencia>& sequencias) {
  for (const Sequencia& s : sequencias) {
    SCOPED_TRACE(s.nome);
    MonitorProgram monitor;
    monitor.SetQueues({"Padrao", "Fila1", "Fila2", "Caixa"});
    monitor.Set("Geral", "Impressora", "Fila1");
    monitor.Set("Geral", "Impressora2", "Caixa");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    WriteFileBytes(monitor / "inut.xml", kInutilizacao);
    for (const Passo& p : s.passos) {
      SCOPED_TRACE(p.comando);
      const CommandExchange r = monitor.Command(p.comando);
      EXPECT_TRUE(Texto(r.Answer).starts_with("OK: ")) << Texto(r.Answer);
      EXPECT_TRUE(r.Previews.empty()) << "a preview instead of " << (p.fila.empty() ? "a PDF" : "a print");
      std::string pdf;
      if (!p.fila.empty()) {
        EXPECT_EQ(r.Jobs.size(), 1u);
        if (r.Jobs.size() != 1) continue;
        EXPECT_EQ(r.Jobs[0].Queue, p.fila);
        pdf = r.Jobs[0].Pdf;
      } else {
        EXPECT_TRUE(r.Jobs.empty());
        const std::string prefixo = "OK: Arquivo criado em: " + (monitor / p.pasta).string() + "/";
        if (!p.pasta.empty()) {
          EXPECT_TRUE(Texto(r.Answer).starts_with(prefixo)) << Texto(r.Answer);
        }
        if (!Texto(r.Answer).starts_with("OK: Arquivo criado em: ")) continue;
        pdf = ReadFileBytes(Texto(r.Answer).substr(4 + std::string("Arquivo criado em: ").size()));
      }
      EXPECT_NEAR(LarguraDaPagina(pdf), p.largura, 1);
      EXPECT_NE(TextoDoPdf(pdf).find(p.texto), std::string::npos) << TextoDoPdf(pdf).substr(0, 400);
    }
    EXPECT_EQ(monitor.Stop(), "");
  }
}

TEST(SequenciasDeImpressaoPrograma, EachDocumentOnItsModelsForm) {
  VerificarSequencias({
      {"NF-e PDF first", {kPdfNFe}},
      {"NF-e print, then NF-e PDF", {kImprimirNFe, kPdfNFe}},
      {"NF-e print twice", {kImprimirNFe, kImprimirNFe}},
      {"NF-e print, then event print", {kImprimirNFe, kImprimirEvento}},
      {"NF-e print, then voided range print", {kImprimirNFe, kImprimirInutilizacao}},
  });
}

// Known faults of the print commands, to be mended: each row names what goes wrong today.
TEST(SequenciasDeImpressaoPrograma, DISABLED_EachDocumentOnItsModelsFormKnownFaults) {
  VerificarSequencias({
      // A print turned into a preview: the NFC-e receipt keeps its preview default, and a PDF
      // command leaves the preview flag on.
      {"fresh monitor, NFC-e print (a preview)", {kImprimirNFCe}},
      {"NF-e print, NFC-e print (a preview)", {kImprimirNFe, kImprimirNFCe, kImprimirNFe}},
      {"NF-e PDF, then NF-e print (a preview)", {kPdfNFe, kImprimirNFe}},
      // The form of the printer attached last, not the document's model.
      {"fresh monitor, NFC-e PDF (an A4 DANFE)", {kPdfNFCe}},
      {"NF-e PDF, then NFC-e PDF (an A4 DANFE)", {kPdfNFe, kPdfNFCe}},
      {"NFC-e PDF, then NF-e print", {kPdfNFCe, kImprimirNFe}},
      // Events on the NFC-e receipt form, and their PDF failing without the optional NF-e file.
      {"fresh monitor, NF-e event print (an NFC-e cancellation preview)", {kImprimirEvento}},
      {"NF-e event PDF without the NF-e file (fails)", {kImprimirNFe, kPdfEvento}},
      {"event PDF, then NF-e PDF", {kImprimirNFe, kPdfEvento, kPdfNFe}},
      {"event PDF, then voided range print (refused)", {kImprimirNFe, kPdfEvento, kImprimirInutilizacao}},
  });
}

}  // namespace
}  // namespace orvo::monitor::teste
