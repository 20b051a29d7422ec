// The window's multi-provider NFS-e component as the program installs it: the settings the
// program loads at start reach it, so a municipality it does not know is reported at start and
// one of its table starts quietly, the monitor answering commands either way. The NFSE commands
// through the program; a note is sent to the local homologation service (the program of
// `make sefaz-teste`) started on the program folder, as a user tries it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/core/controles_configuracao.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfse/servico_nacional_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/smtp_server.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;

TEST(NFSePrograma, TheStartSettingsReachTheMultiProviderComponent) {
  const std::string desconhecido = "Código do Município [9999999] não Encontrado.";
  // The older component's city list lacks it too: a warning, the monitor started all the same.
  const std::string aviso_anterior = "Aviso: NFS-e: Código do Municipio [9999999] não Encontrado.";
  struct Caso {
    std::string municipio, usar_padrao_nac;
    bool erro, aviso;
  };
  for (const Caso& caso : {Caso{"9999999", "1", true, false}, Caso{"3550308", "1", false, false},
                           // The older component takes the municipality on the other path.
                           Caso{"9999999", "0", false, true}}) {
    SCOPED_TRACE(caso.municipio + " UsarPadraoNac=" + caso.usar_padrao_nac);
    MonitorProgram monitor;
    monitor.Set("NFSe", "CodMunicipio", caso.municipio);
    monitor.Set("NFSe", "UsarPadraoNac", caso.usar_padrao_nac);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    EXPECT_EQ(monitor.Command("NFE.Ativo").Answer, "OK: Ativo\r\n");
    const std::string relatos = monitor.Output() + Texto(monitor.Log());
    EXPECT_EQ(relatos.find(desconhecido) != std::string::npos, caso.erro) << relatos;
    EXPECT_EQ(relatos.find(aviso_anterior) != std::string::npos, caso.aviso) << relatos;
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// A minimal RPS in the NFS-e INI form, written as the point-of-sale program writes it.
std::string RpsIni(const std::string& cod_mun = "3550308") {
  return "[ide]\r\nNumeroRps=12\r\nSerieRps=1\r\n"
         "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja Teste\r\n"
         "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente\r\n"
         "[ser]\r\nCodMun=" + cod_mun + "\r\nDiscriminacao=Conserto\r\nValor=100,00\r\n";
}

// Methods are compared whole: a longer name or an unknown one is an error naming it, never an
// empty answer a point-of-sale program could take for a success.
TEST(NFSePrograma, MethodsOutsideTheTableAnswerAnError) {
  MonitorProgram monitor;
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const struct {
    const char* comando;
    const char* resposta;
  } casos[] = {
      {"NFSE.CriarEnviarNFSe(\"x\",1)", "ERRO: Comando inválido (NFSE.criarenviarnfse)"},
      {"NFSE.foo", "ERRO: Comando inválido (NFSE.foo)"},
      {"NFSE.EmailAvulsoX(a@x)", "ERRO: Comando inválido (NFSE.emailavulsox)"},
      {"NFSE.Cancelar(12345)", "ERRO: Comando inválido (NFSE.cancelar)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comando);
    EXPECT_EQ(Texto(monitor.Command(c.comando).Answer), c.resposta);
  }
  EXPECT_EQ(monitor.Stop(), "");
}

// The commands of the older NFS-e component without a municipality answer the component's
// refusal: the query in its failure block; the printing, the mailing and the create-and-send (whose
// configuration is not caught) as "ERRO: ", never the empty answer of a success.
TEST(NFSePrograma, OlderComponentCommandsAnswerAnError) {
  MonitorProgram monitor;
  monitor.Set("NFSe", "UsarPadraoNac", "0");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string sem_municipio = "Código do Municipio [0] não Encontrado.";
  for (const std::string comando : {"NFSE.Imprimir(a.xml)", "NFSE.EnviarEmail(a@x,a.xml)"}) {
    SCOPED_TRACE(comando);
    EXPECT_EQ(Texto(monitor.Command(comando).Answer), "ERRO: " + sem_municipio);
  }
  EXPECT_EQ(Texto(monitor.Command("NFSE.Consultar(x,1,2)").Answer),
            "Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\nCodigo    = 999\r\nMensagem  = " + sem_municipio);
  EXPECT_EQ(Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas(RpsIni()) + ",7)").Answer), "ERRO: " + sem_municipio);
  EXPECT_EQ(monitor.Stop(), "");
}

// The create-and-send on the multi-provider component without a municipality: the component's
// refusal goes into the failure block, whose code is empty when synchronous and "999" when
// asynchronous; the block ends without a line break. A form the reader cannot convert is the
// shell's "ERRO: ".
TEST(NFSePrograma, CreateAndSendFailuresAnswerTheirBlocks) {
  struct Caso {
    std::string metodo_envio, ser_cod_mun, resposta;
  };
  const std::string falha = "Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\nCodigo    = ";
  for (const Caso& caso : {
           Caso{"0", "3550308", falha + "\r\nMensagem  = Nenhum provedor selecionado"},
           Caso{"1", "3550308", falha + "999\r\nMensagem  = Nenhum provedor selecionado"},
           Caso{"0", "12x", "ERRO: "},
       }) {
    SCOPED_TRACE(caso.metodo_envio + " " + caso.ser_cod_mun);
    MonitorProgram monitor;
    monitor.Set("NFSe", "UsarPadraoNac", "1");
    monitor.Set("NFSe", "CodMunicipio", "");
    monitor.Set("NFSe", "MetodoEnvio", caso.metodo_envio);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    const std::string resposta =
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas(RpsIni(caso.ser_cod_mun)) + ",7)").Answer);
    if (caso.resposta == "ERRO: ") {
      EXPECT_TRUE(resposta.starts_with("ERRO: ")) << resposta;
      EXPECT_NE(resposta.find("12x"), std::string::npos) << resposta;
    } else {
      EXPECT_EQ(resposta, caso.resposta);
    }
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// A number of the NFS-e section that does not read (a municipality written as its name, a send
// method written as a word) is never its default (municipality 0, the synchronous send): the start
// is refused naming the key; written into the file of a running monitor, every NFS-e command answers
// that error with nothing sent, on either component.
TEST(NFSePrograma, ANumberOfTheNFSeSectionThatDoesNotReadStopsEveryNFSeCommand) {
  const std::string municipio =
      "[NFSe] CodMunicipio=\"Sao Paulo\": não é um código de município (o código IBGE, de 7 dígitos)";
  const std::string metodo = "[NFSe] MetodoEnvio=\"lote\": não é um número inteiro";
  struct Caso {
    std::string chave, valor, usar_padrao_nac, erro;
  };
  for (const Caso& caso : {Caso{"CodMunicipio", "Sao Paulo", "1", municipio},
                           Caso{"CodMunicipio", "Sao Paulo", "0", municipio},
                           Caso{"MetodoEnvio", "lote", "1", metodo}}) {
    SCOPED_TRACE(caso.chave + "=" + caso.valor + " UsarPadraoNac=" + caso.usar_padrao_nac);
    MonitorProgram monitor;
    monitor.Set("NFSe", "UsarPadraoNac", caso.usar_padrao_nac);
    monitor.Set("NFSe", "CodMunicipio", "3550308");
    monitor.Set("NFSe", caso.chave, caso.valor);
    ASSERT_TRUE(monitor.Launch());
    const int status = monitor.WaitForExit(std::chrono::seconds(60));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), kCodigoSaidaConfiguracaoIlegivel);
    EXPECT_NE(monitor.Output().find(caso.erro), std::string::npos) << monitor.Output();

    monitor.Set("NFSe", caso.chave, caso.chave == "CodMunicipio" ? "3550308" : "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    monitor.Set("NFSe", caso.chave, caso.valor);
    monitor.WriteSettings();
    EXPECT_EQ(Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas(RpsIni()) + ",7)").Answer), "ERRO: " + caso.erro);
    EXPECT_EQ(monitor.Stop(), "");
  }
}

// The free e-mails over the window's mail settings, the login as sender: "enviaremailpdf" takes
// the default subject when the subject is blank and the default message; "emailavulso" keeps an
// empty subject and sends its one line. The copies follow the recipient in the envelope, then
// the configured ones. Success answers "OK: "; a missing attachment is the shell's "ERRO: ".
TEST(NFSePrograma, FreeEmailsWithTheMailSettings) {
  orvo::testing::SmtpTestServer smtp({.starttls = true, .user = "loja@orvo.test", .password = "s3nh@-da-loja"});
  MonitorProgram monitor;
  rtl::TMemIniFile senha("");
  GravarIniEmbaralhado(senha, "Email", "Pass", kChaveEmbaralhamentoPadrao, "s3nh@-da-loja");
  monitor.Set("Email", "Host", "127.0.0.1");
  monitor.Set("Email", "Port", std::to_string(smtp.port()));
  monitor.Set("Email", "User", "loja@orvo.test");
  monitor.Set("Email", "Pass", senha.ReadString("Email", "Pass", ""));
  monitor.Set("Email", "TLS", "1");
  monitor.Set("Email", "ArquivoCA", (orvo::testing::TestPkiDir() / "ca.pem").string());
  monitor.Set("Email", "Copia1", "copia1@orvo.test");
  monitor.Set("Email", "Assunto", "Assunto padrao");
  monitor.Set("Email", "Mensagem", "4D656E736167656D2070616472616F0D0A");  // "Mensagem padrao", CR LF
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string anexo = (monitor.Folder() / "f.pdf").string();
  orvo::testing::WriteFileBytes(anexo, "%PDF-1.4 anexo");

  struct Caso {
    std::string comando, assunto, corpo;  // the body as the message carries it: base64
  };
  for (const Caso& caso : {
           Caso{"NFSE.EnviarEmailPDF(a@orvo.test," + Aspas(anexo) + ",,\"  \",b@orvo.test)",
                "Subject: Assunto padrao", "TWVuc2FnZW0gcGFkcmFvDQo="},  // "Mensagem padrao", CR LF
           Caso{"NFSE.EmailAvulso(a@orvo.test," + Aspas(anexo) + ",,,b@orvo.test,texto)", "Subject: \r\n",
                "dGV4dG8NCg=="},  // "texto", CR LF
       }) {
    SCOPED_TRACE(caso.comando);
    const size_t antes = smtp.Messages().size();
    EXPECT_EQ(Texto(monitor.Command(caso.comando).Answer), "OK: ");
    const auto mails = smtp.WaitForMessages(antes + 1);
    ASSERT_EQ(mails.size(), antes + 1);
    const std::string& env = mails.back().envelope_json;
    EXPECT_NE(env.find("\"mail_from\": \"loja@orvo.test\""), std::string::npos) << env;
    EXPECT_NE(env.find("\"rcpt_tos\": [\"a@orvo.test\", \"b@orvo.test\", \"copia1@orvo.test\"]"),
              std::string::npos)
        << env;
    const std::string& data = mails.back().data;
    EXPECT_NE(data.find(caso.assunto), std::string::npos) << data.substr(0, 800);
    EXPECT_NE(data.find(caso.corpo), std::string::npos) << data;
    EXPECT_NE(data.find("f.pdf"), std::string::npos);
  }
  const std::string ausente = (monitor.Folder() / "nao-existe.pdf").string();
  const std::string resposta = Texto(monitor.Command("NFSE.EmailAvulso(a@orvo.test," + Aspas(ausente) + ")").Answer);
  EXPECT_TRUE(resposta.starts_with("ERRO: ")) << resposta;
  EXPECT_NE(resposta.find("nao-existe.pdf"), std::string::npos) << resposta;
  EXPECT_EQ(monitor.Log().find("s3nh@"), std::string::npos);
  EXPECT_EQ(monitor.Stop(), "");
}

// The program folder with the local homologation service started on it, as a user has them after
// `make sefaz-teste CONFIGURAR=1`: the monitor's settings given (its printing ones) are written
// first, the service adds its own and its municipality table, and the monitor starts on them.
struct NoServicoDeHomologacao : ServicoEMonitor {
  explicit NoServicoDeHomologacao(const AjustesDoMonitor& ajustes = {}) {
    for (const auto& [secao, chaves] : ajustes)
      for (const auto& [chave, valor] : chaves) monitor.Set(secao, chave, valor);
    iniciado = Iniciar();
  }
  // "NFSE.CriarEnviar" of the example RPS the service wrote, batch 12.
  orvo::testing::CommandExchange Enviar() {
    return monitor.Command("NFSE.CriarEnviar(" + Aspas(servico.Exemplo("nfse-exemplo.ini").string()) + ",12)");
  }

  bool iniciado = false;
};

// The file the answer's "Arquivo" line names, relative to the program folder; empty when none.
std::string ArquivoDaResposta(const std::string& resposta) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("Arquivo   = (NFs/[^\\r\\n]*-nfse\\.xml)")) ? m[1].str() : "";
}

// Synchronous create-and-send on the national standard, as a new user tries it: the DPS goes to
// the local homologation service signed and valid (the service checks both and answers the
// NFS-e, which it keeps), the answer is the result report and the NFS-e is saved under the
// program folder. Nothing prints without the preview setting.
TEST(NFSePrograma, SynchronousSendOnTheNationalStandardAnswersTheReport) {
  NoServicoDeHomologacao local;
  ASSERT_TRUE(local.iniciado) << local.servico.Saida() << local.monitor.Output();
  MonitorProgram& monitor = local.monitor;
  const orvo::testing::CommandExchange envio = local.Enviar();
  const std::string resposta = Texto(envio.Answer);
  EXPECT_TRUE(resposta.starts_with("Requisição")) << resposta;
  EXPECT_NE(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
  const std::string arquivo = ArquivoDaResposta(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta;
  ASSERT_TRUE(fs::exists(monitor / arquivo)) << arquivo;
  const std::string nfse = orvo::testing::ReadFileBytes(monitor / arquivo);
  EXPECT_NE(nfse.find("<nNFSe>1</nNFSe>"), std::string::npos);
  EXPECT_NE(resposta.find("Prestador.......: Loja de Teste Ltda\r\n"), std::string::npos) << resposta;
  EXPECT_NE(nfse.find("<xNome>Loja de Teste Ltda</xNome><enderNac><xLgr>Rua A</xLgr><nro>10</nro>"
                      "<xBairro>Centro</xBairro><cMun>3550308</cMun><UF>SP</UF><CEP>01001000</CEP></enderNac>"),
            std::string::npos)
      << nfse;
  // The service keeps the note it issued.
  const fs::path guardada = local.servico.Exemplo("nfse") / fs::path(arquivo).filename();
  ASSERT_TRUE(fs::exists(guardada)) << guardada;
  EXPECT_NE(orvo::testing::ReadFileBytes(guardada).find("<nNFSe>1</nNFSe>"), std::string::npos);
  EXPECT_TRUE(envio.Jobs.empty());
  EXPECT_TRUE(envio.Previews.empty());
}

// The PDF files under a folder, its sub-folders included.
std::vector<fs::path> PdfsEm(const fs::path& pasta) {
  std::vector<fs::path> pdfs;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(pasta, ec))
    if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
  return pdfs;
}

// The printing after a successful send follows the console's print settings: nothing without
// the preview setting, whatever the print type; with it, "PDF" writes the note's DANFSe into
// the PDF folder, and "Normal" prints it through the preview (the preview window a user prints
// from). A print that fails after the send (the PDF folder cannot be made) answers the failure
// block of the send in place of its report.
TEST(NFSePrograma, ThePrintingAfterASendFollowsThePrintSettings) {
  struct Caso {
    std::string mostra_preview, modelo;
    bool pasta_pdf_bloqueada;
    size_t previews, pdfs;
  };
  for (const Caso& caso : {Caso{"0", "0", false, 0, 0}, Caso{"0", "1", false, 0, 0}, Caso{"1", "1", false, 0, 1},
                           Caso{"1", "0", false, 1, 0}, Caso{"1", "1", true, 0, 0}}) {
    SCOPED_TRACE("MostraPreview=" + caso.mostra_preview + " Modelo=" + caso.modelo +
                 (caso.pasta_pdf_bloqueada ? " PDF folder blocked" : ""));
    NoServicoDeHomologacao local({{"DANFE", {{"MostraPreview", caso.mostra_preview}, {"Modelo", caso.modelo}}}});
    ASSERT_TRUE(local.iniciado) << local.servico.Saida() << local.monitor.Output();
    MonitorProgram& monitor = local.monitor;
    if (caso.pasta_pdf_bloqueada) {
      fs::create_directories(monitor / "NFs");
      orvo::testing::WriteFileBytes(monitor / "NFs" / "PDF", "não é uma pasta");
    }
    const orvo::testing::CommandExchange envio = local.Enviar();
    const std::string resposta = Texto(envio.Answer);
    EXPECT_TRUE(envio.Jobs.empty());
    ASSERT_EQ(envio.Previews.size(), caso.previews) << resposta;
    const std::vector<fs::path> pdfs = PdfsEm(monitor.Folder());
    ASSERT_EQ(pdfs.size(), caso.pdfs) << resposta;
    if (caso.pasta_pdf_bloqueada) {
      EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\nCodigo    = \r\nMensagem  = "))
          << resposta;
      EXPECT_FALSE(resposta.ends_with("\r\n")) << resposta;
    } else {
      EXPECT_TRUE(resposta.starts_with("Requisição")) << resposta;
      EXPECT_NE(resposta.find("Sucesso   = 1"), std::string::npos) << resposta;
    }
    for (const auto& preview : envio.Previews) EXPECT_NE(TextoDoPdf(preview.Pdf).find("Maria da Silva"), std::string::npos);
    for (const fs::path& pdf : pdfs) {
      EXPECT_EQ(pdf.parent_path(), monitor / "NFs" / "PDF");
      EXPECT_NE(TextoDoPdf(orvo::testing::ReadFileBytes(pdf)).find("Maria da Silva"), std::string::npos) << pdf;
    }
  }
}

// The DANFSe printed after a send on the national standard carries the QR code of the note's
// public link, built from the municipality table's link template with the note's access key.
TEST(NFSePrograma, TheNationalDANFSeAfterASendCarriesTheQRCodeOfTheNotesLink) {
  NoServicoDeHomologacao local({{"DANFE", {{"MostraPreview", "1"}, {"Modelo", "0"}}}});
  ASSERT_TRUE(local.iniciado) << local.servico.Saida() << local.monitor.Output();
  MonitorProgram& monitor = local.monitor;
  const orvo::testing::CommandExchange envio = local.Enviar();
  const std::string resposta = Texto(envio.Answer);
  ASSERT_EQ(envio.Previews.size(), 1u) << resposta;
  const std::string nfse = orvo::testing::ReadFileBytes(monitor / ArquivoDaResposta(resposta));
  std::smatch chave, modelo;
  ASSERT_TRUE(std::regex_search(nfse, chave, std::regex("<infNFSe Id=\"NFS([0-9]{50})\""))) << nfse;
  const std::string tabela = orvo::testing::ReadFileBytes(monitor / ServicoNacionalNFSe::kTabelaDeMunicipios);
  ASSERT_TRUE(std::regex_search(tabela, modelo, std::regex("HomLinkURL=([^\r\n]+)"))) << tabela;
  const std::string link = std::regex_replace(modelo[1].str(), std::regex("%CodVerif%"), chave[1].str());
  const std::string codigos = CodigosDoPdf(envio.Previews[0].Pdf);
  EXPECT_NE(codigos.find("QR-Code:" + link + "\n"), std::string::npos) << codigos;
}

}  // namespace
}  // namespace orvo::monitor::teste
