// The ISSIntel provider against an ISSIntel city on the loopback service's client-certificate port:
// the namespace and SOAP action of the municipality table's entry of the environment, the message
// as elements; the replies' clean-up (an ampersand kept single, a web page one error, an answer that
// only mentions a "center" an answer) and the messages written in lower case; the writer's rate,
// item, Simples and PIS/COFINS rules.
#include "nfse/providers/issintel/nfse_provider_issintel.h"

#include <gtest/gtest.h>

#include <functional>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issintel {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";
const std::string kHomNs = "https://homologa.issintel.test/webservices/abrasf/api";
const std::string kProNs = "https://cidade.issintel.test/webservices/abrasf/api";

class ISSIntelNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararISSIntel(const std::string& params = "",
                        dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taHomologacao) {
    Opcoes o;
    o.provedor = "ISSIntel";
    o.params = params;
    o.ambiente = ambiente;
    o.extras = {{"HomNameSpace", kHomNs}, {"HomSoapAction", kHomNs + "/"},
                {"ProNameSpace", kProNs}, {"ProSoapAction", kProNs + "/"}};
    Preparar(o);
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
  // The query by RPS answered with the body given: its errors.
  Mensagens ConsultarPorRps(const std::string& ACorpo) {
    cidade.ResponderCru(Caminho("ConsultarNFSeRps"), orvo::testing::RespostaCrua("text/xml", ACorpo));
    nfse().ConsultarNFSePorRps("15", "A", "1");
    return Erros(nfse().WebService().ConsultaNFSeporRps());
  }
  static std::string Envelope(const std::string& AConteudo) {
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
           "<ns1:ConsultarNfsePorRpsResponse xmlns:ns1=\"" +
           kHomNs + "\">" + AConteudo + "</ns1:ConsultarNfsePorRpsResponse></soapenv:Body></soapenv:Envelope>";
  }
};

// The entry of the environment gives the namespace of "urn" and the action's base; the message
// goes as elements, with no header.
TEST_F(ISSIntelNaPrefeitura, NamespaceAndActionComeFromTheTablesEntryOfTheEnvironment) {
  struct Caso {
    dfe::TOrvoTipoAmbiente ambiente;
    std::string ns;
  };
  const Caso casos[] = {{dfe::TOrvoTipoAmbiente::taHomologacao, kHomNs}, {dfe::TOrvoTipoAmbiente::taProducao, kProNs}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ns);
    PrepararISSIntel("", c.ambiente);
    const auto pedido = Enviar(TMetodo::tmRecepcionar, kCabecalhoDeTeste, kMensagemDeTeste);
    const auto g = orvo::testing::LerPedido(pedido);
    EXPECT_EQ(g.elemento, "urn:RecepcionarLoteRps");
    EXPECT_EQ(g.localNameSpace, LocalDoNameSpace::NoEnvelope);
    EXPECT_NE(pedido.body.find("xmlns:urn=\"" + c.ns + "\""), std::string::npos) << pedido.body;
    EXPECT_EQ(g.soapAction, std::optional<std::string>(c.ns + "/RecepcionarLoteRps"));
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedido, {"", Embalagem::Elementos, ""}, motivo), kMensagemDeTeste);
    EXPECT_EQ(pedido.body.find("cabecalhoDeTeste"), std::string::npos) << pedido.body;
  }
}

// The replies: messages in lower case, an ampersand read once, a web page one error (its heading,
// else its text), an answer that mentions a "center" read as an answer.
TEST_F(ISSIntelNaPrefeitura, RepliesAreReadAsTheCityWritesThem) {
  PrepararISSIntel();
  struct Caso {
    const char* nome;
    std::string corpo;
    Mensagens erros;
  };
  const std::string resposta = "<ConsultarNfseRpsResposta xmlns=\"" + kNsAbrasf2 + "\"><ListaMensagemRetorno>";
  const Caso casos[] = {
      {"lower-case items",
       Envelope(resposta + "<MensagemRetorno><codigo>E1</codigo><mensagem>RPS nao encontrado</mensagem>"
                           "<correcao>Envie</correcao></MensagemRetorno></ListaMensagemRetorno>"
                           "</ConsultarNfseRpsResposta>"),
       {{"E1", "RPS nao encontrado"}}},
      {"an ampersand of the answer escaped again, a reference the decoding left kept",
       Envelope(resposta + "<MensagemRetorno><Codigo>E2</Codigo><Mensagem>Datacenter A &amp; B, servi&#231;o"
                           "</Mensagem></MensagemRetorno></ListaMensagemRetorno></ConsultarNfseRpsResposta>"),
       {{"E2", "Datacenter A & B, serviço"}}},
      {"a page with a heading",
       "<!DOCTYPE html><html><body><center><h1>503 Service Unavailable</h1></center></body></html>",
       {{"", "503 Service Unavailable"}}},
      {"a page without a heading",
       "<HTML><BODY><p>Manuten&ccedil;&atilde;o programada</p></BODY></HTML>", {{"", "Manutenção programada"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ConsultarPorRps(c.corpo), c.erros);
  }
}

// The writer's rules, note by note.
TEST_F(ISSIntelNaPrefeitura, TheWritersRules) {
  struct Caso {
    const char* nome;
    const char* params;
    std::function<void(TNFSe&)> preparar;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
  };
  const Caso casos[] = {
      {"defaults", "", [](TNFSe&) {},
       {"<ItemListaServico>1.05</ItemListaServico><CodigoServicoNacional>010501</CodigoServicoNacional>"
        "<CodigoNbs>115021000</CodigoNbs><CodigoCnae>", "<Aliquota>0.0500</Aliquota>",
        "<TpRetPisCofins>1</TpRetPisCofins><PisCofinsCst>01</PisCofinsCst><BcPisCofins>1000.00</BcPisCofins>"
        "<AliquotaPis>0.6500</AliquotaPis></Valores>"},
       {"AliquotaCofins"}},
      {"NaoDividir100", "NaoDividir100:", [](TNFSe&) {}, {"<Aliquota>5.0000</Aliquota>"}, {}},
      {"NaoFormatarItemServico", "NaoFormatarItemServico:", [](TNFSe&) {},
       {"<ItemListaServico>0105</ItemListaServico>"}, {}},
      {"a Simples opter with rate 0", "",
       [](TNFSe& n) {
         n.OptanteSimplesNacional = TnfseSimNao::snSim;
         n.Servico.Valores.Aliquota = 0;
       },
       {"<Aliquota>0.0000</Aliquota>"}, {}},
      {"no Simples, another nature, rate 0", "", [](TNFSe& n) { n.Servico.Valores.Aliquota = 0; }, {},
       {"<Aliquota>"}},
      {"no PIS/COFINS data", "", [](TNFSe& n) { n.Servico.Valores.tribFed = {}; },
       {"<TpRetPisCofins>", "<PisCofinsCst>"}, {"BcPisCofins", "AliquotaPis", "AliquotaCofins"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    PrepararISSIntel(c.params);
    TNFSe& nota = NovaNota();
    nota.Servico.ItemListaServico = "01.05";
    nota.Servico.Valores.Aliquota = 5;
    nota.OptanteSimplesNacional = TnfseSimNao::snNao;
    nota.Servico.CodigoServicoNacional = "010501";
    nota.Servico.CodigoNBS = "115021000";
    TtribFed& f = nota.Servico.Valores.tribFed;
    f.CST = TCST::cst01;
    f.tpRetPisCofins = TtpRetPisCofins{1};
    f.vBCPisCofins = 1000;
    f.pAliqPis = 0.65;
    c.preparar(nota);
    const std::string rps = Rps(nota);
    for (const std::string& p : c.presentes) EXPECT_NE(rps.find(p), std::string::npos) << p << "\n" << rps;
    for (const std::string& a : c.ausentes) EXPECT_EQ(rps.find(a), std::string::npos) << a << "\n" << rps;
  }
}

}  // namespace issintel
}  // namespace
}  // namespace orvo::nfse::teste

namespace orvo::nfse::teste {
namespace {
namespace issintel {

// The batch and the cancellation through the component: each signed and verified by the city, the
// batch with its version attribute in the ABRASF 2.0x namespace.
TEST_F(ISSIntelNaPrefeitura, TheBatchAndTheCancellationAreSigned) {
  PrepararISSIntel();
  const auto oferecer = [this](const char* chave, const char* elemento, const std::string& resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = elemento;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kHomNs;
    op.carregador = {"", Embalagem::Elementos, ""};
    op.assinada = true;
    op.elementoResposta = std::string(elemento) + "Response";
    op.declaracaoResposta = "xmlns:urn=\"" + kHomNs + "\"";
    op.elementoResultado = "";
    cidade.Oferecer(op, {[resposta](const std::string&) { return resposta; }}, orvo::testing::Carga::Inline);
  };
  oferecer("Recepcionar", "urn:RecepcionarLoteRps",
           "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf2 +
               "\"><NumeroLote>9</NumeroLote><Protocolo>I-9</Protocolo></EnviarLoteRpsResposta>");
  oferecer("CancelarNFSe", "urn:CancelarNfse",
           "<CancelarNfseResposta xmlns=\"" + kNsAbrasf2 + "\"><ListaMensagemRetorno><MensagemRetorno><codigo>E5"
           "</codigo><mensagem>Prazo de cancelamento expirado</mensagem></MensagemRetorno></ListaMensagemRetorno>"
           "</CancelarNfseResposta>");
  NovaNota("15");
  nfse().Emitir("9", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "I-9") << nfse().WebService().Emite().ArquivoRetorno;
  const auto lotes = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(lotes.size(), 1u);
  EXPECT_EQ(lotes[0].substr(0, lotes[0].find("<NumeroLote>")),
            "<EnviarLoteRpsEnvio xmlns=\"" + kNsAbrasf2 + "\"><LoteRps Id=\"Lote_9\" versao=\"1.00\">");
  Cancelar("701");
  EXPECT_EQ(Erros(nfse().WebService().CancelaNFSe()).front(),
            (std::pair<std::string, std::string>{"E5", "Prazo de cancelamento expirado"}));
  EXPECT_EQ(cidade.Mensagens(Caminho("CancelarNFSe")).size(), 1u);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

}  // namespace issintel
}  // namespace
}  // namespace orvo::nfse::teste
