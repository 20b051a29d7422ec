// The batch situation query against the loopback stand-in acting as the municipality: answers
// scripted per query, the pauses counted instead of slept, the evaluation of the last answer,
// and the request each provider's rules shape (checked by schema and by xmlsec1 there).
#include "nfse_legacy/servicos/pnfs_servico_consultas_lote.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;

const fs::path& EsquemasAbrasf1SitLote() {
  static const fs::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-1.00";
  return pasta;
}

// The municipalities these tests add to the shared city list.
const char* kCidadesSitLote =
    "[3304557]\nProvedor=RJ\nNome=Rio de Janeiro\nUF=RJ\n"
    "[4211900]\nProvedor=Publica\nNome=Palhoca\nUF=SC\n"
    "[2401008]\nProvedor=Infisc-v11\nNome=Caico\nUF=RN\n"
    "[2408003]\nProvedor=Tinus\nNome=Mossoro\nUF=RN\n"
    "[3549904]\nProvedor=DSFSJC\nNome=Sao Jose dos Campos\nUF=SP\n"
    "[4300001]\nProvedor=AEG\nNome=Cidade AEG\nUF=RS\n";

std::string EscaparSitLote(const std::string& xml) {
  std::string r;
  for (const char c : xml) r += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
  return r;
}

// An ABRASF answer escaped inside the WSDL's "outputXML".
std::string RespostaSitLote(const std::string& situacao, const std::string& mensagens = "",
                            const std::string& lote = "7") {
  return "<ws:ConsultarSituacaoLoteRpsResponse xmlns:ws=\"http://nfse.abrasf.org.br\"><outputXML>" +
         EscaparSitLote("<ConsultarSituacaoLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>" +
                        lote + "</NumeroLote><Situacao>" +
                        situacao + "</Situacao>" + mensagens + "</ConsultarSituacaoLoteRpsResposta>") +
         "</outputXML></ws:ConsultarSituacaoLoteRpsResponse>";
}

// EL's answer: the code and each message as "CODE - text".
std::string RespostaSitLoteEL(const std::string& situacao, const std::vector<std::string>& mensagens = {}) {
  std::string r = "<ns2:consultarSituacaoLoteRpsResponse xmlns:ns2=\"http://www.el.com.br\"><return><numeroLote>7"
                  "</numeroLote><situacaoLoteRps>" +
                  situacao + "</situacaoLoteRps>";
  for (const std::string& m : mensagens) r += "<mensagens>" + m + "</mensagens>";
  return r + "</return></ns2:consultarSituacaoLoteRpsResponse>";
}

const char* kEnvelopeSitLote =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
    "<soapenv:Header/><soapenv:Body><ws:ConsultarSituacaoLoteRpsRequest><nfseCabecMsg><![CDATA[%CabMsg%]]>"
    "</nfseCabecMsg><nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:ConsultarSituacaoLoteRpsRequest>"
    "</soapenv:Body></soapenv:Envelope>";
const char* kEnvelopeSitLoteEL =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>%DadosMsg%"
    "</soapenv:Body></soapenv:Envelope>";

class SituacaoLoteNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    orvo::testing::WriteFileBytes(dir / "Cidades.ini", std::string(kCidadesServicos) + kCidadesSitLote);
    provedor.SoapActionLinhas = "ConsSit=http://nfse.abrasf.org.br/ConsultarSituacaoLoteRps\n";
    provedor.Secoes = std::string("[ConsSit]\nTexto1=") + kEnvelopeSitLote + "\n";
    servico.SetProtocolo("PROTO9");
    servico.SetNumeroLote("7");
    servico.Espera.Dormir = [this](int ms) {
      pausas.push_back(ms);
      if (aoPausar) aoPausar();
    };
    nfse.NotasFiscais().Add();
    nfse.NotasFiscais().Add();
  }
  void Abrasf2() { Municipio(5103403, "Abacov2"); }
  void EL() {
    provedor.VersaoXML = "1.00";
    provedor.GrupoMsg = "Body";
    provedor.SoapActionLinhas = "ConsSit=http://www.el.com.br/consultarSituacaoLoteRps\n";
    provedor.Secoes = std::string("[ConsSit]\nTexto1=") + kEnvelopeSitLoteEL + "\n";
    Municipio(3201308, "EL");
  }
  void Esperas(uint32_t aguardar, int tentativas, uint32_t intervalo) {
    dfe::TWebServicesConf& ws = nfse.Configuracoes().WebServices();
    ws.AguardarConsultaRet = aguardar;
    ws.SetTentativas(tentativas);
    ws.SetIntervaloTentativas(intervalo);
  }
  // The n-th query is answered with the n-th text; the last answers every further query.
  void Respostas(const std::vector<std::string>& textos) {
    std::vector<orvo::testing::TaxServiceStandIn::ScriptedReply> roteiro;
    for (const std::string& t : textos) roteiro.push_back([t](const RecordedRequest&) { return t; });
    sefaz.ReplyScripted("/nfse", roteiro);
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = servico.Executar(); });
  }

  TNFSeConsultarSituacaoLoteRPS servico{&nfse, nfse.NotasFiscais()};
  std::vector<int> pausas;
  std::function<void()> aoPausar;
  bool resultado = false;
};

TEST_F(SituacaoLoteNFSe, TheQueryIsRepeatedWhileTheBatchWaitsAndEndsOnTheFirstOtherAnswer) {
  struct Caso {
    const char* nome;
    int tentativas;
    std::vector<std::string> situacoes;
    size_t consultas;
    std::string situacao_final;
  };
  const std::vector<Caso> casos = {
      {"always waiting", 2, {"2"}, 3, "2"},
      {"processed with errors at the second", 2, {"2", "3"}, 2, "3"},
      {"processed at once", 3, {"4"}, 1, "4"},
      {"one repeat", 1, {"2"}, 2, "2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    pausas.clear();
    Abrasf2();
    Esperas(0, c.tentativas, 300);
    std::vector<std::string> respostas;
    for (const std::string& s : c.situacoes) respostas.push_back(RespostaSitLote(s));
    Respostas(respostas);
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(sefaz.Requests().size(), c.consultas);
    // No pause before the first query when AguardarConsultaRet is 0; one second between the
    // queries although the interval asks for 300 ms.
    EXPECT_EQ(pausas, std::vector<int>(c.consultas - 1, 1000));
    EXPECT_EQ(servico.Situacao(), c.situacao_final);
    EXPECT_TRUE(resultado);
    EXPECT_EQ(nfse.Status(), stNFSeIdle);
  }
}

TEST_F(SituacaoLoteNFSe, TheFirstPauseIsTheConfiguredWaitAndLongIntervalsAreKept) {
  Abrasf2();
  Esperas(2500, 1, 1800);
  Respostas({RespostaSitLote("2")});
  ASSERT_EQ(Executar(), "");
  EXPECT_EQ(pausas, (std::vector<int>{2500, 1800}));
  EXPECT_EQ(sefaz.Requests().size(), 2u);
}

TEST_F(SituacaoLoteNFSe, ElWaitsOnOneAndNamesItsSituationsItsOwnWay) {
  EL();
  Esperas(0, 5, 1000);
  Respostas({RespostaSitLoteEL("1"), RespostaSitLoteEL("1"), RespostaSitLoteEL("4")});
  ASSERT_EQ(Executar(), "");
  EXPECT_EQ(sefaz.Requests().size(), 3u);
  EXPECT_EQ(pausas.size(), 2u);
  EXPECT_TRUE(resultado);
  EXPECT_EQ(servico.aMsg(), "Método........ : Consultar Situação do Lote\r\nNumero do Lote : 7\r\n"
                            "Situação...... : 4-Lote Processado com sucesso\r\n");
  // An answer "2" is no waiting for EL: one query.
  sefaz.ClearRequests();
  Respostas({RespostaSitLoteEL("2")});
  ASSERT_EQ(Executar(), "");
  EXPECT_EQ(sefaz.Requests().size(), 1u);
}

TEST_F(SituacaoLoteNFSe, SituationTextsFollowTheProvidersTable) {
  struct Caso {
    TnfseProvedor provedor;
    const char* codigo;
    const char* texto;
  };
  const Caso casos[] = {
      {proEquiplano, "1", "Aguardando processamento"},
      {proEquiplano, "2", "Não Processado, lote com erro"},
      {proEquiplano, "3", "Lote Processado com sucesso"},
      {proEquiplano, "4", "Lote Processado com avisos"},
      {proEquiplano, "4x", "Lote Processado com avisos"},
      {proEquiplano, "", ""},
      {proEquiplano, "9", ""},
      {proEL, "1", "Aguardando processamento"},
      {proEL, "3", "Lote Processado com avisos"},
      {proEL, "4", "Lote Processado com sucesso"},
      {proEL, "", ""},
      {proAbacov2, "1", "Lote não Recebido."},
      {proAbacov2, "2", "Lote não Processado."},
      {proAbacov2, "3", "Lote Processado com Erro."},
      {proAbacov2, "4", "Lote Processado com Sucesso."},
      {proAbacov2, "Erro", "Lote não Recebido."},
      {proAbacov2, "", "Lote não Recebido."},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TextoSituacaoLoteNFSe(c.provedor, c.codigo), c.texto) << c.provedor << " " << c.codigo;
}

TEST_F(SituacaoLoteNFSe, AnAnswerWithoutMessagesSetsEveryNotesSituation) {
  Abrasf2();
  Esperas(0, 0, 0);
  Respostas({RespostaSitLote("3")});
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(resultado);
  EXPECT_EQ(servico.Msg(), "");
  EXPECT_EQ(servico.aMsg(), "Método........ : Consultar Situação do Lote\r\nNumero do Lote : 7\r\n"
                            "Situação...... : 3-Lote Processado com Erro.\r\n");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Situacao, "3");
  ASSERT_NE(servico.RetSitLote(), nullptr);
  EXPECT_EQ(servico.RetSitLote()->InfSit.NumeroLote, "7");
}

// A reply that tells nothing of the batch — empty, a web page — is no answer: the query fails
// with its cause and the notes keep their situation.
TEST_F(SituacaoLoteNFSe, AReplyWithoutSituationOrMessageIsNoAnswer) {
  for (const std::string& resposta : {std::string(), std::string("<html><body>502 Bad Gateway</body></html>")}) {
    SCOPED_TRACE(resposta);
    nfse.NotasFiscais()[0].NFSe().Situacao = "antes";
    Abrasf2();
    Esperas(0, 0, 0);
    Respostas({resposta});
    ASSERT_EQ(Executar(), "");
    EXPECT_FALSE(resultado);
    EXPECT_NE(servico.Msg().find("Nenhum retorno reconhecido"), std::string::npos) << servico.Msg();
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Situacao, "antes");
  }
}

TEST_F(SituacaoLoteNFSe, MessagesFailTheQueryUnlessTheBatchWasProcessed) {
  struct Caso {
    const char* situacao;
    bool resultado;
  };
  for (const Caso c : {Caso{"4", true}, Caso{"3", false}}) {
    SCOPED_TRACE(c.situacao);
    nfse.NotasFiscais()[0].NFSe().Situacao = "antes";
    EL();
    Esperas(0, 0, 0);
    Respostas({RespostaSitLoteEL(c.situacao, {"E101 - RPS duplicado", "E202 - Valor invalido"})});
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(resultado, c.resultado);
    EXPECT_EQ(servico.Msg(), c.resultado ? "" : "RPS duplicado\r\n\r\nValor invalido\r\n\r\n");
    EXPECT_EQ(servico.aMsg(),
              "Método..... : Consultar Situação do Lote\r\nCódigo Erro : E101\r\nMensagem... : RPS duplicado\r\n"
              "Correção... : \r\nProvedor... : EL\r\n"
              "Método..... : Consultar Situação do Lote\r\nCódigo Erro : E202\r\nMensagem... : Valor invalido\r\n"
              "Correção... : \r\nProvedor... : EL\r\n");
    // With messages the notes keep their situation.
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Situacao, "antes");
  }
}

TEST_F(SituacaoLoteNFSe, AFailedQueryEndsTheWaitingWithItsErrorAndTheComponentIdle) {
  Abrasf2();
  Esperas(0, 2, 300);
  Respostas({RespostaSitLote("2")});
  aoPausar = [this] {
    nfse.OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&,
                         std::string&, int32_t& http, int32_t& interno) {
      http = 0;
      interno = 10061;
    };
  };
  EXPECT_NE(Executar(), "");
  EXPECT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(pausas.size(), 1u);
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

TEST_F(SituacaoLoteNFSe, MissingServiceIsRefusedBeforeAnyRequest) {
  provedor.Secoes.clear();
  Abrasf2();
  Respostas({RespostaSitLote("4")});
  EXPECT_EQ(Executar(), "A funcionalidade [Consultar Situação do Lote] não foi disponibilizada pelo provedor: Abacov2");
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

TEST_F(SituacaoLoteNFSe, AbrasfOneQueryFollowsItsSchemaAndNotaCariocasAnswerIsRead) {
  nfse.Configuracoes().Arquivos().SetPathSchemas(EsquemasAbrasf1SitLote().string());
  provedor.VersaoXML = "1.00";
  provedor.VersaoDados = provedor.VersaoAtrib = "1.00";
  provedor.NameSpaceXML = "http://www.abrasf.org.br/ABRASF/arquivos/";
  provedor.SchemasLinhas = "ServicoConSit=nfse.xsd\n";
  Municipio(3304557, "RJ");
  Esperas(0, 0, 0);
  servico.SetNumeroLote("60");
  // Nota Carioca's own answer, as its published example gives it (of batch 60).
  Respostas({foundation::LerArquivoInteiro((orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" /
                                            "exemplos-nota-carioca" / "ConsultarSituacaoLoteRpsResposta.xml")
                                               .string())});
  sefaz.CheckRequests("/nfse", {sefaz.SchemaCheck("ConsultarSituacaoLoteRpsEnvio",
                                                  EsquemasAbrasf1SitLote() / "nfse.xsd")});
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  EXPECT_TRUE(resultado);
  EXPECT_EQ(servico.Situacao(), "4");
  EXPECT_EQ(servico.aMsg(), "Método........ : Consultar Situação do Lote\r\nNumero do Lote : 60\r\n"
                            "Situação...... : 4-Lote Processado com Sucesso.\r\n");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(sefaz.Requests()[0].body.find("<Protocolo>PROTO9</Protocolo>"), std::string::npos);
}

TEST_F(SituacaoLoteNFSe, PublicaSignsTheQueryAndPutsTheProtocolAfterTheSignature) {
  provedor.AssinarLinhas = "ConsSit=1\nURI=1\n";
  Municipio(4211900, "Publica");
  Esperas(0, 0, 0);
  Respostas({RespostaSitLote("4")});
  ASSERT_EQ(Executar(), "");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const std::string pedido =
      orvo::testing::TaxServiceStandIn::Payload(sefaz.Requests()[0], "ConsultarSituacaoLoteRpsEnvio");
  ASSERT_FALSE(pedido.empty()) << sefaz.Requests()[0].body;
  const size_t assinatura = pedido.find("</Signature>");
  ASSERT_NE(assinatura, std::string::npos) << pedido;
  EXPECT_EQ(pedido.substr(assinatura), "</Signature><Protocolo>PROTO9</Protocolo></ConsultarSituacaoLoteRpsEnvio>");
  EXPECT_EQ(pedido.find("PROTO9"), pedido.rfind("PROTO9")) << "the protocol appears once";
  const fs::path arquivo = dir / "publica.xml";
  orvo::testing::WriteFileBytes(arquivo, pedido);
  const auto r = orvo::testing::RunCommand(
      "xmlsec1 --verify --id-attr:Id 'Prestador' --trusted-pem '" + (orvo::testing::TestPkiDir() / "ca.pem").string() +
          "' '" + arquivo.string() + "'",
      true);
  EXPECT_EQ(r.status, 0) << r.output << pedido;
}

// The message of one query and the evaluation of an answer, without the exchange.
class SitLoteSemTroca : public TNFSeConsultarSituacaoLoteRPS {
 public:
  using TNFSeConsultarSituacaoLoteRPS::TNFSeConsultarSituacaoLoteRPS;
  std::string Mensagem() {
    PrepararServico();
    DefinirDadosMsg();
    return FPDadosMsg;
  }
  bool Avaliar(std::unique_ptr<TretSitLote> resposta) {
    PrepararServico();
    FSituacaoTeste = resposta->InfSit.Situacao;
    SetRetSitLote(std::move(resposta));
    return AvaliarSituacao();
  }
  std::string FSituacaoTeste;
};

TEST_F(SituacaoLoteNFSe, ProviderCorrectionsShapeTheQuery) {
  struct Caso {
    const char* nome;
    int municipio;
    const char* provedor;
    const char* namespace_xml;
    dfe::TOrvoTipoAmbiente ambiente;
    std::string contem;
    std::string ausente;
  };
  const auto pro = dfe::TOrvoTipoAmbiente::taProducao;
  const std::vector<Caso> casos = {
      {"Tinus renames the root", 2408003, "Tinus", "http://www.tinus.com.br", pro, "<Arg", "ConsultarSituacaoLoteRpsEnvio"},
      {"Tinus in Ipojuca keeps it", 2607208, "Tinus", "http://www.tinus.com.br", pro, "<ConsultarSituacaoLoteRpsEnvio",
       "<Arg"},
      {"DSFSJC's one slash", 3549904, "DSFSJC", kNsAbrasfServicos, pro, "\"http:/www.abrasf.org.br/nfse.xsd\"",
       "http://www.abrasf.org.br"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    provedor.NameSpaceXML = c.namespace_xml;
    provedor.SchemasLinhas = "ServicoConSit=nfse.xsd\n";
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    Municipio(c.municipio, c.provedor);
    SitLoteSemTroca s{&nfse, nfse.NotasFiscais()};
    s.SetProtocolo("PROTO9");
    std::string msg;
    ASSERT_EQ(ExceptionMessage([&] { msg = s.Mensagem(); }), "");
    EXPECT_NE(msg.find(c.contem), std::string::npos) << msg;
    EXPECT_EQ(msg.find(c.ausente), std::string::npos) << msg;
    EXPECT_NE(msg.find("PROTO9"), std::string::npos) << msg;
  }
}

TEST_F(SituacaoLoteNFSe, ThePrefixGoesOnTheGroupAndTheDocumentElement) {
  provedor.Prefixo3 = "nfse:";
  Abrasf2();
  SitLoteSemTroca s{&nfse, nfse.NotasFiscais()};
  s.SetProtocolo("PROTO9");
  const std::string msg = s.Mensagem();
  EXPECT_EQ(s.TagGrupo(), "nfse:ConsultarSituacaoLoteRpsEnvio");
  EXPECT_EQ(s.DocElemento(), "nfse:ConsultarSituacaoLoteRpsEnvio");
  EXPECT_EQ(msg.rfind("<nfse:ConsultarSituacaoLoteRpsEnvio", 0), 0u) << msg;
}

// A query that asks for the batch by its protocol is never sent without one: it would ask for no
// batch at all (Agili's city answers such a query with a schema error). A layout asking by the
// batch's number (Equiplano without a protocol) writes none and goes.
TEST_F(SituacaoLoteNFSe, AQueryByAProtocolWithoutOneIsNeverSent) {
  Abrasf2();
  SitLoteSemTroca s{&nfse, nfse.NotasFiscais()};
  EXPECT_EQ(testing::ExceptionMessage([&] { s.Mensagem(); }),
            "O protocolo do lote não foi informado (o 2º parâmetro de NFSE.Consultar): a consulta não foi enviada");
  s.SetProtocolo("  ");
  EXPECT_NE(testing::ExceptionMessage([&] { s.Mensagem(); }), "");
  s.SetProtocolo("PROTO9");
  EXPECT_NE(s.Mensagem().find("PROTO9"), std::string::npos);
}

// A situation is of the batch asked for (number 7, protocol PROTO9) only when the reply names it,
// where it names one: a reply of another batch, or on Infisc's layout of another protocol, tells
// nothing of it (no situation, no note issued, no further wait) and says which it named.
TEST_F(SituacaoLoteNFSe, ASituationOfAnotherBatchIsNoneOfTheBatchAsked) {
  const std::string outro_lote = "A resposta é sobre o lote 99, não o lote 7 consultado";
  const struct {
    const char* nome;
    std::function<void()> cidade;
    std::string resposta;
    std::string erro;  // empty: the situation is the batch's
  } casos[] = {
      {"ABRASF, the batch asked for", [this] { Abrasf2(); }, RespostaSitLote("4"), ""},
      {"ABRASF, with leading zeros", [this] { Abrasf2(); }, RespostaSitLote("4", "", "007"), ""},
      {"ABRASF, another batch", [this] { Abrasf2(); }, RespostaSitLote("4", "", "99"), outro_lote},
      {"ABRASF, another batch still waiting", [this] { Abrasf2(); }, RespostaSitLote("2", "", "99"), outro_lote},
      {"EL, another batch", [this] { EL(); },
       std::regex_replace(RespostaSitLoteEL("4"), std::regex("<numeroLote>7<"), "<numeroLote>99<"), outro_lote},
      {"Infisc, another protocol", [this] { Municipio(2401008, "Infisc-v11"); },
       "<resultadoLote><cLote>PROTO8</cLote><sit>100</sit><NFSe><chvAcessoNFSe>K1</chvAcessoNFSe><sit>100</sit>"
       "</NFSe></resultadoLote>",
       "A resposta é sobre o protocolo PROTO8, não o protocolo PROTO9 consultado"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    NotaFiscal& nota = nfse.NotasFiscais().Add();
    nota.NFSe().Numero = "41";
    nota.NFSe().ChaveNFSe = "K1";
    nota.SetXMLOriginal("<NFS-e><infNFSe versao=\"1.1\"><Id><nNFS-e>41</nNFS-e></Id></infNFSe></NFS-e>");
    sefaz.ClearRequests();
    c.cidade();
    Esperas(0, 2, 300);
    Respostas({c.resposta});
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(resultado, c.erro.empty()) << servico.Msg();
    EXPECT_EQ(sefaz.Requests().size(), 1u);
    if (c.erro.empty()) continue;
    EXPECT_EQ(servico.Msg(), c.erro);
    EXPECT_EQ(servico.Situacao(), "");
    EXPECT_EQ(nota.NFSe().Situacao, "");
    EXPECT_EQ(nota.XMLNFSe, "");
  }
}

TEST_F(SituacaoLoteNFSe, ASigningFailureIsReportedWithItsCause) {
  provedor.AssinarLinhas = "ConsSit=1\n";
  provedor.Secoes += "InfElemento=NaoExiste\n";
  Abrasf2();
  Respostas({RespostaSitLote("4")});
  const std::string erro = Executar();
  EXPECT_EQ(erro.rfind("Falha ao Assinar - Consultar Situação do Lote: \r\n", 0), 0u) << erro;
  EXPECT_NE(erro.find("NaoExiste"), std::string::npos) << erro;
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

// Infisc's note is the one sent: a processed batch makes issued only the notes whose own access key
// the city's situation names as accepted ("100"), each kept as its NFS-e; a note of a key named
// otherwise, of no key, or not named stays unissued.
TEST_F(SituacaoLoteNFSe, InfiscIssuesOnlyTheNotesItsSituationNamesByTheirKeys) {
  Municipio(2401008, "Infisc-v11");
  nfse.NotasFiscais().Clear();
  const char* chaves[] = {"K1", "K2", "", "K4"};
  for (const char* chave : chaves) {
    NotaFiscal& nota = nfse.NotasFiscais().Add();
    nota.NFSe().Numero = "4" + std::to_string(nfse.NotasFiscais().Count());
    nota.NFSe().ChaveNFSe = chave;
    nota.SetXMLOriginal("<NFS-e><infNFSe versao=\"1.1\"><Id><nNFS-e>" + nota.NFSe().Numero +
                        "</nNFS-e></Id></infNFSe></NFS-e>");
  }
  Respostas({"<resultadoLote><cLote>PROTO9</cLote><sit>100</sit>"
             "<NFSe><chvAcessoNFSe>K2</chvAcessoNFSe><sit>217</sit></NFSe>"
             "<NFSe><chvAcessoNFSe></chvAcessoNFSe><sit>100</sit></NFSe>"
             "<NFSe><chvAcessoNFSe>K1</chvAcessoNFSe><sit>100</sit></NFSe></resultadoLote>"});
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(resultado) << servico.Msg();
  EXPECT_EQ(servico.Situacao(), "4");
  EXPECT_NE(nfse.NotasFiscais().Items(0).XMLNFSe.find("<nNFS-e>41</nNFS-e>"), std::string::npos)
      << nfse.NotasFiscais().Items(0).XMLNFSe;
  EXPECT_NE(nfse.NotasFiscais().Items(0).NomeArq.find("-nfse.xml"), std::string::npos);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(nfse.NotasFiscais().Items(i).XMLNFSe, "") << i;
}

// A batch the city refused is a failure carrying the city's messages, Infisc 1.1's as any other's
// (they once reached the log only, and the query answered success).
TEST_F(SituacaoLoteNFSe, TheMunicipalitysErrorsAreTheFailureInfiscElevensToo) {
  struct Caso {
    int municipio;
    const char* provedor;
    bool resultado;
  };
  for (const Caso c : {Caso{2401008, "Infisc-v11", false}, Caso{5103403, "Abacov2", false}}) {
    SCOPED_TRACE(c.provedor);
    Municipio(c.municipio, c.provedor);
    SitLoteSemTroca s{&nfse, nfse.NotasFiscais()};
    auto resposta = std::make_unique<TretSitLote>();
    resposta->InfSit.Situacao = "3";
    TMsgRetornoSitCollectionItem* m = resposta->InfSit.MsgRetorno.New();
    m->Codigo = "E1";
    m->Mensagem = "Falhou";
    m->Correcao = "Corrija";
    EXPECT_EQ(s.Avaliar(std::move(resposta)), c.resultado);
    EXPECT_EQ(s.Msg(), c.resultado ? "" : "Falhou\r\nCorrija\r\n");
    EXPECT_NE(s.aMsg().find("Código Erro : E1\r\nMensagem... : Falhou\r\nCorreção... : Corrija\r\nProvedor... : " +
                            std::string(c.provedor) + "\r\n"),
              std::string::npos)
        << s.aMsg();
  }
}

// ---- The batch query ------------------------------------------------------------------------------

const char* kEnvelopeConsLote =
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
    "<soapenv:Header/><soapenv:Body><ws:ConsultarLoteRpsRequest><nfseCabecMsg><![CDATA[%CabMsg%]]>"
    "</nfseCabecMsg><nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:ConsultarLoteRpsRequest>"
    "</soapenv:Body></soapenv:Envelope>";

class ConsultaLoteNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    orvo::testing::WriteFileBytes(dir / "Cidades.ini", std::string(kCidadesServicos) + kCidadesSitLote);
    provedor.SoapActionLinhas = "ConsLote=http://nfse.abrasf.org.br/ConsultarLoteRps\n";
    provedor.Secoes = std::string("[ConsLote]\nTexto1=") + kEnvelopeConsLote + "\n";
    servico.SetNumeroLote("7");
  }
  // Nota Carioca's provider file: ABRASF 1.00.
  void Abacov2Lote() { Municipio(5103403, "Abacov2"); }
  void NotaCarioca() {
    nfse.Configuracoes().Arquivos().SetPathSchemas(EsquemasAbrasf1SitLote().string());
    provedor.VersaoXML = "1.00";
    provedor.VersaoDados = provedor.VersaoAtrib = "1.00";
    provedor.NameSpaceXML = "http://www.abrasf.org.br/ABRASF/arquivos/";
    provedor.SchemasLinhas = "ServicoConLot=nfse.xsd\n";
    provedor.RetornoNFSe = "<CompNfse xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">%DadosNFSe%</CompNfse>";
    Municipio(3304557, "RJ");
  }
  void Nota(const std::string& numero) {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    n.NFSe().IdentificacaoRps.Numero = numero;
    n.NFSe().IdentificacaoRps.Serie = "ABC";
    n.NFSe().IdentificacaoRps.Tipo = trRPS;
  }
  void Responder(const std::string& resposta) {
    sefaz.ReplyScripted("/nfse", {[resposta](const RecordedRequest&) { return resposta; }});
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = servico.Executar(); });
  }

  TNFSeConsultarLoteRPS servico{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(ConsultaLoteNFSe, NotaCariocasBatchIsMergedAndSavedUnderTheBareProtocol) {
  Geral().Salvar = true;
  nfse.Configuracoes().Arquivos().Salvar = true;
  NotaCarioca();
  Nota("1");
  Nota("2");
  servico.SetProtocolo("2023.0045-7/1");
  Responder(foundation::LerArquivoInteiro((orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" /
                                           "exemplos-nota-carioca" / "ConsultarLoteRpsResposta.xml")
                                              .string()));
  sefaz.CheckRequests("/nfse", {sefaz.SchemaCheck("ConsultarLoteRpsEnvio", EsquemasAbrasf1SitLote() / "nfse.xsd")});
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(sefaz.Requests()[0].body.find("<Protocolo>2023.0045-7/1</Protocolo>"), std::string::npos);
  EXPECT_TRUE(resultado);
  EXPECT_EQ(servico.Situacao(), "4");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
  const std::pair<const char*, const char*> esperadas[] = {{"20", "AWA5-PGCP"}, {"21", "FJEA-TEJA"}};
  for (int i = 0; i < 2; ++i) {
    const NotaFiscal& n = nfse.NotasFiscais()[i];
    EXPECT_EQ(n.NFSe().Numero, esperadas[i].first);
    EXPECT_EQ(n.NFSe().CodigoVerificacao, esperadas[i].second);
    EXPECT_TRUE(fs::exists(n.NomeArq)) << n.NomeArq;
  }
  const fs::path salvos = nfse.Configuracoes().Arquivos().PathSalvar();
  EXPECT_TRUE(fs::exists(salvos / "2023004571-con-lot.xml"));
  EXPECT_TRUE(fs::exists(salvos / "2023004571-lista-nfse.xml"));
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

// The NFS-e a reply returns goes to the RPS of its own number: "B1" is not "A1" (numbers with
// letters compare as written), while "007" is RPS 7.
TEST_F(ConsultaLoteNFSe, AReturnedNoteGoesToTheRpsOfItsOwnNumber) {
  Abacov2Lote();
  const auto nfse_de = [](const std::string& numero, const std::string& rps) {
    return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
           "</Numero><CodigoVerificacao>CV</CodigoVerificacao><DataEmissao>2026-12-17T09:00:00</DataEmissao>"
           "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
           "</Numero><Serie>ABC</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
  };
  Nota("A1");
  Nota("B1");
  Nota("7");
  servico.SetProtocolo("55");
  Responder("<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Situacao>4</Situacao><ListaNfse>" +
            nfse_de("501", "B1") + nfse_de("502", "007") + "</ListaNfse></ConsultarLoteRpsResposta>");
  ASSERT_EQ(Executar(), "");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 3);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "");
  EXPECT_EQ(nfse.NotasFiscais()[1].NFSe().Numero, "501");
  EXPECT_EQ(nfse.NotasFiscais()[2].NFSe().Numero, "502");
}

// A batch query whose reply names the batch by another protocol than the one asked (CTA's names
// it by the city's number, its protocol) takes none of its notes and says which it named.
TEST_F(ConsultaLoteNFSe, AReplyOfAnotherProtocolTakesNothing) {
  Municipio(3548500, "CTA");
  Nota("1");
  servico.SetProtocolo("4411");
  const auto resposta = [](const std::string& lote) {
    return "<RetornoConsultaLote><Cabecalho><Sucesso>true</Sucesso><NumeroLote>" + lote +
           "</NumeroLote></Cabecalho><ListaNFSe><ConsultaNFSe><NumeroNFe>501</NumeroNFe><CodigoVerificacao>CV501"
           "</CodigoVerificacao><NumeroRPS>1</NumeroRPS><SerieRPS>ABC</SerieRPS></ConsultaNFSe></ListaNFSe>"
           "</RetornoConsultaLote>";
  };
  const std::string outro = "A resposta é sobre o protocolo 4499, não o protocolo 4411 consultado";
  Responder(resposta("4499"));
  ASSERT_EQ(Executar(), "");
  EXPECT_FALSE(resultado);
  EXPECT_EQ(servico.Msg(), outro + "\r\n\r\n");
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "");
  Responder(resposta("4411"));
  Executar();
  EXPECT_EQ(servico.Msg().find(outro), std::string::npos) << servico.Msg();
}

// A batch the municipality has not processed yet ("2") is merged as it comes and flagged for the
// caller, who asks again on the same client; each run answers for its own reply only.
TEST_F(ConsultaLoteNFSe, ABatchNotProcessedYetIsFlaggedForEachReplyOnItsOwn) {
  NotaCarioca();
  Nota("1");
  Nota("2");
  servico.SetProtocolo("2023.0045-7/1");
  const std::string publicada =
      foundation::LerArquivoInteiro((orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" /
                                     "exemplos-nota-carioca" / "ConsultarLoteRpsResposta.xml")
                                        .string());
  const size_t lista = publicada.find("<ListaNfse>");
  ASSERT_NE(lista, std::string::npos);
  const std::string nao_processado = publicada.substr(0, lista) + "<Situacao>2</Situacao>" + publicada.substr(lista);
  const std::string rejeicao =
      "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><ListaMensagemRetorno>"
      "<MensagemRetorno><Codigo>E4</Codigo><Mensagem>Lote inexistente</Mensagem><Correcao>Confira</Correcao>"
      "</MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>";
  struct Caso {
    const char* nome;
    std::string resposta;
    bool resultado, nao_processado;
    std::string situacao;
  };
  const std::vector<Caso> casos = {
      {"not processed", nao_processado, true, true, "2"},
      {"a rejection after it", rejeicao, false, false, "4"},
      {"not processed again", nao_processado, true, true, "2"},
      {"processed", publicada, true, false, "4"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Responder(c.resposta);
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(resultado, c.resultado) << servico.Msg();
    EXPECT_EQ(servico.LoteNaoProc(), c.nao_processado);
    EXPECT_EQ(servico.Situacao(), c.situacao);
    if (c.resultado) {
      EXPECT_NE(servico.aMsg().find("Situação...... : " + c.situacao + "\r\n"), std::string::npos) << servico.aMsg();
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Situacao, c.situacao);
        EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Numero, i == 0 ? "20" : "21");
      }
    }
  }
  EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
}

TEST_F(ConsultaLoteNFSe, ARejectionFailsAndLeavesTheListAsItWas) {
  Abacov2Lote();
  Nota("1");
  servico.SetProtocolo("55");
  Responder("<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>"
            "<MensagemRetorno><Codigo>E4</Codigo><Mensagem>Lote inexistente</Mensagem><Correcao>Confira</Correcao>"
            "</MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>");
  ASSERT_EQ(Executar(), "");
  EXPECT_FALSE(resultado);
  EXPECT_NE(servico.Msg().find("Lote inexistente"), std::string::npos) << servico.Msg();
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "");
}

// eGoverneISS, SigIss and iiBrasil tell success by returning the note from their own status
// ("Erro" false, "Resultado" 1, the note's information): a reply without any of it, no message
// either, is no success.
TEST_F(ConsultaLoteNFSe, ALayoutThatReturnsTheNoteSucceedsOnlyWithIt) {
  orvo::testing::WriteFileBytes(dir / "Cidades.ini",
                                std::string(kCidadesServicos) + kCidadesSitLote +
                                    "[3541406]\nProvedor=SigIss\nNome=Presidente Prudente\nUF=SP\n"
                                    "[4317004]\nProvedor=iiBrasilv2\nNome=Santa Maria\nUF=RS\n");
  const struct {
    int municipio;
    const char* provedor;
    const char* com_nota;
  } casos[] = {
      {3205002, "EgoverneISS",
       "<EmitirResponse><Erro>false</Erro><Numero>12</Numero><Autenticador>A1</Autenticador></EmitirResponse>"},
      {3541406, "SigIss", "<RetornoNota><Resultado>1</Resultado><Nota>12</Nota></RetornoNota>"},
      {4317004, "iiBrasilv2", "<InformacoesNfse><NumeroRps>1</NumeroRps><NumeroNfse>12</NumeroNfse></InformacoesNfse>"},
  };
  for (const auto& c : casos) {
    for (const std::string& resposta : {std::string("<ok/>"), std::string("<soap:Envelope xmlns:soap=\"") +
                                                                   kNsSoap11Servicos + "\"><soap:Body/></soap:Envelope>",
                                        std::string(c.com_nota)}) {
      SCOPED_TRACE(std::string(c.provedor) + ": " + resposta);
      nfse.NotasFiscais().Clear();
      Nota("1");
      Municipio(c.municipio, c.provedor);
      servico.SetProtocolo("55");
      Responder(resposta);
      const std::string erro = Executar();
      const bool com_nota = resposta == c.com_nota;
      EXPECT_EQ(resultado, com_nota) << erro << servico.Msg();
      if (!com_nota) {
        EXPECT_FALSE(erro.empty() && servico.Msg().empty());
      }
    }
  }
}

TEST_F(ConsultaLoteNFSe, WithoutATemplateOnlyIpmGoesOn) {
  provedor.Secoes.clear();
  Responder("<x/>");
  struct Caso {
    int municipio;
    const char* provedor;
    bool recusa;
  };
  for (const Caso c : {Caso{5103403, "Abacov2", true}, Caso{4202404, "IPM", false}}) {
    SCOPED_TRACE(c.provedor);
    Municipio(c.municipio, c.provedor);
    servico.SetProtocolo("55");
    const std::string erro = Executar();
    EXPECT_EQ(erro == "A funcionalidade [Consultar Lote] não foi disponibilizada pelo provedor: " +
                          std::string(c.provedor),
              c.recusa)
        << erro;
    EXPECT_EQ(nfse.Status(), stNFSeIdle);
  }
}

// DSF and São Paulo ask by their own layouts: DSF's header with the city's TOM code, São Paulo's
// signed header; each request checked against the provider's schema.
TEST_F(ConsultaLoteNFSe, OwnLayoutQueriesFollowTheProvidersSchemas) {
  struct Caso {
    const char* nome;
    int municipio;
    const char* provedor;
    std::string ns, versao, prefixo3, grupo, assinar, im, xsd, numero;
  };
  const fs::path esquemas = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers";
  const std::vector<Caso> casos = {
      {"DSF", 3509502, "IssDSF", "http://localhost:8080/WsNFe2/lote", "1", "ns1:", "ReqConsultaLote", "", "123456",
       // DSF too numbers the batch itself and answers that number as the protocol.
       "ISSDSF/ReqConsultaLote.xsd", "<CodCidade>6291</CodCidade><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
       "<Versao>1</Versao><NumeroLote>55</NumeroLote>"},
      {"São Paulo", 3550308, "SP", "http://www.prefeitura.sp.gov.br/nfe", "1.00", "", "PedidoConsultaLote",
       "ConsLote=1\n", "12345678", "ISSSaoPaulo/PedidoConsultaLote_v01.xsd",
       // São Paulo knows the batch by the number its receipt gave it (the protocol), not the shop's.
       "<CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente><NumeroLote>55</NumeroLote>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    provedor.NameSpaceXML = c.ns;
    provedor.VersaoXML = c.versao;
    provedor.VersaoDados = provedor.VersaoAtrib = "1";
    provedor.Prefixo3 = c.prefixo3;
    provedor.AssinarLinhas = c.assinar;
    provedor.SchemasLinhas = "ServicoConLot=" + fs::path(c.xsd).filename().string() + "\n";
    provedor.Secoes = std::string("[ConsLote]\nTexto1=") + kEnvelopeConsLote + "\nTagGrupo=" + c.grupo +
                      "\nDocElemento=" + c.grupo + "\n";
    Emitente().InscMun = c.im;
    Municipio(c.municipio, c.provedor);
    servico.SetProtocolo("55");
    Responder("<x/>");
    sefaz.CheckRequests("/nfse", {sefaz.SchemaCheck(c.grupo, esquemas / c.xsd)});
    ASSERT_EQ(Executar(), "");
    EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const std::string pedido = orvo::testing::TaxServiceStandIn::Payload(sefaz.Requests()[0], c.grupo);
    EXPECT_NE(pedido.find(c.numero), std::string::npos) << pedido;
    // A reply without NFS-e is no success.
    EXPECT_FALSE(resultado);
  }
}

class ConsLoteSemTroca : public TNFSeConsultarLoteRPS {
 public:
  using TNFSeConsultarLoteRPS::TNFSeConsultarLoteRPS;
  std::string Mensagem() {
    PrepararServico();
    DefinirDadosMsg();
    return FPDadosMsg;
  }
  std::string Carimbo() { return CarimboArquivo(); }
};

TEST_F(ConsultaLoteNFSe, ProviderShapesOfTheBatchQuery) {
  struct Caso {
    const char* nome;
    int municipio;
    const char* provedor;
    std::string contem, ausente;
    bool exato;  // contem is the whole message
  };
  provedor.DadosSenha = "<Senha>%Senha%</Senha>";
  provedor.SchemasLinhas = "ServicoConLot=nfse.xsd\n";
  const std::vector<Caso> casos = {
      {"AEG's credentials before the closing tag", 4300001, "AEG", "<Senha>segredo</Senha></ConsultarLoteRpsEnvio>", "",
       false},
      {"others carry none", 5103403, "Abacov2", "</Protocolo></ConsultarLoteRpsEnvio>", "<Senha>", false},
      {"NFSeBrasil's bare protocol", 3201209, "NFSeBrasil", "12.3-4", "", true},
      {"Tinus renames the root", 2408003, "Tinus", "<Arg", "ConsultarLoteRpsEnvio", false},
      {"Tinus in Ipojuca keeps it", 2607208, "Tinus", "<ConsultarLoteRpsEnvio", "<Arg", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Municipio(c.municipio, c.provedor);
    ConsLoteSemTroca s{&nfse, nfse.NotasFiscais()};
    s.SetProtocolo("12.3-4");
    std::string msg;
    ASSERT_EQ(ExceptionMessage([&] { msg = s.Mensagem(); }), "");
    if (c.exato) {
      EXPECT_EQ(msg, c.contem);
    } else {
      EXPECT_NE(msg.find(c.contem), std::string::npos) << msg;
    }
    if (!c.ausente.empty()) {
      EXPECT_EQ(msg.find(c.ausente), std::string::npos) << msg;
    }
    EXPECT_EQ(s.Carimbo(), "1234");
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
