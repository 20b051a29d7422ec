// boleto/bancos/banco_credisan.cpp — Credisan: nosso número and its digit, barcode, remittance
// file name, CNAB 400 remittance and return, and the bank's occurrence tables.
#include "boleto/bancos/banco_credisan.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_credisan.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_credisan;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

constexpr const char* kNaoPermitidoCredisan = "Não permitido para o layout deste banco.";

// The species codes, compared exactly as stored (letter case and blanks count); "00" otherwise.
constexpr std::pair<std::string_view, std::string_view> kEspeciesCredisan[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DR", "06"}, {"LC", "08"},
    {"WR", "09"}, {"CQ", "10"}, {"DS", "12"}, {"ND", "13"}, {"TM", "14"}, {"TS", "15"},
    {"FT", "18"}, {"AS", "20"}, {"ME", "21"}, {"PC", "22"}, {"OT", "99"}};

std::string especie_credisan(const std::string& especie) {
  for (const auto& [sigla, codigo] : kEspeciesCredisan)
    if (especie == sigla) return std::string(codigo);
  return "00";
}

std::string ddmmyy_credisan(TDateTime data) { return DataCnab(data, "ddmmyy"); }

// The first character of a text, or the fallback when it is empty.
std::string primeiro_ou(const std::string& texto, const char* padrao) {
  return texto.empty() ? std::string(padrao) : rtl::Utf8Copy(texto, 1, 1);
}

}  // namespace

TOrvoBancoCredisan::TOrvoBancoCredisan(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoCredisan).Valores);
  fpCodigosMoraAceitos = "2";
}

std::string TOrvoBancoCredisan::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorInicial = 9;
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->Documento = CompletarAEsquerda(ATitulo.NossoNumero(), 7, U'0');
  fpModulo->Calcular();
  const int resto = fpModulo->ModuloFinal();
  return resto == 10 ? std::string("X") : std::to_string(resto);
}

std::string TOrvoBancoCredisan::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  // Each part zero-filled to its width and never cut: a part too wide makes a free field the
  // barcode refuses, instead of a slip of another carteira, agency or account.
  const std::string titulo = DoTitulo(ATitulo);
  const auto parte = [&](const std::string& texto, int largura, const std::string& campo) {
    return DigitosNoCampo(rtl::Trim(texto), largura, fpNome, campo + titulo);
  };
  return parte(ATitulo.Carteira(), 1, "Carteira") + parte(cedente.Agencia(), 4, "Agencia") +
         parte(cedente.Modalidade, 2, "Modalidade") + parte(cedente.Conta(), 7, "Conta") +
         parte(ATitulo.NossoNumero(), 8, "NossoNumero") + NumeroNoCampo(ATitulo.Parcela, 3, fpNome, "Parcela" + titulo);
}

std::string TOrvoBancoCredisan::MontarCampoCarteira(TOrvoTitulo& ATitulo) {
  return CompletarAEsquerda(ATitulo.Carteira(), 2, U'0');
}

std::string TOrvoBancoCredisan::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return MontarCampoCarteira(ATitulo) + " / " + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoCredisan::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  int64_t conta = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(cedente.Conta()), conta)) conta = 0;
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + std::to_string(conta) + "-" + cedente.ContaDigito;
}

// ---- code tables ---------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoCredisan::CodOcorrenciaToTipo(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasCredisan, CodOcorrencia);
  return linha ? linha->valor : toTipoOcorrenciaNenhum;
}

std::string TOrvoBancoCredisan::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return kOcorrenciasCredisan.Codigo(TipoOcorrencia);
}

std::string TOrvoBancoCredisan::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return foundation::TextoNativo(kOcorrenciasCredisan.Descricao(TipoOcorrencia));
}

TOrvoTipoOcorrencia TOrvoBancoCredisan::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentosCredisan, CodOcorrencia);
}

// ---- remittance file name ------------------------------------------------------------------------

std::string TOrvoBancoCredisan::CalcularNomeArquivoRemessa() {
  TOrvoBoleto& boleto = Boleto();
  const std::string pasta = foundation::PastaComBarra(boleto.DirArqRemessa);
  if (!boleto.NomeArqRemessa.empty()) return pasta + foundation::NomeArquivoSeguro(boleto.NomeArqRemessa);
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime hoje = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string base = pasta +
                           foundation::NomeArquivoSeguro(CompletarAEsquerda(cedente.Conta(), 9, U'0') +
                                                         CompletarAEsquerda(cedente.ContaDigito, 1, U'0')) +
                           rtl::FormatDateTime("ddmmyyyy", hoje);
  std::error_code erro;
  if (!std::filesystem::exists(base + ".REM", erro)) return base + ".REM";
  const int digitos = FDigitosSequencialArquivoRemessa > 0 && FDigitosSequencialArquivoRemessa < 9
                          ? FDigitosSequencialArquivoRemessa
                          : 2;
  int64_t ultimo = 1;
  for (int i = 0; i < digitos; ++i) ultimo *= 10;
  --ultimo;
  for (int64_t contador = 1; contador <= ultimo; ++contador) {
    const std::string nome = base + InteiroComZeros(contador, digitos) + ".REM";
    if (!std::filesystem::exists(nome, erro)) return nome;
  }
  // Every counter of the day is taken: a new file must not replace one of them.
  throw EOrvoBoleto("Não há nome livre para o arquivo de remessa: de " + base + ".REM a " + base +
                    InteiroComZeros(ultimo, digitos) + ".REM já existem.");
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string TOrvoBancoCredisan::GerarRegistroHeader240(int) { throw EOrvoBoleto(kNaoPermitidoCredisan); }

void TOrvoBancoCredisan::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string agencia = cedente.Agencia();
  const std::size_t n = rtl::Utf8Length(agencia);
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01COBRANÇA"), CampoBrancos(20, 7),
       CampoNumero(27, 4, n > 4 ? rtl::Utf8Copy(agencia, static_cast<int>(n) - 3, 4) : agencia, "Agencia"),
       CampoFixo(31, primeiro_ou(cedente.AgenciaDigito, "0")),
       CampoFixo(32, DigitosNoCampo(cedente.Conta(), 8, fpNome, "Conta")),
       CampoFixo(40, primeiro_ou(cedente.ContaDigito, "0")),
       CampoFixo(41, DigitosNoCampo(rtl::Trim(cedente.Convenio), 6, fpNome, "Convenio")), CampoTexto(47, 30, fpNome),
       CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, fpNome),
       CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)),
       CampoFixo(101, NumeroNoCampo(NumeroRemessa, 7, fpNome, "NumeroRemessa")), CampoBrancos(108, 287),
       CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoCredisan::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  if (ATitulo.CodigoMoraJuros != cjTaxaMensal && ATitulo.CodigoMoraJuros != cjIsento)
    throw EOrvoBoleto("Permitido somente Taxa Juros Mensal");
  if (ATitulo.CodigoMulta != cmPercentual && ATitulo.CodigoMulta != cmIsento)
    throw EOrvoBoleto("Permitido somente Taxa (Percentual) Multa Mensal");
  if (ATitulo.MultaValorFixo) throw EOrvoBoleto("Permitido somente Taxa Multa Mensal");

  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  const auto digitos = [&](const std::string& texto, int largura, const std::string& campo) {
    return DigitosNoCampo(texto, largura, fpNome, campo + titulo);
  };
  const auto um_caractere = [&](const std::string& texto, const std::string& campo) {
    if (rtl::Utf8Length(texto) > 1)
      throw EOrvoBoleto(fpNome + ": " + campo + " (" + texto + ") não cabe em 1 posição" + titulo);
    return texto.empty() ? std::string(" ") : texto;
  };

  const bool cliente_emite = cedente.ResponEmissao == tbCliEmite;
  const std::string nosso_numero =
      cliente_emite ? digitos(ATitulo.NossoNumero(), 11, "NossoNumero") : std::string(11, '0');
  const std::string digito = cliente_emite ? CalcularDigitoVerificador(ATitulo) : std::string(" ");
  const std::string carteira_emissao = cliente_emite ? "109" : "112";

  // Rates are written in ten-thousandths of a percent: 1.23456 is 12346, halves to the even one.
  const auto taxa = [&](double valor, const std::string& campo) {
    return numero(CentesimosArredondados(valor * 100), 6, campo);
  };
  const TDateTime desconto = ATitulo.DataDesconto;
  const bool com_desconto =
      ATitulo.ValorDesconto > rtl::Currency(0) && DiaCivil(desconto) > DiaCivil(rtl::EncodeDate(2000, 1, 1));

  std::string texto_livre;
  if (ATitulo.Mensagem().Count() > 0 && !ATitulo.Mensagem().Text().empty()) {
    texto_livre = ATitulo.Mensagem()[0];
  } else if (!avalista.CNPJCPF.empty()) {
    texto_livre = avalista.Pessoa == pJuridica
                      ? rtl::Utf8Copy(avalista.NomeAvalista, 1, 21) + " CNPJ" + avalista.CNPJCPF
                      : rtl::Utf8Copy(avalista.NomeAvalista, 1, 25) + " CPF" + avalista.CNPJCPF;
  }
  const int dias = ATitulo.DiasDeNegativacao() > 0 ? ATitulo.DiasDeNegativacao() : ATitulo.DiasDeProtesto();
  // The CEP's digits, blanks on the left of a short one; a hyphen would push its last digit out.
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(fpNome + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);
  const std::string endereco = rtl::Trim(sacado.Logradouro) + ", " + rtl::Trim(sacado.Numero) + ", " +
                               rtl::Trim(sacado.Complemento);

  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(18, digitos(cedente.Agencia(), 4, "Agencia")),
       CampoFixo(22, um_caractere(cedente.AgenciaDigito, "AgenciaDigito")),
       CampoFixo(23, digitos(cedente.Conta(), 8, "Conta")),
       CampoFixo(31, um_caractere(cedente.ContaDigito, "ContaDigito")),
       CampoFixo(32, digitos(rtl::Trim(cedente.Convenio), 6, "Convenio")), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, nosso_numero), CampoFixo(74, digito), CampoFixo(75, numero(ATitulo.Parcela, 2, "Parcela")),
       CampoFixo(77, "00"), CampoBrancos(79, 3), CampoFixo(82, avalista.CNPJCPF.empty() ? " " : "A"),
       CampoFixo(83, carteira_emissao), CampoFixo(86, "000" "0" "00000" "0" "000000"), CampoBrancos(102, 5),
       CampoFixo(107, digitos(ATitulo.Carteira(), 2, "Carteira")),
       CampoFixo(109, CodigoRemessaOuRegistrar(kMovimentosCredisan, ATitulo.OcorrenciaOriginal().Tipo)),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_credisan(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoFixo(143, digitos(cedente.Agencia(), 4, "Agencia")),
       CampoFixo(147, "0"), CampoFixo(148, especie_credisan(ATitulo.EspecieDoc)),
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, ddmmyy_credisan(ATitulo.DataDocumento)),
       CampoFixo(157, digitos(rtl::Trim(ATitulo.Instrucao1), 2, "Instrucao1")),
       CampoFixo(159, digitos(rtl::Trim(ATitulo.Instrucao2), 2, "Instrucao2")),
       CampoFixo(161, taxa(ATitulo.ValorMoraJuros, "ValorMoraJuros")),
       CampoFixo(167, taxa(ATitulo.PercentualMulta, "PercentualMulta")), CampoBrancos(173, 1),
       CampoFixo(174, com_desconto ? ddmmyy_credisan(desconto) : std::string("000000")),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "00"),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 37, endereco), CampoTexto(312, 15, rtl::Trim(sacado.Bairro)),
       TCampoCnab{327, 8, TLadoPreenchimento::Esquerda, U' ', cep}, CampoTexto(335, 15, rtl::Trim(sacado.Cidade)),
       CampoTexto(350, 2, sacado.UF), CampoTexto(352, 40, texto_livre), CampoFixo(392, numero(dias, 2, ATitulo.DiasDeNegativacao() > 0 ? "DiasDeNegativacao" : "DiasDeProtesto")),
       CampoBrancos(394, 1), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoCredisan::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoCredisan::LerRetorno240(rtl::TStringList&) { throw EOrvoBoleto(kNaoPermitidoCredisan); }

void TOrvoBancoCredisan::LerRetorno400(rtl::TStringList& ARetorno) {
  // The file's nosso número is wider than the slip's: the width read must not outlive this
  // reading, also when the file is refused.
  const int maximo = fpTamanhoMaximoNossoNum;
  rtl::ScopeExit restaurar([this, maximo]() noexcept { fpTamanhoMaximoNossoNum = maximo; });
  fpTamanhoMaximoNossoNum = 11;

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
  const std::string convenio = Copiar(header, 41, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  ValidarDadosRetorno(agencia, conta);
  if (boleto.LeCedenteRetorno) {
    TOrvoCedente& cedente = boleto.Cedente();
    cedente.Nome = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agencia_digito;
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
    cedente.Convenio = convenio;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo = Copiar(linha, 1, 1);
    if (tipo != "1" && tipo != "7") continue;
    ExigirLarguraLinha(linha, i, 400);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 5 || ocorrencia == 6 || ocorrencia == 7 || ocorrencia == 8 || ocorrencia == 15 ||
        ocorrencia == 46) {
      t.CodigoLiquidacao = Copiar(linha, 109, 2);
      t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal().Tipo);
    }
    if ((ocorrencia >= 2 && ocorrencia <= 10) || ocorrencia == 85 || ocorrencia == 86) {
      t.MotivoRejeicaoComando().Add(Copiar(linha, 81, 2));
      t.DescricaoMotivoRejeicaoComando().Add(
          CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, CodigoRetorno(linha, 81, 2)));
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.SetCarteira(Copiar(linha, 107, 2));
    if (boleto.LerNossoNumeroCompleto) {
      fpTamanhoMaximoNossoNum = 10;
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 10)));
    } else {
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 11)));
    }
    if (InteiroRetorno(linha, 176, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 176, 6);
  }
}

}  // namespace orvo::boleto
