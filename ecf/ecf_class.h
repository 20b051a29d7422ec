// ecf/ecf_class.h — the fiscal printer driver base: the settings and state every driver shares,
// the wide virtual interface the component forwards to (each maker's driver overrides what its
// printer supports; the base answers the rest with "not implemented" or a default built from
// other operations), the command exchange over the device with its time-outs, retries, paper
// notices and log.
//
// There is no window on this platform: the waiting window's contract (one at a time, its
// states, exceptions of its procedure raised again after it) is kept without drawing anything;
// its messages go to OnMsgAguarde only, and a question nobody can answer (no OnMsgRetentar
// handler) is answered No and logged.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "devices/device.h"
#include "ecf/ecf_dados_rz.h"
#include "ecf/ecf_erros.h"
#include "ecf/ecf_rodape.h"
#include "ecf/ecf_tabelas.h"
#include "foundation/base.h"
#include "foundation/resposta_ilegivel.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"

namespace orvo::ecf {

class TOrvoECF;
class TOrvoECFVirtual;

// The messages of the exchange.
inline constexpr const char* kMsgNaoRespondendo = "Impressora %s não está respondendo";
inline constexpr const char* kMsgEsperaInterrompida = "Espera pela impressora %s interrompida: o monitor está sendo encerrado";
inline constexpr const char* kMsgRespostaGrandeDemais = "Impressora %s enviou uma resposta maior que %s bytes sem terminá-la";
// Bytes that came and then stopped short of a whole reply; %s is the model, %s what came (control
// bytes by name, bytes outside ASCII as "?", cut after kTrechoDaRespostaIncompleta bytes).
inline constexpr const char* kMsgRespostaIncompleta =
    "Resposta da impressora ilegível: a impressora %s enviou \"%s\" e parou sem completar a resposta";
inline constexpr size_t kTrechoDaRespostaIncompleta = foundation::kTrechoDaRespostaIlegivel;
// The ceilings of one reply: its size (every device's), and its whole wait as a number of the
// time-out (the wait for the next byte, a "busy" frame or the end of a print each count within it).
inline constexpr size_t kTamanhoMaximoDaResposta = foundation::kTamanhoMaximoDaResposta;
inline constexpr int32_t kVezesDoTempoLimiteDaResposta = 10;
inline constexpr const char* kMsgPerguntaNaoRespondendo = "A impressora %s não está repondendo.";
inline constexpr const char* kMsgOcupado = "Componente OrvoECF ocupado\r\nAguardando resposta do comando anterior";
inline constexpr const char* kMsgNaoAtivo = "Componente OrvoECF não está Ativo";
inline constexpr const char* kMsgNaoPronta = "A impressora %s não está pronta.";
inline constexpr const char* kMsgNaoEmLinha = "Impressora %s não está em linha";
inline constexpr const char* kMsgComandosNaoEnviados = "Comandos não estão sendo enviados para Impressora %s ";
inline constexpr const char* kMsgErroAoEnviar = "Erro ao enviar comandos para a Impressora %s ";
inline constexpr const char* kMsgFimDePapel = "FIM DE PAPEL";
// Added to a serial driver's "no acknowledgement" message before the retry question.
inline constexpr const char* kMsgSeProblemaPersistir =
    "\r\n\r\nSe o problema persistir, verifique os cabos, ou\r\nexperimente desligar a impressora durante 5 "
    "seg,\r\nliga-la novamente, e repetir a operação...";
// Where users of this system ask for a missing printer operation (the README names it too).
inline constexpr const char* kEnderecoForum = "as issues do projeto Orvo Monitor";

// ---- Waiting window and events ---------------------------------------------------------------

enum TOrvoFormMsgEstado { fmsNenhum, fmsProcessando, fmsConcluido, fmsAbortado };

using TOrvoECFMsgAguarde = std::function<void(const std::string& Mensagem)>;
using TOrvoECFMsgRetentar = std::function<void(const std::string& Mensagem, const std::string& Situacao, bool& Result)>;
using TOrvoECFOnChequeEstado = std::function<void(devices::TOrvoECFCHQEstado EstadoAtual, bool& Continuar)>;
using TOrvoGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
using TOrvoFormMsgProcedure = std::function<void()>;
using TNotifyEvent = std::function<void()>;
// The answer to a question put to the operator (a box with Yes, No and Cancel).
enum class TOrvoRespostaAviso { Sim, Nao, Cancelar };
using TOrvoECFPerguntaAviso = std::function<TOrvoRespostaAviso(const std::string& Texto)>;

using rtl::TDateTime;
using devices::TOrvoECFEstado;
using devices::TOrvoECFTipoDocumento;
using devices::TOrvoECFTipoDocumentoSet;

// The enumeration name of a printer state ("estLivre").
std::string NomeEstadoECF(TOrvoECFEstado estado);

// The full list of the item-sale arguments with the fiscal data of the item.
struct TOrvoECFVendeItemEx {
  std::string Codigo, Descricao, AliquotaICMS;
  double Qtd = 0, ValorUnitario = 0, ValorDescontoAcrescimo = 0;
  std::string Unidade, TipoDescontoAcrescimo, DescontoAcrescimo;
  int32_t CodDepartamento = -1;
  std::string EAN13;
  int32_t CasasDecimaisQtde = 0, CasasDecimaisValor = 0;
  char ArredondaTrunca = 'A';
  std::string NCM, CFOP, InformacaoAdicional;
  double TotalDosTributos = 0;
  int32_t OrigemProduto = 0;
  std::string CST_ICMS;
  int32_t ModalidadeBCICMS = 0;
  double PercentualReducaoBCICMS = 0;
  std::string CSOSN;
  double ValorBaseCalculoSN = 0, ValorICMSRetidoSN = 0, AliquotaCalculoCreditoSN = 0, ValorCreditoICMSSN = 0;
  std::string ItemListaServico, CodigoISS, NaturezaOperacaoISS;
  int32_t IndicadorIncentivoFiscalISS = 0;
  std::string CodigoIBGE;
  int32_t ModalidadeBCICMSST = 0;
  double PercentualMargemICMSST = 0, PercentualReducaoBCICMSST = 0, ValorReducaoBCICMSST = 0, AliquotaICMSST = 0,
         ValorICMSST = 0, ValorICMSDesonerado = 0;
  int32_t MotivoDesoneracaoICMS = 0;
  std::string CST_PIS;
  double BaseCalculoPIS = 0, AliquotaPIS = 0, ValorPIS = 0, QuantidadeVendidaPIS = 0, ValorAliquotaPIS = 0;
  std::string CST_COFINS;
  double BaseCalculoCOFINS = 0, AliquotaCOFINS = 0, ValorCOFINS = 0, QuantidadeVendidaCOFINS = 0,
         ValorAliquotaCOFINS = 0;
  std::string CEST;
};

// ---- Totalisers of the day -------------------------------------------------------------------

// The totalisers of the day a printer keeps, as the component asks for them.
enum TTotalizador {
  totGrandeTotal, totVendaBruta, totTroco, totAcrescimos, totCancelamentos, totCancelamentosEmAberto, totDescontos,
  totSubstituicaoTributaria, totNaoTributado, totIsencao, totNaoFiscal, totAcrescimosISSQN, totCancelamentosISSQN,
  totCancelamentosEmAbertoISSQN, totDescontosISSQN, totIsencaoISSQN, totNaoTributadoISSQN,
  totSubstituicaoTributariaISSQN, totAcrescimosOPNF, totCancelamentosOPNF, totDescontosOPNF
};

// The name the component gives a totaliser ("GrandeTotal", "TotalDescontosISSQN").
const char* NomeTotalizador(TTotalizador Totalizador);

// Where a printer keeps one totaliser: the register (a command, a field name) that answers it
// and where the value stands in the answer. What the numbers mean is the maker's: each driver
// reads its own rows (TOrvoECFClass::LerTotalizador). A totaliser the printer keeps in two
// registers has two rows, and is their sum.
struct TRegistroTotalizador {
  TTotalizador Totalizador;
  const char* Registro = "";  // the register, command or field name
  int32_t Inicio = 0;         // where the value stands in the answer (a position, a field's number), or the
                              // register's number
  int32_t Tamanho = 0;        // the width of the value
  int32_t Forma = 0;          // a maker's other way of reading the register (0: its usual one)
};
using TTabelaTotalizadores = std::span<const TRegistroTotalizador>;

// ---- Counters and identification read as texts -------------------------------------------------

// What a printer answers as a text of one of its registers: its counters and the shop's and the
// printer's identification, as the component asks for them.
enum TInformacaoECF {
  infNumCupom, infNumCOOInicial, infNumCRO, infNumCRZ, infNumCCF, infNumGNF, infNumGRG, infNumCDC, infNumECF,
  infNumSerie, infCNPJ, infIE
};

// Where a printer keeps one of them, as a totaliser's row says where it keeps a total: the
// register (a command, a field name) that answers it and where the text stands in the answer.
// Each driver reads its own rows (TOrvoECFClass::LerInformacao); what it has no row for is its
// own method's, or the base's default.
struct TRegistroInformacao {
  TInformacaoECF Informacao;
  const char* Registro = "";  // the register, command or field name
  int32_t Inicio = 0;         // where the text stands in the answer (a position, a parameter)
  int32_t Tamanho = 0;        // the width of the text (0: the whole answer)
  int32_t Forma = 0;          // a maker's other way of reading the register (0: its usual one)
};
using TTabelaInformacoes = std::span<const TRegistroInformacao>;

// ---- The driver base ---------------------------------------------------------------------------

// A fixed pause of a driver (the line settling between frames, the pause the settings set after
// each command): `ms` milliseconds, none when 0 or less. A stop of the program ends it at once;
// false then. The next command or frame for the printer then meets the stop itself: nothing more
// is sent (see `ExigirSemParada`).
bool PausaDoECF(int32_t ms);

class TOrvoECFClass {
 public:
  // A driver of the fiscal printer component: it works on the component's device (whose serial
  // settings go back to their defaults). A driver without an owner is refused.
  explicit TOrvoECFClass(TOrvoECF* AOwner);
  virtual ~TOrvoECFClass();
  TOrvoECFClass(const TOrvoECFClass&) = delete;
  TOrvoECFClass& operator=(const TOrvoECFClass&) = delete;

  // ---- Settings ----
  bool Retentar = true;
  bool ControlePorta = false;
  bool BloqueiaMouseTeclado = true;
  bool ExibeMensagem = true;
  int32_t TempoInicioMsg = 3;
  int32_t IntervaloAposComando = 100;
  std::string MsgAguarde = "Aguardando a resposta da Impressora: %d segundos";
  std::string MsgTrabalhando = "Impressora está trabalhando";
  std::string MsgRelatorio = "Imprimindo %s  %dª Via ";
  int32_t PausaRelatorio = 5;
  int32_t LinhasEntreCupons = 7;
  int32_t MaxLinhasBuffer = 0;
  std::string MsgPausaRelatorio = "Destaque a %dª via, <ENTER> proxima, %d seg.";
  // The clock and the sleeper of the pause between copies (the steady clock and a real sleep
  // when empty): the operator tears a copy off while the printer waits.
  std::function<TDateTime()> Relogio;
  std::function<void(int32_t Milissegundos)> Dormir;
  int32_t MsgPoucoPapel = 30;
  bool DescricaoGrande = false;
  std::string Operador;
  bool AguardaImpressao = false;
  bool FormMsgControla = true;
  int32_t Colunas = 48;
  int32_t NumMaxLinhasRodape = 8;
  uint16_t PaginaDeCodigo = 0;
  std::string RFDID;
  std::string ComandoEnviado;
  std::string RespostaComando;
  bool ArredondaPorQtd = false;
  bool ArredondaItemMFD = false;
  bool IgnorarErroSemPapel = false;
  bool IgnorarTagsFormatacao = false;
  std::string ArqLOG;
  std::string ComandoLOG;
  bool MFD = false;
  bool Termica = false;
  bool IdentificaConsumidorRodape = false;
  bool ModoPreVenda = false;

  // ---- Events ----
  TOrvoECFMsgAguarde OnMsgAguarde;
  TNotifyEvent OnAguardandoRespostaChange;
  TNotifyEvent OnMsgPoucoPapel;
  TNotifyEvent OnErrorSemPapel;
  TOrvoECFMsgRetentar OnMsgRetentar;
  TOrvoECFOnChequeEstado OnChequeEstado;
  TOrvoGravarLog OnGravarLog;
  // A question with Yes, No and Cancel for the operator; nobody to answer it (no handler) is No.
  TOrvoECFPerguntaAviso OnPergunta;

  // ---- State ----
  bool AguardandoResposta() const { return FAguardandoResposta.load(); }
  void SetAguardandoResposta(bool AValue);
  TOrvoFormMsgEstado FormMsgEstado() const { return FFormMsgEstado; }
  void SetFormMsgEstado(TOrvoFormMsgEstado AValue) { FFormMsgEstado = AValue; }
  // The closing key of the waiting window pressed: the running procedure is told to stop.
  void Abortar();
  std::string PathDLL() const;
  void SetPathDLL(const std::string& AValue) { FPathDLL = AValue; }
  bool Ativo() const { return FAtivo; }
  void SetAtivo(bool AValue);
  devices::TOrvoDevice* Device() const { return FDevice; }
  TOrvoECF* Owner() const { return FOwner; }
  TOrvoECFVirtual* OwnerVirtual() const { return FOwnerVirtual; }
  // The device's time-out in seconds (0 without a device); written to the device.
  int32_t TimeOut() const;
  void SetTimeOut(int32_t AValue);
  devices::TOrvoECFConfigBarras* ConfigBarras() const;

  TOrvoECFRodape& InfoRodapeCupom() { return *FInfoRodapeCupom; }
  rtl::TStringList& RespostasComando() { return FRespostasComando; }
  TOrvoECFConsumidor& Consumidor() { return *FConsumidor; }
  TOrvoECFDadosRZ& DadosReducaoZClass() { return *FDadosReducaoZClass; }

  // The tables, loaded through the component on first use.
  TOrvoECFAliquotas& Aliquotas();
  TOrvoECFTotalizadoresNaoTributados& TotalizadoresNaoTributados();
  TOrvoECFFormasPagamento& FormasPagamento();
  TOrvoECFRelatoriosGerenciais& RelatoriosGerenciais();
  TOrvoECFComprovantesNaoFiscais& ComprovantesNaoFiscais();
  TOrvoECFUnidadesMedida& UnidadesMedida();
  double SomaTotalizadorNaoTributadoIndice(const std::string& Indice);

  // ---- The exchange ----
  // The clock reply deadlines count on (steady: a change of the computer's clock moves none).
  static TDateTime Agora();
  std::string EnviaComando(const std::string& cmd);
  std::string EnviaComando(const std::string& cmd, int32_t lTimeOut);
  std::string EnviaComando(const std::string& cmd, int32_t lTimeOut, int32_t lTempoInicioMsg);
  void GravaLog(const std::string& AString, bool Traduz = false);
  bool FormMsgDoProcedure(const TOrvoFormMsgProcedure& AProcedure, uint16_t TeclaParaFechar);
  void FormMsgPinta(const std::string& Texto);

  // ---- Queries ----
  virtual std::string ModeloStr();
  virtual TDateTime DataHora();
  virtual std::string NumCupom();
  virtual std::string NumECF();
  virtual std::string NumLoja();
  virtual std::string NumSerie();
  virtual std::string NumSerieMFD();
  virtual std::string NumVersao();
  virtual double Subtotal();
  virtual double TotalPago();
  virtual std::string NumReducoesZRestantes();
  virtual std::string CNPJ();
  virtual std::string IE();
  virtual std::string IM();
  virtual std::string Cliche();
  virtual std::string UsuarioAtual();
  virtual TDateTime DataHoraSB();
  virtual std::string SubModeloECF();
  virtual std::string PAF();
  virtual TDateTime DataMovimento();
  virtual TDateTime DataHoraUltimaReducaoZ();
  virtual std::string NumCRO();
  virtual std::string NumCCF();
  virtual std::string NumGNF();
  virtual std::string NumGRG();
  virtual std::string NumCDC();
  virtual std::string NumCFC();
  virtual std::string NumGNFC();
  virtual std::string NumCRZ();
  virtual std::string NumCFD();
  virtual std::string NumNCN();
  virtual std::string NumCCDC();
  virtual std::string NumCOOInicial();
  virtual int32_t NumUltItem();
  virtual std::string DadosUltimaReducaoZ();
  virtual std::string DadosReducaoZ();
  virtual TOrvoECFEstado Estado();
  virtual bool GavetaAberta();
  virtual bool PoucoPapel();
  virtual bool HorarioVerao();
  virtual bool Arredonda();
  virtual bool ChequePronto();
  virtual bool ParamDescontoISSQN();
  virtual TOrvoECFTipoDocumento TipoUltimoDocumento();
  int32_t DecimaisPreco() const { return FDecimaisPreco; }
  int32_t DecimaisQtd() const { return FDecimaisQtd; }
  virtual void SetDecimaisPreco(int32_t AValue) { FDecimaisPreco = AValue; }
  virtual void SetDecimaisQtd(int32_t AValue) { FDecimaisQtd = AValue; }

  // ---- Totalisers of the day ----
  // A totaliser read where the driver's table says the printer keeps it (the sum of its rows);
  // one the table lacks is 0, and the non-fiscal total is then the sum of the non-fiscal
  // receipts read (what was summed before a failure stands). A driver overrides this only for a
  // totaliser it reads in a way of its own.
  virtual double Total(TTotalizador Totalizador);
  double GrandeTotal() { return Total(totGrandeTotal); }
  double VendaBruta() { return Total(totVendaBruta); }
  double TotalTroco() { return Total(totTroco); }
  double TotalAcrescimos() { return Total(totAcrescimos); }
  double TotalCancelamentos() { return Total(totCancelamentos); }
  double TotalCancelamentosEmAberto() { return Total(totCancelamentosEmAberto); }
  double TotalDescontos() { return Total(totDescontos); }
  double TotalSubstituicaoTributaria() { return Total(totSubstituicaoTributaria); }
  double TotalNaoTributado() { return Total(totNaoTributado); }
  double TotalIsencao() { return Total(totIsencao); }
  double TotalNaoFiscal() { return Total(totNaoFiscal); }
  double TotalAcrescimosISSQN() { return Total(totAcrescimosISSQN); }
  double TotalCancelamentosISSQN() { return Total(totCancelamentosISSQN); }
  double TotalCancelamentosEmAbertoISSQN() { return Total(totCancelamentosEmAbertoISSQN); }
  double TotalDescontosISSQN() { return Total(totDescontosISSQN); }
  double TotalIsencaoISSQN() { return Total(totIsencaoISSQN); }
  double TotalNaoTributadoISSQN() { return Total(totNaoTributadoISSQN); }
  double TotalSubstituicaoTributariaISSQN() { return Total(totSubstituicaoTributariaISSQN); }
  double TotalAcrescimosOPNF() { return Total(totAcrescimosOPNF); }
  double TotalCancelamentosOPNF() { return Total(totCancelamentosOPNF); }
  double TotalDescontosOPNF() { return Total(totDescontosOPNF); }

  // ---- Operations ----
  virtual std::string EnviaComando_ECF(const std::string& cmd);
  virtual void LerResposta();
  virtual bool TransmitirComando(const std::string& cmd);
  // Raises the stop's error (EOrvoECFEsperaInterrompida kMsgEsperaInterrompida) once the program
  // is asked to stop: a command not begun yet, or a wait for the printer, goes no further. A
  // frame about to go meets the same error in the device's send.
  void ExigirSemParada();
  virtual bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite);
  virtual bool VerificaFimImpressao(TDateTime& TempoLimite);
  virtual void VerEmLinha(int32_t lTimeOut);
  // A whole text printed as a managerial report or a linked receipt in `Vias` copies, through the
  // owning component's steps (its log, events and memo roll run for each).
  void RelatorioGerencial(const rtl::TStringList& Relatorio, int32_t Vias = 1, int32_t Indice = 0);
  void CupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                      const std::string& CodComprovanteNaoFiscal, double Valor, const rtl::TStringList& Relatorio,
                      int32_t Vias = 1);
  virtual void ImprimirViasRelatorioGerencial(const rtl::TStringList& Relatorio, int32_t Vias, int32_t Indice);
  virtual void ImprimirViasCupomVinculado(const rtl::TStringList& Relatorio, int32_t Vias);
  // The pause after copy `Via`: PausaRelatorio seconds counted down in the waiting window; the
  // closing key (Enter) ends it at once.
  void PausarEntreVias(int32_t Via);
  virtual void Ativar();
  virtual void Desativar();
  virtual void CarregaAliquotas();
  virtual void LerTotaisAliquota();
  virtual TOrvoECFAliquota* AchaICMSAliquota(double Aliquota, char Tipo = ' ');
  virtual TOrvoECFAliquota* AchaICMSAliquota(std::string& AliquotaICMS);
  virtual TOrvoECFAliquota* AchaICMSIndice(const std::string& Indice);
  virtual void ProgramaAliquota(double Aliquota, char Tipo = 'T', const std::string& Posicao = "");
  virtual void CarregaTotalizadoresNaoTributados();
  virtual void LerTotaisTotalizadoresNaoTributados();
  virtual TOrvoECFTotalizadorNaoTributado* AchaTotalizadorNaoTributadoIndice(const std::string& Indice);
  virtual void CarregaFormasPagamento();
  virtual void LerTotaisFormaPagamento();
  virtual TOrvoECFFormaPagamento* AchaFPGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                                   bool IgnorarCase = true, bool IgnorarAcentos = false);
  virtual TOrvoECFFormaPagamento* AchaFPGIndice(const std::string& Indice);
  virtual void ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado = true,
                                      const std::string& Posicao = "");
  virtual void CarregaRelatoriosGerenciais();
  virtual void LerTotaisRelatoriosGerenciais();
  virtual TOrvoECFRelatorioGerencial* AchaRGDescricao(const std::string& Descricao, bool BuscaExata = false,
                                                      bool IgnorarCase = true);
  virtual TOrvoECFRelatorioGerencial* AchaRGIndice(const std::string& Indice);
  virtual void ProgramaRelatorioGerencial(std::string& Descricao, const std::string& Posicao = "");
  virtual void CarregaComprovantesNaoFiscais();
  virtual void LerTotaisComprovanteNaoFiscal();
  virtual TOrvoECFComprovanteNaoFiscal* AchaCNFDescricao(const std::string& Descricao, bool BuscaExata = false,
                                                         bool IgnorarCase = true);
  virtual TOrvoECFComprovanteNaoFiscal* AchaCNFIndice(const std::string& Indice);
  virtual TOrvoECFComprovanteNaoFiscal* AchaCNFFormaPagamento(const std::string& CodFPG);
  virtual void ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo = "",
                                            const std::string& Posicao = "");
  virtual void CarregaUnidadesMedida();
  virtual TOrvoECFUnidadeMedida* AchaUMDDescricao(const std::string& Descricao);
  virtual TOrvoECFUnidadeMedida* AchaUMDIndice(const std::string& Indice);
  virtual void ProgramaUnidadeMedida(std::string& Descricao);
  virtual bool EmLinha(int32_t lTimeOut = 1);
  virtual void AbreCupom();
  virtual void AbreBilhetePassagem(const std::string& Origem, const std::string& Destino, const std::string& Linha,
                                   const std::string& Agencia, TDateTime DataHora, const std::string& Poltrona,
                                   const std::string& Plataforma, devices::TOrvoECFTipoBilhete Tipo,
                                   const std::string& UFDestino, const std::string& PassageiroRG,
                                   const std::string& PassageiroNome, const std::string& PassageiroEnd);
  virtual void LegendaInmetroProximoItem();
  virtual void VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                         double Qtd, double ValorUnitario, double ValorDescontoAcrescimo = 0,
                         const std::string& Unidade = "", const std::string& TipoDescontoAcrescimo = "%",
                         const std::string& DescontoAcrescimo = "D", int32_t CodDepartamento = -1);
  virtual void VendeItemEx(const TOrvoECFVendeItemEx& Item);
  virtual void DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo = 0, const std::string& DescontoAcrescimo = "D",
                                             const std::string& TipoDescontoAcrescimo = "%", int32_t NumItem = 0);
  virtual void SubtotalizaCupom(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "");
  virtual void CancelaDescontoAcrescimoSubTotal(char TipoAcrescimoDesconto);
  virtual void EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao = "",
                               bool ImprimeVinculado = false, int32_t CodMeioPagamento = 0);
  virtual void EstornaPagamento(const std::string& CodFormaPagtoEstornar, const std::string& CodFormaPagtoEfetivar,
                                double Valor, const std::string& Observacao = "");
  virtual void FechaCupom(const std::string& Observacao = "", int32_t IndiceBMP = 0);
  virtual void CancelaCupom(int32_t NumCOOCancelar = 0);
  virtual void CancelaItemVendido(int32_t NumItem);
  virtual void CancelaItemVendidoParcial(int32_t NumItem, double Quantidade);
  virtual void CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto = "D");
  virtual void NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                 const std::string& Obs = "", int32_t IndiceBMP = 0);
  virtual void AbreNaoFiscal(const std::string& CPF_CNPJ = "", const std::string& Nome = "",
                             const std::string& Endereco = "");
  virtual void RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs = "");
  virtual void SubtotalizaNaoFiscal(double DescontoAcrescimo = 0, const std::string& MensagemRodape = "");
  virtual void EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                        const std::string& Observacao = "", bool ImprimeVinculado = false);
  virtual void FechaNaoFiscal(const std::string& Observacao = "", int32_t IndiceBMP = 0);
  virtual void CancelaNaoFiscal();
  virtual void CancelaItemNaoFiscal(int32_t AItem);
  virtual void Sangria(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                       const std::string& DescricaoFPG, int32_t IndiceBMP = 0);
  virtual void Suprimento(double Valor, const std::string& Obs, const std::string& DescricaoCNF,
                          const std::string& DescricaoFPG, int32_t IndiceBMP = 0);
  virtual int32_t EstornaCCD(bool Todos = true);
  virtual void AbreGaveta();
  virtual void LeituraX();
  virtual void LeituraXSerial(rtl::TStringList& Linhas);
  virtual void ReducaoZ(TDateTime DataHora = 0);
  virtual void AbreRelatorioGerencial(int32_t Indice = 0);
  virtual void LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP = 0);
  virtual void AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                  const std::string& CodComprovanteNaoFiscal, double Valor);
  virtual void LinhaCupomVinculado(const std::string& Linha);
  virtual void SegundaViaVinculado();
  virtual void ReimpressaoVinculado();
  virtual void FechaRelatorio();
  virtual void PulaLinhas(int32_t NumLinhas = 0);
  virtual void CortaPapel(bool CorteParcial = false);
  virtual void ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                             const std::string& Cidade, TDateTime Data, const std::string& Observacao = "");
  virtual void CancelaImpressaoCheque();
  virtual std::string LeituraCMC7();
  virtual void MudaHorarioVerao();
  virtual void MudaHorarioVerao(bool EHorarioVerao);
  virtual void MudaArredondamento(bool Arredondar);
  virtual void PreparaTEF();
  virtual void CorrigeEstadoErro(bool Reducao = true);
  virtual void ImpactoAgulhas(int32_t NivelForca = 2);
  virtual void LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada = false);
  virtual void LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada = false);
  virtual void LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                          bool Simplificada = false);
  virtual void LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                          bool Simplificada = false);
  virtual void LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                TOrvoECFTipoDocumentoSet Documentos);
  virtual void LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                                TOrvoECFTipoDocumentoSet Documentos);
  virtual void EspelhoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                              TOrvoECFTipoDocumentoSet Documentos);
  virtual void EspelhoMFD_DLL(int32_t COOInicial, int32_t COOFinal, const std::string& NomeArquivo,
                              TOrvoECFTipoDocumentoSet Documentos);
  virtual void ArquivoMFD_DLL(TDateTime DataInicial, TDateTime DataFinal, const std::string& NomeArquivo,
                              TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade);
  virtual void ArquivoMFD_DLL(int32_t ContInicial, int32_t ContFinal, const std::string& NomeArquivo,
                              TOrvoECFTipoDocumentoSet Documentos, devices::TOrvoECFFinalizaArqMFD Finalidade,
                              devices::TOrvoECFTipoContador TipoContador);
  virtual void ArquivoMF_Binario_DLL(const std::string& NomeArquivo);
  virtual void ArquivoMFD_Binario_DLL(devices::TOrvoECFTipoDownloadMFD Tipo, const std::string& NomeArquivo,
                                      const std::string& StrInicial, const std::string& StrFinal);
  virtual void PafMF_GerarCAT52(TDateTime DataInicial, TDateTime DataFinal, const std::string& DirArquivos,
                                const std::string& NumeroSerie = "");
  virtual void IdentificaOperador(const std::string& Nome);
  virtual void IdentificaPAF(const std::string& NomeVersao, const std::string& MD5);
  virtual std::string RetornaInfoECF(const std::string& Registrador);
  virtual bool TestaPodeAbrirCupom();
  virtual bool DecodificaTexto(char Operacao, const std::string& Texto, std::string& Resposta);
  virtual void ProgramarBitmapPromocional(int32_t AIndice, const std::string& APathArquivo,
                                          devices::TOrvoAlinhamento AAlinhamento);
  virtual std::string TraduzirTag(const std::string& ATag);
  virtual std::string TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo);
  virtual bool PossuiTagCodBarra(const std::string& ATexto);
  virtual std::string CodificarPaginaDeCodigoECF(const std::string& ATexto);
  virtual std::string DecodificarPaginaDeCodigoECF(const std::string& ATexto);
  // A text as characters: kept when it is UTF-8, read in the printer's code page when the
  // component already put it there (descriptions, consumer, report lines).
  std::string TextoDaPaginaECF(const std::string& ATexto);
  // A fixed-width text field of a printer command, in the printer's code page: filled with
  // `Preenchimento` on the right, or cut, to `Largura` characters. The text may come as UTF-8 or
  // already in the code page; it is cut by characters, and a character is one byte of the code
  // page, so a letter never loses its accent to the cut.
  std::string TextoFixoECF(const std::string& ATexto, int Largura, char32_t Preenchimento = U' ');
  // As TextoFixoECF without the fill: at most `Maximo` characters, in the printer's code page.
  std::string TextoCortadoECF(const std::string& ATexto, int Maximo);
  // A text broken into lines of at most `Largura` characters (at its line breaks and at the width;
  // at most `MaximoDeLinhas`, 0 for no limit; with `Preencher` each filled to `Largura`), given
  // back in the printer's code page whether it came in it or as UTF-8. The formatting bytes of
  // the tags pass unchanged.
  std::string FatiarEmLinhasECF(const std::string& ATexto, int Largura, int MaximoDeLinhas = 0,
                                bool Preencher = false);

  // Raises the "not implemented" error naming the procedure and the model.
  [[noreturn]] void ErroNaoImplementado(const std::string& NomeProcedure);

 protected:
  // Services for the drivers.
  void AtivarPorta();
  void DesativarPorta();
  void AvisarPoucoPapel(const std::string& Mensagem = "");
  // The start of a serial-only driver's activation: false when already active; a device that is
  // not a serial port is refused before it opens ("A impressora: <model> requer" + `Quebra` +
  // "Porta Serial:  (COM1, COM2, COM3, ...)"); else RTS/CTS handshake and the base's activation.
  bool AtivarSerial(const std::string& Quebra);
  // A frame sent as the serial drivers send it: the send dead-lock time-out at 2000 ms, then,
  // until the frame has gone, the port purged and the frame transmitted; it is then ComandoEnviado.
  void TransmitirQuadro(const std::string& Quadro);
  // Asks the operator through OnPergunta; without a handler the answer is No, and the log says so.
  TOrvoRespostaAviso Perguntar(const std::string& Texto);
  void TratarFimDePapel();
  // A new coupon forgets when paper was last low: the next notice is shown at once.
  void EsquecerUltimoPoucoPapel() { FDataUltimoPoucoPapel = 0; }
  bool PerguntarRetentar(const std::string& Mensagem, const std::string& Situacao);
  // Prints a text line by line: each line `Prefixo` + the line filled to `Colunas` characters, in
  // the printer's code page (the text may come in it already, as the component hands it on).
  void EnviarTextoPorLinhas(const std::string& Texto, const std::string& Prefixo = "");
  // UTF-8 text into the printer's code page, character for character, nothing filtered.
  std::string NaPaginaDeCodigoECF(const std::string& ATexto);
  void NotificarEstadoCheque(devices::TOrvoECFCHQEstado EstadoAtual, bool& Continuar);
  void PrepararDadosRZ();
  // Waits for the reply into RespostaComando (prefixed "OrvoErro: " when the wait ran out); true
  // when the wait ran out at the time-out after the reply's last byte with the reply begun and not
  // whole (not at the ceiling of the whole wait, nor while the print's end was awaited).
  bool ExecutarLeituraResposta();
  // Where this printer keeps its totalisers (none on the base), and how it reads one row.
  virtual TTabelaTotalizadores Totalizadores() { return {}; }
  virtual double LerTotalizador(const TRegistroTotalizador& Linha);
  // A totaliser the printer does not keep: 0; the non-fiscal total is then the sum of the
  // non-fiscal receipts read (what was summed before a failure stands).
  double TotalSemRegistro(TTotalizador Totalizador);
  // Where this printer keeps its counters and identification (none on the base), and how it reads
  // one row.
  virtual TTabelaInformacoes Informacoes() { return {}; }
  virtual std::string LerInformacao(const TRegistroInformacao& Linha);
  // The text of the printer's row for AInformacao; APadrao when it has none.
  std::string Informacao(TInformacaoECF AInformacao, const std::string& APadrao);

  std::string FModeloStr = "Não Definido";
  TOrvoECFEstado FEstado = devices::estNaoInicializada;
  bool FAtivo = false;

  std::unique_ptr<TOrvoECFAliquotas> FAliquotas;
  std::unique_ptr<TOrvoECFTotalizadoresNaoTributados> FTotalizadoresNaoTributados;
  std::unique_ptr<TOrvoECFFormasPagamento> FFormasPagamento;
  std::unique_ptr<TOrvoECFRelatoriosGerenciais> FRelatoriosGerenciais;
  std::unique_ptr<TOrvoECFComprovantesNaoFiscais> FComprovantesNaoFiscais;
  std::unique_ptr<TOrvoECFUnidadesMedida> FUnidadesMedida;

 private:
  TOrvoECF* FOwner = nullptr;
  TOrvoECFVirtual* FOwnerVirtual = nullptr;
  devices::TOrvoDevice* FDevice = nullptr;
  std::atomic<bool> FAguardandoResposta{false};
  int32_t FBytesRecebidos = 0;
  bool FFormMsgExiste = false;
  uint16_t FTeclaFechar = 0;
  TOrvoFormMsgEstado FFormMsgEstado = fmsNenhum;
  std::string FPathDLL;
  TDateTime FDataUltimoPoucoPapel = 0;
  int32_t FDecimaisPreco = 3;
  int32_t FDecimaisQtd = 3;
  std::unique_ptr<TOrvoECFRodape> FInfoRodapeCupom;
  rtl::TStringList FRespostasComando;
  std::unique_ptr<TOrvoECFConsumidor> FConsumidor;
  std::unique_ptr<TOrvoECFDadosRZ> FDadosReducaoZClass;

  void Iniciar();
  // The copies printed with Retentar off and, in the waiting window, without windows of their own.
  void ImprimirVias(const std::function<void()>& imprimir);
  void ImprimirViasDocumento(const rtl::TStringList& Relatorio, int32_t Vias, bool vinculado);
  // The component gives a linked virtual printer's driver its device.
  friend class TOrvoECF;

 public:
  // The driver of a virtual printer: no device.
  struct SemDispositivo {};

 protected:
  TOrvoECFClass(TOrvoECFVirtual* AOwner, SemDispositivo);
};

// A driver's port lent to a maker's library for one file operation. Made with the driver's
// state before the handover; Devolver() gives the port back (the library's close, then the
// driver active again when it was) and raises what that raises. When the operation fails first,
// the destructor gives the port back all the same and the operation's failure goes on (a failure
// of the return itself is then only logged).
class TOrvoECFPortaEmprestada {
 public:
  TOrvoECFPortaEmprestada(TOrvoECFClass& Driver, std::function<void(bool EstavaAtivo)> Devolucao);
  ~TOrvoECFPortaEmprestada();
  TOrvoECFPortaEmprestada(const TOrvoECFPortaEmprestada&) = delete;
  TOrvoECFPortaEmprestada& operator=(const TOrvoECFPortaEmprestada&) = delete;
  bool EstavaAtivo() const { return FEstavaAtivo; }
  void Devolver();

 private:
  TOrvoECFClass& FDriver;
  std::function<void(bool)> FDevolucao;
  bool FEstavaAtivo;
  bool FDevolvida = false;
};

}  // namespace orvo::ecf
