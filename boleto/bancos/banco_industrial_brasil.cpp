// boleto/bancos/banco_industrial_brasil.cpp — Banco Industrial do Brasil: nosso número and its
// digit, barcode, CNAB 400 remittance and return.
#include "boleto/bancos/banco_industrial_brasil.h"

#include <cstdint>
#include <vector>

#include "boleto/bancos/banco_original.h"
#include "boleto/bancos/registro_nfe_cnab400.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::FiltrarDigitos;
using foundation::RemoverAcentuacao;

std::string ddmmyy_industrial(TDateTime data) { return DataCnab(data, "ddmmyy"); }

}  // namespace

TOrvoBancoIndustrialBrasil::TOrvoBancoIndustrialBrasil(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoIndustrialBrasil).Valores);
}

std::string TOrvoBancoIndustrialBrasil::GetLocalPagamento() { return "Pagavel em qualquer banco até o vencimento."; }

std::string TOrvoBancoIndustrialBrasil::DefineCarteiraCodigoBarras(TOrvoTitulo& ATitulo) {
  const std::string carteira = rtl::Trim(ATitulo.Carteira());
  // The setter stores a numeric carteira zero-filled ("4" is "004"): compared by its number.
  const int numero = FiltrarDigitos(carteira) == carteira ? InteiroOuZero(carteira) : -1;
  if (carteira == "D" || numero == 4 || numero == 110) return "110";
  if (numero == 6 || numero == 121) return "121";
  return ATitulo.Carteira();
}

std::string TOrvoBancoIndustrialBrasil::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->FormulaDigito = foundation::frModulo10;
  fpModulo->MultiplicadorInicial = 2;
  fpModulo->MultiplicadorFinal = 1;
  fpModulo->MultiplicadorAtual = 0;
  fpModulo->Documento = Boleto().Cedente().Agencia() + DefineCarteiraCodigoBarras(ATitulo) +
                        foundation::CompletarAEsquerda(ATitulo.NossoNumero(), fpTamanhoMaximoNossoNum, U'0');
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoIndustrialBrasil::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(rtl::Trim(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) +
         DigitosNoCampo(rtl::Trim(DefineCarteiraCodigoBarras(ATitulo)), 3, fpNome, "Carteira" + titulo) +
         DigitosNoCampo(rtl::Trim(cedente.Operacao), 7, fpNome, "Operacao" + titulo) +
         DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero" + titulo) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoIndustrialBrasil::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string carteira = DefineCarteiraCodigoBarras(ATitulo);
  if (carteira != "121" && carteira != "110")
    throw foundation::EOrvoException("Carteira Inválida.\r\nUtilize \"121 ou 110\"");
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + carteira + "/" +
         foundation::CompletarAEsquerda(ATitulo.NossoNumero(), 10, U'0') + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoIndustrialBrasil::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + cedente.CodigoCedente;
}

TOrvoTipoOcorrencia TOrvoBancoIndustrialBrasil::CodOcorrenciaToTipo(int CodOcorrencia) {
  return CodOcorrenciaToTipoOriginal(CodOcorrencia);
}

std::string TOrvoBancoIndustrialBrasil::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return TipoOcorrenciaToDescricaoOriginal(TipoOcorrencia);
}

std::string TOrvoBancoIndustrialBrasil::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                                     const std::string& CodMotivo) {
  return CodMotivoRejeicaoToDescricaoOriginal(TipoOcorrencia, CodMotivo);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoIndustrialBrasil::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 20, cedente.CodigoCedente),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, fpNome),
       CampoFixo(95, ddmmyy_industrial(rtl::Now())), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoIndustrialBrasil::GerarRegistroHeader240(int) { RecusarLayoutSemEscritor(240); }

std::string TOrvoBancoIndustrialBrasil::GerarRegistroSacadorAvalista400(TOrvoTitulo& ATitulo, int ASequencia) {
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  return MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "5"), CampoBrancos(2, 120), CampoFixo(122, avalista.Pessoa == pFisica ? "03" : "04"),
       CampoFixo(124, DocumentoCnab(avalista.CNPJCPF, 14)),
       CampoTexto(138, 40, RemoverAcentuacao(avalista.Logradouro + " " + avalista.Numero + " " + avalista.Complemento)),
       CampoTexto(178, 12, RemoverAcentuacao(avalista.Bairro)),
       CampoFixo(190, DigitosNoCampo(FiltrarDigitos(avalista.CEP), 8, fpNome,
                                     "CEP do avalista do título \"" + ATitulo.NumeroDocumento + "\"")),
       CampoTexto(198, 15, RemoverAcentuacao(avalista.Cidade)), CampoTexto(213, 2, RemoverAcentuacao(avalista.UF)),
       CampoBrancos(215, 180), CampoFixo(395, NumeroNoCampo(ASequencia, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoIndustrialBrasil::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  const bool com_avalista = !rtl::Trim(avalista.CNPJCPF).empty();
  std::string inscricao, documento;
  if (com_avalista) {
    inscricao = avalista.Pessoa == pFisica ? "03" : "04";
    documento = avalista.CNPJCPF;
  } else {
    inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02";
    documento = cedente.CNPJCPF();
  }
  // The fine: a fixed fine as its amount in cents (code 1), or the percentage with four decimals.
  std::string multa_codigo = "0";
  int64_t multa_valor = 0;
  if (ATitulo.MultaValorFixo && ATitulo.PercentualMulta > 0) {
    // a fixed fine: PercentualMulta holds the amount
    multa_codigo = "1";
    multa_valor = CentesimosArredondados(ATitulo.PercentualMulta);
  } else if (ATitulo.PercentualMulta > 0) {
    multa_codigo = "2";
    multa_valor = CentesimosArredondados(ATitulo.PercentualMulta * 100);
  }
  // The bank has codes for its portfolios 110 (also typed D or 4) and 121 (also 6) only: any other
  // is refused, never written as code 0.
  const std::string carteira = DefineCarteiraCodigoBarras(ATitulo);
  if (carteira != "110" && carteira != "121") CarteiraDaLista(ATitulo.Carteira(), fpNome, {4, 6, 110, 121});
  const std::string carteira_codigo = carteira == "110" ? "4" : "6";
  std::string ocorrencia = "01";
  switch (ATitulo.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: ocorrencia = "02"; break;
    case toRemessaConcederAbatimento: ocorrencia = "04"; break;
    case toRemessaCancelarAbatimento: ocorrencia = "05"; break;
    case toRemessaAlterarVencimento: ocorrencia = "06"; break;
    case toRemessaProtestar: ocorrencia = "09"; break;
    case toRemessaNaoProtestar: ocorrencia = "10"; break;
    case toRemessaSustarProtesto: ocorrencia = "18"; break;
    case toRemessaAlterarValorTitulo: ocorrencia = "47"; break;
    default: break;
  }
  static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"CHQ", "03"}, {"LC", "04"}, {"RC", "05"},
                                             {"AS", "08"}, {"DS", "12"}, {"CC", "31"},  {"OUT", "99"}};
  std::string especie = ATitulo.EspecieDoc;
  bool listada = false;
  for (const auto& e : kEspecies)
    if (ATitulo.EspecieDoc == e[0]) {
      especie = e[1];
      listada = true;
    }
  // Any other species goes as the bank's own two-character code; a longer one would push every
  // later field out of place.
  if (!listada && rtl::Utf8Length(especie) > 2)
    throw EOrvoBoleto(fpNome + ": EspecieDoc (" + especie + ") não cabe em 2 posições" + titulo);
  int64_t dias_protesto = ATitulo.DiasDeProtesto();
  if (dias_protesto == 0 && ATitulo.DataProtesto() > 0)
    dias_protesto = DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento());
  const std::string protesto = dias_protesto > 0 ? numero(dias_protesto, 2, "DiasDeProtesto") : std::string("00");
  const std::string cep = FiltrarDigitos(sacado.CEP);

  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, inscricao), CampoFixo(4, DocumentoCnab(documento, 14)),
       CampoTexto(18, 20, cedente.CodigoCedente), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero" + titulo)),
       CampoFixo(73, CalcularDigitoVerificador(ATitulo)), CampoBrancos(74, 16), CampoFixo(90, multa_codigo),
       CampoFixo(91, numero(multa_valor, 13, "PercentualMulta")), CampoFixo(104, multa_valor > 0 ? "01" : "00"),
       CampoBrancos(106, 2), CampoFixo(108, carteira_codigo), CampoFixo(109, ocorrencia),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_industrial(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoFixo(143, "00000"), CampoTexto(148, 2, especie),
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, ddmmyy_industrial(ATitulo.DataDocumento)),
       CampoFixo(157, dias_protesto > 0 ? "00" : "10"), CampoFixo(159, "00"),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, ddmmyy_industrial(ATitulo.DataDesconto)),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : "02"), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 30, RemoverAcentuacao(sacado.NomeSacado)), CampoBrancos(265, 10),
       CampoTexto(275, 40, RemoverAcentuacao(sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento)),
       CampoTexto(315, 12, RemoverAcentuacao(sacado.Bairro)),
       CampoFixo(327, DigitosNoCampo(cep, 8, fpNome, "CEP" + titulo)), CampoTexto(335, 15, RemoverAcentuacao(sacado.Cidade)),
       CampoTexto(350, 2, RemoverAcentuacao(sacado.UF)),
       TCampoCnab{352, 30, TLadoPreenchimento::Esquerda, U' ', avalista.NomeAvalista}, CampoBrancos(382, 10),
       CampoFixo(392, protesto), CampoFixo(394, "0"), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
  // The title's records are all built before any is added: a refused one leaves no detail alone.
  std::vector<std::string> extras;
  if (com_avalista) extras.push_back(GerarRegistroSacadorAvalista400(ATitulo, ARemessa.Count() + 2));
  for (std::string& nota : RegistrosNFe400(ATitulo, ARemessa.Count() + 2 + static_cast<int>(extras.size()), fpNome))
    extras.push_back(std::move(nota));
  ARemessa.Add(detalhe);
  for (const std::string& registro : extras) ARemessa.Add(registro);
}

void TOrvoBancoIndustrialBrasil::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoIndustrialBrasil::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(primeira, 1, 400);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string codigo = Copiar(primeira, 18, 20);
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
    CNPJCPFRetorno(cedente, primeira, rtl::Trim(Copiar(primeira, 4, 14)));
    cedente.CodigoCedente = rtl::Trim(codigo);
  }
  if (rtl::Trim(cedente.CodigoCedente) != rtl::Trim(codigo))
    throw foundation::EOrvoException(rtl::Format("O Código de cedente do arquivo %s não é o mesmo do componente %s.",
                                                 {codigo, cedente.CodigoCedente}));
  cedente.TipoInscricao =
      InteiroRetorno(primeira, 2, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, fpTamanhoMaximoNossoNum)));
    t.SetCarteira(Copiar(linha, 83, 3));
    t.NumeroDocumento = Copiar(linha, 117, 10);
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
      case 99: t.EspecieDoc = "OUT"; break;
      default: break;
    }
    // A characteristic that is no digit stops the reading, naming the line.
    switch (CodigoRetorno(linha, 108, 1)) {
      case 1: t.CaracTitulo = tcSimples; break;
      case 2: t.CaracTitulo = tcVinculada; break;
      case 3: t.CaracTitulo = tcCaucionada; break;
      case 4: t.CaracTitulo = tcDescontada; break;
      default: break;
    }
    if (InteiroRetorno(linha, 147, 6, 0) != 0) t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    if (InteiroRetorno(linha, 386, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 386, 6);
  }
}

}  // namespace orvo::boleto
