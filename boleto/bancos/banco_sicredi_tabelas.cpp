// boleto/bancos/banco_sicredi_tabelas.cpp — Sicredi: the return occurrence codes (a CNAB 240 and a
// CNAB 400 table tried before the codes both share: 07 is a discount instruction in CNAB 240 and a
// payment intention in CNAB 400), their descriptions and the complement codes of the change of
// other data (instruction 31).
#include <initializer_list>
#include <string>
#include <string_view>

#include "boleto/bancos/banco_sicredi.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_sicredi.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_sicredi;

constexpr auto kComplementosSicredi = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TOrvoComplementoOcorrenciaOutrosDados>(
    "TOrvoComplementoOcorrenciaOutrosDados", {
        {TCompDesconto, "A", "Desconto"},
        {TCompJurosDia, "B", "Juros por dia"},
        {TCompDescontoDiasAntecipacao, "C", "Desconto por dia de antecipação "},
        {TCompDataLimiteDesconto, "D", "Data limite para concessão de desconto"},
        {TCompCancelaProtestoAutomatico, "E", "Cancelamento de protesto automático "},
        {TCompCarteiraCobranca, "F", "Carteira de cobrança"},
        {TCompCancelaNegativacaoAutomatica, "G", "Cancelamento de negativação automática"},
    }); });

// ---- Reasons of the CNAB 240 return ("NN - text") --------------------------------------------

struct MotivoSicredi {
  std::string_view codigo, texto;
};

// Rejections and confirmations: the FEBRABAN list, with the bank's own rows.
constexpr MotivoSicredi kRejeicoes240[] = {
    {"01", "Código do banco inválido"}, {"02", "Código do registro detalhe inválido"},
    {"03", "Código do segmento inválido"}, {"04", "Código de movimento não permitido para carteira"},
    {"05", "Código de movimento inválido"}, {"06", "Tipo/número de inscrição do beneficiário inválidos"},
    {"07", "Agência/conta/DV inválido"}, {"08", "Nosso número inválido"}, {"09", "Nosso número duplicado"},
    {"10", "Carteira inválida"}, {"11", "Forma de cadastramento do título inválido"},
    {"12", "Tipo de documento inválido"}, {"13", "Identificação da emissão do boleto inválida"},
    {"14", "Identificação da distribuição do boleto inválida"}, {"15", "Características da cobrança incompatíveis"},
    {"16", "Data de vencimento inválida"}, {"17", "Data de vencimento anterior a data de emissão"},
    {"18", "Vencimento fora do prazo de operação"},
    {"19", "Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {"20", "Valor do título inválido"}, {"21", "Espécie do título inválida"},
    {"22", "Espécie do título não permitida para a carteira"}, {"23", "Aceite inválido"},
    {"24", "Data da emissão inválida"}, {"25", "Data da emissão posterior a data de entrada"},
    {"26", "Código de juros de mora inválido"}, {"27", "Valor/taxa de juros de mora inválido"},
    {"28", "Código do desconto inválido"}, {"29", "Valor do desconto maior ou igual ao valor do título"},
    {"30", "Desconto a conceder não confere"}, {"31", "Concessão de desconto - já existe desconto anterior"},
    {"32", "Valor do IOF inválido"}, {"33", "Valor do abatimento inválido"},
    {"34", "Valor do abatimento maior ou igual ao valor do título"}, {"35", "Valor a conceder não confere"},
    {"36", "Concessão de abatimento - já existe abatimento aAnterior"}, {"37", "Código para protesto inválido"},
    {"38", "Prazo para protesto inválido"}, {"39", "Pedido de protesto não permitido para o título"},
    {"40", "Título com ordem de protesto emitida"},
    {"41", "Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {"42", "Código para baixa/devolução inválido"}, {"43", "Prazo para baixa/devolução inválido"},
    {"44", "Código da moeda inválido"}, {"45", "Nome do pagador não informado"},
    {"46", "Tipo/número de inscrição do pagador inválidos"}, {"47", "Endereço do pagador não informado"},
    {"48", "CEP inválido"}, {"49", "CEP sem praça de cobrança (não localizado)"},
    {"50", "CEP referente a um banco correspondente"}, {"51", "CEP incompatível com a unidade da federação"},
    {"52", "Unidade da federação inválida"}, {"53", "Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "Sacador/avalista não informado"}, {"55", "Nosso número no banco correspondente não informado"},
    {"56", "Código do banco correspondente não informado"}, {"57", "Código da multa inválido"},
    {"58", "Data da multa inválida"}, {"59", "Valor/percentual da multa inválido"},
    {"60", "Movimento para título não cadastrado"}, {"61", "Alteração da agência cobradora/DV inválida"},
    {"62", "Tipo de impressão inválido"}, {"63", "Entrada para título já cadastrado"},
    {"64", "Número da linha inválido"}, {"79", "Data de juros de mora inválida"},
    {"80", "Data do desconto inválida"}, {"90", "e-mail devolvido - caixa postal cheia "},
    {"97", "Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {"A5", "Registro Rejeitado – Título já Liquidado"}, {"P1", " Confirmado COM QrCode"},
    {"P6", " txid em duplicidade/invalido"},
};

constexpr MotivoSicredi kLiquidacoes240[] = {
    {"01", "Por saldo"}, {"02", "Por conta"}, {"03", "Liquidação no guichê de caixa em dinheiro"},
    {"04", "Compensação eletrônica"}, {"05", "Compensação convencional"}, {"06", "Por meio eletrônico"},
    {"07", "Após feriado local"}, {"08", "Em cartório"}, {"30", "Liquidação no guichê de caixa em cheque"},
    {"31", "Liquidação em banco correspondente"}, {"61", "Liquidação PIX "},
};

constexpr MotivoSicredi kBaixas240[] = {
    {"09", "Comandada banco"}, {"10", "Comandada cliente arquivo"}, {"11", "Comandada cliente on-line"},
    {"12", "Decurso prazo - cliente"}, {"13", "Decurso prazo - banco"}, {"14", "Protestado"},
    {"15", "Título excluído"},
};

constexpr MotivoSicredi kTarifas240[] = {
    {"01", "Tarifa de extrato de posição"}, {"02", "Tarifa de manutenção de título vencido"},
    {"03", "Tarifa de sustação"}, {"04", "Tarifa de protesto"}, {"05", "Tarifa de outras instruções"},
    {"06", "Tarifa de outras ocorrências"}, {"08", "Custas de protesto"}, {"09", "Custas de sustação de protesto"},
    {"10", "Custas de cartório distribuidor"}, {"11", "Custas de edital"},
    {"12", "Tarifa sobre devolução de título vencido"}, {"13", "Tarifa sobre registro cobrada na baixa/liquidação"},
    {"17", "Tarifa sobre prorrogação de vencimento"}, {"18", "Tarifa sobre alteração de abatimento/desconto"},
    {"19", "Tarifa sobre arquivo mensal (em ser)"}, {"20", "Tarifa sobre emissão de boleto pré-emitido pelo banco"},
    {"S4", "Tarifa de Inclusão Negativação"}, {"S5", "Tarifa de Exclusão Negativação"},
};

template <std::size_t N>
const MotivoSicredi* motivo_sicredi(const MotivoSicredi (&tabela)[N], std::string_view codigo) {
  for (const MotivoSicredi& m : tabela)
    if (m.codigo == codigo) return &m;
  return nullptr;
}

// The code left-padded with "0" to two characters, then the text.
std::string com_codigo_sicredi(const std::string& codigo, std::string_view separador, std::string_view texto) {
  return foundation::CompletarAEsquerda(codigo, 2, U'0') + std::string(separador) + std::string(texto);
}

// A reason code as a number: "07" and "7" are 7; `padrao` when it is not a number.
int numero_motivo_sicredi(const std::string& codigo, int padrao) {
  int64_t valor = 0;
  const std::string texto = rtl::Trim(codigo);
  if (texto.empty() || foundation::FiltrarDigitos(texto) != texto || !rtl::TryStrToInt64(texto, valor)) return padrao;
  return static_cast<int>(valor);
}

std::string motivo240_sicredi(TOrvoTipoOcorrencia tipo, const std::string& codigo) {
  constexpr std::string_view kOutros = " - Outros motivos";
  const auto texto_de = [&](const MotivoSicredi* m, int numero) {
    return m ? com_codigo_sicredi(numero >= 0 ? foundation::InteiroComZeros(numero, 2) : codigo, " - ", m->texto)
             : com_codigo_sicredi(codigo, "", kOutros);
  };
  switch (tipo) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: {
      const int numero = numero_motivo_sicredi(codigo, -1);
      if (numero < 0) {
        const MotivoSicredi* m = motivo_sicredi(kRejeicoes240, rtl::Trim(codigo));
        return m ? std::string(m->codigo) + " - " + std::string(m->texto) : std::string();
      }
      return texto_de(motivo_sicredi(kRejeicoes240, foundation::InteiroComZeros(numero, 2)), numero);
    }
    case toRetornoBaixado:
    case toRetornoBaixadoViaArquivo:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: {
      const int numero = numero_motivo_sicredi(codigo, 0);
      const std::string chave = foundation::InteiroComZeros(numero, 2);
      const MotivoSicredi* m = motivo_sicredi(kLiquidacoes240, chave);
      if ((tipo == toRetornoBaixado || tipo == toRetornoBaixadoViaArquivo) && motivo_sicredi(kBaixas240, chave))
        m = motivo_sicredi(kBaixas240, chave);
      return m ? com_codigo_sicredi(chave, " - ", m->texto) : com_codigo_sicredi(codigo, "", kOutros);
    }
    case toRetornoDebitoTarifas: {
      const int numero = numero_motivo_sicredi(codigo, -1);
      const std::string chave = numero < 0 ? rtl::Trim(codigo) : foundation::InteiroComZeros(numero, 2);
      const MotivoSicredi* m = motivo_sicredi(kTarifas240, chave);
      return m ? std::string(m->codigo) + " - " + std::string(m->texto) : com_codigo_sicredi(codigo, "", kOutros);
    }
    default: return com_codigo_sicredi(codigo, "", kOutros);
  }
}

// ---- Reasons of the CNAB 400 return ("NN-text") ----------------------------------------------

// The numbered reasons, the same in every occurrence that lists them.
constexpr MotivoSicredi kNumeros400[] = {
    {"01", "Código do banco inválido"}, {"02", "Código do registro detalhe inválido"},
    {"03", "Código da ocorrência inválido"}, {"04", "Código de ocorrência não permitida para a carteira"},
    {"05", "Código de ocorrência não numérico"}, {"07", "Cooperativa/agência/conta/dígito inválidos"},
    {"08", "Nosso número inválido"}, {"09", "Nosso número duplicado"}, {"10", "Carteira inválida"},
    {"14", "Título protestado"}, {"15", "Cooperativa/carteira/agência/conta/nosso número inválidos"},
    {"16", "Data de vencimento inválida"}, {"17", "Data de vencimento anterior à data de emissão"},
    {"18", "Vencimento fora do prazo de operação"}, {"20", "Valor do título inválido"},
    {"21", "Espécie do título inválida"}, {"22", "Espécie não permitida para a carteira"},
    {"24", "Data de emissão inválida"}, {"28", "Código de desconto inválido"},
    {"29", "Valor do desconto maior/igual ao valor do título"}, {"31", "Concessão de desconto não permitida"},
    {"33", "Valor do abatimento inválido"}, {"34", "Valor do abatimento maior/igual ao valor do título"},
    {"36", "Concessão de abatimento não permitida"}, {"38", "Prazo para protesto inválido"},
    {"39", "Pedido de protesto não permitido para o título"}, {"40", "Título com ordem de protesto emitida"},
    {"41", "Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {"44", "Código da moeda inválido"}, {"45", "Nome do pagador não informado"},
    {"46", "Tipo/número de inscrição do pagador inválidos"}, {"47", "Endereço do pagador não informado"},
    {"48", "CEP inválido"}, {"49", "CEP sem praça de cobrança"}, {"50", "CEP referente a um banco correspondente"},
    {"60", "Movimento para título não cadastrado"}, {"63", "Entrada para título já cadastrado"},
};

// The letters and digits a reason may carry, with their texts where one occurrence differs.
constexpr MotivoSicredi kLetras400[] = {
    {"A", "Aceito"}, {"D", "Desprezado"}, {"C6", "Título já liquidado"},
    {"C3", "Campo alterado na instrução “31 – alteração de outros dados” inválido"},
    {"F5", "Tarifa de entrada na rede SICREDI"}, {"H5", "Liquidação via compensação"},
};

struct LinhaMotivos400 {
  TOrvoTipoOcorrencia tipo;
  std::initializer_list<std::string_view> letras;
  std::initializer_list<std::string_view> numeros;
  int padrao;  // the number of a code that is not one
  std::initializer_list<MotivoSicredi> proprios;  // texts of this occurrence only
};

const LinhaMotivos400 kMotivos400[] = {
    {toRetornoAbatimentoCancelado, {}, {"00"}, -1, {{"00", "Ocorrência aceita, abatimento cancelado"}}},
    {toRetornoAbatimentoConcedido, {}, {"00"}, -1, {{"00", "Ocorrência aceita, abatimento concedido"}}},
    {toRetornoAlteracaoDadosNovaEntrada, {"H4"}, {}, 0, {}},
    {toRetornoAlteracaoDadosRejeitados, {"C5", "C6", "C7"},
     {"01", "05", "08", "15", "28", "29", "33", "34", "38", "39", "40", "60"}, 0,
     {{"15", "Agência\\Carteira\\Conta\\nosso número inválidos"}}},
    {toRetornoBaixadoInstAgencia, {}, {"00", "14"}, -1, {{"00", "Ocorrência aceita, baixado conforme instruções"}}},
    {toRetornoBaixadoViaArquivo, {}, {"00"}, -1, {{"00", "Ocorrência aceita, baixado"}}},
    {toRetornoBaixaRejeitada, {"A1", "C6", "C5", "C7"}, {"00", "07", "08", "10", "15", "40", "60"}, -1, {}},
    {toRetornoDebitoTarifas, {"A9", "B1", "B2", "B3", "E1", "F5", "S4", "S5"}, {"03", "04", "08"}, 0, {}},
    {toRetornoEntradaEmCartorio, {"G2", "G3", "G4", "G6", "G7"}, {}, 0, {}},
    {toRetornoEntradaRejeitaCEPIrregular, {}, {"48"}, -1, {}},
    {toRetornoInstrucaoRejeitada,
     {"A1", "A2", "A4", "A5", "A6", "B4", "B5", "B6", "B7", "B8", "B9", "C4", "C5", "C6", "C7", "D2", "F3", "F7", "F8",
      "F9", "G1", "G5", "G8", "G9", "H1", "L3", "L4", "J8", "I9", "K9", "A3", "C8", "C9", "J3", "D1", "K1", "G4", "L6"},
     {"01", "02", "03", "04", "05", "07", "08", "10", "15", "16", "17", "21", "22", "24", "29", "31", "33", "34", "36",
      "38", "39", "40", "41", "45", "46", "47", "60"},
     0, {}},
    {toRetornoLiquidado,
     {"A8", "C7", "H5", "H6", "H8", "X1", "X2", "X3", "X4", "X5", "X0", "X6", "X7", "X8", "X9", "XA", "XB", "C6"},
     {"00"}, -1,
     {{"00", "Ocorrência aceita, liquidação normal"}, {"X6", "Pago com cheque - bloqueado 24 horas"},
      {"C6", "Título já Liquidado"}, {"H5", "Liquidação Via compensação"}}},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, {"A8", "C6", "H5", "H6", "H8", "C7"}, {"00"}, -1,
     {{"00", "Ocorrência aceita, liquidação após baixa"}}},
    {toRetornoLiquidadoEmCartorio, {}, {"00"}, -1, {{"00", "Ocorrência aceita, liquidação em cartório"}}},
    {toRetornoOcorrenciasDoSacado, {"M2"}, {}, 0, {}},
    {toRetornoRecebimentoInstrucaoProtestar, {"A", "D"}, {}, 0, {}},
    {toRetornoRecebimentoInstrucaoSustarProtesto, {}, {"00"}, -1, {{"00", "Ocorrência aceita, protesto sustado"}}},
    {toRetornoRegistroConfirmado, {}, {"00"}, -1, {{"00", "Ocorrência aceita, entrada confirmada"}}},
    {toRetornoRegistroRecusado,
     {"A1", "A2", "A3", "A4", "B4", "B5", "B6", "B7", "B8", "B9", "C5", "C6", "D5", "D7", "F6", "H7", "H9", "I1", "I2",
      "I3", "I4", "I5", "I6", "I7", "I8", "I9", "J1", "J2", "J3", "J4", "J5", "J6", "J7", "J8", "J9", "K1", "K2", "K3",
      "K4", "K5", "K6", "K7", "K8", "K9", "L1", "L2", "L3", "L4", "C1", "C2", "C3", "C4", "C7", "C8", "C9", "A6", "L7",
      "D9"},
     {"02", "03", "04", "05", "08", "09", "10", "16", "18", "20", "21", "22", "24", "38", "44", "45", "46", "47", "48",
      "49", "50", "63"},
     0, {}},
    {toRetornoVencimentoAlterado, {}, {"00"}, -1, {{"00", "Ocorrência aceita, vencimento alterado"}}},
    {toRetornoEntradaNegativacaoRejeitada, {"S1"}, {}, 0,
     {{"S1", "– Rejeitado pela empresa de negativação parceira."}}},
    {toRetornoExclusaoNegativacaoRejeitada, {"S1"}, {}, 0,
     {{"S1", "– Rejeitado pela empresa de negativação parceira."}}},
    {toRetornoExcusaoNegativacaoOutrosMotivos, {"N1", "N2", "N3", "N4", "N5"}, {}, 0, {}},
    {toRetornoOcorrenciaInfOutrosMotivos, {"N4", "N5"}, {}, 0, {}},
    {toRetornoIntensaoPagamento, {"H5"}, {}, 0, {{"H5", "Liquidação Via compensação"}}},
};

std::string motivo400_sicredi(TOrvoTipoOcorrencia tipo, const std::string& codigo) {
  const LinhaMotivos400* linha = nullptr;
  for (const LinhaMotivos400& l : kMotivos400)
    if (l.tipo == tipo) linha = &l;
  if (!linha) return com_codigo_sicredi(codigo, "", " - Motivos não identificados");
  const auto texto = [linha](std::string_view chave, const MotivoSicredi* comum) -> std::string {
    for (const MotivoSicredi& m : linha->proprios)
      if (m.codigo == chave) return std::string(chave) + (m.texto.rfind("–", 0) == 0 ? " " : "-") + std::string(m.texto);
    return comum ? std::string(chave) + "-" + std::string(comum->texto) : std::string();
  };
  const auto outros = [&] {
    const bool negativacao = tipo == toRetornoEntradaNegativacaoRejeitada || tipo == toRetornoExclusaoNegativacaoRejeitada;
    return com_codigo_sicredi(codigo, "", negativacao ? " - Motivos não identificados" : " - Outros Motivos");
  };
  for (std::string_view letra : linha->letras)
    if (letra == codigo) {
      const std::string t = texto(letra, motivo_sicredi(kLetras400, letra));
      return t.empty() ? outros() : t;
    }
  const int numero = numero_motivo_sicredi(codigo, linha->padrao);
  const std::string chave = numero >= 0 ? foundation::InteiroComZeros(numero, 2) : std::string();
  for (std::string_view n : linha->numeros)
    if (n == chave) {
      const std::string t = texto(n, motivo_sicredi(kNumeros400, n));
      return t.empty() ? outros() : t;
    }
  return outros();
}

}  // namespace

std::string TOrvoBancoSicredi::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                          const std::string& CodMotivo) {
  return Boleto().LayoutRemessa == c240 ? motivo240_sicredi(TipoOcorrencia, CodMotivo)
                                        : motivo400_sicredi(TipoOcorrencia, CodMotivo);
}

TOrvoTipoOcorrencia TOrvoBancoSicredi::CodOcorrenciaToTipo(int CodOcorrencia) {
  if (Boleto().LayoutRemessa != c240)
    return TipoDoCodigoOcorrencia(kOcorrenciasSicredi400, kOcorrenciasSicrediComuns, CodOcorrencia);
  if (CodOcorrencia == 10) return toRetornoBaixadoInstAgencia;
  return TipoDoCodigoOcorrencia(kOcorrenciasSicredi240, kOcorrenciasSicrediComuns, CodOcorrencia);
}

std::string TOrvoBancoSicredi::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrenciasSicredi240, kOcorrenciasSicrediComuns, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrenciasSicredi400, kOcorrenciasSicrediComuns, TipoOcorrencia);
}

std::string TOrvoBancoSicredi::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrenciasSicredi240, kOcorrenciasSicrediComuns, codigo)
             : DescricaoDoCodigoOcorrencia(kOcorrenciasSicredi400, kOcorrenciasSicrediComuns, codigo);
}

std::string TOrvoBancoSicredi::CompOcorrenciaOutrosDadosToCodigo(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) {
  const std::string codigo = kComplementosSicredi.Codigo(CompOcorrencia);
  return codigo.empty() ? std::string(" ") : codigo;
}

std::string TOrvoBancoSicredi::CompOcorrenciaOutrosDadosToDescricao(
    TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia) {
  return foundation::TextoNativo(kComplementosSicredi.Descricao(CompOcorrencia));
}

}  // namespace orvo::boleto
