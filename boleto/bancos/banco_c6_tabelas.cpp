// boleto/bancos/banco_c6_tabelas.cpp — C6 Bank: the occurrence codes of the return, the remittance
// instruction codes and the texts of the reasons, by occurrence type and in the general list.
#include <string>

#include "boleto/bancos/banco_c6.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_c6.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_c6;

const TGrupoMotivosC6 kGruposMotivosC6[] = {
    {toRetornoAlegacaoDoSacado, {
        {9238, "9238-Pagador Rejeita Boleto"},
        {9239, "9239-Pagador Aceita Boleto"},
    }},  // 2
    {toRetornoAlteracaoDadosRejeitados, {
        {9052, "9052-Data de desconto 2 inválida"},
        {9104, "9104-Impedido pela legislação vigente"},
        {9113, "9113-Não permitimos troca de carteira no evento de Alteração de Outros Dados"},
        {9114, "9114-Não permitimos troca de tipo titulo no evento de alteração de outros dados"},
        {9230, "9230-Valor desconto 2 inválido"},
        {9250, "9250-Tipo de autorização para recebimento de valor divergente inválido"},
        {9251, "9251-Indicativo Tipo de valor ou percentual inválido"},
        {9252, "9252-Quantidade de pagamento parcial inválido"},
        {9253, "9253-Quantidade de pagamento parcial inválido, somente é permitido um valor maior ou igual a quantidade de pagamentos já recebido"},
        {9254, "9254-Mínimo não aceito para o título"},
        {9255, "9255-Máximo não aceito para o título"},
        {9258, "9258-Data de desconto 3 inválida"},
        {9259, "9259-Valor desconto 3 inválido"},
        {9260, "9260-Mínimo é obrigatório quando informado o tipo valor ou percentual"},
        {9261, "9261-Tipo de autorização de recebimento de valor divergente não permitio para tipo de título 31"},
        {9262, "9262-Para especie de título diferente de fatura de cartão de crédito não é possível informar o tipo aceita qualquer valor com range mínimo e máximo  preenchido"},
        {9263, "9263-Mínimo e Máximo tem que ser informado para o tipo de autorização de valor divergente igual a 2"},
        {9264, "9264-Mínimo e Máximo não devem ser informados para o tipo de autorização de valor divergente igual a 3"},
        {9265, "9265-Mínimo deve ser informado e Máximo não pode ser informado para o tipo de autorização de valor divergente igual a 4"},
        {9266, "9266-Valor não permitido para tipo de título fatura de cartão de crédito"},
        {9267, "9267-Não é permitido ter juros, multa, abatimento, desconto ou protesto tipo de título fatura de cartão de crédito"},
    }},  // 21
    {toRetornoBaixadoViaArquivo, {
        {0, "0000-Baixa comandada cliente arquivo"},
    }},  // 1
    {toRetornoBaixaPorProtesto, {
        {9203, "9203-Baixa protestado"},
    }},  // 1
    {toRetornoBaixaSimples, {
        {9202, "9202-Baixa decurso prazo - banco"},
        {9237, "9237-Baixa por outros motivos"},
    }},  // 2
    {toRetornoCustasEdital, {
        {9207, "9207-Custas de edital"},
    }},  // 1
    {toRetornoCustasProtesto, {
        {9206, "9206-Custas de protesto"},
    }},  // 1
    {toRetornoCustasSustacaoJudicial, {
        {9208, "9208-Custas de sustação de protesto"},
    }},  // 1
    {toRetornoDespesasProtesto, {
        {9205, "9205-Tarifa de protesto"},
    }},  // 1
    {toRetornoDespesasSustacaoProtesto, {
        {9204, "9204-Tarifa de sustacao de protesto"},
    }},  // 1
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, {
        {9108, "9108-Título pertence a uma espécie que não pode ser protestada"},
        {9109, "9109-Protesto não permitido para título com moeda diferente de real"},
        {9110, "9110-Cep do sacado não atendido pelos cartórios cadastrados"},
    }},  // 3
    {toRetornoLiquidado, {
        {9105, "9105-Crédito retido"},
        {9210, "9210-Liquidação em cheque"},
        {9216, "9216-Liquidação no guichê de caixa em dinheiro"},
        {9217, "9217-Liquidação em banco correspondente"},
        {9218, "9218-Liquidação por compensação eletrônica"},
        {9219, "9219-Liquidação por conta"},
        {9223, "9223-Liquidação por STR"},
    }},  // 7
    {toRetornoLiquidadoEmCartorio, {
        {9201, "9201-Liquidação em cartório"},
    }},  // 1
    {toRetornoLiquidadoParcialmente, {
        {9105, "9105-Crédito retido"},
        {9216, "9216-Liquidação no guichê de caixa em dinheiro"},
        {9217, "9217-Liquidação em banco correspondente"},
        {9218, "9218-Liquidação por compensação eletrônica"},
        {9219, "9219-Liquidação por conta"},
        {9223, "9223-Liquidação por STR"},
    }},  // 6
    {toRetornoRegistroRecusado, {
        {9000, "9000-Data vencimento menor que o prazo de aceitação do título"},
        {9001, "9001-Sacado bloqueado por atraso"},
        {9002, "9002-Registro opcional inválido"},
        {9003, "9003-Cep sem praça de cobrança"},
        {9004, "9004-Prazo insuficiente para cobrança do título"},
        {9005, "9005-Campo numérico inválido"},
        {9006, "9006-Campo texto inválido"},
        {9007, "9007-Campo tipo data inválido"},
        {9008, "9008-Caractere inválido"},
        {9009, "9009-Cpf/Cnpj do sacado e emitente devem ser diferentes"},
        {9010, "9010-Data vencimento menor que a data de emissão"},
        {9011, "9011-Data emissão maior que a data atual"},
        {9012, "9012-Uf sacado inválido"},
        {9013, "9013-Uf emitente inválido"},
        {9014, "9014-Campo obrigatório não preenchido"},
        {9015, "9015-Cpf do sacado inválido"},
        {9016, "9016-Cnpj do sacado inválido"},
        {9017, "9017-O nome do sacado enviado não confere com o nome do sacado cadastrado no sistema para este Cnpj/Cpf"},
        {9018, "9018-Tipo do sacado inválido"},
        {9019, "9019-O sacado está bloqueado"},
        {9020, "9020-O endereço do sacado esta com o tamanho esta maior que o permitido"},
        {9021, "9021-Digito do nosso numero inválido"},
        {9022, "9022-Não existe faixa cadastrada para o banco e a conta"},
        {9023, "9023-O nosso numero esta fora da faixa cadastrada para o cedente"},
        {9052, "9052-Data de desconto 2 inválida"},
        {9081, "9081-Prazo insuficiente para cobrança do título neste Cep"},
        {9084, "9084-Seu número do registro opcional diferente da linha do registro do título"},
        {9085, "9085-Data de vencimento do registro opcional diferente da linha do registro do título"},
        {9086, "9086-Valor do título no vencimento do registro opcional diferente da linha do registro do título"},
        {9087, "9087-Os títulos de carteira de cobrança direta só podem ser enviados para contas de cobrnaça direta. acao: confira a carteira e a conta cobrança que está sendo enviada/atribuida ao título"},
        {9089, "9089-Código cmc7 invalido"},
        {9090, "9090-Entrada - nosso número já está sendo utilizado para mesmo banco/conta"},
        {9091, "9091-Cep do sacado não pertence ao estado da federação (Uf) informado"},
        {9092, "9092-Tipo de multa inválido"},
        {9093, "9093-Registro opcional de emitente inválido"},
        {9097, "9097-O campo Nosso Número não foi informado ou não foi possivel identificar o titulo"},
        {9098, "9098-Foi encontrado mais de um título para esse nosso número"},
        {9099, "9099-Preencha o campo de \"conta de cobrança\" no cadastro de carteira por cedente"},
        {9100, "9100-Título possui registro opcional de emitente e a sua configuração não permite envio de títulos de terceiros"},
        {9101, "9101-Título possui emitente, porém seus dados não foram informados"},
        {9103, "9103-Ja existe titulo em aberto cadastrado para este cedente/seu numero/data vencimento/valor e emitente"},
        {9104, "9104-Impedido pela legislação vigente"},
        {9106, "9106-Nosso numero nao informado"},
        {9230, "9230-Valor desconto 2 inválido"},
        {9232, "9232-Sacado pertence a empresa do grupo (coligada)"},
        {9233, "9233-Por solicitação da diretoria de crédito/comercial"},
        {9234, "9234-Inexistência de relação com o cedente"},
        {9235, "9235-Outros"},
        {9236, "9236-Recusado - Outros Motivos"},
        {9240, "9240-Data multa menor que data de vencimento do título"},
        {9250, "9250-Tipo de autorização para recebimento de valor divergente inválido"},
        {9251, "9251-Indicativo Tipo de valor ou percentual inválido"},
        {9252, "9252-Quantidade de pagamento parcial inválido"},
        {9254, "9254-Mínimo não aceito para o título"},
        {9255, "9255-Máximo não aceito para o título"},
        {9258, "9258-Data de desconto 3 inválida"},
        {9259, "9259-Valor desconto 3 inválido"},
        {9260, "9260-Mínimo é obrigatório quando informado o tipo valor ou percentual"},
        {9261, "9261-Tipo de autorização de recebimento de valor divergente não permitio para tipo de título 31"},
        {9262, "9262-Para especie de título diferente de fatura de cartão de crédito não é possível informar o tipo aceita qualquer valor com range mínimo e máximo  preenchido"},
        {9263, "9263-Mínimo e Máximo tem que ser informado para o tipo de autorização de valor divergente igual a 2"},
        {9264, "9264-Mínimo e Máximo não devem ser informados para o tipo de autorização de valor divergente igual a 3"},
        {9265, "9265-Mínimo deve ser informado e Máximo não pode ser informado para o tipo de autorização de valor divergente igual a 4"},
        {9266, "9266-Valor não permitido para tipo de título fatura de cartão de crédito"},
        {9267, "9267-Não é permitido ter juros, multa, abatimento, desconto ou protesto tipo de título fatura de cartão de crédito"},
        {9999, "9999-Cep do sacado inválido"},
    }},  // 66
    {toRetornoTarifaExtratoPosicao, {
        {9213, "9213-Tarifa de manutenção de título vencido"},
        {9222, "9222-Emissão extrato mov. carteira"},
    }},  // 2
    {toRetornoTituloSustadoJudicialmente, {
        {0, "0000-Título sustado judicialmente"},
    }},  // 1
};
}  // namespace

const TLinhaOcorrencia* LinhaOcorrenciaC6(int CodOcorrencia) {
  return LinhaDoCodigoOcorrencia(kOcorrenciasC6, CodOcorrencia);
}

std::string CodigoOcorrenciaC6(TOrvoTipoOcorrencia TipoOcorrencia) {
  return std::string(kOcorrenciasC6.Codigo(TipoOcorrencia));
}

std::span<const TGrupoMotivosC6> GruposMotivosC6() { return kGruposMotivosC6; }
std::span<const TMotivoBanco> MotivosGeraisC6() { return kMotivosGeraisC6; }

const char* TextoMotivoC6(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const TGrupoMotivosC6& g : kGruposMotivosC6) {
    if (g.tipo != TipoOcorrencia) continue;
    for (const TMotivoBanco& m : g.motivos)
      if (m.codigo == CodMotivo) return m.texto;
    break;
  }
  for (const TMotivoBanco& m : kMotivosGeraisC6)
    if (m.codigo == CodMotivo) return m.texto;
  return nullptr;
}

std::string TOrvoBancoC6::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) {
  const int codigo = InteiroOuZero(CodMotivo);
  if (const char* texto = TextoMotivoC6(TipoOcorrencia, codigo)) return foundation::TextoNativo(texto);
  return foundation::InteiroComZeros(codigo, 4) + " - Outros Motivos";
}

TOrvoTipoOcorrencia TOrvoBancoC6::CodOcorrenciaToTipo(int CodOcorrencia) {
  const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(kOcorrenciasC6, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoC6::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = kOcorrenciasC6.Codigo(TipoOcorrencia);
  return codigo.empty() ? std::string("02") : codigo;
}

std::string TOrvoBancoC6::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(kOcorrenciasC6, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

TOrvoTipoOcorrencia TOrvoBancoC6::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaC6, CodOcorrencia);
}

std::string TOrvoBancoC6::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kRemessaC6, TipoOcorrencia);
}

}  // namespace orvo::boleto
