// boleto/bancos/banco_inter.cpp — Inter: nosso número and its digit, barcode, printed fields, the
// CNAB 400 remittance and return, and the occurrence tables the Inter family shares.
#include "boleto/bancos/banco_inter.h"

#include <cstdint>
#include <string_view>

#include "boleto/bancos/tabela_motivos_inter.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_inter.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_inter;

using foundation::AlfanumericoMaiusculo;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr const char* kCarteiraSemDigitoInter = "112";

}  // namespace

TOrvoTipoOcorrencia TipoOcorrenciaInter(int ACodigo) {
  switch (ACodigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: return toRetornoLiquidado;
    case 7: return toRetornoBaixaSimples;
    default: return toTipoOcorrenciaNenhum;
  }
}

std::string CodigoOcorrenciaInter(TOrvoTipoOcorrencia ATipo, TTabelaOcorrenciasInter ATabela) {
  std::string codigo = ATabela == TTabelaOcorrenciasInter::BS2 ? kOcorrenciasBS2.Codigo(ATipo) : std::string();
  if (codigo.empty()) codigo = kOcorrenciasInter.Codigo(ATipo);
  return codigo.empty() ? std::string("02") : codigo;
}

std::string DescricaoOcorrenciaInter(const std::string& ACodigo) {
  switch (InteiroOuZero(ACodigo)) {
    case 2: return foundation::TextoNativo("02-Entrada Confirmada");
    case 3: return foundation::TextoNativo("03-Entrada Rejeitada");
    case 6: return foundation::TextoNativo("06-Liquidação Normal");
    case 7: return foundation::TextoNativo("07-Baixa Simples");
    default: return {};
  }
}

TOrvoTipoOcorrencia TipoRemessaInter(int ACodigo) { return TipoRemessaOuRegistrar(kRemessaInter, ACodigo); }

TOrvoBancoInter::TOrvoBancoInter(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoInter).Valores);
  fpCodigosMoraAceitos = "012";
}

std::string TOrvoBancoInter::GetLocalPagamento() {
  return foundation::TextoNativo("Pagavel em qualquer banco até o vencimento.");
}

int TOrvoBancoInter::CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string&, const std::string&) {
  fpTamanhoMaximoNossoNum = Carteira == kCarteiraSemDigitoInter ? 11 : 10;
  return fpTamanhoMaximoNossoNum;
}

std::string TOrvoBancoInter::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const int tamanho = CalcularTamMaximoNossoNumero(ATitulo.Carteira());
  fpModulo->CalculoPadrao();
  fpModulo->FormulaDigito = foundation::frModulo10;
  fpModulo->MultiplicadorInicial = 2;
  fpModulo->MultiplicadorFinal = 1;
  fpModulo->MultiplicadorAtual = 0;
  fpModulo->Documento =
      Boleto().Cedente().Agencia() + ATitulo.Carteira() + CompletarAEsquerda(ATitulo.NossoNumero(), tamanho, U'0');
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoInter::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const int tamanho = CalcularTamMaximoNossoNumero(ATitulo.Carteira());
  const std::string nosso_numero = CompletarAEsquerda(ATitulo.NossoNumero(), tamanho, U'0');
  const std::string final = ATitulo.Carteira() == kCarteiraSemDigitoInter ? Copiar(nosso_numero, 11, 1)
                                                                          : CalcularDigitoVerificador(ATitulo);
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + ATitulo.Carteira() + "/" + Copiar(nosso_numero, 1, 10) +
         "-" + final;
}

std::string TOrvoBancoInter::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + cedente.Conta();
}

void TOrvoBancoInter::ExigirCarteiraDeTresCaracteres(TOrvoTitulo& ATitulo) {
  if (rtl::Utf8Length(rtl::Trim(ATitulo.Carteira())) != 3)
    throw EOrvoBoleto("Carteira \"" + ATitulo.Carteira() + "\" do título \"" + ATitulo.NumeroDocumento +
                      "\" inválida: o banco " + fpNome + " usa carteiras de 3 caracteres.");
}

std::string TOrvoBancoInter::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  int64_t numero = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(ATitulo.NossoNumero()), numero)) numero = 0;
  if (numero == 0) throw EOrvoBoleto(foundation::TextoNativo("Banco " + fpNome + " Nosso Número não Informado"));
  ExigirCarteiraDeTresCaracteres(ATitulo);
  return TOrvoBancoClass::MontarCodigoBarras(ATitulo);
}

std::string TOrvoBancoInter::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const int tamanho = CalcularTamMaximoNossoNumero(ATitulo.Carteira());
  const std::string titulo = DoTitulo(ATitulo);
  std::string campo = cedente.Agencia() + ATitulo.Carteira() +
                      DigitosNoCampo(cedente.CodigoCedente, 7, fpNome, "CodigoCedente" + titulo) +
                      DigitosNoCampo(ATitulo.NossoNumero(), tamanho, fpNome, "NossoNumero" + titulo);
  if (ATitulo.Carteira() != kCarteiraSemDigitoInter) campo += CalcularDigitoVerificador(ATitulo);
  return campo;
}

std::string TOrvoBancoInter::CalcularNomeArquivoRemessa() {
  const TOrvoBoleto& boleto = Boleto();
  return foundation::PastaComBarra(boleto.DirArqRemessa) + "CI400_001_" + InteiroComZeros(boleto.NumeroArquivo, 7) +
         ".rem";
}

// ---- CNAB 400 remittance -----------------------------------------------------------------------

void TOrvoBancoInter::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoBrancos(27, 20),
       CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, "INTER"),
       CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 10),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, "NumeroRemessa")), CampoBrancos(118, 277), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoInter::GerarRegistroHeader240(int) {
  throw EOrvoBoleto(foundation::TextoNativo("Não permitido para o layout deste banco."));
}

void TOrvoBancoInter::LerRetorno240(rtl::TStringList&) {
  throw EOrvoBoleto(foundation::TextoNativo("Não permitido para o layout deste banco."));
}

namespace {

std::string codigo_desconto_inter(TOrvoTipoDesconto tipo) {
  switch (tipo) {
    case tdValorFixoAteDataInformada: return "1";
    case tdValorAntecipacaoDiaCorrido: return "2";
    case tdValorAntecipacaoDiaUtil: return "3";
    case tdPercentualAteDataInformada: return "4";
    case tdPercentualSobreValorNominalDiaCorrido: return "5";
    case tdPercentualSobreValorNominalDiaUtil: return "6";
    default: return "0";
  }
}

std::string data_inter(TDateTime data) { return DataCnab(data, "ddmmyy"); }

}  // namespace

void TOrvoBancoInter::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  ExigirCarteiraDeTresCaracteres(ATitulo);
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string carteira = rtl::Trim(ATitulo.Carteira());

  const bool multa = ATitulo.PercentualMulta > 0;
  const int64_t multa_centesimos = multa ? CentesimosArredondados(ATitulo.PercentualMulta) : 0;
  const std::string codigo_multa = !multa ? "0" : ATitulo.MultaValorFixo ? "1" : "2";
  const std::string valor_multa = NumeroNoCampo(multa && ATitulo.MultaValorFixo ? multa_centesimos : 0, 13, "PercentualMulta");
  const std::string taxa_multa = NumeroNoCampo(multa && !ATitulo.MultaValorFixo ? multa_centesimos : 0, 4, "PercentualMulta");
  const std::string data_multa = multa && ATitulo.DataMulta > 0 ? data_inter(ATitulo.DataMulta) : "000000";

  // Carteira 112: the bank numbers the title; the title's own number is cleared.
  std::string nosso_numero;
  if (carteira == kCarteiraSemDigitoInter) {
    ATitulo.SetNossoNumero("0");
    nosso_numero = std::string(11, '0');
  } else {
    nosso_numero = DigitosNoCampo(ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo), 11, "NossoNumero");
  }

  std::string dias_limite = "00";
  if (ATitulo.DataLimitePagto > 0 && DiaCivil(ATitulo.DataLimitePagto) >= DiaCivil(ATitulo.Vencimento())) {
    const int64_t dias = DiaCivil(ATitulo.DataLimitePagto) - DiaCivil(ATitulo.Vencimento());
    if (dias == 30 || dias == 60) dias_limite = NumeroNoCampo(dias, 2, "DataLimitePagto");
  }
  const std::string especie =
      ATitulo.EspecieDoc == "DM" ? std::string("01") : CompletarAEsquerda(ATitulo.EspecieDoc, 2, U' ');

  const bool mora = ATitulo.ValorMoraJuros > 0;
  const std::string codigo_mora = !mora ? "0" : ATitulo.CodigoMoraJuros == cjValorDia ? "1" : "2";
  const int64_t mora_centesimos = mora ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0;

  std::string tipo_sacado = "99";
  if (sacado.Pessoa == pFisica) tipo_sacado = "01";
  if (sacado.Pessoa == pJuridica) tipo_sacado = "02";
  const std::string endereco = foundation::CompactarEspacos(foundation::RemoverAcentuacao(
      sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento + " " + sacado.Bairro + " " + sacado.Cidade +
      " " + sacado.UF));
  const std::string mensagem = foundation::RemoverOcorrencias("\r", ATitulo.Mensagem().Text());
  std::string mensagem_linha;
  for (char c : mensagem) mensagem_linha += c == '\n' ? ' ' : c;

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoBrancos(2, 19), CampoTexto(21, 3, carteira), CampoFixo(24, "0001"),
       CampoNumero(28, 10, cedente.Conta() + cedente.ContaDigito, "ContaDigito"), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoBrancos(63, 3), CampoFixo(66, codigo_multa), CampoFixo(67, valor_multa), CampoFixo(80, taxa_multa),
       CampoFixo(84, data_multa), CampoFixo(90, nosso_numero), CampoBrancos(101, 8), CampoFixo(109, "01"),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, data_inter(ATitulo.Vencimento())),
       CampoFixo(127, CentavosCnab(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, dias_limite), CampoBrancos(142, 6),
       CampoFixo(148, especie), CampoFixo(150, "N"), CampoBrancos(151, 9), CampoFixo(160, codigo_mora),
       CampoFixo(161, NumeroNoCampo(codigo_mora == "1" ? mora_centesimos : 0, 13, "ValorMoraJuros")),
       CampoFixo(174, NumeroNoCampo(codigo_mora == "2" ? mora_centesimos : 0, 4, "ValorMoraJuros")),
       CampoNumero(178, 6, DefineDataJurosMora(ATitulo, "ddmmyy"), "DataMoraJuros"), CampoFixo(184, codigo_desconto_inter(ATitulo.TipoDesconto)),
       CampoFixo(185, CentavosCnab(ATitulo.ValorDesconto, 13, "ValorDesconto")), CampoFixo(198, "0000"),
       CampoFixo(202, ATitulo.ValorDesconto > Currency() ? data_inter(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(208, CentavosCnab(ATitulo.ValorAbatimento, 13, "ValorAbatimento")), CampoFixo(221, tipo_sacado),
       CampoFixo(223, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(237, 40, foundation::RemoverAcentuacao(sacado.NomeSacado)), CampoTexto(277, 40, endereco),
       CampoNumero(317, 8, FiltrarDigitos(sacado.CEP), "CEP"), CampoTexto(325, 70, mensagem_linha),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));

  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  if (sacado.Email.empty() && avalista.CNPJCPF.empty()) return;
  std::vector<TCampoCnab> complemento = {CampoFixo(1, "3"), CampoTexto(2, 50, sacado.Email)};
  if (avalista.CNPJCPF.empty()) {
    complemento.push_back(CampoBrancos(52, 343));
  } else {
    complemento.insert(
        complemento.end(),
        {CampoBrancos(52, 10), CampoFixo(62, avalista.Pessoa == pFisica ? "01" : "02"),
         CampoFixo(64, DocumentoCnab(avalista.CNPJCPF, 14)),
         {78, 60, TLadoPreenchimento::Esquerda, U' ', foundation::RemoverAcentuacao(avalista.NomeAvalista)},
         CampoTexto(138, 60, foundation::CompactarEspacos(foundation::RemoverAcentuacao(
                                 avalista.Logradouro + " " + avalista.Numero + " " + avalista.Complemento))),
         CampoTexto(198, 45, avalista.Bairro), CampoNumero(243, 8, FiltrarDigitos(avalista.CEP), "CEP"),
         CampoTexto(251, 30, avalista.Cidade), CampoTexto(281, 2, avalista.UF), CampoBrancos(283, 112)});
  }
  complemento.push_back(CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro")));
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(complemento, 400)));
}

void TOrvoBancoInter::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab({CampoFixo(1, "9"), CampoFixo(2, NumeroNoCampo(ARemessa.Count() - 1, 6, "sequencial do registro")),
                                                    CampoBrancos(8, 387),
                                                    CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
                                                   400)));
}

// ---- CNAB 400 return ---------------------------------------------------------------------------

void TOrvoBancoInter::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(foundation::TextoNativo(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome));
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    if (boleto.LeCedenteRetorno) {
      cedente.Nome = nome;
      cedente.SetAgencia(Copiar(linha, 24, 4));
      cedente.SetConta(Copiar(linha, 28, 10));
    }
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 98, 10);
    t.SetCarteira(Copiar(linha, 87, 3));
    t.OcorrenciaOriginal().Tipo = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 90, 2, 0));
    if (t.OcorrenciaOriginal().Tipo == toRetornoRegistroRecusado)
      t.DescricaoMotivoRejeicaoComando().Add(Copiar(linha, 241, 140));
    t.DataOcorrencia = DataRetorno(linha, 92, 6);
    t.EspecieDoc = "DM";
    if (InteiroRetorno(linha, 119, 6, 0) != 0) t.SetVencimento(DataRetorno(linha, 119, 6));
    t.SetValorDocumento(ValorRetorno(linha, 125, 13));
    t.ValorRecebido = ValorRetorno(linha, 160, 13);
    const int largura = boleto.LerNossoNumeroCompleto || t.Carteira() == kCarteiraSemDigitoInter ? 11 : 10;
    try {
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 71, largura)));
    } catch (const EOrvoBoleto& e) {
      throw EOrvoBoleto("Arquivo de retorno " + boleto.NomeArqRetorno + ", linha " + std::to_string(i + 1) +
                        ", coluna 71: " + e.what());
    }
    t.Sacado().NomeSacado = Copiar(linha, 182, 40);
    t.Sacado().CNPJCPF = rtl::Trim(Copiar(linha, 227, 14));
    if (InteiroRetorno(linha, 173, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 173, 6);
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoInter::CodOcorrenciaToTipo(int CodOcorrencia) { return TipoOcorrenciaInter(CodOcorrencia); }

std::string TOrvoBancoInter::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoOcorrenciaInter(TipoOcorrencia, TTabelaOcorrenciasInter::Inter);
}

std::string TOrvoBancoInter::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoOcorrenciaInter(fpAOwner.TipoOcorrenciaToCod(TipoOcorrencia));
}

TOrvoTipoOcorrencia TOrvoBancoInter::CodOcorrenciaToTipoRemessa(int CodOcorrencia) { return TipoRemessaInter(CodOcorrencia); }

std::string TOrvoBancoInter::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return MotivoRejeicaoInter(TipoOcorrencia, CodMotivo);
}

}  // namespace orvo::boleto
