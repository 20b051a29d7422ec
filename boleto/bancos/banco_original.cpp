// boleto/bancos/banco_original.cpp — Banco Original: nosso número and its digit, barcode, CNAB 400
// remittance and return.
#include "boleto/bancos/banco_original.h"

#include <cstdint>
#include <vector>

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

using foundation::FiltrarDigitos;
using foundation::RemoverAcentuacao;

std::string ddmmyy_original(TDateTime data) { return DataCnab(data, "ddmmyy"); }

}  // namespace

TOrvoBancoOriginal::TOrvoBancoOriginal(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoOriginal).Valores);
}

std::string TOrvoBancoOriginal::GetLocalPagamento() { return "Pagavel em qualquer banco até o vencimento."; }

std::string TOrvoBancoOriginal::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->FormulaDigito = foundation::frModulo10;
  fpModulo->MultiplicadorInicial = 2;
  fpModulo->MultiplicadorFinal = 1;
  fpModulo->MultiplicadorAtual = 0;
  fpModulo->Documento = Boleto().Cedente().Agencia() + ATitulo.Carteira() +
                        foundation::CompletarAEsquerda(ATitulo.NossoNumero(), fpTamanhoMaximoNossoNum, U'0');
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoOriginal::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  int64_t numero = 0;
  const std::string nosso_numero = FiltrarDigitos(ATitulo.NossoNumero());
  if (nosso_numero.empty() || !rtl::TryStrToInt64(nosso_numero, numero) || numero == 0)
    throw foundation::EOrvoException("Banco " + fpNome + ":: Nosso Número não Informado");
  return TOrvoBancoClass::MontarCodigoBarras(ATitulo);
}

std::string TOrvoBancoOriginal::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(rtl::Trim(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) +
         DigitosNoCampo(rtl::Trim(ATitulo.Carteira()), 3, fpNome, "Carteira" + titulo) +
         DigitosNoCampo(rtl::Trim(cedente.Operacao), 7, fpNome, "Operacao" + titulo) +
         DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero" + titulo) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoOriginal::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + ATitulo.Carteira() + "/" +
         foundation::CompletarAEsquerda(ATitulo.NossoNumero(), 10, U'0') + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoOriginal::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + cedente.CodigoCedente;
}

// ---- Code tables ----------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoOriginal::CodOcorrenciaToTipo(int CodOcorrencia) {
  return CodOcorrenciaToTipoOriginal(CodOcorrencia);
}

std::string TOrvoBancoOriginal::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return TipoOcorrenciaToDescricaoOriginal(TipoOcorrencia);
}

std::string TOrvoBancoOriginal::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                             const std::string& CodMotivo) {
  return CodMotivoRejeicaoToDescricaoOriginal(TipoOcorrencia, CodMotivo);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string TOrvoBancoOriginal::MontarCodigoEmpresa(TOrvoTitulo* ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = ATitulo ? " do título \"" + ATitulo->NumeroDocumento + "\"" : std::string();
  return "090" + DigitosNoCampo(rtl::Trim(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) +
         DigitosNoCampo(rtl::Trim(cedente.AgenciaDigito), 1, fpNome, "AgenciaDigito" + titulo) +
         DigitosNoCampo(rtl::Trim(cedente.Operacao), 7, fpNome, "Operacao" + titulo);
}

void TOrvoBancoOriginal::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 20, MontarCodigoEmpresa(nullptr)),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, "BANCO ORIGINAL"),
       CampoFixo(95, ddmmyy_original(rtl::Now())), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoOriginal::GerarRegistroHeader240(int) { RecusarLayoutSemEscritor(240); }

std::string TOrvoBancoOriginal::GerarRegistroMensagem400(TOrvoTitulo& ATitulo, int ASequencia) {
  const rtl::TStringList& informativo = ATitulo.Informativo();
  if (rtl::Trim(informativo.Text()).empty()) return {};
  const auto linha = [&informativo](int i) {
    return i < informativo.Count() ? RemoverAcentuacao(informativo[i]) : std::string();
  };
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "20"), CampoTexto(3, 69, linha(0)), CampoTexto(72, 69, linha(1)), CampoTexto(141, 69, linha(2)),
       CampoTexto(210, 69, linha(3)), CampoTexto(279, 69, linha(4)), CampoBrancos(348, 47),
       CampoFixo(395, NumeroNoCampo(ASequencia, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoOriginal::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  // The fine: a fixed fine as its amount in cents (code 1), or the percentage with two decimals.
  std::string multa_codigo = "0";
  int64_t multa_valor = 0;
  if (ATitulo.MultaValorFixo && ATitulo.PercentualMulta > 0) {
    // a fixed fine: PercentualMulta holds the amount, in cents here
    multa_codigo = "1";
    multa_valor = CentesimosArredondados(ATitulo.PercentualMulta);
  } else if (ATitulo.PercentualMulta > 0) {
    multa_codigo = "2";
    multa_valor = CentesimosArredondados(ATitulo.PercentualMulta);
  }
  int64_t dias_protesto = ATitulo.DiasDeProtesto();
  if (dias_protesto == 0 && ATitulo.DataProtesto() > 0)
    dias_protesto = DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento());
  const std::string protesto = dias_protesto > 0 ? numero(dias_protesto, 2, "DiasDeProtesto") : std::string("00");
  std::string especie = "99";
  static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"},
                                             {"RC", "05"}, {"AP", "08"}, {"DS", "12"}};
  for (const auto& e : kEspecies)
    if (ATitulo.EspecieDoc == e[0]) especie = e[1];
  const TOrvoResponEmissao emissao = cedente.ResponEmissao;
  const std::string cep = FiltrarDigitos(sacado.CEP);

  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(18, 20, MontarCodigoEmpresa(&ATitulo)),
       CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero" + titulo)),
       CampoFixo(73, CalcularDigitoVerificador(ATitulo)), CampoBrancos(74, 16), CampoFixo(90, multa_codigo),
       CampoFixo(91, numero(multa_valor, 13, "PercentualMulta")), CampoFixo(104, multa_valor > 0 ? "01" : "00"),
       CampoBrancos(106, 2), CampoFixo(108, emissao == tbBancoEmite || emissao == tbBancoReemite ? "1" : "D"),
       CampoFixo(109, "01"), CampoTexto(111, 10, ATitulo.SeuNumero), CampoFixo(121, ddmmyy_original(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "212"),
       CampoFixo(143, "00000"), CampoFixo(148, especie), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, ddmmyy_original(ATitulo.DataDocumento)), CampoFixo(157, dias_protesto > 0 ? "00" : "10"),
       CampoFixo(159, "00"), CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, ddmmyy_original(ATitulo.DataDesconto)),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")), CampoFixo(193, std::string(13, '0')),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : "02"), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 30, RemoverAcentuacao(sacado.NomeSacado)), CampoBrancos(265, 10),
       CampoTexto(275, 40, RemoverAcentuacao(sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento)),
       CampoTexto(315, 12, RemoverAcentuacao(sacado.Bairro)),
       CampoFixo(327, DigitosNoCampo(cep, 8, fpNome, "CEP" + titulo)), CampoTexto(335, 15, RemoverAcentuacao(sacado.Cidade)),
       CampoTexto(350, 2, RemoverAcentuacao(sacado.UF)), CampoBrancos(352, 40), CampoFixo(392, protesto),
       CampoFixo(394, "0"), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
  // Both records are built before either is added: a refused message leaves no detail alone.
  const std::string mensagem = GerarRegistroMensagem400(ATitulo, ARemessa.Count() + 2);
  ARemessa.Add(detalhe);
  if (!mensagem.empty()) ARemessa.Add(mensagem);
}

void TOrvoBancoOriginal::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoOriginal::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(primeira, 1, 400);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  const std::string documento = rtl::Trim(Copiar(primeira, 4, 14));
  TOrvoCedente& cedente = boleto.Cedente();
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
    CNPJCPFRetorno(cedente, primeira, documento);
    cedente.Operacao = rtl::Trim(Copiar(primeira, 26, 12));
  } else {
    // Without LeCedenteRetorno the file must be the beneficiary's: the beneficiary is not replaced.
    ValidarDadosRetorno("", "", documento);
  }
  cedente.TipoInscricao =
      InteiroRetorno(primeira, 2, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    // A characteristic that is no digit stops the reading, naming the line.
    switch (CodigoRetorno(linha, 108, 1)) {
      case 1: t.CaracTitulo = tcSimples; break;
      case 2: t.CaracTitulo = tcVinculada; break;
      case 3: t.CaracTitulo = tcCaucionada; break;
      case 4: t.CaracTitulo = tcDescontada; break;
      default: break;
    }
    t.SeuNumero = Copiar(linha, 117, 10);
    t.NumeroDocumento = Copiar(linha, 38, 25);
    t.SetCarteira(Copiar(linha, 83, 3));
    const TOrvoTipoOcorrencia tipo = CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 109));
    t.OcorrenciaOriginal().Tipo = tipo;
    if (tipo == toRetornoBaixaRejeitada || tipo == toRetornoInstrucaoRejeitada || tipo == toRetornoRegistroRecusado) {
      for (int posicao = 378; posicao <= 382; posicao += 2) {
        const std::string motivo = Copiar(linha, posicao, 2);
        if (motivo == "00" || rtl::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
      }
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    switch (InteiroRetorno(linha, 174, 2, -1)) {
      case 1: t.EspecieDoc = "DM"; break;
      case 2: t.EspecieDoc = "NP"; break;
      case 3: t.EspecieDoc = "CH"; break;
      case 4: t.EspecieDoc = "LC"; break;
      case 5: t.EspecieDoc = "RC"; break;
      case 8: t.EspecieDoc = "AS"; break;
      case 12: t.EspecieDoc = "DS"; break;
      case 31: t.EspecieDoc = "CC"; break;
      case 99: t.EspecieDoc = "Outros"; break;
      default: break;
    }
    if (InteiroRetorno(linha, 147, 6, 0) != 0) t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, fpTamanhoMaximoNossoNum)));
    if (InteiroRetorno(linha, 386, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 386, 6);
  }
}

}  // namespace orvo::boleto
