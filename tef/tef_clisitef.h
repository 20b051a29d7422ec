// tef/tef_clisitef.h — the SiTef payment manager. It writes no request files: each operation
// starts one interactive function of the SiTef client library and conducts the library's
// dialogue, in which the library asks, one command at a time, for messages, menus, questions
// and data; the host answers through the manager's events and the component's. The fields the
// library hands back fill the reply record, which the manager base prints, keeps pending and
// settles; a fiscal document's transactions are confirmed or undone with the library once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rtl/string_list.h"
#include "tef/clisitef_api.h"
#include "tef/tef_class.h"

namespace orvo::tef {

// A file the manager must remove could not be removed.
class EFilerError : public EOrvoTEFArquivo {
 public:
  using EOrvoTEFArquivo::EOrvoTEFArquivo;
};

enum class TOrvoTEFDCliSiTefOperacaoCampo { tcString, tcDouble, tcCMC7, tcBarCode, tcStringMask };

using TOrvoTEFDCliSiTefExibeMenu = std::function<void(const std::string& Titulo, const rtl::TStringList& Opcoes,
                                                      int32_t& ItemSelecionado, bool& VoltarMenu)>;
using TOrvoTEFDCliSiTefObtemCampo =
    std::function<void(const std::string& Titulo, int32_t TamanhoMinimo, int32_t TamanhoMaximo, int32_t TipoCampo,
                       TOrvoTEFDCliSiTefOperacaoCampo Operacao, std::string& Resposta, bool& Digitado,
                       bool& VoltarMenu)>;

class TOrvoTEFDRespCliSiTef : public TOrvoTEFDResp {
 public:
  void ConteudoToProperty() override;
  // Stores a field the library handed over: control and non-ASCII bytes as \xNN; the repeating
  // fields (141, 142, 600 to 607, 611 to 624) in their first empty sequence from 1, the others
  // in sequence 0.
  void GravaInformacao(int32_t Identificacao, const std::string& Informacao);
};

// The "517" answer of a cheque: "1:" and the CMC7 when there is one, else "0:" and the cheque's
// parts, each its digits zero-filled to its width (cut when longer).
std::string RespostaChequeSiTef(const std::string& CMC7, const std::string& Compensacao, const std::string& Banco,
                                const std::string& Agencia, const std::string& AgenciaDC, const std::string& Conta,
                                const std::string& ContaDC, const std::string& Cheque, const std::string& ChequeDC);

class TOrvoTEFDCliSiTef : public TOrvoTEFDClass {
 public:
  explicit TOrvoTEFDCliSiTef(TOrvoTEFD& AOwner);
  ~TOrvoTEFDCliSiTef() override;

  // Published settings.
  std::string EnderecoIP, CodigoLoja, NumeroTerminal, CNPJEstabelecimento, CNPJSoftwareHouse, Operador;
  int32_t PortaPinPad = 0;
  rtl::TStringList ParametrosAdicionais;
  std::string Restricoes;
  // Empty reads as the current time "hhmmss".
  std::string DocumentoFiscal() const;
  void SetDocumentoFiscal(std::string_view AValor) { fDocumentoFiscal = std::string(AValor); }
  // 0 reads as now.
  rtl::TDateTime DataHoraFiscal() const;
  void SetDataHoraFiscal(rtl::TDateTime AValor) { fDataHoraFiscal = AValor; }
  int32_t OperacaoATV = 111, OperacaoADM = 110, OperacaoCRT = 0, OperacaoCHQ = 1, OperacaoCNC = 200,
          OperacaoPRE = 115, OperacaoReImpressao = 112;
  TOrvoTEFDCliSiTefExibeMenu OnExibeMenu;
  TOrvoTEFDCliSiTefObtemCampo OnObtemCampo;
  bool ExibirErroRetorno = false;
  bool UsaUTF8 = false;

  // Pre-set answers by field type ("name=value", the name the field type in decimal).
  rtl::TStringList& Respostas() { return fRespostas; }
  std::string PathDLL() const { return fAPI.PathDLL(); }
  void SetPathDLL(std::string_view AValor) { fAPI.SetPathDLL(AValor); }
  std::string PinPadChaveAcesso, PinPadIdentificador;
  int32_t UltimoSTS() const { return fUltimoSTS; }

  void CopiarResposta(std::string& ArquivoBackup) override;
  bool ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) override;
  void ExigirRequisicaoIniciada() override;
  void Inicializar() override;
  void DesInicializar() override;
  void AtivarGP() override;
  void VerificaAtivo() override {}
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
  using TOrvoTEFDClass::NCN;
  void NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor,
           const std::string& DocumentoVinculado) override;
  using TOrvoTEFDClass::CNF;
  void CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
           const std::string& DocumentoVinculado) override;
  using TOrvoTEFDClass::CNC;
  bool CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
           const std::string& CodigoAutorizacaoTransacao) override;
  bool PRE(double Valor, const std::string& DocumentoVinculado = "", int32_t Moeda = 0) override;
  void ExibirMensagemPinPad(const std::string& MsgPinPad) override;

  // Confirms or undoes the transactions of a fiscal document with the library, once per
  // document within a transaction; a reprint is never settled.
  void FinalizarTransacao(bool Confirma, const std::string& DocumentoVinculado, const std::string& ParamAdic = "");

  int32_t DefineMensagemPermanentePinPad(const std::string& Mensagem);
  int32_t ObtemQuantidadeTransacoesPendentes(rtl::TDateTime Data, const std::string& CupomFiscal);
  std::string ObtemDadoPinPadDiretoEx(int32_t TipoDocumento, const std::string& ChaveAcesso,
                                      const std::string& Identificador);
  int32_t EnviaRecebeSiTefDireto(int16_t RedeDestino, int16_t FuncaoSiTef, int16_t OffsetCartao,
                                 const std::string& DadosTx, std::string& DadosRx, int16_t& CodigoResposta,
                                 int16_t TempoEsperaRx, const std::string& CupomFiscal, bool Confirmar,
                                 const std::string& Operador);
  int32_t ValidaCampoCodigoEmBarras(const std::string& Dados, int16_t& Tipo);
  bool VerificaPresencaPinPad();

 private:
  TOrvoTEFDRespCliSiTef& RespSiTef() const;
  // The host may re-subtotalise the receipt after the payment: a software house named, the
  // subtotal event assigned and payments not made automatically.
  bool PodeSubtotalizar() const;
  int32_t IniciarTransacaoSiTef(int32_t Funcao, const std::string& Header, std::string Restricoes,
                                std::string Documento, double Valor);
  int32_t ConduzirDialogoSiTef();
  void ExibirErroSiTef(int32_t Sts);
  // Starts the function and conducts its dialogue; the final status (0: done).
  int32_t ExecutarFuncao(int32_t Funcao, const std::string& Header, const std::string& Restricoes,
                         const std::string& Documento, double Valor);
  // The component's wait event, which the interrupting commands need.
  void AguardarResposta(const std::string& ACodigo, bool& Interromper);

  TOrvoTEFCliSiTefAPI fAPI;
  std::string fDocumentoFiscal;
  rtl::TDateTime fDataHoraFiscal = 0;
  rtl::TStringList fRespostas;
  bool fIniciouRequisicao = false;
  bool fReimpressao = false;
  bool fCancelamento = false;
  std::string fDocumentosProcessados;
  std::string fArqBackUp;
  int32_t fUltimoSTS = 0;
};

}  // namespace orvo::tef
