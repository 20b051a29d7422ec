// boleto/bancos/banco_caixa.cpp — Caixa Econômica Federal: modality, nosso número and beneficiary
// digits, barcode, printed fields, CNAB 400 records and the CNAB 400 return.
#include "boleto/bancos/banco_caixa.h"

#include <string>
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
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::InteiroComZeros;

const std::string kMensagemCarteira = "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"";
const std::string kMensagemModalidade = "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"";

std::string ddmmyy_caixa(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The last `n` characters of a text (all of it when shorter).
std::string Ultimos(const std::string& texto, int n) {
  const int tamanho = rtl::Utf8Length(texto);
  return tamanho <= n ? texto : rtl::Utf8Copy(texto, tamanho - n + 1, n);
}

std::string Centavos(int64_t centavos, int largura, const char* campo) {
  return NumeroNoCampo(centavos, largura, "Caixa Economica Federal", campo);
}

// A message line of a record never carries a line break: it would split the record in the file.
std::string SemQuebras(std::string texto) {
  for (char& c : texto)
    if (c == '\r' || c == '\n') c = ' ';
  return texto;
}

std::string InstrucaoCaixa400(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "03";
    case toRemessaCancelarAbatimento: return "04";
    case toRemessaAlterarVencimento: return "05";
    case toRemessaAlterarUsoEmpresa: return "06";
    case toRemessaAlterarPrazoProtesto: return "07";
    case toRemessaAlterarPrazoDevolucao: return "08";
    case toRemessaAlterarOutrosDados: return "09";
    case toRemessaAlterarDadosEmissaoBloqueto: return "10";
    case toRemessaAlterarProtestoDevolucao: return "11";
    case toRemessaAlterarDevolucaoProtesto: return "12";
    case toRemessaAlterarValorTitulo: return "13";
    default: return "01";
  }
}

std::string EspecieCaixa400(const std::string& especie) {
  if (especie == "DM") return "01";
  if (especie == "NP") return "02";
  if (especie == "DS") return "03";
  if (especie == "NS") return "05";
  if (especie == "LC") return "06";
  if (especie == "OU") return "09";
  return "00";
}

std::string EspecieCaixa240(const std::string& especie) {
  static constexpr std::pair<const char*, const char*> kEspecies[] = {
      {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"},
      {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"}, {"TM", "14"},
      {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"}, {"AP", "20"},  {"ME", "21"},
      {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"}};
  const std::string maiuscula = rtl::Utf8UpperCase(rtl::Trim(especie));
  for (const auto& [sigla, codigo] : kEspecies)
    if (maiuscula == sigla) return codigo;
  return "99";
}

std::string CodigoDescontoCaixa400(const TOrvoTitulo& t) {
  if (!(t.ValorDesconto > Currency())) return "0";
  switch (t.TipoDesconto) {
    case tdPercentualAteDataInformada: return "2";
    case tdValorAntecipacaoDiaCorrido: return "3";
    case tdValorAntecipacaoDiaUtil: return "4";
    case tdPercentualSobreValorNominalDiaCorrido: return "5";
    case tdPercentualSobreValorNominalDiaUtil: return "6";
    default: return "1";
  }
}

// Whole days from the due date to a later protest or write-off date; "99" without either. The
// field has two digits: a count of 100 days or more is refused, not cut to its first digits.
std::string DiasProtestoOuBaixa(const TOrvoTitulo& t) {
  const int64_t vencimento = DiaCivil(t.Vencimento());
  int64_t dias = -1;
  const char* campo = "";
  if (t.DataProtesto() > 0 && DiaCivil(t.DataProtesto()) > vencimento) {
    dias = DiaCivil(t.DataProtesto()) - vencimento;
    campo = "DiasDeProtesto";
  } else if (t.DataBaixa > 0 && DiaCivil(t.DataBaixa) > vencimento) {
    dias = DiaCivil(t.DataBaixa) - vencimento;
    campo = "DataBaixa";
  }
  if (dias < 0) return "99";
  if (dias > 99)
    throw EOrvoBoleto(std::string("Caixa Economica Federal: ") + campo + " a " + std::to_string(dias) +
                      " dias do vencimento; o arquivo aceita no máximo 99 dias");
  return NumeroNoCampo(dias, 2, campo);
}

}  // namespace

TOrvoCaixaEconomica::TOrvoCaixaEconomica(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobCaixaEconomica).Valores);
  fpLayoutVersaoArquivo = 50;
  fpLayoutVersaoLote = 30;
  fpCodigosMoraAceitos = "123";
  fpOrientacoesBanco->Clear();
  fpOrientacoesBanco->Add(
      "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
      "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
      "Ouvidoria: 0800 725 7474 - www.caixa.gov.br");
}

std::string TOrvoCaixaEconomica::GetLocalPagamento() { return "Preferencialmente nas Casas Lotéricas até o valor limite"; }

std::string TOrvoCaixaEconomica::DefineAceiteSimNao(TOrvoTitulo& ATitulo) { return ATitulo.Aceite == atSim ? "A" : "N"; }

void TOrvoCaixaEconomica::EhObrigatorioAgenciaDV() {}

int TOrvoCaixaEconomica::ModalidadeDaCarteira(const std::string& ACarteira, TOrvoTitulo& ATitulo) {
  int carteira = 0;
  if (ACarteira == "RG")
    carteira = 1;
  else if (ACarteira == "SR")
    carteira = 2;
  else
    throw foundation::EOrvoException(kMensagemCarteira);
  return carteira * 10 + (ATitulo.CarteiraEnvio == tceCedente ? 4 : 1);
}

std::string TOrvoCaixaEconomica::CarteiraDaModalidade(int AModalidade) {
  if (AModalidade == 11 || AModalidade == 14) return "RG";
  if (AModalidade == 21 || AModalidade == 24) return "SR";
  throw foundation::EOrvoException(kMensagemModalidade);
}

std::string TOrvoCaixaEconomica::MontarCampoModalidade(TOrvoTitulo& ATitulo) {
  return std::to_string(ModalidadeDaCarteira(ATitulo.Carteira(), ATitulo));
}

std::string TOrvoCaixaEconomica::MontarNossoNumeroComModalidade(TOrvoTitulo& ATitulo) {
  return MontarCampoModalidade(ATitulo) + CompletarAEsquerda(ATitulo.NossoNumero(), 15, U'0');
}

bool TOrvoCaixaEconomica::CodigoCedenteDeSete() const {
  return (fpLayoutVersaoArquivo == 107 && fpLayoutVersaoLote == 67) || fpLayoutVersaoArquivo == 7;
}

std::string TOrvoCaixaEconomica::FormatarCodigoCedente(const TOrvoCedente& ACedente) {
  return CodigoDoBeneficiarioNoCampo(ACedente.CodigoCedente, CodigoCedenteDeSete() ? 7 : 6);
}

// Modulo 11 with the weights 9 to 2 from the right; the digit is the remainder, 10 giving "0".
std::string TOrvoCaixaEconomica::DigitoModulo11(const std::string& ADigitos) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorInicial = 9;
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->Documento = ADigitos;
  fpModulo->Calcular();
  return fpModulo->ModuloFinal() == 10 ? std::string("0") : std::to_string(fpModulo->ModuloFinal());
}

std::string TOrvoCaixaEconomica::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  return DigitoModulo11(MontarNossoNumeroComModalidade(ATitulo));
}

std::string TOrvoCaixaEconomica::CalcularDVCedente(TOrvoTitulo&) {
  return DigitoModulo11(FormatarCodigoCedente(Boleto().Cedente()));
}

std::string TOrvoCaixaEconomica::MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return Ultimos(cedente.Agencia(), 4) + "/" + cedente.CodigoCedente + "-" + CalcularDVCedente(ATitulo);
}

std::string TOrvoCaixaEconomica::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return MontarNossoNumeroComModalidade(ATitulo) + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoCaixaEconomica::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const std::string codigo_cedente = FormatarCodigoCedente(Boleto().Cedente());
  const std::string beneficiario =
      codigo_cedente.size() == 7 ? codigo_cedente : codigo_cedente + CalcularDVCedente(ATitulo);
  const std::string n = MontarNossoNumeroComModalidade(ATitulo);
  std::string livre = beneficiario + n.substr(2, 3) + n.substr(0, 1) + n.substr(5, 3) + n.substr(1, 1) + n.substr(8, 9);
  livre += DigitoModulo11(livre);
  const std::string codigo = InteiroComZeros(fpNumero, 3) + "9" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                             ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) + livre;
  if (codigo.size() != 43 || foundation::FiltrarDigitos(codigo) != codigo)
    throw EOrvoBoleto("Código de barras inválido para o título \"" + ATitulo.NumeroDocumento + "\": " + codigo);
  return codigo.substr(0, 4) + CalcularDACCodigoBarras(codigo) + codigo.substr(4);
}

void TOrvoCaixaEconomica::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 4, Ultimos(cedente.Agencia(), 4)),
       CampoTexto(31, 7, FormatarCodigoCedente(cedente)), CampoBrancos(38, 9), CampoTexto(47, 30, cedente.Nome),
       CampoFixo(77, "104"), CampoTexto(80, 15, "C ECON FEDERAL"), CampoFixo(95, ddmmyy_caixa(data)),
       CampoTexto(101, 3, CodigoCedenteDeSete() ? "007" : ""), CampoBrancos(104, 286),
       CampoNumero(390, 5, NumeroRemessa, "NumeroRemessa"), CampoFixo(395, "000001")},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
}

void TOrvoCaixaEconomica::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string modalidade = MontarCampoModalidade(ATitulo);
  const std::string nosso_numero =
      modalidade == "11" ? std::string(15, '0') : MontarNossoNumeroComModalidade(ATitulo).substr(2);
  ATitulo.Instrucao1 = ATitulo.DataProtesto() > 0 && ATitulo.DataProtesto() > ATitulo.Vencimento() ? "01" : "02";
  ATitulo.Instrucao2 = "00";

  const std::string codigo = FormatarCodigoCedente(cedente);
  const std::string agencia4 = Ultimos(foundation::FiltrarDigitos(cedente.Agencia()), 4);
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02";
  const std::string documento = foundation::FiltrarLetrasEDigitos(cedente.CNPJCPF());
  const std::string instrucao = InstrucaoCaixa400(ATitulo.OcorrenciaOriginal().Tipo);
  const bool juros = ATitulo.ValorMoraJuros > 0;
  std::string codigo_juros = "5";
  if (juros) {
    if (ATitulo.CodigoMora().empty())
      codigo_juros = " ";
    else if (ATitulo.CodigoMoraJuros == cjValorDia)
      codigo_juros = "1";
    else if (ATitulo.CodigoMoraJuros == cjTaxaMensal)
      codigo_juros = "3";
  }
  const std::string data_juros = juros && ATitulo.DataMoraJuros >= 0.00125 ? ddmmyy_caixa(ATitulo.DataMoraJuros) : "000000";
  const bool desconto = ATitulo.ValorDesconto > Currency();
  const std::string data_desconto =
      !desconto ? "000000"
                : (ATitulo.DataDesconto > rtl::EncodeDate(2000, 1, 1) ? ddmmyy_caixa(ATitulo.DataDesconto) : "777777");
  const bool multa = ATitulo.PercentualMulta > 0;
  const std::string data_multa = !multa ? "000000" : (ATitulo.DataMulta > 0 ? ddmmyy_caixa(ATitulo.DataMulta) : data_juros);
  const int64_t valor_multa =
      multa ? CentesimosArredondados(ATitulo.PercentualMulta * ATitulo.ValorDocumento().ToDouble() / 100.0) : 0;
  const std::string endereco = rtl::Trim(sacado.Logradouro) + ", " + rtl::Trim(sacado.Numero) + " " +
                               rtl::Trim(sacado.Complemento);
  const int sequencia = ARemessa.Count() + 1;

  const std::string registro1 = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, inscricao), CampoNumero(4, 14, documento, "CNPJCPF"),
       CampoFixo(18, codigo.size() == 6 ? DigitosNoCampo(agencia4, 4, "Agencia") + codigo : "000" + codigo),
       CampoFixo(28, cedente.ResponEmissao == tbCliEmite ? "20" : "11"), CampoFixo(30, "00"),
       CampoTexto(32, 25, ATitulo.SeuNumero), CampoFixo(57, modalidade), CampoFixo(59, nosso_numero),
       CampoBrancos(74, 3), CampoFixo(77, codigo_juros), CampoFixo(78, data_juros),
       CampoFixo(84, CodigoDescontoCaixa400(ATitulo)), CampoBrancos(85, 22), CampoFixo(107, "01"),
       CampoFixo(109, instrucao), CampoTexto(111, 10, ATitulo.NumeroDocumento),
       CampoFixo(121, ddmmyy_caixa(ATitulo.Vencimento())),
       CampoFixo(127, Centavos(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "104"),
       CampoFixo(143, "00000"), CampoFixo(148, EspecieCaixa400(ATitulo.EspecieDoc)),
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, ddmmyy_caixa(ATitulo.DataDocumento)),
       CampoNumero(157, 2, ATitulo.Instrucao1, "Instrucao1"), CampoNumero(159, 2, ATitulo.Instrucao2, "Instrucao2"),
       CampoFixo(161, Centavos(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, data_desconto),
       CampoFixo(180, Centavos(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, Centavos(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, Centavos(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : "02"),
       CampoNumero(221, 14, foundation::FiltrarLetrasEDigitos(sacado.CNPJCPF), "CNPJCPF"),
       CampoTexto(235, 40, SemQuebras(sacado.NomeSacado)), CampoTexto(275, 40, SemQuebras(endereco)),
       CampoTexto(315, 12, SemQuebras(sacado.Bairro)), CampoNumero(327, 8, foundation::FiltrarDigitos(sacado.CEP), "CEP"),
       CampoTexto(335, 15, SemQuebras(rtl::Trim(sacado.Cidade))), CampoTexto(350, 2, sacado.UF),
       CampoFixo(352, data_multa), CampoFixo(358, Centavos(valor_multa, 10, "PercentualMulta")),
       CampoTexto(368, 22, SemQuebras(sacado.Avalista())), CampoNumero(390, 2, ATitulo.Instrucao3, "Instrucao3"),
       CampoFixo(392, DiasProtestoOuBaixa(ATitulo)), CampoFixo(394, "1"),
       CampoFixo(395, NumeroNoCampo(sequencia, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(MaiusculasAscii(registro1));

  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) return;
  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "2"), CampoFixo(2, inscricao), CampoNumero(4, 14, documento, "CNPJCPF"),
      CampoFixo(18, DigitosNoCampo(agencia4, 4, "Agencia")), CampoTexto(22, 7, codigo), CampoBrancos(29, 28),
      CampoFixo(57, modalidade), CampoFixo(59, nosso_numero), CampoBrancos(74, 33), CampoFixo(107, "01"),
      CampoFixo(109, instrucao), CampoBrancos(111, 29), CampoFixo(140, "104")};
  for (int i = 0; i < 6; ++i)
    campos.push_back(CampoTexto(143 + 40 * i, 40, i < mensagem.Count() ? SemQuebras(mensagem[i]) : std::string()));
  campos.push_back(CampoBrancos(383, 12));
  campos.push_back(CampoFixo(395, NumeroNoCampo(sequencia + 1, 6, "sequencial do registro")));
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(campos, 400)));
}

void TOrvoCaixaEconomica::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

std::string TOrvoCaixaEconomica::GerarRegistroHeader240(int NumeroRemessa) {
  fQtRegLote = 0;
  fQtdTitulosLote = 0;
  fValorTotalDocs = Currency();
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
  const std::string documento = foundation::AlfanumericoMaiusculo(cedente.CNPJCPF());
  const std::string agencia = foundation::FiltrarDigitos(cedente.Agencia());
  const std::string digito_agencia = cedente.AgenciaDigito.empty() ? "0" : cedente.AgenciaDigito.substr(0, 1);
  const std::string codigo = FormatarCodigoCedente(cedente);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoNumero(19, 14, documento, "CNPJCPF"), CampoFixo(33, std::string(20, '0')), CampoNumero(53, 5, agencia, "Agencia"),
       CampoFixo(58, digito_agencia), CampoFixo(59, CompletarADireita(codigo, 7, U'0')),
       CampoFixo(66, std::string(6, '0')), CampoFixo(72, "0"), CampoTexto(73, 30, cedente.Nome),
       CampoTexto(103, 30, "CAIXA ECONOMICA FEDERAL"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoNumero(158, 6, NumeroRemessa, "NumeroRemessa"), CampoNumero(164, 3, fpLayoutVersaoArquivo, "versão do layout"),
       CampoFixo(167, "00000"), CampoBrancos(172, 20),
       CampoTexto(192, 20, boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"), CampoBrancos(212, 29)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoFixo(12, "00"), CampoNumero(14, 3, fpLayoutVersaoLote, "versão do layout"), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoNumero(19, 15, documento, "CNPJCPF"), CampoFixo(34, CompletarADireita(codigo, 7, U'0')),
       CampoFixo(41, std::string(13, '0')), CampoNumero(54, 5, agencia, "Agencia"), CampoFixo(59, digito_agencia),
       CampoFixo(60, codigo.size() == 6 ? codigo : std::string(6, '0')), CampoFixo(66, std::string(7, '0')),
       CampoFixo(73, "0"), CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80),
       CampoNumero(184, 8, NumeroRemessa, "NumeroRemessa"), CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)),
       CampoFixo(200, std::string(8, '0')), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoCaixaEconomica::MontarMensagemSegmentoR(TOrvoTitulo& ATitulo) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  std::string texto;
  for (int i = 0; i < 2; ++i)
    texto += CompletarADireita(i < mensagem.Count() ? SemQuebras(mensagem[i]) : std::string(), 40, U' ');
  return texto;
}

std::string TOrvoCaixaEconomica::MontarMensagensSegmentoS(TOrvoTitulo& ATitulo) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  std::string texto;
  for (int i = 2; i < 7 && i < mensagem.Count(); ++i) texto += CompletarADireita(SemQuebras(mensagem[i]), 40, U' ');
  return CompletarADireita(texto, 200, U' ');
}

std::string TOrvoCaixaEconomica::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  // Every check comes before anything is counted: a refused title leaves the batch as it was.
  const std::string modalidade = MontarCampoModalidade(ATitulo);
  const std::string nosso_numero = rtl::Trim(ATitulo.NossoNumero()).empty()
                                       ? std::string(15, '0')
                                       : MontarNossoNumeroComModalidade(ATitulo).substr(2);
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string agencia = foundation::FiltrarDigitos(cedente.Agencia());
  const std::string digito_agencia = cedente.AgenciaDigito.empty() ? "0" : cedente.AgenciaDigito.substr(0, 1);
  const std::string codigo = CompletarADireita(FormatarCodigoCedente(cedente), 7, U'0');
  std::string emissao = "20";
  switch (cedente.ResponEmissao) {
    case tbBancoEmite: emissao = "11"; break;
    case tbBancoReemite: emissao = "41"; break;
    case tbBancoNaoReemite: emissao = "50"; break;
    default: break;
  }
  const bool juros = ATitulo.ValorMoraJuros > 0;
  const std::string codigo_juros =
      juros && ATitulo.CodigoMora().empty() ? "1" : (ATitulo.CodigoMora().empty() ? "3" : ATitulo.CodigoMora().substr(0, 1));
  const bool desconto = ATitulo.ValorDesconto > Currency();
  const auto ddmmyyyy = [](TDateTime data) { return rtl::FormatDateTime("ddmmyyyy", data); };
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  const bool protesto = ATitulo.DataProtesto() != 0 && ATitulo.DiasDeProtesto() >= 1;
  if (protesto && ATitulo.DiasDeProtesto() > 99)
    throw EOrvoBoleto("Caixa Economica Federal: DiasDeProtesto " + std::to_string(ATitulo.DiasDeProtesto()) +
                      " não cabe em 2 posições");
  const bool baixa_depois = ATitulo.DataBaixa != 0 && DiaCivil(ATitulo.DataBaixa) > vencimento;
  const bool codigo_baixa_1 =
      ATitulo.DataProtesto() == 0 || DiaCivil(ATitulo.DataProtesto()) <= vencimento || baixa_depois;
  const int64_t dias_baixa = baixa_depois ? DiaCivil(ATitulo.DataBaixa) - vencimento : 0;
  if (dias_baixa > 999)
    throw EOrvoBoleto("Caixa Economica Federal: DataBaixa a " + std::to_string(dias_baixa) +
                      " dias do vencimento; o arquivo aceita no máximo 999 dias");
  const bool multa = ATitulo.PercentualMulta > 0;
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const bool com_avalista = !avalista.NomeAvalista.empty();

  const auto sequencia = [this] { return NumeroNoCampo(fQtRegLote + 1, 5, "quantidade de registros"); };
  const auto inicio = [&](const char* segmento) {
    return std::vector<TCampoCnab>{CampoFixo(1, banco),       CampoFixo(4, "0001"), CampoFixo(8, "3"),
                                   CampoFixo(9, sequencia()), CampoFixo(14, segmento), CampoBrancos(15, 1),
                                   CampoFixo(16, movimento)};
  };
  const auto com = [](std::vector<TCampoCnab> campos, std::initializer_list<TCampoCnab> resto) {
    campos.insert(campos.end(), resto);
    return MontarRegistroCnab(campos, 240);
  };

  const std::string p = com(
      inicio("P"),
      {CampoNumero(18, 5, agencia, "Agencia"), CampoFixo(23, digito_agencia), CampoFixo(24, codigo),
       CampoFixo(31, std::string(10, '0')), CampoFixo(41, modalidade), CampoFixo(43, nosso_numero), CampoFixo(58, "112"),
       CampoFixo(61, emissao), CampoTexto(63, 11, ATitulo.NumeroDocumento), CampoBrancos(74, 4),
       CampoFixo(78, ddmmyyyy(ATitulo.Vencimento())),
       CampoFixo(86, Centavos(EmCentavosPar(ATitulo.ValorDocumento()), 15, "ValorDocumento")),
       CampoFixo(101, "000000"), CampoTexto(107, 2, EspecieCaixa240(ATitulo.EspecieDoc)),
       CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(110, ddmmyyyy(ATitulo.DataDocumento)),
       CampoFixo(118, codigo_juros),
       CampoFixo(119, juros && ATitulo.DataMoraJuros != 0 ? ddmmyyyy(ATitulo.DataMoraJuros) : "00000000"),
       CampoFixo(127, Centavos(juros ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0, 15, "ValorMoraJuros")),
       CampoFixo(142, !desconto ? "0" : ATitulo.TipoDesconto == tdPercentualAteDataInformada ? "2" : "1"),
       CampoFixo(143, desconto && ATitulo.DataDesconto > 0 ? ddmmyyyy(ATitulo.DataDesconto) : "00000000"),
       CampoFixo(151, Centavos(desconto ? EmCentavosPar(ATitulo.ValorDesconto) : 0, 15, "ValorDesconto")),
       CampoFixo(166, Centavos(EmCentavosPar(ATitulo.ValorIOF), 15, "ValorIOF")),
       CampoFixo(181, Centavos(EmCentavosPar(ATitulo.ValorAbatimento), 15, "ValorAbatimento")),
       CampoTexto(196, 25, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero),
       CampoFixo(221, protesto ? "1" : "3"), CampoFixo(222, protesto ? NumeroNoCampo(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto") : "00"),
       CampoFixo(224, codigo_baixa_1 ? "1" : "2"), CampoFixo(225, NumeroNoCampo(dias_baixa, 3, "DataBaixa")),
       CampoFixo(228, "09"), CampoFixo(230, std::string(10, '0')), CampoBrancos(240, 1)});
  ++fQtRegLote;
  const std::string q = com(
      inicio("Q"),
      {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"),
       CampoNumero(19, 15, foundation::AlfanumericoMaiusculo(sacado.CNPJCPF), "CNPJCPF"),
       CampoTexto(34, 40, SemQuebras(sacado.NomeSacado)),
       CampoTexto(74, 40, SemQuebras(sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento)),
       CampoTexto(114, 15, SemQuebras(sacado.Bairro)), CampoNumero(129, 8, foundation::FiltrarDigitos(sacado.CEP), "CEP"),
       CampoTexto(137, 15, SemQuebras(sacado.Cidade)), CampoTexto(152, 2, sacado.UF),
       CampoFixo(154, !com_avalista ? "0" : avalista.Pessoa == pJuridica ? "2" : "1"),
       CampoNumero(155, 15, foundation::AlfanumericoMaiusculo(avalista.CNPJCPF), "CNPJCPF do avalista"),
       CampoTexto(170, 40, SemQuebras(avalista.NomeAvalista)),
       CampoTexto(210, 3, fpLayoutVersaoArquivo == 50 ? "" : "000"), CampoBrancos(213, 28)});
  ++fQtRegLote;
  const std::string r = com(
      inicio("R"),
      {CampoFixo(18, std::string(48, '0')),
       CampoFixo(66, !multa ? "0" : ATitulo.MultaValorFixo ? "1" : "2"),
       CampoFixo(67, !multa ? "00000000"
                            : ddmmyyyy(ATitulo.DataMulta > 0 ? ATitulo.DataMulta : ATitulo.Vencimento() + 1)),
       CampoFixo(75, Centavos(multa ? CentesimosArredondados(ATitulo.PercentualMulta) : 0, 15, "PercentualMulta")),
       CampoBrancos(90, 10), CampoFixo(100, MontarMensagemSegmentoR(ATitulo)),
       CampoTexto(180, 50, sacado.Email), CampoBrancos(230, 11)});
  ++fQtRegLote;
  std::string texto = p + "\r\n" + q + "\r\n" + r;
  if (ATitulo.Mensagem().Count() > 0) {
    texto += "\r\n" + com(inicio("S"), {CampoFixo(18, ATitulo.Verso ? "2" : "3"),
                                        CampoFixo(19, MontarMensagensSegmentoS(ATitulo)), CampoBrancos(219, 22)});
    ++fQtRegLote;
  }
  fValorTotalDocs += ATitulo.ValorDocumento();
  ++fQtdTitulosLote;
  return texto;
}

std::string TOrvoCaixaEconomica::GerarRegistroTrailler240(rtl::TStringList&) {
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "5"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(fQtRegLote + 2, 6, "quantidade de registros")), CampoFixo(24, NumeroNoCampo(fQtdTitulosLote, 6, "quantidade de registros")),
       CampoFixo(30, Centavos(EmCentavosPar(fValorTotalDocs), 17, "total dos títulos")),
       CampoFixo(47, std::string(46, '0')), CampoBrancos(93, 148)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "9999"), CampoFixo(8, "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(fQtRegLote + 4, 6, "quantidade de registros")), CampoBrancos(30, 211)},
      240);
  fQtRegLote = 0;
  fQtdTitulosLote = 0;
  fValorTotalDocs = Currency();
  return lote + "\r\n" + arquivo;
}

void TOrvoCaixaEconomica::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 1, "104");
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  const std::string& lote = ARetorno[1];
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 53, 5));
  const bool conta_longa = Copiar(header, 164, 3) == "047";
  const std::string conta = rtl::Trim(Copiar(header, 59, conta_longa ? 6 : 5));
  const std::string digito_conta = Copiar(header, conta_longa ? 65 : 64, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  boleto.DataArquivo = DataRetornoReordenada(lote, 192, 8, Copiar(lote, 192, 4) + Copiar(lote, 198, 2));
  boleto.DataCreditoLanc = DataRetornoReordenada(lote, 200, 8, Copiar(lote, 200, 4) + Copiar(lote, 206, 2));
  const bool fisica = Copiar(header, 18, 1) == "1";
  const std::string documento_lote = rtl::Trim(fisica ? Copiar(lote, 23, 11) : Copiar(lote, 19, 15));
  const std::string documento = Ultimos(documento_lote, fisica ? 11 : 14);
  // The beneficiary is only touched once the file is known to be its own.
  ValidarDadosRetorno(agencia, conta + digito_conta, documento, true);
  cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, lote, documento);
    cedente.SetAgencia(agencia);
    cedente.SetConta(conta);
    cedente.AgenciaDigito = "0";
    cedente.ContaDigito = digito_conta;
    cedente.CodigoCedente = conta + digito_conta;
    cedente.TipoInscricao = Copiar(lote, 18, 1) == "1" ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      const int modalidade = InteiroRetorno(linha, 40, 2, 0);
      const std::string carteira = modalidade != 0 ? CarteiraDaModalidade(modalidade) : std::string();
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      t.SeuNumero = rtl::Trim(Copiar(linha, 106, 25));
      t.NumeroDocumento = Copiar(linha, 59, 11);
      const std::string ocorrencia = Copiar(linha, 16, 2);
      const TOrvoTipoOcorrencia tipo = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 16, 2, 0));
      t.OcorrenciaOriginal().Tipo = tipo;
      const std::string pessoa = Copiar(linha, 133, 1);
      if (pessoa == "1")
        t.Sacado().Pessoa = pFisica;
      else if (pessoa == "2")
        t.Sacado().Pessoa = pJuridica;
      else if (pessoa == "0" || pessoa.empty() || pessoa[0] < '0' || pessoa[0] > '9')
        t.Sacado().Pessoa = pOutras;
      t.Sacado().CNPJCPF = Copiar(linha, 134, 15);
      t.Sacado().NomeSacado = Copiar(linha, 149, 40);
      if (const TDateTime vencimento = DataRetornoReordenada(linha, 74, 8, Copiar(linha, 74, 4) + Copiar(linha, 80, 2)); vencimento > 0)
        t.SetVencimento(vencimento);
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 42, 15)));
      t.SetCarteira(carteira);
      if (ocorrencia == "06" || ocorrencia == "09" || ocorrencia == "17") {
        t.CodigoLiquidacao = Copiar(linha, 214, 2);
        t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(InteiroRetorno(linha, 214, 2, 0));
        const int forma = InteiroRetorno(linha, 216, 2, 0);
        t.Liquidacao().FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
      } else if (ocorrencia == "02" || ocorrencia == "03" || ocorrencia == "26" || ocorrencia == "30") {
        const int motivo = MotivoNumericoRetorno(linha, 214, 2);
        if (motivo != 0) {
          t.MotivoRejeicaoComando().Add(std::to_string(motivo));
          t.DescricaoMotivoRejeicaoComando().Add(fpAOwner.CodMotivoRejeicaoToDescricao(tipo, motivo));
        }
      }
      const int banco = InteiroRetorno(linha, 97, 3, -1);
      t.Liquidacao().Banco = banco == 0 ? 104 : banco;
      t.Liquidacao().Agencia = Copiar(linha, 100, 5);
      t.Liquidacao().Origem.clear();
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *titulo;
      if (InteiroRetorno(linha, 138, 6, 0) != 0) t.DataOcorrencia = DataRetorno(linha, 138, 8);
      if (InteiroRetorno(linha, 146, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 146, 8);
      t.ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      t.ValorDesconto = ValorRetorno(linha, 33, 15);
      t.ValorAbatimento = ValorRetorno(linha, 48, 15);
      t.ValorIOF = ValorRetorno(linha, 63, 15);
      t.ValorPago = ValorRetorno(linha, 78, 15);
      t.ValorRecebido = ValorRetorno(linha, 93, 15);
      t.ValorOutrasDespesas = ValorRetorno(linha, 108, 15);
      t.ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
    } else if (segmento == "W" && titulo) {
      // A reason that is no number reads as 0 (no text) instead of stopping the whole file.
      TOrvoTitulo& t = *titulo;
      const TOrvoTipoOcorrencia tipo = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 16, 2, 0));
      t.MotivoRejeicaoComando().Add(Copiar(linha, 29, 2));
      t.DescricaoMotivoRejeicaoComando().Add(
          DescricaoMotivoRetorno(*this, tipo, Copiar(linha, 29, 2)));
    }
  }
}
void TOrvoCaixaEconomica::LerRetorno400(rtl::TStringList& ARetorno) {
  // The nosso número has 15 digits while reading and after, however the reading ends.
  struct Quinze {
    TOrvoBanco& banco;
    ~Quinze() { banco.SetTamanhoMaximoNossoNum(15); }
  } quinze{fpAOwner};
  fpTamanhoMaximoNossoNum = 15;

  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(header, 0, 400);
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = Copiar(header, 27, 4);
  const std::string codigo = rtl::Trim(Copiar(header, 31, 7));
  boleto.NumeroArquivo = InteiroRetorno(header, 390, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  ValidarDadosRetorno(agencia, codigo, "", true);
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    cedente.SetAgencia(agencia);
    cedente.CodigoCedente = codigo;
  }

  boleto.ListadeBoletos().Clear();
  fpAOwner.SetTamanhoMaximoNossoNum(15);
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo_registro = Copiar(linha, 1, 1);
    if (tipo_registro != "1" && tipo_registro != "7") continue;
    ExigirLarguraLinha(linha, i, 400);
    // The modality is checked before the title exists: a refused line leaves no half-read title.
    const int modalidade = InteiroRetorno(linha, 57, 2, 0);
    const std::string carteira = modalidade != 0 ? CarteiraDaModalidade(modalidade) : std::string();
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 32, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const TOrvoTipoOcorrencia tipo = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 109, 2, 0));
    t.OcorrenciaOriginal().Tipo = tipo;
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.SetCarteira(carteira);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 59, 15)));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.DataCredito = DataRetorno(linha, 294, 6);
    if (tipo == toRetornoRegistroRecusado) {
      const int motivo = MotivoNumericoRetorno(linha, 80, 2);
      if (motivo != 0) {
        t.MotivoRejeicaoComando().Add(std::to_string(motivo));
        t.DescricaoMotivoRejeicaoComando().Add(fpAOwner.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, motivo));
      }
    }
  }
}

}  // namespace orvo::boleto
