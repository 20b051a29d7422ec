// boleto/bancos/banco_btg_pactual.cpp — BTG Pactual: nosso número and digit, barcode free field,
// printed fields, the CNAB 240 remittance records and the return tables.
#include "boleto/bancos/banco_btg_pactual.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <string_view>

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

using foundation::AlfanumericoMaiusculo;
using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The return codes, each with the bank's description (none for some); 62 and 63 are one
// occurrence, written back as 63.
constexpr auto kOcorrenciasBTG = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02 – Entrada confirmada"},
    {toRetornoRegistroRecusado, "03", "03 – Entrada Rejeitada"},
    {toRetornoTransferenciaCarteiraEntrada, "04", "04 – Transferência de Carteira/Entrada"},
    {toRetornoTransferenciaCarteiraBaixa, "05", "05 – Transferência de Carteira/Baixa"},
    {toRetornoLiquidado, "06", "06 – Liquidação"},
    {toRetornoRecebimentoInstrucaoConcederDesconto, "07", ""},
    {toRetornoRecebimentoInstrucaoCancelarDesconto, "08", ""},
    {toRetornoBaixaAutomatica, "09", "09 – Baixa"},
    {toRetornoTituloEmSer, "11", "11 – Títulos em Carteira (em ser)"},
    {toRetornoAbatimentoConcedido, "12", "12 – Confirmação Recebimento Instrução de Abatimento"},
    {toRetornoAbatimentoCancelado, "13", "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {toRetornoVencimentoAlterado, "14", "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {toRetornoBaixadoFrancoPagamento, "15", "15 – Franco de Pagamento"},
    {toRetornoLiquidadoSemRegistro, "17", "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19 – Confirmação Recebimento Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {toRetornoEntradaEmCartorio, "23", "23 – Remessa a Cartório"},
    {toRetornoRetiradoDeCartorio, "24", "24 – Retirada de Cartório e Manutenção em Carteira"},
    {toRetornoBaixaPorProtesto, "25", "25 – Protestado e Baixado"},
    {toRetornoInstrucaoRejeitada, "26", "26 – Instrução Rejeitada"},
    {toRetornoAlteracaoUsoCedente, "27", "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {toRetornoDebitoTarifas, "28", "28 – Débito de Tarifas/Custas"},
    {toRetornoOcorrenciasDoSacado, "29", "29 – Ocorrências do Sacado"},
    {toRetornoAlteracaoDadosRejeitados, "30", "30 – Alteração de Dados Rejeitada"},
    {toRetornoAcertoDadosRateioCredito, "33", ""},
    {toRetornoCancelamentoDadosRateio, "34", ""},
    {toRetornoDesagendamentoDebitoAutomatico, "35", ""},
    {toRetornoConfirmacaoEmailSMS, "36", ""},
    {toRetornoEmailSMSRejeitado, "37", ""},
    {toRetornoAlterarPrazoLimiteRecebimento, "38", ""},
    {toRetornoDispensarPrazoLimiteRecebimento, "39", ""},
    {toRetornoAlteracaoSeuNumero, "40", ""},
    {toRetornoAcertoControleParticipante, "41", ""},
    {toRetornoDadosAlterados, "42", ""},
    {toRetornoAlterarSacadorAvalista, "43", ""},
    {toRetornoChequeDevolvido, "44", "44 – Título pago com cheque devolvido"},
    {toRetornoChequeCompensado, "45", ""},
    {toRetornoProtestoSustado, "46", ""},
    {toRetornoProtestoImediatoFalencia, "47", ""},
    {toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, "48", ""},
    {toRetornoTipoCobrancaAlterado, "49", ""},
    {toRetornoChequePendenteCompensacao, "50", "50 – Título pago com cheque pendente de compensação"},
    {toRetornoTituloDDAReconhecidoPagador, "51", ""},
    {toRetornoTituloDDANaoReconhecidoPagador, "52", ""},
    {toRetornoTituloDDARecusadoCIP, "53", ""},
    {toRetornoBaixaTituloNegativadoSemProtesto, "54", ""},
    {toRetornoConfirmacaoPedidoDispensaMulta, "55", ""},
    {toRetornoConfirmacaoPedidoCobrancaMulta, "56", ""},
    {toRetornoRecebimentoInstrucaoAlterarJuros, "57", ""},
    {toRetornoAlterarDataDesconto, "58", ""},
    {toRetornoConfirmacaoPedidoAlteracaoBeneficiarioTitulo, "59", ""},
    {toRetornoRecebimentoInstrucaoDispensarJuros, "60", ""},
    {toRetornoConfirmacaoAlteracaoValorNominal, "61", ""},
    {toRetornoTituloSustadoJudicialmente, "62", ""},
    {toRetornoTituloSustadoJudicialmente, "63", ""},
    {toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, "64", ""},
    {toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, "65", ""},
});

struct TMotivoBTG {
  int codigo;
  std::string_view texto;
};

constexpr TMotivoBTG kMotivosRegistroBTG[] = {
    {1, "01-Código do Banco Inválido"},
    {2, "02-Código do Registro Detalhe Inválido"},
    {3, "03-Código do Segmento Inválido"},
    {4, "04-Código de Movimento Não Permitido para Carteira"},
    {5, "05-Código de Movimento Inválido"},
    {6, "06-Tipo/Número de Inscrição do Beneficiário Inválidos"},
    {7, "07-Agência/Conta/DV Inválido"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {10, "10-Carteira Inválida"},
    {11, "11-Forma de Cadastramento do Título Inválido"},
    {12, "12-Tipo de Documento Inválido"},
    {13, "13-Identificação da Emissão do Boleto de Pagamento Inválida"},
    {14, "14-Identificação da Distribuição do Boleto de Pagamento Inválida"},
    {15, "15-Características da Cobrança Incompatíveis"},
    {16, "16-Data de Vencimento Inválida"},
    {17, "17-Data de Vencimento Anterior a Data de Emissão"},
    {18, "18-Vencimento Fora do Prazo de Operação"},
    {19, "19-Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {20, "20-Valor do Título Inválido"},
    {21, "21-Espécie do Título Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {23, "23-Aceite Inválido"},
    {24, "24-Data da Emissão Inválida"},
    {25, "25-Data da Emissão Posterior a Data de Entrada"},
    {26, "26-Código de Juros de Mora Inválido"},
    {27, "27-Valor/Taxa de Juros de Mora Inválido"},
    {28, "28-Código do Desconto Inválido"},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "30-Desconto a Conceder Não Confere"},
    {31, "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "32-Valor do IOF Inválido"},
    {33, "33-Valor do Abatimento Inválido"},
    {34, "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "35-Valor a Conceder Não Confere"},
    {36, "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "37-Código para Protesto Inválido"},
    {38, "38-Prazo para Protesto Inválido"},
    {39, "39-Pedido de Protesto Não Permitido para o Título"},
    {40, "40-Título com Ordem de Protesto Emitida"},
    {41, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {42, "42-Código para Baixa/Devolução Inválido"},
    {43, "43-Prazo para Baixa/Devolução Inválido"},
    {44, "44-Código da Moeda Inválido"},
    {45, "45-Nome do Pagador Não Informado"},
    {46, "46-Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "47-Endereço do Pagador Não Informado"},
    {48, "48-CEP Inválido"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "50-CEP Referente a um Banco Correspondente"},
    {51, "51-CEP incompatível com a Unidade da Federação"},
    {52, "52-Unidade da Federação Inválida"},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "54-Sacador/Avalista Não Informado"},
    {55, "55-Nosso número no Banco Correspondente Não Informado"},
    {56, "56-Código do Banco Correspondente Não Informado"},
    {57, "57-Código da Multa Inválido"},
    {58, "58-Data da Multa Inválida"},
    {59, "59-Valor/Percentual da Multa Inválido"},
    {60, "60-Movimento para Título Não Cadastrado"},
    {61, "61-Alteração da Agência Cobradora/DV Inválida"},
    {62, "62-Tipo de Impressão Inválido"},
    {63, "63-Entrada para Título já Cadastrado"},
    {64, "64-Número da Linha Inválido"},
    {65, "65-Código do Banco para Débito Inválido"},
    {66, "66-Agência/Conta/DV para Débito Inválido"},
    {67, "67-Dados para Débito incompatível com a Identificação da Emissão do Boleto de Pagamento"},
    {68, "68-Débito Automático Agendado"},
    {69, "69-Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "70-Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante"},
    {71, "71-Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador"},
    {72, "72-Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito"},
    {73, "73-Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "74-Débito Não Agendado - Data Vencimento Inválida"},
    {75, "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "77-Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "78-Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "79-Data Juros de Mora Inválido"},
    {80, "80-Data do Desconto Inválida"},
    {81, "81-Tentativas de Débito Esgotadas - Baixado"},
    {82, "82-Tentativas de Débito Esgotadas - Pendente"},
    {83, "83-Limite Excedido"},
    {84, "84-Número Autorização Inexistente"},
    {85, "85-Título com Pagamento Vinculado"},
    {86, "86-Seu Número Inválido"},
    {87, "87--mail/SMS enviado"},
    {88, "88--mail Lido"},
    {89, "89--mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - caixa postal cheia"},
    {91, "91--mail/número do celular do Pagador não informado"},
    {92, "92-agador optante por Boleto de Pagamento Eletrônico - e-mail não enviado"},
    {93, "93-ódigo para emissão de Boleto de Pagamento não permite envio de e-mail"},
    {94, "94-ódigo da Carteira inválido para envio e-mail."},
    {95, "95-ntrato não permite o envio de e-mail"},
    {96, "96-úmero de contrato inválido"},
    {97, "97-Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {98, "98-Rejeição de dispensa de prazo limite de recebimento"},
    {99, "99-Rejeição da alteração do número do título dado pelo Beneficiário"},
};
static_assert(std::size(kMotivosRegistroBTG) == 98);

constexpr TMotivoBTG kMotivosLiquidacaoBTG[] = {
    {1, "01-Por Saldo"},
    {2, "02-Por Conta"},
    {3, "03-Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"},
    {6, "06-Por Meio Eletrônico"},
    {7, "07-Após Feriado Local"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente Arquivo"},
    {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
    {15, "15-Título Excluído"},
    {30, "30-Liquidação no Guichê de Caixa em Cheque"},
    {31, "31-Liquidação em banco correspondente"},
    {32, "32-Liquidação Terminal de Auto-Atendimento"},
    {33, "33-Liquidação na Internet (Home banking)"},
    {34, "34-Liquidado Office Banking"},
    {35, "35-Liquidado Correspondente em Dinheiro"},
    {36, "36-Liquidado Correspondente em Cheque"},
    {37, "37-Liquidado por meio de Central de Atendimento (Telefone)"},
};
static_assert(std::size(kMotivosLiquidacaoBTG) == 23);

constexpr TMotivoBTG kMotivosTarifasBTG[] = {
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
    {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"},
    {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};
static_assert(std::size(kMotivosTarifasBTG) == 20);
// The remittance movement code of a title.
std::string movimento_btg(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaProtestar: return "09";
    case toRemessaSustarProtesto: return "11";
    default: return "01";
  }
}

constexpr std::string_view kEspeciesBTG[] = {"CH",  "DM",  "DMI", "DS",  "DSI", "DR",  "LC",  "NCC", "NCE",
                                             "NCI", "NCR", "NP",  "NPR", "TM",  "TS",  "NS",  "RC",  "FAT",
                                             "ND",  "AP",  "ME",  "PC",  "NF",  "DD",  "CPR", "WAA", "DAE",
                                             "DAM", "DAU", "EC",  "CCC", "DPD", "BDA"};

std::string data_btg(TDateTime data) { return DataCnab(data, "ddmmyyyy"); }

std::string um_caractere_btg(const std::string& texto) { return texto.empty() ? std::string(" ") : texto.substr(0, 1); }

// A whole number of days from one date to a later one.
int64_t dias_btg(TDateTime de, TDateTime ate) { return DiaCivil(ate) - DiaCivil(de); }

}  // namespace

TOrvoBancoBTGPactual::TOrvoBancoBTGPactual(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBTGPactual).Valores);
  fpTamanhoNumeroDocumento = 20;
  fValorTotalDocs = 0;
  fpDensidadeGravacao = "01600";
  fpModuloMultiplicadorFinal = 7;
  fpLayoutVersaoLote = 60;
  fpLayoutVersaoArquivo = 103;
}

std::string TOrvoBancoBTGPactual::DigitoModuloToTexto() {
  return fpModulo->ModuloFinal() == 1 ? std::string("P") : std::to_string(fpModulo->DigitoFinal());
}

int TOrvoBancoBTGPactual::CarteiraNumero(TOrvoTitulo& ATitulo) {
  int32_t carteira = 0;
  const std::string texto = rtl::Trim(ATitulo.Carteira());
  if (texto.empty() || FiltrarDigitos(texto) != texto || !rtl::TryStrToInt(texto, carteira))
    throw EOrvoBoleto("Carteira \"" + ATitulo.Carteira() + "\" do título \"" + ATitulo.NumeroDocumento +
                      "\" não é um número.");
  return carteira;
}

std::string TOrvoBancoBTGPactual::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string& conta = cedente.Conta();
  const int tamanho = rtl::Utf8Length(conta);
  return cedente.Agencia() + InteiroComZeros(CarteiraNumero(ATitulo), 2) + ATitulo.NossoNumero() +
         (tamanho > 7 ? rtl::Utf8Copy(conta, tamanho - 6, 7) : conta) + "0";
}

std::string TOrvoBancoBTGPactual::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return InteiroComZeros(CarteiraNumero(ATitulo), 3) + "/" + ATitulo.NossoNumero() + "-" +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBTGPactual::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string& agencia = cedente.Agencia();
  const int tamanho = rtl::Utf8Length(agencia);
  return (tamanho > 4 ? rtl::Utf8Copy(agencia, tamanho - 3, 4) : agencia) + "/" + cedente.CodigoCedente;
}

int TOrvoBancoBTGPactual::DefinePosicaoNossoNumeroRetorno() { return 38; }
int TOrvoBancoBTGPactual::DefinePosicaoCarteiraRetorno() { return 58; }

std::string TOrvoBancoBTGPactual::DefineDataOcorrenciaSegmentoU(const std::string& ALinha) {
  const std::string dia = rtl::Trim(Copiar(ALinha, 158, 2));
  if (!dia.empty() && dia != "00")
    return Copiar(ALinha, 158, 2) + "/" + Copiar(ALinha, 160, 2) + "/" + Copiar(ALinha, 162, 4);
  return Copiar(ALinha, 138, 2) + "/" + Copiar(ALinha, 140, 2) + "/" + Copiar(ALinha, 142, 4);
}

void TOrvoBancoBTGPactual::EhObrigatorioAgenciaDV() {}
void TOrvoBancoBTGPactual::EhObrigatorioContaDV() {}

void TOrvoBancoBTGPactual::GerarRegistroHeader400(int, rtl::TStringList&) { RecusarLayoutNaoPermitido(400); }

void TOrvoBancoBTGPactual::LerRetorno400(rtl::TStringList&) { RecusarLayoutNaoPermitido(400); }

// ---- CNAB 240 remittance -----------------------------------------------------------------------

std::string TOrvoBancoBTGPactual::GerarRegistroHeader240(int NumeroRemessa) {
  QtdRegsLote = 0;
  fValorTotalDocs = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string banco = InteiroComZeros(fpNumero, 3);
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(33, 20, cedente.Convenio),
       CampoNumero(53, 5, cedente.Agencia()), CampoFixo(58, um_caractere_btg(cedente.AgenciaDigito)),
       CampoNumero(59, 12, FiltrarDigitos(cedente.Conta())), CampoFixo(71, um_caractere_btg(cedente.ContaDigito)),
       CampoBrancos(72, 1), CampoTexto(73, 30, cedente.Nome), CampoTexto(103, 30, "BANCO BTG PACTUAL S.A."),
       CampoBrancos(133, 10), CampoFixo(143, "1"), CampoFixo(144, data_btg(agora)),
       CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)), CampoFixo(158, InteiroComZeros(NumeroRemessa, 6)),
       CampoFixo(164, InteiroComZeros(fpLayoutVersaoArquivo, 3)), CampoNumero(167, 5, fpDensidadeGravacao),
       CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoBrancos(12, 2), CampoFixo(14, InteiroComZeros(fpLayoutVersaoLote, 3)), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoTexto(34, 20, cedente.Convenio), CampoNumero(54, 5, cedente.Agencia()),
       CampoFixo(59, um_caractere_btg(cedente.AgenciaDigito)), CampoNumero(60, 12, FiltrarDigitos(cedente.Conta())),
       CampoFixo(72, um_caractere_btg(cedente.ContaDigito)),
       CampoFixo(73, um_caractere_btg(cedente.DigitoVerificadorAgenciaConta)), CampoTexto(74, 30, cedente.Nome),
       CampoBrancos(104, 80), CampoFixo(184, "00000000"), CampoFixo(192, data_btg(agora)), CampoFixo(200, "00000000"),
       CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoBTGPactual::InicioSegmento(int ASequencia, const char* ASegmento, const std::string& AMovimento) {
  return InteiroComZeros(fpNumero, 3) + "0001" + "3" + InteiroComZeros(ASequencia, 5) + ASegmento + " " + AMovimento;
}

std::string TOrvoBancoBTGPactual::MontarMensagemSegmento(TOrvoTitulo& ATitulo, int AParte) {
  rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) return std::string(80, ' ');
  const int primeira = AParte == 1 ? 0 : 2;
  const int quantas = AParte == 1 ? 2 : 5;
  std::string texto;
  for (int i = primeira; i < primeira + quantas; ++i)
    texto += CompletarADireita(i < mensagem.Count() ? mensagem[i] : std::string(), 40, U' ');
  return texto;
}

std::string TOrvoBancoBTGPactual::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string movimento = movimento_btg(ATitulo.OcorrenciaOriginal().Tipo);
  const TDateTime vencimento = ATitulo.Vencimento();

  std::string especie = "99";
  const std::string especie_maiuscula = MaiusculasAscii(ATitulo.EspecieDoc);
  for (std::size_t i = 0; i < std::size(kEspeciesBTG); ++i)
    if (especie_maiuscula == kEspeciesBTG[i]) especie = InteiroComZeros(static_cast<int64_t>(i + 1), 2);

  std::string carac = "1";
  switch (ATitulo.CaracTitulo) {
    case tcVinculada: carac = "2"; break;
    case tcCaucionada: carac = "3"; break;
    case tcDescontada: carac = "4"; break;
    case tcVendor: carac = "5"; break;
    default: break;
  }
  const bool mora = ATitulo.ValorMoraJuros > 0;
  std::string codigo_mora = rtl::Trim(ATitulo.CodigoMora());
  codigo_mora = !codigo_mora.empty() ? codigo_mora.substr(0, 1) : mora ? "1" : "3";
  const bool desconto = ATitulo.ValorDesconto > Currency();
  std::string codigo_desconto = desconto ? "3" : "0";
  std::string data_desconto = "00000000";
  if (desconto && ATitulo.DataDesconto > 0) {
    codigo_desconto = ATitulo.TipoDesconto == tdPercentualAteDataInformada ? "2" : "1";
    data_desconto = data_btg(ATitulo.DataDesconto);
  }
  std::string codigo_protesto = "3", dias_protesto = "00";
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento)) {
    codigo_protesto = "1";
    dias_protesto = InteiroComZeros(dias_btg(vencimento, ATitulo.DataProtesto()), 2);
  }
  const bool baixa = ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento);
  std::string dias_baixa = "000";
  if (movimento == "01") {
    const TDateTime limite = std::max(ATitulo.DataBaixa, ATitulo.DataLimitePagto);
    if (limite > 0 && DiaCivil(limite) > DiaCivil(vencimento)) dias_baixa = InteiroComZeros(dias_btg(vencimento, limite), 3);
  }
  const auto tipo_pessoa = [](TOrvoPessoa pessoa) { return pessoa == pFisica ? "1" : pessoa == pJuridica ? "2" : "9"; };
  const std::string documento_avalista = FiltrarDigitos(avalista.CNPJCPF);
  const bool tem_avalista = documento_avalista.find_first_not_of('0') != std::string::npos;
  std::string endereco = sacado.Logradouro;
  if (!sacado.Numero.empty()) endereco += ", " + sacado.Numero;
  endereco = rtl::Trim(endereco);
  const std::string cep = CompletarAEsquerda(FiltrarDigitos(sacado.CEP), 8, U'0');

  int sequencia = QtdRegsLote;
  std::string texto = MontarRegistroCnab(
      {CampoFixo(1, InicioSegmento(++sequencia, "P", movimento)), CampoNumero(18, 5, cedente.Agencia()),
       CampoBrancos(23, 1), CampoNumero(24, 12, FiltrarDigitos(cedente.Conta())),
       CampoFixo(36, um_caractere_btg(cedente.ContaDigito)), CampoBrancos(37, 1), CampoTexto(38, 20, ATitulo.NossoNumero()),
       CampoFixo(58, carac), CampoFixo(59, cedente.TipoCarteira == tctSimples ? "2" : "1"),
       CampoFixo(60, cedente.TipoDocumento == 2 ? "2" : "1"), CampoFixo(61, cedente.ResponEmissao == tbBancoEmite ? "1" : "2"),
       CampoFixo(62, cedente.IdentDistribuicao == tbBancoDistribui ? "1" : "2"),
       CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, data_btg(vencimento)),
       CampoFixo(86, CentavosCnab(ATitulo.ValorDocumento(), 15)), CampoFixo(101, "00000"), CampoBrancos(106, 1),
       CampoFixo(107, especie), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(110, data_btg(ATitulo.DataDocumento)), CampoFixo(118, codigo_mora),
       CampoFixo(119, mora ? data_btg(ATitulo.DataMoraJuros) : std::string("00000000")),
       CampoFixo(127, InteiroComZeros(CentesimosArredondados(ATitulo.ValorMoraJuros), 15)),
       CampoFixo(142, codigo_desconto), CampoFixo(143, data_desconto),
       CampoFixo(151, CentavosCnab(ATitulo.ValorDesconto, 15)), CampoFixo(166, CentavosCnab(ATitulo.ValorIOF, 15)),
       CampoFixo(181, CentavosCnab(ATitulo.ValorAbatimento, 15)),
       CampoTexto(196, 25, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero),
       CampoFixo(221, codigo_protesto), CampoFixo(222, dias_protesto), CampoFixo(224, baixa ? "1" : "2"),
       CampoFixo(225, dias_baixa), CampoFixo(228, "09"), CampoFixo(230, "0000000000"), CampoBrancos(240, 1)},
      240);
  texto += "\r\n" + MontarRegistroCnab(
      {CampoFixo(1, InicioSegmento(++sequencia, "Q", movimento)), CampoFixo(18, tipo_pessoa(sacado.Pessoa)),
       CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)), CampoTexto(34, 40, sacado.NomeSacado),
       CampoTexto(74, 40, endereco), CampoTexto(114, 15, sacado.Bairro), CampoFixo(129, cep.substr(0, 5)),
       CampoFixo(134, cep.substr(5, 3)), CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF),
       CampoFixo(154, tem_avalista ? tipo_pessoa(avalista.Pessoa) : "0"),
       // The guarantor's document as digits: dots and dashes typed in it would shift the number.
       CampoNumero(155, 15, documento_avalista), CampoTexto(170, 40, avalista.NomeAvalista), CampoFixo(210, "000"),
       CampoFixo(213, std::string(20, '0')), CampoBrancos(233, 8)},
      240);
  const bool multa = ATitulo.PercentualMulta > 0;
  if (multa || ATitulo.Mensagem().Count() > 0) {
    texto += "\r\n" + MontarRegistroCnab(
        {CampoFixo(1, InicioSegmento(++sequencia, "R", movimento)), CampoFixo(18, "0"), CampoFixo(19, std::string(8, '0')),
         CampoFixo(27, std::string(15, '0')), CampoFixo(42, "0"), CampoFixo(43, std::string(8, '0')),
         CampoFixo(51, std::string(15, '0')), CampoFixo(66, !multa ? "0" : ATitulo.MultaValorFixo ? "1" : "2"),
         CampoFixo(67, multa ? data_btg(ATitulo.DataMulta) : std::string("00000000")),
         CampoFixo(75, InteiroComZeros(multa ? CentesimosArredondados(ATitulo.PercentualMulta) : 0, 15)),
         CampoBrancos(90, 10), CampoTexto(100, 80, MontarMensagemSegmento(ATitulo, 1)), CampoBrancos(180, 20),
         CampoFixo(200, std::string(8, '0')), CampoFixo(208, "000"), CampoFixo(211, "00000"), CampoBrancos(216, 1),
         CampoFixo(217, std::string(12, '0')), CampoBrancos(229, 2), CampoFixo(231, "0"), CampoBrancos(232, 9)},
        240);
  }
  if (ATitulo.Mensagem().Count() > 2) {
    texto += "\r\n" + MontarRegistroCnab({CampoFixo(1, InicioSegmento(++sequencia, "S", movimento)), CampoFixo(18, "2"),
                                          CampoTexto(19, 200, MontarMensagemSegmento(ATitulo, 2)), CampoBrancos(219, 22)},
                                         240);
  }
  // Every segment was built: only now do the counters move.
  QtdRegsLote = sequencia;
  fValorTotalDocs += ATitulo.ValorDocumento().ToDouble();
  return texto;
}

std::string TOrvoBancoBTGPactual::GerarRegistroTrailler240(rtl::TStringList&) {
  const std::string banco = InteiroComZeros(fpNumero, 3);
  const auto total = static_cast<int64_t>(std::nearbyint(fValorTotalDocs * 100));
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "5"), CampoBrancos(9, 9),
       CampoFixo(18, InteiroComZeros(QtdRegsLote + 2, 6)), CampoFixo(24, "000000"), CampoFixo(30, InteiroComZeros(total, 17)),
       CampoFixo(47, std::string(6, '0')), CampoFixo(53, std::string(17, '0')), CampoFixo(70, std::string(6, '0')),
       CampoFixo(76, std::string(17, '0')), CampoFixo(93, std::string(6, '0')), CampoFixo(99, std::string(17, '0')),
       CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "9999"), CampoFixo(8, "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, InteiroComZeros(QtdRegsLote + 4, 6)), CampoFixo(30, "000000"), CampoBrancos(36, 205)},
      240);
  fValorTotalDocs = 0;
  QtdRegsLote = 0;
  return lote + "\r\n" + arquivo;
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoBTGPactual::CodOcorrenciaToTipo(int CodOcorrencia) {
  if (CodOcorrencia <= 0) return toTipoOcorrenciaNenhum;
  const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(kOcorrenciasBTG, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoBTGPactual::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return kOcorrenciasBTG.Codigo(TipoOcorrencia);
}

std::string TOrvoBancoBTGPactual::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = fpAOwner.TipoOcorrenciaToCod(TipoOcorrencia);
  if (codigo.empty()) return {};
  const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(kOcorrenciasBTG, InteiroOuZero(codigo));
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

std::string TOrvoBancoBTGPactual::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  std::span<const TMotivoBTG> lista;
  const char* outro = "";
  switch (TipoOcorrencia) {
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado:
    case toRetornoInstrucaoRejeitada:
    case toRetornoAlteracaoDadosRejeitados:
      lista = kMotivosRegistroBTG;
      outro = "XX-Outros motivos";
      break;
    case toRetornoLiquidado:
    case toRetornoBaixaAutomatica:
    case toRetornoLiquidadoSemRegistro: lista = kMotivosLiquidacaoBTG; break;
    case toRetornoDebitoTarifas: lista = kMotivosTarifasBTG; break;
    default: return {};
  }
  for (const TMotivoBTG& m : lista)
    if (m.codigo == CodMotivo) return foundation::TextoNativo(m.texto);
  return foundation::TextoNativo(outro);
}

}  // namespace orvo::boleto
