#include "sat/sat_modelos.h"

#include <mutex>

#include "sat/sat.h"
#include "sat/sat_dinamico.h"
#include "sat/sat_mfe_integrador.h"

namespace orvo::sat {

namespace {

TRegistroModelosSAT& Registro() {
  static TRegistroModelosSAT registro("modelos SAT");
  return registro;
}

std::once_flag g_modelos_registrados;

template <class T>
std::unique_ptr<TOrvoSATClass> Criar(TOrvoSAT& AOwner) {
  return std::make_unique<T>(&AOwner);
}

}  // namespace

void RegistrarModelosSAT() {
  std::call_once(g_modelos_registrados, [] {
    TRegistroModelosSAT& registro = Registro();
    registro.RegistrarSeAusente(ModeloSATParaNome(TOrvoSATModelo::satNenhum), Criar<TOrvoSATClass>);
    registro.RegistrarSeAusente(ModeloSATParaNome(TOrvoSATModelo::satDinamico_cdecl), Criar<TOrvoSATDinamico_cdecl>);
    registro.RegistrarSeAusente(ModeloSATParaNome(TOrvoSATModelo::satDinamico_stdcall),
                                Criar<TOrvoSATDinamico_stdcall>);
    registro.RegistrarSeAusente(ModeloSATParaNome(TOrvoSATModelo::mfe_Integrador_XML),
                                Criar<TOrvoSATMFe_integrador_XML>);
  });
}

const TRegistroModelosSAT& RegistroModelosSAT() {
  RegistrarModelosSAT();
  return Registro();
}

void RegistrarModeloSAT(std::string_view ANome, TFabricaDispositivoSAT AFabrica) {
  RegistrarModelosSAT();
  Registro().RegistrarSeAusente(ANome, AFabrica);
}

}  // namespace orvo::sat
