// boleto/bancos/banco_banestes.cpp — Banestes: nosso número, ASBACE key, barcode, printed fields
// and the CNAB 400 remittance.
#include "boleto/bancos/banco_banestes.h"

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr auto kRemessaBanestes240 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02", ""},
    {toRemessaConcederAbatimento, "04", ""},
    {toRemessaCancelarAbatimento, "05", ""},
    {toRemessaConcederDesconto, "07", ""},
    {toRemessaCancelarDesconto, "08", ""},
    {toRemessaAlterarVencimento, "06", ""},
    {toRemessaProtestar, "09", ""},
    {toRemessaCancelarInstrucaoProtestoBaixa, "10", ""},
    {toRemessaCancelarInstrucaoProtesto, "11", ""},
    {toRemessaNaoCobrarJurosMora, "13", ""},
    {toRemessaAlterarOutrosDados, "31", ""},
    {toRemessaAlterarJurosMora, "12", ""},
    {toRemessaAlterarMulta, "14", ""},
    {toRemessaDispensarMulta, "15", ""},
    {toRemessaAlterarDesconto, "16", ""},
    {toRemessaAlterarValorAbatimento, "18", ""},
    {toRemessaAlterarNumeroTituloBeneficiario, "21", ""},
    {toRemessaAlterarDadosPagador, "23", ""},
    {toRemessaAlterarDadosSacadorAvalista, "24", ""},
    {toRemessaRecusaAlegacaoPagador, "30", ""},
    {toRemessaAlterarDadosRateioCredito, "33", ""},
    {toRemessaPedidoCancelamentoDadosRateioCredito, "34", ""},
    {toRemessaPedidoDesagendamentoDebietoAutom, "35", ""},
});

constexpr auto kRemessaBanestes400 = dfe::TabelaDeCodigos<TOrvoTipoOcorrencia>("TOrvoTipoOcorrencia", {
    {toRemessaBaixar, "02", ""},
    {toRemessaConcederAbatimento, "04", ""},
    {toRemessaCancelarAbatimento, "05", ""},
    {toRemessaConcederDesconto, "12", ""},
    {toRemessaCancelarDesconto, "13", ""},
    {toRemessaAlterarVencimento, "06", ""},
    {toRemessaProtestar, "09", ""},
    {toRemessaCancelarInstrucaoProtestoBaixa, "20", ""},
    {toRemessaCancelarInstrucaoProtesto, "18", ""},
    {toRemessaAlterarSeuNumero, "08", ""},
    {toRemessaAlterarUsoEmpresa, "07", ""},
    {toRemessaNaoProtestar, "10", ""},
    {toRemessaNaoCobrarJurosMora, "11", ""},
    {toRemessaAlterarJurosMora, "17", ""},
    {toRemessaAlterarMulta, "15", ""},
    {toRemessaDispensarMulta, "16", ""},
    {toRemessaAlterarDesconto, "14", ""},
    {toRemessaAlterarValorAbatimento, "19", ""},
    {toRemessaAlterarDadosPagador, "23", ""},
    {toRemessaAlterarDadosSacadorAvalista, "24", ""},
});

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

std::string centavos_banestes(Currency valor, int largura) { return InteiroComZeros(EmCentavosPar(valor), largura); }

std::string documento_banestes(std::string_view texto, int largura) {
  return CompletarAEsquerda(foundation::AlfanumericoMaiusculo(texto), largura, U'0');
}

// The beneficiary's account as the records carry it: characters 2 to 12 of the account and its
// digit, digits only, 11 wide.
std::string conta_banestes(const TOrvoCedente& cedente) {
  return CompletarAEsquerda(FiltrarDigitos(Copiar(rtl::Trim(cedente.Conta()), 2, 11) + rtl::Trim(cedente.ContaDigito)),
                            11, U'0');
}

}  // namespace

TOrvoBancoBanestes::TOrvoBancoBanestes(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  fpNumero = 21;
  fpDigito = 3;
  fpNome = "Banestes";
  fpTamanhoMaximoNossoNum = 8;
  fpTamanhoAgencia = 3;
  fpTamanhoConta = 11;
  fpTamanhoCarteira = 2;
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
  std::string instrucoes = CompletarAEsquerda(rtl::Trim(ATitulo.Instrucao1), 2, U'0') +
                           CompletarAEsquerda(rtl::Trim(ATitulo.Instrucao2), 2, U'0');
  const int64_t dias_protesto = DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento());
  if (ATitulo.DataProtesto() > 0 && dias_protesto > 0) instrucoes = "P6" + InteiroComZeros(dias_protesto, 2);
  const auto pessoa = [](TOrvoPessoa p, const char* f, const char* j, const char* outra) {
    return std::string(p == pFisica ? f : p == pJuridica ? j : outra);
  };
  const std::string carteira = std::to_string(InteiroOuZero(rtl::Trim(ATitulo.Carteira())));
  const bool com_desconto = DiaCivil(ATitulo.DataDesconto) >= DiaCivil(rtl::EncodeDate(2000, 1, 1));
  const std::string mensagem = ATitulo.Mensagem().Count() > 0 ? ATitulo.Mensagem()[0] : std::string();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       // The beneficiary's document with zeros on the left, as the payer's: zeros on its right
       // would make another document.
       CampoFixo(4, documento_banestes(cedente.CNPJCPF(), 14)), CampoFixo(18, conta_banestes(cedente)),
       CampoBrancos(29, 9), CampoTexto(38, 25, ATitulo.SeuNumero),
       {63, 10, TLadoPreenchimento::Direita, U'0', Copiar(ATitulo.NossoNumero(), 1, 8) + CalcularDigitoVerificador(ATitulo)},
       CampoFixo(73, ATitulo.PercentualMulta > 0 ? "1" : "0"),
       CampoFixo(74, InteiroComZeros(CentesimosArredondados(ATitulo.PercentualMulta), 9)), CampoBrancos(83, 6),
       CampoFixo(89, "0000"),
       CampoFixo(93, avalista.CNPJCPF.empty() ? std::string("0") : pessoa(avalista.Pessoa, "1", "2", "9")),
       CampoFixo(94, documento_banestes(avalista.CNPJCPF, 14)), CampoFixo(108, carteira.substr(0, 1)),
       CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_banestes(ATitulo.Vencimento())),
       CampoFixo(127, "000"), CampoFixo(130, centavos_banestes(ATitulo.ValorDocumento(), 10)), CampoFixo(140, "021"),
       CampoFixo(143, cliente_emite ? "00501" "01" : "00000" "21"), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, ddmmyy_banestes(ATitulo.DataDocumento)), CampoTexto(157, 4, instrucoes),
       CampoFixo(161, ATitulo.CodigoMoraJuros == cjValorDia ? "0" : "1"),
       CampoFixo(162, InteiroComZeros(CentesimosArredondados(ATitulo.ValorMoraJuros), 12)),
       CampoFixo(174, com_desconto ? ddmmyy_banestes(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(180, centavos_banestes(ATitulo.ValorDesconto, 13)), CampoFixo(193, centavos_banestes(ATitulo.ValorIOF, 13)),
       CampoFixo(206, centavos_banestes(ATitulo.ValorAbatimento, 13)),
       CampoFixo(219, pessoa(sacado.Pessoa, "01", "02", "99")), CampoFixo(221, documento_banestes(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, sacado.Logradouro + sacado.Numero),
       CampoTexto(315, 12, sacado.Bairro), CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 15, sacado.Cidade),
       CampoTexto(350, 2, sacado.UF), CampoTexto(352, 40, mensagem), CampoFixo(392, "000"),
       CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))},
      400)));
}

void TOrvoBancoBanestes::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, InteiroComZeros(ARemessa.Count() + 1, 6))}, 400));
}

namespace {
[[noreturn]] void banestes_nao_disponivel(const char* operacao) {
  throw EOrvoBoleto(std::string(operacao) + ": ainda não disponível para o Banestes");
}
}  // namespace

std::string TOrvoBancoBanestes::GerarRegistroHeader240(int) { banestes_nao_disponivel("Remessa CNAB 240"); }
void TOrvoBancoBanestes::LerRetorno400(rtl::TStringList&) { banestes_nao_disponivel("Retorno CNAB 400"); }
void TOrvoBancoBanestes::LerRetorno240(rtl::TStringList&) { banestes_nao_disponivel("Retorno CNAB 240"); }

}  // namespace orvo::boleto
