// dfe/dfe_integrador_test_support.h — an integrator client ready for tests: its input and output
// folders in a temporary folder, its clock a test clock that each of its pauses moves on after
// one full pass of the integrator's stand-in (tests/support/integrator.h), so the waits take no
// real time, whatever the machine's speed.
#pragma once
#include <filesystem>
#include <memory>
#include <utility>

#include "dfe/dfe_integrador.h"
#include "platform/rtl/date_time.h"
#include "tests/support/integrator.h"
#include "tests/support/test_support.h"

namespace orvo::testing {

class IntegradorSimulado {
 public:
  explicit IntegradorSimulado(rtl::TDateTime AInicio = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 11, 12, 0))
      : agora(AInicio), integ(std::make_unique<dfe::TOrvoIntegrador>()) {
    std::filesystem::create_directories(entrada);
    std::filesystem::create_directories(saida);
    integ->SetPastaInput(entrada.string());
    integ->SetPastaOutput(saida.string());
    integ->ComandoIntegrador().Espera.Agora = [this] { return agora; };
    integ->ComandoIntegrador().Espera.Dormir = [this](int ms) {
      agora = rtl::IncMilliSecond(agora, ms);
      if (simulado) simulado->AwaitPass();
    };
  }
  IntegradorSimulado(const IntegradorSimulado&) = delete;
  IntegradorSimulado& operator=(const IntegradorSimulado&) = delete;

  // Starts (or starts again) the stand-in with the given behaviour.
  IntegratorStandIn& Iniciar(IntegratorStandIn::Options opcoes = {}) {
    simulado.reset();
    simulado = std::make_unique<IntegratorStandIn>(entrada, saida, std::move(opcoes));
    return *simulado;
  }

  TempDir dir;
  std::filesystem::path entrada = dir / "Input";
  std::filesystem::path saida = dir / "Output";
  rtl::TDateTime agora;
  std::unique_ptr<dfe::TOrvoIntegrador> integ;
  std::unique_ptr<IntegratorStandIn> simulado;
};

}  // namespace orvo::testing
