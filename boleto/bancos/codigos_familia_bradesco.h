// boleto/bancos/codigos_familia_bradesco.h — the movement codes the remittances of the Bradesco
// family's layouts share (Bradesco, and the banks that write its files: BMP Money Plus, Bocom BBM,
// Rendimento, Sisprime, Uniprime, Unicred RS), each table once: the code a detail writes for the
// title's occurrence and the value a code of a remittance reads back as.
#pragma once
#include "boleto/boleto_conversao.h"
#include "boleto/ocorrencias.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"

namespace orvo::boleto::familia_bradesco {

// The movement code of a CNAB 400 detail ("01", register, for an occurrence not listed).
inline constexpr auto kMovimentos400 = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {toRemessaCancelarInstrucaoProtesto, "19"},
    {toRemessaAlterarNumeroControle, "08"},
    {toRemessaOutrasOcorrencias, "31"},
    {toRemessaAlterarControleParticipante, "07"},
    {toRemessaTransferenciaCarteira, "23"},
    {toRemessaDevTransferenciaCarteira, "24"},
    {toRemessaProtestoFinsFalimentares, "03"},
    {toRemessaAlterarValorTitulo, "20"},
}); });

// The movement code of a CNAB 240 segment ("01", register, for an occurrence not listed).
inline constexpr auto kMovimentos240 = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaConcederDesconto, "07"},
    {toRemessaCancelarDesconto, "08"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {toRemessaCancelarInstrucaoProtesto, "11"},
    {toRemessaDispensarJuros, "13"},
    {toRemessaAlterarNomeEnderecoSacado, "31"},
    {toRemessaDispensarMulta, "15"},
    {toRemessaNegativacaoSemProtesto, "45"},
    {toRemessaBaixaTituloNegativadoSemProtesto, "46"},
}); });

// The value a movement code of a remittance reads back as (register for a code not listed).
inline constexpr auto kMovimentosLidos = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaProtestoFinsFalimentares, "03"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaAlterarControleParticipante, "07"},
    {toRemessaAlterarNumeroControle, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {toRemessaCancelarInstrucaoProtesto, "19"},
    {toRemessaTransfCessaoCreditoIDProd10, "22"},
    {toRemessaTransferenciaCarteira, "23"},
    {toRemessaDevTransferenciaCarteira, "24"},
    {toRemessaOutrasOcorrencias, "31"},
    {toRemessaAcertarRateioCredito, "68"},
    {toRemessaCancelarRateioCredito, "69"},
}); });

}  // namespace orvo::boleto::familia_bradesco
