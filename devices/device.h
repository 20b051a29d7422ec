// devices/device.h — the device component: one port text opens a serial port, a TCP
// connection, a print queue taking raw jobs, a file or parallel printer, or the hook port of a
// maker's library; every byte to and from a printer, drawer or scale goes through it. Also the
// formatting-tag groups, the barcode settings and the enumerations the fiscal printer shares.
//
// Port texts (case does not matter for the prefixes; "COMn" and "LPTn" are kept upper-cased):
//   "COMn"                              serial port; MapaPortas, else /dev/ttyS(n-1)
//   "/dev/tty…", "/dev/pts/…",
//   "/dev/serial/…", "/dev/rfcomm…"     serial port at that path
//   "TCP:host:port"                     TCP connection
//   "RAW:queue"                         the bytes sent while active go out as one raw job to the
//                                       print queue when the device is deactivated
//   "LPTn"                              parallel/USB printer file; MapaPortas, else /dev/usb/lp(n-1)
//   "DLL"                               hook port: the maker's library owns the printer
//   "USB", "USB:…", "BTH:…", "BT:…"     USB and Bluetooth forms: recognised, not opened here
//   any other text                      a file, appended to
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base.h"
#include "platform/net/serial_port.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/string_list.h"

namespace orvo::devices {

// ---- Port and serial settings ---------------------------------------------------------------

// The port driver a port text chooses.
enum TOrvoDeviceType { dtNenhum, dtSerial, dtParallel, dtTCP, dtRawPrinter, dtHook, dtUSB, dtBlueTooth, dtFile };

enum TOrvoSerialParity { pNone, pOdd, pEven, pMark, pSpace };
enum TOrvoSerialStop { s1, s1eMeio, s2 };
enum TOrvoHandShake { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };

// The messages of the device.
inline constexpr const char* kMsgPortaAtiva = "Não é possível mudar a Porta com o Dispositivo Ativo";
inline constexpr const char* kMsgPortaNaoDefinida = "Porta não definida";
inline constexpr const char* kMsgFaixaBaud =
    "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600";
// What a write to the device meets once the program is asked to stop; %s is the port text.
inline constexpr const char* kMsgEsperaPortaInterrompida = "Espera pela porta %s interrompida: o monitor está sendo encerrado";
inline constexpr const char* kMsgFaixaData =
    "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8";

namespace internal {
class PortDriver;
}

class TOrvoDevice : public foundation::TOrvoComponent {
 public:
  explicit TOrvoDevice(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoDevice() override;

  // The port text; changing it is refused while the port is open.
  const std::string& Porta() const { return FPorta; }
  void SetPorta(const std::string& AValue);
  TOrvoDeviceType DeviceType() const { return FDeviceType; }
  bool Ativo() const { return FAtivo; }
  // Waiting loops may let the application process its messages (reads here wake on data).
  bool ProcessMessages = true;
  // A number of the application's (the emulated fiscal printer keeps its printer number here).
  int32_t Tag = 0;
  // The device's log file: every setting change, send and read; empty for none.
  std::string ArqLOG;
  // The device path a "COMn" or "LPTn" name stands for, when not the default one.
  std::map<std::string, std::string> MapaPortas;
  // Opens and closes a device path and gives 0 or the errno value of the failure (the serial
  // port's own probe when unset); tests make a port fail with it.
  std::function<int(const std::string& caminho)> ProvarPorta;

  // Serial settings back to 9600 8N1 without handshake or flow control.
  void SetDefaultValues();

  void Ativar();
  void Desativar();

  // The time-out in whole seconds (at least 1); written in seconds, below 2 taken as 1.
  int32_t TimeOut() const;
  void SetTimeOut(int32_t AValue);
  int32_t TimeOutMilissegundos() const { return FTimeOutMs; }

  // True when the device answers on line within the seconds given (below 2 taken as 1).
  bool EmLinha(int32_t ATimeOut = 1);
  // Sends the bytes unchanged through the open port. Once the program is asked to stop nothing
  // more is sent: the send raises kMsgEsperaPortaInterrompida and no byte of it goes out (a
  // send already begun ends only where the port would make it wait).
  void EnviaString(const std::string& AString);
  // Raises kMsgEsperaPortaInterrompida once the program is asked to stop; for a wait on the
  // device (a pause between two requests) that the stop cut short. The owner may raise its own
  // error instead (OnEsperaInterrompida).
  void ExigirSemParada() const;
  // Raises the owner's error for a stop met by a send or a wait of the device (a fiscal printer's
  // names the printer); empty: kMsgEsperaPortaInterrompida. The stop is logged first either way.
  std::function<void()> OnEsperaInterrompida;
  // Reads within the time-out (0 or less: the device's): exactly NumBytes bytes when above 0,
  // else up to Terminador (which is consumed and not returned) when given, else what arrives.
  // Returns as soon as its condition is met; on a serial port a time-out raises.
  std::string LeString(int32_t ATimeOutMilissegundos = 0, int32_t NumBytes = 0, const std::string& Terminador = "");
  // One byte within the time-out (same rule); a time-out raises.
  uint8_t LeByte(int32_t ATimeOutMilissegundos = 0);
  // Discards what waits in the port's buffers.
  void Limpar();
  // The port and its serial settings, for logs.
  std::string DeviceToString() const;
  // Adds to the list "COM1"… "COM" + UltimaPorta for each port that opens, then the USB serial
  // adapters (/dev/ttyUSB*, /dev/ttyACM*) that open.
  void AcharPortasSeriais(rtl::TStringList& AStringList, int32_t UltimaPorta = 64);
  bool IsSerialPort() const { return FDeviceType == dtSerial; }
  bool IsDLLPort() const { return FDeviceType == dtHook; }
  // The device path the port text stands for (a COM or LPT name through MapaPortas).
  std::string CaminhoDaPorta() const;

  int32_t Baud() const { return FSerialSettings.baud; }
  void SetBaud(int32_t AValue);
  int32_t Data() const { return FSerialSettings.data_bits; }
  void SetData(int32_t AValue);
  TOrvoSerialParity Parity() const;
  void SetParity(TOrvoSerialParity AValue);
  TOrvoSerialStop Stop() const { return FStop; }
  void SetStop(TOrvoSerialStop AValue);
  TOrvoHandShake HandShake() const { return FHandShake; }
  void SetHandShake(TOrvoHandShake AValue);
  bool HardFlow() const { return FSerialSettings.hard_flow; }
  void SetHardFlow(bool AValue);
  bool SoftFlow() const { return FSerialSettings.soft_flow; }
  void SetSoftFlow(bool AValue);
  // "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE=Nenhum"; written, each item goes through its
  // setter (items it does not know are skipped).
  std::string ParamsString() const;
  void SetParamsString(const std::string& AValue);

  // The serial-port object the serial port driver uses.
  net::SerialPort& Serial() { return FSerial; }

 private:
  friend class internal::PortDriver;
  void GravaLog(const std::string& linha) const;
  [[noreturn]] void DoException(const std::string& mensagem) const;
  internal::PortDriver& Driver() const;
  // Applies the serial settings to an open serial port.
  void ConfigurarSerial();
  void ExigirAtivo() const;

  std::string FPorta;
  TOrvoDeviceType FDeviceType = dtNenhum;
  bool FAtivo = false;
  int32_t FTimeOutMs = 3000;
  net::SerialSettings FSerialSettings;
  TOrvoSerialStop FStop = s1;
  TOrvoHandShake FHandShake = hsNenhum;
  net::SerialPort FSerial;
  // One port driver per device type, made on first use.
  mutable std::map<TOrvoDeviceType, std::unique_ptr<internal::PortDriver>> FDrivers;
};

// The name of a value as the log writes it ("pEven", "s1eMeio", "hsRTS_CTS").
std::string NomeParity(TOrvoSerialParity AValue);
std::string NomeStop(TOrvoSerialStop AValue);
std::string NomeHandShake(TOrvoHandShake AValue);

// ---- Formatting tags --------------------------------------------------------------------------

struct TOrvoTag {
  std::string Nome;
  std::string Ajuda;
  bool EhBloco = false;
};

// Replaces the registered tags of a text by what the application's events give for them.
class TOrvoTagProcessor {
 public:
  TOrvoTagProcessor() = default;

  // Registers a group of tags, each with its help text; block tags are closed by "</" + name.
  void AddTags(const std::vector<std::string>& ArrayTags, const std::vector<std::string>& ArrayHelpTags,
               bool IsBlocoDeTags);
  const std::vector<TOrvoTag>& Tags() const { return FTags; }
  // Translation off returns texts as given; tags ignored vanish (a block leaves its content).
  bool TraduzirTags = true;
  bool IgnorarTags = false;

  // Simple tag -> its translation (empty unless the handler sets one).
  std::function<void(const std::string& ATag, std::string& TagTraduzida)> OnTraduzirTag;
  // Block tag and its already translated content -> the block's translation (the content unless
  // the handler sets another).
  std::function<void(const std::string& ATag, const std::string& ConteudoBloco, std::string& BlocoTraduzido)>
      OnTraduzirTagBloco;

  // Every registered simple tag replaced; every registered block tag, with its content up to its
  // closing tag, replaced; a block tag never closed is dropped; text that only looks like a tag
  // stays as written; what stands between "<ignorar_tags>" and "</ignorar_tags>" is kept as
  // written, without those two tags.
  std::string DecodificarTagsFormatacao(const std::string& AString) const;

 private:
  const TOrvoTag* Achar(std::string_view nome) const;
  std::vector<TOrvoTag> FTags;
};

// The tag groups the fiscal printer registers, with their help texts, in order.
extern const std::vector<std::string> cTAGS_CARACTER;
extern const std::vector<std::string> cTAGS_CARACTER_HELP;
extern const std::vector<std::string> cTAGS_LINHAS;
extern const std::vector<std::string> cTAGS_LINHAS_HELP;
extern const std::vector<std::string> cTAGS_ALINHAMENTO;
extern const std::vector<std::string> cTAGS_ALINHAMENTO_HELP;
extern const std::vector<std::string> cTAGS_BARRAS;
extern const std::vector<std::string> cTAGS_BARRAS_HELP;

// The barcode settings of a printer.
struct TOrvoECFConfigBarras {
  bool MostrarCodigo = true;  // print the human-readable text
  int32_t LarguraLinha = 0;   // module width
  int32_t Altura = 0;         // bar height
  int32_t Margem = 0;
};

// ---- Enumerations of the fiscal printer -------------------------------------------------------

enum TOrvoECFEstado {
  estNaoInicializada,
  estDesconhecido,
  estLivre,
  estVenda,
  estPagamento,
  estRelatorio,
  estBloqueada,
  estRequerZ,
  estRequerX,
  estNaoFiscal
};

enum TOrvoECFTipoDocumento {
  docRZ,
  docLX,
  docCF,
  docCFBP,
  docCupomAdicional,
  docCFCancelamento,
  docCCD,
  docAdicionalCCD,
  docSegViaCCD,
  docReimpressaoCCD,
  docEstornoCCD,
  docCNF,
  docCNFCancelamento,
  docSangria,
  docSuprimento,
  docEstornoPagto,
  docRG,
  docLMF,
  docTodos,
  docNenhum
};
using TOrvoECFTipoDocumentoSet = rtl::EnumSet<TOrvoECFTipoDocumento>;

enum TOrvoECFFinalizaArqMFD { finMF, finMFD, finTDM, finRZ, finRFD, finNFP, finNFPTDM, finSintegra, finSPED };
// A fixed underlying type: a counter type read from outside as a number may hold any value, and a
// driver refuses the ones it does not know.
enum TOrvoECFTipoContador : int { tpcCOO, tpcCRZ };
enum TOrvoECFTipoDownloadMFD { tdmfdTotal, tdmfdData, tdmfdCOO };
enum TOrvoECFTipoBilhete {
  tbRodIntermun,
  tbFerIntermun,
  tbAquIntermun,
  tbRodInterest,
  tbFerInterest,
  tbAquInterest,
  tbRodInternac,
  tbFerInternac,
  tbAquInternac
};
enum TOrvoAlinhamento { alDireita, alEsquerda, alCentro };
enum TOrvoECFCHQEstado { chqIdle, chqPosicione, chqImprimindo, chqFimImpressao, chqRetire, chqAutenticacao };
enum TOrvoGAVAberturaAntecipada { aaIgnorar, aaException, aaAguardar };

}  // namespace orvo::devices
