// boleto/bancos/banco_unicred_rs.cpp — Unicred RS: nosso número, barcode, CNAB 400 detail and
// message record, CNAB 240 segments, the opening of the CNAB 240 return, occurrence and reason
// tables.
#include "boleto/bancos/banco_unicred_rs.h"
#include "boleto/bancos/codigos_familia_bradesco.h"

#include <string_view>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_unicred_rs.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_unicred_rs;

using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The groups of reasons. Under CNAB 240 only the entry's confirmation and refusal have reasons;
// under CNAB 400 every occurrence has, an unlisted code getting the bank's "Outros Motivos".
const TGrupoMotivosBanco kMotivosUnicredRS[] = {
    {c240, {toRetornoRegistroConfirmado}, {{0, "00-Ocorrencia aceita"}}},
    {c240, {toRetornoRegistroRecusado},
     {{1, "01 - Código do Banco Inválido"}, {4, "04-Código de Movimento não permitido para a carteira"},
      {5, "05-Código de Movimento Inválido"}, {6, "06-Número de Inscrição do Beneficiário Inválido"},
      {7, "07-Agência - Conta Inválida"}, {8, "08-Nosso Número Inválido"}, {9, "09-Nosso Número Duplicado"},
      {10, "10-Carteira inválida"}, {12, "12-Tipo de Documento Inválido"},
      {15, "15-Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
      {16, "16-Data de Vencimento Inválida"}, {17, "17-Data de Vencimento Anterior à Data de Emissão"},
      {18, "18-Vencimento fora do Prazo de Operação"}, {20, "20-Valor do Título Inválido"},
      {24, "24-Data de Emissão Inválida"}, {25, "25-Data de Emissão Posterior à data de Entrega"},
      {26, "26-Código de juros inválido"}, {27, "27–Valor de juros inválido"}, {28, "28–Código de Desconto inválido"},
      {29, "29–Valor de Desconto inválido"}, {30, "30-Alteração de Dados Rejeitada"},
      {33, "33-Valor de Abatimento Inválido"}, {34, "34-Valor do Abatimento Maior ou Igual ao Valor do título"},
      {37, "37-Código para Protesto Inválido"}, {38, "38-Prazo para Protesto Inválido"},
      {39, "39-Pedido de Protesto Não Permitido para o Título"}, {40, "40-Título com Ordem de Protesto Emitida"},
      {41, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
      {45, "45-Nome Sacado nao informado"}, {46, "46-Número de Inscrição do Pagador Inválido"},
      {47, "47-Endereço do Pagador Não Informado"}, {48, "48-CEP Inválido"}, {52, "52-Unidade Federativa Inválida"},
      {57, "57–Código de Multa inválido"}, {58, "58–Data de Multa inválido"},
      {59, "59–Valor / percentual de Multa inválido"}, {60, "60-Movimento para Título não Cadastrado"},
      {63, "63-Entrada para Título já cadastrado"}, {79, "79–Data de Juros inválida"},
      {80, "80–Data de Desconto inválida"}, {86, "86-Seu Número Inválido"}}},
    {c400, {toRetornoAlteracaoOutrosDadosRejeitada},
     {{1, "01-Código do Banco inválido"}, {4, "04-Código de ocorrência não permitido para a carteira"},
      {5, "05-Código da ocorrência não numérico"}, {8, "08-Nosso número inválido"},
      {15, "15-Característica da cobrança incompatível"}, {16, "16-Data de vencimento inválido"},
      {17, "17-Data de vencimento anterior a data de emissão"}, {18, "18-Vencimento fora do prazo de operação"},
      {24, "24-Data de emissão Inválida"}, {29, "29-Valor do desconto maior/igual ao valor do Título"},
      {30, "30-Desconto a conceder não confere"}, {31, "31-Concessão de desconto já existente ( Desconto anterior )"},
      {33, "33-Valor do abatimento inválido"}, {34, "34-Valor do abatimento maior/igual ao valor do Título"},
      {38, "38-Prazo para protesto inválido"}, {39, "39-Pedido de protesto não permitido para o Título"},
      {40, "40-Título com ordem de protesto emitido"}, {42, "42-Código para baixa/devolução inválido"},
      {60, "60-Movimento para Título não cadastrado"}, {85, "85-Título com Pagamento Vinculado."}}},
    {c400, {toRetornoBaixadoInstAgencia}, {{0, "00-Baixado comandada"}}},
    {c400, {toRetornoBaixadoViaArquivo}, {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}}},
    {c400, {toRetornoBaixaRejeitada},
     {{4, "04-Codigo de ocorrencia nao permitido para a carteira"}, {7, "07-Agencia\\Conta\\Digito invalidos"},
      {8, "08-Nosso numero invalido"}, {10, "10-Carteira invalida"},
      {15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"}, {40, "40-Titulo com ordem de protesto emitido"},
      {60, "60-Movimento para titulo nao cadastrado"},
      // the bank sends this refusal under 77 with the text of its former code 70
      {77, "70-Transferencia para desconto nao permitido para a carteira"},
      {85, "85-Titulo com pagamento vinculado"}}},
    {c400, {toRetornoEntradaRejeitaCEPIrregular}, {{0, "00-CEP invalido"}}},
    {c400, {toRetornoInstrucaoRejeitada},
     {{1, "01-Código do Banco inválido"}, {2, "02-Código do registro detalhe inválido"},
      {4, "04-Código de ocorrência não permitido para a carteira"}, {5, "05-Código de ocorrência não numérico"},
      {7, "07-Agência/Conta/dígito inválidos"}, {8, "08-Nosso número inválido"}, {10, "10-Carteira inválida"},
      {15, "15-Características da cobrança incompatíveis"}, {16, "16-Data de vencimento inválida"},
      {17, "17-Data de vencimento anterior a data de emissão"}, {18, "18-Vencimento fora do prazo de operação"},
      {20, "20-Valor do título inválido"}, {21, "21-Espécie do Título inválida"},
      {22, "22-Espécie não permitida para a carteira"}, {24, "24-Data de emissão inválida"},
      {28, "28-Código de desconto inválido"}, {29, "29-Valor do desconto maior/igual ao valor do Título"},
      {30, "30-Desconto a conceder não confere"}, {31, "31-Concessão de desconto - Já existe desconto anterior"},
      {33, "33-Valor do abatimento inválido"}, {34, "34-Valor do abatimento maior/igual ao valor do Título"},
      {36, "36-Concessão abatimento - Já existe abatimento anterior"}, {38, "38-Prazo para protesto inválido"},
      {39, "39-Pedido de protesto não permitido para o Título"}, {40, "40-Título com ordem de protesto emitido"},
      {41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
      {42, "42-Código para baixa/devolução inválido"}, {45, "45-Nome do Sacado não informado"},
      {46, "46-Tipo/número de inscrição do Sacado inválidos"}, {47, "47-Endereço do Sacado não informado"},
      {48, "48-CEP Inválido"}, {60, "60-Movimento para Título não cadastrado"},
      {85, "85-Título com pagamento vinculado"}, {86, "86-Seu número inválido"}}},
    {c400, {toRetornoLiquidado},
     {{0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}}},
    {c400, {toRetornoLiquidadoEmCartorio}, {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}}},
    {c400, {toRetornoRegistroConfirmado}, {{0, "00-Ocorrencia aceita"}}},
    {c400, {toRetornoRegistroRecusado},
     {{2, "02-Codigo do registro detalhe invalido"}, {3, "03-Codigo da Ocorrencia Invalida"},
      {4, "04-Codigo da Ocorrencia nao permitida para a carteira"}, {5, "05-Codigo de Ocorrencia nao numerico"},
      {7, "07-Agencia\\Conta\\Digito invalido"}, {8, "08-Nosso numero invalido"}, {9, "09-Nosso numero duplicado"},
      {10, "10-Carteira invalida"}, {16, "16-Data de vencimento invalida"},
      {18, "18-Vencimento fora do prazo de operacao"}, {20, "20-Valor do titulo invalido"},
      {21, "21-Especie do titulo invalida"}, {22, "22-Especie nao permitida para a carteira"},
      {24, "24-Data de emissao invalida"}, {38, "38-Prazo para protesto invalido"},
      {44, "44-Agencia cedente nao prevista"}, {45, "45-Nome Sacado nao informado"},
      {46, "46-Tipo/numero inscricao sacado invalido"}, {47, "47-Endereco sacado nao informado"},
      {48, "48-CEP invalido"}, {63, "63-Entrada para titulo ja cadastrado"}}},
};

}  // namespace

TOrvoBancoUnicredRS::TOrvoBancoUnicredRS(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobUnicredRS).Valores);
  fpCodParametroMovimento = "113";
  fpModuloMultiplicadorInicial = 0;
  fpModuloMultiplicadorFinal = 7;
}

std::string TOrvoBancoUnicredRS::UmCaractere(const std::string& Texto, const std::string& Banco,
                                             const std::string& Campo) {
  if (rtl::Utf8Length(Texto) > 1) throw EOrvoBoleto(Banco + ": " + Campo + " (" + Texto + ") não cabe em 1 posição");
  return Texto;
}

std::string TOrvoBancoUnicredRS::NumeroDosDigitos(std::string_view Texto, int Largura, const std::string& Banco,
                                                  const std::string& Campo) {
  const std::string digitos = FiltrarDigitos(Texto);
  const std::size_t primeiro = digitos.find_first_not_of('0');
  return DigitosNoCampo(primeiro == std::string::npos ? std::string() : digitos.substr(primeiro), Largura, Banco, Campo);
}

std::string TOrvoBancoUnicredRS::Rotulo() const { return fpNome + " (" + InteiroComZeros(fpNumero, 3) + ")"; }

std::string TOrvoBancoUnicredRS::DoTitulo(TOrvoTitulo& ATitulo) {
  return " do título \"" + ATitulo.NumeroDocumento + "\"";
}

std::string TOrvoBancoUnicredRS::CarteiraDoDigito(TOrvoTitulo& ATitulo) {
  const std::string carteira = Copiar(foundation::PreencherComZeros(rtl::Trim(ATitulo.Carteira()), 3), 1, 3);
  return Copiar(carteira, 2, 2);
}

std::string TOrvoBancoUnicredRS::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) {
  return CarteiraDoDigito(ATitulo) + ATitulo.NossoNumero();
}

std::string TOrvoBancoUnicredRS::DigitoModuloToTexto() {
  return fpModulo->ModuloFinal() == 1 ? std::string("0") : std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoUnicredRS::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string agencia = Copiar(foundation::PreencherComZeros(FiltrarDigitos(cedente.Agencia()), fpTamanhoAgencia), 1, 4);
  const std::string conta = cedente.Conta() + cedente.ContaDigito;
  const std::string fim_conta = rtl::Utf8Length(conta) > 10 ? rtl::Utf8Copy(conta, rtl::Utf8Length(conta) - 9, 10) : conta;
  return agencia + foundation::PreencherComZeros(fim_conta, 10) + ATitulo.NossoNumero() +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoUnicredRS::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return CarteiraDoDigito(ATitulo) + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoUnicredRS::DefineCodigoJurosMora(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoMoraJuros) {
    case cjValorDia: return "1";
    case cjTaxaMensal: return "2";
    case cjTaxaDiaria: return "4";
    default: return "5";
  }
}

std::string TOrvoBancoUnicredRS::DefineCodigoTipoDesconto(TOrvoTitulo& ATitulo) {
  return ATitulo.CodigoDesconto == cdSemDesconto ? "0" : "1";
}

std::string TOrvoBancoUnicredRS::DefineCodigoTipoMulta(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoMulta) {
    case cmValorFixo: return "1";
    case cmPercentual: return "2";
    default: return "3";
  }
}

int TOrvoBancoUnicredRS::DefineTamanhoCampoConta() { return 12; }

std::string TOrvoBancoUnicredRS::DefineCodigoCedenteHeader240() { return Boleto().Cedente().CodigoCedente; }

std::string TOrvoBancoUnicredRS::NossoNumeroComDigito(TOrvoTitulo& ATitulo) {
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  return nosso_numero + digito;
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TOrvoBancoUnicredRS::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string banco = Rotulo();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, banco, campo + titulo);
  };
  const auto centavos = [&](Currency valor, int largura, const std::string& campo) {
    return numero(EmCentavosPar(valor), largura, campo);
  };
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  const std::string agencia = NumeroDosDigitos(cedente.Agencia(), 5, banco, "Agencia");
  const std::string conta7 = NumeroDosDigitos(cedente.Conta(), 7, banco, "Conta");
  const std::string conta_digito = UmCaractere(cedente.ContaDigito, banco, "ContaDigito");
  // The instruction pair carries the days up to protest or write-off in two digits: more days
  // than that have no place (cut, they would be another count).
  const TDateTime vencimento = ATitulo.Vencimento();
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento))
    numero(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(vencimento), 2, "dias de protesto");
  else if (ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento))
    numero(DiaCivil(ATitulo.DataBaixa) - DiaCivil(vencimento), 2, "dias para a baixa");
  const std::string instrucoes = MontarCampoInstrucoes400(ATitulo);
  if (instrucoes.size() != 4)
    throw EOrvoBoleto(banco + ": instruções" + titulo + " (" + instrucoes + ") não cabem em 4 posições");

  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, agencia), CampoTexto(7, 1, UmCaractere(cedente.AgenciaDigito, banco, "AgenciaDigito")),
       CampoNumero(8, 12, conta7), CampoTexto(20, 1, conta_digito), CampoFixo(21, "0"),
       CampoFixo(22, NumeroDosDigitos(rtl::Trim(ATitulo.Carteira()), 3, banco, "Carteira" + titulo)),
       CampoFixo(25, agencia + conta7), CampoTexto(37, 1, conta_digito), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, InteiroComZeros(fpNumero, 3)), CampoFixo(66, "00"),
       CampoFixo(68, DigitosNoCampo(nosso_numero + digito, 15, banco, "NossoNumero" + titulo)),
       CampoFixo(83, centavos(ATitulo.ValorDescontoAntDia, 10, "ValorDescontoAntDia")), CampoFixo(93, "0"),
       CampoBrancos(94, 12), CampoFixo(106, "0"), CampoBrancos(107, 2),
       CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, DataCnab(ATitulo.Vencimento(), "ddmmyy")),
       CampoFixo(127, centavos(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, std::string(11, '0')),
       CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")), CampoFixo(157, instrucoes),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, DataCnab(ATitulo.DataDesconto, "ddmmyy")),
       CampoFixo(180, centavos(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, DigitosNoCampo(nosso_numero, 10, banco, "NossoNumero" + titulo)), CampoTexto(203, 1, digito),
       CampoFixo(204, "00"), CampoFixo(206, centavos(ATitulo.ValorAbatimento, 13, "ValorAbatimento")),
       CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero),
       CampoTexto(315, 12, sacado.Bairro),
       CampoFixo(327, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, banco, "CEP" + titulo)),
       CampoTexto(335, 20, sacado.Cidade), CampoTexto(355, 2, sacado.UF), CampoBrancos(357, 38),
       CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))},
      400);
  ARemessa.Add(rtl::Utf8UpperCase(linha));
  const std::string mensagem = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count());
  if (!mensagem.empty()) ARemessa.Add(rtl::Utf8UpperCase(mensagem));
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TOrvoBancoUnicredRS::GerarRegistroHeader240(int NumeroRemessa) {
  QtdRegsLote = 0;
  QtdRegsCobranca = 0;
  VlrRegsCobranca = 0;
  return TOrvoBancoClass::GerarRegistroHeader240(NumeroRemessa);
}

std::vector<TCampoCnab> TOrvoBancoUnicredRS::InicioSegmento240(int Sequencia, const char* Segmento,
                                                               const std::string& Movimento) {
  return {CampoFixo(1, InteiroComZeros(fpNumero, 3)), CampoFixo(4, "0001"), CampoFixo(8, "3"),
          CampoFixo(9, NumeroNoCampo(Sequencia, 5, Rotulo(), "registros do lote")), CampoFixo(14, Segmento),
          CampoBrancos(15, 1), CampoFixo(16, Movimento)};
}

std::string TOrvoBancoUnicredRS::SegmentoP240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string banco = Rotulo();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 15, banco, campo + titulo);
  };
  const bool protesto = ATitulo.DataProtesto() > 0 && ATitulo.DiasDeProtesto() > 0;
  // The nosso número and its digit from position 38, in the layout's width for them (10 and the
  // digit here; Unicred SC's 11 and the digit), blanks after them up to the carteira at 57.
  const int largura_nn = fpTamanhoMaximoNossoNum + 1;
  std::vector<TCampoCnab> p = InicioSegmento240(Sequencia, "P", Movimento);
  p.insert(p.end(),
           {CampoFixo(18, DigitosNoCampo(cedente.Agencia(), 5, banco, "Agencia")),
            CampoTexto(23, 1, UmCaractere(cedente.AgenciaDigito, banco, "AgenciaDigito")),
            CampoFixo(24, DigitosNoCampo(cedente.Conta(), 12, banco, "Conta")),
            CampoNumero(36, 1, UmCaractere(cedente.ContaDigito, banco, "ContaDigito")), CampoFixo(37, "0"),
            {38, largura_nn, TLadoPreenchimento::Direita, U'0',
             DigitosNoCampo(NossoNumeroComDigito(ATitulo), largura_nn, banco, "NossoNumero" + titulo)},
            CampoBrancos(38 + largura_nn, 19 - largura_nn), CampoFixo(57, Copiar(foundation::PreencherComZeros(ATitulo.Carteira(), 2), 1, 2)),
            CampoBrancos(59, 4), CampoTexto(63, 15, ATitulo.NumeroDocumento),
            CampoFixo(78, DataCnab(ATitulo.Vencimento(), "ddmmyyyy")),
            CampoFixo(86, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoBrancos(101, 6),
            CampoFixo(107, "N"), CampoBrancos(108, 1), CampoFixo(109, DefineLetraAceite(ATitulo)),
            CampoFixo(110, DataCnab(ATitulo.DataDocumento, "ddmmyyyy")), CampoFixo(118, DefineCodigoJurosMora(ATitulo)),
            CampoBrancos(119, 8),
            CampoFixo(127, NumeroNoCampo(ATitulo.ValorMoraJuros > 0 ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0,
                                         15, banco, "ValorMoraJuros" + titulo)),
            CampoFixo(142, DefineCodigoTipoDesconto(ATitulo)), CampoFixo(143, DefineDataDesconto(ATitulo)),
            CampoFixo(151, centavos(ATitulo.ValorDesconto, "ValorDesconto")), CampoBrancos(166, 15),
            CampoFixo(181, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")), CampoTexto(196, 25, ATitulo.SeuNumero),
            CampoFixo(221, protesto ? DefineCodigoTipoDiasProtesto(ATitulo) : std::string("3")),
            CampoFixo(222, NumeroNoCampo(ATitulo.DiasDeProtesto(), 2, banco, "DiasDeProtesto" + titulo)),
            CampoBrancos(224, 4), CampoFixo(228, "09"), CampoFixo(230, std::string(10, '0')), CampoBrancos(240, 1)});
  return MontarRegistroCnab(p, 240);
}

std::string TOrvoBancoUnicredRS::SegmentoQ240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  TOrvoSacado& sacado = ATitulo.Sacado();
  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string tipo_avalista = avalista.Pessoa == pJuridica ? "2" : !avalista.CNPJCPF.empty() ? "1" : "0";
  std::vector<TCampoCnab> q = InicioSegmento240(Sequencia, "Q", Movimento);
  q.insert(q.end(),
           {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
            CampoTexto(34, 40, sacado.NomeSacado),
            CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
            CampoTexto(114, 15, sacado.Bairro),
            CampoFixo(129, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, Rotulo(), "CEP" + DoTitulo(ATitulo))),
            CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoFixo(154, tipo_avalista),
            CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)), CampoTexto(170, 40, avalista.NomeAvalista),
            CampoBrancos(210, 31)});
  return MontarRegistroCnab(q, 240);
}

int64_t TOrvoBancoUnicredRS::ValorMulta240(TOrvoTitulo& ATitulo, const std::string& Codigo) {
  if (Codigo == "1")
    return ATitulo.MultaValorFixo
               ? CentesimosArredondados(ATitulo.PercentualMulta)
               : CentesimosArredondados(ATitulo.PercentualMulta / 100 * ATitulo.ValorDocumento().ToDouble());
  if (Codigo == "2") return CentesimosArredondados(ATitulo.PercentualMulta);
  return 0;
}

std::string TOrvoBancoUnicredRS::SegmentoR240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const std::string codigo = DefineCodigoTipoMulta(ATitulo);
  std::vector<TCampoCnab> r = InicioSegmento240(Sequencia, "R", Movimento);
  r.insert(r.end(), {CampoBrancos(18, 48), CampoFixo(66, codigo), CampoBrancos(67, 8),
                     CampoFixo(75, NumeroNoCampo(ValorMulta240(ATitulo, codigo), 15, Rotulo(),
                                                 "PercentualMulta" + DoTitulo(ATitulo))),
                     CampoBrancos(90, 151)});
  return MontarRegistroCnab(r, 240);
}

std::string TOrvoBancoUnicredRS::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  int sequencia = QtdRegsLote;
  std::string texto = SegmentoP240(ATitulo, ++sequencia, movimento);
  texto += "\r\n" + SegmentoQ240(ATitulo, ++sequencia, movimento);
  if (ATitulo.PercentualMulta > 0) texto += "\r\n" + SegmentoR240(ATitulo, ++sequencia, movimento);
  // Every segment was built: only now do the counters move.
  QtdRegsLote = sequencia;
  ++QtdRegsCobranca;
  VlrRegsCobranca += ATitulo.ValorDocumento().ToDouble();
  return texto;
}

void TOrvoBancoUnicredRS::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 1, InteiroComZeros(fpNumero, 3));
  TOrvoBancoClass::LerRetorno240(ARetorno);
}

void TOrvoBancoUnicredRS::DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  OcorrenciaRetorno(ALinha, 16);
  for (int posicao = 214; posicao <= 222; posicao += 2) {
    const int codigo = CodigoRetorno(ALinha, posicao, 2);
    const std::string texto = rtl::Trim(Copiar(ALinha, posicao, 2));
    if (texto.empty() || codigo == 0) continue;
    ATitulo.MotivoRejeicaoComando().Add(texto);
    ATitulo.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(ATitulo.OcorrenciaOriginal().Tipo, codigo));
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoUnicredRS::CodOcorrenciaToTipo(int CodOcorrencia) {
  return TipoDoCodigoOcorrencia(kOcorrenciasUnicredRS, kOcorrenciasUnicredRS, CodOcorrencia);
}

std::string TOrvoBancoUnicredRS::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrenciasUnicredRS, kOcorrenciasUnicredRS, TipoOcorrencia);
}

std::string TOrvoBancoUnicredRS::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoDoCodigoOcorrencia(kOcorrenciasUnicredRS, kOcorrenciasUnicredRS,
                                     InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

TOrvoTipoOcorrencia TOrvoBancoUnicredRS::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(familia_bradesco::kMovimentosLidos, CodOcorrencia);
}

std::string TOrvoBancoUnicredRS::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(kMovimentos240UnicredRS, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(kMovimentos400UnicredRS, TipoOcorrencia);
}

std::string TOrvoBancoUnicredRS::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  const TOrvoLayoutRemessa layout = Boleto().LayoutRemessa;
  const TGrupoMotivosBanco* grupo = GrupoDeMotivos(kMotivosUnicredRS, layout, TipoOcorrencia);
  if (const char* texto = grupo ? TextoDoMotivo(*grupo, CodMotivo) : nullptr) return texto;
  if (!grupo && layout == c240) return {};
  return InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
}

}  // namespace orvo::boleto
