// The FISSLex provider against a FISSLex city on the loopback service's client-certificate port:
// each operation's request as the city reads it; the queries validated in full against FISSLex's
// schema and sent as their root's content (the city puts the root back and validates again); a
// query the schema refuses, or whose root is missing, never sent; the answers of the batch query
// and of the NFS-e queries under FISSLex's lower-case wrappers; "OutrasInformacoes" in the RPS.
#include "nfse/providers/fisslex/nfse_provider_fisslex.h"

#include <gtest/gtest.h>

#include "nfse/providers/fisslex/cidade_fisslex_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace fisslex {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

using fisslex_cidade::kEnvelopes;
using fisslex_cidade::kNsAbrasf1;
const std::string kCnpj = "11222333000181";

class FISSLexNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararFISSLex() {
    Opcoes o;
    o.provedor = "FISSLex";
    o.esquemas = "FISSLex";
    Preparar(o);
  }
  TOrvoNFSeProviderFISSLex& FISSLex() { return dynamic_cast<TOrvoNFSeProviderFISSLex&>(Provedor()); }
  // A query as the city takes it (its city's own copy): the root's content in the data child, put
  // back under its root, validated; the answer right inside the response element.
  void OferecerConsulta(const EnvelopeEsperado& e, PrefeituraDeTeste::Resposta resposta) {
    const OperacaoDaCidade op =
        fisslex_cidade::DaCidade(e, Caminho(ChaveAbrasf1(e.metodo)), PastaEsquemas() / "nfse.xsd", false);
    // The city escapes its answer inside the response element.
    cidade.Oferecer(op, {std::move(resposta)}, Carga::Escapada);
  }
};

TEST_F(FISSLexNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararFISSLex();
  ConferirEnvelopes(kEnvelopes, "xmlns:fiss=\"FISS-LEX\"");
  const auto pedido = Enviar(TMetodo::tmRecepcionar, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:fiss=\"FISS-LEX\">"
            "<soapenv:Header/><soapenv:Body><fiss:WS_RecepcionarLoteRps.Execute><fiss:Enviarloterpsenvio>&lt;m "
            "q=&quot;]]&gt;&quot;&gt;A &amp;amp; B&lt;/m&gt;</fiss:Enviarloterpsenvio>"
            "</fiss:WS_RecepcionarLoteRps.Execute></soapenv:Body></soapenv:Envelope>");
}

// The batch query travels as the content of "ConsultarLoteRpsEnvio", without that element and its
// namespace; the answer's messages and notes are both read.
TEST_F(FISSLexNaPrefeitura, TheBatchQueryTravelsRootlessAndReadsMessagesAndNotes) {
  PrepararFISSLex();
  OferecerConsulta(kEnvelopes[2], [](const std::string& m) {
    EXPECT_NE(m.find("<Protocolo>P-77</Protocolo>"), std::string::npos) << m;
    return "<ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>RPS 16 recusado</Mensagem>"
           "</MensagemRetorno></ListaMensagemRetorno><SituacaoLoteRps>4</SituacaoLoteRps><Consultarloterpsresposta>"
           "<ListaNfse>" +
           CompNfseAbrasf1("", "501", "15", kCnpj) + "</ListaNfse></Consultarloterpsresposta>";
  });
  nfse().ConsultarLoteRps("P-77", "7");
  const TNFSeConsultaLoteRpsResponse& r = nfse().WebService().ConsultaLoteRps();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].body.find("ConsultarLoteRpsEnvio"), std::string::npos) << pedidos[0].body;
  EXPECT_EQ(pedidos[0].body.find(kNsAbrasf1), std::string::npos) << pedidos[0].body;
  EXPECT_NE(pedidos[0].body.find("<fiss:Consultarloterpsenvio><Prestador>"), std::string::npos) << pedidos[0].body;
  EXPECT_EQ(Erros(r), (Mensagens{{"A1", "RPS 16 recusado"}}));
  EXPECT_EQ(r.Situacao, "4");
  ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
  EXPECT_EQ(nfse().NotasFiscais().Items(0)->NFSe().Numero, "501");
}

// The NFS-e query: two items are two notes, with no summaries.
TEST_F(FISSLexNaPrefeitura, TheNFSeQueryStoresEveryNoteWithoutSummaries) {
  PrepararFISSLex();
  OferecerConsulta(kEnvelopes[4], [](const std::string&) {
    return "<Consultarnfseresposta><ListaNfse>" + CompNfseAbrasf1("", "701", "15", kCnpj) +
           CompNfseAbrasf1("", "702", "16", kCnpj) + "</ListaNfse></Consultarnfseresposta>";
  });
  nfse().ConsultarNFSePorNumero("701");
  const TNFSeConsultaNFSeResponse& r = nfse().WebService().ConsultaNFSe();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Resumos.Count(), 0);
  ASSERT_EQ(nfse().NotasFiscais().Count(), 2);
  EXPECT_EQ(nfse().NotasFiscais().Items(0)->NFSe().Numero, "701");
  EXPECT_EQ(nfse().NotasFiscais().Items(1)->NFSe().Numero, "702");
}

// The query by RPS finds "CompNfse" under its wrapper, and "ComplNfse" right under the root, but
// not "CompNfse" right under the root.
TEST_F(FISSLexNaPrefeitura, TheQueryByRpsLooksWhereTheCityAnswers) {
  struct Caso {
    std::string resposta;
    std::string numero;  // "" none found
  };
  const std::string comp = CompNfseAbrasf1("", "801", "15", kCnpj);
  std::string compl_ = comp;
  compl_.replace(0, 10, "<ComplNfse>");
  compl_.replace(compl_.size() - 11, 11, "</ComplNfse>");
  const Caso casos[] = {
      {"<Consultarnfserpsresposta>" + comp + "</Consultarnfserpsresposta>", "801"},
      {compl_, "801"},
      {comp, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta);
    PrepararFISSLex();
    const std::string resposta = c.resposta;
    OferecerConsulta(kEnvelopes[3], [resposta](const std::string&) { return resposta; });
    nfse().ConsultarNFSePorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = nfse().WebService().ConsultaNFSeporRps();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    if (c.numero.empty()) {
      EXPECT_EQ(Erros(r), (Mensagens{{"X203", "Não foi retornado nenhuma NFSe."}}));
      EXPECT_EQ(nfse().NotasFiscais().Count(), 0);
    } else {
      EXPECT_EQ(Erros(r), Mensagens{});
      EXPECT_EQ(r.NumeroNota, c.numero);
      ASSERT_EQ(nfse().NotasFiscais().Count(), 1);
    }
  }
}

// A query the schema refuses is never sent.
TEST_F(FISSLexNaPrefeitura, AQueryTheSchemaRefusesIsNotSent) {
  PrepararFISSLex();
  nfse().ConsultarLoteRps(std::string(60, '7'), "7");  // the schema takes at most 50 characters
  const Mensagens erros = Erros(nfse().WebService().ConsultaLoteRps());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X800");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The root is found by name, with or without a prefix; a message without it is refused and kept.
TEST_F(FISSLexNaPrefeitura, AQueryWithoutItsRootIsRefused) {
  struct Caso {
    const char* mensagem;
    std::optional<std::string> conteudo;
  };
  const Caso casos[] = {
      {"<ConsultarLoteRpsEnvio xmlns=\"x\"><Protocolo>1</Protocolo></ConsultarLoteRpsEnvio>", "<Protocolo>1</Protocolo>"},
      {"<ns3:ConsultarLoteRpsEnvio xmlns:ns3=\"x\"><ns3:Protocolo>1</ns3:Protocolo></ns3:ConsultarLoteRpsEnvio>",
       "<ns3:Protocolo>1</ns3:Protocolo>"},
      {"<consultarloterpsenvio><Protocolo>1</Protocolo></consultarloterpsenvio>", std::nullopt},
      {"<ConsultarLoteRpsEnvioX><Protocolo>1</Protocolo></ConsultarLoteRpsEnvioX>", std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(ConteudoDaRaizFISSLex(c.mensagem, "ConsultarLoteRpsEnvio"), c.conteudo) << c.mensagem;

  PrepararFISSLex();
  Provedor().ConfigSchemas().Validar = false;
  TNFSeConsultaLoteRpsResponse r;
  r.ArquivoEnvio = "<OutraConsulta><Protocolo>1</Protocolo></OutraConsulta>";
  FISSLex().ConferirSchema(r, TMetodo::tmConsultarLote);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0)->Codigo, "X800");
  EXPECT_EQ(r.ArquivoEnvio, "<OutraConsulta><Protocolo>1</Protocolo></OutraConsulta>");
}

// "OutrasInformacoes" after "Status" only when the note has one.
TEST_F(FISSLexNaPrefeitura, OtherInformationIsWrittenOnlyWhenFilled) {
  PrepararFISSLex();
  for (const std::string texto : {"Pedido A & B", ""}) {
    TNFSe& nota = NovaNota();
    nota.OutrasInformacoes = texto;
    std::string xml, alertas;
    Provedor().GerarXml(nota, xml, alertas);
    if (texto.empty())
      EXPECT_EQ(xml.find("OutrasInformacoes"), std::string::npos) << xml;
    else
      EXPECT_NE(xml.find("</Status><OutrasInformacoes>Pedido A &amp; B</OutrasInformacoes>"), std::string::npos) << xml;
  }
}

}  // namespace fisslex
}  // namespace
}  // namespace orvo::nfse::teste
