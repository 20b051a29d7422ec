// SigISS's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Brumadinho tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3109006`, then `make run` on
// the settings it wrote (the city list naming the service's city, the shipped "SigIss.ini"). The
// one note of a command goes by SigISS's generation (MetodoEnvio=0), the issuer's login at the city
// in the form: the example issues as it stands, the note saved under NFs carrying what the city
// gave it and what was sent, never the password; the same RPS again is refused with the city's
// code, also once both programs restarted; a login the city does not know or a form it cannot take
// issues nothing; the DANFSe of the saved note prints the data sent, and a saved note whose amount
// was made unreadable prints nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorSigIss;

class NFSeAnteriorSigIssPrograma : public NFSeAnteriorLeiautePrograma {
 protected:
  // The city's note of the answer (no protocol: a note generated alone is in no batch), saved under
  // NFs as SigISS's DadosNota with the city's number, code and link and the data sent; no file the
  // program keeps, nor its log, holds the issuer's password.
  std::string ConferirNotaSigIss(const std::string& resposta, const std::string& numero, const std::string& rps) {
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Numero"), numero) << resposta;
    EXPECT_EQ(Campo(resposta, "Protocolo"), "") << resposta;
    const std::string arquivo = ArquivoDaNota(resposta);
    EXPECT_FALSE(arquivo.empty()) << resposta;
    if (arquivo.empty()) return {};
    const std::string nota = ReadFileBytes(monitor / arquivo);
    for (const std::string& dado :
         {"<DadosNota><nota>" + numero + "</nota>", "<autenticidade>BRU" + numero + "SIG</autenticidade>",
          "<rps_num>" + rps + "</rps_num>", std::string("<cnpj_tomador>12345678909</cnpj_tomador>"),
          std::string("<razao_tomador>Cliente Teste</razao_tomador>"), std::string("<descricao>Suporte tecnico</descricao>"),
          std::string("<valor>100.00</valor>"), std::string("<iss>2.00</iss>"),
          "/nota?numero=" + numero + "&amp;autenticidade=BRU" + numero + "SIG</LinkImpressao>"})
      EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
    // The form (the shop's, and the service's example) holds it; the program's files never do.
    for (const auto& e : std::filesystem::recursive_directory_iterator(monitor / "")) {
      const std::string caminho = e.path().string();
      if (e.is_regular_file() && e.path().filename() != "rps.ini" && caminho.find("/sefaz-teste/") == std::string::npos) {
        EXPECT_EQ(ReadFileBytes(e.path()).find(Cidade::kSenha), std::string::npos) << e.path();
      }
    }
    return arquivo;
  }
};

// The example as the service wrote it issues the city's first note; the same RPS again, once both
// programs restarted, is refused with the city's code and spends no number: the next RPS gets the
// next one.
TEST_P(NFSeAnteriorSigIssPrograma, TheExampleIssuesAndARepeatIsRefusedWithTheCitysCode) {
  Iniciar("0");
  ConferirNotaSigIss(CriarEnviar(Exemplo(), "7"), "5001", "41");
  local.Parar();
  Iniciar("0");
  const std::string recusa = CriarEnviar(Exemplo(), "8");
  ConferirSemNota(recusa, "ja convertido na nota 5001");
  EXPECT_EQ(Campo(recusa, "Codigo"), Cidade::kRpsConvertido) << recusa;
  ConferirNotaSigIss(CriarEnviar(Exemplo(42), "9"), "5002", "42");
}

// What the city or the form refuses issues nothing: a password the city did not give; a user that
// is no number and a tax situation that is no SigISS code stop before anything is sent, naming the
// key. Then the right form gets the first note.
TEST_P(NFSeAnteriorSigIssPrograma, WhatTheCityOrTheFormRefusesIssuesNothing) {
  const struct {
    const char* caso;
    const char* de;
    const char* para;
    const char* motivo;
    const char* codigo;
  } casos[] = {
      {"another password", "SenhaWeb=hml-4455", "SenhaWeb=outra", "ccm, cnpj ou senha invalidos", Cidade::kLoginInvalido},
      {"a user that is no number", "UsuarioWeb=4455", "UsuarioWeb=ab12", "UsuarioWeb", ""},
      {"a situation that is no code", "SituacaoTrib=tp", "SituacaoTrib=xx", "SituacaoTrib", ""},
  };
  Iniciar("0");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string recusa = CriarEnviar(std::regex_replace(Exemplo(), std::regex(c.de), c.para), "7");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n") || recusa.starts_with("ERRO: ")) << recusa;
    EXPECT_NE(recusa.find(c.motivo), std::string::npos) << recusa;
    EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
    if (*c.codigo != '\0') {
      EXPECT_EQ(Campo(recusa, "Codigo"), c.codigo) << recusa;
    }
  }
  ConferirNotaSigIss(CriarEnviar(Exemplo(), "8"), "5001", "41");
}

// SigISS's note goes alone by the generation and is in no batch: the batch query has nothing to
// ask after, and says so; the batch road has no template and sends nothing.
TEST_P(NFSeAnteriorSigIssPrograma, ConsultarAndTheBatchRoadSayWhyThereIsNoBatch) {
  Iniciar("0");
  ASSERT_TRUE(CriarEnviar(Exemplo(), "9").starts_with("Sucesso   = 1\r\n"));
  ConferirSemLote("5001");
}

// The DANFSe of the saved note prints what was sent and what the city gave it; the same note with
// its amount made unreadable is refused naming the file and the element, and prints nothing.
TEST_P(NFSeAnteriorSigIssPrograma, ImprimirPrintsTheDanfseOfTheNoteWithTheDataSent) {
  Iniciar("0");
  const std::string arquivo = ConferirNotaSigIss(CriarEnviar(Exemplo(), "5"), "5001", "41");
  ASSERT_FALSE(arquivo.empty());
  ConferirImpressao(arquivo, "<valor>100.00</valor>", "<valor>abc</valor>", "<valor>");
}

// The guide's worked example, as a shop types it on fresh records: the command with "<run>" the
// program folder answers the block the guide shows ("<AAAAMM>" the note's month).
TEST_P(NFSeAnteriorSigIssPrograma, TheGuidesWorkedExampleAnswersAsItSays) {
  Iniciar("0");
  ConferirExemploDoGuia();
}

const LeiauteAnterior kSigIss{
    "SigIss", &Cidade::Linha, {"0"}, Cidade::kRpsConvertido, "5001",
    "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Empresa Teste\r\n",
    "<nota>",
    {},
    // The city's number and authenticity code, and the provider, taker, service and values sent.
    {"5001", "BRU5001SIG", "11.222.333/0001-81", "Empresa Teste", "Cliente Teste", "123.456.789-09", "Suporte tecnico",
     "100,00", "2,00"},
    // The guide's worked example, read with FormularioDoLeiame(<name>).
    "nfse-anterior-sigiss-comando", "nfse-anterior-sigiss-resposta"};

INSTANTIATE_TEST_SUITE_P(SigIss, NFSeAnteriorSigIssPrograma, ::testing::Values(kSigIss),
                         [](const ::testing::TestParamInfo<LeiauteAnterior>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace orvo::monitor::teste
