// boleto/bancos/banco_abc_brasil_tabelas.cpp — Banco ABC Brasil: the occurrence codes of the return
// files by layout (the column follows the remittance layout chosen), the code and text of each
// occurrence type, and the texts of the reasons that come with an occurrence, in three groups
// (rejections, fees and costs, settlement and write-off).
#include <cstdint>
#include <string>

#include "boleto/bancos/banco_abc_brasil.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_abc_brasil.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "dfe/tabela_codigos.h"
#include "dfe/tabela_codigos_compacta.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_abc_brasil;

// The reason groups of the bank: which list describes the reasons of an occurrence.
enum class TGrupoMotivoABC : uint8_t { Rejeicao, Tarifa, Liquidacao };

// 157 reasons.
constexpr auto kMotivosRejeicaoABC = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TGrupoMotivoABC>("TGrupoMotivoABC", {
    {TGrupoMotivoABC::Rejeicao, "01", "BANCO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "02", "CÓDIGO DO REGISTRO DETALHE INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "03", "CÓDIGO DO SEGMENTO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "04", "CÓDIGO DO MOVIMENTO NAO PERMITIDO PARA CARTEIRA"},
    {TGrupoMotivoABC::Rejeicao, "05", "CÓDIGO DE MOVIMENTO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "06", "TIPO/NÚMERO DE INSCRIÇÃO DO CEDENTE INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "07", "AGÊNCIA/CONTA/DV INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "08", "NOSSO NÚMERO INVÁLIDO/DV INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "09", "NOSSO NÚMERO DUPLICADO"},
    {TGrupoMotivoABC::Rejeicao, "10", "CARTEIRA INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "11", "FORMA DE CADASTRAMENTO DO TÍTULO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "12", "TIPO DE DOCUMENTO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "13", "IDENTIFICAÇÃO DA EMISSÃO DO BLOQUETO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "14", "IDENTIFICAÇÃO DA DISTRIBUIÇÃO DO BLOQUETO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "15", "CARACTERÍSTICAS DA COBRANÇA INCOMPATÍVEIS"},
    {TGrupoMotivoABC::Rejeicao, "16", "DATA DE VENCIMENTO INVÁLIDA OU IGUAL A ATUAL"},
    {TGrupoMotivoABC::Rejeicao, "17", "DATA DE VENCIMENTO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "18", "VENCIMENTO FORA DO PRAZO DE OPERAÇÃO"},
    {TGrupoMotivoABC::Rejeicao, "19", "TÍTULO A CARGO DE BANCOS E VENCTO < XX DIAS"},
    {TGrupoMotivoABC::Rejeicao, "20", "VALOR DO TÍTULO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "21", "ESPÉCIE DO TÍTULO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "22", "ESPÉCIE NAO PERMITIDA PARA A CARTEIRA"},
    {TGrupoMotivoABC::Rejeicao, "23", "ACEITE INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "24", "DATA DE EMISSÃO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "25", "DATA DE EMISSÃO POSTERIOR A DATA DE ENTRADA"},
    {TGrupoMotivoABC::Rejeicao, "26", "CÓDIGO DE JUROS DE MORA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "27", "VALOR/TAXA DE JUROS DE MORA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "28", "CÓDIGO DO DESCONTO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "29", "VALOR DESCONTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {TGrupoMotivoABC::Rejeicao, "30", "DESCONTO A CONCEDER NÃO CONFERE"},
    {TGrupoMotivoABC::Rejeicao, "31", "CONCESSÃO DE DESCONTO - JÁ EXISTE DESCTO ANTERIOR"},
    {TGrupoMotivoABC::Rejeicao, "32", "VALOR DE IOF INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "33", "VALOR DE ABATIMENTO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "34", "VALOR DE ABTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {TGrupoMotivoABC::Rejeicao, "35", "ABATIMENTO A CONCEDER NÃO CONFERE"},
    {TGrupoMotivoABC::Rejeicao, "36", "CONCESSÃO DE ABTO - JÁ EXISTE ABTO ANTERIOR"},
    {TGrupoMotivoABC::Rejeicao, "37", "CÓDIGO PARA PROTESTO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "38", "PRAZO PARA PROTESTO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "39", "PEDIDO DE PROTESTO NÃO PERMITIDO PARA O TÍTULO"},
    {TGrupoMotivoABC::Rejeicao, "40", "TÍTULO COM ORDEM DE PROTESTO EMITIDA"},
    {TGrupoMotivoABC::Rejeicao, "41", "PEDIDO DE CANCEL/SUSTAÇÃO  P/ TÍTULO SEM INSTRUÇÃO"},
    {TGrupoMotivoABC::Rejeicao, "42", "CÓDIGO PARA BAIXA/DEVOLUÇÃO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "43", "PRAZO PARA BAIXA/DEVOLUÇÃO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "44", "CÓDIGO DA MOEDA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "45", "NOME DO SACADO NÃO INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "46", "TIPO/NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDOS"},
    {TGrupoMotivoABC::Rejeicao, "47", "ENDEREÇO DO SACADO NÃO INFORMADO (TODO BRANCO)"},
    {TGrupoMotivoABC::Rejeicao, "48", "CEP INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "49", "CEP SEM PRAÇA DE COBRANÇA (NÃO LOCALIZADO)"},
    {TGrupoMotivoABC::Rejeicao, "50", "CEP REFERENTE A UM BANCO CORRESPONDENTE"},
    {TGrupoMotivoABC::Rejeicao, "51", "CEP INCOMPATÍVEL COM A UNIDADE DA FEDERAÇÃO"},
    {TGrupoMotivoABC::Rejeicao, "52", "UNIDADE DA FEDERAÇÃO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "53", "TIPO/NÚMERO DE INSCRIÇÃO SACADOR/AVALISTA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "54", "SACADOR/AVALISTA NÃO INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "55", "NOSSO NÚMERO NO BANCO CORRESPONDENTE NÃO INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "56", "CÓDIGO DO BANCO CORRESPONDENTE INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "57", "CÓDIGO DA MULTA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "58", "DATA DA MULTA INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "59", "VALOR/PERCENTUAL DA MULTA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "60", "MOVIMENTO PARA TÍTULO NÃO CADASTRADO"},
    {TGrupoMotivoABC::Rejeicao, "61", "ALTERAÇÃO DA AGÊNCIA COBRADORA/DV INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "62", "TIPO DE IMPRESSÃO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "63", "ENTRADA PARA TÍTULO JÁ CADASTRADO"},
    {TGrupoMotivoABC::Rejeicao, "64", "NÚMERO DA LINHA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "65", "CÓDIGO DO BANCO PARA DÉBITO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "66", "AGÊNCIA/CONTA/DV PARA DÉBITO INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "67", "DADOS DÉB. INCOMPATÍVEL COM A IDENT. EMIS. BLOQ."},
    {TGrupoMotivoABC::Rejeicao, "68", "DÉBITO AUTOMÁTICO AGENDADO"},
    {TGrupoMotivoABC::Rejeicao, "69", "DÉBITO NÃO AGENDADO - ERRO NOS DADOS DA REMESSA"},
    {TGrupoMotivoABC::Rejeicao, "70", "DÉBITO NÃO AGEND.- SAC NÃO CONSTA CAD. AUTORIZANTE"},
    {TGrupoMotivoABC::Rejeicao, "71", "DÉBITO NÃO AGEND.- CEDENTE NÃO AUTORIZ PELO SACADO"},
    {TGrupoMotivoABC::Rejeicao, "72", "DÉBITO NÃO AGEND.-CED. NÃO PARTIC. MODAL. DEB. AUT"},
    {TGrupoMotivoABC::Rejeicao, "73", "DÉBITO NÃO AGEND.- CÓD. MOEDA DIFERENTE DE REAL"},
    {TGrupoMotivoABC::Rejeicao, "74", "DÉBITO NÃO AGENDADO - DATA VENCIMENTO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "75", "DÉBITO NÃO AGEND., CONF. SEU PED., TIT. NÃO REGIST"},
    {TGrupoMotivoABC::Rejeicao, "76", "DÉBITO NÃO AGEND., TIPO/NUM. INSCR. DEBITADO INVÁL"},
    {TGrupoMotivoABC::Rejeicao, "78", "DATA INF. OU IGUAL AO VENC. PARA DÉBITO AUTOMATICO"},
    {TGrupoMotivoABC::Rejeicao, "79", "DATA JUROS DE MORA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "80", "DATA DESCONTO INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "81", "TENTATIVAS DE DÉBITO ESGOTADAS - BAIXADO"},
    {TGrupoMotivoABC::Rejeicao, "82", "TENTATIVAS DE DÉBITO ESGOTADAS - PENDENTE"},
    {TGrupoMotivoABC::Rejeicao, "83", "LIMITE EXCEDIDO"},
    {TGrupoMotivoABC::Rejeicao, "84", "NÚMERO AUTORIZAÇÃO INEXISTENTE"},
    {TGrupoMotivoABC::Rejeicao, "85", "TÍTULO COM PAGAMENTO VINCULADO"},
    {TGrupoMotivoABC::Rejeicao, "86", "SEU NÚMERO INVÁLIDO (TODO BRANCO)"},
    {TGrupoMotivoABC::Rejeicao, "87", "EXCEDE PRAZO MÁXIMO ENTRE EMISSÃO E VENCTO"},
    {TGrupoMotivoABC::Rejeicao, "AA", "SERVIÇO DE COBRANÇA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "AB", "SERVIÇO DE \"0\" OU \"5\" E BANCO COBRADOR <> ZEROS"},
    {TGrupoMotivoABC::Rejeicao, "AC", "VALOR. DESC + VALOR. ABTO. > VALOR. TITULO"},
    {TGrupoMotivoABC::Rejeicao, "AD", "TÍTULO PAGO OU BAIXADO OU PROTESTADO"},
    {TGrupoMotivoABC::Rejeicao, "AE", "TÍTULO NÃO POSSUI ABATIMENTO"},
    {TGrupoMotivoABC::Rejeicao, "AF", "MOVIMENTO NÃO PERMITIDO P/ A CARTEIRA DE DESCONTO"},
    {TGrupoMotivoABC::Rejeicao, "AG", "MOV. NÃO PERMITIDO P/ TIT. A VISTA/CONTRA APRES."},
    {TGrupoMotivoABC::Rejeicao, "AH", "CANCELAMENTO DE VALORES INVÁLIDOS"},
    {TGrupoMotivoABC::Rejeicao, "AI", "NOSSA CARTEIRA INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "AJ", "MODALIDADE COM BANCOS CORRESPONDENTES INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "AK", "TÍTULO PERTENCE A OUTRO CLIENTE"},
    {TGrupoMotivoABC::Rejeicao, "AL", "SACADO IMPEDIDO DE ENTRAR"},
    {TGrupoMotivoABC::Rejeicao, "AM", "SACADO ISENTO DE PROTESTO E TENTATIVA DE PROTESTO"},
    {TGrupoMotivoABC::Rejeicao, "AN", "SACADO INVÁLIDO, ACEITO COM RESTRIÇÕES"},
    {TGrupoMotivoABC::Rejeicao, "AO", "NOSSO NÚMERO BANCOS FORA DA FAIXA OU NÃO INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "AP", "TÍTULO DEVE ESTAR EM ABERTO SEM PROTESTO EFETIVADO"},
    {TGrupoMotivoABC::Rejeicao, "AQ", "ENTRADA REJEITADA. REPRESAMENTO REPROVADO"},
    {TGrupoMotivoABC::Rejeicao, "AR", "INSTRUÇÃO REJEITADA. REPRESAMENTO REPROVADO"},
    {TGrupoMotivoABC::Rejeicao, "AS", "NOSSO NÚMERO FORA DA FAIXA CEDIDA AO CLIENTE"},
    {TGrupoMotivoABC::Rejeicao, "AU", "DATA DA OCORRÊNCIA INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "AV", "VALOR DA TARIFA DE COBRANÇA INVÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "AX", "TÍTULO EM PAGAMENTO PARCIAL"},
    {TGrupoMotivoABC::Rejeicao, "AY", "TÍTULO EM ABERTO E VENCIDO PARA ACATAR PROTESTO"},
    {TGrupoMotivoABC::Rejeicao, "AZ", "SEU NÚMERO DUPLICADO"},
    {TGrupoMotivoABC::Rejeicao, "BC", "ANÁLISE GERENCIAL-SACADO INVÁLIDO P/OPERAÇÃO CRED."},
    {TGrupoMotivoABC::Rejeicao, "BD", "ANÁLISE GERENCIAL-SACADO INADIMPLENTE."},
    {TGrupoMotivoABC::Rejeicao, "BE", "ANÁLISE GERENCIAL-SACADO DIFERE DO EXIGIDO"},
    {TGrupoMotivoABC::Rejeicao, "BF", "ANÁLISE GERENCIAL-VENCTO EXCEDE VENCTO DA OPCRED"},
    {TGrupoMotivoABC::Rejeicao, "BG", "ANÁLISE GERENCIAL-SACADO COM BAIXA LIQUIDEZ"},
    {TGrupoMotivoABC::Rejeicao, "BH", "ANÁLISE GERENCIAL-SACADO EXCEDE CONCENTRAÇÃO"},
    {TGrupoMotivoABC::Rejeicao, "BI", "NÃO FOI POSSÍVEL O REPASSE DE TARIFAS"},
    {TGrupoMotivoABC::Rejeicao, "CB", "TÍTULO POSSUI PROTESTO EFETIVADO/A EFETIVAR HOJE"},
    {TGrupoMotivoABC::Rejeicao, "CC", "VALOR DE IOF INCOMPATÍVEL COM A ESPÉCIE DOCUMENTO"},
    {TGrupoMotivoABC::Rejeicao, "CD", "EFETIVAÇÃO DE PROTESTO SEM AGENDA VÁLIDA"},
    {TGrupoMotivoABC::Rejeicao, "CE", "TÍTULO NÃO ACEITO - PESSOA FÍSICA"},
    {TGrupoMotivoABC::Rejeicao, "CF", "EXCEDE PRAZO MAX DA ENTRADA AO VENCIMENTO"},
    {TGrupoMotivoABC::Rejeicao, "CG", "TÍTULO NÃO ACEITO - POR ANÁLISE GERENCIAL"},
    {TGrupoMotivoABC::Rejeicao, "CH", "TÍTULO EM ESPERA - EM ANÁLISE PELO BANCO"},
    {TGrupoMotivoABC::Rejeicao, "CJ", "ANÁLISE GERENCIAL-VENCTO DO TITULO ABAIXO PRZCURTO"},
    {TGrupoMotivoABC::Rejeicao, "CK", "ANÁLISE GERENCIAL-VENCTO DO TITULO ACIMA PRZLONGO"},
    {TGrupoMotivoABC::Rejeicao, "CL", "CÓDIGO DA TARIFA INVÁLIDO PARA O PRODUTO"},
    {TGrupoMotivoABC::Rejeicao, "CM", "CÓDIGO DA TARIFA NÃO CONCORDA COM O VALOR INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "CN", "VALOR DA TARIFA INVÁLIDO"},
    {TGrupoMotivoABC::Rejeicao, "CO", "VALOR DA TARIFA É MAIOR OU IGUAL AO VALOR NOMINAL."},
    {TGrupoMotivoABC::Rejeicao, "CS", "TITULO REJEITADO PELA CHECAGEM DE DUPLICATAS"},
    {TGrupoMotivoABC::Rejeicao, "CT", "TÍTULO JÁ BAIXADO"},
    {TGrupoMotivoABC::Rejeicao, "CW", "TÍTULO JÁ TRANSFERIDO"},
    {TGrupoMotivoABC::Rejeicao, "DA", "ANÁLISE GERENCIAL - TD COM LIMITE CANCELADO"},
    {TGrupoMotivoABC::Rejeicao, "DB", "ANÁLISE GERENCIAL - TD COM LIMITE VENCIDO"},
    {TGrupoMotivoABC::Rejeicao, "DC", "ANÁLISE GERENCIAL - CEDENTE COM LIMITE CANCELADO"},
    {TGrupoMotivoABC::Rejeicao, "DD", "ANÁLISE GERENCIAL - CED-SAC COM LIMITE CANCELADO"},
    {TGrupoMotivoABC::Rejeicao, "DE", "ANÁLISE GERENCIAL - APONTAMENTO NO SERASA"},
    {TGrupoMotivoABC::Rejeicao, "DF", "SACADO NÃO PODE SER PROCESSADO PARCIALMENTE"},
    {TGrupoMotivoABC::Rejeicao, "DG", "ENDEREÇO SACADOR/AVALISTA NÃO INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "DH", "CEP DO SACADOR/AVALISTA NÃO INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "DI", "CIDADE DO SACADOR/AVALISTA NÃO INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "DJ", "ESTADO DO SACADOR/AVALISTA INVÁLIDO OU N INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "DM", "CLIENTE SEM CÓDIGO DE FLASH CADASTRADO NO COBRADOR"},
    {TGrupoMotivoABC::Rejeicao, "DN", "TÍTULO DESCONTADO COM PRAZO ZERO- RECUSADO"},
    {TGrupoMotivoABC::Rejeicao, "DO", "TÍTULO EM PREJUÍZO"},
    {TGrupoMotivoABC::Rejeicao, "DP", "DATA DEREFERÊNCIA MENOR QUE DATA DE EMISSÃO DO TÍTULO"},
    {TGrupoMotivoABC::Rejeicao, "DT", "NOSSO NUMERO DO CORRESP NÃO DEVE SER INFORMADO"},
    {TGrupoMotivoABC::Rejeicao, "EB", "HSBC NÃO ACEITA ENDEREÇO SACADO COM MAIS DE 38 CARACTERES"},
    {TGrupoMotivoABC::Rejeicao, "G1", "ENDEREÇO DO SACADOR INCOMPLETO ( LEI 12.039)"},
    {TGrupoMotivoABC::Rejeicao, "G2", "SACADOR IMPEDIDO DE MOVIMENTAR"},
    {TGrupoMotivoABC::Rejeicao, "G3", "CONCENTRAÇÃO DE CEP NÃO PERMITIDA"},
    {TGrupoMotivoABC::Rejeicao, "G4", "VALOR DO TÍTULO NÃO PERMITIDO"},
    {TGrupoMotivoABC::Rejeicao, "HA", "SERVIÇO E MODALIDADE INCOMPATÍVEIS"},
    {TGrupoMotivoABC::Rejeicao, "HB", "INCONSISTÊNCIAS ENTRE REGISTROS TÍTULO E SACADOR"},
    {TGrupoMotivoABC::Rejeicao, "HC", "OCORRÊNCIA NÃO DISPONÍVEL"},
    {TGrupoMotivoABC::Rejeicao, "HD", "TÍTULO COM ACEITE"},
}); });
// 22 reasons.
constexpr auto kMotivosTarifaABC = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TGrupoMotivoABC>("TGrupoMotivoABC", {
    {TGrupoMotivoABC::Tarifa, "01", "Tarifa de Extrato de Posição"},
    {TGrupoMotivoABC::Tarifa, "02", "Tarifa de Manutenção de Título Vencido"},
    {TGrupoMotivoABC::Tarifa, "03", "Tarifa de Sustação"},
    {TGrupoMotivoABC::Tarifa, "04", "Tarifa de Protesto"},
    {TGrupoMotivoABC::Tarifa, "05", "Tarifa de Outras Instruções"},
    {TGrupoMotivoABC::Tarifa, "06", "Tarifa de Outras Ocorrências"},
    {TGrupoMotivoABC::Tarifa, "07", "Tarifa de Envio de Duplicata ao Sacado"},
    {TGrupoMotivoABC::Tarifa, "08", "Custas de Protesto"},
    {TGrupoMotivoABC::Tarifa, "09", "Custas de Sustação de Protesto"},
    {TGrupoMotivoABC::Tarifa, "10", "Custas de Cartório Distribuidor"},
    {TGrupoMotivoABC::Tarifa, "11", "Custas de Edital"},
    {TGrupoMotivoABC::Tarifa, "12", "Tarifa Sobre Devolução de Título Vencido"},
    {TGrupoMotivoABC::Tarifa, "13", "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {TGrupoMotivoABC::Tarifa, "16", "Tarifa Sobre Informações Via Fax"},
    {TGrupoMotivoABC::Tarifa, "17", "Tarifa Sobre Prorrogação de Vencimento"},
    {TGrupoMotivoABC::Tarifa, "18", "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {TGrupoMotivoABC::Tarifa, "19", "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {TGrupoMotivoABC::Tarifa, "20", "Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
    {TGrupoMotivoABC::Tarifa, "96", "Tarifa Sobre Instruções – Mês anterior"},
    {TGrupoMotivoABC::Tarifa, "97", "Tarifa Sobre Baixas – Mês anterior"},
    {TGrupoMotivoABC::Tarifa, "98", "Tarifa Sobre Entradas – Mês anterior"},
    {TGrupoMotivoABC::Tarifa, "99", "Tarifa Sobre Instruções de Protesto/Sustação – Mês anterior"},
}); });
// 15 reasons.
constexpr auto kMotivosLiquidacaoABC = dfe::TabelaCompacta([] { return dfe::TabelaDeCodigos<TGrupoMotivoABC>("TGrupoMotivoABC", {
    {TGrupoMotivoABC::Liquidacao, "01", "Por Saldo"},
    {TGrupoMotivoABC::Liquidacao, "02", "Por Conta"},
    {TGrupoMotivoABC::Liquidacao, "03", "No Próprio Banco"},
    {TGrupoMotivoABC::Liquidacao, "04", "Compensação Eletrônica"},
    {TGrupoMotivoABC::Liquidacao, "05", "Compensação Convencional"},
    {TGrupoMotivoABC::Liquidacao, "06", "Por Meio Eletrônico"},
    {TGrupoMotivoABC::Liquidacao, "07", "Após Feriado Local"},
    {TGrupoMotivoABC::Liquidacao, "08", "Em Cartório"},
    {TGrupoMotivoABC::Liquidacao, "09", "Comandada Banco"},
    {TGrupoMotivoABC::Liquidacao, "10", "Comandada Cliente Arquivo"},
    {TGrupoMotivoABC::Liquidacao, "11", "Comandada Cliente On-line"},
    {TGrupoMotivoABC::Liquidacao, "12", "Decurso Prazo - Cliente"},
    {TGrupoMotivoABC::Liquidacao, "13", "Decurso Prazo - Banco"},
    {TGrupoMotivoABC::Liquidacao, "14", "Protestado"},
    {TGrupoMotivoABC::Liquidacao, "15", "Título Excluído"},
}); });
// clang-format on

// The group of an occurrence code, or none.
std::optional<dfe::TLinhaCodigo<TGrupoMotivoABC>> MotivoDoGrupoABC(const std::string& ocorrencia, const std::string& motivo) {
  const auto procurar = [&motivo](const auto& tabela) -> std::optional<dfe::TLinhaCodigo<TGrupoMotivoABC>> {
    for (const auto& linha : tabela.Linhas())
      if (linha.codigo == motivo) return linha;
    return std::nullopt;
  };
  if (ocorrencia == "02" || ocorrencia == "03" || ocorrencia == "26" || ocorrencia == "30")
    return procurar(kMotivosRejeicaoABC);
  if (ocorrencia == "28") return procurar(kMotivosTarifaABC);
  if (ocorrencia == "06" || ocorrencia == "09" || ocorrencia == "17") return procurar(kMotivosLiquidacaoABC);
  return std::nullopt;
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoABCBrasil::CodOcorrenciaToTipo(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = Boleto().LayoutRemessa == c240 ? LinhaDoCodigoOcorrencia(kTipos240ABC, CodOcorrencia)
                                                                 : LinhaDoCodigoOcorrencia(kTipos400ABC, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoABCBrasil::CodigoDoTipo(TOrvoTipoOcorrencia TipoOcorrencia) const {
  return std::string(Boleto().LayoutRemessa == c240 ? kCodigos240ABC.Codigo(TipoOcorrencia)
                                                    : kCodigos400ABC.Codigo(TipoOcorrencia));
}

std::string TOrvoBancoABCBrasil::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = CodigoDoTipo(TipoOcorrencia);
  if (codigo.empty()) throw foundation::EOrvoException(foundation::TextoNativo("Tipo de Ocorrência de Retorno não suportada!"));
  return codigo;
}

// A type the bank gives no code (its own reader produces some: 10, 15, 16, 21...) has no text; it
// is never a reason to stop reading a file.
std::string TOrvoBancoABCBrasil::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return foundation::TextoNativo(std::string(Boleto().LayoutRemessa == c240 ? kCodigos240ABC.Descricao(TipoOcorrencia)
                                                                            : kCodigos400ABC.Descricao(TipoOcorrencia)));
}

std::string TOrvoBancoABCBrasil::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                              const std::string& CodMotivo) {
  if (const auto linha = MotivoDoGrupoABC(CodigoDoTipo(TipoOcorrencia), CodMotivo))
    return foundation::TextoNativo(linha->descricao);
  return foundation::TextoNativo(CodMotivo + " - Outros Motivos");
}

}  // namespace orvo::boleto
