// Answers that name their cause, through the monitor program against the local homologation
// service: files that hold no document of the kind the command reads (damaged, truncated, empty,
// an event where a manifest is expected), a query whose digest is not the authorised one. Each
// answer is an error in Portuguese naming the file and what was wrong once; the monitor answers
// the next command after each.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "platform/rtl/code_pages.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

class RespostasClarasPrograma : public ProgramasNaHomologacao {
 protected:
  void SetUp() override {
    monitor.Set("Geral", "Salvar", "1");
    ProgramasNaHomologacao::SetUp();
  }
  // The answer to the command, and the monitor still answering afterwards.
  std::string ExecutarEConferir(const std::string& comando) {
    const std::string resposta = Executar(comando);
    EXPECT_EQ(Executar("NFE.Ativo"), "OK: Ativo") << "after " << comando;
    return resposta;
  }
};

// A method the object has not, as the commands page says: "ERRO: Comando inválido (...)" with the
// command as it came (the scale's and the label printer's other methods answer as the scale guide
// says); an object the monitor has none of likewise, never taken for a method of another object.
TEST_F(RespostasClarasPrograma, AMethodNoObjectHasIsRefusedAsTheCommandsPageSays) {
  for (const char* comando :
       {"NFE.xyz", "CTE.xyz", "MDFE.xyz", "NFSE.xyz", "SAT.xyz", "COB.xyz", "ECF.Ativar", "XYZ.Metodo(1)"})
    EXPECT_EQ(ExecutarEConferir(comando), std::string("ERRO: Comando inválido (") + comando + ")");
}

// A file that is no manifest or no CT-e: the command's own message with the file, then why.
TEST_F(RespostasClarasPrograma, AFileWithoutTheDocumentSaysWhy) {
  const std::string mdfe_evento =
      "<?xml version=\"1.0\"?><procEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">"
      "<eventoMDFe versao=\"3.00\"><infEvento Id=\"ID1101113520011122233300018158001000000001112\"><cOrgao>35"
      "</cOrgao></infEvento></eventoMDFe></procEventoMDFe>";
  const std::string cte_evento =
      "<?xml version=\"1.0\"?><procEventoCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">"
      "<eventoCTe versao=\"4.00\"><infEvento Id=\"ID1101113520011122233300018157001000000001112\"><cOrgao>35"
      "</cOrgao></infEvento></eventoCTe></procEventoCTe>";
  const std::string truncado =
      "<?xml version=\"1.0\"?>\n<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"MDFe3520";
  WriteFileBytes(monitor / "evento-mdfe.xml", mdfe_evento);
  WriteFileBytes(monitor / "evento-cte.xml", cte_evento);
  WriteFileBytes(monitor / "truncado.xml", truncado);
  WriteFileBytes(monitor / "vazio.xml", "");
  WriteFileBytes(monitor / "binario.xml", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0", 12));
  const auto arquivo = [this](const char* nome) { return (monitor / nome).string(); };
  struct Caso {
    std::string comando;
    std::string resposta;
  };
  const std::vector<Caso> casos = {
      {"MDFE.ConsultarMDFe(" + arquivo("evento-mdfe.xml") + ")",
       "ERRO: Erro ao abrir o arquivo do Manifesto: " + arquivo("evento-mdfe.xml") +
           " (nenhum MDFe no arquivo: o elemento raiz é procEventoMDFe)"},
      {"MDFE.ConsultarMDFe(" + arquivo("truncado.xml") + ")",
       "ERRO: Erro ao abrir o arquivo do Manifesto: " + arquivo("truncado.xml") +
           " (documento XML truncado: elemento não fechado na linha 2)"},
      {"MDFE.ConsultarMDFe(" + arquivo("vazio.xml") + ")",
       "ERRO: Erro ao abrir o arquivo do Manifesto: " + arquivo("vazio.xml") + " (o arquivo está vazio)"},
      // The print and validation commands of every family name an empty file so.
      {"MDFE.ValidarMDFe(" + arquivo("vazio.xml") + ")",
       "ERRO: Erro ao abrir o arquivo do Manifesto: " + arquivo("vazio.xml") + " (o arquivo está vazio)"},
      {"MDFE.ImprimirDAMDFePDF(" + arquivo("vazio.xml") + ")",
       "ERRO: Erro ao abrir o arquivo do Manifesto: " + arquivo("vazio.xml") + " (o arquivo está vazio)"},
      {"CTE.ImprimirDACTe(" + arquivo("vazio.xml") + ")",
       "ERRO: Erro ao abrir do arquivo do CTe " + arquivo("vazio.xml") + " (o arquivo está vazio)"},
      {"NFE.ValidarNFe(" + arquivo("vazio.xml") + ")",
       "ERRO: Erro ao abrir o arquivo " + arquivo("vazio.xml") + " (o arquivo está vazio)"},
      {"NFE.ImprimirDANFePDF(" + arquivo("vazio.xml") + ")",
       "ERRO: Erro ao abrir o arquivo " + arquivo("vazio.xml") + " (o arquivo está vazio)"},
      {"MDFE.ConsultarMDFe(" + arquivo("binario.xml") + ")",
       "ERRO: Erro ao abrir o arquivo do Manifesto: " + arquivo("binario.xml") +
           " (nenhum elemento XML no texto na linha 1)"},
      {"MDFE.LerMDFe(" + arquivo("evento-mdfe.xml") + ")",
       "ERRO: Erro ao gerar INI do MDFe.\r\nErro ao abrir o arquivo do Manifesto: " + arquivo("evento-mdfe.xml") +
           " (nenhum MDFe no arquivo: o elemento raiz é procEventoMDFe)"},
      {"MDFE.ImprimirDAMDFe(" + arquivo("evento-mdfe.xml") + ")",
       "ERRO: Erro ao abrir o arquivo do Manifesto: " + arquivo("evento-mdfe.xml") +
           " (nenhum MDFe no arquivo: o elemento raiz é procEventoMDFe)"},
      {"CTE.LerCTe(" + arquivo("evento-cte.xml") + ")",
       "ERRO: Erro ao gerar INI da CTe.\r\nErro ao abrir do arquivo do CTe " + arquivo("evento-cte.xml") +
           " (nenhum CTe no arquivo: o elemento raiz é procEventoCTe)"},
      {"CTE.LerCTe(" + arquivo("truncado.xml") + ")",
       "ERRO: Erro ao gerar INI da CTe.\r\nErro ao abrir do arquivo do CTe " + arquivo("truncado.xml") +
           " (documento XML truncado: elemento não fechado na linha 2)"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ExecutarEConferir(c.comando), c.resposta) << c.comando;
}

// A form that is no INI, or whose identification section is misspelled, is refused naming the
// document, the section and the file, before a document is built from defaults (which the send
// refused as "UF não pode ser vazia").
TEST_F(RespostasClarasPrograma, AFormWithoutItsSectionsIsRefusedNamingThem) {
  const std::string binario("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\x03\0>\0", 16);
  WriteFileBytes(monitor / "binario.ini", binario);
  const std::string mdfe = std::regex_replace(FormularioDoLeiame("mdfe.ini"), std::regex("\\[ide\\]"), "[idex]");
  WriteFileBytes(monitor / "mdfe-secao.ini", mdfe);
  WriteFileBytes(monitor / "cte-secao.ini",
                 std::regex_replace(ReadFileBytes(servico.Exemplo("cte-exemplo.ini")), std::regex("\\[ide\\]"), "[Ide_]"));
  const auto arquivo = [this](const char* nome) { return (monitor / nome).string(); };
  struct Caso {
    std::string comando;
    std::string resposta;
  };
  const std::vector<Caso> casos = {
      {"CTE.CriarEnviarCTe(" + arquivo("binario.ini") + ",1)", "ERRO: INI do CTe sem nenhuma seção: " + arquivo("binario.ini")},
      {"CTE.CriarEnviarCTe(" + arquivo("cte-secao.ini") + ",1)",
       "ERRO: INI do CTe sem a seção [ide]: " + arquivo("cte-secao.ini")},
      {"MDFE.CriarEnviarMDFe(" + arquivo("binario.ini") + ",1)",
       "ERRO: INI do MDFe sem nenhuma seção: " + arquivo("binario.ini")},
      {"MDFE.CriarEnviarMDFe(" + arquivo("mdfe-secao.ini") + ",1)",
       "ERRO: INI do MDFe sem a seção [ide]: " + arquivo("mdfe-secao.ini")},
  };
  for (const Caso& c : casos) EXPECT_EQ(ExecutarEConferir(c.comando), c.resposta) << c.comando;
}

// A number that must be an integer names its key and section in Portuguese; a form's name with a
// typo is a file not found, never an empty form sent as if it were one.
TEST_F(RespostasClarasPrograma, ANumberOrAFileNameThatIsWrongIsNamed) {
  const std::string nfe = FormularioDoLeiame("nfe.ini") + "[ISSQN001]\r\nValorBase=100\r\ncMunFG=35x\r\n";
  WriteFileBytes(monitor / "nfe-issqn.ini", nfe);
  const std::string nfse = (monitor / "nfse.ini").string();
  WriteFileBytes(nfse, FormularioDoLeiame("nfse.ini"));
  struct Caso {
    std::string comando;
    std::string resposta;
  };
  const std::vector<Caso> casos = {
      {"NFE.CriarNFe(" + (monitor / "nfe-issqn.ini").string() + ")",
       "ERRO: Valor inválido na chave cMunFG da seção [ISSQN001]: '35x' não é um número inteiro"},
      {"NFSE.CriarEnviar(\"" + nfse + "x\",1)", "ERRO: Arquivo " + nfse + "x não encontrado."},
      {"MDFE.CriarEnviarMDFe(" + nfse + "x,1)", "ERRO: Arquivo " + nfse + "x não encontrado."},
  };
  for (const Caso& c : casos) EXPECT_EQ(ExecutarEConferir(c.comando), c.resposta) << c.comando;
}

// A value of a form that would be read as something else is refused naming it, and nothing is
// sent: a number in hexadecimal, a moment of issue that is no date (an NFC-e and a manifest take
// the moment of reading, but a moment given must still read), a Windows-1252 file marked UTF-8
// (whose accents would go out as replacement characters).
TEST_F(RespostasClarasPrograma, AFormValueReadAsSomethingElseIsRefusedNamingIt) {
  const std::string nfce = FormularioDoLeiame("nfce.ini");
  const std::string mdfe = FormularioDoLeiame("mdfe.ini");
  // The Windows-1252 bytes of the NFC-e with an accented company name, behind the UTF-8 mark.
  const std::string razao = "Razao=PADARIA SÃO JOÃO LTDA";
  const std::string acentuada = std::regex_replace(nfce, std::regex("Razao=[^\r\n]*"), razao);
  const size_t linha = 1 + static_cast<size_t>(std::count(acentuada.begin(), acentuada.begin() + acentuada.find(razao), '\n'));
  WriteFileBytes(monitor / "marcada.ini", "\xEF\xBB\xBF" + rtl::Utf8ToCp1252(acentuada));
  const std::string marcada = (monitor / "marcada.ini").string();
  struct Caso {
    std::string comando;
    std::string resposta;
  };
  const std::vector<Caso> casos = {
      {"NFE.CriarEnviarNFe(" +
           Formulario(std::regex_replace(nfce, std::regex("\r\nNumero=1\r\n"), "\r\nNumero=0x1F\r\n"), "hex.ini") + ",1)",
       "ERRO: [Identificacao] Numero=\"0x1F\": não é um número inteiro"},
      {"NFE.CriarEnviarNFe(" +
           Formulario(std::regex_replace(nfce, std::regex("\\[Identificacao\\]\r\n"), "[Identificacao]\r\nEmissao=ontem\r\n"),
                      "emissao.ini") +
           ",1)",
       "ERRO: [Identificacao] Emissao=\"ontem\": não é uma data válida"},
      {"MDFE.CriarEnviarMDFe(" +
           Formulario(std::regex_replace(mdfe, std::regex("\\[ide\\]\r\n"), "[ide]\r\ndhEmi=31/02/2026\r\n"), "dhemi.ini") +
           ",1)",
       "ERRO: [ide] dhEmi=\"31/02/2026\": não é uma data válida"},
      {"MDFE.CriarEnviarMDFe(" +
           Formulario(std::regex_replace(mdfe, std::regex("\r\nnMDF=1\r\n"), "\r\nnMDF=$$10\r\n"), "nmdf.ini") + ",1)",
       "ERRO: [ide] nMDF=\"$10\": não é um número inteiro"},
      {"NFE.CriarEnviarNFe(" + Aspas(marcada) + ",1)",
       "ERRO: Arquivo " + marcada + ", linha " + std::to_string(linha) +
           ": texto que não é UTF-8 num arquivo marcado como UTF-8"},
  };
  // The files both authorities keep, to see that nothing reached the service.
  const auto registros = [this] {
    std::vector<std::string> nomes;
    for (const std::filesystem::path& pasta : {servico.Registros(), servico.Registros().parent_path() / "autoridade-mdfe"})
      if (std::filesystem::exists(pasta))
        for (const auto& e : std::filesystem::recursive_directory_iterator(pasta)) nomes.push_back(e.path().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  };
  const std::vector<std::string> antes = registros();
  for (const Caso& c : casos) EXPECT_EQ(ExecutarEConferir(c.comando), c.resposta) << c.comando;
  EXPECT_EQ(registros(), antes) << "nothing reached the service";
}

// An NFC-e and a manifest whose forms give a moment of issue of long ago (as "lermdfe" writes one)
// are issued at the moment of reading, and the service takes them: an NFC-e issued then would be
// refused as issued too long ago.
TEST_F(RespostasClarasPrograma, AnNFCeAndAManifestAreIssuedWhenTheirFormsAreRead) {
  const std::string nfce = std::regex_replace(FormularioDoLeiame("nfce.ini"), std::regex("\\[Identificacao\\]\r\n"),
                                              "[Identificacao]\r\nEmissao=01/01/2020 10:00:00\r\nSaida=01/01/2020\r\n");
  const std::string enviada = Executar("NFE.CriarEnviarNFe(" + Formulario(nfce, "nfce.ini") + ",1)");
  EXPECT_EQ(Valor(enviada, "CStat"), "100") << enviada;
  const std::string mdfe = std::regex_replace(FormularioDoLeiame("mdfe.ini"), std::regex("\\[ide\\]\r\n"),
                                              "[ide]\r\ndhEmi=09/10/2021\r\n");
  const std::string enviado = Executar("MDFE.CriarEnviarMDFe(" + Formulario(mdfe, "mdfe.ini") + ",1)");
  ASSERT_EQ(Valor(enviado, "CStat"), "100") << enviado;
  const std::string xml = ReadFileBytes(Valor(enviado, "Arquivo"));
  EXPECT_NE(xml.find("<dhEmi>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<dhEmi>2021-10-09"), std::string::npos) << xml;
}

// The query of an authorised manifest whose file carries another digest (one letter's case changed:
// base64 tells them apart): the cause first, then the service's reason; never the authorisation's
// text alone.
TEST_F(RespostasClarasPrograma, AQueryWhoseDigestDiffersSaysSo) {
  const std::string enviado =
      Executar("MDFE.CriarEnviarMDFe(" + Formulario(FormularioDoLeiame("mdfe.ini"), "mdfe.ini") + ",1)");
  ASSERT_EQ(Valor(enviado, "CStat"), "100") << enviado;
  const std::string arquivo = Valor(enviado, "Arquivo");
  const std::string xml = ReadFileBytes(arquivo);
  std::smatch digest;
  ASSERT_TRUE(std::regex_search(xml, digest, std::regex("<DigestValue>([^<]+)</DigestValue>"))) << xml;
  // Another digest by the case of one letter alone: base64 letters differ by case.
  std::string outro = digest.str(1);
  const size_t letra = outro.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  ASSERT_NE(letra, std::string::npos) << outro;
  outro[letra] = std::isupper(static_cast<unsigned char>(outro[letra])) ? static_cast<char>(std::tolower(outro[letra]))
                                                                         : static_cast<char>(std::toupper(outro[letra]));
  // The signature's digest replaced as text (it holds "+" and "/"), the protocol's left as authorised.
  std::string alterado = xml;
  const std::string antes = "<DigestValue>" + digest.str(1) + "</DigestValue>";
  alterado.replace(alterado.find(antes), antes.size(), "<DigestValue>" + outro + "</DigestValue>");
  WriteFileBytes(monitor / "alterado.xml", alterado);

  const std::string resposta = ExecutarEConferir("MDFE.ConsultarMDFe(" + (monitor / "alterado.xml").string() + ")");
  EXPECT_TRUE(resposta.starts_with("ERRO: DigestValue do documento ")) << resposta;
  EXPECT_NE(resposta.find(" não confere. Resposta do serviço: Autorizado o uso do MDF-e"), std::string::npos)
      << resposta;
  // The file as the service authorised it is answered as before.
  EXPECT_EQ(Valor(ExecutarEConferir("MDFE.ConsultarMDFe(" + arquivo + ")"), "CStat"), "100");
}

// The number of times `trecho` is in `texto`.
size_t Vezes(const std::string& texto, const std::string& trecho) {
  size_t vezes = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + trecho.size())) ++vezes;
  return vezes;
}

// A national NFS-e service that takes the connection and never answers: the failure names the
// address and the time-out once, not twice.
TEST_F(RespostasClarasPrograma, ASilentServiceIsToldOnce) {
  const int silencioso = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(silencioso, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silencioso, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  ASSERT_EQ(listen(silencioso, 8), 0);
  socklen_t tamanho = sizeof endereco;
  getsockname(silencioso, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  const std::string porta = std::to_string(ntohs(endereco.sin_port));
  // The service's own list of the municipality, its address moved to the silent port.
  PararTudo();
  const fs::path lista = monitor / "OrvoNFSeXServicos.ini";
  ASSERT_TRUE(fs::exists(lista));
  monitor.Set("NFSe", "Timeout", "1");
  IniciarTudo();
  WriteFileBytes(lista, std::regex_replace(ReadFileBytes(lista), std::regex("127\\.0\\.0\\.1:\\d+(/s\\d+)?/SefinNacional"),
                                           "127.0.0.1:" + porta + "/SefinNacional"));
  EXPECT_EQ(monitor.Stop(), "");
  // The monitor's own deadline is what this test watches: the shipped 5 s, not the tests' 60 s.
  monitor.Set("WebService", "Timeout", "5000");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta =
      ExecutarEConferir("NFSE.CriarEnviar(" + Formulario(FormularioDoLeiame("nfse.ini"), "nfse.ini") + ",1)");
  close(silencioso);
  EXPECT_EQ(Vezes(resposta, "tempo de espera esgotado"), 1u) << resposta;
  EXPECT_EQ(Vezes(resposta, "URL: https://127.0.0.1:" + porta + "/SefinNacional"), 1u) << resposta;
  EXPECT_NE(resposta.find("Sucesso   = 0"), std::string::npos) << resposta;
}

// The asynchronous mode on the national standard, which sends one DPS at a time: refused before
// anything is sent, saying so, never answered with the situation query the standard lacks.
TEST_F(RespostasClarasPrograma, TheAsynchronousModeOnTheNationalStandardIsRefusedSayingWhy) {
  // The service writes the synchronous mode into the settings: the monitor starts again on the other.
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "MetodoEnvio", "1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string resposta =
      ExecutarEConferir("NFSE.CriarEnviar(" + Formulario(FormularioDoLeiame("nfse.ini"), "nfse.ini") + ",1)");
  EXPECT_NE(resposta.find("Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\nCodigo    = 999\r\nMensagem  = O provedor "
                          "PadraoNacional não tem envio assíncrono em lote: use o envio síncrono (MetodoEnvio=0)"),
            std::string::npos)
      << resposta;
  EXPECT_EQ(resposta.find("não implementado"), std::string::npos) << resposta;
}

// A municipality of the built-in table whose provider this monitor does not carry: the start and
// the reload warn naming the municipality, the provider and its version, every other setting
// stays in force, and the NFS-e command answers the same cause.
TEST(ProvedorIndisponivelPrograma, TheStartTheReloadAndTheCommandNameIt) {
  MonitorProgram monitor;
  // The built-in table gives no municipality to a provider this monitor lacks any more (Guariba is
  // on the national issuer now): the folder's own table, read as the built-in one, gives one.
  orvo::testing::WriteFileBytes(monitor / "OrvoNFSeXServicos.ini",
                                "[3518602]\r\nNome=Guariba\r\nUF=SP\r\nProvedor=PriMax\r\n\r\n");
  monitor.Set("NFSe", "UsarPadraoNac", "1");
  monitor.Set("NFSe", "CodMunicipio", "3518602");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string causa =
      "Provedor PriMax versão 1.00 do município [3518602] Guariba/SP não está disponível neste monitor.";
  EXPECT_NE(monitor.Output().find("Aviso: NFS-e: " + causa), std::string::npos) << monitor.Output();
  EXPECT_NE(orvo::rtl::Cp1252ToUtf8(monitor.Log()).find("Aviso: NFS-e: " + causa), std::string::npos) << monitor.Log();
  EXPECT_EQ(Texto(monitor.Command("NFE.LerIni").Answer), "OK: Aviso: NFS-e: " + causa);
  EXPECT_EQ(Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "nfse.ini").string()) + ",1)").Answer),
            "ERRO: " + causa);
  EXPECT_EQ(Texto(monitor.Command("NFE.Ativo").Answer), "OK: Ativo");
  EXPECT_EQ(monitor.Stop(), "");
}

}  // namespace
}  // namespace orvo::monitor::teste
