// boleto/bancos/banco_daycoval.cpp — Banco Daycoval: nosso número and its digit, barcode, CNAB 400
// remittance and return, code tables.
#include "boleto/bancos/banco_daycoval.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "boleto/bancos/registro_nfe_cnab400.h"
#include "boleto/bancos/textos/banco_daycoval.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_daycoval;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The carteiras whose digit is taken over carteira and number alone.
constexpr std::string_view kCarteirasSemAgenciaDaycoval[] = {"116", "117", "119", "134", "135", "136", "104", "147", "105",
                                                     "212", "166", "113", "126", "131", "145", "150", "168"};

struct TOcorrenciaDaycoval {
  int codigo;
  TOrvoTipoOcorrencia tipo;
};

// The return codes; several codes share a type, whose code back is the first of them.
constexpr TOcorrenciaDaycoval kOcorrenciasDaycoval[] = {
    {1, toRetornoEntradaConfirmadaNaCip}, {2, toRetornoRegistroConfirmado}, {3, toRetornoRegistroRecusado},
    {5, toRetornoAlteracaoSeuNumero}, {22, toRetornoAlteracaoSeuNumero}, {6, toRetornoLiquidado},
    {8, toRetornoLiquidadoEmCartorio}, {9, toRetornoBaixaAutomatica}, {10, toRetornoBaixaPorTerSidoLiquidado},
    {12, toRetornoAbatimentoConcedido}, {13, toRetornoAbatimentoCancelado}, {14, toRetornoVencimentoAlterado},
    {15, toRetornoBaixaRejeitada}, {16, toRetornoInstrucaoRejeitada}, {19, toRetornoRecebimentoInstrucaoProtestar},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto}, {23, toRetornoEncaminhadoACartorio},
    {24, toRetornoRecebimentoInstrucaoNaoProtestar}, {28, toRetornoDebitoTarifas}, {40, toRetornoDebitoTarifas},
    {96, toRetornoDebitoTarifas}, {97, toRetornoDebitoTarifas}, {98, toRetornoDebitoTarifas},
    {99, toRetornoDebitoTarifas}, {43, toRetornoProtestado}};

struct TRemessaDaycoval {
  int codigo;
  TOrvoTipoOcorrencia tipo;
};

// The codes a remittance may carry, read back to their types.
constexpr TRemessaDaycoval kRemessaDaycoval[] = {
    {2, toRemessaBaixar}, {4, toRemessaConcederAbatimento}, {5, toRemessaCancelarAbatimento},
    {6, toRemessaAlterarVencimento}, {7, toRemessaAlterarUsoEmpresa}, {8, toRemessaAlterarSeuNumero},
    {9, toRemessaProtestar}, {10, toRemessaCancelarInstrucaoProtesto}, {11, toRemessaProtestoFinsFalimentares},
    {18, toRemessaCancelarInstrucaoProtestoBaixa}, {30, toRemessaExcluirSacadorAvalista},
    {31, toRemessaOutrasAlteracoes}, {34, toRemessaBaixaporPagtoDiretoCedente}, {35, toRemessaCancelarInstrucao},
    {37, toRemessaAlterarVencimentoSustarProtesto}, {38, toRemessaCedenteDiscordaSacado},
    {47, toRemessaCedenteSolicitaDispensaJuros}};

std::string motivo_daycoval(TListaTextos lista, const std::string& codigo) {
  for (const TTextoDoCodigo& m : lista)
    if (m.codigo == codigo) return std::string(m.texto);
  return codigo + "-Motivo desconhecido";
}

std::string ddmmyy_daycoval(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

}  // namespace

TOrvoBancoDaycoval::TOrvoBancoDaycoval(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobDaycoval).Valores);
  fpTamanhoNumeroDocumento = 10;
}

std::string TOrvoBancoDaycoval::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TOrvoBancoDaycoval::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string nosso_numero = CompletarAEsquerda(ATitulo.NossoNumero(), fpTamanhoMaximoNossoNum, U'0');
  for (std::string_view carteira : kCarteirasSemAgenciaDaycoval)
    if (carteira == ATitulo.Carteira()) return ATitulo.Carteira() + nosso_numero;
  return Boleto().Cedente().Agencia() + ATitulo.Carteira() + nosso_numero;
}

std::string TOrvoBancoDaycoval::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->FormulaDigito = foundation::frModulo10;
  fpModulo->MultiplicadorInicial = 1;
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->MultiplicadorAtual = 2;
  fpModulo->Documento = MontarBaseDigitoNossoNumero(ATitulo);
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoDaycoval::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(rtl::Trim(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) +
         DigitosNoCampo(rtl::Trim(ATitulo.Carteira()), 3, fpNome, "Carteira" + titulo) +
         DigitosNoCampo(rtl::Trim(cedente.Operacao), 7, fpNome, "Operacao" + titulo) +
         DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero" + titulo) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoDaycoval::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + CompletarAEsquerda(ATitulo.NossoNumero(), 10, U'0') + "-" +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoDaycoval::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

// ---- Code tables ----------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoDaycoval::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const TOcorrenciaDaycoval& o : kOcorrenciasDaycoval)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoDaycoval::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDaycoval& o : kOcorrenciasDaycoval)
    if (o.tipo == TipoOcorrencia) return InteiroComZeros(o.codigo, 2);
  return "02";
}

std::string TOrvoBancoDaycoval::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = TipoOcorrenciaToCod(TipoOcorrencia);
  for (const TTextoDoCodigo& d : kDescricoesDaycoval)
    if (d.codigo == codigo) return std::string(d.texto);
  return {};
}

TOrvoTipoOcorrencia TOrvoBancoDaycoval::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  for (const TRemessaDaycoval& r : kRemessaDaycoval)
    if (r.codigo == CodOcorrencia) return r.tipo;
  return toRemessaRegistrar;
}

std::string TOrvoBancoDaycoval::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                             const std::string& CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoRegistroRecusado: return motivo_daycoval(kMotivosEntradaRejeitadaDaycoval, CodMotivo);
    case toRetornoBaixaRejeitada: return motivo_daycoval(kMotivosBaixaRejeitadaDaycoval, CodMotivo);
    case toRetornoInstrucaoRejeitada: return motivo_daycoval(kMotivosInstrucaoRejeitadaDaycoval, CodMotivo);
    default: return {};
  }
}

std::string TOrvoBancoDaycoval::CodigoOcorrenciaRemessa(TOrvoTitulo& ATitulo) {
  switch (ATitulo.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaAlterarUsoEmpresa: return "07";
    case toRemessaAlterarSeuNumero: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaNaoProtestar: return "10";
    case toRemessaDispensarJuros: return "11";
    case toRemessaSustarProtesto: return "18";
    default: return "01";
  }
}

std::string TOrvoBancoDaycoval::EspecieRemessa(TOrvoTitulo& ATitulo) {
  const std::string especie = rtl::Utf8UpperCase(ATitulo.EspecieDoc);
  if (especie == "DM") return "01";
  if (especie == "RC") return "05";
  if (especie == "DS") return "12";
  if (especie == "OU") return "99";
  // Any other species goes as the bank's own two-character code; a longer one would push every
  // later field out of place.
  if (rtl::Utf8Length(ATitulo.EspecieDoc) > 2)
    throw EOrvoBoleto(fpNome + ": EspecieDoc (" + ATitulo.EspecieDoc + ") não cabe em 2 posições do título \"" +
                      ATitulo.NumeroDocumento + "\"");
  return ATitulo.EspecieDoc;
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string TOrvoBancoDaycoval::CalcularNomeArquivoRemessa() {
  TOrvoBoleto& boleto = Boleto();
  const std::string pasta = foundation::PastaComBarra(boleto.DirArqRemessa);
  if (!boleto.NomeArqRemessa.empty()) return pasta + foundation::NomeArquivoSeguro(boleto.NomeArqRemessa);
  const std::string prefixo = boleto.PrefixArqRemessa.empty() ? std::string("2HQ") : boleto.PrefixArqRemessa;
  // The prefix comes from the user's settings: it names a file in the folder, never another path.
  const std::string base = pasta + foundation::NomeArquivoSeguro(prefixo + rtl::FormatDateTime("ddmm", rtl::Now()));
  std::error_code erro;
  for (int sequencia = 1;; ++sequencia) {
    const std::string nome = base + std::to_string(sequencia) + ".txt";
    if (!std::filesystem::exists(nome, erro)) return nome;
  }
}

void TOrvoBancoDaycoval::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 20, cedente.CodigoCedente),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "707"), CampoTexto(80, 15, "BANCO DAYCOVAL"),
       CampoFixo(95, ddmmyy_daycoval(rtl::Now())), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoDaycoval::GerarRegistroHeader240(int) { RecusarLayoutSemEscritor(240); }

std::string TOrvoBancoDaycoval::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) return {};
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "20"), CampoTexto(3, 69, linha(0)), CampoTexto(72, 69, linha(1)), CampoTexto(141, 69, linha(2)),
       CampoTexto(210, 69, linha(3)), CampoBrancos(279, 116), CampoFixo(395, NumeroNoCampo(nRegistro, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoDaycoval::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto valor = [&](Currency v, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(v), 13, fpNome, campo + titulo);
  };
  const std::string nosso_numero = DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero" + titulo);
  const std::string nn8 = nosso_numero.substr(2);
  const int versao = fpLayoutVersaoLote;
  const std::string cep = FiltrarDigitos(sacado.CEP);
  std::string pessoa = "03";
  if (sacado.Pessoa == pFisica) pessoa = "01";
  if (sacado.Pessoa == pJuridica) pessoa = "02";

  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoNumero(2, 2, DefineCodigoInscricaoCedente(), "tipo de inscrição"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(18, 20, cedente.CodigoCedente),
       CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, nn8),
       versao == 4 ? CampoFixo(71, "00000" + nn8) : CampoBrancos(71, 13), CampoBrancos(84, 24),
       CampoFixo(108, versao == 3 ? "3" : versao == 4 ? "4" : "6"), CampoFixo(109, CodigoOcorrenciaRemessa(ATitulo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento.empty() ? ATitulo.SeuNumero : ATitulo.NumeroDocumento),
       CampoFixo(121, ddmmyy_daycoval(ATitulo.Vencimento())), CampoFixo(127, valor(ATitulo.ValorDocumento(), "ValorDocumento")),
       CampoFixo(140, "707"), CampoFixo(143, "00000"), CampoTexto(148, 2, EspecieRemessa(ATitulo)),
       CampoFixo(150, "N"), CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")), CampoFixo(157, "0000"),
       CampoFixo(161, std::string(13, '0')), CampoFixo(174, DataCnab(ATitulo.DataDesconto, "ddmmyy")),
       CampoFixo(180, valor(ATitulo.ValorDesconto, "ValorDesconto")), CampoFixo(193, std::string(26, '0')),
       CampoFixo(219, pessoa), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 30, sacado.NomeSacado),
       CampoBrancos(265, 10),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
       CampoTexto(315, 12, sacado.Bairro), CampoFixo(327, DigitosNoCampo(cep, 8, fpNome, "CEP" + titulo)),
       CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 30, sacado.SacadoAvalista().NomeAvalista), CampoBrancos(382, 10), CampoFixo(392, "000"),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
  const std::string mensagem = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count() + 2);
  // The title's records are all built before any is added: a refused NF-e leaves no detail alone.
  const std::vector<std::string> notas = RegistrosNFe400(ATitulo, ARemessa.Count() + (mensagem.empty() ? 2 : 3), fpNome);
  ARemessa.Add(detalhe);
  if (!mensagem.empty()) ARemessa.Add(mensagem);
  for (const std::string& nota : notas) ARemessa.Add(nota);
}

void TOrvoBancoDaycoval::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

int TOrvoBancoDaycoval::DefinePosicaoNossoNumeroRetorno() {
  if (!Boleto().LerNossoNumeroCompleto) return 63;
  switch (fpLayoutVersaoArquivo) {
    case 3: return 86;
    case 4: return 84;
    default: return 63;
  }
}

int TOrvoBancoDaycoval::DefineTamanhoNossoNumeroLido() {
  return (fpLayoutVersaoArquivo == 3 || fpLayoutVersaoArquivo == 4) ? 8 : 10;
}

void TOrvoBancoDaycoval::DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  for (int posicao = 378; posicao <= 384; posicao += 2) {
    const std::string codigo = rtl::Trim(Copiar(ALinha, posicao, 2));
    if (codigo.empty() || codigo == "00") continue;
    ATitulo.MotivoRejeicaoComando().Add(codigo);
    ATitulo.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(ATitulo.OcorrenciaOriginal().Tipo, codigo));
  }
}

void TOrvoBancoDaycoval::LerRetorno400(rtl::TStringList& ARetorno) {
  fpNumero = 707;
  fpNome = "Banco Daycoval";
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + " não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(primeira, 1, 400);
  const std::string codigo = rtl::Trim(Copiar(header, 27, 20));
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  const bool pessoa_fisica = InteiroRetorno(primeira, 2, 2, 0) == 1;
  const std::string documento = pessoa_fisica ? Copiar(primeira, 7, 11) : Copiar(primeira, 4, 14);

  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno &&
      CompletarAEsquerda(codigo, 20, U'0') != CompletarAEsquerda(rtl::Trim(cedente.CodigoCedente), 20, U'0'))
    throw foundation::EOrvoException("Código da Empresa do arquivo inválido.");
  cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    CNPJCPFRetorno(cedente, primeira, documento);
    cedente.CodigoCedente = codigo;
    cedente.Nome = nome;
  }

  boleto.ListadeBoletos().Clear();
  // Version 6 read whole has 11 digits: the maximum is raised for the reading of each number and
  // is back at its value after it, however the storing ends.
  const bool onze_digitos = Boleto().LerNossoNumeroCompleto && fpLayoutVersaoArquivo != 3 && fpLayoutVersaoArquivo != 4;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, fpTamanhoNumeroDocumento);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 109));
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (Copiar(linha, 147, 2) != "00") {
      if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    }
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    {
      struct Restaurar {
        int& tamanho;
        int original;
        ~Restaurar() { tamanho = original; }
      } restaurar{fpTamanhoMaximoNossoNum, fpTamanhoMaximoNossoNum};
      if (onze_digitos) fpTamanhoMaximoNossoNum = 11;
      t.SetNossoNumero(NossoNumeroRetorno(linha, DefineNossoNumeroRetorno(linha)));
    }
    t.SetCarteira(Copiar(linha, 83, 3));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.NossoNumeroCorrespondente = Copiar(linha, 95, 13);
    const std::string carac = rtl::Utf8UpperCase(Copiar(linha, 108, 1));
    if (carac == "1") t.CaracTitulo = tcSimples;
    if (carac == "2") t.CaracTitulo = tcVinculada;
    if (carac == "3") t.CaracTitulo = tcCaucionada;
    if (carac == "4") t.CaracTitulo = tcDescontada;
    if (carac == "5") t.CaracTitulo = tcDiretaEspecial;
    t.Liquidacao().Banco = InteiroRetorno(linha, 166, 3, -1);
    t.Liquidacao().Agencia = Copiar(linha, 169, 4);
    t.Liquidacao().Origem.clear();
    t.Liquidacao().FormaPagto.clear();
    DefineRejeicaoComplementoRetorno(linha, t);
  }
}

}  // namespace orvo::boleto
