// The Abaco providers against an Abaco city on the loopback service's client-certificate port, the
// component reading the municipality table that names it: each operation's ".Execute" procedure
// with its action and escaped header and message, the signed 1.00 batch checked against Abaco's
// schema with its "id" references, the 1.01 messages without a namespace (the city refusing one),
// the rate divided by 100, the 2.04 batch with its "TomadorServico", and the provider table's
// choice by version.
#include "nfse/providers/abaco/nfse_provider_abaco.h"

#include <gtest/gtest.h>

#include "nfse/providers/abaco/cidade_abaco_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace abaco {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

using abaco_cidade::kBase;
using abaco_cidade::kEnvelopes;
const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

class AbacoNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararAbaco(const std::string& versao = "1.00", const std::string& params = "") {
    Opcoes o;
    o.provedor = "Abaco";
    o.versao = versao;
    o.params = params;
    o.esquemas = "Abaco";
    Preparar(o);
  }
  // The operation as Abaco offers it; the 1.01 city refuses the schema's namespace on the message.
  void Oferecer(const EnvelopeEsperado& e, bool assinada, PrefeituraDeTeste::Resposta resposta,
                bool semNameSpace = false) {
    OperacaoDaCidade op;
    op.caminho = Caminho(ChaveAbrasf1(e.metodo));
    op.elemento = e.elemento;
    op.localNameSpace = e.local;
    op.nameSpace = kBase;
    op.filhoCabecalho = e.filhoCabecalho;
    op.carregador = e.carregador;
    op.assinada = assinada;
    op.esquema = PastaEsquemas() / "nfse_v2010.xsd";
    if (semNameSpace) op.nameSpaceRecusado = kNsAbrasf1;
    op.elementoResposta = std::string(e.elemento) + "Response";
    op.declaracaoResposta = "xmlns:e=\"" + kBase + "\"";
    op.elementoResultado = "Outputxml";
    cidade.Oferecer(op, {std::move(resposta)});
  }
  static std::string Recibo(const std::string& lote) {
    return "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf1 + "\"><NumeroLote>" + lote +
           "</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento><Protocolo>AB-" + lote +
           "</Protocolo></EnviarLoteRpsResposta>";
  }
  // A note Abaco's 1.00 schema takes: RPS number ANumero, series "A".
  TNFSe& NotaAbaco(const std::string& ANumero) {
    TNFSe& n = NovaNota(ANumero);
    n.IdentificacaoRps.Serie = "A";
    n.Intermediario = {};
    n.ConstrucaoCivil = {};
    n.Servico.Valores.ValorLiquidoNfse = 950;
    return n;
  }
};

// Each operation: "e:<Operation>.Execute" with "e" on the envelope as Abaco's base, the action that
// base followed directly by "action/A<OPERATION>.Execute", header and message escaped whole.
TEST_F(AbacoNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  for (const char* versao : {"1.00", "1.01"}) {
    SCOPED_TRACE(versao);
    PrepararAbaco(versao);
    ConferirEnvelopes(kEnvelopes, "xmlns:e=\"" + kBase + "\"");
  }
  // The whole cancellation request, byte for byte.
  const auto pedido = Enviar(TMetodo::tmCancelarNFSe, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body, "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:e=\"" +
                             kBase +
                             "\"><soapenv:Header/><soapenv:Body><e:CancelarNfse.Execute><e:Nfsecabecmsg>"
                             "&lt;cabecalhoDeTeste/&gt;</e:Nfsecabecmsg><e:Nfsedadosmsg>&lt;m q=&quot;]]&gt;&quot;&gt;A "
                             "&amp;amp; B&lt;/m&gt;</e:Nfsedadosmsg></e:CancelarNfse.Execute></soapenv:Body>"
                             "</soapenv:Envelope>");
}

// The 1.00 batch: signed by "id" (the batch "L" + its number, each RPS its number's digits and its
// series), in the schema's namespace, valid; the protocol read from "Outputxml"; the header
// declares Abaco's namespace.
TEST_F(AbacoNaPrefeitura, TheSignedBatch) {
  PrepararAbaco();
  Oferecer(kEnvelopes[0], true, [](const std::string&) { return Recibo("7"); });
  NotaAbaco("00123");
  nfse().Emitir("7", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "AB-7");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<EnviarLoteRpsEnvio xmlns=\"" + kNsAbrasf1 + "\"><LoteRps id=\"L7\""),
            std::string::npos)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find("<InfRps id=\"00123A\""), std::string::npos) << mensagens[0];
  const auto pedidos = cidade.Pedidos(Caminho("Recepcionar"));
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_FALSE(pedidos[0].sujeitoCertificado.empty());
}

// 1.01: the same batch with no namespace declared on any message element (the city refuses one and
// checks the schema with it put back); the signature verifies on the bytes sent; the header still
// declares Abaco's namespace.
TEST_F(AbacoNaPrefeitura, The101MessagesCarryNoNamespace) {
  PrepararAbaco("1.01");
  Oferecer(kEnvelopes[0], true, [](const std::string&) { return Recibo("8"); }, true);
  NotaAbaco("124");
  nfse().Emitir("8", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "AB-8");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].find(" xmlns=\"" + kNsAbrasf1), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("<EnviarLoteRpsEnvio><LoteRps id=\"L8\""), std::string::npos) << mensagens[0];
  std::string motivo;
  EXPECT_NE(orvo::testing::DesempacotarCabecalho(cidade.Servico.Requests().back(), "Nfsecabecmsg",
                                                 Embalagem::Escapado, motivo)
                .find("xmlns=\"" + kBase + "\""),
            std::string::npos);
}

// The rate divided by 100 unless the municipality says "NaoDividir100".
TEST_F(AbacoNaPrefeitura, TheRateIsDividedBy100UnlessTheMunicipalitySaysNot) {
  struct Caso {
    const char* params;
    const char* aliquota;
  };
  const Caso casos[] = {{"", "<Aliquota>0.0500</Aliquota>"}, {"NaoDividir100:", "<Aliquota>5.0000</Aliquota>"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.params);
    PrepararAbaco("1.00", c.params);
    TNFSe& n = NotaAbaco("30");
    n.Servico.Valores.Aliquota = 5;
    std::string xml, alertas;
    Provedor().GerarXml(n, xml, alertas);
    EXPECT_NE(xml.find(c.aliquota), std::string::npos) << xml;
  }
}

// 2.04: the taker group "TomadorServico" without a country code even abroad; the batch valid
// against Abaco's 2.04 schema, each RPS and the batch signed, the A24 procedure.
TEST_F(AbacoNaPrefeitura, The204BatchNamesItsTakerGroup) {
  PrepararAbaco("2.04");
  const fs::path esquemas = pasta.path() / "esquemas204";
  LigarEsquemaUnico(esquemas, PastaEsquemas(), "schema-nfse-v2-04.xsd");
  nfse().Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");
  OperacaoDaCidade op;
  op.caminho = Caminho("Recepcionar");
  op.elemento = "e:A24_RecepcionarLoteRPS.Execute";
  op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kBase;
  op.filhoCabecalho = "Nfsecabecmsg";
  op.carregador = {"Nfsedadosmsg", Embalagem::Escapado, ""};
  op.assinada = true;
  op.esquema = esquemas / "nfse.xsd";
  op.elementoResposta = "e:A24_RecepcionarLoteRPS.ExecuteResponse";
  op.declaracaoResposta = "xmlns:e=\"" + kBase + "\"";
  op.elementoResultado = "Outputxml";
  cidade.Oferecer(op, {[](const std::string&) {
                    return "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf2 +
                           "\"><NumeroLote>9</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                           "<Protocolo>AB-9</Protocolo></EnviarLoteRpsResposta>";
                  }});
  TNFSe& n = NovaNota("9");
  n.Servico.CodigoNBS = "";  // Abaco's 2.04 schema has no NBS code
  n.Tomador.Endereco.CodigoMunicipio = "9999999";
  n.Tomador.Endereco.CodigoPais = 1058;
  nfse().Emitir("9", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "AB-9");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  const size_t tomador = m.find("<TomadorServico>");
  ASSERT_NE(tomador, std::string::npos) << m;
  EXPECT_EQ(m.find("<Tomador>"), std::string::npos) << m;
  EXPECT_EQ(m.find("<CodigoPais>", tomador), std::string::npos) << m;
  EXPECT_EQ(cidade.Pedidos(Caminho("Recepcionar"))[0].soapAction,
            std::optional<std::string>(kBase + "action/AA24_RECEPCIONARLOTERPS.Execute"));
}

// The provider class by version; 2.02 (and any version Abaco does not serve) gives none and sends
// nothing.
TEST_F(AbacoNaPrefeitura, TheProviderClassFollowsTheVersion) {
  struct Caso {
    const char* versao;
    const char* classe;  // "" none
  };
  const Caso casos[] = {{"1.00", "100"}, {"1.01", "101"}, {"2.04", "204"}, {"2.02", ""}, {"2.03", ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.versao);
    PrepararAbaco(c.versao);
    const auto* p = nfse().Provider().get();
    const std::string classe = c.classe;
    // 1.00 and 1.01 share their class and are told apart by the row it serves.
    const auto* abaco = dynamic_cast<const TOrvoNFSeProviderAbaco*>(p);
    EXPECT_EQ(abaco != nullptr, classe == "100" || classe == "101");
    EXPECT_EQ(abaco && &abaco->Linha() == &kLinhaAbaco, classe == "100");
    EXPECT_EQ(abaco && &abaco->Linha() == &kLinhaAbaco101, classe == "101");
    EXPECT_EQ(dynamic_cast<const TOrvoNFSeProviderAbaco204*>(p) != nullptr, classe == "204");
    if (classe.empty()) ConferirSemProvedor();
  }
}

}  // namespace abaco
}  // namespace
}  // namespace orvo::nfse::teste
