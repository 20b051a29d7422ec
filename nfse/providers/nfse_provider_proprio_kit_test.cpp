// The conventions of the own-layout providers: a REST provider's per-call path and method never
// leak into the next call, the missing address refused before a path is appended, the clean-up
// steps the own layouts add, the first-or-all request checks, the guarded XML and JSON reply
// readers, the message lists, and the single namespace and schema settings.
#include "nfse/providers/nfse_provider_proprio_kit.h"

#include <gtest/gtest.h>

#include "dfe/exceptions.h"
#include "dfe/xml/leitura_de_resposta.h"
#include "dfe/xml/xml_document.h"
#include "nfse/nfse_notas_test_support.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {
namespace {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

Mensagens Itens(const TNFSeEventoCollection& ALista) {
  Mensagens m;
  for (const TNFSeEventoCollectionItem* i : ALista) m.emplace_back(i->Codigo, i->Descricao);
  return m;
}

// ---- A REST provider of the tests' own ---------------------------------------------------------

// Each operation sends the message as it is; the answer is the whole reply.
class TClienteRestDeTeste : public TOrvoNFSeXWebserviceRest {
 public:
  using TOrvoNFSeXWebserviceRest::TOrvoNFSeXWebserviceRest;
  std::string ConsultarNFSePorRps(const std::string&, const std::string& M) override { return Enviar(M); }
  std::string Cancelar(const std::string&, const std::string& M) override { return Enviar(M); }

 private:
  std::string Enviar(const std::string& M) {
    MsgOrig = M;
    return EnviarRequisicao("", M, {});
  }
};

// The query by RPS goes as GET to ".../rps/<number>"; the cancellation sets nothing of its own.
class TProvedorRestDeTeste : public TProvedorProprioDeTeste {
 public:
  using TProvedorProprioDeTeste::TProvedorProprioDeTeste;

  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return CriarClienteRest<TClienteRestDeTeste>(*this, Owner(), AMetodo);
  }
  void MontarPedidoConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& R) override {
    FpPath = "/rps/" + R.NumeroRps;
    FpMethod = "GET";
    FpMimeType = "text/plain";
    R.ArquivoEnvio = "";
  }
  void LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse&) override {}
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override {
    R.ArquivoEnvio = "{\"numero\":\"" + R.InfCancelamento.NumeroNFSe + "\"}";
  }
  void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse&) override {}
};

class ProvedorRestProprio : public ServicoNFSe {
 protected:
  ProvedorRestProprio() {
    rest = TOrvoNFSeXProvider::Criar<TProvedorRestDeTeste>(&nfse);
    rest->ConfigSchemas().Validar = false;
    nfse.DefinirProvider(rest);
  }
  void Enderecar(TWebserviceInfo& AInfo) {
    AInfo.ConsultarNFSeRps = servico->Url("/api/consulta");
    AInfo.CancelarNFSe = servico->Url("/api/cancela");
  }
  std::shared_ptr<TProvedorRestDeTeste> rest;
};

// Two calls in a row: the second goes to its own address with POST and the transport's content
// type, never with the first one's path, method or content type.
TEST_F(ProvedorRestProprio, TheSecondCallNeverReusesTheFirstOnesPathOrMethod) {
  Enderecar(rest->ConfigWebServices().Producao);
  Enderecar(rest->ConfigWebServices().Homologacao);
  servico->Reply("/api/consulta/rps/12", orvo::testing::RespostaCrua("application/json", "{}"));
  servico->Reply("/api/cancela", orvo::testing::RespostaCrua("application/json", "{}"));

  nfse.ConsultarNFSePorRps("12", "1", "1");
  EXPECT_EQ(Itens(nfse.WebService().ConsultaNFSeporRps().Erros), Mensagens{});
  TInfCancelamento canc;
  canc.NumeroNFSe = "501";
  nfse.CancelarNFSe(canc);
  EXPECT_EQ(Itens(nfse.WebService().CancelaNFSe().Erros), Mensagens{});

  const auto pedidos = servico->Requests();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].method, "GET");
  EXPECT_EQ(pedidos[0].target, "/api/consulta/rps/12");
  EXPECT_EQ(pedidos[0].Header("Content-Type"), "text/plain");
  EXPECT_EQ(pedidos[1].method, "POST");
  EXPECT_EQ(pedidos[1].target, "/api/cancela");
  EXPECT_EQ(pedidos[1].Header("Content-Type"), "application/json");
  EXPECT_EQ(pedidos[1].body, "{\"numero\":\"501\"}");
  // What the last builder set stays only until the next service starts.
  nfse.CancelarNFSe(canc);
  EXPECT_EQ(servico->Requests().back().target, "/api/cancela");
}

// Without the operation's address the call is refused with the environment's text before the
// path is appended, and nothing is sent.
TEST_F(ProvedorRestProprio, AMissingAddressIsRefusedBeforeThePathIsAppended) {
  const struct {
    dfe::TOrvoTipoAmbiente ambiente;
    const char* texto;
  } casos[] = {
      {dfe::TOrvoTipoAmbiente::taHomologacao,
       "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor."},
      {dfe::TOrvoTipoAmbiente::taProducao,
       "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou Provedor."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    rest->ConfigGeral().Ambiente = c.ambiente;
    nfse.ConsultarNFSePorRps("12", "1", "1");
    EXPECT_EQ(Itens(nfse.WebService().ConsultaNFSeporRps().Erros),
              (Mensagens{{"X999", std::string("Erro de Conexão: ") + c.texto}}));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps().Sucesso);
  }
  EXPECT_TRUE(servico->Requests().empty());
}

// A multipart provider of the tests' own: its cancellation goes as a file part to the operation's
// address as it stands, whatever path its builder left.
class TClienteMultipartDeTeste : public TOrvoNFSeXWebserviceMulti2 {
 public:
  using TOrvoNFSeXWebserviceMulti2::TOrvoNFSeXWebserviceMulti2;
  std::string Cancelar(const std::string&, const std::string& M) override {
    MsgOrig = M;
    return EnviarRequisicao("", M, {});
  }
};

class TProvedorMultipartDeTeste : public TProvedorRestDeTeste {
 public:
  using TProvedorRestDeTeste::TProvedorRestDeTeste;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override {
    return CriarClienteMultipart<TClienteMultipartDeTeste>(*this, Owner(), AMetodo, "text/xml");
  }
  void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) override {
    FpPath = "/nunca-anexado";
    R.ArquivoEnvio = "<Cancelamento><Numero>" + R.InfCancelamento.NumeroNFSe + "</Numero></Cancelamento>";
  }
};

TEST_F(ProvedorRestProprio, AMultipartCallAppendsNothingToTheAddress) {
  auto multipart = TOrvoNFSeXProvider::Criar<TProvedorMultipartDeTeste>(&nfse);
  multipart->ConfigSchemas().Validar = false;
  Enderecar(multipart->ConfigWebServices().Producao);
  Enderecar(multipart->ConfigWebServices().Homologacao);
  nfse.DefinirProvider(multipart);
  servico->Reply("/api/cancela", orvo::testing::RespostaCrua("text/xml", "<ok/>"));
  TInfCancelamento canc;
  canc.NumeroNFSe = "501";
  nfse.CancelarNFSe(canc);
  EXPECT_EQ(Itens(nfse.WebService().CancelaNFSe().Erros), Mensagens{});
  const auto pedidos = servico->Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].target, "/api/cancela");
  EXPECT_EQ(pedidos[0].Header("Content-Type").rfind("multipart/form-data", 0), 0u) << pedidos[0].Header("Content-Type");
  EXPECT_NE(pedidos[0].body.find("<Cancelamento><Numero>501</Numero></Cancelamento>"), std::string::npos);
}

// ---- Clean-up steps ------------------------------------------------------------------------------

TEST(LimpezaProprias, TheStepsTheOwnLayoutsAdd) {
  const struct {
    TPassoLimpeza passo;
    std::string entrada, saida;
  } casos[] = {
      // A bare ampersand is escaped; references stay as they are.
      {{TTipoPassoLimpeza::EscaparEComercial}, "<a>A & B &amp; C &#233; &#xE9; &lt;</a>",
       "<a>A &amp; B &amp; C &#233; &#xE9; &lt;</a>"},
      {{TTipoPassoLimpeza::EscaparEComercial}, "&", "&amp;"},
      {{TTipoPassoLimpeza::EscaparEComercial}, "&#;&x", "&amp;#;&amp;x"},
      // Windows-1252 bytes, whatever the locale: "ç", "ã" and the euro sign.
      {{TTipoPassoLimpeza::LerAnsi}, "<a>Servi\xE7o n\xE3o \x80</a>", "<a>Serviço não €</a>"},
      {{TTipoPassoLimpeza::CompactarEspacos}, "<a>\r\n  <b>x</b>\n</a>", "<a><b>x</b></a>"},
      {{TTipoPassoLimpeza::Renomear, "ns2:Resposta", "Resposta"}, "<ns2:Resposta/>", "<Resposta/>"},
  };
  for (const auto& c : casos) EXPECT_EQ(AplicarPassoLimpeza(c.passo, c.entrada), c.saida) << c.entrada;
}

// ---- Request checks ------------------------------------------------------------------------------

TEST(ConferirPedido, FirstFailingOnlyOrAllAsTheLayoutSays) {
  const struct {
    TModoConferencia modo;
    bool numero, codigo, motivo;
    Mensagens esperado;
  } casos[] = {
      {TModoConferencia::Primeira, true, true, true, {{"X108", Desc108}}},
      {TModoConferencia::Primeira, false, true, true, {{"X117", Desc117}}},
      {TModoConferencia::Primeira, false, false, false, {}},
      {TModoConferencia::Todas, true, false, true, {{"X108", Desc108}, {"X110", Desc110}}},
      {TModoConferencia::Todas, false, false, false, {}},
  };
  for (const auto& c : casos) {
    TNFSeCancelaNFSeResponse r;
    const bool ok = ConferirPedido(r, {{c.numero, Cod108, Desc108}, {c.codigo, Cod117, Desc117},
                                       {c.motivo, Cod110, Desc110}},
                                   c.modo);
    EXPECT_EQ(Itens(r.Erros), c.esperado);
    EXPECT_EQ(ok, c.esperado.empty());
  }
}

// ---- Reply readers ---------------------------------------------------------------------------------

TEST(LerRespostaProprio, EmptyMalformedAndGoodXmlReplies) {
  const struct {
    std::string resposta;
    bool lida;
    std::vector<std::string> codigos;
  } casos[] = {
      {"", false, {"X201"}},
      {"<a><b>x</a>", false, {"X999"}},
      {"<a><b>x</b></a>", true, {}},
  };
  for (const auto& c : casos) {
    TNFSeEmiteResponse r;
    r.Sucesso = true;
    r.ArquivoRetorno = c.resposta;
    std::string lido;
    LerRespostaXmlProprio(r, [&](const dfe::TOrvoXmlNode* raiz) { lido = raiz->LocalName(); });
    std::vector<std::string> codigos;
    for (const auto& [codigo, texto] : Itens(r.Erros)) {
      codigos.push_back(codigo);
      if (codigo == "X999") {
        EXPECT_EQ(texto.rfind("Resposta do serviço ilegível: ", 0), 0u) << texto;
        EXPECT_GT(texto.size(), std::string("Resposta do serviço ilegível: ").size());
        EXPECT_FALSE(r.Sucesso);
      }
    }
    EXPECT_EQ(codigos, c.codigos) << c.resposta;
    EXPECT_EQ(lido.empty(), !c.lida) << c.resposta;
  }
}

// What the reader raises is a reply that does not read, never a connection error.
TEST(LerRespostaProprio, WhatTheReaderRaisesIsAnUnreadableReply) {
  TNFSeEmiteResponse r;
  r.ArquivoRetorno = "<a/>";
  LerRespostaXmlProprio(r, [](const dfe::TOrvoXmlNode*) { throw std::runtime_error("sem protocolo"); });
  EXPECT_EQ(Itens(r.Erros), (Mensagens{{"X999", "Resposta do serviço ilegível: sem protocolo"}}));
}

// A reply that is not JSON is caught only where the provider says so.
TEST(LerRespostaProprio, ANonJsonReplyIsCaughtOnlyWhenTheProviderSaysSo) {
  for (const bool capturar : {true, false}) {
    TNFSeEmiteResponse r;
    r.ArquivoRetorno = "<html>erro</html>";
    const auto ler = [&] { LerRespostaJsonProprio(r, [](foundation::TOrvoJSONObject&) {}, capturar); };
    if (capturar) {
      ler();
      ASSERT_EQ(r.Erros.Count(), 1);
      EXPECT_EQ(r.Erros.Items(0)->Codigo, "X999");
    } else {
      EXPECT_ANY_THROW(ler());
    }
  }
  TNFSeEmiteResponse r;
  r.ArquivoRetorno = "{\"protocolo\":\"77\"}";
  LerRespostaJsonProprio(r, [&](foundation::TOrvoJSONObject& j) { r.Protocolo = j.GetAsString("protocolo"); }, true);
  EXPECT_EQ(r.Protocolo, "77");
  EXPECT_EQ(r.Erros.Count(), 0);
  r.ArquivoRetorno.clear();
  LerRespostaJsonProprio(r, [](foundation::TOrvoJSONObject&) {}, false);
  EXPECT_EQ(Itens(r.Erros), (Mensagens{{"X201", Desc201}}));
}

// ---- Message lists -----------------------------------------------------------------------------

TEST(LerListaMensagensProprias, TheParentTheRootAndTheWholeText) {
  const std::string xml =
      "<r><Lista><Msg><Cod>E1</Cod><Txt>Falta o tomador</Txt><Cor>Informe-o</Cor></Msg>"
      "<Msg><Cod>E2</Cod><Txt></Txt><Outro>texto inteiro</Outro></Msg>"
      "<Msg><Cod>OK</Cod><Txt>aceito</Txt></Msg></Lista></r>";
  dfe::TOrvoXmlDocument doc;
  doc.LoadFromXml(xml);
  const auto ignorarOk = [](const dfe::TOrvoXmlNode* no) { return dfe::resposta::Texto(no, "Cod") == "OK"; };
  for (const char* pai : {"Lista", "", "Inexistente"}) {
    SCOPED_TRACE(pai);
    TNFSeEventoCollection lista;
    LerListaMensagensProprias(doc.Root(), lista, pai, "Msg", {"Cod", "Txt", "Cor"}, ignorarOk);
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Items(0)->Correcao, "Informe-o");
    EXPECT_EQ(Itens(lista), (Mensagens{{"E1", "Falta o tomador"}, {"E2", "E2texto inteiro"}}));
  }
  // Without a correction element in the layout, the correction stays empty.
  TNFSeEventoCollection lista;
  LerListaMensagensProprias(doc.Root(), lista, "", "Msg", {"Cod", "Txt", ""});
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista.Items(0)->Correcao, "");
}

// ---- Namespace and schemas -------------------------------------------------------------------------

TEST_F(ServicoNFSe, AnEmptySingleNamespaceLeavesEveryMessageWithoutOne) {
  provedor->UsarNameSpaceUnico("http://nfse.teste/ns");
  provedor->UsarNameSpaceUnico("");
  const TConfigMsgDados& m = provedor->ConfigMsgDados();
  for (const TDocElement* d : {&m.XmlRps, &m.LoteRps, &m.ConsultarNFSeRps, &m.CancelarNFSe, &m.GerarNFSe,
                               &m.SubstituirNFSe, &m.ObterDANFSE})
    EXPECT_EQ(d->xmlns, "");
  EXPECT_EQ(provedor->DefaultNameSpaceURI, "");
  NovaNota("1");
  provedor->ConfigGeral().ConsultaLote = false;
  servico->Reply("/nfse", orvo::testing::RespostaCrua("text/xml", "<Resposta/>"));
  nfse.Emitir("3", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(provedor->UltimosParams.NameSpace, "");
  EXPECT_EQ(nfse.WebService().Emite().ArquivoEnvio.find("xmlns=\"http://nfse.teste/ns\""), std::string::npos);
}

// "***" for every message, then the file of each message the provider validates: the others are
// refused as not offered.
TEST_F(ServicoNFSe, ASingleStarredSchemaThenOneFilePerValidatedMessage) {
  provedor->UsarSchemaUnico("***");
  provedor->ConfigSchemas().Recepcionar = "lote.xsd";
  EXPECT_TRUE(provedor->ConfigSchemas().Validar);
  TNFSeCancelaNFSeResponse r;
  r.ArquivoEnvio = "<Pedido/>";
  provedor->ConferirSchema(r, TMetodo::tmCancelarNFSe);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X001");
  EXPECT_EQ(provedor->ConfigSchemas().Recepcionar, "lote.xsd");
}

}  // namespace
}  // namespace orvo::nfse::teste
