#include "tests/support/sat_stub/sat_stub_cliente.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orvo::testing {

namespace {

const char* NomeDaVariante(VarianteSatStub variante) {
  switch (variante) {
    case VarianteSatStub::SemConsultarUltimaSessaoFiscal: return "SEM_ULTIMA_SESSAO";
    case VarianteSatStub::SemAssociarAssinatura: return "SEM_ASSOCIAR";
    case VarianteSatStub::Completo: break;
  }
  return "COMPLETO";
}

int Contador(const char* evento, VarianteSatStub variante) {
  const std::string nome = std::string("ORVO_SAT_STUB_") + evento + "_" + NomeDaVariante(variante);
  const char* valor = std::getenv(nome.c_str());
  return valor ? std::atoi(valor) : 0;
}

template <class F>
F Funcao(void* modulo, const char* nome) {
  void* endereco = ::dlsym(modulo, nome);
  if (!endereco) throw std::runtime_error(std::string("sat_stub: export ausente: ") + nome);
  return reinterpret_cast<F>(endereco);
}

}  // namespace

std::string CaminhoDoSatStub(VarianteSatStub variante) {
  switch (variante) {
    case VarianteSatStub::SemConsultarUltimaSessaoFiscal: return SAT_STUB_SEM_ULTIMA_SESSAO;
    case VarianteSatStub::SemAssociarAssinatura: return SAT_STUB_SEM_ASSOCIAR;
    case VarianteSatStub::Completo: break;
  }
  return SAT_STUB_COMPLETO;
}

int CargasDoSatStub(VarianteSatStub variante) { return Contador("CARGAS", variante); }
int DescargasDoSatStub(VarianteSatStub variante) { return Contador("DESCARGAS", variante); }

bool SatStubCarregado(VarianteSatStub variante) {
  void* modulo = ::dlopen(CaminhoDoSatStub(variante).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!modulo) return false;
  ::dlclose(modulo);
  return true;
}

SatStub::SatStub(VarianteSatStub variante) : FCaminho(CaminhoDoSatStub(variante)) {
  FModulo = ::dlopen(FCaminho.c_str(), RTLD_NOW);
  if (!FModulo) throw std::runtime_error("sat_stub: " + std::string(::dlerror()));
  FProgramar = Funcao<decltype(FProgramar)>(FModulo, "SatStub_Programar");
  FDiario = Funcao<decltype(FDiario)>(FModulo, "SatStub_Diario");
  FReiniciar = Funcao<decltype(FReiniciar)>(FModulo, "SatStub_Reiniciar");
  FReiniciar();
}

SatStub::~SatStub() { ::dlclose(FModulo); }

void SatStub::Responder(std::string_view funcao, std::string_view resto) {
  FProgramar(std::string(funcao).c_str(), 0, 0, std::string(resto).c_str());
}

void SatStub::ResponderComSessao(std::string_view funcao, int32_t sessao, std::string_view resto) {
  FProgramar(std::string(funcao).c_str(), 1, sessao, std::string(resto).c_str());
}

void SatStub::ResponderNulo(std::string_view funcao) { FProgramar(std::string(funcao).c_str(), 2, 0, ""); }

std::vector<std::string> SatStub::Diario() const {
  std::vector<std::string> linhas;
  const std::string texto = FDiario();
  size_t inicio = 0;
  for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
    linhas.push_back(texto.substr(inicio, fim - inicio));
  return linhas;
}

void SatStub::Limpar() { FReiniciar(); }

void SatStubPasta::Responder(std::string_view funcao, std::string_view resto) const {
  std::ofstream(FPasta + "/" + std::string(funcao) + ".txt", std::ios::binary | std::ios::app) << resto << "\n";
}

std::vector<std::string> SatStubPasta::Diario() const {
  std::ifstream entrada(FPasta + "/diario.txt", std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
    linhas.push_back(texto.substr(inicio, fim - inicio));
  return linhas;
}

}  // namespace orvo::testing
