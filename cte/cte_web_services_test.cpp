// cte/cte_web_services_test.cpp — the CT-e service status and the authorisation of every model
// against the tax-service stand-in (loopback HTTPS demanding the test PKI's client certificate):
// the envelope of each layout, the compressed body the authority unpacks to the exact signed
// document, the processed document valid against its schema and saved, the batch of the older
// layout with its receipt polling, the refusals before anything is sent and the replies that
// must not authorise a document.
#include "cte/cte_web_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cte/cte_exceptions.h"
#include "cte/cte_web_services_test_support.h"
#include "cte/messages/cte_ret_cons_sit.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::cte::teste {
namespace {

namespace fs = std::filesystem;
using enum TStatusOrvoCTe;

// The root element of the signed document, as the authority must receive it.
std::string RaizAssinada(Conhecimento& doc, const std::string& raiz) {
  const std::string& xml = doc.XMLAssinado();
  const size_t inicio = xml.find("<" + raiz + " ");
  const size_t fim = xml.find("</" + raiz + ">");
  if (inicio == std::string::npos || fim == std::string::npos) return "";
  return xml.substr(inicio, fim + raiz.size() + 3 - inicio);
}

// ---- Service status ----------------------------------------------------------------------------

// 4.00 sends no header and the state code in the body; 3.00 the cteCabecMsg header and no state
// code; 107 and 113 answer true with the reason and the observation, 108 false; the older root
// name reads as the current one.
TEST_F(ClientesCTe, StatusOfTheServiceByLayout) {
  const struct {
    TVersaoCTe versao;
    const char* raiz;
    int cStat;
    bool resultado;
  } casos[] = {
      {TVersaoCTe::ve400, "retConsStatServCTe", 107, true},
      {TVersaoCTe::ve400, "retConsStatServCTe", 113, true},
      {TVersaoCTe::ve300, "retConsStatServCte", 107, true},
      {TVersaoCTe::ve400, "retConsStatServCTe", 108, false},
  };
  for (const auto& c : casos) {
    const std::string versao = c.versao == TVersaoCTe::ve400 ? "4" : "3";
    SCOPED_TRACE(versao + " " + std::to_string(c.cStat));
    cte.Configuracoes().Geral().SetVersaoDF(c.versao);
    sefaz.ClearRequests();
    const int cStat = c.cStat;
    const std::string raiz = c.raiz;
    sefaz.ReplyScripted("/CTe_RN_H/CTeStatusServico", {[cStat, raiz](const RecordedRequest&) {
                          return RetConsStatServ(raiz, cStat, "Servico em Operacao", "Tudo certo");
                        }});
    if (c.versao == TVersaoCTe::ve400)
      sefaz.CheckRequests("/CTe_RN_H/CTeStatusServico",
                          {sefaz.SchemaCheck("consStatServCTe", PastaDeSchemasCTe() / "consStatServCTe_v4.00.xsd")});
    else
      sefaz.CheckRequests("/CTe_RN_H/CTeStatusServico", {});
    TCTeStatusServico& status = cte.WebServices().StatusServico();
    EXPECT_EQ(status.Executar(), c.resultado);
    EXPECT_EQ(status.cStat, c.cStat);
    EXPECT_EQ(status.Msg(), "Servico em Operacao\r\nTudo certo");
    EXPECT_EQ(status.cUF, 24);
    const auto pedidos = PedidosPara("/CTe_RN_H/CTeStatusServico");
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string& corpo = pedidos[0].body;
    if (c.versao == TVersaoCTe::ve400) {
      EXPECT_EQ(corpo.find("Header"), std::string::npos);
      EXPECT_NE(corpo.find("<consStatServCTe " + kNSCTe + " versao=\"4.00\"><tpAmb>2</tpAmb><cUF>24</cUF>"),
                std::string::npos)
          << corpo;
      EXPECT_NE(Acao(pedidos[0]).find(kWsdlCTe + "CTeStatusServicoV4/cteStatusServicoCT"), std::string::npos);
    } else {
      EXPECT_NE(corpo.find("<cteCabecMsg xmlns=\"" + kWsdlCTe + "CteStatusServico\"><cUF>24</cUF>"
                           "<versaoDados>3.00</versaoDados></cteCabecMsg>"),
                std::string::npos)
          << corpo;
      EXPECT_NE(corpo.find("<consStatServCte " + kNSCTe + " versao=\"3.00\"><tpAmb>2</tpAmb><xServ>"),
                std::string::npos)
          << corpo;
      EXPECT_NE(Acao(pedidos[0]).find(kWsdlCTe + "CteStatusServico/cteStatusServicoCT"), std::string::npos);
    }
  }
  EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings()[0];
  EXPECT_EQ(cte.Status(), stCTeIdle);
}

// The mean time of the reply sets the first receipt wait only when the adjustment is on.
TEST_F(ClientesCTe, MeanTimeSetsTheFirstReceiptWait) {
  sefaz.ReplyScripted("/CTe_RN_H/CTeStatusServico", {[](const RecordedRequest&) {
                        return RetConsStatServ("retConsStatServCTe", 107, "Servico em Operacao", "", 3);
                      }});
  dfe::TWebServicesConf& ws = cte.Configuracoes().WebServices();
  ws.AguardarConsultaRet = 500;
  ws.AjustaAguardaConsultaRet = false;
  ASSERT_TRUE(cte.WebServices().StatusServico().Executar());
  EXPECT_EQ(ws.AguardarConsultaRet, 500u);
  ws.AjustaAguardaConsultaRet = true;
  ASSERT_TRUE(cte.WebServices().StatusServico().Executar());
  EXPECT_EQ(ws.AguardarConsultaRet, 3000u);
}

TEST_F(ClientesCTe, AClientWithoutCertificateIsRefused) {
  sefaz.ReplyScripted("/CTe_RN_H/CTeStatusServico", {[](const RecordedRequest&) {
                        return RetConsStatServ("retConsStatServCTe", 107, "Servico em Operacao", "");
                      }});
  TOrvoCTe semCertificado;
  Configurar(semCertificado);
  semCertificado.Configuracoes().Certificados().SetArquivoPFX("");
  semCertificado.Configuracoes().Certificados().SetSenha("");
  EXPECT_THROW(semCertificado.WebServices().StatusServico().Executar(), std::exception);
  EXPECT_TRUE(PedidosPara("CTeStatusServico").empty());
}

// ---- Synchronous authorisation -----------------------------------------------------------------

// Every model at 4.00: one request without header, the body the exact signed root element
// (accents intact) compressed, the service and action of the model; 100 confirms the document,
// whose processed XML is valid and rewrites the file it was loaded from and its standard file;
// request and reply files carry the batch number.
TEST_F(ClientesCTe, SynchronousAuthorisationOfEveryModel) {
  const struct {
    const char* nome;
    std::string texto;
    const char* raiz;
    const char* servico;
    const char* acao;
    const char* resultado;
    const char* retorno;
    const char* proc;
  } casos[] = {
      {"CT-e", TextoNormal(), "CTe", "CTeRecepcaoSinc", "CTeRecepcaoSincV4/cteRecepcao", "cteRecepcaoResult",
       "retCTe", "procCTe_v4.00.xsd"},
      {"CT-e OS", TextoCTeOS(), "CTeOS", "CTeRecepcaoOS", "CTeRecepcaoOSV4/cteRecepcaoOS", "cteRecepcaoOSResult",
       "retCTeOS", "procCTeOS_v4.00.xsd"},
      {"GTV-e", TextoGTVe(), "GTVe", "CTeRecepcaoGTVe", "CTeRecepcaoGTVeV4/cteRecepcaoGTVe",
       "cteRecepcaoGTVeResult", "retGTVe", "procGTVe_v4.00.xsd"},
      {"CT-e simplificado", TextoSimplificado(), "CTeSimp", "CTeRecepcaoSimp", "CTeRecepcaoSimpV4/cteRecepcaoSimp",
       "cteRecepcaoSimpResult", "retCTeSimp", "procCTeSimp_v4.00.xsd"},
  };
  TConfiguracoesCTe& conf = cte.Configuracoes();
  conf.Arquivos().Salvar = true;
  conf.Geral().Salvar = true;
  conf.Geral().RetirarAcentos = false;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    sefaz.ClearRequests();
    cte.Conhecimentos().Clear();
    // Loaded from a file of its own, as the monitor loads a document to send.
    Carregar(c.texto).Assinar();
    const fs::path carregado = dir / (std::string(c.raiz) + "-carregado.xml");
    WriteFileBytes(carregado, cte.Conhecimentos()[0]->XMLOriginal());
    cte.Conhecimentos().Clear();
    ASSERT_TRUE(cte.Conhecimentos().LoadFromFile(carregado.string()));
    Conhecimento& doc = *cte.Conhecimentos()[0];
    const std::string rota = std::string("/") + c.raiz + "_RN_H/" + c.servico;
    const std::string resultado = c.resultado, servico = std::string(c.acao).substr(0, std::string(c.acao).find('/'));
    const std::string retorno = c.retorno;
    sefaz.ReplyScripted(rota, {[=](const RecordedRequest& r) {
                          return RetSincrono(resultado, servico, retorno, 100, "Autorizado o uso do CT-e",
                                             ProtCTe(DoPedido(r), 100, "Autorizado o uso do CT-e"));
                        }});

    ASSERT_TRUE(cte.Enviar("42", false, true)) << (log.empty() ? "" : log.back());
    const auto pedidos = PedidosPara(rota);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body.find("Header"), std::string::npos);
    EXPECT_EQ(Acao(pedidos[0]), kWsdlCTe + c.acao);
    const std::string assinado = RaizAssinada(doc, c.raiz);
    ASSERT_FALSE(assinado.empty());
    EXPECT_EQ(Dados(pedidos[0]), assinado);
    EXPECT_NE(Dados(pedidos[0]).find("COMÉRCIO E REPRESENTAÇÕES"), std::string::npos);
    EXPECT_EQ(cte.WebServices().Enviar().MsgUnZip(), assinado);

    EXPECT_TRUE(doc.Confirmado());
    EXPECT_EQ(doc.CTe().procCTe.nProt, "324260000000001");
    EXPECT_EQ(cte.WebServices().Enviar().Protocolo(), "324260000000001");
    EXPECT_EQ(ValidarEsquema(doc.XMLOriginal(), c.proc), 0);
    EXPECT_EQ(testing::ReadFileBytes(carregado), doc.XMLOriginal());
    EXPECT_EQ(testing::ReadFileBytes(doc.CalcularNomeArquivoCompleto()), doc.XMLOriginal());
    EXPECT_TRUE(fs::exists(dir / "salvos" / "42-env-lot.xml"));
    EXPECT_TRUE(fs::exists(dir / "salvos" / "42-pro-lot.xml"));
    EXPECT_EQ(cte.Status(), stCTeIdle);
  }
}

// A reply that is not an authorisation leaves the document as it was: a rejected protocol, a
// digest of another document, a reply cut short in transit.
TEST_F(ClientesCTe, RepliesThatDoNotAuthorise) {
  cte.Configuracoes().Arquivos().Salvar = true;
  cte.Configuracoes().Geral().ValidarDigest = true;
  const std::string rota = "/CTe_RN_H/CTeRecepcaoSinc";
  const auto resposta = [](int cStat, const std::string& xMotivo, const std::string& digest) {
    return [=](const RecordedRequest& r) {
      Documento d = DoPedido(r);
      if (digest != "*") d.digest = digest;
      return RetSincrono("cteRecepcaoResult", "CTeRecepcaoSincV4", "retCTe", cStat, xMotivo,
                         ProtCTe(d, cStat, xMotivo));
    };
  };
  Conhecimento& doc = Carregar(TextoNormal());

  sefaz.ReplyScripted(rota, {resposta(204, "Rejeicao: Duplicidade de CT-e", "*")});
  EXPECT_EQ(Falha([&] { cte.Enviar("1", false, true); }), "Rejeicao: Duplicidade de CT-e");
  // The signed document was saved when signed; nothing processed replaces it.
  const auto salvoProcessado = [&doc] {
    return testing::ReadFileBytes(doc.CalcularNomeArquivoCompleto()).find("<cteProc") != std::string::npos;
  };
  EXPECT_EQ(doc.cStat(), 0);
  EXPECT_EQ(doc.XMLOriginal().find("<cteProc"), std::string::npos);
  EXPECT_FALSE(salvoProcessado());

  sefaz.ReplyScripted(rota, {resposta(100, "Autorizado o uso do CT-e", "QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUE=")});
  EXPECT_EQ(Falha([&] { cte.Enviar("1", false, true); }), "DigestValue do documento " + doc.NumID() + " não confere.");
  EXPECT_FALSE(doc.Confirmado());
  EXPECT_FALSE(salvoProcessado());

  // The reply announces more than it sends: the authorisation it began is not taken.
  const std::string completa = TaxServiceStandIn::SoapEnvelope(RetSincrono(
      "cteRecepcaoResult", "CTeRecepcaoSincV4", "retCTe", 100, "Autorizado o uso do CT-e",
      ProtCTe({doc.NumID(), ""}, 100, "Autorizado o uso do CT-e")));
  testing::CannedResponse cortada;
  cortada.headers = {"Content-Type: application/soap+xml; charset=utf-8"};
  cortada.body = completa;
  cortada.send_only = completa.find("</protCTe>");
  sefaz.Reply(rota, cortada);
  EXPECT_NE(Falha([&] { cte.Enviar("1", false, true); }), "sem exceção");
  EXPECT_FALSE(doc.Confirmado());
  EXPECT_FALSE(salvoProcessado());

  // An authorisation of another key is a reply about another document.
  const std::string outra = Chave(999);
  sefaz.ReplyScripted(rota, {[outra](const RecordedRequest& r) {
                        Documento d = DoPedido(r);
                        d.chave = outra;
                        return RetSincrono("cteRecepcaoResult", "CTeRecepcaoSincV4", "retCTe", 100,
                                           "Autorizado o uso do CT-e", ProtCTe(d, 100, "Autorizado o uso do CT-e"));
                      }});
  EXPECT_EQ(Falha([&] { cte.Enviar("1", false, true); }),
            "Resposta do serviço sobre outro documento: chave " + outra + ", enviada " + doc.NumID());
  EXPECT_EQ(doc.cStat(), 0);
  EXPECT_FALSE(doc.Confirmado());
  EXPECT_FALSE(salvoProcessado());
  // So is a refusal whose protocol names another key: it is not this document's refusal.
  sefaz.ReplyScripted(rota, {[outra](const RecordedRequest& r) {
                        Documento d = DoPedido(r);
                        d.chave = outra;
                        return RetSincrono("cteRecepcaoResult", "CTeRecepcaoSincV4", "retCTe", 204,
                                           "Rejeicao: Duplicidade de CT-e", ProtCTe(d, 204, "Rejeicao: Duplicidade de CT-e"));
                      }});
  EXPECT_EQ(Falha([&] { cte.Enviar("1", false, true); }),
            "Resposta do serviço sobre outro documento: chave " + outra + ", enviada " + doc.NumID());
  EXPECT_EQ(cte.WebServices().Enviar().cStat, 0);
  EXPECT_EQ(doc.cStat(), 0);

  // No digest in the protocol: the authorisation may be of another content than the one sent.
  sefaz.ReplyScripted(rota, {resposta(100, "Autorizado o uso do CT-e", "")});
  EXPECT_EQ(Falha([&] { cte.Enviar("1", false, true); }),
            "Resposta do serviço ilegível: Campo <infProt/digVal> com conteúdo inválido: \"\"");
  EXPECT_FALSE(doc.Confirmado());
  EXPECT_FALSE(salvoProcessado());
  // The digest of the document sent: authorised.
  sefaz.ReplyScripted(rota, {resposta(100, "Autorizado o uso do CT-e", "*")});
  EXPECT_TRUE(cte.Enviar("1", false, true));
  EXPECT_TRUE(doc.Confirmado());
  EXPECT_TRUE(salvoProcessado());
  EXPECT_EQ(cte.Status(), stCTeIdle);
}

// A CT-e OS asked as a batch is one synchronous request and never polled; a synchronous reply
// without a receipt ends the send.
TEST_F(ClientesCTe, ACTeOSIsNeverPolled) {
  cte.Configuracoes().WebServices().AguardarConsultaRet = 2000;
  Carregar(TextoCTeOS());
  sefaz.ReplyScripted("/CTeOS_RN_H/CTeRecepcaoOS", {[](const RecordedRequest& r) {
                        return RetSincrono("cteRecepcaoOSResult", "CTeRecepcaoOSV4", "retCTeOS", 100,
                                           "Autorizado o uso do CT-e", ProtCTe(DoPedido(r), 100, "Autorizado o uso do CT-e"));
                      }});
  EXPECT_TRUE(cte.Enviar("5", false, false));
  EXPECT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_TRUE(esperas.empty());
  EXPECT_TRUE(cte.Conhecimentos()[0]->Confirmado());
}

// Printing after the send takes the confirmed documents only.
TEST_F(ClientesCTe, PrintingTakesTheConfirmedDocuments) {
  DACTEContador dacte;
  cte.SetDACTE(&dacte);
  Carregar(TextoNormal());
  int cStat = 204;
  sefaz.ReplyScripted("/CTe_RN_H/CTeRecepcaoSinc", {[&cStat](const RecordedRequest& r) {
                        return RetSincrono("cteRecepcaoResult", "CTeRecepcaoSincV4", "retCTe", cStat, "Resultado",
                                           ProtCTe(DoPedido(r), cStat, "Resultado"));
                      }});
  EXPECT_THROW(cte.Enviar("1", true, true), std::exception);
  EXPECT_TRUE(dacte.impressos.empty());
  cStat = 100;
  EXPECT_TRUE(cte.Enviar("1", false, true));
  EXPECT_TRUE(dacte.impressos.empty());
  EXPECT_TRUE(cte.Enviar("1", true, true));
  EXPECT_EQ(dacte.impressos, std::vector<int>{781});
  cte.SetDACTE(nullptr);
}

// ---- Refusals before sending -------------------------------------------------------------------

TEST_F(ClientesCTe, RefusalsBeforeAnythingIsSent) {
  const struct {
    const char* nome;
    std::function<void()> preparar;
    bool sincrono;
    std::string mensagem;
  } casos[] = {
      {"nenhum documento", [] {}, false, "ERRO: Nenhum CT-e adicionado ao Lote"},
      {"ambiente diferente",
       [this] {
         Carregar(TextoNormal());
         cte.Configuracoes().WebServices().Ambiente = TOrvoTipoAmbiente::taProducao;
       },
       true,
       "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)"},
      {"dois CT-e OS",
       [this] {
         Carregar(TextoCTeOS());
         Carregar(foundation::SubstituirTextoRapido(TextoCTeOS(), "nCT=781", "nCT=782"));
       },
       false, "ERRO: Conjunto de CT-e OS transmitidos (máximo de 1 CT-e OS) excedido. Quantidade atual: 2"},
      {"dois CT-e síncronos",
       [this] {
         Carregar(TextoNormal(781));
         Carregar(TextoNormal(782));
       },
       true, "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2"},
      // At 4.00 every send is synchronous: a batch of two is refused as a synchronous send.
      {"lote de dois em 4.00",
       [this] {
         Carregar(TextoNormal(781));
         Carregar(TextoNormal(782));
       },
       false, "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    cte.Conhecimentos().Clear();
    cte.Configuracoes().WebServices().Ambiente = TOrvoTipoAmbiente::taHomologacao;
    c.preparar();
    EXPECT_EQ(Falha([&] { cte.Enviar("1", false, c.sincrono); }), c.mensagem);
    EXPECT_TRUE(sefaz.Requests().empty());
    EXPECT_EQ(cte.Status(), stCTeIdle);
  }
}

// 51 documents are refused before any of them is signed; 50 pass the count.
TEST_F(ClientesCTe, FiftyOneDocumentsAreRefusedBeforeSigning) {
  const Conhecimento& primeiro = Carregar(TextoNormal(1));
  for (int n = 2; n <= 51; ++n) Carregar(TextoNormal(n));
  EXPECT_EQ(Falha([&] { cte.Enviar("1", false, false); }),
            "ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: 51");
  EXPECT_TRUE(primeiro.CTe().signature.DigestValue.empty());
  EXPECT_TRUE(sefaz.Requests().empty());
}

// ---- The batch of the older layout -------------------------------------------------------------

class LoteCTe300 : public ClientesCTe {
 protected:
  void SetUp() override {
    ClientesCTe::SetUp();
    cte.Configuracoes().Geral().SetVersaoDF(TVersaoCTe::ve300);
    dfe::TWebServicesConf& ws = cte.Configuracoes().WebServices();
    ws.AguardarConsultaRet = 2000;
    ws.SetTentativas(5);
    ws.SetIntervaloTentativas(500);
    a = &Carregar(TextoNormal300(781));
    b = &Carregar(TextoNormal300(782));
    cte.Conhecimentos().Assinar();
    docA = {a->NumID(), a->CTe().signature.DigestValue};
    docB = {b->NumID(), b->CTe().signature.DigestValue};
    sefaz.ReplyScripted("/CTe_RN_H/CTeRecepcao", {[](const RecordedRequest&) {
                          return RetEnviCTe(103, "Lote recebido com sucesso", "241000000000017");
                        }});
  }
  void Recibos(std::vector<TaxServiceStandIn::ScriptedReply> respostas) {
    sefaz.ReplyScripted("/CTe_RN_H/CTeRetRecepcao", std::move(respostas));
  }
  static TaxServiceStandIn::ScriptedReply EmProcessamento() {
    return [](const RecordedRequest&) { return RetConsReciCTe(105, "Lote em processamento"); };
  }

  Conhecimento* a = nullptr;
  Conhecimento* b = nullptr;
  Documento docA, docB;
};

// The batch (enviCTe with its number, under the cteCabecMsg header) is taken (103) and polled:
// the first wait, then a second between the tries; one of two documents rejected still answers
// true, lists the rejected number, gives it its protocol and saves nothing of it.
TEST_F(LoteCTe300, BatchPolledUntilProcessed) {
  cte.Configuracoes().Arquivos().Salvar = true;
  const Documento ok = docA, rejeitado = docB;
  Recibos({EmProcessamento(), EmProcessamento(), [ok, rejeitado](const RecordedRequest&) {
             return RetConsReciCTe(104, "Lote processado",
                                   ProtCTe(ok, 100, "Autorizado o uso do CT-e", "324260000000001") +
                                       ProtCTe(rejeitado, 539, "Rejeicao: Duplicidade de CT-e", "324260000000002"));
           }});
  estados.clear();
  EXPECT_TRUE(cte.WebServices().Envia("7", false));

  const auto lote = PedidosPara("/CTe_RN_H/CTeRecepcao");
  ASSERT_EQ(lote.size(), 2u - 1u);
  const std::string& corpo = lote[0].body;
  EXPECT_NE(corpo.find("<cteCabecMsg xmlns=\"" + kWsdlCTe + "CteRecepcao\"><cUF>24</cUF><versaoDados>3.00"),
            std::string::npos);
  EXPECT_NE(corpo.find("<enviCTe " + kNSCTe + " versao=\"3.00\"><idLote>7</idLote>" + RaizAssinada(*a, "CTe") +
                       RaizAssinada(*b, "CTe") + "</enviCTe>"),
            std::string::npos);
  EXPECT_EQ(Acao(lote[0]), kWsdlCTe + "CteRecepcao/cteRecepcaoLote");
  const auto recibos = PedidosPara("/CTe_RN_H/CTeRetRecepcao");
  ASSERT_EQ(recibos.size(), 3u);
  EXPECT_NE(recibos[0].body.find("<nRec>241000000000017</nRec>"), std::string::npos);
  EXPECT_EQ(Acao(recibos[0]), kWsdlCTe + "CteRetRecepcao/cteRetRecepcao");
  EXPECT_EQ(esperas, (std::vector<int>{2000, 1000, 1000}));
  EXPECT_EQ(estados, (std::vector<TStatusOrvoCTe>{stCTeRecepcao, stCTeIdle, stCTeRetRecepcao, stCTeIdle}));

  TCTeRetRecepcao& retorno = cte.WebServices().Retorno();
  EXPECT_EQ(retorno.Msg(), "Conhecimento(s) não confirmados:\r\n782->539-Rejeicao: Duplicidade de CT-e\r\n");
  EXPECT_EQ(retorno.Protocolo(), "324260000000001");
  EXPECT_TRUE(a->Confirmado());
  EXPECT_NE(a->XMLOriginal().find("<cteProc"), std::string::npos);
  EXPECT_TRUE(fs::exists(a->CalcularNomeArquivoCompleto()));
  EXPECT_EQ(b->cStat(), 539);
  EXPECT_EQ(b->CTe().procCTe.nProt, "324260000000002");
  EXPECT_EQ(b->XMLOriginal().find("<cteProc"), std::string::npos);
  EXPECT_FALSE(fs::exists(b->CalcularNomeArquivoCompleto()));
}

// A batch still in process after the last try raises the authority's reason; a batch processed
// at the first query without a first wait: one request and no pause.
TEST_F(LoteCTe300, TriesRunOut) {
  Recibos({EmProcessamento()});
  cte.Configuracoes().WebServices().SetTentativas(2);
  EXPECT_EQ(Falha([&] { cte.WebServices().Envia(int64_t{7}, false); }), "Lote em processamento");
  EXPECT_EQ(PedidosPara("/CTe_RN_H/CTeRetRecepcao").size(), 3u);
  EXPECT_EQ(esperas, (std::vector<int>{2000, 1000, 1000}));
  EXPECT_FALSE(a->Confirmado());

  sefaz.ClearRequests();
  esperas.clear();
  const Documento ok = docA, outro = docB;
  Recibos({[ok, outro](const RecordedRequest&) {
    return RetConsReciCTe(104, "Lote processado",
                          ProtCTe(ok, 100, "Autorizado o uso do CT-e") + ProtCTe(outro, 100, "Autorizado o uso do CT-e"));
  }});
  cte.Configuracoes().WebServices().AguardarConsultaRet = 0;
  EXPECT_TRUE(cte.WebServices().Envia("7", false));
  EXPECT_EQ(PedidosPara("/CTe_RN_H/CTeRetRecepcao").size(), 1u);
  EXPECT_TRUE(esperas.empty());
  EXPECT_TRUE(a->Confirmado() && b->Confirmado());
  EXPECT_EQ(cte.WebServices().Retorno().Msg(), "Autorizado o uso do CT-e");
  EXPECT_EQ(cte.Status(), stCTeIdle);
}

// The body limit counts characters, not bytes: a batch of exactly 512000 characters goes (its
// accented observation taking twice as many bytes), one more is refused before sending with the
// size in whole Kbytes.
TEST_F(LoteCTe300, BodyLimitCountsCharacters) {
  cte.Configuracoes().Geral().RetirarAcentos = false;
  cte.Conhecimentos().Delete(1);
  const std::string envelope = "<enviCTe " + kNSCTe + " versao=\"3.00\"><idLote>7</idLote></enviCTe>";
  const auto observacao = [this, &envelope](size_t caracteres) {
    std::string texto;
    for (size_t i = 0; i < caracteres; ++i) texto += "é";
    a->CTe().compl_.xObs = texto;
    a->GerarXML();
    a->Assinar();
    return rtl::Utf8Length(envelope) + rtl::Utf8Length(RaizAssinada(*a, "CTe"));
  };
  const int base = observacao(100000);
  ASSERT_LT(base, TCTeRecepcao::kTamanhoMaximoDados);
  const size_t completar = 100000 + static_cast<size_t>(TCTeRecepcao::kTamanhoMaximoDados - base);
  ASSERT_EQ(observacao(completar), TCTeRecepcao::kTamanhoMaximoDados);
  Recibos({[](const RecordedRequest&) { return RetConsReciCTe(104, "Lote processado"); }});
  EXPECT_THROW(cte.WebServices().Envia("7", false), std::exception);  // processed, nothing confirmed
  EXPECT_EQ(PedidosPara("/CTe_RN_H/CTeRecepcao").size(), 1u);

  sefaz.ClearRequests();
  ASSERT_EQ(observacao(completar + 1), TCTeRecepcao::kTamanhoMaximoDados + 1);
  EXPECT_EQ(Falha([&] { cte.WebServices().Envia("7", false); }),
            "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes");
  EXPECT_TRUE(sefaz.Requests().empty());
}

// The receipt query asks once and only reports.
TEST_F(LoteCTe300, ReceiptQueryOnlyReports) {
  const Documento ok = docA;
  Recibos({[ok](const RecordedRequest&) {
    return RetConsReciCTe(104, "Lote processado", ProtCTe(ok, 100, "Autorizado o uso do CT-e"));
  }});
  TCTeRecibo& recibo = cte.WebServices().Recibo();
  recibo.SetRecibo(" 241000000000017 ");
  EXPECT_TRUE(recibo.Executar());
  EXPECT_EQ(recibo.cStat, 104);
  EXPECT_EQ(recibo.CTeRetorno().ProtDFe().Count(), 1);
  EXPECT_NE(PedidosPara("CTeRetRecepcao").at(0).body.find("<nRec>241000000000017</nRec>"), std::string::npos);
  EXPECT_FALSE(a->Confirmado());
  EXPECT_TRUE(esperas.empty());
}

}  // namespace
}  // namespace orvo::cte::teste
