// boleto/bancos/banco_moneyplus.cpp — BMP Money Plus: digit text, barcode free field, species and
// remittance codes, CNAB 400 detail records and CNAB 240 segments.
#include "boleto/bancos/banco_moneyplus.h"
#include "boleto/bancos/codigos_familia_bradesco.h"

#include <string_view>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

// The digits of a text read as a number (0 when there are none): agency and account of the detail.
int64_t numero_dos_digitos_moneyplus(std::string_view texto) {
  const std::string digitos = FiltrarDigitos(texto);
  int64_t valor = 0;
  return (!digitos.empty() && rtl::TryStrToInt64(digitos, valor)) ? valor : 0;
}

// The species codes: the first name equal to the title's species (letter case ignored) gives the
// code of the layout and version; none where the column has no code for the name.
struct EspecieMoneyPlus {
  std::string_view sigla;
  const char* c240;
  const char* c400_versao2;
  const char* c400;
};

constexpr EspecieMoneyPlus kEspeciesMoneyPlus[] = {
    {"CH", "01", nullptr, "01"},      {"DM", "02", "01", "02"},       {"DMI", "03", nullptr, "03"},
    {"DS", "04", "12", "04"},         {"DSI", "05", nullptr, "05"},   {"DR", "06", nullptr, "06"},
    {"LC", "07", "10", "07"},         {"NCC", "08", nullptr, "08"},   {"NCE", "09", nullptr, "09"},
    {"NCI", "10", nullptr, "10"},     {"NCR", "11", nullptr, "11"},   {"NP", "12", "02", "12"},
    {"NPR", "13", nullptr, "13"},     {"TM", "14", nullptr, "14"},    {"TS", "15", nullptr, "15"},
    {"NS", "16", "03", "16"},         {"RC", "17", nullptr, "17"},    {"FAT", "18", nullptr, "18"},
    {"ND", "19", "11", "19"},         {"AP", "20", nullptr, "20"},    {"ME", "21", nullptr, "21"},
    {"PC", "22", nullptr, "22"},      {"NF", "23", nullptr, nullptr}, {"PF", nullptr, nullptr, "23"},
    {"DD", "24", nullptr, "24"},      {"CPR", "25", nullptr, "25"},   {"WT", nullptr, nullptr, "26"},
    {"DAE", nullptr, nullptr, "27"},  {"DAM", nullptr, nullptr, "28"}, {"DAU", nullptr, nullptr, "29"},
    {"EC", nullptr, nullptr, "30"},   {"CC", nullptr, nullptr, "31"}, {"CS", nullptr, "04", nullptr},
    {"REC", nullptr, "05", nullptr},  {"BDP", nullptr, "32", nullptr}, {"BP", nullptr, nullptr, "32"},
    {"OU", nullptr, "99", "99"},
};

std::string ddmmyy_moneyplus(TDateTime data) { return DataCnab(data, "ddmmyy"); }

}  // namespace

TOrvoBancoBradescoMoneyPlus::TOrvoBancoBradescoMoneyPlus(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobMoneyPlus).Valores);
  fpLayoutVersaoArquivo = 84;
  fpLayoutVersaoLote = 42;
  fpDensidadeGravacao = "06250";
  fpModuloMultiplicadorInicial = 2;
  fpModuloMultiplicadorFinal = 7;
  fpCodParametroMovimento = "MX";
  FDigitosSequencialArquivoRemessa = 7;
}

std::string TOrvoBancoBradescoMoneyPlus::DigitoModuloToTexto() {
  return DigitoModulo11ComP();
}

std::string TOrvoBancoBradescoMoneyPlus::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), fpTamanhoAgencia, fpNome, "Agencia" + titulo) +
         ATitulo.Carteira() + ATitulo.NossoNumero() + SignificativosNoCampo(cedente.Conta(), 7, fpNome, "Conta" + titulo) +
         "0";
}

std::string TOrvoBancoBradescoMoneyPlus::DefineEspecieDoc(TOrvoTitulo& ATitulo) {
  const TOrvoBoleto& boleto = Boleto();
  const bool c240_layout = boleto.LayoutRemessa == c240;
  const bool versao2 = fpLayoutVersaoArquivo == 2;
  for (const EspecieMoneyPlus& e : kEspeciesMoneyPlus) {
    if (!rtl::SameText(ATitulo.EspecieDoc, e.sigla)) continue;
    const char* codigo = c240_layout ? e.c240 : versao2 ? e.c400_versao2 : e.c400;
    if (codigo) return codigo;
  }
  // No code for the species: CNAB 240 sends "others", version 2 the species itself, the others none.
  if (c240_layout) return "99";
  return versao2 ? ATitulo.EspecieDoc : std::string();
}

int TOrvoBancoBradescoMoneyPlus::DefinePosicaoAgenciaRetorno() { return Boleto().LayoutRemessa == c240 ? 53 : 24; }

int TOrvoBancoBradescoMoneyPlus::DefinePosicaoContaRetorno() { return Boleto().LayoutRemessa == c240 ? 59 : 28; }

std::string TOrvoBancoBradescoMoneyPlus::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBradescoMoneyPlus::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string& agencia = cedente.Agencia();
  int64_t conta = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(cedente.Conta()), conta)) conta = 0;
  return (agencia.size() > 4 ? agencia.substr(agencia.size() - 4) : agencia) + " / " + std::to_string(conta) + "-" +
         cedente.ContaDigito;
}

double TOrvoBancoBradescoMoneyPlus::CalcularPercentualMulta(TOrvoTitulo& ATitulo) {
  if (!ATitulo.MultaValorFixo) return ATitulo.PercentualMulta;
  const double valor = ATitulo.ValorDocumento().ToDouble();
  return valor > 0 ? ATitulo.PercentualMulta / valor * 100 : 0;
}

// ---- code tables ---------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoBradescoMoneyPlus::CodOcorrenciaToTipo(int CodOcorrencia) {
  return FTabelas.CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

std::string TOrvoBancoBradescoMoneyPlus::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return FTabelas.TipoOcorrenciaToCod(Boleto().LayoutRemessa, TipoOcorrencia);
}

std::string TOrvoBancoBradescoMoneyPlus::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return FTabelas.TipoOcorrenciaToDescricao(Boleto().LayoutRemessa, TipoOcorrencia);
}

std::string TOrvoBancoBradescoMoneyPlus::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                                       int CodMotivo) {
  return FTabelas.CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

TOrvoTipoOcorrencia TOrvoBancoBradescoMoneyPlus::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return FTabelas.CodOcorrenciaToTipoRemessa(CodOcorrencia);
}

std::string TOrvoBancoBradescoMoneyPlus::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos240, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos400, TipoOcorrencia);
}

// ---- CNAB 400 ------------------------------------------------------------------------------------

void TOrvoBancoBradescoMoneyPlus::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  const bool versao2 = fpLayoutVersaoArquivo == 2;
  const bool versao3 = fpLayoutVersaoArquivo == 3;

  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  // A title without its number is written as zeros, never as a short field shifting the record.
  nosso_numero = DigitosNoCampo(nosso_numero, 11, fpNome, "NossoNumero" + titulo);
  const std::string carteira = numero(NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira"), 3, "Carteira");
  const std::string agencia = numero(numero_dos_digitos_moneyplus(cedente.Agencia()), 5, "Agencia");
  const std::string conta = numero(numero_dos_digitos_moneyplus(cedente.Conta()), 7, "Conta");
  const std::string conta_digito = DigitosNoCampo(rtl::Trim(cedente.ContaDigito), 1, "ContaDigito");
  if (rtl::Utf8Length(rtl::Trim(cedente.ContaDigito)) > 1)
    throw EOrvoBoleto(fpNome + ": ContaDigito (" + cedente.ContaDigito + ") não cabe em 1 posição" + titulo);
  // The CEP's digits: its hyphen would push the last digit out of the 8 places.
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(fpNome + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  const auto linha_mensagem = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  const TDateTime desconto = ATitulo.DataDesconto;
  const std::string avalista_ou_mensagem =
      versao2 ? linha_mensagem(0)
              : DefineCodigoPessoaAvalista(ATitulo) + DocumentoCnab(avalista.CNPJCPF, 14) +
                    CompletarADireita(avalista.NomeAvalista, 40);
  const bool com_nfe = ATitulo.ListaDadosNFe().Count() > 0;

  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "1"), CampoFixo(2, "00000"), CampoFixo(7, "0"), CampoFixo(8, "00000"), CampoFixo(13, "0000000"),
      CampoFixo(20, "0"), CampoFixo(21, "0"), CampoFixo(22, carteira), CampoFixo(25, agencia), CampoFixo(30, conta),
      CampoFixo(37, conta_digito), CampoTexto(38, 15, ATitulo.SeuNumero), CampoBrancos(53, 10),
      CampoFixo(63, versao2 ? "274" : "000"), CampoFixo(66, ATitulo.PercentualMulta > 0 ? "2" : "0"),
      CampoFixo(67, numero(CentesimosArredondados(CalcularPercentualMulta(ATitulo)), 4, "PercentualMulta")),
      CampoFixo(71, nosso_numero), CampoTexto(82, 1, digito),
      CampoFixo(83, numero(EmCentavosPar(ATitulo.ValorDescontoAntDia), 10, "ValorDescontoAntDia")),
      CampoTexto(93, 1, versao2 ? std::string() : DefineCodigoDistribuicaoBoleto(ATitulo)),
      CampoTexto(94, 1, versao2 ? "" : "N"), CampoBrancos(95, 10), CampoBrancos(105, 1),
      CampoTexto(106, 1, versao2 ? "" : "2"), CampoTexto(107, 2, versao2 ? "01" : ""),
      CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
      CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_moneyplus(ATitulo.Vencimento())),
      CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "000"),
      CampoFixo(143, "00000"), CampoTexto(148, 2, DefineEspecieDoc(ATitulo)), CampoFixo(150, "N"),
      CampoFixo(151, ddmmyy_moneyplus(ATitulo.DataDocumento)),
      CampoTexto(157, 4, versao2 ? std::string() : MontarCampoInstrucoes400(ATitulo)),
      CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
      CampoFixo(174, DiaCivil(desconto) < DiaCivil(rtl::EncodeDate(2000, 1, 1)) ? std::string("000000")
                                                                              : ddmmyy_moneyplus(desconto)),
      CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
      CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
      CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
      CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
      CampoTexto(235, 40, sacado.NomeSacado),
      CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
      CampoTexto(315, 12, sacado.Mensagem), CampoTexto(327, 8, cep), CampoTexto(335, 60, avalista_ou_mensagem),
      CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))};
  if (com_nfe) campos.push_back(CampoTexto(401, 44, ATitulo.ListaDadosNFe().GetObject(0)->ChaveNFe));
  // Every record of the title is built before any is added: a refused one leaves none behind.
  std::vector<std::string> registros = {MaiusculasAscii(MontarRegistroCnab(campos, com_nfe ? 444 : 400))};
  const int seguintes = ARemessa.Count() + 1;
  const std::string instrucoes = MontaInstrucoesCNAB400(ATitulo, seguintes);
  if (!instrucoes.empty()) registros.push_back(MaiusculasAscii(instrucoes));
  if (versao3 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(ATitulo.Vencimento())) {
    registros.push_back(MaiusculasAscii(MontarRegistroCnab(
        {CampoFixo(1, "2"), CampoTexto(2, 80, linha_mensagem(0)), CampoTexto(82, 80, linha_mensagem(1)),
         CampoTexto(162, 80, linha_mensagem(2)), CampoTexto(242, 80, linha_mensagem(3)),
         CampoTexto(322, 6, sacado.Numero), CampoTexto(328, 20, sacado.Bairro), CampoTexto(348, 2, sacado.UF),
         CampoTexto(350, 30, sacado.Cidade), CampoBrancos(380, 15),
         CampoFixo(395, NumeroNoCampo(ARemessa.Count() + static_cast<int>(registros.size()) + 1, 6, "sequencial do registro"))},
        400)));
  }
  if (versao2 && !avalista.NomeAvalista.empty()) {
    registros.push_back(MaiusculasAscii(MontarRegistroCnab(
        {CampoFixo(1, "7"), CampoTexto(2, 45, avalista.Logradouro), CampoTexto(47, 8, FiltrarDigitos(avalista.CEP)),
         CampoTexto(55, 20, avalista.Cidade), CampoTexto(75, 2, avalista.UF), CampoBrancos(77, 290),
         CampoNumero(367, 3, ATitulo.Carteira(), "Carteira"), CampoNumero(370, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"),
         CampoNumero(375, 7, cedente.Conta(), "Conta"), CampoNumero(382, 1, conta_digito, "Conta"), CampoNumero(383, 11, nosso_numero, "NossoNumero"),
         CampoNumero(394, 1, digito, "dígito do nosso número"),
         CampoFixo(395, NumeroNoCampo(ARemessa.Count() + static_cast<int>(registros.size()) + 1, 6, "sequencial do registro"))},
        400)));
  }
  for (const std::string& r : registros) ARemessa.Add(r);
}

// ---- CNAB 240 ------------------------------------------------------------------------------------

std::string TOrvoBancoBradescoMoneyPlus::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  const int indice = boleto.ListadeBoletos().IndexOf(&ATitulo);
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  // Positions 1 to 17 of each segment: bank, lot 1, detail, sequence, segment letter, movement.
  const auto inicio = [&](int n, const char* segmento) {
    return std::vector<TCampoCnab>{CampoFixo(1, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoFixo(4, "0001"), CampoFixo(8, "3"),
                                   CampoFixo(9, numero(static_cast<int64_t>(indice) * 3 + n, 5, "sequência")),
                                   CampoFixo(14, segmento), CampoBrancos(15, 1), CampoFixo(16, movimento)};
  };
  const auto juntar = [](std::vector<TCampoCnab> a, std::vector<TCampoCnab> b) {
    for (TCampoCnab& c : b) a.push_back(std::move(c));
    return a;
  };
  const auto ddmmyyyy = [](TDateTime data) { return DataCnab(data, "ddmmyyyy"); };
  const auto dias = [](TDateTime de, TDateTime ate) { return DiaCivil(ate) - DiaCivil(de); };

  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const bool com_avalista = !rtl::Trim(avalista.NomeAvalista).empty();
  const bool protesto = ATitulo.DataProtesto() > 0 && ATitulo.DiasDeProtesto() >= 1;
  const bool baixa = ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(ATitulo.Vencimento());
  const std::string seu_numero = ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero;
  const std::string segmento_p = MontarRegistroCnab(
      juntar(inicio(1, "P"),
             {CampoNumero(18, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoTexto(23, 1, cedente.AgenciaDigito.empty() ? "0" : cedente.AgenciaDigito),
              CampoNumero(24, 12, cedente.Conta(), "Conta"), CampoTexto(36, 1, cedente.ContaDigito.empty() ? "0" : cedente.ContaDigito),
              CampoBrancos(37, 1), CampoNumero(38, 3, ATitulo.Carteira(), "Carteira"), CampoFixo(41, "00000"),
              CampoFixo(46, DigitosNoCampo(ATitulo.NossoNumero(), 11, fpNome, "NossoNumero" + titulo)),
              CampoTexto(57, 1, CalcularDigitoVerificador(ATitulo)), CampoTexto(58, 1, DefineCodigoCaracTitulo(ATitulo)),
              CampoFixo(59, "1"), CampoFixo(60, "1"), CampoTexto(61, 1, DefineCodigoEmissaoBoleto()),
              CampoTexto(62, 1, DefineCodigoEmissaoBoleto()), CampoTexto(63, 15, ATitulo.NumeroDocumento),
              CampoFixo(78, ddmmyyyy(ATitulo.Vencimento())),
              CampoFixo(86, numero(EmCentavosPar(ATitulo.ValorDocumento()), 15, "ValorDocumento")),
              CampoFixo(101, "00000"), CampoFixo(106, "0"), CampoTexto(107, 2, DefineEspecieDoc(ATitulo)),
              CampoTexto(109, 1, DefineLetraAceite(ATitulo)), CampoFixo(110, ddmmyyyy(ATitulo.DataDocumento)),
              CampoTexto(118, 1, DefineCodigoJurosMora(ATitulo)), CampoNumero(119, 8, DefineDataJurosMora(ATitulo), "DataMoraJuros"),
              CampoFixo(127, numero(ATitulo.ValorMoraJuros > 0 ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0, 15,
                                    "ValorMoraJuros")),
              CampoTexto(142, 1, DefineCodigoTipoDesconto(ATitulo)), CampoNumero(143, 8, DefineDataDesconto(ATitulo), "DataDesconto"),
              CampoFixo(151, numero(EmCentavosPar(ATitulo.ValorDesconto), 15, "ValorDesconto")),
              CampoFixo(166, numero(EmCentavosPar(ATitulo.ValorIOF), 15, "ValorIOF")),
              CampoFixo(181, numero(EmCentavosPar(ATitulo.ValorAbatimento), 15, "ValorAbatimento")),
              CampoTexto(196, 25, seu_numero), CampoTexto(221, 1, protesto ? DefineCodigoTipoDiasProtesto(ATitulo) : "3"),
              CampoFixo(222, protesto ? numero(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto") : std::string("00")),
              CampoFixo(224, baixa ? "1" : "2"),
              CampoFixo(225, baixa ? numero(dias(ATitulo.Vencimento(), ATitulo.DataBaixa), 3, "DataBaixa")
                                   : std::string("000")),
              CampoFixo(228, "09"), CampoFixo(230, "0000000000"), CampoBrancos(240, 1)}),
      240);
  const std::string segmento_q = MontarRegistroCnab(
      juntar(inicio(2, "Q"),
             {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
              CampoTexto(34, 40, sacado.NomeSacado),
              CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
              CampoTexto(114, 15, sacado.Bairro), CampoNumero(129, 8, FiltrarDigitos(sacado.CEP), "CEP"),
              CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF),
              // the guarantor, when there is one: its kind of inscription, document and name
              CampoFixo(154, com_avalista ? DefineCodigoPessoaAvalista(ATitulo) : "0"),
              CampoFixo(155, com_avalista ? DocumentoCnab(avalista.CNPJCPF, 15) : std::string(15, '0')),
              CampoTexto(170, 40, com_avalista ? avalista.NomeAvalista : ""), CampoFixo(210, "000"),
              CampoBrancos(213, 28)}),
      240);
  const std::string segmento_r = MontarRegistroCnab(
      juntar(inicio(3, "R"),
             {CampoFixo(18, "0"), CampoFixo(19, std::string(8, '0')), CampoFixo(27, std::string(15, '0')),
              CampoFixo(42, "0"), CampoFixo(43, std::string(8, '0')), CampoFixo(51, std::string(15, '0')),
              CampoTexto(66, 1, DefineCodigoTipoMulta(ATitulo)), CampoNumero(67, 8, DefineDataInicioMulta(ATitulo), "DataMulta"),
              CampoFixo(75, numero(ATitulo.PercentualMulta > 0 ? CentesimosArredondados(ATitulo.PercentualMulta) : 0, 15,
                                   "PercentualMulta")),
              CampoBrancos(90, 110), CampoFixo(200, std::string(16, '0')), CampoBrancos(216, 1),
              CampoFixo(217, std::string(12, '0')), CampoBrancos(229, 2), CampoFixo(231, "3"), CampoBrancos(232, 9)}),
      240);
  // The lot trailer's count and total of the simple collection, once the title's segments are built.
  QtdRegsCobranca += 1;
  VlrRegsCobranca += ATitulo.ValorDocumento().ToDouble();
  return segmento_p + "\r\n" + segmento_q + "\r\n" + segmento_r;
}

}  // namespace orvo::boleto
