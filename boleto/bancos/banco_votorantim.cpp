// boleto/bancos/banco_votorantim.cpp — Banco Votorantim: nosso-número digit, barcode, CNAB 400
// remittance and return, and the code tables.
#include "boleto/bancos/banco_votorantim.h"

#include <span>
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

// The return codes (30); code 18 reads as the value of 24, and the instruction to change the days
// of automatic write-off is written back as 18.
constexpr auto kOcorrenciasVotorantim = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRetornoRegistroConfirmado, "02", "02-ENTRADA CONFIRMADA"},
    {toRetornoRegistroRecusado, "03", "03-ENTRADA REJEITADA"},
    {toRetornoLiquidado, "06", "06-LIQUIDAÇÃO NORMAL"},
    {toRetornoLiquidadoParcialmente, "07", "07-LIQUIDAÇÃO PARCIAL"},
    {toRetornoLiquidadoEmCartorio, "08", "08-LIQUIDAÇÃO EM CARTÓRIO"},
    {toRetornoBaixaAutomatica, "09", "09-BAIXA SIMPLES"},
    {toRetornoAbatimentoConcedido, "12", "12-ABATIMENTO CONCEDIDO"},
    {toRetornoVencimentoAlterado, "14", "14-VENCIMENTO ALTERADO"},
    {toRetornoInstrucaoRejeitada, "16", "16-INSTRUÇÕES REJEITADAS"},
    {toRetornoConfAlteracaoDiasBaixaAutomatica, "18", "18-CONFIRMAÇÃO DA INSTRUÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
    {toRetornoConfInstrucaoProtesto, "19", "19-CONFIRMAÇÃO DA INSTRUÇÃO DE PROTESTO"},
    {toRetornoConfInstrucaoSustacaoProtesto, "20", "20-CONFIRMAÇÃO DA INSTRUÇÃO DE SUSTAÇÃO DE PROTESTO"},
    {toRetornoConfInstrucaoNaoProtestar, "21", "21-CONFIRMAÇÃO DA INSTRUÇÃO DE NÃO PROTESTAR"},
    {toRetornoConfInstrucaoNaoBaixarAutomaticamente, "22", "22-CONFIRMAÇÃO DA INSTRUÇÃO DE NÃO BAIXAR AUTOMATICAMENTE"},
    {toRetornoEncaminhadoACartorio, "23", "23-PROTESTO ENVIADO A CARTÓRIO"},
    {toRetornoConfAlteracaoDiasBaixaAutomatica, "24", "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
    {toRetornoConfirmacaoCancelamentoBaixaAutomatica, "25", "25-CONFIRMAÇÃO DE CANCELAMENTO DE BAIXA AUTOMATICA"},
    {toRetornoConfirmacaoAlteracaoValorNominal, "26", "26-CONFIRMAÇÃO DE ALTERAÇÃO DO VALOR NOMINAL"},
    {toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, "27", "27-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MINIMO"},
    {toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, "28", "28-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MAXIMO"},
    {toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo, "29", "29-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MÍNIMO E MAXIMO"},
    {toRetornoBaixaPorProtesto, "32", "32-BAIXA POR TER SIDO PROTESTADO"},
    {toRetornoConfirmacaoProtesto, "33", "33-CONFIRMAÇÃO DE PROTESTO"},
    {toRetornoConfirmacaoSustacao, "34", "34-CONFIRMAÇÃO DE SUSTAÇÃO"},
    {toRetornoProtestoSustadoJudicialmente, "35", "35-PROTESTO SUSTADO JUDICIALMENTE"},
    {toRetornoTransferenciaCarteira, "47", "47-TRANSFERÊNCIA DE CARTEIRA"},
    {toRetornoAlteracaoPercentualMinimoMaximo, "48", "48-ALTERAÇÃO DE PERCENTUAL MÍNIMO/ MÁXIMO"},
    {toRetornoAlteracaoPercentualMinimo, "49", "49-ALTERAÇÃO DE PERCENTUAL MÍNIMO"},
    {toRetornoAlteracaoPercentualMaximo, "50", "50-ALTERAÇÃO DE PERCENTUAL MÁXIMO"},
    {toRetornoAlteracaoQuantidadeParcela, "51", "51-ALTERAÇÃO DA QUANTIDADE DE PARCELAS"},
    {toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica, "18"},
});

// The remittance codes written (any other value is "01").
constexpr auto kRemessaVotorantim = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02"},
    {toRemessaConcederAbatimento, "04"},
    {toRemessaProrrogarVencimento, "06"},
    {toRemessaAlteracaoValorNominal, "07"},
    {toRemessaAlterarVencimento, "08"},
    {toRemessaNaoBaixarAutomaticamente, "09"},
    {toRemessaNaoProtestar, "10"},
    {toRemessaAlterarNumeroDiasProtesto, "11"},
    {toRemessaAlteracaoPercentualParaMinimo, "12"},
    {toRemessaAlteracaoPercentualParaMaximo, "13"},
    {toRemessaAlteracaoPercentualParaMinimoMaximo, "14"},
    {toRemessaAlteracaoQuantidadeParcela, "15"},
    {toRemessaSustarProtesto, "18"},
    {toRemessaProtestarUrgente, "36"},
    {toRemessaRegistrarDireta, "48"},
});

// The reasons of an instruction refused (16) and of an entry refused (54).
const TMotivoBanco kMotivosInstrucaoVotorantim[] = {
    {36, "036-ABATIMENTO: VALOR DE ABATIMENTO INVÁLIDO"},
    {37, "037-ALTERAÇÃO DE VALOR: VALOR NOMINAL INVÁLIDO"},
    {38, "038-PRORROGAÇÃO: DATA DE PRORROGAÇÃO INVÁLIDA"},
    {39, "039-ALTERAÇÃO DE VENCIMENTO: DATA DE VENCIMENTO MENOR QUE A DATA ATUAL OU INVÁLIDA"},
    {40, "040-ALTERAÇÃO DE VALOR MINIMO: VALOR MINIMO INVÁLIDO"},
    {41, "041-ALTERAÇÃO DE VALOR MAXIMO: VALOR MAXIMO INVÁLIDO"},
    {42, "042-ALTERAÇÃO DE VALOR MINIMO E MAXIMO: VALOR MINIMO E/O MAXIMO INVÁLIDO(S)"},
    {43, "043-BAIXA: TITULO JÁ BAIXADO, LIQUIDADO, COM INSTRUÇAÕ DE PROTESTO OU RECUSADA PELO BANCO"},
    {44, "044-ALTERAÇÃO DE BAIXA AUTOMATICA: NUMERO DE DIAS PARA BAIXA AUTOMÁTICA INVÁLIDO"},
    {45, "045-NÃO PROTESTAR: TITULO SEM INSTRUÇÃO DE PROTESTO OU BAIXADO/LIQUIDADO"},
    {46, "046-SUSTAR PROTESTO: SUSTAÇÃO DE PROTESTO NÃO PERMITIDA PARA O TITULO"},
    {47, "047-NÃO BAIXAR AUTOMATICAMENTE: TITULO SEM INSTRUÇÃO E BAIXA AUTOMÁTICA OU JÁ BAIXADO/LIQUIDADO"},
    {48, "048-RECUSADO CARTÓRIO: RECUSADO CARTÓRIO SEM CUSTAS"},
    {49, "049-RECUSADO CARTÓRIO: RECUSADO CARTÓRIO COM CUSTAS"},
    {51, "051-PROTESTO RECUSADO: PROTESTO RECUSADO PELO CARTÓRIO"},
    {52, "052-QUANTIDADE DE PARCELAS INVÁLIDA: QUANTIDADE DE PARCELAS INVÁLIDA"},
};
const TMotivoBanco kMotivosEntradaVotorantim[] = {
    {1, "001-VALOR DO ABATIMENTO INVÁLIDO"},
    {2, "002-AGENCIA ENCARREGADA DA COBRANCA EM BRANCO OU INVÁLIDO"},
    {3, "003-BAIRRO DO SACADO EM BRANCO OU INVÁLIDO"},
    {4, "004-CARTEIRA INVÁLIDA"},
    {5, "005-CEP NÃO NUMÉRICO OU INVALIDO"},
    {6, "006-CIDADE DO SACADO EM BRANCO OU INVÁLIDO"},
    {7, "007-INAPTO CNPJ DO CEDENTE INAPTO"},
    {8, "008-CNPJ/CPF DO SACADO NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {9, "009-MENSAGEM DE COBRANÇA EM BRANCO OU INVÁLIDA PARA REGISTRO DO TIPO 7"},
    {10, "010-DATA DE EMISSÃO DE TITULO EM BRANCO OU INVÁLIDO"},
    {11, "011-DATA DE MORA EM BRANCO OU INVÁLIDO"},
    {12, "012-DATA DE MULTA INVALIDA/INFERIOR AO VENCIMENTO DO TÍTULO"},
    {13, "013-INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {14, "014-DATA LIMITE PARA CONCESSÃO DE DESCONTO INVÁLIDO"},
    {15, "015-SIGLA DO ESTADO INVÁLIDA"},
    {16, "016-CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {17, "017-IDENTIFICA A ESPECIE DO TITULO EM BRANCO OU INVÁLIDO"},
    {18, "018-IDENTIFICAÇÃO DO TIPO INSCRIÇÃO DO SACADO EM BRANCO OU INVÁLIDO"},
    {19, "019-INSTRUÇÃO DE COBRANCA INVÁLIDA"},
    {20, "020-JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {21, "021-LOGRADOURO NÃO INFORMADO OU DESLOCADO"},
    {22, "022-NOME DO SACADO NÃO INFORMADO OU DESLOCADO"},
    {23, "023-NOSSO NÚMERO JÁ REGISTRADO OU INVÁLIDO"},
    {24, "024-NUMERO DA INSCRIÇÃO DO SACADO EM BRANCO OU INVÁLIDO"},
    {25, "025-NUMERO DE INSCRIÇÃO DA EMPRESA EM BRANCO OU INVÁLIDO"},
    {26, "026-OCORRÊNCIA INVÁLIDA"},
    {27, "027-PRAZO PARA PROTESTO EM BRANCO OU INVÁLIDO"},
    {28, "028-NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {29, "029-SEU NUMERO EM BRANCO"},
    {30, "030-VALOR DE MULTA INVÁLIDO OU MAIOR QUE O PERMITIDO"},
    {31, "031-VALOR DE MORA POR DIA DE ATRASO EM BRANCO OU INVÁLIDO"},
    {32, "032-VALOR DO ABATIMENTO A SER CONCEDIDO INVÁLIDO"},
    {33, "033-VALOR DE DESCONTO A SER CONCEDIDO INVÁLIDO"},
    {34, "034-VALOR DO ABATIMENTO A SER CONCEDIDO INVÁLIDO"},
    {35, "035-VALOR NOMINAL DO TITULO EM BRANCO OU INVÁLIDO"},
    {36, "036-VALOR DE ABATIMENTO INVÁLIDO"},
    {37, "037-VALOR NOMINAL INVÁLIDO"},
    {38, "038-DATA DE PRORROGAÇÃO INVÁLIDA"},
    {39, "039-DATA DE VENCIMENTO MENOR QUE A DATA ATUAL OU INVÁLIDA"},
    {40, "040-VALOR MINIMO INVÁLIDO"},
    {41, "041-VALOR MAXIMO INVÁLIDO"},
    {42, "042-VALOR MINIMO E/O MAXIMO INVÁLIDO(S)"},
    {43, "043-TITULO JÁ BAIXADO, LIQUIDADO, COM INSTRUÇÃO DE PROTESTO OU RECUSADA PELO BANCO"},
    {44, "044-NUMERO DE DIAS PARA BAIXA AUTOMÁTICA INVÁLIDO"},
    {45, "045-TITULO SEM INSTRUÇÃO DE PROTESTO OU BAIXADO/LIQUIDADO"},
    {46, "046-SUSTAÇÃO DE PROTESTO NÃO PERMITIDA PARA O TITULO"},
    {47, "047-TITULO SEM INSTRUÇÃO E BAIXA AUTOMÁTICA OU JÁ BAIXADO/LIQUIDADO"},
    {48, "048-RECUSADO CARTÓRIO SEM CUSTAS"},
    {49, "049-RECUSADO CARTÓRIO COM CUSTAS"},
    {50, "050-CONVÊNIO SEM CÓDIGO DO BOLETO PERSONALIZADO CADASTRADO OU CÓDIGO INFORMADO DIFERENTE DO CADASTRADO"},
    {51, "051-PROTESTO RECUSADO PELO CARTÓRIO"},
    {52, "052-QUANTIDADE DE PARCELAS INVÁLIDA"},
    {53, "053-ARQUIVO EXCEDEU A QUANTIDADE DE LINHAS PERMITIDAS"},
    {54, "054-CONVENIO NÃO PERMITE MENSAGEM PERSONALIZADA"},
};

std::string ddmmyy_votorantim(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The last `n` characters of a text zero-filled on the left to at least `n`.
std::string ultimos_votorantim(const std::string& texto, std::size_t n) {
  const std::string cheio = texto.size() < n ? std::string(n - texto.size(), '0') + texto : texto;
  return cheio.substr(cheio.size() - n);
}

}  // namespace

std::span<const TMotivoBanco> MotivosInstrucaoVotorantim() { return kMotivosInstrucaoVotorantim; }
std::span<const TMotivoBanco> MotivosEntradaVotorantim() { return kMotivosEntradaVotorantim; }

TOrvoBancoVotorantim::TOrvoBancoVotorantim(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoVotorantim).Valores);
  fpLayoutVersaoArquivo = 87;
  fpLayoutVersaoLote = 45;
}

std::string TOrvoBancoVotorantim::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string numero = CompletarAEsquerda(ATitulo.NossoNumero(), 10, U'0');
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) {
    const char c = numero[numero.size() - 1 - i];
    soma += (c >= '0' && c <= '9' ? c - '0' : 0) * (2 + static_cast<int>(i % 8));
  }
  const int resto = soma % 11;
  if (resto == 0) return "1";
  if (resto == 1) return "0";
  return std::to_string(11 - resto);
}

std::string TOrvoBancoVotorantim::NossoNumeroNoveDigitos(TOrvoTitulo& ATitulo) {
  return ultimos_votorantim(ATitulo.NossoNumero(), 9);
}

std::string TOrvoBancoVotorantim::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return NossoNumeroNoveDigitos(ATitulo); }

std::string TOrvoBancoVotorantim::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  // The account is kept zero-filled to 10: its last 8 digits are printed (its first 8 would drop
  // the last digits of the account).
  return ultimos_votorantim(cedente.Agencia(), 5) + " / " + ultimos_votorantim(cedente.Conta(), 8) +
         CompletarAEsquerda(cedente.ContaDigito, 1, U'0');
}

std::string TOrvoBancoVotorantim::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const std::string convenio = rtl::Trim(Boleto().Cedente().Convenio);
  // A convênio of more than 10 digits is not cut: the free field it gives is refused.
  const std::string campo_livre = (convenio.size() > 10 ? convenio : CompletarAEsquerda(convenio, 10, U'0')) + "500" + "0" +
                                  NossoNumeroNoveDigitos(ATitulo) + "00";
  if (campo_livre.size() != 25 || campo_livre.find_first_not_of("0123456789") != std::string::npos)
    throw EOrvoBoleto("Campo livre do código de barras inválido para o título \"" + ATitulo.NumeroDocumento +
                      "\" (nosso número \"" + ATitulo.NossoNumero() + "\"): esperados 25 dígitos, obtido \"" +
                      campo_livre + "\"");
  const std::string sem_digito = InteiroComZeros(fpNumero, 3) + "9" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                                 ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) + campo_livre;
  return sem_digito.substr(0, 4) + CalcularDACCodigoBarras(sem_digito) + sem_digito.substr(4);
}

// ---- tables --------------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoVotorantim::CodOcorrenciaToTipo(int CodOcorrencia) {
  const TLinhaOcorrencia* linha = LinhaDoCodigoOcorrencia(kOcorrenciasVotorantim, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoVotorantim::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo(kOcorrenciasVotorantim.Codigo(TipoOcorrencia));
  return codigo.empty() ? std::string("02") : codigo;
}

std::string TOrvoBancoVotorantim::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const TLinhaOcorrencia* linha =
      LinhaDoCodigoOcorrencia(kOcorrenciasVotorantim, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

std::string TOrvoBancoVotorantim::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  std::span<const TMotivoBanco> motivos;
  if (TipoOcorrencia == toRetornoInstrucaoRejeitada)
    motivos = kMotivosInstrucaoVotorantim;
  else if (TipoOcorrencia == toRetornoRegistroRecusado)
    motivos = kMotivosEntradaVotorantim;
  else
    return {};
  for (const TMotivoBanco& m : motivos)
    if (m.codigo == CodMotivo) return foundation::TextoNativo(m.texto);
  return InteiroComZeros(CodMotivo, 3) + " - Outros Motivos";
}

TOrvoTipoOcorrencia TOrvoBancoVotorantim::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 6:
    case 8: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarExclusivoCliente;
    case 9:
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 10: return toRemessaNaoProtestar;
    case 11: return toRemessaAlterarNumeroDiasBaixa;
    case 12: return toRemessaAlterarValorMinimo;
    case 13: return toRemessaAlterarValorMaximo;
    case 14: return toRemessaAlterarValorMinimoMaximo;
    case 15: return toRemessaAlteracaoQuantidadeParcela;
    case 36: return toRemessaProtestarUrgente;
    case 48: return toRemessaRegistrarDireta;
    default: return toRemessaRegistrar;
  }
}

std::string TOrvoBancoVotorantim::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kRemessaVotorantim, TipoOcorrencia);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoVotorantim::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoBrancos(27, 20),
       CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, InteiroComZeros(fpNumero, 3)),
       CampoTexto(80, 20, "BANCO VOTORANTIM S/A"), CampoFixo(100, ddmmyy_votorantim(data)), CampoBrancos(106, 284),
       CampoFixo(390, "CL"), CampoNumero(392, 3, std::to_string(NumeroRemessa)), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoVotorantim::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = " do título \"" + ATitulo.NumeroDocumento + "\"";
  const auto centavos = [&](rtl::Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 13, fpNome, campo + titulo);
  };
  const std::string especie_texto = rtl::Trim(ATitulo.EspecieDoc);
  const std::string especie = especie_texto == "DS" ? "08" : especie_texto == "CC" ? "31" : "01";
  const std::string pagador = sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "03";
  // The CEP as typed ("12345-678") would put its dash into the record: its digits, zero-filled.
  const std::string cep = DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, fpNome, "CEP do pagador" + titulo);
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(18, "00"), CampoNumero(20, 10, cedente.Convenio),
       CampoBrancos(30, 8), {38, 25, TLadoPreenchimento::Esquerda, U' ', ATitulo.NumeroDocumento},
       CampoNumero(63, 10, ATitulo.NossoNumero()), CampoNumero(73, 3, ATitulo.Carteira()),
       CampoFixo(76, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoNumero(78, 10, ATitulo.NumeroDocumento), CampoFixo(88, ddmmyy_votorantim(ATitulo.Vencimento())),
       CampoFixo(94, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoFixo(107, InteiroComZeros(fpNumero, 3)),
       CampoFixo(110, ultimos_votorantim(cedente.Agencia(), 5)), CampoFixo(115, especie),
       CampoFixo(117, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(118, ddmmyy_votorantim(ATitulo.DataDocumento)),
       CampoNumero(124, 2, rtl::Trim(ATitulo.Instrucao1)), CampoNumero(126, 2, rtl::Trim(ATitulo.Instrucao2)),
       CampoBrancos(128, 10),
       CampoFixo(138, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, fpNome, "ValorMoraJuros" + titulo)),
       CampoFixo(151, ATitulo.DataDesconto > 0 ? ddmmyy_votorantim(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(157, centavos(ATitulo.ValorDesconto, "ValorDesconto")), CampoFixo(170, centavos(ATitulo.ValorIOF, "ValorIOF")),
       CampoFixo(183, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")), CampoFixo(196, pagador),
       CampoFixo(198, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(212, 40, sacado.NomeSacado),
       CampoTexto(252, 37, rtl::Trim(sacado.Logradouro) + " " + rtl::Trim(sacado.Numero)), CampoBrancos(289, 3),
       CampoTexto(292, 12, sacado.Bairro), CampoFixo(304, cep), CampoTexto(312, 15, sacado.Cidade),
       CampoTexto(327, 2, sacado.UF), CampoTexto(329, 40, sacado.SacadoAvalista().NomeAvalista),
       CampoFixo(369, ddmmyy_votorantim(ATitulo.Vencimento())),
       CampoNumero(375, 2, std::to_string(ATitulo.DiasDeProtesto())), CampoFixo(377, "0"), CampoBrancos(378, 17),
       CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))},
      400));
}

void TOrvoBancoVotorantim::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))}, 400)));
}

std::string TOrvoBancoVotorantim::GerarRegistroHeader240(int) {
  throw foundation::EOrvoException("CNAB 240 não implementado.");
}
std::string TOrvoBancoVotorantim::GerarRegistroTransacao240(TOrvoTitulo&) {
  throw foundation::EOrvoException("CNAB 240 não implementado.");
}
std::string TOrvoBancoVotorantim::GerarRegistroTrailler240(rtl::TStringList&) {
  throw foundation::EOrvoException("CNAB 240 não implementado.");
}
void TOrvoBancoVotorantim::LerRetorno240(rtl::TStringList&) {
  throw foundation::EOrvoException("CNAB 240 não implementado.");
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoVotorantim::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || InteiroRetorno(ARetorno[0], 77, 3, -1) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  boleto.DataArquivo = DataRetorno(header, 100, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 395, 6, 0);
  const std::string codigo = rtl::Trim(Copiar(header, 27, 10));
  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && codigo != CompletarAEsquerda(cedente.CodigoCedente, 10, U'0'))
    throw foundation::EOrvoException(foundation::TextoNativo("Código do Cedente do arquivo inválido ") + codigo);
  // The beneficiary's document in the first detail; a file of header and trailer only has none.
  if (ARetorno.Count() > 2) {
    const std::string& primeiro = ARetorno[1];
    cedente.TipoInscricao = Copiar(primeiro, 2, 2) == "01" ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
    if (boleto.LeCedenteRetorno) {
      try {
        cedente.SetCNPJCPF(rtl::Trim(Copiar(primeiro, 4, 14)));
      } catch (const std::exception&) {
      }
      cedente.CodigoCedente = codigo;
    }
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(Copiar(linha, 63, 10));
    const int ocorrencia = OcorrenciaRetorno(linha, 101);
    const TOrvoTipoOcorrencia tipo = CodOcorrenciaToTipo(ocorrencia);
    t.OcorrenciaOriginal().Tipo = tipo;
    t.SetCarteira(Copiar(linha, 99, 2));
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (ocorrencia == 3 || ocorrencia == 16) {
      for (int posicao = 367; posicao <= 373; posicao += 2) {
        const std::string motivo = Copiar(linha, posicao, 2);
        if (motivo == "00") continue;
        const bool numero = motivo.size() == 2 && motivo.find_first_not_of("0123456789") == std::string::npos;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(numero ? CodMotivoRejeicaoToDescricao(tipo, InteiroOuZero(motivo))
                                                      : std::string());
      }
    }
    t.NumeroDocumento = Copiar(linha, 117, 10);
    if (Copiar(linha, 147, 2) != "00")
      if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    switch (InteiroOuZero(Copiar(linha, 174, 2))) {
      case 1: t.EspecieDoc = "DM"; break;
      case 8: t.EspecieDoc = "DS"; break;
      case 31: t.EspecieDoc = "CC"; break;
      default: t.EspecieDoc = Copiar(linha, 174, 2); break;
    }
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorPago = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    if (Copiar(linha, 296, 2) != "00")
      if (const TDateTime credito = DataRetorno(linha, 296, 6); credito > 0) t.DataCredito = credito;
  }
}

}  // namespace orvo::boleto
