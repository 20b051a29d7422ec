// boleto/bancos/banco_bradesco_sicoob.cpp — Sicoob through Bradesco: nosso número, barcode,
// CNAB 400 remittance and return, occurrence and reason tables.
#include "boleto/bancos/banco_bradesco_sicoob.h"

#include <string_view>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kBradescoSicoob = "Bradesco SICOOB";

constexpr auto kOcorrenciasBradescoSicoob = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
    {toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
    {toRetornoLiquidado, "06", "06-Liquidação normal"},
    {toRetornoBaixadoViaArquivo, "09", "09-Baixado Automaticamente via Arquivo"},
    {toRetornoBaixadoInstAgencia, "10", "10-Baixado conforme instruções da Agência"},
    {toRetornoTituloEmSer, "11", "11-Em Ser - Arquivo de Títulos pendentes"},
    {toRetornoAbatimentoConcedido, "12", "12-Abatimento Concedido"},
    {toRetornoAbatimentoCancelado, "13", "13-Abatimento Cancelado"},
    {toRetornoVencimentoAlterado, "14", "14-Vencimento Alterado"},
    {toRetornoLiquidadoEmCartorio, "15", "15-Liquidação em Cartório"},
    {toRetornoTituloPagoEmCheque, "16", "16-Titulo Pago em Cheque - Vinculado"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, "17", "17-Liquidação após baixa ou Título não registrado"},
    {toRetornoAcertoDepositaria, "18", "18-Acerto de Depositária"},
    {toRetornoRecebimentoInstrucaoProtestar, "19", "19-Confirmação Recebimento Instrução de Protesto"},
    {toRetornoRecebimentoInstrucaoSustarProtesto, "20", "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {toRetornoAcertoControleParticipante, "21", "21-Acerto do Controle do Participante"},
    {toRetornoTituloPagamentoCancelado, "22", "22-Titulo com Pagamento Cancelado"},
    {toRetornoEncaminhadoACartorio, "23", "23-Entrada do Título em Cartório"},
    {toRetornoEntradaRejeitaCEPIrregular, "24", "24-Entrada rejeitada por CEP Irregular"},
    {toRetornoBaixaRejeitada, "27", "27-Baixa Rejeitada"},
    {toRetornoDebitoTarifas, "28", "28-Débito de tarifas/custas"},
    {toRetornoAlteracaoOutrosDadosRejeitada, "30", "30-Alteração de Outros Dados Rejeitados"},
    {toRetornoComandoRecusado, "32", "32-Instrução Rejeitada"},
    {toRetornoRecebimentoInstrucaoAlterarDados, "33", "33-Confirmação Pedido Alteração Outros Dados"},
    {toRetornoRetiradoDeCartorio, "34", "34-Retirado de Cartório e Manutenção Carteira"},
    {toRetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
});

constexpr auto kMovimentosBradescoSicoob = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02", ""},
    {toRemessaConcederAbatimento, "04", ""},
    {toRemessaCancelarAbatimento, "05", ""},
    {toRemessaAlterarVencimento, "06", ""},
    {toRemessaAlterarNumeroControle, "08", ""},
    {toRemessaProtestar, "09", ""},
    {toRemessaCancelarInstrucaoProtestoBaixa, "18", ""},
    {toRemessaCancelarInstrucaoProtesto, "19", ""},
    {toRemessaOutrasOcorrencias, "31", ""},
});

struct MotivoBradescoSicoob {
  TOrvoTipoOcorrencia tipo;
  int codigo;
  const char* texto;
};

constexpr MotivoBradescoSicoob kMotivosBradescoSicoob[] = {
    {toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {toRetornoRegistroConfirmado, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoRegistroConfirmado, 21, "21-Espécie do Título inválido"},
    {toRetornoRegistroConfirmado, 24, "24-Data da emissão inválida"},
    {toRetornoRegistroConfirmado, 38, "38-Prazo para protesto inválido"},
    {toRetornoRegistroConfirmado, 39, "39-Pedido para protesto não permitido para título"},
    {toRetornoRegistroConfirmado, 43, "43-Prazo para baixa e devolução inválido"},
    {toRetornoRegistroConfirmado, 45, "45-Nome do Sacado inválido"},
    {toRetornoRegistroConfirmado, 46, "46-Tipo/num. de inscrição do Sacado inválidos"},
    {toRetornoRegistroConfirmado, 47, "47-Endereço do Sacado não informado"},
    {toRetornoRegistroConfirmado, 48, "48-CEP invalido"},
    {toRetornoRegistroConfirmado, 50, "50-CEP referente a Banco correspondente"},
    {toRetornoRegistroConfirmado, 53, "53-Nº de inscrição do Sacador/avalista inválidos (CPF/CNPJ)"},
    {toRetornoRegistroConfirmado, 54, "54-Sacador/avalista não informado"},
    {toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
    {toRetornoRegistroConfirmado, 68, "68-Débito não agendado - erro nos dados de remessa"},
    {toRetornoRegistroConfirmado, 69, "69-Débito não agendado - Sacado não consta no cadastro de autorizante"},
    {toRetornoRegistroConfirmado, 70, "70-Débito não agendado - Cedente não autorizado pelo Sacado"},
    {toRetornoRegistroConfirmado, 71,
     "71-Débito não agendado - Cedente não participa da modalidade de débito automático"},
    {toRetornoRegistroConfirmado, 72, "72-Débito não agendado - Código de moeda diferente de R$"},
    {toRetornoRegistroConfirmado, 73, "73-Débito não agendado - Data de vencimento inválida"},
    {toRetornoRegistroConfirmado, 75,
     "75-Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
    {toRetornoRegistroConfirmado, 86, "86-Seu número do documento inválido"},
    {toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {toRetornoRegistroRecusado, 3, "03-Codigo da Ocorrencia Invalida"},
    {toRetornoRegistroRecusado, 4, "04-Codigo da Ocorrencia nao permitida para a carteira"},
    {toRetornoRegistroRecusado, 5, "05-Codigo de Ocorrencia nao numerico"},
    {toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
    {toRetornoRegistroRecusado, 8, "Nosso numero invalido"},
    {toRetornoRegistroRecusado, 9, "Nosso numero duplicado"},
    {toRetornoRegistroRecusado, 10, "Carteira invalida"},
    {toRetornoRegistroRecusado, 16, "Data de vencimento invalida"},
    {toRetornoRegistroRecusado, 18, "Vencimento fora do prazo de operacao"},
    {toRetornoRegistroRecusado, 20, "Valor do titulo invalido"},
    {toRetornoRegistroRecusado, 21, "Especie do titulo invalida"},
    {toRetornoRegistroRecusado, 22, "Especie nao permitida para a carteira"},
    {toRetornoRegistroRecusado, 24, "Data de emissao invalida"},
    {toRetornoRegistroRecusado, 38, "Prazo para protesto invalido"},
    {toRetornoRegistroRecusado, 44, "Agencia cedente nao prevista"},
    {toRetornoRegistroRecusado, 50, "CEP irregular - Banco correspondente"},
    {toRetornoRegistroRecusado, 63, "Entrada para titulo ja cadastrado"},
    {toRetornoRegistroRecusado, 68, "Debito nao agendado - Erro nos dados da remessa"},
    {toRetornoRegistroRecusado, 69, "Debito nao agendado - Sacado nao consta no cadastro de autorizante"},
    {toRetornoRegistroRecusado, 70, "Debito nao agendado - Cedente nao autorizado pelo sacado"},
    {toRetornoRegistroRecusado, 71, "Debito nao agendado - Cedente nao participa de debito automatico"},
    {toRetornoRegistroRecusado, 72, "Debito nao agendado - Codigo de moeda diferente de R$"},
    {toRetornoRegistroRecusado, 73, "Debito nao agendado - Data de vencimento invalida"},
    {toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
    {toRetornoRegistroRecusado, 75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
    {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {toRetornoBaixadoInstAgencia, 0, "00-Baixa Comandada"},
    {toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
    {toRetornoBaixadoInstAgencia, 15, "15-Titulo excluido"},
    {toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    {toRetornoBaixaRejeitada, 4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {toRetornoBaixaRejeitada, 8, "08-Nosso numero invalido"},
    {toRetornoBaixaRejeitada, 10, "10-Carteira invalida"},
    {toRetornoBaixaRejeitada, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {toRetornoBaixaRejeitada, 40, "40-Titulo com ordem de protesto emitido"},
    {toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao via Telebradesco invalido"},
    {toRetornoBaixaRejeitada, 60, "60-Movimento para titulo nao cadastrado"},
    {toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {toRetornoBaixaRejeitada, 85, "85-Titulo com pagamento vinculado"},
    {toRetornoDebitoTarifas, 3, "03-Tarifa de sustação"},
    {toRetornoDebitoTarifas, 4, "04-Tarifa de protesto"},
    {toRetornoDebitoTarifas, 8, "08-Custas de protesto"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 4, "04-Código de ocorrência não permitido para a carteira"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 5, "05-Código da ocorrência não numérico"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 8, "08-Nosso número inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 15, "15-Característica da cobrança incompatível"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 16, "16-Data de vencimento inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 18, "18-Vencimento fora do prazo de operação"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 24, "24-Data de emissão Inválida"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 29, "29-Valor do desconto maior/igual ao valor do Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 30, "30-Desconto a conceder não confere"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 33, "33-Valor do abatimento inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 38, "38-Prazo para protesto inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 39, "39-Pedido de protesto não permitido para o Título"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 40, "40-Título com ordem de protesto emitido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 42, "42-Código para baixa/devolução inválido"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 60, "60-Movimento para Título não cadastrado"},
    {toRetornoAlteracaoOutrosDadosRejeitada, 85, "85-Título com Pagamento Vinculado."},
    {toRetornoComandoRecusado, 1, "01-Código do Banco inválido"},
    {toRetornoComandoRecusado, 2, "02-Código do registro detalhe inválido"},
    {toRetornoComandoRecusado, 4, "04-Código de ocorrência não permitido para a carteira"},
    {toRetornoComandoRecusado, 5, "05-Código de ocorrência não numérico"},
    {toRetornoComandoRecusado, 7, "07-Agência/Conta/dígito inválidos"},
    {toRetornoComandoRecusado, 8, "08-Nosso número inválido"},
    {toRetornoComandoRecusado, 10, "10-Carteira inválida"},
    {toRetornoComandoRecusado, 15, "15-Características da cobrança incompatíveis"},
    {toRetornoComandoRecusado, 16, "16-Data de vencimento inválida"},
    {toRetornoComandoRecusado, 17, "17-Data de vencimento anterior a data de emissão"},
    {toRetornoComandoRecusado, 18, "18-Vencimento fora do prazo de operação"},
    {toRetornoComandoRecusado, 20, "20-Valor do título inválido"},
    {toRetornoComandoRecusado, 21, "21-Espécie do Título inválida"},
    {toRetornoComandoRecusado, 22, "22-Espécie não permitida para a carteira"},
    {toRetornoComandoRecusado, 24, "24-Data de emissão inválida"},
    {toRetornoComandoRecusado, 28, "28-Código de desconto via Telebradesco inválido"},
    {toRetornoComandoRecusado, 29, "29-Valor do desconto maior/igual ao valor do Título"},
    {toRetornoComandoRecusado, 30, "30-Desconto a conceder não confere"},
    {toRetornoComandoRecusado, 31, "31-Concessão de desconto - Já existe desconto anterior"},
    {toRetornoComandoRecusado, 33, "33-Valor do abatimento inválido"},
    {toRetornoComandoRecusado, 34, "34-Valor do abatimento maior/igual ao valor do Título"},
    {toRetornoComandoRecusado, 36, "36-Concessão abatimento - Já existe abatimento anterior"},
    {toRetornoComandoRecusado, 38, "38-Prazo para protesto inválido"},
    {toRetornoComandoRecusado, 39, "39-Pedido de protesto não permitido para o Título"},
    {toRetornoComandoRecusado, 40, "40-Título com ordem de protesto emitido"},
    {toRetornoComandoRecusado, 41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {toRetornoComandoRecusado, 42, "42-Código para baixa/devolução inválido"},
    {toRetornoComandoRecusado, 45, "45-Nome do Sacado não informado"},
    {toRetornoComandoRecusado, 46, "46-Tipo/número de inscrição do Sacado inválidos"},
    {toRetornoComandoRecusado, 47, "47-Endereço do Sacado não informado"},
    {toRetornoComandoRecusado, 48, "48-CEP Inválido"},
    {toRetornoComandoRecusado, 50, "50-CEP referente a um Banco correspondente"},
    {toRetornoComandoRecusado, 53, "53-Tipo de inscrição do sacador avalista inválidos"},
    {toRetornoComandoRecusado, 60, "60-Movimento para Título não cadastrado"},
    {toRetornoComandoRecusado, 85, "85-Título com pagamento vinculado"},
    {toRetornoComandoRecusado, 86, "86-Seu número inválido"},
    {toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
    {toRetornoDesagendamentoDebitoAutomatico, 82, "82-Tentativas esgotadas, pendente"},
};

std::string ddmmyy_sicoob(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

std::string codigo_pessoa_sicoob(TOrvoPessoa pessoa) {
  return pessoa == pFisica ? "01" : pessoa == pJuridica ? "02" : "00";
}

std::string especie_sicoob(const std::string& especie) {
  const std::string e = rtl::Trim(especie);
  constexpr std::pair<std::string_view, std::string_view> kEspeciesBradescoSicoob[] = {
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
  for (const auto& [sigla, codigo] : kEspeciesBradescoSicoob)
    if (e == sigla) return std::string(codigo);
  return especie;
}

// A reason pair of the return: blanks read as 0; any other text that is not two digits is an
// error naming where it stands.
int motivo_retorno(const std::string& linha, int pos) {
  const std::string texto = Copiar(linha, pos, 2);
  if (rtl::Trim(texto).empty()) return 0;
  if (FiltrarDigitos(texto) != texto)
    throw EOrvoCampoRetorno(linha, "motivo \"" + texto + "\" nas posições " + std::to_string(pos) + " a " +
                                       std::to_string(pos + 1) + " não é um número.");
  return InteiroOuZero(texto);
}

}  // namespace

TOrvoBancoBradescoSICOOB::TOrvoBancoBradescoSICOOB(TOrvoBanco& AOwner) : TOrvoBancoBradesco(AOwner) {
  // Sicoob's layout keeps the base's settings where Bradesco has its own.
  AssumirValores(LinhaDoBanco(cobBradescoSICOOB).Valores);
  fpLayoutVersaoArquivo = 0;
  fpLayoutVersaoLote = 0;
  fpCodigosMoraAceitos = "12";
  fpDensidadeGravacao.clear();
  fpCodParametroMovimento.clear();
  fpModuloMultiplicadorInicial = 0;
  fpModuloMultiplicadorFinal = 0;
}

std::string TOrvoBancoBradescoSICOOB::MontarNossoNumeroBase(TOrvoTitulo& ATitulo) {
  return rtl::FormatDateTime("yy", ATitulo.DataDocumento) +
         DigitosNoCampo(rtl::Trim(Boleto().Cedente().Convenio), 3, kBradescoSicoob, "Convenio") +
         DigitosNoCampo(ATitulo.NossoNumero(), 6, kBradescoSicoob, "NossoNumero");
}

std::string TOrvoBancoBradescoSICOOB::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorInicial = 2;
  fpModulo->MultiplicadorFinal = 7;
  fpModulo->Documento = "9" + MontarNossoNumeroBase(ATitulo);
  fpModulo->Calcular();
  return DigitoModuloToTexto();
}

int TOrvoBancoBradescoSICOOB::CalcularTamMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
  return fpTamanhoMaximoNossoNum;
}

std::string TOrvoBancoBradescoSICOOB::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return MontarNossoNumeroBase(ATitulo) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBradescoSICOOB::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

// Agency, carteira, year, convênio, nosso número, the account's last seven digits and a zero;
// the digit of the nosso número is not part of it.
std::string TOrvoBancoBradescoSICOOB::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string conta = CompletarAEsquerda(cedente.Conta(), 7, U'0');
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, kBradescoSicoob, "Agencia") +
         DigitosNoCampo(FiltrarDigitos(ATitulo.Carteira()), 2, kBradescoSicoob, "Carteira") +
         MontarNossoNumeroBase(ATitulo) + conta.substr(conta.size() - 7) + "0";
}

void TOrvoBancoBradescoSICOOB::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(cedente.Agencia() + cedente.AgenciaDigito, 13, kBradescoSicoob, "Agencia")),
       CampoFixo(40, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 7, kBradescoSicoob, "CodigoCedente")),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, InteiroComZeros(fpNumeroCorrespondente, 3)),
       CampoTexto(80, 15, "BANCOOB"), CampoFixo(95, ddmmyy_sicoob(data)), CampoBrancos(101, 8), CampoFixo(109, "SX"),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, kBradescoSicoob, "NumeroRemessa")), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoBradescoSICOOB::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = " do título \"" + ATitulo.NumeroDocumento + "\"";
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kBradescoSicoob, campo + titulo);
  };
  const std::string nosso_numero = MontarCampoNossoNumero(ATitulo);
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);

  std::string instrucoes;
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento)
    instrucoes = "06" + numero(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, "dias de protesto");
  else if (movimento == "31")
    instrucoes = "9999";
  else
    instrucoes = DigitosNoCampo(rtl::Trim(ATitulo.Instrucao1), 2, kBradescoSicoob, "Instrucao1" + titulo) +
                 DigitosNoCampo(rtl::Trim(ATitulo.Instrucao2), 2, kBradescoSicoob, "Instrucao2" + titulo);
  const bool com_desconto = DiaCivil(ATitulo.DataDesconto) >= DiaCivil(rtl::EncodeDate(2000, 1, 1));
  const rtl::TStringList& mensagem = ATitulo.Mensagem();

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, std::string(19, '0')),
       CampoFixo(21, DigitosNoCampo(cedente.Agencia() + cedente.AgenciaDigito, 10, kBradescoSicoob, "Agencia")),
       CampoFixo(31, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 7, kBradescoSicoob, "CodigoCedente")),
       CampoTexto(38, 25, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero),
       CampoFixo(63, "00000000"), CampoFixo(71, nosso_numero.substr(0, 11)), CampoTexto(82, 1, nosso_numero.substr(11)),
       CampoFixo(83, numero(EmCentavosPar(ATitulo.ValorDescontoAntDia), 10, "ValorDescontoAntDia")),
       CampoFixo(93, cedente.ResponEmissao == tbCliEmite ? "2" : "1"), CampoFixo(94, "N"), CampoBrancos(95, 14),
       CampoFixo(109, movimento),
       CampoTexto(111, 10, ATitulo.NumeroDocumento.empty() ? ATitulo.SeuNumero : ATitulo.NumeroDocumento),
       CampoFixo(121, ddmmyy_sicoob(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, "00000000"), CampoTexto(148, 2, especie_sicoob(ATitulo.EspecieDoc)), CampoFixo(150, "N"),
       CampoFixo(151, ddmmyy_sicoob(ATitulo.DataDocumento)), CampoFixo(157, instrucoes),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, com_desconto ? ddmmyy_sicoob(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, std::string(13, '0')),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, codigo_pessoa_sicoob(sacado.Pessoa)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Bairro + " " + sacado.Cidade + " " +
                               sacado.UF),
       CampoTexto(315, 12, mensagem.Count() > 0 ? mensagem[0] : std::string()),
       // the CEP's digits: "01310-100" cut to eight characters would lose its last digit
       CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoBrancos(335, 1),
       CampoFixo(336, DocumentoCnab(avalista.CNPJCPF, 14)), CampoFixo(350, codigo_pessoa_sicoob(avalista.Pessoa)),
       CampoTexto(352, 43, avalista.NomeAvalista), CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))},
      400)));

  if (mensagem.Count() < 2) return;
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "2"), CampoTexto(2, 80, linha(1)), CampoTexto(82, 80, linha(2)), CampoTexto(162, 80, linha(3)),
       CampoTexto(242, 80, linha(4)), CampoBrancos(322, 45),
       CampoFixo(367, numero(InteiroOuZero(ATitulo.Carteira()), 3, "Carteira")), CampoFixo(370, std::string(25, '0')),
       CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))},
      400)));
}

void TOrvoBancoBradescoSICOOB::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  TOrvoBancoClass::GerarRegistroTrailler400(ARemessa);
}

std::string TOrvoBancoBradescoSICOOB::GerarRegistroHeader240(int) {
  RecusarLayoutSemEscritor(240);
}

std::string TOrvoBancoBradescoSICOOB::GerarRegistroTransacao240(TOrvoTitulo&) {
  RecusarLayoutSemEscritor(240);
}

void TOrvoBancoBradescoSICOOB::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || InteiroRetorno(ARetorno[0], 77, 3, -1) != fpNumeroCorrespondente)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(ARetorno[1], 1, 400);

  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 101, fpTamanhoAgencia));
  const std::string agencia_digito = Copiar(header, 105, 1);
  const std::string conta = rtl::Trim(Copiar(header, 106, fpTamanhoConta));
  const std::string conta_digito = Copiar(header, 113, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  // a file of header and trailer has no document: the beneficiary keeps its own
  const std::string inscricao = rtl::Trim(Copiar(ARetorno[1], 4, 14));

  ValidarDadosRetorno(agencia, conta, inscricao);
  TOrvoCedente& cedente = boleto.Cedente();
  cedente.Nome = nome;
  if (!inscricao.empty()) cedente.SetCNPJCPF(inscricao);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = agencia_digito;
  cedente.SetConta(conta);
  cedente.ContaDigito = conta_digito;
  cedente.TipoInscricao =
      InteiroRetorno(ARetorno[1], 2, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 19) {
      const std::string aceite = Copiar(linha, 295, 1);
      t.MotivoRejeicaoComando().Add(aceite);
      t.DescricaoMotivoRejeicaoComando().Add(aceite == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      const bool sempre = ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 ||
                          ocorrencia == 15 || ocorrencia == 17;
      for (int pos = 319; pos <= 327; pos += 2) {
        const int motivo = motivo_retorno(linha, pos);
        const std::string codigo = InteiroComZeros(motivo, 2);
        if (motivo != 0 || (pos == 319 && sempre)) {
          t.MotivoRejeicaoComando().Add(codigo);
          t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
        } else if (pos == 319) {
          t.MotivoRejeicaoComando().Add("00");
          t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
        }
      }
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    if (Copiar(linha, 147, 2) != "00") t.SetVencimento(DataRetorno(linha, 147, 6));
    LerValoresDetalhe400(linha, t);
    t.SetCarteira(Copiar(linha, 108, 1));
    t.SetNossoNumero(Copiar(linha, 76, 6));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

// ---- Code tables -------------------------------------------------------------------------------

// Code 99 is a refused entry too; the code written back for one is 03.
TOrvoTipoOcorrencia TOrvoBancoBradescoSICOOB::CodOcorrenciaToTipo(int CodOcorrencia) {
  if (CodOcorrencia == 99) return toRetornoRegistroRecusado;
  return TipoDoCodigoOcorrencia(kOcorrenciasBradescoSicoob, kOcorrenciasBradescoSicoob, CodOcorrencia);
}

std::string TOrvoBancoBradescoSICOOB::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrenciasBradescoSicoob, kOcorrenciasBradescoSicoob, TipoOcorrencia);
}

std::string TOrvoBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string descricao =
      DescricaoDoCodigoOcorrencia(kOcorrenciasBradescoSicoob, kOcorrenciasBradescoSicoob, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
  return descricao.empty() ? std::string("02-Entrada Confirmada") : descricao;
}

TOrvoTipoOcorrencia TOrvoBancoBradescoSICOOB::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentosBradescoSicoob, CodOcorrencia);
}

std::string TOrvoBancoBradescoSICOOB::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kMovimentosBradescoSicoob, TipoOcorrencia);
}

std::string TOrvoBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const MotivoBradescoSicoob& m : kMotivosBradescoSicoob)
    if (m.tipo == TipoOcorrencia && m.codigo == CodMotivo) return m.texto;
  return InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
}

std::string TOrvoBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                                   const std::string& CodMotivo) {
  return CodMotivoRejeicaoToDescricao(TipoOcorrencia, InteiroOuZero(CodMotivo));
}

}  // namespace orvo::boleto
