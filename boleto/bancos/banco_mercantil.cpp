// boleto/bancos/banco_mercantil.cpp — Banco Mercantil: nosso número, barcode, CNAB 400 records and
// occurrence tables.
#include "boleto/bancos/banco_mercantil.h"
#include "boleto/bancos/textos/banco_mercantil.h"

#include <utility>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_mercantil;

using foundation::CompletarADireita;
using foundation::InteiroComZeros;

constexpr std::pair<int, TOrvoTipoOcorrencia> kRemessaMercantil[] = {
    {2, toRemessaBaixar},
    {4, toRemessaConcederAbatimento},
    {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento},
    {7, toRemessaAlterarUsoEmpresa},
    {9, toRemessaProtestar},
    {10, toRemessaNaoProtestar},
    {18, toRemessaCancelarInstrucaoProtestoBaixa},
    {19, toRemessaCancelarInstrucaoProtesto},
    {31, toRemessaOutrasOcorrencias},
    {34, toRemessaBaixaporPagtoDiretoCedente},
    {90, toRemessaOutrasAlteracoes}};

std::string ocorrencia_remessa_mercantil(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtestoBaixa: return "18";
    case toRemessaCancelarInstrucaoProtesto: return "19";
    case toRemessaAlterarNumeroControle: return "08";
    case toRemessaOutrasOcorrencias: return "31";
    default: return "01";
  }
}

std::string ddmmyy_mercantil(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

}  // namespace

TOrvoBancoMercantil::TOrvoBancoMercantil(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoMercantil).Valores);
}

std::string TOrvoBancoMercantil::Modalidade() {
  const std::string modalidade = rtl::Trim(Boleto().Cedente().Modalidade);
  return rtl::Utf8Length(modalidade) == 2 ? modalidade : std::string("22");
}

std::string TOrvoBancoMercantil::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->Documento = Boleto().Cedente().Agencia() + Modalidade() + ATitulo.Carteira() +
                        CompletarADireita(ATitulo.NossoNumero(), 6, U'0');
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoMercantil::FormatarNossoNumero(TOrvoTitulo& ATitulo) {
  return CompletarADireita(Boleto().Cedente().Agencia(), 4, U'0') + Modalidade() + ATitulo.Carteira() +
         CompletarADireita(ATitulo.NossoNumero(), 6, U'0') + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoMercantil::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return rtl::Utf8Copy(FormatarNossoNumero(ATitulo), 5, 11);
}

std::string TOrvoBancoMercantil::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.CodigoCedente;
}

std::string TOrvoBancoMercantil::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const std::string codigo = "3899" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                             ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) +
                             FormatarNossoNumero(ATitulo) +
                             CompletarADireita(Boleto().Cedente().CodigoCedente, 9, U'0') +
                             (ATitulo.ValorDesconto > Currency() ? "0" : "2");
  if (codigo.size() != 43 || foundation::FiltrarDigitos(codigo) != codigo)
    throw EOrvoBoleto("Código de barras inválido para o título \"" + ATitulo.NumeroDocumento + "\": " + codigo);
  return codigo.substr(0, 4) + CalcularDACCodigoBarras(codigo) + codigo.substr(4);
}

TOrvoTipoOcorrencia TOrvoBancoMercantil::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const auto& linha : kOcorrenciasMercantil)
    if (linha.codigo == CodOcorrencia) return linha.tipo;
  return toTipoOcorrenciaNenhum;
}

std::string TOrvoBancoMercantil::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const auto& linha : kOcorrenciasMercantil)
    if (linha.tipo == TipoOcorrencia) return InteiroComZeros(linha.codigo, 2);
  return {};
}

std::string TOrvoBancoMercantil::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const auto& linha : kOcorrenciasMercantil)
    if (linha.tipo == TipoOcorrencia) return InteiroComZeros(linha.codigo, 2) + "-" + linha.descricao;
  return "00-";
}

TOrvoTipoOcorrencia TOrvoBancoMercantil::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  for (const auto& [codigo, tipo] : kRemessaMercantil)
    if (codigo == CodOcorrencia) return tipo;
  return toRemessaRegistrar;
}

void TOrvoBancoMercantil::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoTexto(27, 4, foundation::FiltrarDigitos(cedente.Agencia())),
       CampoNumero(31, 15, foundation::FiltrarLetrasEDigitos(cedente.CNPJCPF()), "CNPJCPF"), CampoBrancos(46, 1),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "389"), CampoFixo(80, "BANCO MERCANTIL"),
       CampoFixo(95, ddmmyy_mercantil(data)), CampoBrancos(101, 281), CampoFixo(382, "01600   "),
       CampoNumero(390, 5, NumeroRemessa, "NumeroRemessa"), CampoFixo(395, "000001")},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
}

void TOrvoBancoMercantil::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  const bool multa = ATitulo.PercentualMulta > 0;
  const auto valor13 = [](Currency valor, std::string_view campo) { return CentavosCnab(valor, 13, campo); };
  const std::string documento_cedente = foundation::FiltrarLetrasEDigitos(cedente.CNPJCPF());
  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, multa ? "092" : "000"),
       CampoFixo(5, NumeroNoCampo(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 13, "PercentualMulta")),
       CampoFixo(18, ddmmyy_mercantil(ATitulo.Vencimento() + 1)), CampoBrancos(24, 5),
       CampoNumero(29, 9, cedente.CodigoCedente, "CodigoCedente"), CampoNumero(38, 25, ATitulo.SeuNumero, "SeuNumero"),
       CampoTexto(63, 15, FormatarNossoNumero(ATitulo)), CampoBrancos(78, 5), CampoNumero(83, 15, documento_cedente, "CNPJCPF"),
       CampoFixo(98, NumeroNoCampo(EmCentavosPar(ATitulo.ValorDocumento()), 10, "ValorDocumento")), CampoFixo(108, "1"),
       CampoFixo(109, ocorrencia_remessa_mercantil(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_mercantil(ATitulo.Vencimento())),
       CampoFixo(127, valor13(ATitulo.ValorDocumento(), "ValorDocumento")), CampoFixo(140, "389"), CampoFixo(143, "00000"),
       CampoFixo(148, "01"), CampoFixo(150, ATitulo.Aceite == atSim ? "S" : "N"),
       CampoFixo(151, ddmmyy_mercantil(ATitulo.DataDocumento)),
       CampoTexto(157, 2, CompletarADireita(ATitulo.Instrucao1, 2, U'0')),
       CampoTexto(159, 2, CompletarADireita(ATitulo.Instrucao2, 2, U'0')),
       CampoFixo(161, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, ATitulo.DataDesconto > 0 ? ddmmyy_mercantil(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(180, valor13(ATitulo.ValorDesconto, "ValorDesconto")), CampoFixo(193, std::string(13, '0')),
       CampoFixo(206, std::string(13, '0')),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99"),
       CampoNumero(221, 14, foundation::FiltrarLetrasEDigitos(sacado.CNPJCPF), "CNPJCPF"), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + sacado.Numero), CampoTexto(315, 12, sacado.Bairro),
       CampoTexto(327, 8, CompletarADireita(sacado.CEP, 8, U'0')), CampoTexto(335, 15, sacado.Cidade),
       CampoTexto(350, 2, sacado.UF), CampoTexto(352, 30, sacado.Avalista()), CampoBrancos(382, 12),
       CampoFixo(394, "1"), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
}

std::string TOrvoBancoMercantil::GerarRegistroHeader240(int) { throw EOrvoBoleto("CNAB 240 não implementado."); }

std::string TOrvoBancoMercantil::GerarRegistroTransacao240(TOrvoTitulo&) {
  throw EOrvoBoleto("CNAB 240 não implementado.");
}

}  // namespace orvo::boleto
