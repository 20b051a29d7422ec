// The WebISS providers against the city on the loopback service's client-certificate port. 1.00:
// each operation's "cabec" and "msg" escaped under the service namespace, the rate divided by 100
// unless the municipality says not to, the signed batch valid against WebISS's schema. 2.02: the
// header and message in CDATA for the three sends and escaped elsewhere, the signed unit send valid
// against the 2.02 schema, "Aliquota" for a Simples Nacional optant, the tax-reform group only with
// content.
#include "nfse/providers/webiss/nfse_provider_webiss.h"

#include <gtest/gtest.h>

#include "nfse/providers/webiss/cidade_webiss100_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace webiss {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

using webiss100_cidade::kEnvelopes;
using webiss100_cidade::kMsg;
using webiss100_cidade::kNs;
using webiss100_cidade::kServico;
const std::string kNs202 = "http://www.abrasf.org.br/nfse.xsd";
const std::string kServico202 = "http://nfse.abrasf.org.br";

class WebISSNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararWebISS(const std::string& versao = "1.00", const std::string& params = "") {
    Opcoes o;
    o.provedor = "WebISS";
    o.versao = versao;
    o.params = params;
    o.outrasOperacoes = {"GerarNFSe", "RecepcionarSincrono", "ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado",
                         "ConsultarNFSeServicoTomado", "SubstituirNFSe"};
    if (versao == "1.00") o.esquemas = "WebISS";
    Preparar(o);
    if (versao == "2.02") {
      const fs::path esquemas = pasta.path() / "esquemas";
      if (!fs::exists(esquemas / "nfse.xsd"))
        LigarEsquemaUnico(esquemas, orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "WebISS",
                        "nfse_v2_02.xsd");
      nfse().Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");
      Provedor().ConfigSchemas().Validar = true;
    }
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

// 1.00: each operation under the service namespace, "cabec" and "msg" escaped, the service's
// "INfseServices/<operation>" action.
TEST_F(WebISSNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararWebISS();
  ConferirEnvelopes(kEnvelopes, "xmlns=\"" + kServico + "\"");
  const auto pedido = Enviar(TMetodo::tmRecepcionar, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
            "<soapenv:Body><RecepcionarLoteRps xmlns=\"http://tempuri.org/\"><cabec>&lt;cabecalhoDeTeste/&gt;</cabec>"
            "<msg>&lt;m q=&quot;]]&gt;&quot;&gt;A &amp;amp; B&lt;/m&gt;</msg></RecepcionarLoteRps></soapenv:Body>"
            "</soapenv:Envelope>");
}

// 1.00: the rate always written, divided by 100 unless "NaoDividir100"; the item as given.
TEST_F(WebISSNaPrefeitura, TheRateIsDividedUnlessTheMunicipalitySaysNot) {
  const struct {
    const char* params;
    const char* aliquota;
  } casos[] = {{"", "<Aliquota>0.0200</Aliquota>"}, {"NaoDividir100:", "<Aliquota>2.0000</Aliquota>"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.params);
    PrepararWebISS("1.00", c.params);
    TNFSe& nota = NovaNota("3");
    nota.Servico.Valores.Aliquota = 2;
    const std::string rps = Rps(nota);
    EXPECT_NE(rps.find(c.aliquota), std::string::npos) << rps;
    EXPECT_NE(rps.find("<ItemListaServico>0107</ItemListaServico>"), std::string::npos) << rps;
  }
  PrepararWebISS();
  TNFSe& nota = NovaNota("4");
  nota.Servico.Valores.Aliquota = 0;
  EXPECT_NE(Rps(nota).find("<Aliquota>0.0000</Aliquota>"), std::string::npos);
}

// 1.00: the batch signed in the layout's namespace, valid against WebISS's schema; the header
// declares the same namespace; the protocol read from the escaped result.
TEST_F(WebISSNaPrefeitura, TheSignedBatch) {
  PrepararWebISS();
  OperacaoDaCidade op;
  op.caminho = Caminho("Recepcionar");
  op.elemento = "RecepcionarLoteRps";
  op.localNameSpace = LocalDoNameSpace::NoElemento;
  op.filhoCabecalho = "cabec";
  op.carregador = kMsg;
  op.assinada = true;
  op.esquema = PastaEsquemas() / "servico_enviar_lote_rps_envio.xsd";
  op.elementoResposta = "RecepcionarLoteRpsResponse";
  op.declaracaoResposta = "xmlns=\"" + kServico + "\"";
  op.elementoResultado = "RecepcionarLoteRpsResult";
  cidade.Oferecer(op, {[](const std::string&) {
                    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><EnviarLoteRpsResposta xmlns=\"" + kNs +
                           "\"><NumeroLote>8</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                           "<Protocolo>W-8</Protocolo></EnviarLoteRpsResposta>";
                  }});
  NovaNota("81").Tomador.RazaoSocial = "A & B";
  NovaNota("82");
  nfse().Emitir("8", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "W-8");
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_FALSE(pedidos.empty());
  std::string motivo;
  EXPECT_EQ(orvo::testing::DesempacotarCabecalho(pedidos[0], "cabec", Embalagem::Escapado, motivo),
            "<cabecalho versao=\"1.00\" xmlns=\"" + kNs + "\"><versaoDados>1.00</versaoDados></cabecalho>");
}

// 2.02: the three sends with header and message in CDATA, every other operation escaped; the
// layout's request element and action.
TEST_F(WebISSNaPrefeitura, Version202PacksEachOperationAsTheCityReadsIt) {
  PrepararWebISS("2.02");
  const std::string cabecalho = "<c versao=\"1\">x</c>";
  const std::string mensagem = "<m q=\"x\">A &amp; B ]]> C</m>";
  for (size_t i = 0; i < std::size(kOperacoesAbrasf2); ++i) {
    const OperacaoAbrasf2& o = kOperacoesAbrasf2[i];
    SCOPED_TRACE(o.chave);
    const TMetodo metodo = kMetodosAbrasf2[i];
    const bool cdata = metodo == TMetodo::tmRecepcionar || metodo == TMetodo::tmRecepcionarSincrono ||
                       metodo == TMetodo::tmGerar;
    cidade.Servico.ClearRequests();
    cidade.ResponderCru(Caminho(o.chave), orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
    ChamarOperacaoAbrasf2(*Cliente(metodo), metodo, cabecalho, mensagem);
    const auto pedidos = cidade.Servico.Requests();
    ASSERT_EQ(pedidos.size(), 1u);
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(pedidos[0]);
    EXPECT_EQ(g.elemento, std::string("nfse:") + o.operacao + "Request");
    EXPECT_EQ(g.soapAction, std::optional<std::string>(kServico202 + "/" + o.operacao));
    EXPECT_NE(pedidos[0].body.find("xmlns:nfse=\"" + kServico202 + "\""), std::string::npos);
    const Embalagem embalagem = cdata ? Embalagem::CDATA : Embalagem::Escapado;
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedidos[0], {"nfseDadosMsg", embalagem, ""}, motivo), mensagem);
    EXPECT_EQ(orvo::testing::DesempacotarCabecalho(pedidos[0], "nfseCabecMsg", embalagem, motivo), cabecalho);
    EXPECT_EQ(motivo, "");
    EXPECT_EQ(pedidos[0].body.find("<![CDATA[") != std::string::npos, cdata) << pedidos[0].body;
  }
}

// 2.02: the unit send signed, valid against the 2.02 schema, answered in "outputXML".
TEST_F(WebISSNaPrefeitura, Version202SignedUnitSend) {
  PrepararWebISS("2.02");
  OperacaoDaCidade op;
  op.caminho = Caminho("GerarNFSe");
  op.elemento = "nfse:GerarNfseRequest";
  op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kServico202;
  op.filhoCabecalho = "nfseCabecMsg";
  op.carregador = {"nfseDadosMsg", Embalagem::CDATA, ""};
  op.assinada = true;
  op.esquema = pasta.path() / "esquemas" / "nfse.xsd";
  op.elementoResposta = "nfse:GerarNfseResponse";
  op.declaracaoResposta = "xmlns:nfse=\"" + kServico202 + "\"";
  op.elementoResultado = "outputXML";
  cidade.Oferecer(op, {[](const std::string&) {
                    return "<GerarNfseResposta xmlns=\"" + kNs202 +
                           "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Recusada"
                           "</Mensagem></MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>";
                  }});
  TNFSe& nota = NovaNota("91");
  nota.Tomador.RazaoSocial = "A & B";
  // WebISS's published 2.02 schema predates the NBS code.
  nota.Servico.CodigoNBS.clear();
  nfse().Emitir("9", TmodoEnvio::meUnitario, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const auto erros = Erros(nfse().WebService().Emite());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E1", "Recusada"}));
  const auto mensagens = cidade.Mensagens(Caminho("GerarNFSe"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("A &amp; B"), std::string::npos) << mensagens[0];
}

// 2.02: "Aliquota" at rate 0 only for a Simples Nacional optant; the description and the
// municipality after the NBS code; no tax-reform group without content.
TEST_F(WebISSNaPrefeitura, Version202Rps) {
  const struct {
    TnfseSimNao optante;
    bool comAliquota;
  } casos[] = {{TnfseSimNao::snSim, true}, {TnfseSimNao::snNao, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.comAliquota);
    PrepararWebISS("2.02");
    TNFSe& nota = NovaNota("5");
    nota.OptanteSimplesNacional = c.optante;
    nota.Servico.Valores.Aliquota = 0;
    const std::string rps = Rps(nota);
    EXPECT_EQ(rps.find("<Aliquota>") != std::string::npos, c.comAliquota) << rps;
    EXPECT_NE(rps.find("<CodigoNbs>115021000</CodigoNbs><Discriminacao>"), std::string::npos) << rps;
    EXPECT_EQ(rps.find("IBSCBS"), std::string::npos) << rps;
  }
}

// Versions WebISS does not serve: no provider, nothing sent.
TEST_F(WebISSNaPrefeitura, Version203HasNoProvider) {
  PrepararWebISS("2.03");
  ConferirSemProvedor();
}

}  // namespace webiss
}  // namespace
}  // namespace orvo::nfse::teste
