// boleto/bancos/banco_uniprime_tabelas.cpp — Uniprime: the occurrence codes of the return files (a
// CNAB 400 table, a CNAB 240 table and the codes both share; the table follows the remittance
// layout chosen), the remittance movement codes, and the texts of the reasons that come with an
// occurrence. The layouts that use Uniprime's files under another number read the same tables.
#include <string>

#include "boleto/bancos/banco_uniprime.h"
#include "boleto/bancos/codigos_familia_bradesco.h"
#include "boleto/bancos/motivos_familia_bradesco.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

constexpr auto kOcorrencias400Uniprime = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções da Agência"},
    {toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {toRetornoTituloPagoEmCheque, "16", "16-Titulo Pago em Cheque - Vinculado"},
    {toRetornoAcertoDepositaria, "18", "18-Acerto de Depositária"},
    {toRetornoAcertoControleParticipante, "21", "21-Acerto do Controle do Participante"},
    {toRetornoTituloPagamentoCancelado, "22", "22-Titulo com Pagamento Cancelado"},
    {toRetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada Rejeitada por CEP Irregular"},
    {toRetornoProtestoImediatoFalencia, "25", "25-Confirmação Recebimento Instrução de Protesto Falimentar"},
    {toRetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {toRetornoComandoRecusado, "32", "32-Instrução Rejeitada"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "33", "33-Confirmação Pedido Alteração Outros Dados"},
    {toRetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
    {toRetornoEstornoPagamento, "40", "40-Estorno de Pagamento"},
    {toRetornoTituloSustadoJudicialmente, "55", "55-Sustado Judicial"},
    {toRetornoAcertoDadosRateioCredito, "68", "68-Acerto dos Dados do Rateio de Crédito"},
    {toRetornoCancelamentoDadosRateio, "69", "69-Cancelamento dos Dados do Rateio"},
    {toRetornoConfirmacaoPedidoExclNegativacao, "74", "74-Confirmação Pedido de Exclusão de Negatativação"},
});

// 46 before the shared 20: a protest stay confirmed is written back as 46 in CNAB 240.
constexpr auto kOcorrencias240Uniprime = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira/Entrada"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05-Transferência de Carteira/Baixa"},
    {toRetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {toRetornoBaixadoFrancoPagamento, "15", "15-Franco de Pagamento"},
    {toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório e Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {toRetornoComandoRecusado, "26", "26-Instrução Rejeitada"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {toRetornoAcertoDadosRateioCredito, "33", "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {toRetornoCancelamentoDadosRateio, "34", "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {toRetornoConfirmacaoEmailSMS, "36", "36-Confirmação de Envio de E-mail/SMS"},
    {toRetornoEmailSMSRejeitado, "37", "37-Envio de E-mail/SMS Rejeitado"},
    {toRetornoAlterarPrazoLimiteRecebimento, "38", "38-Confirmação de Alteração do Prazo Limite de Recebimento"},
    {toRetornoDispensarPrazoLimiteRecebimento, "39", "39-Confirmação de Dispensa de Prazo Limite de Recebimento"},
    {toRetornoAlteracaoSeuNumero, "40", "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"},
    {toRetornoAcertoControleParticipante, "41", "41-Confirmação da Alteração do Número Controle do Participante"},
    {toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42", "42-Confirmação da Alteração dos Dados do Pagador"},
    {toRetornoAlterarSacadorAvalista, "43", "43-Confirmação da Alteração dos Dados do Sacador/Avalista"},
    {toRetornoChequeDevolvido, "44", "44-Título Pago com Cheque Devolvido"},
    {toRetornoChequeCompensado, "45", "45-Título Pago com Cheque Compensado"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "46", "46-Instrução para Cancelar Protesto Confirmada"},
    {toRetornoProtestoImediatoFalencia, "47", "47-Instrução para Protesto para Fins Falimentares Confirmada"},
    {toRemessaTransferenciaCarteira, "48",
     "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"},
    {toRetornoTipoCobrancaAlterado, "49", "49-Alteração de Contrato de Cobrança"},
    {toRetornoChequePendenteCompensacao, "50", "50-Título Pago com Cheque Pendente de Liquidação"},
    {toRetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido pelo Pagador"},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA não Reconhecido pelo Pagador"},
    {toRetornoTituloDDARecusadoCIP, "53", "53-Título DDA recusado pela CIP"},
    {toRetornoBaixaTituloNegativadoSemProtesto, "54", "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"},
});

constexpr auto kOcorrenciasComunsUniprime = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoLiquidado, "06", "06-Liquidação Normal"},
    {toRetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
    {toRetornoTituloEmSer, "11", "11-Em Ser - Arquivo de Títulos Pendentes"},
    {toRetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {toRetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após baixa ou Título não registrado"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {toRetornoEncaminhadoACartorio, "23", "23-Entrada do Título em Cartório"},
    {toRetornoDebitoTarifas, "28", "28-Débito de tarifas/custas"},
    {toRetornoOcorrenciasDoSacado, "29", "29-Ocorrências do Pagador"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Outros Dados Rejeitados"},
    {toRetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
    {toRetornoConfirmacaoRecebPedidoNegativacao, "73", "73-Confirmação Recebimento Pedido de Negativação"},
});

// ---- reasons ----------------------------------------------------------------------------------

// the bank's own row besides the family's list
constexpr TMotivoBanco kBaixaRejeitadaUniprime[] = {
    {42, "42-Codigo para baixa/devolucao invalido"},
};

// the bank's own rows besides the family's list
constexpr TMotivoBanco kComandoRecusadoUniprime[] = {
    {28, "28-Código de desconto inválido"},
};

// The tariff codes whose wording the bank publishes here; the others get the general text.
// the bank's own rows besides the family's list
constexpr TMotivoBanco kDebitoTarifasUniprime[] = {
    {13, "13-Tarifa titulo pago no Uniprime"},
    {52, "52-Cobrado baixa manual"},
    {110, "110-Tarifa reg/pagto Uniprime"},
};

// An occurrence's reasons: the bank's own rows, then the family's list they complete.
struct GrupoMotivosUniprime {
  TOrvoTipoOcorrencia tipos[2];
  int quantos_tipos;
  std::span<const TMotivoBanco> proprios;
  std::span<const TMotivoBanco> familia;
};

constexpr GrupoMotivosUniprime grupo_uniprime(std::initializer_list<TOrvoTipoOcorrencia> tipos,
                                              std::span<const TMotivoBanco> proprios,
                                              std::span<const TMotivoBanco> familia = {}) {
  GrupoMotivosUniprime g{{}, 0, proprios, familia};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

const GrupoMotivosUniprime kGruposMotivosUniprime[] = {
    grupo_uniprime({toRetornoBaixadoInstAgencia}, familia_bradesco::kBaixadoInstAgencia),
    grupo_uniprime({toRetornoBaixadoViaArquivo}, familia_bradesco::kBaixadoViaArquivo),
    grupo_uniprime({toRetornoDesagendamentoDebitoAutomatico}, familia_bradesco::kDesagendamento),
    grupo_uniprime({toRetornoEntradaRejeitaCEPIrregular}, familia_bradesco::kCepIrregular),
    grupo_uniprime({toRetornoLiquidado}, familia_bradesco::kLiquidado),
    grupo_uniprime({toRetornoLiquidadoAposBaixaOuNaoRegistro, toRetornoLiquidadoEmCartorio}, familia_bradesco::kPagoDinheiroOuCheque),
    grupo_uniprime({toRetornoOcorrenciasDoSacado}, familia_bradesco::kOcorrenciasDoSacado),
    grupo_uniprime({toRetornoAlteracaoOutrosDadosRejeitada}, familia_bradesco::kOutrosDadosRejeitados),
    grupo_uniprime({toRetornoBaixaRejeitada}, kBaixaRejeitadaUniprime, familia_bradesco::kBaixaRejeitada),
    grupo_uniprime({toRetornoComandoRecusado}, kComandoRecusadoUniprime, familia_bradesco::kComandoRecusado),
    grupo_uniprime({toRetornoRegistroConfirmado}, familia_bradesco::kRegistroConfirmado),
    grupo_uniprime({toRetornoRegistroRecusado}, familia_bradesco::kRegistroRecusado),
    grupo_uniprime({toRetornoDebitoTarifas}, kDebitoTarifasUniprime, familia_bradesco::kDebitoTarifas),
};

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoUniprime::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kOcorrencias240Uniprime, kOcorrenciasComunsUniprime, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kOcorrencias400Uniprime, kOcorrenciasComunsUniprime, CodOcorrencia);
}

std::string TOrvoBancoUniprime::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrencias240Uniprime, kOcorrenciasComunsUniprime, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrencias400Uniprime, kOcorrenciasComunsUniprime, TipoOcorrencia);
}

std::string TOrvoBancoUniprime::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrencias240Uniprime, kOcorrenciasComunsUniprime, codigo)
             : DescricaoDoCodigoOcorrencia(kOcorrencias400Uniprime, kOcorrenciasComunsUniprime, codigo);
}

TOrvoTipoOcorrencia TOrvoBancoUniprime::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(familia_bradesco::kMovimentosLidos, CodOcorrencia);
}

std::string TOrvoBancoUniprime::MovimentoRemessa400(TOrvoTitulo& ATitulo) {
  return CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos400, ATitulo.OcorrenciaOriginal().Tipo);
}

// A code its group does not list, or of a value without a group, is shown with its number (at
// least two digits, never cut) and the general text.
std::string TOrvoBancoUniprime::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (const GrupoMotivosUniprime* g = GrupoDoTipoOcorrencia(kGruposMotivosUniprime, TipoOcorrencia))
    if (const char* texto = MotivoDaFamilia(g->proprios, g->familia, CodMotivo)) return foundation::TextoNativo(texto);
  const std::string codigo = std::to_string(CodMotivo);
  return foundation::TextoNativo((codigo.size() < 2 ? "0" + codigo : codigo) + " - Outros Motivos");
}

}  // namespace orvo::boleto
