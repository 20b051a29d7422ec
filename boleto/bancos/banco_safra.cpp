// boleto/bancos/banco_safra.cpp — Banco Safra: nosso número, barcode, CNAB 400 and CNAB 240
// remittances and returns, occurrence and reason tables.
#include "boleto/bancos/banco_safra.h"

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_safra.h"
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

using namespace textos::banco_safra;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::FiltrarLetrasEDigitos;
using foundation::InteiroComZeros;

constexpr std::string_view kSafra = "Banco Safra";

std::string ddmmyy_safra(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }
std::string ddmmyy_ou_zeros_safra(TDateTime data) { return data > 0 ? ddmmyy_safra(data) : std::string("000000"); }
std::string ddmmyyyy_ou_zeros_safra(TDateTime data) {
  return data > 0 ? rtl::FormatDateTime("ddmmyyyy", data) : std::string("00000000");
}

// The last five characters of the agency, zero-filled.
std::string agencia_safra(const TOrvoCedente& cedente) {
  const std::string agencia = cedente.Agencia();
  return CompletarAEsquerda(agencia.size() > 5 ? agencia.substr(agencia.size() - 5) : agencia, 5, U'0');
}

// The last nine characters of the nosso número, zero-filled.
std::string nosso_numero_safra(TOrvoTitulo& ATitulo) {
  const std::string nn = ATitulo.NossoNumero();
  return CompletarAEsquerda(nn.size() > 9 ? nn.substr(nn.size() - 9) : nn, 9, U'0');
}

std::string conta_safra(const TOrvoCedente& cedente, int largura) {
  return DigitosNoCampo(rtl::Trim(cedente.Conta()), largura, kSafra, "Conta");
}

std::string pessoa_240(TOrvoPessoa pessoa, const std::string& onde) {
  switch (pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    case pOutras: return "9";
    default: throw EOrvoBoleto(std::string(kSafra) + ": tipo de pessoa sem código no banco" + onde);
  }
}

}  // namespace

TOrvoBancoSafra::TOrvoBancoSafra(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoSafra).Valores);
  fpLayoutVersaoArquivo = 87;
  fpLayoutVersaoLote = 45;
}

// Modulo 11 with weights 2 to 9; remainder 0 gives "1" and remainder 1 gives "0".
std::string TOrvoBancoSafra::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorInicial = 2;
  fpModulo->MultiplicadorFinal = 9;
  fpModulo->Documento = ATitulo.NossoNumero();
  fpModulo->Calcular();
  const int resto = fpModulo->ModuloFinal();
  return resto == 0 ? std::string("1") : resto == 1 ? std::string("0") : std::to_string(11 - resto);
}

// "7", agency (5), account (8) and its digit, nosso número (9) and "2".
std::string TOrvoBancoSafra::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return "7" + agencia_safra(cedente) + conta_safra(cedente, 8) +
         DigitosNoCampo(cedente.ContaDigito, 1, kSafra, "ContaDigito") + nosso_numero_safra(ATitulo) + "2";
}

std::string TOrvoBancoSafra::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) { return nosso_numero_safra(ATitulo); }

std::string TOrvoBancoSafra::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return agencia_safra(cedente) + " / " + CompletarAEsquerda(cedente.Conta(), 8, U'0') +
         CompletarAEsquerda(cedente.ContaDigito, 1, U'0');
}

// ---- CNAB 400 ----------------------------------------------------------------------------------

void TOrvoBancoSafra::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  fQuantidadeTitulos = 0;
  fTotalTitulos = Currency();
  FNumeroRemessa = NumeroRemessa;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoFixo(27, agencia_safra(cedente)),
       CampoFixo(32, conta_safra(cedente, 8)), CampoFixo(40, DigitosNoCampo(cedente.ContaDigito, 1, kSafra, "ContaDigito")),
       CampoBrancos(41, 6), CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "422"), CampoTexto(80, 15, "BANCO SAFRA"),
       CampoFixo(95, ddmmyy_safra(data)), CampoBrancos(101, 291),
       CampoFixo(392, NumeroNoCampo(NumeroRemessa, 3, kSafra, "NumeroRemessa")), CampoFixo(395, "000001")},
      400)));
}

void TOrvoBancoSafra::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kSafra, campo + titulo);
  };
  const auto instrucao = [&](const std::string& texto, const std::string& campo) {
    return DigitosNoCampo(rtl::Trim(texto), 2, kSafra, campo + titulo);
  };

  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string especie_doc = rtl::Trim(ATitulo.EspecieDoc);
  std::string especie = especie_doc;
  if (especie_doc == "DM") especie = "01";
  else if (especie_doc == "NP") especie = "02";
  else if (especie_doc == "NS") especie = "03";
  else if (especie_doc == "RC") especie = "05";
  else if (especie_doc == "DS") especie = "09";

  const int instrucao3 = InteiroOuZero(ATitulo.Instrucao3);
  // A fine goes where the rebate would, for an entry whose instructions ask for it (code 16).
  const bool multa = movimento == "01" && ATitulo.PercentualMulta > 0 &&
                     (ATitulo.Instrucao1.substr(0, 2) == "16" || ATitulo.Instrucao2.substr(0, 2) == "16");
  const std::string bloco_multa =
      multa ? ddmmyy_ou_zeros_safra(ATitulo.DataMulta) +
                  numero(CentesimosArredondados(ATitulo.PercentualMulta), 4, "PercentualMulta") + "000"
            : numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento");
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  const int64_t baixa = DiaCivil(ATitulo.DataBaixa);
  std::string tipo_desconto = "0";
  switch (ATitulo.TipoDesconto) {
    case tdValorFixoAteDataInformada: tipo_desconto = "1"; break;
    case tdPercentualAteDataInformada: tipo_desconto = "2"; break;
    case tdValorAntecipacaoDiaCorrido: tipo_desconto = "3"; break;
    case tdPercentualSobreValorNominalDiaCorrido: tipo_desconto = "5"; break;
    default: break;
  }

  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoFixo(18, agencia_safra(cedente)),
       CampoFixo(23, conta_safra(cedente, 8)), CampoFixo(31, DigitosNoCampo(cedente.ContaDigito, 1, kSafra, "ContaDigito")),
       CampoBrancos(32, 6), CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, nosso_numero_safra(ATitulo)),
       CampoBrancos(72, 14),
       CampoFixo(86, ATitulo.DataMoraJuros > 0 ? ddmmyy_safra(ATitulo.DataMoraJuros) : std::string(6, ' ')),
       CampoBrancos(92, 10), CampoFixo(102, "000"), CampoBrancos(105, 1),
       CampoFixo(106, numero(instrucao3, 2, "Instrucao3")), CampoTexto(108, 1, ATitulo.Carteira()),
       CampoFixo(109, movimento), CampoTexto(111, 10, ATitulo.NumeroDocumento),
       CampoFixo(121, ddmmyy_safra(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, "42200000"), {148, 2, TLadoPreenchimento::Esquerda, U' ', especie},
       CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"), CampoFixo(151, ddmmyy_safra(ATitulo.DataDocumento)),
       CampoFixo(157, instrucao(ATitulo.Instrucao1, "Instrucao1")),
       CampoFixo(159, instrucao3 >= 1 ? std::string("10") : instrucao(ATitulo.Instrucao2, "Instrucao2")),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, ddmmyy_ou_zeros_safra(ATitulo.DataDesconto)),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")), CampoFixo(206, bloco_multa),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "03"),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero), CampoTexto(315, 10, sacado.Bairro),
       CampoBrancos(325, 2),
       // the CEP's digits: "01310-100" cut to eight characters would lose its last digit
       CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 30, sacado.SacadoAvalista().NomeAvalista),
       CampoFixo(382, baixa > vencimento && ATitulo.DataBaixa > 0 ? numero(baixa - vencimento, 3, "DataBaixa")
                                                                  : std::string("000")),
       CampoBrancos(385, 3), CampoFixo(388, tipo_desconto), CampoFixo(389, "422"),
       CampoFixo(392, NumeroNoCampo(FNumeroRemessa, 3, kSafra, "NumeroRemessa")),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
  ++fQuantidadeTitulos;
  fTotalTitulos = fTotalTitulos + ATitulo.ValorDocumento();
}

void TOrvoBancoSafra::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 367),
       CampoFixo(369, NumeroNoCampo(fQuantidadeTitulos, 8, kSafra, "quantidade de títulos")),
       CampoFixo(377, NumeroNoCampo(EmCentavosPar(fTotalTitulos), 15, kSafra, "valor total dos títulos")),
       CampoFixo(392, NumeroNoCampo(FNumeroRemessa, 3, kSafra, "NumeroRemessa")),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));
}

void TOrvoBancoSafra::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(ARetorno[1], 1, 400);
  const std::string& primeira = ARetorno[1];

  const std::string codigo = rtl::Trim(Copiar(header, 27, 14));
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(primeira, 18, 5));
  const std::string agencia_digito = rtl::Trim(Copiar(primeira, 22, 1));
  const std::string conta = rtl::Trim(Copiar(primeira, 23, fpTamanhoConta));
  const std::string conta_digito = Copiar(primeira, 31, 1);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 392, 3, 0);

  ValidarDadosRetorno(agencia, conta);
  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && codigo != CompletarAEsquerda(cedente.CodigoCedente, 14, U'0'))
    throw foundation::EOrvoException("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao =
      InteiroRetorno(primeira, 2, 2, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    // a document the file gives that is none refuses the file naming its line (blank or zeros: none)
    DocumentoDoBeneficiarioRetorno(cedente, primeira, Copiar(primeira, 4, 14));
    cedente.CodigoCedente = codigo;
    cedente.Nome = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agencia_digito;
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, 9)));
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.SetCarteira(Copiar(linha, 108, 1));
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (ocorrencia == 3) {
      const std::string motivo = Copiar(linha, 105, 3);
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(
          DescricaoMotivoRetorno(*this, toRetornoRegistroRecusado, motivo));
    }
    t.NumeroDocumento = Copiar(linha, 117, 10);
    if (Copiar(linha, 147, 2) != "00") t.SetVencimento(DataRetorno(linha, 147, 6));
    LerValoresDetalhe400(linha, t);
    t.EspecieDoc = Copiar(linha, 174, 2);
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (Copiar(linha, 296, 2) != "00") t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

// ---- CNAB 240 ----------------------------------------------------------------------------------

std::string TOrvoBancoSafra::GerarRegistroHeader240(int NumeroRemessa) {
  FSequencia = 0;
  FQuantidadeCobrancaSimples = FQuantidadeCobrancaVinculada = FQuantidadeCobrancaCaucionada =
      FQuantidadeCobrancaDescontada = 0;
  FValorCobrancaSimples = FValorCobrancaVinculada = FValorCobrancaCaucionada = FValorCobrancaDescontada = Currency();
  FNumeroRemessa = NumeroRemessa;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
  const std::string agencia = DigitosNoCampo(rtl::Trim(cedente.Agencia()), 5, kSafra, "Agencia");
  const std::string conta = conta_safra(cedente, 12);
  const TCampoCnab digito_conta{0, 1, TLadoPreenchimento::Esquerda, U' ', cedente.ContaDigito};
  const auto com_posicao = [](TCampoCnab campo, int posicao) {
    campo.Posicao = posicao;
    return campo;
  };
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "422"), CampoFixo(4, "00000"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoBrancos(33, 20),
       {53, 5, TLadoPreenchimento::Direita, U'0', agencia}, CampoBrancos(58, 1), CampoFixo(59, conta),
       com_posicao(digito_conta, 71), CampoBrancos(72, 1), CampoTexto(73, 30, cedente.Nome),
       CampoTexto(103, 30, "BANCO SAFRA S/A"), CampoBrancos(133, 10), CampoFixo(143, "1"),
       CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)),
       CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, kSafra, "NumeroRemessa")),
       CampoFixo(164, NumeroNoCampo(fpLayoutVersaoArquivo, 3, kSafra, "LayoutVersaoArquivo")),
       CampoFixo(167, "01600"), CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "4220001"), CampoFixo(8, "1R01"), CampoBrancos(12, 2),
       CampoFixo(14, NumeroNoCampo(fpLayoutVersaoLote, 3, kSafra, "LayoutVersaoLote")), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)), CampoBrancos(34, 20),
       {54, 5, TLadoPreenchimento::Direita, U'0', agencia}, CampoBrancos(59, 1), CampoFixo(60, conta),
       com_posicao(digito_conta, 72), CampoBrancos(73, 1), CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80),
       CampoFixo(184, NumeroNoCampo(NumeroRemessa, 8, kSafra, "NumeroRemessa")),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoFixo(200, ddmmyyyy_ou_zeros_safra(boleto.DataCreditoLanc)),
       CampoBrancos(208, 33)},
      240);
  return MaiusculasAscii(arquivo + "\r\n" + lote);
}

std::string TOrvoBancoSafra::MontarMensagemSegmentoR(TOrvoTitulo& ATitulo) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) return std::string(80, ' ');
  return foundation::CompletarADireita(mensagem[0], 40) +
         foundation::CompletarADireita(mensagem.Count() > 1 ? mensagem[1] : std::string(), 40);
}

std::string TOrvoBancoSafra::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, kSafra, campo + titulo);
  };
  const std::string movimento = CodigoRemessaOuRegistrar(kMovimentos240Safra, ATitulo.OcorrenciaOriginal().Tipo);
  const std::string pessoa_sacado = pessoa_240(sacado.Pessoa, " (pagador" + titulo + ")");
  const std::string pessoa_avalista =
      avalista.CNPJCPF.empty() ? std::string("0") : pessoa_240(avalista.Pessoa, " (avalista" + titulo + ")");

  // Species: the bank's own codes, or the mnemonics it names.
  const std::string especie_doc = rtl::Trim(ATitulo.EspecieDoc);
  constexpr std::pair<std::string_view, std::string_view> kEspeciesSafra[] = {
      {"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"}, {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
  std::string especie;
  for (const auto& [sigla, codigo] : kEspeciesSafra)
    if (especie_doc == sigla || especie_doc == codigo) especie = codigo;
  if (especie.empty()) throw foundation::EOrvoException("Espécie de documento informada incorretamente!");

  // The collection kind counts the title; a kind without a code has no place in the batch.
  int* quantidade = nullptr;
  Currency* valor = nullptr;
  std::string carac;
  switch (cedente.CaracTitulo) {
    case tcSimples: carac = "1"; quantidade = &FQuantidadeCobrancaSimples; valor = &FValorCobrancaSimples; break;
    case tcVinculada: carac = "5"; quantidade = &FQuantidadeCobrancaVinculada; valor = &FValorCobrancaVinculada; break;
    case tcCaucionada: carac = "3"; quantidade = &FQuantidadeCobrancaCaucionada; valor = &FValorCobrancaCaucionada; break;
    case tcDescontada: carac = "4"; quantidade = &FQuantidadeCobrancaDescontada; valor = &FValorCobrancaDescontada; break;
    default:
      throw EOrvoBoleto(std::string(kSafra) + ": característica de cobrança sem código no banco" + titulo +
                        " (aceitas: simples, vinculada, caucionada e descontada)");
  }
  std::string desconto;
  switch (ATitulo.TipoDesconto) {
    case tdNaoConcederDesconto: desconto = "0"; break;
    case tdValorFixoAteDataInformada: desconto = "1"; break;
    case tdPercentualAteDataInformada: desconto = "2"; break;
    default:
      throw EOrvoBoleto(std::string(kSafra) + ": tipo de desconto sem código no banco" + titulo +
                        " (aceitos: sem desconto, valor fixo e percentual até a data)");
  }

  // Interest: an amount per day in cents, or a monthly rate with the layout's decimals.
  std::string codigo_juros = "3", data_juros = "00000000";
  if (ATitulo.ValorMoraJuros > 0) {
    codigo_juros = ATitulo.CodigoMora().empty() ? std::string("1") : ATitulo.CodigoMora();
    data_juros = ddmmyyyy_ou_zeros_safra(ATitulo.DataMoraJuros);
  }
  const std::string valor_juros = codigo_juros == "2"
                                      ? MontarCampoValorMoraJuros(15, ATitulo)
                                      : numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros");

  // Protest: without a date or days the instruction is "3" (do not protest); the title keeps it.
  const std::string dias_corridos = ATitulo.TipoDiasProtesto() == diUteis ? "2" : "1";
  std::string dias_protesto = "00";
  if (ATitulo.DataProtesto() == 0 || ATitulo.DiasDeProtesto() < 1) {
    ATitulo.Instrucao1 = "3";
  } else {
    const std::string i1 = rtl::Trim(ATitulo.Instrucao1);
    if (i1 != "1" && i1 != "2" && i1 != "4" && i1 != "5" && i1 != "8" && i1 != "9") ATitulo.Instrucao1 = dias_corridos;
    dias_protesto = numero(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto");
  }
  const std::string dias_baixa =
      ATitulo.DataBaixa > 0
          ? numero(std::llabs(DiaCivil(ATitulo.DataBaixa) - DiaCivil(ATitulo.Vencimento())), 3, "DataBaixa")
          : std::string("000");
  const bool lote60 = fpLayoutVersaoLote == 60;
  const std::string agencia = DigitosNoCampo(rtl::Trim(cedente.Agencia()), 5, kSafra, "Agencia");
  const auto comum = [&](int sequencia, const char* segmento) {
    return std::vector<TCampoCnab>{CampoFixo(1, "4220001" "3"), CampoFixo(9, NumeroNoCampo(sequencia, 5, "sequencial do registro")),
                                   CampoFixo(14, segmento), CampoBrancos(15, 1), CampoFixo(16, movimento)};
  };
  const std::string nosso_numero = ATitulo.NossoNumero();
  const int64_t seq_p = FSequencia + 1;

  std::vector<TCampoCnab> p = comum(static_cast<int>(seq_p), "P");
  p.insert(p.end(),
           {{18, 5, TLadoPreenchimento::Direita, U'0', agencia},
            {23, 1, TLadoPreenchimento::Esquerda, U' ', cedente.AgenciaDigito}, CampoFixo(24, conta_safra(cedente, 12)),
            {36, 1, TLadoPreenchimento::Esquerda, U' ', cedente.ContaDigito}, CampoBrancos(37, 1),
            CampoTexto(38, 20, nosso_numero), CampoTexto(58, 1, ATitulo.Carteira()),
            CampoFixo(59, cedente.TipoCarteira == tctRegistrada ? "1" : "2"),
            CampoFixo(60, cedente.TipoDocumento == 2 ? "2" : "1"),
            CampoFixo(61, lote60 ? (cedente.ResponEmissao == tbBancoEmite ? "1" : "2") : carac),
            CampoFixo(62, lote60 ? (cedente.IdentDistribuicao == tbBancoDistribui ? "1" : "2") : "2"),
            CampoTexto(63, 15, ATitulo.NumeroDocumento.empty() ? nosso_numero : ATitulo.NumeroDocumento),
            CampoFixo(78, rtl::FormatDateTime("ddmmyyyy", ATitulo.Vencimento())),
            CampoFixo(86, numero(EmCentavosPar(ATitulo.ValorDocumento()), 15, "ValorDocumento")),
            {101, 5, TLadoPreenchimento::Direita, U'0', agencia}, CampoBrancos(106, 1), CampoFixo(107, especie),
            CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
            CampoFixo(110, ddmmyyyy_ou_zeros_safra(ATitulo.DataDocumento)), CampoTexto(118, 1, codigo_juros),
            CampoFixo(119, data_juros), CampoFixo(127, valor_juros), CampoFixo(142, desconto),
            CampoFixo(143, ATitulo.ValorDesconto > Currency() ? ddmmyyyy_ou_zeros_safra(ATitulo.DataDesconto)
                                                              : std::string("00000000")),
            CampoFixo(151, numero(EmCentavosPar(ATitulo.ValorDesconto), 15, "ValorDesconto")),
            CampoFixo(166, numero(EmCentavosPar(ATitulo.ValorIOF), 15, "ValorIOF")),
            CampoFixo(181, numero(EmCentavosPar(ATitulo.ValorAbatimento), 15, "ValorAbatimento")),
            CampoTexto(196, 25, ATitulo.SeuNumero), CampoTexto(221, 1, rtl::Trim(ATitulo.Instrucao1)),
            CampoFixo(222, dias_protesto), CampoTexto(224, 1, rtl::Trim(ATitulo.Instrucao2)), CampoFixo(225, dias_baixa),
            CampoFixo(228, "09" "0000000000"), CampoBrancos(240, 1)});
  std::string registros = MontarRegistroCnab(p, 240);

  if (movimento == "01") {
    const std::string cep = DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, "CEP");
    std::vector<TCampoCnab> q = comum(static_cast<int>(seq_p + 1), "Q");
    q.insert(q.end(),
             {CampoFixo(18, pessoa_sacado), CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)),
              CampoTexto(34, 40, rtl::Trim(sacado.NomeSacado)),
              CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
              CampoTexto(114, 15, rtl::Trim(sacado.Bairro)), CampoFixo(129, cep.substr(0, 5)),
              CampoFixo(134, cep.substr(5, 3)), CampoTexto(137, 15, rtl::Trim(sacado.Cidade)),
              CampoTexto(152, 2, sacado.UF), CampoFixo(154, pessoa_avalista),
              CampoFixo(155, DocumentoCnab(avalista.CNPJCPF, 15)), CampoTexto(170, 40, avalista.NomeAvalista),
              CampoFixo(210, "422"), CampoTexto(213, 20, nosso_numero), CampoBrancos(233, 8)});
    const bool com_multa = ATitulo.PercentualMulta > 0;
    std::vector<TCampoCnab> r = comum(static_cast<int>(seq_p + 2), "R");
    r.insert(r.end(),
             {CampoFixo(18, "0" "00000000" + std::string(15, '0') + "0" "00000000" + std::string(15, '0')),
              CampoFixo(66, com_multa ? (ATitulo.MultaValorFixo ? "1" : "2") : "0"),
              CampoFixo(67, com_multa ? ddmmyyyy_ou_zeros_safra(ATitulo.DataMulta) : std::string("00000000")),
              CampoFixo(75, com_multa ? numero(CentesimosArredondados(ATitulo.PercentualMulta), 15, "PercentualMulta")
                                      : std::string(15, '0')),
              CampoBrancos(90, 10), CampoTexto(100, 80, MontarMensagemSegmentoR(ATitulo)), CampoBrancos(180, 61)});
    registros += "\r\n" + MontarRegistroCnab(q, 240) + "\r\n" + MontarRegistroCnab(r, 240);
  }
  // Only a title whose records were all built moves the counters.
  FSequencia = static_cast<int>(seq_p) + (movimento == "01" ? 2 : 0);
  ++*quantidade;
  *valor = *valor + ATitulo.ValorDocumento();
  return registros;
}

std::string TOrvoBancoSafra::GerarRegistroTrailler240(rtl::TStringList&) {
  const auto quantidade = [](int q) { return NumeroNoCampo(q, 6, kSafra, "quantidade de títulos"); };
  const auto valor = [](Currency v) { return NumeroNoCampo(EmCentavosPar(v), 17, kSafra, "valor dos títulos"); };
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "42200015"), CampoBrancos(9, 9), CampoFixo(18, NumeroNoCampo(FSequencia + 2, 6, kSafra, "registros")),
       CampoFixo(24, quantidade(FQuantidadeCobrancaSimples) + valor(FValorCobrancaSimples) +
                         quantidade(FQuantidadeCobrancaVinculada) + valor(FValorCobrancaVinculada) +
                         quantidade(FQuantidadeCobrancaCaucionada) + valor(FValorCobrancaCaucionada) +
                         quantidade(FQuantidadeCobrancaDescontada) + valor(FValorCobrancaDescontada)),
       CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "42299999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(FSequencia + 4, 6, kSafra, "registros")), CampoFixo(30, "000000"),
       CampoBrancos(36, 205)},
      240);
  return lote + "\r\n" + arquivo;
}

void TOrvoBancoSafra::LerRetorno240(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 1) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não" + "é um arquivo de retorno do " + fpNome);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string inscricao = rtl::Utf8UpperCase(FiltrarLetrasEDigitos(Copiar(header, 19, 14)));
  std::string convenio = rtl::Trim(Copiar(header, 33, 9));
  while (convenio.size() > 1 && convenio[0] == '0') convenio.erase(0, 1);

  ValidarDadosRetorno("", "", inscricao);
  TOrvoCedente& cedente = boleto.Cedente();
  if (boleto.LeCedenteRetorno) {
    cedente.TipoInscricao =
        InteiroRetorno(header, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, header, inscricao);
    cedente.Convenio = convenio;
    cedente.SetAgencia(rtl::Trim(Copiar(header, 53, 5)));
    cedente.AgenciaDigito = rtl::Trim(Copiar(header, 58, 1));
    cedente.SetConta(rtl::Trim(Copiar(header, 59, 12)));
    cedente.ContaDigito = rtl::Trim(Copiar(header, 71, 1));
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      const int ocorrencia = OcorrenciaRetorno(linha, 16);
      titulo = boleto.CriarTituloNaLista();
      TOrvoTitulo& t = *titulo;
      t.SeuNumero = Copiar(linha, 106, 25);
      t.NumeroDocumento = Copiar(linha, 59, 15);
      t.SetCarteira(Copiar(linha, 58, 1));
      if (const TDateTime vencimento = DataRetorno(linha, 74, 8); vencimento > 0) t.SetVencimento(vencimento);
      t.SetValorDocumento(ValorRetorno(linha, 82, 15));
      t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 38, fpTamanhoMaximoNossoNum)));
      t.ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
      LerMotivosSegmentoT(linha, 214, t, *this);
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *titulo;
      t.ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      t.ValorDesconto = ValorRetorno(linha, 33, 15);
      t.ValorAbatimento = ValorRetorno(linha, 48, 15);
      t.ValorIOF = ValorRetorno(linha, 63, 15);
      t.ValorPago = ValorRetorno(linha, 78, 15);
      t.ValorRecebido = ValorRetorno(linha, 93, 15);
      t.ValorOutrasDespesas = ValorRetorno(linha, 108, 15);
      t.ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
      if (const TDateTime data = DataRetorno(linha, 138, 8); data > 0) t.DataOcorrencia = data;
      if (const TDateTime data = DataRetorno(linha, 146, 8); data > 0) t.DataCredito = data;
    }
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoSafra::CodOcorrenciaToTipo(int CodOcorrencia) {
  return TipoDoCodigoOcorrencia(kOcorrenciasSafra, kOcorrenciasSafra, CodOcorrencia);
}

std::string TOrvoBancoSafra::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoDoTipoOcorrencia(kOcorrenciasSafra, kOcorrenciasSafra, TipoOcorrencia);
}

std::string TOrvoBancoSafra::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoDoCodigoOcorrencia(kOcorrenciasSafra, kOcorrenciasSafra, InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

TOrvoTipoOcorrencia TOrvoBancoSafra::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kMovimentos400Safra, CodOcorrencia);
}

std::string TOrvoBancoSafra::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kMovimentos400Safra, TipoOcorrencia);
}

std::string TOrvoBancoSafra::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  if (TipoOcorrencia != toRetornoRegistroRecusado) return {};
  for (const TMotivoBanco& m : kMotivosRecusaSafra)
    if (m.codigo == CodMotivo) return m.texto;
  return InteiroComZeros(CodMotivo, 3) + " - Outros Motivos";
}

}  // namespace orvo::boleto
