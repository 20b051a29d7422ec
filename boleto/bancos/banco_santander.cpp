// boleto/bancos/banco_santander.cpp — Santander: nosso número and its digit, barcode, printed
// fields, the small code fields, the CNAB 400 and CNAB 240 records and the return readers.
#include "boleto/bancos/banco_santander.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarADireita;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::UltimosCaracteres;

constexpr std::string_view kSantander = "Santander";

std::string NoCampoSantander(int64_t valor, int largura, std::string_view campo) {
  return NumeroNoCampo(valor, largura, kSantander, campo);
}

std::string CentavosSantander(Currency valor, int largura, std::string_view campo) {
  return NoCampoSantander(EmCentavosPar(valor), largura, campo);
}

std::string DdmmyySantander(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// A date of the CNAB 240 records; an unset date is zeros, never the day count's origin.
std::string DdmmyyyySantander(TDateTime data) { return data > 0 ? rtl::FormatDateTime("ddmmyyyy", data) : "00000000"; }

// A date the bank takes only from 2000 on (rebate and discount dates): zeros before.
std::string Ddmmyy2000Santander(TDateTime data) {
  return DiaCivil(data) >= DiaCivil(rtl::EncodeDate(2000, 1, 1)) ? DdmmyySantander(data) : "000000";
}

// Branch (4) and its digit (1). A missing digit is written as "0" in its own place instead of
// pulling the branch one place to the right.
std::string AgenciaComDigitoSantander(const TOrvoCedente& cedente) {
  return CompletarAEsquerda(FiltrarDigitos(cedente.Agencia()), 4, U'0') +
         CompletarAEsquerda(FiltrarDigitos(cedente.AgenciaDigito), 1, U'0');
}

// A message line never carries a line break: it would split the record in the file.
std::string LinhaDeMensagemSantander(TOrvoTitulo& t, int indice) {
  if (indice >= t.Mensagem().Count()) return {};
  std::string texto = foundation::RemoverAcentuacao(t.Mensagem()[indice]);
  for (char& c : texto)
    if (c == '\r' || c == '\n') c = ' ';
  return texto;
}

std::string CodigoChavePixSantander(TOrvoPIXTipoChave tipo) {
  switch (tipo) {
    case tchEmail: return "4";
    case tchCPF: return "1";
    case tchCNPJ: return "2";
    case tchCelular: return "3";
    case tchAleatoria: return "5";
    default: return " ";
  }
}

// The payment kind of the PIX record. A title that takes only the minimum value gets the code
// of that kind, so the record keeps its 400 characters.
std::string TipoPagamentoPixSantander(TTipo_Pagamento tipo) {
  switch (tipo) {
    case tpAceita_Qualquer_Valor: return "01";
    case tpAceita_Valores_entre_Minimo_Maximo: return "02";
    case tpNao_Aceita_Valor_Divergente: return "03";
    case tpSomente_Valor_Minimo: return "04";
  }
  return "03";
}

bool EmSantander(const std::string& valor, std::initializer_list<const char*> lista) {
  for (const char* item : lista)
    if (valor == item) return true;
  return false;
}

}  // namespace

TOrvoBancoSantander::TOrvoBancoSantander(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobSantander).Valores);
  fpLayoutVersaoArquivo = 40;
  fpLayoutVersaoLote = 30;
  fpCodigosMoraAceitos = "123456";
  fpDensidadeGravacao = "0";
  fpModuloMultiplicadorFinal = 9;
}

// ---- nosso número, barcode and printed fields ---------------------------------------------------

std::string TOrvoBancoSantander::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) {
  if (Boleto().LayoutRemessa == c240) return ATitulo.NossoNumero();
  return CompletarAEsquerda(UltimosCaracteres(ATitulo.NossoNumero(), 7), 7, U'0');
}

std::string TOrvoBancoSantander::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  // The bank's portfolios are numbers: a letter is refused, never read as 0 and printed as is.
  switch (NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira")) {
    case 4: ATitulo.SetCarteira("102"); break;
    case 5: ATitulo.SetCarteira("101"); break;
    case 6: ATitulo.SetCarteira("201"); break;
    default: break;
  }
  const std::string sufixo =
      Boleto().Configuracoes().WebService().VersaoDF != "V1" ? " " + CalcularDigitoVerificador(ATitulo) : std::string();
  return CompletarAEsquerda(ATitulo.NossoNumero(), 12, U'0') + sufixo;
}

std::string TOrvoBancoSantander::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.CodigoCedente;
}

std::string TOrvoBancoSantander::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  // The nosso número's 12 places (a wider one, such as a number read with its digit, is refused
  // rather than cut to its first 12), then its digit, or a leading zero where the version has none.
  DigitosNoCampo(FiltrarDigitos(ATitulo.NossoNumero()), 12, fpNome, "NossoNumero" + titulo);
  return "9" + CodigoDoBeneficiarioNoCampo(cedente.CodigoCedente, 7) +
         DigitosNoCampo(FiltrarDigitos(MontarCampoNossoNumero(ATitulo)), 13, fpNome, "NossoNumero" + titulo) + "0" +
         SignificativosNoCampo(rtl::Trim(cedente.Modalidade), 3, fpNome, "Modalidade" + titulo);
}

// ---- small code fields ----------------------------------------------------------------------------

std::string TOrvoBancoSantander::DefineEspecieDoc(TOrvoTitulo& ATitulo) {
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  if (Boleto().LayoutRemessa == c240) {
    static const char* const k240[][2] = {{"DM", "02"},  {"DS", "04"},  {"NP", "12"},  {"NR", "13"},
                                          {"RC", "17"},  {"AP", "20"},  {"BCC", "31"}, {"BDP", "32"},
                                          {"BDA", "33"}, {"CH", "97"},  {"ND", "98"}};
    for (const auto& linha : k240)
      if (especie == linha[0]) return linha[1];
    if (EmSantander(especie, {"02", "04", "12", "13", "17", "20", "97", "98"})) return especie;
    throw foundation::EOrvoException("Espécie de documento informada incorretamente!");
  }
  static const char* const k400[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},  {"RC", "05"},
                                        {"DS", "06"}, {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};
  for (const auto& linha : k400)
    if (especie == linha[0]) return linha[1];
  return ATitulo.EspecieDoc;
}

std::string TOrvoBancoSantander::CodEspecieDocToTipo(const std::string& Codigo) {
  switch (InteiroOuZero(Codigo)) {
    case 1: return "DM";
    case 2: return "NP";
    case 3: return "NS";
    case 5: return "RC";
    case 6: return "DS";
    case 7: return "LS";
    case 8: return "BDP";
    case 19: return "BCC";
    default: return {};
  }
}

std::string TOrvoBancoSantander::DefineCodigoPessoaSacado(TOrvoTitulo& ATitulo) {
  switch (ATitulo.Sacado().Pessoa) {
    case pFisica: return "01";
    case pJuridica: return "02";
    case pOutras: return "99";
    default: return "00";
  }
}

std::string TOrvoBancoSantander::DefineCodigoCaracTitulo(TOrvoTitulo& ATitulo) {
  switch (ATitulo.CaracTitulo) {
    case tcVinculada:
    case tcDireta:
    case tcSimplesRapComReg: return "5";
    case tcCaucionada: return "3";
    case tcDescontada: return "4";
    case tcCaucionadaRapComReg: return "6";
    default: return "1";  // simple, vendor and special direct collection
  }
}

std::string TOrvoBancoSantander::DefineCodigoTipoDiasProtesto(TOrvoTitulo& ATitulo) {
  return ATitulo.TipoDiasProtesto() == diUteis ? "2" : "1";
}

std::string TOrvoBancoSantander::DefineCodigoCarteiraRemessa(TOrvoTitulo& ATitulo) {
  const std::string& carteira = ATitulo.Carteira();
  NumeroDoTextoNoCampo(carteira, fpNome, "Carteira");
  if (EmSantander(carteira, {"101", "005"})) return Boleto().Cedente().ResponEmissao == tbBancoEmite ? "1" : "5";
  if (EmSantander(carteira, {"201", "006"})) return "6";
  if (EmSantander(carteira, {"102", "004"})) return "4";
  return CompletarAEsquerda(carteira, 1, U'0');
}

std::string TOrvoBancoSantander::DefineFormaCadastramento(TOrvoTitulo&) {
  return Boleto().Cedente().TipoCarteira == tctRegistrada ? "1" : "2";
}

std::string TOrvoBancoSantander::DefineTipoDocumento(TOrvoTitulo&) {
  return Boleto().Cedente().TipoDocumento == 2 ? "2" : "1";
}

std::string TOrvoBancoSantander::MontarCampoInstrucoes400(TOrvoTitulo& ATitulo) {
  if (Boleto().LayoutRemessa == c240) {
    ATitulo.Instrucao1 = rtl::Trim(ATitulo.Instrucao1);
    ATitulo.Instrucao2 = rtl::Trim(ATitulo.Instrucao2);
    std::string dias = "00";
    if (ATitulo.DataProtesto() == 0 || ATitulo.DiasDeProtesto() <= 0) {
      ATitulo.Instrucao1 = "0";
    } else {
      if (!EmSantander(ATitulo.Instrucao1, {"0", "1", "2", "3", "9"})) ATitulo.Instrucao1 = DefineCodigoTipoDiasProtesto(ATitulo);
      dias = NoCampoSantander(ATitulo.DiasDeProtesto(), 2, "DiasDeProtesto");
    }
    if (ATitulo.Instrucao2.empty())
      ATitulo.Instrucao2 = "2";
    else if (!EmSantander(ATitulo.Instrucao2, {"1", "2", "3"}))
      throw foundation::EOrvoException("Código de Baixa/Devolução informado incorretamente!");
    return ATitulo.Instrucao1 + dias + ATitulo.Instrucao2;
  }
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > DiaCivil(ATitulo.Vencimento())) {
    const std::string dias = NoCampoSantander(DiaCivil(ATitulo.DataProtesto()) - DiaCivil(ATitulo.Vencimento()), 2, "DiasDeProtesto");
    if (rtl::Trim(ATitulo.Instrucao1) != "06" && rtl::Trim(ATitulo.Instrucao2) != "06") {
      if (rtl::Trim(ATitulo.Instrucao1).empty())
        ATitulo.Instrucao1 = "06";
      else
        ATitulo.Instrucao2 = "06";
    }
    return dias;
  }
  return "00";
}

// ---- CNAB 400 ---------------------------------------------------------------------------------

void TOrvoBancoSantander::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  FvTotalTitulos = Currency();
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoNumero(27, 20, boleto.Cedente().CodigoTransmissao, "CodigoTransmissao"), CampoTexto(47, 30, boleto.Cedente().Nome),
       CampoFixo(77, "033"), CampoTexto(80, 15, "SANTANDER"), CampoFixo(95, DdmmyySantander(data)),
       CampoFixo(101, std::string(16, '0')), CampoBrancos(117, 275), CampoFixo(392, "000"), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoSantander::MontarRegistroTransacao400(TOrvoTitulo& ATitulo, int Sequencia) {
  TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const int carteira = InteiroOuZero(DefineCodigoCarteiraRemessa(ATitulo));
  const std::string digito = CalcularDigitoVerificador(ATitulo);
  const std::string ocorrencia = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string especie = DefineEspecieDoc(ATitulo);
  const std::string protesto = MontarCampoInstrucoes400(ATitulo);
  const std::string pessoa = DefineCodigoPessoaSacado(ATitulo);
  return MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "02" : "01"),
       CampoNumero(4, 14, foundation::AlfanumericoMaiusculo(cedente.CNPJCPF()), "CNPJCPF"),
       TCampoCnab{18, 20, TLadoPreenchimento::Direita, U'0', rtl::Trim(cedente.CodigoTransmissao)},
       CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoNumero(63, 7, UltimosCaracteres(ATitulo.NossoNumero(), 7), "NossoNumero"), CampoTexto(70, 1, digito),
       CampoFixo(71, Ddmmyy2000Santander(ATitulo.DataAbatimento)), CampoBrancos(77, 1),
       CampoFixo(78, ATitulo.PercentualMulta > 0 ? "4" : "0"),
       CampoFixo(79, NoCampoSantander(CentesimosArredondados(ATitulo.PercentualMulta), 4, "PercentualMulta")),
       CampoFixo(83, std::string(15, '0')), CampoBrancos(98, 4),
       CampoFixo(102, ATitulo.DataMulta > 0 ? DdmmyySantander(ATitulo.DataMulta) : "000000"),
       CampoNumero(108, 1, carteira, "Carteira"), CampoFixo(109, ocorrencia),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, DdmmyySantander(ATitulo.Vencimento())),
       CampoFixo(127, CentavosSantander(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, "033"),
       CampoNumero(143, 5, carteira == 5 ? AgenciaComDigitoSantander(cedente) : std::string(), "Carteira"),
       TCampoCnab{148, 2, TLadoPreenchimento::Esquerda, U' ', especie}, CampoFixo(150, "N"),
       CampoFixo(151, DdmmyySantander(ATitulo.DataDocumento)), CampoNumero(157, 2, rtl::Trim(ATitulo.Instrucao1), "Instrucao1"),
       CampoNumero(159, 2, rtl::Trim(ATitulo.Instrucao2), "Instrucao2"),
       CampoFixo(161, NoCampoSantander(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, Ddmmyy2000Santander(ATitulo.DataDesconto)),
       CampoFixo(180, CentavosSantander(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       CampoFixo(193, CentavosSantander(ATitulo.ValorIOF, 13, "ValorIOF")),
       CampoFixo(206, CentavosSantander(ATitulo.ValorAbatimento, 13, "ValorAbatimento")), CampoTexto(219, 2, pessoa),
       CampoNumero(221, 14, foundation::AlfanumericoMaiusculo(sacado.CNPJCPF), "CNPJCPF"), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero), CampoTexto(315, 12, sacado.Bairro),
       CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
       CampoBrancos(352, 30), CampoFixo(382, " I"), CampoTexto(384, 1, UltimosCaracteres(cedente.Conta(), 1)),
       TCampoCnab{385, 1, TLadoPreenchimento::Esquerda, U' ', cedente.ContaDigito}, CampoBrancos(386, 6),
       CampoFixo(392, protesto), CampoBrancos(394, 1), CampoFixo(395, NumeroNoCampo(Sequencia, 6, "sequencial do registro"))},
      400);
}

void TOrvoBancoSantander::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  TOrvoCedente& cedente = Boleto().Cedente();
  // Every record is built before any is appended: a title the bank would refuse leaves nothing.
  std::vector<std::string> registros;
  const auto sequencia = [&]() { return ARemessa.Count() + static_cast<int>(registros.size()) + 1; };
  registros.push_back(MontarRegistroTransacao400(ATitulo, sequencia()));
  if (cedente.PIX().TipoChavePIX != tchNenhuma) {
    const std::string valor = CentavosSantander(ATitulo.ValorDocumento(), 13, "ValorDocumento");
    registros.push_back(MontarRegistroCnab(
        {CampoFixo(1, "8"), CampoFixo(2, TipoPagamentoPixSantander(ATitulo.TipoPagamento)),
         CampoFixo(4, NoCampoSantander(ATitulo.QtdeParcelas, 2, "QtdeParcelas")), CampoFixo(6, "2"), CampoFixo(7, valor),
         CampoFixo(20, "00000"), CampoFixo(25, valor), CampoFixo(38, "00000"),
         CampoFixo(43, CodigoChavePixSantander(cedente.PIX().TipoChavePIX)), CampoTexto(44, 77, cedente.PIX().Chave),
         CampoTexto(121, 35, ATitulo.QrCode().txId), CampoBrancos(156, 239),
         CampoFixo(395, NumeroNoCampo(sequencia(), 6, "sequencial do registro"))},
        400));
  }
  const auto mensagem = [&](int primeira) {
    return MontarRegistroCnab(
        {CampoFixo(1, "2"), CampoBrancos(2, 16), CampoNumero(18, 20, cedente.CodigoTransmissao, "CodigoTransmissao"), CampoBrancos(38, 10),
         CampoFixo(48, "01"), CampoTexto(50, 50, LinhaDeMensagemSantander(ATitulo, primeira)), CampoFixo(100, "02"),
         CampoTexto(102, 50, LinhaDeMensagemSantander(ATitulo, primeira + 1)), CampoFixo(152, "02"),
         CampoTexto(154, 50, LinhaDeMensagemSantander(ATitulo, primeira + 2)), CampoBrancos(204, 179), CampoFixo(383, "I"),
         CampoNumero(384, 1, UltimosCaracteres(cedente.Conta(), 1), "Conta"), CampoNumero(385, 1, cedente.ContaDigito, "ContaDigito"),
         CampoBrancos(386, 9), CampoFixo(395, NumeroNoCampo(sequencia(), 6, "sequencial do registro"))},
        400);
  };
  registros.push_back(mensagem(0));
  if (!rtl::Trim(LinhaDeMensagemSantander(ATitulo, 3) + LinhaDeMensagemSantander(ATitulo, 4) + LinhaDeMensagemSantander(ATitulo, 5)).empty())
    registros.push_back(mensagem(3));
  for (const std::string& registro : registros) ARemessa.Add(MaiusculasAscii(registro));
  FvTotalTitulos += ATitulo.ValorDocumento();
}

void TOrvoBancoSantander::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  int ultima = 0;
  const std::string fim = ARemessa.Count() > 0 ? UltimosCaracteres(ARemessa[ARemessa.Count() - 1], 6) : "000000";
  if (FiltrarDigitos(fim) != fim || !rtl::TryStrToInt(fim, ultima))
    throw EOrvoBoleto("Santander: sequência \"" + fim + "\" da última linha da remessa não é um número");
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoFixo(2, NoCampoSantander(ultima + 1, 6, "sequência")),
       CampoFixo(8, CentavosSantander(FvTotalTitulos, 13, "total dos títulos")), CampoFixo(21, std::string(374, '0')),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoSantander::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  const int banco = NumeroBancoRetorno(header, 77);
  if (banco != fpNumero && banco != 353)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLarguraLinha(header, 0, 400);
  // The beneficiary's data come from the first detail; a file without details has none to check.
  int primeiro = 0;
  for (int i = 1; i < ARetorno.Count() - 1 && primeiro == 0; ++i)
    if (Copiar(ARetorno[i], 1, 1) == "1") primeiro = i;
  boleto.DataCreditoLanc = DataRetorno(header, 95, 6);
  boleto.NumeroArquivo = InteiroRetorno(header, 392, 3, 0);
  if (primeiro > 0) {
    const std::string& linha = ARetorno[primeiro];
    ExigirLarguraLinha(linha, primeiro, 400);
    const std::string agencia = rtl::Trim(Copiar(linha, 18, 4));
    const std::string conta =
        CompletarAEsquerda(DigitosRetorno(linha, 22, 8, "conta") + DigitosRetorno(linha, 384, 1, "dígito da conta"),
                           fpTamanhoConta, U'0');
    const bool fisica = InteiroRetorno(linha, 2, 2, 0) == 1;
    const std::string inscricao = fisica ? Copiar(linha, 7, 11) : Copiar(linha, 4, 14);
    ValidarDadosRetorno(agencia, conta, inscricao, false);
    cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
    CNPJCPFRetorno(cedente, linha, inscricao);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = Copiar(linha, 385, 1);
    cedente.CodigoCedente = Copiar(header, 109, 9);
    cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  }
  boleto.DataArquivo = DataRetorno(header, 95, 6);

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo = Copiar(linha, 1, 1);
    if (tipo == "2") {
      if (!titulo) continue;  // PIX data of no title
      PreencherPIXDinamico(*titulo, rtl::Trim(Copiar(linha, 3, 77)), rtl::Trim(Copiar(linha, 80, 35)));
      continue;
    }
    if (tipo != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    titulo = &t;
    t.SeuNumero = Copiar(linha, 38, 25);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 63, boleto.LerNossoNumeroCompleto ? 8 : 7)));
    t.SetCarteira(Copiar(linha, 108, 1));
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(InteiroRetorno(linha, 109, 2, 0));
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    if (InteiroRetorno(linha, 135, 2, 0) > 0) {
      for (int pos = 137; pos <= 143; pos += 3) {
        const std::string motivo = Copiar(linha, pos, 3);
        if (motivo == "   ") continue;
        t.MotivoRejeicaoComando().Add(motivo);
        t.DescricaoMotivoRejeicaoComando().Add(
            DescricaoMotivoRetorno(*this, t.OcorrenciaOriginal().Tipo, motivo));
      }
    }
    t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.EspecieDoc = CodEspecieDocToTipo(std::to_string(CodigoRetorno(linha, 174, 2)));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.ValorMoraJuros = (ValorRetorno(linha, 202, 13) + ValorRetorno(linha, 267, 13)).ToDouble();
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.Aceite = Copiar(linha, 294, 1) == "N" ? atNao : atSim;
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
    t.Sacado().NomeSacado = Copiar(linha, 302, 36);
  }
}

// ---- CNAB 240 ---------------------------------------------------------------------------------

std::string TOrvoBancoSantander::GerarRegistroHeader240(int NumeroRemessa) {
  QtdRegsLote = 0;
  QtdRegsCobranca = 0;
  VlrRegsCobranca = 0;
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime agora = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  const std::string inscricao = DefineCodigoInscricaoCedente();
  const std::string documento = foundation::AlfanumericoMaiusculo(cedente.CNPJCPF());
  const TCampoCnab transmissao{0, 15, TLadoPreenchimento::Esquerda, U' ', cedente.CodigoTransmissao};
  TCampoCnab transmissao_arquivo = transmissao, transmissao_lote = transmissao;
  transmissao_arquivo.Posicao = 33;
  transmissao_lote.Posicao = 54;
  const std::string remessa = NoCampoSantander(NumeroRemessa, 8, "NumeroRemessa");
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "03300000"), CampoBrancos(9, 8), CampoFixo(17, inscricao), CampoNumero(18, 15, documento, "CNPJCPF"),
       transmissao_arquivo, CampoBrancos(48, 25), CampoTexto(73, 30, cedente.Nome), CampoTexto(103, 30, fpNome),
       CampoBrancos(133, 10), CampoFixo(143, "1"), CampoFixo(144, rtl::FormatDateTime("ddmmyyyy", agora)),
       CampoBrancos(152, 6), CampoFixo(158, NoCampoSantander(NumeroRemessa, 6, "NumeroRemessa")),
       CampoFixo(164, NoCampoSantander(fpLayoutVersaoArquivo, 3, "LayoutVersaoArquivo")), CampoBrancos(167, 74)},
      240);
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "03300011R01"), CampoBrancos(12, 2),
       CampoFixo(14, NoCampoSantander(fpLayoutVersaoLote, 3, "LayoutVersaoLote")), CampoBrancos(17, 1), CampoFixo(18, inscricao),
       CampoNumero(19, 15, documento, "CNPJCPF"), CampoBrancos(34, 20), transmissao_lote, CampoBrancos(69, 5),
       CampoTexto(74, 30, cedente.Nome), CampoBrancos(104, 80), CampoFixo(184, remessa),
       CampoFixo(192, rtl::FormatDateTime("ddmmyyyy", agora)), CampoBrancos(200, 41)},
      240);
  return arquivo + "\r\n" + lote;
}

std::string TOrvoBancoSantander::MontarMensagemSegmentoR(TOrvoTitulo& ATitulo) {
  rtl::TStringList& m = ATitulo.Mensagem();
  if (m.Count() == 0) return std::string(80, ' ');
  return CompletarADireita(m[0], 40) + CompletarADireita(m.Count() > 1 ? m[1] : std::string(), 40);
}

std::string TOrvoBancoSantander::MontarMensagemSegmentoS(TOrvoTitulo& ATitulo) {
  rtl::TStringList& m = ATitulo.Mensagem();
  if (m.Count() <= 2) return std::string(200, ' ');
  std::string texto;
  for (int i = 2; i < m.Count() && i < 7; ++i) texto += CompletarADireita(m[i], 40);
  return CompletarADireita(texto, 200);
}

std::string TOrvoBancoSantander::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string movimento = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string agencia = AgenciaComDigitoSantander(cedente);
  // The account (9) and its digit: a shorter account is zero-filled instead of pulling its digit
  // into the account's place.
  const std::string conta = DigitosNoCampo(UltimosCaracteres(FiltrarDigitos(cedente.Conta()), 9), 9, "Conta") +
                            DigitosNoCampo(FiltrarDigitos(cedente.ContaDigito), 1, "ContaDigito");
  const std::string digito = CalcularDigitoVerificador(ATitulo);
  const std::string especie = DefineEspecieDoc(ATitulo);
  std::string juros = DefineCodigoJurosMora(ATitulo);
  std::string data_juros = "00000000";
  if (foundation::TruncarCasas(ATitulo.ValorMoraJuros, fpCasasDecimaisMoraJuros) > 0)
    data_juros = DefineDataJurosMora(ATitulo, "ddmmyyyy");
  else
    juros = "3";
  const std::string valor_juros = juros == "2" ? MontarCampoValorMoraJuros(15, ATitulo)
                                               : NoCampoSantander(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros");
  const std::string protesto = MontarCampoInstrucoes400(ATitulo);
  const std::string dias_baixa =
      ATitulo.DataBaixa > 0
          ? NoCampoSantander(std::abs(DiaCivil(ATitulo.DataBaixa) - DiaCivil(ATitulo.Vencimento())), 2, "DataBaixa")
          : std::string("00");
  const std::string pessoa = DefineCodigoPessoaSacado(ATitulo);
  const std::string cep = CompletarADireita(FiltrarDigitos(sacado.CEP), 8, U'0');

  int sequencia = QtdRegsLote;
  std::vector<std::string> segmentos;
  const auto segmento = [&](const char* letra, std::initializer_list<TCampoCnab> resto) {
    std::vector<TCampoCnab> campos{CampoFixo(1, "03300013"), CampoFixo(9, NoCampoSantander(++sequencia, 5, "sequência")),
                                   CampoFixo(14, letra), CampoBrancos(15, 1), CampoFixo(16, movimento)};
    campos.insert(campos.end(), resto);
    segmentos.push_back(MontarRegistroCnab(campos, 240));
  };
  segmento("P", {CampoFixo(18, agencia), CampoFixo(23, conta), CampoFixo(33, conta), CampoBrancos(43, 2),
                 CampoNumero(45, 13, foundation::RemoverZerosIniciais(ATitulo.NossoNumero() + digito), "NossoNumero"),
                 CampoFixo(58, DefineCodigoCaracTitulo(ATitulo)), CampoFixo(59, DefineFormaCadastramento(ATitulo)),
                 CampoFixo(60, DefineTipoDocumento(ATitulo)), CampoBrancos(61, 2),
                 CampoTexto(63, 15, ATitulo.NumeroDocumento),
                 CampoFixo(78, especie == "31" ? "00000000" : DdmmyyyySantander(ATitulo.Vencimento())),
                 CampoFixo(86, CentavosSantander(ATitulo.ValorDocumento(), 15, "ValorDocumento")), CampoFixo(101, "00000"),
                 CampoBrancos(106, 1), CampoTexto(107, 2, especie), CampoFixo(109, ATitulo.Aceite == atSim ? "A" : "N"),
                 CampoFixo(110, DdmmyyyySantander(ATitulo.DataDocumento)), CampoTexto(118, 1, juros), CampoFixo(119, data_juros),
                 CampoFixo(127, valor_juros), CampoTexto(142, 1, DefineCodigoTipoDesconto(ATitulo)),
                 CampoFixo(143, DefineDataDesconto(ATitulo, "ddmmyyyy")),
                 CampoFixo(151, CentavosSantander(ATitulo.ValorDesconto, 15, "ValorDesconto")),
                 CampoFixo(166, CentavosSantander(ATitulo.ValorIOF, 15, "ValorIOF")),
                 CampoFixo(181, CentavosSantander(ATitulo.ValorAbatimento, 15, "ValorAbatimento")),
                 CampoTexto(196, 25, ATitulo.SeuNumero), CampoTexto(221, 4, protesto), CampoFixo(225, "0"),
                 CampoFixo(226, dias_baixa), CampoFixo(228, "00"), CampoBrancos(230, 11)});
  if (movimento == "01") {
    TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
    segmento("Q", {CampoTexto(18, 1, pessoa.substr(1)),
                   CampoNumero(19, 15, foundation::AlfanumericoMaiusculo(sacado.CNPJCPF), "CNPJCPF"),
                   CampoTexto(34, 40, rtl::Trim(sacado.NomeSacado)),
                   CampoTexto(74, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
                   CampoTexto(114, 15, rtl::Trim(sacado.Bairro)), CampoFixo(129, cep.substr(0, 5)),
                   CampoFixo(134, cep.substr(5, 3)), CampoTexto(137, 15, rtl::Trim(sacado.Cidade)),
                   CampoTexto(152, 2, sacado.UF), CampoTexto(154, 1, DefineCodigoPessoaAvalista(ATitulo)),
                   CampoNumero(155, 15, foundation::AlfanumericoMaiusculo(avalista.CNPJCPF), "CNPJCPF do avalista"),
                   CampoTexto(170, 40, avalista.NomeAvalista), CampoFixo(210, "000000000000"), CampoBrancos(222, 19)});
    if (ATitulo.PercentualMulta > 0) {
      const auto desconto = [&](int pos, TOrvoTipoDesconto tipo, TDateTime data, Currency valor, const char* campo) {
        const bool concede = tipo != tdNaoConcederDesconto;
        return std::vector<TCampoCnab>{
            CampoFixo(pos, TipoDescontoToString(tipo)),
            CampoFixo(pos + 1, concede && data > 0 ? DdmmyyyySantander(data) : "00000000"),
            CampoFixo(pos + 9, CentavosSantander(concede && valor > Currency() ? valor : Currency(), 15, campo))};
      };
      const std::vector<TCampoCnab> d2 =
          desconto(18, ATitulo.TipoDesconto2, ATitulo.DataDesconto2, ATitulo.ValorDesconto2, "ValorDesconto2");
      const std::vector<TCampoCnab> d3 =
          desconto(42, ATitulo.TipoDesconto3, ATitulo.DataDesconto3, ATitulo.ValorDesconto3, "ValorDesconto3");
      segmento("R", {d2[0], d2[1], d2[2], d3[0], d3[1], d3[2], CampoFixo(66, ATitulo.MultaValorFixo ? "1" : "2"),
                     CampoFixo(67, DdmmyyyySantander(ATitulo.DataMulta)),
                     CampoFixo(75, NoCampoSantander(CentesimosArredondados(ATitulo.PercentualMulta), 15, "PercentualMulta")),
                     CampoBrancos(90, 10), CampoFixo(100, MontarMensagemSegmentoR(ATitulo)), CampoBrancos(180, 61)});
    }
    if (cedente.PIX().TipoChavePIX != tchNenhuma)
      segmento("Y", {CampoFixo(18, "03"), CampoBrancos(20, 61), CampoFixo(81, CodigoChavePixSantander(cedente.PIX().TipoChavePIX)),
                     CampoTexto(82, 77, cedente.PIX().Chave), CampoTexto(159, 35, ATitulo.QrCode().txId),
                     CampoBrancos(194, 47)});
    segmento("S", {CampoFixo(18, "2"), CampoFixo(19, MontarMensagemSegmentoS(ATitulo)), CampoBrancos(219, 22)});
  }
  QtdRegsLote = sequencia;
  std::string texto;
  for (const std::string& s : segmentos) texto += (texto.empty() ? "" : "\r\n") + s;
  return texto;
}

std::string TOrvoBancoSantander::GerarRegistroTrailler240(rtl::TStringList&) {
  rtl::ScopeExit zerar([this]() noexcept {
    QtdRegsLote = 0;
    QtdRegsCobranca = 0;
    VlrRegsCobranca = 0;
  });
  const std::string lote = MontarRegistroCnab(
      {CampoFixo(1, "03300015"), CampoBrancos(9, 9), CampoFixo(18, NoCampoSantander(QtdRegsLote + 2, 6, "registros do lote")),
       CampoBrancos(24, 217)},
      240);
  const std::string arquivo = MontarRegistroCnab(
      {CampoFixo(1, "03399999"), CampoBrancos(9, 9), CampoFixo(18, "000001"),
       CampoFixo(24, NoCampoSantander(QtdRegsLote + 4, 6, "registros do arquivo")), CampoBrancos(30, 211)},
      240);
  return lote + "\r\n" + arquivo;
}

int TOrvoBancoSantander::DefinePosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 41 : 63; }

std::string TOrvoBancoSantander::DefineNossoNumeroRetorno(const std::string& Retorno) {
  const int tamanho = Boleto().LerNossoNumeroCompleto ? 13 : 12;
  fpTamanhoMaximoNossoNum = tamanho;
  return Copiar(Retorno, DefinePosicaoNossoNumeroRetorno(), tamanho);
}

void TOrvoBancoSantander::DefineOcorrenciaRetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  // (a code of no number would leave the title under no occurrence of the file's, silently)
  OcorrenciaRetorno(ALinha, 16);
  const std::string codigo = Copiar(ALinha, 16, 2);
  TOrvoTipoOcorrencia& tipo = ATitulo.OcorrenciaOriginal().Tipo;
  if (EmSantander(codigo, {"03", "06", "09", "17", "26", "30"})) {
    if (codigo == "03") tipo = toRetornoRegistroRecusado;
    else if (codigo == "26") tipo = toRetornoInstrucaoRejeitada;
    else if (codigo == "30") tipo = toRetornoAlteracaoDadosRejeitados;
    else if (codigo == "17") tipo = toRetornoLiquidadoAposBaixaOuNaoRegistro;
    else tipo = CodOcorrenciaToTipo(InteiroOuZero(codigo));
    for (int pos = 209; pos <= 217; pos += 2) {
      const int motivo = MotivoNumericoRetorno(ALinha, pos, 2);
      if (motivo <= 0) continue;
      ATitulo.MotivoRejeicaoComando().Add(Copiar(ALinha, pos, 2));
      ATitulo.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(tipo, motivo));
    }
    return;
  }
  struct Linha {
    const char* codigo;
    TOrvoTipoOcorrencia tipo;
  };
  static const Linha kOutros[] = {
      {"04", toRetornoTransferenciaCarteiraEntrada},   {"05", toRetornoTransferenciaCarteiraBaixa},
      {"19", toRetornoRecebimentoInstrucaoProtestar}, {"20", toRetornoRecebimentoInstrucaoSustarProtesto},
      {"23", toRetornoEntradaEmCartorio},              {"24", toRetornoRetiradoDeCartorio},
      {"25", toRetornoBaixaPorProtesto},               {"27", toRetornoAlteracaoUsoCedente},
      {"28", toRetornoDebitoTarifas},                  {"29", toRetornoOcorrenciasDoSacado},
      {"32", toRetornoIOFInvalido},                    {"51", toRetornoTituloDDAReconhecidoPagador},
      {"52", toRetornoTituloDDANaoReconhecidoPagador}, {"53", toRetornoTituloDDARecusadoCIP},
  };
  if (EmSantander(codigo, {"02", "11", "12", "13", "14"})) {
    tipo = CodOcorrenciaToTipo(InteiroOuZero(codigo));
    return;
  }
  for (const Linha& l : kOutros)
    if (codigo == l.codigo) tipo = l.tipo;
}

void TOrvoBancoSantander::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 1) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do banco\r\n" + fpNome);
  ExigirLarguraLinha(header, 0, 240);
  // Reading a nosso número may widen the maximum; it is always 12 again after each line, also
  // when a line stops the reading.
  rtl::ScopeExit restaurar([this]() noexcept { fpTamanhoMaximoNossoNum = 12; });
  const bool fisica = InteiroRetorno(header, 17, 1, 0) == 1;
  const std::string inscricao = fisica ? Copiar(header, 22, 11) : Copiar(header, 19, 14);
  const std::string agencia = Copiar(header, 33, 4);
  const std::string conta = CompletarAEsquerda(DigitosRetorno(header, 38, 9, "conta"), fpTamanhoConta, U'0');
  ValidarDadosRetorno(agencia, conta, inscricao, false);
  cedente.Nome = Copiar(header, 73, 30);
  cedente.CodigoCedente = Copiar(header, 53, 9);
  CNPJCPFRetorno(cedente, header, inscricao);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = Copiar(header, 37, 1);
  cedente.SetConta(conta);
  cedente.ContaDigito = Copiar(header, 47, 1);
  cedente.TipoInscricao = fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  boleto.ListadeBoletos().Clear();
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);

  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string segmento = Copiar(linha, 14, 1);
    fpTamanhoMaximoNossoNum = 12;
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *boleto.CriarTituloNaLista();
      titulo = &t;
      t.SetNossoNumero(NossoNumeroRetorno(linha, DefineNossoNumeroRetorno(linha)));
      t.SetCarteira(Copiar(linha, 54, 1));
      t.NumeroDocumento = Copiar(linha, 55, 15);
      t.SetVencimento(DataRetorno(linha, 70, 8));
      t.SetValorDocumento(ValorRetorno(linha, 78, 15));
      t.SeuNumero = Copiar(linha, 101, 25);
      if (Copiar(linha, 128, 1) == "1") {
        t.Sacado().Pessoa = pFisica;
        t.Sacado().CNPJCPF = rtl::Trim(Copiar(linha, 133, 11));
      } else {
        t.Sacado().Pessoa = pJuridica;
        t.Sacado().CNPJCPF = rtl::Trim(Copiar(linha, 129, 15));
      }
      t.Sacado().NomeSacado = rtl::Trim(Copiar(linha, 144, 40));
      t.ValorDespesaCobranca = ValorRetorno(linha, 194, 15);
      DefineOcorrenciaRetorno240(linha, t);
    } else if (segmento == "U") {
      if (!titulo) continue;  // a segment U of no title
      ExigirLarguraLinha(linha, i, 240);
      TOrvoTitulo& t = *titulo;
      LerValoresSegmentoU(linha, t);
      t.ValorPago = ValorRetorno(linha, 78, 15);
      t.ValorRecebido = ValorRetorno(linha, 93, 15);
      t.DataOcorrencia = DataRetorno(linha, 138, 8);
    } else if (segmento == "Y") {
      if (!titulo || Copiar(linha, 18, 2) != "03") continue;
      PreencherPIXDinamico(*titulo, rtl::Trim(Copiar(linha, 82, 77)), rtl::Trim(Copiar(linha, 159, 35)));
    }
  }
}

}  // namespace orvo::boleto
