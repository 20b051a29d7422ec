// The older NFS-e component through the program when a city answers the send with something it can
// take nothing of — a well-formed envelope without receipt, situation or note, a web server's page,
// an envelope cut short, an empty body — on the layouts whose readers once made a code up (IPM's
// "00002", WebFisco's and Lencois's "Erro") and on WebISS 2.02: the answer is the failure saying
// so, with the start of what came back, and a `Codigo` no city gave is never answered (empty on the
// synchronous road, 999 on the batch one). The program runs from the folder the local homologation
// service set up for the city, the shop's city list naming a loopback city hall in front of it that
// answers every request with the reply of the case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "monitor/nfse/cidades_anteriores_test_support.h"
#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"
#include "monitor/tests/nfse_prefeitura_na_frente_programa_test_support.h"
#include "monitor/tests/programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

struct CidadeSemRetorno {
  const char* nome;
  const char* municipio;
  const char* codigo;  // the answer's code: "" synchronous, "999" a batch
};

void PrintTo(const CidadeSemRetorno& c, std::ostream* os) { *os << c.nome; }

// Starts the local homologation service for the city and puts a loopback city hall in front of it
// in the shop's city list; none when either fails.
std::unique_ptr<PrefeituraNaFrente> FrenteDoServicoDaCidade(ServicoEMonitor& local, const LinhaCidadeAnterior& linha) {
  local.servico.Municipio(linha.municipio);
  const bool iniciou = !local.servico.Iniciar().empty();
  EXPECT_TRUE(iniciou) << "the local homologation service did not start for " << linha.municipio;
  if (!iniciou) return nullptr;
  return FrenteDaCidadeNaLista(local.monitor / "Cidades.ini", linha.municipio);
}

class NFSeAnteriorSemRetornoPrograma : public ::testing::TestWithParam<CidadeSemRetorno> {};

TEST_P(NFSeAnteriorSemRetornoPrograma, AReplyWithNothingToTakeAnswersWhyAndNoCodeNoCityGave) {
  const std::string envelope = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
  struct Resposta {
    std::string corpo;
    std::string mostrado;  // what of it the answer shows
  };
  const std::vector<Resposta> respostas = {
      {envelope + "<ok/></soap:Body></soap:Envelope>", "<ok/>"},
      {"<html><body><h1>502 Bad Gateway</h1><p>servidor fora</p></body></html>", "502 Bad Gateway"},
      {envelope + "<ns:Resposta><ret>&lt;Nota&gt;&lt;Num", "<ns:Resposta><ret>"},
      {"", "resposta vazia"},
  };
  const LinhaCidadeAnterior* linha = CidadeAnteriorDoMunicipio(GetParam().municipio);
  ASSERT_NE(linha, nullptr);
  ServicoEMonitor local;
  const std::unique_ptr<PrefeituraNaFrente> frente = FrenteDoServicoDaCidade(local, *linha);
  ASSERT_NE(frente, nullptr);
  local.monitor.Set("NFSe", "MetodoEnvio", linha->metodoEnvio);
  ASSERT_TRUE(local.monitor.Start()) << local.monitor.Output();
  const std::string exemplo = local.servico.Exemplo(linha->exemplo).string();
  for (const Resposta& r : respostas) {
    SCOPED_TRACE(r.corpo);
    frente->Trocar("<", [&r](const std::string&) { return r.corpo; });
    const std::string resposta = Texto(local.monitor.Command("NFSE.CriarEnviar(" + Aspas(exemplo) + ",7)").Answer);
    EXPECT_TRUE(resposta.starts_with("Sucesso   = 0\r\nLote      = \r\nProtocolo = \r\n")) << resposta;
    EXPECT_EQ(Campo(resposta, "Codigo"), GetParam().codigo) << resposta;
    EXPECT_NE(resposta.find("\r\nMensagem  = Nenhum retorno reconhecido na resposta do webservice"), std::string::npos)
        << resposta;
    EXPECT_NE(resposta.find(r.mostrado), std::string::npos) << resposta;
    EXPECT_EQ(ArquivoDaNota(resposta), "") << resposta;
  }
  EXPECT_GE(frente->Trocadas(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cidades, NFSeAnteriorSemRetornoPrograma,
                         ::testing::Values(CidadeSemRetorno{"IPM", "4101408", "999"},
                                           CidadeSemRetorno{"WebFisco", "3518602", ""},
                                           CidadeSemRetorno{"Lencois", "3513900", ""},
                                           CidadeSemRetorno{"WebISS", "1721000", ""}),
                         [](const ::testing::TestParamInfo<CidadeSemRetorno>& i) { return std::string(i.param.nome); });

// A batch query by protocol without one (Agili 1.00, "NFSE.Consultar(<form>,,20)") asks for no
// batch at all: it is refused before anything goes, where the city once answered a schema error.
TEST(NFSeAnteriorConsultaSemProtocoloPrograma, AQueryWithoutTheProtocolIsRefusedBeforeItIsSent) {
  const LinhaCidadeAnterior* linha = CidadeAnteriorDoMunicipio("5107925");
  ASSERT_NE(linha, nullptr);
  ServicoEMonitor local;
  const std::unique_ptr<PrefeituraNaFrente> frente = FrenteDoServicoDaCidade(local, *linha);
  ASSERT_NE(frente, nullptr);
  frente->Trocar("<", [](const std::string& resposta) { return resposta; });
  ASSERT_TRUE(local.monitor.Start()) << local.monitor.Output();
  const std::string consulta = Texto(
      local.monitor.Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=123456\\x0D\\x0ARazao=Empresa "
                            "Teste\",,20)")
          .Answer);
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 0\r\n")) << consulta;
  EXPECT_EQ(Campo(consulta, "Mensagem"),
            "O protocolo do lote não foi informado (o 2º parâmetro de NFSE.Consultar): a consulta não foi enviada")
      << consulta;
  EXPECT_EQ(frente->Trocadas(), 0);
}

}  // namespace
}  // namespace orvo::monitor::teste
