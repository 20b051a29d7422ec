// boleto/bancos/banco_credisis.cpp — CrediSIS: nosso número, barcode, CNAB 400 and CNAB 240
// remittances and returns.
#include "boleto/bancos/banco_credisis.h"

#include <string_view>
#include <utility>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kCredisis = "CrediSIS";

std::string ddmmyy_credisis(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }
std::string ddmmyyyy_credisis(TDateTime data) { return rtl::FormatDateTime("ddmmyyyy", data); }

// The digits of an agency, account or nosso número without their leading zeros, zero-filled to
// `largura`: a number that does not fit is refused naming the field, never cut.
std::string digitos_credisis(std::string_view texto, int largura, const std::string& campo) {
  std::string digitos = foundation::RemoverZerosIniciais(FiltrarDigitos(texto));
  if (digitos == "0") digitos.clear();
  return DigitosNoCampo(digitos, largura, kCredisis, campo);
}

// A field of one character (a digit of agency or account), blank-filled.
TCampoCnab um_caractere_credisis(int posicao, const std::string& valor, const std::string& campo) {
  if (valor.size() > 1) throw EOrvoBoleto(std::string(kCredisis) + ": " + campo + " (" + valor + ") não cabe em 1 posição");
  return CampoTexto(posicao, 1, valor);
}

// The account's digit as the CNAB 240 records carry it: "0" when there is none.
std::string digito_conta_240_credisis(const std::string& valor) {
  if (valor.size() > 1) throw EOrvoBoleto(std::string(kCredisis) + ": ContaDigito (" + valor + ") não cabe em 1 posição");
  return valor.empty() ? std::string("0") : valor;
}

// The document kind code of a layout (code 21 is "ME" in CNAB 400, "NE" in CNAB 240); any other kind
// is written as it is.
std::string especie_credisis(const std::string& especie, bool cnab240) {
  constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"NF", "23"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return std::string(codigo);
  return especie == (cnab240 ? "NE" : "ME") ? std::string("21") : especie;
}

}  // namespace

TOrvoBancoCredisis::TOrvoBancoCredisis(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobCrediSIS).Valores);
  fpCodigosMoraAceitos = "123";
}

bool TOrvoBancoCredisis::ConvenioLongo() const { return rtl::Trim(Boleto().Cedente().Convenio).size() >= 7; }

std::string TOrvoBancoCredisis::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->Documento = ATitulo.NossoNumero();
  fpModulo->Calcular();
  const int resto = fpModulo->ModuloFinal();
  if (resto == 0) return "1";
  return resto == 1 ? std::string("0") : std::to_string(11 - resto);
}

std::string TOrvoBancoCredisis::MontarNossoNumeroConvenio(TOrvoTitulo& ATitulo) {
  const std::string convenio = Boleto().Cedente().Convenio;
  const std::string nosso_numero = ATitulo.NossoNumero();
  const std::string carteira = ATitulo.Carteira();
  if ((carteira == "16" || carteira == "18") && convenio.size() == 6 &&
      CalcularTamMaximoNossoNumero(carteira, nosso_numero, "") == 17)
    return CompletarAEsquerda(nosso_numero, 17, U'0');
  if (convenio.size() <= 4) return CompletarAEsquerda(convenio, 4, U'0') + CompletarAEsquerda(nosso_numero, 7, U'0');
  if (convenio.size() <= 6) return CompletarAEsquerda(convenio, 6, U'0') + CompletarAEsquerda(nosso_numero, 5, U'0');
  if (convenio.size() == 7)
    return convenio + (nosso_numero.size() > 10 ? nosso_numero.substr(nosso_numero.size() - 10) : nosso_numero);
  return nosso_numero;
}

std::string TOrvoBancoCredisis::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  if (FiltrarDigitos(ATitulo.NossoNumero()).empty())
    throw EOrvoBoleto(std::string(kCredisis) + ": NossoNumero sem dígitos" + titulo);
  return InteiroComZeros(fpNumero, 3) + CalcularDigitoVerificador(ATitulo) +
         DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, kCredisis, "Agencia") +
         DigitosNoCampo(FiltrarDigitos(cedente.Convenio), 6, kCredisis, "Convenio") +
         digitos_credisis(ATitulo.NossoNumero(), 6, "NossoNumero" + titulo);
}

std::string TOrvoBancoCredisis::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  return "00000" + MontarCampoNossoNumero(ATitulo);
}

std::string TOrvoBancoCredisis::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  int32_t conta = 0;
  if (!rtl::TryStrToInt(rtl::Trim(cedente.Conta()), conta)) conta = 0;
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + std::to_string(conta) + "-" + cedente.ContaDigito;
}

std::string TOrvoBancoCredisis::MontarCampoCarteira(TOrvoTitulo& ATitulo) {
  const std::string& modalidade = Boleto().Cedente().Modalidade;
  return modalidade.empty() ? ATitulo.Carteira() : ATitulo.Carteira() + "/" + modalidade;
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TOrvoBancoCredisis::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const bool longo = ConvenioLongo();
  const std::string convenio = rtl::Trim(cedente.Convenio);
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, digitos_credisis(cedente.Agencia(), 4, "Agencia")),
       um_caractere_credisis(31, cedente.AgenciaDigito, "AgenciaDigito"),
       CampoFixo(32, digitos_credisis(cedente.Conta(), 8, "Conta")),
       um_caractere_credisis(40, cedente.ContaDigito, "ContaDigito"),
       CampoFixo(41, longo ? std::string("000000") : DigitosNoCampo(convenio, 6, kCredisis, "Convenio")),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, "097CENTRALCRED"),
       CampoFixo(95, ddmmyy_credisis(data)), CampoFixo(101, NumeroNoCampo(NumeroRemessa, 7, kCredisis, "NumeroRemessa")),
       CampoBrancos(108, 22),
       longo ? CampoFixo(130, DigitosNoCampo(convenio, 7, kCredisis, "Convenio")) : CampoBrancos(130, 7),
       CampoBrancos(137, 258), CampoFixo(395, "000001")},
      400)));
}

// Zeros (and no digit) where the bank numbers the title: carteiras 11, 31 and 51, and 12, 15 and
// 17 unless the beneficiary issues the slip.
std::string TOrvoBancoCredisis::CampoNossoNumero400(TOrvoTitulo& ATitulo, bool ALongo) {
  const std::string titulo = DoTitulo(ATitulo);
  int32_t carteira = 0;
  if (!rtl::TryStrToInt(rtl::Trim(ATitulo.Carteira()), carteira))
    throw EOrvoBoleto(std::string(kCredisis) + ": Carteira \"" + ATitulo.Carteira() + "\" não é um número" + titulo);
  const bool banco_numera = carteira == 11 || carteira == 31 || carteira == 51 ||
                            ((carteira == 12 || carteira == 15 || carteira == 17) &&
                             Boleto().Cedente().ResponEmissao != tbCliEmite);
  if (ALongo)
    return banco_numera ? std::string(17, '0')
                        : DigitosNoCampo(MontarNossoNumeroConvenio(ATitulo), 17, kCredisis, "NossoNumero" + titulo);
  if (banco_numera) return std::string(11, '0') + " ";
  const std::string nosso_numero = MontarNossoNumeroConvenio(ATitulo);
  if (nosso_numero.size() > 11)
    throw EOrvoBoleto(std::string(kCredisis) + ": NossoNumero (" + nosso_numero + ") não cabe em 11 posições" + titulo);
  return std::string(11 - nosso_numero.size(), ' ') + nosso_numero + CalcularDigitoVerificador(ATitulo);
}

void TOrvoBancoCredisis::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kCredisis, campo + titulo);
  };
  const bool longo = ConvenioLongo();
  const std::string nosso_numero = CampoNossoNumero400(ATitulo, longo);
  const std::string convenio = rtl::Trim(cedente.Convenio);

  const std::string carteira = rtl::Trim(ATitulo.Carteira());
  std::string tipo_titulo(5, ' ');
  if (carteira == "11" || carteira == "17") {
    if (cedente.CaracTitulo == tcVinculada) tipo_titulo = "02VIN";
    else if (cedente.CaracTitulo == tcDescontada) tipo_titulo = "04DSC";
    else if (cedente.CaracTitulo == tcVendor) tipo_titulo = "08VDR";
  }
  std::string especie = especie_credisis(ATitulo.EspecieDoc, false);
  if (especie.size() < 2) especie = DigitosNoCampo(especie, 2, "EspecieDoc");

  // The instruction that goes with a protest: 03 to 05 for that many days, 06 with the days
  // written apart; without a protest, 07. An instruction of the title that contradicts the protest
  // date has no place in the record and is refused.
  const std::string instrucao1 = rtl::Trim(ATitulo.Instrucao1);
  const std::string instrucao2 = DigitosNoCampo(rtl::Trim(ATitulo.Instrucao2), 2, kCredisis, "Instrucao2" + titulo);
  std::string instrucoes, dias_protesto = "  ";
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento) {
    const int64_t dias = DiaCivil(ATitulo.DataProtesto()) - vencimento;
    const std::string codigo = dias >= 3 && dias <= 5 ? "0" + std::to_string(dias) : std::string("06");
    if (!instrucao1.empty() && instrucao1 != codigo)
      throw EOrvoBoleto(std::string(kCredisis) + ": Instrucao1 \"" + instrucao1 + "\" contradiz o protesto em " +
                        std::to_string(dias) + " dias" + titulo);
    instrucoes = codigo + instrucao2;
    if (codigo == "06") dias_protesto = numero(dias, 2, "DiasDeProtesto");
  } else {
    ATitulo.Instrucao1 = "07";
    instrucoes = "07" + instrucao2;
  }
  std::string data_desconto = "000000";
  if (ATitulo.ValorDesconto > Currency())
    data_desconto = DiaCivil(ATitulo.DataDesconto) > DiaCivil(rtl::EncodeDate(2000, 1, 1))
                        ? ddmmyy_credisis(ATitulo.DataDesconto)
                        : std::string("777777");
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(std::string(kCredisis) + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  const std::string movimento = [&] {
    switch (ATitulo.OcorrenciaOriginal().Tipo) {
      case toRemessaBaixar: return "02";
      case toRemessaConcederAbatimento: return "04";
      case toRemessaCancelarAbatimento: return "05";
      case toRemessaCancelarDesconto: return "32";
      case toRemessaAlterarVencimento: return "06";
      case toRemessaProtestar: return "09";
      case toRemessaCancelarInstrucaoProtestoBaixa:
      case toRemessaCancelarInstrucaoProtesto: return "10";
      case toRemessaDispensarJuros: return "11";
      case toRemessaAlterarNomeEnderecoSacado: return "12";
      case toRemessaAlterarNumeroControle: return "08";
      case toRemessaOutrasOcorrencias: return "31";
      case toRemessaAlterarControleParticipante: return "07";
      case toRemessaAlterarModalidade: return "40";
      default: return "01";
    }
  }();

  std::vector<TCampoCnab> campos = {
      CampoFixo(1, longo ? "7" : "1"),
      CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
      CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(18, digitos_credisis(cedente.Agencia(), 4, "Agencia")),
      um_caractere_credisis(22, cedente.AgenciaDigito, "AgenciaDigito"),
      CampoFixo(23, digitos_credisis(cedente.Conta(), 8, "Conta")),
      um_caractere_credisis(31, cedente.ContaDigito, "ContaDigito")};
  const std::string modalidade = DigitosNoCampo(rtl::Trim(cedente.Modalidade), 3, kCredisis, "Modalidade");
  if (longo) {
    campos.insert(campos.end(), {{32, 7, TLadoPreenchimento::Esquerda, U' ', convenio}, CampoTexto(39, 25, ATitulo.SeuNumero),
                                 CampoFixo(64, nosso_numero), CampoFixo(81, "0000"), CampoBrancos(85, 7),
                                 CampoFixo(92, modalidade), CampoFixo(95, std::string(7, '0'))});
  } else {
    if (convenio.size() > 6) throw EOrvoBoleto(std::string(kCredisis) + ": Convenio não cabe em 6 posições");
    campos.insert(campos.end(), {{32, 6, TLadoPreenchimento::Esquerda, U' ', convenio}, CampoTexto(38, 25, ATitulo.SeuNumero),
                                 CampoFixo(63, nosso_numero), CampoFixo(75, "0000"), CampoBrancos(79, 7),
                                 CampoFixo(86, modalidade), CampoFixo(89, std::string(13, '0'))});
  }
  campos.insert(
      campos.end(),
      {CampoFixo(102, tipo_titulo), CampoTexto(107, 2, ATitulo.Carteira()), CampoFixo(109, movimento),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_credisis(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "0010000 "),
       CampoTexto(148, 2, especie), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, ddmmyy_credisis(ATitulo.DataDocumento)), CampoFixo(157, instrucoes),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, data_desconto), CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "00"),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 37, sacado.NomeSacado), CampoBrancos(272, 3),
       CampoTexto(275, 40,
                  rtl::Trim(sacado.Logradouro) + ", " + rtl::Trim(sacado.Numero) + ", " + rtl::Trim(sacado.Complemento)),
       CampoTexto(315, 12, rtl::Trim(sacado.Bairro)), {327, 8, TLadoPreenchimento::Esquerda, U' ', cep},
       CampoTexto(335, 15, rtl::Trim(sacado.Cidade)), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 40, mensagem.Count() > 0 ? mensagem[0] : std::string()), CampoFixo(392, dias_protesto),
       CampoBrancos(394, 1), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))});
  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(campos, 400));
  const bool com_multa = ATitulo.PercentualMulta > 0;
  const std::string multa = MontarRegistroCnab(
      {CampoFixo(1, "599"), CampoFixo(4, !com_multa ? "9" : ATitulo.MultaValorFixo ? "1" : "2"),
       CampoFixo(5, com_multa ? ddmmyy_credisis(ATitulo.DataMoraJuros) : std::string("000000")),
       CampoFixo(11, numero(CentesimosArredondados(ATitulo.PercentualMulta), 12, "PercentualMulta")),
       CampoBrancos(23, 372), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 2, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(detalhe);
  ARemessa.Add(multa);
}

void TOrvoBancoCredisis::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

void TOrvoBancoCredisis::LerRetorno400(rtl::TStringList& ARetorno) {
  if (ConvenioLongo())
    LerRetorno400Convenio7(ARetorno);
  else
    LerRetorno400Convenio6(ARetorno);
}

void TOrvoBancoCredisis::LerRetorno400Convenio6(rtl::TStringList& ARetorno) { LerRetorno400Convenio(ARetorno, false); }
void TOrvoBancoCredisis::LerRetorno400Convenio7(rtl::TStringList& ARetorno) { LerRetorno400Convenio(ARetorno, true); }

void TOrvoBancoCredisis::LerRetorno400Convenio(rtl::TStringList& ARetorno, bool ALongo) {
  // Nosso números of 11 (short convênio) or 20 digits while the file is read; the layout's 6
  // afterwards.
  fpTamanhoMaximoNossoNum = ALongo ? 20 : 11;
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = 6; });
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 27, 4));
  const std::string agencia_digito = Copiar(header, 31, 1);
  const std::string conta = rtl::Trim(Copiar(header, 32, 8));
  const std::string conta_digito = Copiar(header, 40, 1);
  const std::string convenio = ALongo ? Copiar(header, 150, 7) : Copiar(header, 41, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  ValidarDadosRetorno(agencia, conta);
  if (boleto.LeCedenteRetorno) {
    TOrvoCedente& cedente = boleto.Cedente();
    cedente.Nome = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agencia_digito;
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
    cedente.CodigoCedente = convenio;
    cedente.Convenio = convenio;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo = Copiar(linha, 1, 1);
    if (tipo != "1" && !(ALongo && tipo == "7")) continue;
    ExigirLarguraLinha(linha, i, 400);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = ALongo ? Copiar(linha, 39, 25) : Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 5 || ocorrencia == 6 || ocorrencia == 7 || ocorrencia == 8 || ocorrencia == 15 ||
        ocorrencia == 46) {
      t.CodigoLiquidacao = ALongo ? Copiar(linha, 109, 2) : std::to_string(ocorrencia);
      t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal().Tipo);
    }
    if (ocorrencia >= 2 && ocorrencia <= 10) {
      const int posicao = ALongo ? 87 : 81;
      t.MotivoRejeicaoComando().Add(Copiar(linha, posicao, 2));
      t.DescricaoMotivoRejeicaoComando().Add(
          CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, CodigoRetorno(linha, posicao, 2)));
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    LerValoresDetalhe400(linha, t);
    t.SetCarteira(Copiar(linha, 107, 2));
    t.SetNossoNumero(NossoNumeroRetorno(linha, ALongo ? Copiar(linha, 71, 10) : Copiar(linha, 63, 11)));
    t.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (InteiroRetorno(linha, 176, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 176, 6);
  }
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TOrvoBancoCredisis::GerarRegistroHeader240(int NumeroRemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "2" : "1";
  const std::string convenio = DigitosNoCampo(cedente.Convenio, 20, kCredisis, "Convenio");
  const std::string agencia = DigitosNoCampo(cedente.Agencia(), 5, kCredisis, "Agencia");
  const std::string conta = digitos_credisis(cedente.Conta(), 12, "Conta");
  const std::string conta_digito = digito_conta_240_credisis(cedente.ContaDigito);
  // The file header's name: a to z upper-cased, then the accents removed (the batch header keeps
  // the name as stored).
  const std::string nome_arquivo =
      foundation::RemoverAcentuacao(MaiusculasAscii(foundation::CompletarADireita(cedente.Nome, 30)));
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "09700000"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(33, convenio), CampoFixo(53, agencia),
       CampoBrancos(58, 1), CampoFixo(59, conta), CampoFixo(71, conta_digito), CampoBrancos(72, 1),
       CampoTexto(73, 30, nome_arquivo), CampoTexto(103, 30, "097CENTRALCREDI"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, ddmmyyyy_credisis(agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, kCredisis, "NumeroRemessa")), CampoFixo(164, "101"),
       CampoBrancos(167, 56), CampoFixo(223, "CSP"), CampoBrancos(226, 15)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "09700011R01  060 "), CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoFixo(34, convenio), CampoFixo(54, agencia), CampoBrancos(59, 1), CampoFixo(60, conta),
       CampoFixo(72, conta_digito), CampoBrancos(73, 1), CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80),
       CampoFixo(184, NumeroNoCampo(NumeroRemessa, 8, kCredisis, "NumeroRemessa")),
       CampoFixo(192, ddmmyyyy_credisis(agora)), CampoBrancos(200, 41)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoCredisis::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kCredisis, campo + titulo);
  };
  int indice = 0;
  while (indice < boleto.ListadeBoletos().Count() && boleto.ListadeBoletos().GetObject(indice) != &ATitulo) ++indice;

  const std::string movimento = ATitulo.OcorrenciaOriginal().Tipo == toRemessaBaixar                          ? "50"
                                : ATitulo.OcorrenciaOriginal().Tipo == toRemessaCancelarInstrucao             ? "51"
                                : ATitulo.OcorrenciaOriginal().Tipo == toRemessaAlterarDadosEmissaoBloqueto ? "31"
                                                                                                              : "01";
  // The document kind is written, not stored on the title: the slip keeps showing the kind given.
  const std::string especie = especie_credisis(ATitulo.EspecieDoc, true);
  std::string emissao;
  switch (cedente.ResponEmissao) {
    case tbCliEmite: emissao = "22"; break;
    case tbBancoEmite: emissao = "11"; break;
    case tbBancoReemite: emissao = "41"; break;
    case tbBancoNaoReemite: emissao = "52"; break;
    default: throw EOrvoBoleto(std::string(kCredisis) + ": responsável pela emissão sem código no banco" + titulo);
  }
  const auto negativacao = [&]() -> std::string {
    return ATitulo.TipoDiasNegativacao() == diUteis ? "5" : "4";
  };
  std::string protesto;
  switch (ATitulo.CodigoNegativacao) {
    case cnProtestarCorrido: protesto = "1"; break;
    case cnProtestarUteis: protesto = "2"; break;
    case cnNaoProtestar: protesto = "3"; break;
    case cnNegativar: protesto = negativacao(); break;
    case cnNaoNegativar: protesto = "6"; break;
    default:
      protesto = ATitulo.DataNegativacao() > 0 ? negativacao()
                 : ATitulo.DataProtesto() > 0  ? (ATitulo.TipoDiasProtesto() == diUteis ? "2" : "1")
                                               : "3";
  }
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  const std::string dias_protesto =
      DiaCivil(ATitulo.DataProtesto()) > vencimento && ATitulo.DataProtesto() > 0
          ? numero(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, "DiasDeProtesto")
          : std::string("00");
  const std::string nosso_numero = MontarCampoNossoNumero(ATitulo);
  const std::string agencia = DigitosNoCampo(cedente.Agencia(), 5, kCredisis, "Agencia");
  const std::string conta_digito = digito_conta_240_credisis(cedente.ContaDigito);
  const bool com_juros = ATitulo.ValorMoraJuros > 0;
  const bool com_desconto = ATitulo.ValorDesconto > Currency();
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(std::string(kCredisis) + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);
  const std::string desconto2 = TipoDescontoToString(ATitulo.TipoDesconto2);
  const bool com_multa = ATitulo.PercentualMulta > 0;
  const auto data_ou_zeros = [](TDateTime data) { return data > 0 ? ddmmyyyy_credisis(data) : std::string("00000000"); };

  const auto comum = [&](int segmento, const char* letra) {
    return std::vector<TCampoCnab>{CampoFixo(1, "09700013"), CampoFixo(9, numero(3 * indice + segmento, 5, "registros")),
                                   CampoFixo(14, letra), CampoBrancos(15, 1), CampoFixo(16, movimento)};
  };
  std::vector<TCampoCnab> p = comum(1, "P");
  p.insert(p.end(),
           {CampoFixo(18, agencia), CampoBrancos(23, 1), CampoFixo(24, digitos_credisis(cedente.Conta(), 12, "Conta")),
            CampoFixo(36, conta_digito), CampoBrancos(37, 1), CampoTexto(38, 20, nosso_numero), CampoFixo(58, "11 "),
            CampoFixo(61, emissao), CampoTexto(63, 15, ATitulo.NumeroDocumento),
            CampoFixo(78, ddmmyyyy_credisis(ATitulo.Vencimento())),
            CampoFixo(86, numero(EmCentavosPar(ATitulo.ValorDocumento()), 15, "ValorDocumento")), CampoFixo(101, agencia),
            CampoBrancos(106, 1), CampoTexto(107, 2, especie), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
            CampoFixo(110, ddmmyyyy_credisis(ATitulo.DataDocumento)), CampoFixo(118, com_juros ? "1" : "3"),
            CampoFixo(119, com_juros && ATitulo.DataMoraJuros > 0 ? ddmmyyyy_credisis(ATitulo.DataMoraJuros)
                                                                  : std::string("00000000")),
            CampoFixo(127, com_juros ? numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros") + "00"
                                     : std::string(15, '0')),
            CampoFixo(142, com_desconto ? (ATitulo.DataDesconto > 0 ? "1" : "3") : "0"),
            CampoFixo(143, com_desconto && ATitulo.DataDesconto > 0 ? ddmmyyyy_credisis(ATitulo.DataDesconto)
                                                                    : std::string("00000000")),
            CampoFixo(151, com_desconto ? numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto") + "00"
                                        : std::string(15, '0')),
            CampoBrancos(166, 30), CampoTexto(196, 25, ATitulo.SeuNumero), CampoFixo(221, protesto),
            CampoFixo(222, dias_protesto), CampoBrancos(224, 4), CampoFixo(228, "09"), CampoBrancos(230, 11)});

  std::vector<TCampoCnab> q = comum(2, "Q");
  q.insert(q.end(),
           {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
            CampoTexto(34, 40, sacado.NomeSacado),
            CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
            CampoTexto(114, 15, sacado.Bairro), CampoFixo(129, DigitosNoCampo(cep.substr(0, std::min<std::size_t>(5, cep.size())), 5, "CEP")),
            CampoFixo(134, DigitosNoCampo(cep.size() > 5 ? cep.substr(5) : std::string(), 3, "CEP")),
            CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoBrancos(154, 56),
            CampoFixo(210, "097"), CampoTexto(213, 20, nosso_numero), CampoBrancos(233, 8)});

  std::vector<TCampoCnab> r = comum(3, "R");
  r.insert(r.end(),
           {CampoTexto(18, 1, desconto2),
            CampoFixo(19, desconto2 == "0" ? std::string("00000000") : data_ou_zeros(ATitulo.DataDesconto2)),
            ATitulo.ValorDesconto2 > Currency()
                ? CampoFixo(27, numero(EmCentavosPar(ATitulo.ValorDesconto2), 15, "ValorDesconto2"))
                : CampoBrancos(27, 15),
            CampoFixo(42, "0"), CampoBrancos(43, 23), CampoFixo(66, !com_multa ? "1" : ATitulo.MultaValorFixo ? "1" : "2"),
            com_multa ? CampoFixo(67, data_ou_zeros(ATitulo.DataMulta)) : CampoBrancos(67, 8),
            // (an amount with two decimals; a percentage with four)
            CampoFixo(75, !com_multa                ? std::string(15, '0')
                          : ATitulo.MultaValorFixo ? numero(CentesimosArredondados(ATitulo.PercentualMulta), 15, "PercentualMulta")
                                                   : numero(CentesimosArredondados(ATitulo.PercentualMulta), 13, "PercentualMulta") + "00"),
            CampoBrancos(90, 10), CampoTexto(100, 40, ATitulo.Instrucao1), CampoTexto(140, 40, ATitulo.Instrucao2),
            CampoBrancos(180, 61)});
  return MontarRegistroCnab(p, 240) + "\r\n" + MontarRegistroCnab(q, 240) + "\r\n" + MontarRegistroCnab(r, 240);
}

std::string TOrvoBancoCredisis::GerarRegistroTrailler240(rtl::TStringList& ARemessa) {
  // The list holds one record per line: the two headers and three segments per title. The batch
  // counts its header, segments and trailer; the file adds its own header and trailer.
  const int linhas = ARemessa.Count();
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "09700015"), CampoBrancos(9, 9), CampoFixo(18, NumeroNoCampo(linhas, 6, kCredisis, "registros")),
       CampoFixo(24, "000000"), CampoFixo(30, std::string(17, '0')), CampoBrancos(47, 194)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "09799999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(linhas + 2, 6, kCredisis, "registros")), CampoBrancos(30, 211)},
      240);
  return lote + "\r\n" + arquivo;
}

void TOrvoBancoCredisis::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 1, InteiroComZeros(fpNumero, 3));
  TOrvoBoleto& boleto = Boleto();
  const std::string& header = ARetorno[0];
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string documento = foundation::AlfanumericoMaiusculo(Copiar(header, 19, 14));
  const std::string convenio = rtl::Trim(foundation::RemoverZerosIniciais(Copiar(header, 33, 9)));

  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && documento != foundation::AlfanumericoMaiusculo(cedente.CNPJCPF()))
    throw foundation::EOrvoException("CNPJ\\CPF do arquivo inválido");
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, header, documento);
    cedente.Convenio = convenio;
    cedente.SetAgencia(rtl::Trim(Copiar(header, 53, 5)));
    cedente.AgenciaDigito = rtl::Trim(Copiar(header, 58, 1));
    cedente.SetConta(rtl::Trim(Copiar(header, 59, 12)));
    cedente.ContaDigito = rtl::Trim(Copiar(header, 71, 1));
  }
  cedente.TipoInscricao =
      InteiroRetorno(header, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  LerSegmentosRetorno240(
      ARetorno, boleto, "U", true,
      [this](const std::string& linha, TOrvoTitulo& t) {
        LerSegmentoTRetorno240(linha, t, *this, 52, 6);
        if (rtl::Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.NossoNumero();
      },
      LerSegmentoURetorno240);
}

}  // namespace orvo::boleto
