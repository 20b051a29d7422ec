// boleto/bancos/banco_nordeste.cpp — Banco do Nordeste: nosso número, barcode, CNAB 400 remittance
// and return, code tables.
#include "boleto/bancos/banco_nordeste.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "boleto/bancos/banco_hsbc.h"
#include "boleto/bancos/textos/banco_nordeste.h"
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

using namespace textos::banco_nordeste;

using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kNordeste = "Banco do Nordeste";

std::string ddmmyy_nordeste(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The texts the bank gives its flag columns; the other columns read as the reason of their column.
constexpr std::pair<int, const char*> kColunasNordeste[] = {
    {280, "01-Falta valor do IOC."},
    {281, "02-Não permite desconto/ abatimento."},
    {296, "17-Falta Valor do Título."},
    {301, "22-Data Desconto Posterior ao Vencimento."},
    {313, "34-Falta CPF/ CGC do Sacado."},
    {321, "42-Título Inexistente."},
    {325, "46-Proibido Taxa \xE2\x80\x93 Multa p/ Correspondente."},
    {334, "55-Falta Tipo de Pessoa P/ Alteração de CGC/ CPF."},
    {355, "76-Nosso número/ dígito com erro."},
    {356, "77-Dias vencidos superior ao prazo de devolução."},
};

}  // namespace

std::string EspecieRemessaNordeste(const std::string& especie) {
  static constexpr std::pair<const char*, const char*> kEspecies[] = {
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};
  const std::string aparado = rtl::Trim(especie);
  for (const auto& [sigla, codigo] : kEspecies)
    if (aparado == sigla) return codigo;
  return especie;
}

TOrvoBancoNordeste::TOrvoBancoNordeste(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoDoNordeste).Valores);
}

// Modulo 11 with the weights 2 to 8 from the right: 11 minus the remainder, 0 for remainders 0
// and 1.
std::string TOrvoBancoNordeste::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 8;
  fpModulo->Documento = foundation::PreencherComZeros(ATitulo.NossoNumero(), 7);
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoNordeste::CarteiraToTipoOperacao(const std::string& Carteira) {
  if (Carteira == "01" || Carteira == "04") return "21";
  if (Carteira == "02" || Carteira == "05") return "41";
  if (Carteira == "06") return "31";
  if (Carteira == "I") return "51";
  return Carteira;
}

std::string TOrvoBancoNordeste::MontarCampoCarteira(TOrvoTitulo& ATitulo) {
  return CarteiraToTipoOperacao(ATitulo.Carteira());
}

std::string TOrvoBancoNordeste::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoNordeste::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + " / " + cedente.Conta() + "-" + cedente.ContaDigito;
}

std::string TOrvoBancoNordeste::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  const auto campo = [&](const std::string& digitos, int largura, const char* nome) {
    return DigitosNoCampo(digitos, largura, kNordeste, nome + titulo);
  };
  return campo(FiltrarDigitos(cedente.Agencia()), 4, "Agencia") + campo(FiltrarDigitos(cedente.Conta()), 7, "Conta") +
         campo(cedente.ContaDigito, 1, "ContaDigito") + campo(ATitulo.NossoNumero(), 7, "NossoNumero") +
         CalcularDigitoVerificador(ATitulo) + CarteiraToTipoOperacao(ATitulo.Carteira()) + "000";
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

void TOrvoBancoNordeste::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, kNordeste, "Agencia")), CampoFixo(31, "00"),
       CampoFixo(33, DigitosNoCampo(FiltrarDigitos(cedente.Conta()), 7, kNordeste, "Conta")),
       CampoFixo(40, cedente.ContaDigito.empty() ? "0" : cedente.ContaDigito.substr(0, 1)), CampoBrancos(41, 6),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "004"), CampoTexto(80, 15, "B. DO NORDESTE"),
       CampoFixo(95, ddmmyy_nordeste(data)), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoNordeste::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kNordeste, campo + titulo);
  };

  // The fine as a whole percentage (a fixed fine as the percentage that gives it), at 32-33.
  const int64_t multa = MultaEmPercentual(ATitulo, 0, "32 a 33");

  // The carteira code: simple or linked collection, emitted by the bank or by the beneficiary.
  std::string carteira = "I";
  const bool banco_emite = cedente.ResponEmissao == tbBancoEmite;
  if (cedente.CaracTitulo == tcSimples) carteira = banco_emite ? "1" : "4";
  else if (cedente.CaracTitulo == tcVinculada) carteira = banco_emite ? "2" : "5";

  const std::string i1 = rtl::Trim(ATitulo.Instrucao1), i2 = rtl::Trim(ATitulo.Instrucao2);
  const auto dois = [](const std::string& texto) { return foundation::PreencherComZeros(texto, 2).substr(0, 2); };
  const std::string instrucoes = i1.empty() && i2.empty() ? std::string("0000") : dois(i1) + dois(i2);
  const std::string data_desconto =
      ATitulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? ddmmyy_nordeste(ATitulo.DataDesconto) : "000000";
  std::string pessoa = "99";
  if (sacado.Pessoa == pFisica) pessoa = "01";
  else if (sacado.Pessoa == pJuridica) pessoa = "02";
  const std::string dias_protesto =
      ATitulo.DiasDeProtesto() >= 1 ? numero(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto") : std::string("99");
  const std::string mensagem = ATitulo.Mensagem().Count() > 0 ? ATitulo.Mensagem()[0] : std::string();

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoBrancos(2, 16),
       CampoFixo(18, DigitosNoCampo(std::to_string(InteiroOuZero(FiltrarDigitos(cedente.Agencia()))), 4, kNordeste,
                                    "Agencia")),
       CampoFixo(22, "00"),
       CampoFixo(24, DigitosNoCampo(std::to_string(InteiroOuZero(FiltrarDigitos(cedente.Conta()))), 7, kNordeste,
                                    "Conta")),
       CampoFixo(31, cedente.ContaDigito.empty() ? "0" : cedente.ContaDigito.substr(0, 1)),
       CampoFixo(32, numero(multa, 2, "PercentualMulta")), CampoBrancos(34, 4), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, DigitosNoCampo(ATitulo.NossoNumero(), 7, kNordeste, "NossoNumero" + titulo)),
       CampoFixo(70, CalcularDigitoVerificador(ATitulo)), CampoFixo(71, "0000000000"), CampoFixo(81, "000000"),
       CampoFixo(87, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")), CampoBrancos(100, 8),
       CampoFixo(108, carteira), CampoFixo(109, InstrucaoRemessaHSBC(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_nordeste(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, "0000000"), CampoBrancos(147, 1), CampoTexto(148, 2, EspecieRemessaNordeste(ATitulo.EspecieDoc)),
       CampoFixo(150, ATitulo.Aceite == atSim ? "S" : "N"), CampoFixo(151, ddmmyy_nordeste(ATitulo.DataDocumento)),
       CampoFixo(157, instrucoes),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, data_desconto), CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")), CampoFixo(219, pessoa),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero), CampoTexto(315, 12, sacado.Complemento),
       CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 15, sacado.Cidade),
       CampoTexto(350, 2, sacado.UF), CampoTexto(352, 40, mensagem), CampoFixo(392, dias_protesto),
       CampoFixo(394, "0"), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

std::string TOrvoBancoNordeste::GerarRegistroHeader240(int) {
  RecusarLayoutSemEscritor(240);
}

std::string TOrvoBancoNordeste::GerarRegistroTransacao240(TOrvoTitulo&) {
  RecusarLayoutSemEscritor(240);
}

// ---- return -----------------------------------------------------------------------------------

void TOrvoBancoNordeste::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(ARetorno[1], 1, 400);

  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 27, fpTamanhoAgencia));
  const std::string conta = rtl::Trim(Copiar(header, 33, fpTamanhoConta));
  const std::string conta_digito = Copiar(header, 40, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  if (Copiar(header, 95, 2) != "00") boleto.DataArquivo = DataRetorno(header, 95, 6);
  if (Copiar(header, 120, 2) != "00") boleto.DataCreditoLanc = DataRetorno(header, 120, 6);
  // The beneficiary's document comes with the first detail; a file without titles has none.
  const bool com_detalhe = Copiar(ARetorno[1], 1, 1) == "1";
  const int tipo_inscricao = com_detalhe ? InteiroRetorno(ARetorno[1], 2, 2, 0) : 0;
  const std::string documento =
      !com_detalhe ? std::string() : tipo_inscricao == 11 ? Copiar(ARetorno[1], 7, 11) : Copiar(ARetorno[1], 4, 14);

  ValidarDadosRetorno(agencia, conta, documento, false);
  cedente.Nome = nome;
  if (com_detalhe) CNPJCPFRetorno(cedente, ARetorno[1], documento);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = "0";
  cedente.SetConta(conta);
  cedente.ContaDigito = conta_digito;
  if (tipo_inscricao == 1 || tipo_inscricao == 11) cedente.TipoInscricao = TOrvoPessoaCedente::pFisica;
  else if (tipo_inscricao == 2 || tipo_inscricao == 14) cedente.TipoInscricao = TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(CodigoRetorno(linha, 109, 2));
    // A liquidated title carries its credit date in the columns 296 to 301, not reasons.
    const bool liquidado = t.OcorrenciaOriginal().Tipo == toRetornoLiquidado;
    for (int coluna = 280; coluna <= 356; ++coluna) {
      if (liquidado && coluna >= 296 && coluna <= 301) continue;
      if (Copiar(linha, coluna, 1) != "1") continue;
      t.MotivoRejeicaoComando().Add(InteiroComZeros(coluna - 279, 2));
      t.DescricaoMotivoRejeicaoComando().Add(MotivoRejeicaoColuna(coluna));
    }
    if (Copiar(linha, 111, 2) != "00") t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (Copiar(linha, 147, 2) != "00") t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 7)));
    t.SetCarteira(Copiar(linha, 108, 1));
    if (liquidado && InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

// ---- code tables ------------------------------------------------------------------------------

std::string TOrvoBancoNordeste::MotivoRejeicaoColuna(int Coluna) {
  if (Coluna < 280 || Coluna > 356) return {};
  for (const auto& [coluna, texto] : kColunasNordeste)
    if (coluna == Coluna) return texto;
  return InteiroComZeros(Coluna - 279, 2) + "-Motivo da coluna " + std::to_string(Coluna) + ".";
}

TOrvoTipoOcorrencia TOrvoBancoNordeste::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasNordeste)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoNordeste::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasNordeste)
    if (o.tipo == TipoOcorrencia) return InteiroComZeros(o.codigo, 2);
  return "02";
}

std::string TOrvoBancoNordeste::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  for (const TOcorrenciaDoNumero& o : kOcorrenciasNordeste)
    if (o.codigo == codigo) return o.descricao;
  return {};
}

TOrvoTipoOcorrencia TOrvoBancoNordeste::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaHSBC(CodOcorrencia);
}

std::string TOrvoBancoNordeste::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return MotivoRejeicaoHSBC(TipoOcorrencia, CodMotivo);
}

}  // namespace orvo::boleto
