// The batch send, generation and test send of the older NFS-e component against the loopback
// stand-in acting as the municipality: ABRASF 2.04 batches signed per RPS and per batch, checked
// there by schema and by xmlsec1, receipts answered in SOAP, limits refused before any request.
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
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

const fs::path& EsquemasLote() {
  static const fs::path pasta = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.04";
  return pasta;
}

// The receipt of a batch in ABRASF 2.04, escaped inside the WSDL's "outputXML".
std::string ReciboLote(const std::string& conteudo) {
  std::string escapado;
  for (const char c : "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + conteudo +
                          "</EnviarLoteRpsResposta>")
    escapado += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
  return "<ws:RecepcionarLoteRpsResponse xmlns:ws=\"http://nfse.abrasf.org.br\"><outputXML>" + escapado +
         "</outputXML></ws:RecepcionarLoteRpsResponse>";
}

std::string MensagemLote(const std::string& codigo) {
  return "<ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo + "</Codigo><Mensagem>Texto " + codigo +
         "</Mensagem><Correcao>Corrija " + codigo + "</Correcao></MensagemRetorno></ListaMensagemRetorno>";
}

// xmlsec1's verdict on one signature of a document, chosen by an XPath; the Id attributes of
// `elemento` are the reference targets.
std::string VerificarAssinaturaLote(const fs::path& pasta, const std::string& xml, const std::string& xpath,
                                    const std::string& elemento) {
  static int n = 0;
  const fs::path arquivo = pasta / ("verificar-" + std::to_string(++n) + ".xml");
  orvo::testing::WriteFileBytes(arquivo, xml);
  const auto r = orvo::testing::RunCommand(
      "xmlsec1 --verify --id-attr:Id 'http://www.abrasf.org.br/nfse.xsd:" + elemento + "' --node-xpath \"" + xpath +
          "\" --trusted-pem '" + (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" + arquivo.string() + "'",
      true);
  return r.status == 0 ? "" : r.output;
}

// Every RPS signature and the batch signature of a batch message.
std::string VerificarLote(const fs::path& pasta, const std::string& lote, int rps) {
  std::string erros;
  for (int i = 1; i <= rps; ++i)
    erros += VerificarAssinaturaLote(pasta, lote,
                                     "(//*[local-name()='Rps']/*[local-name()='Signature'])[" + std::to_string(i) + "]",
                                     "InfDeclaracaoPrestacaoServico");
  erros += VerificarAssinaturaLote(pasta, lote, "/*/*[local-name()='Signature']", "LoteRps");
  return erros;
}

class EnviarLoteNFSe : public ServicosNFSeTeste {
 protected:
  void SetUp() override {
    ServicosNFSeTeste::SetUp();
    nfse.Configuracoes().Arquivos().SetPathSchemas(EsquemasLote().string());
    provedor.AssinarLinhas = "RPS=1\nLote=1\nURI=1\n";
    provedor.SchemasLinhas = "Validar=1\n";
    servico.SetNumeroLote("1");
  }
  // Abacov2 writes the ABRASF 2.04 batch.
  void Abrasf204() { Municipio(5103403, "Abacov2"); }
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
  // The stand-in checks each request as the municipality does and answers with the receipt.
  void Municipalidade(const std::string& recibo) {
    sefaz.ReplyScripted("/nfse", {[recibo](const RecordedRequest&) { return recibo; }});
    sefaz.CheckRequests("/nfse", {sefaz.SchemaCheck("EnviarLoteRpsEnvio", EsquemasLote() / "nfse_v2-04.xsd"),
                                  [this](const RecordedRequest& r) {
                                    return VerificarLote(dir.path(), orvo::testing::TaxServiceStandIn::Payload(
                                                                         r, "EnviarLoteRpsEnvio"),
                                                         2);
                                  }});
  }
  std::string Executar() {
    return ExceptionMessage([&] { resultado = servico.Executar(); });
  }
  // The layouts' cities below, each provider's file unsigned and unchecked.
  void CidadesDosLeiautes();

  TNFSeEnviarLoteRPS servico{&nfse, nfse.NotasFiscais()};
  bool resultado = false;
};

TEST_F(EnviarLoteNFSe, ASignedBatchIsAcceptedAndTheReceiptReachesEveryNote) {
  nfse.Configuracoes().Geral().Salvar = true;
  Abrasf204();
  Notas(2);
  Municipalidade(ReciboLote("<NumeroLote>1</NumeroLote><DataRecebimento>2026-12-17T10:11:12</DataRecebimento>"
                            "<Protocolo>77</Protocolo>"));
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(sefaz.Findings().empty()) << ::testing::PrintToString(sefaz.Findings());
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_TRUE(resultado);
  EXPECT_EQ(servico.Protocolo(), "77");
  const rtl::TDateTime recebido = rtl::EncodeDateTime(2026, 12, 17, 10, 11, 12, 0);
  EXPECT_EQ(servico.DataRecebimento(), recebido);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Protocolo, "77");
    EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().dhRecebimento, recebido);
  }
  EXPECT_EQ(servico.aMsg(), "Método........ : Enviar Lote\r\nNumero do Lote : 1\r\nRecebimento... : " +
                                rtl::DateTimeToStr(recebido, rtl::BrazilianFormatSettings()) +
                                "\r\nProtocolo..... : 77\r\nProvedor...... : Abacov2\r\n");
  const std::string salvos = nfse.Configuracoes().Arquivos().PathSalvar();
  EXPECT_TRUE(fs::exists(fs::path(salvos) / "1-env-lot.xml"));
  EXPECT_TRUE(fs::exists(fs::path(salvos) / "1-rec.xml"));
}

TEST_F(EnviarLoteNFSe, BatchesOutsideTheLimitsAreRefusedBeforeAnyRequest) {
  Abrasf204();
  Municipalidade(ReciboLote("<Protocolo>1</Protocolo>"));
  EXPECT_EQ(Executar(), "ERRO: Nenhum RPS adicionado ao Lote");

  Notas(3, false);
  servico.SetqMaxRps(2);
  EXPECT_EQ(Executar(), "ERRO: Conjunto de RPS transmitidos (máximo de 2 RPS) excedido. Quantidade atual: 3");
  EXPECT_TRUE(sefaz.Requests().empty());

  // A message above 512,000 characters: its size in whole Kbytes.
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\n";
  Abrasf204();
  servico.SetqMaxRps(50);
  nfse.NotasFiscais()[0].NFSe().Servico.Discriminacao = std::string(600000, 'x');
  nfse.NotasFiscais()[0].Assinar(false);
  const std::string erro = Executar();
  const size_t tamanho = servico.DadosMsg().size();
  ASSERT_GT(tamanho, 512000u);
  EXPECT_EQ(erro, "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(tamanho / 1024) +
                      " Kbytes");
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST_F(EnviarLoteNFSe, AProviderWithoutTheServiceSendsNothing) {
  provedor.Envelope = "";
  provedor.AssinarLinhas = "";
  Abrasf204();
  Notas(1, false);
  Municipalidade(ReciboLote("<Protocolo>1</Protocolo>"));
  EXPECT_EQ(Executar(), "A funcionalidade [Enviar Lote] não foi disponibilizada pelo provedor: Abacov2");
  EXPECT_TRUE(sefaz.Requests().empty());
}

TEST_F(EnviarLoteNFSe, ThemaSendsSmallBatchesToItsLimitedOperation) {
  for (const int quantidade : {3, 4}) {
    SCOPED_TRACE(quantidade);
    sefaz.ClearRequests();
    nfse.NotasFiscais().Clear();
    provedor = TProvedorIniServicos();
    provedor.Url = sefaz.Url("/nfse");
    provedor.VersaoXML = "1.00";
    provedor.SoapAction = "http://thema/recepcionarLoteRps";
    provedor.Envelope = "<Envelope><recepcionarLoteRps>%DadosMsg%</recepcionarLoteRps></Envelope>";
    provedor.SchemasLinhas = "Validar=0\n";
    Municipio(4304606, "Thema");
    for (int i = 0; i < quantidade; ++i) {
      NotaFiscal& n = nfse.NotasFiscais().Add();
      teste::PreencherNotaCompleta(n.NFSe());
      n.Assinar(false);
    }
    Responder(EnvelopeResposta(ReciboLote("<Protocolo>5</Protocolo>")));
    ASSERT_EQ(Executar(), "");
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const RecordedRequest pedido = sefaz.Requests()[0];
    const std::string operacao = quantidade < 4 ? "recepcionarLoteRpsLimitado" : "recepcionarLoteRps";
    EXPECT_NE(pedido.body.find("<" + operacao + ">"), std::string::npos);
    EXPECT_NE(pedido.Header("SOAPAction").find("http://thema/" + operacao), std::string::npos);
    EXPECT_EQ(pedido.Header("SOAPAction").find("LimitadoLimitado"), std::string::npos);
  }
}

TEST_F(EnviarLoteNFSe, RejectionsAndInformativeCodes) {
  struct Caso {
    const char* nome;
    const char* nome_provedor;
    int municipio;
    std::string recibo;
    bool resultado;
    std::string msg;
  };
  const std::vector<Caso> casos = {
      {"rejected", "Abacov2", 5103403, MensagemLote("E160"), false, "Texto E160\r\nCorrija E160\r\n"},
      {"an L000 only, with a protocol", "Abacov2", 5103403, "<Protocolo>8</Protocolo>" + MensagemLote("L000"), true,
       ""},
      {"DBSeller, a protocol and an E10", "DBSeller", 4208203, "<Protocolo>8</Protocolo>" + MensagemLote("E10"),
       false, "Texto E10\r\nCorrija E10\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    provedor.AssinarLinhas = "";
    provedor.SchemasLinhas = "Validar=0\n";
    // DBSeller writes ABRASF 1.00's RPS: its provider file says so.
    provedor.VersaoXML = std::string(c.nome_provedor) == "DBSeller" ? "1.00" : "2.00";
    Municipio(c.municipio, c.nome_provedor);
    Notas(1, false);
    Responder(EnvelopeResposta(ReciboLote(c.recibo)));
    ASSERT_EQ(Executar(), "");
    EXPECT_EQ(resultado, c.resultado);
    EXPECT_EQ(servico.Msg(), c.msg);
    const bool com_protocolo = c.recibo.find("<Protocolo>") != std::string::npos;
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Protocolo, com_protocolo ? "8" : "");
  }
}

// A reply that is no answer of the city — nothing, a web server's page, a receipt cut short —
// never counts as a received batch: no protocol reaches the notes.
TEST_F(EnviarLoteNFSe, AReplyThatIsNoReceiptIsNoSuccess) {
  const std::string recibo = EnvelopeResposta(ReciboLote("<Protocolo>8</Protocolo>"));
  const struct {
    const char* nome;
    std::string resposta;
  } casos[] = {
      {"empty", ""},
      {"HTML page", "<html><body><h1>502 Bad Gateway</h1></body></html>"},
      {"cut short", recibo.substr(0, recibo.find("Protocolo"))},
      {"a protocol before a date that is none",
       EnvelopeResposta(ReciboLote("<Protocolo>8</Protocolo><DataRecebimento>2023-13-45T99:00:00</DataRecebimento>"))},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    provedor.AssinarLinhas = "";
    provedor.SchemasLinhas = "Validar=0\n";
    Abrasf204();
    Notas(1, false);
    Responder(c.resposta);
    const std::string erro = Executar();
    EXPECT_FALSE(resultado);
    EXPECT_FALSE(erro.empty() && servico.Msg().empty()) << "a failure says why";
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Protocolo, "");
  }
}

// The layouts whose replies have a reader of their own, each in a municipality of its provider.
constexpr const char* kCidadesDosLeiautes =
    "[4205407]\nProvedor=Ginfes\nNome=Florianopolis\nUF=SC\n"
    "[3509502]\nProvedor=IssDSF\nNome=Campinas\nUF=SP\n"
    "[1500800]\nProvedor=Siat\nNome=Ananindeua\nUF=PA\n"
    "[3201308]\nProvedor=EL\nNome=Cariacica\nUF=ES\n"
    "[3147105]\nProvedor=Equiplano\nNome=Para de Minas\nUF=MG\n"
    "[4305108]\nProvedor=Infisc\nNome=Caxias do Sul\nUF=RS\n"
    "[4314902]\nProvedor=Infisc-v11\nNome=Porto Alegre\nUF=RS\n"
    "[3205309]\nProvedor=Smarapd\nNome=Vitoria\nUF=ES\n"
    "[3541406]\nProvedor=SigIss\nNome=Presidente Prudente\nUF=SP\n"
    "[3550605]\nProvedor=CONAM\nNome=Sao Roque\nUF=SP\n"
    "[3503208]\nProvedor=AssessorPublico\nNome=Araraquara\nUF=SP\n"
    "[2611606]\nProvedor=WEBFISCO\nNome=Recife\nUF=PE\n"
    "[3526704]\nProvedor=Lencois\nNome=Lencois Paulista\nUF=SP\n"
    "[3530706]\nProvedor=GeisWeb\nNome=Mogi Guacu\nUF=SP\n"
    "[3205002]\nProvedor=EgoverneISS\nNome=Serra\nUF=ES\n"
    "[3550308]\nProvedor=SP\nNome=Sao Paulo\nUF=SP\n"
    "[4202404]\nProvedor=NotaBlu\nNome=Blumenau\nUF=SC\n";

// The city list of the layouts above, their providers' files unsigned and unchecked, the message in
// the Body; each writes its own layout's RPS, which its provider file's version names.
void EnviarLoteNFSe::CidadesDosLeiautes() {
  orvo::testing::WriteFileBytes(dir / "Cidades.ini", kCidadesDosLeiautes);
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\n";
  provedor.GrupoMsg = "Body";
  provedor.VersaoXML = "1.00";
}

// A well-formed reply holding no receipt, an HTML page or a cut reply, to the batch send of every
// layout with a reader of its own: never a success, and never a failure without its cause — the
// reader's error or "no receipt, situation or note", with the start of what came back.
TEST_F(EnviarLoteNFSe, AReplyWithoutAReceiptFailsWithItsCauseOnEveryLayout) {
  CidadesDosLeiautes();
  std::istringstream cidades(kCidadesDosLeiautes);
  for (std::string linha, codigo; std::getline(cidades, linha);) {
    if (linha.starts_with("[")) codigo = linha.substr(1, 7);
    if (!linha.starts_with("Provedor=")) continue;
    const std::string nome = linha.substr(9);
    // WebFisco's login is two whole numbers.
    Emitente().WebUser = nome == "WEBFISCO" ? "1234" : "usuario";
    Emitente().WebSenha = nome == "WEBFISCO" ? "5678" : "segredo";
    for (const std::string& resposta : {EnvelopeResposta("<ok/>"), std::string("<html><body>502</body></html>"),
                                        EnvelopeResposta("<Resposta><Protocolo>8</Protocolo>").substr(0, 70)}) {
      SCOPED_TRACE(nome + ": " + resposta);
      nfse.NotasFiscais().Clear();
      Municipio(std::stoi(codigo), nome);
      Notas(1, false);
      sefaz.ClearRequests();
      Responder(resposta);
      const std::string erro = Executar();
      EXPECT_FALSE(resultado);
      ASSERT_FALSE(sefaz.Requests().empty()) << erro;
      const std::string motivo = erro.empty() ? servico.Msg() : erro;
      EXPECT_TRUE(motivo.starts_with("Nenhum retorno reconhecido na resposta do webservice")) << motivo;
      EXPECT_NE(motivo.find(resposta.substr(0, 20)), std::string::npos) << motivo;
      EXPECT_EQ(servico.Protocolo(), "");
    }
  }
}

// A receipt is this batch's only when it names the batch sent (22) where its layout gives the
// number back, and carries the protocol: one of another batch, or a receipt time without the
// protocol, is a failure naming why, its protocol and time taken by no note. DSF's and Infisc's
// receipts name the batch by the city's own number, which is their protocol.
TEST_F(EnviarLoteNFSe, AReceiptOfAnotherBatchOrWithoutItsProtocolIsNoSuccess) {
  CidadesDosLeiautes();
  const std::string outro = "A resposta é sobre o lote 99, não o lote 22 enviado: o envio não foi confirmado";
  const std::string sem_protocolo = "A resposta ao lote 22 não traz o protocolo do recebimento: o envio não foi confirmado";
  const auto abrasf = [](const std::string& lote, const std::string& protocolo) {
    return "<EnviarLoteRpsResposta><NumeroLote>" + lote + "</NumeroLote><DataRecebimento>2026-12-17T10:11:12"
           "</DataRecebimento>" + (protocolo.empty() ? "" : "<Protocolo>" + protocolo + "</Protocolo>") +
           "</EnviarLoteRpsResposta>";
  };
  const auto equiplano = [](const std::string& lote) {
    return "<esRecepcionarLoteRpsResposta><nrLote>" + lote + "</nrLote><nrProtocolo>4411</nrProtocolo>"
           "<dtRecebimento>2026-12-17T10:11:12</dtRecebimento></esRecepcionarLoteRpsResposta>";
  };
  const auto el = [](const std::string& lote) {
    return "<return><dataRecebimento>2026-12-17T10:11:12</dataRecebimento><numeroLote>" + lote +
           "</numeroLote><numeroProtocolo>4411</numeroProtocolo></return>";
  };
  const struct {
    const char* nome;
    int municipio;
    const char* provedor;
    std::string recibo;
    std::string protocolo;  // the protocol taken; empty: the send failed with `erro`
    std::string erro;
  } casos[] = {
      {"ABRASF, the batch sent", 4205407, "Ginfes", abrasf("22", "4411"), "4411", ""},
      {"ABRASF, the batch sent with leading zeros", 4205407, "Ginfes", abrasf("0022", "4411"), "4411", ""},
      {"ABRASF, another batch", 4205407, "Ginfes", abrasf("99", "4411"), "", outro},
      {"ABRASF, no protocol", 4205407, "Ginfes", abrasf("22", ""), "", sem_protocolo},
      {"Equiplano, the batch sent", 3147105, "Equiplano", equiplano("22"), "4411", ""},
      {"Equiplano, another batch", 3147105, "Equiplano", equiplano("99"), "", outro},
      {"EL, another batch", 3201308, "EL", el("99"), "", outro},
      {"DSF, the city's number", 3509502, "IssDSF",
       "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><NumeroLote>4411</NumeroLote>"
       "<DataEnvioLote>2026-12-17T10:11:12</DataEnvioLote></Cabecalho></RetornoEnvioLoteRPS>",
       "4411", ""},
      {"Infisc, the city's number", 4305108, "Infisc",
       "<confirmaLote><sit>100</sit><cLote>4411</cLote><dhRecbto>2026-12-17T10:11:12</dhRecbto></confirmaLote>", "4411",
       ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    nfse.NotasFiscais().Clear();
    Municipio(c.municipio, c.provedor);
    Notas(1, false);
    servico.SetNumeroLote("22");
    Responder(EnvelopeResposta(c.recibo));
    const std::string erro = Executar();
    EXPECT_EQ(resultado, c.erro.empty()) << erro << servico.Msg();
    EXPECT_EQ(servico.Protocolo(), c.protocolo);
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Protocolo, c.protocolo);
    if (c.erro.empty()) continue;
    EXPECT_EQ(servico.Msg(), c.erro + "\r\n\r\n");
    EXPECT_EQ(servico.NumeroLote(), "22");
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().dhRecebimento, 0);
  }
}

// Assessor Público answers an accepted batch with its protocol, a number, in "Mensagem": any other
// text there is no protocol, and the send fails showing the reply, never a success without one.
TEST_F(EnviarLoteNFSe, AssessorPublicosMessageIsTheProtocolOnlyWhenItIsANumber) {
  CidadesDosLeiautes();
  const struct {
    const char* mensagem;
    bool aceito;
  } casos[] = {{"981", true}, {"abc", false}, {"0", false}, {"Lote 7 em processamento", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    nfse.NotasFiscais().Clear();
    Municipio(3503208, "AssessorPublico");
    Notas(1, false);
    const std::string resposta = EnvelopeResposta(std::string("<Mensagem>") + c.mensagem + "</Mensagem>");
    Responder(resposta);
    const std::string erro = Executar();
    EXPECT_EQ(resultado, c.aceito) << erro << servico.Msg();
    EXPECT_EQ(servico.Protocolo(), c.aceito ? c.mensagem : "");
    if (c.aceito) continue;
    const std::string motivo = erro.empty() ? servico.Msg() : erro;
    EXPECT_TRUE(motivo.starts_with("Nenhum retorno reconhecido na resposta do webservice")) << motivo;
    EXPECT_NE(motivo.find(c.mensagem), std::string::npos) << motivo;
  }
}

// A refusal's own code is kept for the caller's answer, beside its text.
TEST_F(EnviarLoteNFSe, ARefusalKeepsTheCitysCode) {
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\n";
  Abrasf204();
  Notas(1, false);
  Responder(EnvelopeResposta(ReciboLote(MensagemLote("E160"))));
  ASSERT_EQ(Executar(), "");
  EXPECT_FALSE(resultado);
  EXPECT_EQ(servico.CodigoMsg(), "E160");
  EXPECT_EQ(servico.Msg(), "Texto E160\r\nCorrija E160\r\n");
  // The next exchange's reply has no code: none is kept from before.
  Responder(EnvelopeResposta(ReciboLote("<Protocolo>9</Protocolo>")));
  ASSERT_EQ(Executar(), "");
  EXPECT_TRUE(resultado);
  EXPECT_EQ(servico.CodigoMsg(), "");
}

// The generator signs and saves the batch as the send would, and sends nothing.
TEST_F(EnviarLoteNFSe, TheGeneratorSignsBeforeTheSynchronousRenameAndSendsNothing) {
  TNFSeGerarLoteRPS gerador{&nfse, nfse.NotasFiscais()};
  gerador.SetNumeroLote("33");
  gerador.SetSincrono(true);
  nfse.Configuracoes().Geral().Salvar = true;
  Abrasf204();
  Notas(2);
  bool gerou = false;
  ASSERT_EQ(ExceptionMessage([&] { gerou = gerador.Executar(); }), "");
  EXPECT_TRUE(gerou);
  EXPECT_TRUE(sefaz.Requests().empty());
  const std::string& lote = gerador.DadosMsg();
  EXPECT_EQ(lote.rfind("<EnviarLoteRpsSincronoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">", 0), 0u)
      << lote.substr(0, 120);
  EXPECT_EQ(VerificarLote(dir.path(), lote, 2), "");
  // The check sees a changed RPS.
  std::string alterado = lote;
  alterado.replace(alterado.find("<Numero>102</Numero>"), 20, "<Numero>109</Numero>");
  EXPECT_NE(VerificarLote(dir.path(), alterado, 2), "");
  const std::string nome = foundation::PastaComBarra(nfse.Configuracoes().Arquivos().PathSalvar()) + "33-lot-rps.xml";
  EXPECT_EQ(nfse.NotasFiscais()[0].NomeArq, nome);
  EXPECT_TRUE(fs::exists(nome));
  EXPECT_EQ(nfse.Status(), stNFSeIdle);

  // A failing run leaves the component idle too.
  nfse.NotasFiscais().Clear();
  EXPECT_EQ(ExceptionMessage([&] { gerador.Executar(); }), "ERRO: Nenhum RPS adicionado ao Lote");
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
}

// The shapes some providers give the whole batch message.
TEST_F(EnviarLoteNFSe, ProviderShapesOfTheBatchMessage) {
  struct Caso {
    const char* nome_provedor;
    int municipio;
    std::string versao, dados_senha, presente, ausente;
    std::string rps;  // the note's RPS as loaded; empty: the one its writer makes
  };
  const std::vector<Caso> casos = {
      // ISSNet takes the credential block inside the message, before its closing tag.
      {"ISSNet", 5208608, "1.00", "<Senha>%Senha%</Senha>", "<Senha>segredo</Senha></EnviarLoteRpsEnvio>", "", ""},
      // São Paulo's RPS keep their empty namespace; the others lose it.
      {"SP", 3550308, "1.00", "", "<RPS xmlns=\"\"><ChaveRPS>", "",
       "<RPS><ChaveRPS><NumeroRPS>1</NumeroRPS></ChaveRPS></RPS>"},
      {"Abacov2", 5103403, "2.00", "", "<EnviarLoteRpsEnvio", " xmlns=\"\"",
       "<Rps><InfDeclaracaoPrestacaoServico><x xmlns=\"\">1</x></InfDeclaracaoPrestacaoServico></Rps>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome_provedor);
    sefaz.ClearRequests();
    nfse.NotasFiscais().Clear();
    provedor.VersaoXML = c.versao;
    provedor.DadosSenha = c.dados_senha;
    provedor.AssinarLinhas = "";
    provedor.SchemasLinhas = "Validar=0\n";
    provedor.Envelope = "<Envelope><Body>%DadosMsg%</Body></Envelope>";
    Municipio(c.municipio, c.nome_provedor);
    NotaFiscal& n = nfse.NotasFiscais().Add();
    teste::PreencherNotaCompleta(n.NFSe());
    if (c.rps.empty())
      n.Assinar(false);
    else
      n.SetXMLOriginal(c.rps);
    Responder(EnvelopeResposta("<x/>"));
    ASSERT_EQ(Executar(), "");
    ASSERT_EQ(sefaz.Requests().size(), 1u);
    const std::string corpo = sefaz.Requests()[0].body;
    EXPECT_NE(corpo.find(c.presente), std::string::npos) << corpo.substr(0, 600);
    if (!c.ausente.empty()) {
      EXPECT_EQ(corpo.find(c.ausente), std::string::npos) << corpo.substr(0, 600);
    }
  }
}

// EL takes the batch as escaped text after the issuer and the session the caller opened.
TEST_F(EnviarLoteNFSe, ElSendsTheBatchAsTextInsideItsSession) {
  provedor.VersaoXML = "1.00";
  provedor.AssinarLinhas = "";
  provedor.SchemasLinhas = "Validar=0\n";
  provedor.Envelope = "<Envelope><Body>%DadosMsg%</Body></Envelope>";
  Municipio(3201308, "EL");
  for (int i = 0; i < 2; ++i) {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    teste::PreencherNotaCompleta(n.NFSe());
    n.NFSe().IdentificacaoRps.Numero = std::to_string(7 + i);
    n.Assinar(false);
  }
  servico.SetHashIdent("HASH9");
  Responder(EnvelopeResposta("<x/>"));
  ASSERT_EQ(Executar(), "");
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  const std::string corpo = sefaz.Requests()[0].body;
  const std::string inicio = "<identificacaoPrestador>11222333000181</identificacaoPrestador>"
                             "<hashIdentificador>HASH9</hashIdentificador><arquivo>";
  const size_t a = corpo.find(inicio);
  ASSERT_NE(a, std::string::npos) << corpo;
  const size_t b = corpo.find("</arquivo>", a);
  ASSERT_NE(b, std::string::npos);
  const std::string arquivo = corpo.substr(a + inicio.size(), b - a - inicio.size());
  EXPECT_EQ(arquivo.find('<'), std::string::npos);
  const std::string lote = foundation::DecodificarTextoXml(arquivo);
  EXPECT_EQ(lote.find("<?xml"), std::string::npos);
  EXPECT_EQ(teste::XmlMalFormado(lote), "") << lote.substr(0, 200);
  EXPECT_EQ(servico.Protocolo(), "");
}

// The test send has its own limit and takes only the provider's test envelope.
TEST_F(EnviarLoteNFSe, TheTestSendHasItsOwnLimitAndEnvelope) {
  TNFSeTesteEnvioLoteRPS teste{&nfse, nfse.NotasFiscais()};
  provedor.SoapActionTeste = "http://nfse.abrasf.org.br/TesteEnvioLoteRps";
  provedor.EnvelopeTeste = kEnvelopeSoap11Servicos;
  provedor.SchemasLinhas = "Validar=0\n";
  provedor.AssinarLinhas = "";
  Abrasf204();
  Notas(51, false);
  Municipalidade(ReciboLote("<Protocolo>1</Protocolo>"));
  EXPECT_EQ(ExceptionMessage([&] { teste.Executar(); }),
            "ERRO: Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
  // Only São Paulo's and Blumenau's provider files give a test envelope.
  nfse.NotasFiscais().Clear();
  Notas(1, false);
  EXPECT_EQ(ExceptionMessage([&] { teste.Executar(); }),
            "A funcionalidade [Enviar Lote] não foi disponibilizada pelo provedor: Abacov2");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// The receipt step alone, for the providers whose receipt lists the NFS-e keys by position.
class TNFSeEnviarLoteRecibo : public TNFSeEnviarLoteRPS {
 public:
  using TNFSeEnviarLoteRPS::TNFSeEnviarLoteRPS;
  bool Ler(const std::string& resposta) {
    FProvedor = FPConfiguracoesNFSe->Geral().Provedor();
    FPLayout = LayNfseRecepcaoLote;
    FPRetornoWS = resposta;
    return TratarResposta();
  }
};

// A key list shorter than the batch updates the first notes and leaves the others as they were.
TEST_F(EnviarLoteNFSe, AShortKeyListLeavesTheRemainingNotesUnchanged) {
  struct Caso {
    const char* nome_provedor;
    int municipio;
    std::string resposta;
  };
  const std::vector<Caso> casos = {
      {"SP", 3550308,
       "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>9</NumeroLote>"
       "<DataEnvioLote>2026-12-17T10:00:00</DataEnvioLote></InformacoesLote></Cabecalho><ChaveNFeRPS><ChaveNFe>"
       "<NumeroNFe>900</NumeroNFe><CodigoVerificacao>CV9</CodigoVerificacao></ChaveNFe></ChaveNFeRPS>"
       "</RetornoEnvioLoteRPS>"},
      {"CTA", 3548500,
       "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><NumeroLote>9</NumeroLote>"
       "<DataEnvioLote>2026-12-17T10:00:00</DataEnvioLote></Cabecalho><ChaveNFSeRPS><NumeroNFe>900</NumeroNFe>"
       "<CodigoVerificacao>CV9</CodigoVerificacao><NumeroRPS>1</NumeroRPS></ChaveNFSeRPS></RetornoEnvioLoteRPS>"},
      {"IPM", 4202404,
       "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>900</numero_nfse>"
       "<cod_verificador_autenticidade>CV9</cod_verificador_autenticidade><data_nfse>17/12/2026</data_nfse>"
       "<hora_nfse>10:00:00</hora_nfse><link_nfse>https://l</link_nfse></retorno>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome_provedor);
    nfse.NotasFiscais().Clear();
    Municipio(c.municipio, c.nome_provedor);
    nfse.NotasFiscais().Add();
    nfse.NotasFiscais().Add();
    TNFSeEnviarLoteRecibo recibo{&nfse, nfse.NotasFiscais()};
    EXPECT_TRUE(recibo.Ler(EnvelopeResposta(c.resposta)));
    EXPECT_EQ(nfse.NotasFiscais()[0].NFSe().Numero, "900");
    EXPECT_EQ(nfse.NotasFiscais()[1].NFSe().Numero, "");
    EXPECT_FALSE(nfse.NotasFiscais()[1].NFSe().Protocolo.empty());
  }
  // São Paulo's own mark decides, whatever else came back.
  Municipio(3550308, "SP");
  TNFSeEnviarLoteRecibo recibo{&nfse, nfse.NotasFiscais()};
  EXPECT_FALSE(recibo.Ler(EnvelopeResposta(
      "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>false</Sucesso><InformacoesLote><NumeroLote>9</NumeroLote>"
      "</InformacoesLote></Cabecalho></RetornoEnvioLoteRPS>")));
}

// Governa answers each RPS it accepted with its note's number and code: a note takes the key naming
// its RPS (never the key at its position, another RPS's), and the send succeeds only when a note of
// the list got its number.
TEST_F(EnviarLoteNFSe, GovernaNotesTakeTheKeyOfTheirOwnRps) {
  const auto ret = [](const std::string& rps, const std::string& flag, const std::string& numero) {
    return "<tcInfRetRps><tsNumRps>" + rps + "</tsNumRps><tsNumNot>" + numero + "</tsNumNot><tsCodVer>CV" + numero +
           "</tsCodVer><tsFlgRet>" + flag + "</tsFlgRet><tsDesOco>RPS convertido</tsDesOco></tcInfRetRps>";
  };
  const auto resposta = [](const std::string& retornos) {
    return "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt><tsDesOco>OK!</tsDesOco></tcValidaLoteRps>"
           "<tcRetRps>" + retornos + "</tcRetRps></tcRetornoLoteRps>";
  };
  const struct {
    const char* caso;
    std::string resposta;
    bool resultado;
    const char* numeros[2];  // the notes of RPS 41 and 42 after the reply
  } casos[] = {
      {"the second RPS's note", resposta(ret("42", "V", "900")), true, {"", "900"}},
      {"both, in another order", resposta(ret("42", "V", "901") + ret("41", "V", "900")), true, {"900", "901"}},
      {"another RPS's note", resposta(ret("77", "V", "900")), false, {"", ""}},
      {"no note number", resposta(ret("41", "V", "")), false, {"", ""}},
      {"refused", resposta(ret("41", "E", "")), false, {"", ""}},
      {"no entry", resposta(""), false, {"", ""}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Municipio(4108304, "Governa");
    nfse.NotasFiscais().Clear();
    nfse.NotasFiscais().Add().NFSe().IdentificacaoRps.Numero = "41";
    nfse.NotasFiscais().Add().NFSe().IdentificacaoRps.Numero = "42";
    TNFSeEnviarLoteRecibo recibo{&nfse, nfse.NotasFiscais()};
    EXPECT_EQ(recibo.Ler(EnvelopeResposta(c.resposta)), c.resultado);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Numero, c.numeros[i]) << i;
      // Only a note the city numbered is kept, as Governa's note of its number and RPS.
      const std::string& guardada = nfse.NotasFiscais()[i].XMLNFSe;
      EXPECT_EQ(guardada.empty(), *c.numeros[i] == '\0') << i << guardada;
      EXPECT_EQ(nfse.NotasFiscais()[i].NomeArq.empty(), *c.numeros[i] == '\0') << i;
      if (*c.numeros[i] != '\0') {
        EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().CodigoVerificacao, std::string("CV") + c.numeros[i]);
        EXPECT_NE(guardada.find(std::string("<Nfse><NumNot>") + c.numeros[i] + "</NumNot><NumRps>" +
                                (i == 0 ? "41" : "42") + "</NumRps><CodVer>CV" + c.numeros[i] + "</CodVer>"),
                  std::string::npos)
            << guardada;
      }
    }
  }
}

// The note Governa's send keeps is the note sent with the city's number and code, in the shape
// Governa's note reader takes: read back, it gives the data sent (the amounts in the layout's
// comma), and the issuer's access key is nowhere in it.
TEST_F(EnviarLoteNFSe, AGovernaNoteKeptReadsBackWithTheDataSent) {
  Municipio(4108304, "Governa");
  nfse.NotasFiscais().Clear();
  TNFSe& n = nfse.NotasFiscais().Add().NFSe();
  n.IdentificacaoRps.Numero = "41";
  n.Prestador.ChaveAcesso = "chave-secreta-0123456789abcdef";
  n.Prestador.Cnpj = "11222333000181";
  n.Prestador.InscricaoMunicipal = "987654";
  n.PrestadorServico.RazaoSocial = "Loja & Cia";
  n.Tomador.RazaoSocial = "Cliente <Teste>";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Servico.Discriminacao = "Suporte tecnico";
  n.Servico.Valores.ValorServicos = 1234.5;
  n.Servico.Valores.ValorPis = 1.25;
  n.DataEmissao = rtl::EncodeDateTime(2027, 3, 5, 10, 0, 0, 0);
  TItemServicoCollectionItem& item = *n.Servico.ItemServico.Add();
  item.Descricao = "Suporte tecnico";
  item.Quantidade = 2;
  item.ValorUnitario = 617.25;
  TNFSeEnviarLoteRecibo recibo{&nfse, nfse.NotasFiscais()};
  ASSERT_TRUE(recibo.Ler(EnvelopeResposta(
      "<tcRetornoLoteRps><tcRetRps><tcInfRetRps><tsNumRps>41</tsNumRps><tsNumNot>900</tsNumNot><tsCodVer>CV900"
      "</tsCodVer><tsFlgRet>V</tsFlgRet><tsDesOco>RPS convertido</tsDesOco></tcInfRetRps></tcRetRps>"
      "</tcRetornoLoteRps>")));
  const std::string guardada = nfse.NotasFiscais()[0].XMLNFSe;
  EXPECT_EQ(guardada.find("chave-secreta"), std::string::npos) << guardada;
  for (const char* dado : {"<VlrUnt>1234,50</VlrUnt><VlrPIS>1,25</VlrPIS>", "<DtemiNfse>2027-03-05</DtemiNfse>",
                           "<RzSocialPr>Loja &amp; Cia</RzSocialPr>",
                           "<ItemNfse><DesSvc>Suporte tecnico</DesSvc><QdeSvc>2,00</QdeSvc><VlrUnt>617,25</VlrUnt>"})
    EXPECT_NE(guardada.find(dado), std::string::npos) << dado << "\n" << guardada;

  TOrvoNFSe leitura;
  leitura.Configuracoes().Geral().PathIniCidades = nfse.Configuracoes().Geral().PathIniCidades;
  leitura.Configuracoes().Geral().PathIniProvedor = nfse.Configuracoes().Geral().PathIniProvedor;
  leitura.Configuracoes().Geral().SetCodigoMunicipio(4108304);
  ASSERT_TRUE(leitura.NotasFiscais().LoadFromString(guardada));
  const TNFSe& lida = leitura.NotasFiscais()[0].NFSe();
  EXPECT_EQ(lida.Numero, "900");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "41");
  EXPECT_EQ(lida.CodigoVerificacao, "CV900");
  EXPECT_EQ(lida.PrestadorServico.RazaoSocial, "Loja & Cia");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente <Teste>");
  EXPECT_EQ(lida.Servico.Valores.ValorServicos, Currency(1234.5));
  EXPECT_EQ(lida.Servico.Valores.ValorPis, Currency(1.25));
  EXPECT_EQ(lida.Servico.Discriminacao, "Suporte tecnico");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(lida.Servico.ItemServico.GetItem(0)->ValorTotal, Currency(1234.5));
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", lida.DataEmissao), "2027-03-05");
}

// Giap answers each note it issued with the RPS it came from, and "200" as its status, no
// protocol: a note takes the key naming its RPS (never the key at its position, another RPS's),
// and the send succeeds only when a note of the list got its number.
TEST_F(EnviarLoteNFSe, GiapNotesTakeTheKeyOfTheirOwnRps) {
  const auto nota = [](const std::string& rps, const std::string& numero) {
    return "<notaFiscal><statusEmissao>200</statusEmissao><numeroNota>" + numero +
           "</numeroNota><codigoVerificacao>CV" + numero + "</codigoVerificacao><link>https://l/" + numero +
           "</link><numeroRps>" + rps + "</numeroRps></notaFiscal>";
  };
  const struct {
    const char* caso;
    std::string resposta;
    bool resultado;
    const char* numeros[2];  // the notes of RPS 41 and 42 after the reply
  } casos[] = {
      {"the second RPS's note", "<nfeResposta>" + nota("42", "900") + "</nfeResposta>", true, {"", "900"}},
      {"both, in another order", "<nfeResposta>" + nota("42", "901") + nota("41", "900") + "</nfeResposta>", true,
       {"900", "901"}},
      {"another RPS's note", "<nfeResposta>" + nota("77", "900") + "</nfeResposta>", false, {"", ""}},
      {"no note number", "<nfeResposta>" + nota("41", "") + "</nfeResposta>", false, {"", ""}},
      {"refused, its reason as text",
       "<nfeResposta><notaFiscal><statusEmissao>406</statusEmissao><messages>RPS 41 ja informado</messages>"
       "</notaFiscal></nfeResposta>",
       false, {"", ""}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Municipio(3505708, "Giap");
    nfse.NotasFiscais().Clear();
    nfse.NotasFiscais().Add().NFSe().IdentificacaoRps.Numero = "41";
    nfse.NotasFiscais().Add().NFSe().IdentificacaoRps.Numero = "42";
    TNFSeEnviarLoteRecibo recibo{&nfse, nfse.NotasFiscais()};
    EXPECT_EQ(recibo.Ler(EnvelopeResposta(c.resposta)), c.resultado);
    EXPECT_EQ(recibo.Protocolo(), "");
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Numero, c.numeros[i]) << i;
      EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Protocolo, "") << i;
      if (*c.numeros[i] != '\0') {
        EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().CodigoVerificacao, std::string("CV") + c.numeros[i]);
      }
    }
    if (c.resposta.find("406") != std::string::npos) {
      EXPECT_EQ(recibo.Msg(), "RPS 41 ja informado\r\n\r\n");
    }
  }
}

// The RPS of a batch as the providers take them.
class TNFSeAcumulador : public TNFSeWebService {
 public:
  using TNFSeWebService::TNFSeWebService;
  using TNFSeWebService::DefinirDadosAssinatura;
  using TNFSeWebService::DefinirTagIeTagF;
  using TNFSeWebService::IncluirRpsAssinado;
  using TNFSeWebService::IncluirRpsNaoAssinado;
  using TNFSeWebService::AssinarRpsNoContextoDaMensagem;
  void Preparar(TnfseProvedor p, TVersaoNFSe v, TLayOutNFSe layout = LayNfseRecepcaoLote) {
    FProvedor = p;
    FVersaoNFSe = v;
    FPLayout = layout;
    FvNotas.clear();
  }
  void SetTagGrupo(const std::string& g, const std::string& nsd) {
    FTagGrupo = g;
    FNameSpaceDad = nsd;
  }
  void SetDadosMsg(const std::string& d) { FPDadosMsg = d; }
  void SetURI(const std::string& u) { FURI = u; }
};

TEST_F(EnviarLoteNFSe, RpsAccumulationByVersionAndProvider) {
  Abrasf204();
  TNFSeAcumulador a{&nfse};
  const std::string assinado =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps><InfDeclaracaoPrestacaoServico Id=\"R1\"><Rps><Numero>1"
      "</Numero></Rps></InfDeclaracaoPrestacaoServico><Signature><SignatureValue>a</SignatureValue></Signature>"
      "<Sobra/></Rps>";
  a.Preparar(proABRASFv2, ve200);
  a.IncluirRpsAssinado(assinado);
  EXPECT_EQ(a.vNotas(), "<Rps><InfDeclaracaoPrestacaoServico Id=\"R1\"><Rps><Numero>1</Numero></Rps>"
                        "</InfDeclaracaoPrestacaoServico><Signature><SignatureValue>a</SignatureValue></Signature>"
                        "</Rps>");
  // Friburgo names the declaration by the RPS number.
  a.Preparar(proFriburgo, ve200);
  a.IncluirRpsAssinado(assinado);
  EXPECT_EQ(a.vNotas().substr(0, 48), "<Rps><InfDeclaracaoPrestacaoServico Id=\"1\" Id=\"R");
  // An RPS without what its piece is cut between (its signature, the version's information group)
  // is never cut into a batch that is not XML: the provider file is named.
  a.Preparar(proABRASFv2, ve200);
  EXPECT_EQ(ExceptionMessage([&] { a.IncluirRpsAssinado("<Rps><InfDeclaracaoPrestacaoServico Id=\"R1\"/></Rps>"); }),
            "O RPS escrito para o provedor Abacov2 não traz <InfDeclaracaoPrestacaoServico ... </Signature> onde o "
            "lote o procura: confira [XML] VersaoXML do arquivo do provedor Abacov2.ini");
  a.Preparar(proABRASFv1, ve100);
  EXPECT_EQ(ExceptionMessage([&] { a.IncluirRpsNaoAssinado("<Rps><Outro/></Rps>"); }),
            "O RPS escrito para o provedor Abacov2 não traz <InfRps ... </Rps> onde o lote o procura: confira [XML] "
            "VersaoXML do arquivo do provedor Abacov2.ini");
  EXPECT_EQ(a.vNotas(), "");
  // CONAM's RPS goes whole on either version.
  for (const TVersaoNFSe v : {ve100, ve200}) {
    a.Preparar(proCONAM, v);
    a.IncluirRpsNaoAssinado("<Reg20Item><TipoNFS>RPS</TipoNFS></Reg20Item>");
    EXPECT_EQ(a.vNotas(), "<Reg20Item><TipoNFS>RPS</TipoNFS></Reg20Item>") << v;
  }
  // Three providers keep only the last RPS.
  for (const TnfseProvedor p : {proSMARAPD, proIPM, proGiap}) {
    a.Preparar(p, ve100);
    a.IncluirRpsAssinado("<nfse>1</nfse>");
    a.IncluirRpsAssinado("<nfse>2</nfse>");
    EXPECT_EQ(a.vNotas(), "<nfse>2</nfse>") << p;
  }
  a.Preparar(proSMARAPD, ve100);
  a.IncluirRpsNaoAssinado("<nfse>1</nfse>");
  a.IncluirRpsNaoAssinado("<nfse>2</nfse>");
  EXPECT_EQ(a.vNotas(), "<nfse>2</nfse>");
  // São Paulo's RPS lose their namespace; DSF's their declaration.
  a.Preparar(proSP, ve100);
  a.IncluirRpsNaoAssinado("<RPS xmlns=\"http://sp\"><x/></RPS>");
  EXPECT_EQ(a.vNotas(), "<RPS xmlns=\"\" xmlns=\"http://sp\"><x/></RPS>");
  a.Preparar(proIssDSF, ve100);
  a.IncluirRpsNaoAssinado("<?xml version=\"1.0\" encoding=\"UTF-8\"?><RPS/>");
  EXPECT_EQ(a.vNotas(), "<RPS/>");

  // The other provider rules, one case each.
  struct Caso {
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    bool assinado;
    std::string rps, esperado;
  };
  const std::vector<Caso> casos = {
      {profintelISS, ve200, true, "<Rps Id=\"1\"><x/><Signature>s</Signature></Rps>",
       "<Rps Id=\"1\"><x/><Signature>s</Signature></Rps>"},
      {proGeisWeb, ve100, true, "<Rps><x/><Signature>s</Signature></Rps>", "<Rps><x/><Signature>s</Signature></Rps>"},
      {proEgoverneISS, ve100, true, "<rgm:NotaFiscal><x/><Signature>s</Signature></rgm:NotaFiscal>",
       "<rgm:NotaFiscal><x/><Signature>s</Signature></rgm:NotaFiscal>"},
      {proCONAM, ve200, false, "<Reg20Item/>", "<Reg20Item/>"},
      {proAgiliv2, ve200, false, "<InfDeclaracaoPrestacaoServico><x/></InfDeclaracaoPrestacaoServico>",
       "<DeclaracaoPrestacaoServico><x/></DeclaracaoPrestacaoServico>"},
      {proEL, ve100, false, "<Rps><x/></Rps>", "<Rps><x/></Rps>"},
      // Governa's RPS comes as a batch of its own: its RPS alone goes, never a batch in the batch.
      {proGoverna, ve100, false,
       "<LoteRps><CodCadBic>1</CodCadBic><VrsArq>1</VrsArq><ChvAcs>k</ChvAcs><Rps><InfRps><NumRps>7</NumRps>"
       "<ItensRps><ItemRps/></ItensRps></InfRps></Rps></LoteRps>",
       "<Rps><InfRps><NumRps>7</NumRps><ItensRps><ItemRps/></ItensRps></InfRps></Rps>"},
      {proInfisc, ve100, false, "<envio><NFS-e><x/></NFS-e></envio>", "<NFS-e><x/></NFS-e>"},
      {proNFSeBrasil, ve100, false, "<Rps><InfRps><x/></InfRps></Rps>", "<Rps><x/></InfRps></Rps>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.provedor);
    a.Preparar(c.provedor, c.versao);
    if (c.assinado)
      a.IncluirRpsAssinado(c.rps);
    else
      a.IncluirRpsNaoAssinado(c.rps);
    EXPECT_EQ(a.vNotas(), c.esperado);
  }
}

// The city verifies an RPS signature inside the batch, where the declarations of the batch's opening
// are in scope: an RPS signed without a prefixed one there fails, signed with it verifies. A
// declaration the RPS makes itself leaves it as it was signed.
TEST_F(EnviarLoteNFSe, AnRpsIsSignedWithTheDeclarationsItsBatchOpeningAdds) {
  Abrasf204();
  Notas(1);
  NotaFiscal& nota = nfse.NotasFiscais()[0];
  const std::string sozinho = nota.XMLAssinado();
  const std::string nsd = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  const std::string xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
  const auto no_lote = [&](const std::string& abertura, const std::string& rps) {
    const size_t inicio = rps.find("<Rps");
    return abertura + "<LoteRps Id=\"L1\"><ListaRps>" + rps.substr(inicio) + "</ListaRps></LoteRps></EnviarLoteRpsEnvio>";
  };
  const std::string xpath = "(//*[local-name()='Rps']/*[local-name()='Signature'])[1]";
  TNFSeAcumulador a{&nfse};

  // Only the default namespace the RPS also declares: the RPS stays as it was signed, and verifies.
  a.Preparar(proAbacov2, ve200);
  a.SetTagGrupo("EnviarLoteRpsEnvio", nsd);
  a.AssinarRpsNoContextoDaMensagem(nfse.NotasFiscais(), 1);
  EXPECT_EQ(nota.XMLAssinado(), sozinho);
  EXPECT_EQ(VerificarAssinaturaLote(dir.path(), no_lote(a.TagI(), nota.XMLAssinado()), xpath,
                                    "InfDeclaracaoPrestacaoServico"),
            "");

  // A schema-instance declaration on the opening: signed on its own the RPS fails there; signed again
  // with the declaration around it, it verifies.
  a.SetTagGrupo("EnviarLoteRpsEnvio", nsd + xsi);
  a.DefinirTagIeTagF();
  ASSERT_NE(a.TagI().find(xsi), std::string::npos) << a.TagI();
  EXPECT_NE(VerificarAssinaturaLote(dir.path(), no_lote(a.TagI(), sozinho), xpath, "InfDeclaracaoPrestacaoServico"),
            "");
  a.AssinarRpsNoContextoDaMensagem(nfse.NotasFiscais(), 1);
  EXPECT_NE(nota.XMLAssinado(), sozinho);
  EXPECT_EQ(nota.XMLAssinado().find("xmlns:xsi"), std::string::npos) << "the RPS itself declares nothing more";
  EXPECT_EQ(VerificarAssinaturaLote(dir.path(), no_lote(a.TagI(), nota.XMLAssinado()), xpath,
                                    "InfDeclaracaoPrestacaoServico"),
            "");
}

TEST_F(EnviarLoteNFSe, GroupTagsByServiceAndProvider) {
  Abrasf204();
  TNFSeAcumulador a{&nfse};
  const std::string nsd = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  struct Caso {
    TnfseProvedor provedor;
    TLayOutNFSe layout;
    std::string grupo, tag_i, tag_f;
  };
  const std::vector<Caso> casos = {
      {proABRASFv2, LayNfseRecepcaoLote, "EnviarLoteRpsEnvio", "<EnviarLoteRpsEnvio" + nsd + ">", "</EnviarLoteRpsEnvio>"},
      {proSimplISS, LayNfseRecepcaoLote, "G", "<G>", "</G>"},
      {proIPM, LayNfseRecepcaoLote, "G", "", ""},
      {proABase, LayNfseRecepcaoLote, "G", "<G" + nsd + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
       "</G>"},
      {proDBSeller, LayNfseCancelaNfse, "G", "<CancelarNfse><G" + nsd + ">", "</G></CancelarNfse>"},
      {proDBSeller, LayNfseConsultaNfseRps, "G", "<ConsultarNfsePorRps><G" + nsd + ">", "</G></ConsultarNfsePorRps>"},
      {proISSNet, LayNfseCancelaNfse, "G",
       "<p1:G xmlns:p1=\"http://www.issnetonline.com.br/webserviceabrasf/vsd/servico_cancelar_nfse_envio.xsd\" "
       "xmlns:tc=\"http://www.issnetonline.com.br/webserviceabrasf/vsd/tipos_complexos.xsd\" "
       "xmlns:ts=\"http://www.issnetonline.com.br/webserviceabrasf/vsd/tipos_simples.xsd\">",
       "</p1:G>"},
      {proSMARAPD, LayNfseGerar, "G", "", "</G>"},
      // Lencois's message is its "Nota" alone: opened by nothing, closed by nothing.
      {proLencois, LayNfseGerar, "G", "", ""},
      {proDSFv2, LayNfseSubstituiNfse, "G", "<G>", "</SubstituicaoNfse></G>"},
      {proABRASFv2, LayNfseSubstituiNfse, "G", "<G" + nsd + "><SubstituicaoNfse>", "</SubstituicaoNfse></G>"},
      {proSJP, LayNfseConsultaLote, "G", "<G" + nsd + " Id=\"consultar\">", "</G>"},
      {proFISSLex, LayNfseConsultaSitLoteRps, "G", "", ""},
      {proGoverna, LayNfseConsultaNfse, "G", "<G" + nsd + ">", "</G>"},
      {proGoverna, LayNfseConsultaNfseRps, "G", "", ""},
      {proEL, LayNfseAbrirSessao, "G", "", ""},
      {proEL, LayNfseConsultaURL, "G", "<G" + nsd + ">", "</G>"},
      {proAbaco, LayNfseRecepcaoLote, "G", "<G" + nsd + ">", "</G>"},
      {proSaatri, LayNfseRecepcaoLote, "G",
       "<G" + nsd + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">", "</G>"},
      {proEquiplano, LayNfseRecepcaoLote, "G",
       "<G xmlns:es=\"http://www.equiplano.com.br/esnfs\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xsi:schemaLocation=\"http://www.equiplano.com.br/enfs esRecepcionarLoteRpsEnvio_v01.xsd\">", "</G>"},
      {proCTA, LayNfseRecepcaoLote, "G",
       "<G xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\" xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\" "
       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"http://localhost:8080/WsNFe2/lote "
       "http://localhost:8080/WsNFe2/xsd/ReqEnvioLoteRPS.xsd\">", "</G>"},
      {proSP, LayNfseConsultaLote, "G", "<G xmlns=\"http://www.prefeitura.sp.gov.br/nfe\">", "</G>"},
      {proSP, LayNfseConsultaNfse, "G", "<G xmlns=\"http://www.prefeitura.sp.gov.br/nfe\">", "</G>"},
      {proNotaBlu, LayNfseConsultaSitLoteRps, "G",
       "<G xmlns=\"http://nfse.blumenau.sc.gov.br\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">", "</G>"},
      {proTinus, LayNfseConsultaNfse, "G", "<G>", "</G>"},
      {proSigIss, LayNfseConsultaNfse, "G", "", ""},
      {proAssessorPublico, LayNfseRecepcaoLoteSincrono, "G", "", ""},
      {proDSFv2, LayNfseRecepcaoLoteSincrono, "G", "<G>", "</G>"},
      {proWebFisco, LayNfseGerar, "G", "", ""},
      {proAgiliv2, LayNfseSubstituiNfse, "G", "<G" + nsd + ">", "</G>"},
      {proIPM, LayNfseSubstituiNfse, "G", "", ""},
      {proBetha, LayNfseCancelaNfse, "G", "", ""},
      {proCONAM, LayNfseCancelaNfse, "G", "<G>", "</G>"},
      {proGINFES, LayNfseCancelaNfse, "G",
       "<G xmlns=\"http://www.ginfes.com.br/servico_cancelar_nfse_envio\" xmlns:ns4=\"http://www.ginfes.com.br/tipos\">",
       "</G>"},
      {proDSFSJC, LayNfseCancelaNfse, "G",
       "<G xmlns=\"http:/www.abrasf.org.br/nfse.xsd\" xmlns:ns3=\"http:/www.abrasf.org.br/nfse.xsd\" "
       "xmlns:ns4=\"http:/www.abrasf.org.br/nfse.xsd\">", "</G>"},
      {proABRASFv2, LayNfseCancelaNfse, "G", "<G" + nsd + ">", "</G>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.provedor) + " " + std::to_string(c.layout));
    a.Preparar(c.provedor, ve200, c.layout);
    a.SetTagGrupo(c.grupo, nsd);
    a.DefinirTagIeTagF();
    EXPECT_EQ(a.TagI(), c.tag_i);
    EXPECT_EQ(a.TagF(), c.tag_f);
  }
}

TEST_F(EnviarLoteNFSe, SignaturePlacesOfTheBatch) {
  Abrasf204();
  TNFSeAcumulador a{&nfse};
  a.SetDadosMsg("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"L1\"/>"
                "</EnviarLoteRpsEnvio>");
  a.Preparar(proAbacov2, ve200);
  a.DefinirDadosAssinatura("EnviarLoteRpsEnvio");
  EXPECT_EQ(a.xSignatureNode(), ".//ds1:EnviarLoteRpsEnvio/ds:Signature");
  EXPECT_EQ(a.xDSIGNSLote(), "xmlns:ds1=\"http://www.abrasf.org.br/nfse.xsd\"");
  EXPECT_EQ(a.xIdSignature(), "");
  // A cancellation or substitution identifier names the signature.
  a.SetURI("123");
  a.DefinirDadosAssinatura("EnviarLoteRpsEnvio");
  EXPECT_EQ(a.xSignatureNode(), ".//ds:Signature[@Id=\"AssLote_123\"]");
  EXPECT_EQ(a.xIdSignature(), " Id=\"AssLote_123");
  // Queries always give the query identifier.
  a.Preparar(proAbacov2, ve200, LayNfseConsultaLote);
  a.DefinirDadosAssinatura("ConsultarLoteRpsEnvio");
  EXPECT_EQ(a.xIdSignature(), " Id=\"consultar");
  EXPECT_EQ(a.xSignatureNode(), "");
  // Some providers sign their cancellation identifier elsewhere.
  a.Preparar(proBetha, ve200);
  a.DefinirDadosAssinatura("EnviarLoteRpsEnvio");
  EXPECT_EQ(a.xSignatureNode(), "");
  EXPECT_EQ(a.xIdSignature(), "");
  a.SetURI("");
  // Infisc signs the whole message; DSF names its batch namespace.
  a.Preparar(proInfisc, ve100);
  a.DefinirDadosAssinatura("EnviarLoteRpsEnvio");
  EXPECT_EQ(a.xSignatureNode(), ".//ds:Signature");
  a.Preparar(proIssDSF, ve100);
  a.DefinirDadosAssinatura("EnviarLoteRpsEnvio");
  EXPECT_EQ(a.xDSIGNSLote(), "xmlns:ds1=\"\"");
  // A group the body lacks gives an empty value, not a read outside the text.
  a.SetURI("");
  a.Preparar(proAbacov2, ve200);
  a.DefinirDadosAssinatura("OutroGrupo");
  EXPECT_EQ(a.xDSIGNSLote(), "xmlns:ds1=");
  // The signature's own identifier is XML-DSig's Id, however the provider spells its elements' one.
  Geral().ConfigGeral.Identificador = "id";
  a.Preparar(proAbacov2, ve200, LayNfseConsultaLote);
  a.DefinirDadosAssinatura("ConsultarLoteRpsEnvio");
  EXPECT_EQ(a.xIdSignature(), " Id=\"consultar");
  a.Preparar(proAbacov2, ve200);
  a.SetURI("123");
  a.DefinirDadosAssinatura("EnviarLoteRpsEnvio");
  EXPECT_EQ(a.xSignatureNode(), ".//ds:Signature[@Id=\"AssLote_123\"]");
  EXPECT_EQ(a.xIdSignature(), " Id=\"AssLote_123");
}

// São Paulo's layout (and NotaBlu's) names the RPS each key of its receipt came from: a note takes
// the key naming its RPS (number and series), never one at its position naming another RPS.
TEST_F(EnviarLoteNFSe, SaoPauloLayoutNotesTakeTheKeyOfTheirOwnRps) {
  const auto chave = [](const std::string& rps, const std::string& serie, const std::string& numero) {
    return "<ChaveNFeRPS><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>" + numero +
           "</NumeroNFe><CodigoVerificacao>CV" + numero + "</CodigoVerificacao></ChaveNFe><ChaveRPS>"
           "<InscricaoPrestador>12345678</InscricaoPrestador><SerieRPS>" + serie + "</SerieRPS><NumeroRPS>" + rps +
           "</NumeroRPS></ChaveRPS></ChaveNFeRPS>";
  };
  const struct {
    const char* caso;
    std::string chaves;
    const char* numeros[2];  // the notes of RPS 41 and 42 (series A) after the receipt
  } casos[] = {
      {"in the batch's order", chave("41", "A", "900") + chave("42", "A", "901"), {"900", "901"}},
      {"in another order", chave("42", "A", "901") + chave("41", "A", "900"), {"900", "901"}},
      {"the second RPS's key alone", chave("42", "A", "901"), {"", "901"}},
      {"another RPS's key", chave("77", "A", "900"), {"", ""}},
      {"the RPS's number in another series", chave("041", "B", "900"), {"", ""}},
      {"the number with leading zeros", chave("00041", "A", "900"), {"900", ""}},
  };
  orvo::testing::WriteFileBytes(dir / "Cidades.ini", kCidadesDosLeiautes);
  for (const char* provedor : {"SP", "NotaBlu"}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(provedor) + ": " + c.caso);
      Municipio(std::string(provedor) == "SP" ? 3550308 : 4202404, provedor);
      nfse.NotasFiscais().Clear();
      for (const char* rps : {"41", "42"}) {
        TNFSe& n = nfse.NotasFiscais().Add().NFSe();
        n.IdentificacaoRps.Numero = rps;
        n.IdentificacaoRps.Serie = "A";
      }
      TNFSeEnviarLoteRecibo recibo{&nfse, nfse.NotasFiscais()};
      EXPECT_TRUE(recibo.Ler(EnvelopeResposta(
          "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>9</NumeroLote>"
          "<DataEnvioLote>2026-12-17T10:00:00</DataEnvioLote></InformacoesLote></Cabecalho>" + c.chaves +
          "</RetornoEnvioLoteRPS>")));
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().Numero, c.numeros[i]) << i;
        EXPECT_EQ(nfse.NotasFiscais()[i].NFSe().CodigoVerificacao, *c.numeros[i] ? std::string("CV") + c.numeros[i] : "")
            << i;
      }
    }
  }
}

}  // namespace
}  // namespace orvo::nfse_legacy
