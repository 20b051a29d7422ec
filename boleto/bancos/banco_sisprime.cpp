// boleto/bancos/banco_sisprime.cpp — Sisprime: nosso número and its digit, barcode, CNAB 400
// remittance and return, and the code tables of its language.
#include "boleto/bancos/banco_sisprime.h"
#include "boleto/bancos/codigos_familia_bradesco.h"

#include <string_view>
#include <utility>
#include <vector>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

std::string ddmmyy_sisprime(TDateTime data) { return DataCnab(data, "ddmmyy"); }

// The digits of a text read as a number (0 when there are none): agency and account of the detail.
int64_t numero_dos_digitos_sisprime(std::string_view texto) {
  const std::string digitos = FiltrarDigitos(texto);
  int64_t valor = 0;
  return (!digitos.empty() && rtl::TryStrToInt64(digitos, valor)) ? valor : 0;
}

// The occurrences whose first reason is kept even when it is "00": it then tells how the title
// was registered, settled or written off.
bool primeiro_motivo_sempre_sisprime(int ocorrencia) {
  return ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 || ocorrencia == 15 ||
         ocorrencia == 17;
}

// The species codes of the detail, compared exactly (letter case counts).
constexpr std::pair<std::string_view, std::string_view> kEspeciesSisprime[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"}};

std::string especie_sisprime(const std::string& especie_doc) {
  const std::string especie = rtl::Trim(especie_doc);
  for (const auto& [sigla, codigo] : kEspeciesSisprime)
    if (especie == sigla) return std::string(codigo);
  return especie_doc;
}

}  // namespace

TOrvoBancoSisprime::TOrvoBancoSisprime(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoSisprime).Valores);
}

std::string TOrvoBancoSisprime::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->MultiplicadorFinal = 7;
  fpModulo->Documento = ATitulo.Carteira() + ATitulo.NossoNumero();
  fpModulo->Calcular();
  return DigitoModulo11ComP();
}

std::string TOrvoBancoSisprime::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), fpTamanhoAgencia, fpNome, "Agencia" + titulo) +
         ATitulo.Carteira() + ATitulo.NossoNumero() + SignificativosNoCampo(cedente.Conta(), 7, fpNome, "Conta" + titulo) +
         "0";
}

std::string TOrvoBancoSisprime::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.Carteira() + "/" + ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoSisprime::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + "/" + cedente.Conta() + "-" + cedente.ContaDigito;
}

// ---- code tables ---------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoSisprime::CodOcorrenciaToTipo(int CodOcorrencia) {
  return FTabelas.CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

std::string TOrvoBancoSisprime::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return FTabelas.TipoOcorrenciaToCod(Boleto().LayoutRemessa, TipoOcorrencia);
}

std::string TOrvoBancoSisprime::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return FTabelas.TipoOcorrenciaToDescricao(Boleto().LayoutRemessa, TipoOcorrencia);
}

std::string TOrvoBancoSisprime::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return FTabelas.CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo);
}

TOrvoTipoOcorrencia TOrvoBancoSisprime::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return FTabelas.CodOcorrenciaToTipoRemessa(CodOcorrencia);
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoSisprime::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TOrvoCedente& cedente = boleto.Cedente();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoFixo(27, DigitosNoCampo(rtl::Trim(cedente.CodigoCedente), 20, fpNome, "CodigoCedente")),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, fpNome),
       CampoFixo(95, rtl::FormatDateTime("ddmmyy", data)), CampoBrancos(101, 8), CampoFixo(109, "MX"),
       CampoFixo(111, NumeroNoCampo(NumeroRemessa, 7, fpNome, "NumeroRemessa")), CampoBrancos(118, 277),
       CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoSisprime::InstrucaoEDias(TOrvoTitulo& ATitulo) {
  int64_t codigo = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(ATitulo.Instrucao1), codigo)) codigo = 0;
  if (codigo == 0) {
    if (ATitulo.DiasDeProtesto() > 0)
      codigo = ATitulo.TipoDiasProtesto() == diUteis ? 2 : 1;
    else
      codigo = ATitulo.DiasDeNegativacao() > 0 ? 7 : 3;
  }
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  int64_t dias = 0;
  switch (codigo) {
    case 1: dias = DiaCivil(ATitulo.DataProtesto()) - vencimento; break;
    case 2: dias = foundation::ContarDiasUteis(ATitulo.Vencimento(), ATitulo.DataProtesto()); break;
    case 7: dias = DiaCivil(ATitulo.DataNegativacao()) - vencimento; break;
    case 3: case 99: break;
    default: codigo = 0; break;
  }
  if ((codigo == 1 || codigo == 2 || codigo == 7) && (dias < 5 || dias > 55))
    throw foundation::EOrvoException("O número de dias a protestar / negativar deve ser mínimo 05 a máximo 55 dias");
  return NumeroNoCampo(codigo, 2, "CodigoNegativacao") +
         NumeroNoCampo(dias, 2, codigo == 7 ? "DiasDeNegativacao" : "DiasDeProtesto");
}

void TOrvoBancoSisprime::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };

  // A number the bank is still to assign goes as zeros with the digit "0"; a title without one is
  // written as zeros too, never as a short field that would shift the record.
  const std::string nosso_numero =
      DigitosNoCampo(FiltrarDigitos(ATitulo.NossoNumero()), 11, fpNome, "NossoNumero" + titulo);
  const bool sem_numero = nosso_numero == std::string(11, '0');
  const std::string digito =
      (ATitulo.NossoNumero().empty() || (sem_numero && cedente.ResponEmissao == tbBancoEmite))
          ? std::string("0")
          : CalcularDigitoVerificador(ATitulo);
  const std::string instrucao = InstrucaoEDias(ATitulo);
  const std::string movimento = CodigoRemessaOuRegistrar(familia_bradesco::kMovimentos400, ATitulo.OcorrenciaOriginal().Tipo);
  const TDateTime desconto = ATitulo.DataDesconto;
  // The CEP's digits: its hyphen would push the last digit out of the 8 places.
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(fpNome + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);
  if (rtl::Utf8Length(cedente.ContaDigito) > 1)
    throw EOrvoBoleto(fpNome + ": ContaDigito (" + cedente.ContaDigito + ") não cabe em 1 posição" + titulo);

  const std::string detalhe = MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoBrancos(2, 19), CampoFixo(21, "0"),
       CampoFixo(22, numero(NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira"), 3, "Carteira")),
       CampoFixo(25, numero(numero_dos_digitos_sisprime(cedente.Agencia()), 5, "Agencia")),
       CampoFixo(30, numero(numero_dos_digitos_sisprime(cedente.Conta()), 7, "Conta")),
       CampoTexto(37, 1, cedente.ContaDigito), CampoTexto(38, 25, ATitulo.SeuNumero), CampoFixo(63, "084"),
       CampoFixo(66, ATitulo.PercentualMulta > 0 ? "2" : "0"),
       // A fixed fine goes as its percentage of the face value, as the field holds only percentages.
       CampoFixo(67, numero(CentesimosArredondados(PercentualMultaDoTitulo(ATitulo)), 4, "PercentualMulta")),
       CampoFixo(71, nosso_numero), CampoFixo(82, digito), CampoBrancos(83, 10),
       CampoFixo(93, ATitulo.CarteiraEnvio == tceCedente ? "2" : "1"), CampoBrancos(94, 15), CampoFixo(109, movimento),
       CampoTexto(111, 10, ATitulo.NumeroDocumento), CampoFixo(121, ddmmyy_sisprime(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoBrancos(140, 8),
       CampoTexto(148, 2, especie_sisprime(ATitulo.EspecieDoc)), CampoFixo(150, "N"),
       CampoFixo(151, ddmmyy_sisprime(ATitulo.DataDocumento)), CampoFixo(157, instrucao),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, DiaCivil(desconto) < DiaCivil(rtl::EncodeDate(2000, 1, 1)) ? std::string("000000")
                                                                               : ddmmyy_sisprime(desconto)),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")), CampoBrancos(193, 13),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99"),
       CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento), CampoBrancos(315, 12),
       CampoTexto(327, 8, cep), CampoTexto(335, 20, sacado.Bairro), CampoTexto(355, 38, sacado.Cidade),
       CampoTexto(393, 2, sacado.UF), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400);
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) {
    ARemessa.Add(MaiusculasAscii(detalhe));
    return;
  }
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  const std::string registro2 = MontarRegistroCnab(
      {CampoFixo(1, "2"), CampoTexto(2, 80, linha(0)), CampoTexto(82, 80, linha(1)), CampoTexto(162, 80, linha(2)),
       CampoTexto(242, 80, linha(3)), CampoBrancos(322, 73), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 2, 6, "sequencial do registro"))},
      400);
  // Both records are built before either is added: a refused message leaves no detail alone.
  ARemessa.Add(MaiusculasAscii(detalhe));
  ARemessa.Add(MaiusculasAscii(registro2));
}

std::string TOrvoBancoSisprime::GerarRegistroTransacao240(TOrvoTitulo&) { RecusarLayoutSemEscritor(240); }

void TOrvoBancoSisprime::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoSisprime::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  const std::string& primeiro = ARetorno[1];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(primeiro, 1, 400);
  const std::string codigo_empresa = rtl::Trim(Copiar(header, 27, 20));
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  boleto.DataCreditoLanc = DataRetorno(header, 380, 6);
  const std::string agencia = rtl::Trim(Copiar(primeiro, 26, fpTamanhoAgencia));
  const std::string conta = rtl::Trim(Copiar(primeiro, 30, fpTamanhoConta));
  const std::string conta_digito = Copiar(primeiro, 37, 1);
  const int tipo_inscricao = InteiroRetorno(primeiro, 2, 2, 0);
  const std::string documento = tipo_inscricao == 11 ? Copiar(primeiro, 7, 11) : Copiar(primeiro, 4, 14);

  ValidarDadosRetorno(agencia, conta);
  TOrvoCedente& cedente = boleto.Cedente();
  if (!boleto.LeCedenteRetorno && codigo_empresa != CompletarAEsquerda(cedente.Convenio, 20, U'0'))
    throw foundation::EOrvoException("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = tipo_inscricao == 11 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    // a document the file gives that is none refuses the file naming its line (blank or zeros: none)
    DocumentoDoBeneficiarioRetorno(cedente, primeiro, documento);
    cedente.CodigoCedente = codigo_empresa;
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
    const auto adicionar = [&t](const std::string& motivo, const std::string& descricao) {
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(descricao);
    };
    if (ocorrencia == 19) {
      const std::string resposta = Copiar(linha, 295, 1);
      adicionar(resposta, resposta == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      for (int posicao = 319; posicao < 329; posicao += 2) {
        // A pair of blanks is no reason: it reads as "00". Anything else not a number is refused.
        const int codigo = CodigoRetorno(linha, posicao, 2);
        std::string motivo = Copiar(linha, posicao, 2);
        if (rtl::Trim(motivo).empty()) motivo = "00";
        const bool primeiro_motivo = posicao == 319;
        if (codigo != 0 || (primeiro_motivo && primeiro_motivo_sempre_sisprime(ocorrencia)))
          adicionar(motivo, CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, codigo));
        else if (primeiro_motivo)
          adicionar("00", "Sem Motivo");
      }
    }
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (Copiar(linha, 147, 2) != "00")
      if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    LerValoresDetalhe400(linha, t);
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 71, 11)));
    t.SetCarteira(Copiar(linha, 22, 3));
    if (InteiroRetorno(linha, 296, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

}  // namespace orvo::boleto
