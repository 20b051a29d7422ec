// boleto/bancos/banco_banrisul.cpp — Banrisul: barcode with the ASBACE key, printed fields, CNAB
// 400 records and the CNAB 400 return.
#include "boleto/bancos/banco_banrisul.h"

#include <string>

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

std::string ddmmyy(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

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
  fpNumero = 41;
  fpDigito = 8;
  fpNome = "Banrisul";
  fpTamanhoMaximoNossoNum = 8;
  fpTamanhoAgencia = 4;
  fpTamanhoConta = 12;
  fpTamanhoCarteira = 1;
  fpLayoutVersaoArquivo = 40;
  fpLayoutVersaoLote = 20;
  fpCodigosMoraAceitos = "0123";
  fpOrientacoesBanco->Clear();
  fpOrientacoesBanco->Add("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200");
}

void TOrvoBanrisul::EhObrigatorioAgenciaDV() {}

std::string TOrvoBanrisul::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string produto = cedente.ResponEmissao == tbCliEmite ? "2" : "1";
  const std::string& codigo_cedente = cedente.CodigoCedente;
  const std::string fonte = fpLayoutVersaoArquivo >= 103 && rtl::Utf8Length(codigo_cedente) == 13
                                ? rtl::Utf8Copy(codigo_cedente, 5, 9)
                                : codigo_cedente;
  const std::string chave = produto + "1" + CompletarAEsquerda(rtl::Utf8Copy(rtl::Trim(cedente.Agencia()), 1, 4), 4, U'0') +
                            CompletarAEsquerda(foundation::FiltrarDigitos(fonte), 7, U'0') +
                            CompletarAEsquerda(ATitulo.NossoNumero(), 8, U'0') + "40";
  const std::string livre = chave + CalculaDigitosChaveASBACE(chave);
  const std::string codigo = InteiroComZeros(fpNumero, 3) + "9" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                             InteiroComZeros(EmCentavosPar(ATitulo.ValorDocumento()), 10) + livre;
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
       CampoFixo(95, ddmmyy(data)), CampoBrancos(101, 294), CampoFixo(395, "000001")},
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
  const std::string dias_instrucao = protesto ? DiasAposVencimento(ATitulo, ATitulo.DataProtesto(), "DataProtesto")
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
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy(ATitulo.Vencimento())),
       CampoFixo(127, NumeroNoCampo(EmCentavosPar(ATitulo.ValorDocumento()), 13, kBanrisul, "ValorDocumento")),
       CampoFixo(140, "041"), CampoBrancos(143, 5),
       CampoFixo(148, EmissaoBanrisul(Boleto().Cedente().ResponEmissao)),
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, ddmmyy(ATitulo.DataDocumento)),
       CampoTexto(157, 2, CompletarAEsquerda(rtl::Trim(ATitulo.Instrucao1), 2, U' ')),
       CampoTexto(159, 2, CompletarAEsquerda(rtl::Trim(ATitulo.Instrucao2), 2, U' ')),
       CampoTexto(161, 1, rtl::Trim(ATitulo.CodigoMora())),
       CampoFixo(162, ATitulo.ValorMoraJuros > 0
                          ? NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 12, kBanrisul, "ValorMoraJuros")
                          : std::string(12, ' ')),
       CampoFixo(174, ATitulo.DataDesconto > 0 ? ddmmyy(ATitulo.DataDesconto) : std::string(6, ' ')),
       CampoFixo(180, CentavosOuBrancos(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, CentavosOuBrancos(ATitulo.ValorIOF, 13, "ValorIOF")),
       CampoFixo(206, CentavosOuBrancos(ATitulo.ValorAbatimento, 13, "ValorAbatimento")), CampoFixo(219, pessoa),
       CampoNumero(221, 14, foundation::AlfanumericoMaiusculo(sacado.CNPJCPF)), CampoTexto(235, 35, sacado.NomeSacado),
       CampoBrancos(270, 5),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento), CampoBrancos(315, 7),
       CampoFixo(322, ATitulo.PercentualMulta > 0
                          ? NumeroNoCampo(CentesimosArredondados(ATitulo.PercentualMulta / 10.0), 3, kBanrisul,
                                          "PercentualMulta")
                          : std::string(3, ' ')),
       CampoFixo(325, dias_juros), CampoFixo(327, CompletarADireita(foundation::FiltrarDigitos(sacado.CEP), 8, U'0')),
       CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF), CampoBrancos(352, 18),
       CampoFixo(370, dias_instrucao), CampoBrancos(372, 23), CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
  fTotalTitulosRemessa += ATitulo.ValorDocumento();
}

void TOrvoBanrisul::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 26),
       CampoFixo(28, NumeroNoCampo(EmCentavosPar(fTotalTitulosRemessa), 13, kBanrisul, "total dos títulos")),
       CampoBrancos(41, 354), CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))},
      400));
}

std::string TOrvoBanrisul::GerarRegistroHeader240(int) { throw EOrvoBoleto("CNAB 240 não implementado."); }

std::string TOrvoBanrisul::GerarRegistroTransacao240(TOrvoTitulo&) { throw EOrvoBoleto("CNAB 240 não implementado."); }

void TOrvoBanrisul::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (InteiroRetorno(header, 77, 3, -1) != fpNumero)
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
    t.SetNossoNumero(Copiar(linha, 63, 10));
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

}  // namespace orvo::boleto
