// boleto/bancos/banco_banrisul.cpp — Banrisul: barcode with the ASBACE key, printed fields, CNAB
// 400 records and the CNAB 400 return.
#include "boleto/bancos/banco_banrisul.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "boleto/asbace.h"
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

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::InteiroComZeros;

constexpr std::string_view kBanrisul = "Banrisul";

std::string ddmmyy_banrisul(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// An amount in cents zero-filled to its field, or blanks when it is 0 or less.
std::string CentavosOuBrancos(Currency valor, int largura, std::string_view campo) {
  return valor > Currency() ? NumeroNoCampo(EmCentavosPar(valor), largura, kBanrisul, campo)
                            : std::string(static_cast<std::size_t>(largura), ' ');
}

// Whole days from the due date to a later date, two digits; a count of 100 or more is refused
// instead of being cut to its first digits.
std::string DiasAposVencimento(const TOrvoTitulo& t, TDateTime data, std::string_view campo) {
  return NumeroNoCampo(DiaCivil(data) - DiaCivil(t.Vencimento()), 2, kBanrisul, campo);
}

bool DepoisDoVencimento(const TOrvoTitulo& t, TDateTime data) {
  return data > 0 && DiaCivil(data) > DiaCivil(t.Vencimento());
}

std::string OcorrenciaRemessaBanrisul(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaSustarProtesto: return "10";
    case toRemessaAlterarNumeroDiasProtesto: return "16";
    default: return "01";
  }
}

std::string CaracTituloBanrisul(TOrvoCaracTitulo carac) {
  switch (carac) {
    case tcVinculada: return "C";
    case tcVendor: return "F";
    default: return "1";
  }
}

std::string EmissaoBanrisul(TOrvoResponEmissao emissao) {
  switch (emissao) {
    case tbBancoEmite: return "06";
    case tbBancoReemite: return "04";
    default: return "08";
  }
}

}  // namespace

TOrvoBanrisul::TOrvoBanrisul(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBanrisul).Valores);
  fpLayoutVersaoArquivo = 40;
  fpLayoutVersaoLote = 20;
  fpCodigosMoraAceitos = "0123";
  fpOrientacoesBanco->Clear();
  fpOrientacoesBanco->Add("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200");
}

void TOrvoBanrisul::EhObrigatorioAgenciaDV() {}

namespace {

// The beneficiary's code of the bar code: a code of nine digits is its seven and the two check
// digits the bar code leaves out; any other goes whole, to be refused when longer than seven.
std::string CodigoBanrisulSemDigitos(const std::string& ACodigo) {
  const std::string digitos = foundation::FiltrarDigitos(ACodigo);
  return digitos.size() == 9 ? digitos.substr(0, 7) : ACodigo;
}

}  // namespace

std::string TOrvoBanrisul::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string produto = cedente.ResponEmissao == tbCliEmite ? "2" : "1";
  const std::string& codigo_cedente = cedente.CodigoCedente;
  const std::string fonte = fpLayoutVersaoArquivo >= 103 && rtl::Utf8Length(codigo_cedente) == 13
                                ? rtl::Utf8Copy(codigo_cedente, 5, 9)
                                : codigo_cedente;
  const std::string chave = produto + "1" + CompletarAEsquerda(rtl::Utf8Copy(rtl::Trim(cedente.Agencia()), 1, 4), 4, U'0') +
                            CodigoDoBeneficiarioNoCampo(CodigoBanrisulSemDigitos(fonte), 7) +
                            CompletarAEsquerda(ATitulo.NossoNumero(), 8, U'0') + "40";
  const std::string livre = chave + CalculaDigitosChaveASBACE(chave);
  const std::string codigo = InteiroComZeros(fpNumero, 3) + "9" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                             ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) + livre;
  if (codigo.size() != 43 || foundation::FiltrarDigitos(codigo) != codigo)
    throw EOrvoBoleto("Código de barras inválido para o título \"" + ATitulo.NumeroDocumento + "\": " + codigo);
  std::string digito = CalcularDACCodigoBarras(codigo);
  if (digito.size() != 1 || digito[0] < '1' || digito[0] > '9') digito = "1";
  return codigo.substr(0, 4) + digito + codigo.substr(4);
}

std::string TOrvoBanrisul::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string numero = CompletarAEsquerda(ATitulo.NossoNumero(), 8, U'0');
  return numero + "." + CalculaDigitosChaveASBACE(numero);
}

std::string TOrvoBanrisul::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string& codigo = cedente.CodigoCedente;
  if (fpLayoutVersaoArquivo >= 103) return rtl::Utf8Length(codigo) == 13 ? codigo : cedente.Agencia() + codigo;
  std::string campo = rtl::Utf8Copy(cedente.Agencia(), 1, 4);
  if (!cedente.AgenciaDigito.empty()) campo += "-" + cedente.AgenciaDigito;
  return campo + "/" + rtl::Utf8Copy(codigo, 1, 7) + "-" + rtl::Utf8Copy(codigo, 8, 2);
}

std::string TOrvoBanrisul::AgenciaECodigo400() {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return CompletarAEsquerda(rtl::Utf8Copy(rtl::Trim(cedente.Agencia()), 1, 4) +
                                foundation::FiltrarDigitos(cedente.CodigoCedente),
                            13, U'0');
}

void TOrvoBanrisul::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  fTotalTitulosRemessa = Currency();
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA"), CampoBrancos(10, 17), CampoFixo(27, AgenciaECodigo400()), CampoBrancos(40, 7),
       CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, "041BANRISUL"), CampoBrancos(88, 7),
       CampoFixo(95, ddmmyy_banrisul(data)), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBanrisul::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  TOrvoSacado& sacado = ATitulo.Sacado();
  // The title is prepared first: interest code, then the protest, write-off or "23" instruction.
  if (ATitulo.CodigoMora().empty()) ATitulo.SetCodigoMora("0");
  const bool protesto = DepoisDoVencimento(ATitulo, ATitulo.DataProtesto());
  const bool baixa = !protesto && DepoisDoVencimento(ATitulo, ATitulo.DataBaixa);
  if (protesto) {
    if (rtl::Trim(ATitulo.Instrucao1).empty()) ATitulo.Instrucao1 = "09";
  } else if (baixa) {
    if (rtl::Trim(ATitulo.Instrucao1).empty()) ATitulo.Instrucao1 = "15";
  } else {
    ATitulo.Instrucao1 = "23";
  }
  if (ATitulo.PercentualMulta > 0 && rtl::Trim(ATitulo.Instrucao2).empty()) ATitulo.Instrucao2 = "18";

  const std::string nosso_numero = CompletarADireita(ATitulo.NossoNumero(), 8, U'0');
  const std::string dias_instrucao = protesto ? DiasAposVencimento(ATitulo, ATitulo.DataProtesto(), "DiasDeProtesto")
                                     : baixa  ? DiasAposVencimento(ATitulo, ATitulo.DataBaixa, "DataBaixa")
                                              : std::string("  ");
  const std::string dias_juros = DepoisDoVencimento(ATitulo, ATitulo.DataMoraJuros)
                                     ? DiasAposVencimento(ATitulo, ATitulo.DataMoraJuros, "DataMoraJuros")
                                     : std::string("00");
  const std::string pessoa = sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99";
  const std::string mensagem = ATitulo.Mensagem().Count() > 0 ? ATitulo.Mensagem()[0] : std::string();
  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoBrancos(2, 16), CampoFixo(18, AgenciaECodigo400()), CampoBrancos(31, 7),
       CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, nosso_numero),
       CampoTexto(71, 2, CalculaDigitosChaveASBACE(ATitulo.NossoNumero())), CampoTexto(73, 32, mensagem),
       CampoBrancos(105, 3), CampoFixo(108, CaracTituloBanrisul(ATitulo.CaracTitulo)),
       CampoFixo(109, OcorrenciaRemessaBanrisul(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_banrisul(ATitulo.Vencimento())),
       CampoFixo(127, NumeroNoCampo(EmCentavosPar(ATitulo.ValorDocumento()), 13, kBanrisul, "ValorDocumento")),
       CampoFixo(140, "041"), CampoBrancos(143, 5),
       CampoFixo(148, EmissaoBanrisul(Boleto().Cedente().ResponEmissao)),
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, ddmmyy_banrisul(ATitulo.DataDocumento)),
       CampoTexto(157, 2, CompletarAEsquerda(rtl::Trim(ATitulo.Instrucao1), 2, U' ')),
       CampoTexto(159, 2, CompletarAEsquerda(rtl::Trim(ATitulo.Instrucao2), 2, U' ')),
       CampoTexto(161, 1, rtl::Trim(ATitulo.CodigoMora())),
       CampoFixo(162, ATitulo.ValorMoraJuros > 0
                          ? NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 12, kBanrisul, "ValorMoraJuros")
                          : std::string(12, ' ')),
       CampoFixo(174, ATitulo.DataDesconto > 0 ? ddmmyy_banrisul(ATitulo.DataDesconto) : std::string(6, ' ')),
       CampoFixo(180, CentavosOuBrancos(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, CentavosOuBrancos(ATitulo.ValorIOF, 13, "ValorIOF")),
       CampoFixo(206, CentavosOuBrancos(ATitulo.ValorAbatimento, 13, "ValorAbatimento")), CampoFixo(219, pessoa),
       CampoNumero(221, 14, foundation::AlfanumericoMaiusculo(sacado.CNPJCPF), "CNPJCPF"), CampoTexto(235, 35, sacado.NomeSacado),
       CampoBrancos(270, 5),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento), CampoBrancos(315, 7),
       CampoFixo(322, ATitulo.PercentualMulta > 0
                          ? NumeroNoCampo(MultaEmPercentual(ATitulo, 1, "322 a 324"), 3, kBanrisul,
                                          "PercentualMulta")
                          : std::string(3, ' ')),
       CampoFixo(325, dias_juros), CampoFixo(327, CompletarADireita(foundation::FiltrarDigitos(sacado.CEP), 8, U'0')),
       CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF), CampoBrancos(352, 18),
       CampoFixo(370, dias_instrucao), CampoBrancos(372, 23), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
  fTotalTitulosRemessa += ATitulo.ValorDocumento();
}

void TOrvoBanrisul::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 26),
       CampoFixo(28, NumeroNoCampo(EmCentavosPar(fTotalTitulosRemessa), 13, kBanrisul, "total dos títulos")),
       CampoBrancos(41, 354), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
}

void TOrvoBanrisul::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw foundation::EOrvoException("\"" + boleto.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " +
                                     rtl::Utf8UpperCase(fpNome));
  ExigirLarguraLinha(header, 0, 400);
  fpTamanhoMaximoNossoNum = 10;  // 10-digit nosso números are read from here on
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  std::string agencia = rtl::Trim(Copiar(header, 27, 4));
  std::string conta = rtl::Trim(Copiar(header, 31, 9));
  if (foundation::FiltrarDigitos(agencia + conta).size() == 12) {
    agencia = CompletarAEsquerda(rtl::Trim(Copiar(header, 27, 3)), 4, U'0');
    conta = rtl::Trim(Copiar(header, 30, 9));
  }
  boleto.NumeroArquivo = InteiroRetorno(header, 386, 9, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  if (!boleto.LeCedenteRetorno && (agencia != foundation::FiltrarDigitos(cedente.Agencia()) ||
                                   conta != foundation::FiltrarDigitos(cedente.CodigoCedente)))
    throw foundation::EOrvoException("Agência\\Conta do arquivo inválido");
  cedente.Nome = nome;
  cedente.SetAgencia(agencia);
  cedente.SetConta(conta);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 10)));
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (InteiroRetorno(linha, 147, 6, 0) != 0) t.SetVencimento(DataRetorno(linha, 147, 6));
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    // "AB" is the title in transit (credit to come): the code the tables keep as 999.
    const std::string ocorrencia = Copiar(linha, 109, 2);
    const int codigo = ocorrencia == "AB" ? 999 : InteiroRetorno(linha, 109, 2, 0);
    t.OcorrenciaOriginal().Tipo = fpAOwner.CodOcorrenciaToTipo(codigo);
    if (codigo == 3 || codigo == 16 || codigo == 18) {
      for (int pos = 383; pos <= 391; pos += 2) {
        const std::string motivo = Copiar(linha, pos, 2);
        if (motivo == "  ") continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, rtl::Trim(motivo)));
      }
    }
  }
}

namespace {

std::string ddmmyyyy_banrisul(TDateTime data) { return data > 0 ? rtl::FormatDateTime("ddmmyyyy", data) : "00000000"; }

std::string InscricaoBanrisul240(TOrvoPessoaCedente pessoa) {
  return pessoa == TOrvoPessoaCedente::pFisica ? "1" : "2";
}

std::string MovimentoBanrisul240(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "18";
    case toRemessaCancelarInstrucaoProtesto: return "19";
    case toRemessaOutrasOcorrencias: return "31";
    case toRemessaAlterarJurosMora: return "12";
    case toRemessaAlterarMulta: return "14";
    default: return "01";
  }
}

std::string EspecieBanrisul240(const std::string& especie) {
  static constexpr std::pair<const char*, const char*> kEspecies[] = {
      {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"LC", "07"},
      {"NP", "12"}, {"PC", "22"},  {"CC", "31"}, {"BDP", "32"}, {"OUTROS", "99"}};
  const std::string sigla = rtl::Trim(especie);
  for (const auto& [nome, codigo] : kEspecies)
    if (sigla == nome) return codigo;
  return "02";
}

// A whole-cents amount as the (#) fields carry it: the cents digits, zero-filled.
std::string CentavosBanrisul(int64_t centavos, int largura, std::string_view campo) {
  return NumeroNoCampo(centavos, largura, kBanrisul, campo);
}

int64_t MeioParaCima(double valor) { return static_cast<int64_t>(std::floor(valor + 0.5 + 1e-9)); }

}  // namespace

std::string TOrvoBanrisul::GerarRegistroHeader240(int NumeroRemessa) {
  fQtdTitulos240 = 0;
  FiQtdSegmentoR = 0;
  FiQtdSegmentoY = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const bool novo = fpLayoutVersaoArquivo >= 103;
  const std::string inscricao = InscricaoBanrisul240(cedente.TipoInscricao);
  const std::string documento = foundation::AlfanumericoMaiusculo(cedente.CNPJCPF());
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "04100000"), CampoBrancos(9, 9), CampoFixo(18, inscricao), CampoNumero(19, 14, documento, "CNPJCPF"),
       CampoNumero(33, 13, foundation::FiltrarDigitos(cedente.Convenio), "Convenio"), CampoBrancos(46, 7), CampoFixo(53, "0"),
       CampoNumero(54, 4, foundation::FiltrarDigitos(cedente.Agencia()), "Agencia"),
       CampoTexto(58, 1, CompletarAEsquerda(cedente.AgenciaDigito, 1, U' ')),
       CampoNumero(59, 12, foundation::FiltrarDigitos(cedente.Conta()), "Conta"),
       CampoTexto(71, 1, CompletarAEsquerda(cedente.ContaDigito, 1, U' ')), CampoBrancos(72, 1),
       CampoTexto(73, 30, cedente.Nome), CampoTexto(103, 30, rtl::Utf8UpperCase(fpNome)), CampoBrancos(133, 10),
       CampoFixo(143, "1"), CampoFixo(144, rtl::FormatDateTime("ddmmyyyyhhnnss", agora)),
       CampoNumero(158, 6, NumeroRemessa, "NumeroRemessa"), CampoNumero(164, 3, fpLayoutVersaoArquivo, "versão do layout"),
       CampoFixo(167, "00000"), CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "04100011R01"), CampoTexto(12, 2, novo ? "" : "00"),
       CampoNumero(14, 3, fpLayoutVersaoLote, "versão do layout"), CampoBrancos(17, 1), CampoFixo(18, inscricao),
       CampoNumero(19, 15, documento, "CNPJCPF"),
       CampoTexto(34, 13, novo ? foundation::AlfanumericoMaiusculo(cedente.Convenio)
                               : foundation::FiltrarDigitos(cedente.Convenio)),
       CampoBrancos(47, 7), CampoNumero(54, 5, foundation::FiltrarDigitos(cedente.Agencia()), "Agencia"),
       CampoTexto(59, 1, CompletarAEsquerda(cedente.AgenciaDigito, 1, U' ')),
       CampoNumero(60, 12, foundation::FiltrarDigitos(cedente.Conta()), "Conta"),
       CampoTexto(72, 1, CompletarAEsquerda(cedente.ContaDigito, 1, U' ')), CampoBrancos(73, 1),
       CampoTexto(74, 30, novo ? cedente.Nome : CompletarAEsquerda(cedente.Nome, 30, U' ')), CampoBrancos(104, 80),
       CampoNumero(184, 8, NumeroRemessa, "NumeroRemessa"), CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)),
       CampoTexto(200, 8, novo ? "" : "00000000"), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBanrisul::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const bool novo = fpLayoutVersaoArquivo >= 103;
  // The write-off code: "1" with a write-off date after the due date when none was given.
  if (rtl::Trim(ATitulo.Instrucao2).empty()) {
    ATitulo.Instrucao2 = DepoisDoVencimento(ATitulo, ATitulo.DataBaixa) ? "1" : " ";
  } else {
    const std::string codigo = rtl::Trim(ATitulo.Instrucao2);
    if (codigo != "0" && codigo != "1" && codigo != "2")
      throw foundation::EOrvoException("Código de Baixa/Devolução informado incorretamente!");
  }
  std::string carteira = "1", contrato;
  switch (ATitulo.CaracTitulo) {
    case tcSimples: contrato = "805076"; break;
    case tcVinculada: carteira = "2"; break;
    case tcCaucionada: carteira = "3"; break;
    case tcDescontada: carteira = "4"; contrato = "603015"; break;
    default: break;
  }
  const std::string distribuicao = !cedente.PIX().Chave.empty()                         ? "P"
                                   : cedente.IdentDistribuicao == tbClienteDistribui ? "2"
                                                                                      : "1";
  std::string juros;
  if (!novo) {
    juros = ATitulo.DataMoraJuros > 0
                ? "1" + ddmmyyyy_banrisul(ATitulo.DataMoraJuros) +
                      CentavosBanrisul(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros")
                : std::string(24, '0');
  } else if (ATitulo.CaracTitulo == tcDescontada) {
    juros = "3" + std::string(23, '0');
  } else {
    const int codigo = InteiroOuZero(ATitulo.CodigoMora()) == 1 ? 1 : InteiroOuZero(ATitulo.CodigoMora()) == 2 ? 2 : 3;
    if (ATitulo.ValorMoraJuros > 0 && codigo != 3) {
      if (codigo == 2 && ATitulo.ValorMoraJuros > 99.99)
        throw foundation::EOrvoException("Percentual ValorMoraJuros não pode ser maior que 99,99% !");
      juros = std::to_string(codigo) + ddmmyyyy_banrisul(ATitulo.DataMoraJuros) +
              CentavosBanrisul(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros");
    } else {
      juros = "3" + std::string(23, '0');
    }
  }
  std::string protesto = "000";
  if (ATitulo.DataProtesto() > 0) {
    const int64_t dias = DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento());
    const std::string texto = NumeroNoCampo(dias < 0 ? -dias : dias, 2, kBanrisul, "DiasDeProtesto");
    protesto = (texto == "00" ? "0" : "1") + texto;
  }
  if (novo && ATitulo.CodigoNegativacao == cnNaoProtestar) protesto = "300";
  const bool desconto = ATitulo.ValorDesconto > Currency();
  const std::string baixa =
      ATitulo.DataBaixa > 0
          ? NumeroNoCampo(std::abs(DiaCivil(ATitulo.DataBaixa) - DiaCivil(ATitulo.Vencimento())), 3, kBanrisul, "DataBaixa")
          : std::string(3, ' ');
  const std::string movimento = MovimentoBanrisul240(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string agencia = foundation::FiltrarDigitos(cedente.Agencia());
  const std::string conta = foundation::FiltrarDigitos(cedente.Conta());
  const auto inicio = [&](const char* segmento) {
    return std::vector<TCampoCnab>{CampoFixo(1, "04100013*****"), CampoFixo(14, segmento), CampoBrancos(15, 1),
                                   CampoFixo(16, movimento)};
  };
  const auto com = [](std::vector<TCampoCnab> campos, std::initializer_list<TCampoCnab> resto) {
    campos.insert(campos.end(), resto);
    return MontarRegistroCnab(campos, 240);
  };
  std::string texto = com(
      inicio("P"),
      {CampoNumero(18, 5, agencia, "Agencia"), CampoTexto(23, 1, CompletarAEsquerda(cedente.AgenciaDigito, 1, U' ')),
       CampoNumero(24, 12, conta, "Conta"), CampoTexto(36, 1, CompletarAEsquerda(cedente.ContaDigito, 1, U' ')),
       CampoBrancos(37, 1), CampoNumero(38, 10, foundation::FiltrarDigitos(MontarCampoNossoNumero(ATitulo)), "NossoNumero"),
       CampoBrancos(48, 10), CampoFixo(58, carteira), CampoFixo(59, "1"), CampoFixo(60, novo ? "1" : "0"),
       CampoFixo(61, cedente.ResponEmissao == tbCliEmite ? "2" : "1"), CampoFixo(62, novo ? distribuicao : "0"),
       CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, ddmmyyyy_banrisul(ATitulo.Vencimento())),
       CampoFixo(86, CentavosBanrisul(EmCentavosPar(ATitulo.ValorDocumento()), 15, "ValorDocumento")),
       CampoFixo(101, "000000"), CampoFixo(107, EspecieBanrisul240(ATitulo.EspecieDoc)),
       CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(110, ddmmyyyy_banrisul(ATitulo.DataProcessamento)),
       CampoFixo(118, juros), CampoFixo(142, !desconto ? "0" : ATitulo.DataDesconto > 0 ? "1" : "3"),
       CampoFixo(143, desconto ? ddmmyyyy_banrisul(ATitulo.DataDesconto) : "00000000"),
       CampoFixo(151, CentavosBanrisul(desconto ? EmCentavosPar(ATitulo.ValorDesconto) : 0, 15, "ValorDesconto")),
       CampoFixo(166, CentavosBanrisul(EmCentavosPar(ATitulo.ValorIOF), 15, "ValorIOF")),
       CampoFixo(181, CentavosBanrisul(EmCentavosPar(ATitulo.ValorAbatimento), 15, "ValorAbatimento")),
       CampoTexto(196, 25, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero),
       CampoFixo(221, protesto), CampoTexto(224, 1, rtl::Trim(ATitulo.Instrucao2)), CampoFixo(225, baixa),
       CampoFixo(228, "09"), CampoNumero(230, 10, novo ? contrato : std::string("0"), "Contrato"),
       CampoTexto(240, 1, novo ? "1" : "")});
  texto += "\r\n" + com(inicio("Q"),
                        {CampoFixo(18, sacado.Pessoa == pFisica ? "1" : sacado.Pessoa == pJuridica ? "2" : "9"),
                         CampoNumero(19, 15, foundation::AlfanumericoMaiusculo(sacado.CNPJCPF), "CNPJCPF"),
                         CampoTexto(34, 40, sacado.NomeSacado),
                         CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
                         CampoTexto(114, 15, sacado.Bairro),
                         CampoFixo(129, CompletarADireita(foundation::FiltrarDigitos(sacado.CEP), 8, U'0')),
                         CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF),
                         CampoFixo(154, std::string(16, '0')), CampoBrancos(170, 40), CampoFixo(210, "000"),
                         CampoBrancos(213, 28)});
  int segmentos_r = 0, segmentos_y = 0;
  if (ATitulo.PercentualMulta > 0) {
    const std::string multa =
        ATitulo.MultaValorFixo ? std::to_string(MeioParaCima(ATitulo.PercentualMulta * 100))
                               : std::to_string(MeioParaCima(ATitulo.PercentualMulta * 10)) + "0";
    const std::string fim = novo ? std::string(20, ' ') + std::string(16, '0') + " " + std::string(12, '0') + "  0" +
                                       std::string(9, ' ')
                                 : std::string(28, '0') + std::string(33, ' ');
    texto += "\r\n" + com(inicio("R"), {CampoFixo(18, std::string(48, '0')),
                                        CampoFixo(66, ATitulo.MultaValorFixo ? "1" : "2"),
                                        CampoFixo(67, ddmmyyyy_banrisul(ATitulo.DataMulta)),
                                        CampoFixo(75, NumeroNoCampo(InteiroOuZero(multa), 15, kBanrisul, "PercentualMulta")),
                                        CampoBrancos(90, 90), CampoFixo(180, fim)});
    ++segmentos_r;
  }
  if (!cedente.PIX().Chave.empty()) {
    texto += "\r\n" + com(inicio("Y"), {CampoFixo(18, "04"), CampoBrancos(20, 61), CampoFixo(81, "5"),
                                        CampoBrancos(82, 159)});
    ++segmentos_y;
  }
  TOrvoListadeNFes& nfes = ATitulo.ListaDadosNFe();
  if (novo && nfes.Count() > 0 && (*nfes.GetObject(0)).ValorNFe > Currency()) {
    const auto nfe = [](const TOrvoDadosNFe& n) {
      return CompletarADireita(n.NumNFe, 15, U' ') + NumeroNoCampo(EmCentavosPar(n.ValorNFe), 15, kBanrisul, "ValorNFe") +
             ddmmyyyy_banrisul(n.EmissaoNFe) + CompletarADireita(n.ChaveNFe, 44, U' ');
    };
    const std::string segunda = nfes.Count() > 1 ? nfe((*nfes.GetObject(1))) : std::string(15, ' ') + std::string(67, '0');
    texto += "\r\n" + com(inicio("Y"), {CampoFixo(18, "52"), CampoFixo(20, nfe((*nfes.GetObject(0)))), CampoFixo(102, segunda),
                                        CampoBrancos(184, 57)});
    ++segmentos_y;
  }
  FiQtdSegmentoR += segmentos_r;
  FiQtdSegmentoY += segmentos_y;
  ++fQtdTitulos240;
  return texto;
}

std::string TOrvoBanrisul::GerarRegistroTrailler240(rtl::TStringList& ARemessa) {
  Currency total;
  int numero = 0;
  for (int i = 0; i < ARemessa.Count(); ++i) {
    std::string item = ARemessa[i];
    std::size_t inicio = 0;
    while (inicio < item.size()) {
      const std::size_t fim_linha = std::min(item.find("\r\n", inicio), item.size());
      if (Copiar(item.substr(inicio, fim_linha - inicio), 14, 1) == "P")
        total += ValorRetorno(item.substr(inicio, fim_linha - inicio), 86, 15);
      inicio = fim_linha + 2;
    }
    for (std::size_t p = item.find("*****"); p != std::string::npos; p = item.find("*****", p + 5))
      item.replace(p, 5, NumeroNoCampo(++numero, 5, "sequencial do registro"));
    ARemessa.SetStrings(i, item);
  }
  const int registros = 2 * (fQtdTitulos240 + 1) + FiQtdSegmentoR + FiQtdSegmentoY;
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "04100015"), CampoBrancos(9, 9), CampoFixo(18, NumeroNoCampo(registros, 6, "quantidade de registros")),
       CampoFixo(24, NumeroNoCampo(fQtdTitulos240, 6, "quantidade de registros")), CampoFixo(30, NumeroNoCampo(EmCentavosPar(total), 17, kBanrisul, "total")),
       CampoFixo(47, fpLayoutVersaoLote > 59 ? std::string(69, '0') + std::string(125, ' ')
                                             : std::string(77, '0') + std::string(117, ' '))},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "04199999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(registros + 2, 6, "quantidade de registros")), CampoFixo(30, "000000"), CampoBrancos(36, 205)},
      240);
  fQtdTitulos240 = 0;
  FiQtdSegmentoR = 0;
  FiQtdSegmentoY = 0;
  return lote + "\r\n" + arquivo;
}

void TOrvoBanrisul::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 1) != fpNumero)
    throw foundation::EOrvoException("\"" + boleto.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " +
                                     rtl::Utf8UpperCase(fpNome));
  const std::string falha = "Não foi possível realizar a leitura do arquivo de retorno \"" + boleto.NomeArqRetorno +
                            "\" do(a) " + rtl::Utf8UpperCase(fpNome);
  const std::string& lote = ARetorno[1];
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string convenio = rtl::Trim(Copiar(lote, 34, 13));
  const std::string agencia = rtl::Trim(Copiar(lote, 54, 5));
  const std::string digito_agencia = rtl::Trim(Copiar(lote, 59, 1));
  const std::string conta = rtl::Trim(Copiar(lote, 60, 12));
  const std::string digito_conta = rtl::Trim(Copiar(lote, 72, 1));
  const std::string inscricao = foundation::AlfanumericoMaiusculo(Copiar(lote, 20, 14));
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.DataCreditoLanc = DataRetorno(lote, 200, 8);
  std::string primeira_falha;
  try {
    ValidarDadosRetorno(agencia, conta, inscricao, false);
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, lote, inscricao);
    cedente.TipoInscricao = InteiroRetorno(header, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica
                                                                  : TOrvoPessoaCedente::pJuridica;
    cedente.Convenio = convenio;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = digito_agencia;
    cedente.SetConta(conta);
    cedente.ContaDigito = digito_conta;
    boleto.ListadeBoletos().Clear();
  } catch (const EOrvoCampoRetorno&) {
    throw;  // named by its line where the file is read
  } catch (const std::exception& e) {
    throw foundation::EOrvoException(falha + ": " + e.what());
  }
  for (int i = 2; i < ARetorno.Count() - 3; ++i) {
    const std::string& t_linha = ARetorno[i];
    if (Copiar(t_linha, 14, 1) != "T") continue;
    // Its segment U is the next line, blank lines aside; a title without it refuses the whole file
    // once it is read, as every CNAB 240 return does.
    const int u = LinhaSeguinteRetorno(ARetorno, i);
    if (u >= ARetorno.Count() || Copiar(ARetorno[u], 8, 1) != "3" || Copiar(ARetorno[u], 14, 1) != "U") continue;
    const std::string& u_linha = ARetorno[u];
    const int y = LinhaSeguinteRetorno(ARetorno, u);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    try {
      const std::string pessoa = Copiar(t_linha, 133, 1);
      t.Sacado().Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
      t.Sacado().CNPJCPF = t.Sacado().Pessoa == pFisica   ? Copiar(t_linha, 138, 11)
                           : t.Sacado().Pessoa == pJuridica ? Copiar(t_linha, 135, 14)
                                                            : Copiar(t_linha, 134, 15);
      t.Sacado().NomeSacado = rtl::Trim(Copiar(t_linha, 149, 40));
      t.NumeroDocumento = rtl::Trim(Copiar(t_linha, 59, 15));
      const std::string seu = Copiar(t_linha, 106, 25);
      t.SeuNumero = rtl::Trim(seu).empty() ? t.NumeroDocumento : seu;
      t.SetCarteira(Copiar(t_linha, 58, 1));
      t.SetNossoNumero(NossoNumeroRetorno(t_linha, rtl::Trim(Copiar(t_linha, 38, fpAOwner.TamanhoMaximoNossoNum()))));
      t.SetVencimento(DataRetorno(t_linha, 74, 8));
      t.SetValorDocumento(ValorRetorno(t_linha, 82, 15));
      t.ValorDespesaCobranca = ValorRetorno(t_linha, 199, 15);
      LerValoresSegmentoU(u_linha, t);
      t.ValorPago = ValorRetorno(u_linha, 78, 15);
      t.ValorRecebido = ValorRetorno(u_linha, 93, 15);
      t.DataOcorrencia = DataRetorno(u_linha, 138, 8);
      t.DataCredito = DataRetorno(u_linha, 146, 8);
      const std::string ocorrencia = Copiar(t_linha, 16, 2);
      t.OcorrenciaOriginal().Tipo =
          fpAOwner.CodOcorrenciaToTipo(ocorrencia == "AB" ? 999 : InteiroRetorno(t_linha, 16, 2, 0));
      for (int pos = 214; pos <= 222; pos += 2) {
        const std::string motivo = Copiar(t_linha, pos, 2);
        if (motivo == "  " || motivo.empty()) continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, rtl::Trim(motivo)));
      }
      if (y < ARetorno.Count() && Copiar(ARetorno[y], 14, 1) == "Y") {
        const std::string& y_linha = ARetorno[y];
        const std::string url = rtl::Trim(Copiar(y_linha, 82, 77));
        const std::string txid = rtl::Trim(Copiar(y_linha, 159, 35));
        if (!url.empty()) {
          if (txid.empty()) throw foundation::EOrvoException("URL e TXID é obrigatório!");
          PreencherPIXDinamicoRetorno(cedente, t, url, txid);
        }
      }
    } catch (const EOrvoCampoRetorno&) {
      throw;  // named by its line where the file is read
    } catch (const std::exception& e) {
      // The title's own failure, with its cause and line: the file is not read, and why is said.
      throw foundation::EOrvoException(falha + ": Linha " + std::to_string(i + 1) + " do arquivo de retorno: " + e.what());
    }
  }
}

}  // namespace orvo::boleto
