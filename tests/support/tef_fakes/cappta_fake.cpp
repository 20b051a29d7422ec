// The Cappta client library of the tests: the nine exports of "Cappta.Gp.Api.Com.dll" (none of
// which the payment manager calls; each one called is journaled and answers -1) and
// fake_control/fake_calls. A variant lacks ReimprimirUltimoCupom.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace {
nlohmann::json g_calls = nlohmann::json::array();
std::string g_calls_text;
int32_t Chamada(const char* f) {
  g_calls.push_back({{"f", f}, {"args", nlohmann::json::array()}});
  return -1;
}
}  // namespace

#define EXPORTA extern "C" __attribute__((visibility("default")))

EXPORTA int32_t fake_control(const char*) {
  g_calls = nlohmann::json::array();
  return 0;
}
EXPORTA const char* fake_calls() {
  g_calls_text = g_calls.dump();
  return g_calls_text.c_str();
}
EXPORTA int32_t AutenticarPdv() { return Chamada("AutenticarPdv"); }
EXPORTA int32_t CancelarPagamento() { return Chamada("CancelarPagamento"); }
EXPORTA int32_t ConfirmarPagamentos() { return Chamada("ConfirmarPagamentos"); }
EXPORTA int32_t DesfazerPagamentos() { return Chamada("DesfazerPagamentos"); }
EXPORTA int32_t EnviarParametro() { return Chamada("EnviarParametro"); }
EXPORTA int32_t IniciarMultiCartoes() { return Chamada("IniciarMultiCartoes"); }
EXPORTA int32_t PagamentoDebito() { return Chamada("PagamentoDebito"); }
EXPORTA int32_t ReimprimirCupom() { return Chamada("ReimprimirCupom"); }
#ifndef CAPPTA_SEM_REIMPRIMIR_ULTIMO
EXPORTA int32_t ReimprimirUltimoCupom() { return Chamada("ReimprimirUltimoCupom"); }
#endif
