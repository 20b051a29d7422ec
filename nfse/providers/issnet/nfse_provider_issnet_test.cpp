// The ISSNet 1.00 provider against the city on the loopback service's client-certificate port:
// each operation's request as the city reads it (the UTF-8 declaration and the message escaped in
// "xml"), the batch with the issuer's "CpfCnpj" group signed over the bytes sent and valid against
// ISSNet's schema, the queries rewritten the same way, the cancellation around a plain "Pedido",
// the RPS as ISSNet writes it, and the replies read through their escaped "…Result".
#include "nfse/providers/issnet/nfse_provider_issnet.h"

#include <gtest/gtest.h>

#include "nfse/nfse_funcoes.h"
#include "nfse/providers/issnet/cidade_issnet100_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {
namespace issnet {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

using issnet100_cidade::kOperacoes;
using issnet100_cidade::kServico;
using issnet100_cidade::kVsd;
using issnet100_cidade::Operacao;
using issnet100_cidade::OperacaoISSNet;
const std::string kDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// An answer of the city: the reply element in its namespace with the types under "tc".
std::string RespostaISSNet(const std::string& AElemento, const std::string& AEsquema, const std::string& AConteudo) {
  return kDeclaracaoUtf8 + "<" + AElemento + " xmlns=\"" + kVsd + AEsquema + "\" xmlns:tc=\"" + kVsd +
         "tipos_complexos.xsd\">" + AConteudo + "</" + AElemento + ">";
}

class ISSNetNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararISSNet(const std::string& params = "", const std::string& versao = "1.00") {
    Opcoes o;
    o.provedor = "ISSNet";
    o.versao = versao;
    o.params = params;
    o.esquemas = "ISSNet/v1.00-libxml2";
    Preparar(o);
  }
  // The operation as ISSNet serves it: the element declaring the service namespace, "xml" holding
  // the message escaped, checked against its schema (and its signature when signed).
  void Oferecer(TMetodo AMetodo, bool assinada, PrefeituraDeTeste::Resposta resposta) {
    const OperacaoISSNet& o = Operacao(AMetodo);
    OperacaoDaCidade op;
    op.caminho = Caminho(ChaveAbrasf1(AMetodo));
    op.elemento = o.elemento;
    op.localNameSpace = LocalDoNameSpace::NoElemento;
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.assinada = assinada;
    op.esquema = PastaEsquemas() / o.esquema;
    op.elementoResposta = std::string(o.elemento) + "Response";
    op.declaracaoResposta = "xmlns=\"" + kServico + "\"";
    op.elementoResultado = std::string(o.elemento) + "Result";
    cidade.Oferecer(op, {std::move(resposta)});
  }
  // A note ISSNet's schema takes, RPS number ANumero.
  TNFSe& NotaISSNet(const std::string& ANumero) {
    TNFSe& n = NovaNota(ANumero);
    n.IdentificacaoRps.Serie = "8";
    n.ConstrucaoCivil = {};
    return n;
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

// Each operation: the element with the service namespace as its default, "xml" holding the UTF-8
// declaration and the message escaped whole, the action that namespace + "/" + the element.
TEST_F(ISSNetNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararISSNet();
  for (const OperacaoISSNet& o : kOperacoes) {
    SCOPED_TRACE(o.elemento);
    const auto pedido = Enviar(o.metodo, kCabecalhoDeTeste, kMensagemDeTeste);
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(pedido);
    EXPECT_EQ(g.versaoSoap, 11);
    EXPECT_EQ(g.elemento, o.elemento);
    EXPECT_EQ(g.localNameSpace, LocalDoNameSpace::NoElemento);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(kServico + "/" + o.elemento));
    EXPECT_FALSE(g.sujeitoCertificado.empty());
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedido, {"xml", Embalagem::Escapado, ""}, motivo),
              kDeclaracaoUtf8 + kMensagemDeTeste);
    EXPECT_EQ(motivo, "");
    EXPECT_EQ(pedido.body.find("cabecalhoDeTeste"), std::string::npos) << pedido.body;
  }
  const auto pedido = Enviar(TMetodo::tmRecepcionar, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
            "<soapenv:Body><RecepcionarLoteRps xmlns=\"" +
                kServico +
                "\"><xml>&lt;?xml version=&quot;1.0&quot; encoding=&quot;UTF-8&quot;?&gt;&lt;m "
                "q=&quot;]]&gt;&quot;&gt;A &amp;amp; B&lt;/m&gt;</xml></RecepcionarLoteRps></soapenv:Body>"
                "</soapenv:Envelope>");
}

// The issuer's first CNPJ wrapped only when the issuer's municipal registration follows it.
TEST(ISSNetCpfCnpj, TheIssuersFirstCnpjIsWrapped) {
  struct Caso {
    const char* nome;
    const char* entrada;
    const char* esperado;
  };
  const Caso casos[] = {
      {"batch", "<L><tc:NumeroLote>1</tc:NumeroLote><tc:Cnpj>1</tc:Cnpj><tc:InscricaoMunicipal>2</tc:InscricaoMunicipal>"
                "<R><tc:Cnpj>1</tc:Cnpj><tc:InscricaoMunicipal>2</tc:InscricaoMunicipal></R></L>",
       "<L><tc:NumeroLote>1</tc:NumeroLote><tc:CpfCnpj><tc:Cnpj>1</tc:Cnpj></tc:CpfCnpj><tc:InscricaoMunicipal>2"
       "</tc:InscricaoMunicipal><R><tc:Cnpj>1</tc:Cnpj><tc:InscricaoMunicipal>2</tc:InscricaoMunicipal></R></L>"},
      {"no registration: the RPS's is not taken for the issuer's",
       "<L><tc:Cnpj>1</tc:Cnpj><tc:QuantidadeRps>1</tc:QuantidadeRps><tc:InscricaoMunicipal>2</tc:InscricaoMunicipal></L>",
       "<L><tc:Cnpj>1</tc:Cnpj><tc:QuantidadeRps>1</tc:QuantidadeRps><tc:InscricaoMunicipal>2</tc:InscricaoMunicipal></L>"},
      {"no CNPJ", "<L><tc:Cpf>1</tc:Cpf><tc:InscricaoMunicipal>2</tc:InscricaoMunicipal></L>",
       "<L><tc:Cpf>1</tc:Cpf><tc:InscricaoMunicipal>2</tc:InscricaoMunicipal></L>"},
      {"unclosed", "<L><tc:Cnpj>1", "<L><tc:Cnpj>1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(EnvolverCnpjISSNet(c.entrada), c.esperado);
  }
}

// A batch of two RPS: the batch's CNPJ in "tc:CpfCnpj", the RPS keep the writer's group; valid,
// its signature verifying over the bytes the city took; the protocol read from the escaped result.
TEST_F(ISSNetNaPrefeitura, TheBatchOfTwoRpsIsSignedWithItsCpfCnpjGroup) {
  PrepararISSNet();
  Oferecer(TMetodo::tmRecepcionar, true, [](const std::string&) {
    return RespostaISSNet("EnviarLoteRpsResposta", "servico_enviar_lote_rps_resposta.xsd",
                          "<NumeroLote>5</NumeroLote><DataRecebimento>2026-12-15T09:00:00</DataRecebimento>"
                          "<Protocolo>IN-5</Protocolo>");
  });
  NotaISSNet("101").Tomador.RazaoSocial = "A & B";
  NotaISSNet("102");
  nfse().Emitir("5", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "IN-5");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  const std::string& m = mensagens[0];
  EXPECT_EQ(m.rfind(kDeclaracaoUtf8 + "<EnviarLoteRpsEnvio xmlns=\"" + kVsd + "servico_enviar_lote_rps_envio.xsd\"", 0),
            0u)
      << m;
  EXPECT_NE(m.find("<tc:NumeroLote>5</tc:NumeroLote><tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj></tc:CpfCnpj>"
                   "<tc:InscricaoMunicipal>123456</tc:InscricaoMunicipal>"),
            std::string::npos)
      << m;
  EXPECT_NE(m.find("<tc:Prestador><tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj></tc:CpfCnpj>"), std::string::npos)
      << m;
  EXPECT_EQ(m.find("<tc:CpfCnpj><tc:CpfCnpj>"), std::string::npos) << m;
  EXPECT_NE(m.find("A &amp; B"), std::string::npos) << m;
}

// Without the issuer's municipal registration the batch is left as written: the schema refuses it
// ("X800") and nothing is sent.
TEST_F(ISSNetNaPrefeitura, WithoutMunicipalRegistrationTheBatchIsRefusedBeforeSending) {
  PrepararISSNet();
  nfse().Configuracoes().Geral().Emitente.InscMun = "";
  NotaISSNet("101");
  nfse().Emitir("6", TmodoEnvio::meAutomatico, false);
  const auto erros = Erros(nfse().WebService().Emite());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X800");
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The queries carry the issuer as "Prestador/CpfCnpj/Cnpj" and are valid against their schemas.
TEST_F(ISSNetNaPrefeitura, TheQueriesCarryTheIssuersCpfCnpjGroup) {
  PrepararISSNet();
  Oferecer(TMetodo::tmConsultarSituacao, false, [](const std::string&) {
    return RespostaISSNet("ConsultarSituacaoLoteRpsResposta", "servico_consultar_situacao_lote_rps_resposta.xsd",
                          "<NumeroLote>5</NumeroLote><Situacao>4</Situacao>");
  });
  nfse().ConsultarSituacao("IN-5", "5");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeConsultaSituacaoResponse& r = nfse().WebService().ConsultaSituacao();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Situacao, "4");
  const auto mensagens = cidade.Mensagens(Caminho("ConsultarSituacao"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<Prestador><tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj></tc:CpfCnpj>"
                              "<tc:InscricaoMunicipal>123456</tc:InscricaoMunicipal></Prestador>"
                              "<Protocolo>IN-5</Protocolo>"),
            std::string::npos)
      << mensagens[0];
}

// The cancellation: "p1:CancelarNfseEnvio" declaring the three prefixes around a plain "Pedido",
// signed, never refused by the schema check; the confirmation read.
TEST_F(ISSNetNaPrefeitura, TheCancellationGoesAroundAPlainPedido) {
  PrepararISSNet();
  Oferecer(TMetodo::tmCancelarNFSe, true, [](const std::string& msg) {
    const std::string pedido = RecortarElementoXml(msg, "Pedido", true, false);
    return RespostaISSNet("CancelarNfseResposta", "servico_cancelar_nfse_resposta.xsd",
                          "<Cancelamento><tc:Confirmacao>" + pedido +
                              "<tc:InfConfirmacaoCancelamento><tc:Sucesso>true</tc:Sucesso><tc:DataHora>"
                              "2026-12-15T10:00:00</tc:DataHora></tc:InfConfirmacaoCancelamento></tc:Confirmacao>"
                              "</Cancelamento>");
  });
  const auto mensagens = Cancelar("601");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeCancelaNFSeResponse& r = nfse().WebService().CancelaNFSe();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.RetCancelamento().Situacao, "Cancelado");
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind(kDeclaracaoUtf8 + "<p1:CancelarNfseEnvio xmlns:ts=\"" + kVsd +
                                   "tipos_simples.xsd\" xmlns:tc=\"" + kVsd + "tipos_complexos.xsd\" xmlns:p1=\"" +
                                   kVsd + "servico_cancelar_nfse_envio.xsd\"><Pedido><tc:InfPedidoCancelamento>"
                                   "<tc:IdentificacaoNfse><tc:Numero>601</tc:Numero>",
                               0),
            0u)
      << mensagens[0];
}

// The RPS: "tc" on every element, the seven values always written, "Prestador/CpfCnpj",
// "MunicipioPrestacaoServico", the taker's "Cidade"/"Estado" and never a country; the item and the
// rate as the municipality's parameters say.
TEST_F(ISSNetNaPrefeitura, TheRpsAsISSNetWritesIt) {
  struct Caso {
    const char* params;
    const char* item;
    const char* aliquota;
  };
  const Caso casos[] = {
      {"", "<tc:ItemListaServico>107</tc:ItemListaServico>", "<tc:Aliquota>0.0200</tc:Aliquota>"},
      {"NaoFormatarItemServico:|NaoDividir100:", "<tc:ItemListaServico>0107</tc:ItemListaServico>",
       "<tc:Aliquota>2.0000</tc:Aliquota>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.params);
    PrepararISSNet(c.params);
    TNFSe& nota = NotaISSNet("7");
    nota.Servico.Valores = TValores{};
    nota.Servico.Valores.ValorServicos = 100;
    nota.Servico.Valores.Aliquota = 2;
    nota.Servico.ItemListaServico = "0107";
    nota.Tomador.Endereco.CodigoMunicipio = "9999999";
    nota.Tomador.Endereco.UF = "EX";
    nota.Tomador.Endereco.CodigoPais = 1600;
    const std::string rps = Rps(nota);
    EXPECT_NE(rps.find("<tc:Valores><tc:ValorServicos>100.00</tc:ValorServicos><tc:ValorPis>0.00</tc:ValorPis>"
                       "<tc:ValorCofins>0.00</tc:ValorCofins><tc:ValorInss>0.00</tc:ValorInss><tc:ValorIr>0.00"
                       "</tc:ValorIr><tc:ValorCsll>0.00</tc:ValorCsll><tc:IssRetido>2</tc:IssRetido><tc:ValorIss>0.00"
                       "</tc:ValorIss>"),
              std::string::npos)
        << rps;
    EXPECT_NE(rps.find(c.item), std::string::npos) << rps;
    EXPECT_NE(rps.find(c.aliquota), std::string::npos) << rps;
    EXPECT_NE(rps.find("<tc:MunicipioPrestacaoServico>3550308</tc:MunicipioPrestacaoServico>"), std::string::npos)
        << rps;
    EXPECT_NE(rps.find("<tc:Prestador><tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj></tc:CpfCnpj>"
                       "<tc:InscricaoMunicipal>12345</tc:InscricaoMunicipal></tc:Prestador>"),
              std::string::npos)
        << rps;
    EXPECT_NE(rps.find("<tc:Cidade>9999999</tc:Cidade><tc:Estado>EX</tc:Estado>"), std::string::npos) << rps;
    EXPECT_EQ(rps.find("CodigoPais"), std::string::npos) << rps;
  }
}

// Read back, the prefixes of the RPS are no obstacle.
TEST_F(ISSNetNaPrefeitura, TheRpsIsReadBack) {
  PrepararISSNet();
  TNFSe& nota = NotaISSNet("77");
  const std::string rps = Rps(nota);
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(Provedor().LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "77");
  EXPECT_EQ(lida.Servico.Valores.ValorServicos, 1000);
}

// Only 1.00 (and 2.04 or the own API, served elsewhere): 1.01 without the own-API flag has none.
TEST_F(ISSNetNaPrefeitura, Version101WithoutTheOwnApiHasNoProvider) {
  PrepararISSNet("", "1.01");
  ConferirSemProvedor();
}

// A refusal of the city reaches the response as its message, from the escaped result.
TEST_F(ISSNetNaPrefeitura, ARefusalIsReadFromTheEscapedResult) {
  PrepararISSNet();
  Oferecer(TMetodo::tmConsultarSituacao, false, [](const std::string&) {
    return RespostaISSNet("ConsultarSituacaoLoteRpsResposta", "servico_consultar_situacao_lote_rps_resposta.xsd",
                          "<ListaMensagemRetorno><tc:MensagemRetorno><tc:Codigo>E10</tc:Codigo><tc:Mensagem>Lote "
                          "inexistente</tc:Mensagem></tc:MensagemRetorno></ListaMensagemRetorno>");
  });
  nfse().ConsultarSituacao("IN-9", "9");
  const auto erros = Erros(nfse().WebService().ConsultaSituacao());
  ASSERT_FALSE(erros.empty());
  EXPECT_EQ(erros[0], (std::pair<std::string, std::string>{"E10", "Lote inexistente"}));
}

}  // namespace issnet
}  // namespace
}  // namespace orvo::nfse::teste
