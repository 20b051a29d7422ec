// boleto/bancos/banco_uniprime.cpp — Uniprime: nosso número and its digit, barcode, CNAB 400
// remittance, CNAB 400 and CNAB 240 returns.
#include "boleto/bancos/banco_uniprime.h"

#include <string_view>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

std::string ddmmyy_uniprime(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The digits of a text read as a number (0 when there are none): the agency and account of the
// records.
int64_t numero_dos_digitos_uniprime(std::string_view texto) {
  const std::string digitos = FiltrarDigitos(texto);
  int64_t valor = 0;
  return (!digitos.empty() && rtl::TryStrToInt64(digitos, valor)) ? valor : 0;
}

// The occurrences whose first reason is kept even when it is "00": it then tells how the
// title was registered, settled or written off.
bool primeiro_motivo_sempre_uniprime(int ocorrencia) {
  return ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 || ocorrencia == 15 ||
         ocorrencia == 17;
}

}  // namespace

TOrvoBancoUniprime::TOrvoBancoUniprime(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobUniprime).Valores);
}

std::string TOrvoBancoUniprime::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 7;
  fpModulo->Documento = ATitulo.Carteira() + ATitulo.NossoNumero();
  fpModulo->Calcular();
  return DigitoModulo11ComP();
}

std::string TOrvoBancoUniprime::AgenciaCodigoBarras() {
  return DigitosNoCampo(FiltrarDigitos(Boleto().Cedente().Agencia()), 4, fpNome, "Agencia");
}

std::string TOrvoBancoUniprime::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  return AgenciaCodigoBarras() + ATitulo.Carteira() + ATitulo.NossoNumero() +
         SignificativosNoCampo(Boleto().Cedente().Conta(), 7, fpNome,
                               "Conta" + DoTitulo(ATitulo)) +
         "0";
}

std::string TOrvoBancoUniprime::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoUniprime::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoUniprime::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 20, fpNome, "CodigoCedente")),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, fpNome),
       CampoFixo(95, ddmmyy_uniprime(data)), CampoBrancos(101, 8), CampoFixo(109, "MX"),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, fpNome, "NumeroRemessa")), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoUniprime::UmCaractere(const std::string& AValor, const std::string& ACampo, TOrvoTitulo& ATitulo) {
  if (AValor.size() > 1)
    throw EOrvoBoleto(fpNome + ": " + ACampo + " (" + AValor + ") não cabe em 1 posição do título \"" +
                      ATitulo.NumeroDocumento + "\"");
  return AValor;
}

void TOrvoBancoUniprime::NossoNumeroRemessa(TOrvoTitulo& ATitulo, std::string& ANossoNumero, std::string& ADigito) {
  const std::string nosso_numero = ATitulo.NossoNumero();
  ANossoNumero = DigitosNoCampo(FiltrarDigitos(nosso_numero), 11, fpNome,
                                "NossoNumero" + DoTitulo(ATitulo));
  // A title without its number (the bank assigns it) goes as zeros with the digit "0"; an empty
  // number is never written short.
  const bool sem_numero = ANossoNumero == std::string(11, '0');
  if (nosso_numero.empty() || (sem_numero && Boleto().Cedente().ResponEmissao == tbBancoEmite))
    ADigito = "0";
  else
    ADigito = CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoUniprime::EspecieRemessa400(TOrvoTitulo& ATitulo) {
  constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
      {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"}};
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return std::string(codigo);
  return ATitulo.EspecieDoc;
}

std::string TOrvoBancoUniprime::InstrucoesRemessa400(TOrvoTitulo& ATitulo, const std::string& AMovimento) {
  const std::string titulo = DoTitulo(ATitulo);
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento)
    return "06" + NumeroNoCampo(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, fpNome, "DiasDeProtesto" + titulo);
  if (AMovimento == "31") return "9999";
  return DigitosNoCampo(rtl::Trim(ATitulo.Instrucao1), 2, fpNome, "Instrucao1" + titulo) +
         DigitosNoCampo(rtl::Trim(ATitulo.Instrucao2), 2, fpNome, "Instrucao2" + titulo);
}

double TOrvoBancoUniprime::PercentualMultaRemessa400(TOrvoTitulo& ATitulo) { return PercentualMultaDoTitulo(ATitulo); }

void TOrvoBancoUniprime::AjustarRegistro1(std::vector<TCampoCnab>&, TOrvoTitulo&) {}

std::vector<TCampoCnab> TOrvoBancoUniprime::CamposDescontosRegistro2(TOrvoTitulo&) { return {CampoBrancos(322, 45)}; }

void TOrvoBancoUniprime::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  std::string nosso_numero, digito;
  NossoNumeroRemessa(ATitulo, nosso_numero, digito);
  const std::string movimento = MovimentoRemessa400(ATitulo);
  const std::string carteira = numero(NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira"), 3, "Carteira");
  const std::string agencia = numero(numero_dos_digitos_uniprime(cedente.Agencia()), 5, "Agencia");
  const std::string conta = numero(numero_dos_digitos_uniprime(cedente.Conta()), 7, "Conta");
  const std::string conta_digito = UmCaractere(cedente.ContaDigito, "ContaDigito", ATitulo);
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(fpNome + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  const TDateTime desconto = ATitulo.DataDesconto;

  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "1"), CampoBrancos(2, 19), CampoFixo(21, "0"), CampoFixo(22, carteira), CampoFixo(25, agencia),
      CampoFixo(30, conta), CampoTexto(37, 1, conta_digito), CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, "000"),
      CampoFixo(66, ATitulo.PercentualMulta > 0 ? "2" : "0"),
      CampoFixo(67, numero(CentesimosArredondados(PercentualMultaRemessa400(ATitulo)), 4, "PercentualMulta")),
      CampoFixo(71, nosso_numero), CampoFixo(82, digito),
      CampoFixo(83, numero(EmCentavosPar(ATitulo.ValorDescontoAntDia), 10, "ValorDescontoAntDia")),
      CampoFixo(93, ATitulo.CarteiraEnvio == tceCedente ? "2" : "1"), CampoBrancos(94, 12), CampoFixo(106, "2"),
      CampoBrancos(107, 2), CampoFixo(109, movimento), CampoTexto(111, 10, ATitulo.NumeroDocumento),
      CampoFixo(121, ddmmyy_uniprime(ATitulo.Vencimento())),
      CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
      CampoFixo(140, "00000000"), CampoTexto(148, 2, EspecieRemessa400(ATitulo)), CampoFixo(150, "N"),
      CampoFixo(151, ddmmyy_uniprime(ATitulo.DataDocumento)), CampoTexto(157, 4, InstrucoesRemessa400(ATitulo, movimento)),
      CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
      CampoFixo(174, DiaCivil(desconto) < DiaCivil(rtl::EncodeDate(2000, 1, 1)) ? std::string("000000")
                                                                              : ddmmyy_uniprime(desconto)),
      CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
      CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
      CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
      CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99"),
      CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 40, sacado.NomeSacado),
      CampoTexto(275, 40,
                 sacado.Logradouro + " " + sacado.Numero + " " + sacado.Bairro + " " + sacado.Cidade + " " + sacado.UF),
      CampoBrancos(315, 12), CampoTexto(327, 8, cep),
      CampoTexto(335, 60, mensagem.Count() > 0 ? mensagem[0] : std::string()),
      CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))};
  AjustarRegistro1(campos, ATitulo);
  const std::string registro1 = MaiusculasAscii(MontarRegistroCnab(campos, 400));
  if (mensagem.Count() < 2) {
    ARemessa.Add(registro1);
    return;
  }

  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  std::vector<TCampoCnab> registro2 = {CampoFixo(1, "2"), CampoTexto(2, 80, linha(1)), CampoTexto(82, 80, linha(2)),
                                       CampoTexto(162, 80, linha(3)), CampoTexto(242, 80, linha(4))};
  for (TCampoCnab& c : CamposDescontosRegistro2(ATitulo)) registro2.push_back(std::move(c));
  registro2.insert(registro2.end(), {CampoFixo(367, carteira), CampoFixo(370, agencia), CampoFixo(375, conta),
                                     CampoTexto(382, 1, conta_digito), CampoFixo(383, nosso_numero), CampoFixo(394, digito),
                                     CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 2, 6, "sequencial do registro"))});
  const std::string mensagem_registro = MaiusculasAscii(MontarRegistroCnab(registro2, 400));
  // Both records are built before either is added: a refused message leaves no detail alone.
  ARemessa.Add(registro1);
  ARemessa.Add(mensagem_registro);
}

std::string TOrvoBancoUniprime::GerarRegistroTransacao240(TOrvoTitulo&) { RecusarLayoutSemEscritor(240); }

void TOrvoBancoUniprime::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

int TOrvoBancoUniprime::PosicaoAgenciaRetorno400() { return 26; }

std::string TOrvoBancoUniprime::CodigoEmpresaRetorno400() {
  return CompletarAEsquerda(Boleto().Cedente().CodigoCedente, 20, U'0');
}

void TOrvoBancoUniprime::AssumirCodigoEmpresaRetorno400(const std::string& ACodigo) {
  Boleto().Cedente().CodigoCedente = ACodigo;
}

std::string TOrvoBancoUniprime::DescricaoMotivoRetorno400(const std::string& ALinha, int APosicao,
                                                          TOrvoTipoOcorrencia ATipo) {
  return CodMotivoRejeicaoToDescricao(ATipo, CodigoRetorno(ALinha, APosicao, 2));
}

void TOrvoBancoUniprime::LerMotivosRetorno400(const std::string& ALinha, int AOcorrencia, TOrvoTitulo& ATitulo) {
  const auto adicionar = [&ATitulo](const std::string& motivo, const std::string& descricao) {
    ATitulo.MotivoRejeicaoComando().Add(motivo);
    ATitulo.DescricaoMotivoRejeicaoComando().Add(descricao);
  };
  if (AOcorrencia == 19) {
    const std::string motivo = Copiar(ALinha, 295, 1);
    adicionar(motivo, motivo == "A" ? "A - Aceito" : "D - Desprezado");
    return;
  }
  const TOrvoTipoOcorrencia tipo = ATitulo.OcorrenciaOriginal().Tipo;
  for (int posicao = 319; posicao < 329; posicao += 2) {
    // A pair of blanks is no reason: it reads as "00".
    std::string motivo = Copiar(ALinha, posicao, 2);
    if (rtl::Trim(motivo).empty()) motivo = "00";
    const bool zero = motivo == "00";
    if (posicao == 319 && !primeiro_motivo_sempre_uniprime(AOcorrencia) && zero) {
      adicionar("00", "Sem Motivo");
    } else if (!zero || (posicao == 319 && primeiro_motivo_sempre_uniprime(AOcorrencia))) {
      adicionar(motivo, DescricaoMotivoRetorno400(ALinha, posicao, tipo));
    }
  }
}

void TOrvoBancoUniprime::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  const std::string& primeiro = ARetorno[1];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(primeiro, 1, 400);
  const std::string codigo = rtl::Trim(Copiar(header, 27, 20));
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(primeiro, PosicaoAgenciaRetorno400(), fpTamanhoAgencia));
  const std::string conta = rtl::Trim(Copiar(primeiro, 30, fpTamanhoConta));
  const std::string conta_digito = Copiar(primeiro, 37, 1);
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  boleto.DataCreditoLanc = DataRetorno(header, 380, 6);
  const int tipo_inscricao = InteiroRetorno(primeiro, 2, 2, 0);
  const std::string documento = tipo_inscricao == 11 ? Copiar(primeiro, 7, 11) : Copiar(primeiro, 4, 14);

  ValidarDadosRetorno(agencia, conta);
  if (!boleto.LeCedenteRetorno && codigo != CodigoEmpresaRetorno400())
    throw foundation::EOrvoException("Código da Empresa do arquivo inválido");
  TOrvoCedente& cedente = boleto.Cedente();
  cedente.TipoInscricao = tipo_inscricao == 11 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    // a document the file gives that is none refuses the file naming its line (blank or zeros: none)
    DocumentoDoBeneficiarioRetorno(cedente, primeiro, documento);
    AssumirCodigoEmpresaRetorno400(codigo);
    cedente.Nome = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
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
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    LerMotivosRetorno400(linha, ocorrencia, t);
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    LerValoresDetalhe400(linha, t);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 71, 11)));
    t.SetCarteira(Copiar(linha, 22, 3));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

// ---- CNAB 240 return -----------------------------------------------------------------------------

void TOrvoBancoUniprime::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirCabecalhosRetorno240(ARetorno, 1, InteiroComZeros(fpNumero, 3));
  TOrvoBoleto& boleto = Boleto();
  const std::string& header = ARetorno[0];
  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const std::string nome = rtl::Trim(Copiar(header, 73, 30));
  const std::string documento = foundation::AlfanumericoMaiusculo(Copiar(header, 19, 14));
  const std::string convenio = rtl::Trim(Copiar(header, 33, 20));

  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && documento != foundation::AlfanumericoMaiusculo(cedente.CNPJCPF()))
    throw foundation::EOrvoException("CNPJ\\CPF do arquivo inválido");
  if (boleto.LeCedenteRetorno) {
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, header, documento);
    cedente.Convenio = convenio;
  }
  cedente.TipoInscricao =
      InteiroRetorno(header, 18, 1, 0) == 1 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;

  boleto.ListadeBoletos().Clear();
  LerSegmentosRetorno240(
      ARetorno, boleto, "U", false,
      [this](const std::string& linha, TOrvoTitulo& t) {
        LerSegmentoTRetorno240(linha, t, *this, 38, 11);
      },
      LerSegmentoURetorno240);
}

}  // namespace orvo::boleto
