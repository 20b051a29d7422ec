// The Coplan provider against a Coplan city on the loopback service, the component reading the
// municipality table that names it: the toolkit's envelope (its two namespace declarations in
// order, the environment's second namespace, the action, the header and message in CDATA), the
// signed synchronous batch with the eight values always written, the answer read from "outputXML"
// as elements or in CDATA, the writer's fixed options whatever the Params say, a message holding
// "]]>" arriving whole, and which municipalities get the provider.
#include "nfse/providers/coplan/nfse_provider_coplan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provider_manager.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace coplan {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNs = kNsAbrasf2;
const std::string kCnpj = "11222333000181";
const RespostasAbrasf2 kRespostasCoplan{[](const std::string&) { return kNs; }, kNs};

std::string Caminho(const std::string& chave) { return "/ws/coplan/" + chave; }

// One component of a shop of São Paulo served by Coplan in the environment, with its own city
// (every operation on its own path) and folder; `params` the table's provider parameters.
struct ComponenteCoplan {
  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
  ComponenteCoplan(dfe::TOrvoTipoAmbiente AAmbiente, const std::string& params) {
    TabelaMunicipal t;
    t.provedor = "Coplan";
    t.versao = "2.01";
    for (const OperacaoAbrasf2& o : kOperacoesAbrasf2) {
      t.homologacao[o.chave] = cidade.Url(Caminho(o.chave));
      t.producao[o.chave] = cidade.Url(Caminho(o.chave));
    }
    if (!params.empty()) t.extras["Params"] = params;
    PrepararComponenteDaCidade(nfse, pasta.path(), t, AAmbiente);
    // Coplan publishes no 2.01 schema (its 2.02 and 2.03 files describe other layouts): the
    // requests are checked by their expected text.
    nfse.Provider()->ConfigSchemas().Validar = false;
  }
};

// The city's operation for the synchronous batch, answering in "outputXML" as `carga` says.
OperacaoDaCidade LoteSincronoDaCidade() {
  OperacaoDaCidade op;
  op.caminho = Caminho("RecepcionarSincrono");
  op.elemento = "trib:nfse_web_service.RECEPCIONARLOTERPSSINCRONO";
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = "Tributario";
  op.filhoCabecalho = "nfseCabecMsg";
  op.carregador = {"nfseDadosMsg", Embalagem::CDATA, ""};
  op.assinada = true;
  op.elementoResposta = "trib:Recepcionarloterpssincronoresponse";
  op.declaracaoResposta = "xmlns:trib=\"Tributario\"";
  op.elementoResultado = "outputXML";
  return op;
}

class CoplanNaPrefeitura : public ::testing::Test {
 protected:
  void Preparar(dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                const std::string& params = "") {
    comp = std::make_unique<ComponenteCoplan>(AAmbiente, params);
  }
  // A filled note with no federal value, discount nor ISS.
  static void PreencherNota(TNFSe& n, const std::string& rps) {
    PreencherNotaAbrasf2(n);
    n.IdentificacaoRps.Numero = rps;
    TValores& v = n.Servico.Valores;
    v.ValorPis = v.ValorCofins = v.ValorInss = v.ValorIr = v.ValorCsll = v.ValorIss = 0;
    v.DescontoCondicionado = v.DescontoIncondicionado = 0;
  }
  std::string Rps(const std::function<void(TNFSe&)>& ajuste) {
    TNFSe nota;
    PreencherNota(nota, "42");
    ajuste(nota);
    std::string xml, alertas;
    comp->nfse.Provider()->GerarXml(nota, xml, alertas);
    return xml;
  }
  static Mensagens Erros(const TNFSeWebserviceResponse& r) {
    Mensagens e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  std::unique_ptr<ComponenteCoplan> comp;
};

// The default emission: the toolkit's action and envelope (the two declarations in order, the
// homologation namespace), the header and the signed batch each in CDATA, the eight values
// "0.00"; the city's answer read whether "outputXML" holds it as elements or in CDATA.
TEST_F(CoplanNaPrefeitura, TheSynchronousBatchThroughTheToolkit) {
  for (const Carga carga : {Carga::Inline, Carga::CDATA}) {
    SCOPED_TRACE(carga == Carga::Inline ? "elements" : "CDATA");
    Preparar();
    comp->cidade.Oferecer(LoteSincronoDaCidade(),
                          {[](const std::string&) {
                            return kRespostasCoplan.ListaNfse("EnviarLoteRpsSincronoResposta", {"42"}, 901, kCnpj);
                          }},
                          carga);
    PreencherNota(comp->nfse.NotasFiscais().New()->NFSe(), "42");
    comp->nfse.Emitir("7", TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& r = comp->nfse.WebService().Emite();
    EXPECT_EQ(comp->cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(Erros(r), Mensagens{});
    EXPECT_EQ(r.NumeroNota, "901") << r.ArquivoRetorno;

    const auto pedidos = comp->cidade.Pedidos(Caminho("RecepcionarSincrono"));
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].soapAction,
              std::optional<std::string>("Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO"));
    const auto brutos = comp->cidade.Servico.Requests();
    ASSERT_EQ(brutos.size(), 1u);
    const std::string& corpo = brutos[0].body;
    EXPECT_NE(corpo.find("xmlns:trib=\"Tributario\" xmlns:trib1=\"TributarioGx16New\""), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("<soapenv:Body><trib:nfse_web_service.RECEPCIONARLOTERPSSINCRONO>"
                         "<trib:Recepcionarloterpssincronorequest><trib1:nfseCabecMsg><![CDATA[<cabecalho "
                         "versao=\"2.01\" xmlns=\"" + kNs + "\"><versaoDados>2.01</versaoDados></cabecalho>]]>"
                         "</trib1:nfseCabecMsg><trib1:nfseDadosMsg><![CDATA[<EnviarLoteRpsSincronoEnvio"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("]]></trib1:nfseDadosMsg></trib:Recepcionarloterpssincronorequest>"
                         "</trib:nfse_web_service.RECEPCIONARLOTERPSSINCRONO></soapenv:Body>"),
              std::string::npos);

    const auto mensagens = comp->cidade.Mensagens(Caminho("RecepcionarSincrono"));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_NE(mensagens[0].find("<ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins><ValorInss>0.00</ValorInss>"
                                "<ValorIr>0.00</ValorIr><ValorCsll>0.00</ValorCsll>"),
              std::string::npos)
        << mensagens[0];
    EXPECT_NE(mensagens[0].find("<ValorIss>0.00</ValorIss>"), std::string::npos);
    EXPECT_NE(mensagens[0].find("<DescontoIncondicionado>0.00</DescontoIncondicionado>"
                                "<DescontoCondicionado>0.00</DescontoCondicionado>"),
              std::string::npos);
  }
}

// Production binds "trib1" to Coplan's production toolkit.
TEST_F(CoplanNaPrefeitura, ProductionBindsTheProductionToolkit) {
  Preparar(dfe::TOrvoTipoAmbiente::taProducao);
  comp->cidade.ResponderCru(Caminho("ConsultarLote"), orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
  TOrvoNFSeXWebserviceCoplan201 cliente(comp->nfse, TMetodo::tmConsultarLote, comp->cidade.Url(Caminho("ConsultarLote")),
                                        "POST", "text/xml");
  EXPECT_EQ(cliente.Namespace(), "xmlns:trib1=\"Tributario_PRODUCAO_FULL\"");
  cliente.ConsultarLote("<c/>", "<m/>");
  const auto brutos = comp->cidade.Servico.Requests();
  ASSERT_EQ(brutos.size(), 1u);
  EXPECT_NE(brutos[0].body.find("xmlns:trib=\"Tributario\" xmlns:trib1=\"Tributario_PRODUCAO_FULL\""),
            std::string::npos)
      << brutos[0].body;
  EXPECT_EQ(orvo::testing::LerPedido(brutos[0]).soapAction,
            std::optional<std::string>("Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARLOTERPS"));
}

// A message holding "]]>" travels in split CDATA sections and arrives whole; operations outside
// the toolkit are refused before anything is sent.
TEST_F(CoplanNaPrefeitura, AMessageHoldingTheCdataEndArrivesWhole) {
  Preparar();
  comp->cidade.ResponderCru(Caminho("CancelarNFSe"), orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
  TOrvoNFSeXWebserviceCoplan201 cliente(comp->nfse, TMetodo::tmCancelarNFSe, comp->cidade.Url(Caminho("CancelarNFSe")),
                                        "POST", "text/xml");
  const std::string mensagem = "<m>a ]]> b</m>";
  cliente.Cancelar("<c/>", mensagem);
  const auto brutos = comp->cidade.Servico.Requests();
  ASSERT_EQ(brutos.size(), 1u);
  std::string motivo;
  EXPECT_EQ(orvo::testing::Desempacotar(brutos[0], {"nfseDadosMsg", Embalagem::CDATA, ""}, motivo), mensagem);
  EXPECT_EQ(motivo, "");

  TOrvoNFSeXWebserviceCoplan201 situacao(comp->nfse, TMetodo::tmConsultarSituacao, comp->cidade.Url("/x"), "POST",
                                         "text/xml");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { situacao.ConsultarSituacao("<c/>", "<m/>"); }),
            "Serviço Consultar Situação não implementado para este provedor.");
  EXPECT_EQ(comp->cidade.Servico.Requests().size(), 1u);
}

// The writer's fixed options: two-decimal rate and unformatted item whatever the Params say, the
// retention responsible only with the ISS retained, the taker's state registration when given.
TEST_F(CoplanNaPrefeitura, TheWritersFixedOptions) {
  const struct {
    const char* caso;
    const char* params;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> presentes;
    std::vector<std::string> ausentes;
  } casos[] = {
      {"no Params", "", [](TNFSe&) {},
       {"<Aliquota>2.00</Aliquota>", "<ItemListaServico>0107</ItemListaServico>"},
       {"<ResponsavelRetencao>", "<InscricaoEstadual>"}},
      {"Aliquota2Casas", "Aliquota2Casas:", [](TNFSe&) {}, {"<Aliquota>2.00</Aliquota>"}, {}},
      {"item format Params", "NaoFormatarItemServicoSemZeroEsquerda:|FormatarItemServicoSemZeroEsquerda:",
       [](TNFSe&) {}, {"<ItemListaServico>0107</ItemListaServico>"}, {}},
      {"ISS retained", "",
       [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
       {"<ResponsavelRetencao>1</ResponsavelRetencao>"}, {}},
      {"taker's state registration", "",
       [](TNFSe& n) { n.Tomador.IdentificacaoTomador.InscricaoEstadual = "110042490114"; },
       {"<InscricaoMunicipal>998877</InscricaoMunicipal><InscricaoEstadual>110042490114</InscricaoEstadual>"}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar(dfe::TOrvoTipoAmbiente::taHomologacao, c.params);
    const std::string xml = Rps(c.ajuste);
    for (const std::string& p : c.presentes) EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;
    for (const std::string& a : c.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << a << "\n" << xml;
  }
}

TEST(CoplanNoGerenciador, EveryVersionWithoutTheOwnApiGivesTheCoplanProvider) {
  TOrvoNFSeX nfse;
  for (int v = 0; v < 10; ++v) {
    const auto versao = static_cast<TVersaoNFSe>(v);
    EXPECT_EQ(NomeClasseProvedorNFSe(TnfseProvedor::proCoplan, versao, false), "TOrvoNFSeProviderCoplan201") << v;
    nfse.SetProvedor(TnfseProvedor::proCoplan, versao);
    EXPECT_TRUE(std::dynamic_pointer_cast<TOrvoNFSeProviderCoplan201>(nfse.Provider())) << v;
  }
}

}  // namespace coplan
}  // namespace
}  // namespace orvo::nfse::teste
