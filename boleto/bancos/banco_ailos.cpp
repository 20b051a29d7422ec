// boleto/bancos/banco_ailos.cpp — Ailos: nosso número, barcode, CNAB 400 and CNAB 240 remittances
// and returns, occurrence and reason tables.
#include "boleto/bancos/banco_ailos.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_ailos.h"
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

using namespace textos::banco_ailos;

using foundation::FiltrarDigitos;

constexpr std::string_view kAilos = "AILOS";

const TGrupoMotivosBanco kGruposMotivosAilos[] = {
    {c400, {toRetornoBaixado}, kMotivosAilos400Baixado, "Baixado, Motivo não mapeado"},
    {c400, {toRetornoLiquidado, toRetornoLiquidadoEmCartorio},
     kMotivosAilos400Liquidado, "Liquidado, retorno não mapeado"},
    {c400, {toRetornoRegistroConfirmado}, kMotivosAilos400RegistroConfirmado, "Confirmado, retorno não mapeado"},
    {c400, {toRetornoComandoRecusado}, kMotivosAilos400ComandoRecusado, "Recusado, Motivo não mapeado"},
    {c240, {toRetornoInstrucaoRejeitada, toRetornoRegistroConfirmado, toRetornoRegistroRecusado},
     kMotivosAilos240InstrucaoRejeitada, "Ocorrencia(02,03,26)- retorno não mapeado"},
    {c240, {toRetornoDebitoTarifas}, kMotivosAilos240DebitoTarifas, "Tarifas, retorno não mapeado"},
    {c240, {toRetornoBaixado, toRetornoLiquidado, toRetornoLiquidadoAposBaixaOuNaoRegistro},
     kMotivosAilos240Baixado, "Liquidado, retorno não mapeado"},
    {c240, {toRetornoDevolvidoPeloCartorio},
     kMotivosAilos240DevolvidoPeloCartorio, "Devolvido Cartorio, retorno não mapeado"},
};

std::string ddmmyy_ailos(TDateTime data) { return data > 0 ? rtl::FormatDateTime("ddmmyy", data) : "000000"; }
std::string ddmmyyyy_ailos(TDateTime data) { return data > 0 ? rtl::FormatDateTime("ddmmyyyy", data) : "00000000"; }

// The digits of a text read as a number and zero-filled to its field: a text without digits, or
// a number wider than the field, raises EOrvoBoleto naming the field.
std::string numero_ailos(const std::string& texto, int largura, std::string_view campo, bool exige_digitos = true) {
  const std::string digitos = FiltrarDigitos(texto);
  if (digitos.empty()) {
    if (exige_digitos)
      throw EOrvoBoleto(std::string(kAilos) + ": " + std::string(campo) + " \"" + texto + "\" sem dígitos");
    return std::string(static_cast<std::size_t>(largura), '0');
  }
  const std::size_t primeiro = digitos.find_first_not_of('0');
  return DigitosNoCampo(primeiro == std::string::npos ? std::string("0") : digitos.substr(primeiro), largura, kAilos,
                        campo);
}

std::string inscricao_ailos(TOrvoPessoaCedente tipo) { return tipo == TOrvoPessoaCedente::pJuridica ? "2" : "1"; }

std::string ou_zero(const std::string& texto) { return texto.empty() ? std::string("0") : texto.substr(0, 1); }

}  // namespace

TOrvoBancoAilos::TOrvoBancoAilos(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoAilos).Valores);
  fpLayoutVersaoArquivo = 87;
  fpLayoutVersaoLote = 45;
}

std::string TOrvoBancoAilos::GetLocalPagamento() { return "Pagar preferencialmente nas cooperativas do Sistema Ailos."; }

std::string TOrvoBancoAilos::DefineCodigoNegativacaoRemessa(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoNegativacao) {
    case cnProtestarCorrido:
    case cnProtestarUteis: return "1";
    case cnNegativar: return "2";
    default: return "3";
  }
}

void TOrvoBancoAilos::EhObrigatorioContaDV() {}

int TOrvoBancoAilos::CalcularTamMaximoNossoNumero(const std::string&, const std::string&, const std::string&) {
  if (Boleto().Cedente().Conta().empty())
    throw foundation::EOrvoException("Banco Cecred requer que a Conta seja informada.");
  return fpTamanhoMaximoNossoNum;
}

std::string TOrvoBancoAilos::MontarNossoNumeroComConta(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return numero_ailos(cedente.Conta() + cedente.ContaDigito, 8, "Conta") +
         numero_ailos(ATitulo.NossoNumero(), 9, "NossoNumero");
}

// Modulo 11 with weights 9 down to 2 from the rightmost digit; remainder 10 gives "1".
std::string TOrvoBancoAilos::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorInicial = 9;
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->Documento = MontarNossoNumeroComConta(ATitulo);
  fpModulo->Calcular();
  const int resto = fpModulo->ModuloFinal();
  return resto == 10 ? std::string("1") : std::to_string(resto);
}

std::string TOrvoBancoAilos::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return numero_ailos(cedente.Convenio, 6, "Convenio", false) +
         numero_ailos(cedente.Conta() + cedente.ContaDigito, 8, "Conta", false) +
         numero_ailos(ATitulo.NossoNumero(), 9, "NossoNumero", false) +
         foundation::CompletarADireita(ATitulo.Carteira(), fpTamanhoCarteira, U'0');
}

std::string TOrvoBancoAilos::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return MontarNossoNumeroComConta(ATitulo); }

std::string TOrvoBancoAilos::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  int64_t conta = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(cedente.Conta()), conta)) conta = 0;
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + std::to_string(conta) + "-" + cedente.ContaDigito;
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TOrvoBancoAilos::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01COBRANCA"), CampoBrancos(20, 7),
       CampoFixo(27, numero_ailos(cedente.Agencia(), 4, "Agencia", false)),
       {31, 1, TLadoPreenchimento::Direita, U' ', cedente.AgenciaDigito},
       CampoFixo(32, numero_ailos(cedente.Conta(), 8, "Conta", false)),
       {40, 1, TLadoPreenchimento::Direita, U' ', cedente.ContaDigito}, CampoFixo(41, "000000"),
       CampoTexto(47, 30, cedente.Nome), CampoTexto(77, 18, NumeroNoCampo(fpNumero, 3, "número do banco") + fpNome),
       CampoFixo(95, ddmmyy_ailos(data)), CampoFixo(101, NumeroNoCampo(NumeroRemessa, 7, kAilos, "NumeroRemessa")),
       CampoBrancos(108, 22), CampoFixo(130, numero_ailos(cedente.Convenio, 7, "Convenio", false)),
       CampoBrancos(137, 258), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoAilos::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kAilos, campo + titulo);
  };
  const std::string instrucao = CodigoRemessaOuRegistrar(kInstrucoes400Ailos, ATitulo.OcorrenciaOriginal().Tipo);

  int32_t carteira = 0;
  if (!rtl::TryStrToInt(rtl::Trim(ATitulo.Carteira()), carteira))
    throw EOrvoBoleto(std::string(kAilos) + ": Carteira \"" + ATitulo.Carteira() + "\" não é um número" + titulo);
  std::string tipo_titulo(5, ' ');
  if (carteira == 11 || carteira == 17) {
    if (ATitulo.CaracTitulo == tcVinculada) tipo_titulo = "02VIN";
    else if (ATitulo.CaracTitulo == tcDescontada) tipo_titulo = "04DSC";
    else if (ATitulo.CaracTitulo == tcVendor) tipo_titulo = "08VDR";
  }
  const std::string especie_doc = rtl::Trim(ATitulo.EspecieDoc);
  std::string especie = "00";
  constexpr std::pair<std::string_view, std::string_view> kEspeciesAilos[] = {
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
  for (const auto& [sigla, codigo] : kEspeciesAilos)
    if (especie_doc == sigla) especie = codigo;

  std::string protesto = "00", dias_protesto = "  ";
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  if ((instrucao == "01" || instrucao == "09") && ATitulo.DataProtesto() > 0 &&
      DiaCivil(ATitulo.DataProtesto()) > vencimento) {
    protesto = "06";
    dias_protesto = numero(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, "DiasDeProtesto");
  } else if (instrucao == "02") {
    protesto = "44";
  }
  const rtl::TStringList& mensagem = ATitulo.Mensagem();

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "7"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)),
       CampoFixo(18, numero_ailos(cedente.Agencia(), 4, "Agencia", false)),
       {22, 1, TLadoPreenchimento::Direita, U' ', cedente.AgenciaDigito},
       CampoFixo(23, numero_ailos(cedente.Conta(), 8, "Conta", false)),
       {31, 1, TLadoPreenchimento::Direita, U' ', cedente.ContaDigito},
       CampoFixo(32, numero_ailos(cedente.Convenio, 7, "Convenio", false)), CampoTexto(39, 25, ATitulo.SeuNumero),
       CampoFixo(64, MontarNossoNumeroComConta(ATitulo)), CampoFixo(81, "0000"), CampoBrancos(85, 7),
       CampoFixo(92, numero(NumeroDoTextoNoCampo(cedente.Modalidade, fpNome, "Modalidade"), 3, "Modalidade")), CampoFixo(95, "0000000"),
       CampoFixo(102, tipo_titulo), CampoTexto(107, 2, ATitulo.Carteira()), CampoFixo(109, instrucao),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_ailos(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, "0850000 "), CampoFixo(148, especie), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, ddmmyy_ailos(ATitulo.DataDocumento)), CampoFixo(157, protesto), CampoFixo(159, "00"),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, "000000"), CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, std::string(13, '0')),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "00"),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 37, sacado.NomeSacado),
       CampoBrancos(272, 3), CampoTexto(275, 40, rtl::Trim(sacado.Logradouro) + ", " + rtl::Trim(sacado.Numero)),
       CampoTexto(315, 12, rtl::Trim(sacado.Bairro)),
       {327, 8, TLadoPreenchimento::Esquerda, U' ', FiltrarDigitos(sacado.CEP)},
       CampoTexto(335, 15, rtl::Trim(sacado.Cidade)), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 40, mensagem.Count() > 0 ? mensagem[0] : std::string()), CampoFixo(392, dias_protesto),
       CampoBrancos(394, 1), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));

  if (ATitulo.PercentualMulta <= 0) return;
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "5992"), CampoFixo(5, ddmmyy_ailos(ATitulo.DataMoraJuros)),
       CampoFixo(11, numero(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 12, "PercentualMulta")),
       CampoBrancos(23, 372), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoAilos::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab({CampoFixo(1, "9"), CampoBrancos(2, 393),
                                   CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
                                  400));
}

void TOrvoBancoAilos::LerRetorno400(rtl::TStringList& ARetorno) {
  fpTamanhoMaximoNossoNum = 17;
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 27, 4));
  const std::string agencia_digito = Copiar(header, 31, 1);
  const std::string conta = rtl::Trim(Copiar(header, 32, 8));
  const std::string conta_digito = Copiar(header, 40, 1);
  const std::string codigo = Copiar(header, 41, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 41, 6, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  ValidarDadosRetorno(agencia, conta);
  TOrvoCedente& cedente = boleto.Cedente();
  cedente.Nome = nome;
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = agencia_digito;
  cedente.SetConta(conta);
  cedente.ContaDigito = conta_digito;
  cedente.CodigoCedente = codigo;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "7") continue;
    ExigirLarguraLinha(linha, i, 400);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 39, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 5 || ocorrencia == 6 || ocorrencia == 7 || ocorrencia == 8 || ocorrencia == 15 ||
        ocorrencia == 46) {
      t.CodigoLiquidacao = Copiar(linha, 109, 2);
      t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal().Tipo);
    }
    if (ocorrencia >= 2 && ocorrencia <= 10) {
      const std::string motivo = Copiar(linha, 87, 2);
      if (FiltrarDigitos(motivo) != motivo || motivo.size() != 2)
        throw EOrvoCampoRetorno(linha, "motivo \"" + motivo + "\" nas posições 87 a 88 não é um número.");
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, InteiroOuZero(motivo)));
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.ValorRecebido = ValorRetorno(linha, 306, 13);
    t.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 64, 17)));
    t.SetCarteira(Copiar(linha, 107, 2));
    if (InteiroRetorno(linha, 176, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 176, 6);
  }
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TOrvoBancoAilos::GerarRegistroHeader240(int NumeroRemessa) {
  fCountRegR = fCountRegS = fQuantidadeTitulos = 0;
  fValorTotalDocs = 0;
  QtdRegsLote = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = inscricao_ailos(cedente.TipoInscricao);
  const std::string agencia = numero_ailos(cedente.Agencia(), 5, "Agencia", false);
  const std::string conta = numero_ailos(cedente.Conta(), 12, "Conta", false);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "08500000"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(33, 20, cedente.Convenio), CampoFixo(53, agencia),
       CampoFixo(58, ou_zero(cedente.AgenciaDigito)), CampoFixo(59, conta), CampoFixo(71, ou_zero(cedente.ContaDigito)),
       CampoTexto(72, 1, cedente.DigitoVerificadorAgenciaConta),
       CampoTexto(73, 30,
                  foundation::RemoverAcentuacao(rtl::Utf8UpperCase(foundation::CompletarADireita(cedente.Nome, 30)))),
       CampoTexto(103, 30, fpNome), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, kAilos, "NumeroRemessa")),
       CampoFixo(164, NumeroNoCampo(fpLayoutVersaoArquivo, 3, kAilos, "LayoutVersaoArquivo")), CampoFixo(167, "00000"),
       CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "08500011R01"), CampoBrancos(12, 2),
       CampoFixo(14, NumeroNoCampo(fpLayoutVersaoLote, 3, kAilos, "LayoutVersaoLote")), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoTexto(34, 20, cedente.Convenio), CampoFixo(54, agencia), CampoFixo(59, ou_zero(cedente.AgenciaDigito)),
       CampoFixo(60, conta), CampoFixo(72, ou_zero(cedente.ContaDigito)),
       CampoTexto(73, 1, cedente.DigitoVerificadorAgenciaConta), CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80),
       CampoFixo(184, NumeroNoCampo(NumeroRemessa, 8, kAilos, "NumeroRemessa")),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

void TOrvoBancoAilos::DefinirProtestoNegativacao(TOrvoTitulo& ATitulo) {
  const std::string codigo = DefineCodigoNegativacaoRemessa(ATitulo);
  if (codigo == "1") {
    fDataProtestoNegativacao = ATitulo.DataProtesto();
    fDiasProtestoNegativacao = std::to_string(ATitulo.DiasDeProtesto());
  } else if (codigo == "2") {
    fDataProtestoNegativacao = ATitulo.DataNegativacao();
    fDiasProtestoNegativacao = std::to_string(ATitulo.DiasDeNegativacao());
  } else {
    fDataProtestoNegativacao = 0;
    fDiasProtestoNegativacao = "3";
  }
}

std::string TOrvoBancoAilos::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kAilos, campo + titulo);
  };
  const std::string movimento = CodigoRemessaOuRegistrar(kMovimentos240Ailos, ATitulo.OcorrenciaOriginal().Tipo);
  // The document kind is written, not stored on the title: a second file of the same title
  // writes the same code.
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc) == "DM" ? "02" : "04";

  std::string codigo_juros = ATitulo.CodigoMoraJuros == cjValorDia ? "1" : ATitulo.CodigoMoraJuros == cjTaxaMensal ? "2" : "3";
  std::string data_juros = "00000000";
  if (ATitulo.ValorMoraJuros > 0 && ATitulo.DataMoraJuros > 0)
    data_juros = rtl::FormatDateTime("ddmmyyyy", ATitulo.DataMoraJuros);
  else
    codigo_juros = "3";

  DefinirProtestoNegativacao(ATitulo);
  std::string dias_protesto = "00";
  if (fDataProtestoNegativacao > 0 && DiaCivil(fDataProtestoNegativacao) > DiaCivil(ATitulo.Vencimento()))
    dias_protesto = numero(InteiroOuZero(fDiasProtestoNegativacao), 2, "DiasDeProtesto");

  std::string emissao;
  switch (cedente.ResponEmissao) {
    case tbCliEmite: emissao = "22"; break;
    case tbBancoEmite: emissao = "11"; break;
    case tbBancoReemite: emissao = "41"; break;
    case tbBancoNaoReemite: emissao = "52"; break;
    default:
      throw EOrvoBoleto(std::string(kAilos) + ": responsável pela emissão sem código no banco" + titulo);
  }
  const std::string carteira = ATitulo.CaracTitulo == tcVinculada    ? "2"
                               : ATitulo.CaracTitulo == tcCaucionada ? "3"
                               : ATitulo.CaracTitulo == tcDescontada ? "4"
                                                                     : "1";
  const std::string nosso_numero = MontarNossoNumeroComConta(ATitulo);
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  const bool com_multa = ATitulo.PercentualMulta > 0;

  int sequencia = QtdRegsLote;
  const auto comum = [&](const char* segmento) {
    return std::vector<TCampoCnab>{CampoFixo(1, "08500013"), CampoFixo(9, NumeroNoCampo(++sequencia, 5, kAilos, "registros")),
                                   CampoFixo(14, segmento), CampoBrancos(15, 1), CampoFixo(16, movimento)};
  };
  std::vector<TCampoCnab> p = comum("P");
  p.insert(p.end(),
           {CampoNumero(18, 5, DigitosNoCampo(cedente.Agencia(), 5, kAilos, "Agencia"), "Agencia"),
            CampoFixo(23, ou_zero(cedente.AgenciaDigito)), CampoNumero(24, 12, DigitosNoCampo(cedente.Conta(), 12, kAilos, "Conta"), "Conta"),
            CampoFixo(36, ou_zero(cedente.ContaDigito)), CampoBrancos(37, 1), CampoTexto(38, 20, nosso_numero),
            CampoFixo(58, carteira), CampoFixo(59, "11"), CampoFixo(61, emissao),
            CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, ddmmyyyy_ailos(ATitulo.Vencimento())),
            CampoFixo(86, numero(EmCentavosPar(ATitulo.ValorDocumento()), 15, "ValorDocumento")),
            CampoFixo(101, "00000 "), CampoFixo(107, especie), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
            CampoFixo(110, ddmmyyyy_ailos(ATitulo.DataDocumento)), CampoFixo(118, codigo_juros), CampoFixo(119, data_juros),
            CampoFixo(127, numero(ATitulo.ValorMoraJuros > 0 ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0, 15,
                                  "ValorMoraJuros")),
            CampoFixo(142, ATitulo.CodigoDesconto == cdSemDesconto ? "0" : "1"),
            CampoFixo(143, ATitulo.ValorDesconto > Currency() && ATitulo.DataDesconto > 0
                               ? rtl::FormatDateTime("ddmmyyyy", ATitulo.DataDesconto)
                               : std::string("00000000")),
            CampoFixo(151, numero(EmCentavosPar(ATitulo.ValorDesconto), 15, "ValorDesconto")),
            CampoFixo(166, numero(EmCentavosPar(ATitulo.ValorIOF), 15, "ValorIOF")),
            CampoFixo(181, numero(EmCentavosPar(ATitulo.ValorAbatimento), 15, "ValorAbatimento")),
            CampoTexto(196, 25, ATitulo.SeuNumero), CampoFixo(221, DefineCodigoNegativacaoRemessa(ATitulo)),
            CampoFixo(222, dias_protesto), CampoFixo(224, "2"), CampoBrancos(225, 3), CampoFixo(228, "09"),
            CampoFixo(230, std::string(10, '0')), CampoBrancos(240, 1)});
  std::vector<std::string> registros{MontarRegistroCnab(p, 240)};

  std::vector<TCampoCnab> q = comum("Q");
  q.insert(q.end(),
           {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
            CampoTexto(34, 40, sacado.NomeSacado),
            CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
            CampoTexto(114, 15, sacado.Bairro), CampoNumero(129, 8, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, kAilos, "CEP"), "CEP"),
            CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoFixo(154, "0" + std::string(15, '0')),
            CampoBrancos(170, 40), CampoFixo(210, "000"), CampoBrancos(213, 28)});
  registros.push_back(MontarRegistroCnab(q, 240));

  if (com_multa) {
    // Code 1 is an amount: a fixed fine's own, or the amount a percentage gives on the face value.
    const bool percentual = !ATitulo.MultaValorFixo && ATitulo.CodigoMulta == cmPercentual;
    const bool valor = ATitulo.MultaValorFixo || percentual;
    const int64_t valor_multa =
        percentual ? CentesimosArredondados(ATitulo.ValorDocumento().ToDouble() * ATitulo.PercentualMulta / 100)
                   : CentesimosArredondados(ATitulo.PercentualMulta);
    std::vector<TCampoCnab> r = comum("R");
    r.insert(r.end(), {CampoFixo(18, "0" + std::string(23, '0') + "0" + std::string(23, '0')),
                       CampoFixo(66, valor ? "1" : "2"), CampoFixo(67, ddmmyyyy_ailos(ATitulo.DataMoraJuros)),
                       CampoFixo(75, numero(valor_multa, 15, "PercentualMulta")), CampoBrancos(90, 110),
                       CampoFixo(200, std::string(16, '0')), CampoBrancos(216, 1), CampoFixo(217, std::string(12, '0')),
                       CampoBrancos(229, 2), CampoFixo(231, "0"), CampoBrancos(232, 9)});
    registros.push_back(MontarRegistroCnab(r, 240));
  }
  if (mensagem.Count() > 0) {
    std::string texto;
    for (int i = 0; i < mensagem.Count(); ++i) texto += rtl::Trim(mensagem[i]) + " ";
    texto = foundation::CompletarADireita(rtl::Trim(texto), 200);
    std::vector<TCampoCnab> s = comum("S");
    s.insert(s.end(), {CampoFixo(18, "3"), CampoTexto(19, 200, texto), CampoBrancos(219, 22)});
    registros.push_back(MontarRegistroCnab(s, 240));
  }

  // Every record was built: only now do the counters move.
  QtdRegsLote = sequencia;
  fCountRegR += com_multa ? 1 : 0;
  fCountRegS += mensagem.Count() > 0 ? 1 : 0;
  ++fQuantidadeTitulos;
  fValorTotalDocs += ATitulo.ValorDocumento().ToDouble();
  std::string texto;
  for (const std::string& r : registros) texto += (texto.empty() ? "" : "\r\n") + r;
  return texto;
}

std::string TOrvoBancoAilos::GerarRegistroTrailler240(rtl::TStringList&) {
  rtl::ScopeExit zerar([this]() noexcept { QtdRegsLote = 0; });
  const int registros = 2 * fQuantidadeTitulos + fCountRegR + fCountRegS;
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "08500015"), CampoBrancos(9, 9), CampoFixo(18, NumeroNoCampo(registros + 2, 6, kAilos, "registros")),
       CampoFixo(24, NumeroNoCampo(fQuantidadeTitulos, 6, kAilos, "títulos")),
       CampoFixo(30, NumeroNoCampo(CentesimosArredondados(fValorTotalDocs), 17, kAilos, "valor dos títulos")),
       CampoFixo(47, std::string(69, '0')), CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "08599999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(registros + 4, 6, kAilos, "registros")), CampoFixo(30, "000000"), CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

void TOrvoBancoAilos::LerRetorno240(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 1) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não" + "é um arquivo de retorno do " + fpNome);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string inscricao = rtl::Utf8UpperCase(foundation::FiltrarLetrasEDigitos(Copiar(header, 19, 14)));
  const std::string conta = DigitosRetorno(header, 60, 11, "conta");

  ValidarDadosRetorno("", "", inscricao);
  TOrvoCedente& cedente = boleto.Cedente();
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, header, inscricao);
    cedente.SetConta(conta);
    cedente.SetAgencia(DigitosRetorno(header, 53, 5, "agência"));
    cedente.Convenio = DigitosRetorno(header, 33, 20, "convênio");
    cedente.TipoInscricao =
        InteiroRetorno(header, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }

  boleto.ListadeBoletos().Clear();
  // Nosso números of up to 20 digits while the file is read; the layout's 17 afterwards.
  fpTamanhoMaximoNossoNum = 20;
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = 17; });
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    ExigirLarguraLinha(linha, i, 240);
    if (!SegmentoTURetorno240(linha, i)) continue;
    if (Copiar(linha, 14, 1) == "T") {
      const int ocorrencia = OcorrenciaRetorno(linha, 16);
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      t.SeuNumero = Copiar(linha, 106, 25);
      t.NumeroDocumento = Copiar(linha, 59, 15);
      t.SetCarteira(Copiar(linha, 58, 1));
      if (const TDateTime vencimento = DataRetorno(linha, 74, 8); vencimento > 0) t.SetVencimento(vencimento);
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 38, 20)));
      t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
      LerMotivosSegmentoT(linha, 214, t, *this);
    } else if (titulo) {
      TOrvoTitulo& t = *titulo;
      t.ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      t.ValorDesconto = ValorRetorno(linha, 33, 15);
      t.ValorAbatimento = ValorRetorno(linha, 48, 15);
      t.ValorIOF = ValorRetorno(linha, 63, 15);
      t.ValorRecebido = ValorRetorno(linha, 78, 15);
      t.ValorOutrosCreditos = ValorRetorno(linha, 108, 15);
      if (const TDateTime data = DataRetorno(linha, 138, 8); data > 0) t.DataOcorrencia = data;
      if (const TDateTime data = DataRetorno(linha, 146, 8); data > 0) t.DataCredito = data;
    }
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoAilos::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240
             ? TipoDoCodigoOcorrencia(kOcorrencias240Ailos, kOcorrencias240Ailos, CodOcorrencia)
             : TipoDoCodigoOcorrencia(kOcorrencias400Ailos, kOcorrencias400Ailos, CodOcorrencia);
}

std::string TOrvoBancoAilos::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? kOcorrencias240Ailos.Codigo(TipoOcorrencia)
                                        : kOcorrencias400Ailos.Codigo(TipoOcorrencia);
}

std::string TOrvoBancoAilos::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = TipoOcorrenciaToCod(TipoOcorrencia);
  if (codigo.empty()) return {};
  return Boleto().LayoutRemessa == c240
             ? DescricaoDoCodigoOcorrencia(kOcorrencias240Ailos, kOcorrencias240Ailos, InteiroOuZero(codigo))
             : DescricaoDoCodigoOcorrencia(kOcorrencias400Ailos, kOcorrencias400Ailos, InteiroOuZero(codigo));
}

TOrvoTipoOcorrencia TOrvoBancoAilos::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaAilos, CodOcorrencia);
}

std::string TOrvoBancoAilos::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  const TGrupoMotivosBanco* grupo = GrupoDeMotivos(kGruposMotivosAilos, Boleto().LayoutRemessa, TipoOcorrencia);
  if (!grupo) return {};
  const char* texto = TextoDoMotivo(*grupo, CodMotivo);
  return texto ? texto : grupo->outro;
}

}  // namespace orvo::boleto
