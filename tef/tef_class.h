// tef/tef_class.h — the payment manager ("gerenciador padrão", GP): the transaction cycle every
// manager shares. Start a request, send it, read the reply, print its receipt through the
// component's printer events, keep an approved payment pending (in the component's list and in
// a backup file) until the fiscal receipt is closed, confirm or cancel it, and after a crash
// settle from the backup files what the last run left. The base holds the exchange by files;
// a manager that talks through a library or a socket overrides the exchange steps.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/registro_drivers.h"
#include "platform/rtl/date_time.h"
#include "tef/tef_resp.h"

namespace orvo::tef {

class TOrvoTEFD;
class TOrvoTEFDReq;

enum class TOrvoTEFDReqEstado {
  reqNenhum, reqIniciando, reqCriandoArquivo, reqAguardandoResposta, reqConferindoResposta, reqFinalizada,
};
enum class TOrvoTEFDRespEstado { respNenhum, respAguardandoResposta, respProcessando, respConcluida };
enum class TOrvoTEFDOperacaoMensagem {
  opmOK, opmYesNo, opmExibirMsgOperador, opmRemoverMsgOperador, opmExibirMsgCliente, opmRemoverMsgCliente,
  opmDestaqueVia,
};
enum class TOrvoTEFDOperacaoECF {
  opeAbreGerencial, opeFechaGerencial, opePulaLinhas, opeSubTotalizaCupom, opeFechaCupom, opeFechaVinculado,
  opeCancelaCupom, opeImprimePagamentos,
};
enum class TOrvoTEFDTipoRelatorio { trGerencial, trVinculado };
enum class TOrvoTEFDInfoECF { ineSubTotal, ineEstadoECF, ineTotalAPagar };

std::string NomeDaOperacao(TOrvoTEFDOperacaoMensagem AOperacao);
std::string NomeDaOperacao(TOrvoTEFDOperacaoECF AOperacao);
std::string NomeDaOperacao(TOrvoTEFDInfoECF AOperacao);
std::string NomeDaOperacao(TOrvoTEFDTipoRelatorio ATipo);

// A manager program's arguments: blanks separate them, double quotes keep blanks inside one.
std::vector<std::string> SepararArgumentos(std::string_view texto);

// The modal result of a "yes" answer.
inline constexpr int kMrYes = 6;
// The retry question after a printer step failed.
inline constexpr const char* kPerguntaErroImpressao = "Erro na impressão.\r\nDeseja tentar novamente ?";
// A decimal text with either separator ("1.234,50", "12.5") as a finite number; false when it
// is none.
bool LerNumeroDigitado(std::string_view ATexto, double& AValor);
// How many times in all a number the operator types at a field capture is asked for before the
// capture is taken as cancelled.
inline constexpr int kTentativasDigitacao = 3;

class EOrvoTEFDErro : public EOrvoTEFErro {
 public:
  using EOrvoTEFErro::EOrvoTEFErro;
};
class EOrvoTEFDGPNaoResponde : public EOrvoTEFDErro {
 public:
  using EOrvoTEFDErro::EOrvoTEFDErro;
};
class EOrvoTEFDGPNaoInicializado : public EOrvoTEFDErro {
 public:
  using EOrvoTEFDErro::EOrvoTEFDErro;
};
class EOrvoTEFDSTSInvalido : public EOrvoTEFDErro {
 public:
  using EOrvoTEFDErro::EOrvoTEFDErro;
};
// The manager's reply to the request holds a field that does not read (an amount, an NSU's
// date, a count, a garbled key): the transaction it answers was undone, never confirmed.
class EOrvoTEFDRespostaIlegivel : public EOrvoTEFDErro {
 public:
  using EOrvoTEFDErro::EOrvoTEFDErro;
};
// A printer step failed; the retry questions catch this class alone.
class EOrvoTEFDECF : public EOrvoTEFDErro {
 public:
  using EOrvoTEFDErro::EOrvoTEFDErro;
};

// Card data as a log may show it: a card number as its first six and last four digits, the
// expiry date and the card holder hidden.
std::string MascararDadosDoCartao(std::string_view ATextoDeCampos);

class TOrvoTEFDClass {
 public:
  TOrvoTEFDClass(TOrvoTEFD& AOwner, TOrvoTEFDTipo ATipo, std::string AName);
  virtual ~TOrvoTEFDClass();
  TOrvoTEFDClass(const TOrvoTEFDClass&) = delete;
  TOrvoTEFDClass& operator=(const TOrvoTEFDClass&) = delete;

  // The manager's name in messages, logs and backup file names ("TEF_DIAL").
  const std::string& Name() const { return FName; }
  TOrvoTEFDTipo Tipo() const { return fpTipo; }
  TOrvoTEFD& Owner() const { return FOwner; }
  TOrvoTEFDReq& Req() const { return *fpReq; }
  TOrvoTEFDResp& Resp() const { return *fpResp; }
  bool AguardandoResposta() const { return fpAguardandoResposta; }
  bool Inicializado() const { return fpInicializado; }
  void SetInicializado(bool AValor);
  int32_t NumVias() const { return fpNumVias; }

  // Published settings.
  std::string ArqLOG;
  bool AutoAtivarGP = true;
  int32_t EsperaSTS = 7;
  bool Habilitado = false;
  bool LogDebug = false;
  bool SalvarArquivoBackup = true;
  // How many reply files of the last request were thrown away as not belonging to it (another
  // request's, cut short, unreadable).
  int32_t RespostasDesprezadas() const { return FRespostasDesprezadas; }
  const std::string& ArqReq() const { return fArqReq; }
  const std::string& ArqTemp() const { return fArqTmp; }
  const std::string& ArqResp() const { return fArqResp; }
  const std::string& ArqSTS() const { return fArqSTS; }
  const std::string& GPExeName() const { return fGPExeName; }
  // The manager program's arguments, split at blanks (double quotes keep a blank inside one
  // argument); the program is started without a shell.
  const std::string& GPParametros() const { return fGPParametros; }
  void SetArqReq(std::string_view AValor);
  void SetArqTemp(std::string_view AValor);
  void SetArqResp(std::string_view AValor);
  void SetArqSTS(std::string_view AValor);
  void SetGPExeName(std::string_view AValor);
  void SetGPParametros(std::string_view AValor);

  // In slot order.
  virtual void SetNumVias(int32_t AValor) { fpNumVias = AValor; }
  virtual void IniciarRequisicao(const std::string& AHeader, int32_t AID = 0);
  virtual void IncluirDadosAutomacao() {}
  virtual void FinalizarRequisicao();
  virtual bool RespostaConfereComRequisicao();
  virtual void LerRespostaRequisicao();
  virtual void FinalizarResposta(bool ApagarArqResp);
  virtual void CopiarResposta(std::string& ArquivoBackup);
  virtual void ProcessarResposta();
  virtual bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor);
  virtual void ExigirRequisicaoIniciada();
  virtual void ImprimirRelatorio();
  virtual void ConfirmarPendentesDoBackup();
  virtual void ConferirValorContraSaldo(double& Valor);
  virtual bool EhOperacaoPagamento(const std::string& AHeader) const;
  virtual void Inicializar();
  virtual void DesInicializar();
  virtual void AtivarGP();
  virtual void VerificaAtivo();
  virtual void VerificarTransacoesPendentesClass(bool aVerificarCupom);
  virtual void CancelarTransacoesPendentesClass();
  virtual void ConfirmarTransacoesAnteriores();
  virtual void ATV();
  virtual bool ADM();
  virtual bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
                   int32_t Moeda = 0);
  virtual bool CDP(const std::string& EntidadeCliente, std::string& Resposta);
  virtual bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                   const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa,
                   rtl::TDateTime DataCheque, const std::string& Banco, const std::string& Agencia,
                   const std::string& AgenciaDC, const std::string& Conta, const std::string& ContaDC,
                   const std::string& Cheque, const std::string& ChequeDC, const std::string& Compensacao);
  virtual void NCN();
  virtual void NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor,
                   const std::string& DocumentoVinculado);
  virtual void CNF();
  virtual void CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
                   const std::string& DocumentoVinculado);
  virtual bool CNC();
  virtual bool CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                   const std::string& CodigoAutorizacaoTransacao);
  virtual bool PRE(double Valor, const std::string& DocumentoVinculado = "", int32_t Moeda = 0);
  virtual void ExibirMensagemPinPad(const std::string& MsgPinPad);

  void GravaLog(const std::string& AString, bool Traduz = false);
  std::unique_ptr<TOrvoTEFDResp> CriarResposta(TOrvoTEFDTipo ATipo) const;
  void VerificaInicializado() const;

  // The backup files of this manager in the backup folder, as listed.
  std::vector<std::string> ArquivosDeBackup() const;
  // Deletes the file (letter case aside); one still there raises EOrvoTEFArquivo
  // "Erro ao apagar o arquivo:\r\n" + name. Once the program is asked to stop, a file that is
  // there is left and EOrvoTEFErro kMsgEsperaTEFInterrompida raised; a missing one is no stop.
  void ApagarEConferir(const std::string& ANome) const;
  // Deletes without raising when the file stays; whether it is still there. The stop as
  // ApagarEConferir.
  bool Apagar(const std::string& ANome) const;
  // Apagar where the outcome is already in hand (a failure on its way out, an exchange that ended):
  // a stop leaves the file and lets that outcome stand.
  void ApagarNaFalha(const std::string& ANome) const noexcept;
  // The local path of a manager's file name.
  std::string Local(const std::string& ANome) const;

 protected:
  // The exchange's wait: sleeps and reports progress until `pronto` holds, Interromper is set
  // or the deadline (0: none) has passed; then the final report of -1. True when ready.
  bool Aguardar(const std::string& AArquivo, rtl::TDateTime APrazo, bool AContarRegressivo,
                const std::function<bool()>& APronto);
  // The CRT sequence under another header (the PIX of a manager that has it).
  bool TransacaoDePagamento(const std::string& AHeader, double Valor, const std::string& IndiceFPG_ECF,
                            const std::string& DocumentoVinculado, int32_t Moeda);
  // A confirmation or undoing (CNF, NCN) of one transaction: the request, sent; its status is
  // the answer.
  void EnviarLiquidacao(const std::string& AHeader, const std::string& Rede, const std::string& NSU,
                        const std::string& Finalizacao, const std::string& DocumentoVinculado);
  // Exchange: the automation lines, the request sent, the reply read.
  void Trocar();
  // The reply processed, then finished and its file deleted, however the processing went.
  void ProcessarEFinalizar();
  // Close: the approval noted, then ProcessarEFinalizar.
  bool Fechar();
  // Settles each file with ATratar (which deletes it) until none is left; a file whose
  // settlement fails is kept and taken again, and after TentativasPendentes failures the
  // operator is asked whether to go on; giving up raises, the file kept.
  void ResolverPendentes(const std::vector<std::string>& AArquivos,
                         const std::function<void(const std::string&)>& ATratar);
  // A number the operator types at a field capture: `APerguntar` shows the capture (AResposta
  // holding the text typed before) and answers whether the operator typed one (false: cancelled
  // or left blank where blank is no answer). A text that is no finite number ("1.234,50",
  // "12.5" read) is told to the operator, "Valor digitado não é um número: "<text>"", and asked
  // again, kTentativasDigitacao times in all. The number; none when the operator did not type
  // one that reads, which the caller takes as a cancelled capture.
  std::optional<double> NumeroDigitado(std::string& AResposta, const std::function<bool()>& APerguntar);
  // The request counter (the last request's identifier).
  int32_t IDSeq() const { return fpIDSeq; }
  // For a manager whose exchange runs in-process (a library): the next request number, the
  // wait for a reply and the initialised state, kept by the manager itself.
  int32_t AvancarIDSeq() { return ++fpIDSeq; }
  void MarcarAguardandoResposta(bool AValor) { fpAguardandoResposta = AValor; }
  void MarcarInicializado(bool AValor) { fpInicializado = AValor; }
  // Starts the program (a local path) with the arguments, directly and without a shell, and
  // does not wait for it; a program that cannot be started raises EOrvoTEFDErro.
  void IniciarPrograma(const std::string& APrograma, const std::vector<std::string>& AArgumentos);
  // The payment step of a manager that settles its own exchange: the approved reply gets the
  // printer's payment method, is backed up and kept pending; with AutoEfetuarPagamento it is
  // registered in the printer (a printer failure asks APerguntaErroImpressao, and giving up
  // cancels the receipt and the pending payments: false); the receipt is closed and the vouchers
  // printed once nothing is left to pay.
  // AViaReduzida: the reply takes the component's reduced-customer-copy setting.
  bool RegistrarPagamentoPendente(const std::string& IndiceFPG_ECF, double Valor,
                                  const std::string& APerguntaErroImpressao, bool AViaReduzida = true);
  // Undoes (NCN) the transaction the working reply names by the texts of its lines (network,
  // NSU, finalisation, document), for a reply whose typed fields do not read: nothing is sent
  // when it names none. False when the undo could not be sent (the reason logged).
  bool DesfazerRespostaIlegivel(double AValor);
  // Whether the reply's lines, read as texts, answer the request (its header and identifier,
  // a trailer); a reply kind other than the field-line file is not checked.
  bool RespostaDaRequisicaoPeloTexto();
  // Replaces the working reply record (a manager whose working record is not its pending one).
  void DefinirResposta(std::unique_ptr<TOrvoTEFDResp> AResp);
  // Set when the host ended the last wait.
  bool FInterrompido = false;
  int32_t FRespostasDesprezadas = 0;

 private:
  TOrvoTEFD& FOwner;
  std::string FName;
  std::string fArqReq, fArqTmp, fArqResp, fArqSTS, fGPExeName, fGPParametros;
  bool fpInicializado = false;
  std::unique_ptr<TOrvoTEFDReq> fpReq;
  std::unique_ptr<TOrvoTEFDResp> fpResp;
  TOrvoTEFDTipo fpTipo;
  int32_t fpIDSeq = 0;
  int32_t fpNumVias = 2;
  bool fpAguardandoResposta = false;
};

// The registry of payment managers by type name ("gpTefDial"); a factory builds the manager for
// its component.
using TFabricaGerenciadorTEF = std::function<std::unique_ptr<TOrvoTEFDClass>(TOrvoTEFD&)>;
foundation::TRegistroDeDrivers<TFabricaGerenciadorTEF>& RegistroGerenciadoresTEF();
// Fills the registry with every manager this build has (once; later calls do nothing).
void RegistrarGerenciadoresTEF();

}  // namespace orvo::tef
