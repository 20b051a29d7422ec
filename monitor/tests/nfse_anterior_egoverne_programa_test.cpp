// e-Governe ISS's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as
// a shop of Osasco tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3534401`, then `make run` on
// the settings it wrote (the city list naming the service's city, the shipped "EgoverneISS.ini",
// the issuer's access key). The one note of a command goes by e-Governe's emission (MetodoEnvio=0):
// the example issues as it stands, the note saved under NFs carrying what the city gave it and what
// was sent; the same RPS again is refused by the city, also once both programs restarted; what the
// city checks of the issuer and the note is refused; the DANFSe of the saved note prints the data
// sent, and a saved note whose amount was made unreadable prints nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorEGoverne;

class NFSeAnteriorEGovernePrograma : public NFSeAnteriorLeiautePrograma {
 protected:
  // The service set up for Osasco, then the monitor on what it wrote with another access key.
  void IniciarComChave(const std::string& chave) {
    local.servico.Municipio(linha.municipio);
    ASSERT_FALSE(local.servico.Iniciar().empty());
    monitor.Set("NFSe", "MetodoEnvio", "0");
    monitor.Set("NFSe", "WSChaveAcesso", chave);
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  // The city's note of the answer (no protocol: a note emitted alone is in no batch), saved under
  // NFs with the city's number, authenticator and link and the note sent.
  std::string ConferirNotaEGoverne(const std::string& resposta, const std::string& numero, const std::string& rps) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
    EXPECT_EQ(Campo(resposta, "Protocolo"), "") << resposta;
    const std::string arquivo = ArquivoDaNota(resposta);
    EXPECT_FALSE(arquivo.empty()) << resposta;
    if (arquivo.empty()) return {};
    const std::string nota = ReadFileBytes(monitor / arquivo);
    for (const std::string& dado :
         {"<Nfse><Numero>" + numero + "</Numero>", "<Autenticador>OSA" + numero + "EGV</Autenticador>",
          "/nota?numero=" + numero + "&amp;autenticador=OSA" + numero + "EGV</Link>", "<NumeroRecibo>" + rps + "</NumeroRecibo>",
          std::string("<CPF>12345678909</CPF>"), std::string("<Nome>Cliente Teste</Nome>"),
          std::string("<InformacoesAdicionais>Suporte tecnico</InformacoesAdicionais>"), std::string("<Valor>100.00</Valor>")})
      EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
    // No file the program keeps holds the issuer's access key in the clear.
    for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "NFs")) {
      if (e.is_regular_file()) {
        EXPECT_EQ(ReadFileBytes(e.path()).find(Cidade::kChaveAcesso), std::string::npos) << e.path();
      }
    }
    return arquivo;
  }
};

// The example as the service wrote it issues the city's first note; the same RPS again, once both
// programs restarted, is refused by the city and spends no number: the next RPS gets the next one.
TEST_P(NFSeAnteriorEGovernePrograma, TheExampleIssuesAndARepeatIsRefusedByTheCity) {
  Iniciar("0");
  ConferirNotaEGoverne(CriarEnviar(Exemplo(), "7"), "3001", "41");
  local.Parar();
  Iniciar("0");
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_EQ(Campo(recusa, "Codigo"), "") << recusa;  // e-Governe gives no code
  EXPECT_NE(Campo(recusa, "Mensagem").find(Cidade::kReciboJaEmitido), std::string::npos) << recusa;
  EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  ConferirNotaEGoverne(CriarEnviar(Exemplo(42), "9"), "3002", "42");
}

// What the city checks of the issuer and the note: a key it did not give, a production note in
// homologation; and no key at all stops the send before anything goes out, naming the setting.
// Each issues nothing, and the settings' key never reaches the log.
TEST_P(NFSeAnteriorEGovernePrograma, AKeyTheCityDoesNotKnowOrAProductionNoteIsRefused) {
  const struct {
    const char* caso;
    const char* chave;
    const char* producao;
    const char* mensagem;
  } casos[] = {{"another key", "outra-chave-de-acesso", "0", "Chave de autenticacao invalida"},
               {"a production note", Cidade::kChaveAcesso, "1", "Nota de producao nao aceita"},
               {"no key", "", "0", "necessita que a propriedade: Configuracoes.Geral.Emitente.WebChaveAcesso"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    IniciarComChave(c.chave);
    const std::string recusa =
        CriarEnviar(std::regex_replace(Exemplo(), std::regex("\r\nProducao=0\r\n"), std::string("\r\nProducao=") + c.producao + "\r\n"), "7");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_NE(recusa.find(c.mensagem), std::string::npos) << recusa;
    EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
    EXPECT_EQ(monitor.Log().find(Cidade::kChaveAcesso), std::string::npos);
    local.Parar();
  }
  // Nothing was issued: the right settings get the first note.
  Iniciar("0");
  ConferirNotaEGoverne(CriarEnviar(Exemplo(), "7"), "3001", "41");
}

// A form that leaves Producao out is sent in the environment of the settings (homologation, as the
// service wrote them): the city takes it as the test note it is, instead of refusing a production
// note; a form that gives it keeps its value.
TEST_P(NFSeAnteriorEGovernePrograma, AFormWithoutProducaoIsSentInTheSettingsEnvironment) {
  Iniciar("0");
  EXPECT_NE(ReadFileBytes(monitor / "Vestrel_DFe.ini").find("\r\nAmbiente=1\r\n"), std::string::npos);
  const std::string sem_producao = std::regex_replace(Exemplo(), std::regex("\r\nProducao=0\r\n"), std::string("\r\n"));
  ASSERT_EQ(sem_producao.find("Producao"), std::string::npos) << sem_producao;
  const std::string arquivo = ConferirNotaEGoverne(CriarEnviar(sem_producao, "7"), "3001", "41");
  if (!arquivo.empty()) {
    const std::string nota = ReadFileBytes(monitor / arquivo);
    EXPECT_NE(nota.find("<Homologacao>true</Homologacao>"), std::string::npos) << nota;
  }
  const std::string producao =
      CriarEnviar(std::regex_replace(Exemplo(42), std::regex("\r\nProducao=0\r\n"), std::string("\r\nProducao=1\r\n")), "8");
  EXPECT_NE(producao.find("Nota de producao nao aceita"), std::string::npos) << producao;
}

// e-Governe's note goes alone by the emission and is in no batch: the batch query has nothing to
// ask after, and says so; the batch road has no template and sends nothing.
TEST_P(NFSeAnteriorEGovernePrograma, ConsultarAndTheBatchRoadSayWhyThereIsNoBatch) {
  Iniciar("0");
  ASSERT_TRUE(CriarEnviar(Exemplo(), "9").starts_with("Sucesso   = 1\r\n"));
  ConferirSemLote("1");
}

// The DANFSe of the saved note prints what was sent and what the city gave it; the same note with
// an amount made unreadable is refused naming the file and the element, and prints nothing.
TEST_P(NFSeAnteriorEGovernePrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar("0");
  const std::string arquivo = ConferirNotaEGoverne(CriarEnviar(Exemplo(), "5"), "3001", "41");
  ASSERT_FALSE(arquivo.empty());
  ConferirImpressao(arquivo, "<Valor>100.00</Valor>", "<Valor>abc</Valor>", "<Valor>");
}

// e-Governe's note has one free text and no description of the service: what the form describes
// the service as goes to the city in it, before the other information, so the note saved and its
// DANFSe carry it also when the form's other information says something else, or nothing.
TEST_P(NFSeAnteriorEGovernePrograma, TheNoteSavedCarriesTheDescriptionOfTheService) {
  const struct {
    const char* caso;
    const char* outras;  // the form's [ide] OutrasInformacoes line
    const char* texto;   // the note's one text as the city took it
  } casos[] = {{"another text", "OutrasInformacoes=Pedido 41\r\n", "Manutencao de rede - Pedido 41"},
               {"no other text", "", "Manutencao de rede"}};
  Iniciar("0");
  int rps = 41;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::string formulario = std::regex_replace(Exemplo(rps), std::regex("OutrasInformacoes=Suporte tecnico\r\n"), c.outras);
    formulario = std::regex_replace(formulario, std::regex("Discriminacao=Suporte tecnico"), "Discriminacao=Manutencao de rede");
    const std::string resposta = CriarEnviar(formulario, std::to_string(rps));
    const std::string arquivo = ArquivoDaNota(resposta);
    ASSERT_FALSE(arquivo.empty()) << resposta;
    const std::string nota = ReadFileBytes(monitor / arquivo);
    EXPECT_NE(nota.find(std::string("<InformacoesAdicionais>") + c.texto + "</InformacoesAdicionais>"), std::string::npos)
        << nota;
    std::filesystem::remove_all(monitor / "NFs" / "PDF");
    EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
    const std::string danfse = TextoDoDanfseAnterior(monitor, std::string("EGoverne-") + std::to_string(rps));
    EXPECT_NE(danfse.find("Manutencao de rede"), std::string::npos) << danfse;
    if (*c.outras) {
      EXPECT_NE(danfse.find("Pedido 41"), std::string::npos) << danfse;
    }
    ++rps;
  }
}

// e-Governe's RPS names its provider by the access key alone and the city answers with no provider:
// the DANFSe of the saved note prints the provider of the RPS sent for it (its name, CNPJ and
// registration as the form gave them), whichever provider the form names.
TEST_P(NFSeAnteriorEGovernePrograma, TheDanfsePrintsTheProviderOfTheRpsSent) {
  const struct {
    const char* caso;
    const char* pre;  // the form's provider lines ("": the example's)
    const char* nome;
    const char* cnpj;
    const char* inscricao;
  } casos[] = {{"the example's provider", "", "Empresa Teste", "11.222.333/0001-81", "123456"},
               {"another provider", "[pre]\r\nCnpj=11444777000161\r\nIM=654321\r\nRazao=Outra Loja Ltda\r\n",
                "Outra Loja Ltda", "11.444.777/0001-61", "654321"}};
  Iniciar("0");
  int rps = 41;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::string formulario = Exemplo(rps);
    if (*c.pre) {
      formulario = std::regex_replace(formulario, std::regex("\\[pre\\]\r\nCnpj=[^\r]*\r\nIM=[^\r]*\r\nRazao=[^\r]*\r\n"),
                                      c.pre);
      ASSERT_NE(formulario.find(c.pre), std::string::npos) << formulario;
    }
    const std::string resposta = CriarEnviar(formulario, std::to_string(rps));
    const std::string arquivo = ArquivoDaNota(resposta);
    ASSERT_FALSE(arquivo.empty()) << resposta;
    std::filesystem::remove_all(monitor / "NFs" / "PDF");
    EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
    const std::string danfse = TextoDoDanfseAnterior(monitor, std::string("EGoverne-prestador-") + std::to_string(rps));
    for (const char* dado : {c.nome, c.cnpj, c.inscricao}) EXPECT_NE(danfse.find(dado), std::string::npos) << dado << "\n" << danfse;
    ++rps;
  }
}

// The guide's worked example, as a shop types it on fresh records: the command with "<run>" the
// program folder answers the block the guide shows ("<AAAAMM>" the note's month).
TEST_P(NFSeAnteriorEGovernePrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar("0");
  ConferirExemploDoGuia();
}

const LeiauteAnterior kEGoverne{
    "EGoverne", &Cidade::Linha, {"0"}, "", "3001",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n",
    "<Numero>",
    {},
    // The city's number and authenticator, and the taker, service and values sent.
    {"3001", "OSA3001EGV", "Cliente Teste", "123.456.789-09", "Suporte tecnico", "100,00", "2,00"},
    // The guide's worked example, read with FormularioDoLeiame(<name>).
    "nfse-anterior-egoverne-comando", "nfse-anterior-egoverne-resposta"};

INSTANTIATE_TEST_SUITE_P(EGoverne, NFSeAnteriorEGovernePrograma, ::testing::Values(kEGoverne),
                         [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
