// boleto/bancos/banco_pefisa.cpp — Pefisa: C6's records with the bank's rows, its return and tables.
#include "boleto/bancos/banco_pefisa.h"

#include <string_view>
#include <utility>

#include "boleto/bancos/tabelas_ocorrencias_banco.h"
#include "boleto/bancos/textos/banco_pefisa.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "dfe/tabela_codigos.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_pefisa;

using foundation::FiltrarDigitos;

std::string ddmmyy_pefisa(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The occurrences whose first reason is recorded even when it is "00": it then tells how the title
// was registered, settled or written off.
bool primeiro_motivo_sempre_pefisa(int ocorrencia) {
  return ocorrencia == 2 || ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 10 || ocorrencia == 15 ||
         ocorrencia == 17;
}

// A code without its blanks and leading zeros.
std::string sem_zeros_pefisa(const std::string& codigo) {
  const std::string texto = rtl::Trim(codigo);
  const std::size_t inicio = texto.find_first_not_of('0');
  return inicio == std::string::npos ? std::string() : texto.substr(inicio);
}

}  // namespace

TOrvoTipoOcorrencia TipoOcorrenciaPefisa(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasPefisa, CodOcorrencia);
  if (!linha) linha = LinhaOcorrenciaC6(CodOcorrencia);
  return linha ? linha->valor : toRetornoOutrasOcorrencias;
}

std::string CodigoOcorrenciaPefisa(TOrvoTipoOcorrencia TipoOcorrencia) {
  std::string codigo(kOcorrenciasPefisa.Codigo(TipoOcorrencia));
  if (!codigo.empty()) return codigo;
  // A C6 code the bank gives another value to is not this value's code.
  codigo = CodigoOcorrenciaC6(TipoOcorrencia);
  return !codigo.empty() && TipoOcorrenciaPefisa(InteiroOuZero(codigo)) == TipoOcorrencia ? codigo : std::string();
}

std::string DescricaoOcorrenciaPefisa(int CodOcorrencia) {
  std::optional<TLinhaOcorrencia> linha = LinhaDoCodigoOcorrencia(kOcorrenciasPefisa, CodOcorrencia);
  if (!linha) linha = LinhaOcorrenciaC6(CodOcorrencia);
  return linha ? foundation::TextoNativo(linha->descricao) : std::string();
}

TOrvoBancoPefisa::TOrvoBancoPefisa(TOrvoBanco& AOwner) : TOrvoBancoC6(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoPefisa).Valores);
  fpCodigosMoraAceitos = "12";
}

std::string TOrvoBancoPefisa::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TOrvoBancoPefisa::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  const auto parte = [&](const std::string& texto, int largura, const char* campo) {
    return DigitosNoCampo(texto, largura, fpNome, campo + titulo);
  };
  return parte(FiltrarDigitos(cedente.CodigoCedente), 12, "CodigoCedente") + parte(ATitulo.NossoNumero(), 10, "NossoNumero") +
         parte(ATitulo.Carteira(), 2, "Carteira") + (cedente.ResponEmissao == tbCliEmite ? "4" : "3");
}

std::string TOrvoBancoPefisa::DefineEspecieDoc(TOrvoTitulo& ATitulo) {
  constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"DM", "01"}, {"DS", "02"}, {"NP", "03"}, {"NS", "04"}, {"REC", "05"}, {"LC", "06"},
      {"FC", "07"}, {"CN", "08"}, {"CT", "09"}, {"CQ", "10"}, {"CS", "11"},  {"MS", "12"},
      {"ND", "13"}, {"DD", "15"}, {"CPS", "17"}, {"FT", "31"}, {"OUT", "99"}};
  const std::string especie = rtl::Utf8UpperCase(ATitulo.EspecieDoc);
  for (const auto& [sigla, codigo] : kEspecies)
    if (especie == sigla) return std::string(codigo);
  return ATitulo.EspecieDoc;
}

void TOrvoBancoPefisa::EhObrigatorioAgenciaDV() {}

std::string TOrvoBancoPefisa::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return "0" + ATitulo.Carteira() + ATitulo.NossoNumero() + " " + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoPefisa::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "/" + cedente.CodigoCedente;
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

std::string TOrvoBancoPefisa::TextoDoRegistro(const std::string& ALinha) {
  return MaiusculasAscii(foundation::RemoverAcentuacao(ALinha));
}

std::string TOrvoBancoPefisa::ContaDoRegistro400() { return std::string(12, ' '); }

std::vector<TCampoCnab> TOrvoBancoPefisa::CamposHeader400(int NumeroRemessa) {
  std::vector<TCampoCnab> campos = TOrvoBancoC6::CamposHeader400(NumeroRemessa);
  TrocarCampoCnab(campos, CampoBrancos(109, 12));
  return campos;
}

std::string TOrvoBancoPefisa::GerarRegistroHeader240(int) {
  throw foundation::EOrvoException(foundation::TextoNativo("Não implementado CNAB240"));
}

std::vector<TCampoCnab> TOrvoBancoPefisa::CamposDetalhe400(TOrvoTitulo& ATitulo, int ASequencia) {
  std::vector<TCampoCnab> campos = TOrvoBancoC6::CamposDetalhe400(ATitulo, ASequencia);
  const TDateTime desconto = ATitulo.DataDesconto;
  TrocarCampoCnab(campos, CampoTexto(18, 12, Boleto().Cedente().CodigoTransmissao));
  TrocarCampoCnab(campos, CampoTexto(63, 12, "0" + ATitulo.NossoNumero() + CalcularDigitoVerificador(ATitulo)));
  TrocarCampoCnab(campos, CampoBrancos(83, 3));
  TrocarCampoCnab(campos, CampoFixo(150, DefineLetraAceite(ATitulo)));
  TrocarCampoCnab(campos, CampoFixo(174, DiaCivil(desconto) < DiaCivil(rtl::EncodeDate(2000, 1, 1))
                                             ? std::string("000000")
                                             : ddmmyy_pefisa(desconto)));
  TrocarCampoCnab(campos, CampoTexto(327, 8, FiltrarDigitos(ATitulo.Sacado().CEP)));
  TrocarCampoCnab(campos, CampoBrancos(352, 30));
  TrocarCampoCnab(campos, CampoFixo(709, ATitulo.QtdePagamentoParcial == 0
                                             ? std::string("  ")
                                             : Numero(ATitulo.QtdePagamentoParcial, 2, "QtdePagamentoParcial", ATitulo)));
  return campos;
}

std::string TOrvoBancoPefisa::MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() <= 1) return {};
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  std::vector<TCampoCnab> campos = {CampoFixo(1, "2"), CampoTexto(2, 80, linha(1)), CampoTexto(82, 80, linha(2)),
                                    CampoTexto(162, 80, linha(3)), CampoTexto(242, 80, linha(4))};
  for (TCampoCnab& c : CamposFinaisMensagem400(ATitulo, nRegistro + 1)) campos.push_back(std::move(c));
  return TextoDoRegistro(MontarRegistroCnab(campos, 400));
}

// ---- tables --------------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoPefisa::CodOcorrenciaToTipo(int CodOcorrencia) { return TipoOcorrenciaPefisa(CodOcorrencia); }

std::string TOrvoBancoPefisa::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  const std::string codigo = CodigoOcorrenciaPefisa(TipoOcorrencia);
  return codigo.empty() ? std::string("02") : codigo;
}

std::string TOrvoBancoPefisa::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoOcorrenciaPefisa(InteiroOuZero(TipoOcorrenciaToCod(TipoOcorrencia)));
}

std::string TOrvoBancoPefisa::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  const char* texto = TextoMotivoC6(TipoOcorrencia, CodMotivo);
  return texto ? foundation::TextoNativo(texto) : std::string();
}

std::string TOrvoBancoPefisa::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia,
                                                           const std::string& CodMotivo) {
  // A code that is not digits is in no table of this bank: it has no text, never the text of 00.
  const std::string codigo = rtl::Trim(CodMotivo);
  if (codigo.empty() || foundation::FiltrarDigitos(codigo) != codigo) return {};
  return CodMotivoRejeicaoToDescricao(TipoOcorrencia, InteiroOuZero(codigo));
}

TOrvoTipoOcorrencia TOrvoBancoPefisa::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  return TipoRemessaOuRegistrar(kRemessaPefisa, CodOcorrencia);
}

std::string TOrvoBancoPefisa::TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoRemessaOuRegistrar(kRemessaPefisa, TipoOcorrencia);
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoPefisa::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  const std::string codigo = rtl::Trim(Copiar(header, 39, 12));
  const std::string conta = rtl::Trim(Copiar(header, 27, 11));
  const std::string conta_digito = Copiar(header, 38, 1);
  const std::string empresa = conta + conta_digito;
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  if (InteiroRetorno(header, 95, 6, 0) > 0) boleto.DataArquivo = DataRetorno(header, 95, 6);
  if (InteiroRetorno(header, 380, 6, 0) > 0) boleto.DataCreditoLanc = DataRetorno(header, 380, 6);
  // The beneficiary's document in the first detail; a file of header and trailer only has none.
  const bool com_detalhe = ARetorno.Count() > 2;
  static const std::string sem_detalhe;
  const std::string& primeiro = com_detalhe ? ARetorno[1] : sem_detalhe;
  const int tipo_inscricao = InteiroRetorno(primeiro, 2, 2, 0);
  const std::string documento = tipo_inscricao == 11 ? Copiar(primeiro, 7, 11) : Copiar(primeiro, 4, 14);

  TOrvoCedente& cedente = boleto.Cedente();
  // The file's company code has 12 places and the account alone 12 digits: the codes are compared
  // without their leading zeros, so an account and digit equal to the file's can read it.
  if (!boleto.LeCedenteRetorno && (sem_zeros_pefisa(empresa) != sem_zeros_pefisa(cedente.CodigoTransmissao) ||
                                   sem_zeros_pefisa(empresa) != sem_zeros_pefisa(cedente.Conta() + cedente.ContaDigito)))
    throw foundation::EOrvoException(foundation::TextoNativo("Código da Empresa do arquivo inválido"));
  if (com_detalhe)
    cedente.TipoInscricao = tipo_inscricao == 11 ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    if (com_detalhe) DocumentoDoBeneficiarioRetorno(cedente, primeiro, documento);
    cedente.CodigoCedente = codigo;
    cedente.Nome.clear();
    cedente.SetAgencia("");
    cedente.AgenciaDigito.clear();
    cedente.SetConta(conta);
    cedente.ContaDigito = conta_digito;
    cedente.CodigoTransmissao = empresa;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = Copiar(linha, 38, 25);
    t.NumeroDocumento = Copiar(linha, 117, 10);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    const TOrvoTipoOcorrencia tipo = CodOcorrenciaToTipo(ocorrencia);
    t.OcorrenciaOriginal().Tipo = tipo;
    const auto adicionar = [&t](const std::string& motivo, const std::string& descricao) {
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(descricao);
    };
    if (ocorrencia == 19) {
      const std::string resposta = Copiar(linha, 295, 1);
      adicionar(resposta, resposta == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      for (int posicao = 319; posicao <= 327; posicao += 2) {
        std::string motivo = Copiar(linha, posicao, 2);
        if (motivo == "  ") motivo = "00";
        // A reason is two digits: anything else stops the reading, naming the line and column.
        if (motivo.size() != 2 || motivo.find_first_not_of("0123456789") != std::string::npos)
          ErroCampoRetorno(i + 1, posicao, "motivo \"" + motivo + "\" não é um número.");
        const int numero = InteiroOuZero(motivo);
        if (posicao == 319 && numero == 0 && !primeiro_motivo_sempre_pefisa(ocorrencia))
          adicionar("00", "Sem Motivo");
        else if (numero != 0 || posicao == 319)
          adicionar(motivo, CodMotivoRejeicaoToDescricao(tipo, numero));
      }
    }
    if (InteiroRetorno(linha, 111, 6, 0) > 0) t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (InteiroRetorno(linha, 147, 6, 0) > 0) t.SetVencimento(DataRetorno(linha, 147, 6));
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorIOF = ValorRetorno(linha, 215, 13);
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
    t.ValorRecebido = ValorRetorno(linha, 254, 13);
    t.ValorPago = t.ValorRecebido;
    t.SetNossoNumero(NossoNumeroRetorno(linha, DefineNossoNumeroRetorno(linha)));
    t.SetCarteira(Copiar(linha, DefinePosicaoCarteiraRetorno(), 3));
    t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
    t.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
    t.Liquidacao().Banco = InteiroRetorno(linha, 166, 3, -1);
    t.Liquidacao().Agencia = Copiar(linha, 169, 4);
    t.Liquidacao().Origem.clear();
    if (InteiroRetorno(linha, 296, 6, 0) > 0) t.DataCredito = DataRetorno(linha, 296, 6);
  }
}

void TOrvoBancoPefisa::LerRetorno240(rtl::TStringList& ARetorno) { TOrvoBancoClass::LerRetorno240(ARetorno); }

}  // namespace orvo::boleto
