// Infisc 1.00 on the older NFS-e component through the program (UsarPadraoNac=0), as a shop of Canoas
// tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=4304606`, then `make run` on the settings it
// wrote (the city list naming the service's city, the shipped "Infisc.ini", Infisc's published schema
// in the program folder). Infisc's note is the NFS-e the issuer numbers: the RPS number is the
// note's, its access key composed from it; the batch's situation names each note's key, which makes
// it issued. The same note again is refused with the city's code, also once both programs restarted;
// the layout has no query of a batch's notes, which NFSE.Consultar answers; the DANFSe of the saved
// note prints the data sent.
//
// Infisc 1.1 the same way at Garibaldi (`MUNICIPIO=4308607`, "Infisc-v11.ini" named in the
// municipality's section of the shop's city list, Parobé's published schema of 1.1).
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorInfisc;
using NFSeAnteriorInfiscPrograma = NFSeAnteriorLeiautePrograma;

// The access key of the example's note of that number: Rio Grande do Sul, the issuer, the model's
// "55", the series "001", the number and the code (the number again).
std::string ChaveInfisc(int numero) {
  const std::string n = std::string(9 - std::to_string(numero).size(), '0') + std::to_string(numero);
  return "431122233300018155001" + n + n;
}

// The answer of a note issued: the batch and protocol the city numbered, the note's own number, its
// file under NFs holding the note sent with its key and what the shop wrote.
void ConferirNotaInfisc(MonitorProgram& monitor, const LeiauteAnterior& leiaute, const std::string& resposta,
                        int numero, const std::string& lote) {
  const std::string arquivo = ArquivoDaNota(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta;
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = " + lote + "\r\nProtocolo = " + lote + "\r\nNumero    = " +
                          std::to_string(numero) + "\r\nChave     = " + arquivo + "\r\nArquivo   = " + arquivo);
  const std::string nota = ReadFileBytes(monitor / arquivo);
  EXPECT_NE(nota.find("<nNFS-e>" + std::to_string(numero) + "</nNFS-e>"), std::string::npos) << nota;
  EXPECT_NE(nota.find("<refNF>" + ChaveInfisc(numero) + "</refNF>"), std::string::npos) << nota;
  for (const std::string& dado : leiaute.naNota) EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
}

// The example as the service wrote it issues its note 41 in the city's first batch; the same note
// again, once both programs restarted, is refused with the city's 540 saying why and issues nothing:
// the next RPS is issued in the next batch.
TEST_P(NFSeAnteriorInfiscPrograma, TheExampleIssuesAndARepeatIsRefusedWithTheCitysCode) {
  Iniciar("1");
  ConferirNotaInfisc(monitor, leiaute, CriarEnviar(Exemplo(), "7"), 41, "9001");
  local.Parar();
  Iniciar("1");
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_EQ(Campo(recusa, "Codigo"), Cidade::kNotaJaEmitida) << recusa;
  EXPECT_NE(recusa.find("NFS-e 41 serie 1 ja emitida"), std::string::npos) << recusa;
  EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  ConferirNotaInfisc(monitor, leiaute, CriarEnviar(Exemplo(42), "9"), 42, "9002");
}

// What the city or the layout refuses issues nothing: an issuer the city does not know (its code),
// a note the schema refuses before anything goes out (the provider's postal code written with its
// hyphen, which the layout takes as eight digits), the synchronous send
// Infisc has not. NFSE.Consultar of a batch the city processed answers that Infisc has no query of a
// batch's notes; of a batch it never took, the city's refusal.
TEST_P(NFSeAnteriorInfiscPrograma, WhatTheCityOrTheLayoutRefusesIssuesNothing) {
  const struct {
    const char* caso;
    const char* modo;
    const char* de;  // the example's text replaced by `para`
    const char* para;
    const char* codigo;
    const char* mensagem;
  } casos[] = {
      {"another issuer", "1", "Cnpj=11222333000181", "Cnpj=11444777000161", "502", "CNPJ 11444777000161 nao autorizado"},
      {"a postal code the schema refuses", "1", "CEP=([0-9]{5})([0-9]{3})", "CEP=$1-$2", "", "CEP"},
      {"synchronous", "0", "", "", "", "não foi disponibilizada pelo provedor: Infisc"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Iniciar(c.modo);
    std::string formulario = Exemplo();
    if (*c.de != '\0') formulario = std::regex_replace(formulario, std::regex(c.de), c.para);
    const std::string recusa = CriarEnviar(formulario, "7");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    if (*c.codigo != '\0') {
      EXPECT_EQ(Campo(recusa, "Codigo"), c.codigo) << recusa;
    }
    EXPECT_NE(recusa.find(c.mensagem), std::string::npos) << recusa;
    EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
    local.Parar();
  }
  // Nothing was issued: the example gets its note in the first batch.
  Iniciar("1");
  ConferirNotaInfisc(monitor, leiaute, CriarEnviar(Exemplo(), "7"), 41, "9001");
  const std::string consulta = Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + ",9001,7)").Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
  EXPECT_NE(consulta.find("O leiaute Infisc não tem consulta das notas de um lote"), std::string::npos) << consulta;
  const std::string outro = Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + ",777777,77)").Answer);
  EXPECT_TRUE(outro.starts_with("Sucesso   = 0\r\n")) << outro;
  EXPECT_EQ(Campo(outro, "Codigo"), "404") << outro;
}

// The DANFSe of the saved note prints what was sent.
TEST_P(NFSeAnteriorInfiscPrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar("1");
  const std::string arquivo = ArquivoDaNota(CriarEnviar(Exemplo(), "5"));
  ASSERT_FALSE(arquivo.empty());
  const orvo::testing::CommandExchange troca = monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")");
  EXPECT_EQ(Texto(troca.Answer), "OK: ") << Texto(troca.Answer);
  const std::string texto = TextoDoDanfseAnterior(monitor, leiaute.nome);
  for (const std::string& dado : leiaute.noDanfse) EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
}

// The guide's worked example, as a shop types it on fresh records.
TEST_P(NFSeAnteriorInfiscPrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar("1");
  ConferirExemploDoGuia();
}

INSTANTIATE_TEST_SUITE_P(
    Infisc, NFSeAnteriorInfiscPrograma,
    ::testing::Values(LeiauteAnterior{
        "Infisc", &Cidade::Linha, {"1"}, Cidade::kNotaJaEmitida, "41",
        "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n", "<nNFS-e>",
        // The provider, the taker, the service and the values sent.
        {"<xNome>Empresa Teste</xNome>", "<xLgr>Rua das Palmeiras</xLgr>", "<xNome>Cliente Teste</xNome>",
         "<CPF>12345678909</CPF>", "<xServ>Suporte tecnico (Class.: 01.07)</xServ>", "<vServ>100.00</vServ>",
         "<vISS>2.00</vISS>"},
        {"41", "Empresa Teste", "Cliente Teste", "Suporte tecnico", "100,00", "2,00"},
        // The guide's worked example, read with FormularioDoLeiame(<name>).
        "nfse-anterior-infisc-comando", "nfse-anterior-infisc-resposta"}),
    [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    Infisc11, NFSeAnteriorInfiscPrograma,
    ::testing::Values(LeiauteAnterior{
        "Infisc11", &CidadeAnteriorInfisc11::Linha, {"1"}, CidadeAnteriorInfisc11::kNotaJaEmitida, "41",
        "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n", "<nNFS-e>",
        // The provider, the taker, the service and the values sent, in layout 1.1's groups.
        {"<infNFSe versao=\"1.1\">", "<prest><CNPJ>11222333000181</CNPJ><xNome>Empresa Teste</xNome>",
         "<xLgr>Rua das Palmeiras</xLgr>", "<cMun>4308607</cMun>", "<xNome>Cliente Teste</xNome>",
         "<CPF>12345678909</CPF>", "<vServ>100.00</vServ>", "<vISS>2.00</vISS>"},
        {"41", "Empresa Teste", "Cliente Teste", "Suporte tecnico", "100,00", "2,00"},
        "nfse-anterior-infisc11-comando", "nfse-anterior-infisc11-resposta"}),
    [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
