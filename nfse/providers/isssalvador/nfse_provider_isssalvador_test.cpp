// The ISSSalvador provider against the Salvador city on the loopback service's client-certificate
// port: each operation's request as the city reads it (CDATA in "tem:loteXML"/"tem:consultaxml"),
// the cancellation refused before anything is built or sent, the RPS with its Id, whole amounts,
// always-written values and its three service codes (read back too), and the receipt date as
// DD/MM/YYYY.
#include "nfse/providers/isssalvador/nfse_provider_isssalvador.h"

#include <gtest/gtest.h>

#include "nfse/providers/isssalvador/cidade_isssalvador_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfse::teste {
namespace {
namespace isssalvador {

using orvo::testing::LocalDoNameSpace;
using Mensagens = std::vector<std::pair<std::string, std::string>>;

const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
using isssalvador_cidade::kEnvelopes;
using isssalvador_cidade::kNsServico;

class ISSSalvadorNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  void PrepararSalvador() {
    Opcoes o;
    o.provedor = "ISSSalvador";
    Preparar(o);
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

TEST_F(ISSSalvadorNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararSalvador();
  ConferirEnvelopes(kEnvelopes, "xmlns:tem=\"" + kNsServico + "\"");
  const auto pedido = Enviar(TMetodo::tmConsultarNFSe, kCabecalhoDeTeste, kMensagemDeTeste);
  EXPECT_EQ(pedido.body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:tem=\"http://tempuri.org/\"><soapenv:Header/><soapenv:Body><tem:ConsultarNfse><tem:consultaxml>"
            "<![CDATA[<m q=\"]]]]><![CDATA[>\">A &amp; B</m>]]></tem:consultaxml></tem:ConsultarNfse></soapenv:Body>"
            "</soapenv:Envelope>");
  // A reply without the expected elements: its root is the answer.
  std::string resposta;
  Enviar(TMetodo::tmConsultarLote, kCabecalhoDeTeste, kMensagemDeTeste, &resposta,
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Outra><x>1</x></Outra></s:Body>"
         "</s:Envelope>");
  EXPECT_EQ(resposta, "<Outra><x>1</x></Outra>");
}

// The cancellation: "X001", nothing sent, the component idle.
TEST_F(ISSSalvadorNaPrefeitura, TheCancellationIsRefusedBeforeAnythingIsSent) {
  PrepararSalvador();
  EXPECT_EQ(Cancelar("601"), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().CancelaNFSe()), (Mensagens{{"X001", "Serviço não implementado pelo Provedor."}}));
  EXPECT_EQ(nfse().WebService().CancelaNFSe().ArquivoEnvio, "");
  EXPECT_EQ(nfse().Status(), TStatusOrvoNFSe::stNFSeIdle);
  // No cancellation request at all (the component's query after a cancellation may follow).
  for (const auto& p : cidade.Servico.Requests()) EXPECT_NE(p.Path(), Caminho("CancelarNFSe"));
}

// The RPS: Id "rps" + the number's digits; whole amounts without decimals; the nine values always
// written (zero included), "ValorInss" only when not zero; the item's digits; the rate as a
// fraction; the three service codes at the end of "Servico", each only when given.
TEST_F(ISSSalvadorNaPrefeitura, TheRpsAsSalvadorTakesIt) {
  PrepararSalvador();
  TNFSe& nota = NovaNota();
  nota.IdentificacaoRps.Numero = "A-0012";
  nota.IdentificacaoRps.Serie = "1";
  TValores& v = nota.Servico.Valores;
  v = TValores{};
  v.ValorServicos = 150;
  v.ValorIss = 150.25;
  v.Aliquota = 5;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  nota.Servico.CodigoNBS = "";
  nota.Servico.cClassTrib = "000001";
  nota.Servico.INDOP = "030101";
  const std::string rps = Rps(nota);
  EXPECT_NE(rps.find("<InfRps id=\"rps0012\">"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<Valores><ValorServicos>150</ValorServicos><ValorDeducoes>0</ValorDeducoes><ValorPis>0</ValorPis>"
                     "<ValorCofins>0</ValorCofins><ValorIr>0</ValorIr><ValorCsll>0</ValorCsll><IssRetido>2</IssRetido>"
                     "<ValorIss>150.25</ValorIss><ValorIssRetido>0</ValorIssRetido><OutrasRetencoes>0</OutrasRetencoes>"
                     "<Aliquota>0.0500</Aliquota><DescontoIncondicionado>0</DescontoIncondicionado>"
                     "<DescontoCondicionado>0</DescontoCondicionado></Valores><ItemListaServico>0107</ItemListaServico>"),
            std::string::npos)
      << rps;
  EXPECT_EQ(rps.find("ValorInss"), std::string::npos) << rps;
  EXPECT_EQ(rps.find("<NBS>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<CodigoMunicipio>3550308</CodigoMunicipio><cClassTrib>000001</cClassTrib><INDOP>030101</INDOP>"
                     "</Servico>"),
            std::string::npos)
      << rps;
}

// The three service codes are read back from the RPS.
TEST_F(ISSSalvadorNaPrefeitura, TheServiceCodesComeBack) {
  PrepararSalvador();
  TNFSe& nota = NovaNota();
  nota.Servico.CodigoNBS = "115021000";
  nota.Servico.cClassTrib = "000001";
  nota.Servico.INDOP = "030101";
  const std::string rps = Rps(nota);
  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(Provedor().LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.CodigoNBS, "115021000");
  EXPECT_EQ(lida.Servico.cClassTrib, "000001");
  EXPECT_EQ(lida.Servico.INDOP, "030101");
}

// The receipt date of a batch as DD/MM/YYYY; one that cannot be read is 0.
TEST_F(ISSSalvadorNaPrefeitura, TheReceiptDateIsDayMonthYear) {
  PrepararSalvador();
  struct Caso {
    const char* data;
    rtl::TDateTime esperada;
  };
  const Caso casos[] = {
      {"09/11/2025", rtl::EncodeDate(2025, 11, 9)},
      {"25/03/2024", rtl::EncodeDate(2024, 3, 25)},
      {"ontem", 0},
      {"", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.data);
    TNFSeEmiteResponse r;
    r.ArquivoRetorno = "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf1 + "\"><NumeroLote>1</NumeroLote><DataRecebimento>" +
                       c.data + "</DataRecebimento><Protocolo>S-1</Protocolo></EnviarLoteRpsResposta>";
    Provedor().LerRespostaEmissao(r);
    EXPECT_EQ(Erros(r), Mensagens{});
    EXPECT_EQ(r.Data, c.esperada);
    EXPECT_EQ(r.Protocolo, "S-1");
  }
  TNFSeEmiteResponse vazia;
  Provedor().LerRespostaEmissao(vazia);
  EXPECT_EQ(Erros(vazia), (Mensagens{{"X201", "WebService retornou um XML vazio."}}));
}

// The batch reaches the city with every RPS and the batch signed (with "id"), and the protocol is
// read from "EnviarLoteRPSResult".
TEST_F(ISSSalvadorNaPrefeitura, TheBatchIsSigned) {
  PrepararSalvador();
  OperacaoDaCidade op;
  op.caminho = Caminho("Recepcionar");
  op.elemento = "tem:EnviarLoteRPS";
  op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kNsServico;
  op.carregador = {"loteXML", Embalagem::CDATA, ""};
  op.assinada = true;
  op.elementoResposta = "EnviarLoteRPSResponse";
  op.declaracaoResposta = "xmlns=\"" + kNsServico + "\"";
  op.elementoResultado = "EnviarLoteRPSResult";
  cidade.Oferecer(op, {[](const std::string&) {
                    return "<EnviarLoteRpsResposta xmlns=\"" + kNsAbrasf1 +
                           "\"><NumeroLote>3</NumeroLote><DataRecebimento>15/12/2026</DataRecebimento>"
                           "<Protocolo>S-3</Protocolo></EnviarLoteRpsResposta>";
                  }});
  NovaNota().Tomador.RazaoSocial = "A & B";
  nfse().Emitir("3", TmodoEnvio::meAutomatico, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  const TNFSeEmiteResponse& r = nfse().WebService().Emite();
  EXPECT_EQ(Erros(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "S-3");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2026, 12, 15));
  const auto mensagens = cidade.Mensagens(Caminho("Recepcionar"));
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_NE(mensagens[0].find("<LoteRps id=\"Lote_3\""), std::string::npos) << mensagens[0];
  EXPECT_NE(mensagens[0].find("A &amp; B"), std::string::npos) << mensagens[0];
}

}  // namespace isssalvador
}  // namespace
}  // namespace orvo::nfse::teste
