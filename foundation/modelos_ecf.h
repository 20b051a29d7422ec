// foundation/modelos_ecf.h — the fiscal-printer models, one row each, in the order of their
// numbers (the settings keep a model as its number): the one list the component's enumeration,
// its names and its count (ecf/nomes_modelos_ecf.h) and the settings' count of the model choice
// (monitor/core) are made from. It stands below both, since the settings' core reaches no
// family; it names no driver and includes nothing.
//
// ORVO_MODELOS_ECF(X) expands X(model) for each model, in order; a new model goes at the end.
#pragma once

#define ORVO_MODELOS_ECF(X) \
  X(ecfNenhum)              \
  X(ecfNaoFiscal)           \
  X(ecfBematech)            \
  X(ecfSweda)               \
  X(ecfDaruma)              \
  X(ecfSchalter)            \
  X(ecfMecaf)               \
  X(ecfYanco)               \
  X(ecfDataRegis)           \
  X(ecfUrano)               \
  X(ecfICash)               \
  X(ecfQuattro)             \
  X(ecfFiscNET)             \
  X(ecfEpson)               \
  X(ecfNCR)                 \
  X(ecfSwedaSTX)            \
  X(ecfEscECF)              \
  X(ecfECFVirtual)
