// boleto/bancos/banco_santander_tabelas.cpp — Santander: the occurrence codes of the return files
// (a table of each layout tried before the table both share), the remittance movement codes and
// the reasons that come with an occurrence. The component's LayoutRemessa chooses the layout.
#include <string>

#include "boleto/bancos/banco_santander.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

constexpr auto kOcorrenciasSantander = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoTituloNaoExiste, "01", "01-Título Não Existe"},
    {toRetornoRegistroConfirmado, "02", "02-Entrada Tít.Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Tít.Rejeitada"},
    {toRetornoTransferenciaCarteiraEntrada, "04", "04-Transf. de Carteira/Entrada"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05-Transf. de Carteira/Baixa"},
    {toRetornoLiquidado, "06", "06-Liquidação"},
    {toRetornoLiquidadoPorConta, "07", "07-Liquidação por Conta"},
    {toRetornoLiquidadoSaldoRestante, "08", "08-Liquidação por Saldo"},
    {toRetornoBaixaAutomatica, "09", "09-Baixa Automática"},
    {toRetornoBaixadoInstAgencia, "10", "10-Tít.Baix.Conf.Instrução"},
    {toRetornoTituloEmSer, "11", "11-Em Ser"},
    {toRetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {toRetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, "14", "14-Prorrogação de Vencimento"},
    {toRetornoProtestado, "15", "15-Confirmação de Protesto"},
    {toRetornoTituloJaBaixado, "16", "16-Tít.Já Baixado/Liquidado"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Recebimento da Instrução Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Recebimento da Instrução Não Protestar"},
    {toRetornoEncaminhadoACartorio, "21", "21-Tít. Enviado a Cartório"},
    {toRetornoRetiradoDeCartorio, "22", "22-Tít. Retirado de Cartório"},
    {toRetornoEntradaEmCartorio, "23", "23-Remessa a Cartório"},
    {toRetornoAlteracaoUsoCedente, "27", "27-Confirmação alt.de outros dados"},
    {toRetornoDebitoTarifas, "28", "28-Débito de tarifas e custas"},
    {toRetornoOcorrenciasDoSacado, "29", "29-Ocorrência do sacado"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30-Alteração de dados rejeitada"},
    {toRetornoIOFInvalido, "32", "32-Código IOF Inválido"},
    {toRetornoRecebimentoInstrucaoNaoProtestar, "38", "38-Recebimento da Instrução Não Protestar"},
    {toRetornoConfirmacaoAlteracaoValorNominal, "61", ""},
});

// The values each layout reads differently, tried before the shared table.
constexpr auto kTiposSantander240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
    {toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório/Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {toRetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {toRetornoTituloDDAReconhecidoPagador, "35", ""},
    {toRetornoTituloDDANaoReconhecidoPagador, "36", ""},
    {toRetornoTituloDDARecusadoCIP, "37", ""},
    {toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, "91", ""},
    {toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, "92", ""},
});

constexpr auto kTiposSantander400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoLiquidadoEmCartorio, "17", "17-Liquidado em Cartório"},
    {toRetornoCustasCartorio, "24", "24-Custas de Cartório"},
    {toRetornoRecebimentoInstrucaoProtestar, "25", "25-Protestar Título"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "26", "26-Sustar Protesto"},
    {toRetornoTituloDDAReconhecidoPagador, "51", ""},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", ""},
    {toRetornoTituloDDARecusadoCIP, "53", ""},
    {toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, "62", ""},
    {toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, "63", ""},
});

// The texts of the codes each layout describes; the value of these rows is not read.
constexpr auto kDescricoesSantander240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
    {toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório/Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado"},
    {toRetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {toRetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido Pelo Sacado"},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA Não Reconhecido Pelo Sacado"},
    {toRetornoTituloDDARecusadoCIP, "53", "53-Título DDA Recusado Pela CIP"},
});

constexpr auto kDescricoesSantander400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoLiquidadoEmCartorio, "17", "17-Liquidado em Cartório"},
    {toRetornoCustasCartorio, "24", "24-Custas de Cartório"},
    {toRetornoRecebimentoInstrucaoProtestar, "25", "25-Protestar Título"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "26", "26-Sustar Protesto"},
    {toRetornoTituloDDAReconhecidoPagador, "35", "35-Título DDA Reconhecido Pelo Sacado"},
    {toRetornoTituloDDANaoReconhecidoPagador, "36", "36-Título DDA Não Reconhecido Pelo Sacado"},
    {toRetornoTituloDDARecusadoCIP, "37", "37-Título DDA Recusado Pela CIP"},
});

constexpr auto kRemessaSantander = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaAlterarControleParticipante, "07"},
    {toRemessaAlterarNumeroControle, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaConcederDesconto, "10"},
    {toRemessaCancelarDesconto, "11"},
    {toRemessaCancelarInstrucaoProtesto, "18"},
    {toRemessaAlterarOutrosDados, "31"},
    {toRemessaAlteracaoValorNominal, "47"},
    {toRemessaAlterarValorMinimo, "48"},
    {toRemessaAlterarValorMaximo, "49"},
    {toRemessaNaoProtestar, "98"},
});

// The movements CNAB 400 does not have: written there as an entry.
bool SoNoCnab240Santander(TOrvoTipoOcorrencia tipo) {
  return tipo == toRemessaConcederDesconto || tipo == toRemessaCancelarDesconto || tipo == toRemessaAlterarOutrosDados;
}

// The reasons of a refused entry or command in CNAB 240 (the bank's texts as it writes them).
constexpr const char* kRejeicoesSantander240[] = {
    nullptr,
    "Codigo do banco invalido",
    "Codigo do registro detalhe invalido",
    "Codigo do segmento invalido",
    "Codigo do movimento nao permitido para carteira",
    "Codigo do movimento invalido",
    "Tipo/numero de inscricao do beneficiário invalidos",
    "Agencia/Conta/DV invalidos",
    "Nosso numero invalido",
    "Nosso numero duplicado",
    "Carteira invalida",
    "Forma de cadastramento do titulo invalida",
    "Tipo de documento invalido",
    "Identificacao da emissao do boleto invalida",
    "Identificacao da distribuicao do boleto invalida",
    "Caracteristicas da cobranca incompativeis",
    "Data de vencimento invalida",
    "Data de vencimento anterior a data de emissao",
    "Vencimento fora do prazo de operacao",
    "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias",
    "Valor do titulo invalido",
    "Especie do titulo invalida",
    "Especie nao permitida para a carteira",
    "Aceite invalido",
    "Data de emissao invalida",
    "Data de emissao posterior a data de entrada",
    "Codigo de juros de mora invalido",
    "Valor/Taxa de juros de mora invalido",
    "Codigo do desconto invalido",
    "Valor do desconto maior ou igual ao valor do titulo ",
    "Desconto a conceder nao confere",
    "Concessao de desconto - ja existe desconto anterior",
    "Valor do IOF invalido",
    "Valor do abatimento invalido",
    "Valor do abatimento maior ou igual ao valor do titulo",
    "Abatimento a conceder nao confere",
    "Concessao de abatimento - ja existe abatimento anterior",
    "Codigo para protesto invalido",
    "Prazo para protesto invalido",
    "Pedido de protesto nao permitido para o titulo",
    "Titulo com ordem de protesto emitida",
    "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto",
    "Codigo para baixa/devolucao invalido",
    "Prazo para baixa/devolucao invalido",
    "Codigo da moeda invalido",
    "Nome do pagador nao informado",
    "Tipo/numero de inscricao do pagador invalidos",
    "Endereco do pagador nao informado",
    "CEP invalido",
    "CEP sem praca de cobranca /nao localizado",
    "CEP referente a um Banco Correspondente",
    "CEP incompativel com a unidade da federacao",
    "Unidade da federacao invalida",
    "Tipo/numero de inscricao do sacador/avalista invalidos",
    "Sacador/Avalista nao informado",
    "Nosso numero no Banco Correspondente nao informado",
    "Codigo do Banco Correspondente nao informado",
    "Codigo da multa invalido",
    "Data da multa invalida",
    "Valor/Percentual da multa invalido",
    "Movimento para titulo nao cadastrado",
    "Alteracao da agencia cobradora/dv invalida",
    "Tipo de impressao invalido",
    "Entrada para titulo ja cadastrado",
    "Numero da linha invalido",
    "A espécie de título não permite a instrução",
};

struct MotivoSantander {
  int codigo;
  const char* texto;
};

constexpr MotivoSantander kRejeicoesSantander240Altas[] = {
    {72, "Entrada de título Sem Registro"},
    {90, "Identificador/Quantidade de Parcelas de carnê invalido"},
    {92, "Data de Desconto Inválida"},
};

constexpr const char* kCanaisLiquidacaoSantander[] = {
    nullptr,
    "01-Por saldo",
    "02-Por conta",
    "03-No próprio banco",
    "04-Compensação eletrônica",
    "05-Compensação convencional",
    "06-Arquivo magnético",
    "07-Após feriado local",
    "08-Em cartório",
    "09-Pagamento Parcial",
};

// The CNAB 400 reasons known here, each text led by its code.
constexpr MotivoSantander kMotivosSantander400[] = {
    {1, "001-NOSSO NUMERO NAO NUMERICO"},
    {15, "015-DATA EMISSAO NÃO NUMERICA"},
    {30, "030-DT VENC MENOR DE 15 DIAS DA DT PROCES"},
    {43, "043-NAO BAIXAR,  COMPL. INFORMADO INVALIDO"},
    {92, "092-NOSSO NUMERO JA CADASTRADO"},
    {99, "099-REGISTRO DUPLICADO NO MOVIMENTO DIÁRIO"},
    {140, "140-COD. SEQUEC.DO REG. DETALHE INVALIDO"},
    {218, "218-BCO COMPENSACAO NAO NUMERICO (D3Q)"},
    {254, "254-COD.MSG.P.REC.SACADO INVALIDO(D3S)"},
    {261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
};

template <std::size_t N>
const char* TextoDoMotivoSantander(const MotivoSantander (&lista)[N], int codigo) {
  for (const MotivoSantander& m : lista)
    if (m.codigo == codigo) return m.texto;
  return nullptr;
}

template <std::size_t N>
const char* TextoDaPosicaoSantander(const char* const (&lista)[N], int codigo) {
  return codigo > 0 && static_cast<std::size_t>(codigo) < N ? lista[codigo] : nullptr;
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoSantander::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kTiposSantander240, kOcorrenciasSantander, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kTiposSantander400, kOcorrenciasSantander, CodOcorrencia);
}

std::string TOrvoBancoSantander::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kTiposSantander240, kOcorrenciasSantander, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kTiposSantander400, kOcorrenciasSantander, TipoOcorrencia);
}

std::string TOrvoBancoSantander::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kDescricoesSantander240, kOcorrenciasSantander, codigo)
             : DescricaoDoCodigoOcorrencia(kDescricoesSantander400, kOcorrenciasSantander, codigo);
}

TOrvoTipoOcorrencia TOrvoBancoSantander::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaSantander, CodOcorrencia);
}

std::string TOrvoBancoSantander::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  if (Boleto().LayoutRemessa == c400 && SoNoCnab240Santander(TipoOcorrencia)) return "01";
  return CodigoRemessaOuRegistrar(kRemessaSantander, TipoOcorrencia);
}

std::string TOrvoBancoSantander::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (Boleto().LayoutRemessa == c400) {
    if (const char* texto = TextoDoMotivoSantander(kMotivosSantander400, CodMotivo)) return foundation::TextoNativo(texto);
    return foundation::InteiroComZeros(CodMotivo, 3) + " - Outros Motivos";
  }
  switch (TipoOcorrencia) {
    case toRetornoComandoRecusado:
    case toRetornoRegistroRecusado: {
      const char* texto = TextoDaPosicaoSantander(kRejeicoesSantander240, CodMotivo);
      if (!texto) texto = TextoDoMotivoSantander(kRejeicoesSantander240Altas, CodMotivo);
      return texto ? foundation::TextoNativo(texto) : std::string();
    }
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro: {
      const char* texto = TextoDaPosicaoSantander(kCanaisLiquidacaoSantander, CodMotivo);
      return texto ? foundation::TextoNativo(texto) : std::string();
    }
    default: return foundation::InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
  }
}

}  // namespace orvo::boleto
