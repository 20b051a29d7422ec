// The synchronous batch send and the NFS-e generation against the loopback stand-in acting as
// the municipality: requests checked there by schema and by xmlsec1, replies carrying the NFS-e
// or a protocol, and the limits refused before any request.
#include "nfse_legacy/servicos/pnfs_servico_enviar_sincrono.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "nfse_legacy/escrita/pnfs_escrita_test_support.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servicos_test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using namespace teste_servicos;
using orvo::testing::ExceptionMessage;
using orvo::testing::RecordedRequest;

const fs::path& EsquemasSincrono() {
  static const fs::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04";
  return pasta;
}

// The municipalities these tests add to the shared city list.
const char* kCidadesSincrono =
    "[3106200]\nProvedor=BHISS\nNome=Belo Horizonte\nUF=MG\n"
    "[3304557]\nProvedor=RJ\nNome=Rio de Janeiro\nUF=RJ\n"
    "[3302403]\nProvedor=iiBrasilv2\nNome=Macae\nUF=RJ\n"
    "[4300001]\nProvedor=AEG\nNome=Cidade AEG\nUF=RS\n"
    "[4300002]\nProvedor=Actcon\nNome=Cidade Actcon\nUF=RS\n"
    "[4300003]\nProvedor=Betha\nNome=Cidade Betha\nUF=RS\n"
    "[4300004]\nProvedor=Siat\nNome=Cidade Siat\nUF=RS\n"
    "[4300005]\nProvedor=Bethav2\nNome=Cidade Bethav2\nUF=RS\n"
    "[4300007]\nProvedor=Recife\nNome=Recife\nUF=PE\n"
    "[4300008]\nProvedor=NotaBlu\nNome=Cidade NotaBlu\nUF=SC\n"
    "[4300009]\nProvedor=SimplISSv2\nNome=Cidade SimplISS\nUF=SP\n"
    "[4300010]\nProvedor=Publica\nNome=Cidade Publica\nUF=SC\n";

// A request template of the ABRASF 2.01 WSDL for an operation.
std::string EnvelopeSincrono(const std::string& operacao) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"%NameSpace%\">"
         "<soapenv:Header/><soapenv:Body><ws:" + operacao + "Request><nfseCabecMsg><![CDATA[%CabMsg%]]></nfseCabecMsg>"
         "<nfseDadosMsg><![CDATA[%DadosMsg%]]></nfseDadosMsg></ws:" + operacao + "Request></soapenv:Body>"
         "</soapenv:Envelope>";
}

// One ABRASF 2.04 NFS-e for an RPS.
std::string NfseSincrono(const std::string& numero, const std::string& rps) {
  return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao><DataEmissao>2026-12-17T09:00:00</DataEmissao><ValoresNfse><BaseCalculo>100.00"
         "</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>2.00</ValorIss><ValorLiquidoNfse>100.00"
         "</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"D" +
         numero + "\"><Rps><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A1</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-17</DataEmissao>"
         "<Status>1</Status></Rps><Competencia>2026-12-17</Competencia></InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

std::string RespostaSincrono(const std::string& conteudo) {
  return "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + conteudo +
         "</EnviarLoteRpsSincronoResposta>";
}

std::string MensagemSincrono(const std::string& codigo) {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>Texto " + codigo +
         "</Mensagem><Correcao>Corrija " + codigo + "</Correcao></MensagemRetorno></ListaMensagemRetorno>";
}

std::string VerificarAssinaturaSincrono(const fs::path& pasta, const std::string& xml, const std::string& xpath) {
  static int n = 0;
  const fs::path arquivo = pasta / ("verificar-sinc-" + std::to_string(++n) + ".xml");
  orvo::testing::WriteFileBytes(arquivo, xml);
  const auto r = orvo::testing::RunCommand(
      "xmlsec1 --verify --id-attr:Id 'http://www.abrasf.org.br/nfse.xsd:InfDeclaracaoPrestacaoServico' "
      "--id-attr:Id 'http://www.abrasf.org.br/nfse.xsd:LoteRps' --node-xpath \"" +
          xpath + "\" --trusted-pem '" + (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" +
          arquivo.string() + "'",
      true);
  return r.status == 0 ? "" : r.output;
}

class SincronoNFSeTeste : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    orvo::testing::WriteFileBytes(dir / "Cidades.ini", std::string(kCidadesServicos) + kCidadesSincrono);
    nfse.Configuracoes().Arquivos().SetPathSchemas(EsquemasSincrono().string());
    provedor.SoapActionLinhas = "RecSincrono=http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono\n"
                                "Gerar=http://nfse.abrasf.org.br/GerarNfse\n";
    provedor.SchemasLinhas = "Validar=1\nServicoEnviarSincrono=nfse_v2-04.xsd\nServicoGerar=nfse_v2-04.xsd\n";
    provedor.Secoes = "[RecSincrono]\nTexto1=" + EnvelopeSincrono("RecepcionarLoteRpsSincrono") + "\n[Gerar]\nTexto1=" +
                      EnvelopeSincrono("GerarNfse") + "\n";
  }
  void Notas(int quantidade, bool assinar = true) {
    for (int i = 0; i < quantidade; ++i) {
      NotaFiscal& n = nfse.NotasFiscais().Add();
      teste::PreencherNotaCompletaAbrasf2(n.NFSe());
      n.NFSe().Servico.Valores.DescontoCondicionado = 0;
      n.NFSe().IntermediarioServico = TIdentificacaoIntermediarioServico();
      n.NFSe().IdentificacaoRps.Numero = std::to_string(101 + i);
      n.Assinar(assinar);
    }
  }
  // Every request goes through the checks before its scripted answer.
  void Municipalidade(const std::string& resposta, std::vector<orvo::testing::TaxServiceStandIn::RequestCheck> checks) {
    sefaz.ReplyScripted("/nfse", {[resposta](const RecordedRequest&) { return resposta; }});
    sefaz.CheckRequests("/nfse", std::move(checks));
  }
  std::string Pedido(const std::string& raiz) {
    const auto pedidos = sefaz.Requests();
    return pedidos.empty() ? std::string() : orvo::testing::TaxServiceStandIn::Payload(pedidos.back(), raiz);
  }
};

class EnviarSincronoNFSe : public SincronoNFSeTeste {
 protected:
  void SetUp() override {
    SincronoNFSeTeste::SetUp();
    provedor.AssinarLinhas = "RPS=1\nLote=1\nURI=1\n";
    servico.SetNumeroLote("1");
  }
  void Abrasf204() { Municipio(5103403, "Abacov2"); }
  void Municipalidade(const std::string& resposta) {
    SincronoNFSeTeste::Municipalidade(
        resposta, {sefaz.SchemaCheck("EnviarLoteRpsSincronoEnvio", EsquemasSincrono() / "nfse_v2-04.xsd"),
                   [this](const RecordedRequest& r) {
                     const std::string lote = orvo::testing::TaxServiceStandIn::Payload(r, "EnviarLoteRpsSincronoEnvio");
                     return VerificarAssinaturaSincrono(dir.path(), lote,
                                                        "(//*[local-name()='Rps']/*[local-name()='Signature'])[1]") +
                            VerificarAssinaturaSincrono(dir.path(), lote, "/*/*[local-name()='Signature']");
                   }});
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = servico.Executar(); });
  }

  TNFSeEnviarSincrono servico{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(EnviarSincronoNFSe, AReplyWithTheNfseFillsTheNotesAndSavesThem) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  Abrasf204();
  Notas(2);
  Municipalidade(RespostaSincrono("<NumeroLote>1</NumeroLote><Protocolo>88</Protocolo><ListaNfse>" +
                                  NfseSincrono("501", "101") + NfseSincrono("502", "102") + "</ListaNfse>"));
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_TRUE(resultado);
  EXPECT_TRUE(servico.NotaRetornada());
  const std::string pasta = foundation::PastaComBarra(nfse.Configuracoes().Arquivos().GetPathNFSe());
  for (int i = 0; i < 2; ++i) {
    const NotaFiscal& n = nfse.NotasFiscais()[i];
    const std::string numero = std::to_string(501 + i);
    EXPECT_EQ(n.NFSe().Numero, numero);
    EXPECT_EQ(n.NFSe().CodigoVerificacao, "CV" + numero);
    EXPECT_EQ(n.NomeArq, pasta + "11222333000181-5103403-" + numero + "-nfse.xml");
    EXPECT_TRUE(fs::exists(n.NomeArq));
  }
  EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

TEST_F(EnviarSincronoNFSe, AReceiptGivesEveryNoteItsProtocolAndFailsWithARejection) {
  struct Caso {
    const char* nome;
    std::string resposta;
    bool resultado;
    std::string msg;
  };
  const std::string recibo = "<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-17T10:11:12</DataRecebimento>"
                             "<Protocolo>88</Protocolo>";
  const std::vector<Caso> casos = {
      {"protocol only", RespostaSincrono(recibo), true, ""},
      {"acceptance mark only", RespostaSincrono(recibo + MensagemSincrono("L000")), true, ""},
      {"protocol and rejection", RespostaSincrono(recibo + MensagemSincrono("E10")), false,
       "Texto E10\r\nCorrija E10\r\n"},
      {"rejection without protocol", RespostaSincrono(MensagemSincrono("E10")), false, "Texto E10\r\nCorrija E10\r\n"},
      // A receipt of another batch is none of this send's: its protocol reaches no note.
      {"another batch",
       RespostaSincrono("<NumeroLote>9</NumeroLote><DataRecebimento>2026-12-17T10:11:12</DataRecebimento>"
                        "<Protocolo>88</Protocolo>"),
       false, "A resposta é sobre o lote 9, não o lote 1 enviado: o envio não foi confirmado\r\n\r\n"},
  };
  Abrasf204();
  Notas(2);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (int i = 0; i < 2; ++i) nfse.NotasFiscais()[i].NFSe().Protocolo.clear();
    Municipalidade(c.resposta);
    ASSERT_EQ(Executar(), "");
    EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
    EXPECT_EQ(resultado, c.resultado);
    EXPECT_FALSE(servico.NotaRetornada());
    EXPECT_EQ(servico.Msg(), c.msg);
    // The receipt's protocol is this send's but for the receipt of batch 9.
    const bool com_protocolo = c.resposta.find("<Protocolo>") != std::string::npos &&
                               c.resposta.find("<NumeroLote>9<") == std::string::npos;
    EXPECT_EQ(servico.Protocolo(), com_protocolo ? "88" : "");
    EXPECT_EQ(servico.NumeroLote(), "1");
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Protocolo, com_protocolo ? "88" : "");
      if (com_protocolo) {
        EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().dhRecebimento, rtl::EncodeDateTime(2026, 12, 17, 10, 11, 12, 0));
      }
    }
    if (com_protocolo) {
      EXPECT_EQ(servico.aMsg().rfind("Método........ : Enviar Lote - Síncrono\r\nNumero do Lote : 1\r\n", 0), 0u)
          << servico.aMsg();
    }
  }
}

TEST_F(EnviarSincronoNFSe, BatchesOutsideTheLimitsAreRefusedBeforeAnyRequest) {
  Abrasf204();
  Municipalidade(RespostaSincrono("<Protocolo>1</Protocolo>"));
  EXPECT_EQ(Executar(), "ERRO: Nenhum RPS adicionado ao Lote");
  for (int i = 0; i < 51; ++i) nfse.NotasFiscais().Add();
  EXPECT_EQ(Executar(), "ERRO: Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

TEST_F(EnviarSincronoNFSe, AProviderWithoutTheServiceRefusesIt) {
  provedor.Secoes.clear();
  Abrasf204();
  Notas(1);
  Municipalidade(RespostaSincrono("<Protocolo>1</Protocolo>"));
  EXPECT_EQ(Executar(), "A funcionalidade [Enviar Sincrono] não foi disponibilizada pelo provedor: Abacov2");
  EXPECT_TRUE(sefaz.Requests().empty());
}

class GerarNFSeTeste : public SincronoNFSeTeste {
 protected:
  void SetUp() override {
    SincronoNFSeTeste::SetUp();
    servico.SetNumeroLote("1");
    servico.SetNumeroRps("101");
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = servico.Executar(); });
  }

  TNFSeGerarNFSe servico{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(GerarNFSeTeste, TheNumberOfRpsIsCheckedBeforeAnyRequest) {
  struct Caso {
    int municipio;
    const char* provedor;
    int notas;
    std::string erro;
  };
  const std::vector<Caso> casos = {
      {4205407, "Ginfes", 0, "ERRO: Nenhum RPS adicionado ao componente"},
      {4205407, "Ginfes", 2, "ERRO: Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"},
      {3106200, "BHISS", 4, "ERRO: Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4"},
      {3303500, "Tiplanv2", 4, "ERRO: Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4"},
  };
  sefaz.ReplyScripted("/nfse", {[](const RecordedRequest&) { return std::string("<x/>"); }});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.provedor);
    nfse.NotasFiscais().Clear();
    Municipio(c.municipio, c.provedor);
    Notas(c.notas, false);
    EXPECT_EQ(Executar(), c.erro);
  }
  EXPECT_TRUE(sefaz.Requests().empty());
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

TEST_F(GerarNFSeTeste, ThreeRpsPassForTheThreeRpsProviders) {
  provedor.SchemasLinhas = "Validar=0\nServicoGerar=nfse_v2-04.xsd\n";
  // BHISS writes ABRASF 1.00's RPS.
  provedor.VersaoXML = "1.00";
  Municipio(3106200, "BHISS");
  Notas(3, false);
  sefaz.ReplyScripted("/nfse", {[](const RecordedRequest&) {
                        return std::string("<GerarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">") +
                               MensagemSincrono("E1") + "</GerarNfseResposta>";
                      }});
  ASSERT_EQ(Executar(), "");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_EQ(sefaz.Requests()[0].body.find("<QuantidadeRps>3</QuantidadeRps>") != std::string::npos, true)
      << sefaz.Requests()[0].body;
}

TEST_F(GerarNFSeTeste, AnAbrasfRequestFollowsTheSchemaAndTheReplyIsMerged) {
  nfse.Configuracoes().Arquivos().Salvar = true;
  provedor.AssinarLinhas = "RpsGerar=1\nURI=1\n";
  Municipio(5103403, "Abacov2");
  Notas(1);
  SincronoNFSeTeste::Municipalidade(
      "<GerarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>" + NfseSincrono("777", "101") +
          "</ListaNfse></GerarNfseResposta>",
      {sefaz.SchemaCheck("GerarNfseEnvio", EsquemasSincrono() / "nfse_v2-04.xsd"), [this](const RecordedRequest& r) {
         return VerificarAssinaturaSincrono(dir.path(), orvo::testing::TaxServiceStandIn::Payload(r, "GerarNfseEnvio"),
                                            "(//*[local-name()='Rps']/*[local-name()='Signature'])[1]");
       }});
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  EXPECT_TRUE(resultado);
  EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "777");
  EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().CodigoVerificacao, "CV777");
  EXPECT_NE(sefaz.Requests()[0].Header("SOAPAction").find("GerarNfse"), std::string::npos);
}

TEST_F(GerarNFSeTeste, GoianiaHasTheSignatureInsideTheRps) {
  provedor.AssinarLinhas = "LoteGerar=1\n";
  provedor.SchemasLinhas = "Validar=0\nServicoGerar=nfse_v2-04.xsd\n";
  Municipio(5208707, "Goiania");
  Notas(1, false);
  SincronoNFSeTeste::Municipalidade("<GerarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"/>", {});
  ASSERT_EQ(Executar(), "");
  const std::string pedido = Pedido("GerarNfseEnvio");
  ASSERT_FALSE(pedido.empty()) << (sefaz.Requests().empty() ? "" : sefaz.Requests()[0].body);
  const size_t declaracao = pedido.find("</InfDeclaracaoPrestacaoServico>");
  ASSERT_NE(declaracao, std::string::npos) << pedido;
  EXPECT_EQ(pedido.compare(declaracao + 32, 10, "<Signature"), 0) << pedido;
  const std::string fim = "</Signature></Rps></GerarNfseEnvio>";
  ASSERT_GE(pedido.size(), fim.size());
  EXPECT_EQ(pedido.substr(pedido.size() - fim.size()), fim);
  EXPECT_EQ(pedido.find("<Signature "), pedido.rfind("<Signature "));
  EXPECT_EQ(VerificarAssinaturaSincrono(dir.path(), pedido, "//*[local-name()='Signature']"), "");
}

TEST_F(GerarNFSeTeste, IiBrasilAppendsTheIntegrityOfTheCollectedRps) {
  Emitente().WebChaveAcesso = "chave-integridade";
  provedor.SchemasLinhas = "Validar=0\nServicoGerar=nfse_v2-04.xsd\n";
  Municipio(3302403, "iiBrasilv2");
  Notas(1, false);
  SincronoNFSeTeste::Municipalidade("<GerarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"/>", {});
  ASSERT_EQ(Executar(), "");
  const std::string pedido = Pedido("GerarNfseEnvio");
  const size_t inicio = pedido.find("<Rps>");
  const size_t integridade = pedido.find("<Integridade>");
  ASSERT_NE(inicio, std::string::npos) << pedido;
  ASSERT_NE(integridade, std::string::npos) << pedido;
  const std::string rps = pedido.substr(inicio, integridade - inicio);
  const std::string valor = nfse.GerarIntegridade(rps);
  EXPECT_EQ(servico.Integridade(), valor);
  EXPECT_EQ(pedido.compare(integridade, 13 + valor.size() + 14, "<Integridade>" + valor + "</Integridade>"), 0)
      << pedido.substr(integridade);
  EXPECT_EQ(valor.size(), 128u);
}

TEST_F(GerarNFSeTeste, CentiUsesTheHomologationOperationInTheTestEnvironment) {
  struct Caso {
    dfe::TOrvoTipoAmbiente ambiente;
    bool homologacao;
  };
  for (const Caso c : {Caso{dfe::TOrvoTipoAmbiente::taHomologacao, true}, Caso{dfe::TOrvoTipoAmbiente::taProducao, false}}) {
    SCOPED_TRACE(c.homologacao);
    sefaz.ClearRequests();
    nfse.NotasFiscais().Clear();
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    provedor.SchemasLinhas = "Validar=0\nServicoGerar=nfse_v2-04.xsd\n";
    Municipio(3170107, "Centi");
    Notas(1, false);
    SincronoNFSeTeste::Municipalidade("{}", {});
    const std::string erro = ExceptionMessage([&] { servico.Executar(); });
    SCOPED_TRACE(erro);
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const std::string acao = sefaz.Requests()[0].Header("SOAPAction");
    EXPECT_EQ(acao.find("GerarNfseHomologacao") != std::string::npos, c.homologacao) << acao;
    EXPECT_NE(acao.find("GerarNfse"), std::string::npos) << acao;
  }
}

TEST_F(GerarNFSeTeste, TheNotaCariocaReplyIsMergedIntoTheNoteThatSentIt) {
  provedor.VersaoXML = "1.00";
  provedor.VersaoDados = provedor.VersaoAtrib = "1.00";
  provedor.NameSpaceXML = "http://www.abrasf.org.br/ABRASF/arquivos/";
  provedor.SchemasLinhas = "Validar=0\nServicoGerar=nfse.xsd\n";
  provedor.RetornoNFSe = "<CompNfse xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">%DadosNFSe%</CompNfse>";
  Municipio(3304557, "RJ");
  NotaFiscal& n = nfse.NotasFiscais().Add();
  teste::PreencherNotaCompletaAbrasf2(n.NFSe());
  n.NFSe().IdentificacaoRps.Numero = "1";
  n.NFSe().IdentificacaoRps.Serie = "ABC";
  // The issuer the city's example names.
  n.NFSe().Prestador.Cnpj = "04642554000143";
  n.Assinar(false);
  const std::string resposta = foundation::LerArquivoInteiro(
      (orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSRio" / "exemplos-nota-carioca" /
       "GerarNfseResposta.xml")
          .string());
  SincronoNFSeTeste::Municipalidade(resposta, {});
  ASSERT_EQ(Executar(), "");
  ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
  EXPECT_TRUE(resultado);
  EXPECT_EQ(n.NFSe().Numero, "20");
  EXPECT_EQ(n.NFSe().CodigoVerificacao, "AWA5-PGCP");
}

// The message of a send, built without the exchange.
template <class TServico>
class SincronoSemTroca : public TServico {
 public:
  using TServico::TServico;
  std::string Mensagem() {
    this->PrepararServico();
    this->DefinirDadosMsg();
    return this->FPDadosMsg;
  }
};

// One provider's message shape: the note's RPS as given, the provider file's own settings.
struct CasoFormaSincrono {
  const char* nome;
  int municipio;
  const char* provedor;
  std::string rps;  // empty: the writer's
  std::string contem, ausente;
  std::string tag_elemento;  // the element tag after the prefix rule; empty: not checked
};

class FormaSincronoNFSe : public SincronoNFSeTeste {
 protected:
  template <class TServico>
  void Verificar(const std::vector<CasoFormaSincrono>& casos) {
    for (const CasoFormaSincrono& c : casos) {
      SCOPED_TRACE(c.nome);
      nfse.NotasFiscais().Clear();
      Municipio(c.municipio, c.provedor);
      NotaFiscal& n = nfse.NotasFiscais().Add();
      teste::PreencherNotaCompletaAbrasf2(n.NFSe());
      if (c.rps.empty())
        n.Assinar(false);
      else
        n.SetXMLOriginal(c.rps);
      SincronoSemTroca<TServico> s{&nfse, nfse.NotasFiscais()};
      s.SetNumeroLote("1");
      std::string msg;
      const std::string erro = ExceptionMessage([&] { msg = s.Mensagem(); });
      if (!c.tag_elemento.empty()) {
        EXPECT_EQ(s.TagElemento(), c.tag_elemento);
      }
      if (c.contem.empty()) continue;
      ASSERT_EQ(erro, "") << s.DadosMsg();
      EXPECT_NE(msg.find(c.contem), std::string::npos) << msg;
      if (!c.ausente.empty()) {
        EXPECT_EQ(msg.find(c.ausente), std::string::npos) << msg;
      }
    }
  }
};

TEST_F(FormaSincronoNFSe, ProviderShapesOfTheSynchronousBatch) {
  provedor.Prefixo3 = "";
  provedor.DadosSenha = "<Senha>%Senha%</Senha>";
  provedor.SchemasLinhas = "Validar=0\nServicoEnviarSincrono=nfse_v2-04.xsd\n";
  provedor.AssinarLinhas = "";
  const std::string rps = "<Rps><InfDeclaracaoPrestacaoServico Id=\"r1\"><x>1</x></InfDeclaracaoPrestacaoServico></Rps>";
  Verificar<TNFSeEnviarSincrono>({
      {"AEG's credentials before the closing tag", 4300001, "AEG", rps,
       "<Senha>segredo</Senha></EnviarLoteRpsSincronoEnvio>", "", ""},
      {"others carry none", 5103403, "Abacov2", rps, "</LoteRps></EnviarLoteRpsSincronoEnvio>", "<Senha>", ""},
      {"Actcon's asynchronous root", 4300002, "Actcon", rps, "<EnviarLoteRpsEnvio", "EnviarLoteRpsSincronoEnvio", ""},
  });
  provedor.Prefixo3 = "ns:";
  Verificar<TNFSeEnviarSincrono>({
      {"prefixed element", 5103403, "Abacov2", rps, "", "", "ns:LoteRps"},
      {"DSF's element", 3509502, "IssDSF", rps, "", "", "LoteRps"},
      {"Betha's element", 4300003, "Betha", rps, "", "", "LoteRps"},
      {"Siat's element", 4300004, "Siat", rps, "", "", "LoteRps"},
  });
}

TEST_F(FormaSincronoNFSe, ActconSignsTheRenamedBatch) {
  provedor.AssinarLinhas = "Lote=1\n";
  provedor.SchemasLinhas = "Validar=0\nServicoEnviarSincrono=nfse_v2-04.xsd\n";
  Municipio(4300002, "Actcon");
  NotaFiscal& n = nfse.NotasFiscais().Add();
  n.SetXMLOriginal("<Rps><InfDeclaracaoPrestacaoServico Id=\"r1\"><x>1</x></InfDeclaracaoPrestacaoServico></Rps>");
  SincronoSemTroca<TNFSeEnviarSincrono> s{&nfse, nfse.NotasFiscais()};
  s.SetNumeroLote("1");
  std::string msg;
  ASSERT_EQ(ExceptionMessage([&] { msg = s.Mensagem(); }), "");
  EXPECT_EQ(s.TagGrupo(), "EnviarLoteRpsEnvio");
  EXPECT_NE(msg.find("</Signature></EnviarLoteRpsEnvio>"), std::string::npos) << msg;
  EXPECT_EQ(msg.find("Sincrono"), std::string::npos) << msg;
}

TEST_F(FormaSincronoNFSe, AMessageOverTheSizeLimitIsRefused) {
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\nServicoEnviarSincrono=nfse_v2-04.xsd\n";
  Municipio(5103403, "Abacov2");
  NotaFiscal& n = nfse.NotasFiscais().Add();
  n.SetXMLOriginal("<Rps><InfDeclaracaoPrestacaoServico Id=\"r1\"><x>" + std::string(600000, 'a') +
                   "</x></InfDeclaracaoPrestacaoServico></Rps>");
  SincronoSemTroca<TNFSeEnviarSincrono> s{&nfse, nfse.NotasFiscais()};
  const std::string erro = ExceptionMessage([&] { s.Mensagem(); });
  EXPECT_EQ(erro.rfind("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 58", 0), 0u) << erro;
}

TEST_F(FormaSincronoNFSe, ProviderShapesOfTheGenerationMessage) {
  provedor.SchemasLinhas = "Validar=0\nServicoGerar=nfse.xsd\n";
  provedor.AssinarLinhas = "";
  provedor.Prefixo3 = "ns:";
  Verificar<TNFSeGerarNFSe>({
      {"prefixed element", 5103403, "Abacov2", "", "", "", "ns:Rps"},
      {"e-Governe's element", 3205002, "EgoverneISS", "", "", "", "Rps"},
  });
  provedor.Prefixo3 = "";
  provedor.NameSpaceXML = TNFSeEnderecosPadrao::Abrasf100;
  provedor.VersaoXML = "1.00";
  Verificar<TNFSeGerarNFSe>({
      {"Recife's schema and InfRps namespace", 4300007, "Recife",
       "<Rps><InfRps Id=\"r1\"><x>1</x></InfRps></Rps>", "<GerarNfseEnvio xmlns=\"http://nfse.recife.pe.gov.br/WSNacional/XSD/1/nfse_recife_v01.xsd\">",
       "<GerarNfseEnvio xmlns=\"http://www.abrasf.org.br", ""},
      {"Recife's InfRps", 4300007, "Recife", "<Rps><InfRps Id=\"r1\"><x>1</x></InfRps></Rps>", "<InfRps xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\" ",
       "", ""},
  });
  provedor.NameSpaceXML = kNsAbrasfServicos;
  provedor.VersaoXML = "2.00";
  Verificar<TNFSeGerarNFSe>({
      {"SimplISS's RPS namespace", 4300009, "SimplISSv2",
       "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><InfDeclaracaoPrestacaoServico Id=\"r1\"><x>1</x>"
       "</InfDeclaracaoPrestacaoServico></Rps>",
       "<Rps><InfDeclaracaoPrestacaoServico", "<Rps xmlns", ""},
  });
}

TEST_F(FormaSincronoNFSe, SomeProvidersSignTheGenerationInsideTheRps) {
  provedor.AssinarLinhas = "LoteGerar=1\n";
  provedor.SchemasLinhas = "Validar=0\nServicoGerar=nfse_v2-04.xsd\n";
  const std::string rps = "<Rps><InfDeclaracaoPrestacaoServico Id=\"r1\"><x>1</x></InfDeclaracaoPrestacaoServico></Rps>";
  Verificar<TNFSeGerarNFSe>({
      {"Publica", 4300010, "Publica", rps, "</Signature></Rps></GerarNfseEnvio>", "", ""},
      {"Bethav2", 4300005, "Bethav2", rps, "</Signature></Rps></GerarNfseEnvio>", "", ""},
      {"others after the RPS", 5103403, "Abacov2", rps, "</Rps><Signature", "", ""},
  });
}

TEST_F(FormaSincronoNFSe, OnlyIpmGoesOnWithoutAGenerationTemplate) {
  provedor.Secoes.clear();
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\n";
  struct Caso {
    int municipio;
    const char* provedor;
    bool recusa;
  };
  for (const Caso c : {Caso{4202404, "IPM", false}, Caso{5103403, "Abacov2", true}}) {
    SCOPED_TRACE(c.provedor);
    nfse.NotasFiscais().Clear();
    Municipio(c.municipio, c.provedor);
    nfse.NotasFiscais().Add().SetXMLOriginal(
        "<Rps><InfDeclaracaoPrestacaoServico><x>1</x></InfDeclaracaoPrestacaoServico></Rps>");
    SincronoSemTroca<TNFSeGerarNFSe> s{&nfse, nfse.NotasFiscais()};
    const std::string erro = ExceptionMessage([&] { s.Mensagem(); });
    EXPECT_EQ(erro.find("A funcionalidade [Gerar NFSe] não foi disponibilizada pelo provedor: ") == 0, c.recusa)
        << erro;
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
