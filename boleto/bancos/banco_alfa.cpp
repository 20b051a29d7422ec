// boleto/bancos/banco_alfa.cpp — Banco Alfa: nosso número and its digit, barcode, CNAB 400 detail
// and message record, CNAB 400 return, code tables.
#include "boleto/bancos/banco_alfa.h"

#include <cstdint>
#include <string_view>

#include "boleto/bancos/motivos_familia_bradesco.h"
#include "boleto/bancos/textos/banco_alfa.h"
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

using namespace textos::banco_alfa;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The digits of a text read as a whole number, in 64 bits (an 11-digit nosso número included);
// 0 when there are none.
int64_t numero_alfa(std::string_view texto) {
  const std::string digitos = FiltrarDigitos(rtl::Trim(texto));
  int64_t valor = 0;
  return (!digitos.empty() && rtl::TryStrToInt64(digitos, valor)) ? valor : 0;
}

struct TRemessaAlfa {
  TOrvoTipoOcorrencia tipo;
  int codigo;
};

constexpr TRemessaAlfa kRemessaAlfa[] = {
    {toRemessaBaixar, 2}, {toRemessaConcederAbatimento, 4}, {toRemessaCancelarAbatimento, 5},
    {toRemessaAlterarVencimento, 6}, {toRemessaAlterarExclusivoCliente, 7},
    {toRemessaAlterarNumeroTituloBeneficiario, 8}, {toRemessaProtestar, 9}, {toRemessaNaoProtestar, 10},
    {toRemessaSustarProtestoBaixarTitulo, 18}, {toRemessaSustarProtestoManterCarteira, 19},
    {toRemessaAlterarOutrosDados, 31}};

std::string motivo_alfa(TListaMotivos lista, int codigo) {
  for (const TMotivoBanco& m : lista)
    if (m.codigo == codigo) return std::string(m.texto);
  return InteiroComZeros(codigo, 2) + " - Outros Motivos";
}

}  // namespace

TOrvoBancoAlfa::TOrvoBancoAlfa(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoAlfa).Valores);
  fpCodParametroMovimento = "32";
  fpModuloMultiplicadorInicial = 0;
  fpModuloMultiplicadorFinal = 7;
}

std::string TOrvoBancoAlfa::GetLocalPagamento() { return "Pagável em qualquer Banco, mesmo após o vencimento."; }

std::string TOrvoBancoAlfa::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string nosso_numero = CompletarAEsquerda(ATitulo.NossoNumero(), 11, U'0');
  const std::string& carteira = ATitulo.Carteira();
  if (carteira == "11" || carteira == "21" || carteira == "31" || carteira == "41") return "00" + nosso_numero;
  return carteira + nosso_numero;
}

std::string TOrvoBancoAlfa::DigitoModuloToTexto() {
  const int resto = fpModulo->ModuloFinal();
  return resto <= 1 ? std::string("0") : std::to_string(11 - resto);
}

void TOrvoBancoAlfa::DefineNossoNumeroDigitoRemessa(std::string& ANossoNumero, std::string& ADigitoNossoNumero,
                                                    TOrvoTitulo& ATitulo) {
  if (Boleto().Cedente().ResponEmissao == tbBancoEmite) {
    ANossoNumero = std::string(static_cast<std::size_t>(CalcularTamMaximoNossoNumero(ATitulo.Carteira(), ATitulo.NossoNumero(), "")), '0');
    ADigitoNossoNumero = "0";
    return;
  }
  ANossoNumero = DigitosNoCampo(ATitulo.NossoNumero(), 11, fpNome, "NossoNumero" + DoTitulo(ATitulo));
  ADigitoNossoNumero = CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoAlfa::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  const std::string conta = SignificativosNoCampo(cedente.Conta() + cedente.ContaDigito, 7, fpNome, "Conta" + titulo);
  return NumeroNoCampo(numero_alfa(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) +
         NumeroNoCampo(numero_alfa(ATitulo.Carteira()), 2, fpNome, "Carteira" + titulo) +
         NumeroNoCampo(numero_alfa(nosso_numero), 10, fpNome, "NossoNumero" + titulo) + digito + conta + "0";
}

std::string TOrvoBancoAlfa::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return NumeroNoCampo(numero_alfa(ATitulo.NossoNumero()), 10, fpNome,
                       "NossoNumero" + DoTitulo(ATitulo)) +
         "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoAlfa::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return NumeroNoCampo(numero_alfa(cedente.Agencia()), 4, fpNome, "Agencia") + "/" +
         NumeroNoCampo(numero_alfa(cedente.Conta()), 7, fpNome, "Conta") + cedente.ContaDigito;
}

std::string TOrvoBancoAlfa::DefineEspecieDoc(TOrvoTitulo& ATitulo) {
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  if (especie == "DM") return "01";
  if (especie == "NP") return "02";
  if (especie == "RC") return "03";
  if (especie == "NS") return "04";
  if (especie == "CH") return "05";
  return "99";
}

int TOrvoBancoAlfa::DefineTamanhoCampoAgencia() {
  fpTamanhoAgencia = 5;
  return 5;
}

// ---- Code tables ----------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoAlfa::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasAlfa)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoAlfa::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasAlfa)
    if (o.tipo == TipoOcorrencia) return InteiroComZeros(o.codigo, 2);
  return "02";
}

std::string TOrvoBancoAlfa::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = TipoOcorrenciaToCod(TipoOcorrencia);
  for (const TOcorrenciaDoNumero& o : kOcorrenciasAlfa)
    if (InteiroComZeros(o.codigo, 2) == codigo) return std::string(o.descricao);
  return {};
}

TOrvoTipoOcorrencia TOrvoBancoAlfa::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  for (const TRemessaAlfa& r : kRemessaAlfa)
    if (r.codigo == CodOcorrencia) return r.tipo;
  return toRemessaRegistrar;
}

std::string TOrvoBancoAlfa::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TRemessaAlfa& r : kRemessaAlfa)
    if (r.tipo == TipoOcorrencia) return InteiroComZeros(r.codigo, 2);
  return "01";
}

std::string TOrvoBancoAlfa::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoRegistroConfirmado:
      if (const char* texto = MotivoDaFamilia(kMotivosRegistroConfirmadoAlfa, familia_bradesco::kRegistroConfirmado, CodMotivo))
        return texto;
      return InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
    case toRetornoRegistroRecusado: return motivo_alfa(kMotivosRegistroRecusadoAlfa, CodMotivo);
    case toRetornoInstrucaoRejeitada: return motivo_alfa(kMotivosInstrucaoRejeitadaAlfa, CodMotivo);
    case toRetornoAlteracaoOutrosDadosRejeitada: return motivo_alfa(kMotivosAlteracaoRejeitadaAlfa, CodMotivo);
    case toRetornoBaixaRejeitada: return motivo_alfa(kMotivosBaixaRejeitadaAlfa, CodMotivo);
    case toRetornoBaixadoInstAgencia: return motivo_alfa(kMotivosBaixadoInstAgenciaAlfa, CodMotivo);
    case toRetornoBaixadoViaArquivo: return motivo_alfa(kMotivosBaixadoViaArquivoAlfa, CodMotivo);
    case toRetornoDebitoTarifas: return motivo_alfa(kMotivosDebitoTarifasAlfa, CodMotivo);
    case toRetornoDesagendamentoDebitoAutomatico: return motivo_alfa(kMotivosDesagendamentoAlfa, CodMotivo);
    case toRetornoEntradaRejeitaCEPIrregular: return motivo_alfa(kMotivosCEPIrregularAlfa, CodMotivo);
    case toRetornoLiquidado: return motivo_alfa(kMotivosLiquidadoAlfa, CodMotivo);
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoEmCartorio: return motivo_alfa(kMotivosLiquidadoAposBaixaAlfa, CodMotivo);
    default: return InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
  }
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string TOrvoBancoAlfa::GerarRegistroHeader240(int) { RecusarLayoutSemEscritor(240); }

std::string TOrvoBancoAlfa::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() < 2) return {};
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  const auto linha = [&mensagem](int i) {
    return i < mensagem.Count() ? foundation::RemoverAcentuacao(mensagem[i]) : std::string();
  };
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "2"), CampoTexto(2, 80, linha(1)), CampoTexto(82, 80, linha(2)), CampoTexto(162, 80, linha(3)),
       CampoTexto(242, 80, linha(4)), CampoBrancos(322, 45),
       CampoFixo(367, NumeroNoCampo(numero_alfa(ATitulo.Carteira()), 3, fpNome, "Carteira" + titulo)),
       CampoFixo(370, NumeroNoCampo(numero_alfa(cedente.Agencia()), 5, fpNome, "Agencia" + titulo)),
       CampoFixo(375, NumeroNoCampo(numero_alfa(cedente.Conta()), 7, fpNome, "Conta" + titulo)),
       CampoFixo(382, NumeroNoCampo(numero_alfa(cedente.ContaDigito), 1, fpNome, "ContaDigito" + titulo)),
       CampoFixo(383, nosso_numero), CampoFixo(394, digito), CampoFixo(395, NumeroNoCampo(nRegistro + 1, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoAlfa::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  const std::string conta_digito = rtl::Trim(cedente.ContaDigito);
  if (conta_digito.size() > 1)
    throw EOrvoBoleto(fpNome + ": ContaDigito (" + conta_digito + ") não cabe em 1 posição" + titulo);
  const std::string cep = FiltrarDigitos(sacado.CEP);
  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoBrancos(2, 19), CampoFixo(21, "0"),
       CampoFixo(22, numero(numero_alfa(ATitulo.Carteira()), 3, "Carteira")),
       CampoFixo(25, numero(numero_alfa(cedente.Agencia()), 5, "Agencia")),
       CampoFixo(30, numero(numero_alfa(cedente.Conta()), 7, "Conta")), CampoNumero(37, 1, conta_digito, "Conta"),
       CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, "025"), CampoFixo(66, "00000"), CampoFixo(71, nosso_numero),
       CampoFixo(82, digito), CampoFixo(83, numero(EmCentavosPar(ATitulo.ValorDescontoAntDia), 10, "ValorDescontoAntDia")),
       CampoFixo(93, DefineCodigoDistribuicaoBoleto(ATitulo)), CampoBrancos(94, 1), CampoTexto(95, 10, cedente.Operacao),
       CampoBrancos(105, 4), CampoFixo(109, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, DataCnab(ATitulo.Vencimento(), "ddmmyy")),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "000"),
       CampoFixo(143, "00000"), CampoFixo(148, DefineEspecieDoc(ATitulo)), CampoFixo(150, DefineLetraAceite(ATitulo)),
       CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")), CampoFixo(157, MontarCampoInstrucoes400(ATitulo)),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, DefineDataDesconto(ATitulo, "ddmmyy")),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento), CampoBrancos(315, 12),
       CampoFixo(327, DigitosNoCampo(cep, 8, fpNome, "CEP" + titulo)),
       CampoFixo(335, DocumentoCnab(sacado.SacadoAvalista().CNPJCPF, 15)), CampoBrancos(350, 2),
       CampoTexto(352, 43, sacado.SacadoAvalista().NomeAvalista), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
  // Both records are built before either is added: a refused message leaves no detail alone.
  const std::string mensagem = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count() + 1);
  ARemessa.Add(detalhe);
  if (!mensagem.empty()) ARemessa.Add(mensagem);
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoAlfa::LerRetorno400(rtl::TStringList& ARetorno) {
  struct Restaurar {
    TOrvoBancoAlfa& banco;
    ~Restaurar() { banco.DefineTamanhoCampoAgencia(); }
  } restaurar{*this};
  fpTamanhoAgencia = 4;
  TOrvoBancoClass::LerRetorno400(ARetorno);
}

}  // namespace orvo::boleto
