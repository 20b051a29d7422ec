// boleto/retorno_ws_test.cpp — the web-service reply model, its code texts and the bar-pattern
// decoder.
#include "boleto/retorno_ws.h"

#include <gtest/gtest.h>

#include "boleto/banco_base.h"

namespace orvo::boleto {
namespace {

TEST(TextosDeCodigo, ReadIgnoringCaseWithFlag) {
  bool ok = false;
  EXPECT_EQ(TextoToOperacaoBoleto(ok, "consulta_boleto"), tpConsulta);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoToOperacaoBoleto(ok, "XYZ"), tpInclui);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoToOperacaoBoleto(ok, "Gera_Ticket"), tpTicket);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoToCodigoJurosBoleto(ok, "taxa_diaria"), cjTaxaDiaria);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoToCodigoNegativacaoBoleto(ok, "DEVOLVER"), cnNaoProtestar);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoToCodigoNegativacaoBoleto(ok, "PROTESTO"), cnNenhum);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoToTipoPagamentoBoleto(ok, "somente_valor_minimo"), tpSomente_Valor_Minimo);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoToAceiteBoleto(ok, "n"), atNao);
  EXPECT_TRUE(ok);
}

TEST(TextosDeCodigo, WriteEveryValue) {
  const struct {
    std::string obtido, esperado;
  } casos[] = {
      {OperacaoBoletoToTexto(tpConsultaDetalhe), "CONSULTA_BOLETO_DETALHE"},
      {OperacaoBoletoToTexto(tpCancelar), "CANCELAR_BOLETO"},
      {CodigoJurosBoletoToTexto(cjIsento), "ISENTO"},
      {TipoPagamentoBoletoToTexto(tpAceita_Valores_entre_Minimo_Maximo), "ACEITA_VALORES_ENTRE_MINIMO_MAXIMO"},
      {AceiteBoletoToTexto(atSim), "S"},
      {MetodoHTTPBoletoToTexto(htPATCH), "PATCH"},
      {AmbienteWSBoletoToTexto(tawsSandBox), "SandBox"},
      {AmbienteWSBoletoToTexto(tawsProducao), "Produção"},
      {AmbienteWSBoletoToTexto(static_cast<TTipoAmbienteWS>(7)), ""},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
}

TEST(BarrasITF25, BlocksOfFiveAreDigitPairs) {
  const struct {
    const char *barras, *digitos;
  } casos[] = {
      {"<wwNnNwNWnn>", "3456"}, {"wwNnNab", "34"},      {"<nnWWnNnwwN>", "0001"}, {"nnWWnabc", "00"},
      {"wNnnW", "12"},          {"nWnWn", "99"},        {"", ""},                 {"<>", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(BarrasITF25ToDigitos(c.barras), c.digitos) << c.barras;
}

TEST(BarrasITF25, BadBlockIsNamedWithItsPosition) {
  const struct {
    const char *barras, *mensagem;
  } casos[] = {
      {"wwNnNWWWWW", "Bloco inválido encontrado: \"WWWWW\" na posição 2"},
      {"nnwwn", "Bloco inválido encontrado: \"nnwwn\" na posição 1"},
      {"<nnWWnnnWWnxxxxx>", "Bloco inválido encontrado: \"xxxxx\" na posição 3"},
  };
  for (const auto& c : casos) {
    try {
      BarrasITF25ToDigitos(c.barras);
      ADD_FAILURE() << c.barras;
    } catch (const EOrvoBoleto&) {
      ADD_FAILURE() << "a bad pattern is a general error, not a slip error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.mensagem);
    }
  }
}

TEST(RetornoWS, AssignKeepsHeldRejectionsAndAppendsCopies) {
  TOrvoBoletoRetornoWS destino, origem;
  destino.CriarRejeicaoLista()->Campo = "antiga";
  for (const char* campo : {"valor", "vencimento"}) {
    TOrvoBoletoRejeicao* r = origem.CriarRejeicaoLista();
    r->Campo = campo;
    r->Valor = std::string("v-") + campo;
    r->Codigo = "E1";
  }
  origem.CodRetorno = "400";
  origem.HTTPResultCode = 400;
  origem.JSON = "{}";
  origem.JSONEnvio = "{\"enviado\":1}";
  origem.indicadorContinuidade = true;
  origem.proximoIndice = 7;
  origem.DadosRet().TituloRet().NossoNumero = "123";
  origem.DadosRet().TituloRet().ValorTarifa = 2.5;
  origem.DadosRet().TituloRet().Mensagem().Add("linha");
  origem.DadosRet().TituloRet().Sacado().NomeSacado = "Fulano";
  origem.DadosRet().IDBoleto().LinhaDig = "2379";

  destino.Assign(origem);
  ASSERT_EQ(destino.ListaRejeicao().Count(), 3);
  EXPECT_EQ(destino.ListaRejeicao().GetObject(0)->Campo, "antiga");
  EXPECT_EQ(destino.ListaRejeicao().GetObject(1)->Campo, "valor");
  EXPECT_EQ(destino.ListaRejeicao().GetObject(1)->Valor, "v-valor");
  EXPECT_EQ(destino.ListaRejeicao().GetObject(2)->Campo, "vencimento");
  EXPECT_EQ(destino.ListaRejeicao().GetObject(2)->Codigo, "E1");
  EXPECT_EQ(destino.CodRetorno, "400");
  EXPECT_EQ(destino.HTTPResultCode, 400);
  EXPECT_TRUE(destino.indicadorContinuidade);
  EXPECT_EQ(destino.proximoIndice, 7);
  EXPECT_EQ(destino.JSONEnvio, "") << "the request sent is not the receiver's";
  EXPECT_EQ(destino.DadosRet().TituloRet().NossoNumero, "123");
  EXPECT_EQ(destino.DadosRet().TituloRet().ValorTarifa, 2.5);
  EXPECT_EQ(destino.DadosRet().TituloRet().Mensagem().Text(), origem.DadosRet().TituloRet().Mensagem().Text());
  EXPECT_EQ(destino.DadosRet().TituloRet().Sacado().NomeSacado, "Fulano");
  EXPECT_EQ(destino.DadosRet().IDBoleto().LinhaDig, "2379");
  EXPECT_EQ(origem.ListaRejeicao().Count(), 2) << "the source is untouched";
}

TEST(RetornoWS, EmptyBranchAndAccountKeepTheHeldOnes) {
  TOrvoBoletoHeader destino, origem;
  destino.SetAgencia("1234");
  destino.SetContaCorrente("99999");
  origem.Usuario = "api";
  destino.Assign(origem);
  EXPECT_EQ(destino.Agencia(), "1234");
  EXPECT_EQ(destino.ContaCorrente(), "99999");
  EXPECT_EQ(destino.Usuario, "api");
  origem.SetAgencia("4321");
  destino.Assign(origem);
  EXPECT_EQ(destino.Agencia(), "4321");
  destino.SetAgencia("");
  EXPECT_EQ(destino.Agencia(), "4321");
}

TEST(RetornoWS, ListIndexOutsideRaises) {
  TOrvoBoletoRetornoWS retorno;
  EXPECT_THROW(retorno.ListaRejeicao().GetObject(0), std::out_of_range);
  retorno.CriarRejeicaoLista();
  EXPECT_NO_THROW(retorno.ListaRejeicao().GetObject(0));
  EXPECT_THROW(retorno.ListaRejeicao().GetObject(-1), std::out_of_range);
}

}  // namespace
}  // namespace orvo::boleto
