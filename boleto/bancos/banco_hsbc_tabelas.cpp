// boleto/bancos/banco_hsbc_tabelas.cpp — the reasons that come with an occurrence in the return
// files of HSBC, also read by the layouts of Banco do Nordeste and Bic: one group of texts per
// occurrence value, each text by the reason's number.
#include <string>

#include "boleto/bancos/banco_hsbc.h"
#include "boleto/bancos/motivos_familia_bradesco.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using MotivoHSBC = TMotivoBanco;

constexpr const auto& kOutrosDadosRejeitadosHSBC = familia_bradesco::kOutrosDadosRejeitados;

constexpr MotivoHSBC kBaixadoInstAgenciaHSBC[] = {
    {0, "00-Baixado conforme instrucoes na agencia"},
    {14, "14-Titulo protestado"},
    {15, "15-Titulo excluido"},
    {16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {20, "20-Titulo baixado e transferido para desconto"},
};

constexpr MotivoHSBC kBaixadoViaArquivoHSBC[] = {
    {0, "00-Ocorrencia aceita"},
    {10, "10=Baixa comandada pelo cliente"},
};

constexpr MotivoHSBC kBaixaRejeitadaHSBC[] = {
    {4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {7, "07-Agencia\\Conta\\Digito invalidos"},
    {8, "08-Nosso numero invalido"},
    {10, "10-Carteira invalida"},
    {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {40, "40-Titulo com ordem de protesto emitido"},
    {42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {77, "70-Transferencia para desconto nao permitido para a carteira"},
    {85, "85-Titulo com pagamento vinculado"},
};

constexpr MotivoHSBC kComandoRecusadoHSBC[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Código do registro detalhe inválido"},
    {4, "04-Código de ocorrência não permitido para a carteira"},
    {5, "05-Código de ocorrência não numérico"},
    {7, "07-Agência/Conta/dígito inválidos"},
    {8, "08-Nosso número inválido"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do Título inválida"},
    {22, "22-Espécie não permitida para a carteira"},
    {24, "24-Data de emissão inválida"},
    {28, "28-Código de desconto via Telebradesco inválido"},
    {29, "29-Valor do desconto maior/igual ao valor do Título"},
    {30, "30-Desconto a conceder não confere"},
    {31, "31-Concessão de desconto - Já existe desconto anterior"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {36, "36-Concessão abatimento - Já existe abatimento anterior"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o Título"},
    {40, "40-Título com ordem de protesto emitido"},
    {41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {42, "42-Código para baixa/devolução inválido"},
    {45, "45-Nome do Sacado não informado"},
    {46, "46-Tipo/número de inscrição do Sacado inválidos"},
    {47, "47-Endereço do Sacado não informado"},
    {48, "48-CEP Inválido"},
    {50, "50-CEP referente a um Banco correspondente"},
    {53, "53-Tipo de inscrição do sacador avalista inválidos"},
    {60, "60-Movimento para Título não cadastrado"},
    {85, "85-Título com pagamento vinculado"},
    {86, "86-Seu número inválido"},
    {94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
};

constexpr MotivoHSBC kDebitoTarifasHSBC[] = {
    {2, "02-Tarifa de permanência título cadastrado"},
    {3, "03-Tarifa de sustação"},
    {4, "04-Tarifa de protesto"},
    {8, "08-Custas de protesto"},
    {12, "12-Tarifa de registro"},
    {13, "13-Tarifa titulo pago no Bradesco"},
    {40, "40-Baixa registro em duplicidade"},
    {55, "55-BIFAX"},
    {85, "85-Sem uso"},
    {99, "99-TR Tít. Baixado por decurso prazo"},
    {100, "100-Arquivo Retorno Antecipado"},
    {107, "107-Extrato de protesto"},
    {110, "110-Tarifa reg/pagto Bradesco Expresso"},
};

constexpr MotivoHSBC kDesagendamentoHSBC[] = {
    {81, "81-Tentativas esgotadas, baixado"},
    {82, "82-Tentativas esgotadas, pendente"},
    {83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
};

constexpr MotivoHSBC kCepIrregularHSBC[] = {
    {48, "48-CEP invalido"},
};

constexpr MotivoHSBC kLiquidadoHSBC[] = {
    {0, "00-Titulo pago com dinheiro"},
    {15, "15-Titulo pago com cheque"},
    {42, "42-Rateio nao efetuado"},
};

constexpr MotivoHSBC kLiquidadoAposBaixaHSBC[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};

constexpr MotivoHSBC kLiquidadoEmCartorioHSBC[] = {
    {0, "00-Pago com dinheiro"},
    {15, "15-Pago com cheque"},
};

constexpr MotivoHSBC kOcorrenciasDoSacadoHSBC[] = {
    {78, "78-Sacado alega que faturamento e indevido"},
    {116, "116-Sacado aceita/reconhece o faturamento"},
};

constexpr const auto& kRegistroConfirmadoHSBC = familia_bradesco::kRegistroConfirmado;

constexpr MotivoHSBC kRegistroRecusadoHSBC[] = {
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo da Ocorrencia Invalida"},
    {4, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {5, "05-Codigo de Ocorrencia nao numerico"},
    {7, "Agencia\\Conta\\Digito invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {13, "Idetificacao da emissao do boleto invalida"},
    {16, "Data de vencimento invalida"},
    {18, "Vencimento fora do prazo de operacao"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {24, "Data de emissao invalida"},
    {28, "Codigo de desconto invalido"},
    {38, "Prazo para protesto invalido"},
    {44, "Agencia cedente nao prevista"},
    {45, "Nome cedente nao informado"},
    {46, "Tipo/numero inscricao sacado invalido"},
    {47, "Endereco sacado nao informado"},
    {48, "CEP invalido"},
    {50, "CEP irregular - Banco correspondente"},
    {63, "Entrada para titulo ja cadastrado"},
    {65, "Limite excedido"},
    {66, "Numero autorizacao inexistente"},
    {68, "Debito nao agendado - Erro nos dados da remessa"},
    {69, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {70, "Debito nao agendado - Cedente nao autorizado pelo sacado"},
    {71, "Debito nao agendado - Cedente nao participa de debito automatico"},
    {72, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {73, "Debito nao agendado - Data de vencimento invalida"},
    {74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
};

struct GrupoHSBC {
  TOrvoTipoOcorrencia tipo;
  const MotivoHSBC* motivos;
  std::size_t quantos;
};

template <std::size_t N>
constexpr GrupoHSBC grupo_hsbc(TOrvoTipoOcorrencia tipo, const MotivoHSBC (&motivos)[N]) {
  return {tipo, motivos, N};
}

constexpr GrupoHSBC kGruposHSBC[] = {
    grupo_hsbc(toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDadosRejeitadosHSBC),
    grupo_hsbc(toRetornoBaixadoInstAgencia, kBaixadoInstAgenciaHSBC),
    grupo_hsbc(toRetornoBaixadoViaArquivo, kBaixadoViaArquivoHSBC),
    grupo_hsbc(toRetornoBaixaRejeitada, kBaixaRejeitadaHSBC),
    grupo_hsbc(toRetornoComandoRecusado, kComandoRecusadoHSBC),
    grupo_hsbc(toRetornoDebitoTarifas, kDebitoTarifasHSBC),
    grupo_hsbc(toRetornoDesagendamentoDebitoAutomatico, kDesagendamentoHSBC),
    grupo_hsbc(toRetornoEntradaRejeitaCEPIrregular, kCepIrregularHSBC),
    grupo_hsbc(toRetornoLiquidado, kLiquidadoHSBC),
    grupo_hsbc(toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidadoAposBaixaHSBC),
    grupo_hsbc(toRetornoLiquidadoEmCartorio, kLiquidadoEmCartorioHSBC),
    grupo_hsbc(toRetornoOcorrenciasDoSacado, kOcorrenciasDoSacadoHSBC),
    grupo_hsbc(toRetornoRegistroConfirmado, kRegistroConfirmadoHSBC),
    grupo_hsbc(toRetornoRegistroRecusado, kRegistroRecusadoHSBC),
};

}  // namespace

std::string MotivoRejeicaoHSBC(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const GrupoHSBC& g : kGruposHSBC) {
    if (g.tipo != TipoOcorrencia) continue;
    for (std::size_t i = 0; i < g.quantos; ++i)
      if (g.motivos[i].codigo == CodMotivo) return g.motivos[i].texto;
    break;
  }
  return foundation::InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
}

}  // namespace orvo::boleto
