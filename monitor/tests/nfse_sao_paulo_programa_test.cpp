// The older NFS-e component through the program on São Paulo's own layout, as a shop of São Paulo
// tries it, and on NotaBlu, Blumenau's form of that layout, as a shop of Conchal/SP tries it (its
// city list gains the section naming the provider: the shipped list has no NotaBlu municipality):
// `make sefaz-teste CONFIGURAR=1 MUNICIPIO=<its code>`, then `make run` on the settings it wrote
// (the shipped provider file, "SP.ini" or "NotaBlu.ini", the city's version 1 schemas of the
// program folder), the example RPS the service wrote sent as it stands. The batch is the layout's
// only send: its receipt gives the city's batch number (the protocol), its information and its
// query by that number bring the city's NFS-e, saved under NFs in the shape of the city's published
// schema and printed by NFSE.Imprimir with the data sent; NFSE.Consultar finds the batch again; an
// RPS converted before is refused with the city's code, also after both programs restarted. An
// alert the city adds to its batch query, in front of it a loopback city hall that changes its
// answer, leaves the batch's protocol to the answer and to the reply kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

#include "monitor/nfse/cidade_sao_paulo_homologacao_test_support.h"
#include "monitor/tests/nfse_cidades_proprias_programa_test_support.h"
#include "monitor/tests/nfse_prefeitura_na_frente_programa_test_support.h"

namespace orvo::monitor::teste {
namespace {

// What tells the two cities of the layout apart in the checks they share.
template <typename C>
struct DadosDaCidadeSP;

template <>
struct DadosDaCidadeSP<CidadeSaoPauloDeTeste> {
  static constexpr const char* kMunicipio = "3550308";
  static constexpr const char* kEsquemasDaPasta = "ISSSaoPaulo";
  static constexpr const char* kArquivoDoProvedor = "SP.ini";
  static constexpr const char* kEsquemasPublicados = "ISSSaoPaulo";
  // The shop's own section of the city list; none: the shipped list's.
  static constexpr const char* kSecaoDaLoja = "";
  static constexpr const char* kExemploDoGuia = "nfse-sp.ini";
  static constexpr const char* kRespostaDoGuia = "resposta-nfse-sp.ini";
  static std::vector<std::string> NaNota() {
    return {"<NumeroNFe>1001</NumeroNFe><CodigoVerificacao>SP001001</CodigoVerificacao>",
            "<CodigoServico>02660</CodigoServico>", "<AliquotaServicos>0.02</AliquotaServicos>", "<CEP>01001000</CEP>"};
  }
  static std::vector<std::string> NoDanfse() { return {"SP001001", "LIBERO BADARO", "cliente@example.com"}; }
};

template <>
struct DadosDaCidadeSP<CidadeNotaBluDeTeste> {
  static constexpr const char* kMunicipio = "3512209";
  static constexpr const char* kEsquemasDaPasta = "NotaBlu";
  static constexpr const char* kArquivoDoProvedor = "NotaBlu.ini";
  static constexpr const char* kEsquemasPublicados = "_other/BLUMENAU_SC";
  static constexpr const char* kSecaoDaLoja = "\r\n[3512209]\r\nProvedor=NotaBlu\r\nNome=Conchal\r\nUF=SP\r\nNomeURL_H=";
  static constexpr const char* kExemploDoGuia = "nfse-notablu.ini";
  static constexpr const char* kRespostaDoGuia = "resposta-nfse-notablu.ini";
  // Blumenau's note: its namespace, the city's code, the rate as the percentage sent.
  static std::vector<std::string> NaNota() {
    return {"<RetornoConsulta xmlns=\"http://nfse.blumenau.sc.gov.br\">",
            "<NumeroNFe>1001</NumeroNFe><CodigoVerificacao>NB001001</CodigoVerificacao>", "<Cidade>3512209</Cidade>",
            "<AliquotaServicos>2.00</AliquotaServicos>", "<CEP>13835000</CEP>"};
  }
  static std::vector<std::string> NoDanfse() { return {"NB001001", "FRANCISCO GLICERIO"}; }
};

template <typename C>
class NFSeLeiauteSPPrograma : public NFSeCidadePropriaPrograma<C> {
 protected:
  using Dados = DadosDaCidadeSP<C>;
  std::string Consultar(const std::string& protocolo, const std::string& lote) {
    return Texto(this->monitor
                     .Command("NFSE.Consultar(\"[pre]\\x0D\\x0ACnpj=11222333000181\\x0D\\x0AIM=12345678\\x0D\\x0A"
                              "Razao=Empresa Teste\"," + protocolo + "," + lote + ")")
                     .Answer);
  }
};

using CidadesDoLeiauteSP = ::testing::Types<CidadeSaoPauloDeTeste, CidadeNotaBluDeTeste>;

class NomeDaCidadeSP {
 public:
  template <typename C>
  static std::string GetName(int) {
    return std::is_same_v<C, CidadeSaoPauloDeTeste> ? "SaoPaulo" : "NotaBlu";
  }
};

TYPED_TEST_SUITE(NFSeLeiauteSPPrograma, CidadesDoLeiauteSP, NomeDaCidadeSP);

// The service's settings and its example RPS sent as it stands: the receipt's batch number (the
// city numbers the batches it takes), then the batch's information and query by it, answer the
// city's note, saved under NFs with the data sent and in the shape of the city's published query
// reply.
TYPED_TEST(NFSeLeiauteSPPrograma, TheExampleRpsIsIssuedAndTheBatchQueryAnswersTheNote) {
  using Dados = typename TestFixture::Dados;
  auto& monitor = this->monitor;
  this->Iniciar();
  const std::string ini = ReadFileBytes(monitor / "Vestrel_DFe.ini");
  for (const std::string& linha :
       {"CodMunicipio=" + std::string(Dados::kMunicipio), std::string("IniProv=\r\n"), std::string("MetodoEnvio=1"),
        "Schemas=" + (monitor / "schemas" / Dados::kEsquemasDaPasta / "1.00").string()})
    EXPECT_NE(ini.find(linha), std::string::npos) << linha << "\n" << ini;
  EXPECT_FALSE(fs::exists(monitor / Dados::kArquivoDoProvedor));
  if (*Dados::kSecaoDaLoja != '\0') {
    EXPECT_NE(ReadFileBytes(monitor / "Cidades.ini").find(Dados::kSecaoDaLoja), std::string::npos);
  }

  const std::string resposta = this->CriarEnviar(this->Rps(41), "7");
  const std::string arquivo = ArquivoDaNotaDaCidade(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta << this->local.servico.Saida();
  EXPECT_EQ(resposta, "Sucesso   = 1\r\nLote      = 1\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  // Named by the issuer, the municipality and the note's own number.
  EXPECT_TRUE(std::regex_search(arquivo, std::regex("/11222333000181-[0-9]{7}-1001-nfse\\.xml$"))) << arquivo;
  const std::string nota = ReadFileBytes(monitor / arquivo);
  std::vector<std::string> dados = Dados::NaNota();
  for (const char* dado :
       {"<NumeroLote>1</NumeroLote>", "<SerieRPS>A</SerieRPS><NumeroRPS>41</NumeroRPS>",
        "<RazaoSocialPrestador>EMPRESA TESTE LTDA</RazaoSocialPrestador>", "<ValorServicos>100</ValorServicos>",
        "<ValorISS>2</ValorISS>", "<CPF>12345678909</CPF>", "<RazaoSocialTomador>Cliente Teste</RazaoSocialTomador>",
        "<Logradouro>Rua B</Logradouro>", "<Discriminacao>Suporte tecnico</Discriminacao>"})
    dados.emplace_back(dado);
  for (const std::string& dado : dados) EXPECT_NE(nota.find(dado), std::string::npos) << dado << "\n" << nota;
  const auto esquema = orvo::testing::RunCommand(
      "xmllint --noout --nonet --schema '" +
          (orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / Dados::kEsquemasPublicados /
           "RetornoConsulta_v01.xsd")
              .string() +
          "' '" + (monitor / arquivo).string() + "'",
      true);
  EXPECT_EQ(esquema.status, 0) << esquema.output;

  // The batch asked after by the city's number (the protocol the send answered).
  const std::string consulta = this->Consultar("1", "7");
  EXPECT_EQ(consulta, "Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\nChave     = " + arquivo +
                          "\r\nArquivo   = " + arquivo);
  EXPECT_NE(this->Consultar("9", "9").find("Codigo    = 1308\r\n"), std::string::npos);
}

// The older-component guide's worked example of the city: its form is the example the service
// writes, and sent as the guide says it answers the guide's block.
TYPED_TEST(NFSeLeiauteSPPrograma, TheGuidesWorkedExampleAnswersAsTheGuideSays) {
  using Dados = typename TestFixture::Dados;
  this->Iniciar();
  this->ConferirExemploDoGuia(FormularioDoLeiame(Dados::kExemploDoGuia), FormularioDoLeiame(Dados::kRespostaDoGuia));
}

// An RPS the city converted before is refused with its code and text, no number is spent and no
// file is kept; both programs stopped and started again, the city still knows it.
TYPED_TEST(NFSeLeiauteSPPrograma, ARepeatedRpsIsRefusedWithTheCitysCodeAlsoAfterARestart) {
  this->Iniciar();
  ASSERT_NE(this->CriarEnviar(this->Rps(41), "1").find("Numero    = 1001\r\n"), std::string::npos);
  for (const bool reiniciado : {false, true}) {
    SCOPED_TRACE(reiniciado ? "restarted" : "running");
    if (reiniciado) {
      this->local.Parar();
      this->Iniciar();
      EXPECT_NE(this->Consultar("1", "1").find("Numero    = 1001\r\n"), std::string::npos);
    }
    const std::string recusa = this->CriarEnviar(this->Rps(41), "2");
    EXPECT_TRUE(recusa.starts_with("Sucesso   = 0\r\n")) << recusa;
    EXPECT_NE(recusa.find(std::string("\r\nCodigo    = ") + TypeParam::kRpsJaConvertido + "\r\n"), std::string::npos)
        << recusa;
    EXPECT_NE(recusa.find(std::string("\r\nMensagem  = ") + TypeParam::kMensagemRpsJaConvertido), std::string::npos)
        << recusa;
    EXPECT_EQ(ArquivoDaNotaDaCidade(recusa), "") << recusa;
  }
  EXPECT_NE(this->CriarEnviar(this->Rps(42), "3").find("Numero    = 1002\r\n"), std::string::npos);
}

// The saved note printed by NFSE.Imprimir: a DANFSe with the note's number and code, the provider
// as the city registered it, the taker, the service and the values sent.
TYPED_TEST(NFSeLeiauteSPPrograma, TheSavedNotePrintsWithTheDataSent) {
  using Dados = typename TestFixture::Dados;
  auto& monitor = this->monitor;
  this->Iniciar();
  const std::string arquivo = ArquivoDaNotaDaCidade(this->CriarEnviar(this->Rps(41), "7"));
  ASSERT_FALSE(arquivo.empty());
  ASSERT_EQ(Texto(monitor.Command("NFSE.Imprimir(" + Aspas((monitor / arquivo).string()) + ")").Answer), "OK: ");
  // Named as the note's file.
  const fs::path pdf = monitor / "NFs/PDF" / (fs::path(arquivo).stem().string() + ".pdf");
  ASSERT_TRUE(fs::exists(pdf)) << Texto(monitor.Log());
  const std::string texto = TextoDoPdf(ReadFileBytes(pdf));
  std::vector<std::string> dados = Dados::NoDanfse();
  for (const char* dado : {"1001", "EMPRESA TESTE LTDA", "11.222.333/0001-81", "Cliente Teste", "123.456.789-09",
                           "Rua B", "Suporte tecnico", "100,00", "2,00"})
    dados.emplace_back(dado);
  for (const std::string& dado : dados) EXPECT_NE(texto.find(dado), std::string::npos) << dado << "\n" << texto;
  EXPECT_EQ(texto.find("<"), std::string::npos) << texto;
}

// The exchanges the program kept under its Docs folder whose name ends in `fim`, with their bytes.
std::map<std::string, std::string> TrocasGuardadas(const fs::path& pasta, const std::string& fim) {
  std::map<std::string, std::string> arquivos;
  if (!fs::exists(pasta / "Docs")) return arquivos;
  for (const auto& e : fs::recursive_directory_iterator(pasta / "Docs"))
    if (e.is_regular_file() && e.path().filename().string().ends_with(fim))
      arquivos[e.path().filename().string()] = ReadFileBytes(e.path());
  return arquivos;
}

// The batch query answered with an alert of the city's besides the batch's note: the note is
// issued, the answer names the batch's protocol, and the query's reply is kept under that
// protocol's name, as its request was (an alert has no key to give a protocol, and takes none
// away). The same batch asked after by NFSE.Consultar answers as much.
TYPED_TEST(NFSeLeiauteSPPrograma, AnAlertOfTheBatchQueryLeavesTheBatchsProtocol) {
  auto& monitor = this->monitor;
  this->local.servico.MunicipioDaCidadeAnterior(TypeParam::kMunicipio);
  ASSERT_FALSE(this->local.servico.Iniciar().empty());
  const auto frente = FrenteDaCidadeNaLista(monitor / "Cidades.ini", TypeParam::kMunicipio);
  ASSERT_NE(frente, nullptr) << ReadFileBytes(monitor / "Cidades.ini");
  ASSERT_TRUE(monitor.Start()) << monitor.Output();
  const std::string alerta =
      "<Alerta xmlns=\"\"><Codigo>224</Codigo><Descricao>Alerta de teste da prefeitura</Descricao></Alerta>";
  frente->Trocar("ConsultaLoteRequest", [&](const std::string& resposta) {
    std::string escapado = std::regex_replace(alerta, std::regex("<"), "&lt;");
    escapado = std::regex_replace(escapado, std::regex(">"), "&gt;");
    escapado = std::regex_replace(escapado, std::regex("\""), "&quot;");
    return std::regex_replace(std::regex_replace(resposta, std::regex("</Cabecalho>"), "</Cabecalho>" + alerta),
                              std::regex("&lt;/Cabecalho&gt;"), "&lt;/Cabecalho&gt;" + escapado);
  });

  const std::string resposta = this->CriarEnviar(this->Rps(41), "7");
  EXPECT_GE(frente->Trocadas(), 1) << monitor.Log();
  const std::string arquivo = ArquivoDaNotaDaCidade(resposta);
  ASSERT_FALSE(arquivo.empty()) << resposta << monitor.Log();
  EXPECT_TRUE(resposta.starts_with("Sucesso   = 1\r\nLote      = 1\r\nProtocolo = 1\r\nNumero    = 1001\r\n"))
      << resposta;
  const auto respostas = TrocasGuardadas(monitor.Folder(), "-lista-nfse.xml");
  ASSERT_EQ(respostas.size(), 1u) << ::testing::PrintToString(respostas);
  EXPECT_EQ(respostas.begin()->first, "1-lista-nfse.xml");
  EXPECT_NE(respostas.begin()->second.find("Alerta de teste da prefeitura"), std::string::npos)
      << respostas.begin()->second;
  EXPECT_EQ(TrocasGuardadas(monitor.Folder(), "-con-lot.xml").count("1-con-lot.xml"), 1u);

  const int trocadas = frente->Trocadas();
  const std::string consulta = this->Consultar("1", "7");
  EXPECT_GT(frente->Trocadas(), trocadas) << monitor.Log();
  EXPECT_TRUE(consulta.starts_with("Sucesso   = 1\r\nLote      = 7\r\nProtocolo = 1\r\nNumero    = 1001\r\n"))
      << consulta;
  EXPECT_EQ(TrocasGuardadas(monitor.Folder(), "-lista-nfse.xml").size(), 1u);
}

using NFSeSaoPauloPrograma = NFSeLeiauteSPPrograma<CidadeSaoPauloDeTeste>;
using NFSeNotaBluPrograma = NFSeLeiauteSPPrograma<CidadeNotaBluDeTeste>;

// What the city refuses of a batch before converting it: an RPS of a registration that is not the
// sender's (its code and text); a shorter registration goes padded to the eight digits the schema
// and the signature take ("12345" as "00012345"), so it is another registration too. Nothing is
// issued: the next good RPS gets the city's first number.
TEST_F(NFSeSaoPauloPrograma, TheCityRefusesAnRpsOfAnotherRegistration) {
  Iniciar();
  const std::string outra = CriarEnviar(std::regex_replace(Rps(41), std::regex("\r\nIM=12345678\r\n"),
                                                           "\r\nIM=87654321\r\n"),
                                        "1");
  EXPECT_TRUE(outra.starts_with("Sucesso   = 0\r\n")) << outra;
  EXPECT_NE(outra.find("\r\nCodigo    = 1207\r\n"), std::string::npos) << outra;
  const std::string curta =
      CriarEnviar(std::regex_replace(Rps(41), std::regex("\r\nIM=12345678\r\n"), "\r\nIM=12345\r\n"), "2");
  EXPECT_TRUE(curta.starts_with("Sucesso   = 0\r\n")) << curta;
  EXPECT_NE(curta.find("\r\nCodigo    = 1207\r\n"), std::string::npos) << curta;
  EXPECT_NE(CriarEnviar(Rps(41), "3").find("Numero    = 1001\r\n"), std::string::npos);
}

// What is refused issues nothing: an RPS of a registration that is not the sender's (the city's
// code), and one with the taker's e-mail, which Blumenau's published schema lets no address pass
// (the program's own validation stops it before it goes). The next good RPS gets the first number.
TEST_F(NFSeNotaBluPrograma, WhatTheCityOrItsSchemaRefusesIssuesNothing) {
  Iniciar();
  const std::string outra =
      CriarEnviar(std::regex_replace(Rps(41), std::regex("\r\nIM=12345678\r\n"), "\r\nIM=87654321\r\n"), "1");
  EXPECT_TRUE(outra.starts_with("Sucesso   = 0\r\n")) << outra;
  EXPECT_NE(outra.find("\r\nCodigo    = 1207\r\n"), std::string::npos) << outra;
  const std::string email =
      CriarEnviar(std::regex_replace(Rps(41), std::regex("\r\nCEP=13835000\r\n"), "\r\nCEP=13835000\r\nEmail=cliente@example.com\r\n"),
                  "2");
  EXPECT_FALSE(email.starts_with("Sucesso   = 1\r\n")) << email;
  EXPECT_NE(email.find("EmailTomador"), std::string::npos) << email;
  EXPECT_EQ(ArquivoDaNotaDaCidade(email), "") << email;
  EXPECT_NE(CriarEnviar(Rps(41), "3").find("Numero    = 1001\r\n"), std::string::npos);
}

}  // namespace
}  // namespace orvo::monitor::teste
