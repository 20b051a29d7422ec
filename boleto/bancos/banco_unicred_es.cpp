// boleto/bancos/banco_unicred_es.cpp — Unicred do Brasil (136): nosso número, CNAB 400 header,
// detail and return, CNAB 240 headers, segment P and return hooks, occurrence, complement and
// liquidation-channel tables.
#include "boleto/bancos/banco_unicred_es.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_unicred_es.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_unicred_es;

using foundation::FiltrarDigitos;

}  // namespace

TOrvoBancoUnicredES::TOrvoBancoUnicredES(TOrvoBanco& AOwner) : TOrvoBancoUnicredRS(AOwner) {
  AssumirValores(LinhaDoBanco(cobUnicredES).Valores);
  fpCodParametroMovimento = "000";
  fpCodigosMoraAceitos = "125";
  fpModuloMultiplicadorFinal = 9;
  fpLayoutVersaoArquivo = 85;
  fpLayoutVersaoLote = 44;
}

std::string TOrvoBancoUnicredES::NomeNoArquivo() const { return fpLayoutVersaoLote == 944 ? std::string("UNICRED") : fpNome; }

std::string TOrvoBancoUnicredES::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) { return ATitulo.NossoNumero(); }

std::string TOrvoBancoUnicredES::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoUnicredES::DefineCodigoNegativacaoRemessa(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CodigoNegativacao) {
    case cnProtestarCorrido: return "1";
    case cnProtestarUteis: return "2";
    case cnNaoProtestar: return "3";
    case cnNegativar: return "4";
    case cnNaoNegativar: return "6";
    case cnNegativarUteis: return "5";
    default: return "0";
  }
}

std::string TOrvoBancoUnicredES::DefineCaucionada(TOrvoTitulo& ATitulo) {
  if (fpNumero != 136 || fpLayoutVersaoArquivo != 85) return " ";
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  if (especie == "31" || especie == "CC") return "N";
  return ATitulo.CaracTitulo == tcCaucionada ? "S" : "N";
}

std::string TOrvoBancoUnicredES::DefineCodigoDesconto400(TOrvoCodigoDesconto CodigoDesconto) {
  return CodigoDesconto == cdValorFixo ? "1" : "0";
}

std::string TOrvoBancoUnicredES::DefineCodigoJuros400(TOrvoCodigoJuros CodigoMoraJuros, double Valor) {
  if (Valor == 0) return "5";
  switch (CodigoMoraJuros) {
    case cjValorDia: return "1";
    case cjTaxaMensal: return "2";
    case cjValorMensal: return "3";
    case cjTaxaDiaria: return "4";
    default: return "5";
  }
}

std::string TOrvoBancoUnicredES::DefineCodigoMulta400(TOrvoCodigoMulta CodigoMulta) {
  switch (CodigoMulta) {
    case cmValorFixo: return "1";
    case cmPercentual: return "2";
    default: return "3";
  }
}

std::string TOrvoBancoUnicredES::CodComplementoMovimento(const std::string& Codigo) {
  const std::string codigo = rtl::Trim(Codigo);
  if (codigo == "00") return "00 - Sem Complemento a informar";
  if (!codigo.empty() && FiltrarDigitos(codigo) == codigo) {
    if (codigo.size() > 9) return {};
    const char* texto = TextoDoCodigo(kComplementosUnicredES, InteiroOuZero(codigo));
    return texto ? texto : "";
  }
  for (const TTextoDoCodigo& c : kComplementosLetraUnicredES)
    if (codigo == c.codigo) return c.texto;
  return {};
}

std::string TOrvoBancoUnicredES::CodigoLiquidacaoDescricao(int Codigo) {
  const char* texto = TextoDoCodigo(kCanaisLiquidacaoUnicredES, Codigo);
  return texto ? texto : "";
}

int64_t TOrvoBancoUnicredES::ValorMulta(TOrvoTitulo& ATitulo, const std::string& Codigo) {
  if (ATitulo.PercentualMulta <= 0) return 0;
  if (Codigo == "1" && !ATitulo.MultaValorFixo)
    return CentesimosArredondados(
        foundation::TruncarCasas(ATitulo.PercentualMulta / 100 * ATitulo.ValorDocumento().ToDouble(), 2));
  if (Codigo == "1" || Codigo == "2") return CentesimosArredondados(ATitulo.PercentualMulta);
  return 0;
}

int64_t TOrvoBancoUnicredES::ValorMulta240(TOrvoTitulo& ATitulo, const std::string& Codigo) {
  return ValorMulta(ATitulo, Codigo);
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TOrvoBancoUnicredES::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  const std::string nome = fpNome;
  rtl::ScopeExit restaurar([this, &nome]() noexcept { fpNome = nome; });
  fpNome = NomeNoArquivo();
  TOrvoBancoUnicredRS::GerarRegistroHeader400(NumeroRemessa, ARemessa);
}

void TOrvoBancoUnicredES::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string banco = Rotulo();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, banco, campo + titulo);
  };
  const auto centavos = [&](Currency valor, int largura, const std::string& campo) {
    return numero(EmCentavosPar(valor), largura, campo);
  };
  // A fixed fine is of the fixed kind, whatever code the title carried (the same on every run).
  if (ATitulo.MultaValorFixo) ATitulo.CodigoMulta = cmValorFixo;
  const bool com_multa = ATitulo.PercentualMulta > 0;
  const std::string codigo_multa = com_multa ? DefineCodigoMulta400(ATitulo.CodigoMulta) : std::string("3");
  const bool protesto = ATitulo.DataProtesto() != 0 && ATitulo.DiasDeProtesto() >= 1;
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const TDateTime desconto = ATitulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? ATitulo.DataDesconto : 0;

  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, NumeroDosDigitos(cedente.Agencia(), 5, banco, "Agencia")),
       CampoTexto(7, 1, UmCaractere(cedente.AgenciaDigito, banco, "AgenciaDigito")),
       CampoNumero(8, 12, NumeroDosDigitos(cedente.Conta(), 7, banco, "Conta"), "Conta"),
       CampoTexto(20, 1, UmCaractere(cedente.ContaDigito, banco, "ContaDigito")), CampoFixo(21, "0"),
       CampoFixo(22, NumeroDosDigitos(rtl::Trim(ATitulo.Carteira()), 3, banco, "Carteira" + titulo)),
       CampoFixo(25, std::string(13, '0')), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoFixo(66, "00"), CampoBrancos(68, 25), CampoFixo(93, "0"),
       CampoFixo(94, codigo_multa), CampoFixo(95, numero(ValorMulta(ATitulo, codigo_multa), 10, "PercentualMulta")),
       CampoFixo(105, DefineCodigoJuros400(ATitulo.CodigoMoraJuros, ATitulo.ValorMoraJuros)), CampoFixo(106, "N"),
       CampoFixo(107, DefineCaucionada(ATitulo)), CampoBrancos(108, 1), CampoFixo(109, movimento),
       CampoTexto(111, 10, ATitulo.SeuNumero), CampoFixo(121, DataCnab(ATitulo.Vencimento(), "ddmmyy")),
       CampoFixo(127, centavos(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, std::string(10, '0')),
       CampoFixo(150, DefineCodigoDesconto400(ATitulo.CodigoDesconto)),
       CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")), CampoFixo(157, "0"),
       CampoFixo(158, protesto ? DefineCodigoNegativacaoRemessa(ATitulo) : std::string("3")),
       CampoFixo(159, protesto ? numero(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto") : std::string("00")),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, DataCnab(desconto, "ddmmyy")),
       CampoFixo(180, centavos(ATitulo.ValorDescontoAntDia, 13, "ValorDescontoAntDia")),
       CampoFixo(193, DigitosNoCampo(NossoNumeroComDigito(ATitulo), 11, banco, "NossoNumero" + titulo)),
       CampoFixo(204, "00"),
       CampoFixo(206, centavos(movimento == "04" ? ATitulo.ValorAbatimento : Currency(), 13, "ValorAbatimento")),
       CampoFixo(219, DefineCodigoPessoaSacado(ATitulo)), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, sacado.NomeSacado), CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero),
       CampoTexto(315, 12, sacado.Bairro),
       CampoFixo(327, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, banco, "CEP" + titulo)),
       CampoTexto(335, 20, sacado.Cidade), CampoTexto(355, 2, sacado.UF), CampoBrancos(357, 38),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(rtl::Utf8UpperCase(linha));
}

void TOrvoBancoUnicredES::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  const std::string codigo_cedente = rtl::Trim(Copiar(header, 108, 14));
  const std::string nome_cedente = rtl::Trim(Copiar(header, 47, 30));
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  if (const TDateTime data = DataRetorno(header, 95, 6); data > 0) boleto.DataArquivo = data;

  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(primeira, 1, 400);
  const std::string agencia = rtl::Trim(Copiar(primeira, 18, fpTamanhoAgencia));
  const std::string agencia_digito = Copiar(primeira, 22, 1);
  const std::string conta = rtl::Trim(Copiar(primeira, 23, 8));
  const std::string conta_digito = Copiar(primeira, 31, 1);
  const bool pessoa_fisica = InteiroRetorno(primeira, 2, 2, -1) == 1;
  const std::string documento = pessoa_fisica ? Copiar(primeira, 7, 11) : Copiar(primeira, 4, 14);

  ValidarDadosRetorno(agencia, conta);
  if (!boleto.LeCedenteRetorno && codigo_cedente != foundation::CompletarAEsquerda(cedente.CodigoCedente, 14, U'0'))
    throw EOrvoBoleto("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    // a document the file gives that is none refuses the file naming its line (blank or zeros: none)
    DocumentoDoBeneficiarioRetorno(cedente, primeira, documento);
    cedente.CodigoCedente = codigo_cedente;
    cedente.Nome = nome_cedente;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agencia_digito;
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
  }

  boleto.ListadeBoletos().Clear();
  // Nosso números of up to 17 digits while the file is read; the layout's 10 afterwards.
  fpTamanhoMaximoNossoNum = 17;
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = 10; });
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 280, 26);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    const int origem = CodigoRetorno(linha, 327, 2);
    switch (origem) {
      case 0: case 1: case 6: case 7: case 9: case 13: case 14:
        t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
        break;
      default:
        t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipoRemessa(origem);
    }
    for (int pos = 319; pos <= 325; pos += 2) {
      std::string complemento = Copiar(linha, pos, 2);
      if (rtl::Trim(complemento).empty()) complemento = "00";
      // every code with its text, so the two lists stay paired
      t.MotivoRejeicaoComando().Add(complemento);
      t.DescricaoMotivoRejeicaoComando().Add(CodComplementoMovimento(complemento));
    }
    if (const TDateTime data = DataRetorno(linha, 111, 6); data > 0) t.DataOcorrencia = data;
    if (const TDateTime data = DataRetorno(linha, 147, 6); data > 0) t.SetVencimento(data);
    if (const TDateTime data = DataRetorno(linha, 176, 6); data > 0) t.DataCredito = data;
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorRecebido = ValorRetorno(linha, 306, 13);
    t.ValorPago = ValorRetorno(linha, 254, 13);
    t.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 46, boleto.LerNossoNumeroCompleto ? 17 : 16)));
    t.Liquidacao().Banco = InteiroRetorno(linha, 166, 3, -1);
    t.Liquidacao().Agencia = Copiar(linha, 169, 4);
    t.Liquidacao().Origem.clear();
  }
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TOrvoBancoUnicredES::GerarRegistroHeader240(int NumeroRemessa) {
  QtdRegsLote = 0;
  QtdRegsCobranca = 0;
  VlrRegsCobranca = 0;
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  // An account digit of two characters carries the digit of branch and account in its last one.
  if (rtl::Utf8Length(cedente.ContaDigito) > 1 && rtl::Trim(cedente.DigitoVerificadorAgenciaConta).empty())
    cedente.DigitoVerificadorAgenciaConta = rtl::Utf8Copy(cedente.ContaDigito, rtl::Utf8Length(cedente.ContaDigito), 1);
  const std::string banco = Rotulo();
  const std::string codigo = rtl::Trim(DefineCodigoCedenteHeader240());
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string numero = NumeroNoCampo(fpNumero, 3, "número do banco");
  const std::string agencia_digito = foundation::PreencherComZeros(cedente.AgenciaDigito, 1);
  const int versao_lote = fpLayoutVersaoLote == 944 ? 44 : fpLayoutVersaoLote;
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, numero), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9),
       CampoFixo(18, DefineCodigoInscricaoCedente()), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)),
       CampoBrancos(33, 20), CampoFixo(53, DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 5, banco, "Agencia")),
       CampoTexto(58, 1, agencia_digito), CampoFixo(59, DigitosNoCampo(codigo, 14, banco, "CodigoCedente")),
       CampoTexto(73, 30, cedente.Nome), CampoTexto(103, 30, NomeNoArquivo()), CampoBrancos(133, 10),
       CampoFixo(143, "1"), CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)),
       CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, banco, "NumeroRemessa")),
       CampoFixo(164, NumeroNoCampo(fpLayoutVersaoArquivo, 3, banco, "LayoutVersaoArquivo")),
       CampoFixo(167, DigitosNoCampo(fpDensidadeGravacao, 5, banco, "DensidadeGravacao")), CampoFixo(172, "000"),
       CampoFixo(175, "REMESSA-PRODUCAO "), CampoBrancos(192, 49)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, numero), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoBrancos(12, 2), CampoFixo(14, NumeroNoCampo(versao_lote, 3, banco, "LayoutVersaoLote")), CampoBrancos(17, 1),
       CampoFixo(18, DefineCodigoInscricaoCedente()), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoBrancos(34, 20), CampoFixo(54, DigitosNoCampo(cedente.Agencia(), 5, banco, "Agencia")),
       CampoTexto(59, 1, agencia_digito), CampoFixo(60, DigitosNoCampo(cedente.Conta(), 13, banco, "Conta")),
       CampoTexto(73, 1, foundation::PreencherComZeros(cedente.ContaDigito, 1)), CampoTexto(74, 30, cedente.Nome),
       CampoBrancos(104, 80), CampoFixo(184, NumeroNoCampo(NumeroRemessa, 8, banco, "NumeroRemessa")),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoFixo(208, "00"),
       CampoBrancos(210, 31)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoUnicredES::SegmentoP240(TOrvoTitulo& ATitulo, int Sequencia, const std::string& Movimento) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string banco = Rotulo();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 15, banco, campo + titulo);
  };
  const std::string codigo_juros = DefineCodigoJurosMora(ATitulo);
  const std::string protesto = DefineCodigoNegativacaoRemessa(ATitulo);
  std::string dias = "00";
  if (protesto == "1" || protesto == "2") {
    if (ATitulo.DiasDeProtesto() < 1) throw EOrvoBoleto("Informar a propriedade DiasDeProtesto !");
    dias = NumeroNoCampo(ATitulo.DiasDeProtesto(), 2, banco, "DiasDeProtesto" + titulo);
  } else if (protesto == "4" || protesto == "5") {
    if (ATitulo.DiasDeNegativacao() < 1) throw EOrvoBoleto("Informar a propriedade DiasDeNegativacao !");
    dias = NumeroNoCampo(ATitulo.DiasDeNegativacao(), 2, banco, "DiasDeNegativacao" + titulo);
  }
  // In Santa Catarina the document number is its first ten characters, right-aligned; the title
  // keeps its own, so the same titles give the same file again.
  std::string documento = ATitulo.NumeroDocumento;
  if (rtl::Trim(cedente.UF) == "SC") documento = foundation::CompletarAEsquerda(rtl::Utf8Copy(documento, 1, 10), 15);
  const int64_t juros =
      codigo_juros != "5" && ATitulo.ValorMoraJuros > 0 ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0;

  std::vector<TCampoCnab> p = InicioSegmento240(Sequencia, "P", Movimento);
  p.insert(p.end(),
           {CampoFixo(18, DigitosNoCampo(cedente.Agencia(), 5, banco, "Agencia")),
            CampoTexto(23, 1, UmCaractere(cedente.AgenciaDigito, banco, "AgenciaDigito")),
            CampoFixo(24, DigitosNoCampo(cedente.Conta(), 12, banco, "Conta")),
            CampoNumero(36, 1, UmCaractere(cedente.ContaDigito, banco, "ContaDigito"), "ContaDigito"), CampoFixo(37, "0"),
            {38, 11, TLadoPreenchimento::Direita, U'0',
             DigitosNoCampo(NossoNumeroComDigito(ATitulo), 11, banco, "NossoNumero" + titulo)},
            CampoBrancos(49, 8), CampoFixo(57, Copiar(foundation::PreencherComZeros(ATitulo.Carteira(), 2), 1, 2)),
            CampoBrancos(59, 4), CampoTexto(63, 15, documento),
            CampoFixo(78, DataCnab(ATitulo.Vencimento(), "ddmmyyyy")),
            CampoFixo(86, centavos(ATitulo.ValorDocumento(), "ValorDocumento")), CampoBrancos(101, 6),
            CampoFixo(107, "N"), CampoFixo(108, DefineCaucionada(ATitulo)), CampoFixo(109, DefineLetraAceite(ATitulo)),
            CampoFixo(110, DataCnab(ATitulo.DataDocumento, "ddmmyyyy")), CampoFixo(118, codigo_juros),
            CampoBrancos(119, 8), CampoFixo(127, NumeroNoCampo(juros, 15, banco, "ValorMoraJuros" + titulo)),
            CampoFixo(142, DefineCodigoTipoDesconto(ATitulo)), CampoFixo(143, DefineDataDesconto(ATitulo)),
            CampoFixo(151, centavos(ATitulo.ValorDesconto, "ValorDesconto")), CampoBrancos(166, 15),
            CampoFixo(181, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")), CampoTexto(196, 25, ATitulo.SeuNumero),
            CampoFixo(221, protesto), CampoFixo(222, dias), CampoBrancos(224, 4), CampoFixo(228, "09"),
            CampoFixo(230, std::string(10, '0')), CampoBrancos(240, 1)});
  return MontarRegistroCnab(p, 240);
}

void TOrvoBancoUnicredES::LerRetorno240(rtl::TStringList& ARetorno) {
  // Nosso números of up to 19 digits while the file is read; the layout's 10 afterwards.
  fpTamanhoMaximoNossoNum = 19;
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = 10; });
  TOrvoBancoUnicredRS::LerRetorno240(ARetorno);
}

int TOrvoBancoUnicredES::DefinePosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 39 : 71; }

std::string TOrvoBancoUnicredES::DefineSeuNumeroSegmentoT(const std::string& ALinha) {
  return Boleto().LayoutRemessa == c240 ? Copiar(ALinha, 59, 15) : TOrvoBancoUnicredRS::DefineSeuNumeroSegmentoT(ALinha);
}

std::string TOrvoBancoUnicredES::DefineNumeroDocumentoSegmentoT(const std::string& ALinha) {
  return Boleto().LayoutRemessa == c240 ? Copiar(ALinha, 59, 15)
                                        : TOrvoBancoUnicredRS::DefineNumeroDocumentoSegmentoT(ALinha);
}

std::string TOrvoBancoUnicredES::DefinerCnpjCPFRetorno240(const std::string& ALinha) {
  return Copiar(ALinha, 18, 1) == "1" ? Copiar(ALinha, 22, 11) : Copiar(ALinha, 19, 14);
}

void TOrvoBancoUnicredES::DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  OcorrenciaRetorno(ALinha, 16);
  const std::string complemento = rtl::Trim(Copiar(ALinha, 214, 8));
  ATitulo.MotivoRejeicaoComando().Add(complemento);
  ATitulo.DescricaoMotivoRejeicaoComando().Add(CodComplementoMovimento(complemento));
}

void TOrvoBancoUnicredES::DefineCanalLiquidacaoRetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  ATitulo.CodigoLiquidacao = Copiar(ALinha, 108, 3);
  ATitulo.CodigoLiquidacaoDescricao = CodigoLiquidacaoDescricao(CodigoRetorno(ALinha, 108, 3));
  // 108-122 is the channel here, not an amount of other expenses
  ATitulo.ValorOutrasDespesas = Currency();
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoUnicredES::CodOcorrenciaToTipo(int CodOcorrencia) {
  return TipoDoCodigoOcorrencia(kOcorrenciasUnicredES, kOcorrenciasUnicredES, CodOcorrencia);
}

std::string TOrvoBancoUnicredES::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrenciasUnicredES, kOcorrenciasUnicredES, TipoOcorrencia);
}

std::string TOrvoBancoUnicredES::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int remessa = InteiroOuZero(TipoOcorrenciaToCodRemessa(TipoOcorrencia));
  if (const auto linha = LinhaDoCodigoOcorrencia(kMovimentos400UnicredES, remessa))
    return foundation::TextoNativo(linha->descricao);
  return DescricaoDoCodigoOcorrencia(kOcorrenciasUnicredES, kOcorrenciasUnicredES,
                                     InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

TOrvoTipoOcorrencia TOrvoBancoUnicredES::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentos400UnicredES, CodOcorrencia);
}

std::string TOrvoBancoUnicredES::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoRemessaOuRegistrar(kMovimentos240UnicredES, TipoOcorrencia)
                                        : CodigoRemessaOuRegistrar(kMovimentos400UnicredES, TipoOcorrencia);
}

std::string TOrvoBancoUnicredES::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia, int CodMotivo) {
  const char* texto = TextoDoCodigo(kMotivosUnicredES, CodMotivo);
  return texto ? texto : "XX – Evento Não Mapeado";
}

}  // namespace orvo::boleto
