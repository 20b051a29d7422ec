// boleto/bancos/banco_bradesco_tabelas.cpp — Bradesco: the occurrence codes of the return files
// (a CNAB 240 table, a CNAB 400 table and the codes both share: the same code may mean different
// things in the two layouts), their descriptions, the remittance instruction codes and the texts
// of the reasons that come with an occurrence.
#include <string>

#include "boleto/bancos/banco_bradesco.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

constexpr auto kOcorrencias240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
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
    {toRetornoAlteracaoSeuNumero, "40", "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiário"},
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

constexpr auto kOcorrencias400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções da Agência"},
    {toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {toRetornoTituloPagoEmCheque, "16", "16-Título Pago em Cheque - Vinculado"},
    {toRetornoAcertoDepositaria, "18", "18-Acerto de Depositária"},
    {toRetornoAcertoControleParticipante, "21", "21-Acerto do Controle do Participante"},
    {toRetornoTituloPagamentoCancelado, "22", "22-Título com Pagamento Cancelado"},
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

// 66 comes before 06 so that the code written back for a settled title is 06.
constexpr auto kOcorrenciasComuns = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoLiquidado, "66", "06-Liquidação Normal"},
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

struct Motivo {
  const char* codigo;  // digits, or the letter code of the PIX answers
  const char* texto;
};

constexpr Motivo kSoP8[] = {{"P8", "P8-Alteração não Permitida - QR CODE Pago ou Cancelado"}};

constexpr Motivo kOutrosDadosRejeitados[] = {
    {"01", "01-Código do Banco inválido"},
    {"04", "04-Código de ocorrência não permitido para a carteira"},
    {"05", "05-Código da ocorrência não numérico"},
    {"08", "08-Nosso número inválido"},
    {"15", "15-Característica da cobrança incompatível"},
    {"16", "16-Data de vencimento inválida"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"18", "18-Vencimento fora do prazo de operação"},
    {"24", "24-Data de emissão inválida"},
    {"26", "26-Código de juros de mora inválido"},
    {"27", "27-Valor/taxa de juros de mora inválido"},
    {"28", "28-Código de desconto inválido"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"30", "30-Desconto a conceder não confere"},
    {"31", "31-Concessão de desconto - já existe desconto anterior"},
    {"32", "32-Valor do IOF inválido"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"38", "38-Prazo para protesto inválido"},
    {"39", "39-Pedido de protesto não permitido para o título"},
    {"40", "40-Título com ordem de protesto emitida"},
    {"42", "42-Código para baixa/devolução inválido"},
    {"46", "46-Tipo/número de inscrição do pagador inválidos"},
    {"48", "48-CEP inválido"},
    {"53", "53-Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "54-Sacador/avalista não informado"},
    {"57", "57-Código da multa inválido"},
    {"58", "58-Data da multa inválida"},
    {"60", "60-Movimento para título não cadastrado"},
    {"79", "79-Data de juros de mora inválida"},
    {"80", "80-Data do desconto inválida"},
    {"85", "85-Título com pagamento vinculado"},
    {"88", "88-E-mail Pagador não lido no prazo 5 dias"},
    {"91", "91-E-mail Pagador não recebido"},
};

constexpr Motivo kBaixadoInstAgencia[] = {
    {"00", "00-Baixado conforme instrucoes na agencia"},
    {"14", "14-Titulo protestado"},
    {"15", "15-Titulo excluido"},
    {"16", "16-Titulo baixado pelo banco por decurso de prazo"},
    {"20", "20-Titulo baixado e transferido para desconto"},
};

constexpr Motivo kBaixadoViaArquivo[] = {{"00", "00-Ocorrencia aceita"}, {"10", "10=Baixa comandada pelo cliente"}};

constexpr Motivo kBaixaRejeitada[] = {
    {"04", "04-Código de ocorrência não permitido para a carteira"},
    {"07", "07-Agência/conta/dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Característica da cobrança incompatível"},
    {"40", "40-Título com ordem de protesto emitida"},
    {"42", "42-Código para baixa/devolução via Tele Bradesco inválido"},
    {"60", "60-Movimento para título não cadastrado"},
    {"77", "77-Transferência para desconto não permitida para a carteira"},
    {"85", "85-Título com pagamento vinculado"},
};

constexpr Motivo kComandoRecusado[] = {
    {"01", "01-Código do Banco inválido"},
    {"02", "02-Código do registro detalhe inválido"},
    {"04", "04-Código de ocorrência não permitido para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"07", "07-Agência/conta/dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Característica da cobrança incompatível"},
    {"16", "16-Data de vencimento inválida"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"18", "18-Vencimento fora do prazo de operação"},
    {"20", "20-Valor do título inválido"},
    {"21", "21-Espécie do título inválida"},
    {"22", "22-Espécie não permitida para a carteira"},
    {"24", "24-Data de emissão inválida"},
    {"28", "28-Código de desconto via Telebradesco inválido"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"30", "30-Desconto a conceder não confere"},
    {"31", "31-Concessão de desconto - já existe desconto anterior"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"36", "36-Concessão de abatimento - já existe abatimento anterior"},
    {"38", "38-Prazo para protesto inválido"},
    {"39", "39-Pedido de protesto não permitido para o título"},
    {"40", "40-Título com ordem de protesto emitida"},
    {"41", "41-Pedido de cancelamento/sustação para título sem instrução de protesto"},
    {"42", "42-Código para baixa/devolução inválido"},
    {"45", "45-Nome do pagador não informado"},
    {"46", "46-Tipo/número de inscrição do pagador inválidos"},
    {"47", "47-Endereço do pagador não informado"},
    {"48", "48-CEP inválido"},
    {"50", "50-CEP referente a um Banco correspondente"},
    {"53", "53-Tipo de inscrição do sacador/avalista inválido"},
    {"60", "60-Movimento para título não cadastrado"},
    {"85", "85-Título com pagamento vinculado"},
    {"86", "86-Seu número inválido"},
    {"94", "94-Título Penhorado – Instrução Não Liberada pela Agência"},
};

constexpr Motivo kDebitoTarifas[] = {
    {"02", "02-Tarifa de permanência título cadastrado"},
    {"03", "03-Tarifa de sustação/Excl Negativação"},
    {"04", "04-Tarifa de protesto/Incl Negativação"},
    {"05", "05-Tarifa de outras instruções"},
    {"06", "06-Tarifa de outras ocorrências"},
    {"08", "08-Custas de protesto"},
    {"12", "12-Tarifa de registro"},
    {"13", "13-Tarifa título pago no Bradesco"},
    {"14", "14-Tarifa título pago compensação"},
    {"15", "15-Tarifa título baixado não pago"},
    {"16", "16-Tarifa alteração de vencimento"},
    {"17", "17-Tarifa concessão abatimento"},
    {"18", "18-Tarifa cancelamento de abatimento"},
    {"19", "19-Tarifa concessão desconto"},
    {"20", "20-Tarifa cancelamento desconto"},
    {"100", "100-Arquivo Retorno Antecipado"},
    {"110", "110-Tarifa reg/pagto Bradesco Expresso"},
};

constexpr Motivo kDesagendamento[] = {
    {"81", "81-Tentativas esgotadas, baixado"},
    {"82", "82-Tentativas esgotadas, pendente"},
    {"83", "83-Cancelado pelo Pagador e Mantido Pendente, conforme negociação"},
    {"84", "84-Cancelado pelo Pagador e baixado, conforme negociação"},
};

constexpr Motivo kCepIrregular[] = {{"48", "48-CEP invalido"}};

constexpr Motivo kLiquidado[] = {
    {"00", "00-Titulo pago com dinheiro"}, {"15", "15-Titulo pago com cheque"}, {"42", "42-Rateio nao efetuado"}};

constexpr Motivo kLiquidadoAposBaixa[] = {{"00", "00-Pago com dinheiro"}, {"15", "15-Pago com cheque"}};

constexpr Motivo kOcorrenciasDoSacado[] = {
    {"78", "78-Pagador alega que faturamento e indevido"}, {"116", "116-Pagador aceita/reconhece o faturamento"}};

constexpr Motivo kRegistroConfirmado[] = {
    {"00", "00-Ocorrencia aceita"},
    {"01", "01-Codigo do Banco invalido"},
    {"04", "04-Código do movimento não permitido para a carteira"},
    {"15", "15-Características da cobrança incompatíveis"},
    {"17", "17-Data de vencimento anterior a data de emissão"},
    {"21", "21-Espécie do Título inválido"},
    {"24", "24-Data da emissão inválida"},
    {"38", "38-Prazo para protesto/negativação inválido"},
    {"39", "39-Pedido para protesto/negativação não permitido para o título"},
    {"43", "43-Prazo para baixa e devolução inválido"},
    {"45", "45-Nome do Pagador inválido"},
    {"46", "46-Tipo/num. de inscrição do Pagador inválidos"},
    {"47", "47-Endereço do Pagador não informado"},
    {"48", "48-CEP Inválido"},
    {"50", "50-CEP referente a Banco correspondente"},
    {"53", "53-Nº de inscrição do Pagador/avalista inválidos (CPF/CNPJ)"},
    {"54", "54-Pagador/avalista não informado"},
    {"67", "67-Débito automático agendado"},
    {"68", "68-Débito não agendado - erro nos dados de remessa"},
    {"69", "69-Débito não agendado - Pagador não consta no cadastro de autorizante"},
    {"70", "70-Débito não agendado - Beneficiário não autorizado pelo Pagador"},
    {"71", "71-Débito não agendado - Beneficiário não participa da modalidade de déb.automático"},
    {"72", "72-Débito não agendado - Código de moeda diferente de R$"},
    {"73", "73-Débito não agendado - Data de vencimento inválida/vencida"},
    {"75", "75-Débito não agendado - Tipo do número de inscrição do pagador debitado inválido"},
    {"76", "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as "
           "empresas cadastradas nessa condição"},
    {"86", "86-Seu número do documento inválido"},
    {"89", "89-Email Pagador não enviado - título com débito automático"},
    {"90", "90-Email pagador não enviado - título de cobrança sem registro"},
    {"P1", "P1-Registrado com QR CODE PIX"},
    {"P2", "P2-Registrado sem QR CODE PIX"},
    {"P3", "P3-Chave Pix Inválida"},
    {"P4", "P4-Chave Pix sem Cadastro no DICT"},
    {"P5", "P5-Chave Pix não Compatível CNPJ/CPF ou Agência/Conta Informada"},
    {"P6", "P6-Identificador (TXID) em Duplicidade"},
    {"P7", "P7-Identificador (TXID) Inválido ou Não Encontrado"},
    {"P8", "P8-Alteração Não Permitida - QR CODE concluído, removido pelo PSP ou removido pelo usuário recebedor"},
};

constexpr Motivo kRegistroRecusado[] = {
    {"02", "02-Codigo do registro detalhe invalido"},
    {"03", "03-Codigo da ocorrencia invalida"},
    {"04", "04-Codigo de ocorrencia nao permitida para a carteira"},
    {"05", "05-Codigo de Ocorrencia nao numerico"},
    {"07", "Agencia/conta/Digito invalido"},
    {"08", "Nosso numero invalido"},
    {"09", "Nosso numero duplicado"},
    {"10", "Carteira invalida"},
    {"13", "Identificacao da emissao do bloqueto invalida"},
    {"16", "Data de vencimento invalida"},
    {"18", "Vencimento fora do prazo de operacao"},
    {"20", "Valor do Titulo invalido"},
    {"21", "Especie do Titulo invalida"},
    {"22", "Especie nao permitida para a carteira"},
    {"24", "Data de emissao invalida"},
    {"28", "Codigo do desconto invalido"},
    {"38", "Prazo para protesto invalido"},
    {"44", "Agencia Beneficiario nao prevista"},
    {"45", "Nome do pagador nao informado"},
    {"46", "Tipo/numero de inscricao do pagador invalidos"},
    {"47", "Endereco do pagador nao informado"},
    {"48", "CEP Invalido"},
    {"50", "CEP irregular - Banco Correspondente"},
    {"63", "Entrada para titulo ja cadastrado"},
    {"65", "Limite excedido"},
    {"66", "Numero autorizacao inexistente"},
    {"68", "Debito nao agendado - erro nos dados de remessa"},
    {"69", "Debito nao agendado - Pagador nao consta no cadastro de autorizante"},
    {"70", "Debito nao agendado - Beneficiario nao autorizado pelo Pagador"},
    {"71", "Debito nao agendado - Beneficiario nao participa do debito Automatico"},
    {"72", "Debito nao agendado - Codigo de moeda diferente de R$"},
    {"73", "Debito nao agendado - Data de vencimento invalida"},
    {"74", "Debito nao agendado - Conforme seu pedido, Titulo nao registrado"},
    {"75", "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
};

struct GrupoMotivos {
  TOrvoTipoOcorrencia tipos[3];
  int quantos_tipos;
  const Motivo* motivos;
  std::size_t quantos_motivos;
};

template <std::size_t N>
constexpr GrupoMotivos grupo_bradesco(std::initializer_list<TOrvoTipoOcorrencia> tipos, const Motivo (&motivos)[N]) {
  GrupoMotivos g{{}, 0, motivos, N};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

const GrupoMotivos kGruposMotivos[] = {
    grupo_bradesco({toRetornoAbatimentoCancelado, toRetornoAbatimentoConcedido, toRetornoVencimentoAlterado}, kSoP8),
    grupo_bradesco({toRetornoAlteracaoOutrosDadosRejeitada}, kOutrosDadosRejeitados),
    grupo_bradesco({toRetornoBaixadoInstAgencia}, kBaixadoInstAgencia),
    grupo_bradesco({toRetornoBaixadoViaArquivo}, kBaixadoViaArquivo),
    grupo_bradesco({toRetornoBaixaRejeitada}, kBaixaRejeitada),
    grupo_bradesco({toRetornoComandoRecusado}, kComandoRecusado),
    grupo_bradesco({toRetornoDebitoTarifas}, kDebitoTarifas),
    grupo_bradesco({toRetornoDesagendamentoDebitoAutomatico}, kDesagendamento),
    grupo_bradesco({toRetornoEntradaRejeitaCEPIrregular}, kCepIrregular),
    grupo_bradesco({toRetornoLiquidado}, kLiquidado),
    grupo_bradesco({toRetornoLiquidadoAposBaixaOuNaoRegistro, toRetornoLiquidadoEmCartorio}, kLiquidadoAposBaixa),
    grupo_bradesco({toRetornoOcorrenciasDoSacado}, kOcorrenciasDoSacado),
    grupo_bradesco({toRetornoRegistroConfirmado}, kRegistroConfirmado),
    grupo_bradesco({toRetornoRegistroRecusado}, kRegistroRecusado),
};

bool so_digitos_bradesco(std::string_view texto) {
  if (texto.empty()) return false;
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoBradesco::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? TipoDoCodigoOcorrencia(kOcorrencias240, kOcorrenciasComuns, CodOcorrencia)
                                        : TipoDoCodigoOcorrencia(kOcorrencias400, kOcorrenciasComuns, CodOcorrencia);
}

std::string TOrvoBancoBradesco::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoDoTipoOcorrencia(kOcorrencias240, kOcorrenciasComuns, TipoOcorrencia)
                                        : CodigoDoTipoOcorrencia(kOcorrencias400, kOcorrenciasComuns, TipoOcorrencia);
}

std::string TOrvoBancoBradesco::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240 ? DescricaoDoCodigoOcorrencia(kOcorrencias240, kOcorrenciasComuns, codigo)
                                        : DescricaoDoCodigoOcorrencia(kOcorrencias400, kOcorrenciasComuns, codigo);
}

TOrvoTipoOcorrencia TOrvoBancoBradesco::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(familia_bradesco::kMovimentosLidos, CodOcorrencia);
}

std::string TOrvoBancoBradesco::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos240, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos400, TipoOcorrencia);
}

std::string TOrvoBancoBradesco::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                             const std::string& CodMotivo) {
  // A numeric code matches the rows of its number ("5" and "05" alike); a letter code only the
  // letter rows.
  const bool numerico = so_digitos_bradesco(CodMotivo);
  const int numero = numerico ? InteiroOuZero(CodMotivo) : -1;
  for (const GrupoMotivos& g : kGruposMotivos) {
    bool do_grupo = false;
    for (int i = 0; i < g.quantos_tipos; ++i) do_grupo = do_grupo || g.tipos[i] == TipoOcorrencia;
    if (!do_grupo) continue;
    for (std::size_t i = 0; i < g.quantos_motivos; ++i) {
      const Motivo& m = g.motivos[i];
      const bool linha_numerica = so_digitos_bradesco(m.codigo);
      if (numerico ? (linha_numerica && InteiroOuZero(m.codigo) == numero) : (!linha_numerica && CodMotivo == m.codigo))
        return foundation::TextoNativo(m.texto);
    }
    break;
  }
  return foundation::TextoNativo(CodMotivo + " - Outros Motivos");
}

}  // namespace orvo::boleto
