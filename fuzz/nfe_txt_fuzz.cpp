// The NF-e TXT layout reader on any text a point-of-sale program may send ("NOTAFISCAL|...").
#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "legacy_readers/qzd_nfe_rtxt.h"
#include "nfe/model/nfe_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvo::nfe::TNFe nfe;
  orvo::legacy_readers::TNFeRTXT leitor(nfe);
  leitor.ConteudoArquivo.SetText(std::string(reinterpret_cast<const char*>(data), size));
  try {
    leitor.LerTxt();
  } catch (const std::exception&) {
    // A malformed document is refused with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "NOTAFISCAL|1|\r\nA|4.00|NFe35240311222333000181550010000000101123456780|\r\nB|35|12345678|VENDA|55|1|10|"
      "2024-03-05T10:00:00-03:00||1|1|3550308|1|1|0|2|1|1|1|0|\r\nC|EMPRESA||111111111111|||3|\r\nC02|11222333000181|\r\n"
      "H|1||\r\nI|1||ITEM|61091000||5102|UN|1.5000|10.00|15.00||UN|1.5000|10.00||||1|||\r\nM|\r\nN|\r\nN02|0|00|3|15.00|"
      "18.00|2.70|\r\nW|\r\nW02|15.00|2.70|0|0|0|0|0|0|0|15.00|0|0|0|0|0|0|0|0|15.00|\r\nX|9|\r\nYA|0|01|15.00|\r\n",
      "NOTAFISCAL|1|\r\nA|3.10|NFe1|\r\nI|x|\r\n",
      "NOTAFISCAL|0|\r\n",
      "NOTA FISCAL|2|\r\nA|4.00||\r\nB|||||||||\r\n",
  };
}
