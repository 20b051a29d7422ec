// boleto/boleto_modelo.h — the bank-slip model the component owns: the beneficiary with its
// bank-API credentials and PIX key, the titles (one per slip) with their payer and guarantor,
// the NF-e a title collects, its PIX QR data, and the configuration with the log and web-service
// settings and the query filter of the bank APIs.
//
// Several setters ask the component's bank facade for widths and code lists, so a title and the
// beneficiary always belong to one component; titles are created by the component
// (TOrvoBoleto::CriarTituloNaLista) and never outlive it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "boleto/banco_base.h"
#include "boleto/boleto_conversao.h"
#include "boleto/ocorrencias.h"
#include "boleto/retorno_ws.h"
#include "dfe/security/dfe_ssl.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::boleto {

class TOrvoBoleto;
class TOrvoTitulo;

// The occurrence of a title: the remittance instruction to send, or the return event read.
class TOrvoOcorrencia {
 public:
  explicit TOrvoOcorrencia(TOrvoTitulo& AOwner) : fpAOwner(AOwner) {}
  TOrvoTipoOcorrencia Tipo = toRemessaRegistrar;
  TOrvoComplementoOcorrenciaOutrosDados ComplementoOutrosDados = TCompDesconto;
  // The bank layout's description and code of Tipo.
  std::string Descricao() const;
  std::string CodigoBanco() const;

 private:
  TOrvoTitulo& fpAOwner;
};

struct TOrvoSacadoAvalista {
  TOrvoPessoa Pessoa = pFisica;
  std::string NomeAvalista, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone,
      InscricaoNr;
};

// The payer of a title.
class TOrvoSacado {
 public:
  TOrvoSacadoAvalista& SacadoAvalista() { return FSacadoAvalista; }
  TOrvoPessoa Pessoa = pFisica;
  std::string NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone, Mensagem;
  // The guarantor's name.
  const std::string& Avalista() const { return FSacadoAvalista.NomeAvalista; }
  void SetAvalista(const std::string& Valor) {
    if (Valor != FSacadoAvalista.NomeAvalista) FSacadoAvalista.NomeAvalista = Valor;
  }

 private:
  TOrvoSacadoAvalista FSacadoAvalista;
};

// Where and how a title was paid (filled by the return readers).
struct TOrvoTituloLiquidacao {
  int Banco = 0;
  std::string Agencia, Origem, FormaPagto;
};

// One NF-e a title collects.
struct TOrvoDadosNFe {
  std::string ChaveNFe;
  TDateTime EmissaoNFe = 0;
  std::string NumNFe;
  Currency ValorNFe;
};
using TOrvoListadeNFes = TListaDonaDe<TOrvoDadosNFe>;

// The PIX QR data of a slip: the BR Code payload, its location and the transaction id.
struct TOrvoBoletoPIXQRCode {
  std::string emv, url, txId;
};

// One title: one slip. Setters marked below keep the rules of the bank and of the schedule.
class TOrvoTitulo {
 public:
  explicit TOrvoTitulo(TOrvoBoleto& AOwner);
  // A title whose place of payment and processing date are given rather than asked of the bank
  // and of the clock: titles made on several threads at once read nothing that another writes
  // (the bank keeps its place of payment once first asked).
  TOrvoTitulo(TOrvoBoleto& AOwner, std::string ALocalPagamento, TDateTime ADataProcessamento);
  ~TOrvoTitulo();
  TOrvoTitulo(const TOrvoTitulo&) = delete;
  TOrvoTitulo& operator=(const TOrvoTitulo&) = delete;

  TOrvoBoleto& OrvoBoleto() const { return FOrvoBoleto; }

  std::string Instrucao1, Instrucao2, Instrucao3, Instrucao4, Instrucao5;
  std::string LocalPagamento;
  TOrvoOcorrencia& OcorrenciaOriginal() { return FOcorrenciaOriginal; }
  TOrvoTipoDesconto TipoDesconto = tdNaoConcederDesconto;
  TOrvoTipoDesconto TipoDesconto2 = tdNaoConcederDesconto;
  TOrvoTipoDesconto TipoDesconto3 = tdNaoConcederDesconto;
  // Instalment and number of instalments. (The check that the instalment does not pass the total
  // belongs to the booklet print layout and comes with the print component.)
  int Parcela = 1;
  double PercentualMulta = 0;
  bool MultaValorFixo = false;
  std::string SeuNumero;
  TOrvoTipoImpressao TipoImpressao = tipNormal;
  int TotalParcelas = 1;
  Currency ValorDescontoAntDia;
  TDateTime DataRegistro = 0;
  TDateTime DataDocumento = 0;
  std::string NumeroDocumento;
  std::string EspecieDoc = "DM";
  TOrvoAceiteTitulo Aceite = atNao;
  TDateTime DataProcessamento = 0;
  std::string NossoNumeroCorrespondente;
  std::string UsoBanco;
  std::string EspecieMod;
  rtl::TStringList& Mensagem() { return FMensagem; }
  rtl::TStringList& Informativo() { return FInformativo; }
  rtl::TStringList& Instrucoes() { return FInstrucoes; }
  TOrvoSacado& Sacado() { return FSacado; }
  TOrvoTituloLiquidacao& Liquidacao() { return FLiquidacao; }
  rtl::TStringList& Detalhamento() { return FDetalhamento; }
  bool Verso = false;
  std::string ArquivoLogoEmp;
  std::string Competencia;
  rtl::TStringList& MotivoRejeicaoComando() { return FMotivoRejeicaoComando; }
  rtl::TStringList& DescricaoMotivoRejeicaoComando() { return FDescricaoMotivoRejeicaoComando; }
  TDateTime DataOcorrencia = 0, DataCredito = 0, DataAbatimento = 0, DataDesconto = 0, DataDesconto2 = 0,
            DataDesconto3 = 0, DataMoraJuros = 0, DataMulta = 0;
  TDateTime DataBaixa = 0;
  std::string HoraBaixa;
  TDateTime DataLimitePagto = 0;
  // A discount holds a percentage when its type is a percentage type.
  Currency ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorDesconto2, ValorDesconto3;
  double ValorMoraJuros = 0;
  Currency ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos, ValorRecebido;
  std::string Referencia, Versao;
  std::string TextoLivre;
  // The typed line as a return file reports it.
  const std::string& LinhaDigitada() const { return FLinhaDigitada; }
  std::string CodigoLiquidacao, CodigoLiquidacaoDescricao;
  TOrvoCarteiraEnvio CarteiraEnvio = tceCedente;
  TOrvoCodigoNegativacao CodigoNegativacao = cnNaoProtestar;
  TOrvoCodigoDesconto CodigoDesconto = cdSemDesconto;
  TOrvoCodigoJuros CodigoMoraJuros = cjIsento;
  TOrvoCodigoMulta CodigoMulta = cmValorFixo;
  Currency ValorPago;
  TOrvoCaracTitulo CaracTitulo = tcSimples;
  TOrvoListadeNFes& ListaDadosNFe() { return FListaDadosNFe; }
  // A new empty NF-e item, appended and returned.
  TOrvoDadosNFe* CriarNFeNaLista();
  TTipo_Pagamento TipoPagamento = tpNao_Aceita_Valor_Divergente;
  int QtdePagamentoParcial = 0, QtdeParcelas = 0;
  Currency ValorMinPagamento, ValorMaxPagamento, PercentualMinPagamento, PercentualMaxPagamento;
  // The bank's web-service reply about the title, made at the first access that may fill it: a
  // title that never goes to a bank's API (a slip, a remittance line) reads an empty one and keeps none.
  TOrvoBoletoRetornoWS& RetornoWeb();
  const TOrvoBoletoRetornoWS& RetornoWeb() const;
  std::string OrgaoNegativador;

  // Only the digits are kept, zero-filled to the bank's maximum; more digits than the maximum
  // raise EOrvoBoleto "Tamanho Máximo do Nosso Número é: <n>" and keep the old value.
  void SetNossoNumero(const std::string& Valor);
  // A number of zeros only (no number yet) reads as the number the bank's web service gave.
  std::string NossoNumero();
  // A number is zero-filled to the bank's portfolio width; other texts ("SR") stay as typed.
  void SetCarteira(const std::string& Valor);
  const std::string& Carteira() const { return FCarteira; }
  // Must be one of the bank's accepted interest codes, else EOrvoBoleto and the old value stays.
  void SetCodigoMora(const std::string& Valor);
  const std::string& CodigoMora() const { return FCodigoMora; }
  // Must be one of the bank's generation codes, or a 3-character code when the bank issues.
  void SetCodigoGeracao(const std::string& Valor);
  const std::string& CodigoGeracao() const { return FCodigoGeracao; }
  // Rounded to cents by the ABNT NBR 5891 rule.
  void SetValorDocumento(Currency Valor);
  Currency ValorDocumento() const { return FValorDocumento; }

  // The protest and negativation schedules: the due date with either the days after it or the
  // date itself; writing one recomputes the other (calendar or working days). A date of 0 means
  // no protest (no negativation) and is never moved.
  void SetVencimento(TDateTime Valor);
  TDateTime Vencimento() const { return FVencimento; }
  void SetDiasDeProtesto(int Valor);
  int DiasDeProtesto() const { return FDiasDeProtesto; }
  void SetDataProtesto(TDateTime Valor);
  TDateTime DataProtesto() const { return FDataProtesto; }
  void SetTipoDiasProtesto(TOrvoTipoDiasIntrucao Valor);
  TOrvoTipoDiasIntrucao TipoDiasProtesto() const { return FTipoDiasProtesto; }
  void SetDiasDeNegativacao(int Valor);
  int DiasDeNegativacao() const { return FDiasDeNegativacao; }
  void SetDataNegativacao(TDateTime Valor);
  TDateTime DataNegativacao() const { return FDataNegativacao; }
  void SetTipoDiasNegativacao(TOrvoTipoDiasIntrucao Valor);
  TOrvoTipoDiasIntrucao TipoDiasNegativacao() const { return FTipoDiasNegativacao; }

  // The QR data; while it has no payload it takes the one the bank's web service gave.
  TOrvoBoletoPIXQRCode& QrCode();
  // Replaces the QR data (nothing given: empty QR data).
  void SetQrCode(std::unique_ptr<TOrvoBoletoPIXQRCode> Valor) {
    FQrCode = Valor ? std::move(Valor) : std::make_unique<TOrvoBoletoPIXQRCode>();
  }

 private:
  TOrvoBoleto& FOrvoBoleto;
  // The parts every title has are held in it: a remittance of thousands of titles makes one
  // allocation per title for them, not one per part.
  TOrvoOcorrencia FOcorrenciaOriginal;
  rtl::TStringList FMensagem, FInformativo, FInstrucoes, FDetalhamento;
  rtl::TStringList FMotivoRejeicaoComando, FDescricaoMotivoRejeicaoComando;
  TOrvoSacado FSacado;
  TOrvoTituloLiquidacao FLiquidacao;
  TOrvoListadeNFes FListaDadosNFe;
  std::unique_ptr<TOrvoBoletoPIXQRCode> FQrCode;
  std::unique_ptr<TOrvoBoletoRetornoWS> FRetornoWeb;  // none until RetornoWeb() is written
  std::string FNossoNumero, FCarteira, FCodigoMora, FCodigoGeracao = "2", FLinhaDigitada;
  Currency FValorDocumento;
  TDateTime FVencimento = 0, FDataProtesto = 0, FDataNegativacao = 0;
  int FDiasDeProtesto = 0, FDiasDeNegativacao = 0;
  TOrvoTipoDiasIntrucao FTipoDiasProtesto = diCorridos, FTipoDiasNegativacao = diCorridos;
};

using TListadeBoletos = TListaDonaDe<TOrvoTitulo>;

// The beneficiary's bank-API credentials. ClientID, ClientSecret and KeyUser are secrets: they are kept in
// memory for the bank requests and never written to a log.
struct TOrvoCedenteWS {
  std::string ClientID, ClientSecret, KeyUser, Scope;
  bool IndicadorPix = false, IndicadorSMS = false, IndicadorEmail = false;
};

struct TOrvoBoletoChavePIX {
  TOrvoPIXTipoChave TipoChavePIX = tchNenhuma;
  std::string Chave;
};

// The beneficiary.
class TOrvoCedente {
 public:
  explicit TOrvoCedente(TOrvoBoleto& AOwner);
  TOrvoBoleto& OrvoBoleto() const { return FOrvoBoleto; }

  std::string CodigoTransmissao;
  std::string Logradouro, Bairro, NumeroRes, CEP, Cidade;
  std::string CodigoCedente;
  std::string Complemento, Telefone;
  std::string Nome;
  std::string FantasiaCedente;
  std::string AgenciaDigito;
  std::string ContaDigito;
  std::string Modalidade, Convenio;
  // 1 traditional document, 2 book-entry document.
  int TipoDocumento = 1;
  TOrvoResponEmissao ResponEmissao = tbCliEmite;
  TOrvoCaracTitulo CaracTitulo = tcSimples;
  // Written plainly: the stored CNPJCPF is not validated again.
  TOrvoPessoaCedente TipoInscricao = TOrvoPessoaCedente::pJuridica;
  std::string UF;
  TOrvoTipoCarteira TipoCarteira = tctSimples;
  std::string DigitoVerificadorAgenciaConta;
  TOrvoCedenteWS& CedenteWS() { return FCedenteWS; }
  TOrvoIdentDistribuicao IdentDistribuicao = tbClienteDistribui;
  std::string Operacao;
  TOrvoBoletoChavePIX& PIX() { return FPIX; }
  std::string CodigoFlash;
  TOrvoIntegradoraBoleto IntegradoraBoleto = tibNenhum;

  // A number is zero-filled to the bank's branch (account) width; a text with a letter or a
  // dash stays as typed.
  void SetAgencia(const std::string& Valor);
  const std::string& Agencia() const { return FAgencia; }
  void SetConta(const std::string& Valor);
  const std::string& Conta() const { return FConta; }
  // Validated as a CPF (person, or 11 characters) or a CNPJ and stored formatted; an invalid
  // document raises and the old value stays.
  void SetCNPJCPF(const std::string& Valor);
  const std::string& CNPJCPF() const { return FCNPJCPF; }

 private:
  TOrvoBoleto& FOrvoBoleto;
  TOrvoCedenteWS FCedenteWS;
  TOrvoBoletoChavePIX FPIX;
  std::string FAgencia, FConta, FCNPJCPF;
};

struct TOrvoDataPeriodo {
  TDateTime DataInicio = 0, DataFinal = 0;
};

// The filter of a bank-API list query.
class TOrvoBoletoWSFiltroConsulta {
 public:
  TOrvoBoletoWSFiltroConsulta();
  // Every field back to its default; the periods stay, with both dates 0.
  void Clear();

  int contaCaucao = 0;
  std::string cnpjCpfPagador;
  TOrvoDataPeriodo& dataVencimento() { return *FdataVencimento; }
  TOrvoDataPeriodo& dataRegistro() { return *FdataRegistro; }
  TOrvoDataPeriodo& dataMovimento() { return *FdataMovimento; }
  void SetdataVencimento(std::unique_ptr<TOrvoDataPeriodo> Valor) { FdataVencimento = Periodo(std::move(Valor)); }
  void SetdataRegistro(std::unique_ptr<TOrvoDataPeriodo> Valor) { FdataRegistro = Periodo(std::move(Valor)); }
  void SetdataMovimento(std::unique_ptr<TOrvoDataPeriodo> Valor) { FdataMovimento = Periodo(std::move(Valor)); }
  TOrvoIndicadorSituacaoBoleto indicadorSituacao = isbNenhum;
  int codigoEstadoTituloCobranca = 0;
  TOrvoIndicadorBoletoVencido boletoVencido = ibvNenhum;
  double indiceContinuidade = 0;
  int modalidadeCobranca = 0;
  int carteira = 0, carteiraVariacao = 0;
  int NumeroProtocolo = 0;
  std::string Identificador;

 private:
  // A period written as nothing becomes an empty period: the filter always holds three.
  static std::unique_ptr<TOrvoDataPeriodo> Periodo(std::unique_ptr<TOrvoDataPeriodo> Valor) {
    return Valor ? std::move(Valor) : std::make_unique<TOrvoDataPeriodo>();
  }
  std::unique_ptr<TOrvoDataPeriodo> FdataVencimento, FdataRegistro, FdataMovimento;
};

// Log settings of the bank web services.
struct TOrvoArquivos {
  TNivelLog LogNivel = logNenhum;
  std::string NomeArquivoLog;
  std::string PathGravarRegistro;
  foundation::TOrvoGravarLog OnGravarLog;
  // Copies the level and the file settings, not the event.
  void Assign(const TOrvoArquivos& Source) {
    LogNivel = Source.LogNivel;
    PathGravarRegistro = Source.PathGravarRegistro;
    NomeArquivoLog = Source.NomeArquivoLog;
  }
};

// Web-service settings, over the security facade (certificate, password, HTTPS back end).
class TOrvoWebService : public dfe::TDFeSSL {
 public:
  TOrvoWebService();
  TTipoAmbienteWS Ambiente = tawsHomologacao;
  TOperacao Operacao = tpInclui;
  std::string VersaoDF = "1.2";
  TOrvoBoletoWSFiltroConsulta& Filtro() { return FFiltro; }
  std::string ArquivoCRT, ArquivoKEY;
  // PEM content given directly; writing it clears the file name of the same material.
  const std::string& ChavePrivada() const { return FChavePrivada; }
  void SetChavePrivada(const std::string& Valor);
  const std::string& Certificado() const { return FCertificado; }
  void SetCertificado(const std::string& Valor);
  // The send through a bank's web service; the bank dispatcher overrides it. Here it raises
  // EOrvoBoleto "Método Enviar não implementado no OrvoBoleto!".
  virtual bool Enviar();

 private:
  TOrvoBoletoWSFiltroConsulta FFiltro;
  std::string FChavePrivada, FCertificado;
};

class TConfiguracoes {
 public:
  TOrvoArquivos& Arquivos() { return FArquivos; }
  TOrvoWebService& WebService() { return FWebService; }

 private:
  TOrvoArquivos FArquivos;
  TOrvoWebService FWebService;
};

}  // namespace orvo::boleto
