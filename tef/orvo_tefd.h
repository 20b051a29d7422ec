// tef/orvo_tefd.h — the card-payment component a point of sale hosts. It owns one payment
// manager of every kind this build has, routes each operation to the current one, keeps the
// approved payments of the receipt in progress and reaches the fiscal printer and the screen
// only through events the host implements. It closes the receipt, prints the card vouchers as
// linked receipts or, after a printing failure, as one managerial report, confirms the payments
// to their managers, and cancels them when printing is given up or after a crash.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "tef/tef_class.h"
#include "tef/troca_arquivos.h"

namespace orvo::tef {

// The point of sale's identification, each text stored trimmed.
struct TOrvoTEFDIdentificacao {
  std::string NomeAplicacao, VersaoAplicacao, SoftwareHouse, RazaoSocial, RegistroCertificacao;
};

// One group of pending payments: same printer payment method and same order in the receipt.
struct TOrvoTEFDGrupoRespostasPendentes {
  std::string IndiceFPG_ECF;
  int32_t OrdemPagamento = 0;
  double Total = 0;
};
using TOrvoTEFDArrayGrupoRespostasPendentes = std::vector<TOrvoTEFDGrupoRespostasPendentes>;

class TOrvoTEFD {
 public:
  TOrvoTEFD();
  ~TOrvoTEFD();
  TOrvoTEFD(const TOrvoTEFD&) = delete;
  TOrvoTEFD& operator=(const TOrvoTEFD&) = delete;

  // ---- Settings ----
  TOrvoTEFDIdentificacao Identificacao;
  bool MultiplosCartoes() const { return FMultiplosCartoes; }
  void SetMultiplosCartoes(bool AValor);
  int32_t NumeroMaximoCartoes() const { return FNumeroMaximoCartoes; }
  void SetNumeroMaximoCartoes(int32_t AValor) { FNumeroMaximoCartoes = AValor < 0 ? 0 : AValor; }
  bool AutoAtivarGP() const { return FAutoAtivarGP; }
  void SetAutoAtivarGP(bool AValor);
  bool ExibirMsgAutenticacao = true;
  bool AutoEfetuarPagamento() const { return FAutoEfetuarPagamento; }
  void SetAutoEfetuarPagamento(bool AValor);
  bool AutoFinalizarCupom() const { return FAutoFinalizarCupom; }
  void SetAutoFinalizarCupom(bool AValor);
  int32_t NumVias() const { return FNumVias; }
  void SetNumVias(int32_t AValor);
  bool ImprimirViaClienteReduzida = false;
  int32_t EsperaSTS() const { return FEsperaSTS; }
  void SetEsperaSTS(int32_t AValor);
  // Milliseconds of each pause of a wait: 10 to 500.
  int32_t EsperaSleep() const { return FEsperaSleep; }
  void SetEsperaSleep(int32_t AValor);
  int32_t EsperaMinimaMensagemFinal = 5;
  // The folder of the reply backups; empty reads as the program folder + "TEF".
  std::string PathBackup() const;
  void SetPathBackup(std::string_view AValor);
  const std::string& ArqLOG() const { return FArqLOG; }
  void SetArqLOG(std::string_view AValor);
  bool CHQEmGerencial = false;
  double TrocoMaximo = 0;
  bool SuportaSaque = true;
  bool SuportaDesconto = true;
  bool ConfirmarAntesDosComprovantes = false;
  // Seconds a file manager waits for its reply before taking the transaction as refused.
  int32_t TempoLimiteResposta = 180;
  // How many times a pending transaction that fails to settle at start-up is tried before the
  // operator is asked.
  int32_t TentativasPendentes = 3;
  // The shared folders: the root standing for "C:\", the clock and the pause of the waits.
  TTrocaDeArquivos Troca;

  // ---- Managers ----
  TOrvoTEFDTipo GPAtual() const { return FGPAtual; }
  void SetGPAtual(TOrvoTEFDTipo AValor);
  // The current manager; one this build lacks raises EOrvoTEFDErro naming it.
  TOrvoTEFDClass& TEF() const;
  // The manager of a type, or nullptr when this build lacks it. Each manager is made the first
  // time it is asked for, with the settings the component was given so far, as they reach the
  // managers already made.
  TOrvoTEFDClass* Gerenciador(TOrvoTEFDTipo ATipo) const;
  // Every manager this build has, in the component's order (all of them made).
  std::vector<TOrvoTEFDClass*> Gerenciadores() const;
  // The kinds of manager, in the component's order.
  static constexpr std::size_t kQuantidadeGerenciadores = 22;
  bool TecladoBloqueado() const { return FTecladoBloqueado; }
  bool AguardandoResposta() const;
  TOrvoTEFDReq& Req() const { return TEF().Req(); }
  TOrvoTEFDResp& Resp() const { return TEF().Resp(); }
  TOrvoTEFDRespostasPendentes& RespostasPendentes() { return FRespostasPendentes; }
  std::string ArqTemp() const;
  std::string ArqReq() const;
  std::string ArqSTS() const;
  std::string ArqResp() const;
  std::string GPExeName() const;
  TOrvoTEFDReqEstado EstadoReq() const { return FEstadoReq; }
  void SetEstadoReq(TOrvoTEFDReqEstado AValor);
  TOrvoTEFDRespEstado EstadoResp() const { return FEstadoResp; }
  void SetEstadoResp(TOrvoTEFDRespEstado AValor);

  // ---- Operations ----
  void Inicializar(TOrvoTEFDTipo GP = TOrvoTEFDTipo::gpNenhum);
  void DesInicializar(TOrvoTEFDTipo GP = TOrvoTEFDTipo::gpNenhum);
  bool Inicializado(TOrvoTEFDTipo GP = TOrvoTEFDTipo::gpNenhum);
  void AtivarGP(TOrvoTEFDTipo GP = TOrvoTEFDTipo::gpNenhum);
  void ATV(TOrvoTEFDTipo GP = TOrvoTEFDTipo::gpNenhum);
  bool ADM(TOrvoTEFDTipo GP = TOrvoTEFDTipo::gpNenhum);
  bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
           int32_t Moeda = 0);
  bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
           const std::string& CMC7 = "", char TipoPessoa = ' ', const std::string& DocumentoPessoa = "",
           rtl::TDateTime DataCheque = 0, const std::string& Banco = "", const std::string& Agencia = "",
           const std::string& AgenciaDC = "", const std::string& Conta = "", const std::string& ContaDC = "",
           const std::string& Cheque = "", const std::string& ChequeDC = "", const std::string& Compensacao = "");
  bool CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
           const std::string& CodigoAutorizacaoTransacao = "");
  void CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
           const std::string& DocumentoVinculado = "");
  void NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor = 0,
           const std::string& DocumentoVinculado = "");
  bool PRE(double Valor, const std::string& DocumentoVinculado = "", int32_t Moeda = 0);
  bool CDP(const std::string& EntidadeCliente, std::string& Resposta);
  void ExibirMensagemPinPad(const std::string& MsgPinPad);

  // ---- Receipt closing and vouchers ----
  void AgruparRespostasPendentes(TOrvoTEFDArrayGrupoRespostasPendentes& Grupo);
  void FinalizarCupom(bool DesbloquearMouseTecladoNoTermino = true);
  void ImprimirTransacoesPendentes();
  void ConfirmarTransacoesPendentes(bool ApagarRespostasPendentes = true);
  void CancelarTransacoesPendentes();
  void ApagarRespostasPendentes();

  // ---- Services the managers call ----
  int DoExibeMsg(TOrvoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, bool ManterTempoMinimo = false);
  void DoExibeQRCode(const std::string& Dados);
  int ComandarECF(TOrvoTEFDOperacaoECF Operacao);
  int ECFSubtotaliza(double DescAcres);
  int ECFPagamento(const std::string& Indice, double Valor);
  int ECFAbreVinculado(const std::string& COO, const std::string& Indice, double Valor);
  int ECFImprimeVia(TOrvoTEFDTipoRelatorio TipoRelatorio, int Via, const rtl::TStringList& ImagemComprovante);
  char EstadoECF();
  std::string InfoECFAsString(TOrvoTEFDInfoECF Operacao);
  // The answer as a number rounded to two decimals; DefaultValue for an unreadable one, and
  // -98787158 (the callers' "must be readable") raises the conversion error.
  double InfoECFAsDouble(TOrvoTEFDInfoECF Operacao, double DefaultValue = -98787158);
  void BloquearMouseTeclado(bool Bloqueia = true);
  void LimparTeclado();
  void RestaurarFocoAplicacao();
  // Sleeps EsperaSleep ms and lets the host process its messages.
  void EsperarUmPasso();
  // Waits until the minimum display time of a kept message has passed since AInicio.
  void AguardarTempoMinimoDeExibicao(rtl::TDateTime AInicio);
  rtl::TDateTime InicioMsgOperador() const { return FInicioMsgOperador; }
  rtl::TDateTime InicioMsgCliente() const { return FInicioMsgCliente; }

  // ---- Events ----
  std::function<void(TOrvoTEFDOperacaoMensagem Operacao, const std::string& Mensagem, int& AModalResult)> OnExibeMsg;
  std::function<void(TOrvoTEFDOperacaoECF Operacao, TOrvoTEFDResp& Resp, int& RetornoECF)> OnComandaECF;
  std::function<void(const std::string& COO, const std::string& IndiceECF, double Valor, int& RetornoECF)>
      OnComandaECFAbreVinculado;
  std::function<void(TOrvoTEFDTipoRelatorio TipoRelatorio, int Via, const rtl::TStringList& ImagemComprovante,
                     int& RetornoECF)>
      OnComandaECFImprimeVia;
  std::function<void(TOrvoTEFDInfoECF Operacao, std::string& RetornoECF)> OnInfoECF;
  std::function<void(const std::string& Arquivo, int SegundosTimeOut, bool& Interromper)> OnAguardaResp;
  std::function<void(double DescAcre, int& RetornoECF)> OnComandaECFSubtotaliza;
  std::function<void(const std::string& IndiceECF, double Valor, int& RetornoECF)> OnComandaECFPagamento;
  std::function<void(const std::string& Dados)> OnExibeQRCode;
  std::function<void(bool Bloqueia, bool& Tratado)> OnBloqueiaMouseTeclado;
  std::function<void(bool& Tratado)> OnRestauraFocoAplicacao;
  std::function<void(bool& Tratado)> OnLimpaTeclado;
  std::function<void(TOrvoTEFDReq& Req)> OnAntesFinalizarRequisicao;
  std::function<void(TOrvoTEFDRespostasPendentes& RespostasPendentes)> OnDepoisConfirmarTransacoes;
  std::function<void(TOrvoTEFDResp& RespostaPendente)> OnAntesCancelarTransacao;
  std::function<void(TOrvoTEFDRespostasPendentes& RespostasPendentes)> OnDepoisCancelarTransacoes;
  std::function<void(TOrvoTEFDReqEstado EstadoReq)> OnMudaEstadoReq;
  std::function<void(TOrvoTEFDRespEstado EstadoResp)> OnMudaEstadoResp;
  std::function<void(TOrvoTEFDTipo GP, const std::string& ALogLine, bool& Tratado)> OnGravarLog;
  // The host's message pump, run between the pauses of a wait that keeps a message on screen.
  std::function<void()> OnProcessarMensagens;

 private:
  // A setting that changes how payments are kept may not change while payments are pending.
  void ExigirSemPendentes(const char* APropriedade) const;
  // The current manager when it is a file manager, else nullptr.
  const TOrvoTEFDClass* GerenciadorDeArquivos() const;
  // The manager of a type when it was already made, else nullptr: one not made yet is in a new
  // manager's state (not initialised, not enabled, waiting for nothing).
  TOrvoTEFDClass* GerenciadorFeito(TOrvoTEFDTipo ATipo) const;
  std::unique_ptr<TOrvoTEFDClass> FazerGerenciador(TOrvoTEFDTipo ATipo);
  void Selecionar(TOrvoTEFDTipo GP);
  void GravaLog(const std::string& ALinha);
  // One attempt of ImprimirTransacoesPendentes; true when every voucher was printed.
  bool ImprimirComprovantes(bool AGerencial, std::string& AAutenticacao);
  void ImprimirViasDaResposta(TOrvoTEFDResp& AResp, TOrvoTEFDTipoRelatorio ATipo, bool AUltima,
                              std::string& AAutenticacao);

  bool FMultiplosCartoes = false;
  int32_t FNumeroMaximoCartoes = 0;
  bool FAutoAtivarGP = true;
  bool FAutoEfetuarPagamento = false;
  bool FAutoFinalizarCupom = true;
  int32_t FNumVias = 2;
  int32_t FEsperaSTS = 7;
  int32_t FEsperaSleep = 250;
  std::string FPathBackup;
  std::string FArqLOG;
  TOrvoTEFDTipo FGPAtual = TOrvoTEFDTipo::gpPayGo;
  TOrvoTEFDTipo FGPEmUso = TOrvoTEFDTipo::gpPayGo;
  bool FTecladoBloqueado = false;
  TOrvoTEFDRespostasPendentes FRespostasPendentes;
  // The managers in the component's order (kOrdemDosGerenciadores), each made when first asked
  // for; a kind this build lacks stays empty.
  mutable std::array<std::unique_ptr<TOrvoTEFDClass>, kQuantidadeGerenciadores> FTEFList;
  TOrvoTEFDReqEstado FEstadoReq = TOrvoTEFDReqEstado::reqNenhum;
  TOrvoTEFDRespEstado FEstadoResp = TOrvoTEFDRespEstado::respNenhum;
  rtl::TDateTime FInicioMsgOperador = 0;
  rtl::TDateTime FInicioMsgCliente = 0;
};

}  // namespace orvo::tef
