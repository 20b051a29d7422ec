// monitor/nfe/comando_nfe_test_support.h — what the tests of the NF-e commands share.
#pragma once
#include <exception>
#include <string>
#include <utility>

#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/event_loop.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/comando_nfe.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {

// The main window with the NFE handler registered (its part and its commands), as the program
// has it.
class TMonitorComNFe : public TfrmOrvoNfeMonitor {
 public:
  explicit TMonitorComNFe(TEventLoop& loop) : TfrmOrvoNfeMonitor(loop) { RegistrarComandoNFe(*this); }
};

}  // namespace orvo::monitor

namespace orvo::monitor::teste {

// Parses the text as the shell does and runs it through the dispatcher: "OK: " + the answer,
// or "ERRO: " + the message.
inline std::string ExecutarComoOShell(const std::string& texto, TfrmOrvoNfeMonitor& monitor) {
  TOrvoNFeCTeCmd cmd;
  cmd.SetComando(texto);
  try {
    ExecutarComandoNFe(cmd, monitor);
  } catch (const std::exception& e) {
    return "ERRO: " + std::string(e.what());
  }
  return "OK: " + cmd.Resposta();
}

// The recorded voiding reply of the shared sample (year 25, another issuer, model 55, series 3,
// numbers 53 to 53) as the answer to the range of that issuer, year and last number: an authority
// answers the range it was asked.
inline std::string InutilizacaoDaAmostra(const std::string& cnpj, const std::string& ano, const std::string& final) {
  std::string xml =
      orvo::testing::ReadFileBytes(orvo::testing::SharedDataDir() / "samples" / "nfe/sped-nfe/response_inut_cnpj.xml");
  for (const auto& [de, para] : {std::pair<std::string, std::string>{"<ano>25</ano>", "<ano>" + ano + "</ano>"},
                                 {"<CNPJ>00000000000000</CNPJ>", "<CNPJ>" + cnpj + "</CNPJ>"},
                                 {"<nNFFin>53</nNFFin>", "<nNFFin>" + final + "</nNFFin>"}})
    if (const size_t p = xml.find(de); p != std::string::npos) xml.replace(p, de.size(), para);
  return xml;
}

}  // namespace orvo::monitor::teste
