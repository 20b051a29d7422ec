// boleto/banco_base.h — TOrvoBancoClass, the base of every bank layout: the bank's identity and
// field widths, and the generic form of everything a bank may do differently (barcode and its
// check digit, due-date factor, typed line, nosso número digit, espécie codes, the small code
// tables of the CNAB records, default interest and fine, the checks of mandatory beneficiary
// data, the CNAB records and return readers). A bank class overrides only what its bank does
// differently; the facade TOrvoBanco owns exactly one layout object.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "boleto/boleto_conversao.h"
#include "boleto/ocorrencias.h"
#include "foundation/base.h"
#include "foundation/documents/calc_digito.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::boleto {

using rtl::TDateTime;

class TOrvoBanco;
class TOrvoBoleto;
class TOrvoTitulo;

// The exception of the bank-slip component, its model and its layouts.
class EOrvoBoleto : public foundation::EOrvoException {
 public:
  using foundation::EOrvoException::EOrvoException;
};

// The values a bank layout takes from its row: number, check digit, name, maximum nosso número,
// branch, account and portfolio widths, correspondent.
struct TValoresBanco {
  int Numero = 0;
  int Digito = 0;
  const char* Nome = "";
  int TamanhoMaximoNossoNum = 0;
  int TamanhoAgencia = 0;
  int TamanhoConta = 0;
  int TamanhoCarteira = 0;
  int NumeroCorrespondente = 0;
};

// What a title's answer shows of it: the nosso número as printed, the barcode and the typed line.
struct TValoresDoTitulo {
  std::string NossoNumero;
  std::string CodigoBarras;
  std::string LinhaDigitavel;
};

class TOrvoBancoClass {
 public:
  explicit TOrvoBancoClass(TOrvoBanco& AOwner);
  // Takes the values of the layout's row (each bank's constructor takes its own).
  void AssumirValores(const TValoresBanco& Valores);
  virtual ~TOrvoBancoClass();
  TOrvoBancoClass(const TOrvoBancoClass&) = delete;
  TOrvoBancoClass& operator=(const TOrvoBancoClass&) = delete;

  TOrvoBanco& OrvoBanco() const { return fpAOwner; }
  int Numero() const { return fpNumero; }
  int Digito() const { return fpDigito; }
  const std::string& Nome() const { return fpNome; }
  foundation::TOrvoCalcDigito& Modulo() { return *fpModulo; }
  int TamanhoMaximoNossoNum() const { return fpTamanhoMaximoNossoNum; }
  int TamanhoNumeroDocumento() const { return fpTamanhoNumeroDocumento; }
  int TamanhoAgencia() const { return fpTamanhoAgencia; }
  int TamanhoConta() const { return fpTamanhoConta; }
  int TamanhoCarteira() const { return fpTamanhoCarteira; }
  rtl::TStringList& OrientacoesBanco() { return *fpOrientacoesBanco; }
  const std::string& CodigosMoraAceitos() const { return fpCodigosMoraAceitos; }
  const std::string& CodigosGeracaoAceitos() const { return fpCodigosGeracaoAceitos; }
  std::string LocalPagamento() { return GetLocalPagamento(); }
  int NumeroCorrespondente() const { return fpNumeroCorrespondente; }
  int LayoutVersaoArquivo() const { return fpLayoutVersaoArquivo; }
  int LayoutVersaoLote() const { return fpLayoutVersaoLote; }
  int CasasDecimaisMoraJuros() const { return fpCasasDecimaisMoraJuros; }
  int ModuloMultiplicadorInicial() const { return fpModuloMultiplicadorInicial; }
  int ModuloMultiplicadorFinal() const { return fpModuloMultiplicadorFinal; }
  int ModuloMultiplicadorAtual() const { return fpModuloMultiplicadorAtual; }
  const std::string& CodParametroMovimento() const { return fpCodParametroMovimento; }
  const std::string& DensidadeGravacao() const { return fpDensidadeGravacao; }
  int QtdRegsLote = 0;
  int QtdRegsCobranca = 0;
  double VlrRegsCobranca = 0;

  // Whether a title's own steps — the nosso número's width and its check, the barcode, the typed
  // line and the nosso-número field — write nothing of the layout and read nothing another title's
  // steps write, so several titles may take them at once. A layout says so once every one of those
  // steps it has, its own and those it inherits, has been read for it; any other is taken a title
  // at a time.
  virtual bool PassosDoTituloIndependentes() const { return false; }
  // The column where each CNAB 400 detail record of the layout carries its place in the file (six
  // digits, from 1), or 0. A layout gives it when its detail records of a title are made from that
  // title, the beneficiary and the place alone (nothing of the layout written, nothing of another
  // title or the file read but the count of the records before): a title's records can then be
  // made apart, numbered from 1, and put at their place after.
  virtual int ColunaDoSequencialDetalhe400() const { return 0; }
  // Whether the layout's CNAB 240 segments of a title are made from that title, the beneficiary
  // and the number of the title's first segment alone (nothing of the layout written, nothing of
  // another title read): the segments of many titles can then be made at once
  // (GerarSegmentosDoTitulo240), each title's first number counted from the segments of the
  // titles before it (SegmentosDoTitulo240), and the layout told the whole count after
  // (SegmentosSeparadosFeitos240).
  virtual bool Segmentos240Separados() const { return false; }
  // How many segments the title's CNAB 240 record takes, with Segmentos240Separados.
  virtual int SegmentosDoTitulo240(const TOrvoTitulo&) const { return 0; }
  // The title's CNAB 240 segments, numbered from `primeiro` on, with Segmentos240Separados; what
  // GerarRegistroTransacao240 gives for the title at that place, without counting it.
  virtual std::string GerarSegmentosDoTitulo240(TOrvoTitulo&, int /*primeiro*/) { return {}; }
  // The titles' segments made apart, `segmentos` in all, in a file of `titulos` titles: the layout
  // counts them for its trailer as GerarRegistroTransacao240 title after title would have.
  virtual void SegmentosSeparadosFeitos240(int /*titulos*/, int /*segmentos*/) {}

  // ---- the operations a bank may override, in slot order ----
  virtual std::string GetLocalPagamento();
  // The general check digit of the 43 barcode digits (modulo 11, weights 2 to 9): "1" where the
  // rule gives 0, 10 or 11.
  virtual std::string CalcularDACCodigoBarras(const std::string& CodigoBarras);
  // The 4-digit due-date factor: days since 03/07/2000 plus 1000, restarting at 1000 every 9000
  // days (so 22/02/2025 is 1000 again); "0000" for no date. A date before 03/07/2000 raises
  // EOrvoBoleto.
  virtual std::string CalcularFatorDataVencimento(TDateTime DataVencimento);
  // The interest value as `Tamanho` digits with CasasDecimaisMoraJuros implied decimals (halves to
  // the even integer).
  virtual std::string MontarCampoValorMoraJuros(int Tamanho, TOrvoTitulo& ATitulo);
  virtual std::string MontarBaseDigitoNossoNumero(TOrvoTitulo& ATitulo);
  virtual std::string DigitoModuloToTexto();
  // The 25-digit free field of the barcode; the base has none (empty).
  virtual std::string DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo);
  virtual void DefineNossoNumeroDigitoRemessa(std::string& ANossoNumero, std::string& ADigitoNossoNumero,
                                              TOrvoTitulo& ATitulo);
  virtual std::string MontaInstrucoesCNAB400(TOrvoTitulo& ATitulo, int nRegistro);
  virtual std::string DefineEspecieDoc(TOrvoTitulo& ATitulo);
  virtual std::string DefineCodigoPessoaSacado(TOrvoTitulo& ATitulo);
  virtual std::string DefineCodigoPessoaAvalista(TOrvoTitulo& ATitulo);
  virtual std::string DefineCodigoDistribuicaoBoleto(TOrvoTitulo& ATitulo);
  virtual std::string MontarCampoInstrucoes400(TOrvoTitulo& ATitulo);
  virtual std::string DefineCodigoCaracTitulo(TOrvoTitulo& ATitulo);
  virtual std::string DefineCodigoNegativacaoRemessa(TOrvoTitulo& ATitulo);
  virtual std::string DefineCodigoTipoDiasProtesto(TOrvoTitulo& ATitulo);
  virtual std::string DefineLetraAceite(TOrvoTitulo& ATitulo);
  virtual std::string DefineCodigoJurosMora(TOrvoTitulo& ATitulo);
  virtual std::string DefineDataJurosMora(TOrvoTitulo& ATitulo, const std::string& AFormat = "ddmmyyyy");
  virtual std::string DefineCodigoTipoDesconto(TOrvoTitulo& ATitulo);
  virtual std::string DefineDataDesconto(TOrvoTitulo& ATitulo, const std::string& AFormat = "ddmmyyyy");
  virtual std::string DefineCodigoTipoMulta(TOrvoTitulo& ATitulo);
  virtual std::string DefineDataInicioMulta(TOrvoTitulo& ATitulo, const std::string& AFormat = "ddmmyyyy");
  virtual std::string DefineNossoNumeroRetorno(const std::string& Retorno);
  virtual int DefineTamanhoCampoConta();
  virtual int DefineTamanhoCampoAgencia();
  virtual int DefinePosicaoNossoNumeroRetorno();
  virtual int DefineTamanhoNossoNumeroLido();
  virtual int DefinePosicaoCarteiraRetorno();
  virtual std::string DefineDataOcorrenciaSegmentoU(const std::string& ALinha);
  virtual std::string DefineSeuNumeroSegmentoT(const std::string& ALinha);
  virtual std::string DefinerCnpjCPFRetorno240(const std::string& ALinha);
  virtual std::string DefineNumeroDocumentoSegmentoT(const std::string& ALinha);
  virtual int DefinePosicaoAgenciaRetorno();
  virtual int DefinePosicaoAgenciaDigitoRetorno();
  virtual int DefinePosicaoContaRetorno();
  virtual int DefinePosicaoContaDigitoRetorno();
  virtual void DefineRejeicaoComplementoRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo);
  virtual void DefineCanalLiquidacaoRetorno240(const std::string& ALinha, TOrvoTitulo& ATitulo);
  virtual std::string DefineCodigoInscricaoCedente();
  virtual std::string DefineCodigoEmissaoBoleto();
  virtual std::string MontarCampoConvenio(int Tamanho);
  virtual std::string MontarCampoDigitoAgencia();
  virtual std::string MontarCampoDigitoConta();
  virtual std::string MontarCampoDigitoAgenciaConta();
  virtual std::string MontarCamposReservadosHeader240();
  virtual std::string DefineCodigoCedenteHeader240();
  virtual std::string DefineCodigoTipoDocumento();
  virtual std::string DefineAceiteSimNao(TOrvoTitulo& ATitulo);
  virtual void EhObrigatorioAgencia();
  virtual void EhObrigatorioAgenciaDV();
  virtual void EhObrigatorioConta();
  virtual void EhObrigatorioContaDV();
  virtual void EhObrigatorioNomeBeneficiario();
  virtual void NaoPermiteFiltroWSNenhum();
  virtual std::string CalcularDigitoVerificador(TOrvoTitulo& ATitulo);
  virtual int CalcularTamMaximoNossoNumero(const std::string& Carteira, const std::string& NossoNumero = "",
                                           const std::string& Convenio = "");
  virtual std::string TipoDescontoToString(TOrvoTipoDesconto AValue);
  virtual std::string TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia);
  virtual TOrvoTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia);
  virtual std::string TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia);
  virtual std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo);
  virtual std::string CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo);
  virtual std::string CompOcorrenciaOutrosDadosToDescricao(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia);
  virtual std::string CompOcorrenciaOutrosDadosToCodigo(TOrvoComplementoOcorrenciaOutrosDados CompOcorrencia);
  virtual TOrvoTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia);
  virtual std::string TipoOcorrenciaToCodRemessa(TOrvoTipoOcorrencia TipoOcorrencia);
  // The 44-digit barcode. A free field that is not 25 digits (a title without nosso número at a
  // bank that needs one, a convênio too long for the field) would give a barcode no bank reads:
  // it raises EOrvoBoleto naming the title instead.
  virtual std::string MontarCodigoBarras(TOrvoTitulo& ATitulo);
  virtual std::string MontarCampoNossoNumero(TOrvoTitulo& ATitulo);
  // The typed line "AAAAA.AAAAD BBBBB.BBBBBD CCCCC.CCCCCD K FFFFVVVVVVVVVV" of a 44-digit barcode.
  virtual std::string MontarLinhaDigitavel(const std::string& CodigoBarras, TOrvoTitulo* ATitulo);
  // The three at once, each as its own method gives it and in that order of failure (the barcode
  // first): by default those three methods; a layout that builds all three from one formatted
  // nosso número formats it once.
  virtual TValoresDoTitulo MontarValoresDoTitulo(TOrvoTitulo& ATitulo);
  virtual std::string MontarCampoCodigoCedente(TOrvoTitulo& ATitulo);
  virtual std::string MontarCampoCarteira(TOrvoTitulo& ATitulo);
  virtual void GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa);
  virtual std::string GerarRegistroHeader240(int NumeroRemessa);
  virtual void GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa);
  virtual std::string GerarRegistroTransacao240(TOrvoTitulo& ATitulo);
  virtual void GerarRegistroTrailler400(rtl::TStringList& ARemessa);
  virtual std::string GerarRegistroTrailler240(rtl::TStringList& ARemessa);
  virtual void LerRetorno400(rtl::TStringList& ARetorno);
  virtual void LerRetorno240(rtl::TStringList& ARetorno);
  virtual void LerRetorno400Transacao4(TOrvoTitulo* ATitulo, const std::string& ALinha);
  virtual double CalcularPadraoJuros(TOrvoTitulo& ATitulo);
  virtual double CalcularPadraoMulta(TOrvoTitulo& ATitulo);
  virtual std::string CalcularNomeArquivoRemessa();
  virtual bool ValidarDadosRetorno(const std::string& AAgencia, const std::string& AContaCedente,
                                   const std::string& ACNPJCPF = "", bool AValidaCodCedente = false);

 protected:
  // The modulo-11 digit fpModulo has just computed, "P" where the remainder is 1: Bradesco's rule,
  // which the layouts over Bradesco's pattern follow.
  std::string DigitoModulo11ComP() const;
  // Refuses a remittance in a layout (240 or 400) the bank has no writer for, instead of writing
  // empty records and reporting the file made.
  [[noreturn]] static void RecusarLayoutSemEscritor(int cnab);
  // Refuses a layout (240 or 400) the bank does not take at all, in either direction: "Não
  // permitido para o layout CNAB<n> deste banco."
  [[noreturn]] static void RecusarLayoutNaoPermitido(int cnab);
  // The header and the batch header of a CNAB 240 return file: the file must hold both, its header
  // must carry this bank's mark (`AMarca` at position `APosicao` of the header), else the file is
  // refused as not this bank's return, and both lines must be 240 characters wide.
  void ExigirCabecalhosRetorno240(const rtl::TStringList& ARetorno, int APosicao, const std::string& AMarca);
  friend class TOrvoBanco;  // the facade writes some settings into the layout directly

  TOrvoBoleto& Boleto() const;
  // The beneficiary's code (`ACodigo`, its digits as typed: blanks, '.', '-' or '/' between them
  // aside) in a field of `ALargura` digits, zeros on the left. A code with no digit but zeros, with
  // a letter, or longer than the field (leading zeros aside) is refused naming the bank: zero-filled,
  // filtered or cut, the bar code or the record would credit another beneficiary, or none, while
  // the slip prints the code given.
  std::string CodigoDoBeneficiarioNoCampo(const std::string& ACodigo, int ALargura) const;
  // The fine as a percentage of the title's value (a fixed fine turned into its percentage; 0
  // for a title without value).
  static double PercentualMultaDoTitulo(TOrvoTitulo& ATitulo);
  // " do título "<its document number>"", after a field's name in a message that names the title.
  static std::string DoTitulo(const TOrvoTitulo& ATitulo);
  // The fine as the percentage of the face value a layout with `Casas` decimals carries (at
  // `Posicoes`), in units of its last decimal: a fixed fine as the percentage that gives it to the
  // cent. A fine no such percentage gives (a fixed amount, a percentage with more decimals) raises
  // EOrvoBoleto naming the title, never rounded into a fine the payer was not charged.
  int64_t MultaEmPercentual(TOrvoTitulo& ATitulo, int Casas, const std::string& Posicoes);
  // The dynamic PIX code of a title read from a return: its location URL and transaction id, the
  // payload built with the beneficiary's name, city and CEP. Nothing when either is empty.
  void PreencherPIXDinamico(TOrvoTitulo& ATitulo, const std::string& AURL, const std::string& ATxId);

  int fpDigito = 0;
  std::string fpNome = "Não definido";
  int fpNumero = 0;
  std::unique_ptr<foundation::TOrvoCalcDigito> fpModulo;
  int fpTamanhoAgencia = 4;
  int fpTamanhoCarteira = 0;
  int fpTamanhoConta = 10;
  TOrvoBanco& fpAOwner;
  int fpTamanhoMaximoNossoNum = 10;
  int fpTamanhoNumeroDocumento = 15;
  std::unique_ptr<rtl::TStringList> fpOrientacoesBanco;
  std::string fpCodigosMoraAceitos = "12";
  std::string fpCodigosGeracaoAceitos = "0123456789";
  int fpNumeroCorrespondente = 0;
  int fpLayoutVersaoArquivo = 0;
  int fpLayoutVersaoLote = 0;
  int fpCasasDecimaisMoraJuros = 2;
  int fpModuloMultiplicadorInicial = 0;
  int fpModuloMultiplicadorFinal = 0;
  int fpModuloMultiplicadorAtual = 0;
  std::string fpCodParametroMovimento;
  std::string fpDensidadeGravacao;
  int FDigitosSequencialArquivoRemessa = 2;
};

}  // namespace orvo::boleto
