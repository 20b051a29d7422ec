// tef/tef_vespague.h — the V&SPague payment manager. The V&SPague client, a payment program on
// this or another machine, listens on a TCP port; the manager connects to it and exchanges text
// frames, each a list of quoted parameters closed by a fixed terminator. A conversation opens
// with "iniciar" and closes with "finalizar"; a transaction starts with "executar" and may turn
// into a collection, in which the client asks the program for data one item at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/tcp_socket.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "tef/tef_class.h"

namespace orvo::tef {

// The bytes that close every frame sent: CR LF TAB TAB CR LF TAB TAB TAB CR LF TAB TAB CR LF TAB.
inline constexpr const char* kTerminadorVeSPague = "\r\n\t\t\r\n\t\t\t\r\n\t\t\r\n\t";

// One frame in memory: its parameter lines "name=\"value\"" in the order added, values in the
// Windows-1252 bytes of the wire with control and non-ASCII bytes written as \xNN.
class TOrvoTEFDVeSPagueCmd {
 public:
  TOrvoTEFDVeSPagueCmd();

  rtl::TStringList Params;
  // A collection frame: the sequence and status go by the names automacao_coleta_sequencial and
  // automacao_coleta_retorno.
  bool IsColeta = false;

  void Clear();
  int32_t Sequencial();
  void SetSequencial(int32_t AValor);
  int32_t Retorno() const;
  void SetRetorno(int32_t AValor);
  // A received frame without its status is no answer: raises EOrvoInformacaoInvalida naming it.
  void ExigirRetorno() const;
  // The sequence a received frame names; one without it raises EOrvoInformacaoInvalida.
  int32_t SequencialRecebido();
  std::string Servico() const { return GetParamString("servico"); }
  // Starts a new service frame: sequencial (the last + 1), retorno 1, servico.
  void SetServico(const std::string& AValor);
  // The frame as sent: each line with CR LF, escapes turned back into bytes (no terminator).
  std::string FrameEnvio() const;
  // Reads a received frame (without its terminator).
  void SetFrameEnvio(std::string_view AFrame);
  // The last sequence written while not in a collection.
  int32_t SequencialServico() const { return fSequencialServico; }

  void AddParamString(const std::string& ANome, const std::string& AValor);
  void AddParamInteger(const std::string& ANome, int64_t AValor);
  void AddParamDouble(const std::string& ANome, double AValor);
  // ATipo "D" a date, "H" or "T" a time, anything else a date-time.
  void AddParamDateTime(const std::string& ANome, rtl::TDateTime AValor, char ATipo = 'D');
  void AddParamStrings(const std::string& ANome, const rtl::TStringList& AValores);
  std::string GetParamString(const std::string& ANome) const;
  int32_t GetParamInteger(const std::string& ANome) const;
  double GetParamDouble(const std::string& ANome) const;
  rtl::TDateTime GetParamDateTime(const std::string& ANome) const;
  void GetParamStrings(const std::string& ANome, rtl::TStringList& AValores) const;

 private:
  std::string NomeSequencial() const { return IsColeta ? "automacao_coleta_sequencial" : "sequencial"; }
  std::string NomeRetorno() const { return IsColeta ? "automacao_coleta_retorno" : "retorno"; }
  // Sets the line to the value as it travels (already quoted and escaped).
  void Definir(const std::string& ANome, const std::string& AValorBruto);
  int32_t fSequencial = 0;
  int32_t fSequencialServico = 0;
};

// A received value: "yyyy-mm-dd" or "dd/mm/yyyy", optionally followed (after a blank or a "T") by
// a time "hh:nn", "hh:nn:ss" or "hh:nn:ss.zzz"; anything unreadable, a time included, is 0.
rtl::TDateTime LerDataHoraVeSPague(std::string_view ATexto);

class TOrvoTEFDRespVeSPague : public TOrvoTEFDResp {
 public:
  bool TransacaoAprovada() const override { return true; }
  void ConteudoToProperty() override;
  // Stores a received value (quotes removed, escapes undone, escaped again) under its key.
  void GravaInformacao(const std::string& PalavraChave, const std::string& Informacao);
};

using TOrvoTEFDVeSPagueExibeMenu = std::function<void(const std::string& Titulo, const rtl::TStringList& Opcoes,
                                                      const rtl::TStringList& Memo, int32_t& ItemSelecionado)>;
using TOrvoTEFDVeSPagueObtemCampo = std::function<void(const std::string& Titulo, const std::string& Mascara,
                                                       char Tipo, std::string& Resposta, bool& Digitado)>;

class TOrvoTEFDVeSPague : public TOrvoTEFDClass {
 public:
  explicit TOrvoTEFDVeSPague(TOrvoTEFD& AOwner);
  ~TOrvoTEFDVeSPague() override;

  // Published settings.
  std::string Aplicacao, AplicacaoVersao, AplicacaoTela;
  // The client program's arguments (server address and port), split at blanks and handed over
  // without a shell.
  std::string GPExeParams;
  std::string EnderecoIP = "localhost";
  std::string Porta = "60906";
  int32_t TimeOut() const { return fTimeOut; }
  // Milliseconds to wait for each frame; below 100 raises "Valor mínimo deve ser 100".
  void SetTimeOut(int32_t AValor);
  bool TemPendencias = false;
  std::string Estabelecimento, Loja, Terminal, ComputadorNome, ComputadorEndereco;
  std::string TransacaoADM;
  std::string TransacaoCRT = "Cartao Vender";
  std::string TransacaoCHQ = "Cheque Consultar";
  std::string TransacaoCNC = "Administracao Cancelar";
  std::string TransacaoOpcao;
  std::string TransacaoReImpressao = "Administracao Reimprimir";
  std::string TransacaoPendente = "Administracao Pendente";
  std::string TransacaoPix;
  // How many times opening or closing a conversation is sent before the client is taken as not
  // answering.
  int32_t TentativasConversa = 10;
  TOrvoTEFDVeSPagueExibeMenu OnExibeMenu;
  TOrvoTEFDVeSPagueObtemCampo OnObtemCampo;

  net::TcpSocket* Socket() const { return fSocket.get(); }
  TOrvoTEFDVeSPagueCmd ReqVS, RespVS;
  std::string Terminador = kTerminadorVeSPague;

  void SetNumVias(int32_t) override { TOrvoTEFDClass::SetNumVias(2); }
  void FinalizarRequisicao() override;
  void ProcessarResposta() override;
  bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) override;
  void Inicializar() override;
  void DesInicializar() override;
  void AtivarGP() override;
  void VerificaAtivo() override;
  void VerificarTransacoesPendentesClass(bool aVerificarCupom) override;
  void ATV() override;
  bool ADM() override;
  bool CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado = "",
           int32_t Moeda = 0) override;
  bool CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
           const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa, rtl::TDateTime DataCheque,
           const std::string& Banco, const std::string& Agencia, const std::string& AgenciaDC,
           const std::string& Conta, const std::string& ContaDC, const std::string& Cheque,
           const std::string& ChequeDC, const std::string& Compensacao) override;
  using TOrvoTEFDClass::NCN;
  void NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor,
           const std::string& DocumentoVinculado) override;
  using TOrvoTEFDClass::CNF;
  void CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
           const std::string& DocumentoVinculado) override;
  using TOrvoTEFDClass::CNC;
  bool CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
           const std::string& CodigoAutorizacaoTransacao) override;

  // Asks the client to read a document number on the PIN-pad; empty when it did not.
  std::string ObtemDadosPinPad(const std::string& pTipoDocumento);

 private:
  int Conectar();
  void Desconectar();
  void Transmitir();
  void TransmitirEReceber();
  void AbortarColeta(const std::string& ALinha);
  void AvaliarRetorno();
  void IniciarConversa();
  void FinalizarConversa();
  int32_t EnviarTransacao(const std::string& ATransacao, const std::string& AHeader, const rtl::TStringList& AExtras,
                          std::string ADocumento, double AValor);
  int32_t ReceberResultado();
  void ProcessarColeta();
  void FinalizarDesfazimento();
  // Closes the conversation with the client's message; answers the status found at the start.
  int32_t FecharComMensagem();
  void TratarTransacaoPendente(const std::string& NSU, double Valor);
  // A payment: the transaction, its result and the payment step.
  bool PagamentoVeSPague(const std::string& ATransacao, const std::string& AHeader, double Valor,
                         const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado);
  // Confirms (0) or undoes (9) the transaction named by a reply's Finalizacao.
  void LiquidarTransacao(const std::string& Finalizacao, int32_t ARetorno);
  TOrvoTEFDRespVeSPague& RespVeSPague() const;
  std::string ErroDoSocket() const;

  int32_t fTimeOut = 1000;
  std::unique_ptr<net::TcpSocket> fSocket;
  bool fFinalizado = true;
  bool fCancelandoTransacao = false;
};

}  // namespace orvo::tef
