// boleto/bancos/banco_itau.cpp — Itaú: nosso número, barcode, field rules, CNAB 400 and CNAB 240
// remittance records and the CNAB 400 return reader.
#include "boleto/bancos/banco_itau.h"

#include <string_view>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::AlfanumericoMaiusculo;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

std::string ddmmyy_itau(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }
std::string ddmmyyyy_itau(TDateTime data) { return rtl::FormatDateTime("ddmmyyyy", data); }
std::string dois_digitos_itau(const std::string& texto, std::string_view campo) {
  return DigitosNoCampo(rtl::Trim(texto), 2, campo);
}
// A CPF or CNPJ as the bank reads it: letters and digits, zeros on the left.
std::string documento_itau(std::string_view texto, int largura) {
  return DigitosNoCampo(AlfanumericoMaiusculo(texto), largura, "CNPJCPF");
}
std::string endereco_itau(const std::string& logradouro, const std::string& numero, const std::string& complemento) {
  return logradouro + " " + numero + " " + complemento;
}

// The carteiras whose nosso-número digit is taken over carteira and nosso número only, as the
// bank's collection manual lists them; every other carteira takes agency and account too.
constexpr std::string_view kCarteirasSemConta[] = {"126", "131", "146", "150", "168"};
// The carteiras written in the second CNAB 400 layout, records "61" and "62".
constexpr std::string_view kCarteirasRegistro61[] = {"102", "103", "107", "172", "173", "196"};

template <std::size_t N>
bool contem_itau(const std::string_view (&lista)[N], std::string_view valor) {
  for (std::string_view item : lista)
    if (item == valor) return true;
  return false;
}

}  // namespace

TOrvoBancoItau::TOrvoBancoItau(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobItau).Valores);
  fpTamanhoNumeroDocumento = 10;
  fpLayoutVersaoArquivo = 40;
  fpLayoutVersaoLote = 30;
  fpDensidadeGravacao = "0";
  fpModuloMultiplicadorInicial = 1;
  fpModuloMultiplicadorFinal = 2;
  fpModuloMultiplicadorAtual = 2;
  fpCodigosMoraAceitos = "123590919305";
}

std::string TOrvoBancoItau::MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo) {
  fpModulo->FormulaDigito = foundation::frModulo10;
  const std::string nosso_numero = CompletarAEsquerda(ATitulo.NossoNumero(), fpTamanhoMaximoNossoNum, U'0');
  if (contem_itau(kCarteirasSemConta, ATitulo.Carteira())) return ATitulo.Carteira() + nosso_numero;
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.Conta() + ATitulo.Carteira() + nosso_numero;
}

std::string TOrvoBancoItau::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return ATitulo.Carteira() +
         DigitosNoCampo(ATitulo.NossoNumero(), 8, fpNome, "NossoNumero" + DoTitulo(ATitulo)) +
         CalcularDigitoVerificador(ATitulo) +
         FiltrarDigitos(cedente.Agencia() + cedente.Conta() + cedente.ContaDigito) + "000";
}

std::string TOrvoBancoItau::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  const std::string texto = ATitulo.Carteira() + CompletarAEsquerda(ATitulo.NossoNumero(), 8, U'0');
  const std::string com_barra = rtl::Utf8Copy(texto, 1, 3) + "/" + rtl::Utf8Copy(texto, 4, rtl::Utf8Length(texto));
  return rtl::Utf8Copy(com_barra, 1, 12) + "-" + rtl::Utf8Copy(com_barra, 13, rtl::Utf8Length(com_barra)) +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoItau::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

std::string TOrvoBancoItau::DefineEspecieDoc(TOrvoTitulo& ATitulo) {
  static const char* const k240[][2] = {{"DM", "01"},  {"NP", "02"},  {"NS", "03"}, {"ME", "04"}, {"RC", "05"},
                                        {"CTR", "06"}, {"CSG", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"},
                                        {"DD", "15"},  {"EC", "16"},  {"CPS", "17"}, {"BDP", "18"}};
  static const char* const k400[][2] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"ME", "04"}, {"RC", "05"},
                                        {"CT", "06"}, {"CS", "07"}, {"DS", "08"}, {"LC", "09"}, {"ND", "13"},
                                        {"DD", "15"}, {"EC", "16"}, {"PS", "17"}};
  if (Boleto().LayoutRemessa == c240) {
    const std::string especie = rtl::Utf8UpperCase(ATitulo.EspecieDoc);
    for (const auto& linha : k240)
      if (especie == linha[0]) return linha[1];
    return "99";
  }
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  for (const auto& linha : k400)
    if (especie == linha[0]) return linha[1];
  return "99";
}

std::string TOrvoBancoItau::DefineCodigoPessoaSacado(TOrvoTitulo& ATitulo) {
  switch (ATitulo.Sacado().Pessoa) {
    case pFisica: return "1";
    case pJuridica: return "2";
    default: return "9";
  }
}

std::string TOrvoBancoItau::MontarCampoInstrucoes400(TOrvoTitulo& ATitulo) {
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  std::string instrucao;
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento) {
    if (ATitulo.TipoDiasProtesto() == diCorridos) instrucao = "81";
    else if (ATitulo.TipoDiasProtesto() == diUteis) instrucao = "82";
  } else if (ATitulo.DataNegativacao() > 0 && DiaCivil(ATitulo.DataNegativacao()) > vencimento) {
    instrucao = "66";
  }
  if (!instrucao.empty() && dois_digitos_itau(ATitulo.Instrucao1, "Instrucao1") == "00") ATitulo.Instrucao1 = instrucao;
  return instrucao;
}

std::string TOrvoBancoItau::DefineCodigoInscricaoRemessa(TOrvoTitulo& ATitulo) {
  const std::size_t n = AlfanumericoMaiusculo(ATitulo.Sacado().SacadoAvalista().CNPJCPF).size();
  if (Boleto().LayoutRemessa == c240 || n == 0) {
    switch (Boleto().Cedente().TipoInscricao) {
      case TOrvoPessoaCedente::pFisica: return "1";
      case TOrvoPessoaCedente::pJuridica: return "2";
      default: return "9";
    }
  }
  return n == 11 ? "3" : n == 14 ? "4" : "9";
}

void TOrvoBancoItau::DefinirProtestoNegativacao(TOrvoTitulo& ATitulo) {
  const std::string k = DefineCodigoNegativacaoRemessa(ATitulo);
  if (k == "7") {
    fDataProtestoNegativacao = ATitulo.DataNegativacao();
    fDiasProtestoNegativacao = std::to_string(ATitulo.DiasDeNegativacao());
  } else if (k == "0" && ATitulo.DataLimitePagto > 0) {
    fDataProtestoNegativacao = ATitulo.DataLimitePagto;
    fDiasProtestoNegativacao = std::to_string(DiaCivil(ATitulo.DataLimitePagto) - DiaCivil(ATitulo.Vencimento()));
  } else if (k != "3" && k != "8") {
    fDataProtestoNegativacao = ATitulo.DataProtesto();
    fDiasProtestoNegativacao = std::to_string(ATitulo.DiasDeProtesto());
  } else {
    fDataProtestoNegativacao = 0;
    fDiasProtestoNegativacao = "0";
  }
}

std::string TOrvoBancoItau::DiasProtestoNegativacao(TOrvoTitulo& ATitulo) {
  if (fDataProtestoNegativacao > 0 && DiaCivil(fDataProtestoNegativacao) > DiaCivil(ATitulo.Vencimento()))
    return DigitosNoCampo(fDiasProtestoNegativacao, 2, "DiasDeProtesto");
  return "00";
}

std::string TOrvoBancoItau::MontarCampoConvenio(int Tamanho) { return std::string(static_cast<std::size_t>(Tamanho), ' '); }
std::string TOrvoBancoItau::MontarCampoDigitoAgencia() { return " "; }
std::string TOrvoBancoItau::MontarCampoDigitoConta() { return " "; }
std::string TOrvoBancoItau::MontarCampoDigitoAgenciaConta() {
  return foundation::PreencherComZeros(Boleto().Cedente().ContaDigito, 1);
}
std::string TOrvoBancoItau::MontarCamposReservadosHeader240() {
  return std::string(54, ' ') + "000" + std::string(12, ' ');
}
void TOrvoBancoItau::EhObrigatorioAgenciaDV() {}
void TOrvoBancoItau::NaoPermiteFiltroWSNenhum() {}

int TOrvoBancoItau::DefinePosicaoNossoNumeroRetorno() { return Boleto().LayoutRemessa == c240 ? 41 : 86; }
int TOrvoBancoItau::DefinePosicaoCarteiraRetorno() { return Boleto().LayoutRemessa == c240 ? 38 : 83; }

std::string TOrvoBancoItau::DefineNossoNumeroRetorno(const std::string& Retorno) {
  const int tamanho = Boleto().LerNossoNumeroCompleto ? 9 : 8;
  fpAOwner.SetTamanhoMaximoNossoNum(tamanho);
  return Copiar(Retorno, DefinePosicaoNossoNumeroRetorno(), tamanho);
}

// ---- CNAB 400 remittance ----------------------------------------------------------------------

void TOrvoBancoItau::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoNumero(27, 4, FiltrarDigitos(cedente.Agencia()), "Agencia"),
       CampoFixo(31, "00"), CampoNumero(33, 5, cedente.Conta(), "Conta"), CampoNumero(38, 1, cedente.ContaDigito, "ContaDigito"),
       CampoBrancos(39, 8), CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoTexto(80, 15, fpNome), CampoFixo(95, ddmmyy_itau(data)), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoItau::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) return {};
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  return MontarRegistroCnab({CampoFixo(1, "62"), CampoTexto(3, 69, linha(0)), CampoTexto(72, 69, linha(1)),
                             CampoTexto(141, 69, linha(2)), CampoTexto(210, 69, linha(3)), CampoTexto(279, 69, linha(4)),
                             CampoBrancos(348, 47), CampoFixo(395, NumeroNoCampo(nRegistro + 1, 6, "sequencial do registro"))},
                            400);
}

void TOrvoBancoItau::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const std::string ocorrencia = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string aceite = DefineLetraAceite(ATitulo);
  const std::string especie = DefineEspecieDoc(ATitulo);
  const std::string data_mora = DefineDataJurosMora(ATitulo, "ddmmyy");
  const std::string data_desconto = DefineDataDesconto(ATitulo, "ddmmyy");
  const std::string inscricao = DefineCodigoInscricaoRemessa(ATitulo);
  const std::string documento = (inscricao == "3" || inscricao == "4") ? avalista.CNPJCPF : cedente.CNPJCPF();
  const std::string pessoa = DefineCodigoPessoaSacado(ATitulo);
  const std::string pessoa_avalista = DefineCodigoPessoaAvalista(ATitulo);
  MontarCampoInstrucoes400(ATitulo);
  DefinirProtestoNegativacao(ATitulo);

  std::string texto;
  for (int i = 0; i < ATitulo.Mensagem().Count(); ++i) texto += rtl::Trim(ATitulo.Mensagem()[i]) + " ";
  texto = rtl::Trim(texto);
  const std::string instrucao1 = rtl::Trim(ATitulo.Instrucao1), instrucao2 = rtl::Trim(ATitulo.Instrucao2);
  const auto CompletarADireita = [](std::string_view valor, int largura) {
    return foundation::CompletarADireita(valor, largura);
  };
  std::string sacador;
  if (instrucao1 == "94" || instrucao2 == "94")
    sacador = CompletarADireita(rtl::Utf8Copy(texto, 1, 30), 40);
  else if (instrucao1 == "93" || instrucao2 == "93")
    sacador = CompletarADireita(rtl::Utf8Copy(texto, 1, 30), 30) + "    " + data_mora;
  else
    sacador = CompletarADireita(avalista.NomeAvalista, 30) + "    " + data_mora;
  const auto numero_linha = [&ARemessa] { return CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro")); };
  const auto adicionar = [&ARemessa](const std::string& linha) { ARemessa.Add(MaiusculasAscii(linha)); };

  if (contem_itau(kCarteirasRegistro61, rtl::Trim(ATitulo.Carteira()))) {
    const std::string campo_nosso_numero = MontarCampoNossoNumero(ATitulo);
    // The guarantor's document is a number: zeros go on its left, so that the bank reads the
    // document that was given.
    adicionar(MontarRegistroCnab(
        {CampoFixo(1, "61"), CampoNumero(3, 4, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoFixo(7, "00"),
         CampoNumero(9, 5, FiltrarDigitos(cedente.Conta()), "Conta"), CampoTexto(14, 1, cedente.ContaDigito),
         {15, 3, TLadoPreenchimento::Esquerda, U' ', ATitulo.Carteira()}, CampoNumero(18, 8, ATitulo.NossoNumero(), "NossoNumero"),
         CampoTexto(26, 1, campo_nosso_numero.substr(campo_nosso_numero.size() - 1)), CampoFixo(27, "0"),
         CampoFixo(28, "R$  "), CampoFixo(32, CentavosCnab(ATitulo.ValorDocumento(), 13, "ValorDocumento")),
         CampoTexto(45, 10, ATitulo.SeuNumero), CampoFixo(55, ddmmyy_itau(ATitulo.Vencimento())),
         CampoNumero(61, 2, especie, "EspecieDoc"), CampoTexto(63, 1, aceite), CampoFixo(64, ddmmyy_itau(ATitulo.DataDocumento)),
         CampoNumero(70, 2, pessoa, "tipo de inscrição"), CampoFixo(72, documento_itau(sacado.CNPJCPF, 15)),
         CampoTexto(87, 30, sacado.NomeSacado), CampoBrancos(117, 9),
         CampoTexto(126, 40, endereco_itau(sacado.Logradouro, sacado.Numero, sacado.Complemento)),
         CampoTexto(166, 12, sacado.Bairro), CampoNumero(178, 8, FiltrarDigitos(sacado.CEP), "CEP"),
         CampoTexto(186, 15, sacado.Cidade), CampoTexto(201, 2, sacado.UF), CampoTexto(203, 30, avalista.NomeAvalista),
         CampoBrancos(233, 4), CampoTexto(237, 55, foundation::RemoverAcentuacao(ATitulo.LocalPagamento)),
         CampoBrancos(292, 55), CampoFixo(347, "01"), CampoFixo(349, documento_itau(avalista.CNPJCPF, 15)),
         CampoBrancos(364, 31), numero_linha()},
        400));
    if (const std::string mensagem = MontaInstrucoesCNAB400(ATitulo, ARemessa.Count()); !mensagem.empty())
      adicionar(mensagem);
    return;
  }

  adicionar(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoNumero(2, 2, inscricao, "CNPJCPF"), CampoFixo(4, documento_itau(documento, 14)),
       CampoNumero(18, 4, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoFixo(22, "00"),
       CampoNumero(24, 5, FiltrarDigitos(cedente.Conta()), "Conta"), CampoTexto(29, 1, cedente.ContaDigito), CampoBrancos(30, 4),
       CampoFixo(34, "0000"), CampoTexto(38, 25, ATitulo.SeuNumero), CampoNumero(63, 8, ATitulo.NossoNumero(), "NossoNumero"),
       CampoFixo(71, "0000000000000"), {84, 3, TLadoPreenchimento::Esquerda, U' ', ATitulo.Carteira()},
       CampoBrancos(87, 21), CampoFixo(108, "I"), CampoTexto(109, 2, ocorrencia),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_itau(ATitulo.Vencimento())),
       CampoFixo(127, CentavosCnab(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoFixo(140, NumeroNoCampo(fpNumero, 3, "número do banco")),
       CampoFixo(143, "00000"), CampoNumero(148, 2, especie, "EspecieDoc"), CampoTexto(150, 1, aceite),
       CampoFixo(151, ddmmyy_itau(ATitulo.DataDocumento)), CampoFixo(157, dois_digitos_itau(ATitulo.Instrucao1, "Instrucao1")),
       CampoFixo(159, dois_digitos_itau(ATitulo.Instrucao2, "Instrucao2")),
       CampoNumero(161, 13, CentesimosArredondados(ATitulo.ValorMoraJuros), "ValorMoraJuros"),
       CampoNumero(174, 6, data_desconto, "DataDesconto"),
       CampoFixo(180, ATitulo.ValorDesconto > Currency() ? CentavosCnab(ATitulo.ValorDesconto, 13, "ValorDesconto") : std::string(13, '0')),
       CampoFixo(193, CentavosCnab(ATitulo.ValorIOF, 13, "ValorIOF")), CampoFixo(206, CentavosCnab(ATitulo.ValorAbatimento, 13, "ValorAbatimento")),
       CampoNumero(219, 2, pessoa, "tipo de inscrição"), CampoFixo(221, documento_itau(sacado.CNPJCPF, 14)),
       CampoTexto(235, 30, sacado.NomeSacado), CampoBrancos(265, 10),
       CampoTexto(275, 40, endereco_itau(sacado.Logradouro, sacado.Numero, sacado.Complemento)),
       CampoTexto(315, 12, sacado.Bairro), CampoNumero(327, 8, FiltrarDigitos(sacado.CEP), "CEP"),
       CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF), CampoTexto(352, 40, sacador),
       CampoFixo(392, DiasProtestoNegativacao(ATitulo)), CampoBrancos(394, 1), numero_linha()},
      400));

  if (ATitulo.PercentualMulta > 0)
    adicionar(MontarRegistroCnab(
        {CampoFixo(1, "2"), CampoFixo(2, ATitulo.MultaValorFixo ? "1" : "2"),
         CampoFixo(3, ATitulo.DataMulta > 0 ? ddmmyyyy_itau(ATitulo.DataMulta) : std::string("00000000")),
         CampoNumero(11, 13, CentesimosArredondados(ATitulo.PercentualMulta), "PercentualMulta"), CampoBrancos(24, 371),
         numero_linha()},
        400));

  const std::string& chave = cedente.PIX().Chave;
  if (!chave.empty()) {
    const std::string txid = ATitulo.QrCode().txId;
    adicionar(MontarRegistroCnab({CampoFixo(1, "3"), CampoTexto(2, 77, txid.empty() ? chave : std::string()),
                                  CampoTexto(79, 64, txid), CampoBrancos(143, 252), numero_linha()},
                                 400));
  }

  if (!sacado.Email.empty() || !avalista.CNPJCPF.empty()) {
    const auto desconto = [](Currency valor, TDateTime data, int pos, const char* campo) {
      const bool com = valor > Currency();
      return std::vector<TCampoCnab>{CampoTexto(pos, 6, com ? ddmmyy_itau(data) : std::string()),
                                     CampoTexto(pos + 6, 13, com ? CentavosCnab(valor, 13, campo) : std::string())};
    };
    std::vector<TCampoCnab> campos = {
        CampoFixo(1, "5"), CampoTexto(2, 120, sacado.Email), CampoNumero(122, 2, pessoa_avalista, "tipo de inscrição"),
        CampoFixo(124, documento_itau(avalista.CNPJCPF, 14)),
        CampoTexto(138, 40, endereco_itau(avalista.Logradouro, avalista.Numero, avalista.Complemento)),
        CampoTexto(178, 12, avalista.Bairro), CampoNumero(190, 8, FiltrarDigitos(avalista.CEP), "CEP"),
        CampoTexto(198, 15, avalista.Cidade), CampoTexto(213, 2, avalista.UF), CampoBrancos(215, 139)};
    for (const TCampoCnab& c : desconto(ATitulo.ValorDesconto2, ATitulo.DataDesconto2, 354, "ValorDesconto2")) campos.push_back(c);
    for (const TCampoCnab& c : desconto(ATitulo.ValorDesconto3, ATitulo.DataDesconto3, 373, "ValorDesconto3")) campos.push_back(c);
    campos.push_back(CampoBrancos(392, 3));
    campos.push_back(numero_linha());
    adicionar(MontarRegistroCnab(campos, 400));
  }
}

// ---- CNAB 240 remittance ----------------------------------------------------------------------

std::string TOrvoBancoItau::GerarRegistroTransacao240(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  fTipoOcorrenciaRemessa = TipoOcorrenciaToCodRemessa(ATitulo.OcorrenciaOriginal().Tipo);
  const std::string especie = DefineEspecieDoc(ATitulo);
  const std::string aceite = DefineLetraAceite(ATitulo);
  const std::string negativacao = DefineCodigoNegativacaoRemessa(ATitulo);
  DefinirProtestoNegativacao(ATitulo);
  const std::string data_mora = DefineDataJurosMora(ATitulo, "ddmmyyyy");
  const std::string data_desconto = DefineDataDesconto(ATitulo, "ddmmyyyy");
  const std::string pessoa = DefineCodigoPessoaSacado(ATitulo);
  const std::string pessoa_avalista = DefineCodigoPessoaAvalista(ATitulo);
  ++QtdRegsCobranca;
  VlrRegsCobranca += ATitulo.ValorDocumento().ToDouble();

  const std::string banco = NumeroNoCampo(fpNumero, 3, "número do banco");
  const auto segmento = [&](const char* letra, std::initializer_list<TCampoCnab> campos) {
    ++QtdRegsLote;
    std::vector<TCampoCnab> linha = {CampoFixo(1, banco), CampoFixo(4, "0001"), CampoFixo(8, "3"),
                                     CampoFixo(9, NumeroNoCampo(QtdRegsLote, 5, "quantidade de registros")), CampoFixo(14, letra),
                                     CampoBrancos(15, 1), CampoTexto(16, 2, fTipoOcorrenciaRemessa)};
    linha.insert(linha.end(), campos);
    return MontarRegistroCnab(linha, 240);
  };
  const auto zeros_ou = [](bool condicao, const std::string& valor, std::size_t largura) {
    return condicao ? valor : std::string(largura, '0');
  };
  const TDateTime vencimento = ATitulo.Vencimento();
  const bool baixa = ATitulo.DataBaixa > 0 && DiaCivil(ATitulo.DataBaixa) > DiaCivil(vencimento);

  const std::string p = segmento(
      "P",
      {CampoFixo(18, "0"), CampoNumero(19, 4, FiltrarDigitos(cedente.Agencia()), "Agencia"), CampoBrancos(23, 1),
       CampoFixo(24, "0000000"), CampoNumero(31, 5, FiltrarDigitos(cedente.Conta()), "Conta"), CampoBrancos(36, 1),
       CampoTexto(37, 1, cedente.ContaDigito), {38, 3, TLadoPreenchimento::Esquerda, U' ', ATitulo.Carteira()},
       CampoNumero(41, 8, ATitulo.NossoNumero(), "NossoNumero"), CampoTexto(49, 1, CalcularDigitoVerificador(ATitulo)),
       CampoBrancos(50, 8), CampoFixo(58, "00000"), CampoTexto(63, 10, ATitulo.NumeroDocumento), CampoBrancos(73, 5),
       CampoFixo(78, ddmmyyyy_itau(vencimento)), CampoFixo(86, CentavosCnab(ATitulo.ValorDocumento(), 15, "ValorDocumento")),
       CampoFixo(101, "00000"), CampoFixo(106, "0"), CampoNumero(107, 2, especie, "EspecieDoc"), CampoTexto(109, 1, aceite),
       CampoFixo(110, ddmmyyyy_itau(ATitulo.DataDocumento)), CampoFixo(118, "0"), CampoNumero(119, 8, data_mora, "DataMoraJuros"),
       CampoFixo(127, zeros_ou(ATitulo.ValorMoraJuros > 0,
                               NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 15, "ValorMoraJuros"), 15)),
       CampoFixo(142, "0"), CampoNumero(143, 8, data_desconto, "DataDesconto"),
       CampoFixo(151, zeros_ou(ATitulo.ValorDesconto > Currency(), CentavosCnab(ATitulo.ValorDesconto, 15, "ValorDesconto"), 15)),
       CampoFixo(166, CentavosCnab(ATitulo.ValorIOF, 15, "ValorIOF")), CampoFixo(181, CentavosCnab(ATitulo.ValorAbatimento, 15, "ValorAbatimento")),
       CampoTexto(196, 25, ATitulo.SeuNumero), CampoTexto(221, 1, negativacao),
       CampoFixo(222, DiasProtestoNegativacao(ATitulo)), CampoFixo(224, baixa ? "1" : "0"),
       CampoFixo(225, baixa ? NumeroNoCampo(DiaCivil(ATitulo.DataBaixa) - DiaCivil(vencimento), 2, "DataBaixa") : std::string("00")),
       CampoFixo(227, "0000000000000"), CampoBrancos(240, 1)});

  const std::string q = segmento(
      "Q",
      {CampoTexto(18, 1, pessoa), CampoFixo(19, documento_itau(sacado.CNPJCPF, 15)),
       CampoTexto(34, 30, sacado.NomeSacado), CampoBrancos(64, 10),
       CampoTexto(74, 40, endereco_itau(sacado.Logradouro, sacado.Numero, sacado.Complemento)),
       CampoTexto(114, 15, sacado.Bairro), CampoNumero(129, 8, FiltrarDigitos(sacado.CEP), "CEP"),
       CampoTexto(137, 15, sacado.Cidade), CampoTexto(152, 2, sacado.UF), CampoTexto(154, 1, pessoa_avalista),
       CampoFixo(155, documento_itau(avalista.CNPJCPF, 15)), CampoTexto(170, 30, avalista.NomeAvalista),
       CampoBrancos(200, 10), CampoFixo(210, "000"), CampoBrancos(213, 28)});

  const bool instrucao_com_r =
      fTipoOcorrenciaRemessa == "01" || fTipoOcorrenciaRemessa == "49" || fTipoOcorrenciaRemessa == "31";
  const bool multa = ATitulo.PercentualMulta > 0;
  if (!instrucao_com_r ||
      !(ATitulo.ValorDesconto2 > Currency() || ATitulo.ValorDesconto3 > Currency() || multa))
    return p + "\r\n" + q;
  const std::string r = segmento(
      "R",
      {CampoFixo(18, "0"),
       CampoFixo(19, zeros_ou(ATitulo.ValorDesconto2 > Currency(), ddmmyyyy_itau(ATitulo.DataDesconto2), 8)),
       CampoFixo(27, CentavosCnab(ATitulo.ValorDesconto2, 15, "ValorDesconto2")), CampoFixo(42, "0"),
       CampoFixo(43, zeros_ou(ATitulo.ValorDesconto3 > Currency(), ddmmyyyy_itau(ATitulo.DataDesconto3), 8)),
       CampoFixo(51, CentavosCnab(ATitulo.ValorDesconto3, 15, "ValorDesconto3")),
       CampoFixo(66, multa ? (ATitulo.MultaValorFixo ? "1" : "2") : "0"),
       CampoFixo(67, zeros_ou(multa && ATitulo.DataMulta > 0, ddmmyyyy_itau(ATitulo.DataMulta), 8)),
       CampoFixo(75, zeros_ou(multa, NumeroNoCampo(CentesimosArredondados(ATitulo.PercentualMulta), 15, "PercentualMulta"), 15)),
       CampoBrancos(90, 110), CampoFixo(200, "0000000000000000"), CampoBrancos(216, 1),
       CampoFixo(217, std::string(12, '0')), CampoBrancos(229, 2), CampoFixo(231, "0"), CampoBrancos(232, 9)});
  return p + "\r\n" + q + "\r\n" + r;
}

// ---- CNAB 400 return --------------------------------------------------------------------------

std::string TOrvoBancoItau::CodEspecieToEspecieDoc(int CodEspecie) {
  switch (CodEspecie) {
    case 0: return "99";
    case 1: return "DM";
    case 2: return "NP";
    case 3: return "NS";
    case 4: return "ME";
    case 5: return "RC";
    case 6: return "CT";
    case 7: return "CS";
    case 8: return "DS";
    case 9: return "LC";
    case 13: return "ND";
    case 15: return "DD";
    case 16: return "EC";
    case 17: return "PS";
    default: return "DV";
  }
}

void TOrvoBancoItau::LerRetorno400(rtl::TStringList& ARetorno) {
  // The nosso número is read with the width the reading asks for; the bank's maximum must not
  // outlive the reading, also when the file is refused half-way.
  struct Restaurar {
    TOrvoBanco& banco;
    int original;
    ~Restaurar() { banco.SetTamanhoMaximoNossoNum(original); }
  } restaurar{fpAOwner, fpAOwner.TamanhoMaximoNossoNum()};

  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(header, 27, 4));
  const std::string conta = rtl::Trim(Copiar(header, 33, 5));
  const std::string digito_conta = Copiar(header, 38, 1);
  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(primeira, 1, 400);
  const bool pessoa_fisica = Copiar(primeira, 2, 2) == "01";
  const std::string documento = pessoa_fisica ? Copiar(primeira, 7, 11) : Copiar(primeira, 4, 14);

  ValidarDadosRetorno(agencia, conta, documento, false);
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  boleto.DataCreditoLanc = DataRetorno(header, 114, 6);
  cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  cedente.Nome = nome;
  CNPJCPFRetorno(cedente, primeira, documento);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = "0";
  cedente.SetConta(conta);
  cedente.ContaDigito = digito_conta;

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo_registro = Copiar(linha, 1, 1);
    if (tipo_registro == "3") {
      if (titulo) titulo->QrCode().emv = rtl::Trim(Copiar(linha, 2, 390));
      continue;
    }
    if (tipo_registro != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    titulo = boleto.CriarTituloNaLista();
    TOrvoTitulo& t = *titulo;
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    t.SetCarteira(Copiar(linha, 83, 3));
    const TOrvoTipoOcorrencia tipo = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 109, 2, 0));
    t.OcorrenciaOriginal().Tipo = tipo;
    t.Sacado().NomeSacado = Copiar(linha, 325, 30);
    const auto motivo = [&](int pos, int n) {
      const int codigo = MotivoNumericoRetorno(linha, pos, n);
      if (codigo == 0) return;
      t.MotivoRejeicaoComando().Add(Copiar(linha, pos, n));
      t.DescricaoMotivoRejeicaoComando().Add(fpAOwner.CodMotivoRejeicaoToDescricao(tipo, codigo));
    };
    if (tipo == toRetornoAlegacaoDoSacado || tipo == toRetornoInstrucaoCancelada ||
        tipo == toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) {
      motivo(302, 4);
    } else {
      for (int pos = 378; pos <= 384; pos += 2) motivo(pos, 2);
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    t.EspecieDoc = CodEspecieToEspecieDoc(InteiroRetorno(linha, 174, 2, -1));
    if (const TDateTime data = DataRetorno(linha, 147, 6); data > 0) t.SetVencimento(data);
    LerValoresDetalhe400(linha, t);
    t.SetNossoNumero(NossoNumeroRetorno(linha, DefineNossoNumeroRetorno(linha)));
    t.SetCarteira(Copiar(linha, 83, 3));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.CodigoLiquidacao = Copiar(linha, 393, 2);
    t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(t.CodigoLiquidacao);
    t.Liquidacao().Banco = InteiroRetorno(linha, 166, 3, -1);
    t.Liquidacao().Agencia = Copiar(linha, 169, 4);
    t.Liquidacao().Origem.clear();
    if (const TDateTime data = DataRetorno(linha, 296, 6); data > 0) t.DataCredito = data;
    if (const TDateTime data = DataRetorno(linha, 111, 6); data > 0) t.DataBaixa = data;
  }
}

}  // namespace orvo::boleto
