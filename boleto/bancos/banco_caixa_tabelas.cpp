// boleto/bancos/banco_caixa_tabelas.cpp — Caixa Econômica Federal: the occurrence codes of the
// CNAB 400 and CNAB 240 return files (chosen by the component's layout), their descriptions, the
// remittance movement codes, the reasons that come with an occurrence and the payment channels.
#include <string>

#include "boleto/bancos/banco_caixa.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

// A row with an empty description is read but never written back: its value has no code.
constexpr auto kOcorrenciasCaixa400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "01", "01-Entrada Confirmada"},
    {toRetornoBaixaManualConfirmada, "02", "02-Baixa Manual Confirmada"},
    {toRetornoAbatimentoConcedido, "03", "03-Abatimento Concedido"},
    {toRetornoAbatimentoCancelado, "04", "04-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, "05", "05-Vencimento Alterado"},
    {toRetornoAlteracaoUsoCedente, "06", "06-Uso da Empresa Alterado"},
    {toRetornoPrazoProtestoAlterado, "07", "07-Prazo de Protesto Alterado"},
    {toRetornoPrazoDevolucaoAlterado, "08", "08-Prazo de Devolução Alterado"},
    {toRetornoDadosAlterados, "09", "09-Alteração Confirmada"},
    {toRetornoAlteracaoReemissaoBloquetoConfirmada, "10", "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, "11",
     "11-Alteração da Opção de Protesto para Devolução Confirmada"},
    {toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada, "12",
     "12-Alteração da Opção de Devolução para Protesto Confirmada"},
    {toRetornoTituloEmSer, "20", "20-Em Ser"},
    {toRetornoLiquidado, "21", "21-Liquidação"},
    {toRetornoLiquidadoEmCartorio, "22", "22-Liquidação em Cartório"},
    {toRetornoBaixadoPorDevolucao, "23", "23-Baixa por Devolução"},
    {toRetornoBaixaPorProtesto, "25", "25-Baixa por Protesto"},
    {toRetornoEncaminhadoACartorio, "26", "26-Título Enviado para Cartório"},
    {toRetornoProtestoSustado, "27", "27-Sustação de Protesto"},
    {toRetornoEstornoProtesto, "28", "28-Estorno de Protesto"},
    {toRetornoProtestoOuSustacaoEstornado, "29", "29-Estorno de Sustação de Protesto"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "30", "30-Alteração de Título"},
    {toRetornoTarifaDeManutencaoDeTitulosVencidos, "31", "31-Tarifa sobre Título Vencido"},
    {toRetornoOutrasTarifasAlteracao, "32", "32-Outras Tarifas de Alteração"},
    {toRetornoEstornoBaixaLiquidacao, "33", "33-Estorno de Baixa / Liquidação"},
    {toRetornoDebitoTarifas, "34", "34-Tarifas Diversas"},
    {toRetornoTituloDDAReconhecidoPagador, "51", ""},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", ""},
    {toRetornoTituloDDARecusadoCIP, "53", ""},
    {toRetornoRegistroRecusado, "99", "99-Rejeição do Título"},
});

constexpr auto kOcorrenciasCaixa240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoSolicitacaoImpressaoTituloConfirmada, "01", "01-Solicitação de Impressão de Títulos Confirmada"},
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoTransferenciaCarteiraEntrada, "04", "04-Transferência de Carteira/Entrada"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05-Transferência de Carteira/Baixa"},
    {toRetornoLiquidado, "06", "06-Liquidação"},
    {toRetornoRecebimentoInstrucaoConcederDesconto, "07", "07-Confirmação do Recebimento da Instrução de Desconto"},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "08", "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {toRetornoBaixado, "09", "09-Baixa"},
    {toRetornoRecebimentoInstrucaoConcederAbatimento, "12", "12-Confirmação Recebimento Instrução de Abatimento"},
    {toRetornoRecebimentoInstrucaoCancelarAbatimento, "13",
     "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {toRetornoRecebimentoInstrucaoAlterarVencimento, "14",
     "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", ""},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20",
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {toRetornoEncaminhadoACartorio, "23", "23-Remessa a Cartório"},
    {toRetornoRetiradoDeCartorio, "24", "24-Retirada de Cartório"},
    {toRetornoBaixaPorProtesto, "25", "25-Protestado e Baixado (Baixa por ter sido protestado)"},
    {toRetornoInstrucaoRejeitada, "26", "26-Instrução Rejeitada"},
    {toRetornoAlteracaoUsoCedente, "27", "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {toRetornoDebitoTarifas, "28", "28-Débito de Tarifas/Custas"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Dados Rejeitada"},
    {toRetornoConfirmacaoInclusaoBancoSacado, "35", "35-Confirmação de Inclusão Banco de Sacado"},
    {toRetornoConfirmacaoAlteracaoBancoSacado, "36", "36-Confirmação de Alteração Banco de Sacado"},
    {toRetornoConfirmacaoExclusaoBancoSacado, "37", "37-Confirmação de Exclusão Banco de Sacado"},
    {toRetornoEmissaoBloquetoBancoSacado, "38", "38-Emissão de Bloquetos de Banco de Sacado"},
    {toRetornoManutencaoSacadoRejeitada, "39", "39-Manutenção de Sacado Rejeitada"},
    {toRetornoEntradaTituloBancoSacadoRejeitada, "40", "40-Entrada de Título via Banco de Sacado Rejeitada"},
    {toRetornoManutencaoBancoSacadoRejeitada, "41", "41-Manutenção de Banco de Sacado Rejeitada"},
    {toRetornoBaixaOuLiquidacaoEstornada, "44", "44-Estorno de Baixa / Liquidação"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "45", "45-Alteração de Dados"},
    {toRetornoLiquidadoOnLine, "46", "46-Liquidação On-line"},
    {toRetornoEstornoLiquidacaoOnLine, "47", "47-Estorno de Liquidação On-line"},
    {toRetornoTituloDDAReconhecidoPagador, "51", "51-Título DDA Reconhecido pelo Sacado"},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", "52-Título DDA Não Reconhecido pelo Sacado"},
    {toRetornoTituloDDARecusadoCIP, "53", "53-Título DDA Recusado pela CIP"},
    {toRetornoConfirmacaoAlteracaoValorNominal, "61", "61-Confirmação de Alteração do Valor Nominal do Título"},
    {toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo, "62",
     "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
});

// The CNAB 240 movement codes, the same for both layouts; code 48 is only read.
constexpr auto kRemessaCaixa = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaRegistrar, "01"},
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaConcederDesconto, "07"},
    {toRemessaCancelarDesconto, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {toRemessaCancelarInstrucaoProtesto, "11"},
    {toRemessaAlterarJurosMora, "12"},
    {toRemessaDispensarJuros, "13"},
    {toRemessaAlterarMulta, "14"},
    {toRemessaDispensarMulta, "15"},
    {toRemessaAlterarDesconto, "16"},
    {toRemessaNaoConcederDesconto, "17"},
    {toRemessaAlterarValorAbatimento, "18"},
    {toRemessaAlterarNomeEnderecoSacado, "31"},
    {toRemessaAlterarPrazoDevolucao, "31"},  // written as 31, read back as the change of address
    {toRemessaAlterarDadosRateioCredito, "33"},
    {toRemessaPedidoCancelamentoDadosRateioCredito, "34"},
    {toRemessaAlterarDadosPagador, "37"},
    {toRemessaAlterarValorTitulo, "47"},
});

struct MotivoCaixa {
  int codigo;
  const char* texto;
};

// The rejection reasons of CNAB 240 entries, instructions and changes (the bank's rows known here).
constexpr MotivoCaixa kRejeicoesCaixa240[] = {
    {1, "01-Código do Banco Inválido"},
    {7, "07-Agencia/Conta/DV Inválidos"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {19, "19-Título a Cargo de Bco Correspondentes c/ Vencto Inferior a XX Dias"},
    {48, "48-CEP Inválido"},
    {60, "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
         "\"Cedente não cadastrado\" ou\r\n\"Agência Cedente não cadastrada ou desativada\""},
    {73, "73-Código do Cedente inválido"},
    {80, "80-Versão do Lay out do arquivo inválido"},
    {81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {82, "82-Literal REMESSA-TESTE - Obrigatório p/ fase testes"},
    {88, "88-Número da remessa menor/igual remessa anterior"},
    {99, "99-Código de DDD inválido"},
};

constexpr MotivoCaixa kCanaisCaixa240[] = {
    {2, "02-Casa Lotérica"}, {3, "03-Agências CAIXA"}, {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"}, {6, "06-Internet Banking"}, {7, "07-Correspondente Bancário"},
    {8, "08-Em Cartório"}, {9, "09-Comandada Banco"}, {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"}, {12, "12-Decurso Prazo - Cliente"}, {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
};

constexpr MotivoCaixa kTarifasCaixa240[] = {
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
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Banco de Sacados"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
};

constexpr MotivoCaixa kCanaisCaixa400[] = {
    {2, "02-Unidade Lotérica"}, {3, "03-Agências CAIXA"}, {4, "04-Compensação Eletrônica"},
    {6, "06-Internet Banking"}, {7, "07-Correspondente CAIXAqui"}, {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"}, {10, "10-Comandada Cliente via Arquivo"}, {11, "11-Comandada Cliente On-line"},
};

// The CNAB 400 rejections (the bank's rows known here; the others give an empty text).
constexpr MotivoCaixa kRejeicoesCaixa400[] = {
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da Empresa na CAIXA"},
    {12, "Número de Remessa já Processada"},
    {16, "Identificação da empresa no Registro tipo 0 difere da identificação no Registro Tipo 1"},
    {22, "Literal REM.TST válida somente para a fase de Testes"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {53, "“USO DA EMPRESA” obrigatório"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Solicitacao nao permitida para titulo incluido somente para protesto"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {57, "Identificacao inválida da empresa na CAIXA"},
    {58, "Identificacao inválida da empresa na CAIXA"},
    {59, "Identificacao inválida da empresa na CAIXA"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
};

constexpr MotivoCaixa kTarifasCaixa400[] = {
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
};

constexpr MotivoCaixa kLiquidacaoCaixa[] = {
    {2, "Casa Lotérica"}, {3, "Agências CAIXA"}, {4, "Compensação Eletrônica"}, {5, "Compensação Convencional"},
    {6, "Internet Banking"}, {7, "Correspondente Bancário"}, {8, "Em Cartório"}, {9, "Comandada Banco"},
    {10, "Comandada Cliente via Arquivo"}, {11, "Comandada Cliente On-line"}, {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"}, {14, "Protestado"},
};

// The text of a code in a group; the group's default ("05 - Outros Motivos") or empty without one.
template <std::size_t N>
std::string TextoDoMotivo(const MotivoCaixa (&grupo)[N], int codigo, bool com_padrao) {
  for (const MotivoCaixa& m : grupo)
    if (m.codigo == codigo) return foundation::TextoNativo(m.texto);
  return com_padrao ? foundation::TextoNativo(foundation::InteiroComZeros(codigo, 2) + " - Outros Motivos")
                    : std::string();
}

template <class Tabela>
TOrvoTipoOcorrencia TipoDaTabela(const Tabela& tabela, int codigo) {
  const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(tabela, codigo);
  return linha ? linha->valor : toTipoOcorrenciaNenhum;
}

template <class Tabela>
std::string CodigoDaTabela(const Tabela& tabela, TOrvoTipoOcorrencia tipo) {
  return tabela.Descricao(tipo).empty() ? std::string() : std::string(tabela.Codigo(tipo));
}

template <class Tabela>
std::string DescricaoDaTabela(const Tabela& tabela, int codigo) {
  const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(tabela, codigo);
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

}  // namespace

TOrvoTipoOcorrencia TOrvoCaixaEconomica::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? TipoDaTabela(kOcorrenciasCaixa240, CodOcorrencia)
                                        : TipoDaTabela(kOcorrenciasCaixa400, CodOcorrencia);
}

std::string TOrvoCaixaEconomica::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoDaTabela(kOcorrenciasCaixa240, TipoOcorrencia)
                                        : CodigoDaTabela(kOcorrenciasCaixa400, TipoOcorrencia);
}

std::string TOrvoCaixaEconomica::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240 ? DescricaoDaTabela(kOcorrenciasCaixa240, codigo)
                                        : DescricaoDaTabela(kOcorrenciasCaixa400, codigo);
}

TOrvoTipoOcorrencia TOrvoCaixaEconomica::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  if (CodOcorrencia == 48) return toRemessaAlterarValorMinimo;
  return TipoRemessaOuRegistrar(kRemessaCaixa, CodOcorrencia);
}

std::string TOrvoCaixaEconomica::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kRemessaCaixa, TipoOcorrencia);
}

std::string TOrvoCaixaEconomica::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (Boleto().LayoutRemessa == c240) {
    switch (TipoOcorrencia) {
      case toRetornoAlteracaoOutrosDadosRejeitada:
      case toRetornoInstrucaoRejeitada:
      case toRetornoRegistroConfirmado:
      case toRetornoRegistroRecusado: return TextoDoMotivo(kRejeicoesCaixa240, CodMotivo, true);
      case toRetornoBaixado:
      case toRetornoLiquidado: return TextoDoMotivo(kCanaisCaixa240, CodMotivo, true);
      case toRetornoDebitoTarifas: return TextoDoMotivo(kTarifasCaixa240, CodMotivo, true);
      default: return {};
    }
  }
  switch (TipoOcorrencia) {
    case toRetornoBaixado:
    case toRetornoLiquidado: return TextoDoMotivo(kCanaisCaixa400, CodMotivo, true);
    case toRetornoRegistroRecusado: return TextoDoMotivo(kRejeicoesCaixa400, CodMotivo, false);
    case toRetornoTarifaDeManutencaoDeTitulosVencidos: return TextoDoMotivo(kTarifasCaixa400, CodMotivo, false);
    default: return {};
  }
}

std::string TOrvoCaixaEconomica::CodigoLiquidacao_Descricao(int CodLiquidacao) {
  for (const MotivoCaixa& m : kLiquidacaoCaixa)
    if (m.codigo == CodLiquidacao) return foundation::TextoNativo(m.texto);
  return {};
}

}  // namespace orvo::boleto
