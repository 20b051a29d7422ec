// Digifred's own API against a Digifred city on the loopback service (client certificate): the
// NFS-e document in CDATA inside "tns:GerarNfse/tns:param" and the event inside
// "tns:CancelarNfse" or "tns:SubstituirNfse", taken out by the city, which refuses a signed
// document (the service takes them unsigned) and an event that does not parse; the answers under "outputXML" and the national environment's JSON under "respostaADN".
#include "nfse/providers/digifred/nfse_provider_digifred_api.h"

#include <gtest/gtest.h>

#include <memory>

#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace digifredapi {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kTns = std::string(kNsNacional) + "/wsdl";
const std::string kChave = "35503082211222333000181000000000001226120000000013";  // its document number: 12

std::string Caminho(const std::string& chave) { return "/ws/digifredapi/" + chave; }

class DigifredAPINaPrefeitura : public ::testing::Test {
 protected:
  void SetUp() override {
    TabelaMunicipal t;
    t.provedor = "Digifred";
    t.versao = "1.01";
    t.extras["Params"] = "APIPropria:";
    for (const char* chave : {"GerarNFSe", "EnviarEvento"})
      t.homologacao[chave] = t.producao[chave] = cidade.Url(Caminho(chave));
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
  }
  // The city's operation "tns:<operacao>" holding the document in CDATA in "tns:param"; the
  // document must come unsigned and, for an event, well formed.
  OperacaoDaCidade Operacao(const std::string& chave, const std::string& operacao, bool evento) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "tns:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kTns;
    op.carregador = {"param", Embalagem::CDATA, ""};
    op.elementoResposta = "ns2:" + operacao + "Response";
    op.declaracaoResposta = "xmlns:ns2=\"" + kTns + "\"";
    op.elementoResultado = "";
    op.conferirMensagem = [evento](std::string& msg) -> std::string {
      if (msg.find("<Signature") != std::string::npos) return "signed document";
      if (!evento) return msg.find(std::string("<NFSe xmlns=\"") + kNsNacional + "\"") == std::string::npos ? "no NFSe" : "";
      // The event must be a well-formed document holding the request.
      if (msg.find("<evento") == std::string::npos || msg.find("<pedRegEvento") == std::string::npos) return "no evento";
      try {
        dfe::TOrvoXmlDocument documento;
        documento.LoadFromXml(msg);
      } catch (const std::exception& e) {
        return std::string("evento: ") + e.what();
      }
      return "";
    };
    return op;
  }
  static Mensagens Lista(const TNFSeEventoCollection& l) {
    Mensagens m;
    for (const TNFSeEventoCollectionItem* i : l) m.emplace_back(i->Codigo, i->Descricao);
    return m;
  }
  TInfEvento Evento(TtpEvento tipo, int pedido) {
    TInfEvento e;
    e.pedRegEvento.tpAmb = 2;
    e.pedRegEvento.verAplic = "Orvo-1.0";
    e.pedRegEvento.dhEvento = rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0);
    e.pedRegEvento.chNFSe = kChave;
    e.pedRegEvento.tpEvento = tipo;
    e.pedRegEvento.nPedRegEvento = pedido;
    e.pedRegEvento.cMotivo = 1;
    e.pedRegEvento.xMotivo = "Erro & omissão na emissão";
    e.pedRegEvento.chSubstituta = "35503082211222333000181000000000000127120000000019";
    return e;
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

// The note goes as its unsigned NFS-e document in CDATA; the answer's messages and protocol, the
// returned NFS-e kept, the national environment's answer giving the processing time and the last
// batch key.
TEST_F(DigifredAPINaPrefeitura, TheNoteGoesAsItsNfseDocument) {
  cidade.Oferecer(Operacao("GerarNFSe", "GerarNfse", false),
                  {[](const std::string&) {
                    return std::string(
                        "<outputXML><GerarNfseResposta><dhRecebimento>2026-12-14T10:31:00</dhRecebimento>"
                        "<protocolo>DG-1</protocolo><status>1</status><ListaMensagemRetorno><MensagemRetorno>"
                        "<Codigo>L000</Codigo><Mensagem>Processada</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                        "</GerarNfseResposta><NFSe versao=\"1.01\"><infNFSe><nNFSe>9</nNFSe></infNFSe></NFSe>"
                        "</outputXML><respostaADN><RespostaADN><resposta>{\"DataHoraProcessamento\":"
                        "\"2026-12-14T10:32:00\",\"Lote\":[{\"ChaveAcesso\":\"111\"},{\"ChaveAcesso\":\"222\"}]}"
                        "</resposta></RespostaADN></respostaADN>");
                  }},
                  Carga::Inline);
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNota(n);
  nfse.Emitir("1", TmodoEnvio::meUnitario, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Lista(r.Erros), Mensagens{});
  EXPECT_EQ(Lista(r.Alertas), (Mensagens{{"L000", "Processada"}}));
  const auto pedidos = cidade.Pedidos(Caminho("GerarNFSe"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].soapAction.value_or("<none>"), "GerarNfse");
  EXPECT_EQ(pedidos[0].elemento, "tns:GerarNfse");
  const std::string msg = cidade.Mensagens(Caminho("GerarNFSe")).at(0);
  EXPECT_EQ(msg.find('\n'), std::string::npos);
  EXPECT_EQ(msg.find("<tpAmb>"), std::string::npos) << msg;
  EXPECT_EQ(r.Protocolo, "DG-1");
  EXPECT_EQ(r.Situacao, "1");
  EXPECT_EQ(r.Link, "222");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2026, 12, 14, 10, 32, 0, 0));
  EXPECT_NE(nfse.NotasFiscais().Items(0)->XmlNfse().find("<nNFSe>9</nNFSe>"), std::string::npos);
}

// The events: a substitution as "SubstituirNfse", any other as "CancelarNfse", both answered in
// "CancelarNfseResposta"; the EVT Id ends in the request number; a service failure text is an
// error; a key whose document number is not a number stops the request.
TEST_F(DigifredAPINaPrefeitura, TheEvents) {
  struct Caso {
    const char* nome;
    TtpEvento tipo;
    const char* operacao;
    const char* resposta;
    Mensagens erros;
  };
  const Caso casos[] = {
      {"cancellation", TtpEvento::teCancelamento, "CancelarNfse",
       "<outputXML><CancelarNfseResposta><protocolo>EV-1</protocolo><MensagemErro></MensagemErro>"
       "</CancelarNfseResposta></outputXML>",
       {}},
      {"substitution", TtpEvento::teCancelamentoSubstituicao, "SubstituirNfse",
       "<outputXML><CancelarNfseResposta><protocolo>EV-1</protocolo><Codigo>E5</Codigo>"
       "<MensagemErro>Nota ja substituida</MensagemErro></CancelarNfseResposta></outputXML>",
       {{"E5", "Nota ja substituida"}}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    cidade.Servico.ClearRequests();
    cidade.Oferecer(Operacao("EnviarEvento", k.operacao, true),
                    {[&k](const std::string&) { return std::string(k.resposta); }}, Carga::Inline);
    nfse.EnviarEvento(Evento(k.tipo, 1));
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Lista(r.Erros), k.erros);
    EXPECT_EQ(r.Protocolo, "EV-1");
    const auto pedidos = cidade.Pedidos(Caminho("EnviarEvento"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction.value_or("<none>"), k.operacao);
    const std::string msg = cidade.Mensagens(Caminho("EnviarEvento")).back();
    const std::string codigo = k.tipo == TtpEvento::teCancelamento ? "101101" : "105102";
    EXPECT_NE(msg.find("<infEvento Id=\"EVT" + kChave + codigo + "001\">"), std::string::npos) << msg;
    EXPECT_NE(msg.find("<nDFe>12</nDFe>"), std::string::npos) << msg;
    EXPECT_NE(msg.find("<xMotivo>"), std::string::npos);
  }

  cidade.Servico.ClearRequests();
  TInfEvento ruim = Evento(TtpEvento::teCancelamento, 1);
  ruim.pedRegEvento.chNFSe = "3550308221122233300018100000000000ABC6120000000013";
  nfse.EnviarEvento(ruim);
  const Mensagens erros = Lista(nfse.WebService().EnviarEvento().Erros);
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// An event's reply answers only for the note asked for: the national environment's batch without
// its key, a receipt without its protocol or a reply of neither form is "X211", each named.
TEST_F(DigifredAPINaPrefeitura, AnEventReplyWithoutTheNoteAskedForIsNoRegistration) {
  const std::string x211 = "Não foi retornado nenhum Evento.";
  const struct {
    const char* caso;
    std::string resposta;
    Mensagens erros;
    std::string link;
  } casos[] = {
      {"the batch of the note asked for",
       "<respostaADN><RespostaADN><resposta>{\"Lote\":[{\"ChaveAcesso\":\"" + std::string(kChave) +
           "\"}]}</resposta></RespostaADN></respostaADN>",
       {}, kChave},
      {"a batch of another note",
       "<respostaADN><RespostaADN><resposta>{\"Lote\":[{\"ChaveAcesso\":\"K9\"}]}</resposta></RespostaADN>"
       "</respostaADN>",
       {{"X211", x211 + " A resposta traz o evento da NFS-e K9, não o da NFS-e " + kChave + " pedida."}}, ""},
      {"a receipt without its protocol", "<outputXML><CancelarNfseResposta><status>1</status></CancelarNfseResposta>"
                                         "</outputXML>",
       {{"X211", x211 + " A resposta não traz o protocolo (protocolo)."}}, ""},
      {"neither form", "<outputXML/>", {{"X211", x211}}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    cidade.Oferecer(Operacao("EnviarEvento", "CancelarNfse", true),
                    {[&c](const std::string&) { return c.resposta; }}, Carga::Inline);
    nfse.EnviarEvento(Evento(TtpEvento::teCancelamento, 1));
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento();
    EXPECT_EQ(Lista(r.Erros), c.erros);
    EXPECT_EQ(r.Sucesso, c.erros.empty());
    EXPECT_EQ(r.Link, c.link);
  }
}

}  // namespace digifredapi
}  // namespace
}  // namespace orvo::nfse::teste
