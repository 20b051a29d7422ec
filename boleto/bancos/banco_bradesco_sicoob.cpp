// boleto/bancos/banco_bradesco_sicoob.cpp — Sicoob through Bradesco: nosso número, barcode,
// CNAB 400 remittance and return, occurrence and reason tables.
#include "boleto/bancos/banco_bradesco_sicoob.h"

#include <string_view>

#include "boleto/bancos/motivos_familia_bradesco.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_bradesco_sicoob.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_bradesco_sicoob;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kBradescoSicoob = "Bradesco SICOOB";

// The reasons of each occurrence (bancos/textos/banco_bradesco_sicoob.txt: the Bradesco family's
// lists where Sicoob's layout departs from them).
constexpr TMotivosDaOcorrencia kMotivosBradescoSicoob[] = {
    {toRetornoRegistroConfirmado, kRegistroConfirmadoBradescoSicoob},
    {toRetornoRegistroRecusado, kRegistroRecusadoBradescoSicoob},
    {toRetornoBaixadoViaArquivo, kBaixadoViaArquivoBradescoSicoob},
    {toRetornoBaixadoInstAgencia, kBaixadoInstAgenciaBradescoSicoob},
    {toRetornoEntradaRejeitaCEPIrregular, familia_bradesco::kCepIrregular},
    {toRetornoBaixaRejeitada, familia_bradesco::kBaixaRejeitada},
    {toRetornoDebitoTarifas, kDebitoTarifasBradescoSicoob},
    {toRetornoAlteracaoOutrosDadosRejeitada, kAlteracaoOutrosDadosRejeitadaBradescoSicoob},
    {toRetornoComandoRecusado, kComandoRecusadoBradescoSicoob},
    {toRetornoDesagendamentoDebitoAutomatico, kDesagendamentoDebitoAutomaticoBradescoSicoob},
};

std::string ddmmyy_sicoob(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

std::string codigo_pessoa_sicoob(TOrvoPessoa pessoa) {
  return pessoa == pFisica ? "01" : pessoa == pJuridica ? "02" : "00";
}

std::string especie_sicoob(const std::string& especie) {
  const std::string e = rtl::Trim(especie);
  constexpr std::pair<std::string_view, std::string_view> kEspeciesBradescoSicoob[] = {
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};
  for (const auto& [sigla, codigo] : kEspeciesBradescoSicoob)
    if (e == sigla) return std::string(codigo);
  return especie;
}

// A reason pair of the return: blanks read as 0; any other text that is not two digits is an
// error naming where it stands.
int motivo_retorno(const std::string& linha, int pos) {
  const std::string texto = Copiar(linha, pos, 2);
  if (rtl::Trim(texto).empty()) return 0;
  if (FiltrarDigitos(texto) != texto)
    throw EOrvoCampoRetorno(linha, "motivo \"" + texto + "\" nas posições " + std::to_string(pos) + " a " +
                                       std::to_string(pos + 1) + " não é um número.");
  return InteiroOuZero(texto);
}

}  // namespace

TOrvoBancoBradescoSICOOB::TOrvoBancoBradescoSICOOB(TOrvoBanco& AOwner) : TOrvoBancoBradesco(AOwner) {
  // Sicoob's layout keeps the base's settings where Bradesco has its own.
  AssumirValores(LinhaDoBanco(cobBradescoSICOOB).Valores);
  fpLayoutVersaoArquivo = 0;
  fpLayoutVersaoLote = 0;
  fpCodigosMoraAceitos = "12";
  fpDensidadeGravacao.clear();
  fpCodParametroMovimento.clear();
  fpModuloMultiplicadorInicial = 0;
  fpModuloMultiplicadorFinal = 0;
}

std::string TOrvoBancoBradescoSICOOB::MontarNossoNumeroBase(TOrvoTitulo& ATitulo) {
  return rtl::FormatDateTime("yy", ATitulo.DataDocumento) +
         DigitosNoCampo(rtl::Trim(Boleto().Cedente().Convenio), 3, kBradescoSicoob, "Convenio") +
         DigitosNoCampo(ATitulo.NossoNumero(), 6, kBradescoSicoob, "NossoNumero");
}

std::string TOrvoBancoBradescoSICOOB::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorInicial = 2;
  fpModulo->MultiplicadorFinal = 7;
  fpModulo->Documento = "9" + MontarNossoNumeroBase(ATitulo);
  fpModulo->Calcular();
  return DigitoModuloToTexto();
}

int TOrvoBancoBradescoSICOOB::CalcularTamMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
  return fpTamanhoMaximoNossoNum;
}

std::string TOrvoBancoBradescoSICOOB::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return MontarNossoNumeroBase(ATitulo) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBradescoSICOOB::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

// Agency, carteira, year, convênio, nosso número, the account's last seven digits and a zero;
// the digit of the nosso número is not part of it.
std::string TOrvoBancoBradescoSICOOB::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, kBradescoSicoob, "Agencia") +
         DigitosNoCampo(FiltrarDigitos(ATitulo.Carteira()), 2, kBradescoSicoob, "Carteira") +
         MontarNossoNumeroBase(ATitulo) + SignificativosNoCampo(cedente.Conta(), 7, kBradescoSicoob, "Conta") + "0";
}

void TOrvoBancoBradescoSICOOB::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(cedente.Agencia() + cedente.AgenciaDigito, 13, kBradescoSicoob, "Agencia")),
       CampoFixo(40, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 7, kBradescoSicoob, "CodigoCedente")),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumeroCorrespondente, 3, "NumeroCorrespondente")),
       CampoTexto(80, 15, "BANCOOB"), CampoFixo(95, ddmmyy_sicoob(data)), CampoBrancos(101, 8), CampoFixo(109, "SX"),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, kBradescoSicoob, "NumeroRemessa")), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoBradescoSICOOB::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kBradescoSicoob, campo + titulo);
  };
  const std::string nosso_numero = MontarCampoNossoNumero(ATitulo);
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);

  std::string instrucoes;
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento)
    instrucoes = "06" + numero(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, "DiasDeProtesto");
  else if (movimento == "31")
    instrucoes = "9999";
  else
    instrucoes = DigitosNoCampo(rtl::Trim(ATitulo.Instrucao1), 2, kBradescoSicoob, "Instrucao1" + titulo) +
                 DigitosNoCampo(rtl::Trim(ATitulo.Instrucao2), 2, kBradescoSicoob, "Instrucao2" + titulo);
  const bool com_desconto = DiaCivil(ATitulo.DataDesconto) >= DiaCivil(rtl::EncodeDate(2000, 1, 1));
  const rtl::TStringList& mensagem = ATitulo.Mensagem();

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, std::string(19, '0')),
       CampoFixo(21, DigitosNoCampo(cedente.Agencia() + cedente.AgenciaDigito, 10, kBradescoSicoob, "Agencia")),
       CampoFixo(31, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 7, kBradescoSicoob, "CodigoCedente")),
       CampoTexto(38, 25, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero),
       CampoFixo(63, "00000000"), CampoFixo(71, nosso_numero.substr(0, 11)), CampoTexto(82, 1, nosso_numero.substr(11)),
       CampoFixo(83, numero(EmCentavosPar(ATitulo.ValorDescontoAntDia), 10, "ValorDescontoAntDia")),
       CampoFixo(93, cedente.ResponEmissao == tbCliEmite ? "2" : "1"), CampoFixo(94, "N"), CampoBrancos(95, 14),
       CampoFixo(109, movimento),
       CampoTexto(111, 10, ATitulo.NumeroDocumento.empty() ? ATitulo.SeuNumero : ATitulo.NumeroDocumento),
       CampoFixo(121, ddmmyy_sicoob(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, "00000000"), CampoTexto(148, 2, especie_sicoob(ATitulo.EspecieDoc)), CampoFixo(150, "N"),
       CampoFixo(151, ddmmyy_sicoob(ATitulo.DataDocumento)), CampoFixo(157, instrucoes),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, com_desconto ? ddmmyy_sicoob(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, std::string(13, '0')),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, codigo_pessoa_sicoob(sacado.Pessoa)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Bairro + " " + sacado.Cidade + " " +
                               sacado.UF),
       CampoTexto(315, 12, mensagem.Count() > 0 ? mensagem[0] : std::string()),
       // the CEP's digits: "01310-100" cut to eight characters would lose its last digit
       CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoBrancos(335, 1),
       CampoFixo(336, DocumentoCnab(avalista.CNPJCPF, 14)), CampoFixo(350, codigo_pessoa_sicoob(avalista.Pessoa)),
       CampoTexto(352, 43, avalista.NomeAvalista), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));

  if (mensagem.Count() < 2) return;
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "2"), CampoTexto(2, 80, linha(1)), CampoTexto(82, 80, linha(2)), CampoTexto(162, 80, linha(3)),
       CampoTexto(242, 80, linha(4)), CampoBrancos(322, 45),
       CampoFixo(367, numero(NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira"), 3, "Carteira")), CampoFixo(370, std::string(25, '0')),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

void TOrvoBancoBradescoSICOOB::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  TOrvoBancoClass::GerarRegistroTrailler400(ARemessa);
}

std::string TOrvoBancoBradescoSICOOB::GerarRegistroHeader240(int) {
  RecusarLayoutSemEscritor(240);
}

std::string TOrvoBancoBradescoSICOOB::GerarRegistroTransacao240(TOrvoTitulo&) {
  RecusarLayoutSemEscritor(240);
}

void TOrvoBancoBradescoSICOOB::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumeroCorrespondente)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(ARetorno[1], 1, 400);

  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 101, fpTamanhoAgencia));
  const std::string agencia_digito = Copiar(header, 105, 1);
  const std::string conta = rtl::Trim(Copiar(header, 106, fpTamanhoConta));
  const std::string conta_digito = Copiar(header, 113, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  // a file of header and trailer has no document: the beneficiary keeps its own
  const std::string inscricao = rtl::Trim(Copiar(ARetorno[1], 4, 14));

  ValidarDadosRetorno(agencia, conta, inscricao);
  TOrvoCedente& cedente = boleto.Cedente();
  cedente.Nome = nome;
  if (!inscricao.empty()) CNPJCPFRetorno(cedente, ARetorno[1], inscricao);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = agencia_digito;
  cedente.SetConta(conta);
  cedente.ContaDigito = conta_digito;
  cedente.TipoInscricao =
      InteiroRetorno(ARetorno[1], 2, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 19) {
      const std::string aceite = Copiar(linha, 295, 1);
      t.MotivoRejeicaoComando().Add(aceite);
      t.DescricaoMotivoRejeicaoComando().Add(aceite == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      const bool sempre = ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 ||
                          ocorrencia == 15 || ocorrencia == 17;
      for (int pos = 319; pos <= 327; pos += 2) {
        const int motivo = motivo_retorno(linha, pos);
        const std::string codigo = InteiroComZeros(motivo, 2);
        if (motivo != 0 || (pos == 319 && sempre)) {
          t.MotivoRejeicaoComando().Add(codigo);
          t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
        } else if (pos == 319) {
          t.MotivoRejeicaoComando().Add("00");
          t.DescricaoMotivoRejeicaoComando().Add("Sem Motivo");
        }
      }
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    if (Copiar(linha, 147, 2) != "00") t.SetVencimento(DataRetorno(linha, 147, 6));
    LerValoresDetalhe400(linha, t);
    t.SetCarteira(Copiar(linha, 108, 1));
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 76, 6)));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

// ---- Code tables -------------------------------------------------------------------------------

// Code 99 is a refused entry too; the code written back for one is 03.
TOrvoTipoOcorrencia TOrvoBancoBradescoSICOOB::CodOcorrenciaToTipo(int CodOcorrencia) {
  if (CodOcorrencia == 99) return toRetornoRegistroRecusado;
  return TipoDoCodigoOcorrencia(kOcorrenciasBradescoSicoob, kOcorrenciasBradescoSicoob, CodOcorrencia);
}

std::string TOrvoBancoBradescoSICOOB::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrenciasBradescoSicoob, kOcorrenciasBradescoSicoob, TipoOcorrencia);
}

std::string TOrvoBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string descricao =
      DescricaoDoCodigoOcorrencia(kOcorrenciasBradescoSicoob, kOcorrenciasBradescoSicoob, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
  return descricao.empty() ? std::string("02-Entrada Confirmada") : descricao;
}

TOrvoTipoOcorrencia TOrvoBancoBradescoSICOOB::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentosBradescoSicoob, CodOcorrencia);
}

std::string TOrvoBancoBradescoSICOOB::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kMovimentosBradescoSicoob, TipoOcorrencia);
}

std::string TOrvoBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (const char* texto = MotivoDaOcorrencia(kMotivosBradescoSicoob, TipoOcorrencia, CodMotivo)) return texto;
  return InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
}

std::string TOrvoBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                                   const std::string& CodMotivo) {
  // A code that is not digits is in no table of this bank: it has no text, never the text of 00.
  const std::string codigo = rtl::Trim(CodMotivo);
  if (codigo.empty() || FiltrarDigitos(codigo) != codigo) return {};
  return CodMotivoRejeicaoToDescricao(TipoOcorrencia, InteiroOuZero(codigo));
}

}  // namespace orvo::boleto
