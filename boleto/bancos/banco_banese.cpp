// boleto/bancos/banco_banese.cpp — Banese: nosso número, ASBACE key, CNAB 400 and CNAB 240
// remittances and returns, occurrence and reason tables.
#include "boleto/bancos/banco_banese.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "boleto/asbace.h"
#include "boleto/bancos/tabelas_banese_banestes.h"
#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_banese.h"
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

using namespace textos::banco_banese;

using foundation::AlfanumericoMaiusculo;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kBanese = "Banese";

// The reason groups, the same under both layouts. The refused entry's codes 1 to 68 are the
// bank's; the texts known here are listed, any other gets the bank's "Outros Motivos".
const TGrupoMotivosBanco kMotivosBanese[] = {
    {c400, {toRetornoBaixado}, kMotivosBanese400Baixado},
    {c400, {toRetornoRegistroRecusado, toRetornoEntradaRejeitadaCarne}, kMotivosBanese400RegistroRecusado},
    {c400, {toRetornoLiquidado}, kMotivosBanese400Liquidado},
    {c400, {toRetornoTarifaOcorrencias}, kMotivosBanese400TarifaOcorrencias},
};

std::string inscricao_cedente(const TOrvoCedente& cedente) {
  return cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02";
}

// The account as the CNAB 400 records carry it: the digits of its first eleven characters.
std::string conta_400(const TOrvoCedente& cedente) {
  return DigitosNoCampo(FiltrarDigitos(Copiar(rtl::Trim(cedente.Conta()), 1, 11)), 11, kBanese, "Conta");
}

}  // namespace

TOrvoBancoBanese::TOrvoBancoBanese(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBanese).Valores);
}

void TOrvoBancoBanese::EhObrigatorioAgenciaDV() {}
void TOrvoBancoBanese::EhObrigatorioContaDV() {}

std::string TOrvoBancoBanese::ASBACE() const {
  std::string texto;
  for (std::size_t i = 0; i < fASBACE.size(); i += 4) texto += (i ? " " : "") + fASBACE.substr(i, 4);
  return texto;
}

std::string TOrvoBancoBanese::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string nosso_numero = ATitulo.NossoNumero();
  fpModulo->CalculoPadrao();
  fpModulo->Documento = Copiar(foundation::PreencherComZeros(Boleto().Cedente().Agencia(), 3), 1, 3) +
                        (nosso_numero.size() > 8 ? nosso_numero.substr(nosso_numero.size() - 8) : nosso_numero);
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoBanese::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string texto = FiltrarDigitos(rtl::Trim(ATitulo.NossoNumero()) + CalcularDigitoVerificador(ATitulo));
  const std::size_t primeiro = texto.find_first_not_of('0');
  return DigitosNoCampo(primeiro == std::string::npos ? std::string() : texto.substr(primeiro), fpTamanhoMaximoNossoNum,
                        kBanese, "NossoNumero com dígito" + DoTitulo(ATitulo));
}

std::string TOrvoBancoBanese::CalcularCampoASBACE(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string conta = Copiar(rtl::Trim(InteiroComZeros(InteiroOuZero(cedente.Conta()), 8) + cedente.ContaDigito), 1,
                                   fpTamanhoConta);
  const std::string chave = rtl::Trim(cedente.Agencia()) + conta + MontarCampoNossoNumero(ATitulo) + "047";
  // The weights are laid from the left over exactly 23 digits: a base of another width gives
  // digits the bank does not accept.
  if (chave.size() != 23 || FiltrarDigitos(chave) != chave)
    throw EOrvoBoleto(std::string(kBanese) + ": chave ASBACE \"" + chave + "\"" + DoTitulo(ATitulo) +
                      " não tem 23 dígitos (agência de 2 dígitos, conta de 8 e seu dígito)");
  return chave + CalculaDigitosChaveASBACE(chave);
}

std::string TOrvoBancoBanese::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  fASBACE = CalcularCampoASBACE(ATitulo);
  return fASBACE;
}

std::string TOrvoBancoBanese::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "/" + InteiroComZeros(InteiroOuZero(rtl::Trim(cedente.Conta())), 8) + cedente.ContaDigito;
}

std::string TOrvoBancoBanese::CodigoLiquidacao_Descricao(int Codigo) {
  for (const TMotivoBanco& c : kCanaisBanese)
    if (c.codigo == Codigo) return c.texto;
  return {};
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TOrvoBancoBanese::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoFixo(27, conta_400(boleto.Cedente())),
       CampoBrancos(38, 9), CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, "047"), CampoTexto(80, 8, fpNome),
       CampoBrancos(88, 7), CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 294),
       CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoBanese::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kBanese, campo + titulo);
  };
  const auto centavos = [&](Currency valor, int largura, const std::string& campo) {
    return numero(EmCentavosPar(valor), largura, campo);
  };
  std::string agencia_emissao, especie;
  switch (cedente.ResponEmissao) {
    case tbCliEmite: case tbBancoNaoReemite: agencia_emissao = "00501"; especie = "01"; break;
    case tbBancoEmite: case tbBancoReemite: agencia_emissao = "00000"; especie = "21"; break;
    default:
      throw EOrvoBoleto(std::string(kBanese) + ": responsável pela emissão sem código no banco" + titulo);
  }
  const std::string pessoa = sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99";
  const std::string tipo_avalista = avalista.CNPJCPF.empty()        ? "0"
                                    : avalista.Pessoa == pFisica   ? "1"
                                    : avalista.Pessoa == pJuridica ? "2"
                                                                   : "9";
  const std::string nosso_numero = ATitulo.NossoNumero();
  const std::string ultimos8 = nosso_numero.size() > 8 ? nosso_numero.substr(nosso_numero.size() - 8) : nosso_numero;
  const TDateTime vencimento = ATitulo.Vencimento();
  std::string instrucoes;
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento))
    instrucoes = "P6" + numero(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(vencimento), 2, "DiasDeProtesto");
  else
    instrucoes = DigitosNoCampo(rtl::Trim(ATitulo.Instrucao1), 2, "Instrucao1") +
                 DigitosNoCampo(rtl::Trim(ATitulo.Instrucao2), 2, "Instrucao2");
  if (rtl::Utf8Length(instrucoes) != 4)
    throw EOrvoBoleto(std::string(kBanese) + ": instruções" + titulo + " (" + instrucoes + ") não cabem em 4 posições");
  const int64_t carteira = NumeroDoTextoNoCampo(ATitulo.Carteira(), kBanese, "Carteira");
  const TDateTime desconto = ATitulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? ATitulo.DataDesconto : 0;
  const rtl::TStringList& mensagem = ATitulo.Mensagem();

  const std::string linha = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, inscricao_cedente(cedente)),
       // the bank's layout fills the beneficiary's document with zeros on the right
       {4, 14, TLadoPreenchimento::Direita, U'0', AlfanumericoMaiusculo(cedente.CNPJCPF())},
       CampoFixo(18, conta_400(cedente)), CampoBrancos(29, 9), CampoTexto(38, 25, ATitulo.SeuNumero),
       {63, 10, TLadoPreenchimento::Direita, U'0', ultimos8 + CalcularDigitoVerificador(ATitulo)},
       CampoFixo(73, ATitulo.PercentualMulta > 0 ? "1" : "0"),
       CampoFixo(74, numero(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 9, "PercentualMulta")),
       CampoBrancos(83, 6), CampoFixo(89, "0000"), CampoFixo(93, tipo_avalista),
       CampoFixo(94, DocumentoCnab(avalista.CNPJCPF, 14)), CampoFixo(108, Copiar(std::to_string(carteira), 1, 1)),
       CampoFixo(109, CodigoRemessaOuRegistrar(kMovimentos400Banese, ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, DataCnab(vencimento, "ddmmyy")),
       CampoFixo(127, "000"), CampoFixo(130, centavos(ATitulo.ValorDocumento(), 10, "ValorDocumento")),
       CampoFixo(140, "047"), CampoFixo(143, agencia_emissao), CampoFixo(148, especie),
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")),
       CampoFixo(157, instrucoes), CampoFixo(161, ATitulo.ValorMoraJuros > 0 ? "0" : "9"),
       CampoFixo(162, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 12, "ValorMoraJuros")),
       CampoFixo(174, DataCnab(desconto, "ddmmyy")), CampoFixo(180, centavos(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, centavos(ATitulo.ValorIOF, 13, "ValorIOF")),
       CampoFixo(206, centavos(ATitulo.ValorAbatimento, 13, "ValorAbatimento")), CampoFixo(219, pessoa),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + sacado.Numero), CampoTexto(315, 12, sacado.Bairro),
       CampoFixo(327, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, kBanese, "CEP" + titulo)),
       CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 40, mensagem.Count() > 0 ? mensagem[0] : std::string()), CampoFixo(392, "000"),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400);
  ARemessa.Add(MaiusculasAscii(linha));
}

void TOrvoBancoBanese::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab({CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
                                  400));
}

void TOrvoBancoBanese::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string conta = rtl::Trim(Copiar(header, 27, 11));
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(primeira, 1, 400);
  const bool pessoa_fisica = InteiroRetorno(primeira, 2, 2, -1) == 1;
  const std::string inscricao = pessoa_fisica ? Copiar(primeira, 7, 11) : Copiar(primeira, 4, 14);

  if (!boleto.LeCedenteRetorno) {
    if (inscricao != AlfanumericoMaiusculo(cedente.CNPJCPF())) throw EOrvoBoleto("CNPJ\\CPF do arquivo inválido");
    // The account comes zero-filled to eleven digits: its significant digits must end the
    // beneficiary's.
    const auto significativos = [](const std::string& texto) {
      const std::string digitos = FiltrarDigitos(texto);
      const std::size_t primeiro = digitos.find_first_not_of('0');
      return primeiro == std::string::npos ? std::string() : digitos.substr(primeiro);
    };
    const std::string do_arquivo = significativos(conta);
    const std::string do_cedente = significativos(cedente.Conta());
    if (do_arquivo.empty() || FiltrarDigitos(conta) != conta || do_cedente.size() < do_arquivo.size() ||
        do_cedente.compare(do_cedente.size() - do_arquivo.size(), do_arquivo.size(), do_arquivo) != 0)
      throw EOrvoBoleto("Agencia\\Conta do arquivo inválido");
  }
  cedente.Nome = nome;
  CNPJCPFRetorno(cedente, primeira, inscricao);
  cedente.SetConta(conta);
  cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 109));
    for (int pos = 378; pos <= 384; pos += 2) {
      const int codigo = CodigoRetorno(linha, pos, 2);
      // every group with its text (empty for "00"), so codes and texts stay paired
      t.MotivoRejeicaoComando().Add(InteiroComZeros(codigo, 2));
      t.DescricaoMotivoRejeicaoComando().Add(codigo == 0 ? std::string()
                                                         : CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, codigo));
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    // A species code that is no number names no species: the file is refused at its place.
    CodigoRetorno(linha, 174, 2);
    t.EspecieDoc = EspecieRetorno400BaneseBanestes(Copiar(linha, 174, 2));
    if (const TDateTime data = DataRetorno(linha, 147, 6); data > 0) t.SetVencimento(data);
    t.SetValorDocumento(ValorRetorno(linha, 156, 10));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 8)));
    t.SetCarteira(Copiar(linha, 108, 1));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    if (t.DataOcorrencia > 0) {
      t.DataCredito = t.DataOcorrencia;
      t.DataBaixa = t.DataOcorrencia;
    }
    t.CodigoLiquidacao = Copiar(linha, 83, 2);
  }
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TOrvoBancoBanese::GerarRegistroHeader240(int NumeroRemessa) {
  fValorTotalDocs = 0;
  fQtRegLote = 0;
  fRegLote = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "2" : "1";
  const std::string convenio = DigitosNoCampo(rtl::Trim(cedente.Convenio), 20, kBanese, "Convenio");
  const std::string agencia = DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 5, kBanese, "Agencia");
  const std::string conta = DigitosNoCampo(cedente.Conta(), 12, kBanese, "Conta");
  const std::string agencia_digito = foundation::PreencherComZeros(cedente.AgenciaDigito, 1);
  const std::string conta_digito = foundation::PreencherComZeros(cedente.ContaDigito, 1);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "04700000"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(33, convenio), CampoFixo(53, agencia),
       CampoTexto(58, 1, agencia_digito), CampoFixo(59, conta), CampoTexto(71, 1, conta_digito), CampoBrancos(72, 1),
       CampoTexto(73, 30, cedente.Nome), CampoTexto(103, 30, "BANESE"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, kBanese, "NumeroRemessa")), CampoFixo(164, "101"),
       CampoFixo(167, "00000"), CampoBrancos(172, 20),
       {192, 20, TLadoPreenchimento::Esquerda, U' ', boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"},
       CampoBrancos(212, 29)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "04700011R01"), CampoBrancos(12, 2), CampoFixo(14, "060"), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)), CampoFixo(34, convenio),
       CampoFixo(54, agencia), CampoTexto(59, 1, agencia_digito), CampoFixo(60, conta), CampoTexto(72, 1, conta_digito),
       CampoBrancos(73, 1), {74, 30, TLadoPreenchimento::Esquerda, U' ', cedente.Nome}, CampoBrancos(104, 80),
       CampoFixo(184, NumeroNoCampo(NumeroRemessa, 8, kBanese, "NumeroRemessa")),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, "00000000"), CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoBanese::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kBanese, campo + titulo);
  };
  const auto centavos = [&](Currency valor, const std::string& campo) {
    return numero(EmCentavosPar(valor), 15, campo);
  };
  const int registro = fRegLote + 1;
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  // Each segment has its own number in the lot (FEBRABAN's sequence of the record in the lot, 9-13,
  // from 1 in each lot), after the segments of the titles before it.
  const auto inicio = [&](const char* segmento, int n) {
    return std::vector<TCampoCnab>{CampoFixo(1, "04700013"), CampoFixo(9, numero(fQtRegLote + n, 5, "registros do lote")),
                                   CampoFixo(14, segmento), CampoBrancos(15, 1), CampoFixo(16, movimento)};
  };
  const std::string agencia = DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 5, kBanese, "Agencia");
  const std::string nosso_numero = FiltrarDigitos(ATitulo.NossoNumero());
  const TDateTime vencimento = ATitulo.Vencimento();
  std::string codigo_juros = ATitulo.CodigoMora().empty() ? "3" : Copiar(ATitulo.CodigoMora(), 1, 1);
  if (ATitulo.ValorMoraJuros > 0 && ATitulo.CodigoMora().empty()) codigo_juros = "1";
  const bool desconto = ATitulo.ValorDesconto > Currency();
  const bool protesto = ATitulo.DataProtesto() > 0 && ATitulo.DiasDeProtesto() >= 1;
  const bool baixa = ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento);
  const bool baixar = ATitulo.DataProtesto() <= 0 || DiaCivil(ATitulo.DataProtesto()) <= DiaCivil(vencimento) || baixa;

  std::vector<TCampoCnab> p = inicio("P", 1);
  p.insert(p.end(),
           {CampoFixo(18, agencia), CampoTexto(23, 1, foundation::PreencherComZeros(cedente.AgenciaDigito, 1)),
            CampoFixo(24, DigitosNoCampo(cedente.Conta(), 12, kBanese, "Conta")),
            CampoTexto(36, 1, foundation::PreencherComZeros(cedente.ContaDigito, 1)), CampoBrancos(37, 1),
            CampoNumero(38, 20, nosso_numero.size() > 2 ? nosso_numero.substr(2) : std::string(), "NossoNumero"),
            CampoFixo(58, "11122"), CampoTexto(63, 15, ATitulo.NumeroDocumento),
            CampoFixo(78, DataCnab(vencimento, "ddmmyyyy")), CampoFixo(86, centavos(ATitulo.ValorDocumento(), "ValorDocumento")),
            CampoFixo(101, "00000"), CampoBrancos(106, 1), CampoFixo(107, DefineEspecieDoc(ATitulo)),
            CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(110, DataCnab(ATitulo.DataDocumento, "ddmmyyyy")),
            CampoFixo(118, codigo_juros),
            CampoFixo(119, ATitulo.ValorMoraJuros > 0 ? DataCnab(ATitulo.DataMoraJuros, "ddmmyyyy") : "00000000"),
            CampoFixo(127, numero(ATitulo.ValorMoraJuros > 0 ? CentesimosArredondados(ATitulo.ValorMoraJuros) : 0, 15,
                                  "ValorMoraJuros")),
            CampoFixo(142, desconto ? "1" : "0"),
            // a discount without its date writes zeros, never the date of day zero
            CampoFixo(143, desconto ? DataCnab(ATitulo.DataDesconto, "ddmmyyyy") : "00000000"),
            CampoFixo(151, centavos(desconto ? ATitulo.ValorDesconto : Currency(), "ValorDesconto")),
            CampoFixo(166, centavos(ATitulo.ValorIOF, "ValorIOF")),
            CampoFixo(181, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")),
            CampoNumero(196, 25, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero, "SeuNumero"),
            CampoFixo(221, protesto ? "1" : "3"), CampoFixo(222, protesto ? numero(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto") : "00"),
            CampoFixo(224, baixar ? "1" : "2"),
            CampoFixo(225, baixa ? numero(DiaCivil(ATitulo.DataBaixa) - DiaCivil(vencimento), 3, "DataBaixa") : "060"),
            CampoFixo(228, "09"), CampoFixo(230, "0000000000"), CampoFixo(240, "1")});

  const std::string tipo_avalista = avalista.NomeAvalista.empty() ? "0" : avalista.Pessoa == pJuridica ? "2" : "1";
  const auto direita = [](int posicao, int largura, const std::string& texto) {
    return TCampoCnab{posicao, largura, TLadoPreenchimento::Esquerda, U' ', texto};
  };
  std::vector<TCampoCnab> q = inicio("Q", 2);
  q.insert(q.end(),
           {CampoFixo(18, sacado.Pessoa == pJuridica ? "2" : "1"), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
            direita(34, 40, sacado.NomeSacado),
            direita(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
            direita(114, 15, sacado.Bairro), CampoFixo(129, DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, kBanese, "CEP" + titulo)),
            direita(137, 15, sacado.Cidade), direita(152, 2, sacado.UF), CampoFixo(154, tipo_avalista),
            CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)), direita(170, 40, avalista.NomeAvalista),
            CampoFixo(210, "000"), CampoFixo(213, std::string(20, '0')), CampoBrancos(233, 8)});

  const bool multa = ATitulo.PercentualMulta > 0;
  std::vector<TCampoCnab> r = inicio("R", 3);
  r.insert(r.end(), {CampoFixo(18, std::string(48, '0')), CampoFixo(66, !multa ? "0" : ATitulo.MultaValorFixo ? "1" : "2"),
                     CampoFixo(67, DefineDataInicioMulta(ATitulo)),
                     CampoFixo(75, numero(multa ? CentesimosArredondados(ATitulo.PercentualMulta) : 0, 15, "PercentualMulta")),
                     CampoBrancos(90, 110), CampoFixo(200, std::string(8, '0')), CampoFixo(208, "000"), CampoFixo(211, "00000"),
                     CampoFixo(216, "0"), CampoFixo(217, std::string(12, '0')), CampoBrancos(229, 2), CampoFixo(231, "0"),
                     CampoBrancos(232, 9)});
  const std::string texto =
      MontarRegistroCnab(p, 240) + "\r\n" + MontarRegistroCnab(q, 240) + "\r\n" + MontarRegistroCnab(r, 240);
  // Every segment was built: only now do the counters move.
  fRegLote = registro;
  fQtRegLote += 3;
  fValorTotalDocs += ATitulo.ValorDocumento().ToDouble();
  return texto;
}

std::string TOrvoBancoBanese::GerarRegistroTrailler240(rtl::TStringList&) {
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "04700015"), CampoBrancos(9, 9), CampoFixo(18, NumeroNoCampo(fQtRegLote + 2, 6, kBanese, "registros")),
       CampoFixo(24, NumeroNoCampo(fRegLote, 6, kBanese, "títulos")),
       CampoFixo(30, NumeroNoCampo(CentesimosArredondados(fValorTotalDocs), 17, kBanese, "valor dos títulos")),
       CampoFixo(47, std::string(69, '0')), CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "04799999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(fQtRegLote + 4, 6, kBanese, "registros")), CampoFixo(30, "000000"),
       CampoBrancos(36, 205)},
      240);
  fValorTotalDocs = 0;
  fQtRegLote = 0;
  fRegLote = 0;
  return lote + "\r\n" + arquivo;
}

void TOrvoBancoBanese::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 1, "047");
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  const std::string& lote = ARetorno[1];
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 53, 5));
  const std::string conta = rtl::Trim(Copiar(header, 59, 5));
  const std::string conta_digito = Copiar(header, 64, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  if (const TDateTime data = DataRetorno(lote, 192, 8); data > 0) boleto.DataArquivo = data;
  if (const TDateTime data = DataRetorno(lote, 200, 8); data > 0) boleto.DataCreditoLanc = data;
  const std::string documento = rtl::Trim(Copiar(lote, 19, 15));
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica
                                    ? (documento.size() > 14 ? documento.substr(documento.size() - 14) : documento)
                                    : rtl::Trim(Copiar(lote, 23, 11));
  ValidarDadosRetorno(agencia, conta + conta_digito, inscricao, true);
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, lote, inscricao);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
    cedente.CodigoCedente = conta + conta_digito;
    cedente.TipoInscricao = InteiroRetorno(lote, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento != "T" && segmento != "U" && segmento != "W") continue;
    ExigirLarguraLinha(linha, i, 240);
    if (segmento == "T") {
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      const int codigo = OcorrenciaRetorno(linha, 16);
      t.SeuNumero = rtl::Trim(Copiar(linha, 106, 25));
      t.NumeroDocumento = Copiar(linha, 59, 11);
      t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(codigo);
      t.Sacado().NomeSacado = Copiar(linha, 149, 40);
      if (const TDateTime data = DataRetorno(linha, 74, 8); data > 0) t.SetVencimento(data);
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      // the field is zero-filled to 15: its significant digits are the nosso número
      const std::string nosso_numero = DigitosRetorno(linha, 42, 15, "nosso número");
      const std::size_t primeiro = nosso_numero.find_first_not_of('0');
      t.SetNossoNumero(
          NossoNumeroRetorno(linha, primeiro == std::string::npos ? std::string() : nosso_numero.substr(primeiro)));
      t.SetCarteira(Copiar(linha, 40, 2));
      if (codigo == 6 || codigo == 9 || codigo == 17) {
        t.CodigoLiquidacao = Copiar(linha, 214, 2);
        t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(CodigoRetorno(linha, 214, 2));
        const int forma = CodigoRetorno(linha, 216, 2);
        t.Liquidacao().FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
      } else if (codigo == 2 || codigo == 3 || codigo == 26 || codigo == 30) {
        if (const int motivo = CodigoRetorno(linha, 214, 2); motivo != 0) {
          t.MotivoRejeicaoComando().Add(std::to_string(motivo));
          t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
        }
      }
      const int banco = InteiroRetorno(linha, 97, 3, -1);
      t.Liquidacao().Banco = banco == 0 ? 104 : banco;
      t.Liquidacao().Agencia = Copiar(linha, 100, 5);
      t.Liquidacao().Origem.clear();
      if (rtl::Trim(t.SeuNumero).find_first_not_of('0') == std::string::npos) {
        t.SeuNumero = t.NossoNumero();
        t.NumeroDocumento = t.NossoNumero();
      }
      continue;
    }
    if (!titulo) continue;
    TOrvoTitulo& t = *titulo;
    if (segmento == "U") {
      if (const TDateTime data = DataRetorno(linha, 138, 8); data > 0) t.DataOcorrencia = data;
      if (const TDateTime data = DataRetorno(linha, 146, 8); data > 0) t.DataCredito = data;
      t.ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      t.ValorDesconto = ValorRetorno(linha, 33, 15);
      t.ValorAbatimento = ValorRetorno(linha, 48, 15);
      t.ValorIOF = ValorRetorno(linha, 63, 15);
      t.ValorPago = ValorRetorno(linha, 78, 15);
      t.ValorRecebido = ValorRetorno(linha, 93, 15);
      t.ValorOutrasDespesas = ValorRetorno(linha, 108, 15);
      t.ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
    } else {
      // segment W: a reason under the W line's own occurrence
      const int motivo = CodigoRetorno(linha, 29, 2);
      t.MotivoRejeicaoComando().Add(Copiar(linha, 29, 2));
      t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(OcorrenciaRetorno(linha, 16)), motivo));
    }
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoBanese::CodOcorrenciaToTipo(int CodOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? TipoDoCodigoOcorrencia(kOcorrencias240BaneseBanestes, kOcorrenciasBaneseBanestes, CodOcorrencia)
                                        : TipoDoCodigoOcorrencia(kOcorrenciasBaneseBanestes, kOcorrenciasBaneseBanestes, CodOcorrencia);
}

std::string TOrvoBancoBanese::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return Boleto().LayoutRemessa == c240 ? CodigoDoTipoOcorrencia(kOcorrencias240BaneseBanestes, kOcorrenciasBaneseBanestes, TipoOcorrencia)
                                        : CodigoDoTipoOcorrencia(kOcorrenciasBaneseBanestes, kOcorrenciasBaneseBanestes, TipoOcorrencia);
}

std::string TOrvoBancoBanese::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const int codigo = InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia));
  return Boleto().LayoutRemessa == c240 ? DescricaoDoCodigoOcorrencia(kOcorrencias240BaneseBanestes, kOcorrenciasBaneseBanestes, codigo)
                                        : DescricaoDoCodigoOcorrencia(kOcorrenciasBaneseBanestes, kOcorrenciasBaneseBanestes, codigo);
}

std::string TOrvoBancoBanese::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  // One set of groups for both layouts.
  const TGrupoMotivosBanco* grupo = GrupoDeMotivos(kMotivosBanese, c400, TipoOcorrencia);
  if (!grupo) return {};
  if (const char* texto = TextoDoMotivo(*grupo, CodMotivo)) return texto;
  // a longer code keeps its first two digits
  const std::string codigo = CodMotivo >= 0 && CodMotivo < 10 ? "0" + std::to_string(CodMotivo) : std::to_string(CodMotivo);
  return codigo.substr(0, 2) + " - Outros Motivos";
}

}  // namespace orvo::boleto
