// boleto/bancos/banco_votorantim.cpp — Banco Votorantim: nosso-número digit, barcode, CNAB 400
// remittance and return, and the code tables.
#include "boleto/bancos/banco_votorantim.h"

#include <span>
#include <string_view>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_votorantim.h"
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

using namespace textos::banco_votorantim;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

std::string ddmmyy_votorantim(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The last `n` characters of a text zero-filled on the left to at least `n`.
std::string ultimos_votorantim(const std::string& texto, std::size_t n) {
  const std::string cheio = texto.size() < n ? std::string(n - texto.size(), '0') + texto : texto;
  return cheio.substr(cheio.size() - n);
}

}  // namespace

TListaMotivos MotivosInstrucaoVotorantim() { return kMotivosInstrucaoVotorantim; }
TListaMotivos MotivosEntradaVotorantim() { return kMotivosEntradaVotorantim; }

TOrvoBancoVotorantim::TOrvoBancoVotorantim(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoVotorantim).Valores);
  fpLayoutVersaoArquivo = 87;
  fpLayoutVersaoLote = 45;
}

std::string TOrvoBancoVotorantim::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string numero = CompletarAEsquerda(ATitulo.NossoNumero(), 10, U'0');
  int soma = 0;
  for (std::size_t i = 0; i < numero.size(); ++i) {
    const char c = numero[numero.size() - 1 - i];
    soma += (c >= '0' && c <= '9' ? c - '0' : 0) * (2 + static_cast<int>(i % 8));
  }
  const int resto = soma % 11;
  if (resto == 0) return "1";
  if (resto == 1) return "0";
  return std::to_string(11 - resto);
}

std::string TOrvoBancoVotorantim::NossoNumeroNoveDigitos(TOrvoTitulo& ATitulo) {
  return ultimos_votorantim(ATitulo.NossoNumero(), 9);
}

std::string TOrvoBancoVotorantim::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return NossoNumeroNoveDigitos(ATitulo); }

std::string TOrvoBancoVotorantim::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  // The account is kept zero-filled to 10: its last 8 digits are printed (its first 8 would drop
  // the last digits of the account).
  return ultimos_votorantim(cedente.Agencia(), 5) + " / " + ultimos_votorantim(cedente.Conta(), 8) +
         CompletarAEsquerda(cedente.ContaDigito, 1, U'0');
}

std::string TOrvoBancoVotorantim::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const std::string convenio = rtl::Trim(Boleto().Cedente().Convenio);
  // A convênio of more than 10 digits is not cut: the free field it gives is refused.
  const std::string campo_livre = (convenio.size() > 10 ? convenio : CompletarAEsquerda(convenio, 10, U'0')) + "500" + "0" +
                                  NossoNumeroNoveDigitos(ATitulo) + "00";
  if (campo_livre.size() != 25 || campo_livre.find_first_not_of("0123456789") != std::string::npos)
    throw EOrvoBoleto("Campo livre do código de barras inválido para o título \"" + ATitulo.NumeroDocumento +
                      "\" (nosso número \"" + ATitulo.NossoNumero() + "\"): esperados 25 dígitos, obtido \"" +
                      campo_livre + "\"");
  const std::string sem_digito = InteiroComZeros(fpNumero, 3) + "9" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                                 ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) + campo_livre;
  return sem_digito.substr(0, 4) + CalcularDACCodigoBarras(sem_digito) + sem_digito.substr(4);
}

// ---- tables --------------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoVotorantim::CodOcorrenciaToTipo(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasVotorantim, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoVotorantim::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo(kOcorrenciasVotorantim.Codigo(TipoOcorrencia));
  return codigo.empty() ? std::string("02") : codigo;
}

std::string TOrvoBancoVotorantim::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  std::optional<TLinhaOcorrencia> linha =
      LinhaDoCodigoOcorrencia(kOcorrenciasVotorantim, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

std::string TOrvoBancoVotorantim::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  TListaMotivos motivos;
  if (TipoOcorrencia == toRetornoInstrucaoRejeitada)
    motivos = kMotivosInstrucaoVotorantim;
  else if (TipoOcorrencia == toRetornoRegistroRecusado)
    motivos = kMotivosEntradaVotorantim;
  else
    return {};
  for (const TMotivoBanco& m : motivos)
    if (m.codigo == CodMotivo) return foundation::TextoNativo(m.texto);
  return InteiroComZeros(CodMotivo, 3) + " - Outros Motivos";
}

TOrvoTipoOcorrencia TOrvoBancoVotorantim::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 6:
    case 8: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarExclusivoCliente;
    case 9:
    case 18: return toRemessaCancelarInstrucaoProtestoBaixa;
    case 10: return toRemessaNaoProtestar;
    case 11: return toRemessaAlterarNumeroDiasBaixa;
    case 12: return toRemessaAlterarValorMinimo;
    case 13: return toRemessaAlterarValorMaximo;
    case 14: return toRemessaAlterarValorMinimoMaximo;
    case 15: return toRemessaAlteracaoQuantidadeParcela;
    case 36: return toRemessaProtestarUrgente;
    case 48: return toRemessaRegistrarDireta;
    default: return toRemessaRegistrar;
  }
}

std::string TOrvoBancoVotorantim::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kRemessaVotorantim, TipoOcorrencia);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoVotorantim::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoBrancos(27, 20),
       CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoTexto(80, 20, "BANCO VOTORANTIM S/A"), CampoFixo(100, ddmmyy_votorantim(data)), CampoBrancos(106, 284),
       CampoFixo(390, "CL"), CampoNumero(392, 3, NumeroRemessa, "NumeroRemessa"), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoVotorantim::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](rtl::Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 13, fpNome, campo + titulo);
  };
  const std::string especie_texto = rtl::Trim(ATitulo.EspecieDoc);
  const std::string especie = especie_texto == "DS" ? "08" : especie_texto == "CC" ? "31" : "01";
  const std::string pagador = sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "03";
  // The CEP as typed ("12345-678") would put its dash into the record: its digits, zero-filled.
  const std::string cep = DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, fpNome, "CEP do pagador" + titulo);
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(18, "00"), CampoNumero(20, 10, cedente.Convenio, "Convenio"),
       CampoBrancos(30, 8), {38, 25, TLadoPreenchimento::Esquerda, U' ', ATitulo.NumeroDocumento},
       CampoNumero(63, 10, ATitulo.NossoNumero(), "NossoNumero"), CampoNumero(73, 3, ATitulo.Carteira(), "Carteira"),
       CampoFixo(76, TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo)),
       CampoNumero(78, 10, ATitulo.NumeroDocumento, "NumeroDocumento"), CampoFixo(88, ddmmyy_votorantim(ATitulo.Vencimento())),
       CampoFixo(94, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoFixo(107, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoFixo(110, ultimos_votorantim(cedente.Agencia(), 5)), CampoFixo(115, especie),
       CampoFixo(117, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(118, ddmmyy_votorantim(ATitulo.DataDocumento)),
       CampoNumero(124, 2, rtl::Trim(ATitulo.Instrucao1), "Instrucao1"), CampoNumero(126, 2, rtl::Trim(ATitulo.Instrucao2), "Instrucao2"),
       CampoBrancos(128, 10),
       CampoFixo(138, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, fpNome, "ValorMoraJuros" + titulo)),
       CampoFixo(151, ATitulo.DataDesconto > 0 ? ddmmyy_votorantim(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(157, centavos(ATitulo.ValorDesconto, "ValorDesconto")), CampoFixo(170, centavos(ATitulo.ValorIOF, "ValorIOF")),
       CampoFixo(183, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")), CampoFixo(196, pagador),
       CampoFixo(198, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(212, 40, sacado.NomeSacado),
       CampoTexto(252, 37, rtl::Trim(sacado.Logradouro) + " " + rtl::Trim(sacado.Numero)), CampoBrancos(289, 3),
       CampoTexto(292, 12, sacado.Bairro), CampoFixo(304, cep), CampoTexto(312, 15, sacado.Cidade),
       CampoTexto(327, 2, sacado.UF), CampoTexto(329, 40, sacado.SacadoAvalista().NomeAvalista),
       CampoFixo(369, ddmmyy_votorantim(ATitulo.Vencimento())),
       CampoNumero(375, 2, ATitulo.DiasDeProtesto(), "DiasDeProtesto"), CampoFixo(377, "0"), CampoBrancos(378, 17),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoVotorantim::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400)));
}

std::string TOrvoBancoVotorantim::GerarRegistroHeader240(int) {
  throw foundation::EOrvoException("CNAB 240 não implementado.");
}
std::string TOrvoBancoVotorantim::GerarRegistroTransacao240(TOrvoTitulo&) {
  throw foundation::EOrvoException("CNAB 240 não implementado.");
}
std::string TOrvoBancoVotorantim::GerarRegistroTrailler240(rtl::TStringList&) {
  throw foundation::EOrvoException("CNAB 240 não implementado.");
}
void TOrvoBancoVotorantim::LerRetorno240(rtl::TStringList&) {
  throw foundation::EOrvoException("CNAB 240 não implementado.");
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoVotorantim::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  boleto.DataArquivo = DataRetorno(header, 100, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 395, 6, 0);
  const std::string codigo = rtl::Trim(Copiar(header, 27, 10));
  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && codigo != CompletarAEsquerda(cedente.CodigoCedente, 10, U'0'))
    throw foundation::EOrvoException(foundation::TextoNativo("Código do Cedente do arquivo inválido ") + codigo);
  // The beneficiary's document in the first detail; a file of header and trailer only has none.
  if (ARetorno.Count() > 2) {
    const std::string& primeiro = ARetorno[1];
    cedente.TipoInscricao = Copiar(primeiro, 2, 2) == "01" ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
    if (boleto.LeCedenteRetorno) {
      DocumentoDoBeneficiarioRetorno(cedente, primeiro, rtl::Trim(Copiar(primeiro, 4, 14)));
      cedente.CodigoCedente = codigo;
    }
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 10)));
    const int ocorrencia = OcorrenciaRetorno(linha, 101);
    const TOrvoTipoOcorrencia tipo = CodOcorrenciaToTipo(ocorrencia);
    t.OcorrenciaOriginal().Tipo = tipo;
    t.SetCarteira(Copiar(linha, 99, 2));
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (ocorrencia == 3 || ocorrencia == 16) {
      for (int posicao = 367; posicao <= 373; posicao += 2) {
        const std::string motivo = Copiar(linha, posicao, 2);
        if (motivo == "00") continue;
        const bool numero = motivo.size() == 2 && motivo.find_first_not_of("0123456789") == std::string::npos;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(numero ? CodMotivoRejeicaoToDescricao(tipo, InteiroOuZero(motivo))
                                                      : std::string());
      }
    }
    t.NumeroDocumento = Copiar(linha, 117, 10);
    if (Copiar(linha, 147, 2) != "00")
      if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    switch (CodigoRetorno(linha, 174, 2)) {
      case 1: t.EspecieDoc = "DM"; break;
      case 8: t.EspecieDoc = "DS"; break;
      case 31: t.EspecieDoc = "CC"; break;
      default: t.EspecieDoc = Copiar(linha, 174, 2); break;
    }
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorPago = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    if (Copiar(linha, 296, 2) != "00")
      if (const TDateTime credito = DataRetorno(linha, 296, 6); credito > 0) t.DataCredito = credito;
  }
}

}  // namespace orvo::boleto
