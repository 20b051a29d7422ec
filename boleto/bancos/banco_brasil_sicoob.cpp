// boleto/bancos/banco_brasil_sicoob.cpp — Sicoob through Banco do Brasil: nosso número, barcode,
// CNAB 240 remittance and return, occurrence and reason tables.
#include "boleto/bancos/banco_brasil_sicoob.h"

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_brasil_sicoob.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_brasil_sicoob;

using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kBrasilSicoob = "Banco do Brasil SICOOB";

struct MotivoBrasilSicoob {
  TOrvoTipoOcorrencia tipo;
  int codigo;
  const char* texto;
};

constexpr MotivoBrasilSicoob kMotivosBrasilSicoob[] = {
    {toRetornoBaixado, 0, "00-Solicitada pelo cliente"},
    {toRetornoBaixado, 15, "15-Protestado"},
    {toRetornoBaixado, 90, "90-Baixa automática"},
    {toRetornoBaixaSolicitada, 0, "00-Solicitada pelo cliente"},
    {toRetornoBaixaSolicitada, 15, "15-Protestado"},
    {toRetornoBaixaSolicitada, 90, "90-Baixa automática"},
    {toRetornoLiquidado, 1, "01-Liquidação normal"},
    {toRetornoLiquidado, 9, "09-Liquidação em cartório"},
    {toRetornoLiquidadoEmCartorio, 1, "01-Liquidação normal"},
    {toRetornoLiquidadoEmCartorio, 9, "09-Liquidação em cartório"},
    {toRetornoRegistroConfirmado, 0, "00-Por meio magnético"},
    {toRetornoRegistroConfirmado, 11, "11-Por via convencional"},
    {toRetornoRegistroConfirmado, 16, "16-Por alteração do código do cedente"},
    {toRetornoRegistroConfirmado, 17, "17-Por alteração da variação"},
    {toRetornoRegistroConfirmado, 18, "18-Por alteração de carteira"},
    {toRetornoComandoRecusado, 1, "01 – Código do banco inválido"},
    {toRetornoComandoRecusado, 14, "14 - Identificação da distribuição do bloqueto inválida"},
    {toRetornoComandoRecusado, 19, "19 – Título a cargo de Bancos Correspondentes com vencimento inferior"},
    {toRetornoComandoRecusado, 25, "25 – Data da emissão posterior a data"},
    {toRetornoComandoRecusado, 31, "31 – Concessão de desconto – já existe desconto anterior"},
    {toRetornoComandoRecusado, 55, "55 – Nosso número no Banco Correspondente não informado"},
    {toRetornoComandoRecusado, 56, "56 – Código do Banco Correspondente não informado"},
    {toRetornoComandoRecusado, 67, "67 – Dados para débito incompatível com a identificação da emissão do bloqueto"},
    {toRetornoComandoRecusado, 88, "88 – Arquivo em duplicidade"},
    {toRetornoComandoRecusado, 99, "99 – Contrato inexistente"},
};

std::string ddmmyyyy_bb_sicoob(TDateTime data) { return data > 0 ? rtl::FormatDateTime("ddmmyyyy", data) : "00000000"; }

// A text right-aligned in its field, blanks on the left.
TCampoCnab Direita(int posicao, int largura, std::string valor) {
  return {posicao, largura, TLadoPreenchimento::Esquerda, U' ', std::move(valor)};
}

}  // namespace

TOrvoBancoBrasilSICOOB::TOrvoBancoBrasilSICOOB(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoDoBrasilSICOOB).Valores);
}

std::string TOrvoBancoBrasilSICOOB::MontarNossoNumeroBase(TOrvoTitulo& ATitulo) {
  return DigitosNoCampo(rtl::Trim(Boleto().Cedente().Convenio), 10, kBrasilSicoob, "Convenio") +
         DigitosNoCampo(ATitulo.NossoNumero(), 7, kBrasilSicoob, "NossoNumero");
}

std::string TOrvoBancoBrasilSICOOB::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->MultiplicadorInicial = 9;
  fpModulo->Documento = MontarNossoNumeroBase(ATitulo);
  fpModulo->Calcular();
  const int resto = fpModulo->ModuloFinal();
  return resto == 10 ? std::string("0") : std::to_string(resto);
}

std::string TOrvoBancoBrasilSICOOB::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  return "000000" + MontarNossoNumeroBase(ATitulo) +
         foundation::CompletarADireita(ATitulo.Carteira(), fpTamanhoCarteira, U'0');
}

std::string TOrvoBancoBrasilSICOOB::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return MontarNossoNumeroBase(ATitulo); }

std::string TOrvoBancoBrasilSICOOB::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  int64_t conta = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(cedente.Conta()), conta)) conta = 0;
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + InteiroComZeros(conta, 8) + "-" + cedente.ContaDigito;
}

void TOrvoBancoBrasilSICOOB::GerarRegistroHeader400(int, rtl::TStringList&) {
  RecusarLayoutSemEscritor(400);
}

void TOrvoBancoBrasilSICOOB::LerRetorno400(rtl::TStringList&) {
  RecusarLayoutSemEscritor(400);
}

std::string TOrvoBancoBrasilSICOOB::GerarRegistroHeader240(int NumeroRemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  return MontarRegistroCnab(
      {CampoFixo(1, "75600001R0000000"), CampoBrancos(17, 2),
       CampoFixo(19, DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, kBrasilSicoob, "Agencia")),
       CampoFixo(23, DigitosNoCampo(rtl::Trim(cedente.CodigoTransmissao), 7, kBrasilSicoob, "CodigoTransmissao")),
       CampoFixo(30, DigitosNoCampo(FiltrarDigitos(cedente.Conta()) + cedente.ContaDigito, 11, kBrasilSicoob, "Conta")),
       CampoBrancos(41, 30),
       CampoTexto(71, 30, foundation::RemoverAcentuacao(MaiusculasAscii(foundation::CompletarADireita(cedente.Nome, 30)))),
       CampoBrancos(101, 80), CampoFixo(181, NumeroNoCampo(NumeroRemessa, 8, kBrasilSicoob, "NumeroRemessa")),
       CampoFixo(189, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(197, std::string(11, '0')),
       CampoBrancos(208, 33)},
      240);
}

std::string TOrvoBancoBrasilSICOOB::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoBoleto& boleto = Boleto();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kBrasilSicoob, campo + titulo);
  };
  int indice = 0;
  while (indice < boleto.ListadeBoletos().Count() && boleto.ListadeBoletos().GetObject(indice) != &ATitulo) ++indice;
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);

  // The bank's species codes (or a code of two characters given as such); the title keeps its own.
  constexpr std::pair<std::string_view, std::string_view> kEspeciesBrasilSicoob[] = {
      {"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"}, {"NS", "20"}, {"ND", "19"}, {"DS", "04"}};
  std::string especie = ATitulo.EspecieDoc;
  for (const auto& [sigla, codigo] : kEspeciesBrasilSicoob)
    if (ATitulo.EspecieDoc == sigla) especie = codigo;
  if (rtl::Utf8Length(especie) != 2)
    throw EOrvoBoleto(std::string(kBrasilSicoob) + ": espécie \"" + ATitulo.EspecieDoc + "\" sem código no banco" + titulo);

  std::string codigo_cobranca = "1";
  double valor_cobranca = 0;
  if (ATitulo.PercentualMulta > 0) {
    codigo_cobranca = "3";
    // (a percentage: a fixed fine as the percentage that gives it)
    valor_cobranca = PercentualMultaDoTitulo(ATitulo);
  } else if (ATitulo.ValorMoraJuros > 0) {
    codigo_cobranca = "2";
    valor_cobranca = ATitulo.ValorMoraJuros;
  }
  const std::string dias_protesto =
      ATitulo.DataProtesto() > 0
          ? numero(std::llabs(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento())), 2, "DiasDeProtesto")
          : std::string("00");
  std::string endereco = sacado.Logradouro + ", " + sacado.Numero;
  if (!sacado.Complemento.empty()) endereco += ", " + sacado.Complemento;
  const std::string avalista_tipo = avalista.Pessoa == pFisica ? "01" : avalista.Pessoa == pJuridica ? "02" : "09";

  const std::string p = MontarRegistroCnab(
      {CampoFixo(1, "00000003"), CampoFixo(9, numero(2 * indice + 1, 5, "registros")), CampoFixo(14, "P "),
       CampoFixo(16, movimento), CampoBrancos(18, 23), CampoFixo(41, MontarNossoNumeroBase(ATitulo)),
       CampoFixo(58, "9"), CampoFixo(59, especie), CampoFixo(61, "2 "), Direita(63, 15, ATitulo.SeuNumero),
       CampoFixo(78, ddmmyyyy_bb_sicoob(ATitulo.Vencimento())),
       CampoFixo(86, numero(EmCentavosPar(ATitulo.ValorDocumento()), 15, "ValorDocumento")), CampoFixo(101, "000000"),
       CampoFixo(107, ATitulo.Aceite == atSim ? "A" : "N"), CampoBrancos(108, 2),
       CampoFixo(110, ddmmyyyy_bb_sicoob(ATitulo.DataProcessamento)), CampoFixo(118, codigo_cobranca),
       CampoFixo(119, numero(CentesimosArredondados(valor_cobranca), 15, codigo_cobranca == "3" ? "PercentualMulta" : "ValorMoraJuros")),
       CampoFixo(134, "000000000"),
       CampoFixo(143, ATitulo.ValorDesconto > Currency() ? ddmmyyyy_bb_sicoob(ATitulo.DataDesconto) : "00000000"),
       CampoFixo(151, numero(EmCentavosPar(ATitulo.ValorDesconto), 15, "ValorDesconto")), CampoBrancos(166, 15),
       CampoFixo(181, numero(EmCentavosPar(ATitulo.ValorAbatimento), 15, "ValorAbatimento")),
       Direita(196, 25, ATitulo.NumeroDocumento), CampoFixo(221, dias_protesto == "00" ? "0" : "1"),
       CampoFixo(222, dias_protesto), CampoFixo(224, "000009" "0000000000" "0")},
      240);
  const std::string q = MontarRegistroCnab(
      {CampoFixo(1, "00000003"), CampoFixo(9, numero(2 * indice + 2, 5, "registros")), CampoFixo(14, "Q "),
       CampoFixo(16, movimento), CampoFixo(18, sacado.Pessoa == pFisica ? "01" : "02"),
       CampoFixo(20, DocumentoCnab(sacado.CNPJCPF, 14)), Direita(34, 40, sacado.NomeSacado), Direita(74, 40, endereco),
       Direita(114, 15, sacado.Bairro),
       // the CEP's digits in its eight places: a shorter one would shift every field after it
       CampoFixo(129, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, kBrasilSicoob, "CEP" + titulo)),
       Direita(137, 15, sacado.Cidade), Direita(152, 2, sacado.UF), CampoFixo(154, avalista_tipo),
       {156, 14, TLadoPreenchimento::Direita, U'0', rtl::Utf8UpperCase(foundation::FiltrarLetrasEDigitos(avalista.CNPJCPF))},
       CampoTexto(170, 40, avalista.NomeAvalista), CampoBrancos(210, 31)},
      240);
  return p + "\r\n" + q;
}

std::string TOrvoBancoBrasilSICOOB::GerarRegistroTrailler240(rtl::TStringList& ARemessa) {
  Currency total;
  TOrvoBoleto& boleto = Boleto();
  for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i)
    total = total + boleto.ListadeBoletos().GetObject(i)->ValorDocumento();
  // every record of the file, this one included
  return MontarRegistroCnab(
      {CampoFixo(1, "00000005"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(ARemessa.Count() + 1, 6, kBrasilSicoob, "registros")),
       CampoFixo(24, NumeroNoCampo(EmCentavosPar(total), 17, kBrasilSicoob, "valor dos títulos")),
       CampoFixo(41, "000000"), CampoBrancos(47, 194)},
      240);
}

void TOrvoBancoBrasilSICOOB::LerRetorno240(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 1) != fpNumeroCorrespondente)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não" + "é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  boleto.DataArquivo = DataRetorno(header, 189, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const std::string nome = rtl::Trim(Copiar(header, 71, 30));
  // The beneficiary's inscription stands in the segments T; the first one gives it (a segment U
  // before it holds amounts and dates there).
  int primeiro_t = 1;
  for (int i = 1; i < ARetorno.Count() - 1; ++i)
    if (Copiar(ARetorno[i], 8, 1) == "3" && Copiar(ARetorno[i], 14, 1) == "T") {
      primeiro_t = i;
      break;
    }
  const std::string& segmento_t = ARetorno[primeiro_t];
  const std::string inscricao = rtl::Utf8UpperCase(foundation::FiltrarLetrasEDigitos(Copiar(segmento_t, 136, 14)));

  ValidarDadosRetorno("", "", inscricao);
  TOrvoCedente& cedente = boleto.Cedente();
  cedente.Nome = nome;
  if (!inscricao.empty()) CNPJCPFRetorno(cedente, segmento_t, inscricao);
  cedente.TipoInscricao =
      InteiroRetorno(segmento_t, 134, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  // Nosso números of up to 20 digits while the file is read; the layout's 7 afterwards.
  fpTamanhoMaximoNossoNum = 20;
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = 7; });
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      const int ocorrencia = OcorrenciaRetorno(linha, 16);
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      t.SeuNumero = Copiar(linha, 106, 25);
      t.NumeroDocumento = Copiar(linha, 60, 15);
      t.SetCarteira(Copiar(linha, 58, 2));
      if (const TDateTime vencimento = DataRetorno(linha, 75, 8); vencimento > 0) t.SetVencimento(vencimento);
      t.SetValorDocumento(ValorRetorno(linha, 83, 15));
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 38, 20)));
      t.ValorDespesaCobranca = ValorRetorno(linha, 200, 15);
      t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
      LerMotivosSegmentoT(linha, 215, t, *this);
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *titulo;
      t.ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      t.ValorDesconto = ValorRetorno(linha, 33, 15);
      t.ValorAbatimento = ValorRetorno(linha, 48, 15);
      t.ValorRecebido = ValorRetorno(linha, 63, 15);
      t.ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
      if (const TDateTime data = DataRetorno(linha, 138, 8); data > 0) t.DataOcorrencia = data;
      if (const TDateTime data = DataRetorno(linha, 146, 8); data > 0) t.DataCredito = data;
    }
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoBrasilSICOOB::CodOcorrenciaToTipo(int CodOcorrencia) {
  return TipoDoCodigoOcorrencia(kOcorrenciasBrasilSicoob, kOcorrenciasBrasilSicoob, CodOcorrencia);
}

std::string TOrvoBancoBrasilSICOOB::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrenciasBrasilSicoob, kSoIdaBrasilSicoob, TipoOcorrencia);
}

std::string TOrvoBancoBrasilSICOOB::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoDoCodigoOcorrencia(kOcorrenciasBrasilSicoob, kSoIdaBrasilSicoob,
                                     InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

TOrvoTipoOcorrencia TOrvoBancoBrasilSICOOB::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentosBrasilSicoob, CodOcorrencia);
}

std::string TOrvoBancoBrasilSICOOB::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kMovimentosBrasilSicoob, TipoOcorrencia);
}

std::string TOrvoBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const MotivoBrasilSicoob& m : kMotivosBrasilSicoob)
    if (m.tipo == TipoOcorrencia && m.codigo == CodMotivo) return m.texto;
  return {};
}

}  // namespace orvo::boleto
