// The NF-e INI form on any text a point-of-sale program may send: the component's reader and
// the monitor's (the form inside a command, with its line escapes and the emission settings).
#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/nfe/leitor_ini_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_ini_reader.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    if (data[0] & 1) {
      static orvo::nfe::TOrvoNFe componente;
      static const orvo::monitor::TControlesConfiguracao controles;
      componente.NotasFiscais().Clear();
      // A text that names a file would read it: only INI text is tried here.
      if (texto.find('[') == std::string::npos || texto.find('=') == std::string::npos) return 0;
      orvo::monitor::LerIniNFe(texto, componente, controles);
    } else {
      orvo::nfe::TNFe nfe;
      orvo::nfe::TNFeIniReader leitor(&nfe);
      leitor.LerIni(texto);
    }
  } catch (const std::exception&) {
    // A malformed form is answered with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  const std::string ini =
      "[infNFe]\r\nversao=4.00\r\n[Identificacao]\r\ncNF=12345678\r\nnatOp=VENDA\r\nmod=55\r\nserie=1\r\nnNF=10\r\n"
      "dhEmi=05/03/2024 10:00:00\r\ntpNF=1\r\nidDest=1\r\ntpImp=1\r\ntpEmis=1\r\nfinNFe=1\r\nindFinal=1\r\nindPres=1\r\n"
      "[Emitente]\r\nCNPJCPF=11222333000181\r\nxNome=EMPRESA\r\nIE=111111111111\r\nCRT=3\r\ncUF=35\r\ncMun=3550308\r\n"
      "[Destinatario]\r\nCNPJCPF=12345678909\r\nxNome=CLIENTE\r\nindIEDest=9\r\n"
      "[Produto001]\r\ncProd=1\r\nxProd=ITEM\r\nNCM=61091000\r\nCFOP=5102\r\nuCom=UN\r\nqCom=1,5\r\nvUnCom=10.00\r\n"
      "vProd=15,00\r\n[ICMS001]\r\nCST=00\r\norig=0\r\nmodBC=3\r\nvBC=15\r\npICMS=18\r\nvICMS=2,70\r\n"
      "[PIS001]\r\nCST=01\r\n[COFINS001]\r\nCST=01\r\n[Total]\r\nvNF=15,00\r\n[Transportador]\r\nmodFrete=9\r\n"
      "[pag001]\r\ntPag=01\r\nvPag=15,00\r\n";
  return {"\x01" + ini, std::string("\x00", 1) + ini,
          "\x01[Identificacao]\\x0D\\x0AnNF=1\\x0D\\x0A[Produto001]\\x0D\\x0AqCom=abc\\x0D\\x0A",
          std::string("\x00", 1) + "[Produto999]\r\ncProd=1\r\n[Produto001]\r\n[DI001001]\r\nnDI=1\r\n[LADI001001001]\r\nnAdicao=1\r\n"};
}
