// WebFisco's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Guariba tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3518602`, then `make run` on the
// settings it wrote (the shop's city list with Guariba's section naming the service's city, the
// shipped "WEBFISCO.ini"). The one RPS of a command goes by WebFisco's send (MetodoEnvio=0): the
// example issues as it stands, the note saved under NFs carrying what the city answered and what
// was sent, never the login; the same RPS again is refused by the city, also once both programs
// restarted; what the city checks of the login is refused, a login that is no number stops before
// the send; WebFisco has no batch; the DANFSe of the saved note prints the data sent, and a saved
// note whose amount was made unreadable prints nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorWebFisco;

class NFSeAnteriorWebFiscoPrograma : public NFSeAnteriorLeiautePrograma {
 protected:
  // The example with another login of the form.
  std::string ComLogin(const std::string& usuario, const std::string& senha) {
    std::string f = std::regex_replace(Exemplo(), std::regex("\r\nUsuarioWeb=[^\r]*\r\n"), "\r\nUsuarioWeb=" + usuario + "\r\n");
    return std::regex_replace(f, std::regex("\r\nSenhaWeb=[^\r]*\r\n"), "\r\nSenhaWeb=" + senha + "\r\n");
  }
  // The city's note of the answer (no protocol: a note sent alone is in no batch), saved under NFs
  // with what the city answered and the RPS sent, and no file of the program holding the login.
  std::string ConferirNotaWebFisco(const std::string& resposta, const std::string& numero, const std::string& rps) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
    EXPECT_EQ(Campo(resposta, "Protocolo"), "") << resposta;
    const std::string arquivo = ArquivoDaNota(resposta);
    EXPECT_FALSE(arquivo.empty()) << resposta;
    if (arquivo.empty()) return {};
    const std::string nota = ReadFileBytes(monitor / arquivo);
    for (const std::string& dado :
         {"<Nfse><nfenumero>" + numero + "</nfenumero><nfenumerorps>" + rps + "</nfenumerorps>",
          "<nfeautenticacao>GU" + numero + "WF</nfeautenticacao>", "<ctr>" + rps + "</ctr>",
          std::string("<usr>11222333000181</usr>"), std::string("<cnpj>12345678909</cnpj>"),
          std::string("<cnpjn>Cliente Teste</cnpjn>"), std::string("<txt>Suporte tecnico</txt>"),
          std::string("<val>100.00</val>")})
      EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
    for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "NFs")) {
      if (e.is_regular_file()) {
        EXPECT_EQ(ReadFileBytes(e.path()).find(Cidade::kSenha), std::string::npos) << e.path();
      }
    }
    EXPECT_EQ(monitor.Log().find(Cidade::kSenha), std::string::npos);
    return arquivo;
  }
};

// The example as the service wrote it issues the city's first note; the same RPS again, once both
// programs restarted, is refused by the city and spends no number: the next RPS gets the next one.
TEST_P(NFSeAnteriorWebFiscoPrograma, TheExampleIssuesAndARepeatIsRefusedByTheCity) {
  Iniciar("0");
  ConferirNotaWebFisco(CriarEnviar(Exemplo(), "7"), "1201", "77");
  local.Parar();
  Iniciar("0");
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  ConferirSemNota(recusa, Cidade::kRpsJaEnviado);
  EXPECT_EQ(Campo(recusa, "Codigo"), "Erro") << recusa;
  ConferirNotaWebFisco(CriarEnviar(Exemplo(78), "9"), "1202", "78");
}

// What the city checks of the login: another login, or none (the provider file's test access data
// then go, which the city does not know); a login that is no number stops before anything is sent.
// Each issues nothing, and no login of the form reaches the log.
TEST_P(NFSeAnteriorWebFiscoPrograma, ALoginTheCityDoesNotKnowIssuesNothing) {
  Iniciar("0");
  const struct {
    const char* caso;
    const char *usuario, *senha, *mensagem;
  } casos[] = {{"another password", Cidade::kUsuario, "440023", "Usuario ou senha invalidos"},
               {"no login: the test environment's", "", "", "Usuario ou senha invalidos"},
               {"a password that is no number", Cidade::kUsuario, "44x022", "O acesso do WebFisco (pass) deve ser um número"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ConferirSemNota(CriarEnviar(ComLogin(c.usuario, c.senha), "7"), c.mensagem);
    EXPECT_EQ(monitor.Log().find("440023"), std::string::npos);
    EXPECT_EQ(monitor.Log().find("44x022"), std::string::npos);
  }
  // Nothing was issued: the right login gets the first note.
  ConferirNotaWebFisco(CriarEnviar(Exemplo(), "7"), "1201", "77");
}

// WebFisco's RPS goes alone by its send and is in no batch: the batch query has nothing to ask
// after, and says so; the batch road has no template and sends nothing.
TEST_P(NFSeAnteriorWebFiscoPrograma, ConsultarAndTheBatchRoadSayWhyThereIsNoBatch) {
  Iniciar("0");
  ASSERT_TRUE(CriarEnviar(Exemplo(), "9").starts_with("Sucesso   = 1\r\n"));
  const std::string consulta = Texto(monitor.Command("NFSE.Consultar(" + Aspas(leiaute.consulta) + ",1,9)").Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
  EXPECT_NE(consulta.find("[Consultar Lote] não foi disponibilizada pelo provedor: WEBFISCO"), std::string::npos)
      << consulta;
  local.Parar();
  Iniciar("1");
  const std::string lote = CriarEnviar(Exemplo(78), "10");
  EXPECT_TRUE(lote.starts_with("Sucesso   = 0\r\n")) << lote;
  EXPECT_NE(lote.find("[Enviar Lote] não foi disponibilizada pelo provedor: WEBFISCO"), std::string::npos) << lote;
  EXPECT_EQ(ArquivoDaNota(lote), "") << lote;
}

// The DANFSe of the saved note prints what was sent and what the city gave it; the same note with
// an amount made unreadable, or without the NFS-e's date, is refused naming the file and the
// element, and prints nothing.
TEST_P(NFSeAnteriorWebFiscoPrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar("0");
  const std::string arquivo = ConferirNotaWebFisco(CriarEnviar(Exemplo(), "5"), "1201", "77");
  ASSERT_FALSE(arquivo.empty());
  ConferirImpressao(arquivo,
                    {{"<val>100.00</val>", "<val>abc</val>", "<val>"},
                     {"<nfedata>[^<]*</nfedata>", "<nfedata></nfedata>", "<nfedata>"}});
}

// The guide's worked example, as a shop types it on fresh records: the command with "<run>" the
// program folder answers the block the guide shows ("<AAAAMM>" the note's month).
TEST_P(NFSeAnteriorWebFiscoPrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar("0");
  ConferirExemploDoGuia();
}

const LeiauteAnterior kWebFisco{
    "WebFisco", &Cidade::Linha, {"0"}, "Erro", "1201",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
    "<nfenumero>",
    {},
    // The city's number and code, and the taker, service and values sent.
    {"1201", "GU1201WF", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00", "2,00"},
    // The guide's worked example, read with FormularioDoLeiame(<name>).
    "nfse-anterior-webfisco-comando", "nfse-anterior-webfisco-resposta"};

INSTANTIATE_TEST_SUITE_P(WebFisco, NFSeAnteriorWebFiscoPrograma, ::testing::Values(kWebFisco),
                         [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
