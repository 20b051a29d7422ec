// tef/pgweb/pgweb_api.h — the client of the PayGo Web library ("PGWebLib.dll"), loaded at run
// time and never linked. It prepares the library's working folder, starts a transaction with the
// operation code and the data the automation already knows, runs the library's transaction loop,
// answers the library's data requests through events raised to its owner (menus, typed fields,
// PIN-pad waits, QR codes), collects the transaction's data as "code=value" lines, confirms,
// reverses or resolves pending transactions, and offers the PIN-pad services. Every call is
// logged (card numbers, expiry dates, passwords and hidden answers masked in the log only) and
// every library error becomes an EOrvoTEFPayGoWeb with a Portuguese message.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/string_list.h"
#include "tef/biblioteca_tef.h"
#include "tef/pgweb/pgweb_comum.h"
#include "tef/tef_arquivo.h"

namespace orvo::tef {

class EOrvoTEFPayGoWeb : public EOrvoTEFErro {
 public:
  using EOrvoTEFErro::EOrvoTEFErro;
};

inline constexpr const char* kNomeBibliotecaPGWeb = "PGWebLib.dll";
inline constexpr const char* kVersaoMinimaPGWeb = "0004.0000.0082.0003";

enum class TOrvoTEFPGWebAPIExibicaoQRCode { qreNaoSuportado, qreAuto, qreExibirNoPinPad, qreExibirNoCheckOut };
// Which display a message is meant for: all, the operator's or the customer's.
enum class TOrvoTEFPGWebAPITerminalMensagem { tmTodas, tmOperador, tmCliente };
enum class TOrvoTEFPGWebAPIOperacaoPinPad {
  ppGetCard, ppGetPIN, ppGetData, ppGoOnChip, ppFinishChip, ppConfirmData, ppGenericCMD, ppDataConfirmation,
  ppDisplay, ppGetUserData, ppWaitEvent, ppRemoveCard, ppGetPINBlock, ppTestKey, ppLerQRCode
};
std::string NomeDaOperacaoPinPad(TOrvoTEFPGWebAPIOperacaoPinPad AOperacao);

#pragma pack(push, 1)
// One datum the library asks for while a transaction runs. Texts are zero-terminated in the
// library's code page within their fields; a field the library fills to the brim has no zero, so
// every text is read bounded by its field.
struct TPW_GetData {
  uint16_t wIdentificador;
  uint8_t bTipoDeDado;
  char szPrompt[84];
  uint8_t bNumOpcoesMenu;
  char vszTextoMenu[40][41];
  char vszValorMenu[40][256];
  char szMascaraDeCaptura[41];
  uint8_t bTiposEntradaPermitidos;
  uint8_t bTamanhoMinimo;
  uint8_t bTamanhoMaximo;
  uint32_t ulValorMinimo;
  uint32_t ulValorMaximo;
  uint8_t bOcultarDadosDigitados;
  uint8_t bValidacaoDado;
  uint8_t bAceitaNulo;
  char szValorInicial[41];
  uint8_t bTeclasDeAtalho;
  char szMsgValidacao[84];
  char szMsgConfirmacao[84];
  char szMsgDadoMaior[84];
  char szMsgDadoMenor[84];
  uint8_t bCapturarDataVencCartao;
  uint8_t bReservado1[2];
  uint32_t ulTipoEntradaCartao;
  uint8_t bItemInicial;
  uint8_t bNumeroCapturas;
  char szMsgPrevia[84];
  uint8_t bTipoEntradaCodigoBarras;
  uint8_t bOmiteMsgAlerta;
  uint8_t bIniciaPelaEsquerda;
  uint8_t bNotificarCancelamento;
  uint8_t bAlinhaPelaDireita;
  uint8_t bReservado2;
};
struct TPW_OperationsEx {
  uint8_t bOperType;
  char szOperName[21];
  char szAuthSyst[21];
  char szValue[21];
  uint8_t fAuthPreferential;
};
#pragma pack(pop)
static_assert(sizeof(TPW_GetData) == 12500);
static_assert(offsetof(TPW_GetData, bTipoDeDado) == 2);
static_assert(offsetof(TPW_GetData, szPrompt) == 3);
static_assert(offsetof(TPW_GetData, bNumOpcoesMenu) == 87);
static_assert(offsetof(TPW_GetData, vszTextoMenu) == 88);
static_assert(offsetof(TPW_GetData, vszValorMenu) == 1728);
static_assert(offsetof(TPW_GetData, szMascaraDeCaptura) == 11968);
static_assert(offsetof(TPW_GetData, bTiposEntradaPermitidos) == 12009);
static_assert(offsetof(TPW_GetData, bTamanhoMinimo) == 12010);
static_assert(offsetof(TPW_GetData, bTamanhoMaximo) == 12011);
static_assert(offsetof(TPW_GetData, ulValorMinimo) == 12012);
static_assert(offsetof(TPW_GetData, ulValorMaximo) == 12016);
static_assert(offsetof(TPW_GetData, bOcultarDadosDigitados) == 12020);
static_assert(offsetof(TPW_GetData, bValidacaoDado) == 12021);
static_assert(offsetof(TPW_GetData, bAceitaNulo) == 12022);
static_assert(offsetof(TPW_GetData, szValorInicial) == 12023);
static_assert(offsetof(TPW_GetData, bTeclasDeAtalho) == 12064);
static_assert(offsetof(TPW_GetData, szMsgValidacao) == 12065);
static_assert(offsetof(TPW_GetData, szMsgConfirmacao) == 12149);
static_assert(offsetof(TPW_GetData, szMsgDadoMaior) == 12233);
static_assert(offsetof(TPW_GetData, szMsgDadoMenor) == 12317);
static_assert(offsetof(TPW_GetData, bCapturarDataVencCartao) == 12401);
static_assert(offsetof(TPW_GetData, ulTipoEntradaCartao) == 12404);
static_assert(offsetof(TPW_GetData, bItemInicial) == 12408);
static_assert(offsetof(TPW_GetData, bNumeroCapturas) == 12409);
static_assert(offsetof(TPW_GetData, szMsgPrevia) == 12410);
static_assert(offsetof(TPW_GetData, bTipoEntradaCodigoBarras) == 12494);
static_assert(offsetof(TPW_GetData, bOmiteMsgAlerta) == 12495);
static_assert(offsetof(TPW_GetData, bIniciaPelaEsquerda) == 12496);
static_assert(offsetof(TPW_GetData, bNotificarCancelamento) == 12497);
static_assert(offsetof(TPW_GetData, bAlinhaPelaDireita) == 12498);
static_assert(sizeof(TPW_OperationsEx) == 65);
// Records the transaction loop hands the library; it is told there is room for 10.
inline constexpr int kRegistrosDeCaptura = 11;
using TArrPW_OperationsEx = TPW_OperationsEx[11];

// A typed field as the host sees it.
struct TOrvoTEFPGWebAPIDefinicaoCampo {
  std::string Titulo, MascaraDeCaptura;
  uint8_t TiposEntradaPermitidos = 0;
  int32_t TamanhoMinimo = 0, TamanhoMaximo = 0;
  uint32_t ValorMinimo = 0, ValorMaximo = 0;
  bool OcultarDadosDigitados = false;
  uint8_t ValidacaoDado = 0;
  bool AceitaNulo = false;
  std::string ValorInicial;
  bool bTeclasDeAtalho = false;
  std::string MsgValidacao, MsgConfirmacao, MsgDadoMaior, MsgDadoMenor;
  uint8_t TipoEntradaCodigoBarras = 0;
  bool OmiteMsgAlerta = false;
};

using TOrvoTEFPGWebAPIExibeMenu = std::function<void(const std::string& Titulo, const rtl::TStringList& Opcoes,
                                                     int32_t& ItemSelecionado, bool& Cancelado)>;
using TOrvoTEFPGWebAPIObtemCampo = std::function<void(const TOrvoTEFPGWebAPIDefinicaoCampo& DefinicaoCampo,
                                                      std::string& Resposta, bool& Validado, bool& Cancelado)>;
using TOrvoTEFPGWebAPIExibeMensagem = std::function<void(
    const std::string& Mensagem, TOrvoTEFPGWebAPITerminalMensagem Terminal, int32_t MilissegundosExibicao)>;
using TOrvoTEFPGWebAPIExibeQRCode = std::function<void(const std::string& Dados)>;
using TOrvoTEFPGWebAPIAguardaPinPad =
    std::function<void(TOrvoTEFPGWebAPIOperacaoPinPad OperacaoPinPad, bool& Cancelar)>;
using TOrvoTEFPGWebAPIAvaliarTransacaoPendente =
    std::function<void(uint32_t& Status, const std::string& pszReqNum, const std::string& pszLocRef,
                       const std::string& pszExtRef, const std::string& pszVirtMerch, const std::string& pszAuthSyst)>;

class TOrvoTEFPGWebAPI {
 public:
  TOrvoTEFPGWebAPI();
  ~TOrvoTEFPGWebAPI();
  TOrvoTEFPGWebAPI(const TOrvoTEFPGWebAPI&) = delete;
  TOrvoTEFPGWebAPI& operator=(const TOrvoTEFPGWebAPI&) = delete;

  // ---- Events ----
  foundation::TOrvoGravarLog OnGravarLog;
  TOrvoTEFPGWebAPIExibeMenu OnExibeMenu;
  TOrvoTEFPGWebAPIObtemCampo OnObtemCampo;
  TOrvoTEFPGWebAPIExibeMensagem OnExibeMensagem;
  TOrvoTEFPGWebAPIExibeQRCode OnExibeQRCode;
  TOrvoTEFPGWebAPIAguardaPinPad OnAguardaPinPad;
  TOrvoTEFPGWebAPIAvaliarTransacaoPendente OnAvaliarTransacaoPendente;

  // ---- Settings ----
  bool AtualizaPGWebLibAutomaticamente = true;
  bool ConfirmarTransacoesPendentesNoHost = true;
  int16_t Ambiente = -1;
  bool ExibeMensagemCheckout = true;
  TOrvoTEFPGWebAPIExibicaoQRCode ExibicaoQRCode = TOrvoTEFPGWebAPIExibicaoQRCode::qreAuto;
  int16_t Idioma = 0;
  bool ImprimeViaClienteReduzida = false;
  std::string MensagemPinPad;
  bool PerguntarCartaoDigitadoAposCancelarLeitura = false;
  int32_t PortaPinPad = 0;
  bool RemocaoCartaoPinPad = false;
  bool SuportaDesconto = false;
  bool SuportaSaque = false;
  bool SuportaViasDiferenciadas = true;
  bool UtilizaSaldoTotalVoucher = false;

  const std::string& CNPJEstabelecimento() const { return fCNPJEstabelecimento; }
  void SetCNPJEstabelecimento(std::string_view AValor);
  const std::string& DiretorioTrabalho() const { return fDiretorioTrabalho; }
  void SetDiretorioTrabalho(std::string_view AValor);
  const std::string& EnderecoIP() const { return fEnderecoIP; }
  void SetEnderecoIP(std::string_view AValor);
  const std::string& PortaTCP() const { return fPortaTCP; }
  void SetPortaTCP(std::string_view AValor);
  const std::string& NomeAplicacao() const { return fNomeAplicacao; }
  void SetNomeAplicacao(std::string_view AValor);
  const std::string& NomeEstabelecimento() const { return fNomeEstabelecimento; }
  void SetNomeEstabelecimento(std::string_view AValor);
  const std::string& PathLib() const { return fPathLib; }
  void SetPathLib(std::string_view AValor);
  const std::string& PontoCaptura() const { return fPontoCaptura; }
  void SetPontoCaptura(std::string_view AValor);
  const std::string& SoftwareHouse() const { return fSoftwareHouse; }
  void SetSoftwareHouse(std::string_view AValor);
  const std::string& VersaoAplicacao() const { return fVersaoAplicacao; }
  void SetVersaoAplicacao(std::string_view AValor);

  // The folder of the user's environment file ("key=value" lines of the variables the library
  // reads); the program's folder when empty.
  std::string PastaDeDados;

  // The clock and the sleep of the 300 ms polls; tests give their own.
  std::function<rtl::TDateTime()> Agora;
  std::function<void(int32_t AMilissegundos)> Dormir;

  // ---- State ----
  bool Inicializada() const { return fInicializada; }
  void SetInicializada(bool AValor);
  bool Carregada() const { return fCarregada; }
  bool EmTransacao() const { return fEmTransacao; }
  TOrvoTEFParametros& DadosDaTransacao() { return fDadosTransacao; }
  TOrvoTEFParametros& ParametrosAdicionais() { return fParametrosAdicionais; }
  // The library's version, asked once per initialisation by a version transaction.
  std::string VersaoLib();
  // Whether the library has been installed; false (without a call) while it is not loaded.
  bool EstaInstalado();
  // The file the library is loaded from.
  std::string LibFullName();
  // The capabilities of the automation sent as PWINFO_AUTCAP.
  int32_t Capacidades() const;

  // ---- Environment of the user ----
  static std::string GetVarPathPGWebLib() { return "PathPGWebLib"; }
  std::string GetPathPGWebLib() const;
  bool SetPathPGWebLib(const std::string& APathLib) const;
  bool GetPGWebLibAtualiza() const;
  bool SetPGWebLibPermiteAtualiza(bool PermiteAtualizacao) const;
  // The variables the user's environment file holds put into the process's environment, as a
  // process started after an earlier run finds them; a variable the process already has keeps
  // its value. Read before any variable is asked and before the library is loaded. A missing
  // file gives nothing.
  void CarregarAmbienteDoUsuario() const;
  // The debug build of the library: switched when "PathPGWebLib" names an existing library, by
  // moving that path between its folder "PGWebLib/" and "PGWebLib/DEBUG/" (the switched library
  // must exist: "Biblioteca não encontrada: <path>"; the variable must be stored: "Erro Definindo
  // a valor: <path> para variável PathPGWebLib "). Without such a path nothing changes.
  bool IsDebug() const { return fIsDebug; }
  void SetIsDebug(bool AValor);

  // ---- Library ----
  void Inicializar();
  void DesInicializar();
  std::string ObterInfo(uint16_t iINFO);
  void GravarLog(const std::string& AString, bool Traduz = false) const;
  void IniciarTransacao(uint8_t iOPER, const rtl::TStringList* ParametrosAdicionaisTransacao = nullptr);
  void AdicionarParametro(uint16_t iINFO, const std::string& AValor);
  void AdicionarParametro(const std::string& AKeyValueStr);
  bool ExecutarTransacao();
  int16_t AbortarTransacao();
  void ObterDadosDaTransacao();
  void FinalizarTransacao(uint32_t Status, const std::string& pszReqNum, const std::string& pszLocRef,
                          const std::string& pszExtRef, const std::string& pszVirtMerch,
                          const std::string& pszAuthSyst);
  void EstornarTransacaoEmAndamento();
  void TratarTransacaoPendente();
  void ObterOperacoes(uint8_t TipoOperacao, TArrPW_OperationsEx& Operacoes);

  // ---- Data capture ----
  int16_t ObterDados(TPW_GetData* ADados, uint16_t N);
  std::string ValidarRespostaCampo(std::string& AResposta, const TOrvoTEFPGWebAPIDefinicaoCampo& ADefinicaoCampo) const;

  // ---- PIN-pad services ----
  uint8_t VerificarPresencaPinPad();
  void ExibirMensagemPinPad(const std::string& MsgPinPad);
  std::string ObterDadoPinPad(uint16_t iMessageId, uint8_t MinLen, uint8_t MaxLen, int16_t TimeOutSec);
  void CarregarImagemPinPad(const std::string& PathImagem, const std::string& NomeImagem);
  void ObterListaImagensPinPad(rtl::TStringList& ALista);
  void ApagarImagemPinPad(const std::string& NomeImagem);
  void ExibirImagemPinPad(const std::string& NomeImagem, int16_t TimeOutSec, bool AguardaTecla);
  void DefinirMensagemPinPad(const std::string& AMensagem, const std::string& NomeImagem);
  int32_t MenuPinPad(const std::string& Titulo, const rtl::TStringList& Opcoes, int32_t TimeOut);

  // The idle processing the timer runs (on the main thread).
  void ProcessarOcioso();
  // The moment the idle processing is due; 0 when none is scheduled.
  rtl::TDateTime TempoOcioso() const { return fTempoOcioso; }

 private:
  enum Ponto : size_t;
  template <typename F>
  F Funcao(size_t APonto) const {
    return reinterpret_cast<F>(fVinculos.Ponto(APonto));
  }
  void VerificarCarregada() const;
  void VerificarVinculado(size_t APonto) const;
  [[noreturn]] void Levantar(const std::string& Msg) const;
  // Raises Msg when its trimmed text is not empty; an empty Msg does nothing.
  void LevantarErro(const std::string& Msg) const;
  // Where the library refused an operation that has no other outcome than success: raises the
  // library's last message, or the return code's name when it gives none (a refusal without a
  // message is still a refusal).
  [[noreturn]] void LevantarRecusa(int16_t ARetorno);
  std::string ObterUltimoRetorno();
  void ExibirMensagem(const std::string& Mensagem, TOrvoTEFPGWebAPITerminalMensagem Terminal,
                      int32_t MilissegundosExibicao);
  void ExibirQRCode(const std::string& Dados);
  void AguardarPinPad(TOrvoTEFPGWebAPIOperacaoPinPad Operacao, bool& Cancelar);
  void AdicionarDadosObrigatorios();
  void SetEmTransacao(bool AValor);
  void AjustarTimerOcioso(std::string ATempo);
  void LoadDLLFunctions();
  void UnLoadDLLFunctions();
  void DefinirAmbiente(int16_t A);
  void Esperar(int32_t AMilissegundos);
  rtl::TDateTime AgoraDoRelogio() const;
  bool GravarVariavelDoUsuario(const std::string& ANome, const std::string& AValor) const;
  // An information value as a log line may show it.
  std::string ValorParaLog(uint16_t iINFO, const std::string& AValor) const;

  bool PreencherParametroAutomatico(const TPW_GetData& D);
  int16_t ObterDadoMenu(const TPW_GetData& D);
  int16_t ObterDadoDigitado(const TPW_GetData& D);
  bool ObterCampo(const TPW_GetData& D, std::string& Resposta);
  int16_t ObterDadoCodigoBarras(const TPW_GetData& D);
  int16_t ObterDadoCartao(const TPW_GetData& D, uint16_t i);
  int16_t ObterDadoCartaoDigitado(const TPW_GetData& D);
  int16_t RealizarOperacaoPinPad(uint16_t i, TOrvoTEFPGWebAPIOperacaoPinPad Op);
  int16_t AguardarOperacaoPinPad(TOrvoTEFPGWebAPIOperacaoPinPad Op);
  int16_t ExibirNoCheckout(const TPW_GetData& D, bool AQRCode);
  void LogPWGetData(const TPW_GetData& D, uint16_t i) const;

  std::string fCNPJEstabelecimento, fDiretorioTrabalho, fEnderecoIP, fPortaTCP, fNomeAplicacao,
      fNomeEstabelecimento, fPathLib, fPontoCaptura, fSoftwareHouse, fVersaoAplicacao;
  TOrvoTEFParametros fDadosTransacao, fParametrosAdicionais;
  bool fInicializada = false, fCarregada = false, fEmTransacao = false, fUsouPinPad = false, fIsDebug = false;
  // Hidden answers sent in this transaction (their information codes): masked in the log.
  std::vector<uint16_t> fCodigosOcultos;
  std::string fNomeImagemNoPinPad, fUltimoQRCode, fVersaoLib, fArquivoLib;
  rtl::TDateTime fTempoOcioso = 0;
  // The idle timer exists (with its thread) only while the library is initialised.
  std::unique_ptr<foundation::TOrvoThreadTimer> fTimerOcioso;
  void DesligarTimerOcioso();
  TVinculosDeBiblioteca fVinculos;
};

}  // namespace orvo::tef
