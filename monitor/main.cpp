// monitor/main.cpp — the monitor program. Its program folder is the folder it is started
// in: "Vestrel_DFe.ini", the command file "ENTNFE.TXT", the answer file and the logs live
// there. It runs until the command "encerrarmonitor", SIGTERM or SIGINT; a command in hand
// is finished and answered first.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "dfe/dfe_configuracoes.h"
#include "foundation/net/mail.h"
#include "dfe/qzd_conversao.h"
#include "monitor/console/console_web.h"
#include "monitor/core/comando_nfe.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "platform/report/printer_queues.h"
#include "platform/rtl/process_memory.h"
#include "receipts/do_cpe.h"
#include "reports/danfce_fortes.h"
#include "reports/danfe_rl.h"

int main() {
  using namespace orvo::monitor;
  orvo::rtl::KeepFreedMemoryForReuse();
  try {
    // The driver families, filled once before any command runs: the event converters of the
    // document families, by which events read from the tax services get their types.
    orvo::dfe::RegistrarConversoresDeEvento();
    DefinirPastaDoPrograma(std::filesystem::current_path().string());
    if (LerUmaInstancia() && !BloquearInstanciaUnica()) {
      std::cerr << kMensagemJaEmExecucao << std::endl;
      return 1;
    }

    TEventLoop::BlockTerminationSignals();
    TEventLoop loop;
    loop.HandleTerminationSignals();
    TfrmOrvoNfeMonitor monitor(loop);
    // The NF-e DANFE printer, kept for the whole run and attached to the NF-e component (the
    // print commands print through it); it works in the monitor's program folder (bare PDF
    // names and the default PDF folder), not in the folder of the program's file.
    auto danfe = std::make_unique<orvo::reports::TOrvoNFeDANFeRL>();
    danfe->PastaPrograma = PastaDoPrograma();
    // Prints go to the printer; a command asks for a preview with its own parameter. (The
    // report component's own default is a preview, which would keep every DANFE off paper.)
    danfe->MostraPreview = false;
    monitor.OrvoNFeDANFeRL1 = std::move(danfe);
    monitor.ComponenteNFe->SetDANFE(monitor.OrvoNFeDANFeRL1.get());
    // The NFC-e receipt printer the create-and-send commands print authorised NFC-e with.
    auto danfce = std::make_unique<orvo::reports::TOrvoNFeDANFCeFortes>();
    danfce->PastaPrograma = PastaDoPrograma();
    monitor.OrvoNFeDANFCeFortes1 = std::move(danfce);
    // The key that scrambles the passwords in the configuration file, when the install
    // keeps its own (set it before the first save: values scrambled with another key read
    // back as nonsense).
    if (const char* chave = std::getenv("ORVO_CHAVE_CONFIGURACAO"); chave != nullptr && *chave != '\0')
      monitor.Controles.ChaveEmbaralhamento = chave;
    // The fiscal components scramble the passwords they save under the same key when their
    // configuration names none.
    orvo::dfe::DefinirChaveCryptINIPadrao(monitor.Controles.ChaveEmbaralhamento);
    loop.OnException = [&monitor](const std::exception& e) { monitor.TratarExcecao(e); };
    monitor.OnPainel = [](const std::string& linha) { std::cout << linha << std::endl; };
    // The printer choices offer the queues of the print service.
    monitor.ListarImpressoras = orvo::report::ListPrinterQueues;

    // The NF-e handler: the NFE object's commands and the general commands of the monitor.
    RegistrarComandoNFe(monitor);
    // The store receipts: the CPE object's commands.
    orvo::receipts::RegistrarComandoCPE(monitor);

    monitor.FormCreate();
    // The local web console: the monitor's pages on 127.0.0.1. A port taken by another
    // program (or a code file that cannot be made) leaves the monitor running without its pages.
    TConsoleWeb console(monitor, loop);
    try {
      console.Iniciar(LerPortaConsole(PastaDoPrograma() + kArquivoConfiguracao));
      // The address carries the access code, as the owner's way in (the code is also in the
      // owner-only file of the program folder).
      std::cout << "Console: " << console.EnderecoDeEntrada() << std::endl;
    } catch (const std::exception& e) {
      std::cerr << "Console desligado: " << e.what() << std::endl;
    }
    loop.Run();
    console.Parar();
    // A mail still being sent (the monthly archive's) ends before the components it reports
    // to are freed; a server that does not answer holds the exit for a minute at most.
    orvo::foundation::TOrvoMail::AguardarEnviosEmSegundoPlano(std::chrono::minutes(1));
    monitor.FormDestroy();
    std::cout << "Monitor encerrado." << std::endl;
    return monitor.ReiniciarAoEncerrar() ? kCodigoSaidaReiniciar : 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 1;
  }
}
