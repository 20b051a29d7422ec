// boleto/ocorrencias_test.cpp — the occurrence table and the remittance and return lists.
#include "boleto/ocorrencias.h"

#include <gtest/gtest.h>

#include <set>

#include "boleto/boleto.h"

namespace orvo::boleto {
namespace {

// The description a name gets by the word rule: "to" dropped, a blank before each capital that
// follows a small letter or a digit, or that follows a capital and comes before a small letter.
std::string PalavrasDoNome(const std::string& nome) {
  const std::string s = nome.substr(2);
  std::string texto;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto maiuscula = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto minuscula = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    if (i > 0 && maiuscula(s[i])) {
      const char antes = s[i - 1];
      const char depois = i + 1 < s.size() ? s[i + 1] : '\0';
      if (minuscula(antes) || digito(antes) || (maiuscula(antes) && minuscula(depois))) texto += ' ';
    }
    texto += s[i];
  }
  return texto;
}

TEST(Ocorrencias, ListsHoldEveryRemittanceAndReturnValueInOrder) {
  TOrvoBoleto boleto;
  const TOrvoOcorrenciasRemessa remessa = boleto.GetOcorrenciasRemessa();
  const TOrvoOcorrenciasRetorno retorno = boleto.GetOcorrenciasRetorno();
  ASSERT_EQ(remessa.size(), 91u);
  ASSERT_EQ(retorno.size(), 254u);
  EXPECT_EQ(remessa.front().Tipo, toRemessaRegistrar);
  EXPECT_EQ(remessa.front().Descricao, "Remessa Registrar");
  EXPECT_EQ(remessa.back().Tipo, toRemessaHibrido);
  EXPECT_EQ(remessa.back().Descricao, "Remessa Boleto Hibrido");
  EXPECT_EQ(retorno.front().Tipo, toRetornoAbatimentoCancelado);
  EXPECT_EQ(retorno.front().Descricao, "Retorno Abatimento Cancelado");
  EXPECT_EQ(retorno.back().Tipo, toRetornoConfirmacaoInstrucaoAnuencia);
  // ordinals: remittances 0 to 90, returns 91 to 345 without 302 ("no occurrence")
  for (std::size_t i = 0; i < remessa.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(remessa[i].Tipo), i);
  std::set<int> ordinais;
  for (const auto& r : retorno) ordinais.insert(static_cast<int>(r.Tipo));
  EXPECT_EQ(ordinais.size(), 254u);
  EXPECT_EQ(*ordinais.begin(), 91);
  EXPECT_EQ(*ordinais.rbegin(), 345);
  EXPECT_EQ(ordinais.count(302), 0u);
  EXPECT_EQ(NomeTipoOcorrencia(static_cast<TOrvoTipoOcorrencia>(302)), "toTipoOcorrenciaNenhum");
}

TEST(Ocorrencias, DescriptionsFollowTheWordRuleExceptTheBanksOwnTexts) {
  const struct {
    TOrvoTipoOcorrencia tipo;
    const char* descricao;
  } proprias[] = {
      {toRemessaTransfCessaoCreditoIDProd10, "Remessa Transf Cessao Credito ID Prod10"},
      {toTipoOcorrenciaNenhum, "Tipo Ocorrencia Nenhum"},
      {toRetornoExclusaoNegativacaoRejeitada, "Retorno Exlusão de Negativação Rejeitada"},
      {toRemessaAlterarSeuNumero, "Remessa Alterar SeuNumero"},
      {toRemessaAlterarContratoCobran, "Remessa Contrato de Cobrança"},
      {toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica,
       "Retorno Tarifa Por Boleto Ate 03 Envio Cobranca Ativa Eletronica"},
      {toRetornoConfirmacaoInstrucaoAnuencia, "Retorno Confirmação Instrução Anuência"},
  };
  for (const auto& c : proprias) EXPECT_EQ(DescricaoTipoOcorrencia(c.tipo), c.descricao);

  // Every other value reads as its name split into words; the banks' own texts are exactly 86.
  int proprios = 0;
  for (const auto& linha : TabelaTiposOcorrencia().Linhas())
    if (linha.descricao != PalavrasDoNome(std::string(linha.codigo))) ++proprios;
  EXPECT_EQ(proprios, 86);
}

TEST(Ocorrencias, NamesReadBothWays) {
  const auto& tabela = TabelaTiposOcorrencia();
  EXPECT_EQ(tabela.Valor("toRetornoLiquidado"), toRetornoLiquidado);
  EXPECT_EQ(NomeTipoOcorrencia(toRetornoLiquidado), "toRetornoLiquidado");
  bool ok = true;
  EXPECT_EQ(tabela.Valor(ok, "toNadaDisso"), toRemessaRegistrar);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace orvo::boleto
