// sat/sat_modelos.h — the device models of the SAT component: a registry from the model's name
// ("satNenhum", "satDinamico_cdecl", ...) to the factory of its device object. The program
// fills it at start-up with RegistrarModelosSAT(); the component calls it too before its first
// look-up, so a program that never calls it chooses models the same way.
#pragma once
#include <memory>
#include <string_view>

#include "foundation/registro_drivers.h"
#include "sat/sat_class.h"

namespace orvo::sat {

// Makes the device object of one model for its component.
using TFabricaDispositivoSAT = std::unique_ptr<TOrvoSATClass> (*)(TOrvoSAT& AOwner);
using TRegistroModelosSAT = foundation::TRegistroDeDrivers<TFabricaDispositivoSAT>;

// Registers the models this library drives, in the order of TOrvoSATModelo: "satNenhum",
// "satDinamico_cdecl", "satDinamico_stdcall", "mfe_Integrador_XML". Runs once per process.
void RegistrarModelosSAT();

// The registry, with the models of RegistrarModelosSAT in it.
const TRegistroModelosSAT& RegistroModelosSAT();

// Adds the factory of a model; the first registration of a
// name stays in force.
void RegistrarModeloSAT(std::string_view ANome, TFabricaDispositivoSAT AFabrica);

}  // namespace orvo::sat
