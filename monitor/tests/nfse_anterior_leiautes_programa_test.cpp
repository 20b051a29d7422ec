// The older NFS-e component's own layouts through the program: the suite of
// nfse_anterior_leiautes_programa_test_support.h, for Equiplano and IPM.
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

// In each send mode of the layout: the example as the service wrote it (then the next RPS) issues
// the city's next note. The same RPS again, once both programs restarted, is refused with the
// city's code and spends no number: the next RPS gets the next one.
TEST_P(NFSeAnteriorLeiautePrograma, TheExampleIssuesAndARepeatIsRefusedWithTheCitysCode) {
  int numero = std::stoi(leiaute.primeiraNota);
  int rps = 0;
  for (const std::string& modo : leiaute.modos) {
    SCOPED_TRACE("MetodoEnvio=" + modo);
    Iniciar(modo);
    const std::string formulario = rps == 0 ? Exemplo() : Exemplo(41 + rps);
    ConferirNota(CriarEnviar(formulario, std::to_string(7 + rps)), std::to_string(numero++));
    ++rps;
    local.Parar();
  }
  Iniciar(leiaute.modos.front());
  const std::string recusa = CriarEnviar(Exemplo(), "20");
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_EQ(Campo(recusa, "Codigo"), leiaute.codigoRepetido) << recusa;
  EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  ConferirNota(CriarEnviar(Exemplo(41 + rps), "21"), std::to_string(numero));
}

// The batch sent is found by its protocol and number: the answer names the city's note.
TEST_P(NFSeAnteriorLeiautePrograma, ConsultarFindsTheBatchSent) {
  Iniciar(linha.metodoEnvio);
  const std::string envio = CriarEnviar(Exemplo(), "9");
  ASSERT_TRUE(envio.starts_with("Sucesso   = 1\r\n")) << envio;
  const std::string consulta =
      Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + "," + Campo(envio, "Protocolo") + ",9)").Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 1\r\nLote      = 9\r\nProtocolo = " + Campo(envio, "Protocolo") +
                                   "\r\nNumero    = " + leiaute.primeiraNota + "\r\n"))
      << consulta;
  // A batch the city never took is no success.
  const std::string outro = Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + ",777777,77)").Answer);
  EXPECT_TRUE(outro.starts_with("Sucesso   = 0\r\n")) << outro;
}

// The DANFSe of the saved note prints what was sent and what the city gave it.
TEST_P(NFSeAnteriorLeiautePrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar(linha.metodoEnvio);
  const std::string envio = CriarEnviar(Exemplo(), "5");
  const std::string arquivo = ArquivoDaNota(envio);
  ASSERT_FALSE(arquivo.empty()) << envio;
  const orvo::testing::CommandExchange troca = monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")");
  EXPECT_EQ(Texto(troca.Answer), "OK: ") << Texto(troca.Answer);
  const std::string texto = TextoDoDanfseAnterior(monitor, leiaute.nome);
  for (const std::string& dado : leiaute.noDanfse) EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
}

// The guide's worked example of the layout, as a shop types it on fresh records: the command with
// "<run>" the program folder answers the block the guide shows ("<AAAAMM>" the note's month).
TEST_P(NFSeAnteriorLeiautePrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar(linha.metodoEnvio);
  // The forms the rows name below, read with FormularioDoLeiame(<name>).
  ConferirExemploDoGuia();
}

INSTANTIATE_TEST_SUITE_P(
    CadaLeiaute, NFSeAnteriorLeiautePrograma,
    ::testing::Values(LeiauteAnterior{
        "Equiplano", &CidadeAnteriorEquiplano::Linha, {"1"}, "E150", "301",
        "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
        "<nrNfs>",
        // The city's code, and the taker, service and values sent.
        {"<cdAutenticacao>EQP", "<nmTomador>Cliente Teste</nmTomador>", "<nrDocumento>12345678909</nrDocumento>",
         "<dsDiscriminacaoServico>Suporte tecnico</dsDiscriminacaoServico>", "<vlServico>100.00</vlServico>",
         "<vlIssServico>2.00</vlIssServico>"},
        {"301", "EQP301AUTH", "Cliente Teste", "Suporte tecnico", "100,00", "2,00"},
        "nfse-anterior-equiplano-comando", "nfse-anterior-equiplano-resposta"},
        LeiauteAnterior{
            "IPM", &CidadeAnteriorIPM::Linha, {"1"}, "00170", "701",
            "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n[ide]\r\nUsuarioWeb=11222333000181\r\nSenhaWeb=ipm-homologacao-5c1e\r\n",
            "<numero_nfse>",
            {"<codigo_autenticidade>IPM", "<nome_razao_social>Cliente Teste</nome_razao_social>",
             "<descritivo>Suporte tecnico</descritivo>", "<valor_total>100,00</valor_total>"},
            {"701", "Cliente Teste", "Suporte tecnico", "100,00"},
            "nfse-anterior-ipm-comando", "nfse-anterior-ipm-resposta"}),
    [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
