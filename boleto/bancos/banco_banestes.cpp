// boleto/bancos/banco_banestes.cpp — Banestes: nosso número, ASBACE key, barcode, printed fields
// and the CNAB 400 remittance.
#include "boleto/bancos/banco_banestes.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

#include "boleto/bancos/tabelas_banese_banestes.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_banestes.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_banestes;

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The digits of a text; a character that is not one is a conversion error, never a digit.
std::vector<int> digitos_banestes(const std::string& texto) {
  std::vector<int> digitos;
  for (char c : texto) {
    if (c < '0' || c > '9') throw rtl::EConvertError("'" + texto + "' não é um número válido para a chave ASBACE");
    digitos.push_back(c - '0');
  }
  return digitos;
}

std::string ddmmyy_banestes(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The beneficiary's account as the records carry it: characters 2 to 12 of the account and its
// digit, digits only, 11 wide.
std::string conta_banestes(const TOrvoCedente& cedente) {
  return CompletarAEsquerda(FiltrarDigitos(Copiar(rtl::Trim(cedente.Conta()), 2, 11) + rtl::Trim(cedente.ContaDigito)), 11, U'0');
}

}  // namespace

TOrvoBancoBanestes::TOrvoBancoBanestes(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBanestes).Valores);
  fpLayoutVersaoArquivo = 40;
  fpLayoutVersaoLote = 40;
  fpCodigosMoraAceitos = "01239";
}

void TOrvoBancoBanestes::EhObrigatorioAgenciaDV() {}
void TOrvoBancoBanestes::EhObrigatorioContaDV() {}

std::string TOrvoBancoBanestes::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const auto digito = [this](const std::string& texto) {
    fpModulo->CalculoPadrao();
    fpModulo->MultiplicadorFinal = 13;
    fpModulo->Documento = texto;
    fpModulo->Calcular();
    return std::to_string(fpModulo->DigitoFinal());
  };
  const std::string primeiro = digito(ATitulo.NossoNumero());
  return primeiro + digito(ATitulo.NossoNumero() + primeiro);
}

std::string TOrvoBancoBanestes::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBanestes::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "/" + cedente.Conta();
}

std::string TOrvoBancoBanestes::CalcularCampoASBACE(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string base = Copiar(ATitulo.NossoNumero(), 1, 8) + Copiar(rtl::Trim(cedente.Conta()), 1, 11) +
                           (cedente.Modalidade.empty() ? std::string("4") : cedente.Modalidade) +
                           InteiroComZeros(fpNumero, 3);
  std::vector<int> d = digitos_banestes(base);
  // DV1: weights 2 and 1 from the left, a product above 9 less 9, modulo 10.
  int soma = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const int produto = d[i] * (i % 2 == 0 ? 2 : 1);
    soma += produto > 9 ? produto - 9 : produto;
  }
  int dv1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
  // DV2: weights 7 to 2 from the left, modulo 11; a remainder of 1 moves DV1 on and counts again.
  static constexpr int kPesos[] = {7, 6, 5, 4, 3, 2};
  const auto resto = [&d](int primeiro) {
    int s = 0;
    for (std::size_t i = 0; i < d.size(); ++i) s += d[i] * kPesos[i % 6];
    s += primeiro * kPesos[d.size() % 6];
    return s % 11;
  };
  int r = resto(dv1);
  int dv2 = r == 0 ? 0 : 11 - r;
  // Each step adds 2 to the remainder, so a digit other than 1 comes within the ten values of DV1.
  for (int passo = 0; r == 1 && passo < 10; ++passo) {
    dv1 = (dv1 + 1) % 10;
    const int novo = resto(dv1);
    dv2 = novo == 0 ? 0 : 11 - novo;
    if (dv2 != 1) break;
  }
  return base + std::to_string(dv1) + std::to_string(dv2);
}

std::string TOrvoBancoBanestes::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  fASBACE = CalcularCampoASBACE(ATitulo);
  return fASBACE;
}

std::string TOrvoBancoBanestes::ASBACE() const {
  std::string texto;
  for (std::size_t i = 0; i < fASBACE.size(); i += 4) texto += (i ? " " : "") + fASBACE.substr(i, 4);
  return texto;
}

std::string TOrvoBancoBanestes::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(kRemessaBanestes240, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(kRemessaBanestes400, TipoOcorrencia);
}

void TOrvoBancoBanestes::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoFixo(27, conta_banestes(boleto.Cedente())),
       CampoBrancos(38, 9), CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, "021BANESTES"), CampoBrancos(88, 7),
       CampoFixo(95, ddmmyy_banestes(data)), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoBanestes::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  const bool cliente_emite = cedente.ResponEmissao == tbCliEmite || cedente.ResponEmissao == tbBancoNaoReemite;
  std::string instrucoes = DigitosNoCampo(rtl::Trim(ATitulo.Instrucao1), 2, "Instrucao1") +
                           DigitosNoCampo(rtl::Trim(ATitulo.Instrucao2), 2, "Instrucao2");
  const int64_t dias_protesto = DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento());
  if (ATitulo.DataProtesto() > 0 && dias_protesto > 0) instrucoes = "P6" + NumeroNoCampo(dias_protesto, 2, "DiasDeProtesto");
  const auto pessoa = [](TOrvoPessoa p, const char* f, const char* j, const char* outra) {
    return std::string(p == pFisica ? f : p == pJuridica ? j : outra);
  };
  const std::string carteira = std::to_string(NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira"));
  const bool com_desconto = DiaCivil(ATitulo.DataDesconto) >= DiaCivil(rtl::EncodeDate(2000, 1, 1));
  const std::string mensagem = ATitulo.Mensagem().Count() > 0 ? ATitulo.Mensagem()[0] : std::string();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       // The beneficiary's document with zeros on the left, as the payer's: zeros on its right
       // would make another document.
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(18, conta_banestes(cedente)),
       CampoBrancos(29, 9), CampoTexto(38, 25, ATitulo.SeuNumero),
       {63, 10, TLadoPreenchimento::Direita, U'0', Copiar(ATitulo.NossoNumero(), 1, 8) + CalcularDigitoVerificador(ATitulo)},
       CampoFixo(73, ATitulo.PercentualMulta > 0 ? "1" : "0"),
       CampoFixo(74, NumeroNoCampo(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 9, "PercentualMulta")), CampoBrancos(83, 6),
       CampoFixo(89, "0000"),
       CampoFixo(93, avalista.CNPJCPF.empty() ? std::string("0") : pessoa(avalista.Pessoa, "1", "2", "9")),
       CampoFixo(94, DocumentoCnab(avalista.CNPJCPF, 14)), CampoFixo(108, carteira.substr(0, 1)),
       CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_banestes(ATitulo.Vencimento())),
       CampoFixo(127, "000"), CampoFixo(130, CentavosCnab(ATitulo.ValorDocumento(), 10, "ValorDocumento")), CampoFixo(140, "021"),
       CampoFixo(143, cliente_emite ? "00501" "01" : "00000" "21"), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, ddmmyy_banestes(ATitulo.DataDocumento)), CampoTexto(157, 4, instrucoes),
       CampoFixo(161, ATitulo.CodigoMoraJuros == cjValorDia ? "0" : "1"),
       CampoFixo(162, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 12, "ValorMoraJuros")),
       CampoFixo(174, com_desconto ? ddmmyy_banestes(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(180, CentavosCnab(ATitulo.ValorDesconto, 13, "ValorDesconto")), CampoFixo(193, CentavosCnab(ATitulo.ValorIOF, 13, "ValorIOF")),
       CampoFixo(206, CentavosCnab(ATitulo.ValorAbatimento, 13, "ValorAbatimento")),
       CampoFixo(219, pessoa(sacado.Pessoa, "01", "02", "99")), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, sacado.Logradouro + sacado.Numero),
       CampoTexto(315, 12, sacado.Bairro), CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 15, sacado.Cidade),
       CampoTexto(350, 2, sacado.UF), CampoTexto(352, 40, mensagem), CampoFixo(392, "000"),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

void TOrvoBancoBanestes::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

namespace {

// A date of the CNAB 240 records; zeros for an unset one.
std::string ddmmyyyy_banestes(TDateTime data) {
  return data > 0 ? rtl::FormatDateTime("ddmmyyyy", data) : std::string("00000000");
}

std::string centesimos_banestes(double valor, int largura, std::string_view campo) {
  return NumeroNoCampo(CentesimosArredondados(valor), largura, campo);
}

// The species code of segment P: its place in the bank's list, "99" for any other species.
std::string especie240_banestes(const std::string& especie) {
  static constexpr std::string_view kEspecies[] = {"CH", "DM", "DMI", "DS",  "DSI", "DR", "LC", "NCC",
                                                   "NCE", "NCI", "NCR", "NP", "NPR", "TM", "TS", "NS",
                                                   "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD"};
  for (std::size_t i = 0; i < std::size(kEspecies); ++i)
    if (kEspecies[i] == especie) return InteiroComZeros(static_cast<int64_t>(i) + 1, 2);
  return "99";
}

}  // namespace

std::string TOrvoBancoBanestes::GerarRegistroHeader240(int NumeroRemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "2" : "1";
  const std::string conta = DigitosNoCampo(FiltrarDigitos(cedente.Conta()), 12, "Conta");
  const std::string numero = FiltrarDigitos(std::to_string(NumeroRemessa));
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "02100000"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoBrancos(33, 20), CampoFixo(53, "00000"),
       CampoBrancos(58, 1), CampoNumero(59, 12, conta, "Conta"), CampoFixo(71, "00"), CampoTexto(73, 30, cedente.Nome),
       CampoTexto(103, 30, "BANESTES"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, ddmmyyyy_banestes(agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoNumero(158, 6, numero, "NumeroRemessa"), CampoNumero(164, 3, fpLayoutVersaoArquivo, "versão do layout"),
       CampoFixo(167, "00000REMESSA"), CampoBrancos(179, 62)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "02100011R01"), CampoBrancos(12, 2), CampoNumero(14, 3, fpLayoutVersaoLote, "versão do layout"),
       CampoBrancos(17, 1), CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoBrancos(34, 20), CampoFixo(54, "00000"), CampoBrancos(59, 1), CampoNumero(60, 12, conta, "Conta"),
       CampoFixo(72, "0"), CampoBrancos(73, 1), CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80),
       CampoNumero(184, 8, numero, "NumeroRemessa"), CampoFixo(192, ddmmyyyy_banestes(agora)), CampoFixo(200, "00000000"),
       CampoBrancos(208, 33)},
      240);
  fSequencialRegistro = 0;
  fQuantidadeDesconto = fQuantidadeSimples = fQuantidadeCaucionada = 0;
  fTotalCobrancaDesconto = fTotalCobrancaSimples = fTotalCobrancaCaucionada = 0;
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoBanestes::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  const std::string carteira = ATitulo.Carteira();
  // A portfolio that is no number is refused, never counted as simple collection.
  const int64_t numero_carteira = NumeroDoTextoNoCampo(carteira, fpNome, "Carteira");
  const double valor = ATitulo.ValorDocumento().ToDouble();
  if (carteira == "01") {
    ++fQuantidadeDesconto;
    fTotalCobrancaDesconto += valor;
  } else if (carteira == "13" || numero_carteira == 3) {
    ++fQuantidadeCaucionada;
    fTotalCobrancaCaucionada += valor;
  } else {
    ++fQuantidadeSimples;
    fTotalCobrancaSimples += valor;
  }
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const auto inicio = [&](const char* segmento) {
    ++fSequencialRegistro;
    return std::vector<TCampoCnab>{CampoFixo(1, "02100013"), CampoFixo(9, NumeroNoCampo(fSequencialRegistro, 5, "sequencial do registro")),
                                   CampoFixo(14, segmento), CampoBrancos(15, 1), CampoFixo(16, movimento)};
  };
  const auto registro = [](std::vector<TCampoCnab> campos, std::initializer_list<TCampoCnab> resto) {
    campos.insert(campos.end(), resto);
    return MontarRegistroCnab(campos, 240);
  };
  const auto mensagem = [&ATitulo](int n) {
    return n <= ATitulo.Mensagem().Count() ? ATitulo.Mensagem()[n - 1] : std::string();
  };
  const auto sem_desconto = [](TOrvoTipoDesconto tipo) {
    return tipo == tdNaoConcederDesconto || tipo == tdCancelamentoDesconto;
  };
  std::string codigo_carteira = carteira.substr(0, 1);
  if (numero_carteira == 1 || numero_carteira == 11) codigo_carteira = "1";
  else if (numero_carteira == 13) codigo_carteira = "3";
  const std::string emissao = cedente.ResponEmissao == tbCliEmite ? "2" : cedente.ResponEmissao == tbBancoEmite ? "1" : "4";
  std::string protesto = "0";
  switch (ATitulo.CodigoNegativacao) {
    case cnProtestarCorrido: protesto = "1"; break;
    case cnProtestarUteis: protesto = "2"; break;
    case cnNaoProtestar: protesto = "3"; break;
    case cnCancelamento: protesto = "9"; break;
    default: break;
  }
  const int64_t dias_baixa = DiaCivil(ATitulo.DataBaixa) - DiaCivil(ATitulo.Vencimento());
  const std::string baixa = ATitulo.DataBaixa > 0 && dias_baixa > 0 ? "1" + NumeroNoCampo(dias_baixa, 3, "DataBaixa") : "2000";

  const std::string p = registro(
      inicio("P"),
      {CampoFixo(18, "00000"), CampoBrancos(23, 1), CampoNumero(24, 12, FiltrarDigitos(cedente.Conta()), "Conta"), CampoFixo(36, "0"),
       CampoBrancos(37, 1), CampoNumero(38, 10, ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo), "NossoNumero"),
       CampoBrancos(48, 10), CampoTexto(58, 1, codigo_carteira), CampoFixo(59, "1"), CampoBrancos(60, 1),
       CampoFixo(61, emissao), CampoFixo(62, ATitulo.CarteiraEnvio == tceCedente ? "2" : "1"),
       CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, ddmmyyyy_banestes(ATitulo.Vencimento())),
       CampoFixo(86, CentavosCnab(ATitulo.ValorDocumento(), 15, "ValorDocumento")), CampoFixo(101, "000000"),
       CampoFixo(107, especie240_banestes(ATitulo.EspecieDoc)), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(110, ddmmyyyy_banestes(ATitulo.DataDocumento)), CampoTexto(118, 1, ATitulo.CodigoMora()),
       CampoFixo(119, ATitulo.CodigoMora() == "3" ? std::string("00000000") : ddmmyyyy_banestes(ATitulo.DataMoraJuros)),
       CampoFixo(127, centesimos_banestes(ATitulo.ValorMoraJuros, 15, "ValorMoraJuros")),
       CampoTexto(142, 1, TOrvoBancoClass::TipoDescontoToString(ATitulo.TipoDesconto)),
       CampoFixo(143, sem_desconto(ATitulo.TipoDesconto) ? std::string("00000000") : ddmmyyyy_banestes(ATitulo.DataDesconto)),
       CampoFixo(151, CentavosCnab(ATitulo.ValorDesconto, 15, "ValorDesconto")), CampoFixo(166, CentavosCnab(ATitulo.ValorIOF, 15, "ValorIOF")),
       CampoFixo(181, CentavosCnab(ATitulo.ValorAbatimento, 15, "ValorAbatimento")), CampoTexto(196, 25, ATitulo.SeuNumero),
       CampoFixo(221, protesto), CampoFixo(222, NumeroNoCampo(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto")), CampoFixo(224, baixa),
       CampoFixo(228, "09" "0000000000"), CampoBrancos(240, 1)});
  const std::string avalista_tipo = avalista.Pessoa == pFisica ? "1" : avalista.Pessoa == pJuridica ? "2" : "0";
  const std::string q = registro(
      inicio("Q"),
      {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
       CampoTexto(34, 40, sacado.NomeSacado), CampoTexto(74, 40, sacado.Logradouro), CampoTexto(114, 15, sacado.Bairro),
       CampoNumero(129, 8, FiltrarDigitos(sacado.CEP), "CEP"), CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF),
       CampoFixo(154, avalista_tipo), CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)),
       CampoTexto(170, 40, avalista.NomeAvalista), CampoFixo(210, "000"), CampoBrancos(213, 6), CampoFixo(219, "0000"),
       CampoBrancos(223, 18)});
  const std::string r = registro(
      inicio("R"),
      {CampoTexto(18, 1, TOrvoBancoClass::TipoDescontoToString(ATitulo.TipoDesconto2)),
       CampoFixo(19, sem_desconto(ATitulo.TipoDesconto2) ? std::string("00000000") : ddmmyyyy_banestes(ATitulo.DataDesconto2)),
       CampoFixo(27, CentavosCnab(ATitulo.ValorDesconto2, 15, "ValorDesconto2")), CampoFixo(42, "0" "00000000" + std::string(15, '0')),
       CampoFixo(66, ATitulo.CodigoMulta == cmValorFixo ? "1" : "2"),
       CampoFixo(67, ATitulo.DataMulta > 0 ? ddmmyyyy_banestes(ATitulo.DataMulta) : std::string("00000000")),
       CampoFixo(75, centesimos_banestes(ATitulo.PercentualMulta, 15, "PercentualMulta")), CampoBrancos(90, 10),
       CampoTexto(100, 40, mensagem(1)), CampoTexto(140, 40, mensagem(2)), CampoBrancos(180, 20),
       CampoFixo(200, "00000000" "000" "00000"), CampoBrancos(216, 1), CampoFixo(217, std::string(12, '0') + "000"),
       CampoBrancos(232, 9)});
  const std::string s = registro(
      inicio("S"), {CampoFixo(18, "3"), CampoTexto(19, 40, mensagem(1)), CampoTexto(59, 40, mensagem(2)),
                    CampoTexto(99, 40, mensagem(3)), CampoTexto(139, 40, mensagem(4)), CampoTexto(179, 40, mensagem(5)),
                    CampoBrancos(219, 22)});
  return p + "\r\n" + q + "\r\n" + r + "\r\n" + s;
}

std::string TOrvoBancoBanestes::GerarRegistroTrailler240(rtl::TStringList& ARemessa) {
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "02100015"), CampoBrancos(9, 9), CampoFixo(18, NumeroNoCampo(fSequencialRegistro + 2, 6, "sequencial do registro")),
       CampoFixo(24, NumeroNoCampo(fQuantidadeSimples, 6, "quantidade de registros")), CampoFixo(30, centesimos_banestes(fTotalCobrancaSimples, 17, "valor total dos títulos")),
       CampoFixo(47, "000" "000000" + std::string(17, '0') + "000"),
       CampoFixo(76, NumeroNoCampo(fQuantidadeCaucionada, 6, "quantidade de registros")),
       CampoFixo(82, centesimos_banestes(fTotalCobrancaCaucionada, 17, "valor total dos títulos")), CampoFixo(99, "000"),
       CampoFixo(102, NumeroNoCampo(fQuantidadeDesconto, 6, "quantidade de registros")),
       CampoFixo(108, centesimos_banestes(fTotalCobrancaDesconto, 17, "valor total dos títulos")), CampoFixo(125, "000"), CampoBrancos(128, 113)},
      240);
  // The file trailer counts its one lot and every record of the file: those written so far, the
  // lot trailer and itself.
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "02199999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(ARemessa.Count() + 2, 6, "sequencial do registro")), CampoFixo(30, "000000"), CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

namespace {

std::string motivo_banestes(TListaMotivos lista, int codigo, bool com_outros) {
  for (const TMotivoBanco& m : lista)
    if (m.codigo == codigo) return InteiroComZeros(codigo, 2) + " - " + std::string(m.texto);
  return com_outros ? InteiroComZeros(codigo, 2) + " - Outros Motivos" : std::string();
}

// A date of `n` digits (ddmmyy or ddmmyyyy) from `pos`, or `padrao` when it is none.
TDateTime data_ou_banestes(std::string_view linha, int pos, int n, TDateTime padrao) {
  const TDateTime data = DataRetorno(linha, pos, n);
  return data > 0 ? data : padrao;
}

std::string especie240_lida_banestes(int codigo) {
  static constexpr std::string_view kEspecies[] = {"CH", "DM", "DMI", "DS",  "DSI", "DR", "LC", "NCC",
                                                   "NCE", "NCI", "NCR", "NP", "NPR", "TM", "TS", "NS",
                                                   "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD"};
  if (codigo >= 1 && codigo <= static_cast<int>(std::size(kEspecies))) return std::string(kEspecies[codigo - 1]);
  return codigo == 32 ? std::string("BDP") : std::string();
}

}  // namespace

TOrvoTipoOcorrencia TOrvoBancoBanestes::CodOcorrenciaToTipo(int CodOcorrencia) {
  return TipoDoCodigoOcorrencia(kOcorrencias240BaneseBanestes, kOcorrenciasBaneseBanestes, CodOcorrencia);
}

std::string TOrvoBancoBanestes::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrencias240BaneseBanestes, kOcorrenciasBaneseBanestes, TipoOcorrencia);
}

std::string TOrvoBancoBanestes::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoDoCodigoOcorrencia(kOcorrencias240BaneseBanestes, kOcorrenciasBaneseBanestes,
                                     InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

std::string TOrvoBancoBanestes::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado:
    case toRetornoInstrucaoRejeitada:
    case toRetornoAlteracaoDadosRejeitados: return motivo_banestes(kRejeicoesBanestes, CodMotivo, true);
    case toRetornoBaixado:
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro: return motivo_banestes(kLiquidacoesBanestes, CodMotivo, true);
    case toRetornoDebitoTarifas:
    case toRetornoTarifaOcorrencias: return motivo_banestes(kTarifasBanestes, CodMotivo, true);
    case toRetornoOutrasOcorrencias: return motivo_banestes(kOutrasBanestes, CodMotivo, false);
    default: return {};
  }
}

void TOrvoBancoBanestes::LerRetorno240(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  if (ARetorno.Count() == 0) throw EOrvoBoleto(boleto.NomeArqRetorno + " está vazio.");
  TOrvoTitulo* titulo = nullptr;
  for (int i = 0; i < ARetorno.Count(); ++i) {
    const std::string& linha = ARetorno[i];
    if (linha.size() != 240) continue;
    const std::string tipo = Copiar(linha, 8, 1);
    if (tipo == "0") {
      if (NumeroBancoRetorno(linha, 1) != fpNumero)
        throw EOrvoBoleto(boleto.NomeArqRetorno + " não é um arquivo do " + fpNome);
      const auto numero = [](std::string_view texto) {
        int64_t valor = -1;
        const std::string digitos = FiltrarDigitos(texto);
        return digitos.empty() || !rtl::TryStrToInt64(digitos, valor) ? int64_t{-1} : valor;
      };
      if (boleto.LeCedenteRetorno) {
        cedente.SetConta(std::to_string(std::max<int64_t>(numero(Copiar(linha, 59, 12)), 0)));
        cedente.Nome = Copiar(linha, 73, 30);
        const bool fisica = Copiar(linha, 18, 1) == "1";
        cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
        CNPJCPFRetorno(cedente, linha, fisica ? Copiar(linha, 22, 11) : Copiar(linha, 19, 14));
      } else {
        if (numero(Copiar(linha, 19, 14)) != numero(foundation::FiltrarLetrasEDigitos(cedente.CNPJCPF())))
          throw EOrvoBoleto("CNPJ\\CPF do arquivo inválido.");
        if (numero(Copiar(linha, 59, 12)) != numero(cedente.Conta())) throw EOrvoBoleto("Conta do arquivo inválida.");
      }
      boleto.DataArquivo = data_ou_banestes(linha, 144, 8, rtl::Date());
      boleto.ListadeBoletos().Clear();
      titulo = nullptr;
    } else if (tipo == "1") {
      if (Copiar(linha, 9, 1) != "T") throw EOrvoBoleto(boleto.NomeArqRetorno + " não é um arquivo de retorno.");
    } else if (tipo == "3" && Copiar(linha, 14, 1) == "T") {
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      const TOrvoTipoOcorrencia ocorrencia = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 16, 2, 0));
      t.OcorrenciaOriginal().Tipo = ocorrencia;
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 38, 8)));
      t.SetCarteira(Copiar(linha, 58, 1));
      t.NumeroDocumento = Copiar(linha, 59, 15);
      t.SetVencimento(data_ou_banestes(linha, 74, 8, boleto.DataArquivo));
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.SeuNumero = Copiar(linha, 106, 25);
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      TOrvoSacado& sacado = t.Sacado();
      const std::string pessoa = Copiar(linha, 133, 1);
      sacado.Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
      sacado.CNPJCPF = sacado.Pessoa == pFisica    ? Copiar(linha, 138, 11)
                       : sacado.Pessoa == pJuridica ? Copiar(linha, 135, 14)
                                                    : rtl::Trim(Copiar(linha, 134, 15));
      sacado.NomeSacado = Copiar(linha, 149, 40);
      for (int pos = 214; pos <= 220; pos += 2) {
        const std::string motivo = Copiar(linha, pos, 2);
        if (rtl::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(DescricaoMotivoRetorno(*this, ocorrencia, motivo));
      }
      t.EspecieDoc = especie240_lida_banestes(InteiroRetorno(linha, 222, 2, 0));
    } else if (tipo == "3" && Copiar(linha, 14, 1) == "U" && titulo) {
      TOrvoTitulo& t = *titulo;
      t.ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      t.ValorDesconto = ValorRetorno(linha, 33, 15);
      t.ValorAbatimento = ValorRetorno(linha, 48, 15);
      t.ValorIOF = ValorRetorno(linha, 63, 15);
      t.ValorPago = ValorRetorno(linha, 78, 15);
      t.ValorRecebido = ValorRetorno(linha, 93, 15);
      t.ValorOutrasDespesas = ValorRetorno(linha, 108, 15);
      t.ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
      t.DataOcorrencia = data_ou_banestes(linha, 138, 8, boleto.DataArquivo);
    }
  }
}

void TOrvoBancoBanestes::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string conta = rtl::Trim(Copiar(header, 27, 11));
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  const std::string& primeira = ARetorno[1];
  const bool fisica = InteiroRetorno(primeira, 2, 2, 0) == 1;
  const std::string documento = fisica ? Copiar(primeira, 7, 11) : Copiar(primeira, 4, 14);
  if (!boleto.LeCedenteRetorno) {
    if (documento != foundation::AlfanumericoMaiusculo(cedente.CNPJCPF()))
      throw EOrvoBoleto("CNPJ\\CPF do arquivo inválido");
    // The header carries the account as the remittance writes it (its last digits followed by
    // its check digit) or without the digit: both are the beneficiary's.
    const auto termina_com = [&conta](const std::string& digitos) {
      return digitos.size() >= conta.size() && digitos.compare(digitos.size() - conta.size(), conta.size(), conta) == 0;
    };
    const std::string digitos = FiltrarDigitos(cedente.Conta());
    if (!termina_com(digitos) && !termina_com(digitos + FiltrarDigitos(cedente.ContaDigito)))
      throw EOrvoBoleto("Agencia\\Conta do arquivo inválido");
  }
  cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  cedente.Nome = nome;
  CNPJCPFRetorno(cedente, primeira, documento);
  cedente.SetConta(conta);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const TOrvoTipoOcorrencia ocorrencia = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 109, 2, 0));
    t.OcorrenciaOriginal().Tipo = ocorrencia;
    // Every reason goes with its description, an empty one for "00", so both lists keep in step.
    for (int pos = 319; pos <= 327; pos += 2) {
      std::string motivo = Copiar(linha, pos, 2);
      if (rtl::Trim(motivo).empty()) motivo = "00";
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(
          motivo == "00" ? std::string() : DescricaoMotivoRetorno(*this, ocorrencia, motivo));
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    // A species code that is no number names no species: the file is refused at its place.
    CodigoRetorno(linha, 174, 2);
    t.EspecieDoc = EspecieRetorno400BaneseBanestes(Copiar(linha, 174, 2));
    t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 156, 10));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorPago = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorRecebido = t.ValorPago - t.ValorDespesaCobranca;
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 8)));
    t.SetCarteira(Copiar(linha, 108, 1));
    if (InteiroRetorno(linha, 111, 6, 0) != 0) {
      t.DataCredito = DataRetorno(linha, 111, 6);
      t.DataBaixa = t.DataCredito;
    }
    t.CodigoLiquidacao = Copiar(linha, 83, 2);
  }
}

}  // namespace orvo::boleto
