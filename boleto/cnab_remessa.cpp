// boleto/cnab_remessa.cpp — the record builder and the generic remittance records of the base
// bank layout.
#include "boleto/cnab_remessa.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "boleto/banco.h"
#include "boleto/banco_base.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "foundation/documents/validador.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::InteiroComZeros;

TCampoCnab CampoTexto(int Posicao, int Largura, std::string Valor) {
  return {Posicao, Largura, TLadoPreenchimento::Direita, U' ', std::move(Valor)};
}

TCampoCnab CampoNumero(int Posicao, int Largura, std::string Digitos, std::string Nome) {
  return {Posicao, Largura, TLadoPreenchimento::Esquerda, U'0', std::move(Digitos), std::move(Nome)};
}

TCampoCnab CampoNumero(int Posicao, int Largura, int64_t Valor, std::string Nome) {
  // (checked when the record is made: a negative number or one wider than the field is refused there)
  return {Posicao, Largura, TLadoPreenchimento::Esquerda, U'0', std::to_string(Valor), std::move(Nome)};
}

TCampoCnab CampoFixo(int Posicao, std::string Valor) {
  const int largura = rtl::Utf8Length(Valor);
  return {Posicao, largura, TLadoPreenchimento::Direita, U' ', std::move(Valor)};
}

TCampoCnab CampoBrancos(int Posicao, int Largura) { return {Posicao, Largura, TLadoPreenchimento::Direita, U' ', {}}; }

std::string MontarRegistroCnab(const std::vector<TCampoCnab>& Campos, int LarguraRegistro) {
  std::string linha;
  int proxima = 1;
  for (const TCampoCnab& campo : Campos) {
    if (campo.Posicao != proxima || campo.Largura < 0)
      throw EOrvoBoleto("Registro CNAB mal definido: campo na posição " + std::to_string(campo.Posicao) +
                        ", esperado na posição " + std::to_string(proxima));
    // A number is never cut: its first digits would be another number the bank accepts. A text
    // keeps its leftmost characters.
    if (campo.Lado == TLadoPreenchimento::Esquerda && campo.Preenchimento == U'0' &&
        (rtl::Utf8Length(campo.Valor) > campo.Largura || (!campo.Valor.empty() && campo.Valor.front() == '-')))
      throw EOrvoCampoNaoCabe({}, campo.Nome.empty() ? "campo na posição " + std::to_string(campo.Posicao) : campo.Nome,
                              campo.Valor, campo.Largura);
    linha += campo.Lado == TLadoPreenchimento::Esquerda
                 ? CompletarAEsquerda(campo.Valor, campo.Largura, campo.Preenchimento)
                 : CompletarADireita(campo.Valor, campo.Largura, campo.Preenchimento);
    proxima += campo.Largura;
  }
  const int largura = rtl::Utf8Length(linha);
  if (largura != LarguraRegistro)
    throw EOrvoBoleto("Registro CNAB com " + std::to_string(largura) + " caracteres, esperados " +
                      std::to_string(LarguraRegistro));
  return linha;
}

std::string DocumentoCnab(std::string_view Texto, int Largura) {
  return foundation::CompletarAEsquerda(foundation::AlfanumericoMaiusculo(Texto), Largura, U'0');
}

std::string CentavosCnab(rtl::Currency Valor, int Largura, std::string_view Campo) {
  return NumeroNoCampo(EmCentavosPar(Valor), Largura, Campo);
}

std::string DataCnab(rtl::TDateTime Data, const std::string& Formato) {
  return Data > 0 ? rtl::FormatDateTime(Formato, Data) : std::string(Formato.size(), '0');
}

std::string MaiusculasAscii(std::string_view Texto) {
  std::string saida(Texto);
  for (char& c : saida)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return saida;
}

namespace {

int64_t inteiro_dos_digitos(std::string_view texto) {
  const std::string digitos = foundation::FiltrarDigitos(texto);
  int64_t valor = 0;
  return (!digitos.empty() && rtl::TryStrToInt64(digitos, valor)) ? valor : 0;
}

std::string codigo_instrucao(const std::string& codigo, std::string_view campo) {
  return DigitosNoCampo(rtl::Trim(codigo), 2, campo);
}

std::string dias_entre(TDateTime de, TDateTime ate, std::string_view campo) {
  return NumeroNoCampo(DiaCivil(ate) - DiaCivil(de), 2, campo);
}

}  // namespace

void TOrvoBancoClass::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoNumero(27, 20, boleto.Cedente().CodigoCedente, "CodigoCedente"),
       CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoTexto(80, 15, fpNome), CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 7),
       {108, 3, TLadoPreenchimento::Esquerda, U' ', fpCodParametroMovimento},
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, "NumeroRemessa")), CampoBrancos(118, 277), CampoFixo(395, "000001")},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
}

void TOrvoBancoClass::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400);
  ARemessa.Add(MaiusculasAscii(linha));
}

std::string TOrvoBancoClass::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() <= 1) return {};
  const auto linha_mensagem = [&mensagem](int indice) {
    return indice < mensagem.Count() ? foundation::RemoverAcentuacao(mensagem[indice]) : std::string();
  };
  std::string nosso_numero, digito;
  DefineNossoNumeroDigitoRemessa(nosso_numero, digito, ATitulo);
  const TOrvoCedente& cedente = Boleto().Cedente();
  return MontarRegistroCnab(
      {CampoFixo(1, "2"), CampoTexto(2, 80, linha_mensagem(1)), CampoTexto(82, 80, linha_mensagem(2)),
       CampoTexto(162, 80, linha_mensagem(3)), CampoTexto(242, 80, linha_mensagem(4)), CampoFixo(322, "000000"),
       CampoFixo(328, std::string(13, '0')), CampoFixo(341, "000000"), CampoFixo(347, std::string(13, '0')),
       CampoBrancos(360, 7), CampoFixo(367, NumeroNoCampo(NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira"), 3, "Carteira")),
       CampoFixo(370, NumeroNoCampo(inteiro_dos_digitos(cedente.Agencia()), 5, "Agencia")),
       CampoFixo(375, NumeroNoCampo(inteiro_dos_digitos(cedente.Conta()), 7, "Conta")),
       CampoTexto(382, 1, cedente.ContaDigito), CampoNumero(383, 11, nosso_numero, "NossoNumero"), CampoNumero(394, 1, digito, "dígito do nosso número"),
       CampoFixo(395, NumeroNoCampo(nRegistro + 1, 6, "sequencial do registro"))},
      400);
}

std::string TOrvoBancoClass::MontarCampoInstrucoes400(TOrvoTitulo& ATitulo) {
  const TDateTime vencimento = ATitulo.Vencimento();
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento)) {
    const std::string instrucao = codigo_instrucao(ATitulo.Instrucao1, "Instrucao1");
    return (instrucao == "00" ? std::string("06") : instrucao) + dias_entre(vencimento, ATitulo.DataProtesto(), "DiasDeProtesto");
  }
  if (TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo) == "31") return "9999";
  if (ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento))
    return codigo_instrucao(ATitulo.Instrucao2, "Instrucao2") + dias_entre(vencimento, ATitulo.DataBaixa, "DataBaixa");
  return codigo_instrucao(ATitulo.Instrucao1, "Instrucao1") + codigo_instrucao(ATitulo.Instrucao2, "Instrucao2");
}

std::string TOrvoBancoClass::MontarCamposReservadosHeader240() {
  return std::string(20, ' ') + CompletarADireita("REMESSA-PRODUCAO", 20) + std::string(29, ' ');
}

std::string TOrvoBancoClass::GerarRegistroHeader240(int NumeroRemessa) {
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  // An account digit of two characters carries the digit of branch and account in its last one.
  if (rtl::Utf8Length(cedente.ContaDigito) > 1 && rtl::Trim(cedente.DigitoVerificadorAgenciaConta).empty())
    cedente.DigitoVerificadorAgenciaConta = rtl::Utf8Copy(cedente.ContaDigito, rtl::Utf8Length(cedente.ContaDigito), 1);
  const std::string codigo = rtl::Trim(DefineCodigoCedenteHeader240());
  // (the beneficiary's code, when the bank gives one, is a number of the field: never cut)
  if (rtl::Utf8Length(codigo) > 14) throw EOrvoCampoNaoCabe({}, "CodigoCedente", codigo, 14);
  const std::string conta = !codigo.empty() ? CompletarAEsquerda(codigo, 14, U'0')
                                            : DigitosNoCampo(cedente.Conta(), 12, "Conta") + MontarCampoDigitoConta() +
                                                  MontarCampoDigitoAgenciaConta();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9),
       CampoFixo(18, DefineCodigoInscricaoCedente()),
       CampoNumero(19, 14, foundation::AlfanumericoMaiusculo(cedente.CNPJCPF()), "CNPJCPF"),
       CampoTexto(33, 20, MontarCampoConvenio(20)), CampoNumero(53, 5, foundation::FiltrarDigitos(cedente.Agencia()), "Agencia"),
       CampoTexto(58, 1, MontarCampoDigitoAgencia()), CampoTexto(59, 14, conta), CampoTexto(73, 30, cedente.Nome),
       CampoTexto(103, 30, fpNome), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoNumero(158, 6, NumeroRemessa, "NumeroRemessa"), CampoNumero(164, 3, fpLayoutVersaoArquivo, "versão do layout"),
       CampoNumero(167, 5, fpDensidadeGravacao, "densidade de gravação"), CampoTexto(172, 69, MontarCamposReservadosHeader240())},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoBrancos(12, 2), CampoNumero(14, 3, fpLayoutVersaoLote, "versão do layout"), CampoBrancos(17, 1),
       CampoFixo(18, DefineCodigoInscricaoCedente()),
       CampoNumero(19, 15, foundation::DocumentoValidoOuVazio(cedente.CNPJCPF()), "CNPJCPF"),
       CampoTexto(34, 20, MontarCampoConvenio(20)), CampoNumero(54, 5, cedente.Agencia(), "Agencia"),
       CampoTexto(59, 1, MontarCampoDigitoAgencia()), CampoTexto(60, 14, conta), CampoTexto(74, 30, cedente.Nome),
       CampoBrancos(104, 40), CampoBrancos(144, 40), CampoNumero(184, 8, NumeroRemessa, "NumeroRemessa"),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoClass::GerarRegistroTrailler240(rtl::TStringList& ARemessa) {
  // The counters belong to one remittance: cleared whether the trailer could be built or not.
  struct Zerar {
    TOrvoBancoClass& banco;
    ~Zerar() {
      banco.QtdRegsLote = 0;
      banco.QtdRegsCobranca = 0;
      banco.VlrRegsCobranca = 0;
    }
  } zerar{*this};
  // Without counts of its own, every record written so far but the file and lot headers is a
  // detail segment of the one lot (the list holds one record per line).
  if (QtdRegsLote == 0) QtdRegsLote = std::max(ARemessa.Count() - 2, 0);
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const auto centavos = static_cast<int64_t>(std::nearbyint(VlrRegsCobranca * 100));
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "5"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(QtdRegsLote + 2, 6, "quantidade de registros")), CampoFixo(24, NumeroNoCampo(QtdRegsCobranca, 6, "quantidade de registros")),
       CampoFixo(30, NumeroNoCampo(centavos, 17, "valor total dos títulos")), CampoFixo(47, "000000"), CampoFixo(53, std::string(17, '0')),
       CampoFixo(70, "000000"), CampoFixo(76, std::string(17, '0')), CampoFixo(93, "000000"),
       CampoFixo(99, std::string(17, '0')), CampoBrancos(116, 8), CampoBrancos(124, 117)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "9999"), CampoFixo(8, "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(QtdRegsLote + 4, 6, "quantidade de registros")), CampoFixo(30, "000000"), CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

std::string TOrvoBancoClass::CalcularNomeArquivoRemessa() {
  TOrvoBoleto& boleto = Boleto();
  const std::string pasta = foundation::PastaComBarra(boleto.DirArqRemessa);
  if (!boleto.NomeArqRemessa.empty()) return pasta + foundation::NomeArquivoSeguro(boleto.NomeArqRemessa);
  const std::string prefixo = pasta + "cb" + rtl::FormatDateTime("ddmm", rtl::Now());
  const int digitos = FDigitosSequencialArquivoRemessa > 0 && FDigitosSequencialArquivoRemessa < 9
                          ? FDigitosSequencialArquivoRemessa
                          : 2;
  int64_t ultimo = 1;
  for (int i = 0; i < digitos; ++i) ultimo *= 10;
  --ultimo;
  std::error_code erro;
  for (int64_t sequencia = 1; sequencia <= ultimo; ++sequencia) {
    const std::string nome = prefixo + InteiroComZeros(sequencia, digitos) + ".rem";
    if (!std::filesystem::exists(nome, erro)) return nome;
  }
  // Every name of the day is taken: a new file must not replace one of them.
  throw EOrvoBoleto("Não há nome livre para o arquivo de remessa: de " + prefixo + InteiroComZeros(1, digitos) +
                    ".rem a " + prefixo + InteiroComZeros(ultimo, digitos) + ".rem já existem.");
}

}  // namespace orvo::boleto
