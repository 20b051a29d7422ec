// devices/bal.cpp — the scale component and its default driver.
#include "devices/bal.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

#include "foundation/resposta_ilegivel.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::devices {

namespace {

constexpr char ENQ = '\x05';
constexpr char STX = '\x02';
constexpr char ETX = '\x03';
// A scale still settling is asked again after this pause, so that it is not flooded.
constexpr std::chrono::milliseconds kPausaInstavel{50};

enum class Quadro { Peso, Instavel, Negativo, Sobrecarga, Invalido };

// Reads one answer frame, up to its ETX (what came before STX is noise and is skipped).
Quadro LerQuadro(const std::string& resposta, double& peso) {
  const size_t inicio = resposta.rfind(STX);
  if (inicio == std::string::npos) return Quadro::Invalido;
  const std::string campo = resposta.substr(inicio + 1);
  if (campo.size() != 5) return Quadro::Invalido;
  if (campo == "IIIII") return Quadro::Instavel;
  if (campo == "NNNNN") return Quadro::Negativo;
  if (campo == "SSSSS") return Quadro::Sobrecarga;
  if (!std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; })) return Quadro::Invalido;
  peso = std::stoi(campo) / 1000.0;
  return Quadro::Peso;
}

}  // namespace

void TOrvoBALClass::ConfigurarPorta() { FDevice.SetDefaultValues(); }

// What the scale sends up to the end of its frame (its first ETX), within the limit and the
// ceiling: the frame without the ETX, and whether it ended. A scale on TCP that closes the
// connection sends no more (another connection would be another answer's).
std::string TOrvoBALClass::LerResposta(std::chrono::steady_clock::time_point limite, bool& terminou, bool& cheia) {
  using Clock = std::chrono::steady_clock;
  std::string resposta;
  terminou = cheia = false;
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Clock::now()).count();
    if (resta <= 0) return resposta;
    try {
      resposta += FDevice.LeString(static_cast<int32_t>(resta));
    } catch (const std::exception&) {
      // A scale that went away (its port hung up or unplugged, so the driver closed it) or a
      // program that is ending is a failure to tell, never a weight.
      if (net::WaitsInterrupted() || (FDevice.IsSerialPort() && !FDevice.Serial().IsOpen())) throw;
      // Nothing more within the time left, or a connection the scale closed.
      return resposta;
    }
    const size_t fim = resposta.find(ETX);
    if (fim != std::string::npos) {
      resposta.erase(fim);
      terminou = true;
      return resposta;
    }
    if (resposta.size() >= kTamanhoMaximoDaRespostaBAL) {
      resposta.resize(kTamanhoMaximoDaRespostaBAL);
      cheia = true;
      return resposta;
    }
    if (FDevice.DeviceType() == dtTCP && !resposta.empty() && !FDevice.EmLinha()) return resposta;
  }
}

double TOrvoBALClass::LePeso(int32_t milissegundos) {
  using Clock = std::chrono::steady_clock;
  const auto limite = Clock::now() + std::chrono::milliseconds(std::max<int32_t>(milissegundos, 1));
  bool instavel = false;
  FRespostaIlegivel.clear();
  FFalha = TFalhaQuadroBAL::SemResposta;
  for (;;) {
    if (Clock::now() >= limite) break;
    // An answer that came late to an earlier request is not taken for this one.
    FDevice.Limpar();
    FDevice.EnviaString(std::string(1, ENQ));
    bool terminou = false, cheia = false;
    const std::string resposta = LerResposta(limite, terminou, cheia);
    const size_t inicio = resposta.rfind(STX);
    // Nothing at all within the time left. Bytes that begin no frame are an answer, one that makes
    // no sense (another protocol, another speed), never a silent scale.
    if (!terminou && resposta.empty()) break;
    double peso = 0;
    switch (terminou ? LerQuadro(resposta, peso) : Quadro::Invalido) {
      case Quadro::Peso: return peso;
      case Quadro::Negativo: return kPesoNegativo;
      case Quadro::Sobrecarga: return kPesoSobrecarga;
      case Quadro::Invalido: {
        // The frame's field as the scale sent it, quoted as an unreadable reply is.
        FRespostaIlegivel = foundation::TrechoDaRespostaIlegivel(
            inicio == std::string::npos ? std::string_view(resposta) : std::string_view(resposta).substr(inicio + 1));
        FFalha = cheia                                    ? TFalhaQuadroBAL::GrandeDemais
                 : terminou || inicio == std::string::npos ? TFalhaQuadroBAL::SemSentido
                                                           : TFalhaQuadroBAL::Cortado;
        return kPesoErroLeitura;
      }
      case Quadro::Instavel:
        instavel = true;
        // A stop that ends the pause ends the reading: the scale is not asked again.
        if (!rtl::PauseUnlessInterrupted(static_cast<int>(
                std::min<std::chrono::milliseconds>(kPausaInstavel,
                                                    std::chrono::duration_cast<std::chrono::milliseconds>(limite - Clock::now()))
                    .count())))
          FDevice.ExigirSemParada();
        break;
    }
  }
  return instavel ? kPesoInstavel : kPesoErroLeitura;
}

TOrvoBAL::TOrvoBAL(foundation::TOrvoComponent* AOwner)
    : foundation::TOrvoComponent(AOwner), FBAL(std::make_unique<TOrvoBALClass>(FDevice)) {}

TOrvoBAL::~TOrvoBAL() {
  try {
    Desativar();
  } catch (...) {
  }
}

void TOrvoBAL::SetPorta(const std::string& AValue) {
  if (FAtivo) throw foundation::EOrvoException(kMsgPortaAtiva);
  FDevice.SetPorta(AValue);
}

void TOrvoBAL::Ativar() {
  if (FAtivo) return;
  FBAL->ConfigurarPorta();
  FDevice.Ativar();
  FAtivo = true;
}

void TOrvoBAL::Desativar() {
  FMonitorar = false;
  if (!FAtivo) return;
  FDevice.Desativar();
  FAtivo = false;
}

double TOrvoBAL::LePeso(int32_t MillisecTimeOut) {
  const bool estava_ativo = FAtivo;
  const bool monitorando = FMonitorar;
  FMonitorar = false;
  {
    // The scale is left as it was found, also when the reading fails.
    rtl::ScopeExit restaurar([&]() noexcept {
      if (!estava_ativo && FAtivo) {
        try {
          Desativar();
        } catch (...) {
        }
      }
      FMonitorar = monitorando && FAtivo;
    });
    Ativar();
    FUltimoPesoLido = FBAL->LePeso(MillisecTimeOut);
  }
  if (OnLePeso) OnLePeso(FUltimoPesoLido);
  return FUltimoPesoLido;
}

}  // namespace orvo::devices
