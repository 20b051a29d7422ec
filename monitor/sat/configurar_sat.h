// monitor/sat/configurar_sat.h — the SAT component set up afresh before every sale and every
// cancellation: the device library and model, till, environment, software house, issuer, tax
// regimes, code page, sale-data version and the month's folders of the saved CF-e.
#pragma once
#include <cstdint>
#include <string>

namespace orvo::sat {
class TOrvoSAT;
}

namespace orvo::monitor {

// Section "SAT" of the monitor's configuration file "Vestrel_DFe.ini" in the program folder
// (the file the configuration pages save, so a change made there reaches the next sale) gives
// the device settings: `NomeDLL`, `NumCaixa` (a whole number, else the conversion error), `Ambiente`
// (1 homologation, else production), `CnpjSw`, `PagCod` (65001 becomes 0: the device's texts are
// not taken as UTF-8), `VersaoEnt` ("0,08" by default; "." or "," as decimal mark, else the
// conversion error) and `Emulador` (the test issuer "11111111111111", state registration
// "111111111111"). Otherwise the issuer's `CNPJ`, `IE` and regime `RegTrib` ("1" Simples
// Nacional, else the normal regime) come from section "ide" of the sale INI, program folder +
// `arquivo_venda` (empty: no sale INI). Files are saved under "NFs/<YYYYMM>/SAT/" of the program
// folder ("Vendas", "Cancelamentos", "Temporario"), the month by the local clock; the command
// log is "sat.log". `TipoDllSat` is the library's calling convention (1 "cdecl", else
// "stdcall"). The component is then initialised: the library is loaded, and a library that
// cannot be loaded raises. A component already initialised on another library or model is
// closed first, so a change of those settings reaches the next sale.
void ConfigurarSAT(orvo::sat::TOrvoSAT& sat, const std::string& pasta_programa, const std::string& arquivo_venda,
                   int32_t TipoDllSat);

}  // namespace orvo::monitor
