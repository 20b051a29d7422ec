// ecf/gaveta/gaveta.h — the cash drawer: on a serial port driven by its modem lines (two makers'
// wirings), on the fiscal printer, or on an ordinary printer that opens it on a byte sequence.
// The solenoid is fed from a capacitor, so two openings keep a minimum interval, and an opening
// asked too early is done at once, refused or made to wait.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "devices/device.h"
#include "foundation/base.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {

class TOrvoECF;
class TOrvoGAV;

enum TOrvoGAVModelo { gavNenhuma, gavSerialMenno, gavSerialGerbo, gavImpressoraECF, gavImpressoraComum };
using devices::TOrvoGAVAberturaAntecipada;

// Sleeps the milliseconds given; tests put their own clock behind it.
using TOrvoGAVDormir = std::function<void(int32_t ms)>;

// The driver of one drawer model; the neutral one opens nothing.
class TOrvoGAVClass {
 public:
  explicit TOrvoGAVClass(TOrvoGAV* AOwner);
  virtual ~TOrvoGAVClass();
  TOrvoGAVClass(const TOrvoGAVClass&) = delete;
  TOrvoGAVClass& operator=(const TOrvoGAVClass&) = delete;

  bool Ativo() const { return fpAtivo; }
  void SetAtivo(bool AValue);
  const std::string& ModeloStr() const { return fpModeloStr; }
  std::string StrComando;
  int32_t AberturaIntervalo = 300;
  TOrvoGAVAberturaAntecipada AberturaAntecipada = devices::aaAguardar;
  TOrvoECF* fpECF = nullptr;

  virtual bool GetGavetaAberta();
  virtual void AgendarProximaAbertura();
  virtual void Ativar();
  virtual void Desativar();
  // The interval policy; every driver calls it first.
  virtual void AbreGaveta();

 protected:
  devices::TOrvoDevice* fpDevice;
  TOrvoGAV* fpDono;
  bool fpAtivo = false;
  rtl::TDateTime fpProximaAbertura = 0;
  std::string fpModeloStr = "Não Definida";
  // Pauses; false when the program is asked to stop (the pause then ends at once).
  bool Dormir(int32_t ms) const;
  // Raises "Espera pela gaveta <model> interrompida: …" once the program is asked to stop.
  void ExigirSemParada() const;
  // Refuses a port that is not serial (the modem-line drawers).
  void ExigirSerial() const;
};

class TOrvoGAVSerialMenno : public TOrvoGAVClass {
 public:
  explicit TOrvoGAVSerialMenno(TOrvoGAV* AOwner);
  bool GetGavetaAberta() override;
  void Ativar() override;
  void AbreGaveta() override;
};

class TOrvoGAVSerialGerbo : public TOrvoGAVClass {
 public:
  explicit TOrvoGAVSerialGerbo(TOrvoGAV* AOwner);
  bool GetGavetaAberta() override;
  void Ativar() override;
  void AbreGaveta() override;
};

class TOrvoGAVImpressoraECF : public TOrvoGAVClass {
 public:
  explicit TOrvoGAVImpressoraECF(TOrvoGAV* AOwner);
  bool GetGavetaAberta() override;
  void Ativar() override;
  void AbreGaveta() override;
};

class TOrvoGAVImpressoraComum : public TOrvoGAVClass {
 public:
  explicit TOrvoGAVImpressoraComum(TOrvoGAV* AOwner);
  void Ativar() override;
  void AbreGaveta() override;

 private:
  std::string fsComando;
};

class TOrvoGAV : public foundation::TOrvoComponent {
 public:
  explicit TOrvoGAV(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoGAV() override;
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  TOrvoGAVModelo Modelo() const { return fsModelo; }
  void SetModelo(TOrvoGAVModelo AValue);
  std::string Porta() const { return fsDevice->Porta(); }
  void SetPorta(const std::string& AValue);
  devices::TOrvoDevice& Device() { return *fsDevice; }
  TOrvoECF* ECF() const { return fsECF; }
  void SetECF(TOrvoECF* AValue);
  std::string StrComando() const { return fsGAV->StrComando; }
  void SetStrComando(const std::string& AValue);
  int32_t AberturaIntervalo() const { return fsGAV->AberturaIntervalo; }
  void SetAberturaIntervalo(int32_t AValue) { fsGAV->AberturaIntervalo = AValue; }
  TOrvoGAVAberturaAntecipada AberturaAntecipada() const { return fsGAV->AberturaAntecipada; }
  void SetAberturaAntecipada(TOrvoGAVAberturaAntecipada AValue) { fsGAV->AberturaAntecipada = AValue; }
  bool Ativo() const { return fsAtivo; }
  void SetAtivo(bool AValue);
  void Ativar();
  void Desativar();
  TOrvoGAVClass& GAV() { return *fsGAV; }
  std::string ModeloStr() const { return fsGAV->ModeloStr(); }
  bool GavetaAberta();
  void AbreGaveta();

  // The sleep of a waiting opening and of the line pulses.
  TOrvoGAVDormir Dormir;

 private:
  std::unique_ptr<devices::TOrvoDevice> fsDevice;
  bool fsAtivo = false;
  TOrvoGAVModelo fsModelo = gavNenhuma;
  std::unique_ptr<TOrvoGAVClass> fsGAV;
  TOrvoECF* fsECF = nullptr;

  // A printer emulated on a plain printer opens the drawer with the bytes of StrComando.
  void AtualizaGavetaCmdECF();
};

}  // namespace orvo::ecf
