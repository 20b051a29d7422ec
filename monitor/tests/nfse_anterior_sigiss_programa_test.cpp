// SigISS's own layout on the older NFS-e component through the program (UsarPadraoNac=0), as a
// shop of Brumadinho tries it: `make sefaz-teste CONFIGURAR=1 MUNICIPIO=3109006`, then `make run` on
// the settings it wrote (the city list naming the service's city, the shipped "SigIss.ini"). The
// one note of a command goes by SigISS's generation (MetodoEnvio=0), the issuer's login at the city
// in the form, and is in no batch: the suites of nfse_anterior_leiautes_programa_test_support.h with
// the note saved under NFs as SigISS's DadosNota, never the password; a login the city does not know
// or a form it cannot take issuing nothing; a saved note whose amount was made unreadable, or whose
// status or Simples flag was made another word, printing nothing.
#include "monitor/tests/nfse_anterior_leiautes_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

using Cidade = CidadeAnteriorSigIss;

LeiauteAnterior SigIss() {
  LeiauteAnterior l{
      "SigIss", &Cidade::Linha, {"0"}, Cidade::kRpsConvertido, "5001",
      "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Empresa Teste\r\n",
      "<nota>",
      // The city's number, code and link, and the data sent.
      {"<DadosNota><nota>{numero}</nota>", "<autenticidade>BRU{numero}SIG</autenticidade>", "<rps_num>{rps}</rps_num>",
       "<cnpj_tomador>12345678909</cnpj_tomador>", "<razao_tomador>Cliente Teste</razao_tomador>",
       "<descricao>Suporte tecnico</descricao>", "<valor>100.00</valor>", "<iss>2.00</iss>",
       "/nota?numero={numero}&amp;autenticidade=BRU{numero}SIG</LinkImpressao>"},
      // The city's number and authenticity code, and the provider, taker, service and values sent.
      {"5001", "BRU5001SIG", "11.222.333/0001-81", "Empresa Teste", "Cliente Teste", "123.456.789-09", "Suporte tecnico",
       "100,00", "2,00"},
      // The guide's worked example, read with FormularioDoLeiame(<name>).
      "nfse-anterior-sigiss-comando", "nfse-anterior-sigiss-resposta"};
  l.comProtocolo = false;
  l.motivoRepetido = "ja convertido na nota 5001";
  l.senha = Cidade::kSenha;
  l.semLote = true;
  l.protocoloDaConsulta = "5001";
  l.ilegiveis = {{"<valor>100.00</valor>", "<valor>abc</valor>", "<valor>"}};
  // A password the city did not give; a user that is no number and a tax situation that is no
  // SigISS code stop before anything is sent, naming the key.
  l.recusas = {{"another password", {{"SenhaWeb=hml-4455", "SenhaWeb=outra"}}, "ccm, cnpj ou senha invalidos",
                Cidade::kLoginInvalido},
               {"a user that is no number", {{"UsuarioWeb=4455", "UsuarioWeb=ab12"}}, "UsuarioWeb", "", true},
               {"a situation that is no code", {{"SituacaoTrib=tp", "SituacaoTrib=xx"}}, "SituacaoTrib", "", true}};
  l.modoQueFalta = "1";
  return l;
}

std::string NomeDoLeiaute(const ::testing::TestParamInfo<LeiauteAnterior>& i) { return i.param.nome; }

INSTANTIATE_TEST_SUITE_P(SigIss, NFSeAnteriorLeiautePrograma, ::testing::Values(SigIss()), NomeDoLeiaute);
INSTANTIATE_TEST_SUITE_P(SigIss, NFSeAnteriorLeiauteRecusas, ::testing::Values(SigIss()), NomeDoLeiaute);

class NFSeAnteriorSigIssPrograma : public NFSeAnteriorLeiautePrograma {};

// The saved note with its status or Simples flag made a word outside the layout's prints nothing,
// naming the field: it was printed as a valid note of an optant.
TEST_P(NFSeAnteriorSigIssPrograma, AFlagOfTheSavedNoteOutsideTheLayoutsWordsPrintsNothing) {
  Iniciar(linha.metodoEnvio);
  const std::string envio = CriarEnviar(Exemplo(), "5");
  const std::string arquivo = ArquivoDaNota(envio);
  ASSERT_FALSE(arquivo.empty()) << envio;
  const std::string nota = ReadFileBytes(monitor / arquivo);
  const struct {
    const char* legivel;
    const char* ilegivel;
    const char* resposta;
  } casos[] = {
      {"<StatusNFe>Normal</StatusNFe>", "<StatusNFe>CANCELADA</StatusNFe>",
       "Campo <DadosNota/StatusNFe> com conteúdo inválido: \"CANCELADA\""},
      {"<OpcaoSimples>[A-Z]+</OpcaoSimples>", "<OpcaoSimples>TALVEZ</OpcaoSimples>",
       "Campo <DadosNota/OpcaoSimples> com conteúdo inválido: \"TALVEZ\""},
  };
  const std::string copia = (monitor / "flag-nfse.xml").string();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ilegivel);
    const std::string trocada = std::regex_replace(nota, std::regex(c.legivel), c.ilegivel);
    ASSERT_NE(trocada, nota);
    orvo::testing::WriteFileBytes(copia, trocada);
    EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas(copia) + ")").Answer),
              "ERRO: Arquivo " + copia + ": " + c.resposta + "; nenhum DANFSe foi impresso");
    EXPECT_FALSE(std::filesystem::exists(monitor / "NFs" / "PDF"));
  }
  EXPECT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
}

INSTANTIATE_TEST_SUITE_P(SigIss, NFSeAnteriorSigIssPrograma, ::testing::Values(SigIss()), NomeDoLeiaute);

}  // namespace
}  // namespace orvo::monitor::teste
