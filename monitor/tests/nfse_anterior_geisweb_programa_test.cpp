// GeisWeb's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Cordeirópolis tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3512407`, then `make run`
// on the settings it wrote (the shop's city list with its own Cordeirópolis section naming the
// service's city, the shipped "GeisWeb.ini", GeisWeb's schemas of the program folder). The batch
// goes synchronously (MetodoEnvio=0), each RPS signed: the example issues as it stands, the note
// saved under NFs being the city's "Nfse" with the data sent; the same RPS again is refused with
// GeisWeb's "E05", also once both programs restarted; the batch query finds the batch; the
// DANFSe of the saved note prints the data sent, and a saved note whose amount or date was made
// unreadable prints nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorGeisWeb;

class NFSeAnteriorGeisWebPrograma : public NFSeAnteriorLeiautePrograma {
 protected:
  // The city's note of the answer (GeisWeb's send gives no protocol), saved under NFs as the
  // city's "Nfse" with the RPS's data.
  std::string ConferirNotaGeisWeb(const std::string& resposta, const std::string& numero, const std::string& rps) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
    EXPECT_EQ(Campo(resposta, "Protocolo"), "") << resposta;
    const std::string arquivo = ArquivoDaNota(resposta);
    EXPECT_FALSE(arquivo.empty()) << resposta;
    if (arquivo.empty()) return {};
    const std::string nota = ReadFileBytes(monitor / arquivo);
    for (const std::string& dado :
         {"<NumeroNfse>" + numero + "</NumeroNfse><CodigoVerificacao>GW" + numero + "CP</CodigoVerificacao><NumeroRps>" +
              rps + "</NumeroRps>",
          std::string("<CnpjCpf>12345678909</CnpjCpf>"), std::string("<RazaoSocial>Cliente Teste</RazaoSocial>"),
          std::string("<Discriminacao>Suporte tecnico</Discriminacao>"),
          std::string("<ValorServicos>100.00</ValorServicos>")})
      EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
    return arquivo;
  }
};

// The example as the service wrote it issues the city's first note; the same RPS again, once both
// programs restarted, is refused with "E05" and spends no number: the next RPS gets the next one.
TEST_P(NFSeAnteriorGeisWebPrograma, TheExampleIssuesAndARepeatIsRefusedWithTheCitysCode) {
  Iniciar("0");
  ConferirNotaGeisWeb(CriarEnviar(Exemplo(), "7"), "501", "61");
  local.Parar();
  Iniciar("0");
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  ConferirSemNota(recusa, "ja informado");
  EXPECT_EQ(Campo(recusa, "Codigo"), Cidade::kRpsJaInformado) << recusa;
  ConferirNotaGeisWeb(CriarEnviar(Exemplo(62), "9"), "502", "62");
}

// What the city refuses issues nothing, each with its cause: an issuer it does not know, a
// description over the layout's 1,500 characters. GeisWeb has no asynchronous send.
TEST_P(NFSeAnteriorGeisWebPrograma, WhatTheCityOrTheLayoutRefusesIssuesNothing) {
  Iniciar("0");
  const struct {
    const char *caso, *de;
    std::string para;
    const char* mensagem;
  } casos[] = {{"another registration", "\r\nIM=123456\r\n", "\r\nIM=654321\r\n", "Prestador nao cadastrado"},
               {"a description too long", "\r\nDiscriminacao=Suporte tecnico\r\n",
                "\r\nDiscriminacao=" + std::string(1501, 'x') + "\r\n", "1500"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::string formulario = Exemplo();
    formulario.replace(formulario.find(c.de), std::string(c.de).size(), c.para);
    ConferirSemNota(CriarEnviar(formulario, "7"), c.mensagem);
  }
  local.Parar();
  Iniciar("1");
  const std::string lote = CriarEnviar(Exemplo(), "10");
  EXPECT_TRUE(lote.starts_with("Sucesso   = 0\r\n")) << lote;
  EXPECT_NE(lote.find("[Enviar Lote] não foi disponibilizada pelo provedor: GeisWeb"), std::string::npos) << lote;
  EXPECT_EQ(ArquivoDaNota(lote), "") << lote;
  local.Parar();
  // Nothing was issued: the first note is still to come.
  Iniciar("0");
  ConferirNotaGeisWeb(CriarEnviar(Exemplo(), "7"), "501", "61");
}

// The batch sent is found by its number: the answer names the city's note; a batch the city never
// took is no success.
TEST_P(NFSeAnteriorGeisWebPrograma, ConsultarFindsTheBatchSent) {
  Iniciar("0");
  ASSERT_TRUE(CriarEnviar(Exemplo(), "9").starts_with("Sucesso   = 1\r\n"));
  const std::string consulta = Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + ",1,9)").Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 1\r\n")) << consulta;
  EXPECT_EQ(Campo(consulta, "Numero"), "501") << consulta;
  const std::string outro = Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + ",1,77)").Answer);
  EXPECT_TRUE(outro.starts_with("Sucesso   = 0\r\n")) << outro;
}

// The DANFSe of the saved note prints what was sent and what the city gave it; the same note with
// an amount made unreadable, or without its date, is refused naming the file and the element, and
// prints nothing.
TEST_P(NFSeAnteriorGeisWebPrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar("0");
  const std::string arquivo = ConferirNotaGeisWeb(CriarEnviar(Exemplo(), "5"), "501", "61");
  ASSERT_FALSE(arquivo.empty());
  ConferirImpressao(arquivo,
                    {{"<ValorServicos>100.00</ValorServicos>", "<ValorServicos>abc</ValorServicos>", "<ValorServicos>"},
                     {"<Pis>[^<]*</Pis>", "<Pis>x</Pis>", "<Pis>"},
                     {"<DataLancamento>[^<]*</DataLancamento>", "<DataLancamento></DataLancamento>", "<DataLancamento>"}});
}

// The guide's worked example, as a shop types it on fresh records: the command with "<run>" the
// program folder answers the block the guide shows ("<AAAAMM>" the note's month).
TEST_P(NFSeAnteriorGeisWebPrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar("0");
  ConferirExemploDoGuia();
}

const LeiauteAnterior kGeisWeb{
    "GeisWeb", &Cidade::Linha, {"0"}, Cidade::kRpsJaInformado, "501",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
    "<NumeroNfse>",
    {},
    // The city's number and code, and the taker, service and values sent.
    {"501", "GW501CP", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00", "2,00"},
    // The guide's worked example, read with FormularioDoLeiame(<name>).
    "nfse-anterior-geisweb-comando", "nfse-anterior-geisweb-resposta"};

INSTANTIATE_TEST_SUITE_P(GeisWeb, NFSeAnteriorGeisWebPrograma, ::testing::Values(kGeisWeb),
                         [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
