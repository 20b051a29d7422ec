// boleto/bancos/banco_sulcredi.cpp — Sulcredi: nosso número and its digit, barcode, CNAB 240
// remittance and return, and its code tables.
#include "boleto/bancos/banco_sulcredi.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_sulcredi.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/documents/calc_digito.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_sulcredi;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

std::string ddmmyyyy_sulcredi(TDateTime data) { return DataCnab(data, "ddmmyyyy"); }

}  // namespace

TOrvoBancoSulcredi::TOrvoBancoSulcredi(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoSulcredi).Valores);
  fpDensidadeGravacao.clear();
  fpLayoutVersaoArquivo = 103;
  fpLayoutVersaoLote = 60;
  QtdRegsLote = 0;
  QtdRegsCobranca = 0;
  VlrRegsCobranca = 0;
}

std::string TOrvoBancoSulcredi::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->FormulaDigito = foundation::frModulo10;
  fpModulo->MultiplicadorInicial = 2;
  fpModulo->MultiplicadorFinal = 1;
  fpModulo->Documento = CompletarAEsquerda(rtl::Trim(Boleto().Cedente().Convenio), 7, U'0') + "9" +
                        CompletarAEsquerda(ATitulo.NossoNumero(), 11, U'0');
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoSulcredi::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return CompletarAEsquerda(rtl::Trim(Boleto().Cedente().Convenio), 7, U'0') + "9" +
         CompletarAEsquerda(ATitulo.NossoNumero(), fpTamanhoMaximoNossoNum, U'0') + "-" +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoSulcredi::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "/" + cedente.Conta();
}

std::string TOrvoBancoSulcredi::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  // "01", three zeros, the convênio (7), "9", the nosso número (11) and its digit: a convênio of
  // more digits would take the place of the zeros and move every digit after it.
  const std::string titulo = DoTitulo(ATitulo);
  return "01000" + SignificativosNoCampo(rtl::Trim(Boleto().Cedente().Convenio), 7, fpNome, "Convenio" + titulo) + "9" +
         DigitosNoCampo(ATitulo.NossoNumero(), 11, fpNome, "NossoNumero" + titulo) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoSulcredi::DefineTipoCarteira(TOrvoTitulo&) {
  return Boleto().Cedente().TipoCarteira == tctSimples ? "2" : "1";
}

// ---- code tables ---------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoSulcredi::CodOcorrenciaToTipo(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasSulcredi, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoSulcredi::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = kOcorrenciasSulcredi.Codigo(TipoOcorrencia);
  return codigo.empty() ? std::string("02") : codigo;
}

std::string TOrvoBancoSulcredi::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  std::optional<TLinhaOcorrencia> linha =
      LinhaDoCodigoOcorrencia(kOcorrenciasSulcredi, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

std::string TOrvoBancoSulcredi::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return FTabelas.CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

TOrvoTipoOcorrencia TOrvoBancoSulcredi::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentosSulcredi, CodOcorrencia);
}

std::string TOrvoBancoSulcredi::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kMovimentosSulcredi, TipoOcorrencia);
}

// ---- CNAB 240 remittance -------------------------------------------------------------------------

std::string TOrvoBancoSulcredi::GerarRegistroHeader240(int NumeroRemessa) {
  // A new file counts its own titles: what an abandoned remittance counted is dropped.
  QtdRegsLote = 0;
  QtdRegsCobranca = 0;
  VlrRegsCobranca = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string documento = DocumentoCnab(rtl::Trim(cedente.CNPJCPF()), 14);
  const std::string conta_digito = cedente.ContaDigito.empty() ? std::string("0") : cedente.ContaDigito;
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "322"), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9),
       CampoFixo(18, DefineCodigoInscricaoCedente()), CampoFixo(19, documento),
       {33, 20, TLadoPreenchimento::Esquerda, U' ', cedente.Convenio},
       CampoNumero(53, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoBrancos(58, 1),
       CampoNumero(59, 12, FiltrarDigitos(cedente.Conta()), "Conta"), CampoTexto(71, 1, conta_digito),
       CampoTexto(72, 1, cedente.DigitoVerificadorAgenciaConta), CampoTexto(73, 30, cedente.Nome),
       CampoTexto(103, 30, fpNome), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, fpNome, "NumeroRemessa")),
       CampoFixo(164, NumeroNoCampo(fpLayoutVersaoArquivo, 3, "versão do layout")), CampoNumero(167, 5, fpDensidadeGravacao, "densidade de gravação"),
       CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "322"), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoBrancos(12, 2), CampoFixo(14, NumeroNoCampo(fpLayoutVersaoLote, 3, "versão do layout")), CampoBrancos(17, 1),
       CampoFixo(18, DefineCodigoInscricaoCedente()), CampoNumero(19, 15, documento, "CNPJCPF"),
       {34, 20, TLadoPreenchimento::Esquerda, U' ', cedente.Convenio},
       CampoNumero(54, 5, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoBrancos(59, 1),
       CampoNumero(60, 12, FiltrarDigitos(cedente.Conta()), "Conta"), CampoTexto(72, 1, conta_digito),
       CampoTexto(73, 1, cedente.DigitoVerificadorAgenciaConta), CampoTexto(74, 30, cedente.Nome),
       CampoBrancos(104, 80), CampoFixo(184, NumeroNoCampo(NumeroRemessa, 8, fpNome, "NumeroRemessa")),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoSulcredi::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  const auto centavos = [&](Currency valor, const std::string& campo) {
    return numero(EmCentavosPar(valor), 15, campo);
  };

  const std::string ocorrencia = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  std::string codigo_juros = DefineCodigoJurosMora(ATitulo);
  std::string data_juros = "00000000";
  if (foundation::TruncarCasas(ATitulo.ValorMoraJuros, fpCasasDecimaisMoraJuros) > 0)
    data_juros = DefineDataJurosMora(ATitulo);
  else
    codigo_juros = "3";
  const std::string valor_juros = codigo_juros == "2"
                                      ? MontarCampoValorMoraJuros(15, ATitulo)
                                      : numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros");
  std::string codigo_protesto = "3", dias_protesto = "00";
  if (ATitulo.DataProtesto() != 0 && ATitulo.DiasDeProtesto() >= 1) {
    codigo_protesto = DefineCodigoTipoDiasProtesto(ATitulo);
    dias_protesto = numero(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto");
  }
  std::string codigo_baixa = " ", dias_baixa = "   ";
  if (ATitulo.DataBaixa != 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(ATitulo.Vencimento())) {
    codigo_baixa = "1";
    dias_baixa = numero(DiaCivil(ATitulo.DataBaixa) - DiaCivil(ATitulo.Vencimento()), 3, "DataBaixa");
  }
  std::string nosso_numero = MontarCampoNossoNumero(ATitulo);
  std::erase(nosso_numero, '-');
  const std::string agencia = FiltrarDigitos(cedente.Agencia());
  const std::string conta = FiltrarDigitos(cedente.Conta());
  const std::string conta_digito = cedente.ContaDigito.empty() ? std::string("0") : cedente.ContaDigito;
  const auto inicio = [&](int sequencia, const char* segmento) {
    return std::vector<TCampoCnab>{CampoFixo(1, "322"), CampoFixo(4, "0001"), CampoFixo(8, "3"),
                                   CampoFixo(9, numero(sequencia, 5, "registros do lote")), CampoFixo(14, segmento),
                                   CampoBrancos(15, 1), CampoFixo(16, ocorrencia)};
  };
  const auto com = [](std::vector<TCampoCnab> campos, std::initializer_list<TCampoCnab> resto) {
    campos.insert(campos.end(), resto);
    return campos;
  };
  // The CEP's digits, zeros on the left, in its two parts.
  const std::string cep = DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, fpNome, "CEP" + titulo);

  const std::string p = MontarRegistroCnab(
      com(inicio(QtdRegsLote + 1, "P"),
          {CampoNumero(18, 5, agencia, "Agencia"), CampoBrancos(23, 1), CampoNumero(24, 12, conta, "Conta"), CampoTexto(36, 1, conta_digito),
           CampoTexto(37, 1, cedente.DigitoVerificadorAgenciaConta),
           CampoFixo(38, DigitosNoCampo(nosso_numero, 20, fpNome, "NossoNumero" + titulo)),
           CampoTexto(58, 1, DefineCodigoCaracTitulo(ATitulo)), CampoFixo(59, DefineTipoCarteira(ATitulo)),
           CampoTexto(60, 1, DefineCodigoTipoDocumento()), CampoFixo(61, "22"),
           CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, ddmmyyyy_sulcredi(ATitulo.Vencimento())),
           CampoFixo(86, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoFixo(101, "00000" "0"),
           CampoTexto(107, 2, DefineEspecieDoc(ATitulo)), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
           CampoFixo(110, ddmmyyyy_sulcredi(ATitulo.DataDocumento)), CampoTexto(118, 1, codigo_juros),
           CampoNumero(119, 8, data_juros, "DataMoraJuros"), CampoNumero(127, 15, valor_juros, "ValorMoraJuros"),
           CampoTexto(142, 1, DefineCodigoTipoDesconto(ATitulo)), CampoNumero(143, 8, DefineDataDesconto(ATitulo), "DataDesconto"),
           CampoFixo(151, centavos(ATitulo.ValorDesconto, "ValorDesconto")),
           CampoFixo(166, centavos(ATitulo.ValorIOF, "ValorIOF")),
           CampoFixo(181, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")), CampoTexto(196, 25, ATitulo.SeuNumero),
           CampoTexto(221, 1, codigo_protesto), CampoFixo(222, dias_protesto), CampoFixo(224, codigo_baixa),
           CampoFixo(225, dias_baixa), CampoFixo(228, "09" "0000000000" "1")}),
      240);
  const std::string pessoa = DefineCodigoPessoaSacado(ATitulo);
  const std::string q = MontarRegistroCnab(
      com(inicio(QtdRegsLote + 2, "Q"),
          {CampoTexto(18, 1, Copiar(pessoa, 2, 1)), CampoFixo(19, DocumentoCnab(rtl::Trim(sacado.CNPJCPF), 15)),
           CampoTexto(34, 40, rtl::Trim(sacado.NomeSacado)),
           CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
           CampoTexto(114, 15, rtl::Trim(sacado.Bairro)), CampoFixo(129, cep), CampoTexto(137, 15, rtl::Trim(sacado.Cidade)),
           CampoTexto(152, 2, sacado.UF), CampoTexto(154, 1, DefineCodigoPessoaAvalista(ATitulo)),
           // The guarantor's document by its digits, zeros on the left: its dots and dashes have no place.
           CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)), CampoTexto(170, 40, avalista.NomeAvalista),
           CampoFixo(210, "000"), CampoBrancos(213, 28)}),
      240);
  const std::string r = MontarRegistroCnab(
      com(inicio(QtdRegsLote + 3, "R"),
          {CampoFixo(18, "0" + std::string(8, '0') + std::string(15, '0') + "0" + std::string(8, '0') +
                             std::string(15, '0')),
           CampoTexto(66, 1, DefineCodigoTipoMulta(ATitulo)), CampoNumero(67, 8, DefineDataInicioMulta(ATitulo), "DataMulta"),
           CampoFixo(75, numero(CentesimosArredondados(ATitulo.PercentualMulta), 15, "PercentualMulta")),
           CampoBrancos(90, 110), CampoFixo(200, std::string(16, '0')), CampoBrancos(216, 1),
           CampoFixo(217, std::string(12, '0')), CampoBrancos(229, 2), CampoFixo(231, "0"), CampoBrancos(232, 9)}),
      240);
  // Counted once all three segments are built: a refused title is not in the trailer's totals.
  QtdRegsLote += 3;
  QtdRegsCobranca += 1;
  VlrRegsCobranca += ATitulo.ValorDocumento().ToDouble();
  return p + "\r\n" + q + "\r\n" + r;
}

std::string TOrvoBancoSulcredi::GerarRegistroTrailler240(rtl::TStringList&) {
  rtl::ScopeExit zerar([this]() noexcept {
    QtdRegsLote = 0;
    QtdRegsCobranca = 0;
    VlrRegsCobranca = 0;
  });
  const auto total = static_cast<int64_t>(std::nearbyint(VlrRegsCobranca * 100));
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "322"), CampoFixo(4, "0001"), CampoFixo(8, "5"), CampoBrancos(9, 9),
       // FEBRABAN counts the lot's header and trailer with its segments (records 1, 3 and 5).
       CampoFixo(18, NumeroNoCampo(QtdRegsLote + 2, 6, fpNome, "registros do lote")),
       CampoFixo(24, NumeroNoCampo(QtdRegsCobranca, 6, fpNome, "títulos")),
       CampoFixo(30, NumeroNoCampo(total, 17, fpNome, "valor dos títulos")), CampoFixo(47, std::string(69, '0')),
       CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "322"), CampoFixo(4, "9999"), CampoFixo(8, "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(QtdRegsLote + 4, 6, fpNome, "registros do arquivo")), CampoFixo(30, "000000"),
       CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

// ---- CNAB 240 return -----------------------------------------------------------------------------

void TOrvoBancoSulcredi::LerRetorno240(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 1) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string documento = foundation::AlfanumericoMaiusculo(Copiar(header, 19, 14));
  const std::string convenio = rtl::Trim(Copiar(header, 33, 20));
  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno) {
    if (documento != foundation::AlfanumericoMaiusculo(cedente.CNPJCPF()))
      throw foundation::EOrvoException("CNPJ\\CPF do arquivo inválido");
  } else {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, header, documento);
    cedente.Convenio = convenio;
  }
  cedente.TipoInscricao = InteiroRetorno(header, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica
                                                                : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    ExigirLarguraLinha(linha, i, 240);
    if (!SegmentoTURetorno240(linha, i)) continue;
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      t.SeuNumero = Copiar(linha, 106, 25);
      t.NumeroDocumento = Copiar(linha, 59, 15);
      t.SetCarteira(Copiar(linha, 58, 1));
      if (const TDateTime vencimento = DataRetorno(linha, 74, 8); vencimento > 0) t.SetVencimento(vencimento);
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 42, 11)));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 16));
      for (int posicao = 214; posicao <= 222; posicao += 2) {
        const std::string motivo = Copiar(linha, posicao, 2);
        if (rtl::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(
            DescricaoMotivoRetorno(*this, t.OcorrenciaOriginal().Tipo, motivo));
      }
      if (rtl::Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.NossoNumero();
    } else if (titulo) {
      TOrvoTitulo& t = *titulo;
      t.ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      t.ValorDesconto = ValorRetorno(linha, 33, 15);
      t.ValorAbatimento = ValorRetorno(linha, 48, 15);
      t.ValorIOF = ValorRetorno(linha, 63, 15);
      t.ValorRecebido = ValorRetorno(linha, 78, 15);
      t.ValorOutrasDespesas = ValorRetorno(linha, 108, 15);
      t.ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
      if (const TDateTime data = DataRetorno(linha, 138, 8); data > 0) t.DataOcorrencia = data;
      if (const TDateTime data = DataRetorno(linha, 146, 8); data > 0) t.DataCredito = data;
    }
  }
}

void TOrvoBancoSulcredi::GerarRegistroHeader400(int, rtl::TStringList&) { RecusarLayoutNaoPermitido(400); }
void TOrvoBancoSulcredi::LerRetorno400(rtl::TStringList&) { RecusarLayoutNaoPermitido(400); }

}  // namespace orvo::boleto
