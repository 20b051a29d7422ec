// boleto/bancos/banco_amazonia_tabelas.cpp — Banco da Amazônia: the occurrence codes of its CNAB 240
// and CNAB 400 returns (a table per layout tried before the table both share), their texts, and the
// texts of the reasons by group of occurrences.
#include <string>

#include "boleto/bancos/banco_amazonia.h"
#include "boleto/bancos/banco_brasil.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"

namespace orvo::boleto {

namespace {

constexpr auto kOcorrenciasAmazonia240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoTransferenciaCarteiraEntrada, "04", "04 – Transferência de Carteira/Entrada"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05 – Transferência de Carteira/Baixa"},
    {toRetornoBaixaAutomatica, "09", "09 – Baixa"},
    {toRetornoBaixadoFrancoPagamento, "15", "15 – Franco de Pagamento"},
    {toRetornoLiquidadoSemRegistro, "17", "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {toRetornoRetiradoDeCartorio, "24", "24 – Retirada de Cartório e Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25 – Protestado e Baixado"},
    {toRetornoInstrucaoRejeitada, "26", "26 – Instrução Rejeitada"},
    {toRetornoAlteracaoUsoCedente, "27", "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {toRetornoDebitoTarifas, "28", "28 – Débito de Tarifas/Custas"},
    {toRetornoOcorrenciasDoSacado, "29", "29 – Ocorrências do Sacado"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30 – Alteração de Dados Rejeitada"},
    {toRetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"},
});

constexpr auto kOcorrenciasAmazonia400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoLiquidadoSemRegistro, "05", "05-Liquidado sem registro"},
    {toRetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
    {toRetornoLiquidadoSaldoRestante, "08", "08-Liquidação por Saldo"},
    {toRetornoBaixaSolicitada, "10", "10-Baixa Solicitada"},
    {toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {toRetornoConfirmacaoAlteracaoJurosMora, "16", "16-Confirmação de alteração de juros de mora"},
    {toRetornoDebitoEmConta, "20", "20-Débito em Conta"},
    {toRetornoNomeSacadoAlterado, "21", "21-Alteração do Nome do Sacado"},
    {toRetornoEnderecoSacadoAlterado, "22", "22-Alteração do Endereço do Sacado"},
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
    {toRetornoChequePendenteCompensacao, "46", "46-Título pago com cheque, aguardando compensação"},
    {toRetornoTipoCobrancaAlterado, "72", "72-Alteração de tipo de cobrança"},
    {toRetornoDespesasProtesto, "96", "96-Despesas de Protesto"},
    {toRetornoDespesasSustacaoProtesto, "97", "97-Despesas de Sustação de Protesto"},
    {toRetornoDebitoCustasAntecipadas, "98", "98-Débito de Custas Antecipadas"},
});

// The codes both layouts share; their texts differ by layout (see the two text tables below).
constexpr auto kOcorrenciasAmazoniaComum = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", ""},
    {toRetornoRegistroRecusado, "03", ""},
    {toRetornoLiquidado, "06", ""},
    {toRetornoTituloEmSer, "11", ""},
    {toRetornoAbatimentoConcedido, "12", ""},
    {toRetornoAbatimentoCancelado, "13", ""},
    {toRetornoVencimentoAlterado, "14", ""},
    {toRetornoRecebimentoInstrucaoProtestar, "19", ""},
    {toRetornoEntradaEmCartorio, "23", ""},
    {toRetornoChequeDevolvido, "44", ""},
});

struct TextoAmazonia {
  int codigo;
  const char* texto;
};

// Texts of codes a layout describes although its own table does not pair them with a value.
constexpr TextoAmazonia kTextosAmazonia240[] = {
    {2, "02 – Entrada confirmada"},
    {3, "03 – Entrada Rejeitada"},
    {6, "06 – Liquidação"},
    {11, "11 – Títulos em Carteira (em ser)"},
    {12, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {19, "19 – Confirmação Recebimento Instrução de Protesto"},
    {23, "23 – Remessa a Cartório"},
    {44, "44 – Título pago com cheque devolvido"},
};

constexpr TextoAmazonia kTextosAmazonia400[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {6, "06-Liquidação Normal"},
    {9, "09-Baixa de Título"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {44, "44-Título pago com cheque devolvido"},
};

template <std::size_t N>
std::string texto_amazonia(const TextoAmazonia (&lista)[N], int codigo) {
  for (const TextoAmazonia& t : lista)
    if (t.codigo == codigo) return t.texto;
  return {};
}

constexpr TextoAmazonia kMotivosBaixa[] = {
    {0, "00-Solicitada pelo cliente"}, {14, "14-Protestado"}, {18, "18-Por alteração de carteira"},
    {19, "19-Débito automático"}, {31, "31-Liquidado anteriormente"}, {32, "32-Habilitado em processo"},
    {33, "33-Incobrável por nosso intermédio"}, {34, "34-Transferido para créditos em liquidação"},
    {46, "46-Por alteração da variação"}, {47, "47-Por alteração da variação"}, {51, "51-Acerto"},
    {90, "90-Baixa automática"},
};

// Only the rows whose texts are known here; the other motives of a refused command have an empty
// text.
constexpr TextoAmazonia kMotivosRecusa[] = {
    {1, "01-Identificação inválida"},
    {20, "20-Nome/endereco do cliente não informado /ECT/"},
    {42, "42-CEP do sacado inválido /ECT/"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
    {63, "63-DV do nosso número inválido"},
    {67, "66-Título/carne rejeitado"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (Desconto/Vendor)"},
    {75, "75–Qtde. de dias do prazo limite p/ recebimento de título vencido inválido"},
    {76, "76–Titulo excluído automaticamente por decurso deprazo CIOPE (Desconto/Vendor)"},
    {77, "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {99, "99-Outros motivos"},
};

constexpr TextoAmazonia kMotivosLiquidacao[] = {
    {1, "01-Liquidação normal"},
    {2, "02-Liquidação parcial"},
    {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"},
    {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"},
    {9, "09-Liquidação em cartório"},
};

constexpr TextoAmazonia kMotivosConfirmacao[] = {
    {0, "00-Por meio magnético"},
    {11, "11-Por via convencional"},
    {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"},
    {18, "18-Por alteração de carteira"},
};

constexpr TextoAmazonia kMotivosTipoCobranca[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"},
};

}  // namespace

std::string TOrvoBancoAmazonia::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrenciasAmazonia240, kOcorrenciasAmazoniaComum, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrenciasAmazonia400, kOcorrenciasAmazoniaComum, TipoOcorrencia);
}

TOrvoTipoOcorrencia TOrvoBancoAmazonia::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kOcorrenciasAmazonia240, kOcorrenciasAmazoniaComum, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kOcorrenciasAmazonia400, kOcorrenciasAmazoniaComum, CodOcorrencia);
}

std::string TOrvoBancoAmazonia::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  const bool cnab240 = Boleto().LayoutRemessa == c240;
  const TLinhaOcorrencia* linha = cnab240 ? LinhaDoCodigoOcorrencia(kOcorrenciasAmazonia240, codigo)
                                        : LinhaDoCodigoOcorrencia(kOcorrenciasAmazonia400, codigo);
  if (linha && !linha->descricao.empty()) return foundation::TextoNativo(linha->descricao);
  return cnab240 ? texto_amazonia(kTextosAmazonia240, codigo) : texto_amazonia(kTextosAmazonia400, codigo);
}

std::string TOrvoBancoAmazonia::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoBaixado:
    case toRetornoBaixaSolicitada:
    case toRetornoDebitoEmConta:
      if (CodMotivo == 15)
        return Boleto().LayoutRemessa == c240 ? "15-Título Excluído" : "15-Protestado";
      return texto_amazonia(kMotivosBaixa, CodMotivo);
    case toRetornoComandoRecusado: return texto_amazonia(kMotivosRecusa, CodMotivo);
    case toRetornoDebitoTarifas: return MotivoTarifaCnab240(CodMotivo);
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSemRegistro:
    case toRetornoTituloPagoEmCheque: return texto_amazonia(kMotivosLiquidacao, CodMotivo);
    case toRetornoRegistroConfirmado: return texto_amazonia(kMotivosConfirmacao, CodMotivo);
    case toRetornoTipoCobrancaAlterado: return texto_amazonia(kMotivosTipoCobranca, CodMotivo);
    default: return {};
  }
}

}  // namespace orvo::boleto
