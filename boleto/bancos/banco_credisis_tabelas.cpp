// boleto/bancos/banco_credisis_tabelas.cpp — CrediSIS: the occurrence codes of the return files of
// each layout (the table follows the remittance layout chosen), their descriptions, and the texts
// of the reasons that come with an occurrence (groups of each layout, then groups both share).
#include <string>

#include "boleto/bancos/banco_credisis.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

// A value with two codes is written back as the code of its last row: a protest stayed as 24 (97
// reads as a stay too). Codes read as the value of their first row.
constexpr auto kOcorrencias400Credisis = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Confirmação de Entrada de Título"},
    {toRetornoComandoRecusado, "03", "03-Comando recusado"},
    {toRetornoRegistroRecusado, "03", "03-Comando recusado"},
    {toRetornoLiquidadoSemRegistro, "05", "05-Liquidado sem registro"},
    {toRetornoLiquidado, "06", "06-Liquidação Normal"},
    {toRetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
    {toRetornoLiquidadoSaldoRestante, "08", "08-Liquidação por Saldo"},
    {toRetornoBaixaAutomatica, "09", "09-Baixa de Título"},
    {toRetornoBaixaSolicitada, "10", "10-Baixa Solicitada"},
    {toRetornoTituloEmSer, "11", "11-Titulos em Ser"},
    {toRetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {toRetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, "14", "14-Alteração de Vencimento do Titulo"},
    {toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {toRetornoConfirmacaoAlteracaoJurosMora, "16", "16-Confirmação de alteração de juros de mora"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação de recebimento de instruções para protesto"},
    {toRetornoDebitoEmConta, "20", "20-Débito em Conta"},
    {toRetornoNomeSacadoAlterado, "21", "21-Alteração do Nome do Sacado"},
    {toRetornoEnderecoSacadoAlterado, "22", "22-Alteração do Endereço do Sacado"},
    {toRetornoEntradaEmCartorio, "23", "23-Indicação de encaminhamento a cartório"},
    {toRetornoProtestoSustado, "97", "97-Despesas de Sustação de Protesto"},
    {toRetornoProtestoSustado, "24", "24-Sustar Protesto"},
    {toRetornoJurosDispensados, "25", "25-Dispensar Juros"},
    {toRetornoManutencaoTituloVencido, "28", "28-Manutenção de titulo vencido"},
    {toRetornoDescontoConcedido, "31", "31-Conceder desconto"},
    {toRetornoDescontoCancelado, "32", "32-Não conceder desconto"},
    {toRetornoDescontoRetificado, "33", "33-Retificar desconto"},
    {toRetornoAlterarDataDesconto, "34", "34-Alterar data para desconto"},
    {toRetornoRecebimentoInstrucaoAlterarJuros, "35", "35-Cobrar multa"},
    {toRetornoRecebimentoInstrucaoDispensarJuros, "36", "36-Dispensar multa"},
    {toRetornoDispensarIndexador, "37", "37-Dispensar indexador"},
    {toRetornoDispensarPrazoLimiteRecebimento, "38", "38-Dispensar prazo limite para recebimento"},
    {toRetornoAlterarPrazoLimiteRecebimento, "39", "39-Alterar prazo limite para recebimento"},
    {toRetornoChequeDevolvido, "44", "44-Título pago com cheque devolvido"},
    {toRetornoChequePendenteCompensacao, "46", "46-Título pago com cheque, aguardando compensação"},
    {toRetornoTipoCobrancaAlterado, "72", "72-Alteração de tipo de cobrança"},
    {toRetornoDespesasProtesto, "96", "96-Despesas de Protesto"},
    {toRetornoDespesasSustacaoProtesto, "97", "97-Despesas de Sustação de Protesto"},
    {toRetornoDebitoCustasAntecipadas, "98", "98-Débito de Custas Antecipadas"},
});

constexpr auto kOcorrencias240Credisis = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02 – Entrada confirmada"},
    {toRetornoRegistroRecusado, "03", "03 – Entrada Rejeitada"},
    {toRetornoTransferenciaCarteiraEntrada, "04", "04 – Transferência de Carteira/Entrada"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05 – Transferência de Carteira/Baixa"},
    {toRetornoLiquidado, "06", "06 – Liquidação"},
    {toRetornoBaixaAutomatica, "09", "09 – Baixa"},
    {toRetornoTituloEmSer, "11", "11 – Títulos em Carteira (em ser)"},
    {toRetornoAbatimentoConcedido, "12", "12 – Confirmação Recebimento Instrução de Abatimento"},
    {toRetornoAbatimentoCancelado, "13", "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {toRetornoVencimentoAlterado, "14", "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {toRetornoBaixadoFrancoPagamento, "15", "15 – Franco de Pagamento"},
    {toRetornoLiquidadoSemRegistro, "17", "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19 – Confirmação Recebimento Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {toRetornoEntradaEmCartorio, "23", "23 – Remessa a Cartório"},
    {toRetornoRetiradoDeCartorio, "24", "24 – Retirada de Cartório e Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25 – Protestado e Baixado"},
    {toRetornoInstrucaoRejeitada, "26", "26 – Instrução Rejeitada"},
    {toRetornoAlteracaoUsoCedente, "27", "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {toRetornoDebitoTarifas, "28", "28 – Débito de Tarifas/Custas"},
    {toRetornoOcorrenciasDoSacado, "29", "29 – Ocorrências do Sacado"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30 – Alteração de Dados Rejeitada"},
    {toRetornoChequeDevolvido, "44", "44 – Título pago com cheque devolvido"},
    {toRetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"},
});

// ---- reasons ----------------------------------------------------------------------------------

enum class LayoutMotivoCredisis { c400, c240, Ambos };

struct MotivoCredisis {
  int codigo;
  const char* texto;
};

// The reasons of a refused command whose wording the bank publishes here; the others have no text.
constexpr MotivoCredisis kComandoRecusado400Credisis[] = {
    {1, "01-Identificação inválida"}, {9, "09-Data de vencimento inválida"}, {21, "21-Carteira inválida"},
    {23, "23-Faixa nosso número excedida"}, {33, "33-Nosso número já existente"}, {45, "45-Carteira"},
    {63, "63-DV do nosso número inválido"}, {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "66-Título/carne rejeitado"}, {73, "73–Numero do controle do participante inválido"},
    {80, "80-Nosso número inválido"}, {84, "84-Título não localizado na existencia"}, {99, "99-Outros motivos"}};

constexpr MotivoCredisis kLiquidacao400Credisis[] = {
    {1, "01-Liquidação normal"}, {2, "02-Liquidação parcial"}, {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"}, {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"}, {9, "09-Liquidação em cartório"}};

constexpr MotivoCredisis kTipoCobranca400Credisis[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"}};

constexpr MotivoCredisis kLiquidacao240Credisis[] = {
    {1, "Por saldo"}, {2, "Parcial"}, {3, "No proprio banco"}, {4, "Compensacao eletronica"},
    {5, "Compensacao convencional"}, {6, "Por meio eletronico"}, {7, "Apos feriado local"}, {8, "Em cartorio"},
    {9, "Comandada banco"}, {10, "Comandada cliente arquivo"}, {11, "Comandada cliente on-line"},
    {12, "Decurso prazo - cliente"}, {13, "Decurso prazo - banco"}, {30, "Liquidação no Guichê de Caixa em cheque"}};

constexpr MotivoCredisis kTarifas240Credisis[] = {
    {1, "01-Tarifa de Extrato de Posição"}, {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"}, {4, "04-Tarifa de Protesto"}, {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"}, {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"}, {9, "09-Custas de Sustação de Protesto"}, {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"}, {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"}, {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"}, {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"}, {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"}, {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"}};

// The reasons of a refused entry whose wording the bank publishes here; the others have no text.
constexpr MotivoCredisis kRegistroRecusado240Credisis[] = {
    {1, "Codigo do banco invalido"}, {8, "Nosso numero invalido"}, {9, "Nosso numero duplicado"},
    {16, "Data de vencimento invalida"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {20, "Valor do titulo invalido"}, {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {45, "Nome do sacado nao informado"}, {48, "CEP invalido"}, {60, "Movimento para titulo nao cadastrado"},
    {63, "Entrada para titulo ja cadastrado"}, {88, "Arquivo em duplicidade"}, {99, "Contrato inexistente"}};

constexpr MotivoCredisis kExcluido240Credisis[] = {{15, "15-Título Excluído"}};

constexpr MotivoCredisis kBaixaCredisis[] = {
    {0, "00-Solicitada pelo cliente"}, {14, "14-Protestado"}, {15, "15-Protestado"},
    {18, "18-Por alteração de carteira"}, {19, "19-Débito automático"}, {31, "31-Liquidado anteriormente"},
    {32, "32-Habilitado em processo"}, {33, "33-Incobrável por nosso intermédio"},
    {34, "34-Transferido para créditos em liquidação"}, {46, "46-Por alteração da variação"},
    {47, "47-Por alteração da variação"}, {51, "51-Acerto"}, {90, "90-Baixa automática"}};

constexpr MotivoCredisis kRegistroConfirmadoCredisis[] = {
    {0, "00-Por meio magnético"}, {11, "11-Por via convencional"}, {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"}, {18, "18-Por alteração de carteira"}};

struct GrupoMotivosCredisis {
  LayoutMotivoCredisis layout;
  TOrvoTipoOcorrencia tipos[5];
  int quantos_tipos;
  const MotivoCredisis* motivos;
  std::size_t quantos;
};

template <std::size_t N>
constexpr GrupoMotivosCredisis grupo_credisis(LayoutMotivoCredisis layout, std::initializer_list<TOrvoTipoOcorrencia> tipos,
                                              const MotivoCredisis (&motivos)[N]) {
  GrupoMotivosCredisis g{layout, {}, 0, motivos, N};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

// The groups of the layout come before the shared ones: a code both list takes the layout's text.
const GrupoMotivosCredisis kGruposMotivosCredisis[] = {
    grupo_credisis(LayoutMotivoCredisis::c400, {toRetornoComandoRecusado}, kComandoRecusado400Credisis),
    grupo_credisis(LayoutMotivoCredisis::c400,
                   {toRetornoLiquidado, toRetornoLiquidadoEmCartorio, toRetornoLiquidadoPorConta,
                    toRetornoLiquidadoSaldoRestante, toRetornoLiquidadoSemRegistro},
                   kLiquidacao400Credisis),
    grupo_credisis(LayoutMotivoCredisis::c400, {toRetornoTipoCobrancaAlterado, toRetornoTituloPagoEmCheque},
                   kTipoCobranca400Credisis),
    grupo_credisis(LayoutMotivoCredisis::c240,
                   {toRetornoBaixaAutomatica, toRetornoLiquidado, toRetornoLiquidadoSemRegistro}, kLiquidacao240Credisis),
    grupo_credisis(LayoutMotivoCredisis::c240, {toRetornoDebitoTarifas}, kTarifas240Credisis),
    grupo_credisis(LayoutMotivoCredisis::c240, {toRetornoRegistroRecusado}, kRegistroRecusado240Credisis),
    grupo_credisis(LayoutMotivoCredisis::c240,
                   {toRetornoBaixaAutomatica, toRetornoBaixaSolicitada, toRetornoDebitoEmConta}, kExcluido240Credisis),
    grupo_credisis(LayoutMotivoCredisis::Ambos,
                   {toRetornoBaixaAutomatica, toRetornoBaixaSolicitada, toRetornoDebitoEmConta}, kBaixaCredisis),
    grupo_credisis(LayoutMotivoCredisis::Ambos, {toRetornoRegistroConfirmado}, kRegistroConfirmadoCredisis),
};

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoCredisis::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kOcorrencias240Credisis, kOcorrencias240Credisis, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kOcorrencias400Credisis, kOcorrencias400Credisis, CodOcorrencia);
}

std::string TOrvoBancoCredisis::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrencias240Credisis, kOcorrencias240Credisis, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrencias400Credisis, kOcorrencias400Credisis, TipoOcorrencia);
}

std::string TOrvoBancoCredisis::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrencias240Credisis, kOcorrencias240Credisis, codigo)
             : DescricaoDoCodigoOcorrencia(kOcorrencias400Credisis, kOcorrencias400Credisis, codigo);
}

std::string TOrvoBancoCredisis::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  const LayoutMotivoCredisis layout =
      Boleto().LayoutRemessa == c240 ? LayoutMotivoCredisis::c240 : LayoutMotivoCredisis::c400;
  for (const GrupoMotivosCredisis& g : kGruposMotivosCredisis) {
    if (g.layout != layout && g.layout != LayoutMotivoCredisis::Ambos) continue;
    bool do_grupo = false;
    for (int i = 0; i < g.quantos_tipos; ++i) do_grupo = do_grupo || g.tipos[i] == TipoOcorrencia;
    if (!do_grupo) continue;
    for (std::size_t i = 0; i < g.quantos; ++i)
      if (g.motivos[i].codigo == CodMotivo) return foundation::TextoNativo(g.motivos[i].texto);
  }
  return {};
}

}  // namespace orvo::boleto
