// The VFP-e requests as integrator commands and the answers read back from XML.
#include "dfe/qzd_vfpe.h"

#include <gtest/gtest.h>

#include <string>

#include "dfe/qzd_vfpe_r.h"
#include "dfe/qzd_vfpe_w.h"

namespace orvo::dfe {
namespace {

std::string Parametro(const std::string& nome, const std::string& valor) {
  return "<Parametro><Nome>" + nome + "</Nome><Valor>" + valor + "</Valor></Parametro>";
}

std::string Comando(const std::string& sessao, const std::string& metodo, const std::string& chave,
                    const std::string& parametros) {
  return "<Integrador><Identificador><Valor>" + sessao + "</Valor></Identificador>"
         "<Componente Nome=\"VFP-e\"><Metodo Nome=\"" + metodo + "\"><Construtor><Parametros>" +
         Parametro("chaveAcessoValidador", chave) + "</Parametros></Construtor><Parametros>" + parametros +
         "</Parametros></Metodo></Componente></Integrador>";
}

TEnviarPagamento Pagamento(const std::string& chave) {
  TEnviarPagamento p;
  p.Identificador = 123;
  p.ChaveAcessoValidador = chave;
  p.ChaveRequisicao = "26359854-5698-1365-9856-965478231456";
  p.Estabelecimento = "10";
  p.SerialPOS = "ac8a3e7b";
  p.CNPJ = "10615281000141";
  p.IcmsBase = 1.5;
  p.ValorTotalVenda = 10.5;
  p.HabilitarMultiplosPagamentos = true;
  p.HabilitarControleAntiFraude = false;
  p.CodigoMoeda = "BRL";
  p.EmitirCupomNFCE = false;
  p.OrigemPagamento = "Mesa 1234";
  return p;
}

// The total of a payment goes as a two-decimal number, except for the one validator key that
// takes plain decimal text with a comma.
TEST(VFPe, EnviarPagamentoCommandAndTheTextTotalOfItsSpecialKey) {
  struct {
    std::string chave;
    std::string total;
  } casos[] = {{"25CFE38D-3B92-46C0-91CA-CFF751A82D3D", "10.50"},
               {std::string(kChaveValidadorTotalComoTexto), "10,5"}};
  for (const auto& c : casos) {
    const std::string esperado = Comando(
        "123", "EnviarPagamento", c.chave,
        Parametro("ChaveRequisicao", "26359854-5698-1365-9856-965478231456") + Parametro("Estabelecimento", "10") +
            Parametro("SerialPos", "ac8a3e7b") + Parametro("Cnpj", "10615281000141") +
            Parametro("IcmsBase", "1.50") + Parametro("ValorTotalVenda", c.total) +
            Parametro("HabilitarMultiplosPagamentos", "true") + Parametro("HabilitarControleAntiFraude", "false") +
            Parametro("CodigoMoeda", "BRL") + Parametro("EmitirCupomNFCE", "false") +
            Parametro("OrigemPagamento", "Mesa 1234"));
    EXPECT_EQ(Pagamento(c.chave).AsXMLString(), esperado) << c.chave;
  }
}

TEST(VFPe, TheOtherThreeRequestsWriteTheirParametersInOrder) {
  TStatusPagamento s;
  s.Identificador = 7;
  s.ChaveAcessoValidador = "K";
  s.CodigoAutorizacao = "20551";
  s.Bin = "123456";
  s.DonoCartao = "TESTE";
  s.DataExpiracao = "01/01";
  s.InstituicaoFinanceira = "STONE";
  s.Parcelas = 1;
  s.CodigoPagamento = "12846";
  s.ValorPagamento = 10;
  s.IDFila = 1674068;
  s.Tipo = "1";
  s.UltimosQuatroDigitos = 1234;
  EXPECT_EQ(s.AsXMLString(),
            Comando("7", "EnviarStatusPagamento", "K",
                    Parametro("CodigoAutorizacao", "20551") + Parametro("Bin", "123456") +
                        Parametro("DonoCartao", "TESTE") + Parametro("DataExpiracao", "01/01") +
                        Parametro("InstituicaoFinanceira", "STONE") + Parametro("Parcelas", "1") +
                        Parametro("CodigoPagamento", "12846") + Parametro("ValorPagamento", "10.00") +
                        Parametro("idFila", "1674068") + Parametro("Tipo", "1") +
                        Parametro("UltimosQuatroDigitos", "1234")));

  TVerificarStatusValidador v;
  v.Identificador = 8;
  v.ChaveAcessoValidador = "K";
  v.IDFila = 55;
  v.CNPJ = "10615281000141";
  EXPECT_EQ(v.AsXMLString(), Comando("8", "VerificarStatusValidador", "K",
                                     Parametro("idFila", "55") + Parametro("cnpj", "10615281000141")));

  TRespostaFiscal r;
  r.Identificador = 9;
  r.ChaveAcessoValidador = "K";
  r.IDFila = 55;
  r.ChaveAcesso = "CFe35170408723218000186599000113100000279731880";
  r.Nsu = "1674068";
  r.NumerodeAprovacao = "1234";
  r.Bandeira = "VISA";
  r.Adquirente = "STONE";
  r.CNPJ = "10615281000141";
  r.ImpressaoFiscal = "<![CDATA[x]]>";
  r.NumeroDocumento = "1674068";
  EXPECT_EQ(r.AsXMLString(),
            Comando("9", "RespostaFiscal", "K",
                    Parametro("idFila", "55") +
                        Parametro("ChaveAcesso", "CFe35170408723218000186599000113100000279731880") +
                        Parametro("Nsu", "1674068") + Parametro("NumerodeAprovacao", "1234") +
                        Parametro("Bandeira", "VISA") + Parametro("Adquirente", "STONE") +
                        Parametro("CNPJ", "10615281000141") +
                        Parametro("ImpressaoFiscal", "&lt;![CDATA[x]]&gt;") +
                        Parametro("NumeroDocumento", "1674068")));
}

TEST(VFPe, GerarXmlReportsAFieldBeyondItsLimit) {
  TEnviarPagamento p = Pagamento("K");
  TEnviarPagamentoW w(p);
  EXPECT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.Text();
  p.OrigemPagamento = std::string(100, 'x');
  EXPECT_FALSE(w.GerarXml());
  EXPECT_EQ(w.Gerador.ListaDeAlertas.Count(), 1);
}

TEST(VFPe, ClearOfAPaymentKeepsFlagsCurrencyAndOrigin) {
  TEnviarPagamento p = Pagamento("K");
  p.Clear();
  EXPECT_EQ(p.Identificador, 0);
  EXPECT_EQ(p.ChaveAcessoValidador, "");
  EXPECT_EQ(p.CNPJ, "");
  EXPECT_EQ(p.ValorTotalVenda, 0);
  EXPECT_TRUE(p.HabilitarMultiplosPagamentos);
  EXPECT_EQ(p.CodigoMoeda, "BRL");
  EXPECT_EQ(p.OrigemPagamento, "Mesa 1234");
}

TEST(VFPe, APaymentRequestIsReadFromItsFields) {
  TEnviarPagamento p;
  p.CodigoMoeda = "BRL";
  p.SetAsXMLString(
      "<x><identificador>45</identificador><chaveAcessoValidador>K</chaveAcessoValidador>"
      "<chaveRequisicao>R</chaveRequisicao><Estabelecimento>10</Estabelecimento><CNPJ>1</CNPJ>"
      "<SerialPOS>S</SerialPOS><IcmsBase>1.25</IcmsBase><ValorTotalVenda>99.90</ValorTotalVenda></x>");
  EXPECT_EQ(p.Identificador, 45);
  EXPECT_EQ(p.ChaveAcessoValidador, "K");
  EXPECT_EQ(p.ChaveRequisicao, "R");
  EXPECT_EQ(p.Estabelecimento, "10");
  EXPECT_EQ(p.CNPJ, "1");
  EXPECT_EQ(p.SerialPOS, "S");
  EXPECT_DOUBLE_EQ(p.IcmsBase, 1.25);
  EXPECT_DOUBLE_EQ(p.ValorTotalVenda, 99.9);
  EXPECT_EQ(p.CodigoMoeda, "BRL");

  TEnviarPagamentoR r(p);
  r.Leitor.Arquivo = "<identificador>4x</identificador>";
  EXPECT_FALSE(r.LerXml());
}

const char* kParteDoIntegrador =
    "<Integrador><Identificador><Valor>4321</Valor></Identificador>"
    "<IntegradorResposta><Codigo>AP</Codigo><Valor>Integrador</Valor></IntegradorResposta>";

TEST(VFPe, AnswersReadTheirFieldsAndTheIntegratorPart) {
  const std::string pagamento = std::string(kParteDoIntegrador) +
                                "<Resposta><IDPagamento>2042</IDPagamento><Mensagem>Pagamento recebido</Mensagem>"
                                "<StatusPagamento>Enviado</StatusPagamento><retorno>ok</retorno></Resposta>"
                                "</Integrador>";
  TRespostaPagamento rp;
  rp.SetXML(pagamento);
  EXPECT_EQ(rp.XML(), pagamento);
  EXPECT_EQ(rp.IDPagamento, 2042);
  EXPECT_EQ(rp.Mensagem, "Pagamento recebido");
  EXPECT_EQ(rp.StatusPagamento, "Enviado");
  EXPECT_EQ(rp.Retorno, "ok");
  EXPECT_EQ(rp.IntegradorResposta.Identificador, 4321);
  EXPECT_EQ(rp.IntegradorResposta.Codigo, "AP");
  EXPECT_EQ(rp.IntegradorResposta.Valor, "Integrador");

  TRespostaVerificarStatusValidador rv;
  rv.SetXML(std::string(kParteDoIntegrador) +
            "<Resposta><CodigoAutorizacao>20551</CodigoAutorizacao><Bin>123456</Bin><DonoCartao>TESTE</DonoCartao>"
            "<DataExpiracao>01/01</DataExpiracao><InstituicaoFinanceira>STONE</InstituicaoFinanceira>"
            "<Parcelas>2</Parcelas><UltimosQuatroDigitos>1234</UltimosQuatroDigitos>"
            "<CodigoPagamento>12846</CodigoPagamento><ValorPagamento>10.50</ValorPagamento><idFila>55</idFila>"
            "<Tipo>1</Tipo></Resposta></Integrador>");
  EXPECT_EQ(rv.CodigoAutorizacao, "20551");
  EXPECT_EQ(rv.Bin, "123456");
  EXPECT_EQ(rv.DonoCartao, "TESTE");
  EXPECT_EQ(rv.DataExpiracao, "01/01");
  EXPECT_EQ(rv.InstituicaoFinanceira, "STONE");
  EXPECT_EQ(rv.Parcelas, 2);
  EXPECT_EQ(rv.UltimosQuatroDigitos, 1234);
  EXPECT_EQ(rv.CodigoPagamento, "12846");
  EXPECT_DOUBLE_EQ(rv.ValorPagamento, 10.5);
  EXPECT_EQ(rv.IDFila, 55);
  EXPECT_EQ(rv.Tipo, "1");
  EXPECT_EQ(rv.IntegradorResposta.Identificador, 4321);

  // A new text clears what the previous one gave.
  rv.SetXML("<Integrador></Integrador>");
  EXPECT_EQ(rv.Bin, "");
  EXPECT_EQ(rv.IntegradorResposta.Identificador, 0);
}

// A status or fiscal answer that is plain text (no "retorno", no "Integrador") is kept whole.
TEST(VFPe, StatusAndFiscalAnswersTakePlainTextWhole) {
  struct {
    std::string xml;
    std::string valor;
    int32_t identificador;
  } casos[] = {
      {"Pagamento não encontrado", "Pagamento não encontrado", 0},
      {std::string(kParteDoIntegrador) + "<Resposta><retorno>7788</retorno></Resposta></Integrador>", "7788", 4321},
  };
  for (const auto& c : casos) {
    TRespostaStatusPagamento s;
    s.SetXML(c.xml);
    EXPECT_EQ(s.Retorno, c.valor) << c.xml;
    EXPECT_EQ(s.IntegradorResposta.Identificador, c.identificador) << c.xml;
    TRetornoRespostaFiscal f;
    f.SetAsXMLString(c.xml);
    EXPECT_EQ(f.IdRespostaFiscal, c.valor) << c.xml;
    EXPECT_EQ(f.IntegradorResposta.Identificador, c.identificador) << c.xml;
  }
}

TEST(VFPe, IntegratorPartLeavesMissingFieldsAsTheyWere) {
  TIntegradorResposta r;
  r.Codigo = "XX";
  r.LerResposta("<Integrador><Identificador><valor>12</valor></Identificador></Integrador>");
  EXPECT_EQ(r.Identificador, 12);
  EXPECT_EQ(r.Codigo, "XX");
  r.LerResposta("sem integrador");
  EXPECT_EQ(r.Identificador, 12);
}

}  // namespace
}  // namespace orvo::dfe
