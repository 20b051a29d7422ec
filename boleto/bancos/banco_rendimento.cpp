// boleto/bancos/banco_rendimento.cpp — Rendimento: nosso número and its digit, barcode, CNAB 400
// remittance and return, and the bank's code tables.
#include "boleto/bancos/banco_rendimento.h"
#include "boleto/bancos/codigos_familia_bradesco.h"

#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_rendimento.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_rendimento;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The species codes, compared with the stored species trimmed.
constexpr std::pair<std::string_view, std::string_view> kEspeciesRendimento[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};

struct TMotivosDoTipoRendimento {
  TOrvoTipoOcorrencia tipo;
  TListaMotivos motivos;
};
constexpr TMotivosDoTipoRendimento kMotivosRendimento[] = {
    {toRetornoRegistroRecusado, kMotivosEntradaRejeitadaRendimento},
    {toRetornoLiquidadoEmCartorio, kMotivosBaixaRejeitadaRendimento},
    {toRetornoBaixadoFrancoPagamento, kMotivosInstrucaoRejeitadaRendimento},
};

std::string ddmmyy_rendimento(TDateTime data) { return DataCnab(data, "ddmmyy"); }

}  // namespace

TOrvoBancoRendimento::TOrvoBancoRendimento(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoRendimento).Valores);
}

std::string TOrvoBancoRendimento::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 7;
  fpModulo->Documento = ATitulo.Carteira() + ATitulo.NossoNumero();
  fpModulo->Calcular();
  return DigitoModulo11ComP();
}

std::string TOrvoBancoRendimento::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), fpTamanhoAgencia, fpNome, "Agencia" + titulo) +
         ATitulo.Carteira() + ATitulo.NossoNumero() + SignificativosNoCampo(cedente.Conta(), 7, fpNome, "Conta" + titulo) +
         "0";
}

std::string TOrvoBancoRendimento::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoRendimento::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

// ---- code tables ---------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoRendimento::CodOcorrenciaToTipo(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasRendimento, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoRendimento::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = kOcorrenciasRendimento.Codigo(TipoOcorrencia);
  return codigo.empty() ? std::string("02") : codigo;
}

std::string TOrvoBancoRendimento::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  std::optional<TLinhaOcorrencia> linha =
      LinhaDoCodigoOcorrencia(kOcorrenciasRendimento, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

std::string TOrvoBancoRendimento::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  for (const TMotivosDoTipoRendimento& grupo : kMotivosRendimento) {
    if (grupo.tipo != TipoOcorrencia) continue;
    for (const TMotivoBanco& m : grupo.motivos)
      if (m.codigo == CodMotivo) return foundation::TextoNativo(m.texto);
    // A code the bank does not list: its number in three digits (the first three of a longer one).
    return std::string(Copiar(InteiroComZeros(CodMotivo, 3), 1, 3)) + " - Outros Motivos";
  }
  return "";
}

TOrvoTipoOcorrencia TOrvoBancoRendimento::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentosLidosRendimento, CodOcorrencia);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoRendimento::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 14, fpNome, "CodigoCedente")),
       CampoBrancos(41, 6), CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoTexto(80, 15, fpNome), CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 294),
       CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoRendimento::MontarRegistroMensagem400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() < 2) return "";
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  return "\r\n" + MontarRegistroCnab({CampoFixo(1, "20"), CampoTexto(3, 80, linha(1)), CampoTexto(83, 80, linha(2)),
                                      CampoTexto(163, 80, linha(3)), CampoTexto(243, 80, linha(4)),
                                      CampoBrancos(323, 72),
                                      CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 2, 6, "sequencial do registro"))},
                                     400);
}

void TOrvoBancoRendimento::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };

  // The characteristic has a code for simple and linked collection only: any other would leave
  // its place empty and shift the rest of the record.
  std::string caracteristica;
  switch (ATitulo.CaracTitulo) {
    case tcSimples: caracteristica = "1"; break;
    case tcVinculada: caracteristica = "2"; break;
    default:
      throw EOrvoBoleto(fpNome + ": característica do título (CaracTitulo) sem código no layout do banco" + titulo);
  }
  const std::string pessoa = sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "04";
  std::string especie = ATitulo.EspecieDoc;
  for (const auto& [sigla, codigo] : kEspeciesRendimento)
    if (rtl::Trim(ATitulo.EspecieDoc) == sigla) especie = std::string(codigo);
  int64_t dias_protesto = 0;
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(ATitulo.Vencimento()))
    dias_protesto = DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento());
  // A fixed fine is sent as its share of the face value; no face value, no share.
  double multa = ATitulo.PercentualMulta;
  if (ATitulo.MultaValorFixo) {
    const double face = ATitulo.ValorDocumento().ToDouble();
    multa = face > 0 ? ATitulo.PercentualMulta / face * 100 : 0;
  }
  const TDateTime desconto = ATitulo.DataDesconto;
  // The CEP's digits, zeros on the left: a hyphen would push its last digit out of the 8 places.
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(fpNome + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);

  const std::string detalhe = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, pessoa), CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)),
       CampoFixo(18, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 14, fpNome, "CodigoCedente")),
       CampoBrancos(32, 31), CampoFixo(63, "00000000000"), CampoBrancos(74, 16),
       CampoFixo(90, ATitulo.PercentualMulta > 0 ? "2" : "0"),
       CampoFixo(91, numero(CentesimosArredondados(multa * 100), 13, "PercentualMulta")), CampoFixo(104, "01"),
       CampoBrancos(106, 2), CampoFixo(108, caracteristica),
       CampoFixo(109, CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos400, ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 9, ATitulo.NumeroDocumento), CampoBrancos(120, 1),
       CampoFixo(121, ddmmyy_rendimento(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoFixo(143, "00000"), CampoTexto(148, 2, especie),
       CampoFixo(150, "N"), CampoFixo(151, ddmmyy_rendimento(ATitulo.DataDocumento)), CampoFixo(157, "0000"),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, DiaCivil(desconto) < DiaCivil(rtl::EncodeDate(2000, 1, 1)) ? std::string("000000")
                                                                               : ddmmyy_rendimento(desconto)),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, pessoa), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
       CampoTexto(315, 12, sacado.Bairro), CampoNumero(327, 8, cep, "CEP"), CampoTexto(335, 15, sacado.Cidade),
       CampoTexto(350, 2, sacado.UF), CampoTexto(352, 30, sacado.SacadoAvalista().NomeAvalista), CampoBrancos(382, 10),
       CampoFixo(392, numero(dias_protesto, 2, "DiasDeProtesto")),
       CampoFixo(394, NumeroNoCampo(ARemessa.Count() + 1, 7, "sequencial do registro"))},
      400);
  // The detail and its message record go in as one text, split into its lines.
  const std::string registros = MaiusculasAscii(detalhe + MontarRegistroMensagem400(ATitulo, ARemessa));
  ARemessa.SetText(ARemessa.Text() + registros);
}

void TOrvoBancoRendimento::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoRendimento::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + " não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  const std::string codigo_empresa = rtl::Trim(Copiar(header, 27, 20));
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 27, fpTamanhoAgencia));
  const std::string conta = rtl::Trim(Copiar(header, 31, fpTamanhoConta));
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && codigo_empresa != CompletarAEsquerda(cedente.CodigoCedente, 14, U'0'))
    throw foundation::EOrvoException("Código da Empresa do arquivo inválido.");
  // The beneficiary's inscription comes with the first detail; a file of a header and a trailer
  // only has none, and leaves the beneficiary's own.
  const std::string& primeiro = ARetorno[1];
  const bool com_detalhe = Copiar(primeiro, 1, 1) == "1";
  if (com_detalhe) {
    ExigirLarguraLinha(primeiro, 1, 400);
    const bool pessoa_fisica = InteiroRetorno(primeiro, 2, 2, 0) == 1;
    cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
    if (boleto.LeCedenteRetorno)
      CNPJCPFRetorno(cedente, primeiro, pessoa_fisica ? Copiar(primeiro, 7, 11) : Copiar(primeiro, 4, 14));
  }
  if (boleto.LeCedenteRetorno) {
    cedente.CodigoCedente = codigo_empresa;
    cedente.Nome = nome;
    cedente.SetAgencia(agencia);
    cedente.SetConta(conta);
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = rtl::Trim(Copiar(linha, 117, 10));
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (const int motivo = CodigoRetorno(linha, 378, 8); motivo > 0) {
      t.MotivoRejeicaoComando().Add(Copiar(linha, 378, 8));
      t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (Copiar(linha, 147, 2) != "00")
      if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    LerValoresDetalhe400(linha, t);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 9)));
    t.SetCarteira(Copiar(linha, 108, 1));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    // The credit date: positions 296 to 301 as ddmmyy, as the other CNAB 400 readers take it.
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

}  // namespace orvo::boleto
