// boleto/bancos/banco_original_tabelas.cpp — Banco Original's occurrence and reason tables, read
// also by Industrial do Brasil and, reworded, by Sofisa through Itaú.
#include <string_view>

#include "boleto/bancos/banco_original.h"
#include "boleto/bancos/textos/banco_original.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_original;

// 3 códigos
const TMotivoOriginal kMotivosBaixaRejeitadaOriginal[] = {
    {"05", "05 - Solicitação de baixa para título já baixado ou liquidado"},
    {"06", "06 - Solicitação de baixa para título não registrado no sistema"},
    {"08", "08 - Solicitação de baixa para título em float"},
};
// 21 códigos
const TMotivoOriginal kMotivosInstrucaoRejeitadaNumOriginal[] = {
    {"04", "04 - Data de vencimento não numérica ou inválida"},
    {"05", "05 - Data de Vencimento inválida ou fora do prazo mínimo"},
    {"14", "14 - Registro em duplicidade"},
    {"19", "19 - Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20 - Campo livre não informado"},
    {"21", "21 - Título não registrado no sistema"},
    {"22", "22 - Título baixado ou liquidado"},
    {"26", "26 - Espécie de documento inválida"},
    {"27", "27 - Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {"28", "28 - Título tem instrução de cartório ativa"},
    {"29", "29 - Título não tem instrução de carteira ativa"},
    {"30", "30 - Existe instrução de não protestar, ativa para o título"},
    {"36", "36 - Valor de permanência (mora) não numérico"},
    {"37", "37 - Título Descontado – Instrução não permitida para a carteira"},
    {"38", "38 - Valor do abatimento não numérico ou maior que a soma do valor do título permanência + multa"},
    {"39", "39 - Título em cartório"},
    {"40", "40 - Instrução recusada – Reprovado no Represamento para Análise"},
    {"44", "44 - Título zerado ou em branco; ou não numérico na remessa"},
    {"51", "51 - Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {"53", "53 - Prazo de vencimento do título excede ao da contratação"},
    {"57", "57 - Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
};
// 16 códigos
const TMotivoOriginal kMotivosInstrucaoRejeitadaTxtOriginal[] = {
    {"AA", "AA - Serviço de cobrança inválido"},
    {"AE", "AE - Título não possui abatimento"},
    {"AG", "AG - Movimento não permitido – Título à vista ou contra apresentação"},
    {"AH", "AH - Cancelamento de valores inválidos"},
    {"AI", "AI - Nossa carteira inválida"},
    {"AK", "AK - Título pertence a outro cliente"},
    {"AU", "AU - Data da ocorrência inválida"},
    {"AY", "AY - Título deve estar em aberto e vencido para acatar protesto"},
    {"CB", "CB - Título possui protesto efetivado/a efetivar hoje"},
    {"CT", "CT - Título já baixado"},
    {"CW", "CW - Título já transferido"},
    {"DO", "DO - Título em Prejuízo"},
    {"JK", "JK - Produto não permite alteração de valor de título"},
    {"JQ", "JQ - Título em Correspondente – Não alterar Valor"},
    {"JS", "JS - Título possui Descontos/Abto/Mora/Multa"},
    {"JT", "JT - Título possui Agenda de Protesto/Devolução"},
};
// 35 códigos
const TMotivoOriginal kMotivosRegistroRecusadoNumOriginal[] = {
    {"03", "03 - CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {"04", "04 - Sigla do Estado inválida"},
    {"05", "05 - Data de Vencimento inválida ou fora do prazo mínimo"},
    {"06", "06 - Código do Banco inválido"},
    {"08", "08 - Nome do sacado não informado"},
    {"10", "10 - Logradouro não informado"},
    {"14", "14 - Registro em duplicidade"},
    {"19", "19 - Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20 - Valor de IOF não numérico"},
    {"21", "21 - Movimento para título não cadastrado no sistema"},
    {"22", "22 - Valor de desconto + abatimento maior que o valor do título"},
    {"25", "25 - CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {"26", "26 - Espécie de documento inválida"},
    {"27", "27 - Data de emissão do título inválida"},
    {"28", "28 - Seu número não informado"},
    {"29", "29 - CEP é igual a espaço ou zeros; ou não numérico"},
    {"30", "30 - Valor do título não numérico ou inválido"},
    {"36", "36 - Valor de permanência (mora) não numérico "},
    {"37", "37 - Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {"38", "38 - Valor de desconto/abatimento não numérico ou inválido"},
    {"39", "39 - Valor de abatimento não numérico"},
    {"42", "42 - Título já existente em nossos registros. Nosso número não aceito "},
    {"43", "43 - Título enviado em duplicidade nesse movimento"},
    {"44", "44 - Título zerado ou em branco; ou não numérico na remessa"},
    {"46", "46 - Título enviado fora da faixa de Nosso Número, es1ipulada para o cliente."},
    {"51", "51 - Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {"52", "52 - Sacador/Avalista não informado"},
    {"53", "53 - Prazo de vencimento do título excede ao da contratação"},
    {"54", "54 - Banco informado não é nosso correspondente 140-142"},
    {"55", "55 - Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {"56", "56 - Nosso número no correspondente não foi informado"},
    {"57", "57 - Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
    {"58", "58 - Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {"60", "60 - CNPJ/CPF do sacado inválido – título recusado"},
    {"87", "87 - Excede Prazo máximo entre emissão e vencimento"},
};
// 67 códigos
const TMotivoOriginal kMotivosRegistroRecusadoTxtOriginal[] = {
    {"AA", "AA - Serviço de cobrança inválido"},
    {"AB", "AB - Serviço de \"0\" ou \"5\" e banco cobrador <> zeros"},
    {"AE", "AE - Título não possui abatimento"},
    {"AG", "AG - Movto não permitido para título À Vista/Contra Apresentação"},
    {"AH", "AH - Cancelamento de Valores Inválidos"},
    {"AI", "AI - Nossa carteira inválida"},
    {"AJ", "AJ - Modalidade com bancos correspondentes inválida"},
    {"AK", "AK - Título pertence a outro cliente"},
    {"AL", "AL - Sacado impedido de entrar nesta cobrança"},
    {"AT", "AT - Valor Pago Inválido"},
    {"AU", "AU - Data da ocorrência inválida"},
    {"AV", "AV - Valor da tarifa de cobrança inválida"},
    {"AX", "AX - Título em pagamento parcial"},
    {"AY", "AY - Título em Aberto e Vencido para acatar protestol"},
    {"BA", "BA - Banco Correspondente Recebedor não é o Cobrador Atual"},
    {"BB", "BB - Título deve estar em cartório para baixar"},
    {"BC", "BC - Análise gerencial-sacado inválido p/operação crédito"},
    {"BD", "BD - Análise gerencial-sacado inadimplente"},
    {"BE", "BE - Análise gerencial-sacado difere do exigido"},
    {"BF", "BF - Análise gerencial-vencto excede vencto da operação de crédito"},
    {"BG", "BG - Análise gerencial-sacado com baixa liquidez"},
    {"BH", "BH - Análise gerencial-sacado excede concentração"},
    {"CC", "CC - Valor de iof incompatível com a espécie documento"},
    {"CD", "CD - Efetivação de protesto sem agenda válida"},
    {"CE", "CE - Título não aceito - pessoa física"},
    {"CF", "CF - Excede prazo máximo da entrada ao vencimento"},
    {"CG", "CG - Título não aceito – por análise gerencial"},
    {"CH", "CH - Título em espera – em análise pelo banco"},
    {"CJ", "CJ - Análise gerencial-vencto do titulo abaixo przcurto"},
    {"CK", "CK - Análise gerencial-vencto do titulo abaixo przlongo"},
    {"CS", "CS - Título rejeitado pela checagem de duplicatas"},
    {"DA", "DA - Análise gerencial – Entrada de Título Descontado com limite cancelado"},
    {"DB", "DB - Análise gerencial – Entrada de Título Descontado com limite vencido"},
    {"DC", "DC - Análise gerencial - cedente com limite cancelado"},
    {"DD", "DD - Análise gerencial – cedente é sacado e teve seu limite cancelado"},
    {"DE", "DE - Análise gerencial - apontamento no Serasa"},
    {"DG", "DG - Endereço sacador/avalista não informado"},
    {"DH", "DH - Cep do sacador/avalista não informado"},
    {"DI", "DI - Cidade do sacador/avalista não informado"},
    {"DJ", "DJ - Estado do sacador/avalista inválido ou n informado"},
    {"DM", "DM - Cliente sem Código de Flash cadastrado no cobrador"},
    {"DN", "DN - Título Descontado com Prazo ZERO – Recusado"},
    {"DP", "DP - Data de Referência menor que a Data de Emissão do Título"},
    {"DT", "DT - Nosso Número do Correspondente não deve ser informado"},
    {"EB", "EB - HSBC não aceita endereço de sacado com mais de 38 caracteres"},
    {"G1", "G1 - Endereço do sacador incompleto ( lei 12.039)"},
    {"G2", "G2 - Sacador impedido de movimentar"},
    {"G3", "G3 - Concentração de cep não permitida"},
    {"G4", "G4 - Valor do título não permitido"},
    {"HA", "HA - Serviço e Modalidade Incompatíveis"},
    {"HB", "HB - Inconsistências entre Registros Título e Sacador"},
    {"HC", "HC - Ocorrência não disponível"},
    {"HD", "HD - Título com Aceite"},
    {"HF", "HF - Baixa Liquidez do Sacado"},
    {"HG", "HG - Sacado Informou que não paga Boletos"},
    {"HH", "HH - Sacado não confirmou a Nota Fiscal"},
    {"HI", "HI - Checagem Prévia não Efetuada"},
    {"HJ", "HJ - Sacado desconhece compra e Nota Fiscal"},
    {"HK", "HK - Compra e Nota Fiscal canceladas pelo sacado"},
    {"HL", "HL - Concentração além do permitido pela área de Crédito"},
    {"HM", "HM - Vencimento acima do permitido pelo área de Crédito"},
    {"HN", "HN - Excede o prazo limite da operação"},
    {"IX", "IX - Título de Cartão de Crédito não aceita instruções"},
    {"JB", "JB - Título de Cartão de Crédito inválido para o Produto"},
    {"JC", "JC - Produto somente para Cartão de Crédito"},
    {"JH", "JH - CB Direta com operação de Desconto Automático"},
    {"JI", "JI - Espécie de Documento incompatível para produto de Cartão de Crédito"},
};

template <std::size_t N>
std::vector<TMotivoOriginal> lista_original(const TMotivoOriginal (&a)[N]) {
  return std::vector<TMotivoOriginal>(a, a + N);
}

template <std::size_t N, std::size_t M>
std::vector<TMotivoOriginal> lista_original(const TMotivoOriginal (&a)[N], const TMotivoOriginal (&b)[M]) {
  std::vector<TMotivoOriginal> lista(a, a + N);
  lista.insert(lista.end(), b, b + M);
  return lista;
}

}  // namespace

TOrvoTipoOcorrencia CodOcorrenciaToTipoOriginal(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasOriginal)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return toTipoOcorrenciaNenhum;
}

std::string TipoOcorrenciaToDescricaoOriginal(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasOriginal)
    if (o.tipo == TipoOcorrencia) return std::string(o.descricao);
  return "Outras ocorrências";
}

const std::vector<TMotivoOriginal>& MotivosOriginal(TOrvoTipoOcorrencia TipoOcorrencia) {
  static const std::vector<TMotivoOriginal> baixa = lista_original(kMotivosBaixaRejeitadaOriginal);
  static const std::vector<TMotivoOriginal> instrucao =
      lista_original(kMotivosInstrucaoRejeitadaNumOriginal, kMotivosInstrucaoRejeitadaTxtOriginal);
  static const std::vector<TMotivoOriginal> entrada =
      lista_original(kMotivosRegistroRecusadoNumOriginal, kMotivosRegistroRecusadoTxtOriginal);
  static const std::vector<TMotivoOriginal> nenhum;
  switch (TipoOcorrencia) {
    case toRetornoBaixaRejeitada: return baixa;
    case toRetornoInstrucaoRejeitada: return instrucao;
    case toRetornoRegistroRecusado: return entrada;
    default: return nenhum;
  }
}

std::string CodMotivoRejeicaoToDescricaoOriginal(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) {
  const std::vector<TMotivoOriginal>& lista = MotivosOriginal(TipoOcorrencia);
  if (lista.empty()) return {};
  // A number is its own code whatever its zeros ("4" is "04"); anything else is compared as written.
  const std::string codigo = rtl::Trim(CodMotivo);
  int32_t numero = 0;
  const bool numerico = !codigo.empty() && foundation::FiltrarDigitos(codigo) == codigo && rtl::TryStrToInt(codigo, numero);
  const std::string chave = numerico ? foundation::InteiroComZeros(numero, 2) : codigo;
  for (const TMotivoOriginal& m : lista)
    if (m.codigo == chave) return std::string(m.texto);
  return foundation::CompletarAEsquerda(numerico ? chave : CodMotivo, 2, U'0') + " - Outros motivos";
}

}  // namespace orvo::boleto
