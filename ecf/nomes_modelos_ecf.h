// ecf/nomes_modelos_ecf.h — the fiscal-printer models and their names: the one list the
// component's model registry and the console's model choice are read from. It names no driver
// and includes nothing of the component, so a page that only shows the models needs no more.
#pragma once
#include <array>

namespace orvo::ecf {

enum TOrvoECFModelo {
  ecfNenhum,
  ecfNaoFiscal,
  ecfBematech,
  ecfSweda,
  ecfDaruma,
  ecfSchalter,
  ecfMecaf,
  ecfYanco,
  ecfDataRegis,
  ecfUrano,
  ecfICash,
  ecfQuattro,
  ecfFiscNET,
  ecfEpson,
  ecfNCR,
  ecfSwedaSTX,
  ecfEscECF,
  ecfECFVirtual
};
inline constexpr int kQuantidadeModelosECF = ecfECFVirtual + 1;

// Each model's enumeration name, in declaration order ("ecfEpson" at ecfEpson).
inline constexpr std::array<const char*, kQuantidadeModelosECF> kNomesModelosECF = {
    "ecfNenhum", "ecfNaoFiscal", "ecfBematech", "ecfSweda",    "ecfDaruma",  "ecfSchalter",
    "ecfMecaf",  "ecfYanco",     "ecfDataRegis", "ecfUrano",   "ecfICash",   "ecfQuattro",
    "ecfFiscNET", "ecfEpson",    "ecfNCR",      "ecfSwedaSTX", "ecfEscECF", "ecfECFVirtual"};

}  // namespace orvo::ecf
