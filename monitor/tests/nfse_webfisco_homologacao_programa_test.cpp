// An NFS-e of a WebFisco city on one machine: the local homologation service (the program of `make
// sefaz-teste`, run with --configurar on the monitor's program folder) and the monitor program
// started after it with the municipality set to the service's WebFisco city; the example RPS the
// service writes, sent by command file with the synchronous method, goes as WebFisco's unit send
// (the bare "EnvNfe" of homologation, with its service item), which the city answers "OK" alone:
// the note is then asked for by its RPS (the form's login, the city hall's CNPJ of the settings)
// and is the answer; the same RPS again is refused by the city as already sent; a wrong login is
// refused at that query, the answer saying the RPS reached the city; the exchange in LOG.TXT.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/formulario_nfse_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/providers/webfisco/cidade_webfisco_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::ReadFileBytes;

class NFSeWebFiscoHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(local.servico.Iniciar().empty());
    // The user's changes to what the service wrote: the shop is in the WebFisco city, whose city
    // hall's CNPJ it sets; the synchronous method.
    monitor.Set("NFSe", "CodMunicipio", nfse::teste::CidadeWebFiscoDeTeste::kCodigoMunicipio);
    monitor.Set("NFSe", "CNPJPrefeitura", nfse::teste::CidadeWebFiscoDeTeste::kCnpjPrefeitura);
    monitor.Set("NFSe", "MetodoEnvio", "0");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  std::string Enviar(const std::string& formulario = "") {
    const std::string arquivo = formulario.empty() ? local.servico.Exemplo("nfse-webfisco-exemplo.ini").string()
                                                   : (monitor / "rps.ini").string();
    if (!formulario.empty()) orvo::testing::WriteFileBytes(arquivo, formulario);
    const orvo::testing::CommandExchange troca = monitor.Command("NFSE.CriarEnviar(" + Aspas(arquivo) + ",1)");
    EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
    return std::regex_replace(Texto(troca.Answer), std::regex(" *= "), "=");
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

TEST_F(NFSeWebFiscoHomologacaoPrograma, TheExampleIsSentOnceToTheCity) {
  EXPECT_EQ(ReadFileBytes(local.servico.Exemplo("nfse-webfisco-exemplo.ini")), kFormularioWebFisco);

  const std::string enviada = Enviar();
  EXPECT_EQ(Valor(enviada, "Sucesso"), "1") << enviada;
  EXPECT_EQ(Valor(enviada, "Numero"), std::to_string(nfse::teste::CidadeWebFiscoDeTeste::kPrimeiraNfse)) << enviada;
  EXPECT_EQ(Valor(enviada, "CodigoVerificacao"), "WF" + Valor(enviada, "Numero")) << enviada;
  EXPECT_TRUE(fs::exists(monitor / Valor(enviada, "Arquivo"))) << enviada;
  // "Chave" is the note's identifier, as the synchronous answer gives it: WebFisco's note has none,
  // and the line never repeats the file.
  EXPECT_EQ(Valor(enviada, "Chave"), "") << enviada;

  // The city keeps what it issued: the same RPS is refused with its text.
  const std::string repetida = Enviar();
  EXPECT_EQ(Valor(repetida, "Sucesso"), "0") << repetida;
  EXPECT_NE(repetida.find("RPS 426 ja enviado"), std::string::npos) << repetida;

  // A wrong password: the homologation send carries no login, so the city issues the RPS; the
  // query refuses the login, and the answer says the RPS reached the city and why no note came.
  std::string formulario = std::regex_replace(std::string(kFormularioWebFisco), std::regex("\\[ide\\]\r\nNumero=426"),
                                              "[ide]\r\nNumero=427");
  formulario = std::regex_replace(formulario, std::regex("SenhaWeb=[^\r]*"), "SenhaWeb=errada");
  const std::string errada = Enviar(formulario);
  EXPECT_EQ(Valor(errada, "Sucesso"), "0") << errada;
  EXPECT_NE(errada.find("O RPS 427 foi recebido pelo provedor, mas a consulta da NFS-e pelo RPS respondeu: "
                        " - Usuario ou senha invalidos"),
            std::string::npos)
      << errada;
}

// With "[NFSe] RetCompleto=1" the note the query brought is answered with its file's whole path, as
// the synchronous answer gives it with that setting.
TEST_F(NFSeWebFiscoHomologacaoPrograma, RetCompletoAnswersTheWholePathOfTheNoteTheQueryBrought) {
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "RetCompleto", "1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string enviada = Enviar();
  ASSERT_EQ(Valor(enviada, "Sucesso"), "1") << enviada;
  const fs::path arquivo = Valor(enviada, "Arquivo");
  EXPECT_TRUE(arquivo.is_absolute()) << enviada;
  EXPECT_TRUE(arquivo.string().starts_with(monitor.Folder().string())) << enviada;
  EXPECT_TRUE(fs::exists(arquivo)) << enviada;
}

// With "Mostrar Preview" and PDF the DANFSe printed after the send is the note saved (the city's
// answer to the query completed by the RPS sent): the taker and the amount, never "Tomador Não
// Identificado" and 0,00; NFSE.Imprimir of the saved note writes the same file with that note.
TEST_F(NFSeWebFiscoHomologacaoPrograma, TheDanfseAfterTheSendIsTheSavedNoteAsImprimirPrintsIt) {
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("DANFE", "MostraPreview", "1");
  monitor.Set("DANFE", "Modelo", "1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string enviada = Enviar();
  ASSERT_EQ(Valor(enviada, "Sucesso"), "1") << enviada;
  const auto pdfs = [&] {
    std::vector<fs::path> achados;
    if (fs::exists(monitor / "NFs" / "PDF"))
      for (const auto& e : fs::recursive_directory_iterator(monitor / "NFs" / "PDF"))
        if (e.is_regular_file() && e.path().extension() == ".pdf") achados.push_back(e.path());
    return achados;
  };
  const std::vector<fs::path> aposEnvio = pdfs();
  ASSERT_EQ(aposEnvio.size(), 1u);
  const std::string texto = TextoDoPdf(ReadFileBytes(aposEnvio[0]));
  for (const char* dado : {"Cliente A & B", "1.000,00", "Desenvolvimento de sistema"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  EXPECT_EQ(texto.find("Tomador N"), std::string::npos) << texto;

  fs::remove_all(monitor / "NFs" / "PDF");
  const std::string impressa =
      Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / Valor(enviada, "Arquivo")).string()) + ")").Answer);
  EXPECT_EQ(impressa, "OK: ");
  const std::vector<fs::path> doArquivo = pdfs();
  ASSERT_EQ(doArquivo.size(), 1u);
  EXPECT_EQ(doArquivo[0], aposEnvio[0]);
  const std::string doSalvo = TextoDoPdf(ReadFileBytes(doArquivo[0]));
  for (const char* dado : {"Cliente A & B", "1.000,00", "Desenvolvimento de sistema", "426", "WF1001"})
    EXPECT_NE(doSalvo.find(dado), std::string::npos) << dado << "\n" << doSalvo;
}

}  // namespace
}  // namespace orvo::monitor::teste
