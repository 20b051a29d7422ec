// monitor/nfe/registro_nfe.h — two records the NF-e send commands keep in the monitor's local
// database: the in-flight register (rows of table `NFE` with `REFER` "ENVIO": the first document
// of each send of a create-and-send command, by issuer, series, number and model, with the
// `infNFe` Id of that attempt), by which a later duplicate rejection of the same number finds
// the attempt that was authorised; and the contingency store (`NFE_CONTINGENCIA`), the
// documents issued while the NF-e emission form is contingency.
//
// Each operation opens the shell's connection, runs its one statement with the values bound
// (never joined into the statement) and closes the connection again, also after a failure.
// A database failure raises the database layer's EOrvoException.
#pragma once
#include <cstdint>
#include <string>

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// One register row for the attempt: the issuer's CNPJ or CPF, the series as text, the number,
// the model (55 or 65) and the document's `infNFe` Id ("NFe" + the 44-digit key).
void RegistrarNFeEmEnvio(TfrmOrvoNfeMonitor& monitor, const std::string& cnpj, const std::string& serie,
                         int64_t numero, int modelo, const std::string& id);
// Deletes every register row of the number.
void ExcluirNFeEmEnvio(TfrmOrvoNfeMonitor& monitor, const std::string& cnpj, const std::string& serie,
                       int64_t numero, int modelo);
// Deletes the register row of the number that holds this attempt's Id.
void ExcluirNFeEmEnvioPorChave(TfrmOrvoNfeMonitor& monitor, const std::string& cnpj, const std::string& serie,
                               int64_t numero, const std::string& id, int modelo);
// The Id of a register row of the number (any one when several are there), or empty text.
std::string ConsultarChaveEmEnvio(TfrmOrvoNfeMonitor& monitor, const std::string& cnpj, const std::string& serie,
                                  int64_t numero, int modelo);
// Records the 44-digit key in the contingency store with today's date ("dd/mm/yyyy") and time
// ("hh:nn:ss"), not yet sent ("N"), and the path its XML file has when the NF-e component
// saves its working files (`Geral.Salvar`): the program folder + "NFs/" + "yyyymm" of today +
// "/NFe/" + the key + "-nfe.xml"; empty otherwise. A key already recorded keeps its row.
void GravarNFeContingencia(TfrmOrvoNfeMonitor& monitor, const std::string& chave);

}  // namespace orvo::monitor
