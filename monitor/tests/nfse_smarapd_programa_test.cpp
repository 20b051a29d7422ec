// The older NFS-e component through the program on SMARAPD's own layout, as a shop of Guarapari/ES
// tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3202405`, then `make run` on the settings it
// wrote (its city list naming the folder of the city's services, the shipped provider file
// "Smarapd.ini"), the example RPS the service wrote sent as it stands. The batch is the layout's
// only send: its receipt, then the batch query by that receipt, brings the city's NFS-e, saved
// under NFs and printed by NFSE.Imprimir with the data sent; NFSE.Consultar finds the batch again;
// an RPS converted before is refused with the city's text, also after both programs restarted; a
// wrong city-hall password is refused by the city and never travels or reaches the log.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidade_smarapd_homologacao_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using orvo::testing::MonitorProgram;

// The answer's file line: a note saved under the program's NFs folder.
std::string ArquivoDaNotaSmarapd(const std::string& resposta) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("\r\nArquivo   = (NFs/[^\r\n]*-nfse\\.xml)$")) ? m[1].str()
                                                                                                 : std::string();
}

class NFSeSmarapdPrograma : public ::testing::Test {
 protected:
  void Iniciar() {
    local.servico.Municipio(CidadeSmarapdDeTeste::kMunicipio);
    ASSERT_TRUE(local.Iniciar());
  }
  // The example RPS the service wrote, with its number and one key of [ide] changed where given.
  std::string Rps(int numero, const std::string& senha = "") {
    std::string f = ReadFileBytes(local.servico.Exemplo(CidadeSmarapdDeTeste::kExemplo));
    f = std::regex_replace(f, std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                           "[ide]\r\nNumero=" + std::to_string(numero) + "\r\n", std::regex_constants::format_first_only);
    if (!senha.empty()) f = std::regex_replace(f, std::regex("\r\nSenhaWeb=[^\r]*"), "\r\nSenhaWeb=" + senha);
    return f;
  }
  std::string CriarEnviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  std::string Consultar(const std::string& lote) {
    return Texto(monitor
                     .Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345\\x0D\\x0A"
                              "Razao=Empresa Teste\\x0D\\x0A[ide]\\x0D\\x0AUsuarioWeb=52998224725\\x0D\\x0A"
                              "SenhaWeb=homologa-guarapari\",1," +
                              lote + ")")
                     .Answer);
  }
  void TearDown() override { local.Parar(); }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

// The service's settings for the city, and its example RPS sent as it stands: the receipt, then the
// batch query, answer the city's note, saved under NFs with the data sent; the password travels only
// as its digest and reaches neither the requests' log nor the command log.
TEST_F(NFSeSmarapdPrograma, TheExampleRpsIsIssuedAndItsBatchQueryAnswersTheNote) {
  Iniciar();
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  for (const std::string linha : {"UsarPadraoNac=0", "CodMunicipio=3202405", "IniProv=\r\n", "MetodoEnvio=1"})
    EXPECT_NE(ini.find(linha), std::string::npos) << linha << "\n" << ini;
  EXPECT_FALSE(fs::exists(monitor / "Smarapd.ini"));
  EXPECT_TRUE(std::regex_search(ReadFileBytes(monitor / "Cidades.ini"),
                                std::regex("\r\n\\[3202405\\]\r\nProvedor=Smarapd\r\nNome=Guarapari\r\nUF=ES\r\n"
                                           "NomeURL_H=http://127\\.0\\.0\\.1:[0-9]+/tbwhomolog/services/\r\n")));

  const std::string resposta = CriarEnviar(Rps(41), "7");
  const std::string arquivo = ArquivoDaNotaSmarapd(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta << local.servico.Saida();
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  const std::string nota = ReadFileBytes(monitor / arquivo);
  for (const char* dado :
       {"<tbnfd><nfdok numeronfd=\"1001\">", "<NumeroNota>1001</NumeroNota>", "<ChaveValidacao>GPR001001</ChaveValidacao>",
        "<NumeroRps>41</NumeroRps>", "<TimbreContribuinteLinha1>EMPRESA TESTE LTDA</TimbreContribuinteLinha1>",
        "<ClienteCNPJCPF>12345678909</ClienteCNPJCPF>", "<ClienteNomeRazaoSocial>Cliente Teste</ClienteNomeRazaoSocial>",
        "<ClienteEndereco>Rua B</ClienteEndereco>", "<ClienteCEP>29200000</ClienteCEP>",
        "<ClienteEmail>cliente@example.com</ClienteEmail>", "<Servico>Suporte tecnico</Servico>",
        "<ValorTotal>100.00</ValorTotal>", "<Aliquota>2.00</Aliquota>", "<ValorISSQN>2.00</ValorISSQN>"})
    EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  EXPECT_TRUE(nota.ends_with("</nfdok></tbnfd>")) << nota;

  const std::string consulta = Consultar("7");
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\n"))
      << consulta;
  const std::string log = Texto(monitor.Log());
  EXPECT_NE(log.find("NFSE.Consultar"), std::string::npos) << log;
  EXPECT_EQ(log.find(CidadeSmarapdDeTeste::kSenha), std::string::npos) << log;
  EXPECT_EQ(local.servico.Saida().find(CidadeSmarapdDeTeste::kSenha), std::string::npos);
}

// The older-component guide's worked example: its form is the example the service writes, and
// sent as the guide says it answers the guide's block.
TEST_F(NFSeSmarapdPrograma, TheGuidesWorkedExampleAnswersAsTheGuideSays) {
  Iniciar();
  const std::string formulario = FormularioDoLeiame("nfse-smarapd.ini");
  EXPECT_EQ(formulario, ReadFileBytes(local.servico.Exemplo(CidadeSmarapdDeTeste::kExemplo)));
  const std::time_t agora = std::time(nullptr);
  std::tm tm{};
  localtime_r(&agora, &tm);
  char mes[8];
  std::strftime(mes, sizeof mes, "%Y%m", &tm);
  const std::string esperada =
      std::regex_replace(FormularioDoLeiame("resposta-nfse-smarapd.ini"), std::regex("<AAAAMM>"), mes);
  EXPECT_EQ(CriarEnviar(formulario, "1") + "\r\n", esperada);
}

// An RPS the city converted before is refused with its text, and no number is spent; both programs
// stopped and started again, the city still knows it: the same RPS is refused, its batch query
// answers the note, the next RPS gets the next number.
TEST_F(NFSeSmarapdPrograma, ARepeatedRpsIsRefusedAlsoAfterARestart) {
  Iniciar();
  ASSERT_NE(CriarEnviar(Rps(41), "1").find("Numero    = 1001\r\n"), std::string::npos);
  for (const bool reiniciado : {false, true}) {
    SCOPED_TRACE(reiniciado ? "restarted" : "running");
    if (reiniciado) {
      local.Parar();
      Iniciar();
      EXPECT_TRUE(Consultar("1").starts_with("Sucesso   = 1\r\nLote      = 1\r\nProtocolo = 1\r\nNumero    = 1001\r\n"));
    }
    const std::string recusa = CriarEnviar(Rps(41), "2");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_NE(recusa.find(std::string("\r\nMensagem  = ") + CidadeSmarapdDeTeste::kRpsJaConvertido +
                          ": o RPS 41 serie 1 ja gerou a NFS-e 1001"),
              std::string::npos)
        << recusa;
    EXPECT_EQ(recusa.find("Arquivo"), std::string::npos) << recusa;
  }
  EXPECT_NE(CriarEnviar(Rps(42), "3").find("Numero    = 1002\r\n"), std::string::npos);
}

// What the city refuses before issuing: a wrong password (its digest is not the user's) and a query
// by a receipt it never gave; nothing is issued, the next good RPS gets the city's first number.
TEST_F(NFSeSmarapdPrograma, TheCityRefusesAWrongLoginAndAnUnknownReceipt) {
  Iniciar();
  const std::string senha = CriarEnviar(Rps(41, "outra-senha"), "1");
  EXPECT_TRUE(senha.starts_with("Sucesso   = 0\r\n")) << senha;
  EXPECT_NE(senha.find("Mensagem  = Erro: Usuario ou senha invalidos"), std::string::npos) << senha;
  EXPECT_EQ(Texto(monitor.Log()).find("outra-senha"), std::string::npos);
  const std::string recibo = Consultar("9");
  EXPECT_TRUE(recibo.starts_with("Sucesso   = 0\r\n")) << recibo;
  EXPECT_NE(CriarEnviar(Rps(41), "2").find("Numero    = 1001\r\n"), std::string::npos);
}

// The saved note printed by NFSE.Imprimir: a DANFSe in NFs/PDF with the note's number, code, the
// provider as the city registered it, the taker, the service and the values sent.
TEST_F(NFSeSmarapdPrograma, TheSavedNotePrintsWithTheDataSent) {
  Iniciar();
  const std::string arquivo = ArquivoDaNotaSmarapd(CriarEnviar(Rps(41), "7"));
  ASSERT_FALSE(arquivo.empty());
  const orvo::testing::CommandExchange troca =
      monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")");
  ASSERT_EQ(Texto(troca.Answer), "OK: ");
  const fs::path pdf = monitor / "NFs/PDF/1001-nfse.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  const std::string texto = TextoDoPdf(ReadFileBytes(pdf));
  for (const char* dado : {"00000001001", "GPR001001", "EMPRESA TESTE LTDA", "11.222.333/0001-81",
                           "Rua Joaquim da Silva Lima, 100", "Cliente Teste", "123.456.789-09", "Rua B, 5 - Centro",
                           "cliente@example.com", "Suporte tecnico", "100,00", "2,00"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  EXPECT_EQ(texto.find("<"), std::string::npos) << texto;
}

}  // namespace
}  // namespace orvo::monitor::teste
