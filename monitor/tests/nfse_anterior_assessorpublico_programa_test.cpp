// Assessor Público's own layout of the older NFS-e component through the program, at the local
// homologation service's Araçatuba city: the suite of nfse_anterior_leiautes_programa_test_support.h
// in the asynchronous batch, the layout's only send, and the login every message carries (the user,
// and the MD5 digest of the password, which never goes nor is logged in the clear).
#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"
#include "tests/support/conferencia_independente.h"
#include "platform/rtl/code_pages.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorAssessorPublico;
using NFSeAnteriorAssessorPublicoPrograma = NFSeAnteriorLeiautePrograma;

// The city's refusal of an RPS it issued before names it, issues nothing and spends no number.
TEST_P(NFSeAnteriorAssessorPublicoPrograma, ARepeatedRpsIsRefusedSayingWhy) {
  Iniciar("1");
  ConferirNota(CriarEnviar(Exemplo(), "7"), leiaute.primeiraNota);
  ConferirSemNota(CriarEnviar(Exemplo(), "8"), std::string(Cidade::kRpsJaInformado) + ": 41");
  ConferirNota(CriarEnviar(Exemplo(42), "9"), "502");
}

// The login is the RPS's own ([ide] UsuarioWeb and SenhaWeb): the password goes as its MD5 digest,
// never in the clear, nor reaches the log; one the city does not know is refused and issues
// nothing, a missing user or password stops the send before anything goes out, naming it.
TEST_P(NFSeAnteriorAssessorPublicoPrograma, TheLoginGoesAsTheServiceTakesItAndIsNeverLogged) {
  Iniciar("1");
  const struct {
    const char* caso;
    std::string formulario;
    const char* resposta;
  } casos[] = {
      {"a password the city does not know",
       std::regex_replace(Exemplo(), std::regex("SenhaWeb=[^\r]*"), "SenhaWeb=outra-senha-0000"),
       "Usuario ou senha invalidos"},
      {"no user", std::regex_replace(Exemplo(), std::regex("UsuarioWeb=[^\r]*\r\n"), ""), "WebUser"},
      {"no password", std::regex_replace(Exemplo(), std::regex("SenhaWeb=[^\r]*\r\n"), ""), "WebSenha"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string recusa = CriarEnviar(c.formulario, "7");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_NE(recusa.find(c.resposta), std::string::npos) << recusa;
    EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  }
  // The city takes only the digest of its password (checked by an independent MD5): the note
  // issued says the digest went. Neither it nor the password is in the log or in any file the
  // program keeps (the saved exchanges show them masked).
  ConferirNota(CriarEnviar(Exemplo(), "8"), leiaute.primeiraNota);
  const std::string digesto = orvo::testing::ResumoPeloOpenssl(
      rtl::Utf8ToCp1252(Cidade::kSenha), orvo::testing::AlgoritmoResumo::MD5, orvo::testing::FormaResumo::Hex);
  for (const std::string& segredo : {std::string(Cidade::kSenha), digesto}) {
    EXPECT_EQ(monitor.Log().find(segredo), std::string::npos) << segredo;
    for (const auto& e : std::filesystem::recursive_directory_iterator(monitor.Folder() / "NFs")) {
      if (e.is_regular_file()) {
        EXPECT_EQ(ReadFileBytes(e.path()).find(segredo), std::string::npos) << segredo << " in " << e.path();
      }
    }
  }
}

const LeiauteAnterior kAssessorPublico{
    "AssessorPublico", &Cidade::Linha, {"1"}, "999", "501",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n[ide]\r\nUsuarioWeb=loja.assessor\r\n"
    "SenhaWeb=assessor-homologacao-4\r\n",
    "<COD>",
    // The city's verification code, and the taker, service and values sent.
    {"<RPS>AP5", "<PRESTINSCRICAOMUN>123456</PRESTINSCRICAOMUN>", "<TOMNOMERAZAO>Cliente Teste</TOMNOMERAZAO>",
     "<TOMCPFCNPJ>12345678909</TOMCPFCNPJ>", "<OBSSERVICO>Suporte tecnico</OBSSERVICO>",
     "<VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS>", "<IMPOSTO>2.00</IMPOSTO>"},
    {"501", "AP501X", "Cliente Teste", "3502804 - Aracatuba/SP", "Suporte tecnico", "100,00", "2,00"},
    // The guide's worked example, read by the suite with FormularioDoLeiame(<name>).
    "nfse-anterior-assessorpublico-comando", "nfse-anterior-assessorpublico-resposta"};

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(AssessorPublico, NFSeAnteriorLeiautePrograma, ::testing::Values(kAssessorPublico),
                         NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(AssessorPublico, NFSeAnteriorAssessorPublicoPrograma, ::testing::Values(kAssessorPublico),
                         NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
