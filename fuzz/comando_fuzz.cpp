// The command parser and the password masking of the log, on any text a point-of-sale
// program may write into a command file.
#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "monitor/core/cmd_unit_nfe.h"
#include "monitor/core/nfe_monitor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  orvo::monitor::TOrvoNFeCTeCmd cmd;
  try {
    cmd.SetComando(texto);
    for (int i = 0; i < cmd.ParamsCount(); ++i) (void)cmd.Params(i);
  } catch (const std::exception&) {
    // A malformed command is answered with the parser's message.
  }
  (void)orvo::monitor::MascararSenhas(texto);
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "NFE.StatusServico",
      "NFE.Ativo",
      "nfe . StatusServico ( 1 , 2 )",
      "NFE.Ambiente := 2",
      "NFE.Metodo(\"a\"\"b\",c)",
      "NFE.Metodo(x \"a\"  , c)",
      "NFE.CriarNFe(\"[infNFe]\r\nversao=4.00\r\n\", 1)",
      "MDFE.Metodo(\"a\"",
      "NFE.SetCertificado(12345,\"senha\")",
      "NFE.ConfigGravarValor(\"[Email]\r\nSenha=abc\r\n\")",
      "SAT.EnviarVenda(\"\"\"\"\"\")",
      "ABC.Metodo()",
  };
}
