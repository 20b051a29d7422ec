// The Betha provider on ABRASF 1.00 against a Betha city on the loopback service, the component
// reading the municipality table that names it: the message sent as the whole SOAP body with an
// empty action, the two request forms chosen by "SubVersao" (prefixed messages checked against
// Betha's v01 schemas, every signature verified), the answers under "return" in the plain form,
// the misspelt cancellation answer, and the payment-condition group written, read back and read
// from the INI form.
#include "nfse/providers/betha/nfse_provider_betha.h"

#include <gtest/gtest.h>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {
namespace bethav1 {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

// The city's own copy of what Betha offers.
const std::string kNsBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";
const std::string kCnpj = "11222333000181";

// One message of the prefixed form: its element and schema; whether the plain form answers it
// under "return" (the three queries) or right inside the operation's response (the others).
struct MensagemBetha {
  TMetodo metodo;
  const char* elementoPrefixado;  // the message element of the prefixed form
  const char* elementoSimples;    // of the plain form
  const char* esquema;
  bool simplesSobReturn;
};
const MensagemBetha kMensagens[] = {
    {TMetodo::tmRecepcionar, "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", "servico_enviar_lote_rps_envio_v01.xsd",
     false},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
     "servico_consultar_situacao_lote_rps_envio_v01.xsd", true},
    {TMetodo::tmConsultarLote, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio",
     "servico_consultar_lote_rps_envio_v01.xsd", true},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRpsEnvio", "ConsultarNfseRpsEnvio",
     "servico_consultar_nfse_rps_envio_v01.xsd", true},
    {TMetodo::tmConsultarNFSe, "ConsultarNfseEnvio", "ConsultarNfseEnvio", "servico_consultar_nfse_envio_v01.xsd",
     false},
    {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio", "CancelarNfseEnvio", "servico_cancelar_nfse_envio_v01.xsd", false},
};
const MensagemBetha& DoMetodo(TMetodo m) {
  for (const MensagemBetha& e : kMensagens)
    if (e.metodo == m) return e;
  throw std::logic_error("no Betha message for the method");
}

class BethaNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  // The city; the prefixed form validated against Betha's schemas, the plain form (whose schema
  // Betha does not publish) with validation off.
  void PrepararBetha(const std::string& params = "") {
    Opcoes o;
    o.provedor = "Betha";
    o.params = params;
    o.esquemas = params == "SubVersao:1" ? "" : "Betha";
    Preparar(o);
    FSimples = params == "SubVersao:1";
  }
  // The operation as the city reads it: the message element itself as the Body's first child, in
  // the form of the municipality; the answer right inside the operation's response element, or
  // under "return" where the plain form puts it.
  void Oferecer(TMetodo AMetodo, bool assinada, PrefeituraDeTeste::Resposta resposta) {
    const MensagemBetha& m = DoMetodo(AMetodo);
    OperacaoDaCidade op;
    op.caminho = Caminho(ChaveAbrasf1(AMetodo));
    if (FSimples) {
      op.elemento = m.elementoSimples;
      op.localNameSpace = LocalDoNameSpace::NoElemento;
      op.carregador = {"", Embalagem::SemRaiz, std::string(m.elementoSimples) + " xmlns=\"" + kNsBetha + "\""};
    } else {
      op.elemento = std::string("ns3:") + m.elementoPrefixado;
      op.localNameSpace = LocalDoNameSpace::NoElemento;
      op.nameSpace = kNsBetha;
      op.carregador = {"", Embalagem::SemRaiz, op.elemento + " xmlns:ns3=\"" + kNsBetha + "\""};
      op.esquema = PastaEsquemas() / m.esquema;
    }
    op.assinada = assinada;
    op.elementoResposta = "ns2:" + std::string(m.elementoSimples) + "Response";
    op.declaracaoResposta = "xmlns:ns2=\"" + kNsBetha + "\"";
    const bool sobReturn = FSimples && m.simplesSobReturn;
    op.elementoResultado = sobReturn ? "return" : "";
    cidade.Oferecer(op, {std::move(resposta)}, sobReturn ? orvo::testing::Carga::Escapada : orvo::testing::Carga::Inline);
  }
  // A note Betha's schema takes, RPS number ANumero.
  TNFSe& NotaBetha(const std::string& ANumero) {
    TNFSe& n = NovaNota(ANumero);
    n.IdentificacaoRps.Serie = "A";
    n.OutrasInformacoes.clear();
    return n;
  }
  static std::string Resposta(const std::string& elemento, const std::string& conteudo) {
    return "<" + elemento + " xmlns=\"" + kNsBetha + "\">" + conteudo + "</" + elemento + ">";
  }
  static void Parcelas(TNFSe& n, TnfseCondicaoPagamento c, int qtd, int parcelas) {
    n.CondicaoPagamento.Condicao = c;
    n.CondicaoPagamento.QtdParcela = qtd;
    for (int i = 1; i <= parcelas; ++i) {
      TParcelasCollectionItem& p = *n.CondicaoPagamento.Parcelas.New();
      p.Parcela = std::to_string(i);
      p.DataVencimento = rtl::EncodeDate(2027, static_cast<uint16_t>(i), 10);
      p.Valor = 100.5 * i;
    }
  }
  // The RPS as the provider writes it, and the writer's alerts.
  std::string Rps(TNFSe& n, std::string* alertas = nullptr) {
    std::string xml, a;
    Provedor().GerarXml(n, xml, a);
    if (alertas) *alertas = a;
    return xml;
  }

  bool FSimples = false;
};

// Every operation: the message is the whole SOAP body, the SOAP action present and empty, no
// namespace declared on the envelope, the header never sent; the answer looked up under "return"
// for the three queries of the plain form only.
TEST_F(BethaNaPrefeitura, EachMessageIsTheWholeBodyAndItsAnswerIsFoundInEachForm) {
  struct Caso {
    const char* params;
    TMetodo metodo;
    const char* resposta;
    bool sobReturn;
  };
  const Caso casos[] = {
      {"", TMetodo::tmRecepcionar, "EnviarLoteRpsResposta", false},
      {"SubVersao:1", TMetodo::tmRecepcionar, "EnviarLoteRpsResposta", false},
      {"", TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsResposta", false},
      {"SubVersao:1", TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRpsResposta", true},
      {"SubVersao:1", TMetodo::tmConsultarLote, "ConsultarLoteRpsResposta", true},
      {"SubVersao:1", TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsResposta", true},
      {"SubVersao:1", TMetodo::tmConsultarNFSe, "ConsultarNfseResposta", false},
      {"SubVersao:1", TMetodo::tmCancelarNFSe, "CancelarNfseResposta", false},
      {"SubVersao:2", TMetodo::tmConsultarLote, "ConsultarLoteRpsResposta", false},
  };
  const std::string mensagem = "<ns3:M xmlns:ns3=\"" + kNsBetha + "\"><N>A &amp; B</N></ns3:M>";
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.params) + " " + c.resposta);
    PrepararBetha(c.params);
    const std::string resposta = Resposta(c.resposta, "<Protocolo>P1</Protocolo>");
    const std::string corpo = c.sobReturn ? "<ns2:R xmlns:ns2=\"" + kNsBetha + "\"><return>" + resposta +
                                                "</return><" + c.resposta + "><Protocolo>errado</Protocolo></" +
                                                c.resposta + "></ns2:R>"
                                          : "<ns2:R xmlns:ns2=\"" + kNsBetha + "\"><return>x</return>" + resposta +
                                                "</ns2:R>";
    std::string lido;
    const auto pedido = Enviar(c.metodo, kCabecalhoDeTeste, mensagem, &lido,
                               "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
                                   corpo + "</soap:Body></soap:Envelope>");
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(pedido);
    EXPECT_EQ(g.versaoSoap, 11);
    EXPECT_EQ(g.elemento, "ns3:M");
    EXPECT_EQ(g.soapAction, std::optional<std::string>(""));
    EXPECT_EQ(g.declaracoesEnvelope.size(), 1u) << pedido.body;
    EXPECT_EQ(pedido.body.find("cabecalhoDeTeste"), std::string::npos) << pedido.body;
    EXPECT_NE(pedido.body.find("<soapenv:Body>" + mensagem + "</soapenv:Body>"), std::string::npos) << pedido.body;
    EXPECT_NE(lido.find("<Protocolo>P1</Protocolo>"), std::string::npos) << lido;
  }
}

// Without "SubVersao" (or with one that is not a number) the batch goes as
// "ns3:EnviarLoteRpsEnvio" declaring "xmlns:ns3", its RPS in no namespace, every RPS and the batch
// signed, valid against Betha's schema (the note's other information before its status and its
// payment group after its construction works, where that schema takes them); the protocol read.
TEST_F(BethaNaPrefeitura, ThePrefixedBatchIsSignedAndValid) {
  for (const char* params : {"", "SubVersao:x"}) {
    SCOPED_TRACE(params);
    PrepararBetha(params);
    Oferecer(TMetodo::tmRecepcionar, true, [](const std::string&) {
      return Resposta("EnviarLoteRpsResposta",
                      "<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                      "<Protocolo>B-7</Protocolo>");
    });
    TNFSe& n = NotaBetha("123");
    n.OutrasInformacoes = "Pedido 55";
    n.ConstrucaoCivil.CodigoObra = "OB-9";
    n.ConstrucaoCivil.Art = "ART-9";
    Parcelas(n, TnfseCondicaoPagamento::cpAPrazo, 1, 1);
    nfse().Emitir("7", TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse().WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), Mensagens{});
    EXPECT_EQ(r.Protocolo, "B-7");
    const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(mensagens.back().rfind("<ns3:EnviarLoteRpsEnvio xmlns:ns3=\"" + kNsBetha + "\"><LoteRps", 0), 0u)
        << mensagens.back();
    EXPECT_NE(mensagens.back().find("<Rps><InfRps"), std::string::npos) << mensagens.back();
    EXPECT_NE(mensagens.back().find("<OutrasInformacoes>Pedido 55</OutrasInformacoes><Status>"), std::string::npos)
        << mensagens.back();
    EXPECT_NE(mensagens.back().find("<Art>ART-9</Art></ConstrucaoCivil><CondicaoPagamento><Condicao>A_PRAZO"),
              std::string::npos)
        << mensagens.back();
  }
}

// "SubVersao" 1: the batch in the default namespace, signed; the situation query's answer read
// under "return".
TEST_F(BethaNaPrefeitura, ThePlainFormAndTheSituationUnderReturn) {
  PrepararBetha("SubVersao:1");
  Oferecer(TMetodo::tmRecepcionar, true, [](const std::string&) {
    return Resposta("EnviarLoteRpsResposta",
                    "<NumeroLote>8</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                    "<Protocolo>B-8</Protocolo>");
  });
  Oferecer(TMetodo::tmConsultarSituacao, false, [](const std::string&) {
    return Resposta("ConsultarSituacaoLoteRpsResposta", "<NumeroLote>8</NumeroLote><Situacao>4</Situacao>");
  });
  NotaBetha("124");
  nfse().Emitir("8", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "B-8");
  const auto lote = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(lote.size(), 1u);
  EXPECT_EQ(lote[0].rfind("<EnviarLoteRpsEnvio xmlns=\"" + kNsBetha + "\"><LoteRps", 0), 0u) << lote[0];

  nfse().ConsultarSituacao("B-8", "8");
  const TNFSeConsultaSituacaoResponse& s = nfse().WebService().ConsultaSituacao();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(s), Mensagens{});
  EXPECT_EQ(s.Situacao, "4");
  // The send asked for the situation itself, under the protocol it read; then the query.
  const auto situacao = cidade.Mensagens(Caminho("ConsultarSituacao"));
  ASSERT_EQ(situacao.size(), 2u);
  for (const std::string& m : situacao)
    EXPECT_EQ(m.rfind("<ConsultarSituacaoLoteRpsEnvio xmlns=\"" + kNsBetha + "\"><Prestador>", 0), 0u) << m;
  EXPECT_NE(situacao[0].find("<Protocolo>B-8</Protocolo>"), std::string::npos) << situacao[0];
}

// The query by RPS: "ConsultarNfseRpsEnvio" in the plain form, "ns3:ConsultarNfsePorRpsEnvio"
// (valid against its schema) otherwise; the returned NFS-e read.
TEST_F(BethaNaPrefeitura, TheQueryByRpsInEachForm) {
  for (const char* params : {"", "SubVersao:1"}) {
    SCOPED_TRACE(params);
    PrepararBetha(params);
    Oferecer(TMetodo::tmConsultarNFSePorRps, false, [](const std::string&) {
      return Resposta("ConsultarNfseRpsResposta", CompNfseAbrasf1("", "901", "55", kCnpj));
    });
    nfse().ConsultarNFSePorRps("55", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = nfse().WebService().ConsultaNFSeporRps();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), Mensagens{});
    EXPECT_EQ(r.NumeroNota, "901");
    const auto m = cidade.Mensagens(Caminho("ConsultarNFSeRps"));
    ASSERT_FALSE(m.empty());
    const std::string inicio = FSimples ? "<ConsultarNfseRpsEnvio xmlns=\"" + kNsBetha + "\"><IdentificacaoRps>"
                                        : "<ns3:ConsultarNfsePorRpsEnvio xmlns:ns3=\"" + kNsBetha +
                                              "\"><IdentificacaoRps>";
    EXPECT_EQ(m.back().rfind(inicio, 0), 0u) << m.back();
  }
}

// The cancellation of the prefixed form ("SubVersao" absent, 0 or any value but 1): the "Pedido"
// inside "ns3:CancelarNfseEnvio", signed as sent (the signature verifies on the bytes the city
// takes) and valid; a reply spelt "CancelarNfseReposta" read as the confirmed cancellation.
TEST_F(BethaNaPrefeitura, TheCancellationIsSignedAsSentAndItsMisspeltAnswerRead) {
  for (const char* params : {"", "SubVersao:0", "SubVersao:2"}) {
    SCOPED_TRACE(params);
    PrepararBetha(params);
    Oferecer(TMetodo::tmCancelarNFSe, true, [](const std::string& msg) {
      const std::string pedido = msg.substr(msg.find("<Pedido>"), msg.find("</Pedido>") + 9 - msg.find("<Pedido>"));
      return Resposta("CancelarNfseReposta",
                      "<Cancelamento><Confirmacao Id=\"c1\">" + pedido +
                          "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2026-12-15T10:00:00"
                          "</DataHora></InfConfirmacaoCancelamento></Confirmacao></Cancelamento>");
    });
    const auto m = Cancelar("901");
    const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), Mensagens{});
    EXPECT_EQ(r.RetCancelamento().Situacao, "Cancelado");
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().rfind("<ns3:CancelarNfseEnvio xmlns:ns3=\"" + kNsBetha + "\"><Pedido><InfPedidoCancelamento", 0),
              0u)
        << m.back();
  }
}

// The misspelt answer is renamed in its tags alone: a refusal's message that names it keeps its words.
TEST_F(BethaNaPrefeitura, AMisspeltCancellationAnswersMessageKeepsItsWords) {
  PrepararBetha();
  Oferecer(TMetodo::tmCancelarNFSe, true, [](const std::string&) {
    return Resposta("CancelarNfseReposta",
                    "<ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>NFS-e ja cancelada "
                    "(CancelarNfseReposta)</Mensagem></MensagemRetorno></ListaMensagemRetorno>");
  });
  Cancelar("901");
  const Mensagens erros = Erros(nfse().WebService().CancelaNFSe());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E79", "NFS-e ja cancelada (CancelarNfseReposta)"}));
}

// A refused request goes nowhere: a query without protocol.
TEST_F(BethaNaPrefeitura, ARefusedRequestIsNotSent) {
  PrepararBetha();
  nfse().ConsultarSituacao("", "1");
  EXPECT_FALSE(Erros(nfse().WebService().ConsultaSituacao()).empty());
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The payment-condition group: "A_VISTA" alone unless the payment is in instalments with a count
// above 0; then the condition, the count and every instalment, dates "dd/mm/yyyy"; more than ten
// instalments all written, with the alert.
TEST_F(BethaNaPrefeitura, ThePaymentConditionGroup) {
  struct Caso {
    TnfseCondicaoPagamento condicao;
    int qtd, parcelas;
    const char* esperado;
    bool alerta;
  };
  const Caso casos[] = {
      {TnfseCondicaoPagamento::cpCartaoCredito, 2, 2, "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento>",
       false},
      {TnfseCondicaoPagamento::cpAPrazo, 0, 2, "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento>",
       false},
      {TnfseCondicaoPagamento::cpAPrazo, 2, 2,
       "<CondicaoPagamento><Condicao>A_PRAZO</Condicao><QtdParcela>2</QtdParcela><Parcelas><Parcela>1</Parcela>"
       "<DataVencimento>10/01/2027</DataVencimento><Valor>100.50</Valor></Parcelas><Parcelas><Parcela>2</Parcela>"
       "<DataVencimento>10/02/2027</DataVencimento><Valor>201.00</Valor></Parcelas></CondicaoPagamento>",
       false},
      {TnfseCondicaoPagamento::cpAPrazo, 11, 11, "<QtdParcela>11</QtdParcela>", true},
  };
  PrepararBetha();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    nfse().NotasFiscais().Clear();
    TNFSe& n = NotaBetha("5");
    Parcelas(n, c.condicao, c.qtd, c.parcelas);
    std::string alertas;
    const std::string xml = Rps(n, &alertas);
    EXPECT_NE(xml.find(c.esperado), std::string::npos) << xml;
    EXPECT_EQ(alertas.find("Máximo 10") != std::string::npos, c.alerta) << alertas;
    if (c.alerta) {
      EXPECT_NE(xml.find("<Parcela>11</Parcela>"), std::string::npos);
    }
    // The group's place: after the intermediary, and after the construction works where the note
    // has them (the order of Betha's schema).
    EXPECT_LT(xml.find("<IntermediarioServico>"), xml.find("<CondicaoPagamento>"));
    n.ConstrucaoCivil.CodigoObra = "OB-1";
    n.ConstrucaoCivil.Art = "ART-1";
    const std::string comObra = Rps(n);
    EXPECT_NE(comObra.find("</ConstrucaoCivil><CondicaoPagamento>"), std::string::npos) << comObra;
  }
}

// An RPS written with two instalments reads back with exactly those two; the INI form's sections
// "Parcelas01" and "Parcelas02" (none for a third) give two.
TEST_F(BethaNaPrefeitura, TheInstalmentsReadBackFromTheRpsAndTheIni) {
  PrepararBetha();
  TNFSe& n = NotaBetha("6");
  Parcelas(n, TnfseCondicaoPagamento::cpAPrazo, 2, 2);
  const std::string xml = Rps(n);
  nfse().NotasFiscais().Clear();
  ASSERT_TRUE(nfse().NotasFiscais().LoadFromString(xml));
  const TCondicaoPagamento& lido = nfse().NotasFiscais().Items(0)->NFSe().CondicaoPagamento;
  EXPECT_EQ(lido.Condicao, TnfseCondicaoPagamento::cpAPrazo);
  EXPECT_EQ(lido.QtdParcela, 2);
  ASSERT_EQ(lido.Parcelas.Count(), 2);
  EXPECT_EQ(lido.Parcelas.Items(1)->Parcela, "2");
  EXPECT_EQ(lido.Parcelas.Items(1)->DataVencimento, rtl::EncodeDate(2027, 2, 10));
  EXPECT_DOUBLE_EQ(lido.Parcelas.Items(1)->Valor, 201.0);

  nfse().NotasFiscais().Clear();
  ASSERT_TRUE(nfse().NotasFiscais().LoadFromIni(
      "[IdentificacaoRps]\nNumero=9\nSerie=A\nTipo=1\n"
      "[CondicaoPagamento]\nQtdParcela=2\nCondicao=a_prazo\n"
      "[Parcelas01]\nParcela=1\nDataVencimento=10/01/2027\nValor=10,50\n"
      "[Parcelas02]\nParcela=2\nDataVencimento=10/02/2027\nValor=20,00\n"
      "[Parcelas04]\nParcela=4\nDataVencimento=10/04/2027\nValor=40,00\n"));
  const TCondicaoPagamento& ini = nfse().NotasFiscais().Items(0)->NFSe().CondicaoPagamento;
  EXPECT_EQ(ini.Condicao, TnfseCondicaoPagamento::cpAPrazo);
  EXPECT_EQ(ini.QtdParcela, 2);
  ASSERT_EQ(ini.Parcelas.Count(), 2);
  EXPECT_EQ(ini.Parcelas.Items(0)->DataVencimento, rtl::EncodeDate(2027, 1, 10));
}

// The payment section of the form: a count of instalments that is no number or a condition Betha's
// table lacks stops the reading naming its key, never a 0 or a payment in cash in its place, and
// no note is left behind; blank keys keep their defaults.
TEST_F(BethaNaPrefeitura, AnUnreadableCountOrConditionOfTheIniFormIsRefused) {
  PrepararBetha();
  const std::string rps = "[IdentificacaoRps]\nNumero=9\nSerie=A\nTipo=1\n[CondicaoPagamento]\n";
  const struct {
    const char* chaves;
    const char* erro;
  } casos[] = {
      {"QtdParcela=duas\nCondicao=A_PRAZO", "[CondicaoPagamento] QtdParcela=\"duas\": não é um número inteiro"},
      {"QtdParcela=2\nCondicao=BOLETO", "[CondicaoPagamento] Condicao=\"BOLETO\": não é um código da tabela"},
  };
  for (const auto& c : casos) {
    nfse().NotasFiscais().Clear();
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse().NotasFiscais().LoadFromIni(rps + c.chaves + "\n"); }),
              c.erro)
        << c.chaves;
    EXPECT_EQ(nfse().NotasFiscais().Count(), 0) << c.chaves;
  }
  nfse().NotasFiscais().Clear();
  ASSERT_TRUE(nfse().NotasFiscais().LoadFromIni(rps + "QtdParcela=\nCondicao= \n"));
  const TCondicaoPagamento& lida = nfse().NotasFiscais().Items(0)->NFSe().CondicaoPagamento;
  EXPECT_EQ(lida.QtdParcela, 0);
  EXPECT_EQ(lida.Condicao, TnfseCondicaoPagamento::cpAVista);
}

// The codes of the payment condition: a value outside Betha's table gives no text; a text that
// matches none, in any letter case, a payment in cash.
TEST_F(BethaNaPrefeitura, ThePaymentConditionCodes) {
  PrepararBetha();
  IOrvoNFSeXProvider& p = Provedor();
  EXPECT_EQ(p.CondicaoPagToStr(TnfseCondicaoPagamento::cpCartaoDebito), "CARTAO_DEBITO");
  EXPECT_EQ(p.CondicaoPagToStr(TnfseCondicaoPagamento::cpPIX), "");
  bool ok = false;
  EXPECT_EQ(p.StrToCondicaoPag(ok, "cartao_credito"), TnfseCondicaoPagamento::cpCartaoCredito);
  EXPECT_EQ(p.StrToCondicaoPag(ok, "BOLETO"), TnfseCondicaoPagamento::cpAVista);
}

}  // namespace bethav1
}  // namespace
}  // namespace orvo::nfse::teste
