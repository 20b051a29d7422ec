// The older NFS-e component through the program on NotaBlu, Blumenau's form of São Paulo's layout,
// as a shop of Conchal/SP tries it: its city list gains the section naming the provider (the
// shipped list has no NotaBlu municipality), `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3512209`,
// then `make run` on the settings it wrote (the shipped provider file "NotaBlu.ini", Blumenau's
// version 1 schemas of the program folder), the example RPS the service wrote sent as it stands.
// The batch is the layout's only send: its receipt gives the city's batch number (the protocol),
// its information and its query by that number bring the city's NFS-e, saved under NFs in the
// shape of Blumenau's published schema and printed by NFSE.Imprimir with the data sent;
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

class NFSeNotaBluPrograma : public NFSeCidadePropriaPrograma<CidadeNotaBluDeTeste> {
 protected:
  std::string Consultar(const std::string& protocolo, const std::string& lote) {
    return Texto(monitor
                     .Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345678\\x0D\\x0A"
                              "Razao=Empresa Teste\"," + protocolo + "," + lote + ")")
                     .Answer);
  }
};

// The service's settings and its example RPS sent as it stands: the shop's section of the city
// list names NotaBlu, the receipt's batch number, then the batch's information and query by it,
// answer the city's note, saved under NFs with the data sent (the rate as the percentage sent) and
// in the shape of Blumenau's published query reply.
TEST_F(NFSeNotaBluPrograma, TheExampleRpsIsIssuedAndTheBatchQueryAnswersTheNote) {
  Iniciar();
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  for (const std::string& linha : {std::string("CodMunicipio=3512209"), std::string("IniProv=\r\n"), std::string("MetodoEnvio=1"),
                                  "Schemas=" + (monitor / "schemas" / "NotaBlu" / "1.00").string()})
    EXPECT_NE(ini.find(linha), std::string::npos) << linha << "\n" << ini;
  EXPECT_FALSE(fs::exists(monitor / "NotaBlu.ini"));
  const std::string lista = ReadFileBytes(monitor / "Cidades.ini");
  EXPECT_NE(lista.find("\r\n[3512209]\r\nProvedor=NotaBlu\r\nNome=Conchal\r\nUF=SP\r\nNomeURL_H="), std::string::npos);

  const std::string resposta = CriarEnviar(Rps(41), "7");
  const std::string arquivo = ArquivoDaNotaDaCidade(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta << local.servico.Saida();
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 1\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  EXPECT_TRUE(arquivo.ends_with("/1001A-nfse.xml")) << arquivo;
  const std::string nota = ReadFileBytes(monitor / arquivo);
  for (const char* dado :
       {"<RetornoConsulta xmlns=\"http://nfse.blumenau.sc.gov.br\">",
        "<NumeroNFe>1001</NumeroNFe><CodigoVerificacao>NB001001</CodigoVerificacao>", "<NumeroLote>1</NumeroLote>",
        "<SerieRPS>A</SerieRPS><NumeroRPS>41</NumeroRPS>", "<RazaoSocialPrestador>EMPRESA TESTE LTDA</RazaoSocialPrestador>",
        "<Cidade>3512209</Cidade>", "<ValorServicos>100</ValorServicos>", "<AliquotaServicos>2.00</AliquotaServicos>",
        "<ValorISS>2</ValorISS>", "<CPF>12345678909</CPF>", "<RazaoSocialTomador>Cliente Teste</RazaoSocialTomador>",
        "<Logradouro>Rua B</Logradouro>", "<CEP>13835000</CEP>", "<Discriminacao>Suporte tecnico</Discriminacao>"})
    EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  const auto esquema = orvo::testing::RunCommand(
      "xmllint --noout --nonet --schema '" +
          (orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "_other" / "BLUMENAU_SC" / "RetornoConsulta_v01.xsd")
              .string() +
          "' '" + (monitor / arquivo).string() + "'",
      true);
  EXPECT_EQ(esquema.status, 0) << esquema.output;

  const std::string consulta = Consultar("1", "7");
  EXPECT_EQ(consulta, "Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  EXPECT_NE(Consultar("9", "9").find("Codigo    = 1308\r\n"), std::string::npos);
}

// The older-component guide's worked example of NotaBlu: its form is the example the service
// writes, and sent as the guide says it answers the guide's block.
TEST_F(NFSeNotaBluPrograma, TheGuidesWorkedExampleAnswersAsTheGuideSays) {
  Iniciar();
  ConferirExemploDoGuia(FormularioDoLeiame("nfse-notablu.ini"), FormularioDoLeiame("resposta-nfse-notablu.ini"));
}

// An RPS the city converted before is refused with its code and text and no number is spent; both
// programs stopped and started again, the city still knows it.
TEST_F(NFSeNotaBluPrograma, ARepeatedRpsIsRefusedWithTheCitysCodeAlsoAfterARestart) {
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
    EXPECT_NE(recusa.find(std::string("\r\nCodigo    = ") + CidadeNotaBluDeTeste::kRpsJaConvertido + "\r\n"),
              std::string::npos)
        << recusa;
    EXPECT_NE(recusa.find(std::string("\r\nMensagem  = ") + CidadeNotaBluDeTeste::kMensagemRpsJaConvertido),
              std::string::npos)
        << recusa;
    EXPECT_EQ(ArquivoDaNotaDaCidade(recusa), "") << recusa;
  }
  EXPECT_NE(CriarEnviar(Rps(42), "3").find("Numero    = 1002\r\n"), std::string::npos);
}

// What is refused issues nothing: an RPS of a registration that is not the sender's (the city's
// code), and one with the taker's e-mail, which Blumenau's published schema lets no address pass
// (the program's own validation stops it before it goes). The next good RPS gets the first number.
TEST_F(NFSeNotaBluPrograma, WhatTheCityOrItsSchemaRefusesIssuesNothing) {
  Iniciar();
  const std::string outra =
      CriarEnviar(std::regex_replace(Rps(41), std::regex("\r\nIM=12345678\r\n"), "\r\nIM=87654321\r\n"), "1");
  EXPECT_TRUE(outra.starts_with("Sucesso   = 0\r\n")) << outra;
  EXPECT_NE(outra.find("\r\nCodigo    = 1207\r\n"), std::string::npos) << outra;
  const std::string email =
      CriarEnviar(std::regex_replace(Rps(41), std::regex("\r\nCEP=13835000\r\n"), "\r\nCEP=13835000\r\nEmail=cliente@example.com\r\n"),
                  "2");
  EXPECT_FALSE(email.starts_with("Sucesso   = 1\r\n")) << email;
  EXPECT_NE(email.find("EmailTomador"), std::string::npos) << email;
  EXPECT_EQ(ArquivoDaNotaDaCidade(email), "") << email;
  EXPECT_NE(CriarEnviar(Rps(41), "3").find("Numero    = 1001\r\n"), std::string::npos);
}

// The saved note printed by NFSE.Imprimir: a DANFSe with the note's number and code, the provider
// as the city registered it, the taker, the service and the values sent.
TEST_F(NFSeNotaBluPrograma, TheSavedNotePrintsWithTheDataSent) {
  Iniciar();
  const std::string arquivo = ArquivoDaNotaDaCidade(CriarEnviar(Rps(41), "7"));
  ASSERT_FALSE(arquivo.empty());
  ASSERT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
  const fs::path pdf = monitor / "NFs/PDF/1001A-nfse.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << Texto(monitor.Log());
  const std::string texto = TextoDoPdf(ReadFileBytes(pdf));
  for (const char* dado : {"1001", "NB001001", "EMPRESA TESTE LTDA", "11.222.333/0001-81", "FRANCISCO GLICERIO",
                           "Cliente Teste", "123.456.789-09", "Rua B", "Suporte tecnico", "100,00", "2,00"})
    EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  EXPECT_EQ(texto.find("<"), std::string::npos) << texto;
}

}  // namespace
}  // namespace orvo::monitor::teste
