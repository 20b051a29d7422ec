// boleto/bancos/banco_banrisul_tabelas.cpp — Banrisul: the occurrence codes of the CNAB 400 and
// CNAB 240 return files (chosen by the component's layout), the remittance movement codes and the
// reasons that come with an occurrence.
#include <string>

#include "boleto/bancos/banco_banrisul.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_texto.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

constexpr auto kOcorrenciasBanrisul400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02–Confirmação de entrada"},
    {toRetornoRegistroRecusado, "03", "03–Entrada Rejeitada"},
    {toRetornoBaixaLiquidadoEdital, "04", "04-Baixa de Título Liquidado por Edital"},
    {toRetornoLiquidado, "06", "06-Liquidação Normal"},
    {toRetornoLiquidadoParcialmente, "07", "07-Liquidação Parcial"},
    {toRetornoLiquidadoSaldoRestante, "08", "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {toRetornoBaixadoInstAgencia, "10", "10-Baixado Conforme Instruções"},
    {toRetornoAbatimentoConcedido, "12", "12-Concessão de Abatimento"},
    {toRetornoAbatimentoCancelado, "13", "13-Cancelamento de Abatimento"},
    {toRetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {toRetornoLiquidadoEmCartorio, "15", "15-Pagamento em Cartório"},
    {toRetornoDadosAlterados, "16", "16-Alteração de Dados"},
    {toRetornoAlteracaoInstrucao, "18", "18-Alteração de Instruções"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação de Instrução Protesto"},
    {toRetornoInstrucaoCancelada, "20", "20-Confirmação de Instrução para Sustar Protesto"},
    {toRetornoAguardandoAutorizacaoProtestoEdital, "21", "21-Aguardando Autorização para Protesto por Edital"},
    {toRetornoProtestoSustado, "22", "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {toRetornoEntradaEmCartorio, "23", "23-Confirmação da Entrada em Cartório"},
    {toRetornoBaixadoPorDevolucao, "25", "25-Devolução, Liquidado Anteriormente"},
    {toRetornoDevolvidoPeloCartorio, "26", "26-Devolvido pelo Cartório - Erro de Informação"},
    {toRetornoCobrancaCreditar, "30", "30-Cobrança a Creditar"},
    {toRetornoTransitoPagoCartorio, "31", "31-Título em Trânsito pago em Cartório"},
    {toRetornoReembolsoTransferenciaDescontoVendor, "32",
     "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {toRetornoReembolsoDevolucaoDescontoVendor, "33", "33-Reembolso e Devolução Desconto e Vendor"},
    {toRetornoReembolsoNaoEfetuado, "34", "34-Reembolso não Efetuado por Falta de Saldo"},
    {toRetornoBaixaPorProtesto, "40", "40-Baixa de Títulos Protestados"},
    {toRetornoDespesasProtesto, "41", "41-Despesas de Aponte"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "42", "42-Alteração de Título"},
    {toRetornoRelacaoDeTitulos, "43", "43-Relação de Títulos"},
    {toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, "44", "44-Manutenção Mensal"},
    {toRetornoSustacaoEnvioCartorio, "45", "45-Sustação de Cartório e Envio de Título a Cartório"},
    {toRetornoDebitoTarifas, "46", "46-Fornecimento de Formulário Pré-Impresso"},
    {toRetornoPagadorDDA, "47", "47-Confirmação de Entrada-Pagador DDA"},
    {toRetornoAcertoDadosRateioCredito, "68", "68-Acerto dos Dados do Rateio de Crédito"},
    {toRetornoCancelamentoDadosRateio, "69", "69-Cancelamento dos Dados do Rateio"},
    {toRetornoEmTransito, "999", "Outras ocorrências"},
});

constexpr auto kOcorrenciasBanrisul240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02–Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03–Entrada Rejeitada"},
    {toRetornoTransferenciaCarteira, "04", "04–Reembolso e Transf. ou Transf. de Carteira"},
    {toRetornoReembolsoDevolucaoDescontoVendor, "05", "05–Reembolso e Devolucao Desconto e Vendor"},
    {toRetornoLiquidado, "06", "06–Liquidação"},
    {toRetornoBaixado, "09", "09–Baixa"},
    {toRetornoTituloEmSer, "11", "11–Títulos em Carteira (em ser)"},
    {toRetornoAbatimentoConcedido, "12", "12–Confirmação Recebimento Instrução de Abatimento"},
    {toRetornoAbatimentoCancelado, "13", "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {toRetornoVencimentoAlterado, "14", "14–Confirmação Recebimento Instrução Alteração de Vencimento"},
    {toRetornoProtestoImediatoFalencia, "15", "15–Confirmação de Protesto Imediato por Falencia"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19–Confirmação Recebimento Instrução de Protesto"},
    {toRetornoInstrucaoCancelada, "20", "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {toRetornoEntradaEmCartorio, "23", "23–Remessa a Cartório"},
    {toRetornoReservado, "24", "24–Reservado"},
    {toRetornoBaixaPorProtesto, "25", "25–Protestado e Baixado"},
    {toRetornoInstrucaoRejeitada, "26", "26–Instrução Rejeitada"},
    {toRetornoDadosAlterados, "27", "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {toRetornoDebitoTarifas, "28", "28–Débito de Tarifas/Custo"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30–Alteração de Dados Rejeitada"},
    {toRetornoEmTransito, "999", "AB – Cobrança a Creditar (em trânsito)*"},
});

// Read only: a partial settlement of a CNAB 240 file is written back as no code of its own.
constexpr auto kSoLeituraBanrisul240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoLiquidadoParcialmente, "07", ""},
});

constexpr auto kRemessaBanrisul = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaProtestar, "09"},
    {toRemessaSustarProtesto, "10"},
    {toRemessaAlterarNumeroDiasProtesto, "16"},
});

struct MotivoBanrisul {
  const char* codigo;  // the reason as the file carries it ("08", "AA")
  const char* texto;
};

// Refused entries, rejected instructions and rejected changes (the bank's rows known here).
constexpr MotivoBanrisul kRejeicoesBanrisul[] = {
    {"01", "01-Código do Banco inválido"},
    {"02", "02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada"},
    {"08", "08-Nosso Número inválido"},
    {"09", "09-Nosso Número duplicado"},
    {"15", "15-Características da cobrança incompatíveis - Analisar motivos(*)"},
    {"37", "37-Código para protesto inválido - rejeita o título se o campo for diferente de branco,0,1 ou 3"},
    {"39", "39-Pedido de protesto não permitido para o título - não permite protesto para as carteiras R,S,N e X"},
    {"48", "48-CEP inválido ou alteração de CEP não permitida"},
    {"62", "62-Tipo de impressão inválido - Segmento 3S - Analisar motivos(*)"},
    {"63", "63-Entrada de título já cadastrado"},
    {"86", "86-Seu número inválido (para retorno de alteração)"},
};

constexpr MotivoBanrisul kBaixasBanrisul[] = {
    {"09", "Comandado Banco"},
    {"10", "Comandado cliente Arquivo"},
    {"11", "Comandado cliente On-Line"},
    {"12", "Decurso prazo - cliente"},
    {"AA", "Baixa por pagamento"},
};

constexpr MotivoBanrisul kTarifasBanrisul[] = {
    {"01", "Tarifa de extrato de posição"},
    {"02", "Tarifa de manutenção de título vencido"},
    {"03", "Tarifa de sustação e envio para cartório"},
    {"04", "Tarifa de protesto"},
    {"05", "Tarifa de outras instruções"},
    {"06", "Tarifa de outras ocorrências(Registro/Liquidação)"},
    {"07", "Tarifa de envio de duplicata ao sacado"},
    {"08", "Custas de protesto"},
    {"09", "Custas de Sustação de Protesto"},
    {"10", "Custas do cartório distribuidor"},
    {"11", "Reservado"},
    {"AA", "Tarifa de formulário Pré-Impresso"},
};

constexpr MotivoBanrisul kLiquidacoesBanrisul[] = {
    {"01", "Por saldo - Reservado"},     {"02", "Por conta (parcial)"},  {"03", "No próprio banco"},
    {"04", "Compensação Eletrônica"},    {"05", "Compensação Convencional"}, {"06", "Por meio Eletrônico"},
    {"07", "Reservado"},                 {"08", "Em Cartório"},
};

constexpr MotivoBanrisul kConfirmacoesBanrisul[] = {{"A4", "Sacado DDA"}};

constexpr MotivoBanrisul kEmSerBanrisul[] = {
    {"70", "Título não selecionado por erro no CNPJ/CPF ou endereço"},
    {"76", "Banco aguarda cópia autenticada do documento"},
    {"77", "Título selecionado falta seu número"},
    {"78", "Título rejeitado pelo cartório por estar irregular"},
    {"79", "Título não selecionado - praça não atendida"},
    {"80", "Cartório aguarda autorização para protestar por edital"},
    {"90", "Protesto sustado por solicitação do cedente"},
    {"91", "Protesto sustado por alteração no vencimento"},
    {"92", "Aponte cobrado de título sustado"},
    {"93", "Protesto sustado por alteração no prazo do protesto"},
    {"95", "Entidade Pública"},
    {"97", "Título em cartório"},
};

// A numeric reason matches its row by value ("8" is "08"); a text reason ("AA") by its text.
template <std::size_t N>
const char* TextoDoGrupo(const MotivoBanrisul (&grupo)[N], const std::string& codigo) {
  const int numero = InteiroOuZero(codigo);
  for (const MotivoBanrisul& m : grupo) {
    const bool numerico = foundation::FiltrarDigitos(m.codigo) == m.codigo;
    if (numerico ? (numero != 0 && InteiroOuZero(m.codigo) == numero) : codigo == m.codigo) return m.texto;
  }
  return nullptr;
}

TOrvoTipoOcorrencia TipoBanrisul(const TOrvoBoleto& boleto, int codigo) {
  if (boleto.LayoutRemessa == c240) {
    if (const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(kSoLeituraBanrisul240, codigo)) return linha->valor;
    return TipoDoCodigoOcorrencia(kOcorrenciasBanrisul240, kOcorrenciasBanrisul240, codigo);
  }
  return TipoDoCodigoOcorrencia(kOcorrenciasBanrisul400, kOcorrenciasBanrisul400, codigo);
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBanrisul::CodOcorrenciaToTipo(int CodOcorrencia) { return TipoBanrisul(Boleto(), CodOcorrencia); }

std::string TOrvoBanrisul::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? CodigoDoTipoOcorrencia(kOcorrenciasBanrisul240, kOcorrenciasBanrisul240, TipoOcorrencia)
             : CodigoDoTipoOcorrencia(kOcorrenciasBanrisul400, kOcorrenciasBanrisul400, TipoOcorrencia);
}

std::string TOrvoBanrisul::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrenciasBanrisul240, kOcorrenciasBanrisul240, codigo)
             : DescricaoDoCodigoOcorrencia(kOcorrenciasBanrisul400, kOcorrenciasBanrisul400, codigo);
}

TOrvoTipoOcorrencia TOrvoBanrisul::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaBanrisul, CodOcorrencia);
}

std::string TOrvoBanrisul::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) {
  const char* texto = nullptr;
  switch (TipoOcorrencia) {
    case toRetornoRegistroRecusado:
    case toRetornoInstrucaoRejeitada:
    case toRetornoAlteracaoDadosRejeitados: texto = TextoDoGrupo(kRejeicoesBanrisul, CodMotivo); break;
    case toRetornoBaixado: texto = TextoDoGrupo(kBaixasBanrisul, CodMotivo); break;
    case toRetornoDebitoTarifas: texto = TextoDoGrupo(kTarifasBanrisul, CodMotivo); break;
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: texto = TextoDoGrupo(kLiquidacoesBanrisul, CodMotivo); break;
    case toRetornoRegistroConfirmado: texto = TextoDoGrupo(kConfirmacoesBanrisul, CodMotivo); break;
    case toRetornoTituloEmSer: texto = TextoDoGrupo(kEmSerBanrisul, CodMotivo); break;
    default: break;
  }
  if (texto) return foundation::TextoNativo(texto);
  return foundation::TextoNativo(
      rtl::Utf8Copy(foundation::InteiroComZeros(InteiroOuZero(CodMotivo), 2), 1, 2) + " - Outros Motivos");
}

}  // namespace orvo::boleto
