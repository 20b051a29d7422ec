// boleto/bancos/banco_cresol_scrs.cpp — Cresol SC/RS: what it writes and reads differently from
// Uniprime's files, and its species, movement and reason tables.
#include "boleto/bancos/banco_cresol_scrs.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::InteiroComZeros;

// The movement code the detail writes for each value: Uniprime's, with the protest cancellations
// under 10 and 11.
constexpr auto kMovimentosCresol = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaProtestoFinsFalimentares, "03"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaAlterarControleParticipante, "07"},
    {toRemessaAlterarNumeroControle, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {toRemessaCancelarInstrucaoProtesto, "11"},
    {toRemessaAlterarValorTitulo, "20"},
    {toRemessaTransferenciaCarteira, "23"},
    {toRemessaDevTransferenciaCarteira, "24"},
    {toRemessaOutrasOcorrencias, "31"},
});

constexpr auto kMovimentosLidosCresol = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaProtestoFinsFalimentares, "03"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaCancelarAbatimento, "05"},
    {toRemessaAlterarVencimento, "06"},
    {toRemessaAlterarControleParticipante, "07"},
    {toRemessaAlterarNumeroControle, "08"},
    {toRemessaProtestar, "09"},
    {toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {toRemessaCancelarInstrucaoProtesto, "11"},
    {toRemessaTransfCessaoCreditoIDProd10, "22"},
    {toRemessaTransferenciaCarteira, "23"},
    {toRemessaDevTransferenciaCarteira, "24"},
    {toRemessaOutrasOcorrencias, "31"},
    {toRemessaAcertarRateioCredito, "68"},
    {toRemessaCancelarRateioCredito, "69"},
});

// ---- reasons ----------------------------------------------------------------------------------

struct MotivoCresol {
  const char* codigo;  // two digits (three for 116), or a letter code
  const char* texto;
};

constexpr MotivoCresol kAbatimentoCanceladoCresol[] = {{"00", "00-Ocorrência aceita, abatimento cancelado"}};
constexpr MotivoCresol kAbatimentoConcedidoCresol[] = {{"00", "00-Ocorrência aceita, abatimento concedido"}};
constexpr MotivoCresol kBaixadoInstAgenciaCresol[] = {
    {"00", "00-Baixado conforme instrucoes na agencia"}, {"14", "14-Titulo protestado"}, {"15", "15-Titulo excluido"},
    {"16", "16-Titulo baixado pelo banco por decurso de prazo"}, {"20", "20-Titulo baixado e transferido para desconto"}};
constexpr MotivoCresol kDesagendamentoCresol[] = {
    {"81", "81-Tentativas esgotadas, baixado"},
    {"82", "82-Tentativas esgotadas, pendente"},
    {"83", "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {"84", "84-Cancelado pelo sacado e baixado, conforme negociação"}};
constexpr MotivoCresol kEntradaEmCartorioCresol[] = {
    {"G2", "G2-Título aceito: sem a assinatura do sacado"},
    {"G3", "G3-Título aceito: rasurado ou rasgado"},
    {"G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
    {"G6", "G6-Título aceito: sem endosso ou cedente irregular"},
    {"G7", "G7-Título aceito: valor por extenso diferente do valor numérico"}};
constexpr MotivoCresol kCepIrregularCresol[] = {{"48", "48-CEP irregular"}};
constexpr MotivoCresol kLiquidadoEmCartorioCresol[] = {{"00", "00-Ocorrência aceita, liquidação em cartório"}};
constexpr MotivoCresol kOcorrenciasDoSacadoCresol[] = {{"M2", "M2-Não reconhecimento da dívida pelo sacado"},
                                                 {"78", "78-Sacado alega que faturamento e indevido"},
                                                 {"116", "116-Sacado aceita/reconhece o faturamento"}};
constexpr MotivoCresol kInstrucaoProtestarCresol[] = {{"A", "A-Aceito"}, {"D", "D-Desprezado"}};
constexpr MotivoCresol kSustarProtestoCresol[] = {{"00", "00-Ocorrência aceita, sustação de protesto"}};
constexpr MotivoCresol kVencimentoAlteradoCresol[] = {{"00", "00-Ocorrência aceita, vencimento alterado"}};
constexpr MotivoCresol kNegativacaoRejeitadaCresol[] = {{"S1", "S1 – Rejeitado pela empresa de negativação parceira."}};
constexpr MotivoCresol kExclusaoNegativacaoCresol[] = {
    {"N1", "N1-Decurso de Prazo"}, {"N2", "N2-Determinação Judicial"}, {"N3", "N3-Solicitação de Empresa Conveniada"},
    {"N4", "N4-Devolução de Comunicado pelos Correios"}, {"N5", "N5-Diversos"}};
constexpr MotivoCresol kOcorrenciaInfOutrosCresol[] = {{"N4", "N4-Devolução de Comunicado pelos Correios"},
                                                 {"N5", "N5-Diversos"}};

constexpr MotivoCresol kLiquidacaoCresol[] = {
    {"00", "00-Ocorrência aceita, liquidação normal"},
    {"01", "01-Por Saldo"},
    {"02", "02-Por Conta"},
    {"03", "03-Liquidação no Guichê de Caixa em Dinheiro"},
    {"04", "04-Compensação Eletrônica"},
    {"05", "05-Compensação Convencional"},
    {"06", "06-Por Meio Eletrônico"},
    {"07", "07-Após Feriado Local"},
    {"08", "08-Em Cartório"},
    {"09", "09-Comandada Banco"},
    {"10", "10-Comandada Cliente Arquivo"},
    {"11", "11-Comandada Cliente On-line"},
    {"12", "12-Decurso Prazo - Cliente"},
    {"13", "13-Decurso Prazo - Banco"},
    {"14", "14-Protestado"},
    {"15", "15-Título Excluído"},
    {"30", "30-Liquidação no Guichê de Caixa em Cheque"},
    {"31", "31-Liquidação em banco correspondente"},
    {"32", "32-Liquidação Terminal de Auto-Atendimento"},
    {"33", "33-Liquidação na Internet (Home banking)"},
    {"34", "34-Liqudado Office Banking"},
    {"35", "35-Liquidado Correspondente em Dinheiro"},
    {"36", "36-Liquidado Correspondente em Cheque"},
    {"37", "37-Liquidado por meio de Central de Atendimento (Telefone)"},
};

constexpr MotivoCresol kBaixaRejeitadaCresol[] = {
    {"00", "00-Ocorrência aceita, baixa rejeitada"},
    {"04", "04-Codigo de ocorrencia nao permitido para a carteira"},
    {"07", "07-Agencia\\Conta\\Digito invalidos"},
    {"08", "08-Nosso numero invalido"},
    {"10", "10-Carteira invalida"},
    {"15", "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {"40", "40-Titulo com ordem de protesto emitido"},
    {"42", "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {"60", "60-Movimento para titulo nao cadastrado"},
    {"77", "70-Transferencia para desconto nao permitido para a carteira"},
    {"85", "85-Titulo com pagamento vinculado"},
};

constexpr MotivoCresol kDebitoTarifasCresol[] = {
    {"01", "01-Tarifa de Extrato de Posição"},
    {"02", "02-Tarifa de Manutenção de Título Vencido"},
    {"03", "03-Tarifa de Sustação"},
    {"04", "04-Tarifa de Protesto"},
    {"05", "05-Tarifa de Outras Instruções"},
    {"06", "06-Tarifa de Outras Ocorrências"},
    {"07", "07-Tarifa de Envio de Duplicata ao Sacado"},
    {"08", "08-Custas de Protesto"},
    {"09", "09-Custas de Sustação de Protesto"},
    {"10", "10-Custas de Cartório Distribuidor"},
    {"11", "11-Custas de Edital"},
    {"12", "12-Tarifa Sobre Devolução de Título Vencido"},
    {"13", "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {"14", "14-Tarifa Sobre Reapresentação Automática"},
    {"15", "15-Tarifa Sobre Rateio de Crédito"},
    {"16", "16-Tarifa Sobre Informações Via Fax"},
    {"17", "17-Tarifa Sobre Prorrogação de Vencimento"},
    {"18", "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {"19", "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {"20", "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};

// The entries, instructions and changes refused or confirmed: the letter codes, then the numbers
// whose wording the bank publishes here (the others get the general text).
constexpr MotivoCresol kRegistroCresol[] = {
    {"A1", "A1-Rejeição da alteração do número controle do participante"},
    {"A2", "A2-Rejeição da alteração dos dados do sacado"},
    {"A3", "A3-Rejeição da alteração dos dados do sacador/avalista"},
    {"A4", "A4-Sacado DDA"},
    {"A5", "A5-Registro Rejeitado - Título já Liquidado"},
    {"A6", "A6-Código do Convenente Inválido ou Encerrado"},
    {"A7", "A7-Título se já encontra na situação Pretendida"},
    {"A8", "A8-Valor do Abatimento inválido para cancelamento"},
    {"A9", "A9-Não autoriza pagamento parcial"},
    {"B1", "B1-Autoriza recebimento parcial"},
    {"00", "00-Ocorrência aceita, entrada confirmada"},
    {"01", "01-Código do Banco Inválido"},
    {"02", "02-Código do Registro Detalhe Inválido"},
    {"03", "03-Código do Segmento Inválido"},
    {"09", "09-Nosso Número Duplicado"},
    {"19", "19-Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {"44", "44-Código da Moeda Inválido"},
    {"48", "48-CEP Inválido"},
    {"52", "52-Registro de Título já liquidado Cart. 17"},
    {"55", "55-Nosso Número no Banco Correspondente Não Informado"},
    {"56", "56-Código do Banco Correspondente Não Informado"},
    {"73", "73-Débito Não Agendado - Código de Moeda Diferente de Reao (R$)"},
    {"77", "77-Transferência para Desconto Não Permitida para a Cateira do Título"},
    {"85", "85-Título com Pagamento Vinculado"},
    {"87", "87-e-mail/SMS enviado"},
    {"88", "88-e-mail Lido"},
    {"92", "92-Sacado optante por Bloqueto Eletrônico - e-mail não enviado"},
    {"96", "96-Número de contrato inválido"},
    {"99", "99-Rejeição da alteração do número do título dado pelo cedente"},
};

struct GrupoMotivosCresol {
  TOrvoTipoOcorrencia tipos[6];
  int quantos_tipos;
  const MotivoCresol* motivos;
  std::size_t quantos;
  const char* outro;  // the text after a code the group does not list
};

template <std::size_t N>
constexpr GrupoMotivosCresol grupo_cresol(std::initializer_list<TOrvoTipoOcorrencia> tipos,
                                          const MotivoCresol (&motivos)[N], const char* outro = " - Outros Motivos") {
  GrupoMotivosCresol g{{}, 0, motivos, N, outro};
  for (TOrvoTipoOcorrencia tipo : tipos) g.tipos[g.quantos_tipos++] = tipo;
  return g;
}

const GrupoMotivosCresol kGruposMotivosCresol[] = {
    grupo_cresol({toRetornoAbatimentoCancelado}, kAbatimentoCanceladoCresol),
    grupo_cresol({toRetornoAbatimentoConcedido}, kAbatimentoConcedidoCresol),
    grupo_cresol({toRetornoBaixadoInstAgencia}, kBaixadoInstAgenciaCresol),
    grupo_cresol({toRetornoDesagendamentoDebitoAutomatico}, kDesagendamentoCresol),
    grupo_cresol({toRetornoEntradaEmCartorio}, kEntradaEmCartorioCresol),
    grupo_cresol({toRetornoEntradaRejeitaCEPIrregular}, kCepIrregularCresol),
    grupo_cresol({toRetornoLiquidadoEmCartorio}, kLiquidadoEmCartorioCresol),
    grupo_cresol({toRetornoOcorrenciasDoSacado}, kOcorrenciasDoSacadoCresol),
    grupo_cresol({toRetornoRecebimentoInstrucaoProtestar}, kInstrucaoProtestarCresol),
    grupo_cresol({toRetornoRecebimentoInstrucaoSustarProtesto}, kSustarProtestoCresol),
    grupo_cresol({toRetornoVencimentoAlterado}, kVencimentoAlteradoCresol),
    grupo_cresol({toRetornoEntradaNegativacaoRejeitada, toRetornoExclusaoNegativacaoRejeitada}, kNegativacaoRejeitadaCresol,
                 " - Motivos não identificados"),
    grupo_cresol({toRetornoExcusaoNegativacaoOutrosMotivos}, kExclusaoNegativacaoCresol),
    grupo_cresol({toRetornoOcorrenciaInfOutrosMotivos}, kOcorrenciaInfOutrosCresol),
    grupo_cresol({toRetornoBaixadoViaArquivo, toRetornoLiquidado, toRetornoLiquidadoAposBaixaOuNaoRegistro}, kLiquidacaoCresol),
    grupo_cresol({toRetornoBaixaRejeitada}, kBaixaRejeitadaCresol),
    grupo_cresol({toRetornoDebitoTarifas}, kDebitoTarifasCresol),
    grupo_cresol({toRetornoAlteracaoDadosRejeitados, toRetornoAlteracaoOutrosDadosRejeitada, toRetornoComandoRecusado,
                  toRetornoInstrucaoRejeitada, toRetornoRegistroConfirmado, toRetornoRegistroRecusado},
                 kRegistroCresol),
};

// A code of digits reads as its number ("5" and "05" alike); any other text is no number (-1).
int numero_do_motivo_cresol(const std::string& codigo) {
  if (codigo.empty() || foundation::FiltrarDigitos(codigo) != codigo) return -1;
  return InteiroOuZero(codigo);
}

}  // namespace

TOrvoBancoCresolSCRS::TOrvoBancoCresolSCRS(TOrvoBanco& AOwner) : TOrvoBancoUniprime(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoCresolSCRS).Valores);
}

std::string TOrvoBancoCresolSCRS::AgenciaCodigoBarras() {
  int64_t agencia = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(Boleto().Cedente().Agencia()), agencia) || agencia < 0) agencia = 0;
  return InteiroComZeros(agencia, 4);
}

std::string TOrvoBancoCresolSCRS::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return AgenciaCodigoBarras() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

void TOrvoBancoCresolSCRS::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(rtl::Trim(cedente.Convenio), 20, fpNome, "Convenio")),
       {47, 30, TLadoPreenchimento::Esquerda, U' ', cedente.Nome}, CampoFixo(77, InteiroComZeros(fpNumero, 3)),
       CampoTexto(80, 15, fpNome), CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 10),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, fpNome, "NumeroRemessa")), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoCresolSCRS::EspecieRemessa400(TOrvoTitulo& ATitulo) {
  constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"CH", "01"}, {"DM", "02"}, {"DS", "04"},  {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"RC", "17"},
      {"ND", "19"}, {"WR", "26"}, {"DE", "27"}, {"DAM", "28"}, {"DU", "29"}, {"EC", "30"}, {"OU", "99"}};
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return std::string(codigo);
  return ATitulo.EspecieDoc;
}

std::string TOrvoBancoCresolSCRS::MovimentoRemessa400(TOrvoTitulo& ATitulo) {
  return CodigoRemessaOuRegistrar(kMovimentosCresol, ATitulo.OcorrenciaOriginal().Tipo);
}

TOrvoTipoOcorrencia TOrvoBancoCresolSCRS::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentosLidosCresol, CodOcorrencia);
}

std::string TOrvoBancoCresolSCRS::InstrucoesRemessa400(TOrvoTitulo&, const std::string&) { return std::string(4, ' '); }

double TOrvoBancoCresolSCRS::PercentualMultaRemessa400(TOrvoTitulo& ATitulo) { return PercentualMultaDoTitulo(ATitulo); }

void TOrvoBancoCresolSCRS::AjustarRegistro1(std::vector<TCampoCnab>& ACampos, TOrvoTitulo&) {
  for (TCampoCnab& campo : ACampos)
    if (campo.Posicao == 63 || campo.Posicao == 83 || campo.Posicao == 140 || campo.Posicao == 150 ||
        campo.Posicao == 335)
      campo = CampoBrancos(campo.Posicao, campo.Largura);
}

std::vector<TCampoCnab> TOrvoBancoCresolSCRS::CamposDescontosRegistro2(TOrvoTitulo&) {
  return {CampoFixo(322, std::string(19, '0')), CampoFixo(341, std::string(19, '0')), CampoBrancos(360, 7)};
}

void TOrvoBancoCresolSCRS::LerRetorno240(rtl::TStringList& ARetorno) { TOrvoBancoClass::LerRetorno240(ARetorno); }

int TOrvoBancoCresolSCRS::PosicaoAgenciaRetorno400() { return 25; }

std::string TOrvoBancoCresolSCRS::CodigoEmpresaRetorno400() {
  return CompletarAEsquerda(foundation::FiltrarDigitos(Boleto().Cedente().Convenio), 20, U'0');
}

void TOrvoBancoCresolSCRS::AssumirCodigoEmpresaRetorno400(const std::string&) {}

std::string TOrvoBancoCresolSCRS::DescricaoMotivoRetorno400(const std::string& ALinha, int APosicao,
                                                            TOrvoTipoOcorrencia ATipo) {
  return CodMotivoRejeicaoToDescricao(ATipo, Copiar(ALinha, APosicao, 2));
}

std::string TOrvoBancoCresolSCRS::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return TOrvoBancoClass::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

// A letter code matches exactly (case counts); a code of digits matches by its number.
std::string TOrvoBancoCresolSCRS::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                               const std::string& CodMotivo) {
  const std::string codigo = CompletarAEsquerda(CodMotivo, 2, U'0');
  const int numero = numero_do_motivo_cresol(CodMotivo);
  const GrupoMotivosCresol* g = GrupoDoTipoOcorrencia(kGruposMotivosCresol, TipoOcorrencia);
  if (!g) return foundation::TextoNativo(codigo + " - Motivos não identificados");
  for (std::size_t i = 0; i < g->quantos; ++i) {
    const MotivoCresol& m = g->motivos[i];
    const int numero_linha = numero_do_motivo_cresol(m.codigo);
    if (numero_linha >= 0 ? (numero >= 0 && numero == numero_linha) : CodMotivo == m.codigo)
      return foundation::TextoNativo(m.texto);
  }
  return foundation::TextoNativo(codigo + g->outro);
}

}  // namespace orvo::boleto
