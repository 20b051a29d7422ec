// tef/clisitef_api.h — the binding to the SiTef client library ("CliSiTef32I.dll"), loaded at run
// time and never linked: it binds the library's entry points by name, hands the program's texts
// over as zero-terminated Windows-1252 buffers and reads them back, logs each call with its
// arguments and result (card numbers and card secrets masked), and turns the library's status
// codes into Portuguese messages. It keeps no transaction state. The same unit maps the SiTef
// field lines gathered during a dialogue onto a reply record.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/base.h"
#include "platform/rtl/date_time.h"
#include "tef/biblioteca_tef.h"
#include "tef/tef_resp.h"

namespace orvo::tef {

// A mandatory entry point of the library could not be bound.
class EOrvoTEFCliSiTef : public EOrvoTEFErro {
 public:
  using EOrvoTEFErro::EOrvoTEFErro;
};

inline constexpr const char* kNomeBibliotecaCliSiTef = "CliSiTef32I.dll";
// The size of the dialogue buffer and of the receive buffer of the direct exchange.
inline constexpr int32_t kTamanhoBufferSiTef = 20001;

// A SiTef buffer as a log line may show it: a card number (13 to 19 digits in a row) as its first
// six and last four digits; the whole text hidden for the field types that carry an expiry date,
// a security code or a password.
std::string MascararBufferSiTef(std::string_view ATexto, int32_t ATipoCampo = 0);

class TOrvoTEFCliSiTefAPI {
 public:
  TOrvoTEFCliSiTefAPI();
  ~TOrvoTEFCliSiTefAPI();
  TOrvoTEFCliSiTefAPI(const TOrvoTEFCliSiTefAPI&) = delete;
  TOrvoTEFCliSiTefAPI& operator=(const TOrvoTEFCliSiTefAPI&) = delete;

  foundation::TOrvoGravarLog OnGravarLog;

  bool Inicializada() const { return fInicializada; }
  // True loads and binds the library (its errors propagate); false unloads it.
  void SetInicializada(bool AValor);
  const std::string& PathDLL() const { return fPathDLL; }
  void SetPathDLL(std::string_view AValor) { fPathDLL = std::string(AValor); }
  // The folder with its separator and the library's file name; the bare name when no folder.
  std::string NomeDaBiblioteca() const;

  static std::string TraduzirErroInicializacao(int32_t Sts);
  static std::string TraduzirErroTransacao(int32_t Sts);

  int32_t ConfiguraIntSiTefInterativo(const std::string& pEnderecoIP, const std::string& pCodigoLoja,
                                      const std::string& pNumeroTerminal, int16_t ConfiguraResultado,
                                      const std::string& pParametrosAdicionais);
  int32_t IniciaFuncaoSiTefInterativo(int32_t Modalidade, const std::string& pValor,
                                      const std::string& pNumeroCuponFiscal, const std::string& pDataFiscal,
                                      const std::string& pHorario, const std::string& pOperador,
                                      const std::string& pParamAdic);
  // pBuffer goes to the library and comes back with the library's text, read up to its first zero
  // byte within the buffer size; TamMaxBuffer is the size the library is told (at most 20001).
  int32_t ContinuaFuncaoSiTefInterativo(int32_t& ProximoComando, int32_t& TipoCampo, int16_t& TamanhoMinimo,
                                        int16_t& TamanhoMaximo, std::string& pBuffer, int32_t TamMaxBuffer,
                                        int32_t ContinuaNavegacao);
  void FinalizaFuncaoSiTefInterativo(int16_t pConfirma, const std::string& pCupomFiscal,
                                     const std::string& pDataFiscal, const std::string& pHoraFiscal,
                                     const std::string& pParamAdic);
  int32_t EscreveMensagemPinPad(const std::string& Mensagem);
  int32_t DefineMensagemPermanentePinPad(const std::string& Mensagem);
  int32_t ObtemQuantidadeTransacoesPendentes(rtl::TDateTime Data, const std::string& CupomFiscal);
  int32_t ObtemVersao(std::string& VersaoCliSiTef, std::string& VersaoCliSiTefI);
  int32_t EnviaRecebeSiTefDireto(int16_t RedeDestino, int16_t FuncaoSiTef, int16_t OffsetCartao,
                                 const std::string& DadosTx, std::string& DadosRx, int16_t& CodigoResposta,
                                 int16_t TempoEsperaRx, const std::string& CupomFiscal, bool Confirmar,
                                 const std::string& Operador);
  int32_t ValidaCampoCodigoEmBarras(const std::string& Dados, int16_t& Tipo);
  bool VerificaPresencaPinPad();
  std::string ObtemDadoPinPadDiretoEx(int32_t TipoDocumento, const std::string& ChaveAcesso,
                                      const std::string& Identificador);
  std::string LeDigitoPinPad(const std::string& MensagemDisplay);
  int32_t LeSimNaoPinPad(const std::string& MensagemDisplay);
  int32_t ObtemInformacoesPinPad(std::string& InfoPinPad);

  // The entry format the PIN-pad capture passes for a document type (1 CPF, 2 CNPJ, 3 mobile
  // number); empty for any other type.
  static std::string FormatoDeEntradaPinPad(int32_t TipoDocumento);

 private:
  enum Ponto : size_t {
    pConfigura, pInicia, pContinua, pFinaliza, pMsgPermanente, pMsg, pPendentes, pValidaBarras, pDireto,
    pPresenca, pVersao, pKeepAlive, pDadoPinPad, pDigito, pSimNao, pInfoPinPad, kPontos
  };
  void LoadDLLFunctions();
  void UnLoadDLLFunctions();
  void GravarLog(const std::string& ALinha) const;
  // A call that shows a message on the PIN-pad: logged, -1 without the entry point.
  int32_t ChamarComMensagem(size_t APonto, const char* ANome, const std::string& AMensagem);
  template <typename F>
  F Funcao(Ponto APonto) {
    LoadDLLFunctions();
    return reinterpret_cast<F>(fVinculos.Ponto(APonto));
  }

  bool fInicializada = false;
  std::string fPathDLL;
  TVinculosDeBiblioteca fVinculos{kPontos};
  // The field type the library asked for last: the answer to it is logged masked when secret.
  int32_t fUltimoTipoCampo = 0;
};

// Fills the reply record from its SiTef field lines: amounts, dates, card and network data,
// receipt images, banking-correspondent bills and the instalments. A number, amount or date
// field whose text is no value raises foundation::EOrvoInformacaoInvalida naming the field.
void ConteudoParaPropriedadesSiTef(TOrvoTEFResp& Resp);

}  // namespace orvo::tef
