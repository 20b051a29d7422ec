// ecf/modelos_ecf.h — the fiscal printer makers' drivers put into the model registry. The
// component knows drivers only through the registry; this is the one place that names them all,
// called by the program (and the tests) before a model is chosen. It is defined above every
// driver, in ecf/modelos/registrar_modelos_ecf.cpp.
#pragma once

namespace orvo::ecf {

// Fills the registry with the drivers built so far; once per process (later calls do nothing).
void RegistrarModelosECF();

}  // namespace orvo::ecf
