// The DBSeller provider on ABRASF 1.00 (and Contass, its service under other names) against a
// DBSeller city on the loopback service's client-certificate port: each operation's request as the
// city reads it, the envelope's namespace made of the call's URL and environment, the signed batch
// without Id checked against DBSeller's schema, the unsigned cancellation, the refusal element the
// city sends without the ABRASF list, the RPS without the special regime, and the choice of the
// provider class by provider, version and own-API flag.
#include "nfse/providers/dbseller/nfse_provider_dbseller.h"

#include <gtest/gtest.h>

#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/contass/nfse_provider_contass.h"
#include "nfse/providers/dbseller/cidade_dbseller_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace dbseller {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

using dbseller_cidade::kEnvelopes;

class DBSellerNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararDBSeller(const std::string& provedor = "DBSeller",
                        dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taHomologacao) {
    Opcoes o;
    o.provedor = provedor;
    o.ambiente = ambiente;
    o.esquemas = "DBSeller";
    Preparar(o);
  }
  // The declaration the city expects for the loopback URL in the environment.
  std::string DeclaracaoDaCidade(const std::string& ambiente) {
    const std::string url = cidade.Url("/");
    return "xmlns:e=\"" + url.substr(0, url.size() - 1) + "/webservice/index/" + ambiente + "\"";
  }
  // The city's operation as DBSeller offers it: "xml" in CDATA, the answer escaped in "return".
  OperacaoDaCidade DaCidade(const EnvelopeEsperado& e, bool assinada, const std::string& esquema) {
    return dbseller_cidade::DaCidade(e, Caminho(ChaveAbrasf1(e.metodo)), assinada,
                                     esquema.empty() ? fs::path() : PastaEsquemas() / esquema);
  }
};

// The namespace of "e": the base address of the call's URL (the path dropped) + the environment's
// word; the table's namespaces play no part.
TEST(DBSellerNameSpace, IsTheBaseAddressOfTheCallsUrlAndTheEnvironment) {
  struct Caso {
    const char* url;
    int ambiente;
    const char* esperado;
  };
  const Caso casos[] = {
      {"https://nfse().exemplo.gov.br/ws/index.php", 1,
       " xmlns:e=\"https://nfse().exemplo.gov.br/webservice/index/producao\""},
      {"https://nfse().exemplo.gov.br/webservice/index/producao", 1,
       " xmlns:e=\"https://nfse().exemplo.gov.br/webservice/index/producao\""},
      {"https://nfse().exemplo.gov.br/webservice/index/producao", 2,
       " xmlns:e=\"https://nfse().exemplo.gov.br/webservice/index/homologacao\""},
      {"http://nfse().exemplo.gov.br:8080", 2, " xmlns:e=\"http://nfse().exemplo.gov.br:8080/webservice/index/homologacao\""},
  };
  for (const Caso& c : casos) EXPECT_EQ(DeclaracaoDBSeller(c.url, c.ambiente), c.esperado) << c.url;
}

// Each operation: "e:<Operation>" without attributes, "e" on the envelope, an empty SOAP action, the
// message in CDATA inside "xml" (its "]]>" split, its "&" kept), no header.
TEST_F(DBSellerNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararDBSeller();
  ConferirEnvelopes(kEnvelopes, DeclaracaoDaCidade("homologacao"));
  // The whole batch request, byte for byte.
  const auto pedido = Enviar(TMetodo::tmRecepcionar, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body, "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" " +
                             DeclaracaoDaCidade("homologacao") +
                             "><soapenv:Header/><soapenv:Body><e:RecepcionarLoteRps><xml><![CDATA[<m "
                             "q=\"]]]]><![CDATA[>\">A &amp; B</m>]]></xml></e:RecepcionarLoteRps>"
                             "</soapenv:Body></soapenv:Envelope>");
}

TEST_F(DBSellerNaPrefeitura, ProductionNamesItsOwnWordInTheNamespace) {
  PrepararDBSeller("DBSeller", dfe::TOrvoTipoAmbiente::taProducao);
  const auto pedido = Enviar(TMetodo::tmConsultarLote, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_NE(pedido.body.find(DeclaracaoDaCidade("producao")), std::string::npos) << pedido.body;
}

// Contass is DBSeller's service under its own names: the same requests for the same input.
TEST_F(DBSellerNaPrefeitura, ContasssRequestsAreDBSellers) {
  std::vector<std::string> dbseller;
  PrepararDBSeller();
  for (const EnvelopeEsperado& e : kEnvelopes)
    dbseller.push_back(Enviar(e.metodo, kCabecalhoDeTeste, kMensagemDeTeste).body);
  PrepararDBSeller("Contass");
  ASSERT_NE(dynamic_cast<TOrvoNFSeProviderContass*>(nfse().Provider().get()), nullptr);
  for (size_t i = 0; i < std::size(kEnvelopes); ++i)
    EXPECT_EQ(Enviar(kEnvelopes[i].metodo, kCabecalhoDeTeste, kMensagemDeTeste).body, dbseller[i]);
}

// The provider class by provider, version and own-API flag.
TEST_F(DBSellerNaPrefeitura, TheProviderClassFollowsProviderVersionAndFlag) {
  struct Caso {
    const char* provedor;
    const char* versao;
    const char* params;
    const char* classe;  // "" no provider
  };
  const Caso casos[] = {
      {"Contass", "1.00", "", "Contass"},  {"Contass", "2.04", "", "Contass"},
      {"Contass", "1.01", "", "Contass"},  {"Contass", "1.00", "APIPropria:", "Contass"},
      {"DBSeller", "1.00", "", "DBSeller"}, {"DBSeller", "1.01", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.provedor) + " " + c.versao + " " + c.params);
    Opcoes o;
    o.provedor = c.provedor;
    o.versao = c.versao;
    o.params = c.params;
    Preparar(o);
    const auto* provedor = nfse().Provider().get();
    // Contass serves DBSeller's row under its own class name: the catalogue tells them apart.
    TGeralConfNFSe& geral = nfse().Configuracoes().Geral();
    const std::string classe = NomeClasseProvedorNFSe(geral.Provedor, geral.Versao(), geral.APIPropria());
    if (std::string(c.classe) == "Contass") {
      EXPECT_NE(dynamic_cast<const TOrvoNFSeProviderContass*>(provedor), nullptr);
      EXPECT_EQ(classe, "TOrvoNFSeProviderContass");
    } else if (std::string(c.classe) == "DBSeller") {
      EXPECT_NE(dynamic_cast<const TOrvoNFSeProviderDBSeller*>(provedor), nullptr);
      EXPECT_EQ(classe, "TOrvoNFSeProviderDBSeller");
    } else {
      EXPECT_EQ(provedor, nullptr);
      NovaNota();
      EXPECT_EQ(orvo::testing::ExceptionMessage([&] { nfse().Emitir("1", TmodoEnvio::meAutomatico, false); }),
                "Nenhum provedor selecionado");
      EXPECT_TRUE(cidade.NadaRecebido());
    }
  }
}

// The batch: no Id on "LoteRps", signed (verified by the city), valid against DBSeller's schema,
// the RPS without "RegimeEspecialTributacao"; the answer read from "return".
TEST_F(DBSellerNaPrefeitura, TheBatchIsSignedWithoutIdAndWithoutTheSpecialRegime) {
  PrepararDBSeller();
  cidade.Oferecer(DaCidade(kEnvelopes[0], true, "nfse.xsd"), {[](const std::string&) {
                    return "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf1 +
                           "\"><NumeroLote>7</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                           "<Protocolo>PRT77</Protocolo></EnviarLoteRpsResposta>";
                  }});
  TNFSe& nota = NovaNota();
  nota.Tomador.RazaoSocial = "A & B <Cia>";
  nota.Servico.Valores.ValorLiquidoNfse = 950;  // DBSeller requires the net value
  nfse().Emitir("7", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PRT77");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_NE(m.find("<LoteRps>"), std::string::npos) << m;
  EXPECT_NE(m.find("<Signature "), std::string::npos) << m;
  EXPECT_EQ(m.find("RegimeEspecialTributacao"), std::string::npos) << m;
  EXPECT_NE(m.find("A &amp; B &lt;Cia&gt;"), std::string::npos) << m;
  // The note's intermediary is not written: DBSeller's RPS has no such group.
  EXPECT_EQ(m.find("IntermediarioServico"), std::string::npos) << m;
}

// The cancellation goes unsigned, without an Id on its information.
TEST_F(DBSellerNaPrefeitura, TheCancellationIsNotSigned) {
  PrepararDBSeller();
  cidade.Oferecer(DaCidade(kEnvelopes[5], false, "nfse.xsd"),
                  {[](const std::string&) { return RecusaAbrasf1("CancelarNfseResposta", "E1", "Nota inexistente"); }});
  const auto mensagens = Cancelar("601");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].find("Signature"), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<InfPedidoCancelamento>"), std::string::npos) << mensagens[0];
  const Mensagens erros = Erros(nfse().WebService().CancelaNFSe());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E1", "Nota inexistente"}));
}

// DBSeller's refusal element counts only where the ABRASF list is absent.
TEST_F(DBSellerNaPrefeitura, TheRefusalElementStandsInForAMissingList) {
  struct Caso {
    const char* corpo;
    Mensagens erros;
  };
  const std::string erroWs =
      "<ErroWebServiceResposta><MensagemErro>Falha na autenticacao</MensagemErro></ErroWebServiceResposta>";
  const Caso casos[] = {
      {"<ErroWebServiceResposta><MensagemErro>Falha na autenticacao</MensagemErro></ErroWebServiceResposta>",
       {{"", "Falha na autenticacao"}}},
      {"<ErroWebServiceResposta><CodigoErro>99</CodigoErro><MensagemErro>Lote invalido</MensagemErro>"
       "</ErroWebServiceResposta>",
       {{"99", "Lote invalido"}}},
      {"<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Protocolo inexistente</Mensagem>"
       "</MensagemRetorno></ListaMensagemRetorno><ErroWebServiceResposta><CodigoErro>99</CodigoErro><MensagemErro>"
       "Outra</MensagemErro></ErroWebServiceResposta>",
       {{"E4", "Protocolo inexistente"}}},
      // An element without a message refuses nothing, and the reply then tells no situation either.
      {"<ErroWebServiceResposta><CodigoErro>99</CodigoErro><MensagemErro></MensagemErro></ErroWebServiceResposta>",
       {{"X999", "Resposta do serviço ilegível: Campo <ConsultarSituacaoLoteRpsResposta/Situacao> com conteúdo "
                 "inválido: \"\""}}},
  };
  PrepararDBSeller();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    const std::string corpo = c.corpo;
    cidade.Oferecer(DaCidade(kEnvelopes[1], false, ""), {[corpo](const std::string&) {
                      return "<ConsultarSituacaoLoteRpsResposta xmlns=\"" + kNsAbrasf1 + "\">" + corpo +
                             "</ConsultarSituacaoLoteRpsResposta>";
                    }});
    nfse().ConsultarSituacao("998877", "7");
    EXPECT_EQ(Erros(nfse().WebService().ConsultaSituacao()), c.erros);
  }
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// A service DBSeller does not offer is refused at the call, nothing sent.
TEST_F(DBSellerNaPrefeitura, AServiceNotOfferedIsRefused) {
  PrepararDBSeller();
  auto cliente = Cliente(TMetodo::tmRecepcionar);
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { cliente->GerarNFSe(kCabecalhoDeTeste, kMensagemDeTeste); }),
            "Serviço Gerar NFSe não implementado para este provedor.");
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace dbseller
}  // namespace
}  // namespace orvo::nfse::teste
