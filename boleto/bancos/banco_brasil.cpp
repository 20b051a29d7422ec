// boleto/bancos/banco_brasil.cpp — Banco do Brasil: nosso número, check digit, barcode and the
// CNAB 400 and CNAB 240 remittance records.
#include "boleto/bancos/banco_brasil.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

bool carteira_livre(const std::string& carteira) { return carteira == "16" || carteira == "18"; }

// The 5-digit sequence of a nosso número under a 6-digit convênio: the number's last five digits.
// The number may come whole (convênio and sequence, 11 digits) or as the sequence alone; anything
// else before the last five digits would be lost, and two titles would share one nosso número at
// the bank, so it is refused.
std::string sequencial_do_convenio6(const std::string& numero, const std::string& convenio, const std::string& banco) {
  if (numero.size() <= 5) return foundation::CompletarAEsquerda(numero, 5, U'0');
  const std::string antes = numero.substr(0, numero.size() - 5);
  const bool zeros = antes.find_first_not_of('0') == std::string::npos;
  if (!zeros && foundation::CompletarAEsquerda(antes, 6, U'0') != convenio)
    throw EOrvoBoleto(banco + ": nosso número \"" + numero + "\" não cabe nos 5 dígitos que seguem o convênio " +
                      convenio + ".");
  return numero.substr(numero.size() - 5);
}

}  // namespace

TOrvoBancoBrasil::TOrvoBancoBrasil(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoDoBrasil).Valores);
  fpCodigosMoraAceitos = "123";
}

int TOrvoBancoBrasil::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero,
                                                   const std::string&) {
  const std::string& convenio = Boleto().Cedente().Convenio;
  if (convenio.empty())
    throw foundation::EOrvoException(fpNome + " requer que o Convênio do Cedente " + "seja informado.");
  if (Carteira.empty())
    throw foundation::EOrvoException(fpNome + " requer que a carteira seja " + "informada antes do Nosso Número.");
  const int c = rtl::Utf8Length(rtl::TrimView(convenio));
  const int n = rtl::Utf8Length(rtl::TrimView(NossoNumero));
  const std::string_view k = rtl::TrimView(Carteira);
  if (n >= 11 && ((c == 6 && (k == "16" || k == "18")) || (c == 7 && (k == "17" || k == "18")))) return 17;
  if (c <= 4) return 7;
  if (c == 5) return 5;
  if (c == 6) return (k == "12" || k == "15" || k == "17" || k == "18") ? 5 : 11;
  return 10;
}

std::string TOrvoBancoBrasil::FormatarNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string nosso_numero = ATitulo.NossoNumero();
  const std::string& convenio = Boleto().Cedente().Convenio;
  const int l = rtl::Utf8Length(convenio);
  const int maximo = CalcularTamMaximoNossoNumero(ATitulo.Carteira(), nosso_numero);
  const auto pad = [](const std::string& texto, int n) { return foundation::CompletarAEsquerda(texto, n, U'0'); };
  std::string resultado;
  if (carteira_livre(ATitulo.Carteira()) && l == 6 && maximo == 17)
    resultado = pad(nosso_numero, 17);
  else if (l <= 4)
    resultado = pad(convenio, 4) + pad(nosso_numero, 7);
  else if (l <= 6)
    resultado = pad(convenio, 6) + sequencial_do_convenio6(nosso_numero, pad(convenio, 6), fpNome);
  else if (l == 7)
    resultado = pad(convenio, 7) +
                (nosso_numero.size() > 10 ? nosso_numero.substr(nosso_numero.size() - 10) : pad(nosso_numero, 10));
  else
    resultado = nosso_numero;
  if (fpAOwner.TipoCobranca() == cobBancoDoBrasilAPI)
    resultado = "000" + pad(convenio, 7) + foundation::CompletarAEsquerda(ATitulo.NossoNumero(), 10, U' ');
  return resultado;
}

std::string TOrvoBancoBrasil::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  return DigitoDoNossoNumero(FormatarNossoNumero(ATitulo));
}

std::string TOrvoBancoBrasil::DigitoDoNossoNumero(const std::string& numero) {
  // Weights 9, 8, ..., 2 from the rightmost digit, again from 9; the remainder itself is the digit.
  int soma = 0, peso = 9;
  for (auto it = numero.rbegin(); it != numero.rend(); ++it) {
    if (*it >= '0' && *it <= '9') soma += (*it - '0') * peso;
    peso = peso == 2 ? 9 : peso - 1;
  }
  const int resto = soma % 11;
  return resto == 10 ? std::string("X") : std::to_string(resto);
}

std::string TOrvoBancoBrasil::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return CampoDoNossoNumero(ATitulo, FormatarNossoNumero(ATitulo));
}

std::string TOrvoBancoBrasil::CampoDoNossoNumero(TOrvoTitulo& ATitulo, const std::string& completo) {
  const int l = rtl::Utf8Length(Boleto().Cedente().Convenio);
  if ((l == 6 && CalcularTamMaximoNossoNumero(ATitulo.Carteira(), foundation::FiltrarDigitos(ATitulo.NossoNumero())) == 17) ||
      l == 7 || fpAOwner.TipoCobranca() == cobBancoDoBrasilAPI)
    return completo;
  return completo + "-" + DigitoDoNossoNumero(completo);
}

TValoresDoTitulo TOrvoBancoBrasil::MontarValoresDoTitulo(TOrvoTitulo& ATitulo) {
  const std::string completo = FormatarNossoNumero(ATitulo);
  TValoresDoTitulo v;
  // (the API's form leads with "000", which the barcode does not carry)
  v.CodigoBarras = MontarCodigoBarrasDoNumero(
      ATitulo, fpAOwner.TipoCobranca() == cobBancoDoBrasilAPI ? completo.substr(3) : completo);
  v.NossoNumero = CampoDoNossoNumero(ATitulo, completo);
  v.LinhaDigitavel = MontarLinhaDigitavel(v.CodigoBarras, &ATitulo);
  return v;
}

std::string TOrvoBancoBrasil::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  int64_t conta = 0;
  if (!rtl::TryStrToInt64(foundation::FiltrarDigitos(cedente.Conta()), conta)) conta = 0;
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + std::to_string(conta) + "-" + cedente.ContaDigito;
}

std::string TOrvoBancoBrasil::MontarCampoCarteira(TOrvoTitulo& ATitulo) {
  const std::string& modalidade = Boleto().Cedente().Modalidade;
  return modalidade.empty() ? ATitulo.Carteira() : ATitulo.Carteira() + "/" + modalidade;
}

std::string TOrvoBancoBrasil::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  std::string numero = FormatarNossoNumero(ATitulo);
  if (fpAOwner.TipoCobranca() == cobBancoDoBrasilAPI) numero.erase(0, 3);
  return MontarCodigoBarrasDoNumero(ATitulo, numero);
}

std::string TOrvoBancoBrasil::MontarCodigoBarrasDoNumero(TOrvoTitulo& ATitulo, const std::string& numero) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const int l = rtl::Utf8Length(cedente.Convenio);
  // A convênio of 8 or more characters fits no form of the bank: its barcode would be short.
  if (l >= 8)
    throw EOrvoBoleto("Banco do Brasil: convênio \"" + cedente.Convenio +
                      "\" com mais de 7 caracteres não tem código de barras.");
  std::string codigo;
  codigo.reserve(44);
  codigo.append("0019")
      .append(CalcularFatorDataVencimento(ATitulo.Vencimento()))
      .append(ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento));
  // (the nosso número was formatted before: what the width raises has been raised then)
  if (carteira_livre(ATitulo.Carteira()) && l == 6 &&
      CalcularTamMaximoNossoNumero(ATitulo.Carteira(), ATitulo.NossoNumero()) == 17) {
    codigo.append(cedente.Convenio).append(numero).append("21");
  } else {
    if (l == 7) codigo += "000000";
    codigo += numero;
    if (l <= 6) {
      // (the branch and the account name the beneficiary here: none is no beneficiary's)
      int64_t conta = 0, agencia = 0;
      if (!rtl::TryStrToInt64(foundation::FiltrarDigitos(cedente.Conta()), conta) || conta <= 0 || conta > 99'999'999)
        throw EOrvoBoleto("Banco do Brasil: a conta do beneficiário (\"" + cedente.Conta() +
                          "\") é obrigatória no código de barras de convênio de até 6 dígitos, com até 8 dígitos");
      if (!rtl::TryStrToInt64(foundation::FiltrarDigitos(cedente.Agencia()), agencia) || agencia <= 0 || agencia > 9'999)
        throw EOrvoBoleto("Banco do Brasil: a agência do beneficiário (\"" + cedente.Agencia() +
                          "\") é obrigatória no código de barras de convênio de até 6 dígitos, com até 4 dígitos");
      codigo.append(foundation::InteiroComZeros(agencia, 4)).append(foundation::InteiroComZeros(conta, 8));
    }
    codigo.append(ATitulo.Carteira());
  }
  if (codigo.size() != 43 || !std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw EOrvoBoleto("Código de barras inválido para o título \"" + ATitulo.NumeroDocumento + "\": " + codigo);
  codigo.insert(4, CalcularDACCodigoBarras(codigo));
  return codigo;
}


// ---- CNAB 400 remittance -----------------------------------------------------------------------

namespace {

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;



std::string data_ou_zeros(TDateTime data, const char* formato) {
  return data > 0 ? rtl::FormatDateTime(formato, data) : std::string(std::strlen(formato), '0');
}

bool vazio_ou(const std::string& instrucao, const char* codigo) { return instrucao.empty() || instrucao == codigo; }

// The calendar days from the due date to a later date, as `n` digits; `sem` when not later.
std::string dias_apos_vencimento(TOrvoTitulo& titulo, TDateTime ate, int n, const std::string& sem) {
  const int64_t dias = DiaCivil(ate) - DiaCivil(titulo.Vencimento());
  return ate > 0 && dias > 0 ? NumeroNoCampo(dias, n, "DataBaixa") : sem;
}

std::string ocorrencia_remessa_400(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaConcederDesconto: return "31";
    case toRemessaCancelarDesconto: return "32";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa:
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros: return "11";
    case toRemessaAlterarNomeEnderecoSacado: return "12";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaAlterarControleParticipante: return "07";
    case toRemessaAlterarModalidade: return "40";
    case toRemessaDispensarMulta: return "36";
    case toRemessaAlterarPrazoLimiteRecebimento: return "39";
    case toRemessaDispensarPrazoLimiteRecebimento: return "38";
    default: return "01";
  }
}

std::string especie_400(const std::string& especie) {
  static const std::pair<const char*, const char*> kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                                                   {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return codigo;
  return "00";
}

// The instruction codes of a CNAB 400 detail (positions 157-160) and the protest days (392-393).
struct InstrucoesBB400 {
  std::string instrucoes;
  std::string dias_protesto;
};

InstrucoesBB400 instrucoes_400(TOrvoTitulo& titulo, const std::string& ocorrencia) {
  std::string& i1 = titulo.Instrucao1;
  std::string& i2 = titulo.Instrucao2;
  i1 = i1 == "00" ? std::string() : rtl::Trim(i1);
  i2 = i2 == "00" ? std::string() : rtl::Trim(i2);
  if (!(i1.empty() && i2.empty()) && i1 == i2)
    throw foundation::EOrvoException("A Instrução1 não pode ser igual a Instrução2.");
  const auto pad2 = [](const std::string& x, const char* campo) { return DigitosNoCampo(x, 2, campo); };
  InstrucoesBB400 r;
  if (i1 == "88" || i2 == "88") {
    // Negativation: the protest instruction gives way.
    if (i1 == "06") i1 = "00";
    if (i2 == "06") i2 = "00";
    r.dias_protesto = std::to_string(titulo.DiasDeProtesto());
    r.instrucoes = pad2(i1, "Instrucao1") + pad2(i2, "Instrucao2");
    return r;
  }
  r.instrucoes = pad2(i1, "Instrucao1") + pad2(i2, "Instrucao2");
  const TDateTime vencimento = titulo.Vencimento();
  const TDateTime protesto = titulo.DataProtesto();
  if (protesto > 0 && DiaCivil(protesto) > DiaCivil(vencimento)) {
    r.dias_protesto = "  ";
    const int64_t dc = DiaCivil(protesto) - DiaCivil(vencimento);
    const int64_t np = titulo.TipoDiasProtesto() == diCorridos ? dc : foundation::ContarDiasUteis(vencimento, protesto);
    if (np >= 3 && np <= 5) {
      // Protest after 3, 4 or 5 days has an instruction code of its own.
      const std::string d2 = NumeroNoCampo(np, 2, "DiasDeProtesto");
      if (vazio_ou(i1, d2.c_str()))
        r.instrucoes = d2 + (i2 == d2 ? std::string("00") : pad2(i2, "Instrucao2"));
      else if (vazio_ou(i2, d2.c_str()))
        r.instrucoes = pad2(i1, "Instrucao1") + d2;
    } else {
      if (vazio_ou(i1, "06"))
        r.instrucoes = "06" + (i2 == "06" ? std::string("00") : pad2(i2, "Instrucao2"));
      else if (vazio_ou(i2, "06"))
        r.instrucoes = pad2(i1, "Instrucao1") + "06";
      r.dias_protesto = std::to_string(dc);
    }
    if (titulo.TipoDiasProtesto() == diCorridos && dc >= 6 &&
        (vazio_ou(i1, "06") || vazio_ou(i2, "06"))) {
      if (vazio_ou(i1, "06")) r.instrucoes = "06" + pad2(i2, "Instrucao2");
      if (vazio_ou(i2, "06") && i1 != "06") r.instrucoes = pad2(i1, "Instrucao1") + "06";
      r.dias_protesto = std::to_string(dc);
    }
  } else {
    r.dias_protesto = ocorrencia == "02" ? std::string() : std::string("  ");
  }
  // Codes that already name the protest delay replace the protest instruction.
  static const int kComPrazo[] = {3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45};
  const auto tem_prazo = [](const std::string& x) {
    int32_t n = 0;
    return rtl::TryStrToInt(x, n) && std::find(std::begin(kComPrazo), std::end(kComPrazo), n) != std::end(kComPrazo);
  };
  if (tem_prazo(i1) || tem_prazo(i2)) {
    if (i1 == "06") i1 = "00";
    if (i2 == "06") i2 = "00";
    r.dias_protesto = "  ";
    r.instrucoes = pad2(i1, "Instrucao1") + pad2(i2, "Instrucao2");
  }
  return r;
}

std::string tipo_carteira_400(int64_t carteira, TOrvoCaracTitulo carac) {
  if (carteira != 11 && carteira != 17) return "     ";
  switch (carac) {
    case tcVinculada: return "02VIN";
    case tcDescontada: return "04DSC";
    case tcVendor: return "08VDR";
    default: return "     ";
  }
}

std::string mensagem_avalista(TOrvoTitulo& titulo) {
  const TOrvoSacadoAvalista& avalista = titulo.Sacado().SacadoAvalista();
  std::string texto;
  if (!avalista.CNPJCPF.empty())
    texto = avalista.Pessoa == pJuridica
                ? foundation::PrimeirosCaracteres(avalista.NomeAvalista, 21) + " CNPJ" + avalista.CNPJCPF
                : foundation::PrimeirosCaracteres(avalista.NomeAvalista, 25) + " CPF" + avalista.CNPJCPF;
  if (titulo.Mensagem().Count() > 0) texto = titulo.Mensagem()[0];
  return texto;
}

}  // namespace

void TOrvoBancoBrasil::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const std::string convenio = rtl::Trim(cedente.Convenio);
  const bool curto = rtl::Utf8Length(convenio) < 7;
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  std::string nome_banco = fpNome;
  nome_banco.erase(std::remove(nome_banco.begin(), nome_banco.end(), ' '), nome_banco.end());
  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoTexto(27, 4, foundation::UltimosCaracteres(cedente.Agencia(), 4)), CampoTexto(31, 1, cedente.AgenciaDigito),
       CampoTexto(32, 8, foundation::UltimosCaracteres(cedente.Conta(), 8)), CampoTexto(40, 1, cedente.ContaDigito),
       CampoTexto(41, 6, curto ? DigitosNoCampo(convenio, 6, "Convenio") : std::string("000000")),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, nome_banco),
       CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoNumero(101, 7, NumeroRemessa, "NumeroRemessa"),
       CampoTexto(108, 287, curto ? std::string() : std::string(22, ' ') + DigitosNoCampo(convenio, 7, "Convenio")),
       CampoFixo(395, "000001")},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
}

void TOrvoBancoBrasil::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const std::string convenio = rtl::Trim(cedente.Convenio);
  const bool forma7 = rtl::Utf8Length(convenio) > 6;

  // 1. Nosso número and its digit: zeros where the bank numbers the title, the slips of these
  // carteiras it prints; a slip the beneficiary prints carries its own number, which the bank must
  // receive to know the title when it is paid.
  // The bank's portfolios are numbers: a letter is refused, never taken for one the beneficiary numbers.
  const int64_t carteira = NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira");
  std::string nosso_numero, digito;
  if ((carteira == 11 || carteira == 31 || carteira == 51 || carteira == 12 || carteira == 15 || carteira == 17) &&
      cedente.ResponEmissao != tbCliEmite) {
    nosso_numero = std::string(20, '0');
    digito = " ";
  } else {
    nosso_numero = FormatarNossoNumero(ATitulo);
    digito = DigitoDoNossoNumero(nosso_numero);
  }
  // 2-5. Occurrence, species, carteira kind and instructions.
  const std::string ocorrencia = ocorrencia_remessa_400(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string especie = especie_400(ATitulo.EspecieDoc);
  const std::string tipo_carteira = tipo_carteira_400(carteira, cedente.CaracTitulo);
  InstrucoesBB400 instrucoes = instrucoes_400(ATitulo, ocorrencia);
  // 6. Discount date ("777777": a discount without a usable date).
  std::string data_desconto = "000000";
  if (ATitulo.ValorDesconto != Currency())
    data_desconto = ATitulo.DataDesconto > rtl::EncodeDate(2000, 1, 1) ? rtl::FormatDateTime("ddmmyy", ATitulo.DataDesconto)
                                                                        : std::string("777777");
  // 7. Message.
  const std::string mensagem = mensagem_avalista(ATitulo);
  // 8. Days until write-off.
  std::string dias_baixa = "   ";
  if (ocorrencia == "01" || ocorrencia == "39")
    dias_baixa = dias_apos_vencimento(ATitulo, std::max(ATitulo.DataBaixa, ATitulo.DataLimitePagto), 3, "   ");
  // 9. A change of the payment limit carries the days in the discount date field.
  if (ocorrencia == "39") {
    ATitulo.Instrucao1 = "00";
    ATitulo.Instrucao2 = "00";
    instrucoes.instrucoes = "0000";
    data_desconto = dias_baixa + "000";
  }

  const TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  std::vector<TCampoCnab> campos = {
      CampoFixo(1, forma7 ? "7" : "1"),
      CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
      CampoNumero(4, 14, foundation::FiltrarLetrasEDigitos(cedente.CNPJCPF()), "CNPJCPF"),
      CampoNumero(18, 4, cedente.Agencia(), "Agencia"), CampoTexto(22, 1, cedente.AgenciaDigito),
      CampoTexto(23, 8, foundation::UltimosCaracteres(cedente.Conta(), 8)), CampoTexto(31, 1, cedente.ContaDigito)};
  const std::string aval = avalista.CNPJCPF.empty() ? " " : "A";
  const std::string modalidade = DigitosNoCampo(rtl::Trim(cedente.Modalidade), 3, "Modalidade");
  if (forma7) {
    campos.insert(campos.end(),
                  {CampoTexto(32, 7, CompletarAEsquerda(convenio, 7, U' ')), CampoTexto(39, 25, ATitulo.SeuNumero),
                   CampoFixo(64, DigitosNoCampo(nosso_numero, 17, "NossoNumero")), CampoFixo(81, "0000"), CampoBrancos(85, 3),
                   CampoFixo(88, aval), CampoBrancos(89, 3), CampoFixo(92, modalidade),
                   CampoFixo(95, std::string(7, '0'))});
  } else {
    campos.insert(campos.end(),
                  {CampoTexto(32, 6, CompletarAEsquerda(convenio, 6, rtl::Utf8Length(convenio) == 4 ? U'0' : U' ')),
                   CampoTexto(38, 25, ATitulo.SeuNumero), CampoTexto(63, 11, CompletarAEsquerda(nosso_numero, 11, U' ')),
                   CampoTexto(74, 1, digito), CampoFixo(75, "0000"), CampoBrancos(79, 3), CampoFixo(82, aval),
                   CampoBrancos(83, 3), CampoFixo(86, modalidade), CampoFixo(89, std::string(13, '0'))});
  }
  const std::string endereco =
      rtl::Trim(sacado.Logradouro) + ", " + rtl::Trim(sacado.Numero) + ", " + rtl::Trim(sacado.Complemento);
  const std::string dias_392 = ATitulo.DiasDeNegativacao() > 0 ? DigitosNoCampo(std::to_string(ATitulo.DiasDeNegativacao()), 2, "DiasDeNegativacao")
                                                                 : DigitosNoCampo(instrucoes.dias_protesto, 2, "DiasDeProtesto");
  std::string pos394 = " ";
  if (forma7) pos394 = ATitulo.TipoPagamento == tpNao_Aceita_Valor_Divergente ? "N" : "S";
  campos.insert(
      campos.end(),
      {CampoFixo(102, tipo_carteira), CampoTexto(107, 2, ATitulo.Carteira()), CampoFixo(109, ocorrencia),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, data_ou_zeros(ATitulo.Vencimento(), "ddmmyy")),
       CampoFixo(127, CentavosCnab(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, "001"), CampoFixo(143, "0000"),
       CampoBrancos(147, 1), CampoFixo(148, especie), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, data_ou_zeros(ATitulo.DataDocumento, "ddmmyy")), CampoTexto(157, 4, instrucoes.instrucoes),
       CampoFixo(161, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoTexto(174, 6, data_desconto), CampoFixo(180, CentavosCnab(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, CentavosCnab(ATitulo.ValorIOF, 13, "ValorIOF")), CampoFixo(206, CentavosCnab(ATitulo.ValorAbatimento, 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "00"),
       CampoNumero(221, 14, foundation::FiltrarLetrasEDigitos(sacado.CNPJCPF), "CNPJCPF"), CampoTexto(235, 37, sacado.NomeSacado),
       CampoBrancos(272, 3), CampoTexto(275, 40, endereco), CampoTexto(315, 12, rtl::Trim(sacado.Bairro)),
       CampoTexto(327, 8, CompletarAEsquerda(foundation::FiltrarDigitos(sacado.CEP), 8, U' ')),
       CampoTexto(335, 15, rtl::Trim(sacado.Cidade)), CampoTexto(350, 2, sacado.UF), CampoTexto(352, 40, mensagem),
       CampoTexto(392, 2, dias_392), CampoFixo(394, pos394), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))});
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(campos, 400)));

  if (ocorrencia != "01") return;
  // Every registration carries its fine record; a negativation instruction adds its record.
  const bool multa = ATitulo.PercentualMulta > 0;
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "599"), CampoFixo(4, multa ? (ATitulo.MultaValorFixo ? "1" : "2") : "9"),
       CampoFixo(5, multa ? data_ou_zeros(ATitulo.DataMulta, "ddmmyy") : std::string("000000")),
       CampoFixo(11, NumeroNoCampo(CentesimosArredondados(ATitulo.PercentualMulta), 12, "PercentualMulta")),
       CampoTexto(23, 3, dias_baixa), CampoBrancos(26, 369),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
  if (ATitulo.Instrucao1 == "88" || ATitulo.Instrucao2 == "88")
    ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
        {CampoFixo(1, "508"), CampoFixo(4, DigitosNoCampo(ATitulo.OrgaoNegativador, 2, "OrgaoNegativador")), CampoBrancos(6, 395)},
        400)));
}

// ---- CNAB 240 remittance -----------------------------------------------------------------------

namespace {

// The file layout version the bank knows, and the batch version that goes with it.
int versao_arquivo_240(int versao) {
  switch (versao) {
    case 30: case 40: case 80: case 82: case 83: case 84: case 87: return versao;
    default: return 30;
  }
}

int versao_lote_240(int versao_arquivo) {
  switch (versao_arquivo) {
    case 40: return 30;
    case 80: return 40;
    case 82: return 41;
    case 83: return 42;
    case 84: return 43;
    case 87: return 45;
    default: return 20;
  }
}

std::string primeiro_caractere_ou_zero(const std::string& texto) { return CompletarADireita(texto, 1, U'0'); }

std::string ocorrencia_remessa_240(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros: return "31";
    case toRemessaAlterarNomeEnderecoSacado: return "12";
    default: return "01";
  }
}

// The species as the bank's two-digit code; a value that is no known abbreviation stays.
std::string especie_240(const std::string& especie) {
  static const std::pair<const char*, const char*> kEspecies[] = {
      {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},
      {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
      {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"},
      {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return codigo;
  return especie;
}

std::string codigo_carteira_240(TOrvoCaracTitulo carac, int64_t carteira) {
  std::string codigo;
  switch (carac) {
    case tcVinculada: codigo = "2"; break;
    case tcCaucionada: codigo = "3"; break;
    case tcDescontada: codigo = "4"; break;
    case tcVendor: codigo = "5"; break;
    case tcDiretaEspecial: codigo = "7"; break;
    default: codigo = "1"; break;
  }
  const bool mantem = ((carteira == 11 || carteira == 12) && codigo == "1") ||
                      ((carteira == 11 || carteira == 17) && (codigo == "2" || codigo == "3" || codigo == "4")) ||
                      carteira == 31 || carteira == 51;
  return mantem ? codigo : "7";
}

std::string emissao_distribuicao_240(TOrvoResponEmissao emissao, bool email) {
  switch (emissao) {
    case tbBancoEmite: return email ? "13" : "11";
    case tbBancoReemite: return email ? "43" : "41";
    case tbBancoNaoReemite: return "52";
    default: return "22";
  }
}

std::string data8(TDateTime data) { return data_ou_zeros(data, "ddmmyyyy"); }

// The start of every detail segment: bank, batch, record kind, sequence, segment and movement.
std::vector<TCampoCnab> inicio_segmento(int sequencia, const char* segmento, const std::string& ocorrencia) {
  return {CampoFixo(1, "001"),         CampoFixo(4, "0001"), CampoFixo(8, "3"),
          CampoFixo(9, foundation::InteiroComZeros(sequencia, 5)), CampoFixo(14, segmento), CampoBrancos(15, 1),
          CampoFixo(16, ocorrencia)};
}

std::string segmento(std::vector<TCampoCnab> campos, std::initializer_list<TCampoCnab> resto) {
  campos.insert(campos.end(), resto);
  return MontarRegistroCnab(campos, 240);
}

}  // namespace

std::string TOrvoBancoBrasil::GerarRegistroHeader240(int NumeroRemessa) {
  // A new file counts its own segments S: a remittance abandoned before its trailer must not
  // shift the numbers and totals of the next one.
  fQtMsg = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const int versao = versao_arquivo_240(fpLayoutVersaoArquivo);
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "2" : "1";
  const std::string agencia = DigitosNoCampo(foundation::FiltrarDigitos(cedente.Agencia()), 5, "Agencia");
  const std::string conta = DigitosNoCampo(foundation::FiltrarDigitos(cedente.Conta()), 12, "Conta");
  const std::string modalidade = DigitosNoCampo(rtl::Trim(cedente.Modalidade), 3, "Modalidade");
  const std::string carteira =
      boleto.ListadeBoletos().Count() > 0 ? boleto.ListadeBoletos().GetObject(0)->Carteira() : std::string();
  const std::string convenio = DigitosNoCampo(cedente.Convenio, 9, "Convenio");
  const std::string documento = foundation::FiltrarLetrasEDigitos(cedente.CNPJCPF());
  const TDateTime agora = rtl::Now();
  const std::string hoje = rtl::FormatDateTime("ddmmyyyy", agora);
  const bool csp = versao == 30;
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "001"), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoNumero(19, 14, documento, "CNPJCPF"), CampoFixo(33, convenio), CampoFixo(42, "0014"), CampoTexto(46, 2, carteira),
       CampoFixo(48, modalidade), CampoBrancos(51, 2), CampoFixo(53, agencia),
       CampoFixo(58, primeiro_caractere_ou_zero(cedente.AgenciaDigito)), CampoFixo(59, conta),
       CampoFixo(71, primeiro_caractere_ou_zero(cedente.ContaDigito)), CampoBrancos(72, 1),
       CampoTexto(73, 30, MaiusculasAscii(foundation::RemoverAcentuacao(cedente.Nome))),
       CampoTexto(103, 30, MaiusculasAscii(fpNome)), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, hoje), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoNumero(158, 6, NumeroRemessa, "NumeroRemessa"), CampoFixo(164, NumeroNoCampo(versao, 3, "versão do layout")),
       CampoFixo(167, "00000"), CampoBrancos(172, 20), CampoFixo(192, std::string(20, '0')), CampoBrancos(212, 11),
       CampoTexto(223, 3, csp ? "CSP" : ""), CampoTexto(226, 3, csp ? "000" : ""), CampoBrancos(229, 2),
       CampoBrancos(231, 10)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "001"), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoBrancos(12, 2), CampoFixo(14, NumeroNoCampo(versao_lote_240(versao), 3, "versão do layout")), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoNumero(19, 15, documento, "CNPJCPF"),
       CampoTexto(34, 18, convenio + "0014" + carteira + modalidade),
       CampoTexto(52, 2, boleto.Homologacao ? "TS" : ""), CampoFixo(54, agencia),
       CampoFixo(59, primeiro_caractere_ou_zero(cedente.AgenciaDigito)), CampoFixo(60, conta),
       CampoFixo(72, primeiro_caractere_ou_zero(cedente.ContaDigito)), CampoBrancos(73, 1),
       CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 40), CampoBrancos(144, 40),
       CampoNumero(184, 8, NumeroRemessa, "NumeroRemessa"), CampoFixo(192, hoje), CampoFixo(200, "00000000"),
       CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

int TOrvoBancoBrasil::SegmentosDoTitulo240(const TOrvoTitulo& ATitulo) const {
  return ATitulo.CarteiraEnvio == tceBancoEmail ? 4 : 3;
}

void TOrvoBancoBrasil::SegmentosSeparadosFeitos240(int titulos, int segmentos) { fQtMsg += segmentos - 3 * titulos; }

std::string TOrvoBancoBrasil::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  // The segments are numbered on through the batch: three per title, four with e-mail.
  std::string segmentos = GerarSegmentosDoTitulo240(ATitulo, std::max(PosicaoNaLista(ATitulo), 0) * 3 + fQtMsg + 1);
  if (ATitulo.CarteiraEnvio == tceBancoEmail) ++fQtMsg;
  return segmentos;
}

std::string TOrvoBancoBrasil::GerarSegmentosDoTitulo240(TOrvoTitulo& ATitulo, int sequencia) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const int64_t carteira = NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira");
  const int tamanho_convenio = rtl::Utf8Length(cedente.Convenio);

  // 1. Nosso número and digit: the bank numbers the titles it emits on these carteiras.
  std::string nosso_numero, digito;
  const bool carteira_do_banco =
      carteira == 11 || carteira == 12 || carteira == 15 || carteira == 17 || carteira == 31 || carteira == 51;
  if (carteira_do_banco && cedente.ResponEmissao != tbCliEmite && InteiroOuZero(ATitulo.NossoNumero()) == 0) {
    nosso_numero = std::string(20, '0');
    digito = " ";
  } else {
    nosso_numero = FormatarNossoNumero(ATitulo);
    const bool sem_digito =
        tamanho_convenio == 7 ||
        (tamanho_convenio == 6 && CalcularTamMaximoNossoNumero(ATitulo.Carteira(), ATitulo.NossoNumero()) == 17);
    if (!sem_digito) digito = DigitoDoNossoNumero(nosso_numero);
  }
  // 2. Protest or negativation.
  std::string codigo_protesto;
  switch (ATitulo.CodigoNegativacao) {
    case cnProtestarCorrido: codigo_protesto = "1"; break;
    case cnProtestarUteis: codigo_protesto = "2"; break;
    case cnNaoProtestar: codigo_protesto = "3"; break;
    case cnNegativar: codigo_protesto = "8"; break;
    default: codigo_protesto = ATitulo.TipoDiasProtesto() == diCorridos ? "1" : "2"; break;
  }
  const int dias = codigo_protesto == "8" ? ATitulo.DiasDeNegativacao()
                   : codigo_protesto == "3" ? 0
                                            : ATitulo.DiasDeProtesto();
  std::string protesto = "300";
  if (codigo_protesto != "3" && dias > 0) protesto = codigo_protesto + NumeroNoCampo(dias, 2, codigo_protesto == "8" ? "DiasDeNegativacao" : "DiasDeProtesto");
  // 3-9. Movement, species, e-mail, emission, carteira, interest and discount codes.
  const std::string ocorrencia = ocorrencia_remessa_240(ATitulo.OcorrenciaOriginal().Tipo);
  ATitulo.EspecieDoc = especie_240(ATitulo.EspecieDoc);
  const bool email = ATitulo.CarteiraEnvio == tceBancoEmail;
  const std::string emissao = emissao_distribuicao_240(cedente.ResponEmissao, email);
  const std::string codigo_carteira = codigo_carteira_240(ATitulo.CaracTitulo, carteira);
  if (ATitulo.CodigoMora().empty()) ATitulo.SetCodigoMora(ATitulo.ValorMoraJuros > 0 ? "1" : "3");
  const bool desconto = ATitulo.ValorDesconto > Currency();
  std::string codigo_desconto = "0";
  if (desconto && ATitulo.DataDesconto > 0)
    codigo_desconto = ATitulo.TipoDesconto == tdPercentualAteDataInformada ? "2" : "1";
  else if (desconto)
    codigo_desconto = "3";
  // 10. Days until write-off.
  std::string dias_baixa = "   ";
  if (ocorrencia == "01")
    dias_baixa = dias_apos_vencimento(ATitulo, std::max(ATitulo.DataBaixa, ATitulo.DataLimitePagto), 3, "000");

  const bool juros = ATitulo.ValorMoraJuros > 0;
  const std::string p = segmento(
      inicio_segmento(sequencia, "P", ocorrencia),
      {CampoNumero(18, 5, cedente.Agencia(), "Agencia"), CampoFixo(23, primeiro_caractere_ou_zero(cedente.AgenciaDigito)),
       CampoNumero(24, 12, cedente.Conta(), "Conta"), CampoFixo(36, primeiro_caractere_ou_zero(cedente.ContaDigito)),
       CampoBrancos(37, 1), CampoTexto(38, 20, nosso_numero + digito), CampoFixo(58, codigo_carteira),
       CampoFixo(59, "1"), CampoTexto(60, 1, DefineCodigoTipoDocumento()), CampoFixo(61, emissao),
       CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, data8(ATitulo.Vencimento())),
       CampoFixo(86, CentavosCnab(ATitulo.ValorDocumento(), 15, "ValorDocumento")), CampoFixo(101, "00000 "),
       CampoTexto(107, 2, ATitulo.EspecieDoc), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(110, data8(ATitulo.DataDocumento)),
       CampoTexto(118, 1, CompletarAEsquerda(rtl::Trim(ATitulo.CodigoMora()), 1, U' ')),
       CampoFixo(119, juros ? data8(ATitulo.DataMoraJuros) : std::string("00000000")),
       CampoFixo(127, NumeroNoCampo(juros ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0, 15, "ValorMoraJuros")),
       CampoFixo(142, codigo_desconto), CampoFixo(143, desconto ? data8(ATitulo.DataDesconto) : std::string("00000000")),
       CampoFixo(151, CentavosCnab(desconto ? ATitulo.ValorDesconto : Currency(), 15, "ValorDesconto")),
       CampoFixo(166, CentavosCnab(ATitulo.ValorIOF, 15, "ValorIOF")), CampoFixo(181, CentavosCnab(ATitulo.ValorAbatimento, 15, "ValorAbatimento")),
       CampoTexto(196, 25, ATitulo.SeuNumero), CampoFixo(221, protesto), CampoFixo(224, "0"),
       CampoTexto(225, 3, dias_baixa), CampoFixo(228, "09"), CampoFixo(230, std::string(10, '0')),
       CampoBrancos(240, 1)});

  const TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  const std::string tipo_avalista = avalista.Pessoa == pJuridica ? "2" : avalista.CNPJCPF.empty() ? "0" : "1";
  const std::string q = segmento(
      inicio_segmento(sequencia + 1, "Q", ocorrencia),
      {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"),
       CampoNumero(19, 15, foundation::FiltrarLetrasEDigitos(sacado.CNPJCPF), "CNPJCPF"), CampoTexto(34, 40, sacado.NomeSacado),
       CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
       CampoTexto(114, 15, sacado.Bairro), CampoNumero(129, 8, foundation::FiltrarDigitos(sacado.CEP), "CEP"),
       CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoFixo(154, tipo_avalista),
       CampoNumero(155, 15, foundation::FiltrarLetrasEDigitos(avalista.CNPJCPF), "CNPJCPF do avalista"),
       CampoTexto(170, 40, avalista.NomeAvalista), CampoFixo(210, "000"), CampoBrancos(213, 20),
       CampoBrancos(233, 8)});

  const bool multa = ATitulo.PercentualMulta > 0;
  const bool desconto2 = ATitulo.ValorDesconto2 > Currency();
  const bool desconto3 = ATitulo.ValorDesconto3 > Currency();
  const std::string r = segmento(
      inicio_segmento(sequencia + 2, "R", ocorrencia),
      {CampoFixo(18, codigo_desconto),
       CampoFixo(19, desconto2 && ATitulo.DataDesconto2 > ATitulo.DataDesconto ? data8(ATitulo.DataDesconto2)
                                                                               : std::string("00000000")),
       CampoFixo(27, CentavosCnab(desconto2 ? ATitulo.ValorDesconto2 : Currency(), 15, "ValorDesconto2")), CampoFixo(42, codigo_desconto),
       CampoFixo(43, desconto3 && ATitulo.DataDesconto3 > ATitulo.DataDesconto2 ? data8(ATitulo.DataDesconto3)
                                                                                : std::string("00000000")),
       CampoFixo(51, CentavosCnab(desconto3 ? ATitulo.ValorDesconto3 : Currency(), 15, "ValorDesconto3")),
       CampoFixo(66, multa ? (ATitulo.MultaValorFixo ? "1" : "2") : "0"),
       CampoFixo(67, multa ? data8(ATitulo.DataMulta) : std::string("00000000")),
       CampoFixo(75, NumeroNoCampo(multa ? CentesimosArredondados(ATitulo.PercentualMulta) : 0, 15, "PercentualMulta")),
       CampoBrancos(90, 10), CampoTexto(100, 40, ATitulo.Mensagem().Count() > 0 ? ATitulo.Mensagem()[0] : ""),
       CampoBrancos(140, 60), CampoFixo(200, std::string(8, '0')), CampoFixo(208, std::string(24, '0')),
       CampoBrancos(232, 9)});
  if (!email) return p + "\r\n" + q + "\r\n" + r;

  const std::string s = segmento(inicio_segmento(sequencia + 3, "S", ocorrencia),
                                 {CampoFixo(18, "8"), CampoFixo(19, "00"), CampoTexto(21, 140, sacado.Email),
                                  CampoFixo(161, "00"), CampoBrancos(163, 78)});
  return p + "\r\n" + q + "\r\n" + r + "\r\n" + s;
}

int TOrvoBancoBrasil::PosicaoNaLista(const TOrvoTitulo& ATitulo) {
  const TListadeBoletos& lista = Boleto().ListadeBoletos();
  // (a list holds each title once: the place where it stands is its place)
  const int posicao = fPosicaoSeguinte < lista.Count() && lista.GetObject(fPosicaoSeguinte) == &ATitulo
                          ? fPosicaoSeguinte
                          : lista.IndexOf(&ATitulo);
  fPosicaoSeguinte = posicao + 1;
  return posicao;
}

std::string TOrvoBancoBrasil::GerarRegistroTrailler240(rtl::TStringList&) {
  // One entry for the headers and one per title: the component keeps each record on a line of
  // its own, so the entries are counted from the title list rather than from the lines.
  const int entradas = Boleto().ListadeBoletos().Count() + 1;
  const int registros = 3 * entradas + fQtMsg;
  fQtMsg = 0;
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "001"), CampoFixo(4, "0001"), CampoFixo(8, "5"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(registros - 1, 6, "quantidade de registros")), CampoFixo(24, "000000"),
       CampoFixo(30, std::string(17, '0') + "000000" + std::string(17, '0') + "000000" + std::string(17, '0') +
                         "000000" + std::string(17, '0')),
       CampoBrancos(116, 8), CampoBrancos(124, 117)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "001"), CampoFixo(4, "9999"), CampoFixo(8, "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(registros + 1, 6, "quantidade de registros")), CampoBrancos(30, 6), CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

}  // namespace orvo::boleto
