// The NFS-e of a city served by Ginfes on one machine, as a user tries it with the README: the
// local homologation service (the program of `make sefaz-teste`, run with --configurar on the
// monitor's program folder), the municipality and the asynchronous send set in the monitor's
// settings, and the monitor program started after it. The README's example RPS goes out as a
// signed batch, its situation and the batch are queried and the NFS-e saved; the same RPS again is
// refused by the city; the note is found by its RPS and by its number and cancelled once at the
// city; both programs restarted with what the city issued kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "monitor/tests/homologacao_test_support.h"
#include "monitor/tests/programa_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/ginfes/nfse_provider_ginfes.h"

namespace orvo::monitor::teste {
namespace {

using orvo::nfse::teste::CidadeGinfes;
using orvo::testing::ReadFileBytes;
using orvo::testing::WriteFileBytes;

class NFSeGinfesHomologacaoPrograma : public ::testing::Test {
 protected:
  void SetUp() override { IniciarTudo(); }
  void TearDown() override { local.Parar(); }
  // `make sefaz-teste CONFIGURAR=1`, the README's two settings of the Ginfes city, then `make run`.
  void IniciarTudo() {
    ASSERT_FALSE(servico.Iniciar().empty());
    monitor.Set("NFSe", "CodMunicipio", CidadeGinfes::kCodigoIBGE);
    monitor.Set("NFSe", "MetodoEnvio", "1");
    ASSERT_TRUE(monitor.Start()) << monitor.Output();
  }
  void PararTudo() { local.Parar(); }
  // The README's RPS under that number, sent: the answer, its " = " made "=".
  std::string Enviar(const std::string& numero, const std::string& discriminacao = "") {
    std::string rps = std::regex_replace(FormularioDoLeiame("nfse-ginfes.ini"), std::regex("\r\nNumero=41\r\n"),
                                         "\r\nNumero=" + numero + "\r\n");
    if (!discriminacao.empty())
      rps = std::regex_replace(rps, std::regex("\r\nDiscriminacao=[^\r]*"), "\r\nDiscriminacao=" + discriminacao);
    WriteFileBytes(monitor / "nfse-ginfes.ini", rps);
    const std::string resposta =
        Texto(monitor.Command("NFSE.CriarEnviar(" + Aspas((monitor / "nfse-ginfes.ini").string()) + ",1)").Answer);
    return std::regex_replace(resposta, std::regex(" *= "), "=");
  }
  // The NFS-e component of another program of the shop, on the municipality table the service
  // wrote into the program folder, with the test company's certificate.
  nfse::TOrvoNFSeX& Componente() {
    if (!componente_) {
      componente_ = std::make_unique<nfse::TOrvoNFSeX>();
      // The service's CA and the test company's certificate, as the service hands them out.
      nfse::teste::ginfes_cidade::PrepararComponenteGinfes(
          *componente_, pasta_.path(), monitor / "OrvoNFSeXServicos.ini", std::stoi(CidadeGinfes::kCodigoIBGE),
          dfe::TOrvoTipoAmbiente::taHomologacao, servico.Exemplo("ca.pem"), servico.Exemplo("empresa-teste.pfx"));
    }
    return *componente_;
  }
  static std::vector<std::string> Codigos(const nfse::TNFSeWebserviceResponse& r) {
    std::vector<std::string> c;
    for (const nfse::TNFSeEventoCollectionItem* e : r.Erros) c.push_back(e->Codigo);
    return c;
  }

  ServicoEMonitor local;
  MonitorProgram& monitor = local.monitor;
  ServicoDeHomologacao& servico = local.servico;
  orvo::testing::TempDir pasta_;  // the component's files

 private:
  std::unique_ptr<nfse::TOrvoNFSeX> componente_;
};

TEST_F(NFSeGinfesHomologacaoPrograma, TheReadmeExampleIsSentQueriedCancelledAndKept) {
  // The example RPS the service writes for the user is the README's.
  EXPECT_EQ(ReadFileBytes(servico.Exemplo("nfse-ginfes-exemplo.ini")), FormularioDoLeiame("nfse-ginfes.ini"));

  const std::string resposta = Enviar("41");
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log() << servico.Saida();
  // The batch query is made by protocol alone: the answer has no batch number.
  EXPECT_EQ(Valor(resposta, "Lote"), "") << resposta;
  EXPECT_FALSE(Valor(resposta, "Protocolo").empty()) << resposta;
  EXPECT_EQ(Valor(resposta, "Numero"), "1") << resposta;
  const std::string arquivo = Valor(resposta, "Arquivo");
  ASSERT_TRUE(fs::exists(monitor / arquivo)) << resposta;
  const std::string nota = ReadFileBytes(monitor / arquivo);
  // The taker's name came through the escaped carriers unchanged.
  EXPECT_NE(nota.find("<RazaoSocial>Maria da Silva &amp; Filhos</RazaoSocial>"), std::string::npos) << nota;

  // The same RPS again: the city refuses the batch (situation 3), and the send's failure carries
  // the city's own code and the batch's protocol.
  const std::string duplicado = Enviar("41");
  EXPECT_EQ(Valor(duplicado, "Sucesso"), "0") << duplicado;
  EXPECT_EQ(Valor(duplicado, "Codigo"), "E10") << duplicado;
  EXPECT_EQ(Valor(duplicado, "Protocolo"), "2001") << duplicado;
  EXPECT_EQ(Valor(Enviar("42"), "Numero"), "2");

  // A batch the city refuses (a description longer than its schema allows, a SOAP fault at status
  // 500) is the send's failure, with the city's code and reason, never a connection failure; no
  // protocol is logged as waiting.
  const std::string recusado = Enviar("44", std::string(2100, 'x'));
  EXPECT_EQ(Valor(recusado, "Sucesso"), "0") << recusado;
  EXPECT_EQ(Valor(recusado, "Codigo"), "soap:Client") << recusado;
  EXPECT_TRUE(Valor(recusado, "Mensagem").starts_with("soap:Client - schema: ")) << recusado;
  EXPECT_NE(Valor(recusado, "Mensagem").find("Discriminacao"), std::string::npos) << recusado;
  EXPECT_EQ(monitor.Log().find("), protocolo \r"), std::string::npos) << monitor.Log();

  // At the city: the note by its RPS and by its number; its cancellation, once.
  nfse::TOrvoNFSeX& componente = Componente();
  componente.ConsultarNFSePorRps("41", "A", "1");
  EXPECT_EQ(Codigos(componente.WebService().ConsultaNFSeporRps()), std::vector<std::string>{});
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(componente.NotasFiscais().Items(0)->NFSe().Numero, "1");
  componente.NotasFiscais().Clear();
  componente.ConsultarNFSePorNumero("2");
  ASSERT_EQ(componente.NotasFiscais().Count(), 1);
  EXPECT_EQ(componente.NotasFiscais().Items(0)->NFSe().IdentificacaoRps.Numero, "42");
  const auto cancelar = [&]() -> const nfse::TNFSeCancelaNFSeResponse& {
    nfse::TInfCancelamento inf;
    inf.NumeroNFSe = "1";
    inf.CodCancelamento = "2";
    componente.CancelarNFSe(inf);
    return componente.WebService().CancelaNFSe();
  };
  EXPECT_EQ(cancelar().RetCancelamento().Situacao, "Cancelado");
  EXPECT_EQ(Codigos(cancelar()).front(), orvo::nfse::teste::ginfes_cidade::kNfseJaCancelada);

  // Both programs again: the city keeps what it issued.
  PararTudo();
  IniciarTudo();
  EXPECT_EQ(Valor(Enviar("41"), "Codigo"), "E10");
  EXPECT_EQ(Valor(Enviar("43"), "Numero"), "3");
}

// The note the monitor saved from a Ginfes city is printed again by "NFSE.Imprimir" through the
// multi-provider component's DANFSe (the component that saved it), with the note's own data: its
// number, verification code, taker and amount, into NFs/PDF. The RPS the monitor saved is refused,
// naming the file.
TEST_F(NFSeGinfesHomologacaoPrograma, TheSavedNoteIsPrintedAgainWithItsData) {
  const std::string resposta = Enviar("45");
  ASSERT_EQ(Valor(resposta, "Sucesso"), "1") << resposta << monitor.Log();
  const std::string arquivo = Valor(resposta, "Arquivo");
  const std::string nota = ReadFileBytes(monitor / arquivo);
  std::smatch codigo;
  ASSERT_TRUE(std::regex_search(nota, codigo, std::regex("<CodigoVerificacao>([^<]+)</CodigoVerificacao>"))) << nota;

  EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + arquivo + ")").Answer), "OK: ");
  std::vector<fs::path> pdfs;
  for (const auto& e : fs::recursive_directory_iterator(monitor / "NFs" / "PDF"))
    if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  const std::string danfse = TextoDoPdf(ReadFileBytes(pdfs[0]));
  for (const std::string& esperado : {std::string("Maria da Silva & Filhos"), codigo[1].str(), std::string("1.000,00")})
    EXPECT_NE(danfse.find(esperado), std::string::npos) << esperado << "\n" << danfse;
  fs::remove(pdfs[0]);

  WriteFileBytes(monitor / "lote-rps.xml",
                 "<EnviarLoteRpsEnvio xmlns=\"http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\">"
                 "<LoteRps><ListaRps><Rps><InfRps><IdentificacaoRps><Numero>45</Numero></IdentificacaoRps>"
                 "</InfRps></Rps></ListaRps></LoteRps></EnviarLoteRpsEnvio>");
  const std::string rps = Texto(monitor.Command("NFSE.Imprimir(lote-rps.xml)").Answer);
  EXPECT_TRUE(rps.starts_with("ERRO: ")) << rps;
  EXPECT_NE(rps.find("lote-rps.xml"), std::string::npos) << rps;

  // A copy of the note with an amount or a code that is none is refused naming the field, and
  // nothing is printed (the code used to print as the table's first: an optant of the Simples).
  const struct {
    const char* campo;
    const char* texto;
    const char* grupo;
  } ruins[] = {{"ValorServicos", "1.OOO,00", "Valores"}, {"OptanteSimplesNacional", "9", "InfNfse"}};
  for (const auto& r : ruins) {
    SCOPED_TRACE(r.campo);
    const std::string campo = r.campo;
    WriteFileBytes(monitor / "nota-ruim.xml",
                   std::regex_replace(nota, std::regex("<((?:\\w+:)?" + campo + ")>[^<]*<"), "<$1>" + std::string(r.texto) + "<"));
    EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(nota-ruim.xml)").Answer),
              "ERRO: Arquivo nota-ruim.xml: Campo <" + std::string(r.grupo) + "/" + campo + "> com conteúdo inválido: \"" +
                  r.texto + "\"; nenhum DANFSe foi impresso");
    for (const auto& e : fs::recursive_directory_iterator(monitor / "NFs" / "PDF"))
      EXPECT_NE(e.path().extension(), ".pdf") << e.path();
  }
}

}  // namespace
}  // namespace orvo::monitor::teste
