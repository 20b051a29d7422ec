// Giap 1.00 on the older NFS-e component through the program (UsarPadraoNac=0), as a shop of
// Carapicuíba tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3510609`, then `make run` on the
// settings it wrote (the city list naming the service's city at one address, the shipped "Giap.ini",
// the issuer's authorisation key). Giap has no batch with a protocol and no synchronous send: the
// send's reply is the note issued, named by the RPS it came from, so the answer is the send's own
// (no protocol); the same RPS again is refused with the city's 406, also once both programs
// restarted; a key the city did not give is refused; the DANFSe of the saved note prints the data
// sent.
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorGiap;

class NFSeAnteriorGiapPrograma : public NFSeAnteriorLeiautePrograma {
 protected:
  // The city's note of the answer: the send's own block (no protocol), the note saved under NFs
  // carrying the city's number, code and link with what was sent.
  void ConferirNotaGiap(const std::string& resposta, const std::string& numero, const std::string& lote) {
    const std::string arquivo = ArquivoDaNota(resposta);
    ASSERT_FALSE(arquivo.empty()) << resposta;
    EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = " + lote + "\r\nProtocolo = \r\nNumero    = " + numero +
                            "\r\nChave     = " + arquivo + "\r\nArquivo   = " + arquivo);
    const std::string nota = ReadFileBytes(monitor / arquivo);
    EXPECT_NE(nota.find("<numeroNota>" + numero + "</numeroNota><codigoVerificacao>GP" + numero +
                        "</codigoVerificacao><link>"),
              std::string::npos)
        << nota;
    for (const std::string& dado : leiaute.naNota) EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  }
};

// The example as the service wrote it issues the city's first note; the same RPS again, once both
// programs restarted, is refused with 406 saying why and spends no number: the next RPS gets the
// next one.
TEST_P(NFSeAnteriorGiapPrograma, TheExampleIssuesAndARepeatIsRefusedWithTheCitysCode) {
  Iniciar("1");
  ConferirNotaGiap(CriarEnviar(Exemplo(), "7"), "4001", "7");
  local.Parar();
  Iniciar("1");
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_EQ(Campo(recusa, "Codigo"), Cidade::kRecusa) << recusa;
  EXPECT_NE(recusa.find("RPS 41 ja informado"), std::string::npos) << recusa;
  EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  ConferirNotaGiap(CriarEnviar(Exemplo(42), "9"), "4002", "9");
}

// What the city checks of the issuer, in the two header lines: a key it did not give, a
// registration it does not know. Each is refused with the city's status, issues nothing, and the
// settings' key never reaches the log; the synchronous send, which Giap has not, is refused before
// anything goes out; the batch query answers that Giap has none.
TEST_P(NFSeAnteriorGiapPrograma, WhatTheCityOrTheLayoutRefusesIssuesNothing) {
  const struct {
    const char* caso;
    const char* modo;
    const char* chave;
    const char* formulario;  // the example's registration replaced by this one
    const char* codigo;
    const char* mensagem;
  } casos[] = {
      {"another key", "1", "outra-chave-de-homologacao", nullptr, "401", "Chave de autorizacao invalida"},
      {"another registration", "1", nullptr, "IM=654321", "401", "Chave de autorizacao invalida"},
      {"synchronous", "0", nullptr, nullptr, "", "[Enviar Sincrono] não foi disponibilizada pelo provedor: Giap"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    local.servico.Municipio(linha.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", c.modo);
    if (c.chave != nullptr) monitor.Set("NFSe", "WSChaveAcesso", c.chave);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
    std::string formulario = Exemplo();
    if (c.formulario != nullptr) formulario = std::regex_replace(formulario, std::regex("IM=123456"), c.formulario);
    const std::string recusa = CriarEnviar(formulario, "7");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    if (*c.codigo != '\0') {
      EXPECT_EQ(Campo(recusa, "Codigo"), c.codigo) << recusa;
    }
    EXPECT_NE(recusa.find(c.mensagem), std::string::npos) << recusa;
    EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
    EXPECT_EQ(monitor.Log().find(Cidade::kChave), std::string::npos);
    local.Parar();
  }
  // Nothing was issued: the right settings get the first note; the batch query has no batch.
  Iniciar("1");
  ConferirNotaGiap(CriarEnviar(Exemplo(), "7"), "4001", "7");
  const std::string consulta =
      Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + ",,7)").Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
  EXPECT_NE(consulta.find("[Consultar Lote] não foi disponibilizada pelo provedor: Giap"), std::string::npos) << consulta;
}

// The DANFSe of the saved note prints what was sent and what the city gave it.
TEST_P(NFSeAnteriorGiapPrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar("1");
  const std::string arquivo = ArquivoDaNota(CriarEnviar(Exemplo(), "5"));
  ASSERT_FALSE(arquivo.empty());
  const orvo::testing::CommandExchange troca = monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")");
  EXPECT_EQ(Texto(troca.Answer), "OK: ") << Texto(troca.Answer);
  const std::string texto = TextoDoDanfseAnterior(monitor, leiaute.nome);
  for (const std::string& dado : leiaute.noDanfse) EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
}

// The guide's worked example, as a shop types it on fresh records.
TEST_P(NFSeAnteriorGiapPrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar("1");
  ConferirExemploDoGuia();
}

INSTANTIATE_TEST_SUITE_P(
    Giap, NFSeAnteriorGiapPrograma,
    ::testing::Values(LeiauteAnterior{
        "Giap", &CidadeAnteriorGiap::Linha, {"1"}, CidadeAnteriorGiap::kRecusa, "4001",
        "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n", "<numeroNota>",
        // The RPS, the provider's address, the taker, the service and the values sent.
        {"<im>123456</im><numeroRps>", "<logradouro>Rua das Palmeiras</logradouro>",
         "<nomeTomador>Cliente Teste</nomeTomador>", "<documento>12345678909</documento><email>c@exemplo.com</email>",
         "<descricao>Suporte tecnico</descricao><valor>100.00</valor>", "<aliquota>2.00</aliquota>"},
        {"4001", "GP4001", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00"},
        // The guide's worked example, read with FormularioDoLeiame(<name>).
        "nfse-anterior-giap-comando", "nfse-anterior-giap-resposta"}),
    [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
