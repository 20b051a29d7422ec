// boleto/bancos/banco_amazonia.cpp — Banco da Amazônia: nosso número, barcode, printed fields,
// remittance file name and the CNAB 240 remittance records.
#include "boleto/bancos/banco_amazonia.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;
using foundation::PreencherComZeros;
using foundation::RemoverAcentuacao;

// A text brought to `largura` with blanks on the right (a longer one keeps its first characters).
std::string brancos_a_direita(const std::string& texto, std::size_t largura) {
  return texto.size() >= largura ? texto.substr(0, largura) : texto + std::string(largura - texto.size(), ' ');
}

// A text brought to `largura` with zeros on the left (a longer one keeps its first characters).
std::string zeros_a_esquerda(const std::string& texto, std::size_t largura) {
  return texto.size() >= largura ? texto.substr(0, largura) : std::string(largura - texto.size(), '0') + texto;
}

std::string ddmmyyyy_amazonia(TDateTime data) { return rtl::FormatDateTime("ddmmyyyy", data); }

// One character filled with "0" on its right: the branch or account check digit of the records.
TCampoCnab digito_cnab(int posicao, const std::string& valor) {
  return TCampoCnab{posicao, 1, TLadoPreenchimento::Direita, U'0', valor};
}

// A text right-aligned with blanks on its left, accents taken off.
TCampoCnab alinhado_a_direita(int posicao, int largura, const std::string& valor) {
  return TCampoCnab{posicao, largura, TLadoPreenchimento::Esquerda, U' ', RemoverAcentuacao(valor)};
}

std::string movimento_amazonia(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaAlterarNomeEnderecoSacado: return "12";
    case toRemessaDispensarJuros: return "31";
    default: return "01";
  }
}

std::string especie_amazonia(const std::string& especie) {
  static constexpr std::pair<const char*, const char*> kEspecies[] = {
      {"DM", "02"}, {"RC", "17"}, {"NP", "12"}, {"NS", "16"}, {"ND", "19"}, {"DS", "04"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return codigo;
  return especie;
}

std::string emissao_amazonia(TOrvoResponEmissao emissao) {
  switch (emissao) {
    case tbCliEmite: return "22";
    case tbBancoEmite: return "11";
    case tbBancoReemite: return "41";
    case tbBancoNaoReemite: return "52";
    default: return "  ";
  }
}

// The nosso número of a new layout; the readers change it while they read and put it back after.
constexpr int kMaximoNossoNumeroAmazonia = 16;

// A nosso número read from a return field wider than the title's maximum: the zeros on its left
// that do not fit are dropped (the same number); significant digits are left for the setter to
// refuse.
std::string nosso_numero_lido(const std::string& campo, int maximo) {
  // Only the blanks around the number go: any other character is left for the setter to refuse.
  std::string digitos = rtl::Trim(campo);
  while (static_cast<int>(digitos.size()) > maximo && digitos.front() == '0') digitos.erase(0, 1);
  return digitos;
}

}  // namespace

TOrvoBancoAmazonia::TOrvoBancoAmazonia(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoDaAmazonia).Valores);
  fpCodigosMoraAceitos = "123";
}

int TOrvoBancoAmazonia::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string&,
                                                     const std::string&) {
  const std::string convenio = rtl::Trim(Boleto().Cedente().Convenio);
  if (convenio.empty()) throw EOrvoBoleto("Banco da Amazonia requer que o número do convênio seja informado.");
  if (Carteira == "001") return 20;
  return rtl::Utf8Length(convenio) <= 4 ? 16 : 10;
}

std::string TOrvoBancoAmazonia::NossoNumeroFormatado(TOrvoTitulo& ATitulo) {
  const int maximo = CalcularTamMaximoNossoNumero(ATitulo.Carteira());
  const std::string numero = ATitulo.NossoNumero();
  if (ATitulo.Carteira() == "001") return brancos_a_direita(numero, static_cast<std::size_t>(maximo));
  return PreencherComZeros(numero, maximo);
}

std::string TOrvoBancoAmazonia::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string digitos = FiltrarDigitos(ATitulo.NossoNumero());
  const std::string base = ATitulo.Carteira() == "001"
                               ? brancos_a_direita(digitos, static_cast<std::size_t>(fpTamanhoMaximoNossoNum))
                               : PreencherComZeros(digitos, fpTamanhoMaximoNossoNum);
  static constexpr int kPesos[] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
  int soma = 0;
  for (std::size_t i = 0; i < std::size(kPesos); ++i)
    if (i < base.size() && base[i] >= '0' && base[i] <= '9') soma += (base[i] - '0') * kPesos[i];
  const int resto = soma % 11;
  if (resto == 0) return "0";
  if (resto == 1) return "X";
  return std::to_string(11 - resto);
}

std::string TOrvoBancoAmazonia::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string numero = FiltrarDigitos(ATitulo.NossoNumero());
  const std::string titulo = DoTitulo(ATitulo);
  // The agency (3) and its digit (1) in both forms, zero-filled from whatever their stored widths
  // and never cut.
  const std::string agencia =
      SignificativosNoCampo(FiltrarDigitos(cedente.Agencia()), 3, fpNome, "Agencia" + titulo) +
      DigitosNoCampo(FiltrarDigitos(cedente.AgenciaDigito), 1, fpNome, "AgenciaDigito" + titulo);
  if (ATitulo.Carteira() == "001") {
    const std::string ultimos = numero.size() > 7 ? numero.substr(numero.size() - 7) : PreencherComZeros(numero, 7);
    return agencia + ultimos + rtl::FormatDateTime("ddmmyy", ATitulo.Vencimento()) + "00000000";
  }
  return agencia + DigitosNoCampo(FiltrarDigitos(cedente.Convenio), 4, fpNome, "Convenio" + titulo) +
         DigitosNoCampo(numero, fpTamanhoMaximoNossoNum, fpNome, "NossoNumero" + titulo) + "8";
}

std::string TOrvoBancoAmazonia::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  if (rtl::Utf8Length(Boleto().Cedente().Convenio) == 4 && ATitulo.Carteira() != "001")
    return NossoNumeroFormatado(ATitulo) + "." + CalcularDigitoVerificador(ATitulo);
  return NossoNumeroFormatado(ATitulo);
}

std::string TOrvoBancoAmazonia::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + " / " + std::to_string(InteiroOuZero(cedente.Conta())) +
         "-" + cedente.ContaDigito;
}

std::string TOrvoBancoAmazonia::CalcularNomeArquivoRemessa() {
  TOrvoBoleto& boleto = Boleto();
  const std::string pasta = foundation::PastaComBarra(boleto.DirArqRemessa);
  if (!boleto.NomeArqRemessa.empty()) return pasta + foundation::NomeArquivoSeguro(boleto.NomeArqRemessa);
  const TDateTime hoje = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string base = pasta +
                           foundation::NomeArquivoSeguro("VAN_AMZ" + rtl::FormatDateTime("yyyymmdd", hoje) +
                                                         PreencherComZeros(boleto.Cedente().CodigoCedente, 10) +
                                                         (boleto.LayoutRemessa == c240 ? "_CNAB240REM" : "_CNAB400REM"));
  // The counter has three digits; a new file never replaces another.
  constexpr int kUltimo = 999;
  std::error_code erro;
  for (int n = 1; n <= kUltimo; ++n) {
    const std::string nome = base + "." + InteiroComZeros(n, 3);
    if (!std::filesystem::exists(nome, erro)) return nome;
  }
  throw EOrvoBoleto("Não há nome livre para o arquivo de remessa: de " + base + ".001 a " + base + "." +
                    std::to_string(kUltimo) + " já existem.");
}

void TOrvoBancoAmazonia::GerarRegistroHeader400(int, rtl::TStringList&) {
  throw EOrvoBoleto("CNAB 400 não implementado.");
}

void TOrvoBancoAmazonia::GerarRegistroTransacao400(TOrvoTitulo&, rtl::TStringList&) {
  throw EOrvoBoleto("CNAB 400 não implementado.");
}

void TOrvoBancoAmazonia::GerarRegistroTrailler400(rtl::TStringList&) {
  throw EOrvoBoleto("CNAB 400 não implementado.");
}

std::string TOrvoBancoAmazonia::GerarRegistroHeader240(int NumeroRemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
  const std::string convenio = FiltrarDigitos(cedente.Convenio);
  const std::string agencia = FiltrarDigitos(cedente.Agencia());
  const std::string nome = RemoverAcentuacao(cedente.Nome);
  const std::string numero = std::to_string(NumeroRemessa);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "00300000"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(33, 20, convenio), CampoNumero(53, 5, agencia, "Agencia"),
       digito_cnab(58, cedente.AgenciaDigito), CampoNumero(59, 12, cedente.Conta(), "Conta"),
       CampoNumero(71, 1, cedente.ContaDigito, "ContaDigito"), CampoBrancos(72, 1), CampoTexto(73, 30, nome),
       CampoTexto(103, 30, "BANCO DA AMAZONIA"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, ddmmyyyy_amazonia(agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoNumero(158, 6, numero, "NumeroRemessa"), CampoFixo(164, "090" "00000"), CampoBrancos(172, 20),
       CampoTexto(192, 20, boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"), CampoBrancos(212, 29)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "00300011R01"), CampoBrancos(12, 2), CampoFixo(14, "047"), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)), CampoTexto(34, 20, convenio),
       CampoNumero(54, 5, agencia, "Agencia"), digito_cnab(59, cedente.AgenciaDigito), CampoNumero(60, 12, cedente.Conta(), "Conta"),
       digito_cnab(72, cedente.ContaDigito), CampoBrancos(73, 1), CampoTexto(74, 30, nome), CampoBrancos(104, 80),
       CampoNumero(184, 8, numero, "NumeroRemessa"), CampoFixo(192, ddmmyyyy_amazonia(agora)), CampoFixo(200, "00000000"),
       CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoAmazonia::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  // The bank's portfolios are numbers: a letter is refused, never taken for one the beneficiary numbers.
  const int64_t numero_carteira = NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira");

  // The nosso número with its digit, the leading zeros taken off, in 7 characters.
  std::string numero, digito;
  const bool banco_numera = numero_carteira == 11 || numero_carteira == 12 || numero_carteira == 15 ||
                            numero_carteira == 17 || numero_carteira == 31 || numero_carteira == 51;
  if (banco_numera && cedente.ResponEmissao != tbCliEmite && InteiroOuZero(ATitulo.NossoNumero()) == 0) {
    numero = std::string(20, '0');
    digito = " ";
  } else {
    numero = NossoNumeroFormatado(ATitulo);
    if (CalcularTamMaximoNossoNumero(ATitulo.Carteira()) != 20 && rtl::Utf8Length(cedente.Convenio) != 7)
      digito = CalcularDigitoVerificador(ATitulo);
  }
  const std::size_t primeiro = numero.find_first_not_of('0');
  numero = primeiro == std::string::npos ? numero.substr(numero.size() - 1)
                                         : numero.substr(std::min(primeiro, numero.size() - 1));
  const std::string campo_nosso_numero =
      brancos_a_direita(zeros_a_esquerda(numero + digito, 7), 20);

  const std::string movimento = movimento_amazonia(ATitulo.OcorrenciaOriginal().Tipo);
  // The species goes into the file as its code; the title keeps its own species.
  const std::string especie = especie_amazonia(ATitulo.EspecieDoc);

  const TDateTime vencimento = ATitulo.Vencimento();
  const bool baixa_depois = ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento);
  std::string codigo_baixa;
  if (movimento == "31" && baixa_depois) codigo_baixa = "3";
  else if (ATitulo.DataProtesto() <= 0 || DiaCivil(vencimento) >= DiaCivil(ATitulo.DataProtesto()) || baixa_depois)
    codigo_baixa = "1";
  else codigo_baixa = "2";
  const std::string dias_baixa =
      baixa_depois ? NumeroNoCampo(DiaCivil(ATitulo.DataBaixa) - DiaCivil(vencimento), 3, fpNome, "DataBaixa")
                   : std::string("000");
  std::string codigo_protesto = "3", dias_protesto = "00";
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento)) {
    const int64_t dias = DiaCivil(ATitulo.DataProtesto()) - DiaCivil(vencimento);
    codigo_protesto = dias > 5 ? "1" : "2";
    dias_protesto = NumeroNoCampo(dias, 2, fpNome, "DiasDeProtesto");
  }

  const bool juros = ATitulo.ValorMoraJuros > 0;
  const bool desconto = ATitulo.ValorDesconto > Currency();
  const bool multa = ATitulo.PercentualMulta > 0;
  const std::string zeros15(15, '0');
  const int k = std::max(boleto.ListadeBoletos().IndexOf(&ATitulo), 0);
  const auto inicio = [&](int ordem, const char* segmento) {
    return std::vector<TCampoCnab>{CampoFixo(1, "00300013"), CampoFixo(9, NumeroNoCampo(3 * k + ordem, 5, "sequencial do registro")),
                                   CampoFixo(14, segmento), CampoBrancos(15, 1), CampoFixo(16, movimento)};
  };
  const auto registro = [](std::vector<TCampoCnab> campos, std::initializer_list<TCampoCnab> resto) {
    campos.insert(campos.end(), resto);
    return MontarRegistroCnab(campos, 240);
  };

  const std::string p = registro(
      inicio(1, "P"),
      {CampoNumero(18, 5, cedente.Agencia(), "Agencia"), digito_cnab(23, cedente.AgenciaDigito),
       CampoNumero(24, 12, cedente.Conta(), "Conta"), digito_cnab(36, cedente.ContaDigito), CampoBrancos(37, 1),
       CampoFixo(38, campo_nosso_numero), CampoFixo(58, std::to_string(numero_carteira).substr(0, 1)),
       CampoFixo(59, "1"), CampoFixo(60, std::to_string(cedente.TipoDocumento == 0 ? 1 : cedente.TipoDocumento)),
       CampoFixo(61, emissao_amazonia(cedente.ResponEmissao)), CampoTexto(63, 15, ATitulo.NumeroDocumento),
       CampoFixo(78, ddmmyyyy_amazonia(vencimento)), CampoFixo(86, CentavosCnab(ATitulo.ValorDocumento(), 15, "ValorDocumento")),
       CampoNumero(101, 5, cedente.Agencia(), "Agencia"), digito_cnab(106, cedente.AgenciaDigito), CampoTexto(107, 2, especie),
       CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(110, ddmmyyyy_amazonia(ATitulo.DataDocumento)),
       CampoFixo(118, juros ? "1" : "3"),
       CampoFixo(119, juros && ATitulo.DataMoraJuros > 0 ? ddmmyyyy_amazonia(ATitulo.DataMoraJuros)
                                                          : std::string("00000000")),
       CampoFixo(127, juros ? NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, fpNome, "ValorMoraJuros")
                            : zeros15),
       CampoFixo(142, !desconto ? "0" : ATitulo.DataDesconto > 0 ? "1" : "3"),
       CampoFixo(143, desconto && ATitulo.DataDesconto > 0 ? ddmmyyyy_amazonia(ATitulo.DataDesconto)
                                                           : std::string("00000000")),
       CampoFixo(151, desconto ? CentavosCnab(ATitulo.ValorDesconto, 15, "ValorDesconto") : zeros15),
       CampoFixo(166, CentavosCnab(ATitulo.ValorIOF, 15, "ValorIOF")), CampoFixo(181, CentavosCnab(ATitulo.ValorAbatimento, 15, "ValorAbatimento")),
       CampoTexto(196, 25, ATitulo.SeuNumero), CampoFixo(221, codigo_protesto), CampoFixo(222, dias_protesto),
       CampoFixo(224, codigo_baixa), CampoFixo(225, dias_baixa), CampoFixo(228, "09" "0000000000"),
       CampoBrancos(240, 1)});
  const std::string endereco = sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento;
  const std::string q = registro(
      inicio(2, "Q"),
      {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
       alinhado_a_direita(34, 40, sacado.NomeSacado), alinhado_a_direita(74, 40, endereco),
       alinhado_a_direita(114, 15, sacado.Bairro), alinhado_a_direita(129, 8, sacado.CEP),
       alinhado_a_direita(137, 15, sacado.Cidade), alinhado_a_direita(152, 2, sacado.UF), CampoFixo(154, "0"),
       CampoFixo(155, zeros15), CampoBrancos(170, 40), CampoFixo(210, "000"), CampoBrancos(213, 28)});
  const std::string r = registro(
      inicio(3, "R"),
      {CampoFixo(18, "0" "00000000" + zeros15 + "0" "00000000" + zeros15), CampoFixo(66, DefineCodigoTipoMulta(ATitulo)),
       CampoFixo(67, multa && ATitulo.DataMoraJuros > 0 ? ddmmyyyy_amazonia(ATitulo.DataMoraJuros)
                                                        : std::string("00000000")),
       CampoFixo(75, multa ? NumeroNoCampo(CentesimosArredondados(ATitulo.PercentualMulta), 15, fpNome, "PercentualMulta")
                           : zeros15),
       CampoBrancos(90, 110), CampoFixo(200, "00000000" "000" "00000" "0" + std::string(12, '0') + "000"),
       CampoBrancos(232, 9)});
  return p + "\r\n" + q + "\r\n" + r;
}

std::string TOrvoBancoAmazonia::GerarRegistroTrailler240(rtl::TStringList&) {
  // Three records per title: P, Q and R.
  const int titulos = Boleto().ListadeBoletos().Count();
  const std::string totais = "000000" + std::string(17, '0');
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "00300015"), CampoBrancos(9, 9), CampoFixo(18, NumeroNoCampo(3 * titulos + 2, 6, "quantidade de registros")),
       CampoFixo(24, totais + totais + totais + totais), CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "00399999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(3 * titulos + 4, 6, "quantidade de registros")),
       CampoTexto(30, 6, fpTamanhoMaximoNossoNum == 20 ? "000003" : ""), CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

void TOrvoBancoAmazonia::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = kMaximoNossoNumeroAmazonia; });
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 1) != fpNumero)
    throw EOrvoBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string documento = foundation::FiltrarLetrasEDigitos(MaiusculasAscii(Copiar(header, 19, 14)));
  std::string codigo = Copiar(header, 33, 20);
  codigo = rtl::Trim(codigo.erase(0, std::min(codigo.find_first_not_of('0'), codigo.size())));
  const bool fisica = InteiroRetorno(header, 18, 1, 0) == 1;
  if (!boleto.LeCedenteRetorno) {
    // Both documents as the file carries them, zeros on the left: a CPF has 11 digits in a field of 14.
    if (DocumentoCnab(documento, 14) != DocumentoCnab(cedente.CNPJCPF(), 14))
      throw EOrvoBoleto("CNPJ\\CPF do arquivo inválido");
  }
  cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, header,
                   fisica && documento.size() > 11 ? documento.substr(documento.size() - 11) : documento);
    cedente.Convenio = codigo;
    cedente.SetAgencia(rtl::Trim(Copiar(header, 53, 5)));
    cedente.AgenciaDigito = rtl::Trim(Copiar(header, 58, 1));
    cedente.SetConta(rtl::Trim(Copiar(header, 59, 12)));
    cedente.ContaDigito = rtl::Trim(Copiar(header, 71, 1));
  }
  boleto.ListadeBoletos().Clear();
  fpTamanhoMaximoNossoNum = 20;
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      t.SeuNumero = Copiar(linha, 106, 25);
      t.NumeroDocumento = Copiar(linha, 59, 15);
      t.SetCarteira(Copiar(linha, 58, 1));
      const TDateTime vencimento = DataRetorno(linha, 74, 8);
      if (vencimento > 0) t.SetVencimento(vencimento);
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      const int posicao = rtl::Utf8Length(cedente.Convenio) == 6 ? 44 : 38;
      t.SetNossoNumero(NossoNumeroRetorno(
          linha, nosso_numero_lido(Copiar(linha, posicao, 20), CalcularTamMaximoNossoNumero(t.Carteira()))));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      const TOrvoTipoOcorrencia ocorrencia = CodOcorrenciaToTipo(InteiroRetorno(linha, 16, 2, 0));
      t.OcorrenciaOriginal().Tipo = ocorrencia;
      for (int pos = 214; pos <= 222; pos += 2) {
        const std::string motivo = Copiar(linha, pos, 2);
        if (rtl::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(DescricaoMotivoRetorno(*this, ocorrencia, motivo));
      }
    } else if (segmento == "U" && titulo) {
      TOrvoTitulo& t = *titulo;
      t.ValorIOF = ValorRetorno(linha, 63, 15);
      t.ValorAbatimento = ValorRetorno(linha, 48, 15);
      t.ValorDesconto = ValorRetorno(linha, 33, 15);
      t.ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      t.ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
      t.ValorOutrasDespesas = ValorRetorno(linha, 108, 15);
      t.ValorRecebido = ValorRetorno(linha, 78, 15);
      const TDateTime ocorrencia = DataRetorno(linha, 138, 8);
      if (ocorrencia > 0) t.DataOcorrencia = ocorrencia;
      const TDateTime credito = DataRetorno(linha, 146, 8);
      if (credito > 0) t.DataCredito = credito;
    }
  }
}

void TOrvoBancoAmazonia::LerRetorno400(rtl::TStringList& ARetorno) {
  LerRetorno400Convenio(ARetorno, rtl::Utf8Length(rtl::Trim(Boleto().Cedente().Convenio)) >= 7);
}

void TOrvoBancoAmazonia::LerRetorno400Convenio(rtl::TStringList& ARetorno, bool Convenio7) {
  ExigirLinhasRetorno(ARetorno);
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = kMaximoNossoNumeroAmazonia; });
  const int maximo_lido = Convenio7 ? 20 : 11;
  fpTamanhoMaximoNossoNum = maximo_lido;
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 27, 4));
  const std::string agencia_digito = Copiar(header, 31, 1);
  const std::string conta = rtl::Trim(Copiar(header, 32, 8));
  const std::string conta_digito = Copiar(header, 40, 1);
  const std::string codigo = Convenio7 ? Copiar(header, 150, 7) : Copiar(header, 41, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  ValidarDadosRetorno(agencia, conta, "", false);
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agencia_digito;
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
    cedente.CodigoCedente = codigo;
    cedente.Convenio = codigo;
  }
  boleto.ListadeBoletos().Clear();
  fpTamanhoMaximoNossoNum = maximo_lido;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo = Copiar(linha, 1, 1);
    if (tipo != "1" && !(Convenio7 && tipo == "7")) continue;
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Convenio7 ? Copiar(linha, 39, 25) : Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const int codigo_ocorrencia = InteiroRetorno(linha, 109, 2, 0);
    const TOrvoTipoOcorrencia ocorrencia = CodOcorrenciaToTipo(codigo_ocorrencia);
    t.OcorrenciaOriginal().Tipo = ocorrencia;
    const bool liquidacao = (codigo_ocorrencia >= 5 && codigo_ocorrencia <= 8) || codigo_ocorrencia == 15 ||
                            codigo_ocorrencia == 46;
    if (liquidacao) {
      t.CodigoLiquidacao = Convenio7 ? Copiar(linha, 109, 2) : std::to_string(codigo_ocorrencia);
      t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(ocorrencia);
    }
    if (codigo_ocorrencia >= 2 && codigo_ocorrencia <= 10) {
      const std::string motivo = Convenio7 ? Copiar(linha, 87, 2) : Copiar(linha, 81, 2);
      const int numero = Convenio7 ? 0 : CodigoRetorno(linha, 81, 2);
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(Convenio7 ? DescricaoMotivoRetorno(*this, ocorrencia, motivo)
                                                       : CodMotivoRejeicaoToDescricao(ocorrencia, numero));
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.SetCarteira(Copiar(linha, 107, 2));
    const std::string nosso_numero = Convenio7 ? Copiar(linha, 71, 10) : Copiar(linha, 63, 11);
    const int maximo = CalcularTamMaximoNossoNumero(t.Carteira());
    t.SetNossoNumero(NossoNumeroRetorno(linha, nosso_numero_lido(nosso_numero, maximo)));
    t.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (InteiroRetorno(linha, 176, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 176, 6);
  }
}

}  // namespace orvo::boleto
