// boleto/bancos/banco_brasil_tabelas.cpp — Banco do Brasil: the occurrence codes of the return
// files both ways, their descriptions, the remittance codes, and the texts of the reasons that
// come with a return occurrence. Most tables have a CNAB 240 and a CNAB 400 form, chosen by the
// component's LayoutRemessa.
#include <string>
#include <utility>

#include "boleto/bancos/banco_brasil.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

template <typename K, typename V, std::size_t N>
const V* procurar_bb(const std::pair<K, V> (&tabela)[N], const K& chave) {
  for (const auto& [k, v] : tabela)
    if (k == chave) return &v;
  return nullptr;
}

using TipoPorCodigo = std::pair<int, TOrvoTipoOcorrencia>;
using CodigoPorTipo = std::pair<TOrvoTipoOcorrencia, const char*>;
using TextoPorCodigo = std::pair<int, const char*>;

constexpr TipoPorCodigo kTipo240[] = {
    {3, toRetornoRegistroRecusado},         {4, toRetornoTransferenciaCarteiraEntrada},
    {5, toRetornoTransferenciaCarteiraBaixa}, {15, toRetornoBaixadoFrancoPagamento},
    {17, toRetornoLiquidadoSemRegistro},    {20, toRetornoRecebimentoInstrucaoSustarProtesto},
    {24, toRetornoRetiradoDeCartorio},      {25, toRetornoBaixaPorProtesto},
    {26, toRetornoInstrucaoRejeitada},      {27, toRetornoAlteracaoUsoCedente},
    {28, toRetornoDebitoTarifas},           {29, toRetornoOcorrenciasDoSacado},
    {30, toRetornoAlteracaoDadosRejeitados}, {50, toRetornoChequePendenteCompensacao},
    {85, toRetornoInclusaoNegativacao},     {86, toRetornoExclusaoNegativacao}};

constexpr TipoPorCodigo kTipo400[] = {
    {3, toRetornoComandoRecusado},
    {5, toRetornoLiquidadoSemRegistro},
    {7, toRetornoLiquidadoPorConta},
    {8, toRetornoLiquidadoSaldoRestante},
    {10, toRetornoBaixaSolicitada},
    {15, toRetornoLiquidadoEmCartorio},
    {16, toRetornoConfirmacaoAlteracaoJurosMora},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {20, toRetornoDebitoEmConta},
    {21, toRetornoRecebimentoInstrucaoAlterarNomeSacado},
    {22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado},
    {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoProtestoSustado},
    {25, toRetornoJurosDispensados},
    {28, toRetornoManutencaoTituloVencido},
    {31, toRetornoDescontoConcedido},
    {32, toRetornoDescontoCancelado},
    {33, toRetornoDescontoRetificado},
    {34, toRetornoAlterarDataDesconto},
    {35, toRetornoRecebimentoInstrucaoAlterarJuros},
    {36, toRetornoRecebimentoInstrucaoDispensarJuros},
    {37, toRetornoDispensarIndexador},
    {38, toRetornoDispensarPrazoLimiteRecebimento},
    {39, toRetornoAlterarPrazoLimiteRecebimento},
    {41, toRetornoAcertoControleParticipante},
    {46, toRetornoChequePendenteCompensacao},
    {72, toRetornoTipoCobrancaAlterado},
    {85, toRetornoInclusaoNegativacao},
    {86, toRetornoExclusaoNegativacao},
    {96, toRetornoDespesasProtesto},
    {97, toRetornoDespesasSustacaoProtesto},
    {98, toRetornoDebitoCustasAntecipadas}};

constexpr TipoPorCodigo kTipoComum[] = {
    {2, toRetornoRegistroConfirmado},     {6, toRetornoLiquidado},           {9, toRetornoBaixaAutomatica},
    {11, toRetornoTituloEmSer},           {12, toRetornoAbatimentoConcedido}, {13, toRetornoAbatimentoCancelado},
    {14, toRetornoVencimentoAlterado},    {19, toRetornoRecebimentoInstrucaoProtestar},
    {23, toRetornoEntradaEmCartorio},     {44, toRetornoChequeDevolvido}};

constexpr CodigoPorTipo kCodigo240[] = {
    {toRetornoAlteracaoDadosRejeitados, "30"}, {toRetornoAlteracaoUsoCedente, "27"},
    {toRetornoBaixaAutomatica, "09"},          {toRetornoBaixadoFrancoPagamento, "15"},
    {toRetornoBaixaPorProtesto, "25"},         {toRetornoChequePendenteCompensacao, "50"},
    {toRetornoDebitoTarifas, "28"},            {toRetornoInstrucaoRejeitada, "26"},
    {toRetornoLiquidadoSemRegistro, "17"},     {toRetornoOcorrenciasDoSacado, "29"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20"}, {toRetornoRegistroRecusado, "03"},
    {toRetornoRetiradoDeCartorio, "24"},       {toRetornoTransferenciaCarteiraBaixa, "05"},
    {toRetornoTransferenciaCarteiraEntrada, "04"}, {toRetornoInclusaoNegativacao, "85"},
    {toRetornoExclusaoNegativacao, "86"}};

constexpr CodigoPorTipo kCodigo400[] = {
    {toRetornoLiquidadoSemRegistro, "05"},     {toRetornoInclusaoNegativacao, "85"},
    {toRetornoExclusaoNegativacao, "86"},      {toRetornoAcertoControleParticipante, "41"},
    {toRetornoAlterarDataDesconto, "34"},      {toRetornoAlterarPrazoLimiteRecebimento, "39"},
    {toRetornoBaixaSolicitada, "10"},          {toRetornoComandoRecusado, "03"},
    {toRetornoConfirmacaoAlteracaoJurosMora, "16"}, {toRetornoDebitoCustasAntecipadas, "98"},
    {toRetornoDebitoEmConta, "20"},            {toRetornoDescontoCancelado, "32"},
    {toRetornoDescontoConcedido, "31"},        {toRetornoDescontoRetificado, "33"},
    {toRetornoDespesasProtesto, "96"},         {toRetornoDespesasSustacaoProtesto, "97"},
    {toRetornoDispensarIndexador, "37"},       {toRetornoDispensarPrazoLimiteRecebimento, "38"},
    {toRetornoEncaminhadoACartorio, "23"},     {toRetornoEnderecoSacadoAlterado, "22"},
    {toRetornoJurosDispensados, "25"},         {toRetornoLiquidadoEmCartorio, "15"},
    {toRetornoLiquidadoPorConta, "07"},        {toRetornoLiquidadoSaldoRestante, "08"},
    {toRetornoManutencaoTituloVencido, "28"},  {toRetornoNomeSacadoAlterado, "21"},
    {toRetornoProtestoSustado, "24"},          {toRetornoRecebimentoInstrucaoAlterarJuros, "35"},
    {toRetornoRecebimentoInstrucaoDispensarJuros, "36"}, {toRetornoTipoCobrancaAlterado, "72"},
    {toRetornoTituloPagoEmCheque, "46"}};

constexpr CodigoPorTipo kCodigoComum[] = {
    {toRetornoAbatimentoCancelado, "13"}, {toRetornoAbatimentoConcedido, "12"}, {toRetornoBaixaAutomatica, "09"},
    {toRetornoChequeDevolvido, "44"},     {toRetornoEntradaEmCartorio, "23"},   {toRetornoLiquidado, "06"},
    {toRetornoRecebimentoInstrucaoProtestar, "19"}, {toRetornoTituloEmSer, "11"},
    {toRetornoVencimentoAlterado, "14"}};

constexpr TextoPorCodigo kDescricao240[] = {
    {2, "02 – Entrada confirmada"},
    {3, "03 – Entrada Rejeitada"},
    {4, "04 – Transferência de Carteira/Entrada"},
    {5, "05 – Transferência de Carteira/Baixa"},
    {6, "06 – Liquidação"},
    {9, "09 – Baixa"},
    {11, "11 – Títulos em Carteira (em ser)"},
    {12, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, "15 – Franco de Pagamento"},
    {17, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, "23 – Remessa a Cartório"},
    {24, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {25, "25 – Protestado e Baixado"},
    {26, "26 – Instrução Rejeitada"},
    {27, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, "28 – Débito de Tarifas/Custas"},
    {29, "29 – Ocorrências do Sacado"},
    {30, "30 – Alteração de Dados Rejeitada"},
    {44, "44 – Título pago com cheque devolvido"},
    {50, "50 – Título pago com cheque pendente de compensação"},
    {85, "85 – Inclusão de Negativação"},
    {86, "86 – Exclusão de Negativação"}};

constexpr TextoPorCodigo kDescricao400[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {16, "16-Confirmação de alteração de juros de mora"},
    {17, "17-Liquidação Após Baixa ou Liquidação de Título Não Registrado"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {26, "26-Alteração do número do título dado pelo Cedente (Seu número) - 10 e 15 posições"},
    {28, "28-Manutenção de titulo vencido"},
    {31, "31-Conceder desconto"},
    {32, "32-Não conceder desconto"},
    {33, "33-Retificar desconto"},
    {34, "34-Alterar data para desconto"},
    {35, "35-Cobrar multa"},
    {36, "36-Dispensar multa"},
    {37, "37-Dispensar indexador"},
    {38, "38-Dispensar prazo limite para recebimento"},
    {39, "39-Alterar prazo limite para recebimento"},
    {41, "41-Alteração do número do controle do participante (25 posições)"},
    {44, "44-Título pago com cheque devolvido"},
    {46, "46-Título pago com cheque, aguardando compensação"},
    {72, "72-Alteração de tipo de cobrança"},
    {85, "85 – Inclusão de Negativação"},
    {86, "86 – Exclusão de Negativação"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"}};

constexpr std::pair<int, TOrvoTipoOcorrencia> kTipoRemessa[] = {
    {2, toRemessaBaixar},
    {4, toRemessaConcederAbatimento},
    {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},
    {7, toRemessaAlterarControleParticipante},
    {8, toRemessaAlterarNumeroControle},
    {9, toRemessaProtestar},
    {10, toRemessaCancelarInstrucaoProtestoBaixa},
    {11, toRemessaDispensarJuros},
    {12, toRemessaAlterarNomeEnderecoSacado},
    {31, toRemessaOutrasOcorrencias},
    {32, toRemessaCancelarDesconto},
    {40, toRemessaAlterarModalidade}};

// ---- reason texts ----

// How the payment was made (payments and automatic write-offs, CNAB 240).
constexpr TextoPorCodigo kMotivoCanal240[] = {
    {1, "01-Por saldo"},
    {2, "02-Parcial"},
    {3, "03-No proprio banco"},
    {4, "04-Compensacao eletronica"},
    {5, "05-Compensacao convencional"},
    {6, "06-Por meio eletronico"},
    {7, "07-Apos feriado local"},
    {8, "08-Em cartorio"},
    {9, "09-Comandada banco"},
    {10, "10-Comandada cliente arquivo"},
    {11, "11-Comandada cliente on-line"},
    {12, "12-Decurso prazo - cliente"},
    {13, "13-Decurso prazo - banco"},
    {30, "30-Liquidação no Guichê de Caixa em cheque"},
    {99, "99-Liquidado por agendamento"}};

constexpr TextoPorCodigo kMotivoExclusaoNegativacao[] = {
    {1, "01-Exclusão cancelada"},
    {2, "02-Negativação excluída no agente negativador"},
    {3, "03-Negativação excluída - devolução pelos correios"},
    {4, "04-Negativação excluída - data de ocorrência decursada"},
    {5, "05-Negativação excluída - determinação judicial"},
    {6, "06-Negativação excluída - contestação do interessado"},
    {7, "07-Negativação excluída - carta não retornou do correio"},
    {8, "08-Exclusão negativação recusada - registro inexistente"},
    {15, "09-Exclusão negativação recusada - motivos diversos"}};

constexpr TextoPorCodigo kMotivoInclusaoNegativacao[] = {
    {1, "01-Negativação aceita no BB"},
    {2, "02-Negativação aceita no agente negativador"},
    {3, "03-Inclusão cancelada"},
    {4, "04-Negativação recusada - pagador menor de idade"},
    {5, "05-Negativação recusada - espécie do boleto não permitida"},
    {6, "06-Negativação recusada - beneficiário não é PJ"},
    {7, "07-Negativação recusada - moeda do boleto não é Real"},
    {8, "08-Negativação recusada - endereço do pagador inválido"},
    {9, "09-Negativação recusada pelo agente negativado"},
    {10, "10-Negativação recusada - situação do boleto não permite NGTV"},
    {11, "11-Negativação recusada - cadastro do benef. desatualizado"},
    {12, "12-Negativação recusada - boleto inexistente"},
    {13, "13-Negativação recusada - pagador não identificado"},
    {14, "14-Recusa de tarifação de negativação"},
    {15, "15-Negativação recusada - motivos diversos"}};

constexpr TextoPorCodigo kMotivoTarifas240[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"},
    {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"}};

// Rejected entries (CNAB 240): the interbank reasons, then the bank's letter reasons "A1" to "A9"
// as 101 to 109.
constexpr TextoPorCodigo kMotivoRejeicao240[] = {
    {1, "01-Codigo do banco invalido"},
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo do segmento invalido"},
    {4, "04-Codigo de movimento nao permitido para carteira"},
    {5, "05-Codigo de movimento invalido"},
    {6, "06-Tipo/numero de inscricao do cedente invalidos"},
    {7, "07-Agencia/conta/DV invalido"},
    {8, "08-Nosso numero invalido"},
    {9, "09-Nosso numero duplicado"},
    {10, "10-Carteira invalida"},
    {11, "11-Forma de cadastramento do titulo invalido"},
    {12, "12-Tipo de documento invalido"},
    {13, "13-Identificacao da emissao do bloqueto invalida"},
    {14, "14-Identificacao da distribuicao do bloqueto invalida"},
    {15, "15-Caracteristicas da cobranca incompativeis"},
    {16, "16-Data de vencimento invalida"},
    {17, "17-Data de vencimento anterior a data de emissao"},
    {18, "18-Vencimento fora do prazo de operacao"},
    {19, "19-Titulo a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "20-Valor do titulo invalido"},
    {21, "21-Especie do titulo invalida"},
    {22, "22-Especie nao permitida para a carteira"},
    {23, "23-Aceite invalido"},
    {24, "24-Data da emissao invalida"},
    {25, "25-Data da emissao posterior a data"},
    {26, "26-Codigo de juros de mora invalido"},
    {27, "27-Valor/taxa de juros de mora invalido"},
    {28, "28-Codigo do desconto invalido"},
    {29, "29-Valor do desconto maior ou igual ao valor do titulo "},
    {30, "30-Desconto a conceder nao confere"},
    {31, "31-Concessao de desconto - ja existe desconto anterior"},
    {32, "32-Valor do IOF invalido"},
    {33, "33-Valor do abatimento invalido"},
    {34, "34-Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "35-Abatimento a conceder nao confere"},
    {36, "36-Concessao de abatimento - ja existe abatimento anterior"},
    {37, "37-Codigo para protesto invalido"},
    {38, "38-Prazo para protesto invalido"},
    {39, "39-Pedido de protesto nao permitido para o titulo"},
    {40, "40-Titulo com ordem de protesto emitida"},
    {41, "41-Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "42-Codigo para baixa/devolucao invalido"},
    {43, "43-Prazo para baixa/devolucao invalido"},
    {44, "44-Codigo da moeda invalido"},
    {45, "45-Nome do sacado nao informado"},
    {46, "46-Tipo/numero de inscricao do sacado invalidos"},
    {47, "47-Endereco do sacado nao informado"},
    {48, "48-CEP invalido"},
    {49, "49-CEP sem praca de cobranca (nao localizada)"},
    {50, "50-CEP referente a um banco correspondente"},
    {51, "51-CEP incompativel com a unidade da federacao"},
    {52, "52-Unidade da federacao invalida"},
    {53, "53-Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "54-Sacador/avalista nao informado"},
    {55, "55-Nosso numero no banco correspondente nao informado"},
    {56, "56-Codigo do banco correspondente nao informado"},
    {57, "57-Codigo da multa invalido"},
    {58, "58-Data da multa invalida"},
    {59, "59-Valor/percentual da multa invalido"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {61, "61-Alteracao da agencia cobradora/DV invalida"},
    {62, "62-Tipo de impressao invalido"},
    {63, "63-Entrada para titulo ja cadastrado"},
    {64, "64-Numero da linha invalido"},
    {65, "65-Codigo do banco para debito invalido"},
    {66, "66-Agencia/conta/DV para debito invalido"},
    {67, "67-Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {88, "88-Arquivo em duplicidade"},
    {99, "99-Contrato inexistente"},
    {101, "Rejeição da alteração do número controle do participante"},
    {102, "Rejeição da alteração dos dados do Pagador"},
    {103, "Rejeição da alteração dos dados do Sacador/avalista"},
    {104, "Pagador DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {106, "Código do Convenente Inválido ou Encerrado"},
    {107, "Título já se encontra na situação Pretendida"},
    {108, "Valor do Abatimento inválido para cancelamento"},
    {109, "Não autoriza pagamento parcial"}};

constexpr TextoPorCodigo kMotivoBaixa240[] = {
    {0, "00-Solicitada pelo cliente"},
    {14, "14-Protestado"},
    {15, "15-Título Excluído"},
    {18, "18-Por alteração de carteira"},
    {19, "19-Débito automático"},
    {31, "31-Liquidado anteriormente"},
    {32, "32-Habilitado em processo"},
    {33, "33-Incobrável por nosso intermédio"},
    {34, "34-Transferido para créditos em liquidação"},
    {46, "46-Por alteração da variação"},
    {47, "47-Por alteração da variação"},
    {51, "51-Acerto"},
    {90, "90-Baixa automática"}};

constexpr TextoPorCodigo kMotivoEntrada240[] = {
    {0, "00-Por meio magnético"},
    {11, "11-Por via convencional"},
    {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"},
    {18, "18-Por alteração de carteira"}};

constexpr TextoPorCodigo kMotivoLiquidacao400[] = {
    {1, "01-Liquidação normal"},
    {2, "02-Liquidação parcial"},
    {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"},
    {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"},
    {9, "09-Liquidação em cartório"}};

// Refused commands (CNAB 400).
constexpr TextoPorCodigo kMotivoRecusa400[] = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo/só admissível na carteira"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador (só admissível em cobrança simples- cart. 11 e 17)"},
    {15, "15-Título sacado contra órgão do Poder Público (só admissível na carteira 11 e sem ordem de protesto)"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereço do cliente não informado (ECT)"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso-número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido (Seu número)"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereço não informado"},
    {30, "30-Registro de título já liquidado (cart. 17-tipo 4)"},
    {31, "31-Numero do borderô inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Numero da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior à data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {43, "43-Código de unidade variável incompatível com a data de emissão do título"},
    {44, "44-Dados para débito ao sacado inválidos"},
    {45, "45-Carteira/variação encerrada"},
    {46, "46-Convênio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompatível com a carteira"},
    {51, "51-Código do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra na situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompatível com a carteira"},
    {58, "58-Impossível a variação única para a carteira indicada"},
    {59, "59-Título vencido em transferência para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em variação única para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de débito inválida para o código de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passível de débito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar-não pode ser encaminhado a cartório"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "67-Título/carne rejeitado"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de Juros Inválido"},
    {70, "70-Título já se encontra isento de juros"},
    {71, "71-Código de Juros Inválido"},
    {72, "72-Prefixo da Ag. cobradora inválido"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (Desconto/Vendor)"},
    {75, "75–Qtde. de dias do prazo limite p/ recebimento de título vencido inválido"},
    {76, "76–Titulo excluído automaticamente por decurso deprazo CIOPE (Desconto/Vendor)"},
    {77, "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existência"},
    {99, "99-Outros motivos"}};

constexpr TextoPorCodigo kMotivoTipoCobranca400[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"}};

std::string motivo_generico_bb(int codigo) { return foundation::InteiroComZeros(codigo, 2) + " - Outros Motivos"; }

template <std::size_t N>
std::string texto_ou_vazio_bb(const TextoPorCodigo (&tabela)[N], int codigo) {
  const char* const* texto = procurar_bb(tabela, codigo);
  return texto ? std::string(*texto) : std::string();
}

bool um_de_bb(TOrvoTipoOcorrencia tipo, std::initializer_list<TOrvoTipoOcorrencia> tipos) {
  for (TOrvoTipoOcorrencia t : tipos)
    if (t == tipo) return true;
  return false;
}

// Negativation reasons: both layouts share them. Empty when the type has no such table.
bool motivo_negativacao_bb(TOrvoTipoOcorrencia tipo, int codigo, std::string& texto) {
  if (um_de_bb(tipo, {toRetornoConfirmacaoPedidoExclNegativacao, toRetornoExclusaoNegativacao})) {
    texto = texto_ou_vazio_bb(kMotivoExclusaoNegativacao, codigo);
    return true;
  }
  if (um_de_bb(tipo, {toRetornoConfirmacaoRecebPedidoNegativacao, toRetornoInclusaoNegativacao})) {
    texto = texto_ou_vazio_bb(kMotivoInclusaoNegativacao, codigo);
    return true;
  }
  return false;
}

std::string motivo_240_bb(TOrvoTipoOcorrencia tipo, int codigo) {
  std::string texto;
  if (um_de_bb(tipo, {toRetornoBaixaAutomatica, toRetornoLiquidado, toRetornoLiquidadoSemRegistro}))
    texto = texto_ou_vazio_bb(kMotivoCanal240, codigo);
  else if (motivo_negativacao_bb(tipo, codigo, texto))
    ;
  else if (tipo == toRetornoDebitoTarifas)
    texto = texto_ou_vazio_bb(kMotivoTarifas240, codigo);
  else if (tipo == toRetornoRegistroRecusado)
    texto = texto_ou_vazio_bb(kMotivoRejeicao240, codigo);
  else
    texto = motivo_generico_bb(codigo);
  // Write-off and entry reasons override the first step for the codes they list.
  if (um_de_bb(tipo, {toRetornoBaixaAutomatica, toRetornoBaixaSolicitada, toRetornoDebitoEmConta})) {
    if (const char* const* baixa = procurar_bb(kMotivoBaixa240, codigo)) texto = *baixa;
  } else if (tipo == toRetornoRegistroConfirmado) {
    if (const char* const* entrada = procurar_bb(kMotivoEntrada240, codigo)) texto = *entrada;
  }
  return texto;
}

std::string motivo_400_bb(TOrvoTipoOcorrencia tipo, int codigo) {
  std::string texto;
  if (um_de_bb(tipo, {toRetornoChequePendenteCompensacao, toRetornoLiquidado, toRetornoLiquidadoEmCartorio,
                      toRetornoLiquidadoPorConta, toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro}))
    return texto_ou_vazio_bb(kMotivoLiquidacao400, codigo);
  if (tipo == toRetornoComandoRecusado) return texto_ou_vazio_bb(kMotivoRecusa400, codigo);
  if (motivo_negativacao_bb(tipo, codigo, texto)) return texto;
  if (um_de_bb(tipo, {toRetornoTipoCobrancaAlterado, toRetornoTituloPagoEmCheque}))
    return texto_ou_vazio_bb(kMotivoTipoCobranca400, codigo);
  return motivo_generico_bb(codigo);
}

}  // namespace

std::string MotivoTarifaCnab240(int Codigo) { return texto_ou_vazio_bb(kMotivoTarifas240, Codigo); }

TOrvoTipoOcorrencia TOrvoBancoBrasil::CodOcorrenciaToTipo(int CodOcorrencia) {
  const bool cnab240 = Boleto().LayoutRemessa == c240;
  if (const TOrvoTipoOcorrencia* tipo = cnab240 ? procurar_bb(kTipo240, CodOcorrencia) : procurar_bb(kTipo400, CodOcorrencia))
    return *tipo;
  if (const TOrvoTipoOcorrencia* tipo = procurar_bb(kTipoComum, CodOcorrencia)) return *tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoBrasil::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const bool cnab240 = Boleto().LayoutRemessa == c240;
  if (const char* const* codigo = cnab240 ? procurar_bb(kCodigo240, TipoOcorrencia) : procurar_bb(kCodigo400, TipoOcorrencia))
    return *codigo;
  if (const char* const* codigo = procurar_bb(kCodigoComum, TipoOcorrencia)) return *codigo;
  return "02";
}

std::string TOrvoBancoBrasil::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240 ? texto_ou_vazio_bb(kDescricao240, codigo)
                                        : texto_ou_vazio_bb(kDescricao400, codigo);
}

TOrvoTipoOcorrencia TOrvoBancoBrasil::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  const TOrvoTipoOcorrencia* tipo = procurar_bb(kTipoRemessa, CodOcorrencia);
  return tipo ? *tipo : toRemessaRegistrar;
}

std::string TOrvoBancoBrasil::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return Boleto().LayoutRemessa == c240 ? motivo_240_bb(TipoOcorrencia, CodMotivo)
                                        : motivo_400_bb(TipoOcorrencia, CodMotivo);
}

}  // namespace orvo::boleto
