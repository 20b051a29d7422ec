// DBSeller on ABRASF 2.04: GISS 2.04's messages (DBSeller publishes GISS's schemas as its own), each
// request checked by the city against its GISS schema, through DBSeller's client against a DBSeller
// city on the loopback service's client-certificate port: each operation's request ("e:<Operation>"
// with the message escaped in "xml", "e" bound to the table's namespace), the signed batch verified
// by the city, the queries and the cancellation, DBSeller's own refusal, the deduction codes and the
// services it does not offer.
#include "nfse/providers/dbseller/nfse_provider_dbseller204.h"

#include <gtest/gtest.h>

#include <functional>

#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {
namespace dbseller204 {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsDBSeller204 = "http://nfse.dbseller.test/webservice/index";
const std::string kNsGiss = "http://www.giss.com.br";

// The operations of the service, their table keys and request elements.
struct OperacaoDBSeller204 {
  TMetodo metodo;
  const char* chave;
  const char* elemento;
};
const OperacaoDBSeller204 kOperacoesDBSeller204[] = {
    {TMetodo::tmRecepcionar, "Recepcionar", "e:RecepcionarLoteRps"},
    {TMetodo::tmConsultarLote, "ConsultarLote", "e:ConsultarLoteRps"},
    {TMetodo::tmConsultarNFSePorRps, "ConsultarNFSeRps", "e:ConsultarNfsePorRps"},
    {TMetodo::tmConsultarNFSePorFaixa, "ConsultarNFSePorFaixa", "e:ConsultarNfsePorFaixa"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "ConsultarNFSeServicoPrestado", "e:ConsultarNfseServicoPrestado"},
    {TMetodo::tmConsultarNFSeServicoTomado, "ConsultarNFSeServicoTomado", "e:ConsultarNfseServicoTomado"},
    {TMetodo::tmCancelarNFSe, "CancelarNFSe", "e:CancelarNfse"},
    {TMetodo::tmSubstituirNFSe, "SubstituirNFSe", "e:SubstituirNfse"},
};

std::string ChamarDBSeller204(TOrvoNFSeXWebservice& c, TMetodo m, const std::string& msg) {
  switch (m) {
    case TMetodo::tmRecepcionar: return c.Recepcionar("", msg);
    case TMetodo::tmConsultarLote: return c.ConsultarLote("", msg);
    case TMetodo::tmConsultarNFSePorRps: return c.ConsultarNFSePorRps("", msg);
    case TMetodo::tmConsultarNFSePorFaixa: return c.ConsultarNFSePorFaixa("", msg);
    case TMetodo::tmConsultarNFSeServicoPrestado: return c.ConsultarNFSeServicoPrestado("", msg);
    case TMetodo::tmConsultarNFSeServicoTomado: return c.ConsultarNFSeServicoTomado("", msg);
    case TMetodo::tmCancelarNFSe: return c.Cancelar("", msg);
    case TMetodo::tmSubstituirNFSe: return c.SubstituirNFSe("", msg);
    default: throw std::logic_error("no DBSeller 2.04 operation");
  }
}

class DBSeller204NaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararDBSeller204(const std::string& ns = kNsDBSeller204) {
    Opcoes o;
    o.provedor = "DBSeller";
    o.versao = "2.04";
    o.outrasOperacoes = {"ConsultarNFSePorFaixa", "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado",
                         "SubstituirNFSe"};
    o.extras = {{"HomNameSpace", ns}, {"ProNameSpace", ns}};
    Preparar(o);
  }
  TNFSe& Nota() {
    TNFSe& n = NovaNota("15");
    n.IBSCBS.cIndOp = "100301";
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
    return n;
  }
  // The request the client sent for the operation, the city answering `resposta` raw.
  orvo::testing::RecordedRequest EnviarDBSeller204(const OperacaoDBSeller204& op, const std::string& mensagem) {
    const std::string caminho = Caminho(op.chave);
    cidade.Servico.ClearRequests();
    cidade.ResponderCru(caminho, orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
    ChamarDBSeller204(*Cliente(op.metodo), op.metodo, mensagem);
    const auto pedidos = cidade.Servico.Requests();
    if (pedidos.size() != 1) throw std::logic_error("expected one request");
    return pedidos[0];
  }
  void Oferecer(const OperacaoDBSeller204& o, bool assinada, const std::string& esquema,
                std::vector<PrefeituraDeTeste::Resposta> respostas) {
    OperacaoDaCidade op;
    op.caminho = Caminho(o.chave);
    op.elemento = o.elemento;
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kNsDBSeller204;
    op.carregador = {"xml", Embalagem::Escapado, ""};
    op.assinada = assinada;
    if (!esquema.empty())
      op.esquema =
          orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Giss" / "alt-sped-nfse-giss" / esquema;
    op.elementoResposta = std::string(o.elemento) + "Response";
    op.declaracaoResposta = "xmlns:e=\"" + kNsDBSeller204 + "\"";
    cidade.Oferecer(op, std::move(respostas));
  }
};

TEST_F(DBSeller204NaPrefeitura, TheDeductionCodes) {
  PrepararDBSeller204();
  IOrvoNFSeXProvider& p = *nfse().Provider();
  EXPECT_EQ(p.tpDedRedToStr(TtpDedRed::drAlimentacao), "5");
  EXPECT_EQ(p.tpDedRedToStr(TtpDedRed::drOutrasDeducoes), "99");
  EXPECT_EQ(p.tpDedRedToStr(TtpDedRed::drProfissionalParceiro), "");
  bool ok = false;
  EXPECT_EQ(p.StrTotpDedRed(ok, "2"), TtpDedRed::drSubEmpreitada);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrTotpDedRed(ok, "42"), TtpDedRed::drMateriais);
  EXPECT_FALSE(ok);
}

// ---- The provider and its city ---------------------------------------------------------------------

// Each operation: "e:<Operation>" bound on the envelope to the table's namespace, an empty SOAP
// action, the message escaped once inside "xml" (its "&amp;" arriving intact), no header.
TEST_F(DBSeller204NaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararDBSeller204();
  for (const OperacaoDBSeller204& o : kOperacoesDBSeller204) {
    SCOPED_TRACE(o.chave);
    const auto pedido = EnviarDBSeller204(o, kMensagemDeTeste);
    const orvo::testing::PedidoGravado g = orvo::testing::LerPedido(pedido);
    EXPECT_EQ(g.elemento, o.elemento);
    EXPECT_EQ(g.localNameSpace, LocalDoNameSpace::NoEnvelope);
    EXPECT_EQ(g.soapAction, std::optional<std::string>(""));
    EXPECT_NE(pedido.body.find("xmlns:e=\"" + kNsDBSeller204 + "\""), std::string::npos) << pedido.body;
    EXPECT_NE(pedido.body.find("<xml>&lt;m q=&quot;]]&gt;&quot;&gt;A &amp;amp; B&lt;/m&gt;</xml>"), std::string::npos)
        << pedido.body;
    std::string motivo;
    EXPECT_EQ(orvo::testing::Desempacotar(pedido, {"xml", Embalagem::Escapado, ""}, motivo), kMensagemDeTeste);
    EXPECT_FALSE(g.sujeitoCertificado.empty());
  }
}

// A table without the namespace of "e": an envelope binding "e" to nothing is no XML the city can
// read, so the client is refused when it is made, naming the key the table lacks, and the send
// reports it with nothing sent.
TEST_F(DBSeller204NaPrefeitura, WithoutTheNamespaceOfTheTableNothingIsSent) {
  PrepararDBSeller204("");
  const std::string esperado =
      "Namespace do serviço não informado: a tabela de municípios não tem a chave \"HomNameSpace\" do município ";
  const std::string erro = orvo::testing::ExceptionMessage([&] { Cliente(kOperacoesDBSeller204[1].metodo); });
  EXPECT_EQ(erro.rfind(esperado, 0), 0u) << erro;
  Nota();
  nfse().Emitir("8", TmodoEnvio::meAutomatico, false);
  const Mensagens erros = Erros(nfse().WebService().Emite());
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_EQ(erros[0].first, "X999");
  EXPECT_EQ(erros[0].second, "Erro de Conexão: " + erro);
  EXPECT_TRUE(cidade.NadaRecebido());
}

// The batch through the component: asynchronous, GISS's batch in its namespace with the RPS in
// GISS's types, valid against GISS's 2.04 schema, the RPS and the batch signed and verified by the
// city; the protocol read back.
TEST_F(DBSeller204NaPrefeitura, TheSignedBatchIsGisssAndPassesItsSchema) {
  PrepararDBSeller204();
  Oferecer(kOperacoesDBSeller204[0], true, "enviar-lote-rps-envio-v2_04.xsd",
           {[](const std::string&) {
             return "<EnviarLoteRpsResposta xmlns=\"" + kNsGiss +
                    "/enviar-lote-rps-resposta-v2_04.xsd\"><NumeroLote>8</NumeroLote><DataRecebimento>"
                    "2026-12-15T10:00:00</DataRecebimento><Protocolo>DB-8</Protocolo></EnviarLoteRpsResposta>";
           }});
  Nota();
  nfse().Emitir("8", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), Mensagens{});
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "DB-8");
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].rfind("<EnviarLoteRpsEnvio xmlns=\"" + kNsGiss + "/enviar-lote-rps-envio-v2_04.xsd\">", 0),
            0u)
      << mensagens[0];
  EXPECT_NE(mensagens[0].find(" xmlns=\"" + kNsGiss + "/tipos-v2_04.xsd\""), std::string::npos) << mensagens[0];
}

// The queries and the cancellation: each GISS's message, valid against its GISS schema.
TEST_F(DBSeller204NaPrefeitura, TheQueriesAndTheCancellationPassGisssSchemas) {
  PrepararDBSeller204();
  const std::string recusa =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Nada</Mensagem></MensagemRetorno>"
      "</ListaMensagemRetorno>";
  const auto resposta = [&](const char* raiz) {
    const std::string texto = std::string("<") + raiz + ">" + recusa + "</" + raiz + ">";
    return std::vector<PrefeituraDeTeste::Resposta>{[texto](const std::string&) { return texto; }};
  };
  Oferecer(kOperacoesDBSeller204[1], true, "consultar-lote-rps-envio-v2_04.xsd", resposta("ConsultarLoteRpsResposta"));
  Oferecer(kOperacoesDBSeller204[2], true, "consultar-nfse-rps-envio-v2_04.xsd", resposta("ConsultarNfseRpsResposta"));
  Oferecer(kOperacoesDBSeller204[6], true, "cancelar-nfse-envio-v2_04.xsd",
           {[](const std::string&) {
             return std::string("<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                                "<Mensagem>Nada</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                "</CancelarNfseResposta>");
           }});
  nfse().ConsultarLoteRps("P1", "8");
  EXPECT_EQ(Erros(nfse().WebService().ConsultaLoteRps()), (Mensagens{{"E1", "Nada"}}));
  nfse().ConsultarNFSePorRps("15", "A", "1");
  EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSeporRps()), (Mensagens{{"E1", "Nada"}}));
  TInfCancelamento inf;
  inf.NumeroNFSe = "701";
  inf.CodCancelamento = "1";
  inf.MotCancelamento = "Erro de digitacao";
  nfse().CancelarNFSe(inf);
  EXPECT_EQ(Erros(nfse().WebService().CancelaNFSe()), (Mensagens{{"E1", "Nada"}}));
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  for (const char* chave : {"ConsultarLote", "ConsultarNFSeRps", "CancelarNFSe"})
    EXPECT_EQ(cidade.Mensagens(Caminho(chave)).size(), 1u) << chave;
}

// The range query and the query of services taken are read from GISS's answer element inside
// "return", as the other queries are: the city's refusal reaches the shop with its code.
TEST_F(DBSeller204NaPrefeitura, TheRangeAndServicesTakenAnswersAreRead) {
  PrepararDBSeller204();
  const auto resposta = [](const char* raiz) {
    const std::string texto = std::string("<") + raiz + " xmlns=\"" + kNsGiss +
                              "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E78</Codigo><Mensagem>Nenhuma"
                              "</Mensagem></MensagemRetorno></ListaMensagemRetorno></" + raiz + ">";
    return std::vector<PrefeituraDeTeste::Resposta>{[texto](const std::string&) { return texto; }};
  };
  Oferecer(kOperacoesDBSeller204[3], true, "consultar-nfse-faixa-envio-v2_04.xsd",
           resposta("ConsultarNfseFaixaResposta"));
  Oferecer(kOperacoesDBSeller204[5], false, "consultar-nfse-servico-tomado-envio-v2_04.xsd",
           resposta("ConsultarNfseServicoTomadoResposta"));
  nfse().ConsultarNFSePorFaixa("1", "2");
  EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSe()), (Mensagens{{"E78", "Nenhuma"}}));
  const rtl::TDateTime dia = rtl::EncodeDate(2026, 12, 14);
  nfse().ConsultarNFSeServicoTomadoPorPrestador("11222333000181", "123456", 1, dia, dia);
  EXPECT_EQ(Erros(nfse().WebService().ConsultaNFSe()), (Mensagens{{"E78", "Nenhuma"}}));
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
}

// DBSeller's own refusal without the layout's list: one error from "ErroWebServiceResposta" (the
// layout's reading then misses the NFS-e list).
TEST_F(DBSeller204NaPrefeitura, DBSellersOwnRefusal) {
  PrepararDBSeller204();
  Oferecer(kOperacoesDBSeller204[1], false, "", {[](const std::string&) {
             return std::string("<ErroWebServiceResposta><CodigoErro>E99</CodigoErro><MensagemErro>Acesso negado"
                                "</MensagemErro></ErroWebServiceResposta>");
           }});
  nfse().ConsultarLoteRps("P1", "8");
  EXPECT_EQ(Erros(nfse().WebService().ConsultaLoteRps()),
            (Mensagens{{"E99", "Acesso negado"}}));
}

// The synchronous batch is a service DBSeller 2.04 does not offer: "X999" and nothing sent.
TEST_F(DBSeller204NaPrefeitura, TheSynchronousBatchIsNotOffered) {
  PrepararDBSeller204();
  Nota();
  nfse().Emitir("8", TmodoEnvio::meLoteSincrono, false);
  EXPECT_EQ(Erros(nfse().WebService().Emite()),
            (Mensagens{{"X999", "Erro de Conexão: Serviço Recepcionar Síncrono não implementado para este provedor."}}));
  EXPECT_TRUE(cidade.NadaRecebido());
}

}  // namespace dbseller204
}  // namespace
}  // namespace orvo::nfse::teste
