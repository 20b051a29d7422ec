// boleto/bancos/banco_caixa.cpp — Caixa Econômica Federal: modality, nosso número and beneficiary
// digits, barcode, printed fields, CNAB 400 records and the CNAB 400 return.
#include "boleto/bancos/banco_caixa.h"

#include <string>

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

std::string ddmmyy(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The last `n` characters of a text (all of it when shorter).
std::string Ultimos(const std::string& texto, int n) {
  const int tamanho = rtl::Utf8Length(texto);
  return tamanho <= n ? texto : rtl::Utf8Copy(texto, tamanho - n + 1, n);
}

// An amount in cents filling its whole field; an amount wider than its field is refused instead of
// being cut to its first digits (a wrong value the bank would accept).
std::string Centavos(int64_t centavos, int largura, const char* campo) {
  std::string texto = std::to_string(centavos);
  if (centavos < 0 || static_cast<int>(texto.size()) > largura)
    throw EOrvoBoleto(std::string("Caixa Economica Federal: valor de ") + campo + " (" + texto +
                      " centavos) não cabe em " + std::to_string(largura) + " posições");
  return std::string(static_cast<std::size_t>(largura) - texto.size(), '0') + texto;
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
    campo = "DataProtesto";
  } else if (t.DataBaixa > 0 && DiaCivil(t.DataBaixa) > vencimento) {
    dias = DiaCivil(t.DataBaixa) - vencimento;
    campo = "DataBaixa";
  }
  if (dias < 0) return "99";
  if (dias > 99)
    throw EOrvoBoleto(std::string("Caixa Economica Federal: ") + campo + " a " + std::to_string(dias) +
                      " dias do vencimento; o arquivo aceita no máximo 99 dias");
  return InteiroComZeros(dias, 2);
}

}  // namespace

TOrvoCaixaEconomica::TOrvoCaixaEconomica(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  fpNumero = 104;
  fpDigito = 0;
  fpNome = "Caixa Economica Federal";
  fpTamanhoMaximoNossoNum = 15;
  fpTamanhoAgencia = 5;
  fpTamanhoCarteira = 2;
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
  return CompletarAEsquerda(ACedente.CodigoCedente, CodigoCedenteDeSete() ? 7 : 6, U'0');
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
                             InteiroComZeros(EmCentavos(ATitulo.ValorDocumento()), 10) + livre;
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
       CampoFixo(77, "104"), CampoTexto(80, 15, "C ECON FEDERAL"), CampoFixo(95, ddmmyy(data)),
       CampoTexto(101, 3, CodigoCedenteDeSete() ? "007" : ""), CampoBrancos(104, 286),
       CampoNumero(390, 5, std::to_string(NumeroRemessa)), CampoFixo(395, "000001")},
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
  const std::string data_juros = juros && ATitulo.DataMoraJuros >= 0.00125 ? ddmmyy(ATitulo.DataMoraJuros) : "000000";
  const bool desconto = ATitulo.ValorDesconto > Currency();
  const std::string data_desconto =
      !desconto ? "000000"
                : (ATitulo.DataDesconto > rtl::EncodeDate(2000, 1, 1) ? ddmmyy(ATitulo.DataDesconto) : "777777");
  const bool multa = ATitulo.PercentualMulta > 0;
  const std::string data_multa = !multa ? "000000" : (ATitulo.DataMulta > 0 ? ddmmyy(ATitulo.DataMulta) : data_juros);
  const int64_t valor_multa =
      multa ? CentesimosArredondados(ATitulo.PercentualMulta * ATitulo.ValorDocumento().ToDouble() / 100.0) : 0;
  const std::string endereco = rtl::Trim(sacado.Logradouro) + ", " + rtl::Trim(sacado.Numero) + " " +
                               rtl::Trim(sacado.Complemento);
  const int sequencia = ARemessa.Count() + 1;

  const std::string registro1 = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, inscricao), CampoNumero(4, 14, documento),
       CampoFixo(18, codigo.size() == 6 ? CompletarAEsquerda(agencia4, 4, U'0') + codigo : "000" + codigo),
       CampoFixo(28, cedente.ResponEmissao == tbCliEmite ? "20" : "11"), CampoFixo(30, "00"),
       CampoTexto(32, 25, ATitulo.SeuNumero), CampoFixo(57, modalidade), CampoFixo(59, nosso_numero),
       CampoBrancos(74, 3), CampoFixo(77, codigo_juros), CampoFixo(78, data_juros),
       CampoFixo(84, CodigoDescontoCaixa400(ATitulo)), CampoBrancos(85, 22), CampoFixo(107, "01"),
       CampoFixo(109, instrucao), CampoTexto(111, 10, ATitulo.NumeroDocumento),
       CampoFixo(121, ddmmyy(ATitulo.Vencimento())),
       CampoFixo(127, Centavos(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "104"),
       CampoFixo(143, "00000"), CampoFixo(148, EspecieCaixa400(ATitulo.EspecieDoc)),
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, ddmmyy(ATitulo.DataDocumento)),
       CampoNumero(157, 2, ATitulo.Instrucao1), CampoNumero(159, 2, ATitulo.Instrucao2),
       CampoFixo(161, Centavos(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, data_desconto),
       CampoFixo(180, Centavos(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, Centavos(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, Centavos(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : "02"),
       CampoNumero(221, 14, foundation::FiltrarLetrasEDigitos(sacado.CNPJCPF)),
       CampoTexto(235, 40, SemQuebras(sacado.NomeSacado)), CampoTexto(275, 40, SemQuebras(endereco)),
       CampoTexto(315, 12, SemQuebras(sacado.Bairro)), CampoNumero(327, 8, foundation::FiltrarDigitos(sacado.CEP)),
       CampoTexto(335, 15, SemQuebras(rtl::Trim(sacado.Cidade))), CampoTexto(350, 2, sacado.UF),
       CampoFixo(352, data_multa), CampoFixo(358, Centavos(valor_multa, 10, "PercentualMulta")),
       CampoTexto(368, 22, SemQuebras(sacado.Avalista())), CampoNumero(390, 2, ATitulo.Instrucao3),
       CampoFixo(392, DiasProtestoOuBaixa(ATitulo)), CampoFixo(394, "1"),
       CampoFixo(395, InteiroComZeros(sequencia, 6))},
      400);
  ARemessa.Add(MaiusculasAscii(registro1));

  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) return;
  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "2"), CampoFixo(2, inscricao), CampoNumero(4, 14, documento),
      CampoFixo(18, CompletarAEsquerda(agencia4, 4, U'0')), CampoTexto(22, 7, codigo), CampoBrancos(29, 28),
      CampoFixo(57, modalidade), CampoFixo(59, nosso_numero), CampoBrancos(74, 33), CampoFixo(107, "01"),
      CampoFixo(109, instrucao), CampoBrancos(111, 29), CampoFixo(140, "104")};
  for (int i = 0; i < 6; ++i)
    campos.push_back(CampoTexto(143 + 40 * i, 40, i < mensagem.Count() ? SemQuebras(mensagem[i]) : std::string()));
  campos.push_back(CampoBrancos(383, 12));
  campos.push_back(CampoFixo(395, InteiroComZeros(sequencia + 1, 6)));
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(campos, 400)));
}

void TOrvoCaixaEconomica::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))}, 400));
}

std::string TOrvoCaixaEconomica::GerarRegistroHeader240(int) { throw EOrvoBoleto("CNAB 240 não implementado."); }

std::string TOrvoCaixaEconomica::GerarRegistroTransacao240(TOrvoTitulo&) {
  throw EOrvoBoleto("CNAB 240 não implementado.");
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
  if (InteiroRetorno(header, 77, 3, -1) != fpNumero)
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
    const int modalidade = InteiroRetorno(linha, 57, 2, 0);
    t.SetCarteira(modalidade != 0 ? CarteiraDaModalidade(modalidade) : std::string());
    t.SetNossoNumero(Copiar(linha, 59, 15));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.DataCredito = DataRetorno(linha, 294, 6);
    if (tipo == toRetornoRegistroRecusado) {
      const int motivo = InteiroRetorno(linha, 80, 2, 0);
      if (motivo != 0) {
        t.MotivoRejeicaoComando().Add(std::to_string(motivo));
        t.DescricaoMotivoRejeicaoComando().Add(fpAOwner.CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, motivo));
      }
    }
  }
}

}  // namespace orvo::boleto
