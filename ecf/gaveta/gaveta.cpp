// ecf/gaveta/gaveta.cpp — the cash drawer component and its four drivers.
#include "ecf/gaveta/gaveta.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <thread>

#include "ecf/naofiscal/ecf_nao_fiscal.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_bytes.h"
#include "platform/rtl/code_pages.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/format_float.h"

namespace orvo::ecf {

namespace {

constexpr double kMsPorDia = 86400000.0;

std::string Aspas(const char* texto) { return std::string("\"") + texto + "\""; }

}  // namespace

// ---- The neutral driver and the interval policy ----

TOrvoGAVClass::TOrvoGAVClass(TOrvoGAV* AOwner) : fpDevice(&AOwner->Device()), fpDono(AOwner) {
  fpECF = AOwner->ECF();
  fpDevice->SetDefaultValues();
}

TOrvoGAVClass::~TOrvoGAVClass() {
  fpDevice = nullptr;
  fpECF = nullptr;
}

void TOrvoGAVClass::SetAtivo(bool AValue) {
  if (AValue)
    Ativar();
  else
    Desativar();
}

bool TOrvoGAVClass::Dormir(int32_t ms) const {
  if (!fpDono->Dormir) return PausaDoECF(ms);
  fpDono->Dormir(ms);
  return !net::WaitsInterrupted();
}

void TOrvoGAVClass::ExigirSemParada() const {
  rtl::ThrowIfWaitsInterrupted<foundation::EOrvoException>(
      [this] { return "Espera pela gaveta " + fpModeloStr + " interrompida: o monitor está sendo encerrado"; });
}

void TOrvoGAVClass::ExigirSerial() const {
  if (!fpDevice->IsSerialPort())
    throw foundation::EOrvoException("Esse modelo de Gaveta requer\nPorta Serial: (COM1, COM2, COM3, ...)");
}

bool TOrvoGAVClass::GetGavetaAberta() { return false; }

void TOrvoGAVClass::AgendarProximaAbertura() { fpProximaAbertura = rtl::Now() + AberturaIntervalo / kMsPorDia; }

void TOrvoGAVClass::Ativar() {
  if (fpAtivo) return;
  if (!fpDevice->Porta().empty()) fpDevice->Ativar();
  fpAtivo = true;
}

void TOrvoGAVClass::Desativar() {
  if (!fpAtivo) return;
  if (!fpDevice->Porta().empty()) fpDevice->Desativar();
  fpAtivo = false;
}

void TOrvoGAVClass::AbreGaveta() {
  // Once the program is asked to stop the drawer is not fired.
  ExigirSemParada();
  if (rtl::Now() >= fpProximaAbertura) return;
  switch (AberturaAntecipada) {
    case devices::aaException: {
      const double segundos = (fpProximaAbertura - rtl::Now()) * 86400.0;
      throw foundation::EOrvoException("Carregando o Capacitor. Aguarde " + rtl::FormatFloat("##", std::round(segundos)) +
                                       " segundos");
    }
    case devices::aaAguardar:
      // Whole milliseconds, so the wait ends at the scheduled moment and not a step after it.
      for (long falta = std::lround((fpProximaAbertura - rtl::Now()) * kMsPorDia); falta > 0;
           falta = std::lround((fpProximaAbertura - rtl::Now()) * kMsPorDia))
        // A stop of the program ends the wait, and the drawer is not opened.
        if (!Dormir(static_cast<int32_t>(std::min<long>(50, falta)))) ExigirSemParada();
      break;
    case devices::aaIgnorar:
      break;
  }
}

// ---- Serial wirings ----

TOrvoGAVSerialMenno::TOrvoGAVSerialMenno(TOrvoGAV* AOwner) : TOrvoGAVClass(AOwner) {
  fpModeloStr = "Menno Serial";
  AberturaIntervalo = 5000;
}

void TOrvoGAVSerialMenno::Ativar() {
  ExigirSerial();
  TOrvoGAVClass::Ativar();
  try {
    fpDevice->Serial().SetDTR(true);
    fpDevice->Serial().SetRTS(true);
    AgendarProximaAbertura();
  } catch (...) {
    Desativar();
    throw;
  }
}

void TOrvoGAVSerialMenno::AbreGaveta() {
  TOrvoGAVClass::AbreGaveta();
  fpDevice->Serial().SetRTS(false);
  // A pulse cut short by a stop of the program still ends (the lines go back to rest), and the
  // opening it may not have made is told as the stop.
  const bool inteiro = Dormir(200);
  fpDevice->Serial().SetDTR(true);
  fpDevice->Serial().SetRTS(true);
  AgendarProximaAbertura();
  if (!inteiro) ExigirSemParada();
}

bool TOrvoGAVSerialMenno::GetGavetaAberta() {
  ExigirSemParada();
  fpDevice->Serial().SetDTR(false);
  // The drawer's line read before it settled is no reading: a stop that cut the pause is told.
  const bool inteiro = Dormir(300);
  const bool dsr = inteiro && fpDevice->Serial().DSR();
  fpDevice->Serial().SetDTR(true);
  if (!inteiro) ExigirSemParada();
  return !dsr;
}

TOrvoGAVSerialGerbo::TOrvoGAVSerialGerbo(TOrvoGAV* AOwner) : TOrvoGAVClass(AOwner) {
  fpModeloStr = "Gerbo Serial";
  AberturaIntervalo = 5000;
}

void TOrvoGAVSerialGerbo::Ativar() {
  ExigirSerial();
  TOrvoGAVClass::Ativar();
  try {
    fpDevice->Serial().SetDTR(true);
    fpDevice->Serial().SetRTS(false);
    AgendarProximaAbertura();
  } catch (...) {
    Desativar();
    throw;
  }
}

void TOrvoGAVSerialGerbo::AbreGaveta() {
  TOrvoGAVClass::AbreGaveta();
  fpDevice->Serial().SetRTS(true);
  const bool inteiro = Dormir(300);
  fpDevice->Serial().SetDTR(true);
  fpDevice->Serial().SetRTS(false);
  AgendarProximaAbertura();
  if (!inteiro) ExigirSemParada();
}

bool TOrvoGAVSerialGerbo::GetGavetaAberta() { return fpDevice->Serial().CTS(); }

// ---- Printer-hosted drawers ----

TOrvoGAVImpressoraECF::TOrvoGAVImpressoraECF(TOrvoGAV* AOwner) : TOrvoGAVClass(AOwner) {
  fpModeloStr = "Conectada a ECF";
  fpDevice->SetPorta("");
}

void TOrvoGAVImpressoraECF::Ativar() {
  if (!fpECF)
    throw foundation::EOrvoException("Para Gaveta " + Aspas("gavImpressoraECF") +
                                     ", OrvoGAV deve estar ligado a um componente OrvoECF");
  if (!fpECF->Ativo())
    throw foundation::EOrvoException("Para usar Gaveta " + Aspas("gavImpressoraECF") + ", OrvoECF deve estar Ativo");
  TOrvoGAVClass::Ativar();
}

void TOrvoGAVImpressoraECF::AbreGaveta() {
  TOrvoGAVClass::AbreGaveta();
  fpECF->AbreGaveta();
  AgendarProximaAbertura();
}

bool TOrvoGAVImpressoraECF::GetGavetaAberta() { return fpECF->GavetaAberta(); }

TOrvoGAVImpressoraComum::TOrvoGAVImpressoraComum(TOrvoGAV* AOwner) : TOrvoGAVClass(AOwner) {
  fpModeloStr = "Conectada a Imp.Comum";
  fpDevice->SetHandShake(devices::hsRTS_CTS);
}

void TOrvoGAVImpressoraComum::Ativar() {
  if (fpDevice->Porta().empty())
    throw foundation::EOrvoException("Para usar Gaveta " + Aspas("gavImpressoraComum") +
                                     " deve ser definida uma Porta Paralela ou Serial");
  if (StrComando.empty())
    throw foundation::EOrvoException("Para usar Gaveta " + Aspas("gavImpressoraComum") +
                                     " deve ser definido uma String de comando em StrComando");
  TOrvoGAVClass::Ativar();
  if (fpDevice->IsSerialPort()) {
    fpDevice->Serial().RaiseExcept = true;
    fpDevice->Serial().DeadlockTimeout = 1000;
  }
  fsComando = foundation::LerCodigosAntesDoRotulo(StrComando);
}

void TOrvoGAVImpressoraComum::AbreGaveta() {
  TOrvoGAVClass::AbreGaveta();
  fpDevice->EnviaString(fsComando);
  AgendarProximaAbertura();
}

// ---- The component ----

TOrvoGAV::TOrvoGAV(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner), fsDevice(std::make_unique<devices::TOrvoDevice>(this)) {
  fsDevice->Name = "OrvoDevice";
  fsDevice->SetPorta("COM1");
  fsDevice->Serial().DeadlockTimeout = 1000;
  fsGAV = std::make_unique<TOrvoGAVClass>(this);
}

TOrvoGAV::~TOrvoGAV() {
  AvisarRemocao();
  try {
    SetAtivo(false);
  } catch (...) {
    // Going away: a port that fails to close has nobody to tell.
  }
  fsGAV.reset();
  fsDevice.reset();
}

void TOrvoGAV::Notification(const foundation::TOrvoComponent* AComponent) {
  foundation::TOrvoComponent::Notification(AComponent);
  if (AComponent && AComponent == fsECF) {
    fsECF = nullptr;
    if (fsGAV) fsGAV->fpECF = nullptr;
  }
}

void TOrvoGAV::SetModelo(TOrvoGAVModelo AValue) {
  if (AValue == fsModelo) return;
  if (fsAtivo) throw foundation::EOrvoException("Não é possível mudar o Modelo com OrvoGAV Ativo");
  const std::string comando = fsGAV->StrComando;
  const TOrvoGAVAberturaAntecipada antecipada = fsGAV->AberturaAntecipada;
  fsGAV.reset();
  switch (AValue) {
    case gavSerialMenno:
      fsGAV = std::make_unique<TOrvoGAVSerialMenno>(this);
      break;
    case gavSerialGerbo:
      fsGAV = std::make_unique<TOrvoGAVSerialGerbo>(this);
      break;
    case gavImpressoraECF:
      fsGAV = std::make_unique<TOrvoGAVImpressoraECF>(this);
      break;
    case gavImpressoraComum:
      fsGAV = std::make_unique<TOrvoGAVImpressoraComum>(this);
      break;
    default:
      fsGAV = std::make_unique<TOrvoGAVClass>(this);
  }
  fsGAV->StrComando = comando;
  fsGAV->AberturaAntecipada = antecipada;
  fsModelo = AValue;
  if (AValue != gavImpressoraECF) SetECF(nullptr);
  if (AValue == gavImpressoraECF) SetPorta("");
  if (AValue != gavImpressoraComum) fsGAV->StrComando.clear();
  AtualizaGavetaCmdECF();
}

void TOrvoGAV::AtualizaGavetaCmdECF() {
  if (!fsECF) return;
  // The bytes as written, in the printer's code page.
  if (auto* emulador = dynamic_cast<TOrvoECFNaoFiscal*>(&fsECF->ECF()))
    emulador->SetGavetaCmd(rtl::Utf8ToCp1252(fsGAV->StrComando));
}

void TOrvoGAV::SetPorta(const std::string& AValue) { fsDevice->SetPorta(fsModelo == gavImpressoraECF ? "" : AValue); }

void TOrvoGAV::SetECF(TOrvoECF* AValue) {
  if (AValue == fsECF) return;
  if (fsECF) RemoveFreeNotification(fsECF);
  fsECF = AValue;
  fsGAV->fpECF = AValue;
  if (AValue) {
    SetModelo(gavImpressoraECF);
    FreeNotification(AValue);
  }
}

void TOrvoGAV::SetStrComando(const std::string& AValue) {
  if (fsAtivo) throw foundation::EOrvoException("Não é possível mudar StrComando com OrvoGAV Ativo");
  fsGAV->StrComando = AValue;
  AtualizaGavetaCmdECF();
}

void TOrvoGAV::SetAtivo(bool AValue) {
  if (AValue)
    Ativar();
  else
    Desativar();
}

void TOrvoGAV::Ativar() {
  if (fsAtivo) return;
  if (fsModelo == gavNenhuma) throw foundation::EOrvoException("Modelo não definido");
  fsGAV->Ativar();
  AtualizaGavetaCmdECF();
  fsAtivo = true;
}

void TOrvoGAV::Desativar() {
  if (fsAtivo) fsGAV->Desativar();
  fsAtivo = false;
}

void TOrvoGAV::AbreGaveta() {
  const bool antes = fsAtivo;
  SetAtivo(true);
  try {
    fsGAV->AbreGaveta();
  } catch (...) {
    SetAtivo(antes);
    throw;
  }
  SetAtivo(antes);
}

bool TOrvoGAV::GavetaAberta() {
  const bool antes = fsAtivo;
  SetAtivo(true);
  bool aberta = false;
  try {
    aberta = fsGAV->GetGavetaAberta();
  } catch (...) {
    SetAtivo(antes);
    throw;
  }
  SetAtivo(antes);
  return aberta;
}

}  // namespace orvo::ecf
