// The NFE settings, certificate and file commands run as the dispatcher runs them, on a monitor
// over a temporary program folder with its configuration file, the test PKI, the official
// schemas and NF-e samples made by other systems.
#include "monitor/nfe/comandos_nfe_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/comandos_nfe_recusas_test_support.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::SharedDataDir;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

// A parameter in double quotes, a double quote inside written twice.
std::string Aspas(const std::string& texto) {
  std::string r = "\"";
  for (char c : texto) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

std::string Amostra(const std::string& caminho) { return ReadFileBytes(SharedDataDir() / "samples" / "nfe" / caminho); }

// A monitor started over a program folder whose configuration keeps no working files of the
// NF-e component (Salvar=0), with the component signing with the test PKI's company
// certificate and validating against the official schemas.
class ComandosConfiguracaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n[Geral]\r\nSalvar=0\r\n");
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();  // the first tick reads the configuration
    nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();
    c.Arquivos().SetPathSchemas((SharedDataDir() / "schemas" / "nfe" / "PL_010d_NT2026.004_v1.02").string());
    dfe::teste::PrepararAssinaturaDeTeste(c);
  }

  // Parses the text as the shell does and runs it through the dispatcher: "OK: " + the
  // answer, or "ERRO: " + the message.
  std::string Executar(const std::string& texto) {
    return teste::ExecutarComoOShell(texto, monitor);
  }
  std::string Configuracao() const { return ReadFileBytes(dir / "Vestrel_DFe.ini"); }
  std::string Salvo(const char* secao, const char* chave) const {
    return rtl::TMemIniFile((dir / "Vestrel_DFe.ini").string()).ReadString(secao, chave, "(ausente)");
  }
  // An unsigned NF-e of the test company (the certificate's owner) written to a file.
  std::string NFeSemAssinatura(const std::string& nome) {
    nfe::TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
    notas.Clear();
    nfe::NotaFiscal& nota = *notas.Add();
    nfe::NotaCompleta(nota.NFe());
    WriteFileBytes(aux / nome, nota.GerarXML());
    notas.Clear();
    return (aux / nome).string();
  }

  TempDir dir, aux;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
};

// ---- Settings ---------------------------------------------------------------------------

// Refused settings change neither the component nor the configuration file.
TEST_F(ComandosConfiguracaoTest, RefusedSettingsAnswerTheirMessageAndChangeNothing) {
  const std::string antes = Configuracao();
  const nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();
  const auto ambiente = c.WebServices().Ambiente;
  const auto forma = c.Geral().FormaEmissao;
  const auto versao = c.Geral().VersaoDF();
  const auto modelo = c.Geral().ModeloDF();

  for (const auto& caso : testes::kComandosNFeQueNadaMudam) {
    EXPECT_EQ(Executar(caso.comando), caso.resposta) << caso.comando;
    EXPECT_EQ(Configuracao(), antes) << caso.comando;
  }
  EXPECT_EQ(c.WebServices().Ambiente, ambiente);
  EXPECT_EQ(c.Geral().FormaEmissao, forma);
  EXPECT_EQ(c.Geral().VersaoDF(), versao);
  EXPECT_EQ(c.Geral().ModeloDF(), modelo);
  EXPECT_EQ(Configuracao(), antes);
}

// The environment, emission form and layout version reach the component, the settings' choice
// and the saved file; the model reaches the component only.
TEST_F(ComandosConfiguracaoTest, SetCommandsChangeTheComponentAndSaveTheChoice) {
  nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();

  EXPECT_EQ(Executar("NFE.SetAmbiente(2)"), "OK: ");
  EXPECT_EQ(c.WebServices().Ambiente, dfe::TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(monitor.Controles.rgTipoAmb, 1);
  EXPECT_EQ(Salvo("WebService", "Ambiente"), "1");
  EXPECT_EQ(Executar("NFE.Ambiente := 1"), "OK: ");
  EXPECT_EQ(c.WebServices().Ambiente, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(Salvo("WebService", "Ambiente"), "0");

  EXPECT_EQ(Executar("NFE.SetFormaEmissao(9)"), "OK: ");
  EXPECT_EQ(c.Geral().FormaEmissao, dfe::TOrvoTipoEmissao::teOffLine);
  EXPECT_EQ(Salvo("Geral", "FormaEmissao"), "8");
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(2)"), "OK: ");
  EXPECT_EQ(c.Geral().FormaEmissao, dfe::TOrvoTipoEmissao::teContingencia);
  EXPECT_EQ(Salvo("Geral", "FormaEmissao"), "1");

  struct {
    const char* versao;
    nfe::TqzdVersaoDF valor;
  } versoes[] = {{"3.10", nfe::TqzdVersaoDF::ve310}, {"4.00", nfe::TqzdVersaoDF::ve400}, {"2.00", nfe::TqzdVersaoDF::ve200}};
  for (const auto& v : versoes) {
    EXPECT_EQ(Executar(std::string("NFE.SetVersaoDF(") + v.versao + ")"), "OK: ") << v.versao;
    EXPECT_EQ(c.Geral().VersaoDF(), v.valor) << v.versao;
    EXPECT_EQ(monitor.Controles.cbVersaoWS, v.versao);
    EXPECT_EQ(Salvo("WebService", "Versao"), v.versao);
  }

  const std::string antes = Configuracao();
  EXPECT_EQ(Executar("NFE.SetModeloDF(65)"), "OK: ");
  EXPECT_EQ(c.Geral().ModeloDF(), nfe::TqzdModeloDF::moNFCe);
  EXPECT_EQ(Executar("NFE.SetModeloDF(55)"), "OK: ");
  EXPECT_EQ(c.Geral().ModeloDF(), nfe::TqzdModeloDF::moNFe);
  EXPECT_EQ(Configuracao(), antes);
}

// The setting that ignores the emission-form command is on only when changed while running:
// every reading of the configuration turns it off.
TEST_F(ComandosConfiguracaoTest, EmissionFormCommandIgnoredOnlyWhileTheSettingIsOn) {
  nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();
  monitor.Controles.cbModoEmissao = true;
  const std::string antes = Configuracao();
  const auto forma = c.Geral().FormaEmissao;
  for (const char* comando : {"NFE.SetFormaEmissao(99)", "NFE.SetFormaEmissao(abc)", "NFE.SetFormaEmissao(9)"})
    EXPECT_EQ(Executar(comando), "OK: ") << comando;
  EXPECT_EQ(c.Geral().FormaEmissao, forma);
  EXPECT_EQ(Configuracao(), antes);

  // Saved on: the next reading still turns it off.
  monitor.SalvarIni();
  EXPECT_EQ(Salvo("VestrelNFe", "IgnorarComandoModoEmissao"), "1");
  EXPECT_EQ(Executar("NFE.LerIni"), "OK: ");
  EXPECT_FALSE(monitor.Controles.cbModoEmissao);
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(99)"), "ERRO: Forma de Emissão Inválida.");
}

// "lerini" replaces the settings with the file's.
TEST_F(ComandosConfiguracaoTest, ReloadTakesTheFileSettings) {
  WriteFileBytes(dir / "Vestrel_DFe.ini",
                 "[VestrelNFe]\r\nIntervalo=50\r\n[WebService]\r\nAmbiente=1\r\nVersao=3.10\r\n[Geral]\r\nFormaEmissao=5\r\n");
  EXPECT_EQ(Executar("NFE.LerIni"), "OK: ");
  const nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();
  EXPECT_EQ(c.WebServices().Ambiente, dfe::TOrvoTipoAmbiente::taHomologacao);
  EXPECT_EQ(c.Geral().VersaoDF(), nfe::TqzdVersaoDF::ve310);
  EXPECT_EQ(c.Geral().FormaEmissao, dfe::TOrvoTipoEmissao::teSVCAN);
  EXPECT_EQ(monitor.Controles.rgFormaEmissao, 5);
}

// ---- Certificate ---------------------------------------------------------------------------

// The expiry is the certificate's end of validity in the host's zone: the certificate that
// ended at 2020-01-01 00:00 UTC ended on the last day of 2019 in São Paulo.
TEST_F(ComandosConfiguracaoTest, CertificateExpiryDateInTheHostZone) {
  ParteNFe(monitor).ConfiguracoesNFe().Certificados().SetArquivoPFX((TestPkiDir() / "expired.pfx").string());
  struct {
    const char* zona;
    const char* resposta;
  } casos[] = {{"UTC", "OK: 01/01/2020"}, {"America/Sao_Paulo", "OK: 31/12/2019"}, {"Asia/Tokyo", "OK: 01/01/2020"}};
  for (const auto& c : casos) {
    orvo::testing::WithTimeZone(c.zona, [&] {
      ParteNFe(monitor).ComponenteNFe->SSL().DescarregarCertificado();
      EXPECT_EQ(Executar("NFE.CertificadoDataVencimento"), c.resposta) << c.zona;
      EXPECT_EQ(Executar("NFE.DataVencimentoCertificado"), c.resposta) << c.zona;
    });
  }
}

TEST_F(ComandosConfiguracaoTest, CertificateExpiryFailsWithoutACertificate) {
  ParteNFe(monitor).ConfiguracoesNFe().Certificados().SetArquivoPFX((aux / "nenhum.pfx").string());
  EXPECT_EQ(Executar("NFE.CertificadoDataVencimento").rfind("ERRO: ", 0), 0u);
}

// ---- Signing, validation and file names of NF-e files -----------------------------------------

// Saving off: the signed document goes under its key into "Logs" beside the program, which
// stays the save folder; the file given is left as it was and the saving setting is off again.
TEST_F(ComandosConfiguracaoTest, SigningWritesTheSignedDocumentIntoLogsAndRestoresSaving) {
  const std::string entrada = NFeSemAssinatura("nota.xml");
  const std::string original = ReadFileBytes(entrada);
  nfe::TConfiguracoesNFe& c = ParteNFe(monitor).ConfiguracoesNFe();
  ASSERT_FALSE(c.Geral().Salvar);

  const std::string resposta = Executar("NFE.AssinarNFe(" + Aspas(entrada) + ")");
  const std::string chave = ParteNFe(monitor).ComponenteNFe->NotasFiscais().GetItem(0)->NumID();
  ASSERT_EQ(chave.size(), 44u);
  const fs::path assinado = dir / "Logs" / (chave + "-nfe.xml");
  ASSERT_EQ(resposta, "OK: " + assinado.string());
  EXPECT_FALSE(c.Geral().Salvar);
  EXPECT_EQ(c.Arquivos().PathSalvar(), (dir / "Logs").string() + "/");
  EXPECT_EQ(ReadFileBytes(entrada), original);
  const auto verificacao = nfe::teste::VerificarAssinaturaComXmlsec(assinado, "infNFe");
  EXPECT_EQ(verificacao.status, 0) << verificacao.output;

  // The signed file passes the schemas; the unsigned one does not, and the findings say why.
  EXPECT_EQ(Executar("NFE.ValidarNFe(" + Aspas(assinado.string()) + ")"), "OK: ");
  const std::string achados = Executar("NFE.ValidarNFe(" + Aspas(entrada) + ")");
  EXPECT_EQ(achados.rfind("ERRO: Falha na validação dos dados da nota: 321", 0), 0u) << achados;
  EXPECT_NE(achados.find("Signature"), std::string::npos) << achados;

  // Signed again from where it lies, it is not written over itself.
  EXPECT_EQ(Executar("NFE.AssinarNFe(" + Aspas(assinado.string()) + ")"),
            "ERRO: Arquivo " + assinado.string() + " é o próprio arquivo assinado e não será substituído.");
  EXPECT_FALSE(c.Geral().Salvar);
}

// A signing that fails (the certificate belongs to another company) leaves saving off as well.
TEST_F(ComandosConfiguracaoTest, FailedSigningStillRestoresSaving) {
  nfe::TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
  nfe::NotaFiscal& nota = *notas.Add();
  nfe::NotaCompleta(nota.NFe());
  nota.NFe().Emit.CNPJCPF = "33000167000101";
  WriteFileBytes(aux / "outra.xml", nota.GerarXML());
  const std::string chave = nota.NumID();
  notas.Clear();  // `nota` is gone from here on

  const std::string resposta = Executar("NFE.AssinarNFe(" + Aspas((aux / "outra.xml").string()) + ")");
  EXPECT_EQ(resposta.rfind("ERRO: ", 0), 0u) << resposta;
  EXPECT_FALSE(ParteNFe(monitor).ConfiguracoesNFe().Geral().Salvar);
  EXPECT_FALSE(fs::exists(dir / "Logs" / (chave + "-nfe.xml")));
}

// The three commands take only a file that exists by itself and holds an NF-e.
TEST_F(ComandosConfiguracaoTest, FileCommandsRefuseMissingFilesAndFilesWithoutAnNFe) {
  WriteFileBytes(aux / "vazio.xml", "<nada/>");
  const std::string vazio = (aux / "vazio.xml").string();
  // A file only under the save folder is not taken either.
  ParteNFe(monitor).ConfiguracoesNFe().Arquivos().SetPathSalvar(aux.path().string());
  for (const char* metodo : {"ValidarNFe", "AssinarNFe", "NFeToTxt"}) {
    EXPECT_EQ(Executar(std::string("NFE.") + metodo + "(nenhum.xml)"), "ERRO: Arquivo nenhum.xml não encontrado.");
    EXPECT_EQ(Executar(std::string("NFE.") + metodo + "(vazio.xml)"), "ERRO: Arquivo vazio.xml não encontrado.");
    EXPECT_EQ(Executar(std::string("NFE.") + metodo + "(" + Aspas(vazio) + ")"),
              "ERRO: Erro ao abrir o arquivo " + vazio + " (nenhum NFe no arquivo: o elemento raiz é nada)")
        << metodo;
  }
  EXPECT_FALSE(ParteNFe(monitor).ConfiguracoesNFe().Geral().Salvar);
}

TEST_F(ComandosConfiguracaoTest, TxtNameOfAnNFeFileWritesNothing) {
  const std::string entrada = NFeSemAssinatura("nota.xml");
  EXPECT_EQ(Executar("NFE.NFeToTxt(" + Aspas(entrada) + ")"),
            "ERRO: Nenhum arquivo TXT gravado: a conversão da NF-e para TXT não está disponível");
  EXPECT_FALSE(fs::exists(aux / "nota.txt"));
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->NotasFiscais().Count(), 1);
}

// ---- Text files -------------------------------------------------------------------------------

TEST_F(ComandosConfiguracaoTest, SaveToFileWritesWindows1252LinesEndedByCrLf) {
  const std::string arquivo = (aux / "out.txt").string();
  WriteFileBytes(aux / "out.txt", "conteúdo anterior, mais longo\r\n");
  struct {
    const char* texto;
    const char* bytes;
  } casos[] = {
      {"\"a\\x0D\\x0Ab\\xE9\"", "a\r\nb\xE9\r\n"},
      {"\"um\\x0Adois\\x0Dtr\xC3\xAAs\"", "um\r\ndois\r\ntr\xEAs\r\n"},
      {"\"\"", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar("NFE.SaveToFile(" + Aspas(arquivo) + "," + c.texto + ")"), "OK: ") << c.texto;
    EXPECT_EQ(ReadFileBytes(aux / "out.txt"), c.bytes) << c.texto;
  }
  EXPECT_EQ(Executar("NFE.SaveToFile(" + Aspas(arquivo) + ",\"a\\xZZ\")").rfind("ERRO: ", 0), 0u);
}

// The file another program writes while the command waits is answered line by line.
TEST_F(ComandosConfiguracaoTest, LoadFromFileAnswersAFileThatComesWhileWaiting) {
  const fs::path arquivo = aux / "late.txt";
  std::thread escritor([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    WriteFileBytes(aux / "late.tmp", "linha 1\nlinha 2");
    fs::rename(aux / "late.tmp", arquivo);
  });
  const std::string resposta = Executar("NFE.LoadFromFile(" + Aspas(arquivo.string()) + ",3)");
  escritor.join();
  EXPECT_EQ(resposta, "OK: linha 1\r\nlinha 2\r\n");
}

// The wait ends when the clock passes the deadline, answered as a file not found (never as an
// empty file); the clock here
// moves a quarter of a second at every reading.
TEST_F(ComandosConfiguracaoTest, LoadFromFileAnswersNotFoundOnceTheWaitIsOver) {
  struct {
    const char* segundos;
    double esperado;  // seconds the command looked for the file
  } casos[] = {{"3", 3}, {"", 1}, {"0", 0}, {"-5", 0}};
  for (const auto& c : casos) {
    double agora = rtl::EncodeDateTime(2024, 3, 5, 14, 0, 0, 0);
    const double inicio = agora;
    const auto anterior = rtl::SetLocalClock([&] { return agora += 0.25 / 86400; });
    const std::string resposta = Executar("NFE.LoadFromFile(" + Aspas((aux / "none.txt").string()) + "," + c.segundos + ")");
    rtl::SetLocalClock(anterior);
    EXPECT_EQ(resposta, "ERRO: Arquivo " + (aux / "none.txt").string() + " não encontrado") << c.segundos;
    EXPECT_NEAR((agora - inicio) * 86400, c.esperado, 0.6) << c.segundos;
  }
  // A wait that is no number is refused at once, never taken as one second.
  EXPECT_EQ(Executar("NFE.LoadFromFile(" + Aspas((aux / "none.txt").string()) + ",abc)"),
            "ERRO: Parâmetro 2 (segundos)=\"abc\": não é um número inteiro");
}

TEST_F(ComandosConfiguracaoTest, FileExistsAnswersEmptyOrNotFoundWithoutFinalPoint) {
  WriteFileBytes(aux / "existe.txt", "x");
  fs::create_directories(aux / "pasta");
  EXPECT_EQ(Executar("NFE.FileExists(" + Aspas((aux / "existe.txt").string()) + ")"), "OK: ");
  EXPECT_EQ(Executar("NFE.FileExists(none.txt)"), "ERRO: Arquivo none.txt não encontrado");
  EXPECT_EQ(Executar("NFE.FileExists(" + Aspas((aux / "pasta").string()) + ")"),
            "ERRO: Arquivo " + (aux / "pasta").string() + " não encontrado");
}

// The key's month and year must make a date and its model a number; nothing else is done. A key
// that does not is refused in Portuguese, naming the parameter.
TEST_F(ComandosConfiguracaoTest, KeyCheckFailsOnlyOnTheConversions) {
  struct {
    const char* chave;
    const char* resposta;
  } casos[] = {
      {"35240511222333000181550010000001001123456780", "OK: "},
      {"35241311222333000181550010000001001123456780",
       "ERRO: Chave de acesso inválida no segundo parâmetro: \"35241311222333000181550010000001001123456780\""},
      {"35240511222333000181XX0010000001001123456780",
       "ERRO: Chave de acesso inválida no segundo parâmetro: \"35240511222333000181XX0010000001001123456780\""},
      {"3524", "ERRO: Chave de acesso inválida no segundo parâmetro: \"3524\""},
      {"", "ERRO: Chave de acesso inválida no segundo parâmetro: \"\""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Executar(std::string("NFE.ArquivoXML(x,") + Aspas(c.chave) + ")"), c.resposta) << c.chave;
}

// Free text prints only on the ESC/POS receipt printer.
TEST_F(ComandosConfiguracaoTest, FreeTextReportOnlyForTheEscPosReceipt) {
  monitor.Controles.rgModeloDANFeNFCE = 0;
  EXPECT_EQ(Executar("NFE.ImprimirRelatorio(x,\"texto\\x0D\\x0A\")"),
            "ERRO: Comando disponível apenas para o DANFe modelo DANFe ESCPOS");
  monitor.Controles.rgModeloDANFeNFCE = 1;
  EXPECT_EQ(Executar("NFE.ImprimirRelatorio(x,\"texto\\x0D\\x0A\")"), "OK: ");
}

// ---- The INI form of an NF-e ----------------------------------------------------------------

// Documents made by other systems given as XML text, through the older reader: one product
// section an item, the protocol's status, no empty line, CR LF at the end.
TEST_F(ComandosConfiguracaoTest, ReadNFeAnswersTheIniFormOfSamples) {
  const struct {
    const char* arquivo;
    const char* versao;
    const char* cStat;
  } casos[] = {
      {"sped-nfe/2017protocoled.xml", "3,1", "100"},
      {"sped-nfe/nfe_layout4_com_prot.xml", "4", "100"},
      {"sped-da/nfe_2025_anonimizada.xml", "4", "0"},  // its protocol names another key (anonymised apart)
      {"sped-da/nfce111.xml", "4", "100"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const std::string xml = Amostra(c.arquivo);
    int itens = 0;
    for (size_t p = xml.find("<det nItem="); p != std::string::npos; p = xml.find("<det nItem=", p + 1)) ++itens;
    const std::string resposta = Executar("NFE.LerNFe(" + Aspas(xml) + ")");
    ASSERT_EQ(resposta.rfind("OK: [infNFe]\r\nID=NFe", 0), 0u) << resposta.substr(0, 300);
    EXPECT_NE(resposta.find(std::string("\r\nVersao=") + c.versao + "\r\n[Identificacao]\r\n"), std::string::npos);
    EXPECT_EQ(resposta.find("\r\n\r\n"), std::string::npos);
    EXPECT_EQ(resposta.substr(resposta.size() - 2), "\r\n");
    EXPECT_NE(resposta.find(std::string("\r\ncStat=") + c.cStat + "\r\nxMotivo="), std::string::npos)
        << resposta.substr(resposta.rfind("[procNFe]"));
    char ultimo[32];
    std::snprintf(ultimo, sizeof ultimo, "[Produto%03d]", itens);
    EXPECT_NE(resposta.find(ultimo), std::string::npos);
    std::snprintf(ultimo, sizeof ultimo, "[Produto%03d]", itens + 1);
    EXPECT_EQ(resposta.find(ultimo), std::string::npos);
    // The document stays loaded for the next commands.
    EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->NotasFiscais().Count(), 1);
  }

  // A document named by its file is loaded as it stands.
  const std::string doArquivo = Executar(
      "NFE.LerNFe(" + Aspas((SharedDataDir() / "samples" / "nfe" / "sped-nfe" / "nfe_layout4_com_prot.xml").string()) + ")");
  EXPECT_EQ(doArquivo.rfind("OK: [infNFe]\r\nID=NFe43180906929383000163550010000000261000010301\r\n", 0), 0u)
      << doArquivo.substr(0, 300);
}

TEST_F(ComandosConfiguracaoTest, ReadNFeOfATextThatIsNoNFeFailsWithTheReadersMessage) {
  struct {
    const char* texto;
    const char* resposta;
  } casos[] = {
      {"<a/>", "ERRO: Erro ao gerar INI da NFe.\r\nNão encontrei o atributo: Id"},
      {"<infNFe Id=\"NFe35\" versao=\"x\"/>", "ERRO: Erro ao gerar INI da NFe.\r\nNão encontrei o atributo: versao"},
  };
  for (const auto& c : casos) EXPECT_EQ(Executar(std::string("NFE.LerNFe(") + Aspas(c.texto) + ")"), c.resposta) << c.texto;
}

}  // namespace
}  // namespace orvo::monitor
