// The older NFS-e component's own layouts through the program: the suites of
// nfse_anterior_leiautes_programa_test_support.h, instantiated here for Equiplano and IPM and by
// each other layout's test file for its own row.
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
    const std::string formulario = rps == 0 ? Exemplo() : Exemplo(leiaute.rpsDoExemplo + rps);
    const std::string lote = std::to_string(7 + rps);
    ConferirNota(CriarEnviar(formulario, lote), std::to_string(numero++), leiaute.rpsDoExemplo + rps, lote);
    ++rps;
    local.Parar();
  }
  Iniciar(leiaute.modos.front());
  const std::string recusa = CriarEnviar(Exemplo(), "20");
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_EQ(Campo(recusa, "Codigo"), leiaute.codigoRepetido) << recusa;
  EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  if (leiaute.motivoRepetido != nullptr) ConferirSemNota(recusa, leiaute.motivoRepetido);
  ConferirNota(CriarEnviar(Exemplo(leiaute.rpsDoExemplo + rps), "21"), std::to_string(numero), leiaute.rpsDoExemplo + rps,
               "21");
}

// The batch sent is found by its protocol and number: the answer names the city's note, and the
// note saved at the send (made with the RPS sent, where the layout's note is) stays as it was; a
// batch the city never took is no success. A layout whose note goes alone is in no batch: the
// query has nothing to ask after and says the provider offers none.
TEST_P(NFSeAnteriorLeiautePrograma, ConsultarFindsTheBatchSentOrSaysThereIsNone) {
  Iniciar(linha.metodoEnvio);
  const std::string envio = CriarEnviar(Exemplo(), "9");
  ASSERT_TRUE(envio.starts_with("Sucesso   = 1\r\n")) << envio;
  const std::string arquivo = ArquivoDaNota(envio);
  ASSERT_FALSE(arquivo.empty()) << envio;
  const std::string salva = ReadFileBytes(monitor / arquivo);
  const std::string protocolo =
      leiaute.protocoloDaConsulta != nullptr ? leiaute.protocoloDaConsulta : Campo(envio, "Protocolo");
  const std::string consulta =
      Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + "," + protocolo + ",9)").Answer);
  if (leiaute.semLote) {
    EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
    EXPECT_NE(consulta.find("[Consultar Lote] não foi disponibilizada pelo provedor: " + linha.provedor), std::string::npos)
        << consulta;
    return;
  }
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 1\r\nLote      = 9\r\nProtocolo = " + protocolo +
                                   "\r\nNumero    = " + leiaute.primeiraNota + "\r\n"))
      << consulta;
  EXPECT_EQ(ArquivoDaNota(consulta), arquivo) << consulta;
  EXPECT_EQ(ReadFileBytes(monitor / arquivo), salva);
  const std::string outro =
      Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + "," +
                            (leiaute.protocoloDaConsulta != nullptr ? leiaute.protocoloDaConsulta : "777777") + ",77)")
                .Answer);
  EXPECT_TRUE(outro.starts_with("Sucesso   = 0\r\n")) << outro;
}

// The DANFSe of the saved note prints what was sent and what the city gave it; the same note with
// a value the row names made unreadable is refused naming the file and the element, and prints
// nothing.
TEST_P(NFSeAnteriorLeiautePrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar(linha.metodoEnvio);
  const std::string envio = CriarEnviar(Exemplo(), "5");
  const std::string arquivo = ArquivoDaNota(envio);
  ASSERT_FALSE(arquivo.empty()) << envio;
  ConferirNota(envio, leiaute.primeiraNota, leiaute.rpsDoExemplo, "5");
  ConferirImpressao(arquivo, leiaute.ilegiveis);
}

// With "Mostrar Preview antes da impressão" and PDF the DANFSe printed right after the send is the
// note saved of it (the RPS sent completed by the city's reply): the taker, the service and the
// amount of what was sent, never an empty form; it is the very file NFSE.Imprimir of the saved note
// writes, under the same name and with the same page.
TEST_P(NFSeAnteriorLeiautePrograma, TheDanfseAfterTheSendIsTheSavedNoteAsImprimirPrintsIt) {
  local.servico.Municipio(linha.municipio);
  ASSERT_FALSE(local.servico.Iniciar().empty());
  monitor.Set("NFSe", "MetodoEnvio", linha.metodoEnvio);
  monitor.Set("DANFE", "MostraPreview", "1");
  monitor.Set("DANFE", "Modelo", "1");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string envio = CriarEnviar(Exemplo(), "5");
  ConferirNota(envio, leiaute.primeiraNota, leiaute.rpsDoExemplo, "5");
  const std::string arquivo = ArquivoDaNota(envio);
  ASSERT_FALSE(arquivo.empty()) << envio;
  const auto pdfs = [&] {
    std::vector<std::filesystem::path> achados;
    if (std::filesystem::exists(monitor / "NFs" / "PDF"))
      for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "NFs" / "PDF"))
        if (e.is_regular_file() && e.path().extension() == ".pdf") achados.push_back(e.path());
    return achados;
  };
  // The page's own clock line aside.
  const auto semHora = [](const std::string& texto) {
    return std::regex_replace(texto, std::regex("DATA E HORA DA IMPRESS[^\n]*"), "");
  };
  const std::vector<std::filesystem::path> aposEnvio = pdfs();
  ASSERT_EQ(aposEnvio.size(), 1u);
  const std::string texto = TextoDoDanfseAnterior(monitor, std::string(leiaute.nome) + "-apos-envio");
  for (const std::string& dado : leiaute.noDanfse) EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  ConferirPrefeitura(texto);

  std::filesystem::remove_all(monitor / "NFs" / "PDF");
  EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
  const std::vector<std::filesystem::path> doArquivo = pdfs();
  ASSERT_EQ(doArquivo.size(), 1u);
  EXPECT_EQ(doArquivo[0], aposEnvio[0]);
  EXPECT_EQ(semHora(TextoDoDanfseAnterior(monitor, leiaute.nome)), semHora(texto));
}

// The guide's worked example of the layout, as a shop types it on fresh records: the command with
// "<run>" the program folder answers the block the guide shows ("<AAAAMM>" the note's month).
TEST_P(NFSeAnteriorLeiautePrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar(linha.metodoEnvio);
  // The forms the rows name below, read with FormularioDoLeiame(<name>).
  ConferirExemploDoGuia();
}

// What the city or the layout refuses of a form issues nothing, each with its cause, and nothing
// the row keeps from the log reaches it. Nothing was issued: the example then gets the first note.
TEST_P(NFSeAnteriorLeiauteRecusas, WhatTheCityOrTheFormRefusesIssuesNothing) {
  ASSERT_FALSE(leiaute.recusas.empty());
  bool iniciado = false;
  for (const RecusaDoLeiaute& c : leiaute.recusas) {
    SCOPED_TRACE(c.caso);
    // A form under its own access key goes from programs started for it alone.
    if (!iniciado || c.chave != nullptr) {
      local.Parar();
      Iniciar(linha.metodoEnvio, c.chave);
      iniciado = c.chave == nullptr;
    }
    const std::string recusa = CriarEnviar(Trocado(c.trocas), "7");
    if (c.erro) {
      EXPECT_TRUE(recusa.starts_with("ERRO: ")) << recusa;
      EXPECT_NE(recusa.find(c.motivo), std::string::npos) << recusa;
    } else {
      ConferirSemNota(recusa, c.motivo);
    }
    EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
    EXPECT_EQ(Campo(recusa, "Numero"), "") << recusa;
    if (*c.codigo != '\0') {
      EXPECT_EQ(Campo(recusa, "Codigo"), c.codigo) << recusa;
    }
    ConferirLog();
  }
  local.Parar();
  Iniciar(linha.metodoEnvio);
  ConferirNota(CriarEnviar(Exemplo(), "8"), leiaute.primeiraNota, leiaute.rpsDoExemplo, "8");
}

// The send mode the layout has not sends nothing and says the provider offers it not; the mode it
// has then issues the city's first note.
TEST_P(NFSeAnteriorLeiauteRecusas, TheSendModeTheLayoutLacksSendsNothing) {
  ASSERT_NE(leiaute.modoQueFalta, nullptr);
  const std::string modo = leiaute.modoQueFalta;
  Iniciar(modo);
  const std::string envio = CriarEnviar(Exemplo(leiaute.rpsDoExemplo + 1), "10");
  EXPECT_TRUE(envio.starts_with("Sucesso   = 0\r\n")) << envio;
  EXPECT_NE(envio.find((modo == "1" ? "[Enviar Lote]" : "[Enviar Sincrono]") +
                       std::string(" não foi disponibilizada pelo provedor: ") + linha.provedor),
            std::string::npos)
      << envio;
  EXPECT_EQ(ArquivoDaNota(envio), "") << envio;
  ConferirLog();
  local.Parar();
  Iniciar(linha.metodoEnvio);
  ConferirNota(CriarEnviar(Exemplo(), "7"), leiaute.primeiraNota, leiaute.rpsDoExemplo, "7");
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
