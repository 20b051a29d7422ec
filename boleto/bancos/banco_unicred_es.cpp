// boleto/bancos/banco_unicred_es.cpp — Unicred do Brasil (136): nosso número, CNAB 400 header,
// detail and return, CNAB 240 headers, segment P and return hooks, occurrence, complement and
// liquidation-channel tables.
#include "boleto/bancos/banco_unicred_es.h"

#include <cstdint>
#include <string_view>
#include <vector>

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
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr auto kOcorrenciasUnicredES = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoLiquidadoEmCartorio, "01", "01-Título Protestado Pago em Cartório"},
    {toRetornoRegistroConfirmado, "02", "02-Instrução Confirmada"},
    {toRetornoInstrucaoRejeitada, "03", "03-Instrução Rejeitada"},
    {toRetornoSustadoJudicial, "04", "04-Título protestado sustado judicialmente"},
    {toRetornoLiquidado, "06", "06-Liquidação Normal"},
    {toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor, "07",
     "07-Título Liquidado em Cartório Com Cheque do Próprio Devedor"},
    {toRetornoProtestoSustadoDefinitivo, "08", "08-Título Protestado Sustado Judicialmente em Definitivo"},
    {toRetornoLiquidadoTituloDescontado, "09", "09-Liquidação de Título Descontado"},
    {toRetornoProtestado, "10", "10-Protesto Solicitado"},
    {toRetornoProtestadoEmCartorio, "11", "11-Protesto em Cartório"},
    {toRetornoSustacaoSolicitada, "12", "12-Sustação Solicitada"},
    {toRetornoTituloDescontado, "13", "13-Título Utilizado Como Garantia em Operação de Desconto"},
    {toRetornoTituloDescontavel, "14", "14-Título Com Desistência de Garantia em Operação de Desconto"},
});

constexpr auto kMovimentos240UnicredES = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02", ""},
    {toRemessaConcederAbatimento, "04", ""},
    {toRemessaCancelarAbatimento, "05", ""},
    {toRemessaAlterarVencimento, "06", ""},
    {toRemessaProtestar, "09", ""},
    {toRemessaCancelarInstrucaoProtestoBaixa, "25", ""},
    {toRemessaCancelarInstrucaoProtesto, "11", ""},
    {toRemessaAlterarControleParticipante, "22", ""},
    {toRemessaAlterarDadosPagador, "23", ""},
});

// The CNAB 400 movement codes; read backwards they are the remittance values of both layouts.
constexpr auto kMovimentos400UnicredES = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02", "02-Pedido de Baixa"},
    {toRemessaConcederAbatimento, "04", "04-Concessão de Abatimento"},
    {toRemessaCancelarAbatimento, "05", "05-Cancelamento de Abatimento concedido"},
    {toRemessaAlterarVencimento, "06", "06-Alteração de vencimento"},
    {toRemessaProtestar, "09", "09-Pedido de protesto"},
    {toRemessaSustarProtestoManterCarteira, "11", "11-Sustar protesto e manter em carteira"},
    {toRemessaAlterarSeuNumero, "22", "22-Alteração do seu número"},
    {toRemessaAlterarDadosPagador, "23", "23-Alteração de dados do pagador"},
    {toRemessaSustarProtestoBaixarTitulo, "25", "25-Sustar protesto e baixar título"},
    {toRemessaProtestoAutomatico, "26", "26-Protesto automático"},
    {toRemessaAlterarStatusDesconto, "40", "40-Alteração de status desconto"},
});

const TMotivoBanco kMotivosUnicredES[] = {
    {0, "00 – Sem Tipo de Instrução Origem a informar"}, {1, "01 - Remessa"}, {2, "02 - Pedido de Baixa"},
    {4, "04 - Concessão de Abatimento"}, {5, "05 - Cancelamento de Abatimento"}, {6, "06 - Alteração de vencimento"},
    {8, "08 - Alteração de Seu Número"}, {9, "09 – Protestar"},
    {10, "10 - Baixa por Decurso de Prazo – Solicitação CIP"}, {11, "11 - Sustar Protesto e Manter em Carteira"},
    {25, "25 - Sustar Protesto e Baixar Título"}, {26, "26 – Protesto automático"},
    {31, "31 - Alteração de outros dados (Alteração de dados do pagador)"}, {40, "40 - Alteração de Carteira"},
};

// The numeric movement complements. Of the protest office's refusals (101 to 170) only the texts
// below are known here; any other of them has no text.
const TMotivoBanco kComplementosUnicredES[] = {
    {1, "01 - Código do Banco Inválido"},
    {4, "04 - Código de Movimento não permitido para a carteira"},
    {5, "05 - Código de Movimento Inválido"},
    {6, "06 - Número de Inscrição do Beneficiário Inválido"},
    {7, "07 - Agência - Conta Inválida"},
    {8, "08 - Nosso Número Inválido"},
    {9, "09 - Nosso Número Duplicado"},
    {10, "10 - Carteira inválida"},
    {12, "12 - Tipo de Documento Inválido"},
    {15, "15 - Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
    {16, "16 - Data de Vencimento Inválida"},
    {17, "17 - Data de Vencimento Anterior à Data de Emissão"},
    {18, "18 - Vencimento fora do Prazo de Operação"},
    {20, "20 - Valor do Título Inválido"},
    {24, "24 - Data de Emissão Inválida"},
    {25, "25 - Data de Emissão Posterior à data de Entrega"},
    {26, "26 - Código de juros inválido"},
    {27, "27 – Valor de juros inválido"},
    {28, "28 – Código de Desconto inválido"},
    {29, "29 – Valor de Desconto inválido"},
    {30, "30 - Alteração de Dados Rejeitada"},
    {33, "33 - Valor de Abatimento Inválido"},
    {34, "34 - Valor do Abatimento Maior ou Igual ao Valor do título"},
    {37, "37 - Código para Protesto Inválido; (Protesto via SGR, não é CRA)"},
    {38, "38 - Prazo para Protesto Inválido; (Protesto via SGR, não é CRA)"},
    {39, "39 - Pedido de Protesto Não Permitido para o Título"},
    {40, "40 - Título com Ordem de Protesto Emitida"},
    {41, "41 - Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto ou Instrução de Protesto não "
         "confirmada pelo cartório"},
    {45, "45 - Nome do Pagador não informado"},
    {46, "46 - Número de Inscrição do Pagador Inválido"},
    {47, "47 - Endereço do Pagador Não Informado"},
    {48, "48 - CEP Inválido"},
    {52, "52 - Unidade Federativa Inválida"},
    {57, "57 – Código de Multa inválido"},
    {58, "58 – Data de Multa inválido"},
    {59, "59 – Valor / percentual de Multa inválido"},
    {60, "60 - Movimento para Título não Cadastrado"},
    {63, "63 - Entrada para Título já cadastrado"},
    {79, "79 – Data de Juros inválida"},
    {80, "80 – Data de Desconto inválida"},
    {86, "86 - Seu Número Inválido"},
    {101, "101 - Data da apresentação inferior à data de vencimento"},
    {130, "130 - Aguardar um dia útil após o vencimento para protestar"},
    {144, "144 - Protesto de cheque proibido – motivo 20/25/28/30 ou 35"},
    {158, "158 - Ausência do Documento Físico"},
    {170, "170 - Dados do Cedente em branco ou inválido"},
};

struct ComplementoLetra {
  const char* codigo;
  const char* texto;
};

const ComplementoLetra kComplementosLetraUnicredES[] = {
    {"A5", "A5 - Título Liquidado"},
    {"A8", "A8 - Valor do Abatimento Inválido para Cancelamento"},
    {"C0", "C0 – Sistema Intermitente – Entre em contato com sua Cooperativa"},
    {"C1", "C1 - Situação do título Aberto"},
    {"C3", "C3 - Status do Borderô Inválido"},
    {"C4", "C4 - Nome do Beneficiário Inválido"},
    {"C5", "C5 - Documento Inválido"},
    {"C6", "C6 - Instrução não Atualiza Cadastro do Título"},
    {"C7", "C7 – Título não registrado na CIP"},
    {"C8", "C8 – Situação do Borderô inválida"},
    {"C9", "C9 – Título inválido conforme situação CIP"},
    {"C10", "C10 - Protesto: Título precisa estar em Aberto"},
    {"D0", "D0 – Beneficiário não autorizado a operar com produto Desconto"},
    {"D1", "D1 – Alteração de status de desconto não permitido para título"},
    {"D2", "D2 – Operação de desconto não permitida para título vencido"},
    {"D3", "D3 - Alteração de status de desconto não permitido para situação do título"},
    {"E0", "E0 - CEP indicado para o endereço do Pagador não compatível com os Correios"},
    {"E1", "E1 - Logradouro para o endereço do Pagador não compatível com o CEP indicado"},
    {"E2", "E2 – Tipo de logradouro para o endereço do Pagador não compatível o CEP indicado"},
    {"E3", "E3 – Bairro para o endereço do Pagador não compatível com o CEP indicado"},
    {"E4", "E4 – Cidade para o endereço do Pagador não compatível com o CEP indicado"},
    {"E5", "E5 – UF para o endereço do Pagador não compatível com o CEP indicado"},
    {"E6", "E6 – Dados do segmento/registro opcional de endereço do pagador, incompletos no arquivo remessa"},
    {"E7", "E7 – Beneficiário não autorizado a enviar boleto por e-mail"},
    {"E8", "E8 – Indicativo para pagador receber boleto por e-mail sinalizado, porém sem o endereço do e-mail"},
    {"E9", "E9 – Beneficiário não autorizado a enviar títulos para protesto"},
    {"E10", "E10 – Instrução \"09 – Protestar\", usada erroneamente para título a vencer ou ainda dentro do período de "
            "Carência de \"1 dia\" do vencimento, referente a liquidação por Compensação"},
    {"E11", "E11 - Instrução \"26 – Protesto Automático\", usada erroneamente para título vencido"},
    {"E12", "E12 - Cancelamento de protesto automático não permitido, título não possui configuração de protesto "
            "automático"},
    {"E13", "E13 - Configuração de Número de Dias para Protesto, foi informado para cancelamento de protesto automático"},
    {"E14", "E14 - Configuração de Número de Dias para Protesto, não foi informado para protesto automático"},
    {"E15", "E15 - Cancelamento de protesto automático não permitido, para protesto já enviado a cartório"},
    {"E16", "E16 - Código para Protesto inválido"},
    {"E17", "E17 – Instrução não permitida para título descontado"},
    {"E18", "E18 - Configuração de Número de Dias para Protesto, foi informado para opção de não protestar"},
    {"E19", "E19 – Baixa por decurso de prazo foi encaminhada em duplicidade pela CIP"},
    {"E20", "E20 – Títulos com múltiplos pagamentos devem ter permissão para receber qualquer valor de pagamento"},
    {"E21", "E21 – Instrução não permitida para títulos com múltiplos pagamentos"},
    {"E22", "E22 – Funcionalidade para títulos com múltiplos pagamentos não está habilitada"},
    {"E23", "E23 – Quantidade de pagamentos parciais, deve ser 99"},
    {"E24", "E24 – Quantidade de pagamentos parciais não deve ser informado"},
    {"E25", "E25 - Modelo de calculo invalido para titulo com pagamentos parciais"},
};

const TMotivoBanco kCanaisLiquidacaoUnicredES[] = {
    {0, "000 Sem informação relevante"}, {161, "161 Internet Banking"}, {162, "162 ATM"}, {163, "163 Caixa"},
    {164, "164 Retaguarda"}, {165, "165 Monitor de TED"}, {166, "166 Compe"}, {167, "167 DDA"},
    {168, "168 Banco Correspondente"}, {190, "190 Lotérica"}, {234, "234 Agendamento"}, {268, "268 Mobile"},
    {308, "308 Cartório"}, {333, "333 Pix"},
};

const char* TextoDoCodigo(std::span<const TMotivoBanco> tabela, int codigo) {
  for (const TMotivoBanco& m : tabela)
    if (m.codigo == codigo) return m.texto;
  return nullptr;
}

}  // namespace

TOrvoBancoUnicredES::TOrvoBancoUnicredES(TOrvoBanco& AOwner) : TOrvoBancoUnicredRS(AOwner) {
  AssumirValores(LinhaDoBanco(cobUnicredES).Valores);
  fpCodParametroMovimento = "000";
  fpCodigosMoraAceitos = "125";
  fpModuloMultiplicadorFinal = 9;
  fpLayoutVersaoArquivo = 85;
  fpLayoutVersaoLote = 44;
}

std::string TOrvoBancoUnicredES::NomeNoArquivo() const { return fpLayoutVersaoLote == 944 ? std::string("UNICRED") : fpNome; }

std::string TOrvoBancoUnicredES::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) { return ATitulo.NossoNumero(); }

std::string TOrvoBancoUnicredES::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoUnicredES::DefineCodigoNegativacaoRemessa(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoNegativacao) {
    case cnProtestarCorrido: return "1";
    case cnProtestarUteis: return "2";
    case cnNaoProtestar: return "3";
    case cnNegativar: return "4";
    case cnNaoNegativar: return "6";
    case cnNegativarUteis: return "5";
    default: return "0";
  }
}

std::string TOrvoBancoUnicredES::DefineCaucionada(TOrvoTitulo& ATitulo) {
  if (fpNumero != 136 || fpLayoutVersaoArquivo != 85) return " ";
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  if (especie == "31" || especie == "CC") return "N";
  return ATitulo.CaracTitulo == tcCaucionada ? "S" : "N";
}

std::string TOrvoBancoUnicredES::DefineCodigoDesconto400(TOrvoCodigoDesconto CodigoDesconto) {
  return CodigoDesconto == cdValorFixo ? "1" : "0";
}

std::string TOrvoBancoUnicredES::DefineCodigoJuros400(TOrvoCodigoJuros CodigoMoraJuros, double Valor) {
  if (Valor == 0) return "5";
  switch (CodigoMoraJuros) {
    case cjValorDia: return "1";
    case cjTaxaMensal: return "2";
    case cjValorMensal: return "3";
    case cjTaxaDiaria: return "4";
    default: return "5";
  }
}

std::string TOrvoBancoUnicredES::DefineCodigoMulta400(TOrvoCodigoMulta CodigoMulta) {
  switch (CodigoMulta) {
    case cmValorFixo: return "1";
    case cmPercentual: return "2";
    default: return "3";
  }
}

std::string TOrvoBancoUnicredES::CodComplementoMovimento(const std::string& Codigo) {
  const std::string codigo = rtl::Trim(Codigo);
  if (codigo == "00") return "00 - Sem Complemento a informar";
  if (!codigo.empty() && FiltrarDigitos(codigo) == codigo) {
    if (codigo.size() > 9) return {};
    const char* texto = TextoDoCodigo(kComplementosUnicredES, InteiroOuZero(codigo));
    return texto ? texto : "";
  }
  for (const ComplementoLetra& c : kComplementosLetraUnicredES)
    if (codigo == c.codigo) return c.texto;
  return {};
}

std::string TOrvoBancoUnicredES::CodigoLiquidacaoDescricao(int Codigo) {
  const char* texto = TextoDoCodigo(kCanaisLiquidacaoUnicredES, Codigo);
  return texto ? texto : "";
}

int64_t TOrvoBancoUnicredES::ValorMulta(TOrvoTitulo& ATitulo, const std::string& Codigo) {
  if (ATitulo.PercentualMulta <= 0) return 0;
  if (Codigo == "1" && !ATitulo.MultaValorFixo)
    return CentesimosArredondados(
        foundation::TruncarCasas(ATitulo.PercentualMulta / 100 * ATitulo.ValorDocumento().ToDouble(), 2));
  if (Codigo == "1" || Codigo == "2") return CentesimosArredondados(ATitulo.PercentualMulta);
  return 0;
}

int64_t TOrvoBancoUnicredES::ValorMulta240(TOrvoTitulo& ATitulo, const std::string& Codigo) {
  return ValorMulta(ATitulo, Codigo);
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TOrvoBancoUnicredES::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  const std::string nome = fpNome;
  rtl::ScopeExit restaurar([this, &nome]() noexcept { fpNome = nome; });
  fpNome = NomeNoArquivo();
  TOrvoBancoUnicredRS::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

void TOrvoBancoUnicredES::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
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
  // A fixed fine is of the fixed kind, whatever code the title carried (the same on every run).
  if (ATitulo.MultaValorFixo) ATitulo.CodigoMulta = cmValorFixo;
  const bool com_multa = ATitulo.PercentualMulta > 0;
  const std::string codigo_multa = com_multa ? DefineCodigoMulta400(ATitulo.CodigoMulta) : std::string("3");
  const bool protesto = ATitulo.DataProtesto() != 0 && ATitulo.DiasDeProtesto() >= 1;
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const TDateTime desconto = ATitulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? ATitulo.DataDesconto : 0;

  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, NumeroDosDigitos(cedente.Agencia(), 5, banco, "Agencia")),
       CampoTexto(7, 1, UmCaractere(cedente.AgenciaDigito, banco, "AgenciaDigito")),
       CampoNumero(8, 12, NumeroDosDigitos(cedente.Conta(), 7, banco, "Conta")),
       CampoTexto(20, 1, UmCaractere(cedente.ContaDigito, banco, "ContaDigito")), CampoFixo(21, "0"),
       CampoFixo(22, NumeroDosDigitos(rtl::Trim(ATitulo.Carteira()), 3, banco, "Carteira" + titulo)),
       CampoFixo(25, std::string(13, '0')), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, InteiroComZeros(fpNumero, 3)), CampoFixo(66, "00"), CampoBrancos(68, 25), CampoFixo(93, "0"),
       CampoFixo(94, codigo_multa), CampoFixo(95, numero(ValorMulta(ATitulo, codigo_multa), 10, "PercentualMulta")),
       CampoFixo(105, DefineCodigoJuros400(ATitulo.CodigoMoraJuros, ATitulo.ValorMoraJuros)), CampoFixo(106, "N"),
       CampoFixo(107, DefineCaucionada(ATitulo)), CampoBrancos(108, 1), CampoFixo(109, movimento),
       CampoTexto(111, 10, ATitulo.SeuNumero), CampoFixo(121, DataCnab(ATitulo.Vencimento(), "ddmmyy")),
       CampoFixo(127, centavos(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, std::string(10, '0')),
       CampoFixo(150, DefineCodigoDesconto400(ATitulo.CodigoDesconto)),
       CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")), CampoFixo(157, "0"),
       CampoFixo(158, protesto ? DefineCodigoNegativacaoRemessa(ATitulo) : std::string("3")),
       CampoFixo(159, protesto ? numero(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto") : std::string("00")),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, DataCnab(desconto, "ddmmyy")),
       CampoFixo(180, centavos(ATitulo.ValorDescontoAntDia, 13, "ValorDescontoAntDia")),
       CampoFixo(193, DigitosNoCampo(NossoNumeroComDigito(ATitulo), 11, banco, "NossoNumero" + titulo)),
       CampoFixo(204, "00"),
       CampoFixo(206, centavos(movimento == "04" ? ATitulo.ValorAbatimento : Currency(), 13, "ValorAbatimento")),
       CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero),
       CampoTexto(315, 12, sacado.Bairro),
       CampoFixo(327, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, banco, "CEP" + titulo)),
       CampoTexto(335, 20, sacado.Cidade), CampoTexto(355, 2, sacado.UF), CampoBrancos(357, 38),
       CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))},
      400);
  ARemessa.Add(rtl::Utf8UpperCase(linha));
}

void TOrvoBancoUnicredES::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  if (InteiroRetorno(header, 77, 3, -1) != fpNumero)
    throw EOrvoBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  const std::string codigo_cedente = rtl::Trim(Copiar(header, 108, 14));
  const std::string nome_cedente = rtl::Trim(Copiar(header, 47, 30));
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  if (const TDateTime data = DataRetorno(header, 95, 6); data > 0) boleto.DataArquivo = data;

  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(primeira, 1, 400);
  const std::string agencia = rtl::Trim(Copiar(primeira, 18, fpTamanhoAgencia));
  const std::string agencia_digito = Copiar(primeira, 22, 1);
  const std::string conta = rtl::Trim(Copiar(primeira, 23, 8));
  const std::string conta_digito = Copiar(primeira, 31, 1);
  const bool pessoa_fisica = InteiroRetorno(primeira, 2, 2, -1) == 1;
  const std::string documento = pessoa_fisica ? Copiar(primeira, 7, 11) : Copiar(primeira, 4, 14);

  ValidarDadosRetorno(agencia, conta);
  if (!boleto.LeCedenteRetorno && codigo_cedente != foundation::CompletarAEsquerda(cedente.CodigoCedente, 14, U'0'))
    throw EOrvoBoleto("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    try {
      cedente.SetCNPJCPF(documento);
    } catch (const foundation::EOrvoException&) {
      // a document the beneficiary refuses is left out; the rest of the file is read
    }
    cedente.CodigoCedente = codigo_cedente;
    cedente.Nome = nome_cedente;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agencia_digito;
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
  }

  boleto.ListadeBoletos().Clear();
  // Nosso números of up to 17 digits while the file is read; the layout's 10 afterwards.
  fpTamanhoMaximoNossoNum = 17;
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = 10; });
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 280, 26);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    const int origem = CodigoRetorno(linha, 327, 2);
    switch (origem) {
      case 0: case 1: case 6: case 7: case 9: case 13: case 14:
        t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
        break;
      default:
        t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipoRemessa(origem);
    }
    for (int pos = 319; pos <= 325; pos += 2) {
      std::string complemento = Copiar(linha, pos, 2);
      if (rtl::Trim(complemento).empty()) complemento = "00";
      // every code with its text, so the two lists stay paired
      t.MotivoRejeicaoComando().Add(complemento);
      t.DescricaoMotivoRejeicaoComando().Add(CodComplementoMovimento(complemento));
    }
    if (const TDateTime data = DataRetorno(linha, 111, 6); data > 0) t.DataOcorrencia = data;
    if (const TDateTime data = DataRetorno(linha, 147, 6); data > 0) t.SetVencimento(data);
    if (const TDateTime data = DataRetorno(linha, 176, 6); data > 0) t.DataCredito = data;
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorRecebido = ValorRetorno(linha, 306, 13);
    t.ValorPago = ValorRetorno(linha, 254, 13);
    t.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
    t.SetNossoNumero(Copiar(linha, 46, boleto.LerNossoNumeroCompleto ? 17 : 16));
    t.Liquidacao().Banco = InteiroRetorno(linha, 166, 3, -1);
    t.Liquidacao().Agencia = Copiar(linha, 169, 4);
    t.Liquidacao().Origem.clear();
  }
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TOrvoBancoUnicredES::GerarRegistroHeader240(int NumeroRemessa) {
  QtdRegsLote = 0;
  QtdRegsCobranca = 0;
  VlrRegsCobranca = 0;
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  // An account digit of two characters carries the digit of branch and account in its last one.
  if (rtl::Utf8Length(cedente.ContaDigito) > 1 && rtl::Trim(cedente.DigitoVerificadorAgenciaConta).empty())
    cedente.DigitoVerificadorAgenciaConta = rtl::Utf8Copy(cedente.ContaDigito, rtl::Utf8Length(cedente.ContaDigito), 1);
  const std::string banco = Rotulo();
  const std::string codigo = rtl::Trim(DefineCodigoCedenteHeader240());
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string numero = InteiroComZeros(fpNumero, 3);
  const std::string agencia_digito = foundation::PreencherComZeros(cedente.AgenciaDigito, 1);
  const int versao_lote = fpLayoutVersaoLote == 944 ? 44 : fpLayoutVersaoLote;
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, numero), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9),
       CampoFixo(18, DefineCodigoInscricaoCedente()), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)),
       CampoBrancos(33, 20), CampoFixo(53, DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 5, banco, "Agencia")),
       CampoTexto(58, 1, agencia_digito), CampoFixo(59, DigitosNoCampo(codigo, 14, banco, "CodigoCedente")),
       CampoTexto(73, 30, cedente.Nome), CampoTexto(103, 30, NomeNoArquivo()), CampoBrancos(133, 10),
       CampoFixo(143, "1"), CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)),
       CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, banco, "NumeroRemessa")),
       CampoFixo(164, NumeroNoCampo(fpLayoutVersaoArquivo, 3, banco, "LayoutVersaoArquivo")),
       CampoFixo(167, DigitosNoCampo(fpDensidadeGravacao, 5, banco, "DensidadeGravacao")), CampoFixo(172, "000"),
       CampoFixo(175, "REMESSA-PRODUCAO "), CampoBrancos(192, 49)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, numero), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoBrancos(12, 2), CampoFixo(14, NumeroNoCampo(versao_lote, 3, banco, "LayoutVersaoLote")), CampoBrancos(17, 1),
       CampoFixo(18, DefineCodigoInscricaoCedente()), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoBrancos(34, 20), CampoFixo(54, DigitosNoCampo(cedente.Agencia(), 5, banco, "Agencia")),
       CampoTexto(59, 1, agencia_digito), CampoFixo(60, DigitosNoCampo(cedente.Conta(), 13, banco, "Conta")),
       CampoTexto(73, 1, foundation::PreencherComZeros(cedente.ContaDigito, 1)), CampoTexto(74, 30, cedente.Nome),
       CampoBrancos(104, 80), CampoFixo(184, NumeroNoCampo(NumeroRemessa, 8, banco, "NumeroRemessa")),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoFixo(208, "00"),
       CampoBrancos(210, 31)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoUnicredES::SegmentoP240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string banco = Rotulo();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 15, banco, campo + titulo);
  };
  const std::string codigo_juros = DefineCodigoJurosMora(ATitulo);
  const std::string protesto = DefineCodigoNegativacaoRemessa(ATitulo);
  std::string dias = "00";
  if (protesto == "1" || protesto == "2") {
    if (ATitulo.DiasDeProtesto() < 1) throw EOrvoBoleto("Informar a propriedade DiasDeProtesto !");
    dias = NumeroNoCampo(ATitulo.DiasDeProtesto(), 2, banco, "DiasDeProtesto" + titulo);
  } else if (protesto == "4" || protesto == "5") {
    if (ATitulo.DiasDeNegativacao() < 1) throw EOrvoBoleto("Informar a propriedade DiasDeNegativacao !");
    dias = NumeroNoCampo(ATitulo.DiasDeNegativacao(), 2, banco, "DiasDeNegativacao" + titulo);
  }
  // In Santa Catarina the document number is its first ten characters, right-aligned; the title
  // keeps its own, so the same titles give the same file again.
  std::string documento = ATitulo.NumeroDocumento;
  if (rtl::Trim(cedente.UF) == "SC") documento = foundation::CompletarAEsquerda(rtl::Utf8Copy(documento, 1, 10), 15);
  const int64_t juros =
      codigo_juros != "5" && ATitulo.ValorMoraJuros > 0 ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0;

  std::vector<TCampoCnab> p = InicioSegmento240(Sequencia, "P", Movimento);
  p.insert(p.end(),
           {CampoFixo(18, DigitosNoCampo(cedente.Agencia(), 5, banco, "Agencia")),
            CampoTexto(23, 1, UmCaractere(cedente.AgenciaDigito, banco, "AgenciaDigito")),
            CampoFixo(24, DigitosNoCampo(cedente.Conta(), 12, banco, "Conta")),
            CampoNumero(36, 1, UmCaractere(cedente.ContaDigito, banco, "ContaDigito")), CampoFixo(37, "0"),
            {38, 11, TLadoPreenchimento::Direita, U'0',
             DigitosNoCampo(NossoNumeroComDigito(ATitulo), 11, banco, "NossoNumero" + titulo)},
            CampoBrancos(49, 8), CampoFixo(57, Copiar(foundation::PreencherComZeros(ATitulo.Carteira(), 2), 1, 2)),
            CampoBrancos(59, 4), CampoTexto(63, 15, documento),
            CampoFixo(78, DataCnab(ATitulo.Vencimento(), "ddmmyyyy")),
            CampoFixo(86, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoBrancos(101, 6),
            CampoFixo(107, "N"), CampoFixo(108, DefineCaucionada(ATitulo)), CampoFixo(109, DefineLetraAceite(ATitulo)),
            CampoFixo(110, DataCnab(ATitulo.DataDocumento, "ddmmyyyy")), CampoFixo(118, codigo_juros),
            CampoBrancos(119, 8), CampoFixo(127, NumeroNoCampo(juros, 15, banco, "ValorMoraJuros" + titulo)),
            CampoFixo(142, DefineCodigoTipoDesconto(ATitulo)), CampoFixo(143, DefineDataDesconto(ATitulo)),
            CampoFixo(151, centavos(ATitulo.ValorDesconto, "ValorDesconto")), CampoBrancos(166, 15),
            CampoFixo(181, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")), CampoTexto(196, 25, ATitulo.SeuNumero),
            CampoFixo(221, protesto), CampoFixo(222, dias), CampoBrancos(224, 4), CampoFixo(228, "09"),
            CampoFixo(230, std::string(10, '0')), CampoBrancos(240, 1)});
  return MontarRegistroCnab(p, 240);
}

void TOrvoBancoUnicredES::LerRetorno240(rtl::TStringList& ARetorno) {
  // Nosso números of up to 19 digits while the file is read; the layout's 10 afterwards.
  fpTamanhoMaximoNossoNum = 19;
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = 10; });
  TOrvoBancoUnicredRS::LerRetorno240(ARetorno);
}

int TOrvoBancoUnicredES::DefinePosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 39 : 71; }

std::string TOrvoBancoUnicredES::DefineSeuNumeroSegmentoT(const std::string& ALinha) {
  return Boleto().LayoutRemessa == c240 ? Copiar(ALinha, 59, 15) : TOrvoBancoUnicredRS::DefineSeuNumeroSegmentoT(ALinha);
}

std::string TOrvoBancoUnicredES::DefineNumeroDocumentoSegmentoT(const std::string& ALinha) {
  return Boleto().LayoutRemessa == c240 ? Copiar(ALinha, 59, 15)
                                        : TOrvoBancoUnicredRS::DefineNumeroDocumentoSegmentoT(ALinha);
}

std::string TOrvoBancoUnicredES::DefinerCnpjCPFRetorno240(const std::string& ALinha) {
  return Copiar(ALinha, 18, 1) == "1" ? Copiar(ALinha, 22, 11) : Copiar(ALinha, 19, 14);
}

void TOrvoBancoUnicredES::DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  OcorrenciaRetorno(ALinha, 16);
  const std::string complemento = rtl::Trim(Copiar(ALinha, 214, 8));
  ATitulo.MotivoRejeicaoComando().Add(complemento);
  ATitulo.DescricaoMotivoRejeicaoComando().Add(CodComplementoMovimento(complemento));
}

void TOrvoBancoUnicredES::DefineCanalLiquidacaoRetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  ATitulo.CodigoLiquidacao = Copiar(ALinha, 108, 3);
  ATitulo.CodigoLiquidacaoDescricao = CodigoLiquidacaoDescricao(InteiroOuZero(ATitulo.CodigoLiquidacao));
  // 108-122 is the channel here, not an amount of other expenses
  ATitulo.ValorOutrasDespesas = Currency();
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoUnicredES::CodOcorrenciaToTipo(int CodOcorrencia) {
  return TipoDoCodigoOcorrencia(kOcorrenciasUnicredES, kOcorrenciasUnicredES, CodOcorrencia);
}

std::string TOrvoBancoUnicredES::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrenciasUnicredES, kOcorrenciasUnicredES, TipoOcorrencia);
}

std::string TOrvoBancoUnicredES::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int remessa = InteiroOuZero(TipoOcorrenciaToCodRemessa(TipoOcorrencia));
  if (const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(kMovimentos400UnicredES, remessa))
    return foundation::TextoNativo(linha->descricao);
  return DescricaoDoCodigoOcorrencia(kOcorrenciasUnicredES, kOcorrenciasUnicredES,
                                     InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

TOrvoTipoOcorrencia TOrvoBancoUnicredES::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentos400UnicredES, CodOcorrencia);
}

std::string TOrvoBancoUnicredES::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(kMovimentos240UnicredES, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(kMovimentos400UnicredES, TipoOcorrencia);
}

std::string TOrvoBancoUnicredES::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia, int CodMotivo) {
  const char* texto = TextoDoCodigo(kMotivosUnicredES, CodMotivo);
  return texto ? texto : "XX – Evento Não Mapeado";
}

}  // namespace orvo::boleto
