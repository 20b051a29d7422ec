// boleto/bancos/banco_caixa_sicob.cpp — Caixa Econômica Federal, SICOB collection: nosso número and
// the beneficiary's digits, barcode, CNAB 400 and CNAB 240 remittances and returns, code tables.
#include "boleto/bancos/banco_caixa_sicob.h"
#include "boleto/bancos/textos/banco_caixa_sicob.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <initializer_list>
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

using namespace textos::banco_caixa_sicob;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kSicob = "Caixa Economica Federal";

// The last `n` characters of a text (all of it when shorter).
std::string UltimosSicob(const std::string& texto, std::size_t n) {
  return texto.size() <= n ? texto : texto.substr(texto.size() - n);
}

// The last `largura` digits of a nosso número whose form puts `prefixo` before them: the places
// before those hold that prefix or zeros (the number as the form prints it, or as typed without
// it); a digit of its own there would be replaced by the prefix, giving another title's number, and
// is refused naming the number.
std::string DepoisDoPrefixoSicob(const std::string& numero, std::string_view prefixo, std::size_t largura,
                                 const std::string& documento) {
  if (numero.size() <= largura) return numero;
  const std::string antes = foundation::RemoverZerosIniciais(numero.substr(0, numero.size() - largura));
  if (antes != "0" && antes != prefixo)
    throw EOrvoCampoNaoCabe(std::string(kSicob),
                            "NossoNumero do título \"" + documento + "\" depois do prefixo " + std::string(prefixo),
                            numero, static_cast<int>(largura));
  return numero.substr(numero.size() - largura);
}

std::string DataSicob(TDateTime data, const char* formato) { return rtl::FormatDateTime(formato, data); }

// Whole days from the due date to a later date, or nothing when the date is not after it.
int64_t DiasAposVencimentoSicob(const TOrvoTitulo& t, TDateTime data) {
  const int64_t vencimento = DiaCivil(t.Vencimento());
  return data > 0 && DiaCivil(data) > vencimento ? DiaCivil(data) - vencimento : 0;
}

std::string Instrucao400Sicob(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaAlterarControleParticipante: return "07";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa:
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros: return "11";
    case toRemessaAlterarNomeEnderecoSacado: return "12";
    case toRemessaOutrasOcorrencias: return "31";
    case toRemessaCancelarDesconto: return "32";
    default: return "01";
  }
}

std::string Movimento240Sicob(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros: return "31";
    default: return "01";
  }
}

std::string Especie400Sicob(const std::string& especie) {
  static constexpr std::pair<const char*, const char*> kEspecies[] = {
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return codigo;
  return "00";
}

std::string Especie240Sicob(const std::string& especie) {
  static constexpr std::pair<const char*, const char*> kEspecies[] = {
      {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"},
      {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"}, {"TM", "14"},
      {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"}, {"AP", "20"},  {"ME", "21"},
      {"PC", "22"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return codigo;
  return "99";
}

std::string Pessoa240Sicob(TOrvoPessoa pessoa) {
  switch (pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    case pOutras: return "9";
    default: return " ";
  }
}

std::string EmissaoDistribuicaoSicob(TOrvoResponEmissao emissao) {
  switch (emissao) {
    case tbCliEmite: return "22";
    case tbBancoEmite: return "11";
    case tbBancoReemite: return "41";
    case tbBancoNaoReemite: return "52";
    default: return "22";  // slips pre-printed by the bank are sent by the beneficiary
  }
}

// ---- code tables ----

std::string TextoDoMotivoSicob(TListaMotivos tabela, int codigo) {
  for (const TMotivoBanco& m : tabela)
    if (m.codigo == codigo) return m.texto;
  return {};
}

}  // namespace

TOrvoCaixaEconomicaSICOB::TOrvoCaixaEconomicaSICOB(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobCaixaSicob).Valores);
  fpOrientacoesBanco->Clear();
  fpOrientacoesBanco->Add(
      "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
      "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
      "Ouvidoria: 0800 725 7474\r\n"
      " caixa.gov.br ");
}

std::string TOrvoCaixaEconomicaSICOB::GetLocalPagamento() {
  return "Preferencialmente nas Casas Lotéricas até o valor limite";
}

void TOrvoCaixaEconomicaSICOB::EhObrigatorioAgenciaDV() {}

int TOrvoCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string&,
                                                           const std::string& Convenio) {
  return InteiroOuZero(Copiar(Convenio, 1, 3)) == 870 && Carteira == "SR" ? 15 : 10;
}

std::string TOrvoCaixaEconomicaSICOB::FormatarNossoNumeroSICOB(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string n = FiltrarDigitos(ATitulo.NossoNumero());
  const std::string& carteira = ATitulo.Carteira();
  const std::string& documento = ATitulo.NumeroDocumento;
  if (carteira == "SR") {
    if (InteiroOuZero(Copiar(cedente.Convenio, 1, 3)) == 870 && cedente.TipoCarteira == tctEletronica)
      return "8" + CompletarAEsquerda(DepoisDoPrefixoSicob(n, "8", 14, documento), 14, U' ');
    return "82" + CompletarAEsquerda(DepoisDoPrefixoSicob(n, "82", 8, documento), 8, U' ');
  }
  if (carteira == "CS") return CompletarAEsquerda(DepoisDoPrefixoSicob(n, "", 10, documento), 10, U'0');
  return "9" + CompletarAEsquerda(DepoisDoPrefixoSicob(n, "9", 9, documento), 9, U'0');
}

int TOrvoCaixaEconomicaSICOB::CodigoDaCarteira(const std::string& ACarteira) {
  if (ACarteira == "CR") return 12;
  if (ACarteira == "SR") return 14;
  if (ACarteira == "DE") return 41;
  return 11;
}

// Modulo 11 with the weights 9 to 2 from the right; the digit is the remainder, 10 giving "0".
std::string TOrvoCaixaEconomicaSICOB::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorInicial = 9;
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->Documento = FiltrarDigitos(FormatarNossoNumeroSICOB(ATitulo));
  fpModulo->Calcular();
  return fpModulo->ModuloFinal() == 10 ? std::string("0") : std::to_string(fpModulo->ModuloFinal());
}

namespace {

// Modulo 11 with the weights 2 to 9 from the right; 11 minus the remainder, 0 for remainders 0 and 1.
std::string DigitoBeneficiarioSicob(foundation::TOrvoCalcDigito& modulo, const std::string& documento) {
  modulo.CalculoPadrao();
  modulo.MultiplicadorInicial = 2;
  modulo.MultiplicadorFinal = 9;
  modulo.Documento = documento;
  modulo.Calcular();
  return std::to_string(modulo.DigitoFinal());
}

}  // namespace

std::string TOrvoCaixaEconomicaSICOB::CalcularDVCedente(TOrvoTitulo&, bool UsaAgencia) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return DigitoBeneficiarioSicob(*fpModulo, UsaAgencia ? UltimosSicob(cedente.Agencia(), 4) + UltimosSicob(cedente.CodigoCedente, 11)
                                                  : UltimosSicob(cedente.CodigoCedente, 8));
}

std::string TOrvoCaixaEconomicaSICOB::CalcularDVAgenciaCodigo(bool AComAgencia) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string conta = UltimosSicob(cedente.CodigoCedente, 8);
  return DigitoBeneficiarioSicob(*fpModulo, AComAgencia ? cedente.Agencia() + CompletarAEsquerda(conta, 8, U'0')
                                                   : CompletarAEsquerda(conta, 12, U'0'));
}

std::string TOrvoCaixaEconomicaSICOB::MontarCampoCodigoCedente(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string& codigo = cedente.CodigoCedente;
  return UltimosSicob(cedente.Agencia(), 4) + "." + Copiar(codigo, std::max(1, static_cast<int>(codigo.size()) - 10), 3) + "." +
         UltimosSicob(codigo, 8) + "-" + CalcularDVCedente(ATitulo, true);
}

std::string TOrvoCaixaEconomicaSICOB::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return FormatarNossoNumeroSICOB(ATitulo) + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoCaixaEconomicaSICOB::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  const std::string t = FormatarNossoNumeroSICOB(ATitulo);
  const std::string c = SignificativosNoCampo(rtl::Trim(cedente.CodigoCedente), 11, kSicob, "CodigoCedente" + titulo);
  const std::string a = SignificativosNoCampo(rtl::Trim(cedente.Agencia()), 4, kSicob, "Agencia" + titulo);
  // The long number's form keeps the code's last 5 digits and the number after its prefix "8".
  return t.size() <= 11 ? t + a + c : UltimosSicob(c, 5) + a + "87" + UltimosSicob(t, 14);
}

// ---- CNAB 400 ---------------------------------------------------------------------------------

void TOrvoCaixaEconomicaSICOB::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  if (boleto.ListadeBoletos().Count() == 0) throw EOrvoBoleto("Lista de Boletos está vazia");
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string codigo = FiltrarDigitos(MontarCampoCodigoCedente(*boleto.ListadeBoletos().GetObject(0)));
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoNumero(27, 16, codigo, "CodigoCedente"),
       CampoBrancos(43, 4), CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoTexto(80, 15, "C ECON FEDERAL"), CampoFixo(95, DataSicob(data, "ddmmyy")), CampoBrancos(101, 289),
       CampoFixo(390, NumeroNoCampo(NumeroRemessa, 5, kSicob, "NumeroRemessa")), CampoFixo(395, "000001")},
      400)));
}

void TOrvoCaixaEconomicaSICOB::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kSicob, campo + titulo);
  };

  // The bank numbers the slips of carteira "CS" (and of "CR" when it emits them): the file then
  // carries zeros and no digit.
  const int carteira = CodigoDaCarteira(ATitulo.Carteira());
  std::string nosso_numero(10, '0');
  std::string digito = " ";
  if (!(carteira == 11 || (carteira == 12 && cedente.ResponEmissao != tbCliEmite))) {
    nosso_numero = DigitosNoCampo(FormatarNossoNumeroSICOB(ATitulo), 10, kSicob, "NossoNumero" + titulo);
    digito = CalcularDigitoVerificador(ATitulo);
  }

  const int64_t dias_protesto = DiasAposVencimentoSicob(ATitulo, ATitulo.DataProtesto());
  if (dias_protesto == 0) ATitulo.Instrucao1 = "07";

  const bool desconto = ATitulo.ValorDesconto > Currency();
  const std::string data_desconto =
      !desconto ? "000000"
                : (ATitulo.DataDesconto > rtl::EncodeDate(2000, 1, 1) ? DataSicob(ATitulo.DataDesconto, "ddmmyy") : "777777");
  const std::string data_juros = ATitulo.ValorMoraJuros > 0 && ATitulo.DataMoraJuros >= 0.00125
                                     ? DataSicob(ATitulo.DataMoraJuros, "ddmmyy")
                                     : std::string("000000");
  const int64_t multa = ATitulo.MultaValorFixo ? CentesimosArredondados(ATitulo.PercentualMulta)
                                               : CentesimosArredondados(ATitulo.PercentualMulta * ATitulo.ValorDocumento().ToDouble() / 100.0);
  const std::string endereco =
      rtl::Trim(sacado.Logradouro) + ", " + rtl::Trim(sacado.Numero) + " " + rtl::Trim(sacado.Complemento);
  const std::string mensagem = ATitulo.Mensagem().Count() > 0 ? ATitulo.Mensagem()[0] : std::string();

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, rtl::Trim(cedente.Convenio).size() >= 7 ? "7" : "1"),
       CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)),
       CampoNumero(18, 16, FiltrarDigitos(MontarCampoCodigoCedente(ATitulo)), "CodigoCedente"), CampoBrancos(34, 2),
       CampoFixo(36, "00"), CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, nosso_numero),
       CampoFixo(73, digito), CampoBrancos(74, 3), CampoTexto(77, 30, mensagem),
       CampoFixo(107, NumeroNoCampo(carteira, 2, "Carteira")), CampoFixo(109, Instrucao400Sicob(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, DataSicob(ATitulo.Vencimento(), "ddmmyy")),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, "104"), CampoFixo(143, "00000"), CampoFixo(148, Especie400Sicob(ATitulo.EspecieDoc)),
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, DataSicob(ATitulo.DataDocumento, "ddmmyy")),
       CampoNumero(157, 2, ATitulo.Instrucao1, "Instrucao1"), CampoNumero(159, 2, ATitulo.Instrucao2, "Instrucao2"),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, data_desconto), CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : "02"), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, endereco), CampoTexto(315, 12, sacado.Bairro),
       {327, 8, TLadoPreenchimento::Esquerda, U' ', FiltrarDigitos(sacado.CEP)},
       CampoTexto(335, 15, rtl::Trim(sacado.Cidade)), CampoTexto(350, 2, sacado.UF), CampoFixo(352, data_juros),
       CampoFixo(358, numero(multa, 10, "PercentualMulta")), CampoTexto(368, 22, sacado.NomeSacado),
       CampoFixo(390, "00"), CampoFixo(392, numero(dias_protesto, 2, "DiasDeProtesto")), CampoFixo(394, "1"),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

void TOrvoCaixaEconomicaSICOB::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(header, 0, 400);

  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 27, 4));
  const std::string agencia_digito = Copiar(header, 31, 1);
  const std::string conta = rtl::Trim(Copiar(header, 32, 8));
  const std::string conta_digito = Copiar(header, 40, 1);
  const std::string codigo = Copiar(header, 150, 7);
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  ValidarDadosRetorno(agencia, conta, "", false);
  cedente.Nome = nome;
  cedente.SetAgencia(agencia);
  cedente.SetConta(conta);
  cedente.AgenciaDigito = agencia_digito;
  cedente.ContaDigito = conta_digito;
  cedente.CodigoCedente = codigo;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string registro = Copiar(linha, 1, 1);
    if (registro != "1" && registro != "7") continue;
    ExigirLarguraLinha(linha, i, 400);
    // The reason is read before the title exists: a refused line leaves no half-read title.
    const int ocorrencia = InteiroRetorno(linha, 109, 2, 0);
    const bool com_motivo = ocorrencia >= 2 && ocorrencia <= 10;
    const int motivo = com_motivo ? CodigoRetorno(linha, 87, 2) : 0;
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SetCarteira(Copiar(linha, 107, 2));
    fpAOwner.SetTamanhoMaximoNossoNum(CalcularTamMaximoNossoNumero(t.Carteira(), "", cedente.Convenio));
    t.SeuNumero = Copiar(linha, 39, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (com_motivo) {
      t.MotivoRejeicaoComando().Add(Copiar(linha, 87, 2));
      t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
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
    // The number without its digit (063-072): with the digit at 073 it would be one too long.
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 10)));
    t.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (InteiroRetorno(linha, 176, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 294, 6);
  }
  fpTamanhoMaximoNossoNum = 10;
}

// ---- CNAB 240 ---------------------------------------------------------------------------------

std::string TOrvoCaixaEconomicaSICOB::GerarRegistroHeader240(int NumeroRemessa) {
  TOrvoBoleto& boleto = Boleto();
  if (boleto.ListadeBoletos().Count() == 0) throw EOrvoBoleto("Lista de Boletos está vazia");
  TOrvoTitulo& primeiro = *boleto.ListadeBoletos().GetObject(0);
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
  const std::string agencia4 = DigitosNoCampo(FiltrarDigitos(UltimosSicob(cedente.Agencia(), 4)), 4, "Agencia");
  const std::string agencia5 = DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 5, "Agencia");
  const std::string digito_agencia = cedente.AgenciaDigito.empty() ? "0" : cedente.AgenciaDigito.substr(0, 1);
  const std::string conta12 = DigitosNoCampo(UltimosSicob(cedente.CodigoCedente, 8), 12, "CodigoCedente");
  const TCampoCnab codigo{0, 11, TLadoPreenchimento::Direita, U'0', cedente.CodigoCedente};
  const std::string remessa = NumeroNoCampo(NumeroRemessa, 6, kSicob, "NumeroRemessa");
  const auto em = [](TCampoCnab campo, int posicao) {
    campo.Posicao = posicao;
    return campo;
  };

  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(33, agencia4), em(codigo, 37),
       CampoFixo(48, CalcularDVCedente(primeiro, true)), CampoBrancos(49, 4), CampoFixo(53, agencia5),
       CampoFixo(58, digito_agencia), CampoFixo(59, conta12), CampoFixo(71, CalcularDVCedente(primeiro, false)),
       CampoFixo(72, CalcularDVAgenciaCodigo(true)), CampoTexto(73, 30, cedente.Nome),
       CampoTexto(103, 40, "CAIXA ECONOMICA FEDERAL"), CampoFixo(143, "1"), CampoFixo(144, DataSicob(agora, "ddmmyyyy")),
       CampoFixo(152, DataSicob(agora, "hhnnss")), CampoFixo(158, remessa), CampoFixo(164, "030"),
       CampoFixo(167, "00000"), CampoBrancos(172, 20),
       CampoTexto(192, 20, boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"), CampoBrancos(212, 29)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoFixo(12, "00"), CampoFixo(14, "020"), CampoBrancos(17, 1), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)), CampoFixo(34, agencia4), em(codigo, 38),
       CampoFixo(49, CalcularDVCedente(primeiro, true)), CampoBrancos(50, 4), CampoFixo(54, agencia5),
       CampoFixo(59, digito_agencia), CampoFixo(60, conta12), CampoFixo(72, CalcularDVCedente(primeiro, false)),
       CampoFixo(73, CalcularDVAgenciaCodigo(true)), CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80),
       CampoFixo(184, "00" + remessa), CampoFixo(192, DataSicob(agora, "ddmmyyyy")), CampoFixo(200, "00000000"),
       CampoBrancos(208, 33)},
      240);
  return MaiusculasAscii(arquivo) + "\r\n" + MaiusculasAscii(lote);
}

std::string TOrvoCaixaEconomicaSICOB::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kSicob, campo + titulo);
  };
  int indice = -1;
  for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i)
    if (boleto.ListadeBoletos().GetObject(i) == &ATitulo) indice = i;
  if (indice < 0) throw EOrvoBoleto(std::string(kSicob) + ": o título" + titulo + " não está na lista de boletos");
  const int primeiro_segmento = 3 * indice + 1;
  TOrvoTitulo& primeiro = *boleto.ListadeBoletos().GetObject(0);

  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const std::string movimento = Movimento240Sicob(ATitulo.OcorrenciaOriginal().Tipo);
  const auto inicio = [&](int deslocamento, const char* segmento) {
    return std::vector<TCampoCnab>{CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "3"),
                                   CampoFixo(9, numero(primeiro_segmento + deslocamento, 5, "sequência do segmento")),
                                   CampoFixo(14, segmento), CampoBrancos(15, 1), CampoFixo(16, movimento)};
  };
  const auto com = [](std::vector<TCampoCnab> campos, std::initializer_list<TCampoCnab> resto) {
    campos.insert(campos.end(), resto);
    return campos;
  };

  const TDateTime vencimento = ATitulo.Vencimento();
  const bool juros = ATitulo.ValorMoraJuros > 0;
  const std::string data_juros =
      !juros ? "00000000"
             : DataSicob(ATitulo.DataMoraJuros > 0 ? ATitulo.DataMoraJuros : vencimento + 1, "ddmmyyyy");
  const bool desconto = ATitulo.ValorDesconto > Currency();
  const std::string data_desconto =
      desconto && ATitulo.DataDesconto > 0 ? DataSicob(ATitulo.DataDesconto, "ddmmyyyy") : std::string("00000000");
  const int64_t dias_protesto = DiasAposVencimentoSicob(ATitulo, ATitulo.DataProtesto());
  const int64_t dias_baixa = ATitulo.DataBaixa != 0 ? DiasAposVencimentoSicob(ATitulo, ATitulo.DataBaixa) : 0;
  const std::string nosso_numero = DigitosNoCampo(FormatarNossoNumeroSICOB(ATitulo) + CalcularDigitoVerificador(ATitulo),
                                                  11, kSicob, "NossoNumero" + titulo);
  const std::string seu_numero = rtl::Trim(ATitulo.SeuNumero).empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero;
  const std::string agencia5 = DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 5, "Agencia");

  const std::string p = MontarRegistroCnab(
      com(inicio(0, "P"),
          {CampoFixo(18, agencia5),
           CampoFixo(23, cedente.AgenciaDigito.empty() ? "0" : cedente.AgenciaDigito.substr(0, 1)),
           CampoFixo(24, DigitosNoCampo(UltimosSicob(cedente.CodigoCedente, 8), 12, "CodigoCedente")),
           CampoFixo(36, CalcularDVCedente(primeiro, false)), CampoFixo(37, CalcularDVAgenciaCodigo(false)),
           CampoBrancos(38, 9), CampoNumero(47, 11, nosso_numero, "NossoNumero"), CampoFixo(58, "112"),
           CampoFixo(61, EmissaoDistribuicaoSicob(cedente.ResponEmissao)), CampoTexto(63, 11, ATitulo.NumeroDocumento),
           CampoBrancos(74, 4), CampoFixo(78, DataSicob(vencimento, "ddmmyyyy")),
           CampoFixo(86, numero(EmCentavosPar(ATitulo.ValorDocumento()), 15, "ValorDocumento")),
           CampoFixo(101, "00000"), CampoFixo(106, "0"), CampoTexto(107, 2, Especie240Sicob(ATitulo.EspecieDoc)),
           CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(110, DataSicob(ATitulo.DataDocumento, "ddmmyyyy")),
           CampoFixo(118, juros ? "1" : "0"), CampoFixo(119, data_juros),
           CampoFixo(127, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros")),
           CampoFixo(142, desconto ? "1" : "0"), CampoFixo(143, data_desconto),
           CampoFixo(151, numero(EmCentavosPar(ATitulo.ValorDesconto), 15, "ValorDesconto")),
           CampoFixo(166, numero(EmCentavosPar(ATitulo.ValorIOF), 15, "ValorIOF")),
           CampoFixo(181, numero(EmCentavosPar(ATitulo.ValorAbatimento), 15, "ValorAbatimento")),
           CampoTexto(196, 25, seu_numero), CampoFixo(221, dias_protesto > 0 ? "1" : "3"),
           CampoFixo(222, numero(dias_protesto, 2, "DiasDeProtesto")), CampoFixo(224, dias_baixa > 0 ? "1" : "2"),
           CampoFixo(225, numero(dias_baixa, 3, "DataBaixa")), CampoFixo(228, "09"), CampoBrancos(230, 11)}),
      240);
  const std::string q = MontarRegistroCnab(
      com(inicio(1, "Q"),
          {CampoFixo(18, sacado.Pessoa == pNenhum ? "9" : Pessoa240Sicob(sacado.Pessoa)),
           CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)), CampoTexto(34, 40, sacado.NomeSacado),
           CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
           CampoTexto(114, 15, sacado.Bairro), CampoNumero(129, 8, FiltrarDigitos(sacado.CEP), "CEP"),
           CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoFixo(154, Pessoa240Sicob(avalista.Pessoa)),
           CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)), CampoTexto(170, 40, avalista.NomeAvalista),
           CampoBrancos(210, 31)}),
      240);
  const bool multa = ATitulo.PercentualMulta > 0;
  const std::string data_multa =
      !multa ? "00000000" : DataSicob(ATitulo.DataMulta > 0 ? ATitulo.DataMulta : vencimento + 1, "ddmmyyyy");
  const std::string r = MontarRegistroCnab(
      com(inicio(2, "R"),
          {CampoBrancos(18, 48), CampoFixo(66, DefineCodigoTipoMulta(ATitulo)), CampoFixo(67, data_multa),
           CampoFixo(75, numero(CentesimosArredondados(ATitulo.PercentualMulta), 15, "PercentualMulta")),
           CampoBrancos(90, 151)}),
      240);
  return MaiusculasAscii(p) + "\r\n" + MaiusculasAscii(q) + "\r\n" + MaiusculasAscii(r);
}

std::string TOrvoCaixaEconomicaSICOB::GerarRegistroTrailler240(rtl::TStringList&) {
  // The header and three segments per title: the counts follow from the titles alone.
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const int n = Boleto().ListadeBoletos().Count() + 1;
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "5"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(3 * n - 1, 6, kSicob, "registros do lote")), CampoFixo(24, std::string(23, '0')),
       CampoBrancos(47, 23), CampoFixo(70, std::string(23, '0')), CampoBrancos(93, 148)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "9999"), CampoFixo(8, "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(3 * n + 1, 6, kSicob, "registros do arquivo")), CampoBrancos(30, 211)},
      240);
  return lote + "\r\n" + arquivo;
}

void TOrvoCaixaEconomicaSICOB::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 143, "2");
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  const std::string& lote = ARetorno[1];

  const std::string agencia = rtl::Trim(Copiar(header, 53, 5));
  const std::string conta = rtl::Trim(Copiar(header, 63, 8));
  const std::string conta_digito = Copiar(header, 72, 1);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  if (InteiroRetorno(lote, 200, 8, 0) != 0) boleto.DataCreditoLanc = DataRetorno(lote, 200, 8);
  const bool fisica = Copiar(lote, 18, 1) == "1";
  cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  const std::string documento =
      fisica ? UltimosSicob(rtl::Trim(Copiar(lote, 23, 11)), 11) : UltimosSicob(rtl::Trim(Copiar(lote, 19, 15)), 14);

  ValidarDadosRetorno(agencia, conta, documento, false);
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, lote, documento);
    cedente.SetAgencia(agencia);
    cedente.SetConta(conta);
    cedente.AgenciaDigito = "0";
    cedente.ContaDigito = conta_digito;
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      fpAOwner.SetTamanhoMaximoNossoNum(CalcularTamMaximoNossoNumero(t.Carteira(), "", cedente.Convenio));
      t.SeuNumero = Copiar(linha, 59, 11);
      t.NumeroDocumento = Copiar(linha, 106, 25);
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 47, 10)));
      t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(InteiroRetorno(linha, 16, 2, 0));
      const std::string motivo = Copiar(linha, 214, 2);
      if (rtl::Trim(motivo) != "00") {
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(
            DescricaoMotivoRetorno(*this, t.OcorrenciaOriginal().Tipo, motivo));
      }
      t.SetVencimento(DataRetorno(linha, 74, 8));
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *titulo;
      if (InteiroRetorno(linha, 138, 8, 0) != 0) t.DataOcorrencia = DataRetorno(linha, 138, 8);
      LerValoresSegmentoU(linha, t);
      t.ValorRecebido = ValorRetorno(linha, 78, 15);
    }
  }
}

// ---- code tables ------------------------------------------------------------------------------

namespace {

TOrvoTipoOcorrencia TipoDoCodigoSicob(TListaOcorrencias tabela, int codigo) {
  for (const TOcorrenciaDoNumero& o : tabela)
    if (o.codigo == codigo) return o.tipo;
  return toTipoOcorrenciaNenhum;
}

std::optional<TOcorrenciaDoNumero> LinhaDoTipoSicob(TListaOcorrencias tabela, TOrvoTipoOcorrencia tipo) {
  for (const TOcorrenciaDoNumero o : tabela)
    if (o.tipo == tipo) return o;
  return std::nullopt;
}

}  // namespace

TOrvoTipoOcorrencia TOrvoCaixaEconomicaSICOB::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? TipoDoCodigoSicob(kOcorrencias240Sicob, CodOcorrencia)
                                        : TipoDoCodigoSicob(kOcorrencias400Sicob, CodOcorrencia);
}

std::string TOrvoCaixaEconomicaSICOB::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::optional<TOcorrenciaDoNumero> o = Boleto().LayoutRemessa == c240 ? LinhaDoTipoSicob(kOcorrencias240Sicob, TipoOcorrencia)
                                                            : LinhaDoTipoSicob(kOcorrencias400Sicob, TipoOcorrencia);
  return o ? InteiroComZeros(o->codigo, 2) : std::string();
}

std::string TOrvoCaixaEconomicaSICOB::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::optional<TOcorrenciaDoNumero> o = Boleto().LayoutRemessa == c240 ? LinhaDoTipoSicob(kOcorrencias240Sicob, TipoOcorrencia)
                                                            : LinhaDoTipoSicob(kOcorrencias400Sicob, TipoOcorrencia);
  return o ? o->descricao : std::string();
}

TOrvoTipoOcorrencia TOrvoCaixaEconomicaSICOB::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarControleParticipante;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 10: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 11: return toRemessaDispensarJuros;
    case 12: return toRemessaAlterarNomeEnderecoSacado;
    case 31: return toRemessaOutrasOcorrencias;
    case 32: return toRemessaCancelarDesconto;
    default: return toRemessaRegistrar;
  }
}

std::string TOrvoCaixaEconomicaSICOB::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoAlteracaoOutrosDadosRejeitada:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado: return TextoDoMotivoSicob(kMotivosRejeicaoSicob, CodMotivo);
    case toRetornoBaixado:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: return TextoDoMotivoSicob(kMotivosLiquidacaoSicob, CodMotivo);
    case toRetornoDebitoTarifas: return TextoDoMotivoSicob(kMotivosTarifaSicob, CodMotivo);
    default: return {};
  }
}

}  // namespace orvo::boleto
