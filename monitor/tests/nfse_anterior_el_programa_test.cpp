// EL's own layout of the older NFS-e component through the program, at the local homologation
// service's Barreiras city: the suite of nfse_anterior_leiautes_programa_test_support.h on the batch
// road (EL has no synchronous send), and EL's session: the login the component opens before the
// batch with the form's password, the session id the batch carries, the session ended after it.
#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_anterior_programa_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {
namespace {

namespace fs = std::filesystem;
using Cidade = CidadeAnteriorEL;

// The SOAP 1.1 request of the operation (an element of EL's service, its parameters as given)
// posted to the address as EL's clients post it; the city's answer.
std::string PostarEL(const std::string& url, const std::string& operacao, const std::string& parametros,
                     const fs::path& pasta, const std::string& acao = "") {
  orvo::testing::WriteFileBytes(pasta / "pedido-el.xml",
                                "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                "xmlns:el=\"" + std::string(Cidade::kNs) + "\"><soapenv:Body><el:" + operacao + ">" +
                                    parametros + "</el:" + operacao + "></soapenv:Body></soapenv:Envelope>");
  return orvo::testing::RunCommand("curl -s --cacert '" + (orvo::testing::TestPkiDir() / "ca.pem").string() +
                                       "' -H 'Content-Type: text/xml; charset=utf-8' -H 'SOAPAction: \"" + acao +
                                       "\"' --data-binary @'" + (pasta / "pedido-el.xml").string() + "' '" + url + "'")
      .output;
}

std::string Conteudo(const std::string& resposta, const std::string& elemento) {
  std::smatch m;
  return std::regex_search(resposta, m, std::regex("<" + elemento + ">([^<]*)</" + elemento + ">")) ? m.str(1)
                                                                                                  : std::string();
}

using NFSeAnteriorELPrograma = NFSeAnteriorLeiautePrograma;

// A password the city does not know opens no session: the command answers why, before any batch
// went out (no protocol, nothing issued), and the password never reaches the log. The right one
// then issues the city's first note.
TEST_P(NFSeAnteriorELPrograma, AWrongPasswordOpensNoSessionAndSendsNoBatch) {
  Iniciar("1");
  const std::string recusa =
      CriarEnviar(std::regex_replace(Exemplo(), std::regex("SenhaWeb=[^\r]*"), "SenhaWeb=senha-que-a-cidade-nao-tem"),
                  "7");
  EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
  EXPECT_NE(Campo(recusa, "Mensagem").find("A prefeitura não abriu a sessão"), std::string::npos) << recusa;
  EXPECT_EQ(Campo(recusa, "Protocolo"), "") << recusa;
  EXPECT_EQ(ArquivoDaNota(recusa), "") << recusa;
  EXPECT_EQ(monitor.Log().find("senha-que-a-cidade-nao-tem"), std::string::npos);
  ConferirNota(CriarEnviar(Exemplo(), "8"), leiaute.primeiraNota);
}

// The session a send opened is ended once its batch went, whether the city took the batch or
// refused it (a repeated RPS): its id, which the batch carried, no longer takes a batch.
TEST_P(NFSeAnteriorELPrograma, TheSessionOfASendEndsAfterItsBatch) {
  Iniciar("1");
  std::smatch m;
  const std::string lista = ReadFileBytes(monitor / "Cidades.ini");
  ASSERT_TRUE(std::regex_search(lista, m, std::regex("\r\n\\[2903201\\]\r\n[^\\[]*NomeURL_H=([^\r]*)"))) << lista;
  const std::string url = m.str(1);
  for (const char* lote : {"7", "8"}) {
    SCOPED_TRACE(lote);
    const std::string resposta = CriarEnviar(Exemplo(), lote);
    EXPECT_TRUE(resposta.starts_with(std::string(lote) == "7" ? "Sucesso   = 1\r\n" : "Sucesso   = 0\r\n")) << resposta;
    // The id as the city gave it, in the exchange the component saved for this batch.
    std::string hash;
    for (const auto& e : fs::recursive_directory_iterator(monitor.Folder()))
      if (e.is_regular_file() && e.path().filename().string().starts_with(std::string(lote) + "-sesA"))
        hash = Conteudo(ReadFileBytes(e.path()), "return");
    ASSERT_EQ(hash.size(), 40u) << hash;
    const std::string lote_com_a_sessao =
        PostarEL(url, "EnviarLoteRpsEnvio",
                 "<identificacaoPrestador>11222333000181</identificacaoPrestador><hashIdentificador>" + hash +
                     "</hashIdentificador><arquivo>x</arquivo>",
                 monitor.Folder());
    EXPECT_NE(lote_com_a_sessao.find(std::string("<mensagens>") + Cidade::kSessaoInvalida + " - "), std::string::npos)
        << lote_com_a_sessao;
  }
}

// EL has no synchronous send: with MetodoEnvio=0 the command answers so, before anything goes out
// (no session is opened, nothing issued).
TEST_P(NFSeAnteriorELPrograma, TheSynchronousRoadSaysELHasNone) {
  Iniciar("0");
  const std::string resposta = CriarEnviar(Exemplo(), "7");
  EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\n")) << resposta;
  EXPECT_NE(Campo(resposta, "Mensagem").find("[Enviar Sincrono] não foi disponibilizada pelo provedor: EL"),
            std::string::npos)
      << resposta;
  EXPECT_EQ(ArquivoDaNota(resposta), "") << resposta;
  local.Parar();
  Iniciar("1");
  ConferirNota(CriarEnviar(Exemplo(), "8"), leiaute.primeiraNota);
}

const LeiauteAnterior kEL{
    "EL", &CidadeAnteriorEL::Linha, {"1"}, Cidade::kRpsJaInformado, "501",
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Empresa Teste\r\n[ide]\r\nUsuarioWeb=11222333000181\r\n"
    "SenhaWeb=el-barreiras-2903\r\n",
    "<Numero>",
    // The city's note id, and the taker, service and values sent, in EL's note as the component
    // rebuilds it from the RPS.
    {"BRS2903201</Id>", "<NumeroRps>4", "<RazaoSocial>Cliente Teste</RazaoSocial>", "<CpfCnpj>12345678909</CpfCnpj>",
     "<Descricao>Suporte tecnico</Descricao>", "<ValorServicos>100.00</ValorServicos>"},
    {"501", "EL501BRS2903201", "Cliente Teste", "Suporte tecnico", "100,00", "2,00"},
    // The guide's worked example, read by the suite with FormularioDoLeiame(<name>).
    "nfse-anterior-el-comando", "nfse-anterior-el-resposta"};

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(EL, NFSeAnteriorLeiautePrograma, ::testing::Values(kEL), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(EL, NFSeAnteriorELPrograma, ::testing::Values(kEL), NomeDoLeiaute);

// The city keeps EL's session rules whatever the client: no batch without the id of an open
// session, an unknown password no id, an id ended by its logout (a second logout is no success),
// and a request with a SOAP action is no request of EL's service.
TEST(CidadeAnteriorELSessao, NoBatchWithoutTheIdOfAnOpenSession) {
  orvo::testing::TempDir pasta;
  Cidade cidade(pasta.path() / "registros");
  const std::string url = cidade.Url();
  const std::string prestador = "<identificacaoPrestador>11222333000181</identificacaoPrestador>";
  const auto lote = [&](const std::string& hash) {
    return PostarEL(url, "EnviarLoteRpsEnvio",
                    prestador + "<hashIdentificador>" + hash + "</hashIdentificador><arquivo>x</arquivo>", pasta.path());
  };
  const std::string sem_sessao = std::string("<mensagens>") + Cidade::kSessaoInvalida + " - ";
  EXPECT_NE(lote("").find(sem_sessao), std::string::npos);
  EXPECT_NE(lote(std::string(40, 'a')).find(sem_sessao), std::string::npos);

  const std::string errada = PostarEL(url, "autenticarContribuinte", prestador + "<senha>outra</senha>", pasta.path());
  EXPECT_NE(errada.find("<return></return>"), std::string::npos) << errada;
  const std::string hash = Conteudo(
      PostarEL(url, "autenticarContribuinte", prestador + "<senha>" + Cidade::kSenha + "</senha>", pasta.path()), "return");
  ASSERT_EQ(hash.size(), 40u);
  EXPECT_EQ(cidade.SessoesAbertas(), 1u);
  // The open session takes the batch as far as its content: this one is no batch of the layout.
  EXPECT_NE(lote(hash).find("<mensagens>E104 - "), std::string::npos);
  const std::string fim = "<hashIdentificador>" + hash + "</hashIdentificador>";
  EXPECT_EQ(Conteudo(PostarEL(url, "finalizarSessao", fim, pasta.path()), "return"), "true");
  EXPECT_EQ(Conteudo(PostarEL(url, "finalizarSessao", fim, pasta.path()), "return"), "false");
  EXPECT_NE(lote(hash).find(sem_sessao), std::string::npos);
  EXPECT_EQ(cidade.SessoesAbertas(), 0u);

  EXPECT_NE(PostarEL(url, "finalizarSessao", fim, pasta.path(), "urn:finalizarSessao").find("faultstring"),
            std::string::npos);
}

}  // namespace
}  // namespace orvo::monitor::teste
