// The NFE settings, certificate, file and "lerini" commands through the monitor program:
// command file in, answer file, the settings file and the files written out, on the settings
// a user has (`make run`'s), the test PKI and NF-e samples made by other systems.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "monitor/nfe/comandos_nfe_recusas_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfe/nfe_assinatura_test_support.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "nfe/xml/nfe_xml_test_builder.h"
#include "platform/rtl/ini_files.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::CommandExchange;
using orvo::testing::MonitorProgram;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;

class ConfiguracaoPrograma : public ::testing::Test {
 protected:
  void TearDown() override {
    if (monitor.Running()) {
      EXPECT_EQ(monitor.Stop(), "");
    }
  }
  void Iniciar() { ASSERT_TRUE(monitor.Start()) << monitor.Output(); }
  // The answer to one command as text, its problems failing the test.
  std::string Executar(const std::string& comando) { return Texto(monitor.Command(comando).Answer); }
  std::string Configuracao() const { return ReadFileBytes(monitor / "Vestrel_DFe.ini"); }
  std::string Salvo(const char* secao, const char* chave) const {
    return rtl::TMemIniFile((monitor / "Vestrel_DFe.ini").string()).ReadString(secao, chave, "(ausente)");
  }
  // The NF-e component signs with the test PKI's company certificate.
  void ComCertificado(const std::string& pfx = "company.pfx") {
    monitor.Set("Certificado", "CryptLib", "1");
    monitor.Set("Certificado", "HttpLib", "3");
    monitor.Set("Certificado", "XmlSignLib", "4");
    monitor.Set("Certificado", "Caminho", (TestPkiDir() / pfx).string());
    monitor.Set("Certificado", "Senha", "1234");
  }
  // An unsigned NF-e of `cnpj` (the certificate's owner by default) written to a file.
  std::string NFeSemAssinatura(const std::string& nome, const std::string& cnpj = "") {
    nfe::TOrvoNFe componente;
    nfe::NotaFiscal& nota = *componente.NotasFiscais().Add();
    nfe::NotaCompleta(nota.NFe());
    if (!cnpj.empty()) nota.NFe().Emit.CNPJCPF = cnpj;
    WriteFileBytes(aux / nome, nota.GerarXML());
    return (aux / nome).string();
  }

  MonitorProgram monitor;
  TempDir aux;
};

// ---- Settings ---------------------------------------------------------------------------

// Refused settings change nothing in the settings file; a few names are accepted and do
// nothing.
TEST_F(ConfiguracaoPrograma, RefusedSettingsAnswerTheirMessageAndChangeNothing) {
  Iniciar();
  const std::string antes = Configuracao();
  struct {
    const char* comando;
    const char* resposta;
  } aceitos[] = {
      {"NFE.SetModeloDF(65)", "OK: "},  // the component's model only, never saved
      {"NFE.SetModeloDF(55)", "OK: "},
  };
  for (const auto& c : testes::kComandosNFeQueNadaMudam) {
    EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;
    EXPECT_EQ(Configuracao(), antes) << c.comando;
  }
  for (const auto& c : aceitos) {
    EXPECT_EQ(Executar(c.comando), c.resposta) << c.comando;
    EXPECT_EQ(Configuracao(), antes) << c.comando;
  }
  EXPECT_TRUE(monitor.Running());
}

// The environment, emission form and layout version are saved in the settings file, and the
// monitor goes on answering. The file here is one the console saved (it names the command
// mode, "Modo_TXT=1").
TEST_F(ConfiguracaoPrograma, SetCommandsSaveTheChoice) {
  monitor.Set("VestrelNFe", "Modo_TXT", "1");
  Iniciar();
  struct {
    const char* comando;
    const char* secao;
    const char* chave;
    const char* salvo;
  } casos[] = {
      {"NFE.SetAmbiente(2)", "WebService", "Ambiente", "1"},
      {"NFE.Ambiente := 1", "WebService", "Ambiente", "0"},
      {"NFE.SetFormaEmissao(9)", "Geral", "FormaEmissao", "8"},
      {"NFE.SetFormaEmissao(2)", "Geral", "FormaEmissao", "1"},
      {"NFE.SetVersaoDF(3.10)", "WebService", "Versao", "3.10"},
      {"NFE.SetVersaoDF(4.00)", "WebService", "Versao", "4.00"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Executar(c.comando), "OK: ") << c.comando;
    EXPECT_EQ(Salvo(c.secao, c.chave), c.salvo) << c.comando;
    ASSERT_TRUE(monitor.Running()) << c.comando << " ended the monitor: " << monitor.Output();
  }
  EXPECT_EQ(Executar("NFE.Ativo"), "OK: Ativo");
}

// On the settings file `make run` writes (no "Modo_TXT" key) a saving command keeps the
// monitor running: the command mode in force has not changed.
TEST_F(ConfiguracaoPrograma, SetCommandKeepsTheMonitorRunningOnTheDefaultSettings) {
  Iniciar();
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(9)"), "OK: ");
  EXPECT_EQ(Salvo("Geral", "FormaEmissao"), "8");
  EXPECT_EQ(Executar("NFE.Ativo"), "OK: Ativo");
}

// The setting that ignores the emission-form command is on only when changed while running:
// the configuration read at start turns it off, so the command is obeyed.
TEST_F(ConfiguracaoPrograma, EmissionFormCommandObeyedAfterTheStartWhateverTheFileSays) {
  monitor.Set("VestrelNFe", "IgnorarComandoModoEmissao", "1");
  Iniciar();
  EXPECT_EQ(Executar("NFE.SetFormaEmissao(99)"), "ERRO: Forma de Emissão Inválida.");
}

// "lerini" is answered once, on the terminal that sent it: the reload never takes the running
// command's own held file for one an earlier run left.
TEST_F(ConfiguracaoPrograma, ReloadIsAnsweredOnce) {
  Iniciar();
  for (const char* terminal : {"", "_3"}) {
    const CommandExchange r = monitor.Run("NFE.LerIni", terminal);
    EXPECT_EQ(r.Answer, "OK: \r\n") << terminal;
    EXPECT_EQ(r.Problem, "") << terminal;
  }
  EXPECT_EQ(Executar("NFE.Ativo"), "OK: Ativo");
}

// "lerini" replaces the settings with the file's: a certificate named in the file since the
// start is used after it.
TEST_F(ConfiguracaoPrograma, ReloadTakesTheFileSettings) {
  monitor.SetEnvironment("TZ", "America/Sao_Paulo");
  Iniciar();
  EXPECT_TRUE(Executar("NFE.CertificadoDataVencimento").starts_with("ERRO: "));
  std::string texto = Configuracao();
  texto += "[Certificado]\r\nCryptLib=1\r\nHttpLib=3\r\nXmlSignLib=4\r\nCaminho=" + (TestPkiDir() / "expired.pfx").string() +
           "\r\nSenha=1234\r\n";
  WriteFileBytes(monitor / "Vestrel_DFe.ini", texto);
  EXPECT_EQ(Executar("NFE.LerIni"), "OK: ");
  EXPECT_EQ(Executar("NFE.CertificadoDataVencimento"), "OK: 31/12/2019");
}

// ---- Certificate ---------------------------------------------------------------------------

// The expiry is the certificate's end of validity in the host's zone: the certificate that
// ended at 2020-01-01 00:00 UTC ended on the last day of 2019 in São Paulo.
TEST(ConfiguracaoProgramaZonas, CertificateExpiryDateInTheHostZone) {
  struct {
    const char* zona;
    const char* resposta;
  } casos[] = {{"UTC", "OK: 01/01/2020"}, {"America/Sao_Paulo", "OK: 31/12/2019"}, {"Asia/Tokyo", "OK: 01/01/2020"}};
  for (const auto& c : casos) {
    MonitorProgram monitor;
    monitor.SetEnvironment("TZ", c.zona);
    monitor.Set("Certificado", "CryptLib", "1");
    monitor.Set("Certificado", "Caminho", (TestPkiDir() / "expired.pfx").string());
    monitor.Set("Certificado", "Senha", "1234");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    for (const char* comando : {"NFE.CertificadoDataVencimento", "NFE.DataVencimentoCertificado"})
      EXPECT_EQ(Texto(monitor.Command(comando).Answer), c.resposta) << c.zona << " " << comando;
    EXPECT_EQ(monitor.Stop(), "") << c.zona;
  }
}

// ---- Signing, validation and file names of NF-e files -----------------------------------------

// Saving off: the signed document goes under its key into "Logs" in the program folder; the
// file given is left as it was. The signed file passes the schemas; the unsigned one does not.
TEST_F(ConfiguracaoPrograma, SigningWritesTheSignedDocumentIntoLogs) {
  monitor.Set("Geral", "Salvar", "0");
  ComCertificado();
  Iniciar();
  const std::string entrada = NFeSemAssinatura("nota.xml");
  const std::string original = ReadFileBytes(entrada);

  const std::string resposta = Executar("NFE.AssinarNFe(" + Aspas(entrada) + ")");
  const std::string prefixo = "OK: " + (monitor / "Logs").string() + "/";
  ASSERT_TRUE(resposta.starts_with(prefixo)) << resposta;
  const std::string assinado = resposta.substr(4);
  EXPECT_EQ(assinado.size(), prefixo.size() - 4 + 44 + 8) << "the key and -nfe.xml: " << assinado;
  EXPECT_EQ(ReadFileBytes(entrada), original);
  const auto verificacao = nfe::teste::VerificarAssinaturaComXmlsec(assinado, "infNFe");
  EXPECT_EQ(verificacao.status, 0) << verificacao.output;

  EXPECT_EQ(Executar("NFE.ValidarNFe(" + Aspas(assinado) + ")"), "OK: ");
  const std::string achados = Executar("NFE.ValidarNFe(" + Aspas(entrada) + ")");
  EXPECT_TRUE(achados.starts_with("ERRO: Falha na validação dos dados da nota: ")) << achados;
  // The validator's finding in Portuguese, naming the element and what it lacks or holds.
  EXPECT_NE(achados.find(" --> 1871 - Elemento '{http://www.portalfiscal.inf.br/nfe}NFe': falta elemento filho. "
                         "Esperado um destes: ( {http://www.portalfiscal.inf.br/nfe}infNFeSupl, "
                         "{http://www.w3.org/2000/09/xmldsig#}Signature )."),
            std::string::npos)
      << achados;
  std::string vazia = ReadFileBytes(assinado);
  const size_t natOp = vazia.find("<natOp>");
  ASSERT_NE(natOp, std::string::npos);
  vazia.replace(natOp + 7, vazia.find("</natOp>") - natOp - 7, "");
  WriteFileBytes(aux / "vazia.xml", vazia);
  const std::string padrao = Executar("NFE.ValidarNFe(" + Aspas((aux / "vazia.xml").string()) + ")");
  EXPECT_NE(padrao.find(" --> 1839 - Elemento '{http://www.portalfiscal.inf.br/nfe}natOp': o valor vazio não segue o padrão '"),
            std::string::npos)
      << padrao;

  // Signed again from where it lies, it is not written over itself.
  EXPECT_EQ(Executar("NFE.AssinarNFe(" + Aspas(assinado) + ")"),
            "ERRO: Arquivo " + assinado + " é o próprio arquivo assinado e não será substituído.");
}

// A signing that fails (the certificate belongs to another company) writes nothing.
TEST_F(ConfiguracaoPrograma, FailedSigningWritesNothing) {
  monitor.Set("Geral", "Salvar", "0");
  ComCertificado();
  Iniciar();
  const std::string outra = NFeSemAssinatura("outra.xml", "33000167000101");
  EXPECT_TRUE(Executar("NFE.AssinarNFe(" + Aspas(outra) + ")").starts_with("ERRO: "));
  EXPECT_TRUE(!std::filesystem::exists(monitor / "Logs") || std::filesystem::is_empty(monitor / "Logs"));
}

// A status query refused before it goes (no certificate to connect with) leaves its request and no
// reply file: no file holding a declaration alone passes for the service's reply.
TEST_F(ConfiguracaoPrograma, AQueryRefusedBeforeItGoesLeavesNoReplyFile) {
  monitor.Set("Geral", "Salvar", "1");
  Iniciar();
  EXPECT_TRUE(Executar("NFE.StatusServico").starts_with("ERRO: "));
  size_t pedidos = 0;
  if (std::filesystem::exists(monitor / "Logs"))
    for (const auto& e : std::filesystem::directory_iterator(monitor / "Logs")) {
      const std::string nome = e.path().filename().string();
      EXPECT_FALSE(nome.ends_with("-sta.xml") && !nome.ends_with("-ped-sta.xml")) << nome;
      if (nome.ends_with("-ped-sta.xml")) ++pedidos;
    }
  EXPECT_EQ(pedidos, 1u);
}

// The file commands take only a file that exists by itself and holds an NF-e, and say why a file
// holds none (empty, another document); the TXT name of an NF-e file is answered and nothing is
// written.
TEST_F(ConfiguracaoPrograma, FileCommandsOfNFeFiles) {
  Iniciar();
  WriteFileBytes(aux / "nada.xml", "<nada/>");
  WriteFileBytes(aux / "vazio.xml", "");
  const std::string nada = (aux / "nada.xml").string();
  const std::string vazio = (aux / "vazio.xml").string();
  for (const char* metodo : {"ValidarNFe", "AssinarNFe", "NFeToTxt"}) {
    EXPECT_EQ(Executar(std::string("NFE.") + metodo + "(nenhum.xml)"), "ERRO: Arquivo nenhum.xml não encontrado.");
    EXPECT_EQ(Executar(std::string("NFE.") + metodo + "(" + Aspas(nada) + ")"),
              "ERRO: Erro ao abrir o arquivo " + nada + " (nenhum NFe no arquivo: o elemento raiz é nada)")
        << metodo;
    EXPECT_EQ(Executar(std::string("NFE.") + metodo + "(" + Aspas(vazio) + ")"),
              "ERRO: Erro ao abrir o arquivo " + vazio + " (o arquivo está vazio)")
        << metodo;
  }
  const std::string entrada = NFeSemAssinatura("nota.xml");
  EXPECT_EQ(Executar("NFE.NFeToTxt(" + Aspas(entrada) + ")"),
            "ERRO: Nenhum arquivo TXT gravado: a conversão da NF-e para TXT não está disponível");
  EXPECT_FALSE(std::filesystem::exists(aux / "nota.txt"));
}

// ---- Text files -------------------------------------------------------------------------------

TEST_F(ConfiguracaoPrograma, SaveToFileWritesWindows1252LinesEndedByCrLf) {
  Iniciar();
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
  // An escape that is none names itself, in Portuguese.
  EXPECT_EQ(Executar("NFE.SaveToFile(" + Aspas(arquivo) + ",\"a\\xZZ\")"),
            "ERRO: Escape \"\\xZZ\" do texto: não é um código hexadecimal de dois dígitos");
}

// The file another program writes while the command waits is answered line by line; a file
// that never comes is answered as not found once the wait is over, and an empty file that came
// as empty.
TEST_F(ConfiguracaoPrograma, LoadFromFileWaitsForTheFile) {
  Iniciar();
  const std::filesystem::path arquivo = aux / "late.txt";
  std::thread escritor([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    WriteFileBytes(aux / "late.tmp", "linha 1\nlinha 2");
    std::filesystem::rename(aux / "late.tmp", arquivo);
  });
  const std::string resposta = Executar("NFE.LoadFromFile(" + Aspas(arquivo.string()) + ",5)");
  escritor.join();
  EXPECT_EQ(resposta, "OK: linha 1\r\nlinha 2\r\n");
  EXPECT_EQ(Executar("NFE.LoadFromFile(" + Aspas((aux / "none.txt").string()) + ",1)"),
            "ERRO: Arquivo " + (aux / "none.txt").string() + " não encontrado");
  WriteFileBytes(aux / "empty.txt", "");
  EXPECT_EQ(Executar("NFE.LoadFromFile(" + Aspas((aux / "empty.txt").string()) + ",1)"), "OK: ");
}

TEST_F(ConfiguracaoPrograma, FileExistsAnswersEmptyOrNotFoundWithoutFinalPoint) {
  Iniciar();
  WriteFileBytes(aux / "existe.txt", "x");
  std::filesystem::create_directories(aux / "pasta");
  EXPECT_EQ(Executar("NFE.FileExists(" + Aspas((aux / "existe.txt").string()) + ")"), "OK: ");
  EXPECT_EQ(Executar("NFE.FileExists(none.txt)"), "ERRO: Arquivo none.txt não encontrado");
  EXPECT_EQ(Executar("NFE.FileExists(" + Aspas((aux / "pasta").string()) + ")"),
            "ERRO: Arquivo " + (aux / "pasta").string() + " não encontrado");
}

// The key's month and year must make a date and its model a number; nothing else is done. A key
// that does not is refused in Portuguese, naming the parameter.
TEST_F(ConfiguracaoPrograma, KeyCheckFailsOnlyOnTheConversions) {
  Iniciar();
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
  };
  for (const auto& c : casos)
    EXPECT_EQ(Executar(std::string("NFE.ArquivoXML(x,") + Aspas(c.chave) + ")"), c.resposta) << c.chave;
  EXPECT_EQ(Executar("NFE.ArquivoXML"), "ERRO: Chave de acesso inválida no segundo parâmetro: \"\"");
}

// Free text prints only on the ESC/POS receipt printer, which the settings choose.
TEST_F(ConfiguracaoPrograma, FreeTextReportOnlyForTheEscPosReceipt) {
  Iniciar();
  EXPECT_EQ(Executar("NFE.ImprimirRelatorio(x,\"texto\\x0D\\x0A\")"),
            "ERRO: Comando disponível apenas para o DANFe modelo DANFe ESCPOS");
}

// ---- The INI form of an NF-e ----------------------------------------------------------------

// Documents made by other systems, given as XML text or as their file: one product section an
// item, the protocol's status, no empty line, CR LF at the end.
TEST_F(ConfiguracaoPrograma, ReadNFeAnswersTheIniFormOfSamples) {
  Iniciar();
  const struct {
    const char* arquivo;
    const char* versao;
    bool protocoloDaNota;  // false: the protocol names another key (this sample's was anonymised apart)
  } casos[] = {
      {"sped-nfe/2017protocoled.xml", "3,1", true},
      {"sped-nfe/nfe_layout4_com_prot.xml", "4", true},
      {"sped-da/nfe_2025_anonimizada.xml", "4", false},
      {"sped-da/nfce111.xml", "4", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo);
    const std::string xml = ReadFileBytes(AmostraNFe(c.arquivo));
    int itens = 0;
    for (size_t p = xml.find("<det nItem="); p != std::string::npos; p = xml.find("<det nItem=", p + 1)) ++itens;
    for (const std::string& parametro : {Aspas(xml), Aspas(AmostraNFe(c.arquivo))}) {
      const CommandExchange r = monitor.Command("NFE.LerNFe(" + parametro + ")");
      const std::string resposta = Texto(r.Answer);
      ASSERT_TRUE(resposta.starts_with("OK: [infNFe]\r\nID=NFe")) << resposta.substr(0, 300);
      EXPECT_NE(resposta.find(std::string("\r\nVersao=") + c.versao + "\r\n[Identificacao]\r\n"), std::string::npos);
      EXPECT_EQ(resposta.find("\r\n\r\n"), std::string::npos);
      EXPECT_TRUE(r.Answer.ends_with("\r\n\r\n")) << "the form's last line break, then the answer's";
      if (c.protocoloDaNota) {
        EXPECT_NE(resposta.find("\r\ncStat=100\r\nxMotivo="), std::string::npos);
      } else {
        // As a file and as text alike: another key's protocol is written back as none.
        EXPECT_EQ(resposta.find("\r\ncStat=100\r\n"), std::string::npos) << "another key's protocol";
        EXPECT_NE(resposta.find("\r\nnProt=\r\n"), std::string::npos) << "another key's protocol";
      }
      char ultimo[32];
      std::snprintf(ultimo, sizeof ultimo, "[Produto%03d]", itens);
      EXPECT_NE(resposta.find(ultimo), std::string::npos);
      std::snprintf(ultimo, sizeof ultimo, "[Produto%03d]", itens + 1);
      EXPECT_EQ(resposta.find(ultimo), std::string::npos);
    }
  }
  EXPECT_EQ(Executar("NFE.LerNFe(\"<a/>\")"), "ERRO: Erro ao gerar INI da NFe.\r\nNão encontrei o atributo: Id");
}

}  // namespace
}  // namespace orvo::monitor::teste
