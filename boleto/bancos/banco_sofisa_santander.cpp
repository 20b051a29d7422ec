// boleto/bancos/banco_sofisa_santander.cpp — Banco Sofisa under bank 33: nosso-número digit, barcode,
// CNAB 400 detail and return.
#include "boleto/bancos/banco_sofisa_santander.h"

#include <string_view>
#include <utility>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

// The bank's own texts of Sofisa's reasons (an en dash where Sofisa writes a hyphen), read first.
constexpr std::pair<TOrvoTipoOcorrencia, const char*> kMotivosProprios[] = {
    {toRetornoRemessaRejeitada, "03 CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {toRetornoRemessaRejeitada, "57 Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {toRetornoRemessaRejeitada, "58 Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {toRetornoRemessaRejeitada, "60 CNPJ/CPF do sacado inválido – título recusado"},
    {toRetornoRemessaRejeitada, "CG Título não aceito – por análise gerencial"},
    {toRetornoRemessaRejeitada, "CH Título em espera – em análise pelo banco"},
    {toRetornoRemessaRejeitada, "DA Análise gerencial – Entrada de Título Descontado com limite cancelado"},
    {toRetornoRemessaRejeitada, "DB Análise gerencial – Entrada de Título Descontado com limite vencido"},
    {toRetornoRemessaRejeitada, "DD Análise gerencial – cedente é sacado e teve seu limite cancelado"},
    {toRetornoRemessaRejeitada, "DN Título Descontado com Prazo ZERO – Recusado"},
    {toRetornoInstrucaoRejeitada, "37 Título Descontado – Instrução não permitida para a carteira"},
    {toRetornoInstrucaoRejeitada, "40 Instrução recusada – Reprovado no Represamento para Análise"},
    {toRetornoInstrucaoRejeitada, "57 Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
    {toRetornoInstrucaoRejeitada, "AG Movimento não permitido – Título à vista ou contra apresentação"},
    {toRetornoInstrucaoRejeitada, "JQ Título em Correspondente – Não alterar Valor"},
};

std::string ddmmyy_ss(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

}  // namespace

TOrvoBancoSofisaSantander::TOrvoBancoSofisaSantander(TOrvoBanco& AOwner) : TOrvoBancoSofisa(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoSofisaSantander).Valores);
}

std::string TOrvoBancoSofisaSantander::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string numero = CompletarAEsquerda(ATitulo.NossoNumero(), 12, U'0');
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) {
    const char c = numero[numero.size() - 1 - i];
    soma += (c >= '0' && c <= '9' ? c - '0' : 0) * (2 + static_cast<int>(i % 8));
  }
  const int resto = soma % 11;
  return resto <= 1 ? std::string("0") : std::to_string(11 - resto);
}

std::string TOrvoBancoSofisaSantander::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string campo_livre = "9" + CompletarAEsquerda(rtl::Trim(cedente.CodigoCedente), 7, U'0') +
                                  CompletarAEsquerda(ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo), 13, U'0') +
                                  "0" + CompletarAEsquerda(rtl::Trim(cedente.Modalidade), 3, U'0');
  if (campo_livre.size() != 25 || campo_livre.find_first_not_of("0123456789") != std::string::npos)
    throw EOrvoBoleto("Campo livre do código de barras inválido para o título \"" + ATitulo.NumeroDocumento +
                      "\" (nosso número \"" + ATitulo.NossoNumero() + "\"): esperados 25 dígitos, obtido \"" +
                      campo_livre + "\"");
  const std::string sem_digito = "0339" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                                 ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) + campo_livre;
  return sem_digito.substr(0, 4) + CalcularDACCodigoBarras(sem_digito) + sem_digito.substr(4);
}

std::string TOrvoBancoSofisaSantander::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  switch (NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira")) {
    case 4: ATitulo.SetCarteira("101"); break;
    case 5: ATitulo.SetCarteira("102"); break;
    case 6: ATitulo.SetCarteira("201"); break;
    default: break;
  }
  return CompletarAEsquerda(ATitulo.NossoNumero(), 12, U'0') + " " + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoSofisaSantander::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  if (cedente.AgenciaDigito.empty()) return cedente.CodigoCedente;
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.CodigoCedente;
}

// ---- tables --------------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoSofisaSantander::CodOcorrenciaToTipo(int CodOcorrencia) {
  if (CodOcorrencia == 1 || CodOcorrencia <= 0) {
    if (Boleto().LayoutRemessa == c240)
      throw foundation::EOrvoException(foundation::TextoNativo("Código de ocorrência não implementado para c240!"));
    return toRetornoOutrasOcorrencias;
  }
  return TOrvoBancoSofisa::CodOcorrenciaToTipo(CodOcorrencia);
}

std::string TOrvoBancoSofisaSantander::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = TipoOcorrenciaToCod(TipoOcorrencia);
  if (codigo == "03") return foundation::TextoNativo("Entrada Rejeitada - ver motivo");
  if (codigo == "15") return foundation::TextoNativo("Baixa Rejeitada - ver motivo");
  if (codigo == "16") return foundation::TextoNativo("Instrução Rejeitada - ver motivo");
  if (codigo == "28") return foundation::TextoNativo("Débito de Tarifas/Custas – Correspondentes");
  return DescricaoDoCodigoSofisa(codigo);
}

std::string TOrvoBancoSofisaSantander::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                                    const std::string& CodMotivo) {
  if (Boleto().LayoutRemessa != c400) throw foundation::EOrvoException("cnab 240 não implementado!");
  return TextoMotivoSofisa(TipoOcorrencia, CodMotivo, kMotivosProprios, "?? Código de motivo não reconhecido!");
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoSofisaSantander::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](rtl::Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 13, fpNome, campo + titulo);
  };
  int64_t carteira = NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira");
  switch (carteira) {
    case 101: carteira = 4; break;
    case 102: carteira = 5; break;
    case 201: carteira = 6; break;
    default: break;
  }
  // The carteira code has one place: a carteira of two digits or more is refused, never cut.
  const std::string codigo_carteira = NumeroNoCampo(carteira, 1, fpNome, "Carteira" + titulo);
  const std::string agencia =
      carteira == 5 ? DigitosNoCampo(FiltrarDigitos(cedente.Agencia()) + cedente.AgenciaDigito, 5, "Agencia") : "00000";
  std::string movimento = "01";
  switch (ATitulo.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: movimento = "02"; break;
    case toRemessaConcederAbatimento: movimento = "04"; break;
    case toRemessaCancelarAbatimento: movimento = "05"; break;
    case toRemessaAlterarVencimento: movimento = "06"; break;
    case toRemessaProtestar: movimento = "09"; break;
    case toRemessaCancelarInstrucaoProtesto: movimento = "18"; break;
    case toRemessaNaoProtestar: movimento = "10"; break;
    default: break;
  }
  static constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "06"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};
  std::string especie = ATitulo.EspecieDoc;
  for (const auto& [sigla, codigo] : kEspecies)
    if (rtl::Trim(ATitulo.EspecieDoc) == sigla) especie = std::string(codigo);
  // The instructions the bank takes with and without a protest; the title keeps them.
  std::string dias_protesto = "00";
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(ATitulo.Vencimento())) {
    dias_protesto = std::to_string(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento()));
    if (rtl::Trim(ATitulo.Instrucao1) != "06" && rtl::Trim(ATitulo.Instrucao2) != "06") {
      if (rtl::Trim(ATitulo.Instrucao1).empty())
        ATitulo.Instrucao1 = "06";
      else
        ATitulo.Instrucao2 = "06";
    }
  } else {
    ATitulo.Instrucao2 = "00";
  }
  const auto dias_multa = [&] {
    const int64_t dias = ATitulo.DataMulta > 0 ? DiaCivil(ATitulo.DataMulta) - DiaCivil(ATitulo.Vencimento()) : 0;
    return dias > 0 ? std::to_string(dias) : std::string("00");
  };
  const double multa = ATitulo.MultaValorFixo ? ATitulo.PercentualMulta : ATitulo.PercentualMulta * 100;
  const std::string avalista =
      sacado.SacadoAvalista().NomeAvalista.empty() ? cedente.Nome : sacado.SacadoAvalista().NomeAvalista;
  const std::string nosso_numero = DigitosNoCampo(ATitulo.NossoNumero(), 12, "NossoNumero");
  std::string documento;
  for (char c : ATitulo.NumeroDocumento)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) documento += c;
  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "02" : "01"),
      CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(18, 20, rtl::Trim(cedente.CodigoTransmissao)),
      CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, "00000000000"),
      CampoFixo(74, nosso_numero.substr(nosso_numero.size() - 12)), CampoTexto(86, 1, CalcularDigitoVerificador(ATitulo)),
      CampoBrancos(87, 3), CampoFixo(90, ATitulo.PercentualMulta > 0 ? "2" : "0"),
      CampoFixo(91, NumeroNoCampo(CentesimosArredondados(multa), 13, fpNome, "PercentualMulta" + titulo)),
      CampoNumero(104, 2, dias_multa(), "DataMulta"), CampoBrancos(106, 2), CampoFixo(108, codigo_carteira), CampoFixo(109, movimento),
      CampoTexto(111, 10, documento), CampoFixo(121, ddmmyy_ss(ATitulo.Vencimento())),
      CampoFixo(127, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoFixo(140, "033"), CampoNumero(143, 5, agencia, "Agencia"),
      {148, 2, TLadoPreenchimento::Esquerda, U' ', especie}, CampoFixo(150, "N"),
      CampoFixo(151, ddmmyy_ss(ATitulo.DataDocumento)), CampoNumero(157, 2, rtl::Trim(ATitulo.Instrucao1), "Instrucao1"),
      CampoNumero(159, 2, rtl::Trim(ATitulo.Instrucao2), "Instrucao2"),
      CampoFixo(161, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, fpNome, "ValorMoraJuros" + titulo)),
      CampoFixo(174, DiaCivil(ATitulo.DataDesconto) < DiaCivil(rtl::EncodeDate(2000, 1, 1)) ? std::string("000000")
                                                                                          : ddmmyy_ss(ATitulo.DataDesconto)),
      CampoFixo(180, centavos(ATitulo.ValorDesconto, "ValorDesconto")), CampoFixo(193, centavos(ATitulo.ValorIOF, "ValorIOF")),
      CampoFixo(206, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")),
      CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99"),
      CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 30, sacado.NomeSacado), CampoBrancos(265, 10),
      CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero), CampoTexto(315, 12, sacado.Bairro),
      CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
      CampoTexto(352, 30, avalista), CampoBrancos(382, 10), CampoNumero(392, 2, dias_protesto, "DiasDeProtesto"), CampoFixo(394, "0"),
      CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))};
  int largura = 400;
  if (ATitulo.ListaDadosNFe().Count() > 0) {
    campos.push_back(CampoTexto(401, 44, ATitulo.ListaDadosNFe().GetObject(0)->ChaveNFe));
    largura = 444;
  }
  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(campos, largura));
  const std::string mensagem = RegistroMensagem400(ATitulo, ARemessa.Count() + 2);
  ARemessa.Add(detalhe);
  if (!mensagem.empty()) ARemessa.Add(mensagem);
}

// ---- returns -------------------------------------------------------------------------------------

void TOrvoBancoSofisaSantander::LerRetorno240(rtl::TStringList& ARetorno) {
  TOrvoBancoClass::LerRetorno240(ARetorno);
  throw foundation::EOrvoException(
      foundation::TextoNativo("Leitura de retorno padrão CNAB 240 não implementada para Sofisa AutBank!"));
}

void TOrvoBancoSofisaSantander::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  const int banco = ARetorno.Count() == 0 ? -1 : NumeroBancoRetorno(ARetorno[0], 77);
  if (banco != fpNumero && banco != fpNumeroCorrespondente)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  TOrvoCedente& cedente = boleto.Cedente();
  const bool com_detalhe = ARetorno.Count() > 2;
  static const std::string sem_detalhe;
  const std::string& primeiro = com_detalhe ? ARetorno[1] : sem_detalhe;
  const bool fisica = InteiroRetorno(primeiro, 2, 2, 0) == 1;
  const std::string documento = fisica ? Copiar(primeiro, 7, 11) : Copiar(primeiro, 4, 14);
  const std::string agencia = rtl::Trim(Copiar(primeiro, 169, 4));
  boleto.DataCreditoLanc = DataRetorno(header, 95, 6);
  if (com_detalhe) {
    ValidarDadosRetorno(agencia, "", documento);
    cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
    CNPJCPFRetorno(cedente, primeiro, documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = Copiar(primeiro, 173, 1);
    cedente.SetConta("");
    cedente.ContaDigito.clear();
    cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }
  boleto.DataArquivo = boleto.DataCreditoLanc;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 11)));
    t.NossoNumeroCorrespondente = Copiar(linha, 95, 12);
    LerDetalheRetornoSofisa(linha, t);
  }
}

}  // namespace orvo::boleto
