// boleto/bancos/banco_sicoob_tabelas.cpp — Sicoob: the occurrence codes of the return files, the
// remittance movement codes read back, and the reasons of an occurrence (rejections, settlement
// and write-off channels, fees). Both layouts share them.
#include <string>

#include "boleto/bancos/banco_sicoob.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

// The codes read from a return file. Several codes read as the same value, and a value may be
// written back as another code (the table below).
constexpr auto kLeituraSicoob = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", ""},
    {toRetornoRegistroRecusado, "03", ""},
    {toRetornoTransferenciaCarteiraEntrada, "04", ""},
    {toRetornoTransferenciaCarteiraBaixa, "05", ""},
    {toRetornoLiquidado, "06", ""},
    {toRetornoRecebimentoInstrucaoConcederDesconto, "07", ""},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "08", ""},
    {toRetornoBaixaSimples, "09", ""},
    {toRetornoBaixaSolicitada, "10", ""},
    {toRetornoTituloEmSer, "11", ""},
    {toRetornoAbatimentoConcedido, "12", ""},
    {toRetornoAbatimentoCancelado, "13", ""},
    {toRetornoVencimentoAlterado, "14", ""},
    {toRetornoLiquidadoEmCartorio, "15", ""},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", ""},
    {toRetornoRecebimentoInstrucaoProtestar, "19", ""},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20", ""},
    {toRetornoRecebimentoInstrucaoProtestar, "21", ""},
    {toRetornoEncaminhadoACartorio, "23", ""},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24", ""},
    {toRetornoBaixaPorProtesto, "25", ""},
    {toRetornoInstrucaoRejeitada, "26", ""},
    {toRetornoDadosAlterados, "27", ""},
    {toRetornoDebitoTarifas, "28", ""},
    {toRetornoAlteracaoDadosRejeitados, "30", ""},
    {toRetornoAcertoDadosRateioCredito, "33", ""},
    {toRetornoEmailSMSRejeitado, "37", ""},
    {toRetornoAlterarPrazoLimiteRecebimento, "38", ""},
    {toRetornoDispensarPrazoLimiteRecebimento, "39", ""},
    {toRetornoRecebimentoInstrucaoAlterarTipoCobranca, "40", ""},
    {toRetornoRecebimentoInstrucaoAlterarTipoCobranca, "42", ""},
    {toRetornoRecebimentoInstrucaoAlterarTipoCobranca, "43", ""},
    {toRetornoChequeDevolvido, "44", ""},
    {toRetornoChequeCompensado, "45", ""},
    {toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, "48", ""},
    {toRetornoTituloPagoEmCheque, "50", ""},
    {toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, "51", ""},
    {toRetornoTarifaMensalBaixasCarteira, "52", ""},
    {toRetornoTarifaMensalBaixasBancosCorrespCarteira, "53", ""},
    {toRetornoBaixaTituloNegativadoSemProtesto, "54", ""},
    {toRetornoConfirmacaoPedidoDispensaMulta, "55", ""},
    {toRetornoConfirmacaoPedidoCobrancaMulta, "56", ""},
    {toRetornoJurosDispensados, "60", ""},
    {toRetornoConfirmacaoRecebPedidoNegativacao, "80", ""},
    {toRetornoProtestado, "98", ""},
    {toRetornoRegistroRecusado, "99", ""},
});

// The code each value is written back as, with its description.
constexpr auto kEscritaSicoob = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
    {toRetornoRegistroRecusado, "03", "03-COMANDO RECUSADO"},
    {toRetornoTransferenciaCarteiraEntrada, "04", "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05-LIQUIDAÇÃO SEM REGISTRO"},
    {toRetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
    {toRetornoBaixaTransferenciaParaDesconto, "07", ""},
    {toRetornoBaixaSimples, "09", "09-BAIXA DE TÍTULO"},
    {toRetornoBaixaSolicitada, "10", "10-BAIXA SOLICITADA"},
    {toRetornoTituloEmSer, "11", "11-TÍTULOS EM SER"},
    {toRetornoAbatimentoConcedido, "12", "12-ABATIMENTO CONCEDIDO"},
    {toRetornoAbatimentoCancelado, "13", "13-ABATIMENTO CANCELADO"},
    {toRetornoVencimentoAlterado, "14", "14-ALTERAÇÃO DE VENCIMENTO"},
    {toRetornoLiquidadoEmCartorio, "15", "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-LIQUIDAÇÃO APÓS BAIXA OU LIQUIDAÇÃO TÍTULO NÃO REGISTRADO"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
    {toRetornoDebitoEmConta, "20", "20-DÉBITO EM CONTA"},
    {toRetornoNomeSacadoAlterado, "21", "21-ALTERAÇÃO DE NOME DO SACADO"},
    {toRetornoEnderecoSacadoAlterado, "22", "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
    {toRetornoEncaminhadoACartorio, "23", "23-ENCAMINHADO A PROTESTO"},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24", "24-SUSTAR PROTESTO"},
    {toRetornoBaixaPorProtesto, "25", "25-BAIXADO E PROTESTADO"},
    {toRetornoInstrucaoRejeitada, "26", "26-INSTRUÇÃO REJEITADA"},
    {toRetornoDadosAlterados, "27", "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
    {toRetornoDebitoTarifas, "28", "28-DÉBITO DE TARIFAS/CUSTAS"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30-ALTERAÇÃO DADOS REJEITADA"},
    {toRetornoAcertoDadosRateioCredito, "33", "33-CONFIRMAÇÃO DA ALTERAÇÃO DOS DADOS DO RATEIO DE CRÉDITO"},
    {toRetornoEmailSMSRejeitado, "37", "37-ENVIO DE E-MAIL/SMS REJEITADO"},
    {toRetornoAlterarPrazoLimiteRecebimento, "38", "38-CONFIRMAÇÃO DE ALTERAÇÃO DO PRAZO LIMITE DE RECEBIMENTO"},
    {toRetornoDispensarPrazoLimiteRecebimento, "39", "39-CONFIRMAÇÃO DE DISPENSA DE PRAZO LIMITE DE RECEBIMENTO"},
    {toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, "48", "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"},
    {toRetornoTituloPagoEmCheque, "50", "50-TÍTULO PAGO COM CHEQUE PENDENTE DE LIQUIDAÇÃO"},
    {toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, "51", "51-TÍTULO DDA RECONHECIDO PELO PAGADOR"},
    {toRetornoTarifaMensalBaixasCarteira, "52", "52-TÍTULO DDA NÃO RECONHECIDO PELO PAGADOR"},
    {toRetornoTarifaMensalBaixasBancosCorrespCarteira, "53", "53-TÍTULO DDA RECUSADO PELO CIP"},
    {toRetornoBaixaTituloNegativadoSemProtesto, "54", "54-CONFIRMAÇÃO DA INSTRUÇÃO DE BAIXA/CANCELAMENTO DE TÍTULO NEGATIVADO SEM PROTESTO"},
    {toRetornoConfirmacaoPedidoDispensaMulta, "55", "55-CONFIRMAÇÃO DE PEDIDO DE DISPENSA DE MULTA"},
    {toRetornoConfirmacaoPedidoCobrancaMulta, "56", "56-CONFIRMAÇÃO DO PEDIDO DE COBRANÇA DE MULTA"},
    {toRetornoConfirmacaoRecebPedidoNegativacao, "80", "80-CONFIRMAÇÃO DA INSTRUÇÃO DE NEGATIVAÇÃO"},
    {toRetornoDespesasProtesto, "96", "96-DESPESAS DE PROTESTO"},
    {toRetornoDespesasSustacaoProtesto, "97", "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
    {toRetornoDebitoCustasAntecipadas, "98", "98-DESPESAS DE CUSTAS ANTECIPADAS"},
});

constexpr auto kRemessaSicoob = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaAlterarNumeroControle, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {toRemessaDispensarJuros, "11"},
    {toRemessaAlterarDadosPagador, "12"},
    {toRemessaOutrasOcorrencias, "31"},
    {toRemessaBaixaporPagtoDiretoCedente, "34"},
});

struct MotivoSicoob {
  int codigo;
  const char* texto;
};

// Refused entries and commands, rejected instructions and changes, confirmed entries.
constexpr MotivoSicoob kRejeicoesSicoob[] = {
    {0, "Outros Motivos"},
    {1, "Código do Banco Inválido"},
    {2, "Código do Registro Detalhe Inválido"},
    {3, "Código do Segmento Inválido"},
    {4, "Código de Movimento Não Permitido para Carteira"},
    {5, "Código de Movimento Inválido"},
    {6, "Tipo/Número de Inscrição do Beneficiário Inválidos"},
    {7, "Agência/Conta/DV Inválido"},
    {8, "Nosso Número Inválido"},
    {9, "Nosso Número Duplicado"},
    {10, "Carteira Inválida"},
    {11, "Forma de Cadastramento do Título Inválido"},
    {12, "Tipo de Documento Inválido"},
    {13, "Identificação da Emissão do Boleto Inválida"},
    {14, "Identificação da Distribuição do Boleto Inválida"},
    {15, "Características da Cobrança Incompatíveis"},
    {16, "Data de Vencimento Inválida"},
    {17, "Data de Vencimento Anterior a Data de Emissão"},
    {18, "Vencimento Fora do Prazo de Operação"},
    {19, "Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {20, "Valor do Título Inválido"},
    {21, "Espécie do Título Inválida"},
    {22, "Espécie do Título Não Permitida para a Carteira"},
    {23, "Aceite Inválido"},
    {24, "Data da Emissão Inválida"},
    {25, "Data da Emissão Posterior a Data de Entrada"},
    {26, "Código de Juros de Mora Inválido"},
    {27, "Valor/Taxa de Juros de Mora Inválido"},
    {28, "Código do Desconto Inválido"},
    {29, "Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "Desconto a Conceder Não Confere"},
    {31, "Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "Valor do IOF Inválido"},
    {33, "Valor do Abatimento Inválido"},
    {34, "Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "Valor a Conceder Não Confere"},
    {36, "Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "Código para Protesto Inválido"},
    {38, "Prazo para Protesto Inválido"},
    {39, "Pedido de Protesto Não Permitido para o Título"},
    {40, "Título com Ordem de Protesto Emitida"},
    {41, "Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {42, "Código para Baixa/Devolução Inválido"},
    {43, "Prazo para Baixa/Devolução Inválido"},
    {44, "Código da Moeda Inválido"},
    {45, "Nome do Pagador Não Informado"},
    {46, "Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "Endereço do Pagador Não Informado"},
    {48, "CEP Inválido"},
    {49, "CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "CEP Referente a um Banco Correspondente"},
    {51, "CEP incompatível com a Unidade da Federação"},
    {52, "Unidade da Federação Inválida"},
    {53, "Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "Sacador/Avalista Não Informado"},
    {55, "Nosso número no Banco Correspondente Não Informado"},
    {56, "Código do Banco Correspondente Não Informado"},
    {57, "Código da Multa Inválido"},
    {58, "Data da Multa Inválida"},
    {59, "Valor/Percentual da Multa Inválido"},
    {60, "Movimento para Título Não Cadastrado"},
    {61, "Alteração da Agência Cobradora/DV Inválida"},
    {62, "Tipo de Impressão Inválido"},
    {63, "Entrada para Título já Cadastrado"},
    {64, "Número da Linha Inválido"},
    {65, "Código do Banco para Débito Inválido"},
    {66, "Agência/Conta/DV para Débito Inválido"},
    {67, "Dados para Débito incompatível com a Identificação da Emissão do Boleto"},
    {68, "Débito Automático Agendado"},
    {69, "Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante"},
    {71, "Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador"},
    {72, "Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito Automático"},
    {73, "Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "Débito Não Agendado - Data Vencimento Inválida"},
    {75, "Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "Data Juros de Mora Inválido"},
    {80, "Data do Desconto Inválida"},
    {81, "Tentativas de Débito Esgotadas - Baixado"},
    {82, "Tentativas de Débito Esgotadas - Pendente"},
    {83, "Limite Excedido"},
    {84, "Número Autorização Inexistente"},
    {85, "Título com Pagamento Vinculado"},
    {86, "Seu Número Inválido"},
    {87, "e-mail/SMS enviado"},
    {88, "e-mail Lido"},
    {89, "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - caixa postal cheia"},
    {91, "e-mail/número do celular do Pagador não informado"},
    {92, "Pagador optante por Boleto Eletrônico - e-mail não enviado"},
    {93, "Código para emissão de Boleto não permite envio de e-mail"},
    {94, "Código da Carteira inválido para envio e-mail"},
    {95, "Contrato não permite o envio de e-mail"},
    {96, "Número de contrato inválido"},
    {97, "Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {98, "Rejeição de dispensa de prazo limite de recebimento"},
    {99, "Rejeição da alteração do número do título dado pelo beneficiário"},
    {101, "Rejeição da alteração do número controle do participante"},
    {102, "Rejeição da alteração dos dados do Pagador"},
    {103, "Rejeição da alteração dos dados do Sacador/avalista"},
    {104, "Pagador DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {106, "Código do Convenente Inválido ou Encerrado"},
    {107, "Título já se encontra na situação Pretendida"},
    {108, "Título com prazo de Baixa Automática Esgotado"},
    {109, "Não autoriza pagamento parcial"},
    {201, "Autoriza recebimento parcial"},
    {202, "Quantidade de Pagamentos Parciais Inválida"},
    {203, "Tipo de Valor Informado Inválido"},
    {204, "Valor Máximo/Percentual Inválido"},
    {205, "Valor Mínimo/Percentual Inválido"},
};

// Settlement and write-off channels.
constexpr MotivoSicoob kLiquidacoesSicoob[] = {
    {1, "Por Saldo"},
    {2, "Por Conta"},
    {3, "Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por Meio Eletrônico"},
    {7, "Após Feriado Local"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
    {15, "Título Excluído"},
    {30, "Liquidação no Guichê de Caixa em Cheque"},
    {31, "Liquidação em banco correspondente"},
    {32, "Liquidação Terminal de Auto-Atendimento"},
    {33, "Liquidação na Internet (Home banking)"},
    {34, "Liquidado Office Banking"},
    {35, "Liquidado Correspondente em Dinheiro"},
    {36, "Liquidado Correspondente em Cheque"},
    {37, "Liquidado por meio de Central de Atendimento (Telefone)"},
};

constexpr MotivoSicoob kTarifasSicoob[] = {
    {1, "Tarifa de Extrato de Posição"},
    {2, "Tarifa de Manutenção de Título Vencido"},
    {3, "Tarifa de Sustação"},
    {4, "Tarifa de Protesto"},
    {5, "Tarifa de Outras Instruções"},
    {6, "Tarifa de Outras Ocorrências"},
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {8, "Custas de Protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas de Cartório Distribuidor"},
    {11, "Custas de Edital"},
    {12, "Tarifa Sobre Devolução de Título Vencido"},
    {13, "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "Tarifa Sobre Reapresentação Automática"},
    {15, "Tarifa Sobre Rateio de Crédito"},
    {16, "Tarifa Sobre Informações Via Fax"},
    {17, "Tarifa Sobre Prorrogação de Vencimento"},
    {18, "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
};

template <std::size_t N>
std::string TextoDoGrupoSicoob(const MotivoSicoob (&grupo)[N], int codigo) {
  for (const MotivoSicoob& m : grupo)
    if (m.codigo == codigo) return foundation::TextoNativo(m.texto);
  return foundation::InteiroComZeros(codigo, 2) + " - Outros Motivos";
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoSicoob::CodOcorrenciaToTipo(int CodOcorrencia) {
  const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(kLeituraSicoob, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoSicoob::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kEscritaSicoob, kEscritaSicoob, TipoOcorrencia);
}

std::string TOrvoBancoSicoob::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoDoCodigoOcorrencia(kEscritaSicoob, kEscritaSicoob, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

TOrvoTipoOcorrencia TOrvoBancoSicoob::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaSicoob, CodOcorrencia);
}

std::string TOrvoBancoSicoob::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: return TextoDoGrupoSicoob(kRejeicoesSicoob, CodMotivo);
    case toRetornoBaixaPorProtesto:
    case toRetornoBaixaSimples:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoTransferenciaCarteira: return TextoDoGrupoSicoob(kLiquidacoesSicoob, CodMotivo);
    case toRetornoDebitoTarifas: return TextoDoGrupoSicoob(kTarifasSicoob, CodMotivo);
    default: return {};
  }
}

}  // namespace orvo::boleto
