// devices/bal.h — the scale component: a checkout scale on a serial port, read on demand.
//
// The scale's driver asks for one weight and gives it in kilograms, or one of the negative
// codes below. The component opens the port when a reading needs it and leaves it as it was.
//
// The default driver (the only one; the monitor sets neither a model nor serial settings):
// 9600 baud, 8 data bits, no parity, 1 stop bit. The request is ENQ (05h); the scale answers
// STX (02h), five characters, ETX (03h). Five digits are the weight in grams ("01235" is
// 1,235 kg); "IIIII" means the weight is not stable yet, "NNNNN" a negative weight, "SSSSS"
// an overload. While the scale answers unstable, the driver asks again until the time-out.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "devices/device.h"
#include "foundation/base.h"

namespace orvo::devices {

// The codes a reading gives instead of a weight.
inline constexpr double kPesoInstavel = -1;    // still unstable when the time ran out
inline constexpr double kPesoNegativo = -2;    // the scale shows a negative weight
inline constexpr double kPesoErroLeitura = -9; // no answer within the time-out, or an answer that makes no sense
inline constexpr double kPesoSobrecarga = -10; // more than the scale can weigh

// Why the last reading gave kPesoErroLeitura: nothing came within the time, a whole frame (or
// bytes that began none, without STX) made no sense, a frame began (STX) and did not end (ETX)
// within the time, or more than kTamanhoMaximoDaRespostaBAL bytes came without an ETX.
enum class TFalhaQuadroBAL { SemResposta, SemSentido, Cortado, GrandeDemais };

// The most one answer of the scale may hold before its ETX (a frame is seven bytes): a scale that
// keeps sending is cut off there, within the reading's time.
inline constexpr size_t kTamanhoMaximoDaRespostaBAL = 4096;

// A scale model's way of asking for one weight.
class TOrvoBALClass {
 public:
  explicit TOrvoBALClass(TOrvoDevice& device) : FDevice(device) {}
  virtual ~TOrvoBALClass() = default;
  TOrvoBALClass(const TOrvoBALClass&) = delete;
  TOrvoBALClass& operator=(const TOrvoBALClass&) = delete;

  // The serial settings the model speaks with, applied before the port opens.
  virtual void ConfigurarPorta();
  // One weight in kilograms, or a negative code, within `milissegundos`.
  virtual double LePeso(int32_t milissegundos);
  // The frame's field of the last reading that made no sense (its code kPesoErroLeitura), as it
  // came after STX, also of a frame cut short, or the bytes that came without STX, quoted as every
  // unreadable reply is (foundation::TrechoDaRespostaIlegivel: cut after 120 bytes, control bytes
  // by name); empty when nothing came, and after any other reading.
  const std::string& RespostaIlegivel() const { return FRespostaIlegivel; }
  // Why the last reading of code kPesoErroLeitura gave no weight.
  TFalhaQuadroBAL Falha() const { return FFalha; }

 protected:
  // What the scale sends up to its frame's ETX within the limit; `terminou` when the ETX came,
  // `cheia` when kTamanhoMaximoDaRespostaBAL bytes came first (what came is cut there).
  std::string LerResposta(std::chrono::steady_clock::time_point limite, bool& terminou, bool& cheia);

  TOrvoDevice& FDevice;
  std::string FRespostaIlegivel;
  TFalhaQuadroBAL FFalha = TFalhaQuadroBAL::SemResposta;
};

class TOrvoBAL : public foundation::TOrvoComponent {
 public:
  explicit TOrvoBAL(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoBAL() override;

  // The scale's port (a port text of the device component); refused while active.
  const std::string& Porta() const { return FDevice.Porta(); }
  void SetPorta(const std::string& AValue);
  bool Ativo() const { return FAtivo; }
  // Opens the port with the driver's settings; the device's error when it cannot be opened.
  void Ativar();
  // Stops the reading timer, closes the port and marks the scale inactive.
  void Desativar();

  // The state of the reading timer: while on, the owner reads the scale at intervals.
  bool MonitorarBalanca() const { return FMonitorar; }
  void SetMonitorarBalanca(bool AValue) { FMonitorar = AValue; }

  // Reads one weight within `MillisecTimeOut`: stops the reading timer, activates the scale
  // when it is inactive, asks the driver, puts the active state and the timer back as they
  // were, fires OnLePeso and returns the weight (or a negative code). Device errors raise.
  double LePeso(int32_t MillisecTimeOut = 3000);
  // The last weight read in kilograms, or a negative code.
  double UltimoPesoLido() const { return FUltimoPesoLido; }
  // When the last reading gave kPesoErroLeitura: the field of the frame that made no sense or
  // was cut short, and why no weight came.
  const std::string& UltimaRespostaIlegivel() const { return FBAL->RespostaIlegivel(); }
  TFalhaQuadroBAL UltimaFalha() const { return FBAL->Falha(); }
  // After each reading, with the weight (or code) read.
  std::function<void(double Peso)> OnLePeso;

  // The device under the scale (its log file, its port map).
  TOrvoDevice& Device() { return FDevice; }

 private:
  TOrvoDevice FDevice;
  std::unique_ptr<TOrvoBALClass> FBAL;
  bool FAtivo = false;
  bool FMonitorar = false;
  double FUltimoPesoLido = 0;
};

}  // namespace orvo::devices
