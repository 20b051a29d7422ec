// The older NFS-e component's own layouts through the program (UsarPadraoNac=0), as a shop of each
// layout's city tries them: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=<its code>`, then `make run` on
// the settings it wrote (the city list naming the service's city, the shipped provider file, the
// layout's schemas of the program folder). The example RPS the service wrote issues as it stands
// in every send mode of the layout, the note saved under NFs carrying what was sent; the same RPS
// again is refused with the city's own code, also once both programs restarted; the batch query
// finds the batch; the DANFSe of the saved note prints the data sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

// A layout as its city answers it.
struct LeiauteAnterior {
  const char* nome;
  LinhaCidadeAnterior (*linha)();
  std::vector<std::string> modos;   // the send modes it has ("0" synchronous, "1" a batch)
  const char* codigoRepetido;       // the city's code refusing an RPS issued before
  const char* primeiraNota;         // the number of the city's first note
  // The consult form naming the issuer for the batch query.
  const char* consulta;
  // The element of the note's number in the saved note ("<nrNfs>").
  std::string elementoNumero;
  // What the saved note carries of the RPS sent, and what the DANFSe of the city's first note shows.
  std::vector<std::string> naNota, noDanfse;
  // The guide's worked example of the layout: the blocks of its command and of its answer.
  const char* comandoDoGuia;
  const char* respostaDoGuia;
};

void PrintTo(const LeiauteAnterior& l, std::ostream* os) { *os << l.nome; }

// The answer's file line: a note saved under the program's NFs folder.
std::string ArquivoDaNota(const std::string& resposta) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("\r\nArquivo   = (NFs/[^\r\n]*\\.xml)(\r\n|$)")) ? m[1].str()
                                                                                                   : std::string();
}
std::string Campo(const std::string& resposta, const std::string& chave) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("(^|\r\n)" + chave + " *= ([^\r\n]*)")) ? m[2].str() : std::string();
}

// The form with another RPS number.
std::string RpsNumero(const std::string& formulario, int numero) {
  return std::regex_replace(formulario, std::regex("^\\[ide\\]\r\nNumero=[0-9]+\r\n"),
                            "[ide]\r\nNumero=" + std::to_string(numero) + "\r\n",
                            std::regex_constants::format_first_only);
}

class NFSeAnteriorLeiautePrograma : public ::testing::TestWithParam<LeiauteAnterior> {
 protected:
  // The service set up for the layout's city, then the monitor on what it wrote, in that send mode.
  void Iniciar(const std::string& modo) {
    local.servico.Municipio(linha.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", modo);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The example RPS the service wrote, under another RPS number when given.
  std::string Exemplo(int numero = 0) {
    const std::string exemplo = ReadFileBytes(local.servico.Exemplo(linha.exemplo));
    return numero == 0 ? exemplo : RpsNumero(exemplo, numero);
  }
  std::string CriarEnviar(const std::string& formulario, const std::string& lote) {
    orvo::testing::WriteFileBytes(monitor / "rps.ini", formulario);
    return Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "rps.ini").string()) + "," + lote + ")").Answer);
  }
  // The city's note of the answer, saved under NFs and carrying what was sent.
  void ConferirNota(const std::string& resposta, const std::string& numero) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
    EXPECT_FALSE(Campo(resposta, "Protocolo").empty()) << resposta;
    const std::string arquivo = ArquivoDaNota(resposta);
    ASSERT_FALSE(arquivo.empty()) << resposta;
    const std::string nota = ReadFileBytes(monitor / arquivo);
    EXPECT_NE(nota.find(leiaute.elementoNumero + numero + "<"), std::string::npos) << nota;
    for (const std::string& dado : leiaute.naNota) EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  }
  void TearDown() override { local.Parar(); }

  const LeiauteAnterior& leiaute = GetParam();
  const LinhaCidadeAnterior linha = GetParam().linha();
  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
};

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
  ConferirExemploDoGuiaAnterior(monitor, FormularioDoLeiame(leiaute.comandoDoGuia),
                                FormularioDoLeiame(leiaute.respostaDoGuia));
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
