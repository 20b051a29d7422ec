// The older NFS-e component through the program (UsarPadraoNac=0), as a shop in an ABRASF 2.04
// city uses it: the city list and the provider file in folders of their own (IniCfg, IniProv), the
// city hall the stand-in. An RPS sent synchronously comes back as the city's NFS-e, saved under
// NFs; sent asynchronously it is answered once the batch is processed, "OK: " while it is not; a
// batch is queried with a consult form whose password never reaches the command log; the DANFSe
// after a send prints only with the preview setting.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/prefeitura_abrasf2_anterior_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;

// An RPS of the city in the NFS-e INI form.
constexpr const char* kRpsAnteriorPrograma =
    "[ide]\r\nNumero=41\r\nSerie=A1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Empresa Teste\r\nCodMun=3550308\r\nUF=SP\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
    "CodMun=3550308\r\nUF=SP\r\nCEP=01001000\r\n"
    "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3550308\r\n"
    "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

class NFSeAnteriorPrograma : public ::testing::Test {
 protected:
  void Iniciar(const std::string& metodo_envio, const PrefeituraAbrasf2Anterior::Ajustes& extras = {}) {
    for (const auto& [secao, chaves] : prefeitura.AjustesDoMonitor(metodo_envio))
      for (const auto& [chave, valor] : chaves) monitor.Set(secao, chave, valor);
    for (const auto& [secao, chaves] : extras)
      for (const auto& [chave, valor] : chaves) monitor.Set(secao, chave, valor);
    orvo::testing::WriteFileBytes(monitor / "rps.ini", kRpsAnteriorPrograma);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  orvo::testing::CommandExchange CriarEnviar(const std::string& lote) {
    return monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")");
  }
  void TearDown() override { EXPECT_EQ(monitor.Stop(), ""); }

  PrefeituraAbrasf2Anterior prefeitura;
  MonitorProgram monitor;
};

// The answer's file line: a note saved under the program's NFs folder.
std::string ArquivoDaNota(const std::string& resposta) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("\r\nArquivo   = (NFs/[^\r\n]*-nfse\\.xml)$")) ? m[1].str()
                                                                                                 : std::string();
}

TEST_F(NFSeAnteriorPrograma, ASynchronousSendAnswersTheCitysNfseSavedUnderNFs) {
  Iniciar("0");
  const orvo::testing::CommandExchange troca = CriarEnviar("007");
  EXPECT_TRUE(prefeitura.sefaz.Findings().empty()) << ::testing::PrintToString(prefeitura.sefaz.Findings());
  const std::vector<std::string> envios = prefeitura.Pedidos("EnviarLoteRpsSincronoEnvio");
  ASSERT_EQ(envios.size(), 1u);
  EXPECT_EQ(PrefeituraAbrasf2Anterior::Valor(envios[0], "NumeroLote"), "7");

  // The block as the handler wrote it (the shell ends the file with one line break), no "OK: ".
  ASSERT_TRUE(troca.Answer.ends_with("-nfse.xml\r\n")) << troca.Answer;
  const std::string resposta = Texto(troca.Answer);
  const std::string arquivo = ArquivoDaNota(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta;
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 7\r\nProtocolo = " +
                          std::string(PrefeituraAbrasf2Anterior::kProtocoloSincrono) +
                          "\r\nNumero    = 501\r\nChave     = \r\nArquivo   = " + arquivo);
  const std::string nota = orvo::testing::ReadFileBytes(monitor / arquivo);
  EXPECT_NE(nota.find("<Numero>501</Numero>"), std::string::npos) << nota;
  EXPECT_NE(Texto(troca.Log).find("NFSE.CriarEnviar"), std::string::npos) << Texto(troca.Log);
  // Without the preview setting nothing prints.
  EXPECT_TRUE(troca.Jobs.empty());
  EXPECT_TRUE(troca.Previews.empty());
}

// Asynchronous: a batch not processed yet answers "OK: " alone (never an empty file), prints
// nothing and leaves its protocol in the log; once processed the batch's block, its protocol
// trimmed and the note's file as its key.
TEST_F(NFSeAnteriorPrograma, AnAsynchronousSendAnswersOnceTheBatchIsProcessed) {
  Iniciar("1", {{"DANFE", {{"MostraPreview", "1"}, {"Modelo", "1"}}}});
  prefeitura.Situacao("2");
  const orvo::testing::CommandExchange pendente = CriarEnviar("7");
  EXPECT_EQ(pendente.Answer, "OK: \r\n");
  EXPECT_TRUE(pendente.Jobs.empty());
  EXPECT_TRUE(pendente.Previews.empty());
  EXPECT_NE(Texto(pendente.Log).find(PrefeituraAbrasf2Anterior::kProtocoloLote), std::string::npos)
      << Texto(pendente.Log);

  prefeitura.Situacao("4");
  const std::string resposta = Texto(CriarEnviar("8").Answer);
  const std::string arquivo = ArquivoDaNota(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta;
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 8\r\nProtocolo = " +
                          std::string(PrefeituraAbrasf2Anterior::kProtocoloLote) +
                          "\r\nNumero    = 501\r\nChave     = " + arquivo + "\r\nArquivo   = " + arquivo);
  EXPECT_TRUE(std::filesystem::exists(monitor / arquivo));
  EXPECT_TRUE(prefeitura.sefaz.Findings().empty()) << ::testing::PrintToString(prefeitura.sefaz.Findings());
}

// A consult form given inline carries the city-hall password: the command log keeps the command
// with the password masked.
TEST_F(NFSeAnteriorPrograma, TheConsultFormsPasswordNeverReachesTheCommandLog) {
  Iniciar("0");
  const orvo::testing::CommandExchange troca =
      monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0ARazao=Empresa Teste\\x0D\\x0A[ide]\\x0D\\x0A"
                      "UsuarioWeb=loja\\x0D\\x0ASenhaWeb=s3gr3d0-da-prefeitura\",123,9)");
  EXPECT_TRUE(Texto(troca.Answer).starts_with("Sucesso   = 1\r\nLote      = 9\r\nProtocolo = 123\r\n"))
      << Texto(troca.Answer);
  const std::string log = Texto(monitor.Log());
  EXPECT_NE(log.find("NFSE.Consultar"), std::string::npos) << log;
  EXPECT_NE(log.find("SenhaWeb="), std::string::npos) << log;
  EXPECT_EQ(log.find("s3gr3d0-da-prefeitura"), std::string::npos) << log;
}

// The DANFSe after a send: nothing without the preview setting; with it and "PDF", one PDF a note
// in NFs/PDF.
TEST_F(NFSeAnteriorPrograma, ThePreviewSettingWithPdfWritesTheNotesPdf) {
  Iniciar("0", {{"DANFE", {{"MostraPreview", "1"}, {"Modelo", "1"}}}});
  const orvo::testing::CommandExchange troca = CriarEnviar("7");
  ASSERT_TRUE(Texto(troca.Answer).starts_with("Sucesso   = 1\r\n")) << Texto(troca.Answer);
  std::vector<std::filesystem::path> pdfs;
  for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "NFs/PDF"))
    if (e.is_regular_file() && e.path().extension() == ".pdf") pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_TRUE(pdfs[0].filename().string().ends_with("-nfse.pdf")) << pdfs[0];
  EXPECT_NE(TextoDoPdf(orvo::testing::ReadFileBytes(pdfs[0])).find("501"), std::string::npos);
  EXPECT_TRUE(troca.Jobs.empty());
}

}  // namespace
}  // namespace orvo::monitor::teste
