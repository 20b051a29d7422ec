// boleto/bancos/tabelas_sisprime_test.cpp — the code tables of Sisprime's language: every list
// holds the rows the bank publishes, the occurrence columns of both layouts both ways, the
// remittance codes read back, and the reason texts with each bank's own wording.
#include "boleto/bancos/tabelas_sisprime.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace orvo::boleto {
namespace {

TEST(TabelasSisprime, EveryListHoldsThePublishedRows) {
  const struct {
    const char* lista;
    std::size_t linhas;
    std::size_t esperadas;
  } casos[] = {
      {"ocorrências CNAB 400", kOcorrencias400Sisprime.Linhas().size(), 34},
      {"ocorrências CNAB 240", kOcorrencias240Sisprime.Linhas().size(), 47},
      {"instruções de remessa", kMovimentosLidosSisprime.Linhas().size(), 16},
      {"outros dados rejeitados (os da família Bradesco)", std::size(familia_bradesco::kOutrosDadosRejeitados), 34},
      {"baixado conforme a agência (o da família)", std::size(familia_bradesco::kBaixadoInstAgencia), 5},
      {"baixado via arquivo (o da família)", std::size(familia_bradesco::kBaixadoViaArquivo), 2},
      {"baixa rejeitada (a da família)", std::size(familia_bradesco::kBaixaRejeitada), 10},
      {"instrução rejeitada (além dos 36 da família Bradesco)", kMotivosComandoRecusadoSisprime.Linhas().size(), 1},
      {"instrução rejeitada da família Bradesco", std::size(familia_bradesco::kComandoRecusado), 36},
      {"tarifas (sem o 13 de cada banco, além das 11 da família)", kMotivosDebitoTarifasSisprime.Linhas().size(), 91},
      {"tarifas da família Bradesco", std::size(familia_bradesco::kDebitoTarifas), 11},
      {"desagendamento do débito (o da família)", std::size(familia_bradesco::kDesagendamento), 4},
      {"CEP irregular (o da família)", std::size(familia_bradesco::kCepIrregular), 1},
      {"liquidação (a da família)", std::size(familia_bradesco::kLiquidado), 3},
      {"liquidação após baixa e em cartório (a da família)", std::size(familia_bradesco::kPagoDinheiroOuCheque), 2},
      {"ocorrências do pagador (as da família)", std::size(familia_bradesco::kOcorrenciasDoSacado), 2},
      {"entrada confirmada (sem 27 e 76: os da família Bradesco)", std::size(familia_bradesco::kRegistroConfirmado), 28},
      {"entrada rejeitada (os da família Bradesco, o 45 dela)", std::size(familia_bradesco::kRegistroRecusado), 34},
      {"próprios do Sisprime", kMotivosPropriosSisprime.Linhas().size(), 3},
      {"próprios do BMP Money Plus (o 45 é o da família)", kMotivosPropriosMoneyPlus.Linhas().size(), 2},
      {"próprios do Sulcredi (o 45 é o da família)", kMotivosPropriosSulcredi.Linhas().size(), 1},
  };
  for (const auto& c : casos) EXPECT_EQ(c.linhas, c.esperadas) << c.lista;
}

TEST(TabelasSisprime, OccurrencesReadAndWrittenInTheLayoutsColumn) {
  const TTabelasSisprime tabelas(TBancoTabelasSisprime::Sisprime);
  const struct {
    TOrvoLayoutRemessa layout;
    int codigo;
    TOrvoTipoOcorrencia tipo;
    const char* volta;
    const char* descricao;
  } casos[] = {
      {c400, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
      {c240, 2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
      {c400, 15, toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
      {c240, 15, toRetornoBaixadoFrancoPagamento, "15", "15-Franco de Pagamento"},
      {c400, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "20",
       "20-Confirmação Recebimento Instrução Sustação de Protesto"},
      // two rows confirm a protest stay in CNAB 240: the value is written back as the later one
      {c240, 20, toRetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
      {c240, 46, toRetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
      {c400, 24, toRetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada Rejeitada por CEP Irregular"},
      {c240, 24, toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
      {c400, 34, toRetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
      {c240, 48, toRemessaTransferenciaCarteira, "48",
       "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
      {c400, 74, toRetornoConfirmacaoPedidoExclNegativacao, "74", "74-Confirmação Pedido de Exclusão de Negatativação"},
      // a code the column leaves empty, or no row at all: other occurrences, written back as 02
      {c400, 4, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
      {c240, 10, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
      {c400, 31, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
      {c240, 56, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
      {c400, 99, toRetornoOutrasOcorrencias, "02", "02-Entrada Confirmada"},
  };
  for (const auto& c : casos) {
    const char* layout = c.layout == c240 ? " (240)" : " (400)";
    EXPECT_EQ(tabelas.CodOcorrenciaToTipo(c.layout, c.codigo), c.tipo) << c.codigo << layout;
    EXPECT_EQ(tabelas.TipoOcorrenciaToCod(c.layout, c.tipo), c.volta) << c.codigo << layout;
    EXPECT_EQ(tabelas.TipoOcorrenciaToDescricao(c.layout, c.tipo), c.descricao) << c.codigo << layout;
  }
  // a value of one column only is written as 02 in the other
  EXPECT_EQ(tabelas.TipoOcorrenciaToCod(c240, toRetornoLiquidadoEmCartorio), "02");
  EXPECT_EQ(tabelas.TipoOcorrenciaToDescricao(c240, toRetornoLiquidadoEmCartorio), "02-Entrada Confirmada");
  EXPECT_EQ(tabelas.TipoOcorrenciaToCod(c400, toRetornoTransferenciaCarteiraEntrada), "02");
}

TEST(TabelasSisprime, RemittanceCodesReadBack) {
  const TTabelasSisprime tabelas(TBancoTabelasSisprime::MoneyPlus);
  const struct {
    int codigo;
    TOrvoTipoOcorrencia tipo;
  } casos[] = {{1, toRemessaRegistrar},
               {2, toRemessaBaixar},
               {3, toRemessaProtestoFinsFalimentares},
               {10, toRemessaRegistrar},
               {19, toRemessaCancelarInstrucaoProtesto},
               {20, toRemessaRegistrar},
               {22, toRemessaTransfCessaoCreditoIDProd10},
               {69, toRemessaCancelarRateioCredito},
               {70, toRemessaRegistrar}};
  for (const auto& c : casos) EXPECT_EQ(tabelas.CodOcorrenciaToTipoRemessa(c.codigo), c.tipo) << c.codigo;
}

TEST(TabelasSisprime, ReasonTextsWithEachBanksOwnRows) {
  const TTabelasSisprime sisprime(TBancoTabelasSisprime::Sisprime);
  const TTabelasSisprime bmp(TBancoTabelasSisprime::MoneyPlus);
  const TTabelasSisprime sulcredi(TBancoTabelasSisprime::Sulcredi);
  const struct {
    TOrvoTipoOcorrencia tipo;
    int codigo;
    const char* sisprime;
    const char* bmp;
    const char* sulcredi;
  } casos[] = {
      {toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no banco cedente", "13-Tarifa titulo pago no Bradesco",
       "13-Tarifa titulo pago no Bradesco"},
      {toRetornoRegistroConfirmado, 27, "27-Valor/taxa de juros mora inválido", "27 - Outros Motivos",
       "27 - Outros Motivos"},
      {toRetornoRegistroConfirmado, 76, "76 - Outros Motivos",
       "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as "
       "empresas cadastradas nessa condição",
       "76 - Outros Motivos"},
      {toRetornoRegistroRecusado, 45, "Nome do pagador nao informado", "Nome cedente nao informado",
       "Nome cedente nao informado"},
      // the shared rows, as they stand: no code before some texts, an equals sign, 77 read as "70-"
      {toRetornoLiquidado, 0, "00-Titulo pago com dinheiro", "00-Titulo pago com dinheiro",
       "00-Titulo pago com dinheiro"},
      {toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido", "Agencia\\Conta\\Digito invalido",
       "Agencia\\Conta\\Digito invalido"},
      {toRetornoComandoRecusado, 7, "07-Agência/Conta/dígito inválidos", "07-Agência/Conta/dígito inválidos",
       "07-Agência/Conta/dígito inválidos"},
      {toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência",
       "94-Título Penhorado – Instrução Não Liberada pela Agência",
       "94-Título Penhorado – Instrução Não Liberada pela Agência"},
      {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente", "10=Baixa comandada pelo cliente",
       "10=Baixa comandada pelo cliente"},
      {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira",
       "70-Transferencia para desconto nao permitido para a carteira",
       "70-Transferencia para desconto nao permitido para a carteira"},
      {toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento",
       "116-Sacado aceita/reconhece o faturamento", "116-Sacado aceita/reconhece o faturamento"},
      {toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Bradesco Expresso", "110-Tarifa reg/pagto Bradesco Expresso",
       "110-Tarifa reg/pagto Bradesco Expresso"},
      // not listed: the code in two digits, a longer one cut to its first two
      {toRetornoRegistroRecusado, 0, "00 - Outros Motivos", "00 - Outros Motivos", "00 - Outros Motivos"},
      {toRetornoLiquidado, 5, "05 - Outros Motivos", "05 - Outros Motivos", "05 - Outros Motivos"},
      {toRetornoLiquidado, 123, "12 - Outros Motivos", "12 - Outros Motivos", "12 - Outros Motivos"},
      {toRetornoVencimentoAlterado, 99, "99 - Outros Motivos", "99 - Outros Motivos", "99 - Outros Motivos"},
      // the code of a reason is the one of its own value's list, never another value's
      {toRetornoLiquidadoEmCartorio, 42, "42 - Outros Motivos", "42 - Outros Motivos", "42 - Outros Motivos"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(sisprime.CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), c.sisprime) << c.codigo;
    EXPECT_EQ(bmp.CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), c.bmp) << c.codigo;
    EXPECT_EQ(sulcredi.CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), c.sulcredi) << c.codigo;
  }
}

}  // namespace
}  // namespace orvo::boleto
