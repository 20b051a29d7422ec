// boleto/bancos/banco_safra_bradesco.cpp — Banco Safra through Bradesco: nosso número, barcode,
// CNAB 400 remittance and return, occurrence and reason tables.
#include "boleto/bancos/banco_safra_bradesco.h"
#include "boleto/bancos/textos/banco_safra_bradesco.h"

#include <string_view>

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

using namespace textos::banco_safra_bradesco;

using foundation::CompletarAEsquerda;
using foundation::FiltrarLetrasEDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kSafraBradesco = "Banco Safra";

struct MovimentoSafraBradesco {
  int codigo;
  TOrvoTipoOcorrencia tipo;
};

// The movement codes of the remittance; the first eight are also the codes read back.
constexpr MovimentoSafraBradesco kMovimentos[] = {
    {2, toRemessaBaixar},           {4, toRemessaConcederAbatimento}, {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento}, {7, toRemessaAlterarUsoEmpresa}, {8, toRemessaAlterarSeuNumero},
    {9, toRemessaProtestar},        {10, toRemessaNaoProtestar},      {11, toRemessaDispensarJuros},
    {16, toRemessaCobrarJurosMora}, {31, toRemessaAlterarValorTitulo},
};

std::string ddmmyy_safra_bradesco(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }
std::string ddmmyy_ou_zeros(TDateTime data) { return data > 0 ? ddmmyy_safra_bradesco(data) : std::string("000000"); }

// The two-digit year of the title's issue date, which the nosso número carries.
std::string ano_documento(const TOrvoTitulo& ATitulo) { return rtl::FormatDateTime("yy", ATitulo.DataDocumento); }

std::string tipo_pessoa(TOrvoPessoa pessoa) {
  return pessoa == pFisica ? "01" : pessoa == pJuridica ? "02" : "03";
}

}  // namespace

TOrvoBancoSafraBradesco::TOrvoBancoSafraBradesco(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobSafraBradesco).Valores);
}

std::string TOrvoBancoSafraBradesco::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 7;
  fpModulo->Documento = ATitulo.Carteira() + ano_documento(ATitulo) + ATitulo.NossoNumero();
  fpModulo->Calcular();
  return fpModulo->ModuloFinal() == 1 ? std::string("P") : std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoSafraBradesco::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(FiltrarLetrasEDigitos(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) + ATitulo.Carteira() +
         ano_documento(ATitulo) + ATitulo.NossoNumero() + SignificativosNoCampo(cedente.Conta(), 7, fpNome, "Conta" + titulo) +
         "0";
}

std::string TOrvoBancoSafraBradesco::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + ano_documento(ATitulo) + " " + ATitulo.NossoNumero() + "-" +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoSafraBradesco::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

void TOrvoBancoSafraBradesco::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  fQuantidadeTitulos = 0;
  fTotalTitulos = Currency();
  FNumeroRemessa = NumeroRemessa;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01COBRANCA"), CampoBrancos(20, 7),
       CampoFixo(27, DigitosNoCampo(cedente.CodigoCedente, 14, kSafraBradesco, "CodigoCedente")), CampoBrancos(41, 6),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "422"), CampoFixo(80, "BANCO SAFRA"), CampoBrancos(91, 4),
       CampoFixo(95, ddmmyy_safra_bradesco(data)), CampoBrancos(101, 291),
       CampoFixo(392, NumeroNoCampo(NumeroRemessa, 3, kSafraBradesco, "NumeroRemessa")), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoSafraBradesco::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kSafraBradesco, campo + titulo);
  };

  std::string movimento = "01";
  for (const MovimentoSafraBradesco& m : kMovimentos)
    if (m.tipo == ATitulo.OcorrenciaOriginal().Tipo) movimento = InteiroComZeros(m.codigo, 2);

  const std::string especie_doc = rtl::Utf8UpperCase(ATitulo.EspecieDoc);
  std::string especie = ATitulo.EspecieDoc;
  if (especie_doc == "DM") especie = "01";
  else if (especie_doc == "NP") especie = "02";
  else if (especie_doc == "NS") especie = "03";
  else if (especie_doc == "RC") especie = "05";
  else if (especie_doc == "DS") especie = "09";

  const TDateTime vencimento = ATitulo.Vencimento();
  const bool protesto = ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento);
  const std::string dias_protesto =
      protesto ? numero(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(vencimento), 2, "DiasDeProtesto")
               : std::string("00");

  // The bank has codes for simple and linked collection only; any other would leave the field
  // empty and the record one character short.
  std::string caracteristica;
  switch (ATitulo.CaracTitulo) {
    case tcSimples: caracteristica = "1"; break;
    case tcVinculada: caracteristica = "2"; break;
    default:
      throw EOrvoBoleto(std::string(kSafraBradesco) + ": característica de cobrança sem código no banco" + titulo +
                        " (aceitas: simples e vinculada)");
  }

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, tipo_pessoa(sacado.Pessoa)), CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)),
       CampoFixo(18, DigitosNoCampo(cedente.CodigoCedente, 14, "CodigoCedente")), CampoBrancos(32, 6),
       CampoBrancos(38, 25), CampoFixo(63, DigitosNoCampo(ATitulo.NossoNumero(), 9, "NossoNumero")),
       CampoBrancos(72, 30), CampoFixo(102, "0"), CampoFixo(103, "00"), CampoBrancos(105, 1),
       CampoFixo(106, rtl::SameText(ATitulo.Instrucao2, "10") ? dias_protesto : std::string("00")),
       CampoFixo(108, caracteristica), CampoFixo(109, movimento), CampoTexto(111, 10, ATitulo.SeuNumero),
       CampoFixo(121, ddmmyy_safra_bradesco(vencimento)),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "237"),
       {143, 5, TLadoPreenchimento::Direita, U'0', cedente.Agencia() + cedente.AgenciaDigito},
       {148, 2, TLadoPreenchimento::Esquerda, U' ', especie}, CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, ddmmyy_safra_bradesco(ATitulo.DataDocumento)), CampoNumero(157, 2, ATitulo.Instrucao1, "Instrucao1"),
       CampoNumero(159, 2, ATitulo.Instrucao2, "Instrucao2"),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, ddmmyy_ou_zeros(ATitulo.DataDesconto)),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, std::string(13, '0')), CampoFixo(206, ddmmyy_ou_zeros(ATitulo.DataMulta)),
       CampoFixo(212, numero(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 4, "PercentualMulta")),
       CampoFixo(216, numero(EmCentavosPar(ATitulo.ValorAbatimento), 3, "ValorAbatimento")),
       CampoFixo(219, tipo_pessoa(sacado.Pessoa)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero),
       CampoTexto(315, 10, sacado.Bairro), CampoBrancos(325, 2),
       {327, 8, TLadoPreenchimento::Direita, U'0', FiltrarLetrasEDigitos(rtl::Utf8UpperCase(sacado.CEP))},
       CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 30, sacado.SacadoAvalista().NomeAvalista), CampoBrancos(382, 7), CampoFixo(389, "422"),
       CampoFixo(392, NumeroNoCampo(FNumeroRemessa, 3, kSafraBradesco, "NumeroRemessa")),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
  ++fQuantidadeTitulos;
  fTotalTitulos = fTotalTitulos + ATitulo.ValorDocumento();
}

void TOrvoBancoSafraBradesco::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 367),
       CampoFixo(369, NumeroNoCampo(fQuantidadeTitulos, 8, kSafraBradesco, "quantidade de títulos")),
       CampoFixo(377, NumeroNoCampo(EmCentavosPar(fTotalTitulos), 15, kSafraBradesco, "valor total dos títulos")),
       CampoFixo(392, NumeroNoCampo(FNumeroRemessa, 3, kSafraBradesco, "NumeroRemessa")),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

std::string TOrvoBancoSafraBradesco::GerarRegistroHeader240(int) {
  RecusarLayoutSemEscritor(240);
}

std::string TOrvoBancoSafraBradesco::GerarRegistroTransacao240(TOrvoTitulo&) {
  RecusarLayoutSemEscritor(240);
}

void TOrvoBancoSafraBradesco::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumeroCorrespondente)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + " não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(ARetorno[1], 1, 400);

  const std::string codigo = rtl::Trim(Copiar(header, 27, 14));
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 27, fpTamanhoAgencia));
  const std::string conta = rtl::Trim(Copiar(header, 32, fpTamanhoConta));
  const std::string conta_digito = Copiar(header, 40, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 392, 3, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  const bool fisica = Copiar(ARetorno[1], 2, 2) == "01";
  const std::string inscricao = fisica ? Copiar(ARetorno[1], 7, 11) : Copiar(ARetorno[1], 4, 14);

  ValidarDadosRetorno(agencia, conta);
  if (!boleto.LeCedenteRetorno && codigo != CompletarAEsquerda(cedente.CodigoCedente, 14, U'0'))
    throw foundation::EOrvoException("Código da Empresa do arquivo inválido.");
  cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    CNPJCPFRetorno(cedente, ARetorno[1], inscricao);
    cedente.CodigoCedente = codigo;
    cedente.Nome = nome;
    cedente.SetAgencia(agencia);
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(InteiroRetorno(linha, 109, 2, 0));
    if (InteiroRetorno(linha, 105, 3, 0) > 0) {
      t.MotivoRejeicaoComando().Add(Copiar(linha, 105, 3));
      t.DescricaoMotivoRejeicaoComando().Add(
          CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, InteiroRetorno(linha, 105, 3, 0)));
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (Copiar(linha, 147, 2) != "00") t.SetVencimento(DataRetorno(linha, 147, 6));
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.SetCarteira(Copiar(linha, 108, 1));
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 9)));
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoSafraBradesco::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrencias)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoSafraBradesco::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrencias)
    if (o.tipo == TipoOcorrencia) return InteiroComZeros(o.codigo, 2);
  return "02";
}

std::string TOrvoBancoSafraBradesco::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  for (const TOcorrenciaDoNumero& o : kOcorrencias)
    if (o.codigo == codigo) return o.descricao;
  return {};
}

TOrvoTipoOcorrencia TOrvoBancoSafraBradesco::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  for (const MovimentoSafraBradesco& m : kMovimentos)
    if (m.codigo == CodOcorrencia && m.codigo <= 11) return m.tipo;
  return toRemessaRegistrar;
}

std::string TOrvoBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia, int CodMotivo) {
  for (const TMotivoBanco& m : kMotivos)
    if (m.codigo == CodMotivo) return m.texto;
  return InteiroComZeros(CodMotivo, 3) + " - Outros Motivos";
}

}  // namespace orvo::boleto
