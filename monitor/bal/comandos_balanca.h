// monitor/bal/comandos_balanca.h — the scale and label commands: "BAL" reads the weight from the
// checkout scale, "ETQ" sends the label file the point-of-sale program wrote ("ETIQUETA.TXT" in
// the program folder, already in the label printer's own language) to the label printer's queue
// as a raw job. The shell writes "OK: " and the answer left in `Resposta`.
//
// One folder for both objects: the two handlers share the answer-file preparation and are
// registered together with the scale they need.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "devices/bal.h"
#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/componentes_monitor.h"
#include "platform/print/raw_job.h"

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// The label file the point-of-sale program writes into the program folder.
inline constexpr const char* kArquivoEtiqueta = "ETIQUETA.TXT";

// The main window's scale (the configuration sets its port and activates it) over the scale
// component the BAL command reads.
class TBalancaMonitor : public IBalanca {
 public:
  explicit TBalancaMonitor(std::shared_ptr<devices::TOrvoBAL> balanca) : FBalanca(std::move(balanca)) {}
  void SetPorta(const std::string& porta) override { FBalanca->SetPorta(porta); }
  bool Ativo() const override { return FBalanca->Ativo(); }
  void Desativar() override { FBalanca->Desativar(); }
  void Ativar() override { FBalanca->Ativar(); }

 private:
  std::shared_ptr<devices::TOrvoBAL> FBalanca;
};

class TComandosBalancaEtiqueta {
 public:
  TComandosBalancaEtiqueta(TfrmOrvoNfeMonitor& monitor, std::shared_ptr<devices::TOrvoBAL> balanca);

  // "BAL.lerpeso": the weight in kilograms in the shortest decimal form with a comma
  // ("1,235"); "0" when the scale gives one of its error codes; "Erro:" and the message when
  // the reading fails. Any other method answers nothing.
  void ProcessarComandoBAL(TOrvoNFeCTeCmd& cmd);
  // "ETQ.imprime": the label file as one raw job to the queue of "ImpressoraETQ" (section
  // "Geral", "0" when absent): "OK!" once the print service took the job, "Erro:" and its text
  // when it refused it. Any other method answers "OK!". A label file that is missing or cannot
  // be read fails the command before anything else.
  void ProcessarComandoETQ(TOrvoNFeCTeCmd& cmd);

  // Removes the temporary answer file, waiting up to the limit in milliseconds.
  std::function<void(std::string_view arquivo, int limite_ms)> ApagarArquivoComEspera;

 private:
  // Clears the answer pane and removes the temporary answer file ("Erro ao apagar: <file>"
  // leaves the handler). An answer the caller has not taken yet is the shell's to keep.
  void PrepararArquivoResposta();

  TfrmOrvoNfeMonitor& FMonitor;
  std::shared_ptr<devices::TOrvoBAL> FBalanca;
};

// Makes the scale the main window's, and registers the handlers of "BAL" and "ETQ"; they live as
// long as the registration.
std::shared_ptr<TComandosBalancaEtiqueta> RegistrarComandosBalancaEtiqueta(TfrmOrvoNfeMonitor& monitor);

}  // namespace orvo::monitor
