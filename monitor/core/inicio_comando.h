// monitor/core/inicio_comando.h — the step the handlers that answer with their own files' rules
// (CPE, SAT) take before each command: the answer pane cleared and the temporary answer file
// removed. An answer the caller has not taken yet is left alone: the answer writer keeps it ahead
// of the new answer (command_intake.cpp), and moving it here would lose it.
#pragma once
#include <functional>
#include <string_view>

namespace orvo::monitor {

class TfrmOrvoNfeMonitor;

// How the temporary answer file is removed: the file and the longest wait in milliseconds;
// raises when the file stays (foundation::ApagarArquivoComEspera, or a test's own).
using TApagarArquivoComEspera = std::function<void(std::string_view arquivo, int limite_ms)>;

// Clears the answer pane and removes `ArqSaiTMP`, waiting up to 1,000 ms. A file that stays
// raises the removal's error ("Erro ao apagar: <file>"), which leaves the handler and becomes
// the shell's "ERRO: " answer.
void PrepararResposta(TfrmOrvoNfeMonitor& monitor, const TApagarArquivoComEspera& apagar);

}  // namespace orvo::monitor
