// The older NFS-e component through the program on São Paulo's own layout, as a shop of São Paulo
// tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3550308`, then `make run` on the settings it
// wrote (its city list naming the city's address, the shipped provider file "SP.ini", the city's
// version 1 schemas of the program folder), the example RPS the service wrote sent as it stands.
// The batch is the layout's only send: its receipt gives the city's batch number (the protocol),
// its information and its query by that number bring the city's NFS-e, saved under NFs in the
// shape of the city's published schema and printed by NFSE.Imprimir with the data sent;
// NFSE.Consultar finds the batch again; an RPS converted before is refused with the city's code,
// also after both programs restarted.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/nfse/cidade_sao_paulo_homologacao_test_support.h"
#include "monitor/tests/nfse_cidades_proprias_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

class NFSeSaoPauloPrograma : public NFSeCidadePropriaPrograma<CidadeSaoPauloDeTeste> {
 protected:
  std::string Consultar(const std::string& protocolo, const std::string& lote) {
    return Texto(monitor
                     .Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345678\\x0D\\x0A"
                              "Razao=Empresa Teste\"," + protocolo + "," + lote + ")")
                     .Answer);
  }
};

// The service's settings and its example RPS sent as it stands: the receipt's batch number, then
// the batch's information and query by it, answer the city's note, saved under NFs with the data
// sent and in the shape of the city's published query reply.
TEST_F(NFSeSaoPauloPrograma, TheExampleRpsIsIssuedAndTheBatchQueryAnswersTheNote) {
  Iniciar();
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  for (const std::string& linha : {std::string("CodMunicipio=3550308"), std::string("IniProv=\r\n"), std::string("MetodoEnvio=1"),
                                  "Schemas=" + (monitor / "schemas" / "ISSSaoPaulo" / "1.00").string()})
    EXPECT_NE(ini.find(linha), std::string::npos) << linha << "\n" << ini;
  EXPECT_FALSE(fs::exists(monitor / "SP.ini"));

  const std::string resposta = CriarEnviar(Rps(41), "7");
  const std::string arquivo = ArquivoDaNotaDaCidade(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta << local.servico.Saida();
  // The batch as the send left it: São Paulo numbers the batches it takes (its receipt's number).
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 1\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  EXPECT_TRUE(arquivo.ends_with("/1001A-nfse.xml")) << arquivo;
  const std::string nota = ReadFileBytes(monitor / arquivo);
  for (const char* dado :
       {"<NumeroNFe>1001</NumeroNFe><CodigoVerificacao>SP001001</CodigoVerificacao>", "<NumeroLote>1</NumeroLote>",
        "<SerieRPS>A</SerieRPS><NumeroRPS>41</NumeroRPS>", "<RazaoSocialPrestador>EMPRESA TESTE LTDA</RazaoSocialPrestador>",
        "<ValorServicos>100</ValorServicos>", "<CodigoServico>02660</CodigoServico>",
        "<AliquotaServicos>0.02</AliquotaServicos>", "<ValorISS>2</ValorISS>", "<CPF>12345678909</CPF>",
        "<RazaoSocialTomador>Cliente Teste</RazaoSocialTomador>", "<Logradouro>Rua B</Logradouro>",
        "<CEP>01001000</CEP>", "<Discriminacao>Suporte tecnico</Discriminacao>"})
    EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  const auto esquema = orvo::testing::RunCommand(
      "xmllint --noout --nonet --schema '" +
          (orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSSaoPaulo" / "RetornoConsulta_v01.xsd")
              .string() +
          "' '" + (monitor / arquivo).string() + "'",
      true);
  EXPECT_EQ(esquema.status, 0) << esquema.output;

  // The batch asked after by the city's number (the protocol the send answered).
  const std::string consulta = Consultar("1", "7");
  EXPECT_EQ(consulta, "Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  EXPECT_NE(Consultar("9", "9").find("Codigo    = 1308\r\n"), std::string::npos);
}

// The older-component guide's worked example of São Paulo: its form is the example the service
// writes, and sent as the guide says it answers the guide's block.
TEST_F(NFSeSaoPauloPrograma, TheGuidesWorkedExampleAnswersAsTheGuideSays) {
  Iniciar();
  ConferirExemploDoGuia(FormularioDoLeiame("nfse-sp.ini"), FormularioDoLeiame("resposta-nfse-sp.ini"));
}

// An RPS the city converted before is refused with its code and text and no number is spent; both
// programs stopped and started again, the city still knows it.
TEST_F(NFSeSaoPauloPrograma, ARepeatedRpsIsRefusedWithTheCitysCodeAlsoAfterARestart) {
  Iniciar();
  ASSERT_NE(CriarEnviar(Rps(41), "1").find("Numero    = 1001\r\n"), std::string::npos);
  for (const bool reiniciado : {false, true}) {
    SCOPED_TRACE(reiniciado ? "restarted" : "running");
    if (reiniciado) {
      local.Parar();
      Iniciar();
      EXPECT_NE(Consultar("1", "1").find("Numero    = 1001\r\n"), std::string::npos);
    }
    const std::string recusa = CriarEnviar(Rps(41), "2");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_NE(recusa.find(std::string("\r\nCodigo    = ") + CidadeSaoPauloDeTeste::kRpsJaConvertido + "\r\n"),
              std::string::npos)
        << recusa;
    EXPECT_NE(recusa.find(std::string("\r\nMensagem  = ") + CidadeSaoPauloDeTeste::kMensagemRpsJaConvertido),
              std::string::npos)
        << recusa;
  }
  EXPECT_NE(CriarEnviar(Rps(42), "3").find("Numero    = 1002\r\n"), std::string::npos);
}

// What the city refuses of a batch before converting it: an RPS of a registration that is not the
// sender's (its code and text); a shorter registration goes padded to the eight digits the schema
// and the signature take ("12345" as "00012345"), so it is another registration too. Nothing is
// issued: the next good RPS gets the city's first number.
TEST_F(NFSeSaoPauloPrograma, TheCityRefusesAnRpsOfAnotherRegistration) {
  Iniciar();
  const std::string outra = CriarEnviar(std::regex_replace(Rps(41), std::regex("\r\nIM=12345678\r\n"),
                                                           "\r\nIM=87654321\r\n"),
                                        "1");
  EXPECT_TRUE(outra.starts_with("Sucesso   = 0\r\n")) << outra;
  EXPECT_NE(outra.find("\r\nCodigo    = 1207\r\n"), std::string::npos) << outra;
  const std::string curta =
      CriarEnviar(std::regex_replace(Rps(41), std::regex("\r\nIM=12345678\r\n"), "\r\nIM=12345\r\n"), "2");
  EXPECT_TRUE(curta.starts_with("Sucesso   = 0\r\n")) << curta;
  EXPECT_NE(curta.find("\r\nCodigo    = 1207\r\n"), std::string::npos) << curta;
  EXPECT_NE(CriarEnviar(Rps(41), "3").find("Numero    = 1001\r\n"), std::string::npos);
}

// The saved note printed by NFSE.Imprimir: a DANFSe with the note's number and code, the provider
// as the city registered it, the taker, the service and the values sent.
TEST_F(NFSeSaoPauloPrograma, TheSavedNotePrintsWithTheDataSent) {
  Iniciar();
  const std::string arquivo = ArquivoDaNotaDaCidade(CriarEnviar(Rps(41), "7"));
  ASSERT_FALSE(arquivo.empty());
  ASSERT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
  const fs::path pdf = monitor / "NFs/PDF/1001A-nfse.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << Texto(monitor.Log());
  const std::string texto = TextoDoPdf(ReadFileBytes(pdf));
  for (const char* dado : {"1001", "SP001001", "EMPRESA TESTE LTDA", "11.222.333/0001-81", "LIBERO BADARO",
                           "Cliente Teste", "123.456.789-09", "Rua B", "cliente@example.com", "Suporte tecnico",
                           "100,00", "2,00"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  EXPECT_EQ(texto.find("<"), std::string::npos) << texto;
}

}  // namespace
}  // namespace orvo::monitor::teste
