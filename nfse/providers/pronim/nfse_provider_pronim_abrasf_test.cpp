// The Pronim providers on ABRASF 1.00, 2.02 and 2.03 against a Pronim city on the loopback
// service's plain TLS port, the component reading the municipality table that names it: each
// operation with the ABRASF header in the SOAP Header and the message in "tem:xmlEnvio", the city
// refusing the ABRASF namespace on the message (its schema checked with it put back, the
// signatures on the bytes received), the 1.00 values written even when zero, the 2.0x conditional
// elements and decimals, and the provider table's choice by version.
#include "nfse/providers/pronim/nfse_provider_pronim_abrasf.h"

#include <gtest/gtest.h>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {
namespace {
namespace pronim {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

// The city's own copy of what Pronim offers.
const std::string kTem = "http://tempuri.org/";
const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const std::string kNsAbrasf2 = "http://www.abrasf.org.br/nfse.xsd";

struct OperacaoPronim {
  TMetodo metodo;
  const char* operacao;
  const char* acao;
};
const OperacaoPronim kOperacoes100[] = {
    {TMetodo::tmRecepcionar, "RecepcionarLoteRps", "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps"},
    {TMetodo::tmConsultarSituacao, "ConsultarSituacaoLoteRps",
     "http://tempuri.org/INFSEConsultas/ConsultarSituacaoLoteRps"},
    {TMetodo::tmConsultarLote, "ConsultarLoteRps", "http://tempuri.org/INFSEConsultas/ConsultarLoteRps"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNfsePorRps", "http://tempuri.org/INFSEConsultas/ConsultarNfsePorRps"},
    {TMetodo::tmConsultarNFSe, "ConsultarNfse", "http://tempuri.org/INFSEConsultas/ConsultarNfse"},
    {TMetodo::tmCancelarNFSe, "CancelarNfse", "http://tempuri.org/INFSEGeracao/CancelarNfse"},
};

class PronimNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararPronim(const std::string& versao = "1.00", const std::string& params = "") {
    Opcoes o;
    o.provedor = "Pronim";
    o.versao = versao;
    o.params = params;
    o.semCertificado = true;
    o.esquemas = "Pronim";
    Preparar(o);
    if (versao != "1.00" && nfse().Provider()) {
      // The 2.0x providers validate with "nfse.xsd": Pronim's 2.03 schema under that name.
      const fs::path esquemas = pasta.path() / ("esquemas" + versao);
      if (!fs::exists(esquemas)) LigarEsquemaUnico(esquemas, PastaEsquemas(), "nfse_v2-03.xsd");
      nfse().Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");
      FEsquema = esquemas / "nfse.xsd";
    } else {
      FEsquema = PastaEsquemas() / "nfse.xsd";
    }
  }
  // The batch operation as Pronim offers it: no namespace on the message, the header in the
  // SOAP Header.
  void OferecerLote(bool v2, PrefeituraDeTeste::Resposta resposta) {
    OperacaoDaCidade op;
    op.caminho = Caminho("Recepcionar");
    op.elemento = "tem:RecepcionarLoteRps";
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kTem;
    op.carregador = {"xmlEnvio", v2 ? Embalagem::CDATA : Embalagem::Escapado, ""};
    op.esquema = FEsquema;
    op.assinada = true;
    op.nameSpaceRecusado = v2 ? kNsAbrasf2 : kNsAbrasf1;
    op.elementoResposta = "RecepcionarLoteRpsResponse";
    op.declaracaoResposta = "xmlns=\"" + kTem + "\"";
    op.elementoResultado = "RecepcionarLoteRpsResult";
    cidade.Oferecer(op, {std::move(resposta)});
  }
  static std::string Recibo(const std::string& ns, const std::string& lote) {
    return "<EnviarLoteRpsResposta xmlns=\"" + ns + "\"><NumeroLote>" + lote +
           "</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento><Protocolo>PN-" + lote +
           "</Protocolo></EnviarLoteRpsResposta>";
  }
  std::string Rps(TNFSe& n) {
    std::string xml, alertas;
    Provedor().GerarXml(n, xml, alertas);
    return xml;
  }

  fs::path FEsquema;
};

// Each 1.00 operation: "tem:<Operation>" with "tem" on the envelope, the action under the default
// SOAP namespace, the header as the SOAP Header's content (and nowhere in the body), the message
// escaped whole in "tem:xmlEnvio".
TEST_F(PronimNaPrefeitura, EachOperationCarriesTheHeaderInTheSoapHeader) {
  PrepararPronim();
  for (const OperacaoPronim& o : kOperacoes100) {
    SCOPED_TRACE(o.operacao);
    const auto pedido = Enviar(o.metodo, kCabecalhoDeTeste, kMensagemDeTeste);
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(pedido);
    EXPECT_EQ(g.elemento, std::string("tem:") + o.operacao);
    EXPECT_EQ(g.localNameSpace, LocalDoNameSpace::NoEnvelope);
    EXPECT_NE(pedido.body.find("xmlns:tem=\"" + kTem + "\""), std::string::npos);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(o.acao));
    EXPECT_TRUE(g.sujeitoCertificado.empty());
    EXPECT_EQ(orvo::testing::ConteudoDoHeaderSoap(pedido.body), kCabecalhoDeTeste);
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedido, {"xmlEnvio", Embalagem::Escapado, ""}, motivo), kMensagemDeTeste);
    EXPECT_EQ(motivo, "");
  }
  // The whole request, byte for byte.
  const auto pedido = Enviar(TMetodo::tmCancelarNFSe, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body, "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:tem=\"" +
                             kTem +
                             "\"><soapenv:Header><cabecalhoDeTeste/></soapenv:Header><soapenv:Body><tem:CancelarNfse>"
                             "<tem:xmlEnvio>&lt;m q=&quot;]]&gt;&quot;&gt;A &amp;amp; B&lt;/m&gt;</tem:xmlEnvio>"
                             "</tem:CancelarNfse></soapenv:Body></soapenv:Envelope>");
}

// The 1.00 batch: valid against the schema with its namespace, sent with no namespace declared
// anywhere, its signature verifying on the bytes sent; every value written, zeros included; the
// header "tem:cabecalho" 1.00.
TEST_F(PronimNaPrefeitura, The100BatchGoesWithoutItsNamespaceAndWithEveryValue) {
  PrepararPronim();
  OferecerLote(false, [](const std::string&) { return Recibo(kNsAbrasf1, "5"); });
  TNFSe& n = NovaNota("51");
  n.Intermediario = {};
  n.ConstrucaoCivil = {};
  n.Servico.Valores.ValorPis = 0;
  n.Servico.Valores.ValorCsll = 0;
  nfse().Emitir("5", TmodoEnvio::meAutomatico, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PN-5");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.find("xmlns=\"" + kNsAbrasf1), std::string::npos) << m;
  EXPECT_NE(m.find("<LoteRps id=\""), std::string::npos) << m;
  for (const char* valor : {"<ValorPis>0.00</ValorPis>", "<ValorCsll>0.00</ValorCsll>", "<ValorCofins>",
                            "<ValorInss>", "<ValorIr>", "<ValorIss>", "<OutrasRetencoes>", "<BaseCalculo>"})
    EXPECT_NE(m.find(valor), std::string::npos) << valor;
  EXPECT_EQ(orvo::testing::ConteudoDoHeaderSoap(cidade.Servico.Requests().back().body),
            "<tem:cabecalho versao=\"1.00\"><tem:versaoDados>1.00</tem:versaoDados></tem:cabecalho>");
}

// 2.03: the header with "203" and 2.03, the message in CDATA without its namespace, signed as sent
// and valid against Pronim's 2.03 schema with it.
TEST_F(PronimNaPrefeitura, The203BatchAndItsHeader) {
  PrepararPronim("2.03");
  const auto* provedor = dynamic_cast<TOrvoNFSeProviderPronim202*>(&Provedor());
  ASSERT_NE(provedor, nullptr);
  ASSERT_EQ(&provedor->Linha(), &kLinhaPronim203);
  OferecerLote(true, [](const std::string&) { return Recibo(kNsAbrasf2, "6"); });
  TNFSe& n = NovaNota("61");
  n.Servico.CodigoNBS = "";  // Pronim's 2.03 schema has no NBS code
  nfse().Emitir("6", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PN-6");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].find("xmlns=\"" + kNsAbrasf2), std::string::npos) << mensagens[0];
  EXPECT_EQ(orvo::testing::ConteudoDoHeaderSoap(cidade.Servico.Requests().back().body),
            "<tem:cabecalho versao=\"203\"><tem:versaoDados>2.03</tem:versaoDados></tem:cabecalho>");
}

// 2.02: whole decimals without their places unless "NaoSuprimirDecimais"; the rate only when it
// has a value for an issuer outside the Simples without withholding, always otherwise; the
// withholding's responsible only with a withheld ISS.
TEST_F(PronimNaPrefeitura, The202WritersDecimalsAndConditionalElements) {
  struct Caso {
    const char* params;
    TnfseSituacaoTributaria iss;
    TnfseSimNao simples;
    double aliquota;
    const char* esperado;     // must be in the RPS
    const char* ausente;      // must not ("" none)
  };
  const Caso casos[] = {
      {"", TnfseSituacaoTributaria::stNormal, TnfseSimNao::snNao, 2, "<ValorServicos>1000</ValorServicos>",
       "<ResponsavelRetencao>"},
      {"NaoSuprimirDecimais:", TnfseSituacaoTributaria::stNormal, TnfseSimNao::snNao, 2,
       "<ValorServicos>1000.00</ValorServicos>", "<ResponsavelRetencao>"},
      {"", TnfseSituacaoTributaria::stNormal, TnfseSimNao::snNao, 0, "<ValorServicos>", "<Aliquota>"},
      {"", TnfseSituacaoTributaria::stNormal, TnfseSimNao::snSim, 0, "<Aliquota>0</Aliquota>", ""},
      {"", TnfseSituacaoTributaria::stRetencao, TnfseSimNao::snNao, 0, "<ResponsavelRetencao>", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.params) + " " + c.esperado);
    PrepararPronim("2.02", c.params);
    ASSERT_NE(dynamic_cast<TOrvoNFSeProviderPronim202*>(&Provedor()), nullptr);
    TNFSe& n = NovaNota("70");
    n.Servico.Valores.IssRetido = c.iss;
    n.OptanteSimplesNacional = c.simples;
    n.Servico.Valores.Aliquota = c.aliquota;
    n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
    const std::string xml = Rps(n);
    EXPECT_NE(xml.find(c.esperado), std::string::npos) << xml;
    if (*c.ausente) {
      EXPECT_EQ(xml.find(c.ausente), std::string::npos) << xml;
    }
  }
}

// The provider class by version; 2.04 gives none and sends nothing.
TEST_F(PronimNaPrefeitura, TheProviderClassFollowsTheVersion) {
  struct Caso {
    const char* versao;
    const char* classe;  // "" none
  };
  const Caso casos[] = {{"1.00", "100"}, {"2.02", "202"}, {"2.03", "203"}, {"2.04", ""}, {"1.01", ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.versao);
    PrepararPronim(c.versao);
    const auto* p = nfse().Provider().get();
    const std::string classe = c.classe;
    EXPECT_EQ(dynamic_cast<const TOrvoNFSeProviderPronim*>(p) != nullptr, classe == "100");
    // 2.02 and 2.03 share their class and are told apart by the row it serves.
    const auto* p20x = dynamic_cast<const TOrvoNFSeProviderPronim202*>(p);
    EXPECT_EQ(p20x != nullptr, classe == "202" || classe == "203");
    EXPECT_EQ(p20x && &p20x->Linha() == &kLinhaPronim202, classe == "202");
    EXPECT_EQ(p20x && &p20x->Linha() == &kLinhaPronim203, classe == "203");
    if (classe.empty()) ConferirSemProvedor();
  }
}

}  // namespace pronim
}  // namespace
}  // namespace orvo::nfse::teste
