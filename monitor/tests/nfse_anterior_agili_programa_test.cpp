// Agili 1.00 on the older NFS-e component through the program (UsarPadraoNac=0), as a shop of
// Sorriso tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=5107925`, then `make run` on the
// settings it wrote (the city list naming the service's city, the shipped "Agili.ini", Agili's
// schema of the program folder, the city hall's CNPJ and the issuer's digital key). Agili's batch
// takes two RPS at least, so the one RPS of a command goes alone to be generated (MetodoEnvio=0):
// the example issues as it stands, the note saved under NFs carrying what was sent; the same RPS
// again is refused with the city's E10, also once both programs restarted; a wrong key or managing
// unit is refused by the city; the DANFSe of the saved note prints the data sent.
//
// Agili 2.00 the same way at Guarantã do Norte (`MUNICIPIO=5104104`, "Agiliv2.ini", the section of
// the city list naming that provider): the suite of nfse_anterior_leiautes_programa_test_support.h
// in the batch (MetodoEnvio=1, which 2.00 takes with one RPS), the one RPS generated alone
// (MetodoEnvio=0), and the issuer's key every RPS of 2.00 carries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorAgili;

std::string CampoAgili(const std::string& resposta, const std::string& chave) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("(^|\r\n)" + chave + " *= ([^\r\n]*)")) ? m[2].str() : std::string();
}
// The answer's file line: a note saved under the program's NFs folder.
std::string NotaDaResposta(const std::string& resposta) {
  const std::string arquivo = CampoAgili(resposta, "Arquivo");
  return arquivo.starts_with("NFs/") && arquivo.ends_with(".xml") ? arquivo : std::string();
}

class NFSeAnteriorAgiliPrograma : public ::testing::Test {
 protected:
  // The service set up for Sorriso, then the monitor on what it wrote, with the changes given.
  void Iniciar(const std::vector<std::pair<std::string, std::string>>& nfse = {}) {
    local.servico.Municipio(Cidade::kMunicipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    for (const auto& [chave, valor] : nfse) monitor.Set("NFSe", chave, valor);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The example RPS the service wrote, under another RPS number when given.
  std::string Exemplo(int numero = 0) {
    const std::string exemplo = ReadFileBytes(local.servico.Exemplo(Cidade::kExemplo));
    return numero == 0 ? exemplo
                       : std::regex_replace(exemplo, std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                                            "[ide]\r\nNumero=" + std::to_string(numero) + "\r\n",
                                            std::regex_constants::format_first_only);
  }
  std::string CriarEnviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  // The city's note of the answer, saved under NFs and carrying what was sent.
  void ConferirNota(const std::string& resposta, const std::string& numero) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(CampoAgili(resposta, "Numero"), numero) << resposta;
    // A note generated alone has no batch protocol.
    EXPECT_EQ(CampoAgili(resposta, "Protocolo"), "") << resposta;
    const std::string arquivo = NotaDaResposta(resposta);
    ASSERT_FALSE(arquivo.empty()) << resposta;
    const std::string nota = ReadFileBytes(monitor / arquivo);
    for (const std::string& dado :
         {"<Numero>" + numero + "</Numero>", "<CodigoAutenticidade>AGL" + numero + "S</CodigoAutenticidade>",
          std::string("<RazaoSocial>EMPRESA TESTE LTDA</RazaoSocial>"), std::string("<RazaoSocial>Cliente Teste</RazaoSocial>"),
          std::string("12345678909"), std::string("Suporte tecnico"), std::string("100.00")})
      EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  }
  void TearDown() override { local.Parar(); }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

// The example as the service wrote it issues the city's first note; the same RPS again, once both
// programs restarted, is refused with E10 and spends no number: the next RPS gets the next one.
TEST_F(NFSeAnteriorAgiliPrograma, TheExampleIssuesAndARepeatIsRefusedWithTheCitysCode) {
  Iniciar();
  ConferirNota(CriarEnviar(Exemplo(), "7"), "2001");
  local.Parar();
  Iniciar();
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_EQ(CampoAgili(recusa, "Codigo"), Cidade::kRpsJaInformado) << recusa;
  EXPECT_NE(recusa.find("RPS ja informado"), std::string::npos) << recusa;
  EXPECT_EQ(NotaDaResposta(recusa), "") << recusa;
  ConferirNota(CriarEnviar(Exemplo(42), "9"), "2002");
}

// What the city checks of the issuer and itself: a digital key it did not give, a managing unit
// that is another city hall's. Each is refused with the city's code and issues nothing; the
// settings' key never reaches the log.
TEST_F(NFSeAnteriorAgiliPrograma, AKeyOrManagingUnitTheCityDoesNotKnowIsRefused) {
  const struct {
    const char* chave;
    const char* valor;
    const char* codigo;
  } casos[] = {{"WSChaveAcesso", "outra-chave-de-acesso-0123456789", "E2"},
               {"CNPJPrefeitura", "11222333000181", "E8"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    Iniciar({{c.chave, c.valor}});
    const std::string recusa = CriarEnviar(Exemplo(), "7");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_EQ(CampoAgili(recusa, "Codigo"), c.codigo) << recusa;
    EXPECT_EQ(NotaDaResposta(recusa), "") << recusa;
    EXPECT_EQ(monitor.Log().find(Cidade::kChaveDigital), std::string::npos);
    local.Parar();
  }
  // Nothing was issued: the right settings get the first note.
  Iniciar();
  ConferirNota(CriarEnviar(Exemplo(), "7"), "2001");
}

// A batch of the one RPS a command carries is no Agili batch (two RPS at least): the send stops
// before anything goes out, saying so; the batch query reaches the city, which answers that it
// never took the protocol.
TEST_F(NFSeAnteriorAgiliPrograma, TheBatchRoadSaysWhyOneRpsCannotGoAsABatch) {
  Iniciar({{"MetodoEnvio", "1"}});
  const std::string lote = CriarEnviar(Exemplo(), "7");
  EXPECT_TRUE(lote.starts_with("Sucesso   = 0\r\n")) << lote;
  EXPECT_NE(lote.find("QuantidadeRps"), std::string::npos) << lote;
  EXPECT_EQ(NotaDaResposta(lote), "") << lote;
  const std::string consulta = Texto(
      monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=123456\\x0D\\x0ARazao=Empresa "
                      "Teste\",9001,7)")
          .Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
  EXPECT_EQ(CampoAgili(consulta, "Codigo"), "E6") << consulta;
}

// The DANFSe of the saved note prints what was sent and what the city gave it.
TEST_F(NFSeAnteriorAgiliPrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar();
  const std::string envio = CriarEnviar(Exemplo(), "5");
  const std::string arquivo = NotaDaResposta(envio);
  ASSERT_FALSE(arquivo.empty()) << envio;
  const orvo::testing::CommandExchange troca = monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")");
  EXPECT_EQ(Texto(troca.Answer), "OK: ") << Texto(troca.Answer);
  const std::string texto = TextoDoDanfseAnterior(monitor, "Agili");
  for (const char* dado : {"2001", "AGL2001S", "EMPRESA TESTE LTDA", "Cliente Teste", "123.456.789-09",
                           "Suporte tecnico", "100,00"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
}

// The guide's worked example, as a shop types it on fresh records: the command with "<run>" the
// program folder answers the block the guide shows ("<AAAAMM>" the note's month).
TEST_F(NFSeAnteriorAgiliPrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar();
  ConferirExemploDoGuiaAnterior(monitor, FormularioDoLeiame("nfse-anterior-agili-comando"),
                                FormularioDoLeiame("nfse-anterior-agili-resposta"));
}

using NFSeAnteriorAgili2Programa = NFSeAnteriorLeiautePrograma;

// The monitor started again with that access key (none when empty).
void ChaveDeAcesso(MonitorProgram& monitor, const std::string& chave) {
  EXPECT_EQ(monitor.Stop(), "");
  monitor.Set("NFSe", "WSChaveAcesso", chave);
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
}

// The one RPS alone (MetodoEnvio=0) goes to be generated: the city answers with its note and no
// protocol; the RPS the batch issued before is refused with E10 on this road too. The key of
// every 2.00 RPS is the settings': one the city did not give is refused with E2, none stops the send
// naming it; the key never reaches the log. The right key then gets the next note.
TEST_P(NFSeAnteriorAgili2Programa, TheOneRpsAloneIsGeneratedAndItsKeyIsChecked) {
  Iniciar("1");
  ConferirNota(CriarEnviar(Exemplo(), "7"), "2001");
  local.Parar();
  Iniciar("0");
  const std::string repetida = CriarEnviar(Exemplo(), "8");
  EXPECT_EQ(Campo(repetida, "Codigo"), CidadeAnteriorAgili2::kRpsJaInformado) << repetida;
  ConferirSemNota(repetida, "RPS ja informado");
  const struct {
    const char* chave;
    const char* motivo;
  } casos[] = {{"outra-chave-de-acesso-0123456789", "Chave digital invalida"}, {"", "WebChaveAcesso"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    ChaveDeAcesso(monitor, c.chave);
    ConferirSemNota(CriarEnviar(Exemplo(42), "9"), c.motivo);
  }
  ChaveDeAcesso(monitor, CidadeAnteriorAgili2::kChaveDigital);
  const std::string gerada = CriarEnviar(Exemplo(42), "10");
  EXPECT_TRUE(gerada.starts_with("Sucesso   = 1\r\nLote      = 10\r\nProtocolo = \r\nNumero    = 2002\r\n")) << gerada;
  const std::string arquivo = ArquivoDaNota(gerada);
  ASSERT_FALSE(arquivo.empty()) << gerada;
  EXPECT_NE(ReadFileBytes(monitor / arquivo).find("<ExigibilidadeIss>1</ExigibilidadeIss>"), std::string::npos);
  EXPECT_EQ(monitor.Log().find(CidadeAnteriorAgili2::kChaveDigital), std::string::npos);
}

const LeiauteAnterior kAgili2{
    "Agili2", &CidadeAnteriorAgili2::Linha, {"1"}, CidadeAnteriorAgili2::kRpsJaInformado, "2001",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n", "<Numero>",
    // The city's code, and the taker, service and values sent in layout 2.00's elements.
    {"<CodigoAutenticidade>AGL", "<CodigoMunicipio>5104104</CodigoMunicipio>",
     "<RazaoSocial>Cliente Teste</RazaoSocial>", "<Cpf>12345678909</Cpf>", "<Discriminacao>Suporte tecnico</Discriminacao>",
     "<IssRetido>0</IssRetido>", "<ValorServicos>100.00</ValorServicos>", "<ValorIss>2.00</ValorIss>"},
    {"2001", "AGL2001S", "EMPRESA TESTE LTDA", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00", "2,00"},
    "nfse-anterior-agiliv2-comando", "nfse-anterior-agiliv2-resposta"};

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(Agili2, NFSeAnteriorLeiautePrograma, ::testing::Values(kAgili2), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(Agili2, NFSeAnteriorAgili2Programa, ::testing::Values(kAgili2), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
