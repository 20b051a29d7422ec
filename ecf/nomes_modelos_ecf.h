// ecf/nomes_modelos_ecf.h — the fiscal-printer models and their names, made from the one list of
// models (foundation/modelos_ecf.h): the component's model registry and the console's model
// choice are read from them. It names no driver and includes nothing of the component, so a page
// that only shows the models needs no more.
#pragma once
#include <array>

#include "foundation/modelos_ecf.h"

namespace orvo::ecf {

#define ORVO_MODELO_ECF_VALOR(modelo) modelo,
enum TOrvoECFModelo { ORVO_MODELOS_ECF(ORVO_MODELO_ECF_VALOR) };
#undef ORVO_MODELO_ECF_VALOR

// Each model's enumeration name, in declaration order ("ecfEpson" at ecfEpson).
#define ORVO_MODELO_ECF_NOME(modelo) #modelo,
inline constexpr std::array kNomesModelosECF{ORVO_MODELOS_ECF(ORVO_MODELO_ECF_NOME)};
#undef ORVO_MODELO_ECF_NOME

inline constexpr int kQuantidadeModelosECF = static_cast<int>(kNomesModelosECF.size());

}  // namespace orvo::ecf
