// boleto/bancos/banco_btg_pactual.cpp — BTG Pactual: nosso número and digit, barcode free field,
// printed fields, the CNAB 240 remittance records and the return tables.
#include "boleto/bancos/banco_btg_pactual.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <string_view>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_btg_pactual.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_btg_pactual;

using foundation::AlfanumericoMaiusculo;
using foundation::CompletarADireita;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

// The remittance movement code of a title.
std::string movimento_btg(TOrvoTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaProtestar: return "09";
    case toRemessaSustarProtesto: return "11";
    default: return "01";
  }
}

constexpr std::string_view kEspeciesBTG[] = {"CH",  "DM",  "DMI", "DS",  "DSI", "DR",  "LC",  "NCC", "NCE",
                                             "NCI", "NCR", "NP",  "NPR", "TM",  "TS",  "NS",  "RC",  "FAT",
                                             "ND",  "AP",  "ME",  "PC",  "NF",  "DD",  "CPR", "WAA", "DAE",
                                             "DAM", "DAU", "EC",  "CCC", "DPD", "BDA"};

std::string data_btg(TDateTime data) { return DataCnab(data, "ddmmyyyy"); }

std::string um_caractere_btg(const std::string& texto) { return texto.empty() ? std::string(" ") : texto.substr(0, 1); }

// A whole number of days from one date to a later one.
int64_t dias_btg(TDateTime de, TDateTime ate) { return DiaCivil(ate) - DiaCivil(de); }

}  // namespace

TOrvoBancoBTGPactual::TOrvoBancoBTGPactual(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBTGPactual).Valores);
  fpTamanhoNumeroDocumento = 20;
  fValorTotalDocs = 0;
  fpDensidadeGravacao = "01600";
  fpModuloMultiplicadorFinal = 7;
  fpLayoutVersaoLote = 60;
  fpLayoutVersaoArquivo = 103;
}

std::string TOrvoBancoBTGPactual::DigitoModuloToTexto() {
  return fpModulo->ModuloFinal() == 1 ? std::string("P") : std::to_string(fpModulo->DigitoFinal());
}

int TOrvoBancoBTGPactual::CarteiraNumero(TOrvoTitulo& ATitulo) {
  int32_t carteira = 0;
  const std::string texto = rtl::Trim(ATitulo.Carteira());
  if (texto.empty() || FiltrarDigitos(texto) != texto || !rtl::TryStrToInt(texto, carteira))
    throw EOrvoBoleto("Carteira \"" + ATitulo.Carteira() + "\" do título \"" + ATitulo.NumeroDocumento +
                      "\" não é um número.");
  return carteira;
}

std::string TOrvoBancoBTGPactual::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  // Each part whole in its places, or the slip refused naming it: never cut to another agency,
  // portfolio or account.
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) +
         NumeroNoCampo(CarteiraNumero(ATitulo), 2, fpNome, "Carteira" + titulo) + ATitulo.NossoNumero() +
         SignificativosNoCampo(rtl::Trim(cedente.Conta()), 7, fpNome, "Conta" + titulo) + "0";
}

std::string TOrvoBancoBTGPactual::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return InteiroComZeros(CarteiraNumero(ATitulo), 3) + "/" + ATitulo.NossoNumero() + "-" +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBTGPactual::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string& agencia = cedente.Agencia();
  const int tamanho = rtl::Utf8Length(agencia);
  return (tamanho > 4 ? rtl::Utf8Copy(agencia, tamanho - 3, 4) : agencia) + "/" + cedente.CodigoCedente;
}

int TOrvoBancoBTGPactual::DefinePosicaoNossoNumeroRetorno() { return 38; }
int TOrvoBancoBTGPactual::DefinePosicaoCarteiraRetorno() { return 58; }

std::string TOrvoBancoBTGPactual::DefineDataOcorrenciaSegmentoU(const std::string& ALinha) {
  const std::string dia = rtl::Trim(Copiar(ALinha, 158, 2));
  if (!dia.empty() && dia != "00")
    return Copiar(ALinha, 158, 2) + "/" + Copiar(ALinha, 160, 2) + "/" + Copiar(ALinha, 162, 4);
  return Copiar(ALinha, 138, 2) + "/" + Copiar(ALinha, 140, 2) + "/" + Copiar(ALinha, 142, 4);
}

void TOrvoBancoBTGPactual::EhObrigatorioAgenciaDV() {}
void TOrvoBancoBTGPactual::EhObrigatorioContaDV() {}

void TOrvoBancoBTGPactual::GerarRegistroHeader400(int, rtl::TStringList&) { RecusarLayoutNaoPermitido(400); }

void TOrvoBancoBTGPactual::LerRetorno400(rtl::TStringList&) { RecusarLayoutNaoPermitido(400); }

// ---- CNAB 240 remittance -----------------------------------------------------------------------

std::string TOrvoBancoBTGPactual::GerarRegistroHeader240(int NumeroRemessa) {
  QtdRegsLote = 0;
  fValorTotalDocs = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const std::string inscricao = cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "1" : "2";
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0000"), CampoFixo(8, "0"), CampoBrancos(9, 9), CampoFixo(18, inscricao),
       CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(33, 20, cedente.Convenio),
       CampoNumero(53, 5, cedente.Agencia(), "Agencia"), CampoFixo(58, um_caractere_btg(cedente.AgenciaDigito)),
       CampoNumero(59, 12, FiltrarDigitos(cedente.Conta()), "Conta"), CampoFixo(71, um_caractere_btg(cedente.ContaDigito)),
       CampoBrancos(72, 1), CampoTexto(73, 30, cedente.Nome), CampoTexto(103, 30, "BANCO BTG PACTUAL S.A."),
       CampoBrancos(133, 10), CampoFixo(143, "1"), CampoFixo(144, data_btg(agora)),
       CampoFixo(152, rtl::FormatDateTime("hhnnss", agora)), CampoFixo(158, NumeroNoCampo(NumeroRemessa, 6, "NumeroRemessa")),
       CampoFixo(164, NumeroNoCampo(fpLayoutVersaoArquivo, 3, "versão do layout")), CampoNumero(167, 5, fpDensidadeGravacao, "densidade de gravação"),
       CampoBrancos(172, 69)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "1"), CampoFixo(9, "R"), CampoFixo(10, "01"),
       CampoBrancos(12, 2), CampoFixo(14, NumeroNoCampo(fpLayoutVersaoLote, 3, "versão do layout")), CampoBrancos(17, 1),
       CampoFixo(18, inscricao), CampoFixo(19, DocumentoCnab(cedente.CNPJCPF(), 15)),
       CampoTexto(34, 20, cedente.Convenio), CampoNumero(54, 5, cedente.Agencia(), "Agencia"),
       CampoFixo(59, um_caractere_btg(cedente.AgenciaDigito)), CampoNumero(60, 12, FiltrarDigitos(cedente.Conta()), "Conta"),
       CampoFixo(72, um_caractere_btg(cedente.ContaDigito)),
       CampoFixo(73, um_caractere_btg(cedente.DigitoVerificadorAgenciaConta)), CampoTexto(74, 30, cedente.Nome),
       CampoBrancos(104, 80), CampoFixo(184, "00000000"), CampoFixo(192, data_btg(agora)), CampoFixo(200, "00000000"),
       CampoBrancos(208, 33)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoBTGPactual::InicioSegmento(int ASequencia, const char* ASegmento, const std::string& AMovimento) {
  return NumeroNoCampo(fpNumero, 3, "número do banco") + "0001" + "3" + NumeroNoCampo(ASequencia, 5, "sequencial do registro") + ASegmento + " " + AMovimento;
}

std::string TOrvoBancoBTGPactual::MontarMensagemSegmento(TOrvoTitulo& ATitulo, int AParte) {
  rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) return std::string(80, ' ');
  const int primeira = AParte == 1 ? 0 : 2;
  const int quantas = AParte == 1 ? 2 : 5;
  std::string texto;
  for (int i = primeira; i < primeira + quantas; ++i)
    texto += CompletarADireita(i < mensagem.Count() ? mensagem[i] : std::string(), 40, U' ');
  return texto;
}

std::string TOrvoBancoBTGPactual::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string movimento = movimento_btg(ATitulo.OcorrenciaOriginal().Tipo);
  const TDateTime vencimento = ATitulo.Vencimento();

  std::string especie = "99";
  const std::string especie_maiuscula = MaiusculasAscii(ATitulo.EspecieDoc);
  for (std::size_t i = 0; i < std::size(kEspeciesBTG); ++i)
    if (especie_maiuscula == kEspeciesBTG[i]) especie = NumeroNoCampo(static_cast<int64_t>(i + 1), 2, "sequencial do registro");

  std::string carac = "1";
  switch (ATitulo.CaracTitulo) {
    case tcVinculada: carac = "2"; break;
    case tcCaucionada: carac = "3"; break;
    case tcDescontada: carac = "4"; break;
    case tcVendor: carac = "5"; break;
    default: break;
  }
  const bool mora = ATitulo.ValorMoraJuros > 0;
  std::string codigo_mora = rtl::Trim(ATitulo.CodigoMora());
  codigo_mora = !codigo_mora.empty() ? codigo_mora.substr(0, 1) : mora ? "1" : "3";
  const bool desconto = ATitulo.ValorDesconto > Currency();
  std::string codigo_desconto = desconto ? "3" : "0";
  std::string data_desconto = "00000000";
  if (desconto && ATitulo.DataDesconto > 0) {
    codigo_desconto = ATitulo.TipoDesconto == tdPercentualAteDataInformada ? "2" : "1";
    data_desconto = data_btg(ATitulo.DataDesconto);
  }
  std::string codigo_protesto = "3", dias_protesto = "00";
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(vencimento)) {
    codigo_protesto = "1";
    dias_protesto = NumeroNoCampo(dias_btg(vencimento, ATitulo.DataProtesto()), 2, "DiasDeProtesto");
  }
  const bool baixa = ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento);
  std::string dias_baixa = "000";
  if (movimento == "01") {
    const TDateTime limite = std::max(ATitulo.DataBaixa, ATitulo.DataLimitePagto);
    if (limite > 0 && DiaCivil(limite) > DiaCivil(vencimento)) dias_baixa = NumeroNoCampo(dias_btg(vencimento, limite), 3, "DataBaixa");
  }
  const auto tipo_pessoa = [](TOrvoPessoa pessoa) { return pessoa == pFisica ? "1" : pessoa == pJuridica ? "2" : "9"; };
  const std::string documento_avalista = FiltrarDigitos(avalista.CNPJCPF);
  const bool tem_avalista = documento_avalista.find_first_not_of('0') != std::string::npos;
  std::string endereco = sacado.Logradouro;
  if (!sacado.Numero.empty()) endereco += ", " + sacado.Numero;
  endereco = rtl::Trim(endereco);
  const std::string cep = DigitosNoCampo(FiltrarDigitos(sacado.CEP), 8, "CEP");

  int sequencia = QtdRegsLote;
  std::string texto = MontarRegistroCnab(
      {CampoFixo(1, InicioSegmento(++sequencia, "P", movimento)), CampoNumero(18, 5, cedente.Agencia(), "Agencia"),
       CampoBrancos(23, 1), CampoNumero(24, 12, FiltrarDigitos(cedente.Conta()), "Conta"),
       CampoFixo(36, um_caractere_btg(cedente.ContaDigito)), CampoBrancos(37, 1), CampoTexto(38, 20, ATitulo.NossoNumero()),
       CampoFixo(58, carac), CampoFixo(59, cedente.TipoCarteira == tctSimples ? "2" : "1"),
       CampoFixo(60, cedente.TipoDocumento == 2 ? "2" : "1"), CampoFixo(61, cedente.ResponEmissao == tbBancoEmite ? "1" : "2"),
       CampoFixo(62, cedente.IdentDistribuicao == tbBancoDistribui ? "1" : "2"),
       CampoTexto(63, 15, ATitulo.NumeroDocumento), CampoFixo(78, data_btg(vencimento)),
       CampoFixo(86, CentavosCnab(ATitulo.ValorDocumento(), 15, "ValorDocumento")), CampoFixo(101, "00000"), CampoBrancos(106, 1),
       CampoFixo(107, especie), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(110, data_btg(ATitulo.DataDocumento)), CampoFixo(118, codigo_mora),
       CampoFixo(119, mora ? data_btg(ATitulo.DataMoraJuros) : std::string("00000000")),
       CampoFixo(127, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros")),
       CampoFixo(142, codigo_desconto), CampoFixo(143, data_desconto),
       CampoFixo(151, CentavosCnab(ATitulo.ValorDesconto, 15, "ValorDesconto")), CampoFixo(166, CentavosCnab(ATitulo.ValorIOF, 15, "ValorIOF")),
       CampoFixo(181, CentavosCnab(ATitulo.ValorAbatimento, 15, "ValorAbatimento")),
       CampoTexto(196, 25, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero),
       CampoFixo(221, codigo_protesto), CampoFixo(222, dias_protesto), CampoFixo(224, baixa ? "1" : "2"),
       CampoFixo(225, dias_baixa), CampoFixo(228, "09"), CampoFixo(230, "0000000000"), CampoBrancos(240, 1)},
      240);
  texto += "\r\n" + MontarRegistroCnab(
      {CampoFixo(1, InicioSegmento(++sequencia, "Q", movimento)), CampoFixo(18, tipo_pessoa(sacado.Pessoa)),
       CampoFixo(19, DocumentoCnab(sacado.CNPJCPF, 15)), CampoTexto(34, 40, sacado.NomeSacado),
       CampoTexto(74, 40, endereco), CampoTexto(114, 15, sacado.Bairro), CampoFixo(129, cep.substr(0, 5)),
       CampoFixo(134, cep.substr(5, 3)), CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF),
       CampoFixo(154, tem_avalista ? tipo_pessoa(avalista.Pessoa) : "0"),
       // The guarantor's document as digits: dots and dashes typed in it would shift the number.
       CampoNumero(155, 15, documento_avalista, "CNPJCPF do avalista"), CampoTexto(170, 40, avalista.NomeAvalista), CampoFixo(210, "000"),
       CampoFixo(213, std::string(20, '0')), CampoBrancos(233, 8)},
      240);
  const bool multa = ATitulo.PercentualMulta > 0;
  if (multa || ATitulo.Mensagem().Count() > 0) {
    texto += "\r\n" + MontarRegistroCnab(
        {CampoFixo(1, InicioSegmento(++sequencia, "R", movimento)), CampoFixo(18, "0"), CampoFixo(19, std::string(8, '0')),
         CampoFixo(27, std::string(15, '0')), CampoFixo(42, "0"), CampoFixo(43, std::string(8, '0')),
         CampoFixo(51, std::string(15, '0')), CampoFixo(66, !multa ? "0" : ATitulo.MultaValorFixo ? "1" : "2"),
         CampoFixo(67, multa ? data_btg(ATitulo.DataMulta) : std::string("00000000")),
         CampoFixo(75, NumeroNoCampo(multa ? CentesimosArredondados(ATitulo.PercentualMulta) : 0, 15, "PercentualMulta")),
         CampoBrancos(90, 10), CampoTexto(100, 80, MontarMensagemSegmento(ATitulo, 1)), CampoBrancos(180, 20),
         CampoFixo(200, std::string(8, '0')), CampoFixo(208, "000"), CampoFixo(211, "00000"), CampoBrancos(216, 1),
         CampoFixo(217, std::string(12, '0')), CampoBrancos(229, 2), CampoFixo(231, "0"), CampoBrancos(232, 9)},
        240);
  }
  if (ATitulo.Mensagem().Count() > 2) {
    texto += "\r\n" + MontarRegistroCnab({CampoFixo(1, InicioSegmento(++sequencia, "S", movimento)), CampoFixo(18, "2"),
                                          CampoTexto(19, 200, MontarMensagemSegmento(ATitulo, 2)), CampoBrancos(219, 22)},
                                         240);
  }
  // Every segment was built: only now do the counters move.
  QtdRegsLote = sequencia;
  fValorTotalDocs += ATitulo.ValorDocumento().ToDouble();
  return texto;
}

std::string TOrvoBancoBTGPactual::GerarRegistroTrailler240(rtl::TStringList&) {
  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const auto total = static_cast<int64_t>(std::nearbyint(fValorTotalDocs * 100));
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "5"), CampoBrancos(9, 9),
       CampoFixo(18, NumeroNoCampo(QtdRegsLote + 2, 6, "quantidade de registros")), CampoFixo(24, "000000"), CampoFixo(30, NumeroNoCampo(total, 17, "valor total dos títulos")),
       CampoFixo(47, std::string(6, '0')), CampoFixo(53, std::string(17, '0')), CampoFixo(70, std::string(6, '0')),
       CampoFixo(76, std::string(17, '0')), CampoFixo(93, std::string(6, '0')), CampoFixo(99, std::string(17, '0')),
       CampoBrancos(116, 125)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, banco), CampoFixo(4, "9999"), CampoFixo(8, "9"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NumeroNoCampo(QtdRegsLote + 4, 6, "quantidade de registros")), CampoFixo(30, "000000"), CampoBrancos(36, 205)},
      240);
  fValorTotalDocs = 0;
  QtdRegsLote = 0;
  return lote + "\r\n" + arquivo;
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoBTGPactual::CodOcorrenciaToTipo(int CodOcorrencia) {
  if (CodOcorrencia <= 0) return toTipoOcorrenciaNenhum;
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasBTG, CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoBTGPactual::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return kOcorrenciasBTG.Codigo(TipoOcorrencia);
}

std::string TOrvoBancoBTGPactual::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = fpAOwner.TipoOcorrenciaToCod(TipoOcorrencia);
  if (codigo.empty()) return {};
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasBTG, InteiroOuZero(codigo));
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

std::string TOrvoBancoBTGPactual::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  TListaMotivos lista;
  const char* outro = "";
  switch (TipoOcorrencia) {
    case toRetornoRegistroConfirmado:
    case toRetornoRegistroRecusado:
    case toRetornoInstrucaoRejeitada:
    case toRetornoAlteracaoDadosRejeitados:
      lista = kMotivosRegistroBTG;
      outro = "XX-Outros motivos";
      break;
    case toRetornoLiquidado:
    case toRetornoBaixaAutomatica:
    case toRetornoLiquidadoSemRegistro: lista = kMotivosLiquidacaoBTG; break;
    case toRetornoDebitoTarifas: lista = kMotivosTarifasBTG; break;
    default: return {};
  }
  for (const TMotivoBanco& m : lista)
    if (m.codigo == CodMotivo) return foundation::TextoNativo(m.texto);
  return foundation::TextoNativo(outro);
}

}  // namespace orvo::boleto
