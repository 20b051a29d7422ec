// tests/support/driver_harness.h — runs every driver a family registers through the same tests:
// a value-parameterised suite whose parameter is the driver's registered name, with the
// tax-service stand-in at hand. A family's test writes
//
//   class ProvedorNFSe : public orvo::testing::TesteDeDriver {};
//   TEST_P(ProvedorNFSe, SendsABatch) { ... GetParam() ... Sefaz().ReplySoap(...) ... }
//   ORVO_TESTAR_CADA_DRIVER(ProvedorNFSe, RegistrarProvedoresNFSe, teste::ClassesConstruidasNFSe{});
//
// and a driver added to the family's Registrar call runs through the suite without another line.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/tax_service.h"

namespace orvo::testing {

// The parameter of a suite that found no registered driver to run: its one test fails, so a suite
// that tests nothing never passes as skipped.
inline constexpr const char* kNenhumDriver = "nenhum driver registrado";

// The base fixture: GetParam() is the driver's name as the registry keeps it. The stand-in is
// started at its first use in a suite and stopped when the suite ends.
class TesteDeDriver : public ::testing::TestWithParam<std::string> {
 public:
  static void TearDownTestSuite() { sefaz_.reset(); }

 protected:
  void SetUp() override {
    if (GetParam() == kNenhumDriver) FAIL() << "the family registers no driver this suite runs";
  }
  static TaxServiceStandIn& Sefaz() {
    if (!sefaz_) sefaz_ = std::make_unique<TaxServiceStandIn>();
    return *sefaz_;
  }

 private:
  static inline std::unique_ptr<TaxServiceStandIn> sefaz_;
};

// The names a family's registry holds once its registration call has run, in registration order.
// Those `serve` takes, when given (a suite of one kind of driver); kNenhumDriver alone when none is.
template <class Registro>
std::vector<std::string> NomesDosDrivers(void (*registrar)(), const Registro& registro,
                                         const std::function<bool(const std::string&)>& serve = {}) {
  registrar();
  std::vector<std::string> nomes;
  for (const std::string& nome : registro.Nomes())
    if (!serve || serve(nome)) nomes.push_back(nome);
  if (nomes.empty()) nomes.push_back(kNenhumDriver);
  return nomes;
}

// The test's name for a driver: its name with every character other than an ASCII letter or
// digit made "_" (test names allow no other).
inline std::string NomeDoTesteDoDriver(const ::testing::TestParamInfo<std::string>& info) {
  std::string nome = info.param.empty() ? "_" : info.param;
  for (char& c : nome)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
  return nome;
}

}  // namespace orvo::testing

// Instantiates the suite once for every driver the family registers.
#define ORVO_TESTAR_CADA_DRIVER(Suite, registrar, registro)                                           \
  INSTANTIATE_TEST_SUITE_P(Registrados, Suite,                                                     \
                           ::testing::ValuesIn(::orvo::testing::NomesDosDrivers(registrar, registro)), \
                           ::orvo::testing::NomeDoTesteDoDriver)

// Instantiates the suite once for every registered driver that `serve(name)` takes (the drivers
// of one kind); none taken, its one test fails.
#define ORVO_TESTAR_CADA_DRIVER_QUE(Suite, registrar, registro, serve)                                        \
  INSTANTIATE_TEST_SUITE_P(Registrados, Suite,                                                               \
                           ::testing::ValuesIn(::orvo::testing::NomesDosDrivers(registrar, registro, serve)), \
                           ::orvo::testing::NomeDoTesteDoDriver)
