// boleto/retorno_ws.h — the reply of a bank web service, the same for every bank: header,
// business-control data, receipt, slip identification, the title as the bank reports it, and
// the list of rejections. Each title keeps its last reply; a list query fills a list of replies.
// Also the text forms under which requests name operations, interest codes, protest
// instructions, payment acceptance, acceptance flags, HTTP methods and environments, and the
// decoder of an Interleaved 2 of 5 bar pattern.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boleto/boleto_conversao.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::boleto {

using rtl::Currency;
using rtl::TDateTime;

// An owning list with typed access by index; an index outside the list raises
// std::out_of_range. Add appends and returns the new index.
template <class T>
class TListaDonaDe {
 public:
  int Count() const { return static_cast<int>(FItens.size()); }
  T* GetObject(int Index) const { return FItens.at(Verificado(Index)).get(); }
  void SetObject(int Index, std::unique_ptr<T> Item) { FItens.at(Verificado(Index)) = std::move(Item); }
  int Add(std::unique_ptr<T> Item) {
    FItens.push_back(std::move(Item));
    return Count() - 1;
  }
  // A new item made from the arguments, appended and returned.
  template <class... Args>
  T* Criar(Args&&... args) {
    FItens.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return FItens.back().get();
  }
  void Clear() { FItens.clear(); }
  void Delete(int Index) { FItens.erase(FItens.begin() + Verificado(Index)); }
  // The index of the item, or -1.
  int IndexOf(const T* Item) const {
    for (std::size_t i = 0; i < FItens.size(); ++i)
      if (FItens[i].get() == Item) return static_cast<int>(i);
    return -1;
  }

 private:
  std::size_t Verificado(int Index) const {
    if (Index < 0 || Index >= Count()) throw std::out_of_range("Índice fora da lista: " + std::to_string(Index));
    return static_cast<std::size_t>(Index);
  }
  std::vector<std::unique_ptr<T>> FItens;
};

class TOrvoBoletoHeader {
 public:
  std::string Versao, Autenticacao, Usuario_Servico, Usuario;
  TOperacao Operacao = tpInclui;
  int Indice = 0;
  std::string Sistema_Origem;
  const std::string& Agencia() const { return FAgencia; }
  const std::string& ContaCorrente() const { return FContaCorrente; }
  // An empty value keeps the held one: a reply that leaves the branch out does not erase it.
  void SetAgencia(const std::string& Valor);
  void SetContaCorrente(const std::string& Valor);
  std::string Id_Origem;
  TDateTime Data_Hora = 0;
  std::string Id_Processo, CNPJCPF_Beneficiario;

  virtual ~TOrvoBoletoHeader() = default;
  virtual void Assign(const TOrvoBoletoHeader& Source);

 private:
  std::string FAgencia, FContaCorrente;
};

struct TOrvoBoletoControleNegocial {
  std::string OriRetorno, CodRetorno, NSU, Retorno;
  virtual ~TOrvoBoletoControleNegocial() = default;
  virtual void Assign(const TOrvoBoletoControleNegocial& Source) { *this = Source; }
};

struct TOrvoBoletoComprovante {
  std::string Hora;
  TDateTime Data = 0;
  virtual ~TOrvoBoletoComprovante() = default;
  virtual void Assign(const TOrvoBoletoComprovante& Source) { *this = Source; }
};

struct TOrvoBoletoIDBoleto {
  std::string CodBarras, LinhaDig, NossoNum, URL, IDBoleto, URLPDF;
  virtual ~TOrvoBoletoIDBoleto() = default;
  virtual void Assign(const TOrvoBoletoIDBoleto& Source) { *this = Source; }
};

// The payer as the bank reports it.
struct TOrvoBoletoSacadoRet {
  TOrvoPessoa Pessoa = pFisica;
  std::string NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone;
  virtual ~TOrvoBoletoSacadoRet() = default;
  virtual void Assign(const TOrvoBoletoSacadoRet& Source) { *this = Source; }
};

struct TOrvoBoletoSacadoAvalistaRet {
  TOrvoPessoa Pessoa = pFisica;
  std::string NomeAvalista, CNPJCPF;
  virtual ~TOrvoBoletoSacadoAvalistaRet() = default;
  virtual void Assign(const TOrvoBoletoSacadoAvalistaRet& Source) { *this = Source; }
};

// The values of a reported title (everything but its lists and parties).
struct TOrvoBoletoTituloRetValores {
  std::string CodBarras, LinhaDig, URL;
  std::string Instrucao1, Instrucao2, Instrucao3;
  int Parcela = 0;
  double PercentualMulta = 0;
  bool MultaValorFixo = false;
  std::string SeuNumero;
  TOrvoTipoDiasIntrucao TipoDiasProtesto = diCorridos;
  double ValorTarifa = 0;
  TDateTime Vencimento = 0, DataDocumento = 0;
  std::string NumeroDocumento, EspecieDoc;
  TOrvoAceiteTitulo Aceite = atSim;
  TDateTime DataProcessamento = 0;
  std::string NossoNumero, UsoBanco, Carteira, EspecieMod;
  Currency ValorDocumento;
  TDateTime DataCredito = 0, DataAbatimento = 0, DataDesconto = 0, DataDesconto2 = 0, DataDesconto3 = 0,
            DataMoraJuros = 0, DataMulta = 0, DataProtesto = 0;
  int DiasDeProtesto = 0;
  TDateTime DataBaixa = 0;
  std::string HoraBaixa;
  TDateTime DataLimitePagto = 0;
  Currency ValorDespesaCobranca, ValorAbatimento, valorAbatimentoTituloCobranca, ValorDesconto, ValorDesconto2,
      ValorDesconto3, ValorMoraJuros, ValorMulta, ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos, ValorRecebido;
  std::string CodigoMora;
  TOrvoCarteiraEnvio CarteiraEnvio = tceCedente;
  TOrvoCodigoNegativacao CodigoNegativacao = cnNenhum;
  TOrvoCodigoDesconto CodigoDesconto = cdSemDesconto;
  TOrvoCodigoJuros CodigoMoraJuros = cjValorDia;
  TOrvoCodigoMulta CodigoMulta = cmValorFixo;
  Currency ValorPago;
  TOrvoCaracTitulo CaracTitulo = tcSimples;
  TTipo_Pagamento TipoPagamento = tpAceita_Qualquer_Valor;
  int QtdePagamentoParcial = 0, QtdeParcelas = 0;
  Currency ValorMinPagamento, ValorMaxPagamento, PercentualMinPagamento, PercentualMaxPagamento;
  int Modalidade = 0;
  std::string CodigoCliente;
  TDateTime DataRegistro = 0;
  double ValorAtual = 0;
  std::string Contrato, CodigoEstadoTituloCobranca, EstadoTituloCobranca;
  TDateTime DataMovimento = 0;
  std::string EMV, UrlPix, TxId;
  std::string CodigoOcorrenciaCartorio, CodigoCanalTituloCobranca, NossoNumeroCorrespondente;
  TOrvoResponEmissao ResponsavelPelaEmissao = tbCliEmite;
  int LiquidadoBanco = 0;
};

// The title as the bank reports it.
class TOrvoBoletoTituloRet : public TOrvoBoletoTituloRetValores {
 public:
  TOrvoBoletoTituloRet();
  virtual ~TOrvoBoletoTituloRet();
  TOrvoBoletoTituloRet(const TOrvoBoletoTituloRet&) = delete;
  TOrvoBoletoTituloRet& operator=(const TOrvoBoletoTituloRet&) = delete;

  // Copies every reported field, the lists by their text and the parties. The bank's fee
  // (ValorTarifa), the rebate of the collection title, the notary's occurrence code and who
  // issued the slip are copied too: a copy that kept the receiver's old fee would show the fee
  // of another title.
  virtual void Assign(const TOrvoBoletoTituloRet& Source);

  rtl::TStringList& Mensagem() { return *FMensagem; }
  rtl::TStringList& Informativo() { return *FInformativo; }
  rtl::TStringList& Instrucoes() { return *FInstrucoes; }
  TOrvoBoletoSacadoRet& Sacado() { return *FSacado; }
  TOrvoBoletoSacadoAvalistaRet& SacadoAvalista() { return *FSacadoAvalista; }
  const rtl::TStringList& Mensagem() const { return *FMensagem; }
  const rtl::TStringList& Informativo() const { return *FInformativo; }
  const rtl::TStringList& Instrucoes() const { return *FInstrucoes; }
  const TOrvoBoletoSacadoRet& Sacado() const { return *FSacado; }
  const TOrvoBoletoSacadoAvalistaRet& SacadoAvalista() const { return *FSacadoAvalista; }

 private:
  std::unique_ptr<rtl::TStringList> FMensagem, FInformativo, FInstrucoes;
  std::unique_ptr<TOrvoBoletoSacadoRet> FSacado;
  std::unique_ptr<TOrvoBoletoSacadoAvalistaRet> FSacadoAvalista;
};

class TOrvoBoletoDadosRet {
 public:
  TOrvoBoletoDadosRet();
  virtual ~TOrvoBoletoDadosRet();
  TOrvoBoletoDadosRet(const TOrvoBoletoDadosRet&) = delete;
  TOrvoBoletoDadosRet& operator=(const TOrvoBoletoDadosRet&) = delete;
  virtual void Assign(const TOrvoBoletoDadosRet& Source);

  TOrvoBoletoControleNegocial& ControleNegocial() { return *FControleNegocial; }
  const TOrvoBoletoControleNegocial& ControleNegocial() const { return *FControleNegocial; }
  TOrvoBoletoComprovante& Comprovante() { return *FComprovante; }
  const TOrvoBoletoComprovante& Comprovante() const { return *FComprovante; }
  std::string Excecao;
  TOrvoBoletoIDBoleto& IDBoleto() { return *FIDBoleto; }
  const TOrvoBoletoIDBoleto& IDBoleto() const { return *FIDBoleto; }
  TOrvoBoletoTituloRet& TituloRet() { return *FTituloRet; }
  const TOrvoBoletoTituloRet& TituloRet() const { return *FTituloRet; }

 private:
  std::unique_ptr<TOrvoBoletoControleNegocial> FControleNegocial;
  std::unique_ptr<TOrvoBoletoComprovante> FComprovante;
  std::unique_ptr<TOrvoBoletoIDBoleto> FIDBoleto;
  std::unique_ptr<TOrvoBoletoTituloRet> FTituloRet;
};

// One error a bank reported: the field concerned, the message, the value refused, the error
// code, the version and the occurrence.
struct TOrvoBoletoRejeicao {
  std::string Campo, Mensagem, Valor, Codigo, Versao, Ocorrencia;
  virtual ~TOrvoBoletoRejeicao() = default;
  virtual void Assign(const TOrvoBoletoRejeicao& Source) { *this = Source; }
};

using TOrvoBoletoListaRejeicao = TListaDonaDe<TOrvoBoletoRejeicao>;

// One reply of a bank web service. A bank-side error is a rejection, never an exception: the
// caller judges success by ListaRejeicao and HTTPResultCode.
class TOrvoBoletoRetornoWS {
 public:
  TOrvoBoletoRetornoWS();
  virtual ~TOrvoBoletoRetornoWS();
  TOrvoBoletoRetornoWS(const TOrvoBoletoRetornoWS&) = delete;
  TOrvoBoletoRetornoWS& operator=(const TOrvoBoletoRetornoWS&) = delete;

  // Copies the reply (the request body sent excepted). The source's rejections are appended
  // after the ones this reply holds already, so an earlier error is never lost.
  virtual void Assign(const TOrvoBoletoRetornoWS& Source);
  // A new empty rejection, appended and returned.
  TOrvoBoletoRejeicao* CriarRejeicaoLista();
  // Back to an empty reply (no data, no rejection), as before any send.
  void Limpar();

  TOrvoBoletoHeader& Header() { return *FHeader; }
  const TOrvoBoletoHeader& Header() const { return *FHeader; }
  std::string CodRetorno, OriRetorno, MsgRetorno;
  TOrvoBoletoDadosRet& DadosRet() { return *FDadosRet; }
  const TOrvoBoletoDadosRet& DadosRet() const { return *FDadosRet; }
  const TOrvoBoletoListaRejeicao& ListaRejeicao() const { return *FListaRejeicao; }
  TOrvoBoletoListaRejeicao& ListaRejeicao() { return *FListaRejeicao; }
  int HTTPResultCode = 0;
  std::string JSON, JSONEnvio;
  bool indicadorContinuidade = false;
  int proximoIndice = 0;

 private:
  std::unique_ptr<TOrvoBoletoHeader> FHeader;
  std::unique_ptr<TOrvoBoletoDadosRet> FDadosRet;
  std::unique_ptr<TOrvoBoletoListaRejeicao> FListaRejeicao;
};

using TListaOrvoBoletoRetornoWS = TListaDonaDe<TOrvoBoletoRetornoWS>;

// Text forms of the codes. Reading compares ignoring letter case and takes the last matching row;
// an unknown text sets `ok` false and gives the enumeration's first value. Writing gives the
// row's text, or the empty text for a value without one.
TOperacao TextoToOperacaoBoleto(bool& ok, std::string_view texto);
std::string OperacaoBoletoToTexto(TOperacao valor);
TOrvoCodigoJuros TextoToCodigoJurosBoleto(bool& ok, std::string_view texto);
std::string CodigoJurosBoletoToTexto(TOrvoCodigoJuros valor);
TOrvoCodigoNegativacao TextoToCodigoNegativacaoBoleto(bool& ok, std::string_view texto);
TTipo_Pagamento TextoToTipoPagamentoBoleto(bool& ok, std::string_view texto);
std::string TipoPagamentoBoletoToTexto(TTipo_Pagamento valor);
TOrvoAceiteTitulo TextoToAceiteBoleto(bool& ok, std::string_view texto);
std::string AceiteBoletoToTexto(TOrvoAceiteTitulo valor);
std::string MetodoHTTPBoletoToTexto(TMetodoHTTP valor);
std::string AmbienteWSBoletoToTexto(TTipoAmbienteWS valor);

// A date of a bank API reply written "yyyy-mm-dd" (a time after it is ignored), of the member
// `ACampo`: 0 when the member is absent or empty; any other text that is no date of the calendar
// raises foundation::EOrvoInformacaoInvalida naming the member, never read as no date.
rtl::TDateTime DataIsoDaResposta(const std::string& ATexto, std::string_view ACampo);

// The digits of an Interleaved 2 of 5 bar pattern: "<" and ">" frame it, and each block of five
// letters (N/W, the case of a letter telling the width of the space after the bar) is a pair of
// digits; characters after the last whole block are ignored. A block that is no pair raises
// std::runtime_error "Bloco inválido encontrado: "<block>" na posição <n>" (n counted from 1).
std::string BarrasITF25ToDigitos(std::string_view barras);

}  // namespace orvo::boleto
