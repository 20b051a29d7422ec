// tef/tef_paygoweb.h — the PayGo Web payment manager: every operation runs in-process through the
// PayGo Web library client, which conducts the card dialogue through its own events. The
// manager maps the component's operations onto the library's operation codes and parameters,
// copies the transaction data into its reply record, confirms or reverses through the library,
// reads a document typed on the PIN-pad, and settles the transactions left in its backup files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "tef/pgweb/pgweb_api.h"
#include "tef/tef_class.h"

namespace orvo::tef {

class TOrvoTEFDRespPayGoWeb : public TOrvoTEFDResp {
 public:
  void ConteudoToProperty() override { ConteudoToPropertyPayGoWeb(*this); }
};

using TOrvoTEFDAvaliarTransacaoPendente =
    std::function<void(uint32_t& Status, const std::string& Mensagem, TOrvoTEFDResp& Resp)>;

class TOrvoTEFDPayGoWeb : public TOrvoTEFDClass {
 public:
  explicit TOrvoTEFDPayGoWeb(TOrvoTEFD& AOwner);
  ~TOrvoTEFDPayGoWeb() override;

  TOrvoTEFPGWebAPI& PGWebAPI() { return fsPGWebAPI; }

  // The library's operation code of each operation.
  uint16_t OperacaoATV = PWOPER_NULL, OperacaoADM = PWOPER_ADMIN, OperacaoCRT = PWOPER_SALE,
           OperacaoCHQ = PWOPER_CHECKINQ, OperacaoCNC = PWOPER_SALEVOID, OperacaoPRE = PWOPER_PREPAID;
  // Lets the host choose between confirming and reversing a pending transaction.
  TOrvoTEFDAvaliarTransacaoPendente OnAvaliarTransacaoPendente;

  // Settings kept by the library client.
  bool ConfirmarTransacoesPendentes() const { return fsPGWebAPI.ConfirmarTransacoesPendentesNoHost; }
  void SetConfirmarTransacoesPendentes(bool AValor) { fsPGWebAPI.ConfirmarTransacoesPendentesNoHost = AValor; }
  std::string PathDLL() const { return fsPGWebAPI.PathLib(); }
  void SetPathDLL(std::string_view AValor) { fsPGWebAPI.SetPathLib(AValor); }
  TOrvoTEFParametros& ParametrosAdicionais() { return fsPGWebAPI.ParametrosAdicionais(); }

  bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) override;
  void LerRespostaRequisicao() override {}
  void FinalizarResposta(bool) override {}
  void Inicializar() override;
  void DesInicializar() override;
  void AtivarGP() override;
  void VerificaAtivo() override {}
  void VerificarTransacoesPendentesClass(bool aVerificarCupom) override;
  void ATV() override;
  bool ADM() override;
  bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
           int32_t Moeda = 0) override;
  bool CDP(const std::string& EntidadeCliente, std::string& Resposta) override;
  bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
           const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa, rtl::TDateTime DataCheque,
           const std::string& Banco, const std::string& Agencia, const std::string& AgenciaDC,
           const std::string& Conta, const std::string& ContaDC, const std::string& Cheque,
           const std::string& ChequeDC, const std::string& Compensacao) override;
  void NCN() override;
  void NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor,
           const std::string& DocumentoVinculado) override;
  void CNF() override;
  void CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
           const std::string& DocumentoVinculado) override;
  bool CNC() override;
  bool CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
           const std::string& CodigoAutorizacaoTransacao) override;
  bool PRE(double Valor, const std::string& DocumentoVinculado = "", int32_t Moeda = 0) override;
  void ExibirMensagemPinPad(const std::string& MsgPinPad) override;

 private:
  // Starts the library transaction of an operation: its parameters and the reply's own lines.
  void FazerRequisicao(uint8_t Operacao, const std::string& Header, double Valor, std::string DocumentoVinculado,
                       int32_t Moeda, const rtl::TStringList* ParametrosAdicionaisTransacao = nullptr);
  // Runs the library dialogue and copies the transaction data into the reply, however it ended.
  bool ContinuarRequisicao();
  void CopiarDadosDaTransacao();
  // Ends the held transaction in the library with the reply's references.
  void Finalizar(uint32_t Status, const TOrvoTEFDResp& AResp, const std::string& Rede, const std::string& NSU,
                 const std::string& Finalizacao);
  void AvaliarTransacaoPendenteDaBiblioteca(uint32_t& Status, const std::string& pszReqNum,
                                            const std::string& pszLocRef, const std::string& pszExtRef,
                                            const std::string& pszVirtMerch, const std::string& pszAuthSyst);

  TOrvoTEFPGWebAPI fsPGWebAPI;
};

}  // namespace orvo::tef
