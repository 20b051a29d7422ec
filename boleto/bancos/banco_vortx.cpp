// boleto/bancos/banco_vortx.cpp — Vortx: nosso número and digits, barcode free field, printed
// fields, the checked CNAB 400 remittance and the CNAB 400 return.
#include "boleto/bancos/banco_vortx.h"

#include <filesystem>

#include "boleto/bancos/banco_inter.h"
#include "boleto/bancos/tabela_motivos_inter.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::AlfanumericoMaiusculo;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;
using foundation::RemoverAcentuacao;
using foundation::TextoNativo;

std::string data_vortx(TDateTime data) { return DataCnab(data, "ddmmyy"); }

}  // namespace

TOrvoBancoVortx::TOrvoBancoVortx(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoVortx).Valores);
  fpCodigosMoraAceitos = "012";
}

int64_t TOrvoBancoVortx::NumeroDoCampo(const std::string& ATexto, const std::string& ACampo) {
  int64_t valor = 0;
  const std::string texto = rtl::Trim(ATexto);
  if (texto.empty() || FiltrarDigitos(texto) != texto || !rtl::TryStrToInt64(texto, valor))
    throw EOrvoBoleto(TextoNativo("Para o banco Vórtx o campo " + ACampo + " deve ser um número: \"" + ATexto + "\""));
  return valor;
}

std::string TOrvoBancoVortx::CalcularDigitoModulo11(const std::string& ADocumento) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->MultiplicadorInicial = 9;
  fpModulo->Documento = ADocumento;
  fpModulo->Calcular();
  const int resto = fpModulo->ModuloFinal();
  return resto >= 1 && resto <= 9 ? std::to_string(resto) : std::string("0");
}

std::string TOrvoBancoVortx::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  return CalcularDigitoModulo11(InteiroComZeros(NumeroDoCampo(ATitulo.NossoNumero(), "NossoNumero"), 11));
}

// The barcode's general digit is the interbank one (the base's): Vortx's own rule would write "0"
// where the interbank rule never allows it.
std::string TOrvoBancoVortx::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return InteiroComZeros(NumeroDoCampo(cedente.Agencia(), "Agencia"), 4) +
         InteiroComZeros(NumeroDoCampo(cedente.Conta() + cedente.ContaDigito, "Conta"), 10) +
         InteiroComZeros(NumeroDoCampo(ATitulo.NossoNumero(), "NossoNumero"), 11);
}

std::string TOrvoBancoVortx::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoVortx::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string& codigo = cedente.CodigoCedente;
  const int tamanho = rtl::Utf8Length(codigo);
  return InteiroComZeros(NumeroDoCampo(cedente.Agencia(), "Agencia"), 4) + "/" + rtl::Utf8Copy(codigo, 1, tamanho - 1) + "-" +
         rtl::Utf8Copy(codigo, tamanho, 1);
}

void TOrvoBancoVortx::DefineNossoNumeroDigitoRemessa(std::string& ANossoNumero, std::string& ADigitoNossoNumero,
                                                     TOrvoTitulo& ATitulo) {
  ANossoNumero = "0";
  ADigitoNossoNumero = "0";
  const std::string nosso_numero = ATitulo.NossoNumero();
  if (Boleto().Cedente().ResponEmissao == tbBancoEmite &&
      (nosso_numero.empty() || nosso_numero == std::string(static_cast<std::size_t>(fpTamanhoMaximoNossoNum), '0'))) {
    ANossoNumero = std::string(static_cast<std::size_t>(CalcularTamMaximoNossoNumero(ATitulo.Carteira())), '0');
    return;
  }
  ANossoNumero = nosso_numero;
  ADigitoNossoNumero = CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoVortx::CalcularNomeArquivoRemessa() {
  TOrvoBoleto& boleto = Boleto();
  const std::string pasta = foundation::PastaComBarra(boleto.DirArqRemessa);
  if (!boleto.NomeArqRemessa.empty()) return pasta + foundation::NomeArquivoSeguro(boleto.NomeArqRemessa);
  const std::string prefixo = pasta +
                              (boleto.PrefixArqRemessa.empty() ? std::string("CVX")
                                                               : foundation::NomeArquivoSeguro(boleto.PrefixArqRemessa)) +
                              rtl::FormatDateTime("ddmmyy", rtl::Now()) +
                              CompletarAEsquerda(boleto.Cedente().Conta(), 9, U'0');
  const std::string extensao = boleto.Homologacao ? ".TST" : ".REM";
  std::error_code erro;
  for (int n = 1; n <= 99; ++n) {
    const std::string nome = prefixo + InteiroComZeros(n, 2) + extensao;
    if (!std::filesystem::exists(nome, erro)) return nome;
  }
  // Every name of the day is taken: a new file must not replace one of them.
  throw EOrvoBoleto("Não há nome livre para o arquivo de remessa: de " + prefixo + "01" + extensao + " a " + prefixo +
                    "99" + extensao + " já existem.");
}

// ---- CNAB 400 remittance -----------------------------------------------------------------------

void TOrvoBancoVortx::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoNumero(27, 20, boleto.Cedente().CodigoTransmissao, "CodigoTransmissao"),
       CampoTexto(47, 30, RemoverAcentuacao(boleto.Cedente().Nome)), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoTexto(80, 15, "Vortx"), CampoFixo(95, data_vortx(data)), CampoBrancos(101, 10),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, "NumeroRemessa")), CampoBrancos(118, 277), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoVortx::GerarRegistroHeader240(int) {
  throw EOrvoBoleto(TextoNativo("CNAB240 não permitido para o layout deste banco."));
}

void TOrvoBancoVortx::LerRetorno240(rtl::TStringList&) {
  throw EOrvoBoleto(TextoNativo("CNAB240 não permitido para o layout deste banco."));
}

void TOrvoBancoVortx::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  if (foundation::FiltrarLetras(ATitulo.NumeroDocumento) != "")
    throw EOrvoBoleto(TextoNativo("Para o banco Vórtx o campo Número documento pode conter apenas números"));
  if (ATitulo.CodigoMoraJuros != cjValorDia)
    throw EOrvoBoleto(
        TextoNativo("Para o banco Vórtx os tipos aceitos para a propriedade \"CodigoMoraJuros\" são: [cjValorDia]."));
  if (ATitulo.ValorDesconto > Currency() && ATitulo.DataDesconto == 0)
    throw EOrvoBoleto(TextoNativo(
        "Para o banco Vórtx informe a propriedade \"DataDesconto\" quando o \"ValorDesconto\" for maior que zero."));
  if (sacado.Pessoa != pFisica && sacado.Pessoa != pJuridica)
    throw EOrvoBoleto(
        TextoNativo("Para o banco Vórtx os tipos aceitos para a propriedade \"Sacado.Pessoa\" são: [pFisica, pJuridica]."));

  std::string especie = ATitulo.EspecieDoc;
  if (especie == "DM") especie = "01";
  if (especie == "DS") especie = "12";
  const std::string endereco = RemoverAcentuacao(rtl::Trim(sacado.Logradouro) + " " + rtl::Trim(sacado.Numero) + " " +
                                                 rtl::Trim(sacado.Complemento));
  std::string mensagem;
  for (char c : foundation::RemoverOcorrencias("\r", ATitulo.Mensagem().Text())) mensagem += c == '\n' ? ' ' : c;
  const std::string cidade = foundation::CompletarADireita(
      RemoverAcentuacao(rtl::Trim(rtl::Utf8Copy(sacado.Cidade, 1, 10))), 10, U' ') + rtl::Trim(sacado.UF);
  const TDateTime hoje = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "100"), CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)),
       CampoNumero(18, 7, rtl::Trim(ATitulo.Carteira()), "Carteira"),
       CampoFixo(25, NumeroNoCampo(NumeroDoCampo(cedente.Agencia(), "Agencia"), 5, "Agencia")), CampoNumero(30, 1, cedente.AgenciaDigito, "Agencia"),
       CampoFixo(31, NumeroNoCampo(NumeroDoCampo(cedente.Conta(), "Conta"), 7, "Conta")), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, "310"), CampoFixo(66, ATitulo.PercentualMulta > 0 ? "2" : "0"),
       CampoFixo(67, NumeroNoCampo(CentesimosArredondados(ATitulo.PercentualMulta), 4, "PercentualMulta")),
       CampoNumero(71, 11, nosso_numero, "NossoNumero"), CampoTexto(82, 1, digito), CampoBrancos(83, 10),
       CampoFixo(93, cedente.ResponEmissao == tbCliEmite ? "2" : "1"), CampoBrancos(94, 15), CampoFixo(109, "01"),
       CampoNumero(111, 10, ATitulo.NumeroDocumento, "NumeroDocumento"), CampoFixo(121, data_vortx(ATitulo.Vencimento())),
       CampoFixo(127, CentavosCnab(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, "000"), CampoFixo(143, "00000"),
       {148, 2, TLadoPreenchimento::Esquerda, U' ', especie}, CampoFixo(150, "A"), CampoFixo(151, data_vortx(hoje)),
       CampoNumero(157, 2, rtl::Trim(ATitulo.Instrucao1), "Instrucao1"), CampoNumero(159, 2, rtl::Trim(ATitulo.Instrucao2), "Instrucao2"),
       CampoFixo(161, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, ATitulo.ValorDesconto > Currency() ? data_vortx(ATitulo.DataDesconto) : std::string("000000")),
       CampoFixo(180, CentavosCnab(ATitulo.ValorDesconto, 13, "ValorDesconto")), CampoFixo(193, CentavosCnab(ATitulo.ValorIOF, 13, "ValorIOF")),
       CampoFixo(206, CentavosCnab(ATitulo.ValorAbatimento, 13, "ValorAbatimento")), CampoFixo(219, sacado.Pessoa == pFisica ? "01" : "02"),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 40, RemoverAcentuacao(sacado.NomeSacado)),
       CampoTexto(275, 40, endereco), CampoTexto(315, 12, RemoverAcentuacao(mensagem)),
       CampoNumero(327, 8, FiltrarDigitos(sacado.CEP), "CEP"), CampoTexto(335, 60, cidade),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

void TOrvoBancoVortx::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return ---------------------------------------------------------------------------

void TOrvoBancoVortx::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(TextoNativo(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome));
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    if (boleto.LeCedenteRetorno) {
      cedente.CodigoCedente = Copiar(linha, 31, 7);
      cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
      t.SetCarteira(Copiar(linha, 22, 3));
      cedente.SetAgencia(Copiar(linha, 26, 4));
      cedente.SetConta(Copiar(linha, 31, 7));
    }
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 71, 11)));
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const int codigo = InteiroRetorno(linha, 109, 2, 0);
    t.OcorrenciaOriginal().Tipo = fpAOwner.CodOcorrenciaToTipo(codigo);
    if (codigo == 3 || codigo == 24 || codigo == 27 || codigo == 32) {
      for (int pos = 319; pos <= 327; pos += 2) {
        const std::string motivo = Copiar(linha, pos, 2);
        // "00" and a blank pair hold no reason.
        if (motivo == "00" || rtl::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(
            FiltrarDigitos(motivo) == motivo
                ? fpAOwner.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, InteiroOuZero(motivo))
                : std::string());
      }
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    const std::string especie = rtl::Trim(Copiar(linha, 174, 2));
    t.EspecieDoc = especie.empty() ? std::string("DM") : Copiar(linha, 174, 2);
    if (InteiroRetorno(linha, 147, 6, 0) != 0) t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoVortx::CodOcorrenciaToTipo(int CodOcorrencia) { return TipoOcorrenciaInter(CodOcorrencia); }

std::string TOrvoBancoVortx::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoOcorrenciaInter(TipoOcorrencia, TTabelaOcorrenciasInter::Inter);
}

std::string TOrvoBancoVortx::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoOcorrenciaInter(fpAOwner.TipoOcorrenciaToCod(TipoOcorrencia));
}

TOrvoTipoOcorrencia TOrvoBancoVortx::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaInter(CodOcorrencia);
}

std::string TOrvoBancoVortx::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return MotivoRejeicaoInter(TipoOcorrencia, CodMotivo, TFormaMotivosInter::Vortx);
}

}  // namespace orvo::boleto
