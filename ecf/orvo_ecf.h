// ecf/orvo_ecf.h — the fiscal printer component: it owns the device and exactly one driver,
// chosen by the model from the model registry; most settings live in the driver and are
// carried over when the model changes; reads are logged under a label; the port of a model, or
// the model and the port, can be searched for.
//
// Calls may come from more than one thread (the console and the card-payment events): every
// public operation holds the component's lock for its duration (a driver calling back into its
// component on the same thread takes it again).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "devices/device.h"
#include "ecf/ecf_class.h"
#include "ecf/memo_bobina.h"
#include "ecf/nomes_modelos_ecf.h"
#include "ecf/paf/aac_ecf.h"
#include "ecf/paf/ead.h"
#include "ecf/paf_registros.h"
#include "foundation/base.h"
#include "foundation/registro_drivers.h"

namespace orvo::ecf {

// The enumeration name of a model ("ecfEpson"), the key of the model registry.
std::string NomeModeloECF(TOrvoECFModelo modelo);
// The model of an index in declaration order; -1 and any index outside the list give ecfNenhum.
TOrvoECFModelo ModeloECFDoIndice(int32_t indice);

// Makes a model's driver on the component's device.
using TFabricaDriverECF = std::function<std::unique_ptr<TOrvoECFClass>(TOrvoECF& ecf)>;
// The model registry, by model name. A model not registered gets the base driver.
foundation::TRegistroDeDrivers<TFabricaDriverECF>& RegistroModelosECF();
// The drivers are put into it by RegistrarModelosECF (ecf/modelos_ecf.h).
// Whether the model has a driver of its own (registered, or the linked virtual printer's).
bool ModeloTemDriver(TOrvoECFModelo modelo);

// The virtual printer (ecf/virtual/orvo_ecf_virtual.h) to which the component may be linked: it
// owns its driver and lends it.
class TOrvoECFVirtual;

// What the component asks of a virtual printer, answered where the virtual printer is defined:
// the component it is linked to (a reference: the link is set and undone through it) and the
// driver it lends.
TOrvoECF*& ECFDoVirtual(TOrvoECFVirtual& Virtual);
TOrvoECFClass* DriverDoVirtual(TOrvoECFVirtual& Virtual);
class TOrvoRFD;

// The events the component fires around its document operations: before the printer is asked,
// after it answered (and after the copies the component keeps), and when the printer refused,
// where setting Tratado goes on as if it had succeeded.
using TOrvoECFEventoCliente =
    std::function<void(const std::string& CPF_CNPJ, const std::string& Nome, const std::string& Endereco)>;
using TOrvoECFEventoBilhete = std::function<void(
    const std::string& Origem, const std::string& Destino, const std::string& Linha, const std::string& Agencia,
    TDateTime DataHora, const std::string& Poltrona, const std::string& Plataforma, devices::TOrvoECFTipoBilhete Tipo,
    const std::string& UFDestino, const std::string& PassageiroRG, const std::string& PassageiroNome,
    const std::string& PassageiroEnd)>;
using TOrvoECFEventoVendeItem = std::function<void(
    const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaICMS, double Qtd,
    double ValorUnitario, double ValorDescontoAcrescimo, const std::string& Unidade,
    const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo)>;
using TOrvoECFEventoSubtotaliza = std::function<void(double DescontoAcrescimo, const std::string& MensagemRodape)>;
using TOrvoECFEventoPagamento = std::function<void(const std::string& CodFormaPagto, double Valor,
                                                   const std::string& Observacao, bool ImprimeVinculado)>;
using TOrvoECFEventoFecha = std::function<void(const std::string& Observacao, int32_t IndiceBMP)>;
using TOrvoECFEventoItem = std::function<void(int32_t NumItem)>;
using TOrvoECFEventoMovimento = std::function<void(double Valor, const std::string& Obs,
                                                   const std::string& DescricaoCNF, const std::string& DescricaoFPG)>;
using TOrvoECFEventoErro = std::function<void(bool& Tratado)>;
using TOrvoECFEventoRelatorio = std::function<void(int32_t Indice)>;
using TOrvoECFEventoErroRelatorio = std::function<void(bool& Tratado, int32_t Indice)>;

inline constexpr const char* kMsgModeloNaoDefinido = "Modelo não definido";
inline constexpr const char* kMsgMudarModeloAtivo = "Não é possível mudar o Modelo com o ECF Ativo";

class TOrvoECF : public foundation::TOrvoComponent {
 public:
  explicit TOrvoECF(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoECF() override;

  devices::TOrvoDevice& Device() { return *FDevice; }
  devices::TOrvoECFConfigBarras& ConfigBarras() { return FConfigBarras; }
  devices::TOrvoTagProcessor& TagProcessor() { return FTagProcessor; }
  // The current driver (replaced by every model change).
  TOrvoECFClass& ECF() const { return *FECF; }

  // ---- Model, port and activation ----
  TOrvoECFModelo Modelo() const { return FModelo; }
  void SetModelo(TOrvoECFModelo AValue);
  std::string Porta() const { return FDevice->Porta(); }
  void SetPorta(const std::string& AValue) { FDevice->SetPorta(AValue); }
  TOrvoECFVirtual* ECFVirtual() const { return FECFVirtual; }
  void SetECFVirtual(TOrvoECFVirtual* AValue);
  bool Ativo() const { return FAtivo; }
  void SetAtivo(bool AValue);
  void Ativar();
  void Desativar();
  bool EmLinha(int32_t lTimeOut = 1);
  // Activates when needed and returns the printer's identification text and whether the
  // component was active after the attempt; `Ativo` goes back to its earlier value.
  bool TestarDialog(std::string* Texto = nullptr);
  bool AcharECF(bool ProcuraModelo = true, bool ProcuraPorta = true, int32_t ATimeOut = 3);
  bool AcharPorta(int32_t ATimeOut = 3);

  // ---- Settings carried by the driver ----
  bool ReTentar() const { return FECF->Retentar; }
  void SetReTentar(bool v) { FECF->Retentar = v; }
  bool ControlePorta() const { return FECF->ControlePorta; }
  void SetControlePorta(bool v) { FECF->ControlePorta = v; }
  int32_t TimeOut() const { return FDevice->TimeOut(); }
  void SetTimeOut(int32_t v) { FDevice->SetTimeOut(v); }
  int32_t IntervaloAposComando() const { return FECF->IntervaloAposComando; }
  void SetIntervaloAposComando(int32_t v) { FECF->IntervaloAposComando = v; }
  bool DescricaoGrande() const { return FECF->DescricaoGrande; }
  void SetDescricaoGrande(bool v) { FECF->DescricaoGrande = v; }
  bool IgnorarTagsFormatacao() const { return FECF->IgnorarTagsFormatacao; }
  void SetIgnorarTagsFormatacao(bool v) { FECF->IgnorarTagsFormatacao = v; }
  const std::string& Operador() const { return FECF->Operador; }
  // A different operator is stored and identified to the printer at the next activation or coupon.
  void SetOperador(const std::string& v);
  const std::string& MsgAguarde() const { return FECF->MsgAguarde; }
  void SetMsgAguarde(const std::string& v) { FECF->MsgAguarde = v; }
  const std::string& MsgTrabalhando() const { return FECF->MsgTrabalhando; }
  void SetMsgTrabalhando(const std::string& v) { FECF->MsgTrabalhando = v; }
  bool ExibeMensagem() const { return FECF->ExibeMensagem; }
  void SetExibeMensagem(bool v) { FECF->ExibeMensagem = v; }
  int32_t TempoInicioMsg() const { return FECF->TempoInicioMsg; }
  // A delay above the time-out is taken as the time-out.
  void SetTempoInicioMsg(int32_t v);
  bool ArredondaPorQtd() const { return FECF->ArredondaPorQtd; }
  void SetArredondaPorQtd(bool v) { FECF->ArredondaPorQtd = v; }
  bool ArredondaItemMFD() const { return FECF->ArredondaItemMFD; }
  void SetArredondaItemMFD(bool v) { FECF->ArredondaItemMFD = v; }
  bool BloqueiaMouseTeclado() const { return FECF->BloqueiaMouseTeclado; }
  void SetBloqueiaMouseTeclado(bool v) { FECF->BloqueiaMouseTeclado = v; }
  int32_t MsgPoucoPapel() const { return FECF->MsgPoucoPapel; }
  void SetMsgPoucoPapel(int32_t v) { FECF->MsgPoucoPapel = v; }
  const std::string& MsgRelatorio() const { return FECF->MsgRelatorio; }
  void SetMsgRelatorio(const std::string& v) { FECF->MsgRelatorio = v; }
  int32_t PausaRelatorio() const { return FECF->PausaRelatorio; }
  void SetPausaRelatorio(int32_t v) { FECF->PausaRelatorio = v; }
  const std::string& MsgPausaRelatorio() const { return FECF->MsgPausaRelatorio; }
  void SetMsgPausaRelatorio(const std::string& v) { FECF->MsgPausaRelatorio = v; }
  int32_t LinhasEntreCupons() const { return FECF->LinhasEntreCupons; }
  void SetLinhasEntreCupons(int32_t v) { FECF->LinhasEntreCupons = v; }
  int32_t MaxLinhasBuffer() const { return FECF->MaxLinhasBuffer; }
  void SetMaxLinhasBuffer(int32_t v) { FECF->MaxLinhasBuffer = v; }
  uint16_t PaginaDeCodigo() const { return FECF->PaginaDeCodigo; }
  void SetPaginaDeCodigo(uint16_t v) { FECF->PaginaDeCodigo = v; }
  int32_t DecimaisPreco() const { return FECF->DecimaisPreco(); }
  void SetDecimaisPreco(int32_t v);
  int32_t DecimaisQtd() const { return FECF->DecimaisQtd(); }
  void SetDecimaisQtd(int32_t v);
  const std::string& ArqLOG() const { return FECF->ArqLOG; }
  void SetArqLOG(const std::string& v) { FECF->ArqLOG = v; }
  bool GavetaSinalInvertido = false;
  bool QuebraLinhaRodape = false;
  bool IgnorarErroSemPapel() const { return FECF->IgnorarErroSemPapel; }
  void SetIgnorarErroSemPapel(bool v) { FECF->IgnorarErroSemPapel = v; }
  TOrvoECFRodape& InfoRodapeCupom() { return FECF->InfoRodapeCupom(); }

  // ---- Events carried by the driver ----
  void SetOnMsgAguarde(TOrvoECFMsgAguarde e) { FECF->OnMsgAguarde = std::move(e); }
  void SetOnAguardandoRespostaChange(TNotifyEvent e) { FECF->OnAguardandoRespostaChange = std::move(e); }
  void SetOnMsgPoucoPapel(TNotifyEvent e) { FECF->OnMsgPoucoPapel = std::move(e); }
  void SetOnMsgRetentar(TOrvoECFMsgRetentar e) { FECF->OnMsgRetentar = std::move(e); }
  void SetOnErrorSemPapel(TNotifyEvent e) { FECF->OnErrorSemPapel = std::move(e); }
  void SetOnGravarLog(TOrvoGravarLog e) { FECF->OnGravarLog = std::move(e); }
  // Fired by a state read that differs from the last one.
  std::function<void(TOrvoECFEstado EstadoAnterior, TOrvoECFEstado EstadoAtual)> OnChangeEstado;

  // ---- Events of the document operations ----
  TOrvoECFEventoCliente OnAntesAbreCupom, OnDepoisAbreCupom;
  TOrvoECFEventoBilhete OnAntesAbreBilhetePassagem;
  TOrvoECFEventoVendeItem OnAntesVendeItem, OnDepoisVendeItem;
  TOrvoECFEventoSubtotaliza OnAntesSubtotalizaCupom, OnDepoisSubtotalizaCupom;
  TOrvoECFEventoPagamento OnAntesEfetuaPagamento, OnDepoisEfetuaPagamento;
  TOrvoECFEventoFecha OnAntesFechaCupom, OnDepoisFechaCupom;
  TNotifyEvent OnAntesCancelaCupom, OnDepoisCancelaCupom;
  TOrvoECFEventoItem OnAntesCancelaItemVendido, OnDepoisCancelaItemVendido;
  TOrvoECFEventoCliente OnAntesAbreNaoFiscal, OnDepoisAbreNaoFiscal;
  TOrvoECFEventoSubtotaliza OnAntesSubtotalizaNaoFiscal, OnDepoisSubtotalizaNaoFiscal;
  TOrvoECFEventoPagamento OnAntesEfetuaPagamentoNaoFiscal, OnDepoisEfetuaPagamentoNaoFiscal;
  TOrvoECFEventoFecha OnAntesFechaNaoFiscal, OnDepoisFechaNaoFiscal;
  TNotifyEvent OnAntesCancelaNaoFiscal, OnDepoisCancelaNaoFiscal;
  TOrvoECFEventoItem OnAntesCancelaItemNaoFiscal, OnDepoisCancelaItemNaoFiscal;
  TOrvoECFEventoMovimento OnAntesSangria, OnDepoisSangria, OnAntesSuprimento, OnDepoisSuprimento;
  TOrvoECFEventoErro OnErrorAbreCupom, OnErrorVendeItem, OnErrorSubtotalizaCupom, OnErrorEfetuaPagamento,
      OnErrorFechaCupom, OnErrorCancelaCupom, OnErrorCancelaItemVendido, OnErrorAbreNaoFiscal,
      OnErrorSubtotalizaNaoFiscal, OnErrorEfetuaPagamentoNaoFiscal, OnErrorFechaNaoFiscal, OnErrorCancelaNaoFiscal,
      OnErrorCancelaItemNaoFiscal, OnErrorSangria, OnErrorSuprimento;

  // ---- The memo roll: a text copy of what the printer prints, for the application's sink or
  // line event ----
  TOrvoECFMemoBobina& Memo() { return *FMemo; }
  int32_t MemoItens() const { return FMemo->Itens; }

  // ---- The auxiliary ciphered file ----
  // The store's printers and their grand totals: with a file linked, a document is opened only
  // on an authorised printer whose grand total is the stored one, and every operation that
  // moves the grand total stores the new one. Not owned; refused while active.
  IArquivoAuxiliarECF* AAC() const { return FAAC; }
  void SetAAC(IArquivoAuxiliarECF* AValue);
  // A linked component going away clears its link.
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  // The daily record file kept beside a printer without detailed memory; linked both ways and
  // refused while the component is active.
  TOrvoRFD* RFD() const { return FRFD; }
  void SetRFD(TOrvoRFD* AValue);
  // The printer's make and model code of the record file.
  std::string RFDID() const { return FECF->RFDID; }

  // The signer of the files the component makes: the linked one, else one of the component's
  // own, made on first need with the key event OnPAFGetKeyRSA had then. Setting one frees the own.
  TOrvoEAD* EAD() const { return FEAD; }
  void SetEAD(TOrvoEAD* AValue);
  // When assigned, the application signs each file itself.
  TOrvoEADCalc OnPAFCalcEAD;
  TOrvoEADGetChave OnPAFGetKeyRSA;
  // Appends the EAD record to the file, replacing one it already has; true, or the signer's error.
  bool AssinaArquivoComEAD(const std::string& Arquivo);
  // Check the serial number only, never the grand total.
  bool VerificarApenasNumeroSerieNoAAC = false;
  void DoVerificaValorGT();
  void DoAtualizarValorGT();

  // ---- Plain reads of the driver ----
  std::string ModeloStr() const { return FECF->ModeloStr(); }
  int32_t Colunas() const { return FECF->Colunas; }
  bool AguardandoResposta() const { return FECF->AguardandoResposta(); }
  const std::string& ComandoEnviado() const { return FECF->ComandoEnviado; }
  const std::string& RespostaComando() const { return FECF->RespostaComando; }
  const std::string& ComandoLOG() const { return FECF->ComandoLOG; }
  // The label the next exchange logs first; the last command and reply are forgotten.
  void SetComandoLOG(const std::string& AValue);
  bool MFD() const { return FECF->MFD; }
  bool Termica() const { return FECF->Termica; }
  TOrvoECFConsumidor& Consumidor() { return FECF->Consumidor(); }

  // ---- Logged reads ----
  TDateTime DataHora();
  std::string NumCupom();
  std::string NumCOO() { return NumCupom(); }
  std::string NumECF();
  std::string NumLoja();
  std::string NumSerie();
  bool PoucoPapel();
  bool HorarioVerao();
  bool Arredonda();
  std::string MFAdicional();
  std::string CNPJ();
  std::string IE();
  std::string IM();
  std::string UsuarioAtual();
  TDateTime DataMovimento();
  TDateTime DataHoraUltimaReducaoZ();
  TOrvoECFTipoDocumento TipoUltimoDocumento();
  double GrandeTotal();
  std::string DadosReducaoZ();
  std::string DadosUltimaReducaoZ();
  TOrvoECFDadosRZ& DadosReducaoZClass();
  TOrvoECFEstado Estado();
  std::string NumCRO();
  std::string NumCCF();
  std::string NumGNF();
  std::string NumGNFC();
  std::string NumGRG();
  std::string NumCDC();
  std::string NumCFC();
  std::string NumCFD();
  std::string NumNCN();
  std::string NumCCDC();
  std::string NumCRZ();
  std::string NumCOOInicial();
  std::string NumSerieMFD();
  std::string NumVersao();
  std::string NumReducoesZRestantes();
  std::string SubModeloECF();
  std::string PAF();
  std::string Cliche();
  TDateTime DataHoraSB();
  bool ParamDescontoISSQN();
  TOrvoECFTotalizadoresNaoTributados& TotalizadoresNaoTributados();
  int32_t NumUltItem();
  double VendaBruta();
  double TotalCancelamentos();
  double TotalCancelamentosEmAberto();
  double TotalDescontos();
  double TotalAcrescimos();
  double TotalTroco();
  double TotalSubstituicaoTributaria();
  double TotalNaoTributado();
  double TotalIsencao();
  double TotalNaoFiscal();
  double TotalCancelamentosISSQN();
  double TotalDescontosISSQN();
  double TotalAcrescimosISSQN();
  double TotalSubstituicaoTributariaISSQN();
  double TotalNaoTributadoISSQN();
  double TotalIsencaoISSQN();
  double TotalCancelamentosOPNF();
  double TotalDescontosOPNF();
  double TotalAcrescimosOPNF();
  // The open document's subtotal and amount paid, in cents.
  double Subtotal();
  double TotalPago();
  // The drawer's state as the wiring gives it (inverted with GavetaSinalInvertido).
  bool GavetaAberta();
  bool ChequePronto();
  std::string MontaDadosReducaoZ();

  // ---- Tables (descriptions read are decoded from the printer's code page, descriptions to
  // program are encoded into it; indices are trimmed) ----
  TOrvoECFAliquotas& Aliquotas();
  TOrvoECFFormasPagamento& FormasPagamento();
  TOrvoECFComprovantesNaoFiscais& ComprovantesNaoFiscais();
  TOrvoECFRelatoriosGerenciais& RelatoriosGerenciais();
  TOrvoECFUnidadesMedida& UnidadesMedida();
  void CarregaAliquotas();
  void LerTotaisAliquota();
  void CarregaTotalizadoresNaoTributados();
  void LerTotaisTotalizadoresNaoTributados();
  void CarregaFormasPagamento();
  void LerTotaisFormaPagamento();
  void CarregaRelatoriosGerenciais();
  void LerTotaisRelatoriosGerenciais();
  void CarregaComprovantesNaoFiscais();
  void LerTotaisComprovanteNaoFiscal();
  void CarregaUnidadesMedida();
  TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS);
  TOrvoECFAliquota* AchaICMSAliquota(double Aliquota, char Tipo = ' ');
  TOrvoECFAliquota* AchaICMSIndice(const std::string& Indice);
  void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "");
  TOrvoECFTotalizadorNaoTributado* AchaTotalizadorNaoTributadoIndice(const std::string& Indice);
  double SomaTotalizadorNaoTributadoIndice(const std::string& Indice);
  TOrvoECFFormaPagamento* AchaFPGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                           bool IgnorarCase = true, bool IgnorarAcentos = false);
  TOrvoECFFormaPagamento* AchaFPGIndice(const std::string& Indice);
  void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true, const std::string& Posicao = "");
  TOrvoECFRelatorioGerencial* AchaRGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                              bool IgnorarCase = true);
  TOrvoECFRelatorioGerencial* AchaRGIndice(const std::string& Indice);
  void ProgramaRelatoriosGerenciais(std::string& Descricao, const std::string& Posicao = "");
  TOrvoECFComprovanteNaoFiscal* AchaCNFDescricao(const std::string& Descricao, bool BuscaExata = false,
                                                 bool IgnorarCase = true);
  TOrvoECFComprovanteNaoFiscal* AchaCNFIndice(const std::string& Indice);
  TOrvoECFComprovanteNaoFiscal* AchaCNFFormaPagamento(const std::string& CodFPG);
  void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                    const std::string& Posicao = "");
  TOrvoECFUnidadeMedida* AchaUMDDescricao(const std::string& Descricao);
  TOrvoECFUnidadeMedida* AchaUMDIndice(const std::string& Indice);
  void ProgramaUnidadeMedida(std::string& Descricao);

  // ---- Single printer operations ----
  void IdentificaOperador(const std::string& Nome);
  // Never raises: a printer that cannot store the identification gets the MD5 in the footer.
  void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5);
  std::string RetornaInfoECF(const std::string& Registrador);
  void CorrigeEstadoErro(bool ReducaoZ = true);
  std::string EnviaComando(const std::string& cmd);
  std::string EnviaComando(const std::string& cmd, int32_t lTimeOut);
  void PulaLinhas(int32_t NumLinhas = 0);
  void CortaPapel(bool CorteParcial = false);
  void AbreGaveta();
  void ImpactoAgulhas(int32_t NivelForca = 2);
  void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido, const std::string& Cidade,
                     TDateTime Data, const std::string& Observacao = "");
  std::string LeituraCMC7();
  void MudaHorarioVerao();
  void MudaHorarioVerao(bool EHorarioVerao);
  void MudaArredondamento(bool Arredondar);
  void PreparaTEF();
  void ProgramarBitmapPromocional(int32_t AIndice, const std::string& APathArquivo,
                                  devices::TOrvoAlinhamento AAlinhamento = devices::alCentro);

  // ---- Document operations (their checks, events, memo roll and record files come with each
  // family of operations; here they reach the driver under their log label) ----
  bool TestaPodeAbrirCupom();
  // Fiscal coupon: arguments normalised and refused before anything reaches the printer.
  void AbreCupom(const std::string& CPF_CNPJ = "", const std::string& Nome = "", const std::string& Endereco = "",
                 bool ModoPreVenda = false);
  // A passenger ticket; the after-event is the coupon's, with the passenger's data.
  void AbreBilhetePassagem(const std::string& Origem, const std::string& Destino, const std::string& Linha,
                           const std::string& Agencia, TDateTime DataHora, const std::string& Poltrona,
                           const std::string& Plataforma, devices::TOrvoECFTipoBilhete Tipo,
                           const std::string& UFDestino, const std::string& PassageiroRG,
                           const std::string& PassageiroNome, const std::string& PassageiroEnd);
  void IdentificaConsumidor(const std::string& CPF_CNPJ, const std::string& Nome = "",
                            const std::string& Endereco = "");
  void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaICMS, double Qtd,
                 double ValorUnitario, double ValorDescontoAcrescimo = 0, const std::string& Unidade = "",
                 const std::string& TipoDescontoAcrescimo = "%", const std::string& DescontoAcrescimo = "D",
                 int32_t CodDepartamento = -1);
  // The sale with the item's fiscal data: decimals 0 take the component's, a rounding flag other
  // than "A" or "T" follows the printer's rounding.
  void VendeItemEx(TOrvoECFVendeItemEx Item);
  void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo, const std::string& DescontoAcrescimo = "D",
                                     const std::string& TipoDescontoAcrescimo = "%", int32_t NumItem = 0);
  void CancelaItemVendido(int32_t NumItem);
  void CancelaItemVendidoParcial(int32_t NumItem, double Quantidade);
  void CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto = "D");
  void CancelaDescontoAcrescimoSubTotal(char TipoAcrescimoDesconto);
  void LegendaInmetroProximoItem();
  void CancelaImpressaoCheque();
  // A discount is negative; "|" in the message is a line break of the footer.
  void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "");
  void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                       bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0);
  void EstornaPagamento(const std::string& CodFormaPagtoEstornar, const std::string& CodFormaPagtoEfetivar,
                        double Valor, const std::string& Observacao = "");
  // The footer: the observation, or the subtotal's message, then the consumer not yet sent.
  void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0);
  void CancelaCupom(int32_t NumCOOCancelar = 0);
  // Raises the quantity one step of DecimaisQtd at a time until the truncated total reaches
  // the rounded one, never past it.
  void ArredondarPorQtd(double& Qtd, double ValorUnitario, int32_t Precisao = -2);
  double CalculaTotalItem(double AValorUnitario, double AQtd, int32_t ADecimais, char FlagAT = ' ');
  // Non-fiscal receipts and cash movements.
  void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "", const std::string& Endereco = "");
  void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "");
  void CancelaItemNaoFiscal(int32_t AItem);
  void SubtotalizaNaoFiscal(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "");
  void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                                bool ImprimeVinculado = false);
  void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0);
  void CancelaNaoFiscal();
  void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                         const std::string& Obs = "", int32_t IndiceBMP = 0);
  void Sangria(double Valor, const std::string& Obs = "", const std::string& DescricaoCNF = "",
               const std::string& DescricaoFPG = "", int32_t IndiceBMP = 0);
  void Suprimento(double Valor, const std::string& Obs = "", const std::string& DescricaoCNF = "",
                  const std::string& DescricaoFPG = "", int32_t IndiceBMP = 0);
  int32_t EstornaCCD(bool Todos = true);
  // ---- Managerial reports and linked receipts ----
  // A whole text in copies (the driver prints them through the steps below).
  void RelatorioGerencial(const rtl::TStringList& Relatorio, int32_t Vias = 1, int32_t Indice = 0);
  // The PAF-ECF reports, each printed as one managerial report of the given index (below 1: the
  // report opens with its own title block).
  void PafMF_RelMeiosPagamento(TOrvoECFFormasPagamento& AFormasPagamento, const std::string& ATituloRelatorio = "",
                               int32_t AIndiceRelatorio = 0);
  void PafMF_RelDAVEmitidos(TOrvoECFDAVs& DAVsEmitidos, const std::string& TituloRelatorio = "",
                            int32_t IndiceRelatorio = 0);
  // Without an identification, the one of the linked auxiliary file.
  void PafMF_RelIdentificacaoPafECF(TOrvoECFIdentificacaoPAF* IdentificacaoPaf = nullptr, int32_t IndiceRelatorio = 0);
  void PafMF_RelParametrosConfiguracao(const std::string& APerfilRequisitos, int32_t AIndiceRelatorio = 0);
  // Without a record, the parameters of the linked auxiliary file.
  void PafMF_RelParametrosConfiguracao(TOrvoECFInfoPaf* AInfoPafECF = nullptr, int32_t AIndiceRelatorio = 0);
  void CupomVinculado(const std::string& COO, const std::string& CodFormaPagto, double Valor,
                      const rtl::TStringList& Relatorio, int32_t Vias = 1);
  void CupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                      const std::string& CodComprovanteNaoFiscal, double Valor, const rtl::TStringList& Relatorio,
                      int32_t Vias = 1);
  void AbreRelatorioGerencial(int32_t Indice = 0);
  // With MaxLinhasBuffer above 0 the text goes in blocks of that many lines; a block refused
  // because the printer closed the report by itself reopens the report and is sent once more.
  void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0);
  // With events and the grand-total check.
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, double Valor);
  // Without events or the grand-total check (the one the copies use).
  void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                          const std::string& CodComprovanteNaoFiscal, double Valor);
  // With MaxLinhasBuffer above 0: the first line alone, then blocks of that many lines.
  void LinhaCupomVinculado(const std::string& Linha);
  void SegundaViaVinculado();
  void ReimpressaoVinculado();
  void FechaRelatorio();
  TOrvoECFEventoRelatorio OnAntesAbreRelatorioGerencial, OnDepoisAbreRelatorioGerencial;
  TOrvoECFEventoErroRelatorio OnErrorAbreRelatorioGerencial;
  TNotifyEvent OnAntesAbreCupomVinculado, OnDepoisAbreCupomVinculado, OnAntesFechaRelatorio,
      OnDepoisFechaRelatorio;
  TOrvoECFEventoErro OnErrorAbreCupomVinculado, OnErrorFechaRelatorio;

  // ---- Formatting tags and the printer's code page ----
  // The tags replaced by the printer's commands (the driver's first, plain renderings after);
  // with CodificarPaginaDeCodigo the text is first brought to the printer's code page.
  std::string DecodificarTagsFormatacao(const std::string& AString, bool CodificarPaginaDeCodigo = true);
  std::string TraduzirTag(const std::string& ATag);
  std::string TraduzirTagBloco(const std::string& ATag, const std::string& ConteudoBloco);
  std::string CodificarPaginaDeCodigoECF(const std::string& ATexto);
  std::string DecodificarPaginaDeCodigoECF(const std::string& ATexto);
  bool DecodificaTexto(char Operacao, const std::string& Texto, std::string& Resposta);

  // ---- Readings and fiscal-memory exports ----
  void LeituraX();
  void LeituraXSerial(rtl::TStringList& Linhas);
  void LeituraXSerial(const std::string& NomeArquivo);
  void ReducaoZ(TDateTime DataHora = 0);
  void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false);
  void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false);
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false);
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                  bool Simplificada = false);
  void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, const std::string& NomeArquivo,
                                  bool Simplificada = false);
  void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                                  bool Simplificada = false);
  void LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                        TOrvoECFTipoDocumentoSet Documentos = {devices::docTodos});
  void LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                        TOrvoECFTipoDocumentoSet Documentos = {devices::docTodos});
  void LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                        TOrvoECFTipoDocumentoSet Documentos = {devices::docTodos});
  void LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                        TOrvoECFTipoDocumentoSet Documentos = {devices::docTodos});
  void EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos = {devices::docTodos});
  void EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos = {devices::docTodos});
  void ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos = {devices::docTodos},
                      devices::TOrvoECFFinalizaArqMFD Finalidade = devices::finMF);
  void ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                      TOrvoECFTipoDocumentoSet Documentos = {devices::docTodos},
                      devices::TOrvoECFFinalizaArqMFD Finalidade = devices::finMF,
                      devices::TOrvoECFTipoContador TipoContador = devices::tpcCOO);
  void ArquivoMF_Binario_DLL(const std::string& NomeArquivo);
  void ArquivoMFD_Binario_DLL(const std::string& NomeArquivo);
  void ArquivoMFD_Binario_DLL(const std::string& NomeArquivo, TDateTime DataInicial, TDateTime DataFinal);
  void ArquivoMFD_Binario_DLL(const std::string& NomeArquivo, int32_t COOInicial, int32_t COOFinal);
  // Refuses a printer without the detail memory: "ECF <model> não é MFD".
  void TestaSeE_MFD();
  void PafMF_LX_Impressao() { LeituraX(); }
  void PafMF_LMFC_Impressao(int32_t CRZInicial, int32_t CRZFinal) { LeituraMemoriaFiscal(CRZInicial, CRZFinal, false); }
  void PafMF_LMFC_Impressao(TDateTime DataInicial, TDateTime DataFinal) {
    LeituraMemoriaFiscal(DataInicial, DataFinal, false);
  }
  void PafMF_LMFS_Impressao(int32_t CRZInicial, int32_t CRZFinal) { LeituraMemoriaFiscal(CRZInicial, CRZFinal, true); }
  void PafMF_LMFS_Impressao(TDateTime DataInicial, TDateTime DataFinal) {
    LeituraMemoriaFiscal(DataInicial, DataFinal, true);
  }
  // The fiscal-memory and detail-memory files the PAF-ECF rules name, each signed afterwards
  // (AssinaArquivoComEAD).
  void PafMF_LMFC_Espelho(int32_t CRZInicial, int32_t CRZFinal, const std::string& PathArquivo);
  void PafMF_LMFC_Espelho(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo);
  void PafMF_LMFS_Espelho(int32_t CRZInicial, int32_t CRZFinal, const std::string& PathArquivo);
  void PafMF_LMFS_Espelho(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo);
  void PafMF_LMFC_Cotepe1704(int32_t CRZInicial, int32_t CRZFinal, const std::string& PathArquivo);
  void PafMF_LMFC_Cotepe1704(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo);
  void PafMF_MFD_Espelho(int32_t COOInicial, int32_t COOFinal, const std::string& PathArquivo);
  void PafMF_MFD_Espelho(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo);
  void PafMF_MFD_Cotepe1704(int32_t COOInicial, int32_t COOFinal, const std::string& PathArquivo);
  void PafMF_MFD_Cotepe1704(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo);
  void GerarNotaGaucha(TDateTime DataInicial, TDateTime DataFinal, const std::string& PathArquivo);
  // One CAT 52 file a day in the folder, named from the printer's serial number.
  void PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string& DirArquivos);
  // The raw dumps of the fiscal memory and of the detail memory; with Assinar, the signature
  // record "EAD…" goes to a file named like the dump with the extension ".TXT" (the dump itself
  // is not changed). Refused while the component is not active.
  void PafMF_ArqMF_Binario(const std::string& APathArquivo, bool Assinar = true);
  void PafMF_ArqMFD_Binario(const std::string& APathArquivo, TDateTime DataInicial = 0, TDateTime DataFinal = 0,
                            bool Assinar = true);
  // The signer of the dumps' separate signature: the 256 hexadecimal digits of a file's EAD.
  // Unset, a signed dump is refused (never left unsigned behind the caller's back).
  std::function<std::string(const std::string& Arquivo)> OnCalcularEADArquivo;
  TNotifyEvent OnAntesLeituraX, OnDepoisLeituraX, OnAntesReducaoZ, OnDepoisReducaoZ;
  TOrvoECFEventoErro OnErrorLeituraX, OnErrorReducaoZ;

  // ---- The PAF-ECF footer of a fiscal coupon ----
  // The MD-5 of the program's listing, pre-sale, DAV and invoice numbers, fuel-pump readings,
  // the restaurant table, the state programme, the approximate taxes and the plate, one after
  // the other (LF between them); empty when nothing applies. Empties the fuel-pump list.
  std::string GetRodapePaf();
  std::string MontaRodapeAbastecimentos();
  std::string MontaRodapeRestaurante();
  std::string MontaRodapeProgramas();
  std::string MontaRodapeImpostos();
  // The text after a line break when QuebraLinhaRodape is set.
  std::string PrefixoQuebraRodape(const std::string& Texto) const;

  // ---- DAV printed as a managerial report ----
  void DAV_Abrir(TDateTime AEmissao, const std::string& ADescrDocumento, const std::string& ANumero,
                 const std::string& ASituacao, const std::string& AVendedor, const std::string& AObservacao,
                 const std::string& ACNPJCPF, const std::string& ANomeCliente, const std::string& AEndereco,
                 const std::string& ANumFabricacao, const std::string& AMarca, const std::string& AModelo,
                 const std::string& AAno, const std::string& APlaca, const std::string& ARenavam, int32_t AIndice);
  void DAV_RegistrarItem(const std::string& ACodigo, const std::string& ADescricao, const std::string& AUnid,
                         double AQuantidade, double AVlrUnitario, double AVlrDesconto, double AVlrAcrescimo,
                         bool ACancelado);
  void DAV_Fechar(const std::string& AObservacao, double AVlrDesconto = 0, double AVlrAcrescimo = 0);

 private:
  using Trava = std::unique_lock<std::recursive_mutex>;
  Trava Travar() const { return Trava(FTrava); }
  // Gives the driver the label when it has none (a read inside an operation keeps the
  // operation's label), or always.
  void Rotular(const std::string& rotulo, bool sempre);
  template <class F>
  decltype(auto) LerComRotulo(const std::string& rotulo, bool sempre, F&& leitura) {
    auto trava = Travar();
    Rotular(rotulo, sempre);
    return leitura();
  }
  std::unique_ptr<TOrvoECFClass> CriarDriver(TOrvoECFModelo modelo);
  std::string ComporRodape(const std::string& Observacao);
  // The printer call of an operation: a refusal goes to the error event, which may take it as
  // handled (the operation then goes on as if the printer had done it).
  template <class F>
  void ChamarDriver(const TOrvoECFEventoErro& OnError, F&& chamada) {
    try {
      chamada();
    } catch (const std::exception&) {
      bool tratado = false;
      if (OnError) OnError(tratado);
      if (!tratado) throw;
    }
  }
  // Item arguments normalised, refused or resolved, shared by VendeItem and VendeItemEx; the
  // printer's rate reference comes back.
  std::string PrepararVendeItem(const std::string& Codigo, const std::string& Descricao, std::string& AliquotaICMS,
                                double& Qtd, double& ValorUnitario, double ValorDescontoAcrescimo,
                                std::string& Unidade, std::string& TipoDescontoAcrescimo,
                                std::string& DescontoAcrescimo, int32_t CodDepartamento);
  void ConcluirVendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaICMS,
                         double Qtd, double ValorUnitario, double ValorDescontoAcrescimo, const std::string& Unidade,
                         const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo);
  // Reads the auxiliary file again when it changed on disk.
  void RecarregarAAC();
  // The serial number read once per document opening for the grand-total check.
  std::string NumSerieDoCache();
  std::string FNumSerieCache;
  IArquivoAuxiliarECF* FAAC = nullptr;
  foundation::TOrvoComponent* FAACComponente = nullptr;
  TOrvoEAD* FEAD = nullptr;
  TOrvoRFD* FRFD = nullptr;
  // The record file is linked and active.
  bool RFDAtivo() const;
  std::unique_ptr<TOrvoEAD> FEADInterno;
  TOrvoEAD& ObterEAD();
  std::unique_ptr<TOrvoECFMemoBobina> FMemo;
  // The managerial report last opened: a block refused because the printer closed it reopens it.
  int32_t FIndiceGerencial = 0;
  void EnviarBlocoRelatorio(const std::string& Bloco, int32_t IndiceBMP);
  void EnviarBlocoVinculado(const std::string& Bloco);
  void MemoLinhasRelatorio(const std::string& operacao, const std::string& Linha);
  void MemoLeitura(const std::string& operacao, const std::string& titulo);
  // The serial reading's text brought back from the printer's code page.
  void DecodificarLinhas(rtl::TStringList& Linhas);
  // A serial reading's file form: its own log text, the lines read, the file saved.
  void LerParaArquivo(const std::string& rotulo, const std::string& NomeArquivo,
                      const std::function<void(rtl::TStringList&)>& ler);
  // DAV printing state.
  int32_t FDAVItemCount = 0;
  double FDAVTotal = 0;
  // The memo roll's blocks of the operations that share one.
  void MemoAbreDocumento(const std::string& operacao, const std::string& CPF_CNPJ, const std::string& titulo,
                         bool cabecalhoItens);
  // What a cancellation's memo block needs, read before the printer cancels (only with the memo
  // roll in use).
  struct TLeituraCancelamento {
    TOrvoECFEstado Estado = devices::estDesconhecido;
    double Valor = 0;
    std::string COO;
  };
  TLeituraCancelamento LerParaCancelamento();
  void MemoCancelamento(const std::string& operacao, const TLeituraCancelamento& antes, bool naoFiscal);
  void LimparCupom();
  void MovimentoDeCaixa(bool sangria, double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                        const std::string& DescricaoFPG, int32_t IndiceBMP);
  // The footer message of the last subtotal.
  std::string FMensagemRodape;
  // Set when a non-fiscal receipt went to the record file, so a complete one is not registered twice.
  bool FRegistrouRFDCNF = false;
  bool TentarAtivarNaPorta();
  void VarrerPortas();

  mutable std::recursive_mutex FTrava;
  std::unique_ptr<devices::TOrvoDevice> FDevice;
  devices::TOrvoECFConfigBarras FConfigBarras;
  devices::TOrvoTagProcessor FTagProcessor;
  // Read without the lock (the window asks whether the printer is active).
  std::atomic<bool> FAtivo{false};
  bool FProcurandoECF = false;
  bool FProcurandoPorta = false;
  TOrvoECFModelo FModelo = ecfNenhum;
  bool FIdentificarOperador = true;
  TOrvoECFEstado FUltimoEstadoObtido = devices::estNaoInicializada;
  // The driver; for the virtual printer, its driver, which it owns (FDonoDoDriver empty).
  TOrvoECFClass* FECF = nullptr;
  std::unique_ptr<TOrvoECFClass> FDonoDoDriver;
  TOrvoECFVirtual* FECFVirtual = nullptr;
};

// The digit or letter of a number in base 36 (0-9, A-Y for 10-34; Z from 35 on).
char CaractereBase36(int32_t N);
// The name of a CAT52 or record file: the prefix in 3 characters, the serial's last 5 digits,
// ".", then day, month and two-digit year in base 36.
std::string CompoeNomeArquivoCAT52(const std::string& Prefixo, const std::string& NumSerie, TDateTime Data);
// The component a driver works for (the one linked to a virtual printer for its driver).
TOrvoECF* ComponenteECFDoDriver(const TOrvoECFClass* Driver);

}  // namespace orvo::ecf
