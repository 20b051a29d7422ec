// The older text readers of NF-e, CT-e and MDF-e documents on any bytes. The first byte picks.
#include <stdexcept>
#include <string>

#include "cte/model/cte_classes.h"
#include "fuzz/alvo_fuzz.h"
#include "legacy_readers/qzd_mdfe_r.h"
#include "legacy_readers/qzd_nfe_r.h"
#include "legacy_readers/qzte_cte_r.h"
#include "mdfe/model/mdfe_classes.h"
#include "nfe/model/nfe_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0: LerComLeitor<orvo::nfe::TNFe, orvo::legacy_readers::TNFeR>(texto); break;
      case 1: LerComLeitor<orvo::cte::TCTe, orvo::legacy_readers::TCTeR>(texto); break;
      default: LerComLeitor<orvo::mdfe::TMDFe, orvo::legacy_readers::TMDFeR>(texto); break;
    }
  } catch (const std::exception&) {
    // A malformed document is refused with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      std::string("\x00", 1) +
          "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><ide><cUF>35</cUF><nNF>1</nNF><dhEmi>2024-03-05T10:00:00-03:00</dhEmi>"
          "</ide><emit><CNPJ>11222333000181</CNPJ></emit><det nItem=\"1\"><prod><cProd>1</cProd><qCom>1</qCom></prod>"
          "<imposto><ICMS><ICMS00><CST>00</CST></ICMS00></ICMS></imposto></det><total><ICMSTot><vNF>1.00</vNF></ICMSTot>"
          "</total></infNFe></NFe>",
      "\x01<CTe><infCte Id=\"CTe1\" versao=\"3.00\"><ide><cUF>35</cUF><modal>01</modal><toma3><toma>0</toma></toma3></ide>"
      "<emit><CNPJ>1</CNPJ></emit><vPrest><vTPrest>1</vTPrest></vPrest><infCTeNorm><infCarga><vCarga>1</vCarga></infCarga>"
      "</infCTeNorm></infCte></CTe>",
      "\x02<MDFe><infMDFe Id=\"MDFe1\" versao=\"3.00\"><ide><cUF>35</cUF><modal>1</modal></ide><emit><CNPJ>1</CNPJ></emit>"
      "<infModal><rodo><veicTracao><placa>A</placa></veicTracao></rodo></infModal></infMDFe></MDFe>",
  };
}
